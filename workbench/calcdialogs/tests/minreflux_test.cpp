// Minimum reflux ratio against closed forms: the pinch construction with a
// given y*, and Underwood's result for a constant relative volatility.
#include "workbench/calcdialogs/minreflux.h"

#include <gtest/gtest.h>

#include <cmath>

#include "thermo/tests/gemodel_support.h"
#include "thermo/tests/solver_test_support.h"

namespace {

using wbcore::WorkbenchState;

WorkbenchState McState(float xD, float xF, float xB, bool batch = false) {
    WorkbenchState ws;
    ws.thermo = solvertest::MakeGammaPhi({solvertest::kToluene, solvertest::kBenzene},
                                         common::kIdealLiquid);
    ws.Component1Index = 1;
    ws.Component2Index = 2;
    ws.FixedPressure = solvertest::kAtm;
    ws.McTopX = xD;
    ws.McFeedX = batch ? 0.0f : xF;
    ws.McBottomX = xB;
    ws.McBatch = batch ? wbcore::kTrue : wbcore::kFalse;
    ws.McHeatRatio = 1e10f;
    return ws;
}

wbcalc::EquilibriumY Alpha(double a) {
    return [a](double x, double& y) {
        y = a * x / (1 + (a - 1) * x);
        return true;
    };
}

// Underwood for a saturated-liquid feed and constant alpha.
double Underwood(double a, double xD, double xF) {
    return (xD / xF - a * (1 - xD) / (1 - xF)) / (a - 1);
}

}  // namespace

TEST(MinReflux, StraightLineThroughThePinch) {
    WorkbenchState ws = McState(0.95f, 0.5f, 0.05f);
    double R = -99;
    bool failed = true;
    wbcalc::CalcMinReflux(ws, Alpha(3), R, failed);  // y*(0.5) = 0.75
    ASSERT_FALSE(failed);
    EXPECT_DOUBLE_EQ(R, 0.8);  // l = 0.2/0.45 = 4/9, R = l/(1 - l)

    // Constant relative volatility: the pinch construction is Underwood's.
    for (double a : {1.5, 2.5, 4.0}) {
        for (float xF : {0.3f, 0.5f, 0.7f}) {
            ws = McState(0.95f, xF, 0.05f);
            wbcalc::CalcMinReflux(ws, Alpha(a), R, failed);
            ASSERT_FALSE(failed);
            EXPECT_NEAR(R, Underwood(a, 0.95, xF), 6e-4) << a << " " << xF;
        }
    }
    ws = McState(0.95f, 0.5f, 0.05f);
    wbcalc::CalcMinReflux(ws, Alpha(2.5), R, failed);
    EXPECT_DOUBLE_EQ(R, 1.1);
}

TEST(MinReflux, BatchTakesTheBottomAsPinch) {
    WorkbenchState ws = McState(0.95f, 0.5f, 0.3f, true);
    double R = 0;
    bool failed = true;
    wbcalc::CalcMinReflux(ws, Alpha(2.5), R, failed);
    ASSERT_FALSE(failed);
    EXPECT_NEAR(R, Underwood(2.5, 0.95, 0.3), 6e-4);
}

// With the heats of vaporisation the curved operating line through (xD, xD)
// must meet y* at the pinch; roots of y(R, 0.5) = 5/7 found by hand (the
// line's equation is linear in R there).
TEST(MinReflux, HeatCorrectedSecantIteration) {
    struct Case {
        float Q;
        double R;
    };
    for (Case c : {Case{1e10f, 1.100}, Case{10, 1.155}, Case{3, 1.341}, Case{-10, 1.055}}) {
        WorkbenchState ws = McState(0.95f, 0.5f, 0.05f);
        ws.McHeatFlag = wbcore::kTrue;
        ws.McHeatRatio = c.Q;
        double R = 0;
        bool failed = true;
        wbcalc::CalcMinReflux(ws, Alpha(2.5), R, failed);
        ASSERT_FALSE(failed) << c.Q;
        EXPECT_NEAR(R, c.R, 1e-9) << c.Q;
        // The curve itself passes through y* at the minimum (before rounding).
        EXPECT_NEAR(wbcalc::CurvedOperatingLine(c.R, 0.5, 0.95, c.Q), 2.5 * 0.5 / 1.75, 2e-3);
    }
    // Q = 1E10 is the straight line.
    EXPECT_NEAR(wbcalc::CurvedOperatingLine(2, 0.4, 0.9, 1e10), 2.0 / 3 * 0.4 + 0.3, 1e-9);
}

TEST(MinReflux, FailuresLeaveRminAlone) {
    WorkbenchState ws = McState(0.95f, 0.5f, 0.05f);
    const wbcalc::EquilibriumY none = [](double, double& y) {
        y = 0;
        return false;
    };
    double R = 42;
    bool failed = false;
    wbcalc::CalcMinReflux(ws, none, R, failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(R, 42);
    // A failed equilibrium fails the heat-corrected iteration too (at its
    // first step as at any later one).
    ws.McHeatFlag = wbcore::kTrue;
    ws.McHeatRatio = 10;
    failed = false;
    wbcalc::CalcMinReflux(ws, none, R, failed);
    EXPECT_TRUE(failed);
    int calls = 0;
    failed = false;
    wbcalc::CalcMinReflux(
        ws,
        [&calls](double x, double& y) {
            y = 2.5 * x / (1 + 1.5 * x);
            return ++calls < 3;
        },
        R, failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(R, 42);
    // The pinch on the diagonal (l = 1): no finite minimum.
    ws = McState(0.95f, 0.5f, 0.05f);
    failed = false;
    wbcalc::CalcMinReflux(
        ws,
        [](double x, double& y) {
            y = x;
            return true;
        },
        R, failed);
    EXPECT_TRUE(failed);
}

TEST(MinReflux, RoundingAndText) {
    struct Case {
        double in, out;
    };
    for (Case c :
         {Case{1.2346, 1.235}, Case{1.2344, 1.234}, Case{-0.0004, 0.0}, Case{-0.0006, -0.001}})
        EXPECT_NEAR(wbcalc::RoundMinReflux(c.in), c.out, 1e-12) << c.in;
    EXPECT_EQ(wbcalc::MinRefluxText(1.235), " 1.235");
    EXPECT_EQ(wbcalc::MinRefluxText(0.8), " .8");
    EXPECT_EQ(wbcalc::MinRefluxText(-0.001), " 0");
}

// Mass fractions: xp goes to the equilibrium as a mole fraction, y* comes back
// as a mass fraction.
TEST(MinReflux, MassFractionsAreConverted) {
    WorkbenchState ws = McState(0.95f, 0.5f, 0.05f);
    ws.CompositionBasis = wbcore::kMassFractions;
    const double M1 = ws.thermo.mix.MolarMass[1], M2 = ws.thermo.mix.MolarMass[2];
    const double xMole = 0.5 / (0.5 + (M2 / M1) * 0.5);
    // Constant relative volatility with y = 0.6 at the pinch.
    const double a = 0.6 * (1 - xMole) / (0.4 * xMole);
    double seen = -1;
    double R = 0;
    bool failed = true;
    wbcalc::CalcMinReflux(
        ws,
        [&seen, a](double x, double& y) {
            if (seen < 0) seen = x;  // the pinch comes first
            y = a * x / (1 + (a - 1) * x);
            return true;
        },
        R, failed);
    ASSERT_FALSE(failed);
    EXPECT_NEAR(seen, xMole, 1e-7);
    const double yMass = 0.6 / (0.6 + (M1 / M2) * 0.4);
    const double l = static_cast<float>((0.95 - yMass) / 0.45);
    EXPECT_NEAR(R, std::floor(l / (1 - l) * 1000 + 0.5) / 1000, 1e-12);
}

// The equilibrium of the x-y isobar: benzene (2) over toluene (1), Raoult.
TEST(MinReflux, DiagramEquilibriumOfAnIdealPair) {
    WorkbenchState ws = McState(0.95f, 0.5f, 0.05f);
    ws.DiagramType = thermo::kXyIsobar;
    double y = 0;
    ASSERT_TRUE(wbcalc::DiagramEquilibrium(ws)(0.5, y));
    // Bubble T where 0.5 p0B + 0.5 p0T = p; y = 0.5 p0B / p.
    double lo = 350, hi = 390;
    for (int k = 0; k < 100; ++k) {
        const double T = (lo + hi) / 2;
        const double p = 0.5 * solvertest::AntoineKPa(solvertest::kBenzene, T) +
                         0.5 * solvertest::AntoineKPa(solvertest::kToluene, T);
        (p > solvertest::kAtm ? hi : lo) = T;
    }
    EXPECT_NEAR(y, 0.5 * solvertest::AntoineKPa(solvertest::kBenzene, lo) / solvertest::kAtm, 1e-4);
}

// Ethanol (2 in the diagram) over water (1), NRTL, 101.325 kPa: the x-y curve
// is inflected, and from low pinch compositions the operating line first
// meets it near x = 0.63 (tangent pinch). Expected minima from an independent
// construction (mpmath, 30 digits): bubble points of the same model, the
// reflux that takes the operating line through each equilibrium point, its
// largest value between the pinch and the top; the heat-corrected line by
// bisection of its own formula. Cases without an inflection between pinch
// and top keep the pinch value.
// Antoine lg(p/kPa) = A - B/(C + t/°C) of the sample databank: ethanol
// 7.33675, 1648.22, 230.918; water 7.11564, 1687.537, 230.17. NRTL
// ethanol(1)-water(2): dg12/R = -29.1667 K, dg21/R = 624.8676 K, alpha 0.2937.
TEST(MinReflux, TangentPinchOfAnInflectedCurve) {
    struct Case {
        bool batch;
        float top, pinch, Q;
        double Rmin;  // before rounding
        const char* what;
    };
    const Case cases[] = {
        {false, 0.8f, 0.3f, 0, 0.97353726, "tangent pinch (pinch value 0.72813)"},
        {true, 0.8f, 0.3f, 0, 0.97353726, "batch, tangent pinch"},
        {true, 0.8f, 0.3f, 19, 0.98258078, "batch, curved line, tangent pinch (0.74813)"},
        {true, 0.8f, 0.3f, -8, 0.95520244, "batch, curved line, tangent pinch (0.68676)"},
        {false, 0.8f, 0.05f, 0, 1.7767292, "pinch value"},
        {false, 0.65f, 0.2f, 0, 0.31229862, "pinch value"},
        {true, 0.8f, 0.1f, 19, 1.0799161, "batch, curved line, pinch value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkbenchState ws;
        ws.thermo = solvertest::MakeGammaPhi({solvertest::kSampleWater, solvertest::kSampleEthanol},
                                             common::kNrtl);
        ws.thermo.models.NrtlUnit = 3;  // energies in K
        gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, 624.8676);
        gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, -29.1667);
        gemodel_test::SetPairParameter(ws.thermo, 3, 1, 2, 0.2937);
        ws.Component1Index = 1;
        ws.Component2Index = 2;
        ws.DiagramType = thermo::kXyIsobar;
        ws.FixedPressure = solvertest::kAtm;
        ws.McTopX = c.top;
        ws.McBatch = c.batch ? wbcore::kTrue : wbcore::kFalse;
        (c.batch ? ws.McBottomX : ws.McFeedX) = c.pinch;
        if (!c.batch) ws.McBottomX = 0.01f;
        ws.McHeatFlag = c.Q != 0 ? wbcore::kTrue : wbcore::kFalse;
        ws.McHeatRatio = c.Q != 0 ? c.Q : 1e10f;
        double R = -1;
        bool failed = true;
        wbcalc::CalcMinReflux(ws, R, failed);
        ASSERT_FALSE(failed);
        EXPECT_NEAR(R, c.Rmin, 5.1e-4);  // the rounding to three decimals
    }
}

// An equilibrium curve that falls below the diagonal between the pinch and
// the top leaves no finite minimum.
TEST(MinReflux, CurveBelowTheDiagonalAbovePinchFails) {
    WorkbenchState ws = McState(0.95f, 0.3f, 0.05f);
    double R = 42;
    bool failed = false;
    wbcalc::CalcMinReflux(
        ws,
        [](double x, double& y) {
            y = x < 0.7 ? 2 * x / (1 + x) : x - 0.01;
            return true;
        },
        R, failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(R, 42);
}
