// Marks, measured points, binodal and tie line, tangent, McCabe-Thiele and
// curve export of the 2D diagram window, off screen.
// The diagram fixtures first: they use names that Qt's keyword macros take.
#include "workbench/tests/graph2d_fixture.h"
#include "workbench/tests/probes.h"
#include "workbench/tests/shots.h"
// clang-format off
#include "workbench/chart2d/frmGraph2D.h"
// clang-format on

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "thermo/properties/lle.h"
#include "wbcore/filetext.h"
#include "wbcore/xyfile.h"
#include "workbench/diagrams/staircase.h"
#include "workbench/services/appstate.h"

namespace frmGraph2D_marks_test {

namespace {

using solvertest::kAtm;
using wbcore::ExpPointRec;
using wbcore::WorkbenchState;

// Antoine vapour pressure in kPa (Lange's constants, t in degC).
double AntoineP(const solvertest::Substance& s, double T) {
    return std::pow(10.0, s.A - s.B / (s.C + T - 273.15)) * 0.1333224;
}

class Graph2DMarks : public ::testing::Test {
protected:
    // The window opens on its own, without a main window.
    wb::Graph2DOnItsOwn onItsOwn_;
    void SetUp() override {
        WorkbenchState& ws = wb::WS();
        ws = graph2dtest::EthanolWater(300);
        wb::SetUI(&ui);
    }
    void TearDown() override { graph2dtest::CloseGraph2D(); }

    wb::frmGraph2D& Open(int type, int mode = wbcore::kIsobar,
                         wb::Graph2DOpening opening = wb::Graph2DOpening::DrawNow) {
        WorkbenchState& ws = wb::WS();
        ws.DiagramType = type;
        ws.DiagramMode = mode;
        auto& w = graph2dtest::Window(wbdiag::ShowDiagram2D(ws, type).Frame(), opening);
        w.resize(900, 650);
        w.show();
        return w;
    }

    // Benzene-toluene with a Redlich-Kister A = 3: two liquids at 320 K.
    wb::frmGraph2D& OpenGap(int type, int mode) {
        WorkbenchState& ws = wb::WS();
        ws = diagtest::MakeRK(3.0, 0.0);
        ws.thermo.mix.ComponentInfo[1].Name = "Benzol";
        ws.thermo.mix.ComponentInfo[2].Name = "Toluol";
        ws.FixedPressure = kAtm;
        ws.FixedTemperature = 320;
        ws.ListSeparator = ";";
        return Open(type, mode, wb::Graph2DOpening::Empty);
    }

    void Save(wb::frmGraph2D& w, const char* name) {
        QApplication::processEvents();
        wbtest::Shot(&w, QString::fromUtf8(name));
    }

    static bool Collinear(const std::vector<QPointF>& p) {
        const double c = (p[1].x() - p[0].x()) * (p[2].y() - p[0].y()) -
                         (p[1].y() - p[0].y()) * (p[2].x() - p[0].x());
        return std::fabs(c) < 1e-9;
    }

    graph2dtest::RecordingDialogs ui;
};

}  // namespace

TEST_F(Graph2DMarks, LineMarksTextsAndDeletion) {
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    WorkbenchState& ws = wb::WS();
    ws.TOutOffset = 273.15;
    const wbcore::CoordWindowRec c = ws.CoordinateWindow;
    graph2dtest::Trigger(w, "mnuMarkTcr");
    // Tc of ethanol and water (Poling et al.): 513.92 K and 647.10 K.
    const auto& t1 = wb::TestProbe::SeriesOf(w, 0, 31).points;
    ASSERT_EQ(t1.size(), 2u);
    EXPECT_NEAR(t1[0].y(), 513.92 - 273.15, 0.01);
    EXPECT_EQ(t1[0].x(), 0);
    EXPECT_EQ(t1[1].x(), 1);
    EXPECT_NEAR(wb::TestProbe::SeriesOf(w, 0, 36).points[1].y(), 647.10 - 273.15, 0.01);
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 31).text, "Tcr (1)");
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 36).text, "Tcr (2)");
    EXPECT_TRUE(wb::TestProbe::LabelOf(w, 36).visible);
    EXPECT_NEAR(wb::TestProbe::LabelOf(w, 31).coordinate.x(), c.XMin + (c.XMax - c.XMin) / 7, 1e-6);
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 31).rotation, 0);

    // Temperature on the abscissa: vertical lines with turned texts.
    ws.DiagramType = thermo::kVapourPressureIsoster;
    graph2dtest::LookIntoMenu(w, "mnuMark");  // the items of the type
    graph2dtest::Trigger(w, "mnuMarkTcr");
    const auto& v = wb::TestProbe::SeriesOf(w, 0, 31).points;
    EXPECT_EQ(v[0], QPointF(513.92f - 273.15, 0));
    EXPECT_EQ(v[1].y(), 1e6);
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 31).rotation, 90);

    ws.DiagramType = thermo::kPxIsotherm;
    graph2dtest::LookIntoMenu(w, "mnuMark");  // the items of the type
    graph2dtest::Trigger(w, "mnuMarkPnp");
    graph2dtest::Trigger(w, "mnuMarkPcr");
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 29).points,
              (std::vector<QPointF>{{-300, 101.325}, {10000, 101.325}}));
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 29).text, "Normal-p");
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 30).text, "p(cr(1)");
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 37).text, "p(cr(2)");
    EXPECT_NEAR(wb::TestProbe::SeriesOf(w, 0, 37).points[0].y(), 22064.0, 0.1);
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 29).coordinate,
              QPointF(c.XMin + (c.XMax - c.XMin) / 7, 101.325));

    // "Markierungstexte" hides the texts and keeps the lines.
    graph2dtest::Trigger(w, "mnuDelMarkLabels");
    for (int n : {29, 30, 31, 36, 37}) EXPECT_FALSE(wb::TestProbe::LabelOf(w, n).visible) << n;
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 29).points.size(), 2u);
    // p(crit) deletion empties both of its series.
    graph2dtest::Trigger(w, "mnuDelpCr");
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 30).points.empty());
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 37).points.empty());
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 29).points.size(), 2u);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Graph2DMarks, InsertItemsFollowTheDiagramType) {
    WorkbenchState& ws = wb::WS();
    ws.ExpCount = 0;
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    auto enabled = [&w](const char* name) {
        QAction* a = w.findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a && a->isEnabled();
    };
    graph2dtest::LookIntoMenu(w, "mnuMark");
    EXPECT_TRUE(enabled("mnuMarkTcr"));
    EXPECT_TRUE(enabled("mnuAddLLE"));
    EXPECT_TRUE(enabled("mnuMark3PhasePoint"));
    EXPECT_FALSE(enabled("mnuMarkPnp"));
    EXPECT_FALSE(enabled("mnuAddPunkte"));  // no measurements loaded
    ws.ExpPoints.resize(2);
    ws.ExpCount = 1;
    ws.DiagramType = thermo::kVapourPressureIsoster;
    graph2dtest::LookIntoMenu(w, "mnuMark");
    EXPECT_TRUE(enabled("mnuAddPunkte"));
    EXPECT_TRUE(enabled("mnuMarkPcr"));
    EXPECT_FALSE(enabled("mnuMarkML"));
    EXPECT_FALSE(enabled("mnuMark3PhasePoint"));
}

TEST_F(Graph2DMarks, GapLinesOnlyWhereTheFinderFindsAGap) {
    // Ethanol-water has no two liquids: stale gap values draw nothing.
    wb::frmGraph2D& w = Open(thermo::kPxIsotherm, wbcore::kIsotherm);
    WorkbenchState& ws = wb::WS();
    ws.GapFound = 0;
    graph2dtest::Trigger(w, "mnuMarkML");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Es wurde keine Mischungslücke berechnet");
    EXPECT_EQ(ui.boxes[0].title, "Ausführung nicht möglich");
    ws.GapFound = -1;
    ws.GapX1 = 0.2f;
    ws.GapX2 = 0.8f;
    ws.FixedTemperature = 320;
    graph2dtest::Trigger(w, "mnuMarkML");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "Es wurde keine Mischungslücke berechnet");
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 33).points.empty());
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 34).points.empty());
    ws.GapFound = 0;
    graph2dtest::Trigger(w, "mnuMark3PhasePoint");
    EXPECT_EQ(ui.boxes.size(), 3u);
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 32).points.empty());
}

TEST_F(Graph2DMarks, GapLinesAtTheSplitInMassFractions) {
    wb::frmGraph2D& w = OpenGap(1, 1);
    WorkbenchState& ws = wb::WS();
    ws.GapFound = -1;
    ws.CompositionBasis = wbcore::kMassFractions;
    graph2dtest::Trigger(w, "mnuMarkML");
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    // Split of A = 3: x2 = 0.070720 and 0.929280 (bisection by hand);
    // w = x / (x + (78.11/92.14)(1 - x)).
    auto mass = [](double x) { return x / (x + (78.11 / 92.14) * (1 - x)); };
    const auto& a = wb::TestProbe::SeriesOf(w, 0, 33).points;
    ASSERT_EQ(a.size(), 2u);
    EXPECT_NEAR(a[0].x(), mass(0.070720), 2e-5);
    EXPECT_EQ(a[0].y(), 1e8);
    EXPECT_EQ(a[1].y(), -1e8);
    EXPECT_NEAR(wb::TestProbe::SeriesOf(w, 0, 34).points[0].x(), mass(0.929280), 2e-5);
    EXPECT_NEAR(ws.GapX1, 0.070720, 1e-5);
    // The status text keeps mole fractions, in the short number form.
    auto* panel = w.findChild<QLabel*>("StatusBar1Panel2");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->text().startsWith("Mischungslücke x(2)1 =  .0707"))
        << panel->text().toStdString();
    EXPECT_TRUE(panel->text().contains(", x(2)2 =  .9292")) << panel->text().toStdString();
    EXPECT_TRUE(panel->text().endsWith("   "));
}

TEST_F(Graph2DMarks, ThreePhasePointOfASwappedPair) {
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    WorkbenchState& ws = wb::WS();
    ws.GapFound = -1;
    ws.GapVapour = 0.3f;
    ws.GapY1 = 350;
    ws.TOutOffset = 273.15;
    ws.Component1Index = 2;
    ws.Component2Index = 1;
    graph2dtest::Trigger(w, "mnuMark3PhasePoint");
    const auto& p = wb::TestProbe::SeriesOf(w, 0, 32).points;
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].x(), 0.7, 1e-6);
    EXPECT_NEAR(p[0].y(), 76.85, 1e-4);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 32).style.symbol, chart2d::Symbol::OpenCircle);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 32).style.symbolSize, 9);
    EXPECT_EQ(w.findChild<QLabel*>("StatusBar1Panel2")->text(),
              "3-Phasenpunkt: x(2) =  .3, T/K =  350   ");
}

TEST_F(Graph2DMarks, MeasuredPointsInTheirWindows) {
    WorkbenchState& ws = wb::WS();
    const float p = static_cast<float>(kAtm);
    // T-x isobar: p inside +-0.5 %, no p at all, p outside, switched off.
    ws.ExpPoints = {{},
                    {0, 360, p * 1.004f, 0.2f, 0.5f},
                    {0, 355, 0, 0.3f, 0.55f},
                    {0, 350, p * 1.006f, 0.4f, 0.6f},
                    {-1, 352, p, 0.5f, 0.65f}};
    ws.ExpCount = 4;
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    graph2dtest::Trigger(w, "mnuAddPunkte");
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    EXPECT_FALSE(wb::TestProbe::PointSetFree(w, 1));
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 1, 1).points,
              (std::vector<QPointF>{{0.2f, 360}, {0.5f, 360}, {0.3f, 355}, {0.55f, 355}}));
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 1, 1).legend, "1");

    // After a swap new points sit at 1 - x.
    ws.Component1Index = 2;
    ws.Component2Index = 1;
    graph2dtest::Trigger(w, "mnuAddPunkte");
    ASSERT_EQ(wb::TestProbe::SeriesOf(w, 1, 2).points.size(), 4u);
    EXPECT_NEAR(wb::TestProbe::SeriesOf(w, 1, 2).points[0].x(), 0.8, 1e-6);
    EXPECT_NEAR(wb::TestProbe::SeriesOf(w, 1, 2).points[1].x(), 0.5, 1e-6);
    ws.Component1Index = 1;
    ws.Component2Index = 2;

    // Nothing in the window: message, the set is free for the next request.
    ws.FixedPressure = 50;
    ws.ExpPoints[2].Active = -1;
    graph2dtest::Trigger(w, "mnuAddPunkte");
    ws.ExpPoints[2].Active = 0;
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "keine experimentellen Punkte in diesem Diagrammbereich\n\nBeachten Sie:\n"
              "p bzw. T von Messpunkten und Diagramm muss exakt übereinstimmen.");
    EXPECT_TRUE(wb::TestProbe::PointSetFree(w, 3));
    EXPECT_EQ(wb::TestProbe::PointSetCount(w), 2);

    // Twelve sets at most.
    ws.FixedPressure = kAtm;
    for (int i = 3; i <= 12; ++i) graph2dtest::Trigger(w, "mnuAddPunkte");
    EXPECT_EQ(wb::TestProbe::PointSetCount(w), 12);
    graph2dtest::Trigger(w, "mnuAddPunkte");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text,
              "Es dürfen max. 12 Punktsätze geladen werden.\nLöschen Sie vorhandene Punktsätze.");
    EXPECT_EQ(wb::TestProbe::PointSetCount(w), 12);
    Save(w, "marks_points_tx.png");

    // The point frame deletes the set of its open tab, and only that one.
    w.findChild<QAction*>("mnuPunktDesign")->trigger();
    auto* tabs = w.findChild<QTabWidget*>("tabPunkte");
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(4);
    EXPECT_EQ(tabs->tabText(4), "P. 5");
    w.findChild<QPushButton*>("cmdDelPoints")->click();
    EXPECT_TRUE(wb::TestProbe::PointSetFree(w, 5));
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 1, 5).points.empty());
    EXPECT_FALSE(tabs->isTabVisible(4));
    EXPECT_EQ(wb::TestProbe::PointSetCount(w), 11);
    EXPECT_FALSE(wb::TestProbe::PointSetFree(w, 4));
}

TEST_F(Graph2DMarks, IsothermWindowIsExclusive) {
    WorkbenchState& ws = wb::WS();
    ws.FixedTemperature = 350;
    const float hi = static_cast<float>(350 * 1.001), lo = static_cast<float>(350 * 0.999);
    ws.ExpPoints = {
        {}, {0, hi, 90, 0.2f, 0.4f}, {0, lo, 90, 0.3f, 0.5f}, {0, 350.3f, 90, 0.4f, 0.6f}};
    ws.ExpCount = 3;
    wb::frmGraph2D& w = Open(thermo::kXyIsotherm, wbcore::kIsotherm);
    graph2dtest::Trigger(w, "mnuAddPunkte");
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 1, 1).points, (std::vector<QPointF>{{0.4f, 0.6f}}));
}

TEST_F(Graph2DMarks, ActivityCoefficientsFromMeasurements) {
    WorkbenchState& ws = wb::WS();
    ws.FixedTemperature = 343.15;
    // A measurement at 70 degC; x2 = 0 is skipped.
    ws.ExpPoints = {{}, {0, 343.15f, 60.0f, 0.6f, 0.35f}, {0, 343.15f, 31.0f, 0.0f, 0.0f}};
    ws.ExpCount = 2;
    wb::frmGraph2D& w = Open(thermo::kGammaIsotherm, wbcore::kIsotherm);
    graph2dtest::Trigger(w, "mnuAddPunkte");
    const auto& pts = wb::TestProbe::SeriesOf(w, 1, 1).points;
    ASSERT_EQ(pts.size(), 2u) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
    // gamma_i = y_i p / (x_i p0_i), ideal vapour; p0 from Antoine.
    const double g2 = 0.35 * 60.0 / (0.6 * AntoineP(solvertest::kWater, 343.15));
    const double g1 = 0.65 * 60.0 / (0.4 * AntoineP(solvertest::kEthanol, 343.15));
    EXPECT_NEAR(pts[0].x(), 0.6, 1e-6);
    EXPECT_NEAR(pts[0].y(), g2, 0.005 * g2);
    EXPECT_NEAR(pts[1].y(), g1, 0.005 * g1);
}

// A binodal drawn again after the coordinate window changed replaces the one
// of the same pressure; one of another pressure stays.
TEST_F(Graph2DMarks, BinodalRedrawnAfterWindowChangeReplacesTheOld) {
    wb::frmGraph2D& w = OpenGap(4, 2);
    WorkbenchState& ws = wb::WS();
    auto setWindow = [&w](const char* yMin, const char* yMax) {
        w.findChild<QAction*>("mnuCoord")->trigger();
        w.findChild<QLineEdit*>("coord3")->setText(yMin);
        w.findChild<QLineEdit*>("coord4")->setText(yMax);
        w.findChild<QPushButton*>("cmdCoord_OK")->click();
    };
    auto binodals = [&w] {
        std::vector<double> tops;
        for (int s = 1; s <= wb::frmGraph2D::kCurveSlots; ++s) {
            const chart2d::Series& c = wb::TestProbe::SeriesOf(w, 0, s);
            if (wb::TestProbe::CurveSlotFree(w, s) || c.legend != "Binodalkurve") continue;
            double top = 0;
            for (const QPointF& p : c.points) top = std::max(top, p.y());
            tops.push_back(top);
        }
        return tops;
    };
    auto drawBinodal = [&w] {
        graph2dtest::LookIntoMenu(w, "mnuMark");
        QAction* a = w.findChild<QAction*>("mnuAddLLE");
        ASSERT_TRUE(a && a->isEnabled());
        a->trigger();
    };
    setWindow("280", "380");
    ASSERT_EQ(ws.CoordinateWindow.YMax, 380.0f);
    drawBinodal();
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    ASSERT_EQ(binodals().size(), 1u);
    EXPECT_LE(binodals()[0], 382.0 + 1e-3);

    setWindow("280", "420");
    drawBinodal();
    const std::vector<double> after = binodals();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_GT(after[0], 400.0);  // reaches the new top, 2 % above 420 K
    EXPECT_LE(after[0], 420.0 + 0.02 * 140 + 1e-3);
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 1);
    Save(w, "marks_binodal_redrawn.png");

    // A binodal at another pressure is another curve.
    ws.FixedPressure = 2 * kAtm;
    drawBinodal();
    EXPECT_EQ(binodals().size(), 2u);
}

TEST_F(Graph2DMarks, BinodalRestoresCurvesPerDrawAndTieLine) {
    wb::frmGraph2D& w = OpenGap(4, 2);
    WorkbenchState& ws = wb::WS();
    ws.CoordinateWindow = {0, 280, 1, 380};
    EXPECT_EQ(wb::TestProbe::CurvesPerDraw(w), 2);
    graph2dtest::Trigger(w, "mnuAddLLE");
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    EXPECT_EQ(wb::TestProbe::CurvesPerDraw(w), 2);
    EXPECT_EQ(ws.DiagramType, thermo::kTxIsobar);
    const int s = wb::TestProbe::CurrentCurveSlot(w);
    ASSERT_GT(s, 0);
    const chart2d::Series& b = wb::TestProbe::SeriesOf(w, 0, s);
    EXPECT_EQ(b.legend, "Binodalkurve");
    EXPECT_EQ(b.style.symbol, chart2d::Symbol::OpenCircle);
    EXPECT_EQ(b.style.pattern, chart2d::LinePattern::None);
    ASSERT_FALSE(b.points.empty());
    // Up to 382 K, two per cent above the window.
    double top = 0;
    for (const QPointF& p : b.points) top = std::max(top, p.y());
    EXPECT_LE(top, 382.0 + 1e-3);

    // A later T-x draw keeps both curves.
    const int before = wb::TestProbe::CurveCount(w);
    graph2dtest::Press(w, "cmdDraw");
    EXPECT_EQ(wb::TestProbe::CurveCount(w), before + 2);

    // The tie line at the three-phase temperature the finder gives, and the
    // three-phase point of the curve calculation on it.
    ws.GapApplicable = -1;
    ui.boxes.clear();
    graph2dtest::LookIntoMenu(w, "mnuMark");  // the tie line is offered
    graph2dtest::Trigger(w, "mnuAddKonnode");
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    const auto& tie = wb::TestProbe::SeriesOf(w, 0, wb::TestProbe::CurrentCurveSlot(w)).points;
    ASSERT_EQ(tie.size(), 2u);
    EXPECT_EQ(tie[0].y(), ws.GapY1);
    EXPECT_GT(ws.GapY1, 335);
    EXPECT_LT(ws.GapY1, 353.3);  // below the boiling point of benzene
    graph2dtest::Trigger(w, "mnuMark3PhasePoint");
    ASSERT_EQ(wb::TestProbe::SeriesOf(w, 0, 32).points.size(), 1u);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 32).points[0].y(), ws.GapY1);
    Save(w, "marks_binodal.png");

    // With the temperature shown in degC the tie line lies 273.15 lower.
    ws.TOutOffset = 273.15;
    graph2dtest::Trigger(w, "mnuAddKonnode");
    const chart2d::Series& t = wb::TestProbe::SeriesOf(w, 0, wb::TestProbe::CurrentCurveSlot(w));
    EXPECT_EQ(t.legend, "Konnode L-L");
    ASSERT_EQ(t.points.size(), 2u);
    EXPECT_NEAR(t.points[0].y(), ws.GapY1 - 273.15, 1e-3);
    EXPECT_NEAR(t.points[1].x(), ws.GapX2, 1e-6);
    EXPECT_EQ(t.style.symbolColor, QColor(128, 0, 0));
}

TEST_F(Graph2DMarks, TieLineEndsAreTheEngineSplit) {
    wb::frmGraph2D& w = OpenGap(1, 1);
    WorkbenchState& ws = wb::WS();
    ws.GapApplicable = -1;
    graph2dtest::LookIntoMenu(w, "mnuMark");  // the tie line is offered
    graph2dtest::Trigger(w, "mnuAddKonnode");
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    double xa = 1e-4, xb = 0.9999;
    std::string msg;
    thermo::ThermoState st = ws.thermo;
    ASSERT_NE(thermo::CalcBinaryLLE(st, 320, xa, xb, msg), 0);
    const auto& t = wb::TestProbe::SeriesOf(w, 0, wb::TestProbe::CurrentCurveSlot(w)).points;
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0].x(), xa, 1e-6);
    EXPECT_NEAR(t[1].x(), xb, 1e-6);
    EXPECT_NEAR(t[0].x(), 0.070720, 1e-5);
    // Without GapApplicable nothing is drawn.
    const int n = wb::TestProbe::CurveCount(w);
    ws.GapApplicable = 0;
    graph2dtest::Trigger(w, "mnuAddKonnode");
    EXPECT_EQ(wb::TestProbe::CurveCount(w), n);
}

TEST_F(Graph2DMarks, TangentAndConsistencyBand) {
    wb::frmGraph2D& w = Open(thermo::kLnGammaRatio, wbcore::kIsotherm);
    WorkbenchState& ws = wb::WS();
    wb::OfferedGraph2D().DrawTangent(0.5, -0.8, 0.3);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 35).points,
              (std::vector<QPointF>{{0, 0.5}, {0.3, 0.5 - 0.8 * 0.3}, {1, 0.5 - 0.8}}));
    EXPECT_TRUE(wb::TestProbe::TangentShown(w));
    wb::OfferedGraph2D().DrawTangent(0.5, -10000, 0.3);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 35).points.size(), 3u);
    wb::OfferedGraph2D().DrawTangent(0.5, -9999, 0.3);
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 35).points.empty());
    EXPECT_FALSE(wb::TestProbe::TangentShown(w));

    // Mass fractions: a straight line through the contact point at w(xt).
    ws.CompositionBasis = wbcore::kMassFractions;
    wb::OfferedGraph2D().DrawTangent(0.5, -0.8, 0.3);
    const auto& p = wb::TestProbe::SeriesOf(w, 0, 35).points;
    ASSERT_EQ(p.size(), 3u);
    const double m1 = 46.07, m2 = 18.02, x = 0.3;
    const double wt = x / (x + (m1 / m2) * (1 - x));
    EXPECT_NEAR(p[1].x(), wt, 1e-6);
    EXPECT_NEAR(p[1].y(), 0.5 - 0.8 * 0.3, 1e-9);
    EXPECT_EQ(p[0].x(), 0);
    EXPECT_EQ(p[2].x(), 1);
    EXPECT_TRUE(Collinear(p));
    // Slope dG/dw = s dx/dw with dx/dw = r / (w + r (1 - w))^2, r = M2/M1.
    const double r = m2 / m1, dxdw = r / std::pow(wt + r * (1 - wt), 2);
    EXPECT_NEAR((p[2].y() - p[1].y()) / (1 - wt), -0.8 * dxdw, 1e-5);

    graph2dtest::Trigger(w, "mnuMarky0");
    wb::OfferedGraph2D().MarkConsistency();
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 29).points,
              (std::vector<QPointF>{{0, 0.01}, {1, 0.01}}));
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 30).points,
              (std::vector<QPointF>{{0, -0.01}, {1, -0.01}}));
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 29).style.pattern, chart2d::LinePattern::Solid);
    // The band goes with "Alles"; "Markierung y = 0" leaves it.
    graph2dtest::Trigger(w, "mnuDely0");
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 29).points.size(), 2u);
    graph2dtest::Trigger(w, "mnuDelTotal");
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 29).points.empty());
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 30).points.empty());
}

TEST_F(Graph2DMarks, McCabeThieleStaircaseOnTheIsobar) {
    // Benzene-toluene, ideal liquid (A = 0), 101.325 kPa; the pair swapped so
    // that benzene, the more volatile one, is on the abscissa.
    WorkbenchState& ws = wb::WS();
    ws = diagtest::MakeRK(0.0, 0.0);
    ws.thermo.mix.ComponentInfo[1].Name = "Benzol";
    ws.thermo.mix.ComponentInfo[2].Name = "Toluol";
    ws.FixedPressure = kAtm;
    ws.CurveSteps = 300;
    ws.ListSeparator = ";";
    ws.Component1Index = 2;
    ws.Component2Index = 1;
    wb::frmGraph2D& w = Open(thermo::kXyIsobar, wbcore::kIsobar);
    ASSERT_GE(wb::TestProbe::CurveCount(w), 1);
    const double xD = 0.95, xF = 0.5, xB = 0.05, RV = 2;
    wbdiag::McCabeInput in;
    in.xD = xD;
    in.xF = xF;
    in.xB = xB;
    in.RV = RV;
    in.sE = static_cast<float>(RV / (RV + 1));
    in.bE = static_cast<float>((1 - RV / (RV + 1)) * xD);
    in.sS = (in.sE * xF + in.bE - xB) / (xF - xB);
    in.bS = xB * (1 - in.sS);
    wbdiag::McCabeResult r = wb::OfferedGraph2D().DrawStages(in);
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    ASSERT_TRUE(r.ok);
    const auto& st = wb::TestProbe::SeriesOf(w, 0, 28).points;
    ASSERT_GE(st.size(), 3u);
    EXPECT_EQ(static_cast<int>(st.size() - 1) / 2, r.stagesRect + r.stagesStrip);
    // Benzene/toluene near 1 atm: alpha about 2.4-2.6, so 10 to 13 stages
    // for the hand construction at alpha = 2.5 giving 11 (4 + 7).
    EXPECT_GE(r.stagesRect + r.stagesStrip, 10);
    EXPECT_LE(r.stagesRect + r.stagesStrip, 13);
    EXPECT_GE(r.stagesRect, 3);
    EXPECT_LE(r.stagesRect, 5);
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 31).text, "Kopf");
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 32).text, "Einlauf");
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 35).text, "Sumpf");
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 30).points,
              (std::vector<QPointF>{{xF, in.sE * xF + in.bE}, {xD, xD}}));
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 27).points.empty());
    EXPECT_LT(r.resultX, xB + 0.001);
    Save(w, "marks_mccabe.png");

    // Batch at RV 2 pinches: a message, no counts.
    in.batch = true;
    in.xF = 0;
    r = wb::OfferedGraph2D().DrawStages(in);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Ausführung nicht möglich");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.stagesRect, 0);
    EXPECT_EQ(r.stagesStrip, 0);
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 28).points.empty());
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 32).points.empty());

    // The curved line takes a free slot and leaves a user's curve alone.
    in.batch = false;
    in.xF = xF;
    in.curved = true;
    in.heatRatio = 1e10;
    const int curves = wb::TestProbe::CurveCount(w);
    wb::OfferedGraph2D().DrawStages(in);
    EXPECT_EQ(wb::TestProbe::CurveCount(w), curves + 1);
    EXPECT_FALSE(wb::TestProbe::CurveSlotFree(w, 1));
    wb::OfferedGraph2D().DrawStages(in);
    EXPECT_EQ(wb::TestProbe::CurveCount(w), curves + 1);
}

TEST_F(Graph2DMarks, CurveExportReadsBack) {
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    WorkbenchState& ws = wb::WS();
    const std::vector<QPointF>& pts = wb::TestProbe::SeriesOf(w, 0, 1).points;
    ASSERT_FALSE(pts.empty());
    ws.ListSeparator = ",";
    const std::vector<std::string> lines = wb::TestProbe::CurveXyLines(w, 1);
    EXPECT_EQ(lines[0], "Kurvenpunkte, x = x(2),  Ethanol (1),   Wasser (2)");
    // ".0000000E+00" numbers joined by the separator, no blank.
    EXPECT_TRUE(
        std::regex_match(lines[1], std::regex(R"(-?\.\d{7}E[+-]\d{2,},-?\.\d{7}E[+-]\d{2,})")))
        << lines[1];
    EXPECT_EQ(lines[1].find(' '), std::string::npos);
    std::string comment;
    std::vector<wbcore::CurvePointRec> back;
    wbcore::ParseXyLines(lines, comment, back);
    EXPECT_EQ(comment, lines[0]);
    ASSERT_EQ(back.size(), pts.size() + 1);
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_NEAR(back[i + 1].X, pts[i].x(), 1e-6 * (1 + std::fabs(pts[i].x())));
        EXPECT_NEAR(back[i + 1].Y, pts[i].y(), 1e-6 * std::fabs(pts[i].y()));
    }
    // Through the save button of the curve tab "K. 1".
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ui.savePath = QDir(dir.path()).filePath("KURVE.XY").toStdString();
    QFile::remove(QString::fromStdString(ui.savePath));
    auto* tabs = w.findChild<QTabWidget*>("tabKurven");
    ASSERT_NE(tabs, nullptr);
    tabs->setTabText(0, "K. 1");
    tabs->setCurrentIndex(0);
    graph2dtest::Press(w, "cmdSaveCurveAsXY");
    EXPECT_TRUE(ui.questions.empty());
    std::string c2;
    std::vector<wbcore::CurvePointRec> read;
    std::vector<std::string> fileLines;
    ASSERT_TRUE(wbcore::ReadFileLines(ui.savePath, fileLines, ui));
    EXPECT_EQ(fileLines, lines);
    EXPECT_EQ(ws.XyFileName, ui.savePath);
    // Existing file: No leaves it untouched.
    ui.answer = false;
    ws.ListSeparator = ";";
    graph2dtest::Press(w, "cmdSaveCurveAsXY");
    ASSERT_EQ(ui.questions.size(), 1u);
    fileLines.clear();
    ASSERT_TRUE(wbcore::ReadFileLines(ui.savePath, fileLines, ui));
    EXPECT_EQ(fileLines, lines);
    // Clipboard: x Tab y per line.
    graph2dtest::Press(w, "cmdClipboard");
    const QString clip = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(clip.endsWith("\r\n"));
    EXPECT_EQ(clip.count("\r\n"), static_cast<qsizetype>(pts.size()));
    EXPECT_EQ(clip.count('\t'), static_cast<qsizetype>(pts.size()));
}

TEST_F(Graph2DMarks, ConsistencyStatisticsBoxOfManualPoints) {
    WorkbenchState& ws = wb::WS();
    wb::frmGraph2D& w = Open(thermo::kLnGammaRatio, wbcore::kIsotherm, wb::Graph2DOpening::Empty);
    ws.CoordinateWindow = {0, -0.1f, 1, 0.1f};
    ws.DecimalComma = -1;
    const wb::ConsistencyVerdict verdict{0.00567f, -0.0012f};
    wb::OfferedGraph2D().DrawManualPoints({{0, 1, 0}, {0.004f, 0.5f, 0}}, &verdict);
    const chart2d::Label& l = wb::TestProbe::LabelOf(w, 1);
    EXPECT_TRUE(l.visible);
    EXPECT_FALSE(l.toPoint);
    EXPECT_EQ(l.text, "  Durchschnitt delta(y) = 0.0057  \nBias = -0.0012  ");
    EXPECT_NEAR(l.coordinate.x(), 0.2, 1e-6);
    EXPECT_NEAR(l.coordinate.y(), 0.1 - 0.2 / 20, 1e-6);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 1, 1).points, (std::vector<QPointF>{{0.5f, 0.004f}}));
    // The box hangs from its point, inside the plot, not above its top.
    EXPECT_EQ(l.anchor, chart2d::Anchor::SouthEast);
    QPointF at;
    ASSERT_TRUE(chart2d::LabelAnchor(wb::TestProbe::Chart(w).model(), l, at));
    EXPECT_GT(at.y() - l.offset, chart2d::PlotRect(wb::TestProbe::Chart(w).model()).top());
}

TEST_F(Graph2DMarks, RealTxDiagramDrawsTieLineAndBinodal) {
    WorkbenchState& ws = wb::WS();
    ws = diagtest::MakeRK(3.0, 0.0);
    ws.FixedPressure = kAtm;
    ws.CurveSteps = 300;
    ws.DrawRealCurve = -1;
    wb::frmGraph2D& w = Open(thermo::kTxIsobar, wbcore::kIsobar, wb::Graph2DOpening::Empty);
    graph2dtest::Press(w, "cmdDraw");
    ASSERT_NE(ws.GapFound, 0);
    std::vector<QString> legends;
    for (int s = 1; s <= wb::frmGraph2D::kCurveSlots; ++s)
        if (!wb::TestProbe::CurveSlotFree(w, s))
            legends.push_back(wb::TestProbe::SeriesOf(w, 0, s).legend);
    EXPECT_EQ(ws.DiagramType, thermo::kTxIsobar);
    EXPECT_NE(std::find(legends.begin(), legends.end(), "Binodalkurve"), legends.end());
    ASSERT_NE(ws.GapApplicable, 0);
    ASSERT_GE(legends.size(), 4u);
    // Tie line right after the first curve.
    EXPECT_EQ(legends[1], "Konnode L-L");
}

}  // namespace frmGraph2D_marks_test
