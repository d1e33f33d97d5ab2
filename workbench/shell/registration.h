#pragma once
// The registration of each window folder's windows by form name. They live in
// the shell, the one place that knows every window.
namespace platform {
class FormRegistry;
}

namespace wb {

class mdiOstrel;
class Diagram2DLink;
class frmGraph2D;
enum class Graph2DOpening;

void RegisterSetupForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterCalcForms(platform::FormRegistry& forms, mdiOstrel& main);
// frmFitting (modal), frmBatchDist and frmDistProtokoll (MDI children).
void RegisterFrontendForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterEditorForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterGraph2DForms(platform::FormRegistry& forms, mdiOstrel& main);
// The link the 2D window offers the other windows (also before registration).
Diagram2DLink& OfferedGraph2D();
// The registry that knows the loaded 2D window, one at a time: the main
// window's, or with no main window the shell's own (a window on its own).
platform::FormRegistry& Graph2DForms();
// The loaded 2D window, or nullptr.
frmGraph2D* LoadedGraph2D();
// The loaded 2D window shown and active; one is built when none is loaded,
// opening as said (without a curve when not said).
frmGraph2D& ShowGraph2D();
frmGraph2D& ShowGraph2D(Graph2DOpening opening);
void RegisterGraph3DForms(platform::FormRegistry& forms, mdiOstrel& main);

}  // namespace wb
