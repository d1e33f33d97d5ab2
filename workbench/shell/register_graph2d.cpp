// The 2D diagram window and the condition dialog in the main window: the 2D
// driver of the diagram menus, the window's place in the MDI area with its
// menus in the main menu bar, its companions, the X-Y editor's link, the
// calculation dialogs' link and the front-ends' hand-over.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <stdexcept>

#include "platform/mdi/formregistry.h"
#include "platform/mdi/menuswitch.h"
#include "thermo/solvers/diagramkinds.h"
#include "workbench/chart2d/frmGraph2D.h"
#include "workbench/diagrams/diagrams.h"
#include "workbench/diagrams/forms/frmTpxInput.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/shell/registration.h"

namespace wb {

namespace {

// The condition dialog the 2D window opens from its p/T button.
struct ConditionsDialog : ConditionsLink {
    ConditionsAnswer ShowConditions(QWidget* parent, bool distillation) override {
        return frmTpxInput::ShowModal(parent, distillation);
    }
};

const QString kGraph2D = QStringLiteral("frmGraph2D");

Graph2DOnItsOwn* g_onItsOwn = nullptr;

// The registry that knows the loaded 2D window, one at a time: the main
// window's, else the one of a window on its own, else none.
platform::FormRegistry* Graph2DForms() {
    if (mdiOstrel* main = MainWindow()) return &main->Forms();
    return g_onItsOwn ? &g_onItsOwn->Forms() : nullptr;
}

// Closing the 2D window closes the point calculator and the McCabe-Thiele
// dialog; the registry forgets the closing window at once, so that the next
// diagram never finds it.
void Closed(frmGraph2D& w) {
    platform::FormRegistry* forms = Graph2DForms();
    if (forms && forms->Form(kGraph2D) == &w) forms->Adopt(kGraph2D, nullptr);
    if (mdiOstrel* main = MainWindow()) {
        main->Forms().Unload(QStringLiteral("frmGraphCalc"));
        main->Forms().Unload(QStringLiteral("frmThieleMcCabe"));
    }
}

// Puts a new 2D window at the top left of the main window's MDI area, with
// the size its loading gave it; its menus then stand in the main menu bar
// while it is active. Without a main window it opens on its own.
void PlaceInMainWindow(frmGraph2D& w) {
    mdiOstrel* main = MainWindow();
    if (!main) {
        w.show();
        return;
    }
    const QSize inner = w.size();
    platform::UseOwnMenuBarInMdi(&w);
    QMdiSubWindow* sub = main->Area()->addSubWindow(&w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    // The frame around the window's own size.
    sub->resize(inner + (sub->size() - w.size()));
    sub->move(0, 0);
    main->Area()->setActiveSubWindow(sub);
}

}  // namespace

Graph2DOnItsOwn::Graph2DOnItsOwn() : forms_(std::make_unique<platform::FormRegistry>()) {
    g_onItsOwn = this;
    Graph2DWindowMemory() = {};
}

Graph2DOnItsOwn::~Graph2DOnItsOwn() {
    if (g_onItsOwn == this) g_onItsOwn = nullptr;
    if (QWidget* w = forms_->Form(kGraph2D)) {
        forms_->Adopt(kGraph2D, nullptr);
        delete w;
    }
}

frmGraph2D* LoadedGraph2D() {
    platform::FormRegistry* forms = Graph2DForms();
    return forms ? qobject_cast<frmGraph2D*>(forms->Form(kGraph2D)) : nullptr;
}

Graph2DMemory& Graph2DWindowMemory() {
    static Graph2DMemory memory;
    static const bool resetOnNewMixture = [] {
        QObject::connect(&Session(), &SessionEvents::Changed, [](SessionChange change) {
            if (change == SessionChange::Bank || change == SessionChange::Mixture)
                memory.FooterPadding = 0;
        });
        return true;
    }();
    (void)resetOnNewMixture;
    return memory;
}

frmGraph2D& ShowGraph2D() { return ShowGraph2D(Graph2DOpening::Empty); }

frmGraph2D& ShowGraph2D(Graph2DOpening opening) {
    return ShowGraph2D(opening, wbdiag::SessionFrame(WS()), false);
}

frmGraph2D& ShowGraph2D(Graph2DOpening opening, const wbdiag::Diagram2DFrame& frame,
                        bool distillation) {
    frmGraph2D* loaded = LoadedGraph2D();
    if (!loaded) {
        platform::FormRegistry* forms = Graph2DForms();
        if (!forms) throw std::logic_error("2D window opened without a main window");
        loaded = new frmGraph2D(opening, distillation, frame, Graph2DWindowMemory());
        forms->Adopt(kGraph2D, loaded);
        QObject::connect(loaded, &frmGraph2D::Closing, loaded, [loaded] { Closed(*loaded); });
        PlaceInMainWindow(*loaded);
    }
    frmGraph2D& w = *loaded;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget())) {
        sub->show();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    }
    w.show();
    return w;
}

namespace {

// Ranges, title and captions of the type computed by the session, then the
// window built with them.
void ShowDiagram2D(int DiagramType, Graph2DOpening opening, bool distillation) {
    wbcore::WorkbenchState& ws = WS();
    // Curves the models cannot give: the reason, and no empty window.
    const std::string why =
        wbdiag::GibbsCurveRefusal(ws, DiagramType, ws.Component1Index, ws.Component2Index);
    if (!why.empty()) {
        UI().ShowMessage(wbcore::MsgIcon::Information, "Hinweis", why);
        return;
    }
    const wbdiag::Diagram2DSpec spec = wbdiag::ShowDiagram2D(ws, DiagramType);
    ShowGraph2D(opening, {spec.CoordinateWindow, spec.Title, spec.XCaption, spec.YCaption},
                distillation);
}

}  // namespace

// What the 2D window offers the other windows: the loaded window's public
// steps and the window for the X-Y editor.
class Graph2DOffer : public Diagram2DLink {
public:
    bool Loaded() const override { return LoadedGraph2D() != nullptr; }
    // Forgotten by the registry at once, so that the next diagram gets a new
    // window even while this one waits for its own handler to return.
    void Unload() override {
        frmGraph2D* g = LoadedGraph2D();
        if (!g) return;
        Graph2DForms()->Adopt(kGraph2D, nullptr);
        g->Unload();
    }
    QWidget* ShowForXyEditor(const wbdiag::Diagram2DFrame& frame) override {
        return &ShowGraph2D(Graph2DOpening::ForXyEditor, frame, false);
    }
    void PrepareForXyEditor() override { press(&frmGraph2D::PrepareForXyEditor); }
    void DrawManualCurve(const wbcore::PointSet& points) override {
        if (frmGraph2D* g = LoadedGraph2D()) g->DrawManualCurve(points);
    }
    void DrawManualPoints(const wbcore::PointSet& points,
                          const ConsistencyVerdict* verdict) override {
        if (frmGraph2D* g = LoadedGraph2D()) g->DrawManualPoints(points, verdict);
    }
    void SwapComponents() override { press(&frmGraph2D::SwapComponents); }
    wbdiag::McCabeResult DrawStages(const wbdiag::McCabeInput& in) override {
        if (frmGraph2D* g = LoadedGraph2D()) return g->DrawStages(in);
        return {};
    }
    void ClearStages() override { press(&frmGraph2D::ClearStages); }
    void ShowDiagram(int type, bool drawNow, bool distillation) override {
        ShowDiagram2D(type, drawNow ? Graph2DOpening::DrawNow : Graph2DOpening::Empty,
                      distillation);
    }
    void ShowConsistencyDiagram() override {
        ShowDiagram2D(thermo::kConsistency, Graph2DOpening::ConsistencyTest, false);
    }
    void MarkY0() override { press(&frmGraph2D::MarkY0); }
    void MarkConsistency() override { press(&frmGraph2D::MarkConsistency); }
    void DrawBatchCurves(const wbcore::BatchCurves& curves) override {
        if (frmGraph2D* g = LoadedGraph2D()) g->DrawBatchCurves(curves);
    }
    void DrawTangent(double intercept, double slope, double x) override {
        if (frmGraph2D* g = LoadedGraph2D()) g->DrawTangent(intercept, slope, x);
    }

private:
    static void press(void (frmGraph2D::*method)()) {
        if (frmGraph2D* g = LoadedGraph2D()) (g->*method)();
    }
};

Diagram2DLink& OfferedGraph2D() {
    static Graph2DOffer offer;
    return offer;
}

void RegisterGraph2DForms(platform::FormRegistry& forms, mdiOstrel&) {
    using Kind = platform::FormRegistry::Kind;
    forms.Register(kGraph2D, Kind::MdiChild, [](QWidget*) -> QWidget* { return &ShowGraph2D(); });
    Links().graph2d = &OfferedGraph2D();
    Graph2DWindowMemory() = {};
    static ConditionsDialog conditions;
    Links().conditions = &conditions;
}

}  // namespace wb
