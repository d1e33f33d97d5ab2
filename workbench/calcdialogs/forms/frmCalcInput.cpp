#include "workbench/calcdialogs/forms/frmCalcInput.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/numformat.h"
#include "workbench/calcdialogs/calcrun.h"
#include "workbench/calcdialogs/forms/calcforms.h"
#include "workbench/calcdialogs/forms/frmCalcOut.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/widgets/scrollingpage.h"

namespace wb {

using calc::Q;

namespace {

const char* const kNoExec = "Ausführung nicht möglich";

float Amount(int i) {
    const auto& a = WS().thermo.mix.FeedAmounts;
    return static_cast<std::size_t>(i) < a.size() ? a[static_cast<std::size_t>(i)] : 0.0f;
}

float Molar(int i) {
    const auto& m = WS().thermo.mix.MolarMass;
    return static_cast<std::size_t>(i) < m.size() ? m[static_cast<std::size_t>(i)] : 0.0f;
}

}  // namespace

frmCalcInput::frmCalcInput(wbcore::CalcKindCode kind, bool stillPot, QWidget* parent)
    : QWidget(parent), kind_(kind), stillPot_(stillPot) {
    setObjectName(QStringLiteral("frmCalcInput"));
    wbcore::WorkbenchState& ws = WS();
    const int n = std::min(ws.thermo.mix.NumComponents, common::kMaxComponents);
    if (static_cast<int>(ws.thermo.mix.FeedAmounts.size()) < n + 1)
        ws.thermo.mix.FeedAmounts.resize(static_cast<std::size_t>(n) + 1, 0.0f);

    auto* top = new QVBoxLayout(ScrollingPage(this, {Px(5172), 0}));
    top->addWidget(BuildAmountFrame(n));
    top->addWidget(BuildPairFrame());
    top->addWidget(BuildValueFrame());
    top->addLayout(BuildButtonRow());
    // The boxes show the locale's decimal sign, as the result window.
    for (NumberBox* box : findChildren<NumberBox*>()) box->SetDecimalComma(ws.DecimalComma != 0);
    Form_Load(n);
}

// The feed: its unit, one row per component, the total.
QGroupBox* frmCalcInput::BuildAmountFrame(int n) {
    fraConcInput_ = new QGroupBox(QStringLiteral(" Vorgabe der Gemisch-Zusammensetzung "), this);
    auto* conc = new QVBoxLayout(fraConcInput_);
    Frame1_ = new QGroupBox(QStringLiteral("Wählen Sie die gewünschte Eingabegröße "));
    auto* unitRow = new QHBoxLayout(Frame1_);
    calc::AddOptionButtons(this, unitRow, "optInput_Unit", 0,
                           {"Stoffmenge n(i,0)/kmol", "Masse m(i,0)/kg"}, optInput_Unit_,
                           [this](int k) { optInput_Unit_Click(k); });
    conc->addWidget(Frame1_);
    auto* rows = new QGridLayout;
    BuildAmountRows(rows, n);
    BuildSumRow(rows);
    conc->addLayout(rows);
    chkSumIsVariable_ = new QCheckBox(QStringLiteral("Summe einstellbar"));
    chkSumIsVariable_->setObjectName(QStringLiteral("chkSumIsVariable"));
    chkSumIsVariable_->setToolTip(
        QStringLiteral(" gewünschten Summenwert eingeben, dann <Enter> "));
    connect(chkSumIsVariable_, &QCheckBox::clicked, this, [this] { chkSumIsVariable_Click(); });
    conc->addWidget(chkSumIsVariable_);
    return fraConcInput_;
}

// Rows 1 to 10: number, amount box, component name; the first n are shown,
// Enter moves on to the next shown box.
void frmCalcInput::BuildAmountRows(QGridLayout* rows, int n) {
    for (int i = 1; i <= common::kMaxComponents; ++i) {
        labNum_[i] = new QLabel(QString::number(i));
        txtCInput_[i] = new NumberBox(QStringLiteral(" 0"), this);
        txtCInput_[i]->setObjectName(IndexedName("txtCInput", i));
        txtCInput_[i]->setFixedWidth(110);
        auto* name = new ClickLabel(this);
        connect(name, &ClickLabel::clicked, this, [this, i] { labStoff_Click(i); });
        labStoff_[i] = name;
        labStoff_[i]->setObjectName(IndexedName("labStoff", i));
        labStoff_[i]->setToolTip(QStringLiteral(" Klick = Stoffdaten sichten / editieren "));
        rows->addWidget(labNum_[i], i, 0);
        rows->addWidget(txtCInput_[i], i, 1);
        rows->addWidget(labStoff_[i], i, 2);
        const bool shown = i <= n;
        labNum_[i]->setVisible(shown);
        txtCInput_[i]->setVisible(shown);
        labStoff_[i]->setVisible(shown);
        const int next = i % std::max(n, 1) + 1;
        connect(txtCInput_[i], &NumberBox::enterPressed, this,
                [this, next] { txtCInput_[next]->setFocus(); });
        txtCInput_[i]->SetSelectOnFocus([this] { return !chkSumIsVariable_->isChecked(); });
        connect(txtCInput_[i], &QLineEdit::textChanged, this, [this, i] { txtCInput_Change(i); });
    }
}

// The row after the components: the total's box (Enter scales the amounts to
// it); the next: the total as a text.
void frmCalcInput::BuildSumRow(QGridLayout* rows) {
    const int sum = common::kMaxComponents + 1;
    lblSumZeichen_ = new QLabel(QStringLiteral("Σ"));
    lblSumN0_ = new QLabel;
    lblSumN0_->setObjectName(QStringLiteral("lblSumN0"));
    txtSumN0_ = new NumberBox(this);
    txtSumN0_->setObjectName(QStringLiteral("txtSumN0"));
    txtSumN0_->setFixedWidth(110);
    txtSumN0_->setToolTip(QStringLiteral(" gewünschten Summenwert eingeben, dann <Enter>  "));
    connect(txtSumN0_, &NumberBox::enterPressed, this, [this] { txtSumN0_Enter(); });
    txtSumN0_->SetSelectOnFocus([this] { return chkSumIsVariable_->isChecked(); });
    lblPfeil_ = new QLabel(QStringLiteral("←"));
    lblEnter_ = new QLabel(QStringLiteral("<Enter>"));
    rows->addWidget(lblSumZeichen_, sum, 0);
    auto* sumRow = new QHBoxLayout;
    sumRow->addWidget(txtSumN0_);
    sumRow->addWidget(lblPfeil_);
    sumRow->addWidget(lblEnter_);
    sumRow->addStretch();
    rows->addLayout(sumRow, sum, 1, 1, 2);
    rows->addWidget(lblSumN0_, sum + 1, 1);
    rows->setColumnStretch(2, 1);
}

// Which two of T, p and eta(V) are given.
QGroupBox* frmCalcInput::BuildPairFrame() {
    fraVariante_ = new QGroupBox(QStringLiteral("Vorgabe-Größen "), this);
    auto* pairRow = new QHBoxLayout(fraVariante_);
    calc::AddOptionButtons(this, pairRow, "optVorgabe", 0,
                           {"T und eta(V)", "p und eta(V)", "p und T"}, optVorgabe_,
                           [this](int k) { optVorgabe_Click(k); });
    return fraVariante_;
}

// The given values: T with its unit, p, eta(V); each entry goes straight
// into the state.
QGroupBox* frmCalcInput::BuildValueFrame() {
    fraTpEta_ = new QGroupBox(this);
    auto* tp = new QGridLayout(fraTpEta_);
    BuildTemperatureRow(tp);
    lblTpText_[1] = new QLabel(QStringLiteral("Druck        p/kPa"));
    txtp_ = new NumberBox(this);
    txtp_->setObjectName(QStringLiteral("txtp"));
    txtp_->setFixedWidth(90);
    tp->addWidget(lblTpText_[1], 1, 0);
    tp->addWidget(txtp_, 1, 1);
    lblTpText_[2] = new QLabel(QStringLiteral("Verdampf.-grad  eta(V)"));
    txtetaV_ = new NumberBox(this);
    txtetaV_->setObjectName(QStringLiteral("txtetaV"));
    txtetaV_->setFixedWidth(90);
    txtetaV_->setToolTip(QStringLiteral(" Verdampfungsgrad (0...1) "));
    Label1_ = new QLabel(QStringLiteral("(0 ... 1)"));
    tp->addWidget(lblTpText_[2], 2, 0);
    tp->addWidget(txtetaV_, 2, 1);
    tp->addWidget(Label1_, 2, 2);
    connect(txtT_, &QLineEdit::textChanged, this, [this] {
        if (!loading_) WS().CalcT = txtT_->Value() + WS().TInOffset;
    });
    connect(txtp_, &QLineEdit::textChanged, this, [this] {
        if (!loading_) WS().CalcP = txtp_->Value();
    });
    connect(txtetaV_, &QLineEdit::textChanged, this, [this] {
        if (loading_) return;
        const float v = static_cast<float>(txtetaV_->Value());
        if (v >= 0 && v <= 1)
            WS().CalcEtaV = v;
        else
            txtetaV_->setText(LocaleNumber(PlainSingleText(WS().CalcEtaV)));
    });
    return fraTpEta_;
}

// Row 0 of the given values: T in K or in °C.
void frmCalcInput::BuildTemperatureRow(QGridLayout* tp) {
    lblTpText_[0] = new QLabel(QStringLiteral("Temperatur "));
    lblTheta_ = new QLabel(QStringLiteral("θ"));
    lblTpInput_ = new QLabel(QStringLiteral("/°C ="));
    txtT_ = new NumberBox(this);
    txtT_->setObjectName(QStringLiteral("txtT"));
    txtT_->setFixedWidth(90);
    fraTUnit_ = new QGroupBox;
    auto* tu = new QHBoxLayout(fraTUnit_);
    tu->setContentsMargins(4, 0, 4, 0);
    calc::AddOptionButtons(this, tu, "optTUnit", 0, {"K", "°C"}, optTUnit_,
                           [this](int k) { optTUnit_Click(k); });
    auto* tLabel = new QHBoxLayout;
    tLabel->addWidget(lblTpText_[0]);
    tLabel->addWidget(lblTheta_);
    tLabel->addWidget(lblTpInput_);
    tLabel->addStretch();
    tp->addLayout(tLabel, 0, 0);
    tp->addWidget(txtT_, 0, 1);
    tp->addWidget(fraTUnit_, 0, 2);
}

QHBoxLayout* frmCalcInput::BuildButtonRow() {
    auto* buttons = new QHBoxLayout;
    cmdCancel_ = new QPushButton(QStringLiteral("Schließen"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdWeiter_ = new QPushButton(QStringLiteral("Berechnung"));
    cmdWeiter_->setObjectName(QStringLiteral("cmdWeiter"));
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    buttons->addWidget(cmdWeiter_);
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdWeiter_, &QPushButton::clicked, this, [this] { cmdWeiter_Click(); });
    return buttons;
}

// The opening steps: what the kind of calculation shows, the state's values
// in the boxes, the size.
void frmCalcInput::Form_Load(int n) {
    wbcore::WorkbenchState& ws = WS();
    QString caption = QStringLiteral("  Vorbereitung der Berechnung");
    for (int i = 1; i <= n; ++i) labStoff_[i]->setText(calc::ComponentName(i));
    if (stillPot_) {
        caption = QStringLiteral("Anfangsfüllung der Destillationsblase");
        for (QWidget* w : {static_cast<QWidget*>(cmdCancel_), static_cast<QWidget*>(cmdWeiter_),
                           static_cast<QWidget*>(fraVariante_), static_cast<QWidget*>(fraTpEta_)})
            w->hide();
    } else if (kind_ == wbcore::kActivityCalc) {
        caption += QStringLiteral(" (Aktivitätskoeff.)");
        fraVariante_->hide();
        for (QWidget* w : {static_cast<QWidget*>(lblTpText_[1]), static_cast<QWidget*>(txtp_),
                           static_cast<QWidget*>(lblTpText_[2]), static_cast<QWidget*>(txtetaV_),
                           static_cast<QWidget*>(Label1_)})
            w->hide();
    } else {
        caption += QStringLiteral(" (x-T-p-eta(V))");
    }
    setWindowTitle(caption);
    if (!stillPot_ && kind_ != wbcore::kActivityCalc) {
        const int pair = std::clamp(ws.CalcGivenPair, 0, 2);
        optVorgabe_[pair]->setChecked(true);
        // The pair's visibility without closing a result window on opening.
        ws.CalcGivenPair = pair;
        showPairBoxes(pair);
    }
    // Masses need every molar mass.
    if (ws.FeedUnit == wbcore::kFeedKg && !wbcalc::ComponentsWithoutMolarMass(ws).empty())
        ws.FeedUnit = wbcore::kFeedKmol;
    optInput_Unit_[ws.FeedUnit == wbcore::kFeedKg ? 1 : 0]->setChecked(true);
    loading_ = false;
    optInput_Unit_Click(ws.FeedUnit == wbcore::kFeedKg ? 1 : 0);
    chkSumIsVariable_Click();
    txtp_->setText(LocaleNumber(PlainSingleText(ws.CalcP)));
    txtetaV_->setText(LocaleNumber(PlainSingleText(ws.CalcEtaV)));
    optTUnit_Click(ws.TInOffset == 0 ? 0 : 1);
    adjustSize();
}

void frmCalcInput::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape && cmdCancel_->isVisible()) {
        cmdCancel_Click();
        return;
    }
    QWidget::keyPressEvent(ev);
}

// The boxes of the given pair: p unless T and eta(V) are given, T unless p
// and eta(V), eta(V) unless p and T.
void frmCalcInput::showPairBoxes(int pair) {
    lblTpText_[1]->setVisible(pair != 0);
    txtp_->setVisible(pair != 0);
    for (QWidget* w : {static_cast<QWidget*>(lblTpText_[0]), static_cast<QWidget*>(lblTheta_),
                       static_cast<QWidget*>(lblTpInput_), static_cast<QWidget*>(txtT_),
                       static_cast<QWidget*>(fraTUnit_)})
        w->setVisible(pair != 1);
    lblTpText_[2]->setVisible(pair != 2);
    txtetaV_->setVisible(pair != 2);
    Label1_->setVisible(pair != 2);
}

void frmCalcInput::optVorgabe_Click(int index) {
    wbcore::WorkbenchState& ws = WS();
    optVorgabe_[index]->setChecked(true);
    ws.CalcGivenPair = index;
    showPairBoxes(index);
    // An open result never belongs to another pair.
    if (CalcLink* calc = Links().calc) calc->UnloadCalcOut();
}

void frmCalcInput::optTUnit_Click(int index) {
    wbcore::WorkbenchState& ws = WS();
    optTUnit_[index]->setChecked(true);
    ws.TInOffset = index == 1 ? thermo::kT0 : 0.0;
    const double T = ws.CalcT;
    txtT_->setText(LocaleNumber(common::FormatPattern(T - ws.TInOffset, "####0.####")));
    lblTheta_->setText(index == 1 ? QStringLiteral("θ") : QStringLiteral("T"));
    lblTpInput_->setText(index == 1 ? QStringLiteral("/°C =") : QStringLiteral("/K   ="));
}

double frmCalcInput::totalInUnit() const {
    const wbcore::WorkbenchState& ws = WS();
    double s = 0;
    for (int i = 1; i <= ws.thermo.mix.NumComponents; ++i)
        s += ws.FeedUnit == wbcore::kFeedKg ? static_cast<double>(Molar(i)) * Amount(i) : Amount(i);
    return s;
}

void frmCalcInput::writeTotal() {
    const QString t = LocaleNumber(PlainSingleText(totalInUnit()));
    lblSumN0_->setText(t);
    txtSumN0_->setText(t);
}

void frmCalcInput::writeAmounts() {
    const wbcore::WorkbenchState& ws = WS();
    const int n = std::min(ws.thermo.mix.NumComponents, common::kMaxComponents);
    // Each box keeps the value as it reads back from its own text.
    std::array<float, common::kMaxComponents + 1> values{};
    for (int i = 1; i <= n; ++i)
        values[i] = ws.FeedUnit == wbcore::kFeedKg ? Molar(i) * Amount(i) : Amount(i);
    for (int i = 1; i <= n; ++i) txtCInput_[i]->setText(LocaleNumber(PlainSingleText(values[i])));
    writeTotal();
}

void frmCalcInput::optInput_Unit_Click(int index) {
    wbcore::WorkbenchState& ws = WS();
    if (index == 1) {
        const std::string missing = wbcalc::ComponentsWithoutMolarMass(ws);
        if (!missing.empty()) {
            UI().ShowMessage(wbcore::MsgIcon::Critical, kNoExec,
                             "Für die Komponente(n) " + missing +
                                 " ist keine Molmasse bekannt;\r\n"
                                 "die Eingabe in kg ist nicht möglich.");
            index = 0;
        }
    }
    optInput_Unit_[index]->setChecked(true);
    for (int k = 0; k < 2; ++k) {
        QFont f = optInput_Unit_[k]->font();
        f.setBold(k == index);
        optInput_Unit_[k]->setFont(f);
    }
    ws.FeedUnit = index == 1 ? wbcore::kFeedKg : wbcore::kFeedKmol;
    writeAmounts();
}

void frmCalcInput::txtCInput_Change(int i) {
    if (loading_) return;
    wbcore::WorkbenchState& ws = WS();
    if (i > ws.thermo.mix.NumComponents) return;
    const double v = txtCInput_[i]->Value();
    float& a = ws.thermo.mix.FeedAmounts[static_cast<std::size_t>(i)];
    const float M = Molar(i);
    a = ws.FeedUnit == wbcore::kFeedKg ? (M > 0 ? static_cast<float>(v / M) : 0.0f)
                                       : static_cast<float>(v);
    writeTotal();
}

void frmCalcInput::chkSumIsVariable_Click() {
    const bool on = chkSumIsVariable_->isChecked();
    for (int i = 1; i <= common::kMaxComponents; ++i) {
        txtCInput_[i]->setReadOnly(on);
        txtCInput_[i]->setFrame(!on);
        if (on)
            calc::SetColours(txtCInput_[i], 255, 255, 192);
        else
            calc::ClearColours(txtCInput_[i]);
    }
    txtSumN0_->setReadOnly(!on);
    txtSumN0_->setFrame(on);
    if (on)
        calc::ClearColours(txtSumN0_);
    else
        calc::SetColours(txtSumN0_, 255, 192, 128);
}

void frmCalcInput::txtSumN0_Enter() {
    wbcore::WorkbenchState& ws = WS();
    if (!(wbcalc::SumFeedAmounts(ws) > 0)) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, kNoExec,
                         "keine Gemischzusammensetzung angegeben");
        return;
    }
    const double W = txtSumN0_->Value();
    if (!(W > 0)) return;
    const double factor = W / totalInUnit();
    for (int i = 1; i <= ws.thermo.mix.NumComponents; ++i)
        ws.thermo.mix.FeedAmounts[static_cast<std::size_t>(i)] =
            static_cast<float>(Amount(i) * factor);
    writeAmounts();
}

void frmCalcInput::labStoff_Click(int i) {
    if (SetupLink* setup = Links().setup) setup->ShowSubstanceEditor(i);
}

void frmCalcInput::cmdWeiter_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (const int i = wbcalc::FirstNegativeAmount(ws); i > 0) {
        const bool kg = ws.FeedUnit == wbcore::kFeedKg;
        UI().ShowMessage(
            wbcore::MsgIcon::Critical, kNoExec,
            Utf8(QStringLiteral("%1 von %2 (Zeile %3) ist negativ: %4 %5.\r\n"
                                "Jede Menge muss 0 oder größer sein.")
                     .arg(kg ? QStringLiteral("Die Masse") : QStringLiteral("Die Stoffmenge"),
                          calc::ComponentName(i), QString::number(i),
                          txtCInput_[i]->text().trimmed(),
                          kg ? QStringLiteral("kg") : QStringLiteral("kmol"))));
        txtCInput_[i]->setFocus();
        return;
    }
    if (!wbcalc::FeedFromAmounts(ws)) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, kNoExec,
                         "keine Gemischzusammensetzung angegeben");
        return;
    }
    // The equation of state cannot do without the critical data.
    if (const std::string missing = wbcalc::ComponentsWithoutTc(ws);
        !missing.empty() && ws.thermo.models.PhiPhiConcept != 0) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, kNoExec,
                         "Für die Komponente(n) " + missing +
                             " fehlen die kritischen Daten (T(cr)).\r\nErgänzen Sie sie unter "
                             "\"Stoffdaten\" oder wählen Sie das Aktivitätskoeffizienten-Modell.");
        return;
    }
    if (ws.CalcGivenPair == wbcore::kGivenTEta || ws.CalcGivenPair == wbcore::kGivenTP) {
        const std::string list = wbcalc::ComponentsAboveTc(ws, ws.CalcT);
        if (!list.empty()) {
            const std::string first = "Für die Komponente(n) " + list + " ist T > T(cr).";
            if (ws.thermo.models.PhiPhiConcept == 0) {
                UI().ShowMessage(wbcore::MsgIcon::Critical, kNoExec,
                                 first + "\r\nWechseln Sie zum Fugazitäts-Modell.");
                return;
            }
            UI().ShowMessage(wbcore::MsgIcon::Critical, "Hinweis", first);
        }
    }
    CalcLink* calc = Links().calc;
    if (!calc) return;
    auto* out = qobject_cast<frmCalcOut*>(calc->LoadedCalcOut());
    const int before = out ? out->Runs() : -1;
    out = qobject_cast<frmCalcOut*>(calc->ShowCalcOut(kind_));
    if (!out) return;
    out->setFocus();
    // In its place before it computes, so that a message of the run shows
    // over it there, and again at the size its results give it.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    out->PlaceBesideInput((frame ? frame : this)->width());
    // The result window computes when it becomes active; once is enough.
    if (out->Runs() == before || (before < 0 && out->Runs() == 0)) out->Form_Activate();
    out->PlaceBesideInput((frame ? frame : this)->width());
}

void frmCalcInput::cmdCancel_Click() {
    if (CalcLink* calc = Links().calc) calc->UnloadCalcOut();
    calc::UnloadLater(this);
}

// Shows results of the session's mixture and concept.
bool frmCalcInput::ClosesOn(SessionChange change) {
    return ReplacesMixture(change) || change == SessionChange::Concept;
}

}  // namespace wb
