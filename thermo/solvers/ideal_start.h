#pragma once
// Start temperature of the gamma-phi bubble and dew iterations where the
// mean of the saturation temperatures has none.
#include <vector>

#include "thermo/state.h"

namespace thermo::solverdetail {

// Whether every component of z (fraction > 0) has a vapour pressure at T by
// its equation.
bool VapourPressuresAt(const ThermoState& st, const std::vector<double>& z, double T);

// The mean Tw of the saturation temperatures ts at p (weighted by z) where
// they all exist (Tw > 0) and every vapour pressure has a value at Tw. Else
// (a light gas whose Wagner equation ends at its Tc below the mean, or a
// heavy component without a saturation temperature at p above its critical
// pressure) the bubble (dew: the dew) temperature of the ideal solution
// inside the range where every equation has a value, or the end of that
// range where the ideal solution does not reach p there. 0 without any.
double IdealStartT(const ThermoState& st, const std::vector<double>& z, double p, double Tw,
                   const std::vector<double>& ts, bool dew);

}  // namespace thermo::solverdetail
