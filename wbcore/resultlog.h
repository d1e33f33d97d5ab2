#pragma once
// CSV result log of the calculation dialogs: file name from the date and a
// counter, file written from LogTable.
#include <string>
#include <vector>

#include "calendar.h"

namespace wbcore {

class Dialogs;
struct WorkbenchState;

// Shown when all 99 log names of the day are taken.
extern const char* const kNoFreeLogNameText;

// Bare name of the first log of the day (yymmddNN.CSV, NN = 01..99) that
// does not exist yet in the work folder (compared without regard to case).
// Empty when all 99 names of the day are taken; ui, when given, then says so.
std::string MakeLogFileName(const WorkbenchState& ws, const CalendarDate& today,
                            Dialogs* ui = nullptr);
std::string MakeLogFileName(const WorkbenchState& ws, Dialogs* ui = nullptr);

// The LogRecordLength + 1 column names of a log of kind calcKind (1 flash,
// anything else activity coefficients) for n components.
std::vector<std::string> LogColumnNames(int calcKind, int n);

// The whole log file as lines (without line ends). A decimal comma is used
// only when the locale has one and the separator is not ",".
std::vector<std::string> LogCsvLines(const WorkbenchState& ws, const CalendarDate& now);
// The same with another separator (the clipboard copy uses a tab).
std::vector<std::string> LogCsvLines(const WorkbenchState& ws, const CalendarDate& now,
                                     const std::string& separator);

// Writes LogTable to LogFileName in the work folder (a name with a folder is
// taken as it is). Returns false when the file could not be written; the
// state is left as it was either way, so the rows stay pending. error then
// says in German which file and why.
bool WriteLogCsv(const WorkbenchState& ws, const CalendarDate& now, std::string& error);
bool WriteLogCsv(const WorkbenchState& ws, const CalendarDate& now);
bool WriteLogCsv(const WorkbenchState& ws);

}  // namespace wbcore
