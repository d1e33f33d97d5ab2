#pragma once
// The sweep's binaries: those of the solver tests (thermo/tests/named_mixtures.h).
#include "thermo/tests/named_mixtures.h"
#include "thermo/tests/phiphi_binary_state.h"

namespace sweep {

using namedmix::HexaneEthanolNrtl;
using namedmix::HexaneEthanolUniquac;
using namedmix::MethanePropane;
using namedmix::ReferenceCubic;
using namedmix::ReferenceGamma;
using namedmix::ReferenceLnK;
using namedmix::TableBinary;

// A gas (1) dissolved in a heavy liquid (2), Peng-Robinson with kij.
inline thermo::ThermoState GasInHeavy(const cubicref::Comp& gas, const cubicref::Comp& heavy,
                                      double kij) {
    thermo::ThermoState st = phiphitest::BinaryState(true, gas, heavy);
    st.models.BinaryParams(1, 1, 2) = kij;
    return st;
}

}  // namespace sweep
