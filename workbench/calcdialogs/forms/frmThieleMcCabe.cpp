/*
 * Takes the compositions, reflux ratio and operating mode for a stage count, has them checked and
 * drawn, and shows the stage counts, temperatures and the composition reached. The constructor
 * builds the widgets, then Form_Load fills boxes and state, then SizeToResults fixes the window
 * size. Edits run through txtX_Change into the shared state; from there cmdCalc_Click and
 * results() lead them through McCabeCalculate, DrawStages and McCabeResults, in that order. The
 * finished row waits in row_ for the protocol window, and a new run or a mode change empties it
 * first. The diagram can come and go, so its link is looked up again at each use.
 */
#include "workbench/calcdialogs/forms/frmThieleMcCabe.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cfloat>
#include <cmath>

#include "common/numformat.h"
#include "platform/mdi/busycursor.h"
#include "platform/mdi/placement.h"
#include "wbcore/batchexchange.h"
#include "wbcore/numtext.h"
#include "workbench/calcdialogs/forms/calcforms.h"
#include "workbench/calcdialogs/mccabe.h"
#include "workbench/diagrams/staircase.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/widgets/scrollingpage.h"

namespace wb {

using calc::Q;

namespace {

// Sketch of a column between the top and bottom rows.
class ColumnPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The body is at most 36 pixels wide and centred: a 100 pixel wide widget puts its left edge
    // at (100 - 36) / 2 = 32. Tray lines follow every 10 pixels and stop short of the rounded
    // ends; at the minimum height of 70 they lie at y = 14, 24, 34, 44 and 54.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int w = std::min(width() - 4, 36);
        const QRect col((width() - w) / 2, 2, w, height() - 4);
        p.setPen(QPen(Qt::darkGray, 1.5));
        p.setBrush(QColor(225, 232, 240));
        p.drawRoundedRect(col, 8, 8);
        p.setPen(QPen(Qt::gray, 1));
        for (int y = col.top() + 12; y < col.bottom() - 8; y += 10)
            p.drawLine(col.left() + 4, y, col.right() - 4, y);
    }
};

}  // namespace

// BuildLabels comes first because the row builders place the labels and boxes it creates.
// Form_Load touches widgets from all the builders and relies on the connections made in
// BuildButtons. SizeToResults comes last because it measures the finished layout.
frmThieleMcCabe::frmThieleMcCabe(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmThieleMcCabe"));
    setWindowTitle(QStringLiteral(" theor. Trennstufen nach Thiele-McCabe"));
    BuildLabels();
    auto* top = new QVBoxLayout(ScrollingPage(this));
    BuildModeRow(top);
    BuildRefluxRows(top);
    BuildColumnPanel(top);
    BuildButtons(top);
    Form_Load();
    SizeToResults();
}

void frmThieleMcCabe::BuildLabels() {
    for (int i = 0; i < 16; ++i) {
        // The labels start without a parent. The layouts they are added to take them over, and
        // SizeToResults adopts what is left.
        lblX_[i] = new QLabel;
        lblX_[i]->setObjectName(IndexedName("lblX", i));
    }
    for (int i = 0; i < 4; ++i) {
        lblKsi_[i] = new QLabel(QStringLiteral("x"));
        lblKsi_[i]->setObjectName(IndexedName("lblKsi", i));
        txtX_[i] = new NumberBox(this);
        txtX_[i]->setObjectName(IndexedName("txtX", i));
        txtX_[i]->setFixedWidth(80);
        // The dialog keeps its values as floats.
        txtX_[i]->SetMaxMagnitude(FLT_MAX);
        // The reflux ratio has two decimals at most.
        if (i == 3) txtX_[i]->SetMaxDecimals(2);
        txtX_[i]->SetDecimalComma(WS().DecimalComma != 0);
    }
}

void frmThieleMcCabe::BuildModeRow(QVBoxLayout* top) {
    auto* mode = new QGroupBox;
    auto* modeRow = new QHBoxLayout(mode);
    // The index handed to the click handler is the mode: 0 continuous, 1 batch. OptKontDest_Click
    // and cmdCalc_Click both depend on this order.
    calc::AddOptionButtons(this, modeRow, "OptKontDest", 0, {"kontinuierlich", "diskontinuierlich"},
                           OptKontDest_, [this](int k) { OptKontDest_Click(k); });
    top->addWidget(mode);
    chkHLV_ = new QCheckBox(QStringLiteral("delta(LV)H berücksichtigt"));
    chkHLV_->setObjectName(QStringLiteral("chkHLV"));
    chkHLV_->setToolTip(QStringLiteral(" Berücksichtigung der Verdampfungsenthalpien "));
    top->addWidget(chkHLV_);
}

void frmThieleMcCabe::BuildRefluxRows(QVBoxLayout* top) {
    auto* reflux = new QGridLayout;
    lblX_[4]->setText(QStringLiteral("RV (minimal)  ="));
    lblX_[3]->setText(QStringLiteral("Rücklaufverh. RV ="));
    reflux->addWidget(lblX_[4], 0, 0);
    // lblX_[5] is the output for the minimum ratio, \" ?\" until a run has found one; the ratio to
    // be used is typed into txtX_[3] below it.
    reflux->addWidget(lblX_[5], 0, 1);
    reflux->addWidget(lblX_[3], 1, 0);
    reflux->addWidget(txtX_[3], 1, 1);
    top->addLayout(reflux);
}

void frmThieleMcCabe::BuildColumnPanel(QVBoxLayout* top) {
    auto* panel = new QGroupBox;
    auto* g = new QGridLayout(panel);
    g->setVerticalSpacing(3);
    // Fills two grid rows: the caption in row, and the symbol, component label and input box side
    // by side in row + 1. The next free row is therefore row + 2.
    auto compRow = [&](int row, int caption, int ksi, int label, int box) {
        g->addWidget(lblX_[caption], row, 0, 1, 3);
        auto* line = new QHBoxLayout;
        line->addWidget(lblKsi_[ksi]);
        line->addWidget(lblX_[label]);
        line->addWidget(txtX_[box]);
        line->addStretch();
        g->addLayout(line, row + 1, 0, 1, 3);
    };
    lblX_[11]->setText(QStringLiteral("Kopf"));
    lblX_[14]->setText(QStringLiteral("Einlauf (Feed)"));
    lblX_[10]->setText(QStringLiteral("Sumpf"));
    compRow(0, 11, 0, 0, 0);
    g->addWidget(lblX_[12], 2, 0, 1, 3);
    g->addWidget(lblX_[8], 3, 0, 1, 3);
    Image2_ = new ColumnPicture;
    Image2_->setMinimumHeight(70);
    g->addWidget(Image2_, 0, 3, 12, 1);
    compRow(4, 14, 2, 1, 1);
    // Lies in the same cells as the feed line that compRow has just put into row 5. The two never
    // show together, since OptKontDest_Click makes this label visible in batch operation and the
    // feed widgets visible in continuous operation.
    g->addWidget(lblX_[15], 5, 0, 1, 3);
    g->addWidget(lblX_[9], 6, 0, 1, 3);
    compRow(7, 10, 1, 2, 2);
    g->addWidget(lblX_[13], 9, 0, 1, 3);
    auto* reached = new QHBoxLayout;
    reached->addWidget(lblKsi_[3]);
    reached->addWidget(lblX_[7]);
    lblX_[7]->setMinimumWidth(120);
    reached->addStretch();
    g->addLayout(reached, 10, 0, 1, 3);
    lblX_[12]->setToolTip(
        QStringLiteral(" berechnete Kopf-Temp. (wird nur angezeigt, wenn  N(OS) > 0) "));
    lblX_[13]->setToolTip(
        QStringLiteral(" berechnete Sumpf-Temp.  (wird nur angezeigt, wenn  N(OS) > 0) "));
    lblX_[7]->setToolTip(QStringLiteral(" berechnete Konzentration bei dieser Stufenzahl  "));
    top->addWidget(panel);
}

void frmThieleMcCabe::BuildButtons(QVBoxLayout* top) {
    auto* cmds = new QGridLayout;
    cmdCalc_ = new QPushButton(QStringLiteral("Berechnen + Zeichnen"));
    cmdCalc_->setObjectName(QStringLiteral("cmdCalc"));
    cmdClose_ = new QPushButton(QStringLiteral("Schließen"));
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdDistHelp_ = new QPushButton(QStringLiteral("Hilfe"));
    cmdDistHelp_->setObjectName(QStringLiteral("cmdDistHelp"));
    cmdProtokoll_ = new QPushButton(QStringLiteral("protokollieren"));
    cmdProtokoll_->setObjectName(QStringLiteral("cmdProtokoll"));
    cmdProtokoll_->setToolTip(
        QStringLiteral(" Excel-kompatible Ergebnisprotokollierung in File und Clipboard "));
    cmds->addWidget(cmdCalc_, 0, 0, 1, 2);
    cmds->addWidget(cmdProtokoll_, 1, 0);
    cmds->addWidget(cmdDistHelp_, 1, 1);
    cmds->addWidget(cmdClose_, 2, 0, 1, 2);
    top->addLayout(cmds);
    // Room the fixed size leaves over stays below the buttons.
    top->addStretch(1);

    connect(cmdCalc_, &QPushButton::clicked, this, [this] { cmdCalc_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdProtokoll_, &QPushButton::clicked, this, [this] { cmdProtokoll_Click(); });
    connect(cmdDistHelp_, &QPushButton::clicked, this, [this] { ShowHelpContext(this, 20242); });
    for (int i = 0; i < 4; ++i) {
        // Enter walks from top to feed, bottom, reflux and back to top. A next box that is hidden
        // does not get the focus.
        const int next = i == 0 ? 1 : i == 1 ? 2 : i == 2 ? 3 : 0;
        connect(txtX_[i], &NumberBox::enterPressed, this, [this, next] {
            if (txtX_[next]->isVisible()) txtX_[next]->setFocus();
        });
        // Connected before Form_Load runs, so the start values set there also pass through
        // txtX_Change.
        connect(txtX_[i], &QLineEdit::textChanged, this, [this, i] { txtX_Change(i); });
    }
}

// Sets the start values in boxes and state together, then applies the mode kept in the state. The
// order matters: OptKontDest_Click changes the feed value and the heat flag, so both are set once
// more after it.
void frmThieleMcCabe::Form_Load() {
    wbcore::WorkbenchState& ws = WS();
    row_ = {};
    FirstCalcPending_ = true;
    // From here on txtX_Change no longer returns early, so each setText below that changes a box
    // also writes its value to the state.
    loading_ = false;
    txtX_[0]->setText(LocaleNumber(QStringLiteral("0.95")));
    ws.McFeedX = 0.5f;
    txtX_[1]->setText(LocaleNumber(QStringLiteral("0.50")));
    txtX_[2]->setText(LocaleNumber(QStringLiteral("0.05")));
    txtX_[3]->setText(QStringLiteral(" 1E+10"));
    lblX_[5]->setText(QStringLiteral(" ?"));
    for (int i : {7, 12, 13}) lblX_[i]->clear();
    lblKsi_[3]->clear();
    // With 0 kept, the call below leaves 0 as the feed of continuous operation, both in the state
    // and in the box. The lines after it restore 0.5 in the state, and Form_Activate then puts 0.5
    // into the box.
    KeptFeedX_ = 0;
    OptKontDest_Click(ws.McBatch != 0 ? 1 : 0);
    KeptFeedX_ = 0.5f;
    if (ws.McBatch != 0) {
        ws.McFeedX = 0;
        ws.McHeatFlag = wbcore::kTrue;
        chkHLV_->setChecked(true);
    } else {
        ws.McFeedX = 0.5f;
        ws.McHeatFlag = wbcore::kFalse;
        chkHLV_->setChecked(false);
    }
    stages_ = {};
    // The lower-boiling component belongs on the x axis.
    if (wbcalc::BoilingT(ws, ws.Component2Index, ws.FixedPressure) >
        wbcalc::BoilingT(ws, ws.Component1Index, ws.FixedPressure)) {
        // The compositions refer to component 2, which has to be the more volatile one: boiling
        // points of 373 K for component 2 and 351 K for component 1 ask for a swap. Without a
        // loaded diagram nothing is swapped here, and McCabeCalculate checks the boiling order
        // again at each run.
        Diagram2DLink* d = Links().graph2d;
        if (d && d->Loaded()) d->SwapComponents();
    }
    // Stays off until a first run has passed the input checks; see FirstCalcPending_ in
    // cmdCalc_Click.
    cmdProtokoll_->setEnabled(false);
    Form_Activate();
    RefreshDiagramLink();
    // The feed row keeps its room in batch operation: both modes have one layout.
    for (QWidget* w : {static_cast<QWidget*>(txtX_[1]), static_cast<QWidget*>(lblX_[1]),
                       static_cast<QWidget*>(lblX_[14]), static_cast<QWidget*>(lblX_[9]),
                       static_cast<QWidget*>(lblKsi_[2]), static_cast<QWidget*>(lblX_[15])}) {
        // Done before SizeToResults asks for the size hint, so that rows hidden by the current
        // mode are counted and a later mode change fits into the fixed size.
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
}

// Measures the window with sample texts in the result labels, clears them again and fixes the
// size. Form_Load must have run before, as the stage count labels are measured with the texts it
// gave them.
void frmThieleMcCabe::SizeToResults() {
    // Labels that no layout holds still belong to the window.
    for (QLabel* l : lblX_)
        if (!l->parent()) {
            // This concerns lblX_[6], which none of the builders places. Without a parent it would
            // not be deleted with the window, and it would open as a window of its own if shown.
            l->setParent(this);
            l->hide();
        }
    for (QLabel* l : lblKsi_)
        if (!l->parent()) {
            l->setParent(this);
            l->hide();
        }
    // A result line keeps its height whether it shows a text or none.
    for (QLabel* l : lblX_) l->setMinimumHeight(l->fontMetrics().height());
    for (QLabel* l : lblKsi_) l->setMinimumHeight(l->fontMetrics().height());
    // Room for the widest result texts.
    lblX_[7]->setText(LocaleNumber(QStringLiteral("(10) = 0.000000")));
    lblX_[12]->setText(LocaleNumber(QStringLiteral("000.00 °C")));
    lblX_[13]->setText(LocaleNumber(QStringLiteral("000.00 °C")));
    lblX_[15]->setText(QStringLiteral(" "));
    lblKsi_[3]->setText(QStringLiteral("x"));
    // Must be read while the sample texts are still in place; after the clearing below the hint
    // could be too small for real results.
    const QSize hint = sizeHint();
    for (int i : {7, 12, 13, 15}) lblX_[i]->clear();
    lblKsi_[3]->clear();
    // The hint wins where fonts or texts need more room than the preset size. The position below
    // uses width(), so the size has to be set first.
    setFixedSize(std::max(Px(3924), hint.width()), std::max(Px(6612), hint.height()));
    // Places the dialog near the right edge: a 1920 pixel wide work area and a 270 pixel wide
    // dialog give x = 1920 - 270 - 8 = 1642. Without a screen x is 0.
    platform::MoveOnScreen(
        this, QPoint(screen() ? screen()->availableGeometry().width() - width() - 8 : 0, Px(700)));
}

// Asks for the present state of the diagram instead of being told of changes, so it has to run
// whenever the dialog may have missed one: on loading, showing and activation. While the button is
// off its tooltip gives the reason.
void frmThieleMcCabe::RefreshDiagramLink() {
    Diagram2DLink* d = Links().graph2d;
    const bool can = d && d->Loaded();
    cmdCalc_->setEnabled(can);
    cmdCalc_->setToolTip(
        can ? QString() : QStringLiteral(" Zeichnen nur bei geöffnetem x-y-Diagramm möglich "));
}

void frmThieleMcCabe::showEvent(QShowEvent* ev) {
    QWidget::showEvent(ev);
    RefreshDiagramLink();
}

void frmThieleMcCabe::changeEvent(QEvent* ev) {
    QWidget::changeEvent(ev);
    // The event arrives on gaining and on losing activation; isActiveWindow keeps the gain.
    // Composition basis, component order and diagram may have changed while another window was in
    // use, so labels and button are brought up to date.
    if (ev->type() == QEvent::ActivationChange && isActiveWindow()) {
        Form_Activate();
        RefreshDiagramLink();
    }
}

void frmThieleMcCabe::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        // Escape takes the same way as the close button, which also unloads the diagram, and is
        // not passed on to the base class.
        cmdClose_Click();
        return;
    }
    QWidget::keyPressEvent(ev);
}

// Brings symbols, tooltips and component numbers in line with the session's composition basis and
// component order. It may run at any time, as it changes no input except a feed of 0 in continuous
// operation, which becomes 0.5.
void frmThieleMcCabe::Form_Activate() {
    const wbcore::WorkbenchState& ws = WS();
    if (ws.McBatch == 0 && txtX_[1]->Value() == 0)
        txtX_[1]->setText(LocaleNumber(QStringLiteral("0.5")));
    const bool mass = ws.CompositionBasis == wbcore::kMassFractions;
    // The symbol of the composition reached appears only with its value.
    for (QLabel* l : lblKsi_)
        if (l != lblKsi_[3] || !l->text().isEmpty())
            l->setText(mass ? QStringLiteral("ξ") : QStringLiteral("x"));
    const char* where[3] = {"Kopf", "Feed", "Sumpf"};
    // The symbol labels are numbered top, bottom, feed, while boxes and component labels run top,
    // feed, bottom; this table maps one order to the other.
    const int ksiOf[3] = {0, 2, 1};
    const char* kind = mass ? "Massenbruch" : "Molenbruch";
    for (int k = 0; k < 3; ++k) {
        const QString box = Q(std::string(" Eingabe ") + kind + " " + where[k] + " ");
        const QString label = Q(std::string(" ") + kind + " " + where[k] + " ");
        txtX_[k]->setToolTip(box);
        lblX_[k]->setToolTip(label);
        lblKsi_[ksiOf[k]]->setToolTip(label);
        lblX_[k]->setText(QStringLiteral(" (%1) =").arg(ws.Component2Index));
    }
}

// Switches between continuous (0) and batch (1) operation and drops the result of the mode before.
// The feed in the state is 0 during batch operation, so the value in use before is parked in
// KeptFeedX_ and comes back with continuous operation.
void frmThieleMcCabe::OptKontDest_Click(int index) {
    wbcore::WorkbenchState& ws = WS();
    OptKontDest_[index]->setChecked(true);
    const bool batch = index == 1;
    ws.McBatch = batch ? wbcore::kTrue : wbcore::kFalse;
    // The result of the other mode is neither shown nor left to record.
    clearResults();
    if (Diagram2DLink* d = Links().graph2d; d && d->Loaded()) d->ClearStages();
    for (QWidget* w : {static_cast<QWidget*>(txtX_[1]), static_cast<QWidget*>(lblX_[1]),
                       static_cast<QWidget*>(lblX_[14]), static_cast<QWidget*>(lblX_[9]),
                       static_cast<QWidget*>(lblKsi_[2])})
        w->setVisible(!batch);
    lblX_[15]->setVisible(batch);
    // On the way back from batch operation this 0.5 is a passing value that KeptFeedX_ replaces
    // below. On the way into batch operation it makes sure that 0 is not parked as the feed.
    if (ws.McFeedX == 0) {
        ws.McFeedX = 0.5f;
        txtX_[1]->setText(LocaleNumber(QStringLiteral("0.5")));
    }
    if (batch) {
        KeptFeedX_ = ws.McFeedX;
        ws.McFeedX = 0;
        // In batch operation the heat correction starts switched on and the user may turn it off;
        // in continuous operation it is off and locked.
        chkHLV_->setEnabled(true);
        chkHLV_->setChecked(true);
        ws.McHeatFlag = wbcore::kTrue;
    } else {
        ws.McFeedX = KeptFeedX_;
        chkHLV_->setEnabled(false);
        chkHLV_->setChecked(false);
        ws.McHeatFlag = wbcore::kFalse;
    }
    for (int k = 0; k < 2; ++k) {
        QFont f = OptKontDest_[k]->font();
        f.setBold(k == index);
        OptKontDest_[k]->setFont(f);
    }
    // The feed box shows the feed in use (0 while batch operation is chosen).
    const float keep = ws.McFeedX;
    txtX_[1]->setText(LocaleNumber(PlainSingleText(keep)));
    // setText runs txtX_Change, which stores the value read back from the text. Writing keep again
    // holds the exact float.
    ws.McFeedX = keep;
}

// No stages counted, no temperatures.
void frmThieleMcCabe::resetStageLabels() {
    // Batch operation has a single section, so its count goes without the \"(OS)\" mark, and
    // lblX_[9] is hidden there.
    lblX_[8]->setText(WS().McBatch != 0 ? QStringLiteral("0 Trennstufen")
                                        : QStringLiteral("0 Trennstufen (OS)"));
    lblX_[9]->setText(QStringLiteral("0 Trennstufen (US)"));
    lblX_[12]->clear();
    lblX_[13]->clear();
}

// Before a run: no result of an earlier one is shown or left to record.
void frmThieleMcCabe::clearResults() {
    resetStageLabels();
    lblX_[5]->setText(QStringLiteral(" ?"));
    lblX_[7]->clear();
    lblKsi_[3]->clear();
    stages_ = {};
    // An empty row is what makes ProtocolRow refuse, so nothing can be recorded until results()
    // fills it again.
    row_ = {};
}

// A refused input leaves no staircase of earlier values in the diagram.
void frmThieleMcCabe::refused(const std::string& message) {
    if (Diagram2DLink* d = Links().graph2d; d && d->Loaded()) d->ClearStages();
    // Leaves lblX_[5] alone: when the chosen ratio is too small, the minimum ratio just found
    // stays readable beside the message.
    resetStageLabels();
    UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich", message);
}

// Copies one box into its float in the state on every text change, also for changes made by
// setText. Code that rewrites a box and needs the exact value has to store it again afterwards.
void frmThieleMcCabe::txtX_Change(int index) {
    if (loading_) return;
    wbcore::WorkbenchState& ws = WS();
    const double v = txtX_[index]->Value();
    switch (index) {
        case 0:
            ws.McTopX = static_cast<float>(v);
            break;
        case 1:
            ws.McFeedX = static_cast<float>(v);
            break;
        case 2:
            ws.McBottomX = static_cast<float>(v);
            break;
        default:
            // An infinite or undefined ratio becomes 0, which McCabeCalculate refuses as not
            // greater than 0.
            ws.McReflux = std::isfinite(v) ? static_cast<float>(v) : 0.0f;
            break;
    }
}

// Runs one calculation: clear the old result, check and compute, then either report the message or
// draw. A run that fails the checks returns before the minimum ratio is shown and before the
// protocol button can be enabled.
void frmThieleMcCabe::cmdCalc_Click() {
    wbcore::WorkbenchState& ws = WS();
    clearResults();
    {
        // Shows the ratio in its plain form. The saved float is written back because setText lets
        // txtX_Change overwrite it with the value read from the text.
        const float keep = ws.McReflux;
        txtX_[3]->setText(LocaleNumber(PlainSingleText(keep)));
        ws.McReflux = keep;
    }
    const wbcalc::McCabeRun run =
        wbcalc::McCabeCalculate(ws, chkHLV_->isChecked(), OptKontDest_[1]->isChecked());
    if (!run.ChecksPassed) {
        if (!run.Message.empty()) refused(run.Message);
        return;
    }
    platform::BusyScope busy;
    // Shown before the message is looked at, because a ratio at or below the minimum gives both a
    // known minimum and a refusal.
    if (run.RminKnown) lblX_[5]->setText(LocaleNumber(Q(wbcalc::MinRefluxText(run.Rmin))));
    if (!run.Message.empty())
        refused(run.Message);
    else
        results();
    // Enables the button just once, on the first run past the checks. Later runs leave it alone,
    // since it has to stay off while the protocol window is open.
    if (FirstCalcPending_) {
        cmdProtokoll_->setEnabled(true);
        FirstCalcPending_ = false;
    }
}

// Hands the operating lines that McCabeCalculate left in the state to the diagram, takes the stage
// counts back and turns them into labels and the protocol row. It must follow a successful
// McCabeCalculate, or the slopes and intercepts would belong to other input.
void frmThieleMcCabe::results() {
    wbcore::WorkbenchState& ws = WS();
    Diagram2DLink* d = Links().graph2d;
    if (!d || !d->Loaded()) return;
    const bool batch = ws.McBatch != 0;
    wbdiag::McCabeInput in;
    in.xD = ws.McTopX;
    in.xF = batch ? 0.0 : ws.McFeedX;
    in.xB = ws.McBottomX;
    in.RV = ws.McReflux;
    in.batch = batch;
    in.curved = ws.McHeatFlag != 0;
    in.heatRatio = ws.McHeatRatio;
    in.sE = ws.McOpSlope;
    in.bE = ws.McOpIntercept;
    in.sS = ws.McStripSlope;
    in.bS = ws.McStripIntercept;
    const wbdiag::McCabeResult r = d->DrawStages(in);
    // A failed drawing counts as 0 stages, so the method ends at the test below and row_ stays
    // empty.
    stages_ = r.ok ? wbcalc::McCabeStages{r.stagesRect, r.stagesStrip, r.resultX}
                   : wbcalc::McCabeStages{0, 0, r.resultX};
    lblX_[8]->setText(
        LocaleNumber(PlainSingleText(stages_.Rect)) +
        (batch ? QStringLiteral(" Trennstufen") : QStringLiteral(" Trennstufen (OS)")));
    lblX_[9]->setText(LocaleNumber(PlainSingleText(stages_.Strip)) +
                      QStringLiteral(" Trennstufen (US)"));
    if (stages_.Rect <= 0) return;
    wbcalc::McCabeTemperatures t;
    // If a bubble point fails, the values stay empty as clearResults left them; the labels then
    // show \"Fehler\" and ProtocolRow refuses.
    wbcalc::McCabeResults(ws, stages_, t, row_.Values);
    // The temperatures in the row already have this offset taken off, so it is kept with them to
    // tell their unit even if the session's unit changes later.
    row_.TOutOffset = ws.TOutOffset;
    lblX_[12]->setText(LocaleNumber(Q(t.Top)));
    lblX_[13]->setText(LocaleNumber(Q(t.Bottom)));
    lblKsi_[3]->setText(ws.CompositionBasis == wbcore::kMassFractions ? QStringLiteral("ξ")
                                                                      : QStringLiteral("x"));
    lblX_[7]->setText(LocaleNumber(Q(t.BottomX)));
    layout()->activate();
}

void frmThieleMcCabe::cmdProtokoll_Click() {
    // Switched off before the call: if the protocol closed again during it, switching off
    // afterwards would undo ProtocolClosed. When no protocol window opens, the line below enables
    // the button again.
    cmdProtokoll_->setEnabled(false);
    // The distillation protocol enables the button again when it closes.
    FrontendLink* f = Links().frontends;
    if (!f || !f->ShowDistProtokoll(*this)) cmdProtokoll_->setEnabled(true);
}

wbcore::ProtocolMode frmThieleMcCabe::ProtocolRows() const {
    return wbcore::ProtocolMode::McCabeThiele;
}

// Returns row_ in either case, so the caller has to look at refusal first. With a row present
// refusal is left untouched.
wbcore::DistRow frmThieleMcCabe::ProtocolRow(std::string& refusal) const {
    // A refused or failed run, or one whose mode was changed since, leaves
    // no row.
    if (row_.Values.empty())
        refusal =
            "Es liegt kein Ergebnis der Trennstufenberechnung vor.\r\n"
            "Berechnen Sie die Trennstufen erneut.";
    return row_;
}

void frmThieleMcCabe::ProtocolClosed() { cmdProtokoll_->setEnabled(true); }

void frmThieleMcCabe::cmdClose_Click() {
    // Closing the x-y window usually takes this dialog along (deleted later).
    if (Diagram2DLink* d = Links().graph2d) d->Unload();
    // Unload may already have closed this dialog, which still exists here because deletion comes
    // later. The test keeps it from being unloaded a second time.
    if (isVisible()) calc::UnloadLater(this);
}

void frmThieleMcCabe::closeEvent(QCloseEvent* ev) {
    // The protocol window was opened with this dialog as its owner, so it goes before the dialog
    // does.
    if (FrontendLink* f = Links().frontends) f->UnloadDistProtokoll();
    QWidget::closeEvent(ev);
}

// Shows results of the session's mixture and models.
bool frmThieleMcCabe::ClosesOn(SessionChange change) { return ChangesResults(change); }

}  // namespace wb
