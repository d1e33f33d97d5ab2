// The Qt dialogs: German buttons, the input box, file filters and patterns,
// and the busy pointer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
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
#include <functional>

#include "platform/dialogs/filepatterns.h"
#include "platform/dialogs/qtdialogs.h"
#include "platform/mdi/busycursor.h"
#include "wbcore/tests/test_support.h"
#include "wbcore/workfolder.h"
#include "workbench/services/appstate.h"

namespace dialogs_test {

namespace {

// Runs act on the modal dialog as soon as it is shown.
void whenModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(w);
            // A failed assertion inside act leaves the dialog open: close it,
            // so the test fails instead of waiting for ever.
            if (::testing::Test::HasFatalFailure())
                if (auto* dlg = qobject_cast<QDialog*>(w)) dlg->reject();
            // A dialog that refused to close (or opened a message box of its
            // own) is a failure too, not a hang: close whatever is modal.
            QTimer::singleShot(10000, w, [w] {
                if (!w->isVisible()) return;
                ADD_FAILURE() << "the dialog stayed open after the test's action";
                while (QWidget* m = QApplication::activeModalWidget()) {
                    if (auto* dlg = qobject_cast<QDialog*>(m))
                        dlg->reject();
                    else
                        m->close();
                    if (QApplication::activeModalWidget() == m) break;
                }
            });
        }
    });
    timer->start();
}

QStringList buttonTexts(QMessageBox* box) {
    QStringList out;
    for (QAbstractButton* b : box->buttons()) out << b->text();
    out.sort();
    return out;
}

TEST(QtDialogs, MessageBoxesSpeakGerman) {
    platform::QtDialogs ui;
    QStringList seen;
    QString title, text;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        seen = buttonTexts(box);
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(ui.AskYesNo("Warnung", "Zeile 1\r\nZeile 2"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
    EXPECT_EQ(title, QStringLiteral("Warnung"));
    EXPECT_EQ(text, QStringLiteral("Zeile 1\nZeile 2"));

    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        seen = buttonTexts(box);
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(ui.AskYesNoCancel("t", "Speichern?"), wbcore::Answer::Cancel);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Ja"),
                                 QStringLiteral("Nein")}));

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        seen = buttonTexts(box);
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    ui.ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich", "Text");
    EXPECT_EQ(seen, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(icon, QMessageBox::Critical);
}

// A message naming folders keeps each path on one line: the box is as wide
// as the longest path, and laid out at the label's width no line starts
// inside a path.
TEST(QtDialogs, MessagesNeverBreakAPath) {
    platform::QtDialogs ui;
    const QString folder = QStringLiteral("/opt/ostrel-werkbank/programme/bin");
    const QString work = QStringLiteral("/home/benutzer/.local/share/ostrel/work");
    const std::string text =
        ("In den Programmordner " + folder + " wird nicht geschrieben:\r\n" + folder +
         "/PROJEKT.OSC\r\nBitte einen anderen Ordner wählen, z. B. den Arbeitsordner " + work + ".")
            .toStdString();
    QString shown;
    QFont font;
    int width = 0;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shown = label->text();
        font = label->font();
        width = label->contentsRect().width();
        box->button(QMessageBox::Ok)->click();
    });
    ui.ShowMessage(wbcore::MsgIcon::Critical, "Fehler", text);
    ASSERT_GT(width, 0);
    // What the user reads (and copies) is the message itself.
    QString plain = shown;
    plain.remove(QChar(0x2060));
    EXPECT_EQ(plain,
              QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    for (const QString& line : shown.split(QLatin1Char('\n'))) {
        QTextLayout layout(line, font);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(wrap);
        layout.beginLayout();
        std::vector<int> starts;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            starts.push_back(l.textStart());
        }
        layout.endLayout();
        QString bare = line;
        bare.remove(QChar(0x2060));
        for (const QString& path : {folder, work}) {
            const qsizetype at = bare.indexOf(path);
            if (at < 0) continue;
            // Index of the path's first and last character in the shown line.
            qsizetype first = -1, last = -1, k = 0;
            for (qsizetype i = 0; i < line.size(); ++i) {
                if (line[i] == QChar(0x2060)) continue;
                if (k == at) first = i;
                if (k == at + path.size() - 1) last = i;
                ++k;
            }
            for (int s : starts)
                EXPECT_FALSE(s > first && s <= last)
                    << "line break inside " << path.toStdString() << " in: " << line.toStdString();
        }
    }
}

TEST(QtDialogs, InputBoxKeepsTheDefaultAndCancelGivesEmpty) {
    platform::QtDialogs ui;
    QString shown, title, prompt;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        shown = dlg->textValue();
        title = dlg->windowTitle();
        prompt = dlg->labelText();
        dlg->setTextValue(QStringLiteral("Gemisch Ä"));
        dlg->accept();
    });
    std::string text = "Vorgabe";
    EXPECT_TRUE(ui.InputText(" Datei-Kommentar (optional) ", "Eingabe Kommentartext", text));
    EXPECT_EQ(shown, QStringLiteral("Vorgabe"));
    EXPECT_EQ(title, QStringLiteral(" Datei-Kommentar (optional) "));
    EXPECT_EQ(prompt, QStringLiteral("Eingabe Kommentartext"));
    EXPECT_EQ(text, "Gemisch Ä");

    whenModal([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
    text = "Vorgabe";
    EXPECT_FALSE(ui.InputText("t", "p", text));
    EXPECT_EQ(text, "");
}

TEST(QtDialogs, FileDialogsFindFilesWithoutRegardToCase) {
    wbtest::TempDir dir;
    wbtest::Touch(dir.path() / "kleinbank.z05");
    wbtest::Touch(dir.path() / "other.txt");
    platform::QtDialogs ui;
    QStringList filters, listed;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        filters = dlg->nameFilters();
        // The list shows the bank in lower case and nothing else.
        auto* view = dlg->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(view, nullptr);
        // The folder is read on another thread: wait for its first entry.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return view->model()->rowCount(view->rootIndex()) >= 1; }, 60000));
        for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i)
            listed << view->model()->index(i, 0, view->rootIndex()).data().toString();
        // As a user does: the name typed into the name box, then "Öffnen".
        // (selectFile leaves a focused name box alone.)
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("kleinbank.z05"));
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
    r.Filter = "Datenbank (*.Z05)|*.Z05";
    r.DefaultExt = "*.Z05";
    r.InitialDir = dir.str();
    std::string path;
    ASSERT_TRUE(ui.OpenFileDialog(r, path));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Datenbank (*.Z05)")});
    EXPECT_EQ(listed, QStringList{QStringLiteral("kleinbank.z05")});
    EXPECT_EQ(path, (dir.path() / "kleinbank.z05").string());  // the name as it is

    // Save: the default extension is added to a bare name.
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("projekt"));
        static_cast<QDialog*>(dlg)->accept();
    });
    wbcore::SaveDialogRequest s;
    s.Title = "Projekt speichern unter ...";
    s.Filter = "Ostrel-Projektfile (*.OSC)|*.OSC";
    s.DefaultExt = ".OSC";
    s.InitialDir = dir.str();
    ASSERT_TRUE(ui.SaveFileDialog(s, path));
    EXPECT_EQ(path, (dir.path() / "projekt.OSC").string());

    whenModal([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
    EXPECT_FALSE(ui.SaveFileDialog(s, path));
}

TEST(FilePatterns, MatchWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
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
    EXPECT_EQ(platform::QtNameFilters(QStringLiteral("Datenfile (*.EX5)|*.EX5|Alle (*.*)|*.*")),
              (QStringList{QStringLiteral("Datenfile (*.EX5)"), QStringLiteral("Alle (*)")}));
    EXPECT_EQ(platform::DefaultSuffix(QStringLiteral("*.Z05")), QStringLiteral("Z05"));
    EXPECT_EQ(platform::DefaultSuffix(QStringLiteral(".OSC")), QStringLiteral("OSC"));
    // Paths are joined in one place, names kept as they are.
    EXPECT_EQ(wbcore::JoinPath("/daten/projekte", "Gemisch.osc"), "/daten/projekte/Gemisch.osc");
    EXPECT_EQ(wbcore::JoinPath("/daten/projekte/", "Gemisch.osc"), "/daten/projekte/Gemisch.osc");
    EXPECT_EQ(wbcore::JoinPath("", "Gemisch.osc"), "Gemisch.osc");
    EXPECT_EQ(wbcore::JoinPath("/daten", "/anders/x.OSC"), "/anders/x.OSC");
}

TEST(BusyPointer, NestedPairsKeepTheHourglassUntilTheOutermostEnd) {
    ASSERT_EQ(platform::BusyDepth(), 0);
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    platform::BeginBusy();
    platform::BeginBusy();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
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
    platform::BeginBusy();
    {
        platform::BusyScope inner;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    platform::EndBusy();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(platform::BusyDepth(), 0);
}

}  // namespace

namespace {

// Without a printer the printer choice offers a PDF file.
TEST(QtDialogs, PrinterChoiceWithoutPrinterOffersAPdfFile) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    wbtest::TempDir dir;
    platform::QtDialogs ui;
    QString title;
    whenModal([&](QWidget* w) {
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
    EXPECT_EQ(choice.OutputFile, (dir.path() / "druck.PDF").string());
}

}  // namespace

}  // namespace dialogs_test
