#pragma once
// Small pieces shared by the set-up windows: the leading-number test and
// closing a window.
#include <QString>
#include <string>

#include "workbench/widgets/widgetkit.h"

namespace wb {

// True when the text begins (after blanks) with a number.
bool HasLeadingNumber(const QString& text);

// Closes a window, or the MDI child frame around it.
void CloseForm(QWidget* form);

}  // namespace wb
