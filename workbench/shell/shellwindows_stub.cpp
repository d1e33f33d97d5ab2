// Placeholders until the shell's small windows are built.
#include <QString>

#include "shellwindows.h"

namespace wb {

bool RunOpenDialogWindow(QWidget*, std::string&, std::string&, const std::string&,
                         const std::string&) {
    return false;
}
std::string ShortenPath(const std::string& Path, int) { return Path; }
void ShowHelpContext(QWidget*, int) {}
void CloseAllHelp() {}
std::string KompStatusText(const wbcore::WorkbenchState&) { return {}; }
std::string BatchStatusText(const wbcore::WorkbenchState&) { return {}; }
std::string InfoText() { return {}; }
QWidget* ShowUnifacTable(QMdiArea*, bool) { return nullptr; }
QWidget* ShowFracText(QMdiArea*, const QString&) { return nullptr; }
QWidget* ShowTips(QMdiArea*) { return nullptr; }

}  // namespace wb
