// The 2D diagram window's curve design frame and legend tab, off screen, on
// the ethanol (1) / water (2) T-x diagram (NRTL).
#include "workbench/tests/graph2d_fixture.h"
// clang-format off
#include "workbench/chart2d/frmGraph2D.h"
// clang-format on

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <string>

#include "workbench/chart2d/chartcodes.h"
#include "workbench/services/appstate.h"
#include "workbench/tests/shots.h"
#include "workbench/tests/testdialogs.h"

namespace frmGraph2D_curves_test {

namespace {

using wbcore::WorkbenchState;

class Graph2DCurves : public ::testing::Test {
protected:
    // The window opens on its own, without a main window.
    wb::Graph2DOnItsOwn onItsOwn_;
    void SetUp() override {
        WorkbenchState& ws = wb::WS();
        ws = diagtest::MakeState(solvertest::kEthanol, solvertest::kWater, common::kNrtl);
        gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, -0.178);
        gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, 1.963);
        gemodel_test::SetPairParameter(ws.thermo, 3, 1, 2, 0.2974);
        ws.thermo.mix.ComponentInfo[1].Name = "Ethanol";
        ws.thermo.mix.ComponentInfo[2].Name = "Wasser";
        ws.FixedPressure = solvertest::kAtm;
        ws.CurveSteps = 100;
        ws.ListSeparator = ";";
        wb::Graph2DWindowMemory().TemplateHintPending = false;
        wb::SetUI(&ui);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        wb::OfferedGraph2D().Unload();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wb::SetUI(nullptr);
    }

    wb::frmGraph2D& Open(wb::Graph2DOpening opening = wb::Graph2DOpening::DrawNow) {
        WorkbenchState& ws = wb::WS();
        ws.DiagramType = thermo::kTxIsobar;
        ws.DiagramMode = wbcore::kIsobar;
        wb::frmGraph2D& w =
            wb::ShowGraph2D(opening, wbdiag::ShowDiagram2D(ws, thermo::kTxIsobar).Frame(), false);
        w.resize(800, 600);
        w.show();
        QApplication::processEvents();
        return w;
    }

    template <class T>
    static T* Get(wb::frmGraph2D& w, const QString& name) {
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

    wbtest::ScriptedDialogs ui;
    QTemporaryDir dir;
};

// The colour preset ("Farbe" and the swatch beside it) asks through the
// dialogs; Cancel keeps the preset.
TEST_F(Graph2DCurves, ColourPresetAsksTheDialogs) {
    wb::frmGraph2D& w = Open();
    auto* swatch = Get<QPushButton>(w, "cmdFarbVorwahl");
    ui.colors.push_back(0x208040u);
    Get<QPushButton>(w, "cmdFarbe")->click();
    EXPECT_EQ(swatch->property("colour").value<QColor>(), QColor(0x20, 0x80, 0x40));
    ui.colors.push_back(std::nullopt);
    swatch->click();
    EXPECT_EQ(swatch->property("colour").value<QColor>(), QColor(0x20, 0x80, 0x40));
    EXPECT_TRUE(ui.colors.empty());
}

// Curves drawn after the frame was opened and closed get their tabs when it
// opens again: "Zeichne Kurve" adds slots 3 and 4 to the T-x pair, whose
// tabs are shown, open on a click, style their curve and export it.
TEST_F(Graph2DCurves, CurveTabsFollowCurvesDrawnLater) {
    wb::frmGraph2D& w = Open();
    ASSERT_EQ(wb::TestProbe::CurveCount(w), 2);
    auto* tabs = Get<QTabWidget>(w, "tabKurven");
    const auto shownTabs = [tabs] {
        QStringList t;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i)) t << tabs->tabText(i);
        return t;
    };
    w.findChild<QAction*>("mnuKurvenDesign")->trigger();
    EXPECT_EQ(shownTabs(), (QStringList{"K. 1", "K. 2"}));
    Get<QPushButton>(w, "cmdKurven_OK")->click();
    Get<QPushButton>(w, "cmdDraw")->click();
    ASSERT_EQ(wb::TestProbe::CurveCount(w), 4);
    w.findChild<QAction*>("mnuKurvenDesign")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(shownTabs(), (QStringList{"K. 1", "K. 2", "K. 3", "K. 4"}));
    // Each tab has its place in the bar as drawn, to be clicked.
    QTabBar* bar = tabs->tabBar();
    ASSERT_TRUE(bar->isVisible());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(bar->tabRect(i).isEmpty()) << i;
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << i;
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(tabs->currentIndex(), 2);
    ui.colors.push_back(0x3366CCu);
    Get<QPushButton>(w, "cmdKurvenFarbe3")->click();
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 3).style.lineColor, QColor(0x33, 0x66, 0xCC));
    Get<QPushButton>(w, "cmdClipboard")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), wb::TestProbe::CurveClipboardText(w, 3));
    EXPECT_FALSE(wb::TestProbe::SeriesOf(w, 0, 3).points.empty());
}

// Every control of a curve tab writes into series 1 of the curve group and
// its tag; series 2 stays as it was.
TEST_F(Graph2DCurves, CurveTabControlsReachTheChart) {
    wb::frmGraph2D& w = Open();
    ASSERT_FALSE(wb::TestProbe::CurveSlotFree(w, 1));
    ASSERT_FALSE(wb::TestProbe::CurveSlotFree(w, 2));
    w.findChild<QAction*>("mnuKurvenDesign")->trigger();
    auto* tabs = Get<QTabWidget>(w, "tabKurven");
    EXPECT_EQ(tabs->tabText(0), "K. 1");
    EXPECT_TRUE(tabs->isTabVisible(1));
    EXPECT_FALSE(tabs->isTabVisible(2));
    EXPECT_EQ(tabs->currentIndex(), 0);
    const chart2d::SeriesStyle other = wb::TestProbe::SeriesOf(w, 0, 2).style;

    // Colour: line and symbol, and the button shows it.
    ui.colors.push_back(0x3366CCu);
    auto* farbe = Get<QPushButton>(w, "cmdKurvenFarbe1");
    farbe->click();
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).style.lineColor, QColor(0x33, 0x66, 0xCC));
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).style.symbolColor, QColor(0x33, 0x66, 0xCC));
    EXPECT_EQ(farbe->property("colour").value<QColor>(), QColor(0x33, 0x66, 0xCC));
    // Cancel changes nothing.
    ui.colors.push_back(std::nullopt);
    farbe->click();
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).style.lineColor, QColor(0x33, 0x66, 0xCC));

    // Width.
    Get<QSpinBox>(w, "UpDown1_KBreite1")->setValue(4);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).style.lineWidth, 4);

    // Style list: entry -> pattern code and symbol (list and code order differ).
    auto* stil = Get<QComboBox>(w, "cmbKStil1");
    struct Case {
        int entry, code;
        chart2d::Symbol symbol;
    };
    const chart2d::Symbol dot = wb::chartcodes::Shape(2);
    for (const Case c :
         {Case{0, 1, dot}, Case{2, 4, chart2d::Symbol::None}, Case{3, 3, chart2d::Symbol::None},
          Case{4, 7, chart2d::Symbol::None}, Case{0, 1, dot}, Case{1, 2, chart2d::Symbol::None}}) {
        stil->setCurrentIndex(c.entry);
        EXPECT_EQ(wb::chartcodes::PatternCode(wb::TestProbe::SeriesOf(w, 0, 1).style.pattern),
                  c.code)
            << c.entry;
        EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).style.symbol, c.symbol) << c.entry;
        if (c.code == 1) {
            EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).style.symbolSize, 1);
        }
    }

    // Legend text; an empty text drops the curve out of the legend.
    Get<QLineEdit>(w, "txtLegend1")->setText("Siedelinie");
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 1).legend, "Siedelinie");

    // Tag text and visibility: only this tag hides, the delete item stays.
    Get<QLineEdit>(w, "txtLabel1")->setText("x'");
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 1).text, "x'");
    auto* delLabels = Get<QAction>(w, "mnuDelLabels");
    const bool tag2 = wb::TestProbe::LabelOf(w, 2).visible;
    const bool delEnabled = delLabels->isEnabled();
    Get<QCheckBox>(w, "chkEinzelLabelSichtbar1")->setChecked(false);
    EXPECT_FALSE(wb::TestProbe::LabelOf(w, 1).visible);
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 2).visible, tag2);
    EXPECT_EQ(delLabels->isEnabled(), delEnabled);
    Get<QCheckBox>(w, "chkEinzelLabelSichtbar1")->setChecked(true);
    EXPECT_TRUE(wb::TestProbe::LabelOf(w, 1).visible);
    EXPECT_TRUE(delLabels->isEnabled());

    // "alle unsichtbar" hides every tag and unticks the single boxes; unticked,
    // it shows all tags again while the single boxes stay unticked.
    auto* alle = Get<QCheckBox>(w, "chkLabelNotVisible");
    alle->click();
    ASSERT_TRUE(alle->isChecked());
    EXPECT_FALSE(wb::TestProbe::LabelOf(w, 1).visible);
    EXPECT_FALSE(wb::TestProbe::LabelOf(w, 2).visible);
    EXPECT_FALSE(Get<QCheckBox>(w, "chkEinzelLabelSichtbar1")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>(w, "chkEinzelLabelSichtbar24")->isChecked());
    EXPECT_FALSE(delLabels->isEnabled());
    alle->click();
    EXPECT_TRUE(wb::TestProbe::LabelOf(w, 1).visible);
    EXPECT_TRUE(wb::TestProbe::LabelOf(w, 2).visible);
    EXPECT_FALSE(Get<QCheckBox>(w, "chkEinzelLabelSichtbar1")->isChecked());
    EXPECT_TRUE(delLabels->isEnabled());

    // Tag position: a value past the last point leaves the tag on the last point.
    auto* shift = Get<QScrollBar>(w, "scrShiftLab1");
    const int count = static_cast<int>(wb::TestProbe::SeriesOf(w, 0, 1).points.size());
    ASSERT_GT(count, 10);
    EXPECT_EQ(shift->maximum(), count);
    EXPECT_EQ(shift->value(), wb::TestProbe::LabelOf(w, 1).point + 1);
    shift->setValue(5);
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 1).point, 4);
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 1).series, 0);
    shift->setMaximum(count + 50);
    shift->setValue(count + 20);
    EXPECT_EQ(shift->value(), count);
    EXPECT_EQ(wb::TestProbe::LabelOf(w, 1).point, count - 1);

    // Series 2 untouched.
    const chart2d::SeriesStyle& s2 = wb::TestProbe::SeriesOf(w, 0, 2).style;
    EXPECT_EQ(s2.lineColor, other.lineColor);
    EXPECT_EQ(s2.lineWidth, other.lineWidth);
    EXPECT_EQ(s2.pattern, other.pattern);

    // Re-opening reads colours and styles back from the chart.
    {
        chart2d::ChartModel& m = wb::TestProbe::Chart(w).edit();
        m.groups[0].series[1].style.pattern = chart2d::LinePattern::LongDash;  // no entry
        m.groups[0].series[1].style.lineColor = QColor(200, 10, 10);
    }
    w.findChild<QAction*>("mnuKurvenDesign")->trigger();
    EXPECT_EQ(Get<QComboBox>(w, "cmbKStil2")->currentIndex(), 0);
    EXPECT_EQ(Get<QPushButton>(w, "cmdKurvenFarbe2")->property("colour").value<QColor>(),
              QColor(200, 10, 10));
    // Reading back does not write: the pattern without an entry stays.
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 0, 2).style.pattern, chart2d::LinePattern::LongDash);
}

// The legend switches: one state for "Sichtbar" and the 24 curve-tab boxes,
// the menu items follow, and the tab's settings reach the legend.
TEST_F(Graph2DCurves, LegendTabAndCurveTabBoxesReachTheLegend) {
    wb::frmGraph2D& w = Open();
    auto* sichtbar = Get<QCheckBox>(w, "chkLegend");
    auto* add = Get<QAction>(w, "mnuAddLegend");
    auto* del = Get<QAction>(w, "mnuDelLegend");
    auto* delZeile = Get<QAction>(w, "mnuDelLegendZeile");
    EXPECT_FALSE(wb::TestProbe::Chart(w).model().legend.visible);
    EXPECT_FALSE(sichtbar->isChecked());

    // A box on curve tab 2 ticks "Sichtbar" and every curve tab's box.
    Get<QCheckBox>(w, "chkLegend1_1")->setChecked(true);
    EXPECT_TRUE(wb::TestProbe::Chart(w).model().legend.visible);
    EXPECT_TRUE(sichtbar->isChecked());
    for (int k = 0; k < 24; ++k)
        EXPECT_TRUE(Get<QCheckBox>(w, QStringLiteral("chkLegend1_%1").arg(k))->isChecked()) << k;
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(del->isEnabled());
    EXPECT_TRUE(delZeile->isEnabled());
    // Unticking "Sichtbar" reverses all of it.
    sichtbar->setChecked(false);
    EXPECT_FALSE(wb::TestProbe::Chart(w).model().legend.visible);
    EXPECT_FALSE(Get<QCheckBox>(w, "chkLegend1_23")->isChecked());
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(del->isEnabled());
    EXPECT_FALSE(delZeile->isEnabled());

    // Orientation and frame codes.
    Get<QRadioButton>(w, "optLegOrient0")->setChecked(true);
    EXPECT_EQ(wb::TestProbe::Chart(w).model().legend.orientation, chart2d::Orientation::Horizontal);
    Get<QRadioButton>(w, "optLegOrient1")->setChecked(true);
    EXPECT_EQ(wb::TestProbe::Chart(w).model().legend.orientation, chart2d::Orientation::Vertical);
    Get<QCheckBox>(w, "chkLegFrame")->setChecked(false);
    EXPECT_EQ(wb::TestProbe::Chart(w).model().legend.border, wb::chartcodes::BorderType(0));
    Get<QCheckBox>(w, "chkLegFrame")->setChecked(true);
    EXPECT_EQ(wb::TestProbe::Chart(w).model().legend.border, wb::chartcodes::BorderType(4));

    // Colours; after "transparent" on and off the chosen background returns.
    ui.colors.push_back(0x0000FFu);
    Get<QPushButton>(w, "cmdLegFColor")->click();
    EXPECT_EQ(wb::TestProbe::Chart(w).model().legend.color, QColor(0, 0, 255));
    ui.colors.push_back(0xFFFF00u);
    Get<QPushButton>(w, "cmdLegBColor")->click();
    EXPECT_EQ(wb::TestProbe::Chart(w).model().legend.background, QColor(255, 255, 0));
    auto* transparent = Get<QCheckBox>(w, "chkLegTransparent");
    transparent->setChecked(true);
    EXPECT_EQ(wb::TestProbe::Chart(w).model().legend.background.alpha(), 0);
    transparent->setChecked(false);
    EXPECT_EQ(wb::TestProbe::Chart(w).model().legend.background, QColor(255, 255, 0));

    // Font: taken from the dialog; Cancel changes nothing.
    wbcore::FontChoice fc;
    fc.Name = "Courier";
    fc.Size = 12;
    fc.Bold = true;
    ui.fonts.push_back(fc);
    Get<QPushButton>(w, "cmdLegFont")->click();
    EXPECT_EQ(wb::TestProbe::Chart(w).model().legend.font.family(), "Courier");
    EXPECT_EQ(wb::TestProbe::Chart(w).model().legend.font.pointSizeF(), 12);
    EXPECT_TRUE(wb::TestProbe::Chart(w).model().legend.font.bold());
    ui.fonts.push_back(std::nullopt);
    Get<QPushButton>(w, "cmdLegFont")->click();
    EXPECT_EQ(wb::TestProbe::Chart(w).model().legend.font.family(), "Courier");

    // Position bars: opening the frame shows where the legend stands; the
    // vertical one ends where the legend's bottom meets the chart area's bottom.
    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();
    auto* h = Get<QScrollBar>(w, "scrLegH");
    auto* v = Get<QScrollBar>(w, "scrlegV");
    wb::TestProbe::Chart(w).edit().legend.pos = QPointF(120, 90);
    w.findChild<QAction*>("mnuDesignMore")->trigger();
    EXPECT_EQ(h->value(), 120);
    EXPECT_EQ(v->value(), 90);
    EXPECT_EQ(m.legend.pos, QPointF(120, 90));
    h->setValue(40);
    EXPECT_EQ(m.legend.pos.x(), 40);
    EXPECT_EQ(h->maximum(), static_cast<int>(m.layout.chartArea.width()) + 100);
    v->setValue(30);
    EXPECT_EQ(m.legend.pos.y(), 30);
    const int bottom =
        static_cast<int>(m.layout.chartArea.height() - chart2d::LegendRect(m).height());
    EXPECT_EQ(v->maximum(), bottom);
    v->setValue(bottom + 100);
    EXPECT_EQ(m.legend.pos.y(), bottom);
}

// Curve styles and legend settings set through the controls survive a
// template saved and loaded into a fresh window.
TEST_F(Graph2DCurves, TemplateKeepsCurveStylesAndLegend) {
    wb::frmGraph2D& w = Open();
    w.findChild<QAction*>("mnuKurvenDesign")->trigger();
    ui.colors.push_back(0x804020u);
    Get<QPushButton>(w, "cmdKurvenFarbe2")->click();
    Get<QSpinBox>(w, "UpDown1_KBreite2")->setValue(3);
    Get<QComboBox>(w, "cmbKStil2")->setCurrentIndex(3);
    Get<QLineEdit>(w, "txtLegend2")->setText("Taulinie");
    Get<QLineEdit>(w, "txtLabel2")->setText("y");
    Get<QCheckBox>(w, "chkLegend")->setChecked(true);
    Get<QRadioButton>(w, "optLegOrient0")->setChecked(true);
    Get<QCheckBox>(w, "chkLegFrame")->setChecked(false);
    Get<QCheckBox>(w, "chkLegTransparent")->setChecked(true);
    ui.files.push_back(Path("kurven.oc2"));
    w.findChild<QAction*>("mnuSaveOC2")->trigger();

    wb::OfferedGraph2D().Unload();
    QApplication::processEvents();
    wb::frmGraph2D& fresh = Open(wb::Graph2DOpening::Empty);
    ui.files.push_back(Path("kurven.oc2"));
    fresh.findChild<QAction*>("mnuLoadOC2")->trigger();
    const chart2d::Series& s = wb::TestProbe::SeriesOf(fresh, 0, 2);
    EXPECT_EQ(s.style.lineColor, QColor(0x80, 0x40, 0x20));
    EXPECT_EQ(s.style.symbolColor, QColor(0x80, 0x40, 0x20));
    EXPECT_EQ(s.style.lineWidth, 3);
    EXPECT_EQ(wb::chartcodes::PatternCode(s.style.pattern), 3);
    EXPECT_EQ(s.legend, "Taulinie");
    EXPECT_EQ(wb::TestProbe::LabelOf(fresh, 2).text, "y");
    const chart2d::Legend& l = wb::TestProbe::Chart(fresh).model().legend;
    EXPECT_TRUE(l.visible);
    EXPECT_EQ(l.orientation, chart2d::Orientation::Horizontal);
    EXPECT_EQ(l.border, wb::chartcodes::BorderType(0));
    EXPECT_EQ(l.background.alpha(), 0);

    // The legend tab and the curve tabs' boxes show the loaded legend.
    EXPECT_TRUE(Get<QCheckBox>(fresh, "chkLegend")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(fresh, "chkLegend1_5")->isChecked());
    EXPECT_TRUE(Get<QRadioButton>(fresh, "optLegOrient0")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>(fresh, "chkLegFrame")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(fresh, "chkLegTransparent")->isChecked());
    EXPECT_TRUE(Get<QAction>(fresh, "mnuDelLegend")->isEnabled());
    EXPECT_FALSE(Get<QAction>(fresh, "mnuAddLegend")->isEnabled());

    // The reopened frame shows the loaded style and colour.
    fresh.findChild<QAction*>("mnuKurvenDesign")->trigger();
    EXPECT_EQ(Get<QComboBox>(fresh, "cmbKStil2")->currentIndex(), 3);
    EXPECT_EQ(Get<QPushButton>(fresh, "cmdKurvenFarbe2")->property("colour").value<QColor>(),
              QColor(0x80, 0x40, 0x20));
}

// The design row of a point set writes into its series of the point group.
TEST_F(Graph2DCurves, PointSetRowReachesThePointSeries) {
    wb::frmGraph2D& w = Open();
    auto* stil = Get<QComboBox>(w, "cmbPunktStil3");
    EXPECT_EQ(stil->count(), 16);
    EXPECT_EQ(stil->currentIndex(), 2);  // set i starts on entry i - 1
    EXPECT_EQ(Get<QSpinBox>(w, "UpDown1_PointSize3")->value(), 5);
    struct Case {
        int entry, code;
    };
    for (const Case c : {Case{0, 2}, Case{8, 10}, Case{9, 11}, Case{14, 16}, Case{15, 1}}) {
        stil->setCurrentIndex(c.entry);
        EXPECT_EQ(wb::chartcodes::ShapeCode(wb::TestProbe::SeriesOf(w, 1, 3).style.symbol), c.code)
            << c.entry;
    }
    ui.colors.push_back(0x102030u);
    Get<QPushButton>(w, "cmdPunktFarbe3")->click();
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 1, 3).style.symbolColor, QColor(0x10, 0x20, 0x30));
    ui.colors.push_back(std::nullopt);
    Get<QPushButton>(w, "cmdPunktFarbe3")->click();
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 1, 3).style.symbolColor, QColor(0x10, 0x20, 0x30));
    Get<QSpinBox>(w, "UpDown1_PointSize3")->setValue(8);
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 1, 3).style.symbolSize, 8);
    Get<QLineEdit>(w, "txtLegPoints3")->setText("Messung 1985");
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 1, 3).legend, "Messung 1985");
    EXPECT_EQ(wb::TestProbe::SeriesOf(w, 1, 2).legend, "");
}

// The curve frame, the legend tab and the point frame written as PNG files
// and read back: each picture is the frame at its size with its texts and
// boxes drawn. With OSTREL_SHOTS set they are kept for a look by hand.
TEST_F(Graph2DCurves, FramesRenderToPng) {
    wb::frmGraph2D& w = Open();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto roundTrip = [&](QWidget* frame, const char* file) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(frame->isVisible());
        const QString path = dir.filePath(QString::fromUtf8(file));
        const QPixmap shot = frame->grab();
        ASSERT_TRUE(shot.save(path, "PNG"));
        QImage back;
        ASSERT_TRUE(back.load(path, "PNG"));
        EXPECT_EQ(back.size(), shot.size());
        EXPECT_EQ(back.size(), frame->size() * shot.devicePixelRatio());
        // The frame's captions and boxes: far more than a plain background.
        EXPECT_GT(wbtest::InkPixels(back), back.width() * back.height() / 50);
        wbtest::Shot(back, QString::fromUtf8(file));
    };
    w.findChild<QAction*>("mnuKurvenDesign")->trigger();
    QApplication::processEvents();
    roundTrip(Get<QGroupBox>(w, "fraKurven"), "fraKurven.png");
    w.findChild<QAction*>("mnuDesignMore")->trigger();
    Get<QTabWidget>(w, "tabDesign")->setCurrentIndex(4);
    QApplication::processEvents();
    roundTrip(Get<QGroupBox>(w, "fraTabs"), "fraTabs_legende.png");
    wb::OfferedGraph2D().DrawManualPoints({{0, 2, 0}, {350, 0.25f, 0}, {355, 0.75f, 0}},
                                         nullptr);
    graph2dtest::LookIntoMenu(w, "mnuDesign");
    w.findChild<QAction*>("mnuPunktDesign")->trigger();
    QApplication::processEvents();
    roundTrip(Get<QGroupBox>(w, "fraPunkte"), "fraPunkte.png");
}

}  // namespace

}  // namespace frmGraph2D_curves_test
