#include "workbench/shell/menutables.h"

#include <algorithm>
#include <array>

#include "common/liquidmodels.h"
#include "thermo/solvers/diagramkinds.h"
#include "wbcore/resultlog.h"

namespace wb {

namespace {

using wbcore::kFalse;
using wbcore::kTrue;

struct Row {
    int type, mode;
    wbcore::Flag gap;
    bool sub;
};

// Index = item of the 2D menu; type 0 without a sub-menu marks a separator.
constexpr std::array<Row, 21> kDiagram2D{{
    {thermo::kPxIsotherm, wbcore::kIsotherm, kTrue, false},
    {thermo::kXyIsotherm, wbcore::kIsotherm, kTrue, false},
    {thermo::kTxIsobar, wbcore::kIsobar, kTrue, false},
    {thermo::kXyIsobar, wbcore::kIsobar, kTrue, false},
    {thermo::kVapourPressureIsoster, wbcore::kIsoster, kFalse, false},
    {0, 0, kFalse, false},  // separator
    {thermo::kGammaChoice, wbcore::kIsotherm, kFalse, false},
    {thermo::kLnGammaRatio, wbcore::kIsotherm, kFalse, false},
    {0, 0, kFalse, false},  // separator
    {thermo::kVolatilityChoice, wbcore::kIsotherm, kFalse, false},
    {thermo::kKValuesChoice, wbcore::kIsotherm, kFalse, false},
    {0, 0, kFalse, false},  // separator
    {0, 0, kFalse, true},   // gE sub-menu
    {0, 0, kFalse, true},   // delta(M)g sub-menu
    {thermo::kMixingEnthalpy, wbcore::kIsotherm, kTrue, false},
    {thermo::kExcessEntropyT, wbcore::kIsotherm, kTrue, false},
    {thermo::kExcessCp, wbcore::kIsotherm, kTrue, false},
    {0, 0, kFalse, false},  // separator
    {thermo::kDensityIsotherm, wbcore::kIsotherm, kFalse, false},
    {thermo::kDensityIsobar, wbcore::kIsobar, kFalse, false},
    {thermo::kDensityIsoster, wbcore::kIsoster, kFalse, false},
}};

void freshLogTable(wbcore::WorkbenchState& ws, int columns) {
    ws.LogTable = thermo::Matrix<float>();
    ws.LogTable.resize(columns, 1);
}

}  // namespace

bool Diagram2DMenuItem(int index, Diagram2DItem& item) {
    if (index < 0 || index >= static_cast<int>(kDiagram2D.size())) return false;
    const Row& r = kDiagram2D[static_cast<std::size_t>(index)];
    if (r.type == 0 && !r.sub) return false;
    item = {r.type, r.mode, r.gap, r.sub};
    return true;
}

bool ApplyDiagram2DMenu(wbcore::WorkbenchState& ws, int index, bool& OpensSubMenu) {
    Diagram2DItem item;
    OpensSubMenu = false;
    if (!Diagram2DMenuItem(index, item)) return false;
    ws.DiagramType = item.DiagramType;
    ws.GapApplicable = item.GapApplicable;
    OpensSubMenu = item.OpensSubMenu;
    if (!OpensSubMenu) ws.DiagramMode = item.DiagramMode;
    return true;
}

bool ApplyDiagram2DSubMenu(wbcore::WorkbenchState& ws, bool mixing, int index) {
    if (index == 0) {
        ws.DiagramType = mixing ? thermo::kMixingGibbs : thermo::kExcessGibbs;
        ws.GapApplicable = kTrue;
    } else if (index >= 2 && index <= 7) {
        // Items 2 to 7: the x2-derivatives of order 1 to 6.
        ws.DiagramType = (mixing ? thermo::kMixingGibbs : thermo::kExcessGibbs) + index - 1;
        ws.GapApplicable = kFalse;
    } else {
        return false;
    }
    ws.DiagramMode = wbcore::kIsotherm;
    return true;
}

bool HigherDerivativesVisible(const wbcore::WorkbenchState& ws) {
    return common::BinaryParameterModel(ws.thermo.models.GEModel);
}

int Diagram3DTypeOfItem(int index) {
    // The menu: the four phase-equilibrium surfaces, a separator, the four
    // energy surfaces.
    static constexpr int kItems[] = {thermo::k3DPressure,
                                     thermo::k3DTemperature,
                                     thermo::k3DVapourAtT,
                                     thermo::k3DVapourAtP,
                                     -1,
                                     thermo::k3DExcessGibbs,
                                     thermo::k3DMixingGibbs,
                                     thermo::k3DMixingEnthalpy,
                                     thermo::k3DExcessEntropyT};
    if (index < 0 || index >= static_cast<int>(std::size(kItems))) return -1;
    return kItems[index];
}

void ApplyThieleMenu(wbcore::WorkbenchState& ws) {
    ws.DiagramType = thermo::kXyIsobar;
    ws.DrawRealCurve = kTrue;
    ws.DiagramMode = wbcore::kIsobar;
}

void ApplyBatchDistMenu(wbcore::WorkbenchState& ws) {
    ws.DiagramMode = wbcore::kIsobar;
    ws.DrawRealCurve = kTrue;
}

void StartBatchDistLog(wbcore::WorkbenchState& ws) {
    const int n = ws.thermo.mix.NumComponents;
    ws.DistLogRecordLength = n + (n + 5) * ws.BatchFractionCount + 2;
}

int CalcKindOfMenuItem(int index) {
    if (index == 1) return wbcore::kFlashCalc;
    if (index == 3) return wbcore::kActivityCalc;
    return 0;
}

bool ApplyCalcMenu(wbcore::WorkbenchState& ws, int kind, bool& PendingLost) {
    PendingLost = false;
    if (kind != wbcore::kFlashCalc && kind != wbcore::kActivityCalc) return false;
    // Rows of the old kind go to their log before the table takes the new
    // width; a table that no longer holds them cannot be written later.
    if (ws.LogRowCount > 0) {
        if (ws.LogFileOpen != kFalse) {
            PendingLost = !wbcore::WriteLogCsv(ws);
            if (!PendingLost) ws.LogFileName = wbcore::MakeLogFileName(ws);
        }
        // Rows that could not be written stay with their name and table;
        // the result window writes them before its first row of the new kind.
        if (!PendingLost) {
            ws.LogFileOpen = kFalse;
            ws.LogRowCount = 0;
        }
    }
    const int n = ws.thermo.mix.NumComponents;
    ws.LogRecordLength = wbcore::CalcLogWidth(kind, n);
    if (!PendingLost) freshLogTable(ws, ws.LogRecordLength);
    return true;
}

bool BatchDistRefused(const wbcore::WorkbenchState& ws) {
    return ws.thermo.models.GEModel == common::kRedlichKister;
}

bool ApplyConsistencyTest(wbcore::WorkbenchState& ws) {
    double sumL = 0, sumV = 0;
    const int count = std::min<int>(ws.ExpCount, static_cast<int>(ws.ExpPoints.size()) - 1);
    for (int i = 1; i <= count; ++i) {
        sumL += ws.ExpPoints[static_cast<std::size_t>(i)].X2L;
        sumV += ws.ExpPoints[static_cast<std::size_t>(i)].X2V;
    }
    if (sumL != 0 && sumV != 0) {
        ws.thermo.models.GEModel = common::kRedlichKister;
        return true;
    }
    return false;
}

}  // namespace wb
