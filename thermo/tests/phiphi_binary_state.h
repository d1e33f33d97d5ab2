#pragma once
// The engine's state of a binary under an equation of state (PR or SRK,
// classical mixing rule) from the critical data of the independent cubic's
// components, as the phi-phi solver tests set it up; the binaries of their
// tables (Pair) with their engine state and their reference; the feeds
// exact and as the windows keep them.
#include <algorithm>
#include <vector>

#include "common/testsupport/substances.h"
#include "solver_test_support.h"
#include "thermo/eos/eos.h"
#include "thermo/state.h"
#include "thermo/tests/reference/reference_eos.h"

namespace phiphitest {

// A mixture of the components comps under PR or SRK (classical rule), the
// critical data in 32 bits as the engine keeps them; kij by pair (i < j,
// 0-based), molar masses where given.
inline thermo::ThermoState MixtureState(bool pr, const std::vector<cubicref::Comp>& comps,
                                        const std::vector<std::vector<double>>& kij = {},
                                        const std::vector<double>& molarMass = {}) {
    const int n = static_cast<int>(comps.size());
    thermo::ThermoState st;
    thermo::ReDimComponentArrays(st, n);
    st.mix.NumComponents = n;
    thermo::AllocPureEosArrays(st);
    thermo::AllocBinaryEosArrays(st);
    for (int i = 1; i <= n; ++i) {
        const cubicref::Comp& c = comps[static_cast<std::size_t>(i - 1)];
        st.mix.CriticalTemperature[i] = static_cast<float>(c.Tc);
        st.mix.CriticalPressure[i] = static_cast<float>(c.pc);
        st.mix.AcentricFactor[i] = static_cast<float>(c.omega);
        if (i <= static_cast<int>(molarMass.size()))
            st.mix.MolarMass[i] = static_cast<float>(molarMass[static_cast<std::size_t>(i - 1)]);
        st.mix.TcMax = std::max<double>(st.mix.TcMax, st.mix.CriticalTemperature[i]);
    }
    st.models.PhiPhiConcept = thermo::kTrue;
    st.models.EosCode = pr ? thermo::kEosPR : thermo::kEosSRK;
    st.models.MixingRuleCode = thermo::kMixVdW;
    short err = 0;
    thermo::SetPureEosConstants(st, st.models.EosCode, err);
    for (int i = 1; i < n && !kij.empty(); ++i)
        for (int j = i + 1; j <= n; ++j)
            st.models.BinaryParams(1, i, j) =
                kij[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    st.work.BinaryX.assign(static_cast<std::size_t>(n) + 1, 0.0);
    return st;
}

inline thermo::ThermoState BinaryState(bool pr, const cubicref::Comp& a, const cubicref::Comp& b,
                                       double kij = 0) {
    return MixtureState(pr, {a, b}, {{0, kij}, {kij, 0}});
}

// The reference of an engine state: its (32-bit) critical data, equation
// and kij.
inline cubicref::Mixture ReferenceOf(const thermo::ThermoState& st) {
    const thermo::MixtureData& m = st.mix;
    return cubicref::Binary(st.models.EosCode == thermo::kEosPR,
                            {m.CriticalTemperature[1], m.CriticalPressure[1], m.AcentricFactor[1]},
                            {m.CriticalTemperature[2], m.CriticalPressure[2], m.AcentricFactor[2]},
                            st.models.BinaryParams(1, 1, 2));
}

// Methane (1) / propane (2) with the critical data of the reference
// equations of state (Setzmann, Wagner 1991; Lemmon, McLinden, Wagner
// 2009), cubic eosCode, classical rule with kij.
inline thermo::ThermoState MethanePropane(int eosCode, double kij) {
    return BinaryState(eosCode == thermo::kEosPR, {190.564f, 4599.2f, 0.01142f},
                       {369.89f, 4251.2f, 0.1521f}, kij);
}

// A binary of the tables: the equation (PR, else SRK), the components
// (their published critical data), kij and the molar masses in kg/kmol
// (0: none given).
struct Pair {
    bool pr;
    cubicref::Comp a, b;
    double kij = 0, ma = 0, mb = 0;
};

// Gases dissolved at high pressure in heavy liquids (PR, published kij);
// n-hexane with its published acentric factor 0.301 (the databank: 0.3).
inline const Pair kCO2Decane{true, cubicref::Of(testsupport::kCarbonDioxide),
                             cubicref::Of(testsupport::kDecane), 0.114};
inline const Pair kN2Hexane{true, cubicref::Of(testsupport::kNitrogen), {507.6, 3025, 0.301}, 0.15};
inline const Pair kN2Decane{true, cubicref::Of(testsupport::kNitrogen),
                            cubicref::Of(testsupport::kDecane), 0.11};

// The pair with the molar masses of its components (kg/kmol).
inline Pair WithMasses(Pair p, double ma, double mb) {
    p.ma = ma;
    p.mb = mb;
    return p;
}

// The engine's state of the pair.
inline thermo::ThermoState State(const Pair& p) {
    thermo::ThermoState st = BinaryState(p.pr, p.a, p.b, p.kij);
    if (p.ma > 0) st.mix.MolarMass[1] = static_cast<float>(p.ma);
    if (p.mb > 0) st.mix.MolarMass[2] = static_cast<float>(p.mb);
    return st;
}

// The reference of the pair with the critical data as the engine stores
// them (32-bit): beside the critical point their rounding moves a bubble
// pressure by 4e-7.
inline cubicref::Mixture Reference(const Pair& p) {
    return cubicref::Binary(p.pr, cubicref::Stored(p.a), cubicref::Stored(p.b), p.kij);
}

// The binary feeds of solver_test_support.h; the feed z1 exact and as the
// windows keep it.
using solvertest::ExactAndRounded;
using solvertest::ExactAndSingle;
inline std::vector<std::vector<double>> ExactAndSingle(double z1) {
    return ExactAndSingle(z1, 1 - z1);
}

}  // namespace phiphitest
