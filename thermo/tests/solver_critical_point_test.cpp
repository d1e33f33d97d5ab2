// Mixture critical point of a binary liquid and the line of its bubble
// points beside it, against the textbook cubic's tie lines of
// methane / propane (PR, kij 0.014) at 9000 kPa (solver_phiphi_test.cpp):
// an island in T between the critical points x1 0.84077 at 241.94197 K and
// 0.53715 at 315.13 K, leanest liquid x1 0.50649. A liquid outside
// x1 0.50649 ... 0.84077 has no bubble point at 9000 kPa; one inside has.
// Each liquid exact and as the windows keep it (32-bit).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "phiphi_binary_state.h"
#include "thermo/solvers/critical_point.h"

namespace {

using namespace thermo;

ThermoState MethanePropanePR() { return phiphitest::MethanePropane(kEosPR, 0.014); }

// Methane / propane with the sample databank's critical data.
const phiphitest::Pair kBankMethanePropane{true, cubicref::Of(testsupport::kMethane),
                                           cubicref::Of(testsupport::kPropane), 0.014};

// The island's two critical points: T and p of the liquid's own critical
// point are those where the isobar meets the critical line.
TEST(BinaryCriticalPoint, EndsOfTheIslandAt9000kPa) {
    struct Case {
        double x1, T, dT;
    };
    const Case cases[] = {{0.84077, 241.94197, 2e-3}, {0.53715, 315.13, 1e-2}};
    for (const Case& c : cases) {
        for (const std::vector<double>& x : phiphitest::ExactAndSingle(c.x1)) {
            ThermoState st = MethanePropanePR();
            double T = 0, p = 0, V = 0;
            ASSERT_TRUE(solverdetail::BinaryCriticalPoint(st, x, T, p, V)) << c.x1;
            EXPECT_NEAR(T, c.T, c.dT) << c.x1;
            // dp/dx1 along the critical line is below 1e5 kPa: the rounding
            // of x1 moves p by less than 0.5 kPa.
            EXPECT_NEAR(p, 9000, 0.5) << c.x1;
            EXPECT_GT(V, 0) << c.x1;
        }
    }
}

// Whether the line of bubble points stays below 9000 kPa: true beyond the
// upper critical point (the line rises into the critical point, which lies
// below p) and below the leanest liquid (the line falls into it from a top
// below p); never where the liquid boils at p. Liquids within 1e-4 of the
// island's ends in x1 are left out (the test may leave them undecided).
TEST(BinaryCriticalPoint, BubbleLineBelowPOnlyWithoutABubblePoint) {
    struct Case {
        double x1;
        bool below;
    };
    const Case cases[] = {{0.01, true},   {0.1, true},    {0.3, true},     {0.45, true},
                          {0.4875, true}, {0.5058, true}, {0.5066, false}, {0.51, false},
                          {0.537, false}, {0.6, false},   {0.75, false},   {0.8406, false},
                          {0.8414, true}, {0.85, true},   {0.9, true},     {0.99, true}};
    for (const Case& c : cases) {
        for (const std::vector<double>& x : phiphitest::ExactAndSingle(c.x1)) {
            ThermoState st = MethanePropanePR();
            EXPECT_EQ(solverdetail::BubbleLineBelow(st, x, 9000), c.below) << c.x1;
        }
    }
}

// Beside the critical point the line may leave it upwards and turn down
// within a kelvin: methane / propane (PR, kij 0.014, the critical data of
// the round-trip sweep), x1 0.7, at 10,046 kPa, above its critical
// pressure: the textbook cubic's liquid is unstable there at 280.0 K
// (tangent-plane distance -6e-8) and stable at 279 and 281 K. Not decided
// below: the liquid boils there.
TEST(BinaryCriticalPoint, LineLeavingTheCriticalPointUpwardsNotBelow) {
    const cubicref::Mixture m = phiphitest::Reference(kBankMethanePropane);
    const double p = 10046;
    ASSERT_LT(cubicref::LiquidMinTpd(m, {0.7, 0.3}, 280.0, p), -1e-8);
    ASSERT_GT(cubicref::LiquidMinTpd(m, {0.7, 0.3}, 279.0, p), 0);
    ASSERT_GT(cubicref::LiquidMinTpd(m, {0.7, 0.3}, 281.0, p), 0);
    for (const std::vector<double>& x : phiphitest::ExactAndSingle(0.7)) {
        ThermoState st = phiphitest::State(kBankMethanePropane);
        double Tc = 0, pc = 0, V = 0;
        ASSERT_TRUE(solverdetail::BinaryCriticalPoint(st, x, Tc, pc, V));
        EXPECT_LT(pc, p);
        EXPECT_FALSE(solverdetail::BubbleLineBelow(st, x, p));
    }
}

// Water (1) / n-heptane (2), PR, kij 0, x1 0.2: the stability limit of the
// feed has two crossings on the scan in volume up to 520 K and none from
// 551 K on; the critical point lies where it closes, between the two
// temperatures of the scan. Reference: the textbook cubic's g'' = g''' = 0
// at 90 digits (reference/water_heptane_critical.py), 534.411261353 K and
// 3522.32045079 kPa; the only critical point of this feed.
TEST(BinaryCriticalPoint, WhereTheStabilityLimitCloses) {
    const phiphitest::Pair waterHeptane{true, cubicref::Of(testsupport::kWater),
                                        cubicref::Of(testsupport::kHeptane), 0};
    for (const std::vector<double>& x : phiphitest::ExactAndSingle(0.2)) {
        ThermoState st = phiphitest::State(waterHeptane);
        std::vector<std::array<double, 2>> found;
        ASSERT_EQ(solverdetail::BinaryCriticalPoints(st, x, found), 1);
        EXPECT_NEAR(found[0][0], 534.411261353, 1e-4);
        EXPECT_NEAR(found[0][1], 3522.32045079, 1e-2);
    }
}

// Not decided where the model is no binary under the classical rule.
TEST(BinaryCriticalPoint, OtherRulesUndecided) {
    ThermoState st = MethanePropanePR();
    st.models.MixingRuleCode = kMixGeInf;
    const std::vector<double> x{0, 0.9, 0.1};
    double T = 0, p = 0, V = 0;
    EXPECT_FALSE(solverdetail::BinaryCriticalPoint(st, x, T, p, V));
    EXPECT_FALSE(solverdetail::BubbleLineBelow(st, x, 9000));
}

}  // namespace
