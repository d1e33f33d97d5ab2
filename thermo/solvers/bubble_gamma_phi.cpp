// gamma-phi bubble temperature: the secant on 1 - sum p0 x gamma / (p Phi)
// in T, its slope from a probe 0.5 K away (the activity coefficients moved
// with the probe only below 0.08 K); a step beyond the range of a
// vapour-pressure equation is halved back towards the last T inside it.
// A point where T moves by less than 2e-4 K within 20 passes and the
// residual there is below 1e-4; else 0.
#include <algorithm>
#include <cmath>

#include "bubble_common.h"
#include "solvers.h"
#include "thermo/properties/pureprops.h"

namespace thermo {

using namespace bubbledetail;

namespace {

// 1 - sum p0 x gamma / (p Phi) with the arrays as they stand.
double BubbleResidual(const ThermoState& st, const std::vector<double>& x, double p, int n) {
    const WorkArrays& w = st.work;
    double s = 0;
    for (int i = 1; i <= n; ++i) s += w.P0[i] * x[i] * w.Gamma[i] / (p * w.VapourCorr[i]);
    return 1.0 - s;
}

}  // namespace

namespace bubbledetail {

double BubbleTGammaPhi(ThermoState& st, double p, const std::vector<double>& x, double T,
                       short& Warning, std::vector<double>& K) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    double dT = 0.5, S1 = 0, S2 = 0;
    int pass = 0;
    double TOld;
    short status = 0;
    double TGood = 0;  // the last temperature where every vapour pressure has a value
    do {
        ++pass;
        SetPurePropsAtT(st, T, status, Warning);
        // A step beyond the range of an equation (a Wagner set above its
        // Tc) is halved back towards the last temperature inside it.
        for (int h = 0; status < 0 && TGood > 0 && h < 40; ++h) {
            T = 0.5 * (T + TGood);
            SetPurePropsAtT(st, T, status, Warning);
        }
        if (status != 0) return 0;
        TGood = T;
        TOld = T;
        CalcKValues(st, T, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, K, w.VapourComposition,
                    status);
        if (status != 0) return 0;
        S1 = BubbleResidual(st, x, p, n);
        SetPurePropsAtT(st, T + dT, status, Warning);
        if (status < 0) {  // the probe on the other side of T
            dT = -dT;
            SetPurePropsAtT(st, T + dT, status, Warning);
        }
        if (status != 0) return 0;
        // Far from the root only the vapour pressures move with the probe.
        if (std::fabs(dT) < 0.08) {
            CalcKValues(st, T + dT, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, K,
                        w.VapourComposition, status);
            if (status != 0) return 0;
        }
        S2 = BubbleResidual(st, x, p, n);
        if (!std::isfinite(S1) || !std::isfinite(S2)) return 0;
        if (pass > 1) dT = S2 == S1 ? 0.5 : -S1 * dT / (S2 - S1);
        T += dT;
        if (!std::isfinite(T)) return 0;
    } while (!(std::fabs(T - TOld) < 2e-4) && pass <= 20);
    if (pass > 20) return 0;
    SetPurePropsAtT(st, T, status, Warning);
    if (status != 0) return 0;
    CalcKValues(st, T, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, K, w.VapourComposition,
                status);
    // A short step far from the root (after a long probe) is no convergence:
    // the liquid must boil at T.
    if (status != 0 || !(std::fabs(BubbleResidual(st, x, p, n)) < 1e-4)) return 0;
    return T;
}

}  // namespace bubbledetail

}  // namespace thermo
