#pragma once
// phi-phi bubble temperature of a binary liquid by a scan of its stability
// along T at the fixed p.
#include <vector>

#include "thermo/state.h"

namespace thermo::solverdetail {

// The bubble temperature of the binary liquid x at p where the other
// searches found none: the tangent-plane test of x on a scan in T (steps of
// 4 % from the lower critical temperature to 1.1 times the higher; above a
// component's Tc, where two dense fluids form, and a window of instability
// narrower than a step may be passed over), each change of its stability
// settled by BubbleAtStabilityChange. A point where the liquid boils on
// heating (stable below, unstable above) comes first, the lowest; else the
// highest where it boils on cooling. 0 where no change is a bubble point;
// else T with K, VL, VV and VapourComposition.
double BubbleTByStabilityScan(ThermoState& st, const std::vector<double>& x, double p,
                              std::vector<double>& K, double& VL, double& VV);

}  // namespace thermo::solverdetail
