// T-p-eta(V) calculations of a feed: secant iterations on the Rachford-Rice
// split function with a successive substitution of the phase compositions.
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/vapourmodels.h"
#include "composition.h"
#include "eos_phase.h"
#include "flash_split.h"
#include "solvers.h"
#include "thermo/arrays.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/pureprops.h"

namespace thermo {

using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseWork;
using solverdetail::SplitPoint;
using solverdetail::SplitSought;

namespace {

struct Flash {
    ThermoState& st;
    int n;
    bool phiPhi;
    EosPhaseWork ew;
    double VL = 0, VV = 0;

    explicit Flash(ThermoState& s)
        : st(s),
          n(s.mix.NumComponents),
          phiPhi(s.models.PhiPhiConcept != 0),
          ew(phiPhi ? EosPhaseWork(n) : EosPhaseWork()) {
        WorkArrays& w = st.work;
        for (auto* v : {&w.Gamma, &w.VapourCorr, &w.KValues, &w.PhiV}) EnsureSize(*v, n);
    }

    // Ideal liquid and vapour: gamma = 1, no vapour correction.
    void IdealCorrections() {
        for (int i = 1; i <= n; ++i) {
            st.work.Gamma[i] = 1;
            st.work.VapourCorr[i] = 1;
        }
    }

    // Both phases the feed z, ideal, with the pure-component data at T
    // (pureAtT: they are in place already).
    void IdealFeedAt(const std::vector<double>& z, double T, short& status, bool pureAtT = false) {
        IdealCorrections();
        st.work.LiquidComposition = z;
        st.work.VapourComposition = z;
        short warn = 0;
        status = 0;
        if (!pureAtT) SetPurePropsAtT(st, T, status, warn);
    }

    // phi-phi: both phases at T, p with the current x and y.
    bool EvalPhases(double T, double p) {
        Matrix<double>& pc = st.work.PhaseComposition;
        for (int i = 1; i <= n; ++i) {
            pc(i, 0) = st.work.LiquidComposition[i];
            pc(i, 1) = st.work.VapourComposition[i];
        }
        return EosEvalPhase(st, ew, 0, T, p, VL) && EosEvalPhase(st, ew, 1, T, p, VV);
    }

    // Rachford-Rice split function at p and eta; Scale (when given) gets the
    // sum of the magnitudes of its terms.
    double Split(const std::vector<double>& z, double p, double eta,
                 double* Scale = nullptr) const {
        const WorkArrays& w = st.work;
        double F = 0, S = 0;
        for (int i = 1; i <= n; ++i) {
            double term;
            if (phiPhi) {
                const double d = ew.phiL[i] - ew.phiV[i];
                term = z[i] * d / (ew.phiV[i] + eta * d);
            } else {
                const double num = w.P0[i] * w.Gamma[i];
                const double pf = p * w.VapourCorr[i];
                term = z[i] * (num - pf) / (pf + eta * (num - pf));
            }
            F += term;
            S += std::fabs(term);
        }
        if (Scale) *Scale = S;
        return F;
    }

    bool LiquidUpdate(const std::vector<double>& z, double p, double eta) {
        WorkArrays& w = st.work;
        std::vector<double>& x = w.LiquidComposition;
        double s = 0;
        for (int i = 1; i <= n; ++i) {
            if (phiPhi) {
                x[i] = z[i] * ew.phiV[i] / (ew.phiV[i] + eta * (ew.phiL[i] - ew.phiV[i]));
            } else {
                const double pf = p * w.VapourCorr[i];
                x[i] = pf * z[i] / (pf + eta * (w.P0[i] * w.Gamma[i] - pf));
            }
            s += x[i];
        }
        if (!(s != 0) || !std::isfinite(s)) return false;
        for (int i = 1; i <= n; ++i) x[i] /= s;
        return true;
    }

    // gamma-phi: both phases from one set of K-values (P0, Gamma, VapourCorr).
    bool ConsistentPhases(const std::vector<double>& z, double p, double eta) {
        WorkArrays& w = st.work;
        std::vector<double>& x = w.LiquidComposition;
        std::vector<double>& y = w.VapourComposition;
        y.resize(static_cast<std::size_t>(n) + 1);
        double sx = 0, sy = 0;
        for (int i = 1; i <= n; ++i) {
            const double K = w.P0[i] * w.Gamma[i] / (p * w.VapourCorr[i]);
            x[i] = z[i] / (1 + eta * (K - 1));
            y[i] = K * x[i];
            w.KValues[i] = K;
            sx += x[i];
            sy += y[i];
        }
        if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx + sy)) return false;
        for (int i = 1; i <= n; ++i) {
            x[i] /= sx;
            y[i] /= sy;
        }
        return true;
    }

    // The temperature enters through P0 (32-bit, steps of about 6e-8) or
    // the phase evaluation of the previous iterate, so the split function
    // stays at 1e-9..1e-8 when the step test is met: the phase of the larger
    // fraction is kept and the other follows from the material balance,
    // which leaves the equilibrium within that precision.
    void CloseBalance(const std::vector<double>& z, double eta) {
        std::vector<double>& x = st.work.LiquidComposition;
        std::vector<double>& y = st.work.VapourComposition;
        if (eta >= 0.5) {
            for (int i = 1; i <= n; ++i) y[i] = (z[i] - (1 - eta) * x[i]) / eta;
        } else if (eta > 0) {
            for (int i = 1; i <= n; ++i) x[i] = (z[i] - eta * y[i]) / (1 - eta);
        }
    }

    // Largest |(1 - eta) x_i + eta y_i - z_i| of the phases in the work arrays.
    double BalanceError(const std::vector<double>& z, double eta) const {
        const std::vector<double>& x = st.work.LiquidComposition;
        const std::vector<double>& y = st.work.VapourComposition;
        if (static_cast<int>(x.size()) <= n || static_cast<int>(y.size()) <= n) return INFINITY;
        double e = 0;
        for (int i = 1; i <= n; ++i)
            e = std::max(e, std::fabs((1 - eta) * x[i] + eta * y[i] - z[i]));
        return std::isfinite(e) ? e : INFINITY;
    }

    // A small step alone is no solution: the split function with the
    // K-values of the final phases must vanish (relative to its terms, which
    // carry the 32-bit precision of P0) and the phases must close the
    // material balance. phi-phi evaluates both phases once more for that.
    // Two phases of one volume root (phi-phi, K = 1 for all) are one phase:
    // they fulfil both tests with any eta.
    bool Converged(const std::vector<double>& z, double T, double p, double eta) {
        constexpr double kTol = 1e-5;
        if (phiPhi && !EvalPhases(T, p)) return false;
        double scale = 0;
        const double F = Split(z, p, eta, &scale);
        if (phiPhi) {
            double lnK = 0;
            for (int i = 1; i <= n; ++i)
                if (z[i] > 0) lnK = std::max(lnK, std::fabs(std::log(ew.phiL[i] / ew.phiV[i])));
            if (!(lnK > 1e-5)) return false;
        }
        return std::fabs(F) <= kTol * std::max(scale, 1.0) && BalanceError(z, eta) <= kTol;
    }

    bool VapourUpdate(double T, double p, short& status) {
        WorkArrays& w = st.work;
        std::vector<double>& y = w.VapourComposition;
        if (phiPhi) {
            y.resize(static_cast<std::size_t>(n) + 1);
            for (int i = 1; i <= n; ++i) y[i] = w.LiquidComposition[i] * ew.phiL[i] / ew.phiV[i];
        } else {
            CalcKValues(st, T, p, w.VirialB, w.LiquidComposition, w.Gamma, w.PhiV, w.VapourCorr,
                        w.KValues, y, status);
        }
        double s = 0;
        for (int i = 1; i <= n; ++i) s += y[i];
        if (!(s != 0) || !std::isfinite(s)) return false;
        for (int i = 1; i <= n; ++i) y[i] /= s;
        vapourSum = s;
        return true;
    }

    // gamma-phi: the phases of the last update are in equilibrium with the
    // K-values of the liquid (sum K x = 1) and close the balance to 1e-10.
    bool Closed(const std::vector<double>& z, double eta) const {
        return !phiPhi && std::fabs(vapourSum - 1) < 1e-10 && BalanceError(z, eta) < 1e-10;
    }

    // Newton steps on the Rachford-Rice equation in eta with the K-values
    // in KValues from a start next to its root, until a step falls below
    // 1e-14. False where a step leaves (0, 1) or `steps` do not get there.
    bool RachfordRiceNewton(const std::vector<double>& z, double& eta, int steps) const {
        const std::vector<double>& K = st.work.KValues;
        for (int it = 0; it < steps; ++it) {
            double g = 0, dg = 0;
            for (int i = 1; i <= n; ++i) {
                const double k1 = K[i] - 1, t = k1 / (1 + eta * k1);
                g += z[i] * t;
                dg -= z[i] * t * t;
            }
            const double step = -g / dg;
            const double next = eta + step;
            if (!(next > 0 && next < 1)) return false;
            eta = next;
            if (std::fabs(step) < 1e-14) return true;
        }
        return false;
    }

    // x_i = z_i / (1 + eta (K_i - 1)), y_i = K_i x_i from KValues, normalised.
    void PhasesOfK(const std::vector<double>& z, double eta) {
        WorkArrays& w = st.work;
        std::vector<double>& x = w.LiquidComposition;
        std::vector<double>& y = w.VapourComposition;
        const std::vector<double>& K = w.KValues;
        double sx = 0, sy = 0;
        for (int i = 1; i <= n; ++i) {
            x[i] = z[i] / (1 + eta * (K[i] - 1));
            y[i] = K[i] * x[i];
            sx += x[i];
            sy += y[i];
        }
        for (int i = 1; i <= n; ++i) {
            x[i] /= sx;
            y[i] /= sy;
        }
    }

    // gamma-phi: substitutions from the K-values of the last update (those
    // of the liquid in the work array): each pass solves Rachford-Rice in
    // eta with them, takes the phases and the model's K-values of the new
    // liquid. Settled when these move y = K x by less than 1e-10; the phases
    // are then those of the new K-values (eta by Newton from the last root).
    // Where the passes contract slowly (a flat bubble-point curve),
    // every second pass jumps along the dominant eigenvector:
    // ln K += d lambda / (1 - lambda). False where it does not settle in a
    // few passes (the general substitution takes over).
    bool Polish(const std::vector<double>& z, double T, double p, double& eta) {
        constexpr int kMaxPass = 6;
        WorkArrays& w = st.work;
        std::vector<double>& x = w.LiquidComposition;
        std::vector<double>& y = w.VapourComposition;
        std::vector<double>& K = w.KValues;
        // One buffer: the secant's x and y (given back where this fails),
        // the K-values and the ln K steps of the previous pass.
        const std::size_t m = static_cast<std::size_t>(n) + 1;
        polishBuffer.assign(4 * m, 0.0);
        const auto xSaved = polishBuffer.begin(), ySaved = xSaved + m, kPrev = ySaved + m,
                   dPrev = kPrev + m;
        std::copy(x.begin(), x.begin() + n + 1, xSaved);
        std::copy(y.begin(), y.begin() + n + 1, ySaved);
        const double eta0 = eta;
        for (int pass = 0; pass < kMaxPass; ++pass) {
            if (!RachfordRiceNewton(z, eta, 8) && !solverdetail::RachfordRiceEta(z, K, n, eta))
                break;
            if (!(eta > 0 && eta < 1)) break;
            PhasesOfK(z, eta);
            std::copy(K.begin(), K.begin() + n + 1, kPrev);
            // y gets K x of the model, rewritten by the phases below.
            short status = 0;
            CalcKValues(st, T, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, K, y, status);
            if (status != 0) break;
            double change = 0;
            for (int i = 1; i <= n; ++i)
                change = std::max(change, std::fabs(K[i] - kPrev[i]) * x[i]);
            if (!std::isfinite(change)) break;
            if (change < 1e-10) {
                if (!RachfordRiceNewton(z, eta, 2)) break;
                PhasesOfK(z, eta);
                return true;
            }
            double dd = 0, dPrevD = 0;
            for (int i = 1; i <= n; ++i) {
                const double d = std::log(K[i] / kPrev[i]);
                dd += d * d;
                dPrevD += d * dPrev[i];
                dPrev[i] = d;
            }
            if (pass % 2 == 1 && dPrevD > 0) {
                const double lambda = std::min(dd / dPrevD, 0.98);
                if (lambda > 0.3)
                    for (int i = 1; i <= n; ++i) K[i] *= std::exp(dPrev[i] * lambda / (1 - lambda));
            }
        }
        eta = eta0;
        std::copy(xSaved, xSaved + n + 1, x.begin());
        std::copy(ySaved, ySaved + n + 1, y.begin());
        return false;
    }

    double vapourSum = 0;  // sum of y before the normalisation of the last update
    std::vector<double> polishBuffer;
};

// A fraction strictly between 0 and 1 as a 32-bit number.
float InsideZeroOne(double eta) {
    return std::clamp(static_cast<float>(eta), std::numeric_limits<float>::min(),
                      std::nextafter(1.0f, 0.0f));
}

// gamma-phi: a split lies at or below the bubble pressure of the feed (at or
// above its bubble temperature); beyond it a real-gas vapour model has
// liquid-like roots whose splits do not exist. The margin is the precision of
// the bubble point itself. v is the sought p or T, bubble that of the feed.
bool BeyondBubblePoint(const ThermoState& st, SplitSought what, double v, double bubble) {
    constexpr double kBubbleMargin = 1e-6;
    if (st.models.PhiPhiConcept != 0) return false;
    return what == SplitSought::P ? v > bubble * (1 + kBubbleMargin)
                                  : v < bubble * (1 - kBubbleMargin);
}

// How far the settling step may move a result before it counts as another
// split: from an iterated result (its step tests leave it within a few
// 1e-3 K), and per step of the phi-phi continuation along eta(V), whose
// steps are halved down to kContinuationMinStep.
constexpr double kSettleShiftT = 0.5;       // K
constexpr double kSettleShiftP = 1e-3;      // relative
constexpr double kContinuationShiftT = 50;  // K
constexpr double kContinuationShiftLnP = 1;
constexpr double kContinuationMinStep = 1e-4;

bool FeedOk(const ThermoState& st, const std::vector<double>& z) {
    const int n = st.mix.NumComponents;
    return n >= 2 && solverdetail::CompositionOk(z, n);
}

// Secant step on u; false when it has no value (equal split functions).
bool SecantStep(int iter, double first, double F, double FPrev, double& step) {
    if (iter == 1) {
        step = first;
        return true;
    }
    if (F == FPrev) return false;
    step = -step * F / (F - FPrev);
    return std::isfinite(step);
}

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

// phi-phi: ln phi of the mixture w at T and P on the given root (0 liquid,
// 1 vapour) and its molar volume; false where the equation gives none.
bool PhaseLnPhi(ThermoState& st, double T, double P, const std::vector<double>& w, int phase,
                std::vector<double>& lnPhi, double& V) {
    const int n = st.mix.NumComponents;
    const ModelState& m = st.models;
    Matrix<double> X(n, 1);
    for (int i = 1; i <= n; ++i) X(i, 0) = X(i, 1) = w[i];
    return EosPhaseLnFugacity(st, X, T, P, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n, phase,
                              V, lnPhi) == 0;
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
    // dilute in a liquid it does not mix with (water in a hydrocarbon) has
    // a K-value far above Wilson's. The feed's own liquid and vapour roots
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

}  // namespace

namespace {

// The secant iteration of the pressure flash; pBubble gets the bubble
// pressure of the feed at T (0 when there is none).
float FirstTryP(ThermoState& st, double T, double EtaV, const std::vector<double>& Z,
                double& pBubble) {
    Flash f(st);
    const int n = f.n;
    WorkArrays& w = st.work;
    short status = 0;
    f.IdealFeedAt(Z, T, status);
    if (!f.phiPhi && status != 0) return 0;  // a vapour pressure or Phi0 is missing
    std::vector<double> ys(static_cast<std::size_t>(n) + 1, 1.0 / (n - 1));
    ys[0] = 0;
    ys[1] = 0;
    double Tl = T, vl = 0, vv = 0;
    double p = BubblePointP(st, Tl, Z, 0.0, ys, w.Gamma, w.VapourCorr, w.KValues, vl, vv);
    if (!(p > 0)) return 0;
    pBubble = p;
    if (f.phiPhi && !f.EvalPhases(T, p)) return 0;
    int iter = 0;
    double step = 0, FPrev = 0;
    do {
        ++iter;
        const double F = f.Split(Z, p, EtaV);
        if (!std::isfinite(F) || !SecantStep(iter, 0.01, F, FPrev, step)) return 0;
        p += step;
        FPrev = F;
        if (!(p > 0) || !std::isfinite(p)) return 0;
        if (f.phiPhi && !f.EvalPhases(T, p)) return 0;
        if (!f.LiquidUpdate(Z, p, EtaV)) return 0;
        if (!f.VapourUpdate(T, p, status) || status != 0) return 0;
    } while (!(std::fabs(step / p) < 1e-11) && iter <= 500);
    if (iter > 500 || !f.Converged(Z, T, p, EtaV)) return 0;
    if (BeyondBubblePoint(st, SplitSought::P, p, pBubble)) return 0;
    return static_cast<float>(p);
}

// The secant iteration of the temperature flash; TBubble gets the bubble
// temperature of the feed at P (0 when there is none).
float FirstTryT(ThermoState& st, double P, double EtaV, const std::vector<double>& Z,
                double& TStart, const std::vector<double>& YStart, double& TBubble) {
    Flash f(st);
    const int n = f.n;
    WorkArrays& w = st.work;
    w.LiquidComposition = Z;
    w.VapourComposition.assign(YStart.size(), 0.0);
    if (!f.phiPhi) f.IdealCorrections();
    short warn = 0;
    double vl = 0, vv = 0;
    const std::vector<double> feed = w.LiquidComposition;
    double T = BubblePointT(st, P, feed, TStart, YStart, warn, w.KValues, vl, vv);
    if (!(T > 0)) return 0;
    TBubble = T;
    w.VapourComposition.resize(static_cast<std::size_t>(n) + 1, 0.0);
    int iter = 0;
    double step = 0, FPrev = 0;
    short status = 0;
    do {
        ++iter;
        if (f.phiPhi) {
            if (!f.EvalPhases(T, P)) return 0;
        } else {
            SetPurePropsAtT(st, T, status, warn);
            if (status != 0) return 0;
            CalcGamma(st, T, w.LiquidComposition, w.Gamma, status);
            if (status != 0) return 0;
        }
        const double F = f.Split(Z, P, EtaV);
        if (!std::isfinite(F) || !SecantStep(iter, 0.1, F, FPrev, step)) return 0;
        T += step;
        FPrev = F;
        if (!(T > 0) || !std::isfinite(T)) return 0;
        if (!f.LiquidUpdate(Z, P, EtaV)) return 0;
        if (!f.VapourUpdate(T, P, status) || status != 0) return 0;
    } while (!(std::fabs(step / T) < 1e-8) && iter <= 500);
    if (iter > 500) return 0;
    SetPurePropsAtT(st, T, status, warn);
    // The last vapour update ran with the vapour pressures of the previous
    // temperature: take both phases once more from one set of K-values at
    // the result, so that they belong to T and close the material balance.
    if (!f.phiPhi) {
        if (status != 0) return 0;
        CalcGamma(st, T, w.LiquidComposition, w.Gamma, status);
        if (status != 0 || !f.ConsistentPhases(Z, P, EtaV)) return 0;
    }
    if (!f.Converged(Z, T, P, EtaV) || BeyondBubblePoint(st, SplitSought::T, T, TBubble)) return 0;
    f.CloseBalance(Z, EtaV);
    return static_cast<float>(T);
}

// phi-phi: the secant iterations can end on phases that satisfy their
// tests without being an equilibrium (both on one branch of the cubic far
// from the two-phase region). The substitution from the phases they left
// must come back to the same state; it also closes the equilibrium.
bool ConfirmSplit(ThermoState& st, SplitSought what, double T, double p, double EtaV,
                  const std::vector<double>& Z) {
    if (st.models.PhiPhiConcept == 0) return true;
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    const std::vector<double> x = w.LiquidComposition, y = w.VapourComposition;
    SplitPoint s;
    s.T = T;
    s.p = p;
    s.eta = EtaV;
    s.K.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) s.K[i] = x[i] > 0 ? y[i] / x[i] : 0;
    const double u = what == SplitSought::T ? T : p;
    if (solverdetail::SolveSplit(st, what, Z, s)) {
        const double v = what == SplitSought::T ? s.T : s.p;
        if (std::fabs(v - u) <= 1e-6 * u) {
            short status = 0, warn = 0;
            SetPurePropsAtT(st, T, status, warn);
            return true;
        }
    }
    return false;
}

// Start of a second try at T: gamma-phi the bubble point of the feed (pb)
// or, for eta of 0.5 and more, its dew point; phi-phi Wilson's K-values.
bool PressureStart(ThermoState& st, double T, double EtaV, const std::vector<double>& Z,
                   double pBubble, SplitPoint& s) {
    s.T = T;
    s.eta = EtaV;
    s.p = pBubble > 0 ? pBubble : common::kAtm;
    if (st.models.PhiPhiConcept != 0) return solverdetail::WilsonK(st, T, s.p, s.K);
    if (!(pBubble > 0)) return false;
    const int n = st.mix.NumComponents;
    if (EtaV >= 0.5) {
        short status = 0, warn = 0;
        SetPurePropsAtT(st, T, status, warn);
        if (status != 0) return false;
        const double pd = DewPointP(st, T, Z);
        if (pd > 0) {
            s.p = pd;
            s.K.assign(st.work.KValues.begin(), st.work.KValues.begin() + n + 1);
            return true;
        }
    }
    return BubbleStartP(st, T, Z, s.p, s);
}

float RetryP(ThermoState& st, double T, double EtaV, const std::vector<double>& Z, double pBubble) {
    SplitPoint s;
    if (!PressureStart(st, T, EtaV, Z, pBubble, s)) return 0;
    if (!solverdetail::SolveSplit(st, SplitSought::P, Z, s)) return 0;
    if (BeyondBubblePoint(st, SplitSought::P, s.p, pBubble)) return 0;
    return static_cast<float>(s.p);
}

float RetryT(ThermoState& st, double P, double EtaV, const std::vector<double>& Z, double TBubble) {
    const int n = st.mix.NumComponents;
    SplitPoint s;
    s.p = P;
    s.eta = EtaV;
    if (st.models.PhiPhiConcept != 0) {
        s.T = TBubble;
        if (!(s.T > 0))
            for (int i = 1; i <= n; ++i) s.T += Z[i] * st.mix.CriticalTemperature[i];
        if (!solverdetail::WilsonK(st, s.T, P, s.K)) return 0;
    } else {
        if (!(TBubble > 0)) return 0;
        WorkArrays& w = st.work;
        if (EtaV >= 0.5) {
            const double Td = DewPointT(st, P, Z, 0);
            if (Td > 0) {
                s.T = Td;
                s.K.assign(w.KValues.begin(), w.KValues.begin() + n + 1);
            }
        }
        if (s.K.empty()) {
            double t = TBubble, vl = 0, vv = 0;
            short warn = 0;
            const std::vector<double> ys(static_cast<std::size_t>(n) + 1, 0.0);
            s.T = BubblePointT(st, P, Z, t, ys, warn, w.KValues, vl, vv);
            if (!(s.T > 0)) return 0;
            s.K.assign(w.KValues.begin(), w.KValues.begin() + n + 1);
        }
    }
    if (!solverdetail::SolveSplit(st, SplitSought::T, Z, s)) return 0;
    if (BeyondBubblePoint(st, SplitSought::T, s.T, TBubble)) return 0;
    short status = 0, warn = 0;
    SetPurePropsAtT(st, s.T, status, warn);
    return static_cast<float>(s.T);
}

}  // namespace

namespace {

// gamma-phi: the liquid of a split, or a feed without one at its bubble
// point, decides whether the feed lies in a miscibility gap.
bool FeedInGap(ThermoState& st, double T, const std::vector<double>& x) {
    return st.models.PhiPhiConcept == 0 && T > 0 && LiquidUnstable(st, T, x);
}

// Whether the three-phase state takes up the feed with this eta(V): the
// liquid part (z - eta y3) / (1 - eta) lies between the two liquids.
bool ThreePhaseTakesFeed(const ThreePhaseRec& r, double EtaV, const std::vector<double>& Z) {
    if (!r.Known) return true;  // nothing to test it by
    if (!(EtaV < 1)) return false;
    const double xl = (Z[2] - EtaV * r.YV) / (1 - EtaV);
    return r.XA <= xl && xl <= r.XB;
}

// The answer of a flash at given eta(V) from its search's result (a split
// when > 0): result itself or, where the liquid at T is unstable,
// kFeedInMiscibilityGap with the three-phase state findThreePhase gives a
// binary. A binary without a split is in the gap only where that state takes
// up the feed; elsewhere there is no result (0).
template <class FindThreePhase>
float GapVerdict(ThermoState& st, float result, double T, double EtaV, const std::vector<double>& Z,
                 ThreePhaseRec* ThreePhase, FindThreePhase findThreePhase) {
    const bool split = result > 0;
    if (!FeedInGap(st, T, split ? st.work.LiquidComposition : Z)) return result;
    ThreePhaseRec r;
    if (st.mix.NumComponents == 2) findThreePhase(r);
    if (!split && !ThreePhaseTakesFeed(r, EtaV, Z)) return 0;
    if (ThreePhase) *ThreePhase = r;
    return kFeedInMiscibilityGap;
}

}  // namespace

namespace {

// phi-phi third try: from the bubble point of the feed (T sought at P, or p
// at T) along eta(V) to the given one, Newton steps on the whole
// equilibrium at each; where a step does not settle (the phases fall onto
// one), it is halved. Near the mixture's critical line the substitutions of
// the first two tries run onto the trivial solution from the bubble point
// and from Wilson's K-values. bubble: the first tries' bubble point (0:
// none), a start.
float Continued(ThermoState& st, SplitSought what, double T, double P, double EtaV,
                const std::vector<double>& Z, double bubble) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    const bool byT = what == SplitSought::T;
    if (!(EtaV >= 0) || (byT && !(bubble > 0))) return 0;
    double vl = 0, vv = 0;
    const std::vector<double> ys(static_cast<std::size_t>(n) + 1, 0.0);
    if (byT) {
        double t = bubble;
        short warn = 0;
        T = BubblePointT(st, P, Z, t, ys, warn, w.KValues, vl, vv);
    } else {
        P = BubblePointP(st, T, Z, bubble, ys, w.Gamma, w.VapourCorr, w.KValues, vl, vv);
    }
    if (!(T > 0) || !(P > 0)) return 0;
    std::vector<double> K(w.KValues.begin(), w.KValues.begin() + n + 1), Kn;
    // The first step settles the bubble point itself (eta(V) = 0).
    double eta = 0, step = 0.25;
    bool settled = false;
    while (!settled || eta < EtaV) {
        const double next = settled ? std::min(EtaV, eta + step) : 0.0;
        double Tn = T, pn = P;
        Kn = K;
        if (solverdetail::SettleSplit(st, what, Z, next, Tn, pn, Kn) &&
            (byT ? std::fabs(Tn - T) < kContinuationShiftT
                 : std::fabs(std::log(pn / P)) < kContinuationShiftLnP)) {
            eta = next;
            T = Tn;
            P = pn;
            K = Kn;
            if (settled) step = std::min(0.25, 1.5 * step);
            settled = true;
        } else {
            step *= 0.5;
            if (!settled || step < kContinuationMinStep) return 0;
        }
    }
    Flash(st).CloseBalance(Z, EtaV);
    return static_cast<float>(byT ? T : P);
}

// gamma-phi: the iterations stop on the step of T (or p); near the dew point
// the phases then still move. Newton steps on the whole equilibrium settle
// them. A settled value further from the iterated one than kSettleShiftT
// (kSettleShiftP of p), or none, leaves the result as it was.
float Settled(ThermoState& st, SplitSought what, double T, double P, double EtaV,
              const std::vector<double>& Z) {
    const bool byT = what == SplitSought::T;
    const float found = static_cast<float>(byT ? T : P);
    if (st.models.PhiPhiConcept != 0) return found;
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    const std::vector<double> x = w.LiquidComposition, y = w.VapourComposition;
    if (static_cast<int>(x.size()) <= n || static_cast<int>(y.size()) <= n ||
        static_cast<int>(w.KValues.size()) <= n)
        return found;
    std::vector<double> K(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) K[i] = x[i] > 0 && y[i] > 0 ? y[i] / x[i] : w.KValues[i];
    double Ts = T, ps = P;
    if (solverdetail::SettleSplit(st, what, Z, EtaV, Ts, ps, K) &&
        (byT ? std::fabs(Ts - T) < kSettleShiftT : std::fabs(ps - P) < kSettleShiftP * P)) {
        Flash(st).CloseBalance(Z, EtaV);
        return static_cast<float>(byT ? Ts : ps);
    }
    w.LiquidComposition = x;
    w.VapourComposition = y;
    short status = 0, warn = 0;
    SetPurePropsAtT(st, T, status, warn);
    return found;
}

// gamma-phi: a split at eta(V) whose liquid stays one phase, T sought at P
// or p at T, from the liquids beside the unstable liquid of the split found
// at T and P (GapStartLiquids) and their K-values there, by Newton steps
// on the whole equilibrium. The answer may lie far from that split (the
// water-rich liquid of n-hexane / water boils 9 K above the hexane-rich
// one); that it is an equilibrium with a stable liquid is checked. 0 when
// there is none.
float StableSplit(ThermoState& st, SplitSought what, double T, double P, double EtaV,
                  const std::vector<double>& Z) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    // Newton steps from T, p and K; the split when its liquid stays one phase.
    auto settle = [&](double Ts, double ps, std::vector<double>& K) -> float {
        if (!solverdetail::SettleSplit(st, what, Z, EtaV, Ts, ps, K) ||
            LiquidUnstable(st, Ts, w.LiquidComposition))
            return 0;
        Flash(st).CloseBalance(Z, EtaV);
        return static_cast<float>(what == SplitSought::T ? Ts : ps);
    };
    const std::vector<double> unstable = w.LiquidComposition;
    for (const std::vector<double>& x0 : GapStartLiquids(st, T, unstable, Z)) {
        short status = 0, warn = 0;
        SetPurePropsAtT(st, T, status, warn);
        if (status != 0) return 0;
        std::vector<double> yl;
        CalcKValues(st, T, P, w.VirialB, x0, w.Gamma, w.PhiV, w.VapourCorr, w.KValues, yl, status);
        if (status != 0) continue;
        std::vector<double> K(w.KValues.begin(), w.KValues.begin() + n + 1);
        const float r = settle(T, P, K);
        if (r > 0) return r;
    }
    // Mostly vapour: from the stable dew point of the feed at P (where the
    // liquid lies close to a gap edge that moves with T, the edge at T is
    // no start).
    if (what == SplitSought::T && EtaV >= 0.5) {
        const float Td = DewPointT(st, P, Z, 0);
        if (Td > 0) {
            std::vector<double> K(w.KValues.begin(), w.KValues.begin() + n + 1);
            return settle(Td, P, K);
        }
    }
    return 0;
}

// gamma-phi: a split whose liquid is unstable is none; the vapour may be in
// equilibrium with the liquid on the other side of the gap. The same where
// the searches found no split (result 0) and the feed itself splits at T
// and P (the feed's bubble point). The result of StableSplit where there is one, else
// result (its phases in the work arrays) for the verdict on the gap.
float StableOrFound(ThermoState& st, SplitSought what, float result, double T, double P,
                    double EtaV, const std::vector<double>& Z) {
    const bool split = result > 0;
    if (!(T > 0) || !(P > 0) || !FeedInGap(st, T, split ? st.work.LiquidComposition : Z))
        return result;
    const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
    if (!split) st.work.LiquidComposition = Z;
    const float s = StableSplit(st, what, T, P, EtaV, Z);
    if (s > 0) return s;
    st.work.LiquidComposition = x;
    st.work.VapourComposition = y;
    return result;
}

// The split of a feed at eta 0 and T: the feed as the liquid at its bubble
// pressure, the vapour of that bubble point. 0 where there is none.
// The feed as the liquid of its bubble point, the vapour Z K (KValues)
// normalised, in the work arrays; false where the K-values give none.
bool FeedAsBubbleLiquid(ThermoState& st, const std::vector<double>& Z) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
    double s = 0;
    for (int i = 1; i <= n; ++i) s += Z[i] * w.KValues[i];
    if (!(s > 0) || !std::isfinite(s)) return false;
    for (int i = 1; i <= n; ++i) y[i] = Z[i] * w.KValues[i] / s;
    w.LiquidComposition = Z;
    w.VapourComposition = y;
    return true;
}

float BubbleSplitP(ThermoState& st, double T, const std::vector<double>& Z) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    const std::vector<double> none(static_cast<std::size_t>(n) + 1, 0.0);
    double Tl = T, vl = 0, vv = 0;
    const double p = BubblePointP(st, Tl, Z, 0.0, none, w.Gamma, w.VapourCorr, w.KValues, vl, vv);
    if (!(p > 0) || !FeedAsBubbleLiquid(st, Z)) return 0;
    return static_cast<float>(p);
}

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

// phi-phi: the stationary point of the tangent-plane distance from the
// feed Z as a vapour at T and P nearest w (on entry; the point on return),
// by successive substitution W_i = z_i phiV_i(z) / phiL_i(w) with w on its
// liquid root; returns sum W - 1 (positive where the feed is unstable to
// w, zero at its dew point), NaN where it has none or runs onto the feed.
double IncipientSum(ThermoState& st, double T, double P, const std::vector<double>& Z,
                    std::vector<double>& w) {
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
    for (int it = 1; it <= 5000; ++it) {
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
        if (it % 5 == 0 && dPrev > 0 && change > 1e-12) {
            const double lambda = std::min(dd / dPrev, 0.98);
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
    }
    return sum - 1;
}

// phi-phi dew temperature beside the mixture's critical point, where the
// Newton steps from the stability test's trial fall onto the feed: the
// incipient liquid is followed upward in steps of 1 K from lo (start w)
// until it falls onto the feed or lies above the plane, and the dew point
// (sum W = 1) bisected between; the phases of it are then settled. 0 where
// there is none.
double DewByIncipientLiquid(ThermoState& st, double P, const std::vector<double>& Z, double lo,
                            std::vector<double> w) {
    const int n = st.mix.NumComponents;
    double a = lo;
    if (!(IncipientSum(st, a, P, Z, w) > 0)) return 0;
    std::vector<double> wa = w;
    double b = 0;
    for (double T = a + 1; T < a + 50; T += 1) {
        std::vector<double> wt = wa;
        if (IncipientSum(st, T, P, Z, wt) > 0) {
            a = T;
            wa = wt;
        } else {
            b = T;
            break;
        }
    }
    if (!(b > 0)) return 0;
    while (b - a > 1e-7) {
        const double T = 0.5 * (a + b);
        std::vector<double> wt = wa;
        if (IncipientSum(st, T, P, Z, wt) > 0) {
            a = T;
            wa = wt;
        } else {
            b = T;
        }
    }
    // A phase that forms with the larger molar volume is the vapour of the
    // feed as a liquid (it boils on cooling): no dew point, unless it is a
    // dense vapour of its own beside the critical point.
    std::vector<double> ln;
    double VL = 0, VV = 0;
    if (!PhaseLnPhi(st, a, P, wa, 0, ln, VL) || !PhaseLnPhi(st, a, P, Z, 1, ln, VV)) return 0;
    if (!(VL < VV) && !solverdetail::DenseVapourOfItsOwn(st, wa.data(), Z.data(), n, VL, VV, a))
        return 0;
    std::vector<double> K(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) K[i] = Z[i] > 0 ? Z[i] / wa[i] : 1e-300;
    double T = a, p = P;
    if (solverdetail::SettleSplit(st, SplitSought::T, Z, 1.0, T, p, K)) return T;
    // The bisected phases themselves: x the incipient liquid, y the feed.
    st.work.LiquidComposition = wa;
    st.work.LiquidComposition[0] = 0;
    st.work.VapourComposition = Z;
    return a;
}

// phi-phi dew temperature of the feed as a vapour at P, found by its
// stability: the feed is stable above the dew point and unstable below it,
// where the trial its tangent-plane test finds below the plane is the
// incipient liquid. A scan from the dew point of Wilson's K-values (steps
// of 10 %) brackets the highest temperature of instability, a bisection
// narrows it to 0.05 K, and Newton steps on the whole equilibrium from the
// incipient liquid at the unstable end settle the dew point inside the
// bracket. The searches above start from the feed's bubble point or from
// Wilson's K-values alone and miss a dew point with no bubble point below
// it (water under nitrogen) or one whose liquid Wilson does not know.
// 0 where there is none; kFeedInMiscibilityGap where the feed is a liquid
// whose second liquid no step settles.
float DewByStability(ThermoState& st, double P, const std::vector<double>& Z) {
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
        // plane the test's trials converge slowly and miss it, up to a few
        // kelvin below the dew point (water / n-hexane at 10 MPa: 574.5
        // against 577.36 K; n-decane / nitrogen at 10 MPa: 593.7 against
        // 602.5 K).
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

// The split of a feed at eta 0 and P: the feed as the liquid at its bubble
// temperature (from TStart), the vapour of that bubble point. 0 where there
// is none.
float BubbleSplitT(ThermoState& st, double P, const std::vector<double>& Z, double TStart) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    const std::vector<double> none(static_cast<std::size_t>(n) + 1, 0.0);
    double t = TStart, vl = 0, vv = 0;
    short warn = 0;
    const double T = BubblePointT(st, P, Z, t, none, warn, w.KValues, vl, vv);
    if (!(T > 0) || !FeedAsBubbleLiquid(st, Z)) return 0;
    return static_cast<float>(T);
}

}  // namespace

namespace {

SplitVerdict SettledVerdict(ThermoState& st, float result, SplitSought what, double T, double P,
                            double EtaV, const std::vector<double>& Z, double& u);

float PFromTEta(ThermoState& st, double T, double EtaV, const std::vector<double>& Feed,
                ThreePhaseRec* ThreePhase) {
    if (ThreePhase) *ThreePhase = ThreePhaseRec{};
    if (!FeedOk(st, Feed) || !(T > 0)) return 0;
    const std::vector<double> Z = solverdetail::Normalised(Feed, st.mix.NumComponents);
    double pBubble = 0;
    float p = FirstTryP(st, T, EtaV, Z, pBubble);
    if (!(p > 0 && ConfirmSplit(st, SplitSought::P, T, p, EtaV, Z)))
        p = RetryP(st, T, EtaV, Z, pBubble);
    if (!(p > 0) && st.models.PhiPhiConcept != 0)
        p = Continued(st, SplitSought::P, T, 0, EtaV, Z, pBubble);
    // At eta 0 the split is the feed's bubble point. Beside the critical
    // point, where the vapour is the denser phase, the iterations above may
    // miss the pressure the bubble point found.
    if (!(p > 0) && EtaV == 0 && pBubble > 0 && st.models.PhiPhiConcept != 0)
        p = BubbleSplitP(st, T, Z);
    if (p > 0) p = Settled(st, SplitSought::P, T, p, EtaV, Z);
    // (Without a split no pressure to start from: above the feed's bubble
    // pressure a real-gas vapour model has liquid-like roots.)
    const float stable = StableOrFound(st, SplitSought::P, p, T, p, EtaV, Z);
    if (stable != p) return stable;
    return GapVerdict(st, p, T, EtaV, Z, ThreePhase,
                      [&](ThreePhaseRec& r) { BinaryThreePhaseAtT(st, T, r); });
}

float TFromPEta(ThermoState& st, double P, double EtaV, const std::vector<double>& Feed,
                double& TStart, const std::vector<double>& YStart, ThreePhaseRec* ThreePhase) {
    if (ThreePhase) *ThreePhase = ThreePhaseRec{};
    if (!FeedOk(st, Feed) || !(P > 0)) return 0;
    const std::vector<double> Z = solverdetail::Normalised(Feed, st.mix.NumComponents);
    double TBubble = 0;
    float T = FirstTryT(st, P, EtaV, Z, TStart, YStart, TBubble);
    if (!(T > 0 && ConfirmSplit(st, SplitSought::T, T, P, EtaV, Z)))
        T = RetryT(st, P, EtaV, Z, TBubble);
    if (!(T > 0) && st.models.PhiPhiConcept != 0)
        T = Continued(st, SplitSought::T, 0, P, EtaV, Z, TBubble);
    if (!(T > 0) && st.models.PhiPhiConcept != 0 && EtaV >= 1) {
        T = DewByStability(st, P, Z);
        if (T == kFeedInMiscibilityGap) return T;
    }
    // A liquid feed at its "dew point" is at the edge of a gap of two
    // liquids, unless the feed as a vapour condenses first, on cooling from
    // above, at a higher temperature (nitrogen with ethane at 1 MPa: 195 K,
    // where the iterations found the feed a liquid at 84 K).
    if (T > 0 && st.models.PhiPhiConcept != 0 && EtaV >= 1 && FeedIsLiquid(st, T, P, Z)) {
        const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
        const float Td = DewByStability(st, P, Z);
        if (Td > T && !FeedIsLiquid(st, Td, P, Z)) {
            T = Td;
        } else {
            st.work.LiquidComposition = x;
            st.work.VapourComposition = y;
        }
    }
    if (T > 0 && st.models.PhiPhiConcept != 0 && EtaV >= 1 && FeedIsLiquid(st, T, P, Z)) {
        double u = 0;
        return SettledVerdict(st, T, SplitSought::T, T, P, EtaV, Z, u) ==
                       SplitVerdict::NoEquilibrium
                   ? 0
                   : kFeedInMiscibilityGap;
    }

    // At eta 0 the split is the feed's bubble point (as for the pressure):
    // beside the critical point (a CO2-rich liquid at 10 MPa) the
    // iterations above may miss the temperature the bubble point found.
    if (!(T > 0) && EtaV == 0 && TBubble > 0 && st.models.PhiPhiConcept != 0)
        T = BubbleSplitT(st, P, Z, TBubble);
    if (T > 0) T = Settled(st, SplitSought::T, T, P, EtaV, Z);
    const float stable = StableOrFound(st, SplitSought::T, T, T > 0 ? T : TBubble, P, EtaV, Z);
    if (stable != T) return stable;
    const double TTest = T > 0 ? T : TBubble;
    return GapVerdict(st, T, TTest, EtaV, Z, ThreePhase,
                      [&](ThreePhaseRec& r) { BinaryThreePhaseAtP(st, P, TTest, r); });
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

// The material balance of the phases in the work arrays closed at eta, each
// component in the phase that holds most of it: a trace in the other phase
// (water at 1e-16 in a vapour of methane over its liquid) keeps its value,
// where taking a whole phase from the balance would round it away.
void CloseBalanceKeepingTraces(ThermoState& st, const std::vector<double>& z, double eta) {
    std::vector<double>& x = st.work.LiquidComposition;
    std::vector<double>& y = st.work.VapourComposition;
    if (!(eta > 0 && eta < 1)) return;
    for (int i = 1; i <= st.mix.NumComponents; ++i) {
        if ((1 - eta) * x[i] >= eta * y[i])
            x[i] = (z[i] - eta * y[i]) / (1 - eta);
        else
            y[i] = (z[i] - (1 - eta) * x[i]) / eta;
    }
}

// Illinois regula falsi on the bracket [a, b] of g (ga, gb of opposite
// signs; Ka, Kb the flash's K-values at the ends, as g gives them), until
// |b - a| is within abs + rel |b|, g comes within hit of 0, g has no value
// or the steps run out; the narrowed bracket on return.
template <class G>
void NarrowBracket(G& g, double& a, double& ga, std::vector<double>& Ka, double& b, double& gb,
                   std::vector<double>& Kb, double abs, double rel, int steps, double hit) {
    int side = 0;
    for (int it = 0; it < steps && std::fabs(b - a) > abs + rel * b; ++it) {
        double c = (a * gb - b * ga) / (gb - ga);
        if (!(c > std::min(a, b) && c < std::max(a, b))) c = 0.5 * (a + b);
        std::vector<double> Kc;
        const double gc = g(c, Kc);
        if (!std::isfinite(gc)) break;
        if ((gc > 0) == (ga > 0)) {
            a = c, ga = gc, Ka = Kc;
            if (side == -1) gb *= 0.5;
            side = -1;
        } else {
            b = c, gb = gc, Kb = Kc;
            if (side == 1) ga *= 0.5;
            side = 1;
        }
        // The flash gives eta(V) as a 32-bit number.
        if (std::fabs(gc) < hit) break;
    }
}

// The edge of the two-phase range between a split at in (g gin, K-values
// Kin) and a point without one at out, approached by bisection of g; where
// a split on the far side of 0 turns up, close(in, gin, Kin, m, gm, Km)
// gives the answer of that bracket. 0 where none does within steps.
template <class G, class Close>
float EdgeBisection(G& g, double in, double gin, std::vector<double> Kin, double out, int steps,
                    Close close) {
    std::vector<double> Km;
    for (int it = 0; it < steps; ++it) {
        const double m = 0.5 * (in + out);
        const double gm = g(m, Km);
        if (!std::isfinite(gm))
            out = m;
        else if ((gm > 0) == (gin > 0))
            in = m, gin = gm, Kin = Km;
        else
            return close(in, gin, Kin, m, gm, Km);
    }
    return 0;
}

bool NamedAgainstDensity(ThermoState& st, double T, double P);

// phi-phi: the pressure at which the isothermal flash of the feed at T
// gives eta(V), where the searches from the feed's bubble point and from
// Wilson's K-values find none (no bubble point: a light gas above its
// critical temperature beside a liquid that hardly evaporates). eta(V)
// of the flash on a grid of ln p from high to low pressure, each change
// of side bracketed and closed by regula falsi; where a pressure without
// a split lies next to one whose eta(V) is on the far side, the edge of
// the two-phase range between them is approached by bisection. Newton
// steps on the whole equilibrium from the flash's phases settle the
// result. Each pressure found goes to accept (the check of the result,
// which gives it back or 0); one it turns away (two liquids of a light gas
// pressed into its own liquid, eta(V) the feed's fraction there too) lets
// the scan go on to lower pressures. Beside a mixture critical point
// eta(V) need not move monotonically towards the edge of the two-phase
// range, so every edge is approached. 0 where nothing is accepted.
template <class Accept>
float ScannedP(ThermoState& st, double T, double EtaV, const std::vector<double>& Z,
               Accept accept) {
    constexpr double kHighP = 1e5, kLowP = 1e-3;  // kPa
    constexpr int kPerDecade = 4, kEdgeSteps = 24, kFalsiSteps = 60;
    constexpr double kHit = 1e-7;
    if (st.models.PhiPhiConcept == 0 || !(EtaV > 0 && EtaV < 1) || !(T > 0)) return 0;
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    // eta(V) - EtaV at ln p; NAN without a split. K gets the flash's K-values.
    // Beside a critical point the flash may call either of two fluids the
    // vapour, and which one changes with p (water with 5 % n-octane at
    // 572 K: the lighter, alkane-rich fluid is its "liquid" above about
    // 15 MPa and its vapour at 10 MPa, where the water-rich liquid has three
    // roots and is in equilibrium on its smallest). Of two fluids of one
    // root each the lighter by mass is taken as the vapour, as the flash
    // gives it (NamedAgainstDensity): eta(V) is the fraction of one phase
    // all along, and a phase of three roots keeps the root of its
    // equilibrium.
    std::vector<double> K;
    auto g = [&](double lnp, std::vector<double>& Kout) -> double {
        const double p = std::exp(lnp);
        float e = EtaFromTP(st, T, p, Z);
        if (!(e > 0 && e < 1)) return NAN;
        std::vector<double>& xs = w.LiquidComposition;
        std::vector<double>& ys = w.VapourComposition;
        if (NamedAgainstDensity(st, T, p)) {
            std::swap(xs, ys);
            e = 1 - e;
        }
        Kout.assign(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i) {
            const double x = xs[i], y = ys[i];
            Kout[i] = x > 0 && y > 0 ? y / x : 1.0;
        }
        return e - EtaV;
    };
    // The closing of a bracket [a, b] of ln p (ga, gb of opposite signs).
    auto close = [&](double a, double ga, std::vector<double> Ka, double b, double gb,
                     std::vector<double> Kb) -> float {
        NarrowBracket(g, a, ga, Ka, b, gb, Kb, 1e-12, 0.0, kFalsiSteps, kHit);
        for (bool first : {true, false}) {
            const bool useA = (std::fabs(ga) <= std::fabs(gb)) == first;
            double Ts = T, ps = std::exp(useA ? a : b);
            std::vector<double> Ks = useA ? Ka : Kb;
            if (solverdetail::SettleSplit(st, SplitSought::P, Z, EtaV, Ts, ps, Ks) &&
                std::fabs(std::log(ps) - (useA ? a : b)) < 0.5) {
                CloseBalanceKeepingTraces(st, Z, EtaV);
                return static_cast<float>(ps);
            }
        }
        // Where eta(V) hardly moves with p (a gas that does not dissolve),
        // the Newton steps in p stall on the round-off of the split
        // function: the flash's own phases at the pressure closest to EtaV.
        const double best = std::fabs(ga) <= std::fabs(gb) ? a : b;
        std::vector<double> Kbest;
        const double gBest = g(best, Kbest);
        if (!(std::fabs(gBest) < 1e-6)) return 0;
        CloseBalanceKeepingTraces(st, Z, EtaV);
        return static_cast<float>(std::exp(best));
    };
    const int steps = static_cast<int>(std::lround(std::log10(kHighP / kLowP) * kPerDecade));
    const double h = std::log(kHighP / kLowP) / steps;
    double prevLnp = 0, prevG = NAN;
    std::vector<double> prevK;
    bool havePrev = false;
    for (int k = 0; k <= steps; ++k) {
        const double lnp = std::log(kHighP) - k * h;
        const double gk = g(lnp, K);
        // Two phases of nearly pure components (eta(V) the feed's fraction
        // at every pressure) meet EtaV within the flash's 32-bit eta(V).
        if (std::fabs(gk) < kHit) {
            CloseBalanceKeepingTraces(st, Z, EtaV);
            const float p = accept(static_cast<float>(std::exp(lnp)));
            if (p > 0) return p;
        }
        // A grid pressure next to the answer (eta(V) off by a few units of
        // its 32-bit value, perhaps no change of side beside it): settled
        // from there.
        if (havePrev) {
            if (std::isfinite(gk) && std::isfinite(prevG) && (gk > 0) != (prevG > 0)) {
                const float p = close(prevLnp, prevG, prevK, lnp, gk, K);
                if (p > 0 && accept(p) > 0) return p;
            } else if (std::isfinite(gk) != std::isfinite(prevG)) {
                // A split beside a pressure without one: the edge of the
                // two-phase range approached by bisection, each split on
                // the way tested for the far side of EtaV.
                const bool splitBelow = std::isfinite(gk);  // at the lower pressure
                const float p = EdgeBisection(g, splitBelow ? lnp : prevLnp,
                                              splitBelow ? gk : prevG, splitBelow ? K : prevK,
                                              splitBelow ? prevLnp : lnp, kEdgeSteps, close);
                if (p > 0 && accept(p) > 0) return p;
            }
        }
        prevLnp = lnp;
        prevG = gk;
        prevK = K;
        havePrev = true;
    }
    return 0;
}

float EtaFromTPGap(ThermoState& st, double T, double P, const std::vector<double>& Feed,
                   ThreePhaseRec* ThreePhase);

// The temperature at which the isothermal flash of the feed at P gives
// eta(V), where the searches from the feed's bubble point find none
// (phi-phi: a light gas beside a heavy liquid at high pressure, eta(V) of
// the flash need not rise steadily from the bubble to the dew temperature;
// gamma-phi: a feed whose liquid splits has no bubble point to start from,
// a light component's vapour-pressure equation may end just above the
// answer). eta(V) on a grid of T between lo and hi, each change of side
// bracketed and closed by regula falsi; where a temperature without a
// split lies next to one whose eta(V) is on the far side, the edge of the
// two-phase range between them is approached by bisection. Newton steps
// on the whole equilibrium from the flash's phases settle the result
// (gamma-phi: with a liquid that stays one phase). 0 where the grid finds
// no bracket.

float ScannedT(ThermoState& st, double P, double EtaV, const std::vector<double>& Z, double lo,
               double hi) {
    constexpr int kGrid = 48, kEdgeSteps = 24, kFalsiSteps = 60;
    constexpr double kHit = 1e-7;
    if (!(EtaV > 0 && EtaV < 1) || !(P > 0) || !(lo > 0) || !(hi > lo)) return 0;
    const int n = st.mix.NumComponents;
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    WorkArrays& w = st.work;
    // eta(V) - EtaV at T; NAN without a split. K gets the flash's K-values,
    // the phases named as ScannedP names them. gamma-phi: the flash of the
    // split with a stable liquid where the feed's own splits.
    std::vector<double> K;
    auto g = [&](double T, std::vector<double>& Kout) -> double {
        float e = phiPhi ? EtaFromTP(st, T, P, Z) : EtaFromTPGap(st, T, P, Z, nullptr);
        if (!(e > 0 && e < 1)) return NAN;
        if (NamedAgainstDensity(st, T, P)) {
            std::swap(w.LiquidComposition, w.VapourComposition);
            e = 1 - e;
        }
        Kout.assign(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i) {
            const double x = w.LiquidComposition[i], y = w.VapourComposition[i];
            Kout[i] = x > 0 && y > 0 ? y / x : 1.0;
        }
        return e - EtaV;
    };
    auto settle = [&](double T, std::vector<double> Ks) -> float {
        double Ts = T, ps = P;
        if (!solverdetail::SettleSplit(st, SplitSought::T, Z, EtaV, Ts, ps, Ks) ||
            !(std::fabs(Ts - T) < 0.05 * T) ||
            (!phiPhi && LiquidUnstable(st, Ts, w.LiquidComposition)))
            return 0;
        Flash(st).CloseBalance(Z, EtaV);
        return static_cast<float>(Ts);
    };
    // The closing of a bracket [a, b] of T (ga, gb of opposite signs).
    auto close = [&](double a, double ga, std::vector<double> Ka, double b, double gb,
                     std::vector<double> Kb) -> float {
        NarrowBracket(g, a, ga, Ka, b, gb, Kb, 0.0, 1e-10, kFalsiSteps, kHit);
        const bool aFirst = std::fabs(ga) <= std::fabs(gb);
        const float Ta = settle(aFirst ? a : b, aFirst ? Ka : Kb);
        if (Ta > 0) return Ta;
        const float Tb = settle(aFirst ? b : a, aFirst ? Kb : Ka);
        if (Tb > 0) return Tb;
        // Where the Newton steps stall (eta(V) steep beside the dew point):
        // the flash's own phases at the temperature closest to EtaV.
        const double best = aFirst ? a : b;
        std::vector<double> Kbest;
        if (!(std::fabs(g(best, Kbest)) < 1e-6)) return 0;
        Flash(st).CloseBalance(Z, EtaV);
        return static_cast<float>(best);
    };
    const double h = (hi - lo) / kGrid;
    double prevT = 0, prevG = NAN;
    std::vector<double> prevK;
    for (int k = 0; k <= kGrid; ++k) {
        const double T = lo + k * h;
        const double gk = g(T, K);
        if (std::fabs(gk) < kHit) {
            const float Ts = settle(T, K);
            if (Ts > 0) return Ts;
        }
        if (k > 0) {
            if (std::isfinite(gk) && std::isfinite(prevG) && (gk > 0) != (prevG > 0)) {
                const float Ts = close(prevT, prevG, prevK, T, gk, K);
                if (Ts > 0) return Ts;
            } else if (std::isfinite(gk) != std::isfinite(prevG)) {
                // A split beside a temperature without one: eta(V) falls to 0
                // on the way down to the bubble temperature, rises to 1 on
                // the way up to the dew temperature. Only a split on the far
                // side of EtaV from that edge brackets it.
                const bool splitAbove = std::isfinite(gk);  // at the higher T
                const double gs = splitAbove ? gk : prevG;
                if (splitAbove ? gs > 0 : gs < 0) {
                    const float Ts =
                        EdgeBisection(g, splitAbove ? T : prevT, gs, splitAbove ? K : prevK,
                                      splitAbove ? prevT : T, kEdgeSteps, close);
                    if (Ts > 0) return Ts;
                }
            }
        }
        prevT = T;
        prevG = gk;
        prevK = K;
    }
    return 0;
}

}  // namespace

namespace {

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

// gamma-phi: the split of the sought T, p or eta settled to the precision
// of its numbers, every fraction relative to itself (a trace of 1e-30 in
// the vapour included; taken from the material balance it would carry the
// absolute error of the abundant fractions). Passes: the model's K-values
// of the liquid, the Rachford-Rice equation solved with them in the sought
// quantity, the phases x_i = z_i / (1 + eta (K_i - 1)), y_i = K_i x_i;
// until the liquid no longer moves its K-values. T enters through the
// 32-bit vapour pressures (steps of about 6e-8): about the start T0 the
// K-values are continued as K_i(T0) exp(s_i (T - T0)), s_i their slope
// over kSlopeStep. False, with the work arrays and the start as they were,
// where that does not settle next to the start.
bool PolishSplit(ThermoState& st, SplitSought what, const std::vector<double>& Z, double& T,
                 double& p, double& eta) {
    constexpr double kSlopeStep = 0.01;  // K
    constexpr double kMaxShiftT = 0.01;  // K
    constexpr double kMaxShiftLnP = 1e-4;
    constexpr double kMaxShiftEta = 1e-3;
    constexpr int kMaxPass = 30;
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    if (st.models.PhiPhiConcept != 0 || n < 2 || static_cast<int>(Z.size()) <= n ||
        static_cast<int>(w.LiquidComposition.size()) <= n ||
        static_cast<int>(w.VapourComposition.size()) <= n || !(T > 0) || !(p > 0) ||
        !(eta >= 0 && eta <= 1))
        return false;
    const std::vector<double> xStart = w.LiquidComposition, yStart = w.VapourComposition;
    auto giveUp = [&] {
        w.LiquidComposition = xStart;
        w.VapourComposition = yStart;
        short status = 0, warn = 0;
        SetPurePropsAtT(st, T, status, warn);
        return false;
    };
    std::vector<double> x = xStart, y(static_cast<std::size_t>(n) + 1, 0.0), K = y, s = y, yModel;
    short status = 0, warn = 0;
    if (what == SplitSought::T) {
        SetPurePropsAtT(st, T + kSlopeStep, status, warn);
        if (status != 0) return giveUp();
        CalcKValues(st, T + kSlopeStep, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, w.KValues,
                    yModel, status);
        if (status != 0) return giveUp();
        K = w.KValues;
    }
    SetPurePropsAtT(st, T, status, warn);
    if (status != 0) return giveUp();
    if (what == SplitSought::T) {
        CalcKValues(st, T, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, w.KValues, yModel,
                    status);
        if (status != 0) return giveUp();
        for (int i = 1; i <= n; ++i) {
            s[i] = std::log(K[i] / w.KValues[i]) / kSlopeStep;
            if (!std::isfinite(s[i])) return giveUp();
        }
    }
    // u: T - T0, ln(p / p0) or eta; K_i(u) = Km_i exp(c_i u), c_i = s_i, -1 or 0.
    double u = what == SplitSought::T ? 0.0 : what == SplitSought::P ? 0.0 : eta;
    const double pStart = p;
    double changeBefore = INFINITY;
    for (int pass = 0; pass < kMaxPass; ++pass) {
        const double pNow = what == SplitSought::P ? pStart * std::exp(u) : p;
        CalcKValues(st, T, pNow, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, w.KValues, yModel,
                    status);
        if (status != 0) return giveUp();
        // The model's K-values at p are those at pNow times pNow / p.
        const double uK = what == SplitSought::P ? u : 0.0;
        auto kOf = [&](int i, double v) {
            const double c = what == SplitSought::T ? s[i] : what == SplitSought::P ? -1.0 : 0.0;
            return w.KValues[i] * std::exp(c * (v - uK));
        };
        if (what == SplitSought::Eta) {
            for (int i = 1; i <= n; ++i) K[i] = w.KValues[i];
            if (!solverdetail::RachfordRiceEta(Z, K, n, u)) return giveUp();
        } else {
            // Newton on the Rachford-Rice equation in u (monotonic where
            // every slope has one sign).
            bool done = false;
            for (int it = 0; it < 50 && !done; ++it) {
                double g = 0, dg = 0, scale = 0;
                for (int i = 1; i <= n; ++i) {
                    if (!(Z[i] > 0)) continue;
                    const double Ki = kOf(i, u), d = 1 + eta * (Ki - 1);
                    const double c = what == SplitSought::T ? s[i] : -1.0;
                    g += Z[i] * (Ki - 1) / d;
                    scale += Z[i] * (Ki + 1) / d;
                    dg += Z[i] * c * Ki / (d * d);
                }
                // At the rounding of its terms the equation is solved.
                done = std::fabs(g) <= 1e-15 * scale;
                if (done) break;
                const double step = -g / dg;
                if (!std::isfinite(step)) return giveUp();
                u += step;
                done = std::fabs(step) <= 1e-14 * std::max(1.0, std::fabs(u));
            }
            if (!done) return giveUp();
        }
        const bool nearStart = what == SplitSought::T   ? std::fabs(u) <= kMaxShiftT
                               : what == SplitSought::P ? std::fabs(u) <= kMaxShiftLnP
                                                        : std::fabs(u - eta) <= kMaxShiftEta;
        if (!nearStart || (what == SplitSought::Eta && !(u > 0 && u < 1))) return giveUp();
        const double e = what == SplitSought::Eta ? u : eta;
        double sx = 0, sy = 0;
        for (int i = 1; i <= n; ++i) {
            K[i] = kOf(i, u);
            const double xi = Z[i] / (1 + e * (K[i] - 1));
            y[i] = K[i] * xi;
            sx += xi;
            sy += y[i];
        }
        if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx + sy)) return giveUp();
        double change = 0;
        for (int i = 1; i <= n; ++i) {
            const double xi = Z[i] / (1 + e * (K[i] - 1)) / sx;
            y[i] /= sy;
            if (x[i] > 0)
                change = std::max(change, std::fabs(xi / x[i] - 1));
            else if (xi > 0)
                change = INFINITY;
            x[i] = xi;
        }
        // Near a liquid's own split the passes contract slowly (by lambda):
        // what remains of their way is change lambda / (1 - lambda).
        const double lambda = change / changeBefore;
        changeBefore = change;
        if (change < 1e-13 || (lambda < 0.999 && change * lambda / (1 - lambda) < 1e-9)) {
            w.LiquidComposition = x;
            w.VapourComposition = y;
            for (int i = 1; i <= n; ++i) w.KValues[i] = K[i];
            if (what == SplitSought::T) {
                // The pure-component arrays of the 32-bit T returned.
                T += u;
                SetPurePropsAtT(st, static_cast<float>(T), status, warn);
            } else if (what == SplitSought::P) {
                p = pNow * std::exp(u - uK);
            } else {
                eta = u;
            }
            return true;
        }
    }
    return giveUp();
}

// The sought value u (T, p or eta) of a split as the 32-bit number a path
// returns; gamma-phi T with the pure-component arrays of that number.
float Rounded(ThermoState& st, SplitSought what, double u) {
    if (what == SplitSought::Eta) return InsideZeroOne(u);
    const float r = static_cast<float>(u);
    if (what == SplitSought::T && st.models.PhiPhiConcept == 0) {
        short status = 0, warn = 0;
        SetPurePropsAtT(st, r, status, warn);
    }
    return r;
}

// Newton steps on the whole equilibrium to the split of the sought quantity
// from the K-values K (T, P and eta the start; those of the split on
// success); gamma-phi with the pure-component arrays of T.
bool SettleFrom(ThermoState& st, SplitSought what, const std::vector<double>& Z, double& T,
                double& P, double& eta, std::vector<double> K) {
    short status = 0, warn = 0;
    if (st.models.PhiPhiConcept == 0) SetPurePropsAtT(st, T, status, warn);
    if (status != 0) return false;
    return what == SplitSought::Eta ? solverdetail::SettleEta(st, Z, T, P, eta, K, true)
                                    : solverdetail::SettleSplit(st, what, Z, eta, T, P, K, true);
}

// The verdict on the split in the work arrays, the sought quantity (T, p
// or eta) taken from result: VerifySplit at its unrounded value, the
// fugacities equal to the precision of its numbers, both phases stable.
// gamma-phi first polishes the split by substitution (above). One that
// fails on its fugacities or its vapour's stability is settled once by
// Newton steps on the whole equilibrium from its phases (an iteration
// stops on its step size before its phases have), and judged again. u gets
// the value of the split judged last.
SplitVerdict SettledVerdict(ThermoState& st, float result, SplitSought what, double T, double P,
                            double EtaV, const std::vector<double>& Z, double& u) {
    // ln f of a split at a 32-bit T moves by up to some 1e-5.
    constexpr double kLooseLnFugacity = 1e-4;
    const int n = st.mix.NumComponents;
    double& sought = what == SplitSought::T ? T : what == SplitSought::P ? P : EtaV;
    sought = result;
    if (st.models.PhiPhiConcept == 0) PolishSplit(st, what, Z, T, P, EtaV);
    u = sought;
    SplitVerdict v = VerifySplit(st, T, P, EtaV, Z);
    if (v == SplitVerdict::Stable || v == SplitVerdict::LiquidSplits) return v;
    WorkArrays& w = st.work;
    const std::vector<double> x = w.LiquidComposition, y = w.VapourComposition;
    std::vector<double> K(static_cast<std::size_t>(n) + 1, 0.0);
    // (A fraction that underflowed to 0 keeps a K-value far below 1.)
    for (int i = 1; i <= n; ++i) K[i] = x[i] > 0 ? std::max(y[i] / x[i], 1e-300) : 1.0;
    double Ts = T, ps = P, e = EtaV;
    bool ok = SettleFrom(st, what, Z, Ts, ps, e, K);
    if (ok && what == SplitSought::Eta && !PolishSplit(st, what, Z, Ts, ps, e))
        Flash(st).CloseBalance(Z, e);
    if (!ok && what != SplitSought::Eta) {
        // Where eta(V) does not move with T or p (phases of nearly pure
        // components split the feed alike over a range of them): the
        // phases settled at the 32-bit answer, whose material balance at
        // EtaV then tells.
        Ts = T, ps = P;
        ok = SettleFrom(st, SplitSought::Eta, Z, Ts, ps, e, K);
        e = EtaV;
    }
    if (!ok) {
        // No vapour-liquid split to settle: the feed as a liquid beside a
        // second liquid (at the precision of the 32-bit answer) is in the
        // gap where that liquid splits.
        w.LiquidComposition = x;
        w.VapourComposition = y;
        return VerifySplit(st, T, P, EtaV, Z, kLooseLnFugacity) == SplitVerdict::LiquidSplits
                   ? SplitVerdict::LiquidSplits
                   : v;
    }
    u = what == SplitSought::T ? Ts : what == SplitSought::P ? ps : e;
    return VerifySplit(st, Ts, ps, e, Z);
}

// A split found is returned only where it passes SettledVerdict. Where its
// liquid splits, the split of the same sought quantity from the liquids the
// stability test gives (phi-phi: the trial below the plane; gamma-phi: the
// edges of the gap): the flash of ethanol / n-pentane (SRK) at 10 kPa and
// 261.35 K converges from some starts to an ethanol-rich liquid that
// splits, eta(V) 0.39, beside the stable split of eta(V) 0.017. "In the
// gap" only where none of them has a stable liquid; what else fails is
// none.
float Checked(ThermoState& st, float result, float none, SplitSought what, double T, double P,
              double EtaV, const std::vector<double>& Feed) {
    const int n = st.mix.NumComponents;
    const std::vector<double> Z = solverdetail::Normalised(Feed, n);
    double u = 0;
    SplitVerdict v = SettledVerdict(st, result, what, T, P, EtaV, Z, u);
    if (v == SplitVerdict::Stable) return Rounded(st, what, u);
    WorkArrays& w = st.work;
    const double Tu = what == SplitSought::T ? u : T, Pu = what == SplitSought::P ? u : P;
    if (v == SplitVerdict::LiquidSplits) {
        const std::vector<double> x = w.LiquidComposition, y = w.VapourComposition;
        std::vector<std::vector<double>> starts;
        std::vector<double> trial;
        if (st.models.PhiPhiConcept == 0)
            starts = GapStartLiquids(st, Tu, x, Z);
        else if (PhaseUnstableTrial(st, Tu, Pu, x, false, trial))
            starts.push_back(trial);
        for (const std::vector<double>& x0 : starts) {
            std::vector<double> K(static_cast<std::size_t>(n) + 1, 1.0);
            bool ok = true;
            for (int i = 1; i <= n && ok; ++i) {
                ok = x0[i] > 0;
                if (ok && y[i] > 0) K[i] = y[i] / x0[i];
            }
            double Ts = Tu, ps = Pu, e = what == SplitSought::Eta ? u : EtaV;
            if (what == SplitSought::Eta) {
                // (The start lies beyond the liquid of the split it leads
                // to: its eta(V) may fall outside 0 ... 1.)
                if (!solverdetail::RachfordRiceEta(Z, K, n, e)) e = 0.5;
                e = std::clamp(e, 1e-3, 1 - 1e-3);
            }
            if (ok && SettleFrom(st, what, Z, Ts, ps, e, K) &&
                VerifySplit(st, Ts, ps, e, Z) == SplitVerdict::Stable)
                return Rounded(st, what,
                               what == SplitSought::T   ? Ts
                               : what == SplitSought::P ? ps
                                                        : e);
        }
        w.LiquidComposition = x;
        w.VapourComposition = y;
    }
    ++w.SplitsRefused;
    return v == SplitVerdict::LiquidSplits ? kFeedInMiscibilityGap : none;
}

}  // namespace

namespace {

// phi-phi: whether the split in the work arrays has its "vapour" the denser
// phase by mass (each phase on its own root). At eta 1 that is no dew point:
// the feed is the liquid and the phase that forms on cooling is a vapour
// (the upper bubble point of a gas dissolved at high pressure).
bool VapourDenserByMass(ThermoState& st, double T, double P) {
    const int n = st.mix.NumComponents;
    const WorkArrays& w = st.work;
    if (static_cast<int>(st.mix.MolarMass.size()) <= n ||
        static_cast<int>(w.LiquidComposition.size()) <= n ||
        static_cast<int>(w.VapourComposition.size()) <= n)
        return false;
    double rho[2] = {0, 0};
    for (int ph : {0, 1}) {
        const std::vector<double>& c = ph == 0 ? w.LiquidComposition : w.VapourComposition;
        double M = 0, V = 0;
        for (int i = 1; i <= n; ++i) M += c[i] * st.mix.MolarMass[i];
        std::vector<double> ln;
        if (!PhaseLnPhi(st, T, P, c, ph, ln, V) || !(V > 0) || !(M > 0)) return false;
        rho[ph] = M / V;
    }
    return rho[1] > rho[0];
}

// phi-phi: whether the vapour of the split in the work arrays (the feed at
// a dew point) lies below its own tangent plane on the side away from the
// liquid: trials z + s (z - x) for s up to a few hundredths in mole
// fraction, each on the root of its lower Gibbs energy. Where the
// saturation equations collapse onto the feed (the feed at the edge of its
// own stability, inside the two-phase range) their "liquid" differs from
// the feed only in the fifth digit and the feed splits the other way; at a
// true dew point the feed is stable, the plane clearly below every trial
// there (the 32-bit T moves it towards the liquid only).
bool VapourSplitsAwayFromLiquid(ThermoState& st, double T, double P) {
    const int n = st.mix.NumComponents;
    const WorkArrays& w = st.work;
    if (static_cast<int>(w.LiquidComposition.size()) <= n ||
        static_cast<int>(w.VapourComposition.size()) <= n)
        return false;
    const std::vector<double>& x = w.LiquidComposition;
    const std::vector<double>& z = w.VapourComposition;
    double span = 0;
    for (int i = 1; i <= n; ++i) span = std::max(span, std::fabs(z[i] - x[i]));
    if (!(span > 0)) return false;
    // sum w_i ln f_i(w) with ln f_i(w) on the root of lower Gibbs energy.
    auto lnF = [&](const std::vector<double>& c, std::vector<double>& f) {
        double best = INFINITY;
        for (int ph : {0, 1}) {
            double V = 0;
            std::vector<double> ln;
            if (!PhaseLnPhi(st, T, P, c, ph, ln, V)) continue;
            double g = 0;
            for (int i = 1; i <= n; ++i)
                if (c[i] > 0) g += c[i] * (std::log(c[i]) + ln[i]);
            if (g < best) {
                best = g;
                f.assign(static_cast<std::size_t>(n) + 1, 0.0);
                for (int i = 1; i <= n; ++i) f[i] = c[i] > 0 ? std::log(c[i]) + ln[i] : 0.0;
            }
        }
        return std::isfinite(best);
    };
    std::vector<double> fz, fw, t(static_cast<std::size_t>(n) + 1, 0.0);
    if (!lnF(z, fz)) return false;
    constexpr double kBelow = 1e-9;  // far above the rounding of g
    for (double s : {0.003, 0.01, 0.02, 0.04}) {
        bool inside = true;
        for (int i = 1; i <= n; ++i) {
            t[i] = z[i] + s * (z[i] - x[i]) / span;
            inside = inside && t[i] >= 0 && t[i] < 1;
        }
        if (!inside || !lnF(t, fw)) break;
        double tpd = 0;
        for (int i = 1; i <= n; ++i)
            if (t[i] > 0) tpd += t[i] * (fw[i] - fz[i]);
        if (tpd < -kBelow) return true;
    }
    return false;
}

// The result r of a phi-phi dew point (eta 1) at T and P, or 0 where its
// vapour is the denser phase or splits on its own.
float DewWithLighterVapour(ThermoState& st, float r, double T, double P, double EtaV) {
    if (!(r > 0) || st.models.PhiPhiConcept == 0 || EtaV < 1 ||
        (!VapourDenserByMass(st, T, P) && !VapourSplitsAwayFromLiquid(st, T, P)))
        return r;
    ++st.work.SplitsRefused;
    return 0;
}

// phi-phi: whether the split in the work arrays has its vapour the denser
// phase by mass while each phase has one root (two fluids beside a critical
// point: nearly pure liquid water at 528 K and 10 MPa, on the only root of
// its composition, taken as the "vapour" of a fluid rich in n-octane).
// Their names change no fugacity: the split is the same equilibrium with
// the lighter fluid the vapour and 1 - eta(V).
bool NamedAgainstDensity(ThermoState& st, double T, double P) {
    if (st.models.PhiPhiConcept == 0 || !VapourDenserByMass(st, T, P)) return false;
    const WorkArrays& w = st.work;
    for (const std::vector<double>* c : {&w.LiquidComposition, &w.VapourComposition}) {
        double V[2] = {0, 0};
        std::vector<double> ln;
        for (int root : {0, 1})
            if (!PhaseLnPhi(st, T, P, *c, root, ln, V[root])) return false;
        if (!(std::fabs(V[0] - V[1]) <= 1e-9 * V[1])) return false;
    }
    return true;
}

// The split of a phi-phi result r for EtaV (0 < EtaV < 1) at T and P with
// the lighter fluid the vapour: where the vapour is the denser fluid of
// one root, at EtaV 0.5 the names change (the same split); at any other
// EtaV the lighter fluid's fraction is 1 - EtaV there, and the result is
// none (the scans, which name the phases by density, take over).
float LighterNamedVapour(ThermoState& st, float r, double T, double P, double EtaV) {
    if (!(r > 0) || !(EtaV > 0 && EtaV < 1) || !NamedAgainstDensity(st, T, P)) return r;
    if (EtaV != 0.5) return 0;
    std::swap(st.work.LiquidComposition, st.work.VapourComposition);
    return r;
}

}  // namespace

float CalcPFromTEta(ThermoState& st, double T, double EtaV, const std::vector<double>& Feed,
                    ThreePhaseRec* ThreePhase) {
    const float p = PFromTEta(st, T, EtaV, Feed, ThreePhase);
    float r = p > 0 ? Checked(st, p, 0, SplitSought::P, T, p, EtaV, Feed) : p;
    r = DewWithLighterVapour(st, r, T, r, EtaV);
    r = LighterNamedVapour(st, r, T, r, EtaV);
    if (r > 0 || st.models.PhiPhiConcept == 0 || !FeedOk(st, Feed)) return r;
    // phi-phi without an answer, or with a liquid that splits: the pressure
    // along the flash (eta(V) may reach EtaV at more than one pressure).
    const std::vector<double> Z = solverdetail::Normalised(Feed, st.mix.NumComponents);
    // Candidates of the scan the check turns away on its way to the answer
    // are no answers refused: at most the scan's failure counts.
    const auto refusedBefore = st.work.SplitsRefused;
    float c = 0;
    const float s = ScannedP(st, T, EtaV, Z, [&](float p) {
        c = Checked(st, p, 0, SplitSought::P, T, p, EtaV, Feed);
        c = LighterNamedVapour(st, c, T, c, EtaV);
        return c;
    });
    const bool found = s > 0 && c > 0;
    if (st.work.SplitsRefused > refusedBefore)
        st.work.SplitsRefused = refusedBefore + (found ? 0 : 1);
    return found ? c : r;
}

namespace {

// gamma-phi T(p, eta 0 or 1) where the searches from the feed's bubble
// point find none: a feed whose liquid splits has no bubble point to start
// from. At eta 1 the feed's dew point, where the vapour first condenses on
// cooling to a liquid that stays one phase. At eta 0 a binary feed between
// the liquids of the three-phase state at P, which it reaches on heating
// before any vapour forms, is in the gap (ThreePhase gets that state).
float GammaPhiFeedEnd(ThermoState& st, double P, double EtaV, const std::vector<double>& Feed,
                      ThreePhaseRec* ThreePhase) {
    const std::vector<double> Z = solverdetail::Normalised(Feed, st.mix.NumComponents);
    const float Td = DewPointT(st, P, Z, 0);
    if (!(Td > 0)) return 0;
    if (EtaV >= 1) {
        st.work.VapourComposition = Z;
        return Checked(st, Td, 0, SplitSought::T, Td, P, 1.0, Feed);
    }
    ThreePhaseRec r;
    if (st.mix.NumComponents != 2 || !BinaryThreePhaseAtP(st, P, Td, r) ||
        !ThreePhaseTakesFeed(r, EtaV, Z) || !FeedInGap(st, r.T, Z))
        return 0;
    if (ThreePhase) *ThreePhase = r;
    return kFeedInMiscibilityGap;
}

}  // namespace

float CalcTFromPEta(ThermoState& st, double P, double EtaV, const std::vector<double>& Feed,
                    double& TStart, const std::vector<double>& YStart, ThreePhaseRec* ThreePhase) {
    const float T = TFromPEta(st, P, EtaV, Feed, TStart, YStart, ThreePhase);
    float r = T > 0 ? Checked(st, T, 0, SplitSought::T, T, P, EtaV, Feed) : T;
    r = DewWithLighterVapour(st, r, r, P, EtaV);
    r = LighterNamedVapour(st, r, r, P, EtaV);
    if (r == 0 && (EtaV == 0 || EtaV >= 1) && st.models.PhiPhiConcept == 0 && FeedOk(st, Feed)) {
        r = GammaPhiFeedEnd(st, P, EtaV, Feed, ThreePhase);
        if (r > 0) TStart = r;
        return r;
    }
    if (r != 0 || !(EtaV > 0 && EtaV < 1) || !FeedOk(st, Feed)) return r;
    // Without an answer: the temperature along the flash, between
    // the feed's bubble and dew temperatures where they answer (eta(V) may
    // reach EtaV at more than one temperature; any of them answers). Where
    // that finds none, the work arrays and the count of refused splits stay
    // as the search above left them.
    WorkArrays& w = st.work;
    const std::vector<double> x = w.LiquidComposition, y = w.VapourComposition;
    const auto refused = w.SplitsRefused;
    const std::vector<double> Z = solverdetail::Normalised(Feed, st.mix.NumComponents);
    double lo = 0, hi = 0;
    {
        const std::vector<double> none;
        double t0 = TStart, t1 = TStart;
        const float T0 = CalcTFromPEta(st, P, 0, Feed, t0, none, nullptr);
        const float T1 = CalcTFromPEta(st, P, 1, Feed, t1, none, nullptr);
        if (T0 > 0 && T1 > 0 && T0 != T1) {
            lo = std::min<double>(T0, T1);
            hi = std::max<double>(T0, T1);
        } else {
            // Without both ends: from well below the lowest to above the
            // highest critical temperature (gamma-phi: up to it, above it no
            // vapour pressure is a saturation).
            double tcMin = INFINITY, tcMax = 0;
            for (int i = 1; i <= st.mix.NumComponents; ++i) {
                if (!(Z[i] > 0)) continue;
                tcMin = std::min<double>(tcMin, st.mix.CriticalTemperature[i]);
                tcMax = std::max<double>(tcMax, st.mix.CriticalTemperature[i]);
            }
            lo = T0 > 0 ? T0 : 0.3 * tcMin;
            hi = T1 > 0 ? T1 : (st.models.PhiPhiConcept != 0 ? 1.5 : 1.0) * tcMax;
        }
    }
    w.SplitsRefused = refused;
    const float s = ScannedT(st, P, EtaV, Z, lo, hi);
    float c = s > 0 ? Checked(st, s, 0, SplitSought::T, s, P, EtaV, Feed) : 0;
    c = LighterNamedVapour(st, c, c, P, EtaV);
    if (c > 0) {
        TStart = c;
        if (ThreePhase) *ThreePhase = ThreePhaseRec{};
        return c;
    }
    w.LiquidComposition = x;
    w.VapourComposition = y;
    w.SplitsRefused = refused;
    return r;
}

float CalcEtaFromTP(ThermoState& st, double T, double P, const std::vector<double>& Feed,
                    ThreePhaseRec* ThreePhase) {
    const float eta = EtaFromTPGap(st, T, P, Feed, ThreePhase);
    if (!(eta >= 0)) return eta;
    const float r = Checked(st, eta, -1, SplitSought::Eta, T, P, eta, Feed);
    if (!(r > 0 && r < 1) || !NamedAgainstDensity(st, T, P)) return r;
    // The same split with the lighter fluid the vapour.
    std::swap(st.work.LiquidComposition, st.work.VapourComposition);
    return InsideZeroOne(1.0 - r);
}

}  // namespace thermo
