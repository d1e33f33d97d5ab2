// The stability check of phi-phi splits (VerifySplit, PhaseUnstable): a
// bubble point whose liquid forms a second liquid is "in the gap" also where
// that liquid lies beside the vapour in composition (liquid nitrogen under
// its nearly pure vapour), where the Gibbs energy is flat (beside a critical
// point) or where a trace of the vapour carries the imbalance. Every verdict
// is the textbook cubic of reference_eos.h (kij 0) with a tangent-plane
// grid of trial phases on the root of lower Gibbs energy, nothing of the
// engine; exact and 32-bit feeds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/testsupport/substances.h"
#include "phiphi_binary_state.h"
#include "thermo/eos/eos.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

using namespace thermo;

namespace splitstability {

// Critical data of the sample databank.
const cubicref::Comp kWater{cubicref::Of(testsupport::kWater)},
    kButanol{cubicref::Of(testsupport::kButanol)}, kEthanol{cubicref::Of(testsupport::kEthanol)},
    kPentane{cubicref::Of(testsupport::kPentane)}, kBenzene{cubicref::Of(testsupport::kBenzene)},
    kNitrogen{cubicref::Of(testsupport::kNitrogen)},
    kMethanol{cubicref::Of(testsupport::kMethanol)}, kOxygen{cubicref::Of(testsupport::kOxygen)},
    kToluene{cubicref::Of(testsupport::kToluene)},
    kTetrachloromethane{cubicref::Of(testsupport::kTetrachloromethane)},
    kMethane{cubicref::Of(testsupport::kMethane)}, kDecane{cubicref::Of(testsupport::kDecane)},
    kHexane{cubicref::Of(testsupport::kHexane)};

using phiphitest::BinaryState;

// The reference with the engine's (32-bit) critical data.
using phiphitest::ReferenceOf;

// Smallest tangent-plane distance of a grid of trial phases (down to 1e-14
// of either component) from the phase x1 / x2 on its own root.
double MinTpd(const cubicref::Mixture& m, double T, double p, double x1, double x2, bool vapour) {
    const std::vector<double> x{x1, x2};
    return cubicref::MinTpd(m, T, p, x, m.LnPhi(T, p, x, vapour), refnum::EndsGrid());
}

// Bubble temperature of x at p in [lo, hi] (one root there), by bisection
// on sum x K - 1 of the settled vapour; y the vapour there (its start on
// entry).
double BubbleT(const cubicref::Mixture& m, double p, const std::vector<double>& x, double lo,
               double hi, std::vector<double>& y) {
    auto sumKx = [&](double T, std::vector<double>& v) {
        return cubicref::IncipientSum(m, T, p, x, false, v, true, 3000, 1e-13);
    };
    std::vector<double> ylo = y;
    const double flo = sumKx(lo, ylo) - 1;
    for (int it = 0; it < 60; ++it) {
        const double c = 0.5 * (lo + hi);
        std::vector<double> yc = y;
        const double fc = sumKx(c, yc) - 1;
        ((fc < 0) == (flo < 0) ? lo : hi) = c;
        y = yc;
    }
    return 0.5 * (lo + hi);
}

// Isothermal flash of the binary feed z by substitution from the K-values
// K (cubicref::Substitute); false where it ends on one phase.
bool FlashFrom(const cubicref::Mixture& m, double T, double p, const std::vector<double>& z,
               std::vector<double> K, double& eta, std::vector<double>& x, std::vector<double>& y) {
    if (!cubicref::Substitute(m, T, p, z, K, eta, x, y, 5000)) return false;
    return std::fabs(std::log(K[0])) > 1e-5 && eta > 0 && eta < 1;
}

std::vector<std::vector<double>> ExactAndSingle(double z2) {
    return phiphitest::ExactAndRounded(1 - z2, z2);
}

// The phases of the engine's split pass the reference's tangent plane.
void ExpectStablePhases(const cubicref::Mixture& ref, double T, double p, const ThermoState& st) {
    const std::vector<double>& x = st.work.LiquidComposition;
    const std::vector<double>& y = st.work.VapourComposition;
    EXPECT_GT(MinTpd(ref, T, p, x[1], x[2], false), -1e-6);
    EXPECT_GT(MinTpd(ref, T, p, y[1], y[2], true), -1e-6);
}

struct BubbleCase {
    const char* name;
    bool pr;
    cubicref::Comp a, b;
    double p, z2;     // kPa; feed of component 2
    double lo, hi;    // K, bracket of the feed's bubble temperature
    double y2;        // start of the vapour there
    bool splits;      // the independent grid finds a second liquid there
};

// The bubble points of the homogeneous feed, and whether the reference finds
// its liquid unstable there (the smallest distance in the comment).
const BubbleCase kBubbleCases[] = {
    // Beside the critical point: a second liquid x2 0.130 (-1.8e-4) between
    // the feed and its vapour y2 0.173.
    {"water-1-butanol PR 10 MPa", true, kWater, kButanol, 10000, 0.05, 565.5, 566.2, 0.17, true},
    // A flat stretch: the substitution crawls towards x2 0.47 (-6.9e-4).
    // A second liquid x2 0.889 beside the feed, -4.9e-5 below its plane.
    {"tetrachloromethane-methane PR 101.325 kPa", true, kTetrachloromethane, kMethane, 101.325,
     0.8, 110, 114, 1 - 1e-10, true},
    {"ethanol-n-pentane SRK 10 kPa", false, kEthanol, kPentane, 10, 0.2, 255, 265, 0.9, true},
    // Liquid nitrogen (x2 0.99999, -0.095) beside the vapour of nitrogen
    // below its boiling point.
    {"benzene-nitrogen PR 101.325 kPa", true, kBenzene, kNitrogen, 101.325, 0.05, 70, 80, 1 - 1e-8,
     true},
    {"benzene-nitrogen PR 1 MPa", true, kBenzene, kNitrogen, 1000, 0.2, 87.31, 88, 1 - 1e-8, true},
    // A bubble point at 15.7 K / 14.5 K of a liquid that is anything but one
    // (-51 / -54); none of the feed lies higher.
    {"methanol-oxygen SRK 10 kPa", false, kMethanol, kOxygen, 10, 0.05, 14, 17, 1 - 1e-8, true},
    {"water-oxygen PR 1 kPa", true, kWater, kOxygen, 1, 0.5, 13, 16, 1 - 1e-8, true},
    // Stable bubble points of the same pairs.
    {"ethanol-n-pentane SRK 10 kPa, x2 0.05", false, kEthanol, kPentane, 10, 0.05, 270, 280, 0.86,
     false},
    {"ethanol-n-pentane SRK 10 kPa, x2 0.95", false, kEthanol, kPentane, 10, 0.95, 250, 260, 0.99,
     false},
    {"benzene-nitrogen PR 101.325 kPa, x2 0.001", true, kBenzene, kNitrogen, 101.325, 0.001, 230,
     245, 0.99, false},
};

TEST(PhiPhiSplitStability, BubblePointOfALiquidThatSplitsIsInTheGap) {
    for (const BubbleCase& c : kBubbleCases) {
        ThermoState st = BinaryState(c.pr, c.a, c.b);
        const cubicref::Mixture ref = ReferenceOf(st);
        const std::vector<double> x{1 - c.z2, c.z2};
        std::vector<double> y{1 - c.y2, c.y2};
        const double Tb = BubbleT(ref, c.p, x, c.lo, c.hi, y);
        const double tl = MinTpd(ref, Tb, c.p, x[0], x[1], false),
                     tv = MinTpd(ref, Tb, c.p, y[0], y[1], true);
        SCOPED_TRACE(std::string(c.name) + ": reference bubble T " + std::to_string(Tb) +
                     ", tpd liquid " + std::to_string(tl) + " vapour " + std::to_string(tv));
        ASSERT_EQ(tl < -1e-5, c.splits);
        for (const std::vector<double>& z : ExactAndSingle(c.z2)) {
            double ts = 0;
            const float T = CalcTFromPEta(st, c.p, 0, z, ts, std::vector<double>(3, 0.0));
            if (c.splits) {
                EXPECT_EQ(T, kFeedInMiscibilityGap) << "z2 " << z[2];
                continue;
            }
            EXPECT_NEAR(T, Tb, 1e-4) << "z2 " << z[2];
            ExpectStablePhases(ref, T, c.p, st);
        }
    }
}

// Water-n-decane (SRK) at 342.854 K and 101.325 kPa: a flash settles on a
// vapour of water and a decane liquid x2 0.784 that liquid water (x2 < 1e-10,
// the distance -1.31, a liquid beside the vapour in composition) lies below. The engine returns no split with
// an unstable phase: a stable one, or the gap.
TEST(PhiPhiSplitStability, FlashSplitWithALiquidBesideItsVapour) {
    ThermoState st = BinaryState(false, kWater, kDecane);
    const cubicref::Mixture ref = ReferenceOf(st);
    const double T = 342.854237, p = 101.325;
    double eta = 0;
    std::vector<double> x, y;
    ASSERT_TRUE(FlashFrom(ref, T, p, {0.5, 0.5}, {4.5, 0.026}, eta, x, y));
    ASSERT_NEAR(x[1], 0.784246, 1e-5);
    ASSERT_LT(MinTpd(ref, T, p, x[0], x[1], false), -1.3);
    for (const std::vector<double>& z : ExactAndSingle(0.5)) {
        const float e = CalcEtaFromTP(st, T, p, z);
        if (e > 0 && e < 1) {
            ExpectStablePhases(ref, T, p, st);
        } else {
            EXPECT_EQ(e, kFeedInMiscibilityGap);
        }
    }
}

// Liquids about the top of their gap of two liquids: n-hexane-methanol (PR,
// kij 0.1) at 5 MPa (some 404.1 K, x2 0.825) and methane-n-hexane (PR, kij
// 0.03) at 100 kPa (near 103 K and x2 0.135, far below hexane's melting
// point but a state of the cubic). Just inside the gap the second liquid
// lies a few hundredths away and only 1e-6 to 1e-5 below the plane; the
// trials crawl along the flat Gibbs energy towards it, their distance at
// rest long before their composition. The engine's test of each liquid
// agrees with the reference grid wherever that is below the plane by 2e-6
// or more, or on it.
struct GapTopCase {
    const char* name;
    bool pr;
    cubicref::Comp a, b;
    double kij, p;
    std::vector<double> temperatures;
    double x2From, x2Step;
};

TEST(PhiPhiSplitStability, LiquidBesideTheTopOfItsGap) {
    const GapTopCase cases[] = {
        {"n-hexane-methanol",
         true,
         kHexane,
         kMethanol,
         0.1,
         5000,
         {403.25, 403.5, 403.75, 404.0, 404.25, 404.5},
         0.78,
         0.0025},
        {"methane-n-hexane",
         true,
         kMethane,
         kHexane,
         0.03,
         100,
         {102.25, 102.5, 102.75, 103.0, 103.25, 103.5},
         0.095,
         0.002},
    };
    const std::vector<double> trials = refnum::LogitGrid(-12, 12, 0.01);
    for (const GapTopCase& c : cases) {
        SCOPED_TRACE(c.name);
        ThermoState st = BinaryState(c.pr, c.a, c.b, c.kij);
        const cubicref::Mixture ref = ReferenceOf(st);
        int unstable = 0, close = 0, stable = 0;
        for (double T : c.temperatures) {
            for (int k = 0; k <= 40; ++k) {
                const double x2 = c.x2From + c.x2Step * k;
                const std::vector<double> x{1 - x2, x2};
                double at = 0;
                const double tpd =
                    cubicref::MinTpd(ref, T, c.p, x, ref.LnPhi(T, c.p, x, false), trials, &at);
                if (tpd > -2e-6 && tpd < -1e-8) continue;  // too shallow for either verdict
                const bool splits = tpd < -2e-6;
                EXPECT_EQ(PhaseUnstable(st, T, c.p, {0.0, 1 - x2, x2}, false), splits)
                    << "T " << T << " x2 " << x2 << " reference tpd " << tpd << " at x2 " << at;
                if (splits) {
                    ++unstable;
                    if (std::fabs(at - x2) < 0.05) ++close;
                } else {
                    ++stable;
                }
            }
        }
        // The grid holds both verdicts, and second liquids within 0.05.
        EXPECT_GE(close, 10);
        EXPECT_GE(unstable, close);
        EXPECT_GE(stable, 50);
    }
}

// Methane-n-hexane (PR, kij 0.03; Tc 190.56 / 507.6 K, pc 4,599 / 3,025
// kPa, omega 0.011 / 0.301), z1 0.86, just below the top of the gap of two
// liquids: at 102.7 K and 100 kPa the textbook cubic splits the feed into
// liquids x1 0.8455 and 0.8824 (the feed 3.6e-6 below its plane); at
// 44.06 kPa, just above the three-phase pressure and at the feed's
// metastable bubble point, the feed lies 4.1e-6 below its plane. The flash
// and p(T, eta 0) give the gap.
TEST(PhiPhiSplitStability, FeedJustInsideTheTopOfItsGap) {
    ThermoState st = BinaryState(true, {190.56, 4599, 0.011}, {507.6, 3025, 0.301}, 0.03);
    const cubicref::Mixture ref = ReferenceOf(st);
    const double T = 102.7, z2 = 0.14;
    for (double p : {44.06, 100.0}) {
        double x2 = 0, y2 = 0;
        ASSERT_TRUE(cubicref::HullSplit(ref, T, p, z2, refnum::LogitGrid(-16, 16, 0.0005), x2, y2))
            << "p " << p;
        EXPECT_TRUE(scanref::LiquidLike(ref, T, p, x2) && scanref::LiquidLike(ref, T, p, y2))
            << "p " << p << " x2 " << x2 << " y2 " << y2;
        EXPECT_LT(MinTpd(ref, T, p, 1 - z2, z2, false), -2e-6) << "p " << p;
    }
    for (const std::vector<double>& z : ExactAndSingle(z2)) {
        EXPECT_EQ(CalcEtaFromTP(st, T, 100, z), kFeedInMiscibilityGap) << "z2 " << z[2];
        EXPECT_EQ(CalcPFromTEta(st, T, 0, z), kFeedInMiscibilityGap) << "z2 " << z[2];
    }
}

// Toluene-nitrogen (PR) at 95.28 K and 1 kPa: the vapour holds toluene at
// 3.5e-16, which decides whether it is saturated. The reference flash is
// a stable split the engine returns; the same split with that trace 0.1 %
// too high (|K x - y| 3e-19) is no equilibrium.
TEST(PhiPhiSplitStability, TraceOfTheVapourOutOfBalanceIsNoEquilibrium) {
    ThermoState st = BinaryState(true, kToluene, kNitrogen);
    const cubicref::Mixture ref = ReferenceOf(st);
    const double T = 95.279292, p = 1;
    double eta = 0;
    std::vector<double> x, y;
    ASSERT_TRUE(cubicref::Flash(ref, T, p, {0.95, 0.05}, eta, x, y));
    ASSERT_GT(MinTpd(ref, T, p, x[0], x[1], false), -1e-9);
    ASSERT_GT(MinTpd(ref, T, p, y[0], y[1], true), -1e-9);
    ASSERT_LT(y[0], 1e-15);
    for (const std::vector<double>& z : ExactAndSingle(0.05)) {
        const float e = CalcEtaFromTP(st, T, p, z);
        EXPECT_NEAR(e, eta, 1e-5);
        EXPECT_NEAR(st.work.VapourComposition[1] / y[0], 1, 1e-5);
    }
    const std::vector<double> z{0, 0.95, 0.05};
    for (double off : {1.0, 1.001}) {
        st.work.LiquidComposition = {0, x[0], x[1]};
        st.work.VapourComposition = {0, y[0] * off, y[1]};
        const SplitVerdict v = VerifySplit(st, T, p, eta, z);
        EXPECT_EQ(v == SplitVerdict::Stable, off == 1.0) << off;
    }
}

// The quick proof of a binary phase's stability by the convex curve of its
// Gibbs energy proves the ordinary liquids and gases beyond the phase
// envelope of methane / n-butane (where the cubic has one root), and never
// a phase the reference's tangent-plane scan finds unstable: a gap of two
// liquids, a feed inside the vapour-liquid range, and the narrow, shallow
// gap beside the mixture critical point of methane / propane (a trial near
// w2 0.78 below the plane of the feed z2 0.9, between two coarse points of
// the curve). 32-bit feeds.
TEST(PhiPhiSplitStability, CurveProvesOnlyStablePhases) {
    const cubicref::Comp methane{190.56, 4599, 0.011}, propane{369.83, 4248, 0.152},
        butane{425.12, 3796, 0.2}, hexane{507.6, 3025, 0.301}, water{647.1, 22064, 0.345};
    struct Case {
        const char* what;
        bool pr;
        cubicref::Comp a, b;
        double kij, T, p, z1;
        bool unstable;  // by the reference
    };
    const Case cases[] = {
        {"cold liquid methane / n-butane", false, methane, butane, 0, 100, 10000, 0.5, false},
        {"liquid methane / n-butane at 20 K", false, methane, butane, 0, 20, 12000, 0.5, false},
        {"gas methane / n-butane", false, methane, butane, 0, 600, 14000, 0.5, false},
        {"compressed liquid methane / n-butane", false, methane, butane, 0, 150, 14000, 0.5, false},
        {"beside the critical point", true, methane, propane, 0, 352.624, 4641.59, 0.1, true},
        {"inside the vapour-liquid range", false, methane, butane, 0, 300, 5000, 0.5, true},
        {"two liquids water / n-hexane", false, water, hexane, 0.5, 300, 1000, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThermoState st = BinaryState(c.pr, c.a, c.b, c.kij);
        const cubicref::Mixture m = ReferenceOf(st);
        const float z1 = static_cast<float>(c.z1), z2 = static_cast<float>(1 - c.z1);
        ASSERT_EQ(scanref::Unstable(scanref::FeedTpd(m, c.T, c.p, z2), z2), c.unstable);
        EXPECT_EQ(PhaseStableByCurve(st, c.T, c.p, {0, z1, z2}), !c.unstable);
    }
}

}  // namespace splitstability
