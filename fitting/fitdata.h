#pragma once
// Shared records of the fitting program GRADUX and the static working storage
// of its routines, gathered in one context so a fit can run in-process.
// Arrays keep the index ranges of the records: element 0 is unused.
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fitting {

using Vec12 = std::array<double, 13>;  // slots / optimizer coordinates 1..12

constexpr int kMaxPoints = 100;
constexpr int kMaxDataSets = 4;
constexpr int kMaxEntries = 50;
constexpr double kPenalty = 1e30;
// Terms and objectives from this size on are penalties, whatever the weights
// did to them: no measured point deviates that far.
constexpr double kPenaltyOrder = 1e-6 * kPenalty;

// VapourModelCode: GRADUX's own numbering of the vapour models, the file's
// code (common/vapourmodels.h) plus one. The virial equation with k(ij) reads
// as kFitVirialWithKij and runs as kFitVirial with the k(ij) kept; without
// k(ij) it runs as kFitVirial with the k(ij) set to 0.
constexpr short kFitIdealGas = 1;
constexpr short kFitVirial = 2;
constexpr short kFitVirialWithKij = 3;
constexpr short kFitRedlichKwong = 4;

// OptimizerCode: the search RunOptimizer runs. The reader sets
// kOptDirectSearch; the input has no record for the others.
constexpr short kOptRosenbrock = 1;           // OPTROS
constexpr short kOptRandom = 2;               // OPTSTO
constexpr short kOptRandomQuasiGradient = 3;  // OPTSGR
constexpr short kOptDirectSearch = 4;         // OPTMIN
constexpr short kOptNelderMead = 5;           // OPTNEL
constexpr short kOptLevenbergMarquardt = 6;   // OPTLMQ
constexpr short kOptGlobal = 7;               // OPTGLO

struct FitSettingsCommon {
    short GEModelCode = 0;
    short VapourModelCode = 0;
    short ObjectiveMode = 0;
    short OptimizerCode = 0;  // kOpt...
    short ModelParamCount = 0;
    short FreeParamCount = 0;
    std::array<double, 25> OptimizerReals{};  // (20) is ObjectiveValue
    std::array<short, 13> OptimizerInts{};    // (10) is EvaluationCount
    double& ObjectiveValue() { return OptimizerReals[20]; }
    short& EvaluationCount() { return OptimizerInts[10]; }
    double ObjectiveValue() const { return OptimizerReals[20]; }
    short EvaluationCount() const { return OptimizerInts[10]; }
};

struct FitParameterCommon {
    std::array<short, 13> ParamFree{};
    Vec12 ParamStart{};
    Vec12 ParamInitial{};
    Vec12 ParamLower{};
    Vec12 ParamUpper{};
    Vec12 ModelParams{};
    // (slot k 1..10, component i 1..2, component j 1..2)
    std::array<std::array<std::array<double, 3>, 3>, 11> FitBinaryParams{};
    double PointParam1 = 0.0;
    double PointParam2 = 0.0;
};

struct FitDataCommon {
    short DataSetCount = 0;
    std::array<short, kMaxDataSets + 1> DataSetId{};
    std::array<short, kMaxDataSets + 1> DataSetPoints{};
    short ObjectiveEntryCount = 0;
    std::array<short, kMaxEntries + 1> ObjectiveEntryKind{};
    std::array<short, kMaxEntries + 1> ObjectiveEntryDataSet{};
    std::array<std::array<double, kMaxEntries + 1>, kMaxDataSets + 1> KindWeight{};
    std::array<std::array<double, kMaxPoints + 1>, kMaxDataSets + 1> PointWeight{};
    std::array<std::array<float, kMaxPoints + 1>, kMaxDataSets + 1> PointT{};  // K
    std::array<std::array<float, kMaxPoints + 1>, kMaxDataSets + 1> PointP{};  // Pa
    // (set d, component c, point i)
    std::array<std::array<std::array<float, kMaxPoints + 1>, 3>, kMaxDataSets + 1> PointX{};
    std::array<std::array<std::array<float, kMaxPoints + 1>, 3>, kMaxDataSets + 1> PointY{};
    std::array<std::array<double, kMaxPoints + 1>, 3> PointResults{};
    std::array<std::int32_t, 3> VapPressureCode{};
    std::array<std::array<float, 11>, 3> VapPressureCoeff{};
    std::array<std::array<float, 221>, 3> PureConst{};
    std::array<std::int32_t, 3> WilsonVolumeMode{};
    std::array<double, 3> WilsonVolume{};  // m3/kmol
};

// Console of the program: one line per report, a blank in front; a pause for
// the keyboard only when an operator can answer it. A text repeated (per point,
// per evaluation) is shown only the first time; Summary gives the counts.
struct Console {
    std::ostream* out = nullptr;  // nullptr: reports are only logged
    std::istream* in = nullptr;   // read at a pause when pauseAfterReport is set
    bool pauseAfterReport = false;
    std::vector<std::string> log;  // every report, for the tests (capped)
    // Distinct texts in the order of their first report, with their counts.
    std::vector<std::pair<std::string, long>> counts;
    void Report(std::string_view text);
    // One line per text reported more than once: the text and how often.
    void Summary();
};

struct FitContext {
    FitSettingsCommon set;
    FitParameterCommon par;
    FitDataCommon dat;
    Console console;
    // XACTL: slot copy and coefficient table (k 1..6, i 1..2, j 1..2), kept between calls.
    Vec12 SlotValues{};
    std::array<std::array<std::array<double, 3>, 3>, 7> PairCoeffTable{};
    // XEPS: virial coefficients B(i,j) at the temperature VirialBT, kept
    // between calls (the constants they come from do not change in a run).
    std::array<std::array<double, 3>, 3> VirialB{};
    double VirialBT = 0.0;
    // XEPS with Redlich-Kwong: ln phi of the saturated pure vapours at the
    // temperature RkSaturatedT, kept between calls.
    std::array<double, 3> RkLnPhiSaturated{};
    double RkSaturatedT = 0.0;
    // FZL103: decimal logarithms of the overflow guard, kept between calls.
    double Fz103Lp = 0.0;
    double Fz103Lg = 0.0;
    // ZNORV1 state and the run-wide evaluation counter of EXTREM.
    double ZnorvState = 123.0;
    int ExtremEvaluations = 0;
    // Name of the task file read (the folder may spell it in any case).
    std::string TaskFileName = "to_fit.dat";
    // Slot of each parameter block 1..12 of "to_fit.dat", as the reader placed it.
    std::array<short, 13> SlotOfBlock{};
    // First point that carried the penalty in the last evaluation (0: none).
    short PenaltySet = 0;
    int PenaltyPoint = 0;
};

// The objective as the direct-search optimizers call it:
// (x in/out, f out, counter in/out, status out; status < 0 is a failure).
using Objective = std::function<void(Vec12& x, double& f, short& counter, short& status)>;

}  // namespace fitting
