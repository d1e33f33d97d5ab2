#pragma once
// Number texts and keys shared by the two point editors.
#include <QString>

class QKeyEvent;
class QLineEdit;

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
// Beep of a refused command.
void Beep();
// Clipboard text.
QString ClipboardText();
void SetClipboardText(const QString& text);

}  // namespace wb
