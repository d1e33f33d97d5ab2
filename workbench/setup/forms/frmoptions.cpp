#include "workbench/setup/forms/frmoptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/mdi/formregistry.h"
#include "platform/mdi/placement.h"
#include "thermo/solvers/diagramkinds.h"
#include "thermo/state.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/setup/forms/setupwidgets.h"
#include "workbench/widgets/scrollingpage.h"

namespace wb {

frmOptions::frmOptions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("  Optionen"));
    auto* top = new QVBoxLayout(ScrollingPage(this));
    BuildOutputUnits(top);
    BuildFunctionUnits(top);
    Build3DGroup(top);
    BuildCurveResolution(top);
    BuildButtons(top);
    FillFromSession();
    if (const QScreen* s = screen()) {
        platform::SizeForScreen(this);
        platform::MoveOnScreen(this, QPoint(s->geometry().width() / 3, Px(640)));
    }
}

void frmOptions::BuildOutputUnits(QVBoxLayout* top) {
    auto* out = new QGroupBox(QStringLiteral("Ausgabe-Einheiten"), this);
    auto* og = new QGridLayout(out);
    OptTOut_[0] = new QRadioButton(QStringLiteral("K"), out);
    OptTOut_[1] = new QRadioButton(QStringLiteral("°C"), out);
    optConcUnit_[0] = new QRadioButton(QStringLiteral("Molenbruch  x"), out);
    optConcUnit_[1] = new QRadioButton(QStringLiteral("Massenbruch"), out);
    for (int k = 0; k < 2; ++k) {
        OptTOut_[k]->setObjectName(NumberedName("OptTOut_", k));
        optConcUnit_[k]->setObjectName(NumberedName("optConcUnit_", k));
        og->addWidget(OptTOut_[k], k, 0);
        og->addWidget(optConcUnit_[k], k, 1);
    }
    GroupOptions(this, OptTOut_);
    GroupOptions(this, optConcUnit_);
    top->addWidget(out);
}

void frmOptions::BuildFunctionUnits(QVBoxLayout* top) {
    auto* fu = new QGroupBox(QStringLiteral("Einheiten"), this);
    auto* fl = new QVBoxLayout(fu);
    fl->addWidget(new QLabel(QStringLiteral("für berechnete thermodyn.Funktionen "), fu));
    const char* fuTexts[3] = {"SI-Einheit (kJ/kmol oder kJ/(kmol K)) ", "SI-Einheit/R",
                              "SI-Einheit/(R T)"};
    for (int k = 0; k < 3; ++k) {
        optFuUnit_[k] = new QRadioButton(QString::fromUtf8(fuTexts[k]), fu);
        optFuUnit_[k]->setObjectName(NumberedName("optFuUnit_", k));
        fl->addWidget(optFuUnit_[k]);
    }
    top->addWidget(fu);
}

void frmOptions::Build3DGroup(QVBoxLayout* top) {
    auto* g3 = new QGroupBox(QStringLiteral("3D-Graf "), this);
    auto* g3l = new QVBoxLayout(g3);
    chk3DKonnoden_ = new QCheckBox(QStringLiteral("Konnoden zeichnen, falls Mischungslücke"), g3);
    chk3DKonnoden_->setObjectName(QStringLiteral("chk3DKonnoden"));
    g3l->addWidget(chk3DKonnoden_);
    top->addWidget(g3);
}

// The slider from 200 to 5000 points with its ends and the value below.
void frmOptions::BuildCurveResolution(QVBoxLayout* top) {
    auto* g2 = new QGroupBox(QStringLiteral("2D-Graf: Kurven-Auflösung"), this);
    auto* g2l = new QGridLayout(g2);
    Slider1_Punktdichte_ = new QSlider(Qt::Horizontal, g2);
    Slider1_Punktdichte_->setObjectName(QStringLiteral("Slider1_Punktdichte"));
    Slider1_Punktdichte_->setTickPosition(QSlider::TicksBelow);
    auto* lblSlideMin = new QLabel(QStringLiteral("200"), g2);
    auto* lblSlideMax = new QLabel(QStringLiteral("5000"), g2);
    Label54_ = new QLabel(g2);
    Label54_->setObjectName(QStringLiteral("Label54"));
    g2l->addWidget(lblSlideMin, 0, 0);
    g2l->addWidget(Slider1_Punktdichte_, 0, 1);
    g2l->addWidget(lblSlideMax, 0, 2);
    auto* value = new QHBoxLayout;
    value->addStretch();
    value->addWidget(Label54_);
    value->addWidget(new QLabel(QStringLiteral("Punkte pro Kurve"), g2));
    value->addStretch();
    g2l->addLayout(value, 1, 0, 1, 3);
    top->addWidget(g2);
    Slider1_Punktdichte_->setRange(200, 5000);
    Slider1_Punktdichte_->setSingleStep(50);
    Slider1_Punktdichte_->setPageStep(200);
    Slider1_Punktdichte_->setTickInterval(400);
}

void frmOptions::BuildButtons(QVBoxLayout* top) {
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* close = new QPushButton(QStringLiteral("Abbrechen"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    top->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void frmOptions::FillFromSession() {
    const wbcore::WorkbenchState& ws = WS();
    const int f = wbcore::KnownFuncUnit(ws.FuncUnit);
    optFuUnit_[f]->setChecked(true);
    OptTOut_[ws.TOutOffset == 0 ? 0 : 1]->setChecked(true);
    optConcUnit_[ws.CompositionBasis == wbcore::kMassFractions ? 1 : 0]->setChecked(true);
    chk3DKonnoden_->setChecked(ws.Draw3DTieLines != 0);
    Slider1_Punktdichte_->setValue(ws.CurveSteps);
    pendingCurveSteps_ = Slider1_Punktdichte_->value();
    Label54_->setText(QString::number(pendingCurveSteps_));
    connect(Slider1_Punktdichte_, &QSlider::valueChanged, this, [this](int v) {
        pendingCurveSteps_ = v;
        Label54_->setText(QString::number(v));
    });
}

void frmOptions::cmdOK_Click() {
    wbcore::WorkbenchState& ws = WS();
    const int oldUnit = ws.FuncUnit;
    const float oldFactor = ws.FuncUnitFactor;
    const int oldBasis = ws.CompositionBasis;
    const double oldOffset = ws.TOutOffset;
    for (int k = 0; k < 3; ++k)
        if (optFuUnit_[k]->isChecked()) ws.FuncUnit = k;  // the options in the codes' order
    ws.FuncUnitFactor = wbcore::FuncUnitFactorAt(ws.FuncUnit, ws.FixedTemperature);
    Diagram2DLink* graph = Links().graph2d;
    // Per R T the diagrams divide by the temperature of each value, so a new
    // fixed temperature alone leaves the open diagram valid.
    const bool unitChanged = ws.FuncUnit != oldUnit ||
                             (ws.FuncUnit != wbcore::kFuncPerRT && ws.FuncUnitFactor != oldFactor);
    if (unitChanged && graph) graph->Unload();
    ws.TOutOffset = OptTOut_[0]->isChecked() ? 0.0 : thermo::kT0;
    ws.CompositionBasis =
        optConcUnit_[0]->isChecked() ? wbcore::kMoleFractions : wbcore::kMassFractions;
    ws.Draw3DTieLines = chk3DKonnoden_->isChecked() ? thermo::kTrue : thermo::kFalse;
    const bool graphOpen = graph && graph->Loaded();
    if (graphOpen && !thermo::IsosterKind(ws.DiagramType) && ws.CompositionBasis != oldBasis) {
        if (!UI().AskYesNo("Warnung",
                           "Aktuelles Diagramm hat andere Konzentrationseinheit und muss deshalb "
                           "gelöscht werden.\r\n(bei Abbrechen: Ihre Änderung der "
                           "Konzentrationseinheit wird ignoriert)")) {
            ws.CompositionBasis = oldBasis;
        } else {
            // The McCabe-Thiele dialog and the point calculator go with it.
            graph->Unload();
        }
    }
    ws.CurveSteps = pendingCurveSteps_;
    if (unitChanged || ws.TOutOffset != oldOffset || ws.CompositionBasis != oldBasis)
        Session().Announce(SessionChange::Units);
    accept();
}

}  // namespace wb
