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
#include "platform/mdi/placement.h"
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

// The calculation log's name while it has rows to write: the distillation
// protocol chooses another.
static std::string CalcLogName(const wbcore::WorkbenchState& ws) {
    return ws.LogFileOpen != 0 && ws.LogRowCount > 0 ? ws.LogFileName : std::string();
}

void frmDistProtokoll::Form_Load() {
    wbcore::WorkbenchState& ws = WS();
    wbcore::DistProtocolLog& log = ws.DistLog;
    cmdOpenNew_->setText(
        QStringLiteral("schließen / neues File öffnen\nund Protokoll in Clipboard"));
    // Rows an earlier protocol could not write are still the protocol's;
    // without them the session's next log name is offered.
    if (log.Count <= 0) {
        log.FileName = ws.LogFileName;
        wbcore::RefreshLogFileName(ws, log.FileName, CalcLogName(ws));
    }
    lblProtText2_->setText(Q(log.FileName));
    cmdOpenNew_->setEnabled(log.Count > 0);
    const int item = log.Count > 0 && log.Separator == ","    ? 1
                     : log.Count > 0 && log.Separator == "\t" ? 2
                                                              : 0;
    cmbSep_->clear();
    cmbSep_->addItems(
        {QStringLiteral("Semikolon"), QStringLiteral("Komma"), QStringLiteral("Tab")});
    cmbSep_->setCurrentIndex(item);
    cmbSep_Click(item);
    mode_ = ownerWindow_ ? owner_->ProtocolRows() : wbcore::ProtocolMode::None;
}

void frmDistProtokoll::cmbSep_Click(int index) {
    wbcore::WorkbenchState& ws = WS();
    ws.ListSeparator = index == 1 ? "," : index == 2 ? "\t" : ";";
    ws.DistLog.Separator = ws.ListSeparator;
}

void frmDistProtokoll::cmdProtokoll_Click() {
    wbcore::WorkbenchState& ws = WS();
    wbcore::DistProtocolLog& log = ws.DistLog;
    if (!ownerWindow_) return;
    // Only the result the owner shows now is recorded.
    std::string refusal;
    const wbcore::DistRow row = owner_->ProtocolRow(refusal);
    if (row.Values.empty()) {
        if (!refusal.empty())
            UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich", refusal);
        return;
    }
    // Rows of another layout go to their own file before the first of this one.
    if (!wbcore::FitsProtocolRows(ws, log, mode_, row) && !schreibProtFileAndClose()) return;
    // No row is taken that no log could hold: a name another program took
    // meanwhile gives way to a free one, and none left is said now.
    if (!wbcore::EnsureLogFileName(ws, log.FileName, UI(), CalcLogName(ws))) {
        lblProtText2_->clear();
        return;
    }
    lblProtText2_->setText(Q(log.FileName));
    if (ws.ListSeparator == "," && ws.DecimalComma != 0)
        UI().ShowMessage(wbcore::MsgIcon::Exclamation, "Warnung",
                         "Bei Computereinstellung \"Deutschland\" (Dezimalzeichen Komma)\r\n"
                         "ist Komma als Dateitrennzeichen nicht sinnvoll; der Clipboard-Inhalt\r\n"
                         "ist nicht mehr Excel-kompatibel.\r\n"
                         "Empfehlung: Semikolon");
    wbcore::TakeProtocolRow(ws, log, mode_, row);
    cmdOpenNew_->setEnabled(true);
}

bool frmDistProtokoll::schreibProtFileAndClose(std::string* written) {
    wbcore::WorkbenchState& ws = WS();
    wbcore::DistProtocolLog& log = ws.DistLog;
    const std::string planned = log.FileName;
    std::string error, name;
    const bool ok = [&] {
        const platform::BusyScope busy;
        return wbcore::WriteDistProtocol(ws, log, wbcore::Now(), error, &name);
    }();
    if (!ok) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Fehler ...",
                         error + "\r\nDie protokollierten Zeilen bleiben erhalten.");
        return false;
    }
    if (!planned.empty() && name != planned)
        UI().ShowMessage(wbcore::MsgIcon::Information, "Hinweis",
                         wbcore::LogRenamedText(planned, name));
    if (written) *written = name;
    cmdOpenNew_->setEnabled(false);
    return true;
}

void frmDistProtokoll::cmdOpenNew_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (ws.DistLog.Count <= 0) return;
    std::string written;
    if (!schreibProtFileAndClose(&written)) return;  // not written: the rows stay
    const std::filesystem::path file = wbcore::ResolveWorkFile(ws, written);
    std::vector<std::string> lines;
    wbcore::ReadAnsiLines(file, lines);
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    const std::string sep = ws.DistLog.Separator.empty() ? ";" : ws.DistLog.Separator;
    for (std::size_t p = 0; (p = text.find(sep, p)) != std::string::npos; p += 1)
        text.replace(p, sep.size(), "\t");
    if (QClipboard* cb = QApplication::clipboard()) {
        cb->clear();
        cb->setText(Q(text));
    }
    // The next rows go to a new file.
    wbcore::EnsureLogFileName(ws, ws.DistLog.FileName, UI(), CalcLogName(ws));
    lblProtText2_->setText(Q(ws.DistLog.FileName));
}

void frmDistProtokoll::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Directly below the owner, or as near to it as keeps it whole inside
    // the work area. An owner of its own beside the main window (the
    // McCabe-Thiele dialog) is below it on the screen.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (placed_ || !sub || !ownerWindow_) return;
    placed_ = true;
    QPoint below;
    auto* os = qobject_cast<QMdiSubWindow*>(ownerWindow_->parentWidget());
    if (os && os->parentWidget() == sub->parentWidget()) {
        below = QPoint(os->x(), os->y() + os->height());
    } else if (QWidget* room = sub->parentWidget()) {
        const QRect owner = ownerWindow_->window()->frameGeometry();
        below = room->mapFromGlobal(QPoint(owner.left(), owner.bottom() + 1));
    }
    platform::MoveInsideArea(sub, below);
}

void frmDistProtokoll::closeEvent(QCloseEvent* e) {
    // Rows not written stay in the session for the next protocol or the end.
    if (WS().DistLog.Count > 0) cmdOpenNew_Click();
    if (ownerWindow_) owner_->ProtocolClosed();
    ownerWindow_.clear();
    e->accept();
}

// Shows results of the session's mixture and concept.
bool frmDistProtokoll::ClosesOn(SessionChange change) {
    return ReplacesMixture(change) || change == SessionChange::Concept;
}

}  // namespace wb
