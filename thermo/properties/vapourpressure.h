#pragma once
// Vapour-pressure equations of the pure components and their inverses.
// Codes: "ALP"/"AHP" Antoine lg(p/kPa) = A - B/(C + t/°C), "AUG" the line
// ln(p/kPa) = A + B/T through the boiling and critical points, "FRO"
// Frost-Kalkwarf, "WAG" Wagner. T in K, p in kPa.
#include <string>
#include <string_view>

#include "thermo/state.h"

namespace thermo {

inline std::string_view CodeView(const FixedText<3>& code) { return code.str(); }

// T minus a violated limit rounded to whole kelvins, halves to even; false
// when it does not fit 16 bits (or is not a number).
bool RoundDeviation(double dT, short& dev);

// Vapour pressure of component i at T, 0 when none can be given. rangeDev is
// set to 0, then to T minus a violated limit of the equation's range.
float VapourPressure(const ThermoState& st, int i, double T, std::string_view code,
                     short& rangeDev);

// The first component whose vapour-pressure equation (by its code) has no
// value at T (a Wagner set above its Tc); 0 when every one has one.
int ComponentWithoutVapourPressure(const ThermoState& st, double T);

// Temperature at which component i has the vapour pressure p, 0 when none.
// failed is -1 when an iteration or the arithmetic failed.
float SaturationT(const ThermoState& st, int i, double p, std::string_view code, short& rangeDev,
                  short& failed);

// Normal boiling temperature: the databank value, else SaturationT at
// 101.325 kPa by the given code; 0 on failure.
float NormalBoilingT(const ThermoState& st, int i, std::string_view code);

// As above for the loader: a blank code is first replaced by the last present
// of AHP, ALP, FRO, WAG; source names where the value came from; dt is 0.
float NormalBoilingT(const ThermoState& st, int i, FixedText<3>& code, short& dt,
                     std::string& source);

}  // namespace thermo
