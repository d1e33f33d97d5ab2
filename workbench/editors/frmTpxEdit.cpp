/*
 * Edits the measured T-p-xL-xV points of a two-component mixture, which live in the shared state
 * rather than in the form. Points count from 1 while grid rows count from 0, so row r shows point
 * r + 1 and element 0 of ExpPoints stays unused. Values are stored in K, kPa and mole fractions of
 * component 2; the boxes may use other units, and y_Change turns each box text into the stored
 * unit at once. OKinput_Click, Enter in a cell and pasting check values before they reach the
 * points. Code that alters points calls changed(), then EnableExpButtons() if their number may
 * differ.
 */
#include "workbench/editors/frmTpxEdit.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <span>

#include "common/numformat.h"
#include "platform/grid/grid.h"
#include "platform/grid/textprint.h"
#include "wbcore/expdatafile.h"
#include "wbcore/filetext.h"
#include "wbcore/helpers.h"
#include "wbcore/pointedit.h"
#include "workbench/editors/editorcommon.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/widgets/scrollingpage.h"

namespace wb {

namespace {

using wbcore::ExpQuantity;

void lightGreen(QPushButton* b) { b->setStyleSheet(QStringLiteral("background-color: #c8f0c8;")); }

// A frame of command buttons, one under the other.
QGroupBox* CommandFrame(QWidget* parent, std::initializer_list<QWidget*> buttons) {
    // The frame takes over buttons that already exist: adding them to its layout makes them its
    // children, whatever parent they were created with.
    auto* f = new QGroupBox(parent);
    auto* l = new QVBoxLayout(f);
    for (QWidget* w : buttons) l->addWidget(w);
    return f;
}

// A frame of options that exclude each other, one under the other or in a
// row; a click on any of them runs clicked.
struct Option {
    const char* name;
    const char* caption;
};
// The span must have room for as many buttons as there are options, since the loop fills it
// without a check. The buttons are children of the new frame, while form is what GroupOptions
// receives.
QGroupBox* OptionFrame(QWidget* parent, QWidget* form, const QString& title, bool inRow,
                       std::initializer_list<Option> options, std::span<QRadioButton*> buttons,
                       const std::function<void()>& clicked) {
    auto* f = new QGroupBox(title, parent);
    // The cast gives both branches of the conditional one common type; without it the two layout
    // pointers would not fit together.
    QBoxLayout* l = inRow ? static_cast<QBoxLayout*>(new QHBoxLayout(f)) : new QVBoxLayout(f);
    std::size_t i = 0;
    for (const Option& o : options) {
        buttons[i] = Named<QRadioButton>(f, o.name, QString::fromUtf8(o.caption));
        l->addWidget(buttons[i++]);
    }
    // Passes on just the part of the span that was filled, and drops the index, since the handlers
    // read the chosen unit through tUnit(), pUnit() and xUnit().
    GroupOptions(form, buttons.first(options.size()), [clicked](int) { clicked(); });
    return f;
}

// Point i of the list, counted from 1. The index is not checked, so ExpPoints must hold at least i
// + 1 elements; a list of 5 points needs 6. The reference is lost when the vector is resized.
wbcore::ExpPointRec& point(int i) { return WS().ExpPoints[static_cast<std::size_t>(i)]; }

// The heads of the value columns 2..5, as messages name them.
const QStringList kHeads = {QStringLiteral("T/K"), QStringLiteral("p/kPa"), QStringLiteral("xL(2)"),
                            QStringLiteral("xV(2)")};

}  // namespace

// Builds the widgets from top to bottom, then loads the state into them. The order matters,
// because later steps use members that earlier ones set.
frmTpxEdit::frmTpxEdit(bool newInput, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTpxEdit"));

    // Sizes in twips are minimums; the layouts grow with texts and fonts.
    auto* top = new QHBoxLayout(ScrollingPage(this));
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right);
    left->addLayout(BuildCaptionRow());
    left->addWidget(BuildInputFrame());
    left->addWidget(BuildGridHeads());
    left->addWidget(BuildGrid(), 1);
    left->addWidget(BuildCommentFrame());
    BuildCommandColumn(right);
    BuildGridMenu();

    // Has to come last: it sizes the columns, clicks the unit buttons and fills the boxes, so all
    // widgets must exist by now.
    Form_Load(newInput);
}

// The mixture's caption and the line number above the input frame.
QHBoxLayout* frmTpxEdit::BuildCaptionRow() {
    lblCompNames_ = Named<QLabel>(this, "lblCompNames");
    QFont bold = font();
    bold.setBold(true);
    lblCompNames_->setFont(bold);
    lblZeile2_ = Named<QLabel>(this, "lblZeile2");
    auto* head = new QHBoxLayout;
    head->addWidget(lblCompNames_, 1);
    head->addWidget(lblZeile2_);
    return head;
}

// Input frame: the four boxes with their units, the mode and the commit.
QGroupBox* frmTpxEdit::BuildInputFrame() {
    R1_ = Named<QGroupBox>(this, "R1");
    auto* r1 = new QGridLayout(R1_);
    BuildValueBoxes(r1);
    BuildUnitFrames(r1);
    BuildModeAndCommit(r1);
    // The handler looks up OKinput_Click through the form, so the chain commits the same way as
    // the button does.
    ChainNumberBoxes(y_, [this] { OKinput_Click(); });
    return R1_;
}

// The unit heads (row 0) over the boxes y0..y3 (row 1).
void frmTpxEdit::BuildValueBoxes(QGridLayout* r1) {
    U_T_ = Named<QLabel>(R1_, "U_T");
    U_p_ = Named<QLabel>(R1_, "U_p");
    U_xL_ = Named<QLabel>(R1_, "U_xL");
    U_xV_ = Named<QLabel>(R1_, "U_xV");
    const QLabel* units[4] = {U_T_, U_p_, U_xL_, U_xV_};
    for (int i = 0; i < 4; ++i) {
        // The array holds pointers to const labels, but the layout needs to change them, hence the
        // cast.
        r1->addWidget(const_cast<QLabel*>(units[i]), 0, i);
        y_[i] = new NumberBox(QStringLiteral("0"), R1_);
        y_[i]->setObjectName(NumberedName("y", i));
        y_[i]->setMinimumWidth(88);
        // The boxes beside the grid show its decimal sign.
        y_[i]->SetDecimalComma(WS().DecimalComma != 0);
        r1->addWidget(y_[i], 1, i);
        // Connected last, after the starting text and the decimal sign are set. y_Change reads the
        // unit buttons, and these are made only afterwards, in BuildUnitFrames.
        connect(y_[i], &QLineEdit::textChanged, this, [this, i] { y_Change(i); });
    }
}

// The units the boxes take (row 2): temperature, pressure, and the
// component the mole fractions count.
void frmTpxEdit::BuildUnitFrames(QGridLayout* r1) {
    // Runs when a temperature unit is clicked. The box is rewritten from the stored Kelvin value,
    // so the quantity stays the same and its figure changes: 373.15 K shows as about 100 under °C.
    const auto tChosen = [this] {
        RefreshExpInputUnits(0);
        U_T_->setText(tUnit() == 0 ? QStringLiteral("t/°C") : QStringLiteral("T/K"));
    };
    const auto pChosen = [this] {
        RefreshExpInputUnits(1);
        // The order of the texts must match the option buttons below, as pUnit() is the index: 0
        // kPa, 1 atm, 2 Torr.
        static const char* u[] = {"p/kPa", "p/atm", "p/Torr"};
        U_p_->setText(QString::fromUtf8(u[pUnit()]));
    };
    // One choice governs both fraction boxes, so both heads change together. The grid does not
    // follow; it keeps showing component 2.
    const auto xChosen = [this] {
        RefreshExpInputUnits(2);
        U_xL_->setText(xUnit() == 0 ? QStringLiteral("x1(L)") : QStringLiteral("x2(L)"));
        U_xV_->setText(xUnit() == 0 ? QStringLiteral("x1(V)") : QStringLiteral("x2(V)"));
    };
    r1->addWidget(OptionFrame(R1_, this, QStringLiteral("Temp.-Eingabe"), false,
                              {{"Opt_T_Unit0", "°C"}, {"Opt_T_Unit1", " K"}}, optT_, tChosen),
                  2, 0);
    r1->addWidget(
        OptionFrame(R1_, this, QStringLiteral("Druck-Eingabe"), false,
                    {{"Opt_p_Unit0", "kPa"}, {"Opt_p_Unit1", "atm"}, {"Opt_p_Unit2", "Torr"}},
                    optP_, pChosen),
        2, 1);
    // Spans columns 2 and 3, under both fraction boxes, because the choice applies to liquid and
    // vapour alike.
    r1->addWidget(OptionFrame(R1_, this, QStringLiteral("Komponenten-Indizierung"), true,
                              {{"Opt_i_komp0", "(1)"}, {"Opt_i_komp1", "(2)"}}, optK_, xChosen),
                  2, 2, 1, 2);
}

// Column 4: add or edit, the line number and the commit button.
void frmTpxEdit::BuildModeAndCommit(QGridLayout* r1) {
    InputModeButtons(R1_, this, optMode_, [this](int i) { optInputMode_Click(i); });
    lblZeile_ = Named<QLabel>(R1_, "lblZeile");
    OKinput_ = EditorButton(R1_, "OKinput", QStringLiteral("Daten in Liste\nübernehmen <+>"));
    OKinput_->setAccessibleName(QStringLiteral("Daten in Liste übernehmen <+>"));
    OKinput_->setMinimumHeight(44);
    r1->addWidget(optMode_[0], 0, 4);
    r1->addWidget(optMode_[1], 1, 4);
    auto* commit = new QVBoxLayout;
    commit->addWidget(lblZeile_);
    commit->addWidget(OKinput_);
    r1->addLayout(commit, 2, 4);
    connect(OKinput_, &QPushButton::clicked, this, &frmTpxEdit::OKinput_Click);
}

// Column heads over the grid's columns (placed by placeHeads).
QWidget* frmTpxEdit::BuildGridHeads() {
    heads_ = new QWidget(this);
    B7Nr_ = Named<QLabel>(heads_, "B7_Nr", QStringLiteral("Nr."));
    // The label indices do not follow the columns here: index 1 heads column 2 (T) and index 0
    // heads column 3 (p). placeHeads repeats this pairing, so both places must change together.
    B7_[1] = Named<QLabel>(heads_, "B7_1", QStringLiteral("T/K"));
    B7_[0] = Named<QLabel>(heads_, "B7_0", QStringLiteral("p/kPa"));
    B7_[2] = Named<QLabel>(heads_, "B7_2", QStringLiteral("xL(2)"));
    B7_[3] = Named<QLabel>(heads_, "B7_3", QStringLiteral("xV(2)"));
    // Set as the values below them: fixed pitch, to the right.
    for (QLabel* l : {B7Nr_, B7_[0], B7_[1], B7_[2], B7_[3]}) {
        // Has to match the font that Form_Load gives the grid, or heads and values no longer line
        // up.
        l->setFont(FixedPitchFont(QStringLiteral("Courier New"), 9));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return heads_;
}

// The grid of the points; the right button opens the context menu.
platform::Grid* frmTpxEdit::BuildGrid() {
    grid_ = new platform::Grid(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setMinimumSize(Px(7416), Px(2000));
    grid_->RowColChange = [this] { Grid_RowColChange(); };
    grid_->AfterEdit = [this](int r, int c) { Grid_AfterEdit(r, c); };
    // The key is handed over by reference: the handler swallows it by setting it to 0 or replaces
    // it, as with the decimal sign.
    grid_->KeyPressEdit = [this](int r, int c, int& k) { Grid_KeyPressEdit(r, c, k); };
    grid_->KeyDown = [this](int k, int s) { return Grid_KeyDown(k, s); };
    // Button 2 is the right one. The menu is created after the grid, in BuildGridMenu, which works
    // because the lambda reads mnuEdit_ only when the mouse is pressed.
    grid_->MouseDown = [this](int b, const QPoint& pos) {
        if (b != 2) return;
        mnuEdit_Click();
        mnuEdit_->popup(pos);
    };
    return grid_;
}

// The two comment lines of the file.
QGroupBox* frmTpxEdit::BuildCommentFrame() {
    fraComment_ = new QGroupBox(
        QStringLiteral("optionale File-Kommentarzeilen 1 und 2 (z. B. Autoren, Quelle)"), this);
    fraComment_->setObjectName(QStringLiteral("fraXYComment1"));
    auto* cl = new QVBoxLayout(fraComment_);
    txtComment1_ = Named<QLineEdit>(fraComment_, "txtComment1");
    txtComment2_ = Named<QLineEdit>(fraComment_, "txtComment2");
    cl->addWidget(txtComment1_);
    cl->addWidget(txtComment2_);
    // Each change of the text goes straight into the state, reduced to one line. This also happens
    // when the form itself sets the text, so code that shows a stored comment copies it first.
    connect(txtComment1_, &QLineEdit::textChanged, this,
            [](const QString& t) { WS().ExpComment1 = wbcore::OneLine(Utf8(t)); });
    connect(txtComment2_, &QLineEdit::textChanged, this,
            [](const QString& t) { WS().ExpComment2 = wbcore::OneLine(Utf8(t)); });
    return fraComment_;
}

// Command column: frames of the file, sort, row and fitting commands, the
// print and the close button.
void frmTpxEdit::BuildCommandColumn(QVBoxLayout* right) {
    right->addWidget(BuildFileCommands());
    cmdChange12_ = EditorButton(this, "cmdChange12", QStringLiteral("Kompon. 1 <=> 2"),
                                QStringLiteral(" vertauscht Molenbrüche der Komp. (1) und (2) "));
    right->addWidget(cmdChange12_);
    right->addWidget(BuildSortFrame());
    right->addWidget(BuildRowCommands());
    right->addWidget(BuildFitCommands());
    cmdPrintTpx_ =
        EditorButton(this, "cmdPrintTpx", QStringLiteral("Tabelle drucken"),
                     QStringLiteral(" ...druckt die nebenstehendeTabelle T, p, xL(2), xV(2) "));
    right->addWidget(cmdPrintTpx_);
    right->addStretch();
    cmdEsc_ = EditorButton(this, "cmdEsc", QStringLiteral("Schließen <Esc>"));
    right->addWidget(cmdEsc_);
    connect(cmdChange12_, &QPushButton::clicked, this, &frmTpxEdit::cmdChange12_Click);
    connect(cmdPrintTpx_, &QPushButton::clicked, this, &frmTpxEdit::cmdPrintTpx_Click);
    connect(cmdEsc_, &QPushButton::clicked, this, &frmTpxEdit::cmdEsc_Click);
    EscClicks(this, cmdEsc_);
}

QGroupBox* frmTpxEdit::BuildFileCommands() {
    cmdLoad_ = EditorButton(this, "cmdLoad", QStringLiteral("Daten laden *.EX5"));
    cmdAdd_ = EditorButton(this, "cmdAdd", QStringLiteral("&Addiere File *.EX5"),
                           QStringLiteral(" fügt weitere T-p-x-y-Daten aus einem File zu "));
    cmdClipEinfuegen_ = EditorButton(this, "cmdClipEinfuegen", QStringLiteral("Einfügen Clipboard"),
                                     QStringLiteral("...in den markierten Bereich "));
    cmdSave_ = EditorButton(this, "cmdSave", QStringLiteral("&Speichern unter ..."),
                            QStringLiteral(" systemeigenes Textfile *.EX5"));
    lightGreen(cmdLoad_);
    lightGreen(cmdClipEinfuegen_);
    connect(cmdLoad_, &QPushButton::clicked, this, &frmTpxEdit::cmdLoad_Click);
    connect(cmdAdd_, &QPushButton::clicked, this, &frmTpxEdit::cmdAdd_Click);
    connect(cmdClipEinfuegen_, &QPushButton::clicked, this, &frmTpxEdit::cmdClipEinfuegen_Click);
    connect(cmdSave_, &QPushButton::clicked, this, &frmTpxEdit::cmdSave_Click);
    return CommandFrame(this, {cmdLoad_, cmdAdd_, cmdClipEinfuegen_, cmdSave_});
}

QGroupBox* frmTpxEdit::BuildSortFrame() {
    auto* fraSort = new QGroupBox(QStringLiteral("sortieren"), this);
    auto* sortRow = new QHBoxLayout(fraSort);
    cmdTSort_ = EditorButton(fraSort, "cmdTSort", QStringLiteral("&T"),
                             QStringLiteral(" sortiert nach steigendem T "));
    cmdpSort_ = EditorButton(fraSort, "cmdpSort", QStringLiteral("&p"),
                             QStringLiteral(" sortiert nach steigendem p "));
    cmdx2Sort_ = EditorButton(fraSort, "cmdx2Sort", QStringLiteral("&x2(L)"),
                              QStringLiteral(" sortiert nach steigendem xL(2) "));
    for (QPushButton* b : {cmdTSort_, cmdpSort_, cmdx2Sort_}) sortRow->addWidget(b);
    connect(cmdTSort_, &QPushButton::clicked, this, &frmTpxEdit::cmdTSort_Click);
    connect(cmdpSort_, &QPushButton::clicked, this, &frmTpxEdit::cmdpSort_Click);
    connect(cmdx2Sort_, &QPushButton::clicked, this, &frmTpxEdit::cmdx2Sort_Click);
    return fraSort;
}

QGroupBox* frmTpxEdit::BuildRowCommands() {
    cmdAus_ =
        EditorButton(this, "cmdAus", QStringLiteral("Zeile aktiv/inaktiv"),
                     QStringLiteral("... schließt Zeile von der Grafiik und vom Fitting aus "));
    cmdErase_ = EditorButton(this, "cmdErase", QStringLiteral("mark. Zeilen &löschen"));
    connect(cmdAus_, &QPushButton::clicked, this, &frmTpxEdit::cmdAus_Click);
    connect(cmdErase_, &QPushButton::clicked, this, &frmTpxEdit::cmdErase_Click);
    return CommandFrame(this, {cmdAus_, cmdErase_});
}

QGroupBox* frmTpxEdit::BuildFitCommands() {
    cmdFit_ = EditorButton(this, "cmdFit", QStringLiteral("Fitting"));
    lightGreen(cmdFit_);
    cmdKonsTest_ = EditorButton(this, "cmdKonsTest", QStringLiteral("Konsistenztest"),
                                QStringLiteral(" Datentest auf thermodynamische Konsistenz  "));
    connect(cmdFit_, &QPushButton::clicked, this, &frmTpxEdit::cmdFit_Click);
    connect(cmdKonsTest_, &QPushButton::clicked, this, &frmTpxEdit::cmdKonsTest_Click);
    return CommandFrame(this, {cmdFit_, cmdKonsTest_});
}

// Context menu of the grid.
void frmTpxEdit::BuildGridMenu() {
    mnuEdit_ = new QMenu(QStringLiteral("Kontextmenue Grid-edit"), this);
    mnuEdit_->setObjectName(QStringLiteral("mnuEdit"));
    connect(mnuEdit_, &QMenu::aboutToShow, this, &frmTpxEdit::mnuEdit_Click);
    mnuSubCopy_ =
        mnuEdit_->addAction(QStringLiteral("Kopieren"), this, &frmTpxEdit::CopyExpGridToClipboard);
    mnuSubCopy_->setObjectName(QStringLiteral("mnuSubCopy"));
    mnuSubPaste_ = mnuEdit_->addAction(QStringLiteral("Einfügen"), this,
                                       [this] { cmdClipEinfuegen_->click(); });
    mnuSubPaste_->setObjectName(QStringLiteral("mnuSubPaste"));
    mnuSubErase_ = mnuEdit_->addMenu(QStringLiteral("Löschen"));
    mnuSubErase_->setObjectName(QStringLiteral("mnuSubErase"));
    mnuSubErase_
        ->addAction(QStringLiteral("markierte Zelle(n) => 0"), this,
                    &frmTpxEdit::ZeroSelectedExpCells)
        ->setObjectName(QStringLiteral("mnuSubSubDelNull"));
    // Goes through the button instead of calling the method: click() does nothing while a button
    // is disabled, so the entry obeys EnableExpButtons as well.
    mnuSubErase_
        ->addAction(QStringLiteral("markierte Zeile(n) entfernen"), this,
                    [this] { cmdErase_->click(); })
        ->setObjectName(QStringLiteral("mnuSubSubDelLine"));
}

// 0 stands for °C and 1 for K; with neither checked the result is 0.
int frmTpxEdit::tUnit() const { return optT_[1]->isChecked() ? 1 : 0; }
// 0 stands for kPa, 1 for atm and 2 for Torr; with none checked the result is 0.
int frmTpxEdit::pUnit() const {
    for (int i = 0; i < 3; ++i)
        if (optP_[i]->isChecked()) return i;
    return 0;
}
// 0 means the boxes take fractions of component 1, 1 those of component 2. With neither checked
// the result is 1, which is the component the points are stored in.
int frmTpxEdit::xUnit() const { return optK_[0]->isChecked() ? 0 : 1; }

// Brings the form into its starting state, either with an empty list for new input or with the
// points already in the shared state. An empty stored list is treated like new input.
void frmTpxEdit::Form_Load(bool newInput) {
    wbcore::WorkbenchState& ws = WS();
    // Keeps Grid_RowColChange from moving the focus into a box while the grid is being filled.
    loading_ = true;
    designSize_ = QSize(Px(10152), Px(9300));
    resize(sizeHint());
    setWindowTitle(QStringLiteral("exper. Daten manuell eingeben | laden"));

    // Column 0 holds the line number, column 1 the check box for active, and columns 2 to 5 hold
    // T, p, xL(2) and xV(2). The rest of the code relies on these positions.
    grid_->SetColumns({Px(500), Px(400), Px(1560), Px(1560), Px(1560), Px(1560)}, 2);
    placeHeads();
    grid_->SetGridFont(QStringLiteral("Courier New"), 9);
    grid_->SetCheckColumn(1);
    grid_->Clear();
    ExpCurrentPoint = 1;

    ShowConcept();

    // setChecked alone emits no clicked signal. The click after it runs the unit handler, which
    // sets the head above the box. The starting units are °C, kPa and component 2.
    optT_[0]->setChecked(true);
    optT_[0]->click();
    optP_[0]->setChecked(true);
    optP_[0]->click();
    optK_[1]->setChecked(true);
    optK_[1]->click();

    // point(1) in the next line needs two elements, as element 0 is unused. The point exists even
    // when the list is empty, and a temperature of 0 in it is replaced by kT0.
    if (ws.ExpPoints.size() < 2) ws.ExpPoints.resize(2);
    if (point(1).T == 0) point(1).T = static_cast<float>(thermo::kT0);
    if (newInput || ws.ExpCount <= 0) {
        ExpEditMode = false;
        // The count alone decides how long the list is. Old elements may remain in ExpPoints;
        // OKinput_Click resizes the vector and resets the element before it adds the first point.
        // The count must be 0 before setMode, which shows the line number ExpCount + 1.
        ws.ExpCount = 0;
        setMode(0);
        const auto& info = ws.thermo.mix.ComponentInfo;
        // Component names count from 1 too. If the mixture has fewer entries than asked for, the
        // caption gets an empty name instead of a read past the end.
        auto name = [&](int i) {
            return i < static_cast<int>(info.size()) ? wbcore::TrimBlanks(info[i].Name.str())
                                                     : std::string();
        };
        ws.ExpCaption = " neu: (1) " + name(1) + "   (2) " + name(2);
        txtComment1_->clear();
        txtComment2_->clear();
        ws.ExpComment1.clear();
        ws.ExpComment2.clear();
        // Set after setMode, because optInputMode_Click writes its own title into the same frame.
        R1_->setTitle(QStringLiteral("Hinzufügen von Datensatz #%1").arg(ws.ExpCount + 1));
        // The placeholder row belongs to no point. OKinput_Click clears it when the first point is
        // added, and the other grid handlers ignore it by comparing the row with ExpCount.
        AddEmptyListRow(grid_);
    } else {
        ExpEditMode = true;
        setMode(1);
        R1_->setTitle(QStringLiteral("Editieren Datensatz #%1 (von %2)")
                          .arg(ExpCurrentPoint)
                          .arg(ws.ExpCount));
        // Copies, because setText runs the textChanged handler, which writes to the very strings
        // being shown.
        const std::string c1 = ws.ExpComment1, c2 = ws.ExpComment2;
        txtComment1_->setText(Q(c1));
        txtComment2_->setText(Q(c2));
        FillExpGrid();
    }
    EnableExpButtons();
    lblCompNames_->setText(Q(ws.ExpCaption));
    loading_ = false;
}

// setChecked emits no clicked signal, so the handler is called by hand.
void frmTpxEdit::setMode(int index) {
    optMode_[index]->setChecked(true);
    optInputMode_Click(index);
}

void frmTpxEdit::setZeile(int n) {
    lblZeile_->setText(QStringLiteral("Zeile %1").arg(n));
    lblZeile2_->setText(lblZeile_->text());
}

// To be called after points have been altered. It sets the mark that makes AskSaveExpData ask, and
// announces the change to the session.
void frmTpxEdit::changed() {
    WS().ExpUnsaved = wbcore::kTrue;
    Session().Announce(SessionChange::MeasuredPoints);
}

// Rebuilds the grid from the stored points and goes back to the first row, so ExpCurrentPoint
// becomes 1 as well. Callers that want another cell must set it afterwards. With an empty list the
// grid stays without rows and the boxes keep their contents.
void frmTpxEdit::FillExpGrid() {
    const wbcore::WorkbenchState& ws = WS();
    grid_->Clear();
    for (int i = 1; i <= ws.ExpCount; ++i) {
        const wbcore::ExpPointRec& p = point(i);
        // Tabs separate the columns. The field between the first two tabs is left empty, as it is
        // the check box column, which SetChecked fills. Active is -1 for an active point and 0 for
        // an inactive one.
        grid_->AddRow(
            QStringLiteral("%1\t\t%2\t%3\t%4\t%5")
                .arg(i)
                .arg(CellNumber(p.T), CellNumber(p.P), CellNumber(p.X2L), CellNumber(p.X2V)));
        grid_->SetChecked(i - 1, p.Active == -1);
    }
    if (ws.ExpCount > 0) {
        grid_->SetCurrent(0, 2);
        // Called directly so that the boxes show the first point whether or not SetCurrent
        // reported a change of cell.
        Grid_RowColChange();
    }
}

// Writing the text runs y_Change, which converts it back into the ExpInput value. Digits cut off
// here are therefore missing from the point when the boxes are committed later. The value must
// already be in the unit of the box.
void frmTpxEdit::setBox(int index, double value, int digits) {
    y_[index]->setText(LocaleNumber(PlainText(value, digits)));
}

// Shows the point of the selected row in the boxes, converted from stored units to those chosen.
// This happens in add mode too, so an existing point can serve as the pattern for a new one.
void frmTpxEdit::Grid_RowColChange() {
    const wbcore::WorkbenchState& ws = WS();
    if (ws.ExpCount <= 0) return;
    // The clamp covers a grid without a current row: row -1 would give point 0 and becomes point
    // 1.
    ExpCurrentPoint = std::clamp(grid_->Row() + 1, 1, ws.ExpCount);
    const wbcore::ExpPointRec& p = point(ExpCurrentPoint);
    // Celsius gets 15 digits and the other values 7, since y_Change reads the text back and
    // converts it to Kelvin again.
    setBox(0, wbcore::ExpStoredToInput(ExpQuantity::T, tUnit(), p.T), tUnit() == 0 ? 15 : 7);
    setBox(1, wbcore::ExpStoredToInput(ExpQuantity::P, pUnit(), p.P), 7);
    // With component 1 chosen the box shows the complement of the stored fraction: a stored 0.25
    // appears as 0.75.
    setBox(2, static_cast<float>(wbcore::ExpStoredToInput(ExpQuantity::X, xUnit(), p.X2L)), 7);
    setBox(3, static_cast<float>(wbcore::ExpStoredToInput(ExpQuantity::X, xUnit(), p.X2V)), 7);
    const int col = grid_->Col();
    // Columns 2 to 5 belong to boxes 0 to 3, so selecting a value cell leads straight to its box.
    // The number and check columns leave the focus where it is.
    if (col > 1 && col < 6 && !loading_) y_[col - 2]->setFocus();
    if (ExpEditMode) {
        R1_->setTitle(QStringLiteral("Editieren Datensatz #%1 (von %2)")
                          .arg(ExpCurrentPoint)
                          .arg(ws.ExpCount));
        setZeile(ExpCurrentPoint);
    } else {
        // In add mode the line number names the point to be added, not the selected one: with 7
        // points it shows 8.
        setZeile(ws.ExpCount + 1);
    }
}

// Keeps the ExpInput values in step with the boxes, in stored units. With °C chosen, 25 becomes
// 298.15; with atm chosen, 1 becomes 101.325. It runs for typed text and for text set by the
// program.
void frmTpxEdit::y_Change(int index) {
    const double v = ReadNumber(y_[index]->text());
    switch (index) {
        case 0:
            ExpInputT = static_cast<float>(wbcore::ExpInputToStored(ExpQuantity::T, tUnit(), v));
            break;
        case 1:
            ExpInputP = static_cast<float>(wbcore::ExpInputToStored(ExpQuantity::P, pUnit(), v));
            break;
        case 2:
            ExpInputX2L = static_cast<float>(wbcore::ExpInputToStored(ExpQuantity::X, xUnit(), v));
            break;
        default:
            ExpInputX2V = static_cast<float>(wbcore::ExpInputToStored(ExpQuantity::X, xUnit(), v));
    }
}

// Rewrites boxes after a unit has been switched or a stored value has been set; what is 0 for T, 1
// for p and 2 for both fractions. The unit button must already have changed, since the new unit is
// read here. A stored 101.325 kPa shows as 1 in atm and 760 in Torr.
void frmTpxEdit::RefreshExpInputUnits(int what) {
    // Copies first: each box write converts back into the stored values.
    const float T = ExpInputT, P = ExpInputP, xl = ExpInputX2L, xv = ExpInputX2V;
    if (what == 0)
        setBox(0, wbcore::ExpStoredToInput(ExpQuantity::T, tUnit(), T), tUnit() == 0 ? 15 : 7);
    if (what == 1) setBox(1, wbcore::ExpStoredToInput(ExpQuantity::P, pUnit(), P), 7);
    if (what == 2) {
        setBox(2, static_cast<float>(wbcore::ExpStoredToInput(ExpQuantity::X, xUnit(), xl)), 7);
        setBox(3, static_cast<float>(wbcore::ExpStoredToInput(ExpQuantity::X, xUnit(), xv)), 7);
    }
}

// Switches between adding (0) and editing (1). Without points there is nothing to edit, so the
// request is turned into adding and the button is set to match.
void frmTpxEdit::optInputMode_Click(int index) {
    const wbcore::WorkbenchState& ws = WS();
    if (ws.ExpCount <= 0) {
        index = 0;
        optMode_[0]->setChecked(true);
    }
    ExpEditMode = index == 1;
    for (int i = 0; i < 2; ++i) {
        QFont f = optMode_[i]->font();
        f.setBold(i == index);
        optMode_[i]->setFont(f);
    }
    if (ExpEditMode) {
        // Loads the current point into the boxes. It also writes a frame title, which the next
        // line replaces.
        Grid_RowColChange();
        R1_->setTitle(QStringLiteral("Eingabe-Modus = Editieren "));
        setZeile(ExpCurrentPoint);
        y_[0]->setFocus();
    } else {
        // Temperature and pressure start again from 0, while the fraction boxes keep what they
        // show.
        y_[0]->setText(QStringLiteral("0"));
        y_[1]->setText(QStringLiteral("0"));
        // Form_Load gets here from the constructor, before the form is shown; the focus is set
        // only once the box is visible.
        if (y_[0]->isVisible()) y_[0]->setFocus();
        R1_->setTitle(QStringLiteral("Eingabe-Modus = Hinzufügen"));
        setZeile(ws.ExpCount + 1);
    }
}

// Commits the four boxes, either as a new point at the end or over the current one. All refusals
// come before the first write, so a rejected entry leaves the points and the grid untouched.
void frmTpxEdit::OKinput_Click() {
    wbcore::WorkbenchState& ws = WS();
    // A sum of 0 over the boxes is taken as nothing entered. The sum uses the figures as typed,
    // not the stored units, where 0 °C would not be 0.
    double sum = 0;
    for (QLineEdit* b : y_) sum += ReadNumber(b->text());
    if (sum == 0) {
        Beep();
        return;
    }
    // The range is tested on the typed figures, whichever component they count: 1.2 for component
    // 1 would mean -0.2 for component 2, so both views refuse the same entries.
    for (int i = 2; i < 4; ++i) {
        const double x = ReadNumber(y_[i]->text());
        if (x < 0 || x > 1) {
            UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                             wbcore::kExpFractionRangeText);
            return;
        }
    }
    // at receives the index of the box at fault, and only a problem tied to a box refuses the
    // entry here. The check sees the stored units, while the message quotes the text as typed.
    int at = 0;
    if (const std::string why =
            wbcore::ExpPointProblem({0, ExpInputT, ExpInputP, ExpInputX2L, ExpInputX2V}, at);
        !why.empty() && at >= 0) {
        y_[at]->setFocus();
        UI().ShowMessage(
            wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
            "Nicht übernommen: „" + y_[at]->text().trimmed().toStdString() + "“ – " + why + ".");
        return;
    }
    // A value beyond the float range of a point would be kept as infinity.
    const float kept[2] = {ExpInputT, ExpInputP};
    // Index i serves the value and its box alike. The fractions need no such test, as they are
    // known to lie within 0 to 1 by now.
    for (int i = 0; i < 2; ++i)
        if (!std::isfinite(kept[i])) {
            y_[i]->setFocus();
            UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                             "Nicht übernommen: „" + y_[i]->text().trimmed().toStdString() +
                                 "“ ist zu groß für einen Messpunkt.");
            return;
        }
    // The limit applies to adding only; in a full list points can still be edited.
    if (!ExpEditMode && ws.ExpCount >= 32767) {
        Beep();
        return;
    }
    // Remembered before the count goes up, because it decides below whether the placeholder row
    // has to go.
    const bool wasEmpty = ws.ExpCount == 0;
    if (!ExpEditMode) {
        ExpCurrentPoint = ws.ExpCount + 1;
        // One element more than points, for the unused element 0: the fifth point needs a size of
        // 6. Assigning {} then clears whatever an earlier, longer list may have left there.
        ws.ExpPoints.resize(static_cast<std::size_t>(ExpCurrentPoint) + 1);
        point(ExpCurrentPoint) = {};
    }
    if (ExpEditMode) ExpCurrentPoint = std::clamp(ExpCurrentPoint, 1, std::max(ws.ExpCount, 1));
    // Taken only after the resize, which may move the elements and would leave an earlier
    // reference dangling.
    wbcore::ExpPointRec& p = point(ExpCurrentPoint);
    p.T = ExpInputT;
    p.P = ExpInputP;
    p.X2L = ExpInputX2L;
    p.X2V = ExpInputX2V;
    if (wasEmpty) grid_->Clear();
    int row = ExpCurrentPoint - 1;
    if (ExpEditMode) {
        grid_->SetText(row, 2, CellNumber(p.T));
        grid_->SetText(row, 3, CellNumber(p.P));
        grid_->SetText(row, 4, CellNumber(p.X2L));
        grid_->SetText(row, 5, CellNumber(p.X2V));
    } else {
        grid_->AddRow(
            QStringLiteral("%1\t\t%2\t%3\t%4\t%5")
                .arg(ExpCurrentPoint)
                .arg(CellNumber(p.T), CellNumber(p.P), CellNumber(p.X2L), CellNumber(p.X2V)));
        // Raised once the point and its row exist. The title and line number after it therefore
        // already name the next point to be added.
        ws.ExpCount += 1;
        R1_->setTitle(QStringLiteral("Hinzufügen von Datensatz #%1").arg(ws.ExpCount + 1));
        row = ws.ExpCount - 1;
        setZeile(ws.ExpCount + 1);
    }
    grid_->SetCurrent(row, 2);
    // SetCurrent can move the focus through Grid_RowColChange, so it is put back on the
    // temperature box for the next entry.
    y_[0]->setFocus();
    changed();
    EnableExpButtons();
}

// Filters the keys typed into a cell and commits the cell on Enter (13). The value counts in the
// stored units, K, kPa and component 2, whatever units the boxes have.
void frmTpxEdit::Grid_KeyPressEdit(int row, int col, int& key) {
    wbcore::WorkbenchState& ws = WS();
    const bool accepted = wbcore::FilterNumericKey(key);
    // Enter has to be let through even if the number filter refuses it. With an empty list there
    // is only the placeholder row, so no key is accepted.
    if (ws.ExpCount <= 0 || (!accepted && key != 13)) {
        key = 0;
        return;
    }
    if (key == 13) {
        key = 0;
        grid_->SetCurrent(row, col);
        if (col >= 2 && col <= 5 && row < ws.ExpCount) {
            wbcore::ExpPointRec& p = point(row + 1);
            // In the order of columns 2 to 5, so col - 2 finds the old value, which is put back if
            // the new one is refused.
            const float kept[4] = {p.T, p.P, p.X2L, p.X2V};
            float v = 0;
            if (!TypedCellValue(*grid_, row, col, kHeads, kept[col - 2], v)) return;
            // The point with the new value must pass the checks of typed points.
            wbcore::ExpPointRec edited = p;
            (col == 2 ? edited.T : col == 3 ? edited.P : col == 4 ? edited.X2L : edited.X2V) = v;
            // Unlike in OKinput_Click, a problem refuses the value here even if it is not tied to
            // one quantity.
            int at = 0;
            if (const std::string why = wbcore::ExpPointProblem(edited, at); !why.empty()) {
                // Fetched before the cell is set back to its old value, since the message quotes
                // what was typed.
                const QString typed = grid_->Text(row, col);
                grid_->SetText(row, col, CellNumber(kept[col - 2]));
                UI().ShowMessage(
                    wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                    PointRefusal("Nicht übernommen", row, kHeads.value(col - 2), typed, why)
                        .toStdString());
                return;
            }
            // The box shows the new value in its own unit, so that a later
            // commit of the boxes stores what the cell holds.
            switch (col) {
                case 2:
                    p.T = ExpInputT = v;
                    RefreshExpInputUnits(0);
                    break;
                case 3:
                    p.P = ExpInputP = v;
                    RefreshExpInputUnits(1);
                    break;
                case 4:
                    p.X2L = ExpInputX2L = v;
                    RefreshExpInputUnits(2);
                    break;
                default:
                    p.X2V = ExpInputX2V = v;
                    RefreshExpInputUnits(2);
            }
            grid_->SetText(row, col, CellNumber(v));
        }
    } else if (key == '.' && ws.DecimalComma != wbcore::kFalse) {
        // Lets the decimal point key enter a comma when numbers are shown with a decimal comma.
        key = ',';
    }
    // Also reached by ordinary accepted keys, not just by Enter, so the points count as unsaved as
    // soon as a figure is typed into a cell.
    changed();
    setZeile(row + 1);
}

// Takes over a changed check box. Value columns are left out because Grid_KeyPressEdit commits
// them on Enter, and the placeholder row is left out because it has no point.
void frmTpxEdit::Grid_AfterEdit(int row, int col) {
    if (col != 1 || row >= WS().ExpCount) return;
    ExpCurrentPoint = row + 1;
    grid_->SetCurrent(row, 1);
    point(ExpCurrentPoint).Active = grid_->Checked(row) ? -1 : 0;
    changed();
}

void frmTpxEdit::cmdAus_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (ws.ExpCount <= 0) {
        Beep();
        return;
    }
    // ExpCurrentPoint may lie beyond the end after rows have been deleted, so it is brought back
    // into the list first.
    ExpCurrentPoint = std::clamp(ExpCurrentPoint, 1, ws.ExpCount);
    wbcore::ExpPointRec& p = point(ExpCurrentPoint);
    p.Active = p.Active == -1 ? 0 : -1;
    grid_->SetChecked(ExpCurrentPoint - 1, p.Active == -1);
    grid_->SetCurrent(ExpCurrentPoint - 1, std::max(grid_->Col(), 0));
    changed();
}

// Sets the selected values to 0 without removing points. The selection is cut down to rows with
// points and to columns 2 to 5: selecting columns 0 to 3 clears T and p, but neither the line
// number nor the check box.
void frmTpxEdit::ZeroSelectedExpCells() {
    wbcore::WorkbenchState& ws = WS();
    const platform::GridSelection s = grid_->Selection();
    bool any = false;
    for (int r = std::max(s.row1, 0); r <= s.row2 && r < ws.ExpCount; ++r)
        for (int c = std::max(s.col1, 2); c <= s.col2 && c <= 5; ++c) {
            wbcore::ExpPointRec& p = point(r + 1);
            (c == 2 ? p.T : c == 3 ? p.P : c == 4 ? p.X2L : p.X2V) = 0;
            any = true;
        }
    // Refills the whole grid, which also moves the selection to the first row.
    FillExpGrid();
    if (any) changed();
}

void frmTpxEdit::cmdErase_Click() {
    wbcore::WorkbenchState& ws = WS();
    // This test is needed although the button is disabled for an empty list, since Grid_KeyDown
    // calls the method directly.
    if (ws.ExpCount <= 0) {
        Beep();
        EnableExpButtons();
        return;
    }
    const platform::GridSelection s = grid_->Selection();
    // Turns grid rows into point numbers: rows 2 to 4 become points 3 to 5. The end is limited to
    // the last point.
    const int first = s.row1 + 1, last = std::min(s.row2 + 1, ws.ExpCount);
    if (s.row2 < 0) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "keine Markierung!");
    } else {
        const std::string q = first == last
                                  ? "Zeile " + std::to_string(first) + " wirklich löschen?"
                                  : "Zeilen " + std::to_string(first) + " bis " +
                                        std::to_string(last) + " wirklich löschen?";
        if (!UI().AskYesNo("WARNUNG", q)) return;
        const int k = last - first + 1;
        // Point n stands at begin() + n because of the unused element 0, and the end of an erased
        // range is exclusive. For points 3 to 5 this removes elements 3, 4 and 5, and k is 3.
        ws.ExpPoints.erase(ws.ExpPoints.begin() + first, ws.ExpPoints.begin() + last + 1);
        ws.ExpCount -= k;
        // Restores the size of count + 1, dropping surplus elements an earlier, longer list may
        // have left behind.
        ws.ExpPoints.resize(static_cast<std::size_t>(ws.ExpCount) + 1);
        changed();
    }
    FillExpGrid();
    if (ws.ExpCount == 0) {
        // FillExpGrid leaves an empty list without rows, so the placeholder is added again and the
        // form returns to add mode, the only one possible without points.
        AddEmptyListRow(grid_);
        ExpEditMode = false;
        setMode(0);
    } else {
        // FillExpGrid has just moved to the first value; this keeps the current cell in the first
        // row and off the number and check columns.
        grid_->SetCurrent(0, std::max(grid_->Col(), 2));
    }
    if (!ExpEditMode) {
        R1_->setTitle(QStringLiteral("Hinzufügen von Zeile #%1").arg(ws.ExpCount + 1));
        setZeile(ws.ExpCount + 1);
    }
    EnableExpButtons();
}

// The consistency test belongs to the gamma-phi concept; the fit adjusts the
// parameters of the concept in use.
void frmTpxEdit::ShowConcept() {
    const bool phiPhi = WS().thermo.models.PhiPhiConcept != wbcore::kFalse;
    cmdKonsTest_->setVisible(!phiPhi);
    cmdFit_->setToolTip(
        phiPhi
            ? QStringLiteral(" Anpassen von k(ij)-Wechselwirkungsparametern an diese exper. Daten ")
            : QStringLiteral(" Anpassen von Aktiv.-koeff.-Parametern an diese exper. Daten "));
}

// To be called whenever the number of points may have changed. Sorting, switching a point off and
// fitting need at least two points, while the remaining commands here need one.
void frmTpxEdit::EnableExpButtons() {
    const int n = WS().ExpCount;
    // The link may be absent, in which case fitting and the consistency test stay disabled.
    const bool fitting = Links().frontends && Links().frontends->FittingAvailable();
    for (QPushButton* b : {cmdTSort_, cmdpSort_, cmdx2Sort_, cmdAus_}) b->setEnabled(n > 1);
    cmdFit_->setEnabled(n > 1 && fitting);
    for (QPushButton* b : {cmdErase_, cmdSave_, cmdChange12_, cmdPrintTpx_}) b->setEnabled(n > 0);
    cmdKonsTest_->setEnabled(n > 0 && fitting);
}

void frmTpxEdit::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Places the window on its first showing only, so that hiding and showing it again leaves it
    // where the user has moved it.
    if (placed_) return;
    placed_ = true;
    PlaceForm(this, Px(20));
}

void frmTpxEdit::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The heads are positioned by hand, not by a layout, and have to follow the grid when the form
    // changes its size.
    placeHeads();
}

// Each head stands over its column, as wide as the column and to the right
// like the values in it (the cells' text margin kept).
void frmTpxEdit::placeHeads() {
    // Converts positions within the grid's viewport into positions within heads_, so that the
    // offset of the cells from the grid's edge is included.
    const int x0 = grid_->x() - heads_->x() + grid_->viewport()->x();
    const int margin =
        grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1;
    int h = 0;
    for (QLabel* l : {B7Nr_, B7_[0], B7_[1], B7_[2], B7_[3]})
        h = std::max(h, l->sizeHint().height());
    heads_->setMinimumHeight(h);
    const std::pair<QLabel*, int> heads[] = {
        {B7Nr_, 0}, {B7_[1], 2}, {B7_[0], 3}, {B7_[2], 4}, {B7_[3], 5}};
    for (const auto& [l, col] : heads) {
        // A head may be wider than its column; it then grows to the left and its right edge stays
        // put. With a column of 104 and a margin of 4 the width is 100, starting at the column's
        // edge; a text of 120 starts 20 further left.
        const int w = std::max(grid_->columnWidth(col) - margin, l->sizeHint().width());
        l->setGeometry(
            x0 + grid_->columnViewportPosition(col) + grid_->columnWidth(col) - margin - w, 0, w,
            h);
    }
}

// Inside the MDI area the enclosing sub-window is closed, so that its frame goes along with the
// form; otherwise the form closes itself.
void frmTpxEdit::closeForm() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// Asks whether unsaved points should be saved. cancel comes back true if the user cancels or if
// saving fails, so the form stays open in both cases. Answering no lets it close and leaves the
// unsaved mark set.
void frmTpxEdit::AskSaveExpData(bool& cancel) {
    wbcore::WorkbenchState& ws = WS();
    cancel = false;
    if (ws.ExpCount <= 0 || ws.ExpUnsaved == wbcore::kFalse) return;
    const wbcore::Answer a =
        UI().AskYesNoCancel(" Experimentelle Daten noch nicht gespeichert", "Speichern?");
    if (a == wbcore::Answer::Cancel) {
        cancel = true;
    } else if (a == wbcore::Answer::Yes) {
        bool failed = false;
        wbcore::SaveExpData(ws, failed, UI());
        if (failed)
            cancel = true;
        else
            ws.ExpUnsaved = wbcore::kFalse;
    }
}

void frmTpxEdit::cmdEsc_Click() {
    bool cancel = false;
    AskSaveExpData(cancel);
    if (!cancel) closeForm();
}

void frmTpxEdit::SortExpPoints(const char* key) {
    if (WS().ExpCount <= 0) {
        Beep();
        return;
    }
    // Reorders the stored points, not just the view, so the grid is refilled and the new order
    // counts as a change to be saved.
    wbcore::SortExpPoints(WS(), key);
    FillExpGrid();
    changed();
}

void frmTpxEdit::cmdTSort_Click() { SortExpPoints("T"); }
void frmTpxEdit::cmdpSort_Click() { SortExpPoints("p"); }
void frmTpxEdit::cmdx2Sort_Click() { SortExpPoints("xL"); }

void frmTpxEdit::cmdChange12_Click() {
    wbcore::SwapExpComponents(WS());
    FillExpGrid();
    if (WS().ExpCount > 0) changed();
}

// Pastes in two passes: the block is first applied to a copy of the points and checked there, and
// only then written to the real ones. A single bad value thus leaves the list as it was.
void frmTpxEdit::cmdClipEinfuegen_Click() {
    wbcore::WorkbenchState& ws = WS();
    const QString text = ClipboardText();
    if (text.isEmpty()) return;
    // Every pasted field must be a number a point holds, or nothing is pasted.
    PastedBlock block;
    if (!ReadPastedBlock(*grid_, text, 5, kHeads, block)) return;
    const int needed = block.rowsNeeded;
    const int before = ws.ExpCount;
    // The points as they would be, checked as typed points before any is kept.
    std::vector<wbcore::ExpPointRec> proposed(
        ws.ExpPoints.begin(),
        ws.ExpPoints.begin() + std::min<std::size_t>(ws.ExpPoints.size(), before + 1));
    // Long enough for the longer of the old list and the list after pasting. With 10 points and a
    // block ending at point 5 it keeps 11 elements; with one ending at point 12 it gets 13.
    proposed.resize(static_cast<std::size_t>(std::max(before, needed)) + 1);
    for (const PastedCell& c : block.cells) {
        wbcore::ExpPointRec& p = proposed[static_cast<std::size_t>(c.row + 1)];
        (c.col == 2 ? p.T : c.col == 3 ? p.P : c.col == 4 ? p.X2L : p.X2V) = c.value;
    }
    // Checks the points from the first row of the block to its last; the others keep their values.
    for (int l = block.row + 1; l <= needed; ++l) {
        const wbcore::ExpPointRec& p = proposed[static_cast<std::size_t>(l)];
        int at = 0;
        const std::string why = wbcore::ExpPointProblem(p, at);
        if (why.empty()) continue;
        const float v[4] = {p.T, p.P, p.X2L, p.X2V};
        // With at below 0 the problem concerns the point as a whole, so the message names neither
        // a column nor a value.
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         PointRefusal("Nichts eingefügt", l - 1, at < 0 ? QString() : kHeads[at],
                                      at < 0 ? QString() : CellNumber(v[at]), why)
                             .toStdString());
        return;
    }
    if (ws.ExpCount < needed) {
        // Shrinking first drops leftovers beyond the count, so the second resize creates fresh
        // points. With 4 points in a vector of 10 and 7 needed, it goes to 5 and then to 8, and
        // points 5 to 7 start empty.
        ws.ExpPoints.resize(static_cast<std::size_t>(ws.ExpCount) + 1);
        ws.ExpPoints.resize(static_cast<std::size_t>(needed) + 1);
        ws.ExpCount = needed;
    }
    grid_->setFocus();
    // Brings the grid to the number of points, so a placeholder row becomes the row of the first
    // point.
    grid_->SetRowCount(ws.ExpCount);
    for (const PastedCell& c : block.cells) {
        wbcore::ExpPointRec& p = point(c.row + 1);
        (c.col == 2 ? p.T : c.col == 3 ? p.P : c.col == 4 ? p.X2L : p.X2V) = c.value;
    }
    // Each cell shows the value kept: the pasted ones and those of new rows.
    for (int l = std::min(block.row, before) + 1; l <= ws.ExpCount; ++l) {
        const wbcore::ExpPointRec& p = point(l);
        grid_->SetText(l - 1, 0, QString::number(l));
        const float v[4] = {p.T, p.P, p.X2L, p.X2V};
        for (int c = 2; c <= 5; ++c) grid_->SetText(l - 1, c, CellNumber(v[c - 2]));
    }
    grid_->SetCurrent(0, 2);
    ExpEditMode = true;
    setMode(1);
    changed();
    EnableExpButtons();
}

void frmTpxEdit::CopyExpGridToClipboard() { SetClipboardText(grid_->BlockText()); }

bool frmTpxEdit::Grid_KeyDown(int keyCode, int shift) {
    // The actions are called directly and not through the buttons, so these methods have to cope
    // with an empty list or clipboard themselves.
    return GridCommandKey(
        keyCode, shift, [this] { CopyExpGridToClipboard(); }, [this] { cmdClipEinfuegen_Click(); },
        [this] { cmdErase_Click(); });
}

// Adjusts the menu to the clipboard and the list just before it appears, as both may have changed
// since it was last open.
void frmTpxEdit::mnuEdit_Click() {
    mnuSubPaste_->setEnabled(!ClipboardText().isEmpty());
    const bool any = WS().ExpCount > 0;
    // The delete entry is a submenu, so it is disabled through the action that opens it.
    mnuSubErase_->menuAction()->setEnabled(any);
    mnuSubCopy_->setEnabled(any);
}

// Builds the table for printing. The number in front of each text is its place on the line: the
// line number stands at 12 and the values follow at 18, 34, 50 and 66, with the heads one place
// further right. Inactive points are printed as well, without a mark.
std::vector<platform::PrintLine> frmTpxEdit::PrintLines() const {
    const wbcore::WorkbenchState& ws = WS();
    // Starts with three empty lines above the table.
    std::vector<platform::PrintLine> L(3);
    const platform::PrintLine rule{{{12, QString(80, QLatin1Char('-'))}}, false};
    L.push_back(rule);
    L.push_back({{{19, QStringLiteral("T/K")},
                  {35, QStringLiteral("p/kPa")},
                  {51, QStringLiteral("xL(2)")},
                  {67, QStringLiteral("xV(2)")}},
                 false});
    L.push_back(rule);
    for (int i = 1; i <= ws.ExpCount; ++i) {
        const wbcore::ExpPointRec& p = point(i);
        L.push_back({{{12, QString::fromStdString(common::PrintInt(i))},
                      {18, PlainText(p.T)},
                      {34, PlainText(p.P)},
                      {50, PlainText(p.X2L)},
                      {66, PlainText(p.X2V)}},
                     false});
    }
    L.push_back(rule);
    return L;
}

void frmTpxEdit::cmdPrintTpx_Click() {
    wbcore::PrintChoice choice;
    choice.Copies = 1;
    if (!UI().ChoosePrinter(choice)) return;
    QString error;
    if (!platform::PrintTextLines(PrintLines(), QStringLiteral("Courier"), 10,
                                  {Q(choice.PrinterName), Q(choice.OutputFile), choice.Copies},
                                  error))
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         error.toStdString());
}

void frmTpxEdit::cmdLoad_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (ws.thermo.mix.NumComponents != 2) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "Nur für 2-Stoff-Gemische möglich.");
    } else {
        bool loaded = false, cancelled = false;
        std::string name;
        // The false asks for the points to be replaced; cmdAdd_Click passes true to append
        // instead. Cancelling leaves the form as it is.
        wbcore::LoadExpData(ws, false, loaded, name, cancelled, UI());
        if (cancelled) return;
        setWindowTitle(QStringLiteral(" experimentelle Daten, File: ") + Q(name));
        lblCompNames_->setText(Q(ws.ExpCaption));
        // Copies for the same reason as in Form_Load: setText writes back into these strings.
        const std::string c1 = ws.ExpComment1, c2 = ws.ExpComment2;
        txtComment1_->setText(Q(c1));
        txtComment2_->setText(Q(c2));
        // Announced directly instead of through changed(), which would mark the freshly loaded
        // points as unsaved.
        Session().Announce(SessionChange::MeasuredPoints);
        FillExpGrid();
        ExpEditMode = true;
        // The points now are those of the file.
        if (loaded) ws.ExpUnsaved = wbcore::kFalse;
    }
    // Also reached after the refusal above, so the mode and the placeholder row match the list in
    // either case.
    if (ws.ExpCount <= 0) {
        grid_->Clear();
        AddEmptyListRow(grid_);
        setMode(0);
    } else {
        setMode(1);
    }
    EnableExpButtons();
}

void frmTpxEdit::cmdAdd_Click() {
    wbcore::WorkbenchState& ws = WS();
    bool loaded = false, cancelled = false;
    std::string name;
    wbcore::LoadExpData(ws, true, loaded, name, cancelled, UI());
    if (cancelled || !loaded) return;
    // Set before FillExpGrid, because Grid_RowColChange reads it to choose between the number of
    // the selected point and that of the next new one.
    ExpEditMode = true;
    optMode_[1]->setChecked(true);
    FillExpGrid();
    R1_->setTitle(
        QStringLiteral("Editieren Datensatz #%1 (von %2)").arg(ExpCurrentPoint).arg(ws.ExpCount));
    // Unlike after loading, the list now differs from the file it came from, so it counts as
    // unsaved.
    changed();
    EnableExpButtons();
}

void frmTpxEdit::cmdSave_Click() {
    bool failed = false;
    wbcore::SaveExpData(WS(), failed, UI());
    // After a failed save the mark stays, so closing with Esc still asks.
    if (!failed) WS().ExpUnsaved = wbcore::kFalse;
}

void frmTpxEdit::cmdFit_Click() {
    // Fetched before closing, and no member is used afterwards, since closing may destroy the
    // form. The points stay available to the fitting because they live in the shared state.
    FrontendLink* frontends = Links().frontends;
    closeForm();
    if (frontends) frontends->ShowFitting(false);
}

void frmTpxEdit::cmdKonsTest_Click() {
    if (MainLink* main = Links().main) main->ConsistencyTest();
}

// Edits measured points of the session's mixture; its buttons follow the
// concept.
bool frmTpxEdit::ClosesOn(SessionChange change) {
    // The points belong to the mixture they were entered for, so they cannot be edited further
    // once it is replaced.
    if (ReplacesMixture(change)) return true;
    // A change of concept or models leaves the points valid; only the test button and the tooltip
    // of the fit have to follow.
    if (change == SessionChange::Concept || change == SessionChange::Models) ShowConcept();
    return false;
}

}  // namespace wb
