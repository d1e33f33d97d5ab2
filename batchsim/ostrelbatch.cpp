// Main program of the batch distillation simulator: input, start profiles,
// time loop with fraction bookkeeping, result file, hand-over to the
// relaxation run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "batchsim/batchcore.h"
#include "batchsim/equilibrium.h"
#include "common/exchangelock.h"
#include "common/textfile.h"

namespace batchsim {

namespace {

// The shortest share of a step its continuation in length goes to.
constexpr double kShortestShare = 1.0 / 256;

bool StateIsFinite(const BatchContext& ctx) {
    const int n = ctx.mod.ComponentCount;
    const int ns = ctx.set.PositionCount;
    const auto& col = ctx.col;
    bool ok = std::isfinite(col.StageTemperature[1]) && std::isfinite(col.StageTemperature[ns]) &&
              std::isfinite(col.LiquidFlow[1]);
    for (int i = 1; i <= n; ++i)
        ok = ok && std::isfinite(col.StageLiquidComposition.PC(1, i)) &&
             std::isfinite(col.StageLiquidComposition.PC(ns, i));
    return ok;
}

// The bubble point of liquid at position j's pressure (ctx.ph then holds its
// temperature and vapour), from the first of the start temperatures that
// finds one. False when none does.
bool BubbleAtPosition(BatchContext& ctx, const ComponentArray& liquid, int j,
                      std::initializer_list<double> starts) {
    const int n = ctx.mod.ComponentCount;
    auto& ph = ctx.ph;
    for (const double start : starts) {
        for (int i = 1; i <= n; ++i)
            ph.WorkLiquidComposition[i] = ph.WorkVapourComposition[i] = liquid[i];
        ph.WorkPressure = ctx.col.StagePressure[j];
        ph.WorkTemperatureC = start;
        ph.WorkTemperatureK = start + kT0;
        // A start that finds no bubble point is no message: the next is tried.
        const std::int16_t status = SIEDE(ctx, BubbleReport::Quiet);
        EndOnModelFailure(ctx, status, ctx.set.PositionCount + 1 - j);
        if (status == 0 && std::isfinite(ph.WorkTemperatureC)) return true;
    }
    return false;
}

// Second start profile of the first step: every position at the bubble point
// of the charge at its own pressure, as its liquid starts with the charge's
// composition (a later step's start from the still: with the still's).
// False when a position has no bubble point.
bool ChargeBubbleProfile(BatchContext& ctx, const ComponentArray& liquid) {
    // The window's estimates may lie far from the bubble point; where the
    // vapour pressures have no value there, from ordinary temperatures.
    for (int j = 1; j <= ctx.set.PositionCount; ++j) {
        if (!BubbleAtPosition(ctx, liquid, j, {ctx.set.HeadTemperatureEstimate, 100.0, 0.0, 250.0}))
            return false;
        ctx.col.StageTemperature[j] = ctx.ph.WorkTemperatureC;
    }
    return true;
}

// Third start profile of the first step, that of total reflux: from the still
// up, each position's liquid is the equilibrium vapour of the one below, at
// its own bubble point; the head's vapour is its liquid. At a high reflux the
// profile spans many decades of the light and heavy components' fractions,
// which the charge's composition everywhere is too far from. False when a
// position has no bubble point.
bool TotalRefluxProfile(BatchContext& ctx, const ComponentArray& still) {
    const int n = ctx.mod.ComponentCount;
    const int N = ctx.set.PositionCount;
    auto& col = ctx.col;
    const auto& y = ctx.ph.WorkVapourComposition;
    ComponentArray liquid = still;
    double below = ctx.set.BottomTemperatureEstimate;
    for (int j = 1; j <= N; ++j) {
        if (!BubbleAtPosition(ctx, liquid, j, {below, ctx.set.HeadTemperatureEstimate, 100.0}))
            return false;
        col.StageTemperature[j] = below = ctx.ph.WorkTemperatureC;
        double sum = 0.0;
        for (int i = 1; i <= n; ++i) sum += y[i];
        if (!(sum > 0.0) || !std::isfinite(sum)) return false;
        for (int i = 1; i <= n; ++i) {
            col.StageLiquidComposition.PC(j, i) = liquid[i];
            col.StageVapourComposition.PC(j, i) = j == N ? liquid[i] : y[i] / sum;
        }
        for (int i = 1; i <= n; ++i) liquid[i] = y[i] / sum;
    }
    return true;
}

// The first step from the total-reflux profile, by full Newton steps with
// the flows of that profile. True when it converged; else the state is the
// start's.
bool SolveStepFromTotalReflux(BatchContext& ctx, const ComponentArray& still) {
    auto& col = ctx.col;
    const ColumnStateCommon start = col;
    if (TotalRefluxProfile(ctx, still)) {
        std::int16_t giveUp = 0;
        SumrIterate(ctx, 2, giveUp, kFinishIterations, true);
        if (ctx.cw.sumr.Converged && !ctx.cw.sumr.LastIterationFailed && StateIsFinite(ctx))
            return true;
    }
    col = start;
    return false;
}

// A step at a high reflux reached through the same step at lower refluxes,
// from a tenth on: far from total reflux the profile spans fewer decades,
// and each solution starts the next higher reflux with its compositions, the
// last being the step itself. The first solve starts as the step would (the
// first step from the charge, a later one from the state it starts from). A
// reflux whose solve fails is taken back towards the last one solved (a later
// step may take several tries about a reflux of one, so the solves are as
// many as those of a continuation in length). True when it converged; else
// the state is the start's.
constexpr double kRefluxStart = 0.1;
constexpr double kRefluxFactor = 10.0;
constexpr int kRefluxSolves = 24;
bool SolveStepByReflux(BatchContext& ctx, std::int32_t step) {
    auto& col = ctx.col;
    const double target = ctx.set.RefluxRatio;
    if (!(target > kRefluxStart)) return false;
    const ColumnStateCommon start = col;
    ColumnStateCommon solved = col;
    double done = 0.0, reflux = kRefluxStart;
    bool ok = false;
    for (int solve = 0; solve < kRefluxSolves; ++solve) {
        col = solved;
        std::int16_t giveUp = 0;
        SumrIterate(ctx, done > 0.0 ? std::max(step, 2) : step, giveUp, kFinishIterations,
                    done > 0.0, reflux);
        if (ctx.cw.sumr.Converged && !ctx.cw.sumr.LastIterationFailed && StateIsFinite(ctx)) {
            if (reflux >= target) {
                ok = true;
                break;
            }
            solved = col;
            done = reflux;
            reflux = std::min(target, reflux * kRefluxFactor);
        } else {
            if (done == 0.0) break;
            reflux = std::sqrt(done * reflux);
            if (reflux < 1.01 * done) break;
        }
    }
    if (!ok) col = start;
    return ok;
}

// A later step in which the still runs out of a component turns the whole
// profile over (the head goes from that component to the next); from the
// last step's profile neither full Newton steps nor the continuations in
// length or reflux get across. The step is then started as a first step is:
// every position holding the still's liquid at its bubble point, the
// component flows from what the column holds. True when it converged; else
// the state is the start's.
bool SolveStepFromTheStill(BatchContext& ctx) {
    auto& col = ctx.col;
    const ColumnStateCommon start = col;
    ComponentArray still{};
    for (int i = 1; i <= ctx.mod.ComponentCount; ++i)
        still[i] = col.PreviousLiquidComposition[i][1];
    if (ChargeBubbleProfile(ctx, still) &&
        (SolveStepByReflux(ctx, 1) || SolveStepByContinuation(ctx, 1, kMainContinuationSolves)) &&
        ctx.cw.sumr.Converged)
        return true;
    col = start;
    return false;
}

int RunMain(BatchContext& ctx) {
    const auto& set = ctx.set;
    auto& col = ctx.col;
    auto& run = ctx.cw.run;
    if (ctx.screen) {
        ctx.screen->OpenWindow("Batchdestillation");
        ctx.screen->SetBackground(8);
        ctx.screen->Clear();
    }
    ctx.cw.GiveUpFlag = 0;
    ctx.cw.ColumnFromHead = false;
    // A result of an earlier run must not look like this run's result, nor
    // may the unfinished file of a run that was killed outlive it.
    common::RemoveFileNoCase(ctx.workDir, kResultFileName);
    common::RemoveAbandonedTemporaries(ctx.workDir / kResultFileName);

    std::string message(80, ' ');
    NBEG2(ctx, message);
    if (TRIMLEN(ctx, message) != 0) return 1;

    // The run's settings from the input record.
    auto& rs = ctx.runSet;
    rs.Tolerance = set.Tolerance;
    rs.MaxIterations = set.MaxIterations;
    rs.ResidueAmount = set.ResidueAmount <= 1e-20 ? 1e-10 : set.ResidueAmount;
    rs.FractionCount = std::clamp(set.FractionCount, 1, kMaxFractions);
    StartRunBook(ctx, run);
    const double dt = run.TimeStep;
    rs.DistillateRate = run.DistillateTarget / set.Duration;
    col.LiquidHoldupRate[1] = set.InitialStillAmount / dt;

    if (!OpenResultFile(ctx)) return 1;

    // Start profiles: only the still holds liquid.
    const int n = ctx.mod.ComponentCount;
    const int ns = set.PositionCount;
    double headHoldup = 0.0;
    for (int i = 1; i <= n; ++i) headHoldup += col.PreviousLiquidComposition[i][ns];
    headHoldup *= col.LiquidHoldupRate[ns];
    col.StagePressure[ns] = col.StagePressure[ns - 1] = set.HeadPressure;
    for (int j = ns - 2; j >= 1; --j)
        col.StagePressure[j] = col.StagePressure[j + 1] + set.StagePressureDrop;
    for (int j = 1; j <= ns; ++j)
        col.StageTemperature[j] =
            set.BottomTemperatureEstimate +
            (j - 1) * (set.HeadTemperatureEstimate - set.BottomTemperatureEstimate) / ns;
    const double rate = rs.DistillateRate;
    col.VapourFlow[ns] = rate;
    col.LiquidFlow[ns] = rate * set.RefluxRatio;
    col.VapourFlow[ns - 1] = col.LiquidFlow[ns] - headHoldup + rate;
    for (int j = ns - 1; j >= 2; --j) {
        col.LiquidFlow[j] = col.LiquidFlow[j + 1] + col.LiquidHoldupRate[j];
        col.VapourFlow[j - 1] = col.VapourFlow[j];
    }
    col.LiquidFlow[1] = col.LiquidFlow[2] + col.LiquidHoldupRate[1] - col.VapourFlow[1];
    col.HeatDuty = 0.0;

    ComponentArray headX{}, stillX{};
    const ColumnStateCommon start = col;
    ColumnStateCommon stepStart;
    // A step whose iteration failed: no question was answered.
    const auto iterationFailed = [&] {
        return ctx.cw.GiveUpFlag == 1 && (ctx.cw.sumr.LastIterationFailed || !StateIsFinite(ctx));
    };
    while (NextStep(ctx, run)) {
        stepStart = col;
        SUMR(ctx, run.StepNumber, ctx.cw.GiveUpFlag);
        // A first step that a poor start profile let diverge is solved again
        // from the charge's bubble points before the relaxation run takes over.
        bool bubbleStart = false;
        if (run.StepNumber == 1 &&
            (iterationFailed() ||
             (ctx.cw.GiveUpFlag == 1 && !(ctx.screen && ctx.screen->Attended())))) {
            col = start;
            bubbleStart = ChargeBubbleProfile(ctx, set.StillChargeComposition);
            if (bubbleStart) {
                ctx.cw.GiveUpFlag = 0;
                SUMR(ctx, run.StepNumber, ctx.cw.GiveUpFlag);
            } else {
                col = start;
            }
        }
        // A failed iteration, or one that nobody could let go on after at
        // least as many iterations as a continuation solve has (a smaller
        // limit hands the run to the relaxation run at once): the step is
        // reached through shorter steps of the same column (the first step
        // at a high reflux first through lower refluxes, last from the
        // profile of total reflux; a later one after them) before the
        // relaxation run starts anew. A component that
        // runs out in the still during a later step turns the head over to
        // the next one; near total reflux that turn is so steep in the
        // step's length that shorter steps do not get across it, while at
        // a lower reflux it is gradual. Last, a later step goes by
        // pseudo-time steps from where it started: a composition front
        // along many positions of a long column shifts with the step's
        // length so far that neither shorter steps nor lower refluxes
        // follow it.
        if (iterationFailed() ||
            (ctx.cw.GiveUpFlag == 1 && !(ctx.screen && ctx.screen->Attended()) &&
             col.IterationCount >= kFinishIterations)) {
            col = stepStart;
            if (run.StepNumber == 1 && bubbleStart)
                ChargeBubbleProfile(ctx, set.StillChargeComposition);
            const bool solved =
                run.StepNumber == 1
                    ? SolveStepByReflux(ctx, 1) ||
                          SolveStepByContinuation(ctx, 1, kMainContinuationSolves) ||
                          SolveStepFromTotalReflux(ctx, set.StillChargeComposition)
                    : SolveStepByContinuation(ctx, run.StepNumber, kMainContinuationSolves) ||
                          SolveStepByReflux(ctx, run.StepNumber) || SolveStepFromTheStill(ctx) ||
                          SolveStepByPseudoTime(ctx, run.StepNumber);
            if (solved) ctx.cw.GiveUpFlag = 0;
        }
        // Given up before the last step, or left without a usable state: the
        // relaxation run starts the distillation anew. So too when the last
        // step is given up unconverged and nobody answered: such a state is
        // not booked.
        const bool unconverged = !ctx.cw.sumr.Converged;
        const bool attended = ctx.screen && ctx.screen->Attended();
        if ((ctx.cw.GiveUpFlag == 1 &&
             (run.StepNumber < set.TimeStepCount || ctx.cw.sumr.LastIterationFailed ||
              (unconverged && !attended))) ||
            !StateIsFinite(ctx)) {
            DiscardResultFile(ctx);
            ctx.cw.HandOverStart = stepStart;
            return BATCHREL(ctx);
        }
        if (unconverged) AcceptUnconverged(ctx, run, "Rest");
        EndIfALiquidSplits(ctx, run);
        for (int i = 1; i <= n; ++i) {
            headX[i] = col.StageLiquidComposition.PC(ns, i);
            stillX[i] = col.StageLiquidComposition.PC(1, i);
        }
        const double headT = col.StageTemperature[ns];
        const double stillT = col.StageTemperature[1];
        BookStep(ctx, run, headX, headT, stillT);
        CheckBalance(ctx, run, stillX, false);
        ShowProgress(ctx, run, headX, stillX, headT, stillT);
        if (!WriteProfileLine(ctx, run, headX, stillX, headT, stillT)) return 1;
        CheckAbort(ctx);
        if (run.ElapsedTime >= set.Duration) break;
        // The still's content at the end of the step is the next step's holdup.
        col.LiquidHoldupRate[1] = col.LiquidFlow[1];
        for (int i = 1; i <= n; ++i) col.PreviousLiquidComposition[i][1] = stillX[i];
    }
    CheckBalance(ctx, run, stillX, true);
    return FinishResultFile(ctx, run, stillX) ? 0 : 1;
}

}  // namespace

int OSTRELBATCH(BatchContext& ctx) {
    // The folder's exchange files are this run's, or it does not start: the
    // input and result of another run stay as they are.
    common::ExchangeLock exchange;
    if (std::string busy; !exchange.TakeForRun(ctx.workDir, "OSTRELBATCH", busy)) {
        if (ctx.screen) ctx.screen->Ask(busy, "Ausführung nicht möglich", BoxButtons::Ok);
        return 1;
    }
    try {
        return RunMain(ctx);
    } catch (const EndRun& end) {
        DiscardResultFile(ctx);
        return end.exitCode;
    }
}

void EXITPROG(BatchContext& ctx, int) {
    DiscardResultFile(ctx);
    throw EndRun{2};
}

void EndOnModelFailure(BatchContext& ctx, std::int16_t status, int position) {
    if (status != kEqUnknownSubgroup && status != kEqUnknownStructure &&
        status != kEqMissingInteraction && status != kEqActivityFailure)
        return;
    std::string text = ctx.ew.AktMessage;
    if (TRIMLEN(ctx, text) == 0) UnifacErrorText(ctx, status, text);
    text = text.substr(0, TRIMLEN(ctx, text));
    if (status == kEqActivityFailure && position > 0) {
        text += " an Position " + std::to_string(position);
        // The time step of the run in progress: the relaxation run's once it
        // has started.
        const std::int32_t step =
            ctx.cw.relaxRun.StepNumber > 0 ? ctx.cw.relaxRun.StepNumber : ctx.cw.run.StepNumber;
        if (step > 0) text += " in Zeitschritt " + std::to_string(step);
    }
    // A model without a value at a state of the column (not one that cannot
    // be set up) may be the bubble-point search in a liquid that splits.
    if (status == kEqActivityFailure) text += SplitLiquidNote(ctx);
    DiscardResultFile(ctx);
    if (ctx.screen) ctx.screen->Ask(text, "OK", BoxButtons::Ok);
    throw EndRun{1};
}

void AcceptUnconverged(BatchContext& ctx, RunBook& run, const std::string& residualName) {
    const std::string step = std::to_string(run.StepNumber);
    char residual[32];
    std::snprintf(residual, sizeof residual, "%.2E", ctx.col.Residual);
    // Nobody let the iteration go on: an unconverged state is no result.
    if (!(ctx.screen && ctx.screen->Attended()))
        EndWithoutResult(ctx, "Zeitschritt " + step + " nicht konvergiert (" + residualName + " " +
                                  residual + ")");
    ++run.UnconvergedSteps;
    // The user's "No" books the state; the window keeps a line per such step.
    // Each question clears the window, so every line is written again (the
    // last 30 where there are more).
    run.UnconvergedNotes.push_back(
        "Zeitschritt " + step + " ohne Konvergenz übernommen: " + residualName + " = " + residual);
    const std::size_t shown = std::min<std::size_t>(run.UnconvergedNotes.size(), 30);
    const std::size_t first = run.UnconvergedNotes.size() - shown;
    for (std::size_t k = 0; k < shown; ++k) {
        const int row = 10 + ctx.mod.ComponentCount + 1 + static_cast<int>(k);
        TXTOUT(ctx, 3, static_cast<std::int16_t>(row),
               TextField(run.UnconvergedNotes[first + k], 100));
    }
}

void EndWithoutResult(BatchContext& ctx, const std::string& reason) {
    DiscardResultFile(ctx);
    const std::string text = "Rechnung ohne Ergebnis beendet: " + reason + SplitLiquidNote(ctx);
    if (ctx.screen) ctx.screen->Ask(text, "OK", BoxButtons::Ok);
    throw EndRun{1};
}

void EndIfALiquidSplits(BatchContext& ctx, const RunBook& run) {
    if (SplitLiquidPosition(ctx, ctx.col, ctx.cw.ColumnFromHead) != 0)
        EndWithoutResult(ctx, "Zeitschritt " + std::to_string(run.StepNumber));
}

std::string SplitLiquidNote(BatchContext& ctx) {
    // A liquid inside a miscibility gap has no single-phase solution that
    // means anything: the column model knows one liquid phase only. Looked
    // for where the run stopped; in the relaxation run also in the column its
    // last step started from, and in the one the main program's last step
    // started from.
    int j = SplitLiquidPosition(ctx, ctx.col, ctx.cw.ColumnFromHead);
    if (ctx.cw.relaxRun.StepNumber > 0) {
        if (j == 0) j = SplitLiquidPosition(ctx, ctx.cw.relax.StepStart, true);
        if (j == 0) j = SplitLiquidPosition(ctx, ctx.cw.HandOverStart, false);
    }
    if (j == 0) return "";
    return ": die Flüssigkeit an Position " + std::to_string(j) +
           " zerfällt in zwei flüssige Phasen, das Kolonnenmodell rechnet mit einer flüssigen "
           "Phase";
}

// The same step over a shorter time distils less and leaves the still and
// the column nearer the state the step started from; each shorter step's
// solution starts the next longer one, the last being the step itself. A
// length whose solve fails is halved towards the last one solved.
bool SolveStepByContinuation(BatchContext& ctx, std::int32_t step, int solves) {
    auto& col = ctx.col;
    const ColumnStateCommon start = col;
    const double holdupRate = col.LiquidHoldupRate[1];
    ColumnStateCommon solved = col;
    double done = 0.0, length = 0.5;
    bool fromStart = true;
    for (int solve = 0; solve < solves; ++solve) {
        col = solved;
        col.LiquidHoldupRate[1] = holdupRate / length;
        std::int16_t giveUp = 0;
        // The first step's start values come from the charge; later solves
        // start from the last solution.
        SumrIterate(ctx, fromStart ? step : std::max(step, 2), giveUp, kFinishIterations,
                    !fromStart || step > 1);
        if (ctx.cw.sumr.Converged && !ctx.cw.sumr.LastIterationFailed && StateIsFinite(ctx)) {
            if (length >= 1.0) return true;
            solved = col;
            fromStart = false;
            const double next = std::min(1.0, length + 2.0 * (length - done));
            done = length;
            length = next;
        } else {
            length = 0.5 * (done + length);
            if (length - done < kShortestShare) break;
        }
    }
    col = start;
    return false;
}

void CheckAbort(BatchContext& ctx) {
    if (ctx.screen && ctx.screen->AbortRequested()) EXITPROG(ctx, 0);
}

}  // namespace batchsim
