#pragma once
// Set-up helpers for the equation-of-state tests.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "common/testsupport/substances.h"
#include "thermo/eos/eos.h"

namespace eostest {

struct Comp {
    float Tc, pc, omega;
    float r = 0, q = 0;  // UNIQUAC
};

// A table entry in single precision, as the engine holds it.
inline Comp Of(const testsupport::CriticalData& d) {
    return {static_cast<float>(d.Tc), static_cast<float>(d.pc), static_cast<float>(d.omega)};
}

// The substances of the equation-of-state tests, from the tests' one table.
inline const Comp kMethane = Of(testsupport::kMethane);
inline const Comp kPropane = Of(testsupport::kPropane);
inline const Comp kButane = Of(testsupport::kButane);
inline const Comp kHexane = Of(testsupport::kHexane);
inline const Comp kBenzene = Of(testsupport::kBenzene);

// State with n components and the engine arrays allocated; every table zero,
// for examples that set their parameters by hand.
inline thermo::ThermoState EmptyState(int n) {
    thermo::ThermoState st;
    thermo::ReDimComponentArrays(st, n);
    st.mix.NumComponents = n;
    thermo::AllocPureEosArrays(st);
    thermo::AllocBinaryEosArrays(st);
    return st;
}

// State with the given components, engine arrays allocated and the constants
// of the equation of state set.
inline thermo::ThermoState MakeState(std::initializer_list<Comp> comps, int eosCode) {
    thermo::ThermoState st = EmptyState(static_cast<int>(comps.size()));
    int i = 1;
    for (const Comp& c : comps) {
        st.mix.CriticalTemperature[i] = c.Tc;
        st.mix.CriticalPressure[i] = c.pc;
        st.mix.AcentricFactor[i] = c.omega;
        st.mix.ComponentInfo[i].UniquacR = c.r;
        st.mix.ComponentInfo[i].UniquacQ = c.q;
        ++i;
    }
    st.models.EosCode = eosCode;
    short err = 0;
    thermo::SetPureEosConstants(st, eosCode, err);
    return st;
}

// Propane (1) / n-butane (2), phi-phi with the Peng-Robinson equation and
// the classical rule, kij = 0.003 (Knapp, Doering, Oellrich, Ploecker,
// Prausnitz, "Vapor-Liquid Equilibria for Mixtures of Low Boiling
// Substances", DECHEMA Chemistry Data Series VI, 1982).
inline thermo::ThermoState PropaneButanePR() {
    thermo::ThermoState st = MakeState({kPropane, kButane}, thermo::kEosPR);
    st.models.PhiPhiConcept = thermo::kTrue;
    st.models.MixingRuleCode = thermo::kMixVdW;
    st.models.BinaryParams(1, 1, 2) = 0.003;
    st.mix.TcMax = kButane.Tc;
    st.work.BinaryX.assign(3, 0.0);
    return st;
}

// Relative difference, safe for a zero reference.
inline double RelDiff(double a, double b) {
    const double s = std::max(std::fabs(a), std::fabs(b));
    return s == 0 ? 0 : std::fabs(a - b) / s;
}

}  // namespace eostest
