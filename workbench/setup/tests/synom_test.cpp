// Substance search: spelling keys, synonym file, display-line split and the
// whole search against a small bank.
#include "workbench/setup/synom.h"

#include <gtest/gtest.h>

#include <fstream>

#include "wbcore/databank.h"
#include "wbcore/tests/test_support.h"
#include "wbcore/workbench_state.h"

namespace fs = std::filesystem;
using namespace wbsetup;

namespace {

// The key is built in two steps, NormaliseQuery and then SpellingKey, and the pairs pin both
// together. Old spellings converge, so Kohlendioxyd ends in DIOXID, yet Oxydioxyd must stay as it
// is. A query made of nothing but punctuation gives an empty key.
TEST(Synom, SpellingKeys) {
    struct Case {
        const char* query;
        const char* key;
    } cases[] = {
        {"äthanol", "ETHANOL"},         {"Glykol", "GLYCOL"},
        {"sek.-Butanol", "SECBUTANOL"}, {"Essigsaeure", "ESSIGSÄURE"},
        {"essigsäure", "ESSIGSÄURE"},   {"Kohlendioxyd", "KOHLENDIOXID"},
        {"Oxydioxyd", "OXYDIOXYD"},     {"Me-ethylketon", "METHYLETHYLKETON"},
        {"Zyklo hexan", "CYCLOHEXAN"},  {"[(-.)]", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SpellingKey(NormaliseQuery(c.query)), c.key) << c.query;
    // The start counts from 1 and the last argument is a length, not an end: 2 and 3 take out BCD.
    // A length past the end, as in the next check, is cut off at the end of the string.
    EXPECT_EQ(CutString("ABCDEF", 2, 3), "AEF");
    EXPECT_EQ(CutString("ABC", 3, 5), "AB");
    // Blanks go wherever they stand, but a tab is kept.
    EXPECT_EQ(RemoveBlanks(" a b\tc "), "ab\tc");
}

TEST(Synom, SplitSynonymLine) {
    std::string f, m, l = "keep";
    // The leading mark is dropped, the first and last fields come out alone, and the fields
    // between are joined, each followed by a blank. That trailing blank shows up again in the
    // message text checked further down.
    SplitSynonymLine("*ETHANOL_Ethylalkohol_C2H6O_Ethanol", f, m, l);
    EXPECT_EQ(f, "ETHANOL");
    EXPECT_EQ(m, "Ethylalkohol C2H6O ");
    EXPECT_EQ(l, "Ethanol");
    l = "keep";
    // With two fields nothing lies between them, so the middle part is emptied, and the blanks at
    // the end of the line are trimmed.
    SplitSynonymLine("*ETHANOL_Ethanol  ", f, m, l);
    EXPECT_EQ(f, "ETHANOL");
    EXPECT_EQ(m, "");
    EXPECT_EQ(l, "Ethanol");
    l = "keep";
    // Without an underscore the text goes into both the first and the middle part, and the last
    // part is not written. Callers therefore have to preset it, which is what "keep" shows.
    SplitSynonymLine("#Nur Text", f, m, l);
    EXPECT_EQ(f, "Nur Text");
    EXPECT_EQ(m, "Nur Text");
    EXPECT_EQ(l, "keep");
}

// Gives each test its own folder with a small bank and a synonym file. A block in that file is a
// CAS number, a display line starting with an asterisk, the synonyms, and an empty line that
// closes it.
class SynonymSearch : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path bank = dir_.path() / "TEST.Z05";
        wbtest::WriteBank(bank, wbtest::SampleSubstances(), 4);
        ws_.BankDir = dir_.str();
        std::string path = bank.string();
        bool failed = false, readError = false;
        wbcore::OpenBankIndex(ws_, path, failed, readError);
        // A fatal failure in SetUp makes the test body be skipped, so no search runs on a bank
        // that did not open.
        ASSERT_FALSE(failed);
        // CP850 bytes: 0x8E is Ä.
        std::ofstream(dir_.path() / "synom.txt", std::ios::binary)
            << "64-17-5\r\n*ETHANOL_Ethylalkohol_C2H6O_Ethanol\r\nETHANOL\r\nETHYLALKOHOL\r\n"
               "\r\n"
               "64-19-7\r\n*ESSIGS\x8E"
               "URE_Ethans\x84ure_C2H4O2_Acetic acid\r\nESSIGS\x8E"
               "URE\r\nACETIC ACID\r\nEIS[ESSIG]\r\n\r\n"
               "7732-18-5\r\n*WASSER_H2O_Water\r\nWASSER\r\nDI-HYDROGEN(MONOXID)\r\n\r\n";
    }
    struct Target : SearchTarget {
        std::string sysNo, name;
        // Rows count from 0 and substances from 1, so the preset row 2 stands for substance 3,
        // system number 103.
        int row = 2;
        void SetSysNoText(const std::string& t) override { sysNo = t; }
        void SetNameText(const std::string& t) override { name = t; }
        void SelectBankRow(int r) override { row = r; }
        int SelectedBankRow() const override { return row; }
    };
    void find(const std::string& utf8, int& index, bool& found) {
        // -7 is no valid index, so an index checked after the call must have been written by the
        // search.
        index = -7;
        FindSubstance(ws_, ui_, utf8, index, found, target_);
    }
    wbtest::TempDir dir_;
    wbcore::WorkbenchState ws_;
    wbtest::FakeDialogs ui_;
    Target target_;
};

TEST_F(SynonymSearch, DirectNameCasAndSynonyms) {
    int i = 0;
    bool found = false;
    find("64-17-5", i, found);  // exact CAS: no file needed
    EXPECT_TRUE(found);
    EXPECT_EQ(i, 1);
    find("Ethanol;Alkohol", i, found);  // the whole stored name field
    EXPECT_TRUE(found);
    EXPECT_EQ(i, 1);
    // The key ETHYLALKOHOL matches a synonym in the first block. Its CAS number 64-17-5 leads to
    // substance 1, which is row 0 and system number 101.
    find("Äthyl alkohol", i, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(target_.row, 0);
    EXPECT_EQ(target_.sysNo, "101");
    // The file line reads DI-HYDROGEN(MONOXID), so hyphens and round brackets do not count on the
    // file's side either.
    find("Di hydrogen monoxid", i, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(ui_.messages.empty());
}

// The query loses its blanks and brackets but the file line keeps its own: ACETICACID does not
// meet ACETIC ACID, nor EISESSIG the line EIS[ESSIG]. Xylol stands in no block at all.
TEST_F(SynonymSearch, FailuresResetTheBrowseFields) {
    int i = 0;
    bool found = true;
    // Blank inside a synonym line and brackets kept by a line never match.
    for (const char* q : {"acetic acid", "Eisessig", "Xylol"}) {
        ui_.messages.clear();
        // Cleared in each round, so that the number checked below cannot be left over from the
        // round before.
        target_.sysNo.clear();
        find(q, i, found);
        EXPECT_FALSE(found) << q;
        ASSERT_EQ(ui_.messages.size(), 1u) << q;
        EXPECT_EQ(ui_.messages[0].title, "Tippfehler oder Stoff nicht vorhanden");
        EXPECT_EQ(ui_.messages[0].text, "Unter dieser Bezeichnung nichts gefunden.");
        EXPECT_EQ(target_.sysNo, "103");  // the selected row 2 is substance 3
        EXPECT_EQ(target_.name.size(), 40u);
    }
    // In the file, not in the bank: the display line is shown.
    ui_.messages.clear();
    // The key ESSIGSÄURE is found in the second block, but 64-19-7 is not in the bank. The message
    // is put together from the split display line and the CAS number, with the CP850 umlauts
    // turned into UTF-8.
    find("Essigsaeure", i, found);
    EXPECT_FALSE(found);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "  der Stoff ist in dieser Datenbank nicht enthalten  ");
    EXPECT_EQ(ui_.messages[0].text,
              "ESSIGSÄURE\nEthansäure C2H4O2 \n\nCAS-Nr. 64-19-7\nAcetic acid");
}

// An empty spelling key used to meet the empty line that ends the first block.
TEST_F(SynonymSearch, EmptySpellingKeyFindsNothing) {
    int i = 0;
    // Starts as true, so the search has to clear the flag itself.
    bool found = true;
    find("(-.)", i, found);
    EXPECT_FALSE(found);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Unter dieser Bezeichnung nichts gefunden.");
}

TEST_F(SynonymSearch, MissingFileIsReported) {
    fs::remove(dir_.path() / "synom.txt");
    int i = 0;
    bool found = true;
    // Unlike a search without a match, a missing file leaves the browse fields alone.
    target_.sysNo = "untouched";
    find("Alkohol", i, found);
    EXPECT_FALSE(found);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "FEHLER");
    EXPECT_EQ(ui_.messages[0].text,
              "Datei 'SYNOM.TXT' nicht gefunden.\r\nWählen Sie den Stoff über die Liste.");
    EXPECT_EQ(target_.sysNo, "untouched");
}

TEST_F(SynonymSearch, SystemNumberAndCasLookUp) {
    EXPECT_EQ(FindBySysNo(ws_, 103), 3);
    // Indexes start at 1, which leaves 0 free to mean not found.
    EXPECT_EQ(FindBySysNo(ws_, 999), 0);
    // The blanks at the end are trimmed in the caller's own string, as the last check shows.
    std::string cas = "67-56-1   ";
    EXPECT_EQ(wbcore::FindByCas(ws_, cas), 4);
    EXPECT_EQ(cas, "67-56-1");
}

// The synonym file shipped with the sample databank: every block is complete
// and the German and English names of a few substances are found.
TEST(SampleSynonyms, ShippedFileFindsGermanAndEnglishNames) {
    const fs::path file = SynonymFile(OSTREL_PROGRAM_DIR);
    ASSERT_TRUE(fs::exists(file));
    wbtest::FakeDialogs ui;
    struct Case {
        const char* query;
        const char* cas;
    } cases[] = {{"Äthylalkohol", "64-17-5"},  {"water", "7732-18-5"},
                 {"Essigsäure", "64-19-7"},    {"Methyl-ethyl-keton", "78-93-3"},
                 {"Kohlendioxyd", "124-38-9"}, {"Toluene", "108-88-3"},
                 {"1,4-Dioxan", "123-91-1"}};
    // The synonym file is searched directly here, without a bank, so the result is a CAS number
    // and not an index. The strings are new in each round, so an earlier hit cannot pass for a
    // later one.
    for (const Case& c : cases) {
        std::string q = c.query, cas, display;
        bool missing = false;
        SearchSynonyms(file, q, cas, display, missing, ui);
        EXPECT_EQ(cas, c.cas) << c.query;
    }
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
