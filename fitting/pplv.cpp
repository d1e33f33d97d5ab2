// Vapour pressure of a pure component from its equation (August,
// Antoine, Frost-Kalkwarf, Wagner).
#include <algorithm>
#include <cmath>
#include <optional>

#include "common/units.h"
#include "common/vapourpressure.h"
#include "fitting/fitcore.h"

namespace fitting {

// Vapour pressure of component k at T (K) in Pa. The equations give kPa with
// T in K and t in °C. Status 1 and 2: Frost-Kalkwarf without solution; 3: no
// defined value (T at or below 0, a pole of the Antoine denominator, Wagner
// above its Tc, overflow).
void PPLV(FitContext& ctx, short k, double T, double& ps, short& status) {
    ps = 0.0;
    status = 0;
    const auto& cf = ctx.dat.VapPressureCoeff[k];
    double c[11];
    for (int j = 1; j <= 10; ++j) c[j] = static_cast<double>(cf[j]);
    double p = 0.0;
    switch (ctx.dat.VapPressureCode[k]) {
        case common::kAugust: {  // ln p = c1 + c2/T
            const std::optional<double> ln = common::AugustLnP(c[1], c[2], T);
            if (T <= 0.0 || !ln) {
                status = 3;
                return;
            }
            p = std::exp(*ln);
            break;
        }
        case common::kAntoineLow:
        case common::kAntoineHigh: {  // lg p = c1 - c2/(c3 + t)
            const std::optional<double> lg = common::AntoineLgP(c[1], c[2], c[3], T);
            if (!lg) {
                status = 3;
                return;
            }
            p = std::pow(10.0, *lg);
            break;
        }
        case common::kFrostKalkwarf: {  // implicit in p
            const std::optional<double> x =
                T > 0.0 ? common::FrostKalkwarfLnExplicit(c, T) : std::nullopt;
            if (!x || *x > 700.0) {
                status = 3;
                return;
            }
            // The explicit part is taken no lower than -10; c5 = 0 is solved as well.
            constexpr common::FrostKalkwarfNewton kNewton{-1.0, 1e-5, 1e-10, 1e-30, 99};
            switch (common::FrostKalkwarfPressure(std::max(*x, -10.0), c[5], c[6], T, kNewton, p)) {
                case common::FrostKalkwarfOutcome::kSolved:
                    break;
                case common::FrostKalkwarfOutcome::kSingular:
                    ctx.console.Report("singulärer Punkt F/K");
                    status = 2;
                    return;
                case common::FrostKalkwarfOutcome::kBelowFloor:
                    status = 1;
                    return;
                case common::FrostKalkwarfOutcome::kNoConvergence:
                    ctx.console.Report("keine Konvergenz F/K ");
                    status = 1;
                    return;
            }
            break;
        }
        case common::kWagner: {  // c9 = Tc in K, c10 = pc in kPa
            if (T <= 0.0 || c[9] <= 0.0) {
                status = 3;
                return;
            }
            if (T > c[9]) {
                // No vapour pressure above the critical temperature.
                ctx.console.Report("Temperatur ist grösser Tc für Wagner !!");
                status = 3;
                return;
            }
            const double tau = 1.0 - T / c[9];
            const common::WagnerCoeffs w{c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]};
            p = c[10] * std::exp(c[9] / T * common::WagnerSum(w, tau).value_or(0.0));
            break;
        }
        default:
            p = 0.0;
            break;
    }
    if (!std::isfinite(p)) {
        status = 3;
        return;
    }
    ps = 1000.0 * p;
}

}  // namespace fitting
