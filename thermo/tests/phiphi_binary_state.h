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

inline thermo::ThermoState BinaryState(bool pr, const cubicref::Comp& a, const cubicref::Comp& b,
                                       double kij = 0) {
    thermo::ThermoState st;
    thermo::ReDimComponentArrays(st, 2);
    st.mix.NumComponents = 2;
    thermo::AllocPureEosArrays(st);
    thermo::AllocBinaryEosArrays(st);
    int i = 1;
    for (const cubicref::Comp* k : {&a, &b}) {
        st.mix.CriticalTemperature[i] = static_cast<float>(k->Tc);
        st.mix.CriticalPressure[i] = static_cast<float>(k->pc);
        st.mix.AcentricFactor[i] = static_cast<float>(k->omega);
        st.mix.TcMax = std::max<double>(st.mix.TcMax, st.mix.CriticalTemperature[i]);
        ++i;
    }
    st.models.PhiPhiConcept = thermo::kTrue;
    st.models.EosCode = pr ? thermo::kEosPR : thermo::kEosSRK;
    st.models.MixingRuleCode = thermo::kMixVdW;
    short err = 0;
    thermo::SetPureEosConstants(st, st.models.EosCode, err);
    st.models.BinaryParams(1, 1, 2) = kij;
    st.work.BinaryX.assign(3, 0.0);
    return st;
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
