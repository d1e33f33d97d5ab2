// The 2D window reached from the other windows through the main window:
// the McCabe-Thiele dialog and the point calculator draw into it, the
// fitting front-end's consistency hand-over and the batch graphs open it
// through the diagram driver and press its hidden buttons.
#include "thermo/tests/gemodel_support.h"
// clang-format off
#include "workbench/chart2d/frmGraph2D.h"
// clang-format on

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/testsupport/nrtl.h"
#include "common/textfile.h"
#include "platform/testsupport/probe.h"
#include "thermo/state.h"
#include "thermo/tests/solver_test_support.h"
#include "wbcore/batchexchange.h"
#include "wbcore/calendar.h"
#include "wbcore/filetext.h"
#include "wbcore/mixtureload.h"
#include "wbcore/resultlog.h"
#include "wbcore/tests/test_support.h"
#include "workbench/diagrams/forms/frmTpxInput.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/tests/mainwindow_fixture.h"
#include "workbench/tests/probes.h"
#include "workbench/tests/testdialogs.h"
#include "workbench/widgets/widgetkit.h"

namespace graph2d_links_test {

using wbtest::Child;

namespace fs = std::filesystem;
using wb::WS;

namespace {

const std::string kProgramDir = OSTREL_PROGRAM_DIR;

using graph2dtest::ConditionAnswer;

// The stage count a label of the McCabe-Thiele dialog shows (" 5 Trennstufen (OS)").
int StageCount(const QWidget* dlg, const char* label) {
    return Child<QLabel>(dlg, label)->text().trimmed().section(QLatin1Char(' '), 0, 0).toInt();
}

class Graph2DLinks : public graph2dtest::MainWindowFixture {
protected:
    // "Thiele-McCabe" from the menu, the condition dialog answered with
    // 101.325 kPa: the x-y window and the dialog are open.
    void openMcCabeThiele() {
        {
            ConditionAnswer answer{QStringLiteral("101.325")};
            menu("mnuThiele")->trigger();
            ASSERT_TRUE(answer.answered());
            ASSERT_FALSE(answer.refused());
        }
        QApplication::processEvents();
        ASSERT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmThieleMcCabe")));
    }
};

// McCabe-Thiele for benzene (1) / toluene (2), ideal liquid, at 101.325 kPa
// from the dialog: the staircase lands in the open x-y window and the counts
// in the dialog. At total reflux (the dialog's RV = 1E+10) the count is the
// Fenske minimum N = ln[(xD/(1-xD)) ((1-xB)/xB)] / ln(alpha) = ln(361)/ln(2.45)
// = 6.6; alpha from the vapour pressures at the two boiling points (benzene
// 101.3 / toluene 39 kPa at 80 °C = 2.6, 240 / 101.3 kPa at 110.6 °C = 2.37,
// Antoine constants of Reid, Prausnitz, Poling): 6 to 8 steps for that spread.
TEST_F(Graph2DLinks, McCabeThieleDialogDrawsTheStaircaseIntoTheXyWindow) {
    loadPair("Benzol", "Toluol", false);
    wbcore::WorkbenchState& ws = WS();
    ASSERT_NO_FATAL_FAILURE(openMcCabeThiele());
    QPointer<wb::frmGraph2D> g = wb::LoadedGraph2D();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(ws.DiagramType, thermo::kXyIsobar);
    QWidget* dlg = w().Forms().Form(QStringLiteral("frmThieleMcCabe"));
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    // The abscissa shows the second component of the pair: loading the
    // dialog swapped the pair in the window, so that benzene, the lower
    // boiling one, is on it.
    EXPECT_EQ(ws.Component1Index, 2);
    EXPECT_EQ(ws.Component2Index, 1);

    // With the x-y window open the dialog can draw.
    QPushButton* calc = Child<QPushButton>(dlg, "cmdCalc");
    ASSERT_TRUE(calc->isEnabled());
    Child<QRadioButton>(dlg, "OptKontDest(0)")->click();
    calc->click();
    QApplication::processEvents();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;

    // Marks at xD, xF, xB and the staircase in the stripping series.
    EXPECT_EQ(wb::TestProbe::SeriesOf(*g, 0, 31).points.size(), 2u);
    EXPECT_NEAR(wb::TestProbe::SeriesOf(*g, 0, 31).points[0].x(), 0.95, 1e-6);
    EXPECT_NEAR(wb::TestProbe::SeriesOf(*g, 0, 32).points[0].x(), 0.5, 1e-6);
    EXPECT_NEAR(wb::TestProbe::SeriesOf(*g, 0, 35).points[0].x(), 0.05, 1e-6);
    const auto& stairs = wb::TestProbe::SeriesOf(*g, 0, 28).points;
    ASSERT_GE(stairs.size(), 9u);
    EXPECT_NEAR(stairs.front().x(), 0.95, 1e-6);
    // Every step ends on the x-y curve: its corner lies on the drawn isobar.
    const QList<QPointF> curve = Points(*g, 1);
    ASSERT_GT(curve.size(), 50);
    auto curveAt = [&](double x) {
        for (qsizetype i = 1; i < curve.size(); ++i)
            if ((curve[i - 1].x() - x) * (curve[i].x() - x) <= 0) {
                const double t = (x - curve[i - 1].x()) / (curve[i].x() - curve[i - 1].x());
                return curve[i - 1].y() + t * (curve[i].y() - curve[i - 1].y());
            }
        return std::nan("");
    };
    EXPECT_NEAR(curveAt(stairs[1].x()), stairs[1].y(), 0.01);

    // The counts reach the dialog: as many as the staircase has steps.
    const int rect = StageCount(dlg, "lblX(8)"), strip = StageCount(dlg, "lblX(9)");
    const int total = rect + strip;
    EXPECT_GE(total, 6);
    EXPECT_LE(total, 8);
    EXPECT_GT(rect, 0);
    EXPECT_GT(strip, 0);
    EXPECT_EQ(static_cast<int>(stairs.size() - 1) / 2, total);
    EXPECT_TRUE(
        Child<QLabel>(dlg, "lblX(8)")->text().endsWith(QStringLiteral(" Trennstufen (OS)")));
    const QString reached = Child<QLabel>(dlg, "lblX(7)")->text();
    const qsizetype eq = reached.indexOf(QStringLiteral(") = "));
    ASSERT_GT(eq, 0) << reached.toStdString();
    EXPECT_LT(reached.mid(eq + 4).toDouble(), 0.05 + 1e-3);
    shot(&w(), "graph2d_links_mccabe.png");

    // A reflux ratio beyond what the dialog keeps (a float) is refused as it
    // is typed or pasted, with the reason: the box shows again the value it
    // had, never a part of the number typed ("1E3"), and that value is kept.
    auto* rv = Child<wb::NumberBox>(dlg, "txtX(3)");
    ASSERT_EQ(rv->text(), QStringLiteral(" 1E+10"));
    const auto typeOver = [rv](const char* keys) {
        QTest::keyClick(rv, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(rv, QString::fromUtf8(keys));
    };
    rv->setFocus();
    // Keys after the refused one are refused with it ("1E+399" is not "9").
    for (const char* typed : {"1E+39", "1E39", "-3.5e+38", "1e+999", "1E+399"}) {
        SCOPED_TRACE(typed);
        typeOver(typed);
        EXPECT_EQ(rv->text(), QStringLiteral(" 1E+10"));
        EXPECT_EQ(ws.McReflux, 1e10f);
        EXPECT_TRUE(
            wb::TestProbe::LastRefusal(*rv).startsWith(QStringLiteral("Nicht übernommen: „")))
            << wb::TestProbe::LastRefusal(*rv).toStdString();
        EXPECT_TRUE(wb::TestProbe::LastRefusal(*rv).endsWith(
            QStringLiteral("“ ist zu groß für dieses Feld (Betrag höchstens 3.4E+38).")))
            << wb::TestProbe::LastRefusal(*rv).toStdString();
    }
    // The refusal names the number typed up to the refused key.
    typeOver("1E+39");
    EXPECT_EQ(wb::TestProbe::LastRefusal(*rv),
              QStringLiteral("Nicht übernommen: „1E+39“ ist zu groß für "
                             "dieses Feld (Betrag höchstens 3.4E+38)."));
    // The largest float passes, "+" as the exponent's sign included.
    typeOver("3.4E+38");
    EXPECT_EQ(rv->text(), QStringLiteral("3.4E+38"));
    EXPECT_EQ(ws.McReflux, 3.4e38f);
    typeOver("1E3");
    EXPECT_EQ(ws.McReflux, 1000.0f);
    // "Berechnen" after a refused entry runs with the value the box shows.
    typeOver("1E+39");
    EXPECT_EQ(rv->text(), QStringLiteral("1E3"));
    EXPECT_EQ(ws.McReflux, 1000.0f);
    rv->selectAll();
    EXPECT_FALSE(rv->PasteText(QStringLiteral("1E+39")));
    EXPECT_FALSE(wb::TestProbe::LastRefusal(*rv).isEmpty());
    EXPECT_EQ(rv->text(), QStringLiteral("1E3"));
    // A refused reflux ratio leaves no staircase of the one before.
    typeOver("0");
    calc->click();
    QApplication::processEvents();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Das Rücklaufverhältnis muss größer 0 sein.");
    EXPECT_EQ(rv->text(), QStringLiteral(" 0"));
    for (int n : {27, 28, 29, 30, 31, 32, 35})
        EXPECT_TRUE(wb::TestProbe::SeriesOf(*g, 0, n).points.empty()) << n;
    EXPECT_EQ(Child<QLabel>(dlg, "lblX(8)")->text(), QStringLiteral("0 Trennstufen (OS)"));
    EXPECT_EQ(Child<QLabel>(dlg, "lblX(9)")->text(), QStringLiteral("0 Trennstufen (US)"));
    // The next accepted one draws again.
    typeOver("3");
    ui_.messages.clear();
    calc->click();
    QApplication::processEvents();
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_FALSE(wb::TestProbe::SeriesOf(*g, 0, 28).points.empty());

    // Closing the diagram takes the dialog along and the dialog can no
    // longer draw.
    qobject_cast<QMdiSubWindow*>(g->parentWidget())->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmThieleMcCabe")));
    EXPECT_TRUE(ui_.unexpected.empty());
}

// The dialog's "Schließen" after a drawn staircase unloads the x-y window,
// whose closing unloads the dialog while its own button handler still runs:
// both go, and the program goes on (the window is deleted after the handler).
TEST_F(Graph2DLinks, McCabeThieleCloseAfterDrawingClosesBothWindows) {
    loadPair("Benzol", "Toluol", false);
    ASSERT_NO_FATAL_FAILURE(openMcCabeThiele());
    QPointer<wb::frmGraph2D> g = wb::LoadedGraph2D();
    ASSERT_NE(g, nullptr);
    QPointer<QWidget> dlg = w().Forms().Form(QStringLiteral("frmThieleMcCabe"));
    ASSERT_NE(dlg, nullptr);
    QTest::mouseClick(Child<QRadioButton>(dlg, "OptKontDest(0)"), Qt::LeftButton);
    const std::pair<const char*, const char*> entries[] = {
        {"txtX(3)", "3"}, {"txtX(0)", "0.8"}, {"txtX(1)", "0.3"}, {"txtX(2)", "0.05"}};
    for (const auto& [box, value] : entries) {
        QLineEdit* e = Child<QLineEdit>(dlg, box);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(value));
    }
    QTest::mouseClick(Child<QPushButton>(dlg, "cmdCalc"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    EXPECT_GT(StageCount(dlg, "lblX(8)") + StageCount(dlg, "lblX(9)"), 0);

    QTest::mouseClick(Child<QPushButton>(dlg, "cmdClose"), Qt::LeftButton);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dlg, nullptr);
    EXPECT_EQ(g, nullptr);
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmThieleMcCabe")));
    EXPECT_EQ(wb::LoadedGraph2D(), nullptr);
    EXPECT_TRUE(ui_.unexpected.empty());

    // The menu opens the dialog again.
    {
        ConditionAnswer answer{QStringLiteral("101.325")};
        menu("mnuThiele")->trigger();
        ASSERT_TRUE(answer.answered());
    }
    QApplication::processEvents();
    EXPECT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmThieleMcCabe")));
}

// McCabe-Thiele in continuous operation, xD 0.8, xF 0.3, xB 0.05: a refused
// run after a drawn one (reflux 0, a feed above the top) clears every result
// the dialog showed, the minimum reflux ratio included, and leaves no row for
// the protocol; the next accepted run gives a row again.
TEST_F(Graph2DLinks, McCabeThieleRefusalLeavesNoResultBehind) {
    loadPair("Benzol", "Toluol", false);
    ASSERT_NO_FATAL_FAILURE(openMcCabeThiele());
    QWidget* dlg = w().Forms().Form(QStringLiteral("frmThieleMcCabe"));
    ASSERT_NE(dlg, nullptr);
    QTest::mouseClick(Child<QRadioButton>(dlg, "OptKontDest(0)"), Qt::LeftButton);
    const auto enter = [&](const char* box, const char* value) {
        QLineEdit* e = Child<QLineEdit>(dlg, box);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(value));
    };
    const auto shown = [&](const char* label) { return Child<QLabel>(dlg, label)->text(); };
    const auto calculate = [&](const char* top, const char* feed, const char* bottom,
                               const char* rv) {
        enter("txtX(0)", top);
        enter("txtX(1)", feed);
        enter("txtX(2)", bottom);
        enter("txtX(3)", rv);
        ui_.messages.clear();
        QTest::mouseClick(Child<QPushButton>(dlg, "cmdCalc"), Qt::LeftButton);
        QApplication::processEvents();
    };
    struct Refusal {
        const char *top, *feed, *bottom, *rv, *message;
    };
    const Refusal refusals[] = {
        {"0.8", "0.3", "0.05", "0", "Das Rücklaufverhältnis muss größer 0 sein."},
        {"0.95", "0.97", "0.9", "3",
         "Beachten Sie:\r\n- 0 < x2 <1\r\n- x2(Sumpf) <= x2(Feed) < x2(Kopf)"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.message);
        calculate("0.8", "0.3", "0.05", "3");
        ASSERT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
        EXPECT_TRUE(shown("lblX(7)").startsWith(QStringLiteral("(1) = 0.0")))
            << shown("lblX(7)").toStdString();
        EXPECT_EQ(shown("lblKsi(3)"), QStringLiteral("x"));
        EXPECT_GT(shown("lblX(5)").toDouble(), 0);
        EXPECT_FALSE(shown("lblX(12)").isEmpty());

        calculate(r.top, r.feed, r.bottom, r.rv);
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text, r.message);
        EXPECT_EQ(shown("lblX(7)"), QString());
        EXPECT_EQ(shown("lblKsi(3)"), QString());
        EXPECT_EQ(shown("lblX(5)"), QStringLiteral(" ?"));
        EXPECT_EQ(shown("lblX(8)"), QStringLiteral("0 Trennstufen (OS)"));
        EXPECT_EQ(shown("lblX(9)"), QStringLiteral("0 Trennstufen (US)"));
        EXPECT_EQ(shown("lblX(12)"), QString());
        EXPECT_EQ(shown("lblX(13)"), QString());
        shot(dlg, "mccabe_refused.png");

        // Nothing to record: "Ergebnis protokollieren" says so and takes no row.
        QTest::mouseClick(Child<QPushButton>(dlg, "cmdProtokoll"), Qt::LeftButton);
        QWidget* protocol = w().Forms().Form(QStringLiteral("frmDistProtokoll"));
        ASSERT_NE(protocol, nullptr);
        ui_.messages.clear();
        QTest::mouseClick(Child<QPushButton>(protocol, "cmdProtokoll"), Qt::LeftButton);
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text,
                  "Es liegt kein Ergebnis der Trennstufenberechnung vor.\r\n"
                  "Berechnen Sie die Trennstufen erneut.");
        EXPECT_EQ(WS().DistLog.Count, 0);
        w().Forms().Unload(QStringLiteral("frmDistProtokoll"));
    }
    // An accepted run is recorded.
    calculate("0.8", "0.3", "0.05", "3");
    ASSERT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    QTest::mouseClick(Child<QPushButton>(dlg, "cmdProtokoll"), Qt::LeftButton);
    QWidget* protocol = w().Forms().Form(QStringLiteral("frmDistProtokoll"));
    ASSERT_NE(protocol, nullptr);
    QTest::mouseClick(Child<QPushButton>(protocol, "cmdProtokoll"), Qt::LeftButton);
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    EXPECT_EQ(WS().DistLog.Count, 1);
    EXPECT_FLOAT_EQ(WS().DistLog.Table(1, 1), 3.0f);
    w().Forms().Unload(QStringLiteral("frmDistProtokoll"));
    EXPECT_TRUE(ui_.unexpected.empty());
}

namespace {

// Benzene (the lighter) and toluene, ideal liquid and vapour, Antoine
// constants of Reid, Prausnitz and Poling: the dew point's liquid for a
// vapour y of benzene, and the bubble point of a liquid x of benzene (K).
double LiquidFromVapour(double y, double p) {
    double lo = 250, hi = 450;
    for (int k = 0; k < 200; ++k) {
        const double T = (lo + hi) / 2;
        const double s = y * p / solvertest::AntoineKPa(solvertest::kBenzene, T) +
                         (1 - y) * p / solvertest::AntoineKPa(solvertest::kToluene, T);
        (s > 1 ? lo : hi) = T;  // too cold: the liquid would need more than all
    }
    return y * p / solvertest::AntoineKPa(solvertest::kBenzene, lo);
}

double BubbleK(double x, double p) {
    double lo = 250, hi = 450;
    for (int k = 0; k < 200; ++k) {
        const double T = (lo + hi) / 2;
        (x * solvertest::AntoineKPa(solvertest::kBenzene, T) +
                     (1 - x) * solvertest::AntoineKPa(solvertest::kToluene, T) >
                 p
             ? hi
             : lo) = T;
    }
    return lo;
}

// The construction by hand for a saturated liquid feed: from (xD, xD) a step
// to the equilibrium curve and back to the operating line (the stripping
// line once a liquid lies below the feed), until a liquid lies below xB.
struct HandStages {
    int rect = 0, strip = 0;
    double x = 0;  // liquid of the last step
};
HandStages HandMcCabe(double xD, double xF, double xB, double R, double p) {
    const double sE = R / (R + 1), bE = xD / (R + 1);
    const double sS = (sE * xF + bE - xB) / (xF - xB), bS = xB * (1 - sS);
    HandStages h;
    bool enriching = true;
    int stage = 0;
    double x = xD, y = xD;
    while (stage < 100) {
        x = LiquidFromVapour(y, p);
        ++stage;
        if (enriching && x < xF) {
            h.rect = stage - 1;
            enriching = false;
        }
        y = enriching ? sE * x + bE : sS * x + bS;
        if (x < xB) break;
    }
    h.strip = stage - h.rect;
    h.x = x;
    return h;
}

// The fields of a CSV line (the empty one after a closing separator too).
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == ';')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::vector<fs::path> CsvFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".CSV") out.push_back(e.path());
    return out;
}

}  // namespace

class McCabeProtocol : public Graph2DLinks {
protected:
    // Benzene / toluene, ideal, the dialog open in continuous operation.
    void SetUp() override {
        Graph2DLinks::SetUp();
        loadPair("Benzol", "Toluol", false);
        ASSERT_NO_FATAL_FAILURE(openMcCabeThiele());
        dlg_ = w().Forms().Form(QStringLiteral("frmThieleMcCabe"));
        ASSERT_NE(dlg_, nullptr);
        QTest::mouseClick(Child<QRadioButton>(dlg_, "OptKontDest(0)"), Qt::LeftButton);
    }
    void enter(const char* box, const char* value) {
        QLineEdit* e = Child<QLineEdit>(dlg_, box);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(value));
    }
    // "Berechnen + Zeichnen" for top, feed, bottom and reflux.
    void calculate(const char* top, const char* feed, const char* bottom, const char* rv) {
        enter("txtX(0)", top);
        enter("txtX(1)", feed);
        enter("txtX(2)", bottom);
        enter("txtX(3)", rv);
        ui_.messages.clear();
        QTest::mouseClick(Child<QPushButton>(dlg_, "cmdCalc"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The dialog's "protokollieren": the protocol window.
    QWidget* openProtocol() {
        QTest::mouseClick(Child<QPushButton>(dlg_, "cmdProtokoll"), Qt::LeftButton);
        return w().Forms().Form(QStringLiteral("frmDistProtokoll"));
    }
    void takeRow(QWidget* protocol) {
        QTest::mouseClick(Child<QPushButton>(protocol, "cmdProtokoll"), Qt::LeftButton);
    }
    static std::string named(QWidget* protocol) {
        return Child<QLabel>(protocol, "lblProtText2")->text().toStdString();
    }
    // "Optionen", the output temperature in K (item 0) or °C (1), "OK".
    void temperatureUnit(int item) {
        bool answered = false;
        QTimer::singleShot(0, [&] {
            QWidget* dlg = QApplication::activeModalWidget();
            ASSERT_NE(dlg, nullptr);
            ASSERT_EQ(dlg->objectName(), QStringLiteral("frmOptions"));
            Child<QRadioButton>(dlg, QStringLiteral("OptTOut_%1").arg(item))->click();
            Child<QPushButton>(dlg, "cmdOK")->click();
            answered = true;
        });
        menu("mnuOptions")->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(answered);
    }
    QWidget* dlg_ = nullptr;
};

// Benzene / toluene at 101.325 kPa, 0.95 / 0.5 / 0.05, RV 3: the row taken in
// the open protocol is written as a McCabe-Thiele row when "Aktivitäts-
// koeffizienten ..." is chosen next, its values those of the construction by
// hand (4 + 5 stages, benzene 0.049 reached; bubble points 108.4 and 81.1 °C).
// A second protocol whose file cannot be written keeps its row through the
// menu and writes it, in its own layout, when the program ends.
TEST_F(McCabeProtocol, RowsGoToTheirOwnLogWhateverMenuFollows) {
    const double p = 101.325;
    const HandStages hand = HandMcCabe(0.95, 0.5, 0.05, 3, p);
    ASSERT_EQ(hand.rect, 4);
    ASSERT_EQ(hand.strip, 5);
    calculate("0.95", "0.5", "0.05", "3");
    ASSERT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    EXPECT_EQ(StageCount(dlg_, "lblX(8)"), hand.rect);
    EXPECT_EQ(StageCount(dlg_, "lblX(9)"), hand.strip);
    QWidget* protocol = openProtocol();
    ASSERT_NE(protocol, nullptr);
    takeRow(protocol);
    const std::string logName = named(protocol);
    ASSERT_FALSE(logName.empty());

    menu("calc(3)")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmDistProtokoll")));
    EXPECT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmCalcInput")));
    ASSERT_EQ(CsvFiles(work_.path()).size(), 1u);
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(work_.path() / logName, lines));
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Thiele-McCabe method");
    EXPECT_EQ(lines[lines.size() - 2].rfind("#row;RR; NTP;x(1),F;x(2),F;x(1),B;", 0), 0u)
        << lines[lines.size() - 2];
    const std::vector<std::string> row = Fields(lines.back());
    ASSERT_EQ(row.size(), 12u) << lines.back();
    const double offset = WS().TOutOffset;
    const struct {
        int column;
        double value, tolerance;
    } expected[] = {
        {0, 1, 0},
        {1, 3, 0},
        {2, double(hand.rect + hand.strip), 0},
        {3, 0.5, 1e-6},
        {4, 0.5, 1e-6},
        {5, hand.x, 3e-3},
        {6, 1 - hand.x, 3e-3},
        {7, 0.95, 1e-6},
        {8, 0.05, 1e-6},
        {9, BubbleK(hand.x, p) - offset, 0.3},
        {10, BubbleK(0.95, p) - offset, 0.3},
    };
    for (const auto& e : expected)
        EXPECT_NEAR(std::stod(row[static_cast<std::size_t>(e.column)]), e.value, e.tolerance)
            << "column " << e.column << ": " << lines.back();

    // A protocol whose file cannot be written: a folder has its name.
    ASSERT_NO_FATAL_FAILURE(openMcCabeThiele());
    dlg_ = w().Forms().Form(QStringLiteral("frmThieleMcCabe"));
    QTest::mouseClick(Child<QRadioButton>(dlg_, "OptKontDest(0)"), Qt::LeftButton);
    calculate("0.95", "0.5", "0.05", "3");
    ASSERT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    protocol = openProtocol();
    ASSERT_NE(protocol, nullptr);
    takeRow(protocol);
    const std::string second = named(protocol);
    ASSERT_NE(second, logName);
    fs::create_directories(work_.path() / second);
    menu("calc(3)")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].text.find(second), std::string::npos) << ui_.messages[0].text;
    EXPECT_NE(ui_.messages[0].text.find("Die protokollierten Zeilen bleiben erhalten."),
              std::string::npos);
    // The way cleared, the end of the program writes the row in its layout.
    fs::remove(work_.path() / second);
    ui_.messages.clear();
    EXPECT_TRUE(w().close());
    EXPECT_TRUE(ui_.questions.empty());
    lines.clear();
    ASSERT_TRUE(common::ReadTextLines(work_.path() / second, lines));
    EXPECT_EQ(lines[1], "Thiele-McCabe method");
    EXPECT_EQ(lines.back().rfind("1;3;9;0.5;0.5;0.0", 0), 0u) << lines.back();
    EXPECT_TRUE(ui_.unexpected.empty());
}

// RV 3 shown in °C and taken; "Optionen" -> K and the same result taken
// again; then "Berechnen + Zeichnen" in K and taken. Each file's temperature
// heads name the unit of the values below them: the two rows of the result
// shown in °C in one file under "t(B)/°C; t(T)/°C" (the bubble points by
// hand), the row computed in K in another under "T(B)/K; T(T)/K".
TEST_F(McCabeProtocol, RowsKeepTheTemperatureUnitTheyWereComputedIn) {
    const double p = 101.325;
    const HandStages hand = HandMcCabe(0.95, 0.5, 0.05, 3, p);
    const double bottom = BubbleK(hand.x, p), top = BubbleK(0.95, p);
    ASSERT_NO_FATAL_FAILURE(temperatureUnit(1));
    calculate("0.95", "0.5", "0.05", "3");
    ASSERT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    QWidget* protocol = openProtocol();
    ASSERT_NE(protocol, nullptr);
    takeRow(protocol);
    ASSERT_NO_FATAL_FAILURE(temperatureUnit(0));
    takeRow(protocol);
    calculate("0.95", "0.5", "0.05", "3");
    takeRow(protocol);
    protocol->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;

    struct Expected {
        const char* heads;
        const char* legend;
        std::size_t rows;
        double offset;
    };
    const Expected celsius{"t(B)/°C; t(T)/°C;", "t(B)/°C; t(T)/°C; bottoms/top temperature", 2,
                           273.15};
    const Expected kelvin{"T(B)/K; T(T)/K;", "T(B)/K; T(T)/K; bottoms/top temperature", 1, 0};
    const std::vector<fs::path> files = CsvFiles(work_.path());
    ASSERT_EQ(files.size(), 2u);
    int seen = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::vector<std::string> lines;
        ASSERT_TRUE(wbcore::ReadAnsiLines(file, lines));
        ASSERT_GT(lines.size(), 8u);
        const Expected& e = lines[5] == celsius.legend ? celsius : kelvin;
        seen |= &e == &celsius ? 1 : 2;
        EXPECT_EQ(lines[5], e.legend);
        ASSERT_EQ(lines.size(), 14 + e.rows);
        const std::string& heads = lines[lines.size() - 1 - e.rows];
        EXPECT_EQ(heads.substr(heads.size() - std::string(e.heads).size()), e.heads) << heads;
        for (std::size_t r = lines.size() - e.rows; r < lines.size(); ++r) {
            const std::vector<std::string> row = Fields(lines[r]);
            ASSERT_EQ(row.size(), 12u) << lines[r];
            EXPECT_NEAR(std::stod(row[9]), bottom - e.offset, 0.3) << lines[r];
            EXPECT_NEAR(std::stod(row[10]), top - e.offset, 0.3) << lines[r];
        }
    }
    EXPECT_EQ(seen, 3);
    EXPECT_TRUE(ui_.unexpected.empty());
}

// "Beenden" with two protocols pending: a McCabe-Thiele row whose log a
// folder blocks, and an activity row. "Nein" keeps the program; the folder
// removed, "Beenden" again writes what is left: each row lies in exactly
// one file, the McCabe-Thiele row under the name its window showed, and no
// word of another session for the log this workbench wrote itself.
TEST_F(McCabeProtocol, ExitAgainWritesEachRowOnce) {
    calculate("0.95", "0.5", "0.05", "3");
    QWidget* protocol = openProtocol();
    ASSERT_NE(protocol, nullptr);
    takeRow(protocol);
    const std::string dist = named(protocol);
    fs::create_directories(work_.path() / dist);
    menu("calc(3)")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(ui_.messages.size(), 1u);  // the protocol could not be written
    ui_.messages.clear();
    QWidget* in = w().Forms().Form(QStringLiteral("frmCalcInput"));
    ASSERT_NE(in, nullptr);
    dlg_ = in;  // enter() types into the input window now
    enter("txtCInput(1)", "1");
    enter("txtCInput(2)", "1");
    Child<QRadioButton>(in, "optTUnit(0)")->click();
    enter("txtT", "350");
    Child<QPushButton>(in, "cmdWeiter")->click();
    QWidget* out = w().Forms().Form(QStringLiteral("frmCalcOut"));
    ASSERT_NE(out, nullptr);
    Child<QPushButton>(out, "cmdProtokoll")->click();
    const std::string calc = WS().LogFileName;
    ASSERT_NE(calc, dist);

    ui_.answers.push_back(wbcore::Answer::No);
    EXPECT_FALSE(w().close());
    ASSERT_EQ(ui_.questions.size(), 1u);
    EXPECT_EQ(ui_.questions[0].first, " Protokoll nicht gespeichert");
    // Back in the windows: the activity row is written, nothing is left to
    // write there, and the next row goes to a new file.
    Child<QPushButton>(in, "cmdWeiter")->click();
    EXPECT_FALSE(Child<QPushButton>(out, "cmdOpenNew")->isEnabled());
    EXPECT_NE(Child<QLabel>(out, "lblProtText2")->text().toStdString(), calc);
    fs::remove(work_.path() / dist);
    EXPECT_TRUE(w().close());
    EXPECT_EQ(ui_.questions.size(), 1u);
    for (const auto& m : ui_.messages) ADD_FAILURE() << m.title << ": " << m.text;

    std::vector<std::string> names;
    for (const fs::path& f : CsvFiles(work_.path())) names.push_back(f.filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected{calc, dist};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(work_.path() / calc, lines));
    EXPECT_EQ(lines[lines.size() - 2].rfind("Line#;gE-model;T;", 0), 0u);
    EXPECT_EQ(lines.back().rfind("1;0;350;", 0), 0u) << lines.back();
    lines.clear();
    ASSERT_TRUE(common::ReadTextLines(work_.path() / dist, lines));
    EXPECT_EQ(lines[1], "Thiele-McCabe method");
    EXPECT_EQ(lines.back().rfind("1;3;9;0.5;0.5;", 0), 0u) << lines.back();
    EXPECT_TRUE(ui_.unexpected.empty());
}

// "diskontinuierlich" after a continuous run: the run's staircase, its lines
// and the composition reached go, and "Ergebnis protokollieren" finds no
// result to record.
TEST_F(McCabeProtocol, ModeSwitchLeavesNoRunToRecord) {
    calculate("0.95", "0.5", "0.05", "2");
    ASSERT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    wb::frmGraph2D* g = wb::LoadedGraph2D();
    ASSERT_NE(g, nullptr);
    ASSERT_FALSE(wb::TestProbe::SeriesOf(*g, 0, 28).points.empty());
    ASSERT_FALSE(Child<QLabel>(dlg_, "lblX(7)")->text().isEmpty());
    QWidget* protocol = openProtocol();
    ASSERT_NE(protocol, nullptr);

    QTest::mouseClick(Child<QRadioButton>(dlg_, "OptKontDest(1)"), Qt::LeftButton);
    EXPECT_TRUE(Child<QLabel>(dlg_, "lblX(7)")->text().isEmpty());
    EXPECT_EQ(Child<QLabel>(dlg_, "lblX(8)")->text(), QStringLiteral("0 Trennstufen"));
    for (int n : {27, 28, 29, 30, 31, 32, 35})
        EXPECT_TRUE(wb::TestProbe::SeriesOf(*g, 0, n).points.empty()) << n;
    ui_.messages.clear();
    takeRow(protocol);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "Es liegt kein Ergebnis der Trennstufenberechnung vor.\r\n"
              "Berechnen Sie die Trennstufen erneut.");
    EXPECT_FALSE(Child<QPushButton>(protocol, "cmdOpenNew")->isEnabled());
    w().Forms().Unload(QStringLiteral("frmDistProtokoll"));
    EXPECT_TRUE(CsvFiles(work_.path()).empty());
    EXPECT_TRUE(ui_.unexpected.empty());
}

// Log names taken by others after the protocol opened: the file the frame
// named gives way to a free one before the row is taken; with none left
// "Ergebnis protokollieren" says so and takes nothing; a name freed takes the
// rows.
TEST_F(McCabeProtocol, NamesTakenMeanwhileAreSaidBeforeARowIsTaken) {
    const wbcore::CalendarDate today = wbcore::Now();
    char stem[16];
    std::snprintf(stem, sizeof stem, "%02d%02d%02d", today.Year % 100, today.Month, today.Day);
    auto logOfDay = [&](int k) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%02d.CSV", stem, k);
        return std::string(name);
    };
    calculate("0.95", "0.5", "0.05", "3");
    ASSERT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    QWidget* protocol = openProtocol();
    ASSERT_NE(protocol, nullptr);
    const std::string first = named(protocol);
    ASSERT_EQ(first, logOfDay(1));
    wbtest::Touch(work_.path() / first);  // another program's
    takeRow(protocol);
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    EXPECT_EQ(named(protocol), logOfDay(2));
    EXPECT_TRUE(Child<QPushButton>(protocol, "cmdOpenNew")->isEnabled());

    for (int k = 2; k <= 99; ++k) wbtest::Touch(work_.path() / logOfDay(k));
    if (wbcore::Now().Day != today.Day) GTEST_SKIP() << "the day changed during the test";
    takeRow(protocol);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "Warnung");
    EXPECT_EQ(ui_.messages[0].text, wbcore::NoFreeLogNameText(WS(), today));
    EXPECT_EQ(named(protocol), "");

    fs::remove(work_.path() / logOfDay(50));
    ui_.messages.clear();
    takeRow(protocol);
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    EXPECT_EQ(named(protocol), logOfDay(50));
    w().Forms().Unload(QStringLiteral("frmDistProtokoll"));
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(work_.path() / logOfDay(50), lines));
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("1;3;9;", 0), 0u) << lines[lines.size() - 2];
    EXPECT_EQ(lines.back().rfind("2;3;9;", 0), 0u) << lines.back();
    EXPECT_TRUE(ui_.unexpected.empty());
}

// An activity-coefficient row whose file cannot be written (a folder has its
// name) stays through the McCabe-Thiele and batch menus and is written, with
// its values, once the name is free: benzene / toluene ideal at 350 K and
// x = 0.5, gE/RT 0, del(M)g/RT = ln 0.5, f = 1, p0 from Antoine.
TEST_F(Graph2DLinks, PendingCalculationRowOutlastsTheDistillationMenus) {
    loadPair("Benzol", "Toluol", false);
    menu("calc(3)")->trigger();
    QApplication::processEvents();
    QWidget* input = w().Forms().Form(QStringLiteral("frmCalcInput"));
    ASSERT_NE(input, nullptr);
    auto typeInto = [&](const char* box, const char* text) {
        QLineEdit* e = Child<QLineEdit>(input, box);
        e->clear();
        QTest::keyClicks(e, QString::fromUtf8(text));
    };
    typeInto("txtCInput(1)", "1");
    typeInto("txtCInput(2)", "1");
    Child<QAbstractButton>(input, "optTUnit(0)")->click();
    typeInto("txtT", "350");
    Child<QAbstractButton>(input, "cmdWeiter")->click();
    QApplication::processEvents();
    QWidget* out = w().Forms().Form(QStringLiteral("frmCalcOut"));
    ASSERT_NE(out, nullptr);
    QTest::mouseClick(Child<QPushButton>(out, "cmdProtokoll"), Qt::LeftButton);
    const std::string logName = Child<QLabel>(out, "lblProtText2")->text().toStdString();
    ASSERT_FALSE(logName.empty());
    fs::create_directories(work_.path() / logName);
    ui_.messages.clear();
    w().Forms().Unload(QStringLiteral("frmCalcOut"));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].text.find("Die protokollierten Zeilen bleiben erhalten."),
              std::string::npos);

    ASSERT_NO_FATAL_FAILURE(openMcCabeThiele());
    {
        ConditionAnswer answer{QStringLiteral("101.325")};
        menu("mnuBatchDist")->trigger();
        ASSERT_TRUE(answer.answered());
    }
    QApplication::processEvents();
    fs::remove(work_.path() / logName);
    ui_.messages.clear();
    menu("calc(3)")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(work_.path() / logName, lines));
    ASSERT_EQ(lines[lines.size() - 2].rfind("Line#;gE-model;T;gE/RT; del(M)g/RT;", 0), 0u)
        << lines[lines.size() - 2];
    const std::vector<std::string> row = Fields(lines.back());
    ASSERT_EQ(row.size(), 12u) << lines.back();
    const double expected[] = {1,
                               0,
                               350,
                               0,
                               std::log(0.5),
                               0.5,
                               0.5,
                               1,
                               1,
                               solvertest::AntoineKPa(solvertest::kBenzene, 350),
                               solvertest::AntoineKPa(solvertest::kToluene, 350)};
    for (std::size_t c = 0; c < std::size(expected); ++c)
        EXPECT_NEAR(std::stod(row[c]), expected[c], c >= 9 ? 0.02 * expected[c] : 1e-5)
            << "column " << c << ": " << lines.back();
    EXPECT_TRUE(ui_.unexpected.empty());
}

// The consistency test while the McCabe-Thiele dialog and its x-y chart are
// open: the deviations get a window of their own, with the test's title and
// axes and no curve of the x-y chart; the x-y chart goes, and the dialog
// with it.
TEST_F(Graph2DLinks, ConsistencyTestGetsItsOwnDiagramBesideMcCabeThiele) {
    loadEthanolWater();
    wbcore::WorkbenchState& ws = WS();
    ASSERT_NO_FATAL_FAILURE(openMcCabeThiele());
    QPointer<wb::frmGraph2D> xy = wb::LoadedGraph2D();
    ASSERT_NE(xy, nullptr);
    ASSERT_GT(wb::TestProbe::CurveCount(*xy), 0);
    ASSERT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmThieleMcCabe")));

    // Eleven measured points with both phases, as the EX5 editor keeps them:
    // NRTL liquid, ideal vapour at 343.15 K.
    ws.ExpPoints.assign(1, {});
    const double T = 343.15;
    for (int k = 0; k <= 10; ++k) {
        const double x2 = 0.05 + 0.09 * k, x1 = 1 - x2;
        const auto g = testsupport::NrtlBinary(x1, 100 / T, 600 / T, 0.3);
        const double p1 = x1 * g.g1 * solvertest::AntoineKPa(solvertest::kEthanol, T);
        const double p2 = x2 * g.g2 * solvertest::AntoineKPa(solvertest::kWater, T);
        ws.ExpPoints.push_back({0, static_cast<float>(T), static_cast<float>(p1 + p2),
                                static_cast<float>(x2), static_cast<float>(p2 / (p1 + p2))});
    }
    ws.ExpCount = 11;
    // The modal fitting dialog: "Start Fitting", then "Weiter".
    QTimer driver;
    bool started = false;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != QStringLiteral("frmFitting") || !top->isVisible()) continue;
            driver.stop();
            QTest::mouseClick(Child<QPushButton>(top, "cmdStart"), Qt::LeftButton);
            started = Child<QPushButton>(top, "cmdWeiter")->isEnabled();
            if (started)
                QTest::mouseClick(Child<QPushButton>(top, "cmdWeiter"), Qt::LeftButton);
            else
                static_cast<QDialog*>(top)->reject();
            return;
        }
    });
    wb::Session().Announce(wb::SessionChange::MeasuredPoints);
    menu("mnuExpEdit")->trigger();
    QWidget* editor = w().Forms().Form(QStringLiteral("frmTpxEdit"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmThieleMcCabe")));
    driver.start(5);
    ui_.messages.clear();
    QTest::mouseClick(Child<QPushButton>(editor, "cmdKonsTest"), Qt::LeftButton);
    ASSERT_TRUE(started);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(xy.isNull());
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmThieleMcCabe")));
    wb::frmGraph2D* g = wb::LoadedGraph2D();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(ws.DiagramType, thermo::kConsistency);
    const chart2d::ChartModel& m = wb::TestProbe::Chart(*g).model();
    EXPECT_TRUE(m.header.text.startsWith(
        QStringLiteral("Konsistenztest für experimentelle T-p-x(L)-x(V)-Daten")))
        << m.header.text.toStdString();
    EXPECT_TRUE(m.x.title.startsWith(QStringLiteral("Molenbruch x(L)"))) << m.x.title.toStdString();
    EXPECT_TRUE(m.y.title.startsWith(QStringLiteral("x2(V)_exp - x2(V)_calc")))
        << m.y.title.toStdString();
    EXPECT_EQ(wb::TestProbe::CurveCount(*g), 0);
    EXPECT_EQ(wb::TestProbe::SeriesOf(*g, 1, 1).points.size(), 11u);
    EXPECT_TRUE(
        wb::TestProbe::LabelOf(*g, 1).text.contains(QStringLiteral("Durchschnitt delta(y)")));
    shot(&w(), "graph2d_links_consistency_after_mccabe.png");
    EXPECT_TRUE(ui_.unexpected.empty());
}

// The 3rd to 6th derivatives of gE and delta(M)g: offered for an analytic
// model only, whenever the 2D menu opens; one chosen all the same with a
// UNIFAC model gives the reason and no empty window.
TEST_F(Graph2DLinks, HigherDerivativesOnlyForAnalyticModels) {
    loadEthanolWater();
    wbcore::WorkbenchState& ws = WS();
    auto* g2 = w().findChild<QMenu*>(QStringLiteral("mnuGraph2D"));
    ASSERT_NE(g2, nullptr);
    const auto offered = [&](const char* item) {
        g2->popup(w().mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        g2->hide();
        return menu(item)->isVisible();
    };
    for (const auto& [ge, analytic] : {std::pair{2, true}, {21, false}, {20, false}, {9, true}}) {
        SCOPED_TRACE(ge);
        ws.thermo.models.GEModel = ge;
        for (const char* item : {"graf2(2)", "graf2(3)", "graf1(3)"})
            EXPECT_TRUE(offered(item)) << item;
        for (const char* item : {"graf2(4)", "graf2(7)", "graf1(4)", "graf1(7)"})
            EXPECT_EQ(offered(item), analytic) << item;
    }
    ws.thermo.models.GEModel = common::kUnifac;
    ui_.messages.clear();
    EXPECT_EQ(draw("graf2(5)", "70"), nullptr);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "Mit UNIFAC-Modellen sind nur Ableitungen bis zur 2. Ordnung berechenbar.");
    EXPECT_TRUE(ui_.unexpected.empty());
}

// The point calculator on the 3rd derivative of gE, drawn with NRTL, after
// the model was changed to UNIFAC: it says why there is no value, as
// "Zeichne Kurve" does, instead of a bare "!".
TEST_F(Graph2DLinks, PointCalculatorSaysWhyUnifacHasNoThirdDerivative) {
    loadEthanolWater();
    QPointer<wb::frmGraph2D> g = draw("graf2(4)", "70");
    ASSERT_NE(g, nullptr);
    ASSERT_GE(wb::TestProbe::CurveCount(*g), 1);
    Child<QPushButton>(g, "cmdGraphCalc")->click();
    QApplication::processEvents();
    QWidget* calc = w().Forms().Form(QStringLiteral("frmGraphCalc"));
    ASSERT_NE(calc, nullptr);
    auto* x = Child<QLineEdit>(calc, "txtX");
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, QStringLiteral("0.3"));
    QTest::mouseClick(Child<QPushButton>(calc, "cmdGraphCalcExec"), Qt::LeftButton);
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    EXPECT_NE(Child<QLabel>(calc, "lblResult(0)")->text().trimmed(), QStringLiteral("!"));

    WS().thermo.models.GEModel = common::kUnifac;
    const std::string why =
        "Mit UNIFAC-Modellen sind nur Ableitungen bis zur 2. Ordnung berechenbar.";
    QTest::mouseClick(Child<QPushButton>(calc, "cmdGraphCalcExec"), Qt::LeftButton);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "Hinweis");
    EXPECT_EQ(ui_.messages[0].text, why);
    EXPECT_EQ(Child<QLabel>(calc, "lblResult(0)")->text(), QStringLiteral("  !  "));
    shot(&w(), "graph2d_links_pointcalc_unifac.png");
    // "Zeichne Kurve" gives the same reason.
    ui_.messages.clear();
    QTest::mouseClick(Child<QPushButton>(g, "cmdDraw"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, why);
    EXPECT_TRUE(ui_.unexpected.empty());
}

// The X-Y editor's "Zeichnen" with no 2D window open opens one for the
// editor's points (295 to 455 K on the abscissa): the diagram type of an
// earlier composition diagram must not be drawn against that range.
TEST_F(Graph2DLinks, XyEditorOpensTheWindowForItsOwnPointsOnly) {
    loadEthanolWater();
    QPointer<wb::frmGraph2D> first = draw("graf2(0)", "70");
    ASSERT_NE(first, nullptr);
    ASSERT_LT(WS().DiagramType, thermo::kBatchTop);
    ASSERT_GT(wb::TestProbe::CurveCount(*first), 0);
    qobject_cast<QMdiSubWindow*>(first->parentWidget())->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(wb::LoadedGraph2D(), nullptr);
    ui_.messages.clear();

    menu("mnuEditXY")->trigger();
    QWidget* xy = w().Forms().Form(QStringLiteral("frmManuInput"));
    ASSERT_NE(xy, nullptr);
    QGuiApplication::clipboard()->setText(
        QStringLiteral("300\t0.5\r\n350\t0.2857\r\n450\t0.2\r\n"));
    QTest::mouseClick(Child<QPushButton>(xy, "cmdClipEinfuegen"), Qt::LeftButton);
    ASSERT_EQ(WS().XyPointCount, 3);
    QTest::mouseClick(Child<QPushButton>(xy, "cmdDrawManu"), Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    wb::frmGraph2D* g = wb::LoadedGraph2D();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(wb::TestProbe::CurveCount(*g), 0);
    // The editor's title, captions and ranges, not those of the diagram
    // before: T 300..450 and y 0.2..0.5, each widened by 5 % of its span.
    const chart2d::ChartModel& m = wb::TestProbe::Chart(*g).model();
    EXPECT_EQ(m.header.text, QStringLiteral("experimentelle Punkte y(T)"));
    EXPECT_EQ(m.x.title, QStringLiteral("T / K"));
    EXPECT_EQ(m.y.title, QStringLiteral("y"));
    EXPECT_NEAR(m.x.min, 292.5, 1e-3);
    EXPECT_NEAR(m.x.max, 457.5, 1e-3);
    EXPECT_NEAR(m.y.min, 0.185, 1e-6);
    EXPECT_NEAR(m.y.max, 0.515, 1e-6);
    const auto& pts = wb::TestProbe::SeriesOf(*g, 1, 1).points;
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_NEAR(pts[0].x(), 300, 1e-4);
    EXPECT_NEAR(pts[1].y(), 0.2857, 1e-6);
    EXPECT_NEAR(pts[2].x(), 450, 1e-4);
    EXPECT_TRUE(ui_.unexpected.empty());
}

// The point calculator on the gE isotherm of ethanol-water: its tangent is
// drawn in the 2D window, touches the drawn curve and has its slope; the
// swap recomputes the point in the calculator and a point without tangent
// wanted leaves the line as it is.
TEST_F(Graph2DLinks, PointCalculatorTangentAndSwapRecompute) {
    loadEthanolWater();
    QPointer<wb::frmGraph2D> g = draw("graf2(0)", "70");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(WS().DiagramType, thermo::kExcessGibbs);
    ASSERT_GE(wb::TestProbe::CurveCount(*g), 1);
    Child<QPushButton>(g, "cmdGraphCalc")->click();
    QApplication::processEvents();
    QWidget* calc = w().Forms().Form(QStringLiteral("frmGraphCalc"));
    ASSERT_NE(calc, nullptr);
    auto* tangentBox = Child<QCheckBox>(calc, "chkTangente");
    ASSERT_TRUE(tangentBox->isEnabled());
    tangentBox->setChecked(true);
    Child<QLineEdit>(calc, "txtX")->setText(QStringLiteral("0.3"));
    Child<QPushButton>(calc, "cmdGraphCalcExec")->click();
    QApplication::processEvents();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;

    ASSERT_TRUE(wb::TestProbe::TangentShown(*g));
    const auto& t = wb::TestProbe::SeriesOf(*g, 0, 35).points;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[1].x(), 0.3, 1e-6);
    // Contact point on the curve, slope of the curve there (central
    // difference over the drawn points).
    const QList<QPointF> curve = Points(*g, 1);
    auto curveAt = [&](double x) {
        for (qsizetype i = 1; i < curve.size(); ++i)
            if ((curve[i - 1].x() - x) * (curve[i].x() - x) <= 0) {
                const double f = (x - curve[i - 1].x()) / (curve[i].x() - curve[i - 1].x());
                return curve[i - 1].y() + f * (curve[i].y() - curve[i - 1].y());
            }
        return std::nan("");
    };
    const double span = std::fabs(curveAt(0.5)) + 1e-9;
    EXPECT_NEAR(t[1].y(), curveAt(0.3), 0.01 * span);
    const double slope = (t[2].y() - t[0].y()) / (t[2].x() - t[0].x());
    const double h = 0.02;
    EXPECT_NEAR(slope, (curveAt(0.3 + h) - curveAt(0.3 - h)) / (2 * h), 0.03 * std::fabs(slope));
    // The tangent's ends are the partial molar quantities: both ends have
    // the sign of gE of this positive-deviating mixture at x = 0.3.
    EXPECT_GT(curveAt(0.3), 0);

    // "1<=>2" mirrors the tangent and has the calculator compute the point
    // of the swapped pair again: the tangent is redrawn at the mirrored
    // contact point's partner at abscissa 0.3 of the new pair (a mirror alone
    // would leave it at 0.7).
    Child<QPushButton>(g, "cmdTausch")->click();
    QApplication::processEvents();
    const auto& t2 = wb::TestProbe::SeriesOf(*g, 0, 35).points;
    ASSERT_EQ(t2.size(), 3u);
    EXPECT_NEAR(t2[1].x(), 0.3, 1e-6);
    // The mirrored curve at 0.3 is the old curve at 0.7.
    EXPECT_NEAR(t2[1].y(), curveAt(0.7), 0.01 * span);
    EXPECT_TRUE(ui_.unexpected.empty());
}

// The fitting front-end's consistency hand-over and a batch graph through
// the link: the driver opens the window in the MDI area, the marks and the
// points land in it, the batch curves in their slots.
TEST_F(Graph2DLinks, FrontendStepsOpenAndFillTheWindow) {
    loadEthanolWater();
    wbcore::WorkbenchState& ws = WS();
    wb::Diagram2DLink* h = wb::Links().graph2d;
    ASSERT_NE(h, nullptr);

    // Consistency: type 250, marks, then the deviations as a point set.
    ws.DiagramType = thermo::kConsistency;
    h->ShowDiagram(ws.DiagramType, false, false);
    QPointer<wb::frmGraph2D> g = wb::LoadedGraph2D();
    ASSERT_NE(g, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(g->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), w().Area());
    EXPECT_NEAR(ws.CoordinateWindow.YMax, 0.051, 1e-5);
    h->MarkY0();
    h->MarkConsistency();
    wbcore::PointSet points(4);
    points[0].X = 3;
    const float px[] = {0.2f, 0.5f, 0.8f}, py[] = {0.004f, -0.006f, 0.012f};
    for (int i = 0; i < 3; ++i) {
        points[static_cast<size_t>(i + 1)].X = px[i];
        points[static_cast<size_t>(i + 1)].Y = py[i];
    }
    const wb::ConsistencyVerdict verdict{0.0123f, -0.0045f};
    h->DrawManualPoints(points, &verdict);
    EXPECT_EQ(wb::TestProbe::SeriesOf(*g, 0, 28).points.size(), 2u);
    EXPECT_DOUBLE_EQ(wb::TestProbe::SeriesOf(*g, 0, 28).points[0].y(), 0);
    EXPECT_NEAR(wb::TestProbe::SeriesOf(*g, 0, 29).points[0].y(), 0.01, 1e-9);
    EXPECT_NEAR(wb::TestProbe::SeriesOf(*g, 0, 30).points[0].y(), -0.01, 1e-9);
    const auto& set = wb::TestProbe::SeriesOf(*g, 1, 1).points;
    ASSERT_EQ(set.size(), 3u);
    EXPECT_NEAR(set[2].x(), 0.8, 1e-6);
    EXPECT_NEAR(set[2].y(), 0.012, 1e-6);
    EXPECT_TRUE(wb::TestProbe::LabelOf(*g, 1).visible);
    EXPECT_TRUE(wb::TestProbe::LabelOf(*g, 1).text.contains(
        QStringLiteral("Durchschnitt delta(y) = 0.0123")));
    EXPECT_TRUE(wb::TestProbe::LabelOf(*g, 1).text.contains(QStringLiteral("Bias = -0.0045")));
    shot(&w(), "graph2d_links_consistency.png");

    // Batch: unload, head and bottom temperature (°C, shown in K) over the
    // distillation progress.
    h->Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(g.isNull());
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmGraph2D")));
    ws.TOutOffset = 0;
    wbcore::BatchCurves batch;
    batch.DiagramType = thermo::kBatchTemperatures;
    batch.TMin = 78;
    batch.TMax = 100;
    batch.Rows = 4;
    batch.Data.resize(1, 4);
    const float progress[] = {0, 0.25f, 0.5f, 0.75f}, top[] = {78.2f, 78.4f, 79.0f, 82.0f},
                bottom[] = {84.0f, 88.0f, 93.0f, 99.5f};
    for (int i = 1; i <= 4; ++i) {
        batch.Data(0, i).X = progress[i - 1];
        batch.Data(0, i).Y = top[i - 1];
        batch.Data(1, i).Y = bottom[i - 1];
    }
    ws.DiagramType = thermo::kBatchTemperatures;
    h->ShowBatchDiagram(batch);
    g = wb::LoadedGraph2D();
    ASSERT_NE(g, nullptr);
    // The range of the temperatures, one kelvin wider on either side.
    EXPECT_FLOAT_EQ(ws.CoordinateWindow.YMin, 77);
    EXPECT_FLOAT_EQ(ws.CoordinateWindow.YMax, 101);
    // The batch window's graph: nothing to draw, compute, condition or swap.
    for (const char* b : {"cmdDraw", "cmdGraphCalc", "cmdZInput", "cmdTausch"})
        EXPECT_TRUE(Child<QPushButton>(*g, b)->isHidden()) << b;
    EXPECT_EQ(wb::TestProbe::CurvesPerDraw(*g), 2);
    h->DrawBatchCurves(batch);
    ASSERT_EQ(wb::TestProbe::CurveCount(*g), 2);
    const auto& head = wb::TestProbe::SeriesOf(*g, 0, 1);
    const auto& still = wb::TestProbe::SeriesOf(*g, 0, 2);
    ASSERT_EQ(head.points.size(), 4u);
    ASSERT_EQ(still.points.size(), 4u);
    EXPECT_EQ(head.legend, QStringLiteral("Kopf-Temp."));
    EXPECT_EQ(still.legend, QStringLiteral("Sumpf-Temp."));
    EXPECT_NEAR(head.points[3].x(), 0.75, 1e-6);
    EXPECT_NEAR(head.points[3].y(), 82.0 + 273.15, 1e-3);
    EXPECT_NEAR(still.points[0].y(), 84.0 + 273.15, 1e-3);
    EXPECT_TRUE(ui_.unexpected.empty());
}

}  // namespace

}  // namespace graph2d_links_test
