#pragma once
// Where a child window of the MDI area, or a window of its own, opens.
#include <QPoint>

class QMdiSubWindow;
class QWidget;

namespace platform {

// A window that asks for more room than the visible part of its area (its
// size, or what its contents want) is made as large as the area, as far as
// its layout's least size allows; where its contents are cut in one
// direction they get a scroll bar's room in the other, as far as there is.
void FitInsideArea(QMdiSubWindow* sub);

// Moves sub to pos, or as near to it as keeps the whole window inside the
// visible part of its area, after FitInsideArea; one that stays larger
// keeps its top left corner inside. Without an area it only moves.
void MoveInsideArea(QMdiSubWindow* sub, QPoint pos);

// The same for a window of its own on its screen's available area, its
// title bar counted. A window of a fixed size (here and above) keeps it
// fixed at the size it gets.
void MoveOnScreen(QWidget* window, QPoint pos);

// A window of its own placed beside the child window `sub` of an area. Where
// the screen has room for `sub` at least `leastWidth` wide and the window at
// its right, the window stands there at the height of sub's top, sub made
// narrower where it reached under it. Elsewhere the window goes to the
// screen's right edge with its top no higher than `clearBelow` (a screen y:
// what lies above stays clear, sub's title bar say), made no larger than
// the screen below that leaves.
void PlaceBeside(QMdiSubWindow* sub, QWidget* window, int leastWidth, int clearBelow);

// A window of its own that asks for more room than its screen's available
// area (title bar counted) is made as large as that area, as far as its
// layout's least size allows; Qt then places it.
void FitOnScreen(QWidget* window);
// The same for a window at its size hint (a dialog Qt then centres on its
// parent).
void SizeForScreen(QWidget* window);

}  // namespace platform
