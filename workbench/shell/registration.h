#pragma once
// The registration of each window folder's windows by form name. They live in
// the shell, the one place that knows every window.
namespace platform {
class FormRegistry;
}

namespace wb {

class mdiOstrel;

void RegisterSetupForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterCalcForms(platform::FormRegistry& forms, mdiOstrel& main);
// frmFitting (modal), frmBatchDist and frmDistProtokoll (MDI children).
void RegisterFrontendForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterEditorForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterGraph2DForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterGraph3DForms(platform::FormRegistry& forms, mdiOstrel& main);

}  // namespace wb
