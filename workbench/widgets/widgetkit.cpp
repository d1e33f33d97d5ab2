#include "workbench/widgets/widgetkit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <cfloat>
#include <cmath>

#include "common/numformat.h"
#include "wbcore/dialogs.h"
#include "wbcore/helpers.h"
#include "wbcore/numtext.h"
#include "workbench/widgets/scrollingpage.h"

namespace wb {

QString PlainText(double v, int digits) {
    return QString::fromStdString(wbcore::FormatPlain(v, digits));
}
QString PlainSingleText(double v) { return QString::fromStdString(wbcore::PlainSingle(v)); }
QString ShortestText(float v) { return QString::fromStdString(wbcore::FormatShortest(v)); }

namespace {

struct NumberShape {
    bool prefix = false;    // the text may still grow into a number
    bool complete = false;  // the text is one finished number
};

// Box text as the number scanner reads it: the comma as the point.
std::string NumberText(QStringView t) {
    QString s = t.toString();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s.toStdString();
}

// The shape of the text alone, whatever its value.
NumberShape SyntaxOf(QStringView t) {
    const qsizetype n = t.size();
    qsizetype i = 0;
    const auto digits = [&] {
        qsizetype d = 0;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) ++i, ++d;
        return d;
    };
    while (i < n && t[i] == u' ') ++i;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) ++i;
    qsizetype mantissa = digits();
    if (i < n && (t[i] == u'.' || t[i] == u',')) {
        ++i;
        mantissa += digits();
    }
    bool exponentOpen = false;
    if (i < n && (t[i] == u'E' || t[i] == u'e')) {
        if (mantissa == 0) return {};
        ++i;
        if (i < n && (t[i] == u'-' || t[i] == u'+')) ++i;
        exponentOpen = digits() == 0;
    }
    const bool complete = mantissa > 0 && !exponentOpen;
    if (i < n && complete)
        while (i < n && t[i] == u' ') ++i;
    if (i < n) return {};
    return {true, complete};
}

// A number beyond the double range ("1e999") is no number: it would be read
// as 0. So is one beyond the box's own limit.
bool TooLarge(QStringView t, double maxMagnitude) {
    double value = 0;
    return !common::ScanLeadingNumber(NumberText(t), value) || std::fabs(value) > maxMagnitude;
}

// The digits after the decimal sign of a number text (before its exponent).
int DecimalsOf(QStringView t) {
    qsizetype i = t.indexOf(u'.');
    if (i < 0) i = t.indexOf(u',');
    if (i < 0) return 0;
    int d = 0;
    for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) ++d;
    return d;
}

NumberShape ShapeOf(QStringView t, double maxMagnitude = DBL_MAX) {
    const NumberShape shape = SyntaxOf(t);
    if (shape.complete && TooLarge(t, maxMagnitude)) return {};
    return shape;
}

// A number text with the box's decimal sign in place of either sign.
void ToDecimalSign(QString& text, bool decimalComma) {
    if (decimalComma)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        text.replace(QLatin1Char(','), QLatin1Char('.'));
}

// Number boxes hold number texts only, with the box's decimal sign.
class NumberValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        ToDecimalSign(input, decimalComma);
        if (maxDecimals >= 0 && DecimalsOf(input) > maxDecimals) return Invalid;
        return ShapeOf(input, maxMagnitude).prefix ? Acceptable : Invalid;
    }
    double maxMagnitude = DBL_MAX;
    int maxDecimals = -1;  // no limit
    bool decimalComma = false;
};

bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

void SelectAllSoon(QLineEdit* box) {
    QTimer::singleShot(0, box, [p = QPointer<QLineEdit>(box)] {
        if (p) p->selectAll();
    });
}

}  // namespace

bool IsNumberPrefix(QStringView text) { return ShapeOf(text).prefix; }

bool IsCompleteNumber(QStringView text) { return ShapeOf(text).complete; }

double ReadNumber(const QString& text) { return common::LeadingNumber(NumberText(text)); }

// --- NumberBox -----------------------------------------------------------------

NumberBox::NumberBox(QWidget* parent) : NumberBox(QString(), parent) {}

NumberBox::NumberBox(const QString& text, QWidget* parent) : QLineEdit(parent) {
    validator_ = new NumberValidator(this);
    setValidator(validator_);
    setAcceptDrops(false);
    if (!text.isEmpty()) setText(text);
    // A text set by the program starts a new edit.
    connect(this, &QLineEdit::textChanged, this, [this] { refusedUntilEdit_ = false; });
}

double NumberBox::Value() const { return ReadNumber(text()); }

void NumberBox::SetMaxMagnitude(double limit) {
    static_cast<NumberValidator*>(validator_)->maxMagnitude = limit;
}

void NumberBox::SetMaxDecimals(int decimals) {
    static_cast<NumberValidator*>(validator_)->maxDecimals = decimals;
}

void NumberBox::SetDecimalComma(bool decimalComma) {
    static_cast<NumberValidator*>(validator_)->decimalComma = decimalComma;
}

void NumberBox::SetSelectOnFocus(std::function<bool()> predicate) {
    selectOnFocus_ = std::move(predicate);
}

QString NumberBox::textWith(const QString& inserted) const {
    QString result = text();
    int at = cursorPosition();
    if (hasSelectedText()) {
        at = selectionStart();
        result.remove(at, static_cast<int>(selectedText().size()));
    }
    return result.insert(at, inserted);
}

void NumberBox::refuse(const QString& message) {
    lastRefusal_ = message;
    QApplication::beep();
    QToolTip::showText(mapToGlobal(QPoint(0, height())), lastRefusal_, this);
    emit pasteRefused(lastRefusal_);
}

bool NumberBox::PasteText(const QString& pasted) {
    refusedUntilEdit_ = false;
    QString t = pasted.trimmed();
    ToDecimalSign(t, static_cast<NumberValidator*>(validator_)->decimalComma);
    const QString result = textWith(t);
    const double limit = static_cast<NumberValidator*>(validator_)->maxMagnitude;
    const int decimals = static_cast<NumberValidator*>(validator_)->maxDecimals;
    const bool tooManyDecimals = decimals >= 0 && DecimalsOf(result) > decimals;
    if (!t.isEmpty() && ShapeOf(result, limit).complete && !tooManyDecimals) {
        lastRefusal_.clear();
        insert(t);
        return true;
    }
    QString shown = pasted.simplified();
    if (shown.size() > 40) shown = shown.left(39) + QChar(0x2026);
    refuse(tooManyDecimals && IsCompleteNumber(t)
               ? QStringLiteral("Nicht eingefügt: mit „%1“ hätte die Zahl mehr "
                                "Nachkommastellen, als dieses Feld hält (höchstens %2).")
                     .arg(shown)
                     .arg(decimals)
           : IsCompleteNumber(t) && std::fabs(ReadNumber(t)) > limit
               ? QStringLiteral("Nicht eingefügt: „%1“ ist zu groß für dieses Feld (Betrag "
                                "höchstens %2).")
                     .arg(shown, QString::number(limit, 'g', 2).toUpper())
           : IsCompleteNumber(t)
               ? QStringLiteral("Nicht eingefügt: mit „%1“ stünde keine Zahl im Feld.").arg(shown)
               : QStringLiteral("Nicht eingefügt: „%1“ ist keine Zahl.").arg(shown));
    return false;
}

void NumberBox::keyPressEvent(QKeyEvent* e) {
    // Enter belongs to the window when it asks for it, else to the line edit
    // (editingFinished, a dialog's default button).
    if (IsEnter(e) && isSignalConnected(QMetaMethod::fromSignal(&NumberBox::enterPressed))) {
        emit enterPressed();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        if (!isReadOnly()) PasteText(QGuiApplication::clipboard()->text());
        e->accept();
        return;
    }
    const QString t = e->text();
    if ((e->modifiers() & Qt::ControlModifier) || t.size() != 1 || t[0].unicode() < 32 ||
        t[0].unicode() == 127) {
        refusedUntilEdit_ = false;
        QLineEdit::keyPressEvent(e);  // editing, cursor and shortcut keys
        return;
    }
    // The keys typed after a refused one belong to the refused number.
    if (refusedUntilEdit_) {
        QApplication::beep();
        e->accept();
        return;
    }
    const char16_t typed = t[0].unicode();
    // Before the first typed key of an edit, or one typed over the whole
    // text, the box shows a kept value.
    if (!isModified() || selectedText() == text()) keptText_ = text();
    // "+" right after the E is the exponent's sign; elsewhere it is reported.
    const bool exponentSign = typed == u'+' && [this] {
        const int at = hasSelectedText() ? selectionStart() : cursorPosition();
        return at > 0 && (text()[at - 1] == u'E' || text()[at - 1] == u'e');
    }();
    if (typed == u'+' && !exponentSign) {
        emit plusPressed();
        e->accept();
        return;
    }
    int key = typed < 128 ? typed : 0;
    if (!exponentSign && !wbcore::FilterNumericKey(key)) {
        e->accept();
        return;
    }
    if (key == '.' && static_cast<NumberValidator*>(validator_)->decimalComma) key = ',';
    if (refusedAsTooLarge(QString(QChar(key))) || refusedForDecimals(QString(QChar(key)))) {
        e->accept();
        return;
    }
    if (key != typed) {
        insert(QString(QChar(key)));
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

bool NumberBox::refusedAsTooLarge(const QString& typed) {
    const QString result = textWith(typed);
    const double limit = static_cast<NumberValidator*>(validator_)->maxMagnitude;
    if (!SyntaxOf(result).complete || !TooLarge(result, limit)) return false;
    // The number typed so far is no other number: the box shows its kept value again.
    setText(keptText_);
    selectAll();
    refusedUntilEdit_ = true;
    refuse(
        QStringLiteral("Nicht übernommen: „%1“ ist zu groß für dieses Feld (Betrag höchstens %2).")
            .arg(result.trimmed(), QString::number(limit, 'g', 2).toUpper()));
    return true;
}

bool NumberBox::refusedForDecimals(const QString& typed) {
    const int decimals = static_cast<NumberValidator*>(validator_)->maxDecimals;
    const QString result = textWith(typed);
    if (decimals < 0 || DecimalsOf(result) <= decimals) return false;
    // The key alone goes; the box keeps the number typed so far.
    refuse(QStringLiteral("Nicht übernommen: „%1“ hat mehr Nachkommastellen, als dieses Feld "
                          "hält (höchstens %2).")
               .arg(result.trimmed())
               .arg(decimals));
    return true;
}

void NumberBox::mousePressEvent(QMouseEvent* e) {
    refusedUntilEdit_ = false;
    QLineEdit::mousePressEvent(e);
}

void NumberBox::focusInEvent(QFocusEvent* e) {
    refusedUntilEdit_ = false;
    keptText_ = text();
    QLineEdit::focusInEvent(e);
    if (!selectOnFocus_ || selectOnFocus_()) SelectAllSoon(this);
}

void NumberBox::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    const QString pasteCaption = QLineEdit::tr("&Paste");
    for (QAction* a : menu->actions()) {
        if (a->objectName() != QLatin1String("edit-paste") && !a->text().startsWith(pasteCaption))
            continue;
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        connect(a, &QAction::triggered, this,
                [this] { PasteText(QGuiApplication::clipboard()->text()); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void NumberBox::dropEvent(QDropEvent* e) { e->ignore(); }

// --- TextBox -------------------------------------------------------------------

void TextBox::keyPressEvent(QKeyEvent* e) {
    if (IsEnter(e)) {
        emit enterPressed();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    SelectAllSoon(this);
}

// --- ClickLabel ----------------------------------------------------------------

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && isEnabled()) emit clicked();
}

QString IndexedName(const char* base, int i) { return QStringLiteral("%1(%2)").arg(base).arg(i); }
QString NumberedName(const char* base, int i) { return QStringLiteral("%1%2").arg(base).arg(i); }

void GroupOptions(QObject* owner, std::span<QRadioButton* const> buttons,
                  const std::function<void(int)>& clicked, int first) {
    auto* group = new QButtonGroup(owner);
    int k = first;
    for (QRadioButton* b : buttons) {
        group->addButton(b, k);
        if (clicked)
            QObject::connect(b, &QRadioButton::clicked, owner, [clicked, k] { clicked(k); });
        ++k;
    }
}

void SetLeastSize(QWidget* form, QSize least) {
    if (SetOpeningSize(form, least)) return;
    QSize need = least;
    if (QLayout* l = form->layout()) {
        l->invalidate();
        need = need.expandedTo(l->minimumSize());
    }
    form->setMinimumSize(need);
}

// --- colour buttons and labelled bars -------------------------------------------

void SetButtonColour(QAbstractButton* b, const QColor& c) {
    b->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
    b->setProperty("colour", c);
}

QColor ButtonColour(const QAbstractButton* b) { return b->property("colour").value<QColor>(); }

bool PickColour(wbcore::Dialogs& ui, const QColor& start, QColor& chosen) {
    std::uint32_t rgb = static_cast<std::uint32_t>(start.rgb()) & 0xFFFFFFu;
    if (!ui.ChooseColor(rgb)) return false;
    chosen = QColor::fromRgb(static_cast<QRgb>(rgb | 0xFF000000u));
    return true;
}

LabelledBar::LabelledBar(const QString& caption, Qt::Orientation o, const char* name,
                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QString::fromUtf8(name) + QStringLiteral("Row"));
    caption_ = new QLabel(caption, this);
    bar_ = new QScrollBar(o, this);
    bar_->setObjectName(QString::fromUtf8(name));
    auto* l = new QBoxLayout(QBoxLayout::TopToBottom, this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    if (o == Qt::Vertical) {
        caption_->setAlignment(Qt::AlignHCenter);
        l->addWidget(caption_);
        l->addWidget(bar_, 1, Qt::AlignHCenter);
    } else {
        l->addWidget(caption_);
        l->addWidget(bar_);
    }
}

}  // namespace wb
