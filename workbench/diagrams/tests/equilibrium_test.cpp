// Activity coefficients of measured points and the McCabe-Thiele step without
// the 2D window, checked against the modified Raoult law solved in the test
// with the Antoine constants of Lange's Handbook.
#include "workbench/diagrams/equilibrium.h"

#include <gtest/gtest.h>

#include <cmath>

#include "workbench/diagrams/tests/diagram_test_support.h"

namespace {

using solvertest::AntoineKPa;
using solvertest::kAtm;
using solvertest::kBenzene;
using solvertest::kToluene;
using wbcore::WorkbenchState;

// Ideal liquid and ideal gas: gamma = y p / (x p0).
TEST(MeasuredGamma, IdealGasFromTheModifiedRaoultLaw) {
    WorkbenchState ws = diagtest::MakeState(kBenzene, kToluene, 0);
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
    WorkbenchState ws = diagtest::MakeState(kBenzene, kToluene, 0);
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
    ws.CompositionBasis = 1;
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
