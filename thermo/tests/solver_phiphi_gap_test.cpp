// phi-phi binaries whose liquid the cubic equation of state splits (water
// with methanol or acetone, Peng-Robinson at kij 0): no T-p-eta(V) result
// has an unstable phase; where the search finds no stable split the answer
// is "in the gap", as in the gamma-phi concept. The stability of every
// phase reported is judged by the textbook cubic of reference_eos.h on a
// grid of trial phases (the root of lower Gibbs energy), nothing of the
// engine.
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

namespace {

struct Case {
    const char* name;
    cubicref::Comp a, b;  // critical data: water (1) and the other (2)
    double p;             // kPa
};

// The published critical data of the sample table.
const Case kCases[] = {
    {"water-methanol 1 kPa", cubicref::Of(testsupport::kWater),
     cubicref::Of(testsupport::kMethanol), 1.0},
    {"water-methanol 101.325 kPa", cubicref::Of(testsupport::kWater),
     cubicref::Of(testsupport::kMethanol), 101.325},
    {"water-acetone 10 kPa", cubicref::Of(testsupport::kWater), cubicref::Of(testsupport::kAcetone),
     10.0},
};

ThermoState PhiPhi(const Case& c) { return phiphitest::BinaryState(true, c.a, c.b); }

// Smallest tangent-plane distance of the grid's trial phases from the phase
// x2 on its own root (vapour or liquid).
double MinTpd(const cubicref::Mixture& m, double T, double p, double x2, bool vapour) {
    const std::vector<double> x{1 - x2, x2};
    return cubicref::MinTpd(m, T, p, x, m.LnPhi(T, p, x, vapour), refnum::LinearGrid(500));
}

// Whether the equation of state splits some liquid at T and p.
bool SomeLiquidSplits(const cubicref::Mixture& m, double T, double p) {
    for (int k = 1; k < 50; ++k)
        if (MinTpd(m, T, p, k / 50.0, false) < -1e-6) return true;
    return false;
}

}  // namespace

TEST(PhiPhiLiquidSplit, NoResultWithAnUnstablePhase) {
    for (const Case& c : kCases) {
        ThermoState st = PhiPhi(c);
        const cubicref::Mixture ref = phiphitest::ReferenceOf(st);
        for (const double z1 : {0.2, 0.5, 0.8}) {
            for (const std::vector<double>& z : phiphitest::ExactAndRounded(z1, 1 - z1)) {
                SCOPED_TRACE(std::string(c.name) + " z1 " + std::to_string(z1));
                double Tb = 0, VL = 0, VV = 0;
                short warn = 0;
                const double bubble = BubblePointT(st, c.p, z, Tb, std::vector<double>(3, 0.0),
                                                   warn, st.work.KValues, VL, VV);
                bool gap = false;
                for (double eta : {0.0, 0.5, 1.0}) {
                    double ts = 0;
                    const float T = CalcTFromPEta(st, c.p, eta, z, ts, std::vector<double>(3, 0.0));
                    if (T == kFeedInMiscibilityGap) gap = true;
                    if (!(T > 0)) continue;
                    const std::vector<double> x = st.work.LiquidComposition,
                                              y = st.work.VapourComposition;
                    EXPECT_GT(MinTpd(ref, T, c.p, x[2], false), -1e-6) << eta << " T " << T;
                    EXPECT_GT(MinTpd(ref, T, c.p, y[2], true), -1e-6) << eta << " T " << T;
                    // The isothermal flash at a T between there: a stable split or the gap.
                    const float e = CalcEtaFromTP(st, T, c.p, z);
                    if (e > 0 && e < 1) {
                        EXPECT_GT(MinTpd(ref, T, c.p, st.work.LiquidComposition[2], false), -1e-6);
                        EXPECT_GT(MinTpd(ref, T, c.p, st.work.VapourComposition[2], true), -1e-6);
                    }
                }
                // "In the gap" only where the cubic splits a liquid at a
                // temperature of the feed.
                if (gap && bubble > 0) {
                    EXPECT_TRUE(SomeLiquidSplits(ref, bubble, c.p));
                }
            }
        }
    }
}

namespace {

// Independent isothermal flash of the binary by the reference cubic
// (cubicref::Substitute from K0): a split where the substitution settles
// within 5000 passes with eta inside (0, 1).
bool RefFlash(const cubicref::Mixture& m, double T, double p, const std::vector<double>& z,
              const double (&K0)[2], double& eta, double& x2, double& y2) {
    std::vector<double> K{K0[0], K0[1]}, x, y;
    bool settled = false;
    if (!cubicref::Substitute(m, T, p, z, K, eta, x, y, 5000, &settled) || !settled ||
        !(eta > 0 && eta < 1))
        return false;
    x2 = x[1];
    y2 = y[1];
    return true;
}

}  // namespace

// Water with toluene at kij 0 just above the temperature of three phases:
// the vapour is rich in water while Wilson's K-values put both components
// below 1. The isothermal flash finds the split there.
TEST(PhiPhiLiquidSplit, WaterDiluteInHydrocarbonFlashes) {
    const Case c{"water-toluene 10 kPa", cubicref::Of(testsupport::kWater),
                 cubicref::Of(testsupport::kToluene), 10.0};
    ThermoState st = PhiPhi(c);
    const cubicref::Mixture ref = phiphitest::ReferenceOf(st);
    for (const std::vector<double>& z :
         {std::vector<double>{0, 0.05, 0.95}, std::vector<double>{0, 0.05f, 0.95f}}) {
        for (double T : {308.006176, 310.0, 312.0}) {
            SCOPED_TRACE("T " + std::to_string(T) + " z1 " + std::to_string(z[1]));
            double eta = 0, x2 = 0, y2 = 0;
            ASSERT_TRUE(RefFlash(ref, T, c.p, {z[1], z[2]}, {10, 0.9}, eta, x2, y2));
            ASSERT_GT(MinTpd(ref, T, c.p, x2, false), -1e-9);
            ASSERT_GT(MinTpd(ref, T, c.p, y2, true), -1e-9);
            const float e = CalcEtaFromTP(st, T, c.p, z);
            EXPECT_NEAR(e, eta, 1e-5);
            EXPECT_NEAR(st.work.LiquidComposition[2], x2, 1e-5);
            EXPECT_NEAR(st.work.VapourComposition[2], y2, 1e-5);
        }
    }
}


// Water with 2-propanol at 10 MPa above the alcohol's critical temperature:
// the feed has one root and Wilson's K-values both lie below 1; the split
// exists (eta(V) passes 0.5 twice at this T, near 5.8 and 10 MPa).
TEST(PhiPhiLiquidSplit, FeedOfOneRootFlashes) {
    const Case c{"water-2-propanol", cubicref::Of(testsupport::kWater),
                 cubicref::Of(testsupport::kIsopropanol), 10000.0};
    ThermoState st = PhiPhi(c);
    const cubicref::Mixture ref = phiphitest::ReferenceOf(st);
    const double T = 510.461243;
    for (const std::vector<double>& z :
         {std::vector<double>{0, 0.8, 0.2}, std::vector<double>{0, 0.8f, 0.2f}}) {
        for (double p : {9000.0, 10000.0, 11000.0}) {
            SCOPED_TRACE("p " + std::to_string(p) + " z1 " + std::to_string(z[1]));
            double eta = 0, x2 = 0, y2 = 0;
            ASSERT_TRUE(RefFlash(ref, T, p, {z[1], z[2]}, {0.5, 30}, eta, x2, y2));
            ASSERT_GT(MinTpd(ref, T, p, x2, false), -1e-9);
            ASSERT_GT(MinTpd(ref, T, p, y2, true), -1e-9);
            const float e = CalcEtaFromTP(st, T, p, z);
            EXPECT_NEAR(e, eta, 1e-5);
            EXPECT_NEAR(st.work.LiquidComposition[2], x2, 1e-5);
            EXPECT_NEAR(st.work.VapourComposition[2], y2, 1e-5);
        }
    }
}
