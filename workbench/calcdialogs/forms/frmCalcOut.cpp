#include "workbench/calcdialogs/forms/frmCalcOut.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/numformat.h"
#include "common/textfile.h"
#include "platform/mdi/placement.h"
#include "platform/mdi/toolwindow.h"
#include "wbcore/numtext.h"
#include "wbcore/resultlog.h"
#include "workbench/calcdialogs/forms/calcforms.h"
#include "workbench/calcdialogs/protocol.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices.h"
#include "workbench/widgets/scrollingpage.h"

namespace wb {

using calc::Q;

namespace {

QLineEdit* ResultBox(const QString& name, int width = 90) {
    auto* b = new QLineEdit;
    b->setObjectName(name);
    b->setReadOnly(true);
    b->setFixedWidth(width);
    return b;
}

}  // namespace

frmCalcOut::frmCalcOut(wbcore::CalcKindCode kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setObjectName(QStringLiteral("frmCalcOut"));
    wbcore::WorkbenchState& ws = WS();
    const bool phiPhi = ws.thermo.models.PhiPhiConcept != 0;
    setWindowTitle(
        QStringLiteral("Berechnungsergebnisse ") +
        (phiPhi ? QStringLiteral("(Global-Berechnung)") : QStringLiteral("(Partial-Berechnung)")));
    auto* top = new QVBoxLayout(ScrollingPage(this));
    top->addWidget(BuildFlashFrame());
    top->addWidget(BuildActivityFrame());
    top->addWidget(BuildVapourPressureList(phiPhi), 0, Qt::AlignLeft);
    top->addLayout(BuildBottomRow());

    if (kind_ == wbcore::kActivityCalc)
        cmdHelp_->setToolTip(
            QStringLiteral("... u. a. zur Berechnung von Grenzaktivitätskoeffizienten "));
    cmdOpenNew_->setEnabled(ws.LogFileOpen != 0);
    memory_.StartVapourComposition.assign(
        static_cast<std::size_t>(std::max(ws.thermo.mix.NumComponents, 0)) + 1, 0.0);
    fraGlobal_->hide();
    fraAktKoeff_->hide();
    fraRho_->setVisible(phiPhi);
}

// The flash result: the amounts of the two phases and of the feed, their
// sums and mean molar masses; beside them the output unit, p, T, eta(V) and
// the densities.
QGroupBox* frmCalcOut::BuildFlashFrame() {
    fraGlobal_ = new QGroupBox(this);
    fraGlobal_->setObjectName(QStringLiteral("fraGlobal"));
    auto* g = new QGridLayout(fraGlobal_);
    BuildAmountRows(g);
    auto* right = new QVBoxLayout;
    right->addWidget(BuildResultUnitFrame());
    right->addLayout(BuildConditionRows());
    right->addWidget(BuildDensityFrame());
    right->addStretch();
    g->addLayout(right, 0, 4, 14, 1);
    return fraGlobal_;
}

// A row for each component from row 1, then the sums and the mean molar
// masses; columns V phase, feed, L phase.
void frmCalcOut::BuildAmountRows(QGridLayout* g) {
    const int sum = common::kMaxComponents + 1;
    labPhase_ = new QLabel(QStringLiteral("V-Phase            global               L-Phase"));
    g->addWidget(labPhase_, 0, 1, 1, 3, Qt::AlignCenter);
    for (int i = 1; i <= common::kMaxComponents; ++i) {
        auto* name = new ClickLabel(
            i < 10 ? QStringLiteral(" Stoff %1").arg(i) : QStringLiteral("Stoff 10"), this);
        connect(name, &ClickLabel::clicked, this, [this, i] { labNoRes_Click(i); });
        labNoRes_[i] = name;
        labNoRes_[i]->setObjectName(IndexedName("labNoRes", i));
        txtNres_V_[i] = ResultBox(IndexedName("txtNres_V", i));
        txtNres_Glob_[i] = ResultBox(IndexedName("txtNres_Glob", i));
        txtNres_L_[i] = ResultBox(IndexedName("txtNres_L", i));
        g->addWidget(labNoRes_[i], i, 0);
        g->addWidget(txtNres_V_[i], i, 1);
        g->addWidget(txtNres_Glob_[i], i, 2);
        g->addWidget(txtNres_L_[i], i, 3);
    }
    labsum_ = new QLabel(QStringLiteral("Σ"));
    txtSumV_ = ResultBox(QStringLiteral("txtSumV"));
    txtSumGlob_ = ResultBox(QStringLiteral("txtSumGlob"));
    txtSumL_ = ResultBox(QStringLiteral("txtSumL"));
    g->addWidget(labsum_, sum, 0, Qt::AlignRight);
    g->addWidget(txtSumV_, sum, 1);
    g->addWidget(txtSumGlob_, sum, 2);
    g->addWidget(txtSumL_, sum, 3);
    Label14_ = new QLabel(QStringLiteral("mittlere Molmassen M/(kg/kmol):"));
    g->addWidget(Label14_, sum + 1, 1, 1, 3);
    txtMV_ = ResultBox(QStringLiteral("txtMV"));
    txtMGlob_ = ResultBox(QStringLiteral("txtMGlob"));
    txtML_ = ResultBox(QStringLiteral("txtML"));
    g->addWidget(txtMV_, sum + 2, 1);
    g->addWidget(txtMGlob_, sum + 2, 2);
    g->addWidget(txtML_, sum + 2, 3);
}

QGroupBox* frmCalcOut::BuildResultUnitFrame() {
    Frame2_ = new QGroupBox(QStringLiteral("Wählen Sie die gewünschte Ausgabegröße "));
    auto* units = new QVBoxLayout(Frame2_);
    calc::AddOptionButtons(
        this, units, "optResUnit", 1,
        {"Stoffmenge n(i)/kmol", "Stoffmengenanteil x(i)", "Masse m(i)/kg", "Massenanteil ksi(i)"},
        optResUnit_, [this](int k) { optResUnit_Click(k); });
    return Frame2_;
}

// p, T and eta(V) of the flash.
QGridLayout* frmCalcOut::BuildConditionRows() {
    auto* res = new QGridLayout;
    lblp_ = new QLabel(QStringLiteral("Druck  p/kPa "));
    lblT_ = new QLabel(QStringLiteral("Temperatur/K"));
    lbleta_ = new QLabel(QStringLiteral("Verdampfungsgrad ηV"));
    txtp_res_ = ResultBox(QStringLiteral("txtp_res"));
    txtT_res_ = ResultBox(QStringLiteral("txtT_res"));
    txtEtaV_res_ = ResultBox(QStringLiteral("txtEtaV_res"));
    res->addWidget(lblp_, 0, 0);
    res->addWidget(txtp_res_, 0, 1);
    res->addWidget(lblT_, 1, 0);
    res->addWidget(txtT_res_, 1, 1);
    res->addWidget(lbleta_, 2, 0);
    res->addWidget(txtEtaV_res_, 2, 1);
    return res;
}

QGroupBox* frmCalcOut::BuildDensityFrame() {
    fraRho_ = new QGroupBox(QStringLiteral(" Dichten rho /(kg /m^3) "));
    auto* rho = new QGridLayout(fraRho_);
    txtRhoL_ = ResultBox(QStringLiteral("txtRhoL"));
    txtRhoV_ = ResultBox(QStringLiteral("txtRhoV"));
    rho->addWidget(new QLabel(QStringLiteral("rho(L)  ")), 0, 0);
    rho->addWidget(txtRhoL_, 0, 1);
    rho->addWidget(new QLabel(QStringLiteral("rho(V)  ")), 1, 0);
    rho->addWidget(txtRhoV_, 1, 1);
    return fraRho_;
}

// The activity result: x(i) and f(i) of every component, gE/RT and
// delta(M)g/RT.
QGroupBox* frmCalcOut::BuildActivityFrame() {
    fraAktKoeff_ = new QGroupBox(this);
    fraAktKoeff_->setObjectName(QStringLiteral("fraAktKoeff"));
    auto* a = new QGridLayout(fraAktKoeff_);
    a->addWidget(new QLabel(QStringLiteral("i")), 0, 0);
    a->addWidget(new QLabel(QStringLiteral("x(i)")), 0, 1);
    a->addWidget(new QLabel(QStringLiteral("f(i)")), 0, 2);
    for (int i = 1; i <= common::kMaxComponents; ++i) {
        lblNr_[i] = new QLabel(QString::number(i));
        txt_x_[i] = ResultBox(IndexedName("txt_x", i));
        txt_f_[i] = ResultBox(IndexedName("txt_f", i));
        a->addWidget(lblNr_[i], i, 0);
        a->addWidget(txt_x_[i], i, 1);
        a->addWidget(txt_f_[i], i, 2);
    }
    const int after = common::kMaxComponents + 1;  // the rows below the components
    a->addWidget(new QLabel(QStringLiteral("molare Freie Exzessenthalpie")), after, 0, 1, 3);
    a->addWidget(new QLabel(QStringLiteral("GE/(RT) = Σ(xi ln(fi)) = ")), after + 1, 0, 1, 2);
    txt_GE_ = ResultBox(QStringLiteral("txt_GE"));
    a->addWidget(txt_GE_, after + 1, 2);
    a->addWidget(new QLabel(QStringLiteral("molare Freie Mischungsenthalpie")), after + 2, 0, 1, 3);
    a->addWidget(new QLabel(QStringLiteral("ΔMG/(RT) = Σ(xi ln(xi fi)) = ")), after + 3, 0, 1, 2);
    txt_GM_ = ResultBox(QStringLiteral("txt_GM"));
    a->addWidget(txt_GM_, after + 3, 2);
    return fraAktKoeff_;
}

// The pure-component vapour pressures of the run, as a drop-down list.
QComboBox* frmCalcOut::BuildVapourPressureList(bool phiPhi) {
    cmbP0_ = new QComboBox(this);
    cmbP0_->setObjectName(QStringLiteral("cmbP0"));
    cmbP0_->setEditable(true);
    cmbP0_->lineEdit()->setReadOnly(true);
    cmbP0_->setEditText(QStringLiteral("Reinstoff-Dampfdrücke p0/kPa"));
    cmbP0_->setToolTip(phiPhi ? QStringLiteral("...berechnet mit Zustandsgleichung")
                              : QStringLiteral("...berechnet mit Dampfdruckgleichung"));
    cmbP0_->setMinimumWidth(220);
    return cmbP0_;
}

// The protocol frame, then "Hilfe" and "Berechnung beenden".
QHBoxLayout* frmCalcOut::BuildBottomRow() {
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BuildProtocolFrame());
    auto* cmds = new QVBoxLayout;
    cmdHelp_ = new QPushButton(QStringLiteral("Hilfe"));
    cmdHelp_->setObjectName(QStringLiteral("cmdHelp"));
    cmdClose_ = new QPushButton(QStringLiteral("Berechnung beenden"));
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmds->addStretch();
    cmds->addWidget(cmdHelp_);
    cmds->addWidget(cmdClose_);
    bottom->addLayout(cmds);
    bottom->addStretch();

    connect(cmdProtokoll_, &QPushButton::clicked, this, [this] { cmdProtokoll_Click(); });
    connect(cmdOpenNew_, &QPushButton::clicked, this, [this] { cmdOpenNew_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdHelp_, &QPushButton::clicked, this,
            [this] { ShowHelpContext(this, kind_ == wbcore::kFlashCalc ? 17000 : 17500); });
    connect(cmbSep_, qOverload<int>(&QComboBox::activated), this,
            [](int item) { WS().ListSeparator = wbcalc::SeparatorOfItem(item); });
    return bottom;
}

// The CSV log: its file, "protokollieren", a new file, the separator.
QGroupBox* frmCalcOut::BuildProtocolFrame() {
    fraProtokoll_ = new QGroupBox(QStringLiteral("Ergebnis-Protokoll schreiben"), this);
    auto* p = new QGridLayout(fraProtokoll_);
    p->addWidget(new QLabel(QStringLiteral("als EXCEL-lesbare Tabelle und in Clipboard")), 0, 0, 1,
                 2);
    p->addWidget(new QLabel(QStringLiteral("File geöffnet:")), 1, 0);
    lblProtText2_ = new QLabel;
    lblProtText2_->setObjectName(QStringLiteral("lblProtText2"));
    p->addWidget(lblProtText2_, 1, 1);
    cmdProtokoll_ = new QPushButton(QStringLiteral("Berechnungsergebnis protokollieren"));
    cmdProtokoll_->setObjectName(QStringLiteral("cmdProtokoll"));
    cmdProtokoll_->setToolTip(QStringLiteral(" akt. Daten protokollieren "));
    cmdOpenNew_ = new QPushButton(
        QStringLiteral("File schließen / neues File öffnen;\nProtokoll in Clipboard kopieren"));
    cmdOpenNew_->setObjectName(QStringLiteral("cmdOpenNew"));
    cmdOpenNew_->setToolTip(
        QStringLiteral(" Clipboard-Formatierung Excel-kompatibel, Achtung: alter "
                       "Clipboard-Inhalt wird gelöscht "));
    p->addWidget(cmdProtokoll_, 2, 0, 1, 2);
    p->addWidget(cmdOpenNew_, 3, 0, 1, 2);
    auto* fraSep = new QGroupBox(QStringLiteral("Trennzeichen für CSV-Datei"));
    auto* sep = new QHBoxLayout(fraSep);
    cmbSep_ = new QComboBox;
    cmbSep_->setObjectName(QStringLiteral("cmbSep"));
    cmbSep_->addItems(
        {QStringLiteral("Semikolon"), QStringLiteral("Komma"), QStringLiteral("Tab")});
    cmbSep_->setToolTip(QStringLiteral(" Semikolon empfohlen "));
    sep->addWidget(cmbSep_);
    p->addWidget(fraSep, 4, 0, 1, 2);
    return fraProtokoll_;
}

void frmCalcOut::showEvent(QShowEvent* ev) {
    QWidget::showEvent(ev);
    if (activationHooked_) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMdiArea* area = sub->mdiArea()) {
            activationHooked_ = true;
            lastActive_ = area->activeSubWindow();
            // The area also reports its window anew when the main window gets
            // the focus back (after a message box): that is no activation.
            connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* w) {
                if (!w || w == lastActive_) return;
                lastActive_ = w;
                if (w == sub && !closing_) Form_Activate();
            });
        }
    }
}

void frmCalcOut::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return;
    }
    QWidget::keyPressEvent(ev);
}

void frmCalcOut::Form_Activate() {
    wbcore::WorkbenchState& ws = WS();
    ++runs_;
    resultValid_ = false;
    fraGlobal_->hide();
    fraAktKoeff_->hide();
    // Refresh the separator list from the shared separator.
    const int item = wbcalc::SeparatorItem(ws.ListSeparator);
    ws.ListSeparator = wbcalc::SeparatorOfItem(item);
    cmbSep_->setCurrentIndex(item);
    // Without rows of its own the log offers a name no file has taken since.
    if (ws.LogRowCount <= 0)
        wbcore::RefreshLogFileName(ws, ws.LogFileName,
                                   ws.DistLog.Count > 0 ? ws.DistLog.FileName : std::string());
    lblProtText2_->setText(Q(ws.LogFileName));
    // Rows written meanwhile (at an exit the user then cancelled) are gone.
    cmdOpenNew_->setEnabled(ws.LogFileOpen != 0 && ws.LogRowCount > 0);
    if (kind_ == wbcore::kFlashCalc)
        runFlash();
    else
        runActivity();
    cmdProtokoll_->setEnabled(resultValid_);
    adjustSize();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) platform::FitToContents(sub);
}

void frmCalcOut::PlaceBesideInput(int inputWidth) {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (placedAfterRun_ || !area) return;
    placedAfterRun_ = runs_ > 0;
    const QSize room = area->viewport()->size();
    // 120 twips from the right edge.
    const int left = kind_ == wbcore::kFlashCalc ? room.width() - sub->width() - 8 : inputWidth;
    platform::MoveInsideArea(sub, QPoint(left, room.height() / 10));
}

// Nothing of an earlier run stays beside the failed one: no phase is shown,
// the feed column and its mean molar mass are the feed of this run.
void frmCalcOut::flashFailed(QLineEdit* box) {
    txtEtaV_res_->clear();
    calc::SetColours(box, 128, 0, 0, true);
    box->setText(QStringLiteral("Error"));
    txtRhoL_->clear();
    txtRhoV_->clear();
    txtMV_->clear();
    txtML_->clear();
    txtMGlob_->setText(LocaleNumber(PlainSingleText(flash_.MeanMFeed)));
    fillVapourPressures({});
    if (resultUnit_ == 0)
        resultUnit_ = WS().CompositionBasis == wbcore::kMassFractions
                          ? wbcalc::kResultMassFractions
                          : wbcalc::kResultMoleFractions;
    optResUnit_Click(resultUnit_);
    Frame2_->setEnabled(false);
}

void frmCalcOut::runFlash() {
    wbcore::WorkbenchState& ws = WS();
    const int n = std::min(ws.thermo.mix.NumComponents, common::kMaxComponents);
    const int pair = ws.CalcGivenPair;
    switch (pair) {
        case wbcore::kGivenTEta:
            fraGlobal_->setTitle(QStringLiteral("Druck und Phasenzusammensetzung für T/K = ") +
                                 LocaleNumber(wbcore::PlainSingle(ws.CalcT)));
            break;
        case wbcore::kGivenPEta:
            fraGlobal_->setTitle(
                QStringLiteral("Temperatur und Phasenzusammensetzung für p/kPa = ") +
                LocaleNumber(wbcore::PlainSingle(ws.CalcP)));
            break;
        default:
            fraGlobal_->setTitle(
                QStringLiteral("Verdampfungsgrad und Phasenzusammensetzung für p/kPa = ") +
                LocaleNumber(wbcore::PlainSingle(ws.CalcP)) + QStringLiteral(", T/K = ") +
                LocaleNumber(wbcore::PlainSingle(ws.CalcT)));
            break;
    }
    fraGlobal_->show();
    Frame2_->setEnabled(true);
    for (int i = 1; i <= common::kMaxComponents; ++i) {
        const bool shown = i <= n;
        for (QWidget* w :
             {static_cast<QWidget*>(labNoRes_[i]), static_cast<QWidget*>(txtNres_V_[i]),
              static_cast<QWidget*>(txtNres_Glob_[i]), static_cast<QWidget*>(txtNres_L_[i])})
            w->setVisible(shown);
    }
    lblp_->setVisible(pair == 0);
    txtp_res_->setVisible(pair == 0);
    lblT_->setVisible(pair == 1);
    txtT_res_->setVisible(pair == 1);
    lbleta_->setVisible(pair == 2);
    txtEtaV_res_->setVisible(pair == 2);
    lblT_->setText(ws.TOutOffset != 0 ? QStringLiteral("Temperatur/°C")
                                      : QStringLiteral("Temperatur/K"));

    // Each run sets the colours of its own result; none stays from the last.
    for (QLineEdit* box : {txtp_res_, txtT_res_, txtEtaV_res_, txtRhoL_, txtRhoV_})
        calc::ClearColours(box);
    flash_ = wbcalc::RunFlash(ws, memory_);
    row_ = flash_.Row;
    switch (flash_.Outcome) {
        case wbcalc::FlashOutcome::NoPressure:
            flashFailed(txtp_res_);
            return;
        case wbcalc::FlashOutcome::NoTemperature:
            flashFailed(txtT_res_);
            return;
        case wbcalc::FlashOutcome::NoSolution: {
            closing_ = true;
            hide();
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->hide();
            std::string text =
                "Sie befinden sich mit der gewählten T-p-Kombination\r\n"
                "außerhalb des V-L-Phasengleichgewichtsbereichs.";
            if (ws.thermo.mix.NumComponents == 2)
                text += "\r\nTipp: Verschaffen Sie sich einen Überblick im p-x- oder T-x-Diagramm.";
            UI().ShowMessage(wbcore::MsgIcon::Critical, "keine Lösung möglich", text);
            if (MainLink* main = Links().main)
                main->UnloadLater(this);
            else
                deleteLater();
            return;
        }
        case wbcalc::FlashOutcome::MiscibilityGap:
            // No vapour-liquid result: the computed box fails as without a solution.
            flashFailed(pair == 0 ? txtp_res_ : pair == 1 ? txtT_res_ : txtEtaV_res_);
            UI().ShowMessage(wbcore::MsgIcon::Information, "Mischungslücke",
                             wbcalc::MiscibilityGapMessage(flash_));
            return;
        case wbcalc::FlashOutcome::NoVapourPressure:
            flashFailed(pair == 0 ? txtp_res_ : pair == 1 ? txtT_res_ : txtEtaV_res_);
            UI().ShowMessage(
                wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                wbcalc::NoVapourPressureMessage(ws, flash_.NoP0Component, flash_.NoP0T));
            return;
        case wbcalc::FlashOutcome::Done:
            break;
    }
    if (pair == 0) {
        calc::SetColours(txtp_res_, 255, 255, 192);
        txtp_res_->setText(LocaleNumber(PlainSingleText(flash_.ResultP)));
    } else if (pair == 1) {
        calc::SetColours(txtT_res_, 255, 255, 192);
        txtT_res_->setText(
            LocaleNumber(common::FormatPattern(flash_.ResultT - ws.TOutOffset, "#####.000")));
    } else {
        txtEtaV_res_->setText(LocaleNumber(common::FormatPattern(flash_.ResultEtaV, "0.00000")));
    }
    if (resultUnit_ == 0)
        resultUnit_ = ws.CompositionBasis == wbcore::kMassFractions ? wbcalc::kResultMassFractions
                                                                    : wbcalc::kResultMoleFractions;
    optResUnit_Click(resultUnit_);
    txtML_->setText(LocaleNumber(PlainSingleText(flash_.MeanML)));
    txtMGlob_->setText(LocaleNumber(PlainSingleText(flash_.MeanMFeed)));
    txtMV_->setText(LocaleNumber(PlainSingleText(flash_.MeanMV)));
    if (flash_.DensityTried) {
        if (flash_.DensityOK) {
            calc::SetColours(txtRhoV_, 255, 224, 192);
            calc::SetColours(txtRhoL_, 192, 255, 255);
            txtRhoL_->setText(LocaleNumber(PlainSingleText(flash_.DensityL)));
            txtRhoV_->setText(LocaleNumber(PlainSingleText(flash_.DensityV)));
        } else {
            // No densities of an earlier run next to this result.
            calc::SetColours(txtRhoV_, 128, 0, 0, true);
            calc::SetColours(txtRhoL_, 128, 0, 0, true);
            txtRhoL_->clear();
            txtRhoV_->clear();
        }
    }
    fillVapourPressures(flash_.P0);
    resultValid_ = true;
}

void frmCalcOut::optResUnit_Click(int index) {
    const wbcore::WorkbenchState& ws = WS();
    resultUnit_ = index;
    optResUnit_[index]->setChecked(true);
    for (int k = 1; k <= 4; ++k) {
        QFont f = optResUnit_[k]->font();
        f.setBold(k == index);
        optResUnit_[k]->setFont(f);
    }
    // The feed column always; the phases only of a flash that succeeded.
    const bool phases = flash_.Outcome == wbcalc::FlashOutcome::Done && !flash_.X.empty();
    const wbcalc::ResultColumns c = wbcalc::FormatResultColumns(ws, flash_, index);
    const auto shown = [phases](const std::string& t) {
        return phases ? LocaleNumber(t) : QString();
    };
    for (int i = 1; i <= std::min(ws.thermo.mix.NumComponents, common::kMaxComponents); ++i) {
        txtNres_Glob_[i]->setText(LocaleNumber(c.Feed[static_cast<std::size_t>(i)]));
        txtNres_V_[i]->setText(shown(c.Vapour[static_cast<std::size_t>(i)]));
        txtNres_L_[i]->setText(shown(c.Liquid[static_cast<std::size_t>(i)]));
    }
    txtSumGlob_->setText(LocaleNumber(c.SumFeed));
    txtSumV_->setText(shown(c.SumVapour));
    txtSumL_->setText(shown(c.SumLiquid));
}

void frmCalcOut::runActivity() {
    wbcore::WorkbenchState& ws = WS();
    const int n = std::min(ws.thermo.mix.NumComponents, common::kMaxComponents);
    fraRho_->hide();
    const wbcalc::ActivityResult r = wbcalc::RunActivity(ws);
    row_ = r.Row;
    if (!r.Ok) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "bei der Berechnung ist ein Fehler aufgetreten");
        return;
    }
    fraAktKoeff_->setTitle(QStringLiteral("Aktivitätskoeffizienten, T/K = ") +
                           LocaleNumber(wbcore::PlainSingle(ws.CalcT)));
    fraAktKoeff_->show();
    for (int i = 1; i <= common::kMaxComponents; ++i) {
        const bool shown = i <= n;
        lblNr_[i]->setVisible(shown);
        txt_x_[i]->setVisible(shown);
        txt_f_[i]->setVisible(shown);
        if (!shown) continue;
        txt_x_[i]->setText(LocaleNumber(PlainSingleText(r.X[static_cast<std::size_t>(i)])));
        txt_f_[i]->setText(LocaleNumber(PlainSingleText(r.Gamma[static_cast<std::size_t>(i)])));
    }
    txt_GE_->setText(LocaleNumber(r.GEText));
    txt_GM_->setText(LocaleNumber(r.GMText));
    fillVapourPressures(r.P0);
    resultValid_ = true;
}

void frmCalcOut::fillVapourPressures(const std::vector<float>& p0) {
    cmbP0_->clear();
    for (int i = 1; i < static_cast<int>(p0.size()); ++i)
        cmbP0_->addItem(QStringLiteral("(%1)  ").arg(i) +
                        LocaleNumber(wbcore::PlainSingle(p0[static_cast<std::size_t>(i)])));
    cmbP0_->setEditText(QStringLiteral("Reinstoff-Dampfdrücke p0/kPa"));
}

void frmCalcOut::labNoRes_Click(int i) {
    if (SetupLink* setup = Links().setup) setup->ShowSubstanceEditor(i);
}

void frmCalcOut::cmdProtokoll_Click() {
    wbcore::WorkbenchState& ws = WS();
    // A failed run has no result to record.
    if (!resultValid_) return;
    // No row is taken that no log could hold.
    if (!wbcore::EnsureLogFileName(ws, UI())) {
        lblProtText2_->clear();
        return;
    }
    lblProtText2_->setText(Q(ws.LogFileName));
    if (ws.ListSeparator == "," && ws.DecimalComma != 0)
        UI().ShowMessage(wbcore::MsgIcon::Exclamation, "Warnung", wbcalc::kCommaSeparatorWarning);
    const std::string name = ws.LogFileName;
    std::string why;
    if (!wbcalc::AppendLogRow(ws, row_, wbcore::Now(), &why)) {
        UI().ShowMessage(wbcore::MsgIcon::Exclamation, "Warnung",
                         wbcalc::LogWriteFailedText(name, why));
        return;
    }
    lblProtText2_->setText(Q(ws.LogFileName));
    cmdOpenNew_->setEnabled(true);
}

void frmCalcOut::cmdOpenNew_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (ws.LogRowCount <= 0) return;
    const std::string name = ws.LogFileName;
    std::string clip;
    std::string why;
    std::string written;
    if (!wbcalc::CloseLogFile(ws, wbcore::Now(), clip, &why, &written)) {
        UI().ShowMessage(wbcore::MsgIcon::Exclamation, "Warnung",
                         wbcalc::LogWriteFailedText(name, why));
        return;
    }
    if (!written.empty() && written != name)
        UI().ShowMessage(wbcore::MsgIcon::Information, "Hinweis",
                         wbcore::LogRenamedText(name, written));
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(Q(clip));
    cmdOpenNew_->setEnabled(false);
    lblProtText2_->setText(Q(ws.LogFileName));
}

void frmCalcOut::cmdClose_Click() {
    if (CalcLink* calc = Links().calc) calc->UnloadCalcInput();
    calc::UnloadLater(this);
}

void frmCalcOut::closeEvent(QCloseEvent* ev) {
    closing_ = true;
    // Collected rows go to their file when the window closes.
    if (cmdOpenNew_->isEnabled()) cmdOpenNew_Click();
    QWidget::closeEvent(ev);
}

// Shows results of the session's mixture and models.
bool frmCalcOut::ClosesOn(SessionChange change) { return ChangesResults(change); }

}  // namespace wb
