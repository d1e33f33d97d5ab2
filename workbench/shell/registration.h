#pragma once
// The registration of each window folder's windows by form name. They live in
// the shell, the one place that knows every window.
namespace platform {
class FormRegistry;
}

namespace wb {

class mdiOstrel;
class Diagram2DLink;

void RegisterSetupForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterCalcForms(platform::FormRegistry& forms, mdiOstrel& main);
// frmFitting (modal), frmBatchDist and frmDistProtokoll (MDI children).
void RegisterFrontendForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterEditorForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterGraph2DForms(platform::FormRegistry& forms, mdiOstrel& main);
// The link the 2D window offers the other windows (also before registration).
Diagram2DLink& OfferedGraph2D();
void RegisterGraph3DForms(platform::FormRegistry& forms, mdiOstrel& main);

}  // namespace wb
