#pragma once
// What every window may use besides the session: help by context number, the
// program version, the status texts and the UNIFAC table text. Texts
// returned here are UTF-8. The shell's own small windows are opened by the
// main window only (workbench/shell/shellforms.h).
#include <string>

class QWidget;

namespace wbcore {
struct WorkbenchState;
class Dialogs;
}  // namespace wbcore

namespace wb {

std::string ShortenPath(const std::string& Path, int MaxLen);

// The version of the workbench; its third part is the revision.
inline constexpr const char* kProgramVersion = "6.2.1";

// Help page of a context number (33390 about, 33410 index, 9876 and 9977 the
// open dialog, ...); CloseAllHelp closes every help viewer (exit).
void ShowHelpContext(QWidget* parent, int context);
void CloseAllHelp();
// The folder of the help pages: "help" in the program folder.
std::string HelpFolder(const wbcore::WorkbenchState& ws);

// Texts of the status boxes " geladen sind jetzt ... " and "Experimentelle
// Daten", and of the information box " Ostrel ".
std::string KompStatusText(const wbcore::WorkbenchState& ws);
std::string BatchStatusText(const wbcore::WorkbenchState& ws);
std::string InfoText();

inline constexpr const char* kKompStatusTitle = " geladen sind jetzt ... ";
inline constexpr const char* kBatchStatusTitle = "Experimentelle Daten";
inline constexpr const char* kInfoTitle = " Ostrel ";

// The three boxes with their titles and the information icon.
void ShowKompStatus(const wbcore::WorkbenchState& ws, wbcore::Dialogs& ui);
void ShowBatchStatus(const wbcore::WorkbenchState& ws, wbcore::Dialogs& ui);
void ShowInfo(wbcore::Dialogs& ui);

// The text of such a table for the parameter file fileName in programDir
// (UTF-8, CR LF line breaks); a missing file gives the header and one line 0.
std::string UnifacTableText(const std::string& programDir, const std::string& fileName,
                            bool modified);

}  // namespace wb
