// Plain random search: batches of trial points around the best point, their
// spread halved where a batch no longer improves it, once started afresh.
#include <cmath>

#include "fitting/fitinternal.h"

namespace fitting {

namespace internal {

bool RandomBatch(const Objective& funk, short n, const Vec12& x, const Vec12& w, short m,
                 std::array<Vec12, 51>& t, std::array<double, 51>& F, short& counter, short& st,
                 double& lastSign, double& fFail) {
    for (int k = 2; k <= m; ++k) {
        t[k] = x;
        for (int i = 1; i <= n; ++i) {
            double seed = static_cast<short>(i * k) + x[i];
            double r1 = 0.0, r2 = 0.0;
            ZUFALL(seed, r1);
            seed = r1;
            ZUFALL(seed, r2);
            lastSign = r2 > 0.5 ? -1.0 : 1.0;
            t[k][i] = x[i] + lastSign * r1 * w[i];
        }
        funk(t[k], F[k], counter, st);
        if (st != 0) {
            fFail = F[k];
            return false;
        }
    }
    return true;
}

int BestOfBatch(std::array<double, 51>& F, short m, double& fbest, double& delta) {
    int l = 1;
    fbest = F[1];
    for (int k = 2; k <= m; ++k)
        if (F[k] < fbest) {
            l = k;
            fbest = F[k];
        }
    delta = F[1] - fbest;
    F[1] = fbest;
    return l;
}

}  // namespace internal

// Simple random search: a batch of trial points around x, move to the best;
// halve the widths when nothing improves by more than the tolerance, restore
// them once when all are small, then stop.
void OPTSTO(const Objective& funk, short n, Vec12& x, Vec12& w, short& m, double tolerance,
            short maxPasses, double& f, short& passes) {
    if (m == 1) m = 2;
    if (m > 50) m = 50;  // batch storage holds 50 points
    passes = 0;
    int restarts = 0;
    Vec12 b = x;
    const Vec12 w0 = w;
    std::array<Vec12, 51> t{};
    std::array<double, 51> F{};
    short counter = 0, st = 0;
    funk(x, F[1], counter, st);
    f = F[1];  // the start value until a pass sets another
    if (st != 0) return;
    double fl = F[1];
    double sign = 1.0;
    while (passes < maxPasses) {
        ++passes;
        double fFail = 0.0;
        if (!internal::RandomBatch(funk, n, x, w, m, t, F, counter, st, sign, fFail)) {
            f = fFail;
            return;
        }
        double delta = 0.0;
        const int l = internal::BestOfBatch(F, m, fl, delta);
        if (l > 1) b = t[l];
        x = b;
        if (delta <= tolerance) {
            bool allSmall = true;
            for (int i = 1; i <= n; ++i) {
                if (w[i] > tolerance) w[i] *= 0.5, allSmall = false;
            }
            if (allSmall) {
                if (restarts == 0) {
                    w = w0;
                    ++restarts;
                } else {
                    break;
                }
            }
        }
    }
    f = fl;
}

}  // namespace fitting
