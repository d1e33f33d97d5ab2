// Random search with quasi-gradient steps: slopes from the best point of
// a random batch, then a line search along them.
#include <algorithm>
#include <cmath>

#include "fitting/fitinternal.h"

namespace fitting {

// Stochastic quasi-gradient search: slopes from the move to the best point of
// a random batch, then a line search against them.
void OPTSGR(const Objective& funk, short n, Vec12& x, Vec12& w, short& m, double tolerance,
            short maxPasses, double& f, short& passes) {
    if (m < 2) m = 2;
    if (m > 50) m = 50;
    passes = 0;
    Vec12 b = x, g{};
    std::array<Vec12, 51> t{};
    std::array<double, 51> F{};
    short counter = 0, st = 0;
    funk(x, F[1], counter, st);
    double fbest = F[1];
    f = F[1];
    if (st != 0) return;
    double sign = 1.0;
    for (;;) {
        if (passes >= maxPasses) {
            f = fbest;
            return;
        }
        ++passes;
        double fFail = 0.0;
        t[1] = b;
        if (!internal::RandomBatch(funk, n, x, w, m, t, F, counter, st, sign, fFail)) {
            f = fFail;
            return;
        }
        double delta = 0.0;
        const int l = internal::BestOfBatch(F, m, fbest, delta);
        bool perturbed = false;
        for (int i = 1; i <= n; ++i) {
            const double dx = x[i] - t[l][i];
            if (dx == 0.0) {
                double seed = static_cast<double>(i), r1 = 0.0;
                ZUFALL(seed, r1);
                x[i] += sign * r1 * w[i];
                funk(x, F[1], counter, st);
                if (st != 0) {
                    f = F[1];
                    return;
                }
                perturbed = true;
                break;
            }
            x[i] = t[l][i];
            b[i] = x[i];
            g[i] = delta / dx;
        }
        if (perturbed) continue;
        bool flat = true;
        for (int i = 1; i <= n; ++i)
            if (std::fabs(g[i]) > tolerance) flat = false;
        if (flat) {
            f = fbest;
            return;
        }
        double lambda = 1e38;
        for (int i = 1; i <= n; ++i) lambda = std::min(lambda, w[i]);
        double dl = lambda, lambda0 = 0.0, fl0 = fbest;
        for (;;) {
            ++passes;
            if (passes >= maxPasses) break;
            Vec12 xl = x;
            for (int i = 1; i <= n; ++i) xl[i] = x[i] - lambda * g[i];
            double fl = 0.0;
            funk(xl, fl, counter, st);
            if (st != 0) {
                f = fl;
                return;
            }
            if (std::fabs(fl0 - fl) <= tolerance) break;
            if (fl < fl0) {
                lambda0 = lambda;
                fl0 = fl;
                dl *= 3.0;
            } else {
                dl *= -0.5;
            }
            lambda = lambda0 + dl;
        }
        for (int i = 1; i <= n; ++i) x[i] -= lambda0 * g[i];
        b = x;
        fbest = fl0;
        F[1] = fl0;
    }
}

}  // namespace fitting
