// Scaling of the parameter slots to magnitudes of the same order for the
// searches (energies in K, their temperature coefficients, alpha).
#include "common/liquidmodels.h"
#include "fitting/fitcore.h"

namespace fitting {

void FITFAC(FitContext& ctx, short mode, Vec12& p, short& status) {
    // Factors per slot that bring energies (K), their temperature coefficients
    // and the third parameter to comparable magnitudes for the optimizer.
    static constexpr double kWilson[13] = {0, 0.001, 0.001, 0.1, 0.1, 10, 10, 1, 1, 10000, 0, 0, 0};
    static constexpr double kNrtl[13] = {0, 0.001, 0.001, 0.1, 0.1, 1, 100, 1, 1, 10000, 0, 0, 0};
    static constexpr double kRedlichKister[13] = {0,  0.1, 0.1, 0.1, 1, 1, 1,
                                                  10, 10,  10,  0.1, 1, 10};
    static constexpr double kUniquac[13] = {0, 0.001, 0.001, 0.1, 0.1, 10, 10, 0, 0, 0, 0, 0, 0};

    status = 0;
    if (mode != 1 && mode != 2) {
        status = 1;
        ctx.console.Report("falscher Identifier");
        return;
    }
    const double* factor = nullptr;
    switch (ctx.set.GEModelCode) {
        case common::kWilson:
            factor = kWilson;
            break;
        case common::kNrtl:
            factor = kNrtl;
            break;
        case common::kRedlichKister:
            factor = kRedlichKister;
            break;
        case common::kUniquac:
            factor = kUniquac;
            break;
        default:
            return;
    }
    for (int s = 1; s <= 12; ++s) {
        if (mode == 1)
            p[s] *= factor[s];
        else
            p[s] = factor[s] > 1e-10 ? p[s] / factor[s] : 0.0;
    }
}

}  // namespace fitting
