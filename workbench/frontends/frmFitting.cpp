#include "workbench/frontends/frmFitting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/exchangelock.h"
#include "common/liquidmodels.h"
#include "common/numformat.h"
#include "common/textfile.h"
#include "common/vapourmodels.h"
#include "platform/mdi/busycursor.h"
#include "platform/mdi/placement.h"
#include "platform/process/externalprogram.h"
#include "thermo/solvers/diagramkinds.h"
#include "wbcore/exchangerun.h"
#include "wbcore/helpers.h"
#include "wbcore/modelnames.h"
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

// Dialog frame: the form heights count the title bar.
constexpr int kTitleBarTw = 450;

}  // namespace

frmFitting::frmFitting(QWidget* parent, bool consistencyTest)
    : QDialog(parent), consistencyTest_(consistencyTest) {
    setObjectName("frmFitting");
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    build();
    Form_Load();
}

bool frmFitting::phiPhi() const { return WS().thermo.models.PhiPhiConcept != 0; }
bool frmFitting::kijLayout() const {
    return phiPhi() && !wbcore::GeMixingRule(WS().thermo.models.MixingRuleCode);
}

void frmFitting::build() {
    // Sizes in twips are minimums; the layouts grow with texts and fonts.
    auto* top = new QVBoxLayout(ScrollingPage(this));
    top->setSpacing(4);
    BuildConceptRow(top);
    BuildChoiceRow(top);
    BuildVapourRow(top);
    BuildParameterTable(top);
    BuildButtons(top);
}

void frmFitting::BuildConceptRow(QVBoxLayout* top) {
    auto* row1 = new QHBoxLayout;
    fraConcept_ = new QGroupBox(this);
    auto* cl = new QVBoxLayout(fraConcept_);
    lblConcept1_ = new QLabel(fraConcept_);
    lblConcept2_ = new QLabel(fraConcept_);
    cl->addWidget(lblConcept1_);
    cl->addWidget(lblConcept2_);
    fraGrenz_ = new QGroupBox(this);
    auto* gl = new QVBoxLayout(fraGrenz_);
    const char* grenz[2] = {"p => 0", "p => oo"};
    for (int i = 0; i < 2; ++i) {
        optPGrenzfall_[i] = new QRadioButton(QString::fromUtf8(grenz[i]), fraGrenz_);
        gl->addWidget(optPGrenzfall_[i]);
        connect(optPGrenzfall_[i], &QRadioButton::clicked, this,
                [this, i] { optPGrenzfall_Click(i); });
    }
    row1->addWidget(fraConcept_, 1);
    row1->addWidget(fraGrenz_);
    top->addLayout(row1);
}

void frmFitting::BuildChoiceRow(QVBoxLayout* top) {
    auto* row2 = new QHBoxLayout;
    fraModel_ = new QGroupBox(QStringLiteral("Anpassung an ..."), this);
    auto* ml = new QVBoxLayout(fraModel_);
    ml->setSpacing(0);
    const char* models[4] = {"WILSON", "NRTL", "UNIQUAC", "REDLICH-KISTER"};
    for (int i = 0; i < 4; ++i) {
        OptFitModel_[i] = new QRadioButton(QString::fromUtf8(models[i]), fraModel_);
        OptFitModel_[i]->setObjectName(IndexedName("OptFitModel", i));
        ml->addWidget(OptFitModel_[i]);
        connect(OptFitModel_[i], &QRadioButton::clicked, this, [this, i] { OptFitModel_Click(i); });
    }
    fraArt_ = new QGroupBox(QStringLiteral("Fitting von ..."), this);
    auto* al = new QVBoxLayout(fraArt_);
    al->setSpacing(0);
    const char* arts[3] = {"T - p -x(L)", " T-p-x(L)-x(V)", "T - x(L) - x(V)"};
    for (int i = 0; i < 3; ++i) {
        optFitArt_[i] = new QRadioButton(QString::fromUtf8(arts[i]), fraArt_);
        optFitArt_[i]->setObjectName(IndexedName("optFitArt", i));
        al->addWidget(optFitArt_[i]);
        connect(optFitArt_[i], &QRadioButton::clicked, this, [this, i] { optFitArt_Click(i); });
    }
    al->addStretch();
    fraSimple_ = new QGroupBox(QStringLiteral("Parameter   "), this);
    auto* sl = new QVBoxLayout(fraSimple_);
    sl->setSpacing(0);
    sl->addWidget(new QLabel(QStringLiteral("T-abhängig?"), fraSimple_));
    const char* yn[2] = {"ja", "nein"};
    for (int i = 0; i < 2; ++i) {
        optSimple_[i] = new QRadioButton(QString::fromUtf8(yn[i]), fraSimple_);
        optSimple_[i]->setObjectName(IndexedName("optSimple", i));
        sl->addWidget(optSimple_[i]);
        connect(optSimple_[i], &QRadioButton::clicked, this, [this, i] { optSimple_Click(i); });
    }
    sl->addStretch();
    row2->addWidget(fraModel_);
    row2->addWidget(fraArt_);
    row2->addWidget(fraSimple_);
    top->addLayout(row2);
}

void frmFitting::BuildVapourRow(QVBoxLayout* top) {
    auto* row3 = new QHBoxLayout;
    lblDampf_ = new QLabel(QStringLiteral("Dampfphasenkorrektur:"), this);
    DampfKombi_ = new QComboBox(this);
    DampfKombi_->setObjectName("DampfKombi");
    DampfKombi_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(DampfKombi_, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { DampfKombi_Click(i); });
    row3->addWidget(lblDampf_);
    row3->addWidget(DampfKombi_, 1);
    top->addLayout(row3);
}

void frmFitting::BuildParameterTable(QVBoxLayout* top) {
    lblFormel_ = new QLabel(this);
    top->addWidget(lblFormel_);
    // The table: row name, coefficient, start value, bounds, "fest"; a gap
    // between the parameter groups of three rows.
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    const char* heads[4] = {"Startwert", "Untergrenze", "Obergrenze", "fest"};
    for (int i = 0; i < 4; ++i) {
        lblHeads_[i] = new QLabel(QString::fromUtf8(heads[i]), this);
        QFont f = lblHeads_[i]->font();
        f.setPointSize(7);
        lblHeads_[i]->setFont(f);
        grid->addWidget(lblHeads_[i], 0, 2 + i);
    }
    const auto gridRow = [](int j) { return 1 + j + j / 3; };
    for (int p = 0; p < 4; ++p) {
        ra_[p] = new QLabel(this);
        ra_[p]->setObjectName(NumberedName("ra", p + 3));
        grid->addWidget(ra_[p], gridRow(3 * p), 0);
        if (p > 0) grid->setRowMinimumHeight(gridRow(3 * p) - 1, Px(120));
    }
    const char* coefNames[3] = {"a =", "b =", "c ="};
    for (int j = 0; j < 12; ++j) {
        const int r = gridRow(j);
        coef_[j] = new QLabel(QString::fromUtf8(coefNames[j % 3]), this);
        grid->addWidget(coef_[j], r, 1, Qt::AlignRight);
        auto* start = new NumberBox(this);
        connect(start, &NumberBox::enterPressed, this,
                [this, j] { focusIfShown(par_[(j + 1) % 12]); });
        par_[j] = start;
        par_[j]->setObjectName(IndexedName("par", j));
        par_[j]->setMinimumWidth(Px(972));
        grid->addWidget(par_[j], r, 2);
        for (int b = 0; b < 2; ++b) {
            const int k = 2 * j + b;
            auto* e = new NumberBox(this);
            // After bound box 17 the focus goes back to bound box 0.
            connect(e, &NumberBox::enterPressed, this,
                    [this, k] { focusIfShown(txtLim_[k >= 17 ? 0 : k + 1]); });
            e->setObjectName(IndexedName("txtLim", k));
            e->setMinimumWidth(Px(972));
            grid->addWidget(e, r, 3 + b);
            txtLim_[k] = e;
        }
        chkPar_[j] = new QCheckBox(this);
        chkPar_[j]->setObjectName(IndexedName("chkPar", j));
        chkPar_[j]->setToolTip(QString::fromUtf8("\"fest\": Parameterwert = Startwert "));
        grid->addWidget(chkPar_[j], r, 5, Qt::AlignHCenter);
        connect(chkPar_[j], &QCheckBox::clicked, this,
                [j](bool on) { WS().Fit.FitFixed[j] = on ? -1 : 0; });
    }
    top->addLayout(grid);
    top->addStretch();
}

void frmFitting::BuildButtons(QVBoxLayout* top) {
    lblUnit_ = new QLabel(this);
    lblUnit_->setObjectName("lblUnit");
    lblResult_ = new QLabel(this);
    lblResult_->setObjectName("lblResult");
    lblWarning_ = new QLabel(this);
    lblWarning_->setObjectName("lblWarning");
    lblWarning_->setWordWrap(true);
    lblWarning_->setStyleSheet(QStringLiteral("color: rgb(176,0,0)"));
    top->addWidget(lblUnit_);
    top->addWidget(lblResult_);
    top->addWidget(lblWarning_);
    cmdHelp_ = new QPushButton(QStringLiteral("Hilfe"), this);
    cmdStart_ = new QPushButton(QStringLiteral("Start Fitting"), this);
    cmdStart_->setObjectName("cmdStart");
    cmdStart_->setDefault(true);
    cmdStart_->setAutoDefault(false);
    cmdStart_->setStyleSheet(QStringLiteral("background-color: rgb(192,255,192)"));
    cmdWeiter_ = new QPushButton(QStringLiteral("Weiter >"), this);
    cmdWeiter_->setObjectName("cmdWeiter");
    cmdWeiter_->setAutoDefault(false);
    cmdEsc_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdEsc_->setObjectName("cmdEsc");
    cmdEsc_->setAutoDefault(false);
    cmdHelp_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdHelp_, cmdStart_, cmdWeiter_, cmdEsc_}) {
        b->setMinimumSize(QSize(Px(1140), Px(400)).expandedTo(b->sizeHint()));
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    connect(cmdHelp_, &QPushButton::clicked, this, &frmFitting::cmdHelp_Click);
    connect(cmdStart_, &QPushButton::clicked, this, &frmFitting::cmdStart_Click);
    connect(cmdWeiter_, &QPushButton::clicked, this, &frmFitting::cmdWeiter_Click);
    connect(cmdEsc_, &QPushButton::clicked, this, &frmFitting::cmdEsc_Click);
}

void frmFitting::placeButtons(int heightTw) {
    // The twips size (less the title bar) is the least size.
    SetLeastSize(this, QSize(Px(5280), Px(heightTw - kTitleBarTw)));
    platform::SizeForScreen(this);
}

void frmFitting::Form_Load() {
    loading_ = true;
    wbcore::WorkbenchState& ws = WS();
    auto& md = ws.thermo.models;
    const bool pp = phiPhi();
    const bool kij = kijLayout();
    // The layout's model; codes without a fit routine get the Wilson rows.
    int m = pp ? md.GeRuleModelCode : md.GEModel;
    if (!common::BinaryParameterModel(m)) m = common::kWilson;
    if (pp && m == common::kRedlichKister) m = common::kWilson;
    model_ = m;
    const int heightTw = m == common::kRedlichKister ? 8564 : 7620;
    placeButtons(heightTw);
    platform::MoveOnScreen(this, QPoint(x(), Px(250)));

    OptFitModel_[3]->setVisible(!pp);
    lblDampf_->setVisible(!pp);
    DampfKombi_->setVisible(!pp);
    fraGrenz_->setVisible(pp && !kij);
    fraModel_->setVisible(!kij);
    if (pp) {
        optPGrenzfall_[0]->setChecked(md.MixingRuleCode == thermo::kMixGeZero);
        optPGrenzfall_[1]->setChecked(md.MixingRuleCode == thermo::kMixGeInf);
        lblConcept1_->setText(kij ? QStringLiteral("phi-Konzept (vdW-Mischungsregel)")
                                  : QStringLiteral("phi-Konzept (GE-Mischungsregel)"));
        fraConcept_->setTitle(kij ? QStringLiteral("k(ij)-Parameter werden erzeugt für ")
                                  : QStringLiteral("GE-Parameter werden erzeugt für  "));
        lblConcept2_->setText(QString::fromUtf8(wbcore::EosName(md.EosCode)));
    } else {
        fraConcept_->setTitle(QString());
        lblConcept1_->setText(QStringLiteral("Raoult-Konzept (Aktivitätskoeffizienten)  "));
        lblConcept2_->setText(QString());
    }
    const int modelIndex = m == common::kWilson    ? 0
                           : m == common::kNrtl    ? 1
                           : m == common::kUniquac ? 2
                                                   : 3;
    OptFitModel_[modelIndex]->setChecked(true);

    if (consistencyTest_) {
        setWindowTitle(QStringLiteral("Fitting für Konsistenztest"));
        WS().Fit.FitType = wbcore::kFitTpx;
        optFitArt_[1]->setEnabled(false);
        optFitArt_[2]->setEnabled(false);
        cmdWeiter_->setToolTip(QStringLiteral(" zur Diagramm-Grafik"));
    } else {
        setWindowTitle(QStringLiteral("Fitting von Modellparametern"));
        for (auto* o : optFitArt_) o->setEnabled(true);
        cmdWeiter_->setToolTip(QStringLiteral(" zum Fenster \"Modelle\""));
    }
    cmdWeiter_->setEnabled(false);

    // The list shows the current vapour model without applying it again.
    DampfKombi_->clear();
    DampfKombi_->addItems({QStringLiteral("ideale Gasphase"),
                           QStringLiteral("Virialgleichung ohne kij"),
                           QStringLiteral("Vir.gl. mit kij => Fenster 'Modelle'"),
                           QStringLiteral("Redlich/Kwong-Gl.")});
    // The list's rows are the codes GRADUX takes, in their order.
    DampfKombi_->setCurrentIndex(common::FitVapourModel(md.VapourModel) ? md.VapourModel : -1);

    const bool notT = ws.FitNotTDependent != 0;
    optSimple_[notT ? 1 : 0]->setChecked(true);
    const int type = WS().Fit.FitType;
    if (type >= 0 && type <= 2) optFitArt_[type]->setChecked(true);

    lblResult_->setVisible(false);
    lblWarning_->setVisible(false);
    for (int j = 0; j < 12; ++j) {
        chkPar_[j]->setChecked(false);
        WS().Fit.FitFixed[j] = 0;
    }

    // Default texts of all twelve rows.
    for (int j = 0; j < 12; ++j) {
        par_[j]->setText(j == 0 || j == 3 ? QStringLiteral(" 500") : QStringLiteral(" 0"));
        QString lo = QStringLiteral("-5000"), hi = QStringLiteral(" 5000");
        if (m != common::kRedlichKister && (j == 1 || j == 4 || j == 7)) lo = "-500", hi = " 500";
        if (m != common::kRedlichKister && (j == 2 || j == 5 || j == 8)) lo = "-1", hi = " 1";
        txtLim_[2 * j]->setText(lo);
        txtLim_[2 * j + 1]->setText(hi);
    }
    int rows = 6;
    QStringList names;
    if (kij) {
        rows = 3;
        names = {QStringLiteral("k(1-2)")};
        for (int j = 0; j < 3; ++j) {
            par_[j]->setText(" 0");
            txtLim_[2 * j]->setText("-5");
            txtLim_[2 * j + 1]->setText("5");
        }
    } else if (m == common::kNrtl) {
        rows = 9;
        names = {"Par(1 - 2)", "Par(2 - 1)", "alpha (1 - 2)"};
        par_[6]->setText(" 0.3");
        txtLim_[12]->setText("-1.5");
        txtLim_[13]->setText(" 1.5");
    } else if (m == common::kUniquac) {
        names = {"u(1 - 2)", "u(2 - 1)"};
    } else if (m == common::kRedlichKister) {
        rows = 12;
        names = {"A(1 - 2)", "B(1 - 2)", "C(1 - 2)", "D(1 - 2)"};
        const char* starts[4] = {" 1", " 0.1", " 0.01", " 0.01"};
        for (int p = 0; p < 4; ++p) par_[3 * p]->setText(QString::fromUtf8(starts[p]));
        for (int j = 0; j < 12; ++j) {
            txtLim_[2 * j]->setText("-1000");
            txtLim_[2 * j + 1]->setText("1000");
        }
    } else {
        names = {"lambda(1-2)", "lambda(2-1)"};
    }
    for (int p = 0; p < 4; ++p) {
        ra_[p]->setVisible(p < names.size());
        if (p < names.size()) ra_[p]->setText(names[p]);
    }
    for (int j = 0; j < 12; ++j) {
        bool shown = j < rows;
        const bool bc = j % 3 != 0;
        if (notT && bc) shown = false;
        par_[j]->setVisible(shown);
        txtLim_[2 * j]->setVisible(shown);
        txtLim_[2 * j + 1]->setVisible(shown);
        chkPar_[j]->setVisible(shown && !(kij && notT));
        coef_[j]->setVisible(shown && !(notT && !kij));
    }
    lblFormel_->setText(
        m == common::kRedlichKister && !kij
            ? QStringLiteral("Parameter(T) = a + b/T + c ln(T)")
            : QStringLiteral("Parameter(T) = a + b (T - 273.15) + c (T - 273.15)^2"));
    lblFormel_->setVisible(!notT);
    lblUnit_->setText(QStringLiteral("Parameter-Einheit: ") + (m == common::kRedlichKister
                                                                   ? QStringLiteral("dimensionslos")
                                                                   : QStringLiteral("K")));
    lblUnit_->setVisible(!kij);
    loading_ = false;
}

void frmFitting::OptFitModel_Click(int index) {
    const int codes[4] = {common::kWilson, common::kNrtl, common::kUniquac, common::kRedlichKister};
    auto& md = WS().thermo.models;
    (phiPhi() ? md.GeRuleModelCode : md.GEModel) = codes[index];
    Form_Load();
}

void frmFitting::optFitArt_Click(int index) { WS().Fit.FitType = index; }

void frmFitting::optSimple_Click(int index) {
    WS().FitNotTDependent = index == 1 ? wbcore::kTrue : wbcore::kFalse;
    Form_Load();
}

void frmFitting::optPGrenzfall_Click(int index) {
    WS().thermo.models.MixingRuleCode = index == 0 ? 6 : 5;
}

void frmFitting::DampfKombi_Click(int index) {
    wbcore::WorkbenchState& ws = WS();
    if (phiPhi()) return;
    auto& md = ws.thermo.models;
    const auto& mix = ws.thermo.mix;
    std::string refusal;
    if (mix.AllAcentricKnown == 0)
        refusal =
            "nicht alle azentr. Faktoren verfügbar.\r\nNur ideale Gasphasenberechnung möglich";
    else if (mix.AllCriticalKnown == 0)
        refusal = "nicht alle kritischen Daten verfügbar\r\nNur ideale Gasphasenberechnung möglich";
    switch (index) {
        case common::kIdealGas:
            md.VapourModel = common::kIdealGas;
            break;
        case common::kVirialWithoutKij: {
            const int n = mix.NumComponents;
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    md.BinaryParams(7, i, j) = md.BinaryParams(8, i, j) = 0;
            if (refusal.empty()) {
                md.VapourModel = common::kVirialWithoutKij;
            } else {
                md.VapourModel = common::kIdealGas;
                DampfKombi_->setCurrentIndex(common::kIdealGas);
                UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich", refusal);
            }
            break;
        }
        case common::kVapourRedlichKwong:
            md.VapourModel = common::kVapourRedlichKwong;
            break;
        default:
            break;
    }
}

void frmFitting::focusIfShown(QWidget* next) {
    if (next && next->isVisible()) next->setFocus();
}

void frmFitting::cmdStart_Click() {
    wbcore::WorkbenchState& ws = WS();
    auto& md = ws.thermo.models;
    const bool pp = phiPhi();
    const char* exeName = pp ? "GRADUXZ.EXE" : "GRADUX.EXE";
    const std::string program = platform::ProgramFile(md.ProgramDir, wbcore::FitProgramName(pp));
    if (program.empty()) {
        if (pp)
            // The kij fit of the equation of state has no program of its own here.
            UI().ShowMessage(
                wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                std::string("Das Anpassen von kij-Parametern im φ-φ-Konzept braucht GRADUXZ, ein "
                            "eigenes Programm, das nicht zum System gehört.\r\nEs ist im "
                            "Programmordner ") +
                    md.ProgramDir + " nicht vorhanden; " + wbcore::FitInputName(pp) +
                    " wird daher nicht geschrieben.");
        else
            UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                             std::string("... Berechnungsmodul ") + exeName + " nicht gefunden");
        return;
    }
    // The list offers the models GRADUX computes; the model window can choose
    // an equation of state, which GRADUX would refuse after its start.
    if (const std::string refusal = wbcore::FitVapourModelRefusal(md.VapourModel);
        !pp && !refusal.empty()) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich", refusal);
        return;
    }
    wbcore::FitSettings& fit = WS().Fit;
    if ((fit.FitType == wbcore::kFitTpxy || fit.FitType == wbcore::kFitTxy) &&
        !wbcore::HasVapourCompositions(ws)) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "dieser Ausgleich erfordert xi(V)-Daten");
        return;
    }
    lblResult_->setVisible(false);
    lblWarning_->setVisible(false);
    std::array<std::array<std::string, 3>, 12> boxes;
    for (int j = 0; j < 12; ++j)
        boxes[j] = {par_[j]->text().toStdString(), txtLim_[2 * j]->text().toStdString(),
                    txtLim_[2 * j + 1]->text().toStdString()};
    wbcore::TakeFitRows(fit, boxes, ws.FitNotTDependent != 0);

    // The file carries the model the rows were laid out for.
    const std::filesystem::path work = wbcore::WorkFolder(ws);
    wbcore::EnsureWorkFolder(work);
    // The exchange files have fixed names: a fit of another workbench in the
    // same folder keeps them until it has ended.
    common::ExchangeLock exchange;
    if (std::string busy; !exchange.Take(work, pp ? "GRADUXZ" : "GRADUX", busy)) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich", busy);
        return;
    }
    int& code = pp ? md.GeRuleModelCode : md.GEModel;
    const int savedCode = code;
    code = model_;
    std::string error;
    const bool written = pp ? wbcore::WriteFitzInputFile(ws, fit, work, error)
                            : wbcore::WriteFitInputFile(ws, fit, work, error);
    code = savedCode;
    if (!written) {
        // Never run the program on an old input.
        UI().ShowMessage(wbcore::MsgIcon::Critical, std::string("File ") + wbcore::FitInputName(pp),
                         error);
        return;
    }
    setWindowTitle(QStringLiteral("Fitting läuft..."));
    const platform::RunResult run = [&] {
        const platform::BusyScope busy;
        common::RemoveFileNoCase(work, wbcore::FitResultName(pp));
        return platform::RunAndWait(program, work.string(), pp ? -1 : fit.TimeLimitMs,
                                    exchange.Descriptor());
    }();
    if (run.status == platform::RunStatus::NotStarted) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Schwerer Fehler ...",
                         std::string("... bei Ausführung von ") + exeName);
        return;
    }
    if (run.status == platform::RunStatus::TimedOut) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "Das Programm findet keine Lösung.\r\n"
                         "Passen Sie die Parameter schrittweise an\r\n"
                         "oder experimentieren Sie mit den Startwerten");
        return;
    }
    wbcore::FitRunResult result;
    const bool ok = !run.crashed && wbcore::ReadFitResultFile(ws, work, pp, result);
    lblResult_->setVisible(ok);
    cmdWeiter_->setEnabled(ok);
    if (ok) {
        // The fitted values belong to the fitted model in its unit.
        code = model_;
        if (model_ == common::kRedlichKister) md.RedlichKisterUnit = common::kUnitDimensionless;
        if (model_ == common::kWilson) md.WilsonUnit = common::kUnitKelvin;
        if (model_ == common::kNrtl) md.NrtlUnit = common::kUnitKelvin;
        if (model_ == common::kUniquac) md.UniquacUnit = common::kUnitKelvin;
        evalCount_ = result.FitEvalCount;
        objective_ = result.FitObjective;
        cmdWeiter_->setStyleSheet(QStringLiteral("background-color: rgb(192,255,192)"));
        lblResult_->setText(QStringLiteral("Zielfunktion nach %1 Iterationen: %2")
                                .arg(evalCount_)
                                .arg(PlainText(objective_, common::kSingleDigits)));
        for (int j = 0; j < 12; ++j) {
            const auto& pl = wbcore::kFitRowPlace[j];
            par_[j]->setText(PlainText(md.BinaryParams(pl.k, pl.i, pl.j), common::kDoubleDigits));
        }
        // A result with a warning is no plain success: "Start Fitting" keeps
        // its colour, as after the evaluation limit.
        if (!ShowFitWarnings(result)) cmdStart_->setStyleSheet(QString());
    } else {
        UI().ShowMessage(
            wbcore::MsgIcon::Critical, "Kein Ergebnis erhalten",
            wbcore::EndedWithoutResult(pp ? "GRADUXZ" : "GRADUX", run.crashed, run.exitCode,
                                       run.output, wbcore::FitResultName(pp)));
    }
    setWindowTitle(QStringLiteral("Fitting von Modellparametern"));
}

bool frmFitting::ShowFitWarnings(const wbcore::FitRunResult& result) {
    QStringList lines;
    // GRADUX says whether its search reached a minimum; a result without
    // that record has none where the evaluation limit stopped the search.
    if (result.HasEnd ? result.StillFalls : evalCount_ >= 20000) {
        UI().ShowMessage(wbcore::MsgIcon::Exclamation,
                         "Noch kein Minimum der Zielfunktion erreicht",
                         "Starten Sie das Fitting solange erneut,\r\n"
                         "bis sich der Wert der Zielfunktion nicht mehr verkleinern lässt.\r\n"
                         "\r\n"
                         "Wenn keine Konvergenz erreicht wird, überprüfen Sie evtl. Ihre "
                         "sonstigen Eingabedaten\r\n"
                         "oder verwenden Sie andere Startwerte.");
        lines << QStringLiteral("Noch kein Minimum der Zielfunktion erreicht: sie fällt noch.");
    }
    if (!result.OnBound.empty()) {
        QStringList named;
        for (const auto& b : result.OnBound) {
            if (b.row < 0 || b.row > 11) continue;
            const QLineEdit* bound = txtLim_[2 * b.row + (b.upper ? 1 : 0)];
            named << QStringLiteral("%1 %2 = %3 (%4)")
                         .arg(ra_[b.row / 3]->text(), QString(QChar('a' + b.row % 3)),
                              bound->text().trimmed(),
                              b.upper ? QStringLiteral("Obergrenze")
                                      : QStringLiteral("Untergrenze"));
        }
        UI().ShowMessage(wbcore::MsgIcon::Exclamation, "Parameter auf einer Grenze",
                         "Am Ende des Fittings liegen Parameter auf einer Grenze:\r\n" +
                             named.join(QStringLiteral("\r\n")).toStdString() +
                             "\r\n\r\nDas Minimum der Zielfunktion kann außerhalb der Grenzen "
                             "liegen: erweitern Sie die Grenzen\r\noder verwenden Sie andere "
                             "Startwerte.");
        lines << QStringLiteral("Auf einer Grenze: ") + named.join(QStringLiteral(", "));
    }
    lblWarning_->setText(lines.join(QChar('\n')));
    lblWarning_->setVisible(!lines.isEmpty());
    return !lines.isEmpty();
}

void frmFitting::cmdWeiter_Click() {
    wbcore::WorkbenchState& ws = WS();
    const bool consistency = consistencyTest_;
    hide();
    Diagram2DLink* graph = Links().graph2d;
    if (consistency) {
        // The test's diagram: the deviations of components 1 and 2 over x2(L)
        // at the points' temperatures.
        ws.DiagramType = thermo::kConsistency;
        ws.DiagramMode = wbcore::kIsotherm;
        ws.Component1Index = 1;
        ws.Component2Index = 2;
        if (graph) {
            // A 2D window of another diagram (the x-y chart of McCabe-Thiele)
            // goes: the test gets a window with its own title and axes.
            graph->Unload();
            graph->ShowConsistencyDiagram();
            graph->MarkY0();
            graph->MarkConsistency();
        }
        float meanDeltaY = 0, bias = 0;
        const auto out = wbcore::CalcConsistencyPoints(ws, meanDeltaY, bias);
        if (!out.Enough) {
            UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                             "... zu wenig geeignete Punkte für einen Konsistenztest");
        } else if (out.Failed > 0) {
            UI().ShowMessage(wbcore::MsgIcon::Information, "Hinweis",
                             std::to_string(out.Failed) +
                                 " Punkt(e) ohne berechenbaren Siedepunkt wurden ausgelassen.");
        }
        // No test ran with too few points: the (empty) point set is drawn
        // without a verdict.
        const ConsistencyVerdict verdict{meanDeltaY, bias};
        if (graph) graph->DrawManualPoints(out.Points, out.Enough ? &verdict : nullptr);
    } else {
        UI().ShowMessage(wbcore::MsgIcon::Information, "Information",
                         "die berechneten Parameter wurden in die Parametertabelle des \r\n"
                         "gewählten GE-Modells eingetragen => \"GE-Parameter eingeben/sichten\"");
        if (SetupLink* setup = Links().setup) setup->ShowModelWindow();
    }
    accept();
}

void frmFitting::cmdEsc_Click() { reject(); }

void frmFitting::reject() { QDialog::reject(); }

void frmFitting::cmdHelp_Click() { ShowHelpContext(this, consistencyTest_ ? 20491 : 20490); }

// Shows results of the session's mixture and concept.
bool frmFitting::ClosesOn(SessionChange change) {
    return ReplacesMixture(change) || change == SessionChange::Concept;
}

}  // namespace wb
