// The curve-condition dialog driven through its controls, off screen.
// The engine's test helpers use names that Qt's keyword macros take: first.
#include "thermo/tests/gemodel_support.h"
// clang-format off
#include "workbench/diagrams/forms/frmTpxInput.h"
// clang-format on

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <vector>

#include "thermo/tests/solver_test_support.h"
#include "workbench/services/appstate.h"
#include "workbench/tests/children.h"

namespace frmTpxInput_test {

using wbtest::Child;

namespace {

// The test program's one application (qt_environment.cpp).
QApplication& App() { return *static_cast<QApplication*>(QApplication::instance()); }

struct Box {
    wbcore::MsgIcon icon;
    std::string title, text;
};

class RecordingDialogs : public wbcore::Dialogs {
public:
    std::vector<Box> boxes;
    void ShowMessage(wbcore::MsgIcon icon, const std::string& title,
                     const std::string& text) override {
        boxes.push_back({icon, title, text});
    }
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    bool InputText(const std::string&, const std::string&, std::string&) override { return false; }
    bool RunOpenDialog(std::string&, std::string&, const std::string&,
                       const std::string&) override {
        return false;
    }
    bool SaveFileDialog(const wbcore::SaveDialogRequest&, std::string&) override { return false; }
};

class TpxInput : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        wbcore::WorkbenchState& ws = wb::WS();
        ws = wbcore::WorkbenchState{};
        ws.thermo = solvertest::MakeGammaPhi({solvertest::kBenzene, solvertest::kToluene},
                                             common::kIdealLiquid);
        ws.thermo.mix.PcMax = solvertest::kBenzene.pc;
        ws.thermo.mix.ComponentInfo[1].Name = "Benzol";
        ws.thermo.mix.ComponentInfo[2].Name = "Toluol";
        ws.Component1Index = 1;
        ws.Component2Index = 2;
        wb::SetUI(&ui);
    }
    void TearDown() override { wb::SetUI(nullptr); }

    static void Enter(QWidget& dlg, const char* text) {
        Child<QLineEdit>(dlg, "txtpT")->setText(text);
    }
    static void Draw(QWidget& dlg) { Child<QPushButton>(dlg, "cmdOKAndDraw")->click(); }

    RecordingDialogs ui;
};

}  // namespace

TEST_F(TpxInput, IsothermEntriesAndTheirUnit) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.DiagramType = thermo::kPxIsotherm;
    ws.DiagramMode = wbcore::kIsotherm;
    ws.TInOffset = 273.15;
    wb::frmTpxInput dlg(false);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "T-Eingabe");
    EXPECT_EQ(Child<QLineEdit>(dlg, "txtpT")->text(), "25.");  // 298.15 K in degrees Celsius
    EXPECT_EQ(Child<QLabel>(dlg, "lblTpInput")->text(), QString::fromUtf8("/°C ="));
    Enter(dlg, "-273");  // 0.15 K
    Draw(dlg);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Child<QLabel>(dlg, "pro")->text(), "Eingabe war nicht im Gültigkeitsbereich");
    EXPECT_DOUBLE_EQ(ws.FixedTemperature, 298.15);

    Child<QRadioButton>(dlg, "optTUnit0")->click();  // kelvin
    EXPECT_EQ(ws.TInOffset, 0.0);
    Enter(dlg, "0.91");
    Draw(dlg);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_NEAR(ws.FixedTemperature, 0.91, 1e-6);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Answer(), wb::ConditionsAnswer::DrawNow);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(TpxInput, CriticalTemperatureChecks) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.DiagramType = thermo::kPxIsotherm;
    ws.DiagramMode = wbcore::kIsotherm;
    {
        wb::frmTpxInput dlg(false);
        dlg.show();
        const double before = ws.FixedTemperature;
        Enter(dlg, "600");  // above both critical temperatures
        Draw(dlg);
        // Refused: the dialog stays open and the session keeps its temperature.
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(ws.FixedTemperature, before);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].title, "Ausführung nicht möglich");
        EXPECT_EQ(ui.boxes[0].text,
                  "Die kritischen Temperaturen beider Komponenten sind überschritten.\n"
                  "Tcr(1)/K = 562.05, Tcr(2)/K = 591.75");
        // Above benzene's only: accepted with the warning.
        ui.boxes.clear();
        Enter(dlg, "570");
        Child<QPushButton>(dlg, "cmdOK")->click();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Answer(), wb::ConditionsAnswer::ToDiagram);
        EXPECT_DOUBLE_EQ(ws.FixedTemperature, 570.0);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].title, "Warnung");
    }
    // phi-phi: only the hint.
    ui.boxes.clear();
    ws.thermo.models.PhiPhiConcept = -1;
    wb::frmTpxInput dlg(false);
    dlg.show();
    EXPECT_TRUE(Child<QCheckBox>(dlg, "chkRealKurve")->isHidden());
    Enter(dlg, "570");
    Draw(dlg);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Hinweis");
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(TpxInput, IsobarIsosterAndPlaceholders) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.DiagramType = thermo::kGammaChoice;
    ws.DiagramMode = wbcore::kIsotherm;
    wb::frmTpxInput dlg(false);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Aktivitätskoeffizienten"));
    EXPECT_FALSE(Child<QWidget>(dlg, "fraLog")->isHidden());
    Child<QRadioButton>(dlg, "OptIso1")->click();
    EXPECT_EQ(ws.DiagramMode, wbcore::kIsobar);
    EXPECT_EQ(Child<QLineEdit>(dlg, "txtpT")->text(), " 101.325");
    EXPECT_TRUE(Child<QWidget>(dlg, "fraTUnit")->isHidden());
    Child<QRadioButton>(dlg, "OptLog1")->click();
    EXPECT_EQ(ws.LnGammaPlot, -1);
    for (const char* bad : {"0", "-5"}) {
        Enter(dlg, bad);
        Draw(dlg);
        EXPECT_TRUE(dlg.isVisible()) << bad;
        EXPECT_EQ(ws.DiagramType, thermo::kGammaChoice);  // a refused entry keeps the placeholder
    }
    Child<QRadioButton>(dlg, "OptIso0")->click();  // the choice counts up to acceptance
    Child<QRadioButton>(dlg, "OptIso1")->click();
    Enter(dlg, "50");
    Draw(dlg);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(ws.DiagramType, thermo::kLnGammaIsobar);
    EXPECT_DOUBLE_EQ(ws.FixedPressure, 50.0);

    ws.DiagramType = thermo::kVapourPressureIsoster;
    ws.DiagramMode = wbcore::kIsoster;
    wb::frmTpxInput iso(false);
    iso.show();
    EXPECT_EQ(iso.windowTitle(), "Molenbruch-Eingabe x2(L)");
    EXPECT_EQ(Child<QLineEdit>(iso, "txtpT")->text(), " .5");
    EXPECT_FALSE(Child<QRadioButton>(iso, "OptIso0")->isEnabled());
    Enter(iso, "1.5");
    Draw(iso);
    EXPECT_TRUE(iso.isVisible());
    for (const char* good : {"0", "1"}) {
        iso.show();
        Enter(iso, good);
        Draw(iso);
        EXPECT_FALSE(iso.isVisible()) << good;
    }
    EXPECT_EQ(ws.FixedX2, 1.0f);
}

TEST_F(TpxInput, ClosingTheFrameCancels) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.DiagramType = thermo::kKValuesChoice;
    ws.DiagramMode = wbcore::kIsotherm;
    ws.DrawRealCurve = -1;
    wb::frmTpxInput dlg(true);
    dlg.show();
    EXPECT_EQ(Child<QPushButton>(dlg, "cmdOKAndDraw")->text(), "Weiter >");
    EXPECT_TRUE(Child<QPushButton>(dlg, "cmdOK")->isHidden());
    dlg.close();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(ws.DrawRealCurve, 0);
    EXPECT_EQ(ws.DiagramType, thermo::kKValuesChoice);
}

TEST_F(TpxInput, CriticalPressureChecks) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.DiagramType = thermo::kTxIsobar;
    ws.DiagramMode = wbcore::kIsobar;
    wb::frmTpxInput dlg(false);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "p-Eingabe");
    ws.FixedPressure = 101.325;
    Enter(dlg, "5000");  // above both critical pressures
    Draw(dlg);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(ws.FixedPressure, 101.325);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Ausführung nicht möglich");
    ui.boxes.clear();
    Enter(dlg, "4500");  // above toluene's only
    Draw(dlg);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(ws.FixedPressure, 4500.0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Warnung");
}

// "Weiter >" for McCabe-Thiele on a liquid with a miscibility gap (symmetric
// Redlich-Kister, A = 3): refused, the dialog closes. The x-y diagram of the
// diagram menu takes the same entry.
TEST_F(TpxInput, ThreePhaseSystemClosesTheDistillationDialog) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.thermo = solvertest::MakeGammaPhi({solvertest::kBenzene, solvertest::kToluene},
                                         common::kRedlichKister);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, 3.0);
    ws.DiagramType = thermo::kXyIsobar;
    ws.DiagramMode = wbcore::kIsobar;
    ws.FixedPressure = 50;
    {
        wb::frmTpxInput dlg(true);
        dlg.show();
        Enter(dlg, "101.325");
        Draw(dlg);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_DOUBLE_EQ(ws.FixedPressure, 50.0);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].title, "Ausführung nicht möglich");
    }
    ui.boxes.clear();
    wb::frmTpxInput dlg(false);
    dlg.show();
    Enter(dlg, "101.325");
    Draw(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_NEAR(ws.FixedPressure, 101.325, 1e-5);
    EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace frmTpxInput_test
