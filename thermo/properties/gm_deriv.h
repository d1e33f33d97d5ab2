#pragma once
// Exact N-th x2-derivatives of the molar Gibbs energy of mixing of a binary
// liquid divided by R*T, at fixed T: ideal part and excess part of the
// analytic gE models (Wilson, NRTL, Redlich-Kister, UNIQUAC).
// No status: outside [0, 1], for a model without binary parameters, or where a logarithm or a
// quotient has no value (e.g. Lambda12 <= 0), they return 0.
#include "thermo/state.h"

namespace thermo {

// N-th x2-derivative of x1 ln x1 + x2 ln x2; 0 for N < 0 and at x2 = 0 or 1.
double GMIdealDeriv(int N, double X2);

// N-th x2-derivative of gE/RT of the pair (1, 2) for st.models.GEModel:
//   Wilson          P1 = Lambda12, P2 = Lambda21
//   NRTL            P1 = tau21, P2 = tau12, P3 = alpha12
//   Redlich-Kister  P1..P4 = A12, B12, C12, D12 (D12 = M3(2, 1), as in gamma)
//   UNIQUAC         P1 = ln tau21, P2 = ln tau12, P3 = ln(r2/r1); q from ComponentInfo
double GMExcessDeriv(const ThermoState& st, int N, double X2, double P1, double P2, double P3,
                     double P4);

// NRTL building block F(K) (0 for K < 0), parameters as for GMExcessDeriv.
double GMExcessDerivNrtl(int K, double X2, double P1, double P2, double P3);

// P1..P4 of GMExcessDeriv for the current analytic model at T, from the
// model's parameter routine at the pair (1, 2); Status is that routine's.
// Other models give P1..P4 = 0 and Status 0.
void GMExcessDerivParams(const ThermoState& st, double T, double& P1, double& P2, double& P3,
                         double& P4, short& Status);

}  // namespace thermo
