/*
 * Lets the user edit one chart text at a time: header, footer, x title or y title, selected by
 * textDesignTarget_. Open clears that number, loads the controls from the model, then sets the
 * number again, because the handlers use it to decide where to write. From then on the handlers
 * for text, position, background, border and font write into the selected text through
 * chart_.edit() inside a Batch. The two y axis option pairs write to the y axis whatever text is
 * selected. Closing hides the frame and reports to the host.
 */
#include "workbench/chart2d/graph2dtextframe.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/codepage/qtext.h"
#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using graph2d::Batch;

// Ctrl+Enter breaks the line; a plain Enter does nothing.
class LineBreakKeys : public QObject {
public:
    using QObject::QObject;
    // Returning true keeps the event from the text box, false lets it through, so all keys but
    // Return and the keypad's Enter work as usual.
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(ev);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        // The cast holds because the filter is installed on the text box schrift_ alone.
        auto* box = static_cast<QPlainTextEdit*>(obj);
        if (k->modifiers() & Qt::ControlModifier) {
            box->insertPlainText(QStringLiteral("\n"));
            // The cursor goes behind the whole text, not just behind the new break: a break put
            // between ab and cd leaves it after cd.
            box->moveCursor(QTextCursor::End);
        }
        // Both cases swallow the key, otherwise the text box would add a break of its own.
        return true;
    }
};

// Strips spaces only, so a line break at the end stops it. The isEmpty test comes first because
// back() must not be called on an empty string.
QString TrimRight(QString s) {
    while (!s.isEmpty() && s.back() == QLatin1Char(' ')) s.chop(1);
    return s;
}

}  // namespace

// Builds the controls without loading a text. The target stays 0 until Open or SetTarget, so
// signals before that change nothing in the four texts.
Graph2DTextFrame::Graph2DTextFrame(Graph2DFrameHost& host, chart2d::ChartView& chart,
                                   QWidget* parent)
    : QGroupBox(QStringLiteral("  Kopftext  "), parent), host_(host), chart_(chart) {
    setObjectName("fraSchrift");
    setGeometry(QRect(QPoint(0, 100), QSize(300, 150)));
    setAutoFillBackground(true);
    hide();
    // Replaces the 300 x 150 size set above; of that geometry only the position (0, 100) remains.
    resize(380, 260);
    auto* l = new QGridLayout(this);
    schrift_ = new QPlainTextEdit(this);
    schrift_->setObjectName("schrift");
    // installEventFilter takes no ownership, so the filter is made a child of the text box and is
    // deleted with it.
    schrift_->installEventFilter(new LineBreakKeys(schrift_));
    l->addWidget(schrift_, 0, 0, 1, 3);
    connect(schrift_, &QPlainTextEdit::textChanged, this, [this] { schrift_Change(); });
    // Grid: text in row 0 across three columns, position in column 0 over rows 1 and 2, background
    // in row 1, y options in row 2, buttons in row 3.
    l->addWidget(BuildPositionFrame(), 1, 0, 2, 1);
    l->addLayout(BuildBackgroundRow(), 1, 1, 1, 2);
    BuildYOrientation(l);
    auto* cmdFont = new QPushButton(QStringLiteral("Schriftart/-farbe"), this);
    cmdFont->setObjectName("cmdFont");
    cmdSchriftFertig_ = new QPushButton(QStringLiteral("Schließen"), this);
    cmdSchriftFertig_->setObjectName("cmdSchriftFertig");
    l->addWidget(cmdFont, 3, 1);
    l->addWidget(cmdSchriftFertig_, 3, 2);
    connect(cmdFont, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
    connect(cmdSchriftFertig_, &QPushButton::clicked, this, [this] { cmdSchriftFertig_Click(); });
}

QWidget* Graph2DTextFrame::BuildPositionFrame() {
    fraTextShift_ = new QGroupBox(QStringLiteral("Position"), this);
    fraTextShift_->setObjectName("fraTextShift");
    auto* sl = new QHBoxLayout(fraTextShift_);
    HScroll1_ = new QScrollBar(Qt::Horizontal, fraTextShift_);
    HScroll1_->setObjectName("HScroll1");
    VScroll1_ = new QScrollBar(Qt::Vertical, fraTextShift_);
    VScroll1_->setObjectName("VScroll1");
    for (QScrollBar* b : {HScroll1_, VScroll1_}) {
        // The range also limits what Open can show: QScrollBar holds a position of 950 at 800.
        b->setRange(0, 800);
        b->setSingleStep(3);
        sl->addWidget(b);
    }
    connect(HScroll1_, &QScrollBar::valueChanged, this, [this](int v) { HScroll1_Change(v); });
    connect(VScroll1_, &QScrollBar::valueChanged, this, [this](int v) { VScroll1_Change(v); });
    return fraTextShift_;
}

// The returned layout has no parent yet; addLayout in the constructor takes it over.
QLayout* Graph2DTextFrame::BuildBackgroundRow() {
    cmdSchriftHFarbe_ = new QPushButton(this);
    cmdSchriftHFarbe_->setObjectName("cmdSchriftHFarbe");
    cmdSchriftHFarbe_->setFixedSize(40, 20);
    SetButtonColour(cmdSchriftHFarbe_, Qt::white);
    cmdSchriftHFarbe_->setProperty("colour", QColor(Qt::white));
    Label60_ = new QLabel(QStringLiteral("Hintergrundfarbe "), this);
    chkTextFrame_ = new QCheckBox(QStringLiteral("gerahmt"), this);
    chkTextFrame_->setObjectName("chkTextFrame");
    auto* bg = new QHBoxLayout;
    bg->addWidget(cmdSchriftHFarbe_);
    bg->addWidget(Label60_);
    bg->addWidget(chkTextFrame_);
    connect(cmdSchriftHFarbe_, &QPushButton::clicked, this, [this] { cmdSchriftHFarbe_Click(); });
    // clicked comes from the user and not from setChecked, so Open can set the box without writing
    // a border.
    connect(chkTextFrame_, &QCheckBox::clicked, this, [this] { chkTextFrame_Click(); });
    return bg;
}

// The two option pairs of the y axis numbers and title.
void Graph2DTextFrame::BuildYOrientation(QGridLayout* l) {
    // Makes one group box with two options. The handler is a member function pointer that receives
    // 0 for the first option and 1 for the second; checked is the option marked at the start.
    auto pair = [this](const char* name, const char* caption, const char* a, const char* b,
                       const char* optName, auto handler, int checked) {
        auto* g = new QGroupBox(QString::fromUtf8(caption), this);
        g->setObjectName(name);
        auto* gl = new QVBoxLayout(g);
        const char* texts[] = {a, b};
        for (int j = 0; j < 2; ++j) {
            // Radio buttons exclude each other within one parent, so each pair needs its own group
            // box as parent.
            auto* o = new QRadioButton(QString::fromUtf8(texts[j]), g);
            o->setObjectName(QStringLiteral("%1%2").arg(optName).arg(j));
            o->setChecked(j == checked);
            gl->addWidget(o);
            connect(o, &QRadioButton::clicked, this, [this, handler, j] { (this->*handler)(j); });
        }
        return g;
    };
    fraYZiff_ = pair("fraYZiff", "Y-Ziffern", "horizontal", "vertikal", "optOrientYAxZiff",
                     &Graph2DTextFrame::optOrientYAxZiff_Click, 0);
    fraYText_ = pair("fraYText", "Y-Achs-Text", "horiz. oben", "vertikal", "optOrientYAxText",
                     &Graph2DTextFrame::optOrientYAxText_Click, 1);
    l->addWidget(fraYZiff_, 2, 1);
    l->addWidget(fraYText_, 2, 2);
}

// Expects 1 to 4: in the branches below, any other number up to 2 would load the footer and any
// above 3 the y title. It fills the frame but does not show it.
void Graph2DTextFrame::Open(int index) {
    textDesignTarget_ = 0;  // no write-back while the controls are filled
    const chart2d::ChartModel& m = chart_.model();
    Label60_->setEnabled(true);
    cmdSchriftHFarbe_->setEnabled(true);
    fraTextShift_->setEnabled(index <= 2);
    fraYText_->setEnabled(index == 4);
    fraYZiff_->setEnabled(index == 4);
    chkTextFrame_->setEnabled(index <= 2);
    QString text;
    if (index <= 2) {
        const chart2d::TextBox& t = index == 1 ? m.header : m.footer;
        setTitle(index == 1 ? QStringLiteral("Kopftext gestalten")
                            : QStringLiteral("Fußzeilentext gestalten"));
        text = TrimRight(t.text);
        // Any border other than None shows as ticked; the box does not tell which kind it is.
        chkTextFrame_->setChecked(t.border != chart2d::Border::None);
        SetButtonColour(cmdSchriftHFarbe_, t.background);
    } else {
        setTitle(index == 3 ? QStringLiteral("x-Achsenbeschriftung gestalten")
                            : QStringLiteral("y-Achsenbeschriftung gestalten"));
        // The y title keeps its trailing spaces, while the other three texts lose theirs here.
        text = index == 3 ? TrimRight(m.x.title) : m.y.title;
        Label60_->setEnabled(false);
        cmdSchriftHFarbe_->setEnabled(false);
    }
    // From here on the handlers write to the new text, so every control set below also updates the
    // model.
    textDesignTarget_ = index;
    if (index <= 2) {
        const chart2d::TextBox& t = index == 1 ? m.header : m.footer;
        // Copied because setValue runs the change handlers, which write into this same box. They
        // store whole numbers: 120.7 is written back as 120.
        const QPointF pos = t.pos;
        VScroll1_->setValue(static_cast<int>(pos.y()));
        HScroll1_->setValue(static_cast<int>(pos.x()));
    }
    schrift_->setPlainText(platform::LineFeeds(text));
    // Called directly so that tooltip and model match the new target even if the text did not
    // change.
    schrift_Change();
    schrift_->moveCursor(QTextCursor::End);
}

void Graph2DTextFrame::FocusText() { schrift_->setFocus(); }

void Graph2DTextFrame::schrift_Change() {
    const int target = textDesignTarget_;
    if (target < 1 || target > 4) return;
    schrift_->setToolTip(target <= 2 ? QStringLiteral("neue Zeile einfügen: <Strg><Enter>")
                                     : QString());
    const QString text = platform::ChartLineBreaks(schrift_->toPlainText());
    Batch batch(chart_);
    chart2d::ChartModel& m = chart_.edit();
    if (target == 1) m.header.text = text;
    if (target == 2) m.footer.text = text;
    if (target == 3) m.x.title = text;
    if (target == 4) m.y.title = text;
}

// Writes x only, and VScroll1_Change y only, so moving one bar leaves the other coordinate alone.
void Graph2DTextFrame::HScroll1_Change(int value) {
    if (textDesignTarget_ != 1 && textDesignTarget_ != 2) return;
    Batch batch(chart_);
    chart2d::TextBox& t = textDesignTarget_ == 1 ? chart_.edit().header : chart_.edit().footer;
    t.pos.setX(value);
}

void Graph2DTextFrame::VScroll1_Change(int value) {
    if (textDesignTarget_ != 1 && textDesignTarget_ != 2) return;
    Batch batch(chart_);
    chart2d::TextBox& t = textDesignTarget_ == 1 ? chart_.edit().header : chart_.edit().footer;
    t.pos.setY(value);
}

void Graph2DTextFrame::cmdSchriftHFarbe_Click() {
    if (textDesignTarget_ != 1 && textDesignTarget_ != 2) return;
    QColor c;
    if (!PickColour(UI(), ButtonColour(cmdSchriftHFarbe_), c)) return;
    {
        // The inner block ends the batch before the button takes on the new colour.
        Batch batch(chart_);
        chart2d::TextBox& t = textDesignTarget_ == 1 ? chart_.edit().header : chart_.edit().footer;
        t.background = c;
    }
    SetButtonColour(cmdSchriftHFarbe_, c);
}

void Graph2DTextFrame::chkTextFrame_Click() {
    if (textDesignTarget_ != 1 && textDesignTarget_ != 2) return;
    Batch batch(chart_);
    chart2d::TextBox& t = textDesignTarget_ == 1 ? chart_.edit().header : chart_.edit().footer;
    // Ticking always gives the border of code 4, so a text that had another kind loses it once the
    // box is cleared and ticked again.
    t.border = chartcodes::BorderType(chkTextFrame_->isChecked() ? 4 : 0);
}

// Needs no target check, since the value belongs to the y axis alone; Open enables the group only
// for index 4. Option 1 is the vertical one, as in BuildYOrientation.
void Graph2DTextFrame::optOrientYAxText_Click(int j) {
    Batch batch(chart_);
    chart_.edit().y.titleVertical = j == 1;
}

void Graph2DTextFrame::optOrientYAxZiff_Click(int j) {
    Batch batch(chart_);
    chart_.edit().y.numbersVertical = j == 1;
}

// Asks for the font, then the colour. Cancelling the font dialog ends both steps; cancelling the
// colour dialog keeps the font already written.
void Graph2DTextFrame::cmdFont_Click() {
    const int target = textDesignTarget_;
    if (target < 1 || target > 4) return;
    const chart2d::ChartModel& m = chart_.model();
    QFont f = target == 1   ? m.header.font
              : target == 2 ? m.footer.font
              : target == 3 ? m.x.titleFont
                            : m.y.titleFont;
    if (!graph2d::ChooseFont(f, 10)) return;
    {
        Batch batch(chart_);
        chart2d::ChartModel& e = chart_.edit();
        if (target <= 2) {
            (target == 1 ? e.header : e.footer).font = f;
        } else {
            chart2d::Axis& a = target == 3 ? e.x : e.y;
            a.titleFont = f;
            // The axis numbers take over the family only: with an Arial 12 bold title, numbers of
            // size 8 become Arial but stay at 8.
            a.numberFont.setFamily(f.family());
        }
    }
    // The font dialog has no colour: the colour dialog follows it, starting
    // from the text's colour (an axis: its line, numbers and title).
    const QColor start = target == 1   ? m.header.color
                         : target == 2 ? m.footer.color
                         : target == 3 ? m.x.color
                                       : m.y.color;
    QColor c;
    if (!PickColour(UI(), start, c)) return;
    Batch batch(chart_);
    chart2d::ChartModel& e = chart_.edit();
    if (target <= 2)
        (target == 1 ? e.header : e.footer).color = c;
    else
        (target == 3 ? e.x : e.y).color = c;
}

void Graph2DTextFrame::cmdSchriftFertig_Click() {
    hide();
    host_.FrameClosed();
    // Counts every space in the text, not just those at the end: "a b  " gives 3. The text box is
    // read after FrameClosed, so the host must not destroy this frame in that call.
    host_.FooterPaddingEdited(static_cast<int>(schrift_->toPlainText().count(QLatin1Char(' '))));
}

}  // namespace wb
