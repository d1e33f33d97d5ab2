// The batch distillation anew from time 0 with the relaxation step, after the
// simultaneous-correction step was given up; writes "from_batch.dat" anew.
// Positions count from the head (1) to the still (N).
#include <limits>

#include "batchsim/batchcore.h"

namespace batchsim {

int BATCHREL(BatchContext& ctx) {
    const auto& set = ctx.set;
    auto& rs = ctx.runSet;
    auto& col = ctx.col;
    auto& run = ctx.cw.relaxRun;
    ctx.cw.ColumnFromHead = true;
    const int n = ctx.mod.ComponentCount;
    const int N = set.PositionCount;

    // Ten times the input's iteration limit and tolerance for the whole run.
    rs.MaxIterations = set.MaxIterations > std::numeric_limits<std::int32_t>::max() / 10
                           ? std::numeric_limits<std::int32_t>::max()
                           : set.MaxIterations * 10;
    ctx.cw.relax.InputTolerance = set.Tolerance;
    ctx.cw.relax.RestartsFailed = false;
    rs.Tolerance = set.Tolerance * 10.0;

    auto& t = col.StageTemperature;
    t[1] = set.HeadTemperatureEstimate;
    for (int k = 2; k <= N; ++k) t[k] = t[k - 1] + (set.BottomTemperatureEstimate - t[1]) / (N - 1);
    col.StagePressure[1] = col.StagePressure[2] = set.HeadPressure;
    for (int k = 3; k <= N; ++k)
        col.StagePressure[k] = col.StagePressure[k - 1] + set.StagePressureDrop;
    col.StageLiquidComposition.Clear();
    col.StageVapourComposition.Clear();

    StartRunBook(ctx, run);
    const double dt = run.TimeStep;
    rs.DistillateRate = run.DistillateTarget / set.Duration;
    // The still starts again from the charge of the input file.
    col.LiquidHoldupRate.fill(0.0);
    for (auto& z : col.PreviousLiquidComposition) z.fill(0.0);
    col.LiquidHoldupRate[N] = set.InitialStillAmount / dt;
    for (int i = 1; i <= n; ++i)
        col.PreviousLiquidComposition[i][N] = set.StillChargeComposition[i];

    if (!OpenResultFile(ctx)) return 1;
    col.HeatDuty = 0.0;

    ComponentArray headX{}, stillX{};
    while (NextStep(ctx, run)) {
        RELAX(ctx, run.StepNumber);
        // An iteration failed: the step is finished by the simultaneous
        // correction on the same column, to the input's tolerance; one that
        // reaches only the relaxation's own has not converged. Failing both
        // no method is left.
        if (ctx.cw.relax.LastIterationFailed) {
            ctx.cw.relax.Converged = FinishRelaxStep(ctx, run.StepNumber);
            if (!ctx.cw.relax.Converged && !FinishRelaxStep(ctx, run.StepNumber, false))
                EndWithoutResult(ctx, ctx.cw.relax.FailureText);
            ctx.cw.relax.LastIterationFailed = false;
        }
        if (!ctx.cw.relax.Converged) AcceptUnconverged(ctx, run, "Fehlersumme");
        EndIfALiquidSplits(ctx, run);
        for (int i = 1; i <= n; ++i) {
            headX[i] = col.StageLiquidComposition.CP(i, 1);
            stillX[i] = col.StageLiquidComposition.CP(i, N);
        }
        BookStep(ctx, run, headX, t[1], t[N]);
        CheckBalance(ctx, run, stillX, false);
        ShowProgress(ctx, run, headX, stillX, t[1], t[N]);
        if (!WriteProfileLine(ctx, run, headX, stillX, t[1], t[N])) return 1;
        CheckAbort(ctx);
        if (run.ElapsedTime >= set.Duration) break;
        col.LiquidHoldupRate[N] = col.LiquidFlow[N];
        for (int i = 1; i <= n; ++i) col.PreviousLiquidComposition[i][N] = stillX[i];
    }
    CheckBalance(ctx, run, stillX, true);
    return FinishResultFile(ctx, run, stillX) ? 0 : 1;
}

}  // namespace batchsim
