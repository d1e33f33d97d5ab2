#pragma once
// Measured vapour-liquid equilibrium of methanol (1) / water (2) at
// 101.325 kPa: x1, y1, t/°C (Perry's Chemical Engineers' Handbook).

namespace testsupport {

inline constexpr double kMethanolWater1Atm[15][3] = {
    {0.02, 0.134, 96.4}, {0.04, 0.230, 93.5}, {0.06, 0.304, 91.2}, {0.08, 0.365, 89.3},
    {0.10, 0.418, 87.7}, {0.15, 0.517, 84.4}, {0.20, 0.579, 81.7}, {0.30, 0.665, 78.0},
    {0.40, 0.729, 75.3}, {0.50, 0.779, 73.1}, {0.60, 0.825, 71.2}, {0.70, 0.870, 69.3},
    {0.80, 0.915, 67.6}, {0.90, 0.958, 66.0}, {0.95, 0.979, 65.0}};

}  // namespace testsupport
