#include "busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

namespace {
// Override cursors pushed by BeginBusy and not yet taken back.
int g_pushed = 0;

int currentShape() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? static_cast<int>(c->shape()) : 0;
}
}  // namespace

void BeginBusy(int& busyCount, int& savedPointer) {
    const int old = busyCount++;
    if (old == 0) savedPointer = currentShape();
    if (currentShape() != Qt::WaitCursor) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        ++g_pushed;
    }
}

void EndBusy(int& busyCount, int) {
    --busyCount;
    if (busyCount >= 1) return;
    // Taking back what BeginBusy pushed leaves the pointer of before.
    while (g_pushed > 0) {
        QGuiApplication::restoreOverrideCursor();
        --g_pushed;
    }
}

}  // namespace platform
