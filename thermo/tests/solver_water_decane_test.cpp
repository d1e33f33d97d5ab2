// Water (1) / n-decane (2) of the sample table, both UNIFAC models, ideal gas:
// a gap whose water-rich liquid holds a few 1e-6 of decane. The gap, the
// three-phase temperature and every path of a feed built on them against an
// independent solve of the same model (reference_eos.h: Newton on equal
// activities and on y_i = K_i x_i with the Wagner vapour pressures in double
// precision; no solver of the engine is used there).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "named_mixtures.h"
#include "thermo/properties/lle.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;

namespace {

constexpr const char* kDecaneCas = "124-18-5";
constexpr double kP = 101.325;

// The gap of the reference at T from starts on both sides of it.
bool ReferenceGap(const binref::GammaFn& gamma, double T, double& xa, double& xb) {
    auto residual = [&](const double v[3], double r[3]) {
        double ga[2], gb[2];
        if (!gamma(T, v[0], ga) || !gamma(T, v[1], gb)) return false;
        r[0] = std::log((1 - v[0]) * ga[0]) - std::log((1 - v[1]) * gb[0]);
        r[1] = std::log(v[0] * ga[1]) - std::log(v[1] * gb[1]);
        r[2] = v[2] - 0.5;
        return std::isfinite(r[0] + r[1]);
    };
    double v[3] = {1e-6, 0.99, 0.5};
    const double h[3] = {1e-7, 1e-7, 1e-7}, maxStep[3] = {1.0, 1.0, 1.0};
    const bool fraction[3] = {true, true, true};
    if (!binref::Newton3(residual, v, h, maxStep, fraction)) return false;
    xa = v[0];
    xb = v[1];
    return xb - xa > 0.5;
}

// The split of the feed at T and p: x2, y2 and eta.
bool ReferenceFlash(const binref::LnKFn& lnK, double T, double z2, double& x2, double& y2,
                    double& eta) {
    auto residual = [&](const double v[3], double r[3]) {
        double k[2];
        if (!lnK(T, kP, v[0], v[1], k)) return false;
        r[0] = std::log(1 - v[1]) - std::log(1 - v[0]) - k[0];
        r[1] = std::log(v[1]) - std::log(v[0]) - k[1];
        r[2] = (1 - v[2]) * v[0] + v[2] * v[1] - z2;
        return std::isfinite(r[0] + r[1] + r[2]);
    };
    double v[3] = {0.99, 0.2, 0.9};
    const double h[3] = {1e-7, 1e-7, 1e-7}, maxStep[3] = {1.0, 1.0, 1.0};
    const bool fraction[3] = {true, true, true};
    if (!binref::Newton3(residual, v, h, maxStep, fraction)) return false;
    x2 = v[0];
    y2 = v[1];
    eta = v[2];
    return true;
}

struct Model {
    int code;
    const char* name;
    double Tgap;    // temperature of the gap quoted below
    double xa, xb;  // that gap as an independent solve gave it (to its digits)
};

class WaterDecane : public ::testing::TestWithParam<Model> {
protected:
    void SetUp() override {
        ASSERT_TRUE(namedmix::TableBinary(namedmix::kWater, kDecaneCas, GetParam().code, st));
        gamma = namedmix::ReferenceGamma(st);
        lnK = namedmix::ReferenceLnK(st);
        p0 = namedmix::ReferenceP0(st);
    }
    // The reference's three-phase state at kP from its gap at 370 K.
    bool ThreePhase(binref::State& s) const {
        s.p = kP;
        s.T = 370;
        return ReferenceGap(gamma, 370, s.x2, s.y2) && binref::ThreePhase(gamma, p0, s);
    }
    ThermoState st;
    binref::GammaFn gamma;
    binref::LnKFn lnK;
    std::function<double(double, int)> p0;
};

// The gap at several temperatures: two distinct liquids of equal
// activities, the water-rich one of order 1e-6, both stable.
TEST_P(WaterDecane, GapIsTheStableOne) {
    for (double T : {300.0, 330.0, 350.0, 370.0, 400.0}) {
        double xa = 0, xb = 0, ra = 0, rb = 0;
        std::string msg;
        ASSERT_TRUE(ReferenceGap(gamma, T, ra, rb)) << T;
        ASSERT_EQ(CalcBinaryLLE(st, T, xa, xb, msg), kTrue) << T << " " << msg;
        EXPECT_NEAR(xa / ra, 1.0, 1e-6) << T;
        EXPECT_NEAR(xb, rb, 1e-7) << T;
        EXPECT_TRUE(binref::LiquidStable(gamma, T, xa)) << T;
        EXPECT_TRUE(binref::LiquidStable(gamma, T, xb)) << T;
        // A liquid between them is not stable, and the engine says so.
        EXPECT_FALSE(binref::LiquidStable(gamma, T, 0.5)) << T;
        EXPECT_TRUE(LiquidUnstable(st, T, {0.0, 0.5, 0.5})) << T;
    }
    const Model& m = GetParam();
    double xa = 0, xb = 0;
    std::string msg;
    ASSERT_EQ(CalcBinaryLLE(st, m.Tgap, xa, xb, msg), kTrue);
    EXPECT_NEAR(xa, m.xa, 0.01e-6);  // within a unit of the last digit quoted
    EXPECT_NEAR(xb, m.xb, 1e-5);
}

// The three-phase temperature at 101.325 kPa lies inside the interval given,
// with the reference's liquids.
TEST_P(WaterDecane, ThreePhaseTemperature) {
    binref::State s;
    ASSERT_TRUE(ThreePhase(s));
    for (const auto& [T1, T2] : {std::pair{330.0, 410.0}, std::pair{360.0, 380.0}}) {
        double T3 = 0, XA = 0, XB = 0;
        std::vector<double> K;
        std::string msg;
        ASSERT_TRUE(FindThreePhaseT(st, kP, T1, T2, T3, XA, XB, K, msg)) << msg;
        EXPECT_GE(T3, T1);
        EXPECT_LE(T3, T2);
        EXPECT_NEAR(T3, s.T, 2e-4);
        EXPECT_NEAR(XA / s.x2, 1.0, 1e-4);
        EXPECT_NEAR(XB, s.y2, 1e-6);
    }
    // A ten-kelvin interval below it holds a gap but no three-phase point.
    double T3 = 0, XA = 0, XB = 0;
    std::vector<double> K;
    std::string msg;
    if (FindThreePhaseT(st, kP, 330, 340, T3, XA, XB, K, msg)) {
        EXPECT_NEAR(T3, s.T, 2e-4);
        EXPECT_GT(XB - XA, 0.5);
    }
}

// Every path of the feed z = (0.8, 0.2), as exact fractions and as 32-bit
// ones: the feed lies in the gap at the three-phase temperature, so eta 0
// and 0.5 are "in the gap"; eta 1 is the dew point of the decane-rich
// liquid; the flash at 380 K splits as the reference; below the three-phase
// temperature there is no vapour.
TEST_P(WaterDecane, PathsOfAFeedInTheGap) {
    binref::State three;
    ASSERT_TRUE(ThreePhase(three));
    binref::State dew{three.T + 20, kP, 0.99, 0.2};
    ASSERT_TRUE(binref::Split(lnK, true, 0.2, 1.0, dew));
    ASSERT_TRUE(binref::LiquidStable(gamma, dew.T, dew.x2));
    double fx = 0, fy = 0, feta = 0;
    ASSERT_TRUE(ReferenceFlash(lnK, 380, 0.2, fx, fy, feta));
    ASSERT_TRUE(binref::LiquidStable(gamma, 380, fx));
    ASSERT_GT(0.2, three.x2);
    ASSERT_LT(0.2, three.y2);

    const std::vector<double> none(3, 0.0);
    for (const std::vector<double>& z :
         {std::vector<double>{0.0, 0.8, 0.2},
          std::vector<double>{0.0, static_cast<float>(0.8), static_cast<float>(0.2)}}) {
        for (double eta : {0.0, 0.5}) {
            double ts = 0;
            EXPECT_EQ(CalcTFromPEta(st, kP, eta, z, ts, none), kFeedInMiscibilityGap) << eta;
        }
        double ts = 0;
        const float T1 = CalcTFromPEta(st, kP, 1.0, z, ts, none);
        EXPECT_NEAR(T1, dew.T, 2e-4);
        EXPECT_NEAR(st.work.LiquidComposition[2], dew.x2, 2e-6);
        EXPECT_NEAR(DewPointT(st, kP, z, 0), dew.T, 2e-4);
        const float e = CalcEtaFromTP(st, 380, kP, z);
        EXPECT_NEAR(e, feta, 2e-6);
        EXPECT_NEAR(st.work.LiquidComposition[2], fx, 2e-6);
        EXPECT_NEAR(st.work.VapourComposition[2], fy, 2e-6);
        // 0.05 K below the three-phase temperature: two liquids, no vapour.
        EXPECT_EQ(CalcEtaFromTP(st, three.T - 0.05, kP, z), kFeedInMiscibilityGap);
    }
}

// Gaps quoted from an independent solve: UNIFAC 350 K 2.42e-6 / 0.99714,
// modified UNIFAC 330 K 2.13e-6 / 0.97583.
INSTANTIATE_TEST_SUITE_P(Models, WaterDecane,
                         ::testing::Values(Model{21, "UNIFAC", 350, 2.42e-6, 0.99714},
                                           Model{20, "ModUNIFAC", 330, 2.13e-6, 0.97583}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// n-octane (1) / ethane (2), UNIFAC, 1 kPa: the vapour of half the feed holds
// octane at about 1e-13, far below what the final check of a split can
// weigh against a trial liquid; the split stands, at the reference's T.
TEST(FinalCheck, VapourWithATraceComponent) {
    ThermoState st;
    ASSERT_TRUE(namedmix::TableBinary("111-65-9", "74-84-0", 21, st));
    // Reference: at T the liquid of the binary split at p solves
    // x2 = (1 - K1) / (K2 - K1) with K_i = gamma_i(x) p0_i / p (fixed point);
    // eta(T) = (z2 - x2) / (y2 - x2) is bisected for 0.5.
    const binref::GammaFn gamma = namedmix::ReferenceGamma(st);
    const auto p0 = namedmix::ReferenceP0(st);
    struct {
        double T = 0, x2 = 0;
    } s;
    auto etaAt = [&](double T, double& x2) -> double {
        x2 = 0.9;
        for (int it = 0; it < 200; ++it) {
            double g[2];
            if (!gamma(T, x2, g)) return NAN;
            const double K1 = g[0] * p0(T, 0) / 1.0, K2 = g[1] * p0(T, 1) / 1.0;
            x2 = (1 - K1) / (K2 - K1);
        }
        double g[2];
        gamma(T, x2, g);
        const double y2 = g[1] * p0(T, 1) * x2;
        return (0.95 - x2) / (y2 - x2);
    };
    double lo = 128.4, hi = 140;
    double xl = 0;
    ASSERT_LT(etaAt(lo, xl), 0.5);
    ASSERT_GT(etaAt(hi, xl), 0.5);
    for (int it = 0; it < 60; ++it) {
        const double m = 0.5 * (lo + hi);
        (etaAt(m, xl) < 0.5 ? lo : hi) = m;
    }
    s.T = 0.5 * (lo + hi);
    etaAt(s.T, s.x2);
    for (const std::vector<double>& z :
         {std::vector<double>{0.0, 0.05, 0.95},
          std::vector<double>{0.0, static_cast<float>(0.05), static_cast<float>(0.95)}}) {
        double ts = 0;
        const float T = CalcTFromPEta(st, 1.0, 0.5, z, ts, std::vector<double>(3, 0.0));
        EXPECT_NEAR(T, s.T, 2e-3);
        EXPECT_NEAR(st.work.LiquidComposition[2], s.x2, 2e-5);
    }
}
