#pragma once
// Codes of the vapour models as the workbench's VapourModel holds them and
// the exchange files of GRADUX and OSTRELBATCH carry them (each program reads
// them into a numbering of its own). The numbers are written to files
// (project files, the input files of GRADUX and OSTRELBATCH): never
// renumber.

namespace common {

inline constexpr int kIdealGas = 0;
// The virial equation truncated after B (Pitzer–Curl), with the binary k(ij)
// of the parameter table or with k(ij) = 0 whatever the table holds.
inline constexpr int kVirialWithoutKij = 1;
inline constexpr int kVirialWithKij = 2;
// Cubic equations of state; each code is the equation's EosCode.
inline constexpr int kVapourRedlichKwong = 3;
inline constexpr int kVapourSrk = 4;
inline constexpr int kVapourPengRobinson = 5;

// Codes above the ideal gas take a vapour correction; a code below it (a
// damaged file) counts as ideal gas.
constexpr bool RealVapour(int m) { return m > kIdealGas; }
constexpr bool VirialVapour(int m) { return m == kVirialWithoutKij || m == kVirialWithKij; }
constexpr bool CubicVapour(int m) { return m >= kVapourRedlichKwong && m <= kVapourPengRobinson; }
// The codes GRADUX's input file takes: the ideal gas, the virial equations
// and Redlich–Kwong.
constexpr bool FitVapourModel(long m) { return m >= kIdealGas && m <= kVapourRedlichKwong; }
// The codes OSTRELBATCH's input file takes: the ideal gas and the virial
// equations.
constexpr bool BatchVapourModel(long m) { return m >= kIdealGas && m <= kVirialWithKij; }

}  // namespace common
