#pragma once
// Newton finish of a phi-phi bubble point close to the mixture critical point.
#include <vector>

#include "thermo/state.h"

namespace thermo::solverdetail {

// Newton iteration on ln K_i and ln p (isobar: T) for the liquid x, from the
// point (T, p, K): ln K_i + ln phiV_i(y) - ln phiL_i(x) = 0 and sum x K = 1,
// with derivatives of ln phi by implicit differentiation of the volume
// roots, which are polished to full precision. Successive substitution
// slows to a halt there and stops short of the answer, or on a point past the
// critical composition. True when it converges to a vapour distinct from
// and less dense than the liquid: T or p, K, VL, VV and VapourComposition
// (x K) are then those of the point; false when the vapour falls onto the
// liquid (no bubble point) or the iteration fails.
bool CriticalNewton(ThermoState& st, const std::vector<double>& x, bool isobar, double& T,
                    double& p, std::vector<double>& K, double& VL, double& VV);

// CriticalNewton on the isotherm T, kept for the liquid x and the model
// (WorkArrays::Isotherms): a start asked again gets the answer found before
// (p, K, VL, VV, or the failure) and leaves the pure parameters at T and
// the vapour as the iteration leaves them.
bool KeptIsothermNewton(ThermoState& st, const std::vector<double>& x, double T, double& p,
                        std::vector<double>& K, double& VL, double& VV);

// ln phi of the phase z (1-based, normalised) at T and p on its smallest
// (liquid) or largest volume root, with its derivatives by T and by ln p
// and dN[i][j] = n d ln phi_i / d n_j, exact as CriticalNewton takes them.
// False where the phase has none.
bool PhaseDerivatives(ThermoState& st, const double* z, int n, double T, double p, bool liquid,
                      double* lnPhi, double* dT, double* dLnP,
                      double (*dN)[kMaxComponents + 1]);

}  // namespace thermo::solverdetail
