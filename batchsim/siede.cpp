// Bubble-point temperature of the work liquid at the work pressure: secant
// iteration in 1/T on ln(sum y) = 0.
#include <algorithm>
#include <cmath>

#include "batchsim/equilibrium.h"

namespace batchsim {
namespace {

constexpr const char* kIterationLimit = "maximale Iteration bei Siedepunkt > 500!!";
constexpr const char* kNoSlope =
    "Siedepunkt nicht gefunden: Summe y ändert sich nicht mit der Temperatur!!";
constexpr const char* kNoTemperature = "Siedepunkt nicht gefunden: Temperatur nicht positiv!!";

// Reports why the search stopped; the last iterate stays in the work state.
std::int16_t NotConverged(BatchContext& ctx, const char* why) {
    if (ctx.screen) ctx.screen->Ask(why, "OK", BoxButtons::Ok);
    return kEqNoConvergence;
}

}  // namespace

std::int16_t SIEDE(BatchContext& ctx) {
    auto& ph = ctx.ph;
    const int n = std::clamp(ctx.mod.ComponentCount, 0, kMaxComponents);
    const double p = ph.WorkPressure;
    if (!(p > 0.0)) return kEqUndefined;
    double T = ph.WorkTemperatureK;
    double uPrev = 0.0, lPrev = 0.0;
    for (int iter = 1; iter <= 500; ++iter) {
        if (!(T > 0.0) || !std::isfinite(T)) return NotConverged(ctx, kNoTemperature);
        ph.WorkTemperatureC = T - kT0;
        ph.WorkTemperatureK = T;
        if (ctx.mod.GeModelCode == 1) {
            DAMPFDR(ctx);
            for (int i = 1; i <= n; ++i) ph.WorkActivityCoefficient[i] = 1.0;
        } else {
            if (const std::int16_t st = AKT(ctx); st != 0) return st;
            DAMPFDR(ctx);
        }
        if (ctx.mod.VapourModelCode == 16) {
            for (int i = 1; i <= n; ++i) ph.WorkFugacityCoeff[i] = 1.0;
        } else {
            double sy = 0.0;
            for (int i = 1; i <= n; ++i) sy += ph.WorkVapourComposition[i];
            if (!(sy > 0.0) || !std::isfinite(sy)) return kEqUndefined;
            for (int i = 1; i <= n; ++i) ph.WorkVapourComposition[i] /= sy;
            if (const std::int16_t st = EPF(ctx); st != 0) return st;
        }
        double S = 0.0;
        for (int i = 1; i <= n; ++i) {
            const double y = ph.WorkLiquidComposition[i] * ph.WorkVapourPressure[i] *
                             ph.WorkActivityCoefficient[i] / p / ph.WorkFugacityCoeff[i];
            ph.WorkVapourComposition[i] = y;
            S += y;
        }
        // No vapour at all (every pressure zero) has no bubble point here.
        if (!(S > 0.0) || !std::isfinite(S)) return kEqUndefined;
        const double L = std::log(S);
        if (std::fabs(L) <= 1e-5) return 0;
        const double u = 1.0 / T;
        double uNew;
        if (iter == 1) {
            uNew = u - 1e-5;  // first step always towards a higher temperature
        } else {
            if (L == lPrev) return NotConverged(ctx, kNoSlope);  // zero secant denominator
            uNew = u - L * (u - uPrev) / (L - lPrev);
        }
        uPrev = u;
        lPrev = L;
        if (!(uNew > 0.0) || !std::isfinite(uNew)) return NotConverged(ctx, kNoTemperature);
        T = 1.0 / uNew;
    }
    return NotConverged(ctx, kIterationLimit);
}

}  // namespace batchsim
