#pragma once
// Phase evaluation of the phi-phi solvers: mixture parameters of one phase
// from the column of PhaseComposition, its volume root and the fugacity
// coefficients of the components, by the equation of state in use.
#include <algorithm>
#include <cmath>
#include <vector>

#include "thermo/eos/eos.h"
#include "thermo/eos/lnphi_terms.h"

namespace thermo::solverdetail {

// Whether a vapour y with the smaller molar volume than its liquid x at T is
// a phase of its own: beside the critical point a dense vapour of the
// smaller molecules (Z a few per cent below the liquid's) is, and so is a
// supercritical gas over a heavy liquid (a molar volume 20 % below the
// liquid's, but three times its volume per co-volume); the vapour of a
// liquid on the gas root (the phases swapped), one that has run onto the
// liquid (y = x), or a second liquid is not. The compositions apart by more
// than 1e-4, the vapour's co-volume sum y b the smaller, its volume per
// co-volume the larger (the less packed phase), and either T above the
// critical temperature of a component (below every one there is no
// vapour-liquid critical point, only the split of two liquids) or the
// vapour gas-like, its molar volume above the sum y Vc of the equation's
// critical volumes (the vapour of a light component just below its
// critical temperature over a heavy liquid).
inline bool DenseVapourOfItsOwn(const ThermoState& st, const double* x, const double* y, int n,
                                double VL, double VV, double T) {
    if (!(VV > 0)) return false;
    const std::vector<double>& b = st.work.EosB0;
    const std::vector<double>& vc = st.work.EosCriticalVolume;
    const std::vector<float>& tc = st.mix.CriticalTemperature;
    if (static_cast<int>(b.size()) <= n || static_cast<int>(tc.size()) <= n) return false;
    const bool withVc = static_cast<int>(vc.size()) > n;
    double gap = 0, bx = 0, by = 0, vcy = 0, tcMin = HUGE_VAL;
    for (int i = 1; i <= n; ++i) {
        gap = std::max(gap, std::fabs(y[i] - x[i]));
        bx += x[i] * b[i];
        by += y[i] * b[i];
        if (withVc) vcy += y[i] * vc[i];
        if ((x[i] > 0 || y[i] > 0) && tc[i] > 0) tcMin = std::min<double>(tcMin, tc[i]);
    }
    return gap > 1e-4 && by < bx && VV / by > VL / bx && (T > tcMin || (withVc && VV > vcy));
}

struct EosPhaseWork {
    Matrix<double> DA, DB, DC, DD;  // (0..n, 0..1) composition derivatives
    double A[2] = {0, 0}, B[2] = {0, 0}, C[2] = {0, 0}, D[2] = {0, 0};
    std::vector<double> phiL, phiV;
    EosPhaseWork() = default;  // nothing allocated (no phase to evaluate)
    explicit EosPhaseWork(int n)
        : DA(n, 1), DB(n, 1), DC(n, 1), DD(n, 1), phiL(n + 1), phiV(n + 1) {}
};

// a, b, c, d of the phase whose composition stands in its PhaseComposition
// column (pureAtT: the pure-component parameters at T are in place).
inline bool EosPhaseParameters(ThermoState& st, EosPhaseWork& w, int phase, double T,
                               bool pureAtT = false) {
    const ModelState& m = st.models;
    return MixtureEosParameters(st, 0, st.work.PhaseComposition, T, m.EosCode, m.MixingRuleCode,
                                m.GeRuleModelCode, st.mix.NumComponents, phase, w.A[phase],
                                w.B[phase], w.C[phase], w.D[phase], w.DA, w.DB, w.DC, w.DD,
                                pureAtT) == 0;
}

// Volume root of the phase: liquid the smallest positive, vapour the largest.
// V is the start on entry (0: the solver's own start).
inline bool EosPhaseVolume(EosPhaseWork& w, int phase, double T, double p, double& V,
                           double (&roots)[4]) {
    short nRoots = 0, err = 0;
    SolveCubicVolume(T, p, V, w.A[phase], w.B[phase], w.C[phase], w.D[phase], roots, nRoots, err);
    if (err != 0) return false;
    if (phase == 0) {
        V = roots[1];
        if (V <= 0) V = roots[2];
    } else {
        V = nRoots == 1 ? roots[1] : roots[3];
    }
    return std::isfinite(V) && V > 0;
}

// Fugacity coefficients of the phase of volume V into phi (only = 0 every
// component, else that one), the terms the components share taken once;
// false where one has no positive value (it is left 0).
inline bool EosPhasePhis(const ThermoState& st, const EosPhaseWork& w, int phase, double T,
                         double p, double V, std::vector<double>& phi, int only = 0) {
    eosdetail::PhiTerms t;
    const bool ok = t.Init(kR * T, p, V, st.models.EosCode == kEosVdW, w.A[phase], w.B[phase],
                           w.C[phase], w.D[phase]);
    for (int i = 1; i <= st.mix.NumComponents; ++i) {
        if (only != 0 && i != only) continue;
        const double f =
            ok ? t.Phi(w.DA(i, phase), w.DB(i, phase), w.DC(i, phase), w.DD(i, phase)) : NAN;
        phi[i] = std::isfinite(f) ? f : 0.0;
        if (!(phi[i] > 0)) return false;
    }
    return true;
}

// Whole evaluation; only = 0 computes every component's phi, else that one.
inline bool EosEvalPhase(ThermoState& st, EosPhaseWork& w, int phase, double T, double p, double& V,
                         int only = 0, bool pureAtT = false) {
    if (!EosPhaseParameters(st, w, phase, T, pureAtT)) return false;
    double roots[4] = {0, 0, 0, 0};
    if (!EosPhaseVolume(w, phase, T, p, V, roots)) return false;
    return EosPhasePhis(st, w, phase, T, p, V, phase == 0 ? w.phiL : w.phiV, only);
}

}  // namespace thermo::solverdetail
