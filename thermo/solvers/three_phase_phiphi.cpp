// phi-phi three-phase state of a binary (vapour and two liquids) at a given
// pressure (T sought) or temperature (p sought): Newton on the four
// equalities of fugacity between each liquid and the vapour, in T (ln p)
// and the three fractions of the first component, the Jacobian by
// differences. It starts from the feed's bubble point where that liquid is
// unstable: the liquid, the trial below its tangent plane (the second
// liquid) and the bubble point's vapour; settled at the rounding of the
// residuals. The state found must hold its
// equations to 1e-10, have three distinct phases, the vapour the least
// dense, and the first liquid's tangent plane (which the three share) lie
// below the Gibbs energy everywhere; else none.
#include <algorithm>
#include <cmath>

#include "dense_solve.h"
#include "solvers.h"
#include "thermo/eos/eos.h"

namespace thermo {

namespace {

// ln f_i / p (ln x_i + ln phi_i) of the binary x1 on the root of phase
// (0 liquid, 1 vapour), its molar volume in V.
bool LnFugacities(ThermoState& st, double T, double P, double x1, int phase, double f[2],
                  double& V) {
    Matrix<double> X(2, 1);
    X(1, 0) = X(1, 1) = x1;
    X(2, 0) = X(2, 1) = 1 - x1;
    std::vector<double> lnPhi;
    const ModelState& m = st.models;
    if (EosPhaseLnFugacity(st, X, T, P, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, 2, phase,
                           V, lnPhi) != 0)
        return false;
    f[0] = std::log(x1) + lnPhi[1];
    f[1] = std::log(1 - x1) + lnPhi[2];
    return std::isfinite(f[0] + f[1]);
}

// u: T (isobar) or ln p (isotherm), then x1 of the first liquid, of the
// second, of the vapour.
bool ThreePhase(ThermoState& st, bool isobar, double fixed, const std::vector<double>& Z,
                ThreePhaseRec& r) {
    r = ThreePhaseRec{};
    if (st.models.PhiPhiConcept == 0 || st.mix.NumComponents != 2 || !(fixed > 0)) return false;
    WorkArrays& w = st.work;
    const std::vector<double> x0 = w.LiquidComposition, y0 = w.VapourComposition,
                              K0 = w.KValues;
    auto restore = [&] {
        w.LiquidComposition = x0;
        w.VapourComposition = y0;
        w.KValues = K0;
    };
    const std::vector<double> none(3, 0.0);
    std::vector<double> K(3, 0.0);
    double T = isobar ? 0 : fixed, P = isobar ? fixed : 0, VL = 0, VV = 0;
    if (isobar) {
        short warn = 0;
        T = BubblePointT(st, P, Z, T, none, warn, K, VL, VV);
    } else {
        std::vector<double> g = w.Gamma, c = w.VapourCorr;
        P = BubblePointP(st, T, Z, 0.0, none, g, c, K, VL, VV);
    }
    std::vector<double> trial;
    if (!(T > 0) || !(P > 0) || !(K[1] > 0) || !(K[2] > 0) ||
        !PhaseUnstableTrial(st, T, P, Z, false, trial) || trial.size() < 3) {
        restore();
        return false;
    }
    const double s = Z[1] * K[1] + Z[2] * K[2];
    double u[4] = {isobar ? T : std::log(P), Z[1], trial[1], Z[1] * K[1] / s};
    auto at = [&](const double* v, double& t, double& p) {
        t = isobar ? v[0] : fixed;
        p = isobar ? fixed : std::exp(v[0]);
    };
    double V[3] = {0, 0, 0};
    auto residuals = [&](const double* v, double* e) {
        for (int j = 1; j < 4; ++j)
            if (!(v[j] > 0 && v[j] < 1)) return false;
        double t, p, fa[2], fb[2], fv[2];
        at(v, t, p);
        if (!(t > 0) || !(p > 0) || !std::isfinite(t + p) ||
            !LnFugacities(st, t, p, v[1], 0, fa, V[0]) ||
            !LnFugacities(st, t, p, v[2], 0, fb, V[1]) ||
            !LnFugacities(st, t, p, v[3], 1, fv, V[2]))
            return false;
        for (int i = 0; i < 2; ++i) {
            e[i] = fa[i] - fv[i];
            e[2 + i] = fb[i] - fv[i];
        }
        return true;
    };
    // Settled where the residuals are at the rounding of their terms: below
    // 1e-12, or below 1e-10 and no longer halved by a step.
    constexpr int kMaxNewton = 50;
    bool settled = false;
    double last = HUGE_VAL;
    for (int it = 0; it < kMaxNewton && !settled; ++it) {
        double e[4], J[kMaxComponents + 2][kMaxComponents + 2], d[kMaxComponents + 2];
        if (!residuals(u, e)) break;
        double worst = 0;
        for (double v : e) worst = std::max(worst, std::fabs(v));
        if (worst < 1e-12 || (worst < 1e-10 && worst > 0.5 * last)) {
            settled = true;
            break;
        }
        last = worst;
        bool ok = true;
        for (int j = 0; j < 4 && ok; ++j) {
            double v[4] = {u[0], u[1], u[2], u[3]}, g[4];
            const double h = j == 0 ? 1e-7 * std::max(1.0, std::fabs(u[0]))
                                    : 1e-7 * std::min(u[j], 1 - u[j]);
            v[j] += h;
            ok = residuals(v, g);
            for (int i = 0; i < 4 && ok; ++i) J[i][j] = (g[i] - e[i]) / h;
        }
        for (int i = 0; i < 4; ++i) d[i] = -e[i];
        if (!ok || !solverdetail::SolveDense(J, d, 4)) break;
        // Steps at most 2 % in T (0.1 in ln p), and half the way to 0 or 1
        // in each fraction.
        double t = 1;
        const double uMax = isobar ? 0.02 * u[0] : 0.1;
        if (std::fabs(d[0]) > uMax) t = uMax / std::fabs(d[0]);
        for (int j = 1; j < 4; ++j) {
            const double room = 0.5 * (d[j] > 0 ? 1 - u[j] : u[j]);
            if (std::fabs(d[j]) * t > room) t = room / std::fabs(d[j]);
        }
        for (int j = 0; j < 4; ++j) u[j] += t * d[j];
    }
    double e[4], t = 0, p = 0;
    at(u, t, p);
    bool found = settled && residuals(u, e);
    for (int i = 0; found && i < 4; ++i) found = std::fabs(e[i]) < 1e-10;
    // Three phases, the vapour the least dense.
    found = found && std::fabs(u[1] - u[2]) > 1e-6 && std::fabs(u[1] - u[3]) > 1e-6 &&
            std::fabs(u[2] - u[3]) > 1e-6 && V[2] > V[0] * (1 + 1e-6) && V[2] > V[1] * (1 + 1e-6);
    if (found) {
        const std::vector<double> xa{0.0, u[1], 1 - u[1]};
        found = !PhaseUnstable(st, t, p, xa, false);
    }
    restore();
    if (!found) return false;
    // (The fractions of the second component, the liquids in its order.)
    const double a = 1 - u[1], b = 1 - u[2];
    r = {true, t, p, std::min(a, b), std::max(a, b), 1 - u[3]};
    return true;
}

}  // namespace

bool PhiPhiThreePhaseAtP(ThermoState& st, double P, const std::vector<double>& Z,
                         ThreePhaseRec& r) {
    return ThreePhase(st, true, P, Z, r);
}

bool PhiPhiThreePhaseAtT(ThermoState& st, double T, const std::vector<double>& Z,
                         ThreePhaseRec& r) {
    return ThreePhase(st, false, T, Z, r);
}

}  // namespace thermo
