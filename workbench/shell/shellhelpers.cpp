#include "workbench/shell/shellhelpers.h"

#include "platform/mdi/busycursor.h"
#include "workbench/shell/appstate.h"
#include "platform/mdi/formregistry.h"
#include "workbench/links/links.h"

namespace wb {

void BeginBusy() { platform::BeginBusy(WS().BusyCount, WS().SavedMousePointer); }

void EndBusy() { platform::EndBusy(WS().BusyCount, WS().SavedMousePointer); }

bool IsFormLoaded(const char* formName) {
    platform::FormRegistry* forms = Links().forms;
    return forms && forms->IsLoaded(QString::fromUtf8(formName));
}

}  // namespace wb
