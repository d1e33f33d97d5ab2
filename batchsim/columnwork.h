#pragma once
// Working storage of the main program, the column solvers and the relaxation
// run (included by batchdata.h after the shared records).
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/mixturesize.h"

namespace batchsim {

using common::kMaxComponents;

// Unknowns of one position: l(1..n), T, v(1..n).
constexpr int kMaxBlock = 2 * kMaxComponents + 1;
// Fractions 1..kMaxFractions + 1: a new one opens after the last.
constexpr int kMaxFractionSlots = kMaxFractions + 1;
constexpr int kColumnPositions = kMaxPositions;

// "from_batch.dat" while it is written: lines go to a temporary file that is
// renamed only after the final block, so a run that ends early leaves none.
struct ResultFileState {
    std::ofstream out;
    std::filesystem::path temporary;
    std::filesystem::path target;
    bool open = false;
};

// Time, distillate and fraction bookkeeping of a run (the main program's
// and the relaxation run's own quantities).
struct RunBook {
    using PerComponent = std::array<double, kMaxComponents + 1>;
    using PerFraction = std::array<double, kMaxFractionSlots + 1>;
    double TimeStep = 0.0;          // h
    double DistillateTarget = 0.0;  // kmol
    std::int32_t StepNumber = 0;
    double ElapsedTime = 0.0;       // h
    double DistillateAmount = 0.0;  // kmol
    double StillContent = 0.0;      // kmol
    PerComponent DistillateComponentAmount{};
    std::int32_t FractionNumber = 1;
    std::int32_t FractionStepCount = 0;
    std::int32_t StepsPerFraction = 0;
    PerFraction FractionAmount{};
    std::array<PerComponent, kMaxFractionSlots + 1> FractionComponentAmount{};
    std::array<PerComponent, kMaxFractionSlots + 1> FractionComposition{};
    PerFraction FractionStartHeadTemperature{}, FractionStartStillTemperature{};
    PerFraction FractionEndHeadTemperature{}, FractionEndStillTemperature{};
    std::int32_t UnconvergedSteps = 0;          // steps booked after the user's "No"
    std::vector<std::string> UnconvergedNotes;  // the window's line for each of them
};

// Kept values of the simultaneous-correction step (position j, row/column r).
struct SumrWork {
    CompositionStore ComponentLiquidFlow;  // l(j, i), kmol/h
    CompositionStore ComponentVapourFlow;  // v(j, i), kmol/h
    std::array<double, kMaxComponents + 1> StageKValue{};
    std::array<std::array<double, kMaxBlock + 1>, kMaxComponents + 1> StageKDerivative{};  // (i, c)
    using Block = std::array<std::array<double, kMaxBlock + 1>, kMaxBlock + 1>;
    std::array<std::array<double, kMaxComponents + 2>, kColumnPositions + 1>
        StartHoldup{};                                             // A(j, 1..n+1)
    std::array<double, kMaxComponents + 2> ColumnInventoryRate{};  // S(1..n+1)
    std::array<double, kMaxComponents + 1> LiquidStepLimit{};
    std::array<std::array<double, kMaxBlock + 1>, kColumnPositions + 1> StageResidual{};
    std::array<Block, kColumnPositions + 1> StageDerivativeBlock{};
    Block CouplingBlock{};
    // kMaxBlock rows x 2 kMaxBlock columns, column-major
    std::array<double, kMaxBlock * 2 * kMaxBlock> SolverWork{};
    std::int32_t SinceQuestion = 0;
    bool LastIterationFailed = false;  // the state is that of an earlier iteration
    bool Converged = false;            // the last call met the tolerance and closed the balance
    // Finishing phase: the Newton corrections (j, 1..n+1) of the last full
    // step and the state it started from.
    std::array<std::array<double, kMaxComponents + 2>, kColumnPositions + 1> Direction{};
    CompositionStore SavedL, SavedV;
    PositionArray SavedT{};
};

// Kept values of the relaxation step (component i, position k).
struct RelaxWork {
    using Table = std::array<std::array<double, kColumnPositions + 1>, kMaxComponents + 1>;
    Table KValue{};  // survives from one time step to the next
    using Column = std::array<double, kColumnPositions + 1>;
    Column a{}, b{}, c{}, d{};
    Column Solution{};  // one component's mole fractions from the tridiagonal solve
    double Factor = 0.2;
    bool Damped = false;
    double PreviousError = 0.0;
    std::int32_t SinceQuestion = 0;
    bool LastIterationFailed = false;
    bool Converged = false;       // the last call met the tolerance and closed the balance
    std::string FailureText;      // why the last iteration failed
    ColumnStateCommon StepStart;  // the column as the step started (flows of the step)
    // The input's tolerance: what Newton's corrections must meet before a
    // relaxation step is booked (the relaxation's own test is ten times looser).
    double InputTolerance = 0.0;
    // Newton's solves from the step's start and by continuation failed to
    // finish a step whose relaxation had met its own test: in this run they
    // are not tried again after such a step.
    bool RestartsFailed = false;
    // Pseudo-time steps from this step's start failed: not tried again in it.
    bool PseudoTimeFailed = false;
    // State at the start of an iteration, restored when the iteration fails.
    Table SavedX{}, SavedY{}, SavedK{};
    std::array<double, kColumnPositions + 1> SavedT{};
};

struct ColumnWork {
    RunBook run;       // main program
    RunBook relaxRun;  // relaxation run
    std::int16_t GiveUpFlag = 0;
    // ctx.col is held as the relaxation numbers it (positions from the head,
    // the compositions indexed by component first).
    bool ColumnFromHead = false;
    // The main program's column at the start of the step it handed over to
    // the relaxation run (positions from the still).
    ColumnStateCommon HandOverStart;
    ResultFileState result;
    SumrWork sumr;
    RelaxWork relax;
};

}  // namespace batchsim
