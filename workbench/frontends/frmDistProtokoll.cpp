#include "workbench/frontends/frmDistProtokoll.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>
#include <fstream>

#include "platform/codepage/qtext.h"
#include "platform/mdi/busycursor.h"
#include "wbcore/calendar.h"
#include "wbcore/filetext.h"
#include "wbcore/resultlog.h"
#include "wbcore/workbench_state.h"
#include "wbcore/workfolder.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

using platform::Q;

frmDistProtokoll::frmDistProtokoll(ProtocolOwner* owner, QWidget* parent)
    : QWidget(parent), owner_(owner), ownerWindow_(owner ? owner->OwnerWindow() : nullptr) {
    setObjectName("frmDistProtokoll");
    setWindowTitle(QStringLiteral("  Ergebnis-Protokoll schreiben"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->addWidget(BuildFrame());
    Form_Load();
    SetLeastSize(this, QSize(290, 160));
}

// The frame with a bold caption and its rows in the normal font: the open
// file, the two buttons, the separator of the CSV file. Its 290 x 160 pixels
// are the least size.
QGroupBox* frmDistProtokoll::BuildFrame() {
    auto* fra =
        new QGroupBox(QStringLiteral("... als Excel-lesbares File und in Clipboard "), this);
    QFont bold = fra->font();
    bold.setBold(true);
    fra->setFont(bold);
    QFont normal = fra->font();
    normal.setBold(false);
    auto* l1 = new QLabel(QStringLiteral("File geöffnet:"), fra);
    l1->setFont(normal);
    lblProtText2_ = new QLabel(fra);
    lblProtText2_->setObjectName("lblProtText2");
    lblProtText2_->setFont(normal);
    BuildButtons(fra, normal);
    auto* l2 = new QLabel(QStringLiteral("Trennzeichen für CSV-Datei"), fra);
    l2->setFont(normal);
    cmbSep_ = new QComboBox(fra);
    cmbSep_->setObjectName("cmbSep");
    cmbSep_->setFont(normal);
    cmbSep_->setToolTip(QStringLiteral(" Semikolon empfohlen "));
    connect(cmbSep_, qOverload<int>(&QComboBox::activated), this, &frmDistProtokoll::cmbSep_Click);
    auto* g = new QGridLayout(fra);
    g->addWidget(l1, 0, 0);
    g->addWidget(lblProtText2_, 0, 1);
    g->addWidget(cmdProtokoll_, 1, 0, 1, 2);
    g->addWidget(cmdOpenNew_, 2, 0, 1, 2);
    g->addWidget(l2, 3, 0);
    g->addWidget(cmbSep_, 3, 1);
    g->setColumnStretch(1, 1);
    return fra;
}

void frmDistProtokoll::BuildButtons(QGroupBox* fra, const QFont& normal) {
    cmdProtokoll_ = new QPushButton(QStringLiteral("Ergebnis protokollieren"), fra);
    cmdProtokoll_->setObjectName("cmdProtokoll");
    cmdProtokoll_->setFont(normal);
    cmdProtokoll_->setToolTip(QStringLiteral(" akt. Daten protokollieren "));
    cmdOpenNew_ = new QPushButton(fra);
    cmdOpenNew_->setObjectName("cmdOpenNew");
    cmdOpenNew_->setFont(normal);
    cmdOpenNew_->setToolTip(
        QStringLiteral(" Clipboard-Formatierung Excel-kompatibel, Achtung: alter Clipboard-Inhalt "
                       "wird gelöscht "));
    connect(cmdProtokoll_, &QPushButton::clicked, this, &frmDistProtokoll::cmdProtokoll_Click);
    connect(cmdOpenNew_, &QPushButton::clicked, this, &frmDistProtokoll::cmdOpenNew_Click);
}

void frmDistProtokoll::Form_Load() {
    wbcore::WorkbenchState& ws = WS();
    cmdOpenNew_->setText(
        QStringLiteral("schließen / neues File öffnen\nund Protokoll in Clipboard"));
    lblProtText2_->setText(Q(ws.LogFileName));
    ws.LogFileOpen = wbcore::kFalse;
    cmdOpenNew_->setEnabled(false);
    ws.ListSeparator = ";";
    ws.LogRowCount = 0;
    cmbSep_->clear();
    cmbSep_->addItems(
        {QStringLiteral("Semikolon"), QStringLiteral("Komma"), QStringLiteral("Tab")});
    cmbSep_->setCurrentIndex(0);
    cmbSep_Click(0);
    const int n = ws.thermo.mix.NumComponents;
    mode_ = ownerWindow_ ? owner_->ProtocolRows() : wbcore::ProtocolMode::None;
    if (mode_ == wbcore::ProtocolMode::McCabeThiele) {
        ws.DistLogRecordLength = 3 * n + 4;
    } else if (mode_ == wbcore::ProtocolMode::Batch) {
        headerFractionCount_ =
            ws.ResultRecord.empty() ? 0 : static_cast<int>(std::lround(ws.ResultRecord[0]));
    }
}

void frmDistProtokoll::cmbSep_Click(int index) {
    WS().ListSeparator = index == 1 ? "," : index == 2 ? "\t" : ";";
}

void frmDistProtokoll::cmdProtokoll_Click() {
    wbcore::WorkbenchState& ws = WS();
    // A run without a result has nothing to record.
    if (mode_ == wbcore::ProtocolMode::Batch && ws.BatchRowCount <= 0) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "Es liegt kein Ergebnis der Batch-Destillation vor.\r\n"
                         "Berechnen Sie die Destillation erneut.");
        return;
    }
    // A refused or failed McCabe-Thiele run leaves its row empty (no stages).
    if (mode_ == wbcore::ProtocolMode::McCabeThiele &&
        (ws.ResultRecord.size() < 3 || ws.ResultRecord[2] <= 0)) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "Es liegt kein Ergebnis der Trennstufenberechnung vor.\r\n"
                         "Berechnen Sie die Trennstufen erneut.");
        return;
    }
    // A row of another fraction count than the header's would not fit it.
    if (mode_ == wbcore::ProtocolMode::Batch &&
        static_cast<int>(ws.ResultRecord.size()) <= ws.DistLogRecordLength) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "Die Zahl der Kopffraktionen wurde geändert.\r\n"
                         "Berechnen Sie die Destillation erneut.");
        return;
    }
    // No row is taken that no log could hold.
    if (!wbcore::EnsureLogFileName(ws, UI())) return;
    lblProtText2_->setText(Q(ws.LogFileName));
    if (ws.ListSeparator == "," && ws.DecimalComma != 0)
        UI().ShowMessage(wbcore::MsgIcon::Exclamation, "Warnung",
                         "Bei Computereinstellung \"Deutschland\" (Dezimalzeichen Komma)\r\n"
                         "ist Komma als Dateitrennzeichen nicht sinnvoll; der Clipboard-Inhalt\r\n"
                         "ist nicht mehr Excel-kompatibel.\r\n"
                         "Empfehlung: Semikolon");
    cmdOpenNew_->setEnabled(true);
    wbcore::TakeProtocolRow(ws);
}

void frmDistProtokoll::schreibProtFileAndClose() {
    wbcore::WorkbenchState& ws = WS();
    const wbcore::CalendarDate now = wbcore::Now();
    const std::string planned = ws.LogFileName;
    std::string error;
    const bool ok = [&] {
        const platform::BusyScope busy;
        return wbcore::WriteNewLogFile(
            ws, now,
            wbcore::DistProtocolLines(ws, mode_, headerFractionCount_,
                                      wbcore::MonthDayYear(now) + ", " + wbcore::TimeOfDay(now)),
            error);
    }();
    if (!ok) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Fehler ...", error);
        return;
    }
    ws.LogFileOpen = wbcore::kFalse;
    if (ws.LogFileName != planned)
        UI().ShowMessage(wbcore::MsgIcon::Information, "Hinweis",
                         wbcore::LogRenamedText(planned, ws.LogFileName));
}

void frmDistProtokoll::cmdOpenNew_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (ws.LogRowCount <= 0) return;
    if (ws.LogFileOpen != 0) schreibProtFileAndClose();
    if (ws.LogFileOpen != 0) return;  // not written: the rows stay
    const std::filesystem::path file = wbcore::ResolveWorkFile(ws, ws.LogFileName);
    std::vector<std::string> lines;
    wbcore::ReadAnsiLines(file, lines);
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    const std::string sep = ws.ListSeparator.empty() ? ";" : ws.ListSeparator;
    for (std::size_t p = 0; (p = text.find(sep, p)) != std::string::npos; p += 1)
        text.replace(p, sep.size(), "\t");
    if (QClipboard* cb = QApplication::clipboard()) {
        cb->clear();
        cb->setText(Q(text));
    }
    ws.LogFileName = wbcore::MakeLogFileName(ws, &UI());
    ws.LogFileOpen = wbcore::kFalse;
    ws.LogRowCount = 0;
    cmdOpenNew_->setEnabled(false);
    lblProtText2_->setText(Q(ws.LogFileName));
}

void frmDistProtokoll::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Directly below the owner.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (placed_ || !sub || !ownerWindow_) return;
    placed_ = true;
    QWidget* ownerFrame = ownerWindow_;
    if (auto* os = qobject_cast<QMdiSubWindow*>(ownerWindow_->parentWidget())) ownerFrame = os;
    sub->move(ownerFrame->x(), ownerFrame->y() + ownerFrame->height());
}

void frmDistProtokoll::closeEvent(QCloseEvent* e) {
    if (cmdOpenNew_->isEnabled()) cmdOpenNew_Click();
    if (ownerWindow_) owner_->ProtocolClosed();
    ownerWindow_.clear();
    e->accept();
}

// Shows results of the session's mixture and concept.
bool frmDistProtokoll::ClosesOn(SessionChange change) {
    return ReplacesMixture(change) || change == SessionChange::Concept;
}

}  // namespace wb
