// Dew points of the gamma-phi concept and the liquid in equilibrium with a
// binary vapour by repeated bubble points.
// DewPointP at T: the secant on sum y/K - 1 in p with the liquid
// substituted at each p, from the ideal dew pressure. Where it fails, or its
// liquid splits, by a model that can split: from the liquids beside the gap
// and those rich in each component, that iteration and, where it finds no
// stable liquid, Newton steps on the whole equilibrium; the lowest pressure
// with a stable liquid. DewPointT at p: the same in T from the mean
// saturation temperature (the ideal dew temperature where that has no
// vapour pressures); where it fails: from the gap's liquids, else Newton
// steps from where it went, else from the liquids rich in each component
// (the highest stable dew point); none at or above the largest Tc. Either
// is none where its cubic vapour lies on a liquid-like root.
// DewLiquidComposition: x2 of K2(x) x2 = y2 by a substitution step and
// secant steps, each K2 from a bubble point.
#include <algorithm>
#include <cmath>

#include "bubble_common.h"
#include "common/vapourmodels.h"
#include "composition.h"
#include "flash_split.h"
#include "ideal_start.h"
#include "solvers.h"
#include "thermo/arrays.h"
#include "thermo/rootbracket.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/pureprops.h"
#include "thermo/properties/vapourpressure.h"

namespace thermo {

namespace {

bool VapourOk(const ThermoState& st, const std::vector<double>& Y) {
    const int n = st.mix.NumComponents;
    return solverdetail::CompositionOk(Y, n);
}

// x_i = y_i / K_i normalised; returns sum - 1, or NaN when a K is zero.
// res: the largest |x_i K_i - y_i| of the liquid the K-values belong to.
double LiquidFromK(const std::vector<double>& Y, const std::vector<double>& K,
                   std::vector<double>& x, int n, double& res) {
    double s = 0;
    res = 0;
    for (int i = 1; i <= n; ++i) {
        if (K[i] == 0) return NAN;
        s += Y[i] / K[i];
        res = std::max(res, std::fabs(x[i] * K[i] - Y[i]));
    }
    if (!(s != 0) || !std::isfinite(s)) return NAN;
    for (int i = 1; i <= n; ++i) x[i] = Y[i] / K[i] / s;
    return s - 1.0;
}

double SumYOverK(const std::vector<double>& Y, const std::vector<double>& K, int n) {
    double s = 0;
    for (int i = 1; i <= n; ++i) {
        if (K[i] == 0) return NAN;
        s += Y[i] / K[i];
    }
    return s - 1.0;
}

float ToResult(double v) {
    if (!std::isfinite(v) || v <= 0 || v > 3.0e38) return 0;
    return static_cast<float>(v);
}

// The dew liquid counts when x_i K_i = y_i (x_i gamma_i P0_i = y_i p Phi_i)
// holds to this. The change of x per pass says less: where the substitution
// contracts slowly the liquid is still far off when it moves little.
constexpr double kLiquidTol = 1e-6;

// Successive substitution of the liquid at T and P until sum y/K - 1 (in S)
// changes by less than tol, and on until the liquid is in equilibrium at T
// and P (res, the residual of the last pass, below half kLiquidTol) or
// maxPass passes are done. False on a failure or when the sum has not
// settled within maxPass passes.
bool SettleLiquid(ThermoState& st, double T, double P, const std::vector<double>& Y, double tol,
                  int maxPass, double& S, double& res) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    std::vector<double> yl;
    short status = 0;
    int j = 0, sumSettled = 0;
    double SOld;
    do {
        ++j;
        SOld = S;
        CalcKValues(st, T, P, w.VirialB, w.LiquidComposition, w.Gamma, w.PhiV, w.VapourCorr,
                    w.KValues, yl, status);
        if (status != 0) return false;
        S = LiquidFromK(Y, w.KValues, w.LiquidComposition, n, res);
        if (!std::isfinite(S)) return false;
        if (sumSettled == 0 && std::fabs(SOld - S) < tol) sumSettled = j;
    } while ((sumSettled == 0 || res >= 0.5 * kLiquidTol) && j <= maxPass);
    return sumSettled != 0 && sumSettled <= maxPass;
}

// After the outer iteration: the liquid settled at the result, and
// x_i K_i = y_i there with the K-values of that liquid (which are left in
// the shared arrays).
bool LiquidAtResult(ThermoState& st, double T, double P, const std::vector<double>& Y, double tol,
                    int maxPass) {
    double S = 0, res = 0;
    if (!SettleLiquid(st, T, P, Y, tol, maxPass, S, res)) return false;
    WorkArrays& w = st.work;
    std::vector<double> yl;
    short status = 0;
    CalcKValues(st, T, P, w.VirialB, w.LiquidComposition, w.Gamma, w.PhiV, w.VapourCorr, w.KValues,
                yl, status);
    if (status != 0) return false;
    for (int i = 1; i <= st.mix.NumComponents; ++i)
        if (!(std::fabs(w.LiquidComposition[i] * w.KValues[i] - Y[i]) < kLiquidTol)) return false;
    return true;
}

// Liquids rich in each component of the vapour Y (0.98, the rest as in Y).
std::vector<std::vector<double>> RichLiquids(const std::vector<double>& Y, int n) {
    std::vector<std::vector<double>> starts;
    for (int k = 1; k <= n; ++k) {
        if (!(Y[k] > 0) || !(Y[k] < 1)) continue;
        std::vector<double> x(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i) x[i] = i == k ? 0.98 : 0.02 * Y[i] / (1 - Y[k]);
        starts.push_back(x);
    }
    return starts;
}

}  // namespace

namespace {

// The iteration of the dew pressure at T from the liquid in
// LiquidComposition and the pressure P; 0 when it fails.
float DewIterationP(ThermoState& st, double T, const std::vector<double>& Y, double P) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    std::vector<double>& x = w.LiquidComposition;
    double dP = 0.01, S = 0, res = 0;
    std::vector<double> yl;
    short status = 0;
    int k = 0;
    double POld;
    do {
        ++k;
        POld = P;
        if (!SettleLiquid(st, T, P, Y, 1e-4, 100, S, res)) return 0;
        CalcKValues(st, T, P + dP, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, w.KValues, yl,
                    status);
        if (status != 0) return 0;
        const double S2 = SumYOverK(Y, w.KValues, n);
        if (!std::isfinite(S2)) return 0;
        if (std::fabs(S2 - S) > 0) {
            dP = -S * dP / (S2 - S);
            P += dP;
        }
        if (!(P != 0) || !std::isfinite(P)) return 0;
        // A converged pressure is no dew point until the liquid is in
        // equilibrium.
    } while ((std::fabs((P - POld) / P) >= 1e-4 || res >= 0.5 * kLiquidTol) && k <= 30);
    if (k > 30 || !LiquidAtResult(st, T, P, Y, 1e-4, 100)) return 0;
    return ToResult(P);
}

// The dew pressure at T from the liquid x0 by Newton steps on the whole
// equilibrium (eta(V) = 1, the vapour Y), started at the dew pressure of
// the liquid's K-values at 1 kPa; 0 when they do not settle.
float SettledDewP(ThermoState& st, double T, const std::vector<double>& Y,
                  const std::vector<double>& x0) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    std::vector<double> yl;
    short status = 0;
    CalcKValues(st, T, 1.0, w.VirialB, x0, w.Gamma, w.PhiV, w.VapourCorr, w.KValues, yl, status);
    if (status != 0) return 0;
    double s = 0;
    for (int i = 1; i <= n; ++i) s += Y[i] / w.KValues[i];
    if (!(s > 0) || !std::isfinite(s)) return 0;
    double p = 1 / s, Tl = T;
    std::vector<double> K(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) K[i] = w.KValues[i] / p;
    if (!solverdetail::SettleSplit(st, solverdetail::SplitSought::P, Y, 1.0, Tl, p, K)) return 0;
    return ToResult(p);
}

// The dew pressure from each start liquid by the dew iteration and, where
// that finds no stable liquid, by Newton steps: the vapour, compressed,
// first condenses at the lowest pressure whose liquid is stable (its
// fugacities then lie on or below those of every other liquid). The shared
// arrays of that point; 0 when there is none.
float LowestStableDewP(ThermoState& st, double T, const std::vector<double>& Y,
                       const std::vector<std::vector<double>>& starts) {
    float best = 0;
    std::vector<double> bestX;
    for (const std::vector<double>& x0 : starts) {
        std::vector<double> yl;
        short status = 0;
        WorkArrays& w = st.work;
        w.LiquidComposition = x0;
        CalcKValues(st, T, 1.0, w.VirialB, x0, w.Gamma, w.PhiV, w.VapourCorr, w.KValues, yl,
                    status);
        double inv = 0;
        for (int i = 1; status == 0 && i <= st.mix.NumComponents; ++i) inv += Y[i] / w.KValues[i];
        float P = status == 0 && inv > 0 ? DewIterationP(st, T, Y, 1 / inv) : 0;
        if (!(P > 0) || LiquidUnstable(st, T, st.work.LiquidComposition))
            P = SettledDewP(st, T, Y, x0);
        if (!(P > 0) || LiquidUnstable(st, T, st.work.LiquidComposition)) continue;
        if (!(best > 0) || P < best) {
            best = P;
            bestX = st.work.LiquidComposition;
        }
    }
    if (!(best > 0)) return 0;
    st.work.LiquidComposition = bestX;
    const float settled = DewIterationP(st, T, Y, best);
    return settled > 0 ? settled : SettledDewP(st, T, Y, bestX);
}

}  // namespace

namespace {

float DewPointPFound(ThermoState& st, double T, const std::vector<double>& YGiven) {
    if (!VapourOk(st, YGiven)) return 0;
    const int n = st.mix.NumComponents;
    const std::vector<double> Y = solverdetail::Normalised(YGiven, n);
    WorkArrays& w = st.work;
    std::vector<double>& x = w.LiquidComposition;
    x.assign(static_cast<std::size_t>(n) + 1, 0.0);
    double inv = 0;
    for (int i = 1; i <= n; ++i) {
        x[i] = Y[i];
        if (w.P0[i] == 0) return 0;
        inv += Y[i] / w.P0[i];
    }
    if (!(inv > 0)) return 0;
    // From the dew pressure of an ideal system.
    const float P = DewIterationP(st, T, Y, 1.0 / inv);
    if (P > 0 && !LiquidUnstable(st, T, x)) return P;
    // A dew point whose liquid splits is none: on compression the vapour
    // first condenses to a liquid on one side of the gap. Where the
    // iteration finds none, its substitution may swing across the gap.
    if (!(P > 0) && !LiquidCanSplit(st, T)) return 0;
    std::vector<std::vector<double>> starts = GapStartLiquids(st, T, P > 0 ? x : Y, Y);
    for (const std::vector<double>& r : RichLiquids(Y, n)) starts.push_back(r);
    return LowestStableDewP(st, T, Y, starts);
}

}  // namespace

namespace {

// A real vapour where the ways above find no dew point, or one whose cubic
// vapour is a liquid: the root in ln p of the settled sum y/K - 1,
// bracketed by stepping out from the ideal dew pressure over pressures
// whose vapour is vapour-like, then regula falsi (Illinois). 0 when none,
// or when its liquid splits.
float DewPBracketed(ThermoState& st, double T, const std::vector<double>& YGiven) {
    if (!VapourOk(st, YGiven)) return 0;
    const int n = st.mix.NumComponents;
    const std::vector<double> Y = solverdetail::Normalised(YGiven, n);
    WorkArrays& w = st.work;
    double inv = 0;
    for (int i = 1; i <= n; ++i) {
        if (!(w.P0[i] > 0)) return 0;
        inv += Y[i] / w.P0[i];
    }
    if (!(inv > 0)) return 0;
    // Each trial settles the liquid from the vapour's ideal liquid.
    auto sum = [&](double u, double& S) {
        const double p = std::exp(u);
        if (!(p > 0) || !std::isfinite(p)) return false;
        std::vector<double>& x = w.LiquidComposition;
        x.assign(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i) x[i] = Y[i] / w.P0[i] / inv;
        double res = 0;
        S = 0;
        if (!SettleLiquid(st, T, p, Y, 1e-13, 500, S, res)) return false;
        return std::isfinite(S) && !bubbledetail::VapourIsLiquidLike(st);
    };
    double a = std::log(1 / inv), Fa = 0;
    if (!sum(a, Fa)) return 0;
    // The sum rises with p.
    double b = a;
    if (!BracketAndSettle(sum, a, Fa, b, Fa > 0 ? -0.05 : 0.05, 1.3, 80, 0, 1e-12)) return 0;
    // The arrays belong to the answer: its liquid in equilibrium, stable.
    const double p = std::exp(a);
    double S = 0;
    if (!sum(a, S) || !(std::fabs(S) < 1e-9) || !LiquidAtResult(st, T, p, Y, 1e-13, 500) ||
        bubbledetail::VapourIsLiquidLike(st) || LiquidUnstable(st, T, w.LiquidComposition))
        return 0;
    return ToResult(p);
}

}  // namespace

// A dew point whose cubic vapour lies on a liquid-like root is none: the
// equation of state makes that vapour a liquid.
float DewPointP(ThermoState& st, double T, const std::vector<double>& YGiven) {
    const float P = DewPointPFound(st, T, YGiven);
    const bool liquidLike = P > 0 && bubbledetail::VapourIsLiquidLike(st);
    if (P > 0 && !liquidLike) return P;
    if (!common::RealVapour(st.models.VapourModel)) return P;
    return DewPBracketed(st, T, YGiven);
}

namespace {

// The outer iteration of the dew temperature from T and the start liquid in
// LiquidComposition (S: its plain sum before the normalisation). T gets the
// last iterate. 0 when it fails.
float DewIteration(ThermoState& st, double P, const std::vector<double>& Y, double& T, double S) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    std::vector<double>& x = w.LiquidComposition;
    short status = 0, warn = 0;
    double dT = 0.01, res = 0;
    std::vector<double> yl;
    int k = 0;
    double TOld;
    do {
        ++k;
        TOld = T;
        // The probe lies 0.1 to 1 K above T: the last step, up to 1 K, so that
        // a long step does not carry it past a component's critical
        // temperature, where its vapour pressure ends; next to that
        // temperature it lies below T.
        double h = std::clamp(dT, 0.1, 1.0);
        SetPurePropsAtT(st, T, status, warn);
        if (status != 0) return 0;
        if (!SettleLiquid(st, T, P, Y, 1e-5, 25, S, res)) return 0;
        SetPurePropsAtT(st, T + h, status, warn);
        if (status != 0) {
            h = -h;
            SetPurePropsAtT(st, T + h, status, warn);
        }
        if (status != 0) return 0;
        CalcKValues(st, T + h, P, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, w.KValues, yl,
                    status);
        if (status != 0) return 0;
        const double S2 = SumYOverK(Y, w.KValues, n);
        if (!std::isfinite(S2)) return 0;
        if (std::fabs(S2 - S) > 0) {
            dT = -S * h / (S2 - S);
            T += dT;
        }
        if (!(T > 0) || !std::isfinite(T)) return 0;
    } while ((std::fabs(T - TOld) >= 5e-5 || res >= 0.5 * kLiquidTol) && k <= 30);
    if (k > 30) return 0;
    SetPurePropsAtT(st, T, status, warn);
    if (status != 0 || !LiquidAtResult(st, T, P, Y, 1e-5, 25)) return 0;
    return ToResult(T);
}

// The dew iteration from the liquid x0 at T0, with the activity
// coefficients of that liquid; 0 when it fails.
float DewFromLiquid(ThermoState& st, double P, const std::vector<double>& Y, double T0,
                    const std::vector<double>& x0) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    w.LiquidComposition.assign(x0.begin(), x0.begin() + n + 1);
    std::vector<double> xs = w.LiquidComposition;
    short status = 0;
    CalcGamma(st, T0, xs, w.Gamma, status);
    if (status != 0) return 0;
    double T = T0;
    return DewIteration(st, P, Y, T, 1.0);
}

// The dew point at P from the liquid x0 at TNear by Newton steps on the
// whole equilibrium (eta(V) = 1, the vapour Y); 0 when they do not settle.
// They reach a liquid whose dew curve runs close to the binodal, where the
// substitution of the dew iteration jumps across the gap.
float SettledDew(ThermoState& st, double P, const std::vector<double>& Y, double TNear,
                 const std::vector<double>& x0) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    short status = 0, warn = 0;
    SetPurePropsAtT(st, TNear, status, warn);
    if (status != 0) return 0;
    std::vector<double> yl;
    CalcKValues(st, TNear, P, w.VirialB, x0, w.Gamma, w.PhiV, w.VapourCorr, w.KValues, yl, status);
    if (status != 0) return 0;
    std::vector<double> K(w.KValues.begin(), w.KValues.begin() + n + 1);
    double T = TNear, p = P;
    if (!solverdetail::SettleSplit(st, solverdetail::SplitSought::T, Y, 1.0, T, p, K)) return 0;
    return ToResult(T);
}

// The dew point from each start liquid at TNear by the dew iteration and,
// where that finds no stable liquid, by Newton steps; the stable dew point
// of the highest temperature. 0 when there is none.
float HighestStableDew(ThermoState& st, double P, const std::vector<double>& Y, double TNear,
                       const std::vector<std::vector<double>>& starts) {
    float best = 0;
    std::vector<double> bestX;
    for (const std::vector<double>& x0 : starts) {
        for (auto dew : {DewFromLiquid, SettledDew}) {
            const float T = dew(st, P, Y, TNear, x0);
            if (!(T > 0)) continue;
            const std::vector<double> x = st.work.LiquidComposition;
            if (LiquidUnstable(st, T, x)) continue;
            if (T > best) {
                best = T;
                bestX = x;
            }
            break;
        }
    }
    if (!(best > 0)) return 0;
    // Leave the shared arrays of that dew point, settled.
    const float settled = SettledDew(st, P, Y, best, bestX);
    return settled > 0 ? settled : DewFromLiquid(st, P, Y, best, bestX);
}

// A dew point whose liquid splits into two liquids is none: the vapour
// condenses first to the liquid on the other side of the gap. The starts
// are the liquids that bound the gap at TNear (GapStartLiquids).
float StableDewT(ThermoState& st, double P, const std::vector<double>& Y, double TNear,
                 const std::vector<double>& unstable) {
    return HighestStableDew(st, P, Y, TNear, GapStartLiquids(st, TNear, unstable, Y));
}

}  // namespace

namespace {

float DewPointTFound(ThermoState& st, double P, const std::vector<double>& YGiven, double TStart) {
    if (!VapourOk(st, YGiven) || !(P > 0)) return 0;
    const int n = st.mix.NumComponents;
    const std::vector<double> Y = solverdetail::Normalised(YGiven, n);
    WorkArrays& w = st.work;
    for (auto* v : {&w.Gamma, &w.VapourCorr, &w.KValues, &w.PhiV}) EnsureSize(*v, n);
    std::vector<double>& x = w.LiquidComposition;
    x.assign(static_cast<std::size_t>(n) + 1, 0.0);
    double T;
    if (static_cast<float>(TStart) < 1) {
        T = 0;
        std::vector<double> ts(static_cast<std::size_t>(n) + 1, 0.0);
        bool all = true;
        for (int i = 1; i <= n; ++i) {
            short dev = 0, failed = 0;
            ts[i] = SaturationT(st, i, P, CodeView(st.mix.P0EquationCode[i]), dev, failed);
            if (failed != 0) {
                all = false;
                ts[i] = 0;
            }
            T += Y[i] * ts[i];
        }
        // Where that mean has no vapour pressure of every component, the
        // ideal solution's dew temperature inside the equations' range.
        T = solverdetail::IdealStartT(st, Y, P, all ? T : 0.0, ts, true);
        for (int i = 1; i <= n; ++i) {
            w.Gamma[i] = 1;
            w.VapourCorr[i] = 1;
        }
    } else {
        T = TStart;
    }
    if (!(T > 0) || !std::isfinite(T)) return 0;
    short status = 0, warn = 0;
    SetPurePropsAtT(st, T, status, warn);
    double S = 0;
    for (int i = 1; i <= n; ++i) {
        const double d = w.P0[i] * w.Gamma[i];
        if (d == 0) return 0;
        x[i] = Y[i] * P / d;
        S += x[i];
    }
    if (!(S != 0) || !std::isfinite(S)) return 0;
    for (int i = 1; i <= n; ++i) x[i] /= S;
    const double TFirst = T;
    const float Td = DewIteration(st, P, Y, T, S);
    if (Td > 0 && !LiquidUnstable(st, Td, x)) return Td;
    // The liquid splits, or the iteration found no dew point where the
    // liquid may split: only a liquid that stays one phase counts.
    if (!(Td > 0)) {
        const std::vector<double> last = x;
        if (static_cast<int>(last.size()) <= n) return 0;
        // Where the iteration went, or where it started.
        for (const double TNear : {T, TFirst})
            if (TNear > 0 && std::isfinite(TNear) && LiquidCanSplit(st, TNear))
                return StableDewT(st, P, Y, TNear, last);
        // No gap: the substitution stalled on a liquid near its critical
        // point of mixing. Newton steps from where it went.
        if (!(T > 0) || !std::isfinite(T)) return 0;
        const float Ts = SettledDew(st, P, Y, T, last);
        if (Ts > 0 && !LiquidUnstable(st, Ts, st.work.LiquidComposition)) return Ts;
        // Above a gap that opens below the start, the substitution from
        // the ideal liquid swings between its two sides: the dew liquids
        // of each side, from liquids rich in each component; the first to
        // form on cooling is the dew point.
        return HighestStableDew(st, P, Y, TFirst, RichLiquids(Y, n));
    }
    const std::vector<double> unstable = x;
    return StableDewT(st, P, Y, Td, unstable);
}

}  // namespace

// As BubblePointP: no dew point at or above the largest critical
// temperature of the mixture, where no vapour pressure is a saturation.
float DewPointT(ThermoState& st, double P, const std::vector<double>& YGiven, double TStart) {
    const float T = DewPointTFound(st, P, YGiven, TStart);
    if (T > 0 && st.mix.TcMax >= 1e-11 && T >= st.mix.TcMax) return 0;
    return T > 0 && bubbledetail::VapourIsLiquidLike(st) ? 0 : T;
}

void DewLiquidComposition(ThermoState& st, const GapState& gap, double Y2, double P, int Comp1,
                          int Comp2, PointResultRec& Result, short& Status) {
    Status = 0;
    if (!(Y2 >= 0 && Y2 <= 1) || !((Comp1 == 1 && Comp2 == 2) || (Comp1 == 2 && Comp2 == 1)) ||
        st.mix.NumComponents != 2) {
        Result.Value1 = 0;
        Result.Value2 = 0;
        Result.Invalid1 = kTrue;
        Result.Invalid2 = kTrue;
        return;
    }
    Result.Invalid2 = kTrue;
    std::vector<double> x(3, 0.0), v(3, 0.0);
    x[Comp2] = Y2;
    x[Comp1] = 1 - Y2;
    double ye = 0;
    const bool useGap = gap.DrawRealCurve != 0 && gap.GapFound != 0;
    float lo = 0, hi = 0;
    if (useGap) {
        lo = Comp1 == 1 ? gap.GapX1 : 1 - gap.GapX2;
        hi = Comp1 == 1 ? gap.GapX2 : 1 - gap.GapX1;
    }
    // The liquid x2 with K2(x) x2 = Y2: a fixed point of x2 <- Y2 / K2(x).
    // Near a pinch the substitution contracts slowly (its step understates
    // the distance to the fixed point many times, and a McCabe-Thiele
    // staircase multiplies what is left); so the substitution's first step
    // is followed by secant steps on g(x2) = Y2 / K2(x2) - x2, each K2 from
    // the bubble point of x normalised by its sum x K (which takes out the
    // last temperature step). The liquid is solved to the resolution of the
    // 32-bit vapour pressures: a step below 1e-12 (relative to x2 or 1e-3),
    // or, where their rounding leaves g no smaller, the best point once ten
    // steps have not bettered it by half.
    auto g = [&](double x2, double& value, double& T) {
        x[Comp2] = x2;
        x[Comp1] = 1 - x2;
        v[Comp2] = ye;
        v[Comp1] = 1 - ye;
        double T0 = 0, VL = 0, VV = 0;
        short warn = 0;
        T = BubblePointT(st, P, x, T0, v, warn, st.work.KValues, VL, VV);
        // A failed bubble point would leave the K-values of another liquid.
        if (!(T > 2e-6)) return false;
        const std::vector<double>& K = st.work.KValues;
        const double sum = x[1] * K[1] + x[2] * K[2];
        const double k2 = K[Comp2] / sum;
        if (!(k2 > 0) || !std::isfinite(k2)) return false;
        ye = k2 * x2;
        value = Y2 / k2 - x2;
        return std::isfinite(value);
    };
    double xNew = Y2, Tb = 0, gNew = 0;
    if (!g(xNew, gNew, Tb)) {
        Status = -1;
        return;
    }
    double xPrev = xNew, gPrev = gNew;
    xNew = xPrev + gPrev;  // the substitution's step
    double xBest = xPrev, gBest = std::fabs(gPrev), TBest = Tb;
    int sinceBest = 0;
    bool done = false;
    for (int r = 0; r < 200 && !done; ++r) {
        if (!(xNew > 0 && xNew < 1))
            xNew = std::min(std::max(xNew, 0.5 * xPrev), 0.5 * (1 + xPrev));
        double T = 0;
        if (!g(xNew, gNew, T)) {
            Status = -1;
            return;
        }
        if (std::fabs(gNew) < 0.5 * gBest) {
            xBest = xNew, gBest = std::fabs(gNew), TBest = T;
            sinceBest = 0;
        } else if (++sinceBest >= 10) {
            break;
        }
        const double step = std::fabs(xNew - xPrev);
        if (gNew == 0 || step < 1e-12 * std::max(xNew, 1e-3)) {
            xBest = xNew, gBest = std::fabs(gNew), TBest = T;
            done = true;
            break;
        }
        double xNext = xNew + gNew;  // substitution where the secant has no slope
        if (gNew != gPrev) {
            const double secant = xNew - gNew * (xNew - xPrev) / (gNew - gPrev);
            if (std::isfinite(secant)) xNext = secant;
        }
        xPrev = xNew, gPrev = gNew;
        xNew = xNext;
    }
    // Unless it ended on a short step, the best point counts only where its
    // residual is near the rounding of the vapour pressures (some 1e-7).
    if (!done && !(gBest < 1e-6 * std::max(xBest, 1e-3))) {
        Status = -1;
        return;
    }
    xNew = xBest;
    Tb = TBest;
    if (Tb >= st.mix.TcMax) {
        Result.Invalid1 = kTrue;
        Result.Value1 = 0;
        return;
    }
    Result.Invalid1 = kFalse;
    const float xs = static_cast<float>(xNew);
    if (useGap && lo <= xs && xs <= hi) xNew = hi;
    Result.Value1 = static_cast<float>(xNew);
    Result.Liquid = xNew;
}

}  // namespace thermo
