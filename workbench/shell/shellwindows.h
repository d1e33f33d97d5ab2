#pragma once
// The small windows of the shell that the main window opens: the open dialog
// with previews (frmCmnDlg), help by context number, the status texts, the
// UNIFAC group tables (frmUnifInkr), the fraction list (frmFracText) and the
// tips window (frmTip). Texts returned here are UTF-8.
#include <string>

class QWidget;
class QMdiArea;
class QString;

namespace wbcore {
struct WorkbenchState;
class Dialogs;
}  // namespace wbcore

namespace wb {

// frmCmnDlg in project ("*.OSC") or experimental-data ("*.EX5") mode.
// FileName and Dir hold the start values and receive the chosen name and
// folder; false when cancelled.
bool RunOpenDialogWindow(QWidget* parent, std::string& FileName, std::string& Dir,
                         const std::string& Pattern, const std::string& Title);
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

// ShowOUnifacTable (modified = false) and ShowMUnifacTable: the subgroup list
// of the parameter file in frmUnifInkr, an MDI child of area.
QWidget* ShowUnifacTable(QMdiArea* area, bool modified);
// The text of such a table for the parameter file fileName in programDir
// (UTF-8, CR LF line breaks); a missing file gives the header and one line 0.
std::string UnifacTableText(const std::string& programDir, const std::string& fileName,
                            bool modified);

// frmFracText with the list of distillate fractions.
QWidget* ShowFracText(QMdiArea* area, const QString& text);

// frmTip in area. At start-up (TipsFromMenu not set) it returns nullptr and
// leaves no window when the tips are switched off (TipsOff set); from the
// Help menu it always shows, or brings an open one to the front.
QWidget* ShowTips(QMdiArea* area);

}  // namespace wb
