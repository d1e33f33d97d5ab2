// phi-phi three-phase state of a binary (vapour and two liquids) at a given
// pressure (T sought) or temperature (p sought): Newton on the four
// equalities of fugacity between each liquid and the vapour, in T (ln p)
// and the three fractions of the first component, the Jacobian by
// differences. It starts from a bubble point whose liquid is unstable: the
// liquid (or the trial of the trial), the trial below its tangent plane
// (the second liquid) and the bubble point's vapour; settled at the
// rounding of the residuals. The state does not depend on the feed: the
// feed's bubble point first, then those of liquids beside either pure
// component, by the way from it (the feed between the liquids may have no
// bubble point, or one whose start does not settle); above the light
// component's critical pressure (temperature), along the three-phase line
// from below it to its end. The state found must hold its equations to
// 1e-10, have three distinct phases (the vapour apart from a liquid of its
// own composition by its density), and the first liquid's tangent plane
// (which the three share) lie below the Gibbs energy everywhere; else none.
#include <algorithm>
#include <cmath>

#include "bubble_common.h"
#include "dense_solve.h"
#include "solvers.h"
#include "thermo/eos/eos.h"

namespace thermo {

namespace {

// Liquids other than the feed a start is sought from: 1 - 2^-k of one
// component, k between the farthest and the nearest.
constexpr int kNearestStart = 40, kFarthestStart = 4;

// ln f_i / p (ln x_i + ln phi_i) of the binary (x1, x2) on the root of
// phase (0 liquid, 1 vapour), its molar volume in V.
bool LnFugacities(ThermoState& st, double T, double P, double x1, double x2, int phase,
                  double f[2], double& V) {
    Matrix<double> X(2, 1);
    X(1, 0) = X(1, 1) = x1;
    X(2, 0) = X(2, 1) = x2;
    std::vector<double> lnPhi;
    const ModelState& m = st.models;
    if (EosPhaseLnFugacity(st, X, T, P, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, 2, phase,
                           V, lnPhi) != 0)
        return false;
    f[0] = std::log(x1) + lnPhi[1];
    f[1] = std::log(x2) + lnPhi[2];
    return std::isfinite(f[0] + f[1]);
}

// The fractions (x1, x2) of s = ln(x1 / x2), the smaller one to full
// precision (a phase of nearly one component).
void Fractions(double s, double& x1, double& x2) {
    const double e = std::exp(-std::fabs(s));
    const double big = 1 / (1 + e), small = e / (1 + e);
    x1 = s >= 0 ? big : small;
    x2 = s >= 0 ? small : big;
}

// Newton from u (T or ln p, then ln(x1 / x2) of the first liquid, of the
// second, of the vapour): true where it settles within maxNewton steps on a
// state that passes the checks.
bool Settle(ThermoState& st, bool isobar, double fixed, double u[4], ThreePhaseRec& r,
            int maxNewton = 50) {
    auto at = [&](const double* v, double& t, double& p) {
        t = isobar ? v[0] : fixed;
        p = isobar ? fixed : std::exp(v[0]);
    };
    double V[3] = {0, 0, 0}, x1[3] = {0, 0, 0}, x2[3] = {0, 0, 0};
    auto residuals = [&](const double* v, double* e) {
        double t, p, f[3][2];
        at(v, t, p);
        if (!(t > 0) || !(p > 0) || !std::isfinite(t + p)) return false;
        for (int j = 0; j < 3; ++j) {
            if (!std::isfinite(v[j + 1])) return false;
            Fractions(v[j + 1], x1[j], x2[j]);
            if (!(x1[j] > 0 && x2[j] > 0) ||
                !LnFugacities(st, t, p, x1[j], x2[j], j == 2 ? 1 : 0, f[j], V[j]))
                return false;
        }
        for (int i = 0; i < 2; ++i) {
            e[i] = f[0][i] - f[2][i];
            e[2 + i] = f[1][i] - f[2][i];
        }
        return true;
    };
    // Settled where the residuals are at the rounding of their terms: below
    // 1e-12, or below 1e-10 and no longer halved by a step.
    bool settled = false;
    double last = HUGE_VAL;
    for (int it = 0; it < maxNewton && !settled; ++it) {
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
            const double h = 1e-7 * std::max(1.0, std::fabs(u[j]));
            v[j] += h;
            ok = residuals(v, g);
            for (int i = 0; i < 4 && ok; ++i) J[i][j] = (g[i] - e[i]) / h;
        }
        for (int i = 0; i < 4; ++i) d[i] = -e[i];
        if (!ok || !solverdetail::SolveDense(J, d, 4)) break;
        // Steps at most 2 % in T (0.1 in ln p); in each ln(x1 / x2) at
        // most 1 towards a pure component, up to the equimolar phase away
        // from it (as half the way to 0 or 1 in the fraction).
        double t = 1;
        const double uMax = isobar ? 0.02 * u[0] : 0.1;
        if (std::fabs(d[0]) > uMax) t = uMax / std::fabs(d[0]);
        for (int j = 1; j < 4; ++j) {
            const double room = d[j] * u[j] < 0 ? std::max(1.0, std::fabs(u[j])) : 1.0;
            if (std::fabs(d[j]) * t > room) t = room / std::fabs(d[j]);
        }
        for (int j = 0; j < 4; ++j) u[j] += t * d[j];
        // The liquids fell onto one: no third phase from here.
        if (std::fabs(u[1] - u[2]) < 1e-6) break;
    }
    double e[4], t = 0, p = 0;
    at(u, t, p);
    bool found = settled && residuals(u, e);
    for (int i = 0; found && i < 4; ++i) found = std::fabs(e[i]) < 1e-10;
    // Three phases: two liquids apart; the vapour apart from each liquid in
    // composition, or less dense than it (a liquid of nearly one component
    // may differ from the vapour by its density alone; near that
    // component's critical point the vapour may be denser than the other
    // liquid).
    auto apart = [&](int j) {
        return std::fabs(u[j + 1] - u[3]) > 1e-6 || V[2] > V[j] * (1 + 1e-6);
    };
    found = found && std::fabs(x2[0] - x2[1]) > 1e-6 && apart(0) && apart(1);
    if (found) {
        const std::vector<double> xa{0.0, x1[0], x2[0]};
        found = !PhaseUnstable(st, t, p, xa, false);
    }
    if (!found) return false;
    // (The fractions of the second component, the liquids in its order.)
    r = {true, t, p, std::min(x2[0], x2[1]), std::max(x2[0], x2[1]), x2[2]};
    return true;
}

enum class Start { NoBubblePoint, Stable, Unsettled, Found };

// The state from the bubble point of the liquid x where that liquid is
// unstable: the trial below its tangent plane (the second liquid), a trial
// on the other side of the liquid (the first; of the liquid itself, else of
// that trial, a liquid inside the gap finding its trials beside one edge;
// else the liquid) and the bubble point's vapour. walk: the bubble point by
// the way from the liquid's major component alone.
Start FromLiquid(ThermoState& st, bool isobar, double fixed, const std::vector<double>& x,
                 bool walk, ThreePhaseRec& r) {
    const std::vector<double> none(3, 0.0);
    std::vector<double> K(3, 0.0);
    double T = isobar ? 0 : fixed, P = isobar ? fixed : 0, VL = 0, VV = 0;
    if (walk) {
        const double v = bubbledetail::BubbleFromMajor(st, x, isobar, T, P, K, VL, VV);
        (isobar ? T : P) = v;
    } else if (isobar) {
        short warn = 0;
        T = BubblePointT(st, P, x, T, none, warn, K, VL, VV);
    } else {
        std::vector<double> g = st.work.Gamma, c = st.work.VapourCorr;
        P = BubblePointP(st, T, x, 0.0, none, g, c, K, VL, VV);
    }
    if (!(T > 0) || !(P > 0) || !(K[1] > 0) || !(K[2] > 0)) return Start::NoBubblePoint;
    std::vector<std::vector<double>> trials, others;
    if (!PhaseUnstableTrials(st, T, P, x, trials) || trials.empty() || trials[0].size() < 3)
        return Start::Stable;
    // The second liquid from the first trial, the first from a trial on
    // the other side of x: of x itself, else of that trial.
    const std::vector<double>& second = trials[0];
    auto across = [&](const std::vector<std::vector<double>>& some) -> const std::vector<double>* {
        for (const std::vector<double>& q : some)
            if (q.size() >= 3 && (q[1] - x[1]) * (second[1] - x[1]) < 0) return &q;
        return nullptr;
    };
    const std::vector<double>* first = across(trials);
    if (!first && PhaseUnstableTrials(st, T, P, second, others)) first = across(others);
    const std::vector<double>& a = first ? *first : x;
    double u[4] = {isobar ? T : std::log(P), std::log(a[1] / a[2]),
                   std::log(second[1] / second[2]), std::log(x[1] * K[1] / (x[2] * K[2]))};
    return Settle(st, isobar, fixed, u, r) ? Start::Found : Start::Unsettled;
}

bool AlongLine(ThermoState& st, bool isobar, double fixed, ThreePhaseRec& r);

// From liquids beside either pure component (1 - 2^-k of it), each by the
// way from that component. The farthest first: where its liquid is stable,
// so are those nearer the component (no gap on that side). Else towards
// the edge of the gap by halving in k, each liquid a start; the one beside
// the edge has its trial beside the other liquid (a liquid of 2^-10 lies
// far inside a gap whose edge is at 1e-6, and its trial far from the other
// liquid). A liquid without a bubble point counts as one that splits (the
// way from the component may end before it). Above the light component's
// critical pressure (temperature), along the line. Kept per model and p
// (T): a curve or a surface asks them again at each eta and feed.
bool FromPureSides(ThermoState& st, bool isobar, double fixed, ThreePhaseRec& r) {
    constexpr std::size_t kEntry = 8, kKept = 64;
    std::vector<double> key;
    const std::vector<double> anyLiquid{0.0, 0.5, 0.5};
    ThreePhaseMemo& memo = st.work.ThreePhases;
    const bool kept = bubbledetail::PhiPhiKey(st, 0, anyLiquid, 0, {}, 0, key);
    if (kept &&
        !(bubbledetail::SameKey(memo.key, key) && memo.params == st.models.BinaryParams)) {
        memo.key = key;
        memo.params = st.models.BinaryParams;
        memo.entries.clear();
        memo.lineTraced[0] = memo.lineTraced[1] = false;
        memo.line[0].clear();
        memo.line[1].clear();
    }
    const double side = isobar ? 1 : 0;
    for (std::size_t k = 0; kept && k + kEntry <= memo.entries.size(); k += kEntry) {
        const double* e = &memo.entries[k];
        if (e[0] != side || e[1] != fixed) continue;
        if (e[2] == 0) return false;
        r = {true, e[3], e[4], e[5], e[6], e[7]};
        return true;
    }
    bool found = false;
    std::vector<double> x(3, 0.0);
    auto from = [&](int i, int k) {
        x[i] = 1 - std::ldexp(1.0, -k);
        x[3 - i] = std::ldexp(1.0, -k);
        const Start a = FromLiquid(st, isobar, fixed, x, true, r);
        found = a == Start::Found;
        return a;
    };
    for (int i = 1; i <= 2 && !found; ++i) {
        // (Not from a component above its critical point: no way from it.)
        if (fixed >= (isobar ? st.mix.CriticalPressure[i] : st.mix.CriticalTemperature[i]))
            continue;
        if (from(i, kFarthestStart) == Start::Stable) continue;
        // The edge of the gap between the farthest liquid (splits) and the
        // pure component (stable), halving in k: the liquid nearest the
        // edge that splits, within a factor 2 in the other component.
        int splits = kFarthestStart, stable = kNearestStart + 1;
        while (!found && stable - splits > 1) {
            const int k = (splits + stable) / 2;
            (from(i, k) == Start::Stable ? stable : splits) = k;
        }
    }
    if (!found) found = AlongLine(st, isobar, fixed, r);
    if (!found) r = ThreePhaseRec{};
    if (kept) {
        if (memo.entries.size() >= kKept * kEntry)
            memo.entries.erase(memo.entries.begin(), memo.entries.begin() + kEntry);
        memo.entries.insert(memo.entries.end(),
                            {side, fixed, found ? 1.0 : 0.0, r.T, r.P, r.XA, r.XB, r.YV});
    }
    return found;
}

// Above the critical pressure (temperature) of the light component no way
// starts from it, but the three-phase line found below continues up to its
// end, where that component's liquid and the vapour become one. The line
// is traced once per model, the same whatever is asked (one state, one
// answer): from kBelowCritical of that critical value by steps in p (T),
// each from the line through the last two states and settled within
// kLineNewton Newton steps; doubled after a step that settles until one
// does not, halved after one that does not; it ends where they fall below
// kSmallestStep. A state on it from the point traced below the value
// asked, by the same steps.
constexpr double kBelowCritical = 0.98, kFirstStep = 0.01, kSmallestStep = 1e-6;
constexpr int kLinePoint = 5, kMostLineSteps = 400, kLineNewton = 8;

// Steps from the point at q (before: the one before it, at qBefore) to the
// fixed value; every point settled on the way goes to points (where given).
// false where the steps fall below kSmallestStep first.
bool StepAlong(ThermoState& st, bool isobar, double fixed, double q, double u[4], double qBefore,
               const double before[4], std::vector<double>* points, ThreePhaseRec& r) {
    double b[4] = {before[0], before[1], before[2], before[3]};
    double h = kFirstStep * q;
    bool failed = false;
    for (int n = 0; n < kMostLineSteps && q < fixed; ++n) {
        const double next = std::min(fixed, q + h);
        double v[4];
        for (int j = 0; j < 4; ++j)
            v[j] = q > qBefore ? u[j] + (u[j] - b[j]) * (next - q) / (q - qBefore) : u[j];
        ThreePhaseRec t;
        if (Settle(st, isobar, next, v, t, kLineNewton)) {
            std::copy(u, u + 4, b);
            std::copy(v, v + 4, u);
            qBefore = q;
            q = next;
            if (!failed) h *= 2;
            r = t;
            if (points) points->insert(points->end(), {q, u[0], u[1], u[2], u[3]});
        } else if ((h *= 0.5) < kSmallestStep * q) {
            return false;
        } else {
            failed = true;
        }
    }
    return q >= fixed;
}

bool AlongLine(ThermoState& st, bool isobar, double fixed, ThreePhaseRec& r) {
    // (The light component, of the lower critical temperature.)
    const std::vector<float>& Tc = st.mix.CriticalTemperature;
    const int light = Tc[1] <= Tc[2] ? 1 : 2;
    const double critical = isobar ? st.mix.CriticalPressure[light] : Tc[light];
    if (!(fixed >= critical)) return false;
    ThreePhaseMemo& memo = st.work.ThreePhases;
    std::vector<double>& line = memo.line[isobar ? 1 : 0];
    if (!memo.lineTraced[isobar ? 1 : 0]) {
        memo.lineTraced[isobar ? 1 : 0] = true;
        line.clear();
        const double start = kBelowCritical * critical;
        ThreePhaseRec s;
        if (!FromPureSides(st, isobar, start, s)) return false;
        auto ratio = [](double x2) { return std::log((1 - x2) / x2); };
        double u[4] = {isobar ? s.T : std::log(s.P), ratio(s.XA), ratio(s.XB), ratio(s.YV)};
        for (double v : u)
            if (!std::isfinite(v)) return false;
        line.insert(line.end(), {start, u[0], u[1], u[2], u[3]});
        ThreePhaseRec end;
        StepAlong(st, isobar, HUGE_VAL, start, u, start, u, &line, end);
    }
    // The last point traced at or below the value asked, and the one before.
    const std::size_t n = line.size() / kLinePoint;
    if (n == 0 || fixed > line[(n - 1) * kLinePoint]) return false;
    std::size_t k = 0;
    while (k + 1 < n && line[(k + 1) * kLinePoint] <= fixed) ++k;
    const double* p = &line[k * kLinePoint];
    const double* b = &line[(k > 0 ? k - 1 : k) * kLinePoint];
    double u[4] = {p[1], p[2], p[3], p[4]};
    if (p[0] == fixed) {
        double v[4] = {u[0], u[1], u[2], u[3]};
        return Settle(st, isobar, fixed, v, r, kLineNewton);
    }
    return StepAlong(st, isobar, fixed, p[0], u, b[0], b + 1, nullptr, r);
}

bool ThreePhase(ThermoState& st, bool isobar, double fixed, const std::vector<double>& Z,
                ThreePhaseRec& r) {
    r = ThreePhaseRec{};
    if (st.models.PhiPhiConcept == 0 || st.mix.NumComponents != 2 || !(fixed > 0)) return false;
    WorkArrays& w = st.work;
    const std::vector<double> x0 = w.LiquidComposition, y0 = w.VapourComposition,
                              K0 = w.KValues;
    // The state does not depend on the feed: where none is found from the
    // feed (it may have no bubble point at all between the liquids), from
    // liquids beside either pure component.
    bool found = FromLiquid(st, isobar, fixed, Z, false, r) == Start::Found;
    if (!found) found = FromPureSides(st, isobar, fixed, r);
    w.LiquidComposition = x0;
    w.VapourComposition = y0;
    w.KValues = K0;
    if (!found) r = ThreePhaseRec{};
    return found;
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
