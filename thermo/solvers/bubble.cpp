// Bubble-point temperature and pressure in both model concepts.
// gamma-phi: p by substitution of p = sum p0 x gamma / Phi, T by the secant
// of bubble_gamma_phi.cpp. phi-phi, each try only where those before found
// no point: the secant on ln sum x K (from a given start that finds none,
// or for T ends where the liquid boils on cooling, once more from its own
// start, so that the tries after it do not depend on the start; for p the
// bubble pressure without a start, kept as that); the way along the
// liquids from the major component; for T, for a binary under the
// classical rule, the test of whether its line of bubble points stays
// below p (none then, the rest skipped; above the liquid's pseudo-critical
// pressure here, below it after the probes of the searches); the retry
// from Wilson's K-values; for p the ways from the components of the
// highest and lowest Tc where a dense vapour was seen; for T then the
// searches where the liquid's stability changes (a point of the first
// tries where pb(T) falls through p goes to where it rises); last, where
// all of them found none, the crossing of the liquid's phase envelope
// (Michelsen's continuation, flash_eta_line.cpp) with the isobar (where its
// line of bubble points is not below p) or the isotherm (for a binary below
// the liquid's critical temperature), checked. A point is then moved to
// where the liquid is stable; a vapour that is the liquid itself is none.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "bubble_common.h"
#include "common/vapourmodels.h"
#include "composition.h"
#include "critical_newton.h"
#include "critical_point.h"
#include "eos_phase.h"
#include "flash_common.h"
#include "ideal_start.h"
#include "solvers.h"
#include "thermo/arrays.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/pureprops.h"
#include "thermo/properties/vapourpressure.h"

namespace thermo {

using solverdetail::CompositionOk;
using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseWork;
using namespace bubbledetail;

namespace {

// First component whose mole fraction is exactly 1 while every other is 0,
// or 0. (Beside 1, a fraction below 1e-16 still counts: a trace of a
// component the liquid hardly dissolves may raise its bubble pressure
// several times above the pure component's vapour pressure.)
int PureComponent(const std::vector<double>& x, int n) {
    for (int i = 1; i <= n; ++i) {
        if (At(x, i) != 1.0) continue;
        bool alone = true;
        for (int j = 1; j <= n; ++j) alone = alone && (j == i || !(At(x, j) > 0));
        return alone ? i : 0;
    }
    return 0;
}

// First component with the smallest value of a critical-data array.
int LowestIndex(const std::vector<float>& v, int n) {
    int k = 1;
    for (int i = 2; i <= n; ++i)
        if (v[i] < v[k]) k = i;
    return k;
}

// First component with the largest value of a critical-data array.
int HighestIndex(const std::vector<float>& v, int n) {
    int k = 1;
    for (int i = 2; i <= n; ++i)
        if (v[i] > v[k]) k = i;
    return k;
}

// gamma-phi: no result at or above the largest critical temperature, as
// BubblePointP refuses such a temperature and the paths built on both
// (T(p, eta), the flash) refuse it too. The vapour pressures there are
// extrapolations, and every component would be a gas.
bool AboveEveryTc(const ThermoState& st, double T) {
    return st.mix.TcMax >= 1e-11 && T >= st.mix.TcMax;
}

// The component the way without a given start leaves from (0: none; farther
// from the pure component the way is long and no easier).
int PureWalkStart(const std::vector<double>& x, int n) {
    int major = 1;
    for (int i = 2; i <= n; ++i)
        if (x[i] > x[major]) major = i;
    return x[major] >= 0.9 ? major : 0;
}

// Second try of a phi-phi bubble point of a liquid rich in one component
// (before the one from Wilson's K-values, which costs more where it fails):
// from that component's saturation point at p (isobar, T sought) or at T,
// with the K-values of the others at infinite dilution in it, along the
// liquids x(t) = pure + t (x - pure), t from 1e-6 of the way to 1, by
// Newton steps on the whole equilibrium (CriticalNewton) at each; a step
// that does not converge is shortened. Just below the component's critical
// pressure the bubble point's phases differ little (at 1e-3 of the other
// component: molar volumes 12 % apart, y - x of 1e-4), the substitutions
// of the other tries fall onto the trivial solution, and the bubble
// temperature falls steeply with x (by tenths of a kelvin within 1e-3 of
// the pure component), so that the saturation point itself is no start. 0
// when there is none.
// With from > 0 the way starts at that component whatever its fraction: the
// last tries of the bubble pressure, from the component of the highest and
// of the lowest critical temperature, for a liquid beside the critical
// point whose substitutions all fall onto the trivial solution.
double BubbleFromPure(ThermoState& st, const std::vector<double>& x, bool isobar, double T,
                      double p, std::vector<double>& K, double& VL, double& VV, int from = 0) {
    const int n = st.mix.NumComponents;
    const int major = from > 0 ? from : PureWalkStart(x, n);
    if (major == 0) return 0;
    double residual = 0;
    if (isobar) {
        T = EosPureSaturationTemperature(st, major, p, residual, 0.0);
    } else {
        if (PureEosParametersAtT(st, T, st.work.EosParamsAtT) != 0) return 0;
        const Matrix<double>& par = st.work.EosParamsAtT;
        p = EosPureVapourPressure(st, major, T, 0.0, par(major, 1), par(major, 2), par(major, 3),
                                  par(major, 4), residual);
    }
    if (!(T > 0) || !(p > 0) || !std::isfinite(T + p)) return 0;
    EosPhaseWork ew(n);
    Matrix<double>& pc = st.work.PhaseComposition;
    for (int i = 1; i <= n; ++i) pc(i, 0) = pc(i, 1) = i == major ? 1.0 : 1e-15;
    if (!EosEvalPhase(st, ew, 0, T, p, VL) || !EosEvalPhase(st, ew, 1, T, p, VV)) return 0;
    std::vector<double> Kt(static_cast<std::size_t>(n) + 1, 1.0), xt = Kt;
    for (int i = 1; i <= n; ++i) Kt[i] = ew.phiL[i] / ew.phiV[i];
    // The liquid normalised: a feed kept in single precision sums to 1 only
    // within 1e-7, which this close to a critical point moves the bubble
    // temperature by 1e-4 K.
    double sx = 0;
    for (int i = 1; i <= n; ++i) sx += x[i];
    const double t0 = x[major] / sx < 1 ? std::min(1.0, 1e-6 / (1 - x[major] / sx)) : 1.0;
    // Each step starts from the line through the last two points (in T or
    // ln p and ln K): near the critical point Newton's first step from the
    // last point alone overshoots into one phase.
    double tDone = 0, ratio = 4, tPrev = -1, TPrev = T, pPrev = p;
    std::vector<double> KPrev = Kt, Kn(Kt.size());
    while (tDone < 1) {
        const double t = tDone == 0 ? t0 : std::min(1.0, tDone * ratio);
        for (int i = 1; i <= n; ++i) xt[i] = (i == major ? 1 - t : 0.0) + t * x[i] / sx;
        const double f = tPrev >= 0 ? (t - tDone) / (tDone - tPrev) : 0.0;
        double Tt = T + f * (T - TPrev), pt = p * std::pow(p / pPrev, f);
        for (int i = 1; i <= n; ++i) Kn[i] = Kt[i] * std::pow(Kt[i] / KPrev[i], f);
        if (solverdetail::CriticalNewton(st, xt, isobar, Tt, pt, Kn, VL, VV) &&
            LnKSpread(xt, Kn, n) >= kResolvedLnK) {
            tPrev = tDone;
            TPrev = T;
            pPrev = p;
            KPrev = Kt;
            tDone = t;
            T = Tt;
            p = pt;
            Kt = Kn;
            ratio = std::min(4.0, 2 * ratio);
        } else {
            // Half the step tried (in ln t): near the end of the way t was
            // cut to 1, and a ratio that had only shrunk would try t = 1
            // again and again.
            ratio = std::sqrt(t / tDone);
            // The last try gives up sooner: past the critical composition
            // every liquid ends its way there.
            if (tDone == 0 || ratio < (from > 0 ? 1.01 : 1.001)) return 0;
        }
    }
    for (int i = 1; i <= n; ++i) K[i] = Kt[i];
    return isobar ? T : p;
}

// Infinite-dilution K of component j in the pure component i (binary, phi-phi).
bool DiluteK(ThermoState& st, EosPhaseWork& w, int i, int j, double T, double p, double& VL,
             double& VV, std::vector<double>& K) {
    Matrix<double>& pc = st.work.PhaseComposition;
    pc(i, 0) = 1;
    pc(j, 0) = 1e-15;
    if (!EosEvalPhase(st, w, 0, T, p, VL, j)) return false;
    pc(i, 1) = 1;
    pc(j, 1) = 1e-15;
    if (!EosEvalPhase(st, w, 1, T, p, VV, j)) return false;
    const double k = w.phiL[j] / w.phiV[j];
    if (!std::isfinite(k)) return false;
    K[j] = k;
    return true;
}

// Vapour-pressure line through the critical point with p = 101.325 kPa at
// 2/3 Tc: ln p = C + B/T (32-bit as the stored data).
void CriticalLine(const ThermoState& st, int i, float& B, float& C) {
    const float tc = st.mix.CriticalTemperature[i];
    const float pc = st.mix.CriticalPressure[i];
    B = -2.0f * tc * std::log(pc / static_cast<float>(common::kAtm));
    C = std::log(pc) - B / tc;
}

// phi-phi start of the bubble pressure: the mole-fraction mean of the
// components' pressures on their critical lines at T.
double CriticalLineP(const ThermoState& st, const std::vector<double>& x, double T) {
    double p = 0;
    for (int i = 1; i <= st.mix.NumComponents; ++i) {
        float B, C;
        CriticalLine(st, i, B, C);
        p += x[i] * std::exp(B / T + C);
    }
    return p;
}

double FreshBubblePointT(ThermoState& st, double p, const std::vector<double>& xGiven, double& T,
                         const std::vector<double>& y, short& Warning, std::vector<double>& K,
                         double& VL, double& VV);

}  // namespace

namespace bubbledetail {

// Key of a phi-phi bubble temperature under the classical mixing rule:
// the call's inputs and every model quantity the calculation reads, bit
// for bit (with the sizes of the vectors); the binary table is compared
// whole beside it. Empty where none is kept (the
// GE rules read the activity model too; a pure liquid leaves only some of
// its K-values).
bool PhiPhiKey(const ThermoState& st, double p, const std::vector<double>& x, double T,
               const std::vector<double>& y, short warning, std::vector<double>& k) {
    const int n = st.mix.NumComponents;
    const ModelState& m = st.models;
    const WorkArrays& w = st.work;
    if (m.PhiPhiConcept == 0 || m.MixingRuleCode != kMixVdW || n < 2 || n > kMaxComponents ||
        static_cast<int>(x.size()) <= n || PureComponent(x, n) != 0 ||
        w.PhaseComposition.upper1() < n || w.PhaseComposition.upper2() < 1 ||
        w.EosParamsAtT.upper1() < n || w.EosParamsAtT.upper2() < 4)
        return false;
    const std::vector<double>* eos[] = {&w.EosA0,
                                        &w.EosB0,
                                        &w.EosC0,
                                        &w.EosD0,
                                        &w.EosAlphaParameter,
                                        &w.EosBExponent,
                                        &w.EosCExponent,
                                        &w.EosDExponent,
                                        &w.EosCriticalVolume};
    // (A vapour without its first fraction is no start: the searches start
    // from the liquid then, whatever the rest of it.)
    const std::vector<double> none;
    const std::vector<double>& yKey = At(y, 1) != 0 ? y : none;
    std::size_t size = 7 + 2 + x.size() + yKey.size() + 3 + st.mix.CriticalTemperature.size() +
                       st.mix.CriticalPressure.size() + st.mix.AcentricFactor.size();
    for (const std::vector<double>* v : eos) size += 1 + v->size();
    k.resize(size);
    double* out = k.data();
    for (const double v :
         {p, T, static_cast<double>(warning), static_cast<double>(n),
          static_cast<double>(m.EosCode), static_cast<double>(w.EosAlphaMode), st.mix.TcMax})
        *out++ = v;
    auto add = [&out](const auto& v) {
        *out++ = static_cast<double>(v.size());
        for (const auto& e : v) *out++ = static_cast<double>(e);
    };
    add(x);
    add(yKey);
    add(st.mix.CriticalTemperature);
    add(st.mix.CriticalPressure);
    add(st.mix.AcentricFactor);
    for (const std::vector<double>* v : eos) add(*v);
    return true;
}

double BubbleFromMajor(ThermoState& st, const std::vector<double>& x, bool isobar, double T,
                       double p, std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    if (st.models.PhiPhiConcept == 0 || n < 2 || static_cast<int>(x.size()) <= n) return 0;
    const int major = PureWalkStart(x, n);
    if (major == 0) return 0;
    EnsureSize(K, n);
    // (Given up as the last tries of the bubble pressure are: sooner.)
    return BubbleFromPure(st, x, isobar, T, p, K, VL, VV, major);
}

}  // namespace bubbledetail

namespace {

// A bubble point asked again with the same inputs and model (a table of
// eta(V) of one feed starts each row from the feed's bubble point; a curve
// asks it at each eta of one T or p) is the one found before, with the work
// arrays as that calculation left them. So is a failure (the flashes ask the
// bubble point of a feed that has none once per attempt); the phi-phi
// searches start from K-values of 1, so that the K-values that came in
// tell nothing. T: the start of a bubble temperature, its result on return;
// gamma, corr: the arrays the search may resize.
template <class Fresh>
double KeptBubblePoint(ThermoState& st, BubbleMemo& memo, double p,
                       const std::vector<double>& xGiven, double& T, const std::vector<double>& y,
                       short warning, std::vector<double>& K, const std::vector<double>& gamma,
                       const std::vector<double>& corr, double& VL, double& VV, Fresh fresh) {
    // Points found; failures after them (a call of p(T, eta) fails on up to
    // four starts; the isotherms of a bubble temperature's search lie on one
    // grid of T whatever the pressure, and a curve asks them again at each
    // of its pressures).
    constexpr std::size_t kKept = 64, kFailures = 64;
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    // (Its own key: a search may ask a bubble point of its own on the way.)
    std::vector<double> key;
    if (!PhiPhiKey(st, p, xGiven, T, y, warning, key)) return fresh();
    // A failure only where the search cannot resize the arrays it passes on.
    const bool failureKept = static_cast<int>(gamma.size()) > n &&
                             static_cast<int>(corr.size()) > n && static_cast<int>(K.size()) > n;
    const BinaryParamTable& params = st.models.BinaryParams;
    // (The entries told apart by a hash of the key first.)
    const std::size_t hash = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(key.data()), key.size() * sizeof(double)));
    for (const BubbleMemo::Entry& e : memo.entries) {
        const bool found = e.result > 0;
        if (!found && !failureKept) continue;
        if (e.hash != hash || !SameKey(e.key, key) || !(e.params == params))
            continue;
        T = e.T;
        VL = e.VL;
        VV = e.VV;
        EnsureSize(K, n);
        for (int i = 1; i <= n; ++i) K[i] = e.K[i];
        w.VapourComposition = e.vapour;
        for (int i = 1; i <= n; ++i) {
            w.PhaseComposition(i, 0) = e.phases[2 * i];
            w.PhaseComposition(i, 1) = e.phases[2 * i + 1];
            for (int c = 1; c <= 4; ++c) w.EosParamsAtT(i, c) = e.eosAtT[4 * i + c - 1];
        }
        return e.result;
    }
    const double r = fresh();
    const bool found = r > 0;
    if ((!found && !(failureKept && r == 0)) || static_cast<int>(K.size()) <= n ||
        static_cast<int>(w.VapourComposition.size()) <= n)
        return r;
    // Points found take the first kKept entries in turn, failures the
    // kFailures after them (empty entries hold the first places where a
    // failure comes first).
    std::size_t slot = memo.next;
    if (found) {
        if (memo.entries.size() < kKept) memo.entries.emplace_back();
        memo.next = (memo.next + 1) % kKept;
    } else {
        if (memo.entries.size() < kKept + kFailures) memo.entries.resize(kKept + kFailures);
        slot = kKept + memo.nextFailure;
        memo.nextFailure = (memo.nextFailure + 1) % kFailures;
    }
    BubbleMemo::Entry& e = memo.entries[slot];
    e.key.swap(key);
    e.hash = hash;
    e.params = params;
    e.result = r;
    e.T = T;
    e.VL = VL;
    e.VV = VV;
    e.K.assign(K.begin(), K.begin() + n + 1);
    e.vapour = w.VapourComposition;
    e.phases.resize(2 * (static_cast<std::size_t>(n) + 1));
    e.eosAtT.resize(4 * (static_cast<std::size_t>(n) + 1));
    for (int i = 1; i <= n; ++i) {
        e.phases[2 * i] = w.PhaseComposition(i, 0);
        e.phases[2 * i + 1] = w.PhaseComposition(i, 1);
        for (int c = 1; c <= 4; ++c) e.eosAtT[4 * i + c - 1] = w.EosParamsAtT(i, c);
    }
    return r;
}

}  // namespace

double BubblePointT(ThermoState& st, double p, const std::vector<double>& xGiven, double& T,
                    const std::vector<double>& y, short& Warning, std::vector<double>& K,
                    double& VL, double& VV) {
    return KeptBubblePoint(
        st, st.work.BubbleT, p, xGiven, T, y, Warning, K, st.work.Gamma, st.work.VapourCorr, VL, VV,
        [&] { return FreshBubblePointT(st, p, xGiven, T, y, Warning, K, VL, VV); });
}

namespace {

double PureBubbleT(ThermoState& st, int i, double p, const std::vector<double>& x, short& Warning,
                   std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    if (st.models.PhiPhiConcept != 0) {
        K[i] = 1;
        double residual = 0;
        const double Ts = EosPureSaturationTemperature(st, i, p, residual, 0.0);
        if (!(Ts > 0) || !std::isfinite(Ts)) return 0;
        if (n != 2) return Ts;
        EosPhaseWork ew(n);
        if (!DiluteK(st, ew, i, 3 - i, Ts, p, VL, VV, K)) return 0;
        return Ts;
    }
    short localWarn = 0, failed = 0;
    const double Ts = static_cast<float>(
        SaturationT(st, i, p, CodeView(st.mix.P0EquationCode[i]), localWarn, failed));
    if (!(Ts > 0) || !std::isfinite(Ts) || AboveEveryTc(st, Ts)) return 0;
    short status = 0;
    SetPurePropsAtT(st, Ts, status, Warning);
    if (status == 0)
        CalcKValues(st, Ts, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, K, w.VapourComposition,
                    status);
    return Ts;
}

// The start temperature of the iteration: T where given (>= 1); phi-phi
// the mole-fraction mean of the components' saturation temperatures at p
// (from the vapour-pressure lines through their critical points), which
// becomes T too; gamma-phi the ideal start from their vapour pressures.
double StartT(ThermoState& st, double p, const std::vector<double>& x, double& T, short& Warning) {
    const int n = st.mix.NumComponents;
    if (T >= 1) return T;
    double Tw = 0;
    if (st.models.PhiPhiConcept != 0) {
        std::vector<double> line(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i) {
            float B, C;
            CriticalLine(st, i, B, C);
            line[i] = B / (std::log(p) - C);
            Tw += x[i] * line[i];
        }
        // (Each saturation temperature sought from its own line: the
        // search moves by at most 1 % of T per step.)
        double tSum = 0;
        for (int i = 1; i <= n; ++i) {
            double residual = 0;
            const double ts = EosPureSaturationTemperature(st, i, p, residual, line[i]);
            if (ts > 1e-10) tSum += x[i] * ts;
        }
        if (tSum > 0) {
            Tw = tSum;
            T = tSum;
        }
        return Tw;
    }
    std::vector<double> ts(static_cast<std::size_t>(n) + 1, 0.0);
    bool all = true;
    for (int i = 1; i <= n; ++i) {
        short dev = 0, failed = 0;
        ts[i] = SaturationT(st, i, p, CodeView(st.mix.P0EquationCode[i]), dev, failed);
        if (dev != 0) Warning = dev;
        if (failed != 0) {
            all = false;
            ts[i] = 0;
        }
        Tw += x[i] * ts[i];
    }
    return solverdetail::IdealStartT(st, x, p, all ? Tw : 0.0, ts, false);
}

// sum x pc, the liquid's pseudo-critical pressure.
double PseudoCriticalPressure(const ThermoState& st, const std::vector<double>& x) {
    double pc = 0;
    for (int i = 1; i <= st.mix.NumComponents; ++i) pc += x[i] * st.mix.CriticalPressure[i];
    return pc;
}

// phi-phi where the tries found none: the bubble point on the feed's
// envelope (its crossing with the isobar or isotherm, checked). 0 without.
double BubbleOnEnvelope(ThermoState& st, const std::vector<double>& x, bool isobar, double fixed,
                        std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    const std::vector<double> xl = w.LiquidComposition, yv = w.VapourComposition;
    double v = 0;
    SplitVolumes vol;
    if (flashdetail::EtaLineAnswer(st, isobar ? solverdetail::SplitSought::T
                                              : solverdetail::SplitSought::P,
                                   fixed, 0, x, true, v, &vol,
                                   true) != flashdetail::LineAnswer::Found ||
        !vol.known) {
        w.LiquidComposition = xl;
        w.VapourComposition = yv;
        return 0;
    }
    for (int i = 1; i <= n; ++i) K[i] = w.KValues[i];
    VL = vol.VL;
    VV = vol.VV;
    w.LiquidComposition = xl;
    return v;
}

// phi-phi first tries: the iteration from Tw with the vapour y (or the
// liquid with its component of the lowest critical pressure raised), then
// from the major component and from Wilson's K-values. boiled tells the
// search what was seen;
// lineBelow: none, the line of the liquid's bubble points stays below p;
// onHeating: the point of a given start, where the liquid boils on heating.
double PhiPhiFirstTries(ThermoState& st, double p, const std::vector<double>& x,
                        const std::vector<double>& y, double Tw, bool given, std::vector<double>& K,
                        double& VL, double& VV, bool& boiled, bool& lineBelow,
                        bool& onHeating) {
    const int n = st.mix.NumComponents;
    std::vector<double>& vc = st.work.VapourComposition;
    if (At(y, 1) == 0) {
        const int k = LowestIndex(st.mix.CriticalPressure, n);
        vc = x;
        EnsureSize(vc, n);
        vc[k] *= 1.03;
    } else {
        vc = y;
        EnsureSize(vc, n);
    }
    const std::vector<double> vapour = vc, K0 = K;
    const double VL0 = VL, VV0 = VV;
    double result = Tw > 0 ? BubbleTPhiPhi(st, p, x, Tw, K, VL, VV) : 0;
    // One liquid, one bubble point: where the iteration from a given start
    // found none, or a point where the liquid boils on cooling (the own
    // start may find the one on heating, and the search for that one starts
    // from the point found), the rest goes on as without a start (the tries
    // below read what the iteration ended on). A point from the given start
    // that boils on heating is kept and needs no later check.
    onHeating = given && result > 0 && !BoilsJustBelow(st, x, p, result, K);
    if (given && !onHeating) {
        double own = 0;
        short warning = 0;
        const double t = StartT(st, p, x, own, warning);
        vc = vapour;
        K = K0;
        VL = VL0;
        VV = VV0;
        result = t > 0 && std::isfinite(t) ? BubbleTPhiPhi(st, p, x, t, K, VL, VV) : 0;
    }
    // A start vapour near the liquid (a light component above its
    // critical temperature, or a start T far from the answer) runs onto
    // the trivial solution: try once more from Wilson's K-values.
    if (!(result > 0)) result = BubbleFromPure(st, x, true, 0, p, K, VL, VV);
    // Above the liquid's pseudo-critical pressure, where the line of its
    // bubble points (from its critical point past its top) stays below p:
    // none, without the retry's bisection.
    lineBelow = !(result > 0) && p >= PseudoCriticalPressure(st, x) &&
                solverdetail::BubbleLineBelow(st, x, p);
    if (lineBelow) return 0;
    if (!(result > 0)) result = BubbleRetry(st, x, true, 0, p, K, VL, VV, &boiled);
    return result;
}

// phi-phi search where the first tries found none. The isotherms only
// where the liquid is seen to boil at p (in the retry, or at a few
// probes): then pb(T) rises above p somewhere (past the critical
// composition, the common case without a bubble point, it never does).
double PhiPhiSearch(ThermoState& st, double p, const std::vector<double>& x, std::vector<double>& K,
                    double& VL, double& VV, bool boiled, bool& lineBelow, bool& fromBelow) {
    // Below the pseudo-critical pressure, where the line of the liquid's
    // bubble points stays below p: none, unless the probes see the liquid
    // split on cooling at p (then it may boil on another line, off a split
    // of two liquids). (Above it the first tries asked.)
    const double pcMean = PseudoCriticalPressure(st, x);
    double tNear = 0, fallBelow = 0, fallAbove = 0, result = 0;
    const Boils b = boiled ? Boils::At : BoilsAtProbes(st, x, p, tNear, fallBelow, fallAbove);
    lineBelow = p < pcMean && !(fallBelow > 0) && solverdetail::BubbleLineBelow(st, x, p);
    if (lineBelow) return 0;
    // Boiling only just below p: pb(T) has its maximum beside the probe;
    // the isotherms from a little below it.
    if (b != Boils::No) {
        result = BubbleTFromIsotherms(st, x, p, K, VL, VV, b == Boils::Near ? tNear : 0);
        fromBelow = result > 0 && b != Boils::Near;
    }
    // Unstable at p below a probe where it is stable, and boiling nowhere
    // on heating: where it turns unstable on cooling.
    if (!(result > 0) && fallBelow > 0)
        result = FallFromStability(st, x, p, fallBelow, fallAbove, K, VL, VV);
    if (!(result > 0) && !(fallBelow > 0)) result = BoilsOnCooling(st, x, p, K, VL, VV);
    return result;
}

// phi-phi check of a first try's result: where pb(T) falls through p the
// liquid is two-phase just below (it splits on cooling, and boils on
// heating only some kelvin higher up): the point where pb(T) rises through
// p, if there is one; else the result stays with its phases.
void RisingSideOfTheFall(ThermoState& st, double p, const std::vector<double>& x, double& result,
                         std::vector<double>& K, double& VL, double& VV) {
    if (!BoilsJustBelow(st, x, p, result, K)) return;
    std::vector<double>& vc = st.work.VapourComposition;
    const std::vector<double> Kf = K, vf = vc;
    const double VLf = VL, VVf = VV;
    double rise = BubbleTFromIsotherms(st, x, p, K, VL, VV);
    // The isotherms from far below may end where the liquid splits (it may
    // have no bubble point over a hundred kelvin below the point found):
    // once more from the point found.
    if (!(rise > 0)) rise = BubbleTFromIsotherms(st, x, p, K, VL, VV, 1.06 * 1.06 * result);
    // Else the envelope's crossing with p where pb(T) rises through it.
    if (!(rise > 0)) {
        const double e = BubbleOnEnvelope(st, x, true, p, K, VL, VV);
        if (e > 0 && std::fabs(e - result) > 1e-3 && !BoilsJustBelow(st, x, p, e, K)) rise = e;
    }
    if (rise > 0) {
        result = rise;
    } else {
        K = Kf;
        vc = vf;
        VL = VLf;
        VV = VVf;
    }
}

double FreshBubblePointT(ThermoState& st, double p, const std::vector<double>& xGiven, double& T,
                         const std::vector<double>& y, short& Warning, std::vector<double>& K,
                         double& VL, double& VV) {
    VL = 0;
    VV = 0;
    const int n = st.mix.NumComponents;
    if (n < 1 || static_cast<int>(xGiven.size()) < n + 1 || !(p > 0) || !std::isfinite(p)) return 0;
    if (!CompositionOk(xGiven, n)) return 0;
    const std::vector<double> x = solverdetail::Normalised(xGiven, n);
    EnsureSize(K, n);
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    const int pure = PureComponent(x, n);
    if (pure != 0) return PureBubbleT(st, pure, p, x, Warning, K, VL, VV);
    const double T0 = T;
    // (phi-phi: K-values from 1, not from those that came in, as for the
    // pressure.)
    if (phiPhi)
        for (int i = 1; i <= n; ++i) K[i] = 1;
    double Tw = StartT(st, p, x, T, Warning);
    if (!(Tw > 0) || !std::isfinite(Tw)) {
        if (!phiPhi) return 0;
        Tw = 0;  // the phi-phi iteration starts from Wilson's estimate below
    }
    // A result equal to the start is a result: a converged iteration is
    // judged by its phases, not by where it started.
    double result;
    if (phiPhi) {
        bool boiled = false, lineBelow = false, fromBelow = false, onHeating = false;
        result = PhiPhiFirstTries(st, p, x, y, Tw, T0 >= 1, K, VL, VV, boiled, lineBelow,
                                  onHeating);
        if (!(result > 0)) {
            if (!lineBelow)
                result = PhiPhiSearch(st, p, x, K, VL, VV, boiled, lineBelow, fromBelow);
            if (!(result > 0) && !lineBelow) result = BubbleOnEnvelope(st, x, true, p, K, VL, VV);
        }
        // (A point of the searches too may lie where the liquid boils on
        // cooling while it boils on heating elsewhere at p; one of the
        // isotherms from far below is already the first point it would seek.)
        if (result > 0 && !fromBelow && !onHeating)
            RisingSideOfTheFall(st, p, x, result, K, VL, VV);
    } else {
        result = BubbleTGammaPhi(st, p, x, Tw, Warning, K);
        if (common::RealVapour(st.models.VapourModel) && (!(result > 0) || VapourIsLiquidLike(st)))
            result = BubbleGammaPhiBracketed(st, true, p, x, Tw, Warning, K);
    }
    if (phiPhi && result > 0 && std::isfinite(result))
        MoveToStableSide(st, x, true, p, result, K, VL, VV);
    if (!std::isfinite(result) || result <= 0) return 0;
    if (!phiPhi && AboveEveryTc(st, result)) return 0;
    if (phiPhi && VL > VV && InvertedTrivial(st, x, K, VL, VV, n, result)) return 0;
    return result;
}

double FreshBubblePointP(ThermoState& st, double T, const std::vector<double>& xGiven,
                         const double& PStart, const std::vector<double>& y,
                         std::vector<double>& Gamma, std::vector<double>& VapourCorr,
                         std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    if (!(T != 0) || !std::isfinite(T)) return 0;
    if (T >= st.mix.TcMax && st.mix.TcMax >= 1e-11) return 0;
    if (n < 1 || static_cast<int>(xGiven.size()) < n + 1 || !CompositionOk(xGiven, n)) return 0;
    const std::vector<double> x = solverdetail::Normalised(xGiven, n);
    EnsureSize(K, n);
    EnsureSize(Gamma, n);
    EnsureSize(VapourCorr, n);
    WorkArrays& w = st.work;
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    int pure = PureComponent(x, n);
    if (phiPhi && pure == 0 && n == 2 && x[1] == 0) pure = 2;
    if (pure != 0) {
        const int i = pure;
        if (phiPhi) {
            K[i] = 1;
            if (PureEosParametersAtT(st, T, w.EosParamsAtT) != 0) return 0;
            const Matrix<double>& par = w.EosParamsAtT;
            double residual = 0;
            const double p = EosPureVapourPressure(st, i, T, 0.0, par(i, 1), par(i, 2), par(i, 3),
                                                   par(i, 4), residual);
            if (!(p > 0) || !std::isfinite(p)) return 0;
            if (n == 2) {
                EosPhaseWork ew(n);
                if (!DiluteK(st, ew, i, 3 - i, T, p, VL, VV, K)) return 0;
            }
            return p;
        }
        short status = 0, warn = 0;
        SetPurePropsAtT(st, T, status, warn);
        const double p = w.P0[i];
        if (status == 0 && p > 0)
            CalcKValues(st, T, p, w.VirialB, x, Gamma, w.PhiV, VapourCorr, K, w.VapourComposition,
                        status);
        return p;
    }

    if (!phiPhi) {
        double p = PStart > 0 ? PStart : 0;
        for (int i = 1; i <= n; ++i) VapourCorr[i] = 1;
        short status = 0, warn = 0;
        SetPurePropsAtT(st, T, status, warn);
        // A component without a vapour pressure is not a non-volatile one.
        if (status != 0) return 0;
        std::vector<double> xl(x.begin(), x.begin() + n + 1);
        CalcGamma(st, T, xl, Gamma, status);
        if (status != 0) return 0;
        // Substituted until p has settled far below 1e-5: the answer is the
        // end of the flash at eta 0 as well, which is held to 1e-6.
        int pass = 0;
        double pOld, pIdeal = 0;
        do {
            ++pass;
            pOld = p;
            p = 0;
            for (int i = 1; i <= n; ++i) p += w.P0[i] * x[i] * Gamma[i] / VapourCorr[i];
            if (!(p != 0) || !std::isfinite(p)) return 0;
            if (pass == 1) pIdeal = p;
            CalcKValues(st, T, p, w.VirialB, x, Gamma, w.PhiV, VapourCorr, K, w.VapourComposition,
                        status);
            if (status != 0) pass = 1000;
        } while (!(std::fabs((p - pOld) / p) < 1e-10) && pass <= 200);
        const bool found = status == 0 && pass <= 200;
        if (found)
            CalcKValues(st, T, p, w.VirialB, x, Gamma, w.PhiV, VapourCorr, K, w.VapourComposition,
                        status);
        if (!common::RealVapour(st.models.VapourModel)) return found ? p : 0;
        // A real vapour: where the substitution runs away (onto a vapour that
        // the cubic makes a liquid, or to no settled K-values), the second way.
        if (found && status == 0 && !VapourIsLiquidLike(st)) return p;
        p = BubbleGammaPhiBracketed(st, false, T, x, pIdeal, warn, K);
        if (!(p > 0)) return 0;
        if (&Gamma != &w.Gamma) Gamma = w.Gamma;
        if (&VapourCorr != &w.VapourCorr) VapourCorr = w.VapourCorr;
        return p;
    }

    // phi-phi mixture: secant on ln sum x K = 0. (K-values from 1, not from
    // those that came in: a K-value the search leaves unset is the same
    // whatever came before.)
    for (int i = 1; i <= n; ++i) K[i] = 1;
    const double p = PStart >= 1e-4 ? PStart : CriticalLineP(st, x, T);
    std::vector<double>& vc = w.VapourComposition;
    double s = 1;
    if (At(y, 1) != 0) {
        vc = y;
        EnsureSize(vc, n);
    } else {
        const int k = LowestIndex(st.mix.CriticalTemperature, n);
        vc = x;
        EnsureSize(vc, n);
        vc[k] = 1.1 * x[k];
        s = 0;
        for (int i = 1; i <= n; ++i) s += vc[i];
        for (int i = 1; i <= n; ++i) vc[i] /= s;
    }
    double result = 0;
    const std::vector<double> vapour = vc, K0 = K;
    const double VL0 = VL, VV0 = VV;
    if (p > 0 && std::isfinite(p) && s > 0) result = BubblePPhiPhi(st, T, x, p, K, VL, VV);
    // One liquid, one bubble point: where the iteration from a given start
    // found none, the rest is the bubble pressure without a start (kept as
    // that: a curve asks it again from the starts of its neighbours).
    if (!(result > 0) && PStart >= 1e-4) {
        vc = vapour;
        K = K0;
        VL = VL0;
        VV = VV0;
        return BubblePointP(st, T, xGiven, 0.0, y, Gamma, VapourCorr, K, VL, VV);
    }
    const bool dense = !(result > 0) && DenseVapourSeen(x, K, VL, VV, n);
    // A start near the liquid (the critical-line pressure of a light
    // component above its critical temperature) runs onto the trivial
    // solution: try once more from Wilson's K-values.
    if (!(result > 0)) result = BubbleFromPure(st, x, false, T, 0, K, VL, VV);
    // The retry stops where the liquid is a gas at Wilson's pressure, as
    // past the critical composition; a liquid of one volume root at every
    // pressure (gas-like at its dew point, liquid-like at its bubble point
    // above it) is a gas there too.
    bool gasBelow = false;
    if (!(result > 0)) result = BubbleRetry(st, x, false, T, 0, K, VL, VV, nullptr, &gasBelow);
    // The way along the bubble points from a pure component. Beside the
    // critical region the way from one end may meet a critical point or a
    // gap of two liquids before x: the way from the other end too.
    // (Not again from the component the first way left from: the same steps,
    // given up sooner.)
    const int high = HighestIndex(st.mix.CriticalTemperature, n);
    const int low = LowestIndex(st.mix.CriticalTemperature, n);
    const int walked = PureWalkStart(x, n);
    if (!(result > 0) && (dense || gasBelow) && high != walked)
        result = BubbleFromPure(st, x, false, T, 0, K, VL, VV, high);
    if (!(result > 0) && (dense || gasBelow) && low != high && low != walked)
        result = BubbleFromPure(st, x, false, T, 0, K, VL, VV, low);
    // Below the critical temperature of a binary liquid its isotherm meets
    // the bubble points of its envelope: there the envelope's.
    double Tc = 0, pc = 0, Vc = 0;
    if (!(result > 0) &&
        (n != 2 || !solverdetail::BinaryCriticalPoint(st, x, Tc, pc, Vc) || T <= Tc))
        result = BubbleOnEnvelope(st, x, false, T, K, VL, VV);
    if (result > 0) StableAboveBubbleP(st, x, T, result, K, VL, VV);
    if (result > 0) MoveToStableSide(st, x, false, T, result, K, VL, VV);
    if (result > 0) BoilsBelowSplitOnCompression(st, x, T, result, K, VL, VV);
    return result;
}

}  // namespace

// The bubble pressure as the temperature: kept, asked again.
double BubblePointP(ThermoState& st, double T, const std::vector<double>& xGiven,
                    const double& PStart, const std::vector<double>& y, std::vector<double>& Gamma,
                    std::vector<double>& VapourCorr, std::vector<double>& K, double& VL,
                    double& VV) {
    const int n = st.mix.NumComponents;
    auto fresh = [&] {
        return FreshBubblePointP(st, T, xGiven, PStart, y, Gamma, VapourCorr, K, VL, VV);
    };
    // (The arrays sized as the search sizes them before it reads them.)
    if (!(T != 0) || !std::isfinite(T) || (T >= st.mix.TcMax && st.mix.TcMax >= 1e-11) || n < 1 ||
        static_cast<int>(xGiven.size()) < n + 1 || !CompositionOk(xGiven, n))
        return fresh();
    EnsureSize(K, n);
    EnsureSize(Gamma, n);
    EnsureSize(VapourCorr, n);
    double t = T;
    return KeptBubblePoint(st, st.work.BubbleP, PStart, xGiven, t, y, 0, K, Gamma, VapourCorr, VL,
                           VV, fresh);
}

int VapourPressureEndsBelow(ThermoState& st, double P, double EtaV, const std::vector<double>& Z,
                            double& TBeyond) {
    TBeyond = 0;
    const int n = st.mix.NumComponents;
    if (st.models.PhiPhiConcept != 0 || n < 1 || !(P > 0) || !std::isfinite(P) ||
        static_cast<int>(Z.size()) <= n || !CompositionOk(Z, n))
        return 0;
    // The equilibrium needs every vapour pressure, also of a component absent
    // from the feed. A start inside their common range: the lowest saturation
    // temperature at P (or 0.7 Tc where there is none) at which every
    // equation has a value.
    auto all = [&](double T) { return ComponentWithoutVapourPressure(st, T) == 0; };
    double in = HUGE_VAL;
    for (int i = 1; i <= n; ++i) {
        short dev = 0, failed = 0;
        const double ts = SaturationT(st, i, P, CodeView(st.mix.P0EquationCode[i]), dev, failed);
        for (const double t : {failed == 0 ? ts : 0.0, 0.7 * st.mix.CriticalTemperature[i]})
            if (t > 0 && std::isfinite(t) && t < in && all(t)) in = t;
    }
    if (!std::isfinite(in)) return 0;
    // Upwards in steps of 5 % to the end of the range, then bisection.
    double out = 0;
    for (double T = in * 1.05; T < 1e4; T *= 1.05) {
        if (!all(T)) {
            out = T;
            break;
        }
        in = T;
    }
    if (!(out > 0)) return 0;
    for (int it = 0; it < 60 && out - in > 1e-7 * out; ++it) {
        const double m = 0.5 * (in + out);
        (all(m) ? in : out) = m;
    }
    const int k = ComponentWithoutVapourPressure(st, out);
    // Both the bubble pressure and the vaporised fraction at P rise with T:
    // the temperature sought lies beyond the end where the feed there is
    // still less vaporised than EtaV. The paths end at the largest Tc: an
    // end there (a Wagner set at its Tc) is tested just below it.
    const double TcMax = st.mix.TcMax;
    if (TcMax > 0 && in > TcMax * (1 + 1e-6)) return 0;
    const double Te = TcMax > 0 ? std::min(in, TcMax * (1 - 1e-7)) : in;
    WorkArrays& w = st.work;
    const std::vector<double> none(static_cast<std::size_t>(n) + 1, 0.0);
    double vl = 0, vv = 0;
    const double pb = BubblePointP(st, Te, Z, 0.0, none, w.Gamma, w.VapourCorr, w.KValues, vl, vv);
    bool beyond = pb > 0 && pb < P;
    if (!beyond && pb >= P && EtaV > 0) {
        const float eta = CalcEtaFromTP(st, Te, P, Z);
        beyond = eta >= 0 && eta < EtaV;
    }
    if (!beyond) return 0;
    TBeyond = out;
    return k;
}

}  // namespace thermo
