#pragma once
// Routines of the fitting program GRADUX. Units: T in K, p in Pa (the input
// file gives kPa), volumes in m3/kmol, energy parameters of the activity
// models in K. Statuses are 16-bit, 0 = success. The routines keep their old
// capital names:
//
//   GRADUX        the whole fit: input, optimizer, "from_fit.dat"
//   FGETJB        reads "to_fit.dat" into the shared records
//   FITFAC        scales the 12 parameter slots for the optimizers
//   FUNK, FCN     objective function as one sum (FUNK) or as residuals (FCN)
//   FZL105        term of T-p-x points: relative bubble-pressure deviation
//   FZL103        term of T-p-x-y points: vapour-composition deviation
//   FZL107        term of T-x-y points: relative dew-pressure deviation
//   FZL101, FZL102, FZL104, FZL106, FZL108   terms of further data kinds
//                 (bubble pressure, activity coefficients, dew pressure), unused
//   PPLV, PTLV    vapour pressure of a component, its saturation temperature
//   MOLVOL, XRHOL liquid molar volumes, liquid density
//   XEPS          vapour-phase correction (virial equation)
//   XACTL         activity coefficients of the model being fitted, through
//                 ACTWIL (Wilson), ACTNRT (NRTL), ACTREK (Redlich-Kister),
//                 ACTUNQ (UNIQUAC)
//   TEMPFU, PARMOD, PARA01, FSTAR   temperature functions of the parameters
//                 and the table the activity models read
//   BP, BT        bubble pressure and bubble temperature of a binary liquid
//   OPTMIN        direct search (the default optimizer)
//   OPTNEL        Nelder-Mead simplex search
//   OPTROS        Rosenbrock rotating-coordinate search
//   OPTSTO, OPTSGR  random searches; ZUFALL, ZNORV1 their random numbers
//   OPTGLO, EXTREM  global search with local direct searches
//   OPTLMQ, DPMPAR  Levenberg-Marquardt (MINPACK lmdif) and its machine constants
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "fitting/fitdata.h"

namespace fitting {

// Input reader: defaults, then "to_fit.dat" (found without regard to case) in
// folder. Returns 0, or 1 (no file), 2 (read failure), 3 (refused content);
// every failure has been reported.
short FGETJB(FitContext& ctx, const std::filesystem::path& folder);

// Scaling of the 12 slots: mode 1 multiplies by the model's factors, mode 2
// divides (slots without a factor become 0).
void FITFAC(FitContext& ctx, short mode, Vec12& p, short& status);

// Objective functions.
void FUNK(FitContext& ctx, Vec12& x, double& f, short& counter, short& status);
void FCN(FitContext& ctx, short m, Vec12& x, double* fvec, double& f, short& status);

// Objective terms: (n components, m points, data set d, F[1..m], status).
using TermVector = std::vector<double>;  // 1..m
void FZL101(FitContext& ctx, short n, short m, short d, TermVector& F, short& status);
void FZL102(FitContext& ctx, short n, short m, short d, TermVector& F, short& status);
void FZL103(FitContext& ctx, short n, short m, short d, TermVector& F, short& status);
void FZL104(FitContext& ctx, short n, short m, short d, TermVector& F, short& status);
void FZL105(FitContext& ctx, short n, short m, short d, TermVector& F, short& status);
void FZL106(FitContext& ctx, short n, short m, short d, TermVector& F, short& status);
void FZL107(FitContext& ctx, short n, short m, short d, TermVector& F, short& status);
void FZL108(FitContext& ctx, short n, short m, short d, TermVector& F, short& status);

// Pure-component properties. x, lnγ, ε, V and y are arrays 1..2.
using Vec2 = std::array<double, 3>;
void PPLV(FitContext& ctx, short k, double T, double& ps, short& status);
void PTLV(FitContext& ctx, short k, double P, double& T, short& status);
void MOLVOL(FitContext& ctx, double T, Vec2& V, short& status);
void XRHOL(FitContext& ctx, short m, double T, double& rho, short& status);
void XEPS(FitContext& ctx, short n, short idx, const Vec2& x, double T, double P, Vec2& eps,
          short& status);

// Activity models.
using PairTable = std::array<std::array<std::array<double, 3>, 3>, 7>;
void XACTL(FitContext& ctx, short n, const Vec2& x, double T, Vec2& lngamma, short& status);
void ACTWIL(FitContext& ctx, short n, const PairTable& tab, const Vec2& x, double T, Vec2& lngamma,
            short& status);
void ACTNRT(FitContext& ctx, short n, const PairTable& tab, const Vec2& x, double T, Vec2& lngamma,
            short& status);
void ACTREK(FitContext& ctx, short n, const PairTable& tab, const Vec2& x, double T, Vec2& lngamma,
            short& status);
void ACTUNQ(FitContext& ctx, short n, const PairTable& tab, const Vec2& x, double T, Vec2& lngamma,
            short& status);
void TEMPFU(FitContext& ctx, double a, double b, double c, double T, double& F, double& dF,
            short& status);
void PARMOD(short model, short n, const Vec12& slots, PairTable& table, short& status);
void PARA01(FitContext& ctx, short model, short n, const Vec12& slots, double T, PairTable& table,
            short& status);
void FSTAR(FitContext& ctx, const Vec12& slots, double T, std::array<std::array<double, 3>, 3>& m,
           short& status);

// Bubble pressure and temperature of a binary liquid.
void BP(FitContext& ctx, double T, const Vec2& x, short n, double& P, Vec2& y, short& status);
void BT(FitContext& ctx, double P, const Vec2& x, short n, double& T, Vec2& y, short& status);

// Optimizers (Vec12 arguments are 1-based).
void OPTMIN(const Objective& funk, short n, Vec12& x, short stepMode, short maxEvaluations,
            double& tolerance, Vec12& s, short& evaluations, double& f, Vec12& d, Vec12& g,
            Vec12& p, short& status);
void OPTNEL(FitContext& ctx, const Objective& funk, short n, short maxEvaluations, const Vec12& x,
            double alpha, double beta, double gamma, double tolerance, double a, double& f,
            short& passes, short& status);
// Edge offsets of the regular start simplex of edge length a: p on the own
// coordinate, q on the others.
void OptnelSimplexSteps(short n, double a, double& p, double& q);
void OPTROS(const Objective& funk, short n, Vec12& x, double h0, double tolerance,
            short maxEvaluations, double& f, short& evaluations);
void OPTSTO(const Objective& funk, short n, Vec12& x, Vec12& w, short& m, double tolerance,
            short maxPasses, double& f, short& passes);
void OPTSGR(const Objective& funk, short n, Vec12& x, Vec12& w, short& m, double tolerance,
            short maxPasses, double& f, short& passes);
void ZUFALL(double& seed, double& r);
void ZNORV1(FitContext& ctx, short& count, double mean, double sd, double& z);
using WorkArea = std::array<Vec12, 8>;  // vectors 1..7
void EXTREM(FitContext& ctx, const Objective& funk, short n, Vec12& x, const Vec12& sigma,
            WorkArea& work, double eps, double eps2, short mode, double& f, short printLevel,
            short maxEvaluations, short& evaluations, short& status);
void OPTGLO(FitContext& ctx, const Objective& funk, short n, Vec12& x, Vec12& sigma, WorkArea& work,
            double eps, double eps2, short I4, double& f, short printLevel, short I6, short I7,
            short I5, short maxEvaluations, short& evaluations, short& status,
            std::ostream* protocol);

// Levenberg-Marquardt through MINPACK's lmdif on the residuals of FCN.
// Returns lmdif's info (negative when FCN stopped it); nfev the evaluations.
double DPMPAR(short i);
int OPTLMQ(FitContext& ctx, short m, short n, Vec12& x, short maxEvaluations, int& nfev,
           const std::function<void(const Vec12& x, double f, short status)>& observe);

// Main routine in steps: after FGETJB, RunFit scales, optimizes, checks that
// the search ended at a minimum inside the bounds and leaves the result
// table; WriteFromFit writes "from_fit.dat". GRADUX runs all and returns the
// process exit code: 0 with a result at a minimum inside the bounds, 2 with
// a result that is not (still falling, stopped at the evaluation limit
// without a minimum, or a parameter on a bound), 1 without a result file.
struct FitResult {
    // (slot k 1..10, i 1..2, j 1..2) in the arrangement of the workbench's table
    std::array<std::array<std::array<double, 3>, 3>, 11> table{};
    bool ok = false;
    // No minimum reached: where the search ended the objective still fell,
    // to lowerObjective where a lower point was found, or the search stopped
    // at its evaluation limit (atLimit) where the end check shows no minimum.
    bool stillFalls = false;
    bool atLimit = false;
    bool lowerFound = false;   // at the limit: the result lies below the search's end
    bool lowerByStep = false;  // found by steps near the search's end
    double lowerObjective = 0.0;
    // Parameter blocks (1..12) whose free value ended on a bound: -b on the
    // lower, +b on the upper bound.
    std::vector<int> onBound;
};
FitResult RunFit(FitContext& ctx, const std::filesystem::path& folder);
std::string FromFitText(const FitContext& ctx, const FitResult& r);
bool WriteFromFit(FitContext& ctx, const std::filesystem::path& folder, const FitResult& r);
int GRADUX(FitContext& ctx, const std::filesystem::path& folder);

}  // namespace fitting
