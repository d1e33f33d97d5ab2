// The windows the main window can open by form name. Each window folder adds
// its windows here as they are built, e.g.
//   forms.Register("frmStoffwahl", platform::FormRegistry::Kind::MdiChild,
//                  [](QWidget* parent) { return new frmStoffwahl(parent); });
// and each folder installs the link it offers the others in wb::Links().
// A menu whose window is not registered stays disabled.
#include <QMdiSubWindow>

#include "workbench/calcdialogs/forms/frmGraphCalc.h"
#include "workbench/services/appstate.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/shell/registration.h"

namespace wb {

namespace {

// A window closed but not yet deleted: it goes on its own.
bool Closing(const QWidget* w) {
    const QWidget* top = w;
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(w->parentWidget())) top = sub;
    return top->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
           top->testAttribute(Qt::WA_WState_Hidden);
}

// Every loaded window that shows or edits the session decides whether it
// survives the change; those that do not are unloaded.
void CloseWindowsOf(platform::FormRegistry& forms, SessionChange change) {
    for (const QString& name : forms.LoadedNames()) {
        QWidget* w = forms.Form(name);
        if (!w || Closing(w)) continue;
        auto* bound = dynamic_cast<SessionBound*>(w);
        if (bound && bound->ClosesOn(change)) forms.Unload(name);
    }
}

// The windows' links as the registry serves them: the form names stay here.
class RegistryLinks : public CalcLink {
public:
    platform::FormRegistry* forms = nullptr;

    void ShowCalcInput() override { show("frmCalcInput"); }
    void UnloadCalcInput() override { forms->Unload(QStringLiteral("frmCalcInput")); }
    QWidget* LoadedCalcOut() const override { return forms->Form(QStringLiteral("frmCalcOut")); }
    QWidget* ShowCalcOut() override { return show("frmCalcOut"); }
    void UnloadCalcOut() override { forms->Unload(QStringLiteral("frmCalcOut")); }
    void ShowPointCalculator() override { show("frmGraphCalc"); }
    void RecomputePointCalculator() override {
        if (auto* calc = qobject_cast<frmGraphCalc*>(forms->Form(QStringLiteral("frmGraphCalc"))))
            calc->cmdGraphCalcExec_Click();
    }

private:
    QWidget* show(const char* name) {
        const QString form = QString::fromUtf8(name);
        return forms->Available(form) ? forms->Show(form) : nullptr;
    }
};

}  // namespace

void RegisterWorkbenchForms(platform::FormRegistry& forms, mdiOstrel& main) {
    QObject::connect(&Session(), &SessionEvents::Changed, &main,
                     [&forms](SessionChange change) { CloseWindowsOf(forms, change); });
    static RegistryLinks registry;
    registry.forms = &forms;
    WindowLinks& links = Links();
    links.main = &main;
    links.calc = &registry;
    RegisterSetupForms(forms, main);
    RegisterEditorForms(forms, main);
    RegisterGraph2DForms(forms, main);
    RegisterGraph3DForms(forms, main);
    RegisterCalcForms(forms, main);
    RegisterFrontendForms(forms, main);
}

}  // namespace wb
