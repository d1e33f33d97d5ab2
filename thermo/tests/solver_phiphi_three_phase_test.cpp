// phi-phi binaries whose cubic splits the liquid below the light
// component's critical temperature (nitrogen with CO2 or alkanes, methane
// with n-hexadecane, PR): where a feed at the vaporised fraction asked lies
// in the three-phase state of vapour and two liquids, T(p, eta) and
// p(T, eta) say "in the gap" and give that state. Its temperature
// (pressure) and phases are checked against an independent solve of the
// four equalities of fugacity (textbook PR with Omega_a and Omega_b from
// the critical conditions, R = 8.31451, 30 digits), whose phases share a
// tangent plane no trial phase lies below.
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
    cubicref::Comp light, heavy;
    double kij;
    bool isobar;        // T sought at fixed p, else p at fixed T
    double fixed;       // kPa or K
    double sought;      // the three-phase T (K) or p (kPa)
    double xA, xB, y;   // the light component in the liquids and the vapour
    double z, eta;      // the light component in the feed, its vaporised fraction
};

const cubicref::Comp kThreePhaseN2 = cubicref::Of(testsupport::kNitrogen);
const cubicref::Comp kThreePhaseC16{723.0, 1400, 0.718};
const cubicref::Comp kThreePhaseC6{507.6, 3025, 0.301};

// The liquid part of each feed at its eta lies between the liquids. Feeds
// of z(N2) 0.95 have a bubble point whose liquid splits; z 0.5 has no
// bubble point at 1608 kPa or 112.4 K, and the search from that of z 0.9
// at 1608 kPa does not settle: the state is found from other liquids.
const ThreePhaseCase kThreePhaseCases[] = {
    {"N2/CO2 1409.26179 kPa", kThreePhaseN2, cubicref::Of(testsupport::kCarbonDioxide), -0.02, true,
     1409.26179, 109.473347, 0.990241, 0.03972236, 0.99995594, 0.95, 0.9},
    {"N2/CO2 1608.48318 kPa", kThreePhaseN2, cubicref::Of(testsupport::kCarbonDioxide), -0.02, true,
     1608.48318, 111.785467, 0.9901704, 0.04267904, 0.99993167, 0.95, 0.9},
    {"N2/CO2 112.380934 K", kThreePhaseN2, cubicref::Of(testsupport::kCarbonDioxide), -0.02, false,
     112.380934, 1662.88198, 0.9901747, 0.04344936, 0.99992353, 0.95, 0.9},
    {"N2/C2 2466.06619 kPa", kThreePhaseN2, cubicref::Of(testsupport::kEthane), 0.05, true,
     2466.06619, 120.527392, 0.9690407, 0.2824178, 0.9991402, 0.95, 0.9},
    {"N2/CO2 1608.48318 kPa z 0.5", kThreePhaseN2, cubicref::Of(testsupport::kCarbonDioxide), -0.02,
     true, 1608.48318, 111.785467, 0.9901704, 0.04267904, 0.99993167, 0.5, 0.3},
    {"N2/CO2 112.380934 K z 0.5", kThreePhaseN2, cubicref::Of(testsupport::kCarbonDioxide), -0.02,
     false, 112.380934, 1662.88198, 0.9901747, 0.04344936, 0.99992353, 0.5, 0.3},
    {"N2/CO2 1608.48318 kPa z 0.9", kThreePhaseN2, cubicref::Of(testsupport::kCarbonDioxide), -0.02,
     true, 1608.48318, 111.785467, 0.9901704, 0.04267904, 0.99993167, 0.9, 0.3},
    // At eta 0 the feed between the liquids reaches the three-phase state
    // before any vapour forms: on heating at p, on expansion at T.
    {"N2/CO2 1608.48318 kPa z 0.2 eta 0", kThreePhaseN2, cubicref::Of(testsupport::kCarbonDioxide),
     -0.02, true, 1608.48318, 111.785467, 0.9901704, 0.04267904, 0.99993167, 0.2, 0},
    {"N2/CO2 112.380934 K z 0.5 eta 0", kThreePhaseN2, cubicref::Of(testsupport::kCarbonDioxide),
     -0.02, false, 112.380934, 1662.88198, 0.9901747, 0.04344936, 0.99992353, 0.5, 0},
    {"N2/C3 1601.68715 kPa z 0.8", kThreePhaseN2, cubicref::Of(testsupport::kPropane), 0.08, true,
     1601.68715, 111.530286, 0.99715376, 0.13631797, 0.99999749, 0.8, 0.5},
    {"N2/C3 116.679964 K z 0.95", kThreePhaseN2, cubicref::Of(testsupport::kPropane), 0.08, false,
     116.679964, 2120.45897, 0.99755376, 0.14420156, 0.99999068, 0.95, 0.9},
    // A liquid and a vapour of nearly pure nitrogen (n-butane 4.6e-4 and
    // 2.3e-8; n-decane 1.9e-8 and 2.4e-20), told apart by their density.
    {"N2/nC4 1516.26433 kPa z 0.8", kThreePhaseN2, cubicref::Of(testsupport::kButane), 0.08, true,
     1516.26433, 110.507328, 0.9995373436, 0.1263723657, 0.9999999772, 0.8, 0.5},
    {"N2/nC10 1274.44183 kPa z 0.8", kThreePhaseN2, cubicref::Of(testsupport::kDecane), 0.11, true,
     1274.44183, 107.555947, 0.9999999806, 0.1215552794, 1.0, 0.8, 0.5},
    // Beside the light component's critical point its vapour is denser
    // than the heavy liquid (molar volume 0.86 of it for methane, 0.87 for
    // nitrogen); the light liquid holds 1.6e-6 of n-hexadecane (8e-10 of
    // n-decane), far nearer its pure component than 2^-10.
    {"C1/nC16 4408.66456 kPa z 0.8", cubicref::Of(testsupport::kMethane), kThreePhaseC16, 0.05,
     true, 4408.66456, 189.148047, 1 - 1.613838763e-6, 1 - 0.4022975722, 1 - 3.640746865e-9, 0.8,
     0.5},
    {"N2/nC10 3048.19751 kPa z 0.95", kThreePhaseN2, cubicref::Of(testsupport::kDecane), 0.11, true,
     3048.19751, 123.8725789, 1 - 7.998404483e-10, 1 - 0.8629633994, 1.0, 0.95, 0.9},
    // Above the light component's critical pressure (4599 and 3398 kPa):
    // on the line from below it.
    {"C1/nC6 4749.40 kPa z 0.95", cubicref::Of(testsupport::kMethane), kThreePhaseC6, 0.03, true,
     4749.40, 192.1211058, 1 - 0.00256710712, 1 - 0.276078153, 1 - 0.0006071240721, 0.95, 0.5},
    {"N2/C2 3551.68 kPa z 0.8", kThreePhaseN2, cubicref::Of(testsupport::kEthane), 0.05, true,
     3551.68, 128.3161202, 1 - 0.01556490783, 1 - 0.7077739498, 1 - 0.004613466625, 0.8, 0.5},
};

}  // namespace

TEST(PhiPhiThreePhase, FeedInTheThreePhaseStateIsInTheGap) {
    for (const ThreePhaseCase& c : kThreePhaseCases) {
        ThermoState st = phiphitest::BinaryState(true, c.light, c.heavy, c.kij);
        const cubicref::Mixture ref = phiphitest::ReferenceOf(st);
        for (const std::vector<double>& z : phiphitest::ExactAndRounded(c.z, 1 - c.z)) {
            SCOPED_TRACE(std::string(c.name) + (z[1] == c.z ? " exact" : " 32-bit"));
            ThreePhaseRec r;
            double t0 = 0;
            const float v = c.isobar ? CalcTFromPEta(st, c.fixed, c.eta, z, t0,
                                                     std::vector<double>(3, 0.0), &r)
                                     : CalcPFromTEta(st, c.fixed, c.eta, z, &r);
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

namespace {

// T(p, eta) of the feed z on a fresh state, then on another state after
// the calls others makes on it: "in the gap" with the same three-phase
// state, to the last bit.
template <class State, class Others>
void ExpectThreePhaseAsFresh(const State& state, double p, double eta, const std::vector<double>& z,
                             const Others& others) {
    const std::vector<double> y(3, 0.0);
    ThermoState fresh = state();
    double t0 = 0;
    ThreePhaseRec a;
    ASSERT_EQ(CalcTFromPEta(fresh, p, eta, z, t0, y, &a), kFeedInMiscibilityGap);
    ASSERT_TRUE(a.Known);
    ThermoState used = state();
    others(used);
    ThreePhaseRec b;
    t0 = 0;
    EXPECT_EQ(CalcTFromPEta(used, p, eta, z, t0, y, &b), kFeedInMiscibilityGap);
    ASSERT_TRUE(b.Known);
    EXPECT_EQ(b.T, a.T);
    EXPECT_EQ(b.XA, a.XA);
    EXPECT_EQ(b.XB, a.XB);
    EXPECT_EQ(b.YV, a.YV);
}

}  // namespace

// The state does not depend on the feed, and its search from liquids beside
// the pure components is kept per p: a call after others at the same p
// (other feeds and eta) gives what a fresh one gives, to the last bit.
TEST(PhiPhiThreePhase, SameAnswerAfterOtherCalls) {
    const double p = 1608.48318;
    ExpectThreePhaseAsFresh(
        [] {
            return phiphitest::BinaryState(true, cubicref::Of(testsupport::kNitrogen),
                                           cubicref::Of(testsupport::kCarbonDioxide), -0.02);
        },
        p, 0.3, {0, 0.5, 0.5},
        [&](ThermoState& used) {
            for (const double z1 : {0.7, 0.2, 0.995}) {
                ThreePhaseRec r;
                double t0 = 0;
                CalcTFromPEta(used, p, 0.6, {0, z1, 1 - z1}, t0, std::vector<double>(3, 0.0), &r);
            }
        });
}

// The line above methane's critical pressure is traced once per model: a
// call after others on it (one beyond its end near 4819.1 kPa, where the
// independent solve's methane-rich liquid and vapour become one) gives what
// a fresh one gives, to the last bit.
TEST(PhiPhiThreePhase, SameAnswerOnTheLineAfterOtherCalls) {
    const std::vector<double> z{0, 0.95, 0.05};
    ExpectThreePhaseAsFresh(
        [] {
            return phiphitest::BinaryState(true, cubicref::Of(testsupport::kMethane), kThreePhaseC6,
                                           0.03);
        },
        4749.40, 0.5, z,
        [&](ThermoState& used) {
            for (const double p : {4850.0, 4600.0, 4800.0}) {
                ThreePhaseRec r;
                double t0 = 0;
                CalcTFromPEta(used, p, 0.5, z, t0, std::vector<double>(3, 0.0), &r);
                EXPECT_EQ(r.Known, p < 4819.1) << p;
            }
        });
}

// Just above the three-phase temperature at 4408.66456 kPa (189.148 K, the
// state of the table above) the feed of z 0.8 splits into the methane
// vapour and the heavy liquid up to methane's critical temperature, the
// vapour the denser by molar volume (0.89 to 0.99 of the liquid's) but
// gas-like (above the critical volume per co-volume). T(p, eta) against the
// independent split (its liquid stable by the tangent-plane scan).
TEST(PhiPhiThreePhase, DenseVapourAboveTheLineASplit) {
    ThermoState st =
        phiphitest::BinaryState(true, cubicref::Of(testsupport::kMethane), kThreePhaseC16, 0.05);
    const struct {
        double eta, T;
    } cases[] = {{0.505, 189.339831926}, {0.51, 189.7846294}, {0.519, 190.598072317}};
    for (const std::vector<double>& z : phiphitest::ExactAndRounded(0.8, 0.2)) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.eta);
            double t0 = 0;
            ThreePhaseRec r;
            const float T =
                CalcTFromPEta(st, 4408.66456, c.eta, z, t0, std::vector<double>(3, 0.0), &r);
            EXPECT_NEAR(T, c.T, 2e-7 * c.T);
            EXPECT_FALSE(r.Known);
            EXPECT_GT(st.work.VapourComposition[1], 0.999999);
        }
    }
}
