// Dew points, T and p of a vaporised fraction and the three-phase
// temperature at the edges of further systems: the water-rich liquid of
// n-hexane / water far above the hexane-rich one, dew points beside the
// heteroazeotrope of n-hexane / ethanol, and methane / propane just below
// the critical pressure of propane.
//
// Reference values: reference_eos.h, Newton's method on the equilibrium
// equations with the model's activity coefficients and the Wagner vapour
// pressures in double precision (ideal gas), or the textbook cubic of
// reference_eos.h; of its solutions only those with a stable liquid count
// (tangent-plane distance on a fine grid). Feeds also as the flash window
// keeps them: amounts and pressure in single precision.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "named_mixtures.h"
#include "phiphi_binary_state.h"
#include "solver_test_support.h"
#include "thermo/solvers/flash_common.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

using namespace thermo;
using solvertest::kAtm;

namespace {

// The feed z2 exactly, or as the flash window keeps it: amounts in single
// precision divided by their single-precision sum.
std::vector<double> Feed(double z2, bool single) {
    return single ? solvertest::FlashWindowFeed(1 - z2, z2) : std::vector<double>{0.0, 1 - z2, z2};
}

double Single(double v) { return static_cast<float>(v); }

double TFromPEta(ThermoState& st, double p, double eta, const std::vector<double>& z,
                 ThreePhaseRec* r = nullptr) {
    double t = 0;
    return CalcTFromPEta(st, p, eta, z, t, std::vector<double>(3, 0.0), r);
}

ThermoState HexaneWater(int geModel) {
    ThermoState st;
    EXPECT_TRUE(namedmix::TableBinary(namedmix::kHexane, namedmix::kWater, geModel, st));
    return st;
}

}  // namespace

// n-hexane (1) / water (2) at 101.325 kPa, vapours with z2 = 0.28 ... 0.40
// and eta(V) of 0.99 ... 1: the vapour condenses to the water-rich liquid
// (x2 about 0.9999) some 6 to 15 K above the three-phase temperature; the
// hexane-rich split the iterations find first has an unstable liquid. At
// eta(V) = 0.9 the z2 = 0.28 feed is three-phase: its stable-liquid split
// would lie below the three-phase line (the reference finds a water-rich
// liquid beyond the gap edge).
TEST(GapEdges, HexaneWaterCondensesToTheWaterRichLiquid) {
    for (int model : {21, 20}) {
        ThermoState st = HexaneWater(model);
        const binref::LnKFn lnK = namedmix::ReferenceLnK(st);
        const binref::GammaFn gamma = namedmix::ReferenceGamma(st);
        for (double z2 : {0.28, 0.32, 0.36, 0.40}) {
            for (double eta : {0.99, 0.999, 1.0}) {
                binref::State ref{341, kAtm, 0.9999, z2};
                ASSERT_TRUE(binref::Split(lnK, true, z2, eta, ref))
                    << model << " " << z2 << " " << eta << " " << ref.T << " " << ref.x2;
                ASSERT_TRUE(binref::LiquidStable(gamma, ref.T, ref.x2));
                for (bool single : {false, true}) {
                    SCOPED_TRACE("model " + std::to_string(model) + " z2 " + std::to_string(z2) +
                                 " eta " + std::to_string(eta) + (single ? " single" : ""));
                    const std::vector<double> z = Feed(z2, single);
                    const double P = single ? Single(kAtm) : kAtm;
                    const double T = TFromPEta(st, P, eta, z);
                    EXPECT_NEAR(T, ref.T, 1e-4);
                    EXPECT_NEAR(st.work.LiquidComposition[2], ref.x2, 2e-7);
                    if (eta == 1.0) {
                        EXPECT_NEAR(DewPointT(st, P, z, 0), ref.T, 1e-4);
                        EXPECT_NEAR(st.work.LiquidComposition[2], ref.x2, 2e-7);
                        EXPECT_NEAR(CalcPFromTEta(st, ref.T, 1.0, z), kAtm, 1e-4);
                        EXPECT_NEAR(st.work.LiquidComposition[2], ref.x2, 2e-7);
                    }
                }
            }
        }
        // Three-phase at eta(V) = 0.9.
        binref::State ref{335, kAtm, 0.9999, 0.28};
        ASSERT_TRUE(binref::Split(lnK, true, 0.28, 0.9, ref));
        EXPECT_FALSE(binref::LiquidStable(gamma, ref.T, ref.x2));
        ThreePhaseRec r;
        EXPECT_EQ(TFromPEta(st, kAtm, 0.9, Feed(0.28, false), &r), kFeedInMiscibilityGap);
        EXPECT_TRUE(r.Known);
    }
}

// n-hexane (1) / ethanol (2) at 101.325 kPa, NRTL and UNIQUAC: the dew
// points of vapours beside the heteroazeotrope, whose liquids lie just
// outside the gap on either side, from the dew procedure as the T-x isobar
// calls it (start 0) and from eta(V) = 1, liquid included.
TEST(GapEdges, HexaneEthanolDewPointsBesideTheHeteroazeotrope) {
    struct Case {
        const char* name;
        bool (*make)(ThermoState&);
    };
    const Case cases[] = {{"NRTL", namedmix::HexaneEthanolNrtl},
                          {"UNIQUAC", namedmix::HexaneEthanolUniquac}};
    for (const Case& c : cases) {
        ThermoState st;
        ASSERT_TRUE(c.make(st));
        const binref::LnKFn lnK = namedmix::ReferenceLnK(st);
        const binref::GammaFn gamma = namedmix::ReferenceGamma(st);
        for (double y2 = 0.340; y2 < 0.3805; y2 += 0.004) {
            // The stable dew point: of the two branches the one whose liquid
            // stays one phase.
            binref::State ref{};
            bool found = false;
            for (double x0 : {0.15, 0.75}) {
                binref::State s{332, kAtm, x0, y2};
                if (binref::Split(lnK, true, y2, 1.0, s) &&
                    binref::LiquidStable(gamma, s.T, s.x2) && (!found || s.T > ref.T)) {
                    ref = s;
                    found = true;
                }
            }
            ASSERT_TRUE(found) << c.name << " " << y2;
            for (bool single : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + " y2 " + std::to_string(y2) +
                             (single ? " single" : ""));
                const std::vector<double> z = Feed(y2, single);
                const double P = single ? Single(kAtm) : kAtm;
                EXPECT_NEAR(DewPointT(st, P, z, 0), ref.T, 1e-4);
                EXPECT_NEAR(st.work.LiquidComposition[2], ref.x2, 1e-6);
                EXPECT_NEAR(TFromPEta(st, P, 1.0, z), ref.T, 1e-4);
                EXPECT_NEAR(st.work.LiquidComposition[2], ref.x2, 1e-6);
            }
        }
    }
}

// The three-phase temperature of n-hexane / ethanol (UNIQUAC) at 101.325
// kPa: the search over 320-345 K and the flash's three-phase record (its
// search from the bubble temperature of the feed) give the same state,
// that of the three-equation Newton solve (equal activities of both
// liquids, which boil at p) to 1e-5 K.
TEST(GapEdges, ThreePhaseTemperatureFromBothPaths) {
    ThermoState st;
    ASSERT_TRUE(namedmix::HexaneEthanolUniquac(st));
    binref::State ref{331, kAtm, 0.2, 0.65};
    ASSERT_TRUE(binref::ThreePhase(namedmix::ReferenceGamma(st), namedmix::ReferenceP0(st), ref));
    double T3 = 0, XA = 0, XB = 0;
    std::string msg;
    ASSERT_TRUE(FindThreePhaseT(st, kAtm, 320, 345, T3, XA, XB, st.work.KValues, msg)) << msg;
    EXPECT_NEAR(T3, ref.T, 1e-5);
    EXPECT_NEAR(XA, ref.x2, 1e-6);
    EXPECT_NEAR(XB, ref.y2, 1e-6);
    ThreePhaseRec r;
    EXPECT_EQ(TFromPEta(st, kAtm, 0.5, Feed(0.4, false), &r), kFeedInMiscibilityGap);
    ASSERT_TRUE(r.Known);
    EXPECT_NEAR(r.T, ref.T, 1e-5);
    EXPECT_NEAR(r.XA, ref.x2, 1e-6);
    EXPECT_NEAR(r.XB, ref.y2, 1e-6);
}

// Methane (1) / propane (2), Peng-Robinson, kij = 0.014, at 4250 kPa, just
// below the critical pressure of propane (4251.2 kPa): liquids of 5e-4 to
// 0.01 methane boil with a vapour that differs little (x1 = 0.001: y1 =
// 0.0011, V_V/V_L = 1.12). Bubble temperature, bubble pressure at that
// temperature and T of eta(V) = 0, 0.5 and 1 against the reference, also at
// 4200 kPa. (Closer to pure propane, x1 = 1e-4 at 4250 kPa, the phases
// differ by 5e-6, less than the reference's difference quotients resolve;
// the sweep checks those points by the agreement of the engine's paths.)
TEST(GapEdges, MethanePropaneJustBelowTheCriticalPressureOfPropane) {
    ThermoState st = phiphitest::MethanePropane(kEosPR, 0.014);
    const binref::LnKFn lnK = namedmix::ReferenceLnK(st);
    for (double p : {4200.0, 4250.0}) {
        for (double x1 : {5e-4, 1e-3, 2e-3, 3e-3, 5e-3, 1e-2}) {
            const double z2 = 1 - x1;
            for (bool single : {false, true}) {
                SCOPED_TRACE("p " + std::to_string(p) + " x1 " + std::to_string(x1) +
                             (single ? " single" : ""));
                const std::vector<double> z = Feed(z2, single);
                // The single-precision feed sums to 1 only within 3e-8, which
                // this close to the critical point moves the bubble point by
                // up to 2e-5 K (2e-3 kPa); the reference has the normalised feed.
                const double zr = z[2] / (z[1] + z[2]);
                const double tolT = single ? 5e-5 : 1e-5, tolY = single ? 5e-8 : 1e-8,
                             tolP = single ? 5e-3 : 1e-4;
                // The reference starts next to the engine's point (just below
                // its temperature, at its vapour): away from the answer the
                // liquid of so little methane has one volume root with the
                // vapour, and phases 5e-6 apart need a start closer than that.
                const double Tb = solvertest::BubbleT(st, p, z);
                ASSERT_GT(Tb, 0);
                const double yb1 = st.work.VapourComposition[1];
                binref::State bubble{std::floor(Tb * 1000) / 1000, p, zr, 1 - yb1};
                ASSERT_TRUE(binref::Split(lnK, true, zr, 0.0, bubble));
                EXPECT_NEAR(Tb, bubble.T, tolT);
                EXPECT_NEAR(yb1, 1 - bubble.y2, tolY);
                EXPECT_NEAR(solvertest::BubbleP(st, bubble.T, z), p, tolP);
                binref::State ref = bubble;  // each eta(V) from the one before
                for (double eta : {0.0, 0.5, 1.0}) {
                    ASSERT_TRUE(binref::Split(lnK, true, zr, eta, ref)) << eta;
                    EXPECT_NEAR(TFromPEta(st, p, eta, z), ref.T, 1e-4) << eta;
                    EXPECT_NEAR(st.work.LiquidComposition[2], ref.x2, 1e-7) << eta;
                }
                // The feed's envelope, traced through its critical point
                // beside propane's, has that dew point on its own.
                ThermoState fresh = phiphitest::MethanePropane(kEosPR, 0.014);
                double Td = 0;
                EXPECT_EQ(flashdetail::EtaLineAnswer(fresh, solverdetail::SplitSought::T, p, 1.0,
                                                     solverdetail::Normalised(z, 2), true, Td),
                          flashdetail::LineAnswer::Found);
                EXPECT_NEAR(Td, ref.T, 1e-4);
            }
        }
    }
}

// Dew points at 1000 kPa that the sweep found: n-hexane / ethanol (NRTL)
// just above the top of its gap, where the liquid of the dew point moves
// from x2 = 0.30 to 0.55 between y2 = 0.50 and 0.53 and the substitution of
// the dew iteration stalls; n-hexane / water (modified UNIFAC) with z2 =
// 0.52, whose water-rich liquid lies within 2e-4 of the gap edge, 8 K above
// the three-phase temperature. The dew procedure and eta(V) = 1 give the
// reference's stable dew point of the highest temperature.
TEST(GapEdges, DewPointsAt1000KPa) {
    struct Case {
        const char* name;
        double y2;
    };
    const Case cases[] = {{"NRTL", 0.51}, {"NRTL", 0.52}, {"modUNIFAC", 0.52}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " y2 " + std::to_string(c.y2));
        ThermoState st;
        if (std::string(c.name) == "NRTL")
            ASSERT_TRUE(namedmix::HexaneEthanolNrtl(st));
        else
            st = HexaneWater(20);
        const binref::LnKFn lnK = namedmix::ReferenceLnK(st);
        const binref::GammaFn gamma = namedmix::ReferenceGamma(st);
        binref::State ref{};
        for (double x0 : {0.01, 0.3, 0.5, 0.7, 0.99, 0.9999}) {
            binref::State s{415, 1000, x0, c.y2};
            if (binref::Split(lnK, true, c.y2, 1.0, s) && std::fabs(s.x2 - s.y2) > 1e-6 &&
                binref::LiquidStable(gamma, s.T, s.x2) && s.T > ref.T)
                ref = s;
        }
        ASSERT_GT(ref.T, 0);
        for (bool single : {false, true}) {
            const std::vector<double> z = Feed(c.y2, single);
            EXPECT_NEAR(DewPointT(st, 1000, z, 0), ref.T, 1e-4) << single;
            EXPECT_NEAR(st.work.LiquidComposition[2], ref.x2, 2e-6) << single;
            EXPECT_NEAR(TFromPEta(st, 1000, 1.0, z), ref.T, 1e-4) << single;
            EXPECT_NEAR(st.work.LiquidComposition[2], ref.x2, 2e-6) << single;
        }
    }
}
