#pragma once
// The workbench's shared state: the engine state plus the databank index,
// session, diagram, calculation, distillation, experimental and file state.
// Every text (names, CAS numbers, comments, captions, folders and file names)
// is UTF-8; the files' readers and writers convert their Windows-1252.
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "thermo/arrays.h"
#include "thermo/fixedtext.h"
#include "thermo/solvers/diagramkinds.h"
#include "thermo/solvers/solvers.h"
#include "thermo/state.h"
#include "wbcore/databank_record.h"

namespace wbcore {

class Dialogs;

using thermo::Flag;
using thermo::kFalse;
using thermo::kTrue;

// Measured point of a binary mixture; Active 0 = active, -1 = switched off.
struct ExpPointRec {
    short Active = 0;
    float T = 0;    // K
    float P = 0;    // kPa
    float X2L = 0;  // liquid mole fraction of component 2
    float X2V = 0;  // vapour mole fraction of component 2
};

// What a 2D diagram holds fixed (DiagramMode; the files keep the numbers).
using thermo::DiagramModeCode;
using thermo::kIsobar;
using thermo::kIsoster;
using thermo::kIsotherm;

// The kind of a single-point calculation and the layout of its log rows (the
// project file keeps the number).
enum CalcKindCode : int { kFlashCalc = 1, kActivityCalc = 2 };

// The composition measure of results and diagrams (CompositionBasis), the
// unit of the calculation input's amounts (FeedUnit) and the unit of the
// computed functions (FuncUnit); the project file keeps the numbers.
enum CompositionBasisCode : int { kMoleFractions = 0, kMassFractions = 1 };
enum FeedUnitCode : int { kFeedKmol = 0, kFeedKg = 1 };
enum FuncUnitCode : int { kFuncKJPerKmol = 0, kFuncPerR = 1, kFuncPerRT = 2 };

// What a flash input gives (CalcGivenPair): T and eta(V), p and eta(V), or
// T and p; the data fitted (FitType): T-p-x(L), T-p-x(L)-x(V) or T-x(L)-x(V);
// the batch graph asked for (BatchGraphKind): the head's or the still's
// composition or both temperatures. The project file keeps the numbers.
enum CalcGivenPairCode : int { kGivenTEta = 0, kGivenPEta = 1, kGivenTP = 2 };
enum FitTypeCode : int { kFitTpx = 0, kFitTpxy = 1, kFitTxy = 2 };
enum BatchGraphCode : int {
    kBatchGraphHead = 0,
    kBatchGraphStill = 1,
    kBatchGraphTemperatures = 2
};

// Point of a curve; element 0 of a list: X = count, Z = kind of the third value.
struct CurvePointRec {
    float Y = 0, X = 0, Z = 0;
};

// Points handed to a diagram: element 0 X = count, elements 1..count the
// points (Z their third value).
using PointSet = std::vector<CurvePointRec>;

struct CoordWindowRec {
    float XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

struct ScaleRange {
    float Min = 0, Max = 0;
};

// Default axis ranges of the 2D diagram types (twenty pairs).
struct DefaultScalesRec {
    std::array<ScaleRange, 20> Range{};
};

struct Default3DScalesRec {
    float PMin = 0, PMax = 0, TMin = 0, TMax = 0, X2Min = 0, X2Max = 0, Y2Min = 0, Y2Max = 0,
          EMin = 0, EMax = 0;
};

// Settings of the fitting dialog; kept from one opening to the next.
struct FitSettings {
    int FitType = kFitTpx;  // FitTypeCode
    std::array<float, 12> FitStart{}, FitBoundLow{}, FitBoundHigh{};
    std::array<short, 12> FitFixed{};  // -1 fixed at its start value, 0 free
    int TimeLimitMs = 50000;           // how long GRADUX may run
};

// Which window's results the distillation protocol records.
enum class ProtocolMode { None = 0, McCabeThiele = 1, Batch = 2 };

// The mixture a protocol's rows were taken with: names and molar masses,
// [0] unused; empty while no row is taken. A later mixture does not
// describe them.
struct LogMixture {
    std::vector<std::string> Names;
    std::vector<float> MolarMasses;
    bool operator==(const LogMixture&) const = default;
};

// Rows the distillation protocol took and has not written yet, the layout
// they were taken in (from the first row) and the log they go to. Only the
// protocol window takes and writes them; the session's end writes those left.
struct DistProtocolLog {
    ProtocolMode Mode = ProtocolMode::None;
    int Fractions = 0;            // batch: distillate fractions of a row
    int Width = 0;                // columns 1..Width of a row
    thermo::Matrix<float> Table;  // (column 0..Width, row 1..Count), column 0 the row number
    int Count = 0;
    std::string FileName;  // empty: none chosen yet
    std::string Separator = ";";
    // The mixture and the temperature offset (0 K, 273.15 °C) of the rows.
    LogMixture Mixture;
    double TOutOffset = 0;
};

struct WorkbenchState {
    thermo::ThermoState thermo;

    // --- Databank index of the open databank (entries 1..BankCount) ---
    int BankCount = 0;
    std::vector<thermo::FixedText<12>> BankFormula;
    std::vector<thermo::FixedText<40>> BankName;
    std::vector<thermo::FixedText<12>> BankCasNo;
    std::vector<short> BankSysNo;
    DatabankRecord BankRecord;
    std::string BankFileName;
    std::string BankDir;
    std::string BankPath;  // full path of the open databank file
    Flag BankLoaded = kFalse;
    // Open databank file for record reads; shared by copies of the state.
    std::shared_ptr<std::FILE> BankFile;

    // --- Mixture (workbench part) ---
    std::vector<int> CompBankIndex;  // (0..n): databank index of component i
    int Component1Index = 0, Component2Index = 0;

    // --- Conditions and options ---
    double FixedTemperature = 0;  // K
    double FixedPressure = 0;     // kPa
    float FixedX2 = 0;
    int FuncUnit = kFuncKJPerKmol;  // FuncUnitCode
    float FuncUnitFactor = 0;
    double TInOffset = 0, TOutOffset = 0;   // 0 K or 273.15 °C
    int CompositionBasis = kMoleFractions;  // CompositionBasisCode
    int CurveSteps = 0;
    Flag LnGammaPlot = kFalse;
    Flag Draw3DTieLines = kFalse;
    Flag DrawRealCurve = kFalse;
    std::string ListSeparator;
    Flag DecimalComma = kFalse;
    Flag FitNotTDependent = kFalse;
    FitSettings Fit;

    // --- Diagram state ---
    int DiagramType = 0;
    int DiagramMode = 0;  // DiagramModeCode
    int Diagram3DType = 0;
    Flag GapApplicable = kFalse, GapFound = kFalse;
    float GapX1 = 0, GapX2 = 0, GapY1 = 0, GapY2 = 0, GapVapour = 0;
    CoordWindowRec CoordinateWindow;
    DefaultScalesRec DefaultScales;
    Default3DScalesRec Default3DScales;

    // --- Calculation dialogs and result log ---
    double CalcT = 0, CalcP = 0, CalcEtaV = 0;
    int CalcGivenPair = kGivenTEta;  // CalcGivenPairCode
    int FeedUnit = kFeedKmol;        // FeedUnitCode
    int LogRecordLength = 0;
    int DistLogRecordLength = 0;
    thermo::Matrix<float> LogTable;  // (column 0..LogRecordLength, row 0..)
    int LogRowCount = 0;
    Flag LogFileOpen = kFalse;
    std::string LogFileName;
    LogMixture LogMix;  // the mixture of the rows in LogTable
    // The distillation protocol's rows, apart from the calculation log's.
    DistProtocolLog DistLog;

    // --- Distillation ---
    float McTopX = 0, McBottomX = 0, McFeedX = 0, McReflux = 0;
    Flag McBatch = kFalse, McHeatFlag = kFalse;
    float McHeatRatio = 0, McOpSlope = 0, McOpIntercept = 0, McStripSlope = 0, McStripIntercept = 0;
    float BatchRefluxRatio = 0, BatchPressureDrop = 0;
    int BatchStageCount = 0, BatchFractionCount = 0, BatchTimeSteps = 0;
    float BatchDuration = 0;  // h
    int BatchResiduePercent = 0;
    float BatchTolerance = 0, BatchMaxIterations = 0;
    int BatchGraphKind = kBatchGraphHead;  // BatchGraphCode

    // --- Experimental data and X-Y points ---
    std::vector<ExpPointRec> ExpPoints;  // (0..ExpCount), element 0 unused
    int ExpCount = 0;
    std::string ExpComment1, ExpComment2, ExpCaption, ExpFileName;
    std::string ExpDir;  // folder of the last experimental-data file loaded or saved
    Flag ExpUnsaved = kFalse;
    int XyPointCount = 0;
    std::string XyFileName, XyDirectory;

    // --- Folders, file names and shell state ---
    std::string ProjectDir, ProjectFileName, ProjectComment;
    std::string LastSessionFile;
    std::string Chart2DTemplateDir, Chart3DTemplateDir;
    // Where the workbench writes (last session, result logs); bare file names
    // of those files always mean this folder. The program folder is
    // thermo.models.ProgramDir.
    std::string WorkDir;
};

// What start-up takes from its surroundings.
struct StartupContext {
    std::string ProgramDir;     // folder of the executables
    std::string WorkDir;        // work folder (see DefaultWorkFolder)
    bool DecimalComma = false;  // the locale writes 0.75 as "0,75"
};

// Start-up values of the shared state: the program and work folders, the
// engine's reader of the UNIFAC parameter files and the files found in the
// program folder, a fresh log name and every session default; per-component
// arrays for two components. ui, when given, shows what the start-up has to
// say (no free log name of the day).
void InitSessionDefaults(WorkbenchState& ws, const StartupContext& ctx, Dialogs* ui = nullptr);

// The miscibility gap of the session as the point evaluations read it.
thermo::GapState SessionGapState(const WorkbenchState& ws);

// The factor that turns a function value in kJ/kmol into the unit FuncUnit
// (kFuncKJPerKmol, kFuncPerR, kFuncPerRT) at the temperature T (K) at which
// the value was computed; 1 for /(R T) without a temperature.
float FuncUnitFactorAt(int FuncUnit, double T);
// FuncUnit when it names a unit, else kFuncKJPerKmol.
inline int KnownFuncUnit(int FuncUnit) {
    return FuncUnit >= kFuncKJPerKmol && FuncUnit <= kFuncPerRT ? FuncUnit : kFuncKJPerKmol;
}

// Re-dimensions the index arrays to 1..BankCount, contents cleared.
void ReDimBankArrays(WorkbenchState& ws);

}  // namespace wbcore
