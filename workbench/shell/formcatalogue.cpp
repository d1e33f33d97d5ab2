// The windows the main window can open by form name. Each window folder adds
// its windows here as they are built, e.g.
//   forms.Register("frmStoffwahl", platform::FormRegistry::Kind::MdiChild,
//                  [](QWidget* parent) { return new frmStoffwahl(parent); });
// and the diagram folder gives its drivers with main.SetDiagramDrivers(...).
// A menu whose window is not registered stays disabled.
#include "frontends/frontends.h"
#include "mdiostrel.h"

namespace wb {

void RegisterWorkbenchForms(platform::FormRegistry& forms, mdiOstrel& main) {
    RegisterFrontendForms(forms, main);
}

}  // namespace wb
