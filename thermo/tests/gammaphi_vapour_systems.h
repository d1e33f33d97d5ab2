#pragma once
// Gamma-phi mixtures with a real vapour for the tests and the sweep: the
// plain data of the reference (reference/gammaphi_reference.h) and the
// engine's state built from them, in a given order of the components.
#include <cmath>
#include <string>
#include <vector>

#include "common/liquidmodels.h"
#include "reference/gammaphi_reference.h"
#include "thermo/eos/eos.h"
#include "thermo/properties/virial.h"
#include "thermo/state.h"

namespace gpvap {

// Critical data, molar mass, critical density, Antoine constants (the
// databank's form, lg(p/kPa)) and UNIQUAC r, q; all held as 32-bit values,
// as the databank holds them.
inline gpref::Comp Stored(double Tc, double pc, double om, double M, double rhoc, double A,
                          double B, double C, double r = 0, double q = 0) {
    auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    return {f(Tc), f(pc), f(om), f(M), f(rhoc), f(A), f(B), f(C), f(r), f(q)};
}

inline const gpref::Comp kMethanol =
    Stored(512.6, 8097, 0.565, 32.042, 271.5, 7.205873, 1582.271, 239.726, 1.4311, 1.432);
inline const gpref::Comp kBenzene =
    Stored(562.05, 4895, 0.21, 78.11, 305.0, 6.030553, 1211.033, 220.79, 3.1878, 2.4);
inline const gpref::Comp kWater =
    Stored(647.096, 22064, 0.3443, 18.015, 322, 7.196213, 1730.63, 233.426, 0.92, 1.4);
inline const gpref::Comp kButanol =
    Stored(563.1, 4423, 0.593, 74.12, 269.5, 6.601703, 1362.39, 178.77, 3.4543, 3.052);
inline const gpref::Comp kEthanol =
    Stored(513.92, 6148, 0.649, 46.069, 276, 7.33675, 1648.22, 230.918, 2.1055, 1.972);
inline const gpref::Comp kAcetone =
    Stored(508.1, 4700, 0.307, 58.08, 278, 6.24204, 1210.595, 229.664, 2.5735, 2.336);
inline const gpref::Comp kHexane =
    Stored(507.6, 3025, 0.3, 86.177, 233, 6.00266, 1171.53, 224.366, 4.4998, 3.856);

// c with a saturated-liquid density rho = B / C^(1 + (1 - T/Tc)^D), kg/m3
// (the databank's form with A = 0), held as 32-bit values.
inline gpref::Comp WithDensity(gpref::Comp c, double B, double C, double D, double Tc) {
    auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    c.dB = f(B);
    c.dC = f(C);
    c.dD = f(D);
    c.dTc = f(Tc);
    return c;
}

using Table = std::vector<std::vector<double>>;

// A binary system; p12, p21 the model's pair parameters (Wilson Lambda, NRTL
// g/R in K, UNIQUAC u/R in K), alpha NRTL's.
inline gpref::System Binary(const gpref::Comp& a, const gpref::Comp& b, gpref::Liquid liquid,
                            double p12, double p21, double alpha = 0) {
    gpref::System s;
    s.comps = {a, b};
    s.liquid = liquid;
    s.par = {{0, p12}, {p21, 0}};
    s.alpha = {{0, alpha}, {alpha, 0}};
    return s;
}

// The engine's state of the system s with its components in the order perm
// (engine component k+1 is the system's perm[k]).
inline thermo::ThermoState EngineState(const gpref::System& s, const std::vector<int>& perm,
                                       short& err) {
    thermo::ThermoState st;
    const int n = s.N();
    thermo::ReDimComponentArrays(st, n);
    st.mix.NumComponents = n;
    st.models.PhiPhiConcept = 0;
    st.models.VapourModel = s.vapour;
    st.models.GEModel = s.liquid == gpref::Liquid::Wilson  ? common::kWilson
                        : s.liquid == gpref::Liquid::Nrtl ? common::kNrtl
                                                          : common::kUniquac;
    st.models.WilsonUnit = common::kUnitDimensionless;
    st.models.NrtlUnit = st.models.UniquacUnit = common::kUnitKelvin;
    st.work.BinaryX.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int k = 1; k <= n; ++k) {
        const gpref::Comp& c = s.comps[perm[k - 1]];
        st.mix.CriticalTemperature[k] = static_cast<float>(c.Tc);
        st.mix.CriticalPressure[k] = static_cast<float>(c.pc);
        st.mix.AcentricFactor[k] = static_cast<float>(c.omega);
        st.mix.MolarMass[k] = static_cast<float>(c.M);
        st.mix.CriticalDensity[k] = static_cast<float>(c.rhoc);
        thermo::AntoineRec& a = st.mix.AntoineLowCoeffs[k];
        a.A = static_cast<float>(c.A);
        a.B = static_cast<float>(c.B);
        a.C = static_cast<float>(c.C);
        a.TLo = 150;
        a.THi = 700;
        st.mix.P0EquationCode[k] = "ALP";
        st.mix.ComponentInfo[k].UniquacR = static_cast<float>(c.r);
        st.mix.ComponentInfo[k].UniquacQ = static_cast<float>(c.q);
        st.mix.TcMax = std::max<double>(st.mix.TcMax, st.mix.CriticalTemperature[k]);
        if (c.dB > 0) {
            thermo::LiquidDensityRec& d = st.mix.LiquidDensityCoeffs[k];
            d.B = static_cast<float>(c.dB);
            d.C = static_cast<float>(c.dC);
            d.D = static_cast<float>(c.dD);
            d.Tc = static_cast<float>(c.dTc);
        }
    }
    // Pair i < j: parameter 1 in slot (1,i,j), parameter 2 in (2,j,i), NRTL's
    // alpha in (3,j,i).
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const int a = perm[i - 1], b = perm[j - 1];
            st.models.BinaryParams(1, i, j) = s.par[a][b];
            st.models.BinaryParams(2, j, i) = s.par[b][a];
            if (s.liquid == gpref::Liquid::Nrtl) st.models.BinaryParams(3, j, i) = s.alpha[a][b];
        }
    }
    err = 0;
    thermo::CrossCriticalConstants(st, n, st.mix.TcIJ, st.mix.PcIJ, st.mix.OmegaIJ, err);
    if (err != 0) return st;
    if (s.vapour >= 3) {
        thermo::AllocPureEosArrays(st);
        thermo::AllocBinaryEosArrays(st);
        thermo::SetPureEosConstants(st, s.vapour, err);
    }
    return st;
}

// The fractions (0-based, system order) as the engine takes them (1-based,
// engine order).
inline std::vector<double> ToEngine(const std::vector<double>& v, const std::vector<int>& perm) {
    std::vector<double> e(v.size() + 1, 0.0);
    for (std::size_t k = 0; k < perm.size(); ++k) e[k + 1] = v[perm[k]];
    return e;
}

}  // namespace gpvap
