// phi-phi bubble points where the liquid's stability changes, against an
// independent solve of the textbook cubic (cubic_reference.h): Newton on ln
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
//   vapour, compressed, first condenses.
// Each liquid exact and as the windows keep it (32-bit).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "named_mixtures.h"
#include "phiphi_binary_state.h"
#include "thermo/solvers/solvers.h"

namespace boilingside {

using namespace thermo;

const cubicref::Comp kCO2{304.12, 7374, 0.225}, kDecane{617.7, 2110, 0.49}, kN2{126.2, 3398, 0.037},
    kHexane{507.6, 3025, 0.301};

ThermoState State(const cubicref::Comp& a, const cubicref::Comp& b, double kij) {
    ThermoState st = phiphitest::BinaryState(true, a, b);
    st.models.BinaryParams(1, 1, 2) = kij;
    return st;
}

// The reference with the critical data as the engine stores them (32-bit):
// beside the critical point their rounding moves a bubble pressure by 4e-7.
cubicref::Mixture Reference(const cubicref::Comp& a, const cubicref::Comp& b, double kij) {
    auto f = [](const cubicref::Comp& c) {
        return cubicref::Comp{static_cast<float>(c.Tc), static_cast<float>(c.pc),
                              static_cast<float>(c.omega)};
    };
    cubicref::Mixture m;
    m.pr = true;
    m.comps = {f(a), f(b)};
    m.kij = {{0, kij}, {kij, 0}};
    return m;
}

std::vector<std::vector<double>> ExactAndSingle(double x1) {
    const float a = static_cast<float>(x1), b = static_cast<float>(1 - x1);
    return {{0.0, x1, 1 - x1}, {0.0, a, b}};
}

// The Newton step d of the three equations residual(u) = 0 at u, whose
// residuals are r: central-difference Jacobian, Gauss with partial pivoting.
template <class Residual>
void NewtonStep3(const Residual& residual, const double u[3], const double r[3], double d[3]) {
    double J[3][4];
    for (int j = 0; j < 3; ++j) {
        double up[3] = {u[0], u[1], u[2]}, dn[3] = {u[0], u[1], u[2]}, rp[3], rd[3];
        up[j] += 1e-6;
        dn[j] -= 1e-6;
        residual(up, rp);
        residual(dn, rd);
        for (int i = 0; i < 3; ++i) J[i][j] = (rp[i] - rd[i]) / 2e-6;
    }
    for (int i = 0; i < 3; ++i) J[i][3] = -r[i];
    for (int c = 0; c < 3; ++c) {
        int piv = c;
        for (int i = c + 1; i < 3; ++i)
            if (std::fabs(J[i][c]) > std::fabs(J[piv][c])) piv = i;
        for (int k = 0; k < 4; ++k) std::swap(J[c][k], J[piv][k]);
        for (int i = c + 1; i < 3; ++i) {
            const double f = J[i][c] / J[c][c];
            for (int k = c; k < 4; ++k) J[i][k] -= f * J[c][k];
        }
    }
    for (int i = 2; i >= 0; --i) {
        d[i] = J[i][3];
        for (int k = i + 1; k < 3; ++k) d[i] -= J[i][k] * d[k];
        d[i] /= J[i][i];
    }
}

// The bubble point of the liquid x (0-based) by Newton on r_i = ln K_i +
// ln phiV_i(y) - ln phiL_i(x), r_3 = sum x K - 1 in (ln K_1, ln K_2, ln v),
// v the pressure at the fixed T (isobar false) or the temperature at the
// fixed p, with a central-difference Jacobian. v and lnK are the start on
// entry. False when it does not settle to 1e-12.
bool ReferenceBubble(const cubicref::Mixture& m, const std::vector<double>& x, bool isobar,
                     double fixed, double& v, double lnK[2]) {
    auto residual = [&](const double u[3], double r[3]) {
        const double T = isobar ? std::exp(u[2]) : fixed, p = isobar ? fixed : std::exp(u[2]);
        const double s = x[0] * std::exp(u[0]) + x[1] * std::exp(u[1]);
        const std::vector<double> y{x[0] * std::exp(u[0]) / s, x[1] * std::exp(u[1]) / s};
        const std::vector<double> l = m.LnPhi(T, p, x, false), g = m.LnPhi(T, p, y, true);
        for (int i = 0; i < 2; ++i) r[i] = u[i] + g[i] - l[i];
        r[2] = s - 1;
    };
    double u[3] = {lnK[0], lnK[1], std::log(v)};
    for (int it = 0; it < 100; ++it) {
        double r[3];
        residual(u, r);
        if (std::fabs(r[0]) + std::fabs(r[1]) + std::fabs(r[2]) < 1e-12) {
            v = std::exp(u[2]);
            lnK[0] = u[0];
            lnK[1] = u[1];
            return std::fabs(u[0] - u[1]) > 1e-3;
        }
        double d[3];
        NewtonStep3(residual, u, r, d);
        const double big = std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])});
        const double f = big > 0.5 ? 0.5 / big : 1.0;  // damped far from the root
        for (int i = 0; i < 3; ++i) u[i] += f * d[i];
    }
    return false;
}

double MinTpd(const cubicref::Mixture& m, const std::vector<double>& x, double T, double p) {
    return cubicref::LiquidMinTpd(m, x, T, p);
}

// CO2 (1) / n-decane (2) at 310.9 K: BubblePointP, p(T, eta 0) and, at that
// pressure, BubblePointT and T(p, eta 0) answer the point where the liquid,
// decompressed, first boils; the lower root of the bubble equation, where
// the liquid is already unstable, is none of them.
TEST(BoilingSide, CarbonDioxideDecaneFirstBoilsOnDecompression) {
    ThermoState st = State(kCO2, kDecane, 0.114);
    const cubicref::Mixture m = Reference(kCO2, kDecane, 0.114);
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
        for (const std::vector<double>& x : ExactAndSingle(c.x1)) {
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
    ThermoState st = State(kN2, kHexane, 0.15);
    const cubicref::Mixture m = Reference(kN2, kHexane, 0.15);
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
            for (const std::vector<double>& x : ExactAndSingle(x1)) {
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
    };
    double u[3] = {std::log(y[0] / x[0]), std::log(y[1] / x[1]), std::log(T)};
    for (int it = 0; it < 100; ++it) {
        double r[3];
        residual(u, r);
        if (std::fabs(r[0]) + std::fabs(r[1]) + std::fabs(r[2]) < 1e-12) {
            T = std::exp(u[2]);
            return true;
        }
        double d[3];
        NewtonStep3(residual, u, r, d);
        for (int i = 0; i < 3; ++i) u[i] += d[i];
    }
    return false;
}

// N2 / n-hexane, z1 0.545649 at 14,810.2534 kPa (the bubble pressure of x1
// 0.3 at 444.3 K, whose vapour is x1 0.7913): half vaporised at 444.3 K.
// eta(V) jumps at 126 K, where the feed below is two liquids; that edge
// is no answer and the scan goes on to the split.
TEST(BoilingSide, NitrogenHexaneHalfVaporisedWithoutBubblePoint) {
    ThermoState st = State(kN2, kHexane, 0.15);
    const cubicref::Mixture m = Reference(kN2, kHexane, 0.15);
    const double p = 14810.2534, z1 = 0.545649;
    double T = 440;
    ASSERT_TRUE(ReferenceTOfEta(m, {z1, 1 - z1}, p, 0.5, T));
    EXPECT_NEAR(T, 444.3, 2e-3);  // (the isotherm of the published point)
    for (const std::vector<double>& z : ExactAndSingle(z1)) {
        SCOPED_TRACE(testing::Message() << "z1 " << z[1] << ": reference " << T << " K");
        double tStart = 0;
        const std::vector<double> none(3, 0.0);
        EXPECT_NEAR(CalcTFromPEta(st, p, 0.5, z, tStart, none), T, 1e-4);
    }
}

// Smallest tangent-plane distance of the binary vapour y (0-based, on the
// root of its lower Gibbs energy) at T and p over trial liquids.
double VapourMinTpd(const cubicref::Mixture& m, const std::vector<double>& y, double T, double p) {
    const std::vector<double> l = m.LnPhi(T, p, y, false), v = m.LnPhi(T, p, y, true);
    const std::vector<double>& ly = y[0] * l[0] + y[1] * l[1] < y[0] * v[0] + y[1] * v[1] ? l : v;
    return cubicref::MinTpdOver(m, y, ly, T, p);
}

// Methane (1) / propane (2), PR kij 0.014, the vapour y2 0.01 at 197.755081 K
// (its dew temperature at 3,500 kPa): compressed, it first condenses at
// 3,500 kPa to a liquid of x2 0.35, where p(T, eta 1) finds no dew point
// by its iterations. The reference: Newton on the dew equations (the
// bubble equations of the reference's liquid, y = K x) from the liquid the
// vapour's plane test finds, and the vapour stable just below.
TEST(BoilingSide, MethanePropaneDewPressureBesideTheCriticalPoint) {
    ThermoState st = namedmix::MethanePropane(5, 0.014);
    const cubicref::Mixture m = namedmix::ReferenceCubic(st);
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
    };
    bool settled = false;
    for (int it = 0; it < 100 && !settled; ++it) {
        double r[3], J[3][3];
        residual(u, r);
        settled = std::fabs(r[0]) + std::fabs(r[1]) + std::fabs(r[2]) < 1e-12;
        for (int j = 0; j < 3 && !settled; ++j) {
            double up[3] = {u[0], u[1], u[2]}, dn[3] = {u[0], u[1], u[2]}, rp[3], rd[3];
            up[j] += 1e-6;
            dn[j] -= 1e-6;
            residual(up, rp);
            residual(dn, rd);
            for (int i = 0; i < 3; ++i) J[i][j] = (rp[i] - rd[i]) / 2e-6;
        }
        if (settled) break;
        // Cramer's rule on the 3 x 3 system J d = -r.
        auto det = [](double a[3][3]) {
            return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                   a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                   a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        };
        const double D = det(J);
        for (int j = 0; j < 3; ++j) {
            double A[3][3];
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k) A[i][k] = k == j ? -r[i] : J[i][k];
            u[j] += det(A) / D;
        }
    }
    ASSERT_TRUE(settled);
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

}  // namespace boilingside
