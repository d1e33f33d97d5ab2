#pragma once
// Codes of the liquid (activity-coefficient) models, as GEModel and
// GeRuleModelCode hold them, and their families: the names the engine, the
// windows and the two calculation programs dispatch on. The numbers are
// written to files (project files, the input files of GRADUX and
// OSTRELBATCH): never renumber.

namespace common {

inline constexpr int kNoLiquidModel = -1;  // none chosen (a new mixture)
inline constexpr int kIdealLiquid = 0;     // all activity coefficients 1
inline constexpr int kWilson = 1;
inline constexpr int kNrtl = 2;
inline constexpr int kRedlichKister = 4;
inline constexpr int kUniquac = 9;
inline constexpr int kModUnifac = 20;  // modified UNIFAC (Dortmund)
inline constexpr int kUnifac = 21;

// The models from binary parameters the user enters (a parameter table and
// an energy unit of their own).
constexpr bool BinaryParameterModel(int m) {
    return m == kWilson || m == kNrtl || m == kRedlichKister || m == kUniquac;
}
// The group-contribution models: parameters from the UNIFAC files, group
// strings per component, no parameter unit.
constexpr bool GroupContributionModel(int m) { return m == kModUnifac || m == kUnifac; }
// Every model with activity coefficients other than 1.
constexpr bool RealLiquidModel(int m) {
    return BinaryParameterModel(m) || GroupContributionModel(m);
}
// Ideal and Wilson liquids never split into two liquid phases.
constexpr bool LiquidCanSplit(int m) { return m != kIdealLiquid && m != kWilson; }
// The models an equation of state's GE mixing rule can take.
constexpr bool GeRuleModel(int m) { return m == kWilson || m == kNrtl || m == kUniquac; }

// Energy-unit codes of the binary parameters (WilsonUnit, NrtlUnit, ...).
inline constexpr int kUnitJoule = 0;          // J/mol
inline constexpr int kUnitCalorie = 1;        // cal/mol
inline constexpr int kUnitDimensionless = 2;  // the parameter itself (Wilson's Lambda)
inline constexpr int kUnitKelvin = 3;         // energies divided by R

}  // namespace common
