// phi-phi bubble points where the liquid's stability changes, against an
// independent solve of the textbook cubic (reference_eos.h): Newton on ln
// K_i and ln p (or ln T) of the two-phase equations, and the tangent-plane
// distance of the liquid over a grid of trial phases on both volume roots.
// - CO2 / n-decane, PR, kij 0.114, at 310.9 K: the bubble equation has a
//   root where the liquid is already unstable (a vapour of x1 0.95 lies
//   below its plane); decompressed, the liquid first boils higher up;
// - N2 / n-hexane, PR, kij 0.15: the liquid dissolves more nitrogen the
//   hotter it is; at a given pressure it is stable only above its bubble
//   temperature and boils on cooling there; T(p, eta 0.5) of a feed that
//   has no bubble point at p (two liquids below 126 K, two phases up to
//   its dew point at 478 K);
// - methane / propane beside the critical point: the dew pressure where the
//   vapour, compressed, first condenses;
// - CO2 / n-hexadecane, PR, kij 0.1, far above CO2's critical temperature:
//   the bubble equation has a second root some hundred MPa up, where the
//   liquid, stable below it, splits on compression; the bubble pressure is
//   where it first boils on decompression, or none.
// Each liquid exact and as the windows keep it (32-bit).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "phiphi_binary_state.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

namespace boilingside {

using namespace thermo;
using phiphitest::kCO2Decane;
using phiphitest::kN2Hexane;

std::vector<std::vector<double>> ExactAndRounded(double x1) {
    return phiphitest::ExactAndRounded(x1, 1 - x1);
}

// The reference's bubble point of the liquid x (0-based) from v and lnK
// (cubicref::BubbleNewton), false also on the trivial solution.
bool ReferenceBubble(const cubicref::Mixture& m, const std::vector<double>& x, bool isobar,
                     double fixed, double& v, double lnK[2]) {
    return cubicref::BubbleNewton(m, x, isobar, fixed, v, lnK) && std::fabs(lnK[0] - lnK[1]) > 1e-3;
}

double MinTpd(const cubicref::Mixture& m, const std::vector<double>& x, double T, double p) {
    return cubicref::LiquidMinTpd(m, x, T, p);
}

// CO2 (1) / n-decane (2) at 310.9 K: BubblePointP, p(T, eta 0) and, at that
// pressure, BubblePointT and T(p, eta 0) answer the point where the liquid,
// decompressed, first boils; the lower root of the bubble equation, where
// the liquid is already unstable, is none of them.
TEST(BoilingSide, CarbonDioxideDecaneFirstBoilsOnDecompression) {
    ThermoState st = phiphitest::State(kCO2Decane);
    const cubicref::Mixture m = phiphitest::Reference(kCO2Decane);
    struct Case {
        double x1, pStart, y1Start, pUnstable, pPublished;
    };
    // (starts near the published points; the unstable roots 7,727.47 and
    // 7,717.15 kPa, where a vapour of x1 0.95 lies below the plane)
    const Case cases[] = {{0.85, 8281, 0.92, 7727.469, 8281.4679},
                          {0.88, 8707, 0.895, 7717.153, 8707.09}};
    const double T = 310.9;
    for (const Case& c : cases) {
        const std::vector<double> xr{c.x1, 1 - c.x1};
        double p = c.pStart,
               lnK[2] = {std::log(c.y1Start / c.x1), std::log((1 - c.y1Start) / (1 - c.x1))};
        ASSERT_TRUE(ReferenceBubble(m, xr, false, T, p, lnK));
        EXPECT_NEAR(p, c.pPublished, 6e-3);  // (a public library's value)
        EXPECT_GT(MinTpd(m, xr, T, p), -1e-9);
        EXPECT_LT(MinTpd(m, xr, T, c.pUnstable), -1e-4);
        double Tb = 310, lnKT[2] = {lnK[0], lnK[1]};
        const double pRounded = std::round(p * 100) / 100;  // as typed: 8,281.47 kPa
        ASSERT_TRUE(ReferenceBubble(m, xr, true, pRounded, Tb, lnKT));
        EXPECT_GT(MinTpd(m, xr, Tb, pRounded), -1e-9);
        for (const std::vector<double>& x : ExactAndRounded(c.x1)) {
            SCOPED_TRACE(testing::Message() << "x1 " << x[1] << ": reference " << p << " kPa, "
                                            << Tb << " K at " << pRounded << " kPa");
            const std::vector<double> none(3, 0.0);
            std::vector<double> K;
            double VL = 0, VV = 0;
            WorkArrays& w = st.work;
            const double pb = BubblePointP(st, T, x, 0.0, none, w.Gamma, w.VapourCorr, K, VL, VV);
            // (a 32-bit liquid moves the point by up to 1e-7 relative)
            EXPECT_NEAR(pb / p, 1, 4e-7);
            EXPECT_NEAR(std::log(K[1]), lnK[0], 1e-3);
            EXPECT_NEAR(CalcPFromTEta(st, T, 0, x) / p, 1, 4e-7);
            double t = 0;
            short warn = 0;
            EXPECT_NEAR(BubblePointT(st, pRounded, x, t, none, warn, K, VL, VV), Tb, 1e-4);
            double tStart = 0;
            EXPECT_NEAR(CalcTFromPEta(st, pRounded, 0, x, tStart, none), Tb, 1e-4);
        }
    }
}

// N2 (1) / n-hexane (2): liquids of x1 0.1 to 0.4 on the isotherms 310.9
// to 444.3 K (5 to 45 MPa). The reference's bubble pressure, where the
// liquid is stable just above and (the bubble pressure falling with T)
// stable just hotter and unstable just colder; at that pressure
// BubblePointT and T(p, eta 0) find the temperature again.
TEST(BoilingSide, NitrogenHexaneBoilsOnCooling) {
    ThermoState st = phiphitest::State(kN2Hexane);
    const cubicref::Mixture m = phiphitest::Reference(kN2Hexane);
    int n = 0;
    for (double x1 : {0.1, 0.2, 0.3, 0.4}) {
        for (double T : {310.9, 344.3, 377.6, 410.9, 444.3}) {
            const std::vector<double> xr{x1, 1 - x1};
            std::vector<double> y{0.99, 0.01};
            double p = m.BubbleP(T, xr, 5000 + 1e5 * x1 * x1, y);
            double lnK[2] = {std::log(y[0] / x1), std::log(y[1] / (1 - x1))};
            ASSERT_TRUE(ReferenceBubble(m, xr, false, T, p, lnK)) << x1 << " " << T;
            ASSERT_GT(MinTpd(m, xr, T, p * 1.001), -1e-9);
            ASSERT_GT(MinTpd(m, xr, T + 0.5, p), -1e-9);
            ASSERT_LT(MinTpd(m, xr, T - 0.5, p), -1e-7);
            ++n;
            for (const std::vector<double>& x : ExactAndRounded(x1)) {
                SCOPED_TRACE(testing::Message()
                             << "x1 " << x[1] << " T " << T << ": reference " << p << " kPa");
                const std::vector<double> none(3, 0.0);
                std::vector<double> K;
                double VL = 0, VV = 0;
                WorkArrays& w = st.work;
                const double pb =
                    BubblePointP(st, T, x, 0.0, none, w.Gamma, w.VapourCorr, K, VL, VV);
                EXPECT_NEAR(pb / p, 1, 4e-7);
                double t = 0;
                short warn = 0;
                EXPECT_NEAR(BubblePointT(st, p, x, t, none, warn, K, VL, VV), T, 1e-4);
                double tStart = 0;
                EXPECT_NEAR(CalcTFromPEta(st, p, 0, x, tStart, none), T, 1e-4);
            }
        }
    }
    EXPECT_EQ(n, 20);
}

// The temperature at which the feed z at p splits with the vaporised
// fraction eta: Newton on r_i = ln K_i + ln phiV_i(y) - ln phiL_i(x) with x
// = z / (1 + eta (K - 1)), y = K x, and sum (y - x) = 0 in (ln K_1, ln K_2,
// ln T), from the textbook flash at the start T.
bool ReferenceTOfEta(const cubicref::Mixture& m, const std::vector<double>& z, double p, double eta,
                     double& T) {
    double e = 0;
    std::vector<double> x, y;
    if (!cubicref::Flash(m, T, p, z, e, x, y)) return false;
    auto residual = [&](const double u[3], double r[3]) {
        std::vector<double> xx(2), yy(2);
        for (int i = 0; i < 2; ++i) {
            xx[i] = z[i] / (1 + eta * (std::exp(u[i]) - 1));
            yy[i] = std::exp(u[i]) * xx[i];
        }
        const double t = std::exp(u[2]);
        const std::vector<double> l = m.LnPhi(t, p, xx, false), g = m.LnPhi(t, p, yy, true);
        for (int i = 0; i < 2; ++i) r[i] = u[i] + g[i] - l[i];
        r[2] = yy[0] + yy[1] - xx[0] - xx[1];
        return std::isfinite(r[0] + r[1] + r[2]);
    };
    double u[3] = {std::log(y[0] / x[0]), std::log(y[1] / x[1]), std::log(T)};
    if (!refnum::NewtonCentral3(residual, u, 1e-7, 1e-13, 100)) return false;
    T = std::exp(u[2]);
    return true;
}

// N2 / n-hexane, z1 0.545649 at 14,810.2534 kPa (the bubble pressure of x1
// 0.3 at 444.3 K, whose vapour is x1 0.7913): half vaporised at 444.3 K.
// eta(V) jumps at 126 K, where the feed below is two liquids; that edge
// is no answer and the scan goes on to the split.
TEST(BoilingSide, NitrogenHexaneHalfVaporisedWithoutBubblePoint) {
    ThermoState st = phiphitest::State(kN2Hexane);
    const cubicref::Mixture m = phiphitest::Reference(kN2Hexane);
    const double p = 14810.2534, z1 = 0.545649;
    double T = 440;
    ASSERT_TRUE(ReferenceTOfEta(m, {z1, 1 - z1}, p, 0.5, T));
    EXPECT_NEAR(T, 444.3, 2e-3);  // (the isotherm of the published point)
    for (const std::vector<double>& z : ExactAndRounded(z1)) {
        SCOPED_TRACE(testing::Message() << "z1 " << z[1] << ": reference " << T << " K");
        double tStart = 0;
        const std::vector<double> none(3, 0.0);
        EXPECT_NEAR(CalcTFromPEta(st, p, 0.5, z, tStart, none), T, 1e-4);
    }
}

// Smallest tangent-plane distance of the binary vapour y (0-based, on the
// root of its lower Gibbs energy) at T and p over trial liquids.
double VapourMinTpd(const cubicref::Mixture& m, const std::vector<double>& y, double T, double p) {
    return cubicref::MinTpdOver(m, y, scanref::LowerGibbs(m, T, p, y[1]), T, p);
}

// Methane (1) / propane (2), PR kij 0.014, the vapour y2 0.01 at 197.755081 K
// (its dew temperature at 3,500 kPa): compressed, it first condenses at
// 3,500 kPa to a liquid of x2 0.35, where p(T, eta 1) finds no dew point
// by its iterations. The reference: Newton on the dew equations (the
// bubble equations of the reference's liquid, y = K x) from the liquid the
// vapour's plane test finds, and the vapour stable just below.
TEST(BoilingSide, MethanePropaneDewPressureBesideTheCriticalPoint) {
    ThermoState st = phiphitest::MethanePropane(kEosPR, 0.014);
    const cubicref::Mixture m = phiphitest::ReferenceOf(st);
    const double T = 197.755081, y2 = 0.01;
    // Newton on (ln K_1, ln K_2, ln p) with the liquid x = y / K normalised.
    double u[3] = {std::log(0.99 / 0.646), std::log(0.01 / 0.354), std::log(3500.0)};
    auto residual = [&](const double v[3], double r[3]) {
        const double p = std::exp(v[2]);
        const double x0 = 0.99 / std::exp(v[0]), x1 = y2 / std::exp(v[1]);
        const std::vector<double> x{x0 / (x0 + x1), x1 / (x0 + x1)};
        const std::vector<double> l = m.LnPhi(T, p, x, false), g = m.LnPhi(T, p, {0.99, y2}, true);
        for (int i = 0; i < 2; ++i) r[i] = v[i] + g[i] - l[i];
        r[2] = x0 + x1 - 1;
        return std::isfinite(r[0] + r[1] + r[2]);
    };
    ASSERT_TRUE(refnum::NewtonCentral3(residual, u, 1e-7, 1e-13, 100));
    const double p = std::exp(u[2]);
    EXPECT_NEAR(p, 3500, 0.05);
    EXPECT_GT(VapourMinTpd(m, {0.99, y2}, T, p * (1 - 1e-4)), -1e-9);
    EXPECT_LT(VapourMinTpd(m, {0.99, y2}, T, p * 1.01), -1e-4);
    const float a = 0.99f, b = 0.01f;
    for (const std::vector<double>& y : {std::vector<double>{0.0, 0.99, y2}, {0.0, a, b}}) {
        SCOPED_TRACE(testing::Message() << "y2 " << y[2] << ": reference " << p << " kPa");
        EXPECT_NEAR(CalcPFromTEta(st, T, 1.0, y) / p, 1, 2e-6);
        EXPECT_NEAR(st.work.LiquidComposition[2], 1 / (1 + 0.99 / 0.01 * std::exp(u[1] - u[0])),
                    1e-4);
    }
}

// CO2 (1) / n-hexadecane (2), PR, kij 0.1: liquids rich in CO2 far above
// its critical temperature. Each is stable from some 25 MPa up to 0.1 to
// 5 GPa, where a fluid of the larger molar volume splits off on
// compression: the bubble equation has a root there too, with the liquid
// stable below it, which is no bubble point. BubblePointP answers where the
// decompressed liquid first boils (the reference's root, stable just above
// and unstable just below), or none where the liquid stays one phase (or
// only condenses, the lighter phase) all the way down; so does p(T, eta 0).
TEST(BoilingSide, CarbonDioxideHexadecaneNotWhereTheLiquidSplitsOnCompression) {
    const phiphitest::Pair pair{true, cubicref::Of(testsupport::kCarbonDioxide),
                                {723.0, 1400, 0.718}, 0.1};
    ThermoState st = phiphitest::State(pair);
    const cubicref::Mixture m = phiphitest::Reference(pair);
    struct Case {
        double x1, T, pStart, y1Start, pSplit;  // pSplit: where it splits on compression
    };
    // (pSplit beside the second root of the bubble equation: 1.43 GPa,
    // 150 MPa, 490 MPa)
    const Case cases[] = {{0.90, 495.356079, 28206, 0.89, 1.43e6},
                          {0.98, 385.441925, 21781, 0.81, 1.5e5},
                          {0.98, 451.390411, 21541, 0.73, 4.9e5}};
    for (const Case& c : cases) {
        const std::vector<double> xr{c.x1, 1 - c.x1};
        double p = c.pStart,
               lnK[2] = {std::log(c.y1Start / c.x1), std::log((1 - c.y1Start) / (1 - c.x1))};
        ASSERT_TRUE(ReferenceBubble(m, xr, false, c.T, p, lnK)) << c.T;
        EXPECT_GT(MinTpd(m, xr, c.T, p * 1.01), -1e-9);
        EXPECT_LT(MinTpd(m, xr, c.T, p / 1.01), -1e-7);
        EXPECT_GT(MinTpd(m, xr, c.T, c.pSplit / 1.05), -1e-9);
        EXPECT_LT(MinTpd(m, xr, c.T, c.pSplit * 1.05), -1e-5);
        for (const std::vector<double>& x : ExactAndRounded(c.x1)) {
            SCOPED_TRACE(testing::Message() << "x1 " << x[1] << " T " << c.T << ": reference "
                                            << p << " kPa");
            const std::vector<double> none(3, 0.0);
            std::vector<double> K;
            double VL = 0, VV = 0;
            WorkArrays& w = st.work;
            const double pb = BubblePointP(st, c.T, x, 0.0, none, w.Gamma, w.VapourCorr, K, VL, VV);
            EXPECT_NEAR(pb / p, 1, 4e-7);
            EXPECT_NEAR(CalcPFromTEta(st, c.T, 0, x) / p, 1, 4e-7);
        }
    }
    // At 539.32 K the liquid of x1 0.98 is one phase from 1 kPa up to some
    // GPa: no bubble pressure.
    const std::vector<double> xr{0.98, 0.02};
    for (const double q : {1.0, 1e2, 1e4, 1e5, 1e6, 3e6})
        EXPECT_GT(MinTpd(m, xr, 539.321716, q), -1e-9) << q;
    EXPECT_LT(MinTpd(m, xr, 539.321716, 7e6), -1e-5);
    for (const std::vector<double>& x : ExactAndRounded(0.98)) {
        const std::vector<double> none(3, 0.0);
        std::vector<double> K;
        double VL = 0, VV = 0;
        WorkArrays& w = st.work;
        EXPECT_EQ(BubblePointP(st, 539.321716, x, 0.0, none, w.Gamma, w.VapourCorr, K, VL, VV), 0)
            << x[1];
        EXPECT_EQ(CalcPFromTEta(st, 539.321716, 0, x), 0) << x[1];
    }
}

}  // namespace boilingside
