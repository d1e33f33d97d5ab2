#pragma once
// End of a session: what the main window does on exit besides closing its
// windows and the help.
#include <string>

namespace wbcore {

struct WorkbenchState;
class Dialogs;

// True with a mixture of at least two components whose data are loaded: only
// then is there a session worth saving as a project.
bool HasLoadedMixture(const WorkbenchState& ws);

// Saves the last session when a mixture is loaded (an empty session never
// overwrites a good last session), writes pending result
// rows of the calculation log and of the distillation protocol (each in its
// own file and layout; rows written are no longer pending, so a second call
// after a failure writes only the others), and deletes the current log file when it exists
// empty in the work folder. Returns false when pending rows could not be
// written; logError then says which file and why.
bool ExitSession(WorkbenchState& ws, Dialogs& ui, std::string& logError);

}  // namespace wbcore
