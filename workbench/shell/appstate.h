#pragma once
// The one shared workbench state of the program and the dialog interface the
// windows ask through. Tests install their own dialogs with SetUI.
#include "wbcore/dialogs.h"
#include "wbcore/workbench_state.h"

namespace wb {

wbcore::WorkbenchState& WS();

// The installed dialog interface; main installs the Qt boxes at start-up.
wbcore::Dialogs& UI();
// Installs ui (not owned); nullptr removes it.
void SetUI(wbcore::Dialogs* ui);
bool HasUI();

}  // namespace wb
