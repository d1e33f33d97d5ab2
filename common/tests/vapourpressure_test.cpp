#include "common/vapourpressure.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace common;

namespace {

// Water. Antoine constants of Smith, Van Ness, Abbott, 7th ed., Table B.2,
// ln(p/kPa) = 16.3872 - 3885.70/(t/°C + 230.170), here in the decimal form
// of "ALP"; Wagner constants of Reid, Prausnitz, Poling, 4th ed., Appendix A
// (Tc 647.3 K, pc 221.2 bar). Steam tables: 101.418 kPa at 100 °C,
// 7.3851 kPa at 40 °C.
const double kLn10 = std::log(10.0);
const double kAntoine[3] = {16.3872 / kLn10, 3885.70 / kLn10, 230.170};
const WagnerCoeffs kWaterWagner{-7.77224, 1.45684, -2.71942, 3, -1.41336, 6, 0, 0};
constexpr double kTc = 647.3, kPc = 22120.0;

double WagnerPressure(double T) {
    const std::optional<double> s = WagnerSum(kWaterWagner, 1 - T / kTc);
    return s ? kPc * std::exp(*s * kTc / T) : 0.0;
}

}  // namespace

TEST(VapourPressureForms, WaterAgainstSteamTables) {
    struct Case {
        double T, steam;
    } const cases[] = {{373.15, 101.418}, {313.15, 7.3851}};
    for (const Case& c : cases) {
        const std::optional<double> lg = AntoineLgP(kAntoine[0], kAntoine[1], kAntoine[2], c.T);
        ASSERT_TRUE(lg);
        // A three-constant fit over 0 to 200 °C: within 1 %.
        EXPECT_NEAR(std::pow(10.0, *lg), c.steam, 0.01 * c.steam) << c.T;
        EXPECT_NEAR(WagnerPressure(c.T), c.steam, 0.003 * c.steam) << c.T;
        // Frost-Kalkwarf with c2 = -B and no further terms is the Antoine form.
        const double fro[10] = {0, kAntoine[0], -kAntoine[1], kAntoine[2], 0, 0, 0, 0, 0, 0};
        const std::optional<double> x = FrostKalkwarfLnExplicit(fro, c.T);
        ASSERT_TRUE(x);
        EXPECT_NEAR(*x, *lg * kLn10, 1e-12 * std::fabs(*x)) << c.T;
    }
}

TEST(VapourPressureForms, WhereTheEquationsHaveNoValue) {
    const double froWithLog[10] = {0, 7.0, -1500, 230, 0.5, 0, 0, 0, 0, 0};
    EXPECT_FALSE(AugustLnP(16.0, -4500.0, 0.0));
    EXPECT_FALSE(AntoineLgP(7.0, 1500.0, 230.0, 273.15 - 230.0));  // pole at t = -C
    EXPECT_FALSE(FrostKalkwarfLnExplicit(froWithLog, 0.0));        // lg T at T = 0
    EXPECT_FALSE(WagnerSum(kWaterWagner, -1e-9));                       // above Tc
    // At Tc the sum vanishes: p = pc.
    EXPECT_EQ(WagnerPressure(kTc), kPc);
    // A term without coefficient does not spoil the value at Tc with a negative exponent.
    EXPECT_EQ(WagnerSum({-7.0, 0, 0, -1.0, 0, 0, 0, 0}, 0.0), 0.0);
}

// ln p = x + b p: the solution satisfies the equation within the tolerance of
// the last step; each program's limits give its outcomes.
TEST(VapourPressureForms, FrostKalkwarfImplicitSolve) {
    const FrostKalkwarfNewton loose{1e-10, 1e-6, 1e-10, 1e-30, 200};
    const double T = 400.0, x = std::log(150.0);  // 150 kPa without the implicit term
    double p = 0;
    // b = ln 10 c5 / T^2 = 1.44e-4 per kPa: about 2 % above 150 kPa.
    ASSERT_EQ(FrostKalkwarfPressure(x, 10.0, 0.0, T, loose, p), FrostKalkwarfOutcome::kSolved);
    const double b = std::log(10.0) * 10.0 / (T * T);
    EXPECT_NEAR(std::log(p), x + b * p, 1e-10);
    EXPECT_GT(p, 150.0 * std::exp(b * 150.0));
    // At or below the explicit limit, and with c5 = 0 when always iterating: exp(x).
    ASSERT_EQ(FrostKalkwarfPressure(x, 1e-37, 0.0, T, loose, p), FrostKalkwarfOutcome::kSolved);
    EXPECT_EQ(p, std::exp(x));
    const FrostKalkwarfNewton always{-1.0, 1e-5, 1e-10, 1e-30, 99};
    ASSERT_EQ(FrostKalkwarfPressure(x, 0.0, 0.0, T, always, p), FrostKalkwarfOutcome::kSolved);
    EXPECT_NEAR(p, 150.0, 1e-12);
    // A factor so large that ln p = x + b p has no root: the steps run below 0.
    EXPECT_EQ(FrostKalkwarfPressure(x, 1e6, 0.0, T, loose, p), FrostKalkwarfOutcome::kBelowFloor);
    // One step is not enough.
    EXPECT_EQ(FrostKalkwarfPressure(x, 10.0, 0.0, T, {1e-10, 1e-6, 1e-10, 1e-30, 1}, p),
              FrostKalkwarfOutcome::kNoConvergence);
    // b p = 1 at the start: the slope b - 1/p vanishes.
    const double c5 = T * T / (std::log(10.0) * 150.0);
    EXPECT_EQ(FrostKalkwarfPressure(x, c5, 0.0, T, {1e-10, 1e-6, 1e-6, 1e-30, 200}, p),
              FrostKalkwarfOutcome::kSingular);
    // A start below the floor.
    EXPECT_EQ(FrostKalkwarfPressure(-80.0, 1.0, 0.0, T, loose, p),
              FrostKalkwarfOutcome::kBelowFloor);
}
