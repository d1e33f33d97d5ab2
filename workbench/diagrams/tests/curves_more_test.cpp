// Further curves: the phi-phi concept, a miscibility gap drawn as the real
// curve, mass fractions, a third component and mirrored pairs.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "thermo/eos/eos.h"
#include "thermo/solvers/pointcalc.h"
#include "thermo/tests/eos_test_support.h"
#include "workbench/diagrams/tests/diagram_test_support.h"

using namespace diagtest;
using solvertest::AntoineKPa;
using solvertest::kBenzene;
using solvertest::kToluene;

namespace {

// Propane (1) / n-butane (2), Peng-Robinson, kij = 0.003.
WorkbenchState PropaneButane() {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.thermo = eostest::MakeState({eostest::kPropane, eostest::kButane}, thermo::kEosPR);
    ws.thermo.models.PhiPhiConcept = thermo::kTrue;
    ws.thermo.models.MixingRuleCode = thermo::kMixVdW;
    ws.thermo.models.BinaryParams(1, 1, 2) = 0.003;
    ws.thermo.mix.TcMax = eostest::kButane.Tc;
    ws.thermo.mix.MolarMass[1] = 44.097f;
    ws.thermo.mix.MolarMass[2] = 58.123f;
    ws.thermo.work.BinaryX.assign(3, 0.0);
    ws.FixedTemperature = 300;
    return ws;
}

// Bisection of f on [lo, hi] with f(lo), f(hi) of opposite sign.
template <class F>
double Bisect(F f, double lo, double hi) {
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (lo + hi);
        if ((f(m) > 0) == (f(lo) > 0))
            lo = m;
        else
            hi = m;
    }
    return 0.5 * (lo + hi);
}

}  // namespace

// Peng-Robinson at 300 K: the p-x ends are the pure saturation pressures,
// 997.8 kPa (propane, Lemmon et al. 2009) and 258.0 kPa (n-butane, Buecker
// and Wagner 2006) measured; the cubic reproduces them within 3 %.
TEST(CurvePhiPhi, PengRobinsonPxAndDensities) {
    WorkbenchState ws = PropaneButane();
    ws.CoordinateWindow = {0, 0, 1, 1200};
    CurveRun r = RunCurve(ws, thermo::kPxIsotherm);
    ASSERT_EQ(r.abort, 0);
    const int n = r.Count1();
    ASSERT_GT(n, 1000);  // half steps in the phi-phi concept
    EXPECT_EQ(ws.GapFound, 0);
    // Butane has the higher Tc: the sweep runs from pure butane (x2 = 1).
    EXPECT_EQ(r.c1[1].X, 1.0f);
    EXPECT_NEAR(r.c1[1].Y, 258.0, 0.03 * 258.0);
    EXPECT_EQ(r.c1[n].X, 0.0f);
    EXPECT_NEAR(r.c1[n].Y, 997.8, 0.03 * 997.8);
    for (int i = 2; i <= n; ++i) {
        EXPECT_GT(r.c1[i].Y, r.c1[i - 1].Y);      // less butane, higher pressure
        EXPECT_LE(r.c2[i].X, r.c1[i].X + 1e-6f);  // the vapour holds less butane
    }
    // Densities of the coexisting phases, isotherm: the butane end against
    // the saturated densities at 300 K, 570.8 and 6.58 kg/m3 (NIST WebBook).
    ws.CoordinateWindow = {0, -10, 1, 1000};
    r = RunCurve(ws, thermo::kDensityIsotherm);
    const int m = r.Count1();
    ASSERT_GT(m, 500);
    ASSERT_EQ(m, r.Count2());
    EXPECT_EQ(r.c1[1].X, 1.0f);
    EXPECT_NEAR(r.c1[1].Y, 570.8, 0.12 * 570.8);
    EXPECT_NEAR(r.c2[1].Y, 6.58, 0.12 * 6.58);
    EXPECT_LT(r.c1[m].X, 1e-3f);  // propane: 484.4 and 21.6 kg/m3
    EXPECT_NEAR(r.c1[m].Y, 484.4, 0.12 * 484.4);
    EXPECT_NEAR(r.c2[m].Y, 21.6, 0.12 * 21.6);
    EXPECT_EQ(r.outside, 0);
    // The status text names the pure vapour pressures at 300 K.
    EXPECT_NE(r.label.find("Reinstoff-Dampfdrücke bei T/K = 300.00"), std::string::npos);
}

// Redlich-Kister A = 3 between benzene and toluene vapour pressures at 1 atm:
// liquids 0.070720 / 0.929280 at every T; the three-phase temperature solves
// (1 - a) exp(3 a^2) p1(T) + a exp(3 (1 - a)^2) p2(T) = p (bisection by hand).
TEST(CurveGap, TxRealCurveAcrossTheGap) {
    WorkbenchState ws = MakeRK(3.0, 0.0);
    ws.DiagramMode = wbcore::kIsobar;
    ws.CoordinateWindow = {0, 300, 1, 400};
    const double a = 0.0707202, b = 0.9292798;
    const double T3 = Bisect(
        [&](double T) {
            return (1 - a) * std::exp(3 * a * a) * AntoineKPa(kBenzene, T) +
                   a * std::exp(3 * (1 - a) * (1 - a)) * AntoineKPa(kToluene, T) - kAtm;
        },
        300, 400);
    CurveRun r = RunCurve(ws, thermo::kTxIsobar, 1, 2, -1);
    ASSERT_EQ(ws.GapFound, -1);
    EXPECT_NEAR(ws.GapX1, a, 1e-4);
    EXPECT_NEAR(ws.GapX2, b, 1e-4);
    EXPECT_NEAR(ws.GapY1, T3, 0.02);
    const int n = r.Count1();
    ASSERT_GT(n, 100);
    EXPECT_TRUE(
        std::is_sorted(r.c1.begin() + 1, r.c1.begin() + n + 1,
                       [](const CurvePointRec& p, const CurvePointRec& q) { return p.X < q.X; }));
    int onLine = 0;
    for (int i = 1; i <= n; ++i) {
        const float x = r.c1[i].X;
        EXPECT_FALSE(x > ws.GapX1 + 1e-6f && x < ws.GapX2 - 1e-6f) << x;
        if (std::fabs(r.c1[i].Y - T3) < 0.05) ++onLine;
    }
    EXPECT_GE(onLine, 2);
    // Without the real curve the sweep runs through the gap.
    r = RunCurve(ws, thermo::kTxIsobar);
    bool inside = false;
    for (int i = 1; i <= r.Count1(); ++i) inside |= r.c1[i].X > 0.3f && r.c1[i].X < 0.7f;
    EXPECT_TRUE(inside);
}

// A third component in the mixture: the pair (1, 3) is swept, component 2
// stays out of the liquid; Raoult gives x1 p1 + x3 p3 = p at each point.
TEST(CurveFrame, ThreeComponentMixturePairOneThree) {
    WorkbenchState ws;
    ws.thermo =
        solvertest::MakeGammaPhi({kBenzene, solvertest::kEthanol, kToluene}, common::kIdealLiquid);
    ws.Component1Index = 1;
    ws.Component2Index = 3;
    ws.FixedPressure = kAtm;
    ws.CurveSteps = 600;
    ws.DiagramMode = wbcore::kIsobar;
    ws.CoordinateWindow = {0, 340, 1, 400};
    CurveRun r = RunCurve(ws, thermo::kTxIsobar, 1, 3);
    ASSERT_EQ(r.abort, 0);
    ASSERT_GT(r.Count1(), 1000);
    EXPECT_EQ(r.x[2], 0.0);
    for (int i = 1; i <= r.Count1(); i += 11) {
        const double x3 = r.c1[i].X, T = r.c1[i].Y;
        EXPECT_NEAR((1 - x3) * AntoineKPa(kBenzene, T) + x3 * AntoineKPa(kToluene, T), kAtm, 2e-3);
    }
}

// Mass fractions on the axis: w = x / (x + (M1/M2)(1 - x)); the ends stay 0 and 1.
TEST(CurveFrame, MassFractionAbscissa) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.DiagramMode = wbcore::kIsobar;
    ws.CoordinateWindow = {0, 340, 1, 400};
    CurveRun mole = RunCurve(ws, thermo::kTxIsobar);
    ws.CompositionBasis = wbcore::kMassFractions;
    CurveRun mass = RunCurve(ws, thermo::kTxIsobar);
    ASSERT_EQ(mole.Count1(), mass.Count1());
    const double ratio = kBenzene.M / kToluene.M;
    for (int i = 1; i <= mole.Count1(); ++i) {
        const double x = mole.c1[i].X, y = mole.c2[i].X;
        EXPECT_NEAR(mass.c1[i].X, x / (x + ratio * (1 - x)), 1e-6);
        EXPECT_NEAR(mass.c2[i].X, y / (y + ratio * (1 - y)), 1e-6);
        EXPECT_EQ(mass.c1[i].Y, mole.c1[i].Y);
    }
    EXPECT_EQ(mass.c1[1].X, 1.0f);
    EXPECT_EQ(mass.c1[mass.Count1()].X, 0.0f);
}

// Swapping the components mirrors the excess curves: the value at abscissa
// 1 - x equals the value at x, the odd derivatives with the opposite sign.
TEST(CurveExcess, SwappedPairMirrors) {
    WorkbenchState ws = MakeRK(1.2, 0.4, 0.2);
    ws.FixedTemperature = 330;
    ws.CoordinateWindow = {0, -1e6, 1, 1e6};
    for (int type : {thermo::kExcessGibbs, thermo::kExcessGibbs + 1, thermo::kExcessGibbs + 2,
                     thermo::kExcessGibbs + 3, thermo::kMixingGibbs + 1}) {
        CurveRun r = RunCurve(ws, type);
        CurveRun s = RunCurve(ws, type, 2, 1);
        const int order = thermo::DerivativeOrder(type);
        const double sign = order % 2 == 1 ? -1 : 1;
        int matched = 0;
        for (int i = 1; i <= r.Count1(); i += 13) {
            const double x = r.c1[i].X;
            if (x < 0.05 || x > 0.95) continue;
            for (int j = 1; j <= s.Count1(); ++j)
                if (std::fabs(s.c1[j].X - (1 - x)) < 2e-6) {
                    EXPECT_NEAR(s.c1[j].Y, sign * r.c1[i].Y,
                                1e-4 * std::max(1.0, std::fabs(double(r.c1[i].Y))))
                        << type << " " << x;
                    ++matched;
                    break;
                }
        }
        EXPECT_GT(matched, 10) << type;
    }
    // A pair other than components 1 and 2 has no excess curves.
    WorkbenchState ws3;
    ws3.thermo = solvertest::MakeGammaPhi({kBenzene, kToluene, kToluene}, common::kRedlichKister);
    ws3.CurveSteps = 600;
    ws3.FuncUnitFactor = 1;
    ws3.CoordinateWindow = {0, -1e6, 1, 1e6};
    CurveRun r = RunCurve(ws3, thermo::kExcessGibbs, 1, 3);
    EXPECT_EQ(r.abort, -1);
    EXPECT_EQ(r.Count1(), 0);
}

// Parameters the model cannot give at T (a UNIQUAC r of zero makes ln(r2/r1)
// undefined) give no excess curve, not one of zero parameters.
TEST(CurveExcess, NoCurveWithoutTheModelsParameters) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kUniquac);
    solvertest::SetUniquacRQ(ws.thermo, {{3.1878f, 2.400f}, {3.9228f, 2.968f}});
    ws.FixedTemperature = 330;
    ws.CoordinateWindow = {0, -1e6, 1, 1e6};
    CurveRun good = RunCurve(ws, thermo::kExcessGibbs + 1);
    EXPECT_EQ(good.abort, 0);
    EXPECT_GT(good.Count1(), 100);
    ws.thermo.mix.ComponentInfo[1].UniquacR = 0;
    for (int type : {thermo::kExcessGibbs + 1, thermo::kMixingGibbs + 2}) {
        CurveRun r = RunCurve(ws, type);
        EXPECT_EQ(r.abort, -1) << type;
        EXPECT_EQ(r.Count1(), 0) << type;
    }
}

// The vapour pressures of the density isotherm's status text belong to its
// own temperature, whatever the pure-component arrays held before.
TEST(CurveFrame, DensityLabelAtItsOwnTemperature) {
    // Propane + n-butane (Peng-Robinson) at 300 K, shown in degC: the pure
    // vapour pressures 997.8 and 258.0 kPa (measured; the cubic within 3 %).
    WorkbenchState ws = PropaneButane();
    ws.FixedTemperature = 300;
    ws.TOutOffset = 273.15;
    ws.CoordinateWindow = {0, -10, 1, 1000};
    CurveRun r = RunCurve(ws, thermo::kDensityIsotherm);
    ASSERT_EQ(r.abort, 0);
    const std::string at = "   Reinstoff-Dampfdrücke bei t/°C = 26.85";
    const size_t k = r.label.find(at);
    ASSERT_NE(k, std::string::npos) << r.label;
    double p1 = 0, p2 = 0;
    ASSERT_EQ(std::sscanf(r.label.c_str(), "p0,1/kPa = %lf", &p1), 1) << r.label;
    const size_t k2 = r.label.find("p0,2/kPa = ");
    ASSERT_NE(k2, std::string::npos) << r.label;
    ASSERT_EQ(std::sscanf(r.label.c_str() + k2, "p0,2/kPa = %lf", &p2), 1) << r.label;
    EXPECT_NEAR(p1, 997.8, 0.03 * 997.8) << r.label;
    EXPECT_NEAR(p2, 258.0, 0.03 * 258.0) << r.label;
}

// K-values of an isotherm under Raoult's law: K_i = p0_i / p at the stored
// bubble pressure; the activity-coefficient sweep covers only the window.
TEST(CurveK, RaoultIsothermAndWindowedSweeps) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.FixedTemperature = 360;
    ws.CoordinateWindow = {0, 0, 1, 5};
    CurveRun r = RunCurve(ws, thermo::kKValuesIsotherm);
    const int n = r.Count1();
    ASSERT_GT(n, 500);
    EXPECT_EQ(r.c1[0].Z, -2.0f);
    const double p1 = AntoineKPa(kBenzene, 360), p2 = AntoineKPa(kToluene, 360);
    for (int i = 1; i <= n; i += 5) {
        EXPECT_NEAR(r.c1[i].Y, p1 / r.c1[i].Z, 1e-5);
        EXPECT_NEAR(r.c2[i].Y, p2 / r.c1[i].Z, 1e-5);
    }
    // Downward from pure toluene (the higher Tc): no closing point at x2 = 1.
    EXPECT_EQ(r.c1[1].X, 1.0f);
    EXPECT_EQ(std::count_if(r.c1.begin() + 1, r.c1.begin() + n + 1,
                            [](const CurvePointRec& p) { return p.X == 1.0f; }),
              1);

    WorkbenchState rk = MakeRK(1.0, 0.3);
    rk.FixedTemperature = 330;
    rk.CoordinateWindow = {0.2f, -1, 0.4f, 2};
    r = RunCurve(rk, thermo::kLnGammaIsotherm);
    ASSERT_GT(r.Count1(), 300);
    EXPECT_NEAR(r.c1[1].X, 0.2f, 1e-6);
    EXPECT_LE(r.c1[r.Count1()].X, 0.4f);
    EXPECT_GT(r.c1[r.Count1()].X, 0.399f);
}

// A narrow window makes the full-range sweeps finer, up to a cap.
TEST(CurveFrame, NarrowWindowSweepIsCapped) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.FixedTemperature = 360;
    ws.CurveSteps = 5000;
    ws.CoordinateWindow = {0.4f, 0, 0.41f, 5};  // step 2E-6 over 0..1
    CurveRun r = RunCurve(ws, thermo::kKValuesIsotherm);
    ASSERT_EQ(r.abort, 0);
    EXPECT_LE(r.Count1(), wbdiag::kMaxSweepPoints + 1);
    EXPECT_GT(r.Count1(), wbdiag::kMaxSweepPoints / 2);
    EXPECT_EQ(r.c1[1].X, 1.0f);
    EXPECT_EQ(r.c1[r.Count1()].X, 0.0f);  // the capped sweep still reaches the other end
}

// Smaller critical temperature and pressure of components 1 and 2, and the
// hint when the isobar's ordinate range contains that temperature.
TEST(CurveFrame, CriticalPointHint) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.thermo.mix.CriticalPressure[1] = 4000;  // benzene: lower Tc, now also lower pc
    ws.TOutOffset = 273.15;
    ws.CoordinateWindow = {0, 250, 1, 300};
    wbtest::FakeDialogs ui;
    double tc = 0, pc = 0;
    wbdiag::CriticalPointHint(ws, wbcore::kIsobar, &ui, tc, pc);
    EXPECT_FLOAT_EQ(tc, kBenzene.Tc);
    EXPECT_FLOAT_EQ(pc, 4000.0f);
    ASSERT_EQ(ui.messages.size(), 1u);  // 562.05 K = 288.9 °C inside 250..300
    EXPECT_EQ(ui.messages[0].icon, wbcore::MsgIcon::Exclamation);
    EXPECT_EQ(ui.messages[0].title, "Hinweis");
    EXPECT_EQ(ui.messages[0].text,
              "Tipp: Fügen Sie in das Diagramm zur Orientierung die Markierung T(cr) ein.)");
    // The pressure hint needs pc inside the range.
    wbdiag::CriticalPointHint(ws, wbcore::kIsotherm, &ui, tc, pc);
    EXPECT_EQ(ui.messages.size(), 1u);
    wbdiag::CriticalPointHint(ws, wbcore::kIsobar, nullptr, tc, pc);  // no dialogs: nothing shown
}

// K, alpha and gamma curves of a non-ideal system agree with the engine's
// single-point evaluation at the same composition (ethanol / water, NRTL
// tau12 = -0.178, tau21 = 1.963, alpha = 0.2974).
TEST(CurveK, AgreesWithPointEvaluation) {
    WorkbenchState ws = MakeState(solvertest::kEthanol, solvertest::kWater, common::kNrtl);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, -0.178);
    gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, 1.963);
    gemodel_test::SetPairParameter(ws.thermo, 3, 1, 2, 0.2974);
    ws.FixedTemperature = 340;
    ws.CoordinateWindow = {0, 0, 1, 20};
    struct Case {
        int type, mode;
    };
    for (const Case cs : {Case{thermo::kKValuesIsobar, wbcore::kIsobar},
                          Case{thermo::kVolatilityIsotherm, wbcore::kIsotherm},
                          Case{thermo::kGammaIsobar, wbcore::kIsobar}}) {
        ws.DiagramMode = cs.mode;
        CurveRun r = RunCurve(ws, cs.type);
        ASSERT_GT(r.Count1(), 300) << cs.type;
        for (int i = 1; i <= r.Count1(); i += 41) {
            const float x2 = r.c1[i].X;
            if (x2 <= 0 || x2 >= 1) continue;
            thermo::DiagramPointContext ctx;
            ctx.DiagramMode = cs.mode;
            ctx.TOutOffset = 0;
            const thermo::DiagramPointResult res = thermo::EvalDiagramPoint(
                ws.thermo, ctx, cs.type, x2, ws.FixedTemperature, ws.FixedPressure, 0.5, 1, 2);
            EXPECT_NEAR(r.c1[i].Y, res.Value1, 2e-4 * std::fabs(res.Value1)) << cs.type << x2;
            if (cs.type != thermo::kVolatilityIsotherm) {
                EXPECT_NEAR(r.c2[i].Y, res.Value2, 2e-4 * std::fabs(res.Value2)) << cs.type << x2;
            }
        }
    }
}
