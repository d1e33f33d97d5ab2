// K-values of one column position and their derivatives by the component
// liquid flows and by the temperature.
#include <algorithm>
#include <cmath>

#include "batchsim/equilibrium.h"

namespace batchsim {

namespace {
constexpr double kTStep = 0.01;  // K, the difference step of the temperature derivative
// kT0 + kTStep as one number: their sum in double falls one unit in the last
// place below 273.16, which would move the derivative's last digits.
constexpr double kT0PlusStep = 273.16;
}  // namespace

std::int16_t NKFAC1(BatchContext& ctx, const PositionArray& T, const PositionArray& P,
                    const CompositionStore& l, const CompositionStore& v, ComponentArray& K,
                    KDerivativeTable& DK, int j, int N, double flowStepShare) {
    auto& ph = ctx.ph;
    const int n = std::clamp(ctx.mod.ComponentCount, 0, kMaxComponents);
    if (j < 1 || j > kMaxPositions) return kEqUndefined;
    const double t = T[j], p = P[j];
    if (!(p > 0.0)) return kEqUndefined;
    double SL = 0.0, SV = 0.0;
    for (int i = 1; i <= n; ++i) {
        SL += l.PC(j, i);
        SV += v.PC(j, i);
    }
    // A position without liquid or vapour has no composition.
    if (!(SL > 0.0) || !(SV > 0.0)) return kEqUndefined;

    ph.WorkTemperatureC = t;
    ph.WorkTemperatureK = t + kT0;
    ph.WorkPressure = p;
    DAMPFDR(ctx);
    ComponentArray r{}, gamma0{}, eps{}, k{};
    for (int i = 1; i <= n; ++i) r[i] = ph.WorkVapourPressure[i] / p;

    for (int i = 1; i <= n; ++i) {
        ph.WorkVapourComposition[i] = v.PC(j, i) / SV;
        ph.WorkLiquidComposition[i] = l.PC(j, i) / SL;
    }
    if (const std::int16_t st = AKT(ctx); st != 0) return st;
    gamma0 = ph.WorkActivityCoefficient;
    if (ctx.mod.VapourModelCode == kBatchIdealGas) {
        for (int i = 1; i <= n; ++i) eps[i] = 1.0;
    } else {
        if (const std::int16_t st = EPF(ctx); st != 0) return st;
        eps = ph.WorkFugacityCoeff;
    }
    for (int i = 1; i <= n; ++i) k[i] = r[i] * gamma0[i] / eps[i];

    KDerivativeTable dk{};
    // Derivative by the flow of component c, per kmol/h, over a step that is
    // a fixed share of the position's liquid, so that the iteration is the
    // same at any charge (a step of fixed size is a large change of
    // composition on a small flow and none on a large one). A wide step is a
    // secant over the changes an iteration makes, which keeps the Newton
    // steps from overshooting where a component runs out.
    const double step = flowStepShare * SL;
    for (int c = 1; c <= n; ++c) {
        for (int i = 1; i <= n; ++i)
            ph.WorkLiquidComposition[i] = (l.PC(j, i) + (i == c ? step : 0.0)) / (SL + step);
        if (const std::int16_t st = AKT(ctx); st != 0) return st;
        for (int i = 1; i <= n; ++i)
            dk[i][c] = (r[i] * ph.WorkActivityCoefficient[i] / eps[i] - k[i]) / step;
    }
    // The vapour pressures and the activity coefficients follow the
    // temperature step (an ideal liquid's stay 1): with the vapour pressures
    // alone the derivative of a strongly non-ideal liquid's K-values is off
    // by its excess enthalpy's share, and Newton's steps creep or fail where
    // a component runs out.
    ph.WorkTemperatureK = t + kT0PlusStep;
    DAMPFDR(ctx);
    ComponentArray gammaT = gamma0;
    if (ctx.mod.GeModelCode != kBatchIdeal) {
        for (int i = 1; i <= n; ++i) ph.WorkLiquidComposition[i] = l.PC(j, i) / SL;
        ph.WorkTemperatureC = t + kTStep;
        if (const std::int16_t st = AKT(ctx); st != 0) return st;
        gammaT = ph.WorkActivityCoefficient;
    }
    for (int i = 1; i <= n; ++i)
        dk[i][n + 1] = (ph.WorkVapourPressure[i] / p * gammaT[i] / eps[i] - k[i]) / kTStep;

    if (j == N)  // total condenser
        for (int i = 1; i <= n; ++i) k[i] = 1.0;
    for (int i = 1; i <= n; ++i) {
        if (!std::isfinite(k[i])) return kEqUndefined;
        for (int c = 1; c <= n + 1; ++c)
            if (!std::isfinite(dk[i][c])) return kEqUndefined;
    }
    for (int i = 1; i <= n; ++i) {
        K[i] = k[i];
        for (int c = 1; c <= n + 1; ++c) DK[i][c] = dk[i][c];
    }
    return 0;
}

}  // namespace batchsim
