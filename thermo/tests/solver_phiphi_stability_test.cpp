// The stability check of phi-phi splits (VerifySplit, PhaseUnstable): a
// bubble point whose liquid forms a second liquid is "in the gap" also where
// that liquid lies beside the vapour in composition (liquid nitrogen under
// its nearly pure vapour), where the Gibbs energy is flat (beside a critical
// point) or where a trace of the vapour carries the imbalance. Every verdict
// is the textbook cubic of cubic_reference.h (kij 0) with a tangent-plane
// grid of trial phases on the root of lower Gibbs energy, nothing of the
// engine; exact and 32-bit feeds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/testsupport/substances.h"
#include "cubic_reference.h"
#include "phiphi_binary_state.h"
#include "thermo/eos/eos.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;

namespace splitstability {

// Critical data of the sample databank.
const cubicref::Comp kWater{cubicref::Of(testsupport::kWater)},
    kButanol{cubicref::Of(testsupport::kButanol)}, kEthanol{cubicref::Of(testsupport::kEthanol)},
    kPentane{cubicref::Of(testsupport::kPentane)}, kBenzene{cubicref::Of(testsupport::kBenzene)},
    kNitrogen{cubicref::Of(testsupport::kNitrogen)},
    kMethanol{cubicref::Of(testsupport::kMethanol)}, kOxygen{cubicref::Of(testsupport::kOxygen)},
    kToluene{cubicref::Of(testsupport::kToluene)}, kTetrachloromethane{556.35, 4560, 0.193},
    kMethane{cubicref::Of(testsupport::kMethane)};

using phiphitest::BinaryState;

// The reference with the engine's (32-bit) critical data.
cubicref::Mixture Reference(const ThermoState& st) {
    cubicref::Mixture m;
    m.pr = st.models.EosCode == kEosPR;
    for (int i = 1; i <= 2; ++i)
        m.comps.push_back(
            {st.mix.CriticalTemperature[i], st.mix.CriticalPressure[i], st.mix.AcentricFactor[i]});
    m.kij = {{0, 0}, {0, 0}};
    return m;
}

// ln(w_i phi_i) of the binary w1 / w2 with the root of lower Gibbs energy.
void LnF(const cubicref::Mixture& m, double T, double p, double w1, double w2, double f[2]) {
    double best = INFINITY;
    for (bool vap : {false, true}) {
        const std::vector<double> l = m.LnPhi(T, p, {w1, w2}, vap);
        const double a = std::log(w1) + l[0], b = std::log(w2) + l[1];
        if (w1 * a + w2 * b < best) {
            best = w1 * a + w2 * b;
            f[0] = a;
            f[1] = b;
        }
    }
}

// Smallest tangent-plane distance of a grid of trial phases (down to 1e-14
// of either component) from the phase x1 / x2 on its own root.
double MinTpd(const cubicref::Mixture& m, double T, double p, double x1, double x2, bool vapour) {
    const std::vector<double> l = m.LnPhi(T, p, {x1, x2}, vapour);
    const double d0 = std::log(x1) + l[0], d1 = std::log(x2) + l[1];
    double lowest = INFINITY;
    for (int k = 0; k <= 3000; ++k) {
        const double e = std::pow(10.0, -14 + 13.0 * (k % 1000) / 1000);
        const double w = k < 1000 ? e : k < 2000 ? 0.1 + 0.8 * (k - 1000) / 1000.0 : 1 - e;
        double f[2];
        LnF(m, T, p, 1 - w, w, f);
        lowest = std::min(lowest, (1 - w) * (f[0] - d0) + w * (f[1] - d1));
    }
    return lowest;
}

// sum K_i x_i of the liquid x at T and p, the vapour y converged by
// substitution from its value on entry.
double SumKx(const cubicref::Mixture& m, double T, double p, const std::vector<double>& x,
             std::vector<double>& y) {
    double s = 0;
    for (int it = 0; it < 3000; ++it) {
        const std::vector<double> k = m.K(T, p, x, y);
        s = k[0] * x[0] + k[1] * x[1];
        double change = 0;
        for (int i = 0; i < 2; ++i) {
            const double yi = k[i] * x[i] / s;
            change = std::max(change, std::fabs(std::log(yi / y[i])));
            y[i] = yi;
        }
        if (change < 1e-13) break;
    }
    return s;
}

// Bubble temperature of x at p in [lo, hi] (one root there), by bisection;
// y the vapour there (its start on entry).
double BubbleT(const cubicref::Mixture& m, double p, const std::vector<double>& x, double lo,
               double hi, std::vector<double>& y) {
    std::vector<double> ylo = y;
    const double flo = SumKx(m, lo, p, x, ylo) - 1;
    for (int it = 0; it < 60; ++it) {
        const double c = 0.5 * (lo + hi);
        std::vector<double> yc = y;
        const double fc = SumKx(m, c, p, x, yc) - 1;
        ((fc < 0) == (flo < 0) ? lo : hi) = c;
        y = yc;
    }
    return 0.5 * (lo + hi);
}

// Isothermal flash of the binary feed z by substitution from the K-values
// K; false where it ends on one phase.
bool FlashFrom(const cubicref::Mixture& m, double T, double p, const std::vector<double>& z,
               std::vector<double> K, double& eta, std::vector<double>& x, std::vector<double>& y) {
    x.assign(2, 0.0);
    y.assign(2, 0.0);
    for (int it = 0; it < 5000; ++it) {
        eta = cubicref::RachfordRice(z, K);
        for (int i = 0; i < 2; ++i) {
            x[i] = z[i] / (1 + eta * (K[i] - 1));
            y[i] = K[i] * x[i];
        }
        const std::vector<double> k2 = m.K(T, p, x, y);
        double change = 0;
        for (int i = 0; i < 2; ++i) change = std::max(change, std::fabs(std::log(k2[i] / K[i])));
        K = k2;
        if (change < 1e-13) break;
    }
    return std::fabs(std::log(K[0])) > 1e-5 && eta > 0 && eta < 1;
}

std::vector<std::vector<double>> ExactAndSingle(double z2) {
    return {{0, 1 - z2, z2}, {0, static_cast<float>(1 - z2), static_cast<float>(z2)}};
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
        const cubicref::Mixture ref = Reference(st);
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
            // The phases returned pass the reference's tangent plane.
            const std::vector<double> xe = st.work.LiquidComposition, ye = st.work.VapourComposition;
            EXPECT_GT(MinTpd(ref, T, c.p, xe[1], xe[2], false), -1e-6);
            EXPECT_GT(MinTpd(ref, T, c.p, ye[1], ye[2], true), -1e-6);
        }
    }
}

// Water-n-decane (SRK) at 342.854 K and 101.325 kPa: a flash settles on a
// vapour of water and a decane liquid x2 0.784 that liquid water (x2 < 1e-10,
// the distance -1.31, a liquid beside the vapour in composition) lies below. The engine returns no split with
// an unstable phase: a stable one, or the gap.
TEST(PhiPhiSplitStability, FlashSplitWithALiquidBesideItsVapour) {
    ThermoState st = BinaryState(false, kWater, {617.7, 2110, 0.49});
    const cubicref::Mixture ref = Reference(st);
    const double T = 342.854237, p = 101.325;
    double eta = 0;
    std::vector<double> x, y;
    ASSERT_TRUE(FlashFrom(ref, T, p, {0.5, 0.5}, {4.5, 0.026}, eta, x, y));
    ASSERT_NEAR(x[1], 0.784246, 1e-5);
    ASSERT_LT(MinTpd(ref, T, p, x[0], x[1], false), -1.3);
    for (const std::vector<double>& z : ExactAndSingle(0.5)) {
        const float e = CalcEtaFromTP(st, T, p, z);
        if (e > 0 && e < 1) {
            const std::vector<double> xe = st.work.LiquidComposition,
                                      ye = st.work.VapourComposition;
            EXPECT_GT(MinTpd(ref, T, p, xe[1], xe[2], false), -1e-6);
            EXPECT_GT(MinTpd(ref, T, p, ye[1], ye[2], true), -1e-6);
        } else {
            EXPECT_EQ(e, kFeedInMiscibilityGap);
        }
    }
}

// Toluene-nitrogen (PR) at 95.28 K and 1 kPa: the vapour holds toluene at
// 3.5e-16, which decides whether it is saturated. The reference flash is
// a stable split the engine returns; the same split with that trace 0.1 %
// too high (|K x - y| 3e-19) is no equilibrium.
TEST(PhiPhiSplitStability, TraceOfTheVapourOutOfBalanceIsNoEquilibrium) {
    ThermoState st = BinaryState(true, kToluene, kNitrogen);
    const cubicref::Mixture ref = Reference(st);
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

}  // namespace splitstability
