#include "editorcommon.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QScreen>

#include "common/numformat.h"
#include "shell/appstate.h"

namespace wb {

QString CellNumber(double v) {
    return QString::fromStdString(
        common::GeneralNumber(v, common::kSingleDigits, WS().DecimalComma ? ',' : '.'));
}

QString BoxNumber(double v, int digits) {
    return QString::fromStdString(common::PlainNumber(v, digits));
}

double ReadNumber(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return common::LeadingNumber(t.toStdString());
}

int KeyAscii(const QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && e->key() == Qt::Key_V) return 22;
    if (ctrl && e->key() == Qt::Key_C) return 3;
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Delete:
            return 127;
        default:
            break;
    }
    if (ctrl) return 0;
    const QString t = e->text();
    return !t.isEmpty() && t[0].isPrint() ? t[0].unicode() : 0;
}

void PlaceForm(QWidget* form, int y, int rightMargin) {
    QWidget* top = form;
    int room = 0;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        top = sub;
        sub->adjustSize();
        room = sub->parentWidget() ? sub->parentWidget()->width() : 0;
    } else if (QScreen* s = form->screen()) {
        room = s->availableGeometry().width();
    }
    const int x = rightMargin >= 0 ? room - top->width() - rightMargin : (room - top->width()) / 2;
    top->move(std::max(0, x), y);
}

void Beep() { QApplication::beep(); }

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

void SetClipboardText(const QString& text) {
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace wb
