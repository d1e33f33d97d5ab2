#pragma once
// The fitting and batch-distillation front-ends: their registration in the
// main window.
namespace platform {
class FormRegistry;
}

namespace wb {

class mdiOstrel;

// Registers frmFitting (modal), frmBatchDist and frmDistProtokoll (MDI
// children).
void RegisterFrontendForms(platform::FormRegistry& forms, mdiOstrel& main);

}  // namespace wb
