#include "editorcommon.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include "common/numformat.h"
#include "platform/grid/grid.h"
#include "shell/appstate.h"
#include "wbcore/helpers.h"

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

QPushButton* EditorButton(QWidget* parent, const char* name, const QString& caption, int x, int y,
                          int w, int h, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

void EscClicks(QWidget* form, QPushButton* close) {
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), form);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(esc, &QShortcut::activated, close, &QPushButton::click);
}

void AddEmptyListRow(platform::Grid* grid) {
    grid->AddRow(QStringLiteral("\t\tleere Liste"));
    grid->SetCurrent(0, 2);
}

bool GridCommandKey(int keyCode, int shift, const std::function<void()>& copy,
                    const std::function<void()>& paste, const std::function<void()>& erase) {
    if (keyCode == 67 && shift == 2) {
        copy();
        return true;
    }
    if (keyCode == 86 && shift == 2) {
        paste();
        return true;
    }
    if (keyCode == 46) {
        erase();
        return true;
    }
    return false;
}

bool NumberBoxEvent(std::span<QLineEdit* const> boxes, int index, QEvent* e,
                    const std::function<void()>& commit) {
    QLineEdit* box = boxes[static_cast<std::size_t>(index)];
    if (e->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    int key = KeyAscii(static_cast<QKeyEvent*>(e));
    if (key == 0 || key == 22 || key == 3) return false;
    const int typed = key;
    if (!wbcore::FilterNumericKey(key)) {
        if (typed == '+') commit();
        return true;
    }
    if (key == 13) {
        if (index + 1 == static_cast<int>(boxes.size())) {
            commit();
            boxes[0]->setFocus();
        } else {
            boxes[static_cast<std::size_t>(index) + 1]->setFocus();
        }
        return true;
    }
    if (key != typed) {
        box->insert(QString(QChar(key)));
        return true;
    }
    return false;
}

}  // namespace wb
