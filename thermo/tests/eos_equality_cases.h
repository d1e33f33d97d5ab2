#pragma once
// States of the equality table of the classical mixing rule: alkane mixtures
// (a binary and ten components) under every cubic equation, binary
// parameters with temperature terms in every slot the classical rules read.
// Compute() lists, in a fixed order, everything the mixture path hands out.
#include <cmath>
#include <vector>

#include "thermo/eos/eos.h"

namespace eoseq {

struct Case {
    int eos, n;
    double T, p;
    int phase;
    std::vector<double> z;  // z[1..n]
};

// n-alkanes C1 to C10: Tc, pc, omega (Poling, Prausnitz, O'Connell).
inline const float kTc[10] = {190.56f, 305.32f, 369.83f, 425.12f, 469.70f,
                              507.60f, 540.20f, 568.70f, 594.60f, 617.70f};
inline const float kPc[10] = {4599, 4872, 4248, 3796, 3370, 3025, 2740, 2490, 2290, 2110};
inline const float kOmega[10] = {0.011f, 0.099f, 0.152f, 0.200f, 0.252f,
                                 0.301f, 0.350f, 0.399f, 0.445f, 0.490f};

// Methane + n-butane, or the ten alkanes; every binary function of the
// classical rules has a constant, a linear and a quadratic term.
inline thermo::ThermoState MakeState(int n, int eos) {
    using namespace thermo;
    ThermoState st;
    ReDimComponentArrays(st, n);
    st.mix.NumComponents = n;
    for (int i = 1; i <= n; ++i) {
        const int c = n == 2 ? (i == 1 ? 0 : 3) : i - 1;
        st.mix.CriticalTemperature[i] = kTc[c];
        st.mix.CriticalPressure[i] = kPc[c];
        st.mix.AcentricFactor[i] = kOmega[c];
    }
    AllocPureEosArrays(st);
    AllocBinaryEosArrays(st);
    short err = 0;
    SetPureEosConstants(st, eos, err);
    st.models.EosCode = eos;
    BinaryParamTable& P = st.models.BinaryParams;
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const double f = 1.0 + 0.1 * (i + j);
            P(1, i, j) = 0.01 * f, P(2, i, j) = 1e-4, P(1, j, i) = -2e-7;  // kappa a
            P(7, i, j) = 0.004, P(8, i, j) = -1e-5, P(7, j, i) = 3e-8;     // kappa b
            P(8, j, i) = 0.006, P(9, i, j) = 2e-5, P(10, i, j) = -1e-8;    // kappa c
            P(9, j, i) = -0.003, P(10, j, i) = 1e-5, P(11, i, j) = 1e-8;   // kappa d
        }
    }
    return st;
}

inline std::vector<Case> Cases() {
    std::vector<Case> c;
    for (int eos : {thermo::kEosRK, thermo::kEosSRK, thermo::kEosPR, thermo::kEosVdW}) {
        c.push_back({eos, 2, 300, 1500, 0, {0, 0.3, 0.7}});
        c.push_back({eos, 2, 340, 3000, 1, {0, 0.8, 0.2}});
        c.push_back({eos, 2, 260, 500, 0, {0, 0.05, 0.95}});
        c.push_back({eos,
                     10,
                     350,
                     3000,
                     0,
                     {0, 0.02, 0.03, 0.05, 0.08, 0.12, 0.14, 0.15, 0.15, 0.14, 0.12}});
        c.push_back({eos,
                     10,
                     400,
                     6000,
                     1,
                     {0, 0.60, 0.15, 0.08, 0.05, 0.04, 0.03, 0.02, 0.015, 0.01, 0.005}});
        c.push_back({eos, 10, 300, 1000, 1, {0, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}});
    }
    return c;
}

// Flat list of results of one case; fails (empty list) when a call reports
// an error. Order: mixture values and composition derivatives of order 0,
// then of order 1; roots; ln phi on the liquid and on the vapour root; the
// classical rule for each parameter, rule code, order and selector.
inline std::vector<double> Compute(const Case& c) {
    using namespace thermo;
    ThermoState st = MakeState(c.n, c.eos);
    const int n = c.n, ph = c.phase;
    Matrix<double> X(n, 1), DA(n, 1), DB(n, 1), DC(n, 1), DD(n, 1);
    for (int i = 1; i <= n; ++i) X(i, ph) = c.z[i];
    std::vector<double> out;
    double A0 = 0, B0 = 0, C0 = 0, D0 = 0;
    for (int order : {0, 1}) {
        double a, b, cc, d;
        if (MixtureEosParameters(st, order, X, c.T, c.eos, kMixVdW, 0, n, ph, a, b, cc, d, DA, DB,
                                 DC, DD) != 0)
            return {};
        if (order == 0) A0 = a, B0 = b, C0 = cc, D0 = d;
        for (double v : {a, b, cc, d}) out.push_back(v);
        for (int k = 1; k <= n; ++k)
            for (double v : {DA(k, ph), DB(k, ph), DC(k, ph), DD(k, ph)}) out.push_back(v);
        if (order == 0) {
            // ln phi on both roots with this order's composition derivatives.
            double roots[4] = {0, 0, 0, 0};
            short nr = 0, err = 0;
            SolveCubicVolume(c.T, c.p, 0, A0, B0, C0, D0, roots, nr, err);
            if (err != 0) return {};
            out.push_back(nr);
            for (int r = 1; r <= 3; ++r) out.push_back(roots[r]);
            const double VL = roots[1], VV = nr == 1 ? roots[1] : roots[3];
            for (double V : {VL, VV}) {
                for (int k = 1; k <= n; ++k) {
                    short s = 0;
                    const double phi =
                        EosFugacityCoefficient(c.T, c.p, V, c.eos, A0, B0, C0, D0, DA(k, ph),
                                               DB(k, ph), DC(k, ph), DD(k, ph), &s);
                    if (s != 0) return {};
                    out.push_back(std::log(phi));
                }
            }
        }
    }
    // The classical rule alone reads the tables of both orders at c.T.
    for (const char* name : {"a", "b", "c", "d"}) {
        for (int rule : {1, 2}) {
            for (int order : {0, 1}) {
                for (int sel = 0; sel <= n; ++sel) {
                    short s = 0;
                    const double v = ClassicalMixingRule(st, sel == 0 ? 0 : 1, order, name, X,
                                                         sel == 0 ? 1 : sel, ph, n, rule, &s);
                    out.push_back(s == 0 ? v : -999.0);
                }
            }
        }
    }
    return out;
}

}  // namespace eoseq
