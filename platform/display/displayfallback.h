#pragma once
// A display that is named but cannot be reached (the DISPLAY or
// WAYLAND_DISPLAY of a closed session, QT_QPA_PLATFORM=xcb without an X
// server) makes Qt abort while it sets up its platform. Qt is therefore given
// drawing off screen as the last platform to try, and the program learns
// afterwards that no display was reached.
#include <QByteArray>

namespace platform {

class DisplayFallback {
public:
    // Before the QApplication is made: the platforms asked for
    // (QT_QPA_PLATFORM, else Wayland where WAYLAND_DISPLAY is set, then X),
    // followed by "offscreen". A list that names a platform without a display
    // ("offscreen", "minimal", "vnc", ...) is left as it is.
    DisplayFallback();
    // After the QApplication is made: true when none of the display platforms
    // could be reached and Qt draws off screen only through the fallback.
    // QT_QPA_PLATFORM is set back to what it was, for programs started later.
    bool Unreachable();

private:
    bool added_ = false;
    bool given_ = false;
    QByteArray asked_;
};

}  // namespace platform
