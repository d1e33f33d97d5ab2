// Molar volumes of the saturated liquid components from their density
// correlations.
#include <cmath>

#include "fitting/fitinternal.h"

namespace fitting {

namespace internal {

// On false, rho may be untouched or hold a partial sum, so test the result before using it.
bool LiquidDensity(const FitContext& ctx, int i, double T, double& rho) {
    const auto& pc = ctx.dat.PureConst[i];
    double d[9];
    // Shifts PureConst entries 23 to 30 to d[1] to d[8]; d[0] stays unset.
    for (int k = 1; k <= 8; ++k) d[k] = static_cast<double>(pc[22 + k]);
    const double third = static_cast<double>(1.0f / 3.0f);
    const double tiny = static_cast<double>(1e-15f);
    // d[1] doubles as the switch: practically zero selects the Rackett-type form.
    if (std::fabs(d[1]) >= tiny) {
        rho = d[1] + d[2] * T + d[3] * T * T + d[4] * T * T * T;
        if (d[5] != 0.0) {
            if (d[6] + T == 0.0) return false;
            rho += d[5] / (d[6] + T);
        }
        // Beyond d[8] the base turns negative, and pow with a fractional exponent would give NaN.
        if (d[7] != 0.0) {
            if (d[8] <= 0.0 || T > d[8]) return false;
            rho += d[7] * std::pow(1.0 - T / d[8], third);
        }
    } else {
        // Rackett-type form rho = d2 / d3^(1 + (1 - T/d8)^d4)
        if (d[8] <= 0.0 || T > d[8] || d[3] <= 0.0) return false;
        rho = d[2] / std::pow(d[3], 1.0 + std::pow(1.0 - T / d[8], d[4]));
    }
    return std::isfinite(rho);
}

}  // namespace internal

// Status 1 means failure; if component 2 fails, V[1] has already been overwritten.
void MOLVOL(FitContext& ctx, double T, Vec2& V, short& status) {
    status = 0;
    for (int i = 1; i <= 2; ++i) {
        double rho = 0.0;
        // Near-zero density is rejected because it is the divisor below.
        if (!internal::LiquidDensity(ctx, i, T, rho) || std::fabs(rho) < 1e-15) {
            status = 1;
            return;
        }
        V[i] = static_cast<double>(ctx.dat.PureConst[i][1]) / rho;
    }
}

}  // namespace fitting
