// Pure-component vapour pressures at the work temperature, kPa.
#include <algorithm>
#include <cmath>

#include "batchsim/equilibrium.h"

namespace batchsim {
namespace {

constexpr double kLn10 = 2.302585092994046;

// Extended Frost-Kalkwarf: lg p = c1 + c2/(c3 + t) + c4 lg T + c5 p/T^(2+c6)
// + c7 T + c8 T^c9, solved for p by Newton's method when c5 != 0.
// Returns false when the equation has no usable solution.
bool FrostPressure(const double* c, double T, double& ps) {
    const double t = T - kT0;
    if (c[3] + t == 0.0) return false;
    double x = kLn10 * (c[1] + c[2] / (c[3] + t) + c[7] * T + c[8] * std::pow(T, c[9]));
    if (std::fabs(c[4]) >= 1e-10) {
        if (!(T > 0.0)) return false;
        x += c[4] * std::log(T);
    }
    if (!std::isfinite(x)) return false;
    if (std::fabs(c[5]) < 1e-10) {
        ps = std::exp(x);
        return std::isfinite(ps);
    }
    const double b = kLn10 * c[5] / std::pow(T, 2.0 + c[6]);
    if (!std::isfinite(b)) return false;
    double p = std::exp(x);
    for (int step = 0; step < 200; ++step) {
        if (!(p > 0.0) || !std::isfinite(p)) return false;
        const double g = b - 1.0 / p;
        if (std::fabs(g) < 1e-10) return false;
        const double f = b * p + x - std::log(p);
        const double delta = -f / g;
        p += delta;
        if (std::fabs(delta / p) < 1e-6) {
            ps = p;
            return p > 0.0 && std::isfinite(p);
        }
    }
    return false;
}

}  // namespace

std::int16_t DAMPFDR(BatchContext& ctx) {
    auto& ph = ctx.ph;
    const auto& comp = ctx.comp;
    const double T = ph.WorkTemperatureK;
    const double t = T - kT0;
    ph.WorkTemperatureC = t;
    std::int16_t status = 0;
    const int n = std::min(ctx.mod.ComponentCount, kMaxComponents);
    for (int i = 1; i <= n; ++i) {
        double c[13];
        for (int k = 1; k <= 12; ++k) c[k] = comp.VapourPressureCoeffs[k][i];
        double ps = 0.0;
        bool ok = false;
        switch (comp.VapourPressureCode[i]) {
            case 1:  // ln p = c1 + c2/T
                if (T != 0.0) {
                    ps = std::exp(c[1] + c[2] / T);
                    ok = true;
                }
                break;
            case 2:  // Antoine, lg p = c1 - c2/(c3 + t)
            case 3:
                if (c[3] + t != 0.0) {
                    ps = std::pow(10.0, c[1] - c[2] / (c[3] + t));
                    ok = true;
                }
                break;
            case 4:
                ok = FrostPressure(c, T, ps);
                break;
            case 5: {  // Wagner
                if (c[9] > 0.0 && T > 0.0) {
                    const double tr = T / c[9];
                    const double tau = 1.0 - tr;
                    // Above Tc the fractional powers of tau < 0 are not real:
                    // the equation continues by its leading term, ln(ps/pc) =
                    // c1 tau/Tr = c1 (Tc/T - 1), linear in 1/T, with value and
                    // slope continuous at Tc (Clausius-Clapeyron extrapolation).
                    double lnpr = c[1] * tau;
                    if (tau >= 0.0)
                        lnpr += c[2] * std::pow(tau, 1.5) + c[3] * std::pow(tau, c[4]) +
                                c[5] * std::pow(tau, c[6]) + c[7] * std::pow(tau, c[8]);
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
