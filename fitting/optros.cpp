// Rosenbrock's search along rotating orthogonal directions.
#include <cmath>

#include "fitting/fitcore.h"

namespace fitting {

// Rosenbrock's rotating coordinates: steps along n orthonormal directions,
// expanded by 3 on success, reversed and halved on failure; after each stage
// the directions are turned towards the stage's move (Gram-Schmidt).
void OPTROS(const Objective& funk, short n, Vec12& x, double h0, double tolerance,
            short maxEvaluations, double& f, short& evaluations) {
    short counter = 0, st = 0;
    double fbest = 0.0;
    funk(x, fbest, counter, st);
    evaluations = 0;
    if (st != 0 || n < 1 || n > 12) {
        f = fbest;  // nothing to search without a free parameter
        return;
    }
    std::array<Vec12, 13> v{};  // v[i] = direction i
    for (int i = 1; i <= n; ++i) v[i][i] = 1.0;
    Vec12 s{}, d{};
    std::array<int, 13> flag{};
    double h = h0;
    for (;;) {
        for (int i = 1; i <= n; ++i) {
            d[i] = 0.0;
            s[i] = h;
            flag[i] = 1;
        }
        bool stageEnd = false;
        while (!stageEnd) {
            for (int i = 1; i <= n && !stageEnd; ++i) {
                ++evaluations;
                if (evaluations >= maxEvaluations) {
                    f = fbest;
                    return;
                }
                Vec12 t = x;
                for (int k = 1; k <= n; ++k) t[k] = x[k] + s[i] * v[i][k];
                double ft = 0.0;
                funk(t, ft, counter, st);
                if (st != 0) {
                    f = ft;
                    return;
                }
                if (ft < fbest) {
                    d[i] += s[i];
                    s[i] *= 3.0;
                    x = t;
                    fbest = ft;
                    if (flag[i] == 1) flag[i] = 0;
                } else {
                    s[i] *= -0.5;
                    if (std::fabs(s[i]) <= 0.01 * tolerance) {
                        f = fbest;
                        return;
                    }
                    if (flag[i] <= 0) flag[i] = -1;
                }
                stageEnd = true;
                for (int k = 1; k <= n; ++k)
                    if (flag[k] != -1) stageEnd = false;
            }
        }
        std::array<Vec12, 13> A{}, vn{};
        for (int j = 1; j <= n; ++j)
            for (int m = j; m <= n; ++m)
                for (int k = 1; k <= n; ++k) A[j][k] += d[m] * v[m][k];
        double hNew = 0.0;
        for (int j = 1; j <= n; ++j) {
            // A direction without own move would have no length: keep the old one.
            for (int attempt = 0; attempt < 2; ++attempt) {
                Vec12 w = attempt == 0 ? A[j] : v[j];
                for (int q = 1; q < j; ++q) {
                    double dot = 0.0;
                    for (int k = 1; k <= n; ++k) dot += w[k] * vn[q][k];
                    for (int k = 1; k <= n; ++k) w[k] -= dot * vn[q][k];
                }
                double len = 0.0;
                for (int k = 1; k <= n; ++k) len += w[k] * w[k];
                len = std::sqrt(len);
                if (j == 1 && attempt == 0) hNew = len;
                if (len > 1e-300) {
                    for (int k = 1; k <= n; ++k) vn[j][k] = w[k] / len;
                    break;
                }
                vn[j] = v[j];
            }
        }
        v = vn;
        h = hNew;
        if (h <= tolerance) {
            f = fbest;
            return;
        }
        h *= 0.2;
    }
}

}  // namespace fitting
