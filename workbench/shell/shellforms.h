#pragma once
// The shell's own small windows, opened by the main window: the open dialog
// with previews (frmCmnDlg), the UNIFAC group tables (frmUnifInkr), the
// fraction list (frmFracText) and the tips window (frmTip). Other windows
// reach them through the main window's link.
#include <string>

class QWidget;
class QMdiArea;
class QString;

namespace wb {

// frmCmnDlg in project ("*.OSC") or experimental-data ("*.EX5") mode.
// FileName and Dir hold the start values and receive the chosen name and
// folder; false when cancelled.
bool RunOpenDialogWindow(QWidget* parent, std::string& FileName, std::string& Dir,
                         const std::string& Pattern, const std::string& Title);

// ShowOUnifacTable (modified = false) and ShowMUnifacTable: the subgroup list
// of the parameter file in frmUnifInkr, an MDI child of area.
QWidget* ShowUnifacTable(QMdiArea* area, bool modified);

// frmFracText with the list of distillate fractions.
QWidget* ShowFracText(QMdiArea* area, const QString& text);

// frmTip in area. At start-up (TipsFromMenu false) it returns nullptr and
// leaves no window when the tips are switched off; from the Help menu
// (TipsFromMenu true) it always shows, or brings an open one to the front.
QWidget* ShowTips(QMdiArea* area, bool TipsFromMenu);

}  // namespace wb
