#pragma once
// The group-contribution activity models, as the engine and OSTRELBATCH
// evaluate them: UNIFAC (Fredenslund, Jones and Prausnitz, AIChE J. 21
// (1975) 1086) and modified UNIFAC (Dortmund; Weidlich and Gmehling, Ind.
// Eng. Chem. Res. 26 (1987) 1372), from the groups of the mixture. Each
// program reads its own parameter file, builds the mixture's group list by
// its own rules and limits, forms Psi at T from its tables and decides what
// a failure means; the sums and ln gamma are formed here.
//
// The residual part is the closed form of sum_k nu_ki (ln Gamma_k -
// ln Gamma_k^(i)): q_i (1 - ln F_i) - sum_h Q_h (X_h S_hi/W_h - nu_hi ln(S_hi/W_h)),
// with S_hi = sum_g nu_gi Q_g Psi_gh, W_h = sum_i x_i S_hi, X_h = sum_i nu_hi x_i
// and F_i = q_i / sum q x; mole fractions x[1..n] are used as given.
#include <array>
#include <cmath>

#include "common/mixturesize.h"

namespace common {

// Distinct subgroups of a mixture: at most 7 per component.
inline constexpr int kMaxMixtureGroups = 7 * kMaxComponents;

// nu(g, i) of one list entry g over the components i = 1..n.
using GroupCounts = std::array<short, kMaxComponents + 1>;
// S(h, i) of one list entry h over the components.
using GroupSurfaceRow = std::array<double, kMaxComponents + 1>;

// The entry of subgroup k in the mixture's list list[1..G] (first
// appearance first), appended when new. 0 when it is new and the list
// already holds limit entries.
inline int GroupEntry(short* list, int& G, int limit, int k) {
    int g = 1;
    while (g <= G && list[g] != k) ++g;
    if (g > G) {
        if (G >= limit) return 0;
        g = ++G;
        list[g] = static_cast<short>(k);
    }
    return g;
}

// The groups of a mixture of n components, list entries g = 1..G: the
// counts nu[g][i], Q[g] of each entry, and per component r, q and the r'
// of the combinatorial part (r^(3/4) for modified UNIFAC, r for UNIFAC).
struct GroupMixture {
    int n = 0, G = 0;
    const GroupCounts* nu = nullptr;
    const double* Q = nullptr;
    const double* r = nullptr;
    const double* q = nullptr;
    const double* rPrime = nullptr;
};

// The exponent of Psi between two main groups at T (K): -a/T - b - c T
// (UNIFAC: b = c = 0).
inline double GroupInteractionExponent(double a, double b, double c, double T) {
    return -a / T - b - c * T;
}

// S[h][i] = sum_g nu(g, i) Q_g Psi(g, h), with Psi(g, h) = psi[g * stride + h].
inline void GroupSurfaceSums(const GroupMixture& m, const double* psi, int stride,
                             GroupSurfaceRow* S) {
    for (int i = 1; i <= m.n; ++i) {
        for (int h = 1; h <= m.G; ++h) S[h][i] = 0;
        for (int g = 1; g <= m.G; ++g) {
            const short nu = m.nu[g][i];
            if (nu == 0) continue;
            const double nq = nu * m.Q[g];
            const double* row = psi + g * stride;
            for (int h = 1; h <= m.G; ++h) S[h][i] += nq * row[h];
        }
    }
}

// The sums of a liquid of composition x; GroupLiquid writes W and X for the
// entries 1..G.
struct GroupLiquidSums {
    double r = 0.0, rPrime = 0.0, q = 0.0;  // sum x r, sum x r', sum x q
    double W[kMaxMixtureGroups + 1];        // W_h
    double X[kMaxMixtureGroups + 1];        // X_h
};

inline void GroupLiquid(const GroupMixture& m, const GroupSurfaceRow* S, const double* x,
                        GroupLiquidSums& s) {
    s.r = s.rPrime = s.q = 0;
    for (int h = 1; h <= m.G; ++h) s.W[h] = s.X[h] = 0;
    for (int i = 1; i <= m.n; ++i) {
        const double xi = x[i];
        s.r += xi * m.r[i];
        s.rPrime += xi * m.rPrime[i];
        s.q += xi * m.q[i];
        for (int g = 1; g <= m.G; ++g) {
            const short nu = m.nu[g][i];
            if (nu != 0) s.X[g] += nu * xi;
        }
        for (int h = 1; h <= m.G; ++h) s.W[h] += xi * S[h][i];
    }
}

// The combinatorial part of modified UNIFAC (and of UNIFAC in the form
// OSTRELBATCH uses, V' = V): 1 - V' + ln V' - (z/2) q (1 - V/F + ln(V/F)),
// V = r/sum r x, V' = r'/sum r' x, F = q/sum q x, z = 10.
inline double UnifacCombinatorial(double V, double Vprime, double F, double q) {
    return 1 - Vprime + std::log(Vprime) - 5 * q * (1 - V / F + std::log(V / F));
}

// The residual part of component i with F = q_i / sum q x, summed term by
// term so that each term of a pure component is exactly 0; groups with
// Q_h = 0 add nothing. False (lnR unchanged) when S_hi of one of the
// component's groups is not positive.
inline bool UnifacResidual(const GroupMixture& m, const GroupSurfaceRow* S,
                           const GroupLiquidSums& s, int i, double F, double& lnR) {
    // q_i (1 - ln F_i) with q_i = sum_h nu_hi Q_h taken into the sum term by
    // term: for a pure component each term is nu - nu, exactly 0.
    const double oneMinusLnF = 1 - std::log(F);
    double sum = 0;
    for (int h = 1; h <= m.G; ++h) {
        if (m.Q[h] == 0) continue;
        const short nu = m.nu[h][i];
        const double shi = S[h][i];
        double term = -s.X[h] * shi / s.W[h];
        if (nu != 0) {
            if (!(shi > 0)) return false;
            term += nu * (oneMinusLnF + std::log(shi / s.W[h]));
        }
        sum += m.Q[h] * term;
    }
    lnR = sum;
    return true;
}

}  // namespace common
