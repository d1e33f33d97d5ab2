/*
 * Runs the form in which a list of x-y points is typed, loaded, pasted, changed, printed and
 * drawn. The points live in XyPoints_ with slot 0 spare, so point i has index i and stands in grid
 * row i - 1, while their count is kept in the shared WS().XyPointCount. Commands such as load and
 * erase change points and count first, redraw the grid from them with FillXyGrid, then set the
 * mode and call EnableXyButtons. The two number boxes feed XyInputX and XyInputY, which
 * OKinput_Click appends or writes to the current point, depending on XyEditMode. XyUnsaved_ marks
 * changes not yet written, so that cmdEsc_Click can ask before closing.
 */
#include "workbench/editors/frmManuInput.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/numformat.h"
#include "platform/grid/grid.h"
#include "platform/grid/textprint.h"
#include "wbcore/helpers.h"
#include "wbcore/pointedit.h"
#include "wbcore/xyfile.h"
#include "workbench/diagrams/diagrams.h"
#include "workbench/editors/editorcommon.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/widgets/scrollingpage.h"

namespace wb {

namespace {

// Title of the message boxes that tell why a command was not carried out.
constexpr const char* kNoData = "Ausführung nicht möglich";
// The heads of the value columns 2 and 3, as messages name them.
const QStringList kXyHeads = {QStringLiteral("x"), QStringLiteral("y")};

}  // namespace

// Builds all widgets first and runs Form_Load last, because Form_Load fills the grid, the boxes
// and the option buttons and would meet null pointers before they exist.
frmManuInput::frmManuInput(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmManuInput"));

    // Sizes in twips are minimums; the layouts grow with texts and fonts.
    auto* top = new QHBoxLayout(ScrollingPage(this));
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right);
    left->addWidget(BuildInputFrame());
    left->addWidget(BuildGridHeads());
    left->addWidget(BuildGrid(), 1);
    left->addWidget(BuildCommentFrame());
    cmdEsc_ = EditorButton(this, "cmdEsc", QStringLiteral("Schließen <Esc>"));
    left->addWidget(cmdEsc_, 0, Qt::AlignLeft);
    connect(cmdEsc_, &QPushButton::clicked, this, &frmManuInput::cmdEsc_Click);
    EscClicks(this, cmdEsc_);
    BuildCommandColumn(right);

    Form_Load();
}

// Input frame: add or edit, the line number, the x and y boxes and the commit.
QGroupBox* frmManuInput::BuildInputFrame() {
    R1_ = Named<QGroupBox>(this, "R1");
    auto* r1 = new QGridLayout(R1_);
    // The handler runs for a click of the user; code that changes the mode goes through setMode,
    // which calls the same handler.
    InputModeButtons(R1_, this, optMode_, [this](int i) { optInputMode_Click(i); });
    lblZeile_ = Named<QLabel>(R1_, "lblZeile");
    r1->addWidget(optMode_[0], 0, 0, 1, 2);
    r1->addWidget(optMode_[1], 0, 2, 1, 2);
    r1->addWidget(lblZeile_, 0, 4);
    const char* boxLabels[] = {"x", "y"};
    for (int i = 0; i < 2; ++i) {
        y_[i] = new NumberBox(R1_);
        y_[i]->setObjectName(NumberedName("y", i));
        y_[i]->setMinimumWidth(100);
        // The boxes beside the grid show its decimal sign.
        y_[i]->SetDecimalComma(WS().DecimalComma != 0);
        r1->addWidget(new QLabel(QString::fromUtf8(boxLabels[i]), R1_), 1, 2 * i);
        // The frame has five columns: the y box (i = 1) has its label in column 2 and spans
        // columns 3 and 4, so that it ends flush with the line label above.
        r1->addWidget(y_[i], 1, 2 * i + 1, 1, i == 0 ? 1 : 2);
        // Any change of text, typed or set by code, refreshes XyInputX or XyInputY. OKinput_Click
        // works from these two values, so filling the boxes is enough to prepare a commit.
        connect(y_[i], &QLineEdit::textChanged, this,
                [this, i] { (i == 0 ? XyInputX : XyInputY) = y_[i]->Value(); });
    }
    OKinput_ = EditorButton(R1_, "OKinput", QStringLiteral("Daten in Liste übernehmen <+>"));
    r1->addWidget(OKinput_, 2, 0, 1, 5);
    connect(OKinput_, &QPushButton::clicked, this, &frmManuInput::OKinput_Click);
    // Enter in the y box and "+" in either box thus take the same path as the button, including
    // its range check.
    ChainNumberBoxes(y_, [this] { OKinput_Click(); });
    return R1_;
}

// Column heads over the number, active, x and y columns (placed by placeHeads).
QWidget* frmManuInput::BuildGridHeads() {
    const QFont mono = FixedPitchFont(QStringLiteral("Courier New"), 9);
    heads_ = new QWidget(this);
    lblHead_ = new QLabel(QStringLiteral(" #"), heads_);
    lblHead_->setFont(mono);
    for (int i = 0; i < 2; ++i) {
        xyHead_[i] = new QLabel(QString::fromUtf8(i == 0 ? "x" : "y"), heads_);
        xyHead_[i]->setFont(mono);
        xyHead_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    lblAus_ = new QLabel(QStringLiteral("aus"), heads_);
    lblAus_->setToolTip(QStringLiteral("...schließt Punkte von Zeichnen und Abpeichern aus "));
    return heads_;
}

// The grid of the points; the right button opens the main window's X-Y menu.
platform::Grid* frmManuInput::BuildGrid() {
    grid_ = new platform::Grid(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setMinimumSize(290, Px(2000));
    grid_->RowColChange = [this] { Grid_RowColChange(); };
    grid_->AfterEdit = [this](int r, int c) { Grid_AfterEdit(r, c); };
    grid_->KeyPressEdit = [this](int r, int c, int& k) { Grid_KeyPressEdit(r, c, k); };
    grid_->KeyDown = [this](int k, int s) { return Grid_KeyDown(k, s); };
    grid_->MouseDown = [](int b, const QPoint& pos) {
        // Button 2 is the right one; other buttons get no menu. Both the link to the main window
        // and its menu may be null, and then the click shows nothing.
        if (b != 2) return;
        if (MainLink* main = Links().main)
            if (QMenu* m = main->XyPopupMenu()) m->popup(pos);
    };
    return grid_;
}

// The file comment, three lines high.
QGroupBox* frmManuInput::BuildCommentFrame() {
    fraComment_ = new QGroupBox(QStringLiteral("optionaler File-Kommentar"), this);
    auto* cl = new QVBoxLayout(fraComment_);
    txtComment_ = new QPlainTextEdit(fraComment_);
    txtComment_->setObjectName(QStringLiteral("txtComment"));
    txtComment_->setFixedHeight(3 * txtComment_->fontMetrics().lineSpacing());
    txtComment_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The form's eventFilter sees the keys of this box first and holds back Enter.
    txtComment_->installEventFilter(this);
    cl->addWidget(txtComment_);
    return fraComment_;
}

// Command column: file and list commands, the manipulation frame (hidden
// until asked for) and the drawing frame at the foot.
void frmManuInput::BuildCommandColumn(QVBoxLayout* right) {
    cmdLoad_ = EditorButton(this, "cmdLoad", QStringLiteral("D&aten laden *.XY | *.LRG"));
    right->addWidget(cmdLoad_);
    right->addWidget(BuildSaveFrame());
    BuildListCommands(right);
    right->addWidget(BuildManipulationFrame());
    right->addStretch();
    right->addWidget(BuildDrawFrame());
    connect(cmdLoad_, &QPushButton::clicked, this, &frmManuInput::cmdLoad_Click);
}

// The separator of the XY file and the save command.
QGroupBox* frmManuInput::BuildSaveFrame() {
    auto* fraSep = new QGroupBox(this);
    auto* sepl = new QVBoxLayout(fraSep);
    sepl->addWidget(new QLabel(QStringLiteral("Trennzeichen für XY-Datei"), fraSep));
    cmbSep_ = Named<QComboBox>(fraSep, "cmbSep");
    cmbSep_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    sepl->addWidget(cmbSep_);
    // Form_Activate blocks this signal while it refills the list, so that the handler does not
    // store a passing selection.
    connect(cmbSep_, &QComboBox::currentIndexChanged, this, [this](int) { cmbSep_Click(); });
    cmdSave_ = EditorButton(fraSep, "cmdSave", QStringLiteral("&Speichern *.XY ..."));
    sepl->addWidget(cmdSave_);
    connect(cmdSave_, &QPushButton::clicked, this, &frmManuInput::cmdSave_Click);
    return fraSep;
}

// Paste, rows on and off, erase, sorts, print and the manipulation's opener;
// two hidden buttons take the clipboard copy and the erase of the marked cells.
void frmManuInput::BuildListCommands(QVBoxLayout* right) {
    cmdClipEinfuegen_ =
        EditorButton(this, "cmdClipEinfuegen", QStringLiteral("Einfügen Clipboard"));
    right->addWidget(cmdClipEinfuegen_);
    cmdClipboard_ = EditorButton(this, "cmdClipboard", QStringLiteral("unsichtbar cmdClipboard"));
    // The hidden button still has its click connected below, so that it can be triggered from
    // code; its caption is never on screen.
    cmdClipboard_->hide();
    cmdAus_ = EditorButton(this, "cmdAus", QStringLiteral("Zeile aktiv | inaktiv"),
                           QStringLiteral(" schließt Punkt von Zeichnen und Abspeichern aus "));
    cmdErase_ = EditorButton(this, "cmdErase", QStringLiteral("markierte Zeilen entfernen"));
    right->addWidget(cmdAus_);
    right->addWidget(cmdErase_);
    cmdEraseSelected_ =
        EditorButton(this, "cmdEraseSelected", QStringLiteral("unsichtbar cmdEraseSelected"));
    cmdEraseSelected_->hide();
    XSort_ = EditorButton(this, "XSort", QStringLiteral("&x-Sort"));
    YSort_ = EditorButton(this, "YSort", QStringLiteral("&y-Sort"));
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(XSort_);
    sortRow->addWidget(YSort_);
    right->addLayout(sortRow);
    cmdPrint_ = EditorButton(this, "cmdPrint", QStringLiteral("Liste &drucken"));
    cmdManip_ = EditorButton(this, "cmdManip", QStringLiteral("Zahlen modifizieren"));
    right->addWidget(cmdPrint_);
    right->addWidget(cmdManip_);
    connect(cmdClipEinfuegen_, &QPushButton::clicked, this, &frmManuInput::cmdClipEinfuegen_Click);
    connect(cmdClipboard_, &QPushButton::clicked, this, &frmManuInput::cmdClipboard_Click);
    connect(cmdAus_, &QPushButton::clicked, this, &frmManuInput::cmdAus_Click);
    connect(cmdErase_, &QPushButton::clicked, this, &frmManuInput::cmdErase_Click);
    connect(cmdEraseSelected_, &QPushButton::clicked, this, &frmManuInput::cmdEraseSelected_Click);
    connect(XSort_, &QPushButton::clicked, this, &frmManuInput::XSort_Click);
    connect(YSort_, &QPushButton::clicked, this, &frmManuInput::YSort_Click);
    connect(cmdPrint_, &QPushButton::clicked, this, &frmManuInput::cmdPrint_Click);
    connect(cmdManip_, &QPushButton::clicked, this, &frmManuInput::cmdManip_Click);
}

// The manipulations of the numbers: six formulas, the value W and the
// commands.
QGroupBox* frmManuInput::BuildManipulationFrame() {
    fraManipulation_ = Named<QGroupBox>(this, "fraManipulation");
    auto* ml = new QGridLayout(fraManipulation_);
    // The order is fixed: the index of the button becomes ManipChoice, which is handed to
    // ManipulateXyPoints as the formula's number, and optManip_Click enables W for the indexes 2
    // and 3.
    const char* manip[] = {"y = exp(y)", "y = ln(y)", "y = y * W",
                           "y = y + W",  "y = 1 / y", "x = 1 - x"};
    for (int i = 0; i < 6; ++i) {
        optManip_[i] = Named<QRadioButton>(fraManipulation_, "", QString::fromUtf8(manip[i]));
        optManip_[i]->setObjectName(NumberedName("optManip", i));
        // Three rows of two: formula 3, "y = y + W", lands in row 1, column 1. The row with W
        // follows at row 3.
        ml->addWidget(optManip_[i], i / 2, i % 2);
    }
    GroupOptions(this, optManip_, [this](int i) { optManip_Click(i); });
    lblW_ = new QLabel(QStringLiteral("W = "), fraManipulation_);
    txtW_ = new NumberBox(fraManipulation_);
    txtW_->setObjectName(QStringLiteral("txtW"));
    txtW_->SetDecimalComma(WS().DecimalComma != 0);
    auto* wRow = new QHBoxLayout;
    wRow->addWidget(lblW_);
    wRow->addWidget(txtW_, 1);
    ml->addLayout(wRow, 3, 0, 1, 2);
    cmdExecManip_ = EditorButton(fraManipulation_, "cmdExecManip", QStringLiteral("Ausführen"));
    cmdChangeXY_ = EditorButton(fraManipulation_, "cmdChangeXY", QStringLiteral("x <==> y"),
                                QStringLiteral(" vertauscht x- und y-Spalte "));
    cmdCloseManip_ = EditorButton(fraManipulation_, "cmdCloseManip", QStringLiteral("Schließen"));
    ml->addWidget(cmdExecManip_, 4, 0);
    ml->addWidget(cmdChangeXY_, 4, 1);
    ml->addWidget(cmdCloseManip_, 5, 0, 1, 2);
    connect(cmdExecManip_, &QPushButton::clicked, this, &frmManuInput::cmdExecManip_Click);
    connect(cmdChangeXY_, &QPushButton::clicked, this, &frmManuInput::cmdChangeXY_Click);
    connect(cmdCloseManip_, &QPushButton::clicked, this, &frmManuInput::cmdCloseManip_Click);
    return fraManipulation_;
}

// Drawing into the 2D diagram, as a curve or as points.
QGroupBox* frmManuInput::BuildDrawFrame() {
    fraDraw_ = new QGroupBox(this);
    auto* dl = new QGridLayout(fraDraw_);
    cmdDrawManu_ = EditorButton(fraDraw_, "cmdDrawManu", QStringLiteral("&Zeichnen"));
    optIsPoints_[0] = Named<QRadioButton>(fraDraw_, "optIsPoints0", QStringLiteral("als Kurve"));
    optIsPoints_[1] = Named<QRadioButton>(fraDraw_, "optIsPoints1", QStringLiteral("als Punkte"));
    dl->addWidget(cmdDrawManu_, 0, 0, 2, 1);
    dl->addWidget(optIsPoints_[0], 0, 1);
    dl->addWidget(optIsPoints_[1], 1, 1);
    // Grouped without a handler: the choice is read when cmdDrawManu_Click runs.
    GroupOptions(this, optIsPoints_);
    connect(cmdDrawManu_, &QPushButton::clicked, this, &frmManuInput::cmdDrawManu_Click);
    return fraDraw_;
}

// Puts the form into its start state: an empty list, add mode and nothing unsaved. The count must
// be zero before EnableXyButtons and setMode run, since both decide by it.
void frmManuInput::Form_Load() {
    wbcore::WorkbenchState& ws = WS();
    designSize_ = QSize(Px(7380), Px(8700));
    resize(sizeHint());
    setWindowTitle(QStringLiteral("manuelle Dateneingabe"));
    txtW_->setText(QStringLiteral(" 1"));
    lblZeile_->clear();

    // The columns come before placeHeads, which reads their positions and widths. They are number,
    // active flag, x and y.
    grid_->SetColumns({Px(500), Px(400), Px(1565), Px(1565)}, 2);
    placeHeads();
    grid_->SetGridFont(QStringLiteral("Courier New"), 9);
    grid_->SetCheckColumn(1);
    grid_->Clear();

    fraManipulation_->hide();
    // The count belongs to the shared state, so opening this form also empties the list for other
    // readers of that count.
    ws.XyPointCount = 0;
    // Two slots, the spare one and point 1, so that index 1 is valid even while the list is empty.
    XyPoints_.assign(2, {});
    EnableXyButtons();
    optIsPoints_[1]->setChecked(true);
    XyEditMode = false;
    setMode(0);
    XyUnsaved_ = false;
    ws.XyFileName.clear();
    R1_->setTitle(QStringLiteral("Hinzufügen von Zeile #%1").arg(ws.XyPointCount + 1));
    lblZeile_->setText(QStringLiteral("Zeile %1").arg(ws.XyPointCount + 1));
    AddEmptyListRow(grid_);
    optManip_[0]->setChecked(true);
    // Called directly because setChecked emits no click; formula 0 has no W, so the W box starts
    // disabled.
    optManip_Click(0);
    y_[0]->setText(QStringLiteral(" 0"));
    y_[1]->setText(QStringLiteral(" 0"));
    Form_Activate();
}

// Refreshes the separator list on showing and on activation, as another window may have changed
// the shared separator meanwhile. The event still goes on to QWidget.
bool frmManuInput::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) Form_Activate();
    return QWidget::event(e);
}

// Rebuilds the separator list from the shared setting. It may run any number of times, as it
// starts by clearing the list.
void frmManuInput::Form_Activate() {
    const std::string sep = WS().ListSeparator;
    // Without the blocker, filling the empty list would select entry 0 and cmbSep_Click would
    // overwrite the shared separator with a semicolon before the right entry is chosen.
    QSignalBlocker block(cmbSep_);
    cmbSep_->clear();
    cmbSep_->addItems(
        {QStringLiteral("Semikolon"), QStringLiteral("Komma"), QStringLiteral("Tab")});
    cmbSep_->setCurrentIndex(sep == "," ? 1 : sep == "\t" ? 2 : 0);
    block.unblock();
    // Stores the selection explicitly, as the signal was blocked. A separator outside the three
    // choices was shown as entry 0 and becomes ";" here.
    cmbSep_Click();
}

void frmManuInput::cmbSep_Click() {
    static const char* seps[] = {";", ",", "\t"};
    const int i = cmbSep_->currentIndex();
    // An empty combo box reports index -1, which leaves the setting as it is. The order of seps
    // must match the entries added in Form_Activate.
    if (i >= 0 && i < 3) WS().ListSeparator = seps[i];
}

// Sizes the vector for n points plus the spare slot 0, but never below two slots: n = 5 gives 6, n
// = 0 gives 2. New slots are value-initialised; a smaller n drops the points behind it.
void frmManuInput::resizePoints(int n) {
    XyPoints_.resize(static_cast<std::size_t>(std::max(n, 1)) + 1);
}

// Switches the mode from code. Checking a radio button this way emits no click, so the handler is
// called by hand to set XyEditMode, the boxes and the labels.
void frmManuInput::setMode(int index) {
    optMode_[index]->setChecked(true);
    optInputMode_Click(index);
}

// Shows a point in the boxes, with the locale's decimal sign. Through textChanged this also sets
// XyInputX and XyInputY, so that a commit without further typing writes the same point back.
void frmManuInput::setBoxes(const wbcore::CurvePointRec& p) {
    y_[0]->setText(LocaleNumber(PlainText(p.X)));
    y_[1]->setText(LocaleNumber(PlainText(p.Y)));
}

void frmManuInput::optInputMode_Click(int index) {
    const int n = WS().XyPointCount;
    // An empty list has nothing to edit, so a request for edit mode turns into add mode and the
    // radio button is set back to agree with it.
    if (n <= 0) {
        index = 0;
        optMode_[0]->setChecked(true);
    }
    // Set before Grid_RowColChange, which chooses its title and line label by this flag.
    XyEditMode = index == 1;
    if (XyEditMode) {
        // Loads the point of the grid's current row into the boxes; without it they would still
        // hold the values of add mode, and a commit would overwrite the point with them.
        Grid_RowColChange();
        R1_->setTitle(QStringLiteral("Eingabe-Modus = Editieren"));
        y_[0]->setFocus();
    } else {
        y_[0]->setText(QStringLiteral("0"));
        y_[1]->setText(QStringLiteral("0"));
        // Form_Load comes through here before the form is shown, and then the focus is left alone.
        if (isVisible()) y_[0]->setFocus();
        R1_->setTitle(QStringLiteral("Eingabe-Modus = Hinzufügen"));
        lblZeile_->setText(QStringLiteral(" Zeile %1").arg(n + 1));
    }
}

bool frmManuInput::eventFilter(QObject* obj, QEvent* e) {
    if (obj == txtComment_ && e->type() == QEvent::KeyPress) {
        // Returning true swallows the key press before the text box gets it; other keys take the
        // normal path.
        const int k = static_cast<QKeyEvent*>(e)->key();
        return k == Qt::Key_Return || k == Qt::Key_Enter;  // the comment stays one line
    }
    return QWidget::eventFilter(obj, e);
}

void frmManuInput::OKinput_Click() {
    wbcore::WorkbenchState& ws = WS();
    // A value beyond the float range of a point would be kept as infinity.
    for (int i = 0; i < 2; ++i) {
        float v = 0;
        // Both values are tested before anything is written, so a refused y leaves no half-changed
        // point. The focus goes to the box at fault.
        if (!common::RoundToSingle(i == 0 ? XyInputX : XyInputY, v)) {
            y_[i]->setFocus();
            UI().ShowMessage(wbcore::MsgIcon::Critical, kNoData,
                             "Nicht übernommen: „" + y_[i]->text().trimmed().toStdString() +
                                 "“ ist zu groß (Betrag höchstens 3.4E+38).");
            return;
        }
    }
    // Adding stops at 32767 points, the same limit as for a pasted block. Editing adds no row and
    // stays possible in a full list.
    if (!XyEditMode && ws.XyPointCount >= 32767) {
        Beep();
        return;
    }
    const bool wasEmpty = ws.XyPointCount == 0;
    if (!XyEditMode) {
        XyCurrentPoint = ws.XyPointCount + 1;
        resizePoints(XyCurrentPoint);
        // Clears the slot in case it existed before, as slot 1 does in an empty list, so that a
        // new point starts active.
        XyPoints_[static_cast<std::size_t>(XyCurrentPoint)] = {};
    }
    // The current point may lie behind the end after rows were removed. The inner max keeps the
    // upper bound at 1 or more, because std::clamp needs a range that is not reversed.
    if (XyEditMode) XyCurrentPoint = std::clamp(XyCurrentPoint, 1, std::max(ws.XyPointCount, 1));
    wbcore::CurvePointRec& p = XyPoints_[static_cast<std::size_t>(XyCurrentPoint)];
    // Only X and Y are written, so an edited point keeps its active flag in Z.
    p.X = static_cast<float>(XyInputX);
    p.Y = static_cast<float>(XyInputY);
    // Removes the placeholder row of the empty list; otherwise the first point would stand below
    // it and grid rows would no longer match the points.
    if (wasEmpty) grid_->Clear();
    if (XyEditMode) {
        grid_->SetText(XyCurrentPoint - 1, 2, CellNumber(p.X));
        grid_->SetText(XyCurrentPoint - 1, 3, CellNumber(p.Y));
        R1_->setTitle(QStringLiteral("Eingabe-Modus = Editieren"));
        lblZeile_->setText(QStringLiteral("Zeile %1").arg(XyCurrentPoint));
    } else {
        // The empty field between the two tabs is the check column, which stays unticked for a new
        // point.
        grid_->AddRow(QStringLiteral("%1\t\t%2\t%3")
                          .arg(XyCurrentPoint)
                          .arg(CellNumber(p.X), CellNumber(p.Y)));
        // Raised before SetCurrent, because Grid_RowColChange limits the current point to this
        // count and would otherwise stop one row short.
        ws.XyPointCount += 1;
        R1_->setTitle(QStringLiteral("Eingabe-Modus = Hinzufügen"));
        lblZeile_->setText(QStringLiteral("Zeile %1").arg(ws.XyPointCount + 1));
        grid_->SetCurrent(ws.XyPointCount - 1, std::max(grid_->Col(), 2));
    }
    EnableXyButtons();
    XyUnsaved_ = true;
    y_[0]->setFocus();
}

// Makes the grid's row the current point and copies it into the boxes, in both modes. In add mode
// the label still names line n + 1, since a commit there appends and does not change the row
// shown.
void frmManuInput::Grid_RowColChange() {
    const int n = WS().XyPointCount;
    if (n <= 0) return;
    // Grid rows count from 0 and points from 1. The clamp covers a grid without a current row: row
    // -1 gives point 1.
    XyCurrentPoint = std::clamp(grid_->Row() + 1, 1, n);
    setBoxes(XyPoints_[static_cast<std::size_t>(XyCurrentPoint)]);
    // The active flag changes only through the check column and the toggle.
    if (XyEditMode) {
        R1_->setTitle(QStringLiteral("Eingabe-Modus = Editieren"));
        lblZeile_->setText(QStringLiteral(" Zeile %1").arg(XyCurrentPoint));
    } else {
        lblZeile_->setText(QStringLiteral(" Zeile %1").arg(n + 1));
    }
    const int col = grid_->Col();
    // Columns 2 and 3 belong to boxes 0 and 1, so a click on a y cell puts the cursor into the y
    // box.
    if (col == 2 || col == 3) y_[col - 2]->setFocus();
}

// Takes over a tick in column 1; edits in x and y are handled by Grid_KeyPressEdit. The row test
// leaves out the placeholder row of an empty list, which has no point behind it.
void frmManuInput::Grid_AfterEdit(int row, int col) {
    if (col != 1 || row >= WS().XyPointCount) return;
    XyCurrentPoint = row + 1;
    grid_->SetCurrent(row, col);
    // Z is -1 for a point switched off and 0 for an active one; a ticked box means off, as the
    // head "aus" says.
    XyPoints_[static_cast<std::size_t>(XyCurrentPoint)].Z = grid_->Checked(row) ? -1 : 0;
    XyUnsaved_ = true;
}

// Filters the keys typed into a cell; setting key to 0 swallows one. Enter checks the text and
// stores it in the point, while other accepted keys pass on to the cell.
void frmManuInput::Grid_KeyPressEdit(int row, int col, int& key) {
    const bool accepted = wbcore::FilterNumericKey(key);
    // An empty list takes no keys, as its one row is a placeholder. Enter is let through even when
    // the numeric filter refuses it.
    if (WS().XyPointCount <= 0 || (!accepted && key != 13)) {
        key = 0;
        return;
    }
    if (key == 13) {
        key = 0;
        grid_->SetCurrent(row, col);
        if ((col == 2 || col == 3) && row < WS().XyPointCount) {
            wbcore::CurvePointRec& p = XyPoints_[static_cast<std::size_t>(row + 1)];
            float& kept = col == 2 ? p.X : p.Y;
            float v = 0;
            // The check writes to v and not to the point, so a refused text leaves the kept value
            // unchanged. It also returns before the list is marked as unsaved.
            if (!TypedCellValue(*grid_, row, col, kXyHeads, kept, v)) return;
            kept = v;
            // Keeps the box in step with the cell, so that a later commit in edit mode does not
            // bring back the old number.
            y_[col - 2]->setText(LocaleNumber(PlainText(v)));
            grid_->SetText(row, col, CellNumber(v));
        }
    } else if (WS().DecimalComma != wbcore::kFalse && key == '.') {
        // The decimal point of the keyboard becomes a comma when the locale uses one: typing 1.5
        // gives 1,5.
        key = ',';
    }
    // Accepted characters get here as well as Enter, so the list counts as unsaved from the first
    // digit typed.
    XyUnsaved_ = true;
    lblZeile_->setText(QStringLiteral("Zeile %1").arg(row + 1));
}

// Delete removes whole rows through cmdErase_Click and so asks first; setting only the marked
// cells to zero is done by cmdEraseSelected_Click.
bool frmManuInput::Grid_KeyDown(int keyCode, int shift) {
    return GridCommandKey(
        keyCode, shift, [this] { cmdClipboard_Click(); }, [this] { cmdClipEinfuegen_Click(); },
        [this] { cmdErase_Click(); });
}

// Toggles the active flag of the current point and ticks or clears its grid row to match. X and Y
// stay, so the point can be switched on again.
void frmManuInput::cmdAus_Click() {
    const int n = WS().XyPointCount;
    if (n <= 0) {
        Beep();
        return;
    }
    XyCurrentPoint = std::clamp(XyCurrentPoint, 1, n);
    wbcore::CurvePointRec& p = XyPoints_[static_cast<std::size_t>(XyCurrentPoint)];
    p.Z = p.Z == -1 ? 0 : -1;
    grid_->SetChecked(XyCurrentPoint - 1, p.Z == -1);
    grid_->SetCurrent(XyCurrentPoint - 1, std::max(grid_->Col(), 0));
    XyUnsaved_ = true;
}

// Removes the marked rows after a question and redraws the grid, which also renumbers the
// remaining points. An emptied list falls back to add mode with its placeholder row.
void frmManuInput::cmdErase_Click() {
    wbcore::WorkbenchState& ws = WS();
    const int n = ws.XyPointCount;
    if (n <= 0) {
        Beep();
        EnableXyButtons();
        return;
    }
    const platform::GridSelection s = grid_->Selection();
    // Turns the marked grid rows into point numbers and cuts the end to the list. An end row of -1
    // gives b = 0, which counts as no selection.
    const int a = s.row1 + 1, b = std::min(s.row2 + 1, n);
    if (b <= 0) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, kNoData, "keine Markierung!");
    } else {
        const std::string q = a == b ? "Zeile " + std::to_string(a) + " wirklich entfernen?"
                                     : "Zeilen " + std::to_string(a) + " bis " + std::to_string(b) +
                                           " wirklich entfernen?";
        if (!UI().AskYesNo("WARNUNG", q)) return;
        // Thanks to the spare slot the point numbers serve directly as offsets. Rows 1 to 2 of 5
        // points give a = 2 and b = 3: indexes 2 and 3 go, and the count becomes 5 - 2 = 3.
        XyPoints_.erase(XyPoints_.begin() + a, XyPoints_.begin() + b + 1);
        ws.XyPointCount = n - (b - a + 1);
        // Removing every point leaves just the spare slot; this gives index 1 back, on which the
        // code for an empty list relies.
        resizePoints(ws.XyPointCount);
        XyUnsaved_ = true;
    }
    FillXyGrid();
    if (ws.XyPointCount > 0) {
        grid_->SetCurrent(0, std::max(grid_->Col(), 2));
    } else {
        AddEmptyListRow(grid_);
        XyEditMode = false;
        setMode(0);
        lblZeile_->setText(QStringLiteral("Zeile 1"));
    }
    EnableXyButtons();
}

void frmManuInput::cmdEraseSelected_Click() { ZeroSelectedXyCells(); }

// Sets the marked x and y cells to 0 and keeps their rows. The loops cut the selection to existing
// points and to columns 2 and 3, so marked numbers or ticks are not touched.
void frmManuInput::ZeroSelectedXyCells() {
    const int n = WS().XyPointCount;
    const platform::GridSelection s = grid_->Selection();
    bool any = false;
    for (int r = std::max(s.row1, 0); r <= s.row2 && r < n; ++r)
        for (int k = std::max(s.col1, 2); k <= s.col2 && k <= 3; ++k) {
            wbcore::CurvePointRec& p = XyPoints_[static_cast<std::size_t>(r + 1)];
            (k == 2 ? p.X : p.Y) = 0;
            any = true;
        }
    FillXyGrid();
    // A selection without any value cell changes nothing and leaves the saved state as it was.
    if (any) XyUnsaved_ = true;
}

// Rebuilds the grid from XyPoints_, so points and count must be final before the call. An empty
// list leaves no row at all; callers that can empty it add the placeholder row themselves.
void frmManuInput::FillXyGrid() {
    const int n = WS().XyPointCount;
    grid_->Clear();
    for (int i = 1; i <= n; ++i) {
        const wbcore::CurvePointRec& p = XyPoints_[static_cast<std::size_t>(i)];
        grid_->AddRow(QStringLiteral("%1\t\t%2\t%3").arg(i).arg(CellNumber(p.X), CellNumber(p.Y)));
        grid_->SetChecked(i - 1, p.Z == -1);
    }
    if (n > 0) {
        grid_->SetCurrent(0, 2);
        // Called directly so that the boxes show the new first point even if the current cell is
        // the same as before.
        Grid_RowColChange();
    }
}

// Matches the buttons to the count and announces the points to the rest of the session, so it has
// to follow each change of the count. Sorting, switching rows off and the choice of curve or
// points need at least two points.
void frmManuInput::EnableXyButtons() {
    const int n = WS().XyPointCount;
    for (QPushButton* b : {cmdSave_, cmdErase_, cmdManip_, cmdChangeXY_, cmdPrint_})
        b->setEnabled(n > 0);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdAus_, XSort_, YSort_, optIsPoints_[0], optIsPoints_[1]})
        w->setEnabled(n > 1);
    Session().Announce(SessionChange::MeasuredPoints);
    // Drawing needs the 2D diagram window.
    cmdDrawManu_->setEnabled(Links().graph2d != nullptr);
}

void frmManuInput::closeForm() {
    // As an MDI child the form sits inside a sub-window, which is closed together with it; a form
    // standing alone closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// Asks whether to save before closing and sets cancel when the form must stay open. "No" leaves
// cancel false and the changes are dropped.
void frmManuInput::XYSaveFrage(bool& cancel) {
    cancel = false;
    const wbcore::Answer a = UI().AskYesNoCancel(
        "WARNUNG", "Die Daten wurden noch nicht gespeichert.\r\n\r\nJetzt speichern?");
    if (a == wbcore::Answer::Cancel) {
        cancel = true;
    } else if (a == wbcore::Answer::Yes) {
        const bool written = wbcore::WriteXyFile(WS(), Utf8(txtComment_->toPlainText()), XyPoints_,
                                                 cancel, UI(), &Beep);
        if (written)
            XyUnsaved_ = false;
        else
            cancel = true;  // a failed write keeps the points on screen
    }
}

void frmManuInput::cmdEsc_Click() {
    bool cancel = false;
    // An empty list is closed without a question, even if its points were just removed.
    if (XyUnsaved_ && WS().XyPointCount > 0) XYSaveFrage(cancel);
    if (!cancel) closeForm();
}

void frmManuInput::cmdLoad_Click() {
    wbcore::WorkbenchState& ws = WS();
    std::string comment, title;
    // The file is read into a local list, so a cancelled load returns before XyPoints_ is
    // replaced.
    std::vector<wbcore::CurvePointRec> pts;
    bool cancelled = false;
    wbcore::ReadXyFile(ws, comment, pts, title, cancelled, UI());
    if (cancelled) return;
    XyPoints_ = std::move(pts);
    // Brings the vector to the count that came with the file, plus the spare slot, so that the
    // indexes 1 to count are valid.
    resizePoints(ws.XyPointCount);
    txtComment_->setPlainText(Q(comment));
    setWindowTitle(QStringLiteral("geladen: ") + Q(title));
    FillXyGrid();
    if (ws.XyPointCount > 0) {
        grid_->SetCurrent(0, 2);
        XyEditMode = true;
        // Needs the count and the filled grid: the handler would force add mode on an empty list,
        // and it loads the boxes from the current row.
        setMode(1);
        lblZeile_->setText(QStringLiteral("Zeile 1"));
    } else {
        AddEmptyListRow(grid_);
        setMode(0);
    }
    EnableXyButtons();
}

void frmManuInput::cmdSave_Click() {
    bool cancelled = false;
    // The mark is cleared only after a successful write; a cancelled or failed one leaves the
    // points unsaved.
    if (wbcore::WriteXyFile(WS(), Utf8(txtComment_->toPlainText()), XyPoints_, cancelled, UI(),
                            &Beep))
        XyUnsaved_ = false;
}

void frmManuInput::cmdManip_Click() {
    fraManipulation_->setVisible(!fraManipulation_->isVisible());
}
void frmManuInput::cmdCloseManip_Click() { fraManipulation_->hide(); }

void frmManuInput::optManip_Click(int index) {
    // Remembered for cmdExecManip_Click. W takes part in formulas 2 (y * W) and 3 (y + W), so its
    // box is enabled for these alone.
    ManipChoice = index;
    txtW_->setEnabled(index == 2 || index == 3);
    lblW_->setEnabled(index == 2 || index == 3);
}

void frmManuInput::cmdExecManip_Click() {
    ManipValue = txtW_->Value();
    std::string error;
    // A refusal, such as a formula that does not suit the data, comes back with its reason in
    // error; the grid is then not refilled.
    if (!wbcore::ManipulateXyPoints(XyPoints_, WS().XyPointCount, ManipChoice, ManipValue, error)) {
        UI().ShowMessage(
            wbcore::MsgIcon::Critical, kNoData,
            error + "\r\nMit den vorliegenden Daten ist diese Aktion nicht ausführbar.");
        return;
    }
    FillXyGrid();
    if (WS().XyPointCount > 0) XyUnsaved_ = true;
}

void frmManuInput::Sort(bool byY) {
    const int n = WS().XyPointCount;
    if (n <= 0) {
        Beep();
        return;
    }
    // The count is passed along because the vector also holds the spare slot 0. Since FillXyGrid
    // numbers the rows by position, the sorted points are numbered anew.
    wbcore::SortXyPoints(XyPoints_, n, byY);
    FillXyGrid();
    grid_->SetCurrent(0, std::max(grid_->Col(), 2));
    XyUnsaved_ = true;
}

void frmManuInput::XSort_Click() { Sort(false); }
void frmManuInput::YSort_Click() { Sort(true); }

void frmManuInput::cmdChangeXY_Click() {
    const int n = WS().XyPointCount;
    for (int i = 1; i <= n; ++i) {
        wbcore::CurvePointRec& p = XyPoints_[static_cast<std::size_t>(i)];
        // Only the coordinates change places; the flag in Z stays with its point.
        std::swap(p.X, p.Y);
    }
    FillXyGrid();
    if (n > 0) {
        grid_->SetCurrent(0, std::max(grid_->Col(), 2));
        XyUnsaved_ = true;
    }
}

// Pastes a block at the grid's current cell, overwriting existing points and adding rows as
// needed, then goes to edit mode at the first point. A refused block returns before anything has
// changed.
void frmManuInput::cmdClipEinfuegen_Click() {
    wbcore::WorkbenchState& ws = WS();
    const QString text = ClipboardText();
    if (text.isEmpty()) return;
    // Every pasted field must be a number a point holds, or nothing is pasted.
    PastedBlock block;
    if (!ReadPastedBlock(*grid_, text, 3, kXyHeads, block)) return;
    const int needed = block.rowsNeeded;
    const int before = ws.XyPointCount;
    // A block inside the list changes no count. Four lines pasted at row 2 of a list with 3 points
    // need 6 rows, so the vector grows to 7 slots and the count to 6.
    if (ws.XyPointCount < needed) {
        resizePoints(ws.XyPointCount);
        XyPoints_.resize(static_cast<std::size_t>(needed) + 1);
        ws.XyPointCount = needed;
    }
    grid_->setFocus();
    // The rows must exist before the loops below write their texts.
    grid_->SetRowCount(ws.XyPointCount);
    for (const PastedCell& c : block.cells) {
        wbcore::CurvePointRec& p = XyPoints_[static_cast<std::size_t>(c.row + 1)];
        (c.col == 2 ? p.X : p.Y) = c.value;
    }
    // Each cell shows the value kept: the pasted ones and those of new rows.
    for (int r = std::min(block.row, before) + 1; r <= ws.XyPointCount; ++r) {
        const wbcore::CurvePointRec& p = XyPoints_[static_cast<std::size_t>(r)];
        grid_->SetText(r - 1, 0, QString::number(r));
        grid_->SetText(r - 1, 2, CellNumber(p.X));
        grid_->SetText(r - 1, 3, CellNumber(p.Y));
    }
    grid_->SetCurrent(0, 2);
    XyEditMode = true;
    // Comes after the count was raised, as edit mode is refused for an empty list, and after
    // SetCurrent, whose row it loads into the boxes.
    setMode(1);
    lblZeile_->setText(QStringLiteral("Zeile 1"));
    XyUnsaved_ = true;
    EnableXyButtons();
}

void frmManuInput::cmdClipboard_Click() { SetClipboardText(grid_->BlockText()); }

// Builds the printed list: a heading, column heads between rules and one line for each point.
// Points switched off are printed too, without a mark.
std::vector<platform::PrintLine> frmManuInput::PrintLines() const {
    const wbcore::WorkbenchState& ws = WS();
    QString date;
    const QString file = Q(ws.XyFileName);
    // Without a file name the list is dated with the present time; otherwise with the file's last
    // change, which says nothing of edits made since.
    if (file.isEmpty()) {
        const QDateTime now = QDateTime::currentDateTime();
        date = now.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", ") +
               now.toString(QStringLiteral("hh:mm"));
    } else {
        date = QFileInfo(file).lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    }
    date += QStringLiteral(" Uhr");
    std::vector<platform::PrintLine> L(3);
    if (file.isEmpty()) {
        L.push_back({{{13, QStringLiteral("Liste XY-Daten vom ") + date}}, false});
        L.emplace_back();
    } else {
        L.push_back({{{13, QStringLiteral("Liste von XY-Datenfile ") + file.toUpper()}}, false});
        L.emplace_back();
        L.push_back({{{13, date}}, false});
    }
    L.emplace_back();
    // The rule starts at 12, where the line numbers start, and is used three times: around the
    // heads and below the last point.
    const platform::PrintLine rule{{{12, QString(35, QLatin1Char('-'))}}, false};
    L.push_back(rule);
    L.push_back({{{21, QStringLiteral("X")}, {34, QStringLiteral("Y")}}, false});
    L.push_back(rule);
    for (int i = 1; i <= ws.XyPointCount; ++i) {
        const wbcore::CurvePointRec& p = XyPoints_[static_cast<std::size_t>(i)];
        L.push_back({{{12, QString::fromStdString(common::PrintInt(i))},
                      {20, PlainText(p.X)},
                      {33, PlainText(p.Y)}},
                     false});
    }
    L.push_back(rule);
    return L;
}

void frmManuInput::cmdPrint_Click() {
    // The printer dialog; without a printer it offers a PDF file.
    wbcore::PrintChoice choice;
    choice.Copies = 1;
    // Leaving the dialog without a choice ends the command silently.
    if (!UI().ChoosePrinter(choice)) return;
    QString error;
    if (!platform::PrintTextLines(PrintLines(), QStringLiteral("Courier New"), 10,
                                  {Q(choice.PrinterName), Q(choice.OutputFile), choice.Copies},
                                  error))
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         error.toStdString());
}

// Draws the active points into the 2D diagram. A loaded diagram is drawn into as it stands and
// needs one active point; otherwise a new frame is made from the range of the points, which takes
// at least two.
void frmManuInput::cmdDrawManu_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (ws.XyPointCount <= 0) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, kNoData, "leere Datenliste");
        return;
    }
    wbcore::PointSet points(2);
    wbcore::FillActivePointSet(XyPoints_, ws.XyPointCount, points);
    // FillActivePointSet leaves the number of active points in the X of element 0, the slot that
    // holds no point.
    const int m = static_cast<int>(points[0].X);
    // One point makes no curve, so the choice is switched to points before DrawAsCurve reads it.
    if (m == 1) optIsPoints_[1]->setChecked(true);
    DrawAsCurve = optIsPoints_[0]->isChecked();
    Diagram2DLink* link = Links().graph2d;
    if (!link) return;
    // Captures by reference and is called only inside this method, while points and link still
    // exist.
    auto draw = [&] {
        DrawAsCurve ? link->DrawManualCurve(points) : link->DrawManualPoints(points, nullptr);
    };
    if (link->Loaded()) {
        if (m == 0) {
            UI().ShowMessage(wbcore::MsgIcon::Critical, kNoData,
                             "Mindestens 1 aktiver Punkt notwendig!");
            return;
        }
        draw();
        return;
    }
    if (m < 2) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, kNoData,
                         "Mindestens 2 aktive Punkte notwendig!");
        return;
    }
    const wbdiag::Diagram2DFrame frame{wbcore::ManualPointRange(points),
                                       "experimentelle Punkte y(T)", "T / K", "y"};
    // The order matters here: the window is shown and placed, then prepared, and the points are
    // drawn last. A null window means there is nothing to draw into.
    if (QWidget* graph = link->ShowForXyEditor(frame)) {
        // At the top, its right edge 80 twips from the right edge.
        QWidget* top = graph;
        // As an MDI child the diagram has to be moved by its sub-window; moving the inner widget
        // would shift it within its frame.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(graph->parentWidget())) top = sub;
        const int room = top->parentWidget() ? top->parentWidget()->width()
                         : top->screen()     ? top->screen()->availableGeometry().width()
                                             : top->width();
        // The max keeps the left edge in view when the window is wider than the room. With neither
        // parent nor screen the room equals the window's own width, and it lands at 0.
        top->move(std::max(0, room - top->width() - Px(80)), 0);
        link->PrepareForXyEditor();
        draw();
        graph->setFocus();
    }
}

void frmManuInput::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Places the form on its first showing only, so that a position chosen later by the user
    // survives hiding and showing. This waits for the show event because the sub-window around the
    // form does not exist in the constructor.
    if (placed_) return;
    placed_ = true;
    PlaceForm(this, Px(200), Px(300));
}

void frmManuInput::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeHeads();
}

// The heads stand over the grid's columns: "#" over the number, "aus" over
// the check column, x and y right-aligned over theirs.
void frmManuInput::placeHeads() {
    // Start of the grid's cell area in the coordinates of heads_: the distance between the two
    // widgets plus the viewport's offset inside the grid.
    const int x0 = grid_->x() - heads_->x() + grid_->viewport()->x();
    const auto at = [&](int col) { return x0 + grid_->columnViewportPosition(col); };
    int h = 0;
    for (QLabel* l : {lblHead_, lblAus_, xyHead_[0], xyHead_[1]}) {
        l->adjustSize();
        h = std::max(h, l->height());
    }
    // Labels outside a layout give their parent no size, so the row would collapse without this
    // height.
    heads_->setMinimumHeight(h);
    lblHead_->move(std::max(0, at(0)), 0);
    lblAus_->move(at(1), 0);
    for (int i = 0; i < 2; ++i) {
        // The 6 pixels keep the right-aligned letter off the column's edge: a column of 104 gives
        // a label of 98. A column narrower than the text keeps the label's own width, so the
        // letter is not cut.
        const int w = grid_->columnWidth(2 + i) - 6;
        xyHead_[i]->setGeometry(at(2 + i), 0, std::max(w, xyHead_[i]->width()), h);
    }
}

}  // namespace wb
