#pragma once
// The state and clean-up of the 2D window tests: ethanol (1) / water (2)
// with NRTL (tau12 = -0.178, tau21 = 1.963, alpha = 0.2974) at 101.325 kPa.
// Include it first: the diagram fixtures use names Qt's keyword macros take.
#include "workbench/diagrams/tests/diagram_test_support.h"
// clang-format off
#include "workbench/chart2d/frmGraph2D.h"
// clang-format on

#include <QApplication>
#include <string>
#include <vector>

#include "wbcore/dialogs.h"
#include "workbench/shell/appstate.h"

namespace graph2dtest {

struct Box {
    wbcore::MsgIcon icon;
    std::string title, text;
};

// Records the boxes, answers the questions with `answer` and the save
// dialog with savePath (cancelled while empty).
class RecordingDialogs : public wbcore::Dialogs {
public:
    std::vector<Box> boxes;
    std::vector<std::string> questions;
    bool answer = true;
    std::string savePath;
    void ShowMessage(wbcore::MsgIcon icon, const std::string& title,
                     const std::string& text) override {
        boxes.push_back({icon, title, text});
    }
    bool AskYesNo(const std::string& title, const std::string& text) override {
        questions.push_back(title + "|" + text);
        return answer;
    }
    bool InputText(const std::string&, const std::string&, std::string&) override { return false; }
    bool RunOpenDialog(std::string&, std::string&, const std::string&,
                       const std::string&) override {
        return false;
    }
    bool SaveFileDialog(const wbcore::SaveDialogRequest&, std::string& path) override {
        path = savePath;
        return !savePath.empty();
    }
};

inline wbcore::WorkbenchState EthanolWater(int curveSteps) {
    wbcore::WorkbenchState ws = diagtest::MakeState(solvertest::kEthanol, solvertest::kWater, 2);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, -0.178);
    gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, 1.963);
    gemodel_test::SetPairParameter(ws.thermo, 3, 1, 2, 0.2974);
    ws.thermo.mix.ComponentInfo[1].Name = "Ethanol";
    ws.thermo.mix.ComponentInfo[2].Name = "Wasser";
    ws.FixedPressure = solvertest::kAtm;
    ws.CurveSteps = curveSteps;
    ws.AutoDraw = -1;
    ws.ListSeparator = ";";
    return ws;
}

// The loaded 2D window; one is built and shown on its own when none is.
inline wb::frmGraph2D& Window() {
    if (wb::frmGraph2D* g = wb::frmGraph2D::Loaded()) return *g;
    auto* w = new wb::frmGraph2D();
    w->show();
    return *w;
}

// Unloads the window, lets its deferred deletes run and drops the test dialogs.
inline void CloseGraph2D() {
    wb::frmGraph2D::Unload();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    wb::SetUI(nullptr);
}

}  // namespace graph2dtest
