#pragma once
// Shared records of the batch distillation simulator OSTRELBATCH, gathered in
// one context so a whole run can be driven in-process. Indices keep the ranges
// of the records (1-based; element 0 unused). Units: column temperatures in
// degC, property routines in K (offset 273.15), pressures in kPa, amounts in
// kmol, flows in kmol/h, time in h.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "batchsim/screen.h"
#include "common/columnsize.h"
#include "common/mixturesize.h"
#include "common/units.h"

namespace batchsim {

using common::kMaxComponents;
constexpr int kMaxPositions = common::kMaxStages + 2;  // the stages, still and head
using common::kMaxFractions;
constexpr int kMaxGroupEntries = 7;
constexpr int kMaxSubgroups = 120;
constexpr int kMaxMainGroups = 64;
using common::kT0;  // K at 0 °C

// GeModelCode: the simulator's own numbering of the liquid models, which
// NBEG2 selects from the file's liquid-model code (common/liquidmodels.h).
constexpr std::int32_t kBatchIdeal = 1;
constexpr std::int32_t kBatchWilson = 2;
constexpr std::int32_t kBatchNrtl = 3;
constexpr std::int32_t kBatchUniquac = 4;
constexpr std::int32_t kBatchUnifac = 5;
constexpr std::int32_t kBatchModUnifac = 6;  // modified UNIFAC (Dortmund)
constexpr bool BatchGroupContribution(int m) { return m == kBatchUnifac || m == kBatchModUnifac; }

// VapourModelCode: the simulator's own numbering of the vapour models, which
// NBEG2 selects from the file's vapour-model code (common/vapourmodels.h).
constexpr std::int16_t kBatchIdealGas = 16;
// The virial equation without and with the vapour interaction parameters.
constexpr std::int16_t kBatchVirialWithoutKij = 1;
constexpr std::int16_t kBatchVirialWithKij = 2;

struct BatchModelCommon {
    std::int32_t ComponentCount = 0;
    std::int32_t GeModelCode = 0;  // kBatchIdeal ... kBatchModUnifac
    std::int32_t GeUnitCode = 0;
    std::int16_t VapourModelCode = 0;  // kBatchIdealGas, kBatchVirialWith(out)Kij
};

struct BatchSettingsCommon {
    double HeadPressure = 0.0;
    double StagePressureDrop = 0.0;
    std::int32_t PositionCount = 0;
    double RefluxRatio = 0.0;
    std::int32_t FractionCount = 0;
    std::int32_t TimeStepCount = 0;
    double Duration = 0.0;
    double HeadTemperatureEstimate = 0.0;
    double BottomTemperatureEstimate = 0.0;
    double ResidueAmount = 0.0;
    double Tolerance = 0.0;
    std::int32_t MaxIterations = 0;
    double InitialStillAmount = 0.0;
    std::array<double, kMaxComponents + 1> StillChargeComposition{};
};

// The least tolerance a run takes. A tolerance below what the residuals'
// rounding carries is met as far as double precision goes, down to this one,
// far below any relative correction a double can tell from none; a smaller
// one asks for no state at all, and the input reader refuses it.
constexpr double kLeastTolerance = 1e-20;

// What a run works with where it is not the input record's value: set at the
// start of the run from the record, which stays as the file gave it, and
// changed by the relaxation run.
struct RunSettings {
    double Tolerance = 0.0;
    std::int32_t MaxIterations = 0;
    double ResidueAmount = 0.0;  // kmol; at least a trace is left
    std::int32_t FractionCount = 0;
    double DistillateRate = 0.0;  // kmol/h
};

// (slot k 1..12, component i 1..10, component j 1..10)
using BinaryTable =
    std::array<std::array<std::array<double, kMaxComponents + 1>, kMaxComponents + 1>, 13>;
using VapourPairTable =
    std::array<std::array<std::array<double, kMaxComponents + 1>, kMaxComponents + 1>, 3>;

struct ComponentDataCommon {
    std::array<double, kMaxComponents + 1> CompMolarMass{};
    std::array<double, kMaxComponents + 1> CompCriticalTemperature{};
    std::array<double, kMaxComponents + 1> CompCriticalPressure{};
    std::array<double, kMaxComponents + 1> CompCriticalDensity{};
    std::array<double, kMaxComponents + 1> CompAcentricFactor{};
    // (k 1..9, i): 1..7 density coefficients, 8 UNIQUAC r, 9 UNIQUAC q
    std::array<std::array<double, kMaxComponents + 1>, 10> DensityCoefficients{};
    std::array<double, kMaxComponents + 1> DensityReferenceTemperature{};
    std::array<std::int16_t, kMaxComponents + 1> WilsonVolumeFlag{};
    std::array<double, kMaxComponents + 1> WilsonVolume{};  // m3/kmol
    // 1 AUG, 2 ALP, 3 AHP, 4 FRO, 5 WAG; 0 unknown
    std::array<std::int32_t, kMaxComponents + 1> VapourPressureCode{};
    // (k 1..12, i)
    std::array<std::array<double, kMaxComponents + 1>, 13> VapourPressureCoeffs{};
    BinaryTable GeBinaryParams{};
    VapourPairTable VapourInteractionParams{};
    // (i, m): m = 0 number of entries, 1..7 count*1000 + subgroup
    std::array<std::array<std::int32_t, kMaxGroupEntries + 1>, kMaxComponents + 1>
        ComponentGroups{};
};

// Liquid and vapour compositions of the column share one block of storage,
// laid out as a column-major (position, component) array. The main program
// and the simultaneous-correction step index it (position j, component i);
// the relaxation routines index the same storage (component i, position j).
class CompositionStore {
public:
    double& PC(int j, int i) { return v_[(j - 1) + (i - 1) * kMaxPositions]; }
    double PC(int j, int i) const { return v_[(j - 1) + (i - 1) * kMaxPositions]; }
    double& CP(int i, int j) { return v_[(i - 1) + (j - 1) * kMaxComponents]; }
    double CP(int i, int j) const { return v_[(i - 1) + (j - 1) * kMaxComponents]; }
    void Clear() { v_.fill(0.0); }

private:
    std::array<double, kMaxPositions * kMaxComponents> v_{};
};

using PositionArray = std::array<double, kMaxPositions + 1>;

struct ColumnStateCommon {
    PositionArray StageTemperature{};  // degC
    PositionArray StagePressure{};     // kPa
    PositionArray LiquidFlow{};        // kmol/h
    PositionArray VapourFlow{};        // kmol/h
    PositionArray LiquidHoldupRate{};  // kmol/h
    PositionArray MurphreeEfficiency{};
    // (i 1..10, j 1..102)
    std::array<PositionArray, kMaxComponents + 1> PreviousLiquidComposition{};
    CompositionStore StageLiquidComposition;
    CompositionStore StageVapourComposition;
    double HeatDuty = 0.0;
    std::int32_t IterationCount = 0;
    double Residual = 0.0;
};

using ComponentArray = std::array<double, kMaxComponents + 1>;

struct PhaseStateCommon {
    double WorkPressure = 0.0;      // kPa
    double WorkTemperatureC = 0.0;  // degC
    double WorkTemperatureK = 0.0;  // K
    ComponentArray WorkLiquidComposition{};
    ComponentArray WorkVapourComposition{};
    ComponentArray WorkVapourPressure{};  // kPa
    ComponentArray WorkActivityCoefficient{};
    ComponentArray WorkFugacityCoeff{};
};

struct UnifacTablesCommon {
    using SubArrayI = std::array<std::int16_t, kMaxSubgroups + 1>;
    using SubArrayR = std::array<double, kMaxSubgroups + 1>;
    using MainTable = std::array<std::array<double, kMaxMainGroups + 1>, kMaxMainGroups + 1>;
    SubArrayI SubgroupMainGroup{};
    std::array<std::string, kMaxSubgroups + 1> SubgroupName{};  // 14 characters
    SubArrayR SubgroupR{};
    SubArrayR SubgroupQ{};
    std::array<std::string, kMaxSubgroups + 1> MainGroupName{};  // 8 characters
    std::int16_t SubgroupRecordCount = 0;
    std::array<std::string, kMaxSubgroups + 1> SubgroupText1{};  // 41 characters
    std::array<std::string, kMaxSubgroups + 1> SubgroupText2{};  // 25 characters
    MainTable GroupInteractionA{};                               // K
    MainTable GroupInteractionB{};
    MainTable GroupInteractionC{};  // 1/K
};

}  // namespace batchsim

// Working storage that the routines keep between calls; each group of
// routines owns its own part.
#include "batchsim/columnwork.h"
#include "batchsim/eqwork.h"

namespace batchsim {

struct BatchContext {
    BatchModelCommon mod;
    BatchSettingsCommon set;  // the input record
    RunSettings runSet;
    ComponentDataCommon comp;
    ColumnStateCommon col;
    PhaseStateCommon ph;
    UnifacTablesCommon uni;
    ColumnWork cw;                     // main program, column solvers, relaxation run
    EquilibriumWork ew;                // K-values, bubble point, properties, UNIFAC
    Screen* screen = nullptr;          // the "Batchdestillation" window
    std::filesystem::path workDir;     // where to_batch.dat lies and results go
    std::filesystem::path programDir;  // second place for the UNIFAC files
    std::string inputIdentity;         // of the input read, named in the result
};

}  // namespace batchsim
