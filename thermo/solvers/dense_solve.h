// Small dense linear systems of the Newton steps (a few components plus one).
#pragma once

#include <cmath>
#include <utility>

namespace thermo::solverdetail {

// Gaussian elimination with partial pivoting of J d = r (size m); d replaces r.
template <int Cols>
bool SolveDense(double (*J)[Cols], double* r, int m) {
    for (int c = 0; c < m; ++c) {
        int piv = c;
        for (int i = c + 1; i < m; ++i)
            if (std::fabs(J[i][c]) > std::fabs(J[piv][c])) piv = i;
        if (!(std::fabs(J[piv][c]) > 0)) return false;
        if (piv != c) {
            for (int j = 0; j < m; ++j) std::swap(J[c][j], J[piv][j]);
            std::swap(r[c], r[piv]);
        }
        for (int i = c + 1; i < m; ++i) {
            const double f = J[i][c] / J[c][c];
            for (int j = c; j < m; ++j) J[i][j] -= f * J[c][j];
            r[i] -= f * r[c];
        }
    }
    for (int c = m - 1; c >= 0; --c) {
        double s = r[c];
        for (int j = c + 1; j < m; ++j) s -= J[c][j] * r[j];
        r[c] = s / J[c][c];
        if (!std::isfinite(r[c])) return false;
    }
    return true;
}

}  // namespace thermo::solverdetail
