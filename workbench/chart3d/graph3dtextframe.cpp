/*
 * Edits the chart's header, footer and axis titles in place: text, font, colours, border and
 * position go straight into the chart's style, followed by Changed(), so closing the frame keeps
 * them and there is nothing to apply. Open sets textMode_ to 1 for the header, 2 for the footer or
 * 3 to 5 for the x, y and z axis and loads the controls; the handlers choose what they write by
 * that mode.
 */
#include "workbench/chart3d/graph3dtextframe.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/codepage/qtext.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace c3 = platform::chart3d;

// The position group spans rows 2 to 4 beside the font, colour and border controls, with the
// closing button below it. The grid gives the parentless widgets this frame as parent.
Graph3DTextFrame::Graph3DTextFrame(Graph3DHost& host, QWidget* parent)
    : Graph3DFrame(host, parent, "fraSchrift", false) {
    auto* g = new QGridLayout(this);
    BuildTextBox(g);
    BuildLookControls(g);
    g->addWidget(BuildPositionFrame(), 2, 2, 3, 1);
    auto* fertig = Named<QPushButton>(nullptr, "cmdSchriftFertig", "Schließen");
    g->addWidget(fertig, 5, 2);
    connect(fertig, &QPushButton::clicked, this, &QWidget::hide);
    adjustSize();
}

void Graph3DTextFrame::BuildTextBox(QGridLayout* g) {
    schriftCaption_ = new QLabel(QStringLiteral("  Kopftext  "));
    schriftCaption_->setObjectName(QStringLiteral("fraSchriftCaption"));
    g->addWidget(schriftCaption_, 0, 0, 1, 3);
    schrift_ = new QPlainTextEdit;
    schrift_->setObjectName(QStringLiteral("schrift"));
    schrift_->setFixedHeight(60);
    // Key presses go to the text box and not to the frame, so they have to be caught here for
    // Enter and Escape to close it.
    schrift_->installEventFilter(this);
    g->addWidget(schrift_, 1, 0, 1, 3);
    // textChanged also fires when Open loads the text, not just on typing.
    connect(schrift_, &QPlainTextEdit::textChanged, this, &Graph3DTextFrame::schriftChanged);
}

// Font, colours and frame of the text.
void Graph3DTextFrame::BuildLookControls(QGridLayout* g) {
    cmdFont_ = Named<QPushButton>(nullptr, "cmdFont", "Schriftart");
    cmdSchriftVFarbe_ = Named<QPushButton>(nullptr, "cmdSchriftVFarbe", "Farbe");
    cmdSchriftHFarbe_ = Named<QPushButton>(nullptr, "cmdSchriftHFarbe", "");
    cmdSchriftHFarbe_->setFixedSize(40, 20);
    labHFarbe_ = new QLabel(QStringLiteral("Hintergrundfarbe"));
    g->addWidget(cmdFont_, 2, 0);
    g->addWidget(cmdSchriftVFarbe_, 2, 1);
    g->addWidget(labHFarbe_, 3, 0);
    g->addWidget(cmdSchriftHFarbe_, 3, 1);
    chkTextFrame_ = Named<QCheckBox>(nullptr, "chkTextFrame", "gerahmt");
    g->addWidget(chkTextFrame_, 4, 0);
    connect(cmdFont_, &QPushButton::clicked, this, &Graph3DTextFrame::cmdFont_Click);
    connect(cmdSchriftVFarbe_, &QPushButton::clicked, this,
            &Graph3DTextFrame::cmdSchriftVFarbe_Click);
    connect(cmdSchriftHFarbe_, &QPushButton::clicked, this,
            &Graph3DTextFrame::cmdSchriftHFarbe_Click);
    connect(chkTextFrame_, &QCheckBox::toggled, this, [this](bool on) {
        // In the axis modes block() is null, and the toggle changes nothing.
        if (c3::TextBlock* t = block()) {
            t->Border = on ? 4 : 0;
            chart()->Changed();
        }
    });
}

// The header's or footer's place: top by the vertical, left by the
// horizontal bar.
QWidget* Graph3DTextFrame::BuildPositionFrame() {
    fraTextShift_ = new QGroupBox(QStringLiteral("Position"));
    fraTextShift_->setObjectName(QStringLiteral("fraTextShift"));
    auto* pl = new QGridLayout(fraTextShift_);
    vScroll1_ = new QScrollBar(Qt::Vertical);
    vScroll1_->setObjectName(QStringLiteral("VScroll1"));
    hScroll1_ = new QScrollBar(Qt::Horizontal);
    hScroll1_->setObjectName(QStringLiteral("HScroll1"));
    // A block standing beyond 800 shows its bar at the end, while its stored place stays until the
    // bar is moved.
    for (QScrollBar* b : {vScroll1_, hScroll1_}) {
        b->setRange(0, 800);
        b->setSingleStep(3);
    }
    vScroll1_->setMinimumHeight(60);
    pl->addWidget(vScroll1_, 0, 0);
    pl->addWidget(hScroll1_, 0, 1);
    connect(vScroll1_, &QScrollBar::valueChanged, this, [this](int v) {
        if (c3::TextBlock* t = block()) {
            t->Top = v;
            chart()->Changed();
        }
    });
    connect(hScroll1_, &QScrollBar::valueChanged, this, [this](int v) {
        if (c3::TextBlock* t = block()) {
            t->Left = v;
            chart()->Changed();
        }
    });
    return fraTextShift_;
}

// Points into the chart's live style, so it is fetched anew for each change and not kept. Null
// stands for the axis modes, which have no border, background or position here.
c3::TextBlock* Graph3DTextFrame::block() const {
    if (textMode_ != 1 && textMode_ != 2) return nullptr;
    return textMode_ == 1 ? &chart()->Style().Header : &chart()->Style().Footer;
}

void Graph3DTextFrame::Open(int Index) {
    if (Index < 1 || Index > 5) return;
    // The mode has to be set before the controls are loaded: their signals write to the target it
    // names, and with the old mode the new text would land in the previous one.
    textMode_ = Index;
    const bool isBlock = Index <= 2;
    cmdSchriftVFarbe_->setEnabled(true);
    labHFarbe_->setEnabled(isBlock);
    cmdSchriftHFarbe_->setEnabled(isBlock);
    fraTextShift_->setEnabled(isBlock);
    chkTextFrame_->setEnabled(isBlock);
    c3::ChartStyle& s = chart()->Style();
    QString text;
    static const char* const captions[6] = {"",
                                            "Gestaltung Kopftext",
                                            "Gestaltung Zusatztext",
                                            "Gestaltung x-Achsenbeschriftung",
                                            "Gestaltung y-Achsenbeschriftung",
                                            "Gestaltung z-Achsenbeschriftung"};
    schriftCaption_->setText(QString::fromUtf8(captions[Index]));
    if (isBlock) {
        c3::TextBlock& t = Index == 1 ? s.Header : s.Footer;
        // The bars start where the block stands; showing them moves nothing.
        const int left = c3::BlockLeft(s, t, QRectF(chart()->rect()), chart());
        // Taken before the controls are set, because their handlers can write to the same block.
        const int top = t.Top, border = t.Border;
        text = t.Text;
        {
            const QSignalBlocker bv(vScroll1_), bh(hScroll1_);
            vScroll1_->setValue(top);
            hScroll1_->setValue(left);
        }
        chkTextFrame_->setChecked(border == 4 || border == 1);
    } else {
        text = (Index == 3 ? s.X : Index == 4 ? s.Y : s.Z).Title;
    }
    // This runs schriftChanged, which writes the text back to the same target through
    // ChartLineBreaks.
    schrift_->setPlainText(platform::LineFeeds(text));
    ShowFloating();
    // The frame has to be shown first, as a hidden box can't hold the focus. The caret at the end
    // lets typing continue the text.
    schrift_->setFocus();
    schrift_->moveCursor(QTextCursor::End);
}

// Writes the whole text on every change: mode 2 goes to the footer, mode 4 to the title of the y
// axis. The hint on line breaks is given for header and footer alone.
void Graph3DTextFrame::schriftChanged() {
    const QString t = platform::ChartLineBreaks(schrift_->toPlainText());
    c3::ChartStyle& s = chart()->Style();
    if (textMode_ <= 2) {
        schrift_->setToolTip(QStringLiteral("neue Zeile einfügen: <Strg><Enter>"));
        (textMode_ == 1 ? s.Header : s.Footer).Text = t;
    } else {
        schrift_->setToolTip(QString());
        (textMode_ == 3 ? s.X : textMode_ == 4 ? s.Y : s.Z).Title = t;
    }
    chart()->Changed();
}

bool Graph3DTextFrame::eventFilter(QObject* watched, QEvent* e) {
    if (watched == schrift_ && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        // Tested before plain Enter, which would otherwise close the frame with Ctrl held too.
        if (enter && (ke->modifiers() & Qt::ControlModifier)) {
            // Ctrl+Enter: a line break, caret to the end.
            schrift_->insertPlainText(QStringLiteral("\n"));
            schrift_->moveCursor(QTextCursor::End);
            return true;
        }
        if (enter || ke->key() == Qt::Key_Escape) {
            hide();
            // Returning true keeps the key from the text box, so Enter adds no line on closing.
            // The text typed so far is already in the chart.
            return true;
        }
    }
    // Other events go on to the base class, whose own filtering would stop without this.
    return Graph3DFrame::eventFilter(watched, e);
}

// The batch lasts over the dialog as well and ends on either way out. In the axis modes the dialog
// starts from the title font of the x axis, and the choice goes to titles and labels of all three
// axes.
void Graph3DTextFrame::cmdFont_Click() {
    ChartBatch b(chart());
    c3::ChartStyle& s = chart()->Style();
    const c3::TextStyle& cur = textMode_ == 1   ? s.Header.Font
                               : textMode_ == 2 ? s.Footer.Font
                                                : s.X.TitleFont;
    wbcore::FontChoice f;
    f.Name = cur.Family.toUtf8().toStdString();
    f.Size = cur.PointSize;
    f.Bold = cur.Bold;
    f.Italic = cur.Italic;
    if (!UI().ChooseFont(f)) return;
    // Built in full before the style is written, since cur refers to the font about to be
    // replaced. A size of 0 from the dialog keeps the present one.
    const c3::TextStyle chosen{QString::fromStdString(f.Name), f.Size > 0 ? f.Size : cur.PointSize,
                               f.Bold, f.Italic};
    if (textMode_ == 1)
        s.Header.Font = chosen;
    else if (textMode_ == 2)
        s.Footer.Font = chosen;
    else
        for (c3::AxisStyle* a : {&s.X, &s.Y, &s.Z}) a->TitleFont = a->LabelFont = chosen;
    chart()->Changed();
}

// Cancelling changes nothing. A chosen colour becomes the start of the window's next colour
// dialog; in the axis modes it applies to the one text colour the three axes share.
void Graph3DTextFrame::cmdSchriftVFarbe_Click() {
    QColor c;
    if (!PickColour(UI(), host_.LastColour(), c)) return;
    host_.SetLastColour(c);
    c3::ChartStyle& s = chart()->Style();
    if (textMode_ == 1)
        s.Header.Foreground = c;
    else if (textMode_ == 2)
        s.Footer.Foreground = c;
    else
        s.AxisText = c;
    chart()->Changed();
}

void Graph3DTextFrame::cmdSchriftHFarbe_Click() {
    QColor c;
    if (!PickColour(UI(), host_.LastColour(), c)) return;
    host_.SetLastColour(c);
    c3::TextBlock* t = block();
    // Open disables this button in the axis modes; the test keeps the same rule here.
    if (!t) return;
    t->Background = c;
    chart()->Changed();
}

}  // namespace wb
