#pragma once
// UNIFAC written out from its publications, for checking the simulator's
// routines and as the liquid model of the tests' own column model.
#include <cmath>
#include <map>
#include <vector>

#include "batchsim/batchdata.h"

namespace eqtest {

// UNIFAC in its textbook form (group mole fractions, group activity
// coefficients of the mixture and of each pure component), Fredenslund et al.
// 1975; Dortmund: exponent 3/4 on r in the first combinatorial term and
// Psi = exp(-(a + bT + cT^2)/T), Weidlich and Gmehling 1987.
// Internal linkage: each test file keeps its own copy, so the column table's
// optimised copy is not exchanged at link time for an unoptimised one.
static inline std::vector<double> TextbookLnGamma(const batchsim::BatchContext& ctx, bool dortmund, double T,
                                    const std::vector<std::map<int, int>>& comps,
                                    const std::vector<double>& x) {
    const auto& u = ctx.uni;
    const std::size_t n = comps.size();
    auto psi = [&](int k, int m) {  // Psi between subgroups k (first index) and m
        const int a = u.SubgroupMainGroup[k], b = u.SubgroupMainGroup[m];
        double e = u.GroupInteractionA[a][b] / T;
        if (dortmund) e += u.GroupInteractionB[a][b] + u.GroupInteractionC[a][b] * T;
        return std::exp(-e);
    };
    auto lnGroupGamma = [&](const std::map<int, double>& X) {
        std::map<int, double> theta, out;
        double sum = 0.0;
        for (auto [k, xk] : X) sum += u.SubgroupQ[k] * xk;
        for (auto [k, xk] : X) theta[k] = u.SubgroupQ[k] * xk / sum;
        for (auto [k, xk] : X) {
            double s1 = 0.0, s2 = 0.0;
            for (auto [m, tm] : theta) {
                s1 += tm * psi(m, k);
                double den = 0.0;
                for (auto [l, tl] : theta) den += tl * psi(l, m);
                s2 += tm * psi(k, m) / den;
            }
            out[k] = u.SubgroupQ[k] * (1.0 - std::log(s1) - s2);
        }
        return out;
    };
    std::map<int, double> Xmix;
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        for (auto [k, c] : comps[i]) Xmix[k] += c * x[i], total += c * x[i];
    for (auto& [k, v] : Xmix) v /= total;
    const auto lnG = lnGroupGamma(Xmix);
    std::vector<double> r(n), q(n);
    double sr = 0, sq = 0, srp = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (auto [k, c] : comps[i]) r[i] += c * u.SubgroupR[k], q[i] += c * u.SubgroupQ[k];
        sr += r[i] * x[i], sq += q[i] * x[i], srp += std::pow(r[i], dortmund ? 0.75 : 1.0) * x[i];
    }
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double V = r[i] / sr, F = q[i] / sq;
        const double Vp = std::pow(r[i], dortmund ? 0.75 : 1.0) / srp;
        const double comb = 1 - Vp + std::log(Vp) - 5 * q[i] * (1 - V / F + std::log(V / F));
        std::map<int, double> Xpure;
        int cnt = 0;
        for (auto [k, c] : comps[i]) cnt += c;
        for (auto [k, c] : comps[i]) Xpure[k] = double(c) / cnt;
        const auto lnGpure = lnGroupGamma(Xpure);
        double res = 0.0;
        for (auto [k, c] : comps[i]) res += c * (lnG.at(k) - lnGpure.at(k));
        out[i] = comb + res;
    }
    return out;
}

}  // namespace eqtest
