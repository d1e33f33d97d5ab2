#pragma once
// What the windows of one run share (the Workbench main owns): the session
// state, the dialog interface the windows ask through, the announcements of
// the session's changes and the windows' links. Tests install their own
// dialogs with SetUI.
#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "wbcore/dialogs.h"
#include "wbcore/workbench_state.h"
#include "workbench/links/links.h"

namespace platform {
class WheelGuard;
}

namespace wb {

// The state of the current Workbench.
wbcore::WorkbenchState& WS();

// The installed dialog interface; main installs the Qt boxes at start-up.
wbcore::Dialogs& UI();
// Installs ui (not owned) in the current Workbench; nullptr removes it.
void SetUI(wbcore::Dialogs* ui);

// What changed in the session. Bank: another databank (no mixture yet);
// Mixture: another set of substances and their data; Concept: gamma-phi and
// phi-phi swapped; Models: the models or their parameters of the same
// concept; Project: a project or the last session replaced everything;
// MeasuredPoints: the measured T-p-x-y points or the X-Y editor's points;
// Units: the temperature unit, the unit of computed functions or the
// composition measure (mole or mass fraction) of results and diagrams.
enum class SessionChange { Bank, Mixture, Concept, Models, Project, MeasuredPoints, Units };

// A number text as the windows show it, with the locale's decimal sign (the
// session's DecimalComma), as the data grids and the logs write numbers:
// "56.58 °C" becomes "56,58 °C" under a decimal comma. Only number texts go
// through it (a file name keeps its point).
QString LocaleNumber(const QString& numberText);
// The same for a UTF-8 number text.
QString LocaleNumber(const std::string& numberText);

// The session announces each change after the state holds it.
class SessionEvents : public QObject {
    Q_OBJECT
public:
    void Announce(SessionChange change) { emit Changed(change); }
signals:
    void Changed(wb::SessionChange change);
};
SessionEvents& Session();

// What the windows of one run of the workbench share: the session state, its
// announcements, the windows' links and the dialogs they ask through, and the
// one rule of the mouse wheel for every window (platform::WheelGuard). main
// owns one, and each window test runs with one of its own, so nothing of one
// test reaches the next. While it lives it is the current one, which WS(),
// Session(), Links() and UI() give; the one before it is current again after
// it.
class Workbench {
public:
    Workbench();
    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    wbcore::WorkbenchState state;
    SessionEvents events;
    WindowLinks links;
    wbcore::Dialogs* ui = nullptr;

private:
    Workbench* previous_;
    std::unique_ptr<::platform::WheelGuard> wheel_;
};

// A window that shows or edits the session: it says in one place whether it
// closes on a change (true: the catalogue unloads it) or stays, rebuilding
// itself there when it has to.
class SessionBound {
public:
    virtual bool ClosesOn(SessionChange change) = 0;

protected:
    ~SessionBound() = default;
};

// True for the changes after which nothing of the old mixture holds.
inline bool ReplacesMixture(SessionChange c) {
    return c == SessionChange::Bank || c == SessionChange::Mixture || c == SessionChange::Project;
}

// True for the changes after which nothing computed before holds: another
// mixture, concept or model (a picture of the old models beside curves of
// the new ones would mix two models).
inline bool ChangesResults(SessionChange c) {
    return ReplacesMixture(c) || c == SessionChange::Concept || c == SessionChange::Models;
}

}  // namespace wb
