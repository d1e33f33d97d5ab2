// Bubble points where the liquid's stability changes (phi-phi): where the
// root of sum x K = 1 lies on the unstable side, or the secants miss a point
// beside the liquid's critical point. StableBeside steps from a point
// (0.1 %, doubling) to where the tangent-plane test finds the liquid stable;
// BubbleAtStabilityChange bisects the change in ln T or ln p to 1e-3 and
// settles the point by Newton (CriticalNewton) from the trial phase below
// the plane. The point counts only on the stable side, within 5 % of the
// bracket's stable end, with a vapour as its incipient phase (above twice
// its co-volume, or a dense vapour of its own) and the liquid stable there;
// else 0.
#include "bubble_search.h"

#include <algorithm>
#include <cmath>

#include "critical_newton.h"
#include "eos_phase.h"
#include "solvers.h"
#include "thermo/eos/eos.h"

namespace thermo::solverdetail {

namespace {

bool UnstableAt(ThermoState& st, const std::vector<double>& x, bool isobar, double fixed, double v,
                std::vector<double>* trial) {
    const double T = isobar ? v : fixed, p = isobar ? fixed : v;
    return trial ? PhaseUnstableTrial(st, T, p, x, false, *trial)
                 : PhaseUnstable(st, T, p, x, false);
}

}  // namespace

bool BelowPlaneOfLiquid(ThermoState& st, const std::vector<double>& x,
                        const std::vector<std::vector<double>>& ws, double T, double p) {
    const int n = st.mix.NumComponents;
    const ModelState& m = st.models;
    Matrix<double> X(n, 1);
    for (int i = 1; i <= n; ++i) X(i, 0) = X(i, 1) = x[i];
    std::vector<double> lx, lw;
    double V = 0;
    if (EosPhaseLnFugacity(st, X, T, p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n, 0, V,
                           lx) != 0)
        return false;
    for (const std::vector<double>& w : ws) {
        for (int i = 1; i <= n; ++i) X(i, 0) = X(i, 1) = w[i];
        int root = 0;
        if (EosLowerGibbsLnFugacity(st, X, T, p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n,
                                    V, root, lw) != 0)
            continue;
        double tpd = 0;
        for (int i = 1; i <= n; ++i) {
            if (!(w[i] > 0)) continue;
            if (!(x[i] > 0)) {
                tpd = HUGE_VAL;  // a component the liquid lacks
                break;
            }
            tpd += w[i] * (std::log(w[i]) + lw[i] - std::log(x[i]) - lx[i]);
        }
        if (tpd < -1e-8) return true;
    }
    return false;
}

bool StableBeside(ThermoState& st, const std::vector<double>& x, bool isobar, double fixed,
                  double from, bool up, double limit, double& stable, double& unstable) {
    unstable = from;
    for (double f = 1e-3;; f *= 2) {
        const double v = up ? from * (1 + f) : from / (1 + f);
        if (up ? v > from * limit : v < from / limit) return false;
        if (!UnstableAt(st, x, isobar, fixed, v, nullptr)) {
            stable = v;
            return true;
        }
        unstable = v;
    }
}

double BubbleAtStabilityChange(ThermoState& st, const std::vector<double>& x, bool isobar,
                               double fixed, double stable, double unstable, std::vector<double>& K,
                               double& VL, double& VV, bool denseFluids) {
    const int n = st.mix.NumComponents;
    std::vector<double> trial, w;
    if (!UnstableAt(st, x, isobar, fixed, unstable, &trial)) return 0;
    // Bisection in ln T or ln p down to 1e-3, Newton does the rest from the
    // trial phase below the plane there (the bracket narrowed further gives
    // the same point).
    for (int it = 0; it < 60 && std::fabs(std::log(stable / unstable)) > 1e-3; ++it) {
        const double v = std::sqrt(stable * unstable);
        if (UnstableAt(st, x, isobar, fixed, v, &w)) {
            unstable = v;
            trial = w;
        } else {
            stable = v;
        }
    }
    if (static_cast<int>(trial.size()) <= n) return 0;
    std::vector<double> k(static_cast<std::size_t>(n) + 1, 1.0);
    for (int i = 1; i <= n; ++i)
        if (x[i] > 0) k[i] = std::max(trial[i], 1e-300) / x[i];
    double T = isobar ? stable : fixed, p = isobar ? fixed : stable, vl = 0, vv = 0;
    if (!CriticalNewton(st, x, isobar, T, p, k, vl, vv)) return 0;
    const double v = isobar ? T : p;
    // Beside the critical point the test sees the liquid unstable only well
    // inside (the plane is flat there): the point may lie some way beyond
    // the bracket on its stable side, where the test below confirms it.
    if (!(std::fabs(std::log(v / stable)) < 0.05) || !((v - unstable) * (stable - unstable) > 0))
        return 0;
    // The phases apart in K, the incipient phase a vapour.
    double lo = HUGE_VAL, hi = -HUGE_VAL, s = 0, bm = 0;
    for (int i = 1; i <= n; ++i) {
        if (!(x[i] > 0)) continue;
        lo = std::min(lo, std::log(k[i]));
        hi = std::max(hi, std::log(k[i]));
        s += x[i] * k[i];
    }
    if (!(hi - lo >= 5e-4)) return 0;
    const std::vector<double>& b = st.work.EosB0;
    if (static_cast<int>(b.size()) <= n) return 0;
    std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        y[i] = x[i] * k[i] / s;
        bm += y[i] * b[i];
    }
    // (Beside the critical point a vapour of the lighter molecules may be
    // denser than its liquid and still be a vapour: DenseVapourOfItsOwn.)
    // Where asked, also the less packed of two dense fluids above the
    // critical temperature of a component (below every one it is a second
    // liquid).
    const std::vector<float>& tc = st.mix.CriticalTemperature;
    const bool denseVapour =
        denseFluids && vv > vl && T > *std::min_element(tc.begin() + 1, tc.begin() + n + 1);
    if (!(vv > 2 * bm) && !DenseVapourOfItsOwn(st, x.data(), y.data(), n, vl, vv, T) &&
        !denseVapour)
        return 0;
    const std::vector<double> vapour = st.work.VapourComposition;
    if (PhaseUnstable(st, T, p, x, false)) return 0;
    st.work.VapourComposition = vapour;
    for (int i = 1; i <= n; ++i) K[i] = k[i];
    VL = vl;
    VV = vv;
    return v;
}

}  // namespace thermo::solverdetail
