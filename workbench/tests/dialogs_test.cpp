// The Qt dialogs: German buttons, the input box, file filters and patterns,
// and the busy pointer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCursor>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "platform/dialogs/filepatterns.h"
#include "platform/dialogs/qtdialogs.h"
#include "platform/mdi/busycursor.h"
#include "platform/testsupport/probe.h"
#include "wbcore/tests/test_support.h"
#include "wbcore/workfolder.h"
#include "workbench/services/appstate.h"
#include "workbench/tests/shots.h"
#include "workbench/tests/whenmodal.h"

namespace dialogs_test {

using wbtest::WhenModal;

namespace {

// Most tests here run a modal dialog from inside its own event loop. They first hand WhenModal a
// callback, then make the blocking call on QtDialogs; the callback reads the open dialog and
// answers it, which lets the call return. What it sees goes out through locals captured by
// reference and is checked after the call. The order matters, because a callback handed over after
// the blocking call would come too late. The name-pattern and busy-pointer tests open no dialog.
// The busy-pointer test works on application-wide state, the override cursor and the busy depth,
// and ends with both cleared.
QStringList buttonTexts(QMessageBox* box) {
    QStringList out;
    for (QAbstractButton* b : box->buttons()) out << b->text();
    // Sorting makes the result independent of the order in which the box holds its buttons, so
    // expected lists must be written sorted too: Abbrechen, Ja, Nein.
    out.sort();
    return out;
}

TEST(QtDialogs, MessageBoxesSpeakGerman) {
    platform::QtDialogs ui;
    QStringList seen;
    QString title, text;
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // A failed ASSERT returns from this lambda alone and not from the test, so a callback that
        // holds one must return void.
        ASSERT_NE(box, nullptr);
        seen = buttonTexts(box);
        title = box->windowTitle();
        text = box->text();
        // The click closes the box, and the waiting AskYesNo then returns false.
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(ui.AskYesNo("Warnung", "Zeile 1\r\nZeile 2"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
    EXPECT_EQ(title, QStringLiteral("Warnung"));
    // Callers pass line ends as CR LF; the box must show a single LF, with no stray carriage
    // return left in the text.
    EXPECT_EQ(text, QStringLiteral("Zeile 1\nZeile 2"));

    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        seen = buttonTexts(box);
        box->button(QMessageBox::Cancel)->click();
    });
    // Cancel has to stay distinct from No, hence an enum result here where AskYesNo gives a bool.
    EXPECT_EQ(ui.AskYesNoCancel("t", "Speichern?"), wbcore::Answer::Cancel);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Ja"),
                                 QStringLiteral("Nein")}));

    // Starting from NoIcon makes the check below fail if the callback never stores the icon of the
    // box.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        seen = buttonTexts(box);
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    ui.ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich", "Text");
    EXPECT_EQ(seen, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(icon, QMessageBox::Critical);
}

// Enter answers a question with its default button: "Ja" for an ordinary
// question, "Nein" for one whose "Ja" loses data.
TEST(QtDialogs, EnterChoosesTheDefaultAnswer) {
    platform::QtDialogs ui;
    struct Case {
        // Picks the question to ask and holds the answer Enter must give: {false, true} asks
        // AskYesNo and expects Ja, {true, false} asks AskYesNoDefaultNo and expects Nein.
        bool defaultNo, expected;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            // The key goes to the box and not to a particular button, so the dialog itself picks
            // its default button, which is what this test is about.
            QTest::keyClick(box, Qt::Key_Return);
        });
        const bool answer = c.defaultNo ? ui.AskYesNoDefaultNo("t", "Programm trotzdem beenden?")
                                        : ui.AskYesNo("t", "Weiter?");
        EXPECT_EQ(answer, c.expected) << c.defaultNo;
    }
}

// A message keeps each path and each number (the quoted values of a
// refusal) on one line: the box is as wide as the longest path, and laid out
// at the label's width no line starts inside one of them.
TEST(QtDialogs, MessagesNeverBreakAPathOrANumber) {
    platform::QtDialogs ui;
    const QString folder = QStringLiteral("/opt/ostrel-werkbank/programme/bin");
    const QString work = QStringLiteral("/home/benutzer/.local/share/ostrel/work");
    struct Case {
        QString text;
        // Pieces no line may start inside. The last one of the second case includes the full stop
        // after the closing quote, so that stop must stay on the number's line as well.
        QStringList whole;
    };
    const Case cases[] = {
        {"In den Programmordner " + folder + " wird nicht geschrieben:\r\n" + folder +
             "/PROJEKT.OSC\r\nBitte einen anderen Ordner wählen, z. B. den Arbeitsordner " + work +
             ".",
         {folder, work}},
        // GRADUX's refusal of a start above its bound, as the fitting window
        // shows it.
        {QStringLiteral("GRADUX hat ohne Ergebnis geendet (Rückgabewert 1):\r\nStartwert "
                        "außerhalb der Grenzen bei Parameter 1 in >TO_FIT.DAT< ! Zeile 2: "
                        "Startwert \".6000000E+04\" nicht zwischen Zeile 3: Untergrenze "
                        "\"-.5000000E+04\" und Zeile 4: Obergrenze \".5000000E+02\"."),
         {"\".6000000E+04\"", "\"-.5000000E+04\"", "\".5000000E+02\"."}},
    };
    for (const Case& c : cases) {
        QString shown;
        QFont font;
        int width = 0;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            shown = label->text();
            font = label->font();
            // Font and width are read while the box is open, because the layout below repeats the
            // label's wrapping with these values after the box is gone.
            width = label->contentsRect().width();
            // The pointer difference is the index of the case, so the two pictures are
            // message_whole_0.png and message_whole_1.png.
            wbtest::Shot(box, QStringLiteral("message_whole_%1.png").arg(&c - cases));
            box->button(QMessageBox::Ok)->click();
        });
        ui.ShowMessage(wbcore::MsgIcon::Critical, "Fehler", c.text.toStdString());
        // The width is still 0 if the callback returned early; stopping here avoids laying out
        // text at no width.
        ASSERT_GT(width, 0);
        // What the user reads (and copies) is the message itself.
        QString plain = shown;
        // U+2060 is the word joiner, an invisible character that forbids a line break where it
        // stands. The shown text may carry it inside paths and numbers, so it is taken out before
        // the comparison.
        plain.remove(QChar(0x2060));
        // Works on a copy, since replace() changes the string in place and the case is const.
        EXPECT_EQ(plain, QString(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Each message line is laid out as a paragraph of its own. The text is taken from shown
        // and not from plain, because without the joiners the layout could break where the real
        // label does not.
        for (const QString& line : shown.split(QLatin1Char('\n'))) {
            QTextLayout layout(line, font);
            QTextOption wrap;
            // Word wrap breaks only where the text allows it, which can be after a slash or hyphen
            // in a path; this is where the joiners take effect.
            wrap.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(wrap);
            layout.beginLayout();
            std::vector<int> starts;
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                // The width decides how much text the line takes, so it must be set before
                // createLine() is asked for the next one; an invalid line ends the loop.
                l.setLineWidth(width);
                starts.push_back(l.textStart());
            }
            layout.endLayout();
            // The pieces are searched in a copy without joiners, as one standing inside a path
            // would keep indexOf from finding it.
            QString bare = line;
            bare.remove(QChar(0x2060));
            for (const QString& whole : c.whole) {
                const qsizetype at = bare.indexOf(whole);
                // The pieces are spread over the lines of the message, so a line without this one
                // is no failure. Looking at the first match is enough, as no piece occurs twice in
                // one line.
                if (at < 0) continue;
                // Index of the first and last character in the shown line.
                qsizetype first = -1, last = -1, k = 0;
                // Line starts count the joiners but the match position does not, so k counts the
                // visible characters while i walks all of them. With J for a joiner, the line
                // "AJ/JB" and the piece "/B" give at = 1; the slash is found at i = 2 and the B at
                // i = 4, so first = 2 and last = 4.
                for (qsizetype i = 0; i < line.size(); ++i) {
                    if (line[i] == QChar(0x2060)) continue;
                    if (k == at) first = i;
                    if (k == at + whole.size() - 1) last = i;
                    ++k;
                }
                // A line may begin exactly at the piece or after its end. With first = 2 and last
                // = 4, starts at 3 and 4 fail while 2 and 5 pass.
                for (int s : starts)
                    EXPECT_FALSE(s > first && s <= last)
                        << "line break inside " << whole.toStdString()
                        << " in: " << line.toStdString();
            }
        }
    }
}

TEST(QtDialogs, InputBoxKeepsTheDefaultAndCancelGivesEmpty) {
    platform::QtDialogs ui;
    QString shown, title, prompt;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        shown = dlg->textValue();
        title = dlg->windowTitle();
        prompt = dlg->labelText();
        dlg->setTextValue(QStringLiteral("Gemisch Ä"));
        dlg->accept();
    });
    // The string goes in as the default and comes back as the entry, so one variable shows both
    // directions; the umlaut checks that the result is UTF-8.
    std::string text = "Vorgabe";
    EXPECT_TRUE(ui.InputText(" Datei-Kommentar (optional) ", "Eingabe Kommentartext", text));
    EXPECT_EQ(shown, QStringLiteral("Vorgabe"));
    EXPECT_EQ(title, QStringLiteral(" Datei-Kommentar (optional) "));
    EXPECT_EQ(prompt, QStringLiteral("Eingabe Kommentartext"));
    EXPECT_EQ(text, "Gemisch Ä");

    WhenModal([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
    // Set anew because the first call left its entry here; the empty string afterwards then shows
    // that cancelling clears the text instead of keeping the default.
    text = "Vorgabe";
    EXPECT_FALSE(ui.InputText("t", "p", text));
    EXPECT_EQ(text, "");
}

TEST(QtDialogs, FileDialogsFindFilesWithoutRegardToCase) {
    wbtest::TempDir dir;
    // The name is in lower case while the filter below asks for *.Z05, so on a file system that
    // tells case apart the file is listed only if the dialog ignores case.
    wbtest::Touch(dir.path() / "kleinbank.z05");
    wbtest::Touch(dir.path() / "other.txt");
    platform::QtDialogs ui;
    QStringList filters, listed;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        filters = dlg->nameFilters();
        // The list shows the bank in lower case and nothing else.
        auto* view = dlg->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(view, nullptr);
        // The folder is read on another thread: wait for its first entry.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 1; },
                                    60000));
        for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i)
            listed << view->model()->index(i, 0, view->rootIndex()).data().toString();
        // As a user does: the name typed into the name box, then "Öffnen".
        // (selectFile leaves a focused name box alone.)
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Typed keys are added to what the box already holds, so it has to be empty first.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("kleinbank.z05"));
        // Typing can open the completer's list of suggestions; it is hidden so that no popup is
        // open when the button is clicked.
        if (QCompleter* c = edit->completer(); c && c->popup()->isVisible()) c->popup()->hide();
        auto* buttons = dlg->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->text(), QStringLiteral("Öffnen"));
        open->click();
    });
    wbcore::FileDialogRequest r;
    r.Title = "Datenbank auswählen und laden";
    // The part before the bar is the label the user sees and the part after it the pattern; the
    // name filters checked below hold just the label.
    r.Filter = "Datenbank (*.Z05)|*.Z05";
    r.DefaultExt = "*.Z05";
    r.InitialDir = dir.str();
    std::string path;
    ASSERT_TRUE(ui.OpenFileDialog(r, path));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Datenbank (*.Z05)")});
    EXPECT_EQ(listed, QStringList{QStringLiteral("kleinbank.z05")});
    EXPECT_EQ(path, (dir.path() / "kleinbank.z05").string());  // the name as it is

    // Save: the default extension is added to a bare name.
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("projekt"));
        // QFileDialog declares accept() protected, while QDialog has it public. The cast makes the
        // call possible, and as the function is virtual the file dialog's own version still runs.
        static_cast<QDialog*>(dlg)->accept();
    });
    wbcore::SaveDialogRequest s;
    s.Title = "Projekt speichern unter ...";
    s.Filter = "Ostrel-Projektfile (*.OSC)|*.OSC";
    s.DefaultExt = ".OSC";
    s.InitialDir = dir.str();
    ASSERT_TRUE(ui.SaveFileDialog(s, path));
    // The suffix is added in the case the request gives: "projekt" with ".OSC" becomes
    // "projekt.OSC".
    EXPECT_EQ(path, (dir.path() / "projekt.OSC").string());

    WhenModal([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
    EXPECT_FALSE(ui.SaveFileDialog(s, path));
}

// The file list in German whatever the machine's locale: Qt's German column
// titles, sizes with a decimal comma, dates as day.month.year; every column
// as wide as its texts and all in view at the dialog's first size.
TEST(QtDialogs, FileListColumnsInGermanAndInView) {
    ASSERT_TRUE(platform::InstallGermanQtTexts()) << "Qt's translations (qt6-translations-l10n)";
    wbtest::TempDir dir;
    const std::filesystem::path bank = dir.path() / "kleinbank.Z05";
    {
        QFile f(QString::fromStdString(bank.string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(20000, 'x'));
        // setFileTime() needs the file open, and it follows the write because writing would set a
        // new time. The block then closes the file before a dialog reads its size and time.
        f.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)),
                      QFileDevice::FileModificationTime);
    }
    platform::QtDialogs ui;
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        // Declared inside the loop so that each round starts empty; otherwise the second round
        // would append to the first and the count of four would not hold.
        QStringList titles, row;
        WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dlg, nullptr);
            auto* view = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(view, nullptr);
            // Only the detailed view has columns to measure, so the dialog must open in it.
            ASSERT_TRUE(view->isVisible());
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return view->model()->rowCount(view->rootIndex()) >= 1; }, 60000));
            // Lets events still pending after the first row arrived run, so that the widths are
            // measured once they have settled.
            QApplication::processEvents();
            QAbstractItemModel* m = view->model();
            QHeaderView* h = view->header();
            int total = 0;
            for (int c = 0; c < m->columnCount(view->rootIndex()); ++c) {
                titles << m->headerData(c, Qt::Horizontal).toString();
                row << m->index(0, c, view->rootIndex()).data().toString();
                // The texts of a hidden column are still collected above, which keeps the indexes
                // into row fixed, but its width counts neither for the sum nor for the checks.
                if (h->isSectionHidden(c)) continue;
                total += h->sectionSize(c);
                // sizeHintForColumn() is protected in QTreeView and public in QAbstractItemView,
                // hence the cast; the tree view's own version is still the one called.
                EXPECT_GE(h->sectionSize(c),
                          static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c))
                    << c;
                EXPECT_GE(h->sectionSize(c), h->fontMetrics().horizontalAdvance(titles.back()) + 8)
                    << c;
            }
            // If the visible columns together are no wider than the viewport, none has to be
            // scrolled into view.
            EXPECT_LE(total, view->viewport()->width());
            wbtest::Shot(dlg,
                         save ? QStringLiteral("file_save.png") : QStringLiteral("file_open.png"));
            dlg->reject();
        });
        std::string path;
        if (save) {
            wbcore::SaveDialogRequest s;
            s.Title = "Projekt speichern unter ...";
            s.InitialDir = dir.str();
            EXPECT_FALSE(ui.SaveFileDialog(s, path));
        } else {
            wbcore::FileDialogRequest r;
            r.Title = "Datenbank auswählen und laden";
            r.Filter = "Datenbank (*.Z05)|*.Z05";
            r.InitialDir = dir.str();
            EXPECT_FALSE(ui.OpenFileDialog(r, path));
        }
        // Asserted and not just expected, because the lines below index into the list. The file
        // model's columns are name, size, type and date; the type text is not checked.
        ASSERT_EQ(row.size(), 4);
        EXPECT_EQ(row[0], QStringLiteral("kleinbank.Z05"));
        EXPECT_EQ(row[1], QStringLiteral("19,53 KiB"));  // 20000 / 1024
        EXPECT_EQ(row[3], QStringLiteral("05.03.2026 14:07"));
        EXPECT_TRUE(titles.contains(QStringLiteral("Größe"))) << titles.join(' ').toStdString();
        EXPECT_TRUE(titles.contains(QStringLiteral("Änderungsdatum")));
    }
}

TEST(FilePatterns, MatchWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // The pattern has to cover the whole name, so "daten.ex5.bak" fails "*.EX5". A semicolon
    // separates alternatives of which one match is enough, "?" stands for one character, and "*.*"
    // also takes a name without a dot.
    const Case cases[] = {{"OSTRELDB.Z05", "*.Z05", true},   {"ostreldb.z05", "*.Z05", true},
                          {"Projekt.Osc", "*.OSC", true},    {"daten.ex5", "*.EX5", true},
                          {"daten.ex5.bak", "*.EX5", false}, {"a.txt", "*.OSC;*.TXT", true},
                          {"abc.z05", "?BC.Z05", true},      {"anything", "*.*", true},
                          {"x.z06", "*.Z05", false}};
    for (const Case& c : cases)
        EXPECT_EQ(
            platform::MatchesPatternNoCase(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)),
            c.match)
            << c.name << " " << c.pattern;
    // The filter string alternates labels and patterns. "*.*" becomes "*" in the label, since read
    // literally it would ask for a dot in the name.
    EXPECT_EQ(platform::QtNameFilters(QStringLiteral("Datenfile (*.EX5)|*.EX5|Alle (*.*)|*.*")),
              (QStringList{QStringLiteral("Datenfile (*.EX5)"), QStringLiteral("Alle (*)")}));
    // The default extension arrives with or without a leading star; both forms must give the bare
    // suffix.
    EXPECT_EQ(platform::DefaultSuffix(QStringLiteral("*.Z05")), QStringLiteral("Z05"));
    EXPECT_EQ(platform::DefaultSuffix(QStringLiteral(".OSC")), QStringLiteral("OSC"));
    // Paths are joined in one place, names kept as they are.
    EXPECT_EQ(wbcore::JoinPath("/daten/projekte", "Gemisch.osc"), "/daten/projekte/Gemisch.osc");
    // A trailing slash is not doubled, an empty folder adds no slash in front, and an absolute
    // name replaces the folder altogether.
    EXPECT_EQ(wbcore::JoinPath("/daten/projekte/", "Gemisch.osc"), "/daten/projekte/Gemisch.osc");
    EXPECT_EQ(wbcore::JoinPath("", "Gemisch.osc"), "Gemisch.osc");
    EXPECT_EQ(wbcore::JoinPath("/daten", "/anders/x.OSC"), "/anders/x.OSC");
}

TEST(BusyPointer, NestedPairsKeepTheHourglassUntilTheOutermostEnd) {
    // The counts below hold only from a clean start, so a busy state left over from elsewhere
    // stops the test here.
    ASSERT_EQ(platform::BusyDepth(), 0);
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    platform::BeginBusy();
    platform::BeginBusy();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The depth falls from 2 to 1, so the hourglass stays; the next end takes it to 0 and removes
    // it.
    platform::EndBusy();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    platform::EndBusy();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(platform::BusyDepth(), 0);
    // A surplus end restores again and leaves the pointer normal; nested
    // pairs after it still keep the hourglass until the outermost end.
    platform::EndBusy();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(platform::BusyDepth(), 0);
    // Shows that the surplus end did not push the depth below zero. From -1, two begins would
    // reach 1 and a single end 0, and the hourglass would go while the outer pair is still open.
    platform::BeginBusy();
    platform::BeginBusy();
    platform::EndBusy();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    platform::EndBusy();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A pointer set before the outermost begin comes back at the end, and a
    // scope ends what it began on every path.
    QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    // Qt keeps override cursors as a stack, so the hourglass lies on top of the cross and removing
    // it uncovers the cross again.
    platform::BeginBusy();
    {
        // The scope takes the depth from 1 to 2 and back to 1 at the closing brace, so the outer
        // pair still holds the hourglass afterwards.
        platform::BusyScope inner;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    platform::EndBusy();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Takes away the cross this test set itself; EndBusy removes just the hourglass, and a
    // leftover cursor would stay on the application for later tests.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(platform::BusyDepth(), 0);
}

}  // namespace

namespace {

// Without a printer the printer choice offers a PDF file.
TEST(QtDialogs, PrinterChoiceWithoutPrinterOffersAPdfFile) {
    // With a printer installed the choice need not lead to the file dialog the callback expects,
    // so the test is skipped there.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    wbtest::TempDir dir;
    platform::QtDialogs ui;
    QString title;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        title = dlg->windowTitle();
        // Typed as a user types a full path: selectFile() would change the
        // folder while the dialog still lists the one it opened in.
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromStdString((dir.path() / "druck.PDF").string()));
        static_cast<QDialog*>(dlg)->accept();
    });
    wbcore::PrintChoice choice;
    ASSERT_TRUE(ui.ChoosePrinter(choice));
    EXPECT_TRUE(title.contains(QStringLiteral("PDF"))) << title.toStdString();
    // The typed path arrives unchanged, with its upper-case suffix kept and no second one added.
    EXPECT_EQ(choice.OutputFile, (dir.path() / "druck.PDF").string());
}

}  // namespace

}  // namespace dialogs_test
