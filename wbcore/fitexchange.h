#pragma once
// Exchange with the fitting programs: "TO_FIT.DAT" (GRADUX, gamma-phi),
// "TO_FITZ.DAT" (GRADUXZ, phi-phi), their result files, and the consistency
// test of measured T-p-x-y points with the fitted model.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "wbcore/workbench_state.h"

namespace wbcore {

struct FitSettings;

// Place of parameter row j (0..11) in the binary table of the pair (1, 2).
struct ParamPlace {
    int k, i, j;
};
extern const std::array<ParamPlace, 12> kFitRowPlace;

// The rows as the dialog's boxes hold them (start, lower, upper bound). With
// parameters that do not depend on T, the b and c rows are fixed at 0.
void TakeFitRows(FitSettings& fit, const std::array<std::array<std::string, 3>, 12>& boxes,
                 bool notTDependent);

// Fit types 1 and 2 need vapour compositions: their sum over all points.
bool HasVapourCompositions(const WorkbenchState& ws);

// File contents (UTF-8 here, Windows-1252 once written; CRLF).
std::string FitInputText(const WorkbenchState& ws, const FitSettings& fit);
std::string FitzInputText(const WorkbenchState& ws, const FitSettings& fit);

// Write the input file into folder under its existing spelling (else in upper
// case). False with error set when the file cannot be written completely.
bool WriteFitInputFile(const WorkbenchState& ws, const FitSettings& fit,
                       const std::filesystem::path& folder, std::string& error);
bool WriteFitzInputFile(const WorkbenchState& ws, const FitSettings& fit,
                        const std::filesystem::path& folder, std::string& error);

// Names of the exchange files of a concept.
const char* FitProgramName(bool phiPhi);  // "gradux" / "graduxz"
const char* FitInputName(bool phiPhi);    // "TO_FIT.DAT" / "TO_FITZ.DAT"
const char* FitResultName(bool phiPhi);   // "FROM_FIT.DAT" / "FROM_FITZ.DAT"

// GRADUX gives a point without a value the penalty 1E+30; an objective of that
// order (from 1E+24 on) is a failed fit.
constexpr float kFitPenaltyOrder = 1e24f;

struct FitRunResult {
    int FitEvalCount = 0;
    float FitObjective = 0;
    // How GRADUX says the fit ended, in the records after the objective
    // (HasEnd: the result has them): no minimum reached (the objective still
    // falls, or the search stopped at its evaluation limit without the end
    // check showing a minimum), and the parameter rows (0..11) that ended on
    // their lower or upper bound.
    bool HasEnd = false;
    bool StillFalls = false;
    struct Bound {
        int row;
        bool upper;
    };
    std::vector<Bound> OnBound;
};

// GRADUX computes the vapour models 0 to 3 of the fitting window; for
// another (an equation of state chosen in the model window) the German
// message that says so, else empty.
std::string FitVapourModelRefusal(int vapourModel);

// Reads the result file of the concept completely into a temporary; only then
// the fitted parameter places (k = 1..6 of every pair) go into BinaryParams.
// The vapour k(ij) (k = 7, 8) and the further slots are never fitted and stay.
// False, with nothing changed, on a missing, short or malformed file, and on
// one that carries no fit: an evaluation count below 1 or an objective that is
// not finite or of the penalty's order.
bool ReadFitResultFile(WorkbenchState& ws, const std::filesystem::path& folder, bool phiPhi,
                       FitRunResult& result);

// Consistency test: Points (0..ExpCount) gets the deviations
// x2(V)_exp - x2(V)_calc over x2(L) of the suitable points whose bubble point
// (components 1 and 2, at the point's temperature) could be computed;
// position 0 holds their number when there are at least 4.
struct ConsistencyOutcome {
    int Used = 0;    // points in the set
    int Failed = 0;  // suitable points whose bubble point failed (left out)
    bool Enough = false;
    PointSet Points;
};
ConsistencyOutcome CalcConsistencyPoints(WorkbenchState& ws, float& meanAbsDeviation, float& bias);

}  // namespace wbcore
