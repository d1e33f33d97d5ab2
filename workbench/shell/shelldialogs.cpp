#include "workbench/shell/shelldialogs.h"

#include "workbench/services/windowservices.h"
#include "workbench/shell/shellforms.h"

namespace wb {

bool ShellDialogs::RunOpenDialog(std::string& FileName, std::string& Dir,
                                 const std::string& Pattern, const std::string& Title) {
    return RunOpenDialogWindow(ParentWidget(), FileName, Dir, Pattern, Title);
}

}  // namespace wb
