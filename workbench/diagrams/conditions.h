#pragma once
// Checks of the curve-condition dialog: the entered temperature, pressure or
// composition against the critical data and the vapour-pressure equations,
// the three-phase search before a McCabe-Thiele diagram, and the diagram
// type that a menu's *Choice code (diagramkinds.h) stands for. The
// session is written only by ApplyConditions, after an accepted check.
#include <string>
#include <vector>

#include "wbcore/dialogs.h"
#include "wbcore/workbench_state.h"

namespace wbdiag {

// The dialog's entry: the number typed (a temperature in the input unit,
// TInOffset), the isotherm option and the real-curve box (shown and ticked).
struct ConditionEntry {
    float Value = 0;
    bool Isotherm = true;
    bool RealCurve = false;
};

struct ConditionMessage {
    wbcore::MsgIcon icon = wbcore::MsgIcon::Exclamation;
    std::string title, text;  // UTF-8
};

enum class ConditionOutcome {
    Accepted,
    Invalid,           // outside the entry's range: the dialog shows its prompt
    Refused,           // a message says why; the dialog stays open
    RefusedAndClosed,  // three-phase system in distillation mode: the dialog closes
};

struct ConditionCheck {
    ConditionOutcome outcome = ConditionOutcome::Invalid;
    std::vector<ConditionMessage> messages;  // in the order shown, warnings too
};

// Whether the entry lies in its range for DiagramMode: an absolute
// temperature above 0.9 K, a positive pressure, a composition in [0, 1].
bool ConditionEntryValid(const wbcore::WorkbenchState& ws, double value);

// The checks of an entry; for a McCabe-Thiele diagram of a distillation
// (distillation) also the three-phase search at the head pressure.
ConditionCheck CheckConditions(const wbcore::WorkbenchState& ws, const ConditionEntry& entry,
                               bool distillation);

// The diagram type of kVolatilityChoice, kKValuesChoice and kGammaChoice for
// the chosen option (isotherm or isobar, gamma or ln gamma); other types
// unchanged.
int RealDiagramType(int DiagramType, bool isotherm, bool lnGammaPlot);

// An accepted entry into the session: the fixed value (with FuncUnitFactor
// for isotherms), the real diagram type and DrawRealCurve.
void ApplyConditions(wbcore::WorkbenchState& ws, const ConditionEntry& entry);

}  // namespace wbdiag
