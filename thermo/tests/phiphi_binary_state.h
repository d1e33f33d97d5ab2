#pragma once
// The engine's state of a binary under an equation of state (PR or SRK,
// classical mixing rule, kij 0) from the critical data of the independent
// cubic's components, as the phi-phi solver tests set it up.
#include <algorithm>
#include <vector>

#include "cubic_reference.h"
#include "thermo/eos/eos.h"
#include "thermo/state.h"

namespace phiphitest {

inline thermo::ThermoState BinaryState(bool pr, const cubicref::Comp& a, const cubicref::Comp& b) {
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
    st.work.BinaryX.assign(3, 0.0);
    return st;
}

// A binary feed (1-based) exact and as the windows keep it: each fraction
// a 32-bit amount, normalised.
inline std::vector<std::vector<double>> ExactAndSingle(double z1) {
    const float a = static_cast<float>(z1), b = static_cast<float>(1 - z1);
    const double s = static_cast<double>(a) + static_cast<double>(b);
    return {{0.0, z1, 1 - z1}, {0.0, a / s, b / s}};
}

}  // namespace phiphitest
