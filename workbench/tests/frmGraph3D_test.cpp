// The 3D diagram window opened from the main window's menu and driven
// through its controls: surface grid, display options, navigation, axis
// ranges, text design, pictures, printing and templates.
#include "workbench/chart3d/frmgraph3d.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "common/tests/filesizelimit.h"
#include "common/textfile.h"
#include "platform/chart3d/chart3dtemplate.h"
#include "platform/mdi/busycursor.h"
#include "platform/testsupport/probe.h"
#include "thermo/tests/solver_test_support.h"
#include "wbcore/tests/test_support.h"
#include "workbench/diagrams/surface3d.h"
#include "workbench/services/appstate.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/tests/captions_fit.h"
#include "workbench/tests/children.h"
#include "workbench/tests/probes.h"
#include "workbench/tests/shots.h"
#include "workbench/tests/testdialogs.h"
#include "workbench/widgets/widgetkit.h"

namespace frmGraph3D_test {

namespace fs = std::filesystem;
using wb::WS;
namespace c3 = platform::chart3d;

using wbtest::Child;

namespace {

constexpr double kR = 8.31451;

class Graph3D : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_ = {OSTREL_PROGRAM_DIR, work_.str(), false};
        main_ = std::make_unique<wb::mdiOstrel>(ctx_);
        main_->resize(1400, 1000);
        // Benzene (1) / toluene (2), Redlich-Kister gE/RT = A x1 x2, ideal gas.
        wbcore::WorkbenchState& ws = WS();
        ws.thermo = solvertest::MakeGammaPhi({solvertest::kBenzene, solvertest::kToluene},
                                             common::kRedlichKister);
        ws.thermo.models.BinaryParams(1, 1, 2) = 1.0;
        ws.thermo.mix.ComponentInfo[1].Name = "Benzol";
        ws.thermo.mix.ComponentInfo[2].Name = "Toluol";
        ws.thermo.mix.ComponentInfo[1].MeltingPoint = 278.7f;
        ws.thermo.mix.ComponentInfo[2].MeltingPoint = 178.2f;
        ws.Component1Index = 1;
        ws.Component2Index = 2;
        ws.TOutOffset = 273.15;
        ws.FuncUnit = wbcore::kFuncKJPerKmol;
        ws.FuncUnitFactor = 1;
        ws.Chart3DTemplateDir = work_.str();
    }
    void TearDown() override {
        main_.reset();
        EXPECT_TRUE(ui_.unexpected.empty()) << ui_.unexpected.front();
    }

    // Opens the 3D diagram of menu item index through the main window.
    wb::frmGraph3D* open(int index) {
        QAction* a = main_->Menu(QStringLiteral("mnu3DSub(%1)").arg(index));
        EXPECT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled()) << index;
        a->trigger();
        auto* w = qobject_cast<wb::frmGraph3D*>(main_->Forms().Form(QStringLiteral("frmGraph3D")));
        EXPECT_NE(w, nullptr) << index;
        if (w) w->resize(1100, 750);
        return w;
    }
    // Writes a picture of the window when pictures are wanted.
    void shot(QWidget* w, const char* name) {
        if (!wbtest::ShotsWanted()) return;
        main_->show();
        QApplication::processEvents();
        wbtest::Shot(w, QString::fromUtf8(name));
    }
    // The chart of gE in a window of 900 x 560, its view reset and the
    // mouse mode (an option button of the window) chosen.
    c3::SurfaceChart* excessChartIn(const char* mode) {
        main_->show();
        wb::frmGraph3D* w = open(5);
        if (!w) return nullptr;
        qobject_cast<QMdiSubWindow*>(w->parentWidget())->resize(900, 560);
        QApplication::processEvents();
        Child<QPushButton>(w, "cmdReset")->click();
        Child<QRadioButton>(w, mode)->click();
        return w->Chart();
    }
    void setBoxes(wb::frmGraph3D* w, std::array<const char*, 6> v) {
        for (int i = 0; i < 6; ++i)
            Child<QLineEdit>(w, ("coord3(" + std::to_string(i + 1) + ")").c_str())
                ->setText(QString::fromUtf8(v[i]));
    }

    wbtest::TempDir work_;
    wbtest::ScriptedDialogs ui_;
    wbtest::UiScope scope_{ui_};
    wbcore::StartupContext ctx_;
    std::unique_ptr<wb::mdiOstrel> main_;
};

// The chart as it paints itself, into a picture at a pixel ratio of its own,
// whatever the screen's scale.
QImage Drawn(const c3::SurfaceChart* c, qreal ratio) {
    QImage img((QSizeF(c->size()) * ratio).toSize(), QImage::Format_RGB32);
    img.setDevicePixelRatio(ratio);
    QPainter p(&img);
    c3::Render(p, QRectF(QPointF(0, 0), QSizeF(c->size())), c->Style(), c->Data());
    return img;
}

// The lines of the chart-area frame as drawn: the first and last rows and
// columns of which at least nine tenths (of the middle four fifths of the
// picture) have the frame's colour.
struct FrameLines {
    int top = -1, bottom = -1, left = -1, right = -1;
};
FrameLines FrameLinesOf(const QImage& img) {
    const QRgb line = qRgb(64, 64, 64);
    const int w = img.width(), h = img.height();
    const auto rowIsLine = [&](int y) {
        int n = 0;
        for (int x = w / 10; x < w - w / 10; ++x) n += img.pixel(x, y) == line;
        return n >= 0.9 * (w - 2 * (w / 10));
    };
    const auto columnIsLine = [&](int x) {
        int n = 0;
        for (int y = h / 10; y < h - h / 10; ++y) n += img.pixel(x, y) == line;
        return n >= 0.9 * (h - 2 * (h / 10));
    };
    FrameLines f;
    for (int y = 0; y < h; ++y)
        if (rowIsLine(y)) {
            if (f.top < 0) f.top = y;
            f.bottom = y;
        }
    for (int x = 0; x < w; ++x)
        if (columnIsLine(x)) {
            if (f.left < 0) f.left = x;
            f.right = x;
        }
    return f;
}

// A drag with the left button as a user makes it.
void Drag(QWidget* c, QPoint from, QPoint to) {
    QTest::mousePress(c, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), c->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c, &move);
    QTest::mouseRelease(c, Qt::LeftButton, {}, to);
}

}  // namespace

// Each of the eight kinds opens from the menu with its header, axis titles,
// default grid and a surface without holes; the window's grid equals the
// headless one on the catalogue's limits, which the chart's axes show.
TEST_F(Graph3D, EveryKindOpensFromTheMenu) {
    const int items[8] = {0, 1, 2, 3, 5, 6, 7, 8};
    const char* titles[8] = {"p = Fu(x2(L), T)",       "T = Fu(x2(L), p)",
                             "Gleichgewichtsdiagramm", "Gleichgewichtsdiagramm",
                             "Freie Exzessenthalpie",  "Freie Mischungsenthalpie",
                             "Mischungsenthalpie",     "Exzessentropie T*sE"};
    // y: temperature in °C, pressure for the isobaric kinds 1 and 3.
    const char* yTitles[8] = {"t/°C ", "p/kPa", "t/°C ", "p/kPa",
                              "t/°C ", "t/°C ", "t/°C ", "t/°C "};
    const char* zTitles[8] = {
        "p /kPa",         "t/°C ",          "Molenbruch x2(V)", "Molenbruch x2(V)",
        "gE/ (kJ/kmol) ", "gM/ (kJ/kmol) ", "hE/ (kJ/kmol) ",   "(T*sE)/ (kJ/kmol) "};
    for (int k = 0; k < 8; ++k) {
        wb::frmGraph3D* w = open(items[k]);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(WS().Diagram3DType, k);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("3D-Diagramm"));
        EXPECT_EQ(w->Chart()->Style().Header.Text,
                  QString::fromUtf8(titles[k]) + QStringLiteral(", Benzol(1) - Toluol(2)"));
        EXPECT_EQ(w->XLineCount(), 65);
        EXPECT_EQ(w->YLineCount(), 35);
        const auto& g = wb::TestProbe::SurfaceValues(*w);
        ASSERT_EQ(g.Values.size(), 66u * 36u);
        int holes = 0;
        for (float v : g.Values) holes += v == wbdiag::kSurfaceHole;
        EXPECT_EQ(holes, 0) << k;
        wbcore::WorkbenchState copy = WS();
        const wbdiag::SurfaceLimits lim = wbdiag::ShowDiagram3D(copy).Limits;
        wbdiag::SurfaceGrid ref;
        wbdiag::Calc_3DArray(copy, k, lim, 65, 35, ref);
        EXPECT_EQ(ref.Values, g.Values) << k;
        const c3::ChartStyle& s = w->Chart()->Style();
        const c3::SurfaceData& d = w->Chart()->Data();
        EXPECT_EQ(d.Nx, 66);
        EXPECT_EQ(d.Ny, 36);
        EXPECT_EQ(s.X.Min, 0.0);
        EXPECT_EQ(s.X.Max, 1.0);
        EXPECT_EQ(s.Y.Min, lim.YMin);
        EXPECT_EQ(s.Y.Max, lim.YMax);
        EXPECT_EQ(s.Z.Min, lim.ZMin);
        EXPECT_EQ(s.Z.Max, lim.ZMax);
        EXPECT_EQ(d.X0, 0.0f);
        EXPECT_EQ(d.Y0, lim.YMin);
        EXPECT_NEAR(d.Y0 + 35 * d.DY, lim.YMax, 1e-4 * std::fabs(lim.YMax));
        // The busy pointer and the chart's held updates are released.
        EXPECT_EQ(platform::BusyDepth(), 0);
        EXPECT_EQ(platform::TestProbe::BatchLevel(*w->Chart()), 0);
        EXPECT_EQ(s.X.Title, QStringLiteral("Molenbruch x2(L)"));
        EXPECT_EQ(s.Y.Title, QString::fromUtf8(yTitles[k])) << k;
        EXPECT_EQ(s.Z.Title, QString::fromUtf8(zTitles[k])) << k;
        // Only one 3D window at a time.
        int count = 0;
        for (QMdiSubWindow* s : main_->Area()->subWindowList())
            count += qobject_cast<wb::frmGraph3D*>(s->widget()) != nullptr;
        EXPECT_EQ(count, 1);
        if (k == 0) shot(w, "graph3d_bubble_p.png");
        if (k == 4) {
            w->findChild<QAction*>(QStringLiteral("mnuAddIsobars"))->trigger();
            shot(w, "graph3d_ge_contours.png");
        }
    }
    EXPECT_TRUE(ui_.messages.empty());
}

// The x1 x2 stub through the axis-range frame at 300 K, with 10 x steps so
// that x2 = 0.5 is a grid point: gE, delta(M)g, hE and T*sE by hand.
TEST_F(Graph3D, ExcessValuesAndClippingThroughTheRangeFrame) {
    WS().TOutOffset = 0;
    const double want[4] = {623.588, -1105.37, 0, -623.588};
    for (int k = 4; k <= 7; ++k) {
        wb::frmGraph3D* w = open(k + 1);
        ASSERT_NE(w, nullptr);
        Child<QSpinBox>(w, "UpDown1_IsoV")->setValue(10);
        Child<QSpinBox>(w, "UpDown1_IsoT")->setValue(6);
        EXPECT_EQ(Child<QLabel>(w, "lblIsoV")->text(), QStringLiteral("10"));
        w->findChild<QAction*>(QStringLiteral("mnuCoord3"))->trigger();
        EXPECT_EQ(Child<QLineEdit>(w, "coord3(5)")->text(), QStringLiteral("-.01111"));
        EXPECT_EQ(Child<QLabel>(w, "L8")->text(), QStringLiteral("z(min)"));
        setBoxes(w, {"300", "360", "0", "1", "-.01111", ".01111"});
        Child<QPushButton>(w, "cmdCoord3_OK")->click();
        EXPECT_TRUE(Child<QFrame>(w, "fraCoord3Input")->isHidden());
        EXPECT_NEAR(wb::TestProbe::SurfaceValues(*w)(6, 1), want[k - 4], 0.01) << k;
        EXPECT_EQ(wb::TestProbe::SurfaceValues(*w).Values.size(), 11u * 7u);
    }
    // z from 0 to 1000: larger values stored as 1000, negative ones as 0.
    WS().thermo.models.BinaryParams(1, 1, 2) = 2.5;
    wb::frmGraph3D* w = open(5);
    w->findChild<QAction*>(QStringLiteral("mnuCoord3"))->trigger();
    setBoxes(w, {"300", "360", "0", "1", "0", "1000"});
    Child<QPushButton>(w, "cmdCoord3_OK")->click();
    const auto& g = wb::TestProbe::SurfaceValues(*w);
    EXPECT_EQ(g(33, 1), 1000.0f);
    EXPECT_EQ(g(1, 1), 0.0f);
    // The frame takes over the chart's z limits when it opens, also when it
    // is left by "Abbrechen": the next "neu zeichnen" clips at them.
    w->Chart()->Style().Z.Max = 777;
    w->findChild<QAction*>(QStringLiteral("mnuCoord3"))->trigger();
    EXPECT_EQ(Child<QLineEdit>(w, "coord3(6)")->text(), QStringLiteral(" 777"));
    Child<QPushButton>(w, "cmdCoord3_Esc")->click();
    w->findChild<QAction*>(QStringLiteral("mnuIXIY"))->trigger();
    auto* redraw = Child<QPushButton>(w, "cmdNewDraw(0)");
    QTest::mouseClick(redraw, Qt::LeftButton, {}, redraw->rect().center());
    EXPECT_EQ(g(33, 1), 777.0f);
    EXPECT_EQ(g(1, 1), 0.0f);
    EXPECT_TRUE(ui_.messages.empty());
}

// The range frame shows the default limits as the decimals they are: with
// benzene's melting point of the sample databank, 278.68 K, the lower
// temperature is 1.25 Tm = 348.35 K, 75.2 °C; the upper 0.75 Tc(benzene) =
// 0.75 x 562.05 K = 421.5375 K, 148.3875 °C.
TEST_F(Graph3D, RangeFrameShowsTheDefaultLimitsAsTheirDecimals) {
    WS().thermo.mix.ComponentInfo[1].MeltingPoint = 278.68f;
    wb::frmGraph3D* w = open(5);
    ASSERT_NE(w, nullptr);
    w->findChild<QAction*>(QStringLiteral("mnuCoord3"))->trigger();
    EXPECT_EQ(Child<QLineEdit>(w, "coord3(1)")->text(), QStringLiteral(" 75.2"));
    EXPECT_EQ(Child<QLineEdit>(w, "coord3(2)")->text(), QStringLiteral(" 148.3875"));
}

// Inputs the frame refuses: its message, nothing stored, the boxes refilled.
TEST_F(Graph3D, RangeFrameRefusesBadLimits) {
    wb::frmGraph3D* w = open(0);  // T in °C on y, p on z
    ASSERT_NE(w, nullptr);
    const std::string order = "untere Grenzen müssen kleiner als obere Grenzen sein";
    const std::string bad = "es wurde ein unzulässiger Wert eingegeben";
    struct Case {
        std::array<const char*, 6> boxes;
        std::string msg;
    };
    const Case cases[] = {
        {{"20", "80", ".5", ".5", "0", "100"}, order},
        {{"20", "80", "-.1", ".5", "0", "100"}, bad},
        {{"20", "80", "-.1", "-.2", "0", "100"}, bad},
        {{"80", "20", "0", "1", "0", "100"}, order},
        {{"20", "80", "0", "1.2", "0", "100"}, bad},  // x2 above 1
        {{"-280", "80", "0", "1", "0", "100"}, bad},  // below 0 K
        {{"20", "80", "0", "1", "100", "100"}, order},
        {{"20", "80", "0", "1", "0", "1e39"}, bad},  // beyond the float range
    };
    // What the chart shows: its axes and its surface.
    const auto shown = [w] {
        const c3::ChartStyle& s = w->Chart()->Style();
        const c3::SurfaceData& d = w->Chart()->Data();
        return std::make_tuple(s.X.Min, s.X.Max, s.Y.Min, s.Y.Max, s.Z.Min, s.Z.Max, d.X0, d.DX,
                               d.Y0, d.DY, d.Z);
    };
    const auto before = shown();
    for (const Case& c : cases) {
        w->findChild<QAction*>(QStringLiteral("mnuCoord3"))->trigger();
        const QString first = Child<QLineEdit>(w, "coord3(1)")->text();
        setBoxes(w, c.boxes);
        ui_.messages.clear();
        Child<QPushButton>(w, "cmdCoord3_OK")->click();
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].title, "EINGABE-FEHLER");
        EXPECT_EQ(ui_.messages[0].text, c.msg) << c.boxes[0] << " " << c.boxes[2];
        EXPECT_EQ(Child<QLineEdit>(w, "coord3(1)")->text(), first);
        EXPECT_FALSE(Child<QFrame>(w, "fraCoord3Input")->isHidden());
        EXPECT_TRUE(shown() == before) << c.boxes[0] << " " << c.boxes[2];
    }
    // Over pressure (kinds 1 and 3) the lower limit must be above 0 kPa.
    w = open(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Child<QLabel>(w, "L4")->text(), QStringLiteral("p(min)"));
    w->findChild<QAction*>(QStringLiteral("mnuCoord3"))->trigger();
    setBoxes(w, {"0", "200", "0", "1", "20", "150"});
    ui_.messages.clear();
    Child<QPushButton>(w, "cmdCoord3_OK")->click();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, bad);
    setBoxes(w, {"50", "200", "0", "1", "20", "150"});
    Child<QPushButton>(w, "cmdCoord3_OK")->click();
    EXPECT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(w->Chart()->Style().Y.Min, 50.0);
    EXPECT_EQ(w->Chart()->Style().Z.Max, 150.0);
    EXPECT_EQ(w->Chart()->Data().Y0, 50.0f);
    w->findChild<QAction*>(QStringLiteral("mnuCoord3"))->trigger();
    EXPECT_EQ(Child<QLineEdit>(w, "coord3(1)")->text(), QStringLiteral(" 50"));
    Child<QPushButton>(w, "cmdCoord3_Esc")->click();
    // Pure benzene at 50 kPa boils at its Antoine temperature.
    const auto& bz = solvertest::kBenzene;
    const double tb = bz.B / (bz.A - solvertest::kLgMmHgToKPa - std::log10(50.0)) - bz.C;
    EXPECT_NEAR(wb::TestProbe::SurfaceValues(*w)(1, 1), tb, 0.01);
    ui_.messages.clear();
    // Key filter: letters are dropped, a comma becomes a point, Enter moves on.
    QLineEdit* b6 = Child<QLineEdit>(w, "coord3(6)");
    b6->clear();
    QTest::keyClicks(b6, QStringLiteral("1a,5"));
    EXPECT_EQ(b6->text(), QStringLiteral("1.5"));
}

// Mouse modes build the action map, the bars follow the mode, a drag turns
// the view within elevation 0..120 with roll 0, and Reset restores it.
TEST_F(Graph3D, NavigationModesDragAndReset) {
    wb::frmGraph3D* w = open(0);
    ASSERT_NE(w, nullptr);
    w->show();
    c3::SurfaceChart* c = w->Chart();
    auto map = [&] {
        std::vector<int> a;
        for (const auto& e : platform::TestProbe::ActionMap(*c)) a.push_back(e.Action);
        return a;
    };
    EXPECT_EQ(map(), (std::vector<int>{1, 4, 2, 3}));
    QScrollBar* h = Child<QScrollBar>(w, "HScroll");
    QScrollBar* v = Child<QScrollBar>(w, "VScroll");
    Child<QRadioButton>(w, "OptionScale")->click();
    EXPECT_EQ(map(), (std::vector<int>{1, 5, 2, 3}));
    EXPECT_FALSE(h->isEnabled());
    EXPECT_TRUE(v->isEnabled());
    const double scale0 = c->Style().View.Scale;
    v->setValue(v->value() - 30);
    EXPECT_GT(c->Style().View.Scale, scale0);
    Child<QRadioButton>(w, "OptionZoom")->click();
    EXPECT_EQ(map(), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_FALSE(h->isEnabled());
    EXPECT_FALSE(v->isEnabled());
    Child<QRadioButton>(w, "OptionMove")->click();
    EXPECT_EQ(map(), (std::vector<int>{1, 6, 2, 3}));
    EXPECT_TRUE(h->isEnabled());

    Child<QRadioButton>(w, "OptionSpin")->click();
    const double rot0 = c->Style().View.Rotation, elev0 = c->Style().View.Elevation;
    const QPoint mid = c->rect().center();
    QTest::mousePress(c, Qt::LeftButton, {}, mid);
    QMouseEvent move(QEvent::MouseMove, QPointF(mid + QPoint(40, 600)),
                     c->mapToGlobal(QPointF(mid + QPoint(40, 600))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(c, &move);
    QTest::mouseRelease(c, Qt::LeftButton, {}, mid + QPoint(40, 600));
    EXPECT_NEAR(c->Style().View.Rotation, rot0 + 20, 1e-9);
    EXPECT_EQ(c->Style().View.Elevation, 120);
    EXPECT_EQ(c->Style().View.Roll, 0);
    // A horizontal bar step turns the view too.
    h->setValue(h->value() + 30);
    EXPECT_NEAR(c->Style().View.Rotation, rot0 + 35, 1e-9);
    Child<QPushButton>(w, "cmdReset")->click();
    EXPECT_EQ(c->Style().View.Rotation, -35);
    EXPECT_EQ(c->Style().View.Elevation, elev0);
    EXPECT_EQ(c->Style().View.Scale, 1);
    EXPECT_TRUE(Child<QRadioButton>(w, "OptionSpin")->isChecked());
}

// The gE surface dragged as far as the window lets the view go (400 px left
// and 150 down; 200 up to the side view; 200 down to 120 degrees): the cube
// and every axis text stay inside the chart area, nothing is drawn outside it.
TEST_F(Graph3D, DraggedViewsKeepCubeAndTextsInsideTheArea) {
    wb::frmGraph3D* w = open(5);
    ASSERT_NE(w, nullptr);
    w->show();
    c3::SurfaceChart* c = w->Chart();
    // Header, footer and the frames stand on or outside the area's edge by
    // design: left out here.
    c->Style().Header.Text.clear();
    c->Style().Footer.Text.clear();
    c->Style().OuterFrame = false;
    c->Style().AreaFrame = false;
    const QPoint drags[] = {{-400, 150}, {0, -200}, {0, 200}};
    for (const QSize size : {QSize(1100, 750), QSize(700, 520), QSize(560, 640)}) {
        w->resize(size);
        for (const QPoint& drag : drags) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << ", drag "
                                            << drag.x() << ", " << drag.y());
            Child<QPushButton>(w, "cmdReset")->click();
            const QPoint from = c->rect().center();
            QTest::mousePress(c, Qt::LeftButton, {}, from);
            QMouseEvent move(QEvent::MouseMove, QPointF(from + drag),
                             c->mapToGlobal(QPointF(from + drag)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(c, &move);
            QTest::mouseRelease(c, Qt::LeftButton, {}, from + drag);
            const QImage img = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const double k = img.width() / static_cast<double>(c->width());
            const QRectF area = c3::AreaOf(c->Style(), QRectF(c->rect()));
            const QRect inside(QPoint(static_cast<int>(std::floor(area.left() * k)),
                                      static_cast<int>(std::floor(area.top() * k))),
                               QPoint(static_cast<int>(std::ceil(area.right() * k)),
                                      static_cast<int>(std::ceil(area.bottom() * k))));
            const QRgb background = c->Style().Background.rgb();
            int outside = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (!inside.contains(x, y) && img.pixel(x, y) != background) ++outside;
            EXPECT_EQ(outside, 0);
        }
    }
    shot(w, "graph3d_dragged_down.png");
}

// The gE surface enlarged by "Vergrößern" (a drag of 120 pixels up, and
// the vertical bar at its end) or by "Zoom" over a small rectangle: what
// the view no longer holds is cut at the chart area; nothing is drawn
// outside it, under the header neither.
TEST_F(Graph3D, EnlargedViewsStayInsideTheChartArea) {
    main_->show();
    wb::frmGraph3D* w = open(5);
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    c3::SurfaceChart* c = w->Chart();
    // The footer stands inside the area, the header and the frames on or
    // outside its edge by design: left out here. The header keeps its place.
    c->Style().Header.Text = QStringLiteral(" ");
    c->Style().Footer.Text.clear();
    c->Style().OuterFrame = false;
    c->Style().AreaFrame = false;
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(c, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), c->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c, &move);
        QTest::mouseRelease(c, Qt::LeftButton, {}, to);
    };
    const auto outside = [&] {
        const QImage img = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double k = img.width() / static_cast<double>(c->width());
        const QRectF area = c3::AreaOf(c->Style(), QRectF(c->rect()));
        const QRect inside(QPoint(static_cast<int>(std::floor(area.left() * k)),
                                  static_cast<int>(std::floor(area.top() * k))),
                           QPoint(static_cast<int>(std::ceil(area.right() * k)),
                                  static_cast<int>(std::ceil(area.bottom() * k))));
        const QRgb background = c->Style().Background.rgb();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (!inside.contains(x, y) && img.pixel(x, y) != background) ++n;
        return n;
    };
    for (const QSize size : {QSize(1100, 750), QSize(480, 360)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        sub->resize(size);
        QApplication::processEvents();
        ASSERT_FALSE(c->rect().isEmpty());
        const QPoint mid = c->rect().center();

        Child<QPushButton>(w, "cmdReset")->click();
        Child<QRadioButton>(w, "OptionScale")->click();
        const double scale0 = c->Style().View.Scale;
        drag(mid, mid - QPoint(0, 120));
        EXPECT_GT(c->Style().View.Scale, scale0);
        EXPECT_EQ(outside(), 0) << "drag";
        QScrollBar* v = Child<QScrollBar>(w, "VScroll");
        v->setValue(v->minimum());
        EXPECT_EQ(outside(), 0) << "bar";

        Child<QPushButton>(w, "cmdReset")->click();
        Child<QRadioButton>(w, "OptionZoom")->click();
        drag(mid - QPoint(20, 15), mid + QPoint(20, 15));
        EXPECT_GT(c->Style().View.Zoom, 1);
        EXPECT_EQ(outside(), 0) << "zoom";
        shot(w, "graph3d_zoomed.png");
    }
}

// A view enlarged by a drag in "Vergrößern" and eight page clicks on the
// bar beside the chart is cut at the frame line of the chart area: nothing
// of the surface or its texts shows below or right of it, at a pixel ratio
// of 1 and of 2.
TEST_F(Graph3D, EnlargedViewIsCutAtTheFrameLine) {
    c3::SurfaceChart* c = excessChartIn("OptionScale");
    ASSERT_NE(c, nullptr);
    const QPoint mid = c->rect().center();
    Drag(c, mid, mid - QPoint(0, 120));
    QScrollBar* v = Child<QScrollBar>(main_.get(), "VScroll");
    for (int i = 0; i < 8; ++i) v->triggerAction(QAbstractSlider::SliderPageStepSub);
    ASSERT_GT(c->Style().View.Scale, 3);
    const QRgb background = c->Style().Background.rgb();
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage img = Drawn(c, ratio);
        const FrameLines f = FrameLinesOf(img);
        ASSERT_GT(f.bottom, f.top);
        ASSERT_GT(f.right, f.left);
        int below = 0, right = 0;
        for (int y = f.bottom + 1; y < img.height(); ++y)
            for (int x = f.left; x <= f.right; ++x) below += img.pixel(x, y) != background;
        for (int x = f.right + 1; x < img.width(); ++x)
            for (int y = f.top; y <= f.bottom; ++y) right += img.pixel(x, y) != background;
        EXPECT_EQ(below, 0);
        EXPECT_EQ(right, 0);
    }
}

// Mesh lines of a zoomed view run unbroken across the surface: each is one
// stroke, not dashes left by the cells painted after it.
TEST_F(Graph3D, ZoomedMeshLinesRunUnbroken) {
    c3::SurfaceChart* c = excessChartIn("OptionZoom");
    ASSERT_NE(c, nullptr);
    const QPoint mid = c->rect().center();
    Drag(c, mid - QPoint(20, 15), mid + QPoint(20, 15));
    ASSERT_GT(c->Style().View.Zoom, 5);
    const QImage img = Drawn(c, 1);
    const FrameLines f = FrameLinesOf(img);
    // Pieces of the mesh's colour inside the frame, eight neighbours joined.
    const QRgb mesh = qRgb(20, 20, 20);
    const QRect inside(QPoint(f.left + 1, f.top + 1), QPoint(f.right - 1, f.bottom - 1));
    std::vector<char> seen(static_cast<std::size_t>(img.width() * img.height()), 0);
    const auto at = [&](int x, int y) -> char& {
        return seen[static_cast<std::size_t>(y * img.width() + x)];
    };
    int pieces = 0, pixels = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (at(x, y) || img.pixel(x, y) != mesh) continue;
            ++pieces;
            std::vector<QPoint> todo{QPoint(x, y)};
            at(x, y) = 1;
            while (!todo.empty()) {
                const QPoint q = todo.back();
                todo.pop_back();
                ++pixels;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint n(q.x() + dx, q.y() + dy);
                        if (!inside.contains(n) || at(n.x(), n.y()) || img.pixel(n) != mesh)
                            continue;
                        at(n.x(), n.y()) = 1;
                        todo.push_back(n);
                    }
            }
        }
    // About twenty lines cross the zoomed view; dashes would be hundreds.
    EXPECT_GT(pixels, 1000);
    EXPECT_LE(pieces, 40);
}

// In a window as small as a screen of 1920 x 1200 at scale 2 makes it, the
// header stands above the chart area: the frame's top line is drawn whole,
// not hidden behind the header, at a pixel ratio of 1 and of 2.
TEST_F(Graph3D, HeaderStandsAboveTheChartAreaInASmallWindow) {
    main_->show();
    wb::frmGraph3D* w = open(5);
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    c3::SurfaceChart* c = w->Chart();
    for (const QSize size : {QSize(900, 560), QSize(600, 380), QSize(480, 300)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        sub->resize(size);
        QApplication::processEvents();
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(ratio);
            const QImage img = Drawn(c, ratio);
            const FrameLines f = FrameLinesOf(img);
            ASSERT_GE(f.top, 0);
            // The top line from the left line to the right one (their corner
            // pixels aside).
            int gaps = 0;
            for (int x = f.left + 2; x <= f.right - 2; ++x)
                gaps += img.pixel(x, f.top) != qRgb(64, 64, 64);
            EXPECT_EQ(gaps, 0);
            // The header's text above it.
            int dark = 0;
            for (int y = f.top; y < f.top + 4 * ratio; ++y)
                for (int x = f.left + 2; x < f.right - 2; ++x)
                    dark += QColor(img.pixel(x, y)).lightness() < 40;
            EXPECT_EQ(dark, 0);
        }
    }
}

// Display options, the menus Einfügen and Löschen and the design tabs act
// on the chart as the boxes say.
TEST_F(Graph3D, DisplayOptionsMenusAndDesignTabs) {
    wb::frmGraph3D* w = open(5);
    ASSERT_NE(w, nullptr);
    c3::ChartStyle& s = w->Chart()->Style();
    EXPECT_TRUE(s.Solid && s.Shaded && s.SurfaceVisible && s.YLines && !s.XLines && !s.Zoned);
    EXPECT_EQ(s.Front, QColor(0, 0, 255));
    EXPECT_EQ(s.Back, QColor(192, 192, 192));
    EXPECT_FALSE(Child<QCheckBox>(w, "chkIsochorenHalbe")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(w, "opt2Gitter(1)")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(w, "optSM(4)")->isChecked());

    auto trigger = [&](const char* name) {
        w->findChild<QAction*>(QString::fromUtf8(name))->trigger();
    };
    trigger("mnuAddIsobars");
    EXPECT_TRUE(s.Contoured);
    EXPECT_TRUE(Child<QCheckBox>(w, "chkContoured")->isChecked());
    EXPECT_EQ(Child<QTabWidget>(w, "tab3DDesign")->currentIndex(), 2);
    trigger("mnuDelIsobars");
    EXPECT_FALSE(s.Contoured);
    EXPECT_TRUE(Child<QCheckBox>(w, "chkContoured")->isChecked());
    trigger("mnuAddIsobars");
    EXPECT_TRUE(s.Contoured);

    // The contour counter and the number of levels agree.
    Child<QSpinBox>(w, "UpDown1_IsoZ")->setValue(12);
    EXPECT_EQ(Child<QLabel>(w, "LabX")->text(), QStringLiteral("12"));
    EXPECT_EQ(s.ContourLevels, 12);

    trigger("mnuAddProjection");
    EXPECT_TRUE(s.CeilingContours && s.CeilingZones);
    EXPECT_EQ(Child<QTabWidget>(w, "tab3DDesign")->currentIndex(), 1);
    Child<QCheckBox>(w, "chk2Dprojection")->setChecked(true);
    EXPECT_FALSE(s.SurfaceVisible);
    EXPECT_TRUE(s.Zoned && s.Contoured);
    shot(w, "graph3d_ge_2d.png");
    Child<QCheckBox>(w, "chk2Dprojection")->setChecked(false);
    EXPECT_TRUE(s.SurfaceVisible && s.Shaded && !s.Zoned);
    Child<QCheckBox>(w, "chkZoned")->setChecked(true);
    trigger("mnuDelProjection");
    EXPECT_FALSE(s.CeilingContours || s.CeilingZones || s.Zoned || s.Contoured);
    EXPECT_TRUE(s.SurfaceVisible && s.Shaded);
    EXPECT_TRUE(Child<QFrame>(w, "fraTabs3")->isHidden());
    EXPECT_TRUE(Child<QCheckBox>(w, "chkZoned")->isChecked());

    // Mesh lines and their strides.
    Child<QCheckBox>(w, "chkYMesh")->setChecked(true);
    EXPECT_TRUE(s.XLines);
    EXPECT_TRUE(Child<QCheckBox>(w, "chkIsochorenHalbe")->isEnabled());
    Child<QCheckBox>(w, "chkIsochorenHalbe")->setChecked(true);
    EXPECT_EQ(s.XLineStride, 2);
    Child<QCheckBox>(w, "chkIsochorenHalbe")->setChecked(false);
    EXPECT_EQ(s.XLineStride, 0);
    Child<QCheckBox>(w, "chkXMesh")->setChecked(false);
    EXPECT_FALSE(s.YLines);
    EXPECT_FALSE(Child<QCheckBox>(w, "chkIsothermenHalbe")->isEnabled());

    // Grid planes, colour and pattern; frames; chart area.
    Child<QCheckBox>(w, "chkZGrid_YZ")->setChecked(false);
    EXPECT_FALSE(s.Z.GridB);
    ui_.colors.push_back(0x00FF00);
    Child<QPushButton>(w, "cmdGitterFarbe")->click();
    EXPECT_EQ(s.Y.GridColor, QColor(0, 255, 0));
    ui_.colors.push_back(std::nullopt);
    Child<QPushButton>(w, "cmdVFarbe")->click();
    EXPECT_EQ(s.Front, QColor(0, 0, 255));
    ui_.colors.push_back(0xFF8000);
    Child<QPushButton>(w, "cmdVFarbe")->click();
    EXPECT_EQ(s.Front, QColor(255, 128, 0));
    Child<QRadioButton>(w, "opt2Gitter(0)")->click();
    EXPECT_EQ(s.GridPattern, Qt::DotLine);
    Child<QCheckBox>(w, "chkFrame")->setChecked(true);
    EXPECT_TRUE(s.OuterFrame);
    const int top = s.Area.Top, height = s.Area.Height;
    Child<QScrollBar>(w, "scrVOChartArea")->setValue(top + 20);
    EXPECT_EQ(s.Area.Top, top + 20);
    EXPECT_EQ(s.Area.Height, height - 20);
    // "neu zeichnen" takes the line counters.
    Child<QSpinBox>(w, "UpDown1_IsoT")->setValue(80);
    Child<QSpinBox>(w, "UpDown1_IsoT")->setValue(100);
    EXPECT_EQ(w->YLineCount(), 80);
    Child<QPushButton>(w, "cmdNewDraw(1)")->click();
    EXPECT_EQ(wb::TestProbe::SurfaceValues(*w).Rows(), 81);
}

// Texts: header and axis titles edited in the frame, line breaks, fonts and colours.
TEST_F(Graph3D, TextDesign) {
    wb::frmGraph3D* w = open(0);
    ASSERT_NE(w, nullptr);
    c3::ChartStyle& s = w->Chart()->Style();
    w->findChild<QAction*>(QStringLiteral("mnuTextDesign(1)"))->trigger();
    EXPECT_EQ(Child<QLabel>(w, "fraSchriftCaption")->text(), QStringLiteral("Gestaltung Kopftext"));
    auto* box = Child<QPlainTextEdit>(w, "schrift");
    EXPECT_EQ(box->toPlainText(), s.Header.Text);
    box->setPlainText(QStringLiteral("Kopf"));
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    box->insertPlainText(QStringLiteral("Zeile 2"));
    EXPECT_EQ(s.Header.Text, QStringLiteral("Kopf\rZeile 2"));
    EXPECT_EQ(box->toolTip(), QStringLiteral("neue Zeile einfügen: <Strg><Enter>"));
    Child<QCheckBox>(w, "chkTextFrame")->setChecked(true);
    EXPECT_EQ(s.Header.Border, 4);
    Child<QScrollBar>(w, "VScroll1")->setValue(33);
    EXPECT_EQ(s.Header.Top, 33);

    w->findChild<QAction*>(QStringLiteral("mnuTextDesign(4)"))->trigger();
    EXPECT_EQ(box->toPlainText(), QString::fromUtf8("t/°C "));
    EXPECT_FALSE(Child<QCheckBox>(w, "chkTextFrame")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(w, "cmdSchriftHFarbe")->isEnabled());
    box->setPlainText(QString::fromUtf8("Temperatur in °C"));
    EXPECT_EQ(s.Y.Title, QString::fromUtf8("Temperatur in °C"));
    wbcore::FontChoice f;
    f.Name = "DejaVu Serif";
    f.Size = 12;
    f.Bold = true;
    ui_.fonts.push_back(f);
    Child<QPushButton>(w, "cmdFont")->click();
    for (const c3::AxisStyle* a : {&s.X, &s.Y, &s.Z}) {
        EXPECT_EQ(a->TitleFont.Family, QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(a->LabelFont.PointSize, 12);
        EXPECT_TRUE(a->LabelFont.Bold);
    }
    ui_.colors.push_back(0x800000);
    Child<QPushButton>(w, "cmdSchriftVFarbe")->click();
    EXPECT_EQ(s.AxisText, QColor(128, 0, 0));
    // Back to the header: its own text and frame state.
    w->findChild<QAction*>(QStringLiteral("mnuTextDesign(1)"))->trigger();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Kopf\nZeile 2"));
    EXPECT_TRUE(Child<QCheckBox>(w, "chkTextFrame")->isChecked());
    w->findChild<QAction*>(QStringLiteral("mnuAddFooter"))->trigger();
    EXPECT_EQ(Child<QLabel>(w, "fraSchriftCaption")->text(),
              QStringLiteral("Gestaltung Zusatztext"));
}

// Pictures (PNG, SVG, PDF, clipboard), printing into a PDF file, and a
// template round trip; a damaged template is refused whole.
TEST_F(Graph3D, PicturesPrintingAndTemplates) {
    wb::frmGraph3D* w = open(5);
    ASSERT_NE(w, nullptr);
    const fs::path dir = work_.path();
    struct Pic {
        int entry;
        const char* file;
        const char* magic;
    };
    for (const Pic& p : {Pic{1, "a.png", "\x89PNG"}, Pic{2, "a.svg", "<?xml"},
                         Pic{3, "a.pdf", "%PDF"}, Pic{0, "a.bmp", "BM"}}) {
        w->findChild<QAction*>(QStringLiteral("mnuBild(2)"))->trigger();
        auto* cmb = Child<QComboBox>(w, "cmbGraphFormat");
        EXPECT_EQ(cmb->count(), 4);
        cmb->setCurrentIndex(p.entry);
        ui_.files.push_back((dir / p.file).string());
        Child<QPushButton>(w, "cmdPrint")->click();
        std::ifstream in(dir / p.file, std::ios::binary);
        std::string head(5, '\0');
        in.read(head.data(), 5);
        EXPECT_EQ(head.rfind(p.magic, 0), 0u) << p.file;
        EXPECT_TRUE(Child<QFrame>(w, "fraPrintIt")->isHidden());
    }
    // In the device pixels of the screen, as the chart is shown.
    const QImage img(QString::fromStdString((dir / "a.png").string()));
    EXPECT_EQ(img.size(), w->Chart()->size() * w->Chart()->devicePixelRatioF());

    // The list shows its longest entry whole after the shorter clipboard list.
    w->window()->show();
    w->findChild<QAction*>(QStringLiteral("mnuBild(1)"))->trigger();
    Child<QPushButton>(w, "cmdPrint_Esc")->click();
    w->findChild<QAction*>(QStringLiteral("mnuBild(2)"))->trigger();
    QApplication::processEvents();
    auto* frame = Child<QFrame>(w, "fraPrintIt");
    std::string cut;
    for (const std::string& c : wbtest::CutCaptions(frame)) cut += "\n  " + c;
    EXPECT_EQ(cut, "");
    Child<QPushButton>(w, "cmdPrint_Esc")->click();

    w->findChild<QAction*>(QStringLiteral("mnuBild(1)"))->trigger();
    EXPECT_EQ(wb::TestProbe::PictureFormatCode(*w), 3);
    Child<QPushButton>(w, "cmdPrint")->click();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasImage());
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("image/svg+xml")));

    w->findChild<QAction*>(QStringLiteral("mnuBild(3)"))->trigger();
    EXPECT_EQ(wb::TestProbe::PictureFormatCode(*w), 1);
    // A margin typed with a decimal comma is 3.5 cm, not 3.
    auto* left = Child<QLineEdit>(w, "txtLeft_in_cm");
    w->window()->show();
    w->window()->activateWindow();
    left->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), left);
    left->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3,5"));
    EXPECT_EQ(left->text(), QStringLiteral("3.5"));
    EXPECT_DOUBLE_EQ(wb::ReadNumber(left->text()), 3.5);
    wbcore::PrintChoice pc;
    pc.OutputFile = (dir / "print.pdf").string();
    ui_.printers.push_back(pc);
    Child<QPushButton>(w, "cmdPrint")->click();
    EXPECT_GT(fs::file_size(dir / "print.pdf"), 1000u);

    // Template: save, change, load back.
    c3::ChartStyle& s = w->Chart()->Style();
    Child<QCheckBox>(w, "chkZoned")->setChecked(true);
    s.View.Rotation = 60;
    s.Header.Text = QStringLiteral("Vorlage");
    const c3::ChartStyle saved = s;
    const fs::path sub = dir / "vorlagen";
    fs::create_directories(sub);
    ui_.files.push_back((sub / "a.oc3").string());
    w->findChild<QAction*>(QStringLiteral("mnuSaveOC3"))->trigger();
    EXPECT_EQ(WS().Chart3DTemplateDir, sub.string());
    Child<QCheckBox>(w, "chkZoned")->setChecked(false);
    s.View.Rotation = -10;
    s.Header.Text = QStringLiteral("anders");
    ui_.files.push_back((sub / "a.oc3").string());
    w->findChild<QAction*>(QStringLiteral("mnuLoadOC3"))->trigger();
    EXPECT_TRUE(w->Chart()->Style() == saved);
    ASSERT_GE(ui_.fileRequests.size(), 2u);
    EXPECT_EQ(ui_.fileRequests.back().InitialDir, sub.string());
    EXPECT_EQ(ui_.fileRequests.back().Title, "Laden einer abgespeicherten Diagrammvorlage");

    // A damaged template: "Vorlage nicht lesbar", nothing applied.
    {
        std::ofstream bad(sub / "b.oc3", std::ios::binary);
        bad << "OSTREL-OC3 1\r\nView.Elevation=45\r\n";
    }
    const c3::ChartStyle before = w->Chart()->Style();
    ui_.files.push_back((sub / "b.oc3").string());
    w->findChild<QAction*>(QStringLiteral("mnuLoadOC3"))->trigger();
    ASSERT_FALSE(ui_.messages.empty());
    EXPECT_EQ(ui_.messages.back().text.rfind("Vorlage nicht lesbar", 0), 0u);
    EXPECT_TRUE(w->Chart()->Style() == before);
    // Cancelled dialogs change nothing.
    ui_.files.push_back(std::nullopt);
    w->findChild<QAction*>(QStringLiteral("mnuLoadOC3"))->trigger();
    EXPECT_EQ(WS().Chart3DTemplateDir, sub.string());
}

// Every picture, the PDF printed to a file and the template: written whole
// or not at all; the old file stays, no partial or temporary file is left,
// and the message names the file and the cause.
TEST_F(Graph3D, FailedWritesKeepTheOldFile) {
    wb::frmGraph3D* w = open(5);
    ASSERT_NE(w, nullptr);
    const fs::path folder = work_.path() / "ziel";
    const fs::path old = folder / "bild.dat";
    const struct {
        const char* what;
        int entry;      // BMP, PNG, SVG, PDF; 4: printed to a PDF file; 5: template
        int blockedBy;  // 0 full disk, 1 temporary name taken by a folder, 2 no such folder
        const char* why;
    } cases[] = {
        {"BMP, Platte voll", 0, 0, "Datei zu groß"},
        {"PNG, Platte voll", 1, 0, "Datei zu groß"},
        {"SVG, Platte voll", 2, 0, "Datei zu groß"},
        {"PDF, Platte voll", 3, 0, "Datei zu groß"},
        {"Druck in PDF, Platte voll", 4, 0, "nicht erzeugt"},
        {"Vorlage, Platte voll", 5, 0, "Datei zu groß"},
        {"BMP, nicht ersetzbar", 0, 1, "existiert"},
        {"PNG, nicht ersetzbar", 1, 1, "existiert"},
        {"SVG, nicht ersetzbar", 2, 1, "existiert"},
        {"PDF, nicht ersetzbar", 3, 1, "existiert"},
        {"Druck in PDF, nicht ersetzbar", 4, 1, "existiert"},
        {"Vorlage, nicht ersetzbar", 5, 1, "existiert"},
        {"BMP, Ordner fehlt", 0, 2, "Ordner oder Datei nicht gefunden"},
        {"PNG, Ordner fehlt", 1, 2, "Ordner oder Datei nicht gefunden"},
        {"SVG, Ordner fehlt", 2, 2, "Ordner oder Datei nicht gefunden"},
        {"PDF, Ordner fehlt", 3, 2, "Ordner oder Datei nicht gefunden"},
        {"Druck in PDF, Ordner fehlt", 4, 2, "Ordner oder Datei nicht gefunden"},
        {"Vorlage, Ordner fehlt", 5, 2, "Ordner oder Datei nicht gefunden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(folder);
        { std::ofstream(old, std::ios::binary) << "altes Bild"; }
        const fs::path file = c.blockedBy == 2 ? folder / "fehlt" / "bild.dat" : old;
        ui_.messages.clear();
        {
            std::optional<common::testing::FileSizeLimit> limit;
            if (c.blockedBy == 0) limit.emplace(512);
            if (c.blockedBy == 1) fs::create_directories(common::AtomicTempPath(old));
            if (c.entry < 4) {
                w->findChild<QAction*>(QStringLiteral("mnuBild(2)"))->trigger();
                Child<QComboBox>(w, "cmbGraphFormat")->setCurrentIndex(c.entry);
                ui_.files.push_back(file.string());
                Child<QPushButton>(w, "cmdPrint")->click();
            } else if (c.entry == 4) {
                w->findChild<QAction*>(QStringLiteral("mnuBild(3)"))->trigger();
                wbcore::PrintChoice pc;
                pc.OutputFile = file.string();
                ui_.printers.push_back(pc);
                Child<QPushButton>(w, "cmdPrint")->click();
            } else {
                ui_.files.push_back(file.string());
                w->findChild<QAction*>(QStringLiteral("mnuSaveOC3"))->trigger();
            }
        }
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_NE(ui_.messages[0].text.find(file.string()), std::string::npos)
            << ui_.messages[0].text;
        EXPECT_NE(ui_.messages[0].text.find(c.why), std::string::npos) << ui_.messages[0].text;
        std::ifstream in(old, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "altes Bild");
        EXPECT_EQ(wbtest::FilesIn(folder), std::vector<std::string>{"bild.dat"});
        EXPECT_FALSE(fs::exists(folder / "fehlt"));
        fs::remove_all(folder);
    }
    EXPECT_TRUE(ui_.unexpected.empty());
}

// After a template load the design frame shows the loaded style, and the
// delete command for the ceiling projection removes it.
TEST_F(Graph3D, DesignFrameShowsALoadedTemplate) {
    wb::frmGraph3D* w = open(5);
    ASSERT_NE(w, nullptr);
    const fs::path dir = work_.path();
    c3::ChartStyle& s = w->Chart()->Style();
    s.CeilingContours = s.CeilingZones = true;
    s.Front = QColor(200, 20, 20);
    s.X.GridA = !s.X.GridA;
    s.Area.Width = 1000;
    ui_.files.push_back((dir / "decke.oc3").string());
    w->findChild<QAction*>(QStringLiteral("mnuSaveOC3"))->trigger();
    s.CeilingContours = s.CeilingZones = false;
    s.Front = Qt::yellow;
    s.X.GridA = !s.X.GridA;
    s.Area.Width = 800;
    w->Chart()->Changed();
    ui_.files.push_back((dir / "decke.oc3").string());
    w->findChild<QAction*>(QStringLiteral("mnuLoadOC3"))->trigger();
    ASSERT_TRUE(s.CeilingContours);
    w->findChild<QAction*>(QStringLiteral("mnuDiagramLook"))->trigger();
    EXPECT_TRUE(Child<QCheckBox>(w, "chkCeilingCont")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(w, "chkCeilingZon")->isChecked());
    EXPECT_EQ(Child<QCheckBox>(w, "ChkXGrid_XY")->isChecked(), s.X.GridA);
    EXPECT_EQ(Child<QPushButton>(w, "cmdVFarbe")->property("colour").value<QColor>(),
              QColor(200, 20, 20));
    EXPECT_EQ(Child<QScrollBar>(w, "scrHChartArea")->value(), 1000);
    EXPECT_EQ(s.Area.Width, 1000);  // showing the bar does not move the chart
    w->findChild<QAction*>(QStringLiteral("mnuDelProjection"))->trigger();
    EXPECT_FALSE(s.CeilingContours);
    EXPECT_FALSE(s.CeilingZones);
    EXPECT_TRUE(ui_.messages.empty());
}

// A print that cannot start says so; the header's position bar starts where
// the centred header stands and moves it from there.
TEST_F(Graph3D, PrintWithoutPrinterAndCentredHeaderBar) {
    wb::frmGraph3D* w = open(5);
    ASSERT_NE(w, nullptr);
    w->findChild<QAction*>(QStringLiteral("mnuBild(3)"))->trigger();
    wbcore::PrintChoice pc;
    pc.OutputFile = (work_.path() / "kein" / "ordner" / "druck.pdf").string();
    ui_.printers.push_back(pc);
    Child<QPushButton>(w, "cmdPrint")->click();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].text.find("nicht gedruckt"), std::string::npos);
    ui_.messages.clear();

    // The hidden window gets its pending resize, which lays out the chart.
    QResizeEvent resize(QSize(1100, 750), QSize());
    QApplication::sendEvent(w, &resize);
    c3::ChartStyle& s = w->Chart()->Style();
    ASSERT_EQ(s.Header.Left, -1);
    const QRectF rect(w->Chart()->rect());
    ASSERT_GT(rect.width(), 500);
    const int centred = c3::BlockLeft(s, s.Header, rect, w->Chart());
    // Centred over the chart area: its left edge lies well inside the chart.
    EXPECT_GT(centred, 50);
    EXPECT_LT(centred, 900);
    w->findChild<QAction*>(QStringLiteral("mnuTextDesign(1)"))->trigger();
    auto* bar = Child<QScrollBar>(w, "HScroll1");
    EXPECT_EQ(bar->value(), centred);
    EXPECT_EQ(s.Header.Left, -1);  // opening the frame moves nothing
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(s.Header.Left, centred + bar->singleStep());
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(Graph3D, HelpAndReopeningStartsFromTheDefaults) {
    wb::frmGraph3D* w = open(0);
    ASSERT_NE(w, nullptr);
    Child<QPushButton>(w, "cmd3DHelp")->click();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "Hinweis");
    EXPECT_EQ(ui_.messages[0].text.rfind("Falls einmal im Koordinatenraum", 0), 0u);
    Child<QSpinBox>(w, "UpDown1_IsoV")->setValue(20);
    w = open(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->XLineCount(), 65);
    EXPECT_EQ(Child<QLabel>(w, "lblIsoV")->text(), QStringLiteral("65"));
}

// "Optionen" with another function unit, composition measure or temperature
// unit closes the open diagram, whose axes and values are in the old ones;
// the diagram opened again shows the new unit (gE/R in K; mass fractions;
// kelvin, the lower limit 1.25 Tm(benzene) = 1.25 x 278.7 K). The tie-line
// box alone leaves it open.
TEST_F(Graph3D, ClosesOnAnotherUnitInTheOptions) {
    QAction* options = main_->Menu(QStringLiteral("mnuOptions"));
    ASSERT_NE(options, nullptr);
    options->setEnabled(true);
    const struct {
        const char* control;
        bool closes;
        const char *x, *y, *z;
        double yMin;
    } cases[] = {{"optFuUnit_1", true, "Molenbruch x2(L)", "t/°C ", "(gE/R)/ K ", 75.225},
                 {"optConcUnit_1", true, "Massenbruch ksi2(L)", "t/°C ", "gE/ (kJ/kmol) ", 75.225},
                 {"OptTOut_0", true, "Molenbruch x2(L)", "T/K ", "gE/ (kJ/kmol) ", 348.375},
                 {"chk3DKonnoden", false, "Molenbruch x2(L)", "t/°C ", "gE/ (kJ/kmol) ", 75.225}};
    for (const auto& c : cases) {
        WS().FuncUnit = wbcore::kFuncKJPerKmol;
        WS().FuncUnitFactor = 1;
        WS().TOutOffset = 273.15;
        WS().CompositionBasis = wbcore::kMoleFractions;
        ASSERT_NE(open(5), nullptr);  // gE over x2 and t
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QWidget* dlg = QApplication::activeModalWidget();
            ASSERT_NE(dlg, nullptr);
            Child<QAbstractButton>(dlg, c.control)->click();
            Child<QPushButton>(dlg, "cmdOK")->click();
            ran = true;
        });
        options->trigger();
        EXPECT_TRUE(ran) << c.control;
        EXPECT_EQ(platform::TestProbe::IsLoaded(main_->Forms(), QStringLiteral("frmGraph3D")),
                  !c.closes)
            << c.control;
        wb::frmGraph3D* w = open(5);
        ASSERT_NE(w, nullptr);
        const c3::ChartStyle& s = w->Chart()->Style();
        EXPECT_EQ(s.X.Title, QString::fromUtf8(c.x)) << c.control;
        EXPECT_EQ(s.Y.Title, QString::fromUtf8(c.y)) << c.control;
        EXPECT_EQ(s.Z.Title, QString::fromUtf8(c.z)) << c.control;
        EXPECT_NEAR(s.Y.Min, c.yMin, 1e-3) << c.control;
    }
    EXPECT_EQ(WS().Draw3DTieLines, -1);
}

// The design tabs show all seven tabs inside the frame, which stays inside
// the window, and each tab opens by a click on it; "Diagr.-fläche" draws its
// four bars in a sketch of the chart: the edge bars in the margins, the size
// bars in the area, each with a track and a thumb to take hold of. At the
// usual and a larger font (the suite also runs at a screen scale of 2).
TEST_F(Graph3D, DesignTabsAllInViewAndChartAreaSketch) {
    for (const int delta : {0, 4}) {
        SCOPED_TRACE(delta);
        wbtest::LargerFont font(delta);
        wb::frmGraph3D* w = open(0);
        ASSERT_NE(w, nullptr);
        w->window()->show();
        // A window of a size a screen of 1920 x 1200 at scale 2 gives it.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->resize(900, 560);
        QApplication::processEvents();
        w->findChild<QAction*>(QStringLiteral("mnuDiagramLook"))->trigger();
        auto* frame = Child<QFrame>(w, "fraTabs3");
        ASSERT_TRUE(frame->isVisible());
        wbtest::Settle(frame);
        auto* tabs = Child<QTabWidget>(w, "tab3DDesign");
        EXPECT_EQ(tabs->currentIndex(), 6);
        auto* rows = Child<QWidget>(w, "tab3DDesignRows");
        ASSERT_TRUE(rows->isVisible());
        EXPECT_TRUE(wbtest::TabRowsInView(rows, frame));
        for (int i = 0; i < tabs->count(); ++i) {
            auto* tab =
                Child<QAbstractButton>(w, ("tab3DDesignTab(" + std::to_string(i) + ")").c_str());
            ASSERT_TRUE(tab->isVisible()) << i;
            EXPECT_EQ(tab->text(), tabs->tabText(i));
            EXPECT_TRUE(rows->rect().contains(tab->geometry())) << i;
            QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
            EXPECT_EQ(tabs->currentIndex(), i);
            wbtest::Settle(frame);
            EXPECT_EQ(wbtest::CutCaptionText(frame), "") << "tab " << i;
        }
        QTest::mouseClick(Child<QAbstractButton>(w, "tab3DDesignTab(5)"), Qt::LeftButton);
        wbtest::Settle(frame);
        auto* sketch = Child<QWidget>(w, "fraChartAreaSketch");
        ASSERT_TRUE(sketch->isVisible());
        std::map<std::string, QRect> at;
        for (const char* name :
             {"scrVOChartArea", "scrVChartArea", "scrHLChartArea", "scrHChartArea"}) {
            auto* bar = Child<QScrollBar>(w, name);
            at[name] = wbtest::RectIn(bar, sketch);
            EXPECT_TRUE(sketch->rect().contains(at[name])) << name;
            EXPECT_EQ(wbtest::BarUnusable(bar), "");
        }
        // Edge bars in the margins above and left of the area's bars.
        EXPECT_LT(at["scrVOChartArea"].bottom(), at["scrVChartArea"].top());
        EXPECT_LT(at["scrHLChartArea"].right(), at["scrHChartArea"].left());
        EXPECT_LT(at["scrVChartArea"].bottom(), at["scrHChartArea"].top());
        if (wbtest::ShotsWanted()) {
            wbtest::Shot(frame, QStringLiteral("fraTabs3_area_font%1.png").arg(delta));
            wbtest::Shot(w, QStringLiteral("fraTabs3_window_font%1.png").arg(delta));
        }
        main_->Forms().Unload(QStringLiteral("frmGraph3D"));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// "Diagramm-Erscheinung" in a small window and in one as large as the
// screen: the frame keeps within the window below the top bar, "Schließen"
// stands whole in view, and every control of every tab can be scrolled into
// view. The top bar shows its captions whole, in more rows where the window
// is narrow, and the chart stands below it.
TEST_F(Graph3D, DesignTabsScrollEveryControlIntoASmallWindow) {
    main_->show();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (const QSize size : {QSize(480, 360), QSize(660, 520), screen}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        wb::frmGraph3D* w = open(0);
        ASSERT_NE(w, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        sub->resize(size);
        QApplication::processEvents();
        auto* bar = Child<QWidget>(w, "Frame1");
        // Also at a larger font, set while the window is open.
        for (const int delta : {4, 0}) {
            wbtest::LargerFont font(delta);
            EXPECT_EQ(wbtest::CutCaptionText(bar), "") << "font +" << delta;
            for (QWidget* c : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                EXPECT_TRUE(bar->rect().contains(c->geometry())) << c->objectName().toStdString();
            EXPECT_GE(w->Chart()->y(), bar->geometry().bottom());
        }

        w->findChild<QAction*>(QStringLiteral("mnuDiagramLook"))->trigger();
        auto* frame = Child<QFrame>(w, "fraTabs3");
        ASSERT_TRUE(frame->isVisible());
        wbtest::Settle(frame);
        auto* area = Child<QScrollArea>(w, "fraTabs3Scroll");
        ASSERT_NE(area, nullptr);
        const auto inView = [&](const QWidget* c) {
            const QRect port = area->viewport()->rect();
            const QRect r = wbtest::RectIn(c, area->viewport());
            const QRect seen = r & port;
            return w->rect().contains(wbtest::RectIn(area->viewport(), w)) &&
                   seen.width() >= std::min(r.width(), port.width()) &&
                   seen.height() >= std::min(r.height(), port.height());
        };
        // Scrolled as a user scrolls: until the whole control is in view.
        const auto scrollTo = [&](QWidget* c) {
            QApplication::processEvents();
            const QRect r(c->mapTo(area->widget(), QPoint(0, 0)), c->size());
            const QSize port = area->viewport()->size();
            area->ensureVisible(r.center().x(), r.center().y(),
                                std::min(r.width() / 2 + 1, port.width() / 2),
                                std::min(r.height() / 2 + 1, port.height() / 2));
            QApplication::processEvents();
        };
        const QRect frameAt = wbtest::RectIn(frame, w);
        EXPECT_TRUE(w->rect().contains(frameAt));
        EXPECT_GE(frameAt.top(), bar->geometry().bottom());
        auto* close = Child<QPushButton>(w, "cmdCloseTab");
        EXPECT_TRUE(w->rect().contains(wbtest::RectIn(close, w)));
        auto* tabs = Child<QTabWidget>(w, "tab3DDesign");
        for (int i = 0; i < tabs->count(); ++i) {
            auto* tab =
                Child<QAbstractButton>(w, ("tab3DDesignTab(" + std::to_string(i) + ")").c_str());
            scrollTo(tab);
            ASSERT_TRUE(inView(tab)) << i;
            QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
            ASSERT_EQ(tabs->currentIndex(), i);
            wbtest::Settle(frame);
            EXPECT_TRUE(w->rect().contains(wbtest::RectIn(close, w))) << i;
            int controls = 0;
            for (QWidget* c : tabs->widget(i)->findChildren<QWidget*>()) {
                if (!c->isVisibleTo(tabs->widget(i)) || c->objectName().startsWith("qt_")) continue;
                if (!qobject_cast<QAbstractButton*>(c) && !qobject_cast<QLineEdit*>(c) &&
                    !qobject_cast<QAbstractSlider*>(c) && !qobject_cast<QAbstractSpinBox*>(c))
                    continue;
                ++controls;
                scrollTo(c);
                EXPECT_TRUE(inView(c))
                    << tabs->tabText(i).toStdString() << ": " << c->objectName().toStdString();
            }
            EXPECT_GT(controls, 0) << i;
        }
        // Reached as a user reaches it: scrolled to, then clicked.
        tabs->setCurrentIndex(6);
        wbtest::Settle(frame);
        auto* half = Child<QCheckBox>(w, "chkIsochorenHalbe");
        Child<QCheckBox>(w, "chkYMesh")->setChecked(true);
        scrollTo(half);
        QTest::mouseClick(half, Qt::LeftButton, {}, QPoint(4, half->height() / 2));
        EXPECT_TRUE(half->isChecked());
        if (wbtest::ShotsWanted())
            wbtest::Shot(w,
                         QStringLiteral("fraTabs3_%1x%2.png").arg(size.width()).arg(size.height()));
        main_->Forms().Unload(QStringLiteral("frmGraph3D"));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The floating frames as the user handles them: the design tabs dragged by
// their border stay inside the window, Esc in a range box closes its frame,
// Enter in the text box closes the text frame.
TEST_F(Graph3D, FloatingFramesDragAndClose) {
    wb::frmGraph3D* w = open(0);
    ASSERT_NE(w, nullptr);
    w->window()->show();
    w->findChild<QAction*>(QStringLiteral("mnuDiagramLook"))->trigger();
    auto* tabs = Child<QFrame>(w, "fraTabs3");
    ASSERT_FALSE(tabs->isHidden());
    QTest::mousePress(tabs, Qt::LeftButton, {}, QPoint(2, 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(-5000, -5000),
                     tabs->mapToGlobal(QPointF(-5000, -5000)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(tabs, &move);
    QTest::mouseRelease(tabs, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(tabs->pos(), QPoint(0, 0));
    Child<QPushButton>(w, "cmdCloseTab")->click();
    EXPECT_TRUE(tabs->isHidden());

    w->findChild<QAction*>(QStringLiteral("mnuCoord3"))->trigger();
    auto* coord = Child<QFrame>(w, "fraCoord3Input");
    ASSERT_FALSE(coord->isHidden());
    QTest::keyClick(Child<QLineEdit>(w, "coord3(3)"), Qt::Key_Escape);
    EXPECT_TRUE(coord->isHidden());

    w->findChild<QAction*>(QStringLiteral("mnuTextDesign(3)"))->trigger();
    auto* text = Child<QFrame>(w, "fraSchrift");
    ASSERT_FALSE(text->isHidden());
    EXPECT_EQ(w->TextDesignMode(), 3);
    QTest::keyClick(Child<QPlainTextEdit>(w, "schrift"), Qt::Key_Return);
    EXPECT_TRUE(text->isHidden());
    EXPECT_EQ(w->Chart()->Style().X.Title, QStringLiteral("Molenbruch x2(L)"));
}

}  // namespace frmGraph3D_test
