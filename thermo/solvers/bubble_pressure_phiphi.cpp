// phi-phi bubble pressure, and the stable side of one found.
// BubblePPhiPhi: the secant on ln sum x K in p, the vapour substituted at
// each p (at most 300 passes); a vapour denser than the liquid that is the
// liquid itself ends it with 0, a converged point passes CheckPoint.
// StableAboveBubbleP: where the liquid boils just above the point found (a
// lower root of sum x K = 1), the point moves up to where it stops boiling,
// else down to where it starts, bisected in ln p and finished by Newton;
// where that fails the point stays. BoilsBelowSplitOnCompression: a point
// where the liquid, stable below, splits above, moved down to where it
// boils, or none.
#include <algorithm>
#include <cmath>

#include "bubble_common.h"
#include "bubble_search.h"
#include "critical_newton.h"
#include "eos_phase.h"
#include "solvers.h"
#include "thermo/arrays.h"

namespace thermo {

using solverdetail::EosPhaseParameters;
using solverdetail::EosPhasePhis;
using solverdetail::EosPhaseVolume;
using solverdetail::EosPhaseWork;
using namespace bubbledetail;

namespace bubbledetail {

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
        if (!EosPhasePhis(st, ew, 0, T, p, VL, ew.phiL)) return 0;
        for (int i = 1; i <= n; ++i) pc(i, 1) = std::max(vc[i], 1e-15);
        if (!EosPhaseParameters(st, ew, 1, T)) return 0;
        if (!EosPhaseVolume(ew, 1, T, p, VV, w.CubicRoots)) return 0;
        if (!EosPhasePhis(st, ew, 1, T, p, VV, ew.phiV)) return 0;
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

}  // namespace bubbledetail

namespace {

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
            if (!EosPhasePhis(st, ew, ph, T, q, V, ph == 0 ? ew.phiL : ew.phiV)) return 0;
        }
        for (int i = 1; i <= n; ++i) sk += x[i] * ew.phiL[i] / ew.phiV[i];
        if (!(sk > 0) || !std::isfinite(sk)) return 0;
        f[k] = std::log(sk);
    }
    return f[1] > f[0] ? 1 : f[1] < f[0] ? -1 : 0;
}

}  // namespace

namespace bubbledetail {

// An isotherm may give a liquid two or three pressures of sum x K = 1; its
// bubble pressure is the one it is stable just above (decompressed, it
// boils there). Beside the liquid's critical point the bubble points of
// its composition turn back in T: at the lower root, its vapour close to
// the liquid, the liquid is stable below and boils just above, and the
// bubble pressure is the root a little higher up; in a gas-gas gap the
// liquid is stable over a range of pressures and splits again when
// compressed beyond it. A point where the liquid boils just above is moved:
// up to where it stops boiling, else down to where it starts, each
// bracketed by the settled incipient vapour, bisected in ln p and finished
// by Newton. On success p, K, VL, VV and VapourComposition are the new
// point's; otherwise they are left as they are.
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

// A bubble pressure with the liquid stable just below and unstable just
// above it is where a second fluid splits off on compression (on the dense
// branch of a gas in a heavy liquid, above every component's critical
// pressure: some hundred MPa). Decompressed, the liquid is two-phase down to
// there and one phase below it: it boils only where it turns unstable
// further down. That change, from the point down in steps of 4 % (the
// range between may span decades), settled by BubbleAtStabilityChange;
// p 0 where none is found down to 1e-4 of the point.
void BoilsBelowSplitOnCompression(ThermoState& st, const std::vector<double>& x, double T,
                                  double& p, std::vector<double>& K, double& VL, double& VV) {
    constexpr double kBeside = 1e-3, kStep = 1.04, kFloor = 1e-4;
    const int n = st.mix.NumComponents;
    for (int i = 1; i <= n; ++i)
        if (x[i] > 0 && !(p > st.mix.CriticalPressure[i])) return;
    // (An ordinary bubble point: sum x K falls with p.)
    EosPhaseWork ew(n);
    if (SumXKSlope(st, ew, x, T, p, K) <= 0) return;
    // (A binary's quick screen first: where g(x) is convex it is stable.)
    auto unstable = [&](double q) {
        return !PhaseStableByCurve(st, T, q, x) && PhaseUnstable(st, T, q, x, false);
    };
    if (unstable(p / (1 + kBeside)) || !unstable(p * (1 + kBeside))) return;
    double stable = p / (1 + kBeside), r = 0;
    std::vector<double> k = K;
    double vl = 0, vv = 0;
    for (double q = stable / kStep; q > kFloor * p; q /= kStep) {
        if (unstable(q)) {
            r = solverdetail::BubbleAtStabilityChange(st, x, false, T, stable, q, k, vl, vv, true);
            break;
        }
        stable = q;
    }
    p = r;
    if (!(r > 0)) return;
    K = k;
    VL = vl;
    VV = vv;
}

}  // namespace bubbledetail

}  // namespace thermo
