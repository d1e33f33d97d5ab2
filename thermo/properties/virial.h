#pragma once
// Cross critical constants of the component pairs and second virial
// coefficients by the Pitzer-Curl correlation (J. Am. Chem. Soc. 79 (1957) 2369).
#include "thermo/state.h"

namespace thermo {

// Tc(i,j) = sqrt(Tci*Tcj), pc(i,j) = Zc(i,j)*R*Tc(i,j)/Vc(i,j) with the mean Zc
// and Vc(i,j) = ((Vci^1/3 + Vcj^1/3)/2)^3, omega(i,j) the mean; symmetric.
// status -1 (and stop) at the first pair lacking a critical density, a
// critical temperature or a usable critical volume.
void CrossCriticalConstants(const ThermoState& st, int n, Matrix<double>& TcIJ,
                            Matrix<double>& PcIJ, Matrix<double>& OmegaIJ, short& status);

// B(i,j) in m³/kmol at T for the mixture components, with the vapour k(ij)
// = a + b/T + c ln T + d (T - 273.15) from slots 7 and 8 of BinaryParams
// acting on the reduced temperature (k(ij) = 0 for vapour model 1, the
// virial equation without k(ij)). status -1 when a pair cannot be
// evaluated (no cross constants, k(ij) = 1, T not positive); its B is 0.
void VirialPitzerCurl(const ThermoState& st, double T, const Matrix<double>& OmegaIJ,
                      Matrix<double>& B, short& status);

}  // namespace thermo
