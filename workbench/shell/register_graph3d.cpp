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

const QString kGraph3D = QStringLiteral("frmGraph3D");

// The 3D driver: the frame of Diagram3DType from the catalogue, then a
// window with it. A fault is shown with its own cause.
void ShowDiagram3DWindow(platform::FormRegistry& forms) {
    wbcore::WorkbenchState& ws = WS();
    std::string error;
    try {
        const wbdiag::Diagram3DFrame frame = wbdiag::ShowDiagram3D(ws);
        if (!forms.Show(kGraph3D,
                        [&frame](QWidget* parent) { return new frmGraph3D(frame, parent); }))
            error = "Das 3D-Fenster konnte nicht geöffnet werden.";
    } catch (const std::exception& e) {
        error = e.what();
        forms.Unload(kGraph3D);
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
    // Built without a request: the frame of the state's Diagram3DType.
    forms.Register(kGraph3D, platform::FormRegistry::Kind::MdiChild, [](QWidget* parent) {
        return new frmGraph3D(wbdiag::ShowDiagram3D(WS()), parent);
    });
    Graph3DOffer& offer = main.Keep(std::make_unique<Graph3DOffer>());
    offer.forms = &forms;
    Links().graph3d = &offer;
}

}  // namespace wb
