#pragma once
// The work folder: where the workbench writes its last session and result
// logs, so that the program folder may be read-only.
#include <filesystem>
#include <string>

namespace wbcore {

struct WorkbenchState;
struct SaveDialogRequest;
class Dialogs;

// $OSTREL_WORKDIR when set and not empty, else $XDG_DATA_HOME/ostrel, else
// ~/.local/share/ostrel. The folder is not created here.
std::filesystem::path DefaultWorkFolder();

// Creates the folder (and its parents) when missing; false when it cannot be
// created or is no folder.
bool EnsureWorkFolder(const std::filesystem::path& folder);

// True for a name without any folder part ('/' or '\').
bool IsBareName(const std::string& name);

// dir and name joined with the native separator: an empty dir leaves name as
// it is, and so does a name that is an absolute path.
std::string JoinPath(const std::string& dir, const std::string& name);

// The session's work folder: WorkDir, or DefaultWorkFolder() when it is empty.
// The folder is not created here.
std::filesystem::path WorkFolder(const WorkbenchState& ws);

// A bare name means a file in the work folder; any other path stays as it is.
// The work folder is created on demand.
std::filesystem::path ResolveWorkFile(const WorkbenchState& ws, const std::string& name);

// True when path is the file of the open databank.
bool IsOpenBank(const WorkbenchState& ws, const std::string& path);

// Makes the program folder with its subfolders the tree no writer of this
// process changes (common::SetReadOnlyTree), unless the work folder lies in it.
void ProtectProgramFolder(const WorkbenchState& ws);

// Why path must not be written, in German, naming the file: the open
// databank, or a file of the program folder or its subfolders, reached
// through any name or link, or a hard link of one (unless the work folder
// lies in the program folder), with the advice of a save dialog (the work
// folder offered only where it may be written). Empty when it may be
// written.
std::string WriteRefusal(const WorkbenchState& ws, const std::string& path);

// The same for the last session, which is written at exit where no other
// place can be chosen: that the session is not kept, and why; where the work
// folder itself may not be written, how another one is chosen.
std::string LastSessionRefusal(const WorkbenchState& ws, const std::string& path);

// A save dialog for a file the user names. It starts in the folder of
// request.InitialName (when that has one), else request.InitialDir, else the
// work folder, and never in the program folder; an initial name that is the
// open databank is not offered. A chosen place that WriteRefusal refuses is
// refused with a box. False when cancelled or refused.
bool ChooseSavePath(const WorkbenchState& ws, Dialogs& ui, SaveDialogRequest request,
                    std::string& path);

}  // namespace wbcore
