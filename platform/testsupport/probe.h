#pragma once

// What the tests read of the platform layers' inner state and the steps they
// take that no user action and no caller of the program takes. TestProbe is
// a friend of each class it reads; the classes offer these to no one else.

#include <QAction>
#include <QString>
#include <string>
#include <vector>

#include "platform/chart2d/chartview.h"
#include "platform/chart3d/surfacechart.h"
#include "platform/grid/grid.h"
#include "platform/mdi/formregistry.h"
#include "platform/textconsole/headless.h"
#include "platform/textconsole/window.h"

namespace platform {

struct TestProbe {
    // --- 2D chart view ---
    // Open nesting of begin/end update.
    static int UpdateDepth(const chart2d::ChartView& v) { return v.depth_; }
    // Repaints asked for so far.
    static int RepaintRequests(const chart2d::ChartView& v) { return v.repaints_; }

    // --- 3D surface chart ---
    // Open nesting of BeginBatch/EndBatch.
    static int BatchLevel(const chart3d::SurfaceChart& c) { return c.batch_; }
    // The action map: which input starts which action.
    static const std::vector<chart3d::ActionEntry>& ActionMap(const chart3d::SurfaceChart& c) {
        return c.actions_;
    }

    // --- grid ---
    // Selects from the current cell to (row, col).
    static void SetSelectionEnd(Grid& g, int row, int col) { g.SetSelectionEnd(row, col); }
    // Writes block text into the selection from its top-left cell, one line
    // per row and one Tab field per column, cut at the selection's edges.
    static void PasteBlock(Grid& g, const QString& text) { g.PasteBlock(text); }

    // --- form registry ---
    static bool IsLoaded(const FormRegistry& r, const QString& name) {
        return r.Form(name) != nullptr;
    }

    // --- text console ---
    static textconsole::GridView* View(const textconsole::ConsoleWindow& w) { return w.view_; }
    // Row row of the character grid as drawn.
    static std::string Row(const textconsole::GridView& v, int row) { return v.Row(row); }
    static int BackgroundIndex(const textconsole::GridView& v) { return v.BackgroundIndex(); }
    static QAction* AbortAction(const textconsole::ConsoleWindow& w) { return w.abortAction_; }
    // Questions the headless console has answered.
    static int QuestionCount(const textconsole::HeadlessConsole& c) { return c.questions_; }
    // The abort command given to the headless console.
    static void RequestAbort(textconsole::HeadlessConsole& c) { c.RequestAbort(); }
};

// Test hooks defined beside the state they read (busycursor.cpp), declared
// for the tests only.
// The busy pointer's nesting depth (0 when no calculation holds the hourglass).
int BusyDepth();

}  // namespace platform

namespace helpviewer {
// Open help viewers (0 or 1) and the context shown (0 when none), defined in
// helpviewer.cpp and declared for the tests only.
int OpenViewers();
int ShownContext();
}  // namespace helpviewer
