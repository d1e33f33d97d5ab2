// Isotherms of the equation of state above a component's critical
// temperature: the curves run from the other component's vapour pressure to
// the mixture's critical point; where nothing can be drawn the user is told
// why, as in the activity-coefficient concept, where such a curve cannot
// start.
#include <cmath>

#include "thermo/eos/eos.h"
#include "thermo/tests/eos_test_support.h"
#include "thermo/tests/reference/reference_eos.h"
#include "workbench/diagrams/tests/diagram_test_support.h"

using namespace diagtest;

namespace {

// Critical data of the reference equations of state (methane: Setzmann,
// Wagner 1991; ethane: Buecker, Wagner 2006; propane: Lemmon, McLinden,
// Wagner 2009).
const eostest::Comp kMethane{190.564f, 4599.2f, 0.01142f};
const eostest::Comp kEthane{305.322f, 4872.2f, 0.0995f};
const eostest::Comp kPropane{369.89f, 4251.2f, 0.1521f};

// Binary of the equation of state with the classical rule and kij.
WorkbenchState PhiPhiPair(const eostest::Comp& a, const eostest::Comp& b, double kij, double T) {
    WorkbenchState ws = MakeState(solvertest::kBenzene, solvertest::kToluene, common::kIdealLiquid);
    ws.thermo = eostest::MakeState({a, b}, thermo::kEosPR);
    ws.thermo.models.PhiPhiConcept = thermo::kTrue;
    ws.thermo.models.MixingRuleCode = thermo::kMixVdW;
    ws.thermo.models.BinaryParams(1, 1, 2) = kij;
    ws.thermo.mix.TcMax = std::max(a.Tc, b.Tc);
    ws.thermo.mix.MolarMass[1] = 16.043f;
    ws.thermo.mix.MolarMass[2] = 44.097f;
    ws.thermo.work.BinaryX.assign(3, 0.0);
    ws.FixedTemperature = T;
    return ws;
}

cubicref::Mixture Reference(const eostest::Comp& a, const eostest::Comp& b, double kij) {
    cubicref::Mixture m;
    m.pr = true;
    m.comps = {{a.Tc, a.pc, a.omega}, {b.Tc, b.pc, b.omega}};
    m.kij = {{0, kij}, {kij, 0}};
    return m;
}

}  // namespace

// Methane (supercritical) + propane, Peng-Robinson, kij = 0.014, 250 K: the
// p-x isotherm runs from propane's vapour pressure to near the mixture's
// critical point (x1 = 0.815, 9430 kPa), every point on the independent
// solution of the same equations; 787.31 kPa at x2 = 0.95.
TEST(CurveSupercritical, MethanePropanePxIsotherm) {
    WorkbenchState ws = PhiPhiPair(kMethane, kPropane, 0.014, 250.0);
    ws.CoordinateWindow = {0, 0, 1, 12000};
    const cubicref::Mixture ref = Reference(kMethane, kPropane, 0.014);
    CurveRun r = RunCurve(ws, thermo::kPxIsotherm);
    ASSERT_EQ(r.abort, 0);
    EXPECT_EQ(r.outside, 0);
    const int n = r.Count1();
    ASSERT_GT(n, 900);  // x2 from 1 to below 0.2 in steps of 1/1200
    ASSERT_EQ(r.Count2(), n);
    // Propane's vapour pressure first, methane has none at 250 K.
    std::vector<double> y{0.0, 1.0};
    const double p0 = ref.BubbleP(250.0, {0.0, 1.0}, 200.0, y);
    EXPECT_EQ(r.c1[1].X, 1.0f);
    EXPECT_NEAR(r.c1[1].Y, p0, 1e-5 * p0);
    EXPECT_EQ(r.label.find("p0,1"), std::string::npos);
    EXPECT_NE(r.label.find("p0,2/kPa = "), std::string::npos);
    // The hint on the critical mark.
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].title, "Hinweis");
    EXPECT_NE(r.messages[0].text.find("p(cr)"), std::string::npos);
    // Up to near the critical point.
    EXPECT_LT(r.c1[n].X, 0.2f);
    EXPECT_GT(r.c1[n].Y, 9000.0f);
    // Every 25th point against the reference; near the critical point the
    // vapour composition changes fast with the pressure.
    y = {0.7, 0.3};
    for (int i = 1; i <= n; i += 25) {
        const double x2 = r.c1[i].X;
        SCOPED_TRACE(x2);
        const double p = ref.BubbleP(250.0, {1 - x2, x2}, r.c1[i].Y, y);
        if (x2 < 0.25 && p == 0) continue;  // the plain substitution gives up there
        EXPECT_NEAR(r.c1[i].Y, p, 1e-5 * p);
        EXPECT_NEAR(r.c2[i].X, y[1], x2 < 0.3 ? 3e-3 : 1e-5);
        EXPECT_EQ(r.c2[i].Y, r.c1[i].Y);
    }
    // The points of the reference table (tests/reference/methane_propane_bubble.py,
    // Newton on the equal fugacities): x2, p, y2.
    const double table[][3] = {{0.95, 787.308102, 1 - 0.698976},
                               {0.85, 1961.201139, 1 - 0.859182},
                               {0.5, 6350.944590, 1 - 0.912359},
                               {0.2, 9414.176570, 1 - 0.827857}};
    for (const auto& t : table) {
        int best = 1;
        for (int i = 1; i <= n; ++i)
            if (std::fabs(r.c1[i].X - t[0]) < std::fabs(r.c1[best].X - t[0])) best = i;
        SCOPED_TRACE(t[0]);
        ASSERT_NEAR(r.c1[best].X, t[0], 1e-6);
        EXPECT_NEAR(r.c1[best].Y, t[1], 1e-5 * t[1]);
        EXPECT_NEAR(r.c2[best].X, t[2], t[0] < 0.3 ? 1e-3 : 1e-5);
    }
}

// x-y, K-value and relative-volatility isotherms of the same pair draw too,
// on the independent solution away from the critical point; above both
// critical temperatures (methane + ethane at 320 K) no curve can be drawn,
// and the message says why.
TEST(CurveSupercritical, OtherIsothermsDrawOrSayWhy) {
    const cubicref::Mixture ref = Reference(kMethane, kPropane, 0.014);
    for (int type : {thermo::kXyIsotherm, thermo::kKValuesIsotherm, thermo::kVolatilityIsotherm}) {
        SCOPED_TRACE(type);
        WorkbenchState ws = PhiPhiPair(kMethane, kPropane, 0.014, 250.0);
        ws.CoordinateWindow = {0, 0, 1, type == thermo::kXyIsotherm ? 1.0f : 100.0f};
        CurveRun r = RunCurve(ws, type);
        EXPECT_EQ(r.abort, 0);
        int mixture = 0, checked = 0;
        std::vector<double> y;
        for (int i = 1; i <= r.Count1(); ++i) {
            const double x2 = r.c1[i].X;
            if (!(x2 > 0 && x2 < 1)) continue;
            ++mixture;
            if (x2 < 0.3 || mixture % 20 != 0) continue;
            SCOPED_TRACE(x2);
            ++checked;
            y = {0.9, 0.1};
            const double p = ref.BubbleP(250.0, {1 - x2, x2}, r.c1[i].Z, y);  // Z: pressure
            EXPECT_NEAR(r.c1[i].Z, p, 1e-5 * p);
            const double K1 = y[0] / (1 - x2), K2 = y[1] / x2;
            if (type == thermo::kXyIsotherm) {
                EXPECT_NEAR(r.c1[i].Y, y[1], 1e-5);
            } else if (type == thermo::kKValuesIsotherm) {
                EXPECT_NEAR(r.c1[i].Y, K1, 1e-5 * K1);
                EXPECT_NEAR(r.c2[i].Y, K2, 1e-5);
            } else {
                EXPECT_NEAR(r.c1[i].Y, K1 / K2, 3e-5 * K1 / K2);  // two K-values
            }
        }
        EXPECT_GT(mixture, 100);
        EXPECT_GT(checked, 5);
    }
    for (int type : {thermo::kPxIsotherm, thermo::kXyIsotherm, thermo::kKValuesIsotherm,
                     thermo::kVolatilityIsotherm}) {
        SCOPED_TRACE(type);
        WorkbenchState ws = PhiPhiPair(kMethane, kEthane, 0.0, 320.0);
        ws.CoordinateWindow = {0, 0, 1, 12000};
        CurveRun r = RunCurve(ws, type);
        EXPECT_EQ(r.abort, -1);
        ASSERT_FALSE(r.messages.empty());
        const Message& m = r.messages.back();
        EXPECT_EQ(m.title, "Ausführung nicht möglich");
        EXPECT_EQ(m.text,
                  "Bei T/K = 320.00 ist kein Dampf-Flüssig-Gleichgewicht des Gemischs "
                  "berechenbar.\r\nFür die Komponente(n) 1, 2 ist T > T(cr).");
        EXPECT_TRUE(r.status.empty());
    }
}

// Activity-coefficient concept: without a vapour pressure at T the curve
// cannot start, and the message names the reason.
TEST(CurveSupercritical, GammaPhiCurveWithoutVapourPressureSaysSo) {
    WorkbenchState ws = MakeState(solvertest::kBenzene, solvertest::kToluene, common::kIdealLiquid);
    ws.CoordinateWindow = {0, 0, 1, 5000};
    ws.thermo.mix.P0EquationCode[2] = "";
    ws.FixedTemperature = 400;
    CurveRun r = RunCurve(ws, thermo::kPxIsotherm);
    EXPECT_EQ(r.abort, -1);
    EXPECT_EQ(r.Count1(), 0);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].title, "Ausführung nicht möglich");
    EXPECT_EQ(r.messages[0].text,
              "Fehler bei der Dampfdruckberechnung,\r\nevtl . Dampfdruckgleichung wechseln");
    // Above benzene's critical temperature the message names it.
    ws.FixedTemperature = 580;
    ws.thermo.mix.P0EquationCode[1] = "";
    ws.thermo.mix.P0EquationCode[2] = "ALP";
    r = RunCurve(ws, thermo::kXyIsotherm);
    EXPECT_EQ(r.abort, -1);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text,
              "Für die Komponente(n) 1 ist T > T(cr).\r\nWechseln Sie zum Fugazitäts-Modell.");
}
