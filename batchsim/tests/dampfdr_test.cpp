#include <gtest/gtest.h>

#include <cmath>

#include "eq_test_util.h"

namespace {

using batchsim::BatchContext;
using batchsim::DAMPFDR;

void SetCoeffs(BatchContext& ctx, int i, int code, std::initializer_list<double> c) {
    ctx.comp.VapourPressureCode[i] = code;
    int k = 1;
    for (double v : c) ctx.comp.VapourPressureCoeffs[k++][i] = v;
}

// Water, sample-databank sets; 101.325 kPa at 373.124 K (IAPWS-95).
constexpr double kWaterAntoine[] = {7.11564, 1687.537, 230.17};
constexpr double kWaterWagner[] = {-7.76451, 1.45838, -2.7758, 3.0,    -1.23303,
                                   6.0,      0.0,     0.0,     647.35, 22122.3};

TEST(Dampfdr, EquationsAgainstPublishedAndHandValues) {
    BatchContext ctx;
    ctx.mod.ComponentCount = 5;
    // 1: AUG, ln p = 16 - 4000/T; at 400 K: exp(6) = 403.4288 kPa
    SetCoeffs(ctx, 1, 1, {16.0, -4000.0});
    // 2, 3: water Antoine as ALP and AHP
    SetCoeffs(ctx, 2, 2, {kWaterAntoine[0], kWaterAntoine[1], kWaterAntoine[2]});
    SetCoeffs(ctx, 3, 3, {kWaterAntoine[0], kWaterAntoine[1], kWaterAntoine[2]});
    // 4: water Wagner (3-6 form)
    ctx.comp.VapourPressureCode[4] = 5;
    for (int k = 0; k < 10; ++k) ctx.comp.VapourPressureCoeffs[k + 1][4] = kWaterWagner[k];
    // 5: FRO with only c1..c3 is the Antoine form with c2 = -B
    SetCoeffs(ctx, 5, 4, {kWaterAntoine[0], -kWaterAntoine[1], kWaterAntoine[2]});

    ctx.ph.WorkTemperatureK = 373.15;
    ASSERT_EQ(DAMPFDR(ctx), 0);
    const auto& ps = ctx.ph.WorkVapourPressure;
    EXPECT_NEAR(ctx.ph.WorkTemperatureC, 100.0, 1e-12);
    EXPECT_NEAR(ps[2], 101.42, 0.5);  // steam tables: 101.42 kPa at 100 degC
    EXPECT_EQ(ps[2], ps[3]);
    EXPECT_NEAR(ps[4], 101.42, 0.3);
    EXPECT_NEAR(ps[5], ps[2], 1e-9 * ps[2]);

    ctx.ph.WorkTemperatureK = 400.0;
    ASSERT_EQ(DAMPFDR(ctx), 0);
    EXPECT_NEAR(ps[1], std::exp(6.0), 1e-9);

    // Wagner at T = Tc gives pc exactly.
    ctx.ph.WorkTemperatureK = kWaterWagner[8];
    DAMPFDR(ctx);
    EXPECT_EQ(ps[4], kWaterWagner[9]);

    // A second call at the same temperature repeats the results.
    ctx.ph.WorkTemperatureK = 350.0;
    DAMPFDR(ctx);
    const auto first = ps;
    DAMPFDR(ctx);
    EXPECT_EQ(first, ps);
}

TEST(Dampfdr, ImplicitFrostEquationIsSolved) {
    BatchContext ctx;
    ctx.mod.ComponentCount = 1;
    // lg p = c1 + c2/(c3 + t) + c4 lg T + c5 p/T^(2 + c6) + c7 T + c8 T^c9
    const double c[10] = {0, 4.5, -1500.0, 230.0, 1.2, 20.0, 0.1, -0.001, 2.0e-6, 1.5};
    SetCoeffs(ctx, 1, 4, {c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]});
    const double T = 360.0, t = T - 273.15;
    ctx.ph.WorkTemperatureK = T;
    ASSERT_EQ(DAMPFDR(ctx), 0);
    const double p = ctx.ph.WorkVapourPressure[1];
    ASSERT_GT(p, 0.0);
    const double rhs = c[1] + c[2] / (c[3] + t) + c[4] * std::log10(T) +
                       c[5] * p / std::pow(T, 2.0 + c[6]) + c[7] * T + c[8] * std::pow(T, c[9]);
    EXPECT_NEAR(std::log10(p), rhs, 1e-6);
}

TEST(Dampfdr, UndefinedPressuresAreZeroAndReported) {
    BatchContext ctx;
    ctx.mod.ComponentCount = 4;
    // 1: Frost equation without a solution (ln p = x + b p with b e^(x+1) > 1)
    SetCoeffs(ctx, 1, 4, {3.0, 0.0, 0.0, 0.0, 1.0e6, 0.0});
    // 2: Wagner without a critical temperature
    ctx.comp.VapourPressureCode[2] = 5;
    for (int k = 0; k < 10; ++k) ctx.comp.VapourPressureCoeffs[k + 1][2] = kWaterWagner[k];
    ctx.comp.VapourPressureCoeffs[9][2] = 0.0;
    // 3: Antoine at its pole c3 + t = 0 (t = 100 degC)
    SetCoeffs(ctx, 3, 2, {7.0, 1500.0, -100.0});
    // 4: a regular component
    SetCoeffs(ctx, 4, 2, {kWaterAntoine[0], kWaterAntoine[1], kWaterAntoine[2]});
    ctx.ph.WorkTemperatureK = 373.15;
    EXPECT_EQ(DAMPFDR(ctx), batchsim::kEqUndefined);
    EXPECT_EQ(ctx.ph.WorkVapourPressure[1], 0.0);
    EXPECT_EQ(ctx.ph.WorkVapourPressure[2], 0.0);
    EXPECT_EQ(ctx.ph.WorkVapourPressure[3], 0.0);
    EXPECT_NEAR(ctx.ph.WorkVapourPressure[4], 101.42, 0.5);
}

// n-butane, Wagner 3-6 form (Reid, Prausnitz, Poling, The Properties of Gases
// and Liquids, 4th ed.): 101.3 kPa at its normal boiling point 272.65 K.
constexpr double kButaneWagner[] = {-6.88709, 1.15157, -1.99873, 3.0,   -3.13003,
                                    6.0,      0.0,     0.0,      425.2, 3800.0};

double ButanePressure(BatchContext& ctx, double T) {
    ctx.ph.WorkTemperatureK = T;
    EXPECT_EQ(DAMPFDR(ctx), 0) << T;
    return ctx.ph.WorkVapourPressure[1];
}

TEST(Dampfdr, WagnerContinuesAboveTheCriticalTemperature) {
    BatchContext ctx;
    ctx.mod.ComponentCount = 1;
    ctx.comp.VapourPressureCode[1] = 5;
    for (int k = 0; k < 10; ++k) ctx.comp.VapourPressureCoeffs[k + 1][1] = kButaneWagner[k];
    const double a = kButaneWagner[0], Tc = kButaneWagner[8], pc = kButaneWagner[9];

    EXPECT_NEAR(ButanePressure(ctx, 272.65), 101.325, 0.5);
    EXPECT_EQ(ButanePressure(ctx, Tc), pc);

    // Above Tc: ln(ps/pc) = a (Tc/T - 1), by hand at Tc + 25 K and 2 Tc.
    EXPECT_NEAR(ButanePressure(ctx, 450.2), pc * std::exp(a * (425.2 / 450.2 - 1.0)), 1e-9 * pc);
    EXPECT_NEAR(ButanePressure(ctx, 2.0 * Tc), pc * std::exp(-0.5 * a), 1e-9 * pc);

    // The slope d ln ps / dT just above Tc is -a Tc/T^2 and meets the one
    // just below (the higher powers of tau have no slope at Tc).
    const double h = 1e-3;
    const double above = (std::log(ButanePressure(ctx, Tc + 2 * h)) -
                          std::log(ButanePressure(ctx, Tc + h))) / h;
    const double below = (std::log(ButanePressure(ctx, Tc - h)) -
                          std::log(ButanePressure(ctx, Tc - 2 * h))) / h;
    EXPECT_NEAR(above, -a / Tc, 1e-4 * std::fabs(a / Tc));
    EXPECT_NEAR(below, -a / Tc, 2e-3 * std::fabs(a / Tc));

    // The pressure keeps rising with the temperature through Tc.
    double last = 0.0;
    for (double T = 300.0; T <= 1500.0; T += 0.5) {
        const double p = ButanePressure(ctx, T);
        EXPECT_GT(p, last) << T;
        last = p;
    }
}

}  // namespace
