// Whether a liquid of the chosen model is unstable, i.e. would split into two
// liquid phases: the spinodal test on the Hessian of the Gibbs energy of
// mixing, from the activity coefficients of AKT.
#include <algorithm>
#include <cmath>

#include "batchsim/equilibrium.h"

namespace batchsim {

namespace {

// Mole-number step of the difference quotients of ln gamma (total 1 mol).
constexpr double kMoleStep = 1e-5;

// ln gamma at composition x; false when the model has no value there.
bool LnGamma(BatchContext& ctx, const ComponentArray& x, int n, ComponentArray& lng) {
    ctx.ph.WorkLiquidComposition = x;
    if (AKT(ctx) != 0) return false;
    for (int i = 1; i <= n; ++i) lng[i] = std::log(ctx.ph.WorkActivityCoefficient[i]);
    return true;
}

// Smallest eigenvalue of the symmetric n x n matrix a (1-based) by Jacobi rotations.
double SmallestEigenvalue(double a[kMaxComponents + 1][kMaxComponents + 1], int n) {
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0.0;
        for (int p = 1; p <= n; ++p)
            for (int q = p + 1; q <= n; ++q) off += a[p][q] * a[p][q];
        if (off < 1e-30) break;
        for (int p = 1; p <= n; ++p)
            for (int q = p + 1; q <= n; ++q) {
                if (a[p][q] == 0.0) continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                const double t = (theta >= 0.0 ? 1.0 : -1.0) /
                                 (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (int k = 1; k <= n; ++k) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 1; k <= n; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
            }
    }
    double smallest = a[1][1];
    for (int k = 2; k <= n; ++k) smallest = std::min(smallest, a[k][k]);
    return smallest;
}

}  // namespace

std::int16_t LiquidStability(BatchContext& ctx, double temperatureC, const ComponentArray& x,
                             double& smallest) {
    const int n = std::clamp(ctx.mod.ComponentCount, 0, kMaxComponents);
    smallest = 1.0;
    if (n < 2 || ctx.mod.GeModelCode == kBatchIdeal) return 0;  // one component, ideal: stable
    const PhaseStateCommon keptState = ctx.ph;
    const std::string keptMessage = ctx.ew.AktMessage;
    ComponentArray z{};
    double sum = 0.0;
    for (int i = 1; i <= n; ++i) sum += z[i] = std::max(x[i], 0.0);
    if (!(sum > 0.0) || !std::isfinite(sum) || !std::isfinite(temperatureC)) return kEqUndefined;
    for (int i = 1; i <= n; ++i) z[i] /= sum;
    ctx.ph.WorkTemperatureC = temperatureC;
    ctx.ph.WorkTemperatureK = temperatureC + kT0;

    // G/RT of one mole has the Hessian H_ij = delta_ij / x_i - 1 + d ln gamma_i / d n_j,
    // whose null vector is x. Scaled by sqrt(x_i x_j) (same inertia, and traces
    // stay finite) it is I - s s' + M with s = sqrt(x), M_ij = s_i s_j d ln gamma_i / d n_j,
    // and s is its null vector; I + M has the same eigenvalues but 1 along s.
    // The liquid is unstable when one of them is negative.
    ComponentArray lng0{};
    bool ok = LnGamma(ctx, z, n, lng0);
    double a[kMaxComponents + 1][kMaxComponents + 1] = {};
    for (int j = 1; ok && j <= n; ++j) {
        ComponentArray up{}, down{}, lu{}, ld{};
        const bool central = z[j] > 2.0 * kMoleStep;
        for (int i = 1; i <= n; ++i) {
            const double dn = i == j ? kMoleStep : 0.0;
            up[i] = (z[i] + dn) / (1.0 + kMoleStep);
            down[i] = (z[i] - dn) / (1.0 - kMoleStep);
        }
        ok = LnGamma(ctx, up, n, lu) && (!central || LnGamma(ctx, down, n, ld));
        for (int i = 1; ok && i <= n; ++i) {
            const double d = central ? (lu[i] - ld[i]) / (2.0 * kMoleStep)
                                     : (lu[i] - lng0[i]) / kMoleStep;
            a[i][j] = std::sqrt(z[i] * z[j]) * d;
        }
    }
    ctx.ph = keptState;
    ctx.ew.AktMessage = keptMessage;
    if (!ok) return kEqActivityFailure;
    // The Hessian is symmetric; the difference quotients are so only to their error.
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j) a[i][j] = a[j][i] = 0.5 * (a[i][j] + a[j][i]);
        a[i][i] += 1.0;
    }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (!std::isfinite(a[i][j])) return kEqUndefined;
    smallest = SmallestEigenvalue(a, n);
    return 0;
}

bool LiquidSplits(BatchContext& ctx, double temperatureC, const ComponentArray& x) {
    double smallest = 1.0;
    return LiquidStability(ctx, temperatureC, x, smallest) == 0 && smallest < -kSplitMargin;
}

int SplitLiquidPosition(BatchContext& ctx, const ColumnStateCommon& col, bool fromHead) {
    const int n = std::clamp(ctx.mod.ComponentCount, 0, kMaxComponents);
    for (int j = 1; j <= ctx.set.PositionCount; ++j) {
        ComponentArray x{};
        for (int i = 1; i <= n; ++i)
            x[i] = fromHead ? col.StageLiquidComposition.CP(i, j) : col.StageLiquidComposition.PC(j, i);
        if (LiquidSplits(ctx, col.StageTemperature[j], x))
            return fromHead ? j : ctx.set.PositionCount + 1 - j;
    }
    return 0;
}

}  // namespace batchsim
