#pragma once
// CSV result log of the calculation dialogs: file name from the date and a
// counter, file written from LogTable.
#include <string>
#include <vector>

#include "calendar.h"
#include "workbench_state.h"

namespace wbcore {

class Dialogs;

// Shown when all 99 log names of the day are taken in the work folder.
std::string NoFreeLogNameText(const WorkbenchState& ws, const CalendarDate& today);

// Bare name of the first log of the day (yymmddNN.CSV, NN = 01..99) that
// does not exist yet in the work folder (compared without regard to case).
// Empty when all 99 names of the day are taken; ui, when given, then says so.
std::string MakeLogFileName(const WorkbenchState& ws, const CalendarDate& today,
                            Dialogs* ui = nullptr);
std::string MakeLogFileName(const WorkbenchState& ws, Dialogs* ui = nullptr);

// Before a row is taken into the log named name: a name not chosen yet, one
// whose file has appeared in the work folder meanwhile (another program took
// it) or one equal to except (the other protocol's pending rows go there)
// becomes the first free one of the day other than except; when
// there is none, name is emptied, ui says so and the answer is false.
bool EnsureLogFileName(const WorkbenchState& ws, std::string& name, Dialogs& ui,
                       const std::string& except = {});
// The calculation log's name (LogFileName), kept apart from the name of the
// distillation protocol's pending rows.
bool EnsureLogFileName(WorkbenchState& ws, Dialogs& ui);
// The same without a word: a name whose file has appeared meanwhile gives
// way to the next free one (empty when none is left).
void RefreshLogFileName(const WorkbenchState& ws, std::string& name,
                        const std::string& except = {});

// The names and molar masses of ws's mixture, as a protocol's rows keep them.
LogMixture MixtureOfSession(const WorkbenchState& ws);

// The values of a calculation log row of kind for n components: 7n + 9 for
// kFlashCalc, 3n + 4 for kActivityCalc, else 0; and the kind of a row of
// width values (0 for another width).
int CalcLogWidth(int kind, int n);
int LogKindOfWidth(int width, int n);
// The kind of the calculation log: of its pending rows, or without rows of
// the row length the calculation menu set last (0 before any). The project
// file keeps it.
int CalcLogKind(const WorkbenchState& ws);

// The LogRecordLength + 1 column names of a log of kind calcKind (kFlashCalc,
// anything else activity coefficients) for n components.
std::vector<std::string> LogColumnNames(int calcKind, int n);

// The whole log file as lines (without line ends): LogTable's rows with the
// mixture they were taken with (LogMix; the session's while it is empty) and
// in the layout of their width (flash, else activity coefficients). A
// decimal comma is used only when the locale has one and the separator is
// not ",".
std::vector<std::string> LogCsvLines(const WorkbenchState& ws, const CalendarDate& now);
// The same with another separator (the clipboard copy uses a tab).
std::vector<std::string> LogCsvLines(const WorkbenchState& ws, const CalendarDate& now,
                                     const std::string& separator);

// Writes lines (UTF-8, written in Windows-1252 with CRLF) as a new log file
// LogFileName in the work folder (a name with a folder is taken as it is;
// without a name, the first free one of the day).
// An existing file is never replaced: when another program (a second
// workbench in the same folder) has taken the name meanwhile, the next free
// name of the day is written and becomes LogFileName. False when the file
// could not be written; error then says in German which file and why.
bool WriteNewLogFile(WorkbenchState& ws, const CalendarDate& now,
                     const std::vector<std::string>& lines, std::string& error);
// The same for the log named name, which receives the name written.
bool WriteNewLogFile(const WorkbenchState& ws, std::string& name, const CalendarDate& now,
                     const std::vector<std::string>& lines, std::string& error);

// The calculation log's rows are gone (written): an empty table of
// LogRecordLength columns, no mixture, LogFileOpen cleared.
void ForgetLogRows(WorkbenchState& ws);

// Writes LogTable through WriteNewLogFile. On failure the state is left as
// it was, so the rows stay pending.
bool WriteLogCsv(WorkbenchState& ws, const CalendarDate& now, std::string& error);
bool WriteLogCsv(WorkbenchState& ws, const CalendarDate& now);
bool WriteLogCsv(WorkbenchState& ws);

// Says that the log planned as `planned` was written as `written`.
std::string LogRenamedText(const std::string& planned, const std::string& written);

}  // namespace wbcore
