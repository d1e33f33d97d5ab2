#pragma once
// Critical data of pure substances as the sample databank holds them:
// Tc in K, pc in kPa, acentric factor. One table for every test that takes
// these values; a test that uses other published values keeps its own.

namespace testsupport {

struct CriticalData {
    double Tc, pc, omega;
};

inline constexpr CriticalData kWater{647.14, 22064, 0.344};
inline constexpr CriticalData kMethanol{512.64, 8097, 0.565};
inline constexpr CriticalData kAcetone{508.1, 4700, 0.307};
inline constexpr CriticalData kIsopropanol{508.3, 4762, 0.665};
inline constexpr CriticalData kEthanol{513.92, 6148, 0.649};
inline constexpr CriticalData kButanone{535.5, 4150, 0.323};
inline constexpr CriticalData kButanol{563.05, 4423, 0.59};
inline constexpr CriticalData kBenzene{562.05, 4895, 0.21};
inline constexpr CriticalData kToluene{591.75, 4108, 0.264};
inline constexpr CriticalData kPXylene{616.23, 3511, 0.322};
inline constexpr CriticalData kPentane{469.7, 3370, 0.252};
inline constexpr CriticalData kHeptane{540.2, 2740, 0.35};
inline constexpr CriticalData kDecane{617.7, 2110, 0.49};
inline constexpr CriticalData kMethane{190.56, 4599, 0.011};
inline constexpr CriticalData kEthane{305.32, 4872, 0.099};
inline constexpr CriticalData kNitrogen{126.2, 3398, 0.037};
inline constexpr CriticalData kOxygen{154.58, 5043, 0.022};
inline constexpr CriticalData kCarbonDioxide{304.12, 7374, 0.225};
inline constexpr CriticalData kPropane{369.83, 4248, 0.152};
inline constexpr CriticalData kButane{425.12, 3796, 0.2};
inline constexpr CriticalData kIsobutane{407.85, 3640, 0.186};
inline constexpr CriticalData kHexane{507.6, 3025, 0.3};
inline constexpr CriticalData kOctane{568.7, 2490, 0.399};
inline constexpr CriticalData kCyclohexane{553.5, 4073, 0.211};
inline constexpr CriticalData kTetrachloromethane{556.35, 4560, 0.193};
inline constexpr CriticalData kPropanol{536.78, 5175, 0.629};
inline constexpr CriticalData kDiethylEther{466.7, 3640, 0.281};

}  // namespace testsupport
