#include "wbcore/databank.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "wbcore/workbench_state.h"

using namespace wbcore;
using wbtest::FakeDialogs;
using wbtest::TempDir;

namespace {
WorkbenchState freshState(const TempDir& prog) {
    WorkbenchState ws;
    InitSessionDefaults(ws, {prog.str(), prog.str(), false});
    return ws;
}
}  // namespace

TEST(Databank, BareNameOpensInBankDirAndFirstSubstanceIsRecord2) {
    TempDir dir;
    wbtest::WriteBank(dir.path() / "TEST.Z05", wbtest::SampleSubstances(), 4);
    WorkbenchState ws = freshState(dir);
    std::string path = "TEST.Z05";
    bool failed = true, readError = true;
    OpenBankIndex(ws, path, failed, readError);
    ASSERT_FALSE(failed);
    ASSERT_FALSE(readError);
    EXPECT_EQ(path, (dir.path() / "TEST.Z05").string());  // completed for the caller
    EXPECT_EQ(ws.BankLoaded, -1);
    ASSERT_EQ(ws.BankCount, 4);
    EXPECT_EQ(ws.BankFormula[1].trimmed(), "C2H6O");
    EXPECT_EQ(ws.BankName[1].trimmed(), "Ethanol;Alkohol");  // synonyms kept whole
    EXPECT_EQ(ws.BankName[1].str().size(), 40u);
    EXPECT_EQ(ws.BankCasNo[2].trimmed(), "7732-18-5");
    EXPECT_EQ(ws.BankSysNo[4], 104);

    ASSERT_TRUE(ReadBankRecord(ws, 1));
    EXPECT_EQ(ws.BankRecord.Number, 101);
    EXPECT_FLOAT_EQ(ws.BankRecord.Values[0], 46.0684f);
    ASSERT_TRUE(ReadBankRecord(ws, 4));
    EXPECT_EQ(ws.BankRecord.Formula.trimmed(), "CH4O");
    EXPECT_FALSE(ReadBankRecord(ws, 0));  // the header is no substance
    EXPECT_FALSE(ReadBankRecord(ws, 5));
}

namespace {

// A good bank of four substances, an empty one, one with a negative count
// and one whose header promises more records than the file holds.
void WriteBanks(const TempDir& dir) {
    wbtest::WriteBank(dir.path() / "GOOD.Z05", wbtest::SampleSubstances(), 4);
    wbtest::WriteBank(dir.path() / "EMPTY.Z05", {}, 0);
    wbtest::WriteBank(dir.path() / "NEG.Z05", {}, -3);
    auto subs = wbtest::SampleSubstances();
    subs.resize(2);
    wbtest::WriteBank(dir.path() / "SHORT.Z05", subs, 3);
}

}  // namespace

TEST(Databank, FailuresKeepThePreviousBankUsable) {
    TempDir dir;
    WriteBanks(dir);
    WorkbenchState ws = freshState(dir);
    std::string path = "GOOD.Z05";
    bool failed = false, readError = false;
    OpenBankIndex(ws, path, failed, readError);
    ASSERT_FALSE(failed || readError);

    struct Case {
        std::string name;
        bool failed, readError;
    };
    const Case cases[] = {
        {"EMPTY.Z05", true, false}, {"NEG.Z05", true, false},   {"MISSING.Z05", true, false},
        {"", true, false},          {"SHORT.Z05", false, true},
    };
    for (const Case& c : cases) {
        std::string p = c.name;
        OpenBankIndex(ws, p, failed, readError);
        EXPECT_EQ(failed, c.failed) << c.name;
        EXPECT_EQ(readError, c.readError) << c.name;
        EXPECT_EQ(ws.BankCount, 4) << c.name;
        EXPECT_EQ(ws.BankCasNo[3].trimmed(), "67-64-1") << c.name;
        ASSERT_TRUE(ReadBankRecord(ws, 3)) << c.name;
        EXPECT_EQ(ws.BankRecord.Formula.trimmed(), "C3H6O") << c.name;
    }
}

TEST(Databank, NameFoundWithoutRegardToCase) {
    TempDir dir;
    wbtest::WriteBank(dir.path() / "ostreldb.z05", wbtest::SampleSubstances(), 4);
    WorkbenchState ws = freshState(dir);
    std::string path = "OSTRELDB.Z05";
    bool failed = false, readError = false;
    OpenBankIndex(ws, path, failed, readError);
    EXPECT_FALSE(failed);
    EXPECT_EQ(path, (dir.path() / "ostreldb.z05").string());
}

TEST(Databank, FindByCas) {
    WorkbenchState ws;
    ws.BankCount = 3;
    ReDimBankArrays(ws);
    ws.BankCasNo[1] = "64-17-5";
    ws.BankCasNo[2] = "7732-18-5";
    ws.BankCasNo[3] = "7732-18-5";  // a duplicate: the first one counts
    struct Case {
        std::string cas;
        int index;
        std::string after;
    };
    const Case cases[] = {
        {"7732-18-5", 2, "7732-18-5"}, {"64-17-5     ", 1, "64-17-5"},
        {" 64-17-5  ", 0, " 64-17-5"},  // only trailing blanks go
        {"64-17", 0, "64-17"},         {"", 0, ""},
    };
    for (const Case& c : cases) {
        std::string cas = c.cas;
        EXPECT_EQ(FindByCas(ws, cas), c.index) << c.cas;
        EXPECT_EQ(cas, c.after);
    }
}

TEST(Databank, ChosenBankMessages) {
    TempDir dir;
    wbtest::WriteBank(dir.path() / "GOOD.Z05", wbtest::SampleSubstances(), 4);
    wbtest::WriteBank(dir.path() / "EMPTY.Z05", {}, 0);
    TempDir other;
    WorkbenchState ws = freshState(other);
    FakeDialogs ui;

    // No bank yet: error, the workbench stays without a databank.
    EXPECT_TRUE(OpenChosenBank(ws, (dir.path() / "EMPTY.Z05").string(), ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Ausführung nicht möglich");
    EXPECT_EQ(ui.messages[0].text, "Datenbank EMPTY.Z05 nicht gefunden bzw. leer");
    EXPECT_EQ(ws.BankLoaded, 0);
    EXPECT_EQ(ws.BankDir, other.str());

    EXPECT_FALSE(OpenChosenBank(ws, (dir.path() / "GOOD.Z05").string(), ui));
    EXPECT_EQ(ws.BankFileName, "GOOD.Z05");
    EXPECT_EQ(ws.BankDir, dir.str() + "/");
    EXPECT_EQ(ui.messages.size(), 1u);

    // With a bank in use: warning, and the bank and its folder stay.
    EXPECT_TRUE(OpenChosenBank(ws, (other.path() / "NONE.Z05").string(), ui));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].title, "Warnung");
    EXPECT_EQ(ui.messages[1].text,
              "Datenbank NONE.Z05 nicht gefunden bzw. leer.\r\nBereits geladene Datenbank "
              "GOOD.Z05 wird weiter verwendet.");
    EXPECT_EQ(ws.BankDir, dir.str() + "/");
    EXPECT_EQ(ws.BankFileName, "GOOD.Z05");
    EXPECT_TRUE(ReadBankRecord(ws, 1));
}

// A file that is there but holds no databank is named as such; random bytes
// with a sound-looking header, a text file and a negative count included.
TEST(Databank, FaultsSayWhatIsWrong) {
    TempDir dir;
    WriteBanks(dir);
    {
        // Random records behind a header that counts five of them.
        std::mt19937 gen(27);
        std::string bytes(6 * kBankRecordLength, '\0');
        for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
        bytes[186] = 5;
        bytes[187] = 0;
        std::ofstream(dir.path() / "RANDOM.Z05", std::ios::binary) << bytes;
        std::ofstream(dir.path() / "TEXT.Z05") << "Dies ist\r\nkeine Datenbank\r\n";
        std::filesystem::create_directory(dir.path() / "FOLDER.Z05");
    }
    const std::pair<const char*, BankFault> cases[] = {
        {"GOOD.Z05", BankFault::None},        {"EMPTY.Z05", BankFault::Empty},
        {"NEG.Z05", BankFault::NotABank},     {"SHORT.Z05", BankFault::ReadError},
        {"RANDOM.Z05", BankFault::NotABank},  {"TEXT.Z05", BankFault::NotABank},
        {"MISSING.Z05", BankFault::NotFound}, {"FOLDER.Z05", BankFault::NotFound},
    };
    for (const auto& [name, fault] : cases) {
        std::string path = name;
        BankIndex idx;
        EXPECT_EQ(ReadBankIndex(dir.str(), path, idx), fault) << name;
    }
    EXPECT_EQ(BankFaultText(BankFault::NotABank, "RANDOM.Z05"),
              "Die Datei RANDOM.Z05 ist keine Datenbank (*.Z05)");

    // The databank dialog's choice: one box that says so, the bank in use stays.
    WorkbenchState ws = freshState(dir);
    FakeDialogs ui;
    EXPECT_TRUE(OpenChosenBank(ws, (dir.path() / "RANDOM.Z05").string(), ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Die Datei RANDOM.Z05 ist keine Datenbank (*.Z05)");
    EXPECT_FALSE(OpenChosenBank(ws, (dir.path() / "GOOD.Z05").string(), ui));
    EXPECT_EQ(ws.BankPath, (dir.path() / "GOOD.Z05").string());
    EXPECT_TRUE(OpenChosenBank(ws, (dir.path() / "TEXT.Z05").string(), ui));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].title, "Warnung");
    EXPECT_EQ(ui.messages[1].text,
              "Die Datei TEXT.Z05 ist keine Datenbank (*.Z05).\r\nBereits geladene Datenbank "
              "GOOD.Z05 wird weiter verwendet.");
    EXPECT_EQ(ws.BankCount, 4);
}
