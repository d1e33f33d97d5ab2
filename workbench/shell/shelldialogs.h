#pragma once
// The dialogs of the running workbench: the Qt boxes, with the workbench's own
// open dialog (frmCmnDlg) for projects and experimental data.
#include "platform/dialogs/qtdialogs.h"

namespace wb {

class ShellDialogs : public platform::QtDialogs {
public:
    using platform::QtDialogs::QtDialogs;
    bool RunOpenDialog(std::string& FileName, std::string& Dir, const std::string& Pattern,
                       const std::string& Title) override;
};

}  // namespace wb
