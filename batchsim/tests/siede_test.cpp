#include <gtest/gtest.h>

#include <cmath>

#include "eq_test_util.h"

namespace {

using batchsim::BatchContext;
using batchsim::SIEDE;

BatchContext BenzeneToluene(double x1) {
    BatchContext ctx;
    ctx.mod.ComponentCount = 2;
    ctx.mod.GeModelCode = 1;
    ctx.mod.VapourModelCode = 16;
    eqtest::SetBenzene(ctx, 1);
    eqtest::SetToluene(ctx, 2);
    ctx.ph.WorkPressure = 101.325;
    ctx.ph.WorkLiquidComposition[1] = x1;
    ctx.ph.WorkLiquidComposition[2] = 1.0 - x1;
    ctx.ph.WorkVapourComposition[1] = ctx.ph.WorkVapourComposition[2] = 0.5;
    return ctx;
}

// Raoult's law with the Antoine equations, solved by hand (bisection on
// x1 ps1 + x2 ps2 = p): x1 = 0.4 boils at 95.0839 degC with y1 = 0.62215;
// pure benzene at 80.0121 degC.
TEST(Siede, RaoultBinaryAndPureComponent) {
    batchsim::ScriptedScreen screen;
    for (int model : {1, 3}) {  // ideal liquid, and NRTL with zero parameters
        BatchContext ctx = BenzeneToluene(0.4);
        ctx.screen = &screen;
        ctx.mod.GeModelCode = model;
        ctx.ph.WorkTemperatureK = 330.0;
        ASSERT_EQ(SIEDE(ctx), 0);
        EXPECT_NEAR(ctx.ph.WorkTemperatureC, 95.0839, 0.002) << model;
        EXPECT_NEAR(ctx.ph.WorkTemperatureK, 95.0839 + 273.15, 0.002);
        const double sy = ctx.ph.WorkVapourComposition[1] + ctx.ph.WorkVapourComposition[2];
        EXPECT_LE(std::fabs(std::log(sy)), 1e-5);
        EXPECT_NEAR(ctx.ph.WorkVapourComposition[1], 0.62215, 2e-5);
        EXPECT_DOUBLE_EQ(ctx.ph.WorkActivityCoefficient[1], 1.0);
        EXPECT_EQ(ctx.ph.WorkFugacityCoeff[1], 1.0);
    }
    BatchContext pure = BenzeneToluene(1.0);
    pure.mod.ComponentCount = 1;
    pure.ph.WorkTemperatureK = 400.0;  // above the answer: the first step still rises
    ASSERT_EQ(SIEDE(pure), 0);
    EXPECT_NEAR(pure.ph.WorkTemperatureC, 80.0121, 0.002);
    EXPECT_TRUE(screen.boxes.empty());
}

TEST(Siede, StartAtTheBubblePointReturnsIt) {
    BatchContext ctx = BenzeneToluene(0.4);
    const double tb = 368.23392801993475;  // hand-solved bubble point, K
    ctx.ph.WorkTemperatureK = tb;
    ASSERT_EQ(SIEDE(ctx), 0);
    EXPECT_EQ(ctx.ph.WorkTemperatureK, tb);
}

TEST(Siede, WithVirialVapourCorrection) {
    BatchContext ctx = BenzeneToluene(0.4);
    ctx.mod.VapourModelCode = 1;
    const double M[3] = {0, 78.114, 92.141}, Tc[3] = {0, 562.05, 591.75},
                 pc[3] = {0, 4895.0, 4108.0}, rc[3] = {0, 305.1, 291.6}, w[3] = {0, 0.21, 0.264};
    for (int i = 1; i <= 2; ++i) {
        ctx.comp.CompMolarMass[i] = M[i];
        ctx.comp.CompCriticalTemperature[i] = Tc[i];
        ctx.comp.CompCriticalPressure[i] = pc[i];
        ctx.comp.CompCriticalDensity[i] = rc[i];
        ctx.comp.CompAcentricFactor[i] = w[i];
        ctx.comp.DensityCoefficients[1][i] = 900.0;  // a constant liquid density
    }
    ctx.ph.WorkTemperatureK = 350.0;
    ASSERT_EQ(SIEDE(ctx), 0);
    const auto& y = ctx.ph.WorkVapourComposition;
    EXPECT_LE(std::fabs(std::log(y[1] + y[2])), 1e-5);
    // The correction is small at atmospheric pressure (eps within a few per cent).
    EXPECT_NEAR(ctx.ph.WorkTemperatureC, 95.0839, 0.5);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_NEAR(ctx.ph.WorkFugacityCoeff[i], 1.0, 0.03);
        EXPECT_NE(ctx.ph.WorkFugacityCoeff[i], 1.0);
    }
}

TEST(Siede, NoBubblePointIsReported) {
    // Vapour pressure independent of T (ln p = 3): the secant step has no slope.
    batchsim::ScriptedScreen screen;
    BatchContext ctx = BenzeneToluene(1.0);
    ctx.mod.ComponentCount = 1;
    ctx.comp.VapourPressureCode[1] = 1;
    ctx.comp.VapourPressureCoeffs[1][1] = 3.0;
    ctx.comp.VapourPressureCoeffs[2][1] = 0.0;
    ctx.ph.WorkTemperatureK = 350.0;
    ctx.screen = &screen;
    // The early stop names its reason, not the iteration limit.
    EXPECT_EQ(SIEDE(ctx), batchsim::kEqNoConvergence);
    ASSERT_EQ(screen.boxes.size(), 1u);
    EXPECT_EQ(screen.boxes[0].text,
              "Siedepunkt nicht gefunden: Summe y ändert sich nicht mit der Temperatur!!");
    EXPECT_EQ(screen.boxes[0].caption, "OK");
    EXPECT_EQ(screen.boxes[0].buttons, batchsim::BoxButtons::Ok);
    EXPECT_TRUE(std::isfinite(ctx.ph.WorkTemperatureK));

    // A start temperature that is not positive.
    for (double T0 : {0.0, -10.0}) {
        BatchContext cold = BenzeneToluene(0.4);
        cold.screen = &screen;
        cold.ph.WorkTemperatureK = T0;
        EXPECT_EQ(SIEDE(cold), batchsim::kEqNoConvergence);
        EXPECT_EQ(screen.boxes.back().text,
                  "Siedepunkt nicht gefunden: Temperatur nicht positiv!!");
    }
    EXPECT_EQ(screen.boxes.size(), 3u);

    // No vapour at all (every vapour pressure undefined and zero): a failure,
    // no NaN.
    BatchContext none = BenzeneToluene(0.5);
    for (int i = 1; i <= 2; ++i) {
        none.comp.VapourPressureCode[i] = 5;
        none.comp.VapourPressureCoeffs[9][i] = 0.0;  // Wagner without a critical temperature
        none.comp.VapourPressureCoeffs[10][i] = 5000.0;
    }
    none.ph.WorkTemperatureK = 350.0;
    EXPECT_EQ(SIEDE(none), batchsim::kEqUndefined);
    EXPECT_TRUE(std::isfinite(none.ph.WorkTemperatureK));
}

}  // namespace
