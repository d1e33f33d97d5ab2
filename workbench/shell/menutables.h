#pragma once
// The state that the diagram, distillation and calculation menus of the main
// window set before they open their windows: diagram type, mode and gap flag
// of each item, the 3D kinds, and the log row lengths. Plain C++, so the
// windows that follow the menus and the tests share one table.
#include "wbcore/workbench_state.h"

namespace wb {

// Item of the menu "Diagramme-2D": type code (diagramkinds.h; the *Choice
// codes are resolved by the condition dialog), mode (1 isotherm, 2 isobar,
// 3 isoster; 0 where the item leaves it unchanged), gap flag, and whether it
// only opens a sub-menu.
struct Diagram2DItem {
    int DiagramType = 0;
    int DiagramMode = 0;
    wbcore::Flag GapApplicable = wbcore::kFalse;
    bool OpensSubMenu = false;
};

// Items 0 to 20 of the 2D menu; false for a separator or an index outside.
bool Diagram2DMenuItem(int index, Diagram2DItem& item);

// Steps of graf_Click before the condition dialog: DiagramType, GapApplicable
// and (unless the item only opens a sub-menu) DiagramMode. False for a
// separator; then nothing changes. OpensSubMenu tells the caller to stop.
bool ApplyDiagram2DMenu(wbcore::WorkbenchState& ws, int index, bool& OpensSubMenu);

// Items 0 and 2 to 7 of the sub-menus "Freie Exzessenthalpie" (mixing =
// false: gE, types 110 to 116) and "Freie Mischungsenthalpie" (mixing = true:
// delta(M)g, 120 to 126), isotherm. False for the separator (item 1).
bool ApplyDiagram2DSubMenu(wbcore::WorkbenchState& ws, bool mixing, int index);

// Derivative items 4 to 7 of both sub-menus are shown for analytic activity
// models only (common::BinaryParameterModel).
bool HigherDerivativesVisible(const wbcore::WorkbenchState& ws);

// 3D kind of item 0 to 8 of the 3D menu; -1 for the separator (item 4) or an
// index outside.
int Diagram3DTypeOfItem(int index);

// McCabe-Thiele and batch distillation: the diagram state set before the
// condition dialog.
void ApplyThieleMenu(wbcore::WorkbenchState& ws);
void ApplyBatchDistMenu(wbcore::WorkbenchState& ws);
// After the condition dialog (cancelled or not): the length of the batch
// window's result row. The protocols' rows are left as they are.
void StartBatchDistLog(wbcore::WorkbenchState& ws);

// The calculation kind of calculation menu item 1 (wbcore::kFlashCalc) or 3
// (kActivityCalc); 0 for another index.
int CalcKindOfMenuItem(int index);

// The calculation menu's item of kind: rows of the result log still pending
// are written first (a new log name follows), then the log row length of
// kind and a fresh log table are set. PendingLost is set when pending rows
// could not be written; they then stay in their table with their log name
// (written before the first row of the new kind). False (nothing changed)
// for another kind.
bool ApplyCalcMenu(wbcore::WorkbenchState& ws, int kind, bool& PendingLost);

// The batch distillation refuses the Redlich-Kister model.
bool BatchDistRefused(const wbcore::WorkbenchState& ws);

// Consistency test: true when the measured points carry both liquid and
// vapour compositions; then GEModel 4 is set.
bool ApplyConsistencyTest(wbcore::WorkbenchState& ws);

}  // namespace wb
