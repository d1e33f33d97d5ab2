#pragma once
// Stand-ins of the windows' links for tests of one window: every step does
// nothing; a test overrides what it watches and installs them in wb::Links().
#include <QWidget>
#include <type_traits>

#include "workbench/diagrams/diagrams.h"
#include "workbench/diagrams/staircase.h"
#include "workbench/links/links.h"

namespace wbtest {

// Installs a link in one slot of wb::Links() for a scope and puts back what
// was there when the scope ends, also when a failed assertion ends a test
// early: no later test finds a link to a dead stand-in.
//     ScopedLink graph(&wb::WindowLinks::graph2d, &stub);
template <class L>
class [[nodiscard]] ScopedLink {
public:
    ScopedLink(L* wb::WindowLinks::*slot, std::type_identity_t<L>* link)
        : slot_(slot), before_(wb::Links().*slot) {
        wb::Links().*slot_ = link;
    }
    ~ScopedLink() { wb::Links().*slot_ = before_; }
    ScopedLink(const ScopedLink&) = delete;
    ScopedLink& operator=(const ScopedLink&) = delete;

private:
    L* wb::WindowLinks::*slot_;
    L* before_;
};

struct Diagram2DStub : wb::Diagram2DLink {
    bool Loaded() const override { return false; }
    void Unload() override {}
    QWidget* ShowForXyEditor(const wbdiag::Diagram2DFrame&) override { return nullptr; }
    void PrepareForXyEditor() override {}
    void DrawManualCurve(const wbcore::PointSet&) override {}
    void DrawManualPoints(const wbcore::PointSet&, const wb::ConsistencyVerdict*) override {}
    void SwapComponents() override {}
    wbdiag::McCabeResult DrawStages(const wbdiag::McCabeInput&) override { return {}; }
    void ClearStages() override {}
    void DrawTangent(double, double, double) override {}
    void ShowDiagram(int, bool, bool) override {}
    void ShowBatchDiagram(const wbcore::BatchCurves&) override {}
    void ShowConsistencyDiagram() override {}
    void MarkY0() override {}
    void MarkConsistency() override {}
    void DrawBatchCurves(const wbcore::BatchCurves&) override {}
};

struct FrontendStub : wb::FrontendLink {
    bool FittingAvailable() const override { return false; }
    void ShowFitting(bool) override {}
    bool ShowDistProtokoll(wb::ProtocolOwner&) override { return false; }
    void UnloadDistProtokoll() override {}
};

struct MainStub : wb::MainLink {
    void FocusMain() override {}
    void ShowUnifacTable(bool) override {}
    void MixtureAccepted(bool) override {}
    void MixtureRefused() override {}
    void ModelsAccepted(bool) override {}
    void ConsistencyTest() override {}
    QMenu* XyPopupMenu() const override { return nullptr; }
    QMdiArea* Area() const override { return nullptr; }
    void ShowFracText(const QString&) override {}
    void UnloadFracText() override {}
    void UnloadLater(QWidget*) override {}
};

struct SetupStub : wb::SetupLink {
    void ShowModelWindow() override {}
    void ShowSubstanceEditor(int) override {}
};

}  // namespace wbtest
