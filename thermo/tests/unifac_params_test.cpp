#include "thermo/properties/unifac_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "unifac_testutil.h"

using namespace thermo;
namespace fs = std::filesystem;
using unifactest::ModLine;
using unifactest::OrigLine;
using unifactest::ScratchDir;

namespace {

const char* kModHeader = "1\r\n1, 2, 10, 0, 0, 20, 0, 0\r\n";

}  // namespace

class ModFileReader : public ScratchDir {
protected:
    short Read(const std::string& text) {
        Write("TEST.PAR", text);
        st.models.ModUnifacFile = "TEST.PAR";
        short err = 0;
        ReadModUnifacParameters(st, err);
        return err;
    }
};

TEST_F(ModFileReader, OneRecordSetsBothDirectionsAndLeavesThePresets) {
    ASSERT_EQ(Read(std::string(kModHeader) + "1\r\n" + ModLine(1, "CH3", 0.6325, 1.0608, 1)), 0);
    const UnifacTables& t = st.unifac;
    EXPECT_EQ(t.ModUnifacA(1, 2), 10.0f);
    EXPECT_EQ(t.ModUnifacA(2, 1), 20.0f);
    EXPECT_EQ(t.ModUnifacA(1, 3), 9000.0f);
    EXPECT_EQ(t.ModUnifacA(150, 149), 9000.0f);
    EXPECT_EQ(t.ModUnifacA(7, 7), 0.0f);
    EXPECT_EQ(t.ModUnifacB(1, 3), 0.0f);
    EXPECT_EQ(t.ModUnifacR[1], 0.6325f);
    EXPECT_EQ(t.ModUnifacQ[1], 1.0608f);
    EXPECT_EQ(t.ModUnifacMainGroup[1], 1);
}

TEST_F(ModFileReader, RecordOverTwoLinesAndLineFeedEnds) {
    ASSERT_EQ(
        Read("1\n1, 2, 10, 0.5,\n 1E-3, 20, 0, 0\n1\n    2 CH2         0.6325   0.7081   1\n"), 0);
    EXPECT_EQ(st.unifac.ModUnifacA(1, 2), 10.0f);
    EXPECT_EQ(st.unifac.ModUnifacB(1, 2), 0.5f);
    EXPECT_EQ(st.unifac.ModUnifacC(1, 2), 1e-3f);
    EXPECT_EQ(st.unifac.ModUnifacA(2, 1), 20.0f);
    EXPECT_EQ(st.unifac.ModUnifacQ[2], 0.7081f);
}

TEST_F(ModFileReader, ShortSubgroupLinesReadAsZero) {
    ASSERT_EQ(Read(std::string(kModHeader) + "2\r\n    5\r\n    6 CH=CH        1.2832\r\n"), 0);
    EXPECT_EQ(st.unifac.ModUnifacR[5], 0.0f);
    EXPECT_EQ(st.unifac.ModUnifacQ[5], 0.0f);
    EXPECT_EQ(st.unifac.ModUnifacMainGroup[5], 0);
    EXPECT_EQ(st.unifac.ModUnifacR[6], 1.2832f);
    EXPECT_EQ(st.unifac.ModUnifacQ[6], 0.0f);
}

TEST_F(ModFileReader, FailuresEndTheRead) {
    const std::string sub = ModLine(1, "CH3", 0.6325, 1.0608, 1);
    std::string bigR = sub;
    bigR.replace(18, 8, "   1e999");  // R in columns 19-26
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"subgroup 301", std::string(kModHeader) + "1\r\n" + ModLine(301, "X", 1, 1, 1)},
        {"main group 151 on a subgroup line",
         std::string(kModHeader) + "1\r\n" + ModLine(1, "CH3", 0.6325, 1.0608, 151)},
        {"main group 151 in a record", "1\r\n1, 151, 10, 0, 0, 20, 0, 0\r\n1\r\n" + sub},
        {"text for a number", "1\r\n1, 2, ten, 0, 0, 20, 0, 0\r\n1\r\n" + sub},
        {"file ends in the records", "2\r\n1, 2, 10, 0, 0, 20, 0, 0\r\n"},
        {"fewer subgroup lines than counted", std::string(kModHeader) + "2\r\n" + sub},
        {"count beyond 16 bits", "40000\r\n"},
        {"hexadecimal number", "1\r\n1, 2, 0x10, 0, 0, 20, 0, 0\r\n1\r\n" + sub},
        {"overflowing number", "1\r\n1, 2, 1e999, 0, 0, 20, 0, 0\r\n1\r\n" + sub},
        {"overflowing R", std::string(kModHeader) + "1\r\n" + bigR},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.text), -1) << c.what;
}

// The numbers are read by the programs' one free-format reader: a Fortran D
// exponent is a number, an underflow reads 0.
TEST_F(ModFileReader, NumbersAsTheCommonReaderReadsThem) {
    ASSERT_EQ(Read("1\r\n1, 2, 1.0D+01, 1e-999, 0, 2.0d1, 0, 0\r\n1\r\n" +
                   ModLine(1, "CH3", 0.6325, 1.0608, 1)),
              0);
    EXPECT_EQ(st.unifac.ModUnifacA(1, 2), 10.0f);
    EXPECT_EQ(st.unifac.ModUnifacB(1, 2), 0.0f);
    EXPECT_EQ(st.unifac.ModUnifacA(2, 1), 20.0f);
}

// A second, different file replaces the first one completely: no main group,
// subgroup or interaction parameter of the first file survives.
TEST_F(ScratchDir, SecondFileStartsFromEmptyTables) {
    Write("A.PAR", "1\r\n1, 2, 10, 0, 0, 20, 0, 0\r\n2\r\n" + ModLine(1, "CH3", 0.6325, 1.0608, 1) +
                       ModLine(5, "X", 1.0, 1.0, 2));
    Write("B.PAR", "0\r\n1\r\n" + ModLine(1, "CH3", 0.6325, 1.0608, 1));
    short err = 0;
    st.models.ModUnifacFile = "A.PAR";
    ReadModUnifacParameters(st, err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(st.unifac.ModUnifacMainGroup[5], 2);
    st.models.ModUnifacFile = "B.PAR";
    ReadModUnifacParameters(st, err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(st.unifac.ModUnifacMainGroup[5], 0);
    EXPECT_EQ(st.unifac.ModUnifacMainGroup[1], 1);
    EXPECT_EQ(st.unifac.ModUnifacA(1, 2), 9000.0f);

    Write("OUNIF6PLUS.PAR", "1\r\n1 2 86.02 -35.36\r\n2\r\n" +
                                OrigLine(1, "CH3", 0.9011, 0.848, 1) +
                                OrigLine(5, "CH2=CH", 1.3454, 1.176, 2));
    ReadUnifacParameters(st, err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(st.unifac.UnifacMainGroup[5], 2);
    Write("OUNIF6PLUS.PAR", "1\r\n1 3 50 60\r\n1\r\n" + OrigLine(1, "CH3", 0.9011, 0.848, 1));
    ReadUnifacParameters(st, err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(st.unifac.UnifacMainGroup[5], 0);
    EXPECT_EQ(st.unifac.UnifacA(1, 2), 0.0f);
    EXPECT_EQ(st.unifac.UnifacA(2, 1), 0.0f);
    EXPECT_EQ(st.unifac.UnifacA(1, 3), 50.0f);
}

TEST_F(ModFileReader, MissingFileClearsRAndQ) {
    ASSERT_EQ(Read(std::string(kModHeader) + "1\r\n" + ModLine(1, "CH3", 0.6325, 1.0608, 1)), 0);
    st.models.ModUnifacFile = "NOSUCH.PAR";
    short err = 0;
    ReadModUnifacParameters(st, err);
    EXPECT_EQ(err, -1);
    for (int k = 0; k <= 300; ++k) {
        EXPECT_EQ(st.unifac.ModUnifacR[k], 0.0f);
        EXPECT_EQ(st.unifac.ModUnifacQ[k], 0.0f);
    }
}

TEST_F(ScratchDir, UnifacReaderRangesAndRereading) {
    const std::string good = std::string("1\r\n1 2 86.02 -35.36\r\n2\r\n") +
                             OrigLine(1, "CH3", 0.9011, 0.848, 1) +
                             OrigLine(5, "CH2=CH", 1.3454, 1.176, 2);
    // The file read is the one named, whatever its name.
    Write("OTHER.PAR", good);
    st.models.UnifacFile = "OTHER.PAR";
    short err = 0;
    ReadUnifacParameters(st, err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(st.models.UnifacFile, "OTHER.PAR");
    EXPECT_EQ(st.unifac.UnifacA(1, 2), 86.02f);
    EXPECT_EQ(st.unifac.UnifacA(2, 1), -35.36f);
    EXPECT_EQ(st.unifac.UnifacR[5], 1.3454f);
    EXPECT_EQ(st.unifac.UnifacQ[5], 1.176f);
    EXPECT_EQ(st.unifac.UnifacMainGroup[5], 2);
    EXPECT_TRUE(st.unifac.UnifacTablesOK);

    // The same file again gives the same tables.
    const UnifacTables before = st.unifac;
    ReadUnifacParameters(st, err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(st.unifac.UnifacR, before.UnifacR);
    EXPECT_EQ(st.unifac.UnifacA(2, 1), before.UnifacA(2, 1));

    for (const std::string& bad : {
             std::string("1\r\n1 80 1 1\r\n0\r\n"),
             "0\r\n1\r\n" + OrigLine(233, "X", 1, 1, 1),
             "0\r\n1\r\n" + OrigLine(1, "CH3", 0.9011, 0.848, 80),
         }) {
        Write("OTHER.PAR", bad);
        err = 0;
        ReadUnifacParameters(st, err);
        EXPECT_EQ(err, -1) << bad;
        EXPECT_FALSE(st.unifac.UnifacTablesOK);
        EXPECT_EQ(st.unifac.UnifacR[1], 0.0f);
    }
}

TEST(GroupString, SplitsCellsAndSkipsEmptyOnes) {
    GroupCells c;
    ASSERT_TRUE(SplitGroupString("02015,00000,01001,00000,00000,00000,00000", c));
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.cell[0].nu, 2);
    EXPECT_EQ(c.cell[0].k, 15);
    EXPECT_EQ(c.cell[1].nu, 1);
    EXPECT_EQ(c.cell[1].k, 1);
    // A subgroup named twice is one cell with the summed count.
    ASSERT_TRUE(SplitGroupString("01002,02002", c));
    ASSERT_EQ(c.count, 1);
    EXPECT_EQ(c.cell[0].nu, 3);
    EXPECT_FALSE(SplitGroupString("99999", c));
    // Cells are read as leading numbers: blanks ignored, reading stops at a
    // character that cannot continue the number; an overflow is refused.
    ASSERT_TRUE(SplitGroupString(" 1015,2003x", c));
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.cell[0].nu, 1);
    EXPECT_EQ(c.cell[0].k, 15);
    EXPECT_EQ(c.cell[1].nu, 2);
    EXPECT_EQ(c.cell[1].k, 3);
    EXPECT_FALSE(SplitGroupString("1e999", c));
    // 33 groups of one subgroup do not fit the 16-bit cell.
    EXPECT_FALSE(SplitGroupString("33001", c));
    ASSERT_TRUE(SplitGroupString("32001", c));
    EXPECT_EQ(c.cell[0].nu, 32);
}

// ---- The shipped parameter files against independent tables of the published values.

namespace {

struct RefSubgroup {
    int main;
    double R, Q;
};
// A published number and half a unit of its last printed digit (0 when it
// is printed without decimals, which gives no bound on its precision).
struct RefValue {
    double v = 0, halfUnit = 0;
};
struct RefPair {
    RefValue a, b, c;
};

RefValue ParseRef(const std::string& s) {
    RefValue r;
    r.v = std::stod(s);
    const std::size_t dot = s.find('.'), e = s.find_first_of("eE");
    const std::size_t end = e == std::string::npos ? s.size() : e;
    if (dot == std::string::npos || dot > end) return r;
    const int decimals = static_cast<int>(end - dot - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(s.substr(e + 1));
    r.halfUnit = 0.5 * std::pow(10.0, exponent - decimals);
    return r;
}

bool LoadRef(const std::string& prefix, std::map<int, RefSubgroup>& subs,
             std::map<std::pair<int, int>, RefPair>& pairs) {
    const std::string dir = std::string(OSTREL_SHARED_DATA) + "/unifac/";
    std::ifstream fs(dir + prefix + "_subgroups.tsv"), fi(dir + prefix + "_interactions.tsv");
    if (!fs || !fi) return false;
    std::string line;
    std::getline(fs, line);
    while (std::getline(fs, line)) {
        std::istringstream in(line);
        std::string k, name, mg, mgName, r, q;
        std::getline(in, k, '\t');
        std::getline(in, name, '\t');
        std::getline(in, mg, '\t');
        std::getline(in, mgName, '\t');
        std::getline(in, r, '\t');
        std::getline(in, q, '\t');
        subs[std::stoi(k)] = RefSubgroup{std::stoi(mg), std::stod(r), std::stod(q)};
    }
    std::getline(fi, line);
    while (std::getline(fi, line)) {
        std::istringstream in(line);
        int m = 0, n = 0;
        std::string a, b, c;
        in >> m >> n >> a >> b >> c;
        pairs[{m, n}] = RefPair{ParseRef(a), ParseRef(b), ParseRef(c)};
    }
    return true;
}

bool Near(double ours, double ref) {
    return std::fabs(ours - ref) <= 2e-6 * std::max(1.0, std::fabs(ref));
}

// Our files carry the published numbers as a transcription with more digits
// than the reference tables print for some of them (e.g. b = -0.26834 against
// -0.2683); a value agrees when it rounds to the printed one.
bool Agrees(double ours, const RefValue& ref) {
    if (Near(ours, ref.v)) return true;
    return ref.halfUnit > 0 &&
           std::fabs(ours - ref.v) <= ref.halfUnit * (1 + 1e-6) + 1e-7 * std::fabs(ref.v);
}

// Modified UNIFAC pairs where the two public transcriptions differ by more than
// rounding: ours carry three-coefficient values (a, b, c) for water with the
// ester and ether main groups, the reference tables the older two-coefficient
// values. The file keeps the independent values; they are checked here directly.
//   7-11: ours -433.288, 3.0862, -0.002012; reference -675.5, 3.609, 0
//   11-7: ours  311.974, -1.3412, 0.001074; reference  322.3, -1.305, 0
//   7-13: ours  177.665, -3.72906, 0.010763; reference -197.5, 0.1766, 0
//   13-7: ours  433.207, -0.605276, -0.000914; reference 140.7, 0.0568, 0
struct KnownRevision {
    int n, m;
    double a, b, c;
};
const KnownRevision kModRevisions[] = {
    {7, 11, -433.288, 3.0862, -0.002012},
    {11, 7, 311.974, -1.3412, 0.001074},
    {7, 13, 177.665, -3.72906, 0.010763},
    {13, 7, 433.207, -0.605276, -0.000914},
};

// Subgroups that the group strings of the sample substances use.
const int kModNeeded[] = {1,  2,  3,  4,  9,  10, 11, 14, 15, 16,
                          18, 19, 21, 24, 25, 42, 50, 52, 78, 81};
const int kOrigNeeded[] = {1, 2, 3, 9, 11, 14, 15, 16, 18, 19, 21, 24, 25, 42, 50, 52};

}  // namespace

class ShippedFiles : public ScratchDir {};

TEST_F(ShippedFiles, ModifiedUnifacFileHoldsThePublishedValues) {
    std::map<int, RefSubgroup> subs;
    std::map<std::pair<int, int>, RefPair> pairs;
    if (!LoadRef("unifac_dortmund", subs, pairs)) GTEST_SKIP() << "no reference tables";
    CopyShipped("MODUNIF4B.PAR");
    st.models.ModUnifacFile = "MODUNIF4B.PAR";
    short err = 0;
    ReadModUnifacParameters(st, err);
    ASSERT_EQ(err, 0);
    const UnifacTables& t = st.unifac;
    for (int k : kModNeeded) EXPECT_GT(t.ModUnifacR[k], 0.0f) << "subgroup " << k << " missing";
    std::set<int> mains;
    for (int k = 1; k <= 300; ++k) {
        if (t.ModUnifacR[k] == 0.0f) continue;
        auto it = subs.find(k);
        ASSERT_NE(it, subs.end()) << "subgroup " << k << " is not published";
        EXPECT_EQ(t.ModUnifacMainGroup[k], it->second.main) << "subgroup " << k;
        EXPECT_TRUE(Near(t.ModUnifacR[k], it->second.R)) << "R of " << k << ": " << it->second.R;
        EXPECT_TRUE(Near(t.ModUnifacQ[k], it->second.Q)) << "Q of " << k << ": " << it->second.Q;
        mains.insert(t.ModUnifacMainGroup[k]);
    }
    for (int n : mains) {
        for (int m : mains) {
            if (n == m) continue;
            auto it = pairs.find({n, m});
            const float a = t.ModUnifacA(n, m), b = t.ModUnifacB(n, m), c = t.ModUnifacC(n, m);
            if (it == pairs.end()) {
                EXPECT_GT(a, 8999.0f) << "pair " << n << "-" << m << " is not published";
                continue;
            }
            const KnownRevision* rev = nullptr;
            for (const KnownRevision& r : kModRevisions)
                if (r.n == n && r.m == m) rev = &r;
            if (rev) {
                EXPECT_TRUE(Near(a, rev->a) && Near(b, rev->b) && Near(c, rev->c))
                    << "pair " << n << "-" << m;
                continue;
            }
            const RefPair& p = it->second;
            EXPECT_TRUE(Agrees(a, p.a) && Agrees(b, p.b) && Agrees(c, p.c))
                << "pair " << n << "-" << m << ": ours " << a << " " << b << " " << c
                << ", published " << p.a.v << " " << p.b.v << " " << p.c.v;
        }
    }
}

TEST_F(ShippedFiles, UnifacFileHoldsThePublishedValues) {
    std::map<int, RefSubgroup> subs;
    std::map<std::pair<int, int>, RefPair> pairs;
    if (!LoadRef("unifac_original", subs, pairs)) GTEST_SKIP() << "no reference tables";
    CopyShipped("OUNIF6PLUS.PAR");
    short err = 0;
    ReadUnifacParameters(st, err);
    ASSERT_EQ(err, 0);
    const UnifacTables& t = st.unifac;
    for (int k : kOrigNeeded) EXPECT_GT(t.UnifacR[k], 0.0f) << "subgroup " << k << " missing";
    std::set<int> mains;
    for (int k = 1; k <= 232; ++k) {
        if (t.UnifacR[k] == 0.0f) continue;
        auto it = subs.find(k);
        ASSERT_NE(it, subs.end()) << "subgroup " << k << " is not published";
        EXPECT_EQ(t.UnifacMainGroup[k], it->second.main) << "subgroup " << k;
        EXPECT_TRUE(Near(t.UnifacR[k], it->second.R)) << "R of " << k << ": " << it->second.R;
        EXPECT_TRUE(Near(t.UnifacQ[k], it->second.Q)) << "Q of " << k << ": " << it->second.Q;
        mains.insert(t.UnifacMainGroup[k]);
    }
    for (int n : mains) {
        for (int m : mains) {
            if (n == m) continue;
            auto it = pairs.find({n, m});
            const float a = t.UnifacA(n, m);
            if (it == pairs.end()) {
                EXPECT_EQ(a, 0.0f) << "pair " << n << "-" << m << " is not published";
                continue;
            }
            EXPECT_TRUE(Agrees(a, it->second.a))
                << "pair " << n << "-" << m << ": ours " << a << ", published " << it->second.a.v;
        }
    }
}
