#pragma once
// Stand-ins of the windows' links for tests of one window: every step does
// nothing; a test overrides what it watches and installs them in wb::Links().
#include <QWidget>

#include "workbench/links/links.h"

namespace wbtest {

struct Diagram2DStub : wb::Diagram2DLink {
    bool Loaded() const override { return false; }
    void Unload() override {}
    QWidget* ShowForXyEditor() override { return nullptr; }
    void PrepareForXyEditor() override {}
    void DrawManualCurve() override {}
    void DrawManualPoints() override {}
    void SwapComponents() override {}
    void DrawStages() override {}
    void DrawTangent(double, double, double) override {}
    void ShowDiagram(int) override {}
    void MarkY0() override {}
    void MarkConsistency() override {}
    void DrawBatchCurves() override {}
};

struct FrontendStub : wb::FrontendLink {
    bool FittingAvailable() const override { return false; }
    void ShowFitting() override {}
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
    void ShowSubstanceEditor() override {}
};

}  // namespace wbtest
