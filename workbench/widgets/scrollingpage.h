#pragma once
// A window's controls on a page that scrolls inside the window when the
// window gets less room than they need (a small screen, a large scale or
// font): every control stays within reach, none is cut off.
#include <QSize>

class QWidget;

namespace wb {

// Lays form out as one scroll area, without frame or margins, and returns
// the page inside it, on which the form's controls are laid out. The form's
// size hint is the page's whole size, at least `opening` (a design size),
// so it opens whole where there is room; its least size is that of the
// scroll bars.
QWidget* ScrollingPage(QWidget* form, QSize opening = {0, 0});

// Sets the size at least which a form made with ScrollingPage opens; false
// for a form without such a page.
bool SetOpeningSize(QWidget* form, QSize opening);

}  // namespace wb
