// Marks and reference lines of the 2D window: normal pressure, critical
// pressures and temperatures, the two liquids of a miscibility gap and the
// vapour-liquid-liquid point, each in its fixed series 26-37 of the curve
// group with the mark text of the same number.
#include <QAction>
#include <string>

#include "common/numformat.h"
#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/diagrams/diagrams.h"
#include "workbench/diagrams/equilibrium.h"
#include "workbench/shell/appstate.h"

namespace wb {

using graph2d::Batch;
using graph2d::Q;

namespace {

constexpr double kNormalPressure = 101.325;  // kPa

std::string Short(double v) { return common::PlainNumber(v, common::kSingleDigits); }

float Pure(const std::vector<float>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0.0f;
}

}  // namespace

double frmGraph2D::DisplayFraction(double x) const { return wbdiag::DisplayFraction(WS(), x); }

void frmGraph2D::MarkText(int n, const char* text, QPointF at, int anchor, int rotation) {
    Batch batch(*chart_);
    chart2d::Label& l = ChartLabel(n);
    l.text = Q(text);
    l.toPoint = false;
    l.coordinate = at;
    l.anchor = chartcodes::LabelAnchor(anchor);
    l.rotation = rotation == 2 ? 90 : 0;
    l.visible = true;
}

// Which insert items the diagram type offers.
void frmGraph2D::UpdateMarkItems() {
    const int t = WS().DiagramType;
    auto in = [t](std::initializer_list<int> l) {
        for (int v : l)
            if (v == t) return true;
        return false;
    };
    mnuMarkPnp_->setEnabled(in({1, 7}));
    mnuMarkPcr_->setEnabled(in({1, 7}));
    mnuMarkTcr_->setEnabled(in({4, 7, 183}));
    mnuMark3PhasePoint_->setEnabled(in({1, 4}));
    mnuMarkML_->setEnabled(!in({7, 183}));
    mnuAddPunkte_->setEnabled(WS().ExpCount > 0 && in({1, 2, 3, 4, 6, 7, 8, 9, 81, 82, 83}));
    mnuAddLLE_->setEnabled(in({4, 7, 183}));
    mnuAddKonnode_->setEnabled(WS().GapApplicable != 0);
}

void frmGraph2D::mnuMarkPnp_Click() {
    const wbcore::CoordWindowRec& w = WS().CoordinateWindow;
    mnuDelTotal_->setEnabled(true);
    mnuDelPnd_->setEnabled(true);
    Batch batch(*chart_);
    DrawLineMark(29, {-300, kNormalPressure}, {10000, kNormalPressure}, colourPreset_);
    MarkText(29, "Normal-p", {w.XMin + (w.XMax - w.XMin) / 7, kNormalPressure}, 16, 0);
}

void frmGraph2D::mnuMarkPcr_Click() {
    const wbcore::WorkbenchState& ws = WS();
    const wbcore::CoordWindowRec& w = ws.CoordinateWindow;
    const double pc1 = Pure(ws.thermo.mix.CriticalPressure, 1);
    const double pc2 = Pure(ws.thermo.mix.CriticalPressure, 2);
    const double x = w.XMin + (w.XMax - w.XMin) / 7;
    mnuDelTotal_->setEnabled(true);
    mnuDelpCr_->setEnabled(true);
    Batch batch(*chart_);
    DrawLineMark(30, {-300, pc1}, {10000, pc1}, colourPreset_);
    DrawLineMark(37, {-300, pc2}, {10000, pc2}, colourPreset_);
    MarkText(30, "p(cr(1)", {x, pc1}, 32, 0);
    MarkText(37, "p(cr(2)", {x, pc2}, 32, 0);
}

void frmGraph2D::mnuMarkTcr_Click() {
    const wbcore::WorkbenchState& ws = WS();
    const wbcore::CoordWindowRec& w = ws.CoordinateWindow;
    mnuDelTotal_->setEnabled(true);
    mnuDelTcr_->setEnabled(true);
    const bool vertical = ws.DiagramType == 7 || ws.DiagramType == 183;
    Batch batch(*chart_);
    const int series[2] = {31, 36};
    const char* texts[2] = {"Tcr (1)", "Tcr (2)"};
    for (int i = 0; i < 2; ++i) {
        const double t = Pure(ws.thermo.mix.CriticalTemperature, i + 1) - ws.TOutOffset;
        if (vertical) {
            DrawLineMark(series[i], {t, 0}, {t, 1e6}, colourPreset_);
            MarkText(series[i], texts[i], {t, w.YMin + (w.YMax - w.YMin) / 7}, 2, 2);
        } else {
            DrawLineMark(series[i], {0, t}, {1, t}, colourPreset_);
            MarkText(series[i], texts[i], {w.XMin + (w.XMax - w.XMin) / 7, t}, 32, 0);
        }
    }
}

void frmGraph2D::mnuMarkML_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (ws.GapFound == 0) {
        Message(0, "Ausführung nicht möglich", "Es wurde keine Mischungslücke berechnet");
        return;
    }
    mnuDelTotal_->setEnabled(true);
    mnuDelML_->setEnabled(true);
    double xa = 0, xb = 0, xd1 = 0, xd2 = 0;
    short err = 0;
    wbdiag::FindMiscibilityGap(ws, ws.DiagramMode, ws.GapFound, ws.Component1Index,
                               ws.Component2Index, xa, xb, xd1, xd2, ws.GapX1, ws.GapX2, ws.GapY1,
                               ws.GapY2, err);
    if (err == 1) {
        Message(0, "Ausführung nicht möglich",
                "Fehler bei der Dampfdruckberechnung,\nevtl . Dampfdruckgleichung wechseln");
        return;
    }
    // Lines only at a gap the finder confirmed, never at stale values.
    if (ws.GapFound == 0) {
        Message(0, "Ausführung nicht möglich", "Es wurde keine Mischungslücke berechnet");
        return;
    }
    {
        Batch batch(*chart_);
        const double x1 = DisplayFraction(ws.GapX1), x2 = DisplayFraction(ws.GapX2);
        DrawLineMark(33, {x1, 1e8}, {x1, -1e8}, colourPreset_);
        DrawLineMark(34, {x2, 1e8}, {x2, -1e8}, colourPreset_);
    }
    SetStatus(
        2, Q("Mischungslücke x(2)1 = " + Short(ws.GapX1) + ", x(2)2 = " + Short(ws.GapX2) + "   "));
}

void frmGraph2D::mnuMark3PhasePoint_Click() {
    wbcore::WorkbenchState& ws = WS();
    MarkThreePhasePoint(ws.GapY1, ws.GapVapour);
}

void frmGraph2D::MarkThreePhasePoint(float& Ordinate, float& Vapour) {
    const wbcore::WorkbenchState& ws = WS();
    if (ws.GapFound == 0) {
        Message(0, "Ausführung nicht möglich", "Es wurde keine Mischungslücke berechnet");
        return;
    }
    mnuDelTotal_->setEnabled(true);
    mnuDel3PhasePoint_->setEnabled(true);
    const double w = DisplayFraction(Vapour);
    const double x = ws.Component2Index == 2 ? w : 1 - w;
    const double y = ws.DiagramType == 4 ? Ordinate - ws.TOutOffset : Ordinate;
    {
        Batch batch(*chart_);
        chart2d::Series& s = CurveSeries(32);
        s.points = {QPointF(x, y)};
        s.style.pattern = chartcodes::Pattern(1);
        s.style.symbol = chartcodes::Shape(10);
        s.style.symbolSize = 9;
        s.style.lineColor = s.style.symbolColor = colourPreset_;
        s.visible = true;
        ChartLabel(32).visible = false;
    }
    SetStatus(2, Q("3-Phasenpunkt: x(2) = " + Short(Vapour) +
                   (ws.DiagramType == 1 ? ", p/kPa = " : ", T/K = ") + Short(Ordinate) + "   "));
}

}  // namespace wb
