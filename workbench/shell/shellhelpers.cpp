#include "workbench/shell/shellhelpers.h"

#include "platform/mdi/busycursor.h"
#include "workbench/shell/appstate.h"

namespace wb {

void BeginBusy() { platform::BeginBusy(WS().BusyCount, WS().SavedMousePointer); }

void EndBusy() { platform::EndBusy(WS().BusyCount, WS().SavedMousePointer); }

}  // namespace wb
