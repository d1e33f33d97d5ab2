#pragma once
// Protocol rows of the calculation result window: its result's row appended
// to LogTable, the table written whole to the CSV log, and the clipboard text.
// Plain C++ on the shared state.
#include <string>
#include <vector>

#include "wbcore/calendar.h"
#include "wbcore/workbench_state.h"

namespace wbcalc {

// Appends values(1..LogRecordLength) as row LogRowCount + 1 (column 0
// the row number) and sets LogFileOpen; the first row of a table keeps the
// session's mixture (names and molar masses) for all its rows. Pending rows of
// another record length (another calculation kind) or of another mixture are
// written to their log first;
// false, with nothing appended and the old rows and name kept, when that
// write fails (error, when given, then says which file and why).
bool AppendLogRow(wbcore::WorkbenchState& ws, const std::vector<float>& values,
                  const wbcore::CalendarDate& now, std::string* error = nullptr);

// Writes the pending rows to LogFileName and gives the clipboard text (the
// log with tabs as separators; with ";" as ListSeparator every ";" of the
// text becomes a tab, those of the legend and head lines too). On success the next
// free log name follows and the table is emptied; writtenName, when given,
// receives the name written (another when a second workbench took the name
// meanwhile). False, with rows, name and LogFileOpen kept and no clipboard
// text, when the file cannot be written. With no rows nothing happens (true,
// empty text). error as above.
bool CloseLogFile(wbcore::WorkbenchState& ws, const wbcore::CalendarDate& now,
                  std::string& clipboard, std::string* error = nullptr,
                  std::string* writtenName = nullptr);

// The message of a failed write (UTF-8); cause: the write's own text.
std::string LogWriteFailedText(const std::string& fileName, const std::string& cause = {});

// Warning for "," as separator with a decimal comma (UTF-8).
extern const char* const kCommaSeparatorWarning;

// Item of the separator list for ListSeparator (";" 0, "," 1, tab 2, else 0)
// and the separator of an item.
int SeparatorItem(const std::string& separator);
std::string SeparatorOfItem(int item);

}  // namespace wbcalc
