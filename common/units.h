#pragma once
// Constants of the unit scales the three programs share.

namespace common {

inline constexpr double kT0 = 273.15;  // K at 0 °C

}  // namespace common
