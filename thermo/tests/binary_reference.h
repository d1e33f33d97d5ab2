#pragma once
// An independent binary vapour-liquid equilibrium for checking the solvers:
// Newton's method on ln y_i - ln x_i - ln K_i(T, p, x, y) = 0 (i = 1, 2) and
// the material balance (1 - eta) x2 + eta y2 = z2, in T or ln p, x2 and y2,
// with a finite-difference Jacobian. The K-values come from a function the
// caller gives (the activity model and a vapour pressure of its own, or an
// equation of state); no solver of the engine is used.
#include <algorithm>
#include <cmath>
#include <functional>

namespace binref {

// ln K1 and ln K2 of the liquid x2 and the vapour y2 at T (K) and p (kPa);
// false where they have no value.
using LnKFn = std::function<bool(double T, double p, double x2, double y2, double lnK[2])>;

struct State {
    double T = 0, p = 0, x2 = 0, y2 = 0;
};

// Wagner's equation ln(p/pc) = (Tc/T)(a1 tau + a2 tau^1.5 + a3 tau^n3 + a4 tau^n4),
// tau = 1 - T/Tc, in kPa.
struct Wagner {
    double a1, a2, a3, n3, a4, n4, Tc, pc;
    double P(double T) const {
        const double tau = 1 - T / Tc;
        return pc * std::exp(Tc / T *
                             (a1 * tau + a2 * std::pow(tau, 1.5) + a3 * std::pow(tau, n3) +
                              a4 * std::pow(tau, n4)));
    }
};

// Newton's method on three equations residual(v, r) = 0 from v, with a
// finite-difference Jacobian (h the step of each unknown) and steps damped to
// at most maxStep[j]. The unknowns marked fraction[j] (0 < v < 1) are
// stepped in ln(v / (1 - v)), which resolves them near 0 and 1 alike (h and
// maxStep then apply to that). True when |r| < 1e-11, or at rest below
// 1e-6 (see below).
template <class Residual>
bool Newton3(Residual residual, double v[3], const double h[3], const double maxStep[3],
             const bool fraction[3]) {
    double u[3];
    for (int j = 0; j < 3; ++j) u[j] = fraction[j] ? std::log(v[j] / (1 - v[j])) : v[j];
    auto at = [&](const double q[3], double r[3]) {
        double w[3];
        for (int j = 0; j < 3; ++j) w[j] = fraction[j] ? 1 / (1 + std::exp(-q[j])) : q[j];
        return residual(w, r);
    };
    double best[3] = {u[0], u[1], u[2]}, bestNorm = INFINITY;
    int sinceBest = 0;
    for (int it = 0; it < 200; ++it) {
        double r[3];
        if (!at(u, r)) return false;
        if (std::max({std::fabs(r[0]), std::fabs(r[1]), std::fabs(r[2])}) < 1e-11) {
            for (int j = 0; j < 3; ++j) v[j] = fraction[j] ? 1 / (1 + std::exp(-u[j])) : u[j];
            return true;
        }
        double J[3][3];
        for (int j = 0; j < 3; ++j) {
            double w[3] = {u[0], u[1], u[2]}, r2[3];
            w[j] += h[j];
            if (!at(w, r2)) {
                w[j] = u[j] - h[j];
                if (!at(w, r2)) return false;
                for (int i = 0; i < 3; ++i) J[i][j] = (r[i] - r2[i]) / h[j];
            } else {
                for (int i = 0; i < 3; ++i) J[i][j] = (r2[i] - r[i]) / h[j];
            }
        }
        // Cramer's rule for J d = -r.
        auto det = [](const double m[3][3]) {
            return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                   m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                   m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        };
        const double D = det(J);
        if (!(std::fabs(D) > 0)) return false;
        double d[3], t = 1;
        for (int j = 0; j < 3; ++j) {
            double M[3][3];
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) M[a][b] = b == j ? -r[a] : J[a][b];
            d[j] = det(M) / D;
            if (std::fabs(d[j]) * t > maxStep[j]) t = maxStep[j] / std::fabs(d[j]);
        }
        // A step onto a point without residuals (a phase without a root,
        // phases swapped) is halved.
        double next[3], rNext[3];
        for (int halve = 0;; ++halve) {
            for (int j = 0; j < 3; ++j) next[j] = u[j] + t * d[j];
            if (at(next, rNext)) break;
            if (halve == 40) return false;
            t *= 0.5;
        }
        for (int j = 0; j < 3; ++j) u[j] = next[j];
        // At rest where the residuals carry more rounding than 1e-11: ln(1 -
        // x) of x within 1e-5 of 1, or UNIFAC's activity coefficients, whose
        // 32-bit temperature makes them jump by up to 1e-6 between its steps
        // (a root there is one the steps circle). The best point once ten
        // steps have not bettered it.
        const double norm =
            std::max({std::fabs(rNext[0]), std::fabs(rNext[1]), std::fabs(rNext[2])});
        if (norm < bestNorm) {
            bestNorm = norm;
            std::copy(u, u + 3, best);
            sinceBest = 0;
        } else if (++sinceBest >= 10 && bestNorm < 1e-6) {
            for (int j = 0; j < 3; ++j) v[j] = fraction[j] ? 1 / (1 + std::exp(-best[j])) : best[j];
            return true;
        }
    }
    return false;
}

// The split of the feed z2 with the vaporised fraction eta: T sought at the
// given p (byT) or p at the given T, from the start s. Steps of at most 2 K
// (10 % in p). True when the equations hold to 1e-11.
inline bool Split(const LnKFn& lnK, bool byT, double z2, double eta, State& s) {
    auto residual = [&](const double v[3], double r[3]) {
        const double T = byT ? v[0] : s.T, p = byT ? s.p : std::exp(v[0]);
        const double x2 = v[1], y2 = v[2];
        if (!(x2 > 0 && x2 < 1 && y2 > 0 && y2 < 1 && T > 0)) return false;
        double k[2];
        if (!lnK(T, p, x2, y2, k)) return false;
        r[0] = std::log(1 - y2) - std::log(1 - x2) - k[0];
        r[1] = std::log(y2) - std::log(x2) - k[1];
        r[2] = (1 - eta) * x2 + eta * y2 - z2;
        return std::isfinite(r[0] + r[1] + r[2]);
    };
    double v[3] = {byT ? s.T : std::log(s.p), s.x2, s.y2};
    const double h[3] = {byT ? 1e-6 * s.T : 1e-7, 1e-7, 1e-7};
    const double maxStep[3] = {byT ? 2.0 : 0.1, 2.0, 2.0};
    const bool fraction[3] = {false, true, true};
    if (!Newton3(residual, v, h, maxStep, fraction)) return false;
    (byT ? s.T : s.p) = byT ? v[0] : std::exp(v[0]);
    s.x2 = v[1];
    s.y2 = v[2];
    return true;
}

// ln(x gamma) of both components of the liquid x2 at T from an activity
// model gamma(T, x2, g[2]); for the tangent-plane test of a liquid.
using GammaFn = std::function<bool(double T, double x2, double g[2])>;

// Whether the liquid x2 at T is stable: the tangent-plane distance
// sum w_i (ln w_i gamma_i(w) - ln x_i gamma_i(x)) is not negative on a fine
// grid of trial liquids w2 (1e-7 ... 1 - 1e-7, logarithmic at both ends).
inline bool LiquidStable(const GammaFn& gamma, double T, double x2) {
    double g[2];
    if (!gamma(T, x2, g)) return false;
    const double mu1 = std::log((1 - x2) * g[0]), mu2 = std::log(x2 * g[1]);
    auto tpd = [&](double w2) {
        double h[2];
        if (!gamma(T, w2, h)) return 0.0;
        return (1 - w2) * (std::log((1 - w2) * h[0]) - mu1) + w2 * (std::log(w2 * h[1]) - mu2);
    };
    for (int k = 1; k <= 2000; ++k) {
        const double u = static_cast<double>(k) / 2001;
        for (double w2 : {u, std::pow(10.0, -7 * u), 1 - std::pow(10.0, -7 * u)})
            if (tpd(w2) < -1e-10) return false;
    }
    return true;
}

// The three-phase state of a binary at p: T, the liquids xA < xB of equal
// activities x_i gamma_i, boiling at p (sum x_i gamma_i p0_i = p of either).
// p0(T, i) the vapour pressure of component i (0, 1). From the start in s
// (T, xA in x2, xB in y2); true when the equations hold to 1e-11.
inline bool ThreePhase(const GammaFn& gamma, const std::function<double(double, int)>& p0,
                       State& s) {
    auto residual = [&](const double v[3], double r[3]) {
        const double T = v[0], xa = v[1], xb = v[2];
        if (!(xa > 0 && xa < 1 && xb > 0 && xb < 1 && T > 0)) return false;
        double ga[2], gb[2];
        if (!gamma(T, xa, ga) || !gamma(T, xb, gb)) return false;
        r[0] = std::log((1 - xa) * ga[0]) - std::log((1 - xb) * gb[0]);
        r[1] = std::log(xa * ga[1]) - std::log(xb * gb[1]);
        r[2] = std::log((1 - xa) * ga[0] * p0(T, 0) + xa * ga[1] * p0(T, 1)) - std::log(s.p);
        return std::isfinite(r[0] + r[1] + r[2]);
    };
    double v[3] = {s.T, s.x2, s.y2};
    const double h[3] = {1e-6 * s.T, 1e-7, 1e-7};
    const double maxStep[3] = {2.0, 0.5, 0.5};
    const bool fraction[3] = {false, true, true};
    if (!Newton3(residual, v, h, maxStep, fraction) || !(v[2] - v[1] > 1e-4)) return false;
    s.T = v[0];
    s.x2 = v[1];
    s.y2 = v[2];
    return true;
}

}  // namespace binref
