// The 2D diagram window and the condition dialog in the main window: the 2D
// driver of the diagram menus, the window's place in the MDI area with its
// menus in the main menu bar, its companions and the link it offers the other
// windows; and the 2D window on its own, without a main window.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <stdexcept>

#include "platform/mdi/formregistry.h"
#include "platform/mdi/menuswitch.h"
#include "platform/mdi/placement.h"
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

}  // namespace

// Where the 2D window lives and what it offers the other windows: the
// registry that knows the one loaded 2D window, the main window whose MDI
// area and menu bar take it (none: the window stands on its own), and what
// one 2D window leaves to the next. The drawing steps act on the loaded
// window.
class Graph2DHost : public Diagram2DLink {
public:
    Graph2DHost(platform::FormRegistry& forms, mdiOstrel* main) : forms_(forms), main_(main) {
        // The footer's padding belongs to the mixture it was set for.
        QObject::connect(&Session(), &SessionEvents::Changed, &context_, [this](SessionChange c) {
            if (c == SessionChange::Bank || c == SessionChange::Mixture) memory_.FooterPadding = 0;
        });
    }
    Graph2DHost(const Graph2DHost&) = delete;
    Graph2DHost& operator=(const Graph2DHost&) = delete;

    Graph2DMemory& Memory() { return memory_; }
    // The frame of the last diagram asked for, in the coordinate window the
    // state holds now.
    wbdiag::Diagram2DFrame LastFrame() const {
        wbdiag::Diagram2DFrame f = lastFrame_;
        f.Window = WS().CoordinateWindow;
        return f;
    }
    frmGraph2D* Loaded2D() const { return qobject_cast<frmGraph2D*>(forms_.Form(kGraph2D)); }

    frmGraph2D& Show2D(Graph2DOpening opening, const wbdiag::Diagram2DFrame& frame,
                       bool distillation) {
        frmGraph2D* loaded = Loaded2D();
        if (!loaded) {
            loaded = new frmGraph2D(opening, distillation, frame, memory_);
            forms_.Adopt(kGraph2D, loaded);
            QObject::connect(loaded, &frmGraph2D::Closing, loaded,
                             [this, loaded] { Closed(*loaded); });
            Place(*loaded);
        }
        frmGraph2D& w = *loaded;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget())) {
            sub->show();
            if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        }
        w.show();
        return w;
    }

    bool Loaded() const override { return Loaded2D() != nullptr; }
    // Forgotten by the registry at once, so that the next diagram gets a new
    // window even while this one waits for its own handler to return.
    void Unload() override {
        frmGraph2D* g = Loaded2D();
        if (!g) return;
        forms_.Adopt(kGraph2D, nullptr);
        g->Unload();
    }
    QWidget* ShowForXyEditor(const wbdiag::Diagram2DFrame& frame) override {
        return &Show2D(Graph2DOpening::ForXyEditor, frame, false);
    }
    void PrepareForXyEditor() override { press(&frmGraph2D::PrepareForXyEditor); }
    void DrawManualCurve(const wbcore::PointSet& points) override {
        if (frmGraph2D* g = Loaded2D()) g->DrawManualCurve(points);
    }
    void DrawManualPoints(const wbcore::PointSet& points,
                          const ConsistencyVerdict* verdict) override {
        if (frmGraph2D* g = Loaded2D()) g->DrawManualPoints(points, verdict);
    }
    void SwapComponents() override { press(&frmGraph2D::SwapComponents); }
    wbdiag::McCabeResult DrawStages(const wbdiag::McCabeInput& in) override {
        if (frmGraph2D* g = Loaded2D()) return g->DrawStages(in);
        return {};
    }
    void ClearStages() override { press(&frmGraph2D::ClearStages); }
    void ShowDiagram(int type, bool drawNow, bool distillation) override {
        ShowDiagram2D(type, drawNow ? Graph2DOpening::DrawNow : Graph2DOpening::Empty,
                      distillation);
    }
    void ShowBatchDiagram(const wbcore::BatchCurves& curves) override {
        ShowDiagram2D(curves.DiagramType, Graph2DOpening::Empty, true,
                      wbdiag::BatchTRange{curves.TMin, curves.TMax});
    }
    void ShowConsistencyDiagram() override {
        ShowDiagram2D(thermo::kConsistency, Graph2DOpening::ConsistencyTest, false);
    }
    void MarkY0() override { press(&frmGraph2D::MarkY0); }
    void MarkConsistency() override { press(&frmGraph2D::MarkConsistency); }
    void DrawBatchCurves(const wbcore::BatchCurves& curves) override {
        if (frmGraph2D* g = Loaded2D()) g->DrawBatchCurves(curves);
    }
    void DrawTangent(double intercept, double slope, double x) override {
        if (frmGraph2D* g = Loaded2D()) g->DrawTangent(intercept, slope, x);
    }

private:
    void press(void (frmGraph2D::*method)()) {
        if (frmGraph2D* g = Loaded2D()) (g->*method)();
    }

    // Ranges, title and captions of the type computed by the session, then
    // the window built with them.
    void ShowDiagram2D(int DiagramType, Graph2DOpening opening, bool distillation,
                       wbdiag::BatchTRange batchT = {}) {
        wbcore::WorkbenchState& ws = WS();
        // Curves the models cannot give: the reason, and no empty window.
        const std::string why =
            wbdiag::GibbsCurveRefusal(ws, DiagramType, ws.Component1Index, ws.Component2Index);
        if (!why.empty()) {
            UI().ShowMessage(wbcore::MsgIcon::Information, "Hinweis", why);
            return;
        }
        lastFrame_ = wbdiag::ShowDiagram2D(ws, DiagramType, batchT).Frame();
        Show2D(opening, lastFrame_, distillation);
    }

    // Closing the 2D window closes the point calculator and the McCabe-Thiele
    // dialog; the registry forgets the closing window at once, so that the
    // next diagram never finds it.
    void Closed(frmGraph2D& w) {
        if (forms_.Form(kGraph2D) == &w) forms_.Adopt(kGraph2D, nullptr);
        if (main_) {
            main_->Forms().Unload(QStringLiteral("frmGraphCalc"));
            main_->Forms().Unload(QStringLiteral("frmThieleMcCabe"));
        }
    }

    // A new window goes to the top left of the main window's MDI area, with
    // the size its loading gave it; its menus then stand in the main menu bar
    // while it is active. Without a main window it opens on its own.
    void Place(frmGraph2D& w) {
        if (!main_) {
            w.show();
            return;
        }
        const QSize inner = w.size();
        platform::UseOwnMenuBarInMdi(&w);
        QMdiSubWindow* sub = main_->Area()->addSubWindow(&w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        // The frame around the window's own size, as far as the area holds it.
        sub->resize(inner + (sub->size() - w.size()));
        platform::MoveInsideArea(sub, QPoint(0, 0));
        main_->Area()->setActiveSubWindow(sub);
    }

    platform::FormRegistry& forms_;
    mdiOstrel* main_;
    Graph2DMemory memory_;
    wbdiag::Diagram2DFrame lastFrame_;  // of the last diagram asked for
    QObject context_;  // the announcements it follows end with it
};

namespace {

// The host the current links offer: the main window's or a window's on its own.
Graph2DHost* OfferingHost() { return dynamic_cast<Graph2DHost*>(Links().graph2d); }

Graph2DHost& Host() {
    Graph2DHost* host = OfferingHost();
    if (!host) throw std::logic_error("2D window opened without a main window");
    return *host;
}

}  // namespace

Graph2DOnItsOwn::Graph2DOnItsOwn()
    : forms_(std::make_unique<platform::FormRegistry>()),
      host_(std::make_unique<Graph2DHost>(*forms_, nullptr)),
      before_(Links().graph2d) {
    Links().graph2d = host_.get();
}

Graph2DOnItsOwn::~Graph2DOnItsOwn() {
    if (Links().graph2d == host_.get()) Links().graph2d = before_;
    if (QWidget* w = forms_->Form(kGraph2D)) {
        forms_->Adopt(kGraph2D, nullptr);
        delete w;
    }
}

Diagram2DLink& OfferedGraph2D() { return Host(); }

Graph2DMemory& Graph2DWindowMemory() { return Host().Memory(); }

frmGraph2D* LoadedGraph2D() {
    Graph2DHost* host = OfferingHost();
    return host ? host->Loaded2D() : nullptr;
}

frmGraph2D& ShowGraph2D(Graph2DOpening opening, const wbdiag::Diagram2DFrame& frame,
                        bool distillation) {
    return Host().Show2D(opening, frame, distillation);
}

void RegisterGraph2DForms(platform::FormRegistry& forms, mdiOstrel& main) {
    Graph2DHost& host = main.Keep(std::make_unique<Graph2DHost>(forms, &main));
    forms.Register(kGraph2D, platform::FormRegistry::Kind::MdiChild, [&host](QWidget*) -> QWidget* {
        return &host.Show2D(Graph2DOpening::Empty, host.LastFrame(), false);
    });
    Links().graph2d = &host;
    Links().conditions = &main.Keep(std::make_unique<ConditionsDialog>());
}

}  // namespace wb
