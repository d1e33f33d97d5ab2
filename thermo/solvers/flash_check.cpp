// The check of a split before a path returns it: the phases polished or
// settled to the precision of their numbers, equal fugacities, both phases
// stable; where the liquid splits, the split sought again from the liquids
// of the stability test (not for phi-phi T or p below eta 1: the feed's
// lines of constant eta, asked after it, hold its splits).
// In order: gamma-phi polishes the split by substitution; VerifySplit
// judges it; one that fails on its fugacities or its vapour's stability is
// settled once by Newton steps and judged again. Where its liquid splits,
// the same quantity from the liquids the stability test gives; "in the
// gap" only where none of them has a stable liquid, any other failure none.
#include "flash_common.h"

namespace thermo {

using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseWork;
using solverdetail::SplitPoint;
using solverdetail::SplitSought;
using namespace flashdetail;

namespace {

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

}  // namespace

namespace flashdetail {

// The verdict on the split in the work arrays, the sought quantity (T, p
// or eta) taken from result: VerifySplit at its unrounded value, the
// fugacities equal to the precision of its numbers, both phases stable.
// gamma-phi first polishes the split by substitution (above). One that
// fails on its fugacities or its vapour's stability is settled once by
// Newton steps on the whole equilibrium from its phases (an iteration
// stops on its step size before its phases have), and judged again. u gets
// the value of the split judged last.
SplitVerdict SettledVerdict(ThermoState& st, float result, SplitSought what, double T, double P,
                            double EtaV, const std::vector<double>& Z, double& u,
                            SplitVolumes* volumes) {
    // ln f of a split at a 32-bit T moves by up to some 1e-5.
    constexpr double kLooseLnFugacity = 1e-4;
    const int n = st.mix.NumComponents;
    double& sought = what == SplitSought::T ? T : what == SplitSought::P ? P : EtaV;
    const double given = sought;
    sought = result;
    if (st.models.PhiPhiConcept == 0) PolishSplit(st, what, Z, T, P, EtaV);
    u = sought;
    SplitVerdict v = VerifySplit(st, T, P, EtaV, Z, volumes);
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
        // Beside the feed's critical point no Newton step settles a dew
        // point at the 32-bit value, where its equations hold only to its
        // rounding: the split as found, at the unrounded value the caller
        // gives (the result its rounding), where it passes there. (Below
        // eta 1 a split named so beside a light component's critical point
        // may be one of two liquids: it stays refused.)
        if (what != SplitSought::Eta && EtaV >= 1 && given != result &&
            static_cast<float>(given) == result) {
            double Tg = T, pg = P, eg = EtaV;
            (what == SplitSought::T ? Tg : what == SplitSought::P ? pg : eg) = given;
            if (VerifySplit(st, Tg, pg, eg, Z, volumes) == SplitVerdict::Stable) {
                u = given;
                return SplitVerdict::Stable;
            }
            w.LiquidComposition = x;
            w.VapourComposition = y;
        }
        return VerifySplit(st, T, P, EtaV, Z, kLooseLnFugacity) == SplitVerdict::LiquidSplits
                   ? SplitVerdict::LiquidSplits
                   : v;
    }
    u = what == SplitSought::T ? Ts : what == SplitSought::P ? ps : e;
    return VerifySplit(st, Ts, ps, e, Z, volumes);
}

// A split found is returned only where it passes SettledVerdict. Where its
// liquid splits (but for the feed itself, at eta 0 of T or p), the split of
// the same sought quantity from the liquids the stability test gives
// (gamma-phi: the edges of the gap; phi-phi, of eta at T and p and of the
// dew point: the first trial below the plane, then every other one):
// beside a gap of two liquids the flash may converge from some starts to a
// split whose liquid is itself unstable, far from the stable split.
// (phi-phi T or p below eta 1: the feed's lines of constant eta, asked
// after this, hold its splits of that eta; the dew point has no such line
// before the scan of the vapour's stability.) "In the gap" only where none
// of them has a stable liquid; what else fails is none.
float Checked(ThermoState& st, float result, float none, SplitSought what, double T, double P,
              double EtaV, const std::vector<double>& Feed, SplitVolumes* volumes) {
    const int n = st.mix.NumComponents;
    const std::vector<double> Z = solverdetail::Normalised(Feed, n);
    double u = 0;
    SplitVerdict v = SettledVerdict(st, result, what, T, P, EtaV, Z, u, volumes);
    if (v == SplitVerdict::Stable) return Rounded(st, what, u);
    WorkArrays& w = st.work;
    const double Tu = what == SplitSought::T ? u : T, Pu = what == SplitSought::P ? u : P;
    // At eta 0 of T or p the liquid is the feed itself, whatever the start:
    // no other liquid to settle from.
    const bool feedIsTheLiquid = what != SplitSought::Eta && !(EtaV > 0);
    const bool fromTrials = st.models.PhiPhiConcept == 0 || what == SplitSought::Eta || EtaV >= 1;
    if (v == SplitVerdict::LiquidSplits && !feedIsTheLiquid && fromTrials) {
        const std::vector<double> x = w.LiquidComposition, y = w.VapourComposition;
        // The split from the liquid x0 in place of x, the vapour kept.
        double found = 0;
        auto settles = [&](const std::vector<double>& x0) {
            std::vector<double> K(static_cast<std::size_t>(n) + 1, 1.0);
            for (int i = 1; i <= n; ++i) {
                if (!(x0[i] > 0)) return false;
                if (y[i] > 0) K[i] = y[i] / x0[i];
            }
            double Ts = Tu, ps = Pu, e = what == SplitSought::Eta ? u : EtaV;
            if (what == SplitSought::Eta) {
                // (The start lies beyond the liquid of the split it leads
                // to: its eta(V) may fall outside 0 ... 1.)
                if (!solverdetail::RachfordRiceEta(Z, K, n, e)) e = 0.5;
                e = std::clamp(e, 1e-3, 1 - 1e-3);
            }
            if (!SettleFrom(st, what, Z, Ts, ps, e, K) ||
                VerifySplit(st, Ts, ps, e, Z, volumes) != SplitVerdict::Stable)
                return false;
            found = what == SplitSought::T ? Ts : what == SplitSought::P ? ps : e;
            return true;
        };
        if (st.models.PhiPhiConcept == 0) {
            for (const std::vector<double>& x0 : GapStartLiquids(st, Tu, x, Z))
                if (settles(x0)) return Rounded(st, what, found);
        } else {
            // The first trial below the plane, then every other one that
            // ends apart from those tried (another liquid may lead to the
            // stable split). The whole list only where the first fails: the
            // test that stops at its first trial is the cheaper one.
            std::vector<std::vector<double>> tried(1), every;
            if (PhaseUnstableTrial(st, Tu, Pu, x, false, tried[0])) {
                if (settles(tried[0])) return Rounded(st, what, found);
                PhaseUnstableTrials(st, Tu, Pu, x, every);
            }
            for (const std::vector<double>& t : every) {
                bool apart = true;
                for (const std::vector<double>& s0 : tried) {
                    double d = 0;
                    for (int i = 1; i <= n; ++i) d = std::max(d, std::fabs(t[i] - s0[i]));
                    apart = apart && d > 1e-4;
                }
                if (!apart) continue;
                if (settles(t)) return Rounded(st, what, found);
                tried.push_back(t);
            }
        }
        w.LiquidComposition = x;
        w.VapourComposition = y;
    }
    ++w.SplitsRefused;
    return v == SplitVerdict::LiquidSplits ? kFeedInMiscibilityGap : none;
}

}  // namespace flashdetail

}  // namespace thermo
