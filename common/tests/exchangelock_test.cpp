#include "common/exchangelock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "common/testsupport/tempfolder.h"

namespace {

// The published test vectors of the 64-bit FNV-1a hash.
TEST(ExchangeLock, InputIdentityIsTheFnv1aHashOfTheBytes) {
    EXPECT_EQ(common::InputIdentity(""), "cbf29ce484222325");
    EXPECT_EQ(common::InputIdentity("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(common::InputIdentity("foobar"), "85944171f73967e8");
    // One byte more or changed is another input.
    EXPECT_NE(common::InputIdentity(" 2\r\n"), common::InputIdentity(" 1\r\n"));
    EXPECT_NE(common::InputIdentity(" 2\r\n"), common::InputIdentity(" 2\r\n\r\n"));
}

// Runs f in a child process of this one; its exit code.
template <class F>
int InChild(F f) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(f());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One run of a program at a time in a folder: another holder, in this process
// or another, is refused with the holder named; a program started by the
// holder runs in its hold; the hold ends with its object.
TEST(ExchangeLock, OneRunOfAProgramInAFolder) {
    testsupport::TempFolder dir;
    std::string refusal;
    {
        common::ExchangeLock first;
        ASSERT_TRUE(first.Take(dir.path(), "OSTRELBATCH", refusal)) << refusal;
        const std::string named = "Im Arbeitsordner " + dir.path().string() +
                                  " rechnet gerade OSTRELBATCH für eine andere Sitzung (Prozess " +
                                  std::to_string(::getpid()) + ", gestartet ";
        common::ExchangeLock second;
        EXPECT_FALSE(second.Take(dir.path(), "OSTRELBATCH", refusal));
        EXPECT_EQ(refusal.rfind(named, 0), 0u) << refusal;
        // A program run by hand beside it (its parent is not the holder).
        EXPECT_FALSE(second.TakeForRun(dir.path(), "OSTRELBATCH", refusal));
        EXPECT_EQ(refusal.rfind(named, 0), 0u) << refusal;
        // Another program's files are free.
        common::ExchangeLock other;
        EXPECT_TRUE(other.Take(dir.path(), "GRADUX", refusal)) << refusal;
        // The program the holder started, and a run by hand started by it.
        EXPECT_EQ(InChild([&] {
                      common::ExchangeLock run;
                      std::string why;
                      return run.TakeForRun(dir.path(), "OSTRELBATCH", why) ? 0 : 1;
                  }),
                  0);
        EXPECT_EQ(InChild([&] {
                      return InChild([&] {
                          common::ExchangeLock run;
                          std::string why;
                          return run.TakeForRun(dir.path(), "OSTRELBATCH", why) ? 0 : 1;
                      });
                  }),
                  1);
    }
    // The hold has ended: a run by hand takes the files, and the workbench is
    // refused while it runs.
    common::ExchangeLock run;
    EXPECT_TRUE(run.TakeForRun(dir.path(), "OSTRELBATCH", refusal)) << refusal;
    common::ExchangeLock workbench;
    EXPECT_FALSE(workbench.Take(dir.path(), "OSTRELBATCH", refusal));
}

}  // namespace
