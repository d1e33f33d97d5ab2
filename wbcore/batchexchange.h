#pragma once
// Exchange with the batch distillation simulator OSTRELBATCH: the settings'
// defaults and temperature estimates, "TO_BATCH.DAT", the readers of
// "FROM_BATCH.DAT", the three result graphs and the distillation protocol.
#include <filesystem>
#include <string>
#include <vector>

#include "thermo/arrays.h"
#include "wbcore/calendar.h"
#include "wbcore/workbench_state.h"

namespace wbcore {

struct WorkbenchState;

// Values of the batch window that the input file carries.
struct BatchWindowVars {
    float HeadTEstimate = 60, BottomTEstimate = 80;  // °C
    float ResidueAmount = 0;                         // kmol
};

// Settings that are 0 get their defaults (10 stages, reflux 1, 1 % residue,
// 5 fractions, 100 steps, 500 iterations, tolerance 1E-4).
void ApplyBatchDefaults(WorkbenchState& ws);

// Head and still estimates (whole °C, rounded down) from the saturation
// temperatures of the lowest and highest normal boiler at FixedPressure;
// 60 / 80 when that fails or gives no order. The codes the calls leave are
// stored back.
void BatchTemperatureEstimates(WorkbenchState& ws, BatchWindowVars& vars);

// The largest step count whose result file the reader takes; the simulator
// writes the count in four columns.
constexpr int kMaxBatchTimeSteps = 9999;

// The batch window's input as read from its boxes.
struct BatchInput {
    float MaxIterations = 0, Tolerance = 0;
    float HeadTEstimate = 0, BottomTEstimate = 0;  // °C
    int StageCount = 0;
    float PressureDrop = 0, RefluxRatio = 0, Duration = 0;
    int ResiduePercent = 0, FractionCount = 0, TimeSteps = 0;
};

// Outcome of the checks before a run. A refusal names its message (title
// "Ausführung nicht möglich"), the tab to bring to the front (-1: none) and
// whether the still-pot filling dialog is shown; warnings (title "Warnung")
// do not stop the run. input is what a run takes (a tolerance <= 0 is 1E-5).
struct BatchInputCheck {
    bool ok = false;
    std::string refusal;
    int tab = -1;
    bool showFilling = false;
    std::vector<std::string> warnings;
    BatchInput input;
};
BatchInputCheck CheckBatchInput(const WorkbenchState& ws, const BatchInput& in);

// Empty for a vapour model OSTRELBATCH computes (ideal gas, virial
// equation); else the refusal naming the model.
std::string BatchVapourModelRefusal(int vapourModel);

// Writes a checked input into the session and the window's values; the
// window's protocol row gets the length for the fraction count, all zero.
void ApplyBatchInput(WorkbenchState& ws, BatchWindowVars& vars, const BatchInput& in,
                     std::vector<float>& row);

// "TO_BATCH.DAT" content; sets ResidueAmount and a 0 iteration limit to 500.
// False (error set) when a UNIFAC group line cannot be made.
bool BatchInputText(WorkbenchState& ws, BatchWindowVars& vars, std::string& text,
                    std::string& error);
// Writes it as "TO_BATCH.DAT" into folder (under the spelling found there,
// else upper case); the batch window's schreib_to_Batch calls it.
// identity: that of the bytes written (common::InputIdentity), which the
// result of a run on them names.
bool WriteBatchInput(WorkbenchState& ws, BatchWindowVars& vars, const std::filesystem::path& folder,
                     std::string& error);
bool WriteBatchInput(WorkbenchState& ws, BatchWindowVars& vars, const std::filesystem::path& folder,
                     std::string& error, std::string& identity);
// The identity of the input that the folder's "FROM_BATCH.DAT" answers, from
// its first line ("  Eingabe to_batch.dat, Kennung ..."); empty when it
// names none.
std::string BatchResultInput(const std::filesystem::path& folder);
// Group line of a 41-character group string: "2,01001,02002"; empty when no
// cell is set.
std::string BatchGroupLine(const std::string& groups);

// Time-step table of a run (row 0 unused; compositions (component - 1, row)).
struct BatchResults {
    int Rows = 0;
    std::vector<float> ResultTime, HeadTemperature, BottomTemperature, DistillateAmount,
        StillContent, HeatDuty;
    thermo::Matrix<float> HeadComposition, BottomComposition;
};

// Reads the table after "$T". Rows are taken by position, so step numbers
// written as "***" do not matter; a file without its final result block is a
// failed run. Times are scaled by (100 - residue %) / 100. False on failure.
bool ReadBatchResultTable(const WorkbenchState& ws, const std::filesystem::path& folder,
                          BatchResults& r);

// Fraction blocks into the protocol row from position n + 3 on, temperatures
// in K when TOutOffset is 0. Returns the number of blocks stored; stops
// silently at a malformed block or one beyond the row.
int ReadBatchFractions(const WorkbenchState& ws, const std::filesystem::path& folder,
                       std::vector<float>& row);

// The lines after "D e s t i l l a t f r a k t i o n e n" (UTF-8, CRLF).
bool ReadBatchFractionList(const std::filesystem::path& folder, std::string& text);

// The curves of a batch graph, indexed (curve, row): for rows 1..Rows, X of
// curve 0 is the distillation progress and Y of curve c its ordinate
// (temperatures in °C); the graph's diagram type and, for the temperatures,
// their lowest and highest value in the display unit.
struct BatchCurves {
    int Rows = 0;
    thermo::Matrix<CurvePointRec> Data;
    int DiagramType = 0;
    float TMin = 0, TMax = 0;
};

// Graph kind 0 head, 1 still composition, 2 temperatures: sets DiagramType
// (200..202) and fills curves. False for another kind.
bool PrepareBatchGraph(WorkbenchState& ws, const BatchResults& r, int kind, BatchCurves& curves);

// ---- Distillation protocol ----

// A result row as its window keeps it: column 0 the batch's fraction count
// (unused otherwise), then the values, whose temperatures are in the unit of
// TOutOffset (0 K, 273.15 °C) as it was when they were computed.
struct DistRow {
    std::vector<float> Values;
    double TOutOffset = 0;
};

// Column headers 0..last of a protocol row.
std::vector<std::string> DistProtocolHeaders(const WorkbenchState& ws, ProtocolMode mode,
                                             int fractions);

// Whether row of ws's mixture fits the layout, mixture (names and molar
// masses) and temperature unit of the rows log holds (always, when it holds
// none).
bool FitsProtocolRows(const WorkbenchState& ws, const DistProtocolLog& log, ProtocolMode mode,
                      const DistRow& row);
// Appends row.Values(1..) as a new row of log, numbered in column 0; a log
// without rows takes its layout and temperature unit from row and its
// mixture from ws. The caller checked FitsProtocolRows.
void TakeProtocolRow(const WorkbenchState& ws, DistProtocolLog& log, ProtocolMode mode,
                     const DistRow& row);

// The protocol file's lines for log's rows in log's layout and mixture (ws's
// when log names none), separated by log.Separator. Numbers use a decimal
// comma only when the locale has one and the separator is not ",".
std::vector<std::string> DistProtocolLines(const WorkbenchState& ws, const DistProtocolLog& log,
                                           const std::string& dateTime);

// Writes log's rows as a new log file log.FileName (another free name of the
// day when that was taken meanwhile: written receives the name used). On
// success the rows are gone and no name is chosen; on failure (error says in
// German which file and why) log is as it was. No rows: nothing happens (true).
bool WriteDistProtocol(const WorkbenchState& ws, DistProtocolLog& log, const CalendarDate& now,
                       std::string& error, std::string* written = nullptr);

}  // namespace wbcore
