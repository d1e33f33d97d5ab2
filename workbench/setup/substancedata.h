#pragma once
// What follows from the pure-component data of the mixture and must be
// formed again after they were edited, and what an edited value must be to
// be stored at all.
#include <string>

namespace thermo {
struct ThermoState;
}

namespace wbsetup {

// TcMax, PcMax, AllAcentricKnown, WilsonVolKnown, the working Wilson volumes
// (databank volume, else the liquid volume at 298.15 K), the cross critical
// constants with AllCriticalKnown, and the normal boiling temperatures of
// components 1..NumComponents.
void RederiveMixtureData(thermo::ThermoState& st);

// Why v cannot be stored in a field of the pure-component table: a 32-bit
// float (0, or a magnitude the float holds without becoming 0 or infinite),
// or with int16 a 16-bit temperature limit (rounded to the nearest integer);
// with nonNegative not below 0. Empty when it can.
std::string StoredValueProblem(double v, bool int16, bool nonNegative = false);

// Why a group row, count times subgroup number (each a whole number), cannot
// be a cell of a group string, whose five digits hold
// count × 1000 + subgroup as a 16-bit value. Empty when it can.
// groupAtFault, when given, tells whether the subgroup number is to be
// mended rather than the count.
std::string GroupRowProblem(double count, double group, bool* groupAtFault = nullptr);

}  // namespace wbsetup
