#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "batch_test_util.h"

namespace {

using namespace batchtest;
using batchsim::BatchContext;
using batchsim::ScriptedScreen;

std::string Read(BatchContext& ctx) {
    std::string message(80, ' ');
    batchsim::NBEG2(ctx, message);
    return message;
}

bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Benzene/toluene with "AUG" equations, the form of the smallest input file.
Input AugBinary() {
    Input in = IdealBinary();
    in.comps[0].code = in.comps[1].code = "AUG";
    in.comps[0].coeff = kBenzene.Aug(60, 100);
    in.comps[1].coeff = kToluene.Aug(60, 100);
    return in;
}

TEST(Nbeg2, ReadsABinaryOfSeventyEightRecords) {
    TempFolder dir;
    Input in = AugBinary();
    in.stages = 10;
    in.vapour = 2;
    in.comps[0].wilsonFlag = -1;
    in.comps[0].wilsonVolume = 100.0;
    in.comps[1].wilsonFlag = 0;
    in.pairs = {{}};
    for (int k = 1; k <= 20; ++k) in.pairs[0].push_back(k);
    in.charge = {40.0, 60.0};
    const auto records = ToBatchRecords(in);
    // 16 header records, 2 x (18 + 2) property records, 20 binary records, 2 amounts.
    ASSERT_EQ(records.size(), 78u);
    WriteRecords(dir.path() / "TO_BATCH.DAT", records);

    ScriptedScreen screen;
    auto ctx = MakeContext(dir.path(), screen);
    EXPECT_TRUE(Blank(Read(*ctx)));
    EXPECT_TRUE(screen.boxes.empty());

    EXPECT_EQ(ctx->mod.ComponentCount, 2);
    EXPECT_EQ(ctx->mod.GeModelCode, 1);
    EXPECT_EQ(ctx->mod.GeUnitCode, 3);
    EXPECT_EQ(ctx->mod.VapourModelCode, 2);
    EXPECT_EQ(ctx->set.PositionCount, 12);
    EXPECT_DOUBLE_EQ(ctx->set.HeadPressure, 101.325);
    EXPECT_EQ(ctx->set.TimeStepCount, in.steps);
    EXPECT_EQ(ctx->set.MaxIterations, in.maxIterations);
    EXPECT_DOUBLE_EQ(ctx->comp.CompMolarMass[1], 78.114);
    EXPECT_DOUBLE_EQ(ctx->comp.DensityCoefficients[8][2], 3.9228);  // UNIQUAC r
    EXPECT_DOUBLE_EQ(ctx->comp.DensityCoefficients[9][2], 2.968);   // UNIQUAC q
    EXPECT_EQ(ctx->comp.WilsonVolumeFlag[1], 0);
    EXPECT_EQ(ctx->comp.WilsonVolumeFlag[2], 1);
    EXPECT_DOUBLE_EQ(ctx->comp.WilsonVolume[1], 0.1);  // m3/kmol
    EXPECT_EQ(ctx->comp.VapourPressureCode[1], 1);
    EXPECT_NEAR(ctx->comp.VapourPressureCoeffs[2][1], in.comps[0].coeff[1],
                1e-6 * 3846);  // 8 digits
    EXPECT_EQ(ctx->comp.VapourPressureCoeffs[3][1], 0.0);

    // Pair values in file order: (k,1,2), (k+1,1,2), (k,2,1), (k+1,2,1) for k = 1, 3, ... 9.
    const auto& g = ctx->comp.GeBinaryParams;
    for (int k = 1, v = 1; k <= 9; k += 2, v += 4) {
        EXPECT_EQ(g[k][1][2], v);
        EXPECT_EQ(g[k + 1][1][2], v + 1);
        EXPECT_EQ(g[k][2][1], v + 2);
        EXPECT_EQ(g[k + 1][2][1], v + 3);
    }
    const auto& vp = ctx->comp.VapourInteractionParams;
    EXPECT_EQ(vp[1][1][2], 13);
    EXPECT_EQ(vp[2][1][2], 14);
    EXPECT_EQ(vp[1][2][1], 15);
    EXPECT_EQ(vp[2][2][1], 16);

    EXPECT_DOUBLE_EQ(ctx->set.InitialStillAmount, 100.0);
    EXPECT_DOUBLE_EQ(ctx->set.StillChargeComposition[1], 0.4);
    EXPECT_DOUBLE_EQ(ctx->col.PreviousLiquidComposition[2][1], 0.6);
    for (int j = 1; j <= 12; ++j) EXPECT_EQ(ctx->col.MurphreeEfficiency[j], 1.0);
    EXPECT_EQ(ctx->col.MurphreeEfficiency[13], 0.0);
}

// An old lower-case input beside the workbench's newer upper-case one: the
// newer file is read, whichever spelling it has.
TEST(Nbeg2, NewestSpellingOfTheInputIsRead) {
    TempFolder dir;
    Input older = AugBinary();
    older.stages = 3;
    Input newer = AugBinary();
    newer.stages = 7;
    const auto now = fs::file_time_type::clock::now();
    for (const bool upperIsNewer : {true, false}) {
        const fs::path upper = dir.path() / "TO_BATCH.DAT", lower = dir.path() / "to_batch.dat";
        WriteRecords(upperIsNewer ? lower : upper, ToBatchRecords(older));
        WriteRecords(upperIsNewer ? upper : lower, ToBatchRecords(newer));
        fs::last_write_time(upperIsNewer ? lower : upper, now - std::chrono::hours(1));
        fs::last_write_time(upperIsNewer ? upper : lower, now);
        ScriptedScreen screen;
        auto ctx = MakeContext(dir.path(), screen);
        EXPECT_TRUE(Blank(Read(*ctx)));
        EXPECT_EQ(ctx->set.PositionCount, 9) << (upperIsNewer ? "upper" : "lower");
    }
}

TEST(Nbeg2, ModelCodes) {
    struct Case {
        int ge, vapour;
        int geModel, vapourModel;
    };
    const Case cases[] = {{0, 0, 1, 16}, {1, 1, 2, 1},   {2, 2, 3, 2},
                          {9, 0, 4, 16}, {21, 0, 5, 16}, {20, 0, 6, 16}};
    for (const Case& c : cases) {
        TempFolder dir;
        Input in = IdealBinary();
        in.ge = c.ge;
        in.vapour = c.vapour;
        in.pairs = {std::vector<double>(20, 1.0)};
        WriteInput(dir.path(), in);
        ScriptedScreen screen;
        auto ctx = MakeContext(dir.path(), screen);
        EXPECT_TRUE(Blank(Read(*ctx))) << c.ge;
        EXPECT_EQ(ctx->mod.GeModelCode, c.geModel) << c.ge;
        EXPECT_EQ(ctx->mod.VapourModelCode, c.vapourModel) << c.vapour;
        // Without interaction parameters (model 1) the vapour pairs stay 0.
        EXPECT_EQ(ctx->comp.VapourInteractionParams[1][1][2], c.vapour == 2 ? 1.0 : 0.0);
    }
}

TEST(Nbeg2, WilsonFlagIsStoredPlusOne) {
    // The flag is stored as file value + 1 without a check: only 0 (file -1)
    // selects the fixed Wilson volume.
    for (const int flag : {-1, 0, 1, 5}) {
        TempFolder dir;
        Input in = IdealBinary();
        in.comps[1].wilsonFlag = flag;
        WriteInput(dir.path(), in);
        ScriptedScreen screen;
        auto ctx = MakeContext(dir.path(), screen);
        EXPECT_TRUE(Blank(Read(*ctx))) << flag;
        EXPECT_TRUE(screen.boxes.empty()) << flag;
        EXPECT_EQ(ctx->comp.WilsonVolumeFlag[2], flag + 1);
    }
}

TEST(Nbeg2, GroupLinesWithCommasOrFixedColumns) {
    TempFolder dir;
    Input in = IdealBinary();
    in.ge = 20;
    in.comps[0].groups = {6009};
    in.comps[1].groups = {5009, 1011, 199};
    auto records = ToBatchRecords(in);
    // The first group line in fixed 6-column fields instead of commas.
    const auto it = std::find(records.begin(), records.end(), "1,6009");
    ASSERT_NE(it, records.end());
    *it = "     1  6009";
    WriteRecords(dir.path() / "TO_BATCH.DAT", records);
    ScriptedScreen screen;
    auto ctx = MakeContext(dir.path(), screen);
    EXPECT_TRUE(Blank(Read(*ctx)));
    const auto& g = ctx->comp.ComponentGroups;
    EXPECT_EQ(g[1][0], 1);
    EXPECT_EQ(g[1][1], 6009);
    EXPECT_EQ(g[2][0], 3);
    EXPECT_EQ(g[2][1], 5009);
    EXPECT_EQ(g[2][2], 1011);
    EXPECT_EQ(g[2][3], 199);
    // The tables of the parameter file are loaded: ACH (9) belongs to main group 3.
    EXPECT_EQ(ctx->uni.SubgroupMainGroup[9], 3);
}

TEST(Nbeg2, ReadFailures) {
    using Edit = std::function<void(Input&, std::vector<std::string>&)>;
    auto input = [](std::function<void(Input&)> f) -> Edit {
        return [f](Input& in, std::vector<std::string>&) { f(in); };
    };
    auto record = [](std::size_t k, std::string text) -> Edit {
        return [k, text](Input&, std::vector<std::string>& r) { r[k] = text; };
    };
    // The report names the line, what it holds and the value found there.
    auto at = [](int line, const std::string& what, const std::string& value) {
        return "to_batch.dat, Zeile " + std::to_string(line) + " (" + what + "): Wert \"" + value +
               "\" nicht zulässig";
    };
    const std::string flows = "Blasenfüllung der Komponente ";
    const struct {
        const char* what;
        Edit edit;
        std::string text;
    } cases[] = {
        {"no components", record(0, "0"), at(1, "Zahl der Komponenten", "0")},
        {"eleven components", record(0, "11"), at(1, "Zahl der Komponenten", "11")},
        {"gE code not listed", record(1, "3"), at(2, "gE-Modell", "3")},
        {"vapour code not listed", record(3, "5"), at(4, "Dampfmodell", "5")},
        {"no stages", record(6, "0"), at(7, "Zahl der theoretischen Böden", "0")},
        {"101 stages", record(6, "101"), at(7, "Zahl der theoretischen Böden", "101")},
        {"no time steps", record(9, "0"), at(10, "Zahl der Zeitschritte", "0")},
        {"no duration", record(10, ".0000000E+00"), at(11, "Destillationsdauer", ".0000000E+00")},
        {"no reflux", record(7, ".0000000E+00"), at(8, "Rücklaufverhältnis", ".0000000E+00")},
        {"negative pressure", record(4, "-.1013250E+03"), at(5, "Kopfdruck", "-.1013250E+03")},
        {"pressure not a number", record(4, "NaN"), at(5, "Kopfdruck", "NaN")},
        {"letters in a real", record(4, "abc"), at(5, "Kopfdruck", "abc")},
        {"letters in an integer", record(0, "2x"), at(1, "Zahl der Komponenten", "2x")},
        // A number followed by anything but blanks: the decimal comma is no
        // end of the field here, nor is a blank.
        {"decimal comma in the reflux ratio", record(7, "2,5"), at(8, "Rücklaufverhältnis", "2,5")},
        {"decimal comma in the stage count", record(6, "10,0"),
         at(7, "Zahl der theoretischen Böden", "10,0")},
        {"text after the stage count", record(6, "10 abc"),
         at(7, "Zahl der theoretischen Böden", "10 abc")},
        {"text after a real, beyond its field", record(4, ".1013250E+03              kPa"),
         at(5, "Kopfdruck", ".1013250E+03              kPa")},
        {"a sign alone", record(7, "-"), at(8, "Rücklaufverhältnis", "-")},
        {"a point alone", record(4, "."), at(5, "Kopfdruck", ".")},
        // An empty or blank record where a number belongs is damaged, not 0:
        // a binary parameter, the second still amount (the last record), a
        // stage count, a reflux ratio.
        {"empty binary parameter", record(77, ""), at(78, "Parameter des Paares 1-2", "")},
        {"blank binary parameter", record(77, "        "), at(78, "Parameter des Paares 1-2", "")},
        {"empty still amount", record(79, ""), at(80, flows + "2", "")},
        {"blank still amount", record(79, "        "), at(80, flows + "2", "")},
        {"still amount not a number", record(79, "nan"), at(80, flows + "2", "nan")},
        {"empty integer", record(6, ""), at(7, "Zahl der theoretischen Böden", "")},
        {"blank real", record(7, "   "), at(8, "Rücklaufverhältnis", "")},
        {"Wilson flag beyond 16 bits", record(31, "99999"),
         at(32, "Wilson-Volumen-Kennung der Komponente 1", "99999")},
        {"lower-case vapour-pressure code", record(33, "aug"),
         at(34, "Dampfdruckgleichung der Komponente 1", "aug")},
        {"unknown vapour-pressure code", record(33, "XYZ"),
         at(34, "Dampfdruckgleichung der Komponente 1", "XYZ")},
        {"file ends early", [](Input&, std::vector<std::string>& r) { r.pop_back(); },
         "to_batch.dat endet nach Zeile 79 (erwartet: Blasenfüllung der Komponente 2)"},
        {"empty file", [](Input&, std::vector<std::string>& r) { r.clear(); },
         "to_batch.dat endet nach Zeile 0 (erwartet: Zahl der Komponenten)"},
        {"no charge", input([](Input& in) {
             in.charge = {0.0, 0.0};
         }),
         "to_batch.dat, Zeile 79 bis 80: die Blase ist nicht gefüllt"},
        {"negative amount", input([](Input& in) {
             in.charge = {-1.0, 5.0};
         }),
         at(79, flows + "1", VbReal(-1.0))},
        {"residue not below the charge", input([](Input& in) { in.residue = 100.0; }),
         "to_batch.dat, Zeile 14 (Restmenge): 100 kmol nicht kleiner als die Blasenfüllung "
         "100 kmol"},
        {"eight group entries", input([](Input& in) {
             in.ge = 20;
             in.comps[0].groups = {1009, 1009, 1009, 1009, 1009, 1009, 1009, 1009};
         }),
         at(59, "UNIFAC-Gruppen der Komponente 1", "8,1009,1009,1009,1009,1009,1009,1009,1009")},
        // A negative drop per stage that leaves the still of 4 stages at
        // 101.325 - 4 * 30 kPa.
        {"pressure not positive in the still",
         [](Input&, std::vector<std::string>& r) {
             r[5] = VbReal(-30.0);
             r[6] = "4";
         },
         "to_batch.dat, Zeile 6 (Druckverlust je Boden): mit -30 kPa je Boden wäre der Druck in "
         "der Blase -18.675 kPa, nicht positiv"},
        {"iteration limit 0", record(15, "0"), at(16, "Iterationsgrenze", "0")},
        {"iteration limit below 0", record(15, "-5"), at(16, "Iterationsgrenze", "-5")},
        {"more time steps than the count field holds", record(9, "10000"),
         at(10, "Zahl der Zeitschritte", "10000")},
        {"more fractions than the tables hold", record(8, "101"),
         at(9, "Zahl der Fraktionen", "101") + " (verlangt: höchstens 100)"},
        {"unit code 4", record(2, "4"),
         at(3, "Einheit der Parameter", "4") + " (verlangt: 0, 1, 2 oder 3)"},
        {"unit code -1", record(2, "-1"),
         at(3, "Einheit der Parameter", "-1") + " (verlangt: 0, 1, 2 oder 3)"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        Input in = IdealBinary();
        std::vector<std::string> records = ToBatchRecords(in);
        ASSERT_EQ(records[31], "-1");  // Wilson flag of component 1
        ASSERT_EQ(records[33], "ALP");
        c.edit(in, records);
        if (in.charge != IdealBinary().charge || in.residue != IdealBinary().residue || in.ge != 0)
            records = ToBatchRecords(in);
        WriteRecords(dir.path() / "TO_BATCH.DAT", records);
        ScriptedScreen screen;
        auto ctx = MakeContext(dir.path(), screen);
        const std::string message = Read(*ctx);
        EXPECT_EQ(message.substr(0, 2), "-1") << c.what;
        ASSERT_EQ(screen.boxes.size(), 1u) << c.what;
        EXPECT_EQ(screen.boxes[0].caption, "Fehler beim Lesen der Datei: ") << c.what;
        EXPECT_EQ(screen.boxes[0].text, c.text) << c.what;
        EXPECT_EQ(screen.boxes[0].buttons, batchsim::BoxButtons::Ok);
    }
}

// The file has exactly the lines its counts call for: a line too many
// anywhere shifts what follows it, and the line left over at the end is
// refused with its number and text; blank lines after the last are nothing.
TEST(Nbeg2, LinesBeyondWhatTheCountsCallForAreRefused) {
    const std::vector<std::string> original = ToBatchRecords(IdealBinary());
    // 16 header lines, 2 x 21 component lines, 20 pair lines, 2 amounts.
    ASSERT_EQ(original.size(), 80u);
    const auto beyond = [](int line, const std::string& value) {
        return "to_batch.dat, Zeile " + std::to_string(line) + ": Wert \"" + value +
               "\" nach dem Ende der Eingabe";
    };
    const struct {
        const char* what;
        std::function<void(std::vector<std::string>&)> edit;
        std::string text;  // empty: read
    } cases[] = {
        // Toluene's last Antoine coefficient twice: the pair block and the
        // charge move down by one, toluene's amount is left over.
        {"line 58 doubled", [](auto& r) { r.insert(r.begin() + 58, r[57]); },
         beyond(81, VbReal(50.0))},
        // One component: its block ends at line 37, its amount is line 38.
        {"line 1 from 2 to 1", [](auto& r) { r[0] = "1"; }, beyond(39, original[38])},
        {"a number after the last line", [](auto& r) { r.push_back("1"); }, beyond(81, "1")},
        {"text after blank lines",
         [](auto& r) {
             r.insert(r.end(), {"", "  ", "Ende"});
         },
         beyond(83, "Ende")},
        // The pressure drop twice: the stage count's line holds a real.
        {"a header line doubled", [](auto& r) { r.insert(r.begin() + 5, r[5]); },
         "to_batch.dat, Zeile 7 (Zahl der theoretischen Böden): Wert \".0000000E+00\" nicht "
         "zulässig"},
        {"blank lines at the end",
         [](auto& r) {
             r.insert(r.end(), {"", "   "});
         },
         ""},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        std::vector<std::string> records = original;
        c.edit(records);
        WriteRecords(dir.path() / "TO_BATCH.DAT", records);
        ScriptedScreen screen;
        auto ctx = MakeContext(dir.path(), screen);
        const std::string message = Read(*ctx);
        if (c.text.empty()) {
            EXPECT_TRUE(Blank(message)) << c.what;
            EXPECT_TRUE(screen.boxes.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(message.substr(0, 2), "-1") << c.what;
        ASSERT_EQ(screen.boxes.size(), 1u) << c.what;
        EXPECT_EQ(screen.boxes[0].caption, "Fehler beim Lesen der Datei: ") << c.what;
        EXPECT_EQ(screen.boxes[0].text, c.text) << c.what;
    }
}

// Values the fields cannot hold, or outside what they mean, are refused with
// their line and value before anything is computed.
TEST(Nbeg2, ValuesBeyondTheirFieldsAreRefused) {
    const std::string single = " (außerhalb des Bereichs einfach genauer Zahlen)";
    const std::string tolerance = " (verlangt: mindestens 1E-20 und kleiner als 0.1)";
    const auto at = [](int line, const std::string& what, const std::string& value) {
        return "to_batch.dat, Zeile " + std::to_string(line) + " (" + what + "): Wert \"" + value +
               "\" nicht zulässig";
    };
    const std::string groups = "UNIFAC-Gruppen der Komponente 1";
    const struct {
        const char* what;
        int ge;
        std::size_t record;  // from 0
        std::string value;
        std::string text;  // empty: read
    } cases[] = {
        {"tolerance 1", 0, 14, ".1000000E+01", at(15, "Toleranz", ".1000000E+01") + tolerance},
        {"tolerance 0.1", 0, 14, "0.1", at(15, "Toleranz", "0.1") + tolerance},
        {"tolerance 1e300", 0, 14, "1e300", at(15, "Toleranz", "1e300") + single},
        {"tolerance 0", 0, 14, "0", at(15, "Toleranz", "0") + tolerance},
        {"tolerance 0.099", 0, 14, "0.099", ""},
        {"tolerance 1e-8", 0, 14, ".1000000E-07", ""},
        // Below what double precision can tell from no correction at all.
        {"tolerance 1e-20", 0, 14, ".1000000E-19", ""},
        {"tolerance 1e-21", 0, 14, ".1000000E-20", at(15, "Toleranz", ".1000000E-20") + tolerance},
        {"100 fractions", 0, 8, "100", ""},
        {"unit code 3 (K)", 2, 2, "3", ""},
        {"unit code 0 (J/mol)", 2, 2, "0", ""},
        {"pressure 1e308", 0, 4, "1e308", at(5, "Kopfdruck", "1e308") + single},
        {"reflux 1e308", 0, 7, "1e308", at(8, "Rücklaufverhältnis", "1e308") + single},
        {"reflux 3.4e38", 0, 7, "3.4e38", ""},
        {"reflux 3.5e38", 0, 7, "3.5e38", at(8, "Rücklaufverhältnis", "3.5e38") + single},
        {"Antoine B -1e39", 0, 35, "-1e39",
         at(36, "Dampfdruckkoeffizienten der Komponente 1", "-1e39") + single},
        {"binary parameter 1e308", 0, 58, "1e308",
         at(59, "Parameter des Paares 1-2", "1e308") + single},
        // Lines 59 and 60 hold the group lists of modified UNIFAC.
        {"group count 0", 20, 58, "0", at(59, groups, "0")},
        {"group count empty", 20, 58, "", at(59, groups, "")},
        {"group count empty before entries", 20, 58, ",1009", at(59, groups, ",1009")},
        {"a group entry counted 0 times", 20, 58, "1,0009", at(59, groups, "1,0009")},
        {"an entry beyond the count", 20, 58, "1,1009,1001", at(59, groups, "1,1009,1001")},
        {"one group", 20, 58, "1,1009", ""},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        Input in = IdealBinary();
        in.ge = c.ge;
        std::vector<std::string> records = ToBatchRecords(in);
        records[c.record] = c.value;
        WriteRecords(dir.path() / "TO_BATCH.DAT", records);
        ScriptedScreen screen;
        auto ctx = MakeContext(dir.path(), screen);
        const std::string message = Read(*ctx);
        if (c.text.empty()) {
            EXPECT_TRUE(Blank(message)) << c.what;
            EXPECT_TRUE(screen.boxes.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(message.substr(0, 2), "-1") << c.what;
        ASSERT_EQ(screen.boxes.size(), 1u) << c.what;
        EXPECT_EQ(screen.boxes[0].text, c.text) << c.what;
    }
}

TEST(Nbeg2, GroupEntriesNameSubgroupsOfTheTables) {
    struct Case {
        std::vector<int> groups;
        bool accepted;
    };
    const Case cases[] = {
        {{6121}, false},         // subgroup 121
        {{6000}, false},         // subgroup 0
        {{1009, -5009}, false},  // negative entry
        {{9}, false},            // subgroup 9 counted 0 times
        {{1120}, true},          // the last subgroup
        {{6199}, true},          // no UNIFAC assignment: reported when the model runs
    };
    for (const auto& c : cases) {
        TempFolder dir;
        Input in = IdealBinary();
        in.ge = 20;
        in.comps[0].groups = c.groups;
        WriteInput(dir.path(), in);
        ScriptedScreen screen;
        auto ctx = MakeContext(dir.path(), screen);
        const std::string message = Read(*ctx);
        EXPECT_EQ(Blank(message), c.accepted) << c.groups.back();
        if (!c.accepted) {
            ASSERT_EQ(screen.boxes.size(), 1u);
            EXPECT_EQ(screen.boxes[0].caption, "Fehler beim Lesen der Datei: ");
        }
    }
    // 9999 time steps are the most the result file can number.
    TempFolder dir;
    Input in = IdealBinary();
    in.steps = 9999;
    in.maxIterations = 1;
    WriteInput(dir.path(), in);
    ScriptedScreen screen;
    auto ctx = MakeContext(dir.path(), screen);
    EXPECT_TRUE(Blank(Read(*ctx)));
}

TEST(Nbeg2, OtherReports) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&, Input&, BatchContext&)> prepare;
        std::string caption, text;
    };
    const Case cases[] = {
        {"no input file",
         [](const fs::path& d, Input&, BatchContext&) { fs::remove(d / "TO_BATCH.DAT"); },
         "kann die Datei nicht finden: ", "to_batch.dat"},
        {"Redlich-Kister", [](const fs::path&, Input& in, BatchContext&) { in.ge = 4; }, "OK",
         "Redlich-Kister nicht implementiert!!"},
        {"no modified UNIFAC parameters",
         [](const fs::path&, Input& in, BatchContext& ctx) {
             in.ge = 20;
             ctx.programDir.clear();
         },
         "Fehler beim Öffnen der Datei: ", "modunif4b.par"},
        {"no UNIFAC parameters",
         [](const fs::path&, Input& in, BatchContext& ctx) {
             in.ge = 21;
             ctx.programDir = "/nonexistent";
         },
         "Fehler beim Öffnen der Datei: ", "ounif1.par"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        ScriptedScreen screen;
        auto ctx = MakeContext(dir.path(), screen);
        Input in = IdealBinary();
        WriteInput(dir.path(), in);
        c.prepare(dir.path(), in, *ctx);
        if (fs::exists(dir.path() / "TO_BATCH.DAT")) WriteInput(dir.path(), in);
        EXPECT_EQ(Read(*ctx).substr(0, 2), "-1") << c.what;
        ASSERT_EQ(screen.boxes.size(), 1u) << c.what;
        EXPECT_EQ(screen.boxes[0].caption, c.caption) << c.what;
        EXPECT_EQ(screen.boxes[0].text, c.text) << c.what;
    }
}

TEST(Nbeg2, UnreadableParameterFileIsReportedWithItsText) {
    TempFolder dir;
    Input in = IdealBinary();
    in.ge = 20;
    WriteInput(dir.path(), in);
    WriteRecords(dir.path() / "modunif4b.par", {"   1", "  x  y    abc"});
    ScriptedScreen screen;
    auto ctx = MakeContext(dir.path(), screen);
    const std::string message = Read(*ctx);
    EXPECT_FALSE(Blank(message));
    ASSERT_EQ(screen.boxes.size(), 1u);
    EXPECT_EQ(message.substr(0, screen.boxes[0].text.size()), screen.boxes[0].text);
    EXPECT_FALSE(screen.boxes[0].text.empty());
}

}  // namespace
