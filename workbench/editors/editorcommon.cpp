#include "workbench/editors/editorcommon.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

#include "common/numformat.h"
#include "platform/grid/grid.h"
#include "wbcore/numtext.h"
#include "workbench/shell/appstate.h"

namespace wb {

QString CellNumber(float v) {
    return QString::fromStdString(wbcore::FormatLocaleSingle(v, WS().DecimalComma != 0));
}

bool CellValue(const QString& text, float& value, QString& why) {
    if (text.trimmed().isEmpty()) {
        value = 0;
        return true;
    }
    if (!IsCompleteNumber(text)) {
        why = QStringLiteral("keine Zahl");
        return false;
    }
    if (!common::RoundToSingle(ReadNumber(text), value)) {
        why = QStringLiteral("zu groß (Betrag höchstens 3.4E+38)");
        return false;
    }
    return true;
}

namespace {

QString Shown(const QString& text) {
    QString shown = text.simplified();
    if (shown.size() > 40) shown = shown.left(39) + QChar(0x2026);
    return shown;
}

QString Refusal(const char* lead, int row, const QString& head, const QString& text,
                const QString& why) {
    return QStringLiteral("%1: Zeile %2, Spalte %3: „%4“ ist %5.")
        .arg(QString::fromUtf8(lead))
        .arg(row + 1)
        .arg(head.trimmed(), Shown(text), why);
}

}  // namespace

QString PointRefusal(const char* lead, int row, const QString& head, const QString& text,
                     const std::string& why) {
    if (head.isEmpty())
        return QStringLiteral("%1: Zeile %2: %3.")
            .arg(QString::fromUtf8(lead))
            .arg(row + 1)
            .arg(QString::fromStdString(why));
    return QStringLiteral("%1: Zeile %2, Spalte %3: „%4“ – %5.")
        .arg(QString::fromUtf8(lead))
        .arg(row + 1)
        .arg(head.trimmed(), Shown(text), QString::fromStdString(why));
}

bool TypedCellValue(platform::Grid& grid, int row, int col, const QStringList& heads, float kept,
                    float& value) {
    const QString typed = grid.Text(row, col);
    QString why;
    if (CellValue(typed, value, why)) return true;
    grid.SetText(row, col, CellNumber(kept));
    UI().ShowMessage(
        wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
        Refusal("Nicht übernommen", row, heads.value(col - 2), typed, why).toStdString());
    return false;
}

bool ReadPastedBlock(const platform::Grid& grid, const QString& text, int lastCol,
                     const QStringList& heads, PastedBlock& block) {
    const QStringList lines = platform::Grid::BlockLines(text);
    const int row = std::max(grid.Row(), 0);
    const int col = std::max(grid.Col(), 2);
    block.row = row;
    if (row + lines.size() > 32767) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         QStringLiteral("Nichts eingefügt: ab Zeile %1 ist nur Platz für %2 der "
                                        "%3 Zeilen (höchstens 32767 Zeilen).")
                             .arg(row + 1)
                             .arg(32767 - row)
                             .arg(lines.size())
                             .toStdString());
        return false;
    }
    block.rowsNeeded = row + static_cast<int>(lines.size());
    block.cells.clear();
    for (int i = 0; i < lines.size(); ++i) {
        QStringList fields = lines[i].split(QLatin1Char('\t'));
        // Blank fields beyond the last column carry nothing; any other field
        // there would be lost.
        const int room = lastCol - col + 1;
        while (fields.size() > room && fields.last().trimmed().isEmpty()) fields.removeLast();
        if (fields.size() > room) {
            UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                             QStringLiteral("Nichts eingefügt: Zeile %1 hat %2 Werte, ab Spalte "
                                            "%3 ist nur Platz für %4; „%5“ ginge verloren.")
                                 .arg(row + i + 1)
                                 .arg(fields.size())
                                 .arg(heads.value(col - 2).trimmed())
                                 .arg(room)
                                 .arg(Shown(fields.mid(room).join(QLatin1Char(' '))))
                                 .toStdString());
            return false;
        }
        for (int k = 0; k < fields.size(); ++k) {
            PastedCell cell{row + i, col + k, 0};
            QString why;
            if (!CellValue(fields[k], cell.value, why)) {
                UI().ShowMessage(
                    wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                    Refusal("Nichts eingefügt", row + i, heads.value(col + k - 2), fields[k], why)
                        .toStdString());
                return false;
            }
            block.cells.push_back(cell);
        }
    }
    return true;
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

QPushButton* EditorButton(QWidget* parent, const char* name, const QString& caption,
                          const QString& tip) {
    auto* b = Named<QPushButton>(parent, name, caption);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

void InputModeButtons(QWidget* frame, QWidget* form, QRadioButton* (&modes)[2],
                      const std::function<void(int)>& clicked) {
    modes[0] = Named<QRadioButton>(frame, "optInputMode0", QStringLiteral("Zufügen"));
    modes[1] = Named<QRadioButton>(frame, "optInputMode1", QStringLiteral("Editieren"));
    GroupOptions(form, modes, clicked);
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

void ChainNumberBoxes(std::span<NumberBox* const> boxes, const std::function<void()>& commit) {
    const std::size_t n = boxes.size();
    for (std::size_t i = 0; i < n; ++i) {
        NumberBox* box = boxes[i];
        QObject::connect(box, &NumberBox::plusPressed, box, commit);
        QObject::connect(box, &NumberBox::enterPressed, box, [boxes, i, n, commit] {
            if (i + 1 == n) {
                commit();
                boxes[0]->setFocus();
            } else {
                boxes[i + 1]->setFocus();
            }
        });
    }
}

}  // namespace wb
