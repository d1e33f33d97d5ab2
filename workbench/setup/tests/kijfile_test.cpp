// Literature kij lists: record layout, either order, first match, errors.
#include "workbench/setup/kijfile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "wbcore/tests/test_support.h"

namespace fs = std::filesystem;
using namespace wbsetup;

namespace {

// The records mix quoted and plain fields, a blank after a comma, a comma inside quoted free text
// and an empty CAS field. The pair of the first record returns reversed with .5, so a result of
// 0.0919 shows that the first match wins.
TEST(KijFile, FindsEitherOrderAndTheFirstRecord) {
    wbtest::TempDir dir;
    const fs::path f = dir.path() / "KIJ_PR.DAT";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // search opens the file.
    std::ofstream(f, std::ios::binary)
        << "124-38-9, 74-82-8,\"CO2, Methan\",\r\n.0919,\"Quelle A\",\r\n"
           "\"7727-37-9\",\"124-38-9\",x,\r\n-.017,y,\r\n"
           "74-82-8,124-38-9,Doppel,\r\n.5,z,\r\n"
           ",74-84-0,leer,\r\n.25,w,\r\n";
    float k = 0;
    std::string err;
    struct Case {
        const char *a, *b;
        KijSearch result;
        float k;
    } cases[] = {{"124-38-9", "74-82-8", KijSearch::Found, 0.0919f},
                 {"74-82-8  ", "124-38-9", KijSearch::Found, 0.0919f},  // reversed, first wins
                 {"124-38-9", "7727-37-9", KijSearch::Found, -0.017f},
                 {"", "74-84-0", KijSearch::Found, 0.25f},  // a missing CAS meets an empty field
                 {"64-17-5", "7732-18-5", KijSearch::NotFound, 0}};
    for (const Case& c : cases) {
        // Reset for each case, so that NotFound with an expected 0 shows that k was not written.
        k = 0;
        EXPECT_EQ(FindLiteratureKij(f, c.a, c.b, k, err), c.result) << c.a << " " << c.b;
        EXPECT_FLOAT_EQ(k, c.k) << c.a << " " << c.b;
    }
}

TEST(KijFile, BrokenOrMissingFileIsAWarning) {
    wbtest::TempDir dir;
    const fs::path f = dir.path() / "KIJ_RKS.DAT";
    // Half a record: the value line is missing, so the search runs out of lines before it can
    // compare the pair.
    std::ofstream(f, std::ios::binary) << "1-1-1,2-2-2,x,\r\n";
    float k = 7;
    std::string err;
    EXPECT_EQ(FindLiteratureKij(f, "9", "8", k, err), KijSearch::Error);
    EXPECT_EQ(FindLiteratureKij(dir.path() / "none.dat", "9", "8", k, err), KijSearch::Error);
    EXPECT_FALSE(err.empty());
    // The start value 7 has survived both errors.
    EXPECT_FLOAT_EQ(k, 7);

    wbtest::FakeDialogs ui;
    const fs::path old = fs::current_path();
    // KijFile looks in the current folder first, so the test moves into its own folder.
    fs::current_path(dir.path());
    // Code 5 asks for KIJ_PR.DAT, which was never written here, so neither folder offers a list.
    fs::remove(f);
    EXPECT_FALSE(SearchLiteratureKij(5, dir.str(), "1", "2", k, ui));
    // Put back before the ASSERT, which leaves the function when it fails; the current folder
    // belongs to the whole process.
    fs::current_path(old);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Warnung");
    // Searching backwards from position 0 can match at the start alone, so this tests the
    // beginning of the text.
    EXPECT_EQ(ui.messages[0].text.rfind("Datenfile KIJ_RKS.DAT bzw. KIJ_PR.DAT\r\n", 0), 0u);
}

// A value outside -1..1 is shown with a warning; No keeps the old value.
TEST(KijFile, ValueOutsideMinusOneToOneIsAskedFirst) {
    wbtest::TempDir dir;
    const fs::path f = dir.path() / "KIJ_PR.DAT";
    // The first value lies far outside the range, the second exactly on its lower limit.
    std::ofstream(f, std::ios::binary)
        << "1-1-1,2-2-2,x,\r\n1099,y,\r\n3-3-3,2-2-2,x,\r\n-1,y,\r\n";
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    wbtest::FakeDialogs ui;
    float k = 0.05f;
    ui.answers = {false};
    EXPECT_FALSE(SearchLiteratureKij(5, dir.str(), "1-1-1", "2-2-2", k, ui));
    EXPECT_FLOAT_EQ(k, 0.05f);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_NE(ui.questions[0].find("1099"), std::string::npos) << ui.questions[0];
    EXPECT_NE(ui.questions[0].find("außerhalb von -1 bis 1"), std::string::npos);
    // After No the search ends quietly, without the box that reports success.
    EXPECT_TRUE(ui.messages.empty());
    ui.answers = {true};
    EXPECT_TRUE(SearchLiteratureKij(5, dir.str(), "1-1-1", "2-2-2", k, ui));
    EXPECT_FLOAT_EQ(k, 1099.0f);
    // -1 itself is taken without a question.
    EXPECT_TRUE(SearchLiteratureKij(5, dir.str(), "3-3-3", "2-2-2", k, ui));
    EXPECT_FLOAT_EQ(k, -1.0f);
    // One question each for the refused and the accepted 1099, and none for -1.
    EXPECT_EQ(ui.questions.size(), 2u);
    fs::current_path(old);
}

// The shipped lists: CO2 / methane, Knapp et al. (1982): PR 0.0919, SRK 0.0933.
TEST(KijFile, ShippedListsHoldCarbonDioxideMethane) {
    wbtest::FakeDialogs ui;
    float k = 0;
    // The two calls name the pair in opposite orders. A list in the current folder would be read
    // before the one in the program folder.
    ASSERT_TRUE(SearchLiteratureKij(5, OSTREL_PROGRAM_DIR, "74-82-8", "124-38-9", k, ui));
    EXPECT_FLOAT_EQ(k, 0.0919f);
    ASSERT_TRUE(SearchLiteratureKij(4, OSTREL_PROGRAM_DIR, "124-38-9", "74-82-8", k, ui));
    EXPECT_FLOAT_EQ(k, 0.0933f);
    EXPECT_EQ(ui.messages.back().text, "k(ij)-Parameter gefunden und eingetragen");
}

}  // namespace
