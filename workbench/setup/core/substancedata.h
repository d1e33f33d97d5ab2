#pragma once
// What follows from the pure-component data of the mixture and must be
// formed again after they were edited.
namespace thermo {
struct ThermoState;
}

namespace wbsetup {

// TcMax, PcMax, AllAcentricKnown, WilsonVolKnown, the working Wilson volumes
// (databank volume, else the liquid volume at 298.15 K), the cross critical
// constants with AllCriticalKnown, and the normal boiling temperatures of
// components 1..NumComponents.
void RederiveMixtureData(thermo::ThermoState& st);

}  // namespace wbsetup
