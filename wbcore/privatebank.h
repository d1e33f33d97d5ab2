#pragma once
// The private databank of a mixture: the records of the components from the
// open databank, with the workbench's current pure-component values, written
// in the databank layout (*.Z05) so it can be opened like any databank.
#include <string>

namespace wbcore {

struct WorkbenchState;
class Dialogs;
struct CalendarDate;

// Writes the header and one record per component (mixture order) to path,
// through a temporary file that replaces path only when all is written.
// False with the cause in error when a source record cannot be read or the
// file cannot be written; an existing file then stays as it was.
bool WriteZ05File(WorkbenchState& ws, const std::string& path, const CalendarDate& date,
                  std::string& error);

// The save dialog (starting in the program folder) and WriteZ05File; a
// failure is shown in a "FEHLER" box. Cancelling writes nothing.
void WriteZ05Databank(WorkbenchState& ws, Dialogs& ui);

}  // namespace wbcore
