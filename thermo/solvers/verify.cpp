// The check every split of a feed passes before it is returned: two phases
// that differ, equal fugacities (K x = y), the material balance, and both
// phases stable by the tangent-plane test (Michelsen's successive
// substitution from trial phases rich in each component, vapour- and
// liquid-like). A trial counts below the plane only beyond the noise of the
// split's own fugacities; one that settles on the phase or its partner
// proves nothing. phi-phi: below every component's critical temperature a
// "vapour" as dense as a liquid makes the split one of two liquids.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <utility>

#include "bubble_common.h"
#include "common/mixturesize.h"
#include "common/vapourmodels.h"
#include "solvers.h"
#include "thermo/eos/eos.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/pureprops.h"

namespace thermo {

namespace {

// A trial phase counts below the tangent plane from these modified
// distances on (in RT, above the noise of the split's own fugacities): one
// that has settled from kTrialTol, one still on its way from kShallowTol
// (the substitution only descends, so any point below the plane proves a
// phase of lower Gibbs energy; near a critical point or on a flat stretch
// it may take hundreds of steps to settle). A trial has settled where its
// composition stops moving, or where its tm does (by less than kStalled of
// itself in a step): beside the top of a gap of two liquids it crawls
// along a flat valley of the Gibbs energy at a distance that no longer
// changes.
constexpr double kTrialTol = 1e-6;
constexpr double kShallowTol = 1e-5;
constexpr double kStalled = 1e-3;
// |ln f_i(liquid) - ln f_i(vapour)| of each component: a split settled by
// Newton steps meets it with room to spare; an iteration stopped on its step
// size does not. gamma-phi adds the resolution of the 32-bit vapour
// pressures (a unit in the last place, relative): with T sought they move
// in such steps, and a split settled with the balance closed misses by up
// to that.
constexpr double kLnFugacityTol = 1e-9;
constexpr double kVapourPressureRounding = 0x1p-23;
constexpr double kUnderflow = -690;  // ln of a fraction that underflows
constexpr double kBalanceTol = 1e-6;
constexpr double kDistinct = 1e-7;   // sum |x - y| of two phases that are one
constexpr double kPartner = 1e-3;    // a trial this close to the other phase is that phase
constexpr double kSameVolume = 0.1;  // ... when its molar volume is within 10 % too
constexpr int kTrialSteps = 60;
// A trial within this of the phase in every fraction, above the plane, whose
// tm and distance to the phase both fell fourfold or more in its last step,
// is on its way back to the phase (see TrialBelow).
constexpr double kReturning = 5e-2;

// ln phi of the mixture w at T and P by the equation of state, from the root
// of the lower Gibbs energy (phase < 0) or of the given phase (0 liquid, 1
// vapour), with the molar volume of that root; false where there is none.
// X holds the composition for the engine (sized here where it is not);
// pureAtT: the pure-component parameters at T are in place.
bool EosLnPhi(ThermoState& st, double T, double P, const std::vector<double>& w, int phase,
              std::vector<double>& lnPhi, Matrix<double>& X, int* chosen = nullptr,
              double* volume = nullptr, bool pureAtT = false) {
    const int n = st.mix.NumComponents;
    if (X.upper1() != n || X.upper2() != 1) X.resize(n, 1);
    for (int i = 1; i <= n; ++i) X(i, 0) = X(i, 1) = w[i];
    const ModelState& m = st.models;
    if (phase < 0) {
        double V = 0;
        int root = 0;
        if (EosLowerGibbsLnFugacity(st, X, T, P, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n,
                                    V, root, lnPhi, pureAtT) != 0)
            return false;
        if (chosen) *chosen = root;
        if (volume) *volume = V;
        return true;
    }
    double V = 0;
    if (EosPhaseLnFugacity(st, X, T, P, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n, phase, V,
                           lnPhi, pureAtT) != 0)
        return false;
    double g = 0;
    for (int i = 1; i <= n; ++i) g += w[i] * lnPhi[i];
    if (chosen) *chosen = phase;
    if (volume) *volume = V;
    return std::isfinite(g);
}

bool EosLnPhi(ThermoState& st, double T, double P, const std::vector<double>& w, int phase,
              std::vector<double>& lnPhi, int* chosen = nullptr, double* volume = nullptr) {
    Matrix<double> X;
    return EosLnPhi(st, T, P, w, phase, lnPhi, X, chosen, volume);
}

// A trial start and the root it is taken on (-1 that of the lower Gibbs
// energy, 0 the liquid's).
struct Trial {
    std::array<double, common::kMaxComponents + 1> w;  // 0..n
    int root;
};

// The trials of a phase: two by Wilson's K-values, three across a binary and
// two per component at most.
struct TrialSet {
    std::array<Trial, 2 * common::kMaxComponents + 5> at;
    int count = 0;
    Trial& Add(int root = -1) {
        Trial& t = at[static_cast<std::size_t>(count++)];
        t.w[0] = 0;
        t.root = root;
        return t;
    }
};

// Trial starts: liquid- and vapour-like by Wilson's K-values of the phase
// and phases rich in each component (0.98, the rest as in the phase); with
// liquids (phi-phi) also a liquid of each component nearly pure (0.999) on
// the liquid root: where the component does not mix with the rest, only
// such a liquid lies below the plane, and the lower root of a trial rich
// in it is the vapour (at a pressure below the component's vapour
// pressure).
void Trials(const ThermoState& st, double T, double P, const std::vector<double>& x, bool liquids,
            TrialSet& trials) {
    const int n = st.mix.NumComponents;
    trials.count = 0;
    Trial& up = trials.Add();
    Trial& down = trials.Add();
    for (int i = 1; i <= n; ++i) {
        const double Tc = st.mix.CriticalTemperature[i], pc = st.mix.CriticalPressure[i];
        if (!(Tc > 0) || !(pc > 0)) {
            trials.count = 0;
            break;
        }
        const double K = pc / P * std::exp(5.373 * (1 + st.mix.AcentricFactor[i]) * (1 - Tc / T));
        up.w[i] = x[i] * K;
        down.w[i] = x[i] / K;
    }
    // A binary: trials across the whole range, for gaps of shallow minima.
    if (n == 2)
        for (double w2 : {0.02, 0.5, 0.98}) trials.Add().w = {0.0, 1 - w2, w2};
    auto rich = [&](int k, double share, int root) {
        Trial& t = trials.Add(root);
        t.w[0] = 0;
        for (int i = 1; i <= n; ++i) t.w[i] = i == k ? share : (1 - share) * x[i] / (1 - x[k]);
    };
    for (int k = 1; k <= n && n > 2; ++k)
        if (x[k] < 0.98) rich(k, 0.98, -1);
    for (int k = 1; k <= n && liquids; ++k)
        if (x[k] > 0 && x[k] < 0.999) rich(k, 0.999, 0);
}

// A phase as the trials see it: its composition and (phi-phi) the molar
// volume of its root, 0 where only the composition tells.
struct PhaseRef {
    const std::vector<double>* comp = nullptr;
    double V = 0;
};

// Michelsen's test of the phase self whose ln f_i - ln P of component i is
// d_i: W_i = exp(d_i - ln c_i(w)) with c_i the trial's ln fugacity
// coefficient on the trial's root (lnCoeff, which also gives the trial's
// molar volume or 0); liquids adds the nearly pure liquids of Trials;
// true when a trial falls below the plane. A trial that settles on the
// phase itself or on partner (the other phase of a split) proves nothing;
// one of the same composition on another root (a liquid of a component
// beside its nearly pure vapour) is a phase of its own. noise is how far
// the split's own fugacities miss each other. Every fifth step extrapolates
// ln W along the dominant eigenvalue of the substitution, which otherwise
// crawls across a flat stretch of the Gibbs energy.
// A trial that returns to the phase ends on kReturning: about the phase
// (the trivial solution) tm is a quadratic form, positive definite where the
// phase is stable, and the substitution shrinks the distance by the largest
// eigenvalue of its Jacobian, one less the smallest curvature of tm. A
// step that halves the distance (tm falling fourfold) shows a curvature of
// half the ideal solution's or more, which no second minimum below the
// plane within the few hundredths left to go can bend back; near a
// critical point of the liquid the curvature vanishes, the steps contract
// slowly, and the trial goes on.
template <class LnCoeff>
bool TrialBelow(const ThermoState& st, double T, double P, const PhaseRef& self,
                const std::vector<double>& d, const PhaseRef& partner, double noise, bool liquids,
                std::vector<double>* found, LnCoeff lnCoeff,
                std::vector<std::vector<double>>* every = nullptr) {
    const int n = st.mix.NumComponents;
    const std::vector<double>& x = *self.comp;
    std::vector<double> c, w(static_cast<std::size_t>(n) + 1);
    std::array<double, common::kMaxComponents + 1> W, l1{}, l2{}, lnX;
    for (int i = 1; i <= n; ++i) lnX[i] = x[i] > 0 ? std::log(x[i]) : 0.0;
    double V = 0;
    auto isPhase = [&](const PhaseRef& ref, double by) {
        if (!ref.comp) return false;
        for (int i = 1; i <= n; ++i)
            if (std::fabs(w[i] - (*ref.comp)[i]) > by) return false;
        return !(ref.V > 0 && V > 0) || std::fabs(V - ref.V) <= kSameVolume * std::max(V, ref.V);
    };
    const double onTheWay = kShallowTol + 2 * noise, settledTol = kTrialTol + 2 * noise;
    TrialSet trials;
    Trials(st, T, P, x, liquids, trials);
    for (int t = 0; t < trials.count; ++t) {
        const Trial& trial = trials.at[static_cast<std::size_t>(t)];
        std::copy(trial.w.begin(), trial.w.begin() + n + 1, W.begin());
        // A component the phase lacks (or that underflowed) has no place in
        // a trial either.
        for (int i = 1; i <= n; ++i)
            if (!std::isfinite(d[i])) W[i] = 0;
        // (No contraction measured before the first step.)
        double tm = 1, tmBefore = 0, backBefore = 0;
        bool settled = false;
        // l1 holds ln W of every W > 0 (taken for the extrapolation) until
        // the extrapolation moves W.
        bool lnKnown = false;
        for (int it = 0; it < kTrialSteps; ++it) {
            double s = 0;
            for (int i = 1; i <= n; ++i) s += W[i];
            if (!(s > 0) || !std::isfinite(s)) break;
            for (int i = 1; i <= n; ++i) w[i] = W[i] / s;
            w[0] = 0;
            if (!lnCoeff(w, trial.root, c, V)) break;
            double change = 0, back = 0;
            const double lnS = std::log(s);
            tm = 1;
            for (int i = 1; i <= n; ++i) {
                if (!std::isfinite(d[i])) continue;
                if (W[i] > 0) tm += W[i] * ((lnKnown ? l1[i] : std::log(W[i])) + c[i] - d[i] - 1);
                const double v = std::exp(d[i] - c[i]);
                change = std::max(change, std::fabs(v - W[i]));
                if (x[i] > 0 && v > 0) {
                    const double l = d[i] - c[i] - lnS - lnX[i];  // ln(v / s / x_i)
                    back += l * l;
                }
                W[i] = v;
            }
            if (!std::isfinite(tm)) break;
            const bool apart = !isPhase(partner, kPartner) && !isPhase(self, kPartner);
            // (tmBefore is 0 before the first step and after an extrapolation.)
            const bool stalled = tmBefore < 0 && std::fabs(tm - tmBefore) <= kStalled * -tm;
            if (apart && (tm < -onTheWay || (stalled && tm < -settledTol))) {
                if (found) *found = w;
                if (!every) return true;
                every->push_back(w);
                break;
            }
            // Back at the phase itself, or on the way to it or to the other phase.
            const bool returning = tm > 0 && tm <= 0.25 * tmBefore && back <= 0.25 * backBefore &&
                                   isPhase(self, kReturning);
            if ((back < 1e-6 && isPhase(self, 1e-2)) || returning ||
                isPhase(partner, 10 * kPartner))
                break;
            tmBefore = tm;
            backBefore = back;
            if (change < 1e-10) {
                settled = true;
                break;
            }
            // ln W of the last three steps; every fifth a step along the
            // dominant eigenvalue lambda: ln W + d / (1 - lambda) * lambda.
            double num = 0, den = 0, dmax = 0;
            for (int i = 1; i <= n; ++i) {
                if (!(W[i] > 0)) continue;
                const double l0 = std::log(W[i]);
                const double d1 = l0 - l1[i], d0 = l1[i] - l2[i];
                num += d1 * d0;
                den += d0 * d0;
                dmax = std::max(dmax, std::fabs(d1));
                l2[i] = l1[i];
                l1[i] = l0;
            }
            lnKnown = true;
            if (it % 5 == 4 && den > 0) {
                const double lambda = num / den;
                const double f = lambda / (1 - lambda);
                if (lambda > 0 && lambda < 0.99 && f * dmax < 5) {
                    for (int i = 1; i <= n; ++i)
                        if (W[i] > 0) W[i] = std::exp(l1[i] + f * (l1[i] - l2[i]));
                    lnKnown = false;
                    // (The next step measures no contraction of its own.)
                    tmBefore = 0;
                }
            }
        }
        if (settled && tm < -settledTol && !isPhase(partner, kPartner) &&
            !isPhase(self, kPartner)) {
            if (found) *found = w;
            if (!every) return true;
            every->push_back(w);
        }
    }
    return every && !every->empty();
}

// The vapour correction Phi_i of the vapour y (1 for an ideal gas, as
// CalcKValues takes it); false where it has no value.
bool VapourCorrections(ThermoState& st, double T, double P, const std::vector<double>& y,
                       std::vector<double>& corr) {
    const int n = st.mix.NumComponents;
    corr.assign(static_cast<std::size_t>(n) + 1, 1.0);
    if (!common::RealVapour(st.models.VapourModel)) return true;
    std::vector<double> phi;
    double vv = 0;
    short status = 0;
    CalcVapourPhi(st, T, P, st.work.VirialB, y, phi, vv, status);
    return status != -1 && CalcVapourCorrection(st, phi, T, P, corr) == 0;
}

// found (where given) gets the trial phase below the plane; partner is the
// other phase of a split (its volume filled in here), noise how far the
// split's fugacities miss each other.
// phi-phi: the phase's own ln phi and volume and the partner's volume,
// where the caller has them (taken as here).
struct KnownPhases {
    const std::vector<double>* lnSelf = nullptr;
    double selfV = 0, partnerV = 0;
};

bool Unstable(ThermoState& st, double T, double P, const std::vector<double>& x, bool vapour,
              PhaseRef partner, double noise, std::vector<double>* found = nullptr,
              const KnownPhases* known = nullptr,
              std::vector<std::vector<double>>* every = nullptr) {
    const int n = st.mix.NumComponents;
    if (n < 2 || n > common::kMaxComponents || static_cast<int>(x.size()) <= n || !(T > 0) ||
        !(P > 0))
        return false;
    std::vector<double> d(static_cast<std::size_t>(n) + 1, -INFINITY);
    if (st.models.PhiPhiConcept != 0) {
        std::vector<double> own;
        PhaseRef self{&x, 0.0};
        if (known) {
            self.V = known->selfV;
            partner.V = known->partnerV;
        } else if (!EosLnPhi(st, T, P, x, vapour ? 1 : 0, own, nullptr, &self.V)) {
            return false;
        }
        const std::vector<double>& ln = known ? *known->lnSelf : own;
        for (int i = 1; i <= n; ++i)
            if (x[i] > 0) d[i] = std::log(x[i]) + ln[i];
        std::vector<double> lnPartner;
        if (!known && partner.comp &&
            !EosLnPhi(st, T, P, *partner.comp, vapour ? 0 : 1, lnPartner, nullptr, &partner.V))
            partner.V = 0;
        // The pure-component parameters at T once for every trial.
        const bool pureAtT = PureEosParametersAtT(st, T, st.work.EosParamsAtT) == 0;
        return TrialBelow(
            st, T, P, self, d, partner, noise, true, found,
            [&, X = Matrix<double>()](const std::vector<double>& w, int root,
                                      std::vector<double>& c, double& V) mutable {
                return EosLnPhi(st, T, P, w, root, c, X, nullptr, &V, pureAtT);
            },
            every);
    }
    if (!vapour) return LiquidUnstable(st, T, x);
    // gamma-phi vapour: liquid trials with ln f_i/P = ln(w_i gamma_i p0_i / (P Phi_i)).
    WorkArrays& wk = st.work;
    short status = 0, warn = 0;
    SetPurePropsAtT(st, T, status, warn);
    if (status != 0) return false;
    std::vector<double> corr;
    if (!VapourCorrections(st, T, P, x, corr)) return false;
    for (int i = 1; i <= n; ++i)
        if (x[i] > 0) d[i] = std::log(x[i]);
    std::vector<double> g;
    return TrialBelow(st, T, P, PhaseRef{&x, 0.0}, d, partner, noise, false, found,
                      [&](const std::vector<double>& w, int, std::vector<double>& c, double& V) {
                          V = 0;
                          std::vector<double> ws = w;
                          short s = 0;
                          CalcGamma(st, T, ws, g, s);
                          if (s != 0 || static_cast<int>(g.size()) <= n) return false;
                          c.assign(static_cast<std::size_t>(n) + 1, 0.0);
                          for (int i = 1; i <= n; ++i) {
                              const double K = wk.P0[i] * g[i] / (P * corr[i]);
                              if (!(K > 0)) return false;
                              c[i] = std::log(K);
                          }
                          return true;
                      });
}

}  // namespace

bool PhaseUnstable(ThermoState& st, double T, double P, const std::vector<double>& x, bool vapour) {
    return Unstable(st, T, P, x, vapour, PhaseRef{}, 0.0);
}

bool PhaseUnstableTrial(ThermoState& st, double T, double P, const std::vector<double>& x,
                        bool vapour, std::vector<double>& trial) {
    return Unstable(st, T, P, x, vapour, PhaseRef{}, 0.0, &trial);
}

bool PhaseUnstableTrials(ThermoState& st, double T, double P, const std::vector<double>& x,
                         std::vector<std::vector<double>>& trials) {
    trials.clear();
    return st.models.PhiPhiConcept != 0 &&
           Unstable(st, T, P, x, false, PhaseRef{}, 0.0, nullptr, nullptr, &trials);
}

bool FeedUnstableTrials(ThermoState& st, double T, double P, const std::vector<double>& x,
                        std::vector<std::vector<double>>& trials) {
    trials.clear();
    std::vector<double> ln;
    int root = 0;
    return st.models.PhiPhiConcept != 0 && EosLnPhi(st, T, P, x, -1, ln, &root) &&
           Unstable(st, T, P, x, root == 1, PhaseRef{}, 0.0, nullptr, nullptr, &trials);
}

namespace {

// A point of the Gibbs energy of a binary at w2: its residual part
// g = sum w_i ln phi_i and the slope of that, ln phi_2 - ln phi_1.
struct CurvePoint {
    double w, g, d;
};

// The curvature of g_mix over that of the ideal mixture, 1 + g'' w1 w2, at
// u in [a, b], g'' from the cubic through the values and slopes at a and b.
double CurvatureShare(const CurvePoint& a, const CurvePoint& b, double u) {
    const double h = b.w - a.w, s = (b.g - a.g) / h;
    const double ca = (6 * s - 4 * a.d - 2 * b.d) / h, cb = (2 * a.d + 4 * b.d - 6 * s) / h;
    return 1 + (ca + (u - a.w) / h * (cb - ca)) * u * (1 - u);
}

}  // namespace

bool PhaseStableByCurve(ThermoState& st, double T, double P, const std::vector<double>& x) {
    if (st.models.PhiPhiConcept == 0 || st.mix.NumComponents != 2 || x.size() < 3 || !(x[1] > 0) ||
        !(x[2] > 0) || !(T > 0) || !(P > 0))
        return false;
    // w2 from pure 1 to pure 2, close to each end where a gap may hide.
    static constexpr double kGrid[] = {0,   1e-5, 1e-3, 0.02,  0.15,    0.3, 0.5,
                                       0.7, 0.85, 0.98, 0.999, 0.99999, 1};
    // The curvature at least kRoom of the ideal's everywhere; below kFiner
    // an interval is halved (a gap beside a critical point is narrow and
    // shallow), down to kNarrowest and by at most kMorePoints in all.
    constexpr double kRoom = 0.25, kFiner = 0.4, kNarrowest = 1.0 / 128;
    constexpr int kMorePoints = 12;
    const ModelState& md = st.models;
    Matrix<double> X;
    X.resize(2, 1);
    std::vector<double> ln;
    // g where the cubic has one root only: no other root to change to.
    auto at = [&](double w2, CurvePoint& c) {
        const double w1 = 1 - w2;
        X(1, 0) = X(1, 1) = w1;
        X(2, 0) = X(2, 1) = w2;
        double V = 0;
        int root = 0;
        bool one = false;
        if (EosLowerGibbsLnFugacity(st, X, T, P, md.EosCode, md.MixingRuleCode, md.GeRuleModelCode,
                                    2, V, root, ln, false, &one) != 0 ||
            !one)
            return false;
        c = {w2, w1 * ln[1] + w2 * ln[2], ln[2] - ln[1]};
        return std::isfinite(c.g) && std::isfinite(c.d);
    };
    const double z = x[2] / (x[1] + x[2]);
    std::vector<CurvePoint> pts;
    pts.reserve(std::size(kGrid) + 1);
    bool zIn = false;
    for (const double v : kGrid) {
        CurvePoint c;
        if (!zIn && z <= v) {
            zIn = true;
            if (!at(z, c)) return false;
            pts.push_back(c);
            // (x in place of a point beside it, but for the pure ends)
            if (std::fabs(v - z) < 1e-4 && v > 0 && v < 1) continue;
        }
        if (!at(v, c)) return false;
        pts.push_back(c);
    }
    std::vector<std::pair<CurvePoint, CurvePoint>> open;
    for (std::size_t k = pts.size() - 1; k > 0; --k) open.emplace_back(pts[k - 1], pts[k]);
    int more = 0;
    while (!open.empty()) {
        const auto [a, b] = open.back();
        open.pop_back();
        const double m = (a.w + b.w) / 2;
        const double share = std::min(
            {CurvatureShare(a, b, a.w), CurvatureShare(a, b, m), CurvatureShare(a, b, b.w)});
        if (share >= kFiner) continue;
        if (b.w - a.w > kNarrowest && more < kMorePoints) {
            CurvePoint c;
            if (!at(m, c)) return false;
            ++more;
            open.emplace_back(c, b);
            open.emplace_back(a, c);
            continue;
        }
        if (!(share >= kRoom)) return false;
    }
    return true;
}

namespace {

// phi-phi: below the critical temperature of every component of the feed,
// a "vapour" as dense as a liquid (molar volume below twice its co-volume;
// a fluid at its critical point takes about four times it) is a second
// liquid: the split is one of two liquids, and no vapour forms.
bool TwoLiquids(ThermoState& st, double T, double P, const std::vector<double>& x,
                const std::vector<double>& y, const std::vector<double>& Z) {
    const int n = st.mix.NumComponents;
    const std::vector<double>& b = st.work.EosB0;
    const std::vector<float>& tc = st.mix.CriticalTemperature;
    if (static_cast<int>(b.size()) <= n || static_cast<int>(tc.size()) <= n) return false;
    for (int i = 1; i <= n; ++i)
        if (Z[i] > 0 && !(tc[i] > T)) return false;
    std::vector<double> ln;
    for (int ph : {0, 1}) {
        const std::vector<double>& w = ph == 0 ? x : y;
        double V = 0, bm = 0;
        for (int i = 1; i <= n; ++i) bm += w[i] * b[i];
        if (!EosLnPhi(st, T, P, w, ph, ln, nullptr, &V) || !(V > 0) || !(V < 2 * bm)) return false;
    }
    return true;
}

// The largest |ln K_i + ln x_i - ln y_i|; a component absent from both
// phases, or whose fraction underflowed in both, is left out (one that
// underflowed in one phase only is infinitely far off).
double LnFugacityMiss(const std::vector<double>& lnK, const std::vector<double>& x,
                      const std::vector<double>& y, int n) {
    double miss = 0;
    for (int i = 1; i <= n; ++i) {
        if (!(x[i] > 0) && !(y[i] > 0)) continue;
        if (!std::isfinite(lnK[i])) return INFINITY;
        const double fx = x[i] > 0 ? lnK[i] + std::log(x[i]) : -INFINITY;
        const double fy = y[i] > 0 ? std::log(y[i]) : -INFINITY;
        if (std::max(fx, fy) < kUnderflow) continue;
        miss = std::max(miss, std::fabs(fx - fy));
    }
    return miss;
}

SplitVerdict Verdict(ThermoState& st, double T, double P, double EtaV, const std::vector<double>& Z,
                     double lnFugacityTol, SplitVolumes* volumes) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    if (!std::isfinite(T) || !(T > 0) || !std::isfinite(P) || !(P > 0))
        return SplitVerdict::NoEquilibrium;
    if (static_cast<int>(w.LiquidComposition.size()) <= n ||
        static_cast<int>(w.VapourComposition.size()) <= n)
        return SplitVerdict::NoEquilibrium;
    // gamma-phi: no vapour pressure is a saturation at or above every
    // critical temperature (no bubble point there either).
    if (st.models.PhiPhiConcept == 0 && st.mix.TcMax >= 1e-11 && T >= st.mix.TcMax)
        return SplitVerdict::NoEquilibrium;
    // The phases as they came; gamma-phi's test of the liquid may move the
    // work arrays, phi-phi's leaves them.
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    std::vector<double> xKept, yKept;
    if (!phiPhi) {
        xKept = w.LiquidComposition;
        yKept = w.VapourComposition;
    }
    const std::vector<double>& x = phiPhi ? w.LiquidComposition : xKept;
    const std::vector<double>& y = phiPhi ? w.VapourComposition : yKept;
    double diff = 0, bal = 0;
    for (int i = 1; i <= n; ++i) {
        diff += std::fabs(x[i] - y[i]);
        bal = std::max(bal, std::fabs((1 - EtaV) * x[i] + EtaV * y[i] - Z[i]));
    }
    if (!(diff > kDistinct) || !(bal < kBalanceTol)) return SplitVerdict::NoEquilibrium;
    // Fugacities: ln(K_i x_i) = ln y_i with the K-values of the two phases
    // as they are, each component relative to itself (a trace of 1e-20 in
    // the vapour decides the vapour's tangent plane as much as the abundant
    // fractions do).
    std::vector<double> lnK(static_cast<std::size_t>(n) + 1, 0.0);
    double tol = lnFugacityTol;
    std::vector<double> lnL, lnV;
    KnownPhases known{&lnL};
    if (phiPhi) {
        // The vapour at the T whose pure-component parameters the liquid's
        // evaluation leaves in place.
        Matrix<double> X;
        if (!EosLnPhi(st, T, P, x, 0, lnL, X, nullptr, &known.selfV) ||
            !EosLnPhi(st, T, P, y, 1, lnV, X, nullptr, &known.partnerV, true))
            return SplitVerdict::NoEquilibrium;
        for (int i = 1; i <= n; ++i) lnK[i] = lnL[i] - lnV[i];
    } else {
        // The K-values of the liquid as the iterations take them (the
        // vapour correction settled with the vapour K x).
        short status = 0, warn = 0;
        SetPurePropsAtT(st, T, status, warn);
        if (status != 0) return SplitVerdict::NoEquilibrium;
        std::vector<double> g, phiV, corr, K, yK;
        CalcKValues(st, T, P, w.VirialB, x, g, phiV, corr, K, yK, status);
        // A cubic vapour on a liquid-like root is a liquid: no vapour beside x.
        if (status != 0 || bubbledetail::VapourIsLiquidLike(st)) return SplitVerdict::NoEquilibrium;
        for (int i = 1; i <= n; ++i) lnK[i] = std::log(K[i]);
        tol += kVapourPressureRounding;
    }
    const double miss = LnFugacityMiss(lnK, x, y, n);
    if (!(miss <= tol)) return SplitVerdict::NoEquilibrium;
    // With equal fugacities both phases share one tangent plane: the test of
    // the liquid's plane (trials vapour- and liquid-like, the vapour of the
    // split itself excluded) is that of the vapour too. phi-phi: a
    // liquid-like trial below it (the smaller root the stable one) is a
    // second liquid.
    SplitVerdict v = SplitVerdict::Stable;
    std::vector<double> trial, ln;
    if (Unstable(st, T, P, x, false, PhaseRef{&y, 0.0}, miss, &trial, phiPhi ? &known : nullptr)) {
        int root = 0;
        v = !phiPhi || (EosLnPhi(st, T, P, trial, -1, ln, &root) && root == 0)
                ? SplitVerdict::LiquidSplits
                : SplitVerdict::VapourUnstable;
    }
    if (v == SplitVerdict::Stable && phiPhi && TwoLiquids(st, T, P, x, y, Z))
        v = SplitVerdict::LiquidSplits;
    if (volumes && v == SplitVerdict::Stable && phiPhi)
        *volumes = SplitVolumes{true, T, P, known.selfV, known.partnerV};
    if (!phiPhi) {
        w.LiquidComposition = xKept;
        w.VapourComposition = yKept;
    }
    return v;
}

}  // namespace

SplitVerdict VerifySplit(ThermoState& st, double T, double P, double EtaV,
                         const std::vector<double>& Z, SplitVolumes* volumes) {
    return VerifySplit(st, T, P, EtaV, Z, kLnFugacityTol, volumes);
}

SplitVerdict VerifySplit(ThermoState& st, double T, double P, double EtaV,
                         const std::vector<double>& Z, double lnFugacityTol,
                         SplitVolumes* volumes) {
    if (volumes) *volumes = SplitVolumes{};
    // The check leaves the work arrays of the result as they were; phi-phi
    // writes only the pure-component parameters of the equation of state.
    WorkArrays& w = st.work;
    if (st.models.PhiPhiConcept != 0) {
        const Matrix<double> eos = w.EosParamsAtT;
        const SplitVerdict v = Verdict(st, T, P, EtaV, Z, lnFugacityTol, volumes);
        w.EosParamsAtT = eos;
        return v;
    }
    const std::vector<float> p0 = w.P0, vliq = w.VLiq;
    const std::vector<double> phi0 = w.Phi0, gamma = w.Gamma, k = w.KValues, phiV = w.PhiV,
                              corr = w.VapourCorr, bx = w.BinaryX;
    const Matrix<double> virial = w.VirialB, eos = w.EosParamsAtT, phases = w.PhaseComposition;
    const SplitVerdict v = Verdict(st, T, P, EtaV, Z, lnFugacityTol, volumes);
    w.P0 = p0;
    w.VLiq = vliq;
    w.Phi0 = phi0;
    w.Gamma = gamma;
    w.KValues = k;
    w.PhiV = phiV;
    w.VapourCorr = corr;
    w.BinaryX = bx;
    w.VirialB = virial;
    w.EosParamsAtT = eos;
    w.PhaseComposition = phases;
    return v;
}

}  // namespace thermo
