#pragma once
// phi-phi dew point of a vapour found by its stability, for the paths whose
// iterations find none or one on the wrong side.
#include <vector>

#include "flash_split.h"
#include "thermo/state.h"

namespace thermo::solverdetail {

// The dew point of the vapour Z: with T sought, at P, the highest
// temperature at which Z is unstable (where it first condenses on
// cooling); with p sought, at T, the lowest pressure at which it is
// unstable (where it first condenses on compression). The tangent-plane
// test of Z is scanned from its stable side, the change bracketed and
// bisected, and Newton steps on the whole equilibrium from the trial phase
// at the unstable end settle the point. The settled T or p, its phases in
// LiquidComposition (the incipient phase) and VapourComposition (Z), or 0
// where the scan finds no change or no step settles inside the bracket.
// change (where given) gets the unstable end of the bracket and trial the
// phase below the plane there (empty where the scan finds no change).
double DewBySearch(ThermoState& st, SplitSought what, double T, double P,
                   const std::vector<double>& Z, double* change = nullptr,
                   std::vector<double>* trialAtChange = nullptr);

}  // namespace thermo::solverdetail
