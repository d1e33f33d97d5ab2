#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "common/numericlocale.h"
#include "platform/testsupport/probe.h"
#include "platform/textconsole/forcedend.h"
#include "platform/textconsole/headless.h"
#include "platform/textconsole/window.h"

namespace {

using namespace textconsole;

TEST(TextGrid, WritesOverwritesAndGrows) {
    TextGrid g;
    g.PutText(2, 3, "Zeit:" + std::string(10, ' '));
    g.PutText(2, 10, "0.5");
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Row(1), "");
    EXPECT_EQ(g.Row(2), "  Zeit:  0.5");
    // Columns count characters, not bytes.
    g.PutText(3, 1, "in °C = 1");
    g.PutText(3, 9, "2");
    EXPECT_EQ(g.Row(3), "in °C = 2");
    EXPECT_EQ(g.ColumnCount(), 17);
    g.PutText(0, 1, "ignored");
    g.PutText(1, 0, "ignored");
    EXPECT_EQ(g.Row(1), "");
    g.Clear();
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(PaletteColour(8), 0x808080u);
}

TEST(Headless, WritesEachPictureOnceAndAnswersQuestions) {
    std::ostringstream out;
    {
        HeadlessConsole c(out, 1);
        c.OpenWindow("Batchdestillation");
        c.PutText(2, 3, "Zeit:");
        c.PutText(2, 30, "1.0");
        c.PutText(3, 3, "B");
        c.PutText(2, 30, "2.0");  // a new picture begins: the last one is written
        EXPECT_EQ(c.Ask("Weitere Iteration", "Iteration?", Buttons::YesNoCancel), Answer::Yes);
        EXPECT_EQ(c.Ask("Weitere Iteration", "Iteration?", Buttons::YesNoCancel), Answer::No);
        EXPECT_EQ(c.Ask("from_batch.dat", "Fehler", Buttons::Ok), Answer::Ok);
        EXPECT_EQ(platform::TestProbe::QuestionCount(c), 2);
        EXPECT_FALSE(c.AbortRequested());
        platform::TestProbe::RequestAbort(c);
        EXPECT_TRUE(c.AbortRequested());
    }
    const std::string zeit = "  Zeit:" + std::string(29 - 7, ' ');
    EXPECT_EQ(out.str(), "== Batchdestillation ==\n" + zeit + "1.0\n" + "  B\n" + zeit + "2.0\n" +
                             "[Iteration?] Weitere Iteration -> Yes\n"
                             "[Iteration?] Weitere Iteration -> No\n"
                             "[Fehler] from_batch.dat -> OK\n");
}

TEST(Headless, ChosenWithoutADisplayOrOnRequest) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    ::setenv("OSTREL_CONSOLE", "headless", 1);
    ::setenv("DISPLAY", ":0", 1);
    EXPECT_TRUE(HeadlessRequested());
    ::unsetenv("OSTREL_CONSOLE");
    EXPECT_FALSE(HeadlessRequested());
    ::unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!wayland || !*wayland) {
        EXPECT_TRUE(HeadlessRequested());
    }
    if (display) ::setenv("DISPLAY", saved.c_str(), 1);

    // The program's runner then calls the work on a headless console.
    ::setenv("OSTREL_CONSOLE", "headless", 1);
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    bool headless = false;
    EXPECT_EQ(RunConsoleProgram(argc, argv, "A B B R U C H ",
                                [&headless](Console& c) {
                                    headless = dynamic_cast<HeadlessConsole*>(&c) != nullptr;
                                    return 7;
                                }),
              7);
    EXPECT_TRUE(headless);
    ::unsetenv("OSTREL_CONSOLE");
}

// A file that exists, for the tests of the forced end.
std::filesystem::path PartFile(const char* name) {
    const auto file = std::filesystem::temp_directory_path() /
                      (std::string(name) + "_" + std::to_string(::getpid()) + ".part");
    std::ofstream(file) << "lines written so far\n";
    return file;
}

TEST(ForcedEnd, FallbackExitAndSignalsRemoveTheNamedFile) {
    // The child of a death test is a fork: it removes the parent's file.
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto file = PartFile("forced_exit");
    RemoveAtForcedEnd(file);
    EXPECT_EXIT(ForcedExit(2), ::testing::ExitedWithCode(2), "");
    EXPECT_FALSE(std::filesystem::exists(file));

    for (int sig : {SIGTERM, SIGINT}) {
        const auto part = PartFile("signal");
        RemoveAtForcedEnd(part);
        EXPECT_EXIT(
            {
                InstallEndSignalHandlers();
                std::raise(sig);
            },
            ::testing::KilledBySignal(sig), "");
        EXPECT_FALSE(std::filesystem::exists(part)) << sig;
    }

    // Once the file is complete (or discarded) nothing is removed any more.
    const auto kept = PartFile("kept");
    RemoveAtForcedEnd(kept);
    RemoveAtForcedEnd({});
    EXPECT_EXIT(ForcedExit(3), ::testing::ExitedWithCode(3), "");
    EXPECT_TRUE(std::filesystem::exists(kept));
    std::filesystem::remove(kept);
}

class Window : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "textconsole_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        common::ResetNumericLocale();
    }
};

// Runs the event loop until the computing thread says it is done, at most a
// minute of wall time: a question that never gets its answer fails the test
// instead of hanging it (the caller's thread is then still joinable, which
// ends the test program).
bool EventsUntilDone(const std::atomic<bool>& done) {
    QDeadlineTimer limit(std::chrono::minutes(1));
    while (!done && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done;
}

TEST_F(Window, MenuAbortCommandAndCloseRequestAbort) {
    ConsoleWindow w("A B B R U C H ");
    w.show();
    const auto actions = w.menuBar()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), "A B B R U C H ");
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(w.AbortRequested());
    actions[0]->trigger();
    EXPECT_TRUE(w.AbortRequested());

    // Closing the window while a run goes on is the abort command; it stays open.
    ConsoleWindow w2("A B B R U C H ");
    w2.show();
    EXPECT_FALSE(w2.close());
    EXPECT_TRUE(w2.AbortRequested());
    w2.AllowClose();
    EXPECT_TRUE(w2.close());
}

TEST_F(Window, TextFromTheComputingThreadAndBackground) {
    ConsoleWindow w("A B B R U C H ");
    std::thread worker([&w] {
        w.OpenWindow("Batchdestillation");
        w.SetBackground(8);
        w.Clear();
        w.PutText(5, 3, "Destillattemperatur in °C = ");
        w.PutText(5, 30, " 0.85000000D+02");
    });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), "Batchdestillation");
    using platform::TestProbe;
    const GridView& view = *TestProbe::View(w);
    EXPECT_EQ(TestProbe::Row(view, 5), "  Destillattemperatur in °C = 0.85000000D+02");
    EXPECT_EQ(TestProbe::BackgroundIndex(view), 8);
    w.resize(900, 500);
    const QImage image = TestProbe::View(w)->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(1, 1), QColor::fromRgb(0x808080));
}

TEST_F(Window, OpensLargeEnoughForItsTextWithoutBeingMaximised) {
    // Shown normally, as where no window manager maximises it: the iteration
    // line with "Rest =" at column 45 and the residual at column 60 is whole,
    // unless the screen is smaller (the off-screen screen is 800 x 600 pixels,
    // 400 x 300 at a scale factor of 2): then the window fills the screen.
    ConsoleWindow w("A B B R U C H ");
    w.show();
    QCoreApplication::processEvents();
    w.PutText(2, 3, "Iteration:");
    w.PutText(2, 15, "  500");
    w.PutText(2, 45, "Rest =");
    w.PutText(2, 60, " 0.12345678D-03");
    const QFontMetrics fm(platform::TestProbe::View(w)->font());
    auto* scroll = qobject_cast<QScrollArea*>(w.centralWidget());
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(w.screen(), nullptr);
    const QSize screen = w.screen()->availableGeometry().size();
    if (scroll->viewport()->width() < 4 + 80 * fm.horizontalAdvance(QLatin1Char('M'))) {
        EXPECT_EQ(w.width(), screen.width());
    }
    if (scroll->viewport()->height() < 4 + 12 * fm.height()) {
        EXPECT_EQ(w.height(), screen.height());
    }
    EXPECT_LE(w.width(), screen.width());
    EXPECT_LE(w.height(), screen.height());
    const QImage image = w.grab().toImage();
    // Kept for a look by hand when OSTREL_SHOTS is set, in a temporary folder.
    if (!qEnvironmentVariableIsEmpty("OSTREL_SHOTS")) {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/ostrel-shots-XXXXXX"));
        dir.setAutoRemove(false);
        if (dir.isValid() && image.save(dir.filePath(QStringLiteral("console_window.png"))))
            std::fprintf(stderr, "picture in %s\n", qPrintable(dir.path()));
    }
}

// Each box also leaves its line, with the answer, in the program's error
// output, where the program's caller finds it among what the platform prints.
TEST_F(Window, QuestionsFromTheComputingThread) {
    ConsoleWindow w("A B B R U C H ");
    w.show();
    std::ostringstream said;
    struct ErrorOutputTo {
        std::streambuf* const old;
        explicit ErrorOutputTo(std::ostream& o) : old(std::cerr.rdbuf(o.rdbuf())) {}
        ~ErrorOutputTo() { std::cerr.rdbuf(old); }
    } capture(said);
    struct Case {
        Buttons buttons;
        QMessageBox::StandardButton press;
        Answer expected;
        const char* label;
    };
    for (const Case& c :
         {Case{Buttons::YesNoCancel, QMessageBox::No, Answer::No, "Nein"},
          Case{Buttons::YesNoCancel, QMessageBox::Cancel, Answer::Cancel, "Abbrechen"},
          Case{Buttons::YesNo, QMessageBox::Yes, Answer::Yes, "Ja"},
          Case{Buttons::Ok, QMessageBox::Ok, Answer::Ok, "OK"}}) {
        std::atomic<bool> done{false};
        Answer got = Answer::Ok;
        std::thread worker([&] {
            got = w.Ask("Weitere Iteration", "Iteration?", c.buttons);
            done = true;
        });
        QString caption, text, label;
        int buttonCount = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            caption = box->windowTitle();
            text = box->text();
            buttonCount = static_cast<int>(box->buttons().size());
            label = box->button(c.press)->text();
            box->button(c.press)->click();
        });
        poll.start(10);
        ASSERT_TRUE(EventsUntilDone(done)) << c.label;
        worker.join();
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(caption, "Iteration?");
        EXPECT_EQ(text, "Weitere Iteration");
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(buttonCount, c.buttons == Buttons::YesNoCancel ? 3
                               : c.buttons == Buttons::YesNo     ? 2
                                                                 : 1);
    }
    // A full disk as the simulator reports it, over two lines.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        w.Ask("from_batch.dat: Kein Speicherplatz auf dem Gerät\r\nRechnung ohne Ergebnis beendet.",
              "Fehler beim Schreiben in die Datei: ", Buttons::Ok);
        done = true;
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    ASSERT_TRUE(EventsUntilDone(done));
    worker.join();
    EXPECT_EQ(said.str(),
              "[Iteration?] Weitere Iteration -> No\n"
              "[Iteration?] Weitere Iteration -> Cancel\n"
              "[Iteration?] Weitere Iteration -> Yes\n"
              "[Iteration?] Weitere Iteration -> OK\n"
              "[Fehler beim Schreiben in die Datei: ] from_batch.dat: Kein Speicherplatz auf dem "
              "Gerät\r\nRechnung ohne Ergebnis beendet. -> OK\n");
}

}  // namespace
