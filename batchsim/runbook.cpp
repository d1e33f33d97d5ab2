// Time, distillate and fraction bookkeeping of a run, and its progress block
// in the window; the main program and the relaxation run share them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "batchsim/batchcore.h"

namespace batchsim {

// Turns the distillate drawn at a constant rate into running totals and per-fraction records, and
// tests them against the charge. StartRunBook must come first. NextStep then advances the clock
// and the step counters, and BookStep adds that step's distillate and closes a fraction once it
// has its steps. CheckBalance, MeanDistillate and ShowProgress only read the resulting RunBook.
// Components and fractions are counted from 1. StepClosureRatio works on one step's rates without
// the book, and AskAtIterationLimit lets the user decide whether an iteration goes on.
void StartRunBook(BatchContext& ctx, RunBook& run) {
    const auto& set = ctx.set;
    run = RunBook{};
    run.TimeStep = set.Duration / set.TimeStepCount;
    run.DistillateTarget = set.InitialStillAmount - ctx.runSet.ResidueAmount;
    // Whole steps only, so the remainder is left over here and NextStep gives it to the last
    // fraction: 100 steps in 3 fractions start with 33 each. FractionCount must not be zero.
    run.StepsPerFraction = set.TimeStepCount / ctx.runSet.FractionCount;
    run.FractionNumber = 1;
    run.StillContent = set.InitialStillAmount;
}

bool NextStep(BatchContext& ctx, RunBook& run) {
    const auto& set = ctx.set;
    // Number and time move on before the end test, so after a false return both stand one step
    // past the last one booked.
    ++run.StepNumber;
    run.ElapsedTime += run.TimeStep;
    // The allowance makes the loop run TimeStepCount steps whatever the rounding of the sum.
    if (run.ElapsedTime > set.Duration + 1e-10) return false;
    ++run.FractionStepCount;
    const std::int32_t fractions = ctx.runSet.FractionCount;
    // On its first step the last fraction takes whatever steps remain: 100 - 2 * 33 = 34 in the
    // example of 100 steps in 3 fractions. With a single fraction it takes them all.
    if (run.FractionStepCount == 1 && run.FractionNumber == fractions)
        run.StepsPerFraction = set.TimeStepCount - (fractions - 1) * run.StepsPerFraction;
    return true;
}

// Call once after each NextStep that returned true, since the first and last step of a fraction
// are recognised by the counter NextStep raises.
void BookStep(BatchContext& ctx, RunBook& run, const ComponentArray& headX, double headT,
              double stillT) {
    const int n = ctx.mod.ComponentCount;
    const double dt = run.TimeStep;
    const double rate = ctx.runSet.DistillateRate;
    const int f = run.FractionNumber;
    run.DistillateAmount += dt * rate;
    run.FractionAmount[f] += dt * rate;
    if (run.FractionStepCount == 1) {
        run.FractionStartHeadTemperature[f] = headT;
        run.FractionStartStillTemperature[f] = stillT;
    }
    // The distillate has the composition of the head liquid.
    for (int i = 1; i <= n; ++i) {
        const double d = rate * headX[i] * dt;
        run.FractionComponentAmount[f][i] += d;
        run.DistillateComponentAmount[i] += d;
    }
    // The slot test keeps the writes to f + 1 below within kMaxFractionSlots.
    if (run.FractionStepCount >= run.StepsPerFraction && f < kMaxFractionSlots) {
        for (int i = 1; i <= n; ++i)
            run.FractionComposition[f][i] =
                run.FractionAmount[f] > 0.0
                    ? run.FractionComponentAmount[f][i] / run.FractionAmount[f]
                    : 0.0;
        run.FractionEndHeadTemperature[f] = headT;
        run.FractionEndStillTemperature[f] = stillT;
        // When the last fraction closes too, this ends at FractionCount + 1, so that CheckBalance,
        // which stops short of FractionNumber, includes it.
        run.FractionNumber = f + 1;
        run.FractionAmount[f + 1] = 0.0;
        run.FractionComponentAmount[f + 1] = {};
        // NextStep raises this to 1, which marks the new fraction's first step for its start
        // temperatures and for the length of the last fraction.
        run.FractionStepCount = 0;
    }
    run.StillContent = ctx.set.InitialStillAmount - run.DistillateAmount;
}

// The floor of one percent of the charge keeps the limit above zero for a component that is absent
// or a trace. With 100 kmol charged, a share of 0.002 is 0.2 kmol, but the basis is 1 kmol.
double BalanceBasis(const BatchContext& ctx, int i) {
    const double charge = ctx.set.InitialStillAmount;
    return std::max(charge * ctx.set.StillChargeComposition[i], 0.01 * charge);
}

// Gives the worst component's imbalance as a multiple of what is allowed, so a step counts as
// closed up to 1.0, the bound the Newton solver tests. Flows and holdups must all be per unit of
// time.
double StepClosureRatio(const BatchContext& ctx, const ComponentArray& headX,
                        const ComponentArray& stillX, double stillRate,
                        const ComponentArray& startHoldupRate) {
    const int n = ctx.mod.ComponentCount;
    const double D = ctx.runSet.DistillateRate;
    double ratio = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double miss = D * headX[i] + stillRate * stillX[i] - startHoldupRate[i];
        // Per hour of the run: the steps together may use a tenth of the limit.
        const double allowed = 0.1 * kBalanceLimit * BalanceBasis(ctx, i) / ctx.set.Duration;
        ratio = std::max(ratio, std::fabs(miss) / allowed);
    }
    return std::isfinite(ratio) ? ratio : std::numeric_limits<double>::infinity();
}

// Takes the distillate either from the running component totals or, with fractions set, from
// amount times composition of the closed fractions, which tests the stored compositions as well.
void CheckBalance(BatchContext& ctx, const RunBook& run, const ComponentArray& stillX,
                  bool fractions) {
    const auto& set = ctx.set;
    const int n = ctx.mod.ComponentCount;
    const double charge = set.InitialStillAmount;
    for (int i = 1; i <= n; ++i) {
        double out = run.StillContent * stillX[i];
        if (fractions) {
            // The fraction still being filled has no composition yet and is left out, so this form
            // fits only once the last fraction has closed.
            for (int f = 1; f < run.FractionNumber; ++f)
                out += run.FractionAmount[f] * run.FractionComposition[f][i];
        } else {
            out += run.DistillateComponentAmount[i];
        }
        const double missing = charge * set.StillChargeComposition[i] - out;
        // A NaN fails this comparison and is therefore reported as a violation.
        if (std::fabs(missing) <= kBalanceLimit * BalanceBasis(ctx, i)) continue;
        char amount[32];
        // The sign is turned so that a surplus reads positive: 10 kmol charged and 10.5 found
        // prints 5.00E-01.
        std::snprintf(amount, sizeof amount, "%.2E", -missing);
        const std::string where = fractions ? std::string("der Destillatfraktionen")
                                            : "nach Zeitschritt " + std::to_string(run.StepNumber);
        const std::string reason = "Stoffbilanz " + where + " nicht erfüllt: Komponente " +
                                   std::to_string(i) + " weicht um " + amount +
                                   " kmol von ihrer Anfangsmenge ab";
        EndWithoutResult(ctx, reason);
    }
}

double MeanDistillate(const RunBook& run, int i) {
    return run.DistillateAmount > 0.0 ? run.DistillateComponentAmount[i] / run.DistillateAmount
                                      : 0.0;
}

void ShowProgress(BatchContext& ctx, const RunBook& run, const ComponentArray& headX,
                  const ComponentArray& stillX, double headT, double stillT) {
    const int n = ctx.mod.ComponentCount;
    const struct {
        int row;
        const char* label;
        double value;
    } lines[] = {{2, "Zeit:", run.ElapsedTime},
                 {3, "Destillatmenge in kmol=", run.DistillateAmount},
                 {4, "Blaseninhalt in kmol=", run.StillContent},
                 {5, "Destillattemperatur in °C = ", headT},
                 {6, "Blasentemperatur in °C = ", stillT}};
    for (const auto& l : lines) {
        TXTOUT(ctx, 3, static_cast<std::int16_t>(l.row), TextField(l.label, 100));
        TXTOUT(ctx, 30, static_cast<std::int16_t>(l.row), RealText(ctx, l.value));
    }
    TXTOUT(ctx, 3, 8,
           TextField("Komp.         xD(i)            Sum(xD(i))                 xB(i)", 100));
    for (int i = 1; i <= n; ++i) {
        // Row 8 holds the table heading, so component 1 stands in row 9.
        const auto row = static_cast<std::int16_t>(8 + i);
        TXTOUT(ctx, 3, row, IntText(ctx, i));
        TXTOUT(ctx, 12, row, RealText(ctx, headX[i]));
        TXTOUT(ctx, 30, row, RealText(ctx, MeanDistillate(run, i)));
        TXTOUT(ctx, 54, row, RealText(ctx, stillX[i]));
    }
}

// True tells the caller to give up, false to iterate further.
bool AskAtIterationLimit(BatchContext& ctx, std::string_view residualLabel,
                         std::int16_t labelColumn, std::string_view limitText) {
    if (!ctx.screen) return true;  // nobody to ask
    auto& col = ctx.col;
    ctx.screen->Clear();
    TXTOUT(ctx, 3, 2, TextField("Iteration:", 80));
    std::string count(20, ' ');
    // The count must fit 16 bits for the integer conversion, so larger ones are written as a real
    // number.
    if (col.IterationCount < 10000)
        INT2_TO_STR(ctx, static_cast<std::int16_t>(col.IterationCount), count);
    else
        REAL8_TO_STR(ctx, col.IterationCount, count);
    TXTOUT(ctx, 15, 2, count);
    TXTOUT(ctx, labelColumn, 2, TextField(residualLabel, 80));
    TXTOUT(ctx, 60, 2, RealText(ctx, col.Residual));
    TXTOUT(ctx, 3, 4, TextField(limitText, 80));
    switch (ctx.screen->Ask("Weitere Iteration", "Iteration?", BoxButtons::YesNoCancel)) {
        case BoxAnswer::No:
            ctx.screen->Clear();
            return true;
        // Cancel ends the whole run, not just this step: the result file is discarded first
        // because the throw leaves at once.
        case BoxAnswer::Cancel:
            DiscardResultFile(ctx);
            throw EndRun{2};
        // Yes grants another full round, as SumrIterate resets its count since the last question
        // before it asks.
        default:
            return false;
    }
}

}  // namespace batchsim
