/*
 * Checks the UNIFAC part of the batch program from its parameter files to its activity
 * coefficients. Small parameter files written into temporary folders, and the two shipped ones,
 * are loaded into the tables of a BatchContext; the components then get their group lists, and a
 * UNIFAC routine turns composition and temperature into gamma or ln gamma with derivatives. The
 * results are held against a separate textbook form, finite differences and limiting cases. The
 * order matters: tables first, then groups, then the routine, whose mode argument is both input
 * and output. Tables and compositions are indexed from 1, and a group entry is count times 1000
 * plus subgroup, so 4002 is four of subgroup 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/textfile.h"
#include "eq_test_util.h"
#include "unifac_textbook.h"

namespace {

using batchsim::BatchContext;
using batchsim::ComponentArray;
using batchsim::UnifacDerivatives;
using batchsim::UnifacRoutine;

// ---- Parameter file -----------------------------------------------------------

// A parameter file in the fixed-column layout, CRLF lines.
std::string ParFile(const std::vector<std::string>& lines) {
    // The last record is ended by CRLF too, so a file that stops early in a test lacks whole
    // records and not just a line end.
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// Subgroup record: k in 3-5, name 7-17, R 18-25, Q 28-35, main group 36-38, name 40-47.
std::string SubgroupRecord(int k, const std::string& name, const std::string& R,
                           const std::string& Q, int mg, const std::string& mainName) {
    // R and Q come in as text so that a test decides their digits itself. The widths only pad and
    // do not cut: a name longer than 11 characters would push R, Q and the main group out of their
    // columns.
    char buf[128];
    std::snprintf(buf, sizeof buf, "  %3d %-11s%8s  %8s%3d %-8s", k, name.c_str(), R.c_str(),
                  Q.c_str(), mg, mainName.c_str());
    return buf;
}

// Interaction record: m 1-3, n 4-6, then fields of 14, 13, 11, 12, 13, 14 columns.
std::string InteractionRecord(int m, int n, const std::array<const char*, 6>& v) {
    // v[0] to v[2] are the coefficients a, b, c of the direction m to n, v[3] to v[5] those of n
    // to m. With the two numbers the record is 83 columns wide as long as no text exceeds its
    // field.
    char buf[128];
    std::snprintf(buf, sizeof buf, "%3d%3d%14s%13s%11s%12s%13s%14s", m, n, v[0], v[1], v[2], v[3],
                  v[4], v[5]);
    return buf;
}

// One file covers both record forms, the implied decimals, repeated pairs and the defaults of
// entries that have no record. The leading 4 and the later 3 announce how many interaction and
// subgroup records follow, so they must be changed together with the records.
TEST(Matrix, ReadsTheFixedLayoutAndCommaRecords) {
    eqtest::TempDir dir;
    dir.Write("test.par",
              ParFile({
                  "   4",
                  // a = 15 without a point: five implied decimals
                  InteractionRecord(6, 8, {"15", "-0.25", "0.001", "-40.5", "0.5", "-0.002"}),
                  // comma-separated, any columns
                  "3,4,98.5,0,0,15.5,0,0",
                  // (1, 2), then (2, 1): the later record sets both directions
                  InteractionRecord(1, 2, {"11.", "0.", "0.", "21.", "0.", "0."}),
                  InteractionRecord(2, 1, {"250.", "1.25", "0.", "-7.", "0.", "0."}),
                  "   3",
                  SubgroupRecord(1, "CH3", "0.9011", "0.8480", 1, "CH2"),
                  SubgroupRecord(2, "CH2", "0.6744", "0.5400", 1, "ALKANE"),
                  SubgroupRecord(16, "H2O", "0.9200", "1.4000", 7, "H2O"),
              }));
    BatchContext ctx;
    ctx.workDir = dir.path();
    // The old text shows that a successful load clears the message rather than leaving it from an
    // earlier call.
    std::string message = "old";
    ASSERT_EQ(batchsim::LoadUnifacTables(ctx, "test.par", message), 0) << message;
    EXPECT_TRUE(message.empty());
    const auto& u = ctx.uni;
    // The field holds 15 without a point, so its last five digits count as decimals: 15 / 100000 =
    // 0.00015. The other fields carry a point and are taken as written.
    EXPECT_DOUBLE_EQ(u.GroupInteractionA[6][8], 15e-5);
    EXPECT_DOUBLE_EQ(u.GroupInteractionB[6][8], -0.25);
    EXPECT_DOUBLE_EQ(u.GroupInteractionC[6][8], 0.001);
    EXPECT_DOUBLE_EQ(u.GroupInteractionA[8][6], -40.5);
    EXPECT_DOUBLE_EQ(u.GroupInteractionB[8][6], 0.5);
    EXPECT_DOUBLE_EQ(u.GroupInteractionC[8][6], -0.002);
    // Record (1, 2) first gives A[1][2] = 11 and A[2][1] = 21. Record (2, 1) then writes its first
    // half, 250, to A[2][1] and its second half, -7, to A[1][2], so nothing of the earlier record
    // is left in A.
    EXPECT_DOUBLE_EQ(u.GroupInteractionA[2][1], 250.0);  // the later record
    EXPECT_DOUBLE_EQ(u.GroupInteractionB[2][1], 1.25);
    EXPECT_DOUBLE_EQ(u.GroupInteractionA[1][2], -7.0);
    EXPECT_DOUBLE_EQ(u.GroupInteractionA[3][4], 98.5);
    EXPECT_DOUBLE_EQ(u.GroupInteractionA[4][3], 15.5);
    EXPECT_EQ(u.GroupInteractionB[3][4], 0.0);
    EXPECT_EQ(u.GroupInteractionC[4][3], 0.0);
    // 90000 is the mark for a pair without a record; other tests here skip such pairs by this
    // value. A group with itself needs no record and has 0.
    EXPECT_EQ(u.GroupInteractionA[1][3], 90000.0);  // missing
    EXPECT_EQ(u.GroupInteractionA[7][7], 0.0);
    EXPECT_EQ(u.SubgroupRecordCount, 3);
    // The name takes 11 columns in the file but is kept padded to 14 characters, so a comparison
    // must include the blanks.
    EXPECT_EQ(u.SubgroupName[16], "H2O           ");
    EXPECT_DOUBLE_EQ(u.SubgroupR[2], 0.6744);
    EXPECT_DOUBLE_EQ(u.SubgroupQ[16], 1.4);
    EXPECT_EQ(u.SubgroupMainGroup[2], 1);
    // Main group 64 marks a subgroup without a record. It is a real index into the tables, with
    // the name UNKNOWN, so lookups through it stay in range.
    EXPECT_EQ(u.SubgroupMainGroup[3], 64);  // not in the file
    EXPECT_EQ(u.SubgroupR[3], 0.0);
    // Subgroups 1 and 2 both belong to main group 1 and name it differently, CH2 and ALKANE; the
    // record read last decides.
    EXPECT_EQ(u.MainGroupName[1], "ALKANE  ");  // the later record's name
    EXPECT_EQ(u.MainGroupName[64], "UNKNOWN ");
    EXPECT_EQ(u.MainGroupName[2], "        ");
}

// Two zero counts make a complete file, here with plain LF line ends. The tables must then hold
// the defaults: main group 64 up to the last subgroup, 120, and 90000 between different main
// groups.
TEST(Matrix, EmptyTablesLoad) {
    eqtest::TempDir dir;
    dir.Write("empty.par", "   0\n   0\n");
    BatchContext ctx;
    ctx.workDir = dir.path();
    std::string message;
    ASSERT_EQ(batchsim::LoadUnifacTables(ctx, "empty.par", message), 0);
    for (int k : {1, 50, 120}) EXPECT_EQ(ctx.uni.SubgroupMainGroup[k], 64);
    EXPECT_EQ(ctx.uni.GroupInteractionA[1][2], 90000.0);
}

TEST(Matrix, UnreadableFilesAreFailuresWithAMessage) {
    // A valid record, used where the count announces two subgroups but the file holds one, so that
    // the early end is the only reason for the failure.
    const std::string sub = SubgroupRecord(1, "CH3", "0.9011", "0.8480", 1, "CH2");
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    // The numbers lie just outside the limits: main groups run from 1 to 64 and subgroups to 120,
    // so 65, 0 and 121 must be refused before they are used as indices.
    const Case cases[] = {
        {"main group above 64", {"   1", "  1 65         10.", "   0"}},
        {"main group 0", {"   1", "  0  2         10.", "   0"}},
        {"subgroup above 120", {"   0", "   1", SubgroupRecord(121, "X", "1.0", "1.0", 1, "CH2")}},
        {"subgroup main group above 64",
         {"   0", "   1", SubgroupRecord(1, "X", "1.0", "1.0", 65, "CH2")}},
        {"field not a number", {"   1", "  1  2       abc", "   0"}},
        {"count not a number", {"  x1"}},
        {"negative count", {"  -1", "   0"}},
        {"file ends before the announced records", {"   0", "   2", sub}},
        {"file ends before the subgroup count", {"   0"}},
    };
    for (const Case& c : cases) {
        eqtest::TempDir dir;
        dir.Write("bad.par", ParFile(c.lines));
        BatchContext ctx;
        ctx.workDir = dir.path();
        std::string message;
        EXPECT_EQ(batchsim::LoadUnifacTables(ctx, "bad.par", message), batchsim::kEqGroupRead)
            << c.what;
        // rfind with start position 0 matches only at the beginning, so this is a prefix test and
        // the message may go on after these words.
        EXPECT_EQ(message.rfind("ERROR READING UNIFAC-PARAMETER-FILE", 0), 0u) << message;
    }
}

TEST(Matrix, MissingFileLeavesTheTables) {
    eqtest::TempDir dir;
    BatchContext ctx;
    ctx.workDir = dir.path();
    ctx.programDir = dir.path() / "nowhere";
    // A value that no default would give: 90000 or 0 here would show that the tables were reset
    // before the file was found to be missing.
    ctx.uni.GroupInteractionA[1][2] = 123.0;
    std::string message;
    EXPECT_EQ(batchsim::LoadUnifacTables(ctx, "modunif4b.par", message), batchsim::kEqMatrixOpen);
    EXPECT_EQ(message, "ERROR OPENING FILES IN MATRIX");
    EXPECT_EQ(ctx.uni.GroupInteractionA[1][2], 123.0);
}

// Both folders hold a file of the same name whose only subgroup is called P or W, so the loaded
// name tells which of the two was read.
TEST(Matrix, RunFolderFirstThenProgramFolder) {
    eqtest::TempDir run, prog;
    prog.Write("ounif1.par",
               "   0\r\n   1\r\n" + SubgroupRecord(1, "P", "1.0", "1.0", 1, "P") + "\r\n");
    BatchContext ctx;
    ctx.workDir = run.path();
    ctx.programDir = prog.path();
    std::string message;
    ASSERT_EQ(batchsim::LoadUnifacTables(ctx, "ounif1.par", message), 0);
    EXPECT_EQ(ctx.uni.SubgroupName[1], "P             ");
    // A file in the run's folder wins, whatever the case of its name.
    run.Write("OUNIF1.PAR",
              "   0\r\n   1\r\n" + SubgroupRecord(1, "W", "1.0", "1.0", 1, "W") + "\r\n");
    // The second load uses the same context, so it also shows that a new load replaces the names
    // of the one before.
    ASSERT_EQ(batchsim::LoadUnifacTables(ctx, "ounif1.par", message), 0);
    EXPECT_EQ(ctx.uni.SubgroupName[1], "W             ");
}

TEST(Matrix, ShippedFilesAreInstalledInTheProgramFolder) {
    for (const char* name : {"modunif4b.par", "ounif1.par"}) {
        BatchContext ctx;
        // The work folder is one that should not exist, so the tables can only come from the
        // program folder.
        ctx.workDir = std::filesystem::temp_directory_path() / "batcheq_no_such_folder";
        ctx.programDir = OSTREL_PROGRAM_DIR;
        std::string message;
        EXPECT_EQ(batchsim::LoadUnifacTables(ctx, name, message), 0) << name << ": " << message;
        EXPECT_GT(ctx.uni.SubgroupRecordCount, 20) << name;
    }
}

// Half a unit of the last digit a table prints ("-0.2683" -> 5e-5, "1.8E-05" -> 5e-7),
// at least 5e-4 relative: the two transcriptions print some of the same
// published numbers to different digits (-0.26834 / -0.2683, 4519.3 / 4519.2998).
double RoundingTolerance(const std::string& text) {
    // Without an exponent e is npos, and substr then takes the whole text as mantissa. In
    // "1.8E-05" the mantissa is "1.8" and the exponent text "-05".
    const std::size_t e = text.find_first_of("eE");
    const std::string mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals =
        point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
    // For "1.8E-05" the half unit is 0.5 * 10^(-5 - 1) = 5e-7 and wins over the relative 9e-9. For
    // "-0.2683" the half unit is 5e-5, but 5e-4 * 0.2683 = 1.3e-4 is larger and is returned. The
    // factor 1 + 1e-9 keeps a difference of exactly half a unit inside the limit despite rounding
    // in the subtraction.
    return std::max(0.5 * std::pow(10.0, exponent - decimals) * (1.0 + 1e-9),
                    5e-4 * std::fabs(std::stod(text)));
}

// The shipped files hold the published parameters: compare with the
// independent reference tables where they are present.
TEST(Matrix, ShippedFilesAgreeWithReferenceTables) {
    const std::filesystem::path ref = std::filesystem::path(OSTREL_SHARED_DATA) / "unifac";
    if (!std::filesystem::exists(ref)) GTEST_SKIP() << "no reference tables";
    struct Set {
        const char* file;
        const char* prefix;
        bool dortmund;
    };
    for (const Set& s :
         {Set{"modunif4b.par", "dortmund", true}, Set{"ounif1.par", "original", false}}) {
        BatchContext ctx;
        eqtest::LoadShipped(ctx, s.file);
        std::vector<std::string> lines;
        ASSERT_TRUE(common::ReadTextLines(
            ref / (std::string("unifac_") + s.prefix + "_subgroups.tsv"), lines));
        int checked = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::istringstream in(lines[i]);
            std::string k, name, mg, mgName, R, Q;
            std::getline(in, k, '\t'), std::getline(in, name, '\t'), std::getline(in, mg, '\t');
            std::getline(in, mgName, '\t'), std::getline(in, R, '\t'), std::getline(in, Q, '\t');
            const int sg = std::stoi(k);
            // The range test must come first, because a reference number above 120 would index
            // past the subgroup tables.
            if (sg > 120 || ctx.uni.SubgroupMainGroup[sg] == 64) continue;  // not shipped
            EXPECT_EQ(ctx.uni.SubgroupMainGroup[sg], std::stoi(mg)) << s.file << " " << sg;
            EXPECT_NEAR(ctx.uni.SubgroupR[sg], std::stod(R), 5e-5) << s.file << " " << sg;
            EXPECT_NEAR(ctx.uni.SubgroupQ[sg], std::stod(Q), 5e-5) << s.file << " " << sg;
            ++checked;
        }
        // The loop starts from the reference rows, so a shipped subgroup that the reference lacks
        // would pass unnoticed there; it shows here as a count that is too small.
        EXPECT_EQ(checked, ctx.uni.SubgroupRecordCount);
        ASSERT_TRUE(common::ReadTextLines(
            ref / (std::string("unifac_") + s.prefix + "_interactions.tsv"), lines));
        // The coefficients stay as text because RoundingTolerance needs the printed digits. The
        // key is ordered: (m, n) and (n, m) are separate entries with their own values.
        std::map<std::pair<int, int>, std::array<std::string, 3>> table;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::istringstream in(lines[i]);
            int m, n;
            std::string a, b, c;
            in >> m >> n >> a >> b >> c;
            table[{m, n}] = {a, b, c};
        }
        int pairs = 0;
        // The loops end at 63 since 64 stands for the unknown main group and has no published
        // parameters.
        for (int m = 1; m <= 63; ++m)
            for (int n = 1; n <= 63; ++n) {
                if (m == n || ctx.uni.GroupInteractionA[m][n] == 90000.0) continue;
                // Water with the ester and ether groups: the shipped set keeps the
                // later three-coefficient values (data/unifac/SOURCES.md).
                if (s.dortmund &&
                    ((m == 7 && (n == 11 || n == 13)) || (n == 7 && (m == 11 || m == 13))))
                    continue;
                const auto it = table.find({m, n});
                ASSERT_NE(it, table.end()) << s.file << " " << m << "-" << n;
                const double* got[3] = {&ctx.uni.GroupInteractionA[m][n],
                                        &ctx.uni.GroupInteractionB[m][n],
                                        &ctx.uni.GroupInteractionC[m][n]};
                for (int q = 0; q < 3; ++q)
                    EXPECT_NEAR(*got[q], std::stod(it->second[q]), RoundingTolerance(it->second[q]))
                        << s.file << " " << m << "-" << n << " coefficient " << q;
                ++pairs;
            }
        // Guards against an empty comparison: if the load left 90000 everywhere, the loops would
        // skip each pair and find no difference.
        EXPECT_GT(pairs, 100) << s.file;
    }
}

// ---- Message texts -------------------------------------------------------------

TEST(UnifacError, Texts) {
    BatchContext ctx;
    struct Case {
        std::int16_t code;
        const char* text;
    };
    const Case cases[] = {
        {-101, "UNKNOWN STRUCTURAL INFORMATION"},
        {-102, "UNKNOWN INTERACTION PARAMETERS"},
        {-401, "ERROR OPENING FILES IN MATRIX"},
        {-501, "ERROR OPENING UNIFAC-PARAMETER-FILE"},
        {-502, "ERROR READING UNIFAC-PARAMETER-FILE"},
        {-503, "UNIFAC-PARAMETER-FILE NOT FOUND"},
        {-504, "ERROR WRITING UNIFAC-PARAMETER-FILE"},
        {-2, "UNKNOWN ERROR IN UNIFAC"},
        {-304, "ERROR OPENING INPUT FILE."},
    };
    for (const Case& c : cases) {
        std::string message;
        batchsim::UnifacErrorText(ctx, c.code, message);
        EXPECT_EQ(message, c.text) << c.code;
    }
    std::string kept = "kept";
    // Code 0 means no error, and the text passed in must survive it.
    batchsim::UnifacErrorText(ctx, 0, kept);
    EXPECT_EQ(kept, "kept");
}

// ---- Activity coefficients -----------------------------------------------------

using eqtest::TextbookLnGamma;

// Ties a parameter file to the routine that works with its tables and to the flag that picks the
// matching textbook form. The three must agree, or the reference values belong to another model.
struct Mixture {
    const char* file;
    UnifacRoutine routine;
    bool dortmund;
};
// The order is used elsewhere: SampleSubstancesHaveAllInteractions takes index 0 for the
// ModUnifacGroups column and index 1 for UnifacGroups.
const Mixture kModels[] = {{"modunif4b.par", batchsim::FMUNIFDO, true},
                           {"ounif1.par", batchsim::FUNIFAC, false}};

TEST(Unifac, MatchesTheTextbookFormForATernary) {
    // ethanol / water / ethyl acetate (groups of the sample databank)
    const std::vector<std::map<int, int>> comps = {
        {{1, 1}, {2, 1}, {14, 1}}, {{16, 1}}, {{1, 1}, {2, 1}, {21, 1}}};
    const std::vector<double> x = {0.2, 0.5, 0.3};
    for (const Mixture& m : kModels) {
        BatchContext ctx;
        eqtest::LoadShipped(ctx, m.file);
        eqtest::SetGroups(ctx, 1, {1001, 1002, 1014});
        eqtest::SetGroups(ctx, 2, {1016});
        eqtest::SetGroups(ctx, 3, {1001, 1002, 1021});
        ComponentArray xs{}, g{};
        UnifacDerivatives d{};
        // The reference takes vectors that start at 0, the routine arrays that start at 1, hence
        // the shift by one here and in the comparison below.
        for (int i = 1; i <= 3; ++i) xs[i] = x[i - 1];
        const double T = 340.0;
        // Mode 1 asks for ln gamma, mode 0 for gamma. The routine gets mode by reference, and
        // after a full calculation it must come back unchanged.
        int mode = 1;
        ASSERT_EQ(m.routine(ctx, mode, 0, T, 3, xs, g, d), 0);
        EXPECT_EQ(mode, 1);
        const auto ref = TextbookLnGamma(ctx, m.dortmund, T, comps, x);
        for (int i = 1; i <= 3; ++i) EXPECT_NEAR(g[i], ref[i - 1], 1e-10) << m.file << " " << i;
    }
}

// Selector 1 gives the derivatives of ln gamma and selector 2 those of gamma. The first are
// checked by central differences, the second by the chain rule: d gamma / dx = gamma * d ln gamma
// / dx.
TEST(Unifac, DerivativesMatchDifferences) {
    for (const Mixture& m : kModels) {
        BatchContext ctx;
        eqtest::LoadShipped(ctx, m.file);
        eqtest::SetGroups(ctx, 1, {1015});        // methanol
        eqtest::SetGroups(ctx, 2, {2001, 4002});  // n-hexane
        eqtest::SetGroups(ctx, 3, {5009, 1011});  // toluene
        const double T = 330.0;
        ComponentArray x{0, 0.3, 0.3, 0.4}, lng{}, g{};
        UnifacDerivatives d1{}, d2{}, none{};
        int mode = 1;
        ASSERT_EQ(m.routine(ctx, mode, 1, T, 3, x, lng, d1), 0);
        mode = 0;
        ASSERT_EQ(m.routine(ctx, mode, 2, T, 3, x, g, d2), 0);
        const double h = 1e-6;
        for (int k = 1; k <= 2; ++k) {
            // x_k up, x_3 down by the same amount (x_3 the dependent fraction)
            ComponentArray xp = x, xm = x, lp{}, lm{};
            // Moving x_3 the other way keeps the sum of the fractions at 1, which is the meaning
            // of a derivative with x_3 dependent. For k = 1 the fractions become 0.300001, 0.3 and
            // 0.399999, and the mirror image for the lower point.
            xp[k] += h, xp[3] -= h, xm[k] -= h, xm[3] += h;
            int md = 1;
            ASSERT_EQ(m.routine(ctx, md, 0, T, 3, xp, lp, none), 0);
            md = 1;
            ASSERT_EQ(m.routine(ctx, md, 0, T, 3, xm, lm, none), 0);
            for (int i = 1; i <= 3; ++i) {
                const double fd = (lp[i] - lm[i]) / (2 * h);
                EXPECT_NEAR(d1[i][k], fd, 1e-6 * std::max(1.0, std::fabs(fd))) << m.file;
                EXPECT_NEAR(d2[i][k], g[i] * d1[i][k], 1e-12 * std::max(1.0, std::fabs(d2[i][k])));
            }
        }
        // The last component is the dependent one, so its column has no derivative and must still
        // hold the zeros it started with.
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(d1[i][3], 0.0);
    }
}

TEST(Unifac, LimitingCases) {
    for (const Mixture& m : kModels) {
        BatchContext ctx;
        eqtest::LoadShipped(ctx, m.file);
        UnifacDerivatives d{};
        // A pure component: ln gamma = 0.
        eqtest::SetGroups(ctx, 1, {1001, 1002, 1014});
        eqtest::SetGroups(ctx, 2, {1016});
        // Only component 1 is checked, since water at fraction 0 is infinitely dilute and its ln
        // gamma is not 0.
        ComponentArray x{0, 1.0, 0.0}, r{};
        int mode = 1;
        ASSERT_EQ(m.routine(ctx, mode, 0, 350.0, 2, x, r, d), 0);
        EXPECT_NEAR(r[1], 0.0, 1e-14) << m.file;
        // Same groups in the same counts: gamma = 1.
        eqtest::SetGroups(ctx, 2, {1014, 1002, 1001});
        x = {0, 0.3, 0.7};
        // Mode 0 returns gamma itself, so the ideal value is 1 here where it was 0 for ln gamma
        // above.
        mode = 0;
        ASSERT_EQ(m.routine(ctx, mode, 0, 350.0, 2, x, r, d), 0);
        EXPECT_NEAR(r[1], 1.0, 1e-14);
        EXPECT_NEAR(r[2], 1.0, 1e-14);
        // A subgroup listed twice in one component keeps the later count.
        eqtest::SetGroups(ctx, 2, {1001, 1002, 1014, 5002, 1002});
        mode = 0;
        // Subgroup 2 appears with the counts 1, 5 and 1 and must end at 1, which makes the two
        // components the same again. Were the counts added, it would have 7 and gamma would leave
        // 1.
        ASSERT_EQ(m.routine(ctx, mode, 0, 350.0, 2, x, r, d), 0);
        EXPECT_NEAR(r[1], 1.0, 1e-14);
    }
}

// The set-up that depends on temperature is kept in between calls. Modes 0 and 1 do it afresh,
// mode 4 does nothing else, and modes 2 and 3 reuse the last one for gamma and ln gamma. The calls
// below therefore depend on their order.
TEST(Unifac, ModesReuseTheLastSetup) {
    BatchContext ctx;
    eqtest::LoadShipped(ctx, "modunif4b.par");
    eqtest::SetGroups(ctx, 1, {1001, 1018});  // acetone
    eqtest::SetGroups(ctx, 2, {1016});        // water
    ComponentArray x{0, 0.4, 0.6}, at300{}, r{};
    UnifacDerivatives d{};
    int mode = 0;
    ASSERT_EQ(batchsim::FMUNIFDO(ctx, mode, 0, 300.0, 2, x, at300, d), 0);
    // Mode 4: set-up at 360 K only; the result is not touched.
    mode = 4;
    // A value that gamma cannot take, so any write to the result would be seen.
    r[1] = r[2] = -5.0;
    ASSERT_EQ(batchsim::FMUNIFDO(ctx, mode, 0, 360.0, 2, x, r, d), 0);
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(r[1], -5.0);
    // Mode 2: gamma at the set-up temperature, whatever T is passed; mode becomes 0.
    ComponentArray at360{};
    mode = 0;
    // This full calculation sets up 360 K again and gives the reference values; modes 2 and 3
    // below follow this set-up.
    ASSERT_EQ(batchsim::FMUNIFDO(ctx, mode, 0, 360.0, 2, x, at360, d), 0);
    mode = 2;
    ASSERT_EQ(batchsim::FMUNIFDO(ctx, mode, 0, 300.0, 2, x, r, d), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_DOUBLE_EQ(r[1], at360[1]);
    // Without a real difference between 300 K and 360 K the check above could not tell which
    // temperature was used.
    EXPECT_NE(at300[1], at360[1]);
    // Mode 3: ln gamma; mode becomes 1.
    mode = 3;
    ASSERT_EQ(batchsim::FMUNIFDO(ctx, mode, 0, 300.0, 2, x, r, d), 0);
    EXPECT_EQ(mode, 1);
    EXPECT_DOUBLE_EQ(r[1], std::log(at360[1]));
    // Selector 1 with n = 2 fills column 1 only.
    UnifacDerivatives dd{};
    // Mode came back as 1 from the call before, so it has to be set again to get a new set-up at
    // 300 K.
    mode = 0;
    ASSERT_EQ(batchsim::FMUNIFDO(ctx, mode, 1, 300.0, 2, x, r, dd), 0);
    EXPECT_NE(dd[1][1], 0.0);
    EXPECT_NE(dd[2][1], 0.0);
    EXPECT_EQ(dd[1][2], 0.0);
    EXPECT_EQ(dd[2][2], 0.0);
}

// The routine is called through GAMCAL, which returns its status and adds the text for it. Each
// case puts one bad entry into component 2 while component 1 is plain water.
TEST(Unifac, FailuresLeaveResultsAndSetTheMessage) {
    struct Case {
        const char* what;
        std::initializer_list<int> groups;
        std::int16_t status;
        const char* text;
    };
    // In 1199 the subgroup is 199, the mark for a substance without assignment; in 1150 it is 150,
    // beyond the 120 places of the tables; in 1005 it is 5, which is in range but has no record
    // and so falls to main group 64.
    const Case cases[] = {
        {"no UNIFAC assignment", {1001, 1199}, -2, "UNKNOWN ERROR IN UNIFAC"},
        {"subgroup outside the tables", {1001, 1150}, -101, "UNKNOWN STRUCTURAL INFORMATION"},
        {"subgroup not in the file", {1001, 1005}, -102, "UNKNOWN INTERACTION PARAMETERS"},
    };
    for (const Case& c : cases) {
        for (const Mixture& m : kModels) {
            BatchContext ctx;
            eqtest::LoadShipped(ctx, m.file);
            eqtest::SetGroups(ctx, 1, {1016});
            eqtest::SetGroups(ctx, 2, c.groups);
            // Results and derivatives start with recognisable numbers, since a caller must find
            // its old values untouched after a failure.
            ComponentArray x{0, 0.5, 0.5}, r{0, 8.0, 8.0};
            UnifacDerivatives d{};
            d[1][1] = 4.0;
            std::string message;
            int mode = 0;
            EXPECT_EQ(batchsim::GAMCAL(ctx, m.routine, mode, 1, 330.0, 2, x, r, d, message),
                      c.status)
                << c.what;
            EXPECT_EQ(message, c.text) << c.what;
            EXPECT_EQ(r[1], 8.0);
            EXPECT_EQ(d[1][1], 4.0);
        }
    }
    // A component whose groups all lack R and Q has no combinatorial part.
    BatchContext ctx;
    // With R = Q = 0 the volume and surface sums of the mixture are zero, and the combinatorial
    // part would divide zero by zero. A status is expected instead of NaN.
    eqtest::TempDir dir;
    dir.Write("zero.par", ParFile({"   0", "   1", SubgroupRecord(1, "Z", "0.", "0.", 1, "Z")}));
    ctx.workDir = dir.path();
    std::string message;
    ASSERT_EQ(batchsim::LoadUnifacTables(ctx, "zero.par", message), 0);
    eqtest::SetGroups(ctx, 1, {1001});
    ComponentArray x{0, 1.0}, r{0, 8.0};
    UnifacDerivatives d{};
    int mode = 0;
    EXPECT_EQ(batchsim::FUNIFAC(ctx, mode, 0, 330.0, 1, x, r, d), batchsim::kEqUndefined);
    EXPECT_EQ(r[1], 8.0);
}

// Pairs each substance that has groups with each other one and with itself, for both models.
// Status 0 means that no subgroup or interaction is missing from the shipped file, so a new
// substance with an uncovered group fails here by name.
TEST(Unifac, SampleSubstancesHaveAllInteractions) {
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(
        std::filesystem::path(OSTREL_SOURCE_DIR) / "data" / "substances.tsv", lines));
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    for (const auto& l : lines) {
        if (l.empty() || l[0] == '#') continue;
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream in(l);
        while (std::getline(in, cell, '\t')) cells.push_back(cell);
        // getline yields no cell after a final tab: "a\t" gives one cell, not two. The empty one
        // is added so that the row is as long as the heading says.
        if (l.back() == '\t') cells.push_back("");
        if (header.empty())
            header = cells;
        else
            rows.push_back(cells);
    }
    // Finds a column by its heading, so columns may be moved in the file. An unknown name is
    // recorded as a failure, and the test goes on with column 0.
    auto column = [&](const std::string& name) {
        for (std::size_t c = 0; c < header.size(); ++c)
            if (header[c] == name) return c;
        ADD_FAILURE() << name;
        return std::size_t{0};
    };
    for (const auto& [col, mix] : {std::pair{column("ModUnifacGroups"), kModels[0]},
                                   std::pair{column("UnifacGroups"), kModels[1]}}) {
        BatchContext ctx;
        eqtest::LoadShipped(ctx, mix.file);
        int comps = 0;
        for (const auto& r : rows) {
            if (r.size() <= col || r[col].empty()) continue;
            auto& g = ctx.comp.ComponentGroups[1];
            g = {};
            // Entry 0 is the number of groups and is raised before each store, so "1001,1018"
            // becomes 2, 1001, 1018. The list was cleared first; otherwise the groups of the row
            // before would stay in front.
            std::istringstream in(r[col]);
            std::string e;
            while (std::getline(in, e, ',')) g[++g[0]] = std::stoi(e);
            ++comps;
            for (const auto& r2 : rows) {
                if (r2.size() <= col || r2[col].empty()) continue;
                auto& h = ctx.comp.ComponentGroups[2];
                h = {};
                std::istringstream in2(r2[col]);
                while (std::getline(in2, e, ',')) h[++h[0]] = std::stoi(e);
                ComponentArray x{0, 0.5, 0.5}, res{};
                UnifacDerivatives d{};
                int mode = 0;
                EXPECT_EQ(mix.routine(ctx, mode, 0, 330.0, 2, x, res, d), 0)
                    << mix.file << ": " << r[1] << " + " << r2[1];
            }
        }
        // Rows without groups are skipped silently, so this minimum keeps the test from passing on
        // an empty column.
        EXPECT_GE(comps, 25) << mix.file;
    }
}

// ---- Group-list files and dump ----------------------------------------------------

TEST(GroupListFile, SaveAndLoadRoundTrip) {
    // Entry 0 of each list is its length. The third list fills the seven places allowed and ends
    // in 1199, which shows that files carry entries over without looking them up in the tables.
    eqtest::TempDir dir;
    BatchContext ctx;
    batchsim::GroupTable groups{};
    groups[1] = {3, 1001, 1002, 1014};
    groups[2] = {1, 1016};
    groups[3] = {7, 1001, 2002, 3003, 1004, 1009, 1010, 1199};
    std::string message;
    const auto file = dir.path() / "groups.txt";
    ASSERT_EQ(batchsim::SAVEUNIFAC(ctx, file, 3, groups, message), 0) << message;
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(file, lines));
    // One line for the number of components and one per component. Numbers take six columns each,
    // so a list with the single entry 1016 is written as its length 1 and then 1016.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "     3");
    EXPECT_EQ(lines[2], "     1  1016");
    ASSERT_EQ(batchsim::LOADUNIFAC(ctx, file, message), 0) << message;
    EXPECT_EQ(ctx.comp.ComponentGroups[1], groups[1]);
    EXPECT_EQ(ctx.comp.ComponentGroups[2], groups[2]);
    EXPECT_EQ(ctx.comp.ComponentGroups[3], groups[3]);

    // A file that ends early leaves the missing components' lists.
    dir.Write("short.txt", "     2\r\n     1  2001\r\n");
    // The file announces two components and holds one. This is accepted with status 0: component 1
    // changes, component 2 keeps the list loaded before.
    ASSERT_EQ(batchsim::LOADUNIFAC(ctx, dir.path() / "short.txt", message), 0);
    EXPECT_EQ(ctx.comp.ComponentGroups[1][1], 2001);
    EXPECT_EQ(ctx.comp.ComponentGroups[2], groups[2]);
}

TEST(GroupListFile, Failures) {
    eqtest::TempDir dir;
    BatchContext ctx;
    // The known list lets the loop below show that a refused file does not reach the context, even
    // where the reading stops in the middle of a list.
    ctx.comp.ComponentGroups[1] = {1, 1016};
    std::string message;
    EXPECT_EQ(batchsim::LOADUNIFAC(ctx, dir.path() / "none.txt", message), -503);
    EXPECT_EQ(message, "UNIFAC-PARAMETER-FILE NOT FOUND");
    // More than 10 components, more than 7 entries, or unreadable fields are
    // rejected and change nothing.
    for (const char* content : {"    11\r\n", "     1\r\n     8\r\n", "     1\r\n     1 abc\r\n"}) {
        dir.Write("bad.txt", content);
        EXPECT_EQ(batchsim::LOADUNIFAC(ctx, dir.path() / "bad.txt", message), -502) << content;
        EXPECT_EQ(message, "ERROR READING UNIFAC-PARAMETER-FILE");
        EXPECT_EQ(ctx.comp.ComponentGroups[1][1], 1016);
    }
    batchsim::GroupTable groups{};
    // The folder "no" does not exist, so the file cannot be created; this gives the status for
    // opening, not the one for writing.
    EXPECT_EQ(batchsim::SAVEUNIFAC(ctx, dir.path() / "no" / "dir.txt", 1, groups, message), -501);
    EXPECT_EQ(message, "ERROR OPENING UNIFAC-PARAMETER-FILE");
}

TEST(Parout, DumpLayout) {
    BatchContext ctx;
    eqtest::LoadShipped(ctx, "ounif1.par");
    eqtest::SetGroups(ctx, 1, {1001, 1018});  // acetone
    eqtest::SetGroups(ctx, 2, {2001, 3002});  // n-pentane
    eqtest::SetGroups(ctx, 3, {1199});
    std::ostringstream out;
    ASSERT_EQ(batchsim::PAROUT(ctx, 3, out), 0);
    std::vector<std::string> lines;
    std::string s = out.str(), line;
    // Cuts the text at each CRLF and drops the part already taken, so text after the last CRLF
    // would not be counted as a line.
    for (std::size_t p = 0; (p = s.find("\r\n")) != std::string::npos; s.erase(0, p + 2))
        lines.push_back(s.substr(0, p));
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " SUBGROUP  NO  NAME         R       Q      COMPONENT");
    // 10 blanks, I3, 2 blanks, name A11, blank, R F7.4, blank, Q F7.4, 2 blanks, counts I3
    const std::string b10(10, ' ');
    // The last three numbers are the counts in acetone, n-pentane and the unassigned component:
    // CH3 occurs once, twice and not at all.
    EXPECT_EQ(lines[3], b10 + "  1" + "  " + "CH3        " + " " + " 0.9011" + " " + " 0.8480" +
                            "  " + "  1  2  0");
    // Subgroup 18 follows directly on 1 although n-pentane also uses 2: the rows come in the order
    // in which the components first name a subgroup, not by number.
    EXPECT_EQ(lines[4], b10 + " 18" + "  " + "CH3CO      " + " " + " 1.6724" + " " + " 1.4880" +
                            "  " + "  1  0  0");
    // the unknown subgroup: "UNKNOWN " and 18 blanks in place of name, R and Q
    EXPECT_EQ(lines[6], b10 + "199" + "  " + "UNKNOWN " + std::string(18, ' ') + "  0  0  1");
    EXPECT_EQ(lines[8], "     GROUP INTERACTION PARAMETER");
    EXPECT_EQ(lines[9], "     MAIN GROUP                         A           B");
    // main groups 1, 9, 64 in ascending order; published a(1,9) = 476.4, a(9,1) = 26.76
    EXPECT_EQ(lines[11], "         1    9 CH2      CH2CO      476.4000      0.0000  0.0000E+00");
    // Both directions of a pair are printed one after the other before the next pair starts, so
    // 9-1 comes ahead of 1-64.
    EXPECT_EQ(lines[12], "         9    1 CH2CO    CH2         26.7600      0.0000  0.0000E+00");
    // Subgroup 199 falls to main group 64, and its interactions print the 90000 that marks a
    // missing pair.
    EXPECT_EQ(lines[13], "         1   64 CH2      UNKNOWN  90000.0000      0.0000  0.0000E+00");
}

}  // namespace
