// Batch exchange: "TO_BATCH.DAT" as OSTRELBATCH reads it, a benzene-toluene
// run of the real simulator read back, the result readers' edge cases, the
// graphs and the distillation protocol.
#include "wbcore/batchexchange.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/fortranio.h"
#include "common/textfile.h"
#include "exchange_test_support.h"
#include "test_support.h"
#include "thermo/tests/solver_test_support.h"
#include "wbcore/workbench_state.h"

namespace {

using wbcore::WorkbenchState;

WorkbenchState BenzeneToluene() {
    WorkbenchState ws;
    ws.thermo = solvertest::MakeGammaPhi({solvertest::kBenzene, solvertest::kToluene},
                                         common::kIdealLiquid, common::kIdealGas);
    auto& m = ws.thermo.mix;
    m.CriticalDensity[1] = 305, m.CriticalDensity[2] = 292;
    m.ComponentInfo[1].UniquacR = 3.1878f, m.ComponentInfo[1].UniquacQ = 2.4f;
    m.ComponentInfo[2].UniquacR = 3.9228f, m.ComponentInfo[2].UniquacQ = 2.968f;
    m.ComponentInfo[1].Name = "Benzol";
    m.ComponentInfo[2].Name = "Toluol";
    m.WilsonVolumes[1] = 89.4f, m.WilsonVolumes[2] = 106.8f;
    m.BoilingTemperature[1] = 353.2f, m.BoilingTemperature[2] = 383.8f;
    m.FeedAmounts.assign(3, 0.0f);
    m.FeedAmounts[1] = m.FeedAmounts[2] = 50;
    ws.FixedPressure = solvertest::kAtm;
    ws.TOutOffset = 273.15;
    ws.BatchStageCount = 5;
    ws.BatchRefluxRatio = 2;
    ws.BatchDuration = 1;
    ws.BatchResiduePercent = 5;
    ws.BatchFractionCount = 2;
    ws.BatchTimeSteps = 50;
    ws.BatchMaxIterations = 500;
    ws.BatchTolerance = 1e-6f;
    return ws;
}

using wbtest::CrlfLines;

TEST(BatchInput, WilsonPairWithoutFractionsHasEightyLines) {
    WorkbenchState ws = BenzeneToluene();
    ws.thermo.models.GEModel = common::kWilson;
    ws.thermo.models.WilsonUnit = 3;
    ws.BatchFractionCount = 0;
    ws.BatchDuration = 0;
    ws.BatchResiduePercent = 1;
    ws.BatchMaxIterations = 0;
    ws.thermo.mix.FeedAmounts[1] = 3, ws.thermo.mix.FeedAmounts[2] = 7;
    wbcore::BatchWindowVars v;
    std::string text, error;
    ASSERT_TRUE(wbcore::BatchInputText(ws, v, text, error));
    const auto l = CrlfLines(text);
    ASSERT_EQ(l.size(), 80u);
    EXPECT_EQ(l[1], " 1");
    EXPECT_EQ(l[2], " 3");
    EXPECT_EQ(l[8], " 1");
    EXPECT_EQ(l[10], ".1000000E+03");
    EXPECT_EQ(l[13], ".1000000E+00");
    EXPECT_EQ(l[15], " 500");
    EXPECT_EQ(ws.BatchMaxIterations, 500);
    EXPECT_FLOAT_EQ(v.ResidueAmount, 0.1f);
    EXPECT_EQ(l[16 + 17], "ALP");
    EXPECT_EQ(l[16 + 15], "-1");
}

TEST(BatchInput, UnwritableFolderIsAnError) {
    WorkbenchState ws = BenzeneToluene();
    wbcore::BatchWindowVars v;
    std::string error;
    EXPECT_FALSE(wbcore::WriteBatchInput(ws, v, "/nonexistent/folder", error));
    EXPECT_FALSE(error.empty());
}

TEST(BatchInput, GroupLines) {
    EXPECT_EQ(wbcore::BatchGroupLine("01001,02002,00000,00000,00000,00000,00000"), "2,01001,02002");
    EXPECT_EQ(wbcore::BatchGroupLine("01001,01002,01003,01004,01005,01006,01007"),
              "7,01001,01002,01003,01004,01005,01006,01007");
    EXPECT_EQ(wbcore::BatchGroupLine("00000,00000,00000,00000,00000,00000,00000"), "");
    WorkbenchState ws = BenzeneToluene();
    ws.thermo.models.GEModel = common::kUnifac;
    ws.thermo.mix.ComponentInfo[1].UnifacGroups = "06009,00000,00000,00000,00000,00000,00000";
    wbcore::BatchWindowVars v;
    std::string text, error;
    EXPECT_FALSE(wbcore::BatchInputText(ws, v, text, error));  // toluene has no groups
    EXPECT_FALSE(error.empty());
    ws.thermo.models.GEModel = common::kUniquac;  // UNIQUAC: no group lines at all
    ASSERT_TRUE(wbcore::BatchInputText(ws, v, text, error));
    EXPECT_EQ(CrlfLines(text).size(), 16u + 2 * 21 + 20 + 2);
}

// Published normal boiling points: benzene 80.1 °C, toluene 110.6 °C.
TEST(BatchInput, TemperatureEstimatesFromTheExtremeBoilers) {
    WorkbenchState ws = BenzeneToluene();
    wbcore::BatchWindowVars v;
    wbcore::BatchTemperatureEstimates(ws, v);
    EXPECT_EQ(v.HeadTEstimate, 80);
    EXPECT_EQ(v.BottomTEstimate, 110);
    // Highest normal boiler with the lower saturation temperature: 60 / 80.
    ws.thermo.mix.BoilingTemperature[1] = 400;
    wbcore::BatchTemperatureEstimates(ws, v);
    EXPECT_EQ(v.HeadTEstimate, 60);
    EXPECT_EQ(v.BottomTEstimate, 80);
}

TEST(BatchInput, DefaultsOnlyReplaceZeros) {
    WorkbenchState ws;
    ws.BatchStageCount = 7;
    wbcore::ApplyBatchDefaults(ws);
    EXPECT_EQ(ws.BatchStageCount, 7);
    EXPECT_EQ(ws.BatchRefluxRatio, 1);
    EXPECT_EQ(ws.BatchResiduePercent, 1);
    EXPECT_EQ(ws.BatchFractionCount, 5);
    EXPECT_EQ(ws.BatchTimeSteps, 100);
    EXPECT_EQ(ws.BatchMaxIterations, 500);
    EXPECT_FLOAT_EQ(ws.BatchTolerance, 1e-4f);
}

// The checks of the batch window's input: the first failing one refuses with
// its message and tab; warnings let the run go on.
TEST(BatchInput, ChecksRefuseInOrderAndWarn) {
    const WorkbenchState ws = BenzeneToluene();
    wbcore::BatchInput good;
    good.MaxIterations = 500, good.Tolerance = 1e-4f, good.StageCount = 10;
    good.RefluxRatio = 2, good.ResiduePercent = 5, good.FractionCount = 2, good.TimeSteps = 120;
    struct Case {
        void (*change)(wbcore::BatchInput&);
        const char* refusal;
        int tab;
    };
    const Case cases[] = {
        {[](wbcore::BatchInput& in) { in.StageCount = 0; },
         "die Zahl der theoretischen Böden muss zwischen 1 und 100 liegen", 0},
        {[](wbcore::BatchInput& in) { in.StageCount = 101; },
         "die Zahl der theoretischen Böden muss zwischen 1 und 100 liegen", 0},
        // The stage count is checked before the reflux ratio.
        {[](wbcore::BatchInput& in) { in.StageCount = 0, in.RefluxRatio = 0; },
         "die Zahl der theoretischen Böden muss zwischen 1 und 100 liegen", 0},
        {[](wbcore::BatchInput& in) { in.RefluxRatio = 0; },
         "noch kein Rücklaufverhältnis angegeben", 0},
        {[](wbcore::BatchInput& in) { in.RefluxRatio = -1; },
         "noch kein Rücklaufverhältnis angegeben", 0},
        {[](wbcore::BatchInput& in) { in.ResiduePercent = 0; },
         "Restgehalt muss zwischen 1 und 99 % liegen", -1},
        {[](wbcore::BatchInput& in) { in.ResiduePercent = 100; },
         "Restgehalt muss zwischen 1 und 99 % liegen", -1},
        {[](wbcore::BatchInput& in) { in.FractionCount = -1; },
         "die Zahl der Kopffraktionen darf nicht negativ sein", 0},
        // OSTRELBATCH refuses more fractions than it can book.
        {[](wbcore::BatchInput& in) { in.FractionCount = 101; },
         "die Zahl der Kopffraktionen darf höchstens 100 betragen", 0},
        {[](wbcore::BatchInput& in) { in.TimeSteps = 0; },
         "die Zahl der Zeitschritte muss zwischen 1 und 9999 liegen", -1},
        {[](wbcore::BatchInput& in) { in.TimeSteps = 10000; },
         "die Zahl der Zeitschritte muss zwischen 1 und 9999 liegen", -1},
    };
    for (const Case& c : cases) {
        wbcore::BatchInput in = good;
        c.change(in);
        const wbcore::BatchInputCheck check = wbcore::CheckBatchInput(ws, in);
        EXPECT_FALSE(check.ok) << c.refusal;
        EXPECT_EQ(check.refusal, c.refusal);
        EXPECT_EQ(check.tab, c.tab) << c.refusal;
        EXPECT_FALSE(check.showFilling);
    }

    WorkbenchState empty = ws;
    empty.thermo.mix.FeedAmounts[1] = empty.thermo.mix.FeedAmounts[2] = 0;
    const wbcore::BatchInputCheck noFill = wbcore::CheckBatchInput(empty, good);
    EXPECT_EQ(noFill.refusal, "noch keine Angaben zur Füllung der Destillationsblase");
    EXPECT_EQ(noFill.tab, 1);
    EXPECT_TRUE(noFill.showFilling);

    // The simulator computes the vapour as an ideal gas or by the virial
    // equation; an equation of state is refused first, whatever else the
    // input lacks, and no tab or dialog is brought up.
    for (const int vapour : {0, 1, 2, 3, 4, 5, 7}) {
        WorkbenchState v = empty;
        v.thermo.models.VapourModel = vapour;
        const wbcore::BatchInputCheck check = wbcore::CheckBatchInput(v, good);
        EXPECT_FALSE(check.ok) << vapour;
        if (vapour <= 2) {
            EXPECT_EQ(check.refusal, noFill.refusal) << vapour;
            continue;
        }
        const char* names[] = {"CEOS Redlich/Kwong", "CEOS Soave/Redlich/Kwong",
                               "CEOS Peng/Robinson", "", "Code 7"};
        EXPECT_EQ(check.refusal,
                  std::string("Für die Batch-Destillation ist die Dampfphasenkorrektur\r\n\"") +
                      names[vapour - 3] +
                      "\" nicht implementiert;\r\ndie Batch-Simulation rechnet die Dampfphase "
                      "nur ideal\r\noder mit der Virialgleichung.\r\nWählen Sie im Fenster "
                      "\"Modelle\" ein anderes Modell. ");
        EXPECT_EQ(check.tab, -1) << vapour;
        EXPECT_FALSE(check.showFilling) << vapour;
    }

    const std::pair<int, std::vector<std::string>> warned[] = {
        {100, {}},
        {300, {}},
        {99, {"geringere Schrittzahl bedeutet ungenauere Berechnung"}},
        {301, {"hohe Schrittzahl bedeutet hohe Rechenzeit"}},
    };
    for (const auto& [steps, warnings] : warned) {
        wbcore::BatchInput in = good;
        in.TimeSteps = steps;
        const wbcore::BatchInputCheck check = wbcore::CheckBatchInput(ws, in);
        EXPECT_TRUE(check.ok) << steps;
        EXPECT_EQ(check.warnings, warnings) << steps;
    }
    // As many fractions as OSTRELBATCH books, and none, are taken.
    for (const int fractions : {0, 100}) {
        wbcore::BatchInput in = good;
        in.FractionCount = fractions;
        EXPECT_TRUE(wbcore::CheckBatchInput(ws, in).ok) << fractions;
    }
    for (float tol : {0.0f, -1.0f}) {
        wbcore::BatchInput in = good;
        in.Tolerance = tol;
        EXPECT_FLOAT_EQ(wbcore::CheckBatchInput(ws, in).input.Tolerance, 1e-5f);
    }
}

// Only a checked input goes into the session; the window's protocol row is
// sized for the fractions: n + (n + 5) f + 2 = 2 + 7 * 3 + 2 = 25.
TEST(BatchInput, ApplyWritesTheSettingsAndSizesTheRecord) {
    WorkbenchState ws = BenzeneToluene();
    std::vector<float> row(4, 7.0f);
    wbcore::BatchInput in;
    in.MaxIterations = 800, in.Tolerance = 1e-3f, in.HeadTEstimate = 79, in.BottomTEstimate = 109;
    in.StageCount = 12, in.PressureDrop = 0.5f, in.RefluxRatio = 3, in.Duration = 2;
    in.ResiduePercent = 4, in.FractionCount = 3, in.TimeSteps = 150;
    wbcore::BatchWindowVars vars;
    wbcore::ApplyBatchInput(ws, vars, in, row);
    EXPECT_EQ(ws.BatchMaxIterations, 800);
    EXPECT_FLOAT_EQ(ws.BatchTolerance, 1e-3f);
    EXPECT_EQ(vars.HeadTEstimate, 79);
    EXPECT_EQ(vars.BottomTEstimate, 109);
    EXPECT_EQ(ws.BatchStageCount, 12);
    EXPECT_FLOAT_EQ(ws.BatchPressureDrop, 0.5f);
    EXPECT_EQ(ws.BatchRefluxRatio, 3);
    EXPECT_EQ(ws.BatchDuration, 2);
    EXPECT_EQ(ws.BatchResiduePercent, 4);
    EXPECT_EQ(ws.BatchFractionCount, 3);
    EXPECT_EQ(ws.BatchTimeSteps, 150);
    EXPECT_EQ(ws.DistLogRecordLength, 25);
    EXPECT_EQ(row, std::vector<float>(26, 0.0f));
}

// The batch window's run: the input written with the temperature estimates,
// the simulator run in folder, its table read back.
void RunAndRead(WorkbenchState& ws, const std::filesystem::path& folder, wbcore::BatchResults& r) {
    ASSERT_TRUE(wbtest::ProgramBuilt("ostrelbatch"));
    wbcore::BatchWindowVars v;
    wbcore::BatchTemperatureEstimates(ws, v);
    std::string error;
    ASSERT_TRUE(wbcore::WriteBatchInput(ws, v, folder, error)) << error;
    ASSERT_EQ(wbtest::RunInFolder("ostrelbatch", folder), 0);
    ASSERT_TRUE(wbcore::ReadBatchResultTable(ws, folder, r));
}

// The simulator reads the written file; the result comes back with a mass
// balance that closes: 95 % of the 100 kmol charge leaves as distillate.
TEST(BatchRoundTrip, BenzeneTolueneRunReadBack) {
    wbtest::TempDir dir;
    WorkbenchState ws = BenzeneToluene();
    wbcore::BatchResults r;
    ASSERT_NO_FATAL_FAILURE(RunAndRead(ws, dir.path(), r));
    ASSERT_EQ(r.Rows, 50);
    // Times scaled by 95 %: the last step at 0.95 h.
    EXPECT_NEAR(r.ResultTime[50], 0.95, 1e-4);
    // Benzene is enriched at the head; head temperatures lie between the
    // boiling points, below the still's.
    EXPECT_GT(r.HeadComposition(0, 1), r.BottomComposition(0, 1));
    EXPECT_GT(r.HeadTemperature[1], 80.0);
    EXPECT_LT(r.HeadTemperature[1], r.BottomTemperature[1]);
    EXPECT_LT(r.BottomTemperature[50], 110.7);
    std::vector<float> rec(static_cast<std::size_t>(2 + 7 * 2 + 2) + 1, 0.0f);
    ws.TOutOffset = 0;
    EXPECT_EQ(wbcore::ReadBatchFractions(ws, dir.path(), rec), 2);
    EXPECT_NEAR(rec[4 + 5] + rec[4 + 7 + 5], 95.0, 0.5);
    EXPECT_NEAR(rec[4 + 6] + rec[4 + 7], 1.0, 1e-4);  // x1 + x2 of fraction 1
    EXPECT_GT(rec[4 + 1], 353.0);                     // still T at the start, in K
    EXPECT_GT(rec[4 + 1], rec[4 + 2]);
    std::string list;
    ASSERT_TRUE(wbcore::ReadBatchFractionList(dir.path(), list));
    EXPECT_NE(list.find("Fraktion(   2)"), std::string::npos);
    EXPECT_NE(list.find("°C"), std::string::npos);
    // Graphs: temperatures in the display unit, series per component.
    wbcore::BatchCurves curves;
    ASSERT_TRUE(wbcore::PrepareBatchGraph(ws, r, 2, curves));
    EXPECT_EQ(ws.DiagramType, thermo::kBatchTemperatures);
    EXPECT_EQ(curves.DiagramType, thermo::kBatchTemperatures);
    EXPECT_GT(curves.TMin, 353.0f);
    EXPECT_EQ(curves.Data(1, 50).Y, r.BottomTemperature[50]);
    ASSERT_TRUE(wbcore::PrepareBatchGraph(ws, r, 1, curves));
    EXPECT_EQ(ws.DiagramType, thermo::kBatchBottom);
    EXPECT_EQ(curves.DiagramType, thermo::kBatchBottom);
    EXPECT_EQ(curves.Data(0, 7).X, r.ResultTime[7]);
    EXPECT_FALSE(wbcore::PrepareBatchGraph(ws, r, 3, curves));
}

// At a reflux of 1E+4 over 10 stages the still loses its benzene to far below
// 1E-99 long before the run ends. Each row read back is a composition that
// sums to one, the benzene of those rows zero: no field is read as the
// mantissa of a number whose exponent the reader missed.
TEST(BatchRoundTrip, TracesBelowTheExponentRangeReadAsZero) {
    wbtest::TempDir dir;
    WorkbenchState ws = BenzeneToluene();
    ws.BatchStageCount = 10;
    ws.BatchRefluxRatio = 1e4f;
    ws.BatchTimeSteps = 100;
    ws.BatchDuration = 10;
    ws.BatchResiduePercent = 1;
    ws.BatchTolerance = 1e-4f;
    wbcore::BatchResults r;
    ASSERT_NO_FATAL_FAILURE(RunAndRead(ws, dir.path(), r));
    ASSERT_EQ(r.Rows, 100);
    int withoutBenzene = 0;
    for (int row = 1; row <= r.Rows; ++row) {
        EXPECT_NEAR(r.HeadComposition(0, row) + r.HeadComposition(1, row), 1.0, 2e-6) << row;
        EXPECT_NEAR(r.BottomComposition(0, row) + r.BottomComposition(1, row), 1.0, 2e-6) << row;
        if (r.BottomComposition(0, row) == 0.0f) ++withoutBenzene;
    }
    EXPECT_GT(withoutBenzene, 0);
    // The file holds no exponent without its letter.
    std::ifstream in(dir.path() / "from_batch.dat", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t p = 8; p < text.size(); ++p)
        if ((text[p] == '+' || text[p] == '-') &&
            std::isdigit(static_cast<unsigned char>(text[p - 1])))
            ADD_FAILURE() << "exponent without letter: " << text.substr(p - 8, 13);
}

// Fortran writes a three-digit exponent without its letter; such a field of
// an older file is read with its exponent, never as its mantissa alone.
TEST(BatchResult, ExponentWithoutLetterIsReadWithIt) {
    WorkbenchState ws = BenzeneToluene();
    ws.BatchResiduePercent = 0;
    ws.BatchTimeSteps = 1;
    wbtest::TempDir dir;
    {
        std::ofstream(dir.path() / "from_batch.dat")
            << "\r\n  title\r\n$T\r\n   2,   1\r\n"
               "  1,  0.100000E+00,  0.369790-100,  0.100000E+01,  0.369790-100,  0.100000E+01, "
               " 0.31008-104,  0.100000E+01,  0.802000E+02,  0.110600E+03,  0.990000E+02,  "
               "0.100000E+01,  0.000000E+00\r\n\r\n        E N D E R G E B N I S\r\n";
    }
    wbcore::BatchResults r;
    ASSERT_TRUE(wbcore::ReadBatchResultTable(ws, dir.path(), r));
    ASSERT_EQ(r.Rows, 1);
    EXPECT_EQ(r.HeadComposition(0, 1), 0.0f);
    EXPECT_EQ(r.BottomComposition(0, 1), 0.0f);
    EXPECT_EQ(r.BottomComposition(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(r.BottomTemperature[1], 110.6f);
}

// A hand-made result file: 1000 steps print "***" as step number, the count
// field of more than 9999 steps "****".
std::string ResultFile(int rows, const std::string& count, bool final) {
    std::string t = "\r\n  title\r\n$T\r\n   2," + count + "\r\n";
    for (int k = 1; k <= rows; ++k) {
        t += k > 999 ? "***" : common::FormatI(k, 3);
        const double time = 0.01 * k;
        for (double v : {time, 0.6, 0.4, 0.6, 0.4, 0.3, 0.7, 80.5, 95.0, 1.0, 2.0, 0.0})
            t += ", " + common::FormatE(v, 13, 6);
        t += "\r\n";
    }
    if (final) t += "\r\n        E N D E R G E B N I S\r\n";
    return t;
}

TEST(BatchResult, RowsByPositionAndFinalBlockRequired) {
    WorkbenchState ws = BenzeneToluene();
    ws.BatchResiduePercent = 10;
    wbtest::TempDir dir;
    wbcore::BatchResults r;
    EXPECT_FALSE(wbcore::ReadBatchResultTable(ws, dir.path(), r));  // no file
    ws.BatchTimeSteps = 1002;
    { std::ofstream(dir.path() / "from_batch.dat") << ResultFile(1002, "1002", true); }
    ASSERT_TRUE(wbcore::ReadBatchResultTable(ws, dir.path(), r));
    EXPECT_EQ(r.Rows, 1002);
    EXPECT_NEAR(r.ResultTime[1002], 0.9 * 10.02, 1e-3);
    EXPECT_FLOAT_EQ(r.BottomComposition(1, 1002), 0.7f);
    { std::ofstream(dir.path() / "from_batch.dat") << ResultFile(5, "****", true); }
    ASSERT_TRUE(wbcore::ReadBatchResultTable(ws, dir.path(), r));
    EXPECT_EQ(r.Rows, 5);
    // A time of 5 h with 10 % residue is stored at 4.5 h.
    EXPECT_NEAR(r.ResultTime[5], 0.045, 1e-6);
    { std::ofstream(dir.path() / "from_batch.dat") << ResultFile(5, "   5", false); }
    EXPECT_FALSE(wbcore::ReadBatchResultTable(ws, dir.path(), r));
    { std::ofstream(dir.path() / "from_batch.dat") << ResultFile(4, "   5", true); }
    EXPECT_FALSE(wbcore::ReadBatchResultTable(ws, dir.path(), r));
}

// Counts the run cannot have produced and values that overflow once scaled
// are read failures, and the results read before stay.
TEST(BatchResult, ImpossibleCountsAndValuesAreRefused) {
    WorkbenchState ws = BenzeneToluene();  // a run of 50 steps
    ws.BatchResiduePercent = 10;
    wbtest::TempDir dir;
    const auto withTime = [](std::string text, const char* time) {
        const std::string first = common::FormatE(0.01, 13, 6);
        text.replace(text.find(first), first.size(), time);
        return text;
    };
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"count 1E+30", ResultFile(5, "1E+30", true)},
        {"negative count", ResultFile(5, "  -5", true)},
        {"count not whole", ResultFile(5, " 5.5", true)},
        {"count beyond the run's steps", ResultFile(51, "  51", true)},
        {"rows beyond the run's steps", ResultFile(51, "****", true)},
        {"time infinite once scaled", withTime(ResultFile(5, "   5", true), " 3.000000E+38")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wbcore::BatchResults r;
        r.Rows = 7;
        { std::ofstream(dir.path() / "from_batch.dat") << c.file; }
        EXPECT_FALSE(wbcore::ReadBatchResultTable(ws, dir.path(), r));
        EXPECT_EQ(r.Rows, 7);
    }
    // The same file with a plain time is read.
    wbcore::BatchResults r;
    { std::ofstream(dir.path() / "from_batch.dat") << ResultFile(50, "  50", true); }
    EXPECT_TRUE(wbcore::ReadBatchResultTable(ws, dir.path(), r));
}

TEST(BatchGraph, MassFractionsAndTemperatureRange) {
    WorkbenchState ws = BenzeneToluene();
    ws.thermo.mix.MolarMass[1] = 18, ws.thermo.mix.MolarMass[2] = 46;
    wbcore::BatchResults r;
    r.Rows = 2;
    r.ResultTime = {0, 1, 2};
    r.HeadComposition.resize(1, 2);
    r.HeadComposition(0, 1) = r.HeadComposition(1, 1) = 0.5f;
    r.HeadTemperature = {0, 78, 80};
    r.BottomTemperature = {0, 80, 100};
    ws.CompositionBasis = wbcore::kMassFractions;
    wbcore::BatchCurves curves;
    ASSERT_TRUE(wbcore::PrepareBatchGraph(ws, r, 0, curves));
    EXPECT_NEAR(curves.Data(0, 1).Y, 0.281, 1e-3);
    EXPECT_NEAR(curves.Data(1, 1).Y, 0.719, 1e-3);
    ASSERT_TRUE(wbcore::PrepareBatchGraph(ws, r, 2, curves));
    EXPECT_FLOAT_EQ(curves.TMin, 78);
    EXPECT_FLOAT_EQ(curves.TMax, 100);
    ws.TOutOffset = 0;
    ASSERT_TRUE(wbcore::PrepareBatchGraph(ws, r, 2, curves));
    EXPECT_FLOAT_EQ(curves.TMin, 351.15f);
    EXPECT_FLOAT_EQ(curves.TMax, 373.15f);
}

TEST(DistProtocol, BatchHeadersRowsAndSeparators) {
    WorkbenchState ws;
    ws.thermo.mix.NumComponents = 3;
    ws.thermo.mix.ComponentInfo.resize(4);
    ws.thermo.mix.MolarMass = {0, 78.11f, 92.14f, 106.17f};
    ws.thermo.mix.ComponentInfo[1].Name = "Benzol";
    ws.TOutOffset = 273.15;
    const auto h = wbcore::DistProtocolHeaders(ws, wbcore::ProtocolMode::Batch, 2);
    ASSERT_EQ(h.size(), 22u);
    EXPECT_EQ(h[6], "t(B)/°C,beg(1)");
    EXPECT_EQ(h[7], " t(T)/°C,beg(1)");
    EXPECT_EQ(h[21], "x(3, 2)");
    wbcore::DistProtocolLog log;
    std::vector<float> row(22, 0.0f);
    row[0] = 2;
    row[1] = 2.5f;
    wbcore::TakeProtocolRow(ws, log, wbcore::ProtocolMode::Batch, {row, ws.TOutOffset});
    row[1] = 3;
    ASSERT_TRUE(
        wbcore::FitsProtocolRows(ws, log, wbcore::ProtocolMode::Batch, {row, ws.TOutOffset}));
    wbcore::TakeProtocolRow(ws, log, wbcore::ProtocolMode::Batch, {row, ws.TOutOffset});
    EXPECT_EQ(log.Count, 2);
    EXPECT_EQ(log.Width, 21);
    // Another fraction count or a McCabe-Thiele row is another layout.
    std::vector<float> three(27, 0.0f);
    three[0] = 3;
    EXPECT_FALSE(
        wbcore::FitsProtocolRows(ws, log, wbcore::ProtocolMode::Batch, {three, ws.TOutOffset}));
    EXPECT_FALSE(wbcore::FitsProtocolRows(ws, log, wbcore::ProtocolMode::McCabeThiele,
                                          {std::vector<float>(11, 1.0f), ws.TOutOffset}));
    ws.DecimalComma = wbcore::kTrue;
    log.Separator = ";";
    auto l = wbcore::DistProtocolLines(ws, log, "12-12-2026, 18:00:00");
    EXPECT_EQ(l[1], "Batch distillation with 2 distillate fractions");
    EXPECT_EQ(l.back().substr(0, 8), "2;3;0;0;");
    EXPECT_EQ(l[l.size() - 2].substr(0, 10), "1;2,5;0;0;");
    EXPECT_EQ(l[l.size() - 3].back(), ';');
    EXPECT_EQ(l[13].substr(0, 49), "1;Benzol                                  ;78,11");
    // A comma separator keeps decimal points.
    log.Separator = ",";
    l = wbcore::DistProtocolLines(ws, log, "x");
    EXPECT_EQ(l[l.size() - 2].substr(0, 10), "1,2.5,0,0,");

    // The rows keep the mixture and unit they were taken in: another mixture
    // chosen since neither describes them nor adds to them.
    ws.thermo.mix.NumComponents = 2;
    ws.thermo.mix.ComponentInfo[1].Name = "Ethanol";
    ws.TOutOffset = 0;
    EXPECT_FALSE(
        wbcore::FitsProtocolRows(ws, log, wbcore::ProtocolMode::Batch, {row, ws.TOutOffset}));
    log.Separator = ";";
    l = wbcore::DistProtocolLines(ws, log, "x");
    EXPECT_EQ(l[13].substr(0, 49), "1;Benzol                                  ;78,11");
    EXPECT_EQ(l[15].substr(0, 8), "3;      ");
    EXPECT_EQ(l[l.size() - 3].rfind("#row;RR; NTP;n(1),SP;n(2),SP;n(3),SP;t(B)/°C", 0), 0u);
}

TEST(DistProtocol, McCabeThieleHeadersNameMoleFractions) {
    WorkbenchState ws;
    ws.thermo.mix.NumComponents = 2;
    ws.CompositionBasis = wbcore::kMassFractions;
    ws.TOutOffset = 0;
    const auto h = wbcore::DistProtocolHeaders(ws, wbcore::ProtocolMode::McCabeThiele, 0);
    ASSERT_EQ(h.size(), 11u);
    EXPECT_EQ(h[3], "x(1),F");
    EXPECT_EQ(h[8], "x(2),T");
    EXPECT_EQ(h[10], " T(T)/K");
}

}  // namespace
