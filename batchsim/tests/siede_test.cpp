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

// The virial vapour correction with the critical data of benzene and toluene.
BatchContext WithVirial(BatchContext ctx) {
    ctx.mod.VapourModelCode = 1;
    const double M[3] = {0, 78.114, 92.141}, Tc[3] = {0, 562.05, 591.75},
                 pc[3] = {0, 4895.0, 4108.0}, rc[3] = {0, 305.1, 291.6}, w[3] = {0, 0.21, 0.264};
    for (int i = 1; i <= 2; ++i) {
        ctx.comp.CompMolarMass[i] = M[i];
        ctx.comp.CompCriticalTemperature[i] = Tc[i];
        ctx.comp.CompCriticalPressure[i] = pc[i];
        ctx.comp.CompCriticalDensity[i] = rc[i];
        ctx.comp.CompAcentricFactor[i] = w[i];
    }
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
    BatchContext ctx = WithVirial(BenzeneToluene(0.4));
    for (int i = 1; i <= 2; ++i)
        ctx.comp.DensityCoefficients[1][i] = 900.0;  // a constant liquid density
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

    EXPECT_EQ(screen.boxes.size(), 1u);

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

// A start far from the bubble point (a column solver's temperature
// correction can leave the head at -300 K; Antoine's equation has a pole at
// t = -C, below which it gives vapour pressures far above the pressure) is
// no reason to miss it: the hand-solved Raoult bubble point from each.
TEST(Siede, PoorStartsFindTheBubblePoint) {
    batchsim::ScriptedScreen screen;
    for (const double start : {-306.4, 0.0, 20.0, 54.0, 150.0, 1000.0, 3000.0, 1e6}) {
        BatchContext ctx = BenzeneToluene(0.4);
        ctx.screen = &screen;
        ctx.ph.WorkTemperatureK = start;
        ASSERT_EQ(SIEDE(ctx), 0) << start;
        EXPECT_NEAR(ctx.ph.WorkTemperatureC, 95.0839, 0.002) << start;
        EXPECT_NEAR(ctx.ph.WorkVapourComposition[1], 0.62215, 2e-5) << start;
    }
    EXPECT_TRUE(screen.boxes.empty());
}

// With the virial correction and a liquid density that is positive only
// between 200 and 700 K (rho = k (T - 200)(700 - T), 900 kg/m3 at 368 K),
// trial temperatures above 700 K have no vapour correction: they are taken
// back, and every start ends at the bubble point that an ordinary start
// finds, the same state (the vapour's sum within the tolerance).
TEST(Siede, TrialsWithoutVapourCorrectionAreTakenBack) {
    const auto virial = [](double start) {
        BatchContext ctx = WithVirial(BenzeneToluene(0.4));
        const double k = 900.0 / (168.0 * 332.0);
        for (int i = 1; i <= 2; ++i) {
            ctx.comp.DensityCoefficients[1][i] = -k * 200.0 * 700.0;
            ctx.comp.DensityCoefficients[2][i] = k * 900.0;
            ctx.comp.DensityCoefficients[3][i] = -k;
        }
        ctx.ph.WorkTemperatureK = start;
        const std::int16_t status = SIEDE(ctx);
        const auto& y = ctx.ph.WorkVapourComposition;
        EXPECT_LE(std::fabs(std::log(y[1] + y[2])), 1e-5) << start;
        return status == 0 ? ctx.ph.WorkTemperatureC : -1e9;
    };
    const double ordinary = virial(360.0);
    EXPECT_NEAR(ordinary, 95.0839, 0.5);
    for (const double start : {699.0, 698.0, 1000.0, -300.0, 199.0})
        EXPECT_NEAR(virial(start), ordinary, 1e-3) << start;
}

}  // namespace
