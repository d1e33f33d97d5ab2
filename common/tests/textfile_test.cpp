#include "common/textfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "common/tests/filesizelimit.h"
#include "common/testsupport/bindmount.h"
#include "common/testsupport/tempfolder.h"

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    testsupport::TempFolder scratch{"ostrel_textfile"};
    const fs::path dir = scratch.path();
};

TEST_F(TextFileTest, ReadsCrlfAndLf) {
    { std::ofstream(dir / "a.txt", std::ios::binary) << "eins\r\nzwei\ndrei"; }
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(dir / "a.txt", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"eins", "zwei", "drei"}));
    EXPECT_FALSE(common::ReadTextLines(dir / "missing.txt", lines));
}

TEST_F(TextFileTest, AtomicWriteReplacesOrKeepsTarget) {
    ASSERT_TRUE(common::WriteFileAtomic(dir / "p.osc", "alt\r\n"));
    ASSERT_TRUE(common::WriteFileAtomic(dir / "p.osc", "neu\r\n"));
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(dir / "p.osc", lines));
    EXPECT_EQ(lines, std::vector<std::string>{"neu"});
    // A folder that does not exist: the write fails and leaves nothing behind.
    EXPECT_FALSE(common::WriteFileAtomic(dir / "nix" / "p.osc", "x"));
    int count = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++count;
    EXPECT_EQ(count, 1);
}

TEST_F(TextFileTest, CaseBlindLookup) {
    std::ofstream(dir / "TO_FIT.DAT") << "x";
    EXPECT_EQ(common::FindFileNoCase(dir, "to_fit.dat").filename(), "TO_FIT.DAT");
    EXPECT_TRUE(common::FindFileNoCase(dir, "from_fit.dat").empty());
    // By path: the path itself when it exists, else its folder is searched.
    EXPECT_EQ(common::FindFileNoCase(dir / "TO_FIT.DAT"), dir / "TO_FIT.DAT");
    EXPECT_EQ(common::FindFileNoCase(dir / "To_Fit.dat").filename(), "TO_FIT.DAT");
    EXPECT_TRUE(common::FindFileNoCase(dir / "nix" / "to_fit.dat").empty());
}

namespace {

std::string FileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int EntryCount(const fs::path& dir) {
    int count = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++count;
    return count;
}

}  // namespace

TEST_F(TextFileTest, AtomicWriteUsesOneTemporaryNamePerTarget) {
    const fs::path file = dir / "p.osc";
    // Hidden, beside the target, carrying the writing process.
    const fs::path tmp = common::AtomicTempPath(file);
    EXPECT_EQ(tmp.parent_path(), dir);
    const std::string name = tmp.filename().string();
    EXPECT_EQ(name.rfind(".p.osc.ostrel-", 0), 0u) << name;
    const std::string end = "-" + std::to_string(::getpid()) + ".tmp";
    ASSERT_GT(name.size(), end.size());
    EXPECT_EQ(name.substr(name.size() - end.size()), end) << name;
    // A long name gets a temporary name the file system takes.
    const fs::path longFile = dir / (std::string(250, 'n') + ".osc");
    EXPECT_LE(common::AtomicTempPath(longFile).filename().string().size(), 255u);
    ASSERT_TRUE(common::WriteFileAtomic(longFile, "lang"));
    EXPECT_EQ(FileText(longFile), "lang");
    fs::remove(longFile);
    // What a killed save left behind is replaced by the next save.
    std::ofstream(common::AtomicTempPath(file), std::ios::binary) << "halb geschrieb";
    ASSERT_TRUE(common::WriteFileAtomic(file, "ganz\r\n"));
    EXPECT_EQ(FileText(file), "ganz\r\n");
    EXPECT_EQ(EntryCount(dir), 1);
    // A replaced file keeps its permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(common::WriteFileAtomic(file, "neu"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(TextFileTest, FailedWriteKeepsOldFileAndSaysWhyInGerman) {
    const fs::path file = dir / "p.osc";
    ASSERT_TRUE(common::WriteFileAtomic(file, "alt\r\n"));
    std::ofstream(dir / "datei") << "x";
    fs::create_directories(dir / "ordner");
    // Targets that cannot be written even by root.
    const struct {
        const char* name;
        fs::path target;
        fs::path blocker;  // made a folder where the temporary file would go
        const char* why;
    } cases[] = {
        {"Pfad durch eine Datei", dir / "datei" / "p.osc", {}, "kein Ordner"},
        {"Ziel ist ein Ordner", dir / "ordner", {}, "Ordner"},
        {"Ordner fehlt", dir / "nix" / "p.osc", {}, "nicht gefunden"},
        {"Zwischendatei blockiert", file, common::AtomicTempPath(file), "existiert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.blocker.empty()) fs::create_directories(c.blocker);
        std::error_code ec;
        EXPECT_FALSE(common::WriteFileAtomic(c.target, "neu\r\n", ec));
        ASSERT_TRUE(ec);
        const std::string text = common::WriteFailureText(c.target, ec);
        EXPECT_NE(text.find(c.target.string()), std::string::npos) << text;
        EXPECT_NE(text.find("konnte nicht geschrieben werden"), std::string::npos) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_EQ(FileText(file), "alt\r\n");
        if (!c.blocker.empty()) fs::remove(c.blocker);
    }
    EXPECT_EQ(EntryCount(dir), 3);
    // Full disk and a folder without write permission.
    EXPECT_EQ(common::SystemErrorText({ENOSPC, std::generic_category()}),
              "Kein Speicherplatz auf dem Gerät");
    EXPECT_EQ(common::SystemErrorText({EACCES, std::generic_category()}), "Zugriff verweigert");
    EXPECT_EQ(common::SystemErrorText({12345, std::generic_category()}), "Systemfehler 12345");
}

TEST_F(TextFileTest, WriteIntoReadOnlyFolderKeepsOldFile) {
    const fs::path file = dir / "p.osc";
    ASSERT_TRUE(common::WriteFileAtomic(file, "alt\r\n"));
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    std::error_code ec;
    const bool written = common::WriteFileAtomic(file, "neu\r\n", ec);
    fs::permissions(dir, fs::perms::owner_all);
    if (::geteuid() == 0) {
        // Root writes into any folder.
        EXPECT_TRUE(written);
        GTEST_SKIP() << "als root sind alle Ordner beschreibbar";
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(
        common::WriteFailureText(file, ec),
        "Die Datei " + file.string() + " konnte nicht geschrieben werden:\r\nZugriff verweigert.");
    EXPECT_EQ(FileText(file), "alt\r\n");
    EXPECT_EQ(EntryCount(dir), 1);
}

TEST_F(TextFileTest, FullDiskWriteKeepsOldFile) {
    // A file-size limit fails the write part-way, as a full disk does.
    const fs::path file = dir / "p.osc";
    ASSERT_TRUE(common::WriteFileAtomic(file, "alt\r\n"));
    common::testing::FileSizeLimit limit(4096);
    std::error_code ec;
    EXPECT_FALSE(common::WriteFileAtomic(file, std::string(100000, 'x'), ec));
    EXPECT_EQ(ec.value(), EFBIG);
    EXPECT_EQ(FileText(file), "alt\r\n");
    EXPECT_EQ(EntryCount(dir), 1);
}

// A save onto a file with more than one hard link keeps the file: every
// name shows the new content. A write that fails leaves it as it was.
TEST_F(TextFileTest, AtomicWriteKeepsAHardLinkedFile) {
    const fs::path a = dir / "a.osc", b = dir / "b.osc";
    ASSERT_TRUE(common::WriteFileAtomic(a, "alter, längerer Inhalt\r\n"));
    fs::create_hard_link(a, b);
    fs::permissions(a, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(common::WriteFileAtomic(b, "neu\r\n"));
    EXPECT_EQ(FileText(a), "neu\r\n");
    EXPECT_EQ(FileText(b), "neu\r\n");
    EXPECT_TRUE(fs::equivalent(a, b));
    EXPECT_EQ(fs::hard_link_count(a), 2u);
    EXPECT_EQ(fs::status(a).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(EntryCount(dir), 2);
    // Longer again, and through a symbolic link to one of the names.
    fs::create_symlink("a.osc", dir / "s.osc");
    ASSERT_TRUE(common::WriteFileAtomic(dir / "s.osc", std::string(70000, 'y')));
    EXPECT_EQ(FileText(b), std::string(70000, 'y'));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "s.osc")));
    // A full disk: found while the temporary copy is written, the file untouched.
    {
        common::testing::FileSizeLimit limit(4096);
        std::error_code ec;
        EXPECT_FALSE(common::WriteFileAtomic(a, std::string(100000, 'x'), ec));
        EXPECT_EQ(ec.value(), EFBIG);
    }
    EXPECT_EQ(FileText(b), std::string(70000, 'y'));
    EXPECT_EQ(EntryCount(dir), 3);
    // A file with one name is replaced as before.
    fs::remove(b);
    const auto inode = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    };
    const auto before = inode(a);
    ASSERT_TRUE(common::WriteFileAtomic(a, "eins\r\n"));
    EXPECT_EQ(FileText(a), "eins\r\n");
    EXPECT_NE(inode(a), before);
}

// A new file appears whole and never replaces one of the same name.
TEST_F(TextFileTest, NewFileIsNeverWrittenOverAnother) {
    const fs::path f = dir / "26121301.CSV";
    std::error_code ec;
    ASSERT_TRUE(common::WriteNewFileAtomic(f, "erste\r\n", ec)) << ec.message();
    EXPECT_FALSE(common::WriteNewFileAtomic(f, "zweite\r\n", ec));
    EXPECT_EQ(ec.value(), EEXIST);
    EXPECT_EQ(FileText(f), "erste\r\n");
    fs::create_symlink("nirgends", dir / "l.CSV");
    EXPECT_FALSE(common::WriteNewFileAtomic(dir / "l.CSV", "x", ec));
    EXPECT_EQ(ec.value(), EEXIST);
    EXPECT_FALSE(fs::exists(dir / "nirgends"));
    fs::create_directories(dir / "o.CSV");
    EXPECT_FALSE(common::WriteNewFileAtomic(dir / "o.CSV", "x", ec));
    EXPECT_EQ(ec.value(), EISDIR);
    fs::remove(dir / "o.CSV");
    EXPECT_FALSE(common::WriteNewFileAtomic(dir / "nix" / "a.CSV", "x", ec));
    EXPECT_EQ(ec.value(), ENOENT);
    {
        common::testing::FileSizeLimit limit(4096);
        EXPECT_FALSE(common::WriteNewFileAtomic(dir / "gross.CSV", std::string(100000, 'x'), ec));
        EXPECT_EQ(ec.value(), EFBIG);
    }
    EXPECT_EQ(EntryCount(dir), 2);  // the log and the link: no temporary, no empty file
}

namespace {

bool IsLink(const fs::path& p) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

}  // namespace

// A save through a symbolic link replaces the file the link names and keeps
// the link: absolute, relative, a chain of links, a link into another folder,
// a link whose file does not exist yet. A loop of links is refused.
TEST_F(TextFileTest, AtomicWriteThroughALinkWritesItsTarget) {
    fs::create_directories(dir / "hier");
    fs::create_directories(dir / "dort");
    const struct {
        const char* name;
        fs::path link;
        fs::path target;
        std::vector<std::pair<fs::path, fs::path>> links;  // link, what it names
    } cases[] = {
        {"absolut",
         dir / "hier" / "a.osc",
         dir / "dort" / "a.osc",
         {{dir / "hier" / "a.osc", dir / "dort" / "a.osc"}}},
        {"relativ",
         dir / "hier" / "b.osc",
         dir / "dort" / "b.osc",
         {{dir / "hier" / "b.osc", "../dort/b.osc"}}},
        {"Kette",
         dir / "hier" / "c.osc",
         dir / "dort" / "c.osc",
         {{dir / "hier" / "c.osc", "c2.osc"}, {dir / "hier" / "c2.osc", dir / "dort" / "c.osc"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(c.target, std::ios::binary) << "alt\r\n"; }
        fs::permissions(c.target, fs::perms::owner_read | fs::perms::owner_write);
        for (const auto& [link, to] : c.links) fs::create_symlink(to, link);
        std::error_code ec;
        ASSERT_TRUE(common::WriteFileAtomic(c.link, "neu\r\n", ec)) << ec.message();
        EXPECT_EQ(FileText(c.target), "neu\r\n");
        EXPECT_EQ(fs::status(c.target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(IsLink(link)) << link;
            EXPECT_EQ(fs::read_symlink(link), to);
        }
    }
    // A link to a file not there yet: the file is made where the link points.
    fs::create_symlink(dir / "dort" / "d.osc", dir / "hier" / "d.osc");
    ASSERT_TRUE(common::WriteFileAtomic(dir / "hier" / "d.osc", "erst"));
    EXPECT_TRUE(IsLink(dir / "hier" / "d.osc"));
    EXPECT_EQ(FileText(dir / "dort" / "d.osc"), "erst");
    // No temporary file is left in either folder.
    EXPECT_EQ(EntryCount(dir / "hier"), 5);  // a, b, c, c2, d: all links
    EXPECT_EQ(EntryCount(dir / "dort"), 4);
    // A loop: refused in German, nothing written.
    fs::create_symlink("e2.osc", dir / "hier" / "e.osc");
    fs::create_symlink("e.osc", dir / "hier" / "e2.osc");
    std::error_code ec;
    EXPECT_FALSE(common::WriteFileAtomic(dir / "hier" / "e.osc", "x", ec));
    EXPECT_EQ(ec.value(), ELOOP);
    EXPECT_NE(common::WriteFailureText(dir / "hier" / "e.osc", ec)
                  .find("Zu viele symbolische Verknüpfungen"),
              std::string::npos);
    EXPECT_EQ(EntryCount(dir / "hier"), 7);
}

// A save killed part-way (kill -9) leaves its temporary file; the next save
// into the folder removes it, and only such files: names of other programs,
// links, folders, the files of a save still running, of this process, of
// another machine (unless a day old) and fresh ones stay.
TEST_F(TextFileTest, StaleTemporariesOfKilledSavesAreRemoved) {
    // A process that starts a save and is killed before it renames.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ofstream(common::AtomicTempPath(dir / "a.osc"), std::ios::binary) << "halb";
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string own = common::AtomicTempPath(dir / "x").filename().string();
    const std::string ownEnd = "-" + std::to_string(::getpid()) + ".tmp";
    const std::string host =
        own.substr(std::string(".x.ostrel-").size(),
                   own.size() - std::string(".x.ostrel-").size() - ownEnd.size());
    const auto temp = [&](const std::string& target, const std::string& h, long pid) {
        return dir / ("." + target + ".ostrel-" + h + "-" + std::to_string(pid) + ".tmp");
    };
    const fs::path killed = temp("a.osc", host, child);
    ASSERT_TRUE(fs::exists(killed));
    const auto now = fs::file_time_type::clock::now();
    const auto make = [&](const fs::path& p, std::chrono::seconds age) {
        std::ofstream(p, std::ios::binary) << "x";
        fs::last_write_time(p, now - age);
    };
    using std::chrono::hours;
    using std::chrono::seconds;
    fs::last_write_time(killed, now - seconds(60));
    make(temp("b.osc", "anderer-rechner", 4242), hours(25));  // abandoned a day ago
    const std::vector<fs::path> removed = {killed, temp("b.osc", "anderer-rechner", 4242)};

    make(temp("c.osc", host, child), seconds(0));            // too fresh to judge
    make(temp("d.osc", host, ::getppid()), seconds(60));     // its writer still runs
    make(temp("e.osc", host, ::getpid()), seconds(60));      // this process's own
    make(temp("f.osc", "anderer-rechner", 4242), hours(1));  // another machine's, recent
    make(dir / ".notizen.txt.tmp", hours(48));               // another program's naming
    make(dir / ("g.osc.ostrel-" + host + "-" + std::to_string(child) + ".tmp"), hours(48));
    make(dir / (".h.osc.ostrel-" + host + "-abc.tmp"), hours(48));
    make(dir / "ziel", hours(48));
    fs::create_symlink("ziel", temp("i.osc", host, child));
    fs::create_directories(temp("j.osc", host, child));
    const int kept = EntryCount(dir);

    ASSERT_TRUE(common::WriteFileAtomic(dir / "neu.osc", "neu"));
    for (const fs::path& p : removed) EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << p;
    EXPECT_EQ(EntryCount(dir), kept + 1 - static_cast<int>(removed.size()));
    EXPECT_TRUE(fs::exists(dir / "ziel"));
    EXPECT_EQ(common::RemoveStaleTemporaries(dir), 0);
}

// The program folder P and all below it are never written, whatever name
// leads there; the work folder W beside it, and one the user placed in P,
// are written as before.
TEST_F(TextFileTest, NoWriteChangesAFileOfTheProgramFolder) {
    const fs::path P = dir / "P", W = dir / "W", O = dir / "O";
    for (const fs::path& d : {P / "help", W, O, P / "work"}) fs::create_directories(d);
    auto put = [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "original"; };
    put(P / "ounif1.par");
    put(P / "help" / "17000.htm");
    put(O / "eigen.txt");
    fs::create_hard_link(P / "ounif1.par", W / "TO_BATCH.DAT");
    fs::create_hard_link(P / "help" / "17000.htm", W / "projekt.OSC");
    fs::create_symlink(P / "ounif1.par", W / "TO_FIT.DAT");
    fs::create_symlink("../P/help/17000.htm", W / "relativ.OSC");
    fs::create_symlink(P / "help" / "neu.htm", W / "neu.OSC");  // names a file not there yet
    fs::create_directory_symlink(P / "help", W / "hilfe");
    fs::create_symlink(W / "TO_FIT.DAT", W / "kette.dat");  // a link to a link into P
    fs::create_hard_link(O / "eigen.txt", W / "eigen2.txt");
    fs::create_symlink(O / "eigen.txt", W / "eigen3.txt");
    struct Case {
        fs::path file;
        fs::path changed;  // the file of P a write would change; empty: allowed
    };
    const Case cases[] = {
        {P / "ounif1.par", P / "ounif1.par"},
        {P / "neu.OSC", P / "neu.OSC"},
        {P / "help" / "12345.htm", P / "help" / "12345.htm"},
        {P / "help" / ".." / "x.XY", P / "x.XY"},
        {W / "TO_BATCH.DAT", P / "ounif1.par"},
        {W / "projekt.OSC", P / "help" / "17000.htm"},
        {W / "TO_FIT.DAT", P / "ounif1.par"},
        {W / "relativ.OSC", P / "help" / "17000.htm"},
        {W / "neu.OSC", P / "help" / "neu.htm"},
        {W / "hilfe" / "bank.Z05", P / "help" / "bank.Z05"},
        {W / "hilfe" / "17000.htm", P / "help" / "17000.htm"},
        {W / "kette.dat", P / "ounif1.par"},
        {W / "FROM_FIT.DAT", {}},
        {W / "eigen2.txt", {}},
        {W / "eigen3.txt", {}},
        {O / "eigen.txt", {}},
        {P / "work" / "FROM_BATCH.DAT", {}},  // the work folder placed in P
    };
    common::SetReadOnlyTree(P, P / "work");
    for (const Case& c : cases) {
        EXPECT_EQ(common::FileOfTree(P, c.file, P / "work"), c.changed) << c.file;
        std::error_code ec;
        const bool allowed = c.changed.empty();
        EXPECT_EQ(common::MayWrite(c.file, ec), allowed) << c.file;
        EXPECT_EQ(common::WriteFileAtomic(c.file, "neu", ec), allowed) << c.file;
        if (allowed) continue;
        EXPECT_EQ(ec, common::ReadOnlyTreeError()) << c.file;
        // The message names the file written and the file of P it would change.
        EXPECT_EQ(common::WriteFailureText(c.file, ec),
                  "Die Datei " + c.file.string() + " konnte nicht geschrieben werden:\r\nSie ist " +
                      c.changed.string() + " im Programmordner " + P.string() +
                      ", der nur gelesen wird.")
            << c.file;
        EXPECT_FALSE(common::WriteNewFileAtomic(c.file, "neu", ec)) << c.file;
    }
    common::SetReadOnlyTree({});
    // Nothing of P changed, nothing was added.
    for (const fs::path& f : {P / "ounif1.par", P / "help" / "17000.htm"}) {
        std::ifstream in(f, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "original") << f;
    }
    std::vector<std::string> inP;
    for (const auto& e : fs::recursive_directory_iterator(P))
        inP.push_back(fs::relative(e.path(), P).string());
    std::sort(inP.begin(), inP.end());
    EXPECT_EQ(inP, (std::vector<std::string>{"help", "help/17000.htm", "ounif1.par", "work",
                                             "work/FROM_BATCH.DAT"}));
    // The file of O behind its links was written.
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(O / "eigen.txt", lines));
    EXPECT_EQ(lines, std::vector<std::string>{"neu"});
    // The work folder is the program folder itself: the user writes there.
    common::ProtectProgramFolder(P, P);
    EXPECT_EQ(common::ReadOnlyTree(), fs::path());
    common::ProtectProgramFolder(P, W);
    EXPECT_EQ(common::ReadOnlyTree(), fs::weakly_canonical(P));
    common::SetReadOnlyTree({});
}

// The program folder P, its help and the work folder placed in it, each
// reached through a bind mount in the work folder W: a folder is known by its
// device and inode, whatever path leads to it. Every file of P stays as it
// was and nothing is added there; the work folder in P stays writable. A
// work folder that is P's help under another path is no work folder in P.
TEST_F(TextFileTest, NoWriteChangesTheProgramFolderThroughAMount) {
    const fs::path P = dir / "P", W = dir / "W";
    for (const fs::path& d : {P / "help", P / "work", W / "h", W / "p", W / "w"})
        fs::create_directories(d);
    std::ofstream(P / "ounif1.par", std::ios::binary) << "original";
    std::ofstream(P / "help" / "17000.htm", std::ios::binary) << "original";
    const auto check = [&]() -> std::string {
        std::string failed;
        struct Case {
            fs::path file;
            fs::path changed;  // the file of P a write would change; empty: allowed
        };
        const Case cases[] = {
            {W / "h" / "12345.htm", P / "help" / "12345.htm"},
            {W / "h" / "17000.htm", P / "help" / "17000.htm"},
            {W / "p" / "ounif1.par", P / "ounif1.par"},
            {W / "p" / "help" / "20242.htm", P / "help" / "20242.htm"},
            {W / "w" / "FROM_BATCH.DAT", {}},
            {W / "p" / "work" / "from_fit.dat", {}},
            {W / "projekt.OSC", {}},
        };
        common::SetReadOnlyTree(P, P / "work");
        for (const Case& c : cases) {
            const fs::path changed = common::FileOfTree(P, c.file, P / "work");
            if (changed != c.changed)
                failed +=
                    c.file.string() + ": " + changed.string() + " for " + c.changed.string() + "\n";
            std::error_code ec;
            const bool allowed = c.changed.empty();
            if (common::MayWrite(c.file, ec) != allowed ||
                common::WriteFileAtomic(c.file, "neu", ec) != allowed)
                failed += c.file.string() + ": written or refused wrongly\n";
            if (allowed) continue;
            const std::string text = common::WriteFailureText(c.file, ec);
            if (text.find("Sie ist " + c.changed.string() + " im Programmordner") ==
                std::string::npos)
                failed += text + "\n";
            if (common::WriteNewFileAtomic(c.file, "neu", ec) || ec != common::ReadOnlyTreeError())
                failed += c.file.string() + ": new file not refused\n";
        }
        // A program run in the mounted help: its folder is no work folder in P.
        common::ProtectProgramFolder(P, W / "h");
        std::error_code ec;
        if (common::WriteNewFileAtomic(W / "h" / "from_fit.dat", "Ergebnis", ec))
            failed += "from_fit.dat written into P's help\n";
        common::SetReadOnlyTree({});
        return failed;
    };
    std::string failures;
    if (testsupport::RunWithBindMounts({{P / "help", W / "h"}, {P, W / "p"}, {P / "work", W / "w"}},
                                       check, failures) == testsupport::MountRun::NotPermitted)
        GTEST_SKIP() << "this process may not mount";
    EXPECT_EQ(failures, "");
    std::vector<std::string> inP;
    for (const auto& e : fs::recursive_directory_iterator(P))
        inP.push_back(fs::relative(e.path(), P).string());
    std::sort(inP.begin(), inP.end());
    EXPECT_EQ(inP, (std::vector<std::string>{"help", "help/17000.htm", "ounif1.par", "work",
                                             "work/FROM_BATCH.DAT", "work/from_fit.dat"}));
    for (const fs::path& f : {P / "ounif1.par", P / "help" / "17000.htm"}) {
        std::ifstream in(f, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "original") << f;
    }
}
