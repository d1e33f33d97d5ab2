#pragma once
// The registration of each window folder's windows by form name. They live in
// the shell, the one place that knows every window.
#include <memory>

class QWidget;

namespace platform {
class FormRegistry;
}
namespace wbdiag {
struct Diagram2DFrame;
}

namespace wb {

class mdiOstrel;
class Diagram2DLink;
class frmGraph2D;
struct Graph2DMemory;
enum class Graph2DOpening;

void RegisterSetupForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterCalcForms(platform::FormRegistry& forms, mdiOstrel& main);
// frmFitting (modal), frmBatchDist and frmDistProtokoll (MDI children).
void RegisterFrontendForms(platform::FormRegistry& forms, mdiOstrel& main);
void RegisterEditorForms(platform::FormRegistry& forms, mdiOstrel& main);
// The editor of the measured points, loaded when it is not: for new points
// (newInput; also while there are none) or for those in the session.
QWidget* ShowTpxEditor(platform::FormRegistry& forms, bool newInput);
void RegisterGraph2DForms(platform::FormRegistry& forms, mdiOstrel& main);
// Where the 2D window lives and the link it offers (register_graph2d.cpp):
// the main window's, or a Graph2DOnItsOwn's.
class Graph2DHost;
// A 2D window opened while there is no main window stands on its own: this
// object gives it a registry and a host of its own, whose link it installs in
// the current links while it lives (the window tests hold one). With neither
// it nor a main window, no 2D window is loaded and none can be opened.
class Graph2DOnItsOwn {
public:
    Graph2DOnItsOwn();
    ~Graph2DOnItsOwn();
    Graph2DOnItsOwn(const Graph2DOnItsOwn&) = delete;
    Graph2DOnItsOwn& operator=(const Graph2DOnItsOwn&) = delete;
    platform::FormRegistry& Forms() { return *forms_; }

private:
    std::unique_ptr<platform::FormRegistry> forms_;
    std::unique_ptr<Graph2DHost> host_;
    Diagram2DLink* before_;
};
// The 2D link the current links offer (the main window's host or a
// Graph2DOnItsOwn's), and what its host keeps from one 2D window to the next
// (new with each host; the footer's padding goes when the session announces
// another databank or mixture). Both throw std::logic_error without a host.
Diagram2DLink& OfferedGraph2D();
Graph2DMemory& Graph2DWindowMemory();
// The loaded 2D window, or nullptr.
frmGraph2D* LoadedGraph2D();
// The loaded 2D window shown and active; one is built when none is loaded,
// opening as said with the frame given, for a distillation when said. Throws
// std::logic_error without a host.
frmGraph2D& ShowGraph2D(Graph2DOpening opening, const wbdiag::Diagram2DFrame& frame,
                        bool distillation);
void RegisterGraph3DForms(platform::FormRegistry& forms, mdiOstrel& main);

}  // namespace wb
