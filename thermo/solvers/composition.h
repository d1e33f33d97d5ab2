#pragma once
// Check and normalisation of the mole fractions a solver is given.
#include <cmath>
#include <limits>
#include <vector>

namespace thermo::solverdetail {

// Mole fractions 1..n within 0..1 (up to the rounding of a sum of steps)
// with a positive sum. Anything else is no phase: a negative fraction would
// give a negative pressure, and no amount at all has no composition.
inline bool CompositionOk(const std::vector<double>& x, int n) {
    constexpr double kRounding = 1e-12;
    if (n < 1 || static_cast<int>(x.size()) < n + 1) return false;
    double s = 0;
    for (int i = 1; i <= n; ++i) {
        if (!(x[i] >= -kRounding && x[i] <= 1 + kRounding)) return false;
        s += x[i];
    }
    return s > 0;
}

// The fractions 1..n scaled to sum 1. The workbench keeps a feed as the
// fractions of 32-bit amounts, which sum to 1 only within about 1e-7; the
// balance and convergence tests of the solvers are tighter than that, and
// the answer of such a feed is that of the feed it stands for. Fractions
// that sum to 1 within the rounding of their sum stay as they are, so that
// a feed normalised once more on the way is the same feed to the last bit
// (the lines kept for a feed are found by its fractions bit for bit).
inline std::vector<double> Normalised(const std::vector<double>& x, int n) {
    double s = 0;
    for (int i = 1; i <= n; ++i) s += x[i];
    std::vector<double> v(x.begin(), x.begin() + n + 1);
    if (std::fabs(s - 1) <= 4.0 * n * std::numeric_limits<double>::epsilon()) return v;
    for (int i = 1; i <= n; ++i) v[i] /= s;
    return v;
}

}  // namespace thermo::solverdetail
