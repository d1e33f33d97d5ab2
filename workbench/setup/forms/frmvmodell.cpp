#include "workbench/setup/forms/frmvmodell.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/liquidmodels.h"
#include "common/vapourmodels.h"
#include "platform/mdi/formregistry.h"
#include "thermo/eos/eos.h"
#include "thermo/properties/unifac.h"
#include "thermo/state.h"
#include "wbcore/modelnames.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/setup/forms/frmgeinput.h"
#include "workbench/setup/forms/setupwidgets.h"
#include "workbench/widgets/scrollingpage.h"

namespace wb {

namespace {

const char* const kGeModelNames[7] = {
    "ideale Mischung", "Modified UNIFAC (Dortmund)", "UNIFAC", "Wilson", "NRTL", "UNIQUAC",
    "Redlich/Kister"};
using wbcore::kEquationsOfState;
using wbcore::kGeRuleModels;
using wbcore::kMixingRules;
using wbcore::kVapourModels;

QString UnitText(int code) {
    switch (code) {
        case common::kUnitCalorie:
            return QStringLiteral("cal/mol");
        case common::kUnitDimensionless:
            return QStringLiteral("dimensionslos");
        case common::kUnitKelvin:
            return QStringLiteral("K");
        default:
            return QStringLiteral("J/mol");
    }
}

// The entry of the gE-model list that shows model; the list holds Modified
// UNIFAC (M) and UNIFAC (U) only when they can be computed. -1: no entry.
struct GEModelChoice {
    int entry = -1;
    // A stored group-contribution model that can no longer be computed: it
    // is not replaced by another one behind the user's back.
    bool unusable = false;
};

GEModelChoice GEModelEntry(int model, bool M, bool U) {
    const int c = (M ? 1 : 0) + (U ? 1 : 0);
    switch (model) {
        case common::kNoLiquidModel:
            return {c > 0 ? 1 : 0, false};
        case common::kIdealLiquid:
            return {0, false};
        case common::kModUnifac:
            return {M ? 1 : -1, !M};
        case common::kUnifac:
            return {U ? c : -1, !U};
        case common::kWilson:
            return {1 + c, false};
        case common::kNrtl:
            return {2 + c, false};
        case common::kUniquac:
            return {3 + c, false};
        case common::kRedlichKister:
            return {4 + c, false};
        default:
            return {-1, false};
    }
}

}  // namespace

frmVModell::frmVModell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmVModell"));
    auto* top = new QVBoxLayout(ScrollingPage(this));
    top->addWidget(BuildVapourPressureFrame());
    top->addWidget(BuildConceptTabs());
    top->addLayout(BuildButtonRow());

    // Every list is as wide as its longest entry.
    for (QComboBox* c : findChildren<QComboBox*>())
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Form_Load(true);
}

// Rows 1 to 10: number, vapour-pressure equation, name; a click on the
// number or the name opens the substance editor.
QGroupBox* frmVModell::BuildVapourPressureFrame() {
    fraP0_ = new QGroupBox(QStringLiteral("Dampfdruckgleichung für jede Komponente"), this);
    auto* p0 = new QGridLayout(fraP0_);
    p0->setVerticalSpacing(1);
    for (int i = 1; i <= common::kMaxComponents; ++i) {
        nr_[i] = new ClickLabel(QStringLiteral("(%1)").arg(i), fraP0_);
        cmbP0_[i] = new QComboBox(fraP0_);
        cmbP0_[i]->setObjectName(NumberedName("cmbP0_", i));
        nam_[i] = new ClickLabel(fraP0_);
        nam_[i]->setObjectName(NumberedName("nam_", i));
        nam_[i]->setCursor(Qt::PointingHandCursor);
        p0->addWidget(nr_[i], i, 0);
        p0->addWidget(cmbP0_[i], i, 1);
        p0->addWidget(nam_[i], i, 2);
        p0->setColumnStretch(2, 1);
        connect(cmbP0_[i], &QComboBox::activated, this, [this, i] { cmbP0_Click(i); });
        connect(nam_[i], &ClickLabel::clicked, this, [this, i] { nam_Click(i); });
        connect(static_cast<ClickLabel*>(nr_[i]), &ClickLabel::clicked, this,
                [this, i] { nam_Click(i); });
    }
    return fraP0_;
}

// The two concepts, one tab each; choosing a tab chooses the concept.
QTabWidget* frmVModell::BuildConceptTabs() {
    tabModellKonzept_ = new QTabWidget(this);
    tabModellKonzept_->setObjectName(QStringLiteral("tabModellKonzept"));
    tabModellKonzept_->addTab(BuildActivityTab(),
                              QStringLiteral("Aktivitätskoeffizienten-Konzept"));
    tabModellKonzept_->addTab(BuildFugacityTab(),
                              QStringLiteral("Fugazitätskoeffizienten-Konzept"));
    // Connected after the tabs are in: adding the first one changes the tab.
    connect(tabModellKonzept_, &QTabWidget::currentChanged, this,
            [this] { tabModellKonzept_Click(); });
    return tabModellKonzept_;
}

QWidget* frmVModell::BuildActivityTab() {
    auto* tab0 = new QWidget;
    auto* t0 = new QVBoxLayout(tab0);
    t0->addWidget(new QLabel(QStringLiteral("( Partial-Berechnung)"), tab0));
    t0->addWidget(BuildGEModelFrame(tab0));
    t0->addWidget(BuildVapourModelFrame(tab0));
    return tab0;
}

// The activity-coefficient model, its parameters and their unit.
QGroupBox* frmVModell::BuildGEModelFrame(QWidget* tab) {
    auto* fraGE = new QGroupBox(QStringLiteral("Aktivitätskoeffizienten-Modell"), tab);
    auto* ge = new QGridLayout(fraGE);
    GEKombi_ = new QComboBox(fraGE);
    GEKombi_->setObjectName(QStringLiteral("GEKombi"));
    GEParButton_ = new QPushButton(QStringLiteral("&GE-Parameter eingeben/sichten"), fraGE);
    GEParButton_->setObjectName(QStringLiteral("GEParButton"));
    auto* cmdGEHelp = new QPushButton(QStringLiteral("Hilfe"), fraGE);
    lblParUnit_ = new QLabel(fraGE);
    lblParUnit_->setObjectName(QStringLiteral("lblParUnit"));
    ge->addWidget(GEKombi_, 0, 0);
    ge->addWidget(GEParButton_, 0, 1);
    ge->addWidget(cmdGEHelp, 0, 2);
    ge->addWidget(lblParUnit_, 1, 0, 1, 3);
    connect(GEKombi_, &QComboBox::activated, this, [this] { GEKombi_Click(); });
    connect(GEParButton_, &QPushButton::clicked, this, &frmVModell::GEParButton_Click);
    connect(cmdGEHelp, &QPushButton::clicked, this, [this] {
        const int m = WS().thermo.models.GEModel;
        const int ctx = m == common::kIdealLiquid           ? 80010
                        : m == common::kWilson              ? 80020
                        : m == common::kNrtl                ? 80030
                        : m == common::kRedlichKister       ? 80040
                        : m == common::kUniquac             ? 80050
                        : common::GroupContributionModel(m) ? 32920
                                                            : 0;
        ShowHelpContext(this, ctx);
    });
    return fraGE;
}

// The vapour-phase model and its kij.
QGroupBox* frmVModell::BuildVapourModelFrame(QWidget* tab) {
    auto* fraV = new QGroupBox(QStringLiteral("Dampfphasen-Modell"), tab);
    auto* vg = new QGridLayout(fraV);
    DampfKombi_ = new QComboBox(fraV);
    DampfKombi_->setObjectName(QStringLiteral("DampfKombi"));
    kParButton_ = new QPushButton(QStringLiteral("k(ij)-Parameter eingeben/sichten"), fraV);
    kParButton_->setObjectName(QStringLiteral("kParButton"));
    auto* cmdHelpVCorr = new QPushButton(QStringLiteral("Hilfe"), fraV);
    vg->addWidget(DampfKombi_, 0, 0);
    vg->addWidget(kParButton_, 0, 1);
    vg->addWidget(cmdHelpVCorr, 0, 2);
    connect(DampfKombi_, &QComboBox::activated, this, [this] { DampfKombi_Click(); });
    connect(kParButton_, &QPushButton::clicked, this, &frmVModell::kParButton_Click);
    connect(cmdHelpVCorr, &QPushButton::clicked, this, [this] { ShowHelpContext(this, 31120); });
    return fraV;
}

QWidget* frmVModell::BuildFugacityTab() {
    auto* tab1 = new QWidget;
    auto* t1 = new QVBoxLayout(tab1);
    t1->addWidget(new QLabel(QStringLiteral("(Global-Berechnung)"), tab1));
    t1->addWidget(BuildEosFrame(tab1));
    t1->addWidget(BuildMixingRuleFrame(tab1));
    return tab1;
}

QGroupBox* frmVModell::BuildEosFrame(QWidget* tab) {
    auto* fraEos = new QGroupBox(QStringLiteral("Zustandsgleichung"), tab);
    auto* eg = new QHBoxLayout(fraEos);
    cmbCEOS_ = new QComboBox(fraEos);
    cmbCEOS_->setObjectName(QStringLiteral("cmbCEOS"));
    eg->addWidget(cmbCEOS_, 1);
    eg->addWidget(new QPushButton(QStringLiteral("Hilfe"), fraEos));
    connect(cmbCEOS_, &QComboBox::activated, this, [this] { cmbCEOS_Click(); });
    return fraEos;
}

// The mixing rule, its parameters, and the gE model of a gE rule with the
// parameters' unit.
QGroupBox* frmVModell::BuildMixingRuleFrame(QWidget* tab) {
    auto* fraMix = new QGroupBox(QStringLiteral("Mischungsregel: Modell und Parameter"), tab);
    auto* mg = new QGridLayout(fraMix);
    cmbMixRule_ = new QComboBox(fraMix);
    cmbMixRule_->setObjectName(QStringLiteral("cmbMixRule"));
    cmbMixRuleGE_ = new QComboBox(fraMix);
    cmbMixRuleGE_->setObjectName(QStringLiteral("cmbMixRuleGE"));
    cmdEOS_GEPar_ = new QPushButton(QStringLiteral("Parameter eingeben/sichten"), fraMix);
    cmdEOS_GEPar_->setObjectName(QStringLiteral("cmdEOS_GEPar"));
    auto* cmdHelpMixRule = new QPushButton(QStringLiteral("Hilfe"), fraMix);
    Label3_ = new QLabel(fraMix);
    Label3_->setObjectName(QStringLiteral("Label3"));
    // The rule's gE model may appear later: its place is kept.
    for (QWidget* keep : {static_cast<QWidget*>(cmbMixRuleGE_), static_cast<QWidget*>(Label3_)}) {
        QSizePolicy sp = keep->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        keep->setSizePolicy(sp);
    }
    mg->addWidget(cmbMixRule_, 0, 0);
    mg->addWidget(cmdEOS_GEPar_, 0, 1);
    mg->addWidget(cmdHelpMixRule, 0, 2);
    mg->addWidget(cmbMixRuleGE_, 1, 0);
    mg->addWidget(Label3_, 2, 0, 1, 3);
    connect(cmbMixRule_, &QComboBox::activated, this, [this] { cmbMixRule_Click(); });
    connect(cmbMixRuleGE_, &QComboBox::activated, this, [this] {
        const int k = cmbMixRuleGE_->currentIndex();
        if (k >= 0 && k < 3) WS().thermo.models.GeRuleModelCode = kGeRuleModels[k].code;
    });
    connect(cmdEOS_GEPar_, &QPushButton::clicked, this, &frmVModell::cmdEOS_GEPar_Click);
    connect(cmdHelpMixRule, &QPushButton::clicked, this, [this] { ShowHelpContext(this, 12345); });
    return fraMix;
}

QHBoxLayout* frmVModell::BuildButtonRow() {
    auto* buttons = new QHBoxLayout;
    auto* esc = new QPushButton(QStringLiteral("Abbrechen"), this);
    esc->setObjectName(QStringLiteral("cmdEsc"));
    auto* ok = new QPushButton(QStringLiteral("Modelle OK"), this);
    ok->setObjectName(QStringLiteral("cmdOKModell"));
    ok->setDefault(true);
    auto* help = new QPushButton(QStringLiteral("Hilfe"), this);
    buttons->addWidget(esc);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(help);
    connect(ok, &QPushButton::clicked, this, &frmVModell::cmdOKModell_Click);
    connect(esc, &QPushButton::clicked, this, &frmVModell::cmdEsc_Click);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpContext(this, 32800); });
    return buttons;
}

void frmVModell::selectSilently(QComboBox* combo, int index) {
    const bool old = combo->blockSignals(true);
    combo->setCurrentIndex(index);
    combo->blockSignals(old);
}

// Shows the state's models; the first time (takeSnapshot) it also keeps
// them for "Abbrechen". A refill after a parameter dialog keeps the snapshot.
void frmVModell::Form_Load(bool takeSnapshot) {
    wbcore::WorkbenchState& ws = WS();
    thermo::ModelState& m = ws.thermo.models;
    loading_ = true;
    if (takeSnapshot) TakeSnapshot();
    move(0, 0);
    setWindowTitle(QStringLiteral("Berechnungsmodelle"));
    lblParUnit_->clear();
    Label3_->clear();
    SetEosParameterCaption();
    FillVapourPressureLists();
    {
        const bool old = tabModellKonzept_->blockSignals(true);
        tabModellKonzept_->setCurrentIndex(m.PhiPhiConcept != 0 ? 1 : 0);
        tabModellKonzept_->blockSignals(old);
    }
    // Without an equation of state SRK is taken, and kept for "Abbrechen".
    if (m.EosCode == thermo::kEosNone) m.EosCode = thermo::kEosSRK;
    if (takeSnapshot) snapshot_.EosCode = m.EosCode;
    FillEosLists();
    FillGEModelList();
    FillVapourModelList();
    ShowGEParameterUnit();
    ShowRuleParameterUnit();
    loading_ = false;
    FitFrame();
}

// Every model setting the window and its dialogs may change (the equation of
// state's code is kept once it has its default).
void frmVModell::TakeSnapshot() {
    const thermo::ThermoState& st = WS().thermo;
    const thermo::ModelState& m = st.models;
    const thermo::MixtureData& mix = st.mix;
    snapshot_.P0EquationCode = mix.P0EquationCode;
    snapshot_.GEModel = m.GEModel;
    snapshot_.VapourModel = m.VapourModel;
    snapshot_.MixingRuleCode = m.MixingRuleCode;
    snapshot_.GeRuleModelCode = m.GeRuleModelCode;
    snapshot_.WilsonVolumeFixed = m.WilsonVolumeFixed;
    snapshot_.PhiPhiConcept = m.PhiPhiConcept;
    snapshot_.BinaryParams = m.BinaryParams;
    snapshot_.BinaryParamsOther = m.BinaryParamsOther;
    snapshot_.UniquacR.clear();
    snapshot_.UniquacQ.clear();
    for (const auto& ci : mix.ComponentInfo) {
        snapshot_.UniquacR.push_back(ci.UniquacR);
        snapshot_.UniquacQ.push_back(ci.UniquacQ);
    }
    snapshot_.RedlichKisterUnit = m.RedlichKisterUnit;
    snapshot_.WilsonUnit = m.WilsonUnit;
    snapshot_.NrtlUnit = m.NrtlUnit;
    snapshot_.UniquacUnit = m.UniquacUnit;
}

// The rows of the mixture's components, each with the equations it has
// coefficients for.
void frmVModell::FillVapourPressureLists() {
    const thermo::MixtureData& mix = WS().thermo.mix;
    const int n = mix.NumComponents;
    for (int i = 1; i <= common::kMaxComponents; ++i) {
        const bool shown = i <= n && i < static_cast<int>(mix.ComponentInfo.size());
        nr_[i]->setVisible(shown);
        cmbP0_[i]->setVisible(shown);
        nam_[i]->setVisible(shown);
        cmbP0_[i]->clear();
        if (shown) FillVapourPressureList(i);
    }
    // At least the design height, and what the shown rows need.
    fraP0_->setMinimumHeight(
        std::max(Px(750 + 250 * std::max(n, 0)), fraP0_->layout()->totalMinimumSize().height()));
}

// Row i: the component's name and its equations, the stored one selected.
void frmVModell::FillVapourPressureList(int i) {
    const thermo::MixtureData& mix = WS().thermo.mix;
    const auto k = static_cast<std::size_t>(i);
    nam_[i]->setToolTip(QStringLiteral(" Klick = Stoffdaten sichten / editieren "));
    std::string name = mix.ComponentInfo[k].Name.trimmed();
    name = name.substr(0, name.find(';'));
    nam_[i]->setText(Q(name));
    const bool W = mix.WagnerCoeffs[k].TLo > thermo::kPresent;
    const bool F = std::abs(mix.FrostKalkwarfCoeffs[k].TLo) > thermo::kPresent;
    const bool L = mix.AntoineLowCoeffs[k].TLo > thermo::kPresent;
    const bool H = mix.AntoineHighCoeffs[k].TLo > thermo::kPresent;
    const bool A = std::abs(mix.AugustCoeffs[k].A * mix.AugustCoeffs[k].B) > thermo::kPresent;
    if (W) cmbP0_[i]->addItem(QStringLiteral("WAGNER"), QStringLiteral("WAG"));
    if (F) cmbP0_[i]->addItem(QStringLiteral("FROST/KALKWARF"), QStringLiteral("FRO"));
    if (L) cmbP0_[i]->addItem(QStringLiteral("ANTOINE (niedrig-p)"), QStringLiteral("ALP"));
    if (H) cmbP0_[i]->addItem(QStringLiteral("ANTOINE (hoch-p)"), QStringLiteral("AHP"));
    if (A) cmbP0_[i]->addItem(QStringLiteral("AUGUST  (korreliert)"), QStringLiteral("AUG"));
    if (cmbP0_[i]->count() == 0) return;
    const std::string code = mix.P0EquationCode[k].str();
    const int w = W ? 0 : 1, f = F ? 0 : 1, l = L ? 0 : 1;
    int index = 0;
    if (code == "WAG")
        index = 0;
    else if (code == "FRO" || code == "   ")
        index = 1 - w;
    else if (code == "ALP")
        index = 2 - w - f;
    else if (code == "AHP")
        index = 3 - w - f - l;
    else if (code == "AUG")
        index = cmbP0_[i]->count() - 1;
    index = std::clamp(index, 0, cmbP0_[i]->count() - 1);
    selectSilently(cmbP0_[i], index);
    cmbP0_Click(i);
}

// The equations of state, the mixing rules and the gE models of a gE rule,
// each with the state's one selected.
void frmVModell::FillEosLists() {
    const thermo::ModelState& m = WS().thermo.models;
    if (cmbCEOS_->count() == 0)
        for (const auto& e : kEquationsOfState) cmbCEOS_->addItem(QString::fromUtf8(e.name));
    for (int k = 0; k < 4; ++k)
        if (kEquationsOfState[k].code == m.EosCode) {
            selectSilently(cmbCEOS_, k);
            cmbCEOS_Click();
        }
    if (cmbMixRule_->count() == 0)
        for (int k = 1; k < 4; ++k) cmbMixRule_->addItem(QString::fromUtf8(kMixingRules[k].name));
    for (int k = 1; k < 4; ++k)
        if (kMixingRules[k].code == m.MixingRuleCode) {
            selectSilently(cmbMixRule_, k - 1);
            cmbMixRule_Click();
        }
    if (cmbMixRuleGE_->count() == 0)
        for (const auto& g : kGeRuleModels) cmbMixRuleGE_->addItem(QString::fromUtf8(g.name));
    for (int k = 0; k < 3; ++k)
        if (kGeRuleModels[k].code == m.GeRuleModelCode) selectSilently(cmbMixRuleGE_, k);
}

// The gE models the mixture can be computed with (the group-contribution
// ones only with their parameters), the state's one selected.
void frmVModell::FillGEModelList() {
    thermo::ThermoState& st = WS().thermo;
    thermo::ModelState& m = st.models;
    thermo::Flag M = thermo::kFalse, U = thermo::kFalse;
    std::string warning;
    if (st.mix.NumComponents >= 1) thermo::CheckUnifacAvailable(st, M, U, warning);
    if (!warning.empty()) UI().ShowMessage(wbcore::MsgIcon::Exclamation, "WARNUNG", warning);

    GEKombi_->clear();
    GEKombi_->addItem(QString::fromUtf8(kGeModelNames[0]));
    if (M) GEKombi_->addItem(QString::fromUtf8(kGeModelNames[1]));
    if (U) GEKombi_->addItem(QString::fromUtf8(kGeModelNames[2]));
    for (int k = 3; k < 7; ++k) GEKombi_->addItem(QString::fromUtf8(kGeModelNames[k]));
    const GEModelChoice choice = GEModelEntry(m.GEModel, M != 0, U != 0);
    selectSilently(GEKombi_, choice.entry);
    if (choice.entry >= 0) {
        GEKombi_Click();
    } else if (choice.unusable) {
        UI().ShowMessage(
            wbcore::MsgIcon::Exclamation, "Hinweis",
            std::string(m.GEModel == common::kModUnifac ? "Modified UNIFAC (Dortmund)" : "UNIFAC") +
                " ist für dieses Gemisch nicht verfügbar.\r\nBitte ein "
                "Aktivitätskoeffizienten-Modell wählen.");
        m.GEModel = common::kNoLiquidModel;
        GEParButton_->setEnabled(false);
    }
}

void frmVModell::FillVapourModelList() {
    const thermo::ModelState& m = WS().thermo.models;
    if (DampfKombi_->count() == 0)
        for (const wbcore::NamedCode& e : kVapourModels)
            DampfKombi_->addItem(QString::fromUtf8(e.name));
    // The list's rows are the codes in their order.
    if (m.VapourModel >= common::kIdealGas && m.VapourModel <= common::kVapourPengRobinson) {
        selectSilently(DampfKombi_, m.VapourModel);
        DampfKombi_Click();
    }
}

void frmVModell::FitFrame() {
    // The lists were filled anew: the window grows to their texts, also when
    // it is already on screen (a child window keeps its size otherwise).
    SetLeastSize(this, QSize(Px(7392), 0));
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : this;
    const QSize need = frame->sizeHint().expandedTo(frame->minimumSizeHint());
    if (frame->width() < need.width() || frame->height() < need.height())
        frame->resize(frame->size().expandedTo(need));
}

void frmVModell::cmbP0_Click(int i) {
    thermo::MixtureData& mix = WS().thermo.mix;
    const auto k = static_cast<std::size_t>(i);
    if (k >= mix.P0EquationCode.size() || cmbP0_[i]->currentIndex() < 0) return;
    mix.P0EquationCode[k] = cmbP0_[i]->currentData().toString().toStdString();
}

void frmVModell::GEKombi_Click() {
    thermo::ThermoState& st = WS().thermo;
    thermo::ModelState& m = st.models;
    GEParButton_->setEnabled(true);
    const QString t = GEKombi_->currentText();
    const int previous = m.GEModel;
    if (t == QLatin1String(kGeModelNames[0]))
        m.GEModel = common::kIdealLiquid;
    else if (t == QLatin1String(kGeModelNames[1]))
        m.GEModel = common::kModUnifac;
    else if (t == QLatin1String(kGeModelNames[2]))
        m.GEModel = common::kUnifac;
    else if (t == QLatin1String("NRTL"))
        m.GEModel = common::kNrtl;
    else if (t == QLatin1String("UNIQUAC"))
        m.GEModel = common::kUniquac;
    else if (t == QLatin1String("Redlich/Kister")) {
        m.GEModel = common::kRedlichKister;
        m.RedlichKisterUnit = common::kUnitDimensionless;
    } else if (t == QLatin1String("Wilson")) {
        if (st.mix.VLiqOK == thermo::kFalse && st.mix.WilsonVolKnown == thermo::kFalse) {
            UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                             "Wilson-Berechnung nicht möglich, da nicht alle Molvolumina "
                             "verfügbar.");
            // The combo goes back to the model still in force.
            for (int k = 0; k < GEKombi_->count(); ++k) {
                const QString s = GEKombi_->itemText(k);
                const int code = s == QLatin1String(kGeModelNames[0])   ? common::kIdealLiquid
                                 : s == QLatin1String(kGeModelNames[1]) ? common::kModUnifac
                                 : s == QLatin1String(kGeModelNames[2]) ? common::kUnifac
                                 : s == QLatin1String("NRTL")           ? common::kNrtl
                                 : s == QLatin1String("UNIQUAC")        ? common::kUniquac
                                 : s == QLatin1String("Redlich/Kister") ? common::kRedlichKister
                                                                        : common::kWilson;
                if (code == previous) selectSilently(GEKombi_, k);
            }
        } else {
            m.GEModel = common::kWilson;
        }
    }
    if (m.GEModel == common::kIdealLiquid || common::GroupContributionModel(m.GEModel))
        GEParButton_->setEnabled(false);
    GEKombi_->setToolTip(common::BinaryParameterModel(m.GEModel)
                             ? QStringLiteral("...erfordert Parametereingabe ")
                             : QString());
    ShowGEParameterUnit();
}

void frmVModell::DampfKombi_Click() {
    const thermo::MixtureData& mix = WS().thermo.mix;
    thermo::ModelState& m = WS().thermo.models;
    kParButton_->setEnabled(true);
    m.VapourModel =
        kVapourModels[static_cast<std::size_t>(std::max(DampfKombi_->currentIndex(), 0))].code;
    // "ohne kij" only means that the virial equation takes k = 0; the kij
    // entered for "mit kij" stay for a later change back.
    if (m.VapourModel == common::kIdealGas || m.VapourModel == common::kVirialWithoutKij)
        kParButton_->setEnabled(false);
    if (wbcore::KijListEos(m.VapourModel))
        kParButton_->setText(QStringLiteral("k(ij)-Parameter suchen/eingeben"));
    else if (m.VapourModel == common::kVirialWithKij ||
             m.VapourModel == common::kVapourRedlichKwong)
        kParButton_->setText(QStringLiteral("k(ij)-Parameter eingeben/sichten"));
    if (common::RealVapour(m.VapourModel)) {
        std::string text;
        // Redlich–Kwong needs no acentric factor.
        if (m.VapourModel != common::kVapourRedlichKwong && mix.AllAcentricKnown == thermo::kFalse)
            text =
                "nicht alle azentr. Faktoren verfügbar.\r\nNur ideale Gasphasenberechnung möglich";
        else if (mix.AllCriticalKnown == thermo::kFalse)
            text =
                "nicht alle kritischen Daten verfügbar\r\nNur ideale Gasphasenberechnung möglich";
        if (!text.empty()) {
            m.VapourModel = common::kIdealGas;
            selectSilently(DampfKombi_, common::kIdealGas);
            kParButton_->setEnabled(false);
            UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich", text);
        }
    }
    DampfKombi_->setToolTip(common::CubicVapour(m.VapourModel)
                                ? QStringLiteral(" = Kubische Zustandsgleichung ")
                                : QString());
}

void frmVModell::cmbCEOS_Click() {
    const int k = cmbCEOS_->currentIndex();
    if (k >= 0 && k < 4) WS().thermo.models.EosCode = kEquationsOfState[k].code;
    SetEosParameterCaption();
}

void frmVModell::cmbMixRule_Click() {
    thermo::ModelState& m = WS().thermo.models;
    cmbMixRuleGE_->setVisible(false);
    Label3_->setVisible(false);
    const int k = cmbMixRule_->currentIndex() + 1;
    if (k >= 1 && k < 4) {
        m.MixingRuleCode = kMixingRules[k].code;
        if (wbcore::GeMixingRule(m.MixingRuleCode)) {
            cmbMixRuleGE_->setVisible(true);
            Label3_->setVisible(true);
        }
    }
    ShowRuleParameterUnit();
    SetEosParameterCaption();
}

void frmVModell::tabModellKonzept_Click() {
    thermo::ModelState& m = WS().thermo.models;
    const thermo::Flag old = m.PhiPhiConcept;
    m.PhiPhiConcept = tabModellKonzept_->currentIndex() == 1 ? thermo::kTrue : thermo::kFalse;
    if (m.PhiPhiConcept != old) std::swap(m.BinaryParams, m.BinaryParamsOther);
}

void frmVModell::ShowGEParameterUnit() {
    const thermo::ModelState& m = WS().thermo.models;
    if (m.PhiPhiConcept == thermo::kFalse) {
        lblParUnit_->setText(common::BinaryParameterModel(m.GEModel)
                                 ? QStringLiteral("aktuelle Parameter-Einheit: ") +
                                       UnitText(m.ParameterUnit(m.GEModel))
                                 : QString());
    } else {
        Label3_->setText(!wbcore::GeMixingRule(m.MixingRuleCode)
                             ? QStringLiteral("aktuelle Parameter-Einheit: dimensionslos")
                             : QStringLiteral("aktuelle Parameter-Einheit: ") +
                                   UnitText(m.ParameterUnit(m.GEModel)));
    }
}

void frmVModell::ShowRuleParameterUnit() {
    const thermo::ModelState& m = WS().thermo.models;
    if (m.PhiPhiConcept == thermo::kFalse) return;
    Label3_->setText(!wbcore::GeMixingRule(m.MixingRuleCode)
                         ? QStringLiteral("aktuelle Parameter-Einheit: dimensionslos")
                         : QStringLiteral("aktuelle Parameter-Einheit: ") +
                               UnitText(m.ParameterUnit(m.GeRuleModelCode)));
}

void frmVModell::SetEosParameterCaption() {
    const thermo::ModelState& m = WS().thermo.models;
    cmdEOS_GEPar_->setText(wbcore::KijListEos(m.EosCode) && m.MixingRuleCode == thermo::kMixVdW
                               ? QStringLiteral("k(ij)-Parameter suchen/eingeben")
                               : QStringLiteral("Parameter eingeben/sichten"));
}

bool frmVModell::event(QEvent* e) {
    if (e->type() == QEvent::Show || e->type() == QEvent::Polish) FitFrame();
    if (e->type() == QEvent::WindowActivate) {
        ShowGEParameterUnit();
        ShowRuleParameterUnit();
    }
    return QWidget::event(e);
}

void frmVModell::openParameterDialog(const char* name, bool rebuild) {
    if (std::strcmp(name, "frmKijInput") == 0) {
        frmKijInput dlg(window());
        dlg.exec();
    } else {
        frmGEInput dlg(window());
        connect(&dlg, &frmGEInput::IdealMixtureNeeded, this, &frmVModell::SelectIdealMixture);
        dlg.exec();
    }
    // The binary-parameter dialog has written the state: the window shows it
    // again, keeping the snapshot of its opening for "Abbrechen".
    if (rebuild) Form_Load(false);
}

void frmVModell::GEParButton_Click() { openParameterDialog("frmGEInput", true); }
void frmVModell::cmdEOS_GEPar_Click() { openParameterDialog("frmGEInput", true); }
// The kij dialog only writes kij values; the window stays as it is.
void frmVModell::kParButton_Click() { openParameterDialog("frmKijInput", false); }

void frmVModell::SelectIdealMixture() {
    GEParButton_->setEnabled(false);
    selectSilently(GEKombi_, 0);
    GEKombi_Click();
}

void frmVModell::nam_Click(int i) {
    CloseForm(this);
    if (SetupLink* setup = Links().setup) setup->ShowSubstanceEditor(i);
}

void frmVModell::cmdEsc_Click() {
    wbcore::WorkbenchState& ws = WS();
    thermo::ModelState& m = ws.thermo.models;
    thermo::MixtureData& mix = ws.thermo.mix;
    if (snapshot_.P0EquationCode.size() == mix.P0EquationCode.size())
        mix.P0EquationCode = snapshot_.P0EquationCode;
    m.GEModel = snapshot_.GEModel;
    m.VapourModel = snapshot_.VapourModel;
    m.EosCode = snapshot_.EosCode;
    m.MixingRuleCode = snapshot_.MixingRuleCode;
    m.GeRuleModelCode = snapshot_.GeRuleModelCode;
    m.WilsonUnit = snapshot_.WilsonUnit;
    m.NrtlUnit = snapshot_.NrtlUnit;
    m.UniquacUnit = snapshot_.UniquacUnit;
    m.RedlichKisterUnit = snapshot_.RedlichKisterUnit;
    m.WilsonVolumeFixed = snapshot_.WilsonVolumeFixed;
    m.PhiPhiConcept = snapshot_.PhiPhiConcept;
    m.BinaryParams = snapshot_.BinaryParams;
    m.BinaryParamsOther = snapshot_.BinaryParamsOther;
    if (snapshot_.UniquacR.size() == mix.ComponentInfo.size())
        for (std::size_t k = 0; k < mix.ComponentInfo.size(); ++k) {
            mix.ComponentInfo[k].UniquacR = snapshot_.UniquacR[k];
            mix.ComponentInfo[k].UniquacQ = snapshot_.UniquacQ[k];
        }
    CloseForm(this);
}

void frmVModell::cmdOKModell_Click() {
    wbcore::WorkbenchState& ws = WS();
    thermo::ThermoState& st = ws.thermo;
    thermo::ModelState& m = st.models;
    const int n = st.mix.NumComponents;
    const bool tabPhi = tabModellKonzept_->currentIndex() == 1;
    if (m.PhiPhiConcept != 0 && (st.mix.TcMax < 1e-6 || st.mix.PcMax < 1e-6)) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "Ohne T(cr) und/oder p(cr) ist keine Berechnung nach dem phi-Konzept "
                         "möglich");
        return;
    }
    if (!tabPhi && m.GEModel == common::kNoLiquidModel) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "Bitte ein Aktivitätskoeffizienten-Modell wählen.");
        return;
    }
    const bool reminder = m.PhiPhiConcept != 0
                              ? m.GeRuleModelCode > 0 && wbcore::GeMixingRule(m.MixingRuleCode)
                              : common::BinaryParameterModel(m.GEModel);
    if (reminder && n >= 2 && m.BinaryParams(1, 1, 2) == 0 && m.BinaryParams(2, 2, 1) == 0) {
        if (!UI().AskYesNo("Erinnerung",
                           "... für das gewählte GE-Modell haben Sie noch keine Parameter "
                           "eingegeben!\r\n(=> Button 'Eingabe GE-Parameter')\r\n\r\nTrotzdem "
                           "weiter?"))
            return;
    }
    bool wilsonOK = true;
    if (m.GEModel == common::kWilson && m.WilsonUnit == common::kUnitDimensionless)
        for (int i = 1; i < n && wilsonOK; ++i)
            for (int j = i + 1; j <= n; ++j)
                if (std::abs(m.BinaryParams(1, i, j)) < 1e-6 ||
                    std::abs(m.BinaryParams(2, j, i)) < 1e-6) {
                    wilsonOK = false;
                    break;
                }
    // The tab has set the concept already; the window opened with the one in use.
    const bool conceptChanged = (snapshot_.PhiPhiConcept != thermo::kFalse) != tabPhi;
    m.PhiPhiConcept = tabPhi ? thermo::kTrue : thermo::kFalse;
    if (MainLink* main = Links().main) main->ModelsAccepted(wilsonOK);
    if (wilsonOK) {
        CloseForm(this);
    } else {
        UI().ShowMessage(wbcore::MsgIcon::Exclamation, "WARNUNG",
                         "Wilson-Parameter LAMBDA = 0 unzulässig\r\n=> Eingabe GE-Parameter");
    }
    thermo::AllocPureEosArrays(st);
    thermo::AllocBinaryEosArrays(st);
    short err = 0;
    thermo::SetPureEosConstants(st, tabPhi ? m.EosCode : m.VapourModel, err);
    if (err >= 1)
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "Fehler bei der Berechnung der EOS-Parameter");
    Session().Announce(conceptChanged ? SessionChange::Concept : SessionChange::Models);
}

// Shows or edits the session's mixture.
bool frmVModell::ClosesOn(SessionChange change) { return ReplacesMixture(change); }

}  // namespace wb
