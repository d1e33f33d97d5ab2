// The incipient vapour of a liquid by successive substitution, and the
// retry of a bubble point from Wilson's starts.
// IncipientVapour: y = x K(x, y) substituted, every fifth pass extrapolated
// along the dominant eigenvalue of the steps (at most 10 % in K); it ends
// Converged, Trivial (the vapour fell onto the liquid), Unsettled (500
// passes) or Failed. BubbleRetry: from Wilson's bubble point, the secant on
// ln sum x K in ln p (1/T), kept inside the bracket of the points seen; a
// collapse onto the liquid bounds the bracket on the side its root (liquid-
// or gas-like) tells. None where the bracket closes without a root, or (p
// sought) where the liquid is a gas below the first collapse; a point found
// passes CheckPoint.
#include <algorithm>
#include <cmath>

#include "bubble_common.h"
#include "eos_phase.h"
#include "thermo/arrays.h"

namespace thermo {

using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseWork;
using namespace bubbledetail;

namespace bubbledetail {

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
    // g of the last pass, taken only on the way out.
    double skLast = 0;
    bool haveSk = false;
    auto done = [&](Incipient r) {
        if (haveSk) g = std::log(skLast);
        return r;
    };
    // Near the critical point, and on the way to the trivial solution, the
    // substitution contracts slowly: the ratio lambda of successive steps
    // in ln K is near 1 and the distance from the fixed point is the step
    // over 1 - lambda. Every fifth pass jumps to the limit of that geometric
    // series (dominant-eigenvalue extrapolation); the two steps after a jump
    // say nothing about lambda.
    if (n > kMaxComponents) return Incipient::Failed;
    double lnK[kMaxComponents + 1] = {};
    double step[kMaxComponents + 1] = {};
    double stepOld[kMaxComponents + 1] = {};
    double lambda = 1;
    int sinceJump = 0;
    for (int pass = 1; pass <= 500; ++pass, ++sinceJump) {
        double s = 0;
        for (int i = 1; i <= n; ++i) s += vc[i];
        if (!(s > 0) || !std::isfinite(s)) return done(Incipient::Failed);
        for (int i = 1; i <= n; ++i) pc(i, 1) = std::max(vc[i] / s, 1e-15);
        if (!EosEvalPhase(st, ew, 1, T, p, VV)) return done(Incipient::Failed);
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
        if (!(sk > 0) || !std::isfinite(sk)) return done(Incipient::Failed);
        skLast = sk;
        haveSk = true;
        if (TrivialSolution(st, x, K, VL, VV, n, T)) return done(Incipient::Trivial);
        if (pass >= 3 && sinceJump >= 3 && dOld > 0) lambda = dd / dOld;
        double dy = 0;
        for (int i = 1; i <= n; ++i) dy = std::max(dy, std::fabs(vc[i] / sk - pc(i, 1)));
        const double rate = std::min(std::max(lambda, 0.0), 1.0);
        // A vapour that no longer moves (steps at rounding level, where
        // the ratio of steps is noise) has settled too.
        if (pass >= 3 && dy < 1e-10 && (dy < 1e-14 || dy < 1e-8 * (1 - rate)))
            return done(Incipient::Converged);
        if (sinceJump >= 5 && lambda > 0 && lambda < 1) {
            double f = lambda / (1 - lambda), big = 0;
            for (int i = 1; i <= n; ++i) big = std::max(big, std::fabs(f * step[i]));
            if (big > 0.1) f *= 0.1 / big;  // no jump beyond 10 % in K
            for (int i = 1; i <= n; ++i) vc[i] = x[i] * std::exp(lnK[i] + f * step[i]);
            sinceJump = 0;
        }
    }
    return done(Incipient::Unsettled);
}

// Second try of a phi-phi bubble point from Wilson's K-values: the vapour is
// settled at every pressure (or temperature) and ln sum x K = 0 is found by a
// secant in ln p (1/T) kept inside the bracket of the points seen. A vapour
// that collapses onto the liquid bounds the search from one side.
// isobar: T sought at the fixed p, else p at the fixed T. 0 when none.
double BubbleRetry(ThermoState& st, const std::vector<double>& x, bool isobar, double T, double p,
                   std::vector<double>& K, double& VL, double& VV, bool* boiled, bool* gasBelow) {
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

}  // namespace bubbledetail

}  // namespace thermo
