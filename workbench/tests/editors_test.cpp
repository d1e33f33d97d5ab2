// The two point editors driven through their controls, off screen, with
// scripted dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <tuple>

#include "common/textfile.h"
#include "platform/grid/grid.h"
#include "platform/grid/textprint.h"
#include "platform/testsupport/probe.h"
#include "thermo/state.h"
#include "wbcore/expdatafile.h"
#include "wbcore/tests/test_support.h"
#include "workbench/editors/frmManuInput.h"
#include "workbench/editors/frmTpxEdit.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/tests/captions_fit.h"
#include "workbench/tests/children.h"
#include "workbench/tests/fixed_pitch.h"
#include "workbench/tests/link_stubs.h"
#include "workbench/tests/probes.h"
#include "workbench/tests/shots.h"
#include "workbench/tests/testdialogs.h"
#include "workbench/widgets/widgetkit.h"

namespace editors_test {

namespace fs = std::filesystem;
using wb::WS;
using wbcore::Answer;

using wbtest::Child;
using wbtest::Click;

namespace {

// Replaces the text of the named line edit by simulated key strokes, so that the editor's key
// filter and text handlers run as they do for a user; a plain setText would pass them by. With
// enter set to false the text stays in the box and nothing is committed, which the tests use to
// look at a box before its value is taken.
void type(QWidget* w, const char* box, const char* text, bool enter = true) {
    QLineEdit* e = Child<QLineEdit>(w, box);
    e->selectAll();
    QTest::keyClicks(e, QString::fromUtf8(text));
    if (enter) QTest::keyClick(e, Qt::Key_Return);
}

// Types text into the in-place editor of (row, col) and ends with Enter.
void editCell(platform::Grid* g, int row, int col, const char* text) {
    // The cell is made current before its editor opens, so the editor window handles the edit with
    // the right row selected.
    g->setCurrentCell(row, col);
    g->editItem(g->item(row, col));
    // The in-place editor is a child of the grid's viewport and is found there by type, so at most
    // one may exist at a time.
    QLineEdit* ed = g->viewport()->findChild<QLineEdit*>();
    // A failed ASSERT leaves this helper only, not the calling test; the caller's own checks then
    // still run.
    ASSERT_NE(ed, nullptr);
    ed->selectAll();
    QTest::keyClicks(ed, QString::fromUtf8(text));
    QTest::keyClick(ed, Qt::Key_Return);
    // Qt disposes of a closed cell editor with deleteLater. Carrying that out here keeps the next
    // editCell from finding the old line edit instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Saves a rendering of the window when pictures are wanted (OSTREL_SHOTS).
void screenshot(QWidget* w, const char* name) {
    // Leaves before show(), so that a normal run neither shows the window nor handles extra events
    // on account of the pictures.
    if (!wbtest::ShotsWanted()) return;
    w->show();
    QApplication::processEvents();
    wbtest::Shot(w, QString::fromUtf8(name));
}

// Common ground of the editor tests: a fresh session state with the mixture Ethanol (1) and Wasser
// (2), a temporary folder and scripted dialogs. GoogleTest builds a new fixture for each test, so
// files and queued answers do not carry over, while the state behind WS() and the clipboard are
// shared and have to be reset in SetUp.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A reference to the shared state: the assignment below replaces its contents in place,
        // and the editors see the result through WS().
        wbcore::WorkbenchState& ws = WS();
        ws = wbcore::WorkbenchState{};
        wbcore::InitSessionDefaults(ws, {work_.str(), work_.str(), false});
        // The component arrays must have their size before the entries are written. Components are
        // counted from 1, so a mixture of two uses ComponentInfo[1] and ComponentInfo[2].
        thermo::ReDimComponentArrays(ws.thermo, 2);
        ws.thermo.mix.NumComponents = 2;
        ws.thermo.mix.ComponentInfo[1].Name = "Ethanol";
        ws.thermo.mix.ComponentInfo[1].CasNo = "64-17-5";
        ws.thermo.mix.ComponentInfo[2].Name = "Wasser";
        ws.thermo.mix.ComponentInfo[2].CasNo = "7732-18-5";
        // The clipboard belongs to the application and outlives a test; text left by an earlier
        // one must not reach a paste here.
        QGuiApplication::clipboard()->clear();
    }
    fs::path file(const char* name) const { return work_.path() / name; }

    // The order of these three members matters: scope_ refers to ui_, so ui_ has to be built
    // before it and is destroyed after it.
    wbtest::TempDir work_;
    wbtest::ScriptedDialogs ui_;
    wbtest::UiScope scope_{ui_};
};

// ------------------------------------------------------------ measured points

class TpxEdit : public EditorTest {
protected:
    // Opens the editor for a new input. The list is cleared and marked as unsaved before the
    // constructor runs, because the window reads the shared state as it is built; the argument
    // true asks for new input, false (used further down) for editing the points already there.
    std::unique_ptr<wb::frmTpxEdit> openNew() {
        wbcore::ClearExpData(WS());
        WS().ExpUnsaved = wbcore::kTrue;
        return std::make_unique<wb::frmTpxEdit>(true);
    }
    // Types one point into the four boxes. The texts are read in whatever units and component the
    // option buttons have selected at that moment, so the same text can give different stored
    // values.
    void addPoint(QWidget* w, const char* T, const char* p, const char* xl, const char* xv) {
        type(w, "y0", T);
        type(w, "y1", p);
        type(w, "y2", xl);
        type(w, "y3", xv);  // Enter in the last box commits
    }
    // Points are counted from 1, as in the grid's first column; element 0 of ExpPoints is a
    // filler. The record is returned as a copy, so it does not follow later changes to the list.
    static wbcore::ExpPointRec pt(int i) { return WS().ExpPoints[static_cast<std::size_t>(i)]; }
    // A new input with two rows pasted through its button.
    std::unique_ptr<wb::frmTpxEdit> openWithTwoPastedPoints() {
        // Gives point 1 = (300, 100, 0.1, 0.2) and point 2 = (310, 110, 0.3, 0.4) in the order T,
        // p, xL, xV. Tabs part the columns and CR LF the rows, the form in which a spreadsheet
        // hands over cells. Callers check ExpCount themselves before relying on the two points.
        auto w = openNew();
        QGuiApplication::clipboard()->setText(
            QStringLiteral("300\t100\t0.1\t0.2\r\n310\t110\t0.3\t0.4"));
        Click(w.get(), "cmdClipEinfuegen");
        return w;
    }
};

TEST_F(TpxEdit, NewInputStartsEmptyInAddMode) {
    auto w = openNew();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("exper. Daten manuell eingeben | laden"));
    // An empty list still has one row: it carries the placeholder text and is no point, so the row
    // count and ExpCount differ here by one.
    EXPECT_EQ(w->Grid()->rowCount(), 1);
    EXPECT_EQ(w->Grid()->Text(0, 2), QStringLiteral("leere Liste"));
    EXPECT_EQ(Child<QGroupBox>(w.get(), "R1")->title(),
              QStringLiteral("Hinzufügen von Datensatz #1"));
    EXPECT_EQ(Child<QLabel>(w.get(), "U_T")->text(), QStringLiteral("t/°C"));
    EXPECT_EQ(Child<QLabel>(w.get(), "lblCompNames")->text(),
              QStringLiteral(" neu: (1) Ethanol   (2) Wasser"));
    // Without points only add mode exists.
    Click(w.get(), "optInputMode1");
    // The click on edit mode above does not hold: the selection is back on add mode.
    EXPECT_TRUE(Child<QRadioButton>(w.get(), "optInputMode0")->isChecked());
    EXPECT_FALSE(Child<QPushButton>(w.get(), "cmdSave")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(w.get(), "cmdFit")->isEnabled()) << "no fitting window";
}

TEST_F(TpxEdit, TypedPointsInEveryUnit) {
    auto w = openNew();
    addPoint(w.get(), "25", "101.325", "0.3", "0.4");
    ASSERT_EQ(WS().ExpCount, 1);
    // The boxes start in °C and kPa and take the fraction of component 2, while the list keeps
    // kelvin: 25 + 273.15 = 298.15. The grid shows the stored kelvin whatever unit the boxes use.
    EXPECT_FLOAT_EQ(pt(1).T, 298.15f);
    EXPECT_FLOAT_EQ(pt(1).P, 101.325f);
    EXPECT_FLOAT_EQ(pt(1).X2L, 0.3f);
    EXPECT_EQ(w->Grid()->Text(0, 0), QStringLiteral("1"));
    EXPECT_EQ(w->Grid()->Text(0, 2), QStringLiteral("298.15"));
    EXPECT_EQ(Child<QLabel>(w.get(), "lblZeile")->text(), QStringLiteral("Zeile 2"));

    // From here the boxes take kelvin, the second pressure unit and the fraction of component 1.
    // The list still keeps K, kPa and component 2: a pressure of 1 becomes 101.325, and x1 = 0.3
    // and 0.2 become X2L = 1 - 0.3 = 0.7 and X2V = 1 - 0.2 = 0.8.
    Click(w.get(), "Opt_T_Unit1");
    Click(w.get(), "Opt_p_Unit1");
    Click(w.get(), "Opt_i_komp0");
    EXPECT_EQ(Child<QLabel>(w.get(), "U_xL")->text(), QStringLiteral("x1(L)"));
    addPoint(w.get(), "350", "1", "0,3", "0.2");  // a typed comma is a point
    EXPECT_FLOAT_EQ(pt(2).T, 350);
    EXPECT_FLOAT_EQ(pt(2).P, 101.325f);
    EXPECT_FLOAT_EQ(pt(2).X2L, 0.7f);
    EXPECT_FLOAT_EQ(pt(2).X2V, 0.8f);
    // In the third unit 760 stands for the same 101.325 kPa. Only the pressure box is retyped, and
    // the key in it commits the point without a pass through the other boxes.
    Click(w.get(), "Opt_p_Unit2");
    type(w.get(), "y1", "760", false);
    QTest::keyClick(Child<QLineEdit>(w.get(), "y1"), Qt::Key_Plus);  // "+" commits
    ASSERT_EQ(WS().ExpCount, 3);
    EXPECT_FLOAT_EQ(pt(3).P, 101.325f);

    // Switching units re-shows the box: 25 °C is 298.15 K and back.
    Click(w.get(), "Opt_T_Unit0");
    // Left uncommitted, so that the unit switch has to convert the text of the box itself. A
    // number the editor writes begins with a blank, typed text does not; hence the expected "
    // 298.15" and " 25".
    type(w.get(), "y0", "25", false);
    Click(w.get(), "Opt_T_Unit1");
    EXPECT_EQ(Child<QLineEdit>(w.get(), "y0")->text(), QStringLiteral(" 298.15"));
    Click(w.get(), "Opt_T_Unit0");
    EXPECT_EQ(Child<QLineEdit>(w.get(), "y0")->text(), QStringLiteral(" 25"));
    EXPECT_TRUE(ui_.unexpected.empty());
}

// Under a decimal comma the edit boxes show the grid's comma: typed with
// either sign, and when a row of the grid is chosen for editing.
TEST_F(TpxEdit, BoxesShowTheGridsDecimalSign) {
    // Set before the editor is built, so the window comes up under the decimal comma.
    WS().DecimalComma = wbcore::kTrue;
    auto w = openNew();
    Click(w.get(), "Opt_T_Unit1");  // K
    type(w.get(), "y0", "351.45", false);
    EXPECT_EQ(Child<QLineEdit>(w.get(), "y0")->text(), QStringLiteral("351,45"));
    type(w.get(), "y1", "101,325", false);
    type(w.get(), "y2", "0.25", false);
    // A fraction without a leading zero is a number too: ",5" is stored as 0.5. Enter in this last
    // box commits the point, which shows that the three boxes above were filled without committing
    // anything.
    type(w.get(), "y3", ",5");
    ASSERT_EQ(WS().ExpCount, 1);
    EXPECT_FLOAT_EQ(pt(1).T, 351.45f);
    EXPECT_FLOAT_EQ(pt(1).P, 101.325f);
    EXPECT_FLOAT_EQ(pt(1).X2L, 0.25f);
    EXPECT_FLOAT_EQ(pt(1).X2V, 0.5f);
    EXPECT_EQ(w->Grid()->Text(0, 2), QStringLiteral("351,45"));
    Click(w.get(), "optInputMode1");
    // Choosing a cell in edit mode loads its whole row into the boxes, not only the chosen column.
    // The leading blank marks text written by the editor.
    w->Grid()->setCurrentCell(0, 3);
    EXPECT_EQ(Child<QLineEdit>(w.get(), "y0")->text(), QStringLiteral(" 351,45"));
    EXPECT_EQ(Child<QLineEdit>(w.get(), "y1")->text(), QStringLiteral(" 101,325"));
    EXPECT_EQ(wbtest::OtherDecimalSign(w.get(), true), QStringList());
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(TpxEdit, RefusedInput) {
    auto w = openNew();
    // Both values lie just outside 0 to 1, one above and one below; each refusal shows a message
    // and leaves the list empty.
    for (const char* x : {"1.0001", "-0.1"}) {
        addPoint(w.get(), "25", "100", x, "0.5");
        EXPECT_EQ(WS().ExpCount, 0) << x;
    }
    // Counted before the next point is typed, so the two messages belong to the two fractions
    // refused above.
    EXPECT_EQ(ui_.TextsTitled("Ausführung nicht möglich").size(), 2u);
    // 10 - 10 + 0 + 0 = 0: the sum of the four entries decides that the point counts as empty, and
    // it is not added.
    addPoint(w.get(), "10", "-10", "0", "0");  // adds up to 0: a beep only
    EXPECT_EQ(WS().ExpCount, 0);
    // The end values 1 and 0 of the fraction range are valid.
    addPoint(w.get(), "25", "100", "1", "0");
    EXPECT_EQ(WS().ExpCount, 1);
}

// A table row pasted into the T box is refused with a word, not read as one
// run-together number; a single number is taken as it stands.
TEST_F(TpxEdit, PasteIntoTheTBoxTakesOneNumberOnly) {
    auto w = openNew();
    // The window has to be shown for the box to get the keyboard focus. The paste below sends
    // Ctrl+V to whichever widget has it, so the ASSERT stops the test before keys go astray.
    w->show();
    auto* t = Child<wb::NumberBox>(w.get(), "y0");
    t->setFocus();
    t->selectAll();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), t);
    const auto paste = [](const QString& clip) {
        QGuiApplication::clipboard()->setText(clip);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    };
    // Three kinds of refusal: two numbers parted by a tab, no number at all, and a number with
    // letters behind it. All of the text is selected each time, so an accepted paste would replace
    // the 0; its staying shows that the refusal comes before the selection is touched.
    for (const char* clip : {"340.5\t99.9", "abc", "12abc"}) {
        t->selectAll();
        paste(QString::fromUtf8(clip));
        EXPECT_EQ(t->text(), QStringLiteral("0")) << clip;
        // The refusal is read from the box itself, through the probe.
        EXPECT_TRUE(wb::TestProbe::LastRefusal(*t).startsWith(QStringLiteral("Nicht eingefügt")))
            << clip;
    }
    t->selectAll();
    // With the decimal comma off, a pasted comma is turned into the point.
    paste(QStringLiteral("60,5"));
    EXPECT_EQ(t->text(), QStringLiteral("60.5"));
    type(w.get(), "y1", "20");
    type(w.get(), "y2", "0.3");
    type(w.get(), "y3", "0.4");
    ASSERT_EQ(WS().ExpCount, 1);
    // 60.5 + 273.15 = 333.65.
    EXPECT_FLOAT_EQ(pt(1).T, 333.65f);  // 60.5 °C
}

TEST_F(TpxEdit, CellEditsReachThePointAndTheBoxInItsUnit) {
    auto w = openNew();
    addPoint(w.get(), "25", "100", "0.3", "0.4");
    Click(w.get(), "optInputMode1");
    // The flag is cleared by hand so that the check after the cell edit shows that the edit itself
    // sets it.
    WS().ExpUnsaved = wbcore::kFalse;
    // The cell takes kelvin, the box shows °C: 350 - 273.15 = 76.85.
    editCell(w->Grid(), 0, 2, "350");
    EXPECT_FLOAT_EQ(pt(1).T, 350);
    EXPECT_EQ(Child<QLineEdit>(w.get(), "y0")->text(), QStringLiteral(" 76.85"));
    EXPECT_EQ(WS().ExpUnsaved, wbcore::kTrue);
    // The way back: 76.85 °C from the box must give 350 K again, and the count stays at 1 because
    // edit mode replaces the point instead of adding one.
    Click(w.get(), "OKinput");  // edit mode: the boxes overwrite point 1
    EXPECT_FLOAT_EQ(pt(1).T, 350);
    EXPECT_EQ(WS().ExpCount, 1);
    // A key the filter refuses is dropped in a cell.
    editCell(w->Grid(), 0, 3, "12a");
    EXPECT_FLOAT_EQ(pt(1).P, 12);
}

TEST_F(TpxEdit, ActiveFlagSortSwapEraseAndZero) {
    auto w = openNew();
    // Two points share T = 300 and differ in p (2 and 3), so the sort can be checked for keeping
    // equal temperatures in their old order.
    const char* T[] = {"350", "300", "300", "320", "330", "340"};
    const char* P[] = {"1", "2", "3", "4", "5", "6"};
    Click(w.get(), "Opt_T_Unit1");
    for (int i = 0; i < 6; ++i) addPoint(w.get(), T[i], P[i], "0.25", "0.5");
    // The check column switches point 2 off, as a click into it does.
    w->Grid()->item(1, 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(pt(2).Active, -1);
    WS().ExpUnsaved = wbcore::kFalse;
    // The sort takes whole records along: point 2 (T = 300, p = 2, switched off) becomes point 1,
    // ahead of the other 300 with p = 3, and the tick in the grid must move with it.
    Click(w.get(), "cmdTSort");
    EXPECT_EQ(WS().ExpUnsaved, wbcore::kTrue);
    const float sorted[] = {300, 300, 320, 330, 340, 350};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(pt(i + 1).T, sorted[i]);
    EXPECT_EQ(pt(1).Active, -1) << "the flag moves with its point";
    EXPECT_FLOAT_EQ(pt(1).P, 2);
    EXPECT_TRUE(w->Grid()->Checked(0));
    // Moving through the grid changes no flag.
    w->Grid()->setCurrentCell(0, 3);
    EXPECT_EQ(pt(1).Active, -1);
    // Acts on the row of the current cell and turns the flag over: point 1 goes from -1 back to 0.
    Click(w.get(), "cmdAus");
    EXPECT_EQ(pt(1).Active, 0);

    // Exchanges the components, so each fraction x becomes 1 - x: 0.25 gives 0.75, and a second
    // click restores it.
    Click(w.get(), "cmdChange12");
    EXPECT_FLOAT_EQ(pt(1).X2L, 0.75f);
    Click(w.get(), "cmdChange12");
    EXPECT_FLOAT_EQ(pt(1).X2L, 0.25f);
    // A swapped 0.95 is 0.05 in the list, not 0.05000001, and swaps back.
    WS().ExpPoints[1].X2L = 0.95f;
    Click(w.get(), "cmdChange12");
    EXPECT_EQ(pt(1).X2L, 0.05f);
    EXPECT_EQ(w->Grid()->Text(0, 4), QStringLiteral("0.05"));
    Click(w.get(), "cmdChange12");
    EXPECT_EQ(pt(1).X2L, 0.95f);

    w->Grid()->SetCurrent(1, 2);
    platform::TestProbe::SetSelectionEnd(*w->Grid(), 3, 5);
    ui_.answers = {Answer::No, Answer::Yes};
    Click(w.get(), "cmdErase");
    EXPECT_EQ(WS().ExpCount, 6);
    // Marked again before the second click, so that the range does not depend on what the refused
    // erase left selected.
    w->Grid()->SetCurrent(1, 2);
    platform::TestProbe::SetSelectionEnd(*w->Grid(), 3, 5);
    Click(w.get(), "cmdErase");
    ASSERT_EQ(ui_.questions.size(), 2u);
    EXPECT_EQ(ui_.questions[1].second, "Zeilen 2 bis 4 wirklich löschen?");
    ASSERT_EQ(WS().ExpCount, 3);
    EXPECT_FLOAT_EQ(pt(2).T, 340);
    EXPECT_EQ(w->Grid()->Text(2, 0), QStringLiteral("3"));

    WS().ExpUnsaved = wbcore::kFalse;
    // Rows 0 to 1 and columns 3 to 4 cover p and xL of the first two points. Only cells inside the
    // block become 0; T in column 2 stays 300.
    w->Grid()->SetCurrent(0, 3);
    platform::TestProbe::SetSelectionEnd(*w->Grid(), 1, 4);
    w->ZeroSelectedExpCells();
    EXPECT_FLOAT_EQ(pt(1).P, 0);
    EXPECT_FLOAT_EQ(pt(2).X2L, 0);
    EXPECT_FLOAT_EQ(pt(1).T, 300);
    EXPECT_EQ(WS().ExpUnsaved, wbcore::kTrue);

    w->Grid()->SetCurrent(0, 2);
    platform::TestProbe::SetSelectionEnd(*w->Grid(), 2, 2);
    ui_.answers = {Answer::Yes};
    Click(w.get(), "cmdErase");
    EXPECT_EQ(WS().ExpCount, 0);
    EXPECT_EQ(w->Grid()->Text(0, 2), QStringLiteral("leere Liste"));
    EXPECT_EQ(Child<QGroupBox>(w.get(), "R1")->title(), QStringLiteral("Hinzufügen von Zeile #1"));
}

TEST_F(TpxEdit, PasteAndCopy) {
    auto w = openNew();
    // Besides the final line break this text mixes a decimal comma (0,1) with decimal points, and
    // both must be read as numbers.
    QGuiApplication::clipboard()->setText(
        QStringLiteral("300\t100\t0,1\t0.2\r\n310\t110\t0.3\t0.4\r\n"));
    WS().ExpUnsaved = wbcore::kFalse;
    Click(w.get(), "cmdClipEinfuegen");
    ASSERT_EQ(WS().ExpCount, 2) << "a final line break adds no point";
    EXPECT_FLOAT_EQ(pt(1).X2L, 0.1f);
    EXPECT_FLOAT_EQ(pt(2).P, 110);
    EXPECT_EQ(WS().ExpUnsaved, wbcore::kTrue);
    // After a paste the editor stands in edit mode, although it was opened for adding.
    EXPECT_TRUE(Child<QRadioButton>(w.get(), "optInputMode1")->isChecked());

    // Ctrl+V in the grid pastes into the list as well: row 2 from column 2,
    // blank fields beyond the last column are no values; lines end in LF or CR.
    w->Grid()->SetCurrent(1, 2);
    QGuiApplication::clipboard()->setText(
        QStringLiteral("320\t120\t0.5\t0.6\t\t \r330\t130\t0.7\t0.8"));
    QTest::keyClick(w->Grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(ui_.messages.empty());
    ASSERT_EQ(WS().ExpCount, 3);
    EXPECT_FLOAT_EQ(pt(1).T, 300);
    EXPECT_FLOAT_EQ(pt(2).T, 320);
    EXPECT_FLOAT_EQ(pt(3).X2V, 0.8f);

    // Two rows by two columns give T and p of points 2 and 3. The copy puts a tab between cells
    // and CR LF between rows, with no line break at the end.
    w->Grid()->SetCurrent(1, 2);
    platform::TestProbe::SetSelectionEnd(*w->Grid(), 2, 3);
    QTest::keyClick(w->Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("320\t120\r\n330\t130"));
}

// A pasted block goes through the rule of typed cells: a field that is no
// number a point holds refuses the whole paste, naming its row and column;
// taken fields show exactly the value kept.
TEST_F(TpxEdit, PastedAndTypedCellsShowWhatIsKept) {
    auto w = openWithTwoPastedPoints();
    ASSERT_EQ(WS().ExpCount, 2);
    // The text of the four value columns, row by row, so that one comparison covers all that the
    // grid shows.
    const auto table = [&] {
        QStringList cells;
        for (int r = 0; r < w->Grid()->rowCount(); ++r)
            for (int c = 2; c <= 5; ++c) cells << w->Grid()->Text(r, c);
        return cells;
    };
    const QStringList shown = table();
    // A copy of the records with the same counting from 1, so kept[i] belongs to pt(i).
    const std::vector<wbcore::ExpPointRec> kept = WS().ExpPoints;
    // The paste starts at the cell (row, col), counted from 0; says is the expected message after
    // its common opening, with rows counted from 1.
    struct Case {
        int row, col;
        const char* clip;
        const char* says;
    };
    // The row in a message is the grid row the field would land in, not the line of the clipboard:
    // the third line pasted at grid row 1 is "Zeile 4", though the list has two points only.
    // Several cases put the bad field in a later line, which shows that the sound lines before it
    // are not taken either. An empty line between two others counts as a point of zeros. The room
    // to the right depends on the start: from column 4 only columns 4 and 5 are left.
    const Case cases[] = {
        {0, 2, "abc\t1", "Zeile 1, Spalte T/K: „abc“ ist keine Zahl."},
        {0, 2, "305\t105\r\n1e40\t5",
         "Zeile 2, Spalte T/K: „1e40“ ist zu groß (Betrag höchstens 3.4E+38)."},
        {0, 3, "1.5e3x", "Zeile 1, Spalte p/kPa: „1.5e3x“ ist keine Zahl."},
        {1, 2, "305\t105\t3.5x", "Zeile 2, Spalte xL(2): „3.5x“ ist keine Zahl."},
        {1, 5, "0.5\r\n0.6\r\n1,2.3", "Zeile 4, Spalte xV(2): „1,2.3“ ist keine Zahl."},
        // The checks of typed points, the message naming the cell.
        {0, 2, "305\t105\t1.5\t0.2",
         "Zeile 1, Spalte xL(2): „1.5“ – Molenbruch nicht im gültigen Bereich (0 <= x <= 1)."},
        {0, 2, "305\t105\t0.5\t0.2\r\n315\t115\t0.5\t-0.01",
         "Zeile 2, Spalte xV(2): „-0.01“ – Molenbruch nicht im gültigen Bereich (0 <= x <= 1)."},
        {0, 2, "300\t-5\t0.1\t0.2", "Zeile 1, Spalte p/kPa: „-5“ – negativer Druck."},
        {1, 2, "-1\t100", "Zeile 2, Spalte T/K: „-1“ – Temperatur unter 0 K."},
        {1, 4, "0.5\t0.5\r\n1.5",
         "Zeile 3, Spalte xL(2): „1.5“ – Molenbruch nicht im gültigen Bereich (0 <= x <= 1)."},
        {1, 2, "310\t110\t0.3\t0.4\r\n0\t0\t0\t0", "Zeile 3: Punkt ohne Werte (alle Werte 0)."},
        {1, 2, "310\t110\t0.3\t0.4\r\n\r\n320\t120\t0.5\t0.6",
         "Zeile 3: Punkt ohne Werte (alle Werte 0)."},
        // More values than columns: nothing is lost without a word.
        {0, 2, "305\t105\t0.5\t0.2\t0.3",
         "Zeile 1 hat 5 Werte, ab Spalte T/K ist nur Platz für 4; „0.3“ ginge verloren."},
        {0, 4, "0.5\t0.2\r\n0.5\t0.2\t9\t9",
         "Zeile 2 hat 4 Werte, ab Spalte xL(2) ist nur Platz für 2; „9 9“ ginge verloren."},
    };
    for (const Case& c : cases) {
        // Flag and messages are reset for each case, so that a change or a message left by the
        // case before cannot count for this one.
        WS().ExpUnsaved = wbcore::kFalse;
        ui_.messages.clear();
        w->Grid()->setCurrentCell(c.row, c.col);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clip));
        Click(w.get(), "cmdClipEinfuegen");
        ASSERT_EQ(ui_.messages.size(), 1u) << c.clip;
        EXPECT_EQ(ui_.messages[0].title, "Ausführung nicht möglich");
        EXPECT_EQ(ui_.messages[0].text, std::string("Nichts eingefügt: ") + c.says);
        EXPECT_EQ(table(), shown) << c.clip;
        EXPECT_EQ(WS().ExpCount, 2);
        for (int i = 1; i <= 2; ++i) {
            // Exact comparison on purpose: a refused paste must not write the values anew, not
            // even rounded.
            EXPECT_EQ(pt(i).T, kept[i].T);
            EXPECT_EQ(pt(i).P, kept[i].P);
            EXPECT_EQ(pt(i).X2L, kept[i].X2L);
            EXPECT_EQ(pt(i).X2V, kept[i].X2V);
        }
        EXPECT_EQ(WS().ExpUnsaved, wbcore::kFalse);
    }

    // Taken: a comma as the point, blanks around, an empty field as 0, and a
    // new row whose other cells show the zeros it keeps.
    ui_.messages.clear();
    // The paste starts in column 3, so the lines fill p and xL while T and xV of points 1 and 2
    // stay. The second line begins with a tab: its empty first field sets p of point 2 from 110 to
    // 0. The third line has only p = 7.5 and creates point 3 with zeros elsewhere.
    w->Grid()->setCurrentCell(0, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("1,5e3\t 0,25 \r\n\t0.7\r\n7,5"));
    QTest::keyClick(w->Grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(ui_.messages.empty());
    ASSERT_EQ(WS().ExpCount, 3);
    EXPECT_FLOAT_EQ(pt(1).P, 1500);
    EXPECT_FLOAT_EQ(pt(1).X2L, 0.25f);
    EXPECT_FLOAT_EQ(pt(2).P, 0);
    EXPECT_FLOAT_EQ(pt(2).X2L, 0.7f);
    EXPECT_FLOAT_EQ(pt(3).P, 7.5f);
    EXPECT_EQ(table(), (QStringList{"300", "1500", "0.25", "0.2",  //
                                    "310", "0", "0.7", "0.4",      //
                                    "0", "7.5", "0", "0"}));
    EXPECT_EQ(w->Grid()->Text(2, 0), QStringLiteral("3"));

    // A typed cell: what a point cannot hold is refused and the cell shows
    // the value kept again.
    Click(w.get(), "optInputMode1");
    ui_.messages.clear();
    // The text consists of characters the key filter lets through, so the refusal can only come
    // when the whole number is checked at the end of the edit.
    editCell(w->Grid(), 0, 2, "1e40");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "Nicht übernommen: Zeile 1, Spalte T/K: „1e40“ ist zu groß (Betrag höchstens "
              "3.4E+38).");
    EXPECT_FLOAT_EQ(pt(1).T, 300);
    EXPECT_EQ(w->Grid()->Text(0, 2), QStringLiteral("300"));
    // After a taken edit the cell shows the stored number in its usual form, 350, and not the
    // typed "3,5e2".
    editCell(w->Grid(), 0, 2, "3,5e2");
    EXPECT_FLOAT_EQ(pt(1).T, 350);
    EXPECT_EQ(w->Grid()->Text(0, 2), QStringLiteral("350"));
}

// Pasted rows, typed cells and the boxes take the bounds of a point and
// refuse what lies beyond them (the refused pastes: the test above).
TEST_F(TpxEdit, PastedRowsPassTheChecksOfTypedPoints) {
    auto w = openWithTwoPastedPoints();
    ASSERT_EQ(WS().ExpCount, 2);
    const std::string range = "Molenbruch nicht im gültigen Bereich (0 <= x <= 1).";

    // The bounds themselves are taken: x = 0 and 1, T or p of 0 (not measured).
    ui_.messages.clear();
    // Pasted at point 2: it becomes (0, 110, 0, 1), and (320, 0, 1, 0) is appended as point 3.
    // Single zeros are allowed because other values of the same point are not 0.
    w->Grid()->setCurrentCell(1, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("0\t110\t0\t1\r\n320\t0\t1\t0"));
    Click(w.get(), "cmdClipEinfuegen");
    EXPECT_TRUE(ui_.messages.empty());
    ASSERT_EQ(WS().ExpCount, 3);
    EXPECT_FLOAT_EQ(pt(3).X2L, 1);

    // A typed cell: the point must pass the same checks; the cell shows the
    // kept value again.
    Click(w.get(), "optInputMode1");
    // Columns 4 and 3 hold xL and p of point 1, still 0.1 and 100 from the opening paste. The
    // second entry spells out std::string because all elements of such a braced list must have one
    // type, and the first one ends in a joined string.
    for (const auto& [col, text, says] :
         {std::tuple{4, "1.5", "Spalte xL(2): „1.5“ – " + range},
          std::tuple{3, "-2", std::string("Spalte p/kPa: „-2“ – negativer Druck.")}}) {
        ui_.messages.clear();
        editCell(w->Grid(), 0, col, text);
        ASSERT_EQ(ui_.messages.size(), 1u) << text;
        EXPECT_EQ(ui_.messages[0].text, "Nicht übernommen: Zeile 1, " + says);
        EXPECT_EQ(w->Grid()->Text(0, col),
                  col == 4 ? QStringLiteral("0.1") : QStringLiteral("100"));
    }
    EXPECT_FLOAT_EQ(pt(1).X2L, 0.1f);
    EXPECT_FLOAT_EQ(pt(1).P, 100);

    // The boxes: a negative absolute temperature or pressure is refused too.
    Click(w.get(), "optInputMode0");
    // The boxes are still in °C, so -300 is -26.85 K and lies below zero kelvin. The message
    // quotes the text as typed, not the converted value, and names no row or column, since the
    // input comes from a box.
    for (const auto& [T, p, says] :
         {std::tuple{"-300", "100", "Nicht übernommen: „-300“ – Temperatur unter 0 K."},
          std::tuple{"25", "-5", "Nicht übernommen: „-5“ – negativer Druck."}}) {
        ui_.messages.clear();
        addPoint(w.get(), T, p, "0.3", "0.4");
        ASSERT_EQ(ui_.messages.size(), 1u) << T << " " << p;
        EXPECT_EQ(ui_.messages[0].text, says);
        EXPECT_EQ(WS().ExpCount, 3);
    }
}

TEST_F(TpxEdit, SaveQuestionSaveAndReload) {
    auto w = openNew();
    addPoint(w.get(), "25", "100", "0.3", "0.4");
    addPoint(w.get(), "30", "120", "0.5", "0.6");
    Child<QLineEdit>(w.get(), "txtComment1")->setText(QStringLiteral("Autor Müller"));
    // AskSaveExpData reports through this argument: true means the window must stay open. It does
    // so for Cancel, and also for Yes when no file is chosen afterwards; in both cases the points
    // remain unsaved.
    bool cancel = false;
    ui_.answers = {Answer::Cancel};
    w->AskSaveExpData(cancel);
    EXPECT_TRUE(cancel);
    ui_.answers = {Answer::Yes};
    ui_.files = {std::nullopt};  // the save dialog is cancelled
    w->AskSaveExpData(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(WS().ExpUnsaved, wbcore::kTrue);
    ui_.answers = {Answer::Yes};
    ui_.files = {file("a.EX5").string()};
    w->AskSaveExpData(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(WS().ExpUnsaved, wbcore::kFalse);
    ASSERT_EQ(ui_.questions.back().second, "Speichern?");
    // Read as raw bytes: ü must be the single byte FC and the line must end in CR LF.
    const std::string saved = wbtest::ReadAll(file("a.EX5"));
    EXPECT_NE(saved.find("Autor M\xfcller\r\n"), std::string::npos) << "Latin-1 in the file";

    // Each kind of change brings the question back.
    for (int k = 0; k < 4; ++k) {
        WS().ExpUnsaved = wbcore::kFalse;
        if (k == 0) Click(w.get(), "cmdChange12");
        if (k == 1) Click(w.get(), "cmdAus");
        if (k == 2) Click(w.get(), "cmdpSort");
        if (k == 3) editCell(w->Grid(), 0, 4, "0.9");
        EXPECT_EQ(WS().ExpUnsaved, wbcore::kTrue) << k;
    }

    // Reload: the points and comments come back; a cancelled open changes nothing.
    ui_.openAnswers = {std::nullopt};
    Click(w.get(), "cmdLoad");
    EXPECT_EQ(WS().ExpCount, 2);
    // a.EX5 was written before the changes made in the loop, so 298.15 and 0.6 below also show
    // that the file's points replace the changed ones in the list.
    ui_.openAnswers = {std::make_pair(std::string("a.EX5"), work_.str())};
    Click(w.get(), "cmdLoad");
    ASSERT_EQ(WS().ExpCount, 2);
    EXPECT_FLOAT_EQ(pt(1).T, 298.15f);
    EXPECT_FLOAT_EQ(pt(2).X2V, 0.6f);
    EXPECT_EQ(Child<QLineEdit>(w.get(), "txtComment1")->text(), QStringLiteral("Autor Müller"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" experimentelle Daten, File: a.EX5"));
    // Adding appends instead of replacing: 2 points in the list and the same 2 from the file make
    // 4.
    ui_.openAnswers = {std::make_pair(std::string("a.EX5"), work_.str())};
    Click(w.get(), "cmdAdd");
    EXPECT_EQ(WS().ExpCount, 4);
    EXPECT_EQ(w->Grid()->rowCount(), 4);
    ui_.files = {file("b.EX5").string()};
    Click(w.get(), "cmdSave");
    EXPECT_EQ(WS().ExpUnsaved, wbcore::kFalse);
    const auto lines = wbtest::ReadLines(file("b.EX5"));
    // Six lines come before the points: the last of them, lines[5], holds their count, and
    // lines[6] to lines[9] hold the points. As the same file was added to itself, the first and
    // the third point line are equal.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[5], "4");
    EXPECT_EQ(lines[6], lines[8]);
    EXPECT_TRUE(ui_.unexpected.empty());

    // Load with three components is refused and keeps the points.
    WS().thermo.mix.NumComponents = 3;
    Click(w.get(), "cmdLoad");
    EXPECT_EQ(WS().ExpCount, 4);
    EXPECT_EQ(ui_.TextsTitled("Ausführung nicht möglich").back(),
              "Nur für 2-Stoff-Gemische möglich.");

    const auto print = w->PrintLines();
    // Eleven lines: six before the table's values, one for each of the four points and one to
    // close. The column heads are therefore at index 4 and point 1 is at index 6.
    ASSERT_EQ(print.size(), 3u + 3u + 4u + 1u);
    EXPECT_EQ(
        platform::LayoutPrintLine(print[4]),
        QStringLiteral("                  T/K             p/kPa           xL(2)           xV(2)"));
    EXPECT_EQ(platform::LayoutPrintLine(print[6]).left(24),
              QStringLiteral("            1     298.15"));
    screenshot(w.get(), "frmTpxEdit.png");

    // The printed table goes to the printer chosen; a cancelled choice prints nothing.
    ui_.printers = {std::nullopt, wbcore::PrintChoice{1, "", file("t.pdf").string()}};
    Click(w.get(), "cmdPrintTpx");
    EXPECT_FALSE(fs::exists(file("t.pdf")));
    Click(w.get(), "cmdPrintTpx");
    EXPECT_GT(fs::file_size(file("t.pdf")), 0u);
}

// A file loaded into the new-input editor holds nothing unsaved; "Addiere
// File" opens where that file came from, with its name.
TEST_F(TpxEdit, LoadedFileIsSavedAndAddOpensInItsFolder) {
    // The file lies in a subfolder, so its folder cannot be mistaken for the working folder of the
    // session.
    fs::create_directories(work_.path() / "messungen");
    const fs::path saved = work_.path() / "messungen" / "m.EX5";
    {
        auto w = openNew();
        addPoint(w.get(), "25", "100", "0.3", "0.4");
        ui_.files = {saved.string()};
        Click(w.get(), "cmdSave");
        ASSERT_TRUE(fs::exists(saved));
    }
    // The save above has left its name and folder in the shared state. With both cleared, the
    // start folder seen later can only come from the load.
    WS().ExpFileName.clear();
    WS().ExpDir.clear();
    auto w = openNew();
    ui_.openAnswers = {std::make_pair(std::string("m.EX5"), saved.parent_path().string())};
    Click(w.get(), "cmdLoad");
    ASSERT_EQ(WS().ExpCount, 1);
    EXPECT_EQ(WS().ExpUnsaved, wbcore::kFalse);
    // Starts as true, so the false expected below must have been set by the call. No answer is
    // queued either, as no question may come.
    bool cancel = true;
    w->AskSaveExpData(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui_.questions.empty()) << "nothing to save right after a load";

    ui_.openAnswers = {std::nullopt};
    Click(w.get(), "cmdAdd");
    // openStarts records where each open dialog began: entry 0 is the load, entry 1 the add. The
    // pair holds the file name and the folder.
    ASSERT_EQ(ui_.openStarts.size(), 2u);
    EXPECT_EQ(ui_.openStarts[1].first, "m.EX5");
    EXPECT_EQ(ui_.openStarts[1].second, saved.parent_path().string());
    EXPECT_TRUE(ui_.unexpected.empty());
}

// "Addiere File" onto a full list (32767 points, the most a list keeps): a
// sound file is refused for the list's sake, not blamed, and the list stays.
TEST_F(TpxEdit, AddingBeyondTheLargestListBlamesTheList) {
    // A file with three points, written by the editor itself, so that the only thing that can
    // hinder the add is the length of the list.
    const fs::path good = file("good.EX5");
    {
        auto w = openNew();
        addPoint(w.get(), "25", "100", "0.3", "0.4");
        addPoint(w.get(), "30", "120", "0.5", "0.6");
        addPoint(w.get(), "35", "140", "0.7", "0.8");
        ui_.files = {good.string()};
        Click(w.get(), "cmdSave");
        ASSERT_TRUE(fs::exists(good));
    }
    // The two sides of the limit: 32764 + 3 = 32767 just fits, 32765 + 3 = 32768 is one too many.
    for (const int kept : {32764, 32765}) {
        SCOPED_TRACE(kept);
        // Cut down to the filler element first, since resize fills only elements it adds and the
        // second pass would otherwise keep points of the first. One element more than kept is
        // needed because point numbers start at 1.
        WS().ExpPoints.assign(1, {});
        WS().ExpPoints.resize(static_cast<std::size_t>(kept) + 1, {0, 300, 100, 0.5f, 0.6f});
        WS().ExpCount = kept;
        // Built with false, so it opens on the list prepared here instead of starting a new input.
        wb::frmTpxEdit w(false);
        ui_.messages.clear();
        ui_.openAnswers = {std::make_pair(std::string("good.EX5"), work_.str())};
        Click(&w, "cmdAdd");
        if (kept == 32764) {
            EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
            EXPECT_EQ(WS().ExpCount, 32767);
            // The last place holds the file's third point (X2V = 0.8), so all three were appended
            // in order.
            EXPECT_FLOAT_EQ(pt(32767).X2V, 0.8f);
            continue;
        }
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].title, "FEHLER");
        EXPECT_EQ(ui_.messages[0].text,
                  "Die 3 Punkte der Datei " + good.string() +
                      " wurden nicht angefügt:\r\nDie Liste hat schon 32765 Punkte und hätte "
                      "dann 32768, mehr als 32767.");
        EXPECT_EQ(WS().ExpCount, 32765);
    }
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(TpxEdit, EditingOpensWithThePointsAndMendsTZero) {
    // Fields in the order Active, T, P, X2L, X2V after the filler element. Point 1 has T = 0,
    // which the constructor turns into 273.15 K, shown in the box as 0 °C; point 2 is switched off
    // by its -1 and must appear ticked.
    WS().ExpPoints = {{}, {0, 0, 100, .1f, .2f}, {-1, 350, 90, .3f, .4f}};
    WS().ExpCount = 2;
    wb::frmTpxEdit w(false);
    EXPECT_FLOAT_EQ(pt(1).T, 273.15f);
    EXPECT_EQ(w.Grid()->rowCount(), 2);
    EXPECT_TRUE(w.Grid()->Checked(1));
    EXPECT_EQ(Child<QGroupBox>(&w, "R1")->title(),
              QStringLiteral("Editieren Datensatz #1 (von 2)"));
    EXPECT_EQ(Child<QLineEdit>(&w, "y0")->text(), QStringLiteral(" 0"));
}

// ------------------------------------------------------------ X-Y points

// A stand-in for the 2D diagram window: records what the editor hands over.
// The 2D window's link as far as the X-Y editor sees it.
class FakeGraph : public wbtest::Diagram2DStub {
public:
    // Counts how often the window was asked to open, so a test can tell a new window from drawing
    // into the open one.
    int loads = 0;
    // The answer given by Loaded(); a test can thus follow the editor through both cases, window
    // closed and window open.
    bool loaded = false;
    wbdiag::Diagram2DFrame frame;
    // The calls in their order: the editor must prepare the window before it draws, and a curve is
    // told from points by the name entered here.
    QStringList calls;
    QWidget widget;
    bool Loaded() const override { return loaded; }
    void Unload() override { loaded = false; }
    // Stands for opening the window: from now on Loaded() is true, and the frame with range and
    // captions is kept for the checks. The widget returned belongs to this object, which must
    // therefore outlive the editor's use of it.
    QWidget* ShowForXyEditor(const wbdiag::Diagram2DFrame& f) override {
        ++loads;
        loaded = true;
        frame = f;
        return &widget;
    }
    void PrepareForXyEditor() override { calls << QStringLiteral("prepare"); }
    void DrawManualCurve(const wbcore::PointSet& points) override {
        calls << QStringLiteral("Kurve");
        drawn = points;
    }
    void DrawManualPoints(const wbcore::PointSet& points,
                          const wb::ConsistencyVerdict*) override {
        calls << QStringLiteral("Punkte");
        drawn = points;
    }
    // A copy of the point set last handed over. Element 0 carries the number of points in its X
    // field; the points follow from index 1.
    wbcore::PointSet drawn;
};

// Base of the X-Y editor's tests. The points are reached through the probe on the window itself,
// while their number is in the shared state as XyPointCount, so a test usually has to look at
// both.
class ManuInput : public EditorTest {
protected:
    static wbcore::CurvePointRec pt(const wb::frmManuInput& w, int i) {
        // Counted from 1 like the measured points, and returned as a copy. Z holds the flag: -1
        // for a point switched off.
        return wb::TestProbe::XyPoints(w)[static_cast<std::size_t>(i)];
    }
    // Pastes through the editor's button. Where the position matters, the test sets the current
    // cell beforehand.
    void paste(wb::frmManuInput& w, const char* text) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        Click(&w, "cmdClipEinfuegen");
    }
};

// Under a decimal comma the X-Y editor's boxes show the grid's comma.
TEST_F(ManuInput, BoxesShowTheGridsDecimalSign) {
    WS().DecimalComma = wbcore::kTrue;
    wb::frmManuInput w;
    type(&w, "y0", "0.125", false);
    EXPECT_EQ(Child<QLineEdit>(&w, "y0")->text(), QStringLiteral("0,125"));
    // Typed again with Enter, which in the first box does not commit; the point is taken only with
    // Enter in y1.
    type(&w, "y0", "0.125");
    type(&w, "y1", "2,5");
    ASSERT_EQ(WS().XyPointCount, 1);
    EXPECT_FLOAT_EQ(pt(w, 1).X, 0.125f);
    EXPECT_FLOAT_EQ(pt(w, 1).Y, 2.5f);
    EXPECT_EQ(w.Grid()->Text(0, 2), QStringLiteral("0,125"));
    Click(&w, "optInputMode1");
    w.Grid()->setCurrentCell(0, 3);
    // A box filled by the editor drops the zero before the decimal sign (" ,125"), whereas typed
    // text and the grid keep it ("0,125").
    EXPECT_EQ(Child<QLineEdit>(&w, "y0")->text(), QStringLiteral(" ,125"));
    EXPECT_EQ(Child<QLineEdit>(&w, "y1")->text(), QStringLiteral(" 2,5"));
    EXPECT_EQ(wbtest::OtherDecimalSign(&w, true), QStringList());
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(ManuInput, OpensEmptyAndTakesTypedPoints) {
    wb::frmManuInput w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("manuelle Dateneingabe"));
    EXPECT_EQ(w.Grid()->Text(0, 2), QStringLiteral("leere Liste"));
    EXPECT_EQ(Child<QGroupBox>(&w, "R1")->title(), QStringLiteral("Hinzufügen von Zeile #1"));
    EXPECT_EQ(Child<QLabel>(&w, "lblZeile")->text(), QStringLiteral("Zeile 1"));
    EXPECT_FALSE(Child<QWidget>(&w, "fraManipulation")->isVisibleTo(&w));
    EXPECT_FALSE(Child<QPushButton>(&w, "cmdSave")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(&w, "txtW")->isEnabled());

    type(&w, "y0", "1,5");
    // This editor has two boxes, so y1 is the last one and Enter in it commits.
    type(&w, "y1", "2");
    ASSERT_EQ(WS().XyPointCount, 1);
    EXPECT_FLOAT_EQ(pt(w, 1).X, 1.5f);
    EXPECT_FLOAT_EQ(pt(w, 1).Y, 2);
    EXPECT_EQ(w.Grid()->rowCount(), 1) << "the placeholder row is gone";
    EXPECT_EQ(Child<QLabel>(&w, "lblZeile")->text(), QStringLiteral("Zeile 2"));
    EXPECT_TRUE(wb::TestProbe::XyUnsaved(w));
    // The plus key commits from the first box as well, without a new entry in y1.
    type(&w, "y0", "3", false);
    QTest::keyClick(Child<QLineEdit>(&w, "y0"), Qt::Key_Plus);
    EXPECT_EQ(WS().XyPointCount, 2);
    EXPECT_TRUE(Child<QPushButton>(&w, "XSort")->isEnabled());
}

// "Liste drucken" goes through the printer choice, which offers a PDF file.
TEST_F(ManuInput, PrintGoesToTheChosenPrinterOrPdfFile) {
    wb::frmManuInput w;
    type(&w, "y0", "1,5");
    type(&w, "y1", "2");
    // One queued choice for each click: cancelled first, then a PDF file. The first must not
    // create the file.
    ui_.printers = {std::nullopt, wbcore::PrintChoice{1, "", file("xy.pdf").string()}};
    Click(&w, "cmdPrint");
    EXPECT_FALSE(fs::exists(file("xy.pdf")));
    Click(&w, "cmdPrint");
    ASSERT_TRUE(fs::exists(file("xy.pdf")));
    // The first five bytes mark a PDF file, so a file that is merely present is not enough.
    EXPECT_EQ(wbtest::ReadAll(file("xy.pdf")).substr(0, 5), "%PDF-");
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(ManuInput, PasteManipulateSortSwap) {
    wb::frmManuInput w;
    // The points are (3, 1), (1, 2), (2, 3) and (1, 4); two of them share x = 1, which tests the
    // order of equal keys in the sort.
    paste(w, "3\t1\r\n1\t2\r\n2\t3\r\n1\t4");
    ASSERT_EQ(WS().XyPointCount, 4);
    EXPECT_TRUE(Child<QRadioButton>(&w, "optInputMode1")->isChecked());
    EXPECT_EQ(Child<QLabel>(&w, "lblZeile")->text(), QStringLiteral("Zeile 1"));
    w.Grid()->item(1, 1)->setCheckState(Qt::Checked);  // point 2 off
    EXPECT_EQ(pt(w, 2).Z, -1);
    // Sorted by x: (1, 2), (1, 4), (2, 3), (3, 1). The switched-off point (1, 2) stays ahead of
    // (1, 4) and keeps its flag.
    Click(&w, "XSort");
    EXPECT_FLOAT_EQ(pt(w, 1).Y, 2);
    EXPECT_EQ(pt(w, 1).Z, -1);
    EXPECT_FLOAT_EQ(pt(w, 2).Y, 4);
    EXPECT_FLOAT_EQ(pt(w, 4).X, 3);
    // Moving onto an inactive point's cells keeps it inactive.
    w.Grid()->setCurrentCell(0, 3);
    EXPECT_EQ(pt(w, 1).Z, -1);

    Click(&w, "cmdManip");
    EXPECT_TRUE(Child<QWidget>(&w, "fraManipulation")->isVisibleTo(&w));
    screenshot(&w, "frmManuInput_manip.png");
    Click(&w, "optManip2");
    EXPECT_TRUE(Child<QLineEdit>(&w, "txtW")->isEnabled());
    // This operation multiplies y by the value in the box, which is enabled only once the
    // operation is chosen: 2 becomes 20, and the 4 of point 2 becomes 40.
    Child<QLineEdit>(&w, "txtW")->setText(QStringLiteral("10"));
    Click(&w, "cmdExecManip");
    EXPECT_FLOAT_EQ(pt(w, 1).Y, 20);
    EXPECT_EQ(w.Grid()->Text(0, 3), QStringLiteral("20"));
    paste(w, "0\t-1");  // row 1 now holds y = -1
    // The chosen operation cannot be carried out for y = -1. The failure is reported in one
    // message and the y values of points 1 and 2 stay as they were.
    Click(&w, "optManip1");
    Click(&w, "cmdExecManip");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "Ungültiger Prozeduraufruf oder ungültiges Argument\r\n"
              "Mit den vorliegenden Daten ist diese Aktion nicht ausführbar.");
    EXPECT_FLOAT_EQ(pt(w, 1).Y, -1);
    EXPECT_FLOAT_EQ(pt(w, 2).Y, 40);
    // Replaces x by 1 - x: x = 1 of point 2 becomes 0, and x = 2 of point 3 becomes -1, as the
    // copied text at the end shows.
    Click(&w, "optManip5");
    Click(&w, "cmdExecManip");
    EXPECT_FLOAT_EQ(pt(w, 2).X, 0);

    // Swaps the columns, so y = 40 of point 2 turns up as its x; a second click puts both back.
    Click(&w, "cmdChangeXY");
    EXPECT_FLOAT_EQ(pt(w, 2).X, 40);
    Click(&w, "cmdChangeXY");
    EXPECT_FLOAT_EQ(pt(w, 2).Y, 40);

    // Points 2 and 3 by now: (1, 4) has become (0, 40) and (2, 3) has become (-1, 30).
    w.Grid()->SetCurrent(1, 2);
    platform::TestProbe::SetSelectionEnd(*w.Grid(), 2, 3);
    Click(&w, "cmdClipboard");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0\t40\r\n-1\t30"));
}

TEST_F(ManuInput, PastedAndTypedCellsShowWhatIsKept) {
    wb::frmManuInput w;
    paste(w, "1\t2\r\n3\t4");
    ASSERT_EQ(WS().XyPointCount, 2);
    // In this grid x is column 2 and y column 3. The second case has its fault in the second line
    // only, and point 1 must still keep its values: a paste is taken as a whole or not at all.
    const std::pair<const char*, const char*> refused[] = {
        {"5\tabc", "Zeile 1, Spalte y: „abc“ ist keine Zahl."},
        {"5\t6\r\n1e40\t7", "Zeile 2, Spalte x: „1e40“ ist zu groß (Betrag höchstens 3.4E+38)."},
        {"1.5e3x", "Zeile 1, Spalte x: „1.5e3x“ ist keine Zahl."},
        {"3.5x\t1", "Zeile 1, Spalte x: „3.5x“ ist keine Zahl."},
    };
    for (const auto& [clip, says] : refused) {
        ui_.messages.clear();
        w.Grid()->setCurrentCell(0, 2);
        paste(w, clip);
        ASSERT_EQ(ui_.messages.size(), 1u) << clip;
        EXPECT_EQ(ui_.messages[0].text, std::string("Nichts eingefügt: ") + says);
        EXPECT_EQ(WS().XyPointCount, 2);
        EXPECT_FLOAT_EQ(pt(w, 1).X, 1);
        EXPECT_FLOAT_EQ(pt(w, 1).Y, 2);
        EXPECT_EQ(w.Grid()->Text(0, 2), QStringLiteral("1"));
        EXPECT_EQ(w.Grid()->Text(0, 3), QStringLiteral("2"));
    }
    // A line with more values than columns is refused, naming the row and
    // what would be lost; blank fields at its end are no values.
    const std::tuple<int, const char*, const char*> tooWide[] = {
        {2, "0.1\t0.2\t0.3",
         "Zeile 1 hat 3 Werte, ab Spalte x ist nur Platz für 2; „0.3“ ginge verloren."},
        {3, "5\r\n6\t7",
         "Zeile 2 hat 2 Werte, ab Spalte y ist nur Platz für 1; „7“ ginge verloren."},
    };
    for (const auto& [col, clip, says] : tooWide) {
        ui_.messages.clear();
        w.Grid()->setCurrentCell(0, col);
        paste(w, clip);
        ASSERT_EQ(ui_.messages.size(), 1u) << clip;
        EXPECT_EQ(ui_.messages[0].text, std::string("Nichts eingefügt: ") + says);
        EXPECT_EQ(WS().XyPointCount, 2);
        EXPECT_FLOAT_EQ(pt(w, 1).X, 1);
        EXPECT_FLOAT_EQ(pt(w, 1).Y, 2);
        EXPECT_FLOAT_EQ(pt(w, 2).Y, 4);
    }
    ui_.messages.clear();
    w.Grid()->setCurrentCell(0, 2);
    // The same points as before with blank fields at the line ends, so the count must stay at 2.
    paste(w, "1\t2\t\t \r\n3\t4\t");
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(WS().XyPointCount, 2);

    ui_.messages.clear();
    // Starts at y of point 2: 1,5e3 replaces it, and -2,5 goes into a new point 3 whose x is 0. A
    // negative value is allowed here, unlike the pressure in the other editor.
    w.Grid()->setCurrentCell(1, 3);
    paste(w, "1,5e3\r\n-2,5");
    EXPECT_TRUE(ui_.messages.empty());
    ASSERT_EQ(WS().XyPointCount, 3);
    EXPECT_FLOAT_EQ(pt(w, 2).Y, 1500);
    EXPECT_FLOAT_EQ(pt(w, 3).Y, -2.5f);
    EXPECT_EQ(w.Grid()->Text(1, 3), QStringLiteral("1500"));
    EXPECT_EQ(w.Grid()->Text(2, 2), QStringLiteral("0"));
    EXPECT_EQ(w.Grid()->Text(2, 3), QStringLiteral("-2.5"));

    // Typed into a cell: refused, the cell shows the kept value again.
    editCell(w.Grid(), 0, 3, "1e40");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "Nicht übernommen: Zeile 1, Spalte y: „1e40“ ist zu groß (Betrag höchstens "
              "3.4E+38).");
    EXPECT_FLOAT_EQ(pt(w, 1).Y, 2);
    EXPECT_EQ(w.Grid()->Text(0, 3), QStringLiteral("2"));
    editCell(w.Grid(), 0, 3, "2,5");
    EXPECT_FLOAT_EQ(pt(w, 1).Y, 2.5f);
    EXPECT_EQ(w.Grid()->Text(0, 3), QStringLiteral("2.5"));
    // The input boxes refuse it as well.
    Click(&w, "optInputMode0");
    type(&w, "y0", "1e40");
    type(&w, "y1", "1");  // Enter in the last box commits
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[1].text,
              "Nicht übernommen: „1e40“ ist zu groß (Betrag höchstens 3.4E+38).");
    EXPECT_EQ(WS().XyPointCount, 3);
}

TEST_F(ManuInput, SaveReloadWithEachSeparatorAndTheQuestion) {
    // Each pass uses an editor of its own and writes the same file name again, so a separator left
    // from the pass before would show in the exact comparison of the text.
    for (const char* sep : {"Semikolon", "Komma", "Tab"}) {
        wb::frmManuInput w;
        paste(w, "300\t0.1\n350\t0.5\n400\t0.9");
        // Switches off the middle point (350, 0.5). The file receives the active points only, and
        // hence two of the three come back after loading.
        w.Grid()->item(1, 1)->setCheckState(Qt::Checked);
        Child<QPlainTextEdit>(&w, "txtComment")->setPlainText(QStringLiteral("Messreihe ä"));
        auto* cmb = Child<QComboBox>(&w, "cmbSep");
        cmb->setCurrentIndex(cmb->findText(QString::fromUtf8(sep)));
        // Cancel answers the first question. Yes answers the second, and the empty file choice
        // then cancels the save dialog; both ways must report cancel.
        ui_.answers = {Answer::Cancel, Answer::Yes};
        ui_.files = {std::nullopt};
        bool cancel = false;
        w.XYSaveFrage(cancel);
        EXPECT_TRUE(cancel);
        w.XYSaveFrage(cancel);
        EXPECT_TRUE(cancel) << "a cancelled file dialog keeps the editor open";
        ui_.files = {file("p.XY").string()};
        Click(&w, "cmdSave");
        EXPECT_FALSE(wb::TestProbe::XyUnsaved(w));
        const std::string text = wbtest::ReadAll(file("p.XY"));
        // The text of the list entry decides which character the file must have between x and y.
        const std::string s = std::string(sep) == "Tab"     ? "\t"
                              : std::string(sep) == "Komma" ? ","
                                                            : ";";
        // The comment comes first, in Latin-1 with ä as the byte E4. The numbers have a mantissa
        // below 1 without a leading zero: 300 = 0.3 * 10^3 is written .3000000E+03.
        EXPECT_EQ(text, "Messreihe \xe4\r\n.3000000E+03" + s + ".1000000E+00\r\n.4000000E+03" + s +
                            ".9000000E+00\r\n");

        // A second editor takes over the separator chosen in the first, which is still open at
        // this point.
        wb::frmManuInput again;
        EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("cmbSep"))->currentText(),
                  QString::fromUtf8(sep));
        ui_.files = {file("p.XY").string()};
        Click(&again, "cmdLoad");
        EXPECT_EQ(again.windowTitle(), QStringLiteral("geladen: p.XY"));
        ASSERT_EQ(WS().XyPointCount, 2);
        // Point 2 is now the former third one (400), as the switched-off 350 was not written.
        EXPECT_FLOAT_EQ(pt(again, 2).X, 400);
        EXPECT_EQ(Child<QPlainTextEdit>(&again, "txtComment")->toPlainText(),
                  QStringLiteral("Messreihe ä"));
        EXPECT_TRUE(Child<QRadioButton>(&again, "optInputMode1")->isChecked());
        if (std::string(sep) == "Tab") screenshot(&again, "frmManuInput.png");
    }
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(ManuInput, DamagedFileIsRefusedAndThePointsStay) {
    wb::frmManuInput w;
    paste(w, "1\t2\n3\t4");
    const QString caption = w.windowTitle();
    {
        // Written in binary, so that the line ends are the same on each platform. The enclosing
        // block closes the stream, which puts the text on disk before the editor reads it.
        std::ofstream out(file("d.XY"), std::ios::binary);
        out << "Kommentar\r\n.1000000E+01;.2000000E+01\r\n.3000000E+01;abc\r\n";
    }
    ui_.files = {file("d.XY").string()};
    Click(&w, "cmdLoad");
    const auto shown = ui_.TextsTitled("FEHLER");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Die Datei " + file("d.XY").string() +
                            " wurde nicht geladen: Zeile 3 enthält kein Zahlenpaar x, y.");
    EXPECT_EQ(w.windowTitle(), caption);
    ASSERT_EQ(WS().XyPointCount, 2);
    EXPECT_FLOAT_EQ(pt(w, 2).X, 3);
    EXPECT_FLOAT_EQ(pt(w, 2).Y, 4);
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(ManuInput, EveryChangeBringsTheSaveQuestionBack) {
    wb::frmManuInput w;
    paste(w, "1\t2\n3\t4");
    const std::string path = file("q.XY").string();
    // Each round saves first, which clears the flag, and then makes one kind of change that must
    // set it again. The changes add up over the rounds, but the list stays at two points until the
    // last one.
    for (int k = 0; k < 7; ++k) {
        ui_.files = {path};
        Click(&w, "cmdSave");
        ASSERT_FALSE(wb::TestProbe::XyUnsaved(w));
        switch (k) {
            case 0:
                paste(w, "5\t6");
                break;
            case 1:
                Click(&w, "cmdChangeXY");
                break;
            case 2:
                Click(&w, "cmdAus");
                break;
            case 3:
                // Sets the marked cell to 0 and does not remove the row.
                w.Grid()->SetCurrent(0, 2);
                Click(&w, "cmdEraseSelected");
                break;
            case 4:
                Click(&w, "cmdExecManip");
                break;  // y = exp(y)
            case 5:
                w.Grid()->item(1, 1)->setCheckState(Qt::Checked);
                break;
            case 6:
                // Pasting two lines from point 2 on overwrites it and appends a third point, whose
                // y must be 10.
                w.Grid()->SetCurrent(1, 2);
                QGuiApplication::clipboard()->setText(QStringLiteral("7\t8\r\n9\t10"));
                QTest::keyClick(w.Grid(), Qt::Key_V, Qt::ControlModifier);
                ASSERT_EQ(WS().XyPointCount, 3);
                EXPECT_FLOAT_EQ(pt(w, 3).Y, 10);
                break;
        }
        EXPECT_TRUE(wb::TestProbe::XyUnsaved(w)) << k;
    }
    // A failed write keeps the editor open with its points.
    ui_.answers = {Answer::Yes};
    // The folder does not exist, so the file cannot be written. That counts like a cancel: the
    // window must stay open and the points stay unsaved. Answering No afterwards lets it close.
    ui_.files = {(work_.path() / "missing" / "x.XY").string()};
    bool cancel = false;
    w.XYSaveFrage(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(ui_.messages.back().title, "FEHLER");
    EXPECT_TRUE(wb::TestProbe::XyUnsaved(w));
    ui_.answers = {Answer::No};
    w.XYSaveFrage(cancel);
    EXPECT_FALSE(cancel);
}

TEST_F(ManuInput, EraseZeroAndToggle) {
    wb::frmManuInput w;
    paste(w, "1\t1\n2\t2\n3\t3\n4\t4\n5\t5\n6\t6");
    w.Grid()->SetCurrent(1, 2);
    platform::TestProbe::SetSelectionEnd(*w.Grid(), 3, 3);
    ui_.answers = {Answer::Yes};
    Click(&w, "cmdErase");
    EXPECT_EQ(ui_.questions.back().second, "Zeilen 2 bis 4 wirklich entfernen?");
    ASSERT_EQ(WS().XyPointCount, 3);
    EXPECT_FLOAT_EQ(pt(w, 2).X, 5);
    // Only column 3 is marked, so y of the first two points becomes 0 and x keeps its value.
    w.Grid()->SetCurrent(0, 3);
    platform::TestProbe::SetSelectionEnd(*w.Grid(), 1, 3);
    Click(&w, "cmdEraseSelected");
    EXPECT_FLOAT_EQ(pt(w, 1).Y, 0);
    EXPECT_FLOAT_EQ(pt(w, 1).X, 1);
    w.Grid()->setCurrentCell(2, 2);
    Click(&w, "cmdAus");
    EXPECT_EQ(pt(w, 3).Z, -1);
    EXPECT_TRUE(w.Grid()->Checked(2));
    // The Delete key with all rows marked asks and removes the points, unlike the button above,
    // which zeroes the cells.
    w.Grid()->SetCurrent(0, 2);
    platform::TestProbe::SetSelectionEnd(*w.Grid(), 2, 3);
    ui_.answers = {Answer::Yes};
    QTest::keyClick(w.Grid(), Qt::Key_Delete);
    EXPECT_EQ(WS().XyPointCount, 0);
    EXPECT_EQ(w.Grid()->Text(0, 2), QStringLiteral("leere Liste"));
    EXPECT_FALSE(Child<QPushButton>(&w, "cmdPrint")->isEnabled());

    paste(w, "1\t2");
    // The heading contains the current date and time, so only its beginning and its end can be
    // compared.
    const auto lines = w.PrintLines();
    EXPECT_TRUE(platform::LayoutPrintLine(lines[3]).startsWith(
        QStringLiteral("            Liste XY-Daten vom ")));
    EXPECT_TRUE(platform::LayoutPrintLine(lines[3]).endsWith(QStringLiteral(" Uhr")));
    EXPECT_EQ(platform::LayoutPrintLine(lines.back()),
              QString(11, QLatin1Char(' ')) + QString(35, QLatin1Char('-')));
}

class EditorsInMainWindow : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Built after the base SetUp, so that the dialogs are already scripted when the main
        // window starts.
        main_ = std::make_unique<wb::mdiOstrel>(
            wbcore::StartupContext{OSTREL_PROGRAM_DIR, work_.str(), false});
        // The mixture is given its two components once more now that the window exists, as the
        // editor for measured points takes mixtures of two only.
        WS().thermo.mix.NumComponents = 2;
        thermo::ReDimComponentArrays(WS().thermo, 2);
    }
    // The main window goes while the fixture's dialogs, folder and state are still in place.
    void TearDown() override { main_.reset(); }
    std::unique_ptr<wb::mdiOstrel> main_;
};

TEST_F(EditorsInMainWindow, MenusOpenTheEditorsAndThePopupPressesTheirButtons) {
    ASSERT_TRUE(main_->Forms().Available(QStringLiteral("frmTpxEdit")));
    main_->mnuEditXY_Click();
    auto* xy = qobject_cast<wb::frmManuInput*>(main_->Forms().Form(QStringLiteral("frmManuInput")));
    ASSERT_NE(xy, nullptr);
    // With an empty list there is nothing to copy. The paste through the menu fills the editor
    // that is open, after which the copy entry must be available.
    EXPECT_FALSE(main_->Menu(QStringLiteral("mnuCopy2"))->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\r\n3\t4\r\n"));
    main_->Menu(QStringLiteral("mnuPaste2"))->trigger();
    EXPECT_EQ(WS().XyPointCount, 2);
    EXPECT_TRUE(main_->Menu(QStringLiteral("mnuCopy2"))->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(xy, "cmdDrawManu")->isEnabled()) << "the 2D window is built";

    main_->mnuExpInput_Click();
    auto* tpx = main_->Forms().Form(QStringLiteral("frmTpxEdit"));
    ASSERT_NE(tpx, nullptr);
    type(tpx, "y0", "25");
    type(tpx, "y1", "100");
    type(tpx, "y2", "0.5");
    type(tpx, "y3", "0.5");
    EXPECT_EQ(WS().ExpCount, 1);
    EXPECT_TRUE(wb::TestProbe::MenuEnabledByState(*main_, QStringLiteral("mnuExpEdit")));
    main_->resize(1400, 900);
    screenshot(main_.get(), "mdiOstrel_editors.png");
    // Closing with a new point brings the save question; No discards it and the window is
    // unloaded.
    ui_.answers = {Answer::No};
    Click(tpx, "cmdEsc");
    QApplication::processEvents();
    EXPECT_FALSE(platform::TestProbe::IsLoaded(main_->Forms(), QStringLiteral("frmTpxEdit")));
    EXPECT_EQ(ui_.questions.back().first, " Experimentelle Daten noch nicht gespeichert");
}

TEST_F(EditorsInMainWindow, DrawingOpensThe2DWindowWithTheRange) {
    FakeGraph graph;
    // Declared after graph, so the link is taken back before the object it points to is destroyed.
    const wbtest::ScopedLink link(&wb::WindowLinks::graph2d, &graph);
    main_->mnuEditXY_Click();
    auto* xy = qobject_cast<wb::frmManuInput*>(main_->Forms().Form(QStringLiteral("frmManuInput")));
    ASSERT_NE(xy, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("300\t0.1\n400\t0.9\n350\t5"));
    Click(xy, "cmdClipEinfuegen");
    // Switches off (350, 5). Its y would stretch the range far beyond 1, so the checks below also
    // show that inactive points do not count.
    xy->Grid()->item(2, 1)->setCheckState(Qt::Checked);
    Click(xy, "optIsPoints0");
    Click(xy, "cmdDrawManu");
    ASSERT_EQ(graph.loads, 1);
    // The range of the active points widened by 5 percent at each end: x from 300 to 400 gives 295
    // to 405, y from 0.1 to 0.9 gives 0.06 to 0.94.
    EXPECT_NEAR(graph.frame.Window.XMin, 295, 1e-3);
    EXPECT_NEAR(graph.frame.Window.XMax, 405, 1e-3);
    EXPECT_NEAR(graph.frame.Window.YMin, 0.06, 1e-6);
    EXPECT_NEAR(graph.frame.Window.YMax, 0.94, 1e-6);
    EXPECT_EQ(graph.frame.Title, "experimentelle Punkte y(T)");
    EXPECT_EQ(graph.frame.XCaption, "T / K");
    EXPECT_EQ(graph.frame.YCaption, "y");
    EXPECT_EQ(graph.calls, QStringList({QStringLiteral("prepare"), QStringLiteral("Kurve")}));
    // Two active points and the leading element that holds their number.
    ASSERT_EQ(graph.drawn.size(), 3u);
    EXPECT_EQ(graph.drawn[0].X, 2);

    // With the window open one active point is enough and is drawn as points.
    xy->Grid()->item(1, 1)->setCheckState(Qt::Checked);
    Click(xy, "cmdDrawManu");
    EXPECT_EQ(graph.loads, 1);
    EXPECT_EQ(graph.calls.back(), QStringLiteral("Punkte"));
    EXPECT_TRUE(Child<QRadioButton>(xy, "optIsPoints1")->isChecked());
}

// Without a main window the editor draws through the installed link alone.
TEST_F(EditorTest, DrawingThroughTheLinkOfThe2DWindow) {
    FakeGraph graph;
    {
        // The link has to be in place before the editor is built, for the drawing button to come
        // up enabled.
        const wbtest::ScopedLink link(&wb::WindowLinks::graph2d, &graph);
        wb::frmManuInput xy;
        EXPECT_TRUE(Child<QPushButton>(&xy, "cmdDrawManu")->isEnabled());
        Click(&xy, "cmdDrawManu");
        EXPECT_EQ(ui_.messages.back().text, "leere Datenliste");
        // A single point gives no range to open a window with, so nothing reaches the link: calls
        // stays empty. With the window already open the same single point would be enough.
        QGuiApplication::clipboard()->setText(QStringLiteral("1\t2"));
        Click(&xy, "cmdClipEinfuegen");
        Click(&xy, "cmdDrawManu");
        EXPECT_EQ(ui_.messages.back().text, "Mindestens 2 aktive Punkte notwendig!");
        EXPECT_TRUE(graph.calls.isEmpty());
        // Both points have y = 2, a range of height 0. It is opened to 1.9 to 2.1, so that the
        // diagram has an extent in y.
        QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\n3\t2"));
        Click(&xy, "cmdClipEinfuegen");
        Click(&xy, "cmdDrawManu");
        EXPECT_EQ(graph.loads, 1);
        EXPECT_EQ(graph.calls, QStringList({QStringLiteral("prepare"), QStringLiteral("Punkte")}));
        EXPECT_NEAR(graph.frame.Window.YMin, 1.9, 1e-6);
        EXPECT_NEAR(graph.frame.Window.YMax, 2.1, 1e-6);
    }
    // Without the 2D window there is nothing to draw into.
    wb::frmManuInput alone;
    EXPECT_FALSE(Child<QPushButton>(&alone, "cmdDrawManu")->isEnabled());
}

}  // namespace

// Both editors show every caption whole, opened at the usual and a larger
// font, and are at least their twips size; the column heads stand over
// their columns.
TEST_F(TpxEdit, CaptionsFitAtALargerFont) {
    for (const int delta : {0, 4}) {
        // Must exist before the editor is built, since the layout is made under the font in force
        // then.
        wbtest::LargerFont font(delta);
        auto w = openNew();
        w->show();
        wbtest::Settle(w.get());
        wbtest::FrameShot(w.get(), QStringLiteral("frmTpxEdit_%1").arg(delta));
        EXPECT_EQ(wbtest::CutCaptionText(w.get()), "") << "font +" << delta;
        // The original measure is in twips, 15 to a pixel at 96 dpi: 10152 / 15 gives 676 pixels
        // as a whole number.
        EXPECT_GE(w->width(), 10152 / 15);
        auto* grid = w->Grid();
        // Each head over its own column, its text to the right as the
        // values below it: the head's text ends where a value's text ends,
        // and no two heads run together.
        EXPECT_TRUE(wbtest::EqualAdvances(grid->font(), QStringLiteral(" 0123456789.-E")));
        // The label names do not follow the order of the columns: B7_1 is T in column 2 and B7_0
        // is p in column 3. Column 1 has the ticks and no head in this list.
        const std::pair<const char*, int> heads[] = {
            {"B7_Nr", 0}, {"B7_1", 2}, {"B7_0", 3}, {"B7_2", 4}, {"B7_3", 5}};
        const QStringList texts = {"Nr.", "T/K", "p/kPa", "xL(2)", "xV(2)"};
        // Far to the left of the window, so that the first head passes the check of its distance
        // to the one before.
        double lastRight = -1e9;
        for (int k = 0; k < 5; ++k) {
            const auto [name, col] = heads[k];
            auto* l = Child<QLabel>(w.get(), name);
            EXPECT_EQ(l->text(), texts[k]);
            EXPECT_TRUE(wbtest::EqualAdvances(l->font(), l->text() + QStringLiteral("0123456789")))
                << name;
            // Column positions are relative to the grid's viewport and label positions to their
            // parent; both are mapped into the window before they are compared.
            const int colLeft =
                grid->viewport()->mapTo(w.get(), QPoint(grid->columnViewportPosition(col), 0)).x();
            const int colRight = colLeft + grid->columnWidth(col);
            const QFontMetricsF m(l->font());
            const QRect r(l->mapTo(w.get(), l->contentsRect().topLeft()), l->contentsRect().size());
            // QRect::right() names the last pixel inside the rectangle, one short of the true
            // edge.
            const double textRight = r.right() + 1;
            const double textLeft = textRight - m.horizontalAdvance(l->text());
            // A value's text in the grid ends at the cell's text margin.
            const int margin =
                grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
            EXPECT_EQ(textRight, colRight - margin) << name;
            EXPECT_GE(textLeft, colLeft) << name;
            EXPECT_LE(textRight, colRight) << name;
            // At least the width of a blank must remain between two heads.
            EXPECT_GT(textLeft, lastRight + m.horizontalAdvance(QLatin1Char(' '))) << name;
            lastRight = textRight;
        }
    }
}

TEST_F(ManuInput, CaptionsFitAtALargerFont) {
    for (const int delta : {0, 4}) {
        wbtest::LargerFont font(delta);
        wb::frmManuInput w;
        w.show();
        // The frame is hidden at first and has to be opened, or its captions would not be on show
        // for the check.
        Click(&w, "cmdManip");  // the manipulation frame too
        wbtest::Settle(&w);
        wbtest::FrameShot(&w, QStringLiteral("frmManuInput_%1").arg(delta));
        EXPECT_EQ(wbtest::CutCaptionText(&w), "") << "font +" << delta;
        // 7380 / 15 = 492 pixels, by the same measure of 15 twips to a pixel.
        EXPECT_GE(w.width(), 7380 / 15);
    }
}

}  // namespace editors_test
