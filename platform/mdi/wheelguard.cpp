#include "wheelguard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QTabBar>

namespace platform {

namespace {

// A bar of a scroll area (it lies in the area's container of its bars):
// what the wheel is for.
bool ScrollsAnArea(const QScrollBar* bar) {
    const QWidget* box = bar->parentWidget();
    const auto* area =
        qobject_cast<const QAbstractScrollArea*>(box ? box->parentWidget() : nullptr);
    return area && (area->verticalScrollBar() == bar || area->horizontalScrollBar() == bar);
}

}  // namespace

bool WheelChangesValue(const QWidget* w) {
    if (!w) return false;
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QTabBar*>(w))
        return true;
    // A scroll bar of its own sets a value, as a slider does.
    if (const auto* bar = qobject_cast<const QScrollBar*>(w)) return !ScrollsAnArea(bar);
    return qobject_cast<const QAbstractSlider*>(w) != nullptr;
}

WheelGuard::WheelGuard() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

WheelGuard::~WheelGuard() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Polish && event->type() != QEvent::Wheel) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!WheelChangesValue(w)) return false;
    if (event->type() == QEvent::Polish) {
        // Qt lets the wheel focus a combo or spin box; a click or the Tab
        // key still does. A scroll bar that sets a value takes the focus
        // by a click, which lets it take the wheel.
        if ((w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
        else if (w->focusPolicy() == Qt::NoFocus && qobject_cast<QScrollBar*>(w))
            w->setFocusPolicy(Qt::ClickFocus);
        return false;
    }
    if (w->hasFocus()) return false;
    // Not taken here: Qt hands the wheel on to the parents.
    event->ignore();
    return true;
}

}  // namespace platform
