// The windows the main window can open by form name. Each window folder adds
// its windows here as they are built, e.g.
//   forms.Register("frmStoffwahl", platform::FormRegistry::Kind::MdiChild,
//                  [](QWidget* parent) { return new frmStoffwahl(parent); });
// and each folder installs the link it offers the others in wb::Links().
// A menu whose window is not registered stays disabled.
#include <QMdiSubWindow>

#include "workbench/calcdialogs/forms/frmCalcInput.h"
#include "workbench/calcdialogs/forms/frmCalcOut.h"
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

    void ShowCalcInput(wbcore::CalcKindCode kind) override { showCalcInput(kind, false); }
    void ShowStillPotFilling() override { showCalcInput(wbcore::kFlashCalc, true); }
    void UnloadCalcInput() override { forms->Unload(kCalcInput); }
    QWidget* LoadedCalcOut() const override { return forms->Form(kCalcOut); }
    QWidget* ShowCalcOut(wbcore::CalcKindCode kind) override {
        if (auto* out = qobject_cast<frmCalcOut*>(forms->Form(kCalcOut));
            out && out->Kind() != kind)
            forms->Unload(kCalcOut);
        return show(kCalcOut, [kind](QWidget* parent) { return new frmCalcOut(kind, parent); });
    }
    void UnloadCalcOut() override { forms->Unload(kCalcOut); }
    void ShowPointCalculator() override { show("frmGraphCalc"); }
    void RecomputePointCalculator() override {
        if (auto* calc = qobject_cast<frmGraphCalc*>(forms->Form(QStringLiteral("frmGraphCalc"))))
            calc->cmdGraphCalcExec_Click();
    }

private:
    const QString kCalcInput = QStringLiteral("frmCalcInput");
    const QString kCalcOut = QStringLiteral("frmCalcOut");

    QWidget* show(const char* name) { return show(QString::fromUtf8(name), {}); }
    // A window built with build (none: the registered factory).
    QWidget* show(const QString& form, const platform::FormRegistry::Factory& build) {
        if (!forms->Available(form)) return nullptr;
        return build ? forms->Show(form, build) : forms->Show(form);
    }
    void showCalcInput(wbcore::CalcKindCode kind, bool stillPot) {
        if (auto* in = qobject_cast<frmCalcInput*>(forms->Form(kCalcInput));
            in && (in->Kind() != kind || in->StillPot() != stillPot))
            forms->Unload(kCalcInput);
        show(kCalcInput, [kind, stillPot](QWidget* parent) {
            return new frmCalcInput(kind, stillPot, parent);
        });
    }
};

}  // namespace

void RegisterWorkbenchForms(platform::FormRegistry& forms, mdiOstrel& main) {
    QObject::connect(&Session(), &SessionEvents::Changed, &main,
                     [&forms](SessionChange change) { CloseWindowsOf(forms, change); });
    RegistryLinks& registry = main.Keep(std::make_unique<RegistryLinks>());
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
