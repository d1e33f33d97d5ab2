/*
 * Evaluates the open diagram's quantity at one typed abscissa value and writes the outcome into
 * seven result labels. The constructor builds the rows from top to bottom; BuildResults has to
 * come before BuildTieLine and BuildPartials, because it creates the labels that those two place.
 * Form_Activate then sets captions and visible rows from the shared workbench state, at
 * construction and again at each activation, without calculating. The button or the Enter key runs
 * cmdGraphCalcExec_Click, which reads the same state afresh, has the point evaluated and fills the
 * labels. Changes of row visibility end in fitSize, which fits the window to its contents.
 */
#include "workbench/calcdialogs/forms/frmGraphCalc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "common/numformat.h"
#include "platform/mdi/placement.h"
#include "platform/mdi/toolwindow.h"
#include "thermo/solvers/pointcalc.h"
#include "wbcore/helpers.h"
#include "wbcore/numtext.h"
#include "workbench/calcdialogs/calcrun.h"
#include "workbench/calcdialogs/forms/calcforms.h"
#include "workbench/calcdialogs/mccabe.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices_qt.h"

namespace wb {

using calc::Q;

namespace {

// Narrows to single precision before formatting. The pattern asks for five fixed decimals and up
// to four more, so 0.25 keeps its trailing zeros.
QString Composition(double v) {
    return Q(common::FormatPattern(common::DecimalValue(static_cast<float>(v)), "0.00000####"));
}

// Decides both whether the tie-line row is visible and whether a calculation fills it, so the two
// cannot disagree.
bool TieLineType(int t) { return t == thermo::kPxIsotherm || t == thermo::kTxIsobar; }
// Diagram types for which partial molar quantities can be read off a tangent; for other types the
// check box is disabled.
bool TangentType(int t) {
    return thermo::CaloricKind(t) || t == thermo::kExcessGibbs || t == thermo::kMixingGibbs;
}

// setValue swaps the whole style sheet, so a valid value also removes the red left by a failed
// one.
const char* const kValueStyle = "background-color: rgb(255, 224, 192); color: black;";
const char* const kInvalidStyle = "background-color: rgb(255, 0, 0); color: black;";

}  // namespace

frmGraphCalc::frmGraphCalc(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmGraphCalc"));
    setWindowTitle(QStringLiteral("  Einzelpunkt-Rechner"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("frmGraphCalc { background-color: black; } "
                       "QLabel, QCheckBox { color: white; }"));
    auto* top = new QVBoxLayout(this);
    BuildEntry(top);
    BuildResults(top);
    BuildTieLine(top);
    BuildPartials(top);
    BuildButtons(top);
    lblResult_[2]->clear();
    lblResult_[5]->clear();
    lblResult_[6]->clear();
    // Comes last because it writes to labels, rows and the check box that the Build methods
    // create.
    Form_Activate();
}

void frmGraphCalc::BuildEntry(QVBoxLayout* top) {
    auto* in = new QHBoxLayout;
    lblXEingabe_ = new QLabel;
    lblXEingabe_->setObjectName(QStringLiteral("lblXEingabe"));
    txtX_ = new NumberBox(QStringLiteral("0"), this);
    txtX_->setObjectName(QStringLiteral("txtX"));
    txtX_->setFixedWidth(100);
    connect(txtX_, &NumberBox::enterPressed, this, [this] { cmdGraphCalcExec_Click(); });
    in->addWidget(lblXEingabe_);
    in->addWidget(txtX_);
    in->addStretch();
    top->addLayout(in);
}

void frmGraphCalc::BuildResults(QVBoxLayout* top) {
    // All seven labels are made here, but only 0 and 1 are placed here. Labels 2, 5 and 6 go to
    // the tie-line row (vapour, liquid, second liquid), 3 and 4 to the partial quantities.
    for (int i = 0; i < 7; ++i) {
        lblResult_[i] = new QLabel;
        lblResult_[i]->setObjectName(IndexedName("lblResult", i));
        lblResult_[i]->setMinimumWidth(90);
        lblResult_[i]->setAlignment(Qt::AlignCenter);
    }
    auto* values = new QGridLayout;
    lblY1_[0] = new QLabel(QStringLiteral("y_1="));
    lblY1_[1] = new QLabel(QStringLiteral("y_2 ="));
    lblY1_[1]->setObjectName(QStringLiteral("lblY1(1)"));
    values->addWidget(lblY1_[0], 0, 0);
    values->addWidget(lblResult_[0], 0, 1);
    values->addWidget(lblY1_[1], 1, 0);
    values->addWidget(lblResult_[1], 1, 1);
    // The second value stays hidden until a calculation first delivers a valid one;
    // cmdGraphCalcExec_Click then shows caption and label together.
    lblY1_[1]->hide();
    lblResult_[1]->hide();
    top->addLayout(values);
}

void frmGraphCalc::BuildTieLine(QVBoxLayout* top) {
    // A widget of its own around the grid lets Form_Activate hide the captions and values of the
    // tie line in one call.
    tieRow_ = new QWidget;
    auto* tie = new QGridLayout(tieRow_);
    tie->setContentsMargins(0, 0, 0, 0);
    lbl1_ = new QLabel;
    lbl1_->setObjectName(QStringLiteral("lbl1(1)"));
    Label2_ = new QLabel;
    Label2_->setObjectName(QStringLiteral("Label2"));
    tie->addWidget(lbl1_, 0, 0, 1, 2);
    tie->addWidget(Label2_, 0, 2);
    tie->addWidget(lblResult_[5], 1, 0);
    tie->addWidget(lblResult_[2], 1, 1);
    tie->addWidget(lblResult_[6], 1, 2);
    lblResult_[5]->setStyleSheet(
        QStringLiteral("background-color: rgb(192, 255, 255); color: black;"));
    lblResult_[6]->setStyleSheet(
        QStringLiteral("background-color: rgb(192, 255, 255); color: black;"));
    lblResult_[2]->setStyleSheet(
        QStringLiteral("background-color: rgb(192, 255, 192); color: black;"));
    top->addWidget(tieRow_);
    legend_ = new QWidget;
    auto* leg = new QHBoxLayout(legend_);
    leg->setContentsMargins(0, 0, 0, 0);
    // The legend colours repeat the backgrounds set above for the liquid and vapour labels; change
    // both together.
    auto swatch = [](int r, int g, int b) {
        auto* l = new QLabel;
        l->setFixedSize(14, 14);
        l->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);").arg(r).arg(g).arg(b));
        return l;
    };
    leg->addWidget(swatch(192, 255, 255));
    leg->addWidget(new QLabel(QStringLiteral("L-Phase")));
    leg->addWidget(swatch(192, 255, 192));
    leg->addWidget(new QLabel(QStringLiteral("V-Phase")));
    leg->addStretch();
    top->addWidget(legend_);
}

void frmGraphCalc::BuildPartials(QVBoxLayout* top) {
    chkTangente_ = new QCheckBox(QStringLiteral("partielle molare Größen berechnen"));
    chkTangente_->setObjectName(QStringLiteral("chkTangente"));
    chkTangente_->setToolTip(
        QStringLiteral(" nur aktiv für die Mischungs- und Exzess-Funktionen rven delta(M)h, "
                       "T*sE, cpE, delta(M)g, gE "));
    connect(chkTangente_, &QCheckBox::clicked, this, [this] { chkTangente_Click(); });
    top->addWidget(chkTangente_);
    partialRow_ = new QWidget;
    auto* part = new QGridLayout(partialRow_);
    part->setContentsMargins(0, 0, 0, 0);
    for (int k = 0; k < 2; ++k) {
        Label1_[k] = new QLabel;
        Label1_[k]->setObjectName(IndexedName("Label1", k));
        part->addWidget(Label1_[k], k, 0);
        // Row k belongs to the first or second component of the pair: label 3 takes the tangent's
        // value at x = 0, label 4 the one at x = 1.
        part->addWidget(lblResult_[3 + k], k, 1);
    }
    top->addWidget(partialRow_);
}

void frmGraphCalc::BuildButtons(QVBoxLayout* top) {
    auto* cmds = new QHBoxLayout;
    cmdGraphCalcExec_ = new QPushButton(QStringLiteral("Berechnen"));
    cmdGraphCalcExec_->setObjectName(QStringLiteral("cmdGraphCalcExec"));
    cmdCloseGraphCalc_ = new QPushButton(QStringLiteral("Schließen"));
    cmdCloseGraphCalc_->setObjectName(QStringLiteral("cmdCloseGraphCalc"));
    cmds->addWidget(cmdGraphCalcExec_);
    cmds->addWidget(cmdCloseGraphCalc_);
    top->addLayout(cmds);
    connect(cmdGraphCalcExec_, &QPushButton::clicked, this, [this] { cmdGraphCalcExec_Click(); });
    connect(cmdCloseGraphCalc_, &QPushButton::clicked, this, [this] { calc::UnloadLater(this); });
}

void frmGraphCalc::showEvent(QShowEvent* ev) {
    QWidget::showEvent(ev);
    if (!placed_) placeAtRight();
    txtX_->setFocus();
    // A window can be shown repeatedly. Without this flag each show would add another connection,
    // and one activation would run Form_Activate several times.
    if (activationHooked_) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMdiArea* area = sub->mdiArea()) {
            activationHooked_ = true;
            // The captured sub-window is only compared, never dereferenced. With this as context
            // object, the connection ends when the form is destroyed.
            connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* w) {
                if (w == sub) Form_Activate();
            });
        }
    }
}

void frmGraphCalc::placeAtRight() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area) return;
    // Set only once a work area is found, so a show outside one leaves the placing to a later
    // show.
    placed_ = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    const int room = area->viewport()->width();
    // The screen height in pixels is handed to Px as if it were twips: at 15 twips to the pixel, a
    // height of 1080 gives 72 pixels from the top.
    platform::MoveInsideArea(sub, QPoint(room - sub->width() - Px(50), Px(screenHeight)));
}

void frmGraphCalc::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }

void frmGraphCalc::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        // Goes through the button, so Escape and a mouse click close the form the same way.
        cmdCloseGraphCalc_->click();
        return;
    }
    QWidget::keyPressEvent(ev);
}

// Only captions, visibility and enabling change here; values already calculated stay until the
// next calculation.
void frmGraphCalc::Form_Activate() {
    const wbcore::WorkbenchState& ws = WS();
    const int type = ws.DiagramType;
    const QString c1 = QString::number(ws.Component1Index);
    const QString c2 = QString::number(ws.Component2Index);
    if (thermo::IsosterKind(type))
        lblXEingabe_->setText(ws.TOutOffset != 0 ? QStringLiteral(" t/°C =")
                                                 : QStringLiteral(" T/K ="));
    else
        lblXEingabe_->setText(QStringLiteral(" x(%1) =").arg(c2));
    Label1_[0]->setText(QStringLiteral("z(%1) =").arg(c1));
    Label1_[1]->setText(QStringLiteral("z(%1) =").arg(c2));
    lbl1_->setText(QStringLiteral("xL(%1)     Konnode      xV(%1)").arg(c2));
    Label2_->setText(QStringLiteral("xL2(%1)").arg(c2));
    const bool tie = TieLineType(type);
    tieRow_->setVisible(tie);
    legend_->setVisible(tie);
    // The second liquid needs both a tie-line diagram and a miscibility gap found in the session.
    const bool gap = tie && ws.GapFound != 0;
    Label2_->setVisible(gap);
    lblResult_[6]->setVisible(gap);
    chkTangente_->setEnabled(TangentType(type));
    // A disabled check box keeps its check mark, so both states are tested. The row returns by
    // itself when a suitable diagram type becomes active again.
    partialRow_->setVisible(chkTangente_->isChecked() && chkTangente_->isEnabled());
    fitSize();
}

void frmGraphCalc::chkTangente_Click() {
    // Shows or hides the row only; the partial quantities are filled by the next calculation.
    partialRow_->setVisible(chkTangente_->isChecked());
    fitSize();
}

void frmGraphCalc::fitSize() {
    // The layout must first take in rows just shown or hidden, otherwise adjustSize could work
    // with an outdated size hint. The sub-window is fitted after its contents.
    layout()->activate();
    adjustSize();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub) return;
    platform::FitToContents(sub);
    // Grown at the right of the work area: it grows to the left.
    if (QMdiArea* area = sub->mdiArea(); area && placed_) {
        const int room = area->viewport()->width();
        // With a room of 1000, a window at 750 that has grown to a width of 300 would end at 1050,
        // so it moves to 700. A window wider than the room starts at 0.
        if (sub->x() + sub->width() > room) sub->move(std::max(0, room - sub->width()), sub->y());
    }
}

// For an invalid value the text is ignored, so callers may pass an empty one. The tie-line labels
// are set directly instead, to keep their phase colours.
void frmGraphCalc::setValue(int index, const QString& text, bool invalid) {
    lblResult_[index]->setStyleSheet(QString::fromUtf8(invalid ? kInvalidStyle : kValueStyle));
    lblResult_[index]->setText(invalid ? QStringLiteral("  !  ") : text);
}

void frmGraphCalc::cmdGraphCalcExec_Click() {
    wbcore::WorkbenchState& ws = WS();
    const int type = ws.DiagramType;
    const double x = txtX_->Value();
    thermo::DiagramPointContext ctx;
    ctx.DiagramMode = ws.DiagramMode;
    ctx.TOutOffset = ws.TOutOffset;
    ctx.FuncUnitFactor = ws.FuncUnitFactor;
    ctx.Gap = wbcore::SessionGapState(ws);
    // The check mark alone is not enough, as it survives a change to a diagram type that disables
    // the box.
    ctx.TangentWanted = chkTangente_->isChecked() && chkTangente_->isEnabled();
    thermo::TangentState tangent;
    // Keeps the tangent for the partial quantities further down and draws it if the 2D diagram is
    // loaded. The numbers therefore do not depend on an open diagram. The local captured by
    // reference outlives the evaluation call.
    ctx.PressTangent = [&tangent](const thermo::TangentState& t) {
        tangent = t;
        Diagram2DLink* link = Links().graph2d;
        if (link && link->Loaded())
            link->DrawTangent(t.TangentIntercept, t.TangentSlope, t.TangentX);
    };
    ctx.Message = [](std::string_view title, std::string_view text) {
        UI().ShowMessage(wbcore::MsgIcon::Exclamation, std::string(title), std::string(text));
    };
    // What the model cannot give is said, as for the curve, not shown as "!".
    if (const std::string why =
            wbcore::GibbsCurveRefusal(ws, type, ws.Component1Index, ws.Component2Index);
        !why.empty()) {
        // A non-empty reason ends the calculation before the point is evaluated, with the main
        // values and partial quantities marked invalid.
        for (int i : {0, 1, 3, 4}) setValue(i, {}, true);
        UI().ShowMessage(wbcore::MsgIcon::Information, "Hinweis", why);
        return;
    }
    const thermo::DiagramPointResult r =
        thermo::EvalDiagramPoint(ws.thermo, ctx, type, x, ws.FixedTemperature, ws.FixedPressure,
                                 ws.FixedX2, ws.Component1Index, ws.Component2Index);
    // The first value's flag also governs the vapour composition and the partial quantities; the
    // second value has its own flag.
    const bool bad1 = r.Invalid1 != 0;
    setValue(0, PlainSingleText(r.Value1), bad1);
    // A point the vapour-pressure equation of a component cannot reach: which and why.
    if (bad1 && r.NoP0Component != 0)
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         wbcalc::NoVapourPressureMessage(ws, r.NoP0Component, r.NoP0T));
    // A failed point shows no partial quantities of an earlier one.
    if (bad1) {
        setValue(3, {}, true);
        setValue(4, {}, true);
    }
    if (r.Invalid2 != 0) {
        setValue(1, {}, true);
    } else {
        lblY1_[1]->show();
        lblResult_[1]->show();
        setValue(1, PlainSingleText(r.Value2), false);
    }
    const float xs = static_cast<float>(x);
    if (TieLineType(type)) {
        const bool gap = ws.GapFound != 0;
        // Only the vapour side is marked on failure, since the liquid composition is the input or
        // a gap limit.
        auto vapour = [&](double v) { return bad1 ? QStringLiteral("  !  ") : Composition(v); };
        // Outside the gap the liquid is the input itself. The comparisons are strict, so the
        // limits belong to the gap: with limits 0.25 and 0.5, an input of 0.25 counts as inside
        // and 0.125 as outside.
        if (!gap || xs < r.GapLow || xs > r.GapHigh) {
            lblResult_[6]->setEnabled(!gap ? lblResult_[6]->isEnabled() : false);
            if (gap) lblResult_[6]->clear();
            lblResult_[5]->setText(Composition(xs));
            lblResult_[2]->setText(vapour(r.VapourY));
        } else {
            lblResult_[6]->setEnabled(true);
            // Inside the gap the input is only an overall composition. The coexisting liquids are
            // the two gap limits, whatever the input between them.
            lblResult_[5]->setText(Composition(r.GapLow));
            lblResult_[6]->setText(Composition(r.GapHigh));
            lblResult_[2]->setText(vapour(r.GapVapourX));
            UI().ShowMessage(wbcore::MsgIcon::Information, "Mischungslücke",
                             "Eingabekonzentration liegt innerhalb einer Mischungslücke.\r\n"
                             "Es koexistieren zwei flüssige Phasen und eine Dampfphase (x2(V) = " +
                                 wbcore::PlainSingle(ws.GapVapour) + ".");
        }
    }
    if (ctx.TangentWanted && !bad1) {
        // An earlier failed point may have left these labels red, and the texts below are set
        // without setValue.
        lblResult_[3]->setStyleSheet(QString::fromUtf8(kValueStyle));
        lblResult_[4]->setStyleSheet(QString::fromUtf8(kValueStyle));
        // At an edge one component has the partial quantity 0 and the other tends to minus
        // infinity, as RT ln x does for x towards 0. No finite tangent can express this, so fixed
        // texts are shown.
        if (r.TangentEdge == -1) {
            lblResult_[3]->setText(QStringLiteral(" 0"));
            lblResult_[4]->setText(QStringLiteral("- unendlich"));
        } else if (r.TangentEdge == -2) {
            lblResult_[3]->setText(QStringLiteral("- unendlich"));
            lblResult_[4]->setText(QStringLiteral(" 0"));
        } else {
            // The tangent's ends are the partial molar quantities: intercept 100 and slope -40
            // give 100 for the first component and 60 for the second.
            lblResult_[3]->setText(PlainSingleText(static_cast<float>(tangent.TangentIntercept)));
            lblResult_[4]->setText(PlainSingleText(
                static_cast<float>(tangent.TangentIntercept + tangent.TangentSlope)));
        }
    }
    // The second value may have just appeared, so the window is fitted again; the focus then
    // returns to the entry for the next point.
    fitSize();
    txtX_->setFocus();
}

// Shows results of the session's mixture and models.
bool frmGraphCalc::ClosesOn(SessionChange change) { return ChangesResults(change); }

}  // namespace wb
