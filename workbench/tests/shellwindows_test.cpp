// The shell's small windows: open dialog with previews, status texts, help,
// group tables, fraction list and tips window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/numericlocale.h"
#include "platform/help/helpviewer.h"
#include "platform/testsupport/probe.h"
#include "wbcore/databank.h"
#include "wbcore/dialogs.h"
#include "wbcore/tests/test_support.h"
#include "wbcore/workbench_state.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices.h"
#include "workbench/shell/frmcmndlg.h"
#include "workbench/shell/frmtip.h"
#include "workbench/shell/frmunifinkr.h"
#include "workbench/shell/shellforms.h"
#include "workbench/tests/captions_fit.h"
#include "workbench/tests/children.h"
#include "workbench/tests/probes.h"
#include "workbench/tests/shots.h"

namespace shellwindows_test {

namespace fs = std::filesystem;
using wbtest::TempDir;

using wbtest::Child;

namespace {

// Dialog boxes answered by the test: every box is recorded, Yes/No answers
// are taken in turn.
class ScriptedDialogs : public wbcore::Dialogs {
public:
    // One recorded message box, kept in the order shown, so that a test can check count, title and
    // wording after the fact.
    struct Box {
        wbcore::MsgIcon icon;
        std::string title, text;
    };
    std::vector<Box> boxes;
    std::vector<std::string> questionTitles, questions;
    // Used from the front, one per question. Tests assign the whole queue just before the action
    // that asks.
    std::deque<bool> answers;

    // Returns at once instead of waiting for a click, so a box raised in the middle of a test
    // cannot block it.
    void ShowMessage(wbcore::MsgIcon icon, const std::string& title,
                     const std::string& text) override {
        boxes.push_back({icon, title, text});
    }
    bool AskYesNo(const std::string& title, const std::string& text) override {
        questionTitles.push_back(title);
        questions.push_back(text);
        // With no answer prepared the reply is No, so a question the test did not expect confirms
        // nothing.
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    // This and the two file dialogs below behave as if the user had cancelled: they return false
    // and leave the strings passed by reference untouched.
    bool InputText(const std::string&, const std::string&, std::string&) override { return false; }
    bool RunOpenDialog(std::string&, std::string&, const std::string&,
                       const std::string&) override {
        return false;
    }
    bool SaveFileDialog(const wbcore::SaveDialogRequest&, std::string&) override { return false; }
};

// One application for all tests, with its settings in a folder of its own
// (removed when the program ends).
void ensureApp() {
    // Static, so the folder outlives the single tests; the settings written by one test are still
    // there for the next, and a test that depends on a key has to set or remove it first.
    static std::unique_ptr<TempDir> settingsDir;
    // Only the first caller builds the application, since Qt allows one per process. QApplication
    // keeps references to argc and argv, which is why all three variables are static.
    if (!qApp) {
        static int argc = 1;
        static char name[] = "wbui_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        // On Unix the constructor of QApplication takes over the locale of the environment, number
        // format included, so this call has to come after it.
        common::ResetNumericLocale();
    }
    // Checked apart from qApp, so the settings are redirected even if the application was already
    // created elsewhere.
    if (!settingsDir) {
        settingsDir = std::make_unique<TempDir>();
        QSettings::setDefaultFormat(QSettings::IniFormat);
        // setPath does not affect QSettings objects that already exist, so the redirection has to
        // happen before the first one is made.
        for (QSettings::Format f : {QSettings::IniFormat, QSettings::NativeFormat})
            QSettings::setPath(f, QSettings::UserScope, QString::fromStdString(settingsDir->str()));
        // A QSettings built without arguments, as in the Tips tests, derives its storage place
        // from the default format and these two names. Change them only together with what the
        // tests expect to read back.
        QCoreApplication::setOrganizationName("Ostrel");
        QCoreApplication::setApplicationName("OSTREL_UI");
    }
}

// Gives each test a fresh global session state, its own temporary folder and scripted dialogs.
// googletest builds a new fixture object per test, so neither files nor recorded boxes carry over;
// settings and the application do.
class ShellWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApp();
        // The session state is global, so it is overwritten with a default one before the defaults
        // are filled in; otherwise values of the previous test would remain.
        wb::WS() = wbcore::WorkbenchState();
        // The temporary folder itself plays the program folder and its subfolder "work" the work
        // folder. DeleteAsksFirst depends on this split.
        wbcore::InitSessionDefaults(wb::WS(), {dir.str(), (dir.path() / "work").string(), false});
        // Only the address is handed over. The object belongs to the fixture, so TearDown has to
        // withdraw it before the fixture is destroyed.
        wb::SetUI(&ui);
    }
    void TearDown() override {
        // Help viewers live outside the fixture and would otherwise stay open into the next test,
        // where OpenViewers() is compared with exact counts.
        wb::CloseAllHelp();
        wb::SetUI(nullptr);
        wb::WS() = wbcore::WorkbenchState();
    }
    void writeFile(const fs::path& file, const std::vector<std::string>& lines) {
        // Binary mode keeps the "\r\n" written below as it is; in text mode Windows would turn it
        // into "\r\r\n".
        std::ofstream out(file, std::ios::binary);
        for (const std::string& l : lines) out << l << "\r\n";
    }
    TempDir dir;
    ScriptedDialogs ui;
};

// --- ShortenPath ---

TEST(ShortenPath, KeepsItsArithmeticWithTheNativeSeparator) {
    // Worked example for the limit 30: the first separator at or after position 32 (counted from
    // 1) is the one in 33, before "Gemische". The 24 characters from there follow "/c/...", which
    // gives 6 + 24 = 30. For "/home/anna/Messdaten/x" with limit 10 the search starts at 22 - 10 +
    // 6 = 18 and finds the separator in 21, so "/x" is kept. Without the "/x" it starts at 16,
    // finds none, and only the first three characters and the dots remain.
    struct Case {
        const char* path;
        int maxLen;
        const char* expected;
    };
    const Case cases[] = {
        // 56 characters; the search starts at 56 - 30 + 6 = 32.
        {"/c/Daten/Projekte/2024/Messungen/Gemische/Ethanol-Wasser", 30,
         "/c/.../Gemische/Ethanol-Wasser"},
        {"/c/Daten/Projekte/2024/Messungen/Gemische/Ethanol-Wasser", 56,
         "/c/Daten/Projekte/2024/Messungen/Gemische/Ethanol-Wasser"},
        // Search from 56 - 55 + 6 = 7: the cut starts at the separator in 9.
        {"/c/Daten/Projekte/2024/Messungen/Gemische/Ethanol-Wasser", 55,
         "/c/.../Projekte/2024/Messungen/Gemische/Ethanol-Wasser"},
        {"/home/anna/Messdaten/x", 10, "/ho.../x"},
        {"/home/anna/Messdaten", 10, "/ho..."},
        // Umlauts count as one character each.
        {"/ü/Gemische/Öl", 8, "/ü/.../Öl"},
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wb::ShortenPath(c.path, c.maxLen), c.expected) << c.path << " " << c.maxLen;
    // size() counts bytes, which equals characters here because this path is plain ASCII; the
    // umlaut case could not be checked this way.
    EXPECT_EQ(wb::ShortenPath(cases[0].path, 30).size(), 30u);
}

// --- Status texts ---

TEST_F(ShellWindows, StatusOfDatabankAndComponents) {
    // SetUp has just reset the state, so the first text is the one for a session without a
    // databank.
    wbcore::WorkbenchState& ws = wb::WS();
    EXPECT_EQ(wb::KompStatusText(ws), "... noch keine Datenbank");

    // The state is filled by hand and no databank is opened in this test; the texts follow from
    // these fields alone.
    ws.BankFileName = "/daten/OSTRELDB.Z05";
    ws.BankCount = 4;
    ws.thermo.mix.NumComponents = 0;
    const std::string hint = "\r\n\r\n(weitere geladene Projekt-Parameter s. unter \"Optionen\"";
    EXPECT_EQ(
        wb::KompStatusText(ws),
        "Datenbank /daten/OSTRELDB.Z05\r\nmit 4 Stoffen\r\n\r\n noch keine Stoffe gewählt " + hint);

    ws.thermo.mix.NumComponents = 2;
    // The component arrays have to be sized before ComponentInfo is written. They are used from
    // index 1, so component 1 stands in slot 1 and slot 0 is not used.
    thermo::ReDimComponentArrays(ws.thermo, 2);
    ws.thermo.mix.ComponentInfo[1].Formula = "C2H6O";
    ws.thermo.mix.ComponentInfo[1].CasNo = "64-17-5";
    ws.thermo.mix.ComponentInfo[1].Name = "Ethanol";
    ws.thermo.mix.ComponentInfo[2].Formula = "C4H8O2";
    ws.thermo.mix.ComponentInfo[2].CasNo = "141-78-6";
    ws.thermo.mix.ComponentInfo[2].Name = "Essigsäure-ethylester";
    // Slot 0 is a filler; component 2 points to databank entry 17, which appears as "(#17)". That
    // the bank has only 4 substances does not matter here: the number is printed as it stands.
    ws.CompBankIndex = {0, 1, 17};
    // Formula and CAS number are padded to 12 columns each: "C2H6O" gets 7 blanks and "C4H8O2"
    // gets 6, so the names begin in the same column.
    EXPECT_EQ(wb::KompStatusText(ws),
              "Datenbank /daten/OSTRELDB.Z05\r\nmit 4 Stoffen\r\n\r\nMischungskomponenten:\r\n"
              "1.   C2H6O       64-17-5     Ethanol (#1)\r\n"
              "2.   C4H8O2      141-78-6    Essigsäure-ethylester (#17)\r\n" +
                  hint);
}

TEST_F(ShellWindows, StatusOfMeasuredDataAndInformation) {
    wbcore::WorkbenchState& ws = wb::WS();
    // Three cases in turn: no records, records not yet saved, and records that belong to a named
    // file. ExpUnsaved chooses between the two texts that give a count.
    ws.ExpCount = 0;
    EXPECT_EQ(wb::BatchStatusText(ws), "... noch keine geladen");
    ws.ExpCount = 12;
    ws.ExpUnsaved = wbcore::kTrue;
    EXPECT_EQ(wb::BatchStatusText(ws), "12 Datensätze verfügbar,\r\naber noch nicht gespeichert");
    ws.ExpUnsaved = wbcore::kFalse;
    ws.ExpFileName = "ETHWAS.EX5";
    EXPECT_EQ(wb::BatchStatusText(ws), "Datenfile ETHWAS.EX5\r\nmit 12 Datensätzen");
    EXPECT_NE(wb::InfoText().find("\r\nRevision 6.2.1\r\n"), std::string::npos);
}

// --- Group tables ---

TEST_F(ShellWindows, GroupTableListsSubgroupsWithNamesOfTenOrElevenCharacters) {
    // The leading "2" is the number of interaction lines that follow, the "3" the number of
    // subgroup lines. The last of these, "  x", has neither a number nor a name in its place, and
    // it comes out as number 0 with an empty name. The 12-letter name shows where each table cuts.
    writeFile(dir.path() / "TEST.PAR",
              {"2", "1, 2, 1.5, 0, 0, 2.5, 0, 0", "2, 1, 3.5, 0, 0, 4.5, 0, 0", "3",
               "    1 CH3           0.9011   0.8480   1", "   15 ABCDEFGHIJKL  1.0000   1.0000   2",
               "  x"});
    const std::string header =
        "====================\r\nAC = aromatic C-atom\r\ncy = cyclic structure\r\n"
        "====================\r\n";
    // The UNIFAC table pads or cuts names to 11 characters: "CH3" gets 8 blanks, and
    // "ABCDEFGHIJKL" loses its last letter. The modified table below uses 10, so "CH3" gets 7
    // blanks and the long name loses two letters.
    const std::string unifac = wb::UnifacTableText(dir.str(), "TEST.PAR", false);
    EXPECT_EQ(unifac, "UNIFAC\r\n6th revision (2003)\r\n" + header +
                          " 1     CH3        \r\n"
                          " 15     ABCDEFGHIJK\r\n"
                          " 0     \r\n");
    // The file was written as TEST.PAR; asking for "test.par" must find it even where file names
    // are case-sensitive.
    const std::string modified = wb::UnifacTableText(dir.str(), "test.par", true);
    EXPECT_EQ(modified, "Mod. UNIFAC (Dortmund)\r\n5th revision (2006)\r\n" + header +
                            " 1     CH3       \r\n"
                            " 15     ABCDEFGHIJ\r\n"
                            " 0     \r\n");
    // A missing file: the header and one line with the number 0.
    EXPECT_EQ(wb::UnifacTableText(dir.str(), "MISSING.PAR", false),
              "UNIFAC\r\n6th revision (2003)\r\n" + header + " 0     \r\n");
    EXPECT_EQ(wb::UnifacTableText(dir.str(), "", true),
              "Mod. UNIFAC (Dortmund)\r\n5th revision (2006)\r\n" + header + " 0     \r\n");
}

TEST_F(ShellWindows, GroupTableWindowShowsTheShippedParameterFiles) {
    auto& m = wb::WS().thermo.models;
    // Replaces the temporary folder set by the fixture, which holds no parameter files, with the
    // folder of the shipped ones.
    m.ProgramDir = OSTREL_PROGRAM_DIR;
    m.ModUnifacFile = "MODUNIF4B.PAR";
    m.UnifacFile = "OUNIF6PLUS.PAR";
    QMdiArea area;
    auto* form = qobject_cast<wb::frmUnifInkr*>(wb::ShowUnifacTable(&area, true));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Mod-UNIFAC groups");
    // The table text has "\r\n" line ends, but the text box gives back plain "\n", so the window's
    // text is compared with "\n" here and in the fraction list test.
    EXPECT_TRUE(form->Text().startsWith("Mod. UNIFAC (Dortmund)\n5th revision (2006)\n"));
    EXPECT_TRUE(form->Text().contains("\n 1     CH3       \n"));

    // The same window shows the other table.
    EXPECT_EQ(wb::ShowUnifacTable(&area, false), form);
    // Still one subwindow: the second request changed title and content of the window already open
    // instead of adding another.
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(form->windowTitle(), "UNIFAC groups");
    EXPECT_TRUE(form->Text().contains("\n 1     CH3        \n"));
    // A line with the number 0 is what an unreadable or missing entry produces, as the previous
    // test shows, so its absence means that each subgroup line of the shipped file was understood.
    EXPECT_FALSE(form->Text().contains("\n 0     \n"));

    // The window is as wide as the table's lines, at any font.
    area.resize(1200, 900);
    // Scroll bar ranges are only meaningful once the area is visible and laid out, so it is shown
    // before the widths are checked.
    area.show();
    for (const int delta : {0, 4}) {
        wbtest::LargerFont font(delta);
        // Requested again in each round, after the font has changed, so that the window takes its
        // width from the font now in force.
        wb::ShowUnifacTable(&area, true);
        wbtest::Settle(form);
        wbtest::FrameShot(form, QStringLiteral("frmUnifInkr_%1").arg(delta));
        auto* box = Child<QPlainTextEdit>(form, "txtUnifInkr");
        // A maximum of 0 means that there is nothing to scroll sideways: the longest line fits
        // into the visible part of the box.
        EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << "font +" << delta;
    }

    Child<QPushButton>(form, "cmdEsc")->click();
    // The closed window is removed through a deferred delete, which waits for an event loop that
    // this test never enters. Without sending these events by hand the subwindow would still be in
    // the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(ShellWindows, FractionListWindow) {
    QMdiArea area;
    auto* form = qobject_cast<wb::frmFracText*>(
        wb::ShowFracText(&area, QString::fromUtf8("Fraktion 1: 0.25\r\nFraktion 2: 0.75")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("  Destillat-Fraktionen (Molenbrüche)"));
    EXPECT_EQ(form->Text(), "Fraktion 1: 0.25\nFraktion 2: 0.75");
    // A second call replaces the text of the open window and returns the same window; the old
    // lines are not kept.
    EXPECT_EQ(wb::ShowFracText(&area, "neu"), form);
    EXPECT_EQ(form->Text(), "neu");
    // A fraction line of the simulator shows whole, "Sumpf:" and its value.
    area.resize(1200, 900);
    area.show();
    const QString line = QString::fromUtf8(
        "  Temperaturen zu Beginn:  Kopf:  0.8173856E+02°C     Sumpf:  0.9221391E+02°C");
    for (const int delta : {0, 4}) {
        wbtest::LargerFont font(delta);
        // The line is given twice, joined by "\r\n", so the text has a real line break and both
        // rows have the same width.
        wb::ShowFracText(&area, line + QStringLiteral("\r\n") + line);
        wbtest::Settle(form);
        wbtest::FrameShot(form, QStringLiteral("frmFracText_%1").arg(delta));
        auto* box = Child<QPlainTextEdit>(form, "txtFracList");
        EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << "font +" << delta;
        // This backs up the check above: with wrapping switched on the scroll bar maximum would be
        // 0 at any window width and would prove nothing.
        EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::NoWrap);
    }
    Child<QPushButton>(form, "cmdClose")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// --- Help ---

TEST_F(ShellWindows, EveryContextNumberHasAGermanPageInTheProgramFolder) {
    wb::WS().thermo.models.ProgramDir = OSTREL_PROGRAM_DIR;
    // The context numbers whose pages must exist in the program folder. A number added to the
    // program's windows needs a page there and an entry here.
    const int contexts[] = {3333,  9876,  9977,  12345, 17000, 17500, 18870, 20242, 20490,
                            20491, 21252, 31120, 32440, 32774, 32800, 32920, 33390, 33410,
                            40000, 40082, 80010, 80020, 80030, 80040, 80050};
    for (int c : contexts) {
        wb::ShowHelpContext(nullptr, c);
        EXPECT_EQ(helpviewer::ShownContext(), c);
        // Stays at 1 through the whole loop, because each further context is shown in the viewer
        // that is already open.
        EXPECT_EQ(helpviewer::OpenViewers(), 1);
        EXPECT_FALSE(helpviewer::ShownText().contains("nicht vorhanden")) << c;
    }
    // Looks for a phrase of the page itself, with an umlaut, so a page that is found but read in
    // the wrong encoding fails here.
    wb::ShowHelpContext(nullptr, 33390);
    EXPECT_TRUE(helpviewer::ShownText().contains(QString::fromUtf8("Über dieses Programm")));

    // Context 0 (a model without a page) names the missing page.
    wb::ShowHelpContext(nullptr, 0);
    EXPECT_TRUE(helpviewer::ShownText().contains("Hilfeseite nicht vorhanden"));
    EXPECT_TRUE(helpviewer::ShownText().contains("Nr. 0"));

    // This also closes the viewer that shows only the notice about a missing page.
    wb::CloseAllHelp();
    EXPECT_EQ(helpviewer::OpenViewers(), 0);
}

// --- Open dialog ---

class OpenDialog : public ShellWindows {
protected:
    // Builds two databanks and a folder of project files that cover the preview's cases. The base
    // SetUp has to run first, because the session state used below is reset there.
    void SetUp() override {
        ShellWindows::SetUp();
        // The databank that the projects name. It lies in the program folder, one level above the
        // projects, so the preview has to look beyond the project's own folder to find it.
        wbtest::WriteBank(dir.path() / "PROJ.Z05", wbtest::SampleSubstances(), 4);
        // The session works on another databank with two substances.
        std::vector<wbtest::Substance> other = {wbtest::SampleSubstances()[1],
                                                wbtest::SampleSubstances()[3]};
        wbtest::WriteBank(dir.path() / "SESSION.Z05", other, 2);
        wbcore::WorkbenchState& ws = wb::WS();
        std::string path = "SESSION.Z05";
        bool failed = false, readError = false;
        // The path is passed by reference and only afterwards stored as the session's databank
        // name, so the name kept is the one the call leaves behind.
        wbcore::OpenBankIndex(ws, path, failed, readError);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // session without its databank.
        ASSERT_FALSE(failed || readError);
        ws.BankFileName = path;
        ws.thermo.mix.NumComponents = 2;
        thermo::ReDimComponentArrays(ws.thermo, 2);
        ws.CompBankIndex = {0, 1, 2};
        // A marker: tests look for this text to see whether a preview or a cancelled dialog has
        // touched the session's comment.
        ws.ProjectComment = "alter Kommentar";

        fs::create_directories(dir.path() / "proj");
        // Layout used by these files: date, comment, databank name, a further number, count of
        // substances, then one CAS number per line. Here the count 2 is followed by two numbers
        // that PROJ.Z05 contains.
        writeFile(dir.path() / "proj" / "GOOD.OSC",
                  {"12.03.24", "Ethanol und Aceton", "PROJ.Z05", "0", "2", "64-17-5", "67-64-1"});
        // The second of the three CAS numbers is in neither databank, while its neighbours are, so
        // the preview must go on after a miss.
        writeFile(
            dir.path() / "proj" / "MISSING.OSC",
            {"12.03.24", "zweiter fehlt", "PROJ.Z05", "0", "3", "64-17-5", "999-99-9", "67-56-1"});
        // Names a databank that does not exist, but the two substances it lists are the ones the
        // session's databank holds.
        writeFile(dir.path() / "proj" / "OTHERBANK.OSC",
                  {"12.03.24", "", "NOPE.Z05", "0", "2", "67-56-1", "7732-18-5"});
        writeFile(dir.path() / "proj" / "EMPTY.OSC", {"12.03.24", "leer", "PROJ.Z05", "0", "0"});
        writeFile(dir.path() / "proj" / "BROKEN.OSC",
                  {"12.03.24", "kaputt", "PROJ.Z05", "0", "2", "64-17-5"});
        // Two substance lines, two comment lines of which the second is empty, a heading, the
        // count 3 and three data rows.
        writeFile(dir.path() / "proj" / "ETHWAS.EX5",
                  {"1, 64-17-5    , \"Ethanol\"", "2, 7732-18-5  , \"Wasser\"", "gemessen 1998", "",
                   "T/K, p/kPa, x2(L), x2(V)", "3", "351.4,101.3,0.1,0.05", "352.0,101.3,0.2,0.12",
                   "353.5,101.3,0.3,0.2"});
    }

    std::string projDir() const { return (dir.path() / "proj").string(); }

    // Runs steps on the shown modal dialog; a dialog left open is cancelled
    // so that a failing test cannot hang.
    void driveDialog(std::function<void(wb::frmCmnDlg&)> steps) {
        // Searches the visible top-level windows, because the dialog is created inside the
        // function under test and the test never gets a pointer to it.
        auto shown = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dlg = qobject_cast<wb::frmCmnDlg*>(w); dlg && dlg->isVisible())
                    return dlg;
            return static_cast<wb::frmCmnDlg*>(nullptr);
        };
        // A zero timer fires only once an event loop runs, which here is the loop of the modal
        // dialog. driveDialog therefore has to be called before RunOpenDialogWindow; called after
        // it, the steps would come too late. The steps are copied into the timer.
        QTimer::singleShot(0, [=] {
            wb::frmCmnDlg* dlg = shown();
            // ASSERT leaves only this lambda, not the test itself. The same holds for assertions
            // inside the steps.
            ASSERT_NE(dlg, nullptr);
            steps(*dlg);
        });
        // Looks the dialog up anew instead of keeping a pointer, since by then it has normally
        // been closed and destroyed.
        QTimer::singleShot(5000, [=] {
            if (wb::frmCmnDlg* dlg = shown()) dlg->reject();
        });
    }

    // Clicks the file of that name in the file list (its preview follows).
    void select(wb::frmCmnDlg& dlg, const QString& name) {
        // The comparison is exact in spelling and case. If no single entry matches, the assertion
        // ends this helper only and the caller carries on with the old selection.
        auto* list = Child<QListWidget>(&dlg, "filOpenList");
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        // Changing the current item is enough to trigger the preview; no mouse event is sent, so
        // this also works on a dialog that was never shown.
        list->setCurrentItem(items[0]);
    }
    QString text(wb::frmCmnDlg& dlg, const char* name) {
        return Child<QPlainTextEdit>(&dlg, name)->toPlainText();
    }
    QStringList files(wb::frmCmnDlg& dlg) {
        QStringList out;
        auto* list = Child<QListWidget>(&dlg, "filOpenList");
        // Rows are returned in display order, so comparisons with files() check the sorting as
        // well as the contents.
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
};

TEST_F(OpenDialog, ProjectPreviewListsTheSubstancesOfTheProjectsDatabank) {
    wb::frmCmnDlg dlg;
    // Prepare alone fills captions, list and name box. The dialog is not shown, so these checks
    // need no event loop.
    dlg.Prepare("", projDir(), "*.OSC", "Projekt laden");
    EXPECT_EQ(dlg.windowTitle(), "Projekt laden");
    EXPECT_EQ(Child<QGroupBox>(&dlg, "fraViewStoff")->title(), "Projektinformation");
    EXPECT_EQ(Child<QLabel>(&dlg, "Label3")->text(), "Stoffe dieses Projekts:");
    EXPECT_EQ(Child<QLabel>(&dlg, "Label2")->text(), "Dateikommentar (editierbar):");
    EXPECT_EQ(Child<QLineEdit>(&dlg, "txtOpenFile")->text(), "*.OSC");
    EXPECT_EQ(files(dlg),
              QStringList({"BROKEN.OSC", "EMPTY.OSC", "GOOD.OSC", "MISSING.OSC", "OTHERBANK.OSC"}));
    auto* ok = Child<QPushButton>(&dlg, "cmdOpenOK");

    select(dlg, "GOOD.OSC");
    // Each substance takes one line, its names padded to 40 columns; "Ethanol;Alkohol" has 15
    // characters and gets 25 blanks.
    EXPECT_EQ(text(dlg, "Text1"), QString("Ethanol;Alkohol").leftJustified(40) + "\n" +
                                      QString("Aceton").leftJustified(40) + "\n");
    EXPECT_EQ(text(dlg, "Text2"), "Ethanol und Aceton");
    // The project holds only the bare name PROJ.Z05; the label gives the full path of the file
    // that was found for it.
    EXPECT_EQ(Child<QLabel>(&dlg, "Label5")->text().toStdString(),
              (dir.path() / "PROJ.Z05").string());
    EXPECT_EQ(Child<QLineEdit>(&dlg, "txtOpenFile")->text(), "GOOD.OSC");
    EXPECT_TRUE(ok->isEnabled());

    // The missing substance keeps its place as a line of text between the two found ones, and the
    // project as a whole can no longer be accepted.
    select(dlg, "MISSING.OSC");
    EXPECT_EQ(text(dlg, "Text1"), QString("Ethanol;Alkohol").leftJustified(40) +
                                      "\nStoff 2 nicht in aktueller Datenbank enthalten\n" +
                                      QString("Methanol").leftJustified(40) + "\n");
    EXPECT_FALSE(ok->isEnabled());

    // Without its own databank the project is checked against the one in use.
    select(dlg, "OTHERBANK.OSC");
    EXPECT_EQ(text(dlg, "Text1"), QString("Methanol").leftJustified(40) + "\n" +
                                      QString("Wasser").leftJustified(40) + "\n");
    // No file was found for this name, so the label repeats it as it stands in the project,
    // without a folder.
    EXPECT_EQ(Child<QLabel>(&dlg, "Label5")->text(), "NOPE.Z05");
    EXPECT_EQ(text(dlg, "Text2"), "");
    EXPECT_TRUE(ok->isEnabled());

    // A project with a substance count of 0 can be previewed but not accepted.
    select(dlg, "EMPTY.OSC");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(ui.boxes.empty());

    // A damaged project: the preview says what is wrong, without a box of
    // its own (the loader's box follows when the user still takes it).
    select(dlg, "BROKEN.OSC");
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(text(dlg, "Text1"), "FEHLER: Einlesen hinter Dateiende (Zeile 7)");
    EXPECT_TRUE(text(dlg, "Text2").isEmpty());
}

// "ein Projekt laden" offers the last project's name: its substances,
// comment and databank are shown before any click, and "OK, Laden" takes it
// with the comment as shown. A name of no file in the folder shows nothing.
TEST_F(OpenDialog, GivenNameIsPreviewedBeforeAnyClick) {
    // Both strings go in as the proposal and come back as the choice, so they have to be variables
    // that outlive the call.
    std::string name = "GOOD.OSC", folder = projDir();
    driveDialog([&](wb::frmCmnDlg& dlg) {
        EXPECT_EQ(Child<QLineEdit>(&dlg, "txtOpenFile")->text(), "GOOD.OSC");
        EXPECT_EQ(text(dlg, "Text1"), QString("Ethanol;Alkohol").leftJustified(40) + "\n" +
                                          QString("Aceton").leftJustified(40) + "\n");
        EXPECT_EQ(text(dlg, "Text2"), "Ethanol und Aceton");
        EXPECT_EQ(Child<QLabel>(&dlg, "Label5")->text().toStdString(),
                  (dir.path() / "PROJ.Z05").string());
        // Accepts without touching the list, so whatever is taken over comes from the preview made
        // when the dialog opened.
        Child<QPushButton>(&dlg, "cmdOpenOK")->click();
    });
    ASSERT_TRUE(wb::RunOpenDialogWindow(nullptr, name, folder, "*.OSC", "Projekt laden"));
    EXPECT_EQ(name, "GOOD.OSC");
    EXPECT_EQ(wb::WS().ProjectComment, "Ethanol und Aceton");

    // The name of a project that is gone, and one spelt in other case.
    for (const char* gone : {"WEG.OSC", "good.osc"}) {
        SCOPED_TRACE(gone);
        // Set again in each round, since the dialog may write to it. "good.osc" differs from
        // GOOD.OSC only in case; a proposed name must match exactly to be previewed, unlike a name
        // typed into the box and confirmed.
        name = gone;
        driveDialog([&](wb::frmCmnDlg& dlg) {
            EXPECT_EQ(Child<QLineEdit>(&dlg, "txtOpenFile")->text().toStdString(), gone);
            EXPECT_EQ(text(dlg, "Text1"), "");
            EXPECT_EQ(text(dlg, "Text2"), "");
            Child<QPushButton>(&dlg, "cmdOpenCancel")->click();
        });
        EXPECT_FALSE(wb::RunOpenDialogWindow(nullptr, name, folder, "*.OSC", "Projekt laden"));
    }
    EXPECT_TRUE(ui.boxes.empty());
}

// Right after "aktuelles Projekt speichern unter ..." the session names the
// project with its folder, which need not be the folder of the last load:
// the dialog opens that folder, its name field holds the bare name, the list
// has it selected and the preview shows it; "OK, Laden" takes that file.
TEST_F(OpenDialog, NameWithItsFolderOpensThatFolderAndIsPreviewed) {
    // The folder argument deliberately names the parent, which contains no project: only the
    // folder inside the name leads to the file.
    std::string name = (dir.path() / "proj" / "GOOD.OSC").string(), folder = dir.str();
    driveDialog([&](wb::frmCmnDlg& dlg) {
        EXPECT_EQ(Child<QLineEdit>(&dlg, "txtOpenFile")->text(), "GOOD.OSC");
        const QListWidgetItem* current = Child<QListWidget>(&dlg, "filOpenList")->currentItem();
        // Without a current item the steps stop here and the dialog stays open until the
        // five-second timer of driveDialog rejects it; the call below then returns false.
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->text(), "GOOD.OSC");
        EXPECT_EQ(text(dlg, "Text1"), QString("Ethanol;Alkohol").leftJustified(40) + "\n" +
                                          QString("Aceton").leftJustified(40) + "\n");
        EXPECT_EQ(text(dlg, "Text2"), "Ethanol und Aceton");
        wbtest::Shot(&dlg, QStringLiteral("frmCmnDlg_saved_project.png"));
        Child<QPushButton>(&dlg, "cmdOpenOK")->click();
    });
    ASSERT_TRUE(wb::RunOpenDialogWindow(nullptr, name, folder, "*.OSC", "Projekt laden"));
    EXPECT_EQ(name, "GOOD.OSC");
    // The folder is handed back too. It went in as the parent and comes out as the folder actually
    // opened.
    EXPECT_EQ(folder, projDir());
    EXPECT_EQ(wb::WS().ProjectComment, "Ethanol und Aceton");
    EXPECT_TRUE(ui.boxes.empty());
}

// A comment line of 16 MB (written by another program) is shown shortened
// to the length of any other project line, so that the preview lays out no
// megabytes; the label says so. Taken, it is whole, unless edited.
TEST_F(OpenDialog, OverlongCommentIsShortenedInThePreview) {
    // 1 << 24 is 16777216 characters, the number the tooltip is expected to name.
    writeFile(dir.path() / "proj" / "LONG.OSC",
              {"12.03.24", std::string(1 << 24, 'K'), "PROJ.Z05", "0", "2", "64-17-5", "67-64-1"});
    // Exactly at the limit of 4096 characters: still shown whole, and the label must not say that
    // it is shortened.
    writeFile(dir.path() / "proj" / "FULL.OSC",
              {"12.03.24", std::string(4096, 'K'), "PROJ.Z05", "0", "2", "64-17-5", "67-64-1"});
    std::string name, folder = projDir();
    driveDialog([&](wb::frmCmnDlg& dlg) {
        select(dlg, "FULL.OSC");
        EXPECT_EQ(text(dlg, "Text2"), QString(4096, QLatin1Char('K')));
        EXPECT_EQ(Child<QLabel>(&dlg, "Label2")->text(), "Dateikommentar (editierbar):");
        // Selected after FULL.OSC, so the label has to change from the plain caption to the one
        // for a shortened comment.
        select(dlg, "LONG.OSC");
        EXPECT_EQ(text(dlg, "Text2"), QString(4096, QLatin1Char('K')));
        EXPECT_EQ(Child<QLabel>(&dlg, "Label2")->text(), "Dateikommentar (editierbar, gekürzt):");
        EXPECT_EQ(Child<QLabel>(&dlg, "Label2")->toolTip(),
                  " Der Kommentar hat 16777216 Zeichen; gezeigt werden die ersten 4096. "
                  "Übernommen wird der ganze Kommentar, solange Sie ihn hier nicht ändern. ");
        EXPECT_EQ(text(dlg, "Text1"), QString("Ethanol;Alkohol").leftJustified(40) + "\n" +
                                          QString("Aceton").leftJustified(40) + "\n");
        wbtest::Shot(&dlg, QStringLiteral("frmCmnDlg_long_comment.png"));
        Child<QPushButton>(&dlg, "cmdOpenOK")->click();
    });
    ASSERT_TRUE(wb::RunOpenDialogWindow(nullptr, name, folder, "*.OSC", "Projekt laden"));
    EXPECT_EQ(name, "LONG.OSC");
    // Although the box held only 4096 characters, the session gets all 16777216, because the text
    // was not edited.
    EXPECT_EQ(wb::WS().ProjectComment, std::string(1 << 24, 'K'));
    EXPECT_TRUE(ui.boxes.empty());
    // Edited in the preview, the comment is what the box holds.
    driveDialog([&](wb::frmCmnDlg& dlg) {
        select(dlg, "LONG.OSC");
        auto* box = Child<QPlainTextEdit>(&dlg, "Text2");
        box->setFocus();
        // Ctrl+End moves the cursor behind the last character shown, so the "!" lands at position
        // 4097.
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("!"));
        Child<QPushButton>(&dlg, "cmdOpenOK")->click();
    });
    ASSERT_TRUE(wb::RunOpenDialogWindow(nullptr, name, folder, "*.OSC", "Projekt laden"));
    // After an edit only the box counts: 4096 characters and the "!". The part of the comment that
    // was not shown is dropped.
    EXPECT_EQ(wb::WS().ProjectComment, std::string(4096, 'K') + "!");
}

TEST_F(OpenDialog, PreviewChangesNoSessionStateWhenCancelled) {
    // A full copy, not a reference, because the comparison below needs the values from before the
    // dialog.
    const wbcore::WorkbenchState before = wb::WS();
    std::string name = "ALT.OSC", folder = projDir();
    driveDialog([&](wb::frmCmnDlg& dlg) {
        select(dlg, "GOOD.OSC");
        // Edits the comment before cancelling, so the test also covers text that was typed and
        // then given up.
        Child<QPlainTextEdit>(&dlg, "Text2")->setPlainText("geändert");
        Child<QPushButton>(&dlg, "cmdOpenCancel")->click();
    });
    EXPECT_FALSE(wb::RunOpenDialogWindow(nullptr, name, folder, "*.OSC", "Projekt laden"));
    // GOOD.OSC was selected in the list, yet the proposal comes back unchanged because the dialog
    // was cancelled.
    EXPECT_EQ(name, "ALT.OSC");
    EXPECT_EQ(folder, projDir());

    const wbcore::WorkbenchState& ws = wb::WS();
    EXPECT_EQ(ws.BankFileName, before.BankFileName);
    // The preview of GOOD.OSC reads a databank with four substances; a count of 2 shows that the
    // session's own index was not replaced by it.
    EXPECT_EQ(ws.BankCount, 2);
    EXPECT_EQ(ws.BankFile, before.BankFile);
    // Fatal, because the loop below indexes both arrays with the same counter.
    ASSERT_EQ(ws.BankCasNo.size(), before.BankCasNo.size());
    for (std::size_t i = 0; i < ws.BankCasNo.size(); ++i)
        EXPECT_EQ(ws.BankCasNo[i], before.BankCasNo[i]);
    EXPECT_EQ(ws.CompBankIndex, before.CompBankIndex);
    EXPECT_EQ(ws.ProjectComment, "alter Kommentar");
}

TEST_F(OpenDialog, AcceptedProjectTakesOverTheEditedComment) {
    std::string name, folder = projDir();
    driveDialog([&](wb::frmCmnDlg& dlg) {
        select(dlg, "GOOD.OSC");
        Child<QPlainTextEdit>(&dlg, "Text2")->setPlainText(QString::fromUtf8("Zusätzlich"));
        Child<QPushButton>(&dlg, "cmdOpenOK")->click();
    });
    // Accepting hands back file, folder and comment. The project's databank is not opened for the
    // session here, as the count below shows.
    ASSERT_TRUE(wb::RunOpenDialogWindow(nullptr, name, folder, "*.OSC", "Projekt laden"));
    EXPECT_EQ(name, "GOOD.OSC");
    EXPECT_EQ(folder, projDir());
    EXPECT_EQ(wb::WS().ProjectComment, "Zusätzlich");
    EXPECT_EQ(wb::WS().BankCount, 2);  // still the session's databank
}

// A folder typed into the name box and "OK, Laden" enters that folder,
// whether typed whole, relative to the folder shown, or with a final slash.
TEST_F(OpenDialog, TypedFolderIsEntered) {
    // The blank in the folder name makes sure that typed text is taken as one name and not split.
    fs::create_directories(dir.path() / "proj" / "sub dir");
    wbtest::Touch(dir.path() / "proj" / "sub dir" / "IN.OSC");
    wb::frmCmnDlg dlg;
    dlg.Prepare("", projDir(), "*.OSC", "Projekt laden");
    auto* name = Child<QLineEdit>(&dlg, "txtOpenFile");
    auto* ok = Child<QPushButton>(&dlg, "cmdOpenOK");
    const QString sub = QString::fromStdString((dir.path() / "proj" / "sub dir").string());
    for (const QString& typed : {sub, QStringLiteral("sub dir"), sub + "/"}) {
        // Returns to the starting folder in each round; otherwise the relative name would be
        // looked up inside the folder entered the round before.
        dlg.Prepare("", projDir(), "*.OSC", "Projekt laden");
        name->setText(typed);
        ok->click();
        EXPECT_EQ(wb::TestProbe::Folder(dlg), sub) << typed.toStdString();
        EXPECT_EQ(files(dlg), QStringList({"IN.OSC"})) << typed.toStdString();
        // After the folder change the box shows the pattern again in place of the typed folder.
        EXPECT_EQ(name->text(), "*.OSC");
        // The OK button serves two purposes: for a folder it only navigates, and the dialog must
        // stay open.
        EXPECT_FALSE(dlg.result() == QDialog::Accepted);
    }
    // googletest evaluates the streamed text only on failure, which here means that a box exists,
    // so the access to element 0 is valid.
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
}

TEST_F(OpenDialog, ExperimentalDataPreview) {
    wb::frmCmnDlg dlg;
    // The file pattern puts the dialog into its second mode, with other captions and without the
    // two databank labels.
    dlg.Prepare("", projDir(), "*.EX5", "T-p-x(L)-x(V)-Datenfile");
    EXPECT_EQ(Child<QGroupBox>(&dlg, "fraViewStoff")->title(), "Datei-Information");
    EXPECT_EQ(Child<QLabel>(&dlg, "Label3")->text(), "Stoffe dieses Datensatzes:");
    // isHidden is used because the dialog was never shown: isVisible would be false for every
    // label and could not tell them apart.
    EXPECT_TRUE(Child<QLabel>(&dlg, "Label4")->isHidden());
    EXPECT_TRUE(Child<QLabel>(&dlg, "Label5")->isHidden());
    select(dlg, "ETHWAS.EX5");
    // Substance lines appear as they stand in the file, without a databank lookup; the last line
    // gives the count read from it.
    EXPECT_EQ(text(dlg, "Text1"), QString::fromUtf8("1, 64-17-5    , \"Ethanol\"\n"
                                                    "2, 7732-18-5  , \"Wasser\"\n"
                                                    "(3 experimentelle Datensätze)\n"));
    // The second comment line of the file is empty and is replaced by a placeholder.
    EXPECT_EQ(text(dlg, "Text2"), "gemessen 1998\n(kein Kommentartext)");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(OpenDialog, TypedPatternsAndNamesMatchWithoutRegardToCase) {
    for (const char* f : {"a.TXT", "b.txt", "c.osc", "D.OSC"})
        wbtest::Touch(dir.path() / "proj" / f);
    wb::frmCmnDlg dlg;
    dlg.Prepare("", projDir(), "*.OSC", "Projekt laden");
    // Besides matching both spellings of the extension, the list is sorted without regard to case:
    // "c.osc" stands between "BROKEN.OSC" and "D.OSC".
    EXPECT_EQ(files(dlg), QStringList({"BROKEN.OSC", "c.osc", "D.OSC", "EMPTY.OSC", "GOOD.OSC",
                                       "MISSING.OSC", "OTHERBANK.OSC"}));
    auto* name = Child<QLineEdit>(&dlg, "txtOpenFile");
    auto* ok = Child<QPushButton>(&dlg, "cmdOpenOK");

    name->setText("*.txt");
    ok->click();
    EXPECT_EQ(files(dlg), QStringList({"a.TXT", "b.txt"}));
    // A typed pattern is upper-cased on acceptance, in the name box as well as in the stored
    // pattern.
    EXPECT_EQ(name->text(), "*.TXT");
    EXPECT_EQ(wb::TestProbe::FilePattern(dlg), "*.TXT");
    EXPECT_TRUE(ui.boxes.empty());

    name->setText("nothere.osc");
    ok->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Datei nicht gefunden:\n" + projDir() + "/nothere.osc");
    EXPECT_EQ(ui.boxes[0].title, "Projekt laden");
    // A name that is not found leaves pattern and list as they were, so the user can go on from
    // the same place.
    EXPECT_EQ(wb::TestProbe::FilePattern(dlg), "*.TXT");
    EXPECT_EQ(files(dlg), QStringList({"a.TXT", "b.txt"}));

    // A typed name is not upper-cased: the file is found in its own spelling.
    name->setText("*.osc");
    ok->click();
    name->setText("C.OSC");
    ok->click();
    std::string file, folder;
    // Evaluate reports whether the dialog was accepted and fills in file and folder; the OK click
    // has already decided the result.
    ASSERT_TRUE(dlg.Evaluate(file, folder));
    EXPECT_EQ(file, "c.osc");
    EXPECT_EQ(folder, projDir());
}

TEST_F(OpenDialog, FolderListsParentButtonAndTypedFolders) {
    fs::create_directories(dir.path() / "proj" / "unter");
    writeFile(dir.path() / "proj" / "unter" / "X.OSC",
              {"12.03.24", "", "PROJ.Z05", "0", "2", "64-17-5", "67-64-1"});
    wb::frmCmnDlg dlg;
    dlg.Prepare("", (dir.path() / "gibtsnicht").string(), "*.OSC", "Projekt laden");
    // A start folder that cannot be opened is skipped silently.
    EXPECT_TRUE(ui.boxes.empty());
    // The dialog falls back to the current directory of the process.
    EXPECT_EQ(wb::TestProbe::Folder(dlg), QDir::currentPath());

    auto* name = Child<QLineEdit>(&dlg, "txtOpenFile");
    name->setText(QString::fromStdString(projDir()) + "/unter/");
    Child<QPushButton>(&dlg, "cmdOpenOK")->click();
    EXPECT_EQ(wb::TestProbe::Folder(dlg).toStdString(), (dir.path() / "proj" / "unter").string());
    EXPECT_EQ(files(dlg), QStringList({"X.OSC"}));
    EXPECT_EQ(name->text(), "*.OSC");
    // The expected text is computed with ShortenPath itself, since the length of the temporary
    // folder's path differs between machines.
    EXPECT_EQ(Child<QLabel>(&dlg, "lblOpenPath")->text().toStdString(),
              wb::ShortenPath((dir.path() / "proj" / "unter").string(), 50));
    EXPECT_TRUE(ui.boxes.empty());

    auto* up = Child<QToolButton>(&dlg, "cmdReturn");
    EXPECT_EQ(up->toolTip(), QString::fromUtf8(" übergeordneter Ordner "));
    up->click();
    EXPECT_EQ(wb::TestProbe::Folder(dlg).toStdString(), projDir());
    // The folder list shows the subfolder; a double click opens it.
    auto* dirs = Child<QListWidget>(&dlg, "dirOpenList");
    // Matched by the end of the text, so that anything an entry shows before the folder name does
    // not matter.
    const auto sub = dirs->findItems("unter", Qt::MatchEndsWith);
    ASSERT_EQ(sub.size(), 1);
    // The signal is emitted directly; a real double click would need a visible dialog with a
    // finished layout.
    emit dirs->itemDoubleClicked(sub[0]);
    EXPECT_EQ(files(dlg), QStringList({"X.OSC"}));

    // Here the folder is missing as well, so the box speaks of the path and not of the file as in
    // the previous test.
    name->setText("/gibtsnicht/x.osc");
    Child<QPushButton>(&dlg, "cmdOpenOK")->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Projekt laden");
    EXPECT_TRUE(QString::fromStdString(ui.boxes[0].text).startsWith("Pfad nicht gefunden"));
}

TEST_F(OpenDialog, DoubleClickAcceptsEscapeCancelsHelpByMode) {
    {
        wb::frmCmnDlg dlg;
        dlg.Prepare("", projDir(), "*.OSC", "Projekt laden");
        Child<QPushButton>(&dlg, "cmdHelp")->click();
        EXPECT_EQ(helpviewer::ShownContext(), 9876);
        auto* list = Child<QListWidget>(&dlg, "filOpenList");
        select(dlg, "GOOD.OSC");
        // Stands in for a double click on a file: the dialog is accepted without the OK button.
        emit list->itemDoubleClicked(list->currentItem());
        std::string file, folder;
        ASSERT_TRUE(dlg.Evaluate(file, folder));
        EXPECT_EQ(file, "GOOD.OSC");
    }
    {
        wb::frmCmnDlg dlg;
        // The second dialog uses the data file pattern, and its help button must lead to another
        // page than in project mode.
        dlg.Prepare("ETHWAS.EX5", projDir(), "*.EX5", "T-p-x(L)-x(V)-Datenfile");
        Child<QPushButton>(&dlg, "cmdHelp")->click();
        EXPECT_EQ(helpviewer::ShownContext(), 9977);
        // Shown first, because the check after Escape relies on isVisible and would pass trivially
        // for a dialog that was never open.
        dlg.show();
        select(dlg, "ETHWAS.EX5");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent straight to the dialog, so the test does not depend on which window has the
        // keyboard focus.
        QApplication::sendEvent(&dlg, &esc);
        EXPECT_FALSE(dlg.isVisible());
        std::string file = "ETHWAS.EX5", folder;
        EXPECT_FALSE(dlg.Evaluate(file, folder));
        EXPECT_EQ(file, "ETHWAS.EX5");
    }
}

// The file is deleted after the question; a file of the program folder is
// never deleted.
TEST_F(OpenDialog, DeleteAsksFirst) {
    // Projects of the work folder (the fixture's project folder lies in the
    // program folder).
    const fs::path own = dir.path() / "work" / "eigene";
    fs::create_directories(own);
    // Copies are used, so the originals in the program folder are still there for the second half
    // of the test.
    for (const char* f : {"EMPTY.OSC", "GOOD.OSC"}) fs::copy_file(dir.path() / "proj" / f, own / f);
    wb::frmCmnDlg dlg;
    dlg.Prepare("", own.string(), "*.OSC", "Projekt laden");
    select(dlg, "EMPTY.OSC");
    auto* list = Child<QListWidget>(&dlg, "filOpenList");
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);

    // Refused first: the question must appear with the file's name, and the file must stay.
    ui.answers = {false};
    QApplication::sendEvent(list, &del);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "File EMPTY.OSC wirklich löschen?");
    EXPECT_EQ(ui.questionTitles[0], "Löschen von Dateien bestätigen");
    EXPECT_TRUE(fs::exists(own / "EMPTY.OSC"));

    ui.answers = {true};
    QApplication::sendEvent(list, &del);
    EXPECT_FALSE(fs::exists(own / "EMPTY.OSC"));
    // The list has to follow the deletion on disk without a new Prepare.
    EXPECT_FALSE(files(dlg).contains("EMPTY.OSC"));
    EXPECT_TRUE(fs::exists(own / "GOOD.OSC"));
    EXPECT_TRUE(ui.boxes.empty());

    // In the program folder the answer "Ja" deletes nothing; a box says why.
    wb::frmCmnDlg inProgram;
    inProgram.Prepare("", projDir(), "*.OSC", "Projekt laden");
    select(inProgram, "EMPTY.OSC");
    ui.answers = {true};
    QApplication::sendEvent(Child<QListWidget>(&inProgram, "filOpenList"), &del);
    EXPECT_TRUE(fs::exists(dir.path() / "proj" / "EMPTY.OSC"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("im Programmordner"), std::string::npos) << ui.boxes[0].text;
}

// --- Tips window ---

class Tips : public ShellWindows {
protected:
    void SetUp() override {
        ShellWindows::SetUp();
        // Points the window at the file written here instead of the shipped one, so the tests know
        // the text of each tip.
        wb::WS().thermo.models.ProgramDir = dir.str();
        std::vector<std::string> lines;
        // The vector counts from 0 and the tips from 1: lines[1] is tip 2 and lines[2] is tip 3.
        for (int i = 1; i <= 30; ++i) lines.push_back("Tipp Nummer " + std::to_string(i));
        lines[1] = "";  // an empty line is a tip too
        // The literal is cut into pieces because a hex escape swallows all hex digits that follow:
        // "\xDC" directly followed by "be" would be read as one longer number. Keep the breaks
        // when changing the text.
        lines[2] =
            "\xDC"
            "ber die Gr\xF6\xDF"
            "e \x84"
            "5 \x80\x93 \x96 x";  // Windows-1252 in the file
        writeFile(dir.path() / "OSTRELTIPS.TXT", lines);
        // The settings folder is shared by all tests of the program, so a value stored by an
        // earlier test has to be removed.
        QSettings().remove(wb::kTipsSettingKey);
    }
    // Reads through a new QSettings object; objects for the same storage within one process see
    // each other's changes at once.
    static QString setting() { return QSettings().value(wb::kTipsSettingKey).toString(); }
};

TEST_F(Tips, CycleThroughTheFileAndStoreTheSetting) {
    QMdiArea area;
    // The second argument tells the two ways in apart: false for the program start, which respects
    // the setting, true for the menu, which does not. With the key removed, the window appears at
    // start.
    auto* tip = qobject_cast<wb::frmTip*>(wb::ShowTips(&area, false));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->windowTitle(), "  30 Tipps zur Arbeit mit Ostrel");
    EXPECT_EQ(setting(), "1");  // ticking the box at load stores it
    EXPECT_EQ(tip->TipCount(), 30);
    // The first tip is chosen at random, so only its range can be checked.
    EXPECT_GE(wb::TestProbe::CurrentTip(*tip), 1);
    EXPECT_LE(wb::TestProbe::CurrentTip(*tip), 30);
    auto* title = Child<QLabel>(tip, "lblTipdesTages");
    EXPECT_FALSE(title->isHidden());

    auto* next = Child<QPushButton>(tip, "cmdNextTip");
    // At least one press, also when the random first tip is already 30.
    do next->click();
    while (wb::TestProbe::CurrentTip(*tip) != 30);
    EXPECT_EQ(wb::TestProbe::TipText(*tip), "Tipp Nummer 30");
    EXPECT_TRUE(title->isHidden());
    // Tip 30 is the last, and the next press wraps round to tip 1.
    next->click();
    EXPECT_EQ(wb::TestProbe::CurrentTip(*tip), 1);
    EXPECT_EQ(wb::TestProbe::TipText(*tip), "Tipp Nummer 1");
    next->click();
    EXPECT_EQ(wb::TestProbe::TipText(*tip), "");
    next->click();
    // The quotation marks, the euro sign and the dash lie in the byte range where Windows-1252
    // differs from Latin-1, so reading the file as Latin-1 fails here.
    EXPECT_EQ(wb::TestProbe::TipText(*tip), QString::fromUtf8("Über die Größe „5 €“ – x"));

    auto* box = Child<QCheckBox>(tip, "chkLoadTipsAtStartup");
    // Each click on the box is stored immediately, not only when the window closes.
    box->click();
    EXPECT_EQ(setting(), "0");
    box->click();
    EXPECT_EQ(setting(), "1");

    // Asked for again, the open window comes to the front.
    EXPECT_EQ(wb::ShowTips(&area, true), tip);
    Child<QPushButton>(tip, "cmdOK")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(Tips, SwitchedOffAtStartUpButShownFromTheMenu) {
    // Has to be stored before the first ShowTips, which decides by it whether a window is made at
    // all.
    QSettings().setValue(wb::kTipsSettingKey, "0");
    QMdiArea area;
    EXPECT_EQ(wb::ShowTips(&area, false), nullptr);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_EQ(setting(), "0");

    auto* tip = qobject_cast<wb::frmTip*>(wb::ShowTips(&area, true));
    ASSERT_NE(tip, nullptr);
    // Opening from the menu stores the start-up setting as switched on again, since ticking the
    // box at load writes it.
    EXPECT_EQ(setting(), "1");
    EXPECT_EQ(area.subWindowList().size(), 1);
}

// Every tip of the shipped file and the window's captions show whole, at the
// usual and a larger font.
TEST_F(Tips, CaptionsAndTipsFitAtALargerFont) {
    for (const int delta : {0, 4}) {
        // Created before the area, so the window is built under this round's font. The area owns
        // the window and goes with it at the end of the round.
        wbtest::LargerFont font(delta);
        QMdiArea area;
        area.resize(1200, 900);
        area.show();
        auto* tip = qobject_cast<wb::frmTip*>(wb::ShowTips(&area, true));
        ASSERT_NE(tip, nullptr);
        // As many steps as there are tips. Because the sequence wraps, each tip is seen once from
        // any random start: from 17 it runs to 30 and then from 1 to 16.
        for (int k = 0; k < tip->TipCount(); ++k) {
            wbtest::Settle(tip);
            if (k == 0) wbtest::FrameShot(tip, QStringLiteral("frmTip_%1").arg(delta));
            // Cut captions are gathered into one string, so a failure lists them together for the
            // tip in question.
            std::string cut;
            for (const std::string& c : wbtest::CutCaptions(tip)) cut += "\n  " + c;
            EXPECT_EQ(cut, "") << "tip " << wb::TestProbe::CurrentTip(*tip) << " font +" << delta;
            Child<QPushButton>(tip, "cmdNextTip")->click();
        }
    }
}

TEST_F(Tips, MissingTipsFileIsNamed) {
    // SetUp has already written the file, so this case has to remove it again before the window is
    // opened.
    fs::remove(dir.path() / "OSTRELTIPS.TXT");
    QMdiArea area;
    auto* tip = qobject_cast<wb::frmTip*>(wb::ShowTips(&area, false));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->TipCount(), 0);
    EXPECT_EQ(wb::TestProbe::TipText(*tip), "Die Datei OSTRELTIPS.TXT wurde nicht gefunden \n\n");
    // With no tips loaded there is nothing to step to; the press must leave the message standing.
    Child<QPushButton>(tip, "cmdNextTip")->click();
    EXPECT_EQ(wb::TestProbe::TipText(*tip), "Die Datei OSTRELTIPS.TXT wurde nicht gefunden \n\n");
}

TEST_F(Tips, ShippedTipsFileHasThirtyTips) {
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(fs::path(OSTREL_PROGRAM_DIR) / "OSTRELTIPS.TXT", lines));
    EXPECT_EQ(lines.size(), 30u);
    // Stricter than the window itself, which accepts an empty line as a tip.
    for (const std::string& l : lines) EXPECT_FALSE(l.empty());
}

// --- Pictures of the windows: each is rendered, written as PNG and read back;
// with OSTREL_SHOTS set they are kept for a look by hand ---

TEST_F(OpenDialog, Screenshots) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Without a request for the pictures they go to the temporary folder, which is removed when
    // the test ends.
    const QString folder = wbtest::ShotsWanted() ? wbtest::ShotFolder() : tmp.path();
    // The picture as written: the widget's size, more than a plain background.
    auto check = [&](QWidget* w, const char* file) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(w->isVisible());
        // grab renders the widget itself, so windows lying over it on the screen do not matter.
        const QPixmap shot = w->grab();
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(file);
        ASSERT_TRUE(shot.save(path));
        QImage back;
        ASSERT_TRUE(back.load(path));
        // The file holds device pixels and size() gives logical ones: at a ratio of 2, a widget of
        // 760 by 520 is saved as 1520 by 1040.
        EXPECT_EQ(back.size(), w->size() * shot.devicePixelRatio());
        // More than one pixel in a hundred has to differ from a plain background; for 760 by 520
        // that means more than 3952.
        EXPECT_GT(wbtest::InkPixels(back), back.width() * back.height() / 100);
    };

    wb::frmCmnDlg dlg;
    dlg.Prepare("", projDir(), "*.OSC", "Projekt laden");
    dlg.show();
    // The faulty project is selected first, so the picture also shows that its message and the
    // disabled button are gone after the change to GOOD.OSC.
    select(dlg, "MISSING.OSC");
    select(dlg, "GOOD.OSC");
    check(&dlg, "open_dialog_project.png");
    dlg.hide();

    wb::frmCmnDlg exp;
    exp.Prepare("", projDir(), "*.EX5", "T-p-x(L)-x(V)-Datenfile");
    exp.show();
    select(exp, "ETHWAS.EX5");
    check(&exp, "open_dialog_expdata.png");
    exp.hide();

    QMdiArea area;
    area.resize(760, 520);
    area.show();
    // The fixture's temporary folder has neither the group table nor help pages, so the shipped
    // program folder is used from here on.
    wb::WS().thermo.models.ProgramDir = OSTREL_PROGRAM_DIR;
    wb::WS().thermo.models.UnifacFile = "OUNIF6PLUS.PAR";
    wb::ShowUnifacTable(&area, false);
    // Called as from the menu, so the window appears whatever start-up setting an earlier test has
    // left behind.
    wb::ShowTips(&area, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(area.subWindowList().size(), 2);
    check(&area, "tips_and_group_table.png");

    wb::ShowHelpContext(nullptr, 9876);
    QCoreApplication::processEvents();
    QWidget* help = nullptr;
    // The viewer is found by its object name among the top-level windows, because ShowHelpContext
    // is not asked for a pointer.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpViewer" && w->isVisible()) help = w;
    ASSERT_NE(help, nullptr);
    check(help, "help_9876.png");
}

}  // namespace

}  // namespace shellwindows_test
