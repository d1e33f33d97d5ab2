#pragma once
// UNIFAC: Fredenslund, Jones and Prausnitz, AIChE J. 21 (1975) 1086;
// parameters of Hansen et al., Ind. Eng. Chem. Res. 30 (1991) 2352.
#include <string>
#include <vector>

#include "thermo/state.h"

namespace thermo {

// Activity coefficients from the components' UNIFAC group strings
// GroupStrings(1..n) at T (K, 32-bit) and X(1..n) into Gamma(1..n) (dimensioned
// by the caller). A zero mole fraction is taken as 1E-10; X itself is not
// written. While UnifacReinit is set the parameter file is read again; the flag
// is left alone. Err: 0 success; -1 when the file cannot be read, a needed
// interaction parameter is missing (Gamma is filled all the same) or the
// mixture cannot be computed.
void UnifacGamma(ThermoState& st, const std::vector<std::string>& GroupStrings, float T,
                 const std::vector<double>& X, std::vector<double>& Gamma, short& Err);

// Why UnifacGamma gave Err -1.
enum class UnifacFault {
    kNone,
    kArraySizes,           // component count outside 1..10 or arrays too short
    kGroupString,          // a group string cannot be read
    kParameterFile,        // the parameter file cannot be read
    kNoTables,             // no tables read, or T not positive
    kNoGroups,             // a component without groups
    kSubgroupRange,        // a subgroup number outside the tables
    kTooManySubgroups,     // more distinct subgroups than the mixture list holds
    kUnknownSubgroup,      // a subgroup the parameter file does not hold
    kInteractionOverflow,  // exp(-a/T) beyond the range of a double
    kSizeSums,             // sum of x r or of x q not positive
    kMixtureGroupSum,      // a sum x S (theta psi) over the mixture's groups not positive
    kComponentFractions,   // phi/x or q/(sum q x) of a component not positive
    kPureGroupSum,         // a sum nu Q psi over a component's groups not positive
    kLnGammaRange,         // ln gamma not finite or beyond exp()
    kMissingParameter,     // a needed interaction parameter is 0 (Gamma is filled)
};

// The computation behind UnifacGamma: kNone on success, else the first fault.
UnifacFault UnifacCore(ThermoState& st, const std::vector<std::string>& GroupStrings, float T,
                       const std::vector<double>& X, std::vector<double>& Gamma);

// Trial calculations deciding whether the two group-contribution models can be
// offered for the loaded mixture, with the parameter files named in the
// models (ModUnifacFile, UnifacFile). Sets UnifacReinit and leaves
// the trial's coefficients in Gamma. Warning receives the text of the warning
// box (titled "WARNUNG"), lines ended by "\r\n"; empty when there is nothing to say.
void CheckUnifacAvailable(ThermoState& st, Flag& ModUnifacOK, Flag& UnifacOK, std::string& Warning);

}  // namespace thermo
