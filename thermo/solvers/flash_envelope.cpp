// phi-phi: a T or p of a vaporised fraction that the feed's phase envelope
// shows to have no answer, told before the searches that would look for
// one along the whole range of T or p. A closed envelope by its crossings;
// one that stays open at eta 1 only beyond every point of the feed's line
// of beta 0, traced from both sides, or on an isobar whose highest crossing
// with it is a bubble point (named by mass density); either where the feed
// is one phase on a grid away from them (an isobar at eta 1 that meets the
// closed envelope at bubble points only: above the highest, where the feed
// first boils on cooling). Where the envelope is not traced, or leaves the
// answer open, the searches run as before.
#include <initializer_list>

#include "bubble_common.h"
#include "envelope.h"
#include "flash_common.h"

namespace thermo {

using solverdetail::SplitSought;

namespace flashdetail {

namespace {

// eta(V) of the flash at u (T on the isobar, else p), the phases named by
// their density as the scans name them; NAN without a split.
double FlashEta(ThermoState& st, bool isobar, double fixed, double u,
                const std::vector<double>& Z) {
    const double T = isobar ? u : fixed, p = isobar ? fixed : u;
    float e = EtaFromTP(st, T, p, Z);
    if (!(e > 0 && e < 1)) return NAN;
    if (NamedAgainstDensity(st, T, p)) e = 1 - e;
    return e;
}

// Whether eta(V) on the two-phase range (a, b) between two crossings of
// one kind stays clear of EtaV: below it between two bubble points (it
// rises from 0 and falls back), above it between two dew points. Golden
// section for its extreme; an answer within kMargin of EtaV, or a point
// without a split, leaves it open.
bool ExtremeClear(ThermoState& st, bool isobar, double fixed, double a, double b, bool bubbles,
                  double EtaV, const std::vector<double>& Z) {
    constexpr int kSteps = 10;
    constexpr double kMargin = 0.05;
    const double s = bubbles ? 1.0 : -1.0;  // s eta rises to its extreme
    auto f = [&](double u) { return s * FlashEta(st, isobar, fixed, std::exp(u), Z); };
    const double r = (std::sqrt(5.0) - 1) / 2;
    double lo = std::log(a), hi = std::log(b);
    double c = hi - r * (hi - lo), d = lo + r * (hi - lo);
    double fc = f(c), fd = f(d);
    for (int it = 0; it < kSteps; ++it) {
        if (!std::isfinite(fc) || !std::isfinite(fd)) return false;
        if (std::max(fc, fd) > s * EtaV - kMargin) return false;
        if (fc > fd) {
            hi = d, d = c, fd = fc;
            c = hi - r * (hi - lo);
            fc = f(c);
        } else {
            lo = c, c = d, fc = fd;
            d = lo + r * (hi - lo);
            fd = f(d);
        }
    }
    return std::isfinite(fc) && std::isfinite(fd) && std::max(fc, fd) <= s * EtaV - kMargin;
}

// Whether the feed was found one phase before on this isobar (isotherm).
bool SeenOnePhase(const ThermoState& st, bool isobar, double fixed) {
    const std::vector<double>& seen = st.work.Envelope.onePhase;
    for (std::size_t k = 0; k + 1 < seen.size(); k += 2)
        if (seen[k] == (isobar ? 1.0 : 0.0) && seen[k + 1] == fixed) return true;
    return false;
}

}  // namespace

bool OnePhaseBeyond(ThermoState& st, bool isobar, double fixed, const std::vector<double>& Z,
                    const std::vector<double>& all, double pHigh, double above) {
    // Beyond the envelope the feed is one phase: a split of two liquids (a
    // gap the envelope does not show) would make it unstable there. A liquid
    // that splits so lies below every critical temperature: there on a grid
    // as fine as the searches' (10 % in T from their 20 K, 50 % in p), above
    // on a coarse one; away from the crossings.
    const int n = st.mix.NumComponents;
    double tcMin = HUGE_VAL;
    for (int i = 1; i <= n; ++i) tcMin = std::min<double>(tcMin, st.mix.CriticalTemperature[i]);
    std::vector<double> grid;
    auto span = [&grid](double lo, double hi, double ratio) {
        const int k = std::max(1, static_cast<int>(std::ceil(std::log(hi / lo) / std::log(ratio))));
        for (int j = grid.empty() ? 0 : 1; j <= k; ++j)  // (lo ends the span before)
            grid.push_back(lo * std::pow(hi / lo, static_cast<double>(j) / k));
    };
    if (isobar) {
        span(20, tcMin, 1.1);
        span(tcMin, 1.5 * st.mix.TcMax, 1.25);
    } else {
        span(1e-3, pHigh, fixed < tcMin ? 1.5 : 3.2);
    }
    for (const double u : grid) {
        if (!(u > above)) continue;
        bool inside = false;
        for (std::size_t j = 0; j < all.size() && !inside; ++j)
            inside = std::fabs(std::log(u / all[j])) < 0.05;
        // (Inside a two-phase range of the envelope the feed splits anyway.)
        std::size_t below = 0;
        for (double c : all) below += c < u ? 1 : 0;
        if (inside || below % 2 != 0) continue;
        const double T = isobar ? u : fixed, p = isobar ? fixed : u;
        if (PhaseStableByCurve(st, T, p, Z)) continue;
        if (PhaseUnstable(st, T, p, Z, false) && PhaseUnstable(st, T, p, Z, true)) return false;
    }
    return true;
}

bool PastSettledExtremes(ThermoState& st, const std::vector<double>& Z,
                         const solverdetail::Envelope& e, bool isobar, double fixed) {
    constexpr double kPastSettled = 1e-7;
    const double f = std::log(fixed);
    for (const solverdetail::SampledExtreme& x : solverdetail::ExtremesReaching(e, isobar, fixed)) {
        // There the extreme itself, settled, tells: beyond it by more
        // than the precision of its settled value, no point of the line
        // between the neighbours reaches the isobar (isotherm).
        const double settled = solverdetail::SettledExtreme(st, Z, e, x.k, isobar);
        if (!(x.top ? f > settled + kPastSettled : f < settled - kPastSettled)) return false;
    }
    return true;
}

namespace {

bool NoneByEnvelope(ThermoState& st, const solverdetail::Envelope& e, SplitSought what,
                    double fixed, double EtaV, const std::vector<double>& Z, bool& onePhase) {
    const bool isobar = what == SplitSought::T;
    // (Below its start, a tenth of the lowest critical pressure, the
    // envelope shows no split: an isobar or isotherm that may meet it there
    // is left open.)
    if (!e.closed || BelowStart(e, isobar, fixed)) return false;
    if (!PastSettledExtremes(st, Z, e, isobar, fixed)) return false;
    // Every segment that passes the isobar (isotherm) settled on a split of
    // its own (across the critical point walked along the line).
    std::vector<solverdetail::LineSplit> splits;
    if (!KeptLineSplits(st, Z, e, 0, isobar, fixed, 0, splits) ||
        DistinctSplits(splits, isobar) != splits.size() ||
        splits.size() < solverdetail::LinePasses(e, isobar, fixed))
        return false;
    std::vector<double> bubble, dew;
    for (const solverdetail::LineSplit& q : splits)
        (q.yLighter ? bubble : dew).push_back(isobar ? q.T : q.p);
    std::sort(bubble.begin(), bubble.end());
    std::sort(dew.begin(), dew.end());
    if (EtaV <= 0 && !bubble.empty()) return false;
    if (EtaV >= 1 && !dew.empty()) return false;
    if (EtaV > 0 && EtaV < 1) {
        // Between a bubble and a dew point eta(V) takes every value.
        if (!bubble.empty() && !dew.empty()) return false;
        const std::vector<double>& c = bubble.empty() ? dew : bubble;
        if (c.size() % 2 != 0) return false;
        for (std::size_t k = 0; k < c.size(); k += 2)
            if (!ExtremeClear(st, isobar, fixed, c[k], c[k + 1], !bubble.empty(), EtaV, Z))
                return false;
    }
    if (SeenOnePhase(st, isobar, fixed)) return true;
    std::vector<double> all = bubble;
    all.insert(all.end(), dew.begin(), dew.end());
    // Cooled along an isobar that meets the envelope at bubble points only,
    // the feed first splits at the highest of them, where its vapour forms:
    // no dew point, whatever splits below. Above it the feed is one phase
    // (a second liquid there would be its first split).
    if (isobar && EtaV >= 1 && !bubble.empty())
        return OnePhaseBeyond(st, isobar, fixed, Z, all, 1e5, bubble.back());
    if (!OnePhaseBeyond(st, isobar, fixed, Z, all)) return false;
    onePhase = true;
    return true;
}

// Whether the feed is one phase on the isobar P just above T0 (1.01 T0)
// and on the grid above it from 1.05 T0: where it first splits on cooling
// at T0, nothing splits before it.
bool OnePhaseAbove(ThermoState& st, double P, const std::vector<double>& Z, double T0) {
    const double T = 1.01 * T0;
    if (!PhaseStableByCurve(st, T, P, Z) && PhaseUnstable(st, T, P, Z, false) &&
        PhaseUnstable(st, T, P, Z, true))
        return false;
    return OnePhaseBeyond(st, true, P, Z, {}, 1e5, 1.05 * T0);
}

// An envelope that the trace from its bubble side leaves open tells none at
// eta 1 only beyond every point of the feed's line of beta 0, traced from
// both sides (BeyondEnvelopePieces), where the feed is one phase on the
// grid of the closed envelope's check: a branch the traces missed that
// reaches there (a trace of a component that condenses on its own, or a
// second liquid) makes it unstable over a range of the grid, on the
// isotherm up to the dew search's highest pressure (a trace of water in a
// gas may condense only at some hundred MPa). (An isobar above a line
// that closes from its dew side is the search's: it asks the vapour's
// stability alone there.) Below the top of its points, an isobar whose
// highest crossing with the line is a point where the feed boils, asked
// after the searches (trace).
bool NoneBeyondEnvelopePieces(ThermoState& st, SplitSought what, double fixed, double EtaV,
                              const std::vector<double>& Z, bool trace, bool& onePhase) {
    const bool isobar = what == SplitSought::T;
    if (!(EtaV >= 1)) return false;
    if (!BeyondEnvelopePieces(st, what, fixed, Z, trace, isobar)) {
        // Cooled along an isobar whose highest crossing with the line is a
        // point where the feed boils, the feed first splits there into
        // itself and its vapour: no dew point, whatever splits below (a
        // liquid feed whose lighter phase forms is in a gap of two liquids
        // there: the search's). Above it (away from it) the feed is one
        // phase, as on the grid of the closed envelope, and just above it
        // too. (Only after the searches: where they answer, the crossings
        // would cost more than they save.)
        double Tb = 0;
        if (!isobar || !trace || !FirstCrossingBoils(st, fixed, Z, true, Tb) ||
            FeedIsLiquid(st, Tb, fixed, Z))
            return false;
        return OnePhaseAbove(st, fixed, Z, Tb);
    }
    if (SeenOnePhase(st, isobar, fixed)) return true;
    if (!OnePhaseBeyond(st, isobar, fixed, Z, {}, 1e7)) return false;
    onePhase = true;
    return true;
}

}  // namespace

bool GapBeyondEnvelopePieces(ThermoState& st, double P, const std::vector<double>& Z, double Tgap) {
    if (!(Tgap > 0) || !BeyondEnvelopePieces(st, SplitSought::T, P, Z, false, true)) return false;
    SavedWork before(st);
    // (As for the highest crossing where the feed boils.)
    const bool onePhase = OnePhaseAbove(st, P, Z, Tgap);
    before.Restore();
    return onePhase;
}

namespace {

// The envelope of the feed: the one kept where it is the feed's under the
// same model, else (trace) traced and kept; false where there is none to
// have. The work arrays are left as they were (but for the one kept).
bool FeedEnvelope(ThermoState& st, const std::vector<double>& Z, bool trace,
                  solverdetail::Envelope& e) {
    if (st.models.PhiPhiConcept == 0 || st.mix.NumComponents < 2) return false;
    std::vector<double> key;
    if (!bubbledetail::PhiPhiKey(st, 0, Z, 0, {}, 0, key)) return false;
    EnvelopeMemo& memo = st.work.Envelope;
    const bool kept =
        bubbledetail::SameKey(memo.key, key) && memo.params == st.models.BinaryParams;
    e = solverdetail::Envelope{};
    const std::size_t stride = static_cast<std::size_t>(st.mix.NumComponents) + 5;
    if (kept) {
        e.closed = memo.closed;
        for (std::size_t k = 0; k + stride <= memo.points.size(); k += stride)
            e.points.push_back({memo.points[k], memo.points[k + 1], memo.points[k + 2] != 0,
                                std::vector<double>(memo.points.begin() + k + 3,
                                                    memo.points.begin() + k + stride)});
        return true;
    }
    if (!trace) return false;
    SavedWork before(st);
    e = solverdetail::TraceEnvelope(st, Z);
    before.Restore();
    EnvelopeMemo& m = st.work.Envelope;
    m.key = std::move(key);
    m.params = st.models.BinaryParams;
    m.closed = e.closed;
    m.onePhase.clear();
    m.none.clear();
    m.open.clear();
    m.points.clear();
    for (const solverdetail::EnvelopePoint& q : e.points) {
        if (q.u.size() + 3 != stride) continue;
        m.points.insert(m.points.end(), {q.T, q.p, q.bubble ? 1.0 : 0.0});
        m.points.insert(m.points.end(), q.u.begin(), q.u.end());
    }
    return true;
}

}  // namespace

bool EnvelopeShowsNone(ThermoState& st, SplitSought what, double fixed, double EtaV,
                       const std::vector<double>& Z, bool trace) {
    if (!(fixed > 0)) return false;
    solverdetail::Envelope e;
    if (!FeedEnvelope(st, Z, trace, e)) return false;
    const double kind = what == SplitSought::T ? 1.0 : 0.0;
    // (Told before for this call: a search that fails asks again. A closed
    // envelope tells the same whether or not it may trace.)
    auto told = [&](const std::vector<double>& kept) {
        for (std::size_t k = 0; k + 2 < kept.size(); k += 3)
            if (kept[k] == kind && kept[k + 1] == fixed && kept[k + 2] == EtaV) return true;
        return false;
    };
    if (told(st.work.Envelope.none)) return true;
    if (e.closed && told(st.work.Envelope.open)) return false;
    SavedWork before(st);
    bool onePhase = false;
    const bool none = e.closed
                          ? NoneByEnvelope(st, e, what, fixed, EtaV, Z, onePhase)
                          : NoneBeyondEnvelopePieces(st, what, fixed, EtaV, Z, trace, onePhase);
    before.Restore();
    // Kept for the next call on the same line (as many as a diagram's
    // curves ask of one feed; the oldest go).
    constexpr std::size_t kKeptLines = 128;
    auto keep = [](std::vector<double>& kept, std::initializer_list<double> entry) {
        if (kept.size() >= kKeptLines * entry.size())
            kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(entry.size()));
        kept.insert(kept.end(), entry);
    };
    if (onePhase) keep(st.work.Envelope.onePhase, {kind, fixed});
    if (none) keep(st.work.Envelope.none, {kind, fixed, EtaV});
    if (!none && e.closed) keep(st.work.Envelope.open, {kind, fixed, EtaV});
    return none;
}

}  // namespace flashdetail

}  // namespace thermo
