#include "workbench/chart2d/graph2dmarks.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <string>
#include <vector>

#include "common/numformat.h"
#include "common/units.h"
#include "thermo/solvers/diagramkinds.h"
#include "wbcore/numtext.h"
#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/diagrams/diagrams.h"
#include "workbench/diagrams/equilibrium.h"
#include "workbench/services/appstate.h"

namespace wb {

using graph2d::Batch;
using graph2d::Q;

namespace {

float Pure(const std::vector<float>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0.0f;
}

bool In(int t, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), t) != l.end(); }

}  // namespace

Graph2DMarks::Graph2DMarks(Graph2DFrameHost& host, chart2d::ChartView& chart, const QColor& preset,
                           QObject* parent)
    : QObject(parent), host_(host), chart_(chart), colourPreset_(preset) {}

QAction* Graph2DMarks::Item(QMenu* menu, const char* text, const char* name,
                            void (Graph2DMarks::*handler)()) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
}

void Graph2DMarks::AddInsertItems(QMenu* menu) {
    mnuAddDiagonale_ =
        Item(menu, "Diagonale", "mnuAddDiagonale", &Graph2DMarks::mnuAddDiagonale_Click);
    mnuMarky0_ = Item(menu, "Markierung y = 0", "mnuMarky0", &Graph2DMarks::mnuMarky0_Click);
    mnuMarky1_ = Item(menu, "Markierung y = 1", "mnuMarky1", &Graph2DMarks::mnuMarky1_Click);
    mnuMarkPnp_ =
        Item(menu, "Markierung Normaldruck", "mnuMarkPnp", &Graph2DMarks::mnuMarkPnp_Click);
    mnuMarkPcr_ = Item(menu, "Markierung p(crit)", "mnuMarkPcr", &Graph2DMarks::mnuMarkPcr_Click);
    mnuMarkTcr_ = Item(menu, "Markierung T(crit)", "mnuMarkTcr", &Graph2DMarks::mnuMarkTcr_Click);
    mnuMarkML_ = Item(menu, "Markierung Mischungslücke (+ Berechnung)", "mnuMarkML",
                      &Graph2DMarks::mnuMarkML_Click);
    mnuMark3PhasePoint_ = Item(menu, "3-Phasenpunkt VLL (+ Berechnung)", "mnuMark3PhasePoint",
                               &Graph2DMarks::mnuMark3PhasePoint_Click);
}

void Graph2DMarks::AddDeleteItems(QMenu* menu) {
    mnuDelMarkLabels_ =
        Item(menu, "Markierungstexte", "mnuDelMarkLabels", &Graph2DMarks::mnuDelMarkLabels_Click);
    mnuDelDiagonale_ =
        Item(menu, "Diagonale", "mnuDelDiagonale", &Graph2DMarks::mnuDelDiagonale_Click);
    mnuDely0_ = Item(menu, "Markierung y = 0", "mnuDely0", &Graph2DMarks::mnuDely0_Click);
    mnuDely1_ = Item(menu, "Markierung y = 1", "mnuDely1", &Graph2DMarks::mnuDely1_Click);
    mnuDelPnd_ = Item(menu, "Markierung Normaldruck", "mnuDelPnd", &Graph2DMarks::mnuDelPnd_Click);
    mnuDelpCr_ = Item(menu, "Markierung p(crit)", "mnuDelpCr", &Graph2DMarks::mnuDelpCr_Click);
    mnuDelTcr_ = Item(menu, "Markierung T(crit)", "mnuDelTcr", &Graph2DMarks::mnuDelTcr_Click);
    mnuDelML_ = Item(menu, "Markierung Mischungslücke", "mnuDelML", &Graph2DMarks::mnuDelML_Click);
    mnuDel3PhasePoint_ =
        Item(menu, "3-Phasenpunkt", "mnuDel3PhasePoint", &Graph2DMarks::mnuDel3PhasePoint_Click);
    mnuDelTangente_ = Item(menu, "Tangente", "mnuDelTangente", &Graph2DMarks::mnuDelTangente_Click);
}

void Graph2DMarks::ShowItemsForType(int t) {
    mnuMarky0_->setEnabled(!In(t, {3, 6}));
    mnuMarky1_->setEnabled(!In(t, {3, 6}));
    mnuAddDiagonale_->setVisible(In(t, {3, 6}));
}

void Graph2DMarks::EnableItemsForType(int t) {
    mnuMarkPnp_->setEnabled(In(t, {thermo::kPxIsotherm, thermo::kVapourPressureIsoster}));
    mnuMarkPcr_->setEnabled(In(t, {thermo::kPxIsotherm, thermo::kVapourPressureIsoster}));
    mnuMarkTcr_->setEnabled(t == thermo::kTxIsobar || thermo::IsosterKind(t));
    mnuMark3PhasePoint_->setEnabled(In(t, {thermo::kPxIsotherm, thermo::kTxIsobar}));
    mnuMarkML_->setEnabled(!thermo::IsosterKind(t));
}

void Graph2DMarks::DisableDeleteItems() {
    for (QAction* a : {mnuDelDiagonale_, mnuDely1_, mnuDely0_, mnuDelPnd_, mnuDelpCr_, mnuDelML_,
                       mnuDelTcr_, mnuDel3PhasePoint_, mnuDelTangente_})
        a->setEnabled(false);
}

void Graph2DMarks::DeleteAll() {
    tangentShown_ = false;
    mnuDely1_Click();
    mnuDely0_Click();
    mnuDelTcr_Click();
    mnuDelPnd_Click();
    mnuDelpCr_Click();
    mnuDel3PhasePoint_Click();
    mnuDelTangente_Click();
    mnuDelDiagonale_Click();
    mnuDelML_Click();
}

// The gap's liquids, the three-phase point and the tangent follow the
// mirrored abscissa; a distillation diagram drops its marks.
void Graph2DMarks::Swapped(bool distillation) {
    if (distillation) {
        mnuDely1_Click();
        mnuDely0_Click();
        mnuDelpCr_Click();
        mnuDelPnd_Click();
        mnuDelTcr_Click();
        mnuDel3PhasePoint_Click();
        mnuDelTangente_Click();
        return;
    }
    Batch batch(chart_);
    auto mirror = [this](int n, int upTo) {
        auto& pts = markSeries(n).points;
        for (int j = 0; j < upTo && j < static_cast<int>(pts.size()); ++j)
            pts[static_cast<size_t>(j)].setX(1 - pts[static_cast<size_t>(j)].x());
    };
    mirror(32, 1);
    mirror(33, 2);
    mirror(34, 2);
    if (tangentShown_) mirror(35, 3);
}

chart2d::Series& Graph2DMarks::markSeries(int n) {
    return chart_.edit().groups[0].series[static_cast<size_t>(n - 1)];
}

chart2d::Label& Graph2DMarks::label(int n) {
    return chart_.edit().labels[static_cast<size_t>(n - 1)];
}

void Graph2DMarks::MarkText(int n, const char* text, QPointF at, int anchor, int rotation) {
    Batch batch(chart_);
    chart2d::Label& l = label(n);
    l.text = Q(text);
    l.toPoint = false;
    l.coordinate = at;
    l.anchor = chartcodes::LabelAnchor(anchor);
    l.rotation = rotation == 2 ? 90 : 0;
    l.visible = true;
}

void Graph2DMarks::DrawLineMark(int series, QPointF a, QPointF b, const QColor& colour) {
    Batch batch(chart_);
    chart2d::Series& s = markSeries(series);
    s.points = {a, b};
    s.style.pattern = chartcodes::Pattern(5);
    s.style.symbol = chartcodes::Shape(1);
    s.style.symbolSize = 0;
    s.style.lineColor = s.style.symbolColor = colour;
    s.visible = true;
    label(series).visible = false;
}

void Graph2DMarks::mnuAddDiagonale_Click() {
    host_.MarkDrawn();
    mnuDelDiagonale_->setEnabled(true);
    DrawLineMark(26, {0, 0}, {1, 1}, Qt::black);
}

void Graph2DMarks::mnuMarky1_Click() {
    host_.MarkDrawn();
    mnuDely1_->setEnabled(true);
    DrawLineMark(27, {0, 1}, {1, 1}, colourPreset_);
}

void Graph2DMarks::mnuMarky0_Click() {
    host_.MarkDrawn();
    mnuDely0_->setEnabled(true);
    DrawLineMark(28, {0, 0}, {1, 0}, colourPreset_);
}

// The band y = +-0.01 of the consistency test, deleted like the mark y = 0.
void Graph2DMarks::Marky_Konsistenz() {
    host_.MarkDrawn();
    mnuDely0_->setEnabled(true);
    Batch batch(chart_);
    DrawLineMark(29, {0, 0.01}, {1, 0.01}, colourPreset_);
    DrawLineMark(30, {0, -0.01}, {1, -0.01}, colourPreset_);
    markSeries(29).style.pattern = chartcodes::Pattern(2);
    markSeries(30).style.pattern = chartcodes::Pattern(2);
}

void Graph2DMarks::ClearMark(std::initializer_list<int> series, QAction* item) {
    item->setEnabled(false);
    Batch batch(chart_);
    for (int n : series) {
        label(n).visible = false;
        markSeries(n).points.clear();
    }
}

void Graph2DMarks::mnuDelDiagonale_Click() { ClearMark({26}, mnuDelDiagonale_); }
void Graph2DMarks::mnuDely1_Click() { ClearMark({27}, mnuDely1_); }
void Graph2DMarks::mnuDely0_Click() { ClearMark({28}, mnuDely0_); }
void Graph2DMarks::mnuDelPnd_Click() { ClearMark({29}, mnuDelPnd_); }
void Graph2DMarks::mnuDelpCr_Click() { ClearMark({30, 37}, mnuDelpCr_); }
void Graph2DMarks::mnuDelTcr_Click() { ClearMark({31, 36}, mnuDelTcr_); }
void Graph2DMarks::mnuDel3PhasePoint_Click() { ClearMark({32}, mnuDel3PhasePoint_); }
void Graph2DMarks::mnuDelML_Click() { ClearMark({33, 34}, mnuDelML_); }
void Graph2DMarks::mnuDelTangente_Click() {
    ClearMark({35}, mnuDelTangente_);
    tangentShown_ = false;
}

void Graph2DMarks::mnuDelMarkLabels_Click() {
    Batch batch(chart_);
    for (int n = 26; n <= 37; ++n) label(n).visible = false;
}

// Tangent of the point evaluator: value b at x2 = 0, slope s, contact at
// x2 = xt; a slope of exactly -9999 removes it. With mass fractions the line
// is the tangent in the diagram's coordinates: the contact point at w(xt) and
// the slope dG/dw = s dx/dw.
void Graph2DMarks::cmdTangente_Click(double b, double s, double xt) {
    if (s == -9999) {
        mnuDelTangente_Click();
        return;
    }
    const double wt = wbdiag::DisplayFraction(WS(), xt), gt = b + s * xt;
    double slope = s;
    if (wt != xt) {
        const double h = 1e-6;
        const double xa = std::clamp(xt - h, 0.0, 1.0), xb = std::clamp(xt + h, 0.0, 1.0);
        const double dw = wbdiag::DisplayFraction(WS(), xb) - wbdiag::DisplayFraction(WS(), xa);
        if (dw != 0) slope = s * (xb - xa) / dw;
    }
    {
        Batch batch(chart_);
        chart2d::Series& t = markSeries(35);
        t.points = {QPointF(0, gt - slope * wt), QPointF(wt, gt),
                    QPointF(1, gt + slope * (1 - wt))};
        t.style.pattern = chartcodes::Pattern(2);
        t.style.symbol = chartcodes::Shape(2);
        t.style.symbolSize = 3;
        t.style.lineColor = t.style.symbolColor = colourPreset_;
        t.visible = true;
        label(35).visible = false;
    }
    tangentShown_ = true;
    host_.MarkDrawn();
    mnuDelTangente_->setEnabled(true);
}

void Graph2DMarks::mnuMarkPnp_Click() {
    const wbcore::CoordWindowRec& w = WS().CoordinateWindow;
    host_.MarkDrawn();
    mnuDelPnd_->setEnabled(true);
    Batch batch(chart_);
    DrawLineMark(29, {-300, common::kAtm}, {10000, common::kAtm}, colourPreset_);
    MarkText(29, "Normal-p", {w.XMin + (w.XMax - w.XMin) / 7, common::kAtm}, 16, 0);
}

void Graph2DMarks::mnuMarkPcr_Click() {
    const wbcore::WorkbenchState& ws = WS();
    const wbcore::CoordWindowRec& w = ws.CoordinateWindow;
    const double pc1 = Pure(ws.thermo.mix.CriticalPressure, 1);
    const double pc2 = Pure(ws.thermo.mix.CriticalPressure, 2);
    const double x = w.XMin + (w.XMax - w.XMin) / 7;
    host_.MarkDrawn();
    mnuDelpCr_->setEnabled(true);
    Batch batch(chart_);
    DrawLineMark(30, {-300, pc1}, {10000, pc1}, colourPreset_);
    DrawLineMark(37, {-300, pc2}, {10000, pc2}, colourPreset_);
    MarkText(30, "p(cr(1)", {x, pc1}, 32, 0);
    MarkText(37, "p(cr(2)", {x, pc2}, 32, 0);
}

void Graph2DMarks::mnuMarkTcr_Click() {
    const wbcore::WorkbenchState& ws = WS();
    const wbcore::CoordWindowRec& w = ws.CoordinateWindow;
    host_.MarkDrawn();
    mnuDelTcr_->setEnabled(true);
    const bool vertical = thermo::IsosterKind(ws.DiagramType);
    Batch batch(chart_);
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

void Graph2DMarks::mnuMarkML_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (ws.GapFound == 0) {
        host_.Message(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                      "Es wurde keine Mischungslücke berechnet");
        return;
    }
    host_.MarkDrawn();
    mnuDelML_->setEnabled(true);
    double xa = 0, xb = 0, xd1 = 0, xd2 = 0;
    short err = 0;
    wbdiag::FindMiscibilityGap(ws, ws.DiagramType, ws.DiagramMode, ws.GapFound, ws.Component1Index,
                               ws.Component2Index, xa, xb, xd1, xd2, ws.GapX1, ws.GapX2, ws.GapY1,
                               ws.GapY2, err);
    if (err == 1) {
        host_.Message(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                      "Fehler bei der Dampfdruckberechnung,\nevtl . Dampfdruckgleichung wechseln");
        return;
    }
    // Lines only at a gap the finder confirmed, never at stale values.
    if (ws.GapFound == 0) {
        host_.Message(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                      "Es wurde keine Mischungslücke berechnet");
        return;
    }
    {
        Batch batch(chart_);
        const double x1 = wbdiag::DisplayFraction(ws, ws.GapX1);
        const double x2 = wbdiag::DisplayFraction(ws, ws.GapX2);
        DrawLineMark(33, {x1, 1e8}, {x1, -1e8}, colourPreset_);
        DrawLineMark(34, {x2, 1e8}, {x2, -1e8}, colourPreset_);
    }
    host_.StatusText(Q("Mischungslücke x(2)1 = " + wbcore::PlainSingle(ws.GapX1) +
                       ", x(2)2 = " + wbcore::PlainSingle(ws.GapX2) + "   "));
}

void Graph2DMarks::mnuMark3PhasePoint_Click() {
    wbcore::WorkbenchState& ws = WS();
    MarkThreePhasePoint(ws.GapY1, ws.GapVapour);
}

void Graph2DMarks::MarkThreePhasePoint(float& Ordinate, float& Vapour) {
    const wbcore::WorkbenchState& ws = WS();
    if (ws.GapFound == 0) {
        host_.Message(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                      "Es wurde keine Mischungslücke berechnet");
        return;
    }
    host_.MarkDrawn();
    mnuDel3PhasePoint_->setEnabled(true);
    const double w = wbdiag::DisplayFraction(WS(), Vapour);
    const double x = ws.Component2Index == 2 ? w : 1 - w;
    const double y = ws.DiagramType == thermo::kTxIsobar ? Ordinate - ws.TOutOffset : Ordinate;
    {
        Batch batch(chart_);
        chart2d::Series& s = markSeries(32);
        s.points = {QPointF(x, y)};
        s.style.pattern = chartcodes::Pattern(1);
        s.style.symbol = chartcodes::Shape(10);
        s.style.symbolSize = 9;
        s.style.lineColor = s.style.symbolColor = colourPreset_;
        s.visible = true;
        label(32).visible = false;
    }
    host_.StatusText(Q("3-Phasenpunkt: x(2) = " + wbcore::PlainSingle(Vapour) +
                       (ws.DiagramType == thermo::kPxIsotherm ? ", p/kPa = " : ", T/K = ") +
                       wbcore::PlainSingle(Ordinate) + "   "));
}

}  // namespace wb
