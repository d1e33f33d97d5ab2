/*
 * Adds two curves of a liquid-liquid gap to the 2D chart, a binodal and a tie line, each in one of
 * the host's numbered curve slots. A menu click reads the shared workbench state, has the diagram
 * routines calculate, and ends in one of the two draw methods. Both check for a free slot, let the
 * host fill one, then style the series and label of that number. A table by slot remembers which
 * pressure and component pair a binodal belongs to, so that drawing it again replaces it. The menu
 * items must be added before they can be enabled or disabled.
 */
#include "workbench/chart2d/graph2dgapcurves.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <algorithm>
#include <string>
#include <vector>

#include "common/numformat.h"
#include "thermo/solvers/diagramkinds.h"
#include "thermo/solvers/solvers.h"
#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/diagrams/diagrams.h"
#include "workbench/diagrams/equilibrium.h"
#include "workbench/services/appstate.h"

namespace wb {

using graph2d::Batch;
using graph2d::Q;

namespace {

std::string FullMessage() {
    return "Maximal " + common::PlainNumber(Graph2DGapCurves::kCurveSlots, common::kSingleDigits) +
           " Kurven möglich\nLöschen Sie vorhandene Kurven";
}

}  // namespace

// Host, chart and preset colour are kept as references, so all three must outlive this object. A
// later change of the preset shows in the next tie line drawn.
Graph2DGapCurves::Graph2DGapCurves(Graph2DFrameHost& host, chart2d::ChartView& chart,
                                   const QColor& preset, QObject* parent)
    : QObject(parent), host_(host), chart_(chart), colourPreset_(preset) {}

void Graph2DGapCurves::AddInsertItems(QMenu* menu) {
    mnuAddLLE_ = menu->addAction(QStringLiteral("Binodalkurve T-x (Entmischung)"));
    mnuAddLLE_->setObjectName("mnuAddLLE");
    connect(mnuAddLLE_, &QAction::triggered, this, [this] { mnuAddLLE_Click(); });
    mnuAddKonnode_ = menu->addAction(QStringLiteral("Konnode L-L"));
    mnuAddKonnode_->setObjectName("mnuAddKonnode");
    connect(mnuAddKonnode_, &QAction::triggered, this, [this] { mnuAddKonnode_Click(); });
}

void Graph2DGapCurves::EnableItemsForType(int type, bool gapApplicable) {
    mnuAddLLE_->setEnabled(type == thermo::kTxIsobar || thermo::IsosterKind(type));
    mnuAddKonnode_->setEnabled(gapApplicable);
}

// Slots count from 1 and the vector from 0: slot 1 is series[0]. Never pass 0, the value for no
// slot, as the index would wrap to a huge one.
chart2d::Series& Graph2DGapCurves::series(int n) {
    return chart_.edit().groups[0].series[static_cast<size_t>(n - 1)];
}

chart2d::Label& Graph2DGapCurves::label(int n) {
    return chart_.edit().labels[static_cast<size_t>(n - 1)];
}

// The first free curve slot, 0 when all are taken.
int Graph2DGapCurves::FirstFree() const {
    for (int i = 1; i <= kCurveSlots; ++i)
        if (host_.CurveSlotFree(i)) return i;
    return 0;
}

// --- Binodal and tie line ----------------------------------------------------

void Graph2DGapCurves::mnuAddLLE_Click() {
    const wbcore::WorkbenchState& ws = WS();
    host_.MarkDrawn();
    const wbcore::CoordWindowRec& w = ws.CoordinateWindow;
    // The limit lies 2 % of the window's height above its top, shifted from the displayed scale to
    // the state's. A window of 20 to 120 with an offset of 273 gives 122 + 273 = 395.
    float tLimit =
        static_cast<float>(w.YMax + 0.02 * (w.YMax - w.YMin) + static_cast<float>(ws.TOutOffset));
    DrawBinodalCurve(tLimit);
}

void Graph2DGapCurves::DrawBinodalCurve(float& TLimit) {
    wbcore::WorkbenchState& ws = WS();
    std::vector<wbcore::CurvePointRec> curve1(2), curve2(2);
    std::vector<double> X(static_cast<size_t>(ws.thermo.mix.NumComponents + 1), 0.0);
    thermo::Flag outside = 0, abort = 0;
    std::string statusText;
    {
        const platform::BusyScope busy;
        wbdiag::CurveSink sink;
        sink.Messages = &UI();
        sink.StatusText = [this](std::string_view t) { host_.StatusText(Q(t)); };
        wbdiag::CalcCurve(ws, sink, thermo::kBinodalIsobar, ws.FixedTemperature, ws.FixedPressure,
                          ws.FixedX2, curve1, curve2, X, ws.Component1Index, ws.Component2Index,
                          outside, ws.DrawRealCurve, TLimit, ws.GapX1, ws.GapY1, ws.GapX2, ws.GapY2,
                          ws.GapVapour, statusText, abort);
    }
    // Leaving here, before the loop below, keeps an earlier binodal on the chart when the
    // calculation is aborted.
    if (abort != 0) return;
    // Ordering the indices makes the pair independent of which component comes first: 5 and 3 as
    // well as 3 and 5 give lo 3, hi 5.
    const BinodalOf key{true, ws.FixedPressure, std::min(ws.Component1Index, ws.Component2Index),
                        std::max(ws.Component1Index, ws.Component2Index)};
    // Deleting comes before the search for a free slot, so a redraw can reuse its own slot even
    // when all were taken. The pressures must be exactly equal to match.
    for (int i = 1; i <= kCurveSlots; ++i) {
        const BinodalOf& b = binodalOf_[static_cast<size_t>(i)];
        if (b.drawn && b.p == key.p && b.lo == key.lo && b.hi == key.hi) host_.DeleteCurve(i);
    }
    if (FirstFree() == 0) {
        host_.Message(wbcore::MsgIcon::Critical, "Binodalkurve nicht mehr möglich", FullMessage());
        return;
    }
    const int s = host_.NewCurveSlot(curve1, true);  // no third values
    if (s == 0) return;
    // Entered only once the slot is taken, because SlotReused blanks the entry of a slot that
    // changes hands.
    binodalOf_[static_cast<size_t>(s)] = key;
    {
        Batch batch(chart_);
        chart2d::Series& ser = series(s);
        ser.style.symbol = chartcodes::Shape(10);
        ser.style.symbolSize = 4;
        ser.style.pattern = chartcodes::Pattern(1);
        ser.legend = "Binodalkurve";
        label(s).text.clear();
    }
    host_.DrawIntoSlot(s, curve1);
}

void Graph2DGapCurves::mnuAddKonnode_Click() {
    wbcore::WorkbenchState& ws = WS();
    double a = 0, b = 0, da = 0, db = 0;
    short err = 0;
    // The gap fields go in here as X1, X2, Y1, Y2, but to DrawTieLine as X1, Y1, X2, Y2.
    wbdiag::FindMiscibilityGap(ws, ws.DiagramType, ws.DiagramMode, ws.GapFound, ws.Component1Index,
                               ws.Component2Index, a, b, da, db, ws.GapX1, ws.GapX2, ws.GapY1,
                               ws.GapY2, err);
    if (err == 1) {
        host_.Message(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                      "Fehler bei der Dampfdruckberechnung,\nevtl . Dampfdruckgleichung wechseln");
    } else if (ws.GapFound == 0) {
        // A gap that was found but does not apply to the diagram draws nothing and shows no
        // message.
        host_.Message(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                      "Es wurde keine Mischungslücke berechnet");
    } else if (ws.GapApplicable != 0) {
        DrawTieLine(ws.GapX1, ws.GapY1, ws.GapX2, ws.GapY2);
    }
}

void Graph2DGapCurves::DrawTieLine(float& X1, float& Y1, float& X2, float& Y2) {
    const wbcore::WorkbenchState& ws = WS();
    if (FirstFree() == 0) {
        host_.Message(wbcore::MsgIcon::Critical, "Konnode zeichnen nicht möglich", FullMessage());
        return;
    }
    const bool xy = thermo::EquilibriumCurveKind(ws.DiagramType);
    // Brings an ordinate to the diagram's scale: a fraction in equilibrium diagrams, a temperature
    // less the offset in T-x ones (350 with an offset of 273 gives 77), otherwise unchanged.
    auto ordinate = [&](double y) {
        if (xy) return wbdiag::DisplayFraction(ws, y);
        if (ws.DiagramType == thermo::kTxIsobar) return y - ws.TOutOffset;
        return y;
    };
    std::vector<wbcore::CurvePointRec> pts(3);
    // Element 0 holds the number of points, 2; the points themselves start at index 1.
    pts[0].X = 2;
    pts[1].X = static_cast<float>(wbdiag::DisplayFraction(ws, X1));
    pts[1].Y = static_cast<float>(ordinate(Y1));
    pts[2].X = static_cast<float>(wbdiag::DisplayFraction(ws, X2));
    pts[2].Y = static_cast<float>(ordinate(Y2));
    Batch batch(chart_);
    const int s = host_.NewCurveSlot(pts, true);
    if (s == 0) return;
    chart2d::Series& ser = series(s);
    ser.points = {QPointF(pts[1].X, pts[1].Y), QPointF(pts[2].X, pts[2].Y)};
    ser.style.symbol = chartcodes::Shape(3);
    ser.style.symbolColor = QColor(128, 0, 0);
    ser.style.symbolSize = 3;
    ser.style.pattern = chartcodes::Pattern(2);
    ser.style.lineColor = colourPreset_;
    ser.visible = true;
    ser.legend = "Konnode L-L";
    label(s).text.clear();
    label(s).visible = false;
}

}  // namespace wb
