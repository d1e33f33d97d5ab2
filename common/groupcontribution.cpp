#include "common/groupcontribution.h"

#include <cmath>

namespace common {

void GroupSurfaceSums(const GroupMixture& m, const double* psi, int stride, GroupSurfaceRow* S) {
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

void GroupLiquid(const GroupMixture& m, const GroupSurfaceRow* S, const double* x,
                 GroupLiquidSums& s) {
    s = GroupLiquidSums{};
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

double UnifacCombinatorial(double V, double Vprime, double F, double q) {
    return 1 - Vprime + std::log(Vprime) - 5 * q * (1 - V / F + std::log(V / F));
}

bool UnifacResidual(const GroupMixture& m, const GroupSurfaceRow* S, const GroupLiquidSums& s,
                    int i, double F, double& lnR) {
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
