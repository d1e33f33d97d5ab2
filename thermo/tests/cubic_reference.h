#pragma once
// An independent Peng-Robinson / Soave-Redlich-Kwong mixture for checking the
// phi-phi solvers: textbook fugacity coefficients (classical one-fluid rule,
// a_ij = sqrt(a_i a_j)(1 - k_ij)), volume roots from the trigonometric
// solution of the cubic in Z, polished by Newton. Nothing of the engine is
// used.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/testsupport/substances.h"

namespace cubicref {

constexpr double kR = 8.31451;  // kJ/(kmol K)

struct Comp {
    double Tc, pc, omega;
};

// A table entry as published.
inline Comp Of(const testsupport::CriticalData& d) { return {d.Tc, d.pc, d.omega}; }
// A table entry rounded to single precision, as the engine stores it.
inline Comp Stored(const testsupport::CriticalData& d) {
    return {static_cast<float>(d.Tc), static_cast<float>(d.pc), static_cast<float>(d.omega)};
}

struct Mixture {
    bool pr = true;  // else SRK
    std::vector<Comp> comps;
    std::vector<std::vector<double>> kij;  // 0-based, symmetric

    int N() const { return static_cast<int>(comps.size()); }
    double Oa() const {
        if (!pr) return 1 / (9 * (std::cbrt(2.0) - 1));
        const double s = std::cbrt(std::pow(2.0, 4.5) + 13.0);
        const double ob = -1.0 / 32 - 21 / (32 * s) + 3 * s / 32;
        return (10.0 / 3) * ob * ob + (4.0 / 3) * ob + 1.0 / 3;
    }
    double Ob() const {
        if (!pr) return (std::cbrt(2.0) - 1) / 3;
        const double s = std::cbrt(std::pow(2.0, 4.5) + 13.0);
        return -1.0 / 32 - 21 / (32 * s) + 3 * s / 32;
    }
    double D1() const { return pr ? 1 + std::sqrt(2.0) : 1.0; }
    double D2() const { return pr ? 1 - std::sqrt(2.0) : 0.0; }

    // ln phi_i of the phase x (0-based) at T, p; liquid the smallest root
    // above B, vapour the largest (its compressibility factor in *zOut).
    std::vector<double> LnPhi(double T, double p, const std::vector<double>& x, bool vapour,
                              double* zOut = nullptr) const {
        const int n = N();
        std::vector<double> a(n), b(n);
        for (int i = 0; i < n; ++i) {
            const Comp& c = comps[i];
            const double m = pr ? 0.37464 + 1.54226 * c.omega - 0.26992 * c.omega * c.omega
                                : 0.48 + 1.574 * c.omega - 0.176 * c.omega * c.omega;
            const double al = 1 + m * (1 - std::sqrt(T / c.Tc));
            a[i] = Oa() * kR * kR * c.Tc * c.Tc / c.pc * al * al;
            b[i] = Ob() * kR * c.Tc / c.pc;
        }
        double am = 0, bm = 0;
        std::vector<double> s(n, 0.0);
        for (int i = 0; i < n; ++i) {
            bm += x[i] * b[i];
            for (int j = 0; j < n; ++j) {
                const double aij = std::sqrt(a[i] * a[j]) * (1 - (i == j ? 0 : kij[i][j]));
                s[i] += x[j] * aij;
                am += x[i] * x[j] * aij;
            }
        }
        const double A = am * p / (kR * T * kR * T), B = bm * p / (kR * T);
        const double d1 = D1(), d2 = D2(), u = d1 + d2, w = d1 * d2;
        const double c2 = (u - 1) * B - 1, c1 = A + w * B * B - u * B - u * B * B,
                     c0 = -(A * B + w * B * B + w * B * B * B);
        std::vector<double> zs;
        const double q = (c2 * c2 - 3 * c1) / 9,
                     r = (2 * c2 * c2 * c2 - 9 * c2 * c1 + 27 * c0) / 54;
        if (r * r < q * q * q) {
            const double th = std::acos(std::clamp(r / std::sqrt(q * q * q), -1.0, 1.0));
            for (int k = 0; k < 3; ++k)
                zs.push_back(-2 * std::sqrt(q) * std::cos((th + 2 * M_PI * k) / 3) - c2 / 3);
        } else {
            const double big =
                -std::copysign(std::cbrt(std::fabs(r) + std::sqrt(r * r - q * q * q)), r);
            zs.push_back(big + (big != 0 ? q / big : 0) - c2 / 3);
        }
        double Z = vapour ? -INFINITY : INFINITY;
        for (double z : zs) {
            for (int it = 0; it < 50; ++it) {
                const double dz = (((z + c2) * z + c1) * z + c0) / ((3 * z + 2 * c2) * z + c1);
                z -= dz;
                if (std::fabs(dz) < 1e-16 * std::max(1.0, std::fabs(z))) break;
            }
            if (!(z > B)) continue;
            Z = vapour ? std::max(Z, z) : std::min(Z, z);
        }
        if (zOut) *zOut = Z;
        std::vector<double> lp(n);
        for (int i = 0; i < n; ++i)
            lp[i] = b[i] / bm * (Z - 1) - std::log(Z - B) -
                    A / (B * (d1 - d2)) * (2 * s[i] / am - b[i] / bm) *
                        std::log((Z + d1 * B) / (Z + d2 * B));
        return lp;
    }

    // K_i = phiL_i / phiV_i of the liquid x and the vapour y (0-based).
    std::vector<double> K(double T, double p, const std::vector<double>& x,
                          const std::vector<double>& y) const {
        const std::vector<double> l = LnPhi(T, p, x, false), v = LnPhi(T, p, y, true);
        std::vector<double> k(l.size());
        for (std::size_t i = 0; i < l.size(); ++i) k[i] = std::exp(l[i] - v[i]);
        return k;
    }

    // Bubble pressure of the liquid x (0-based) at T by successive
    // substitution of the vapour, started at pStart with y = yStart.
    double BubbleP(double T, const std::vector<double>& x, double pStart,
                   std::vector<double>& y) const {
        double p = pStart;
        for (int it = 0; it < 5000; ++it) {
            const std::vector<double> k = K(T, p, x, y);
            double s = 0;
            for (int i = 0; i < N(); ++i) s += k[i] * x[i];
            double change = std::fabs(s - 1);
            for (int i = 0; i < N(); ++i) {
                const double yi = k[i] * x[i] / s;
                change = std::max(change, std::fabs(yi - y[i]));
                y[i] = yi;
            }
            p *= s;
            if (change < 1e-13) return p;
        }
        return 0;
    }
};

// Smallest tangent-plane distance of the binary phase x (0-based, ln phi
// lx on the root it is taken on) at T and p over trial phases w2 on a grid
// in ln(w2 / w1) from -16 to 16 (w2 from 1e-7 to 1 - 1e-7), each on both
// volume roots: below 0 where the phase is unstable.
inline double MinTpdOver(const Mixture& m, const std::vector<double>& x,
                         const std::vector<double>& lx, double T, double p, double step = 0.002) {
    double best = HUGE_VAL;
    for (double u = -16; u <= 16; u += step) {
        const double w2 = 1 / (1 + std::exp(-u));
        const std::vector<double> w{1 - w2, w2};
        for (bool vap : {false, true}) {
            const std::vector<double> lw = m.LnPhi(T, p, w, vap);
            double t = 0;
            for (int i = 0; i < 2; ++i)
                t += w[i] * (std::log(w[i]) + lw[i] - std::log(x[i]) - lx[i]);
            best = std::min(best, t);
        }
    }
    return best;
}

// The same for the liquid x on its liquid root.
inline double LiquidMinTpd(const Mixture& m, const std::vector<double>& x, double T, double p,
                           double step = 0.002) {
    return MinTpdOver(m, x, m.LnPhi(T, p, x, false), T, p, step);
}

// Root of the Rachford-Rice equation sum z_i (K_i - 1)/(1 + eta (K_i - 1))
// between its poles, by bisection.
inline double RachfordRice(const std::vector<double>& z, const std::vector<double>& K) {
    double kMin = INFINITY, kMax = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        kMin = std::min(kMin, K[i]);
        kMax = std::max(kMax, K[i]);
    }
    double lo = 1 / (1 - kMax), hi = 1 / (1 - kMin);
    for (int it = 0; it < 400 && hi - lo > 0; ++it) {
        const double m = 0.5 * (lo + hi);
        if (m == lo || m == hi) break;
        double g = 0;
        for (std::size_t i = 0; i < z.size(); ++i) g += z[i] * (K[i] - 1) / (1 + m * (K[i] - 1));
        (g > 0 ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

// Isothermal flash of the feed z (0-based) by successive substitution from
// Wilson's K-values with a bisection of the Rachford-Rice equation; false
// when it ends on one phase (K all 1, or eta outside 0..1).
inline bool Flash(const Mixture& m, double T, double p, const std::vector<double>& z, double& eta,
                  std::vector<double>& x, std::vector<double>& y) {
    const int n = m.N();
    std::vector<double> K(n);
    for (int i = 0; i < n; ++i) {
        const Comp& c = m.comps[i];
        K[i] = c.pc / p * std::exp(5.373 * (1 + c.omega) * (1 - c.Tc / T));
    }
    x.assign(n, 0.0);
    y.assign(n, 0.0);
    for (int it = 0; it < 20000; ++it) {
        double kMin = INFINITY, kMax = 0;
        for (double k : K) {
            kMin = std::min(kMin, k);
            kMax = std::max(kMax, k);
        }
        if (!(kMin < 1 && kMax > 1)) return false;
        eta = RachfordRice(z, K);
        for (int i = 0; i < n; ++i) {
            x[i] = z[i] / (1 + eta * (K[i] - 1));
            y[i] = K[i] * x[i];
        }
        const std::vector<double> k2 = m.K(T, p, x, y);
        double change = 0;
        for (int i = 0; i < n; ++i) change = std::max(change, std::fabs(std::log(k2[i] / K[i])));
        K = k2;
        if (change < 1e-13) break;
    }
    double lnK = 0;
    for (double k : K) lnK = std::max(lnK, std::fabs(std::log(k)));
    return lnK > 1e-5 && eta > 0 && eta < 1;
}

}  // namespace cubicref
