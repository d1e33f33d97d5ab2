#pragma once
// List operations of the two point editors that need no window: unit
// conversions of the input boxes, sorts, the component swap, the
// manipulations of X-Y points and the range of a diagram of manual points.
#include <string>
#include <vector>

#include "wbcore/workbench_state.h"

namespace wbcore {

// Quantities of the measured-point input boxes and their units.
enum class ExpQuantity { T, P, X };
// T: unit 0 °C, 1 K. P: 0 kPa, 1 atm, 2 Torr. X: 0 component (1), 1 component (2).
// A typed value in K, kPa or as the mole fraction of component 2.
double ExpInputToStored(ExpQuantity q, int unit, double typed);
// A stored value as shown in the box; a temperature is rounded down to
// three decimals after adding 0.0005 (the box's rounding).
double ExpStoredToInput(ExpQuantity q, int unit, double stored);

// What a measured point must be to be kept, as typed, pasted or edited in a
// cell. Empty when p can be kept; otherwise the reason in German, and column
// names the value at fault (0 T, 1 p, 2 x2L, 3 x2V; -1: a point of zeros).
extern const char* const kExpFractionRangeText;
std::string ExpPointProblem(const ExpPointRec& p, int& column);

// Stable ascending sort of ExpPoints(1..ExpCount) by "T", "p" or "xL".
void SortExpPoints(WorkbenchState& ws, const std::string& key);
// X2L := 1 - X2L and X2V := 1 - X2V for every point.
void SwapExpComponents(WorkbenchState& ws);

// Stable ascending sort of points(1..count) by X (byY false) or Y.
void SortXyPoints(std::vector<CurvePointRec>& points, int count, bool byY);

// The manipulations: 0 y = exp(y), 1 y = ln(y), 2 y = y * W, 3 y = y + W,
// 4 y = 1 / y, 5 x = 1 - x. Every result of points 1..count (active or not)
// is computed first; when one is undefined or beyond the 32-bit range
// nothing changes, false comes back and error holds the cause.
bool ManipulateXyPoints(std::vector<CurvePointRec>& points, int count, int choice, double W,
                        std::string& error);

// The point set of the active points 1..count: element 0 X = m.
void FillActivePointSet(const std::vector<CurvePointRec>& points, int count,
                           std::vector<CurvePointRec>& buffer);

// Axis ranges of a new diagram of the buffer's points: each range widened by
// 5 % of its width on both sides; a range of one value v widened to
// v -/+ 0.05 |v|, or -1..1 for v = 0.
CoordWindowRec ManualPointRange(const std::vector<CurvePointRec>& buffer);

}  // namespace wbcore
