#pragma once
// What the bubble-point calculations share: the checks of a point found
// (trivial solution, resolution, stability), the starts, the incipient
// vapour, and the searches one file of the calculations calls in another.
#include <cstring>
#include <vector>

#include "eos_phase.h"
#include "thermo/state.h"

namespace thermo::bubbledetail {

using solverdetail::EosPhaseWork;

inline double At(const std::vector<double>& v, int i) {
    return i < static_cast<int>(v.size()) ? v[i] : 0.0;
}

// Whether a kept key (PhiPhiKey) is this one, bit for bit.
inline bool SameKey(const std::vector<double>& kept, const std::vector<double>& key) {
    return kept.size() == key.size() &&
           std::memcmp(kept.data(), key.data(), key.size() * sizeof(double)) == 0;
}

enum class Incipient { Converged, Unsettled, Trivial, Failed };

enum class PointCheck { Keep, Refined, OnePhase };

enum class Boils { No, Near, At };

// Near the critical point a pair departs from the trivial solution y = x in
// the equilibrium equations only at third order in ln K. Pairs closer than
// this satisfy them to the resolution of the 64-bit fugacity coefficients
// (about 1e-14) also beyond the critical composition, where there is no
// bubble point (a spread of 2.5e-4 at 2e-4 in x past it); the real ones
// lie within about 4e-5 in x of the critical point. Such a pair is one
// phase: the curve ends at the critical point to that resolution.
constexpr double kResolvedLnK = 5e-4;

// Key of a phi-phi calculation under the classical mixing rule: the
// call's inputs and every model quantity the calculation reads, bit for bit
// (with the sizes of the vectors); the binary table is compared whole
// beside it. False where none is kept (the GE rules read the activity
// model too; a pure liquid leaves only some of its K-values).
bool PhiPhiKey(const ThermoState& st, double p, const std::vector<double>& x, double T,
               const std::vector<double>& y, short warning, std::vector<double>& k);

// Checks of a point found.
bool InvertedTrivial(const ThermoState& st, const std::vector<double>& x,
                     const std::vector<double>& K, double VL, double VV, int n, double T);
bool DenseVapourSeen(const std::vector<double>& x, const std::vector<double>& K, double VL,
                     double VV, int n);
bool TrivialPhases(const ThermoState& st, const std::vector<double>& x,
                   const std::vector<double>& K, double VL, double VV, int n, double T);
bool TrivialSolution(const ThermoState& st, const std::vector<double>& x,
                     const std::vector<double>& K, double VL, double VV, int n, double T);
double LnKSpread(const std::vector<double>& x, const std::vector<double>& K, int n);
bool SecondLiquid(const ThermoState& st, const std::vector<double>& x, const std::vector<double>& K,
                  double VV, double T);
PointCheck CheckPoint(ThermoState& st, const std::vector<double>& x, bool isobar, double& T,
                      double& p, std::vector<double>& K, double& VL, double& VV);
void MoveToStableSide(ThermoState& st, const std::vector<double>& x, bool isobar, double fixed,
                      double& v, std::vector<double>& K, double& VL, double& VV);
void BoilsBelowSplitOnCompression(ThermoState& st, const std::vector<double>& x, double T,
                                  double& p, std::vector<double>& K, double& VL, double& VV);

// Wilson's K-values: the vapour and the bubble T or p they give.
bool WilsonTerms(const ThermoState& st, int i, double p, double& a, double& b);
bool WilsonVapour(const ThermoState& st, const std::vector<double>& x, double T, double p, int n,
                  std::vector<double>& y);
double WilsonBubbleT(const ThermoState& st, const std::vector<double>& x, double p, int n);
double WilsonBubbleP(const ThermoState& st, const std::vector<double>& x, double T, int n);

// The incipient vapour of a liquid; a bubble point retried from the starts.
Incipient IncipientVapour(ThermoState& st, EosPhaseWork& ew, const std::vector<double>& x, double T,
                          double p, std::vector<double>& K, double& VL, double& VV, double& g);
double BubbleRetry(ThermoState& st, const std::vector<double>& x, bool isobar, double T, double p,
                   std::vector<double>& K, double& VL, double& VV, bool* boiled = nullptr,
                   bool* gasBelow = nullptr);

// gamma-phi bubble temperature.
double BubbleTGammaPhi(ThermoState& st, double p, const std::vector<double>& x, double T,
                       short& Warning, std::vector<double>& K);

// gamma-phi with a real vapour, where the first ways found no point or one
// whose cubic vapour is a liquid: the root of the settled sum y - 1 in T
// (isobar) or ln p, bracketed from the start u0 (K or kPa); 0 when none.
double BubbleGammaPhiBracketed(ThermoState& st, bool isobar, double fixed,
                               const std::vector<double>& x, double u0, short& Warning,
                               std::vector<double>& K);
// Whether the last K-values' cubic vapour lies on a liquid-like root.
bool VapourIsLiquidLike(const ThermoState& st);

// phi-phi bubble pressure.
double BubblePPhiPhi(ThermoState& st, double T, const std::vector<double>& x, double p,
                     std::vector<double>& K, double& VL, double& VV);
void StableAboveBubbleP(ThermoState& st, const std::vector<double>& x, double T, double& p,
                        std::vector<double>& K, double& VL, double& VV);

// phi-phi bubble temperature.
double BubbleTPhiPhi(ThermoState& st, double p, const std::vector<double>& x, double T,
                     std::vector<double>& K, double& VL, double& VV);
double BoilsOnCooling(ThermoState& st, const std::vector<double>& x, double p,
                      std::vector<double>& K, double& VL, double& VV);
double FallFromStability(ThermoState& st, const std::vector<double>& x, double p, double tBelow,
                         double tAbove, std::vector<double>& K, double& VL, double& VV);
Boils BoilsAtProbes(ThermoState& st, const std::vector<double>& x, double p, double& tNear,
                    double& fallBelow, double& fallAbove);
bool BoilsJustBelow(ThermoState& st, const std::vector<double>& x, double p, double T,
                    const std::vector<double>& K);

// phi-phi bubble temperature from the bubble pressures of isotherms.
double BubbleTFromIsotherms(ThermoState& st, const std::vector<double>& x, double p,
                            std::vector<double>& K, double& VL, double& VV, double tFrom = 0);

// The bubble point of a liquid rich in one component (0.9 or more) by the
// way from that component's saturation point alone (BubbleFromPure): T on
// the isobar p, or p on the isotherm T; 0 where the liquid is not that rich
// or the way finds none. K gets the K-values.
double BubbleFromMajor(ThermoState& st, const std::vector<double>& x, bool isobar, double T,
                       double p, std::vector<double>& K, double& VL, double& VV);

}  // namespace thermo::bubbledetail
