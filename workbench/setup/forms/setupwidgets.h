#pragma once
// Small pieces shared by the set-up windows: the number text form and
// closing a window.
#include <QString>
#include <string>

#include "workbench/widgets/widgetkit.h"

namespace wb {

// The number text of the set-up windows: " .5", "-1.25", " 1E-37".
QString NumText(double v, bool single = false);
// True when the text begins (after blanks) with a number.
bool HasLeadingNumber(const QString& text);

// Closes a window, or the MDI child frame around it.
void CloseForm(QWidget* form);

}  // namespace wb
