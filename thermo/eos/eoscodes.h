#pragma once
// The codes of the cubic equations of state (EosCode) and of the mixing
// rules of a (MixingRuleCode); the files keep the numbers.
#include "common/vapourmodels.h"

namespace thermo {

// Equation-of-state codes.
constexpr int kEosNone = 0;  // none chosen
constexpr int kEosRK = 3;
constexpr int kEosSRK = 4;
constexpr int kEosPR = 5;
constexpr int kEosVdW = 6;
// A cubic vapour model's code is its equation's EosCode.
static_assert(common::kVapourRedlichKwong == kEosRK && common::kVapourSrk == kEosSRK &&
              common::kVapourPengRobinson == kEosPR);

// Mixing-rule codes of a.
constexpr int kMixVdW = 2;     // geometric mean with binary factor
constexpr int kMixGeInf = 5;   // GE rule, infinite reference pressure
constexpr int kMixGeZero = 6;  // GE rule, zero reference pressure

}  // namespace thermo
