#include "workbench/shell/shellhelpers.h"

#include "platform/mdi/busycursor.h"
#include "workbench/shell/appstate.h"
#include "workbench/shell/mdiostrel.h"

namespace wb {

void BeginBusy() { platform::BeginBusy(WS().BusyCount, WS().SavedMousePointer); }

void EndBusy() { platform::EndBusy(WS().BusyCount, WS().SavedMousePointer); }

bool IsFormLoaded(const char* formName) {
    mdiOstrel* main = MainWindow();
    return main && main->Forms().IsLoaded(QString::fromUtf8(formName));
}

}  // namespace wb
