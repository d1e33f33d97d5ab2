#pragma once
// The sweep's binaries: those of the solver tests (thermo/tests/named_mixtures.h),
// the UNIFAC ones with the shipped parameter files.
#include "thermo/state.h"
#include "thermo/tests/named_mixtures.h"

namespace sweep {

bool TableBinary(const char* cas1, const char* cas2, int geModel, thermo::ThermoState& st);
using namedmix::HexaneEthanolNrtl;
using namedmix::HexaneEthanolUniquac;
using namedmix::MethanePropane;
using namedmix::ReferenceGamma;
using namedmix::ReferenceLnK;
using namedmix::ReferenceP0;

}  // namespace sweep
