#pragma once
// What the calculation windows share: closing themselves and the text
// conversions at the Qt boundary.
#include <QString>
#include <string>

#include "workbench/widgets/widgetkit.h"

class QWidget;

namespace wb {

namespace calc {

// Unloads the window after the current event has been handled (a window may
// ask for its own unloading); without a main window it just closes.
void UnloadLater(QWidget* self);

inline QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }
// Display name of component i (Latin-1 in the state).
QString ComponentName(int i);

// Background (and text) colour of a box or label.
void SetColours(QWidget* w, int r, int g, int b, bool whiteText = false);
void ClearColours(QWidget* w);

}  // namespace calc
}  // namespace wb
