/*
 * Two dialogs let the user edit binary interaction parameters of the mixture, one component pair
 * at a time, straight in the shared workbench state that WS() returns. Each builds its widgets,
 * then loads the pair list and fills the number boxes from the state; from then on the boxes'
 * text-change handlers write back into the table they were filled from. Filling a box from code
 * fires the same handler, so the current pair has to be set before the boxes are refilled. The
 * larger dialog also derives a layout from the model, mixing rule and unit, which decides what
 * boxes, captions and formula appear.
 */
#include "workbench/setup/forms/frmgeinput.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>

#include "common/liquidmodels.h"
#include "common/numformat.h"
#include "common/vapourmodels.h"
#include "platform/mdi/formregistry.h"
#include "platform/mdi/placement.h"
#include "thermo/state.h"
#include "wbcore/modelnames.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/setup/forms/frmvmodell.h"
#include "workbench/setup/forms/setupwidgets.h"
#include "workbench/setup/kijfile.h"
#include "workbench/widgets/scrollingpage.h"

namespace wb {

namespace {

// Default temperature formula under the heading; b and c act on the distance from 273.15 K, so at
// T = 298.15 the parameter is a + 25 b + 625 c. SetupParameterFields replaces it for the
// dimensionless Wilson and the Redlich/Kister layouts.
const QString kTPoly = QStringLiteral("Par(T) = a + b (T - 273.15) + c (T - 273.15)^2");

// Box n stands for coefficient slot s(n) of the pair: (k, i, j) or (k, j, i).
struct Slot {
    // First index into BinaryParams; this table uses 1 to 6, with 0 only in the unused entry.
    int k;
    // True swaps the component indices, so one k holds two independent values per pair.
    bool reversed;
};
// Entry 0 is a filler because boxes count from 1. The order does not follow the a, b, c groups on
// screen: for pair (1, 2), box 2 is (2, 1, 2), box 3 is (1, 2, 1) and box 4, the first "a" of the
// second group, is (2, 2, 1). ShowPairParameters and par_Change both go through this table, so
// changing an entry moves reading and writing together but leaves values already stored in the old
// slot behind.
constexpr Slot kSlots[13] = {{0, false}, {1, false}, {2, false}, {1, true}, {2, true},
                             {3, false}, {4, false}, {3, true},  {4, true}, {5, false},
                             {6, false}, {5, true},  {6, true}};

// Component numbers are 1-based and i < j holds in each pair. For n = 3 the result is (1,2),
// (1,3), (2,3); for n below 2 it is empty, which the callers test before they show or store
// anything.
std::vector<std::pair<int, int>> BuildPairs(int n) {
    std::vector<std::pair<int, int>> pairs;
    // The first pair is thus (1, 2) whenever there is one, which both dialogs rely on when they
    // open with pair number 1.
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) pairs.emplace_back(i, j);
    return pairs;
}

QString PairText(int i, int j) { return QStringLiteral("%1 - %2").arg(i).arg(j); }

// The index is used as it stands, so component 1 is element 1 of ComponentInfo. An index outside
// the vector gives an empty name instead of a bad access.
QString ComponentName(int i) {
    const auto& info = WS().thermo.mix.ComponentInfo;
    if (i < 0 || i >= static_cast<int>(info.size())) return {};
    return Q(info[static_cast<std::size_t>(i)].Name.trimmed());
}

// Frame title and the two component names of pair (i, j).
void ShowPairHeading(QGroupBox* frame, QLabel* first, QLabel* second, int i, int j) {
    frame->setTitle(QStringLiteral("System (") + PairText(i, j) + QStringLiteral(")"));
    first->setText(QStringLiteral("%1 = ").arg(i) + ComponentName(i));
    second->setText(QStringLiteral("%1 = ").arg(j) + ComponentName(j));
}

// The pair number one step forward (index 0) or back, held within 1..count
// with a beep at either end.
int StepPair(int current, int count, int index) {
    current += index == 0 ? 1 : -1;
    if (current > count || current < 1) {
        QApplication::beep();
        // After one step past the end the clamp brings the number back: 3 of 3 forward becomes 4,
        // beeps and returns 3.
        current = std::clamp(current, 1, count);
    }
    return current;
}

}  // namespace

frmGEInput::frmGEInput(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGEInput"));
    auto* top = new QVBoxLayout(ScrollingPage(this));
    BuildHeading(top);
    BuildParameterGrid(top);
    BuildUnitFrames(top);
    BuildButtons(top);
    // Form_Load sets texts, checks and visibility on widgets from all four builders, so it can run
    // only after them.
    Form_Load();
    platform::SizeForScreen(this);
}

void frmGEInput::BuildHeading(QVBoxLayout* top) {
    Ra1_ = new QGroupBox(this);
    auto* pairBox = new QHBoxLayout(Ra1_);
    text3_ = new QLabel(Ra1_);
    text4_ = new QLabel(Ra1_);
    pairBox->addWidget(text3_);
    pairBox->addSpacing(30);
    pairBox->addWidget(text4_);
    pairBox->addStretch();
    top->addWidget(Ra1_);
    text1_ = new QLabel(this);
    text1_->setObjectName(QStringLiteral("text1"));
    top->addWidget(text1_);
    text5_ = new QLabel(this);
    text5_->setObjectName(QStringLiteral("text5"));
    top->addWidget(text5_);
}

void frmGEInput::BuildParameterGrid(QVBoxLayout* top) {
    auto* grid = new QGridLayout;
    for (int g = 0; g < 4; ++g) {
        ra_[g + 3] = new QLabel(this);
        ra_[g + 3]->setObjectName(NumberedName("ra", g + 3));
        grid->addWidget(ra_[g + 3], 0, 2 * g, 1, 2);
        for (int r = 0; r < 3; ++r) {
            // Boxes are numbered down each group: g = 1, r = 0 gives box 4, the top box of the
            // second column pair. kSlots and the box lists in SetupParameterFields depend on this
            // numbering.
            const int b = 3 * g + r + 1;
            P_[b] = new QLabel(this);
            par_[b] = new NumberBox(this);
            par_[b]->setObjectName(NumberedName("par_", b));
            par_[b]->setFixedWidth(110);
            grid->addWidget(P_[b], r + 1, 2 * g);
            grid->addWidget(par_[b], r + 1, 2 * g + 1);
            // textChanged also fires on setText from code, not just on typing, so par_Change runs
            // while a pair is being displayed.
            connect(par_[b], &QLineEdit::textChanged, this, [this, b] { par_Change(b); });
            connect(par_[b], &NumberBox::enterPressed, this, [this, b] { par_Enter(b); });
        }
    }
    top->addLayout(grid);
}

void frmGEInput::BuildUnitFrames(QVBoxLayout* top) {
    auto* options = new QHBoxLayout;
    fraParUnit_ = new QGroupBox(QStringLiteral("Parameter-Einheit"), this);
    auto* ul = new QVBoxLayout(fraParUnit_);
    // The position in this array is the unit code that opt_parEinheit_Click stores in the model
    // state, so the order must match the unit constants.
    const char* units[4] = {"J/mol  ", "cal/mol", "dimensionslos", "K"};
    for (int u = 0; u < 4; ++u) {
        opt_parEinheit_[u] = new QRadioButton(QString::fromUtf8(units[u]), fraParUnit_);
        opt_parEinheit_[u]->setObjectName(NumberedName("opt_parEinheit_", u));
        ul->addWidget(opt_parEinheit_[u]);
        // clicked is emitted for user action but not by setChecked, so Form_Load can preselect a
        // button without triggering the handler.
        connect(opt_parEinheit_[u], &QRadioButton::clicked, this,
                [this, u] { opt_parEinheit_Click(u); });
    }
    options->addWidget(fraParUnit_);
    fraWILSON_VG_ = new QGroupBox(QStringLiteral("Volumen-Parameter v(i)/v(j)"), this);
    auto* vl = new QVBoxLayout(fraWILSON_VG_);
    // The index equals the flag: 1 is the fixed volume ratio, 0 the temperature-dependent one.
    // Radio buttons exclude each other within one parent, so this frame and the unit frame keep
    // separate choices.
    opt_VG_[1] = new QRadioButton(QStringLiteral("Festwert (25 °C)"), fraWILSON_VG_);
    opt_VG_[0] = new QRadioButton(QStringLiteral("T-abhängig"), fraWILSON_VG_);
    opt_VG_[1]->setObjectName(QStringLiteral("opt_VG_1"));
    opt_VG_[0]->setObjectName(QStringLiteral("opt_VG_0"));
    auto* cmdWilVHelp = new QPushButton(QStringLiteral("Hilfe"), fraWILSON_VG_);
    vl->addWidget(opt_VG_[1]);
    vl->addWidget(opt_VG_[0]);
    vl->addWidget(cmdWilVHelp);
    for (int k = 0; k < 2; ++k)
        connect(opt_VG_[k], &QRadioButton::clicked, this, [k] {
            WS().thermo.models.WilsonVolumeFixed = k == 1 ? thermo::kTrue : thermo::kFalse;
        });
    connect(cmdWilVHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(this, 21252); });
    options->addWidget(fraWILSON_VG_);
    options->addStretch();
    top->addLayout(options);
}

void frmGEInput::BuildButtons(QVBoxLayout* top) {
    auto* buttons = new QHBoxLayout;
    // Index 0 steps forward and 1 back, as StepPair expects, although the back button is placed
    // first in the row.
    vor_rueck_[1] = new QPushButton(QStringLiteral("System &<<"), this);
    vor_rueck_[0] = new QPushButton(QStringLiteral("System &>>"), this);
    vor_rueck_[0]->setObjectName(QStringLiteral("vor_rueck_0"));
    vor_rueck_[1]->setObjectName(QStringLiteral("vor_rueck_1"));
    cmdSuchKIJ_ = new QPushButton(QStringLiteral("Suche k(ij)-Parameter"), this);
    cmdSuchKIJ_->setObjectName(QStringLiteral("cmdSuchKIJ"));
    cmdSuchKIJ_->setToolTip(QStringLiteral(" Literaturdaten suchen (s. Hilfe) "));
    auto* help = new QPushButton(QStringLiteral("&Hilfe"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK_GE"));
    ok->setAutoDefault(false);
    for (QPushButton* b : {vor_rueck_[1], vor_rueck_[0], cmdSuchKIJ_, help}) {
        // Without this, Enter in a number box would press an auto-default button of the dialog,
        // while here Enter is meant to move to the next box through par_Enter.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(ok);
    top->addLayout(buttons);
    // Form_Load enables both again once the mixture has more than one pair.
    vor_rueck_[0]->setEnabled(false);
    vor_rueck_[1]->setEnabled(false);
    connect(vor_rueck_[0], &QPushButton::clicked, this, [this] { vor_rueck_Click(0); });
    connect(vor_rueck_[1], &QPushButton::clicked, this, [this] { vor_rueck_Click(1); });
    connect(cmdSuchKIJ_, &QPushButton::clicked, this, &frmGEInput::cmdSuchKIJ_Click);
    connect(ok, &QPushButton::clicked, this, &frmGEInput::OK_GE_Click);
    connect(help, &QPushButton::clicked, this, [this] {
        // The state is read at the moment of the click. The mixing rule is tested before the
        // model, because under the phi-phi concept dialogModel_ holds the gE model of the mixing
        // rule, which does not matter for van der Waals. The context stays 0 when nothing matches.
        const thermo::ModelState& mm = WS().thermo.models;
        int ctx = 0;
        if (mm.PhiPhiConcept != 0 && mm.MixingRuleCode == thermo::kMixVdW)
            ctx = 32774;
        else if (dialogModel_ == common::kWilson)
            ctx = 80020;
        else if (dialogModel_ == common::kNrtl)
            ctx = 80030;
        else if (dialogModel_ == common::kRedlichKister)
            ctx = 80040;
        else if (dialogModel_ == common::kUniquac)
            ctx = 80050;
        ShowHelpContext(this, ctx);
    });
}

// Takes the model and the pair list from the state once, selects unit and volume options, then
// lays out and fills the boxes. dialogModel_ must be set before the first CurrentLayout call, and
// currentPair_ and pairs_ before ShowPairParameters, whose setText calls write back through
// par_Change.
void frmGEInput::Form_Load() {
    wbcore::WorkbenchState& ws = WS();
    thermo::ModelState& m = ws.thermo.models;
    const int n = ws.thermo.mix.NumComponents;
    // Under the phi-phi concept the parameters belong to the gE model inside the mixing rule,
    // otherwise to the activity model itself.
    dialogModel_ = m.PhiPhiConcept != 0 ? m.GeRuleModelCode : m.GEModel;
    currentPair_ = 1;
    pairs_ = BuildPairs(n);
    if (CurrentLayout() == Layout::Kij) {
        unitSuffix_.clear();
        // k(ij) has no unit choice, so just the dimensionless button stays usable. Checking it
        // emits no clicked signal, and the units stored for the gE models are left as they are.
        for (int u : {0, 1, 3}) opt_parEinheit_[u]->setEnabled(false);
        opt_parEinheit_[2]->setChecked(true);
        cmdSuchKIJ_->setVisible(wbcore::KijListEos(m.EosCode));
    } else {
        cmdSuchKIJ_->setVisible(false);
        if (dialogModel_ == common::kRedlichKister) {
            // Redlich/Kister is fixed to dimensionless; this is set before the unit is read below
            // so that the stored unit and the locked frame agree.
            m.RedlichKisterUnit = common::kUnitDimensionless;
            fraParUnit_->setEnabled(false);
        }
        const int unit = m.ParameterUnit(dialogModel_);
        // A stored code outside 0..3 has no button: a 7, for example, selects button 0, and the
        // call below writes 0 back for Wilson, NRTL and UNIQUAC.
        const int u = unit >= 0 && unit < 4 ? unit : 0;
        opt_parEinheit_[u]->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand to store the unit and
        // set up the fields.
        opt_parEinheit_Click(u);
        opt_VG_[m.WilsonVolumeFixed != 0 ? 1 : 0]->setChecked(true);
        if (ws.thermo.mix.WilsonVolKnown == thermo::kFalse) {
            // Without known volumes the choice is locked to temperature-dependent. The flag is set
            // explicitly because setChecked does not run the button's click handler.
            fraWILSON_VG_->setEnabled(false);
            opt_VG_[0]->setChecked(true);
            m.WilsonVolumeFixed = thermo::kFalse;
        }
    }
    text5_->setText(kTPoly);
    SetupParameterFields();
    text1_->clear();
    if (n > 2) {
        // The count is n (n - 1) / 2, the size of pairs_: four components give 6 subsystems. With
        // two components there is a single pair, so neither this note nor the step buttons are
        // needed.
        text1_->setText(QStringLiteral("(es sind die Parameter für") +
                        PlainText(static_cast<double>(n * (n - 1) / 2), common::kDoubleDigits) +
                        QStringLiteral(" binäre Subsysteme einzugeben)"));
        vor_rueck_[0]->setEnabled(true);
        vor_rueck_[1]->setEnabled(true);
    }
    // With fewer than two components the boxes stay unfilled, and par_Change ignores typing
    // because there is no pair to store to.
    if (!pairs_.empty()) {
        ShowPairParameters(1, 2);
        ShowPairHeading(Ra1_, text3_, text4_, 1, 2);
    }
}

// Worked out afresh from the state on each call, so a change of unit shows up at once. Kij wins
// over whatever dialogModel_ holds when the phi-phi concept uses the arithmetic or van der Waals
// rule. Wilson and NRTL split by unit; UNIQUAC and Redlich/Kister have one layout each.
frmGEInput::Layout frmGEInput::CurrentLayout() const {
    const thermo::ModelState& m = WS().thermo.models;
    if (m.PhiPhiConcept != 0 &&
        (m.MixingRuleCode == wbcore::kMixArithmetic || m.MixingRuleCode == thermo::kMixVdW))
        return Layout::Kij;
    switch (dialogModel_) {
        case common::kWilson:
            return m.WilsonUnit == common::kUnitDimensionless ? Layout::WilsonDimless
                                                              : Layout::Wilson;
        case common::kNrtl:
            return m.NrtlUnit == common::kUnitDimensionless ? Layout::NrtlDimless : Layout::Nrtl;
        case common::kRedlichKister:
            return Layout::RedlichKister;
        case common::kUniquac:
            return Layout::Uniquac;
        default:
            return Layout::None;
    }
}

// Rebuilds captions, visibility, formula and window title for the current layout. It starts by
// hiding all twelve boxes, since a unit change can shrink the set: Wilson shows six boxes with an
// energy unit but two when dimensionless. It does not load values; ShowPairParameters does that.
void frmGEInput::SetupParameterFields() {
    const thermo::ModelState& m = WS().thermo.models;
    for (int b = 1; b <= 12; ++b) {
        par_[b]->setVisible(false);
        P_[b]->setVisible(false);
        // Boxes 1, 4, 7 and 10 are "a", the next in each group "b" and the third, with remainder
        // 0, "c". This also resets the captions that UNIQUAC overrides further down.
        P_[b]->setText(QString::fromUtf8(b % 3 == 1 ? "a =" : b % 3 == 2 ? "b =" : "c ="));
    }
    text5_->setText(kTPoly);
    const Layout layout = CurrentLayout();
    // The volume ratio choice is offered only for Wilson parameters given with a unit, not in the
    // dimensionless form.
    fraWILSON_VG_->setVisible(dialogModel_ == common::kWilson &&
                              m.WilsonUnit != common::kUnitDimensionless && layout != Layout::Kij);
    // ParameterUnit is asked only for models with binary parameters; others count as dimensionless
    // and get no suffix.
    const int unit = common::BinaryParameterModel(dialogModel_) ? m.ParameterUnit(dialogModel_)
                                                                : common::kUnitDimensionless;
    unitSuffix_ = unit == common::kUnitJoule     ? QStringLiteral("/J/mol")
                  : unit == common::kUnitCalorie ? QStringLiteral("/cal/mol")
                  : unit == common::kUnitKelvin  ? QStringLiteral("/K")
                                                 : QString();
    // In the Kij layout dialogModel_ may still name a gE model with its own unit, which must not
    // appear behind k(ij).
    if (layout == Layout::Kij || layout == Layout::RedlichKister) unitSuffix_.clear();
    std::vector<int> shown;
    QString h[4];
    bool hidden[4] = {false, false, false, false};
    QString title;
    switch (layout) {
        case Layout::Kij:
            shown = {1, 2, 3};
            h[0] = QStringLiteral("k(1,2)");
            boxCount_ = 3;
            title = QStringLiteral("k(ij)-Parameter für v.d.Waals-Mischungsregel");
            break;
        case Layout::WilsonDimless:
            // Boxes 1 and 4 are the "a" boxes of the two directions; the terms b and c stay
            // hidden, and the formula is cut to match.
            shown = {1, 4};
            h[0] = QStringLiteral("LAMBDA (1 - 2)");
            h[1] = QStringLiteral("LAMBDA (2 - 1)");
            hidden[2] = hidden[3] = true;
            text5_->setText(QStringLiteral("Par(T) = a"));
            boxCount_ = 2;
            title = QStringLiteral(" WILSON-");
            break;
        case Layout::Wilson:
            shown = {1, 2, 3, 4, 5, 6};
            h[0] = QStringLiteral("lambda (1 - 2)") + unitSuffix_;
            h[1] = QStringLiteral("lambda (2 - 1)") + unitSuffix_;
            hidden[2] = hidden[3] = true;
            boxCount_ = 6;
            title = QStringLiteral(" WILSON-");
            break;
        case Layout::NrtlDimless:
            // The model takes the temperature terms b and c in this unit too,
            // so all of them are shown.
            shown = {1, 2, 3, 4, 5, 6, 7, 8, 9};
            h[0] = QStringLiteral("TAU (1 - 2)");
            h[1] = QStringLiteral("TAU (2 - 1)");
            h[2] = QStringLiteral("alpha (1 - 2)");
            hidden[3] = true;
            boxCount_ = 9;
            title = QStringLiteral(" NRTL-");
            break;
        case Layout::Nrtl:
            shown = {1, 2, 3, 4, 5, 6, 7, 8, 9};
            h[0] = QStringLiteral("Par(1 - 2)") + unitSuffix_;
            h[1] = QStringLiteral("Par(2 - 1)") + unitSuffix_;
            h[2] = QStringLiteral("alpha (1 - 2)");
            hidden[3] = true;
            boxCount_ = 9;
            title = QStringLiteral(" NRTL-");
            break;
        case Layout::RedlichKister:
            shown = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
            h[0] = QStringLiteral("A(1 - 2)");
            h[1] = QStringLiteral("B(1 - 2)");
            h[2] = QStringLiteral("C(1 - 2)");
            h[3] = QStringLiteral("D(1 - 2)");
            text5_->setText(QStringLiteral("Par(T) = a + b/T + c ln(T)"));
            boxCount_ = 12;
            title = QStringLiteral(" REDLICH/KISTER-");
            break;
        case Layout::Uniquac:
            // Boxes 7 and 8 take R and Q of the pair's first component, 10 and 11 those of the
            // second. The third box of both groups, 9 and 12, has no use here and stays hidden.
            shown = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11};
            h[0] = QStringLiteral("u(1 - 2)") + unitSuffix_;
            h[1] = QStringLiteral("u(2 - 1)") + unitSuffix_;
            h[2] = QStringLiteral("Stoff 1");
            h[3] = QStringLiteral("Stoff 2");
            P_[7]->setText(QStringLiteral("R ="));
            P_[10]->setText(QStringLiteral("R ="));
            P_[8]->setText(QStringLiteral("Q ="));
            P_[11]->setText(QStringLiteral("Q ="));
            // Counts just the interaction parameters; par_Enter handles this layout separately
            // because the visible numbers have gaps.
            boxCount_ = 6;
            title = QStringLiteral(" UNIQUAC-");
            break;
        case Layout::None:
            boxCount_ = 0;
            hidden[0] = hidden[1] = hidden[2] = hidden[3] = true;
            break;
    }
    for (int g = 0; g < 4; ++g) {
        ra_[g + 3]->setText(h[g]);
        ra_[g + 3]->setVisible(!hidden[g]);
    }
    for (int b : shown) {
        par_[b]->setVisible(true);
        P_[b]->setVisible(true);
    }
    // UNIQUAC r and q are stored as floats.
    for (int b : {7, 8, 10, 11})
        par_[b]->SetMaxMagnitude(layout == Layout::Uniquac ? FLT_MAX : DBL_MAX);
    setWindowTitle(QStringLiteral("Parametereingabe: ") + title +
                   (layout == Layout::Kij ? QString() : QStringLiteral("Modell")));
}

// Fills all twelve boxes, hidden ones too, from the state. Each setText that changes the text runs
// par_Change, which stores the value under currentPair_, not under i and j. The caller must
// therefore have made (i, j) the current pair, or the numbers would land in another pair's slots.
void frmGEInput::ShowPairParameters(int i, int j) {
    const thermo::ThermoState& st = WS().thermo;
    const bool uniquac = CurrentLayout() == Layout::Uniquac;
    for (int b = 1; b <= 12; ++b) {
        double v = 0;
        const auto& ci = st.mix.ComponentInfo;
        if (uniquac && (b == 7 || b == 8 || b == 10 || b == 11)) {
            // These four boxes belong to a component rather than to the pair, so the same R and Q
            // come up again in each pair that contains it.
            const auto c = static_cast<std::size_t>(b < 10 ? i : j);
            const float f = (b == 7 || b == 10) ? ci[c].UniquacR : ci[c].UniquacQ;
            par_[b]->setText(PlainText(f));
            continue;
        }
        const Slot s = kSlots[b];
        v = s.reversed ? st.models.BinaryParams(s.k, j, i) : st.models.BinaryParams(s.k, i, j);
        // The text is read back by par_Change, so the digits given here also decide what remains
        // in the state.
        par_[b]->setText(PlainText(v, common::kDoubleDigits));
    }
}

// Stores box n for the current pair, with the same box-to-slot mapping that ShowPairParameters
// reads. In the UNIQUAC layout boxes 7, 8, 10 and 11 go to the component data instead, and the
// slots that kSlots lists for them stay untouched.
void frmGEInput::par_Change(int n) {
    // Also covers text changes before pairs_ is filled and mixtures without a pair; the index
    // below would otherwise run outside the vector.
    if (currentPair_ < 1 || currentPair_ > PairCount()) return;
    const auto [i, j] = pairs_[static_cast<std::size_t>(currentPair_ - 1)];
    thermo::ThermoState& st = WS().thermo;
    const double v = ReadNumber(par_[n]->text());
    if (CurrentLayout() == Layout::Uniquac && (n == 7 || n == 8 || n == 10 || n == 11)) {
        auto& ci = st.mix.ComponentInfo[static_cast<std::size_t>(n < 10 ? i : j)];
        ((n == 7 || n == 10) ? ci.UniquacR : ci.UniquacQ) = thermo::ToSingle(v);
        return;
    }
    const Slot s = kSlots[n];
    if (s.reversed)
        st.models.BinaryParams(s.k, j, i) = v;
    else
        st.models.BinaryParams(s.k, i, j) = v;
}

// Enter cycles through the boxes in use and wraps to the first. Dimensionless Wilson alternates
// between 1 and 4. UNIQUAC has two separate rings, 1 to 6 for the interaction parameters and 7, 8,
// 10, 11 for R and Q.
void frmGEInput::par_Enter(int n) {
    int next = n + 1;
    switch (CurrentLayout()) {
        case Layout::Kij:
            next = n >= 3 ? 1 : n + 1;
            break;
        case Layout::WilsonDimless:
            next = n == 1 ? 4 : 1;
            break;
        case Layout::Uniquac:
            if (n <= 6)
                next = n >= 6 ? 1 : n + 1;
            else
                next = n == 7 ? 8 : n == 8 ? 10 : n == 10 ? 11 : 7;
            break;
        default:
            // Used where the visible boxes run from 1 to boxCount_ without gaps; for NRTL, box 9
            // leads back to 1.
            next = n >= boxCount_ ? 1 : n + 1;
            break;
    }
    // In the layout without boxes boxCount_ is 0 and next becomes 1, which is hidden, so focus
    // stays put.
    if (next >= 1 && next <= 12 && par_[next]->isVisibleTo(this)) par_[next]->setFocus();
}

// Captions carry the pair's real component numbers: for (1, 3) Wilson shows "Par1(1 - 3)" and
// "Par2(3 - 1)". The unit suffix comes from the last SetupParameterFields call.
void frmGEInput::setHeadings(int i, int j) {
    const QString pair = PairText(i, j), rev = PairText(j, i);
    switch (CurrentLayout()) {
        case Layout::Wilson:
        case Layout::WilsonDimless:
            ra_[3]->setText(QStringLiteral("Par1(") + pair + QStringLiteral(")") + unitSuffix_);
            ra_[4]->setText(QStringLiteral("Par2(") + rev + QStringLiteral(")") + unitSuffix_);
            break;
        case Layout::Nrtl:
        case Layout::NrtlDimless:
            ra_[3]->setText(QStringLiteral("Par1(") + pair + QStringLiteral(")") + unitSuffix_);
            ra_[4]->setText(QStringLiteral("Par2(") + rev + QStringLiteral(")") + unitSuffix_);
            ra_[5]->setText(QStringLiteral("alpha(") + pair + QStringLiteral(")"));
            break;
        case Layout::RedlichKister:
            for (int g = 0; g < 4; ++g)
                ra_[g + 3]->setText(QStringLiteral("Par%1(").arg(g + 1) + pair +
                                    QStringLiteral(")"));
            break;
        case Layout::Uniquac:
            ra_[3]->setText(QStringLiteral("u(") + pair + QStringLiteral(")") + unitSuffix_);
            ra_[4]->setText(QStringLiteral("u(") + rev + QStringLiteral(")") + unitSuffix_);
            ra_[5]->setText(QStringLiteral("Stoff %1").arg(i));
            ra_[6]->setText(QStringLiteral("Stoff %1").arg(j));
            break;
        default:
            break;
    }
}

void frmGEInput::vor_rueck_Click(int index) {
    const int count = PairCount();
    if (count == 0) return;
    // Must come before ShowPairParameters, because filling the boxes stores each value under the
    // current pair.
    currentPair_ = StepPair(currentPair_, count, index);
    const auto [i, j] = pairs_[static_cast<std::size_t>(currentPair_ - 1)];
    ShowPairHeading(Ra1_, text3_, text4_, i, j);
    ShowPairParameters(i, j);
    par_[1]->setFocus();
    setHeadings(i, j);
}

// Stores the unit for the model on screen. Both unit variants of Wilson and NRTL lead to the same
// field, so it does not matter which one is active before the change. The stored coefficients are
// not converted; the numbers stay and only their unit changes.
void frmGEInput::opt_parEinheit_Click(int unit) {
    thermo::ModelState& m = WS().thermo.models;
    switch (CurrentLayout()) {
        case Layout::Wilson:
        case Layout::WilsonDimless:
            m.WilsonUnit = unit;
            break;
        case Layout::Nrtl:
        case Layout::NrtlDimless:
            m.NrtlUnit = unit;
            break;
        case Layout::Uniquac:
            m.UniquacUnit = unit;
            break;
        default:
            break;
    }
    // The layout may now differ: choosing dimensionless for Wilson leaves boxes 1 and 4, while the
    // coefficients of the hidden boxes stay in the state.
    SetupParameterFields();
}

void frmGEInput::cmdSuchKIJ_Click() {
    if (currentPair_ < 1 || currentPair_ > PairCount()) return;
    const wbcore::WorkbenchState& ws = WS();
    const auto [i, j] = pairs_[static_cast<std::size_t>(currentPair_ - 1)];
    const auto& ci = ws.thermo.mix.ComponentInfo;
    float kij = 0;
    // The pair is looked up by the CAS numbers of its two components. On failure the box keeps its
    // value.
    if (wbsetup::SearchLiteratureKij(ws.thermo.models.EosCode, ws.thermo.models.ProgramDir,
                                     ci[static_cast<std::size_t>(i)].CasNo.trimmed(),
                                     ci[static_cast<std::size_t>(j)].CasNo.trimmed(), kij, UI()))
        par_[1]->setText(PlainText(kij));
}

// Also reached through Esc, since reject() calls it. There is nothing to save, as the values were
// stored while typing; the one check concerns UNIQUAC, and the dialog closes whatever its result.
void frmGEInput::OK_GE_Click() {
    const thermo::ThermoState& st = WS().thermo;
    if (CurrentLayout() != Layout::Kij && dialogModel_ == common::kUniquac) {
        // One product over all components finds a gap without naming it: R = 2 and Q = 1.5
        // contribute 3, but a single R or Q of 0 makes the whole product 0 and brings up the
        // message.
        float product = 1;
        for (int i = 1; i <= st.mix.NumComponents; ++i) {
            const auto& ci = st.mix.ComponentInfo[static_cast<std::size_t>(i)];
            product *= ci.UniquacR * ci.UniquacQ;
        }
        if (product < 1e-6f) {
            UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                             "R-, Q-Daten sind nicht vollständig verfügbar;\r\nUNIQUAC-Berechnung "
                             "nicht möglich.\r\nAnderes Modell wählen oder R-, Q-Parameter "
                             "ergänzen.");
            // Emitted before accept(), so directly connected receivers run while the dialog is
            // still open.
            emit IdealMixtureNeeded();
        }
    }
    QDialog::accept();
}

// ------------------------------------------------------------------ frmKijInput

frmKijInput::frmKijInput(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKijInput"));
    setWindowTitle(QStringLiteral("  Eingabe der Parameter für k(ij) "));
    auto* top = new QVBoxLayout(ScrollingPage(this));
    BuildPairFrame(top);
    BuildCoefficients(top);
    BuildKijButtons(top);
    FillFromSession();
    platform::SizeForScreen(this);
}

void frmKijInput::BuildPairFrame(QVBoxLayout* top) {
    Rahmen_ = new QGroupBox(QStringLiteral("System (i - j)"), this);
    auto* pl = new QHBoxLayout(Rahmen_);
    text3_ = new QLabel(Rahmen_);
    text4_ = new QLabel(Rahmen_);
    pl->addWidget(text3_);
    pl->addSpacing(30);
    pl->addWidget(text4_);
    pl->addStretch();
    top->addWidget(Rahmen_);
}

// k(ij) = a + b/T + c ln(T) + d (T - T(0)): a box for each coefficient;
// Enter goes on to the next.
void frmKijInput::BuildCoefficients(QVBoxLayout* top) {
    top->addWidget(new QLabel(
        QStringLiteral("Temperaturabhängigkeit für Wechselwirkungsparameter k(ij):"), this));
    top->addWidget(new QLabel(QStringLiteral("k(ij) = a + b/T + c ln(T) + d (T - T(0))"), this));
    auto* grid = new QGridLayout;
    // Entry 0 is a filler so that label and box share the numbers 1 to 4.
    const char* labels[5] = {"", "a =", "b =", "c =", "d = "};
    for (int b = 1; b <= 4; ++b) {
        k_[b] = new NumberBox(this);
        k_[b]->setObjectName(NumberedName("k_", b));
        k_[b]->setFixedWidth(120);
        grid->addWidget(new QLabel(QString::fromUtf8(labels[b]), this), b - 1, 0);
        grid->addWidget(k_[b], b - 1, 1);
        connect(k_[b], &QLineEdit::textChanged, this, [this, b] { k_Change(b); });
        // Box 4 leads back to box 1.
        connect(k_[b], &NumberBox::enterPressed, this,
                [this, b] { k_[b >= 4 ? 1 : b + 1]->setFocus(); });
    }
    grid->setColumnStretch(2, 1);
    top->addLayout(grid);
}

void frmKijInput::BuildKijButtons(QVBoxLayout* top) {
    auto* buttons = new QHBoxLayout;
    vor_rueck_[1] = new QPushButton(QStringLiteral("System <<"), this);
    vor_rueck_[0] = new QPushButton(QStringLiteral("System >>"), this);
    vor_rueck_[0]->setObjectName(QStringLiteral("vor_rueck_0"));
    vor_rueck_[1]->setObjectName(QStringLiteral("vor_rueck_1"));
    cmdSuchkij_2_ = new QPushButton(QStringLiteral("suche k(ij)-Parameter"), this);
    cmdSuchkij_2_->setObjectName(QStringLiteral("cmdSuchkij_2"));
    cmdSuchkij_2_->setToolTip(QStringLiteral(" Literaturdaten suchen (s. Hilfe) "));
    auto* help = new QPushButton(QStringLiteral("Hilfe"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    for (QPushButton* b : {vor_rueck_[1], vor_rueck_[0], cmdSuchkij_2_, help, ok})
        b->setAutoDefault(false);
    buttons->addWidget(vor_rueck_[1]);
    buttons->addWidget(vor_rueck_[0]);
    buttons->addWidget(cmdSuchkij_2_);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    top->addLayout(buttons);
    connect(vor_rueck_[0], &QPushButton::clicked, this, [this] { vor_rueck_Click(0); });
    connect(vor_rueck_[1], &QPushButton::clicked, this, [this] { vor_rueck_Click(1); });
    connect(cmdSuchkij_2_, &QPushButton::clicked, this, &frmKijInput::cmdSuchkij_2_Click);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpContext(this, 32774); });
    // The default accept is enough because k_Change has already stored each edit; closing with Esc
    // keeps the values as well.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// The first pair of the mixture; the pair buttons where there are more.
void frmKijInput::FillFromSession() {
    const wbcore::WorkbenchState& ws = WS();
    const int n = ws.thermo.mix.NumComponents;
    // Pair number and pair list are set before ShowPairKij, since filling the boxes triggers
    // k_Change, which stores under the current pair.
    currentPair_ = 1;
    vor_rueck_[0]->setEnabled(n > 2);
    vor_rueck_[1]->setEnabled(n > 2);
    pairs_ = BuildPairs(n);
    const int vm = ws.thermo.models.VapourModel;
    // The search depends on the vapour-phase model here, whereas frmGEInput goes by EosCode.
    cmdSuchkij_2_->setVisible(wbcore::KijListEos(vm));
    if (!pairs_.empty()) {
        ShowPairKij(1, 2);
        ShowPairHeading(Rahmen_, text3_, text4_, 1, 2);
    }
}

// The four coefficients of a pair sit in slots 7 and 8, using both index orders: for (1, 2), a is
// (7,1,2), b is (8,1,2), c is (7,2,1) and d is (8,2,1). frmGEInput uses slots 1 to 6, so the two
// dialogs do not overwrite each other. k_Change must keep the same mapping.
void frmKijInput::ShowPairKij(int i, int j) {
    const thermo::BinaryParamTable& bp = WS().thermo.models.BinaryParams;
    k_[1]->setText(PlainText(bp(7, i, j), common::kDoubleDigits));
    k_[2]->setText(PlainText(bp(8, i, j), common::kDoubleDigits));
    k_[3]->setText(PlainText(bp(7, j, i), common::kDoubleDigits));
    k_[4]->setText(PlainText(bp(8, j, i), common::kDoubleDigits));
}

void frmKijInput::k_Change(int n) {
    // Without a valid pair there is no slot to write to, for example with a single component.
    if (currentPair_ < 1 || currentPair_ > static_cast<int>(pairs_.size())) return;
    const auto [i, j] = pairs_[static_cast<std::size_t>(currentPair_ - 1)];
    thermo::BinaryParamTable& bp = WS().thermo.models.BinaryParams;
    const double v = ReadNumber(k_[n]->text());
    switch (n) {
        case 1:
            bp(7, i, j) = v;
            break;
        case 2:
            bp(8, i, j) = v;
            break;
        case 3:
            bp(7, j, i) = v;
            break;
        case 4:
            bp(8, j, i) = v;
            break;
        default:
            break;
    }
}

void frmKijInput::vor_rueck_Click(int index) {
    const int count = static_cast<int>(pairs_.size());
    if (count == 0) return;
    // The step comes before ShowPairKij, otherwise the new pair's values would be written into the
    // old pair.
    currentPair_ = StepPair(currentPair_, count, index);
    const auto [i, j] = pairs_[static_cast<std::size_t>(currentPair_ - 1)];
    ShowPairHeading(Rahmen_, text3_, text4_, i, j);
    ShowPairKij(i, j);
    k_[1]->setFocus();
}

void frmKijInput::cmdSuchkij_2_Click() {
    if (currentPair_ < 1 || currentPair_ > static_cast<int>(pairs_.size())) return;
    const wbcore::WorkbenchState& ws = WS();
    const auto [i, j] = pairs_[static_cast<std::size_t>(currentPair_ - 1)];
    const auto& ci = ws.thermo.mix.ComponentInfo;
    float kij = 0;
    if (wbsetup::SearchLiteratureKij(ws.thermo.models.VapourModel, ws.thermo.models.ProgramDir,
                                     ci[static_cast<std::size_t>(i)].CasNo.trimmed(),
                                     ci[static_cast<std::size_t>(j)].CasNo.trimmed(), kij, UI()))
        k_[1]->setText(PlainText(kij));
}

// Shows results of the session's mixture and concept.
bool frmGEInput::ClosesOn(SessionChange change) {
    // pairs_ and dialogModel_ are read once on opening. After a change of mixture or concept they
    // could point to components or a model that no longer apply.
    return ReplacesMixture(change) || change == SessionChange::Concept;
}

// Shows results of the session's mixture and concept.
bool frmKijInput::ClosesOn(SessionChange change) {
    // The pair list is likewise built only on opening, so its component numbers hold just for that
    // mixture.
    return ReplacesMixture(change) || change == SessionChange::Concept;
}

}  // namespace wb
