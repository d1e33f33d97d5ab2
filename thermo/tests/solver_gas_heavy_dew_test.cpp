// T(p, eta 1) of gases dissolved at high pressure in heavy liquids (PR, the
// molar masses given as the windows have them) against an independent scan
// of the feed's stability along T (stability_scan_reference.h: the textbook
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
#include "stability_scan_reference.h"
#include "thermo/solvers/solvers.h"

namespace gasheavydew {

using namespace thermo;

struct Binary {
    cubicref::Comp gas, heavy;
    double kij, mGas, mHeavy;
};

const Binary kCO2Decane{{304.12, 7374, 0.225}, {617.7, 2110, 0.49}, 0.114, 44.01, 142.285};
const Binary kN2Hexane{{126.2, 3398, 0.037}, {507.6, 3025, 0.301}, 0.15, 28.013, 86.177};
const Binary kN2Decane{{126.2, 3398, 0.037}, {617.7, 2110, 0.49}, 0.11, 28.013, 142.285};

ThermoState State(const Binary& b) {
    ThermoState st = phiphitest::BinaryState(true, b.gas, b.heavy);
    st.models.BinaryParams(1, 1, 2) = b.kij;
    st.mix.MolarMass[1] = static_cast<float>(b.mGas);
    st.mix.MolarMass[2] = static_cast<float>(b.mHeavy);
    return st;
}

// The reference with the critical data as the engine stores them (32-bit).
cubicref::Mixture Reference(const Binary& b) {
    auto f = [](const cubicref::Comp& c) {
        return cubicref::Comp{static_cast<float>(c.Tc), static_cast<float>(c.pc),
                              static_cast<float>(c.omega)};
    };
    cubicref::Mixture m;
    m.comps = {f(b.gas), f(b.heavy)};
    m.kij = {{0, b.kij}, {b.kij, 0}};
    return m;
}

using phiphitest::ExactAndSingle;

enum class Kind { Dew, Gap, None };

TEST(GasHeavyDew, FirstSplitOnCoolingDecidesTheDewPoint) {
    struct Case {
        const Binary* b;
        const char* name;
        double p, z1;
        Kind kind;  // the reference's verdict, checked below
    };
    const Case cases[] = {
        {&kCO2Decane, "CO2/n-decane", 6000, 0.5, Kind::Dew},
        {&kN2Decane, "N2/n-decane", 40000, 0.25, Kind::Dew},
        {&kCO2Decane, "CO2/n-decane", 6000, 0.25, Kind::Gap},
        {&kN2Hexane, "N2/n-hexane", 30000, 0.1, Kind::Gap},
        {&kCO2Decane, "CO2/n-decane", 14000, 0.7, Kind::None},
        {&kN2Hexane, "N2/n-hexane", 15000, 0.15, Kind::None},
        {&kN2Decane, "N2/n-decane", 40000, 0.75, Kind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " p " + std::to_string(c.p) + " z1 " +
                     std::to_string(c.z1));
        const cubicref::Mixture m = Reference(*c.b);
        const double z2 = 1 - c.z1;
        const scanref::Change ch = scanref::FirstChange(m, c.p, z2, 700, scanref::kTFloor, 1.005);
        ASSERT_TRUE(ch.found);
        // The reference's verdict from the phases at the change.
        const double M[2] = {c.b->mGas, c.b->mHeavy};
        const bool gap = ch.T < c.b->gas.Tc && scanref::LiquidLike(m, ch.T, c.p, z2) &&
                         scanref::LiquidLike(m, ch.T, c.p, ch.x2);
        const bool denser = scanref::MassDensity(m, M, ch.T, c.p, ch.x2) >
                            scanref::MassDensity(m, M, ch.T, c.p, z2);
        ASSERT_EQ(c.kind, gap ? Kind::Gap : denser ? Kind::Dew : Kind::None);
        for (const std::vector<double>& z : ExactAndSingle(c.z1)) {
            ThermoState st = State(*c.b);
            double t0 = 0;
            const float T = CalcTFromPEta(st, c.p, 1.0, z, t0, std::vector<double>(3, 0.0));
            switch (c.kind) {
                case Kind::Dew:
                    EXPECT_NEAR(T, ch.T, 2e-4);
                    EXPECT_NEAR(st.work.LiquidComposition[2], ch.x2, 1e-5);
                    break;
                case Kind::Gap:
                    EXPECT_EQ(T, kFeedInMiscibilityGap);
                    break;
                case Kind::None:
                    EXPECT_EQ(T, 0.0f);
                    break;
            }
        }
    }
}

// CO2 / n-decane, z1 0.7, 14 MPa: the root of the dew equations the engine
// gave before lies inside the two-phase range, the feed below its plane
// towards the CO2-richer side; above the first change it is stable.
TEST(GasHeavyDew, CarbonDioxideDecaneRootInsideTheTwoPhaseRange) {
    const cubicref::Mixture m = Reference(kCO2Decane);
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

}  // namespace gasheavydew
