/*
 * Modal dialog that asks for the fixed condition of a 2D diagram or a distillation: temperature,
 * pressure or x2, depending on the session's DiagramMode. The constructor builds the widgets and
 * then fills them from the session. Edits of the number are kept in members per mode until Accept
 * has them checked and applied. The choices of mode, temperature unit and logarithmic scale,
 * however, go into the session at the click and stay there after a cancel. The caller learns from
 * the answer whether to draw at once, only open the diagram, or stop.
 */
#include "workbench/diagrams/forms/frmTpxInput.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <string>

#include "common/liquidmodels.h"
#include "common/numformat.h"
#include "common/textfile.h"
#include "common/units.h"
#include "platform/codepage/qtext.h"
#include "thermo/solvers/diagramkinds.h"
#include "wbcore/helpers.h"
#include "wbcore/numtext.h"
#include "workbench/diagrams/conditions.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using wbcore::MsgIcon;
const char* const kInvalid = "Eingabe war nicht im Gültigkeitsbereich";

// Short number form of a 32-bit value (" 101.325", " .5").

void Box(MsgIcon icon, const char* title, const std::string& text) {
    UI().ShowMessage(icon, title, text);
}

using platform::Q;

QRadioButton* Radio(QWidget* parent, const char* name, const char* text) {
    auto* r = new QRadioButton(QString::fromUtf8(text), parent);
    r->setObjectName(name);
    return r;
}

}  // namespace

// The answer is read only after an accepted close; every other way out of the dialog counts as
// cancelled.
ConditionsAnswer frmTpxInput::ShowModal(QWidget* parent, bool distillation) {
    frmTpxInput dlg(distillation, parent);
    return dlg.exec() == QDialog::Accepted ? dlg.Answer() : ConditionsAnswer::Cancelled;
}

frmTpxInput::frmTpxInput(bool distillation, QWidget* parent)
    : QDialog(parent), distillation_(distillation) {
    setObjectName("frmTpxInput");
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // At 15 twips a pixel, 4080 / 15 = 272 and 3372 / 15 = 224.8, rounded up to 225.
    setFixedSize(272, 225);  // 4080 x 3372 twips
    // The order matters: BuildLayout places and connects widgets the three steps before it create,
    // and Form_Load writes to all of them.
    BuildOptions();
    BuildEntry();
    BuildButtons();
    BuildLayout();
    Form_Load();
}

void frmTpxInput::BuildOptions() {
    OptIso_[0] = Radio(this, "OptIso0", "isotherm");
    OptIso_[1] = Radio(this, "OptIso1", "isobar");
    GroupOptions(this, OptIso_, [this](int i) { OptIsoClick(i); });

    fraLog_ = new QGroupBox("Darstellung", this);
    fraLog_->setObjectName("fraLog");
    OptLog_[0] = Radio(this, "OptLog0", "fi");
    OptLog_[1] = Radio(this, "OptLog1", "ln(fi)");
    auto* logLayout = new QHBoxLayout(fraLog_);
    logLayout->setContentsMargins(6, 2, 6, 2);
    logLayout->addWidget(OptLog_[0]);
    logLayout->addWidget(OptLog_[1]);
    GroupOptions(this, OptLog_, [this](int i) { OptLogClick(i); });
}

void frmTpxInput::BuildEntry() {
    pro_ = new QLabel(this);
    pro_->setObjectName("pro");
    lblTheta_ = new QLabel(this);
    lblTheta_->setObjectName("lblTheta");
    lblTpInput_ = new QLabel(this);
    lblTpInput_->setObjectName("lblTpInput");
    auto* box = new NumberBox(this);
    // Enter in the number field does the same as the default button: accept and draw.
    connect(box, &NumberBox::enterPressed, this, [this] { Accept(true); });
    txtpT_ = box;
    txtpT_->setObjectName("txtpT");

    fraTUnit_ = new QGroupBox(this);
    fraTUnit_->setObjectName("fraTUnit");
    optTUnit_[0] = Radio(this, "optTUnit0", "K");
    optTUnit_[1] = Radio(this, "optTUnit1", "°C");
    auto* unitLayout = new QVBoxLayout(fraTUnit_);
    unitLayout->setContentsMargins(6, 2, 6, 2);
    unitLayout->setSpacing(0);
    unitLayout->addWidget(optTUnit_[0]);
    unitLayout->addWidget(optTUnit_[1]);
    GroupOptions(this, optTUnit_, [this](int i) { OptTUnitClick(i); });
}

void frmTpxInput::BuildButtons() {
    // The caption over two lines, so that it fits the narrow window.
    chkRealKurve_ = new QCheckBox("im Fall einer Mischungslücke\nRealkurve zeichnen", this);
    chkRealKurve_->setObjectName("chkRealKurve");

    cmdEsc_ = new QPushButton("Abbrechen", this);
    cmdEsc_->setObjectName("cmdEsc");
    cmdOK_ = new QPushButton("zum Diagramm", this);
    cmdOK_->setObjectName("cmdOK");
    cmdOK_->setToolTip(
        Q(" zum Diagrammblatt,  von dort erst Kurve zeichnen  (=> Button \"Zeichnen\") "));
    cmdOKAndDraw_ = new QPushButton(this);
    cmdOKAndDraw_->setObjectName("cmdOKAndDraw");
    cmdOKAndDraw_->setToolTip(" zum Diagrammblatt,  automatisch Kurve zeichnen ");
    cmdOKAndDraw_->setDefault(true);
    cmdOKAndDraw_->setAutoDefault(true);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take over Enter. Switching it off here leaves Enter with cmdOKAndDraw_.
    cmdOK_->setAutoDefault(false);
    cmdEsc_->setAutoDefault(false);
}

void frmTpxInput::BuildLayout() {
    auto* top = new QHBoxLayout;
    auto* isoCol = new QVBoxLayout;
    isoCol->addWidget(OptIso_[0]);
    isoCol->addWidget(OptIso_[1]);
    top->addLayout(isoCol);
    top->addStretch();
    top->addWidget(fraLog_);

    auto* entry = new QHBoxLayout;
    entry->addWidget(lblTheta_);
    entry->addWidget(lblTpInput_);
    entry->addWidget(txtpT_, 1);
    entry->addWidget(fraTUnit_);

    // Two rows: the window keeps its size of 4080 x 3372 twips.
    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdEsc_, 0, 0);
    buttons->addWidget(cmdOK_, 0, 1);
    buttons->addWidget(cmdOKAndDraw_, 1, 0, 1, 2);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 6, 8, 8);
    main->addLayout(top);
    main->addWidget(pro_);
    main->addLayout(entry);
    main->addWidget(chkRealKurve_);
    main->addStretch();
    main->addLayout(buttons);
    main->setSpacing(4);

    connect(txtpT_, &QLineEdit::textChanged, this, [this] { TextChanged(); });
    connect(cmdOKAndDraw_, &QPushButton::clicked, this, [this] { Accept(true); });
    connect(cmdOK_, &QPushButton::clicked, this, [this] { Accept(false); });
    connect(cmdEsc_, &QPushButton::clicked, this, [this] { reject(); });
}

void frmTpxInput::Form_Load() {
    wbcore::WorkbenchState& ws = WS();
    if (QScreen* scr = QGuiApplication::primaryScreen()) {
        const QRect g = scr->availableGeometry();
        // A tenth of the free screen area in from its upper left corner, for example (192, 108) on
        // a free area of 1920 x 1080.
        move(g.left() + g.width() / 10, g.top() + g.height() / 10);
    }
    const bool gammaPhi = ws.thermo.models.PhiPhiConcept == 0;
    // Zero counts as not yet set, so the field opens with a usable number: 298.15 K, atmospheric
    // pressure or an equimolar liquid. The defaults are stored in the session itself and remain
    // there after a cancel.
    if (ws.FixedTemperature == 0) ws.FixedTemperature = 298.15;
    if (ws.FixedPressure == 0) ws.FixedPressure = common::kAtm;
    if (ws.FixedX2 == 0) ws.FixedX2 = 0.5f;
    ResetPrompt();
    if (distillation_) {
        cmdOKAndDraw_->setText("Weiter >");
        // A distillation has no diagram sheet to go to without drawing, so a single button leads
        // on.
        cmdOK_->setVisible(false);
    } else {
        cmdOKAndDraw_->setText("Sofort Kurve zeichnen");
        cmdOK_->setVisible(true);
    }
    // Fills the field, its captions and the unit frame for the current mode. For an isoster the
    // call returns at once, and the x(2) branch further down does this instead.
    OptIsoClick(ws.DiagramMode == wbcore::kIsotherm ? 0 : 1);
    OptLog_[ws.LnGammaPlot != 0 ? 1 : 0]->setChecked(true);
    fraTUnit_->setVisible(ws.DiagramMode == wbcore::kIsotherm);
    // Only for an isotherm, because OptTUnitClick ends in ShowTemperature, which would overwrite a
    // pressure in the shared field with the temperature.
    if (ws.DiagramMode == wbcore::kIsotherm) OptTUnitClick(ws.TInOffset == 0 ? 0 : 1);
    const int type = ws.DiagramType;
    fraLog_->setVisible(type == thermo::kGammaChoice);
    if (type == thermo::kVolatilityChoice) {
        setWindowTitle(Q("relative Flüchtigkeit"));
    } else if (type == thermo::kKValuesChoice) {
        setWindowTitle("K-Werte");
    } else if (type == thermo::kGammaChoice) {
        setWindowTitle(Q("Aktivitätskoeffizienten"));
    } else {
        if (ws.DiagramMode == wbcore::kIsoster)
            setWindowTitle("Molenbruch-Eingabe x2(L)");
        else
            setWindowTitle(ws.DiagramMode == wbcore::kIsotherm ? "T-Eingabe" : "p-Eingabe");
        // For the remaining diagram types the mode is already settled by the session, so it is
        // displayed but cannot be switched. The three types above leave the choice between
        // isotherm and isobar open.
        OptIso_[0]->setEnabled(false);
        OptIso_[1]->setEnabled(false);
    }
    if (ws.DiagramMode == wbcore::kIsoster) {
        lblTheta_->setText("");
        lblTpInput_->setText(" x(2) =");
        txtpT_->setText(Q(wbcore::PlainSingle(ws.FixedX2)));
    }
    // The real curve through a miscibility gap is offered only with the gamma-phi concept and an
    // applicable gap. A model that cannot split the liquid still shows the box, but unticked and
    // greyed.
    if (gammaPhi && ws.GapApplicable != 0) {
        const int ge = ws.thermo.models.GEModel;
        const bool usable = common::LiquidCanSplit(ge);
        chkRealKurve_->setChecked(usable);
        chkRealKurve_->setEnabled(usable);
        chkRealKurve_->setVisible(true);
    } else {
        chkRealKurve_->setVisible(false);
    }
    // While loading_ is set, TextChanged ignores the texts written above. Once it is cleared, one
    // explicit call takes over the number already in the field, so accepting without typing works.
    loading_ = false;
    TextChanged();
}

// Also undoes the dark red error text that Accept leaves after an invalid entry.
void frmTpxInput::ResetPrompt() {
    pro_->setStyleSheet("color: black");
    pro_->setText(distillation_ ? "   Druck am Kolonnenkopf:" : "");
}

void frmTpxInput::ShowTemperature() {
    wbcore::WorkbenchState& ws = WS();
    if (ws.TInOffset != 0) {
        lblTheta_->setText(Q("ϑ"));
        lblTpInput_->setText(Q("/°C ="));
    } else {
        lblTheta_->setText("T");
        lblTpInput_->setText("/K   =");
    }
    // The field is refilled from the session's temperature, not from what was typed, and shows it
    // in the chosen unit: 298.15 K appears as 298.15 or, in °C, as 25.
    txtpT_->setText(Q(common::FormatPattern(ws.FixedTemperature - ws.TInOffset, "####0.####")));
}

void frmTpxInput::OptIsoClick(int index) {
    wbcore::WorkbenchState& ws = WS();
    // An isoster has neither option; returning here keeps a click or the load from turning it into
    // an isobar.
    if (ws.DiagramMode == wbcore::kIsoster) return;
    // The mode must be set before the text below: setText fires TextChanged, which files the
    // number under the current mode. In the reverse order a pressure would land in enteredT_.
    ws.DiagramMode = index == 0 ? wbcore::kIsotherm : wbcore::kIsobar;
    OptIso_[index]->setChecked(true);
    if (ws.DiagramMode == wbcore::kIsotherm) {
        optTUnit_[ws.TInOffset == 0 ? 0 : 1]->setChecked(true);
        ShowTemperature();
    } else {
        txtpT_->setText(Q(wbcore::PlainSingle(static_cast<float>(ws.FixedPressure))));
        lblTheta_->setText("");
        lblTpInput_->setText("p/kPa =");
    }
    fraTUnit_->setVisible(ws.DiagramMode == wbcore::kIsotherm);
}

void frmTpxInput::OptLogClick(int index) {
    wbcore::WorkbenchState& ws = WS();
    const thermo::Flag v = index == 0 ? thermo::kFalse : thermo::kTrue;
    OptLog_[index]->setChecked(true);
    // Choosing the scale that is already active leaves an open diagram alone; a real change
    // unloads it, since its curves were drawn on the other scale.
    if (v != ws.LnGammaPlot) {
        ws.LnGammaPlot = v;
        if (Diagram2DLink* graph = Links().graph2d) graph->Unload();
    }
}

void frmTpxInput::OptTUnitClick(int index) {
    // The offset comes first, because ShowTemperature subtracts it and picks the captions by it.
    // It is 0 for kelvin.
    WS().TInOffset = index == 0 ? 0.0 : thermo::kT0;
    optTUnit_[index]->setChecked(true);
    ShowTemperature();
}

void frmTpxInput::TextChanged() {
    if (loading_) return;
    wbcore::WorkbenchState& ws = WS();
    // One field serves three quantities, so only the member of the current mode is replaced. A
    // temperature is kept in the displayed unit, without the offset added.
    const double v = ReadNumber(txtpT_->text());
    switch (ws.DiagramMode) {
        case wbcore::kIsotherm:
            enteredT_ = static_cast<float>(v);
            break;
        case wbcore::kIsobar:
            enteredP_ = static_cast<float>(v);
            break;
        case wbcore::kIsoster:
            enteredX2_ = static_cast<float>(v);
            break;
        default:
            break;
    }
}

void frmTpxInput::Accept(bool draw) {
    wbcore::WorkbenchState& ws = WS();
    ResetPrompt();
    // Reads the field once more, so that the check sees exactly the text now shown.
    TextChanged();
    const float value = ws.DiagramMode == wbcore::kIsotherm   ? enteredT_
                        : ws.DiagramMode == wbcore::kIsobar ? enteredP_
                                              : enteredX2_;
    // isHidden asks only whether the box itself was hidden, so a tick counts only where Form_Load
    // offered the choice.
    const wbdiag::ConditionEntry entry{value, OptIso_[0]->isChecked(),
                                       !chkRealKurve_->isHidden() && chkRealKurve_->isChecked()};
    const wbdiag::ConditionCheck check = wbdiag::CheckConditions(ws, entry, distillation_);
    // The messages appear before the outcome is looked at, so an accepted entry can carry hints as
    // well.
    for (const wbdiag::ConditionMessage& m : check.messages) Box(m.icon, m.title.c_str(), m.text);
    switch (check.outcome) {
        case wbdiag::ConditionOutcome::Invalid:
            pro_->setStyleSheet("color: rgb(128, 0, 0)");
            pro_->setText(Q(kInvalid));
            return;
        // The dialog stays open for another entry, as it does after an invalid one, but without
        // the red prompt.
        case wbdiag::ConditionOutcome::Refused:
            return;
        case wbdiag::ConditionOutcome::RefusedAndClosed:
            // Calls done directly rather than reject, which would also clear DrawRealCurve.
            QDialog::done(QDialog::Rejected);
            return;
        case wbdiag::ConditionOutcome::Accepted:
            break;
    }
    // Reached only by an accepted entry; up to here the entered number has not been written to the
    // session.
    wbdiag::ApplyConditions(ws, entry);
    answer_ = draw ? ConditionsAnswer::DrawNow : ConditionsAnswer::ToDiagram;
    QDialog::done(QDialog::Accepted);
}

// Qt routes Escape and the window's close button here as well as cmdEsc_, so each of these cancels
// also withdraws the request for a real curve.
void frmTpxInput::reject() {
    WS().DrawRealCurve = 0;
    QDialog::reject();
}

// Shows results of the session's mixture and concept.
bool frmTpxInput::ClosesOn(SessionChange change) {
    // The prompts and the real-curve box are set up once at load from the mixture and the concept,
    // so a change of either would leave them out of date.
    return ReplacesMixture(change) || change == SessionChange::Concept;
}

}  // namespace wb
