// The external-program start: working folder, no arguments, exit, limit, and
// the hold of the exchange files passed on to the program.
#include "platform/process/externalprogram.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <random>

#include "common/exchangelock.h"
#include "common/testsupport/tempfolder.h"
#include "platform/process/tests/running_in.h"

namespace {

namespace fs = std::filesystem;

class QtApp : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "platform_process_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QCoreApplication> app_;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtApp);

using Folder = testsupport::TempFolder;

const std::string kChild = std::string(PROCESS_TEST_CHILD_DIR) + "/process_test_child";

TEST(ExternalProgram, RunsInTheWorkFolderWithoutArgumentsAndReportsTheEnd) {
    Folder f;
    std::ofstream(f.path() / "child.txt") << "50 3";
    const auto r = platform::RunAndWait(kChild, f.path().string(), 20000);
    ASSERT_EQ(r.status, platform::RunStatus::Finished);
    EXPECT_EQ(r.exitCode, 3);
    std::ifstream in(f.path() / "done.txt");
    int args = -1;
    std::string dir;
    in >> args;
    in.ignore();
    std::getline(in, dir);
    EXPECT_EQ(args, 0);
    EXPECT_EQ(fs::canonical(dir), fs::canonical(f.path()));
}

// The child writes only when the test lets it ("go"): at the limit it is
// still running, and once let go it must have nothing left to write with.
TEST(ExternalProgram, ChildAtTheLimitIsEndedAndWritesNothingLater) {
    Folder f;
    std::ofstream(f.path() / "child.txt") << "-1 0";
    const auto r = platform::RunAndWait(kChild, f.path().string(), 200);
    EXPECT_EQ(r.status, platform::RunStatus::TimedOut);
    std::ofstream(f.path() / "go") << "";
    ASSERT_TRUE(processtest::WaitUntilNoProcessRunsIn(f.path()));
    EXPECT_FALSE(fs::exists(f.path() / "done.txt"));
}

TEST(ExternalProgram, WithoutLimitWaitsForTheEnd) {
    Folder f;
    std::ofstream(f.path() / "child.txt") << "300 0";
    const auto r = platform::RunAndWait(kChild, f.path().string(), -1);
    EXPECT_EQ(r.status, platform::RunStatus::Finished);
    EXPECT_TRUE(fs::exists(f.path() / "done.txt"));
}

TEST(ExternalProgram, MissingOrRelativeProgramIsNotStarted) {
    Folder f;
    EXPECT_EQ(platform::RunAndWait((f.path() / "none").string(), f.path().string(), 100).status,
              platform::RunStatus::NotStarted);
    EXPECT_EQ(platform::RunAndWait("process_test_child", f.path().string(), 100).status,
              platform::RunStatus::NotStarted);
    // Found without regard to case in its folder.
    EXPECT_EQ(platform::ProgramFile(PROCESS_TEST_CHILD_DIR, "PROCESS_TEST_CHILD"), kChild);
    EXPECT_EQ(platform::ProgramFile(PROCESS_TEST_CHILD_DIR, "gradux.exe"), "");
}

// A console program's messages come back with the result, and its input is
// empty: one that waits for a line goes on at once. A program ended by a
// signal is told apart from one that ended with a code.
TEST(ExternalProgram, OutputIsKeptAndInputIsEmpty) {
    Folder f;
    const fs::path script = f.path() / "konsole";
    {
        std::ofstream s(script);
        s << "#!/bin/sh\necho ' Meldung auf stdout'\nread zeile\necho \"gelesen:$zeile.\"\n"
             "echo 'Meldung auf stderr' >&2\nexit 4\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    auto r = platform::RunAndWait(script.string(), f.path().string(), 20000);
    ASSERT_EQ(r.status, platform::RunStatus::Finished);
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.output, " Meldung auf stdout\ngelesen:.\nMeldung auf stderr\n");
    {
        std::ofstream s(script, std::ios::trunc);
        s << "#!/bin/sh\nkill -9 $$\n";
    }
    r = platform::RunAndWait(script.string(), f.path().string(), 20000);
    ASSERT_EQ(r.status, platform::RunStatus::Finished);
    EXPECT_TRUE(r.crashed);
}

// The workbench holds the work folder's exchange files while the program it
// started runs. Killed meanwhile, it leaves the program running: the hold
// goes on with the program, which inherited it, until the program ends; and
// the program's own start takes its run's hold although its starter is gone.
TEST(ExternalProgram, HoldOfTheExchangeFilesLastsAsLongAsTheProgramRuns) {
    Folder f;
    std::ofstream(f.path() / "child.txt") << "-1 0 hold";
    const std::string holder = std::string(PROCESS_TEST_CHILD_DIR) + "/process_test_holder";
    const std::string folder = f.path().string();
    char* argv[] = {const_cast<char*>(holder.c_str()), const_cast<char*>(kChild.c_str()),
                    const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, holder.c_str(), nullptr, nullptr, argv, environ), 0);
    ASSERT_TRUE(processtest::WaitUntilAProcessRunsIn(f.path()));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string refusal;
    common::ExchangeLock other;
    EXPECT_FALSE(other.Take(f.path(), "OSTRELBATCH", refusal));
    std::ofstream(f.path() / "go") << "";
    ASSERT_TRUE(processtest::WaitUntilNoProcessRunsIn(f.path()));
    std::ifstream hold(f.path() / "hold.txt");
    int held = -1;
    hold >> held;
    EXPECT_EQ(held, 1);
    EXPECT_TRUE(other.Take(f.path(), "OSTRELBATCH", refusal)) << refusal;
}

}  // namespace
