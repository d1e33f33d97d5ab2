// Dew points of the phi-phi concept that the iterations from the bubble
// point and from Wilson's K-values miss or call a gap: CalcTFromPEta and
// CalcPFromTEta at eta 1 give where the vapour first condenses (on cooling,
// on compression). Reference: an independent solve with the textbook cubic
// (reference_eos.h, exact PR / SRK constants): the incipient liquid by
// successive substitution, bisected on whether it forms, closed by Newton
// steps on the two equal-fugacity equations. The published values beside
// (a public equation-of-state library and independent solves) agree to the
// digits given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/testsupport/substances.h"
#include "phiphi_binary_state.h"
#include "thermo/eos/eos.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

using namespace thermo;

namespace phiphidewsearch {

// The binaries of the cases: PR or SRK, the components (32-bit, as the
// engine holds them), kij and the molar masses.
phiphitest::Pair Binary(int eos, const testsupport::CriticalData& a, double ma,
                        const testsupport::CriticalData& b, double mb, double kij) {
    return {eos == kEosPR, cubicref::Stored(a), cubicref::Stored(b), kij, ma, mb};
}

// n-Hexane with the published acentric factor 0.301 (the databank: 0.3) and
// methane with Tc 190.564 K (the databank: 190.56 K).
constexpr testsupport::CriticalData kHexane{507.6, 3025, 0.301}, kMethane{190.564, 4599, 0.011};
using testsupport::kBenzene;
using testsupport::kCarbonDioxide;
using testsupport::kDecane;
using testsupport::kToluene;
using testsupport::kWater;

struct DewCase {
    const char* name;
    phiphitest::Pair pair;
    bool byP;        // p sought at T (else T at p)
    double fixed;    // p in kPa, or T in K
    double y1;       // the vapour
    double u0, u1;   // bracket of the reference: the liquid forms at u0, not at u1
    double x1;       // start of its liquid
    double published;
};

const DewCase kCases[] = {
    // CO2 with benzene above CO2's critical temperature: a second dew point
    // lies at 353.2 K, below the first on cooling.
    {"CO2-benzene PR", Binary(kEosPR, kCarbonDioxide, 44.01, kBenzene, 78.11, 0.077), false,
     12104.52, 0.918819, 374, 376, 0.6, 375.03639},
    // Water with hydrocarbons it hardly dissolves: the liquid almost pure water.
    {"water-toluene PR", Binary(kEosPR, kWater, 18.015, kToluene, 92.14, 0), false, 101.325, 0.7,
     364, 366, 0.999, 364.94906},
    {"water-n-hexane PR", Binary(kEosPR, kWater, 18.015, kHexane, 86.177, 0), false, 101.325, 0.3,
     343, 345, 0.999, 344.43853},
    {"water-methane SRK y 0.001", Binary(kEosSRK, kWater, 18.015, kMethane, 16.043, 0.5), false,
     1000, 0.001, 284, 286, 0.9999, 284.68506},
    {"water-methane SRK y 0.003", Binary(kEosSRK, kWater, 18.015, kMethane, 16.043, 0.5), false,
     1000, 0.003, 300, 302, 0.9999, 301.33568},
    {"water-toluene PR at 350 K", Binary(kEosPR, kWater, 18.015, kToluene, 92.14, 0), true, 350,
     0.7, 55.5, 55, 0.999, 55.2045},
    {"water-methane SRK at 300 K", Binary(kEosSRK, kWater, 18.015, kMethane, 16.043, 0.5), true,
     300, 0.1, 26.7, 26.4, 0.9999, 26.56564},
    // Methane with a trace of n-decane: dew pressures at 962.7 and 2,499.2 kPa;
    // compressed, the vapour first condenses at the lower one.
    {"methane-n-decane PR", Binary(kEosPR, kMethane, 16.043, kDecane, 142.285, 0), true, 250,
     0.99999290695577525, 970, 950, 0.05, 962.734},
};

}  // namespace phiphidewsearch

// Each vapour exact and as the windows keep it (each fraction 32-bit, the
// sum off 1 by up to 1e-7): the dew point of the reference solve of that
// vapour, its liquid, and the vapour itself as the other phase.
TEST(PhiPhiDewSearch, VapourCondensesFirstWhereTheReferenceDoes) {
    using namespace phiphidewsearch;
    for (const DewCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const cubicref::Mixture m = phiphitest::Reference(c.pair);
        for (const std::vector<double>& y : phiphitest::ExactAndRounded(c.y1, 1 - c.y1)) {
            SCOPED_TRACE(testing::Message() << "y1 " << y[1] << " sum - 1 " << y[1] + y[2] - 1);
            const std::vector<double> z{y[1] / (y[1] + y[2]), y[2] / (y[1] + y[2])};
            std::vector<double> x{c.x1, 1 - c.x1};
            const double ref = cubicref::DewPoint(m, c.byP, c.fixed, z, c.u0, c.u1, x);
            EXPECT_NEAR(ref, c.published, 2e-5 * c.published);
            ThermoState st = phiphitest::State(c.pair);
            float r = 0;
            if (c.byP) {
                r = CalcPFromTEta(st, c.fixed, 1, y);
            } else {
                double TStart = 0;
                r = CalcTFromPEta(st, c.fixed, 1, y, TStart, std::vector<double>(3, 0.0));
            }
            // The 32-bit result carries 6e-8 relative.
            EXPECT_NEAR(r, ref, 2e-7 * ref);
            EXPECT_NEAR(st.work.LiquidComposition[1], x[0], 1e-6);
            EXPECT_NEAR(st.work.VapourComposition[1], z[0], 1e-9);
        }
    }
}

// Liquids that form first on cooling: a liquid CO2-rich feed below CO2's
// critical temperature forms a second liquid (in the gap); a benzene-rich
// feed at 10 MPa first forms a lighter phase richer in CO2 at 506.6 K
// (a bubble point beside the critical point: no dew point, no gap).
TEST(PhiPhiDewSearch, LiquidFeedIsInAGapOrHasNoDewPoint) {
    using namespace phiphidewsearch;
    const phiphitest::Pair& co2Benzene = kCases[0].pair;
    const cubicref::Mixture m = phiphitest::Reference(co2Benzene);
    // Independent: the phase that forms from the benzene-rich feed at
    // 505 K is richer in CO2 and lighter by mass; the feed is stable at
    // 508 K (the liquid trial comes back to the feed or below 1).
    {
        const std::vector<double> z{0.3, 0.7};
        std::vector<double> w{0.5, 0.5};
        ASSERT_GT(cubicref::IncipientSum(m, 505, 10000, z, true, w, true), 1 + 1e-9);
        ASSERT_GT(w[0], 0.4);  // richer in CO2 (the lighter molecule)
        std::vector<double> x{0.5, 0.5};
        EXPECT_FALSE(cubicref::LiquidForms(m, 508, 10000, z, x));
    }
    struct {
        double z1, p;
        float expected;
    } const cases[] = {{0.99, 10000, kFeedInMiscibilityGap}, {0.3, 10000, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "z1 " << c.z1);
        for (const std::vector<double>& z : phiphitest::ExactAndRounded(c.z1, 1 - c.z1)) {
            ThermoState st = phiphitest::State(co2Benzene);
            double TStart = 0;
            EXPECT_EQ(CalcTFromPEta(st, c.p, 1, z, TStart, std::vector<double>(3, 0.0)),
                      c.expected);
        }
    }
}
