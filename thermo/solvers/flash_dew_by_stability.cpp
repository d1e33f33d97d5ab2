// phi-phi dew temperature of a feed found by its stability: the highest
// temperature at which the feed as a vapour is unstable, the incipient
// liquid followed beside the mixture's critical point, and whether the
// feed is itself a liquid.
// DewByStability: from Wilson's dew point, steps of 10 % to the highest
// unstable T (down to 20 K), bisection to 0.05 K, then Newton steps (else
// substitution) from the trial below the plane and from its reflection
// through the feed, at the unstable end and 3 and 10 K above it; above the
// feed's closed envelope a feed that is a liquid at the unstable end is in
// the gap of two liquids at once, any other first takes secant steps on
// sum W - 1 of the incipient liquid from the unstable end. Where none
// settles: the incipient liquid followed up in steps of 1 K
// (DewByIncipientLiquid; each stationary point of the tangent-plane
// distance by substitution, with Newton steps on the stationarity where it
// contracts slowly, the dew point narrowed by regula falsi or halves); else
// a liquid feed is in the gap of two liquids, any other none.
#include "dense_solve.h"
#include "flash_common.h"

namespace thermo {

using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseWork;
using solverdetail::SplitPoint;
using solverdetail::SplitSought;
using namespace flashdetail;

namespace flashdetail {

// phi-phi: whether the feed at T and P is a liquid, so that the phase its
// dew point finds is a second liquid, not the first drop of a vapour's
// condensate. T lies below the critical temperature of each of its
// components (the mixture then has no critical point of vapour and liquid,
// only the split of two liquids), and the feed's one volume root lies on
// the liquid branch of its cubic: the loop of p(V) (where dp/dV > 0) lies
// at larger volumes.
bool FeedIsLiquid(ThermoState& st, double T, double P, const std::vector<double>& Z) {
    const int n = st.mix.NumComponents;
    for (int i = 1; i <= n; ++i)
        if (Z[i] > 0 && !(T < st.mix.CriticalTemperature[i])) return false;
    Matrix<double>& pc = st.work.PhaseComposition;
    const Matrix<double> kept = pc;
    for (int i = 1; i <= n; ++i) pc(i, 1) = Z[i];
    EosPhaseWork ew(n);
    const bool ok = solverdetail::EosPhaseParameters(st, ew, 1, T);
    pc = kept;
    if (!ok) return false;
    const double A = ew.A[1], B = ew.B[1], C = ew.C[1], D = ew.D[1];
    double roots[4] = {0, 0, 0, 0};
    short nRoots = 0, err = 0;
    SolveCubicVolume(T, P, 0, A, B, C, D, roots, nRoots, err);
    if (err != 0 || nRoots != 1 || !(roots[1] > B)) return false;
    const double RT = common::kR * T;
    // Beyond 2a/RT (p ~ RT/V - a/V^2) p(V) falls everywhere.
    const double VEnd = std::max(2 * RT / P, 4 * A / RT);
    for (double V = roots[1] * 1.01; V < VEnd; V *= 1.01) {
        const double vc = (V + C) * (V + D);
        if (-RT / ((V - B) * (V - B)) + A * (2 * V + C + D) / (vc * vc) > 0) return true;
    }
    return false;
}

}  // namespace flashdetail

namespace {

// One Newton step on the stationarity of the tangent-plane distance from
// the feed Z as a vapour (ln phiV its ln phi) at the trial w (liquid root):
// g_i = ln W_i + ln phiL_i(W / sum W) - ln z_i - ln phiV_i = 0 in ln W,
// W = w scaled by the substitution's sum W, the derivatives of ln phiL by
// differences. w takes the step (normalised) only where it, or its half,
// quarter ..., lowers the
// largest |g| (false, w as it was, where not).
bool StationaryNewton(ThermoState& st, double T, double P, const std::vector<double>& Z,
                      const std::vector<double>& lnV, std::vector<double>& w) {
    const int n = st.mix.NumComponents;
    const ModelState& m = st.models;
    constexpr int kMaxN = kMaxComponents;
    int idx[kMaxN + 1], k = 0;
    for (int i = 1; i <= n; ++i)
        if (Z[i] > 0 && w[i] > 0) idx[k++] = i;
    Matrix<double> X(n, 1);
    std::vector<double> ln;
    double V = 0;
    // ln phiL at the trial of ln W (normalised inside), g into r; false
    // without a value.
    auto residual = [&](const double* l, double* r) {
        double s = 0;
        for (int a = 0; a < k; ++a) s += std::exp(l[a]);
        for (int i = 1; i <= n; ++i) X(i, 0) = X(i, 1) = 0;
        for (int a = 0; a < k; ++a) X(idx[a], 0) = X(idx[a], 1) = std::exp(l[a]) / s;
        if (EosPhaseLnFugacity(st, X, T, P, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n, 0, V,
                               ln) != 0)
            return false;
        for (int a = 0; a < k; ++a) {
            const int i = idx[a];
            r[a] = l[a] + ln[i] - std::log(Z[i]) - lnV[i];
            if (!std::isfinite(r[a])) return false;
        }
        return true;
    };
    double l[kMaxN + 1], g[kMaxN + 1], gd[kMaxN + 1], J[kMaxN + 1][kMaxN + 1];
    // The scale of W: sum W at w (one substitution pass).
    for (int a = 0; a < k; ++a) l[a] = std::log(w[idx[a]]);
    if (!residual(l, g)) return false;
    double s = 0;
    for (int a = 0; a < k; ++a) s += std::exp(l[a] - g[a]);
    if (!(s > 0) || !std::isfinite(s)) return false;
    for (int a = 0; a < k; ++a) {
        l[a] += std::log(s);
        g[a] += std::log(s);
    }
    double r0 = 0;
    for (int a = 0; a < k; ++a) r0 = std::max(r0, std::fabs(g[a]));
    for (int b = 0; b < k; ++b) {
        const double h = 1e-7;
        l[b] += h;
        const bool ok = residual(l, gd);
        l[b] -= h;
        if (!ok) return false;
        for (int a = 0; a < k; ++a) J[a][b] = (gd[a] - g[a]) / h;
    }
    double d[kMaxN + 1];
    for (int a = 0; a < k; ++a) d[a] = -g[a];
    if (!solverdetail::SolveDense(J, d, k)) return false;
    double big = 0;
    for (int a = 0; a < k; ++a) big = std::max(big, std::fabs(d[a]));
    // (The step halved up to four times while it does not.)
    double lt[kMaxN + 1], f = big > 0.5 ? 0.5 / big : 1.0, r1 = INFINITY;
    for (int half = 0; half < 5 && !(r1 < r0); ++half, f *= 0.5) {
        for (int a = 0; a < k; ++a) lt[a] = l[a] + f * d[a];
        if (!residual(lt, gd)) return false;
        r1 = 0;
        for (int a = 0; a < k; ++a) r1 = std::max(r1, std::fabs(gd[a]));
    }
    if (!(r1 < r0)) return false;
    std::copy(lt, lt + k, l);
    double sum = 0;
    for (int a = 0; a < k; ++a) sum += std::exp(l[a]);
    for (int a = 0; a < k; ++a) w[idx[a]] = std::exp(l[a]) / sum;
    return true;
}

// phi-phi: the stationary point of the tangent-plane distance from the
// feed Z as a vapour at T and P nearest w (on entry; the point on return),
// by successive substitution W_i = z_i phiV_i(z) / phiL_i(w) with w on its
// liquid root; returns sum W - 1 (positive where the feed is unstable to
// w, zero at its dew point), NaN where it has none or runs onto the feed.
// At most passes passes; last: the change of ln w in the last.
double IncipientSum(ThermoState& st, double T, double P, const std::vector<double>& Z,
                    std::vector<double>& w, int passes = 5000, double* last = nullptr) {
    const int n = st.mix.NumComponents;
    const ModelState& m = st.models;
    Matrix<double> X(n, 1);
    for (int i = 1; i <= n; ++i) X(i, 0) = X(i, 1) = Z[i];
    std::vector<double> lnV, lnL, W(static_cast<std::size_t>(n) + 1, 0.0);
    double V = 0;
    if (EosPhaseLnFugacity(st, X, T, P, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n, 1, V,
                           lnV) != 0)
        return NAN;
    // Beside the critical point the substitution contracts slowly: every
    // fifth pass jumps along the dominant eigenvector (ln W += d l / (1 - l)).
    std::vector<double> step(static_cast<std::size_t>(n) + 1, 0.0);
    double sum = NAN;
    int flat = 0;
    for (int it = 1; it <= passes; ++it) {
        for (int i = 1; i <= n; ++i) X(i, 0) = X(i, 1) = w[i];
        if (EosPhaseLnFugacity(st, X, T, P, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n, 0, V,
                               lnL) != 0)
            return NAN;
        sum = 0;
        for (int i = 1; i <= n; ++i) {
            W[i] = Z[i] > 0 ? Z[i] * std::exp(lnV[i] - lnL[i]) : 0;
            sum += W[i];
        }
        if (!(sum > 0) || !std::isfinite(sum)) return NAN;
        double change = 0, apart = 0, dd = 0, dPrev = 0;
        for (int i = 1; i <= n; ++i) {
            const double d = w[i] > 0 && W[i] > 0 ? std::log(W[i] / sum / w[i]) : 0;
            change = std::max(change, std::fabs(d));
            dd += d * d;
            dPrev += d * step[i];
            step[i] = d;
            w[i] = W[i] / sum;
        }
        if (last) *last = change;
        if (it % 5 == 0 && dPrev > 0 && change > 1e-12) {
            const double lambda = std::min(dd / dPrev, 0.98);
            // Where it contracts slowly, a Newton step on the stationarity
            // itself, kept where it lowers the residual.
            // Where it neither lowers it, nor the passes change w by more
            // than 1e-11, w is as close as rounding lets it come.
            if (lambda > 0.5) {
                if (StationaryNewton(st, T, P, Z, lnV, w)) continue;
                if (change < 1e-11) break;
            }
            if (lambda > 0.3) {
                double s = 0;
                for (int i = 1; i <= n; ++i) {
                    w[i] *= std::exp(step[i] * lambda / (1 - lambda));
                    s += w[i];
                }
                for (int i = 1; i <= n; ++i) w[i] /= s;
            }
        }
        for (int i = 1; i <= n; ++i) apart = std::max(apart, std::fabs(w[i] - Z[i]));
        if (!(apart > 1e-6)) return NAN;
        if (change < 1e-13) break;
        // (Beside a critical point rounding keeps the change between 1e-13
        // and 1e-12: w as close as it comes.)
        flat = change < 1e-12 ? flat + 1 : 0;
        if (flat > 20) break;
    }
    return sum - 1;
}

// phi-phi dew temperature from a (incipient liquid wa) just below it, where
// sum W - 1 has been narrowed: a phase that forms with the larger molar
// volume is the vapour of the feed as a liquid (it boils on cooling): no
// dew point (0), unless it is a dense vapour of its own beside the critical
// point. The phases then settled; else those of a.
double IncipientDew(ThermoState& st, double P, const std::vector<double>& Z, double a,
                    const std::vector<double>& wa) {
    const int n = st.mix.NumComponents;
    std::vector<double> ln;
    double VL = 0, VV = 0;
    if (!PhaseLnPhi(st, a, P, wa, 0, ln, VL) || !PhaseLnPhi(st, a, P, Z, 1, ln, VV)) return 0;
    if (!(VL < VV) && !solverdetail::DenseVapourOfItsOwn(st, wa.data(), Z.data(), n, VL, VV, a))
        return 0;
    std::vector<double> K(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) K[i] = Z[i] > 0 ? Z[i] / wa[i] : 1e-300;
    double T = a, p = P;
    if (solverdetail::SettleSplit(st, SplitSought::T, Z, 1.0, T, p, K)) return T;
    // The narrowed phases themselves: x the incipient liquid, y the feed.
    st.work.LiquidComposition = wa;
    st.work.LiquidComposition[0] = 0;
    st.work.VapourComposition = Z;
    return a;
}

// phi-phi dew temperature beside the mixture's critical point, where the
// Newton steps from the stability test's trial fall onto the feed: the
// incipient liquid is followed upward in steps of 1 K from lo (start w)
// until it falls onto the feed or lies above the plane, and the dew point
// (sum W = 1) narrowed between; the phases of it are then settled. 0 where
// there is none.
double DewByIncipientLiquid(ThermoState& st, double P, const std::vector<double>& Z, double lo,
                            std::vector<double> w) {
    double a = lo, fa = IncipientSum(st, a, P, Z, w);
    if (!(fa > 0)) return 0;
    std::vector<double> wa = w;
    double b = 0, fb = NAN;
    for (double T = a + 1; T < a + 50; T += 1) {
        std::vector<double> wt = wa;
        const double f = IncipientSum(st, T, P, Z, wt);
        if (f > 0) {
            a = T;
            fa = f;
            wa = wt;
        } else {
            b = T;
            fb = f;
            break;
        }
    }
    if (!(b > 0)) return 0;
    // The bracket narrowed to 1e-7 K: by regula falsi (Illinois) where sum W
    // - 1 has a value at both ends, each point at least 4e-8 K inside; by
    // halves where the end above has none (the trial runs onto the feed).
    int side = 0;
    while (b - a > 1e-7) {
        double T = 0.5 * (a + b);
        if (std::isfinite(fb) && fb < 0)
            T = std::clamp((a * fb - b * fa) / (fb - fa), a + 4e-8, b - 4e-8);
        std::vector<double> wt = wa;
        const double f = IncipientSum(st, T, P, Z, wt);
        if (f > 0) {
            a = T;
            fa = f;
            wa = wt;
            if (side == 1) fb *= 0.5;
            side = 1;
        } else {
            b = T;
            fb = f;
            if (side == -1) fa *= 0.5;
            side = -1;
        }
    }
    return IncipientDew(st, P, Z, a, wa);
}


}  // namespace

namespace flashdetail {

// phi-phi dew temperature of the feed as a vapour at P, found by its
// stability: the feed is stable above the dew point and unstable below it,
// where the trial its tangent-plane test finds below the plane is the
// incipient liquid. A scan from the dew point of Wilson's K-values (steps
// of 10 %) brackets the highest temperature of instability, a bisection
// narrows it to 0.05 K, and Newton steps on the whole equilibrium from the
// incipient liquid at the unstable end settle the dew point inside the
// bracket. The searches above start from the feed's bubble point or from
// Wilson's K-values alone and miss a dew point with no bubble point below
// it (a gas over a liquid that hardly dissolves it) or one whose liquid
// Wilson does not know.
// liquidsOnly: P lies above the feed's closed envelope (no dew point of
// vapour and liquid): a liquid feed is in the gap, and for any other the
// incipient liquid is narrowed first.
// 0 where there is none; kFeedInMiscibilityGap where the feed is a liquid
// whose second liquid no step settles (above the closed envelope, any
// liquid feed).
float DewByStability(ThermoState& st, double P, const std::vector<double>& Z, bool liquidsOnly,
                     double* gapAt) {
    const int n = st.mix.NumComponents;
    std::vector<double> K;
    // Sum z_i / K_i(Wilson) = 1, by bisection of ln T on 10 ... 5000 K.
    auto wilsonSum = [&](double T) {
        if (!solverdetail::WilsonK(st, T, P, K)) return static_cast<double>(NAN);
        double s = 0;
        for (int i = 1; i <= n; ++i) s += Z[i] / K[i];
        return s - 1;
    };
    double a = 10, b = 5000;
    const double fa = wilsonSum(a), fb = wilsonSum(b);
    if (!std::isfinite(fa) || !std::isfinite(fb)) return 0;
    double T0 = std::sqrt(a * b);
    if (fa > 0 && fb < 0) {
        for (int it = 0; it < 60; ++it) {
            T0 = std::sqrt(a * b);
            (wilsonSum(T0) > 0 ? a : b) = T0;
        }
    }
    std::vector<double> trial, w;
    auto unstable = [&](double T, std::vector<double>& found) {
        return PhaseUnstableTrial(st, T, P, Z, true, found);
    };
    // No component of a fluid mixture here is a fluid below 20 K; the
    // scan ends there (its last step on 20 K itself).
    constexpr double kStep = 1.1, kTLow = 20, kTHigh = 3000;
    double lo = 0, hi = 0;  // unstable, stable
    if (unstable(T0, trial)) {
        lo = T0;
        for (double T = T0 * kStep; T <= kTHigh && hi == 0; T *= kStep) {
            if (unstable(T, w)) {
                lo = T;
                trial = w;
            } else {
                hi = T;
            }
        }
    } else {
        hi = T0;
        for (double T = std::max(T0 / kStep, kTLow); lo == 0 && hi > kTLow;
             T = std::max(T / kStep, kTLow)) {
            if (unstable(T, trial))
                lo = T;
            else
                hi = T;
        }
    }
    if (!(lo > 0) || !(hi > 0)) return 0;
    while (hi - lo > 0.05) {
        const double T = 0.5 * (lo + hi);
        if (unstable(T, w)) {
            lo = T;
            trial = w;
        } else {
            hi = T;
        }
    }
    if (static_cast<int>(trial.size()) <= n) return 0;
    // Above the feed's closed envelope no split of vapour and liquid lies on
    // the isobar: a feed that is a liquid where it first turns unstable on
    // cooling splits into two liquids. (Its second liquid is not settled:
    // the answer is the gap.)
    if (liquidsOnly && FeedIsLiquid(st, lo, P, Z)) {
        st.work.LiquidComposition = trial;
        st.work.VapourComposition = Z;
        if (gapAt) *gapAt = lo;
        return kFeedInMiscibilityGap;
    }
    // Starts: the trial, and beside the mixture's critical point (where the
    // test finds the incipient liquid only some kelvin below the dew point
    // and the lowest trial there may lie on the vapour's side of the feed)
    // its reflection 2 z - w through the feed.
    std::vector<double> mirror(static_cast<std::size_t>(n) + 1, 0.0);
    bool mirrored = true;
    for (int i = 1; i <= n; ++i) {
        mirror[i] = 2 * Z[i] - trial[i];
        mirrored = mirrored && mirror[i] > 0;
    }
    double best = 0;
    std::vector<double> bestK;
    // Above the feed's closed envelope the phase that forms is a second
    // liquid, mostly beside its critical point with the feed, where the
    // steps below fall onto the feed and the stability test finds the
    // incipient liquid only some tenths of a kelvin below its dew point:
    // first secant steps on sum W - 1 of the incipient liquid from lo
    // through the last two points below the dew point (which they approach
    // from below; halves once a point lies past it), to 1e-7 K.
    if (liquidsOnly) {
        std::vector<double> wa = trial;
        // (A point whose passes have not settled ends them: the search
        // below takes over.)
        constexpr int kPasses = 400;
        double last = INFINITY;
        double a = lo, fa = IncipientSum(st, a, P, Z, wa, kPasses, &last), aPrev = NAN,
               faPrev = NAN;
        if (!(last < 1e-9)) fa = NAN;
        double b = INFINITY, c = lo + 0.05;  // past the dew point; the next point
        bool narrowed = false;
        for (int it = 0; it < 40 && fa > 0 && !narrowed; ++it) {
            std::vector<double> wt = wa;
            last = INFINITY;
            const double fc = IncipientSum(st, c, P, Z, wt, kPasses, &last);
            if (std::isfinite(fc) && !(last < 1e-9)) break;
            if (fc > 0) {
                if (!(fc < fa)) break;
                aPrev = a;
                faPrev = fa;
                a = c;
                fa = fc;
                wa = wt;
            } else {
                b = c;
            }
            // The secant through the last two points below; halves where it
            // leaves the bracket.
            double next = std::isfinite(faPrev) ? a + fa * (a - aPrev) / (faPrev - fa) : NAN;
            narrowed = b - a <= 1e-7 || next - a < 1e-7;
            if (std::isfinite(b) && !(next > a && next < b)) next = 0.5 * (a + b);
            if (!(next > a)) break;
            c = std::min(next, a + 5.0);
        }
        if (narrowed) {
            const double T = IncipientDew(st, P, Z, a, wa);
            if (T > 0) {
                Flash(st).CloseBalance(Z, 1.0);
                return static_cast<float>(T);
            }
        }
    }
    for (const std::vector<double>* start : {&trial, &mirror}) {
        if (start == &mirror && !mirrored) continue;
        K.assign(static_cast<std::size_t>(n) + 1, 0.0);
        bool ok = true;
        for (int i = 1; i <= n && ok; ++i) {
            ok = (*start)[i] > 0;
            if (ok) K[i] = Z[i] > 0 ? Z[i] / (*start)[i] : 1e-300;
        }
        if (!ok) continue;
        // Newton steps from lo and from some kelvin above it (the
        // linearisation holds a few kelvin beside a critical point).
        double T = 0;
        std::vector<double> Ks;
        for (double above : {0.0, 3.0, 10.0}) {
            double Tn = lo + above, p = P;
            Ks = K;
            if (solverdetail::SettleSplit(st, SplitSought::T, Z, 1.0, Tn, p, Ks)) {
                T = Tn;
                break;
            }
            SplitPoint s;
            s.T = lo + above;
            s.p = P;
            s.eta = 1;
            s.K = K;
            if (solverdetail::SolveSplit(st, SplitSought::T, Z, s)) {
                T = s.T;
                Ks = s.K;
                break;
            }
        }
        if (!(T > 0)) continue;
        // The feed is unstable at lo: the dew point lies above it. It may
        // lie above hi too: where the incipient liquid lies little below the
        // plane the test's trials converge slowly and miss it, up to several
        // kelvin below the dew point.
        if (T > lo - 0.5 && T > best) {
            best = T;
            bestK = Ks;
        }
    }
    if (!(best > 0)) {
        for (const std::vector<double>* start : {&mirror, &trial}) {
            if (start == &mirror && !mirrored) continue;
            const double T = DewByIncipientLiquid(st, P, Z, lo, *start);
            if (T > 0) {
                Flash(st).CloseBalance(Z, 1.0);
                return static_cast<float>(T);
            }
        }
        // Beside a critical point of two liquids the incipient liquid comes
        // close to the feed and no step settles it; a liquid feed unstable
        // at lo splits all the same.
        if (!FeedIsLiquid(st, lo, P, Z)) return 0;
        st.work.LiquidComposition = trial;
        st.work.VapourComposition = Z;
        if (gapAt) *gapAt = lo;
        return kFeedInMiscibilityGap;
    }
    // Leave the phases of the dew point found in the work arrays.
    double T = best, p = P;
    if (!solverdetail::SettleSplit(st, SplitSought::T, Z, 1.0, T, p, bestK)) {
        SplitPoint s;
        s.T = best;
        s.p = P;
        s.eta = 1;
        s.K = bestK;
        if (!solverdetail::SolveSplit(st, SplitSought::T, Z, s)) return 0;
        T = s.T;
    }
    Flash(st).CloseBalance(Z, 1.0);
    return static_cast<float>(T);
}

}  // namespace flashdetail

}  // namespace thermo
