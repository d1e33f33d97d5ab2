// The calculation dialogs driven through their controls, off screen: flash
// and activity coefficients of a benzene-toluene(-water) feed (Raoult's law,
// checked by hand), the protocol rows and their CSV log, and the
// McCabe-Thiele dialog with its checks.
// Before Qt, whose "slots" macro the helper's table would meet.
#include "thermo/tests/gemodel_support.h"
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "common/numformat.h"
#include "common/textfile.h"
#include "platform/testsupport/probe.h"
#include "thermo/solvers/diagramkinds.h"
#include "thermo/tests/eos_test_support.h"
#include "thermo/tests/solver_test_support.h"
#include "wbcore/numtext.h"
#include "wbcore/resultlog.h"
#include "wbcore/tests/test_support.h"
#include "workbench/calcdialogs/forms/frmCalcOut.h"
#include "workbench/calcdialogs/forms/frmGraphCalc.h"
#include "workbench/calcdialogs/forms/frmThieleMcCabe.h"
#include "workbench/calcdialogs/mccabe.h"
#include "workbench/frontends/frmDistProtokoll.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/tests/captions_fit.h"
#include "workbench/tests/link_stubs.h"
#include "workbench/tests/mainwindow_fixture.h"
#include "workbench/tests/probes.h"
#include "workbench/tests/shots.h"
#include "workbench/tests/testdialogs.h"
#include "workbench/widgets/widgetkit.h"

namespace calcdialogs_test {

namespace fs = std::filesystem;
using solvertest::AntoineKPa;
using solvertest::kAtm;
using solvertest::kBenzene;
using solvertest::kToluene;
using solvertest::kWater;
using wb::WS;

namespace {

const std::string kProgramDir = OSTREL_PROGRAM_DIR;

// Bubble temperature of an ideal binary liquid (x of the first substance) at p.
double BubbleT(const solvertest::Substance& a, const solvertest::Substance& b, double x, double p) {
    double lo = 250, hi = 500;
    for (int k = 0; k < 200; ++k) {
        const double T = (lo + hi) / 2;
        (x * AntoineKPa(a, T) + (1 - x) * AntoineKPa(b, T) > p ? hi : lo) = T;
    }
    return lo;
}

// The fields of a CSV line (the empty one after a closing separator too).
std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The box as drawn is the dark red of a failed result (near its right
// edge, clear of the text).
bool ShownRed(QWidget* box) {
    const QImage img = box->grab().toImage();
    const QColor c = img.pixelColor(img.width() - static_cast<int>(4 * img.devicePixelRatio()),
                                    img.height() / 2);
    return c.red() > 100 && c.red() < 160 && c.green() < 30 && c.blue() < 30;
}

class CalcDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<wb::mdiOstrel>(
            wbcore::StartupContext{kProgramDir, work_.str(), false});
        ui_.messages.clear();
    }
    void TearDown() override { window_.reset(); }
    // Activity coefficients of an equimolar benzene-toluene feed, one
    // protocol row taken.
    void recordActivityRow() {
        mixture({kBenzene, kToluene}, {"Benzol", "Toluol"});
        window_->Menu(QStringLiteral("calc(3)"))->trigger();
        type("frmCalcInput", "txtCInput(1)", "1");
        type("frmCalcInput", "txtCInput(2)", "1");
        click("frmCalcInput", "cmdWeiter");
        click("frmCalcOut", "cmdProtokoll");
    }

    // Raoult mixture of the given substances, as the set-up windows leave it.
    void mixture(std::initializer_list<solvertest::Substance> comps,
                 std::initializer_list<const char*> names, int geModel = 0) {
        wbcore::WorkbenchState& ws = WS();
        ws.thermo = solvertest::MakeGammaPhi(comps, geModel);
        ws.thermo.mix.PcMax = 22064;
        int i = 1;
        for (const char* n : names) ws.thermo.mix.ComponentInfo[i++].Name = n;
        ws.thermo.mix.FeedAmounts.assign(comps.size() + 1, 0.0f);
        ws.Component1Index = 1;
        ws.Component2Index = 2;
        window_->SetMenuEnabled(QStringLiteral("mnuCalc"), true);
    }

    template <class T>
    T* child(const char* form, const char* name) {
        QWidget* f = window_->Forms().Form(QString::fromUtf8(form));
        EXPECT_NE(f, nullptr) << form;
        if (!f) return nullptr;
        T* c = f->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QString text(const char* form, const char* name) {
        if (auto* e = window_->Forms()
                          .Form(QString::fromUtf8(form))
                          ->findChild<QLineEdit*>(QString::fromUtf8(name)))
            return e->text();
        return child<QLabel>(form, name)->text();
    }
    void type(const char* form, const char* name, const char* keys) {
        QLineEdit* e = child<QLineEdit>(form, name);
        e->clear();
        QTest::keyClicks(e, QString::fromUtf8(keys));
    }
    void click(const char* form, const char* name) { child<QAbstractButton>(form, name)->click(); }
    bool loaded(const char* form) {
        return platform::TestProbe::IsLoaded(window_->Forms(), QString::fromUtf8(form));
    }
    // The protocol row of the result window's last run.
    const std::vector<float>& resultRow() {
        return wb::TestProbe::Row(
            *qobject_cast<wb::frmCalcOut*>(window_->Forms().Form("frmCalcOut")));
    }
    // The window brought to the front as a click into it does.
    void activate(const char* form) {
        auto* sub = qobject_cast<QMdiSubWindow*>(
            window_->Forms().Form(QString::fromUtf8(form))->parentWidget());
        ASSERT_NE(sub, nullptr) << form;
        if (!window_->isVisible()) {
            window_->show();
            QApplication::processEvents();
        }
        sub->mdiArea()->setActiveSubWindow(sub);
        ASSERT_EQ(sub->mdiArea()->activeSubWindow(), sub) << form;
    }

    wbtest::TempDir work_;
    wbtest::ScriptedDialogs ui_;
    wbtest::UiScope scope_{ui_};
    std::unique_ptr<wb::mdiOstrel> window_;
};

}  // namespace

// Ternary feed, T and p given: eta(V) and both phases against Rachford-Rice
// by hand; amounts in kmol follow nV = eta F y and nL = (1 - eta) F x.
TEST_F(CalcDialogs, FlashByGivenTAndPWithProtocol) {
    mixture({kBenzene, kToluene, kWater}, {"Benzol", "Toluol", "Wasser"});
    window_->Menu(QStringLiteral("calc(1)"))->trigger();
    ASSERT_TRUE(loaded("frmCalcInput"));
    EXPECT_EQ(window_->Forms().Form("frmCalcInput")->windowTitle(),
              QStringLiteral("  Vorbereitung der Berechnung (x-T-p-eta(V))"));
    EXPECT_EQ(text("frmCalcInput", "labStoff(2)"), QStringLiteral("Toluol"));
    type("frmCalcInput", "txtCInput(1)", "2");
    type("frmCalcInput", "txtCInput(2)", "0,5");  // a comma becomes a point
    EXPECT_EQ(text("frmCalcInput", "txtCInput(2)"), QStringLiteral("0.5"));
    type("frmCalcInput", "txtCInput(2)", "1");
    type("frmCalcInput", "txtCInput(3)", "1x");  // letters are refused
    EXPECT_EQ(text("frmCalcInput", "txtCInput(3)"), QStringLiteral("1"));
    EXPECT_EQ(text("frmCalcInput", "lblSumN0"), QStringLiteral(" 4"));
    click("frmCalcInput", "optVorgabe(2)");
    EXPECT_FALSE(child<QLineEdit>("frmCalcInput", "txtetaV")
                     ->isVisibleTo(window_->Forms().Form("frmCalcInput")));
    click("frmCalcInput", "optTUnit(1)");  // °C
    type("frmCalcInput", "txtT", "91.85");
    type("frmCalcInput", "txtp", "101.325");
    EXPECT_NEAR(WS().CalcT, 365.0, 1e-9);
    click("frmCalcInput", "cmdWeiter");
    ASSERT_TRUE(loaded("frmCalcOut"));
    auto* out = static_cast<wb::frmCalcOut*>(window_->Forms().Form("frmCalcOut"));
    EXPECT_EQ(out->Runs(), 1);

    // Hand calculation: K = p0/p, Rachford-Rice by bisection.
    const double z[4] = {0, 0.5, 0.25, 0.25};
    double K[4];
    const solvertest::Substance s[4] = {kBenzene, kBenzene, kToluene, kWater};
    for (int i = 1; i <= 3; ++i) K[i] = AntoineKPa(s[i], 365.0) / kAtm;
    double lo = 0, hi = 1;
    for (int k = 0; k < 200; ++k) {
        const double e = (lo + hi) / 2;
        double f = 0;
        for (int i = 1; i <= 3; ++i) f += z[i] * (K[i] - 1) / (1 + e * (K[i] - 1));
        (f > 0 ? lo : hi) = e;
    }
    const double eta = lo;
    EXPECT_NEAR(text("frmCalcOut", "txtEtaV_res").toDouble(), eta, 2e-5);
    EXPECT_EQ(text("frmCalcOut", "txtEtaV_res").size(), 7);  // "0.xxxxx"
    for (int i = 1; i <= 3; ++i) {
        const double x = z[i] / (1 + eta * (K[i] - 1)), y = K[i] * x;
        const std::string n = std::to_string(i);
        EXPECT_NEAR(text("frmCalcOut", ("txtNres_L(" + n + ")").c_str()).toDouble(), x, 2e-4);
        EXPECT_NEAR(text("frmCalcOut", ("txtNres_V(" + n + ")").c_str()).toDouble(), y, 2e-4);
    }
    EXPECT_EQ(text("frmCalcOut", "txtNres_Glob(1)"), QStringLiteral("0.5"));
    for (const char* sum : {"txtSumV", "txtSumGlob", "txtSumL"})
        EXPECT_EQ(text("frmCalcOut", sum), QStringLiteral("1.000000"));
    EXPECT_TRUE(child<QRadioButton>("frmCalcOut", "optResUnit(2)")->isChecked());
    EXPECT_EQ(child<QGroupBox>("frmCalcOut", "fraGlobal")->title(),
              QStringLiteral(
                  "Verdampfungsgrad und Phasenzusammensetzung für p/kPa =  101.325, T/K =  365"));

    // kmol: the amounts of both phases.
    click("frmCalcOut", "optResUnit(1)");
    const std::vector<float>& rec = resultRow();
    for (int i = 1; i <= 3; ++i) {
        const double x = rec[9 + 12 + i], y = rec[9 + 15 + i];
        const std::string n = std::to_string(i);
        EXPECT_NEAR(text("frmCalcOut", ("txtNres_V(" + n + ")").c_str()).toDouble(), eta * 4 * y,
                    2e-4);
        EXPECT_NEAR(text("frmCalcOut", ("txtNres_L(" + n + ")").c_str()).toDouble(),
                    (1 - eta) * 4 * x, 2e-4);
    }
    EXPECT_EQ(text("frmCalcOut", "txtSumGlob"), QStringLiteral("4"));
    // The chosen unit stays at the next activation.
    out->Form_Activate();
    EXPECT_TRUE(child<QRadioButton>("frmCalcOut", "optResUnit(1)")->isChecked());

    // Two rows, then the log and the clipboard.
    const std::string logName = WS().LogFileName;
    EXPECT_EQ(text("frmCalcOut", "lblProtText2").toStdString(), logName);
    EXPECT_FALSE(child<QPushButton>("frmCalcOut", "cmdOpenNew")->isEnabled());
    click("frmCalcOut", "cmdProtokoll");
    click("frmCalcOut", "cmdProtokoll");
    EXPECT_EQ(WS().LogRowCount, 2);
    ASSERT_TRUE(child<QPushButton>("frmCalcOut", "cmdOpenNew")->isEnabled());
    click("frmCalcOut", "cmdOpenNew");
    const std::string file = wbtest::ReadAll(work_.path() / logName);
    ASSERT_FALSE(file.empty());
    EXPECT_NE(file.find("Line#;Concept;GE-model;EOS;Mix. Rule;T;p;eta(V);rho(L);rho(V);p0(1)"),
              std::string::npos);
    EXPECT_NE(file.find("\r\n2;1;0;0;0;365;101.325;"), std::string::npos);
    const QString clip = QApplication::clipboard()->text();
    EXPECT_TRUE(clip.contains(QStringLiteral("\r\n2\t1\t0\t0\t0\t365\t101.325\t")));
    EXPECT_TRUE(clip.contains(QStringLiteral("Toluol")));
    EXPECT_NE(WS().LogFileName, logName);
    EXPECT_EQ(WS().LogRowCount, 0);
    EXPECT_FALSE(child<QPushButton>("frmCalcOut", "cmdOpenNew")->isEnabled());
    EXPECT_TRUE(ui_.unexpected.empty());

    fs::create_directories(work_.path() / "shots");
    out->grab().save(QString::fromStdString((work_.path() / "shots" / "x.png").string()));
    wbtest::Shot(out, QStringLiteral("frmCalcOut_flash.png"));
    wbtest::Shot(window_->Forms().Form("frmCalcInput"), QStringLiteral("frmCalcInput.png"));
}

// p and eta(V) given, binary: T against the closed form; a run that finds no
// temperature shows "Error", records nothing; no split at T, p closes the window.
TEST_F(CalcDialogs, FlashFailuresAreShownAndNotRecorded) {
    mixture({kBenzene, kToluene}, {"Benzol", "Toluol"});
    window_->Menu(QStringLiteral("calc(1)"))->trigger();
    type("frmCalcInput", "txtCInput(1)", "1");
    type("frmCalcInput", "txtCInput(2)", "1");
    click("frmCalcInput", "optVorgabe(1)");
    type("frmCalcInput", "txtp", "101.325");
    type("frmCalcInput", "txtetaV", "0");
    click("frmCalcInput", "cmdWeiter");
    ASSERT_TRUE(loaded("frmCalcOut"));
    // Bubble point of the equimolar liquid.
    const double Tb = BubbleT(kBenzene, kToluene, 0.5, kAtm);
    WS().TOutOffset = 0;
    static_cast<wb::frmCalcOut*>(window_->Forms().Form("frmCalcOut"))->Form_Activate();
    EXPECT_NEAR(text("frmCalcOut", "txtT_res").toDouble(), Tb, 0.01);
    EXPECT_TRUE(child<QPushButton>("frmCalcOut", "cmdProtokoll")->isEnabled());

    // Masses shown; then a new feed (3 and 1 kmol) at 50 MPa: no two-phase
    // temperature. Nothing of the run before stays: no phase, no mean molar
    // mass of a phase, no vapour pressure; the feed column is the new feed.
    click("frmCalcOut", "optResUnit(3)");
    activate("frmCalcInput");
    type("frmCalcInput", "txtCInput(1)", "3");
    type("frmCalcInput", "txtp", "50000");
    click("frmCalcInput", "cmdWeiter");
    EXPECT_EQ(text("frmCalcOut", "txtT_res"), QStringLiteral("Error"));
    const std::vector<float>& M = WS().thermo.mix.MolarMass;
    EXPECT_NEAR(text("frmCalcOut", "txtNres_Glob(1)").toDouble(), 3 * M[1], 1e-3);
    EXPECT_NEAR(text("frmCalcOut", "txtNres_Glob(2)").toDouble(), 1 * M[2], 1e-3);
    EXPECT_NEAR(text("frmCalcOut", "txtSumGlob").toDouble(), 3 * M[1] + M[2], 1e-3);
    EXPECT_NEAR(text("frmCalcOut", "txtMGlob").toDouble(), 0.75 * M[1] + 0.25 * M[2], 1e-3);
    for (const char* box : {"txtNres_V(1)", "txtNres_V(2)", "txtNres_L(1)", "txtNres_L(2)",
                            "txtSumV", "txtSumL", "txtMV", "txtML"})
        EXPECT_EQ(text("frmCalcOut", box), QString()) << box;
    EXPECT_EQ(child<QComboBox>("frmCalcOut", "cmbP0")->count(), 0);
    wbtest::Shot(window_->Forms().Form("frmCalcOut"), QStringLiteral("frmCalcOut_failed.png"));
    EXPECT_FALSE(child<QGroupBox>("frmCalcOut", "fraGlobal")
                     ->findChild<QRadioButton*>(QStringLiteral("optResUnit(1)"))
                     ->isEnabled());
    EXPECT_FALSE(child<QPushButton>("frmCalcOut", "cmdProtokoll")->isEnabled());
    child<QPushButton>("frmCalcOut", "cmdProtokoll")->click();
    EXPECT_EQ(WS().LogRowCount, 0);

    // T and p outside the two-phase region: window closed, message with the tip.
    click("frmCalcInput", "optVorgabe(2)");  // closes the result window
    EXPECT_FALSE(loaded("frmCalcOut"));
    type("frmCalcInput", "txtp", "101.325");
    click("frmCalcInput", "optTUnit(0)");
    type("frmCalcInput", "txtT", "300");
    click("frmCalcInput", "cmdWeiter");
    QCoreApplication::processEvents();
    EXPECT_FALSE(loaded("frmCalcOut"));
    EXPECT_TRUE(loaded("frmCalcInput"));
    const auto texts = ui_.TextsTitled("keine Lösung möglich");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0],
              "Sie befinden sich mit der gewählten T-p-Kombination\r\n"
              "außerhalb des V-L-Phasengleichgewichtsbereichs.\r\n"
              "Tipp: Verschaffen Sie sich einen Überblick im p-x- oder T-x-Diagramm.");
    EXPECT_TRUE(ui_.unexpected.empty());
}

// Ethane / n-heptane / n-decane 0.02 : 0.49 : 0.49 at 420 K, ethane entered
// without its critical data, so that the input dialog's test of T against
// Tc lets it pass: its Wagner equation (the set of the sample databank)
// ends at 305.33 K, so there is no gamma-phi equilibrium to compute. The
// result window says which component and why, as the diagram dialog does,
// and makes no statement about the phase state; the same with T and eta
// given.
TEST_F(CalcDialogs, ComponentWithoutVapourPressureIsNamed) {
    const double lg = solvertest::kLgMmHgToKPa;
    const solvertest::Substance ethane{305.32f, 4872.0f, 0.099f, 5.95405 + lg,
                                       663.72,  256.681, 30.069f},
        heptane{540.2f, 2740.0f, 0.35f, 6.02023 + lg, 1263.909, 216.432, 100.204f},
        decane{617.7f, 2110.0f, 0.49f, 6.06853 + lg, 1495.17, 193.858, 142.285f};
    mixture({ethane, heptane, decane}, {"Ethan", "n-Heptan", "n-Decan"});
    WS().thermo.mix.CriticalTemperature[1] = 0;
    thermo::WagnerRec& w = WS().thermo.mix.WagnerCoeffs[1];
    w = {0, -6.475f, 1.41071f, -1.144f, 2.5f, -1.859f, 5.0f, 0, 0, 305.33f, 4871.0f, 91, 305};
    WS().thermo.mix.P0EquationCode[1] = "WAG";
    WS().TOutOffset = 0;
    window_->Menu(QStringLiteral("calc(1)"))->trigger();
    type("frmCalcInput", "txtCInput(1)", "0.02");
    type("frmCalcInput", "txtCInput(2)", "0.49");
    type("frmCalcInput", "txtCInput(3)", "0.49");
    const std::string expected =
        "Die Dampfdruckgleichung von Ethan hat bei T/K = 420 keinen Wert.\r\n"
        "Die verwendete Dampfdruckgleichung ist für die angegebene Temperatur nicht "
        "brauchbar.\r\n"
        "(Vermeiden Sie hier die WAGNER-Dampfdruckgleichung)\r\n\r\n"
        "In dieser Situation sollte besser das Fugazitätskonzept verwendet werden.";
    struct Given {
        const char* option;
        const char* box;
    };
    for (const Given& g :
         {Given{"optVorgabe(2)", "txtEtaV_res"}, Given{"optVorgabe(0)", "txtp_res"}}) {
        SCOPED_TRACE(g.option);
        click("frmCalcInput", g.option);
        click("frmCalcInput", "optTUnit(0)");
        type("frmCalcInput", "txtT", "420");
        if (std::string_view(g.option) == "optVorgabe(2)")
            type("frmCalcInput", "txtp", "101.325");
        else
            type("frmCalcInput", "txtetaV", "0.5");
        const std::size_t before = ui_.TextsTitled("Ausführung nicht möglich").size();
        click("frmCalcInput", "cmdWeiter");
        QCoreApplication::processEvents();
        const auto texts = ui_.TextsTitled("Ausführung nicht möglich");
        ASSERT_EQ(texts.size(), before + 1);
        EXPECT_EQ(texts.back(), expected);
        EXPECT_TRUE(ui_.TextsTitled("keine Lösung möglich").empty());
        ASSERT_TRUE(loaded("frmCalcOut"));
        EXPECT_EQ(text("frmCalcOut", g.box), QStringLiteral("Error"));
        EXPECT_FALSE(child<QPushButton>("frmCalcOut", "cmdProtokoll")->isEnabled());
    }
    // Below ethane's Tc the equation has its value and the flash its answer.
    click("frmCalcInput", "optVorgabe(2)");
    type("frmCalcInput", "txtT", "300");
    type("frmCalcInput", "txtp", "50");
    click("frmCalcInput", "cmdWeiter");
    QCoreApplication::processEvents();
    EXPECT_EQ(ui_.TextsTitled("Ausführung nicht möglich").size(), 2u);
    ASSERT_TRUE(loaded("frmCalcOut"));
    EXPECT_GT(text("frmCalcOut", "txtEtaV_res").toDouble(), 0.0);
    EXPECT_TRUE(ui_.unexpected.empty());
}

// n-Butanol / water with 0.3 : 0.7 kmol, a feed inside the miscibility gap:
// its bubble temperature at 101.325 kPa and the isothermal flash 0.05 K below
// the three-phase temperature show no vapour-liquid result but the gap with
// the three-phase state; 0.3 K above it the split is shown. Reference values
// of an independent mpmath calculation with the same NRTL and Antoine data:
// T3 = 366.16548 K, x2 = 0.588067 and 0.982074, y2 = 0.764524; 0.05 K below,
// p3 = 101.13022 kPa; 0.3 K above, eta(V) = 0.749410 with x2 = 0.540180.
TEST_F(CalcDialogs, FeedInAMiscibilityGapShowsTheGapAndNoSplit) {
    mixture({solvertest::kButanol, kWater}, {"1-Butanol", "Wasser"}, 2);
    {
        const thermo::ThermoState nrtl = solvertest::ButanolWaterNrtl();
        WS().thermo.models.NrtlUnit = nrtl.models.NrtlUnit;
        WS().thermo.models.BinaryParams = nrtl.models.BinaryParams;
    }
    WS().TOutOffset = 0;
    window_->Menu(QStringLiteral("calc(1)"))->trigger();
    type("frmCalcInput", "txtCInput(1)", "0.3");
    type("frmCalcInput", "txtCInput(2)", "0.7");
    click("frmCalcInput", "optVorgabe(1)");
    type("frmCalcInput", "txtp", "101.325");
    type("frmCalcInput", "txtetaV", "0");
    click("frmCalcInput", "cmdWeiter");
    QCoreApplication::processEvents();
    ASSERT_TRUE(loaded("frmCalcOut"));
    EXPECT_EQ(text("frmCalcOut", "txtT_res"), QStringLiteral("Error"));
    EXPECT_EQ(text("frmCalcOut", "txtNres_V(1)"), QString());
    EXPECT_EQ(text("frmCalcOut", "txtNres_L(2)"), QString());
    EXPECT_FALSE(child<QPushButton>("frmCalcOut", "cmdProtokoll")->isEnabled());

    // The numbers of "name =value" in the message.
    auto numberAfter = [](const std::string& t, const std::string& name) {
        const std::size_t at = t.find(name + " =");
        EXPECT_NE(at, std::string::npos) << name;
        return at == std::string::npos ? 0.0
                                       : common::LeadingNumber(t.substr(at + name.size() + 2));
    };
    const std::string head =
        "Eingabekonzentration liegt innerhalb einer Mischungslücke.\r\n"
        "Ein Dampf-Flüssig-Gleichgewicht mit nur einer flüssigen Phase gibt es hier nicht.\r\n"
        "Es koexistieren zwei flüssige Phasen und eine Dampfphase bei T/K = ";
    auto texts = ui_.TextsTitled("Mischungslücke");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].substr(0, head.size()), head);
    EXPECT_NEAR(numberAfter(texts[0], "T/K"), 366.16548, 2e-3);
    EXPECT_NEAR(numberAfter(texts[0], "p/kPa"), 101.325, 1e-4);
    EXPECT_NEAR(numberAfter(texts[0], "x2(L1)"), 0.588067, 2e-5);
    EXPECT_NEAR(numberAfter(texts[0], "x2(L2)"), 0.982074, 2e-5);
    EXPECT_NEAR(numberAfter(texts[0], "x2(V)"), 0.764524, 2e-5);
    wbtest::Shot(window_->Forms().Form("frmCalcOut"), QStringLiteral("frmCalcOut_gap.png"));

    // T and p given, just below the three-phase temperature: two liquids and
    // no vapour at the given pressure (the three-phase pressure at that T
    // is 101.13022 kPa).
    click("frmCalcInput", "optVorgabe(2)");
    click("frmCalcInput", "optTUnit(0)");
    type("frmCalcInput", "txtp", "101.325");
    type("frmCalcInput", "txtT", "366.11548");
    click("frmCalcInput", "cmdWeiter");
    QCoreApplication::processEvents();
    ASSERT_TRUE(loaded("frmCalcOut"));
    EXPECT_EQ(text("frmCalcOut", "txtEtaV_res"), QStringLiteral("Error"));
    EXPECT_TRUE(ShownRed(child<QWidget>("frmCalcOut", "txtEtaV_res")));
    EXPECT_EQ(text("frmCalcOut", "txtNres_V(2)"), QString());
    texts = ui_.TextsTitled("Mischungslücke");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].find("Es koexistieren zwei flüssige Phasen ohne Dampfphase bei T/K ="),
              std::string::npos);
    EXPECT_EQ(texts[1].find("x2(V)"), std::string::npos);
    EXPECT_NEAR(numberAfter(texts[1], "T/K"), 366.11548, 1e-4);
    EXPECT_NEAR(numberAfter(texts[1], "p/kPa"), 101.325, 1e-4);
    EXPECT_NEAR(numberAfter(texts[1], "x2(L1)"), 0.588057, 2e-5);
    EXPECT_NEAR(numberAfter(texts[1], "x2(L2)"), 0.982087, 2e-5);

    // Above the three-phase temperature the feed is a vapour at 370 K and
    // more (dew point 368.30 K): no gap, the ordinary message of no split.
    for (const char* T : {"370", "380", "400"}) {
        type("frmCalcInput", "txtT", T);
        click("frmCalcInput", "cmdWeiter");
        QCoreApplication::processEvents();
        EXPECT_EQ(ui_.TextsTitled("Mischungslücke").size(), 2u) << T;
    }
    EXPECT_EQ(ui_.TextsTitled("keine Lösung möglich").size(), 3u);

    // 0.3 K above it the split is the result, in mole fractions.
    type("frmCalcInput", "txtT", "366.46548");
    click("frmCalcInput", "cmdWeiter");
    QCoreApplication::processEvents();
    ASSERT_TRUE(loaded("frmCalcOut"));
    EXPECT_EQ(text("frmCalcOut", "txtEtaV_res"), QStringLiteral("0.74941"));
    // The result decides its own colours: none of the failure before.
    EXPECT_FALSE(ShownRed(child<QWidget>("frmCalcOut", "txtEtaV_res")));
    EXPECT_NEAR(text("frmCalcOut", "txtNres_L(2)").toDouble(), 0.540180, 2e-6);
    EXPECT_EQ(ui_.TextsTitled("Mischungslücke").size(), 2u);
    EXPECT_TRUE(child<QPushButton>("frmCalcOut", "cmdProtokoll")->isEnabled());
    EXPECT_TRUE(ui_.unexpected.empty());
}

// Amounts 1 and 3 scaled to a total of 8; kg needs every molar mass; no
// amounts, no calculation; T above Tc(i) in the gamma-phi concept.
TEST_F(CalcDialogs, InputAmountsTotalsAndChecks) {
    mixture({kBenzene, kToluene, kWater}, {"Benzol", "Toluol", "Wasser"});
    window_->Menu(QStringLiteral("calc(1)"))->trigger();
    click("frmCalcInput", "cmdWeiter");
    EXPECT_EQ(ui_.TextsTitled("Ausführung nicht möglich"),
              std::vector<std::string>{"keine Gemischzusammensetzung angegeben"});
    EXPECT_FALSE(loaded("frmCalcOut"));
    type("frmCalcInput", "txtCInput(1)", "1");
    type("frmCalcInput", "txtCInput(2)", "3");
    click("frmCalcInput", "chkSumIsVariable");
    EXPECT_TRUE(child<QLineEdit>("frmCalcInput", "txtCInput(1)")->isReadOnly());
    QLineEdit* sum = child<QLineEdit>("frmCalcInput", "txtSumN0");
    sum->clear();
    QTest::keyClicks(sum, QStringLiteral("8"));
    QTest::keyClick(sum, Qt::Key_Return);
    EXPECT_EQ(text("frmCalcInput", "txtCInput(1)"), QStringLiteral(" 2"));
    EXPECT_EQ(text("frmCalcInput", "txtCInput(2)"), QStringLiteral(" 6"));
    EXPECT_EQ(WS().thermo.mix.FeedAmounts[2], 6.0f);
    // kg: masses M n; back in kmol the amounts again.
    click("frmCalcInput", "optInput_Unit(1)");
    EXPECT_NEAR(text("frmCalcInput", "txtCInput(2)").toDouble(), 6 * 92.14, 1e-3);
    click("frmCalcInput", "optInput_Unit(0)");
    EXPECT_NEAR(text("frmCalcInput", "txtCInput(2)").toDouble(), 6, 1e-5);
    // A negative amount is refused, its row named, in kmol and in kg; no
    // result window opens.
    click("frmCalcInput", "chkSumIsVariable");
    struct Negative {
        const char* unit;
        const char* typed;
        const char* message;
    };
    for (const Negative& c :
         {Negative{"optInput_Unit(0)", "-0.2",
                   "Die Stoffmenge von Toluol (Zeile 2) ist negativ: -0.2 kmol.\r\n"
                   "Jede Menge muss 0 oder größer sein."},
          Negative{"optInput_Unit(1)", "-18",
                   "Die Masse von Toluol (Zeile 2) ist negativ: -18 kg.\r\n"
                   "Jede Menge muss 0 oder größer sein."}}) {
        click("frmCalcInput", c.unit);
        type("frmCalcInput", "txtCInput(2)", c.typed);
        ui_.messages.clear();
        click("frmCalcInput", "cmdWeiter");
        EXPECT_EQ(ui_.TextsTitled("Ausführung nicht möglich"), std::vector<std::string>{c.message});
        EXPECT_FALSE(loaded("frmCalcOut"));
    }
    click("frmCalcInput", "optInput_Unit(0)");
    type("frmCalcInput", "txtCInput(2)", "6");
    // Without a molar mass the kg input is refused.
    WS().thermo.mix.MolarMass[3] = 0;
    ui_.messages.clear();
    click("frmCalcInput", "optInput_Unit(1)");
    EXPECT_TRUE(child<QRadioButton>("frmCalcInput", "optInput_Unit(0)")->isChecked());
    EXPECT_EQ(WS().FeedUnit, 0);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].text.find("Komponente(n) 3"), std::string::npos);
    // eta(V) outside 0..1 is not taken.
    WS().CalcEtaV = 0.25;
    child<QLineEdit>("frmCalcInput", "txtetaV")->setText(QStringLiteral("1.5"));
    EXPECT_EQ(WS().CalcEtaV, 0.25);
    EXPECT_EQ(text("frmCalcInput", "txtetaV"), QStringLiteral(" .25"));
    // T above Tc of benzene and toluene.
    click("frmCalcInput", "optVorgabe(0)");
    click("frmCalcInput", "optTUnit(0)");
    type("frmCalcInput", "txtT", "600");
    ui_.messages.clear();
    click("frmCalcInput", "cmdWeiter");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "Für die Komponente(n) 1, 2 ist T > T(cr).\r\nWechseln Sie zum Fugazitäts-Modell.");
    EXPECT_FALSE(loaded("frmCalcOut"));
    EXPECT_TRUE(ui_.unexpected.empty());
}

// Activity coefficients: gE/RT = A x1 x2 (A = 1) and a zero fraction.
TEST_F(CalcDialogs, ActivityCoefficientsOfTheFeed) {
    mixture({kBenzene, kToluene, kWater}, {"Benzol", "Toluol", "Wasser"}, 4);
    gemodel_test::SetPairParameter(WS().thermo, 1, 1, 2, 1.0);
    window_->Menu(QStringLiteral("calc(3)"))->trigger();
    ASSERT_TRUE(loaded("frmCalcInput"));
    EXPECT_EQ(window_->Forms().Form("frmCalcInput")->windowTitle(),
              QStringLiteral("  Vorbereitung der Berechnung (Aktivitätskoeff.)"));
    type("frmCalcInput", "txtCInput(1)", "1");
    type("frmCalcInput", "txtCInput(2)", "3");
    click("frmCalcInput", "optTUnit(0)");
    type("frmCalcInput", "txtT", "350");
    click("frmCalcInput", "cmdWeiter");
    ASSERT_TRUE(loaded("frmCalcOut"));
    // x = (0.25, 0.75, 0): ln f1 = 0.75^2, ln f2 = 0.25^2, f3 = exp(A13 ...) = 1 here.
    EXPECT_NEAR(text("frmCalcOut", "txt_f(1)").toDouble(), std::exp(0.5625), 1e-6);
    EXPECT_NEAR(text("frmCalcOut", "txt_f(2)").toDouble(), std::exp(0.0625), 1e-6);
    EXPECT_NEAR(text("frmCalcOut", "txt_GE").toDouble(), 0.1875, 1e-6);
    EXPECT_NEAR(text("frmCalcOut", "txt_GM").toDouble(),
                0.1875 + 0.25 * std::log(0.25) + 0.75 * std::log(0.75), 1e-6);
    EXPECT_EQ(text("frmCalcOut", "txt_x(3)"), QStringLiteral(" 0"));
    EXPECT_EQ(WS().thermo.work.FeedComposition[3], 0.0);  // the feed is left alone
    EXPECT_EQ(WS().LogRecordLength, 13);
    EXPECT_EQ(child<QGroupBox>("frmCalcOut", "fraAktKoeff")->title(),
              QStringLiteral("Aktivitätskoeffizienten, T/K =  350"));
    // A row, then closing the window writes it.
    const std::vector<float> record = resultRow();
    click("frmCalcOut", "cmdProtokoll");
    const std::string logName = WS().LogFileName;
    wbtest::Shot(window_->Forms().Form("frmCalcOut"), QStringLiteral("frmCalcOut_activity.png"));
    click("frmCalcOut", "cmdClose");
    QCoreApplication::processEvents();
    EXPECT_FALSE(loaded("frmCalcOut"));
    EXPECT_FALSE(loaded("frmCalcInput"));
    const std::string file = wbtest::ReadAll(work_.path() / logName);
    EXPECT_NE(file.find("Line#;gE-model;T;gE/RT; del(M)g/RT;xL(1);xL(2);xL(3);f(1)"),
              std::string::npos);
    EXPECT_NE(file.find("\r\n1;4;350;0.1875;"), std::string::npos);
    // The zero feed of water is logged as the window shows it and the record
    // holds it: 0, not the 1E-10 a model may take for it.
    const std::size_t at = file.find("\r\n1;4;350;") + 2;
    const std::vector<std::string> row = Split(file.substr(at, file.find("\r\n", at) - at), ';');
    ASSERT_GT(row.size(), 7u);
    EXPECT_EQ(row[7], "0");
    EXPECT_EQ(record[7], 0.0f);
    EXPECT_TRUE(ui_.unexpected.empty());
}

// The result windows open beside the input dialog, not over it: the flash
// 120 twips from the right edge of the work area, the activity coefficients
// right of the input dialog; both a tenth of the area's height down.
TEST_F(CalcDialogs, ResultWindowsOpenBesideTheInputDialog) {
    window_->resize(1600, 1000);
    window_->show();
    QApplication::processEvents();
    mixture({kBenzene, kToluene, kWater}, {"Benzol", "Toluol", "Wasser"});
    for (const char* menu : {"calc(1)", "calc(3)"}) {
        SCOPED_TRACE(menu);
        window_->Menu(QString::fromUtf8(menu))->trigger();
        ASSERT_TRUE(loaded("frmCalcInput"));
        type("frmCalcInput", "txtCInput(1)", "1");
        type("frmCalcInput", "txtCInput(2)", "1");
        click("frmCalcInput", "optTUnit(0)");
        type("frmCalcInput", "txtT", "365");
        type("frmCalcInput", "txtp", "101.325");
        click("frmCalcInput", "cmdWeiter");
        ASSERT_TRUE(loaded("frmCalcOut"));
        QApplication::processEvents();
        QWidget* input = window_->Forms().Form("frmCalcInput")->parentWidget();
        QWidget* out = window_->Forms().Form("frmCalcOut")->parentWidget();
        const QSize room = window_->Area()->viewport()->size();
        ASSERT_GT(room.width(), input->width() + out->width());
        const bool flash = menu == std::string_view("calc(1)");
        if (flash)
            EXPECT_EQ(out->geometry().right() + 1, room.width() - 8);
        else
            EXPECT_EQ(out->x(), input->width());
        EXPECT_EQ(out->y(), room.height() / 10);
        EXPECT_FALSE(out->geometry().intersects(input->geometry()));
        wbtest::Shot(window_.get(), QStringLiteral("calc_placement_%1.png").arg(flash ? 1 : 2));
        click("frmCalcOut", "cmdClose");
        QCoreApplication::processEvents();
        ASSERT_FALSE(loaded("frmCalcInput"));
    }
    EXPECT_TRUE(ui_.unexpected.empty());
}

namespace {

// Message boxes that are real modal windows, closed as soon as they show;
// each records where the result window stood meanwhile.
struct ModalBoxes : wbtest::ScriptedDialogs {
    QMdiArea* area = nullptr;
    std::vector<QRect> resultFrames;
    void ShowMessage(wbcore::MsgIcon icon, const std::string& title,
                     const std::string& text) override {
        ScriptedDialogs::ShowMessage(icon, title, text);
        QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                        QString::fromStdString(text), QMessageBox::Ok, area->window());
        QTimer::singleShot(0, &box, [&] {
            for (const QMdiSubWindow* w : area->subWindowList())
                if (w->widget()->objectName() == QStringLiteral("frmCalcOut"))
                    resultFrames.push_back(w->geometry());
            box.accept();
        });
        box.exec();
    }
};

}  // namespace

// The message of a failed run shows once, over the result window already in
// its place beside the input dialog (the area reporting the result window
// anew as the box closes is no new activation): activity coefficients of a
// Wilson Lambda21 of -1e300, and a flash at 420 K, above the end of ethane's
// Wagner equation ("Error" and why).
TEST_F(CalcDialogs, FailedRunSaysSoOnceOverItsPlacedResult) {
    ModalBoxes boxes;
    boxes.area = window_->Area();
    wbtest::UiScope scope(boxes);
    window_->resize(1600, 1000);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), 60000));
    const double lg = solvertest::kLgMmHgToKPa;
    const solvertest::Substance ethane{305.32f, 4872.0f, 0.099f, 5.95405 + lg,
                                       663.72,  256.681, 30.069f};
    for (const char* menu : {"calc(3)", "calc(1)"}) {
        SCOPED_TRACE(menu);
        boxes.messages.clear();
        boxes.resultFrames.clear();
        if (menu == std::string_view("calc(3)")) {
            mixture({kBenzene, kToluene}, {"Benzol", "Toluol"}, 1);
            gemodel_test::SetPairParameter(WS().thermo, 1, 1, 2, 1);
            gemodel_test::SetPairParameter(WS().thermo, 2, 1, 2, -1e300);
        } else {
            mixture({ethane, kToluene}, {"Ethan", "Toluol"});
            WS().thermo.mix.CriticalTemperature[1] = 0;
            WS().thermo.mix.WagnerCoeffs[1] = {0, -6.475f, 1.41071f, -1.144f, 2.5f, -1.859f, 5.0f,
                                               0, 0,       305.33f,  4871.0f, 91,   305};
            WS().thermo.mix.P0EquationCode[1] = "WAG";
        }
        window_->Menu(QString::fromUtf8(menu))->trigger();
        type("frmCalcInput", "txtCInput(1)", "1");
        type("frmCalcInput", "txtCInput(2)", "1");
        click("frmCalcInput", "optTUnit(0)");
        type("frmCalcInput", "txtT", "420");
        const bool flash = menu == std::string_view("calc(1)");
        if (flash) {
            click("frmCalcInput", "optVorgabe(0)");
            type("frmCalcInput", "txtetaV", "0.5");
        }
        click("frmCalcInput", "cmdWeiter");
        QApplication::processEvents();
        QWidget* input = window_->Forms().Form("frmCalcInput")->parentWidget();
        QWidget* out = window_->Forms().Form("frmCalcOut")->parentWidget();
        const QRect room(QPoint(0, 0), window_->Area()->viewport()->size());
        EXPECT_EQ(boxes.messages.size(), 1u);
        ASSERT_FALSE(boxes.resultFrames.empty());
        EXPECT_TRUE(room.contains(boxes.resultFrames[0]));
        EXPECT_FALSE(boxes.resultFrames[0].intersects(input->geometry()));
        if (flash) {
            EXPECT_EQ(text("frmCalcOut", "txtp_res"), QStringLiteral("Error"));
            EXPECT_EQ(out->geometry().right() + 1, room.width() - 8);
        } else {
            EXPECT_EQ(boxes.messages[0].text, "bei der Berechnung ist ein Fehler aufgetreten");
            EXPECT_EQ(out->x(), input->width());
        }
        EXPECT_EQ(out->y(), room.height() / 10);
        click("frmCalcOut", "cmdClose");
        QCoreApplication::processEvents();
        ASSERT_FALSE(loaded("frmCalcInput"));
    }
}

// The log cannot be written (its name is taken by a folder): a warning, and
// rows and name stay for the next attempt.
TEST_F(CalcDialogs, ProtocolWriteFailureKeepsTheRows) {
    recordActivityRow();
    const std::string logName = WS().LogFileName;
    fs::create_directories(work_.path() / logName);
    click("frmCalcOut", "cmdOpenNew");
    const auto warnings = ui_.TextsTitled("Warnung");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(logName), std::string::npos);
    EXPECT_EQ(WS().LogRowCount, 1);
    EXPECT_EQ(WS().LogFileName, logName);
    EXPECT_TRUE(child<QPushButton>("frmCalcOut", "cmdOpenNew")->isEnabled());
    fs::remove(work_.path() / logName);
    click("frmCalcOut", "cmdOpenNew");
    EXPECT_TRUE(fs::is_regular_file(work_.path() / logName));
    EXPECT_EQ(WS().LogRowCount, 0);
    // "Komma" with a decimal comma: a warning per row, the row is taken.
    WS().DecimalComma = wbcore::kTrue;
    child<QComboBox>("frmCalcOut", "cmbSep")->setCurrentIndex(1);
    WS().ListSeparator = ",";
    click("frmCalcOut", "cmdProtokoll");
    EXPECT_EQ(ui_.TextsTitled("Warnung").size(), 2u);
    EXPECT_EQ(WS().LogRowCount, 1);
}

// All 99 log names of the day are taken when the workbench starts:
// "protokollieren" says so before it takes a row, and the label names no
// file; once a name is freed the next row goes to it and is written.
TEST_F(CalcDialogs, NoFreeLogNameIsSaidBeforeARowIsTaken) {
    const wbcore::CalendarDate today = wbcore::Now();
    char stem[32];
    std::snprintf(stem, sizeof stem, "%02d%02d%02d", today.Year % 100, today.Month, today.Day);
    for (int k = 1; k <= 99; ++k)
        wbtest::Touch(work_.path() /
                      (std::string(stem) + (k < 10 ? "0" : "") + std::to_string(k) + ".CSV"));
    window_ =
        std::make_unique<wb::mdiOstrel>(wbcore::StartupContext{kProgramDir, work_.str(), false});
    if (wbcore::Now().Day != today.Day) GTEST_SKIP() << "the day changed during the test";
    ASSERT_EQ(WS().LogFileName, "");
    mixture({kBenzene, kToluene}, {"Benzol", "Toluol"});
    window_->Menu(QStringLiteral("calc(3)"))->trigger();
    type("frmCalcInput", "txtCInput(1)", "1");
    type("frmCalcInput", "txtCInput(2)", "1");
    click("frmCalcInput", "cmdWeiter");
    ASSERT_TRUE(loaded("frmCalcOut"));
    EXPECT_EQ(text("frmCalcOut", "lblProtText2"), QString());

    ui_.messages.clear();
    click("frmCalcOut", "cmdProtokoll");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "Warnung");
    EXPECT_EQ(ui_.messages[0].text, wbcore::NoFreeLogNameText(WS(), today));
    EXPECT_EQ(WS().LogRowCount, 0);
    EXPECT_FALSE(child<QPushButton>("frmCalcOut", "cmdOpenNew")->isEnabled());

    const std::string freed = std::string(stem) + "50.CSV";
    fs::remove(work_.path() / freed);
    ui_.messages.clear();
    click("frmCalcOut", "cmdProtokoll");
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    EXPECT_EQ(WS().LogRowCount, 1);
    EXPECT_EQ(text("frmCalcOut", "lblProtText2").toStdString(), freed);
    click("frmCalcOut", "cmdOpenNew");
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    EXPECT_NE(wbtest::ReadAll(work_.path() / freed).find("Benzol"), std::string::npos);
    EXPECT_EQ(WS().LogRowCount, 0);
    EXPECT_TRUE(ui_.unexpected.empty());
}

// The flash protocol with the separator "Komma" chosen in the list: every
// line of the file, the head of the substance table too, uses the comma, and
// the clipboard has tabs there. Under a decimal comma the file keeps decimal
// points (the comma separates), the clipboard takes the decimal comma, and
// the warning says just that.
TEST_F(CalcDialogs, FlashProtocolUsesTheChosenSeparatorThroughout) {
    for (const bool decimalComma : {false, true}) {
        SCOPED_TRACE(decimalComma ? "Dezimalkomma" : "Dezimalpunkt");
        WS().DecimalComma = decimalComma ? wbcore::kTrue : wbcore::kFalse;
        WS().ListSeparator = ";";
        mixture({kBenzene, kToluene, kWater}, {"Benzol", "Toluol", "Wasser"});
        window_->Menu(QStringLiteral("calc(1)"))->trigger();
        type("frmCalcInput", "txtCInput(1)", "2");
        type("frmCalcInput", "txtCInput(2)", "1");
        type("frmCalcInput", "txtCInput(3)", "1");
        click("frmCalcInput", "optVorgabe(2)");
        click("frmCalcInput", "optTUnit(1)");
        type("frmCalcInput", "txtT", "91.85");
        type("frmCalcInput", "txtp", "101.325");
        click("frmCalcInput", "cmdWeiter");
        ASSERT_TRUE(loaded("frmCalcOut"));
        auto* sep = child<QComboBox>("frmCalcOut", "cmbSep");
        ASSERT_EQ(sep->currentIndex(), 0);
        sep->setFocus();
        QTest::keyClick(sep, Qt::Key_Down);
        ASSERT_EQ(sep->currentText(), QStringLiteral("Komma"));
        ASSERT_EQ(WS().ListSeparator, ",");
        const std::string logName = WS().LogFileName;
        ui_.messages.clear();
        click("frmCalcOut", "cmdProtokoll");
        const auto warnings = ui_.TextsTitled("Warnung");
        ASSERT_EQ(warnings.size(), decimalComma ? 1u : 0u);
        if (decimalComma) {
            // What the file and the clipboard get, as checked below.
            EXPECT_NE(warnings[0].find("Protokolldatei Dezimalpunkte"), std::string::npos);
            EXPECT_NE(warnings[0].find("Clipboard-Inhalt (Tabulatoren, Dezimalkomma) bleibt"),
                      std::string::npos);
        }
        click("frmCalcOut", "cmdOpenNew");
        std::vector<std::string> lines;
        ASSERT_TRUE(common::ReadTextLines(work_.path() / logName, lines));
        ASSERT_GT(lines.size(), 10u);
        EXPECT_EQ(lines[9], " No.,Substance, Mol. Mass");
        EXPECT_EQ(lines[10].rfind("1,Benzol", 0), 0u) << lines[10];
        // Benzene's molar mass, 78.11 kg/kmol, with a decimal point in the file.
        EXPECT_TRUE(lines[10].ends_with(",78.11")) << lines[10];
        const QStringList clip = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        ASSERT_GT(clip.size(), 10);
        EXPECT_EQ(clip[9], QStringLiteral(" No.\tSubstance\t Mol. Mass"));
        EXPECT_TRUE(
            clip[10].endsWith(decimalComma ? QStringLiteral("\t78,11") : QStringLiteral("\t78.11")))
            << clip[10].toStdString();
        click("frmCalcOut", "cmdClose");
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(ui_.unexpected.empty());
}

// A second workbench in the same folder wrote a log of the same name
// meanwhile: it stays, the rows go to the next free name, and the window
// says which; the clipboard has the rows with tabs only.
TEST_F(CalcDialogs, ProtocolOfAnotherWorkbenchStays) {
    recordActivityRow();
    const std::string planned = WS().LogFileName;
    { std::ofstream(work_.path() / planned, std::ios::binary) << "andere Sitzung\r\n"; }
    ui_.messages.clear();
    click("frmCalcOut", "cmdOpenNew");
    const auto notes = ui_.TextsTitled("Hinweis");
    ASSERT_EQ(notes.size(), 1u);
    std::string written = notes[0].substr(notes[0].find("als ") + 4);
    written = written.substr(0, written.find(' '));
    EXPECT_EQ(notes[0], wbcore::LogRenamedText(planned, written));
    EXPECT_NE(written, planned);
    EXPECT_EQ(wbtest::ReadAll(work_.path() / planned), "andere Sitzung\r\n");
    EXPECT_NE(wbtest::ReadAll(work_.path() / written).find("Benzol"), std::string::npos);
    EXPECT_EQ(WS().LogRowCount, 0);
    const QString clip = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(clip.contains(QStringLiteral("\r\nNo.\tSubstance\tMol. Mass\r\n")))
        << clip.toStdString();
    EXPECT_FALSE(clip.contains(QLatin1Char(';')));
}

namespace {

// The 2D window's part, as far as the dialog sees it.
class FakeDiagram : public wbtest::Diagram2DStub {
public:
    int draws = 0, swaps = 0;
    std::vector<std::array<double, 3>> tangents;
    bool Loaded() const override { return true; }
    void SwapComponents() override {
        ++swaps;
        std::swap(WS().Component1Index, WS().Component2Index);
    }
    void DrawTangent(double intercept, double slope, double x) override {
        tangents.push_back({intercept, slope, x});
    }
    wbdiag::McCabeResult DrawStages(const wbdiag::McCabeInput& in) override {
        ++draws;
        drawn = in;
        wbdiag::McCabeResult r;
        r.ok = true;
        r.stagesRect = 5;
        r.stagesStrip = 4;
        r.resultX = 0.04;
        return r;
    }
    wbdiag::McCabeInput drawn;
};

}  // namespace

TEST_F(CalcDialogs, McCabeThieleChecksInOrderAndResults) {
    // Toluene (1) and benzene (2): benzene boils lower and is on the x axis.
    mixture({kToluene, kBenzene}, {"Toluol", "Benzol"});
    wbcore::WorkbenchState& ws = WS();
    ws.FixedPressure = kAtm;
    ws.DiagramType = thermo::kXyIsobar;
    ws.DiagramMode = wbcore::kIsobar;
    ws.McBatch = wbcore::kFalse;
    ws.TOutOffset = 273.15;
    // Without a 2D window the dialog cannot draw.
    window_->Forms().Show(QStringLiteral("frmThieleMcCabe"));
    ASSERT_TRUE(loaded("frmThieleMcCabe"));
    EXPECT_FALSE(child<QPushButton>("frmThieleMcCabe", "cmdCalc")->isEnabled());
    window_->Forms().Unload(QStringLiteral("frmThieleMcCabe"));

    FakeDiagram diagram;
    const wbtest::ScopedLink link(&wb::WindowLinks::graph2d, &diagram);
    window_->Forms().Show(QStringLiteral("frmThieleMcCabe"));
    auto* dlg = static_cast<wb::frmThieleMcCabe*>(window_->Forms().Form("frmThieleMcCabe"));
    EXPECT_EQ(diagram.swaps, 0);
    EXPECT_TRUE(child<QPushButton>("frmThieleMcCabe", "cmdCalc")->isEnabled());
    EXPECT_EQ(text("frmThieleMcCabe", "txtX(0)"), QStringLiteral("0.95"));
    EXPECT_EQ(text("frmThieleMcCabe", "txtX(1)"), QStringLiteral("0.5"));
    EXPECT_EQ(text("frmThieleMcCabe", "txtX(3)"), QStringLiteral(" 1E+10"));
    EXPECT_EQ(text("frmThieleMcCabe", "lblX(0)"), QStringLiteral(" (2) ="));
    EXPECT_FALSE(child<QPushButton>("frmThieleMcCabe", "cmdProtokoll")->isEnabled());
    EXPECT_EQ(ws.McReflux, 1e10f);
    // The reflux box takes two decimals: a third is refused as it is typed,
    // with the reason, and the box keeps the value it shows.
    type("frmThieleMcCabe", "txtX(3)", "1.5E+3");
    EXPECT_EQ(ws.McReflux, 1500.0f);
    type("frmThieleMcCabe", "txtX(3)", "3.14159");
    EXPECT_EQ(text("frmThieleMcCabe", "txtX(3)"), QStringLiteral("3.14"));
    EXPECT_FLOAT_EQ(ws.McReflux, 3.14f);
    EXPECT_EQ(wb::TestProbe::LastRefusal(*child<wb::NumberBox>("frmThieleMcCabe", "txtX(3)")),
              QStringLiteral("Nicht übernommen: „3.149“ hat mehr Nachkommastellen, als dieses "
                             "Feld hält (höchstens 2)."));

    struct Case {
        const char *top, *feed, *bottom, *rv;
        std::string message;
    };
    const Case cases[] = {
        {"1.2", "0.5", "0.05", "3", "Eingabekonzentrationen müssen im Bereich 0 < x < 1 sein."},
        {"0.95", "0.96", "0.05", "3",
         "Beachten Sie:\r\n- 0 < x2 <1\r\n- x2(Sumpf) <= x2(Feed) < x2(Kopf)"},
        {"0.95", "0.5", "0.05", "0", "Das Rücklaufverhältnis muss größer 0 sein."},
        {"0.95", "0.5", "0.05", "-1e-45", "Das Rücklaufverhältnis muss größer 0 sein."},
        // The box keeps "0.00": computed with the 0 it shows.
        {"0.95", "0.5", "0.05", "0.0049", "Das Rücklaufverhältnis muss größer 0 sein."},
        {"0.95", "0.5", "0.05", "1e-45", "Das gewählte RV muss größer als das minimale RV sein!"},
        {"0.95", "0.5", "0.05", "0.5", "Das gewählte RV muss größer als das minimale RV sein!"},
    };
    for (const Case& c : cases) {
        ui_.messages.clear();
        type("frmThieleMcCabe", "txtX(0)", c.top);
        type("frmThieleMcCabe", "txtX(1)", c.feed);
        type("frmThieleMcCabe", "txtX(2)", c.bottom);
        type("frmThieleMcCabe", "txtX(3)", c.rv);
        dlg->cmdCalc_Click();
        ASSERT_EQ(ui_.messages.size(), 1u) << c.top << c.feed << c.rv;
        EXPECT_EQ(ui_.messages[0].title, "Ausführung nicht möglich");
        EXPECT_EQ(ui_.messages[0].text, c.message);
    }
    EXPECT_EQ(diagram.draws, 0);
    // The first calculation past the checks enabled "protokollieren".
    EXPECT_TRUE(child<QPushButton>("frmThieleMcCabe", "cmdProtokoll")->isEnabled());
    // Minimum reflux by hand: y* at the feed's bubble point, line through (xD, xD).
    const double Tf = BubbleT(kBenzene, kToluene, 0.5, kAtm);
    const double yStar = 0.5 * AntoineKPa(kBenzene, Tf) / kAtm;
    const double Rmin = (0.95 - yStar) / (yStar - 0.5);
    EXPECT_NEAR(text("frmThieleMcCabe", "lblX(5)").toDouble(), Rmin, 2e-3);

    // A reflux above the minimum: the stages are drawn and the results shown.
    ui_.messages.clear();
    type("frmThieleMcCabe", "txtX(3)", "3");
    dlg->cmdCalc_Click();
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(diagram.draws, 1);
    EXPECT_FLOAT_EQ(ws.McOpSlope, 0.75f);
    EXPECT_FLOAT_EQ(ws.McOpIntercept, 0.25f * 0.95f);
    EXPECT_EQ(text("frmThieleMcCabe", "lblX(8)"), QStringLiteral(" 5 Trennstufen (OS)"));
    EXPECT_EQ(text("frmThieleMcCabe", "lblX(9)"), QStringLiteral(" 4 Trennstufen (US)"));
    const double Ttop = BubbleT(kBenzene, kToluene, 0.95, kAtm);
    const QString top = text("frmThieleMcCabe", "lblX(12)");
    EXPECT_TRUE(top.endsWith(QStringLiteral(" °C"))) << top.toStdString();
    EXPECT_NEAR(top.left(top.size() - 3).toDouble(), Ttop - 273.15, 0.006);
    EXPECT_EQ(text("frmThieleMcCabe", "lblX(7)"), QStringLiteral("(2) = 0.04"));
    EXPECT_EQ(text("frmThieleMcCabe", "lblKsi(3)"), QStringLiteral("x"));
    // The staircase was asked for the dialog's values, the reflux ratio the
    // box shows among them.
    EXPECT_FLOAT_EQ(static_cast<float>(diagram.drawn.RV), 3.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(diagram.drawn.xD), 0.95f);
    EXPECT_FLOAT_EQ(static_cast<float>(diagram.drawn.xF), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(diagram.drawn.xB), 0.05f);
    EXPECT_FLOAT_EQ(static_cast<float>(diagram.drawn.sE), 0.75f);
    EXPECT_FALSE(diagram.drawn.batch);
    wbtest::Shot(dlg, QStringLiteral("frmThieleMcCabe.png"));

    // "protokollieren" opens the protocol window for McCabe-Thiele rows; the
    // button is back when the protocol closes, which writes the file.
    QPushButton* prot = child<QPushButton>("frmThieleMcCabe", "cmdProtokoll");
    QTest::mouseClick(prot, Qt::LeftButton);
    ASSERT_TRUE(loaded("frmDistProtokoll"));
    auto* protocol = static_cast<wb::frmDistProtokoll*>(window_->Forms().Form("frmDistProtokoll"));
    EXPECT_EQ(protocol->Mode(), wbcore::ProtocolMode::McCabeThiele);
    EXPECT_FALSE(prot->isEnabled());
    QTest::mouseClick(child<QPushButton>("frmDistProtokoll", "cmdProtokoll"), Qt::LeftButton);
    EXPECT_EQ(ws.DistLog.Count, 1);
    window_->Forms().Unload(QStringLiteral("frmDistProtokoll"));
    EXPECT_TRUE(prot->isEnabled());
    std::vector<std::string> csv;
    for (const auto& e : std::filesystem::directory_iterator(work_.path()))
        if (e.path().extension() == ".CSV") csv.push_back(e.path().string());
    ASSERT_EQ(csv.size(), 1u);
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(csv[0], lines));
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[1], "Thiele-McCabe method");
    // RR, stages, then x(1), x(2) of feed, bottom (0.04 benzene reached) and
    // top, mole fractions; the temperatures in °C.
    const std::vector<std::string> row = Split(lines.back(), ';');
    ASSERT_EQ(row.size(), 12u) << lines.back();
    const double want[] = {1, 3, 9, 0.5, 0.5, 0.96, 0.04, 0.05, 0.95};
    for (int c = 0; c < 9; ++c) EXPECT_NEAR(std::stod(row[c]), want[c], 1e-6) << c;
    EXPECT_NEAR(std::stod(row[9]), BubbleT(kBenzene, kToluene, 0.04, kAtm) - 273.15, 0.01);
    EXPECT_NEAR(std::stod(row[10]), Ttop - 273.15, 0.01);

    // Batch with the heats of vaporisation: none known here, so refused.
    click("frmThieleMcCabe", "OptKontDest(1)");
    EXPECT_FALSE(child<QLineEdit>("frmThieleMcCabe", "txtX(1)")->isVisibleTo(dlg));
    EXPECT_TRUE(child<QCheckBox>("frmThieleMcCabe", "chkHLV")->isChecked());
    EXPECT_EQ(ws.McFeedX, 0.0f);
    ui_.messages.clear();
    dlg->cmdCalc_Click();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text.rfind("Die Verdampfungsenthalpie der Komponente", 0), 0u);
    EXPECT_EQ(diagram.draws, 1);
    click("frmThieleMcCabe", "OptKontDest(0)");
    EXPECT_FLOAT_EQ(ws.McFeedX, 0.5f);

    // The wrong boiling order wins over a range failure.
    std::swap(ws.Component1Index, ws.Component2Index);
    type("frmThieleMcCabe", "txtX(1)", "0.99");
    ui_.messages.clear();
    dlg->cmdCalc_Click();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "Rechts muss die leichterflüchtige Komponente stehen!\r\n"
              "Vertauschen Sie die Komponenten mittels Button 1<=>2.");
    click("frmThieleMcCabe", "cmdClose");
    QCoreApplication::processEvents();
    EXPECT_FALSE(loaded("frmThieleMcCabe"));
    EXPECT_TRUE(ui_.unexpected.empty());
}

// The flash windows show every number with the locale's decimal sign, as the
// log: the input boxes take either sign, the result window's boxes, frame
// title and vapour-pressure list follow. Values by hand (Rachford-Rice).
TEST_F(CalcDialogs, FlashWindowsShowOneDecimalSign) {
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "Dezimalkomma" : "Dezimalpunkt");
        mixture({kBenzene, kToluene, kWater}, {"Benzol", "Toluol", "Wasser"});
        WS().DecimalComma = comma ? wbcore::kTrue : wbcore::kFalse;
        const auto value = [](QString t) {
            return t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        };
        window_->Menu(QStringLiteral("calc(1)"))->trigger();
        type("frmCalcInput", "txtCInput(1)", "2");
        type("frmCalcInput", "txtCInput(2)", "0.5");
        type("frmCalcInput", "txtCInput(3)", "1,5");
        EXPECT_EQ(text("frmCalcInput", "txtCInput(2)"), comma ? "0,5" : "0.5");
        EXPECT_EQ(text("frmCalcInput", "txtCInput(3)"), comma ? "1,5" : "1.5");
        click("frmCalcInput", "optVorgabe(2)");
        click("frmCalcInput", "optTUnit(1)");
        type("frmCalcInput", "txtT", "91.85");
        type("frmCalcInput", "txtp", "101,325");
        EXPECT_NEAR(WS().CalcT, 365.0, 1e-9);
        EXPECT_NEAR(WS().CalcP, 101.325, 1e-4);
        EXPECT_EQ(wbtest::OtherDecimalSign(window_->Forms().Form("frmCalcInput"), comma),
                  QStringList());
        click("frmCalcInput", "cmdWeiter");
        ASSERT_TRUE(loaded("frmCalcOut"));
        QWidget* out = window_->Forms().Form("frmCalcOut");
        const double z[4] = {0, 0.5, 0.125, 0.375};
        double K[4];
        const solvertest::Substance s[4] = {kBenzene, kBenzene, kToluene, kWater};
        for (int i = 1; i <= 3; ++i) K[i] = AntoineKPa(s[i], 365.0) / kAtm;
        double lo = 0, hi = 1;
        for (int k = 0; k < 200; ++k) {
            const double e = (lo + hi) / 2;
            double f = 0;
            for (int i = 1; i <= 3; ++i) f += z[i] * (K[i] - 1) / (1 + e * (K[i] - 1));
            (f > 0 ? lo : hi) = e;
        }
        const QString eta = text("frmCalcOut", "txtEtaV_res");
        EXPECT_EQ(eta.mid(1, 1), comma ? "," : ".");
        EXPECT_NEAR(value(eta), lo, 2e-5);
        const double x1 = z[1] / (1 + lo * (K[1] - 1));
        EXPECT_NEAR(value(text("frmCalcOut", "txtNres_L(1)")), x1, 2e-4);
        EXPECT_EQ(text("frmCalcOut", "txtSumV"), comma ? "1,000000" : "1.000000");
        EXPECT_EQ(wbtest::OtherDecimalSign(out, comma), QStringList());
        wbtest::Shot(out, comma ? QStringLiteral("frmCalcOut_comma.png")
                                : QStringLiteral("frmCalcOut_point.png"));
        click("frmCalcOut", "cmdClose");
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(ui_.unexpected.empty());
}

// Every number of the McCabe-Thiele dialog has the locale's decimal sign, as
// its log: the boxes take either sign and show the locale's, the results
// (the window's formats "###.00" and "0.0#####" among them) and a refusal use it too.
TEST_F(CalcDialogs, McCabeThieleShowsOneDecimalSign) {
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "Dezimalkomma" : "Dezimalpunkt");
        mixture({kToluene, kBenzene}, {"Toluol", "Benzol"});
        wbcore::WorkbenchState& ws = WS();
        ws.DecimalComma = comma ? wbcore::kTrue : wbcore::kFalse;
        ws.FixedPressure = kAtm;
        ws.DiagramType = thermo::kXyIsobar;
        ws.DiagramMode = wbcore::kIsobar;
        ws.McBatch = wbcore::kFalse;
        ws.TOutOffset = 273.15;
        FakeDiagram diagram;
        const wbtest::ScopedLink link(&wb::WindowLinks::graph2d, &diagram);
        window_->Forms().Show(QStringLiteral("frmThieleMcCabe"));
        auto* dlg = static_cast<wb::frmThieleMcCabe*>(window_->Forms().Form("frmThieleMcCabe"));
        ASSERT_NE(dlg, nullptr);
        const auto local = [comma](QString t) {
            return comma ? t.replace(QLatin1Char('.'), QLatin1Char(',')) : t;
        };
        const auto value = [](QString t) {
            return t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        };
        EXPECT_EQ(text("frmThieleMcCabe", "txtX(0)"), local(QStringLiteral("0.95")));
        EXPECT_EQ(text("frmThieleMcCabe", "txtX(2)"), local(QStringLiteral("0.05")));
        // Typed with either sign, shown with the window's.
        type("frmThieleMcCabe", "txtX(0)", "0,9");
        EXPECT_EQ(text("frmThieleMcCabe", "txtX(0)"), local(QStringLiteral("0.9")));
        type("frmThieleMcCabe", "txtX(1)", "0.5");
        EXPECT_EQ(text("frmThieleMcCabe", "txtX(1)"), local(QStringLiteral("0.5")));
        EXPECT_FLOAT_EQ(ws.McTopX, 0.9f);
        EXPECT_FLOAT_EQ(ws.McFeedX, 0.5f);

        // A third decimal is refused, named with the window's sign; the box
        // keeps two, and "Berechnen + Zeichnen" computes with what it shows.
        type("frmThieleMcCabe", "txtX(3)", ",505");
        EXPECT_EQ(text("frmThieleMcCabe", "txtX(3)"), local(QStringLiteral(".50")));
        EXPECT_TRUE(wb::TestProbe::LastRefusal(*child<wb::NumberBox>("frmThieleMcCabe", "txtX(3)"))
                        .startsWith(QStringLiteral("Nicht übernommen: „") +
                                    local(QStringLiteral(".505“"))));
        ui_.messages.clear();
        click("frmThieleMcCabe", "cmdCalc");
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text, "Das gewählte RV muss größer als das minimale RV sein!");
        EXPECT_EQ(text("frmThieleMcCabe", "txtX(3)"), local(QStringLiteral(" .5")));
        EXPECT_FLOAT_EQ(ws.McReflux, 0.5f);

        ui_.messages.clear();
        type("frmThieleMcCabe", "txtX(3)", "2.5");
        click("frmThieleMcCabe", "cmdCalc");
        EXPECT_TRUE(ui_.messages.empty());
        ASSERT_EQ(diagram.draws, 1);
        EXPECT_EQ(text("frmThieleMcCabe", "txtX(3)"), local(QStringLiteral(" 2.5")));
        // Minimum reflux and top temperature by hand (Raoult, Antoine).
        const double Tf = BubbleT(kBenzene, kToluene, 0.5, kAtm);
        const double yStar = 0.5 * AntoineKPa(kBenzene, Tf) / kAtm;
        EXPECT_NEAR(value(text("frmThieleMcCabe", "lblX(5)")), (0.9 - yStar) / (yStar - 0.5), 2e-3);
        const double Ttop = BubbleT(kBenzene, kToluene, 0.9, kAtm) - 273.15;
        const QString top = text("frmThieleMcCabe", "lblX(12)");
        ASSERT_TRUE(top.endsWith(QStringLiteral(" °C"))) << top.toStdString();
        EXPECT_EQ(top.indexOf(comma ? QLatin1Char(',') : QLatin1Char('.')), top.size() - 6)
            << top.toStdString();
        EXPECT_NEAR(value(top.left(top.size() - 3)), Ttop, 0.006);
        EXPECT_EQ(text("frmThieleMcCabe", "lblX(7)"), local(QStringLiteral("(2) = 0.04")));
        EXPECT_EQ(wbtest::OtherDecimalSign(dlg, comma), QStringList());
        wbtest::Shot(dlg, comma ? QStringLiteral("frmThieleMcCabe_comma.png")
                                : QStringLiteral("frmThieleMcCabe_point.png"));
        click("frmThieleMcCabe", "cmdClose");
        QCoreApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(ui_.unexpected.empty());
}

// The McCabe-Thiele dialog has one layout: its size and the places of its
// boxes and buttons are the same at every opening, and its captions fit.
TEST_F(CalcDialogs, McCabeThieleLaysOutAlikeAtEveryOpening) {
    mixture({kToluene, kBenzene}, {"Toluol", "Benzol"});
    WS().FixedPressure = kAtm;
    WS().DiagramType = thermo::kXyIsobar;
    WS().DiagramMode = wbcore::kIsobar;
    WS().McBatch = wbcore::kFalse;
    window_->resize(1600, 1000);
    window_->show();
    FakeDiagram diagram;
    wb::Links().graph2d = &diagram;
    const char* controls[] = {"txtX(0)", "txtX(1)",      "txtX(2)", "txtX(3)",
                              "cmdCalc", "cmdProtokoll", "cmdClose"};
    std::vector<QRect> first;
    QSize firstSize;
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        window_->Forms().Show(QStringLiteral("frmThieleMcCabe"));
        QWidget* dlg = window_->Forms().Form("frmThieleMcCabe");
        ASSERT_NE(dlg, nullptr);
        QApplication::processEvents();
        ASSERT_TRUE(dlg->isActiveWindow());
        // No composition reached yet: its line stays empty, "x" included.
        EXPECT_EQ(text("frmThieleMcCabe", "lblKsi(3)"), QString());
        EXPECT_EQ(text("frmThieleMcCabe", "lblX(7)"), QString());
        wbtest::Shot(dlg, QStringLiteral("frmThieleMcCabe_%1.png").arg(opening));
        std::vector<QRect> places;
        for (const char* c : controls) {
            QWidget* w = child<QWidget>("frmThieleMcCabe", c);
            ASSERT_NE(w, nullptr);
            places.push_back(QRect(w->mapTo(dlg, QPoint(0, 0)), w->size()));
        }
        if (opening == 1) {
            first = places;
            firstSize = dlg->size();
        } else {
            EXPECT_EQ(dlg->size(), firstSize);
            for (std::size_t k = 0; k < places.size(); ++k)
                EXPECT_EQ(places[k], first[k]) << controls[k];
        }
        click("frmThieleMcCabe", "cmdClose");
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(loaded("frmThieleMcCabe"));
    }
}

// Opened first in batch operation (as after the program's start), the
// switch to "kontinuierlich" shows the feed row in the room kept for it:
// every box keeps at least its size hint, and nothing else moves, in either
// direction (also at a larger font).
TEST_F(CalcDialogs, McCabeThieleModesShareOneLayout) {
    mixture({kToluene, kBenzene}, {"Toluol", "Benzol"});
    WS().FixedPressure = kAtm;
    WS().DiagramType = thermo::kXyIsobar;
    WS().DiagramMode = wbcore::kIsobar;
    FakeDiagram diagram;
    const wbtest::ScopedLink link(&wb::WindowLinks::graph2d, &diagram);
    const char* controls[] = {"txtX(0)", "txtX(2)",  "txtX(3)",      "chkHLV",
                              "cmdCalc", "cmdClose", "cmdProtokoll", "lblX(7)"};
    for (const bool larger : {false, true}) {
        SCOPED_TRACE(larger ? "larger font" : "font as set");
        std::unique_ptr<wbtest::LargerFont> font;
        if (larger) font = std::make_unique<wbtest::LargerFont>();
        WS().McBatch = wbcore::kTrue;
        window_->Forms().Show(QStringLiteral("frmThieleMcCabe"));
        QWidget* dlg = window_->Forms().Form("frmThieleMcCabe");
        ASSERT_NE(dlg, nullptr);
        wbtest::Settle(dlg);
        const auto places = [&] {
            std::vector<QRect> r;
            for (const char* c : controls) {
                QWidget* w = child<QWidget>("frmThieleMcCabe", c);
                r.push_back(QRect(w->mapTo(dlg, QPoint(0, 0)), w->size()));
            }
            return r;
        };
        const auto boxesFit = [&] {
            for (int i = 0; i < 4; ++i) {
                auto* box = child<QLineEdit>("frmThieleMcCabe",
                                             ("txtX(" + std::to_string(i) + ")").c_str());
                if (!box->isVisibleTo(dlg)) continue;
                EXPECT_GE(box->height(), box->sizeHint().height()) << i;
                EXPECT_TRUE(dlg->rect().contains(QRect(box->mapTo(dlg, QPoint(0, 0)), box->size())))
                    << i;
            }
        };
        const std::vector<QRect> batch = places();
        const QSize size = dlg->size();
        boxesFit();
        QTest::mouseClick(child<QRadioButton>("frmThieleMcCabe", "OptKontDest(0)"), Qt::LeftButton,
                          {}, QPoint(5, 8));
        wbtest::Settle(dlg);
        EXPECT_TRUE(child<QLineEdit>("frmThieleMcCabe", "txtX(1)")->isVisibleTo(dlg));
        boxesFit();
        EXPECT_EQ(dlg->size(), size);
        const std::vector<QRect> continuous = places();
        for (std::size_t k = 0; k < batch.size(); ++k)
            EXPECT_EQ(continuous[k], batch[k]) << controls[k];
        wbtest::Shot(dlg, QStringLiteral("frmThieleMcCabe_continuous%1.png").arg(larger));
        QTest::mouseClick(child<QRadioButton>("frmThieleMcCabe", "OptKontDest(1)"), Qt::LeftButton,
                          {}, QPoint(5, 8));
        wbtest::Settle(dlg);
        EXPECT_EQ(places(), batch);
        window_->Forms().Unload(QStringLiteral("frmThieleMcCabe"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A minimum-boiling azeotrope between top and bottom (gE/RT = 2 x1 x2).
TEST_F(CalcDialogs, McCabeThieleRefusesAnAzeotropeInside) {
    mixture({kToluene, kBenzene}, {"Toluol", "Benzol"}, 4);
    gemodel_test::SetPairParameter(WS().thermo, 1, 1, 2, 2.0);
    WS().FixedPressure = kAtm;
    WS().DiagramType = thermo::kXyIsobar;
    WS().DiagramMode = wbcore::kIsobar;
    WS().McBatch = wbcore::kFalse;
    FakeDiagram diagram;
    const wbtest::ScopedLink link(&wb::WindowLinks::graph2d, &diagram);
    window_->Forms().Show(QStringLiteral("frmThieleMcCabe"));
    type("frmThieleMcCabe", "txtX(3)", "3");
    static_cast<wb::frmThieleMcCabe*>(window_->Forms().Form("frmThieleMcCabe"))->cmdCalc_Click();
    ASSERT_EQ(ui_.messages.size(), 1u);
    const std::string& m = ui_.messages[0].text;
    EXPECT_EQ(m.rfind("Zwischen Kopf- und Sumpfkonzentration darf kein azeotroper Punkt liegen!\r\n"
                      "Kopf- und Sumpfkonzentrationen x2 müssen kleiner als die "
                      "Azeotropkonzentration sein.\r\n\r\nDruck-Maximum-Azeotrop,\r\n "
                      "Azeotropkonzentration x2(az) = ",
                      0),
              0u)
        << m;
    // ln(f2/f1) = 2 (1 - 2 x2) = ln(p0T/p0B) at the azeotrope's temperature.
    // The number read as the C locale writes it, whatever the process's
    // locale (the program's texts do not follow it).
    std::string_view rest = std::string_view(m).substr(m.find("(az) = ") + 7);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    double xaz = 0;
    ASSERT_EQ(std::from_chars(rest.data(), rest.data() + rest.size(), xaz).ec, std::errc()) << m;
    double lo = 340, hi = 390, T = 0;
    for (int k = 0; k < 100; ++k) {
        T = (lo + hi) / 2;
        const double x2 =
            0.5 * (1 - std::log(AntoineKPa(kToluene, T) / AntoineKPa(kBenzene, T)) / 2);
        const double p = (1 - x2) * AntoineKPa(kToluene, T) * std::exp(2 * x2 * x2) +
                         x2 * AntoineKPa(kBenzene, T) * std::exp(2 * (1 - x2) * (1 - x2));
        (p > kAtm ? hi : lo) = T;
    }
    const double x2 = 0.5 * (1 - std::log(AntoineKPa(kToluene, T) / AntoineKPa(kBenzene, T)) / 2);
    EXPECT_NEAR(xaz, x2, 2e-3);
    EXPECT_EQ(diagram.draws, 0);
}

// Ethanol over water (NRTL, the sample databank's Antoine sets): the x-y
// curve is inflected and the minimum reflux is the tangent pinch near
// x = 0.63, 0.97354 by an independent construction (mpmath), not the feed
// pinch 0.72813. A reflux between the two is refused.
TEST_F(CalcDialogs, McCabeThieleMinimumRefluxAtTheTangentPinch) {
    mixture({solvertest::kSampleWater, solvertest::kSampleEthanol}, {"Wasser", "Ethanol"}, 2);
    wbcore::WorkbenchState& ws = WS();
    ws.thermo.models.NrtlUnit = 3;  // K
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, 624.8676);
    gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, -29.1667);
    gemodel_test::SetPairParameter(ws.thermo, 3, 1, 2, 0.2937);
    ws.FixedPressure = kAtm;
    ws.DiagramType = thermo::kXyIsobar;
    ws.DiagramMode = wbcore::kIsobar;
    ws.McBatch = wbcore::kFalse;
    FakeDiagram diagram;
    const wbtest::ScopedLink link(&wb::WindowLinks::graph2d, &diagram);
    window_->Forms().Show(QStringLiteral("frmThieleMcCabe"));
    ASSERT_TRUE(loaded("frmThieleMcCabe"));
    type("frmThieleMcCabe", "txtX(0)", "0.8");
    type("frmThieleMcCabe", "txtX(1)", "0.3");
    type("frmThieleMcCabe", "txtX(2)", "0.05");
    QPushButton* calc = child<QPushButton>("frmThieleMcCabe", "cmdCalc");
    struct Case {
        const char* rv;
        bool refused;
    };
    for (const Case c : {Case{"0.8", true}, Case{"0.97", true}, Case{"1.1", false}}) {
        SCOPED_TRACE(c.rv);
        ui_.messages.clear();
        type("frmThieleMcCabe", "txtX(3)", c.rv);
        QTest::mouseClick(calc, Qt::LeftButton);
        EXPECT_NEAR(text("frmThieleMcCabe", "lblX(5)").toDouble(), 0.97354, 5.1e-4);
        if (c.refused) {
            ASSERT_EQ(ui_.messages.size(), 1u);
            EXPECT_EQ(ui_.messages[0].text,
                      "Das gewählte RV muss größer als das minimale RV sein!");
        } else {
            EXPECT_TRUE(ui_.messages.empty());
        }
    }
    EXPECT_EQ(diagram.draws, 1);
    // Where the pinch value is the larger it stays (feed 0.05, bottom 0.02:
    // 1.77673 independently).
    type("frmThieleMcCabe", "txtX(1)", "0.05");
    type("frmThieleMcCabe", "txtX(2)", "0.02");
    type("frmThieleMcCabe", "txtX(3)", "3");
    ui_.messages.clear();
    QTest::mouseClick(calc, Qt::LeftButton);
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_NEAR(text("frmThieleMcCabe", "lblX(5)").toDouble(), 1.77673, 5.1e-4);
    EXPECT_EQ(diagram.draws, 2);
}

// phi-phi concept (Peng-Robinson), propane-butane-hexane: the shown split is the engine's for the
// ternary feed, both densities are shown and recorded, and they are near the
// ideal-gas density for the vapour and a hydrocarbon liquid's for the liquid.
TEST_F(CalcDialogs, FlashInThePhiPhiConceptWithDensities) {
    wbcore::WorkbenchState& ws = WS();
    ws.thermo =
        eostest::MakeState({eostest::kPropane, eostest::kButane, eostest::kHexane}, thermo::kEosPR);
    ws.thermo.models.PhiPhiConcept = wbcore::kTrue;
    ws.thermo.models.MixingRuleCode = thermo::kMixVdW;
    ws.thermo.mix.TcMax = eostest::kHexane.Tc;
    ws.thermo.work.BinaryX.assign(4, 0.0);
    const float M[4] = {0, 44.097f, 58.123f, 86.175f};
    for (int i = 1; i <= 3; ++i) ws.thermo.mix.MolarMass[i] = M[i];
    ws.thermo.mix.FeedAmounts.assign(4, 0.0f);
    ws.Component1Index = 1;
    ws.Component2Index = 2;
    window_->SetMenuEnabled(QStringLiteral("mnuCalc"), true);
    window_->Menu(QStringLiteral("calc(1)"))->trigger();
    type("frmCalcInput", "txtCInput(1)", "3");
    type("frmCalcInput", "txtCInput(2)", "3");
    type("frmCalcInput", "txtCInput(3)", "4");
    click("frmCalcInput", "optVorgabe(2)");
    click("frmCalcInput", "optTUnit(0)");
    type("frmCalcInput", "txtT", "300");
    type("frmCalcInput", "txtp", "200");
    thermo::ThermoState engine = ws.thermo;  // the engine's own run on the same input
    click("frmCalcInput", "cmdWeiter");
    ASSERT_TRUE(loaded("frmCalcOut"));
    EXPECT_TRUE(window_->Forms().Form("frmCalcOut")->windowTitle().endsWith("(Global-Berechnung)"));
    const std::vector<double> z = solvertest::Vec({0.3, 0.3, 0.4});
    const float eta = thermo::CalcEtaFromTP(engine, 300, 200, z);
    ASSERT_GT(eta, 0.0f);
    ASSERT_LT(eta, 1.0f);
    EXPECT_EQ(text("frmCalcOut", "txtEtaV_res").toStdString(),
              common::FormatPattern(eta, "0.00000"));
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_NEAR(text("frmCalcOut", ("txtNres_V(" + n + ")").c_str()).toDouble(),
                    engine.work.VapourComposition[i], 2e-6);
        EXPECT_NEAR(text("frmCalcOut", ("txtNres_L(" + n + ")").c_str()).toDouble(),
                    engine.work.LiquidComposition[i], 2e-6);
    }
    const double rhoL = text("frmCalcOut", "txtRhoL").toDouble();
    const double rhoV = text("frmCalcOut", "txtRhoV").toDouble();
    double MV = 0;
    for (int i = 1; i <= 3; ++i) MV += M[i] * engine.work.VapourComposition[i];
    const double ideal = 200 * MV / (thermo::kR * 300);  // kg/m3 at Z = 1
    EXPECT_GT(rhoV, ideal);                              // attraction: Z < 1
    EXPECT_LT(rhoV, 1.3 * ideal);
    EXPECT_GT(rhoL, 450);  // propane 490, butane 570, hexane 655 kg/m3 near 300 K
    EXPECT_LT(rhoL, 700);
    const std::vector<float>& row = resultRow();
    EXPECT_FLOAT_EQ(row[8], static_cast<float>(rhoL));
    EXPECT_FLOAT_EQ(row[9], static_cast<float>(rhoV));
    EXPECT_EQ(row[1], 2.0f);
    EXPECT_EQ(row[3], 5.0f);  // Peng-Robinson
    // Mass fractions sum to one as well.
    click("frmCalcOut", "optResUnit(4)");
    double s = 0;
    for (int i = 1; i <= 3; ++i)
        s += text("frmCalcOut", ("txtNres_V(" + std::to_string(i) + ")").c_str()).toDouble();
    EXPECT_NEAR(s, 1.0, 1e-6);
    EXPECT_EQ(text("frmCalcOut", "txtSumV"), QStringLiteral("1.000000"));
    EXPECT_TRUE(ui_.unexpected.empty());
}

// Single-point calculator: gE/RT = 4 x1 x2 gives the partial molar values
// A x2^2 and A x1^2 from the tangent; an input outside 0..1 shows "  !  "
// everywhere, also where the tangent's values stood.
TEST_F(CalcDialogs, SinglePointCalculatorTangentAndTieLine) {
    mixture({kBenzene, kToluene}, {"Benzol", "Toluol"}, 4);
    wbcore::WorkbenchState& ws = WS();
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, 4.0);
    ws.DiagramType = thermo::kExcessGibbs;
    ws.DiagramMode = wbcore::kIsotherm;
    ws.FixedTemperature = 350;
    ws.FuncUnit = wbcore::kFuncPerRT;
    ws.FuncUnitFactor = static_cast<float>(1 / (thermo::kR * 350));
    FakeDiagram diagram;
    const wbtest::ScopedLink link(&wb::WindowLinks::graph2d, &diagram);
    window_->Forms().Show(QStringLiteral("frmGraphCalc"));
    ASSERT_TRUE(loaded("frmGraphCalc"));
    EXPECT_EQ(text("frmGraphCalc", "lblXEingabe"), QStringLiteral(" x(2) ="));
    EXPECT_EQ(text("frmGraphCalc", "Label1(0)"), QStringLiteral("z(1) ="));
    auto* chk = child<QCheckBox>("frmGraphCalc", "chkTangente");
    ASSERT_TRUE(chk->isEnabled());
    chk->click();
    type("frmGraphCalc", "txtX", "0.25");
    QTest::keyClick(child<QLineEdit>("frmGraphCalc", "txtX"), Qt::Key_Return);
    EXPECT_EQ(text("frmGraphCalc", "lblResult(0)"), QStringLiteral(" .75"));
    EXPECT_EQ(text("frmGraphCalc", "lblResult(3)"), QStringLiteral(" .25"));
    EXPECT_EQ(text("frmGraphCalc", "lblResult(4)"), QStringLiteral(" 2.25"));
    ASSERT_EQ(diagram.tangents.size(), 1u);
    EXPECT_NEAR(diagram.tangents[0][0], 0.25, 1e-6);  // value at x2 = 0
    EXPECT_NEAR(diagram.tangents[0][1], 2.0, 1e-6);   // slope
    wbtest::Shot(window_->Forms().Form("frmGraphCalc"), QStringLiteral("frmGraphCalc.png"));
    type("frmGraphCalc", "txtX", "1.5");
    child<QPushButton>("frmGraphCalc", "cmdGraphCalcExec")->click();
    for (const char* r : {"lblResult(0)", "lblResult(3)", "lblResult(4)"})
        EXPECT_EQ(text("frmGraphCalc", r), QStringLiteral("  !  ")) << r;

    // T-x isobar of the ideal pair: bubble temperature and tie line by hand.
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, 0.0);
    ws.DiagramType = thermo::kTxIsobar;
    ws.DiagramMode = wbcore::kIsobar;
    ws.FixedPressure = kAtm;
    ws.TOutOffset = 0;
    static_cast<wb::frmGraphCalc*>(window_->Forms().Form("frmGraphCalc"))->Form_Activate();
    EXPECT_FALSE(chk->isEnabled());
    type("frmGraphCalc", "txtX", "0.5");
    child<QPushButton>("frmGraphCalc", "cmdGraphCalcExec")->click();
    const double Tb = BubbleT(kBenzene, kToluene, 0.5, kAtm);
    EXPECT_NEAR(text("frmGraphCalc", "lblResult(0)").toDouble(), Tb, 0.01);
    EXPECT_EQ(text("frmGraphCalc", "lblResult(5)"), QStringLiteral("0.50000"));
    // A composition that a float cannot hold exactly shows without noise.
    type("frmGraphCalc", "txtX", "0.3");
    child<QPushButton>("frmGraphCalc", "cmdGraphCalcExec")->click();
    EXPECT_EQ(text("frmGraphCalc", "lblResult(5)"), QStringLiteral("0.30000"));
    type("frmGraphCalc", "txtX", "0.5");
    child<QPushButton>("frmGraphCalc", "cmdGraphCalcExec")->click();
    EXPECT_NEAR(text("frmGraphCalc", "lblResult(2)").toDouble(),
                0.5 * AntoineKPa(kToluene, Tb) / kAtm, 1e-4);
    // Dew temperature of a vapour of the input composition (second value).
    EXPECT_GT(text("frmGraphCalc", "lblResult(1)").toDouble(), Tb);
    EXPECT_TRUE(ui_.unexpected.empty());
}

// Ethane / n-heptane, ideal, ethane by its Wagner set, which ends at 305.33
// K, at 101.325 kPa. A liquid that would boil, or a feed that would be
// vaporised by the eta(V) given, only above that end has no value to show:
// the single-point calculator on the T-x isobar and the result window with
// p and eta(V) given name ethane as for a temperature given beyond it. By
// Raoult's law the liquid with x(ethane) 0.015 has a bubble pressure of 82
// kPa at the end, that with 0.03 one of 154 kPa and is vaporised by 0.0122
// there.
TEST_F(CalcDialogs, TemperatureBeyondTheEndOfAVapourPressureEquationIsNamed) {
    using solvertest::EthaneWagnerKPa;
    using solvertest::kHeptaneSample;
    constexpr double TEnd = 305.33;
    mixture({solvertest::kEthaneSample, kHeptaneSample}, {"Ethan", "n-Heptan"});
    wbcore::WorkbenchState& ws = WS();
    ws.thermo.mix.WagnerCoeffs[1] = solvertest::kEthaneWagner;
    ws.thermo.mix.P0EquationCode[1] = "WAG";
    ws.TOutOffset = 0;
    auto bubblePressure = [](double x1, double T) {
        return x1 * EthaneWagnerKPa(T) + (1 - x1) * AntoineKPa(kHeptaneSample, T);
    };
    auto bubbleT = [&](double x1) {
        double lo = 200, hi = TEnd;
        for (int it = 0; it < 100; ++it) {
            const double T = 0.5 * (lo + hi);
            (bubblePressure(x1, T) > kAtm ? hi : lo) = T;
        }
        return 0.5 * (lo + hi);
    };
    ASSERT_LT(bubblePressure(0.015, TEnd), kAtm);
    ASSERT_GT(bubblePressure(0.03, TEnd), kAtm);
    const std::string expected =
        "Die kritische Temperatur von Ethan ist überschritten (T(crit) =  305.32 K).\r\n"
        "Die verwendete Dampfdruckgleichung ist für die angegebene Temperatur nicht "
        "brauchbar.\r\n"
        "(Vermeiden Sie hier die WAGNER-Dampfdruckgleichung)\r\n\r\n"
        "In dieser Situation sollte besser das Fugazitätskonzept verwendet werden.";
    const char* const title = "Ausführung nicht möglich";

    ws.DiagramType = thermo::kTxIsobar;
    ws.DiagramMode = wbcore::kIsobar;
    ws.FixedPressure = kAtm;
    FakeDiagram diagram;
    const wbtest::ScopedLink link(&wb::WindowLinks::graph2d, &diagram);
    window_->Forms().Show(QStringLiteral("frmGraphCalc"));
    ASSERT_TRUE(loaded("frmGraphCalc"));
    type("frmGraphCalc", "txtX", "0.985");
    QTest::keyClick(child<QLineEdit>("frmGraphCalc", "txtX"), Qt::Key_Return);
    ASSERT_EQ(ui_.TextsTitled(title).size(), 1u);
    EXPECT_EQ(ui_.TextsTitled(title).back(), expected);
    EXPECT_EQ(text("frmGraphCalc", "lblResult(0)"), QStringLiteral("  !  "));
    type("frmGraphCalc", "txtX", "0.97");
    click("frmGraphCalc", "cmdGraphCalcExec");
    EXPECT_NEAR(text("frmGraphCalc", "lblResult(0)").toDouble(), bubbleT(0.03), 0.01);
    EXPECT_EQ(ui_.TextsTitled(title).size(), 1u);
    // The vapour-pressure isoster of x(ethane) 0.03: a temperature given
    // beyond the end, then one below it.
    ws.DiagramType = thermo::kVapourPressureIsoster;
    ws.DiagramMode = wbcore::kIsoster;
    ws.FixedX2 = 0.97;
    static_cast<wb::frmGraphCalc*>(window_->Forms().Form("frmGraphCalc"))->Form_Activate();
    EXPECT_EQ(text("frmGraphCalc", "lblXEingabe"), QStringLiteral(" T/K ="));
    type("frmGraphCalc", "txtX", "310");
    click("frmGraphCalc", "cmdGraphCalcExec");
    ASSERT_EQ(ui_.TextsTitled(title).size(), 2u);
    EXPECT_EQ(ui_.TextsTitled(title).back(), expected);
    EXPECT_EQ(text("frmGraphCalc", "lblResult(0)"), QStringLiteral("  !  "));
    type("frmGraphCalc", "txtX", "300");
    click("frmGraphCalc", "cmdGraphCalcExec");
    EXPECT_NEAR(text("frmGraphCalc", "lblResult(0)").toDouble(), bubblePressure(0.03, 300),
                1e-4 * bubblePressure(0.03, 300));
    EXPECT_EQ(ui_.TextsTitled(title).size(), 2u);

    window_->Menu(QStringLiteral("calc(1)"))->trigger();
    type("frmCalcInput", "txtCInput(1)", "0.03");
    type("frmCalcInput", "txtCInput(2)", "0.97");
    click("frmCalcInput", "optVorgabe(1)");
    type("frmCalcInput", "txtp", "101.325");
    type("frmCalcInput", "txtetaV", "0.5");
    click("frmCalcInput", "cmdWeiter");
    QCoreApplication::processEvents();
    ASSERT_EQ(ui_.TextsTitled(title).size(), 3u);
    EXPECT_EQ(ui_.TextsTitled(title).back(), expected);
    ASSERT_TRUE(loaded("frmCalcOut"));
    EXPECT_EQ(text("frmCalcOut", "txtT_res"), QStringLiteral("Error"));
    EXPECT_FALSE(child<QPushButton>("frmCalcOut", "cmdProtokoll")->isEnabled());
    // Its bubble point lies below the end.
    activate("frmCalcInput");
    type("frmCalcInput", "txtetaV", "0");
    click("frmCalcInput", "cmdWeiter");
    QCoreApplication::processEvents();
    EXPECT_EQ(ui_.TextsTitled(title).size(), 3u);
    EXPECT_NEAR(text("frmCalcOut", "txtT_res").toDouble(), bubbleT(0.03), 0.01);
    EXPECT_TRUE(ui_.unexpected.empty());
}

// Still-pot mode of the batch distillation: amounts only; the phi-phi
// concept only hints at T above Tc(i) and goes on.
TEST_F(CalcDialogs, StillPotModeAndPhiPhiTcHint) {
    mixture({kBenzene, kToluene}, {"Benzol", "Toluol"});
    wb::Links().calc->ShowStillPotFilling();
    QWidget* f = window_->Forms().Form(QStringLiteral("frmCalcInput"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Anfangsfüllung der Destillationsblase"));
    EXPECT_FALSE(child<QPushButton>("frmCalcInput", "cmdWeiter")->isVisibleTo(f));
    type("frmCalcInput", "txtCInput(2)", "2.5");
    EXPECT_EQ(WS().thermo.mix.FeedAmounts[2], 2.5f);
    window_->Forms().Unload(QStringLiteral("frmCalcInput"));

    WS().thermo.models.PhiPhiConcept = wbcore::kTrue;
    WS().CalcGivenPair = 0;
    WS().CalcT = 580;  // above Tc of benzene only
    wb::Links().calc->ShowCalcInput(wbcore::kFlashCalc);
    type("frmCalcInput", "txtCInput(1)", "1");
    type("frmCalcInput", "txtCInput(2)", "1");
    click("frmCalcInput", "cmdWeiter");
    EXPECT_EQ(ui_.TextsTitled("Hinweis"),
              std::vector<std::string>{"Für die Komponente(n) 1 ist T > T(cr)."});
    EXPECT_TRUE(loaded("frmCalcOut"));

    // A missing T(cr) is said as missing, not as one below T; the equation of
    // state cannot run without it.
    window_->Forms().Unload(QStringLiteral("frmCalcOut"));
    WS().thermo.mix.CriticalTemperature[1] = 0;
    ui_.messages.clear();
    click("frmCalcInput", "cmdWeiter");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "Für die Komponente(n) 1 fehlen die kritischen Daten (T(cr)).\r\nErgänzen Sie sie "
              "unter \"Stoffdaten\" oder wählen Sie das Aktivitätskoeffizienten-Modell.");
    EXPECT_FALSE(loaded("frmCalcOut"));
}

namespace {

class ActivityOnTheSampleBank : public graph2dtest::MainWindowFixture {};

}  // namespace

// A pure component of benzene-toluene from the sample databank with
// modified UNIFAC (Dortmund) at 95 °C, entered as the input window takes it
// (1 and 0 kmol), and at 25 °C: f(1) is 1 and gE/RT = delta(M)g/RT = 0, as
// for any pure liquid, not a float's step away; toluene at infinite dilution stays
// finite. (Original UNIFAC takes a zero fraction as 1E-10, so its pure
// component is 1 only to that order.)
TEST_F(ActivityOnTheSampleBank, PureComponentHasGammaOneAndNoExcess) {
    loadPair("Benzol", "Toluol", false);
    wbcore::WorkbenchState& ws = WS();
    const auto form = [&](const char* name) { return w().Forms().Form(QString::fromUtf8(name)); };
    const auto type = [&](const char* box, const char* keys) {
        auto* e = wbtest::Child<QLineEdit>(form("frmCalcInput"), box);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(keys));
    };
    const auto shown = [&](const char* box) {
        return wbtest::Child<QLineEdit>(form("frmCalcOut"), box)->text().toStdString();
    };
    ws.thermo.models.GEModel = common::kModUnifac;
    for (const char* celsius : {"95", "25"}) {
        SCOPED_TRACE(celsius);
        ws.thermo.models.UnifacReinit = wbcore::kTrue;
        menu("calc(3)")->trigger();
        ASSERT_NE(form("frmCalcInput"), nullptr);
        type("txtCInput(1)", "1");
        type("txtCInput(2)", "0");
        QTest::mouseClick(wbtest::Child<QRadioButton>(form("frmCalcInput"), "optTUnit(1)"),
                          Qt::LeftButton);
        type("txtT", celsius);
        ui_.messages.clear();
        QTest::mouseClick(wbtest::Child<QPushButton>(form("frmCalcInput"), "cmdWeiter"),
                          Qt::LeftButton);
        ASSERT_NE(form("frmCalcOut"), nullptr);
        EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
        EXPECT_EQ(ws.thermo.work.FeedComposition[1], 1.0);
        EXPECT_EQ(shown("txt_f(1)"), wbcore::PlainSingle(1.0f));
        EXPECT_EQ(shown("txt_GE"), wbcore::PlainSingle(0.0f));
        EXPECT_EQ(shown("txt_GM"), wbcore::PlainSingle(0.0f));
        const std::vector<float>& row =
            wb::TestProbe::Row(*qobject_cast<wb::frmCalcOut*>(form("frmCalcOut")));
        EXPECT_EQ(row[3], 0.0f);
        EXPECT_EQ(row[4], 0.0f);
        EXPECT_EQ(row[7], 1.0f);
        const double f2 = wb::ReadNumber(QString::fromStdString(shown("txt_f(2)")));
        EXPECT_GT(f2, 0.5) << shown("txt_f(2)");
        EXPECT_LT(f2, 2.0) << shown("txt_f(2)");
        shot(form("frmCalcOut"), "calc_activity_pure.png");
    }
    EXPECT_TRUE(ui_.unexpected.empty());
}

}  // namespace calcdialogs_test
