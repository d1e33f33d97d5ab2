#pragma once
// Codes of the binary 2D diagram types (DiagramType) and their families: the
// names the point evaluator, the curve catalogue, the menus and the 2D window
// dispatch on. The numbers are written to files (the 2D layouts): never renumber.

namespace thermo {

// What a 2D diagram holds fixed (DiagramMode): the temperature, the pressure
// or the liquid composition.
enum DiagramModeCode : int { kIsotherm = 1, kIsobar = 2, kIsoster = 3 };

inline constexpr int kPxIsotherm = 1;             // bubble and dew pressure over x at T
inline constexpr int kXyIsotherm = 3;             // equilibrium curve y2(x2) at T
inline constexpr int kTxIsobar = 4;               // bubble and dew temperature over x at P
inline constexpr int kBinodalIsobar = 41;         // liquid-liquid binodal, T over x at P
inline constexpr int kKValuesIsotherm = 5;        // K1, K2 at T
inline constexpr int kXyIsobar = 6;               // equilibrium curve y2(x2) at P
inline constexpr int kVapourPressureIsoster = 7;  // bubble pressure over T at fixed x
inline constexpr int kGammaIsotherm = 8;          // gamma2, gamma1
inline constexpr int kLnGammaIsotherm = 81;
inline constexpr int kGammaIsobar = 82;
inline constexpr int kLnGammaIsobar = 83;
inline constexpr int kLnGammaRatio = 9;         // ln(gamma2/gamma1) at T
inline constexpr int kVolatilityIsotherm = 10;  // alpha12 = K1/K2
inline constexpr int kVolatilityIsobar = 11;
inline constexpr int kKValuesIsobar = 51;
inline constexpr int kMixingEnthalpy = 15;    // delta(M)h = hE
inline constexpr int kExcessEntropyT = 16;    // T sE
inline constexpr int kExcessCp = 17;          // cpE
inline constexpr int kExcessGibbs = 110;      // gE; 111..116 its x2-derivatives
inline constexpr int kMixingGibbs = 120;      // delta(M)g; 121..126 its x2-derivatives
inline constexpr int kDensityIsotherm = 181;  // liquid and vapour densities over x
inline constexpr int kDensityIsobar = 182;
inline constexpr int kDensityIsoster = 183;  // over T at fixed x
inline constexpr int kBatchTop = 200;        // batch distillation over time
inline constexpr int kBatchBottom = 201;
inline constexpr int kBatchTemperatures = 202;
inline constexpr int kConsistency = 250;  // measured minus calculated y2 at T

// Menu items that the condition dialog turns into the isotherm or the isobar.
inline constexpr int kVolatilityChoice = 100;  // kVolatilityIsotherm or kVolatilityIsobar
inline constexpr int kKValuesChoice = 500;     // kKValuesIsotherm or kKValuesIsobar
inline constexpr int kGammaChoice = 800;       // gamma or ln gamma, isotherm or isobar

constexpr bool IsothermPressureKind(int k) { return k == kPxIsotherm || k == kXyIsotherm; }
constexpr bool IsobarTemperatureKind(int k) { return k == kTxIsobar || k == kXyIsobar; }
constexpr bool IsobarVolatilityKind(int k) { return k == kVolatilityIsobar || k == kKValuesIsobar; }
constexpr bool IsothermVolatilityKind(int k) {
    return k == kKValuesIsotherm || k == kVolatilityIsotherm;
}
// The equilibrium curves y2 over x2.
constexpr bool EquilibriumCurveKind(int k) { return k == kXyIsotherm || k == kXyIsobar; }
// gamma or ln gamma of both components.
constexpr bool GammaKind(int k) {
    return k == kGammaIsotherm || k == kLnGammaIsotherm || k == kGammaIsobar || k == kLnGammaIsobar;
}
constexpr bool LnGammaKind(int k) { return k == kLnGammaIsotherm || k == kLnGammaIsobar; }
constexpr bool ActivityKind(int k) { return GammaKind(k) || k == kLnGammaRatio; }
// The quantities whose range is taken from gE and T sE at the equimolar point.
constexpr bool EnergyKind(int k) {
    return k == kExcessGibbs || k == kMixingEnthalpy || k == kExcessEntropyT;
}
// hE, T sE and cpE, from the temperature derivatives of gE.
constexpr bool CaloricKind(int k) {
    return k == kMixingEnthalpy || k == kExcessEntropyT || k == kExcessCp;
}
// gE, delta(M)g and their x2-derivatives of order 1 to 6.
constexpr bool GibbsKind(int k) {
    return (k >= kExcessGibbs && k <= kExcessGibbs + 6) ||
           (k >= kMixingGibbs && k <= kMixingGibbs + 6);
}
constexpr bool DerivativeKind(int k) {
    return GibbsKind(k) && k != kExcessGibbs && k != kMixingGibbs;
}
// The order of the x2-derivative of a GibbsKind: 0 for gE and delta(M)g.
constexpr int DerivativeOrder(int k) {
    return k >= kMixingGibbs ? k - kMixingGibbs : k - kExcessGibbs;
}
constexpr bool DensityKind(int k) { return k >= kDensityIsotherm && k <= kDensityIsoster; }
constexpr bool BatchKind(int k) { return k >= kBatchTop && k <= kBatchTemperatures; }
// The diagrams whose curves the workbench calculates from the models; from
// kBatchTop on they show results of the batch simulation and of the fit.
constexpr bool ModelCurveKind(int k) { return k < kBatchTop; }
// The isosters: X is a temperature in display units, the composition fixed.
constexpr bool IsosterKind(int k) { return k == kVapourPressureIsoster || k == kDensityIsoster; }

// 3D diagram types (Diagram3DType): a surface over x2(L) and T or p.
inline constexpr int k3DPressure = 0;        // p over x2 and T
inline constexpr int k3DTemperature = 1;     // T over x2 and p
inline constexpr int k3DVapourAtT = 2;       // y2 over x2 and T
inline constexpr int k3DVapourAtP = 3;       // y2 over x2 and p
inline constexpr int k3DExcessGibbs = 4;     // gE over x2 and T
inline constexpr int k3DMixingGibbs = 5;     // delta(M)g
inline constexpr int k3DMixingEnthalpy = 6;  // delta(M)h = hE
inline constexpr int k3DExcessEntropyT = 7;  // T sE

constexpr bool Valid3DKind(int k) { return k >= k3DPressure && k <= k3DExcessEntropyT; }
// The second axis is the pressure (else the temperature).
constexpr bool PressureAxis3DKind(int k) { return k == k3DTemperature || k == k3DVapourAtP; }

}  // namespace thermo
