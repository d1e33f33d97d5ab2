// The checks of the curve-condition dialog without a window: benzene (1) /
// toluene (2) with Tc 562.05 / 591.75 K and pc 4895 / 4108 kPa (Poling,
// Prausnitz, O'Connell, App. A).
#include "workbench/diagrams/conditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "workbench/diagrams/tests/diagram_test_support.h"

namespace {

using wbcore::MsgIcon;
using wbdiag::ConditionOutcome;
using wbdiag::WorkbenchState;

const char* const kW1 =
    "keine Beurteilung möglich, ob sich T im unterkritischen Bereich befindet.\n"
    "(nicht alle Tcr verfügbar)";

WorkbenchState BenzeneToluene(int mode, int type) {
    WorkbenchState ws =
        diagtest::MakeState(solvertest::kBenzene, solvertest::kToluene, common::kIdealLiquid);
    ws.thermo.mix.ComponentInfo[1].Name = "Benzol";
    ws.thermo.mix.ComponentInfo[2].Name = "Toluol";
    ws.DiagramMode = mode;
    ws.DiagramType = type;
    ws.TInOffset = 0;
    return ws;
}

// An unusable vapour-pressure equation: WAGNER without coefficients gives 0.
void UnusableWagner(WorkbenchState& ws, int k) {
    ws.thermo.mix.P0EquationCode[static_cast<std::size_t>(k)] = "WAG";
}

struct Expected {
    MsgIcon icon;
    const char* title;
    std::string text;
};

void ExpectMessages(const wbdiag::ConditionCheck& c, const std::vector<Expected>& want,
                    const std::string& what) {
    ASSERT_EQ(c.messages.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(c.messages[i].icon, want[i].icon) << what << " " << i;
        EXPECT_EQ(c.messages[i].title, want[i].title) << what << " " << i;
        EXPECT_EQ(c.messages[i].text, want[i].text) << what << " " << i;
    }
}

TEST(Conditions, EntryRanges) {
    struct Case {
        int mode;
        double offset, value;
        bool valid;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1, 273.15, -273, false},  // 0.15 K
        {1, 0, 0.91, true},       {1, 0, 0.9, false}, {1, 273.15, 25, true}, {1, 0, inf, false},
        {2, 0, 0, false},         {2, 0, -5, false},  {2, 0, 50, true},      {3, 0, 0, true},
        {3, 0, 1, true},          {3, 0, 1.5, false}, {3, 0, -0.01, false},
    };
    for (const Case& c : cases) {
        WorkbenchState ws = BenzeneToluene(c.mode, 1);
        ws.TInOffset = c.offset;
        EXPECT_EQ(wbdiag::ConditionEntryValid(ws, c.value), c.valid) << c.mode << " " << c.value;
        const auto check =
            wbdiag::CheckConditions(ws, {static_cast<float>(c.value), true, false}, false);
        if (!c.valid) {
            EXPECT_EQ(check.outcome, ConditionOutcome::Invalid);
            EXPECT_TRUE(check.messages.empty());
        }
    }
}

TEST(Conditions, CriticalTemperatures) {
    const std::string mBenzene =
        "Die kritische Temperatur von Benzol ist überschritten (T(crit) =  562.05 K).";
    const std::string beyond =
        "\nAchtung: Die Dampfdruckgleichung wird über den kritischen Punkt hinaus benutzt!\n";
    const std::string fugacity =
        "In dieser Situation sollte besser das Fugazitätskonzept verwendet werden.";
    struct Case {
        const char* what;
        void (*setup)(WorkbenchState&);
        int type;
        float T;
        ConditionOutcome outcome;
        std::vector<Expected> messages;
    };
    const Case cases[] = {
        {"above both",
         [](WorkbenchState&) {},
         1,
         600,
         ConditionOutcome::Refused,
         {{MsgIcon::Critical, "Ausführung nicht möglich",
           "Die kritischen Temperaturen beider Komponenten sind überschritten.\n"
           "Tcr(1)/K = 562.05, Tcr(2)/K = 591.75"}}},
        {"below both", [](WorkbenchState&) {}, 1, 400, ConditionOutcome::Accepted, {}},
        {"above benzene's, p-x",
         [](WorkbenchState&) {},
         1,
         570,
         ConditionOutcome::Accepted,
         {{MsgIcon::Exclamation, "Warnung",
           mBenzene + beyond + "Tipp: Fügen Sie zur Orientierung \"Markierung p(crit)\" ein.\n\n" +
               fugacity}}},
        {"above benzene's, x-y",
         [](WorkbenchState&) {},
         3,
         570,
         ConditionOutcome::Accepted,
         {{MsgIcon::Exclamation, "Warnung", mBenzene + beyond + "\n" + fugacity}}},
        {"above benzene's, unusable equation",
         [](WorkbenchState& ws) { UnusableWagner(ws, 1); },
         1,
         570,
         ConditionOutcome::Refused,
         {{MsgIcon::Critical, "Ausführung nicht möglich",
           mBenzene +
               "\nDie verwendete Dampfdruckgleichung ist für die angegebene Temperatur nicht "
               "brauchbar.\n(Vermeiden Sie hier die WAGNER-Dampfdruckgleichung)\n\n" +
               fugacity}}},
        {"phi-phi",
         [](WorkbenchState& ws) { ws.thermo.models.PhiPhiConcept = -1; },
         1,
         570,
         ConditionOutcome::Accepted,
         {{MsgIcon::Exclamation, "Hinweis", mBenzene + "\n"}}},
        {"no critical temperatures",
         [](WorkbenchState& ws) {
             ws.thermo.mix.TcMax = 0;
             ws.thermo.mix.CriticalTemperature[1] = ws.thermo.mix.CriticalTemperature[2] = 0;
         },
         1,
         700,
         ConditionOutcome::Accepted,
         {{MsgIcon::Exclamation, "Warnung", kW1}}},
        {"only toluene's known",
         [](WorkbenchState& ws) {
             ws.thermo.mix.CriticalTemperature[1] = 0;
             ws.thermo.mix.TcMax = 591.75;
         },
         3,
         595,
         ConditionOutcome::Accepted,
         {{MsgIcon::Exclamation, "Warnung", kW1},
          {MsgIcon::Exclamation, "Warnung",
           "Die kritische Temperatur von Toluol ist überschritten (T(crit) =  591.75 K)." + beyond +
               "\n" + fugacity}}},
    };
    for (const Case& c : cases) {
        WorkbenchState ws = BenzeneToluene(1, c.type);
        c.setup(ws);
        const WorkbenchState before = ws;
        const auto check = wbdiag::CheckConditions(ws, {c.T, true, false}, false);
        EXPECT_EQ(check.outcome, c.outcome) << c.what;
        ExpectMessages(check, c.messages, c.what);
        EXPECT_EQ(ws.FixedTemperature, before.FixedTemperature) << c.what;
    }
}

TEST(Conditions, CriticalPressures) {
    const std::string mToluene =
        "Der kritische Druck von Toluol ist überschritten (p(crit) =  4108 kPa).";
    const std::string models =
        "In dieser Situation sollte besser das Fugazitätskonzept verwendet werden (=> Modelle).";
    struct Case {
        const char* what;
        void (*setup)(WorkbenchState&);
        int type;
        float P;
        ConditionOutcome outcome;
        std::vector<Expected> messages;
    };
    const Case cases[] = {
        {"above both",
         [](WorkbenchState&) {},
         4,
         5000,
         ConditionOutcome::Refused,
         {{MsgIcon::Critical, "Ausführung nicht möglich",
           "Die kritischen Drücke beider Komponenten sind überschritten.\n"
           "pcr(1)/kPa = 4895, pcr(2)/kPa = 4108"}}},
        {"above toluene's, T-x",
         [](WorkbenchState&) {},
         4,
         4500,
         ConditionOutcome::Accepted,
         {{MsgIcon::Exclamation, "Warnung",
           mToluene +
               "\nAchtung: Die Dampfdruckgleichung wird über den kritischen Punkt hinaus "
               "benutzt!\nTipp: Fügen Sie zur Orientierung \"Markierung T(crit)\" ein.\n\n" +
               models}}},
        {"above toluene's, unusable equation",
         [](WorkbenchState& ws) { UnusableWagner(ws, 2); },
         4,
         4500,
         ConditionOutcome::Refused,
         {{MsgIcon::Critical, "Ausführung nicht möglich",
           mToluene +
               "\nDie verwendete Dampfdruckgleichung ist hier nicht brauchbar.\n(Vermeiden Sie "
               "hier die WAGNER-Dampfdruckgleichung)\n\n" +
               models}}},
        {"phi-phi",
         [](WorkbenchState& ws) { ws.thermo.models.PhiPhiConcept = -1; },
         4,
         4500,
         ConditionOutcome::Accepted,
         {{MsgIcon::Exclamation, "Hinweis", mToluene + "\n"}}},
        // Without a known largest critical pressure no pressure is refused.
        {"no largest critical pressure",
         [](WorkbenchState& ws) {
             ws.thermo.mix.PcMax = 0;
             ws.thermo.models.PhiPhiConcept = -1;
         },
         4,
         5000,
         ConditionOutcome::Accepted,
         {{MsgIcon::Exclamation, "Hinweis",
           "Der kritische Druck von Benzol ist überschritten (p(crit) =  4895 kPa).\n"}}},
    };
    for (const Case& c : cases) {
        WorkbenchState ws = BenzeneToluene(2, c.type);
        c.setup(ws);
        const auto check = wbdiag::CheckConditions(ws, {c.P, false, false}, false);
        EXPECT_EQ(check.outcome, c.outcome) << c.what;
        ExpectMessages(check, c.messages, c.what);
    }
}

// McCabe-Thiele needs a homogeneous liquid: the symmetric Redlich-Kister
// liquid with A = 3 has a gap at every T (three-phase line at 345.1 K at
// 1 atm), A = 1 has none.
TEST(Conditions, ThreePhaseSystemEndsTheDistillation) {
    for (const double A : {3.0, 1.0}) {
        WorkbenchState ws =
            diagtest::MakeState(solvertest::kBenzene, solvertest::kToluene, common::kRedlichKister);
        gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, A);
        ws.DiagramMode = wbcore::kIsobar;
        ws.DiagramType = thermo::kXyIsobar;
        const auto check = wbdiag::CheckConditions(ws, {101.325f, false, false}, true);
        if (A > 2) {
            EXPECT_EQ(check.outcome, ConditionOutcome::RefusedAndClosed);
            ExpectMessages(check,
                           {{MsgIcon::Critical, "Ausführung nicht möglich",
                             "Destillationsberechnungen werden nur für homogene\n"
                             "Systeme (ohne Mischungslücke) ausgeführt."}},
                           "gap");
        } else {
            EXPECT_EQ(check.outcome, ConditionOutcome::Accepted);
            EXPECT_TRUE(check.messages.empty());
        }
        // Not for a distillation the x-y diagram of the gap system is drawn.
        EXPECT_EQ(wbdiag::CheckConditions(ws, {101.325f, false, false}, false).outcome,
                  ConditionOutcome::Accepted);
    }
}

TEST(Conditions, PlaceholderTypes) {
    struct Case {
        int type;
        bool isotherm, ln;
        int real;
    };
    const Case cases[] = {{100, true, false, 10},  {100, false, false, 11}, {500, true, false, 5},
                          {500, false, false, 51}, {800, true, false, 8},   {800, false, false, 82},
                          {800, true, true, 81},   {800, false, true, 83},  {6, false, true, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(wbdiag::RealDiagramType(c.type, c.isotherm, c.ln), c.real) << c.type;
}

// R = 8.31451 J/(mol K): at 350 K the factors of FuncUnit 1 and 2 are
// 1/R = 0.1202716 and 1/(R T) = 3.436333e-4.
TEST(Conditions, ApplyWritesTheAcceptedEntry) {
    for (const int unit : {0, 1, 2}) {
        WorkbenchState ws = BenzeneToluene(1, 800);
        ws.FuncUnit = unit;
        ws.TInOffset = 273.15;
        ws.LnGammaPlot = -1;
        wbdiag::ApplyConditions(ws, {76.85f, true, true});
        EXPECT_NEAR(ws.FixedTemperature, 350.0, 1e-4);
        const double factor[] = {1.0, 0.1202716, 3.436333e-4};
        EXPECT_NEAR(ws.FuncUnitFactor, factor[unit], factor[unit] * 1e-6) << unit;
        EXPECT_EQ(ws.DiagramType, thermo::kLnGammaIsotherm);
        EXPECT_EQ(ws.DrawRealCurve, -1);
    }
    WorkbenchState ws = BenzeneToluene(2, 500);
    wbdiag::ApplyConditions(ws, {50, false, false});
    EXPECT_EQ(ws.FixedPressure, 50.0);
    EXPECT_EQ(ws.DiagramType, thermo::kKValuesIsobar);
    EXPECT_EQ(ws.DrawRealCurve, 0);
    ws.DiagramMode = wbcore::kIsoster;
    wbdiag::ApplyConditions(ws, {0.25f, false, false});
    EXPECT_EQ(ws.FixedX2, 0.25f);
}

}  // namespace
