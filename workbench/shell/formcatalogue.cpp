// The windows the main window can open by form name. Each window folder adds
// its windows here as they are built, e.g.
//   forms.Register("frmStoffwahl", platform::FormRegistry::Kind::MdiChild,
//                  [](QWidget* parent) { return new frmStoffwahl(parent); });
// and the diagram folder gives its drivers with main.SetDiagramDrivers(...).
// A menu whose window is not registered stays disabled.
#include <QMdiSubWindow>

#include "workbench/calcdialogs/forms/calcregistration.h"
#include "workbench/calcdialogs/forms/frmGraphCalc.h"
#include "workbench/frontends/frontends.h"
#include "workbench/setup/setupforms.h"
#include "workbench/shell/appstate.h"
#include "workbench/shell/mdiostrel.h"

namespace wb {

void RegisterEditorForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterGraph2DForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterGraph3DForms(platform::FormRegistry& forms, mdiOstrel& main);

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
class RegistryLinks : public SetupLink, public FrontendLink, public CalcLink {
public:
    platform::FormRegistry* forms = nullptr;

    void ShowModelWindow() override { show("frmVModell"); }
    void ShowSubstanceEditor() override {
        forms->Unload(QStringLiteral("frmAEdit"));
        show("frmAEdit");
    }
    bool FittingAvailable() const override {
        return forms->Available(QStringLiteral("frmFitting"));
    }
    void ShowFitting() override { show("frmFitting"); }
    void ShowDistProtokoll() override { show("frmDistProtokoll"); }
    void UnloadDistProtokoll() override { forms->Unload(QStringLiteral("frmDistProtokoll")); }
    void ShowCalcInput() override { show("frmCalcInput"); }
    void UnloadCalcInput() override { forms->Unload(QStringLiteral("frmCalcInput")); }
    void ShowPointCalculator() override { show("frmGraphCalc"); }
    void RecomputePointCalculator() override {
        if (auto* calc = qobject_cast<frmGraphCalc*>(forms->Form(QStringLiteral("frmGraphCalc"))))
            calc->cmdGraphCalcExec_Click();
    }

private:
    void show(const char* name) {
        if (forms->Available(QString::fromUtf8(name))) forms->Show(QString::fromUtf8(name));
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
    links.setup = &registry;
    links.frontends = &registry;
    links.calc = &registry;
    RegisterSetupForms(forms, main);
    RegisterEditorForms(forms, main);
    RegisterGraph2DForms(forms, main);
    RegisterGraph3DForms(forms, main);
    RegisterCalcForms(forms, main);
    RegisterFrontendForms(forms, main);
}

}  // namespace wb
