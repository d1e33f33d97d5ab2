/*
 * Implements the number box, the clickable label and small helpers of the set-up windows. Typed
 * keys pass a filter before QLineEdit handles them, but pasted text and text set by code do not,
 * so a box need not hold a number. HasLeadingNumber tells whether it does, and BoxValue reads it.
 */
#include "setupwidgets.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTimer>

#include "common/numformat.h"
#include "shell/mdiostrel.h"
#include "wbcore/helpers.h"

namespace wb {

NumberBox::NumberBox(QWidget* parent, bool numeric) : QLineEdit(parent), numeric_(numeric) {}

void NumberBox::SetTextSilently(const QString& text) {
    // The earlier blocking state is put back rather than false, so a call made while signals are
    // already blocked does not unblock them.
    const bool old = blockSignals(true);
    setText(text);
    blockSignals(old);
}

void NumberBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit enterPressed();
        e->accept();
        return;
    }
    if (!numeric_ || e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste) ||
        (e->modifiers() & Qt::ControlModifier)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QString t = e->text();
    if (t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() != 127) {
        // Characters above 255 reach the filter as 0. The filter may change key in place, and a
        // changed key is inserted by hand because the event still carries the typed character.
        int key = t[0].unicode() < 256 ? t[0].unicode() : 0;
        if (!wbcore::FilterNumericKey(key)) {
            e->accept();
            return;
        }
        if (key != t[0].unicode()) {
            insert(QString(QChar(key)));
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void NumberBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Selecting waits for the event loop, since the mouse press that gave the focus would clear a
    // selection made at once.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

void ClickLabel::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    if (isEnabled()) emit clicked();
}

QString NumText(double v, bool single) {
    return QString::fromStdString(
        common::PlainNumber(v, single ? common::kSingleDigits : common::kDoubleDigits));
}

double BoxValue(const QString& text) { return common::LeadingNumber(text.toStdString()); }

bool HasLeadingNumber(const QString& text) {
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < text.size() && text[i] == '.') ++i;
    // One sign and one point may precede the digit: "-.5" passes, "- 5" and "." do not.
    return i < text.size() && text[i].isDigit();
}

void CloseForm(QWidget* form) {
    if (!form) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        sub->close();
    else
        form->close();
}

platform::FormRegistry* Forms() {
    mdiOstrel* m = MainWindow();
    return m ? &m->Forms() : nullptr;
}

}  // namespace wb
