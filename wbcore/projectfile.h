#pragma once
// Project files (*.OSC) and the last-session file: the whole session as text
// lines, one item per line.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "calendar.h"
#include "databank.h"

namespace wbcore {

struct WorkbenchState;
class Dialogs;

// Loads and checks the component data of the mixture (true when every
// component can be calculated); shows its own messages.
using MixtureLoader = std::function<bool(WorkbenchState&)>;

// File name without folder ('/' or '\'); Path itself is shortened to it.
std::string FileTitleOf(std::string& Path);

// The lines of a project file for the current session.
std::vector<std::string> ProjectFileLines(const WorkbenchState& ws, const std::string& comment,
                                          const CalendarDate& today);

// The databank a project names by name (line 3) and full path (the line
// after the parameter block; empty in older files), read into out: at the
// path, else by name in the project's folder, the work folder, the program
// folder and BankDir. On failure faultPath names the file the fault
// concerns (a file there but no sound databank is reported before a miss).
BankFault FindProjectBank(const WorkbenchState& ws, const std::string& projectFile,
                          const std::string& name, const std::string& path, BankIndex& out,
                          std::string& faultPath);

// Longest line of a project file: a path (4096 bytes on Linux). The comment
// may be longer; the preview and the input box show as many characters of it.
inline constexpr std::size_t kMaxProjectLine = 4096;

// Why lines cannot be a project file because one is longer than any line a
// project holds (a path; the comment, line 2, aside): "Zeile k ist zu lang
// (…)" with the start of the line. Empty when no line is.
std::string OverlongProjectLine(const std::vector<std::string>& lines);

// The start of the comment of line 2 that the preview and the input box
// show: its first kMaxProjectLine characters (a longer one would make them
// lay out megabytes).
std::string ProjectCommentOf(const std::string& line);

// The databank name and path of a project file's lines, for its preview;
// false when even the header cannot be read. Texts come back as UTF-8.
bool PeekProjectBank(const std::vector<std::string>& lines, std::string& name, std::string& path);

// Writes the session to Path (a bare name lies in the work folder). For any
// file but the last-session file the comment is asked first; a comment
// longer than the input box shows is kept whole when the user says so.
// BankFileName
// is shortened to its file name. A failed write leaves any existing file as
// it was and shows "Fehler beim Abspeichern der Sitzungs-Datei"; returns
// false then.
bool SaveProjectFile(WorkbenchState& ws, const std::string& Path, Dialogs& ui,
                     const CalendarDate& today);
bool SaveProjectFile(WorkbenchState& ws, const std::string& Path, Dialogs& ui);

// Reads a project file (a bare name lies in the work folder) into the
// session. The file is parsed and checked completely first; the session is
// changed only when the file is sound, its databank (or the one in use)
// holds every substance, and loadMixtureData (when given) succeeds on the
// loaded session; otherwise the session is left as it was and OK is false.
// The caller does not run loadMixtureData again.
void LoadProjectFile(WorkbenchState& ws, const std::string& Path, bool& OK, Dialogs& ui,
                     const MixtureLoader& loadMixtureData = {});

// "letzte Sitzung laden": the last-session file of the work folder; when
// there is none yet, a box says so.
void LoadLastSession(WorkbenchState& ws, bool& OK, Dialogs& ui,
                     const MixtureLoader& loadMixtureData = {});

// The project-open flow: dialog, then LoadProjectFile. OK unchanged when the
// user cancels. ProjectFileName takes the chosen file when it loaded.
void OpenProject(WorkbenchState& ws, bool& OK, Dialogs& ui,
                 const MixtureLoader& loadMixtureData = {});

}  // namespace wbcore
