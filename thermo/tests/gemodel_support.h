#pragma once
// Set-up helpers for the activity-model tests: a mixture of n components with
// one gE model and its binary coefficients written slot by slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "thermo/state.h"

namespace gemodel_test {

inline thermo::ThermoState MakeMixture(int n, int geModel) {
    thermo::ThermoState st;
    thermo::ReDimComponentArrays(st, n);
    st.mix.NumComponents = n;
    st.models.GEModel = geModel;
    st.models.WilsonUnit = st.models.NrtlUnit = st.models.UniquacUnit = 2;
    st.work.BinaryX.assign(3, 0.0);
    return st;
}

// Writes the coefficients a, b, c of model parameter p (1..4) of the pair
// i < j into the slots the models read: s1..s12 of a pair are
// (1,i,j) (2,i,j) (1,j,i) (2,j,i) (3,i,j) (4,i,j) (3,j,i) (4,j,i) (5,i,j) (6,i,j) (5,j,i) (6,j,i).
inline void SetPairParameter(thermo::ThermoState& st, int p, int i, int j, double a, double b = 0,
                             double c = 0) {
    struct Slot {
        int k;
        bool swapped;
    };
    static const Slot kSlots[13] = {{0, false}, {1, false}, {2, false}, {1, true}, {2, true},
                                   {3, false}, {4, false}, {3, true},  {4, true}, {5, false},
                                   {6, false}, {5, true},  {6, true}};
    const double v[3] = {a, b, c};
    for (int m = 0; m < 3; ++m) {
        const Slot s = kSlots[3 * p - 2 + m];
        if (s.swapped)
            st.models.BinaryParams(s.k, j, i) = v[m];
        else
            st.models.BinaryParams(s.k, i, j) = v[m];
    }
}

// A liquid of constant molar volume v (m³/kmol) at every T below 1000 K:
// molar mass v kg/kmol over a density of 1 kg/m³, so M/rho is v exactly.
inline void SetLiquidVolume(thermo::ThermoState& st, int i, float v) {
    st.mix.MolarMass[i] = v;
    thermo::LiquidDensityRec d;
    d.A = 1.0f;
    d.Tc = 1000.0f;
    st.mix.LiquidDensityCoeffs[i] = d;
}

inline std::vector<double> Composition(std::initializer_list<double> x) {
    std::vector<double> v{0.0};
    v.insert(v.end(), x);
    return v;
}

// Test names for the analytic models by their gE model number.
inline std::string ModelName(const ::testing::TestParamInfo<int>& info) {
    switch (info.param) {
        case 1:
            return "Wilson";
        case 2:
            return "NRTL";
        case 4:
            return "RedlichKister";
        default:
            return "UNIQUAC";
    }
}

}  // namespace gemodel_test
