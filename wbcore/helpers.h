#pragma once
// Small helpers over the shared state that many windows call.
#include <string>

namespace wbcore {

struct WorkbenchState;

// True when FileName names an existing regular file (folders are not found).
// A bare name is looked up in the program folder, without regard to case;
// never fails.
bool FileExists(const std::string& programDir, const std::string& FileName);

// Key filter of the number boxes: digits, E, e, comma, point, minus, Enter,
// Backspace and Delete pass; a comma is turned into a point in place.
bool FilterNumericKey(int& KeyAscii);

// State part of a new project on a freshly opened databank: no activity model,
// no vapour-pressure codes or databank positions, binary parameters of the
// selected concept cleared. Pure-component data and NumComponents stay.
void ResetProject(WorkbenchState& ws);

// Why the gE and delta(M)g curves and points of DiagramType cannot be
// computed for the pair (Comp1, Comp2) with the session's models (a message
// titled "Hinweis"); empty when they can or DiagramType is another kind.
std::string GibbsCurveRefusal(const WorkbenchState& ws, int DiagramType, int Comp1, int Comp2);

}  // namespace wbcore
