#pragma once
// Check of the mole fractions a solver is given.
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

}  // namespace thermo::solverdetail
