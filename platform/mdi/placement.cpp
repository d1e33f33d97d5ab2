#include "placement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace platform {

void MoveInsideArea(QMdiSubWindow* sub, QPoint pos) {
    if (!sub) return;
    if (QMdiArea* area = sub->mdiArea()) {
        const QSize room = area->viewport()->size();
        pos.setX(std::max(0, std::min(pos.x(), room.width() - sub->width())));
        pos.setY(std::max(0, std::min(pos.y(), room.height() - sub->height())));
    }
    sub->move(pos);
}

}  // namespace platform
