// Dew temperatures of the phi-phi concept, T(p, eta 1), where the vapour
// condenses to a liquid of almost one component (water under a gas) or to
// a second liquid of a liquid feed. Reference: an independent solve of the
// dew condition with the textbook cubic (reference_eos.h: the incipient
// liquid by successive substitution, bisected on whether it forms, closed by
// Newton steps), constants as the sample databank holds them, kij 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/testsupport/substances.h"
#include "phiphi_binary_state.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

using namespace thermo;

// (A named namespace: the test sources are compiled together.)
namespace phiphidew {

// Sample databank constants (32-bit, as the engine holds them).
const cubicref::Comp kWater = cubicref::Stored(testsupport::kWater);
const cubicref::Comp kNitrogen = cubicref::Stored(testsupport::kNitrogen);
const cubicref::Comp kOxygen = cubicref::Stored(testsupport::kOxygen);
const cubicref::Comp kMethaneBank = cubicref::Stored(testsupport::kMethane);
const cubicref::Comp kDecaneBank = cubicref::Stored(testsupport::kDecane);
const cubicref::Comp kHexaneBank = cubicref::Stored(testsupport::kHexane);
const cubicref::Comp kMethanol = cubicref::Stored(testsupport::kMethanol);
const cubicref::Comp kAcetone = cubicref::Stored(testsupport::kAcetone);
const cubicref::Comp kIsopropanol = cubicref::Stored(testsupport::kIsopropanol);
const cubicref::Comp kToluene = cubicref::Stored(testsupport::kToluene);
const cubicref::Comp kPentane = cubicref::Stored(testsupport::kPentane);
const cubicref::Comp kPropanol = cubicref::Stored(testsupport::kPropanol);

// The feed's volume roots at T and p: one (the liquid and the vapour root
// alike) and three at some lower pressure (the loop of p(V) lies at larger
// volumes: the one root is a liquid's).
bool OneLiquidRoot(const cubicref::Mixture& m, double T, double p, const std::vector<double>& z) {
    auto same = [&](double pp) {
        const std::vector<double> l = m.LnPhi(T, pp, z, false), v = m.LnPhi(T, pp, z, true);
        return std::fabs(l[0] - v[0]) + std::fabs(l[1] - v[1]) < 1e-12;
    };
    if (!same(p)) return false;
    for (double pp = 0.95 * p; pp > 1e-3 * p; pp *= 0.95)
        if (!same(pp)) return true;
    return false;
}

// What the feed's first instability on cooling is.
enum class Onset {
    Dew,         // a liquid condenses from the vapour
    LiquidFeed,  // the feed is a liquid, a second liquid forms
    Boils        // the feed is a liquid, a phase richer in the lighter component forms
};

struct DewCase {
    const char* name;
    cubicref::Comp a, b;
    int eos;
    double p, z1;
    double lo, hi;  // bracket of the reference solve
    double x2;      // start of its incipient phase
    Onset onset;
    float Ma = 0, Mb = 0;  // molar masses, where the case needs the densities
};

const DewCase kCases[] = {
    // Water condenses almost pure from a gas; no bubble point below.
    {"water-nitrogen PR", kWater, kNitrogen, kEosPR, 101.325, 0.95, 360, 380, 1e-7, Onset::Dew},
    {"water-nitrogen SRK", kWater, kNitrogen, kEosSRK, 101.325, 0.5, 345, 365, 1e-7, Onset::Dew},
    {"water-oxygen SRK", kWater, kOxygen, kEosSRK, 101.325, 0.05, 300, 320, 1e-6, Onset::Dew},
    {"water-methane PR", kWater, kMethaneBank, kEosPR, 10, 0.5, 300, 315, 1e-7, Onset::Dew},
    {"water-methane PR 1 kPa", kWater, kMethaneBank, kEosPR, 1, 0.2, 255, 270, 1e-7, Onset::Dew},
    // A dense vapour of n-hexane above its critical temperature.
    {"water-n-hexane PR", kWater, kHexaneBank, kEosPR, 10000, 0.5, 505, 512, 2e-4, Onset::Dew},
    // Beside the critical point of the mixture: the incipient liquid lies
    // within 0.011 (0.003) of the feed.
    {"n-pentane-methane PR", kPentane, kMethaneBank, kEosPR, 10000, 0.5, 418, 425, 0.489,
     Onset::Dew},
    {"1-propanol-nitrogen PR", kPropanol, kNitrogen, kEosPR, 10000, 0.8, 525, 532, 0.197,
     Onset::Dew},
    // Liquid feeds below both critical temperatures: the phase that forms
    // is a second liquid.
    {"methanol-acetone PR", kMethanol, kAcetone, kEosPR, 10000, 0.5, 200, 210, 0.16,
     Onset::LiquidFeed},
    {"water-2-propanol PR", kWater, kIsopropanol, kEosPR, 10000, 0.5, 470, 485, 0.007,
     Onset::LiquidFeed},
    // Toluene with nitrogen beside toluene's critical point: the phase
    // that forms on cooling is richer in nitrogen than the feed (its
    // vapour); the feed is never a saturated vapour.
    {"toluene-nitrogen PR", kToluene, kNitrogen, kEosPR, 10000, 0.8, 560, 580, 0.4, Onset::Boils},
    // n-Decane with methane at 10 MPa: the feed's upper bubble point, where
    // the methane-rich phase that forms is the lighter by mass.
    {"n-decane-methane PR", kDecaneBank, kMethaneBank, kEosPR, 10000, 0.5, 565, 580, 0.6,
     Onset::Boils, 142.285f, 16.043f},
};

}  // namespace phiphidew

// The feed as a vapour: T(p, eta 1) is its dew point, the liquid that of
// the reference; a liquid feed is in a gap of two liquids (the reference
// shows the equilibrium of the two liquids at its temperature); a liquid
// feed that boils on cooling has no dew point. The same for the fractions
// the windows keep (32-bit, summing to 1 within 1e-7).
TEST(PhiPhiDew, DewTemperatureOfAVapourOverAnAlmostPureLiquid) {
    using namespace phiphidew;
    for (const DewCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const cubicref::Mixture m = cubicref::Binary(c.eos == kEosPR, c.a, c.b);
        const std::vector<double> z0{c.z1, 1 - c.z1};
        std::vector<double> x{1 - c.x2, c.x2};
        const double Td = cubicref::DewPoint(m, false, c.p, z0, c.lo, c.hi, x);
        ASSERT_GT(Td, c.lo + 1e-3);
        ASSERT_LT(Td, c.hi - 1e-3);
        // The incipient phase is no copy of the feed.
        ASSERT_GT(std::fabs(x[1] - z0[1]), 1e-3);
        EXPECT_EQ(OneLiquidRoot(m, Td, c.p, z0), c.onset == Onset::LiquidFeed);
        // The second component is the lighter one (lower Tc) of each pair.
        EXPECT_EQ(x[1] > z0[1], c.onset == Onset::Boils);
        for (const std::vector<double>& z : phiphitest::ExactAndRounded(c.z1, 1 - c.z1)) {
            SCOPED_TRACE(testing::Message() << "z1 " << z[1] << " sum - 1 " << z[1] + z[2] - 1);
            ThermoState st = phiphitest::BinaryState(c.eos == kEosPR, c.a, c.b);
            if (c.Ma > 0) st.mix.MolarMass = {0.0f, c.Ma, c.Mb};
            double TStart = 0;
            const float T = CalcTFromPEta(st, c.p, 1, z, TStart, std::vector<double>(3, 0.0));
            if (c.onset == Onset::LiquidFeed) {
                EXPECT_EQ(T, kFeedInMiscibilityGap);
                continue;
            }
            if (c.onset == Onset::Boils) {
                EXPECT_EQ(T, 0);
                continue;
            }
            EXPECT_NEAR(T, Td, 1e-4);
            EXPECT_NEAR(st.work.LiquidComposition[2], x[1], 1e-4 * x[1]);
            EXPECT_NEAR(st.work.VapourComposition[2], z[2] / (z[1] + z[2]), 1e-9);
        }
    }
}

// A trace of water (0.1 %) in methane, PR, kij 0.5: the envelope of the
// feed closes around methane's critical point at low pressure, while the
// water condenses on a branch of its own, up to 276 MPa at 350 K. p(T,
// eta 1) is that dew point, not none. Reference: the dew condition of
// the textbook cubic (an independent script by substitution and bisection
// gives 275,882.2235 and 499.999733 kPa).
TEST(PhiPhiDew, DewPressureOfATraceOfWaterBesideTheGassEnvelope) {
    using namespace phiphidew;
    struct Case {
        double T, pForms, pNot;
    };
    const Case cases[] = {{350, 400000, 100000}, {273.21698, 800, 300}};
    const cubicref::Mixture m = cubicref::Binary(true, phiphidew::kWater, kMethaneBank, 0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "T " << c.T);
        const std::vector<double> z0{0.001, 0.999};
        std::vector<double> x{0.999, 0.001};
        const double pd = cubicref::DewPoint(m, true, c.T, z0, c.pForms, c.pNot, x);
        ASSERT_GT(pd, c.pNot);
        ASSERT_LT(pd, c.pForms);
        for (const std::vector<double>& z : phiphitest::ExactAndRounded(0.001, 0.999)) {
            ThermoState st = phiphitest::BinaryState(true, phiphidew::kWater, kMethaneBank, 0.5);
            const float p = CalcPFromTEta(st, c.T, 1, z);
            EXPECT_NEAR(p / pd, 1, 1e-6);
            EXPECT_NEAR(st.work.LiquidComposition[1], x[0], 1e-6);
        }
    }
}

// Nitrogen with a trace of water (0.3 %), PR, kij 0, at 350 K: compressed,
// the feed first splits near 1.89 GPa, but the phase that forms there is
// the lighter by mass (the feed boils there): no dew point, on the path of
// the lines of eta as on the others. Reference: the dew condition of the
// textbook cubic, the two densities on the roots of lower Gibbs energy.
TEST(PhiPhiDew, NoDewPointWhereThePhaseThatFormsIsTheLighter) {
    using namespace phiphidew;
    const cubicref::Mixture m = cubicref::Binary(true, phiphidew::kWater, kNitrogen, 0);
    const std::vector<double> z0{0.003, 0.997};
    std::vector<double> x{0.99, 0.01};
    const double pd = cubicref::DewPoint(m, true, 350, z0, 2.5e6, 1e6, x);
    ASSERT_GT(pd, 1.8e6);
    ASSERT_LT(pd, 2.0e6);
    const double M[2] = {18.015, 28.013};
    EXPECT_LT(scanref::MassDensity(m, M, 350, pd, x[1]), scanref::MassDensity(m, M, 350, pd, z0[1]));
    for (const std::vector<double>& z : phiphitest::ExactAndRounded(0.003, 0.997)) {
        ThermoState st =
            phiphitest::State(phiphitest::Pair{true, phiphidew::kWater, kNitrogen, 0, 18.015, 28.013});
        EXPECT_EQ(CalcPFromTEta(st, 350, 1, z), 0.0f);
    }
}
