// Bubble-point temperature of the work liquid at the work pressure: secant
// iteration in 1/T on ln(sum y) = 0.
//
// ln(sum y) falls as 1/T rises. The secant step is kept inside the interval
// the iterates have bracketed (halving it otherwise) and, before a bracket is
// known, to a quarter of 1/T per iteration, so that a poor start value cannot
// throw it to a temperature that is not positive. A trial temperature where
// the liquid model or the vapour correction has no value, or the vapour none
// at all, is taken back half-way to the last temperature that had one. A
// search from the caller's start that finds no bubble point (or a start that
// is not positive) is followed by one from an ordinary temperature.
#include <algorithm>
#include <cmath>
#include <limits>

#include "batchsim/equilibrium.h"

namespace batchsim {
namespace {

constexpr const char* kIterationLimit = "maximale Iteration bei Siedepunkt > 500!!";
constexpr const char* kNoSlope =
    "Siedepunkt nicht gefunden: Summe y ändert sich nicht mit der Temperatur!!";
constexpr const char* kNoTemperature = "Siedepunkt nicht gefunden: Temperatur nicht positiv!!";
constexpr const char* kNoValue =
    "Siedepunkt nicht gefunden: Stoffdaten ohne Wert bei der gesuchten Temperatur!!";

// Start of the second search, K.
constexpr double kFallbackStart = 300.0;
// Largest change of 1/T in one step before the bubble point is bracketed,
// as a share of 1/T.
constexpr double kLargestShare = 0.25;
// Trial temperatures without a value taken back in a row before giving up.
// A start without a value is not taken back: the search starts again.
constexpr int kTakenBack = 40;

// Reports why the search stopped; the last iterate stays in the work state.
std::int16_t NotConverged(BatchContext& ctx, BubbleReport report, const char* why) {
    if (ctx.screen && report == BubbleReport::Shown) ctx.screen->Ask(why, "OK", BoxButtons::Ok);
    return kEqNoConvergence;
}

bool TrialFailure(std::int16_t status) {
    return status == kEqActivityFailure || status == kEqVapourCorrection || status == kEqUndefined;
}

// One evaluation at T: activity coefficients, vapour pressures, vapour
// correction and the vapour; L = ln(sum y). Returns 0 or the failure.
std::int16_t Evaluate(BatchContext& ctx, int n, double p, double T, double& L) {
    auto& ph = ctx.ph;
    ph.WorkTemperatureC = T - kT0;
    ph.WorkTemperatureK = T;
    if (ctx.mod.GeModelCode == kBatchIdeal) {
        DAMPFDR(ctx);
        for (int i = 1; i <= n; ++i) ph.WorkActivityCoefficient[i] = 1.0;
    } else {
        if (const std::int16_t st = AKT(ctx); st != 0) return st;
        DAMPFDR(ctx);
    }
    if (ctx.mod.VapourModelCode == kBatchIdealGas) {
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
    L = std::log(S);
    return 0;
}

// Outcome of one search: found, a failure of the model's set-up (returned
// as it is), or not found (why: a message, or the status of the last trial).
struct Search {
    std::int16_t status = 0;
    const char* why = nullptr;
};

// Highest temperature a bubble point is looked for at: twice the highest
// critical temperature (no liquid is left far above it, and the
// correlations there only extrapolate); unbounded when one is not known.
double HighestTemperature(const BatchContext& ctx, int n) {
    double tc = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double t = ctx.comp.CompCriticalTemperature[i];
        if (!(t > 0.0)) return std::numeric_limits<double>::infinity();
        tc = std::max(tc, t);
    }
    return n > 0 ? 2.0 * tc : std::numeric_limits<double>::infinity();
}

// The secant search from T. From the caller's start (retry true) it gives up
// as soon as ln(sum y) rises with 1/T before a bracket is found: there the
// correlations are outside their range (below a pole of Antoine's equation,
// far above the critical points), and the search starts again from an
// ordinary temperature.
Search FindBubblePoint(BatchContext& ctx, int n, double p, double T, bool retry) {
    auto& ph = ctx.ph;
    const double highest = HighestTemperature(ctx, n);
    // The vapour of the last temperature with a value (at first the caller's
    // estimate), for a trial taken back: the evaluation overwrites it.
    ComponentArray vapour = ph.WorkVapourComposition;
    // Last temperature with a value (as 1/T) and its ln(sum y); the bracket:
    // the largest 1/T found too hot, the smallest found too cold.
    double uPrev = 0.0, lPrev = 0.0;
    bool good = false;
    double uHot = 0.0, uCold = std::numeric_limits<double>::infinity();
    int takenBack = 0, evaluated = 0;
    for (int iter = 1; iter <= 500; ++iter) {
        const double u = 1.0 / T;
        double L = 0.0;
        const std::int16_t st = T > highest ? kEqUndefined : Evaluate(ctx, n, p, T, L);
        if (st != 0) {
            // A set-up failure of the model holds at every temperature.
            if (!TrialFailure(st)) return {st, nullptr};
            if (!good) return {st, nullptr};
            if (++takenBack > kTakenBack) return {kEqNoConvergence, kNoValue};
            T = 1.0 / (0.5 * (u + uPrev));
            ph.WorkVapourComposition = vapour;
            continue;
        }
        takenBack = 0;
        ++evaluated;
        vapour = ph.WorkVapourComposition;
        if (std::fabs(L) <= 1e-5) return {};
        // With a vapour correction each trial takes the vapour of the one
        // before (the first the caller's estimate), so ln(sum y) is not yet
        // a function of T alone: the first trial bounds no bracket, and a
        // bracket that closes without a bubble point is forgotten.
        if (good || ctx.mod.VapourModelCode == kBatchIdealGas) {
            if (L > 0.0)
                uHot = std::max(uHot, u);
            else
                uCold = std::min(uCold, u);
        }
        if (uCold - uHot <= 1e-12 * u) {
            uHot = 0.0;
            uCold = std::numeric_limits<double>::infinity();
        }
        const bool bracketed = uHot > 0.0 && std::isfinite(uCold);
        double uNew;
        if (!good) {
            uNew = u - 1e-5;  // first step always towards a higher temperature
        } else {
            if (L == lPrev && !bracketed) return {kEqNoConvergence, kNoSlope};
            const double slope = (L - lPrev) / (u - uPrev);
            if (slope < 0.0 && std::isfinite(slope)) {
                uNew = u - L / slope;
            } else {
                // ln(sum y) rising with 1/T. Between the first two trials with
                // a vapour correction that may be the change of the vapour.
                if (retry && !bracketed &&
                    (evaluated > 2 || ctx.mod.VapourModelCode == kBatchIdealGas))
                    return {kEqNoConvergence, kIterationLimit};
                // A Newton step with the slope of Trouton's rule, d ln p /
                // d(1/T) = -10 T.
                uNew = u + 0.1 * L * u;
            }
            if (bracketed) {
                if (!(uNew > uHot && uNew < uCold)) uNew = 0.5 * (uHot + uCold);
            } else {
                uNew = std::clamp(uNew, u * (1.0 - kLargestShare), u * (1.0 + kLargestShare));
            }
        }
        uPrev = u;
        lPrev = L;
        good = true;
        if (!(uNew > 0.0) || !std::isfinite(uNew)) return {kEqNoConvergence, kNoTemperature};
        T = 1.0 / uNew;
    }
    return {kEqNoConvergence, kIterationLimit};
}

}  // namespace

std::int16_t SIEDE(BatchContext& ctx, BubbleReport report) {
    auto& ph = ctx.ph;
    const int n = std::clamp(ctx.mod.ComponentCount, 0, kMaxComponents);
    const double p = ph.WorkPressure;
    if (!(p > 0.0)) return kEqUndefined;
    const double T = ph.WorkTemperatureK;
    const ComponentArray vapour = ph.WorkVapourComposition;
    const bool ordinaryStart = T > 0.0 && std::isfinite(T);
    Search s;
    if (ordinaryStart) {
        s = FindBubblePoint(ctx, n, p, T, T != kFallbackStart);
        if (s.status == 0 || !(s.why || TrialFailure(s.status)) || T == kFallbackStart) {
            if (s.why) return NotConverged(ctx, report, s.why);
            return s.status;
        }
        // Not found from the caller's start: once more from an ordinary one.
        ph.WorkVapourComposition = vapour;
    }
    s = FindBubblePoint(ctx, n, p, kFallbackStart, false);
    if (s.why) return NotConverged(ctx, report, s.why);
    return s.status;
}

}  // namespace batchsim
