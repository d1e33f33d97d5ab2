// Whether a liquid of the chosen model would split into two liquid phases:
// the spinodal test on the Hessian of the Gibbs energy of mixing, and the
// tangent-plane test, which also finds a liquid inside the miscibility gap
// but outside the spinodal; both from the activity coefficients of AKT.
#include <algorithm>
#include <cmath>

#include "batchsim/equilibrium.h"

namespace batchsim {

namespace {

// Mole-number step of the difference quotients of ln gamma (total 1 mol).
constexpr double kMoleStep = 1e-5;

// ln gamma of the liquid at one temperature, as AKT gives it; the
// group-contribution models set their group tables up at the first call
// only, as they depend on the temperature and not on the composition. The
// work state and AKT's message are set back when it ends.
class LiquidAtTemperature {
public:
    LiquidAtTemperature(BatchContext& ctx, double temperatureC)
        : ctx_(ctx),
          n_(std::clamp(ctx.mod.ComponentCount, 0, kMaxComponents)),
          keptState_(ctx.ph),
          keptMessage_(ctx.ew.AktMessage) {
        ctx.ph.WorkTemperatureC = temperatureC;
        ctx.ph.WorkTemperatureK = temperatureC + kT0;
    }
    ~LiquidAtTemperature() {
        ctx_.ph = keptState_;
        ctx_.ew.AktMessage = keptMessage_;
    }
    LiquidAtTemperature(const LiquidAtTemperature&) = delete;
    LiquidAtTemperature& operator=(const LiquidAtTemperature&) = delete;

    // False when the model has no value at x.
    bool LnGamma(const ComponentArray& x, ComponentArray& lng) {
        const int model = ctx_.mod.GeModelCode;
        if (!BatchGroupContribution(model)) {
            ctx_.ph.WorkLiquidComposition = x;
            if (AKT(ctx_) != 0) return false;
            for (int i = 1; i <= n_; ++i) lng[i] = std::log(ctx_.ph.WorkActivityCoefficient[i]);
            return true;
        }
        // As AKT: the temperature with a single-precision 273.15; mode 1 sets
        // the tables up, mode 3 uses them; both give ln gamma.
        const double tu = ctx_.ph.WorkTemperatureC + static_cast<double>(static_cast<float>(kT0));
        int mode = setUp_ ? 3 : 1;
        UnifacDerivatives d{};
        ComponentArray result{};
        const std::int16_t st =
            (model == kBatchUnifac ? FUNIFAC : FMUNIFDO)(ctx_, mode, 0, tu, n_, x, result, d);
        if (st != 0) return false;
        setUp_ = true;
        for (int i = 1; i <= n_; ++i) {
            if (!std::isfinite(result[i])) return false;
            lng[i] = result[i];
        }
        return true;
    }

private:
    BatchContext& ctx_;
    const int n_;
    const PhaseStateCommon keptState_;
    const std::string keptMessage_;
    bool setUp_ = false;
};

// The liquid's composition normalised, negative shares as 0; false when
// nothing is left or the temperature has no value.
bool Normalised(const ComponentArray& x, int n, double temperatureC, ComponentArray& z) {
    z = {};
    double sum = 0.0;
    for (int i = 1; i <= n; ++i) sum += z[i] = std::max(x[i], 0.0);
    if (!(sum > 0.0) || !std::isfinite(sum) || !std::isfinite(temperatureC)) return false;
    for (int i = 1; i <= n; ++i) z[i] /= sum;
    return true;
}

// Successive substitutions of one trial liquid at most; a trial that comes
// this close to the liquid itself, or moves less than this, has ended.
constexpr int kTrialIterations = 100;
constexpr double kTrialAtTheLiquid = 1e-6;
constexpr double kTrialSettled = 1e-10;
// Share of the other components in a trial liquid's start.
constexpr double kTrialOthers = 1e-3;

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
    ComponentArray z{};
    if (!Normalised(x, n, temperatureC, z)) return kEqUndefined;
    LiquidAtTemperature liquid(ctx, temperatureC);

    // G/RT of one mole has the Hessian H_ij = delta_ij / x_i - 1 + d ln gamma_i / d n_j,
    // whose null vector is x. Scaled by sqrt(x_i x_j) (same inertia, and traces
    // stay finite) it is I - s s' + M with s = sqrt(x), M_ij = s_i s_j d ln gamma_i / d n_j,
    // and s is its null vector; I + M has the same eigenvalues but 1 along s.
    // The liquid is unstable when one of them is negative.
    ComponentArray lng0{};
    bool ok = liquid.LnGamma(z, lng0);
    double a[kMaxComponents + 1][kMaxComponents + 1] = {};
    for (int j = 1; ok && j <= n; ++j) {
        ComponentArray up{}, down{}, lu{}, ld{};
        const bool central = z[j] > 2.0 * kMoleStep;
        for (int i = 1; i <= n; ++i) {
            const double dn = i == j ? kMoleStep : 0.0;
            up[i] = (z[i] + dn) / (1.0 + kMoleStep);
            down[i] = (z[i] - dn) / (1.0 - kMoleStep);
        }
        ok = liquid.LnGamma(up, lu) && (!central || liquid.LnGamma(down, ld));
        for (int i = 1; ok && i <= n; ++i) {
            const double d =
                central ? (lu[i] - ld[i]) / (2.0 * kMoleStep) : (lu[i] - lng0[i]) / kMoleStep;
            a[i][j] = std::sqrt(z[i] * z[j]) * d;
        }
    }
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

std::int16_t LiquidTangentPlane(BatchContext& ctx, double temperatureC, const ComponentArray& x,
                                double& least, ComponentArray& trial) {
    const int n = std::clamp(ctx.mod.ComponentCount, 0, kMaxComponents);
    least = 0.0;
    trial = {};
    ComponentArray z{};
    if (!Normalised(x, n, temperatureC, z)) return kEqUndefined;
    trial = z;
    if (n < 2 || ctx.mod.GeModelCode == kBatchIdeal) return 0;
    LiquidAtTemperature liquid(ctx, temperatureC);
    // d_i = ln x_i + ln gamma_i(x): the plane tangent to G/RT at x. A
    // component the liquid does not hold stays out of every trial.
    ComponentArray d{}, lng{};
    if (!liquid.LnGamma(z, lng)) return kEqActivityFailure;
    for (int i = 1; i <= n; ++i) d[i] = z[i] > 0.0 ? std::log(z[i]) + lng[i] : 0.0;

    // From a trial rich in each component in turn, w_i = exp(d_i - ln gamma_i(w))
    // normalised: its fixed points are the stationary points of
    // tpd(w) = sum w_i (ln w_i + ln gamma_i(w) - d_i).
    for (int k = 1; k <= n; ++k) {
        if (!(z[k] > 0.0) || z[k] >= 1.0 - kTrialOthers) continue;
        ComponentArray w{};
        for (int i = 1; i <= n; ++i)
            w[i] = i == k ? 1.0 - kTrialOthers : kTrialOthers * z[i] / (1.0 - z[k]);
        for (int it = 0; it < kTrialIterations; ++it) {
            if (!liquid.LnGamma(w, lng)) return kEqActivityFailure;
            double tpd = 0.0, sum = 0.0;
            ComponentArray next{};
            for (int i = 1; i <= n; ++i) {
                if (!(w[i] > 0.0)) continue;
                tpd += w[i] * (std::log(w[i]) + lng[i] - d[i]);
                sum += next[i] = std::exp(d[i] - lng[i]);
            }
            if (!std::isfinite(tpd) || !(sum > 0.0) || !std::isfinite(sum)) return kEqUndefined;
            if (tpd < least) {
                least = tpd;
                trial = w;
            }
            if (least < -kTangentPlaneMargin) return 0;
            double moved = 0.0, fromLiquid = 0.0;
            for (int i = 1; i <= n; ++i) {
                next[i] /= sum;
                moved = std::max(moved, std::fabs(next[i] - w[i]));
                fromLiquid = std::max(fromLiquid, std::fabs(next[i] - z[i]));
            }
            w = next;
            if (moved < kTrialSettled || fromLiquid < kTrialAtTheLiquid) break;
        }
    }
    return 0;
}

bool LiquidSplits(BatchContext& ctx, double temperatureC, const ComponentArray& x) {
    double smallest = 1.0;
    if (LiquidStability(ctx, temperatureC, x, smallest) != 0) return false;
    if (smallest < -kSplitMargin) return true;
    double least = 0.0;
    ComponentArray trial{};
    return LiquidTangentPlane(ctx, temperatureC, x, least, trial) == 0 &&
           least < -kTangentPlaneMargin;
}

int SplitLiquidPosition(BatchContext& ctx, const ColumnStateCommon& col, bool fromHead) {
    const int n = std::clamp(ctx.mod.ComponentCount, 0, kMaxComponents);
    const int N = ctx.set.PositionCount;
    for (int fromTop = 1; fromTop <= N; ++fromTop) {
        const int j = fromHead ? fromTop : N + 1 - fromTop;  // where col stores it
        ComponentArray x{};
        for (int i = 1; i <= n; ++i)
            x[i] = fromHead ? col.StageLiquidComposition.CP(i, j)
                            : col.StageLiquidComposition.PC(j, i);
        if (LiquidSplits(ctx, col.StageTemperature[j], x)) return fromTop;
    }
    return 0;
}

}  // namespace batchsim
