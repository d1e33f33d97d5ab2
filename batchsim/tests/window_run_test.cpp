// A run in its window (off screen): the computation on its own thread, the
// progress in the window's grid, the abort command from the menu.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <thread>

#include "batch_test_util.h"
#include "common/numericlocale.h"
#include "platform/testsupport/probe.h"
#include "platform/textconsole/window.h"

namespace {

using namespace batchtest;

class WindowRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "batchcore_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        common::ResetNumericLocale();
    }

    // Runs the distillation on a computing thread while this thread serves
    // the window; `tick` is called from the window's thread meanwhile.
    static int RunInWindow(batchsim::BatchContext& ctx, const std::function<void()>& tick) {
        std::atomic<bool> done{false};
        int code = -1;
        std::thread worker([&] {
            code = batchsim::OSTRELBATCH(ctx);
            done = true;
        });
        // A timer, so that the ticks also come while a message box runs its own loop.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, tick);
        timer.start(5);
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        timer.stop();
        worker.join();
        return code;
    }
};

TEST_F(WindowRun, CompletesAndShowsTheLastStep) {
    TempFolder dir;
    Input in = IdealBinary();
    in.maxIterations = 1;  // every iteration asks; the window's box is answered below
    in.steps = 4;
    WriteInput(dir.path(), in);
    textconsole::ConsoleWindow w("A B B R U C H ");
    w.show();
    auto ctx = MakeContext(dir.path(), w);
    int questions = 0;
    const int code = RunInWindow(*ctx, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++questions;
            // Go on twice, then hand over to the relaxation run.
            box->button(questions <= 2 ? QMessageBox::Yes : QMessageBox::No)->click();
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_GE(questions, 3);
    EXPECT_EQ(w.windowTitle(), "Batchdestillation");
    using platform::TestProbe;
    const textconsole::GridView& view = *TestProbe::View(w);
    EXPECT_EQ(TestProbe::BackgroundIndex(view), 8);
    EXPECT_EQ(TestProbe::Row(view, 2).substr(0, 36), "  Zeit:                       0.1000");
    EXPECT_EQ(TestProbe::Row(view, 8).substr(0, 7), "  Komp.");
    EXPECT_EQ(ReadLines(dir.path() / "from_batch.dat").size(), 8u + 4 + 10 + 2 * 8);
}

TEST_F(WindowRun, AbortCommandEndsTheRunWithoutResult) {
    TempFolder dir;
    Input in = IdealBinary();
    in.steps = 9999;  // far longer than the test waits
    in.duration = 1000.0;
    WriteInput(dir.path(), in);
    textconsole::ConsoleWindow w("A B B R U C H ");
    w.show();
    auto ctx = MakeContext(dir.path(), w);
    const fs::path part = common::AtomicTempPath(dir.path() / "from_batch.dat");
    bool aborted = false;
    const int code = RunInWindow(*ctx, [&] {
        // Give the command once some profile lines are written.
        if (!aborted && fs::exists(part) && fs::file_size(part) > 2000) {
            platform::TestProbe::AbortAction(w)->trigger();
            aborted = true;
        }
    });
    EXPECT_TRUE(aborted);
    EXPECT_EQ(code, 2);
    EXPECT_LT(ctx->cw.run.StepNumber, 9999);
    EXPECT_FALSE(fs::exists(dir.path() / "from_batch.dat"));
    EXPECT_FALSE(fs::exists(part));
}

}  // namespace
