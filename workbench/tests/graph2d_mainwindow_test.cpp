// The 2D diagrams from the main window, end to end: the sample databank,
// ethanol (1) / water (2) with NRTL (tau12 = -0.178, tau21 = 1.963,
// alpha = 0.2974, dimensionless), the menu items p-x, T-x and x-y with the
// condition dialog answered, the window in the MDI area with its menus in
// the main bar, zoom, swap and the mouse readout. With OSTREL_SHOTS set the
// pictures and the project file of the session are kept.
#include "thermo/tests/gemodel_support.h"
// clang-format off
#include "workbench/chart2d/frmGraph2D.h"
// clang-format on

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <memory>

#include "common/liquidmodels.h"
#include "common/textfile.h"
#include "platform/chart2d/chart2d.h"
#include "platform/testsupport/probe.h"
#include "thermo/state.h"
#include "wbcore/mixtureload.h"
#include "wbcore/tests/test_support.h"
#include "workbench/diagrams/forms/frmTpxInput.h"
#include "workbench/editors/frmManuInput.h"
#include "workbench/services/appstate.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/tests/mainwindow_fixture.h"
#include "workbench/tests/testdialogs.h"

namespace graph2d_mainwindow_test {

using wbtest::Child;

namespace fs = std::filesystem;
using wb::WS;

namespace {

const std::string kProgramDir = OSTREL_PROGRAM_DIR;

// Normal boiling points (Reid, Prausnitz, Poling): ethanol 351.44 K, water
// 373.15 K. Vapour pressures at 70 °C: ethanol 72.3 kPa (CRC Handbook),
// water 31.2 kPa (steam tables). Azeotrope at 101.325 kPa near x(water) =
// 0.106 (Gmehling, Onken: DECHEMA Chemistry Data Series I/1).
constexpr double kTbEthanol = 351.44, kTbWater = 373.15;
constexpr double kP70Ethanol = 72.3, kP70Water = 31.2;

using graph2dtest::ConditionAnswer;

class Graph2DInMainWindow : public graph2dtest::MainWindowFixture {
protected:
    QStringList barTexts() {
        QStringList t;
        for (QAction* a : w().menuBar()->actions()) t << a->text();
        return t;
    }
};

TEST_F(Graph2DInMainWindow, DiagramItemsAreEnabledOnceTheirWindowsAreBuilt) {
    // Built: the condition dialog, the 2D window and its link.
    EXPECT_NE(wb::Links().conditions, nullptr);
    EXPECT_NE(wb::Links().graph2d, nullptr);
    EXPECT_TRUE(w().Forms().Available(QStringLiteral("frmGraph2D")));
    // Before a mixture the session keeps the 2D menu off.
    EXPECT_FALSE(menu("mnuGraph2D")->isEnabled());
    loadEthanolWater();
    EXPECT_TRUE(menu("mnuGraph2D")->isEnabled());
    for (const char* item : {"graf(0)", "graf(1)", "graf(2)", "graf(3)", "graf(4)", "graf(9)",
                             "graf(12)", "graf2(0)", "graf1(3)", "graf(20)"})
        EXPECT_TRUE(menu(item)->isEnabled()) << item;
    // The McCabe-Thiele dialog draws into the 2D window, so its item follows.
    EXPECT_TRUE(menu("mnuThiele")->isEnabled());

    // The items follow the links: without the 2D window's link the 2D items
    // go off and the 3D items stay.
    w().SetMenuEnabled(QStringLiteral("mnuGraph3D"), true);
    EXPECT_TRUE(menu("mnu3DSub(0)")->isEnabled());
    wb::Diagram2DLink* graph2d = wb::Links().graph2d;
    wb::Links().graph2d = nullptr;
    w().RefreshMenus();
    EXPECT_FALSE(menu("graf(0)")->isEnabled());
    EXPECT_FALSE(menu("mnuThiele")->isEnabled());
    EXPECT_TRUE(menu("mnu3DSub(0)")->isEnabled());
    wb::Links().graph2d = graph2d;
    w().RefreshMenus();
    EXPECT_TRUE(menu("graf(0)")->isEnabled());
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(Graph2DInMainWindow, TxDiagramFromTheMenuZoomSwapAndReadout) {
    loadEthanolWater();
    wbcore::WorkbenchState& ws = WS();
    QPointer<wb::frmGraph2D> g = draw("graf(2)", "101.325");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(ws.DiagramType, thermo::kTxIsobar);
    EXPECT_EQ(ws.DiagramMode, wbcore::kIsobar);
    EXPECT_NEAR(ws.FixedPressure, 101.325, 1e-4);
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;

    // In the MDI area at its top left, known to the registry, active.
    auto* sub = qobject_cast<QMdiSubWindow*>(g->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), w().Area());
    EXPECT_EQ(w().Area()->activeSubWindow(), sub);
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_EQ(w().Forms().Form(QStringLiteral("frmGraph2D")), g.data());
    EXPECT_TRUE(g->isVisible());

    // Both curves of the isobar, from the pure boiling points (the axis in
    // the session's display unit °C).
    ASSERT_EQ(wb::TestProbe::CurveCount(*g), 2);
    for (int slot : {1, 2}) {
        const QList<QPointF> pts = Points(*g, slot);
        ASSERT_GT(pts.size(), 100) << slot;
        EXPECT_NEAR(At(pts, 0), kTbEthanol - ws.TOutOffset, 0.5) << slot;
        EXPECT_NEAR(At(pts, 1), kTbWater - ws.TOutOffset, 0.5) << slot;
    }
    EXPECT_TRUE(
        wb::TestProbe::Chart(*g).model().footer.text.startsWith(QStringLiteral("(1) Ethanol")));

    // Its menus stand in the main bar; "&Hauptmenü" brings the main menus back.
    QStringList bar = barTexts();
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_EQ(bar.first(), QStringLiteral("&Koordinaten"));
    EXPECT_EQ(bar.last(), QStringLiteral("&Hauptmenü"));
    EXPECT_FALSE(g->menuBar()->isVisible());
    w().menuBar()->actions().last()->trigger();
    EXPECT_EQ(barTexts().first(), QStringLiteral(" &Daten..."));
    w().Area()->setActiveSubWindow(sub);
    EXPECT_EQ(barTexts().first(), QStringLiteral("&Koordinaten"));
    shot(&w(), "graph2d_Tx_main.png");

    // Hover over a curve point: slot, abscissa and ordinate, the third value.
    chart2d::ChartView& chart = wb::TestProbe::Chart(*g);
    const QPointF p = Points(*g, 1)[150];
    QTest::mouseMove(&chart, chart2d::DataToPixel(chart.model(), p).toPoint());
    EXPECT_EQ(Child<QLabel>(g, "lblMausPosNr")->text(), QStringLiteral("#1"));
    EXPECT_TRUE(Child<QLabel>(g, "lblMausPosX")->text().startsWith(QStringLiteral("X = 0.")));
    const double hoverX = Child<QLabel>(g, "lblMausPosX")->text().mid(4).toDouble();
    EXPECT_NEAR(hoverX, p.x(), 0.02);
    const double hoverY = Child<QLabel>(g, "lblMausPosY")->text().mid(4).toDouble();
    EXPECT_NEAR(hoverY, p.y(), 0.05 * (ws.CoordinateWindow.YMax - ws.CoordinateWindow.YMin));
    EXPECT_FALSE(Child<QLabel>(g, "lblMausPosZ")->isHidden());

    // Zoom by dragging after "Zoom", then "Reset".
    const wbcore::CoordWindowRec before = ws.CoordinateWindow;
    const double tLow = before.YMin + 0.2 * (before.YMax - before.YMin);
    const double tHigh = before.YMin + 0.6 * (before.YMax - before.YMin);
    auto pixel = [&](double x, double y) {
        return chart2d::DataToPixel(chart.model(), {x, y}).toPoint();
    };
    Child<QPushButton>(g, "cmdZoom")->click();
    EXPECT_TRUE(chart.zoomArmed());
    QTest::mousePress(&chart, Qt::LeftButton, {}, pixel(0.2, tHigh));
    QTest::mouseMove(&chart, pixel(0.7, tLow));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, pixel(0.7, tLow));
    EXPECT_FALSE(chart.zoomArmed());
    EXPECT_NEAR(ws.CoordinateWindow.XMin, 0.2, 0.01);
    EXPECT_NEAR(ws.CoordinateWindow.XMax, 0.7, 0.01);
    EXPECT_NEAR(ws.CoordinateWindow.YMin, tLow, 0.01 * (before.YMax - before.YMin));
    EXPECT_NEAR(ws.CoordinateWindow.YMax, tHigh, 0.01 * (before.YMax - before.YMin));
    EXPECT_NEAR(chart.model().x.min, 0.2, 0.01);
    shot(g, "graph2d_Tx_zoomed.png");
    Child<QPushButton>(g, "cmdZoomReset")->click();
    EXPECT_EQ(ws.CoordinateWindow.XMin, before.XMin);
    EXPECT_EQ(ws.CoordinateWindow.XMax, before.XMax);
    EXPECT_EQ(chart.model().y.max, before.YMax);

    // Swap: water becomes component 1, the curves are mirrored.
    const QList<QPointF> bubble = Points(*g, 1);
    Child<QPushButton>(g, "cmdTausch")->click();
    EXPECT_EQ(ws.Component1Index, 2);
    const QList<QPointF> swapped = Points(*g, 1);
    ASSERT_EQ(swapped.size(), bubble.size());
    for (qsizetype i = 0; i < bubble.size(); i += 23) {
        EXPECT_DOUBLE_EQ(swapped[i].x(), 1 - bubble[i].x());
        EXPECT_EQ(swapped[i].y(), bubble[i].y());
    }
    EXPECT_TRUE(
        wb::TestProbe::Chart(*g).model().footer.text.startsWith(QStringLiteral("(2) Wasser")));
    EXPECT_NEAR(At(swapped, 0), kTbWater - ws.TOutOffset, 0.5);
    Child<QPushButton>(g, "cmdTausch")->click();
    EXPECT_EQ(ws.Component1Index, 1);

    // The toolbar closes the diagram with the other work windows.
    ui_.files.push_back(std::nullopt);
    menu("Toolbar1(2)")->trigger();
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmGraph2D")));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(g.isNull());
    EXPECT_EQ(wb::LoadedGraph2D(), nullptr);
    EXPECT_TRUE(ui_.unexpected.empty());
}

// Every item of the 2D menu opens the 2D window in the MDI area with the
// diagram the item names: its title, its axes, the number of curves drawn
// at once, and whether the tie line of a miscibility gap is offered.
// Benzene (1) / toluene (2), Wilson with dimensionless Lambda12 = 1 and
// Lambda21 = -1e300: ln gamma2 = -ln(x2 + Lambda21 x1) + ... is the logarithm
// of a negative number at every composition of the mixture, and the model
// gives no activity coefficients there. Drawn at once, a diagram of whose
// curves the model gives no value says so, as the activity window does for
// these parameters, and draws nothing: no curve, no tag beside the plot's
// frame.
TEST_F(Graph2DInMainWindow, CurvesTheModelGivesNoValuesOfAreSaidAndNotDrawn) {
    loadPair("Benzol", "Toluol", false);
    wbcore::WorkbenchState& ws = WS();
    ws.thermo.models.GEModel = common::kWilson;
    ws.thermo.models.WilsonUnit = common::kUnitDimensionless;
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, 1);
    gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, -1e300);
    w().EnableMenusAfterLoad();
    const char* refused = "Ausführung nicht möglich";
    // The x-y branch's azeotrope search reports its own failure first.
    const char* azeotrope = "Message from Function IsBinaerAzeotrop";
    const struct Row {
        const char* item;
        const char* entry;
        std::vector<std::string> titles;  // of the boxes shown, in order
    } rows[] = {
        {"graf(0)", "25", {refused}},             // p-x at 298.15 K
        {"graf(1)", "25", {azeotrope, refused}},  // x-y
        {"graf(2)", "101.325", {refused}},        // T-x
        {"graf(4)", "0.5", {refused}},            // over T at x2 = 0.5
        {"graf(6)", "25", {refused}},             // ln f2, ln f1
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.item);
        ui_.messages.clear();
        wb::frmGraph2D* g = draw(r.item, r.entry);
        ASSERT_NE(g, nullptr);
        std::vector<std::string> titles;
        for (const auto& msg : ui_.messages) titles.push_back(msg.title);
        EXPECT_EQ(titles, r.titles);
        ASSERT_FALSE(ui_.messages.empty());
        EXPECT_EQ(ui_.messages.back().text,
                  "bei der Berechnung ist ein Fehler aufgetreten:\r\nDas Modell liefert bei "
                  "diesen Bedingungen keine Werte; kein Punkt der Kurve ist berechenbar.");
        EXPECT_EQ(wb::TestProbe::CurveCount(*g), 0);
        const chart2d::ChartModel& m = wb::TestProbe::Chart(*g).model();
        for (const chart2d::Label& l : m.labels) EXPECT_FALSE(l.visible && !l.text.isEmpty());
        shot(g, (std::string("nomodelvalues_") + r.item + ".png").c_str());
    }
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(Graph2DInMainWindow, EachDiagramItemOpensItsDiagram) {
    loadEthanolWater();
    wbcore::WorkbenchState& ws = WS();
    ws.TOutOffset = 273.15;
    const struct Row {
        const char* subMenu;  // the item's sub-menu, opened first
        const char* item;
        const char* entry;  // t/°C, p/kPa or x(2) of the condition dialog
        const char* title;  // the start of the header
        const char* x;      // the start of the axis titles
        const char* y;
        int curves;  // -1: refused in this (activity-coefficient) session
        bool tieLine;
    } rows[] = {
        {nullptr, "graf(0)", "70", "Isothermes Phasendiagramm p - x", "Molenbruch x", "p/kPa", 2,
         true},
        {nullptr, "graf(1)", "70", "Gleichgewichtskurve   (isotherm)", "Molenbruch x(L)",
         "Molenbruch x(V)", 1, true},
        {nullptr, "graf(2)", "101.325", "Isobares Phasendiagramm T - x", "Molenbruch x", "t/°C", 2,
         true},
        {nullptr, "graf(3)", "101.325", "Gleichgewichtskurve   (isobar)", "Molenbruch x(L)",
         "Molenbruch x(V)", 1, true},
        {nullptr, "graf(4)", "0.5", "Gemisch-Dampfdruckkurve (isoster)", "t/°C", "p/kPa", 1, false},
        {nullptr, "graf(6)", "70", "ln der Aktivitätskoeff. (isotherm)", "Molenbruch x(L)",
         "ln f(i)", 2, false},
        {nullptr, "graf(7)", "70", "Konsistenz von Akt.koeff.: ln(f2/f1)", "Molenbruch x(L)",
         "ln (f2 / f1)", 1, false},
        {nullptr, "graf(9)", "70", "relative Flüchtigkeit alpha (isotherm)", "Molenbruch x(L)",
         "alpha(1,2)", 1, false},
        {nullptr, "graf(10)", "70", "Ki = xi(V)/xi(L) (isotherm)", "Molenbruch x(L)", "K", 2,
         false},
        {"graf(12)", "graf2(0)", "70", "molare Freie Exzessenthalpie gE (isotherm)",
         "Molenbruch x(L)", "gE/", 1, true},
        {"graf(12)", "graf2(2)", "70", "y = 1. Ableit. gE nach x2 (isotherm)", "Molenbruch x(L)",
         "y/", 1, false},
        {"graf(13)", "graf1(0)", "70", "molare Freie Mischungsenthalpie delta(M)g (isotherm)",
         "Molenbruch x(L)", "delta(M)g/", 1, true},
        {nullptr, "graf(14)", "70", "molare Mischungsenthalpie delta(M)h (isotherm)",
         "Molenbruch x(L)", "delta(M)h/", 1, true},
        {nullptr, "graf(15)", "70", "molare Exzessentropie  T*sE (isotherm)", "Molenbruch x(L)",
         "(T * sE)/", 1, true},
        {nullptr, "graf(16)", "70", "molare Exzesswärmekapazität cpE", "Molenbruch x(L)", "cpE/", 1,
         true},
        {nullptr, "graf(18)", "70", "Dichten im Phasengleichgewicht V - L (isotherm)",
         "Molenbruch x(L)", "rho(L), rhoV", -1, true},
        {nullptr, "graf(19)", "101.325", "Dichten im Phasengleichgewicht V - L (isobar)",
         "Molenbruch x(L)", "rho(L), rhoV", -1, true},
        {nullptr, "graf(20)", "0.5", "Dichten im Phasengleichgewicht V - L (isoster)", "t/°C",
         "rho(L), rhoV", -1, false},
    };
    QPointer<wb::frmGraph2D> last;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.item);
        ui_.messages.clear();
        if (r.subMenu) {
            // Opening the sub-menu closes the diagram shown.
            QMenu* sub = menu(r.subMenu)->menu();
            sub->popup(w().mapToGlobal(QPoint(0, 0)));
            QApplication::processEvents();
            sub->hide();
            EXPECT_EQ(wb::LoadedGraph2D(), nullptr);
        }
        QPointer<wb::frmGraph2D> g = draw(r.item, r.entry);
        ASSERT_NE(g, nullptr);
        // A fresh window for each diagram, in the MDI area.
        EXPECT_NE(g.data(), last.data());
        ASSERT_NE(qobject_cast<QMdiSubWindow*>(g->parentWidget()), nullptr);
        EXPECT_EQ(qobject_cast<QMdiSubWindow*>(g->parentWidget())->mdiArea(), w().Area());
        const chart2d::ChartModel& m = wb::TestProbe::Chart(*g).model();
        EXPECT_TRUE(m.header.text.startsWith(QString::fromUtf8(r.title)))
            << m.header.text.toStdString();
        EXPECT_TRUE(m.x.title.startsWith(QString::fromUtf8(r.x))) << m.x.title.toStdString();
        EXPECT_TRUE(m.y.title.startsWith(QString::fromUtf8(r.y))) << m.y.title.toStdString();
        if (r.curves >= 0) {
            EXPECT_EQ(wb::TestProbe::CurveCount(*g), r.curves);
            for (int slot = 1; slot <= r.curves; ++slot)
                EXPECT_GT(wb::TestProbe::SeriesOf(*g, 0, slot).points.size(), 10u) << slot;
            EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
        } else {
            // Densities need the molar volumes of the equation of state: the
            // activity-coefficient session is told so, nothing is drawn.
            EXPECT_EQ(wb::TestProbe::CurveCount(*g), 0);
            ASSERT_EQ(ui_.messages.size(), 1u);
            EXPECT_NE(ui_.messages[0].text.find("nur im Fugazitäts-Modell"), std::string::npos)
                << ui_.messages[0].text;
        }
        // The mark menu offers the tie line L-L only where a gap may show.
        QMenu* marks = g->findChild<QMenu*>("mnuMark");
        ASSERT_NE(marks, nullptr);
        marks->popup(g->mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        marks->hide();
        EXPECT_EQ(g->findChild<QAction*>("mnuAddKonnode")->isEnabled(), r.tieLine);
        shot(g, (std::string("graph2d_item_") + r.item + ".png").c_str());
        last = g;
    }
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(Graph2DInMainWindow, PxAndXyDiagramsEachGetAFreshWindow) {
    loadEthanolWater();
    wbcore::WorkbenchState& ws = WS();
    // p-x at 70 °C (the session enters temperatures in °C).
    QPointer<wb::frmGraph2D> px = draw("graf(0)", "70");
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(ws.DiagramType, thermo::kPxIsotherm);
    EXPECT_DOUBLE_EQ(ws.FixedTemperature, 343.15);
    ASSERT_EQ(wb::TestProbe::CurveCount(*px), 2);
    for (int slot : {1, 2}) {
        const QList<QPointF> pts = Points(*px, slot);
        EXPECT_NEAR(At(pts, 0), kP70Ethanol, 1.5) << slot;
        EXPECT_NEAR(At(pts, 1), kP70Water, 1.0) << slot;
    }
    EXPECT_EQ(Child<QPushButton>(px, "cmdZInput")->text(), QStringLiteral(" T = 70.00 °C"));
    shot(&w(), "graph2d_px_main.png");

    // x-y isobar: the old window goes, a new one opens with one curve and
    // the diagonal.
    QPointer<wb::frmGraph2D> xy = draw("graf(3)", "101.325");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(px.isNull());
    ASSERT_NE(xy, nullptr);
    EXPECT_EQ(ws.DiagramType, thermo::kXyIsobar);
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(xy->parentWidget())->mdiArea(), w().Area());
    int diagrams = 0;
    for (QMdiSubWindow* s : w().Area()->subWindowList())
        diagrams += qobject_cast<wb::frmGraph2D*>(s->widget()) != nullptr;
    EXPECT_EQ(diagrams, 1);
    ASSERT_EQ(wb::TestProbe::CurveCount(*xy), 1);
    const QList<QPointF> curve = Points(*xy, 1);
    EXPECT_NEAR(At(curve, 0), 0, 1e-4);
    EXPECT_NEAR(At(curve, 1), 1, 1e-4);
    // Above the diagonal up to the azeotrope, below after it.
    double cross = -1;
    for (qsizetype i = 1; i < curve.size(); ++i) {
        const double d0 = curve[i - 1].y() - curve[i - 1].x(), d1 = curve[i].y() - curve[i].x();
        if (curve[i - 1].x() > 0.01 && curve[i].x() < 0.99 && d0 * d1 < 0) cross = curve[i].x();
    }
    EXPECT_NEAR(cross, 0.106, 0.06);
    EXPECT_EQ(wb::TestProbe::SeriesOf(*xy, 0, 26).points.size(), 2u);  // the diagonal
    shot(&w(), "graph2d_xy_main.png");

    // Swap mirrors both coordinates of the x-y curve.
    Child<QPushButton>(xy, "cmdTausch")->click();
    const QList<QPointF> swapped = Points(*xy, 1);
    ASSERT_EQ(swapped.size(), curve.size());
    for (qsizetype i = 0; i < curve.size(); i += 19) {
        EXPECT_DOUBLE_EQ(swapped[i].x(), 1 - curve[i].x());
        EXPECT_DOUBLE_EQ(swapped[i].y(), 1 - curve[i].y());
    }
    Child<QPushButton>(xy, "cmdTausch")->click();

    // A cancelled condition dialog opens nothing; the old window is gone.
    {
        // Cancelled as soon as it is shown, however long that takes.
        QTimer cancel;
        cancel.setInterval(10);
        QObject::connect(&cancel, &QTimer::timeout, [&cancel] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* dlg = qobject_cast<wb::frmTpxInput*>(t); dlg && dlg->isVisible()) {
                    cancel.stop();
                    dlg->findChild<QPushButton*>(QStringLiteral("cmdEsc"))->click();
                }
        });
        cancel.start();
        menu("graf(2)")->trigger();
        cancel.stop();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(xy.isNull());
        EXPECT_EQ(wb::LoadedGraph2D(), nullptr);
        EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmGraph2D")));
    }
    // Closing the window through its frame leaves nothing behind either.
    QPointer<wb::frmGraph2D> again = draw("graf(2)", "101.325");
    ASSERT_NE(again, nullptr);
    qobject_cast<QMdiSubWindow*>(again->parentWidget())->close();
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmGraph2D")));
    EXPECT_EQ(barTexts().first(), QStringLiteral(" &Daten..."));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(again.isNull());
    EXPECT_TRUE(ui_.unexpected.empty());

    // The session as a project file for a look at the program itself.
    if (wbtest::ShotsWanted()) {
        ui_.files.push_back(
            (fs::path(wbtest::ShotFolder().toStdString()) / "ethanol-wasser.OSC").string());
        ui_.inputs.push_back("Ethanol-Wasser, NRTL");
        menu("mnuSaveProject")->trigger();
    }
}

// Opening the gE sub-menu closes the diagram, so its items get a new window.
TEST_F(Graph2DInMainWindow, ExcessEnthalpyFromTheSubMenu) {
    loadEthanolWater();
    QPointer<wb::frmGraph2D> tx = draw("graf(2)", "101.325");
    ASSERT_NE(tx, nullptr);
    QMenu* sub = menu("graf(12)")->menu();
    ASSERT_NE(sub, nullptr);
    emit sub->aboutToShow();
    EXPECT_EQ(wb::LoadedGraph2D(), nullptr);
    QPointer<wb::frmGraph2D> ge = draw("graf2(0)", "70");
    ASSERT_NE(ge, nullptr);
    EXPECT_EQ(WS().DiagramType, thermo::kExcessGibbs);
    ASSERT_EQ(wb::TestProbe::CurveCount(*ge), 1);
    const QList<QPointF> pts = Points(*ge, 1);
    EXPECT_NEAR(At(pts, 0), 0, 1e-3);
    EXPECT_NEAR(At(pts, 1), 0, 1e-3);
    // NRTL by hand at x1 = x2 = 0.5, 343.15 K: G12 = exp(0.2974 * 0.178),
    // G21 = exp(-0.2974 * 1.963), gE/RT = 0.25 (tau21 G21 / (0.5 + 0.5 G21)
    // + tau12 G12 / (0.5 + 0.5 G12)) = 0.30577, gE = 872.4 kJ/kmol.
    EXPECT_NEAR(At(pts, 0.5), 872.4, 2.0);
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
}

// The blanks the user put between the two names of the footer stay for the
// next 2D windows until another databank (or mixture) comes.
TEST_F(Graph2DInMainWindow, FooterPaddingStaysUntilAnotherDatabank) {
    loadEthanolWater();
    QPointer<wb::frmGraph2D> g = draw("graf(2)", "101.325");
    ASSERT_NE(g, nullptr);
    const QString first = wb::TestProbe::Chart(*g).model().footer.text;
    ASSERT_TRUE(first.startsWith(QStringLiteral("(1) Ethanol   ")));
    auto closeWindow = [&] {
        qobject_cast<QMdiSubWindow*>(g->parentWidget())->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(wb::LoadedGraph2D(), nullptr);
    };
    Child<QAction>(g, "mnuTextDesign2")->trigger();
    Child<QPlainTextEdit>(g, "schrift")->setPlainText(QStringLiteral("(1) Ethanol  (2) Wasser"));
    QTest::mouseClick(Child<QPushButton>(g, "cmdSchriftFertig"), Qt::LeftButton);
    closeWindow();

    g = draw("graf(2)", "101.325");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(wb::TestProbe::Chart(*g).model().footer.text,
              QStringLiteral("(1) Ethanol    (2) Wasser"));
    closeWindow();

    loadEthanolWater();  // the databank opened again
    g = draw("graf(2)", "101.325");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(wb::TestProbe::Chart(*g).model().footer.text, first);
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(Graph2DInMainWindow, XyEditorDrawsIntoThe2DWindow) {
    loadEthanolWater();
    w().mnuEditXY_Click();
    auto* xy = qobject_cast<wb::frmManuInput*>(w().Forms().Form(QStringLiteral("frmManuInput")));
    ASSERT_NE(xy, nullptr);
    auto* drawButton = Child<QPushButton>(xy, "cmdDrawManu");
    EXPECT_TRUE(drawButton->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("300\t0.1\n350\t0.5\n400\t0.9"));
    Child<QPushButton>(xy, "cmdClipEinfuegen")->click();
    Child<QRadioButton>(xy, "optIsPoints0")->click();  // as a curve
    drawButton->click();
    QApplication::processEvents();

    wb::frmGraph2D* g = wb::LoadedGraph2D();
    ASSERT_NE(g, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(g->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), w().Area());
    EXPECT_EQ(sub->y(), 0);
    // What the editor turns off.
    EXPECT_TRUE(g->statusBar()->isHidden());
    EXPECT_TRUE(Child<QLabel>(g, "lblMausPosZ")->isHidden());
    for (const char* b : {"cmdTausch", "cmdZInput", "cmdGraphCalc"})
        EXPECT_TRUE(Child<QPushButton>(g, b)->isHidden()) << b;
    EXPECT_FALSE(Child<QPushButton>(g, "cmdDraw")->isEnabled());
    EXPECT_EQ(wb::TestProbe::Chart(*g).model().header.text,
              QStringLiteral("experimentelle Punkte y(T)"));
    // The three points as a curve in the first slot.
    ASSERT_EQ(wb::TestProbe::CurveCount(*g), 1);
    const auto& pts = wb::TestProbe::SeriesOf(*g, 0, 1).points;
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[1], QPointF(350, 0.5));
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].title << ": " << ui_.messages[0].text;
    EXPECT_TRUE(ui_.unexpected.empty());
    shot(&w(), "graph2d_xyeditor_main.png");
}

}  // namespace

}  // namespace graph2d_mainwindow_test
