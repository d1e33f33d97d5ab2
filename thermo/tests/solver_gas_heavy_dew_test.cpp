// T(p, eta 1) of gases dissolved at high pressure in heavy liquids (PR, the
// molar masses given as the windows have them) against an independent scan
// of the feed's stability along T (scanref of reference_eos.h: the textbook
// cubic, the tangent-plane distance over trial phases on both roots,
// bisection, Newton on equal fugacities). Cooled from well above every
// critical temperature, the feed first splits where
// - the phase that forms is the denser by mass: the dew point;
// - a liquid below every critical temperature splits off a second liquid:
//   -2 (a gap);
// - the phase that forms is the lighter: the feed boils there (a liquid
//   stable only above), and has no dew point. Beside the critical point the
//   dew equations have a root a few millikelvins inside the two-phase range
//   (CO2 / n-decane, z1 0.7, 14 MPa: 530.2100 K, where the feed already lies
//   below its plane towards x1 0.7045); it is none.
// Each feed exact and as the windows keep it (32-bit).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "phiphi_binary_state.h"
#include "phiphi_first_split_expect.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

namespace gasheavydew {

using namespace thermo;

using phiphitest::Pair;

const Pair kCO2Decane = phiphitest::WithMasses(phiphitest::kCO2Decane, 44.01, 142.285);
const Pair kN2Hexane = phiphitest::WithMasses(phiphitest::kN2Hexane, 28.013, 86.177);
const Pair kN2Decane = phiphitest::WithMasses(phiphitest::kN2Decane, 28.013, 142.285);
const Pair kMethaneHexadecane{
    false, cubicref::Of(testsupport::kMethane), {723.0, 1400, 0.718}, 0.05, 16.043, 226.446};
const Pair kN2Ethane{
    true, cubicref::Of(testsupport::kNitrogen), cubicref::Of(testsupport::kEthane), 0.05, 28.013,
    30.07};

using phiphitest::ExactAndSingle;

using Kind = scanref::FirstSplit;

TEST(GasHeavyDew, FirstSplitOnCoolingDecidesTheDewPoint) {
    struct Case {
        const Pair* b;
        const char* name;
        double p, z1;
        Kind kind;  // the reference's verdict, checked below
    };
    const Case cases[] = {
        {&kCO2Decane, "CO2/n-decane", 6000, 0.5, Kind::Dew},
        {&kN2Decane, "N2/n-decane", 40000, 0.25, Kind::Dew},
        {&kCO2Decane, "CO2/n-decane", 6000, 0.25, Kind::Gap},
        {&kN2Hexane, "N2/n-hexane", 30000, 0.1, Kind::Gap},
        // Above the feed's cricondenbar, where its line of incipient phases
        // meets the isobar once, on its branch of two liquids; at 9,277 kPa
        // just above a top of that branch (9,228 kPa at 164.7 K).
        {&kN2Ethane, "N2/ethane", 14806, 0.32, Kind::Gap},
        {&kN2Ethane, "N2/ethane", 14806, 0.95, Kind::Gap},
        {&kN2Ethane, "N2/ethane", 9277.35, 0.95, Kind::Gap},
        {&kCO2Decane, "CO2/n-decane", 22409.6, 0.86, Kind::Gap},
        {&kN2Decane, "N2/n-decane", 10326.5, 0.14, Kind::Gap},
        {&kCO2Decane, "CO2/n-decane", 14000, 0.7, Kind::None},
        {&kN2Hexane, "N2/n-hexane", 15000, 0.15, Kind::None},
        {&kN2Decane, "N2/n-decane", 40000, 0.75, Kind::None},
        // SRK, just above the feed's critical pressure (about 4,824 kPa):
        // at 709.327 K the phase that forms is lighter by 0.35 % and
        // richer in methane.
        {&kMethaneHexadecane, "methane/n-hexadecane", 4830.29, 0.41, Kind::None},
        {&kMethaneHexadecane, "methane/n-hexadecane", 4826, 0.41, Kind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " p " + std::to_string(c.p) + " z1 " +
                     std::to_string(c.z1));
        const cubicref::Mixture m = phiphitest::Reference(*c.b);
        const double z2 = 1 - c.z1;
        const scanref::Change ch = scanref::FirstChange(m, c.p, z2, 800, scanref::kTFloor, 1.005);
        ASSERT_TRUE(ch.found);
        // The reference's verdict from the phases at the change.
        const double M[2] = {c.b->ma, c.b->mb};
        ASSERT_EQ(c.kind, scanref::FirstSplitOnCooling(m, M, ch, c.p, z2));
        for (const std::vector<double>& z : ExactAndSingle(c.z1)) {
            ThermoState st = phiphitest::State(*c.b);
            double t0 = 0;
            const float T = CalcTFromPEta(st, c.p, 1.0, z, t0, std::vector<double>(3, 0.0));
            phiphitest::ExpectFirstSplit(c.kind, T, ch, 2e-4);
            if (c.kind == Kind::Dew) {
                EXPECT_NEAR(st.work.LiquidComposition[2], ch.x2, 1e-5);
            }
        }
    }
}

// CO2 / n-decane, z1 0.7, 14 MPa: the root of the dew equations the engine
// gave before lies inside the two-phase range, the feed below its plane
// towards the CO2-richer side; above the first change it is stable.
TEST(GasHeavyDew, CarbonDioxideDecaneRootInsideTheTwoPhaseRange) {
    const cubicref::Mixture m = phiphitest::Reference(kCO2Decane);
    const double p = 14000, z2 = 0.3;
    const scanref::Change ch = scanref::FirstChange(m, p, z2, 700, scanref::kTFloor, 1.005);
    ASSERT_TRUE(ch.found);
    EXPECT_LT(ch.x2, z2);  // richer in CO2
    EXPECT_GT(ch.T, 530.215);
    EXPECT_LT(ch.T, 530.218);
    const scanref::Tpd inside = scanref::FeedTpd(m, 530.2100, p, z2);
    EXPECT_TRUE(scanref::Unstable(inside, z2));
    EXPECT_LT(inside.w2, z2);
    EXPECT_FALSE(scanref::Unstable(scanref::FeedTpd(m, 530.25, p, z2), z2));
}

// N2 / n-decane, z1 0.25, at 150.648 K: compressed, the vapour first
// condenses n-decane at 8.5e-11 kPa (an independent solve with an ideal
// vapour and the near-pure n-decane liquid gave 8.50717e-11 kPa). The
// reference scans the vapour's stability in p from below that, n-decane
// listed first (the liquid holds 1e-15 of N2, which 1 - x2 would not
// carry).
TEST(GasHeavyDew, DewPressureOfAHeavyVapourAtVeryLowPressure) {
    cubicref::Mixture m = phiphitest::Reference(kN2Decane);
    std::swap(m.comps[0], m.comps[1]);
    const double T = 150.648144;
    bool atStart = false;
    const scanref::Change ch = scanref::FirstChangeP(m, T, 0.25, 4e-11, 1e-8, atStart);
    ASSERT_FALSE(atStart);
    ASSERT_TRUE(ch.found);
    EXPECT_NEAR(ch.T, 8.50717e-11, 1e-15);
    EXPECT_LT(ch.x2, 1e-14);  // N2 in the incipient liquid
    for (const std::vector<double>& z : ExactAndSingle(0.25)) {
        ThermoState st = phiphitest::State(kN2Decane);
        const double p = CalcPFromTEta(st, T, 1.0, z);
        EXPECT_NEAR(p, ch.T, 2e-6 * ch.T);
        EXPECT_NEAR(st.work.LiquidComposition[1], ch.x2, 1e-3 * ch.x2);
    }
}

// p(T, eta 1) is the pressure where the vapour first condenses on
// compression, not the upper end of the two-phase range above it:
// - gas over a trace of n-hexadecane at 220 to 255 K condenses between
//   1e-7 and 1e-4 kPa and is two-phase up to near 80 MPa;
// - CO2 with a little n-decane or n-hexadecane a few kelvin above CO2's
//   critical temperature is two-phase from some kPa up to beside the
//   feed's critical point (CO2/n-decane at 312.82 K: from 10.5 to
//   8,011 kPa, reached from the bubble point at 7,982 kPa).
// The reference scans the vapour's stability upwards in steps of 0.2 % from
// a fifth of the answer (stable there), bisects the change and
// settles the split there by Newton (the gas listed second: the liquid
// holds 1e-11 of it).
TEST(GasHeavyDew, DewPressureIsTheFirstOnCompression) {
    const cubicref::Comp methane{190.56, 4599, 0.011}, hexadecane{723.0, 1400, 0.718};
    const cubicref::Comp nitrogen = cubicref::Of(testsupport::kNitrogen);
    const cubicref::Comp co2 = cubicref::Of(testsupport::kCarbonDioxide);
    struct Case {
        const char* name;
        Pair pair;
        double T, z1, pLow;  // K, -, kPa
    };
    const Case cases[] = {
        {"methane/n-hexadecane PR",
         {true, methane, hexadecane, 0.05, 16.043, 226.446},
         230,
         0.95,
         1.4e-7},
        {"N2/n-hexadecane PR",
         {true, nitrogen, hexadecane, 0.11, 28.013, 226.446},
         226.0675,
         0.95,
         6e-8},
        {"CO2/n-decane PR", kCO2Decane, 312.82364, 0.95, 2},
        {"CO2/n-hexadecane PR", {true, co2, hexadecane, 0.1, 44.01, 226.446}, 307.6, 0.99, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.T << " K, z1 " << c.z1);
        cubicref::Mixture m = phiphitest::Reference(c.pair);
        std::swap(m.comps[0], m.comps[1]);  // the gas second: its trace in the liquid
        bool atStart = false;
        const scanref::Change ch = scanref::FirstChangeP(m, c.T, c.z1, c.pLow, 1e5, atStart);
        ASSERT_FALSE(atStart);
        ASSERT_TRUE(ch.found);
        ASSERT_GT(ch.T, 4 * c.pLow);
        for (const std::vector<double>& z : ExactAndSingle(c.z1)) {
            ThermoState st = phiphitest::State(c.pair);
            const double p = CalcPFromTEta(st, c.T, 1.0, z);
            EXPECT_NEAR(p / ch.T, 1, 2e-6);
            EXPECT_NEAR(st.work.LiquidComposition[1], ch.x2, 1e-6 * ch.x2 + 1e-12);
        }
    }
}

// Methane over n-hexadecane (kij 0.05), z1 0.86, eta 0.9 below 255 K: the
// vapour takes all the methane and 0.0444 of n-hexadecane, over a liquid of
// near-pure n-hexadecane (x1 below 1e-9), a few 1e-6 kPa, where that
// fraction of the vapour carries the liquid's vapour pressure. Along eta
// from the feed's bubble point (above 25 MPa) ln p falls by 20 while eta
// creeps from 0.86 to 0.9. The reference: the pressure where its
// substitution (started from K1 1e9, K2 0.03) gives eta 0.9, by bisection.
TEST(GasHeavyDew, SplitOfAGasOverAHeavyLiquidAtVeryLowPressure) {
    const cubicref::Comp methane{190.56, 4599, 0.011}, hexadecane{723.0, 1400, 0.718};
    struct Case {
        bool pr;
        double T, lo, hi;  // K; kPa, the reference's bracket
    };
    for (const Case& c : {Case{false, 250.578, 6e-6, 2e-5}, Case{false, 220, 2e-8, 1e-7},
                          Case{true, 240, 2e-6, 8e-6}}) {
        SCOPED_TRACE(testing::Message() << (c.pr ? "PR" : "SRK") << " at " << c.T << " K");
        const Pair pair =
            phiphitest::WithMasses({c.pr, methane, hexadecane, 0.05}, 16.043, 226.446);
        const cubicref::Mixture m = phiphitest::Reference(pair);
        const std::vector<double> z0{0.86, 0.14};
        auto etaAt = [&](double p) {
            std::vector<double> K{1e9, 0.03}, x, y;
            double e = 0;
            bool settled = false;
            return cubicref::Substitute(m, c.T, p, z0, K, e, x, y, 20000, &settled) && settled
                       ? e
                       : NAN;
        };
        double lo = c.lo, hi = c.hi;
        ASSERT_GT(etaAt(lo), 0.9);
        ASSERT_LT(etaAt(hi), 0.9);
        refnum::Bisect([&](double p) { return etaAt(p) > 0.9; }, lo, hi, 1e-12 * c.lo);
        for (const std::vector<double>& z : ExactAndSingle(0.86)) {
            ThermoState st = phiphitest::State(pair);
            const double p = CalcPFromTEta(st, c.T, 0.9, z);
            EXPECT_NEAR(p / lo, 1, 1e-6);
            EXPECT_LT(st.work.LiquidComposition[1], 1e-9);
            EXPECT_NEAR(st.work.VapourComposition[2], 0.04 / 0.9, 1e-6);
        }
    }
}

}  // namespace gasheavydew
