#pragma once
// Child windows of the MDI area with a fixed tool-window frame: a title with
// the close button alone (or none), no minimise or maximise button, a size
// the window's contents give it that the user cannot drag, and never
// maximised, also while the area's other windows are.
class QMdiSubWindow;

namespace platform {

// Gives sub that frame and its contents' size. Call before it is shown.
void MakeFixedToolWindow(QMdiSubWindow* sub, bool closeButton = true);
bool IsFixedToolWindow(const QMdiSubWindow* sub);
// Sizes a child window to its contents at once: a fixed tool window exactly,
// but no larger than its area while the contents can do with less (it also
// follows them by itself once control is back in the event loop), another
// one as adjustSize does.
void FitToContents(QMdiSubWindow* sub);

}  // namespace platform
