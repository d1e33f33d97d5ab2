// Registration of the 3D diagram window and its driver in the main window.
#include "platform/mdi/formregistry.h"
#include "workbench/chart3d/frmgraph3d.h"
#include "workbench/shell/mdiostrel.h"

namespace wb {

void RegisterGraph3DForms(platform::FormRegistry& forms, mdiOstrel& main) {
    forms.Register(QStringLiteral("frmGraph3D"), platform::FormRegistry::Kind::MdiChild,
                   [](QWidget* parent) { return new frmGraph3D(parent); });
    // Only the 3D driver is given here; the 2D driver belongs to the 2D window.
    platform::FormRegistry* f = &forms;
    main.SetDiagram3DDriver([f] { ShowDiagram3DWindow(*f); });
}

}  // namespace wb
