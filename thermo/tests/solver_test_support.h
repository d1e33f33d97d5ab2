#pragma once
// Set-up helpers for the phase-equilibrium solver tests.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "common/testsupport/substances.h"
#include "thermo/eos/eos.h"
#include "thermo/solvers/solvers.h"
#include "thermo/state.h"

namespace solvertest {

constexpr double kAtm = 101.325;                     // kPa
constexpr double kLgMmHgToKPa = 0.8750969798670607;  // log10(760/101.325)

struct Substance {
    float Tc, pc, omega;
    // Antoine lg(p/mmHg) = A - B/(C + t/°C)
    double A, B, C;
    float M;
};

// A substance with the table's critical data (single precision, as the engine
// holds them), its Antoine constants and molar mass.
inline Substance Of(const testsupport::CriticalData& d, double A, double B, double C, float M) {
    const auto single = [](double v) { return static_cast<float>(v); };
    return {single(d.Tc), single(d.pc), single(d.omega), A, B, C, M};
}

// Antoine constants: Dean, Lange's Handbook of Chemistry (15th ed.), Table 5.8;
// critical data: Poling, Prausnitz, O'Connell (5th ed.), App. A.
inline const Substance kBenzene = Of(testsupport::kBenzene, 6.90565, 1211.033, 220.790, 78.11f);
inline const Substance kToluene = Of(testsupport::kToluene, 6.95464, 1344.800, 219.482, 92.14f);
inline const Substance kEthanol = Of(testsupport::kEthanol, 8.20417, 1642.89, 230.300, 46.07f);
// Water with Poling's Tc and omega (647.10 K, 0.345), not the databank's
// 647.14 K and 0.344 of kSampleWater.
inline const Substance kWater{647.10f, 22064.0f, 0.345f, 8.07131, 1730.63, 233.426, 18.02f};
// Acetone: Antoine constants of Dean, critical data of Poling et al. (508.20 K,
// 4701 kPa; the databank holds 508.1 K, 4700 kPa).
inline const Substance kAcetone{508.20f, 4701.0f, 0.307f, 7.11714, 1210.595, 229.664, 58.08f};
// Antoine constants valid 15-131 C.
inline const Substance kButanol = Of(testsupport::kButanol, 7.47680, 1362.39, 178.77, 74.12f);
// Water and ethanol with the Antoine sets of the sample databank, which gives
// them for lg(p/kPa): water 7.11564, 1687.537, 230.17; ethanol 7.33675,
// 1648.22, 230.918.
inline const Substance kSampleWater =
    Of(testsupport::kWater, 7.11564 + kLgMmHgToKPa, 1687.537, 230.17, 18.015f);
inline const Substance kSampleEthanol =
    Of(testsupport::kEthanol, 7.33675 + kLgMmHgToKPa, 1648.22, 230.918, 46.069f);

// gamma-phi state with Antoine ("ALP", stored in kPa) vapour pressures.
inline thermo::ThermoState MakeGammaPhi(std::initializer_list<Substance> comps, int geModel,
                                        int vapourModel = 0) {
    thermo::ThermoState st;
    const int n = static_cast<int>(comps.size());
    thermo::ReDimComponentArrays(st, n);
    st.mix.NumComponents = n;
    st.models.PhiPhiConcept = 0;
    st.models.GEModel = geModel;
    st.models.VapourModel = vapourModel;
    st.models.WilsonUnit = st.models.NrtlUnit = st.models.UniquacUnit = 2;
    st.work.BinaryX.assign(static_cast<std::size_t>(n) + 1, 0.0);
    int i = 1;
    for (const Substance& s : comps) {
        st.mix.CriticalTemperature[i] = s.Tc;
        st.mix.CriticalPressure[i] = s.pc;
        st.mix.AcentricFactor[i] = s.omega;
        st.mix.MolarMass[i] = s.M;
        thermo::AntoineRec& a = st.mix.AntoineLowCoeffs[i];
        a.A = static_cast<float>(s.A - kLgMmHgToKPa);
        a.B = static_cast<float>(s.B);
        a.C = static_cast<float>(s.C);
        a.TLo = 200;
        a.THi = 600;
        st.mix.P0EquationCode[i] = "ALP";
        st.mix.TcMax = std::max<double>(st.mix.TcMax, s.Tc);
        ++i;
    }
    return st;
}

// UNIQUAC volume and area parameters r and q (Abrams, Prausnitz 1975).
struct UniquacRQ {
    float r, q;
};
inline constexpr UniquacRQ kEthanolRQ{2.1055f, 1.972f}, kWaterRQ{0.92f, 1.4f},
    kAcetoneRQ{2.5735f, 2.336f};

// The UNIQUAC r and q of components 1, 2, ... of st.
inline void SetUniquacRQ(thermo::ThermoState& st, std::initializer_list<UniquacRQ> rq) {
    int i = 1;
    for (const UniquacRQ& c : rq) {
        st.mix.ComponentInfo[i].UniquacR = c.r;
        st.mix.ComponentInfo[i].UniquacQ = c.q;
        ++i;
    }
}

// gamma-phi state whose vapour model is the cubic eos (its code), the
// equation's constants set.
inline thermo::ThermoState MakeGammaPhiCubicVapour(std::initializer_list<Substance> comps,
                                                   int geModel, int eos, short& err) {
    thermo::ThermoState st = MakeGammaPhi(comps, geModel, eos);
    thermo::AllocPureEosArrays(st);
    thermo::AllocBinaryEosArrays(st);
    err = 0;
    thermo::SetPureEosConstants(st, eos, err);
    return st;
}

// n-Butanol (1) / water (2), partly miscible: NRTL of the DECHEMA collection
// (Gmehling, Onken, Vol. I/1a, p. 336), dg12 = 504.0381 and dg21 = 2633.6951
// cal/mol, alpha = 0.4447, written as dg/R in K (R = 1.98721 cal/(mol K))
// into the slots of tau12 (1,1,2), tau21 (2,2,1) and alpha (3,2,1).
inline thermo::ThermoState ButanolWaterNrtl() {
    thermo::ThermoState st = MakeGammaPhi({kButanol, kWater}, common::kNrtl);
    st.models.NrtlUnit = 3;
    st.models.BinaryParams(1, 1, 2) = 253.641084736892;
    st.models.BinaryParams(2, 2, 1) = 1325.32299052440;
    st.models.BinaryParams(3, 2, 1) = 0.4447;
    return st;
}

// Acetone (1) / water (2), NRTL in cal/mol with the constant parameters
// dg12 = 631.05, dg21 = 1197.41, alpha = 0.5343 of the DECHEMA collection
// (Gmehling, Onken, Vol. I/1, 1977), in the slots of tau12 (1,1,2), tau21
// (2,2,1) and alpha (3,2,1).
inline constexpr double kAcetoneWaterDg12 = 631.05, kAcetoneWaterDg21 = 1197.41,
                        kAcetoneWaterAlpha = 0.5343;
inline thermo::ThermoState AcetoneWaterNrtl() {
    thermo::ThermoState st = MakeGammaPhi({kAcetone, kWater}, common::kNrtl);
    st.models.NrtlUnit = 1;
    st.models.BinaryParams(1, 1, 2) = kAcetoneWaterDg12;
    st.models.BinaryParams(2, 2, 1) = kAcetoneWaterDg21;
    st.models.BinaryParams(3, 2, 1) = kAcetoneWaterAlpha;
    return st;
}

// Antoine pressure in kPa from the published mmHg constants.
inline double AntoineKPa(const Substance& s, double T) {
    return std::pow(10.0, s.A - kLgMmHgToKPa - s.B / (s.C + T - 273.15));
}

// Ethane and n-heptane (critical data of Poling et al., Antoine constants in
// kPa), with ethane's Wagner set of the sample databank, which ends at its
// Tc of 305.33 K: ln(p/pc) = (Tc/T)(a1 tau + a2 tau^1.5 + a3 tau^2.5 +
// a4 tau^5), tau = 1 - T/Tc.
inline const Substance kEthaneSample =
    Of(testsupport::kEthane, 5.95405 + kLgMmHgToKPa, 663.72, 256.681, 30.069f);
inline const Substance kHeptaneSample =
    Of(testsupport::kHeptane, 6.02023 + kLgMmHgToKPa, 1263.909, 216.432, 100.204f);
inline const thermo::WagnerRec kEthaneWagner{
    0, -6.475f, 1.41071f, -1.144f, 2.5f, -1.859f, 5.0f, 0, 0, 305.33f, 4871.0f, 91, 305};
inline double EthaneWagnerKPa(double T) {
    const double Tc = 305.33, tau = 1 - T / Tc;
    if (tau < 0) return 0;
    return 4871.0 * std::exp(Tc / T *
                             (-6.475 * tau + 1.41071 * std::pow(tau, 1.5) -
                              1.144 * std::pow(tau, 2.5) - 1.859 * std::pow(tau, 5.0)));
}

inline std::vector<double> Vec(std::initializer_list<double> v) {
    std::vector<double> r{0.0};
    r.insert(r.end(), v);
    return r;
}

// The binary feed (z1, z2) (1-based) exact, or (rounded) with each fraction
// a 32-bit number (their sum off 1 by up to 1e-7), as the engine may be
// given it.
inline std::vector<double> Feed(double z1, double z2, bool rounded) {
    if (!rounded) return {0.0, z1, z2};
    return {0.0, static_cast<float>(z1), static_cast<float>(z2)};
}

// The feed exact and rounded.
inline std::vector<std::vector<double>> ExactAndRounded(double z1, double z2) {
    return {Feed(z1, z2, false), Feed(z1, z2, true)};
}

// The feed exact and as the windows keep it: each fraction a 32-bit
// amount, normalised.
inline std::vector<std::vector<double>> ExactAndSingle(double z1, double z2) {
    const float a = static_cast<float>(z1), b = static_cast<float>(z2);
    const double s = static_cast<double>(a) + static_cast<double>(b);
    return {{0.0, z1, z2}, {0.0, a / s, b / s}};
}

// The feed of the amounts n1, n2 (kmol) as the flash window forms it: the
// 32-bit amounts over their 32-bit sum.
inline std::vector<double> FlashWindowFeed(double n1, double n2) {
    const float a1 = static_cast<float>(n1), a2 = static_cast<float>(n2);
    const float s = static_cast<float>(static_cast<double>(a1) + static_cast<double>(a2));
    return {0.0, static_cast<double>(a1) / s, static_cast<double>(a2) / s};
}

// Largest |(1 - eta) x_i + eta y_i - z_i|.
inline double BalanceError(const std::vector<double>& z, const std::vector<double>& x,
                           const std::vector<double>& y, double eta, int n) {
    double e = 0;
    for (int i = 1; i <= n; ++i) e = std::max(e, std::fabs((1 - eta) * x[i] + eta * y[i] - z[i]));
    return e;
}

// Bubble pressure from the procedure's own start pressure and start vapour.
inline double BubbleP(thermo::ThermoState& st, double T, const std::vector<double>& x, double& VL,
                      double& VV) {
    VL = VV = 0;
    const std::vector<double> y(x.size(), 0.0);
    return thermo::BubblePointP(st, T, x, 0.0, y, st.work.Gamma, st.work.VapourCorr,
                                st.work.KValues, VL, VV);
}

inline double BubbleP(thermo::ThermoState& st, double T, const std::vector<double>& x) {
    double VL = 0, VV = 0;
    return BubbleP(st, T, x, VL, VV);
}

// Bubble temperature from the given start temperature (0: the procedure's own).
inline double BubbleT(thermo::ThermoState& st, double p, const std::vector<double>& x,
                      double start = 0) {
    double T = start, VL = 0, VV = 0;
    short warn = 0;
    const std::vector<double> y(x.size(), 0.0);
    return thermo::BubblePointT(st, p, x, T, y, warn, st.work.KValues, VL, VV);
}

inline double Sum(const std::vector<double>& v, int n) {
    double s = 0;
    for (int i = 1; i <= n; ++i) s += v[i];
    return s;
}

}  // namespace solvertest
