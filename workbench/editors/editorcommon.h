#pragma once
// Number texts and keys shared by the two point editors.
#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace wb {

// A cell text: the general number form of the locale (its decimal sign).
QString CellNumber(double v);
// A box text written by the window: decimal point, blank for the sign.
QString BoxNumber(double v, int digits = 7);
// The leading number of a box or cell text; "," read as ".".
double ReadNumber(const QString& text);
// A key event as the character code of the key filters (13 Enter,
// 8 Backspace, 127 Delete, 22 Ctrl+V, 3 Ctrl+C); 0 for keys without one.
int KeyAscii(const QKeyEvent* e);
// Places a form of its own size: as an MDI child its sub-window takes that
// size within the area, else the form stands on the screen. Horizontally
// centred, or with rightMargin (pixels) to the right edge when given.
void PlaceForm(QWidget* form, int top, int rightMargin = -1);
// Beep of a refused command.
void Beep();
// Clipboard text.
QString ClipboardText();
void SetClipboardText(const QString& text);

}  // namespace wb
