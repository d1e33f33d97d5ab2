// Activity coefficients of measured points and the McCabe-Thiele step without
// the 2D window, checked against the modified Raoult law solved in the test
// with the Antoine constants of Lange's Handbook.
#include "workbench/diagrams/equilibrium.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "common/testsupport/nrtl.h"
#include "thermo/tests/named_mixtures.h"
#include "thermo/tests/reference/reference_eos.h"
#include "workbench/diagrams/staircase.h"
#include "workbench/diagrams/tests/diagram_test_support.h"

namespace {

using solvertest::AntoineKPa;
using solvertest::kAtm;
using solvertest::kBenzene;
using solvertest::kToluene;
using wbcore::WorkbenchState;

// Ideal liquid and ideal gas: gamma = y p / (x p0).
TEST(MeasuredGamma, IdealGasFromTheModifiedRaoultLaw) {
    WorkbenchState ws = diagtest::MakeState(kBenzene, kToluene, common::kIdealLiquid);
    const wbcore::ExpPointRec e{0, 360.0f, 100.0f, 0.5f, 0.3f};
    float g1 = 0, g2 = 0;
    thermo::ThermoState st = ws.thermo;
    ASSERT_TRUE(wbdiag::MeasuredGamma(st, e, g1, g2));
    const double p01 = AntoineKPa(kBenzene, 360), p02 = AntoineKPa(kToluene, 360);
    EXPECT_NEAR(g1, 0.7 * 100 / (0.5 * p01), 1e-4 * g1);
    EXPECT_NEAR(g2, 0.3 * 100 / (0.5 * p02), 1e-4 * g2);

    // Outside the range of the vapour-pressure equation (200 to 600 K), at a
    // pure-component end and without a vapour: nothing.
    for (const wbcore::ExpPointRec& bad : {wbcore::ExpPointRec{0, 100000.0f, 100.0f, 0.5f, 0.3f},
                                           wbcore::ExpPointRec{0, 360.0f, 100.0f, 0.0f, 0.3f},
                                           wbcore::ExpPointRec{0, 360.0f, 100.0f, 0.5f, 0.0f}})
        EXPECT_FALSE(wbdiag::MeasuredGamma(st, bad, g1, g2)) << bad.T << " " << bad.X2L;
}

// Dew point of the ideal binary at 1 atm: y1/p01(T) + y2/p02(T) = 1/P by
// bisection, then x2 = y2 P / p02(T).
double DewLiquidX2(double y2, double P) {
    double lo = 300, hi = 420;
    for (int k = 0; k < 200; ++k) {
        const double T = 0.5 * (lo + hi);
        const double f = (1 - y2) / AntoineKPa(kBenzene, T) + y2 / AntoineKPa(kToluene, T) - 1 / P;
        (f > 0 ? lo : hi) = T;
    }
    return y2 * P / AntoineKPa(kToluene, 0.5 * (lo + hi));
}

// The McCabe-Thiele dialog puts the lower boiler (benzene) on the abscissa:
// the pair is swapped, fractions are those of benzene.
TEST(McCabeDewStep, LiquidOfTheDewPointOnEitherBasis) {
    WorkbenchState ws = diagtest::MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.FixedPressure = kAtm;
    ws.Component1Index = 2;
    ws.Component2Index = 1;
    thermo::ThermoState st = ws.thermo;
    const wbdiag::McCabeEquilibrium step = wbdiag::McCabeDewStep(ws, st);
    for (const double yB : {0.05, 0.3, 0.6, 0.95}) {
        double xB = 0;
        ASSERT_TRUE(step(yB, xB)) << yB;
        EXPECT_NEAR(xB, 1 - DewLiquidX2(1 - yB, kAtm), 2e-4) << yB;
    }
    // Unswapped, toluene on the abscissa.
    ws.Component1Index = 1;
    ws.Component2Index = 2;
    double xT = 0;
    ASSERT_TRUE(step(0.3, xT));
    EXPECT_NEAR(xT, DewLiquidX2(0.3, kAtm), 2e-4);

    // Mass fractions of benzene: w = x MB / (x MB + (1 - x) MT).
    ws.Component1Index = 2;
    ws.Component2Index = 1;
    ws.CompositionBasis = wbcore::kMassFractions;
    const double MB = kBenzene.M, MT = kToluene.M;
    auto mass = [&](double x) { return x * MB / (x * MB + (1 - x) * MT); };
    const double yB = 0.6;
    EXPECT_NEAR(wbdiag::DisplayFraction(ws, yB), mass(yB), 1e-9);
    EXPECT_NEAR(wbdiag::MoleFraction(ws, mass(yB)), yB, 1e-9);
    double wx = 0;
    ASSERT_TRUE(step(mass(yB), wx));
    EXPECT_NEAR(wx, mass(1 - DewLiquidX2(1 - yB, kAtm)), 2e-4);
}

}  // namespace

namespace {

// An independent dew step of a binary gamma-phi liquid with Wagner vapour
// pressures in double precision (the state's 32-bit constants) and an ideal
// gas, component b on the abscissa: for the vapour yb at P the liquid xb
// with sum x_i gamma_i p0_i(T) = P at its bubble temperature T and
// xb gamma_b p0_b / P = yb; the bubble temperature by bisection, xb by the
// secant method, each to rounding.
using GammaAB = std::function<void(double xb, double T, double& ga, double& gb)>;

binref::Wagner WagnerOf(const thermo::ThermoState& st, int i) {
    const thermo::WagnerRec& r = st.mix.WagnerCoeffs[i];
    return {r.A1, r.A2, r.A3, r.N3, r.A4, r.N4, r.Tc, r.Pc};
}

wbdiag::McCabeEquilibrium IndependentDewStep(const binref::Wagner& a, const binref::Wagner& b,
                                             const GammaAB& gamma, double P) {
    auto bubbleY = [=](double xb) {
        double lo = 200, hi = std::min(a.Tc, b.Tc) - 1e-9, ga = 1, gb = 1;
        for (int k = 0; k < 200 && hi - lo > 1e-13 * hi; ++k) {
            const double T = 0.5 * (lo + hi);
            gamma(xb, T, ga, gb);
            ((1 - xb) * ga * a.P(T) + xb * gb * b.P(T) > P ? hi : lo) = T;
        }
        const double T = 0.5 * (lo + hi);
        gamma(xb, T, ga, gb);
        const double pa = (1 - xb) * ga * a.P(T), pb = xb * gb * b.P(T);
        return pb / (pa + pb);
    };
    return [bubbleY](double yb, double& xb) {
        double x0 = yb, x1 = yb * 0.9;
        double f0 = bubbleY(x0) - yb, f1 = bubbleY(x1) - yb;
        for (int k = 0; k < 100 && f1 != 0 && std::fabs(x1 - x0) > 1e-15; ++k) {
            const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
            x0 = x1, f0 = f1;
            x1 = std::min(std::max(x2, 0.5 * x1), 0.5 * (1 + x1));
            f1 = bubbleY(x1) - yb;
        }
        xb = x1;
        return std::fabs(f1) < 1e-12;
    };
}

// The column as the dialog keeps it: 32-bit inputs and operating lines.
wbdiag::McCabeInput Column(float xD, float xF, float xB, float RV) {
    const float sE = static_cast<float>(static_cast<double>(RV) / (RV + 1.0));
    const float bE = (1 - sE) * xD;
    const float sS = (sE * xF + bE - xB) / (xF - xB);
    wbdiag::McCabeInput in;
    in.xD = xD;
    in.xF = xF;
    in.xB = xB;
    in.RV = RV;
    in.sE = sE;
    in.bE = bE;
    in.sS = sS;
    in.bS = xB * (1 - sS);
    return in;
}

}  // namespace

// Near the minimum reflux the staircase creeps through a pinch and
// multiplies whatever each stage's liquid is off by. Every dew step solved
// to the precision of its numbers gives the stages and the last liquid of
// the independent construction.
//   Ethanol / water, NRTL in K (dg12/R -29.1667, dg21/R 624.8676, alpha
//   0.2937), the sample databank's Wagner sets, 101.325 kPa, 0.8 / 0.3 / 0.05,
//   RV 0.99: 112 + 4 stages.
//   Benzene / toluene, ideal (Wagner sets), 0.95 / 0.5 / 0.05, RV 1.11.
// The last liquid moves by 2e-4 with the rounding of the operating lines
// alone: both constructions take the dialog's 32-bit lines.
TEST(McCabeDewStep, StaircaseNearThePinchAsSolvedIndependently) {
    struct Case {
        const char* what;
        WorkbenchState ws;
        wbdiag::McCabeEquilibrium reference;
        wbdiag::McCabeInput column;
        int rect, strip;
    };
    std::vector<Case> cases;
    {
        WorkbenchState ws;
        ASSERT_TRUE(namedmix::TableBinary(namedmix::kWater, namedmix::kEthanol, 2, ws.thermo));
        ws.thermo.models.NrtlUnit = 3;
        gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, 624.8676);
        gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, -29.1667);
        gemodel_test::SetPairParameter(ws.thermo, 3, 1, 2, 0.2937);
        ws.Component1Index = 1;
        ws.Component2Index = 2;
        // Water a, ethanol b: tau_ab = 624.8676 K / T, tau_ba = -29.1667 K / T.
        const GammaAB nrtl = [](double xb, double T, double& ga, double& gb) {
            const testsupport::BinaryGamma g =
                testsupport::NrtlBinary(1 - xb, 624.8676 / T, -29.1667 / T, 0.2937);
            ga = g.g1;
            gb = g.g2;
        };
        cases.push_back(
            {"ethanol-water", ws,
             IndependentDewStep(WagnerOf(ws.thermo, 1), WagnerOf(ws.thermo, 2), nrtl, kAtm),
             Column(0.8f, 0.3f, 0.05f, 0.99f), 112, 4});
    }
    {
        WorkbenchState ws;
        ASSERT_TRUE(namedmix::TableBinary("71-43-2", "108-88-3", 0, ws.thermo));
        ws.Component1Index = 2;  // benzene on the abscissa
        ws.Component2Index = 1;
        const GammaAB ideal = [](double, double, double& ga, double& gb) { ga = gb = 1; };
        cases.push_back(
            {"benzene-toluene", ws,
             IndependentDewStep(WagnerOf(ws.thermo, 2), WagnerOf(ws.thermo, 1), ideal, kAtm),
             Column(0.95f, 0.5f, 0.05f, 1.11f), 0, 0});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.ws.FixedPressure = kAtm;
        const wbdiag::McCabeResult ref = wbdiag::McCabeStaircase(c.column, c.reference);
        ASSERT_TRUE(ref.ok) << ref.error;
        // The reference against the stage counts of another solve.
        if (c.rect > 0) {
            EXPECT_EQ(ref.stagesRect, c.rect);
            EXPECT_EQ(ref.stagesStrip, c.strip);
        }
        thermo::ThermoState st = c.ws.thermo;
        const wbdiag::McCabeResult r =
            wbdiag::McCabeStaircase(c.column, wbdiag::McCabeDewStep(c.ws, st));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.stagesRect, ref.stagesRect);
        EXPECT_EQ(r.stagesStrip, ref.stagesStrip);
        // The engine's vapour pressures are 32-bit numbers: each step's
        // liquid is known to some 1e-7 of itself, which the pinch
        // multiplies. The reference's own spread under steps off by 2e-7
        // either way is the tolerance (a step stopped at 2e-6 is 50 times
        // outside it).
        double spread = 0;
        for (double f : {1 - 2e-7, 1 + 2e-7}) {
            const wbdiag::McCabeEquilibrium off = [&c, f](double y, double& x) {
                if (!c.reference(y, x)) return false;
                x *= f;
                return true;
            };
            const wbdiag::McCabeResult o = wbdiag::McCabeStaircase(c.column, off);
            ASSERT_TRUE(o.ok) << o.error;
            spread = std::max(spread, std::fabs(o.resultX - ref.resultX));
        }
        EXPECT_NEAR(r.resultX, ref.resultX, spread) << "spread " << spread;
    }
}
