// T or p of a vaporised fraction eta(V) of a feed, each try only where
// those before found none: the secant iterations from the feed's bubble
// point, their second tries (Wilson's K-values, gamma-phi the bubble or dew
// point), phi-phi p(T, eta) without a bubble point at T none where the
// feed's lines of constant eta(V) (at eta 1 its envelope) lie short of the
// isotherm, the phi-phi continuation along eta(V) from the bubble point
// (below eta 1 not where the feed's lines, kept whole, meet the isobar
// or isotherm nowhere, nor where they close and their split is the one it
// would reach; at eta 1 not where the feed's line of beta 0, kept, has
// its only dew point there first), then phi-phi the crossing of those lines, traced
// through the critical point, with the isobar or isotherm
// (flash_eta_line.cpp), the settling of
// the phases, the split with a stable liquid and the verdict on a liquid
// gap; phi-phi at eta 1 the dew point the feed meets first on its line
// of beta 0 where it is one phase beyond it, else that by the scan of
// the vapour's stability, gamma-phi elsewhere (T) the scan of T along the flash; a
// phi-phi binary without a split below eta 1 is in the gap where its
// three-phase state at the fixed T or p takes up the feed (at eta 0 a
// feed between its liquids; three_phase_phiphi.cpp). A split the
// searches end on whose liquid splits, or none, gives way to that of the
// lines where they have one. T(p, eta 1) on an isobar above the feed's
// closed envelope, where no split of vapour and liquid lies, asks the
// vapour's stability alone (a second liquid, -2, or none).
#include "bubble_common.h"
#include "dew_search.h"
#include "flash_common.h"

namespace thermo {

using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseWork;
using solverdetail::SplitPoint;
using solverdetail::SplitSought;
using namespace flashdetail;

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
// from the two-phase region). The substitution from the phases they left,
// below eta 1 and above 0 Newton after its first kConfirmPasses passes
// (beside the critical point it contracts too slowly to settle), must come
// back to the same state; it also closes the equilibrium.
constexpr int kConfirmPasses = 20;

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
    // (At eta 0 and 1 not: there the answer is the bubble or dew point the
    // feed meets first, which a split the substitution cannot confirm may
    // not be.)
    const int newtonAfter = EtaV > 0 && EtaV < 1 ? kConfirmPasses : 0;
    if (solverdetail::SolveSplit(st, what, Z, s, newtonAfter)) {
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

// The second try at T; belowFloats: it settled a split below the least
// pressure a float carries (the result 0).
float RetryP(ThermoState& st, double T, double EtaV, const std::vector<double>& Z, double pBubble,
             bool& belowFloats) {
    belowFloats = false;
    SplitPoint s;
    if (!PressureStart(st, T, EtaV, Z, pBubble, s)) return 0;
    if (!solverdetail::SolveSplit(st, SplitSought::P, Z, s)) return 0;
    if (BeyondBubblePoint(st, SplitSought::P, s.p, pBubble)) return 0;
    belowFloats = s.p > 0 && !(static_cast<float>(s.p) > 0);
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

namespace flashdetail {

// gamma-phi: the liquid of a split, or a feed without one at its bubble
// point, decides whether the feed lies in a miscibility gap.
bool FeedInGap(ThermoState& st, double T, const std::vector<double>& x) {
    return st.models.PhiPhiConcept == 0 && T > 0 && LiquidUnstable(st, T, x);
}

}  // namespace flashdetail

namespace {

// Whether the three-phase state takes up the feed with this eta(V): the
// liquid part (z - eta y3) / (1 - eta) lies between the two liquids.
bool ThreePhaseTakesFeed(const ThreePhaseRec& r, double EtaV, const std::vector<double>& Z) {
    if (!r.Known) return true;  // nothing to test it by
    if (!(EtaV < 1)) return false;
    const double xl = (Z[2] - EtaV * r.YV) / (1 - EtaV);
    return r.XA <= xl && xl <= r.XB;
}

// phi-phi binary without a split of eta(V) on the isobar (isotherm), or in
// the gap without its three-phase state: the feed in the gap where the
// three-phase state there takes it up at that eta(V) (ThreePhase gets the
// state); at eta(V) 0 a feed between the liquids, which on heating at p (on
// expansion at T) reaches that state before any vapour forms.
bool InPhiPhiThreePhase(ThermoState& st, bool isobar, double fixed, double EtaV,
                        const std::vector<double>& Feed, ThreePhaseRec* ThreePhase) {
    if (st.models.PhiPhiConcept == 0 || st.mix.NumComponents != 2 || !(EtaV >= 0 && EtaV < 1) ||
        !FeedOk(st, Feed))
        return false;
    const std::vector<double> Z = solverdetail::Normalised(Feed, 2);
    ThreePhaseRec r;
    if (!(isobar ? PhiPhiThreePhaseAtP(st, fixed, Z, r) : PhiPhiThreePhaseAtT(st, fixed, Z, r)) ||
        !ThreePhaseTakesFeed(r, EtaV, Z))
        return false;
    if (ThreePhase) *ThreePhase = r;
    return true;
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

// phi-phi third try: from the bubble point of the feed (T sought at P, or p
// at T) along eta(V) to the given one, Newton steps on the whole
// equilibrium at each; where a step does not settle (the phases fall onto
// one), it is halved. Near the mixture's critical line the substitutions of
// the first two tries run onto the trivial solution from the bubble point
// and from Wilson's K-values. bubble: the first tries' bubble point (0:
// none), a start.
// Where a step does not settle, T or p is held in place of eta(V) (as
// toward a turn, where it changes faster) and eta(V) settled at each step
// of it: where eta(V) falls back, its top, settled by golden section, tells
// whether it turned below EtaV (none); where it passes EtaV on a step, the
// split at EtaV is settled between that step's two points (far from the
// critical point eta(V) may creep over decades of p, where steps of eta(V)
// move ln p too far); where they end on a split that does not settle
// (toward a dew point eta(V) moves faster again), steps of eta(V) go on
// from the last they settled; else the halved steps from where they
// failed.
float Continued(ThermoState& st, SplitSought what, double T, double P, double EtaV,
                const std::vector<double>& Z, double bubble) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    const bool byT = what == SplitSought::T;
    if (!(EtaV >= 0) || (byT && !(bubble > 0))) return 0;
    const double fixed = byT ? P : T;
    bool envelopeAsked = false;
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
    // The sought quantity as it steps: T, or ln p.
    auto sought = [&](double t, double p) { return byT ? t : std::log(p); };
    auto shiftOk = [&](double t, double p) {
        return byT ? std::fabs(t - T) < kContinuationShiftT
                   : std::fabs(std::log(p / P)) < kContinuationShiftLnP;
    };
    // eta(V) settled with the sought quantity held at u, from e and Ks (a
    // point beside: no second start).
    auto etaAt = [&](double u, double& e, std::vector<double>& Ks) {
        const double t = byT ? u : T, p = byT ? P : std::exp(u);
        return solverdetail::SettleEta(st, Z, t, p, e, Ks, true, false) && e > 0 && e < 1;
    };
    enum class Turn { Open, Moved, Found, None };
    bool turnAsked = false;
    double uBefore = NAN;  // the sought quantity at the settled point before
    // A held step that passed EtaV: the sought quantity there and its
    // K-values (empty where the top of a turn passed it).
    double uPassed = NAN;
    std::vector<double> KPassed;
    // One step du with the sought quantity held, from the settled point.
    auto heldStep = [&](double du) {
        const double u = sought(T, P);
        double e = eta;
        std::vector<double> Ks = K;
        if (!etaAt(u + du, e, Ks)) return Turn::Open;
        const double t = byT ? u + du : T, p = byT ? P : std::exp(u + du);
        if (!shiftOk(t, p)) return Turn::Open;
        if (e >= EtaV) {
            uPassed = u + du;
            KPassed = Ks;
            return Turn::Found;
        }
        if (e > eta) {
            uBefore = u;
            eta = e;
            T = t;
            P = p;
            K = Ks;
            return Turn::Moved;
        }
        // eta(V) turned between uBefore and u + du: its top by golden
        // section (each point settled from the nearest settled before).
        const double g = (std::sqrt(5.0) - 1) / 2;
        double a = uBefore, b = u + du;
        double c = b - g * (b - a), d = a + g * (b - a);
        double ec = eta, ed = eta;
        std::vector<double> Kc = K, Kd = K;
        if (!etaAt(c, ec, Kc) || !etaAt(d, ed, Kd)) return Turn::Open;
        constexpr int kGolden = 40;
        for (int it = 0; it < kGolden && std::fabs(b - a) > 1e-10 * (1 + std::fabs(u)); ++it) {
            // (A new point starts from the one beside it.)
            if (ec > ed) {
                b = d, d = c, ed = ec, Kd = Kc;
                c = b - g * (b - a);
                ec = ed;
                Kc = Kd;
                if (!etaAt(c, ec, Kc)) return Turn::Open;
            } else {
                a = c, c = d, ec = ed, Kc = Kd;
                d = a + g * (b - a);
                ed = ec;
                Kd = Kc;
                if (!etaAt(d, ed, Kd)) return Turn::Open;
            }
        }
        // (eta to 1e-9, as its settled value)
        return std::max(ec, ed) < EtaV - 1e-9 ? Turn::None : Turn::Found;
    };
    while (!settled || eta < EtaV) {
        const double next = settled ? std::min(EtaV, eta + step) : 0.0;
        double Tn = T, pn = P;
        Kn = K;
        const bool settles = solverdetail::SettleSplit(st, what, Z, next, Tn, pn, Kn);
        if (settles && shiftOk(Tn, pn)) {
            if (settled) uBefore = sought(T, P);
            eta = next;
            T = Tn;
            P = pn;
            K = Kn;
            if (settled) step = std::min(0.25, 1.5 * step);
            settled = true;
        } else {
            // A step that does not settle: eta(V) may turn back below EtaV
            // (between two bubble points), which the feed's envelope tells
            // before the halved steps creep up to the turn.
            if (!settles && settled && EtaV > 0 && !envelopeAsked) {
                envelopeAsked = true;
                if (EnvelopeShowsNone(st, what, fixed, byT ? std::min(EtaV, 1.0) : EtaV, Z, true))
                    return 0;
            }
            if (settled && eta > 0 && std::isfinite(uBefore) && !turnAsked) {
                // Held steps 1.5 times the last one that moved, halved where
                // one does not settle (once in a row: where the split ends,
                // as at a three-phase line, none settles); once.
                turnAsked = true;
                const double etaKept = eta, TKept = T, PKept = P, uKept = uBefore;
                const std::vector<double> KKept = K;
                SavedWork before(st);
                constexpr int kHeldSteps = 100, kHalved = 1;
                double du = sought(T, P) - uBefore;
                Turn r = Turn::Open;
                for (int k = 0, halved = 0; k < kHeldSteps && du != 0 && halved <= kHalved; ++k) {
                    r = heldStep(du);
                    if (r == Turn::Moved) {
                        // (within the shift a step may take)
                        const double cap =
                            0.9 * (byT ? kContinuationShiftT : kContinuationShiftLnP);
                        du = std::copysign(std::min(1.5 * std::fabs(du), cap), du);
                        halved = 0;
                    } else if (r == Turn::Open) {
                        du *= 0.5;
                        ++halved;
                    } else {
                        break;
                    }
                }
                if (r == Turn::None) return 0;
                // eta(V) rose along the held steps and passed EtaV on the
                // last: the split at EtaV lies between its two points.
                if (r == Turn::Found && !KPassed.empty()) {
                    const double u = sought(T, P);
                    double Tn = byT ? uPassed : T, pn = byT ? P : std::exp(uPassed);
                    Kn = KPassed;
                    if (solverdetail::SettleSplit(st, what, Z, EtaV, Tn, pn, Kn) &&
                        std::min(u, uPassed) <= sought(Tn, pn) &&
                        sought(Tn, pn) <= std::max(u, uPassed)) {
                        Flash(st).CloseBalance(Z, EtaV);
                        return static_cast<float>(byT ? Tn : pn);
                    }
                }
                if (r == Turn::Open && eta > etaKept) {
                    // The held steps ended where the split moves faster in
                    // eta(V) than in T (ln p), as toward a dew point: steps
                    // of eta(V) again, on from the last they settled.
                    step = 0.25;
                    continue;
                }
                eta = etaKept;
                T = TKept;
                P = PKept;
                uBefore = uKept;
                K = KKept;
                before.Restore();
            }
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
// two liquids of a gap may boil several kelvin apart); that it is an
// equilibrium with a stable liquid is checked. 0 when there is none.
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

// Where the tries found no split: the crossing of the feed's line of
// constant eta with the isotherm (isobar) at `given`; a value found is the
// answer, none is flagged in *none, a line that meets it nowhere in *open
// (asked again, the kept lines answer the same).
LineAnswer AskEtaLine(ThermoState& st, SplitSought what, double given, double EtaV,
                      const std::vector<double>& Z, float& value, bool& confirmed, bool* none,
                      bool* open) {
    double v = 0;
    const LineAnswer a = EtaLineAnswer(st, what, given, EtaV, Z, true, v);
    if (a == LineAnswer::None && none) *none = true;
    if (a == LineAnswer::Open && open) *open = true;
    if (a == LineAnswer::Found) {
        value = static_cast<float>(v);
        confirmed = true;
    }
    return a;
}

// Below eta 1, where the feed's lines are kept whole, they before the
// continuation: true where they show none (flagged in *none); open where
// they meet the isobar (isotherm) nowhere, and the continuation has nothing
// to find. Where they close, their split in value (confirmed) where it is
// the one the continuation would find from the feed's bubble point (bubble: its T or p,
// 0 where the tries found none): on heating from it (on expansion) the
// nearest split of the lines, none lying on the other side of it, or the
// feed one phase just there (on the isobar the continuation starts from no
// other bubble point); else the work arrays stay as the tries left them,
// for the continuation.
bool KeptLinesShowNone(ThermoState& st, SplitSought what, double given, double EtaV,
                       const std::vector<double>& Z, double bubble, bool* none, bool& open,
                       float& value, bool& confirmed) {
    open = false;
    bool closed = false;
    if (st.models.PhiPhiConcept == 0 || !(EtaV < 1) ||
        !EtaLinesKeptWhole(st, what, given, EtaV, Z, &closed))
        return false;
    SavedWork before(st);
    double v = 0;
    std::vector<double> crossings;
    const LineAnswer a =
        EtaLineAnswer(st, what, given, EtaV, Z, true, v, nullptr, false, &crossings);
    if (a == LineAnswer::None && none) *none = true;
    if (a == LineAnswer::Open) open = true;
    if (a != LineAnswer::Found) return a == LineAnswer::None;
    const bool byT = what == SplitSought::T;
    // (One split found on both lines, or named both ways on the line of
    // beta 0.5, counts once.)
    std::vector<double> others;
    for (double c : crossings)
        if (std::fabs(c / v - 1) > 1e-6) others.push_back(c);
    // (Only closed lines bound every split: the pieces of an open one may
    // miss the split the continuation finds.)
    bool continuationFinds =
        closed && !crossings.empty() && (others.empty() || (byT && !(bubble > 0)));
    if (!continuationFinds && closed && !crossings.empty() && bubble > 0) {
        // (Heating from the bubble point raises eta(V), as does expansion.)
        const double s = byT ? 1.0 : -1.0;
        continuationFinds = s * (v - bubble) >= 0;
        // Splits behind the bubble point (colder, or at higher pressure)
        // lie off the continuation's way where the feed is one phase just
        // behind it: there the two-phase range begins at the bubble point.
        constexpr double kBehindBubble = 1e-3;  // of T or p
        const double behind = bubble * (1 - s * kBehindBubble);
        bool splitBehind = false;
        for (double c : others) {
            if (s * (c - v) < 0 && s * (c - bubble) >= 0) continuationFinds = false;
            if (s * (c - bubble) < 0) {
                if (s * (c - behind) >= 0) continuationFinds = false;
                splitBehind = true;
            }
        }
        if (continuationFinds && splitBehind) {
            SavedWork keep(st);
            continuationFinds =
                !PhaseUnstable(st, byT ? behind : given, byT ? given : behind, Z, false);
            keep.Restore();
        }
    }
    if (continuationFinds) {
        value = static_cast<float>(v);
        confirmed = true;
    } else {
        before.Restore();
    }
    return false;
}

// phi-phi p(T, eta) where the first two tries find no split and the feed
// no bubble pressure at T: the feed's lines (traced once and kept) tell
// whether the isotherm meets any before the continuation searches again
// for a bubble point to start from: below eta 1 the lines of eta, at eta 1
// the envelope. (Where the feed has a bubble point the continuation mostly
// answers, for less than a trace of the lines.)
bool NoneBeyondLines(ThermoState& st, double T, double EtaV, const std::vector<double>& Z) {
    if (st.models.PhiPhiConcept == 0) return false;
    return EtaV < 1 ? EtaLinesShowNone(st, SplitSought::P, T, EtaV, Z)
                    : EnvelopeShowsNone(st, SplitSought::P, T, EtaV, Z, true);
}

float DewOnFeedLine(ThermoState& st, SplitSought what, double fixed,
                    const std::vector<double>& Feed, bool trace = true);

float PFromTEta(ThermoState& st, double T, double EtaV, const std::vector<double>& Feed,
                ThreePhaseRec* ThreePhase, bool* lineNone, bool* lineOpen) {
    if (ThreePhase) *ThreePhase = ThreePhaseRec{};
    if (!FeedOk(st, Feed) || !(T > 0)) return 0;
    const std::vector<double> Z = solverdetail::Normalised(Feed, st.mix.NumComponents);
    const long refused = st.work.SplitsRefused;
    double pBubble = 0;
    float p = FirstTryP(st, T, EtaV, Z, pBubble);
    bool confirmed = p > 0 && ConfirmSplit(st, SplitSought::P, T, p, EtaV, Z);
    if (!confirmed) {
        bool belowFloats = false;
        p = RetryP(st, T, EtaV, Z, pBubble, belowFloats);
        confirmed = p > 0;
        // A dew point below the least pressure a result carries is the
        // first the vapour meets on compression: none to give.
        if (belowFloats && EtaV >= 1 && st.models.PhiPhiConcept != 0) {
            if (lineNone) *lineNone = true;
            return 0;
        }
    }
    if (!confirmed && !(pBubble > 0) && NoneBeyondLines(st, T, EtaV, Z)) {
        if (lineNone) *lineNone = true;
        return 0;
    }
    bool open = false;
    if (!confirmed &&
        KeptLinesShowNone(st, SplitSought::P, T, EtaV, Z, pBubble, lineNone, open, p, confirmed))
        return 0;
    if (open && lineOpen) *lineOpen = true;
    if (!confirmed && EtaV >= 1) {
        const float l = DewOnFeedLine(st, SplitSought::P, T, Feed, false);
        if (l > 0) {
            st.work.SplitsRefused = refused;
            return l;
        }
    }
    if (!confirmed && st.models.PhiPhiConcept != 0 && !open) {
        p = Continued(st, SplitSought::P, T, 0, EtaV, Z, pBubble);
        confirmed = p > 0;
    }
    // (At eta 1 the dew point by the vapour's stability comes first: the
    // lines start at a tenth of the lowest critical pressure, and a dew
    // point below it is the first the vapour meets.)
    if (!confirmed && st.models.PhiPhiConcept != 0 && EtaV < 1 && !open &&
        AskEtaLine(st, SplitSought::P, T, EtaV, Z, p, confirmed, lineNone, lineOpen) ==
            LineAnswer::None)
        return 0;
    // At eta 0 the split is the feed's bubble point. Beside the critical
    // point, where the vapour is the denser phase, the iterations above may
    // miss the pressure the bubble point found, or end on another root of
    // the bubble equation, where the liquid is already unstable.
    if (EtaV == 0 && pBubble > 0 && st.models.PhiPhiConcept != 0 &&
        !(p > 0 && std::fabs(p / pBubble - 1) < 1e-6))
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
                double& TStart, const std::vector<double>& YStart, ThreePhaseRec* ThreePhase,
                bool* envelopeNone, bool* lineOpen, bool* gapTold) {
    if (ThreePhase) *ThreePhase = ThreePhaseRec{};
    if (!FeedOk(st, Feed) || !(P > 0)) return 0;
    const std::vector<double> Z = solverdetail::Normalised(Feed, st.mix.NumComponents);
    const long refused = st.work.SplitsRefused;
    double TBubble = 0;
    // Above the feed's closed envelope (kept from an earlier call; not
    // traced here, where the first try mostly answers) no split of vapour
    // and liquid lies on the isobar: at eta 1 only the vapour's stability
    // is left to ask (the feed may split into two liquids on cooling).
    const bool aboveEnvelope = st.models.PhiPhiConcept != 0 && EtaV >= 1 &&
                               BeyondClosedEnvelope(st, SplitSought::T, P, Z, false);
    // The gap the feed meets first on cooling at T: beyond every point of
    // an open line, where it is one phase above it, no search for a dew
    // point before it (gapTold).
    auto inGapAt = [&](double T) {
        if (gapTold && !aboveEnvelope) *gapTold = GapBeyondEnvelopePieces(st, P, Z, T);
        return kFeedInMiscibilityGap;
    };
    float T = aboveEnvelope ? 0 : FirstTryT(st, P, EtaV, Z, TStart, YStart, TBubble);
    bool confirmed = T > 0 && ConfirmSplit(st, SplitSought::T, T, P, EtaV, Z);
    if (!confirmed && !aboveEnvelope) {
        T = RetryT(st, P, EtaV, Z, TBubble);
        confirmed = T > 0;
    }
    bool open = false;
    if (!confirmed && KeptLinesShowNone(st, SplitSought::T, P, EtaV, Z, TBubble, envelopeNone, open,
                                        T, confirmed))
        return 0;
    if (open && lineOpen) *lineOpen = true;
    // (At eta 1 a line kept before the continuation.)
    if (!confirmed && !aboveEnvelope && EtaV >= 1) {
        const float l = DewOnFeedLine(st, SplitSought::T, P, Feed, false);
        if (l > 0) {
            st.work.SplitsRefused = refused;
            return l;
        }
    }
    if (!confirmed && !aboveEnvelope && st.models.PhiPhiConcept != 0 && !open) {
        T = Continued(st, SplitSought::T, 0, P, EtaV, Z, TBubble);
        confirmed = T > 0;
    }
    // (At eta 1 the dew point by the vapour's stability comes first: the
    // lines start at a tenth of the lowest critical pressure, and a dew
    // point below it is the first the vapour meets.)
    if (!confirmed && st.models.PhiPhiConcept != 0 && EtaV < 1 && !open &&
        AskEtaLine(st, SplitSought::T, P, EtaV, Z, T, confirmed, envelopeNone, lineOpen) ==
            LineAnswer::None)
        return 0;
    if (!(T > 0) && st.models.PhiPhiConcept != 0 && EtaV >= 1) {
        if (EnvelopeShowsNone(st, SplitSought::T, P, 1.0, Z, true)) {
            if (envelopeNone) *envelopeNone = true;
            return 0;
        }
        // On the envelope, the dew point the feed meets first where the
        // feed is one phase above it.
        const float l = aboveEnvelope ? 0 : DewOnFeedLine(st, SplitSought::T, P, Feed);
        if (l > 0) {
            st.work.SplitsRefused = refused;
            return l;
        }
        double gapAt = 0;
        T = DewByStability(st, P, Z, aboveEnvelope, &gapAt);
        if (T == kFeedInMiscibilityGap) return inGapAt(gapAt);
    }
    // A liquid feed at its "dew point" is at the edge of a gap of two
    // liquids.
    if (T > 0 && st.models.PhiPhiConcept != 0 && EtaV >= 1 && FeedIsLiquid(st, T, P, Z)) {
        double u = 0;
        if (SettledVerdict(st, T, SplitSought::T, T, P, EtaV, Z, u) == SplitVerdict::NoEquilibrium)
            return 0;
        return inGapAt(T);
    }

    // At eta 0 the split is the feed's bubble point (as for the pressure):
    // beside the critical point (a liquid rich in a component near its
    // critical temperature) the iterations above may miss the temperature
    // the bubble point found.
    if (EtaV == 0 && TBubble > 0 && st.models.PhiPhiConcept != 0 &&
        !(T > 0 && std::fabs(T / TBubble - 1) < 1e-6))
        T = BubbleSplitT(st, P, Z, TBubble);
    if (T > 0) T = Settled(st, SplitSought::T, T, P, EtaV, Z);
    const float stable = StableOrFound(st, SplitSought::T, T, T > 0 ? T : TBubble, P, EtaV, Z);
    if (stable != T) return stable;
    const double TTest = T > 0 ? T : TBubble;
    return GapVerdict(st, T, TTest, EtaV, Z, ThreePhase,
                      [&](ThreePhaseRec& r) { BinaryThreePhaseAtP(st, P, TTest, r); });
}

// phi-phi eta 1 where the iterations give no dew point, or say the feed is
// in a gap: the dew point by the scan of the vapour's stability
// (DewBySearch). Its split where the feed stays a vapour there;
// kFeedInMiscibilityGap where the feed is a liquid and the phase that forms
// a second liquid; 0 where the phase that forms is the feed's vapour; r
// where the scan finds none. A split found takes back
// the refusals of the iterations (refused: their count before them).
float DewFoundBySearch(ThermoState& st, float r, SplitSought what, double T, double P,
                       const std::vector<double>& Feed, long refused) {
    if (r > 0 || st.models.PhiPhiConcept == 0 || !FeedOk(st, Feed)) return r;
    const std::vector<double> Z = solverdetail::Normalised(Feed, st.mix.NumComponents);
    const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
    const auto before = st.work.SplitsRefused;
    const bool byT = what == SplitSought::T;
    double change = 0;
    std::vector<double> trial;
    const double v = solverdetail::DewBySearch(st, what, T, P, Z, &change, &trial);
    const double Ts = byT ? v : T, ps = byT ? P : v;
    float c = 0;
    bool bubblePoint = false;
    if (!(v > 0) && change > 0 && r == kFeedInMiscibilityGap) {
        // No step settles the point beside a critical point; where the feed
        // first splits into itself and a lighter phase it is no liquid
        // beside a second liquid.
        const double Tc = byT ? change : T, pc = byT ? P : change;
        st.work.LiquidComposition = trial;
        st.work.VapourComposition = Z;
        bubblePoint = !FeedIsLiquid(st, Tc, pc, Z) && VapourDenserByMass(st, Tc, pc);
    } else if (v > 0 && FeedIsLiquid(st, Ts, ps, Z)) {
        c = kFeedInMiscibilityGap;
    } else if (v > 0) {
        c = Checked(st, static_cast<float>(v), 0, what, Ts, ps, 1.0, Feed);
        const float checked = c;
        c = DewWithLighterVapour(st, c, byT ? c : T, byT ? P : c, 1.0);
        // Where the feed first splits, the phase that forms is its vapour:
        // a bubble point, no dew point, and no gap either.
        bubblePoint = checked > 0 && !(c > 0);
    }
    if (c > 0 || bubblePoint || (c == kFeedInMiscibilityGap && r == kFeedInMiscibilityGap)) {
        st.work.SplitsRefused = refused;
        return c;
    }
    st.work.LiquidComposition = x;
    st.work.VapourComposition = y;
    st.work.SplitsRefused = before;
    return r;
}

// phi-phi eta 1 where the searches say the feed is in a gap of two liquids
// (r kFeedInMiscibilityGap): the feed's line, where it tells every
// crossing, shows the first split the feed meets to be one of a liquid, the
// one the scan of DewFoundBySearch would find first.
bool GapOnFeedLine(ThermoState& st, float r, SplitSought what, double fixed,
                   const std::vector<double>& Feed) {
    return r == kFeedInMiscibilityGap && st.models.PhiPhiConcept != 0 && FeedOk(st, Feed) &&
           FirstCrossingInGap(st, what, fixed,
                              solverdetail::Normalised(Feed, st.mix.NumComponents));
}

// phi-phi: where the searches give no split with a stable liquid (none,
// or a liquid that splits), the split of the feed's lines of constant
// eta(V), checked as every answer (at eta 1 only a dew point whose vapour
// is the lighter phase); 0 without one (the work arrays and
// the count of refused splits then as they were).
float FromLine(ThermoState& st, SplitSought what, double fixed, double EtaV,
               const std::vector<double>& Feed) {
    if (st.models.PhiPhiConcept == 0 || !FeedOk(st, Feed)) return 0;
    WorkArrays& w = st.work;
    const std::vector<double> x = w.LiquidComposition, y = w.VapourComposition;
    const long refused = w.SplitsRefused;
    const std::vector<double> Z = solverdetail::Normalised(Feed, st.mix.NumComponents);
    double v = 0;
    float c = 0;
    if (EtaLineAnswer(st, what, fixed, EtaV, Z, true, v) == LineAnswer::Found) {
        const bool byT = what == SplitSought::T;
        const double T = byT ? v : fixed, P = byT ? fixed : v;
        c = Checked(st, static_cast<float>(v), 0, what, T, P, EtaV, Feed);
        c = DewWithLighterVapour(st, c, byT ? c : T, byT ? P : c, EtaV);
        c = LighterNamedVapour(st, c, byT ? c : T, byT ? P : c, EtaV);
    }
    if (c > 0) return c;
    w.LiquidComposition = x;
    w.VapourComposition = y;
    w.SplitsRefused = refused;
    return 0;
}

// phi-phi eta 1: the dew point the feed meets first on its line of beta 0
// (FirstCrossingCondenses), as the line answers it
// and checked; 0 where the line does not tell (the work arrays and the
// count of refused splits then as they were). trace: the line traced where
// it is not kept, else a kept line only where it has no other dew point
// on the isobar (on the isotherm the first on compression is the answer
// wherever the line tells it).
float DewOnFeedLine(ThermoState& st, SplitSought what, double fixed,
                    const std::vector<double>& Feed, bool trace) {
    if (st.models.PhiPhiConcept == 0 || !FeedOk(st, Feed)) return 0;
    const std::vector<double> Z = solverdetail::Normalised(Feed, st.mix.NumComponents);
    double v = 0;
    std::size_t dews = 0;
    // (A kept line asked before the continuation on an isobar only where
    // the dew point is its only one there, which the continuation would
    // find.)
    if (!FirstCrossingCondenses(st, what, fixed, Z, trace, v, &dews) ||
        (!trace && what == SplitSought::T && dews != 1))
        return 0;
    WorkArrays& w = st.work;
    const std::vector<double> x = w.LiquidComposition, y = w.VapourComposition;
    const long refused = w.SplitsRefused;
    const float l = FromLine(st, what, fixed, 1.0, Feed);
    if (l > 0 && std::fabs(l / v - 1) < 1e-6) return l;
    w.LiquidComposition = x;
    w.VapourComposition = y;
    w.SplitsRefused = refused;
    return 0;
}

// phi-phi: a call the envelope kept from an earlier one (the same feed and
// model) shows to have no answer, told before any search.
bool NoneByKeptEnvelope(ThermoState& st, SplitSought what, double fixed, double EtaV,
                        const std::vector<double>& Feed) {
    if (st.models.PhiPhiConcept == 0 || !FeedOk(st, Feed) || !(fixed > 0)) return false;
    const std::vector<double> Z = solverdetail::Normalised(Feed, st.mix.NumComponents);
    double v = 0;
    return EtaLineAnswer(st, what, fixed, EtaV, Z, false, v) == LineAnswer::None ||
           EnvelopeShowsNone(st, what, fixed, EtaV, Z, false);
}

// phi-phi p(T, eta 0): a split where the feed, stable below it, splits on
// compression is no bubble point (BubblePointP): the one below, checked, or
// none.
float BubbleBelowSplitOnCompression(ThermoState& st, float p, double T,
                                    const std::vector<double>& Feed) {
    if (!(p > 0) || st.models.PhiPhiConcept == 0 || !FeedOk(st, Feed)) return p;
    const int n = st.mix.NumComponents;
    const std::vector<double> Z = solverdetail::Normalised(Feed, n);
    // (The K-values of the split found: the feed is its liquid.)
    WorkArrays& w = st.work;
    if (static_cast<int>(w.VapourComposition.size()) <= n) return p;
    std::vector<double> K(static_cast<std::size_t>(n) + 1, 1.0);
    for (int i = 1; i <= n; ++i)
        if (Z[i] > 0) K[i] = w.VapourComposition[i] / Z[i];
    double q = p, vl = 0, vv = 0;
    bubbledetail::BoilsBelowSplitOnCompression(st, Z, T, q, K, vl, vv);
    if (q == p) return p;
    w.KValues = K;
    if (!(q > 0) || !FeedAsBubbleLiquid(st, Z)) return 0;
    return Checked(st, static_cast<float>(q), 0, SplitSought::P, T, q, 0, Feed);
}

// p(T, eta 1): how far below a dew pressure found the vapour is asked
// whether it is stable (where not, the vapour has condensed before).
constexpr double kDewCompressed = 1e-3;

// p(T, eta) of the searches.
float PAtEta(ThermoState& st, double T, double EtaV, const std::vector<double>& Feed,
             ThreePhaseRec* ThreePhase) {
    if (ThreePhase) *ThreePhase = ThreePhaseRec{};
    if (NoneByKeptEnvelope(st, SplitSought::P, T, EtaV, Feed)) return 0;
    const long refused = st.work.SplitsRefused;
    bool lineNone = false, lineOpen = false;
    const float p = PFromTEta(st, T, EtaV, Feed, ThreePhase, &lineNone, &lineOpen);
    if (lineNone) return 0;
    float r = p > 0 ? Checked(st, p, 0, SplitSought::P, T, p, EtaV, Feed) : p;
    r = DewWithLighterVapour(st, r, T, r, EtaV);
    r = LighterNamedVapour(st, r, T, r, EtaV);
    // (Not where the line was asked above and met the isotherm nowhere.)
    if (!(r > 0) && EtaV < 1 && !lineOpen) {
        const float l = FromLine(st, SplitSought::P, T, EtaV, Feed);
        if (l > 0) {
            if (ThreePhase) *ThreePhase = ThreePhaseRec{};
            st.work.SplitsRefused = refused;
            return l;
        }
    }
    if (r == 0 && EtaV > 0 && st.models.PhiPhiConcept != 0 && FeedOk(st, Feed) &&
        EnvelopeShowsNone(st, SplitSought::P, T, EtaV,
                          solverdetail::Normalised(Feed, st.mix.NumComponents), true))
        return 0;
    if (EtaV >= 1) {
        // The dew point is the first the vapour meets on compression: one
        // where the feed is split already below it (the upper dew point of
        // a retrograde range, reached from the bubble point) is none; the
        // scan of the vapour's stability from low pressure finds the first.
        const bool phiPhiFeed = st.models.PhiPhiConcept != 0 && FeedOk(st, Feed);
        const std::vector<double> Z = phiPhiFeed
                                          ? solverdetail::Normalised(Feed, st.mix.NumComponents)
                                          : std::vector<double>{};
        auto splitBelow = [&](float v) {
            return v > 0 && phiPhiFeed && PhaseUnstable(st, T, (1 - kDewCompressed) * v, Z, true);
        };
        if (splitBelow(r)) r = 0;
        const float first = r == 0 ? DewOnFeedLine(st, SplitSought::P, T, Feed) : 0;
        if (first > 0 && !splitBelow(first)) {
            if (ThreePhase) *ThreePhase = ThreePhaseRec{};
            st.work.SplitsRefused = refused;
            return first;
        }
        const float d = GapOnFeedLine(st, r, SplitSought::P, T, Feed)
                            ? (st.work.SplitsRefused = refused, r)
                            : DewFoundBySearch(st, r, SplitSought::P, T, 0, Feed, refused);
        if (d > 0 || st.models.PhiPhiConcept == 0) return d;
        const long after = st.work.SplitsRefused;
        const float l = FromLine(st, SplitSought::P, T, EtaV, Feed);
        if (l > 0 && !splitBelow(l)) {
            if (ThreePhase) *ThreePhase = ThreePhaseRec{};
            st.work.SplitsRefused = refused;
            return l;
        }
        st.work.SplitsRefused = after;
        return d;
    }
    if ((r == 0 || (r == kFeedInMiscibilityGap && ThreePhase && !ThreePhase->Known)) &&
        InPhiPhiThreePhase(st, false, T, EtaV, Feed, ThreePhase)) {
        st.work.SplitsRefused = refused;
        return kFeedInMiscibilityGap;
    }
    return r;
}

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

float CalcPFromTEta(ThermoState& st, double T, double EtaV, const std::vector<double>& Feed,
                    ThreePhaseRec* ThreePhase) {
    const float p = PAtEta(st, T, EtaV, Feed, ThreePhase);
    return EtaV == 0 ? BubbleBelowSplitOnCompression(st, p, T, Feed) : p;
}

float CalcTFromPEta(ThermoState& st, double P, double EtaV, const std::vector<double>& Feed,
                    double& TStart, const std::vector<double>& YStart, ThreePhaseRec* ThreePhase) {
    if (ThreePhase) *ThreePhase = ThreePhaseRec{};
    if (NoneByKeptEnvelope(st, SplitSought::T, P, EtaV, Feed)) return 0;
    const long refusedAtStart = st.work.SplitsRefused;
    bool envelopeNone = false, lineOpen = false, gapTold = false;
    const float T = TFromPEta(st, P, EtaV, Feed, TStart, YStart, ThreePhase, &envelopeNone,
                              &lineOpen, &gapTold);
    if (envelopeNone) return 0;
    float r = T > 0 ? Checked(st, T, 0, SplitSought::T, T, P, EtaV, Feed) : T;
    r = DewWithLighterVapour(st, r, r, P, EtaV);
    r = LighterNamedVapour(st, r, r, P, EtaV);
    // (At eta 1 after the dew point by the vapour's stability; not where
    // the line was asked above and met the isobar nowhere.)
    if (!(r > 0) && !(EtaV >= 1 && st.models.PhiPhiConcept != 0) && !lineOpen) {
        const float l = FromLine(st, SplitSought::T, P, EtaV, Feed);
        if (l > 0) {
            if (ThreePhase) *ThreePhase = ThreePhaseRec{};
            st.work.SplitsRefused = refusedAtStart;
            TStart = l;
            return l;
        }
    }
    if (EtaV >= 1 && st.models.PhiPhiConcept != 0) {
        // Above the closed envelope, or beyond every point of an open line
        // where the feed is one phase above the gap, the feed that splits on
        // cooling splits into two liquids: no dew point for the search to
        // find.
        if (r == kFeedInMiscibilityGap && FeedOk(st, Feed) &&
            (gapTold ||
             BeyondClosedEnvelope(st, SplitSought::T, P,
                                  solverdetail::Normalised(Feed, st.mix.NumComponents), true))) {
            st.work.SplitsRefused = refusedAtStart;
            return r;
        }
        // Below the top of the closed envelope the feed that splits into two
        // liquids far below may first have split at a bubble point on
        // cooling: none where the envelope shows it.
        if (r == kFeedInMiscibilityGap && FeedOk(st, Feed) &&
            EnvelopeShowsNone(st, SplitSought::T, P, 1.0,
                              solverdetail::Normalised(Feed, st.mix.NumComponents), true)) {
            st.work.SplitsRefused = refusedAtStart;
            return 0;
        }
        const float d = GapOnFeedLine(st, r, SplitSought::T, P, Feed)
                            ? (st.work.SplitsRefused = refusedAtStart, r)
                            : DewFoundBySearch(st, r, SplitSought::T, 0, P, Feed, refusedAtStart);
        if (d > 0) return d;
        const long refused = st.work.SplitsRefused;
        const float l = FromLine(st, SplitSought::T, P, EtaV, Feed);
        if (l > 0) {
            if (ThreePhase) *ThreePhase = ThreePhaseRec{};
            st.work.SplitsRefused = refusedAtStart;
            TStart = l;
            return l;
        }
        st.work.SplitsRefused = refused;
        return d;
    }
    if (r == 0 && (EtaV == 0 || EtaV >= 1) && st.models.PhiPhiConcept == 0 && FeedOk(st, Feed)) {
        r = GammaPhiFeedEnd(st, P, EtaV, Feed, ThreePhase);
        if (r > 0) TStart = r;
        return r;
    }
    // (phi-phi: the lines of constant eta(V) have answered, the three-phase
    // state of a binary takes up the feed, or there is none.)
    if ((r == 0 || (r == kFeedInMiscibilityGap && ThreePhase && !ThreePhase->Known)) &&
        InPhiPhiThreePhase(st, true, P, EtaV, Feed, ThreePhase)) {
        st.work.SplitsRefused = refusedAtStart;
        return kFeedInMiscibilityGap;
    }
    if (r != 0 || !(EtaV > 0 && EtaV < 1) || st.models.PhiPhiConcept != 0 || !FeedOk(st, Feed))
        return r;
    // gamma-phi without an answer: the temperature along the flash, between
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
            // Without both ends: from well below the lowest up to the
            // highest critical temperature (above it no vapour pressure is a
            // saturation).
            double tcMin = INFINITY, tcMax = 0;
            for (int i = 1; i <= st.mix.NumComponents; ++i) {
                if (!(Z[i] > 0)) continue;
                tcMin = std::min<double>(tcMin, st.mix.CriticalTemperature[i]);
                tcMax = std::max<double>(tcMax, st.mix.CriticalTemperature[i]);
            }
            lo = T0 > 0 ? T0 : 0.3 * tcMin;
            hi = T1 > 0 ? T1 : tcMax;
        }
    }
    w.SplitsRefused = refused;
    // (A candidate the check turns away, such as the edge of a gap where
    // eta(V) jumps past EtaV, leaves the scan going on to the next.)
    float c = 0;
    const std::function<float(float)> accept = [&](float t) {
        c = Checked(st, t, 0, SplitSought::T, t, P, EtaV, Feed);
        c = LighterNamedVapour(st, c, c, P, EtaV);
        return c;
    };
    ScannedT(st, P, EtaV, Z, lo, hi, accept);
    if (c > 0) {
        w.SplitsRefused = refused;  // (candidates turned away on the way are no answers refused)
        TStart = c;
        if (ThreePhase) *ThreePhase = ThreePhaseRec{};
        return c;
    }
    w.LiquidComposition = x;
    w.VapourComposition = y;
    w.SplitsRefused = refused;
    return r;
}

}  // namespace thermo
