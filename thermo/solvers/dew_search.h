#pragma once
// phi-phi dew pressure found where the vapour's stability changes.
#include <vector>

#include "thermo/state.h"

namespace thermo::solverdetail {

// The pressure at which the vapour Z at T, compressed, first condenses: the
// tangent-plane test of Z as a vapour scanned upward in p from 1 kPa (steps
// of 20 %) to the first pressure where it is unstable, the change bisected
// in ln p, and the split settled by Newton steps from the trial liquid found
// below the plane. 0 when there is none (the vapour stable up to 1e5 kPa,
// or no split settles). LiquidComposition and VapourComposition get the
// split.
double DewPressureByStability(ThermoState& st, double T, const std::vector<double>& Z);

}  // namespace thermo::solverdetail
