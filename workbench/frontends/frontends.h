#pragma once
// The fitting and batch-distillation front-ends: what they hand to windows of
// other folders (the 2D diagram window, the model window, the still-pot
// filling dialog), and their registration in the main window.
#include <QString>
#include <functional>

class QWidget;
namespace platform {
class FormRegistry;
}

namespace wb {

class mdiOstrel;

// Hand-over to other windows; an empty function means that window is not
// available and the step is left out.
struct FrontendHooks {
    // 2D diagram window: ShowDiagram2D(type), its marks y = 0 and +-0.01, the
    // hidden buttons that take ManualPointBuffer and BatchCurveData, unloading.
    std::function<void(int)> ShowDiagram2D;
    std::function<void()> MarkY0, MarkConsistency, PressManuPoints, PressBatchDist;
    std::function<void()> UnloadGraph2D;
    // The model window, shown after an ordinary fit.
    std::function<void()> ShowModelWindow;
    // The still-pot filling dialog (calculation input in distillation mode).
    std::function<void()> ShowCalcInput, UnloadCalcInput;
    // The fraction list window.
    std::function<void(const QString&)> ShowFracText;
    std::function<void()> UnloadFracText;
    // The protocol window of the batch distillation: show, unload.
    std::function<void()> ShowDistProtokoll, UnloadDistProtokoll;
};
FrontendHooks& Hooks();

// Registers frmFitting (modal), frmBatchDist and frmDistProtokoll (MDI
// children) and fills the hooks that the main window can serve.
void RegisterFrontendForms(platform::FormRegistry& forms, mdiOstrel& main);

}  // namespace wb
