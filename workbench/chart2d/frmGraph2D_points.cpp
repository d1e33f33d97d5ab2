// Measured point sets of the 2D window: the active measurements that match
// the diagram's fixed temperature or pressure, as symbols in the point group.
#include <QAction>
#include <QTabWidget>
#include <cmath>
#include <string>
#include <vector>

#include "thermo/properties/pureprops.h"
#include "thermo/solvers/solvers.h"
#include "workbench/chart2d/frmGraph2D.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/diagrams/equilibrium.h"
#include "workbench/shell/appstate.h"

namespace wb {

using graph2d::Batch;

// Claims the lowest free point set slot, fills it through zeigeExpPunkte and gives the slot back
// when no measurement matched. Slots count from 1; the menu entries for deleting are enabled only
// after a successful fill.
void frmGraph2D::mnuAddPunkte_Click() {
    const wbcore::WorkbenchState& ws = WS();
    if (PointSetCount() >= kPointSets) {
        Message(0, "Ausführung nicht möglich",
                "Es dürfen max. 12 Punktsätze geladen werden.\nLöschen Sie vorhandene Punktsätze.");
        return;
    }
    int n = 0;
    // The condition n == 0 ends the search at the first hit: with slots 1 and 2 taken and 3 free,
    // n becomes 3.
    for (int i = 1; i <= kPointSets && n == 0; ++i)
        if (pointSetFree_[static_cast<size_t>(i)]) n = i;
    currentPointSet_ = n;
    pointSetFree_[static_cast<size_t>(n)] = false;
    bool found = false;
    zeigeExpPunkte(n, ws.FixedTemperature, ws.FixedPressure, found);
    if (!found) {
        Message(0, "Ausführung nicht möglich",
                "keine experimentellen Punkte in diesem Diagrammbereich\n\nBeachten Sie:\n"
                "p bzw. T von Messpunkten und Diagramm muss exakt übereinstimmen.");
        // The slot was reserved before the search, so it has to be released here, or each failed
        // attempt would use one up.
        pointSetFree_[static_cast<size_t>(n)] = true;
        return;
    }
    mnuDelTotal_->setEnabled(true);
    fraPunkte_->ShowSet(n);
    {
        Batch batch(*chart_);
        // Series count from 0 and slots from 1, so set 3 is series 2 and gets the legend "3".
        chart_->edit().groups[1].series[static_cast<size_t>(n - 1)].legend = QString::number(n);
    }
    mnuDelPoints_->setEnabled(true);
    mnusubDelPoints_[static_cast<size_t>(n)]->setEnabled(true);
}

// Turns the matching measurements into points for the current diagram type and puts them in series
// PointSet - 1 of group 1. Found reports whether at least one measurement was used. Without a
// match the series is still written, with an empty point list.
void frmGraph2D::zeigeExpPunkte(int PointSet, double TFix, double PFix, bool& Found) {
    wbcore::WorkbenchState& ws = WS();
    Found = false;
    if (PointSet < 1 || PointSet > kPointSets) return;
    const float eps = 1e-6f;
    // The windows are 0.1 % either side for T and 0.5 % for P, with open ends: TFix 350 takes
    // 349.65 to 350.35, PFix 100 takes 99.5 to 100.5. A fixed value of 0 gives an empty window
    // that nothing passes.
    const float tLo = static_cast<float>(TFix * (1 - 0.001)),
                tHi = static_cast<float>(TFix * (1 + 0.001));
    const float pLo = static_cast<float>(PFix * (1 - 0.005)),
                pHi = static_cast<float>(PFix * (1 + 0.005));
    const bool swapped = ws.Component2Index == 1;
    const float tOut = static_cast<float>(ws.TOutOffset);
    std::vector<QPointF> pts;
    thermo::ThermoState st = ws.thermo;  // the pure properties of the curves stay
    const int type = ws.DiagramType;
    // Records are read from index 1, so the last usable index is the vector's size less one. An
    // empty vector gives -1 and the loop does not run.
    const int last = std::min(ws.ExpCount, static_cast<int>(ws.ExpPoints.size()) - 1);
    for (int k = 1; k <= last; ++k) {
        const wbcore::ExpPointRec& e = ws.ExpPoints[static_cast<size_t>(k)];
        // Records with Active equal to 0 are the ones plotted; other values are passed over.
        if (e.Active != 0) continue;
        // Fractions of the diagram's second component, on its basis.
        double xd = swapped ? 1.0 - e.X2L : e.X2L;
        double yd = swapped ? 1.0 - e.X2V : e.X2V;
        xd = DisplayFraction(xd);
        yd = DisplayFraction(yd);
        const bool tWin = e.T > tLo && e.T < tHi;
        const bool pWin = e.P > pLo && e.P < pHi;
        const bool tHas = e.T > eps, pHas = e.P > eps;
        // Yields the activity coefficients ordered by the diagram's components, gd2 for the
        // second, exchanged when swapped is set. Both measured fractions must lie strictly between
        // lower and 1; otherwise, or when MeasuredGamma fails, the record is dropped.
        auto gammas = [&](float lower, float& gd2, float& gd1) {
            if (!(e.X2L > lower && e.X2L < 1 && e.X2V > lower && e.X2V < 1)) return false;
            float g1 = 0, g2 = 0;
            if (!wbdiag::MeasuredGamma(st, e, g1, g2)) return false;
            gd2 = swapped ? g1 : g2;
            gd1 = swapped ? g2 : g1;
            return true;
        };
        float gd2 = 0, gd1 = 0;
        // Inside this switch, continue moves on to the next record and so bypasses Found = true,
        // while break reaches it.
        switch (type) {
            case 1:
            case 2:
                if (!tWin || !pHas) continue;
                // One measurement gives two points at the same pressure, one at the liquid and one
                // at the vapour fraction.
                pts.emplace_back(xd, e.P);
                pts.emplace_back(yd, e.P);
                break;
            case 3:
                if (!tWin) continue;
                pts.emplace_back(xd, yd);
                break;
            case 4:
                // A record without a pressure (below eps) is accepted as well as one inside the
                // window.
                if (!tHas || !(e.P < eps || pWin)) continue;
                pts.emplace_back(xd, e.T - tOut);
                pts.emplace_back(yd, e.T - tOut);
                break;
            case 6:
                if (!pWin) continue;
                pts.emplace_back(xd, yd);
                break;
            case 7:
                // Neither fixed value is compared here; a record needs only a temperature and a
                // pressure of its own.
                if (!tHas || !pHas) continue;
                pts.emplace_back(e.T - tOut, e.P);
                break;
            case 8:
            case 9:
            case 81:
                if (!tWin || !tHas || !pHas || !gammas(0.0f, gd2, gd1)) continue;
                if (type == 8) {
                    pts.emplace_back(xd, gd2);
                    pts.emplace_back(xd, gd1);
                } else if (type == 9) {
                    // Natural logarithm of the ratio, second component over first: 2.0 and 1.0
                    // give about 0.693.
                    pts.emplace_back(xd, std::log(gd2 / gd1));
                } else {
                    pts.emplace_back(xd, std::log(gd2));
                    pts.emplace_back(xd, std::log(gd1));
                }
                break;
            case 82:
            case 83:
                // Counterpart of the fixed temperature cases for fixed pressure, with eps instead
                // of 0 as the lower bound of the fractions.
                if (!pWin || !tHas || !pHas || !gammas(eps, gd2, gd1)) continue;
                if (type == 82) {
                    pts.emplace_back(xd, gd2);
                    pts.emplace_back(xd, gd1);
                } else {
                    pts.emplace_back(xd, std::log(gd2));
                    pts.emplace_back(xd, std::log(gd1));
                }
                break;
            default:
                continue;
        }
        Found = true;
    }
    Batch batch(*chart_);
    chart2d::ChartModel& m = chart_->edit();
    // The second y axis takes over the limits of the first, so both span the same range when the
    // symbols are added.
    m.y2.min = m.y.min;
    m.y2.max = m.y.max;
    chart2d::Series& s = m.groups[1].series[static_cast<size_t>(PointSet - 1)];
    s.style.symbolColor = colourPreset_;
    s.points = std::move(pts);
    s.visible = true;
}

}  // namespace wb
