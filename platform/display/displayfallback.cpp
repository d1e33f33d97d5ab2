/*
 * Adds "offscreen" behind the display platforms Qt is to try, through the environment variable
 * that QApplication reads, and reports afterwards whether Qt ended up there.
 */
#include "platform/display/displayfallback.h"

#include <QGuiApplication>
#include <QList>

namespace platform {

namespace {

constexpr char kVariable[] = "QT_QPA_PLATFORM";

// X and Wayland need a display server; the other platforms draw without one.
bool NeedsDisplay(const QByteArray& list) {
    const QList<QByteArray> names = list.split(';');
    for (const QByteArray& entry : names) {
        const QByteArray name = entry.split(':').first().trimmed();
        // One platform that draws without a display settles it: "xcb;offscreen" needs no fallback.
        // Options after a colon and empty entries are ignored.
        if (!name.isEmpty() && name != "xcb" && !name.startsWith("wayland")) return false;
    }
    return true;
}

}  // namespace

DisplayFallback::DisplayFallback() {
    given_ = !qEnvironmentVariableIsEmpty(kVariable);
    asked_ = given_ ? qgetenv(kVariable)
                    : (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QByteArray("xcb")
                                                                      : QByteArray("wayland;xcb"));
    if (!NeedsDisplay(asked_)) return;
    added_ = true;
    qputenv(kVariable, asked_ + ";offscreen");
}

bool DisplayFallback::Unreachable() {
    // An off-screen platform the user asked for is not reported as a failure.
    if (!added_) return false;
    if (given_)
        qputenv(kVariable, asked_);
    else
        qunsetenv(kVariable);
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

}  // namespace platform
