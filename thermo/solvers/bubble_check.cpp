// Checks of a bubble point found: the trivial solution y = x in its
// forms, a pair of phases resolved by the numbers, the liquid stable at
// the point.
// CheckPoint: phases on one root, or a spread of ln K below kResolvedLnK,
// are one phase (no point), and so is, below every component's critical
// temperature, an incipient phase at most twice its co-volume (a second
// liquid); close phases or a vapour not yet settled are
// finished by Newton (CriticalNewton), and are none where it fails.
// MoveToStableSide: a liquid that may boil where it is already unstable
// (beside its critical point, or above a component's critical pressure) is
// tested on the line to its vapour first, then by the full tangent-plane
// test; an unstable one is moved to where its stability changes (in p
// above; in T below, else above); where there is none the point stays.
#include <algorithm>
#include <cmath>

#include "bubble_common.h"
#include "bubble_search.h"
#include "critical_newton.h"
#include "eos_phase.h"
#include "solvers.h"

namespace thermo {

using namespace bubbledetail;

namespace {

// Greatest |y_i - x_i| of the normalised vapour y = x K / sum x K.
double VapourLiquidGap(const std::vector<double>& x, const std::vector<double>& K, int n) {
    double s = 0;
    for (int i = 1; i <= n; ++i) s += x[i] * K[i];
    if (!(s > 0) || !std::isfinite(s)) return 0;
    double dy = 0;
    for (int i = 1; i <= n; ++i) dy = std::max(dy, std::fabs(x[i] * K[i] / s - x[i]));
    return dy;
}

// Below this |y - x| a vapour denser than its liquid is the liquid itself.
constexpr double kInvertedGap = 1e-4;

}  // namespace

namespace bubbledetail {

// A vapour denser than its liquid (x K normalised) that is no phase of its
// own (DenseVapourOfItsOwn).
bool InvertedTrivial(const ThermoState& st, const std::vector<double>& x,
                     const std::vector<double>& K, double VL, double VV, int n, double T) {
    if (VL < VV) return false;
    double s = 0;
    for (int i = 1; i <= n; ++i) s += x[i] * K[i];
    if (!(s > 0) || !std::isfinite(s)) return true;
    std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) y[i] = x[i] * K[i] / s;
    return !solverdetail::DenseVapourOfItsOwn(st, x.data(), y.data(), n, VL, VV, T);
}

// Whether a failed substitution ended on a vapour denser than its liquid
// but of another composition: the sign of a liquid beside the critical
// point whose bubble point the substitutions miss (past the critical
// composition they end on y = x within some 1e-6).
bool DenseVapourSeen(const std::vector<double>& x, const std::vector<double>& K, double VL,
                     double VV, int n) {
    return VL > VV && VV > 0 && VapourLiquidGap(x, K, n) > kInvertedGap;
}

// Both phases on one root of the cubic: the trivial solution y = x, or the
// phases swapped.
bool TrivialPhases(const ThermoState& st, const std::vector<double>& x,
                   const std::vector<double>& K, double VL, double VV, int n, double T) {
    const double dv = std::fabs(VV - VL);
    if (dv < 1e-10 || dv < 1e-6 * std::max(VV, VL)) return true;
    return InvertedTrivial(st, x, K, VL, VV, n, T);
}

// A phi-phi point whose vapour is the liquid itself: the same composition
// and volume, or a vapour denser than the liquid. A real pair this close
// lies within about 0.001 in x of the critical point; beyond the critical
// composition the iterations find single-phase "pairs" with |y - x| up to
// 8e-4 and V 0.1 % apart. An azeotrope has y = x but two volumes.
bool TrivialSolution(const ThermoState& st, const std::vector<double>& x,
                     const std::vector<double>& K, double VL, double VV, int n, double T) {
    if (!(VL < VV)) return InvertedTrivial(st, x, K, VL, VV, n, T);
    return VV - VL < 1e-2 * VV && VapourLiquidGap(x, K, n) < 1e-3;
}

}  // namespace bubbledetail

namespace {

// Phases this close are either near the critical point, where the
// substitution leaves the vapour off by up to 3e-7 already at |y - x| =
// 0.014, or one phase on which the secant stopped before the vapour had
// settled (|y - x| of a few 1e-4 with a start far from the answer). Near a
// pure component |y - x| is small too, but the vapour is far less dense.
bool NearlyTrivial(const std::vector<double>& x, const std::vector<double>& K, double VL, double VV,
                   int n) {
    return VV < 2 * VL && VapourLiquidGap(x, K, n) < 5e-2;
}

}  // namespace

namespace bubbledetail {

// Spread of ln K over the components of the liquid (0 on the trivial solution).
double LnKSpread(const std::vector<double>& x, const std::vector<double>& K, int n) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int i = 1; i <= n; ++i) {
        if (!(x[i] > 0)) continue;
        if (!(K[i] > 0) || !std::isfinite(K[i])) return 0;
        lo = std::min(lo, std::log(K[i]));
        hi = std::max(hi, std::log(K[i]));
    }
    return hi > lo ? hi - lo : 0;
}

}  // namespace bubbledetail

namespace {

// Largest change between the vapour of the last evaluation (column 1 of
// PhaseComposition) and the one its K-values give.
double VapourChange(const ThermoState& st, const std::vector<double>& x,
                    const std::vector<double>& K, int n) {
    double s = 0;
    for (int i = 1; i <= n; ++i) s += x[i] * K[i];
    if (!(s > 0) || !std::isfinite(s)) return HUGE_VAL;
    double d = 0;
    for (int i = 1; i <= n; ++i)
        d = std::max(d, std::fabs(x[i] * K[i] / s - st.work.PhaseComposition(i, 1)));
    return d;
}

}  // namespace

namespace bubbledetail {

// Below the critical temperature of every component a phase at most twice
// its co-volume sum y b is a liquid: an incipient phase x K that dense is a
// second liquid splitting off, not a vapour (no bubble point).
bool SecondLiquid(const ThermoState& st, const std::vector<double>& x, const std::vector<double>& K,
                  double VV, double T) {
    const int n = st.mix.NumComponents;
    const std::vector<double>& b = st.work.EosB0;
    if (static_cast<int>(b.size()) <= n || !(VV > 0)) return false;
    double s = 0, by = 0;
    for (int i = 1; i <= n; ++i) {
        if (!(T < st.mix.CriticalTemperature[i])) return false;
        s += x[i] * K[i];
    }
    if (!(s > 0) || !std::isfinite(s)) return false;
    for (int i = 1; i <= n; ++i) by += x[i] * K[i] / s * b[i];
    return by > 0 && VV <= 2 * by;
}

// A converged point is a bubble point unless its phases are one. Close
// phases, and a vapour not yet settled, are decided by a Newton finish in
// (ln p or T, ln K), which also puts the point right: successive
// substitution stalls short of it near the critical point, and past the
// critical composition it settles on single-phase "pairs". On Refined, T or
// p, K, VL, VV and VapourComposition are the Newton point's.
PointCheck CheckPoint(ThermoState& st, const std::vector<double>& x, bool isobar, double& T,
                      double& p, std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    if (TrivialPhases(st, x, K, VL, VV, n, T) || LnKSpread(x, K, n) < kResolvedLnK ||
        SecondLiquid(st, x, K, VV, T))
        return PointCheck::OnePhase;
    if (!NearlyTrivial(x, K, VL, VV, n) && VapourChange(st, x, K, n) < 1e-10)
        return PointCheck::Keep;
    double t = T, q = p, vl = VL, vv = VV;
    std::vector<double> k = K;
    if (!solverdetail::CriticalNewton(st, x, isobar, t, q, k, vl, vv)) return PointCheck::OnePhase;
    if (LnKSpread(x, k, n) < kResolvedLnK || SecondLiquid(st, x, k, vv, t))
        return PointCheck::OnePhase;
    T = t, p = q, K = k, VL = vl, VV = vv;
    return PointCheck::Refined;
}

}  // namespace bubbledetail

namespace {

// Whether the liquid x may have a bubble point at which it is already
// unstable: beside its critical point (ln K spread below 0.2) or above the
// critical pressure of one of its components (a gas dissolved in a heavy
// liquid).
bool MayBoilUnstable(const ThermoState& st, const std::vector<double>& x,
                     const std::vector<double>& K, double p) {
    const int n = st.mix.NumComponents;
    double pcMin = HUGE_VAL;
    for (int i = 1; i <= n; ++i)
        if (x[i] > 0) pcMin = std::min<double>(pcMin, st.mix.CriticalPressure[i]);
    return LnKSpread(x, K, n) < 0.2 || p > pcMin;
}

}  // namespace

namespace bubbledetail {

// A bubble point (T at the fixed p, or p at the fixed T) at which the liquid
// is already unstable is a root beyond where it boils (a gas dissolved in a
// heavy liquid above the gas's critical pressure: at the lower root of
// sum x K = 1 a phase richer in the gas lies below the liquid's tangent
// plane; decompressed from above, the liquid first boils several per cent
// higher up). The point is moved to where the liquid's stability changes:
// in p the nearest above (decompressed it boils there); in T the nearest
// below (it boils on heating), else above (stable only above, it boils on
// cooling); the incipient phase there may be the less packed of two dense
// fluids. Where there is none (a liquid inside a gap of two liquids) the
// point is left as it is.
void MoveToStableSide(ThermoState& st, const std::vector<double>& x, bool isobar, double fixed,
                      double& v, std::vector<double>& K, double& VL, double& VV) {
    if (!MayBoilUnstable(st, x, K, isobar ? fixed : v)) return;
    const double T = isobar ? v : fixed, p = isobar ? fixed : v;
    // A phase of lower Gibbs energy lies between the liquid and its vapour
    // on the line that joins them; looked for there first, the full test
    // only where one is seen.
    const int n = st.mix.NumComponents;
    double sk = 0;
    for (int i = 1; i <= n; ++i) sk += x[i] * K[i];
    if (!(sk > 0) || !std::isfinite(sk)) return;
    std::vector<std::vector<double>> between;
    for (int j = 1; j <= 7; ++j) {
        std::vector<double> w(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i) w[i] = x[i] + 0.125 * j * (x[i] * K[i] / sk - x[i]);
        between.push_back(w);
    }
    // On the line past the liquid too, away from its vapour (above the
    // light component's critical temperature a fluid poorer in it, of the
    // larger molar volume, may split off first); as far as every fraction
    // stays positive.
    for (int j = 1; j <= 7; ++j) {
        std::vector<double> w(static_cast<std::size_t>(n) + 1, 0.0);
        bool inside = true;
        for (int i = 1; i <= n; ++i) {
            w[i] = x[i] - 0.125 * j * (x[i] * K[i] / sk - x[i]);
            inside = inside && w[i] > 0;
        }
        if (!inside) break;
        between.push_back(w);
    }
    // Past the incipient phase too, towards the component it is richest in:
    // where that phase is the second root of the bubble equation (a dense
    // "vapour" between the liquid and the true vapour), the phase below the
    // plane is the vapour beyond it, nearly the pure component.
    int richest = 1;
    for (int i = 2; i <= n; ++i)
        if (K[i] > K[richest]) richest = i;
    for (const double s : {0.5, 0.8, 0.95, 0.99}) {
        std::vector<double> w(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i) w[i] = (1 - s) * x[i] * K[i] / sk + (i == richest ? s : 0.0);
        between.push_back(w);
    }
    if (!solverdetail::BelowPlaneOfLiquid(st, x, between, T, p)) return;
    if (!PhaseUnstable(st, T, p, x, false)) return;
    std::vector<double>& vc = st.work.VapourComposition;
    const std::vector<double> saved = vc;
    std::vector<double> k = K;
    double vl = 0, vv = 0, stable = 0, unstable = 0, r = 0;
    for (const bool up : {!isobar, true}) {
        if (solverdetail::StableBeside(st, x, isobar, fixed, v, up, isobar ? 1.5 : 4.0, stable,
                                       unstable))
            r = solverdetail::BubbleAtStabilityChange(st, x, isobar, fixed, stable, unstable, k, vl,
                                                      vv, true);
        if (r > 0 || up) break;
    }
    if (!(r > 0)) {
        vc = saved;
        return;
    }
    v = r;
    K = k;
    VL = vl;
    VV = vv;
}

}  // namespace bubbledetail

}  // namespace thermo
