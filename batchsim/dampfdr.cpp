// Pure-component vapour pressures at the work temperature, kPa.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "batchsim/equilibrium.h"
#include "common/vapourpressure.h"

namespace batchsim {
namespace {

// Extended Frost-Kalkwarf, ln ps = x + b ps, solved for ps by Newton's
// method when |c5| >= 1e-10. Returns false when the equation has no usable
// solution.
bool FrostPressure(const double* c, double T, double& ps) {
    static const common::FrostKalkwarfNewton newton{std::nextafter(1e-10, 0.0), 1e-6, 1e-10,
                                                    std::numeric_limits<double>::denorm_min(), 200};
    const std::optional<double> explicitPart = common::FrostKalkwarfLnExplicit(c, T);
    if (!explicitPart) return false;
    double p = 0.0;
    if (common::FrostKalkwarfPressure(*explicitPart, c[5], c[6], T, newton, p) !=
        common::FrostKalkwarfOutcome::kSolved)
        return false;
    ps = p;
    return p > 0.0 && std::isfinite(p);
}

}  // namespace

std::int16_t DAMPFDR(BatchContext& ctx) {
    auto& ph = ctx.ph;
    const auto& comp = ctx.comp;
    const double T = ph.WorkTemperatureK;
    ph.WorkTemperatureC = T - kT0;
    std::int16_t status = 0;
    const int n = std::min(ctx.mod.ComponentCount, kMaxComponents);
    for (int i = 1; i <= n; ++i) {
        double c[13];
        for (int k = 1; k <= 12; ++k) c[k] = comp.VapourPressureCoeffs[k][i];
        double ps = 0.0;
        bool ok = false;
        switch (comp.VapourPressureCode[i]) {
            case common::kAugust:  // ln p = c1 + c2/T
                if (const auto ln = common::AugustLnP(c[1], c[2], T)) {
                    ps = std::exp(*ln);
                    ok = true;
                }
                break;
            case common::kAntoineLow:  // lg p = c1 - c2/(c3 + t)
            case common::kAntoineHigh:
                if (const auto lg = common::AntoineLgP(c[1], c[2], c[3], T)) {
                    ps = std::pow(10.0, *lg);
                    ok = true;
                }
                break;
            case common::kFrostKalkwarf:
                ok = FrostPressure(c, T, ps);
                break;
            case common::kWagner: {
                if (c[9] > 0.0 && T > 0.0) {
                    const double tr = T / c[9];
                    const double tau = 1.0 - tr;
                    const common::WagnerCoeffs w{c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]};
                    // Above Tc the equation has no value: it continues by its
                    // leading term, ln(ps/pc) = c1 tau/Tr = c1 (Tc/T - 1),
                    // linear in 1/T, with value and slope continuous at Tc
                    // (Clausius-Clapeyron extrapolation).
                    const double lnpr = common::WagnerSum(w, tau).value_or(c[1] * tau);
                    ps = c[10] * std::exp(lnpr / tr);
                    ok = true;
                }
                break;
            }
            default:
                break;
        }
        if (!ok || !std::isfinite(ps) || ps < 0.0) {
            ps = 0.0;
            status = kEqUndefined;
        }
        ph.WorkVapourPressure[i] = ps;
    }
    return status;
}

}  // namespace batchsim
