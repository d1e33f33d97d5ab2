// eta(V) of a feed at T and p: the secant iteration on the Rachford-Rice
// split function, its second tries from the bubble or dew point, the split
// with a stable liquid beside a binary's liquid gap, and (phi-phi) the
// split from the feed's stability test.
// In order: the secant with the phases substituted at each step (gamma-phi
// none above the feed's bubble pressure), closed by substitution
// (SolveSplit) or, gamma-phi, by Newton steps; where it ends nowhere,
// RetryEta (gamma-phi from the nearer of the bubble and dew points or from
// the liquid that forms first, phi-phi from Wilson's K-values, the feed's
// own two roots, the trial phases of the feed's stability test and
// Wilson's ln K scaled towards 1).
// A liquid in a gap: a binary's split with a stable liquid through the
// feed, else "in the gap" where two liquids and no vapour stand there. The
// split passes Checked. phi-phi, where none is found or none stands:
// StableSplit, Michelsen's stability test of the feed with several trials,
// then from each trial below its plane accelerated substitution and Newton
// steps, each split verified: a stable split, or "in the gap" for two
// liquids on one plane that no trial lies below; -1 for one phase. A split
// found whose liquid splits ("in the gap") gives way to a stable split of
// the same stage. Of two fluids of one root each the lighter is named the
// vapour.
#include "common/vapourmodels.h"
#include "flash_common.h"

namespace thermo {

using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseWork;
using solverdetail::SplitPoint;
using solverdetail::SplitSought;
using namespace flashdetail;

namespace flashdetail {

// K-values of the bubble point of the feed at T (pressure pb) carried to p
// (K ~ 1/p); false when there is none.
bool BubbleStartP(ThermoState& st, double T, const std::vector<double>& Z, double& pb,
                  SplitPoint& s) {
    WorkArrays& w = st.work;
    const int n = st.mix.NumComponents;
    double Tl = T, vl = 0, vv = 0;
    const std::vector<double> ys(static_cast<std::size_t>(n) + 1, 0.0);
    pb = BubblePointP(st, Tl, Z, 0.0, ys, w.Gamma, w.VapourCorr, w.KValues, vl, vv);
    if (!(pb > 0)) return false;
    s.K.assign(w.KValues.begin(), w.KValues.begin() + n + 1);
    for (int i = 1; i <= n; ++i) s.K[i] *= pb / s.p;
    return true;
}

}  // namespace flashdetail

namespace {

// gamma-phi dew pressure of the feed at T with the K-values of its liquid
// carried to p; false when there is none.
bool DewStartP(ThermoState& st, double T, const std::vector<double>& Z, double& pd, SplitPoint& s) {
    short status = 0, warn = 0;
    SetPurePropsAtT(st, T, status, warn);
    if (status != 0) return false;
    pd = DewPointP(st, T, Z);
    if (!(pd > 0)) return false;
    const int n = st.mix.NumComponents;
    s.K.assign(st.work.KValues.begin(), st.work.KValues.begin() + n + 1);
    for (int i = 1; i <= n; ++i) s.K[i] *= pd / s.p;
    return true;
}

// phi-phi: K_i = phi_i(liquid root) / phi_i(vapour root) of the feed at T
// and P; false where the equation has one root there (K all 1).
bool FeedRootsK(ThermoState& st, double T, double P, const std::vector<double>& Z,
                std::vector<double>& K) {
    const int n = st.mix.NumComponents;
    const ModelState& m = st.models;
    Matrix<double> X(n, 1);
    for (int i = 1; i <= n; ++i) X(i, 0) = X(i, 1) = Z[i];
    std::vector<double> lnL, lnV;
    double VL = 0, VV = 0;
    if (EosPhaseLnFugacity(st, X, T, P, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n, 0, VL,
                           lnL) != 0 ||
        EosPhaseLnFugacity(st, X, T, P, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n, 1, VV,
                           lnV) != 0)
        return false;
    K.assign(static_cast<std::size_t>(n) + 1, 0.0);
    double spread = 0;
    for (int i = 1; i <= n; ++i) {
        K[i] = std::exp(lnL[i] - lnV[i]);
        if (!(K[i] > 0) || !std::isfinite(K[i])) return false;
        spread = std::max(spread, std::fabs(lnL[i] - lnV[i]));
    }
    return spread > 1e-6;
}

// phi-phi: whether w at T and P is a liquid: the root of its lower Gibbs
// energy is dense (below twice the co-volume sum; a fluid near its critical
// point takes about four times it). mu (where given) gets ln(w_i phi_i) on
// that root.
bool DenseLiquid(ThermoState& st, double T, double P, const std::vector<double>& w,
                 std::vector<double>* mu = nullptr) {
    const int n = st.mix.NumComponents;
    const ModelState& m = st.models;
    const std::vector<double>& b = st.work.EosB0;
    if (static_cast<int>(b.size()) <= n || static_cast<int>(w.size()) <= n) return false;
    Matrix<double> X(n, 1);
    double bm = 0;
    for (int i = 1; i <= n; ++i) {
        X(i, 0) = X(i, 1) = w[i];
        bm += w[i] * b[i];
    }
    double best = INFINITY, Vbest = 0;
    std::vector<double> ln, lnBest;
    for (int ph : {0, 1}) {
        double V = 0;
        if (EosPhaseLnFugacity(st, X, T, P, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n, ph,
                               V, ln) != 0)
            continue;
        double g = 0;
        for (int i = 1; i <= n; ++i)
            if (w[i] > 0) g += w[i] * (std::log(w[i]) + ln[i]);
        if (std::isfinite(g) && g < best) {
            best = g;
            Vbest = V;
            lnBest = ln;
        }
    }
    if (!(std::isfinite(best) && bm > 0 && Vbest > 0 && Vbest < 2 * bm)) return false;
    if (mu) {
        mu->assign(static_cast<std::size_t>(n) + 1, -INFINITY);
        for (int i = 1; i <= n; ++i)
            if (w[i] > 0) (*mu)[i] = std::log(w[i]) + lnBest[i];
    }
    return true;
}

// phi-phi: a feed without a split that is a liquid and has a liquid trial
// phase below its tangent plane splits into two liquids: no vapour forms.
// The trials: that of the feed's stability test, and the phases a search
// for a split ended on (tried: beside a liquid critical point the test's
// trials settle too slowly to show a shallow gap).
bool FeedSplitsIntoLiquids(ThermoState& st, double T, double P, const std::vector<double>& Z,
                           const std::vector<std::vector<double>>& tried) {
    const int n = st.mix.NumComponents;
    std::vector<double> muZ, muW;
    if (st.models.PhiPhiConcept == 0 || !DenseLiquid(st, T, P, Z, &muZ)) return false;
    for (const std::vector<double>& w : tried) {
        if (static_cast<int>(w.size()) <= n) continue;
        double sum = 0, apart = 0;
        for (int i = 1; i <= n; ++i) {
            sum += w[i];
            apart = std::max(apart, std::fabs(w[i] - Z[i]));
        }
        if (!(std::fabs(sum - 1) < 1e-6) || !(apart > 1e-4) || !DenseLiquid(st, T, P, w, &muW))
            continue;
        double tpd = 0;
        for (int i = 1; i <= n; ++i)
            if (w[i] > 0) tpd += w[i] * (muW[i] - muZ[i]);
        if (tpd < -1e-8) return true;
    }
    std::vector<double> w;
    return PhaseUnstableTrial(st, T, P, Z, false, w) && DenseLiquid(st, T, P, w);
}

bool VapourCondenses(ThermoState& st, double T, double P, const std::vector<double>& Z,
                     std::vector<double>* liquid = nullptr);

// Second try of the isothermal flash. gamma-phi: only for a feed between
// its dew and bubble pressure at T, from the nearer of the two, or for a
// vapour that condenses below the dew pressure of the iteration (a liquid
// on the other side of a gap forms first), from that liquid; phi-phi
// from Wilson's K-values (where the phases are, only the solution can tell).
float RetryEta(ThermoState& st, double T, double P, const std::vector<double>& Z, double pb) {
    SplitPoint s;
    s.T = T;
    s.p = P;
    s.eta = 0.5;
    if (st.models.PhiPhiConcept != 0) {
        if (!solverdetail::WilsonK(st, T, P, s.K)) return -1;
    } else {
        if (!(pb > 0) || !(P < pb)) return -1;
        double pd = 0;
        SplitPoint dew = s;
        const bool dewOk = DewStartP(st, T, Z, pd, dew);
        std::vector<double> liquid;
        if (dewOk && !(P > pd)) {
            // A vapour below that dew pressure, unless it condenses all the
            // same: K_i = z_i / w_i of the liquid that forms.
            if (!VapourCondenses(st, T, P, Z, &liquid)) return -1;
            const int n = st.mix.NumComponents;
            s.K.assign(static_cast<std::size_t>(n) + 1, 0.0);
            for (int i = 1; i <= n; ++i) {
                if (!(liquid[i] > 0)) return -1;
                s.K[i] = Z[i] / liquid[i];
            }
            s.eta = 0.9;
        } else if (dewOk && std::log(P / pd) < std::log(pb / P)) {
            s = dew;
            s.eta = 0.9;
        } else {
            if (!BubbleStartP(st, T, Z, pb, s)) return -1;
            s.eta = 0.1;
        }
    }
    const SplitPoint start = s;
    if (solverdetail::SolveSplit(st, SplitSought::Eta, Z, s)) return static_cast<float>(s.eta);
    // phi-phi: Wilson's K-values know nothing of the mixture; a component
    // dilute in a liquid it does not mix with has a K-value far above
    // Wilson's. The feed's own liquid and vapour roots
    // give that start.
    if (st.models.PhiPhiConcept != 0) {
        // Near the critical point the substitution contracts too slowly to
        // settle in its passes: Newton steps from where it stopped.
        auto solve = [&](SplitPoint& sp) {
            const SplitPoint from = sp;
            if (solverdetail::SolveSplit(st, SplitSought::Eta, Z, sp)) return true;
            for (const SplitPoint* q : {static_cast<const SplitPoint*>(&sp), &from}) {
                double e = q->eta > 0 && q->eta < 1 ? q->eta : 0.5;
                std::vector<double> K = q->K;
                if (static_cast<int>(K.size()) > st.mix.NumComponents &&
                    solverdetail::SettleEta(st, Z, T, P, e, K)) {
                    Flash(st).CloseBalance(Z, e);
                    sp.eta = e;
                    sp.K = K;
                    return true;
                }
            }
            return false;
        };
        s = start;
        if (FeedRootsK(st, T, P, Z, s.K) && solve(s)) return static_cast<float>(s.eta);
        // Where the feed has one root (near a critical point), the trial
        // phase its stability test finds below the plane is the other
        // phase, vapour or liquid.
        const int n = st.mix.NumComponents;
        std::vector<double> w;
        for (bool vapour : {false, true}) {
            if (!PhaseUnstableTrial(st, T, P, Z, vapour, w)) continue;
            for (bool trialIsVapour : {true, false}) {
                s = start;
                bool ok = true;
                for (int i = 1; i <= n && ok; ++i) {
                    ok = Z[i] > 0 && w[i] > 0;
                    if (ok) s.K[i] = trialIsVapour ? w[i] / Z[i] : Z[i] / w[i];
                }
                if (ok && solve(s)) return static_cast<float>(s.eta);
            }
        }
        // Beside the critical point the K-values lie close to 1 and the
        // trial phases of the stability test settle too slowly to show the
        // split: Wilson's ln K, centred on the feed's mean (both sides of 1
        // where Wilson puts all K below 1), scaled down towards 1.
        double mean = 0;
        for (int i = 1; i <= n; ++i) mean += Z[i] * std::log(start.K[i]);
        for (double f : {0.3, 0.1, 0.03}) {
            s = start;
            for (int i = 1; i <= n; ++i) s.K[i] = std::exp(f * (std::log(start.K[i]) - mean));
            if (solve(s)) return static_cast<float>(s.eta);
        }
        return -1;
    }
    // gamma-phi: where the substitution moves away from the split (a liquid
    // far from ideal at low pressure), Newton steps from the same start.
    double e = start.eta;
    std::vector<double> K = start.K;
    if (st.models.PhiPhiConcept == 0 && solverdetail::SettleEta(st, Z, T, P, e, K)) {
        Flash(st).CloseBalance(Z, e);
        return static_cast<float>(e);
    }
    return -1;
}

// gamma-phi binary with a gap (XA < x2 < XB) at T: the split at T and P whose
// liquid lies outside the gap and whose tie line passes the feed. Its liquid
// has the bubble pressure P at T: sign changes on a grid of each branch,
// refined by regula falsi, then closed by the substitution of SolveSplit.
// -1 when there is none.
float StableSplitEta(ThermoState& st, double T, double P, const std::vector<double>& Z, double XA,
                     double XB) {
    WorkArrays& w = st.work;
    auto excess = [&](double x2, std::vector<double>& K) -> double {
        const std::vector<double> x{0.0, 1 - x2, x2}, ys(3, 0.0);
        double Tl = T, vl = 0, vv = 0;
        const double p = BubblePointP(st, Tl, x, 0.0, ys, w.Gamma, w.VapourCorr, w.KValues, vl, vv);
        if (!(p > 0)) return NAN;
        K.assign(w.KValues.begin(), w.KValues.begin() + 3);
        return p / P - 1;
    };
    constexpr double kEdge = 1e-7;
    constexpr int kGrid = 8;
    const double branches[2][2] = {{kEdge, XA - kEdge}, {XB + kEdge, 1 - kEdge}};
    std::vector<double> K;
    for (const auto& b : branches) {
        if (!(b[1] > b[0])) continue;
        double xPrev = b[0];
        double fPrev = excess(xPrev, K);
        for (int k = 1; k <= kGrid; ++k) {
            const double xk = b[0] + (b[1] - b[0]) * k / kGrid;
            const double fk = excess(xk, K);
            const double x0 = xPrev, f0 = fPrev;
            xPrev = xk;
            fPrev = fk;
            if (!std::isfinite(f0) || !std::isfinite(fk) || (f0 > 0) == (fk > 0)) continue;
            // Regula falsi (Illinois) between x0 and xk.
            double lo = x0, flo = f0, hi = xk, fhi = fk, xr = xk;
            int side = 0;
            for (int it = 0; it < 60 && hi - lo > 1e-13; ++it) {
                xr = (lo * fhi - hi * flo) / (fhi - flo);
                if (!(xr > lo && xr < hi)) xr = 0.5 * (lo + hi);
                const double fr = excess(xr, K);
                if (!std::isfinite(fr)) break;
                if (std::fabs(fr) < 1e-12) break;
                if ((fr > 0) == (flo > 0)) {
                    lo = xr;
                    flo = fr;
                    if (side == -1) fhi *= 0.5;
                    side = -1;
                } else {
                    hi = xr;
                    fhi = fr;
                    if (side == 1) flo *= 0.5;
                    side = 1;
                }
            }
            if (!std::isfinite(excess(xr, K))) continue;
            const double y2 = K[2] * xr / (K[1] * (1 - xr) + K[2] * xr);
            const double eta = (Z[2] - xr) / (y2 - xr);
            if (!(eta > 0 && eta < 1)) continue;
            SplitPoint s;
            s.T = T;
            s.p = P;
            s.eta = eta;
            s.K = K;
            if (!solverdetail::SolveSplit(st, SplitSought::Eta, Z, s)) continue;
            if (LiquidUnstable(st, T, w.LiquidComposition)) continue;
            return static_cast<float>(s.eta);
        }
    }
    return -1;
}

// gamma-phi: whether the feed as a vapour at T and P forms a liquid
// (Michelsen's test: substitution of trial liquids W_i = z_i / K_i(W), K_i =
// p0_i gamma_i(W) / (P Phi_i(z)), from Raoult's liquid and from liquids rich
// in each component; a trial below the tangent plane condenses).
bool VapourCondenses(ThermoState& st, double T, double P, const std::vector<double>& Z,
                     std::vector<double>* liquid) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    short status = 0, warn = 0;
    SetPurePropsAtT(st, T, status, warn);
    if (status != 0) return true;
    std::vector<double> phi, corr(static_cast<std::size_t>(n) + 1, 1.0), g;
    // The vapour correction as CalcKValues takes it: none for the ideal gas.
    if (common::RealVapour(st.models.VapourModel)) {
        double vv = 0;
        CalcVapourPhi(st, T, P, w.VirialB, Z, phi, vv, status);
        if (status == 0 && CalcVapourCorrection(st, phi, T, P, corr) != 0) return true;
    }
    std::vector<std::vector<double>> trials;
    std::vector<double> W(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) W[i] = w.P0[i] > 0 ? Z[i] * P / w.P0[i] : 0;
    trials.push_back(W);
    for (int k = 1; k <= n; ++k) {
        for (int i = 1; i <= n; ++i) W[i] = i == k ? 0.98 : 0.02 * Z[i];
        trials.push_back(W);
    }
    for (std::vector<double>& t : trials) {
        for (int it = 0; it < 200; ++it) {
            double s = 0;
            for (int i = 1; i <= n; ++i) s += t[i];
            if (!(s > 0) || !std::isfinite(s)) break;
            std::vector<double> xs(static_cast<std::size_t>(n) + 1, 0.0);
            for (int i = 1; i <= n; ++i) xs[i] = t[i] / s;
            CalcGamma(st, T, xs, g, status);
            if (status != 0) break;
            // Modified tangent-plane distance 1 + sum W_i (ln(W_i K_i / z_i) - 1).
            double tm = 1, change = 0;
            for (int i = 1; i <= n; ++i) {
                const double K = w.P0[i] * g[i] / (P * corr[i]);
                if (!(K > 0) || !(Z[i] > 0)) continue;
                if (t[i] > 0) tm += t[i] * (std::log(t[i] * K / Z[i]) - 1);
                const double v = Z[i] / K;
                change = std::max(change, std::fabs(v - t[i]));
                t[i] = v;
            }
            if (!std::isfinite(tm)) break;
            if (tm < -1e-10) {
                if (liquid) *liquid = xs;
                return true;
            }
            if (change < 1e-12) break;
        }
    }
    return false;
}

}  // namespace

namespace flashdetail {

// Z, T and P as CalcEtaFromTP has checked them.
float EtaFromTP(ThermoState& st, double T, double P, const std::vector<double>& Z) {
    Flash f(st);
    short status = 0;
    double pb = 0;
    if (!f.phiPhi) {
        // A liquid above its bubble pressure does not split. A real-gas
        // vapour model at such a pressure has liquid-like roots whose
        // K-values give splits of a compressed liquid that do not exist.
        WorkArrays& w = st.work;
        double Tl = T, vl = 0, vv = 0;
        static const std::vector<double> noVapour;  // a start of the phi-phi concept only
        pb = BubblePointP(st, Tl, Z, 0.0, noVapour, w.Gamma, w.VapourCorr, w.KValues, vl, vv);
        if (pb > 0 && P > pb) return -1;
    }
    // The bubble pressure of a mixture (no component alone) comes with the
    // pure-component data at T in place.
    const bool pureAtT = pb > 0 && std::none_of(Z.begin() + 1, Z.begin() + f.n + 1,
                                                [](double v) { return v == 1.0; });
    f.IdealFeedAt(Z, T, status, pureAtT);
    // phi-phi needs no vapour pressure: a component above its critical
    // temperature has none and is part of the mixture all the same.
    if (f.phiPhi) status = 0;
    if (status != 0) return -1;
    double eta = 0.5, step = 0, FPrev = 0;
    int iter = 0;
    bool first = true;
    do {
        ++iter;
        if (f.phiPhi && !f.EvalPhases(T, P)) {
            first = false;
            break;
        }
        if (status != 0) return -1;  // the activity model failed
        const double F = f.Split(Z, P, eta);
        if (!std::isfinite(F) || !SecantStep(iter, 0.001, F, FPrev, step)) {
            first = false;
            break;
        }
        eta += step;
        FPrev = F;
        if (eta < 0)
            eta = 0.1;
        else if (eta > 1)
            eta = 0.9;
        if (!f.LiquidUpdate(Z, P, eta) || !f.VapourUpdate(T, P, status)) {
            first = false;
            break;
        }
    } while (!(std::fabs(step / eta) < 1e-7) && iter <= 100);
    if (status != 0) return -1;
    if (first && iter <= 100 && f.Converged(Z, T, P, eta)) {
        if (f.Closed(Z, eta)) return InsideZeroOne(eta);
        // The secant stops with the phases up to 1e-5 off the equilibrium:
        // a few substitutions from its K-values close it.
        if (!f.phiPhi) {
            double e = eta;
            if (f.Polish(Z, T, P, e)) return InsideZeroOne(e);
        }
        WorkArrays& w = st.work;
        const std::vector<double> x = w.LiquidComposition, y = w.VapourComposition;
        SplitPoint s;
        s.T = T;
        s.p = P;
        s.eta = eta;
        s.K.assign(static_cast<std::size_t>(f.n) + 1, 0.0);
        for (int i = 1; i <= f.n; ++i) s.K[i] = x[i] > 0 ? y[i] / x[i] : 0;
        if (solverdetail::SolveSplit(st, SplitSought::Eta, Z, s)) return InsideZeroOne(s.eta);
        // phi-phi: phases that do not lead back to an equilibrium were none
        // (see ConfirmSplit); try again from Wilson's K-values.
        if (!f.phiPhi) {
            // Where the substitution moves away from the split (a liquid
            // far from ideal at low pressure), Newton steps settle it.
            double e = eta;
            for (int i = 1; i <= f.n; ++i) s.K[i] = x[i] > 0 ? y[i] / x[i] : 0;
            if (solverdetail::SettleEta(st, Z, T, P, e, s.K)) {
                f.CloseBalance(Z, e);
                return InsideZeroOne(e);
            }
            w.LiquidComposition = x;
            w.VapourComposition = y;
            return static_cast<float>(eta);
        }
    }
    // gamma-phi: a secant that has not settled in its steps (K-values near
    // 1 beside an azeotrope) may have come close: Newton steps from there.
    if (!f.phiPhi && first && iter > 100 && eta > 0 && eta < 1) {
        WorkArrays& w = st.work;
        std::vector<double> K(static_cast<std::size_t>(f.n) + 1, 0.0);
        bool ok = true;
        for (int i = 1; i <= f.n && ok; ++i) {
            ok = w.LiquidComposition[i] > 0 && w.VapourComposition[i] > 0;
            if (ok) K[i] = w.VapourComposition[i] / w.LiquidComposition[i];
        }
        double e = eta;
        if (ok && solverdetail::SettleEta(st, Z, T, P, e, K)) {
            f.CloseBalance(Z, e);
            return InsideZeroOne(e);
        }
    }
    const float e = RetryEta(st, T, P, Z, pb);
    if (e < 0) return -1;
    return InsideZeroOne(e);
}

float EtaFromTPGap(ThermoState& st, double T, double P, const std::vector<double>& Feed,
                   ThreePhaseRec* ThreePhase) {
    if (ThreePhase) *ThreePhase = ThreePhaseRec{};
    if (!FeedOk(st, Feed) || !(T > 0) || !(P > 0)) return -1;
    const std::vector<double> Z = solverdetail::Normalised(Feed, st.mix.NumComponents);
    const float eta = EtaFromTP(st, T, P, Z);
    if (eta < 0 &&
        FeedSplitsIntoLiquids(st, T, P, Z, {st.work.LiquidComposition, st.work.VapourComposition}))
        return kFeedInMiscibilityGap;
    if (!FeedInGap(st, T, eta >= 0 ? st.work.LiquidComposition : Z)) return eta;
    if (st.mix.NumComponents != 2) {
        // A feed without a split that stays a vapour is no liquid at all.
        if (eta < 0 && !VapourCondenses(st, T, P, Z)) return -1;
        return kFeedInMiscibilityGap;
    }
    double XA = 0, XB = 0;
    if (!BinaryLiquidGap(st, T, XA, XB)) return eta;
    const float e = StableSplitEta(st, T, P, Z, XA, XB);
    if (e > 0) return InsideZeroOne(e);
    // Two liquids and no vapour at or above the three-phase pressure at T.
    ThreePhaseRec r;
    if (BinaryThreePhaseAtT(st, T, r) && P >= r.P && XA <= Z[2] && Z[2] <= XB) {
        if (ThreePhase) *ThreePhase = ThreePhaseRec{true, T, P, XA, XB, 0.0, false};
        return kFeedInMiscibilityGap;
    }
    return -1;
}

// phi-phi: the stable split of a feed that the iteration, its retries and
// the check leave without one: beside a three-phase line the iteration
// settles on a split of a metastable liquid, beside a critical point its
// phases stop short of equal fugacities. Starts in order: the phases the
// search ended on (Newton steps only); each trial phase of the feed's
// stability test that ends below its plane (the feed on the root of its
// lower Gibbs energy; Wilson's vapour- and liquid-like trials, trials
// across a binary, nearly pure components), the trial the vapour and the
// feed the liquid and the other way round. Each start: the accelerated
// substitution, then Newton steps on the equal fugacities and the balance
// from where it stopped, to the rounding of ln phi. Every split passes
// VerifySplit; one whose plane a trial phase lies below (the split of a
// metastable liquid) gives that trial as a further start beside each of
// its phases; where no trial lies below the plane of a split of two dense
// liquids, that split is the stable state: "in the gap". -1 where no start
// leads to a stable split, the work arrays then as they came.
float StableSplit(ThermoState& st, double T, double P, const std::vector<double>& Z,
                  SplitVolumes* volumes) {
    constexpr int kMaxStarts = 24;
    constexpr double kSamePhase = 1e-6;
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    const std::vector<double> xIn = w.LiquidComposition, yIn = w.VapourComposition;
    struct Start {
        std::vector<double> x, y;
        bool newtonOnly;
    };
    auto apart = [&](const std::vector<double>& a, const std::vector<double>& b, double by) {
        if (static_cast<int>(a.size()) <= n || static_cast<int>(b.size()) <= n) return false;
        double d = 0;
        for (int i = 1; i <= n; ++i) d = std::max(d, std::fabs(a[i] - b[i]));
        return d > by;
    };
    std::vector<Start> starts;
    if (apart(xIn, yIn, kSamePhase)) starts.push_back({xIn, yIn, true});
    bool tested = false;
    std::vector<std::vector<double>> refused;  // liquids of splits a trial lies below
    for (std::size_t k = 0; k < static_cast<std::size_t>(kMaxStarts); ++k) {
        if (k == starts.size() && !tested) {
            tested = true;
            std::vector<std::vector<double>> trials;
            FeedUnstableTrials(st, T, P, Z, trials);
            for (const std::vector<double>& t : trials) {
                starts.push_back({Z, t, false});
                starts.push_back({t, Z, false});
            }
            // Beside a critical point the feed lies 1e-9 RT and less below
            // its plane, which no trial resolves: Newton steps from Wilson's
            // ln K, centred on the feed's mean, scaled towards 1.
            std::vector<double> KW;
            if (trials.empty() && solverdetail::WilsonK(st, T, P, KW)) {
                double mean = 0;
                for (int i = 1; i <= n; ++i) mean += Z[i] * std::log(KW[i]);
                for (double f : {0.3, 0.1, 0.03}) {
                    std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
                    for (int i = 1; i <= n; ++i)
                        y[i] = Z[i] * std::exp(f * (std::log(KW[i]) - mean));
                    starts.push_back({Z, y, true});
                }
            }
        }
        if (k >= starts.size()) break;
        const Start s0 = starts[k];
        SplitPoint sp;
        sp.T = T;
        sp.p = P;
        sp.K.assign(static_cast<std::size_t>(n) + 1, 1.0);
        bool ok = true;
        for (int i = 1; i <= n && ok; ++i) {
            if (!(Z[i] > 0)) continue;
            ok = s0.x[i] > 0 && s0.y[i] > 0;
            if (ok) sp.K[i] = s0.y[i] / s0.x[i];
        }
        sp.eta = 0.5;
        if (!ok || !solverdetail::RachfordRiceEta(Z, sp.K, n, sp.eta)) continue;
        sp.eta = std::clamp(sp.eta, 1e-3, 1 - 1e-3);
        bool settled = !s0.newtonOnly && solverdetail::SolveSplit(st, SplitSought::Eta, Z, sp);
        if (!settled) {
            double e = sp.eta > 0 && sp.eta < 1 ? sp.eta : 0.5;
            std::vector<double> K = sp.K;
            settled = solverdetail::SettleEta(st, Z, T, P, e, K, true);
            if (settled) {
                Flash(st).CloseBalance(Z, e);
                sp.eta = e;
            }
        }
        if (!settled) continue;
        SplitVolumes vol;
        const SplitVerdict v = VerifySplit(st, T, P, sp.eta, Z, &vol);
        if (v == SplitVerdict::Stable) {
            if (volumes) *volumes = vol;
            return InsideZeroOne(sp.eta);
        }
        if (v != SplitVerdict::LiquidSplits && v != SplitVerdict::VapourUnstable) continue;
        const std::vector<double> x = w.LiquidComposition, y = w.VapourComposition;
        if (std::any_of(refused.begin(), refused.end(),
                        [&](const std::vector<double>& r) { return !apart(r, x, kSamePhase); }))
            continue;
        refused.push_back(x);
        std::vector<std::vector<double>> more;
        PhaseUnstableTrials(st, T, P, x, more);
        // Two liquids on one plane with no trial below it: the stable state
        // is that split, and no vapour forms.
        if (v == SplitVerdict::LiquidSplits && more.empty() && DenseLiquid(st, T, P, x) &&
            DenseLiquid(st, T, P, y))
            return kFeedInMiscibilityGap;
        for (const std::vector<double>& t : more)
            for (const std::vector<double>* kept : {&y, &x}) {
                starts.push_back({*kept, t, false});
                starts.push_back({t, *kept, false});
            }
    }
    w.LiquidComposition = xIn;
    w.VapourComposition = yIn;
    return -1;
}

}  // namespace flashdetail

float CalcEtaFromTP(ThermoState& st, double T, double P, const std::vector<double>& Feed,
                    ThreePhaseRec* ThreePhase) {
    const float eta = EtaFromTPGap(st, T, P, Feed, ThreePhase);
    SplitVolumes volumes;
    float r = eta >= 0 ? Checked(st, eta, -1, SplitSought::Eta, T, P, eta, Feed, &volumes) : eta;
    // phi-phi: no split found or none stood: the split from the feed's
    // stability test.
    if (r == -1 && st.models.PhiPhiConcept != 0 && FeedOk(st, Feed) && T > 0 && P > 0)
        r = StableSplit(st, T, P, solverdetail::Normalised(Feed, st.mix.NumComponents), &volumes);
    // A split found whose liquid splits: where a stable split of the feed
    // lies elsewhere, that is the answer, not the gap.
    if (r == kFeedInMiscibilityGap && eta >= 0 && st.models.PhiPhiConcept != 0) {
        const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
        const float s =
            StableSplit(st, T, P, solverdetail::Normalised(Feed, st.mix.NumComponents), &volumes);
        if (s > 0 && s < 1) {
            r = s;
        } else {
            st.work.LiquidComposition = x;
            st.work.VapourComposition = y;
        }
    }
    if (!(r > 0 && r < 1) || !NamedAgainstDensity(st, T, P, &volumes)) return r;
    // The same split with the lighter fluid the vapour.
    std::swap(st.work.LiquidComposition, st.work.VapourComposition);
    return InsideZeroOne(1.0 - r);
}

}  // namespace thermo
