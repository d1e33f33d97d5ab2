// Liquid density of a pure component from its correlation, with a warning
// outside the correlation's temperature range.
#include <cmath>

#include "fitting/fitinternal.h"

namespace fitting {

// Liquid density (kg/m3) of component m; status 8 warns of a temperature
// outside the limits of the polynomial form.
void XRHOL(FitContext& ctx, short m, double T, double& rho, short& status) {
    status = 0;
    rho = 0.0;
    double r = 0.0;
    if (!internal::LiquidDensity(ctx, m, T, r)) {
        // No defined density here: report it as out of range with density 0.
        status = 8;
        return;
    }
    rho = r;
    const auto& pc = ctx.dat.PureConst[m];
    if (std::fabs(pc[23]) >= 1e-15f) {
        const float Tf = static_cast<float>(T);
        if (Tf < pc[31]) status = 8;
        if (Tf > pc[32]) status = 8;
    }
}

}  // namespace fitting
