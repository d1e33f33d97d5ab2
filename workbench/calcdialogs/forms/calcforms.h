#pragma once
// What the calculation windows share: closing themselves, component names,
// box colours.
#include <QString>
#include <string>

#include "platform/codepage/qtext.h"
#include "workbench/widgets/widgetkit.h"

class QWidget;

namespace wb {

namespace calc {

// Unloads the window after the current event has been handled (a window may
// ask for its own unloading); without a main window it just closes.
void UnloadLater(QWidget* self);

using platform::Q;
// Display name of component i.
QString ComponentName(int i);

// Background (and text) colour of a box or label.
void SetColours(QWidget* w, int r, int g, int b, bool whiteText = false);
void ClearColours(QWidget* w);

}  // namespace calc
}  // namespace wb
