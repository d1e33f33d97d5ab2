// The program with its headless console: in-process, and as a process in a
// folder of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "batch_test_util.h"
#include "common/exchangelock.h"
#include "common/textfile.h"
#include "platform/textconsole/headless.h"

namespace {

using namespace batchtest;

std::size_t Count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
}

TEST(Program, HeadlessConsoleAnswersYesAsOftenAsToldThenNo) {
    TempFolder dir;
    Input in = IdealBinary();
    in.maxIterations = 1;
    in.steps = 5;
    WriteInput(dir.path(), in);
    std::ostringstream out;
    textconsole::HeadlessConsole console(out, 2);
    auto ctx = MakeContext(dir.path(), console);
    EXPECT_EQ(batchsim::OSTRELBATCH(*ctx), 0);
    console.Flush();
    const std::string text = out.str();
    EXPECT_EQ(Count(text, "[Iteration?] Weitere Iteration -> Yes"), 2u);
    EXPECT_GE(Count(text, "[Iteration?] Weitere Iteration -> No"), 1u);
    EXPECT_NE(text.find("== Batchdestillation =="), std::string::npos);
    EXPECT_NE(text.find("  maximale Iterationszahl erreicht !!!"), std::string::npos);
    EXPECT_NE(text.find("  Blasentemperatur in °C = "), std::string::npos);
    // The third question was answered "No": the relaxation run finished the distillation.
    EXPECT_GT(ctx->cw.relaxRun.StepNumber, 0);
    EXPECT_EQ(ReadLines(dir.path() / "from_batch.dat").size(), 8u + 5 + 10 + 2 * 8);
}

int RunProgram(const fs::path& dir, const std::string& env) {
    const fs::path exe = fs::path(OSTREL_PROGRAM_DIR) / "ostrelbatch";
    const std::string cmd = "cd '" + dir.string() + "' && " + env + " '" + exe.string() + "' 2> '" +
                            (dir / "stderr.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Program, RunsHeadlessAsAProcess) {
    ASSERT_TRUE(fs::exists(fs::path(OSTREL_PROGRAM_DIR) / "ostrelbatch"));
    TempFolder dir;
    WriteInput(dir.path(), IdealBinary());
    EXPECT_EQ(RunProgram(dir.path(), "OSTREL_CONSOLE=headless"), 0);
    const auto lines = ReadLines(dir.path() / "from_batch.dat");
    ASSERT_EQ(lines.size(), 8u + 50 + 10 + 2 * 8);
    EXPECT_EQ(lines[6], "$T");
    EXPECT_NE(ReadAll(dir.path() / "stderr.txt").find("Batchdestillation"), std::string::npos);
    // Without a display the console is headless even when not asked for.
    fs::remove(dir.path() / "from_batch.dat");
    EXPECT_EQ(RunProgram(dir.path(), "env -u DISPLAY -u WAYLAND_DISPLAY"), 0);
    EXPECT_TRUE(fs::exists(dir.path() / "from_batch.dat"));
    // So it is with a display that is named but cannot be reached.
    fs::remove(dir.path() / "from_batch.dat");
    EXPECT_EQ(RunProgram(dir.path(),
                         "env -u OSTREL_CONSOLE -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                         "DISPLAY=:65000"),
              0);
    EXPECT_TRUE(fs::exists(dir.path() / "from_batch.dat"));
    EXPECT_NE(ReadAll(dir.path() / "stderr.txt").find("== Batchdestillation =="),
              std::string::npos);
    // So it is when QT_QPA_PLATFORM names a platform that needs that display,
    // as desktop sessions set it.
    for (const char* platformName : {"xcb", "wayland", "wayland;xcb"}) {
        fs::remove(dir.path() / "from_batch.dat");
        EXPECT_EQ(RunProgram(dir.path(), std::string("env -u OSTREL_CONSOLE -u WAYLAND_DISPLAY "
                                                     "DISPLAY=:65000 QT_QPA_PLATFORM='") +
                                             platformName + "'"),
                  0)
            << platformName;
        EXPECT_TRUE(fs::exists(dir.path() / "from_batch.dat")) << platformName;
        EXPECT_NE(ReadAll(dir.path() / "stderr.txt").find("== Batchdestillation =="),
                  std::string::npos)
            << platformName;
    }
}

// The unfinished result file of a run in dir (named for its process), or empty.
fs::path PartialResult(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(".from_batch.dat.ostrel-", 0) == 0) return e.path();
    return {};
}

TEST(Program, LeftoverOfAKilledRunIsRemovedAtStart) {
    // A run ended by SIGKILL or SIGHUP leaves its unfinished file; the next
    // start removes it, whether that run succeeds or not, and also while the
    // ended run's parent has not yet waited for it (its process id is then
    // still taken, by a process that writes nothing more).
    for (const bool readable : {true, false})
        for (const bool waitedFor : {true, false}) {
            TempFolder dir;
            if (readable) WriteInput(dir.path(), IdealBinary());
            // The leftover of a process that has ended.
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                std::ofstream(common::AtomicTempPath(dir.path() / "from_batch.dat")) << "  1,  0.1";
                ::_exit(0);
            }
            siginfo_t ended{};
            ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &ended,
                               WEXITED | (waitedFor ? 0 : WNOWAIT)),
                      0);
            ASSERT_FALSE(PartialResult(dir.path()).empty());
            EXPECT_EQ(RunProgram(dir.path(), "OSTREL_CONSOLE=headless") == 0, readable);
            EXPECT_EQ(PartialResult(dir.path()), fs::path()) << readable << waitedFor;
            EXPECT_EQ(fs::exists(dir.path() / "from_batch.dat"), readable);
            if (!waitedFor) {
                int status = 0;
                EXPECT_EQ(::waitpid(pid, &status, 0), pid);
            }
        }
}

TEST(Program, RunsInItsWindowAsAProcess) {
    ASSERT_TRUE(fs::exists(fs::path(OSTREL_PROGRAM_DIR) / "ostrelbatch"));
    TempFolder dir;
    WriteInput(dir.path(), IdealBinary());
    ASSERT_EQ(RunProgram(dir.path(), "OSTREL_CONSOLE=headless"), 0);
    const std::string headless = ReadAll(dir.path() / "from_batch.dat");
    fs::remove(dir.path() / "from_batch.dat");
    // A display is named, so the window opens (drawn off screen); it closes by
    // itself at the end of the run. The window's toolkit takes the locale of
    // the environment; the file is the same byte for byte.
    EXPECT_EQ(RunProgram(dir.path(), "env -u OSTREL_CONSOLE DISPLAY=:0 QT_QPA_PLATFORM=offscreen"),
              0);
    EXPECT_EQ(ReadLines(dir.path() / "from_batch.dat").size(), 8u + 50 + 10 + 2 * 8);
    EXPECT_EQ(ReadAll(dir.path() / "from_batch.dat"), headless);
    EXPECT_EQ(ReadAll(dir.path() / "stderr.txt").find("Batchdestillation"), std::string::npos);
}

TEST(Program, EndedBySignalLeavesNoPartialFile) {
    const fs::path exe = fs::path(OSTREL_PROGRAM_DIR) / "ostrelbatch";
    ASSERT_TRUE(fs::exists(exe));
    for (int sig : {SIGTERM, SIGINT}) {
        TempFolder dir;
        Input in = IdealBinary();
        in.steps = 9999;  // far longer than the test waits
        in.duration = 1000.0;
        WriteInput(dir.path(), in);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
            ::setenv("OSTREL_CONSOLE", "headless", 1);
            if (std::freopen("/dev/null", "w", stderr) == nullptr) ::_exit(127);
            ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait until some profile lines are written, then end the process.
        fs::path part;
        for (int k = 0; k < 3000; ++k) {
            std::error_code ec;
            part = PartialResult(dir.path());
            if (!part.empty() && fs::file_size(part, ec) > 2000) break;
            ::usleep(10000);
        }
        ASSERT_FALSE(part.empty()) << sig;
        ::kill(pid, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << sig;
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), sig);
        }
        EXPECT_FALSE(fs::exists(part)) << sig;
        EXPECT_FALSE(fs::exists(dir.path() / "from_batch.dat")) << sig;
    }
}

TEST(Program, MissingInputEndsWithoutResult) {
    ASSERT_TRUE(fs::exists(fs::path(OSTREL_PROGRAM_DIR) / "ostrelbatch"));
    TempFolder dir;
    EXPECT_NE(RunProgram(dir.path(), "OSTREL_CONSOLE=headless"), 0);
    EXPECT_FALSE(fs::exists(dir.path() / "from_batch.dat"));
    EXPECT_NE(ReadAll(dir.path() / "stderr.txt")
                  .find("[kann die Datei nicht finden: ] to_batch.dat -> OK"),
              std::string::npos);
}

// A number that is not what the record says ends the run before it starts,
// naming the line and the value, as a user running the program sees it.
TEST(Program, RefluxWithADecimalCommaIsRefused) {
    TempFolder dir;
    auto records = ToBatchRecords(IdealBinary());
    records[7] = "2,5";
    WriteRecords(dir.path() / "to_batch.dat", records);
    EXPECT_EQ(RunProgram(dir.path(), "OSTREL_CONSOLE=headless"), 1);
    EXPECT_NE(ReadAll(dir.path() / "stderr.txt")
                  .find("[Fehler beim Lesen der Datei: ] to_batch.dat, Zeile 8 "
                        "(Rücklaufverhältnis): Wert \"2,5\" nicht zulässig -> OK"),
              std::string::npos)
        << ReadAll(dir.path() / "stderr.txt");
    EXPECT_FALSE(fs::exists(dir.path() / "from_batch.dat"));
}

// A second run by hand in a folder where another run holds the exchange
// files (here a process that holds them as a run would) is refused, naming
// that run; the other run's input and result stay as they are. Once that run
// has ended, the same start runs.
TEST(Program, SecondRunInTheFolderIsRefusedNamingTheFirst) {
    TempFolder dir;
    WriteInput(dir.path(), IdealBinary());
    {
        std::ofstream old(dir.path() / "from_batch.dat", std::ios::binary);
        old << "the other run's result\r\n";
    }
    const std::string input = ReadAll(dir.path() / "TO_BATCH.DAT");
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        common::ExchangeLock lock;
        std::string refusal;
        const char ok = lock.Take(dir.path(), "OSTRELBATCH", refusal) ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        char c;
        (void)!::read(done[0], &c, 1);
        ::_exit(0);
    }
    char ok = '0';
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    const int refused = RunProgram(dir.path(), "OSTREL_CONSOLE=headless");
    (void)!::write(done[1], "x", 1);
    int status = 0;
    ::waitpid(holder, &status, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
    EXPECT_EQ(refused, 1);
    const std::string err = ReadAll(dir.path() / "stderr.txt");
    EXPECT_NE(err.find("[Ausführung nicht möglich] Im Arbeitsordner " + dir.path().string() +
                       " rechnet gerade OSTRELBATCH für eine andere Sitzung (Prozess " +
                       std::to_string(holder) + ", gestartet "),
              std::string::npos)
        << err;
    EXPECT_EQ(ReadAll(dir.path() / "from_batch.dat"), "the other run's result\r\n");
    EXPECT_EQ(ReadAll(dir.path() / "TO_BATCH.DAT"), input);
    EXPECT_EQ(RunProgram(dir.path(), "OSTREL_CONSOLE=headless"), 0);
    EXPECT_EQ(ReadLines(dir.path() / "from_batch.dat").size(), 8u + 50 + 10 + 2 * 8);
}

// A folder it cannot write: the message says why (the program's own test
// of a file that cannot be made: BatchRun.ResultFileFailures).
TEST(Program, UnwritableFolderNamesWhy) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    TempFolder dir;
    WriteInput(dir.path(), IdealBinary());
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path err = fs::temp_directory_path() / ("stderr_" + std::to_string(::getpid()));
    const fs::path exe = fs::path(OSTREL_PROGRAM_DIR) / "ostrelbatch";
    const std::string cmd = "cd '" + dir.path().string() + "' && OSTREL_CONSOLE=headless '" +
                            exe.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    EXPECT_NE(ReadAll(err).find("[Fehler beim Öffnen der Datei: ] from_batch.dat: Zugriff "
                                "verweigert\r\nRechnung ohne Ergebnis beendet. -> OK"),
              std::string::npos)
        << ReadAll(err);
    fs::remove(err);
}

// The program's own folder is only read: a result file name in the work
// folder that links to a file there leaves that file as it was. The program
// runs from a copy of itself in a folder of its own.
TEST(Program, ResultThroughALinkLeavesTheProgramFolderAlone) {
    TempFolder prog, dir;
    fs::create_directories(prog.path() / "help");
    fs::copy_file(fs::path(OSTREL_PROGRAM_DIR) / "ostrelbatch", prog.path() / "ostrelbatch");
    WriteRecords(prog.path() / "help" / "17000.htm", {"Hilfe"});
    WriteRecords(prog.path() / "ounif1.par", {"Parameter"});
    WriteInput(dir.path(), IdealBinary());
    fs::create_symlink(prog.path() / "help" / "17000.htm", dir.path() / "from_batch.dat");
    fs::create_hard_link(prog.path() / "ounif1.par", dir.path() / "FROM_BATCH.DAT");
    const std::string cmd = "cd '" + dir.path().string() + "' && OSTREL_CONSOLE=headless '" +
                            (prog.path() / "ostrelbatch").string() + "' 2> /dev/null";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadLines(prog.path() / "help" / "17000.htm"), std::vector<std::string>{"Hilfe"});
    EXPECT_EQ(ReadLines(prog.path() / "ounif1.par"), std::vector<std::string>{"Parameter"});
    // The result is a file of the work folder.
    EXPECT_FALSE(fs::is_symlink(dir.path() / "from_batch.dat"));
    EXPECT_EQ(ReadLines(dir.path() / "from_batch.dat").size(), 8u + 50 + 10 + 2 * 8);
}

}  // namespace
