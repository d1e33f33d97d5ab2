#pragma once
// What the calculation windows share: reaching other windows by form name.
#include <QString>
#include <string>

#include "platform/codepage/qtext.h"
#include "workbench/widgets/widgetkit.h"

class QWidget;

namespace wb {

class mdiOstrel;

namespace calc {

// Windows of the main window by form name; without a main window nothing is
// loaded and nothing can be shown.
QWidget* ShowForm(const char* name);
void UnloadForm(const char* name);
QWidget* LoadedForm(const char* name);
// Unloads the window after the current event has been handled (a window may
// ask for its own unloading).
void UnloadFormLater(const char* name);

using platform::Q;
// Display name of component i.
QString ComponentName(int i);

// Background (and text) colour of a box or label.
void SetColours(QWidget* w, int r, int g, int b, bool whiteText = false);
void ClearColours(QWidget* w);

}  // namespace calc
}  // namespace wb
