// phi-phi bubble temperature: the secant on the isobar, and the probes
// and falls along T where the liquid's stability changes.
// BubbleTPhiPhi: the secant on ln sum x K in T, the vapour substituted at
// each T (at most 400 passes); phases on one root end it with 0, a
// converged point passes CheckPoint. Where the first tries find none:
// BoilsAtProbes tells at a few temperatures whether the liquid boils at p
// or just below it, and between which two it turns unstable on cooling;
// FallFromStability settles such a fall; BoilsOnCooling finds where a
// liquid rich in a gas above the gas's critical pressure turns stable on
// heating (it boils on cooling there). BoilsJustBelow: whether a point
// found boils on cooling, by its settled incipient vapour just below it or
// by the slope of sum x K with its vapour held.
#include <algorithm>
#include <cmath>

#include "bubble_common.h"
#include "bubble_search.h"
#include "critical_newton.h"
#include "eos_phase.h"
#include "solvers.h"
#include "thermo/arrays.h"

namespace thermo {

using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseWork;
using namespace bubbledetail;

namespace bubbledetail {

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

// A liquid of a gas above its critical pressure in a heavy component may
// dissolve more of the gas the hotter it is: stable at p only above some
// temperature, it boils on cooling there. Where the liquid is unstable at
// the lightest component's critical temperature, the first temperature above
// where it is stable, in steps of 5 % up to the largest critical
// temperature, bracketing the change. 0 when there is none.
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
// beside its own critical point, over a kelvin or two) is seen too.
// Boiling at p itself needs boiling at 0.98 p: each probe that boils there
// is tried at p.
// fallBelow, fallAbove (0: none): two neighbouring probes between which
// the liquid turns unstable at p on cooling.
// VapourComposition is left as it was.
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
    // only in a few kelvin well below the mean, where its bubble points end:
    // probes 0.5 % apart down to 0.85 times it, each only where Wilson's
    // bubble pressure reaches half of p.
    double pcMean = 0;
    for (int i = 1; i <= n; ++i) pcMean += x[i] * st.mix.CriticalPressure[i];
    // A liquid stable at p may also split off a lighter phase on cooling,
    // its bubble pressure falling steeply with T from where its bubble
    // points begin (a liquid nearly of one component at a pressure close to
    // that component's critical pressure): looked for between the lowest
    // probe and the next one down, or where the tangent-plane test first
    // sees the liquid unstable.
    fallBelow = fallAbove = 0;
    auto fall = [&](double below, double above) {
        if (fallBelow > 0 || !(above > 0)) return;
        if (PhaseUnstable(st, below, p, x, false) && !PhaseUnstable(st, above, p, x, false)) {
            fallBelow = below;
            fallAbove = above;
        }
    };
    double lowest = 0;  // the lowest probe tried
    for (int step = 1; !at && p < pcMean && step <= 30; ++step) {
        const double T = (1 - 0.005 * step) * tcMean;
        if (!(WilsonBubbleP(st, x, T, n) >= 0.5 * p)) {
            if (lowest > 0) {
                if (r == Boils::No) fall(T, lowest);
                break;
            }
            continue;
        }
        at = probe(T);
        // Beside the liquid's critical point the incipient vapour from
        // Wilson's K-values falls onto the liquid where it boils; the
        // tangent-plane test sees it.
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

// Sign of d ln(sum x K)/dT at the bubble point (T, p, K) with its vapour
// y = x K held: at a point of the equilibrium the vapour's own change does
// not enter (sum y d ln phiV = 0), so this is the sign the line of bubble
// points gives; below 0, sum x K of that vapour exceeds 1 just below T and
// the liquid boils on cooling there. A central difference at 1e-5 T; 0
// where it is not resolved (within rounding, or not of first order, as
// where a volume root jumps). The work arrays it evaluates in are left as
// they were.
int HeldVapourSlopeT(ThermoState& st, const std::vector<double>& x, double p, double T,
                     const std::vector<double>& K) {
    constexpr double kStep = 1e-5, kResolved = 1e-12;
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    if (static_cast<int>(K.size()) <= n || w.PhaseComposition.upper1() < n ||
        w.PhaseComposition.upper2() < 1)
        return 0;
    double s = 0;
    for (int i = 1; i <= n; ++i) s += x[i] * K[i];
    if (!(s > 0) || !std::isfinite(s)) return 0;
    const Matrix<double> phases = w.PhaseComposition, eosAtT = w.EosParamsAtT;
    EosPhaseWork ew(n);
    double f[3] = {0, 0, 0};
    bool ok = true;
    for (int k = 0; k < 3 && ok; ++k) {
        const double t = T * (1 + (k - 1) * kStep);
        for (int i = 1; i <= n; ++i) {
            w.PhaseComposition(i, 0) = std::max(x[i], 1e-15);
            w.PhaseComposition(i, 1) = std::max(x[i] * K[i] / s, 1e-15);
        }
        double vl = 0, vv = 0, sk = 0;
        ok = EosEvalPhase(st, ew, 0, t, p, vl) && EosEvalPhase(st, ew, 1, t, p, vv);
        for (int i = 1; ok && i <= n; ++i) sk += x[i] * ew.phiL[i] / ew.phiV[i];
        ok = ok && sk > 0 && std::isfinite(sk);
        if (ok) f[k] = std::log(sk);
    }
    w.PhaseComposition = phases;
    w.EosParamsAtT = eosAtT;
    if (!ok) return 0;
    const double d = f[2] - f[0], curve = f[2] + f[0] - 2 * f[1];
    if (!(std::fabs(d) > kResolved) || !(std::fabs(curve) < 0.1 * std::fabs(d))) return 0;
    return d > 0 ? 1 : -1;
}

// Whether the liquid x at p already boils a little below the bubble point
// T (vapour from K): sum x K of its settled incipient vapour above 1 there,
// or (beside the liquid's critical point, where that vapour settles too
// slowly or too close to the liquid to tell) of the point's vapour held, by
// the slope. VapourComposition is left as it was.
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
    return (r == Incipient::Converged && g > 1e-9) || HeldVapourSlopeT(st, x, p, T, K) < 0;
}

}  // namespace bubbledetail

}  // namespace thermo
