#pragma once
// The sweep's binaries: those of the solver tests (thermo/tests/named_mixtures.h).
#include "thermo/tests/named_mixtures.h"
#include "thermo/tests/phiphi_binary_state.h"

namespace sweep {

using namedmix::HexaneEthanolNrtl;
using namedmix::HexaneEthanolUniquac;
using namedmix::ReferenceGamma;
using namedmix::ReferenceLnK;
using namedmix::TableBinary;
using phiphitest::MethanePropane;
using phiphitest::ReferenceOf;

// The state st with the molar masses (kg/kmol) of its two components as
// the databank gives them: the windows always have them (they name the
// lighter fluid the vapour).
inline thermo::ThermoState WithMolarMasses(thermo::ThermoState st, double m1, double m2) {
    st.mix.MolarMass[1] = static_cast<float>(m1);
    st.mix.MolarMass[2] = static_cast<float>(m2);
    return st;
}

// A gas (1) dissolved in a heavy liquid (2), Peng-Robinson with kij, with
// the molar masses.
inline thermo::ThermoState GasInHeavy(const cubicref::Comp& gas, const cubicref::Comp& heavy,
                                      double kij, double mGas, double mHeavy) {
    thermo::ThermoState st = phiphitest::BinaryState(true, gas, heavy);
    st.models.BinaryParams(1, 1, 2) = kij;
    return WithMolarMasses(st, mGas, mHeavy);
}

}  // namespace sweep
