/*
 * Keeps track of which of the twelve point sets are taken and fills or clears their series in
 * group 1 of the chart. A new set goes into the lowest free number, either from the stored
 * measurements that suit the diagram or from a point buffer handed in by the caller. The flags in
 * free_, the items of the delete menu and the tabs of the point frame describe the same sets, so
 * adding, loading and deleting update them together. The menu items must be created before the
 * methods that enable them or delete sets are called.
 */
#include "workbench/chart2d/graph2dpointsets.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/numformat.h"
#include "thermo/properties/pureprops.h"
#include "thermo/solvers/diagramkinds.h"
#include "thermo/solvers/solvers.h"
#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/diagrams/equilibrium.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"

namespace wb {

using graph2d::Batch;
using graph2d::Q;

// The preset colour is kept as a reference, so a later change of the caller's colour applies to
// the next set, and the caller's object must outlive this one. Element 0 of free_ is filled too,
// but the searches and Count start at 1.
Graph2DPointSets::Graph2DPointSets(Graph2DFrameHost& host, chart2d::ChartView& chart,
                                   const QColor& preset, Graph2DPointFrame& frame, QObject* parent)
    : QObject(parent), host_(host), chart_(chart), colourPreset_(preset), fraPunkte_(frame) {
    free_.fill(true);
}

void Graph2DPointSets::AddInsertItem(QMenu* menu) {
    mnuAddPunkte_ = menu->addAction(QStringLiteral("Messpunkte"));
    mnuAddPunkte_->setObjectName("mnuAddPunkte");
    connect(mnuAddPunkte_, &QAction::triggered, this, [this] { mnuAddPunkte_Click(); });
}

// Fills mnusubDelPoints_ so that the array index equals the argument of mnusubDelPoints_Click: 0
// for all, 1 to 12 for a single set. Reset, ShowLoaded and the add and delete methods use these
// pointers unchecked.
void Graph2DPointSets::AddDeleteMenu(QMenu* menu) {
    QMenu* sub = menu->addMenu("Messpunkte");
    sub->setObjectName("mnuDelPointsMenu");
    mnuDelPoints_ = sub->menuAction();
    mnuDelPoints_->setObjectName("mnuDelPoints");
    mnusubDelPoints_[0] = sub->addAction("alle");
    mnusubDelPoints_[0]->setObjectName("mnusubDelPoints0");
    connect(mnusubDelPoints_[0], &QAction::triggered, this, [this] { mnusubDelPoints_Click(0); });
    for (int i = 1; i <= kPointSets; ++i) {
        QAction* a = sub->addAction(QStringLiteral("Punktsatz %1").arg(i));
        a->setObjectName(NumberedName("mnusubDelPoints", i));
        connect(a, &QAction::triggered, this, [this, i] { mnusubDelPoints_Click(i); });
        mnusubDelPoints_[static_cast<size_t>(i)] = a;
    }
    mnuDelPoints_->setEnabled(false);
}

void Graph2DPointSets::EnableInsertItem(int type, int measurements) {
    // The diagrams that show measured points (as zeigeExpPunkte draws them).
    const int types[] = {thermo::kPxIsotherm,      2,
                         thermo::kXyIsotherm,      thermo::kTxIsobar,
                         thermo::kXyIsobar,        thermo::kVapourPressureIsoster,
                         thermo::kGammaIsotherm,   thermo::kLnGammaRatio,
                         thermo::kLnGammaIsotherm, thermo::kGammaIsobar,
                         thermo::kLnGammaIsobar};
    // Both conditions are needed: at least one measurement, and a diagram type that zeigeExpPunkte
    // has a case for. A type added there must also be added to the list above.
    mnuAddPunkte_->setEnabled(
        measurements > 0 && std::find(std::begin(types), std::end(types), type) != std::end(types));
}

// Changes only the flags and the single items; the series in the chart and the tabs of the frame
// are not touched.
void Graph2DPointSets::Reset() {
    free_.fill(true);
    for (int i = 1; i <= kPointSets; ++i)
        mnusubDelPoints_[static_cast<size_t>(i)]->setEnabled(false);
}

// Derives the state from the chart itself: a set counts as taken when its series has points. As
// ShowSet also opens the tab, the highest taken set ends up in front; with sets 1 and 4 loaded
// that is set 4.
void Graph2DPointSets::ShowLoaded() {
    const chart2d::ChartModel& m = chart_.model();
    currentPointSet_ = 0;
    for (int i = 1; i <= kPointSets; ++i) {
        const bool used = !m.groups[1].series[static_cast<size_t>(i - 1)].points.empty();
        free_[static_cast<size_t>(i)] = !used;
        if (used)
            fraPunkte_.ShowSet(i);
        else
            fraPunkte_.HideSet(i);
        mnusubDelPoints_[static_cast<size_t>(i)]->setEnabled(used);
        if (used) {
            currentPointSet_ = i;
            host_.MarkDrawn();
            mnuDelPoints_->setEnabled(true);
        }
    }
}

int Graph2DPointSets::Count() const {
    int n = 0;
    for (int i = 1; i <= kPointSets; ++i)
        if (!free_[static_cast<size_t>(i)]) ++n;
    return n;
}

void Graph2DPointSets::mnuAddPunkte_Click() {
    const wbcore::WorkbenchState& ws = WS();
    if (Count() >= kPointSets) {
        host_.Message(
            wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
            "Es dürfen max. 12 Punktsätze geladen werden.\nLöschen Sie vorhandene Punktsätze.");
        return;
    }
    // Picks the lowest free number, so gaps are refilled: with 1 and 3 taken, n becomes 2. The
    // check of Count above guarantees that one is found.
    int n = 0;
    for (int i = 1; i <= kPointSets && n == 0; ++i)
        if (free_[static_cast<size_t>(i)]) n = i;
    currentPointSet_ = n;
    // The set is claimed before the search for points and released again below if nothing matched;
    // its tab and menu item are touched only after success.
    free_[static_cast<size_t>(n)] = false;
    bool found = false;
    zeigeExpPunkte(n, ws.FixedTemperature, ws.FixedPressure, found);
    if (!found) {
        host_.Message(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                      "keine experimentellen Punkte in diesem Diagrammbereich\n\nBeachten Sie:\n"
                      "p bzw. T von Messpunkten und Diagramm muss exakt übereinstimmen.");
        free_[static_cast<size_t>(n)] = true;
        return;
    }
    host_.MarkDrawn();
    fraPunkte_.ShowSet(n);
    {
        Batch batch(chart_);
        chart_.edit().groups[1].series[static_cast<size_t>(n - 1)].legend = QString::number(n);
    }
    mnuDelPoints_->setEnabled(true);
    mnusubDelPoints_[static_cast<size_t>(n)]->setEnabled(true);
}

// Collects the matching measurements in a local list and then replaces the points of the set's
// series in one go. Found tells whether at least one measurement gave a point; without a match the
// series is still written, with an empty list.
void Graph2DPointSets::zeigeExpPunkte(int PointSet, double TFix, double PFix, bool& Found) {
    wbcore::WorkbenchState& ws = WS();
    Found = false;
    if (PointSet < 1 || PointSet > kPointSets) return;
    const float eps = 1e-6f;
    // A measurement matches within 0.1 % of the fixed temperature or 0.5 % of the fixed pressure,
    // limits excluded. A fixed T of 300 accepts 299.7 to 300.3, a fixed P of 100 accepts 99.5 to
    // 100.5.
    const float tLo = static_cast<float>(TFix * (1 - 0.001)),
                tHi = static_cast<float>(TFix * (1 + 0.001));
    const float pLo = static_cast<float>(PFix * (1 - 0.005)),
                pHi = static_cast<float>(PFix * (1 + 0.005));
    const bool swapped = ws.Component2Index == 1;
    const float tOut = static_cast<float>(ws.TOutOffset);
    std::vector<QPointF> pts;
    thermo::ThermoState st = ws.thermo;  // the pure properties of the curves stay
    const int type = ws.DiagramType;
    // The records count from 1, so the last usable index is size - 1. With ExpCount 10 and 8
    // elements the loop ends at 7; with an empty vector last is at most -1 and the loop does not
    // run.
    const int last = std::min(ws.ExpCount, static_cast<int>(ws.ExpPoints.size()) - 1);
    for (int k = 1; k <= last; ++k) {
        const wbcore::ExpPointRec& e = ws.ExpPoints[static_cast<size_t>(k)];
        // Zero marks a measurement that takes part; any other value leaves it out.
        if (e.Active != 0) continue;
        // Fractions of the diagram's second component, on its basis.
        double xd = swapped ? 1.0 - e.X2L : e.X2L;
        double yd = swapped ? 1.0 - e.X2V : e.X2V;
        xd = wbdiag::DisplayFraction(ws, xd);
        yd = wbdiag::DisplayFraction(ws, yd);
        const bool tWin = e.T > tLo && e.T < tHi;
        const bool pWin = e.P > pLo && e.P < pHi;
        const bool tHas = e.T > eps, pHas = e.P > eps;
        // Gives the two activity coefficients in the diagram's order, gd2 for its second
        // component. Works on the stored record, not on xd and yd, and swaps the results instead.
        // Returns false at the pure components, where a fraction is not strictly between lower and
        // 1, or when MeasuredGamma fails.
        auto gammas = [&](float lower, float& gd2, float& gd1) {
            if (!(e.X2L > lower && e.X2L < 1 && e.X2V > lower && e.X2V < 1)) return false;
            float g1 = 0, g2 = 0;
            if (!wbdiag::MeasuredGamma(st, e, g1, g2)) return false;
            gd2 = swapped ? g1 : g2;
            gd1 = swapped ? g2 : g1;
            return true;
        };
        float gd2 = 0, gd1 = 0;
        switch (type) {
            case thermo::kPxIsotherm:
            case 2:  // no diagram of the menus; drawn as the p-x isotherm
                if (!tWin || !pHas) continue;
                // One measurement gives two points at the same pressure, one at the liquid and one
                // at the vapour fraction.
                pts.emplace_back(xd, e.P);
                pts.emplace_back(yd, e.P);
                break;
            case thermo::kXyIsotherm:
                if (!tWin) continue;
                pts.emplace_back(xd, yd);
                break;
            case thermo::kTxIsobar:
                // A measurement without a pressure (below 1e-6) is accepted here; one with a
                // pressure must lie in the window. For a fixed P of 100, values of 0 and 100.4
                // pass and 101 does not.
                if (!tHas || !(e.P < eps || pWin)) continue;
                pts.emplace_back(xd, e.T - tOut);
                pts.emplace_back(yd, e.T - tOut);
                break;
            case thermo::kXyIsobar:
                if (!pWin) continue;
                pts.emplace_back(xd, yd);
                break;
            case thermo::kVapourPressureIsoster:
                // Neither window applies, because temperature and pressure are both plotted; the
                // record only needs to have both.
                if (!tHas || !pHas) continue;
                pts.emplace_back(e.T - tOut, e.P);
                break;
            case thermo::kGammaIsotherm:
            case thermo::kLnGammaRatio:
            case thermo::kLnGammaIsotherm:
                if (!tWin || !tHas || !pHas || !gammas(0.0f, gd2, gd1)) continue;
                if (type == thermo::kGammaIsotherm) {
                    pts.emplace_back(xd, gd2);
                    pts.emplace_back(xd, gd1);
                } else if (type == thermo::kLnGammaRatio) {
                    // The ratio follows the diagram's order: gd2 = 2 and gd1 = 1 give about 0.69,
                    // with the components exchanged about -0.69.
                    pts.emplace_back(xd, std::log(gd2 / gd1));
                } else {
                    pts.emplace_back(xd, std::log(gd2));
                    pts.emplace_back(xd, std::log(gd1));
                }
                break;
            case thermo::kGammaIsobar:
            case thermo::kLnGammaIsobar:
                if (!pWin || !tHas || !pHas || !gammas(eps, gd2, gd1)) continue;
                if (type == thermo::kGammaIsobar) {
                    pts.emplace_back(xd, gd2);
                    pts.emplace_back(xd, gd1);
                } else {
                    pts.emplace_back(xd, std::log(gd2));
                    pts.emplace_back(xd, std::log(gd1));
                }
                break;
            default:
                // This and the other continue statements leave the switch for the next
                // measurement, so Found below is set only after a point was added.
                continue;
        }
        Found = true;
    }
    Batch batch(chart_);
    chart2d::ChartModel& m = chart_.edit();
    // The second y axis takes over the limits of the first, so that both show the same scale.
    m.y2.min = m.y.min;
    m.y2.max = m.y.max;
    chart2d::Series& s = m.groups[1].series[static_cast<size_t>(PointSet - 1)];
    s.style.symbolColor = colourPreset_;
    s.points = std::move(pts);
    s.visible = true;
}

// Index 0 clears every set, also those already free, which changes nothing for them. The number
// stays reusable because only the contents of the series are removed.
void Graph2DPointSets::mnusubDelPoints_Click(int Index) {
    if (Index < 0 || Index > kPointSets) return;
    Batch batch(chart_);
    auto clear = [this](int n) {
        chart2d::Series& s = chart_.edit().groups[1].series[static_cast<size_t>(n - 1)];
        s.points.clear();
        s.legend.clear();
        free_[static_cast<size_t>(n)] = true;
        fraPunkte_.HideSet(n);
        mnusubDelPoints_[static_cast<size_t>(n)]->setEnabled(false);
    };
    if (Index == 0)
        for (int i = 1; i <= kPointSets; ++i) clear(i);
    else
        clear(Index);
    // Count reads the flags that clear has just set, so this must come after the deletion. With no
    // set left, the menu and the point frame have nothing to work on.
    if (Count() == 0) {
        mnuDelPoints_->setEnabled(false);
        fraPunkte_.hide();
    }
}

void Graph2DPointSets::cmdManuPoints_Click(const wbcore::PointSet& buf,
                                           const ConsistencyVerdict* verdict) {
    wbcore::WorkbenchState& ws = WS();
    // Here n staying 0 is itself the sign that all sets are taken, so Count is not asked.
    int n = 0;
    for (int i = 1; i <= kPointSets && n == 0; ++i)
        if (free_[static_cast<size_t>(i)]) n = i;
    if (n == 0) {
        host_.Message(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                      "Es dürfen max. 12 Punktsätze geladen werden.\n"
                      "Löschen Sie evtl. die vorhandenen Messpunkte.");
        return;
    }
    currentPointSet_ = n;
    // Unlike the insertion of measurements, this path has no way back: the set stays taken even
    // when the buffer holds no points.
    free_[static_cast<size_t>(n)] = false;
    host_.MarkDrawn();
    fraPunkte_.ShowSet(n);
    {
        Batch batch(chart_);
        chart2d::ChartModel& m = chart_.edit();
        chart2d::Series& s = m.groups[1].series[static_cast<size_t>(n - 1)];
        s.legend = QString::number(n);
        m.y2.min = m.y.min;
        m.y2.max = m.y.max;
        s.style.symbolColor = colourPreset_;
        // Element 0 is not a point: its X carries the number of points, which follow from index 1.
        // The loop is also held to the buffer size, so a stated 5 in a buffer of 4 elements yields
        // 3 points, and a negative count yields none.
        const int count = buf.empty() ? 0 : std::max(0, static_cast<int>(std::lround(buf[0].X)));
        s.points.clear();
        for (int j = 1; j <= count && j < static_cast<int>(buf.size()); ++j)
            s.points.emplace_back(buf[static_cast<size_t>(j)].X, buf[static_cast<size_t>(j)].Y);
        s.visible = true;
    }
    mnuDelPoints_->setEnabled(true);
    mnusubDelPoints_[static_cast<size_t>(n)]->setEnabled(true);
    // Only the consistency test passes a verdict; for other callers the pointer is null and no box
    // is written.
    if (verdict) {
        host_.UpdateComponentFooter();
        const wbcore::CoordWindowRec& w = ws.CoordinateWindow;
        // Four decimals with a dot, even if the formatter delivers a decimal comma.
        auto four = [](float v) {
            std::string s = common::FormatPattern(v, "0.0000");
            for (char& c : s)
                if (c == ',') c = '.';
            return s;
        };
        Batch batch(chart_);
        // The box always uses label 0, so a new verdict replaces the text of the previous one.
        chart2d::Label& l = chart_.edit().labels[0];
        l.toPoint = false;
        // One fifth of the width from the left and one twentieth of the height below the top: a
        // window of X 0 to 10 and Y 0 to 20 puts the point at (2, 19).
        l.coordinate = QPointF(w.XMin + (w.XMax - w.XMin) / 5, w.YMax - (w.YMax - w.YMin) / 20);
        l.border = chartcodes::BorderType(3);
        // The box hangs below its point, near the top of the plot.
        l.anchor = chart2d::Anchor::SouthEast;
        l.offset = 0;
        l.background = Qt::white;
        l.visible = true;
        l.text = Q("  Durchschnitt delta(y) = " + four(verdict->MeanDeltaY) +
                   "  \nBias = " + four(verdict->Bias) + "  ");
    }
}

}  // namespace wb
