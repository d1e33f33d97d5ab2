#pragma once
// The mouse wheel changes a value only in the control the user chose. A
// combo box, tab bar, spin box or slider (also a scroll bar that sets a
// value, not one of a scroll area) takes the wheel only while it has
// the focus (clicked or tabbed into); without it the wheel passes on to what
// holds the control, so a page scrolls under the pointer and nothing else
// changes. The wheel itself gives none of them the focus.
#include <QObject>

class QWidget;

namespace platform {

// True for the controls whose value the wheel would change.
bool WheelChangesValue(const QWidget* w);

// An event filter of the whole application while it lives (created after
// the application object).
class WheelGuard : public QObject {
public:
    WheelGuard();
    ~WheelGuard() override;
    WheelGuard(const WheelGuard&) = delete;
    WheelGuard& operator=(const WheelGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform
