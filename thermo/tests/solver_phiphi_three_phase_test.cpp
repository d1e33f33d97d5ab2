// phi-phi binaries whose cubic splits the liquid below the light
// component's critical temperature (nitrogen with CO2 or ethane, PR): where
// a feed at the vaporised fraction asked lies in the three-phase state of
// vapour and two liquids, T(p, eta) and p(T, eta) say "in the gap" and give
// that state. Its temperature (pressure) and phases are checked against an
// independent solve of the four equalities of fugacity (textbook PR with
// Omega_a and Omega_b from the critical conditions, R = 8.31451, 30 digits),
// whose phases share a tangent plane no trial phase lies below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testsupport/substances.h"
#include "phiphi_binary_state.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

using namespace thermo;

namespace {

struct ThreePhaseCase {
    const char* name;
    cubicref::Comp heavy;
    double kij;
    bool isobar;        // T sought at fixed p, else p at fixed T
    double fixed;       // kPa or K
    double sought;      // the three-phase T (K) or p (kPa)
    double xA, xB, y;   // nitrogen in the liquids and the vapour
};

// z(N2) 0.95, eta 0.9 throughout: the liquid part of the feed, about 0.5,
// lies between the liquids.
const ThreePhaseCase kThreePhaseCases[] = {
    {"N2/CO2 1409.26179 kPa", cubicref::Of(testsupport::kCarbonDioxide), -0.02, true, 1409.26179,
     109.473347, 0.990241, 0.03972236, 0.99995594},
    {"N2/CO2 1608.48318 kPa", cubicref::Of(testsupport::kCarbonDioxide), -0.02, true, 1608.48318,
     111.785467, 0.9901704, 0.04267904, 0.99993167},
    {"N2/CO2 112.380934 K", cubicref::Of(testsupport::kCarbonDioxide), -0.02, false, 112.380934,
     1662.88198, 0.9901747, 0.04344936, 0.99992353},
    {"N2/C2 2466.06619 kPa", cubicref::Of(testsupport::kEthane), 0.05, true, 2466.06619,
     120.527392, 0.9690407, 0.2824178, 0.9991402},
};

}  // namespace

TEST(PhiPhiThreePhase, FeedInTheThreePhaseStateIsInTheGap) {
    for (const ThreePhaseCase& c : kThreePhaseCases) {
        ThermoState st =
            phiphitest::BinaryState(true, cubicref::Of(testsupport::kNitrogen), c.heavy, c.kij);
        const cubicref::Mixture ref = phiphitest::ReferenceOf(st);
        for (const std::vector<double>& z : phiphitest::ExactAndRounded(0.95, 0.05)) {
            SCOPED_TRACE(std::string(c.name) + (z[1] == 0.95 ? " exact" : " 32-bit"));
            ThreePhaseRec r;
            double t0 = 0;
            const float v = c.isobar ? CalcTFromPEta(st, c.fixed, 0.9, z, t0,
                                                     std::vector<double>(3, 0.0), &r)
                                     : CalcPFromTEta(st, c.fixed, 0.9, z, &r);
            EXPECT_EQ(v, kFeedInMiscibilityGap);
            ASSERT_TRUE(r.Known);
            const double T = c.isobar ? r.T : c.fixed, p = c.isobar ? c.fixed : r.P;
            EXPECT_NEAR(c.isobar ? T : p, c.sought, 1e-6 * c.sought);
            // (The record gives the second component's fractions, the
            // liquids in their order.)
            EXPECT_NEAR(r.XA, 1 - c.xA, 1e-6);
            EXPECT_NEAR(r.XB, 1 - c.xB, 1e-6);
            EXPECT_NEAR(r.YV, 1 - c.y, 1e-7);
            // No trial phase below the liquids' common tangent plane.
            const std::vector<double> x{c.xA, 1 - c.xA};
            EXPECT_GT(cubicref::MinTpd(ref, T, p, x, ref.LnPhi(T, p, x, false),
                                       refnum::LinearGrid(500)),
                      -1e-6);
        }
    }
}

// Past the top of the three-phase range (eta 0.948 at 1608 kPa, where the
// liquid part reaches the CO2-rich liquid) the feed splits into that liquid
// and the vapour above the three-phase temperature.
TEST(PhiPhiThreePhase, AboveItsRangeASplit) {
    ThermoState st = phiphitest::BinaryState(true, cubicref::Of(testsupport::kNitrogen),
                                             cubicref::Of(testsupport::kCarbonDioxide), -0.02);
    const std::vector<double> z{0, 0.95, 0.05};
    double t0 = 0;
    ThreePhaseRec r;
    const float T = CalcTFromPEta(st, 1608.48318, 0.97, z, t0, std::vector<double>(3, 0.0), &r);
    EXPECT_GT(T, 111.785467);
    EXPECT_FALSE(r.Known);
    EXPECT_LT(st.work.LiquidComposition[1], 0.04267904);
}
