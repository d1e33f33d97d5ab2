#pragma once
// Where a child window of the MDI area opens.
#include <QPoint>

class QMdiSubWindow;

namespace platform {

// Moves sub to pos, or as near to it as keeps the whole window inside the
// visible part of its area; a window larger than the area keeps its top left
// corner inside. Without an area it only moves.
void MoveInsideArea(QMdiSubWindow* sub, QPoint pos);

}  // namespace platform
