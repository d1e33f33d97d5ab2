// The 2D diagram window off screen, on ethanol (1) / water (2) with NRTL
// (tau12 = -0.178, tau21 = 1.963, alpha = 0.2974) at 101.325 kPa.
// The diagram fixtures first: they use names that Qt's keyword macros take.
#include "workbench/tests/children.h"
#include "workbench/tests/graph2d_fixture.h"
#include "workbench/tests/probes.h"
#include "workbench/tests/shots.h"
// clang-format off
#include "workbench/chart2d/frmGraph2D.h"
#include "platform/mdi/formregistry.h"
#include "wbcore/batchexchange.h"
// clang-format on

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "workbench/chart2d/chartcodes.h"
#include "workbench/diagrams/forms/frmTpxInput.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"

namespace frmGraph2D_test {

using wbtest::Child;

namespace {

using solvertest::kAtm;
using wbcore::CurvePointRec;
using wbcore::WorkbenchState;

// The test program's one application (qt_environment.cpp).
QApplication& App() { return *static_cast<QApplication*>(QApplication::instance()); }

// Normal boiling points (Reid, Prausnitz, Poling): ethanol 351.44 K, water 373.15 K.
constexpr double kTbEthanol = 351.44, kTbWater = 373.15;

// The condition dialog, as the form catalogue links it.
struct ConditionsDialog : wb::ConditionsLink {
    wb::ConditionsAnswer ShowConditions(QWidget* parent, bool distillation) override {
        return wb::frmTpxInput::ShowModal(parent, distillation);
    }
};

class Graph2D : public ::testing::Test {
protected:
    // The window opens on its own, without a main window.
    wb::Graph2DOnItsOwn onItsOwn_;
    void SetUp() override {
        App();
        wb::Links().conditions = &conditions_;
        WorkbenchState& ws = wb::WS();
        ws = graph2dtest::EthanolWater(300);
        wb::SetUI(&ui);
    }
    void TearDown() override {
        graph2dtest::CloseGraph2D();
        wb::Links().conditions = nullptr;
    }
    ConditionsDialog conditions_;

    // Opens the window for type as the main window would.
    wb::frmGraph2D& Open(int type, int mode = wbcore::kIsobar,
                         wb::Graph2DOpening opening = wb::Graph2DOpening::DrawNow) {
        WorkbenchState& ws = wb::WS();
        ws.DiagramType = type;
        ws.DiagramMode = mode;
        auto& w = graph2dtest::Window(wbdiag::ShowDiagram2D(ws, type).Frame(), opening);
        w.show();
        return w;
    }

    static std::vector<QPointF> Points(const std::vector<CurvePointRec>& c) {
        std::vector<QPointF> v;
        for (int i = 1; i <= static_cast<int>(c[0].X); ++i) v.emplace_back(c[i].X, c[i].Y);
        return v;
    }

    // Ordinate of the curve point within 1E-4 of abscissa x (NaN when none).
    static double AtX(const std::vector<QPointF>& pts, double x) {
        for (const QPointF& p : pts)
            if (std::fabs(p.x() - x) < 1e-4) return p.y();
        return std::nan("");
    }

    graph2dtest::RecordingDialogs ui;
};

}  // namespace

TEST_F(Graph2D, TxDiagramDrawsBothCurvesIntoTheirSlots) {
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    WorkbenchState& ws = wb::WS();
    EXPECT_EQ(w.windowTitle(), "Graph");
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 2);
    EXPECT_FALSE(wb::TestProbe::CurveSlotFree(w, 1));
    EXPECT_FALSE(wb::TestProbe::CurveSlotFree(w, 2));
    EXPECT_TRUE(wb::TestProbe::CurveSlotFree(w, 3));
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;

    // The series hold exactly the arrays CalcCurve computes.
    WorkbenchState copy = ws;
    diagtest::CurveRun r = diagtest::RunCurve(copy, thermo::kTxIsobar);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).points, Points(r.c1));
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 2).points, Points(r.c2));
    ASSERT_EQ(wb::TestProbe::ThirdValues(w, 1).size(), r.c1.size());
    for (size_t i = 0; i < r.c1.size(); ++i)
        EXPECT_EQ(wb::TestProbe::ThirdValues(w, 1)[i], r.c1[i].Z);
    // Both curves end at the pure boiling points.
    for (int slot : {1, 2}) {
        EXPECT_NEAR(AtX(wb::TestProbe::SeriesOf(w, 0, slot).points, 0), kTbEthanol, 0.5);
        EXPECT_NEAR(AtX(wb::TestProbe::SeriesOf(w, 0, slot).points, 1), kTbWater, 0.5);
    }

    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).legend, " LV101.325 kPa ");
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 2).legend, " VL101.325 kPa ");
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 1).text, "LV");
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 2).text, "VL");
    EXPECT_TRUE(wb::TestProbe::LabelOf(w, 1).visible);
    EXPECT_EQ(Child<QPushButton>(w, "cmdZInput")->text(), " p = 101.325 kPa");
    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();
    EXPECT_EQ(m.x.min, ws.CoordinateWindow.XMin);
    EXPECT_EQ(m.y.max, ws.CoordinateWindow.YMax);
    EXPECT_TRUE(m.header.text.startsWith("Isobares Phasendiagramm T - x  (")) << m.header.text.toStdString();
    EXPECT_TRUE(m.footer.text.startsWith("(1) Ethanol   "));
    EXPECT_TRUE(m.footer.text.endsWith("   (2) Wasser"));
    // Corner series 25 holds the window and stays hidden.
    EXPECT_FALSE(wb::TestProbe::SeriesOf(w, 0, 25).visible);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 25).points.back(),
              QPointF(ws.CoordinateWindow.XMax, ws.CoordinateWindow.YMax));
}

// Pixels of the curve's colour lie where its data map to, and none far from
// the curves; the window's picture is saved for a look. The window has a
// fixed size, so the canvas is the same on every screen and at every scale,
// and only the curves are looked at: the tags standing on them, the grid
// and the texts are not (their places follow the fonts).
TEST_F(Graph2D, RenderedCurveLiesOnItsData) {
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    w.resize(900, 640);
    QApplication::processEvents();
    chart2d::ChartModel m = wb::TestProbe::Chart(w).model();
    ASSERT_GT(m.layout.canvas.width(), 600);
    for (chart2d::Label& l : m.labels) l.visible = false;
    const QSize size = m.layout.canvas.toSize();
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        chart2d::render(m, p, QRectF(QPointF(0, 0), m.layout.canvas));
    }
    const auto& pts = wb::TestProbe::SeriesOf(w, 0, 1).points;
    const auto curveColour = [](const QColor& c) {
        return c.green() > 90 && c.red() < 110 && c.blue() < 110;
    };
    int hits = 0, tried = 0;
    for (size_t i = 10; i < pts.size(); i += 25) {
        const QPointF px = chart2d::DataToPixel(m, pts[i]);
        if (!chart2d::PlotRect(m).contains(px)) continue;
        ++tried;
        bool found = false;
        for (int dx = -2; dx <= 2 && !found; ++dx)
            for (int dy = -2; dy <= 2 && !found; ++dy)
                found = curveColour(img.pixelColor(int(px.x()) + dx, int(px.y()) + dy));
        hits += found;
    }
    ASSERT_GT(tried, 5);
    EXPECT_EQ(hits, tried);
    // Far from every curve nothing has their colour.
    const QPoint empty =
        chart2d::DataToPixel(m, {0.5, m.y.max - 0.02 * (m.y.max - m.y.min)}).toPoint();
    int coloured = 0;
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            coloured += curveColour(img.pixelColor(empty + QPoint(dx, dy)));
    EXPECT_EQ(coloured, 0);
    wbtest::Shot(&w, "frmGraph2D_Tx.png");
}

TEST_F(Graph2D, ZoomResetAndPlainClicks) {
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    WorkbenchState& ws = wb::WS();
    const wbcore::CoordWindowRec before = ws.CoordinateWindow;
    chart2d::ChartView& chart = wb::TestProbe::Chart(w);
    auto pixel = [&](double x, double y) {
        return chart2d::DataToPixel(chart.model(), {x, y}).toPoint();
    };
    const double tLow = before.YMin + 0.2 * (before.YMax - before.YMin);
    const double tHigh = before.YMin + 0.7 * (before.YMax - before.YMin);

    // A plain click away from the curves changes nothing.
    ui.answer = false;
    QTest::mouseClick(&chart, Qt::LeftButton, {}, pixel(0.5, before.YMax - 1));
    EXPECT_EQ(ws.CoordinateWindow.XMin, before.XMin);
    EXPECT_EQ(ws.CoordinateWindow.YMax, before.YMax);
    EXPECT_TRUE(ui.questions.empty());

    // A zoom past x = 0 ends at x = 0 on a composition axis.
    graph2dtest::Press(w, "cmdZoom");
    const QPoint a = pixel(-0.05, tHigh), b = pixel(0.5, tLow);
    ASSERT_GE(a.x(), 0);
    QTest::mousePress(&chart, Qt::LeftButton, {}, a);
    QTest::mouseMove(&chart, b);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, b);
    EXPECT_EQ(ws.CoordinateWindow.XMin, 0.0f);
    EXPECT_NEAR(ws.CoordinateWindow.XMax, 0.5, 0.01);
    EXPECT_NEAR(ws.CoordinateWindow.YMin, tLow, 0.01 * (before.YMax - before.YMin));
    EXPECT_NEAR(ws.CoordinateWindow.YMax, tHigh, 0.01 * (before.YMax - before.YMin));
    EXPECT_EQ(chart.model().x.min, 0.0);
    EXPECT_FALSE(chart.zoomArmed());

    // A zoom entirely left of x = 0 would leave no window: refused.
    const wbcore::CoordWindowRec zoomed = ws.CoordinateWindow;
    graph2dtest::Press(w, "cmdZoom");
    chart.edit().x.min = -1;  // room left of 0 to drag in
    const QPoint c = pixel(-0.8, tHigh - 1), d = pixel(-0.3, tLow + 1);
    QTest::mousePress(&chart, Qt::LeftButton, {}, c);
    QTest::mouseMove(&chart, d);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, d);
    EXPECT_EQ(ws.CoordinateWindow.XMin, zoomed.XMin);
    EXPECT_EQ(ws.CoordinateWindow.XMax, zoomed.XMax);
    EXPECT_EQ(chart.model().x.min, zoomed.XMin);

    // Esc cancels an armed zoom.
    graph2dtest::Press(w, "cmdZoom");
    QTest::mousePress(&chart, Qt::LeftButton, {}, pixel(0.1, tHigh));
    QTest::mouseMove(&chart, pixel(0.3, tLow));
    QTest::keyClick(&chart, Qt::Key_Escape);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, pixel(0.3, tLow));
    EXPECT_EQ(ws.CoordinateWindow.XMax, zoomed.XMax);
    EXPECT_TRUE(w.isVisible());  // Esc did not close the window

    // Reset returns to the window of the coordinate boxes.
    graph2dtest::Press(w, "cmdZoomReset");
    EXPECT_EQ(ws.CoordinateWindow.XMin, before.XMin);
    EXPECT_EQ(ws.CoordinateWindow.XMax, before.XMax);
    EXPECT_EQ(ws.CoordinateWindow.YMin, before.YMin);
    EXPECT_EQ(ws.CoordinateWindow.YMax, before.YMax);
    EXPECT_EQ(chart.model().x.max, before.XMax);
}

TEST_F(Graph2D, CoordinateFrameChecksItsBoxes) {
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    WorkbenchState& ws = wb::WS();
    const wbcore::CoordWindowRec before = ws.CoordinateWindow;
    w.findChild<QAction*>("mnuCoord")->trigger();
    auto* box1 = Child<QLineEdit>(w, "coord1");
    auto* box2 = Child<QLineEdit>(w, "coord2");
    auto* box4 = Child<QLineEdit>(w, "coord4");
    EXPECT_EQ(box2->text().toDouble(), before.XMax);
    box2->setText("0");  // x(min) 0 = x(max)
    Child<QPushButton>(w, "cmdCoord_OK")->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "EINGABE-FEHLER");
    EXPECT_EQ(ui.boxes[0].text, "Untere Grenze muss kleiner als obere Grenze sein");
    EXPECT_EQ(box2->text().toDouble(), before.XMax);
    EXPECT_EQ(ws.CoordinateWindow.XMax, before.XMax);

    // A typed comma becomes a point; Enter in box 4 goes to box 1.
    box2->clear();
    box2->setFocus();
    QTest::keyClicks(box2, "0,25");
    EXPECT_EQ(box2->text(), "0.25");
    box4->setFocus();
    QTest::keyClick(box4, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), box1);
    box1->setText("");  // reads as 0
    Child<QPushButton>(w, "cmdCoord_OK")->click();
    EXPECT_EQ(ws.CoordinateWindow.XMin, 0.0f);
    EXPECT_EQ(ws.CoordinateWindow.XMax, 0.25f);
    EXPECT_EQ(wb::TestProbe::Chart(w).model().x.max, 0.25);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

// After "1<=>2" the mirrored old curve and a curve computed afresh for the
// swapped pair agree, also for quantities odd under the swap: ln(f2/f1) and
// the odd x2-derivatives of gE and delta(M)g change sign.
TEST_F(Graph2D, SwappedCurveMatchesAFreshCurveOfTheSwappedPair) {
    WorkbenchState& ws = wb::WS();
    ws.FixedTemperature = 343.15;
    // Ordinate of the polyline pts at x, linear between neighbours (NaN outside).
    const auto interpolate = [](std::vector<QPointF> pts, double x) {
        std::sort(pts.begin(), pts.end(),
                  [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
        for (size_t i = 1; i < pts.size(); ++i)
            if (pts[i - 1].x() <= x && x <= pts[i].x() && pts[i].x() > pts[i - 1].x()) {
                const double f = (x - pts[i - 1].x()) / (pts[i].x() - pts[i - 1].x());
                return pts[i - 1].y() + f * (pts[i].y() - pts[i - 1].y());
            }
        return std::nan("");
    };
    for (const int type :
         {thermo::kLnGammaRatio, thermo::kExcessGibbs + 1, thermo::kExcessGibbs + 2,
          thermo::kExcessGibbs + 3, thermo::kMixingGibbs + 1}) {
        SCOPED_TRACE(type);
        ws.Component1Index = 1;
        ws.Component2Index = 2;
        wb::frmGraph2D& w = Open(type, 1);
        ASSERT_GE(wb::TestProbe::CurveCount(w), 1);
        Child<QPushButton>(w, "cmdTausch")->click();
        ASSERT_EQ(ws.Component1Index, 2);
        const std::vector<QPointF> mirrored = wb::TestProbe::SeriesOf(w, 0, 1).points;
        Child<QPushButton>(w, "cmdDraw")->click();
        ASSERT_EQ(wb::TestProbe::CurveCount(w), 2);
        const std::vector<QPointF>& fresh = wb::TestProbe::SeriesOf(w, 0, 2).points;
        double scale = 0;
        for (const QPointF& p : fresh) scale = std::max(scale, std::fabs(p.y()));
        ASSERT_GT(scale, 0);
        int compared = 0;
        for (double x = 0.1; x < 0.95; x += 0.1) {
            const double a = interpolate(mirrored, x), b = interpolate(fresh, x);
            if (std::isnan(a) || std::isnan(b)) continue;
            ++compared;
            EXPECT_NEAR(a, b, 2e-3 * scale) << "x = " << x;
        }
        EXPECT_GE(compared, 6);
        wb::OfferedGraph2D().Unload();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

// Curve tags are transparent, so they never cut their curve; after
// "Loeschen -> Alles" the readout names no point any more.
TEST_F(Graph2D, TagsAreTransparentAndDeleteAllClearsTheReadout) {
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    w.resize(900, 700);
    QApplication::processEvents();
    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();
    for (int i = 0; i < wb::frmGraph2D::kCurveSlots; ++i)
        EXPECT_EQ(m.labels[static_cast<size_t>(i)].background.alpha(), 0) << i;
    const std::vector<QPointF>& pts = wb::TestProbe::SeriesOf(w, 0, 1).points;
    ASSERT_GT(pts.size(), 10u);
    const QPoint at = chart2d::DataToPixel(m, pts[pts.size() / 2]).toPoint();
    graph2dtest::MouseOnChart(wb::TestProbe::Chart(w), at);
    auto* nr = Child<QLabel>(w, "lblMausPosNr");
    ASSERT_FALSE(nr->isHidden());
    w.findChild<QAction*>("mnuDelTotal")->trigger();
    EXPECT_TRUE(nr->isHidden());
    EXPECT_TRUE(Child<QLabel>(w, "lblMausPosX")->isHidden());
}

// Tags keep clear of each other: the bubble and dew curves', and those of
// curves drawn after a swap from the mirrored curves'.
TEST_F(Graph2D, TagsOfCurvesDrawnAfterASwapDoNotOverlap) {
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    w.resize(900, 700);
    QApplication::processEvents();
    ASSERT_EQ(wb::TestProbe::CurveCount(w), 2);
    Child<QPushButton>(w, "cmdTausch")->click();
    Child<QPushButton>(w, "cmdDraw")->click();
    ASSERT_EQ(wb::TestProbe::CurveCount(w), 4);
    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();
    std::vector<QPointF> at;
    for (int i = 0; i < 4; ++i) {
        const chart2d::Label& l = m.labels[static_cast<size_t>(i)];
        ASSERT_TRUE(l.visible) << i;
        QPointF p;
        ASSERT_TRUE(chart2d::LabelAnchor(m, l, p)) << i;
        EXPECT_TRUE(chart2d::PlotRect(m).contains(p)) << i;
        at.push_back(p);
    }
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = i + 1; j < at.size(); ++j)
            EXPECT_FALSE(std::fabs(at[i].x() - at[j].x()) < 40 &&
                         std::fabs(at[i].y() - at[j].y()) < 16)
                << i << " " << j << ": " << at[i].x() << "," << at[i].y() << " / " << at[j].x()
                << "," << at[j].y();
}

TEST_F(Graph2D, SwapMirrorsTxAndXyDiagrams) {
    {
        wb::frmGraph2D& w = Open(thermo::kTxIsobar);
        WorkbenchState& ws = wb::WS();
        const auto bubble = wb::TestProbe::SeriesOf(w, 0, 1).points;
        graph2dtest::Press(w, "cmdTausch");
        EXPECT_EQ(ws.Component1Index, 2);
        EXPECT_EQ(ws.Component2Index, 1);
        const auto& swapped = wb::TestProbe::SeriesOf(w, 0, 1).points;
        ASSERT_EQ(swapped.size(), bubble.size());
        for (size_t i = 0; i < bubble.size(); i += 17) {
            EXPECT_DOUBLE_EQ(swapped[i].x(), 1 - bubble[i].x());
            EXPECT_EQ(swapped[i].y(), bubble[i].y());
        }
        EXPECT_TRUE(wb::TestProbe::Chart(w).model().footer.text.startsWith("(2) Wasser"));
        EXPECT_TRUE(Child<QPushButton>(w, "cmdTausch")->styleSheet().contains("255, 224, 192"));
        graph2dtest::Press(w, "cmdTausch");
        EXPECT_EQ(ws.Component1Index, 1);
        for (size_t i = 0; i < bubble.size(); i += 17)
            EXPECT_NEAR(wb::TestProbe::SeriesOf(w, 0, 1).points[i].x(), bubble[i].x(), 1e-12);
        EXPECT_TRUE(Child<QPushButton>(w, "cmdTausch")->styleSheet().isEmpty());
        wb::OfferedGraph2D().Unload();
    }
    wb::frmGraph2D& w = Open(thermo::kXyIsobar);
    ASSERT_EQ(wb::TestProbe::CurveCount(w), 1);
    const auto xy = wb::TestProbe::SeriesOf(w, 0, 1).points;
    const auto diagonal = wb::TestProbe::SeriesOf(w, 0, 26).points;
    ASSERT_EQ(diagonal.size(), 2u);
    graph2dtest::Press(w, "cmdTausch");
    const auto& swapped = wb::TestProbe::SeriesOf(w, 0, 1).points;
    for (size_t i = 0; i < xy.size(); i += 13) {
        EXPECT_DOUBLE_EQ(swapped[i].x(), 1 - xy[i].x());
        EXPECT_DOUBLE_EQ(swapped[i].y(), 1 - xy[i].y());
    }
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 26).points, diagonal);
}

// A new isobar through the condition dialog adds a curve pair.
TEST_F(Graph2D, ConditionChangeAddsTheNewIsobar) {
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    WorkbenchState& ws = wb::WS();
    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QLineEdit*>("txtpT")->setText("50");
        dlg->findChild<QPushButton*>("cmdOKAndDraw")->click();
    });
    graph2dtest::Press(w, "cmdZInput");
    EXPECT_DOUBLE_EQ(ws.FixedPressure, 50.0);
    EXPECT_EQ(Child<QPushButton>(w, "cmdZInput")->text(), " p = 50.0 kPa");
    ASSERT_EQ(wb::TestProbe::CurveCount(w), 4);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 3).legend, " LV50 kPa ");
    // Pure ethanol boils at 50 kPa where the Antoine equation puts it.
    EXPECT_NEAR(AtX(wb::TestProbe::SeriesOf(w, 0, 3).points, 0),
                diagtest::AntoineTb(solvertest::kEthanol, 50.0), 0.05);
    EXPECT_NEAR(AtX(wb::TestProbe::SeriesOf(w, 0, 1).points, 0),
                diagtest::AntoineTb(solvertest::kEthanol, kAtm), 0.05);

    // Cancelled: nothing changes.
    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QPushButton*>("cmdEsc")->click();
    });
    graph2dtest::Press(w, "cmdZInput");
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 4);
    EXPECT_DOUBLE_EQ(ws.FixedPressure, 50.0);
}

// Unloaded while its condition dialog is open (the dialog's own log switch
// does so): the window counts as unloaded at once and hides, and closes only
// when its handler has returned.
TEST_F(Graph2D, UnloadFromInsideTheConditionDialogWaitsForTheHandler) {
    QPointer<wb::frmGraph2D> w = &Open(thermo::kTxIsobar);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        wb::OfferedGraph2D().Unload();
        seen = true;
        EXPECT_EQ(wb::LoadedGraph2D(), nullptr);
        EXPECT_FALSE(wb::OfferedGraph2D().Loaded());
        ASSERT_FALSE(w.isNull());
        EXPECT_FALSE(w->isVisible());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w.isNull());
        dlg->findChild<QPushButton*>("cmdEsc")->click();
    });
    graph2dtest::Press(*w, "cmdZInput");
    ASSERT_TRUE(seen);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(wb::LoadedGraph2D(), nullptr);
}

TEST_F(Graph2D, DeletingCurvesAndMarksKeepsTheCountOfOccupiedSlots) {
    wb::frmGraph2D& w = Open(thermo::kXyIsobar);
    QAction* delDiag = w.findChild<QAction*>("mnuDelDiagonale");
    ASSERT_NE(delDiag, nullptr);
    EXPECT_TRUE(delDiag->isEnabled());
    EXPECT_TRUE(w.findChild<QAction*>("mnuAddDiagonale")->isVisible());
    graph2dtest::Trigger(w, "mnuDelDiagonale");
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 26).points.empty());
    EXPECT_FALSE(delDiag->isEnabled());

    graph2dtest::Press(w, "cmdDraw");
    ASSERT_EQ(wb::TestProbe::CurveCount(w), 2);
    graph2dtest::LookIntoMenu(w, "mnuDelete");
    EXPECT_TRUE(w.findChild<QAction*>("mnuSubDelKurv2")->isEnabled());
    EXPECT_FALSE(w.findChild<QAction*>("mnuSubDelKurv3")->isEnabled());
    graph2dtest::Trigger(w, QStringLiteral("mnuSubDelKurv%1").arg(1));
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 1);
    EXPECT_TRUE(wb::TestProbe::CurveSlotFree(w, 1));
    EXPECT_FALSE(wb::TestProbe::SeriesOf(w, 0, 1).visible);
    EXPECT_FALSE(wb::TestProbe::SeriesOf(w, 0, 38).visible);
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 1).text, "1");
    graph2dtest::Trigger(w,
                         QStringLiteral("mnuSubDelKurv%1").arg(1));  // a free slot: the count stays
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 1);
    graph2dtest::Press(w, "cmdDraw");
    EXPECT_EQ(wb::TestProbe::CurrentCurveSlot(w), 1);
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 2);
    graph2dtest::Trigger(w, "mnuDelTotal");
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 0);
    EXPECT_FALSE(w.findChild<QAction*>("mnuDelKurv")->isEnabled());
}

TEST_F(Graph2D, TwentyFifthCurveIsRefused) {
    WorkbenchState& ws = wb::WS();
    ws.CurveSteps = 40;
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    for (int i = 0; i < 11; ++i) graph2dtest::Press(w, "cmdDraw");
    ASSERT_EQ(wb::TestProbe::CurveCount(w), 24);
    EXPECT_TRUE(ui.boxes.empty());
    graph2dtest::Press(w, "cmdDraw");
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 24);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "WARNUNG");
    EXPECT_EQ(ui.boxes[0].text, "Maximal  24 Kurven möglich\nLöschen Sie vorhandene Kurven");
    // A freed slot is taken by the next curve; the second is refused again.
    graph2dtest::LookIntoMenu(w, "mnuDelete");
    graph2dtest::Trigger(w, QStringLiteral("mnuSubDelKurv%1").arg(7));
    graph2dtest::Trigger(w, QStringLiteral("mnuSubDelKurv%1").arg(7));
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 23);
    graph2dtest::Press(w, "cmdDraw");
    EXPECT_EQ(wb::TestProbe::CurrentCurveSlot(w), 7);
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 24);
    EXPECT_EQ(ui.boxes.size(), 2u);
}

// A manual curve of 3000 points with pressures as third values: the hover
// shows the value of the last point, also after a point before it is deleted.
TEST_F(Graph2D, HoverAndPointDeletionBeyondIndex2500) {
    wb::frmGraph2D& w = Open(thermo::kTxIsobar, wbcore::kIsobar, wb::Graph2DOpening::Empty);
    graph2dtest::SetCoordinates(w, 0, 1, 300, 400);
    const int n = 3000;
    wbcore::PointSet points(n + 1);
    points[0].X = n;
    points[0].Z = -2;
    for (int i = 1; i < n; ++i) points[i] = {310.0f + 0.001f * i, 0.1f + 0.00001f * i, 50.0f};
    points[n] = {390.0f, 0.9f, 77.5f};
    wb::OfferedGraph2D().DrawManualCurve(points);
    ASSERT_EQ(wb::TestProbe::CurveCount(w), 1);
    ASSERT_EQ(wb::TestProbe::ThirdValues(w, 1).size(), size_t(n + 1));

    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();
    const QPointF last = chart2d::DataToPixel(m, {0.9, 390});
    graph2dtest::MouseOnChart(wb::TestProbe::Chart(w), last + QPointF(2, 1));
    EXPECT_EQ(Child<QLabel>(w, "lblMausPosNr")->text(), "#1");
    EXPECT_EQ(Child<QLabel>(w, "lblMausPosX")->text(), "X = 0.9000");
    EXPECT_EQ(Child<QLabel>(w, "lblMausPosY")->text(), "Y = 390");
    EXPECT_FALSE(Child<QLabel>(w, "lblMausPosZ")->isHidden());
    EXPECT_EQ(Child<QLabel>(w, "lblMausPosZ")->text(), " p/kPa= 77.5");

    // Left click on the point before it: asked, answered No, nothing changes.
    const QPointF before =
        chart2d::DataToPixel(m, {0.1 + 0.00001 * (n - 1), 310 + 0.001 * (n - 1)});
    ui.answer = false;
    graph2dtest::ClickOnChart(wb::TestProbe::Chart(w), Qt::LeftButton, before);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].rfind("Löschen eines Kurvenpunktes|", 0), 0u);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).points.size(), size_t(n));
    ui.answer = true;
    graph2dtest::ClickOnChart(wb::TestProbe::Chart(w), Qt::LeftButton, before);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).points.size(), size_t(n - 1));
    EXPECT_EQ(wb::TestProbe::ThirdValues(w, 1).size(), size_t(n));
    EXPECT_EQ(wb::TestProbe::ThirdValues(w, 1)[0], -2.0f);
    graph2dtest::MouseOnChart(wb::TestProbe::Chart(w), last);
    EXPECT_EQ(Child<QLabel>(w, "lblMausPosZ")->text(), " p/kPa= 77.5");

    // Points of the mark series are never deleted by a click.
    graph2dtest::SetCoordinates(w, 0, 1, -10, 400);
    graph2dtest::Trigger(w, "mnuMarky0");
    const size_t asked = ui.questions.size();
    const QPointF markEnd = chart2d::DataToPixel(m, {1.0, 0.0});
    ASSERT_EQ(chart2d::NearestPoint(m, 0, markEnd).series, 27);
    graph2dtest::ClickOnChart(wb::TestProbe::Chart(w), Qt::LeftButton, markEnd);
    EXPECT_EQ(ui.questions.size(), asked);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 28).points.size(), 2u);

    // Away from every point: the design hint.
    graph2dtest::MouseOnChart(wb::TestProbe::Chart(w), chart2d::DataToPixel(m, {0.5, 395}));
    EXPECT_EQ(Child<QLabel>(w, "lblMausPosX")->text(), " Klick rechts =>");
    EXPECT_TRUE(Child<QLabel>(w, "lblMausPosNr")->isHidden());
    // Right click on the curve opens its design tab.
    graph2dtest::ClickOnChart(wb::TestProbe::Chart(w), Qt::RightButton,
                              chart2d::DataToPixel(m, {0.9, 390}));
    EXPECT_TRUE(w.findChild<QWidget*>("fraKurven")->isVisible());
}

TEST_F(Graph2D, XyDiagramPicture) {
    WorkbenchState& ws = wb::WS();
    wb::frmGraph2D& w = Open(thermo::kXyIsobar);
    ws.FixedPressure = 20;
    graph2dtest::Press(w, "cmdDraw");
    ASSERT_EQ(wb::TestProbe::CurveCount(w), 2);
    graph2dtest::Trigger(w, "mnuAddLegend");
    EXPECT_TRUE(wb::TestProbe::Chart(w).model().legend.visible);
    EXPECT_FALSE(w.findChild<QAction*>("mnuAddLegend")->isEnabled());
    w.resize(900, 640);
    wbtest::Shot(&w, "frmGraph2D_xy.png");
    graph2dtest::Trigger(w, "mnuKurvenDesign");
    wbtest::Shot(&w, "frmGraph2D_curves.png");
}

TEST_F(Graph2D, SizeAtLoadAndResizing) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    {
        wb::frmGraph2D& w = Open(thermo::kTxIsobar);
        EXPECT_EQ(w.width(), static_cast<int>(0.75 * screen.width()));
        EXPECT_EQ(w.height(), static_cast<int>(0.8 * screen.height()));
        chart2d::ChartView& chart = wb::TestProbe::Chart(w);
        const int normal = chart.width();
        EXPECT_GT(normal, 0);
        EXPECT_NEAR(chart.model().layout.chartArea.width(), 0.8 * normal, 1e-9);
        w.resize(15, w.height());
        EXPECT_EQ(chart.width(), 0);
        w.resize(static_cast<int>(0.75 * screen.width()), w.height());
        EXPECT_EQ(chart.width(), normal);
        // The coordinate frame over the chart, for a look.
        w.resize(900, 640);
        w.findChild<QAction*>("mnuCoord")->trigger();
        wbtest::Shot(&w, "frmGraph2D_coord.png");
        wb::OfferedGraph2D().Unload();
    }
    // For the X-Y editor's points: smaller, and no curve of the type.
    wb::frmGraph2D& w = Open(thermo::kTxIsobar, wbcore::kIsobar, wb::Graph2DOpening::ForXyEditor);
    EXPECT_EQ(w.width(), static_cast<int>(0.75 * 0.78 * screen.width()));
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 0);
}

// What other windows press: point sets (at most 12), the tangent and its
// removal, the consistency band, batch temperature curves.
TEST_F(Graph2D, RemoteButtonsOfOtherWindows) {
    wb::frmGraph2D& w = Open(thermo::kTxIsobar, wbcore::kIsobar, wb::Graph2DOpening::Empty);
    const wbcore::PointSet points = {{0, 2, 0}, {350, 0.25f, 0}, {355, 0.75f, 0}};
    for (int i = 1; i <= 12; ++i) wb::OfferedGraph2D().DrawManualPoints(points, nullptr);
    EXPECT_EQ(wb::TestProbe::PointSetCount(w), 12);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 1, 12).points,
              (std::vector<QPointF>{{0.25, 350}, {0.75, 355}}));
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 1, 12).legend, "12");
    EXPECT_TRUE(ui.boxes.empty());
    wb::OfferedGraph2D().DrawManualPoints(points, nullptr);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Ausführung nicht möglich");
    EXPECT_EQ(ui.boxes[0].text,
              "Es dürfen max. 12 Punktsätze geladen werden.\n"
              "Löschen Sie evtl. die vorhandenen Messpunkte.");
    graph2dtest::Trigger(w, QStringLiteral("mnusubDelPoints%1").arg(5));
    EXPECT_EQ(wb::TestProbe::PointSetCount(w), 11);
    wb::OfferedGraph2D().DrawManualPoints(points, nullptr);
    EXPECT_FALSE(wb::TestProbe::PointSetFree(w, 5));

    // Tangent through (0, 1), (0.4, 1.8), (1, 3); a slope of -9999 removes it.
    wb::OfferedGraph2D().DrawTangent(1, 2, 0.4);
    EXPECT_TRUE(wb::TestProbe::TangentShown(w));
    const auto& t = wb::TestProbe::SeriesOf(w, 0, 35).points;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_DOUBLE_EQ(t[1].x(), 0.4);
    EXPECT_DOUBLE_EQ(t[1].y(), 1.8);
    EXPECT_DOUBLE_EQ(t[2].y(), 3.0);
    wb::OfferedGraph2D().DrawTangent(1, -9999, 0.4);
    EXPECT_FALSE(wb::TestProbe::TangentShown(w));
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 35).points.empty());

    wb::OfferedGraph2D().MarkConsistency();
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 29).points,
              (std::vector<QPointF>{{0, 0.01}, {1, 0.01}}));
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 30).points,
              (std::vector<QPointF>{{0, -0.01}, {1, -0.01}}));
    graph2dtest::Trigger(w, "mnuMarky0");
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 28).points.size(), 2u);
    EXPECT_TRUE(w.findChild<QAction*>("mnuDely0")->isEnabled());
    graph2dtest::Trigger(w, "mnuDelTotal");
    EXPECT_EQ(wb::TestProbe::PointSetCount(w), 0);
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 28).points.empty());
    EXPECT_TRUE(wb::TestProbe::SeriesOf(w, 0, 29).points.empty());
}

TEST_F(Graph2D, BatchTemperatureCurvesInKelvin) {
    WorkbenchState& ws = wb::WS();
    wb::frmGraph2D& w = Open(thermo::kTxIsobar, wbcore::kIsobar, wb::Graph2DOpening::Empty);
    ws.DiagramType = thermo::kBatchTemperatures;
    ws.TOutOffset = 0;
    wbcore::BatchCurves batch;
    batch.Rows = 3;
    batch.Data = thermo::Matrix<CurvePointRec>(2, 4);
    for (int i = 1; i <= 3; ++i) {
        batch.Data(0, i) = {78.0f + i, 0.1f * i, 0};
        batch.Data(1, i) = {95.0f + i, 0, 0};
    }
    wb::OfferedGraph2D().DrawBatchCurves(batch);
    ASSERT_EQ(wb::TestProbe::CurveCount(w), 2);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).legend, "Kopf-Temp.");
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 2).legend, "Sumpf-Temp.");
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 2).text, "Sumpf-T.");
    EXPECT_NEAR(wb::TestProbe::SeriesOf(w, 0, 1).points[0].y(), 79 + 273.15, 1e-4);
    EXPECT_NEAR(wb::TestProbe::SeriesOf(w, 0, 2).points[2].y(), 98 + 273.15, 1e-4);
    EXPECT_NEAR(wb::TestProbe::SeriesOf(w, 0, 2).points[2].x(), 0.3, 1e-6);
}

// p-x isotherm at 350 K shown in degrees Celsius: the caption of the fixed
// temperature, the legend texts, and the pure vapour pressures at the ends.
TEST_F(Graph2D, PxIsothermInCelsius) {
    WorkbenchState& ws = wb::WS();
    ws.FixedTemperature = 350;
    ws.TInOffset = 273.15;
    wb::frmGraph2D& w = Open(thermo::kPxIsotherm, wbcore::kIsotherm);
    EXPECT_EQ(Child<QPushButton>(w, "cmdZInput")->text(), QString::fromUtf8(" T = 76.85 °C"));
    ASSERT_EQ(wb::TestProbe::CurveCount(w), 2);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).legend, " LV350 K ");
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 2).legend, " VL350 K ");
    for (int slot : {1, 2}) {
        EXPECT_NEAR(AtX(wb::TestProbe::SeriesOf(w, 0, slot).points, 0),
                    solvertest::AntoineKPa(solvertest::kEthanol, 350), 0.01);
        EXPECT_NEAR(AtX(wb::TestProbe::SeriesOf(w, 0, slot).points, 1),
                    solvertest::AntoineKPa(solvertest::kWater, 350), 0.01);
    }
}

// What a style code puts on paper: one series drawn alone on an empty chart.
namespace drawn {

QImage Draw(const chart2d::SeriesStyle& style, std::vector<QPointF> points) {
    chart2d::ChartModel m;
    m.layout.canvas = QSizeF(400, 200);
    m.layout.chartArea = QRectF(0, 0, 400, 200);
    m.layout.plotBox = false;
    m.x = chart2d::HiddenAxis();
    m.y = chart2d::HiddenAxis();
    m.header.visible = m.footer.visible = false;
    m.groups[0].series.resize(1);
    m.groups[0].series[0].points = std::move(points);
    m.groups[0].series[0].style = style;
    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    chart2d::render(m, p, QRectF(0, 0, 400, 200));
    return img;
}

bool Ink(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 200; }

// A horizontal line across the chart, read back as the lengths of its ink
// runs along the row with the most ink; the cut runs at both ends dropped.
std::string LineOf(int code) {
    chart2d::SeriesStyle s;
    s.pattern = wb::chartcodes::Pattern(code);
    const QImage img = Draw(s, {{0.1, 0.5}, {0.9, 0.5}});
    int row = 0, most = 0;
    for (int y = 0; y < img.height(); ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x) n += Ink(img, x, y);
        if (n > most) most = n, row = y;
    }
    if (most == 0) return "none";
    std::vector<int> runs;
    for (int x = 0, run = 0; x <= img.width(); ++x) {
        if (x < img.width() && Ink(img, x, row)) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (runs.size() == 1) return "solid";
    runs = std::vector<int>(runs.begin() + 1, runs.end() - 1);
    const auto [shortest, longest] = std::minmax_element(runs.begin(), runs.end());
    if (*longest <= 2) return "dotted";
    if (*shortest >= 3) return "dashed";
    return "dash-dotted";
}

// A large symbol, read back at its centre, on its rim to the right and
// towards a corner of its box, outside a circle's rim.
struct Mark {
    bool centre, rim, diagonal;
    bool operator==(const Mark&) const = default;
};
std::optional<Mark> MarkOf(chart2d::Symbol symbol) {
    chart2d::SeriesStyle s;
    s.pattern = chart2d::LinePattern::None;
    s.symbol = symbol;
    s.symbolSize = 40;
    const QImage img = Draw(s, {{0.5, 0.5}});
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Ink(img, x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return std::nullopt;
    const int cx = (left + right) / 2, cy = (top + bottom) / 2, r = (right - left) / 2;
    auto near = [&](int x, int y, int slack) {
        for (int dx = -slack; dx <= slack; ++dx)
            for (int dy = -slack; dy <= slack; ++dy)
                if (Ink(img, x + dx, y + dy)) return true;
        return false;
    };
    const int d = r * 9 / 10;  // on a diagonal, 1.27 r from the centre
    return Mark{near(cx, cy, 2), near(right - 2, cy, 2), near(cx + d, cy + d, 1)};
}

}  // namespace drawn

// The line and symbol codes of the window draw what the captions of its
// lists promise.
TEST(Graph2DCodes, StyleCodesDrawWhatTheirCaptionsSay) {
    EXPECT_EQ(drawn::LineOf(1), "none");         // "nur Einzelpunkte"
    EXPECT_EQ(drawn::LineOf(2), "solid");        // "Kurve normal"
    EXPECT_EQ(drawn::LineOf(3), "dashed");       // "Kurve gestrichelt"
    EXPECT_EQ(drawn::LineOf(4), "dotted");       // "Kurve punktiert"
    EXPECT_EQ(drawn::LineOf(7), "dash-dotted");  // "Kurve strichpunkt."
    EXPECT_EQ(drawn::LineOf(6), "solid");        // codes without a pattern draw solid

    namespace cc = wb::chartcodes;
    using drawn::Mark;
    EXPECT_EQ(drawn::MarkOf(cc::Shape(1)), std::nullopt);
    EXPECT_EQ(drawn::MarkOf(cc::Shape(2)), (Mark{true, true, false}));             // "Kreis voll"
    EXPECT_EQ(drawn::MarkOf(cc::Shape(10)), (Mark{false, true, false}));           // "Kreis hohl"
    EXPECT_EQ(drawn::MarkOf(cc::PointStyleEntry(7)), (Mark{true, true, false}));   // "Kreuz"
    EXPECT_EQ(drawn::MarkOf(cc::PointStyleEntry(11)), (Mark{true, false, true}));  // "X"
    EXPECT_EQ(drawn::MarkOf(cc::PointStyleEntry(15)), std::nullopt);               // "versteckt"
    // The window reads a drawn style back into the same list entry.
    for (int code = 1; code <= 16; ++code) EXPECT_EQ(cc::ShapeCode(cc::Shape(code)), code);
    EXPECT_EQ(cc::BorderType(0), chart2d::Border::None);
    EXPECT_EQ(cc::BorderType(4), chart2d::Border::Plain);
    EXPECT_EQ(cc::Crossing(1), chart2d::Placement::Zero);
    EXPECT_EQ(cc::NumberPosition(3), chart2d::NumberPlace::AtMax);
}

// As an MDI child: placed into an area as the main window does, activated
// through its frame, and unloaded together with the frame.
TEST_F(Graph2D, LivesInAnMdiArea) {
    WorkbenchState& ws = wb::WS();
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area, 60000));
    ws.DiagramType = thermo::kTxIsobar;
    ws.DiagramMode = wbcore::kIsobar;
    const wbdiag::Diagram2DFrame frame = wbdiag::ShowDiagram2D(ws, thermo::kTxIsobar).Frame();
    auto& w = *new wb::frmGraph2D(wb::Graph2DOpening::DrawNow, false, frame,
                                  wb::Graph2DWindowMemory());
    area.addSubWindow(&w);
    onItsOwn_.Forms().Adopt(QStringLiteral("frmGraph2D"), &w);
    w.show();
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(Child<QLabel>(w, "StatusBar1Panel1")->text(), "PARTIAL-Calc.");
    ws.thermo.models.PhiPhiConcept = -1;
    area.setActiveSubWindow(nullptr);
    area.setActiveSubWindow(area.subWindowList().front());
    EXPECT_EQ(Child<QLabel>(w, "StatusBar1Panel1")->text(), "GLOBAL-Calc.");
    wb::OfferedGraph2D().Unload();
    EXPECT_EQ(wb::LoadedGraph2D(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// Legend and tag switches, the design frames and what Esc presses.
TEST_F(Graph2D, LegendTagsFramesAndEsc) {
    {
        wb::frmGraph2D& w = Open(thermo::kTxIsobar, wbcore::kIsobar, wb::Graph2DOpening::Empty);
        graph2dtest::Trigger(w, "mnuAddLegend");  // no legend texts yet
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].title, "Ausführung nicht möglich");
        EXPECT_EQ(ui.boxes[0].text,
                  "keine Legendentexte angegeben\n\n=> gestalten Kurve\n=> gestalten Messpunkte");
        EXPECT_FALSE(wb::TestProbe::Chart(w).model().legend.visible);
        // Esc at load closes the window.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(wb::LoadedGraph2D(), nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    wb::frmGraph2D& w = Open(thermo::kTxIsobar);
    graph2dtest::Trigger(w, "mnuDelLabels");
    EXPECT_FALSE(wb::TestProbe::LabelOf(w, 1).visible);
    EXPECT_TRUE(w.findChild<QAction*>("mnuAddLabels")->isEnabled());
    graph2dtest::Trigger(w, "mnuAddLabels");
    EXPECT_TRUE(wb::TestProbe::LabelOf(w, 2).visible);
    EXPECT_FALSE(w.findChild<QAction*>("mnuAddLabels")->isEnabled());

    // Right click on an empty part of the plot: the diagram design frame,
    // whose "Schließen" then answers Esc; the window stays.
    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();
    graph2dtest::ClickOnChart(wb::TestProbe::Chart(w), Qt::RightButton,
                              chart2d::DataToPixel(m, {0.5, m.y.max - 0.02 * (m.y.max - m.y.min)}));
    QWidget* tabs = w.findChild<QWidget*>("fraTabs");
    EXPECT_TRUE(tabs->isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(tabs->isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(wb::LoadedGraph2D(), &w);
    // "Kurven" shows the tabs of the occupied slots only.
    graph2dtest::Trigger(w, "mnuKurvenDesign");
    auto* tabK = w.findChild<QTabWidget*>("tabKurven");
    EXPECT_TRUE(tabK->isTabVisible(1));
    EXPECT_EQ(tabK->tabText(1), "K. 2");
    EXPECT_FALSE(tabK->isTabVisible(2));
    tabK->setCurrentIndex(1);
    w.findChild<QPushButton*>("cmdDelKurv")->click();
    EXPECT_TRUE(wb::TestProbe::CurveSlotFree(w, 2));
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 1);
}

// Binodal diagram of a Redlich-Kister liquid (A = 3): one binodal at a time,
// drawn as hollow circles; deleting it frees its slot for good.
TEST_F(Graph2D, BinodalTakesOneSlotAtATime) {
    WorkbenchState& ws = wb::WS();
    ws = diagtest::MakeRK(3.0, 0.0);
    ws.FixedPressure = kAtm;
    ws.FixedTemperature = 320;
    ws.DiagramType = thermo::kBinodalIsobar;
    wbdiag::Diagram2DFrame frame = wbdiag::ShowDiagram2D(ws, thermo::kBinodalIsobar).Frame();
    ws.CoordinateWindow = frame.Window = {0, 300, 1, 360};
    ws.DiagramMode = wbcore::kIsotherm;  // the gap is looked for at the fixed temperature
    wb::frmGraph2D& w = graph2dtest::Window(frame);
    ASSERT_EQ(wb::TestProbe::CurveCount(w), 1) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
    EXPECT_EQ(wb::TestProbe::BinodalSlot(w), 1);
    const chart2d::Series& s = wb::TestProbe::SeriesOf(w, 0, 1);
    EXPECT_EQ(s.legend, "Binodalkurve");
    EXPECT_EQ(s.style.symbol, chart2d::Symbol::OpenCircle);
    EXPECT_EQ(s.style.pattern, chart2d::LinePattern::None);
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 1).text, "");
    // Split of A = 3: x2 = 0.070720 and 0.929280 (bisection by hand).
    EXPECT_NEAR(s.points.front().x(), 0.070720, 1e-5);
    EXPECT_NEAR(s.points.back().x(), 0.929280, 1e-5);
    graph2dtest::Press(w, "cmdDraw");
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 1);
    EXPECT_EQ(wb::TestProbe::BinodalSlot(w), 1);
    // "alle" frees the binodal's slot; a manual curve takes it, and the next
    // binodal must not delete that curve.
    graph2dtest::Trigger(w, QStringLiteral("mnuSubDelKurv%1").arg(0));
    wb::OfferedGraph2D().DrawManualCurve({{0, 2, 0}, {310, 0.2f, 0}, {320, 0.4f, 0}});
    EXPECT_EQ(wb::TestProbe::CurrentCurveSlot(w), 1);
    graph2dtest::Press(w, "cmdDraw");
    EXPECT_EQ(wb::TestProbe::CurveCount(w), 2);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).points.size(), 2u);
    EXPECT_EQ(wb::TestProbe::BinodalSlot(w), 2);
}

}  // namespace frmGraph2D_test
