#pragma once
// Experimental-data files (*.EX5): measured T-p-x-y points of a binary
// mixture, with the CAS numbers and names of its two components.
#include <string>
#include <vector>

namespace wbcore {

struct WorkbenchState;
class Dialogs;

// No points, no file name, no caption.
void ClearExpData(WorkbenchState& ws);

// The lines of an experimental-data file for the current points.
std::vector<std::string> ExpDataLines(const WorkbenchState& ws);

// Reads folder/name after the open dialog: replaces the points (Append
// false) or adds them after the existing ones, with the component check and
// the re-indexing question. The session (points, comments, caption, file
// name) changes only when the file was read to its end; Loaded is true then.
// Declining the question on other substances leaves no points when not
// appending.
void ReadExpDataFile(WorkbenchState& ws, bool Append, const std::string& folder,
                     const std::string& name, bool& Loaded, Dialogs& ui);

// Dialog, then ReadExpDataFile. FileName receives the chosen name.
void LoadExpData(WorkbenchState& ws, bool Append, bool& Loaded, std::string& FileName,
                 bool& Cancelled, Dialogs& ui);

// Save dialog, then all points to the chosen file. Failed when the user
// cancelled or the file could not be written (an existing file then stays
// as it was).
void SaveExpData(WorkbenchState& ws, bool& Failed, Dialogs& ui);

}  // namespace wbcore
