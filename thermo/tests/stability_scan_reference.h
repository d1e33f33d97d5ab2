#pragma once
// The stability scan of the tests' reference (scanref) is part of the
// reference library.
#include "thermo/tests/reference/reference_eos.h"
