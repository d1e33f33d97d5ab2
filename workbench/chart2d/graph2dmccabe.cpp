#include "workbench/chart2d/graph2dmccabe.h"

#include <QGuiApplication>
#include <string>

#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/diagrams/equilibrium.h"
#include "workbench/diagrams/staircase.h"
#include "workbench/services/appstate.h"

namespace wb {

using graph2d::Batch;

Graph2DMcCabe::Graph2DMcCabe(Graph2DFrameHost& host, chart2d::ChartView& chart, Graph2DMarks& marks,
                             const QColor& preset, QObject* parent)
    : QObject(parent), host_(host), chart_(chart), marks_(marks), colourPreset_(preset) {}

chart2d::Series& Graph2DMcCabe::series(int n) {
    return chart_.edit().groups[0].series[static_cast<size_t>(n - 1)];
}

chart2d::Label& Graph2DMcCabe::label(int n) {
    return chart_.edit().labels[static_cast<size_t>(n - 1)];
}

// Series 27-30 stairs and lines, 31, 32, 35 the verticals; the curved
// enriching line goes unless a user's curve took its slot.
void Graph2DMcCabe::clearConstruction() {
    for (int n : {27, 28, 29, 30, 31, 32, 35}) {
        series(n).points.clear();
        label(n).visible = false;
    }
    if (mcCurveSlot_ > 0 && !host_.CurveSlotFree(mcCurveSlot_) &&
        series(mcCurveSlot_).points == mcCurvePoints_)
        host_.DeleteCurve(mcCurveSlot_);
    mcCurveSlot_ = 0;
    mcCurvePoints_.clear();
}

void Graph2DMcCabe::Clear() {
    Batch batch(chart_);
    clearConstruction();
}

wbdiag::McCabeResult Graph2DMcCabe::Draw(const wbdiag::McCabeInput& in) {
    wbcore::WorkbenchState& ws = WS();
    const wbcore::CoordWindowRec& w = ws.CoordinateWindow;

    const platform::BusyScope busy;
    wbdiag::McCabeResult r;
    {
        Batch batch(chart_);
        clearConstruction();

        auto vertical = [this](int series, double x, const char* text, double ty, int anchor) {
            marks_.DrawLineMark(series, {x, 0}, {x, 1}, colourPreset_);
            marks_.MarkText(series, text, {x, ty}, anchor, 2);
        };
        vertical(31, in.xD, "Kopf", w.YMin + (w.YMax - w.YMin) / 8, 2);
        if (in.batch) {
            series(32).points.clear();
            label(32).visible = false;
        } else {
            vertical(32, in.xF, "Einlauf", w.YMax - (w.YMax - w.YMin) / 8, 2);
        }
        vertical(35, in.xB, "Sumpf", w.YMax - (w.YMax - w.YMin) / 8, 1);

        if (in.curved) {
            const std::vector<wbdiag::McCabePoint> line = wbdiag::McCabeCurvedLine(in);
            wbcore::PointSet buf(line.size() + 1);
            buf[0].X = static_cast<float>(line.size());
            for (size_t i = 0; i < line.size(); ++i) {
                buf[i + 1].X = static_cast<float>(line[i].x);
                buf[i + 1].Y = static_cast<float>(line[i].y);
            }
            const int s = host_.NewCurveSlot(buf, false);
            if (s > 0) {
                host_.DrawIntoSlot(s, buf);
                series(s).style.pattern = chartcodes::Pattern(5);
                series(s).style.symbol = chartcodes::Shape(1);
                label(s).text.clear();
                label(s).visible = false;
                mcCurveSlot_ = s;
                mcCurvePoints_ = series(s).points;
            }
        } else {
            marks_.DrawLineMark(30, {in.xF, in.sE * in.xF + in.bE}, {in.xD, in.xD}, colourPreset_);
        }

        auto stairs = [this](int n) {
            marks_.DrawLineMark(n, {0, 0}, {0, 0}, colourPreset_);
            chart2d::Series& s = series(n);
            s.style.pattern = chartcodes::Pattern(2);
            s.points.clear();
        };
        stairs(27);
        int S = 27;
        if (!in.batch) {
            marks_.DrawLineMark(29, {in.xB, in.xB}, {in.xF, in.sS * in.xF + in.bS}, colourPreset_);
            stairs(28);
            S = 28;
        }

        r = wbdiag::McCabeStaircase(in, wbdiag::McCabeDewStep(ws, ws.thermo));
        chart2d::Series& st = series(S);
        st.points.clear();
        st.points.reserve(r.stairs.size());
        for (const wbdiag::McCabePoint& p : r.stairs) st.points.emplace_back(p.x, p.y);
    }
    if (!r.ok)
        host_.Message(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                      "Stufenkonstruktion nicht möglich:\n" + r.error);
    return r;
}

}  // namespace wb
