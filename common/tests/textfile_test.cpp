#include "common/textfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/tests/filesizelimit.h"

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ostrel_textfile_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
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
    EXPECT_EQ(common::AtomicTempPath(file), dir / ".p.osc.tmp");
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
