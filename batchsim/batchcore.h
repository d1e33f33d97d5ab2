#pragma once
// OSTRELBATCH: input, main program, result file, column solvers and window
// text helpers of the batch distillation simulator. The routines keep their
// old capital names:
//
//   OSTRELBATCH   the whole run: window, input, time loop, result file
//   EXITPROG      the abort command: ends the run without a result
//   NBEG2         reads "to_batch.dat" into the shared records
//   SUMR          one time step of the whole column by damped Newton
//                 correction (positions from the still)
//   RELAX         one time step by relaxation (positions from the head)
//   BATCHREL      the relaxation run: the distillation anew from time 0
//   TRIMLEN, LENCHAR            length of a text field without trailing blanks
//   INT2_TO_STR, INT4_TO_STR, REAL8_TO_STR   numbers into window text fields
//   STR_TO_INT2, STR_TO_INT4, STR_TO_REAL8   text fields into numbers (unused)
//   TXTOUT        text at a row and column of the window
//   WEITER, BEEND the two fixed message boxes (unused)
//
// The phase-equilibrium routines (GAUSL, NKFAC1, SIEDE, DAMPFDR, EPF, AKT,
// DICHTE and the UNIFAC unit) are listed in equilibrium.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "batchsim/batchdata.h"

namespace batchsim {

// Ends the run at once (the user's "Cancel", the abort command); thrown only
// inside a run and caught by OSTRELBATCH.
struct EndRun {
    int exitCode = 2;
};

// ---- Main program --------------------------------------------------------
// The whole run: window, input, time loop, result file, hand-over to the
// relaxation run. ctx.screen must be set. Returns the process exit code
// (0 after a normal end with "from_batch.dat" written).
int OSTRELBATCH(BatchContext& ctx);

// Handler of the menu command "A B B R U C H ": closes the result file
// (no result is left) and ends the run. Does not return.
[[noreturn]] void EXITPROG(BatchContext& ctx, int state);

// Calls EXITPROG when the abort command has been given.
void CheckAbort(BatchContext& ctx);

// A liquid model that fails (UNIFAC set-up -2, -101, -102; an activity
// coefficient without value) cannot be iterated past: its text is shown (for
// the latter with SplitLiquidNote) and the run ends without a result. Other
// statuses return. A position > 0 (numbered from the head, as the relaxation
// run numbers them) is named in the text of an activity coefficient without
// value.
void EndOnModelFailure(BatchContext& ctx, std::int16_t status, int position = 0);

// Ends the run without a result and says why: the result file is discarded and
// "Rechnung ohne Ergebnis beendet: " + reason is shown. Does not return.
[[noreturn]] void EndWithoutResult(BatchContext& ctx, const std::string& reason);

// ": die Flüssigkeit an Position j zerfällt in zwei flüssige Phasen, ..." when
// the liquid of a position splits where the run stops (ctx.col; in the
// relaxation run also where its last step and the main program's last step
// started); else empty. Positions are counted from the head.
std::string SplitLiquidNote(BatchContext& ctx);

// The column model has one liquid phase: a step whose solution holds a
// liquid that splits (LiquidSplits) at any position is no result, however
// closely it met the tolerance. Ends the run without a result naming the step
// and the position (SplitLiquidNote); else returns.
void EndIfALiquidSplits(BatchContext& ctx, const RunBook& run);

// A step the column solver left unconverged after the iteration question:
// with nobody to answer the run ends without a result naming the step; after
// the user's "No" the step is booked and the window says so with the residual.
void AcceptUnconverged(BatchContext& ctx, RunBook& run, const std::string& residualName);

// ---- Input ------------------------------------------------------------------
// Reads "to_batch.dat" from ctx.workDir (name matched without regard to case).
// message: blank after success, "-1" after a failure reported in a box, or the
// text of a UNIFAC set-up failure (also reported).
void NBEG2(BatchContext& ctx, std::string& message);

// ---- Column solvers ---------------------------------------------------------
// One time step by simultaneous correction (position 1 = still). Sets
// giveUp = 1 when the user declines further iterations, or at once when an
// iteration fails (the same state would fail again).
void SUMR(BatchContext& ctx, const std::int32_t& step, std::int16_t& giveUp);
// SUMR's iteration; with bound > 0 it asks no question and ends after at
// most bound iterations (cw.sumr.Converged says whether it met the tolerance),
// by full Newton steps from the start when finishAtOnce; at the input's
// reflux ratio, or at refluxRatio (a step reached through lower refluxes).
void SumrIterate(BatchContext& ctx, const std::int32_t& step, std::int16_t& giveUp,
                 std::int32_t bound, bool finishAtOnce = false);
void SumrIterate(BatchContext& ctx, const std::int32_t& step, std::int16_t& giveUp,
                 std::int32_t bound, bool finishAtOnce, double refluxRatio);
// The Newton system of SumrIterate, block-tridiagonal over the positions
// 1..N (unknowns of a position: the component liquid flows 1..n, the
// temperature n+1, the component vapour flows n+2..2n+1). On entry
// w.StageDerivativeBlock holds the diagonal blocks and w.StageResidual the
// right-hand sides; the blocks below the diagonal follow from the vapour
// flows V, the efficiencies E and the component vapour flows v of the
// position below, those above are -1 on the liquid flows of the position
// above. On return w.StageResidual holds the corrections (the diagonal
// blocks are overwritten). False when a block is singular or a correction is
// not finite.
bool SolveNewtonBlocks(BatchContext& ctx, int N, int n, const PositionArray& V,
                       const PositionArray& E, const CompositionStore& v, SumrWork& w);
// Tridiagonal system a(k) x(k-1) + b(k) x(k) + c(k) x(k+1) = d(k), k = 1..N
// (a(1) and c(N) unused), by elimination without pivoting; b and d are
// overwritten. False when a pivot is zero.
bool SolveTridiagonal(int N, const RelaxWork::Column& a, RelaxWork::Column& b,
                      const RelaxWork::Column& c, RelaxWork::Column& d, RelaxWork::Column& x);
// One time step by relaxation (position 1 = head). An iteration that fails
// ends the step at once with the last good state, LastIterationFailed set and
// the reason in ctx.cw.relax.FailureText.
void RELAX(BatchContext& ctx, const std::int32_t& step);
// Finishes a relaxation step: SUMR's iteration on the same column to the
// input's tolerance (else to the relaxation's own), from the relaxation's
// state and then from the state the step started from, at most
// kFinishIterations each, then SolveStepByContinuation from that state, last
// (to the input's tolerance) SolveStepByPseudoTime from that state. True
// when it converged; the state is then its own, else it is unchanged.
// After a relaxation that met its own test (relaxationMet) the solves from the
// step's start are left out once they have failed after such a step.
constexpr std::int32_t kFinishIterations = 300;
bool FinishRelaxStep(BatchContext& ctx, const std::int32_t& step, bool inputTolerance = true,
                     bool relaxationMet = false);
// A step SUMR could not finish, reached by continuation in its length from the
// state it started from (ctx.col, positions numbered from the still), each
// solve bounded and without a question; the last solve is the step itself, so
// the state is the solution of the same column. At most `solves` solves. True
// when it converged; the state is then its own, else that of the start.
// The main program's steps get more solves than those of the relaxation run,
// which finishes many steps this way and has the relaxation to go on from.
constexpr int kMainContinuationSolves = 24;
constexpr int kRelaxContinuationSolves = 8;
bool SolveStepByContinuation(BatchContext& ctx, std::int32_t step, int solves);
// A later step SUMR could not finish, from the state it started from, by
// steps in a pseudo-time of a column with holdups on its positions, which
// fade out as the residuals fall; Newton steps finish the step to the
// tolerance. True when it converged; the state is then its own, else that of
// the start.
bool SolveStepByPseudoTime(BatchContext& ctx, std::int32_t step);
// The whole distillation anew from time 0 with RELAX; writes the result file.
// Returns the exit code.
int BATCHREL(BatchContext& ctx);

// ---- Bookkeeping shared by the main program and the relaxation run -------------
// Time loop start: dt, distillate rate target, fractions per the settings.
void StartRunBook(BatchContext& ctx, RunBook& run);
// Advances the step counters; false once the run's time is over.
bool NextStep(BatchContext& ctx, RunBook& run);
// Books the step's distillate (head liquid composition) into the current fraction.
void BookStep(BatchContext& ctx, RunBook& run, const ComponentArray& headX, double headT,
              double stillT);
// Largest difference between what was charged of a component and what the
// distillate and the still hold of it, relative to BalanceBasis.
constexpr double kBalanceLimit = 1e-4;
// What a component's balance is measured against: its own charge, at least a
// hundredth of the whole charge (a trace would otherwise be held to nothing).
double BalanceBasis(const BatchContext& ctx, int i);
// Component balance: charge = distillate + still content (stillX the still's
// composition), after every step over the distillate booked so far, at the
// end (fractions true) over the completed fractions as they are reported.
// Beyond kBalanceLimit the run ends without a result, saying why.
void CheckBalance(BatchContext& ctx, const RunBook& run, const ComponentArray& stillX,
                  bool fractions);
// What one time step books, against the balance limit: the largest over the
// components of |D x_head + still rate x_still - start holdup rate| (kmol/h)
// over the share of the limit one step may use, so that all steps of a run
// together keep a tenth of kBalanceLimit. A column solver's step is converged
// only when this is at most 1.
double StepClosureRatio(const BatchContext& ctx, const ComponentArray& headX,
                        const ComponentArray& stillX, double stillRate,
                        const ComponentArray& startHoldupRate);
// Mean composition of the distillate so far (0 before any distillate).
double MeanDistillate(const RunBook& run, int i);
// The progress block of the window.
void ShowProgress(BatchContext& ctx, const RunBook& run, const ComponentArray& headX,
                  const ComponentArray& stillX, double headT, double stillT);

// The column solvers' question at their iteration limit: shows the count,
// the residual under its label at labelColumn and the limit text, then asks.
// Returns true when the user gives up (always without a window); Cancel
// discards the result file and ends the run.
bool AskAtIterationLimit(BatchContext& ctx, std::string_view residualLabel,
                         std::int16_t labelColumn, std::string_view limitText);

// ---- Result file ------------------------------------------------------------
constexpr const char* kResultFileName = "from_batch.dat";
constexpr const char* kInputFileName = "to_batch.dat";
constexpr const char* kOpenFailure = "Fehler beim Öffnen der Datei: ";
// Opens the result file for writing (through a temporary name) and writes its
// head; reports a failure and returns false.
bool OpenResultFile(BatchContext& ctx);
// One profile line: step, time, xD, mean distillate, xB, TD, TB, D, B, QH.
bool WriteProfileLine(BatchContext& ctx, const RunBook& run, const ComponentArray& headX,
                      const ComponentArray& stillX, double headT, double stillT);
// Final block and fraction list; renames the file to its name. Returns false
// (after the report) when a write fails.
bool FinishResultFile(BatchContext& ctx, const RunBook& run, const ComponentArray& stillX);
// Closes the result file without a result (the temporary file is removed).
void DiscardResultFile(BatchContext& ctx);

// ---- Window text helpers ------------------------------------------------------
// Text fields are fixed-length; a converted number ends with a zero byte.
std::int16_t TRIMLEN(BatchContext& ctx, std::string_view text);
std::int16_t LENCHAR(BatchContext& ctx, std::string_view text);
void INT2_TO_STR(BatchContext& ctx, std::int16_t value, std::string& text);
void INT4_TO_STR(BatchContext& ctx, std::int32_t value, std::string& text);
void REAL8_TO_STR(BatchContext& ctx, double value, std::string& text);
// Writes text at (row, column) of the window, up to its first zero byte.
void TXTOUT(BatchContext& ctx, std::int16_t column, std::int16_t row, std::string_view text);
void STR_TO_INT2(BatchContext& ctx, std::string_view text, std::int16_t& value);
void STR_TO_INT4(BatchContext& ctx, std::string_view text, std::int32_t& value);
void STR_TO_REAL8(BatchContext& ctx, std::string_view text, double& value);
void WEITER(BatchContext& ctx);
void BEEND(BatchContext& ctx, std::int16_t& answer);

// A label in a blank-padded field of `width` characters (UTF-8 aware).
std::string TextField(std::string_view text, int width);
// Number fields of 20 characters, as the window routines write them.
std::string IntText(BatchContext& ctx, std::int32_t value);
std::string RealText(BatchContext& ctx, double value);

}  // namespace batchsim
