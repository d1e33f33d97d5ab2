#pragma once
// Phase-equilibrium routines of the batch simulator:
//
//   GAUSL         linear equations by Gaussian elimination (SUMR's correction)
//   NKFAC1        K-values of a column position and their derivatives
//   SIEDE         bubble-point temperature of the work state
//   DAMPFDR       pure-component vapour pressures (AUG, ALP, AHP, FRO, WAG)
//   EPF           vapour-phase correction from the virial equation
//   AKT           activity coefficients of the chosen liquid model
//   DICHTE        liquid density of one component
//   LiquidStability, LiquidTangentPlane, LiquidSplits, SplitLiquidPosition
//                 spinodal and tangent-plane tests of a liquid of the chosen
//                 model: whether it would split into two liquid phases
//   FUNIFAC, FMUNIFDO   UNIFAC and modified UNIFAC (Dortmund) activity
//                 coefficients; GAMCAL calls one and turns its status into text
//   UnifacErrorText     message text of a negative UNIFAC status
//   LoadUnifacTables    reads a UNIFAC parameter file into the subgroup and
//                       interaction tables
//   LOADUNIFAC, SAVEUNIFAC, PAROUT   group-list files and a table dump (unused)
//
// Statuses are 16-bit, 0 = success. Message texts are plain std::string
// (empty or all blanks = no message), without the 80-column padding.
#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "batchsim/batchdata.h"

namespace batchsim {

// Failure statuses of the routines below.
constexpr std::int16_t kEqSingular = -1;            // GAUSL: zero or non-finite pivot / result
constexpr std::int16_t kEqNoConvergence = 1;        // SIEDE: no bubble point (message shown)
constexpr std::int16_t kEqUndefined = -3;           // result not defined (zero sums, log <= 0, ...)
constexpr std::int16_t kEqActivityFailure = -4;     // AKT: the liquid model has no value here
constexpr std::int16_t kEqVapourCorrection = -5;    // EPF: no virial correction (critical data)
constexpr std::int16_t kEqUnknownSubgroup = -2;     // UNIFAC: subgroup 199 in a group list
constexpr std::int16_t kEqUnknownStructure = -101;  // UNIFAC: group list outside the tables
constexpr std::int16_t kEqMissingInteraction = -102;  // UNIFAC: a(m, n) missing
constexpr std::int16_t kEqMatrixOpen = -401;          // LoadUnifacTables: file not opened
constexpr std::int16_t kEqGroupOpen = -501;           // group-list file not opened
constexpr std::int16_t kEqGroupRead = -502;           // parameter or group-list file unreadable
constexpr std::int16_t kEqGroupNotFound = -503;
constexpr std::int16_t kEqGroupWrite = -504;
// Codes of UnifacErrorText's table that no routine of this program produces.
constexpr std::int16_t kEqTooManyPoints = -301;
constexpr std::int16_t kEqPointChoice = -302;
constexpr std::int16_t kEqNotBinary = -303;
constexpr std::int16_t kEqInputOpen = -304;

// ---- Linear solver -------------------------------------------------------
// Gaussian elimination with partial pivoting on A (LD rows, NC columns,
// column-major, A[(r-1) + (c-1)*LD] is element (r, c)); columns 1..N hold the
// matrix, N+1..N+M the right-hand sides, which receive the solutions.
// Returns kEqSingular when a pivot is zero or a result is not finite; the
// solution columns then mean nothing.
std::int16_t GAUSL(BatchContext& ctx, int LD, int NC, int N, int M, double* A);

// ---- K-values of a column position --------------------------------------
// Flows by (position j, component i): l.PC(j, i), v.PC(j, i), kmol/h.
using KDerivativeTable =
    std::array<std::array<double, 2 * kMaxComponents + 2>, kMaxComponents + 1>;  // (i, c)
// K(i) and DK(i, c): c = 1..n by component liquid flow (per kmol/h, over a
// step of flowStepShare times the position's liquid), c = n+1 by temperature
// (per K: vapour pressures and activity coefficients). Returns 0,
// kEqUndefined for a position without liquid or vapour or non-finite values,
// or the status of AKT.
std::int16_t NKFAC1(BatchContext& ctx, const PositionArray& T, const PositionArray& P,
                    const CompositionStore& l, const CompositionStore& v, ComponentArray& K,
                    KDerivativeTable& DK, int j, int N, double flowStepShare = 0.3);

// ---- Bubble point ---------------------------------------------------------
// Bubble temperature of ctx.ph (WorkPressure, WorkLiquidComposition; start
// WorkTemperatureK, vapour estimate WorkVapourComposition; where that start is
// not positive or the bubble point is not found from it, the search is
// repeated from 300 K). Returns 0,
// kEqNoConvergence after the message box (last iterate left in ctx.ph; no box
// when `report` is BubbleReport::Quiet, for a search whose failure the caller
// answers itself), or a negative status of AKT/EPF/undefined arithmetic.
enum class BubbleReport { Shown, Quiet };
std::int16_t SIEDE(BatchContext& ctx, BubbleReport report = BubbleReport::Shown);

// ---- Vapour pressures -------------------------------------------------------
// WorkVapourPressure(1..n) at WorkTemperatureK. A pressure that is undefined
// (failed Frost solution, Wagner above Tc, pole of Antoine/Frost, unknown code,
// non-finite) is set to 0 and the status kEqUndefined is returned; the other
// components are still computed.
std::int16_t DAMPFDR(BatchContext& ctx);

// ---- Vapour-phase correction ------------------------------------------------
// WorkFugacityCoeff(1..n) from the virial equation (Pitzer-Curl). Returns
// kEqVapourCorrection and leaves the factors unchanged when the data make it
// undefined.
std::int16_t EPF(BatchContext& ctx);

// ---- Activity coefficients and liquid density ---------------------------------
// WorkActivityCoefficient(1..n) at WorkTemperatureC and WorkLiquidComposition.
// On failure returns a negative status, leaves the coefficients unchanged and
// puts the text into ctx.ew.AktMessage: the UNIFAC set-up statuses -2, -101,
// -102 with their message text, or kEqActivityFailure (Wilson overflow, undefined
// logarithms or quotients) with "Aktivitätskoeffizienten nicht berechenbar
// (<model>, Komponente <i>, <t> °C)" (the component where it is one component's).
std::int16_t AKT(BatchContext& ctx);

// Spinodal test at temperatureC (degC) and composition x (normalised here):
// smallest eigenvalue of the Hessian of G/RT of the liquid by the mole numbers,
// scaled by sqrt(x_i x_j), with its null direction x counted as 1; negative
// where the liquid is unstable. From AKT's ln gamma by difference quotients;
// the work state is left as it was. Returns 0, or AKT's failure / kEqUndefined.
std::int16_t LiquidStability(BatchContext& ctx, double temperatureC, const ComponentArray& x,
                             double& smallest);
// Eigenvalue below which LiquidSplits calls a liquid unstable (above the
// error of the difference quotients).
constexpr double kSplitMargin = 1e-6;
// Tangent-plane test at temperatureC (degC) and composition x (normalised
// here): the least tangent-plane distance
//   tpd(w) = sum w_i (ln w_i + ln gamma_i(w) - ln x_i - ln gamma_i(x))
// met by successive substitution from a trial liquid rich in each component
// in turn, and that trial (x itself when none lies below 0). Negative where
// the liquid splits, also inside the miscibility gap outside the spinodal,
// where the Hessian is positive. The search ends at the first trial below
// -kTangentPlaneMargin. The work state is left as it was. Returns 0, or
// AKT's failure / kEqUndefined.
std::int16_t LiquidTangentPlane(BatchContext& ctx, double temperatureC, const ComponentArray& x,
                                double& least, ComponentArray& trial);
// Tangent-plane distance below which LiquidSplits calls a liquid unstable: a
// liquid that close to the edge of the gap is one liquid to the precision of
// the column's compositions.
constexpr double kTangentPlaneMargin = 1e-6;
// True when the liquid is unstable by LiquidStability or LiquidTangentPlane
// (false where the model has no value).
bool LiquidSplits(BatchContext& ctx, double temperatureC, const ComponentArray& x);
// A position of col whose liquid splits at its temperature, the first from
// the head, counted from the head as every message of a run counts them; 0
// when none does. fromHead: col is the relaxation's (positions from the head,
// compositions indexed by component first), else the main program's (from
// the still).
int SplitLiquidPosition(BatchContext& ctx, const ColumnStateCommon& col, bool fromHead);

using DensityCoefficientTable = std::array<std::array<double, kMaxComponents + 1>, 10>;  // (k, i)
// Liquid density of component i at T (K), kg/m3; 0 when undefined.
double DICHTE(BatchContext& ctx, int i, const DensityCoefficientTable& c,
              const ComponentArray& tref, double T);

// ---- UNIFAC unit --------------------------------------------------------------
using UnifacDerivatives = std::array<std::array<double, kMaxComponents + 1>, kMaxComponents + 1>;
using GroupTable = std::array<std::array<std::int32_t, kMaxGroupEntries + 1>, kMaxComponents + 1>;

// mode: 0 set-up + gamma, 1 set-up + ln gamma, 4 set-up only, other v: no
// set-up, gamma when v - 2 == 0, else ln gamma, mode becomes v - 2.
// selector: 0 none, 1 d ln gamma / dx, 2 d gamma / dx. Returns 0, -2 (subgroup
// 199), -101 (n, entry count or subgroup number outside the tables), -102, or
// kEqUndefined (r = q = 0, T <= 0, non-finite result). Results are written only
// on success.
using UnifacRoutine = std::int16_t (*)(BatchContext& ctx, int& mode, int selector, double T, int n,
                                       const ComponentArray& x, ComponentArray& result,
                                       UnifacDerivatives& derivatives);
std::int16_t FUNIFAC(BatchContext& ctx, int& mode, int selector, double T, int n,
                     const ComponentArray& x, ComponentArray& result,
                     UnifacDerivatives& derivatives);
std::int16_t FMUNIFDO(BatchContext& ctx, int& mode, int selector, double T, int n,
                      const ComponentArray& x, ComponentArray& result,
                      UnifacDerivatives& derivatives);
// Calls routine; a negative status sets message through UnifacErrorText. Returns the status.
std::int16_t GAMCAL(BatchContext& ctx, UnifacRoutine routine, int& mode, int selector, double T,
                    int n, const ComponentArray& x, ComponentArray& result,
                    UnifacDerivatives& derivatives, std::string& message);

// Text of a negative code into message; code >= 0 leaves it unchanged.
void UnifacErrorText(BatchContext& ctx, std::int16_t code, std::string& message);

// Where a parameter file of this bare name is read from: ctx.workDir first,
// then ctx.programDir (names matched without regard to case). Empty when absent.
std::filesystem::path UnifacParameterPath(const BatchContext& ctx, const std::string& fileName);

// Loads a UNIFAC parameter file into ctx.uni. Message empty and 0 on success;
// kEqMatrixOpen ("ERROR OPENING FILES IN MATRIX", tables untouched) or
// kEqGroupRead (malformed record, count or number outside the tables; the
// message names the line) otherwise.
std::int16_t LoadUnifacTables(BatchContext& ctx, const std::string& fileName, std::string& message);

// Group-list files (count*1000 + subgroup, 6-column fields).
std::int16_t LOADUNIFAC(BatchContext& ctx, const std::filesystem::path& fileName,
                        std::string& message);
std::int16_t SAVEUNIFAC(BatchContext& ctx, const std::filesystem::path& fileName, int n,
                        const GroupTable& groups, std::string& message);
// Readable dump of the subgroups and interaction parameters of components 1..n
// (CRLF lines). kEqUndefined, nothing written, for more than 10 distinct subgroups.
std::int16_t PAROUT(BatchContext& ctx, int n, std::ostream& file);

}  // namespace batchsim
