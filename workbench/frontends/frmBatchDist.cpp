#include "workbench/frontends/frmBatchDist.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/exchangelock.h"
#include "common/numformat.h"
#include "common/textfile.h"
#include "platform/mdi/busycursor.h"
#include "platform/mdi/placement.h"
#include "platform/mdi/toolwindow.h"
#include "platform/process/externalprogram.h"
#include "wbcore/exchangerun.h"
#include "wbcore/helpers.h"
#include "wbcore/workbench_state.h"
#include "wbcore/workfolder.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/widgets/scrollingpage.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

double Read(const QLineEdit* e) { return ReadNumber(e->text()); }
int ReadInt(const QLineEdit* e) {
    std::int16_t v = 0;
    common::RoundToInt16(Read(e), v);
    return v;
}
float ReadSingle(const QLineEdit* e) {
    float v = 0;
    common::RoundToSingle(Read(e), v);
    return v;
}

void Refuse(const std::string& text) {
    UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich", text);
}

// A row of a parameter tab: caption, box, unit.
void ParamRow(QGridLayout* g, int r, const char* caption, QLineEdit* box, const char* unit) {
    auto* l = new QLabel(QString::fromUtf8(caption));
    l->setWordWrap(true);
    l->setMinimumWidth(150);
    box->setMinimumWidth(60);
    box->setMaximumWidth(90);
    g->addWidget(l, r, 0);
    g->addWidget(box, r, 1);
    g->addWidget(new QLabel(QString::fromUtf8(unit)), r, 2);
}

}  // namespace

frmBatchDist::frmBatchDist(QWidget* parent) : QWidget(parent) {
    setObjectName("frmBatchDist");
    setWindowTitle(QStringLiteral("  Batch-Destillation"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    build();
    Form_Load();
}

frmBatchDist::~frmBatchDist() = default;

void frmBatchDist::build() {
    // Sizes in twips are minimums; the layouts grow with texts and fonts.
    auto* top = new QVBoxLayout(ScrollingPage(this));
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(4);
    SSTab1_ = new QTabWidget(this);
    SSTab1_->setObjectName("SSTab1");
    SSTab1_->setUsesScrollButtons(false);
    QFont tabFont = SSTab1_->tabBar()->font();
    tabFont.setPointSize(7);
    SSTab1_->tabBar()->setFont(tabFont);
    BuildColumnTab();
    BuildStillTab();
    BuildCalcTab();
    top->addWidget(SSTab1_);
    BuildRunRows(top);
    BuildResultArea();
    top->addWidget(resultArea_);
    top->addStretch();
    resultArea_->hide();
    SetLeastSize(this, QSize(Px(3912), 0));
}

void frmBatchDist::BuildColumnTab() {
    // Column parameters.
    auto* tab0 = new QWidget;
    auto* g0 = new QGridLayout(tab0);
    g0->setVerticalSpacing(2);
    g0->setColumnStretch(0, 1);
    const char* kol[6][2] = {{"theoretische Bodenzahl        (1 ... 100)", ""},
                             {"Druckverlust je Boden", "kPa"},
                             {"Rücklaufverhältnis", ""},
                             {"Destillationsdauer   (optional)", "h"},
                             {"in Sumpfblase verbleiben", "%"},
                             {"Zahl der Kopffraktionen (optionale Angabe)", ""}};
    for (int i = 0; i < 6; ++i) {
        auto* box = new NumberBox(tab0);
        connect(box, &NumberBox::enterPressed, this,
                [this, i] { txtKol_[(i + 1) % 6]->setFocus(); });
        txtKol_[i] = box;
        txtKol_[i]->setObjectName(IndexedName("txtKol", i));
        if (i >= 3) txtKol_[i]->setToolTip(QStringLiteral(" Eingabe 0 ist erlaubt "));
        ParamRow(g0, i, kol[i][0], box, kol[i][1]);
        connect(txtKol_[i], &QLineEdit::textChanged, this, [this, i] {
            if (!loading_) txtKol_Change(i);
        });
    }
    SSTab1_->addTab(tab0, QStringLiteral("Kolonnenparam."));
}

void frmBatchDist::BuildStillTab() {
    // Still-pot filling.
    auto* tab1 = new QWidget;
    auto* v1 = new QVBoxLayout(tab1);
    auto* l = new QLabel(QStringLiteral("Eingabe von Menge und Zusammensetzung der Destillations- "
                                        "blasenfüllung bei Versuchsbeginn"),
                         tab1);
    l->setWordWrap(true);
    v1->addWidget(l);
    cmdBlaseninhalt_ = new QPushButton(QStringLiteral("Eingeben / Sichten"), tab1);
    cmdBlaseninhalt_->setObjectName("cmdBlaseninhalt");
    v1->addWidget(cmdBlaseninhalt_, 0, Qt::AlignHCenter);
    v1->addStretch();
    connect(cmdBlaseninhalt_, &QPushButton::clicked, this, &frmBatchDist::cmdBlaseninhalt_Click);
    SSTab1_->addTab(tab1, QStringLiteral("Blaseninhalt"));
}

void frmBatchDist::BuildCalcTab() {
    // Calculation parameters.
    auto* tab2 = new QWidget;
    auto* g2 = new QGridLayout(tab2);
    g2->setColumnStretch(0, 1);
    const char* cp[4][2] = {{"max. Iterationszahl", ""},
                            {"Abbruchschranke", ""},
                            {"Schätzung Kopftemperatur", "° C"},
                            {"Schätzung Sumpftemperatur", "° C"}};
    for (int i = 0; i < 4; ++i) {
        auto* box = new NumberBox(tab2);
        connect(box, &NumberBox::enterPressed, this,
                [this, i] { txtCalcPar_[(i + 1) % 4]->setFocus(); });
        txtCalcPar_[i] = box;
        txtCalcPar_[i]->setObjectName(IndexedName("txtCalcPar", i));
        ParamRow(g2, i, cp[i][0], box, cp[i][1]);
        connect(txtCalcPar_[i], &QLineEdit::textChanged, this, [this, i] {
            if (!loading_) txtCalcPar_Change(i);
        });
    }
    g2->setRowStretch(4, 1);
    SSTab1_->addTab(tab2, QStringLiteral("Rechenparameter"));
}

void frmBatchDist::BuildRunRows(QVBoxLayout* top) {
    auto* stepRow = new QHBoxLayout;
    auto* lblStep =
        new QLabel(QStringLiteral("Zahl der zu berechnenden Zeitschritte (100 ... 300)"));
    lblStep->setWordWrap(true);
    auto* steps = new NumberBox(this);
    connect(steps, &NumberBox::enterPressed, this, [] {});  // Enter stays in the box
    txtNStep_ = steps;
    txtNStep_->setObjectName("txtNStep");
    txtNStep_->setMaxLength(4);
    txtNStep_->setToolTip(QStringLiteral(" = Zahl der Grafikpunkte "));
    txtNStep_->setMinimumWidth(50);
    txtNStep_->setMaximumWidth(70);
    stepRow->addWidget(lblStep, 1);
    stepRow->addWidget(txtNStep_);
    top->addLayout(stepRow);
    auto* cmdRow = new QHBoxLayout;
    cmdCalc_ = new QPushButton(QStringLiteral("Berechnen"), this);
    cmdCalc_->setObjectName("cmdCalc");
    cmdClose_ = new QPushButton(QStringLiteral("Batch-Destill. abschließen"), this);
    cmdClose_->setObjectName("cmdClose");
    cmdRow->addWidget(cmdCalc_);
    cmdRow->addWidget(cmdClose_, 1);
    top->addLayout(cmdRow);
    connect(cmdCalc_, &QPushButton::clicked, this, &frmBatchDist::cmdCalc_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &frmBatchDist::cmdClose_Click);
}

void frmBatchDist::BuildResultArea() {
    // Result area, shown below 4500 twips after a run.
    resultArea_ = new QWidget(this);
    auto* res = new QVBoxLayout(resultArea_);
    res->setContentsMargins(0, 0, 0, 0);
    fraBatchGraph_ = new QGroupBox(QStringLiteral(" Diagramm "), resultArea_);
    auto* gg = new QGridLayout(fraBatchGraph_);
    const char* opts[3] = {"Kopf-Zusammensetzung vs. Zeit", "Sumpf-Zusammensetzung vs. Zeit",
                           "Kopf- und Sumpftemperatur vs. Zeit"};
    for (int i = 0; i < 3; ++i) {
        OptBatchGraph_[i] = new QRadioButton(QString::fromUtf8(opts[i]), fraBatchGraph_);
        OptBatchGraph_[i]->setObjectName(IndexedName("OptBatchGraph", i));
        gg->addWidget(OptBatchGraph_[i], i, 0, 1, 2);
        connect(OptBatchGraph_[i], &QRadioButton::clicked, this,
                [this, i] { OptBatchGraph_Click(i); });
    }
    chkNewGraph_ = new QCheckBox(QStringLiteral("vorheriges Diagr. löschen"), fraBatchGraph_);
    connect(chkNewGraph_, &QCheckBox::clicked, this, &frmBatchDist::chkNewGraph_Click);
    cmdBatchGraph_ = new QPushButton(QStringLiteral("Zeichnen"), fraBatchGraph_);
    cmdBatchGraph_->setObjectName("cmdBatchGraph");
    gg->addWidget(chkNewGraph_, 3, 0);
    gg->addWidget(cmdBatchGraph_, 3, 1, Qt::AlignRight);
    connect(cmdBatchGraph_, &QPushButton::clicked, this, &frmBatchDist::cmdBatchGraph_Click);
    res->addWidget(fraBatchGraph_);

    fraFracList_ = new QGroupBox(QStringLiteral("Destillat-Fraktionen"), resultArea_);
    fraFracList_->setObjectName("fraFracList");
    auto* fl = new QHBoxLayout(fraFracList_);
    cmdFracList_ = new QPushButton(QStringLiteral("Liste anzeigen"), fraFracList_);
    cmdFracList_->setObjectName("cmdFracList");
    fl->addWidget(cmdFracList_);
    fl->addStretch();
    connect(cmdFracList_, &QPushButton::clicked, this, &frmBatchDist::cmdFracList_Click);
    res->addWidget(fraFracList_);
    auto* lastRow = new QHBoxLayout;
    cmdHelp_ = new QPushButton(QStringLiteral("Hilfe"), resultArea_);
    cmdHelp_->setObjectName("cmdHelp");
    connect(cmdHelp_, &QPushButton::clicked, this, &frmBatchDist::cmdHelp_Click);
    cmdProtokoll_ = new QPushButton(QStringLiteral("protokollieren"), resultArea_);
    cmdProtokoll_->setObjectName("cmdProtokoll");
    cmdProtokoll_->setToolTip(QString::fromUtf8(
        " Excel-kompatible Ergebnisprotokollierung; Klick für mehr Informationen "));
    connect(cmdProtokoll_, &QPushButton::clicked, this, &frmBatchDist::cmdProtokoll_Click);
    lastRow->addWidget(cmdHelp_);
    lastRow->addStretch();
    lastRow->addWidget(cmdProtokoll_);
    res->addLayout(lastRow);
}

void frmBatchDist::setHeightTwips(int tw) {
    heightTw_ = tw;
    resultArea_->setVisible(tw > 4500);
    updateGeometry();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) platform::FitToContents(sub);
}

QSize frmBatchDist::sizeHint() const {
    // The design height counts the tool window's title bar (about 300
    // twips); the layout may ask for more.
    return QWidget::sizeHint().expandedTo(QSize(0, Px(heightTw_ - 300)));
}

void frmBatchDist::setBox(QLineEdit* e, const QString& text) {
    if (e->text() != text) e->setText(text);
}

void frmBatchDist::Form_Load() {
    wbcore::WorkbenchState& ws = WS();
    firstRunPending_ = true;
    clearPreviousGraph_ = true;
    chkNewGraph_->setChecked(true);
    if (ws.BatchGraphKind >= wbcore::kBatchGraphHead &&
        ws.BatchGraphKind <= wbcore::kBatchGraphTemperatures)
        OptBatchGraph_[ws.BatchGraphKind]->setChecked(true);
    SSTab1_->setCurrentIndex(0);
    setHeightTwips(4500);
    wbcore::ApplyBatchDefaults(ws);
    wbcore::BatchTemperatureEstimates(ws, vars_);
    loading_ = true;
    setBox(txtKol_[0], PlainText(ws.BatchStageCount));
    setBox(txtKol_[1], PlainText(ws.BatchPressureDrop));
    setBox(txtKol_[2], PlainText(ws.BatchRefluxRatio));
    setBox(txtKol_[3], PlainText(ws.BatchDuration));
    setBox(txtKol_[4], PlainText(ws.BatchResiduePercent));
    setBox(txtCalcPar_[0], PlainText(ws.BatchMaxIterations));
    setBox(txtCalcPar_[1], PlainText(ws.BatchTolerance));
    setBox(txtCalcPar_[2], PlainText(vars_.HeadTEstimate));
    setBox(txtCalcPar_[3], PlainText(vars_.BottomTEstimate));
    setBox(txtNStep_, PlainText(ws.BatchTimeSteps));
    loading_ = false;
    // The fraction box sizes the protocol.
    setBox(txtKol_[5], PlainText(ws.BatchFractionCount));
    cmdProtokoll_->setEnabled(false);
    fraFracList_->setVisible(false);
    // The result commands wait for a run with a result.
    cmdFracList_->setEnabled(false);
    cmdBatchGraph_->setEnabled(false);
    if (CalcLink* calc = Links().calc) calc->ShowStillPotFilling();
}

void frmBatchDist::txtKol_Change(int index) {
    setHeightTwips(4500);
    if (index != 5) return;
    wbcore::WorkbenchState& ws = WS();
    const int n = ws.thermo.mix.NumComponents;
    const int newCount = ReadInt(txtKol_[5]);
    // Closing the protocol writes the rows collected for the old layout.
    if (FrontendLink* f = Links().frontends) f->UnloadDistProtokoll();
    ws.BatchFractionCount = newCount;
    ws.DistLogRecordLength = n + (n + 5) * newCount + 2;
}

void frmBatchDist::txtCalcPar_Change(int) { setHeightTwips(4500); }

bool frmBatchDist::schreib_to_Batch() {
    wbcore::WorkbenchState& ws = WS();
    const std::filesystem::path work = wbcore::WorkFolder(ws);
    wbcore::EnsureWorkFolder(work);
    std::string error;
    if (wbcore::WriteBatchInput(ws, vars_, work, error, inputIdentity_)) return true;
    UI().ShowMessage(wbcore::MsgIcon::Critical, "File TO_BATCH.DAT", error);
    return false;
}

wbcore::BatchInput frmBatchDist::ReadInput() const {
    wbcore::BatchInput in;
    in.MaxIterations = ReadSingle(txtCalcPar_[0]);
    in.Tolerance = ReadSingle(txtCalcPar_[1]);
    in.HeadTEstimate = ReadSingle(txtCalcPar_[2]);
    in.BottomTEstimate = ReadSingle(txtCalcPar_[3]);
    in.StageCount = ReadInt(txtKol_[0]);
    in.PressureDrop = ReadSingle(txtKol_[1]);
    in.RefluxRatio = ReadSingle(txtKol_[2]);
    in.Duration = ReadSingle(txtKol_[3]);
    in.ResiduePercent = ReadInt(txtKol_[4]);
    in.FractionCount = ReadInt(txtKol_[5]);
    in.TimeSteps = ReadInt(txtNStep_);
    return in;
}

// A run without a result leaves nothing to show, draw, list or record.
void frmBatchDist::dropResults() {
    results_ = wbcore::BatchResults{};
    fractionList_.clear();
    fractionListRead_ = false;
    std::fill(row_.begin(), row_.end(), 0.0f);
    fraFracList_->hide();
    cmdFracList_->setEnabled(false);
    cmdBatchGraph_->setEnabled(false);
    // The next run with a result enables "protokollieren" again.
    cmdProtokoll_->setEnabled(false);
    firstRunPending_ = true;
    setHeightTwips(4500);
    // An open fraction list belongs to the dropped result.
    if (MainLink* m = Links().main) m->UnloadFracText();
}

void frmBatchDist::cmdCalc_Click() {
    wbcore::WorkbenchState& ws = WS();
    auto& mix = ws.thermo.mix;
    const int n = mix.NumComponents;
    const std::string program = platform::ProgramFile(ws.thermo.models.ProgramDir, "ostrelbatch");
    if (program.empty()) {
        Refuse("... Berechnungsmodul OSTRELBATCH.EXE nicht gefunden");
        return;
    }
    // Every check before anything goes into the session.
    const wbcore::BatchInputCheck check = wbcore::CheckBatchInput(ws, ReadInput());
    if (!check.ok) {
        Refuse(check.refusal);
        if (check.tab >= 0) SSTab1_->setCurrentIndex(check.tab);
        if (check.showFilling && Links().calc) Links().calc->ShowStillPotFilling();
        return;
    }
    // The exchange files have fixed names: a run of another workbench in the
    // same folder keeps them until it has ended, and this window's result
    // stays as it is.
    const std::filesystem::path work = wbcore::WorkFolder(ws);
    wbcore::EnsureWorkFolder(work);
    common::ExchangeLock exchange;
    if (std::string busy; !exchange.Take(work, "OSTRELBATCH", busy)) {
        Refuse(busy);
        return;
    }
    for (const std::string& w : check.warnings)
        UI().ShowMessage(wbcore::MsgIcon::Exclamation, "Warnung", w);
    wbcore::ApplyBatchInput(ws, vars_, check.input, row_);
    if (clearPreviousGraph_ && Links().graph2d) Links().graph2d->Unload();

    // Never a run on an old input.
    if (!schreib_to_Batch()) {
        dropResults();
        return;
    }
    // The fraction list shown was read from the result file replaced now.
    if (MainLink* m = Links().main) m->UnloadFracText();
    const platform::RunResult run = [&] {
        const platform::BusyScope busy;
        common::RemoveFileNoCase(work, "FROM_BATCH.DAT");
        return platform::RunAndWait(program, work.string(), -1, exchange.Descriptor());
    }();
    if (run.status != platform::RunStatus::Finished) {
        dropResults();
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Schwerer Fehler ...",
                         "... bei Ausführung von OSTRELBATCH.EXE");
        return;
    }
    const auto noResult = [&] {
        dropResults();
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Fehler ...",
                         wbcore::EndedWithoutResult("OSTRELBATCH", run.crashed, run.exitCode,
                                                    run.output, "from_batch.dat"));
    };
    // The simulator ends with 2 when the user stopped it (its "Abbrechen" or
    // abort command); it then leaves no result file.
    if (run.exitCode == 2) {
        dropResults();
        UI().ShowMessage(wbcore::MsgIcon::Information, "Batch-Destillation",
                         "Die Berechnung wurde abgebrochen; es liegt kein Ergebnis vor.");
        return;
    }
    wbcore::BatchResults r;
    if (run.crashed || !wbcore::ReadBatchResultTable(ws, work, r) || r.Rows <= 0) return noResult();
    // A result of another input (one written into the folder during the
    // run, not this window's) is not shown.
    if (wbcore::BatchResultInput(work) != inputIdentity_) {
        dropResults();
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Fehler ...",
                         "Das Ergebnis from_batch.dat gehört nicht zu der Eingabe, die diese "
                         "Rechnung geschrieben hat: TO_BATCH.DAT wurde während der Rechnung "
                         "ersetzt. Bitte starten Sie die Rechnung erneut.");
        return;
    }
    results_ = std::move(r);
    fractionListRead_ = wbcore::ReadBatchFractionList(work, fractionList_);
    const bool fractions = ws.BatchFractionCount != 0;
    fraFracList_->setVisible(fractions);
    cmdFracList_->setEnabled(fractions);
    cmdBatchGraph_->setEnabled(true);
    setHeightTwips(1700 + (fractions ? 732 : 0) + 5300);
    row_[0] = static_cast<float>(ws.BatchFractionCount);
    row_[1] = ws.BatchRefluxRatio;
    row_[2] = static_cast<float>(ws.BatchStageCount);
    for (int i = 1; i <= n; ++i) row_[i + 2] = mix.FeedAmounts[i];
    if (ws.BatchFractionCount > 0) wbcore::ReadBatchFractions(ws, work, row_);
    rowTOutOffset_ = ws.TOutOffset;
    if (firstRunPending_) {
        cmdProtokoll_->setEnabled(!protocolOpen_);
        firstRunPending_ = false;
    }
}

void frmBatchDist::cmdBatchGraph_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (clearPreviousGraph_ && Links().graph2d) Links().graph2d->Unload();
    wbcore::BatchCurves curves;
    if (!wbcore::PrepareBatchGraph(ws, results_, ws.BatchGraphKind, curves)) return;
    if (Diagram2DLink* g = Links().graph2d) g->ShowBatchDiagram(curves);
    if (Diagram2DLink* g = Links().graph2d) g->DrawBatchCurves(curves);
    setFocus();
}

void frmBatchDist::OptBatchGraph_Click(int index) { WS().BatchGraphKind = index; }
void frmBatchDist::chkNewGraph_Click(bool checked) { clearPreviousGraph_ = checked; }

void frmBatchDist::cmdFracList_Click() {
    if (fractionListRead_) {
        if (MainLink* m = Links().main) m->ShowFracText(QString::fromStdString(fractionList_));
    } else {
        if (MainLink* m = Links().main) m->ShowFracText(QString());
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Fehler",
                         "... beim Versuch, die Fraktionsliste zu lesen (from_batch.dat)");
    }
}

void frmBatchDist::cmdBlaseninhalt_Click() {
    if (CalcLink* calc = Links().calc) calc->ShowStillPotFilling();
}

void frmBatchDist::cmdProtokoll_Click() {
    cmdProtokoll_->setEnabled(false);
    FrontendLink* f = Links().frontends;
    protocolOpen_ = f && f->ShowDistProtokoll(*this);
    if (!protocolOpen_) cmdProtokoll_->setEnabled(true);
}

wbcore::DistRow frmBatchDist::ProtocolRow(std::string& refusal) const {
    const wbcore::WorkbenchState& ws = WS();
    // A run without a result has nothing to record.
    if (results_.Rows <= 0) {
        refusal =
            "Es liegt kein Ergebnis der Batch-Destillation vor.\r\n"
            "Berechnen Sie die Destillation erneut.";
        return {};
    }
    // A result of another fraction count than the one now set is no longer
    // the window's.
    const std::size_t size = static_cast<std::size_t>(ws.DistLogRecordLength) + 1;
    if (row_.size() < size || row_.empty() ||
        static_cast<int>(std::lround(row_[0])) != ws.BatchFractionCount) {
        refusal =
            "Die Zahl der Kopffraktionen wurde geändert.\r\n"
            "Berechnen Sie die Destillation erneut.";
        return {};
    }
    return {{row_.begin(), row_.begin() + static_cast<std::ptrdiff_t>(size)}, rowTOutOffset_};
}

void frmBatchDist::ProtocolClosed() {
    protocolOpen_ = false;
    cmdProtokoll_->setEnabled(results_.Rows > 0);
}

void frmBatchDist::cmdHelp_Click() { ShowHelpContext(this, 40082); }

void frmBatchDist::cmdClose_Click() {
    if (Diagram2DLink* g = Links().graph2d) g->Unload();
    if (MainLink* m = Links().main) m->UnloadFracText();
    if (CalcLink* calc = Links().calc) calc->UnloadCalcInput();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmBatchDist::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Top right corner of the workspace.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (placed_ || !sub) return;
    placed_ = true;
    if (QWidget* area = sub->parentWidget())
        platform::MoveInsideArea(sub, QPoint(area->width() - sub->width() - Px(320), 0));
}

void frmBatchDist::closeEvent(QCloseEvent* e) {
    if (FrontendLink* f = Links().frontends) f->UnloadDistProtokoll();
    e->accept();
}

// Shows results of the session's mixture and concept.
bool frmBatchDist::ClosesOn(SessionChange change) {
    return ReplacesMixture(change) || change == SessionChange::Concept;
}

}  // namespace wb
