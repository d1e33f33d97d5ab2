#pragma once
// The sweep's binaries: those of the solver tests (thermo/tests/named_mixtures.h).
#include "thermo/tests/named_mixtures.h"

namespace sweep {

using namedmix::HexaneEthanolNrtl;
using namedmix::HexaneEthanolUniquac;
using namedmix::MethanePropane;
using namedmix::ReferenceGamma;
using namedmix::ReferenceLnK;
using namedmix::TableBinary;

}  // namespace sweep
