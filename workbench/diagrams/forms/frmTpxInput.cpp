#include "workbench/diagrams/forms/frmTpxInput.h"

#include <QButtonGroup>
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

#include "common/numformat.h"
#include "common/textfile.h"
#include "thermo/properties/vapourpressure.h"
#include "thermo/solvers/solvers.h"
#include "wbcore/helpers.h"
#include "workbench/shell/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using wbcore::MsgIcon;
constexpr double kR = 8.31451;
const char* const kNoExec = "Ausführung nicht möglich";
const char* const kInvalid = "Eingabe war nicht im Gültigkeitsbereich";
const char* const kFugacity =
    "In dieser Situation sollte besser das Fugazitätskonzept verwendet "
    "werden.";
const char* const kFugacityModels =
    "In dieser Situation sollte besser das Fugazitätskonzept "
    "verwendet werden (=> Modelle).";

// Short number form of a 32-bit value (" 562.05", " .5").
std::string Short(float v) { return common::PlainNumber(v, common::kSingleDigits); }

std::string Name(const wbcore::WorkbenchState& ws, int k) {
    return common::Latin1ToUtf8(ws.thermo.mix.ComponentInfo[k].Name.trimmed());
}

std::string WagnerLine(const wbcore::WorkbenchState& ws, int k) {
    return thermo::CodeView(ws.thermo.mix.P0EquationCode[k]) == "WAG"
               ? "(Vermeiden Sie hier die WAGNER-Dampfdruckgleichung)"
               : "";
}

void Box(MsgIcon icon, const char* title, const std::string& text) {
    if (HasUI()) UI().ShowMessage(icon, title, text);
}

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

// The vapour pressure equation used beyond the critical point: a warning,
// with the tip to show the critical mark when one is named.
void WarnBeyondCritical(const std::string& M, const char* mark, const char* tail) {
    const std::string tip =
        mark ? std::string("Tipp: Fügen Sie zur Orientierung \"Markierung ") + mark + "\" ein.\n"
             : std::string();
    Box(MsgIcon::Exclamation, "Warnung",
        M + "\nAchtung: Die Dampfdruckgleichung wird über den kritischen Punkt hinaus benutzt!\n" +
            tip + "\n" + tail);
}

}  // namespace

std::function<void()>& frmTpxInput::UnloadGraph2D() {
    static std::function<void()> hook;
    return hook;
}

bool frmTpxInput::ShowModal(QWidget* parent) {
    frmTpxInput dlg(parent);
    dlg.exec();
    return WS().InputCancelled == 0;
}

frmTpxInput::frmTpxInput(QWidget* parent) : QDialog(parent) {
    setObjectName("frmTpxInput");
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(272, 225);  // 4080 x 3372 twips

    auto radio = [this](const char* name, const char* text) {
        auto* r = new QRadioButton(QString::fromUtf8(text), this);
        r->setObjectName(name);
        return r;
    };
    OptIso_[0] = radio("OptIso0", "isotherm");
    OptIso_[1] = radio("OptIso1", "isobar");
    auto* isoGroup = new QButtonGroup(this);
    isoGroup->addButton(OptIso_[0], 0);
    isoGroup->addButton(OptIso_[1], 1);

    fraLog_ = new QGroupBox("Darstellung", this);
    fraLog_->setObjectName("fraLog");
    OptLog_[0] = radio("OptLog0", "fi");
    OptLog_[1] = radio("OptLog1", "ln(fi)");
    auto* logLayout = new QHBoxLayout(fraLog_);
    logLayout->setContentsMargins(6, 2, 6, 2);
    logLayout->addWidget(OptLog_[0]);
    logLayout->addWidget(OptLog_[1]);
    auto* logGroup = new QButtonGroup(this);
    logGroup->addButton(OptLog_[0], 0);
    logGroup->addButton(OptLog_[1], 1);

    pro_ = new QLabel(this);
    pro_->setObjectName("pro");
    lblTheta_ = new QLabel(this);
    lblTheta_->setObjectName("lblTheta");
    lblTpInput_ = new QLabel(this);
    lblTpInput_->setObjectName("lblTpInput");
    auto* box = new NumberBox(this);
    connect(box, &NumberBox::enterPressed, this, [this] { Accept(true); });
    txtpT_ = box;
    txtpT_->setObjectName("txtpT");

    fraTUnit_ = new QGroupBox(this);
    fraTUnit_->setObjectName("fraTUnit");
    optTUnit_[0] = radio("optTUnit0", "K");
    optTUnit_[1] = radio("optTUnit1", "°C");
    auto* unitLayout = new QVBoxLayout(fraTUnit_);
    unitLayout->setContentsMargins(6, 2, 6, 2);
    unitLayout->setSpacing(0);
    unitLayout->addWidget(optTUnit_[0]);
    unitLayout->addWidget(optTUnit_[1]);
    auto* unitGroup = new QButtonGroup(this);
    unitGroup->addButton(optTUnit_[0], 0);
    unitGroup->addButton(optTUnit_[1], 1);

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
    cmdOK_->setAutoDefault(false);
    cmdEsc_->setAutoDefault(false);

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

    connect(isoGroup, &QButtonGroup::idClicked, this, [this](int i) { OptIsoClick(i); });
    connect(logGroup, &QButtonGroup::idClicked, this, [this](int i) { OptLogClick(i); });
    connect(unitGroup, &QButtonGroup::idClicked, this, [this](int i) { OptTUnitClick(i); });
    connect(txtpT_, &QLineEdit::textChanged, this, [this] { TextChanged(); });
    connect(cmdOKAndDraw_, &QPushButton::clicked, this, [this] { Accept(true); });
    connect(cmdOK_, &QPushButton::clicked, this, [this] { Accept(false); });
    connect(cmdEsc_, &QPushButton::clicked, this, [this] { reject(); });

    // Opening steps.
    wbcore::WorkbenchState& ws = WS();
    if (QScreen* scr = QGuiApplication::primaryScreen()) {
        const QRect g = scr->availableGeometry();
        move(g.left() + g.width() / 10, g.top() + g.height() / 10);
    }
    const bool gammaPhi = ws.thermo.models.PhiPhiConcept == 0;
    ws.InputCancelled = 0;
    if (ws.FixedTemperature == 0) ws.FixedTemperature = 298.15;
    if (ws.FixedPressure == 0) ws.FixedPressure = 101.325;
    if (ws.FixedX2 == 0) ws.FixedX2 = 0.5f;
    ResetPrompt();
    if (ws.DistillationMode != 0) {
        cmdOKAndDraw_->setText("Weiter >");
        cmdOK_->setVisible(false);
    } else {
        cmdOKAndDraw_->setText("Sofort Kurve zeichnen");
        cmdOK_->setVisible(true);
    }
    OptIsoClick(ws.DiagramMode == 1 ? 0 : 1);
    OptLog_[ws.LnGammaPlot != 0 ? 1 : 0]->setChecked(true);
    fraTUnit_->setVisible(ws.DiagramMode == 1);
    if (ws.DiagramMode == 1) OptTUnitClick(ws.TInOffset == 0 ? 0 : 1);
    const int type = ws.DiagramType;
    fraLog_->setVisible(type == 800);
    if (type == 100) {
        setWindowTitle(Q("relative Flüchtigkeit"));
    } else if (type == 500) {
        setWindowTitle("K-Werte");
    } else if (type == 800) {
        setWindowTitle(Q("Aktivitätskoeffizienten"));
    } else {
        if (ws.DiagramMode == 3)
            setWindowTitle("Molenbruch-Eingabe x2(L)");
        else
            setWindowTitle(ws.DiagramMode == 1 ? "T-Eingabe" : "p-Eingabe");
        OptIso_[0]->setEnabled(false);
        OptIso_[1]->setEnabled(false);
    }
    if (ws.DiagramMode == 3) {
        lblTheta_->setText("");
        lblTpInput_->setText(" x(2) =");
        txtpT_->setText(Q(Short(ws.FixedX2)));
    }
    if (gammaPhi && ws.GapApplicable != 0) {
        const int ge = ws.thermo.models.GEModel;
        const bool usable = ge != 0 && ge != 1;  // ideal and Wilson cannot split
        chkRealKurve_->setChecked(usable);
        chkRealKurve_->setEnabled(usable);
        chkRealKurve_->setVisible(true);
    } else {
        chkRealKurve_->setVisible(false);
    }
    loading_ = false;
    TextChanged();
}

void frmTpxInput::ResetPrompt() {
    pro_->setStyleSheet("color: black");
    pro_->setText(WS().DistillationMode != 0 ? "   Druck am Kolonnenkopf:" : "");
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
    txtpT_->setText(Q(common::FormatPattern(ws.FixedTemperature - ws.TInOffset, "####0.####")));
}

void frmTpxInput::OptIsoClick(int index) {
    wbcore::WorkbenchState& ws = WS();
    if (ws.DiagramMode == 3) return;
    ws.DiagramMode = index == 0 ? 1 : 2;
    OptIso_[index]->setChecked(true);
    if (ws.DiagramMode == 1) {
        optTUnit_[ws.TInOffset == 0 ? 0 : 1]->setChecked(true);
        ShowTemperature();
    } else {
        txtpT_->setText(Q(Short(static_cast<float>(ws.FixedPressure))));
        lblTheta_->setText("");
        lblTpInput_->setText("p/kPa =");
    }
    fraTUnit_->setVisible(ws.DiagramMode == 1);
}

void frmTpxInput::OptLogClick(int index) {
    wbcore::WorkbenchState& ws = WS();
    const thermo::Flag v = index == 0 ? thermo::kFalse : thermo::kTrue;
    OptLog_[index]->setChecked(true);
    if (v != ws.LnGammaPlot) {
        ws.LnGammaPlot = v;
        if (UnloadGraph2D()) UnloadGraph2D()();
    }
}

void frmTpxInput::OptTUnitClick(int index) {
    WS().TInOffset = index == 0 ? 0.0 : 273.15;
    optTUnit_[index]->setChecked(true);
    ShowTemperature();
}

void frmTpxInput::TextChanged() {
    if (loading_) return;
    wbcore::WorkbenchState& ws = WS();
    const double v = ReadNumber(txtpT_->text());
    const bool finite = std::isfinite(v) && std::fabs(v) < 3.0e38;
    switch (ws.DiagramMode) {
        case 1:
            enteredT_ = static_cast<float>(v);
            invalid_ = !finite || !(v + ws.TInOffset > 0.9);
            break;
        case 2:
            enteredP_ = static_cast<float>(v);
            invalid_ = !finite || !(v > 0);  // a pressure must be positive
            break;
        case 3:
            enteredX2_ = static_cast<float>(v);
            invalid_ = !finite || v < 0 || v > 1;
            break;
        default:
            break;
    }
}

void frmTpxInput::Accept(bool draw) {
    wbcore::WorkbenchState& ws = WS();
    thermo::ThermoState& st = ws.thermo;
    const thermo::MixtureData& mix = st.mix;
    const bool gammaPhi = st.models.PhiPhiConcept == 0;
    auto finish = [&] {
        if (!draw) ws.AutoDraw = 0;
    };
    ws.InputCancelled = 0;
    ResetPrompt();
    TextChanged();
    if (invalid_) {
        pro_->setStyleSheet("color: rgb(128, 0, 0)");
        pro_->setText(Q(kInvalid));
        finish();
        return;
    }
    const bool twoComps = mix.NumComponents >= 2;
    if (ws.DiagramMode == 1) {
        ws.FixedTemperature = enteredT_ + ws.TInOffset;
        const double T = ws.FixedTemperature;
        ws.FuncUnitFactor = ws.FuncUnit == 1   ? static_cast<float>(1 / kR)
                            : ws.FuncUnit == 2 ? static_cast<float>(1 / (kR * T))
                                               : 1.0f;
        const std::string w1 =
            "keine Beurteilung möglich, ob sich T im unterkritischen Bereich befindet.\n"
            "(nicht alle Tcr verfügbar)";
        if (mix.TcMax == 0) {
            Box(MsgIcon::Exclamation, "Warnung", w1);
        } else if (T > mix.TcMax && twoComps) {
            if (mix.CriticalTemperature[1] > 0 && mix.CriticalTemperature[2] > 0) {
                Box(MsgIcon::Critical, kNoExec,
                    "Die kritischen Temperaturen beider Komponenten sind überschritten.\n"
                    "Tcr(1)/K =" +
                        Short(mix.CriticalTemperature[1]) +
                        ", Tcr(2)/K =" + Short(mix.CriticalTemperature[2]));
                ws.InputCancelled = -1;
                finish();
                return;
            }
            Box(MsgIcon::Exclamation, "Warnung", w1);
        }
        int k = 0;
        for (int i = 1; i <= 2 && twoComps && k == 0; ++i)
            if (mix.CriticalTemperature[i] > 0 && mix.CriticalTemperature[i] < T) k = i;
        if (k != 0) {
            const std::string M =
                "Die kritische Temperatur von " + Name(ws, k) +
                " ist überschritten (T(crit) = " + Short(mix.CriticalTemperature[k]) + " K).";
            if (!gammaPhi) {
                Box(MsgIcon::Exclamation, "Hinweis", M + "\n");
            } else {
                short dev = 0;
                const float p0 =
                    thermo::VapourPressure(st, k, T, thermo::CodeView(mix.P0EquationCode[k]), dev);
                if (p0 == 0) {
                    Box(MsgIcon::Critical, kNoExec,
                        M +
                            "\nDie verwendete Dampfdruckgleichung ist für die angegebene "
                            "Temperatur nicht brauchbar.\n" +
                            WagnerLine(ws, k) + "\n\n" + kFugacity);
                    ws.InputCancelled = -1;
                    finish();
                    return;
                }
                WarnBeyondCritical(M, ws.DiagramType == 1 ? "p(crit)" : nullptr, kFugacity);
            }
        }
    } else if (ws.DiagramMode == 2) {
        ws.FixedPressure = enteredP_;
        const double P = ws.FixedPressure;
        if (P > mix.PcMax && mix.PcMax >= 1e-6 && twoComps) {
            Box(MsgIcon::Critical, kNoExec,
                "Die kritischen Drücke beider Komponenten sind überschritten.\npcr(1)/kPa =" +
                    Short(mix.CriticalPressure[1]) +
                    ", pcr(2)/kPa =" + Short(mix.CriticalPressure[2]));
            ws.InputCancelled = -1;
            finish();
            return;
        }
        int k = 0;
        for (int i = 1; i <= 2 && twoComps && k == 0; ++i)
            if (mix.CriticalPressure[i] >= 1e-6 && mix.CriticalPressure[i] < P) k = i;
        if (k != 0) {
            const std::string M =
                "Der kritische Druck von " + Name(ws, k) +
                " ist überschritten (p(crit) = " + Short(mix.CriticalPressure[k]) + " kPa).";
            if (!gammaPhi) {
                Box(MsgIcon::Exclamation, "Hinweis", M + "\n");
            } else {
                short dev = 0, failed = 0;
                const float ts = thermo::SaturationT(
                    st, k, P, thermo::CodeView(mix.P0EquationCode[k]), dev, failed);
                if (ts == 0) {
                    Box(MsgIcon::Critical, kNoExec,
                        M + "\nDie verwendete Dampfdruckgleichung ist hier nicht brauchbar.\n" +
                            WagnerLine(ws, k) + "\n\n" + kFugacityModels);
                    ws.InputCancelled = -1;
                    finish();
                    return;
                }
                WarnBeyondCritical(M, ws.DiagramType == 4 ? "T(crit)" : nullptr, kFugacityModels);
            }
        }
        if (ws.DiagramType == 6 && ws.DistillationMode != 0 && twoComps) {
            short dev = 0, failed = 0;
            double T1 =
                thermo::SaturationT(st, 1, P, thermo::CodeView(mix.P0EquationCode[1]), dev, failed);
            double T2 =
                thermo::SaturationT(st, 2, P, thermo::CodeView(mix.P0EquationCode[2]), dev, failed);
            if (T1 > T2) std::swap(T1, T2);
            double T3 = 0, xa = 1e-5, xb = 0.99999;
            std::string msg;
            if (T1 > 0 &&
                thermo::FindThreePhaseT(st, P, T1, T2, T3, xa, xb, st.work.KValues, msg)) {
                Box(MsgIcon::Critical, kNoExec,
                    "Destillationsberechnungen werden nur für homogene\n"
                    "Systeme (ohne Mischungslücke) ausgeführt.");
                ws.DistillationMode = 0;
                ws.InputCancelled = -1;
                finish();
                QDialog::done(QDialog::Rejected);
                return;
            }
        }
    } else if (ws.DiagramMode == 3) {
        ws.FixedX2 = enteredX2_;
    }
    // The placeholder of the menu becomes the real type only now, on acceptance.
    const bool isotherm = OptIso_[0]->isChecked();
    switch (ws.DiagramType) {
        case 100:
            ws.DiagramType = isotherm ? 10 : 11;
            break;
        case 500:
            ws.DiagramType = isotherm ? 5 : 51;
            break;
        case 800:
            if (ws.LnGammaPlot != 0)
                ws.DiagramType = isotherm ? 81 : 83;
            else
                ws.DiagramType = isotherm ? 8 : 82;
            break;
        default:
            break;
    }
    ws.DrawRealCurve = !chkRealKurve_->isHidden() && chkRealKurve_->isChecked() ? -1 : 0;
    ws.AutoDraw = draw ? -1 : 0;
    QDialog::done(QDialog::Accepted);
}

void frmTpxInput::reject() {
    wbcore::WorkbenchState& ws = WS();
    ws.InputCancelled = -1;
    ws.DistillationMode = 0;
    ws.DrawRealCurve = 0;
    QDialog::reject();
}

// Shows results of the session's mixture and concept.
bool frmTpxInput::ClosesOn(SessionChange change) {
    return ReplacesMixture(change) || change == SessionChange::Concept;
}

}  // namespace wb
