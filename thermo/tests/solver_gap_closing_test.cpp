// Ethanol / n-pentane under modified UNIFAC a kelvin below the upper
// critical solution temperature of its liquid gap (about 255.2 K): the
// concave stretch of GM(x2) is some 0.014 wide, narrower than any fixed
// grid of liquids, and the gap only 1e-8 RT deep. The gap is checked
// against a binodal solved here (lower convex hull of the model's Gibbs
// energy on a fine grid, Newton on equal ln(x_i gamma_i)); the flash of a
// feed whose liquid crosses the gap at 10 kPa against the three-phase
// state solved here (that binodal, Wagner vapour pressures in double
// precision, ideal gas). Only the activity coefficients come from the
// engine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "named_mixtures.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/lle.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

namespace gapclosing {

using namespace thermo;

constexpr const char* kPentane = "109-66-0";

bool Mu(ThermoState& st, double T, double x2, double mu[2]) {
    std::vector<double> x{0.0, 1 - x2, x2}, g;
    short status = 0;
    CalcGamma(st, T, x, g, status);
    if (status != 0 || g.size() < 3) return false;
    mu[0] = std::log((1 - x2) * g[1]);
    mu[1] = std::log(x2 * g[2]);
    return std::isfinite(mu[0] + mu[1]);
}

// The binodal x2 of the gap at T inside [lo, hi]: the widest edge of the
// lower convex hull of g = sum x_i mu_i on a grid of 4000 liquids, its ends
// polished by Newton on mu_i(a) = mu_i(b). False without a gap there.
bool Binodal(ThermoState& st, double T, double lo, double hi, double& a, double& b) {
    std::vector<refnum::HullPoint> points;
    constexpr int kGrid = 4000;
    for (int k = 0; k <= kGrid; ++k) {
        const double x = lo + (hi - lo) * k / kGrid;
        double m[2];
        if (!Mu(st, T, x, m)) return false;
        points.push_back({x, (1 - x) * m[0] + x * m[1]});
    }
    const std::vector<refnum::HullPoint> hull = refnum::LowerHull(points);
    double width = 0;
    for (std::size_t i = 0; i + 1 < hull.size(); ++i)
        if (hull[i + 1].x - hull[i].x > width) {
            width = hull[i + 1].x - hull[i].x;
            a = hull[i].x;
            b = hull[i + 1].x;
        }
    if (!(width > 5 * (hi - lo) / kGrid)) return false;
    bool valued = true;
    auto residual = [&](const double u[2], double r[2]) {
        double ma[2] = {}, mb[2] = {};
        valued = Mu(st, T, u[0], ma) && Mu(st, T, u[1], mb);
        r[0] = ma[0] - mb[0];
        r[1] = ma[1] - mb[1];
        return valued;
    };
    double u[2] = {a, b};
    if (!refnum::NewtonForward2(residual, u, 1e-7, 1e-13, 100) && !valued) return false;
    a = u[0];
    b = u[1];
    return b - a > 1e-3;
}

TEST(GapClosing, GapFoundAtEveryTemperatureBelowTheCriticalSolutionPoint) {
    ThermoState st;
    ASSERT_TRUE(namedmix::TableBinary(namedmix::kEthanol, kPentane, 20, st));
    // 32-bit temperatures as the paths ask them (a test of the concave
    // stretch from a few liquids and one Newton start missed the gap at
    // some of them).
    int missed = 0;
    for (int k = 0; k <= 120; ++k) {
        const double T = static_cast<float>(254.0 + 1.1 * k / 120 + 1.3e-5 * k);
        double ra = 0, rb = 0, xa = 0, xb = 0;
        ASSERT_TRUE(Binodal(st, T, 0.5, 0.75, ra, rb)) << T;
        std::string msg;
        if (CalcBinaryLLE(st, T, xa, xb, msg) != kTrue) {
            ++missed;
            ADD_FAILURE() << "no gap at " << T << ": " << msg << " (independent " << ra << " " << rb
                          << ")";
            continue;
        }
        EXPECT_NEAR(xa, ra, 1e-7) << T;
        EXPECT_NEAR(xb, rb, 1e-7) << T;
    }
    EXPECT_EQ(missed, 0);
}

// z1 0.2 at 10 kPa: on heating the liquid's x2 falls from the feed's 0.8
// through the gap; at the three-phase temperature the vapour fraction
// jumps across the range the three phases take up. eta 0.5 lies inside
// it: "in the gap", with that three-phase state, at every path.
TEST(GapClosing, FeedWhoseLiquidCrossesTheGapIsInItAtThreePhaseTemperature) {
    ThermoState st;
    ASSERT_TRUE(namedmix::TableBinary(namedmix::kEthanol, kPentane, 20, st));
    const auto p0 = namedmix::ReferenceP0(st);
    constexpr double kP = 10;
    // The three-phase temperature: the bubble pressure of the binodal
    // liquid is kP (bisection on T).
    double T3 = 0, XA = 0, XB = 0, Y2 = 0;
    auto bubble = [&](double T, double& a, double& b, double& y2) {
        EXPECT_TRUE(Binodal(st, T, 0.5, 0.75, a, b));
        double m[2];
        Mu(st, T, a, m);
        const double f1 = std::exp(m[0]) * p0(T, 0), f2 = std::exp(m[1]) * p0(T, 1);
        y2 = f2 / (f1 + f2);
        return f1 + f2 - kP;
    };
    double lo = 254.0, hi = 255.1;
    ASSERT_LT(bubble(lo, XA, XB, Y2), 0);
    ASSERT_GT(bubble(hi, XA, XB, Y2), 0);
    while (hi - lo > 1e-9) {
        const double m = 0.5 * (lo + hi);
        (bubble(m, XA, XB, Y2) < 0 ? lo : hi) = m;
    }
    T3 = 0.5 * (lo + hi);
    bubble(T3, XA, XB, Y2);
    const double z2 = 0.8;
    const double etaB = (z2 - XB) / (Y2 - XB), etaA = (z2 - XA) / (Y2 - XA);
    ASSERT_LT(etaB, 0.5);
    ASSERT_GT(etaA, 0.5);
    for (const std::vector<double>& z :
         {std::vector<double>{0, 0.2, 0.8},
          std::vector<double>{0, static_cast<float>(0.2), static_cast<float>(0.8)}}) {
        SCOPED_TRACE(z[1]);
        ThreePhaseRec r;
        double ts = 0;
        const float T = CalcTFromPEta(st, kP, 0.5, z, ts, {}, &r);
        EXPECT_EQ(T, kFeedInMiscibilityGap);
        EXPECT_TRUE(r.Known);
        EXPECT_NEAR(r.T, T3, 1e-4);
        EXPECT_NEAR(r.XA, XA, 1e-5);
        EXPECT_NEAR(r.XB, XB, 1e-5);
        // Beside the three-phase temperature the split's liquid lies
        // outside the gap: below it on the pentane-rich side with eta
        // under etaB, above it on the ethanol-rich side with eta over etaA.
        for (double dT : {-0.002, 0.002}) {
            const float e = CalcEtaFromTP(st, T3 + dT, kP, z);
            const double x2 = st.work.LiquidComposition[2];
            if (dT < 0) {
                EXPECT_GT(e, 0);
                EXPECT_LT(e, etaB);
                EXPECT_GT(x2, XB);
            } else {
                EXPECT_GT(e, etaA);
                EXPECT_LT(e, 1);
                EXPECT_LT(x2, XA);
            }
        }
    }
}

}  // namespace gapclosing
