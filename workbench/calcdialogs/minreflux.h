#pragma once
// Minimum reflux ratio of the binary McCabe-Thiele construction: the smallest
// reflux ratio at which the enriching operating line nowhere crosses the
// equilibrium curve between the pinch (feed composition, or the final still
// composition in batch operation) and the top. It touches the curve at the
// pinch, or above it where the curve is inflected (tangent pinch). Plain C++
// on the shared state, no windows.
#include <functional>

#include "wbcore/workbench_state.h"

namespace wbcalc {

// Vapour mole fraction y2 in equilibrium with the liquid mole fraction x2;
// false when there is none.
using EquilibriumY = std::function<bool(double x2, double& y2)>;

// The equilibrium of the x-y isobar of the current pair at FixedPressure
// (EvalDiagramPoint with DiagramType).
EquilibriumY DiagramEquilibrium(wbcore::WorkbenchState& ws);

// Operating line of the enriching section with the heats of vaporisation
// (constant-heat balance, Q = dH1/(dH1 - dH2)); Q = 1E10 gives the straight
// line y = R/(R+1) x + xD/(R+1).
double CurvedOperatingLine(double R, double x, double xD, double Q);

// Rmin rounded to three decimals (halves upwards): 1.2346 -> 1.235,
// -0.0006 -> -0.001.
double RoundMinReflux(double Rmin);

// Rmin as the dialog shows it: plain number text, " 0" when negative.
std::string MinRefluxText(double Rmin);

// Rmin for McTopX, McFeedX / McBottomX, McBatch, McHeatFlag, McHeatRatio in
// the composition basis of the diagrams. Failed when the equilibrium point
// at the pinch cannot be had, the secant iteration does not converge or the
// curve meets the diagonal between pinch and top; Rmin is then left as it was.
void CalcMinReflux(const wbcore::WorkbenchState& ws, const EquilibriumY& equilibrium, double& Rmin,
                   bool& Failed);
void CalcMinReflux(wbcore::WorkbenchState& ws, double& Rmin, bool& Failed);

// Mole fraction of component 2 from its mass fraction and back (M1, M2 the
// molar masses of the diagram's components 1 and 2).
double MassToMoleFraction(double w, double M1, double M2);
double MoleToMassFraction(double x, double M1, double M2);

}  // namespace wbcalc
