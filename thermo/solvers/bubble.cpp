// Bubble-point temperature and pressure in both model concepts.
#include <algorithm>
#include <cmath>

#include "bubble_search.h"
#include "composition.h"
#include "critical_newton.h"
#include "eos_phase.h"
#include "ideal_start.h"
#include "solvers.h"
#include "thermo/arrays.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/pureprops.h"
#include "thermo/properties/vapourpressure.h"

namespace thermo {

using solverdetail::CompositionOk;
using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseParameters;
using solverdetail::EosPhasePhi;
using solverdetail::EosPhaseVolume;
using solverdetail::EosPhaseWork;

namespace {

double At(const std::vector<double>& v, int i) {
    return i < static_cast<int>(v.size()) ? v[i] : 0.0;
}

// First component whose mole fraction is exactly 1 while every other is 0,
// or 0. (Beside 1, a fraction below 1e-16 still counts: a liquid of water
// with n-heptane at 1e-16 boils at 1 kPa at 263 K where water alone needs
// 0.22 kPa.)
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
    return VapourLiquidGap(x, K, n) < 1e-3 && VV - VL < 1e-2 * VV;
}

// Phases this close are either near the critical point, where the
// substitution leaves the vapour off by up to 3e-7 already at |y - x| =
// 0.014, or one phase on which the secant stopped before the vapour had
// settled (|y - x| of a few 1e-4 with a start far from the answer). Near a
// pure component |y - x| is small too, but the vapour is far less dense.
bool NearlyTrivial(const std::vector<double>& x, const std::vector<double>& K, double VL, double VV,
                   int n) {
    return VapourLiquidGap(x, K, n) < 5e-2 && VV < 2 * VL;
}

// Wilson's estimate ln K_i = ln(pc_i/p) + 5.373 (1 + omega_i)(1 - Tc_i/T),
// written as a_i - b_i/T. False without critical data.
bool WilsonTerms(const ThermoState& st, int i, double p, double& a, double& b) {
    const double tc = st.mix.CriticalTemperature[i];
    const double pc = st.mix.CriticalPressure[i];
    const double om = st.mix.AcentricFactor[i];
    if (!(tc > 0) || !(pc > 0) || !(p > 0) || !(om > -1)) return false;
    const double c = 5.373 * (1 + om);
    a = std::log(pc / p) + c;
    b = c * tc;
    return std::isfinite(a) && std::isfinite(b);
}

// Start vapour y_i = x_i K_i / sum x K of the Wilson K-values at T and p.
bool WilsonVapour(const ThermoState& st, const std::vector<double>& x, double T, double p, int n,
                  std::vector<double>& y) {
    y.assign(static_cast<std::size_t>(n) + 1, 0.0);
    double s = 0;
    for (int i = 1; i <= n; ++i) {
        double a, b;
        if (!WilsonTerms(st, i, p, a, b)) return false;
        y[i] = x[i] * std::exp(a - b / T);
        s += y[i];
    }
    if (!(s > 0) || !std::isfinite(s)) return false;
    for (int i = 1; i <= n; ++i) y[i] /= s;
    return true;
}

// Bubble temperature of the Wilson K-values at p: ln sum x_i exp(a_i - b_i u)
// = 0 in u = 1/T. The sum is convex and falling in u, so Newton from u = 0
// climbs to the root without overshooting. 0 when there is none.
double WilsonBubbleT(const ThermoState& st, const std::vector<double>& x, double p, int n) {
    std::vector<double> a(n + 1), b(n + 1);
    for (int i = 1; i <= n; ++i)
        if (!WilsonTerms(st, i, p, a[i], b[i])) return 0;
    double u = 0;
    for (int it = 0; it < 100; ++it) {
        double s = 0, ds = 0;
        for (int i = 1; i <= n; ++i) {
            const double t = x[i] * std::exp(a[i] - b[i] * u);
            s += t;
            ds -= b[i] * t;
        }
        if (!(s > 0) || !(ds < 0) || !std::isfinite(s + ds)) return 0;
        const double f = std::log(s);
        if (it == 0 && !(f > 0)) return 0;  // even an infinite T does not boil
        const double du = -f * s / ds;
        u += du;
        if (!(u > 0) || !std::isfinite(u)) return 0;
        if (std::fabs(du) < 1e-12 * u) return 1 / u;
    }
    return 0;
}

// Bubble pressure of the Wilson K-values at T.
double WilsonBubbleP(const ThermoState& st, const std::vector<double>& x, double T, int n) {
    double p = 0;
    for (int i = 1; i <= n; ++i) {
        double a, b;
        if (!WilsonTerms(st, i, 1.0, a, b)) return 0;
        p += x[i] * std::exp(a - b / T);
    }
    return std::isfinite(p) ? p : 0;
}

// gamma-phi: no result at or above the largest critical temperature, as
// BubblePointP refuses such a temperature and the paths built on both
// (T(p, eta), the flash) refuse it too. The vapour pressures there are
// extrapolations, and every component would be a gas.
bool AboveEveryTc(const ThermoState& st, double T) {
    return st.mix.TcMax >= 1e-11 && T >= st.mix.TcMax;
}

enum class Incipient { Converged, Unsettled, Trivial, Failed };

// Incipient vapour of the liquid x at T and p: successive substitution of the
// vapour from the one in VapourComposition. Leaves K, VL, VV of the last
// evaluation, VapourComposition = x K and g = ln sum x K.
Incipient IncipientVapour(ThermoState& st, EosPhaseWork& ew, const std::vector<double>& x, double T,
                          double p, std::vector<double>& K, double& VL, double& VV, double& g) {
    const int n = st.mix.NumComponents;
    std::vector<double>& vc = st.work.VapourComposition;
    Matrix<double>& pc = st.work.PhaseComposition;
    for (int i = 1; i <= n; ++i) pc(i, 0) = std::max(x[i], 1e-15);
    if (!EosEvalPhase(st, ew, 0, T, p, VL)) return Incipient::Failed;
    // Near the critical point, and on the way to the trivial solution, the
    // substitution contracts slowly: the ratio lambda of successive steps
    // in ln K is near 1 and the distance from the fixed point is the step
    // over 1 - lambda. Every fifth pass jumps to the limit of that geometric
    // series (dominant-eigenvalue extrapolation); the two steps after a jump
    // say nothing about lambda.
    std::vector<double> lnK(n + 1, 0.0), step(n + 1, 0.0), stepOld(n + 1, 0.0);
    double lambda = 1;
    int sinceJump = 0;
    for (int pass = 1; pass <= 500; ++pass, ++sinceJump) {
        double s = 0;
        for (int i = 1; i <= n; ++i) s += vc[i];
        if (!(s > 0) || !std::isfinite(s)) return Incipient::Failed;
        for (int i = 1; i <= n; ++i) pc(i, 1) = std::max(vc[i] / s, 1e-15);
        if (!EosEvalPhase(st, ew, 1, T, p, VV)) return Incipient::Failed;
        double sk = 0, dd = 0, dOld = 0;
        for (int i = 1; i <= n; ++i) {
            K[i] = ew.phiL[i] / ew.phiV[i];
            const double l = std::log(K[i]);
            stepOld[i] = step[i];
            step[i] = l - lnK[i];
            lnK[i] = l;
            dd += step[i] * stepOld[i];
            dOld += stepOld[i] * stepOld[i];
            vc[i] = x[i] * K[i];
            sk += vc[i];
        }
        if (!(sk > 0) || !std::isfinite(sk)) return Incipient::Failed;
        g = std::log(sk);
        if (TrivialSolution(st, x, K, VL, VV, n, T)) return Incipient::Trivial;
        if (pass >= 3 && sinceJump >= 3 && dOld > 0) lambda = dd / dOld;
        double dy = 0;
        for (int i = 1; i <= n; ++i) dy = std::max(dy, std::fabs(vc[i] / sk - pc(i, 1)));
        const double rate = std::min(std::max(lambda, 0.0), 1.0);
        // A vapour that no longer moves (steps at rounding level, where
        // the ratio of steps is noise) has settled too.
        if (pass >= 3 && dy < 1e-10 && (dy < 1e-14 || dy < 1e-8 * (1 - rate)))
            return Incipient::Converged;
        if (sinceJump >= 5 && lambda > 0 && lambda < 1) {
            double f = lambda / (1 - lambda), big = 0;
            for (int i = 1; i <= n; ++i) big = std::max(big, std::fabs(f * step[i]));
            if (big > 0.1) f *= 0.1 / big;  // no jump beyond 10 % in K
            for (int i = 1; i <= n; ++i) vc[i] = x[i] * std::exp(lnK[i] + f * step[i]);
            sinceJump = 0;
        }
    }
    return Incipient::Unsettled;
}

enum class PointCheck { Keep, Refined, OnePhase };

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

// Near the critical point a pair departs from the trivial solution y = x in
// the equilibrium equations only at third order in ln K. Pairs closer than
// this satisfy them to the resolution of the 64-bit fugacity coefficients
// (about 1e-14) also beyond the critical composition, where there is no
// bubble point (methane / propane at 9000 kPa: x1 = 0.841 with a spread of
// 2.5e-4, past 0.84077); the real ones there lie within 4e-5 in x of the
// critical point. Such a pair is one phase: the curve ends at the critical
// point to that resolution.
constexpr double kResolvedLnK = 5e-4;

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

// A converged point is a bubble point unless its phases are one. Close
// phases, and a vapour not yet settled, are decided by a Newton finish in
// (ln p or T, ln K), which also puts the point right: successive
// substitution stalls short of it near the critical point, and past the
// critical composition it settles on single-phase "pairs". On Refined, T or
// p, K, VL, VV and VapourComposition are the Newton point's.
PointCheck CheckPoint(ThermoState& st, const std::vector<double>& x, bool isobar, double& T,
                      double& p, std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    if (TrivialPhases(st, x, K, VL, VV, n, T) || LnKSpread(x, K, n) < kResolvedLnK)
        return PointCheck::OnePhase;
    if (!NearlyTrivial(x, K, VL, VV, n) && VapourChange(st, x, K, n) < 1e-10)
        return PointCheck::Keep;
    double t = T, q = p, vl = VL, vv = VV;
    std::vector<double> k = K;
    if (!solverdetail::CriticalNewton(st, x, isobar, t, q, k, vl, vv)) return PointCheck::OnePhase;
    if (LnKSpread(x, k, n) < kResolvedLnK) return PointCheck::OnePhase;
    T = t, p = q, K = k, VL = vl, VV = vv;
    return PointCheck::Refined;
}

// Second try of a phi-phi bubble point from Wilson's K-values: the vapour is
// settled at every pressure (or temperature) and ln sum x K = 0 is found by a
// secant in ln p (1/T) kept inside the bracket of the points seen. A vapour
// that collapses onto the liquid bounds the search from one side.
// isobar: T sought at the fixed p, else p at the fixed T. 0 when none.
double BubbleRetry(ThermoState& st, const std::vector<double>& x, bool isobar, double T, double p,
                   std::vector<double>& K, double& VL, double& VV, bool* boiled = nullptr,
                   bool* gasBelow = nullptr) {
    const int n = st.mix.NumComponents;
    std::vector<double>& vc = st.work.VapourComposition;
    std::vector<double> y0;
    if (isobar) {
        T = WilsonBubbleT(st, x, p, n);
        if (!(T > 0)) return 0;
    } else {
        p = WilsonBubbleP(st, x, T, n);
        if (!(p > 0)) return 0;
    }
    if (!WilsonVapour(st, x, T, p, n, y0)) return 0;
    vc = y0;
    // u = ln p or 1/T; g falls with u in both.
    double u = isobar ? 1 / T : std::log(p);
    double lo = -HUGE_VAL, hi = HUGE_VAL, uPrev = 0, gPrev = 0;
    bool havePrev = false;
    std::vector<double> yGood = y0;
    EosPhaseWork ew(n);
    VL = VV = 0;
    for (int it = 1; it <= 100; ++it) {
        if (isobar)
            T = 1 / u;
        else
            p = std::exp(u);
        // The volume solver picks its own start: the roots of the previous
        // pressure may lie on another branch.
        double g = 0;
        VL = VV = 0;
        const Incipient r = IncipientVapour(st, ew, x, T, p, K, VL, VV, g);
        if (r == Incipient::Failed) return 0;
        double uNext;
        if (r == Incipient::Trivial) {
            // On a liquid-like root the collapse lies above the root in u
            // (p too high, T too low), on a gas-like root, less dense than at
            // the critical point (V/b = 3.9 for PR and SRK), below it. Below
            // a gas-like collapse in p the liquid root is only larger.
            const bool gasLike = VL > 4.5 * ew.B[0];
            if (!isobar && gasLike && !std::isfinite(hi)) {
                if (gasBelow) *gasBelow = true;
                return 0;
            }
            if (gasLike)
                lo = std::max(lo, u);
            else
                hi = std::min(hi, u);
            // No vapour left between the collapse and the other end (in T
            // to 0.1 %: a bubble point closer to the liquid's critical
            // point is the isotherms' search's to follow).
            const double gap = isobar ? 1e-3 : 1e-5;
            if (std::isfinite(lo) && std::isfinite(hi) && hi - lo < gap * std::fabs(u)) return 0;
            const double du = isobar ? 0.05 * u : 0.3;
            uNext = std::isfinite(lo) && std::isfinite(hi) ? 0.5 * (lo + hi)
                                                           : (gasLike ? u + du : u - du);
            vc = yGood;
            VL = VV = 0;
            havePrev = false;
        } else {
            // A settled vapour with sum x K above 1: the liquid boils there.
            if (boiled && r == Incipient::Converged && g > 1e-10) *boiled = true;
            if (r == Incipient::Converged && std::fabs(g) < 1e-10) {
                if (CheckPoint(st, x, isobar, T, p, K, VL, VV) == PointCheck::OnePhase) return 0;
                return isobar ? T : p;
            }
            yGood = vc;
            if (g > 0) {
                lo = std::max(lo, u);
            } else {
                hi = std::min(hi, u);
            }
            // First step: ideal solution, d g / d ln p = -1; in 1/T the
            // slope of Wilson's K-values.
            double slope;
            if (havePrev && g != gPrev) {
                slope = (g - gPrev) / (u - uPrev);
            } else if (isobar) {
                double s = 0, ds = 0;
                for (int i = 1; i <= n; ++i) {
                    double a, b;
                    if (!WilsonTerms(st, i, p, a, b)) return 0;
                    s += x[i] * std::exp(a - b * u);
                    ds -= b * x[i] * std::exp(a - b * u);
                }
                slope = ds / s;
            } else {
                slope = -1;
            }
            uNext = slope < 0 && std::isfinite(slope) ? u - g / slope : u - g;
            uPrev = u;
            gPrev = g;
            havePrev = true;
        }
        if (!(uNext > lo && uNext < hi))
            uNext = 0.5 * (std::isfinite(lo) ? lo : hi - 0.6) +
                    0.5 * (std::isfinite(hi) ? hi : lo + 0.6);
        if (!std::isfinite(uNext) || (isobar && !(uNext > 0))) return 0;
        if (std::fabs(uNext - u) < 1e-15 * std::fabs(u)) return 0;  // bracket closed, no root
        u = uNext;
    }
    return 0;
}

// Second try of a phi-phi bubble point of a liquid rich in one component
// (before the one from Wilson's K-values, which costs more where it fails):
// from that component's saturation point at p (isobar, T sought) or at T,
// with the K-values of the others at infinite dilution in it, along the
// liquids x(t) = pure + t (x - pure), t from 1e-6 of the way to 1, by
// Newton steps on the whole equilibrium (CriticalNewton) at each; a step
// that does not converge is shortened. Just below the component's critical
// pressure the bubble point's phases differ little (methane in propane at
// 4250 kPa, x1 = 0.001: V_V/V_L = 1.12, y1 - x1 = 1e-4), the substitutions
// of the other tries fall onto the trivial solution, and the bubble
// temperature falls steeply with x (by 0.17 K up to x1 = 0.001), so that
// the saturation point itself is no start. 0 when there is none.
// With from > 0 the way starts at that component whatever its fraction: the
// last tries, from the component of the highest and of the lowest critical
// temperature, for a liquid beside the critical point whose substitutions
// all fall onto the trivial solution.
double BubbleFromPure(ThermoState& st, const std::vector<double>& x, bool isobar, double T,
                      double p, std::vector<double>& K, double& VL, double& VV, int from = 0) {
    const int n = st.mix.NumComponents;
    int major = 1;
    for (int i = 2; i <= n; ++i)
        if (x[i] > x[major]) major = i;
    if (from > 0) {
        major = from;
    } else if (!(x[major] >= 0.9)) {
        return 0;  // farther from the pure component the way is long and no easier
    }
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

// 1 - sum p0 x gamma / (p Phi) with the arrays as they stand.
double BubbleResidual(const ThermoState& st, const std::vector<double>& x, double p, int n) {
    const WorkArrays& w = st.work;
    double s = 0;
    for (int i = 1; i <= n; ++i) s += w.P0[i] * x[i] * w.Gamma[i] / (p * w.VapourCorr[i]);
    return 1.0 - s;
}

// Vapour-pressure line through the critical point with p = 101.325 kPa at
// 2/3 Tc: ln p = C + B/T (32-bit as the stored data).
void CriticalLine(const ThermoState& st, int i, float& B, float& C) {
    const float tc = st.mix.CriticalTemperature[i];
    const float pc = st.mix.CriticalPressure[i];
    B = -2.0f * tc * std::log(pc / static_cast<float>(common::kAtm));
    C = std::log(pc) - B / tc;
}

// Secant on ln sum x K = 0 in T from the start T and the start vapour in
// VapourComposition; 0 when it fails or ends on the trivial solution.
double BubbleTPhiPhi(ThermoState& st, double p, const std::vector<double>& x, double T,
                     std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    std::vector<double>& vc = st.work.VapourComposition;
    Matrix<double>& pc = st.work.PhaseComposition;
    for (int i = 1; i <= n; ++i) pc(i, 0) = std::max(x[i], 1e-15);
    EosPhaseWork w(n);
    int pass = 0;
    double dT = 1e-5, F = 0, FOld = 0;
    do {
        ++pass;
        if (!EosEvalPhase(st, w, 0, T, p, VL)) return 0;
        double sum = 0;
        for (int i = 1; i <= n; ++i) {
            pc(i, 1) = std::max(vc[i], 1e-15);
            sum += pc(i, 1);
        }
        for (int i = 1; i <= n; ++i) pc(i, 1) /= sum;
        if (!EosEvalPhase(st, w, 1, T, p, VV)) return 0;
        for (int i = 1; i <= n; ++i) K[i] = w.phiL[i] / w.phiV[i];
        if (TrivialPhases(st, x, K, VL, VV, n, T)) return 0;
        double s = 0;
        for (int i = 1; i <= n; ++i) {
            vc[i] = x[i] * K[i];
            s += vc[i];
        }
        if (!(s > 0) || !std::isfinite(s)) return 0;
        F = std::log(s);
        if (pass > 1) {
            if (F == FOld) return 0;  // the secant would divide by zero
            dT = -dT * F / (F - FOld);
        }
        T += dT;
        if (T < 0) T = -0.5 * T;
        if (!std::isfinite(T)) return 0;
        FOld = F;
    } while (!(std::fabs(F) < 2e-6) && pass <= 400);
    if (pass > 400) return 0;
    double Tp = T - dT;  // K, VL and VV belong to the last evaluation
    switch (CheckPoint(st, x, true, Tp, p, K, VL, VV)) {
        case PointCheck::OnePhase:
            return 0;
        case PointCheck::Refined:
            return Tp;
        case PointCheck::Keep:
            break;
    }
    return T;
}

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

// Secant on ln sum x K = 0 in p from the start p and the start vapour in
// VapourComposition; 0 when it fails or ends on the trivial solution.
double BubblePPhiPhi(ThermoState& st, double T, const std::vector<double>& x, double p,
                     std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    std::vector<double>& vc = w.VapourComposition;
    Matrix<double>& pc = w.PhaseComposition;
    for (int i = 1; i <= n; ++i) pc(i, 0) = x[i];
    EosPhaseWork ew(n);
    if (!EosPhaseParameters(st, ew, 0, T)) return 0;
    double dp = 1e-5, FOld = 0;
    bool haveFOld = false;
    for (int pass = 1; pass <= 300; ++pass) {
        double s = 0;
        for (int i = 1; i <= n; ++i) s += vc[i];
        if (!(s != 0) || !std::isfinite(s)) return 0;
        for (int i = 1; i <= n; ++i) vc[i] /= s;
        if (!EosPhaseVolume(ew, 0, T, p, VL, w.CubicRoots)) return 0;
        for (int i = 1; i <= n; ++i)
            if (!EosPhasePhi(st, ew, 0, T, p, VL, i, ew.phiL[i])) return 0;
        for (int i = 1; i <= n; ++i) pc(i, 1) = std::max(vc[i], 1e-15);
        if (!EosPhaseParameters(st, ew, 1, T)) return 0;
        if (!EosPhaseVolume(ew, 1, T, p, VV, w.CubicRoots)) return 0;
        for (int i = 1; i <= n; ++i)
            if (!EosPhasePhi(st, ew, 1, T, p, VV, i, ew.phiV[i])) return 0;
        for (int i = 1; i <= n; ++i)
            if (ew.phiV[i] > 1e-200) K[i] = ew.phiL[i] / ew.phiV[i];
        s = 0;
        for (int i = 1; i <= n; ++i) {
            vc[i] = K[i] * x[i];
            s += vc[i];
        }
        if (!std::isfinite(s)) return 0;
        const double F = s != 0 ? std::log(std::fabs(s)) : 0.0;
        if (std::fabs(F) <= 1e-11)
            return CheckPoint(st, x, false, T, p, K, VL, VV) == PointCheck::OnePhase ? 0 : p;
        if (pass == 1 || (haveFOld && F == FOld))
            dp = 1e-5;
        else
            dp = -dp * F / (F - FOld);
        p += dp;
        if (!std::isfinite(p)) return 0;
        if (p < 0) {
            p = -0.5 * p;
            continue;
        }
        FOld = F;
        haveFOld = true;
        if (!(VL < VV) && InvertedTrivial(st, x, K, VL, VV, n, T)) return 0;
    }
    return 0;  // no convergence in 300 passes: no bubble pressure
}

// Sign of d ln(sum x K)/dp at the point (T, p) with the vapour y = x K held:
// -1 where the liquid is stable just above p (sum y_i (vL_i - vV_i) < 0 in
// partial molar volumes, the ordinary bubble point), +1 where it boils
// just above, 0 where it cannot be told.
int SumXKSlope(ThermoState& st, EosPhaseWork& ew, const std::vector<double>& x, double T, double p,
               const std::vector<double>& K) {
    const int n = st.mix.NumComponents;
    Matrix<double>& pc = st.work.PhaseComposition;
    double s = 0;
    for (int i = 1; i <= n; ++i) s += x[i] * K[i];
    if (!(s > 0) || !std::isfinite(s)) return 0;
    for (int i = 1; i <= n; ++i) {
        pc(i, 0) = std::max(x[i], 1e-15);
        pc(i, 1) = std::max(x[i] * K[i] / s, 1e-15);
    }
    if (!EosPhaseParameters(st, ew, 0, T) || !EosPhaseParameters(st, ew, 1, T)) return 0;
    double f[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const double q = k == 0 ? p : p * (1 + 1e-5);
        double sk = 0;
        for (int ph = 0; ph < 2; ++ph) {
            double V = 0;
            if (!EosPhaseVolume(ew, ph, T, q, V, st.work.CubicRoots)) return 0;
            std::vector<double>& phi = ph == 0 ? ew.phiL : ew.phiV;
            for (int i = 1; i <= n; ++i)
                if (!EosPhasePhi(st, ew, ph, T, q, V, i, phi[i])) return 0;
        }
        for (int i = 1; i <= n; ++i) sk += x[i] * ew.phiL[i] / ew.phiV[i];
        if (!(sk > 0) || !std::isfinite(sk)) return 0;
        f[k] = std::log(sk);
    }
    return f[1] > f[0] ? 1 : f[1] < f[0] ? -1 : 0;
}

// An isotherm may give a liquid two or three pressures of sum x K = 1; its
// bubble pressure is the one it is stable just above (decompressed, it
// boils there). Beside the liquid's critical point the bubble points of
// its composition turn back in T (water / p-xylene, SRK, x1 0.86 at
// 590.05 K: 12,054.2 kPa with y1 0.86047, stable below, and 12,103.6 kPa
// with y1 0.86885); in a gas-gas gap the liquid splits again when
// compressed (PR, x1 0.97 at 594.25 K: stable from 19.3 to 27.3 MPa). A
// point where the liquid boils just above is moved: up to where it stops
// boiling, else down to where it starts, each bracketed by the settled
// incipient vapour, bisected in ln p and finished by Newton. On success p,
// K, VL, VV and VapourComposition are the new point's; otherwise they are
// left as they are.
void StableAboveBubbleP(ThermoState& st, const std::vector<double>& x, double T, double& p,
                        std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    // (Only beside the critical point of the liquid, or above the critical
    // pressure of one of its components, may it have such a point.)
    double pcMin = HUGE_VAL;
    for (int i = 1; i <= n; ++i)
        if (x[i] > 0) pcMin = std::min<double>(pcMin, st.mix.CriticalPressure[i]);
    if (!(LnKSpread(x, K, n) < 0.2) && !(p > pcMin)) return;
    EosPhaseWork ew(n);
    if (SumXKSlope(st, ew, x, T, p, K) <= 0) return;
    std::vector<double>& vc = st.work.VapourComposition;
    const std::vector<double> saved = vc;
    std::vector<double> k(static_cast<std::size_t>(n) + 1, 1.0), yIn, kIn;
    // Boils at q from the vapour yFrom: its settled vapour in yIn, kIn.
    auto boils = [&](double q, const std::vector<double>& yFrom) {
        vc = yFrom;
        double vl = 0, vv = 0, g = 0;
        const bool b =
            IncipientVapour(st, ew, x, T, q, k, vl, vv, g) == Incipient::Converged && g > 1e-12;
        if (b) {
            yIn = vc;
            kIn = k;
        }
        return b;
    };
    // From the point's vapour, and (just above a lower root the point's own
    // vapour may fall onto the liquid) from ones further out, ln K scaled.
    std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
    auto boilsFromPoint = [&](double q) {
        for (double m : {1.0, 4.0, 16.0}) {
            for (int i = 1; i <= n; ++i) y[i] = x[i] * std::pow(K[i], m);
            if (boils(q, y)) return true;
        }
        return false;
    };
    double boilP = 0, stillP = 0;  // boils there; does not, the nearest such
    std::vector<double> yB, kB;
    auto take = [&](double q) {  // the last pressure found boiling
        boilP = q;
        yB = yIn;
        kB = kIn;
    };
    if (boilsFromPoint(p * (1 + 1e-4))) {
        take(p * (1 + 1e-4));
        for (double f = 4e-4; f < 2 && !(stillP > 0); f *= 4) {
            const double q = p * (1 + f);
            if (boils(q, yB))
                take(q);
            else
                stillP = q;
        }
    }
    if (!(stillP > 0)) {
        boilP = 0;
        double above = p;
        for (double f = 4e-4; f < 0.9 && !(boilP > 0); f = f < 0.1 ? 4 * f : f + 0.25) {
            const double q = p * (1 - f);
            if (boilsFromPoint(q)) {
                take(q);
                stillP = above;
            }
            above = q;
        }
    }
    if (boilP > 0 && stillP > 0) {
        for (int it = 0; it < 60 && std::fabs(std::log(stillP / boilP)) > 1e-6; ++it) {
            const double q = std::sqrt(boilP * stillP);
            if (boils(q, yB))
                take(q);
            else
                stillP = q;
        }
        double t = T, q = boilP, vl = 0, vv = 0;
        std::vector<double> kq = kB;
        if (solverdetail::CriticalNewton(st, x, false, t, q, kq, vl, vv) &&
            LnKSpread(x, kq, n) >= kResolvedLnK && std::fabs(q / p - 1) > 5e-5 &&
            SumXKSlope(st, ew, x, T, q, kq) < 0) {
            p = q;
            for (int i = 1; i <= n; ++i) K[i] = kq[i];
            VL = vl;
            VV = vv;
            return;  // (VapourComposition is the Newton point's)
        }
    }
    vc = saved;
}

// Whether the liquid x may have a bubble point at which it is already
// unstable: beside its critical point (ln K spread below 0.2) or above the
// critical pressure of one of its components (a gas dissolved in a heavy
// liquid: CO2 / n-decane at 310.9 K, N2 / n-hexane).
bool MayBoilUnstable(const ThermoState& st, const std::vector<double>& x,
                     const std::vector<double>& K, double p) {
    const int n = st.mix.NumComponents;
    double pcMin = HUGE_VAL;
    for (int i = 1; i <= n; ++i)
        if (x[i] > 0) pcMin = std::min<double>(pcMin, st.mix.CriticalPressure[i]);
    return LnKSpread(x, K, n) < 0.2 || p > pcMin;
}

// A bubble point (T at the fixed p, or p at the fixed T) at which the liquid
// is already unstable is a root beyond where it boils (CO2 / n-decane, PR,
// kij 0.114, x1 0.85 at 310.9 K: 7,727 kPa, where a vapour of x1 0.949
// lies below its tangent plane; decompressed, it first boils at 8,281
// kPa). The point is moved to where the liquid's stability changes: in p
// the nearest above (decompressed it boils there); in T the nearest below
// (it boils on heating), else above (stable only above, it boils on
// cooling). Where there is none (a liquid inside a gap of two liquids) the
// point is left as it is.
void MoveToStableSide(ThermoState& st, const std::vector<double>& x, bool isobar, double fixed,
                      double& v, std::vector<double>& K, double& VL, double& VV) {
    if (!MayBoilUnstable(st, x, K, isobar ? fixed : v)) return;
    const double T = isobar ? v : fixed, p = isobar ? fixed : v;
    // A phase of lower Gibbs energy lies between the liquid and its vapour
    // (CO2 / n-decane: x1 0.949 between 0.85 and 0.996); looked for on that
    // line first, the full test only where one is seen.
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
    // Past the incipient phase too, towards the component it is richest in:
    // where that phase is the second root of the bubble equation (CO2 /
    // n-decane, x1 0.82 at 310 K: 7,421 kPa with x1 0.949 in the
    // "vapour"), the phase below the plane is the vapour beyond it (x1
    // 0.997).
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
                                                      vv);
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

// A liquid of a gas above its critical pressure in a heavy component may
// dissolve more of the gas the hotter it is: stable at p only above some
// temperature, it boils on cooling there (N2 / n-hexane, PR, kij 0.15, x1
// 0.1 at 7,571 kPa: 310.9 K). Where the liquid is unstable at the lightest
// component's critical temperature, the first temperature above where it
// is stable, in steps of 5 % up to the largest critical temperature,
// bracketing the change. 0 when there is none.
double BoilsOnCooling(ThermoState& st, const std::vector<double>& x, double p,
                      std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    double tcMin = HUGE_VAL, pcMin = HUGE_VAL;
    for (int i = 1; i <= n; ++i) {
        if (!(x[i] > 0)) continue;
        tcMin = std::min<double>(tcMin, st.mix.CriticalTemperature[i]);
        pcMin = std::min<double>(pcMin, st.mix.CriticalPressure[i]);
    }
    if (!(p > pcMin) || !(tcMin > 0) || !std::isfinite(tcMin)) return 0;
    // (There the gas nearly pure lies below the liquid's plane.)
    std::vector<std::vector<double>> rich;
    for (int k = 1; k <= n; ++k) {
        if (!(x[k] > 0) || !(st.mix.CriticalTemperature[k] == tcMin)) continue;
        std::vector<double> w(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i) w[i] = i == k ? 0.999 : 0.001 * x[i] / (1 - x[k]);
        rich.push_back(w);
    }
    if (!solverdetail::BelowPlaneOfLiquid(st, x, rich, tcMin, p)) return 0;
    if (!PhaseUnstable(st, tcMin, p, x, false)) return 0;
    double below = tcMin;
    for (double T = 1.05 * tcMin; T < st.mix.TcMax; T *= 1.05) {
        if (PhaseUnstable(st, T, p, x, false)) {
            below = T;
            continue;
        }
        std::vector<double>& vc = st.work.VapourComposition;
        const std::vector<double> saved = vc;
        const double r = solverdetail::BubbleAtStabilityChange(st, x, true, p, T, below, K, VL, VV);
        if (!(r > 0)) vc = saved;
        return r;
    }
    return 0;
}

// Last try of a phi-phi bubble temperature: the bubble pressure of the
// liquid as a function of T crosses p there. Near a mixture's critical line
// the bubble pressure hardly changes with T (methane / n-decane, x1 = 0.8,
// PR kij 0.05: 34.9 MPa at 250 K, 37.0 MPa at 311 and 344 K), so that sum
// x K of one vapour barely moves along the isobar and its secant runs off
// the root. In phases: the grid from a low temperature up in steps of 6 %
// to the first rise of pb(T) through p between two isotherms with a bubble
// point (with the end of the isotherms' bubble points searched where they
// stop); beside a maximum of pb(T) just below p, the maximum refined; then
// regula falsi in T and a Newton finish on the whole equilibrium at p. Each
// isotherm by Newton steps from the last one's point; BubblePointP, which
// settles an isotherm from several starts, only where that fails on the
// grid.
class IsothermSearch {
public:
    IsothermSearch(ThermoState& st, const std::vector<double>& x, double p, std::vector<double>& K)
        : st_(st),
          x_(x),
          p_(p),
          K_(K),
          n_(st.mix.NumComponents),
          none_(static_cast<std::size_t>(n_) + 1, 0.0) {}

    // The bubble temperature (0 when there is none); K, VL, VV of the point.
    double Run(double tFrom, double& VL, double& VV) {
        double tcMin = HUGE_VAL;
        for (int i = 1; i <= n_; ++i)
            if (x_[i] > 0) tcMin = std::min<double>(tcMin, st_.mix.CriticalTemperature[i]);
        tHigh_ = st_.mix.TcMax * (1 - 1e-9);
        if (!(tcMin > 0) || !std::isfinite(tcMin) || !(tHigh_ > 0)) return 0;
        ScanGrid(tFrom, tcMin);
        RefineMaxima();
        if (!(b_.p > 0)) {
            if (!(fallA_.p > 0)) return 0;
            a_ = fallA_;
            b_ = fallB_;
        }
        return FalsiAndPolish(VL, VV);
    }

private:
    // A bubble point of an isotherm: its T, p and K (p 0: none).
    struct Point {
        double T = 0, p = 0;
        std::vector<double> K;
        double f = NAN;    // ln(p / the sought p)
        bool end = false;  // the end of the bubble points found by bisection
    };

    // The isotherm T from the point `from`; full: BubblePointP where the
    // Newton steps fail.
    Point Isotherm(double T, const Point& from, bool full) {
        Point r;
        r.T = T;
        // (Newton's steps from the same point to the same T fail again.)
        const bool failedBefore = T == failedT_ && from.T == failedFrom_.T &&
                                  from.p == failedFrom_.p && from.K == failedFrom_.K;
        if (from.p > 0 && !failedBefore) {
            double t = T, q = from.p, vl = 0, vv = 0;
            std::vector<double> k = from.K;
            if (solverdetail::CriticalNewton(st_, x_, false, t, q, k, vl, vv) &&
                LnKSpread(x_, k, n_) >= kResolvedLnK) {
                r.p = q;
                r.K = k;
            } else {
                failedT_ = T;
                failedFrom_ = from;
            }
        }
        if (!(r.p > 0) && full) {
            double vl = 0, vv = 0;
            WorkArrays& w = st_.work;
            const double pb =
                BubblePointP(st_, T, x_, from.p, none_, w.Gamma, w.VapourCorr, K_, vl, vv);
            if (pb > 0) {
                r.p = pb;
                r.K.assign(K_.begin(), K_.begin() + n_ + 1);
            }
        }
        if (r.p > 0) r.f = std::log(r.p / p_);
        return r;
    }

    // Heated at p, the liquid boils where pb(T) rises through p; where it
    // falls through p the liquid is two-phase below that temperature
    // (methane / n-decane, x1 = 0.8, 34.9 MPa: pb(T) falls through p at
    // 206.06 K, rises through it at 250 K). A fall is the answer only where
    // pb(T) never rises through p.
    static bool Crosses(const Point& u, const Point& v) {
        return u.p > 0 && v.p > 0 && u.f < 0 && !(v.f < 0);
    }
    static bool Falls(const Point& u, const Point& v) {
        return u.p > 0 && v.p > 0 && !(u.f < 0) && v.f < 0;
    }

    // Beside the liquid's critical point Newton's steps reach only a few
    // tenths of a kelvin: the isotherm T walked to from the point `from` in
    // quarters; the last point reached (from itself where the first fails).
    Point Walk(const Point& from, double T) {
        Point at = from;
        for (int s = 1; s <= 4; ++s) {
            const Point step = Isotherm(s == 4 ? T : from.T + 0.25 * s * (T - from.T), at, false);
            if (!(step.p > 0)) break;
            at = step;
        }
        return at;
    }

    // The grid: from 0.4 times the lowest critical temperature of the
    // liquid's components (or a little below tFrom, a probe that boils just
    // below p) up in steps of 6 % to the first rise of pb(T) through p (a_,
    // b_), noting the first fall (fallA_, fallB_).
    void ScanGrid(double tFrom, double tcMin) {
        const double tStart = tFrom > 0 ? tFrom / (1.06 * 1.06) : 0.4 * tcMin;
        for (double T = std::min(tStart, tHigh_);; T = std::min(1.06 * T, tHigh_)) {
            // (Beside a probe, after the first isotherm, Newton's steps
            // alone: where they fail the end is found by bisection.)
            const bool full = tFrom > 0 ? !(last_.p > 0) : true;
            Point q = Isotherm(T, last_, full);
            // The isotherms' bubble points end at the critical point of the
            // liquid, where pb(T) may just have crossed p: the end is found
            // by bisection and tested.
            if (!(q.p > 0) && prev_.p > 0) {
                SearchEnd(T, full, q);
                if (b_.p > 0) break;
            }
            without_ = q.p > 0 ? 0 : without_ + 1;
            if (Crosses(prev_, q)) {
                a_ = prev_;
                b_ = q;
                break;
            }
            if (Falls(prev_, q) && !(fallA_.p > 0)) {
                fallA_ = prev_;
                fallB_ = q;
            }
            grid_.push_back(q);
            if (q.p > 0) last_ = q;
            prev_ = q;
            // Three isotherms in a row without one after one with: above the
            // liquid's critical temperature (a single one may be a miss).
            // Beside a probe that boils just below p the search is for the
            // maximum of pb(T) there: it ends where pb(T) falls to the
            // liquid's critical point.
            if (T >= tHigh_ || (without_ == 3 && last_.p > 0) || (tFrom > 0 && fallingEnd_)) break;
        }
    }

    // The end of the bubble points between the last grid isotherm with one
    // (prev_) and T, which has none (q; replaced where a check finds one
    // after all). A crossing found on the way goes to a_, b_.
    void SearchEnd(double T, bool full, Point& q) {
        Point in = prev_;
        double out = T;
        Point before = grid_.size() >= 2 ? grid_[grid_.size() - 2] : Point{};
        // Newton's steps from the last point may fail short of the end
        // (water / p-xylene, PR, x1 0.52 at 6,911 kPa: from 574 K at
        // 582.4 K, where the bubble points go on to 588.4 K): before the
        // search stops below the first isotherm without one, its end is
        // settled from the isotherm's own starts (up to 12 times, each
        // success moving the search on: beside the liquid's critical point
        // Newton's steps reach a few tenths of a kelvin).
        int checks = 0;
        // The lowest isotherm known to have none (the grid's own only where
        // its starts were tried: a failure of Newton's steps there is
        // settled before the search closes on it).
        double settled = full ? T : HUGE_VAL;
        bool settledQ = false;  // the grid isotherm has one after all
        bool walked = false;    // (once: the grid isotherm by a walk)
        for (int it = 0; it < 40 + 20 * checks; ++it) {
            // pb(T), concave towards the critical point, stays below its
            // rise from the last two points continued to the end (twice
            // that for safety): no crossing left. Falling below p towards
            // it, it does not rise again.
            const bool stop = before.p > 0 && in.T > before.T && in.f < 0 &&
                              (!(in.f > before.f) ||
                               in.f + 2 * (in.f - before.f) / (in.T - before.T) * (out - in.T) < 0);
            const bool closed = stop || !(out - in.T > 1e-7 * out);
            const bool check = closed && out < settled && checks < 12 && !(walked && out == T);
            if (closed && !check) {
                if (stop) fallingEnd_ = !(in.f > before.f);
                break;
            }
            Point m;
            if (check) {
                ++checks;
                if (out == T && !full) {
                    walked = true;
                    // The grid isotherm had only Newton's steps from the
                    // last grid point: a walk to it from here in quarters
                    // (water / p-xylene, SRK, x1 0.86 at 12,100 kPa: the
                    // bubble points go on from 587.1 K past the grid's
                    // 588.2 K to 590.2 K).
                    m = Walk(in, T);
                    if (!(m.T > in.T)) m = Point{T, 0, {}, NAN};
                } else {
                    m = Isotherm(out, in, true);
                }
                // (A bubble pressure far from the last one belongs to
                // another branch: water / p-xylene, SRK, x1 0.33 at 637 K, a
                // water-rich "vapour" at 3e7 kPa.)
                if (m.p > 0 && !(std::fabs(m.f - in.f) < 1)) m.p = 0;
                if (m.p > 0 && m.T == T) {
                    q = m;
                    settledQ = true;
                    break;
                }
                if (m.p > 0)
                    out = std::min(settled, T);
                else
                    settled = out;
            } else {
                m = Isotherm(0.5 * (in.T + out), in, false);
            }
            if (!(m.p > 0)) {
                out = m.T;
            } else if (Crosses(in, m)) {
                a_ = in;
                b_ = m;
                break;
            } else if (Falls(in, m)) {
                if (!(fallA_.p > 0)) {
                    fallA_ = in;
                    fallB_ = m;
                }
                break;
            } else {
                // (pb(T) may have its maximum beside these points.)
                if (in.T > prev_.T) grid_.push_back(in);
                before = in;
                in = m;
            }
        }
        if (b_.p > 0) return;
        if (!settledQ) {
            grid_.push_back(in);
            last_ = in;
            // The end: pb(T) may have its maximum between the last two
            // points with one and fall towards it.
            if (out < T) grid_.push_back(Point{out, 0, {}, NAN, true});
        } else if (in.T > prev_.T) {
            grid_.push_back(in);
        }
    }

    // Where pb(T) rises above p only between two isotherms of the grid (p
    // just below the largest bubble pressure of the liquid), each maximum of
    // the grid is refined by golden section.
    void RefineMaxima() {
        for (std::size_t i = 1; !(b_.p > 0) && i + 1 < grid_.size(); ++i) {
            // (Within 6 % in T a smooth pb(T) rises by a few per cent at
            // most above the larger of two grid points beside its maximum.)
            // (At the end of the bubble points, the liquid's critical
            // point, the end search has already followed a rising pb(T) up
            // to it; a maximum between its last two points, pb(T) falling to
            // the end, is searched up to the end, within 0.2 % of p: water /
            // p-xylene, SRK, x1 0.79 at 10,375.7 kPa, 583.5 K between 583.0
            // and 584.1 K.)
            const Point& top = grid_[i];
            const bool end = grid_[i + 1].end;
            if (!(top.p > 0 && grid_[i - 1].p > 0 && (end || grid_[i + 1].p > 0) && top.f < 0 &&
                  top.f > (end ? -2e-3 : -0.03) && top.f >= grid_[i - 1].f &&
                  (end || !(grid_[i + 1].f > top.f))))
                continue;
            RefineMaximum(i, end);
        }
    }

    // Each isotherm from the nearest one settled: beside the liquid's
    // critical point Newton's steps reach only a little way.
    Point Rise(double T, const Point& top, bool end, std::vector<Point>& near) {
        const Point* from = &top;
        for (const Point& q : near)
            if (std::fabs(q.T - T) < std::fabs(from->T - T)) from = &q;
        Point r = Isotherm(T, *from, false);
        if (!(r.p > 0) && from != &top) r = Isotherm(T, top, false);
        // Between two isotherms with a bubble point a failure of Newton's
        // steps is no end (past the last point before the end of the bubble
        // points the end search has settled them): within 1 % of p a walk
        // to it in quarters from the nearest point (water / p-xylene, SRK,
        // x1 0.78 at 10,188.48 kPa: 578.8 K from 575.8 K), within 0.1 % the
        // isotherm settled from its own starts (PR, x1 0.46 at 6,466.82 kPa:
        // 586.5 K from 589.5 K).
        const bool between = !end || T < top.T;
        if (!(r.p > 0) && between && top.f > -1e-2 && from->p > 0) {
            const Point at = Walk(*from, T);
            if (at.T == T) r = at;
        }
        if (!(r.p > 0) && between && top.f > -1e-3) r = Isotherm(T, *from, true);
        if (!(r.p > 0)) return Point{T, 0, {}, -HUGE_VAL};
        near.push_back(r);
        return r;
    }

    // Golden section on pb(T) around the grid's maximum at i.
    void RefineMaximum(std::size_t i, bool end) {
        const double g = (std::sqrt(5.0) - 1) / 2;
        const Point top = grid_[i];
        std::vector<Point> near{grid_[i - 1], top, grid_[i + 1]};
        double lo = grid_[i - 1].T, hi = grid_[i + 1].T, fLo = grid_[i - 1].f, fHi = grid_[i + 1].f;
        Point c = Rise(hi - g * (hi - lo), top, end, near),
              d = Rise(lo + g * (hi - lo), top, end, near);
        for (int it = 0; it < 40 && hi - lo > 1e-7 * hi && !(std::max(c.f, d.f) > 0); ++it) {
            if (c.f > d.f) {
                hi = d.T;
                fHi = d.f;
                d = c;
                c = Rise(hi - g * (hi - lo), top, end, near);
            } else {
                lo = c.T;
                fLo = c.f;
                c = d;
                d = Rise(lo + g * (hi - lo), top, end, near);
            }
            // Once the parabola through the best point and its neighbours
            // tops out at less than half the best point's distance below p,
            // the maximum is plainly below p.
            const bool left = c.f > d.f;
            const double t0 = left ? lo : c.T, t1 = left ? c.T : d.T, t2 = left ? d.T : hi;
            const double f0 = left ? fLo : c.f, f1 = left ? c.f : d.f, f2 = left ? d.f : fHi;
            const double best = std::max(c.f, d.f);
            if (it >= 1 && std::isfinite(f0 + f1 + f2) && best < 0) {
                const double s01 = (f1 - f0) / (t1 - t0), s12 = (f2 - f1) / (t2 - t1);
                const double curv = (s12 - s01) / (t2 - t0);  // half the second derivative
                if (curv < 0) {
                    const double slope = s01 - curv * (t1 - t0);  // at t1
                    const double peak = f1 - slope * slope / (4 * curv);
                    if (peak < 0.5 * best) break;
                }
            }
            // Towards the end of the bubble points pb(T) is concave (as in
            // the end search): between the points lo < c < d it stays below
            // the chords continued, twice that for safety; below p on the
            // whole bracket, the maximum there is too.
            if (end && std::isfinite(fLo + c.f + d.f) && c.T > lo && d.T > c.T && hi > d.T &&
                std::max({fLo, c.f, d.f}) < 0) {
                const double sLc = (c.f - fLo) / (c.T - lo), sCd = (d.f - c.f) / (d.T - c.T);
                const double left = c.f + 2 * std::max(-sCd, 0.0) * (c.T - lo);
                const double mid = c.f + 2 * std::max(sLc, 0.0) * (d.T - c.T);
                const double right = d.f + 2 * std::max(sCd, 0.0) * (hi - d.T);
                if (std::max({left, mid, right}) < 0) break;
            }
        }
        if (std::max(c.f, d.f) > 0) {
            a_ = grid_[i - 1];
            b_ = c.f > d.f ? c : d;
        }
    }

    // Regula falsi (Illinois) in T between a_ and b_, each isotherm from the
    // nearer end, and the Newton finish at p.
    double FalsiAndPolish(double& VL, double& VV) {
        Point a = a_, b = b_;
        int side = 0;
        double fa = a.f, fb = b.f;
        Point m = b;
        for (int it = 0; it < 100 && b.T - a.T > 1e-10 * b.T; ++it) {
            double T = (a.T * fb - b.T * fa) / (fb - fa);
            if (!(T > a.T && T < b.T)) T = 0.5 * (a.T + b.T);
            m = Isotherm(T, T - a.T < b.T - T ? a : b, true);
            // (Between two bubble points the secant of BubblePointP may run
            // off from the neighbour's pressure where it converges from its
            // own start: SRK, x1 0.51 at 574.1 K from 590.7 K.)
            if (!(m.p > 0)) m = Isotherm(T, Point{}, true);
            if (!(m.p > 0)) return 0;
            if (std::fabs(m.f) < 1e-13) break;
            if ((m.f < 0) == (a.f < 0)) {
                a = m;
                fa = m.f;
                if (side == -1) fb *= 0.5;
                side = -1;
            } else {
                b = m;
                fb = m.f;
                if (side == 1) fa *= 0.5;
                side = 1;
            }
        }
        double t = m.T, q = p_, vl = 0, vv = 0;
        std::vector<double> k = m.K;
        if (!solverdetail::CriticalNewton(st_, x_, true, t, q, k, vl, vv) ||
            LnKSpread(x_, k, n_) < kResolvedLnK || !(std::fabs(t - m.T) < 1e-3 * m.T))
            return 0;
        // Far below the start the scan also meets the bubble points of
        // liquids that form two liquids there (1-butanol / methane, 50 %, 10
        // kPa: 80 K); the isobar's own iterations never gave those, nor does
        // this try.
        WorkArrays& w = st_.work;
        const std::vector<double> vapour = w.VapourComposition;
        if (PhaseUnstable(st_, t, p_, x_, false)) return 0;
        w.VapourComposition = vapour;
        for (int i = 1; i <= n_; ++i) K_[i] = k[i];
        VL = vl;
        VV = vv;
        return t;
    }

    ThermoState& st_;
    const std::vector<double>& x_;
    const double p_;
    std::vector<double>& K_;
    const int n_;
    const std::vector<double> none_;
    double tHigh_ = 0;
    Point fallA_, fallB_;        // the first fall, where there is no rise
    Point a_, b_, prev_, last_;  // the bracket; the previous grid point; the last with one
    std::vector<Point> grid_;
    double failedT_ = 0;       // the last isotherm Newton's steps failed on, and their start
    Point failedFrom_;
    int without_ = 0;          // isotherms without a bubble point since the last with one
    bool fallingEnd_ = false;  // pb(T) falls below p towards the end of the bubble points
};

double BubbleTFromIsotherms(ThermoState& st, const std::vector<double>& x, double p,
                            std::vector<double>& K, double& VL, double& VV, double tFrom = 0) {
    return IsothermSearch(st, x, p, K).Run(tFrom, VL, VV);
}

// The temperature where the liquid x, stable at p at tAbove and unstable at
// tBelow, turns unstable on cooling: bisection on the tangent-plane test,
// then Newton on the equilibrium from the trial phase found below. The
// incipient phase must be a vapour (above twice its co-volume; else it is a
// second liquid) and the liquid stable there. 0 when there is none.
double FallFromStability(ThermoState& st, const std::vector<double>& x, double p, double tBelow,
                         double tAbove, std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    std::vector<double> trial, w;
    if (!PhaseUnstableTrial(st, tBelow, p, x, false, trial)) return 0;
    for (int it = 0; it < 60 && tAbove - tBelow > 1e-7 * tAbove; ++it) {
        const double t = 0.5 * (tBelow + tAbove);
        if (PhaseUnstableTrial(st, t, p, x, false, w)) {
            tBelow = t;
            trial = w;
        } else {
            tAbove = t;
        }
    }
    if (static_cast<int>(trial.size()) <= n) return 0;
    std::vector<double> k(static_cast<std::size_t>(n) + 1, 1.0);
    for (int i = 1; i <= n; ++i)
        if (x[i] > 0) k[i] = std::max(trial[i], 1e-300) / x[i];
    double t = tAbove, q = p, vl = 0, vv = 0;
    if (!solverdetail::CriticalNewton(st, x, true, t, q, k, vl, vv) ||
        LnKSpread(x, k, n) < kResolvedLnK || !(std::fabs(t - tAbove) < 1e-3 * tAbove))
        return 0;
    const std::vector<double>& b = st.work.EosB0;
    if (static_cast<int>(b.size()) <= n) return 0;
    double s = 0, bm = 0;
    for (int i = 1; i <= n; ++i) s += x[i] * k[i];
    for (int i = 1; i <= n; ++i) bm += x[i] * k[i] / s * b[i];
    if (!(vv > 2 * bm)) return 0;
    const std::vector<double> vapour = st.work.VapourComposition;
    if (PhaseUnstable(st, t, p, x, false)) return 0;
    st.work.VapourComposition = vapour;
    for (int i = 1; i <= n; ++i) K[i] = k[i];
    VL = vl;
    VV = vv;
    return t;
}

// Where the liquid x boils at one of a few temperatures (the mean of the
// critical temperatures and up to 1.75 times it, below the largest; below
// its pseudo-critical pressure also down to 0.85 times the mean): a settled
// incipient vapour from Wilson's K-values with sum x K above 1.
// Tried at 0.98 p, so that a liquid whose pb(T) rises above p only between
// two probes (p within a few per cent below its largest bubble pressure,
// beside its own critical point: CO2 / n-decane, SRK, kij 0.114, x1 0.82 at
// 19.57 MPa, 444.3 to 445.6 K) is seen too. Boiling at p itself needs
// boiling at 0.98 p: each probe that boils there is tried at p.
// fallBelow, fallAbove (0: none): two neighbouring probes between which
// the liquid turns unstable at p on cooling.
// VapourComposition is left as it was.
enum class Boils { No, Near, At };
Boils BoilsAtProbes(ThermoState& st, const std::vector<double>& x, double p, double& tNear,
                    double& fallBelow, double& fallAbove) {
    const int n = st.mix.NumComponents;
    double tcMean = 0;
    for (int i = 1; i <= n; ++i) tcMean += x[i] * st.mix.CriticalTemperature[i];
    std::vector<double>& vc = st.work.VapourComposition;
    const std::vector<double> saved = vc;
    EosPhaseWork ew(n);
    std::vector<double> k(static_cast<std::size_t>(n) + 1, 1.0), y;
    auto boils = [&](double T, double q) {
        if (!WilsonVapour(st, x, T, q, n, y)) return false;
        vc = y;
        double vl = 0, vv = 0, g = 0;
        return IncipientVapour(st, ew, x, T, q, k, vl, vv, g) == Incipient::Converged && g > 1e-10;
    };
    Boils r = Boils::No;
    tNear = 0;
    auto probe = [&](double T) {
        if (!(T < st.mix.TcMax) || !boils(T, 0.98 * p)) return false;
        if (boils(T, p)) {
            r = Boils::At;
            return true;
        }
        if (r == Boils::No) {
            r = Boils::Near;
            tNear = T;
        }
        return false;
    };
    bool at = false;
    for (double f : {1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.75})
        if ((at = probe(f * tcMean))) break;
    // Below its pseudo-critical pressure (sum x pc) a liquid may boil at p
    // only in a few kelvin below the mean, where its bubble points end
    // (water / p-xylene, PR, x1 0.6 at 7,691 kPa: 580 to 583.4 K, the mean
    // 634.6 K): probes 0.5 % apart down to 0.85 times it, each only where
    // Wilson's bubble pressure reaches half of p.
    double pcMean = 0;
    for (int i = 1; i <= n; ++i) pcMean += x[i] * st.mix.CriticalPressure[i];
    // A liquid stable at p may also split off a lighter phase on cooling,
    // its bubble pressure falling steeply with T from where its bubble
    // points begin (water / p-xylene, PR, x1 0.98 at 20,340 kPa: two-phase
    // below 588.0 K; x1 0.97 at 20,411 kPa below 594.0 K): looked for
    // between the lowest probe and the next one down, or where the
    // tangent-plane test first sees the liquid unstable.
    fallBelow = fallAbove = 0;
    auto fall = [&](double below, double above) {
        if (fallBelow > 0 || !(above > 0)) return;
        if (PhaseUnstable(st, below, p, x, false) && !PhaseUnstable(st, above, p, x, false)) {
            fallBelow = below;
            fallAbove = above;
        }
    };
    double lowest = 0;  // the lowest probe tried
    for (int k = 1; !at && p < pcMean && k <= 30; ++k) {
        const double T = (1 - 0.005 * k) * tcMean;
        if (!(WilsonBubbleP(st, x, T, n) >= 0.5 * p)) {
            if (lowest > 0) {
                if (r == Boils::No) fall(T, lowest);
                break;
            }
            continue;
        }
        at = probe(T);
        // Beside the liquid's critical point the incipient vapour from
        // Wilson's K-values falls onto the liquid where it boils (water /
        // p-xylene, SRK, x1 0.87 at 12,294 kPa: 591.7 K); the tangent-plane
        // test sees it.
        if (!at && r == Boils::No && PhaseUnstable(st, T, 0.98 * p, x, false)) {
            r = Boils::Near;
            tNear = T;
            fall(T, lowest);
        }
        lowest = T;
    }
    vc = saved;
    return r;
}

// Whether the liquid x at p already boils a little below the bubble point
// T (vapour from K): sum x K of its settled incipient vapour above 1 there.
// VapourComposition is left as it was.
bool BoilsJustBelow(ThermoState& st, const std::vector<double>& x, double p, double T,
                    const std::vector<double>& K) {
    const int n = st.mix.NumComponents;
    std::vector<double>& vc = st.work.VapourComposition;
    const std::vector<double> saved = vc;
    for (int i = 1; i <= n; ++i) vc[i] = x[i] * K[i];
    EosPhaseWork ew(n);
    std::vector<double> k(static_cast<std::size_t>(n) + 1, 1.0);
    double vl = 0, vv = 0, g = 0;
    const Incipient r = IncipientVapour(st, ew, x, T * (1 - 1e-4), p, k, vl, vv, g);
    vc = saved;
    return r == Incipient::Converged && g > 1e-9;
}

}  // namespace

double BubblePointT(ThermoState& st, double p, const std::vector<double>& xGiven, double& T,
                    const std::vector<double>& y, short& Warning, std::vector<double>& K,
                    double& VL, double& VV) {
    VL = 0;
    VV = 0;
    const int n = st.mix.NumComponents;
    if (n < 1 || static_cast<int>(xGiven.size()) < n + 1 || !(p > 0) || !std::isfinite(p)) return 0;
    if (!CompositionOk(xGiven, n)) return 0;
    const std::vector<double> x = solverdetail::Normalised(xGiven, n);
    EnsureSize(K, n);
    WorkArrays& w = st.work;
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    const int pure = PureComponent(x, n);
    if (pure != 0) {
        const int i = pure;
        if (phiPhi) {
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
            CalcKValues(st, Ts, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, K,
                        w.VapourComposition, status);
        return Ts;
    }

    double Tw;
    if (T >= 1) {
        Tw = T;
    } else if (phiPhi) {
        Tw = 0;
        for (int i = 1; i <= n; ++i) {
            float B, C;
            CriticalLine(st, i, B, C);
            Tw += x[i] * B / (std::log(p) - C);
        }
        double tSum = 0;
        for (int i = 1; i <= n; ++i) {
            double residual = 0;
            const double ts = EosPureSaturationTemperature(st, i, p, residual, Tw);
            if (ts > 1e-10) tSum += x[i] * ts;
        }
        if (tSum > 0) {
            Tw = tSum;
            T = tSum;
        }
    } else {
        Tw = 0;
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
        Tw = solverdetail::IdealStartT(st, x, p, all ? Tw : 0.0, ts, false);
    }
    if (!(Tw > 0) || !std::isfinite(Tw)) {
        if (!phiPhi) return 0;
        Tw = 0;  // the phi-phi iteration starts from Wilson's estimate below
    }

    // A result equal to the start is a result: a converged iteration is
    // judged by its phases, not by where it started.
    double result;
    if (phiPhi) {
        std::vector<double>& vc = w.VapourComposition;
        if (At(y, 1) == 0) {
            const int k = LowestIndex(st.mix.CriticalPressure, n);
            vc = x;
            EnsureSize(vc, n);
            vc[k] *= 1.03;
        } else {
            vc = y;
            EnsureSize(vc, n);
        }
        result = Tw > 0 ? BubbleTPhiPhi(st, p, x, Tw, K, VL, VV) : 0;
        const bool dense = !(result > 0) && DenseVapourSeen(x, K, VL, VV, n);
        // A start vapour near the liquid (a light component above its
        // critical temperature, or a start T far from the answer) runs onto
        // the trivial solution: try once more from Wilson's K-values.
        if (!(result > 0)) result = BubbleFromPure(st, x, true, 0, p, K, VL, VV);
        bool boiled = false;
        if (!(result > 0)) result = BubbleRetry(st, x, true, 0, p, K, VL, VV, &boiled);
        if (!(result > 0) && dense)
            result = BubbleFromPure(st, x, true, 0, p, K, VL, VV,
                                    HighestIndex(st.mix.CriticalTemperature, n));
        // The last try only where the liquid is seen to boil at p (in the
        // retry, or at a few probes): then pb(T) rises above p somewhere
        // (past the critical composition, the common case without a
        // bubble point, it never does).
        if (!(result > 0)) {
            double tNear = 0;
            double fallBelow = 0, fallAbove = 0;
            const Boils b =
                boiled ? Boils::At : BoilsAtProbes(st, x, p, tNear, fallBelow, fallAbove);
            // Boiling only just below p: pb(T) has its maximum beside the
            // probe; the isotherms from a little below it.
            if (b != Boils::No)
                result = BubbleTFromIsotherms(st, x, p, K, VL, VV, b == Boils::Near ? tNear : 0);
            // Unstable at p below a probe where it is stable, and boiling
            // nowhere on heating: where it turns unstable on cooling.
            if (!(result > 0) && fallBelow > 0)
                result = FallFromStability(st, x, p, fallBelow, fallAbove, K, VL, VV);
            if (!(result > 0) && !(fallBelow > 0)) result = BoilsOnCooling(st, x, p, K, VL, VV);
        } else if (BoilsJustBelow(st, x, p, result, K)) {
            // Where pb(T) falls through p the liquid is two-phase just below
            // (water / CCl4, SRK, 95 % water, 10 MPa: 548.59 K, where the
            // liquid boils only at 568.55 K): the point where it rises, if
            // there is one.
            const std::vector<double> Kf = K, vf = vc;
            const double VLf = VL, VVf = VV;
            double rise = BubbleTFromIsotherms(st, x, p, K, VL, VV);
            // The isotherms from far below may end where the liquid splits
            // (water / 1-butanol, SRK, 95 % water: no bubble point of the
            // liquid from 330 to 430 K): once more from the point found.
            if (!(rise > 0)) rise = BubbleTFromIsotherms(st, x, p, K, VL, VV, 1.06 * 1.06 * result);
            if (rise > 0) {
                result = rise;
            } else {
                K = Kf;
                vc = vf;
                VL = VLf;
                VV = VVf;
            }
        }
    } else {
        result = BubbleTGammaPhi(st, p, x, Tw, Warning, K);
    }
    if (phiPhi && result > 0 && std::isfinite(result))
        MoveToStableSide(st, x, true, p, result, K, VL, VV);
    if (!std::isfinite(result) || result <= 0) return 0;
    if (!phiPhi && AboveEveryTc(st, result)) return 0;
    if (phiPhi && VL > VV && InvertedTrivial(st, x, K, VL, VV, n, result)) return 0;
    return result;
}

double BubblePointP(ThermoState& st, double T, const std::vector<double>& xGiven,
                    const double& PStart, const std::vector<double>& y, std::vector<double>& Gamma,
                    std::vector<double>& VapourCorr, std::vector<double>& K, double& VL,
                    double& VV) {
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
        int pass = 0;
        double pOld;
        do {
            ++pass;
            pOld = p;
            p = 0;
            for (int i = 1; i <= n; ++i) p += w.P0[i] * x[i] * Gamma[i] / VapourCorr[i];
            if (!(p != 0) || !std::isfinite(p)) return 0;
            CalcKValues(st, T, p, w.VirialB, x, Gamma, w.PhiV, VapourCorr, K, w.VapourComposition,
                        status);
            if (status != 0) pass = 1000;
        } while (!(std::fabs((p - pOld) / p) < 1e-5) && pass <= 50);
        if (status != 0 || pass > 50) return 0;
        CalcKValues(st, T, p, w.VirialB, x, Gamma, w.PhiV, VapourCorr, K, w.VapourComposition,
                    status);
        return p;
    }

    // phi-phi mixture: secant on ln sum x K = 0.
    double p;
    if (PStart >= 1e-4) {
        p = PStart;
    } else {
        p = 0;
        for (int i = 1; i <= n; ++i) {
            float B, C;
            CriticalLine(st, i, B, C);
            p += x[i] * std::exp(B / T + C);
        }
    }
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
    if (p > 0 && std::isfinite(p) && s > 0) result = BubblePPhiPhi(st, T, x, p, K, VL, VV);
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
    // gap of two liquids before x (water / p-xylene, PR, 577.6 K, x1 0.81:
    // 10412.8 kPa from p-xylene, where the way from water ends at x1
    // 0.988): the way from the other end too.
    const int high = HighestIndex(st.mix.CriticalTemperature, n);
    const int low = LowestIndex(st.mix.CriticalTemperature, n);
    if (!(result > 0) && (dense || gasBelow))
        result = BubbleFromPure(st, x, false, T, 0, K, VL, VV, high);
    if (!(result > 0) && (dense || gasBelow) && low != high)
        result = BubbleFromPure(st, x, false, T, 0, K, VL, VV, low);
    if (result > 0) StableAboveBubbleP(st, x, T, result, K, VL, VV);
    if (result > 0) MoveToStableSide(st, x, false, T, result, K, VL, VV);
    return result;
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

namespace solverdetail {

bool VapourPressuresAt(const ThermoState& st, const std::vector<double>& z, double T) {
    for (int i = 1; i <= st.mix.NumComponents; ++i) {
        short dev = 0;
        if (z[i] > 0 && !(VapourPressure(st, i, T, CodeView(st.mix.P0EquationCode[i]), dev) > 0))
            return false;
    }
    return true;
}

// From the lowest saturation temperature up in steps of 5 % to a change of
// sign of the ideal solution's bubble (dew) pressure less p, or to the end
// of the equations' range (found by bisection), then bisection.
double IdealStartT(const ThermoState& st, const std::vector<double>& z, double p, double Tw,
                   const std::vector<double>& ts, bool dew) {
    const int n = st.mix.NumComponents;
    if (Tw > 0 && VapourPressuresAt(st, z, Tw)) return Tw;
    double lo = HUGE_VAL;
    for (int i = 1; i <= n; ++i)
        if (z[i] > 0 && ts[i] > 0) lo = std::min(lo, ts[i]);
    if (!std::isfinite(lo) || !VapourPressuresAt(st, z, lo)) return 0;
    // Both pressures rise with T.
    auto excess = [&](double T) {
        double s = 0;
        for (int i = 1; i <= n; ++i) {
            if (!(z[i] > 0)) continue;
            short dev = 0;
            const double p0 = VapourPressure(st, i, T, CodeView(st.mix.P0EquationCode[i]), dev);
            s += dew ? z[i] / p0 : z[i] * p0;
        }
        return (dew ? 1 / s : s) - p;
    };
    double in = lo, a = lo, b = 0;
    for (double T = lo * 1.05; T < 1e4; T *= 1.05) {
        if (!VapourPressuresAt(st, z, T)) {
            double out = T;  // the end of the range lies between in and out
            for (int it = 0; it < 60 && out - in > 1e-6 * out; ++it) {
                const double m = 0.5 * (in + out);
                (VapourPressuresAt(st, z, m) ? in : out) = m;
            }
            if (!(excess(in) > 0)) return in;
            a = std::max(a, in / 1.05);
            b = in;
            break;
        }
        if (excess(T) > 0) {
            b = T;
            break;
        }
        in = a = T;
    }
    if (!(b > 0)) return 0;
    for (int it = 0; it < 60 && b - a > 1e-4; ++it) {
        const double m = 0.5 * (a + b);
        (excess(m) > 0 ? b : a) = m;
    }
    return 0.5 * (a + b);
}

}  // namespace solverdetail

}  // namespace thermo
