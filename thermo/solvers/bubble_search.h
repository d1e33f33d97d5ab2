#pragma once
// phi-phi bubble points found where the liquid's stability changes: the
// tangent-plane test of the liquid scanned along T or p, the change
// bracketed and bisected, and the equilibrium settled by Newton from the
// trial phase that lies below the plane.
#include <vector>

#include "thermo/state.h"

namespace thermo::solverdetail {

// The bubble point of the liquid x between a value of the sought quantity
// where it is stable (stable) and one where it is unstable (unstable): T at
// the fixed p (isobar) or p at the fixed T. The incipient phase must be a
// vapour (above twice its co-volume; with denseFluids also a dense phase of
// the larger molar volume above a component's critical temperature)
// distinct from the liquid, the liquid stable at the point. 0 when there is
// none; else T or p, with K, VL, VV and VapourComposition of the point.
double BubbleAtStabilityChange(ThermoState& st, const std::vector<double>& x, bool isobar,
                               double fixed, double stable, double unstable, std::vector<double>& K,
                               double& VL, double& VV, bool denseFluids = false);

// From a value `from` where the liquid x is unstable, the nearest value in
// the direction of factor (> 1 up, < 1 down; steps growing geometrically up
// to the factor `limit` of from) where it is stable: the bracket
// (stable, unstable). False when none is found.
bool StableBeside(ThermoState& st, const std::vector<double>& x, bool isobar, double fixed,
                  double from, bool up, double limit, double& stable, double& unstable);

// Whether one of the trial phases ws lies below the tangent plane of the
// liquid x at T and p (by more than 1e-8 RT), each on the volume root of its
// lower Gibbs energy: a quick look before the full test (PhaseUnstable).
bool BelowPlaneOfLiquid(ThermoState& st, const std::vector<double>& x,
                        const std::vector<std::vector<double>>& ws, double T, double p);

}  // namespace thermo::solverdetail
