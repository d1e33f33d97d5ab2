#include "platform/fonts/devicescale.h"

#include <QPaintDevice>
#include <QtGui/qtguiglobal.h>

// Resolution at which fonts without a device are measured (the screen's).
Q_GUI_EXPORT int qt_defaultDpiY();

namespace platform {

namespace {
thread_local double tPointScale = 1;
}

double PointScale() { return tPointScale; }

DevicePointScale::DevicePointScale(const QPaintDevice* d) : old_(tPointScale) {
    const int screen = qt_defaultDpiY();
    tPointScale = d != nullptr && screen > 0 && d->logicalDpiY() > 0
                      ? static_cast<double>(screen) / d->logicalDpiY()
                      : 1;
}

DevicePointScale::~DevicePointScale() { tPointScale = old_; }

}  // namespace platform
