// gamma-phi bubble temperature: the secant on 1 - sum p0 x gamma / (p Phi)
// in T, its slope from a probe 0.5 K away (the activity coefficients moved
// with the probe only below 0.08 K); a step beyond the range of a
// vapour-pressure equation is halved back towards the last T inside it.
// A point where T moves by less than 2e-4 K within 20 passes and the
// residual there is below 1e-4; else 0. A real vapour's K-values at the
// probe and at the answer start from the vapour settled at the pass's T.
// With a real vapour the second way, where the first found none or one
// whose cubic vapour is a liquid (bubble.cpp calls it for T and p): the sum
// of the settled vapour, sum y - 1, bracketed in T or ln p by steps from
// the start (growing by 1.3, a step onto a point without settled K-values
// or with a liquid-like vapour halved), its root settled by regula falsi
// (Illinois) to 1e-12; checked like the first.
#include <algorithm>
#include <cmath>

#include "bubble_common.h"
#include "common/vapourmodels.h"
#include "solvers.h"
#include "thermo/rootbracket.h"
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

// A real vapour's K-values at a nearby temperature start from the vapour
// just settled.
void StartFromVapourOfT(ThermoState& st, int n) {
    WorkArrays& w = st.work;
    if (!common::RealVapour(st.models.VapourModel) ||
        static_cast<int>(w.VapourComposition.size()) <= n)
        return;
    double s = 0;
    for (int i = 1; i <= n; ++i) s += w.VapourComposition[i];
    if (!(s > 0) || !std::isfinite(s)) return;
    w.KValueStart.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) w.KValueStart[i] = w.VapourComposition[i] / s;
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
            StartFromVapourOfT(st, n);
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
    StartFromVapourOfT(st, n);
    CalcKValues(st, T, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, K, w.VapourComposition,
                status);
    // A short step far from the root (after a long probe) is no convergence:
    // the liquid must boil at T.
    if (status != 0 || !(std::fabs(BubbleResidual(st, x, p, n)) < 1e-4)) return 0;
    return T;
}

bool VapourIsLiquidLike(const ThermoState& st) {
    if (!common::CubicVapour(st.models.VapourModel)) return false;
    const WorkArrays& w = st.work;
    const int n = st.mix.NumComponents;
    const double V = w.KValueVapourVolume;
    if (static_cast<int>(w.KValueVapour.size()) <= n ||
        static_cast<int>(w.EosCriticalVolume.size()) <= n)
        return false;
    // The critical volume of the vapour, taken as the mean of its components'.
    double vc = 0;
    for (int i = 1; i <= n; ++i) vc += w.KValueVapour[i] * w.EosCriticalVolume[i];
    return V > 0 && V < vc;
}

double BubbleGammaPhiBracketed(ThermoState& st, bool isobar, double fixed,
                               const std::vector<double>& x, double u0, short& Warning,
                               std::vector<double>& K) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    if (!(u0 > 0) || !std::isfinite(u0) || !(fixed > 0)) return 0;
    // sum y - 1 at u (T, or ln p), with y settled; false where it has none.
    auto sum = [&](double u, double& S) {
        const double T = isobar ? u : fixed, p = isobar ? fixed : std::exp(u);
        if (!(T > 0) || !(p > 0) || !std::isfinite(p)) return false;
        short status = 0;
        SetPurePropsAtT(st, T, status, Warning);
        if (status != 0) return false;
        CalcKValues(st, T, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, K, w.VapourComposition,
                    status);
        if (status != 0 || VapourIsLiquidLike(st)) return false;
        S = -1;
        for (int i = 1; i <= n; ++i) S += w.VapourComposition[i];
        // The sum rises with T and falls with p: one sign for both.
        if (!isobar) S = -S;
        return std::isfinite(S);
    };
    double a = isobar ? u0 : std::log(u0), Fa = 0;
    if (!sum(a, Fa)) return 0;
    const double h0 = isobar ? 2.0 : 0.05;
    double b = a;
    if (!BracketAndSettle(sum, a, Fa, b, Fa > 0 ? -h0 : h0, 1.3, 80, 0, 1e-12)) return 0;
    // The arrays belong to the answer, which must boil there.
    double S = 0;
    if (!sum(a, S) || !(std::fabs(S) < 1e-9)) return 0;
    return isobar ? a : std::exp(a);
}

}  // namespace bubbledetail

}  // namespace thermo
