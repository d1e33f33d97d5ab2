// One time step of the batch column by simultaneous correction: a damped
// Newton method on the component balances, equilibrium relations and total
// flow rows of all positions (1 = still, N = head), solved block-tridiagonally.
// The holdups enter by one backward Euler step: holdup / dt acts as a feed.
#include <algorithm>
#include <cmath>
#include <limits>

#include "batchsim/batchcore.h"
#include "batchsim/equilibrium.h"

namespace batchsim {

namespace {

constexpr int kLD = kMaxBlock;  // work matrix of GAUSL: kMaxBlock rows x 2 kMaxBlock columns
constexpr int kNC = 2 * kMaxBlock;
static_assert(kLD * kNC == std::tuple_size_v<decltype(SumrWork::SolverWork)>);
// Relative correction below which the full Newton step is taken.
constexpr double kFullStepBelow = 1e-2;
// Iterations of tenth-size liquid steps; after them a step finishes by full
// Newton steps, each shortened until the residuals fall (a tenth-size step
// shrinks the correction by only a tenth per iteration, and on a long column
// or at a high reflux it stalls far from the solution).
constexpr int kTenthStepIterations = 50;
// Step lengths a full Newton step is shortened through; when even the last
// does not lower the residuals, tenth-size steps take over again for
// kTenthStepIterations iterations.
constexpr double kStepLengths[] = {1.0, 0.25, 1.0 / 16, 1.0 / 64};
constexpr int kStepLengthCount = sizeof kStepLengths / sizeof kStepLengths[0];
constexpr double kLargestTemperatureStep = 20.0;  // K
// Residuals within 32 rounding units of the sizes of their terms are at the
// floor double precision sets; a state there counts as converged when its
// corrections change no composition by more than kRoundingResidual (a tenth
// of the window's default tolerance). A tolerance below what the residuals
// carry is so met as far as double precision goes (kLeastTolerance).
constexpr double kRoundingFloor =
    1024.0 * std::numeric_limits<double>::epsilon() * std::numeric_limits<double>::epsilon();
constexpr double kRoundingResidual = 1e-5;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kRoundingUnits = 32.0;
// Tenth-size or full liquid steps that led where the column cannot be
// evaluated, taken back per time step.
constexpr int kRecoveries = 2;
// Full Newton steps a later time step is given before it is solved from its
// start with tenth-size steps first.
constexpr std::int32_t kQuickIterations = 12;
// Flow steps of the K-value derivatives, as shares of a position's liquid.
constexpr double kWideFlowStep = 0.3;
constexpr double kNarrowFlowStep = 1e-6;

// What the column holds: A, the start holdups, and S, the column's content
// per step length; the component flows of the previous step and the total
// flows from the head down. Returns what stays in the still per step length.
double StartFlows(BatchContext& ctx, const std::int32_t& step, double R) {
    auto& col = ctx.col;
    auto& w = ctx.cw.sumr;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    const double D = ctx.runSet.DistillateRate;
    auto& L = col.LiquidFlow;
    auto& V = col.VapourFlow;
    const auto& H = col.LiquidHoldupRate;
    const auto& x = col.StageLiquidComposition;
    const auto& y = col.StageVapourComposition;
    auto& l = w.ComponentLiquidFlow;
    auto& v = w.ComponentVapourFlow;
    auto& A = w.StartHoldup;
    auto& S = w.ColumnInventoryRate;

    // Start holdups and what the column holds per step length.
    S.fill(0.0);
    for (int j = 1; j <= N; ++j) {
        A[j][n + 1] = 0.0;
        for (int i = 1; i <= n; ++i) {
            A[j][i] = H[j] * col.PreviousLiquidComposition[i][j];
            A[j][n + 1] += A[j][i];
        }
        for (int i = 1; i <= n + 1; ++i) S[i] += A[j][i];
    }
    // Component flows of the previous step, with its total flows.
    for (int j = 1; j <= N; ++j)
        for (int i = 1; i <= n; ++i) {
            l.PC(j, i) = x.PC(j, i) * L[j];
            v.PC(j, i) = y.PC(j, i) * V[j];
        }
    double Q = -D;  // what stays in the still per step length
    for (int i = 1; i <= n; ++i) Q += S[i];
    // Total flows from the head downwards.
    V[N] = D;
    L[N] = R * D;
    V[N - 1] = L[N] + D - A[N][n + 1];
    for (int j = N - 1; j >= 2; --j) {
        L[j] = L[j + 1] + H[j];
        V[j - 1] = V[j];
    }
    // The still keeps what the column held less the distillate, summed from
    // the holdups: as the difference of the reflux and the vapour it would
    // keep only the digits those large flows leave, too few at a high reflux
    // for a still emptied to nearly nothing.
    double kept = A[N][n + 1] - D;
    for (int j = 2; j <= N - 1; ++j) kept += H[j];
    L[1] = H[1] + kept;
    if (step == 1 && S[n + 1] > 0.0)
        for (int j = 1; j <= N; ++j)
            for (int i = 1; i <= n; ++i) {
                l.PC(j, i) = S[i] / S[n + 1] * L[j];
                v.PC(j, i) = S[i] / S[n + 1] * V[j];
            }
    for (int i = 1; i <= n; ++i) w.LiquidStepLimit[i] = R * S[i];
    return Q;
}

// A liquid model without a value at a trial state is a failed trial
// (taken back, tried shorter) when a state to go back to is kept, and a
// failed attempt when the step is being finished for another solver,
// which has its own state to go on from; otherwise it ends the run.
// Position j is named from the head, as the relaxation run numbers them.
void EndAtModelFailure(BatchContext& ctx, std::int16_t status, int j, bool stateKept) {
    if (status == kEqActivityFailure && stateKept)
        ctx.ew.AktMessage.clear();
    else
        EndOnModelFailure(ctx, status, ctx.set.PositionCount + 1 - j);
}

// Sum of the sizes of the terms of each component balance: the rounding
// its residual carries is a few units of the last place of that sum.
using BalanceTerms = std::array<ComponentArray, kColumnPositions + 1>;

struct Evaluation {
    bool failed = false;
    double merit = 0.0;     // sum of squares of the residuals relative to D
    double rounding = 0.0;  // sum of squares of the rows' term sizes
};

// Evaluation of every position: K-values, equilibrium vapour, the residuals
// (kept negated, as right-hand sides) and the diagonal block.
Evaluation AssembleNewtonSystem(BatchContext& ctx, double R, double Q, bool finishing,
                                bool stateKept, BalanceTerms& balanceTerms) {
    auto& col = ctx.col;
    auto& w = ctx.cw.sumr;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    const int m = 2 * n + 1;
    const double D = ctx.runSet.DistillateRate;
    auto& T = col.StageTemperature;
    const auto& L = col.LiquidFlow;
    const auto& V = col.VapourFlow;
    const auto& E = col.MurphreeEfficiency;
    auto& l = w.ComponentLiquidFlow;
    auto& v = w.ComponentVapourFlow;
    const auto& A = w.StartHoldup;
    auto& K = w.StageKValue;
    auto& DK = w.StageKDerivative;
    auto& F = w.StageResidual;
    Evaluation ev;
    bool& failed = ev.failed;
    double& merit = ev.merit;
    double& rounding = ev.rounding;
    for (int j = 1; j <= N && !failed; ++j) {
        // The finishing phase takes the derivatives over a narrow step:
        // its line search, not a wide secant, keeps it from overshooting.
        if (const std::int16_t st = NKFAC1(ctx, T, col.StagePressure, l, v, K, DK, j, N,
                                           finishing ? kNarrowFlowStep : kWideFlowStep);
            st != 0) {
            EndAtModelFailure(ctx, st, j, stateKept);
            failed = true;
            break;
        }
        double sk = 0.0;
        for (int c = 1; c <= n; ++c) sk += K[c] * l.PC(j, c);
        if (!(sk > 0.0) || !std::isfinite(sk) || !(L[j] > 0.0) || !(V[j] > 0.0) ||
            (j > 1 && !(V[j - 1] > 0.0))) {
            failed = true;
            break;
        }
        for (int i = 1; i <= n; ++i) v.PC(j, i) = V[j] * K[i] * l.PC(j, i) / sk;

        const double Lj = L[j], Vj = V[j], Ej = E[j];
        double sumL = 0.0;
        for (int i = 1; i <= n; ++i) sumL += l.PC(j, i);
        auto& B = w.StageDerivativeBlock[j];
        for (int r = 1; r <= m; ++r) std::fill_n(&B[r][1], m, 0.0);
        for (int i = 1; i <= n; ++i) {
            const double lji = l.PC(j, i);
            const double below = j > 1 ? v.PC(j - 1, i) : 0.0;
            F[j][i] = v.PC(j, i) + lji - A[j][i] - below - (j < N ? l.PC(j + 1, i) : 0.0);
            F[j][n + i] = Ej * K[i] * Vj * lji / Lj - v.PC(j, i) +
                          (j > 1 ? (1.0 - Ej) * below * Vj / V[j - 1] : 0.0);
            B[i][i] = 1.0;
            B[i][n + 1 + i] = 1.0;
            for (int c = 1; c <= n; ++c) {
                // The head's K-values are 1 whatever its liquid: its
                // residuals have no composition derivative of K. Those of
                // the equilibrium K-values there would make the corrections
                // of the whole column those of another system, and Newton's
                // iteration would stall short of the solution or diverge.
                // Its temperature column keeps them: the head's temperature
                // is its bubble point, set after each correction, and its
                // column keeps the block regular.
                const double dk = j == N ? 0.0 : DK[i][c];
                B[n + i][c] = Ej * Vj * lji / Lj * (dk - K[i] / Lj);
                B[n + i][n + 1 + c] =
                    Ej * K[i] * lji / Lj + (j > 1 ? (1.0 - Ej) * below / V[j - 1] : 0.0);
            }
            B[n + i][i] += Ej * Vj * K[i] / Lj;
            B[n + i][n + 1] = Ej * Vj * lji * DK[i][n + 1] / Lj;
            B[n + i][n + 1 + i] -= 1.0;
            const double bal = v.PC(j, i) + lji + A[j][i] + below + (j < N ? l.PC(j + 1, i) : 0.0);
            const double eq = std::fabs(Ej * K[i] * Vj * lji / Lj) + v.PC(j, i) +
                              (j > 1 ? std::fabs((1.0 - Ej) * below * Vj / V[j - 1]) : 0.0);
            rounding += (bal / D) * (bal / D) + (eq / D) * (eq / D);
            balanceTerms[j][i] = bal;
        }
        if (j == 1 || j == N) {
            F[j][m] = (j == 1 ? Q : R * D) - sumL;
            for (int c = 1; c <= n; ++c) B[m][c] = -1.0;
            const double tot = std::fabs(j == 1 ? Q : R * D) + sumL;
            rounding += (tot / D) * (tot / D);
        } else {
            F[j][m] = 0.0;  // vapour-flow continuity
            for (int c = 1; c <= n; ++c) B[m][n + 1 + c] = 1.0;
        }
        for (int r = 1; r <= m; ++r) {
            merit += (F[j][r] / D) * (F[j][r] / D);
            F[j][r] = -F[j][r];
        }
    }
    if (!std::isfinite(merit)) merit = std::numeric_limits<double>::infinity();
    return ev;
}

struct CorrectionMeasures {
    double residual = 0.0;     // the convergence measure
    double composition = 0.0;  // the corrections as changes of composition
    double distillate = 0.0;   // the largest correction relative to D alone
    bool finite = true;
};

CorrectionMeasures MeasureCorrections(const BatchContext& ctx, const BalanceTerms& balanceTerms) {
    const auto& col = ctx.col;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    const double D = ctx.runSet.DistillateRate;
    const auto& T = col.StageTemperature;
    const auto& L = col.LiquidFlow;
    const auto& F = ctx.cw.sumr.StageResidual;
    // Convergence measure: the largest Newton correction of a liquid
    // flow relative to the distillate rate, and of a temperature
    // relative to the absolute temperature. What is booked per step
    // (distillate and still content) is then right to about
    // Tolerance * D, so the balance of the whole run closes to about
    // Tolerance of the distillate whatever the size of the charge.
    // Where a position's liquid is smaller than D (a reflux below 1,
    // or a still nearly empty) its corrections are measured against
    // that liquid too: they are then changes of its mole fractions,
    // which against D alone could stay wrong by Tolerance / R.
    // compositionMeasure: the corrections as changes of composition,
    // against the position's own flow above the still (at a high
    // reflux many times D), against the smaller of D and its content
    // in the still. Against a position's own flow only the part of a
    // correction above the rounding of its balance's terms counts: a
    // still emptied to a trace has a composition that double
    // precision resolves no better.
    double measure = 0.0, stageMeasure = 0.0;
    double compositionMeasure = 0.0;
    for (int j = 1; j <= N; ++j) {
        const double basis = std::min(D, L[j]);
        const double flow = j > 1 ? L[j] : basis;
        for (int i = 1; i <= n; ++i) {
            measure = std::max(measure, std::fabs(F[j][i]) / D);
            const double beyond =
                std::max(0.0, std::fabs(F[j][i]) - kRoundingUnits * kEpsilon * balanceTerms[j][i]);
            stageMeasure = std::max(stageMeasure, beyond / basis);
            compositionMeasure = std::max(compositionMeasure, beyond / flow);
        }
        const double dT = std::fabs(F[j][n + 1]) / (T[j] + kT0);
        measure = std::max(measure, dT);
        compositionMeasure = std::max(compositionMeasure, dT);
    }
    // The switch to full steps keeps the distillate-relative measure.
    return {std::max(measure, stageMeasure), compositionMeasure, measure,
            std::isfinite(measure) && std::isfinite(stageMeasure)};
}

// What the step books (distillate and still) must give back what the
// column held: a step that is close but not closed would let the run's
// balance drift step by step, so it is not converged yet.
double StepClosure(BatchContext& ctx) {
    const auto& col = ctx.col;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    const auto& x = col.StageLiquidComposition;
    const auto& S = ctx.cw.sumr.ColumnInventoryRate;
    ComponentArray head{}, still{}, start{};
    for (int i = 1; i <= n; ++i) {
        head[i] = x.PC(N, i);
        still[i] = x.PC(1, i);
        start[i] = S[i];
    }
    return StepClosureRatio(ctx, head, still, col.LiquidFlow[1], start);
}

// The step schedule: tenth-size liquid steps far from the solution, then
// full Newton steps, each shortened by a line search until the residuals
// fall; the state before each step is kept to go back to.
struct StepSchedule {
    BatchContext& ctx;
    bool bounded;  // finishing a step for another solver
    // Line search of the finishing phase: the sum of squares of the residuals
    // before the last full step, and the length tried.
    bool finishing = false;
    double savedMerit = std::numeric_limits<double>::infinity();
    int lengthIndex = 0;
    // The state's measures there: the largest correction relative to D, and
    // relative to the position's flow above the still.
    double savedResidual = std::numeric_limits<double>::infinity();
    double savedCompositionMeasure = std::numeric_limits<double>::infinity();
    // The full step shortened as a whole so that no temperature changes by
    // more than kLargestTemperatureStep: the direction stays Newton's.
    double fullScale = 1.0;
    bool saved = false;  // w.Saved* hold the state before the last step
    int recoveries = 0;
    // Tenth-size steps up to this iteration.
    std::int32_t tenthUntil;

    StepSchedule(BatchContext& c, bool bound, bool finishAtOnce)
        : ctx(c), bounded(bound), tenthUntil(finishAtOnce ? 0 : kTenthStepIterations) {}

    bool StateKept() const { return saved || bounded; }

    // Moves the liquid flows and temperatures along the kept corrections: the
    // liquid by `share` of its limited correction, the temperature by
    // `tempShare`; then compositions and the head's bubble point. False when
    // the state has no composition or the head no temperature.
    bool Apply(double share, double tempShare) {
        auto& col = ctx.col;
        auto& w = ctx.cw.sumr;
        const int N = ctx.set.PositionCount;
        const int n = ctx.mod.ComponentCount;
        auto& T = col.StageTemperature;
        const auto& L = col.LiquidFlow;
        auto& x = col.StageLiquidComposition;
        auto& y = col.StageVapourComposition;
        auto& l = w.ComponentLiquidFlow;
        const auto& v = w.ComponentVapourFlow;
        const auto& dir = w.Direction;
        for (int j = 1; j <= N; ++j) {
            ComponentArray nl{};
            double sum = 0.0;
            for (int i = 1; i <= n; ++i) {
                double s = dir[j][i];
                if (finishing && s < 0.0 && l.PC(j, i) > 0.0) {
                    // A full step lowers a flow along the logarithm: to
                    // first order the Newton correction, but never below
                    // zero (the flows of a component span many decades).
                    nl[i] = l.PC(j, i) * std::exp(s * share / l.PC(j, i));
                } else if (finishing) {
                    nl[i] = l.PC(j, i) + s * share;
                } else {
                    const double limit = w.LiquidStepLimit[i];
                    if (std::fabs(s) > limit) s *= limit / std::fabs(s);
                    nl[i] = l.PC(j, i) + s * share;
                }
                // The step limit is the column's inventory, far more than a
                // stage's flow: a flow the step would drive to or below zero
                // keeps a tenth of its value instead, so the position keeps
                // a composition and the component can come back.
                if (nl[i] <= 0.0) nl[i] = 0.1 * l.PC(j, i);
                sum += nl[i];
            }
            if (!(sum > 0.0) || !std::isfinite(sum)) return false;
            for (int i = 1; i <= n; ++i) l.PC(j, i) = std::clamp(nl[i] * L[j] / sum, 0.0, L[j]);
            double s = dir[j][n + 1];
            if (!finishing && std::fabs(s) > 10.0) s *= 10.0 / std::fabs(s);
            T[j] += s * tempShare;
        }
        // Compositions; the head vapour is the distillate (total condenser).
        for (int j = 1; j <= N; ++j) {
            double sl = 0.0, sv = 0.0;
            for (int i = 1; i <= n; ++i) {
                sl += l.PC(j, i);
                sv += v.PC(j, i);
            }
            if (!(sl > 0.0) || !(sv > 0.0)) return false;
            for (int i = 1; i <= n; ++i) {
                x.PC(j, i) = l.PC(j, i) / sl;
                y.PC(j, i) = v.PC(j, i) / sv;
            }
        }
        for (int i = 1; i <= n; ++i) y.PC(N, i) = x.PC(N, i);
        // Head temperature: bubble point of the head liquid; the vapour
        // estimate is the head's equilibrium vapour from its K-values.
        auto& ph = ctx.ph;
        for (int i = 1; i <= n; ++i) ph.WorkLiquidComposition[i] = x.PC(N, i);
        ph.WorkPressure = col.StagePressure[N];
        ph.WorkTemperatureC = T[N];
        ph.WorkTemperatureK = T[N] + kT0;
        const std::int16_t status = SIEDE(ctx);
        EndAtModelFailure(ctx, status, N, StateKept());
        // Without a bubble point the head has no temperature to go on with.
        if (status != 0 || !std::isfinite(ph.WorkTemperatureC)) return false;
        T[N] = ph.WorkTemperatureC;
        return true;
    }

    void Restore() {
        auto& w = ctx.cw.sumr;
        w.ComponentLiquidFlow = w.SavedL;
        w.ComponentVapourFlow = w.SavedV;
        ctx.col.StageTemperature = w.SavedT;
    }

    enum class Shortened { Retry, Stalled, Failed };

    // A full step that did not lower the residuals is taken back and tried
    // shorter; the evaluation of the shorter one is the next iteration. When
    // even the shortest does not lower them, Newton's direction does not help
    // here: tenth-size steps take over again. Stalled: the state before the
    // step is closed where no correction changes a composition by more than
    // the tolerance; at a high reflux the flows above the still are many
    // times the distillate, and their corrections relative to it stay above
    // the tolerance at the precision the residuals have. That state is the
    // step's solution.
    Shortened Shorten() {
        Restore();
        if (lengthIndex + 1 < kStepLengthCount) {
            ++lengthIndex;
            const double share = kStepLengths[lengthIndex] * fullScale;
            if (Apply(share, share)) return Shortened::Retry;
        } else if (savedCompositionMeasure <= ctx.runSet.Tolerance && Apply(0.0, 0.0) &&
                   StepClosure(ctx) <= 1.0) {
            return Shortened::Stalled;
        } else {
            finishing = false;
            tenthUntil = ctx.col.IterationCount + kTenthStepIterations;
            if (Apply(0.1, 1.0)) return Shortened::Retry;
        }
        return Shortened::Failed;
    }

    // Keeps the state and the corrections as the direction, and steps along
    // it; false when the new state cannot be evaluated.
    bool Step(double merit, double compositionMeasure, double distillateMeasure) {
        auto& col = ctx.col;
        auto& w = ctx.cw.sumr;
        const int N = ctx.set.PositionCount;
        const int n = ctx.mod.ComponentCount;
        const auto& F = w.StageResidual;
        auto& dir = w.Direction;
        for (int j = 1; j <= N; ++j)
            for (int r = 1; r <= n + 1; ++r) dir[j][r] = F[j][r];
        // The finishing phase takes over from tenth-size steps that have
        // not converged within their iterations.
        finishing = col.IterationCount > tenthUntil;
        double share = 1.0;
        w.SavedL = w.ComponentLiquidFlow;
        w.SavedV = w.ComponentVapourFlow;
        w.SavedT = col.StageTemperature;
        saved = true;
        if (finishing) {
            savedMerit = merit;
            savedResidual = col.Residual;
            savedCompositionMeasure = compositionMeasure;
            lengthIndex = 0;
            double largest = 0.0;
            for (int j = 1; j < N; ++j)
                largest = std::max(largest, std::fabs(dir[j][n + 1]) / kLargestTemperatureStep);
            fullScale = largest > 1.0 ? 1.0 / largest : 1.0;
            share = fullScale;
        } else {
            // Far from the solution the liquid flows move by a tenth of
            // the limited step; close to it by the full step, so that the
            // iteration ends in a few Newton steps at any tolerance.
            // After a failed line search the undamped full step near
            // the solution is no help either (it oscillates about the
            // switch): tenth-size steps only until the finishing phase
            // tries again.
            share =
                distillateMeasure > kFullStepBelow || tenthUntil > kTenthStepIterations ? 0.1 : 1.0;
        }
        return Apply(share, finishing ? share : 1.0);
    }

    // A tenth-size step or an undamped full step that leads where the column
    // cannot be evaluated is taken back once or twice, and the finishing
    // phase goes on from the state before it. False when that is not done.
    bool Recover() {
        if (finishing || !saved || recoveries >= kRecoveries) return false;
        ++recoveries;
        Restore();
        saved = false;
        tenthUntil = ctx.col.IterationCount;
        return true;
    }
};

}  // namespace

bool SolveNewtonBlocks(BatchContext& ctx, int N, int n, const PositionArray& V,
                       const PositionArray& E, const CompositionStore& v, SumrWork& w) {
    const int m = 2 * n + 1;
    const auto at = [](int r, int c) { return (r - 1) + (c - 1) * kLD; };
    double* W = w.SolverWork.data();
    auto& F = w.StageResidual;
    // Forward elimination: G = C-(j) B(j-1)^-1 from the transposed system.
    for (int j = 2; j <= N; ++j) {
        auto& C = w.CouplingBlock;
        for (int r = 1; r <= m; ++r) std::fill_n(&C[r][1], m, 0.0);
        const double Vb = V[j - 1];
        for (int i = 1; i <= n; ++i) {
            C[i][n + 1 + i] = -1.0;
            for (int c = 1; c <= n; ++c)
                C[n + i][n + 1 + c] =
                    (1.0 - E[j]) * V[j] * ((i == c ? 1.0 / Vb : 0.0) - v.PC(j - 1, i) / (Vb * Vb));
        }
        if (j < N)
            for (int c = 1; c <= n; ++c) C[m][n + 1 + c] = -1.0;
        const auto& Bp = w.StageDerivativeBlock[j - 1];
        for (int r = 1; r <= m; ++r)
            for (int c = 1; c <= m; ++c) {
                W[at(r, c)] = Bp[c][r];
                W[at(r, m + c)] = C[c][r];
            }
        if (GAUSL(ctx, kLD, kNC, m, m, W) != 0) return false;
        // G(a, b) = W(b, m + a); C+(j-1) is -1 on the component liquid flows.
        auto& B = w.StageDerivativeBlock[j];
        for (int a = 1; a <= m; ++a) {
            for (int c = 1; c <= n; ++c) B[a][c] += W[at(c, m + a)];
            double g = 0.0;
            for (int b = 1; b <= m; ++b) g += W[at(b, m + a)] * F[j - 1][b];
            F[j][a] -= g;
        }
    }

    // Back substitution from the head down; the correction of the position
    // above enters through C+.
    for (int j = N; j >= 1; --j) {
        const auto& B = w.StageDerivativeBlock[j];
        for (int r = 1; r <= m; ++r) {
            for (int c = 1; c <= m; ++c) W[at(r, c)] = B[r][c];
            W[at(r, m + 1)] = F[j][r] + (j < N && r <= n ? F[j + 1][r] : 0.0);
        }
        if (GAUSL(ctx, kLD, kNC, m, 1, W) != 0) return false;
        bool finite = true;
        for (int r = 1; r <= m; ++r) {
            F[j][r] = W[at(r, m + 1)];
            if (!std::isfinite(F[j][r])) finite = false;
        }
        if (!finite) return false;
    }
    return true;
}

namespace {

// Pseudo-time steps: the component balances of every position get a holdup
// term c (l - l_last), that of a backward Euler step of a column with
// holdups on its positions. Where a composition front lies along many
// positions of a long column, the residuals hardly change as it shifts, and
// Newton's corrections move it far past its place while the residuals stall
// (at a high reflux a column may even have another solution nearby); the
// holdups let the profile move as a column's would. c follows the residuals
// down (switched evolution relaxation): as they fall the steps become
// Newton's, and below kPseudoTimeFinish Newton steps with their line search
// finish the step to the tolerance.
constexpr double kPseudoTimeStart = 1.0;
constexpr double kPseudoTimeLargest = 1e6;
constexpr double kPseudoTimeFinish = 1e-5;
// A residual sum that grows a hundredfold takes the step back with four
// times the holdup.
constexpr double kPseudoTimeGrowth = 100.0;
constexpr double kPseudoTimeBackOff = 4.0;
// A front that moves along a long column may keep the residuals at a level
// for a few hundred steps before it settles.
constexpr int kPseudoTimeIterations = 1000;
// Newton iterations of each finish, and the finishes tried; after one that
// fails the pseudo-time steps go on from where it started.
constexpr std::int32_t kPseudoTimeFinishIterations = 50;
constexpr int kPseudoTimeFinishes = 3;

}  // namespace

bool SolveStepByPseudoTime(BatchContext& ctx, std::int32_t step) {
    auto& col = ctx.col;
    auto& w = ctx.cw.sumr;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    const double R = ctx.set.RefluxRatio;
    const std::int32_t later = std::max(step, 2);  // flows from the state, not the charge
    const ColumnStateCommon start = col;
    const double Q = StartFlows(ctx, later, R);
    StepSchedule schedule(ctx, true, true);
    schedule.finishing = true;  // flows lowered along their logarithm
    BalanceTerms balanceTerms{};
    double c = kPseudoTimeStart;
    double lastMerit = std::numeric_limits<double>::infinity();
    bool takenBack = false;  // the state is the one before the last step
    int finishes = 0;
    for (int it = 0; it < kPseudoTimeIterations; ++it) {
        CheckAbort(ctx);
        const Evaluation ev = AssembleNewtonSystem(ctx, R, Q, true, true, balanceTerms);
        if (!takenBack && (ev.failed || !(ev.merit < kPseudoTimeGrowth * lastMerit))) {
            if (!schedule.saved) break;
            schedule.Restore();
            c *= kPseudoTimeBackOff;
            if (c > kPseudoTimeLargest) break;
            takenBack = true;
            continue;
        }
        if (ev.failed) break;
        if (!takenBack && std::isfinite(lastMerit))
            c = std::min(kPseudoTimeLargest, c * std::sqrt(ev.merit / lastMerit));
        takenBack = false;
        lastMerit = ev.merit;
        if (c < kPseudoTimeFinish) {
            const ColumnStateCommon here = col;
            const CompositionStore savedL = w.SavedL, savedV = w.SavedV;
            const PositionArray savedT = w.SavedT;
            std::int16_t giveUp = 0;
            SumrIterate(ctx, later, giveUp, kPseudoTimeFinishIterations, true);
            if (w.Converged && !w.LastIterationFailed) return true;
            if (++finishes >= kPseudoTimeFinishes) break;
            col = here;
            StartFlows(ctx, later, R);
            w.SavedL = savedL;
            w.SavedV = savedV;
            w.SavedT = savedT;
            c = 100.0 * kPseudoTimeFinish;
            lastMerit = std::numeric_limits<double>::infinity();
            continue;
        }
        for (int j = 1; j <= N; ++j)
            for (int i = 1; i <= n; ++i) w.StageDerivativeBlock[j][i][i] += c;
        if (!SolveNewtonBlocks(ctx, N, n, col.VapourFlow, col.MurphreeEfficiency,
                               w.ComponentVapourFlow, w))
            break;
        // The whole step shortened so that no temperature moves by more than
        // kLargestTemperatureStep, as a full Newton step is.
        double largest = 0.0;
        for (int j = 1; j <= N; ++j) {
            for (int r = 1; r <= n + 1; ++r) w.Direction[j][r] = w.StageResidual[j][r];
            if (j < N)
                largest =
                    std::max(largest, std::fabs(w.Direction[j][n + 1]) / kLargestTemperatureStep);
        }
        const double share = largest > 1.0 ? 1.0 / largest : 1.0;
        w.SavedL = w.ComponentLiquidFlow;
        w.SavedV = w.ComponentVapourFlow;
        w.SavedT = col.StageTemperature;
        schedule.saved = true;
        if (!schedule.Apply(share, share)) {
            schedule.Restore();
            c *= kPseudoTimeBackOff;
            takenBack = true;
        }
    }
    col = start;
    return false;
}

void SUMR(BatchContext& ctx, const std::int32_t& step, std::int16_t& giveUp) {
    // A later step starts from the last step's solution, close to its own:
    // full Newton steps with their line search mostly finish it in a few
    // iterations, where tenth-size steps would creep for their fifty
    // iterations first. Where they do not (a component running out turns the
    // profile over), the step is solved from its start as the first one is.
    // An iteration limit within those iterations asks its question in every
    // step's own iteration.
    if (step > 1 && ctx.runSet.MaxIterations > kQuickIterations) {
        const ColumnStateCommon start = ctx.col;
        std::int16_t quickGiveUp = 0;
        SumrIterate(ctx, step, quickGiveUp, kQuickIterations, true);
        if (ctx.cw.sumr.Converged && !ctx.cw.sumr.LastIterationFailed) return;
        ctx.col = start;
    }
    SumrIterate(ctx, step, giveUp, 0);
}

void SumrIterate(BatchContext& ctx, const std::int32_t& step, std::int16_t& giveUp,
                 std::int32_t bound, bool finishAtOnce) {
    SumrIterate(ctx, step, giveUp, bound, finishAtOnce, ctx.set.RefluxRatio);
}

void SumrIterate(BatchContext& ctx, const std::int32_t& step, std::int16_t& giveUp,
                 std::int32_t bound, bool finishAtOnce, double refluxRatio) {
    auto& col = ctx.col;
    auto& w = ctx.cw.sumr;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    const double R = refluxRatio;
    const auto& V = col.VapourFlow;
    const auto& E = col.MurphreeEfficiency;
    const auto& x = col.StageLiquidComposition;
    auto& y = col.StageVapourComposition;
    const auto& v = w.ComponentVapourFlow;

    TXTOUT(ctx, 3, 1, TextField("Iteration läuft! Bitte warten !", 80));
    const double Q = StartFlows(ctx, step, R);

    col.IterationCount = 0;
    w.SinceQuestion = 0;
    w.Converged = false;
    BalanceTerms balanceTerms{};
    StepSchedule schedule(ctx, bound > 0, finishAtOnce);

    for (;;) {
        CheckAbort(ctx);
        ++col.IterationCount;
        ++w.SinceQuestion;
        double closure = std::numeric_limits<double>::infinity();
        double compositionMeasure = std::numeric_limits<double>::infinity();
        double distillateMeasure = std::numeric_limits<double>::infinity();

        const Evaluation ev =
            AssembleNewtonSystem(ctx, R, Q, schedule.finishing, schedule.StateKept(), balanceTerms);
        bool failed = ev.failed;
        if (schedule.finishing && (failed || !(ev.merit < schedule.savedMerit))) {
            const auto shortened = schedule.Shorten();
            if (shortened == StepSchedule::Shortened::Retry) continue;
            if (shortened == StepSchedule::Shortened::Stalled) {
                col.Residual = schedule.savedResidual;
                w.Converged = true;
                w.LastIterationFailed = false;
                break;
            }
            failed = true;
        }

        if (!failed && !SolveNewtonBlocks(ctx, N, n, V, E, v, w)) failed = true;

        if (!failed) {
            const CorrectionMeasures cm = MeasureCorrections(ctx, balanceTerms);
            if (!cm.finite) failed = true;
            compositionMeasure = cm.composition;
            distillateMeasure = cm.distillate;
            col.Residual = failed ? std::numeric_limits<double>::infinity() : cm.residual;
        }

        // Residuals at the rounding error of their own terms: no step can
        // lower them, and the correction is that error carried through the
        // equations (at a high reflux the flows are many times the
        // distillate). A closed state there is the solution as far as double
        // precision determines it, and it stays as it is.
        bool atRounding = false;
        if (!failed && ctx.runSet.Tolerance >= kLeastTolerance &&
            ev.merit <= kRoundingFloor * ev.rounding && compositionMeasure <= kRoundingResidual &&
            StepClosure(ctx) <= 1.0) {
            atRounding = true;
            for (int j = 1; j <= N; ++j) {
                double sv = 0.0;
                for (int i = 1; i <= n; ++i) sv += v.PC(j, i);
                if (sv > 0.0)
                    for (int i = 1; i <= n; ++i) y.PC(j, i) = v.PC(j, i) / sv;
            }
        }

        if (!failed && !atRounding &&
            !schedule.Step(ev.merit, compositionMeasure, distillateMeasure))
            failed = true;

        if (!failed) closure = StepClosure(ctx);

        // A failed iteration would fail again from the same state: going on
        // cannot help, so the step is given up without a question, unless
        // the schedule can take the step back.
        if (failed && schedule.Recover()) continue;
        w.LastIterationFailed = failed;
        if (failed) {
            col.Residual = std::numeric_limits<double>::infinity();
            giveUp = 1;
            break;
        }
        if ((col.Residual <= ctx.runSet.Tolerance || atRounding) && closure <= 1.0)
            w.Converged = true;
        if (bound > 0) {
            // Finishing a step for another solver: no question, a bound.
            if (w.Converged || col.IterationCount >= bound) break;
            continue;
        }
        if (w.SinceQuestion >= ctx.runSet.MaxIterations) {
            w.SinceQuestion = 0;
            if (AskAtIterationLimit(ctx, "Rest =", 45, "maximale Iterationszahl erreicht !!!")) {
                giveUp = 1;
                break;
            }
        }
        if (w.Converged) break;
    }

    for (int i = 1; i <= n; ++i) {
        y.PC(N, i) = x.PC(N, i);
        ctx.ph.WorkLiquidComposition[i] = x.PC(N, i);
    }
}

}  // namespace batchsim
