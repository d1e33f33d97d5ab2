// The fitting, batch-distillation and protocol windows off screen, driven
// through their controls with the real GRADUX and OSTRELBATCH.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "common/exchangelock.h"
#include "common/testsupport/methanol_water.h"
#include "common/testsupport/nrtl.h"
#include "common/testsupport/substances.h"
#include "common/testsupport/tempfolder.h"
#include "common/textfile.h"
#include "platform/process/tests/running_in.h"
#include "thermo/tests/solver_test_support.h"
#include "wbcore/batchexchange.h"
#include "wbcore/exchangerun.h"
#include "wbcore/filetext.h"
#include "wbcore/workfolder.h"
#include "workbench/frontends/frmBatchDist.h"
#include "workbench/frontends/frmDistProtokoll.h"
#include "workbench/frontends/frmFitting.h"
#include "workbench/services/appstate.h"
#include "workbench/setup/forms/frmoptions.h"
#include "workbench/shell/registration.h"
#include "workbench/tests/captions_fit.h"
#include "workbench/tests/children.h"
#include "workbench/tests/link_stubs.h"
#include "workbench/tests/probes.h"
#include "workbench/tests/shots.h"
#include "workbench/tests/testdialogs.h"

namespace frontends_test {

using wbtest::Child;

namespace {

namespace fs = std::filesystem;
using solvertest::kBenzene;
using solvertest::kEthanol;
using solvertest::kToluene;
using solvertest::kWater;

using Folder = testsupport::TempFolder;

void Shot(QWidget& w, const char* name) { wbtest::Shot(&w, QString::fromUtf8(name)); }

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The protocol window as the front-ends' link opens it.
struct Protocols : wbtest::FrontendStub {
    std::unique_ptr<wb::frmDistProtokoll>& protocol;
    explicit Protocols(std::unique_ptr<wb::frmDistProtokoll>& p) : protocol(p) {}
    bool ShowDistProtokoll(wb::ProtocolOwner& owner) override {
        protocol = std::make_unique<wb::frmDistProtokoll>(&owner);
        return true;
    }
};

class Frontends : public ::testing::Test {
protected:
    void SetUp() override {
        wb::SetUI(&ui);
        wb::Links() = {};
        wbcore::WorkbenchState& ws = wb::WS();
        ws = wbcore::WorkbenchState{};
        ws.WorkDir = work.path().string();
        ws.TOutOffset = 273.15;
        ws.FuncUnitFactor = 1;
        ws.FitNotTDependent = wbcore::kTrue;
        ws.LogFileName = "26121201.CSV";
    }
    void TearDown() override {
        wb::Links() = {};
        wb::SetUI(nullptr);
    }

    // Ethanol-water with ten isothermal points of NRTL (g12 = 100 K,
    // g21 = 600 K, alpha 0.3) with ideal gas.
    void EthanolWater(int ge) {
        wbcore::WorkbenchState& ws = wb::WS();
        ws.thermo = solvertest::MakeGammaPhi({kEthanol, kWater}, ge, 0);
        ws.thermo.models.NrtlUnit = 0;
        ws.thermo.models.ProgramDir = OSTREL_PROGRAM_DIR;
        ws.thermo.mix.ComponentInfo[1].Name = "Ethanol";
        ws.thermo.mix.ComponentInfo[2].Name = "Wasser";
        ws.thermo.mix.AllAcentricKnown = ws.thermo.mix.AllCriticalKnown = wbcore::kTrue;
        ws.ExpPoints.assign(1, {});
        const double T = 343.15;
        for (int k = 1; k <= 9; ++k) {
            const double x2 = 0.1 * k, x1 = 1 - x2;
            const auto g = testsupport::NrtlBinary(x1, 100 / T, 600 / T, 0.3);
            const double p1 = x1 * g.g1 * solvertest::AntoineKPa(kEthanol, T);
            const double p2 = x2 * g.g2 * solvertest::AntoineKPa(kWater, T);
            ws.ExpPoints.push_back({0, static_cast<float>(T), static_cast<float>(p1 + p2),
                                    static_cast<float>(x2), static_cast<float>(p2 / (p1 + p2))});
        }
        ws.ExpCount = 9;
    }

    wbtest::ScriptedDialogs ui;
    Folder work;
};

TEST_F(Frontends, FittingLayoutsAndOpeningChangesNoModelOrUnit) {
    EthanolWater(20);
    wbcore::WorkbenchState& ws = wb::WS();
    ws.thermo.models.VapourModel = common::kVirialWithoutKij;
    ws.thermo.models.BinaryParams(7, 1, 2) = 0.2;
    {
        wb::frmFitting dlg;
        EXPECT_EQ(wb::TestProbe::LayoutModel(dlg), 1);  // UNIFAC: the Wilson rows
        EXPECT_EQ(ws.thermo.models.GEModel, 20);
        EXPECT_EQ(ws.thermo.models.NrtlUnit, 0);
        EXPECT_EQ(ws.thermo.models.BinaryParams(7, 1, 2), 0.2);  // vapour list not re-applied
        EXPECT_EQ(dlg.windowTitle(), "Fitting von Modellparametern");
        // Not T-dependent: only the a rows 0 and 3.
        EXPECT_FALSE(Child<QLineEdit>(dlg, "par(0)")->isHidden());
        EXPECT_TRUE(Child<QLineEdit>(dlg, "par(1)")->isHidden());
        EXPECT_FALSE(Child<QLineEdit>(dlg, "par(3)")->isHidden());
        EXPECT_TRUE(Child<QLineEdit>(dlg, "par(6)")->isHidden());
        EXPECT_EQ(Child<QLineEdit>(dlg, "txtLim(19)")->text(), " 5000");
        // Redlich-Kister: twelve rows, bounds 1000, taller window.
        ws.FitNotTDependent = wbcore::kFalse;
        dlg.OptFitModel_Click(3);
        EXPECT_EQ(ws.thermo.models.GEModel, 4);
        EXPECT_FALSE(Child<QLineEdit>(dlg, "par(11)")->isHidden());
        EXPECT_EQ(Child<QLineEdit>(dlg, "par(9)")->text(), " 0.01");
        EXPECT_EQ(Child<QLineEdit>(dlg, "txtLim(0)")->text(), "-1000");
        EXPECT_EQ(Child<QLabel>(dlg, "lblUnit")->text(), "Parameter-Einheit: dimensionslos");
        // Enter moves from start box 11 to start box 0, from bound 17 to bound 0.
        dlg.show();
        QApplication::processEvents();
        Child<QLineEdit>(dlg, "par(11)")->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(Child<QLineEdit>(dlg, "par(11)"), &enter);
        EXPECT_TRUE(Child<QLineEdit>(dlg, "par(0)")->hasFocus());
        Child<QLineEdit>(dlg, "txtLim(17)")->setFocus();
        QApplication::sendEvent(Child<QLineEdit>(dlg, "txtLim(17)"), &enter);
        EXPECT_TRUE(Child<QLineEdit>(dlg, "txtLim(0)")->hasFocus());
        // A letter is dropped, a comma becomes a point.
        QLineEdit* box = Child<QLineEdit>(dlg, "par(0)");
        box->clear();
        for (const char* t : {"1", "x", ",", "5"}) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, t);
            QApplication::sendEvent(box, &k);
        }
        EXPECT_EQ(box->text(), "1.5");
        Shot(dlg, "frmFitting_rk.png");
    }
    // Virial without k(ij) while an acentric factor is missing: refused.
    ws.thermo.mix.AllAcentricKnown = wbcore::kFalse;
    wb::frmFitting dlg;
    dlg.DampfKombi_Click(1);
    EXPECT_EQ(ws.thermo.models.VapourModel, 0);
    EXPECT_EQ(ws.thermo.models.BinaryParams(7, 1, 2), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "nicht alle azentr. Faktoren verfügbar.\r\nNur ideale Gasphasenberechnung möglich");
}

// NRTL fitted by the real GRADUX to the typed points: the fitted values come
// back into BinaryParams and the start boxes.
TEST_F(Frontends, FitNrtlWithGraduxReturnsTheParameters) {
    // The test target depends on the program: a missing one is a fault.
    ASSERT_TRUE(fs::exists(fs::path(OSTREL_PROGRAM_DIR) / "gradux"));
    EthanolWater(2);
    wbcore::WorkbenchState& ws = wb::WS();
    wb::frmFitting dlg;
    Child<QRadioButton>(dlg, "optFitArt(1)")->click();
    Child<QCheckBox>(dlg, "chkPar(6)")->click();  // alpha fixed at 0.3
    EXPECT_EQ(Child<QLineEdit>(dlg, "par(6)")->text(), " 0.3");
    Child<QPushButton>(dlg, "cmdStart")->click();
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_TRUE(wb::TestProbe::ResultShown(dlg));
    EXPECT_TRUE(wb::TestProbe::WeiterEnabled(dlg));
    EXPECT_TRUE(wb::TestProbe::ResultLine(dlg).startsWith("Zielfunktion nach "));
    EXPECT_TRUE(Child<QLabel>(dlg, "lblWarning")->isHidden());
    EXPECT_NEAR(ws.thermo.models.BinaryParams(1, 1, 2), 100, 2);
    EXPECT_NEAR(ws.thermo.models.BinaryParams(2, 2, 1), 600, 2);
    EXPECT_EQ(ws.thermo.models.NrtlUnit, 3);  // committed with the fitted values
    EXPECT_NEAR(Child<QLineEdit>(dlg, "par(3)")->text().toDouble(), 600, 2);
    EXPECT_EQ(dlg.windowTitle(), "Fitting von Modellparametern");
    dlg.show();
    QApplication::processEvents();
    Shot(dlg, "frmFitting_nrtl_result.png");
    // "Weiter >" outside the consistency test: the model window follows.
    bool modelShown = false;
    struct Models : wbtest::SetupStub {
        bool* shown;
        explicit Models(bool* s) : shown(s) {}
        void ShowModelWindow() override { *shown = true; }
    } models(&modelShown);
    const wbtest::ScopedLink setupLink(&wb::WindowLinks::setup, &models);
    Child<QPushButton>(dlg, "cmdWeiter")->click();
    EXPECT_TRUE(modelShown);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Information");
}

// A stand-in that hangs is ended at the limit; nothing changes, and it cannot
// leave a result afterwards. It hangs until the test lets it go, then writes
// a result at once if it still runs.
TEST_F(Frontends, HangingFitProgramIsEndedAtTheLimit) {
    EthanolWater(2);
    wbcore::WorkbenchState& ws = wb::WS();
    Folder prog;
    const fs::path go = prog.path() / "go";
    {
        std::ofstream s(prog.path() / "gradux");
        s << "#!/bin/sh\nwhile [ ! -e '" << go.string()
          << "' ]; do sleep 0.01; done\necho 1 > FROM_FIT.DAT\n";
    }
    fs::permissions(prog.path() / "gradux", fs::perms::owner_all);
    ws.thermo.models.ProgramDir = prog.path().string();
    ws.thermo.models.BinaryParams(1, 1, 2) = 42;
    const auto before = ws.thermo.models.BinaryParams;
    ws.Fit.TimeLimitMs = 300;
    wb::frmFitting dlg;
    Child<QPushButton>(dlg, "cmdStart")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Das Programm findet keine Lösung.\r\nPassen Sie die Parameter schrittweise an\r\n"
              "oder experimentieren Sie mit den Startwerten");
    EXPECT_TRUE(ws.thermo.models.BinaryParams == before);
    EXPECT_FALSE(wb::TestProbe::ResultShown(dlg));
    // The missing program and an unwritable work folder stop before a start.
    ui.messages.clear();
    ws.thermo.models.ProgramDir = work.path().string();
    Child<QPushButton>(dlg, "cmdStart")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "... Berechnungsmodul GRADUX.EXE nicht gefunden");
    ui.messages.clear();
    ws.thermo.models.ProgramDir = prog.path().string();
    ws.WorkDir = "/proc/none";
    Child<QPushButton>(dlg, "cmdStart")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "File TO_FIT.DAT");
    std::ofstream(go) << "";
    ASSERT_TRUE(processtest::WaitUntilNoProcessRunsIn(work.path()));
    EXPECT_FALSE(fs::exists(work.path() / "FROM_FIT.DAT"));
}

// Fitting in the phi-phi concept needs GRADUXZ, which is no part of the
// system: the window says so plainly and writes no TO_FITZ.DAT.
TEST_F(Frontends, PhiPhiFitSaysGraduxzIsNotPartOfTheSystem) {
    EthanolWater(2);
    wbcore::WorkbenchState& ws = wb::WS();
    ws.thermo.models.PhiPhiConcept = wbcore::kTrue;
    ws.thermo.models.MixingRuleCode = thermo::kMixVdW;
    ws.thermo.models.ProgramDir = work.path().string();
    wb::frmFitting dlg;
    Child<QPushButton>(dlg, "cmdStart")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Ausführung nicht möglich");
    EXPECT_NE(
        ui.messages[0].text.find("GRADUXZ, ein eigenes Programm, das nicht zum System gehört"),
        std::string::npos)
        << ui.messages[0].text;
    EXPECT_FALSE(fs::exists(work.path() / "TO_FITZ.DAT"));
}

// The 2D window as the consistency test meets it: records each step, the
// points with their count and whether the test's verdict goes with them.
struct ConsistencyDiagram : wbtest::Diagram2DStub {
    std::vector<std::string> calls;
    wb::ConsistencyVerdict shownVerdict{-1, -1};
    void Unload() override { calls.push_back("unload"); }
    void ShowDiagram(int t, bool drawNow, bool) override {
        calls.push_back("show " + std::to_string(t) + (drawNow ? " drawing" : ""));
    }
    void ShowConsistencyDiagram() override { calls.push_back("show 250 test"); }
    void MarkY0() override { calls.push_back("y0"); }
    void MarkConsistency() override { calls.push_back("band"); }
    void DrawManualPoints(const wbcore::PointSet& points,
                          const wb::ConsistencyVerdict* verdict) override {
        calls.push_back("points " + std::to_string(static_cast<int>(points[0].X)) +
                        (verdict ? " test" : ""));
        if (verdict) shownVerdict = *verdict;
    }
};

// Consistency test: "Weiter >" hands diagram 250, its marks and the points to
// the 2D window.
// The deviations go to the diagram with the test's verdict; with fewer than
// four points that have a vapour composition no test runs, and the diagram
// gets the empty point set without a verdict box.
TEST_F(Frontends, ConsistencyTestHandsTheDeviationsToTheDiagram) {
    // The test target depends on the program: a missing one is a fault.
    ASSERT_TRUE(fs::exists(fs::path(OSTREL_PROGRAM_DIR) / "gradux"));
    for (const int suitable : {9, 3}) {
        SCOPED_TRACE(suitable);
        EthanolWater(4);
        wbcore::WorkbenchState& ws = wb::WS();
        ConsistencyDiagram diagram;
        const wbtest::ScopedLink graphLink(&wb::WindowLinks::graph2d, &diagram);
        wb::frmFitting dlg(nullptr, true);
        EXPECT_EQ(dlg.windowTitle(), "Fitting für Konsistenztest");
        EXPECT_FALSE(Child<QRadioButton>(dlg, "optFitArt(1)")->isEnabled());
        Child<QPushButton>(dlg, "cmdStart")->click();
        ASSERT_TRUE(wb::TestProbe::WeiterEnabled(dlg));
        for (int k = suitable + 1; k <= 9; ++k) ws.ExpPoints[static_cast<std::size_t>(k)].X2V = 0;
        ui.messages.clear();
        Child<QPushButton>(dlg, "cmdWeiter")->click();
        if (suitable == 9) {
            EXPECT_EQ(diagram.calls, (std::vector<std::string>{"unload", "show 250 test", "y0",
                                                               "band", "points 9 test"}));
            // NRTL data through a fitted Redlich-Kister model: small deviations.
            EXPECT_GE(diagram.shownVerdict.MeanDeltaY, 0.0f);
            EXPECT_LT(diagram.shownVerdict.MeanDeltaY, 0.02f);
            EXPECT_LE(std::fabs(diagram.shownVerdict.Bias), diagram.shownVerdict.MeanDeltaY);
        } else {
            EXPECT_EQ(diagram.calls, (std::vector<std::string>{"unload", "show 250 test", "y0",
                                                               "band", "points 0"}));
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text,
                      "... zu wenig geeignete Punkte für einen Konsistenztest");
        }
    }
}

class BatchWindow : public Frontends {
protected:
    void SetUp() override {
        Frontends::SetUp();
        qputenv("OSTREL_CONSOLE", "headless");
        wbcore::WorkbenchState& ws = wb::WS();
        ws.thermo =
            solvertest::MakeGammaPhi({kBenzene, kToluene}, common::kIdealLiquid, common::kIdealGas);
        ws.thermo.models.ProgramDir = OSTREL_PROGRAM_DIR;
        auto& m = ws.thermo.mix;
        m.ComponentInfo[1].Name = "Benzol";
        m.ComponentInfo[2].Name = "Toluol";
        m.CriticalDensity[1] = 305, m.CriticalDensity[2] = 292;
        m.WilsonVolumes[1] = 89.4f, m.WilsonVolumes[2] = 106.8f;
        m.BoilingTemperature[1] = 353.2f, m.BoilingTemperature[2] = 383.8f;
        m.FeedAmounts.assign(3, 0.0f);
        ws.FixedPressure = solvertest::kAtm;
    }
    // Two distillate fractions in 120 time steps, "Berechnen": a result.
    void runTwoFractions(wb::frmBatchDist& w) {
        Child<QLineEdit>(w, "txtKol(5)")->setText(" 2");
        Child<QLineEdit>(w, "txtNStep")->setText(" 120");
        Child<QPushButton>(w, "cmdCalc")->click();
        ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    }
};

// Every tab of the batch window, its boxes and buttons show their captions
// whole, at the usual and at a larger font.
TEST_F(BatchWindow, CaptionsFitAtALargerFont) {
    for (const int delta : {0, 4}) {
        wbtest::LargerFont font(delta);
        wb::frmBatchDist w;
        w.show();
        auto* tabs = w.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            wbtest::Settle(&w);
            wbtest::FrameShot(&w, QStringLiteral("frmBatchDist_%1_%2").arg(t).arg(delta));
            std::string cut;
            for (const std::string& c : wbtest::CutCaptions(&w)) cut += "\n  " + c;
            EXPECT_EQ(cut, "") << "tab " << t << " font +" << delta;
        }
        wb::frmDistProtokoll protocol;  // no calculation window
        protocol.show();
        wbtest::Settle(&protocol);
        wbtest::FrameShot(&protocol, QStringLiteral("frmDistProtokoll_%1").arg(delta));
        std::string cut;
        for (const std::string& c : wbtest::CutCaptions(&protocol)) cut += "\n  " + c;
        EXPECT_EQ(cut, "") << "protocol, font +" << delta;
    }
}

TEST_F(BatchWindow, DefaultsEstimatesAndRefusals) {
    wb::frmBatchDist w;
    EXPECT_EQ(Child<QLineEdit>(w, "txtKol(0)")->text(), " 10");
    EXPECT_EQ(Child<QLineEdit>(w, "txtKol(2)")->text(), " 1");
    EXPECT_EQ(Child<QLineEdit>(w, "txtKol(5)")->text(), " 5");
    EXPECT_EQ(Child<QLineEdit>(w, "txtCalcPar(0)")->text(), " 500");
    EXPECT_EQ(Child<QLineEdit>(w, "txtCalcPar(1)")->text(), " .0001");
    EXPECT_EQ(Child<QLineEdit>(w, "txtCalcPar(2)")->text(), " 80");
    EXPECT_EQ(Child<QLineEdit>(w, "txtCalcPar(3)")->text(), " 110");
    EXPECT_EQ(Child<QLineEdit>(w, "txtNStep")->text(), " 100");
    EXPECT_EQ(wb::TestProbe::HeightTwips(w), 4500);
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    };
    wbcore::WorkbenchState& ws = wb::WS();
    Child<QPushButton>(w, "cmdCalc")->click();  // no still filling
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "noch keine Angaben zur Füllung der Destillationsblase");
    ws.thermo.mix.FeedAmounts[1] = ws.thermo.mix.FeedAmounts[2] = 50;
    const Case cases[] = {
        {"txtKol(0)", " 0.4", "die Zahl der theoretischen Böden muss zwischen 1 und 100 liegen"},
        {"txtKol(0)", " 101", "die Zahl der theoretischen Böden muss zwischen 1 und 100 liegen"},
        {"txtKol(2)", " 0", "noch kein Rücklaufverhältnis angegeben"},
        {"txtKol(4)", " 100", "Restgehalt muss zwischen 1 und 99 % liegen"},
        {"txtKol(5)", " 150", "die Zahl der Kopffraktionen darf höchstens 100 betragen"},
        {"txtNStep", " 0", "die Zahl der Zeitschritte muss zwischen 1 und 9999 liegen"},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        // Settings read by an earlier case are kept by loading; start afresh.
        ws.BatchStageCount = ws.BatchResiduePercent = ws.BatchTimeSteps = 0;
        ws.BatchFractionCount = 0;
        ws.BatchRefluxRatio = 0;
        w.Form_Load();
        Child<QLineEdit>(w, c.box)->setText(c.text);
        Child<QPushButton>(w, "cmdCalc")->click();
        ASSERT_FALSE(ui.messages.empty()) << c.box << c.text;
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_FALSE(fs::exists(work.path() / "TO_BATCH.DAT"));
    }
}

// A benzene-toluene batch distillation with the real OSTRELBATCH; graphs 200
// to 202 are handed to the 2D window; two protocol rows go into the CSV file.
TEST_F(BatchWindow, RunDrawProtocol) {
    ASSERT_TRUE(fs::exists(fs::path(OSTREL_PROGRAM_DIR) / "ostrelbatch"));
    wbcore::WorkbenchState& ws = wb::WS();
    ws.thermo.mix.FeedAmounts[1] = ws.thermo.mix.FeedAmounts[2] = 50;
    std::vector<int> shown;
    int drawn = 0;
    struct Diagram : wbtest::Diagram2DStub {
        std::vector<int>& shown;
        int& drawn;
        Diagram(std::vector<int>& s, int& d) : shown(s), drawn(d) {}
        float tMin = 0, tMax = 0;
        void ShowDiagram(int, bool, bool) override { ADD_FAILURE() << "not a batch graph"; }
        // For a distillation: no draw button, calculator, condition or swap.
        void ShowBatchDiagram(const wbcore::BatchCurves& curves) override {
            shown.push_back(curves.DiagramType);
            tMin = curves.TMin;
            tMax = curves.TMax;
        }
        void DrawBatchCurves(const wbcore::BatchCurves&) override { ++drawn; }
    } diagram(shown, drawn);
    const wbtest::ScopedLink graphLink(&wb::WindowLinks::graph2d, &diagram);
    std::unique_ptr<wb::frmDistProtokoll> protocol;
    Protocols protocols(protocol);
    const wbtest::ScopedLink frontendLink(&wb::WindowLinks::frontends, &protocols);
    wb::frmBatchDist w;
    ASSERT_NO_FATAL_FAILURE(runTwoFractions(w));
    EXPECT_EQ(wb::TestProbe::Results(w).Rows, 120);
    EXPECT_TRUE(wb::TestProbe::ResultAreaShown(w));
    EXPECT_EQ(wb::TestProbe::HeightTwips(w), 1700 + 732 + 5300);
    // Record: RR, NTP, still amounts, then per fraction T(B), T(T) (°C), n, x.
    ASSERT_EQ(ws.DistLogRecordLength, 2 + 7 * 2 + 2);
    const std::vector<float>& row = wb::TestProbe::Row(w);
    ASSERT_EQ(row.size(), 2u + 7 * 2 + 2 + 1);
    EXPECT_EQ(row[0], 2);
    EXPECT_EQ(row[2], 10);
    EXPECT_GT(row[5], row[6]);                 // still hotter than head
    EXPECT_NEAR(row[9] + row[16], 99.0, 0.5);  // 1 % stays
    for (int kind = 0; kind < 3; ++kind) {
        Child<QRadioButton>(w, QString("OptBatchGraph(%1)").arg(kind))->click();
        Child<QPushButton>(w, "cmdBatchGraph")->click();
    }
    EXPECT_EQ(shown, (std::vector<int>{200, 201, 202}));
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(wb::TestProbe::Results(w).Rows, 120);
    // The temperature graph spans the head's and still's temperatures, in
    // degC as shown: none below benzene's boiling point at 1 atm, 80.1 degC.
    EXPECT_GT(diagram.tMin, 80.0f);
    EXPECT_GT(diagram.tMax, diagram.tMin);
    w.show();
    QApplication::processEvents();
    Shot(w, "frmBatchDist_result.png");
    // Protocol: two rows, then the file and the clipboard.
    QPushButton* prot = Child<QPushButton>(w, "cmdProtokoll");
    ASSERT_TRUE(prot->isEnabled());
    prot->click();
    ASSERT_TRUE(protocol);
    EXPECT_FALSE(prot->isEnabled());
    EXPECT_EQ(protocol->Mode(), wbcore::ProtocolMode::Batch);
    Child<QPushButton>(*protocol, "cmdProtokoll")->click();
    Child<QPushButton>(*protocol, "cmdProtokoll")->click();
    EXPECT_EQ(ws.DistLog.Count, 2);
    protocol->show();
    Shot(*protocol, "frmDistProtokoll.png");
    protocol->close();
    EXPECT_TRUE(prot->isEnabled());
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(work.path() / "26121201.CSV", lines));
    EXPECT_EQ(lines[1], "Batch distillation with 2 distillate fractions");
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 7), "1;1;10;");
    EXPECT_EQ(lines.back().substr(0, 7), "2;1;10;");
    const QString clip = QApplication::clipboard()->text();
    EXPECT_TRUE(clip.contains("2\t1\t10\t50\t50\t")) << clip.toStdString();
    EXPECT_EQ(ws.DistLog.Count, 0);
    // Another number of fractions set after the run: the result shown no
    // longer answers the window's settings and is not recorded.
    Child<QLineEdit>(w, "txtKol(5)")->setText(" 3");
    ui.messages.clear();
    prot->click();
    ASSERT_TRUE(protocol);
    Child<QPushButton>(*protocol, "cmdProtokoll")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Die Zahl der Kopffraktionen wurde geändert.\r\n"
              "Berechnen Sie die Destillation erneut.");
    EXPECT_EQ(ws.DistLog.Count, 0);
    protocol->close();
    // Typing into a box on the tabs collapses the window again.
    Child<QLineEdit>(w, "txtKol(2)")->setText(" 3");
    EXPECT_EQ(wb::TestProbe::HeightTwips(w), 4500);
}

// A run shown in °C taken as a row; "Optionen" -> K and the same result
// taken again: both rows go under the °C heads, in one file. A new run in K
// goes to another file under K heads, its temperatures 273.15 above those
// of the same run in °C, all between the boiling points of benzene (80.1 °C)
// and toluene (110.6 °C) with the column's pressure drop.
TEST_F(BatchWindow, ProtocolRowsKeepTheTemperatureUnitOfTheirRun) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.thermo.mix.FeedAmounts[1] = ws.thermo.mix.FeedAmounts[2] = 50;
    const wbtest::ScopedLink graphLink(&wb::WindowLinks::graph2d, nullptr);
    std::unique_ptr<wb::frmDistProtokoll> protocol;
    Protocols protocols(protocol);
    const wbtest::ScopedLink frontendLink(&wb::WindowLinks::frontends, &protocols);
    wb::frmBatchDist w;
    ASSERT_NO_FATAL_FAILURE(runTwoFractions(w));
    Child<QPushButton>(w, "cmdProtokoll")->click();
    ASSERT_TRUE(protocol);
    QPushButton* take = Child<QPushButton>(*protocol, "cmdProtokoll");
    take->click();
    {
        wb::frmOptions options;
        Child<QRadioButton>(options, "OptTOut_0")->click();
        Child<QPushButton>(options, "cmdOK")->click();
    }
    ASSERT_EQ(ws.TOutOffset, 0);
    take->click();
    Child<QPushButton>(w, "cmdCalc")->click();
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    take->click();
    protocol->close();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;

    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(work.path()))
        if (e.path().extension() == ".CSV") files.push_back(e.path());
    ASSERT_EQ(files.size(), 2u);
    std::vector<std::vector<double>> celsius, kelvin;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::vector<std::string> lines;
        ASSERT_TRUE(wbcore::ReadAnsiLines(file, lines));
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.rfind("#row;", 0) == 0; });
        ASSERT_NE(at, lines.end());
        const bool c = at->find("t(B)/°C,beg(1); t(T)/°C,beg(1)") != std::string::npos;
        const bool k = at->find("T(B)/K,beg(1); T(T)/K,beg(1)") != std::string::npos;
        ASSERT_NE(c, k) << *at;
        for (auto l = at + 1; l != lines.end(); ++l) {
            std::vector<double> row;
            std::size_t from = 0;
            for (std::size_t to; (to = l->find(';', from)) != std::string::npos; from = to + 1)
                row.push_back(std::stod(l->substr(from, to - from)));
            ASSERT_EQ(row.size(), 3u + 2 + 2 * 7) << *l;
            // Still and head temperatures at the begin and end of both fractions.
            for (std::size_t col : {5u, 6u, 7u, 8u, 12u, 13u, 14u, 15u}) {
                const double t = row[col] - (c ? 0 : 273.15);
                EXPECT_GT(t, 80.0) << "column " << col << ": " << *l;
                EXPECT_LT(t, 116.0) << "column " << col << ": " << *l;
            }
            (c ? celsius : kelvin).push_back(row);
        }
    }
    ASSERT_EQ(celsius.size(), 2u);
    ASSERT_EQ(kelvin.size(), 1u);
    // The same result twice, numbered 1 and 2.
    EXPECT_EQ(celsius[0][0], 1);
    EXPECT_EQ(celsius[1][0], 2);
    EXPECT_TRUE(std::equal(celsius[0].begin() + 1, celsius[0].end(), celsius[1].begin() + 1));
    for (std::size_t col : {5u, 6u, 7u, 8u, 12u, 13u, 14u, 15u})
        EXPECT_NEAR(kelvin[0][col], celsius[0][col] + 273.15, 1e-3) << "column " << col;
}

// Types text into a box as a user does: focus, the whole text selected, keys.
void TypeInto(QLineEdit* box, const char* text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromUtf8(text));
}

// A refused input changes nothing in the session: no setting, estimate or
// protocol record is written before every check has passed.
TEST_F(BatchWindow, RefusedInputLeavesTheSessionUnchanged) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.thermo.mix.FeedAmounts[1] = ws.thermo.mix.FeedAmounts[2] = 50;
    wb::frmBatchDist w;
    auto settings = [&] {
        return std::vector<double>{ws.BatchMaxIterations,
                                   ws.BatchTolerance,
                                   wb::TestProbe::Vars(w).HeadTEstimate,
                                   wb::TestProbe::Vars(w).BottomTEstimate,
                                   double(ws.BatchStageCount),
                                   ws.BatchPressureDrop,
                                   ws.BatchRefluxRatio,
                                   ws.BatchDuration,
                                   double(ws.BatchResiduePercent),
                                   double(ws.BatchTimeSteps),
                                   double(ws.DistLogRecordLength)};
    };
    struct Case {
        std::vector<std::pair<const char*, const char*>> typed;
        const char* message;
    };
    const Case cases[] = {
        {{{"txtCalcPar(0)", "900"},
          {"txtCalcPar(1)", "0"},
          {"txtCalcPar(2)", "70"},
          {"txtKol(0)", "0.4"}},
         "die Zahl der theoretischen Böden muss zwischen 1 und 100 liegen"},
        {{{"txtKol(0)", "20"}, {"txtKol(1)", "0.3"}, {"txtKol(2)", "0"}},
         "noch kein Rücklaufverhältnis angegeben"},
        {{{"txtKol(0)", "20"}, {"txtKol(2)", "4"}, {"txtKol(3)", "3"}, {"txtKol(4)", "100"}},
         "Restgehalt muss zwischen 1 und 99 % liegen"},
        {{{"txtKol(0)", "20"}, {"txtKol(2)", "4"}, {"txtNStep", "0"}},
         "die Zahl der Zeitschritte muss zwischen 1 und 9999 liegen"},
        {{{"txtKol(0)", "20"}, {"txtKol(2)", "4"}},
         "die Menge von Toluol (Zeile 2) in der Füllung der Destillationsblase ist negativ"},
    };
    for (const Case& c : cases) {
        // The still pot of the last case holds -0.2 kmol of toluene.
        ws.thermo.mix.FeedAmounts[2] = &c == &cases[std::size(cases) - 1] ? -0.2f : 50.0f;
        w.Form_Load();
        const std::vector<double> before = settings();
        const std::vector<float> record = wb::TestProbe::Row(w);
        ui.messages.clear();
        for (const auto& [box, text] : c.typed) TypeInto(Child<QLineEdit>(w, box), text);
        QTest::mouseClick(Child<QPushButton>(w, "cmdCalc"), Qt::LeftButton);
        ASSERT_EQ(ui.messages.size(), 1u) << c.message;
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(settings(), before) << c.message;
        EXPECT_EQ(wb::TestProbe::Row(w), record) << c.message;
        EXPECT_FALSE(fs::exists(work.path() / "TO_BATCH.DAT"));
    }
}

// The fraction-list window as the main window's link shows and unloads it.
struct FractionList : wbtest::MainStub {
    bool open = false;
    QString text;
    void ShowFracText(const QString& t) override {
        open = true;
        text = t;
    }
    void UnloadFracText() override {
        open = false;
        text.clear();
    }
};

// A run that ends without a result (stopped by the user, killed, an
// unreadable result file) can be neither recorded nor listed, and the
// window keeps its input layout; after a run with a result a later failed
// run takes the result commands away again and closes the open fraction list.
TEST_F(BatchWindow, RunWithoutResultCannotBeRecorded) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.thermo.mix.FeedAmounts[1] = ws.thermo.mix.FeedAmounts[2] = 50;
    Folder fake;
    auto fakeSimulator = [&](const char* script) {
        {
            std::ofstream s(fake.path() / "ostrelbatch");
            s << "#!/bin/sh\n" << script << "\n";
        }
        fs::permissions(fake.path() / "ostrelbatch", fs::perms::owner_all);
        ws.thermo.models.ProgramDir = fake.path().string();
    };
    std::unique_ptr<wb::frmDistProtokoll> protocol;
    wb::frmBatchDist w;
    Protocols protocols(protocol);
    const wbtest::ScopedLink frontendLink(&wb::WindowLinks::frontends, &protocols);
    FractionList fractions;
    const wbtest::ScopedLink mainLink(&wb::WindowLinks::main, &fractions);
    w.show();
    QPushButton* calc = Child<QPushButton>(w, "cmdCalc");
    QPushButton* prot = Child<QPushButton>(w, "cmdProtokoll");
    QPushButton* list = Child<QPushButton>(w, "cmdFracList");
    QPushButton* graph = Child<QPushButton>(w, "cmdBatchGraph");
    auto noResult = [&](const std::string& what) {
        EXPECT_FALSE(prot->isEnabled()) << what;
        EXPECT_FALSE(list->isEnabled()) << what;
        EXPECT_FALSE(graph->isEnabled()) << what;
        EXPECT_EQ(wb::TestProbe::Results(w).Rows, 0) << what;
        EXPECT_EQ(wb::TestProbe::HeightTwips(w), 4500) << what;
        // Nothing of the result area lies over the input part.
        const QRect input = Child<QTabWidget>(w, "SSTab1")->geometry().united(calc->geometry());
        for (QWidget* c :
             {static_cast<QWidget*>(prot), static_cast<QWidget*>(Child<QPushButton>(w, "cmdHelp")),
              static_cast<QWidget*>(Child<QGroupBox>(w, "fraFracList"))})
            EXPECT_TRUE(!c->isVisible() ||
                        (!c->geometry().intersects(input) && c->geometry().top() >= w.height()))
                << what << " " << c->objectName().toStdString();
    };
    struct Failure {
        const char* script;
        const char* title;
        const char* text;
    };
    // Each says that the program ended without a result, and why where known.
    const Failure failures[] = {
        {"exit 2", "Batch-Destillation",
         "Die Berechnung wurde abgebrochen; es liegt kein Ergebnis vor."},
        {"kill -9 $$", "Fehler ...",
         "OSTRELBATCH hat ohne Ergebnis geendet: Das Programm wurde beendet, bevor es sein "
         "Ergebnis schrieb (von außen beendet oder abgestürzt)."},
        {"echo 'kein Ergebnis' > FROM_BATCH.DAT", "Fehler ...",
         "OSTRELBATCH hat ohne Ergebnis geendet: Seine Ergebnisdatei from_batch.dat fehlt oder "
         "ist unvollständig."},
        // A full disk, as the simulator's console reports it, among what
        // the platform prints.
        {"echo 'QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to /tmp/runtime-root' >&2; "
         "echo '  Zeit:   0.1000' >&2; echo '[Fehler beim Schreiben in die Datei: ] "
         "from_batch.dat: Kein Speicherplatz auf dem Gerät' >&2; echo 'Rechnung ohne Ergebnis "
         "beendet. -> OK' >&2; echo 'QXcbConnection: XCB error: 3 (BadWindow)' >&2; exit 1",
         "Fehler ...",
         "OSTRELBATCH hat ohne Ergebnis geendet (Rückgabewert 1):\r\nFehler beim Schreiben in "
         "die Datei: from_batch.dat: Kein Speicherplatz auf dem Gerät\r\nRechnung ohne Ergebnis "
         "beendet."},
        {"exit 1", "Fehler ...", "OSTRELBATCH hat ohne Ergebnis geendet (Rückgabewert 1)."},
    };
    Child<QLineEdit>(w, "txtKol(5)")->setText(" 2");
    for (const Failure& f : failures) {
        fakeSimulator(f.script);
        ui.messages.clear();
        QTest::mouseClick(calc, Qt::LeftButton);
        ASSERT_EQ(ui.messages.size(), 1u) << f.script;
        EXPECT_EQ(ui.messages[0].title, f.title);
        EXPECT_EQ(ui.messages[0].text, f.text);
        noResult(f.script);
    }
    Shot(w, "frmBatchDist_no_result.png");

    // A run with a result brings the commands; the protocol is opened.
    ws.thermo.models.ProgramDir = OSTREL_PROGRAM_DIR;
    ui.messages.clear();
    QTest::mouseClick(calc, Qt::LeftButton);
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_TRUE(prot->isEnabled());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(graph->isEnabled());
    QTest::mouseClick(prot, Qt::LeftButton);
    ASSERT_TRUE(protocol);

    // The fraction list of that result is open; every run that ends without
    // a result closes it, and a run with a result closes the old one.
    for (const char* script : std::initializer_list<const char*>{
             "exit 2", "kill -9 $$", "echo 'kein Ergebnis' > FROM_BATCH.DAT", nullptr}) {
        ws.thermo.models.ProgramDir = OSTREL_PROGRAM_DIR;
        QTest::mouseClick(calc, Qt::LeftButton);
        ASSERT_TRUE(list->isEnabled());
        QTest::mouseClick(list, Qt::LeftButton);
        ASSERT_TRUE(fractions.open);
        EXPECT_TRUE(fractions.text.contains(QStringLiteral("Fraktion")))
            << fractions.text.toStdString();
        if (script) {
            fakeSimulator(script);
        } else {
            // A simulator that cannot be started.
            fakeSimulator("");
            std::ofstream(fake.path() / "ostrelbatch", std::ios::trunc) << "#!/kein/programm\n";
        }
        QTest::mouseClick(calc, Qt::LeftButton);
        EXPECT_FALSE(fractions.open) << (script ? script : "kein Programm");
    }
    ws.thermo.models.ProgramDir = OSTREL_PROGRAM_DIR;
    QTest::mouseClick(calc, Qt::LeftButton);
    QTest::mouseClick(list, Qt::LeftButton);
    ASSERT_TRUE(fractions.open);
    QTest::mouseClick(calc, Qt::LeftButton);
    EXPECT_FALSE(fractions.open);
    ui.messages.clear();

    // Stopped in the simulator while the protocol is open: "Ergebnis
    // protokollieren" refuses, no row and no file; closing the protocol
    // leaves "protokollieren" disabled.
    fakeSimulator("exit 2");
    ui.messages.clear();
    QTest::mouseClick(calc, Qt::LeftButton);
    noResult("after a result");
    QTest::mouseClick(Child<QPushButton>(*protocol, "cmdProtokoll"), Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text,
              "Es liegt kein Ergebnis der Batch-Destillation vor.\r\n"
              "Berechnen Sie die Destillation erneut.");
    EXPECT_EQ(ws.DistLog.Count, 0);
    protocol->close();
    EXPECT_FALSE(prot->isEnabled());
    EXPECT_FALSE(fs::exists(work.path() / "26121201.CSV"));

    // Failed, then a result, all while the protocol stays open:
    // "protokollieren" stays disabled until the protocol closes; the open
    // protocol takes the new result.
    ws.thermo.models.ProgramDir = OSTREL_PROGRAM_DIR;
    QTest::mouseClick(calc, Qt::LeftButton);
    ASSERT_TRUE(prot->isEnabled());
    QTest::mouseClick(prot, Qt::LeftButton);
    ASSERT_TRUE(protocol);
    EXPECT_FALSE(prot->isEnabled());
    fakeSimulator("exit 2");
    QTest::mouseClick(calc, Qt::LeftButton);
    noResult("protocol open");
    ws.thermo.models.ProgramDir = OSTREL_PROGRAM_DIR;
    ui.messages.clear();
    QTest::mouseClick(calc, Qt::LeftButton);
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_TRUE(list->isEnabled());
    EXPECT_FALSE(prot->isEnabled()) << "the protocol window is open";
    QTest::mouseClick(Child<QPushButton>(*protocol, "cmdProtokoll"), Qt::LeftButton);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ws.DistLog.Count, 1);
    protocol->close();
    EXPECT_TRUE(prot->isEnabled());
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(work.path() / "26121201.CSV", lines));
    EXPECT_EQ(lines[1], "Batch distillation with 2 distillate fractions");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("1;", 0), 0u) << lines.back();
}

// Two workbenches on one work folder: while another one's column runs, this
// window's "Berechnen" is refused with a message naming that run, and neither
// its input nor this window's result is touched. The fraction list shown is
// always this window's own run, whatever result file the folder holds later.
TEST_F(BatchWindow, AnotherWorkbenchsRunInTheFolderIsNotDisturbed) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.thermo.mix.FeedAmounts[1] = 1;
    ws.thermo.mix.FeedAmounts[2] = 19;
    FractionList fractions;
    const wbtest::ScopedLink mainLink(&wb::WindowLinks::main, &fractions);
    wb::frmBatchDist w;
    w.show();
    QPushButton* calc = Child<QPushButton>(w, "cmdCalc");
    QPushButton* list = Child<QPushButton>(w, "cmdFracList");
    QTest::mouseClick(calc, Qt::LeftButton);
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    ASSERT_TRUE(list->isEnabled());
    QTest::mouseClick(list, Qt::LeftButton);
    const QString own = fractions.text;
    ASSERT_TRUE(own.contains(QStringLiteral("Fraktion"))) << own.toStdString();

    // The other workbench's run holds the folder's exchange files.
    const fs::path input = work.path() / "TO_BATCH.DAT";
    const std::string inputBefore = ReadAll(input);
    {
        common::ExchangeLock other;
        std::string refusal;
        ASSERT_TRUE(other.Take(work.path(), "OSTRELBATCH", refusal)) << refusal;
        Child<QLineEdit>(w, "txtKol(0)")->setText(" 100");
        QTest::mouseClick(calc, Qt::LeftButton);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Ausführung nicht möglich");
        const std::string text = ui.messages[0].text;
        EXPECT_EQ(text.rfind("Im Arbeitsordner " + work.path().string() +
                                 " rechnet gerade OSTRELBATCH für eine andere Sitzung (Prozess " +
                                 std::to_string(::getpid()) + ", gestartet ",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find("Bitte warten Sie, bis diese Rechnung beendet ist"), std::string::npos)
            << text;
        EXPECT_EQ(ReadAll(input), inputBefore);
        EXPECT_TRUE(list->isEnabled());
        EXPECT_EQ(ws.BatchStageCount, 10);
    }
    // The other run has ended and left its own result in the folder.
    const fs::path result = common::FindFileNoCase(work.path(), "from_batch.dat");
    ASSERT_FALSE(result.empty());
    std::string other = ReadAll(result);
    const std::size_t at = other.find("Fraktion(");
    ASSERT_NE(at, std::string::npos);
    other.replace(other.find("x( 1)=", at) + 6, 11, "  .89932E+00");
    std::ofstream(result, std::ios::binary | std::ios::trunc) << other;
    fractions.text.clear();
    QTest::mouseClick(list, Qt::LeftButton);
    EXPECT_EQ(fractions.text, own);
}

// A tolerance the simulator cannot use (1: a step would end anywhere; 1E-25:
// below what a double can tell from no correction at all) is refused by it
// before it computes anything, and the window says so with the line, the
// value and the range the simulator takes; no result is shown.
TEST_F(BatchWindow, ToleranceTheSimulatorRefusesIsNamed) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.thermo.mix.FeedAmounts[1] = ws.thermo.mix.FeedAmounts[2] = 50;
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"1", ".1000000E+01"}, {"1E-25", ".1000000E-24"}};
    for (const auto& c : cases) {
        ui.messages.clear();
        wb::frmBatchDist w;
        w.show();
        QLineEdit* tolerance = Child<QLineEdit>(w, "txtCalcPar(1)");
        tolerance->setFocus();
        tolerance->selectAll();
        QTest::keyClicks(tolerance, c.typed);
        QTest::mouseClick(Child<QPushButton>(w, "cmdCalc"), Qt::LeftButton);
        ASSERT_EQ(ui.messages.size(), 1u) << c.typed;
        EXPECT_EQ(ui.messages[0].title, "Fehler ...");
        EXPECT_EQ(ui.messages[0].text,
                  "OSTRELBATCH hat ohne Ergebnis geendet (Rückgabewert 1):\r\nFehler beim Lesen "
                  "der Datei: to_batch.dat, Zeile 15 (Toleranz): Wert \"" +
                      std::string(c.written) +
                      "\" nicht zulässig (verlangt: mindestens 1E-20 und kleiner als 0.1)");
        EXPECT_FALSE(Child<QPushButton>(w, "cmdBatchGraph")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(w, "cmdFracList")->isEnabled());
    }
}

// A column whose liquid splits into two liquids is beyond the simulator's
// one-liquid model: it says so and why, and the window shows it as it shows
// the simulator's other refusals. Benzene and toluene here with NRTL
// tau = 1200 K / T (about 3.3 at their boiling points), alpha 0.3: past the
// critical tau of the symmetric NRTL model, an equimolar liquid splits.
TEST_F(BatchWindow, LiquidThatSplitsIsNamed) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.thermo.mix.FeedAmounts[1] = ws.thermo.mix.FeedAmounts[2] = 50;
    auto& md = ws.thermo.models;
    md.GEModel = common::kNrtl;
    md.NrtlUnit = common::kUnitKelvin;
    md.BinaryParams(1, 1, 2) = 1200;
    md.BinaryParams(2, 2, 1) = 1200;
    md.BinaryParams(3, 2, 1) = 0.3f;
    wb::frmBatchDist w;
    w.show();
    QTest::mouseClick(Child<QPushButton>(w, "cmdCalc"), Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Fehler ...");
    const std::string& text = ui.messages[0].text;
    const std::string head =
        "OSTRELBATCH hat ohne Ergebnis geendet (Rückgabewert 1):\r\nRechnung ohne Ergebnis "
        "beendet: Zeitschritt 1";
    const std::string tail =
        " zerfällt in zwei flüssige Phasen, das Kolonnenmodell rechnet mit einer flüssigen Phase";
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    EXPECT_NE(text.find(": die Flüssigkeit an Position "), std::string::npos) << text;
    EXPECT_FALSE(Child<QPushButton>(w, "cmdBatchGraph")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(w, "cmdFracList")->isEnabled());
    EXPECT_FALSE(fs::exists(work.path() / "FROM_BATCH.DAT"));
    EXPECT_FALSE(fs::exists(work.path() / "from_batch.dat"));
}

// A user's own "to_batch.dat" written into the folder while this window's
// column runs is the one the program reads: its result answers that input,
// not the one the window wrote, and the window shows none of it. The
// program started by the window runs in the window's hold of the folder.
TEST_F(BatchWindow, ResultOfAnotherInputIsNotShown) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.thermo.mix.FeedAmounts[1] = ws.thermo.mix.FeedAmounts[2] = 50;
    Folder fake;
    {
        std::ofstream s(fake.path() / "ostrelbatch");
        // The user's copy with a reflux ratio of 2 (line 8), written after
        // the window's file.
        s << "#!/bin/sh\nsed '8s/.*/.2000000E+01\r/' TO_BATCH.DAT > to_batch.dat\n"
          << "touch -d '+1 hour' to_batch.dat\nexec '" << OSTREL_PROGRAM_DIR << "/ostrelbatch'\n";
    }
    fs::permissions(fake.path() / "ostrelbatch", fs::perms::owner_all);
    ws.thermo.models.ProgramDir = fake.path().string();
    wb::frmBatchDist w;
    w.show();
    QPushButton* calc = Child<QPushButton>(w, "cmdCalc");
    QTest::mouseClick(calc, Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Fehler ...");
    EXPECT_EQ(ui.messages[0].text,
              "Das Ergebnis from_batch.dat gehört nicht zu der Eingabe, die diese Rechnung "
              "geschrieben hat: TO_BATCH.DAT wurde während der Rechnung ersetzt. Bitte starten "
              "Sie die Rechnung erneut.");
    // The program did compute the user's column.
    const std::string result = ReadAll(common::FindFileNoCase(work.path(), "from_batch.dat"));
    EXPECT_NE(result.find("E N D E R G E B N I S"), std::string::npos);
    EXPECT_FALSE(Child<QPushButton>(w, "cmdFracList")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(w, "cmdBatchGraph")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(w, "cmdProtokoll")->isEnabled());

    // Without the user's file the same start shows its result.
    fs::remove(work.path() / "to_batch.dat");
    ws.thermo.models.ProgramDir = OSTREL_PROGRAM_DIR;
    ui.messages.clear();
    QTest::mouseClick(calc, Qt::LeftButton);
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_TRUE(Child<QPushButton>(w, "cmdBatchGraph")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(w, "cmdProtokoll")->isEnabled());
}

// The program folder is only read: an input file name in the work folder
// that leads to a file of it, by a hard or a symbolic link, is refused with
// the file named; that file stays as it was, and the program is not run.
TEST_F(BatchWindow, InputThroughALinkIntoTheProgramFolderIsRefused) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.thermo.mix.FeedAmounts[1] = ws.thermo.mix.FeedAmounts[2] = 50;
    Folder prog;
    fs::create_directories(prog.path() / "help");
    {
        std::ofstream s(prog.path() / "ostrelbatch");
        s << "#!/bin/sh\ntouch gelaufen\n";
    }
    fs::permissions(prog.path() / "ostrelbatch", fs::perms::owner_all);
    std::ofstream(prog.path() / "ounif1.par") << "Parameter\n";
    std::ofstream(prog.path() / "help" / "KIJ_PR.DAT") << "kij\n";
    ws.thermo.models.ProgramDir = prog.path().string();
    wbcore::ProtectProgramFolder(ws);  // as start-up does
    const fs::path input = work.path() / "TO_BATCH.DAT";
    struct Case {
        const char* what;
        fs::path target;
        bool hard;
    };
    const Case cases[] = {{"hard link", prog.path() / "ounif1.par", true},
                          {"symbolic link", prog.path() / "help" / "KIJ_PR.DAT", false}};
    wb::frmBatchDist w;
    for (const Case& c : cases) {
        fs::remove(input);
        if (c.hard)
            fs::create_hard_link(c.target, input);
        else
            fs::create_symlink(c.target, input);
        const std::string before = ReadAll(c.target);
        ui.messages.clear();
        QTest::mouseClick(Child<QPushButton>(w, "cmdCalc"), Qt::LeftButton);
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].title, "File TO_BATCH.DAT");
        EXPECT_EQ(ui.messages[0].text, "Die Datei " + input.string() +
                                           " konnte nicht geschrieben werden:\r\nSie ist " +
                                           c.target.string() + " im Programmordner " +
                                           prog.path().string() + ", der nur gelesen wird.")
            << c.what;
        EXPECT_EQ(ReadAll(c.target), before) << c.what;
        EXPECT_FALSE(fs::exists(work.path() / "gelaufen")) << c.what;
    }
    common::SetReadOnlyTree({});
}

// The model window can choose an equation of state as the vapour model;
// the simulator computes the vapour only as an ideal gas or by the virial
// equation. "Berechnen" says so and neither writes the input nor starts the
// simulator (a stand-in that leaves a mark); with the virial equation the
// same click writes and starts.
TEST_F(BatchWindow, EquationOfStateAsVapourModelIsRefusedBeforeTheStart) {
    wbcore::WorkbenchState& ws = wb::WS();
    ws.thermo.mix.FeedAmounts[1] = ws.thermo.mix.FeedAmounts[2] = 50;
    Folder prog;
    {
        std::ofstream s(prog.path() / "ostrelbatch");
        s << "#!/bin/sh\ntouch gelaufen\n";
    }
    fs::permissions(prog.path() / "ostrelbatch", fs::perms::owner_all);
    ws.thermo.models.ProgramDir = prog.path().string();
    wb::frmBatchDist w;
    const struct {
        int vapour;
        const char* name;
    } cases[] = {
        {3, "CEOS Redlich/Kwong"}, {4, "CEOS Soave/Redlich/Kwong"}, {5, "CEOS Peng/Robinson"}};
    for (const auto& c : cases) {
        ws.thermo.models.VapourModel = c.vapour;
        ws.BatchStageCount = 0;
        ui.messages.clear();
        QTest::mouseClick(Child<QPushButton>(w, "cmdCalc"), Qt::LeftButton);
        ASSERT_EQ(ui.messages.size(), 1u) << c.vapour;
        EXPECT_EQ(ui.messages[0].title, "Ausführung nicht möglich");
        EXPECT_EQ(ui.messages[0].text,
                  std::string("Für die Batch-Destillation ist die Dampfphasenkorrektur\r\n\"") +
                      c.name +
                      "\" nicht implementiert;\r\ndie Batch-Simulation rechnet die Dampfphase "
                      "nur ideal\r\noder mit der Virialgleichung.\r\nWählen Sie im Fenster "
                      "\"Modelle\" ein anderes Modell. ");
        EXPECT_TRUE(common::FindFileNoCase(work.path(), "TO_BATCH.DAT").empty()) << c.vapour;
        EXPECT_FALSE(fs::exists(work.path() / "gelaufen")) << c.vapour;
        EXPECT_EQ(ws.BatchStageCount, 0) << c.vapour;  // nothing read into the session
        EXPECT_EQ(ws.thermo.models.VapourModel, c.vapour);
    }
    ws.thermo.models.VapourModel = common::kVirialWithoutKij;
    ui.messages.clear();
    QTest::mouseClick(Child<QPushButton>(w, "cmdCalc"), Qt::LeftButton);
    EXPECT_FALSE(common::FindFileNoCase(work.path(), "TO_BATCH.DAT").empty());
    EXPECT_TRUE(fs::exists(work.path() / "gelaufen"));
}

// A bound that keeps a parameter from its minimum: GRADUX ends with the
// parameter on it and says so; the window names it by its row, in a box and
// in the line below the result, and "Start Fitting" keeps its colour.
TEST_F(Frontends, FitThatEndsOnABoundSaysWhichParameter) {
    ASSERT_TRUE(fs::exists(fs::path(OSTREL_PROGRAM_DIR) / "gradux"));
    EthanolWater(2);
    wbcore::WorkbenchState& ws = wb::WS();
    wb::frmFitting dlg;
    dlg.show();
    Child<QCheckBox>(dlg, "chkPar(6)")->click();       // alpha fixed at 0.3
    auto* upper = Child<QLineEdit>(dlg, "txtLim(7)");  // of g21 (600 K in the data)
    upper->setFocus();
    upper->selectAll();
    QTest::keyClicks(upper, "500");
    const QString startStyle = Child<QPushButton>(dlg, "cmdStart")->styleSheet();
    Child<QPushButton>(dlg, "cmdStart")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Parameter auf einer Grenze");
    EXPECT_EQ(ui.messages[0].text,
              "Am Ende des Fittings liegen Parameter auf einer Grenze:\r\nPar(2 - 1) a = 500 "
              "(Obergrenze)\r\n\r\nDas Minimum der Zielfunktion kann außerhalb der Grenzen liegen: "
              "erweitern Sie die Grenzen\r\noder verwenden Sie andere Startwerte.");
    EXPECT_TRUE(wb::TestProbe::ResultShown(dlg));
    auto* warning = Child<QLabel>(dlg, "lblWarning");
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->text(), "Auf einer Grenze: Par(2 - 1) a = 500 (Obergrenze)");
    EXPECT_EQ(Child<QLineEdit>(dlg, "par(3)")->text().toDouble(), 500.0);
    EXPECT_EQ(ws.thermo.models.BinaryParams(2, 2, 1), 500.0);
    EXPECT_EQ(Child<QPushButton>(dlg, "cmdStart")->styleSheet(), startStyle);
    wbtest::Settle(&dlg);
    EXPECT_EQ(wbtest::CutCaptionText(&dlg), "");
    Shot(dlg, "frmFitting_on_bound.png");
    // A fit at its minimum clears the line again.
    ui.messages.clear();
    upper->setFocus();
    upper->selectAll();
    QTest::keyClicks(upper, "5000");
    Child<QPushButton>(dlg, "cmdStart")->click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(wb::TestProbe::ResultShown(dlg));
    EXPECT_TRUE(warning->isHidden());
}

// Methanol (1) / water (2) at 101.325 kPa (the textbook's 15 measured
// points), NRTL by "T - x(L) - x(V)" with every start 0: the search ends
// with alpha on its lower bound -1.5, and the window says so.
TEST_F(Frontends, MeasuredMethanolWaterFitSaysAlphaEndsOnItsBound) {
    ASSERT_TRUE(fs::exists(fs::path(OSTREL_PROGRAM_DIR) / "gradux"));
    wbcore::WorkbenchState& ws = wb::WS();
    // The sample databank's Antoine constants (kPa) in the helper's mmHg form.
    const solvertest::Substance methanol = solvertest::Of(
        testsupport::kMethanol, 7.20277 + solvertest::kLgMmHgToKPa, 1580.08, 239.5, 32.042f);
    ws.thermo = solvertest::MakeGammaPhi({methanol, solvertest::kSampleWater}, common::kNrtl,
                                         common::kIdealGas);
    ws.thermo.models.ProgramDir = OSTREL_PROGRAM_DIR;
    ws.thermo.mix.AllAcentricKnown = ws.thermo.mix.AllCriticalKnown = wbcore::kTrue;
    ws.ExpPoints.assign(1, {});
    for (const auto& d : testsupport::kMethanolWater1Atm)
        ws.ExpPoints.push_back({0, static_cast<float>(d[2] + 273.15), 101.325f,
                                static_cast<float>(1 - d[0]), static_cast<float>(1 - d[1])});
    ws.ExpCount = 15;
    wb::frmFitting dlg;
    dlg.show();
    Child<QRadioButton>(dlg, "optFitArt(2)")->click();
    for (const char* box : {"par(0)", "par(3)", "par(6)"}) {
        auto* start = Child<QLineEdit>(dlg, box);
        start->setFocus();
        start->selectAll();
        QTest::keyClicks(start, "0");
    }
    Child<QPushButton>(dlg, "cmdStart")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Parameter auf einer Grenze");
    EXPECT_NE(ui.messages[0].text.find("alpha (1 - 2) a = -1.5 (Untergrenze)"), std::string::npos)
        << ui.messages[0].text;
    EXPECT_TRUE(wb::TestProbe::ResultShown(dlg));
    EXPECT_EQ(Child<QLabel>(dlg, "lblWarning")->text(),
              "Auf einer Grenze: alpha (1 - 2) a = -1.5 (Untergrenze)");
    EXPECT_EQ(ws.thermo.models.BinaryParams(3, 2, 1), -1.5);
}

// A result that GRADUX says is no minimum (the objective still falls, or its
// search stopped at the evaluation limit without the end check showing a
// minimum) is shown with the warning of an unfinished search, and one it says
// is a minimum without it, whatever the count; a result without that record
// has the warning from 20000 evaluations on (stand-ins write the results).
TEST_F(Frontends, FitThatReachedNoMinimumSaysSo) {
    EthanolWater(2);
    wbcore::WorkbenchState& ws = wb::WS();
    Folder prog;
    struct Case {
        int count;
        const char* end;  // the records after the objective
        bool warned;
    };
    const Case cases[] = {{321, "     1\\n     0\\n", true},
                          {20056, "     1\\n     0\\n", true},
                          {20056, "     0\\n     0\\n", false},
                          {20028, "", true},
                          {321, "", false}};
    for (const Case& c : cases) {
        {
            std::ofstream s(prog.path() / "gradux");
            s << "#!/bin/sh\nfor k in 1 2 3 4; do echo ' 0.1000000E+03'; done > FROM_FIT.DAT\n"
              << "for k in $(seq 16); do echo ' 0.0000000E+00'; done >> FROM_FIT.DAT\n"
              << "printf '" << std::setw(6) << c.count << "\\n 0.2500000E-03\\n"
              << c.end << "' >> FROM_FIT.DAT\nexit " << (c.warned ? 2 : 0) << "\n";
        }
        fs::permissions(prog.path() / "gradux", fs::perms::owner_all);
        ws.thermo.models.ProgramDir = prog.path().string();
        wb::frmFitting dlg;
        dlg.show();
        ui.messages.clear();
        const QString startStyle = Child<QPushButton>(dlg, "cmdStart")->styleSheet();
        QTest::mouseClick(Child<QPushButton>(dlg, "cmdStart"), Qt::LeftButton);
        EXPECT_TRUE(wb::TestProbe::ResultShown(dlg)) << c.count << c.end;
        EXPECT_EQ(wb::TestProbe::ResultLine(dlg),
                  QStringLiteral("Zielfunktion nach %1 Iterationen:  .00025").arg(c.count));
        auto* warning = Child<QLabel>(dlg, "lblWarning");
        if (!c.warned) {
            EXPECT_TRUE(ui.messages.empty()) << c.count << c.end;
            EXPECT_TRUE(warning->isHidden()) << c.count << c.end;
            EXPECT_EQ(Child<QPushButton>(dlg, "cmdStart")->styleSheet(), "");
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u) << c.count << c.end;
        EXPECT_EQ(ui.messages[0].title, "Noch kein Minimum der Zielfunktion erreicht");
        EXPECT_TRUE(warning->isVisible());
        EXPECT_EQ(warning->text(), "Noch kein Minimum der Zielfunktion erreicht: sie fällt noch.");
        EXPECT_EQ(Child<QPushButton>(dlg, "cmdStart")->styleSheet(), startStyle);
    }
}

// The model window can choose an equation of state as the vapour model,
// which the fitting window's list does not offer and GRADUX does not
// compute: the window says so before it writes or starts anything.
TEST_F(Frontends, FitWithAnEquationOfStateAsVapourModelIsRefusedBeforeTheStart) {
    EthanolWater(2);
    wbcore::WorkbenchState& ws = wb::WS();
    for (const int vapour : {4, 5}) {
        ws.thermo.models.VapourModel = vapour;
        wb::frmFitting dlg;
        ui.messages.clear();
        Child<QPushButton>(dlg, "cmdStart")->click();
        ASSERT_EQ(ui.messages.size(), 1u) << vapour;
        EXPECT_EQ(ui.messages[0].title, "Ausführung nicht möglich");
        EXPECT_EQ(ui.messages[0].text,
                  std::string("Die Dampfphasenkorrektur \"") +
                      (vapour == 4 ? "CEOS Soave/Redlich/Kwong" : "CEOS Peng/Robinson") +
                      "\" aus dem Fenster \"Modelle\" kann GRADUX nicht berechnen.\r\nWählen Sie "
                      "unter \"Dampfphasenkorrektur:\" eine der angebotenen.");
        EXPECT_FALSE(wb::TestProbe::ResultShown(dlg));
        EXPECT_TRUE(common::FindFileNoCase(work.path(), "TO_FIT.DAT").empty());
        EXPECT_TRUE(common::FindFileNoCase(work.path(), "FROM_FIT.DAT").empty());
    }
}

// A fit that ends without a result says so, and why where the program said it.
TEST_F(Frontends, FitWithoutResultSaysWhy) {
    EthanolWater(2);
    wbcore::WorkbenchState& ws = wb::WS();
    Folder prog;
    struct Case {
        const char* script;
        const char* text;
    };
    const Case cases[] = {
        {"echo ' Messpunkt 5 in >TO_FIT.DAT< nicht lesbar ! Zeile 61: y fehlt.'; exit 2",
         "GRADUX hat ohne Ergebnis geendet (Rückgabewert 2):\r\nMesspunkt 5 in >TO_FIT.DAT< "
         "nicht lesbar ! Zeile 61: y fehlt."},
        {"kill -9 $$",
         "GRADUX hat ohne Ergebnis geendet: Das Programm wurde beendet, bevor es sein Ergebnis "
         "schrieb (von außen beendet oder abgestürzt)."},
        {"exit 0",
         "GRADUX hat ohne Ergebnis geendet: Seine Ergebnisdatei FROM_FIT.DAT fehlt oder ist "
         "unvollständig."},
    };
    for (const Case& c : cases) {
        {
            std::ofstream s(prog.path() / "gradux");
            s << "#!/bin/sh\n" << c.script << "\n";
        }
        fs::permissions(prog.path() / "gradux", fs::perms::owner_all);
        ws.thermo.models.ProgramDir = prog.path().string();
        wb::frmFitting dlg;
        ui.messages.clear();
        QTest::mouseClick(Child<QPushButton>(dlg, "cmdStart"), Qt::LeftButton);
        ASSERT_EQ(ui.messages.size(), 1u) << c.script;
        EXPECT_EQ(ui.messages[0].title, "Kein Ergebnis erhalten");
        EXPECT_EQ(ui.messages[0].text, c.text);
        EXPECT_FALSE(wb::TestProbe::ResultShown(dlg));
    }
}

}  // namespace

// The fitting dialog in the activity concept (NRTL: "alpha (1 - 2)" beside
// "a =") and in the phi concept with the vdW mixing rule shows every caption
// whole, at the usual and at a larger font.
TEST_F(Frontends, FittingCaptionsFitAtALargerFont) {
    EthanolWater(2);
    wbcore::WorkbenchState& ws = wb::WS();
    for (const int delta : {0, 4}) {
        wbtest::LargerFont font(delta);
        for (const bool phi : {false, true}) {
            ws.thermo.models.PhiPhiConcept = phi ? wbcore::kTrue : wbcore::kFalse;
            ws.thermo.models.MixingRuleCode = 1;
            ws.thermo.models.EosCode = thermo::kEosSRK;
            wb::frmFitting dlg;
            dlg.show();
            wbtest::Settle(&dlg);
            wbtest::FrameShot(&dlg, QStringLiteral("frmFitting_%1_%2").arg(phi).arg(delta));
            EXPECT_EQ(wbtest::CutCaptionText(&dlg), "") << "phi " << phi << " font +" << delta;
            // The row name ends before the coefficient begins.
            auto* ra = Child<QLabel>(dlg, "ra3");
            EXPECT_LE(ra->geometry().right(), Child<QLineEdit>(dlg, "par(0)")->x());
        }
    }
    ws.thermo.models.PhiPhiConcept = wbcore::kFalse;
}

}  // namespace frontends_test
