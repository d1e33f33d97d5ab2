#pragma once
// Mixture critical point of a binary liquid and the line of its bubble
// points beside it (classical mixing rule).
#include <array>
#include <vector>

#include "thermo/state.h"

namespace thermo::solverdetail {

// Critical point of the binary composition x (normalised): T, p and molar
// volume. False where it is not found, the model is not a binary under the
// classical mixing rule, or the point is no vapour-liquid one.
bool BinaryCriticalPoint(ThermoState& st, const std::vector<double>& x, double& T, double& p,
                         double& V);

// Every critical point of the binary composition x (normalised) between
// 0.3 times the lower and 1.6 times the higher Tc that the Newton of
// BinaryCriticalPoint reaches from the stability limit where the critical
// condition changes sign on a scan in T: (T, p), by rising T.
int BinaryCriticalPoints(ThermoState& st, const std::vector<double>& x,
                         std::vector<std::array<double, 2>>& found);

// True where the bubble points of the binary liquid x all lie below p: p
// lies above the critical pressure of x and above the largest pressure of
// the line of its bubble points that ends there (the critical pressure
// itself where the line rises into the critical point; its top, followed
// back from there, where it falls into it). False where that is not
// decided, and where the critical point lies off the root of x's lower
// Gibbs energy.
bool BubbleLineBelow(ThermoState& st, const std::vector<double>& x, double p);

}  // namespace thermo::solverdetail
