#pragma once
// Second try of the T-p-eta(V) calculations of a feed: successive
// substitution of the K-values, each pass with a bracketed solve of the
// Rachford-Rice equation in the sought quantity. It cannot miss a split
// that its start lies next to, at the price of more passes than the secant
// iteration needs where that one converges.
#include <vector>

#include "thermo/state.h"

namespace thermo::solverdetail {

enum class SplitSought { Eta, P, T };

// The given pair and a start of the sought quantity on entry (gamma-phi: the
// pure-component arrays of that T in place), the solution
// on return. K: start K-values 1..n (K_i = y_i / x_i), those of the
// solution on return.
struct SplitPoint {
    double T = 0, p = 0, eta = 0;
    std::vector<double> K;
};

// True when K-values not all 1 close the equilibrium y_i = K_i x_i of the
// model and the material balance with 0 < eta < 1 (eta sought) or the given
// eta. x and y are then in LiquidComposition and VapourComposition, the
// pure-component arrays belong to T; gamma-phi leaves Gamma, VapourCorr,
// KValues, phi-phi PhaseComposition of the solution. newtonAfter (phi-phi,
// T or p sought): where the passes have not settled by that one, Newton
// on the whole equilibrium from there (SettleSplit) settles it or fails;
// 0 none.
bool SolveSplit(ThermoState& st, SplitSought what, const std::vector<double>& z, SplitPoint& s,
                int newtonAfter = 0);

// 1 + eta (K - 1), at eta 1 K itself: a K-value below the rounding of 1
// (an almost pure dew liquid under a gas, where the temperature search
// brackets ln K of the condensing component down to -90) gives z_i / K_i,
// not a division by zero.
inline double RRDenominator(double eta, double K) { return eta == 1 ? K : 1 + eta * (K - 1); }

// Root eta of sum z_i (K_i - 1) / (1 + eta (K_i - 1)) = 0 between its
// poles (outside 0..1 where the K-values ask for it), from the start eta;
// false where the K-values of the feed are not on both sides of 1.
bool RachfordRiceEta(const std::vector<double>& z, const std::vector<double>& K, int n,
                     double& eta);

// T or p sought at the given eta: Newton steps on every K-value and the
// Rachford-Rice equation at once from the start T, p and K (1..n), until
// the phases have settled (ln K to 1e-12; gamma-phi T to the resolution of
// the 32-bit vapour pressures, about 2e-6 K). False also where the phases
// fall onto one (phi-phi: one volume root, or K all 1). On success T, p and
// K are those of the solution, x and y (normalised) in LiquidComposition and
// VapourComposition, KValues (gamma-phi also Gamma, VapourCorr) those of x;
// the gamma-phi pure-component arrays belong to T. toRounding: settled also
// where a step no longer lowers residuals below 1e-10 (the rounding of the
// large terms of ln phi far below a critical temperature, or beside a
// critical point), for the polish of a split found.
bool SettleSplit(ThermoState& st, SplitSought what, const std::vector<double>& z, double eta,
                 double& T, double& p, std::vector<double>& K, bool toRounding = false);

// The same at the given T and p with eta sought (0 < eta < 1); again:
// where the first start fails, once more from the eta of the K-values.
bool SettleEta(ThermoState& st, const std::vector<double>& z, double T, double p, double& eta,
               std::vector<double>& K, bool toRounding = false, bool again = true);

// Wilson's estimate K_i = pc_i/p exp(5.373 (1 + omega_i)(1 - Tc_i/T));
// false when a critical temperature or pressure is missing.
bool WilsonK(const ThermoState& st, double T, double p, std::vector<double>& K);

}  // namespace thermo::solverdetail
