// Registration of the 3D diagram window and the link it offers the main window.
#include <stdexcept>

#include "platform/mdi/formregistry.h"
#include "workbench/chart3d/frmgraph3d.h"
#include "workbench/diagrams/diagrams.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/shell/registration.h"

namespace wb {

namespace {

// The 3D driver: ShowDiagram3D on the shared state, then the window. A fault
// is shown with its own cause.
void ShowDiagram3DWindow(platform::FormRegistry& forms) {
    wbcore::WorkbenchState& ws = WS();
    std::string error;
    try {
        wbdiag::ShowDiagram3D(ws);
        if (!forms.Show(QStringLiteral("frmGraph3D")))
            error = "Das 3D-Fenster konnte nicht geöffnet werden.";
    } catch (const std::exception& e) {
        error = e.what();
        forms.Unload(QStringLiteral("frmGraph3D"));
    }
    if (!error.empty())
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich", error);
}

struct Graph3DOffer : Diagram3DLink {
    platform::FormRegistry* forms = nullptr;
    void ShowDiagram3D() override { ShowDiagram3DWindow(*forms); }
};

}  // namespace

void RegisterGraph3DForms(platform::FormRegistry& forms, mdiOstrel& main) {
    forms.Register(QStringLiteral("frmGraph3D"), platform::FormRegistry::Kind::MdiChild,
                   [](QWidget* parent) { return new frmGraph3D(parent); });
    Graph3DOffer& offer = main.Keep(std::make_unique<Graph3DOffer>());
    offer.forms = &forms;
    Links().graph3d = &offer;
}

}  // namespace wb
