#include "workbench/chart3d/graph3dframe.h"

#include <QLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <algorithm>

#include "workbench/widgets/tabrows.h"

namespace wb {

Graph3DFrame::Graph3DFrame(Graph3DHost& host, QWidget* parent, const char* name, bool draggable)
    : QFrame(parent), host_(host) {
    setObjectName(QString::fromUtf8(name));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    hide();
    if (draggable) installEventFilter(this);
}

void Graph3DFrame::ShowFloating() {
    // Pages that would scroll first ask the window for room.
    if (auto* area = findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        area && layout())
        host_.GrowFor(ScrolledFrameSize(this, area, QSize(1 << 20, 1 << 20)));
    FitInto(host_.FrameRoom());
    show();
    raise();
}

void Graph3DFrame::FitInto(const QRect& room) {
    QLayout* l = layout();
    if (l) l->activate();
    if (auto* area = findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly); area && l)
        resize(ScrolledFrameSize(this, area, room.size()));
    else if (l && l->hasHeightForWidth())
        resize(WrappedFrameSize(this, room.width()));
    else
        adjustSize();
    move(std::clamp(x(), room.left(), std::max(room.left(), room.left() + room.width() - width())),
         std::clamp(y(), room.top(), std::max(room.top(), room.top() + room.height() - height())));
}

bool Graph3DFrame::eventFilter(QObject* watched, QEvent* e) {
    // Dragging the frame by its border, within the window.
    if (watched == this) {
        if (e->type() == QEvent::MouseButtonPress) {
            grab_ = static_cast<QMouseEvent*>(e)->position().toPoint();
            grabbing_ = true;
            return true;
        }
        if (e->type() == QEvent::MouseMove && grabbing_) {
            const QPoint at = mapToParent(static_cast<QMouseEvent*>(e)->position().toPoint());
            QPoint to = at - grab_;
            const QWidget* p = parentWidget();
            const int pw = p ? p->width() : width(), ph = p ? p->height() : height();
            to.setX(std::clamp(to.x(), 0, std::max(0, pw - width())));
            to.setY(std::clamp(to.y(), 0, std::max(0, ph - height())));
            move(to);
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            grabbing_ = false;
            return true;
        }
    }
    return QFrame::eventFilter(watched, e);
}

}  // namespace wb
