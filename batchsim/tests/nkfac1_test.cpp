#include <gtest/gtest.h>

#include <cmath>

#include "common/testsupport/nrtl.h"
#include "eq_test_util.h"

namespace {

using batchsim::BatchContext;
using batchsim::NKFAC1;

struct Position {
    batchsim::PositionArray T{}, P{};
    batchsim::CompositionStore l, v;
    batchsim::ComponentArray K{};
    batchsim::KDerivativeTable DK{};
};

// Two components with ln(p/kPa) = c1 + c2/T; position 2 of 3 at 90 degC, 101.325 kPa,
// liquid flows 3 and 1, vapour flows 2 and 2 kmol/h.
BatchContext MakePosition(Position& pos, int model) {
    BatchContext ctx;
    ctx.mod.ComponentCount = 2;
    ctx.mod.GeModelCode = model;
    ctx.mod.GeUnitCode = 3;
    ctx.mod.VapourModelCode = 16;
    const double c1[3] = {0, 15.0, 16.0}, c2[3] = {0, -3700.0, -4300.0};
    for (int i = 1; i <= 2; ++i) {
        ctx.comp.VapourPressureCode[i] = 1;
        ctx.comp.VapourPressureCoeffs[1][i] = c1[i];
        ctx.comp.VapourPressureCoeffs[2][i] = c2[i];
    }
    pos.T[2] = 90.0;
    pos.P[2] = 101.325;
    pos.l.PC(2, 1) = 3.0, pos.l.PC(2, 2) = 1.0;
    pos.v.PC(2, 1) = 2.0, pos.v.PC(2, 2) = 2.0;
    return ctx;
}

double Ps(int i, double T) {
    return i == 1 ? std::exp(15.0 - 3700.0 / T) : std::exp(16.0 - 4300.0 / T);
}

// Binary NRTL (Renon-Prausnitz) in its textbook form, tau in K / T.
void Nrtl(double x1, double T, double a12, double a21, double alpha, double& g1, double& g2) {
    const auto g = testsupport::NrtlBinary(x1, a12 / T, a21 / T, alpha);
    g1 = g.g1;
    g2 = g.g2;
}

TEST(Nkfac1, IdealLiquidAndGas) {
    Position pos;
    BatchContext ctx = MakePosition(pos, 1);
    const double T = 363.15, p = 101.325;
    for (int N : {3, 2}) {  // a stage, then the head (total condenser)
        ASSERT_EQ(NKFAC1(ctx, pos.T, pos.P, pos.l, pos.v, pos.K, pos.DK, 2, N), 0);
        for (int i = 1; i <= 2; ++i) {
            EXPECT_NEAR(pos.K[i], N == 3 ? Ps(i, T) / p : 1.0, 1e-12);
            EXPECT_EQ(pos.DK[i][1], 0.0);
            EXPECT_EQ(pos.DK[i][2], 0.0);
            // forward difference over 0.01 K, by hand from the equation
            EXPECT_NEAR(pos.DK[i][3], (Ps(i, T + 0.01) - Ps(i, T)) / p / 0.01, 1e-9);
            EXPECT_EQ(pos.DK[i][4], 0.0);
        }
    }
    // The vapour composition of the position stays in the work state.
    EXPECT_DOUBLE_EQ(ctx.ph.WorkVapourComposition[1], 0.5);
}

TEST(Nkfac1, CompositionDerivativesPerKmolPerHourOverAShareOfTheFlow) {
    const double a12 = 250.0, a21 = 120.0, alpha = 0.3;  // K
    const double T = 363.15, p = 101.325;
    // The same composition at 4 and at 4000 kmol/h: the derivatives by the
    // flows scale with the inverse of the flow.
    for (const double scale : {1.0, 1000.0}) {
        Position pos;
        BatchContext ctx = MakePosition(pos, 3);
        ctx.comp.GeBinaryParams[1][1][2] = a12;
        ctx.comp.GeBinaryParams[2][2][1] = a21;
        ctx.comp.GeBinaryParams[3][2][1] = alpha;
        pos.l.PC(2, 1) *= scale;
        pos.l.PC(2, 2) *= scale;
        ASSERT_EQ(NKFAC1(ctx, pos.T, pos.P, pos.l, pos.v, pos.K, pos.DK, 2, 3), 0);
        double g1, g2;
        Nrtl(0.75, T, a12, a21, alpha, g1, g2);
        EXPECT_NEAR(pos.K[1], g1 * Ps(1, T) / p, 1e-9);
        EXPECT_NEAR(pos.K[2], g2 * Ps(2, T) / p, 1e-9);
        // A step of 0.3 of the 4 kmol/h (times scale) of component 1: x1 = 4.2/5.2;
        // of component 2: x1 = 3/5.2.
        const double x1c[3] = {0, 4.2 / 5.2, 3.0 / 5.2};
        for (int c = 1; c <= 2; ++c) {
            double h1, h2;
            Nrtl(x1c[c], T, a12, a21, alpha, h1, h2);
            EXPECT_NEAR(pos.DK[1][c] * scale, (h1 * Ps(1, T) / p - pos.K[1]) / 1.2, 1e-9) << c;
            EXPECT_NEAR(pos.DK[2][c] * scale, (h2 * Ps(2, T) / p - pos.K[2]) / 1.2, 1e-9) << c;
        }
        // The vapour pressures and the activity coefficients follow the
        // temperature, forward over 0.01 K.
        double t1, t2;
        Nrtl(0.75, T + 0.01, a12, a21, alpha, t1, t2);
        EXPECT_NEAR(pos.DK[1][3], (t1 * Ps(1, T + 0.01) - g1 * Ps(1, T)) / p / 0.01, 1e-8);
        EXPECT_NEAR(pos.DK[2][3], (t2 * Ps(2, T + 0.01) - g2 * Ps(2, T)) / p / 0.01, 1e-8);
    }
}

TEST(Nkfac1, PositionWithoutLiquidFails) {
    Position pos;
    BatchContext ctx = MakePosition(pos, 1);
    pos.l.PC(2, 1) = pos.l.PC(2, 2) = 0.0;
    pos.K[1] = pos.K[2] = 9.0;
    EXPECT_EQ(NKFAC1(ctx, pos.T, pos.P, pos.l, pos.v, pos.K, pos.DK, 2, 3), batchsim::kEqUndefined);
    EXPECT_EQ(pos.K[1], 9.0);
    EXPECT_EQ(pos.K[2], 9.0);
}

}  // namespace
