#include "busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

namespace {
int BusyCount = 0;
// Override cursors pushed by BeginBusy and not yet taken back; taking them
// back restores the pointer saved before the outermost BeginBusy.
int g_pushed = 0;

bool showsWait() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}
}  // namespace

void BeginBusy() {
    ++BusyCount;
    if (!showsWait()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        ++g_pushed;
    }
}

void EndBusy() {
    // A surplus end leaves the depth at 0, so that later pairs still nest.
    if (BusyCount > 0) --BusyCount;
    if (BusyCount >= 1) return;
    while (g_pushed > 0) {
        QGuiApplication::restoreOverrideCursor();
        --g_pushed;
    }
}

int BusyDepth() { return BusyCount; }

}  // namespace platform
