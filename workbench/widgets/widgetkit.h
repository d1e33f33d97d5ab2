#pragma once
// The small widget kit every window builds with: the number box, a text box
// that reports Enter, a clickable label, named controls, groups of option
// buttons, colour buttons and labelled bars, and the one reader of number
// texts.
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringView>
#include <QWidget>
#include <functional>
#include <span>

#include "platform/fonts/fixedpitch.h"

class QAbstractButton;
class QRadioButton;
class QValidator;
class QColor;
class QScrollBar;

namespace wbcore {
class Dialogs;
}

namespace wb {

// True when text may stand in a number box: blanks, an optional sign,
// digits with at most one point, and an exponent (E or e, optional sign,
// digits) after at least one digit; the number may still be unfinished
// ("", "-", "1.", "1E-"). A comma counts as the point. A number beyond the
// double range ("1e999") is neither.
bool IsNumberPrefix(QStringView text);
// True when text is one finished number within the double range (blanks
// around it allowed).
bool IsCompleteNumber(QStringView text);
// The leading number of a box or cell text, a comma read as the point
// ("3,5" reads 3.5); 0 when there is none.
double ReadNumber(const QString& text);

// Number texts of boxes, labels and lists, over the formatters of
// wbcore/numtext.h: the short form (" .5", "-1.25", " 1E-37") with `digits`
// significant digits (7 or 15); the short form of v kept as a float (0 beyond
// its range); the shortest text that reads back as the same float ("0.1",
// "1e-05").
QString PlainText(double v, int digits = 7);
QString PlainSingleText(double v);
QString ShortestText(float v);

// The number box of the workbench. Keys pass the numeric key filter
// (digits, E, e, comma, point, minus, Enter, Backspace, Delete; either
// decimal sign becomes the box's own, SetDecimalComma); an edit that would
// leave a text other than a number, or the beginning of one, is refused, so
// the box always shows the value it stores. A paste (keys, context menu,
// drop) is taken only when the whole result is a number; else it is refused
// with a message beside the box. A typed key that would make the number too
// large (SetMaxMagnitude, or beyond a double) is refused with that message,
// and the box shows again the text it had before the edit, so that it never
// keeps a part of the number; the characters typed after it are refused too,
// until an editing or cursor key, a click, the focus or a text set by the
// program starts a new edit.
// Enter is consumed and reported when enterPressed is connected (else the
// line edit takes it); "+" is the exponent's sign right after an E, else it
// is refused and reported (the editors take it as "commit"). The whole text
// is selected when the box gets the focus, unless a selectOnFocus predicate
// says no.
class NumberBox : public QLineEdit {
    Q_OBJECT
    friend struct TestProbe;

public:
    explicit NumberBox(QWidget* parent = nullptr);
    NumberBox(const QString& text, QWidget* parent);

    // The number the box shows (ReadNumber of its text).
    double Value() const;
    // The largest magnitude the box takes (a field stored as a float:
    // FLT_MAX); a larger number is refused like text that is no number.
    void SetMaxMagnitude(double limit);
    // The most digits after the decimal sign the box takes; a key or paste
    // that would give more is refused with the reason.
    void SetMaxDecimals(int decimals);
    // The decimal sign the box shows: a typed or pasted point or comma
    // becomes it (a point unless set).
    void SetDecimalComma(bool decimalComma);
    void SetSelectOnFocus(std::function<bool()> predicate);

    // Inserts text at the cursor as a paste does: the whole box text must
    // stay a number (either decimal sign becomes the box's own, blanks
    // around are dropped). False, with the message shown, when it was
    // refused.
    bool PasteText(const QString& text);

signals:
    void enterPressed();
    void plusPressed();
    void pasteRefused(const QString& message);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // The box text with inserted at the cursor, in place of a selection.
    QString textWith(const QString& inserted) const;
    // The message beside the box, with a beep and pasteRefused.
    void refuse(const QString& message);
    // Refuses typed when the text would become a number beyond the limit.
    bool refusedAsTooLarge(const QString& typed);
    // Refuses typed when the number would get more decimals than the box takes.
    bool refusedForDecimals(const QString& typed);

    std::function<bool()> selectOnFocus_;
    QString lastRefusal_;
    QString keptText_;               // the text before the keys of this edit
    bool refusedUntilEdit_ = false;  // a key was refused: the rest of the number goes too
    QValidator* validator_ = nullptr;
};

// A one-line text box that reports Enter (and consumes it) and selects its
// text on focus; every key passes.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr) : QLineEdit(parent) {}

signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

// A label with a click (left button, when enabled).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A control with an object name (the name tests and links find it by) and
// its caption: Named<QPushButton>(parent, "cmdOK", "OK").
template <class W>
W* Named(QWidget* parent, const char* name, const QString& caption = {}) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    if constexpr (requires(W * x, const QString& s) { x->setText(s); }) {
        if (!caption.isEmpty()) w->setText(caption);
    } else if constexpr (requires(W * x, const QString& s) { x->setTitle(s); }) {
        if (!caption.isEmpty()) w->setTitle(caption);
    }
    return w;
}

// The name of control i of an array of controls: "base(i)"; of a numbered
// row of controls: "base" and i, as in "txtLegPoints3".
QString IndexedName(const char* base, int i);
QString NumberedName(const char* base, int i);

// Makes option buttons exclude each other in one group that owner keeps:
// button i has the id first + i there, and a click on it reports first + i
// to clicked (when given).
void GroupOptions(QObject* owner, std::span<QRadioButton* const> buttons,
                  const std::function<void(int)>& clicked = {}, int first = 0);

// The least size of a form with a layout: `least` (its twips size in
// pixels; 0 for no bound) or what the layout needs, whichever is larger. A
// plain minimum size would instead cap what the layout may ask for. A form
// whose controls lie on a scrolling page opens at least so large where
// there is room, and scrolls in less.
void SetLeastSize(QWidget* form, QSize least);

// The fixed-pitch font of lists and grids lined up with blanks.
using platform::FixedPitchFont;

// A colour button: its face filled with c, the text readable on it.
void SetButtonColour(QAbstractButton* b, const QColor& c);
// The colour a colour button shows.
QColor ButtonColour(const QAbstractButton* b);
// The colour dialog of the dialogs (so scripted tests answer it), starting
// from `start`; false on Cancel. The chosen colour is opaque.
bool PickColour(wbcore::Dialogs& ui, const QColor& start, QColor& chosen);

// A scroll bar with its caption: the caption above a horizontal bar, beside
// a vertical one. The bar is named name, the row name + "Row".
class LabelledBar : public QWidget {
    friend struct TestProbe;

public:
    LabelledBar(const QString& caption, Qt::Orientation o, const char* name,
                QWidget* parent = nullptr);
    QScrollBar* Bar() const { return bar_; }

private:
    QScrollBar* bar_;
    QLabel* caption_;
};

}  // namespace wb
