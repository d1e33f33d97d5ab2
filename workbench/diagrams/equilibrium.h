#pragma once
// Equilibrium values that the 2D window draws beside the calculated curves:
// the activity coefficients of a measured point and the McCabe-Thiele step,
// with the conversion between mole fractions and the diagram's basis.
#include "thermo/state.h"
#include "wbcore/workbench_state.h"
#include "workbench/diagrams/staircase.h"

namespace wbdiag {

// A mole fraction of the diagram's second component (Component2Index) on the
// diagram's basis: the mass fraction when CompositionBasis is 1.
double DisplayFraction(const wbcore::WorkbenchState& ws, double x);
// The inverse: a fraction on the diagram's basis as a mole fraction.
double MoleFraction(const wbcore::WorkbenchState& ws, double w);

// Activity coefficients of both components of a binary measurement from its
// T, p, x and y: gamma_i = y_i p Phi_i / (x_i p0_i), Phi_i the vapour-phase
// correction of the chosen vapour model. False when the pure vapour
// pressures or the correction are not available. st holds the work arrays.
bool MeasuredGamma(thermo::ThermoState& st, const wbcore::ExpPointRec& e, float& g1, float& g2);

// The McCabe-Thiele equilibrium step of the session's diagram: the liquid in
// equilibrium with the vapour y at FixedPressure, both on the diagram's basis.
// st holds the engine's work arrays and must outlive the step.
McCabeEquilibrium McCabeDewStep(const wbcore::WorkbenchState& ws, thermo::ThermoState& st);

}  // namespace wbdiag
