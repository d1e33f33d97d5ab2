// One time step of the batch column by relaxation (position 1 = head,
// N = still): the steady component balances of all positions, one component
// at a time as a tridiagonal system, with bubble points for temperatures and
// K-values; a pseudo-transient damped form takes over when the error grows.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "batchsim/batchcore.h"
#include "batchsim/equilibrium.h"

namespace batchsim {

bool SolveTridiagonal(int N, const RelaxWork::Column& a, RelaxWork::Column& b,
                      const RelaxWork::Column& c, RelaxWork::Column& d, RelaxWork::Column& x) {
    for (int k = 2; k <= N; ++k) {
        if (b[k - 1] == 0.0) return false;
        const double q = a[k] / b[k - 1];
        b[k] -= q * c[k - 1];
        d[k] -= q * d[k - 1];
    }
    if (b[N] == 0.0) return false;
    x[N] = d[N] / b[N];
    for (int k = N - 1; k >= 1; --k) x[k] = (d[k] - c[k] * x[k + 1]) / b[k];
    return true;
}

namespace {

// Iterations over which the relaxation's error must fall by kStallFall, else
// it has stalled.
constexpr std::int32_t kStallIterations = 100;
constexpr double kStallFall = 0.5;

// Failure texts name the position and the time step.
std::string InStep(std::int32_t step) { return " in Zeitschritt " + std::to_string(step); }
std::string AtPosition(int k, std::int32_t step) {
    return " an Position " + std::to_string(k) + InStep(step);
}

// Flows: reflux R*D down from the head (position 1), (R+1)*D up; the
// still keeps what is not distilled.
void RelaxFlows(BatchContext& ctx) {
    auto& col = ctx.col;
    const int N = ctx.set.PositionCount;
    const double R = ctx.set.RefluxRatio;
    const double D = ctx.runSet.DistillateRate;
    auto& L = col.LiquidFlow;
    auto& V = col.VapourFlow;
    const auto& H = col.LiquidHoldupRate;
    V[1] = D;
    L[1] = R * D;
    V[2] = L[1] + V[1];
    for (int k = 2; k <= N - 1; ++k) {
        L[k] = L[k - 1] + H[k];
        V[k + 1] = V[k];
    }
    // The still: what the column held less the distillate, summed from the
    // holdups (the difference of reflux and vapour keeps too few digits at a
    // high reflux for a still emptied to nearly nothing).
    double kept = -D;
    for (int k = 2; k <= N - 1; ++k) kept += H[k];
    L[N] = H[N] + kept;
}

// Start K-values: ideal, ps/P at the start temperatures; 1 at the head.
void IdealStartK(BatchContext& ctx) {
    const auto& col = ctx.col;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    const auto& t = col.StageTemperature;
    const auto& P = col.StagePressure;
    auto& K = ctx.cw.relax.KValue;
    auto& ph = ctx.ph;
    for (int k = 1; k <= N; ++k) {
        ph.WorkTemperatureK = t[k] + kT0;
        ph.WorkTemperatureC = t[k];
        DAMPFDR(ctx);
        for (int i = 1; i <= n; ++i) {
            const double ratio = ph.WorkVapourPressure[i] / P[k];
            K[i][k] = std::isfinite(ratio) ? ratio : 0.0;
        }
    }
    for (int i = 1; i <= n; ++i) K[i][1] = 1.0;
}

// Keeps the state of an iteration (temperatures, compositions, K-values),
// or goes back to the kept one.
void KeepIteration(BatchContext& ctx, bool keep) {
    auto& col = ctx.col;
    auto& w = ctx.cw.relax;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    auto& t = col.StageTemperature;
    auto& x = col.StageLiquidComposition;
    auto& y = col.StageVapourComposition;
    auto& K = w.KValue;
    for (int k = 1; k <= N; ++k) {
        if (keep)
            w.SavedT[k] = t[k];
        else
            t[k] = w.SavedT[k];
        for (int i = 1; i <= n; ++i) {
            if (keep) {
                w.SavedX[i][k] = x.CP(i, k);
                w.SavedY[i][k] = y.CP(i, k);
                w.SavedK[i][k] = K[i][k];
            } else {
                x.CP(i, k) = w.SavedX[i][k];
                y.CP(i, k) = w.SavedY[i][k];
                K[i][k] = w.SavedK[i][k];
            }
        }
    }
}

// Bubble points of every position's liquid give its temperature, vapour and
// K-values; the head's vapour is its liquid (total condenser). Returns why a
// position has none, empty when all have them.
std::string BubblePointsAndK(BatchContext& ctx, std::int32_t step) {
    auto& col = ctx.col;
    auto& w = ctx.cw.relax;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    auto& t = col.StageTemperature;
    const auto& P = col.StagePressure;
    auto& x = col.StageLiquidComposition;
    auto& y = col.StageVapourComposition;
    auto& K = w.KValue;
    auto& ph = ctx.ph;
    std::string why;
    for (int k = 1; k <= N; ++k) {
        for (int i = 1; i <= n; ++i) {
            if (x.CP(i, k) <= 0.0) x.CP(i, k) = 1e-20;
            if (col.IterationCount == 1) y.CP(i, k) = x.CP(i, k);
            ph.WorkVapourComposition[i] = y.CP(i, k);
            ph.WorkLiquidComposition[i] = x.CP(i, k);
        }
        ph.WorkTemperatureK = t[k] + kT0;
        ph.WorkPressure = P[k];
        const std::int16_t status = SIEDE(ctx);
        EndOnModelFailure(ctx, status, k);
        // Without a bubble point the position has no temperature or K-values.
        if (status != 0 || !std::isfinite(ph.WorkTemperatureC)) {
            const std::string at = AtPosition(k, step);
            return status == kEqVapourCorrection ? "Realgaskorrektur" + at + " nicht berechenbar"
                   : status == kEqNoConvergence  ? "Siedepunkt" + at + " nicht gefunden"
                                                 : "Siedetemperatur" + at + " nicht berechenbar";
        }
        t[k] = ph.WorkTemperatureC;
        // K from the vapour scaled to a sum of one: the bubble point meets
        // sum y = 1 only to its tolerance, and K-values that sum to more
        // or less than one with x would let each step lose or gain that
        // much of the balance.
        double sy = 0.0;
        for (int i = 1; i <= n; ++i) sy += ph.WorkVapourComposition[i];
        if (!(sy > 0.0)) sy = 1.0;
        for (int i = 1; i <= n; ++i) {
            K[i][k] = ph.WorkVapourComposition[i] / sy / x.CP(i, k);
            y.CP(i, k) = ph.WorkVapourComposition[i];
            if (!std::isfinite(K[i][k]) || !std::isfinite(y.CP(i, k)))
                why = "K-Werte" + AtPosition(k, step) + " nicht berechenbar";
        }
        if (!why.empty()) return why;
    }
    for (int i = 1; i <= n; ++i) {
        y.CP(i, 1) = x.CP(i, 1);
        K[i][1] = 1.0;
    }
    return why;
}

// The compositions from the component balances, one component at a time as
// a tridiagonal system (damped: a step of the pseudo-time f per distillate
// rate), normalised per position, the still's from the whole column's
// balance. Returns why they cannot be had, empty when they can.
std::string CompositionsFromBalances(BatchContext& ctx, std::int32_t step, double f) {
    auto& col = ctx.col;
    auto& w = ctx.cw.relax;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    const double R = ctx.set.RefluxRatio;
    const double D = ctx.runSet.DistillateRate;
    const auto& L = col.LiquidFlow;
    const auto& V = col.VapourFlow;
    const auto& H = col.LiquidHoldupRate;
    const auto& z = col.PreviousLiquidComposition;
    auto& x = col.StageLiquidComposition;
    const auto& K = w.KValue;
    auto& a = w.a;
    auto& b = w.b;
    auto& c = w.c;
    auto& d = w.d;
    for (int i = 1; i <= n; ++i) {
        if (!w.Damped) {
            a[1] = 0.0;
            b[1] = -(R + K[i][1]) * D;
            c[1] = V[2] * K[i][2];
            d[1] = 0.0;
            for (int k = 2; k <= N; ++k) {
                a[k] = L[k - 1];
                b[k] = -(V[k] * K[i][k] + L[k]);
                c[k] = k < N ? V[k + 1] * K[i][k + 1] : 0.0;
                d[k] = -H[k] * z[i][k];
            }
        } else {
            // x(k) - x°(k) = f * (balance of position k at the new compositions)
            a[1] = 0.0;
            b[1] = -((R + K[i][1]) * f * V[1] + 1.0);
            c[1] = f * V[2] * K[i][2];
            d[1] = -x.CP(i, 1);
            for (int k = 2; k <= N; ++k) {
                a[k] = f * L[k - 1];
                b[k] = -((V[k] * K[i][k] + L[k]) * f + 1.0);
                c[k] = k < N ? f * V[k + 1] * K[i][k + 1] : 0.0;
                d[k] = -x.CP(i, k) - f * H[k] * z[i][k];
            }
        }
        if (!SolveTridiagonal(N, a, b, c, d, w.Solution))
            return "Bilanzgleichungen der Komponente " + std::to_string(i) + InStep(step) +
                   " singulär";
        for (int k = 1; k <= N; ++k) x.CP(i, k) = w.Solution[k];
    }

    // Normalise every position.
    for (int k = 1; k <= N; ++k) {
        double s = 0.0;
        for (int i = 1; i <= n; ++i) s += x.CP(i, k);
        if (s == 0.0 || !std::isfinite(s))
            return "Zusammensetzung" + AtPosition(k, step) + " nicht berechenbar (" +
                   (s == 0.0 ? "die Bilanzen ergeben dort keine Flüssigkeit"
                             : "die Bilanzen ergeben dort keine endlichen Mengen") +
                   ")";
        for (int i = 1; i <= n; ++i) x.CP(i, k) /= s;
    }
    // The still keeps what the column held less what the head distils. Taken
    // from the whole column's balance (not by scaling its own row), the
    // head and the still close the component balances in every iteration;
    // scaling both would shift each step's balance by the K-values' error.
    for (int i = 1; i <= n; ++i) {
        double held = 0.0;
        for (int k = 1; k <= N; ++k) held += H[k] * z[i][k];
        x.CP(i, N) = std::max(held - D * x.CP(i, 1), 0.0) / L[N];
    }
    double s = 0.0;
    for (int i = 1; i <= n; ++i) s += x.CP(i, N);
    if (!(s > 0.0) || !std::isfinite(s))
        return "Zusammensetzung" + AtPosition(N, step) +
               " nicht berechenbar (das Destillat nimmt der Blase mehr, als sie enthält)";
    for (int i = 1; i <= n; ++i) x.CP(i, N) /= s;
    return {};
}

// Mean balance error of the positions with the current compositions and
// K-values, relative to the distillate rate, so that it means the same at
// any charge.
double MeanBalanceError(const BatchContext& ctx) {
    const auto& col = ctx.col;
    const auto& w = ctx.cw.relax;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    const double R = ctx.set.RefluxRatio;
    const double D = ctx.runSet.DistillateRate;
    const auto& L = col.LiquidFlow;
    const auto& V = col.VapourFlow;
    const auto& H = col.LiquidHoldupRate;
    const auto& z = col.PreviousLiquidComposition;
    const auto& x = col.StageLiquidComposition;
    const auto& K = w.KValue;
    double total = 0.0;
    for (int k = 1; k <= N; ++k)
        for (int i = 1; i <= n; ++i) {
            double e;
            if (k == 1)
                e = V[2] * K[i][2] * x.CP(i, 2) - (R + K[i][1]) * V[1] * x.CP(i, 1);
            else if (k < N)
                e = H[k] * z[i][k] + L[k - 1] * x.CP(i, k - 1) +
                    V[k + 1] * K[i][k + 1] * x.CP(i, k + 1) - (V[k] * K[i][k] + L[k]) * x.CP(i, k);
            else
                e = H[N] * z[i][N] + L[N - 1] * x.CP(i, N - 1) -
                    (V[N] * K[i][N] + L[N]) * x.CP(i, N);
            total += std::fabs(e);
        }
    return total / (n * N) / D;
}

}  // namespace

void RELAX(BatchContext& ctx, const std::int32_t& step) {
    auto& col = ctx.col;
    auto& w = ctx.cw.relax;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    const double D = ctx.runSet.DistillateRate;
    const auto& L = col.LiquidFlow;
    const auto& H = col.LiquidHoldupRate;
    const auto& z = col.PreviousLiquidComposition;
    auto& x = col.StageLiquidComposition;

    TXTOUT(ctx, 3, 1, TextField("Iteration läuft! Bitte warten !", 80));
    col.Residual = 0.0;
    w.PreviousError = 0.0;
    w.Damped = false;
    col.IterationCount = 0;
    w.SinceQuestion = 0;
    w.LastIterationFailed = false;
    w.Converged = false;
    w.FailureText.clear();
    w.PseudoTimeFailed = false;
    w.a.fill(0.0);
    w.b.fill(0.0);
    w.c.fill(0.0);
    w.d.fill(0.0);

    RelaxFlows(ctx);
    // Where the step starts from, should Newton steps have to finish it.
    w.StepStart = col;
    if (step == 1) IdealStartK(ctx);
    w.Factor = 0.2;
    // The least error so far, and at the last look whether it still falls.
    double least = std::numeric_limits<double>::infinity();
    double leastBefore = least;
    bool finishTried = false;
    // The Newton finish failed from a state that met the relaxation's test.
    bool unfinished = false;

    for (;;) {
        CheckAbort(ctx);
        ++col.IterationCount;
        ++w.SinceQuestion;
        const double f0 = w.Factor;
        if (col.IterationCount >= 3 && col.Residual > w.PreviousError) {
            w.Factor /= 2.0;
            if (w.Factor <= 1e-4) w.Factor = 0.2;
            w.Damped = true;
        }
        // The damped rows weigh the balances (kmol/h) per distillate rate, so
        // that a step of the pseudo-time means the same at any charge.
        const double f = w.Factor / D;
        bool failed = false;
        double closure = std::numeric_limits<double>::infinity();
        auto fail = [&](const std::string& why) {
            failed = true;
            w.FailureText = why;
        };
        KeepIteration(ctx, true);

        if (std::string why = CompositionsFromBalances(ctx, step, f); !why.empty()) fail(why);

        // Bubble points give temperatures, vapours and K-values.
        if (!failed)
            if (std::string why = BubblePointsAndK(ctx, step); !why.empty()) fail(why);

        w.LastIterationFailed = failed;
        if (failed) {
            // Keep the state of the last good iteration. From it the iteration
            // would fail again, so the step ends here without a question.
            KeepIteration(ctx, false);
            w.Factor = f0;
            col.Residual = std::numeric_limits<double>::infinity();
            break;
        } else {
            w.PreviousError = col.Residual;
            col.Residual = MeanBalanceError(ctx);
            // What the step books must give back what the column held.
            ComponentArray head{}, still{}, start{};
            for (int i = 1; i <= n; ++i) {
                head[i] = x.CP(i, 1);
                still[i] = x.CP(i, N);
                start[i] = H[N] * z[i][N];
            }
            closure = StepClosureRatio(ctx, head, still, L[N], start);
            if (!std::isfinite(col.Residual))
                col.Residual = std::numeric_limits<double>::infinity();
        }

        // From the last step's profile the mean balance error can meet its
        // test after one iteration, far from this step's solution: the step
        // has converged only once an iteration moves no mole fraction by
        // more than the input's tolerance.
        double moved = 0.0;
        for (int k = 1; k <= N; ++k)
            for (int i = 1; i <= n; ++i)
                moved = std::max(moved, std::fabs(x.CP(i, k) - w.SavedX[i][k]));
        const double moveTolerance =
            w.InputTolerance > 0.0 ? w.InputTolerance : ctx.runSet.Tolerance;
        w.Converged = !unfinished && col.Residual <= ctx.runSet.Tolerance && closure <= 1.0 &&
                      moved <= moveTolerance;
        // The bubble points meet their sums only to their own tolerance:
        // the error stalls at a floor they set, which may lie above the
        // tolerance. Once it stops falling, Newton steps finish the step to
        // the input's tolerance from here (tried once per step).
        least = std::min(least, col.Residual);
        if (!w.Converged && !finishTried && col.IterationCount % kStallIterations == 0) {
            if (!(least < kStallFall * leastBefore)) {
                finishTried = true;
                if (FinishRelaxStep(ctx, step, true, true)) {
                    w.Converged = true;
                    break;
                }
            }
            leastBefore = least;
        }
        const bool attended = ctx.screen && ctx.screen->Attended();
        bool givenUp = false;
        if (w.SinceQuestion >= ctx.runSet.MaxIterations) {
            w.SinceQuestion = 0;
            givenUp = AskAtIterationLimit(ctx, "Fehlersumme =", 36,
                                          "maximale Iterationszahl ueberschritten !!!");
            // Going on: a state that meets the test is finished once more.
            if (!givenUp) unfinished = false;
        }
        if (givenUp && !w.Converged) {
            // Nobody answered: an unconverged state must not be booked,
            // so the step is finished by Newton steps on the same column to
            // the input's tolerance, or it has not converged.
            if (!attended) w.Converged = FinishRelaxStep(ctx, step);
            break;
        }
        if (w.Converged) {
            // The mean balance error falls slowly where the relaxation
            // converges slowly, and meets its test far from the solution:
            // Newton steps finish the step to the input's tolerance, from
            // here or else from where the step started.
            if (FinishRelaxStep(ctx, step, true, true)) break;
            // The relaxation's state met only its own, looser test: it is no
            // solution of the step to the tolerance. Nobody to ask, or the
            // user gave the step up: the step has not converged. Else the
            // iteration goes on to the question at its limit, without
            // finishing again before it.
            w.Converged = false;
            if (givenUp || !attended) break;
            unfinished = true;
        }
    }
}

namespace {
// Mole fraction below which a Newton state gives no K-value for the next step.
constexpr double kTraceFraction = 1e-10;
}  // namespace

bool FinishRelaxStep(BatchContext& ctx, const std::int32_t& step, bool inputTolerance,
                     bool relaxationMet) {
    auto& col = ctx.col;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    auto& x = col.StageLiquidComposition;
    auto& y = col.StageVapourComposition;
    const ColumnStateCommon kept = col;
    const auto turn = [N](int k) { return N + 1 - k; };
    // The relaxation numbers the positions from the head; the simultaneous
    // correction from the still: a state is turned over and back.
    const auto turnOver = [&](const ColumnStateCommon& from) {
        for (int k = 1; k <= N; ++k) {
            const int j = turn(k);
            col.StageTemperature[j] = from.StageTemperature[k];
            col.StagePressure[j] = from.StagePressure[k];
            col.LiquidFlow[j] = from.LiquidFlow[k];
            col.VapourFlow[j] = from.VapourFlow[k];
            col.LiquidHoldupRate[j] = from.LiquidHoldupRate[k];
            for (int i = 1; i <= n; ++i) {
                col.PreviousLiquidComposition[i][j] = from.PreviousLiquidComposition[i][k];
                x.PC(j, i) = from.StageLiquidComposition.CP(i, k);
                y.PC(j, i) = from.StageVapourComposition.CP(i, k);
            }
        }
    };
    // First from the relaxation's last state (not the first step's start:
    // the compositions are its own), by full Newton steps at once; then, as
    // the main program's solver goes, from the state the step started from;
    // to the input's tolerance where asked, the relaxation's after.
    const double relaxTolerance = ctx.runSet.Tolerance;
    if (inputTolerance && ctx.cw.relax.InputTolerance > 0.0)
        ctx.runSet.Tolerance = ctx.cw.relax.InputTolerance;
    std::int16_t giveUp = 0;
    turnOver(kept);
    ctx.cw.ColumnFromHead = false;
    SumrIterate(ctx, std::max(step, 2), giveUp, kFinishIterations, true);
    bool converged = ctx.cw.sumr.Converged && !ctx.cw.sumr.LastIterationFailed;
    // After a relaxation that met its own test the solves from the step's
    // start have failed in this run before: they are not tried again.
    const bool restarts = !(relaxationMet && ctx.cw.relax.RestartsFailed);
    if (!converged && restarts) {
        turnOver(ctx.cw.relax.StepStart);
        giveUp = 0;
        SumrIterate(ctx, step, giveUp, kFinishIterations, false);
        converged = ctx.cw.sumr.Converged && !ctx.cw.sumr.LastIterationFailed;
    }
    if (!converged && restarts) {
        turnOver(ctx.cw.relax.StepStart);
        converged = SolveStepByContinuation(ctx, step, kRelaxContinuationSolves);
        if (!converged && relaxationMet) ctx.cw.relax.RestartsFailed = true;
    }
    // Where the relaxation stalls short of a solution that the column's
    // transient reaches (a composition front along a long column that shifts
    // by the step), pseudo-time steps from where the step started follow it.
    if (!converged && inputTolerance && !ctx.cw.relax.PseudoTimeFailed) {
        turnOver(ctx.cw.relax.StepStart);
        converged = SolveStepByPseudoTime(ctx, step);
        ctx.cw.relax.PseudoTimeFailed = !converged;
    }
    ctx.runSet.Tolerance = relaxTolerance;
    const ColumnStateCommon solved = col;
    col = kept;
    ctx.cw.ColumnFromHead = true;
    if (!converged) return false;
    auto& K = ctx.cw.relax.KValue;
    for (int k = 1; k <= N; ++k) {
        const int j = turn(k);
        col.StageTemperature[k] = solved.StageTemperature[j];
        for (int i = 1; i <= n; ++i) {
            x.CP(i, k) = solved.StageLiquidComposition.PC(j, i);
            y.CP(i, k) = solved.StageVapourComposition.PC(j, i);
            // The vapour is that of the last evaluation, the liquid that of
            // the last correction: for a trace their ratio is no K-value,
            // and the one of the relaxation's last bubble point stays.
            if (k == 1)
                K[i][k] = 1.0;
            else if (x.CP(i, k) > kTraceFraction && std::isfinite(y.CP(i, k) / x.CP(i, k)))
                K[i][k] = y.CP(i, k) / x.CP(i, k);
        }
    }
    col.Residual = solved.Residual;
    col.IterationCount = kept.IterationCount + solved.IterationCount;
    return true;
}

}  // namespace batchsim
