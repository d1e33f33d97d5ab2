#include "placement.h"

#include <QAbstractScrollArea>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace platform {

namespace {

// Asking for more than room (its size, or the size its contents want where
// Qt bounded a new child to the area): as large as room, but never below
// what its layout needs (scrolled contents need little). Contents that
// scroll in one direction get their bar's room in the other, as far as
// there is.
void shrinkInto(QWidget* w, QSize room) {
    const QSize want = w->size().expandedTo(w->sizeHint());
    if (want.width() <= room.width() && want.height() <= room.height()) return;
    // Contents in a scroll area of their own scroll where they are cut.
    const auto* sub = qobject_cast<const QMdiSubWindow*>(w);
    const QWidget* contents = sub ? sub->widget() : w;
    const bool scrolls = contents && contents->findChild<QAbstractScrollArea*>(
                                         QString(), Qt::FindDirectChildrenOnly);
    const int bar = scrolls ? w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w) : 0;
    QSize size = want.boundedTo(room);
    if (size.height() < want.height()) size.setWidth(std::min(room.width(), want.width() + bar));
    if (size.width() < want.width()) size.setHeight(std::min(room.height(), want.height() + bar));
    size = size.expandedTo(w->minimumSizeHint());
    if (size == w->size()) return;
    if (w->minimumSize() == w->maximumSize())
        w->setFixedSize(size);
    else
        w->resize(size);
}

// pos as near as keeps w inside room.
QPoint inside(const QWidget* w, QPoint pos, const QRect& room) {
    pos.setX(std::max(room.left(), std::min(pos.x(), room.right() + 1 - w->width())));
    pos.setY(std::max(room.top(), std::min(pos.y(), room.bottom() + 1 - w->height())));
    return pos;
}

// The frame around a window of its own; before it is shown it is not known:
// a title bar and a frame's width at least.
QMargins frameOf(const QWidget* window) {
    if (!window->isVisible()) {
        const int edge = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        return {edge, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + edge, edge, edge};
    }
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// What the screen's available area leaves for the inside of window.
QRect screenRoom(const QWidget* window) {
    const QScreen* s = window->screen();
    return s ? s->availableGeometry().marginsRemoved(frameOf(window)) : QRect();
}

}  // namespace

void FitInsideArea(QMdiSubWindow* sub) {
    if (QMdiArea* area = sub ? sub->mdiArea() : nullptr) shrinkInto(sub, area->viewport()->size());
}

void MoveInsideArea(QMdiSubWindow* sub, QPoint pos) {
    if (!sub) return;
    if (QMdiArea* area = sub->mdiArea()) {
        shrinkInto(sub, area->viewport()->size());
        pos = inside(sub, pos, QRect(QPoint(0, 0), area->viewport()->size()));
    }
    sub->move(pos);
}

void MoveOnScreen(QWidget* window, QPoint pos) {
    if (!window) return;
    if (const QRect room = screenRoom(window); room.isValid()) {
        shrinkInto(window, room.size());
        // pos is the frame's corner, as move takes it; the room the inside's.
        const QMargins frame = frameOf(window);
        const QPoint corner(frame.left(), frame.top());
        pos = inside(window, pos + corner, room) - corner;
    }
    window->move(pos);
}

void PlaceBeside(QMdiSubWindow* sub, QWidget* window, int leastWidth, int clearBelow) {
    if (!sub || !window || !sub->mdiArea() || !window->screen()) return;
    const QWidget* view = sub->mdiArea()->viewport();
    const QRect screen = window->screen()->availableGeometry();
    const QMargins frame = frameOf(window);
    const QPoint corner(frame.left(), frame.top());
    const QPoint subAt = view->mapToGlobal(sub->pos());
    const int outerWidth = window->width() + frame.left() + frame.right();
    // What the screen leaves sub at the window's left.
    const int subRoom = screen.right() + 1 - outerWidth - subAt.x();
    if (subRoom >= leastWidth) {
        if (sub->width() > subRoom) sub->resize(subRoom, sub->height());
        MoveOnScreen(window, QPoint(subAt.x() + sub->width(), subAt.y()));
        return;
    }
    QRect below = screen;
    below.setTop(std::max(screen.top(), std::min(clearBelow, screen.bottom())));
    shrinkInto(window, below.marginsRemoved(frame).size());
    const QPoint at(below.right() + 1 - window->width() - frame.right(), below.top() + frame.top());
    window->move(inside(window, at, below.marginsRemoved(frame)) - corner);
}

void FitOnScreen(QWidget* window) {
    if (!window) return;
    if (const QRect room = screenRoom(window); room.isValid()) shrinkInto(window, room.size());
}

void SizeForScreen(QWidget* window) {
    if (!window) return;
    window->resize(window->sizeHint().expandedTo(window->minimumSizeHint()));
    FitOnScreen(window);
}

}  // namespace platform
