/*
 * Tells whether a text starts like a number and closes a form through its MDI frame when it has
 * one; the two functions are independent and keep no state.
 */
#include "workbench/setup/forms/setupwidgets.h"

#include <QMdiSubWindow>

#include "common/numformat.h"

namespace wb {

bool HasLeadingNumber(const QString& text) {
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && text[i].isDigit();
}

void CloseForm(QWidget* form) {
    if (!form) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        sub->close();
    else
        form->close();
}

}  // namespace wb
