#pragma once
// Constants of the unit scales the three programs share, and the gas
// constant each program works with.

namespace common {

inline constexpr double kT0 = 273.15;    // K at 0 °C
inline constexpr double kAtm = 101.325;  // kPa, the normal pressure
inline constexpr double kTwipsPerCm = 567;  // the page unit of the picture sizes

// R in kJ/(kmol K) = J/(mol K). The workbench's engine uses kR throughout;
// the two calculation programs keep the values they were written with:
// OSTRELBATCH's activity models kRBatchActivity, the vapour-phase
// corrections of OSTRELBATCH and GRADUX kRVapourCorrection for R T and
// kRVirial in their virial correlation B = R Tc/pc (B0 + omega B1).
inline constexpr double kR = 8.31451;
inline constexpr double kRBatchActivity = 8.31433;
inline constexpr double kRVapourCorrection = 8.3145;
inline constexpr double kRVirial = 8.314;
// R in cal/(mol K), for model parameters given in cal/mol (workbench and
// OSTRELBATCH alike).
inline constexpr double kRCal = 1.98584;

}  // namespace common
