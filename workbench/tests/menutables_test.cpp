// The state the diagram, distillation and calculation menus set.
#include "workbench/shell/menutables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/textfile.h"
#include "wbcore/resultlog.h"
#include "wbcore/tests/test_support.h"

namespace menutables_test {

namespace {

using wbcore::kFalse;
using wbcore::kTrue;

wbcore::WorkbenchState session(int n) {
    wbcore::WorkbenchState ws;
    ws.thermo.mix.NumComponents = n;
    ws.BatchFractionCount = 5;
    return ws;
}

TEST(MenuTables, SubMenusOfTheFreeEnthalpies) {
    struct Row {
        bool mixing;
        int index, type;
        wbcore::Flag gap;
    };
    using thermo::kExcessGibbs;
    using thermo::kMixingGibbs;
    const Row rows[] = {{false, 0, kExcessGibbs, kTrue},      {false, 2, kExcessGibbs + 1, kFalse},
                        {false, 3, kExcessGibbs + 2, kFalse}, {false, 7, kExcessGibbs + 6, kFalse},
                        {true, 0, kMixingGibbs, kTrue},       {true, 2, kMixingGibbs + 1, kFalse},
                        {true, 7, kMixingGibbs + 6, kFalse}};
    for (const Row& r : rows) {
        wbcore::WorkbenchState ws = session(2);
        ws.DiagramMode = wbcore::kIsobar;
        ASSERT_TRUE(wb::ApplyDiagram2DSubMenu(ws, r.mixing, r.index));
        EXPECT_EQ(ws.DiagramType, r.type);
        EXPECT_EQ(ws.GapApplicable, r.gap);
        EXPECT_EQ(ws.DiagramMode, wbcore::kIsotherm);
    }
    wbcore::WorkbenchState ws = session(2);
    EXPECT_FALSE(wb::ApplyDiagram2DSubMenu(ws, false, 1));
    EXPECT_FALSE(wb::ApplyDiagram2DSubMenu(ws, true, 8));

    // Higher derivatives only for the analytic models.
    for (int ge : {-1, 0, 20, 21}) {
        ws.thermo.models.GEModel = ge;
        EXPECT_FALSE(wb::HigherDerivativesVisible(ws)) << ge;
    }
    for (int ge : {1, 2, 4, 9}) {
        ws.thermo.models.GEModel = ge;
        EXPECT_TRUE(wb::HigherDerivativesVisible(ws)) << ge;
    }
}

TEST(MenuTables, ThreeDKindsAndDistillationLogs) {
    using namespace thermo;
    const int kinds[9] = {k3DPressure,    k3DTemperature, k3DVapourAtT,      k3DVapourAtP,     -1,
                          k3DExcessGibbs, k3DMixingGibbs, k3DMixingEnthalpy, k3DExcessEntropyT};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(wb::Diagram3DTypeOfItem(i), kinds[i]) << i;
    EXPECT_EQ(wb::Diagram3DTypeOfItem(9), -1);

    wbcore::WorkbenchState ws = session(2);
    wb::ApplyThieleMenu(ws);
    EXPECT_EQ(ws.DiagramType, thermo::kXyIsobar);
    EXPECT_EQ(ws.DiagramMode, wbcore::kIsobar);
    EXPECT_EQ(ws.DrawRealCurve, kTrue);

    ws = session(3);
    // A calculation row still pending is the calculation log's own.
    ws.LogRecordLength = 13;
    ws.LogTable.resize(13, 1);
    ws.LogTable(1, 1) = 351.2f;
    ws.LogRowCount = 1;
    ws.LogFileOpen = kTrue;
    ws.DiagramType = thermo::kTxIsobar;
    wb::ApplyBatchDistMenu(ws);
    EXPECT_EQ(ws.DiagramType, thermo::kTxIsobar);  // not changed by the batch menu
    EXPECT_EQ(ws.DiagramMode, wbcore::kIsobar);
    wb::StartBatchDistLog(ws);
    EXPECT_EQ(ws.DistLogRecordLength, 45);  // 3 + 8*5 + 2
    EXPECT_EQ(ws.LogRowCount, 1);
    EXPECT_EQ(ws.LogTable.upper1(), 13);
    EXPECT_EQ(ws.LogTable(1, 1), 351.2f);
    ws.thermo.models.GEModel = common::kRedlichKister;
    EXPECT_TRUE(wb::BatchDistRefused(ws));
    ws.thermo.models.GEModel = common::kUniquac;
    EXPECT_FALSE(wb::BatchDistRefused(ws));
}

TEST(MenuTables, CalculationMenuWritesPendingRowsBeforeTheTableChanges) {
    wbtest::TempDir dir;
    wbcore::WorkbenchState ws = session(4);
    wbcore::InitSessionDefaults(ws, {dir.str(), dir.str(), false});
    ws.thermo.mix.NumComponents = 4;
    thermo::ReDimComponentArrays(ws.thermo, 4);
    // Items 1 and 3 are the flash and the activity coefficients.
    EXPECT_EQ(wb::CalcKindOfMenuItem(1), wbcore::kFlashCalc);
    EXPECT_EQ(wb::CalcKindOfMenuItem(3), wbcore::kActivityCalc);
    EXPECT_EQ(wb::CalcKindOfMenuItem(2), 0);
    bool lost = true;
    ASSERT_TRUE(wb::ApplyCalcMenu(ws, wbcore::kFlashCalc, lost));
    EXPECT_FALSE(lost);
    EXPECT_EQ(ws.LogRecordLength, 37);  // 7*4 + 9

    // Two flash rows pending, then the activity-coefficient item.
    ws.LogRowCount = 2;
    ws.LogTable.resize(ws.LogRecordLength, 2);
    for (int row = 1; row <= 2; ++row)
        for (int c = 0; c <= ws.LogRecordLength; ++c) ws.LogTable(c, row) = float(c + row);
    ws.LogFileOpen = kTrue;
    const std::string flashLog = ws.LogFileName;
    ASSERT_TRUE(wb::ApplyCalcMenu(ws, wbcore::kActivityCalc, lost));
    EXPECT_FALSE(lost);
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(dir.path() / flashLog, lines));
    // The two rows follow the column-name line.
    std::size_t head = 0;
    while (head < lines.size() && lines[head].rfind("Line#", 0) != 0) ++head;
    ASSERT_EQ(lines.size(), head + 3);
    EXPECT_EQ(lines[head + 1].substr(0, 2), "1;");
    EXPECT_EQ(lines[head + 2].substr(0, 2), "2;");
    EXPECT_NE(ws.LogFileName, flashLog);  // the next rows start a new log
    EXPECT_EQ(ws.LogRowCount, 0);
    EXPECT_EQ(ws.LogFileOpen, kFalse);
    EXPECT_EQ(ws.LogRecordLength, 16);  // 3*4 + 4
    EXPECT_EQ(ws.LogTable.upper1(), 16);
    EXPECT_EQ(ws.LogTable.upper2(), 1);

    // Rows that cannot be written are reported and kept with their name and table.
    ws.LogRowCount = 1;
    ws.LogFileOpen = kTrue;
    ws.LogFileName = (dir.path() / "kein Ordner" / "x.CSV").string();
    ASSERT_TRUE(wb::ApplyCalcMenu(ws, wbcore::kFlashCalc, lost));
    EXPECT_TRUE(lost);
    EXPECT_EQ(ws.LogRowCount, 1);
    EXPECT_EQ(ws.LogFileOpen, kTrue);
    EXPECT_EQ(ws.LogFileName, (dir.path() / "kein Ordner" / "x.CSV").string());
    EXPECT_EQ(ws.LogTable.upper1(), 16);
    EXPECT_EQ(ws.LogRecordLength, 37);

    // Another kind changes nothing.
    EXPECT_FALSE(wb::ApplyCalcMenu(ws, 0, lost));
    EXPECT_EQ(ws.LogRecordLength, 37);
}

TEST(MenuTables, ConsistencyTestNeedsBothCompositions) {
    wbcore::WorkbenchState ws = session(2);
    ws.thermo.models.GEModel = common::kWilson;
    ws.ExpCount = 2;
    ws.ExpPoints.assign(3, {});
    ws.ExpPoints[1] = {0, 300.f, 50.f, 0.2f, 0.f};
    ws.ExpPoints[2] = {-1, 310.f, 60.f, 0.4f, 0.f};
    EXPECT_FALSE(wb::ApplyConsistencyTest(ws));
    EXPECT_EQ(ws.thermo.models.GEModel, 1);
    ws.ExpPoints[2].X2V = 0.6f;  // switched-off points count as well
    EXPECT_TRUE(wb::ApplyConsistencyTest(ws));
    EXPECT_EQ(ws.thermo.models.GEModel, 4);
}

}  // namespace

}  // namespace menutables_test
