// The windows the main window can open by form name. Each window folder adds
// its windows here as they are built, e.g.
//   forms.Register("frmStoffwahl", platform::FormRegistry::Kind::MdiChild,
//                  [](QWidget* parent) { return new frmStoffwahl(parent); });
// and the diagram folder gives its drivers with main.SetDiagramDrivers(...).
// A menu whose window is not registered stays disabled.
#include "workbench/calcdialogs/forms/calcregistration.h"
#include "workbench/frontends/frontends.h"
#include "workbench/setup/setupforms.h"
#include "workbench/shell/mdiostrel.h"

namespace wb {

void RegisterEditorForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterGraph2DForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterGraph3DForms(platform::FormRegistry& forms, mdiOstrel& main);

void RegisterWorkbenchForms(platform::FormRegistry& forms, mdiOstrel& main) {
    RegisterSetupForms(forms, main);
    RegisterEditorForms(forms, main);
    RegisterGraph2DForms(forms, main);
    RegisterGraph3DForms(forms, main);
    RegisterCalcForms(forms, main);
    RegisterFrontendForms(forms, main);
}

}  // namespace wb
