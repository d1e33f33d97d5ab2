// Fitting exchange: the input file as GRADUX reads it, a real fit of NRTL
// parameters to synthetic ethanol-water points, the result reader's
// all-or-nothing commit and the consistency test.
#include "wbcore/fitexchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <utility>
#include <vector>

#include "common/testsupport/nrtl.h"
#include "common/textfile.h"
#include "exchange_test_support.h"
#include "test_support.h"
#include "thermo/tests/gemodel_support.h"
#include "thermo/tests/solver_test_support.h"
#include "wbcore/workbench_state.h"

namespace {

using solvertest::kEthanol;
using solvertest::kWater;
using wbcore::FitSettings;
using wbcore::WorkbenchState;

WorkbenchState EthanolWater(int ge) {
    WorkbenchState ws;
    ws.thermo = solvertest::MakeGammaPhi({kEthanol, kWater}, ge, 0);
    ws.thermo.models.NrtlUnit = ws.thermo.models.WilsonUnit = 3;  // K
    ws.thermo.models.RedlichKisterUnit = 2;
    ws.TOutOffset = 273.15;
    ws.FuncUnitFactor = 1;
    return ws;
}

// Binary NRTL with tau_ij = g_ij / T (g in K), ideal gas: p and y2 at T, x2.
void NrtlBubble(double g12, double g21, double alpha, double T, double x2, double& p, double& y2) {
    const double x1 = 1 - x2;
    const auto g = testsupport::NrtlBinary(x1, g12 / T, g21 / T, alpha);
    const double p1 = x1 * g.g1 * solvertest::AntoineKPa(kEthanol, T);
    const double p2 = x2 * g.g2 * solvertest::AntoineKPa(kWater, T);
    p = p1 + p2;
    y2 = p2 / p;
}

void AddPoints(WorkbenchState& ws, double g12, double g21, double alpha, double T) {
    ws.ExpPoints.assign(1, {});
    for (int k = 1; k <= 9; ++k) {
        double p = 0, y2 = 0;
        const double x2 = 0.1 * k;
        NrtlBubble(g12, g21, alpha, T, x2, p, y2);
        ws.ExpPoints.push_back({0, static_cast<float>(T), static_cast<float>(p),
                                static_cast<float>(x2), static_cast<float>(y2)});
    }
    ws.ExpCount = 9;
}

// The dialog's NRTL rows: starts 500 in rows 0 and 3, alpha 0.3 in row 6.
FitSettings NrtlRows() {
    std::array<std::array<std::string, 3>, 12> boxes;
    for (int j = 0; j < 12; ++j) boxes[j] = {" 0", "-5000", " 5000"};
    boxes[0][0] = boxes[3][0] = " 500";
    boxes[6] = {" 0.3", "-1.5", " 1.5"};
    FitSettings fit;
    fit.FitType = 1;
    fit.FitFixed[6] = -1;
    wbcore::TakeFitRows(fit, boxes, true);
    return fit;
}

using wbtest::CrlfLines;

TEST(FitInput, PointLineColumnsInactivePointsAndFixedTemperatureRows) {
    WorkbenchState ws = EthanolWater(2);
    ws.ExpPoints = {{}, {0, 273.15f, 101.325f, 0.25f, 0.5f}, {-1, 300, 50, 0.5f, 0.6f}};
    ws.ExpCount = 2;
    FitSettings fit = NrtlRows();
    const auto l = CrlfLines(wbcore::FitInputText(ws, fit));
    // 48 row lines, model, vapour model, 4 k(ij), fit type, count, 1 point, 2 blocks of 21.
    ASSERT_EQ(l.size(), 48u + 2 + 4 + 2 + 1 + 2 * 21);
    EXPECT_EQ(l[55], " 1");
    EXPECT_EQ(l[56], ".2731500E+03  .1013250E+03  .2500000E+00  .5000000E+00");
    EXPECT_EQ(l[48], "2");
    EXPECT_EQ(l[54], " 1");
    // Row 1 (b of parameter 1): fixed at 0 without temperature dependence.
    EXPECT_EQ(l[4], "-1");
    EXPECT_EQ(l[5], ".0000000E+00");
    // Row 0 free, start 500; row 9 keeps the default bounds.
    EXPECT_EQ(l[0], " 0");
    EXPECT_EQ(l[1], ".5000000E+03");
    EXPECT_EQ(l[38], "-.5000000E+04");
    EXPECT_EQ(l[39], ".5000000E+04");
    EXPECT_EQ(l[57 + 17], "ALP");
}

TEST(FitInput, NoVapourCompositionsRefusedForTypesWithVapour) {
    WorkbenchState ws = EthanolWater(2);
    ws.ExpPoints = {{}, {0, 300, 50, 0.5f, 0}, {0, 300, 50, 0.6f, 0}};
    ws.ExpCount = 2;
    EXPECT_FALSE(wbcore::HasVapourCompositions(ws));
    ws.ExpPoints[2].X2V = 0.7f;
    EXPECT_TRUE(wbcore::HasVapourCompositions(ws));
}

TEST(FitInput, WritesOverAnOldLowerCaseSpelling) {
    wbtest::TempDir dir;
    { std::ofstream(dir.path() / "to_fit.dat") << "old"; }
    WorkbenchState ws = EthanolWater(2);
    AddPoints(ws, 100, 600, 0.3, 343.15);
    std::string error;
    ASSERT_TRUE(wbcore::WriteFitInputFile(ws, NrtlRows(), dir.path(), error));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "TO_FIT.DAT"));
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(dir.path() / "to_fit.dat", lines));
    EXPECT_GT(lines.size(), 100u);
}

TEST(FitInput, UnwritableFolderIsAnError) {
    WorkbenchState ws = EthanolWater(2);
    std::string error;
    EXPECT_FALSE(wbcore::WriteFitInputFile(ws, NrtlRows(), "/nonexistent/folder", error));
    EXPECT_FALSE(error.empty());
}

// GRADUX reads the written file and fits g12, g21 back from points made with
// known NRTL parameters (alpha fixed at 0.3).
TEST(FitRoundTrip, GraduxRecoversNrtlParametersOfSyntheticPoints) {
    ASSERT_TRUE(wbtest::ProgramBuilt("gradux"));
    wbtest::TempDir dir;
    WorkbenchState ws = EthanolWater(2);
    AddPoints(ws, 100, 600, 0.3, 343.15);
    ws.thermo.models.BinaryParams(7, 1, 2) = 0.25;  // a user's k(ij) survives
    std::string error;
    ASSERT_TRUE(wbcore::WriteFitInputFile(ws, NrtlRows(), dir.path(), error));
    { std::ofstream(dir.path() / "from_fit.dat") << "stale"; }
    common::RemoveFileNoCase(dir.path(), "FROM_FIT.DAT");
    EXPECT_EQ(wbtest::RunInFolder("gradux", dir.path()), 0);
    wbcore::FitRunResult r;
    ASSERT_TRUE(wbcore::ReadFitResultFile(ws, dir.path(), false, r));
    const auto& bp = ws.thermo.models.BinaryParams;
    EXPECT_NEAR(bp(1, 1, 2), 100, 2);
    EXPECT_NEAR(bp(2, 2, 1), 600, 2);
    EXPECT_NEAR(bp(3, 2, 1), 0.3, 1e-6);
    EXPECT_EQ(bp(7, 1, 2), 0.25);
    EXPECT_GT(r.FitEvalCount, 0);
    EXPECT_LT(r.FitObjective, 1e-4);
}

TEST(FitResult, ShortOrMalformedFileChangesNothing) {
    wbtest::TempDir dir;
    WorkbenchState ws = EthanolWater(2);
    ws.thermo.models.BinaryParams(1, 1, 2) = 11;
    const auto before = ws.thermo.models.BinaryParams;
    wbcore::FitRunResult r;
    EXPECT_FALSE(wbcore::ReadFitResultFile(ws, dir.path(), false, r));  // missing
    std::string text;
    for (int k = 0; k < 20; ++k) text += " .1000000E+03\r\n";
    { std::ofstream(dir.path() / "FROM_FIT.DAT") << text; }  // count and objective missing
    EXPECT_FALSE(wbcore::ReadFitResultFile(ws, dir.path(), false, r));
    { std::ofstream(dir.path() / "FROM_FIT.DAT") << text << "  abc\r\n .1E-01\r\n"; }
    EXPECT_FALSE(wbcore::ReadFitResultFile(ws, dir.path(), false, r));
    EXPECT_TRUE(ws.thermo.models.BinaryParams == before);
    // Impossible counts and the failure penalty are no result either.
    for (const char* tail : {"    -5\r\n .1000000E-01\r\n", "     0\r\n .1000000E-01\r\n",
                             "   123\r\n .1000000E+31\r\n", "   123\r\n .1093000E+30\r\n",
                             "   123\r\n-.1000000E+25\r\n"}) {
        { std::ofstream(dir.path() / "FROM_FIT.DAT") << text << tail; }
        EXPECT_FALSE(wbcore::ReadFitResultFile(ws, dir.path(), false, r)) << tail;
        EXPECT_TRUE(ws.thermo.models.BinaryParams == before) << tail;
    }
    { std::ofstream(dir.path() / "FROM_FIT.DAT") << text << "   123\r\n .1000000E-01\r\n"; }
    ASSERT_TRUE(wbcore::ReadFitResultFile(ws, dir.path(), false, r));
    EXPECT_EQ(r.FitEvalCount, 123);
    EXPECT_FLOAT_EQ(r.FitObjective, 0.01f);
    EXPECT_EQ(ws.thermo.models.BinaryParams(1, 1, 2), 100);
    EXPECT_EQ(ws.thermo.models.BinaryParams(6, 2, 1), 100);
    EXPECT_EQ(ws.thermo.models.BinaryParams(7, 1, 2), 0);  // k(ij) not taken
}

// After the objective GRADUX says how the fit ended: whether a minimum was
// reached and which parameters ended on a bound. A result without these
// records says nothing more; records that are there must hold them.
TEST(FitResult, HowTheFitEndedIsReadAfterTheObjective) {
    wbtest::TempDir dir;
    std::string text;
    for (int k = 0; k < 20; ++k) text += " .1000000E+03\r\n";
    text += "   123\r\n .1000000E-01\r\n";
    struct Case {
        const char* tail;
        bool read, falls;
        std::vector<std::pair<int, bool>> bounds;  // row, upper
    };
    const Case cases[] = {
        {"", true, false, {}},
        {"     0\r\n     0\r\n", true, false, {}},
        {"     1\r\n     0\r\n", true, true, {}},
        {"     0\r\n     2\r\n    -7\r\n     4\r\n", true, false, {{6, false}, {3, true}}},
        {"     2\r\n     0\r\n", false, false, {}},
        {"     0\r\n", false, false, {}},
        {"     0\r\n     2\r\n     4\r\n", false, false, {}},
        {"     0\r\n     1\r\n    13\r\n", false, false, {}},
        {"     0\r\n     1\r\n     0\r\n", false, false, {}},
        {"     0\r\n    13\r\n", false, false, {}},
        {"  nein\r\n", false, false, {}},
    };
    for (const auto& c : cases) {
        WorkbenchState ws = EthanolWater(2);
        const auto before = ws.thermo.models.BinaryParams;
        { std::ofstream(dir.path() / "FROM_FIT.DAT") << text << c.tail; }
        wbcore::FitRunResult r;
        EXPECT_EQ(wbcore::ReadFitResultFile(ws, dir.path(), false, r), c.read) << c.tail;
        if (!c.read) {
            EXPECT_TRUE(ws.thermo.models.BinaryParams == before) << c.tail;
            continue;
        }
        EXPECT_EQ(r.FitEvalCount, 123);
        EXPECT_EQ(r.HasEnd, c.tail[0] != '\0') << c.tail;
        EXPECT_EQ(r.StillFalls, c.falls) << c.tail;
        ASSERT_EQ(r.OnBound.size(), c.bounds.size()) << c.tail;
        for (std::size_t k = 0; k < c.bounds.size(); ++k) {
            EXPECT_EQ(r.OnBound[k].row, c.bounds[k].first) << c.tail;
            EXPECT_EQ(r.OnBound[k].upper, c.bounds[k].second) << c.tail;
        }
    }
    EXPECT_EQ(wbcore::FitVapourModelRefusal(0), "");
    EXPECT_EQ(wbcore::FitVapourModelRefusal(3), "");
    EXPECT_NE(wbcore::FitVapourModelRefusal(4).find("\"CEOS Soave/Redlich/Kwong\""),
              std::string::npos);
}

TEST(FitzInput, LayoutOfThePhiPhiFile) {
    WorkbenchState ws = EthanolWater(2);
    ws.thermo.models.EosCode = thermo::kEosSRK;
    ws.thermo.models.MixingRuleCode = thermo::kMixGeZero;
    ws.thermo.models.GeRuleModelCode = 9;
    ws.ExpPoints = {{}, {0, 273.15f, 101.325f, 0.25f, 0.5f}};
    ws.ExpCount = 1;
    FitSettings fit;
    fit.FitStart[0] = 500;
    fit.FitBoundHigh.fill(5000);
    fit.FitFixed[1] = -1;
    const auto l = CrlfLines(wbcore::FitzInputText(ws, fit));
    ASSERT_EQ(l.size(), 24u + 2 + 1 + 2 + 1);
    EXPECT_EQ(l[0], "500,0,0,0,");
    EXPECT_EQ(l[1], "5000,5000,5000,5000,");
    EXPECT_EQ(l[3], "0,-1,0,0,");
    EXPECT_EQ(l[15], "-1,-1,-1,-1");
    EXPECT_EQ(l[26], ".2731500E+03  .1013250E+03  .2500000E+00  .5000000E+00");
    EXPECT_EQ(l.back(), "4,6,1,1,1,5");
}

// Consistency: points on a Redlich-Kister model with A = 0.5 (gE/RT = A x1 x2)
// give deviations 0 when the model is that one; a shifted point shows its shift.
TEST(Consistency, DeviationsMeansAndLeftOutPoints) {
    WorkbenchState ws = EthanolWater(4);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, 0.5);
    const double T = 343.15;
    ws.ExpPoints.assign(1, {});
    for (int k = 1; k <= 10; ++k) {
        const double x2 = 0.09 * k, x1 = 1 - x2;
        const double p1 = x1 * std::exp(0.5 * x2 * x2) * solvertest::AntoineKPa(kEthanol, T);
        const double p2 = x2 * std::exp(0.5 * x1 * x1) * solvertest::AntoineKPa(kWater, T);
        ws.ExpPoints.push_back({0, static_cast<float>(T), static_cast<float>(p1 + p2),
                                static_cast<float>(x2), static_cast<float>(p2 / (p1 + p2))});
    }
    ws.ExpCount = 10;
    ws.ExpPoints[3].X2V = 0;       // unsuitable: no vapour composition
    ws.ExpPoints[7].X2V = 0;       // unsuitable
    ws.ExpPoints[5].X2V += 0.02f;  // measured 0.02 too high
    ws.ExpPoints[5].Active = -1;   // inactive points count all the same
    float mean = -1, bias = -1;
    const auto out = wbcore::CalcConsistencyPoints(ws, mean, bias);
    EXPECT_EQ(out.Used, 8);
    EXPECT_EQ(out.Failed, 0);
    ASSERT_TRUE(out.Enough);
    EXPECT_EQ(out.Points[0].X, 8);
    EXPECT_FLOAT_EQ(out.Points[3].X, ws.ExpPoints[4].X2L);
    EXPECT_NEAR(out.Points[4].Y, 0.02, 1e-4);  // point 5 is the fourth used
    EXPECT_NEAR(out.Points[1].Y, 0, 1e-4);
    EXPECT_NEAR(mean, 0.02 / 8, 1e-4);
    EXPECT_NEAR(bias, 0.02 / 8, 1e-4);
}

TEST(Consistency, ThreePointsAreTooFewAndLeaveTheMeans) {
    WorkbenchState ws = EthanolWater(4);
    ws.ExpPoints = {{},
                    {0, 343.15f, 50, 0.2f, 0.3f},
                    {0, 343.15f, 50, 0.4f, 0.5f},
                    {0, 343.15f, 50, 0.0f, 0.0f}};
    ws.ExpCount = 3;
    float mean = 7, bias = 8;
    const auto out = wbcore::CalcConsistencyPoints(ws, mean, bias);
    EXPECT_EQ(out.Used, 3);  // the pure component 1 point counts
    EXPECT_FALSE(out.Enough);
    EXPECT_EQ(mean, 7);
    EXPECT_EQ(bias, 8);
    EXPECT_EQ(out.Points[0].X, 0);
}

}  // namespace
