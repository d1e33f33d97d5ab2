#pragma once
// The activity-coefficient models of the liquid from binary parameters, as
// the engine (and its GE mixing rule), OSTRELBATCH and GRADUX evaluate them:
// ln gamma_i of a liquid from its pair quantities at T (Lambda, tau, G) and
// its mole fractions x[1..n], used as given (not normalised). A pair matrix
// m is anything with m(i, j), both indices 1..n. What each program adds
// stays with it: the pair quantities at T (units, temperature functions),
// the limits of ln gamma, and what a failure means and how it is reported.
//
// The sums are written in one order; a program that needs a value
// bit-identical to these functions calls them rather than writing its own.
#include <cmath>

#include "common/mixturesize.h"

namespace common {

// ---- Wilson (1964) ---------------------------------------------------------
// ln gamma_i = 1 - ln S_i - sum_k x_k Lambda_ki / S_k, S_k = sum_m x_m Lambda_km.

// S_k into s[1..n]. Returns 0, or the first k whose S_k is not positive.
template <class M>
int WilsonRowSums(int n, const double* x, const M& lambda, double* s) {
    int bad = 0;
    for (int k = 1; k <= n; ++k) {
        double sum = 0.0;
        for (int m = 1; m <= n; ++m) sum += x[m] * lambda(k, m);
        s[k] = sum;
        if (bad == 0 && !(sum > 0.0)) bad = k;
    }
    return bad;
}

template <class M>
double WilsonLnGamma(int n, int i, const double* x, const M& lambda, const double* s) {
    double t = 0.0;
    for (int k = 1; k <= n; ++k) t += x[k] * lambda(k, i) / s[k];
    return 1.0 - std::log(s[i]) - t;
}

// Wilson's symmetric third parameter c (c_ij = c_ji, diagonal unused) adds
// g_c = sum_{i<j} x_i x_j c_ij to gE/RT and g_c - sum_{t != i} x_t (s_t - s_i)
// to ln gamma_i, with s_t = sum_{v != t} c_tv x_v. WilsonPairSums returns g_c
// and fills s[1..n].
template <class M>
double WilsonPairSums(int n, const double* x, const M& c, double* s) {
    double g = 0.0;
    for (int i = 1; i <= n - 1; ++i)
        for (int j = i + 1; j <= n; ++j) g += x[i] * x[j] * c(i, j);
    for (int t = 1; t <= n; ++t) {
        double st = 0.0;
        for (int v = 1; v <= n; ++v)
            if (v != t) st += c(t, v) * x[v];
        s[t] = st;
    }
    return g;
}

inline double WilsonPairTerm(int n, int i, const double* x, double g, const double* s) {
    double p = g;
    for (int t = 1; t <= n; ++t)
        if (t != i) p -= x[t] * (s[t] - s[i]);
    return p;
}

// ---- NRTL (Renon and Prausnitz 1968) ---------------------------------------
// ln gamma_i = N_i/D_i + sum_k x_k G_ik / D_k (tau_ik - N_k/D_k), with
// D_k = sum_l x_l G_lk and N_k = sum_l x_l G_lk tau_lk. A non-zero Fixed is
// n known at compile time, so that a binary runs without loop overhead; the
// operations and their order are the same.

// 1/D_k into invD[1..n] and N_k/D_k into ratio[1..n]. Returns 0, or the first
// k whose D_k is 0 or not finite (the later sums are then not formed).
template <int Fixed = 0, class M>
int NrtlColumnSums(int nRun, const double* x, const M& tau, const M& G, double* invD,
                   double* ratio) {
    const int n = Fixed > 0 ? Fixed : nRun;
    for (int k = 1; k <= n; ++k) {
        double d = 0.0, num = 0.0;
        for (int l = 1; l <= n; ++l) {
            const double xg = x[l] * G(l, k);
            d += xg;
            num += xg * tau(l, k);
        }
        if (d == 0.0 || !std::isfinite(d)) return k;
        invD[k] = 1.0 / d;
        ratio[k] = num / d;
    }
    return 0;
}

template <int Fixed = 0, class M>
double NrtlLnGamma(int nRun, int i, const double* x, const M& tau, const M& G, const double* invD,
                   const double* ratio) {
    const int n = Fixed > 0 ? Fixed : nRun;
    double lng = ratio[i];
    for (int k = 1; k <= n; ++k) lng += x[k] * G(i, k) * invD[k] * (tau(i, k) - ratio[k]);
    return lng;
}

// ---- UNIQUAC (Abrams and Prausnitz 1975), z = 10 -----------------------------
// ln gamma_i = the combinatorial part (Staverman-Guggenheim, shared with
// UNIFAC) + q_i (1 - ln H_i - sum_j theta_j tau_ij / H_j), with the surface
// fractions theta_j = q_j x_j / sum q x and H_k = sum_m theta_m tau_mk.

// l_i = (z/2)(r_i - q_i) - (r_i - 1).
inline double UniquacBulk(double r, double q) { return 5.0 * (r - q) - (r - 1.0); }

// sum x r, sum x q and sum x l of the liquid.
struct SizeSums {
    double r = 0.0, q = 0.0, l = 0.0;
};
inline SizeSums MixtureSizeSums(int n, const double* x, const double* r, const double* q) {
    SizeSums s;
    for (int i = 1; i <= n; ++i) {
        s.r += r[i] * x[i];
        s.q += q[i] * x[i];
        s.l += x[i] * UniquacBulk(r[i], q[i]);
    }
    return s;
}

// ln(Phi_i/x_i) + (z/2) q_i ln(theta_i/Phi_i) + l_i - (Phi_i/x_i) sum_j x_j l_j,
// with Phi_i/x_i = r_i / sum r x and theta_i/Phi_i = q_i sum r x / (r_i sum q x).
inline double StavermanGuggenheim(double r, double q, const SizeSums& s) {
    const double phiByX = r / s.r;
    return std::log(phiByX) + 5.0 * q * std::log(q * s.r / (r * s.q)) + UniquacBulk(r, q) -
           phiByX * s.l;
}

// theta[1..n] and H[1..n] of the liquid (sumQ = sum q x).
template <class M>
void UniquacSurface(int n, const double* x, const double* q, double sumQ, const M& tau,
                    double* theta, double* h) {
    for (int i = 1; i <= n; ++i) theta[i] = q[i] * x[i] / sumQ;
    for (int k = 1; k <= n; ++k) {
        double s = 0.0;
        for (int m = 1; m <= n; ++m) s += theta[m] * tau(m, k);
        h[k] = s;
    }
}

template <class M>
double UniquacResidual(int n, int i, double q, const double* theta, const double* h, const M& tau) {
    double s = 0.0;
    for (int j = 1; j <= n; ++j) s += theta[j] * tau(i, j) / h[j];
    return q * (1.0 - std::log(h[i]) - s);
}

// ---- Redlich-Kister, multicomponent ------------------------------------------
// gE/RT = g = sum over pairs i < j of x_i x_j L_ij(d), d = x_i - x_j,
// L = A + B d + C d^2 + D d^3; ln gamma_i = g + dg/dx_i - sum_k x_k dg/dx_k
// with the mole fractions taken as independent. coeff(i, j) gives the
// RedlichKisterPair of the pair i < j; L(i, j) and slope(i, j), i < j,
// receive L_ij and dL_ij/dd at the composition (and may be the caller's own
// storage of other pairs' coefficients below the diagonal); n <= kMaxComponents.
struct RedlichKisterPair {
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
};

template <class Coeff, class W>
void RedlichKisterLnGamma(int n, const double* x, Coeff coeff, W& L, W& slope, double* lnGamma) {
    double g = 0.0;
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const double d = x[i] - x[j];
            const RedlichKisterPair p = coeff(i, j);
            const double l = p.a + d * (p.b + d * (p.c + d * p.d));
            L(i, j) = l;
            slope(i, j) = p.b + d * (2.0 * p.c + 3.0 * p.d * d);
            g += x[i] * x[j] * l;
        }
    }
    double dg[kMaxComponents + 1];
    double sumX = 0.0, sumXdg = 0.0;
    for (int m = 1; m <= n; ++m) {
        double v = 0.0;
        for (int k = m + 1; k <= n; ++k) v += x[k] * (L(m, k) + x[m] * slope(m, k));
        for (int k = 1; k < m; ++k) v += x[k] * (L(k, m) - x[m] * slope(k, m));
        dg[m] = v;
        sumX += x[m];
        sumXdg += x[m] * v;
    }
    // ln gamma_i = g - sum_{j != i} x_j (dg_j - dg_i) = g - sum_j x_j dg_j + dg_i sum_j x_j.
    for (int i = 1; i <= n; ++i) lnGamma[i] = g - sumXdg + dg[i] * sumX;
}

}  // namespace common
