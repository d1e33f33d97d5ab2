// phi-phi: T(p, eta) and p(T, eta) from the feed's lines of constant
// vaporised fraction, each traced once per feed and model by Michelsen's
// continuation through the mixture critical point (TraceEnvelope) and kept;
// an isobar or isotherm that may meet a line below its start (a tenth of
// the lowest critical pressure) has it traced on down to 5e-5 kPa at both
// ends. Where a line closes from neither side, the longer trace is kept
// and the other as a piece of its own (each may end at a three-phase line
// the other passes); an isotherm below the start of either trace asks it
// below its start too. A
// binary's line that stays open (it starts from neither side at low
// pressure, beside a gap of two liquids, or ends at a three-phase line) is
// traced also from the feed's critical points and from the light
// component's saturation (LinesFromCriticalPoints), and both ways through
// its crossings with the isobar at 10 times the higher critical pressure
// (TraceFromStarts: two fluids that never merge); those pieces tell no
// "none". Every piece answers isobars and isotherms alike.
// A split with the vapour fraction eta lies on the line of beta = eta up to
// the critical point (y the vapour) and on that of beta = 1 - eta beyond it
// (y the liquid); eta 0 and 1 are the two branches of the envelope (at
// eta 0 also a point where y, poorer in the light component, has the
// larger molar volume: two dense fluids). The
// crossings of those lines with the isobar (isotherm) are settled by
// Newton on the whole equilibrium and checked (VerifySplit); an isobar
// above both lines' largest pressure, or an isotherm above their largest
// temperature, has no split of eta (within the margin of the sampled top,
// above the top settled on the line by Brent's method). Where those lines
// have no bubble point of a binary, the lines from the liquid's critical
// points are asked too (for the last of the searches only), kept beside
// the others.
#include <algorithm>
#include <cmath>
#include <limits>

#include "bubble_common.h"
#include "envelope.h"
#include "flash_common.h"

namespace thermo::flashdetail {

namespace {

constexpr std::size_t kKeptLines = 8;
// Beyond the largest p or T of a line by this much (in ln) there is no split;
// closer, the crossings decide. Beyond its top settled on the line, by more
// than the precision of its points.
constexpr double kBeyondLine = 2e-3, kBeyondSettled = 1e-7;
// The isobar of the starts of a line's pieces from high pressure, times the
// higher critical pressure.
constexpr double kTopStart = 10;

// The memo of the feed's lines under the model in use, emptied where it
// holds another feed's or model's; nullptr where the feed has no key.
EtaLineMemo* FeedsMemo(ThermoState& st, const std::vector<double>& Z) {
    std::vector<double> key;
    if (!bubbledetail::PhiPhiKey(st, 0, Z, 0, {}, 0, key)) return nullptr;
    EtaLineMemo& memo = st.work.EtaLines;
    if (!(bubbledetail::SameKey(memo.key, key) && memo.params == st.models.BinaryParams)) {
        memo.key = key;
        memo.params = st.models.BinaryParams;
        memo.lines.clear();
        memo.topFlashes.clear();
        memo.splits.clear();
    }
    return &memo;
}

// The crossings of a binary's line of beta with the isobar p0 as starts:
// the flash of the feed on a grid of ln T from 20 K to 1.5 times the higher
// critical temperature; where its eta(V) passes beta (y its vapour) or
// 1 - beta (y its liquid), the K-values of the split nearer it. Beside a
// grid point without a split (the edge of the two-phase range, or a gap
// of three phases) eta(V) may pass them before the edge: that interval is
// halved towards the edge.
std::vector<solverdetail::LineStart> TopStarts(ThermoState& st, const std::vector<double>& Z,
                                               double beta, double p0) {
    constexpr int kGrid = 48, kEdgeSteps = 12;
    const int n = st.mix.NumComponents;
    struct Point {
        double lnT = 0, g[2] = {NAN, NAN};
        std::vector<double> K[2];
    };
    // (The flashes kept with the feed's lines: each line of beta asks the
    // same.)
    std::vector<double>& kept = st.work.EtaLines.topFlashes;
    const std::size_t stride = static_cast<std::size_t>(n) + 3;
    auto flash = [&](double lnT, double& e, std::vector<double>& K) {
        for (std::size_t k = 0; k + stride <= kept.size(); k += stride)
            if (kept[k] == p0 && kept[k + 1] == lnT) {
                e = kept[k + 2];
                K.assign(static_cast<std::size_t>(n) + 1, 0.0);
                std::copy(kept.begin() + static_cast<std::ptrdiff_t>(k + 3),
                          kept.begin() + static_cast<std::ptrdiff_t>(k + stride), K.begin() + 1);
                return;
            }
        // (A binary whose Gibbs energy curve is convex with room does not
        // split: no flash to ask.)
        const float f =
            PhaseStableByCurve(st, std::exp(lnT), p0, Z) ? -1 : EtaFromTP(st, std::exp(lnT), p0, Z);
        e = f > 0 && f < 1 ? f : NAN;
        K.assign(static_cast<std::size_t>(n) + 1, 1.0);
        K[0] = 0;
        const std::vector<double>& x = st.work.LiquidComposition;
        const std::vector<double>& y = st.work.VapourComposition;
        if (std::isfinite(e))
            for (int i = 1; i <= n; ++i)
                if (x[i] > 0 && y[i] > 0) K[i] = y[i] / x[i];
        kept.insert(kept.end(), {p0, lnT, e});
        kept.insert(kept.end(), K.begin() + 1, K.end());
    };
    auto at = [&](double lnT) {
        Point q;
        q.lnT = lnT;
        double e = NAN;
        std::vector<double> K;
        flash(lnT, e, K);
        if (!std::isfinite(e)) return q;
        for (int side = 0; side < 2; ++side) {
            q.g[side] = e - (side == 0 ? beta : 1 - beta);
            q.K[side].assign(static_cast<std::size_t>(n) + 1, 1.0);
            for (int i = 1; i <= n; ++i) q.K[side][i] = side == 0 ? K[i] : 1 / K[i];
        }
        return q;
    };
    std::vector<solverdetail::LineStart> starts;
    auto crossing = [&](const Point& a, const Point& b, int side) {
        if (!(std::isfinite(a.g[side]) && std::isfinite(b.g[side]) &&
              (a.g[side] > 0) != (b.g[side] > 0)))
            return false;
        const Point& c = std::fabs(a.g[side]) < std::fabs(b.g[side]) ? a : b;
        starts.push_back({std::exp(c.lnT), c.K[side]});
        return true;
    };
    const double tcMax =
        std::max<double>(st.mix.CriticalTemperature[1], st.mix.CriticalTemperature[n]);
    const double lo = std::log(20.0), hi = std::log(1.5 * tcMax);
    Point prev;
    for (int k = 0; k <= kGrid; ++k) {
        const Point q = at(lo + (hi - lo) * k / kGrid);
        if (k > 0) {
            for (int side = 0; side < 2; ++side) crossing(prev, q, side);
            const bool inPrev = std::isfinite(prev.g[0]), inNow = std::isfinite(q.g[0]);
            if (inPrev != inNow) {
                Point in = inPrev ? prev : q;
                double out = inPrev ? q.lnT : prev.lnT;
                bool found[2] = {false, false};
                for (int it = 0; it < kEdgeSteps && !(found[0] && found[1]); ++it) {
                    const Point m = at(0.5 * (in.lnT + out));
                    if (!std::isfinite(m.g[0])) {
                        out = m.lnT;
                        continue;
                    }
                    for (int side = 0; side < 2; ++side)
                        if (!found[side]) found[side] = crossing(in, m, side);
                    in = m;
                }
            }
        }
        prev = q;
    }
    return starts;
}

// The line of beta of the feed: the one kept where it is this feed's under
// the same model, else (trace) traced and kept. False without one. low:
// the line also below its start (one kept without that part is traced
// anew).
bool Line(ThermoState& st, const std::vector<double>& Z, double beta, bool trace,
          solverdetail::Envelope& e, bool low = false) {
    EtaLineMemo* kept = FeedsMemo(st, Z);
    if (!kept) return false;
    EtaLineMemo& memo = *kept;
    const int n = st.mix.NumComponents;
    const std::size_t stride = static_cast<std::size_t>(n) + 5;
    e = solverdetail::Envelope{};
    for (std::size_t j = 0; j < memo.lines.size(); ++j) {
        const EtaLineMemo::Line& l = memo.lines[j];
        if (l.beta != beta) continue;
        if (low && !l.low) {
            if (!trace) return false;
            memo.lines.erase(memo.lines.begin() + static_cast<std::ptrdiff_t>(j));
            break;
        }
        e.closed = l.closed;
        e.critical = l.critical;
        e.TOther = l.TOther;
        for (std::size_t k = 0; k + stride <= l.points.size(); k += stride)
            e.points.push_back({l.points[k], l.points[k + 1], l.points[k + 2] != 0,
                                std::vector<double>(l.points.begin() + k + 3,
                                                    l.points.begin() + k + stride)});
        return true;
    }
    if (!trace) return false;
    {
        SavedWork before(st);
        e = solverdetail::TraceEnvelope(st, Z, beta, false, low);
        // (Where the line does not start or close from the side of the
        // lighter y, as beside a gap of two liquids at low temperature,
        // from the other side.)
        // Where neither closes, the longer one, and the other trace as a
        // piece of its own (each may end at a three-phase line, the other
        // past it).
        if (!e.closed) {
            solverdetail::Envelope d = solverdetail::TraceEnvelope(st, Z, beta, true, low);
            const bool longer = d.points.size() - d.below > e.points.size() - e.below;
            if (d.closed || longer) std::swap(e, d);
            // (Its lowest point: its start, or the end below it where low.)
            if (!e.closed && d.points.size() > d.below) e.TOther = d.points.front().T;
            const std::vector<double> gap(static_cast<std::size_t>(n) + 2, 0.0);
            if (!e.closed && d.points.size() >= 2) {
                e.points.push_back({0, 0, false, gap});
                e.points.insert(e.points.end(), d.points.begin(), d.points.end());
            }
        }
        // A binary's line that stays open (it starts from neither side, as
        // beside a gap of two liquids, or ends at a three-phase line) has
        // more pieces, parted by points at T 0; they tell no "none". First
        // those through the isobar at 10 times the higher critical pressure
        // (two fluids that never merge, down to a three-phase line or a
        // critical point of the feed), where the line stays below it.
        const std::vector<double> gap(static_cast<std::size_t>(n) + 2, 0.0);
        const bool traced = !e.points.empty(), open = !e.closed && n == 2;
        double pHigh = 0;
        for (const solverdetail::EnvelopePoint& q : e.points) pHigh = std::max(pHigh, q.p);
        const double pTop = kTopStart * std::max<double>(st.mix.CriticalPressure[1],
                                                        st.mix.CriticalPressure[n]);
        if (open && beta > 0 && beta < 1 && pHigh < pTop) {
            for (const solverdetail::Envelope& t :
                 solverdetail::TraceFromStarts(st, Z, beta, pTop, TopStarts(st, Z, beta, pTop))) {
                if (!e.points.empty()) e.points.push_back({0, 0, false, gap});
                e.points.insert(e.points.end(), t.points.begin(), t.points.end());
            }
        }
        // Then those from the feed's critical points and from the light
        // component's saturation.
        if (open) {
            for (const solverdetail::Envelope& c :
                 solverdetail::LinesFromCriticalPoints(st, Z, beta)) {
                if (!e.points.empty()) e.points.push_back({0, 0, false, gap});
                e.points.insert(e.points.end(), c.points.begin(), c.points.end());
            }
            e.critical = !traced && !e.points.empty();
        }
        before.Restore();
    }
    EtaLineMemo::Line l;
    l.beta = beta;
    l.closed = e.closed;
    // (A line from the critical points has no part below a start.)
    l.low = low || e.critical;
    l.critical = e.critical;
    l.TOther = e.TOther;
    // (Its ends count as its top where they lie higher: the line may stop
    // short of low pressure, as at a three-phase line.)
    // Only a line closed at low pressure bounds the splits.
    if (e.closed) {
        l.pTop = solverdetail::LineExtreme(e, true);
        l.TTop = solverdetail::LineExtreme(e, false);
    }
    for (const solverdetail::EnvelopePoint& q : e.points) {
        if (q.u.size() + 3 != stride) continue;
        l.points.insert(l.points.end(), {q.T, q.p, q.bubble ? 1.0 : 0.0});
        l.points.insert(l.points.end(), q.u.begin(), q.u.end());
    }
    EtaLineMemo& m = st.work.EtaLines;
    if (m.lines.size() >= kKeptLines) m.lines.erase(m.lines.begin());
    m.lines.push_back(std::move(l));
    return true;
}

// The index of the line of beta kept (the size of the kept lines where none is).
std::size_t KeptLine(const ThermoState& st, double beta) {
    const std::vector<EtaLineMemo::Line>& kept = st.work.EtaLines.lines;
    std::size_t j = kept.size();
    for (std::size_t k = 0; k < kept.size(); ++k)
        if (kept[k].beta == beta) j = k;
    return j;
}

// Whether the isobar p (isotherm T) fixed lies above every point of the
// line of beta kept for the feed, and beyond its top settled on the line
// by kBeyondSettled (settled where a value first asks so, and kept).
bool BeyondSettledTop(ThermoState& st, const std::vector<double>& Z, double beta, bool isobar,
                      double fixed) {
    const int n = st.mix.NumComponents;
    const std::size_t stride = static_cast<std::size_t>(n) + 5;
    std::vector<EtaLineMemo::Line>& kept = st.work.EtaLines.lines;
    const std::size_t j = KeptLine(st, beta);
    if (j == kept.size()) return false;
    double sampled = 0;
    const std::vector<double>& q = kept[j].points;
    for (std::size_t k = 0; k + stride <= q.size(); k += stride)
        if (q[k] > 0) sampled = std::max(sampled, q[k + (isobar ? 1 : 0)]);
    if (!(fixed > sampled)) return false;
    if ((isobar ? kept[j].pSettled : kept[j].TSettled) == 0) {
        solverdetail::Envelope e;
        double settled = -1;
        if (Line(st, Z, beta, false, e)) {
            SavedWork before(st);
            bool ok = false;
            const double t = solverdetail::SettledLineExtreme(st, Z, e, beta, isobar, ok);
            if (ok) settled = t;
            before.Restore();
        }
        if (j >= kept.size() || kept[j].beta != beta) return false;
        (isobar ? kept[j].pSettled : kept[j].TSettled) = settled;
    }
    const double settled = isobar ? kept[j].pSettled : kept[j].TSettled;
    return settled > 0 && std::log(fixed / settled) > kBeyondSettled;
}

// Whether the isobar p (isotherm T) fixed lies beyond the closed line of
// beta kept for the feed (the memo's key checked): beyond the top of the
// parabola through its largest sampled value by kBeyondLine; closer, but
// above every point, beyond the top settled on the line. False where no
// closed line of beta is kept.
bool BeyondKeptLine(ThermoState& st, const std::vector<double>& Z, double beta, bool isobar,
                    double fixed) {
    const std::vector<EtaLineMemo::Line>& kept = st.work.EtaLines.lines;
    const std::size_t j = KeptLine(st, beta);
    if (j == kept.size() || !kept[j].closed) return false;
    const double top = isobar ? kept[j].pTop : kept[j].TTop;
    if (!(top > 0)) return false;
    if (std::log(fixed / top) > kBeyondLine) return true;
    return BeyondSettledTop(st, Z, beta, isobar, fixed);
}

// The lines of bubble points from the feed's critical points
// (BubbleLinesFromCriticalPoints), kept with the others under the beta -1,
// the pieces parted by a point at T 0; none from a critical point that the
// feed's closed envelope passes through.
void CriticalLines(ThermoState& st, const std::vector<double>& Z,
                   std::vector<solverdetail::Envelope>& pieces,
                   const solverdetail::Envelope& envelope) {
    pieces.clear();
    solverdetail::Envelope all;
    constexpr double key = -1;
    if (!Line(st, Z, key, false, all)) {
        SavedWork before(st);
        std::vector<solverdetail::Envelope> traced =
            solverdetail::BubbleLinesFromCriticalPoints(st, Z, &envelope);
        before.Restore();
        const int n = st.mix.NumComponents;
        EtaLineMemo::Line l;
        l.beta = key;
        for (const solverdetail::Envelope& e : traced) {
            l.points.insert(l.points.end(), static_cast<std::size_t>(n) + 5, 0.0);
            for (const solverdetail::EnvelopePoint& q : e.points) {
                l.points.insert(l.points.end(), {q.T, q.p, q.bubble ? 1.0 : 0.0});
                l.points.insert(l.points.end(), q.u.begin(), q.u.end());
            }
            pieces.push_back(e);
        }
        EtaLineMemo& m = st.work.EtaLines;
        if (m.lines.size() >= kKeptLines) m.lines.erase(m.lines.begin());
        m.lines.push_back(std::move(l));
        return;
    }
    for (const solverdetail::EnvelopePoint& q : all.points) {
        if (q.T == 0) {
            pieces.emplace_back();
            continue;
        }
        if (!pieces.empty()) pieces.back().points.push_back(q);
    }
}

// The lines a vapour fraction eta lies on, with the branch of each (1: y
// the vapour, -1: y the liquid).
int LinesOf(double eta, double beta[2], int branch[2]) {
    if (eta <= 0 || eta >= 1) {
        beta[0] = 0;
        branch[0] = eta <= 0 ? 1 : -1;
        return 1;
    }
    beta[0] = eta;
    branch[0] = 1;
    if (eta == 0.5) {
        branch[0] = 0;
        return 1;
    }
    beta[1] = 1 - eta;
    branch[1] = -1;
    return 2;
}

// The lines of beta that a phi-phi T (p) of EtaV on the isobar (isotherm)
// at fixed asks, their number; 0 where it asks none.
int LinesAsked(const ThermoState& st, SplitSought what, double fixed, double EtaV,
               double beta[2]) {
    if (st.models.PhiPhiConcept == 0 || st.mix.NumComponents < 2 || !(fixed > 0) ||
        !(EtaV >= 0) || (what != SplitSought::T && what != SplitSought::P))
        return 0;
    int branch[2];
    return LinesOf(std::min(EtaV, 1.0), beta, branch);
}

// The lines of beta[0..lines) of the feed, traced where not kept, in e
// (each also below its start where the isobar or isotherm may meet it
// there): None where the isobar (isotherm) lies beyond all of them
// (noneTold: that may be told), Open where a line is missing, else Found.
LineAnswer TracedLines(ThermoState& st, const std::vector<double>& Z, bool isobar, double fixed,
                       int lines, const double beta[2], bool noneTold,
                       solverdetail::Envelope e[2]) {
    bool beyond = true;
    for (int k = 0; k < lines; ++k) {
        if (!Line(st, Z, beta[k], true, e[k])) return LineAnswer::Open;
        if (BelowStart(e[k], isobar, fixed) && !Line(st, Z, beta[k], true, e[k], true))
            return LineAnswer::Open;
        if (!e[k].closed) noneTold = false;
        beyond = beyond && e[k].closed && BeyondKeptLine(st, Z, beta[k], isobar, fixed);
    }
    if (beyond && noneTold) return LineAnswer::None;
    return LineAnswer::Found;
}

}  // namespace

std::size_t DistinctSplits(const std::vector<solverdetail::LineSplit>& splits, bool isobar) {
    std::vector<std::pair<double, double>> v;
    for (const solverdetail::LineSplit& q : splits)
        v.emplace_back(isobar ? q.T : q.p, q.y.size() > 1 ? q.y[1] : 0.0);
    std::sort(v.begin(), v.end());
    std::size_t n = 0;
    for (std::size_t k = 0; k < v.size(); ++k) {
        bool seen = false;
        for (std::size_t j = 0; j < k && !seen; ++j)
            seen = std::fabs(v[k].first / v[j].first - 1) <= 1e-6 &&
                   std::fabs(v[k].second - v[j].second) <= 1e-6;
        if (!seen) ++n;
    }
    return n;
}

namespace {

// Whether the splits a line e found on the isobar (isotherm) are all it
// has there: every segment that passes it settled on a split of its own,
// and no sampled extreme within reach, beside which the line may pass it
// twice between two points.
bool CrossingsWhole(const std::vector<solverdetail::LineSplit>& splits,
                    const solverdetail::Envelope& e, bool isobar, double fixed) {
    return DistinctSplits(splits, isobar) >= solverdetail::LinePasses(e, isobar, fixed) &&
           solverdetail::ExtremesReaching(e, isobar, fixed).empty();
}

}  // namespace

bool KeptLineSplits(ThermoState& st, const std::vector<double>& Z, const solverdetail::Envelope& e,
                    double beta, bool isobar, double fixed, int branch,
                    std::vector<solverdetail::LineSplit>& out) {
    const int n = st.mix.NumComponents;
    EtaLineMemo* kept = e.points.empty() ? nullptr : FeedsMemo(st, Z);
    if (!kept) return solverdetail::LineSplits(st, Z, e, beta, isobar, fixed, branch, out);
    EtaLineMemo& memo = *kept;
    // (A line is told by its beta, its number of points and its ends.)
    const double head[] = {beta,
                           static_cast<double>(e.points.size()),
                           e.points.front().T,
                           e.points.back().p,
                           isobar ? 1.0 : 0.0,
                           fixed,
                           static_cast<double>(branch)};
    constexpr std::size_t kHead = std::size(head);
    const std::size_t each = 4 + 2 * static_cast<std::size_t>(n);
    std::vector<double>& k = memo.splits;
    for (std::size_t a = 0; a < k.size(); a += static_cast<std::size_t>(k[a])) {
        if (!std::equal(head, head + kHead, k.begin() + static_cast<std::ptrdiff_t>(a + 1)))
            continue;
        out.clear();
        for (std::size_t b = a + 2 + kHead; b + each <= a + static_cast<std::size_t>(k[a]);
             b += each) {
            solverdetail::LineSplit q;
            q.T = k[b];
            q.p = k[b + 1];
            q.yLighter = k[b + 2] != 0;
            q.pRises = k[b + 3] != 0;
            q.x.assign(k.begin() + static_cast<std::ptrdiff_t>(b + 3),
                       k.begin() + static_cast<std::ptrdiff_t>(b + 4 + n));
            q.y.assign(k.begin() + static_cast<std::ptrdiff_t>(b + 3 + n),
                       k.begin() + static_cast<std::ptrdiff_t>(b + each));
            q.x[0] = q.y[0] = 0;
            out.push_back(std::move(q));
        }
        return k[a + 1 + kHead] != 0;
    }
    const bool ok = solverdetail::LineSplits(st, Z, e, beta, isobar, fixed, branch, out);
    // (As many entries as a diagram's curves ask of one feed, each some
    // dozens of numbers: the oldest go.)
    constexpr std::size_t kKeptEntries = 128;
    std::size_t entries = 0;
    for (std::size_t a = 0; a < k.size(); a += static_cast<std::size_t>(k[a])) ++entries;
    if (entries >= kKeptEntries) k.erase(k.begin(), k.begin() + static_cast<std::ptrdiff_t>(k[0]));
    const std::size_t start = k.size();
    k.push_back(0);
    k.insert(k.end(), head, head + kHead);
    k.push_back(ok ? 1.0 : 0.0);
    for (const solverdetail::LineSplit& q : out) {
        k.insert(k.end(), {q.T, q.p, q.yLighter ? 1.0 : 0.0, q.pRises ? 1.0 : 0.0});
        for (int i = 1; i <= n; ++i) k.push_back(q.x[i]);
        for (int i = 1; i <= n; ++i) k.push_back(q.y[i]);
    }
    k[start] = static_cast<double>(k.size() - start);
    return ok;
}

namespace {

// The splits of the line of beta 0 e on the isobar (isotherm), each
// settled; false where there are none, or where the line may pass it twice
// between two points: within the reach of a sampled extreme that the
// isobar does not lie beyond. The work arrays stay.
bool SettledCrossings(ThermoState& st, const std::vector<double>& Z,
                      const solverdetail::Envelope& e, bool isobar, double fixed,
                      std::vector<solverdetail::LineSplit>& found) {
    if (!PastSettledExtremes(st, Z, e, isobar, fixed)) return false;
    SavedWork before(st);
    const bool ok = KeptLineSplits(st, Z, e, 0, isobar, fixed, 0, found);
    before.Restore();
    return ok && !found.empty();
}

// Those splits, where they are all (CrossingsWhole).
bool WholeCrossings(ThermoState& st, const std::vector<double>& Z, const solverdetail::Envelope& e,
                    bool isobar, double fixed, std::vector<solverdetail::LineSplit>& found) {
    return SettledCrossings(st, Z, e, isobar, fixed, found) &&
           DistinctSplits(found, isobar) >= solverdetail::LinePasses(e, isobar, fixed);
}

}  // namespace

bool BelowStart(const solverdetail::Envelope& e, bool isobar, double fixed) {
    double pLow = HUGE_VAL, TLow = 0;
    for (const solverdetail::EnvelopePoint& q : e.points)
        if (q.T > 0) pLow = std::min(pLow, q.p);
    if (!(pLow < HUGE_VAL)) return false;
    if (isobar) return fixed < 1.5 * pLow;
    for (const solverdetail::EnvelopePoint& q : e.points)
        if (q.T > 0 && q.p < 1.5 * pLow) TLow = std::max(TLow, q.T);
    // (Where neither trace closes, also below the other's start: that
    // trace is kept as a piece.)
    if (!e.closed) TLow = std::max(TLow, e.TOther);
    return fixed < 1.02 * TLow;
}

namespace {

// Whether two lines are one traced from one split: the first point of one
// (its start, or where traced below it the lowest point) is a point of the
// other.
bool OneLine(const solverdetail::Envelope& a, const solverdetail::Envelope& b) {
    auto startOn = [](const solverdetail::Envelope& u, const solverdetail::Envelope& v) {
        if (u.points.empty() || !(u.points.front().T > 0)) return false;
        const solverdetail::EnvelopePoint& s = u.points.front();
        for (const solverdetail::EnvelopePoint& q : v.points)
            if (q.T > 0 && std::fabs(q.T / s.T - 1) < 1e-9 && std::fabs(q.p / s.p - 1) < 1e-9)
                return true;
        return false;
    };
    return startOn(a, b) || startOn(b, a);
}

}  // namespace

bool EtaLinesKeptWhole(ThermoState& st, SplitSought what, double fixed, double EtaV,
                       const std::vector<double>& Z, bool* closed) {
    double beta[2];
    const int lines = LinesAsked(st, what, fixed, EtaV, beta);
    const bool isobar = what == SplitSought::T;
    if (closed) *closed = true;
    if (lines == 0) return false;
    // (A binary's open line between eta 0 and 1 has its pieces from the
    // high isobar and the critical points beside it.)
    const bool pieces = st.mix.NumComponents == 2 && EtaV > 0 && EtaV < 1;
    solverdetail::Envelope e[2];
    for (int k = 0; k < lines; ++k) {
        if (!Line(st, Z, beta[k], false, e[k]) || !(e[k].closed || pieces)) return false;
        if (BelowStart(e[k], isobar, fixed) && !Line(st, Z, beta[k], false, e[k], true))
            return false;
    }
    // The splits of beta are those of 1 - beta named the other way round:
    // an open line traced from a split of the closed one of 1 - beta (or
    // the other way round) is that line, which closes.
    if (closed)
        *closed = lines == 1 ? e[0].closed
                             : (e[0].closed && e[1].closed) ||
                                   ((e[0].closed || e[1].closed) && OneLine(e[0], e[1]));
    return true;
}

bool EtaLinesShowNone(ThermoState& st, SplitSought what, double fixed, double EtaV,
                      const std::vector<double>& Z) {
    double beta[2];
    const int lines = LinesAsked(st, what, fixed, EtaV, beta);
    const bool isobar = what == SplitSought::T;
    if (lines == 0 || !((EtaV > 0 && EtaV < 1) || !isobar)) return false;
    solverdetail::Envelope e[2];
    return TracedLines(st, Z, isobar, fixed, lines, beta, true, e) == LineAnswer::None;
}

LineAnswer EtaLineAnswer(ThermoState& st, SplitSought what, double fixed, double EtaV,
                         const std::vector<double>& Z, bool trace, double& value,
                         SplitVolumes* volumes, bool fromCritical, std::vector<double>* crossings) {
    value = 0;
    const int n = st.mix.NumComponents;
    if (st.models.PhiPhiConcept == 0 || n < 2 || !(fixed > 0) || !(EtaV >= 0) ||
        (what != SplitSought::T && what != SplitSought::P))
        return LineAnswer::Open;
    const bool isobar = what == SplitSought::T;
    double beta[2];
    int branch[2];
    const int lines = LinesOf(std::min(EtaV, 1.0), beta, branch);
    // (At eta 0 and 1 a liquid feed beside a gap of two liquids, which no
    // line of the envelope shows, is left to the searches.)
    bool noneTold = (EtaV > 0 && EtaV < 1) || !isobar;
    if (!trace) {
        // The kept lines alone, by their largest p and T.
        if (!noneTold) return LineAnswer::Open;
        const EtaLineMemo& memo = st.work.EtaLines;
        std::vector<double> key;
        if (memo.lines.empty() || !bubbledetail::PhiPhiKey(st, 0, Z, 0, {}, 0, key) ||
            !bubbledetail::SameKey(memo.key, key) || !(memo.params == st.models.BinaryParams))
            return LineAnswer::Open;
        for (int k = 0; k < lines; ++k)
            if (!BeyondKeptLine(st, Z, beta[k], isobar, fixed)) return LineAnswer::Open;
        return LineAnswer::None;
    }
    solverdetail::Envelope e[2];
    const LineAnswer traced = TracedLines(st, Z, isobar, fixed, lines, beta, noneTold, e);
    if (traced != LineAnswer::Found) return traced;
    WorkArrays& w = st.work;
    const std::vector<double> x0 = w.LiquidComposition, y0 = w.VapourComposition;
    const bool dew = EtaV >= 1, bubble = EtaV <= 0;
    std::vector<solverdetail::LineSplit> found;
    bool wholeOf[2] = {true, true};
    for (int k = 0; k < lines; ++k) {
        std::vector<solverdetail::LineSplit> some;
        SavedWork before(st);
        // (eta 0: both branches; a point where y is the denser by its light
        // component may still be the feed's bubble point, below. Between 0
        // and 1 also the other branch, where the flash names two dense
        // fluids of one root each by their density the other way round.)
        const bool between = !bubble && !dew && lines == 2;
        KeptLineSplits(st, Z, e[k], beta[k], isobar, fixed, bubble || between ? 0 : branch[k],
                       some);
        // (Every segment that passes the isobar settled on a split of its
        // own, where all of them were sought.)
        wholeOf[k] =
            (bubble || between || branch[k] == 0) && CrossingsWhole(some, e[k], isobar, fixed);
        if (between) {
            std::vector<solverdetail::LineSplit> named;
            for (solverdetail::LineSplit& q : some) {
                if ((branch[k] > 0) != q.yLighter) {
                    w.VapourComposition = q.yLighter ? q.y : q.x;
                    w.LiquidComposition = q.yLighter ? q.x : q.y;
                    if (!NamedAgainstDensity(st, isobar ? q.T : fixed, isobar ? fixed : q.p))
                        continue;
                    q.yLighter = !q.yLighter;
                }
                named.push_back(q);
            }
            some = std::move(named);
        }
        before.Restore();
        found.insert(found.end(), some.begin(), some.end());
    }
    // Of several splits the first the feed meets: the dew point on cooling
    // (the highest T) or on compression (the lowest p), the bubble point on
    // heating (the lowest T) or on expansion (the highest p), a split
    // between them on heating or on compression.
    // (A bubble point on heating is one where p rises with T along the
    // line; where the isobar meets the line also where it falls, the liquid
    // boils there on cooling, and only without the other is that the
    // answer.)
    auto first = [&](std::vector<solverdetail::LineSplit>& splits, bool stableAbove) {
        std::stable_sort(splits.begin(), splits.end(),
                         [&](const solverdetail::LineSplit& a, const solverdetail::LineSplit& b) {
                             if (isobar && bubble && a.pRises != b.pRises) return a.pRises;
                             return isobar ? (dew ? a.T > b.T : a.T < b.T)
                                           : (bubble ? a.p > b.p : a.p < b.p);
                         });
        for (const solverdetail::LineSplit& s : splits) {
            // (At eta 0 the feed is the liquid: y the vapour where it is the
            // lighter by its light component or, beside a gap of two dense
            // fluids, where its molar volume is the larger, as the bubble
            // point takes its phases. Between 0 and 1 no vapour that is the
            // denser fluid by mass while each has one root: the flash names
            // the other the vapour there.)
            const bool yVapour = s.yLighter || bubble;
            w.LiquidComposition = yVapour ? s.x : s.y;
            w.VapourComposition = yVapour ? s.y : s.x;
            const double Ts = isobar ? s.T : fixed, ps = isobar ? fixed : s.p;
            SplitVolumes vol;
            if (VerifySplit(st, Ts, ps, std::min(EtaV, 1.0), Z, &vol) != SplitVerdict::Stable ||
                (bubble && !s.yLighter && !(vol.known && vol.VV > vol.VL)) ||
                (stableAbove && PhaseUnstable(st, Ts, ps * (1 + 1e-3), Z, false)))
                continue;
            // (At eta 0.5 the other names are the same split: there the
            // lighter fluid by mass is the vapour.)
            if (!bubble && !dew && NamedAgainstDensity(st, Ts, ps, &vol)) {
                if (EtaV != 0.5) continue;
                std::swap(w.LiquidComposition, w.VapourComposition);
                std::swap(vol.VL, vol.VV);
            }
            if (volumes) *volumes = vol;
            w.KValues.resize(static_cast<std::size_t>(n) + 1);
            for (int i = 1; i <= n; ++i)
                w.KValues[i] = w.VapourComposition[i] / w.LiquidComposition[i];
            short status = 0, warn = 0;
            SetPurePropsAtT(st, Ts, status, warn);
            value = isobar ? Ts : ps;
            return true;
        }
        return false;
    };
    // (An open line traced from a split of the closed other, or the other
    // way round, is that line: the closed one's crossings are all.)
    bool whole = wholeOf[0] && wholeOf[1];
    if (lines == 2 && e[0].closed != e[1].closed && OneLine(e[0], e[1]))
        whole = wholeOf[e[0].closed ? 0 : 1];
    if (crossings) {
        crossings->clear();
        if (whole)
            for (const solverdetail::LineSplit& q : found) crossings->push_back(isobar ? q.T : q.p);
    }
    if (first(found, false)) return LineAnswer::Found;
    // The bubble points on the lines from the feed's critical points,
    // where those from low pressure have none: a loop between two critical
    // points, or two dense fluids.
    if (fromCritical && bubble && n == 2) {
        found.clear();
        SavedWork before(st);
        std::vector<solverdetail::Envelope> pieces;
        CriticalLines(st, Z, pieces, e[0]);
        for (const solverdetail::Envelope& piece : pieces) {
            std::vector<solverdetail::LineSplit> some;
            solverdetail::BubbleLineSplits(st, Z, piece, isobar, fixed, some);
            found.insert(found.end(), some.begin(), some.end());
        }
        before.Restore();
        // (There the liquid stable 0.1 % above p: beside a critical point a
        // liquid may also split on compression, into a denser fluid.)
        if (first(found, true)) return LineAnswer::Found;
    }
    w.LiquidComposition = x0;
    w.VapourComposition = y0;
    return LineAnswer::Open;
}

bool BeyondClosedEnvelope(ThermoState& st, SplitSought what, double fixed,
                          const std::vector<double>& Z, bool trace) {
    if (st.models.PhiPhiConcept == 0 || st.mix.NumComponents < 2 || !(fixed > 0) ||
        (what != SplitSought::T && what != SplitSought::P))
        return false;
    const bool isobar = what == SplitSought::T;
    // (The line kept for this feed tells by its largest p and T.)
    std::vector<double> key;
    const EtaLineMemo& memo = st.work.EtaLines;
    bool kept = false;
    if (bubbledetail::PhiPhiKey(st, 0, Z, 0, {}, 0, key) &&
        bubbledetail::SameKey(memo.key, key) && memo.params == st.models.BinaryParams)
        for (const EtaLineMemo::Line& l : memo.lines)
            if (l.beta == 0) {
                kept = true;
                if (!l.closed) return false;
            }
    if (!kept) {
        if (!trace) return false;
        solverdetail::Envelope e;
        if (!Line(st, Z, 0, true, e) || !e.closed) return false;
    }
    return BeyondKeptLine(st, Z, 0, isobar, fixed);
}

namespace {

// The feed's line of beta 0: the one kept, else (trace) traced and kept;
// the work arrays stay.
bool FeedLine(ThermoState& st, const std::vector<double>& Z, bool trace,
              solverdetail::Envelope& e) {
    if (Line(st, Z, 0, false, e)) return true;
    if (!trace) return false;
    SavedWork before(st);
    const bool have = Line(st, Z, 0, true, e);
    before.Restore();
    return have;
}

}  // namespace

bool BeyondEnvelopePieces(ThermoState& st, SplitSought what, double fixed,
                          const std::vector<double>& Z, bool trace, bool openOnly) {
    if (st.models.PhiPhiConcept == 0 || st.mix.NumComponents < 2 || !(fixed > 0) ||
        (what != SplitSought::T && what != SplitSought::P))
        return false;
    const bool isobar = what == SplitSought::T;
    solverdetail::Envelope e;
    const bool have = FeedLine(st, Z, trace, e);
    if (!have || (openOnly && e.closed)) return false;
    // The largest p (T) of the points, and whether both its neighbours lie
    // on its piece (points at T 0 part the pieces).
    const auto& q = e.points;
    std::size_t k = q.size();
    for (std::size_t j = 0; j < q.size(); ++j)
        if (q[j].T > 0 && (k == q.size() || (isobar ? q[j].p > q[k].p : q[j].T > q[k].T))) k = j;
    if (k == q.size() || k == 0 || k + 1 >= q.size() || !(q[k - 1].T > 0) || !(q[k + 1].T > 0))
        return false;
    const double top = solverdetail::LineExtreme(e, isobar);
    if (!(top > 0)) return false;
    return std::log(fixed / top) > kBeyondLine || BeyondSettledTop(st, Z, 0, isobar, fixed);
}

bool FirstCrossingBoils(ThermoState& st, double p, const std::vector<double>& Z, bool trace,
                        double& Tb) {
    Tb = 0;
    if (st.models.PhiPhiConcept == 0 || st.mix.NumComponents < 2 || !(p > 0)) return false;
    const int n = st.mix.NumComponents;
    solverdetail::Envelope e;
    const bool have = FeedLine(st, Z, trace, e);
    if (!have || BelowStart(e, true, p)) return false;
    // Every crossing settled (one missed may be the highest).
    std::vector<solverdetail::LineSplit> found;
    if (!WholeCrossings(st, Z, e, true, p, found)) return false;
    const auto top = std::max_element(
        found.begin(), found.end(),
        [](const solverdetail::LineSplit& a, const solverdetail::LineSplit& b) { return a.T < b.T; });
    // The phase that forms there lighter by mass than the feed, whichever
    // root of the cubic each is taken on (where a composition has one root,
    // both are that one); without molar masses, of the larger molar volume.
    bool masses = static_cast<int>(st.mix.MolarMass.size()) > n;
    for (int i = 1; i <= n && masses; ++i) masses = st.mix.MolarMass[i] > 0;
    auto density = [&](const std::vector<double>& c, int root, double& rho) {
        std::vector<double> ln;
        double V = 0, M = masses ? 0 : 1;
        if (masses)
            for (int i = 1; i <= n; ++i) M += c[i] * st.mix.MolarMass[i];
        if (!PhaseLnPhi(st, top->T, p, c, root, ln, V) || !(V > 0) || !(M > 0)) return false;
        rho = M / V;
        return true;
    };
    double feedLeast = HUGE_VAL, formedMost = 0;
    for (int root : {0, 1}) {
        double a = 0, b = 0;
        if (!density(Z, root, a) || !density(top->y, root, b)) return false;
        feedLeast = std::min(feedLeast, a);
        formedMost = std::max(formedMost, b);
    }
    if (!(feedLeast > formedMost)) return false;
    Tb = top->T;
    return true;
}

namespace {

// The crossings of the feed's line of beta 0 with the isobar (isotherm)
// and the one the feed meets first: cooled along the isobar the hottest,
// compressed along the isotherm the lowest. Each settled; every segment
// that passes it settled on a split of its own (whole), or at least each
// that reaches the first (one missed there may lie before it; one beyond
// it comes after it whatever it is). False where the line does not tell
// the first.
bool FeedLineCrossings(ThermoState& st, bool isobar, double fixed, const std::vector<double>& Z,
                       bool trace, std::vector<solverdetail::LineSplit>& found, std::size_t& first,
                       bool* whole = nullptr) {
    solverdetail::Envelope e;
    if (!FeedLine(st, Z, trace, e)) return false;
    // (Where the isobar or isotherm may meet it below its start, the line
    // down to 5e-5 kPa.)
    if (BelowStart(e, isobar, fixed)) {
        SavedWork before(st);
        const bool low = Line(st, Z, 0, trace, e, true);
        before.Restore();
        if (!low || BelowStart(e, isobar, fixed)) return false;
    }
    if (!SettledCrossings(st, Z, e, isobar, fixed, found)) return false;
    first = static_cast<std::size_t>(
        std::min_element(found.begin(), found.end(),
                         [&](const solverdetail::LineSplit& a, const solverdetail::LineSplit& b) {
                             return isobar ? a.T > b.T : a.p < b.p;
                         }) -
        found.begin());
    const bool all = DistinctSplits(found, isobar) >= solverdetail::LinePasses(e, isobar, fixed);
    if (whole) *whole = all;
    if (all) return true;
    // The passing segments whose nearer end reaches the first, against the
    // splits found there.
    const double at = isobar ? found[first].T : found[first].p;
    std::vector<solverdetail::LineSplit> atFirst;
    for (const solverdetail::LineSplit& q : found)
        if (std::fabs((isobar ? q.T : q.p) / at - 1) <= 1e-6) atFirst.push_back(q);
    const double f = std::log(fixed);
    std::size_t reaching = 0;
    for (std::size_t k = 1; k < e.points.size(); ++k) {
        const solverdetail::EnvelopePoint &a = e.points[k - 1], &b = e.points[k];
        if (!(a.T > 0 && b.T > 0)) continue;
        if ((std::log(isobar ? a.p : a.T) > f) == (std::log(isobar ? b.p : b.T) > f)) continue;
        if (isobar ? std::max(a.T, b.T) >= at * (1 - 1e-6) : std::min(a.p, b.p) <= at * (1 + 1e-6))
            ++reaching;
    }
    return reaching <= DistinctSplits(atFirst, isobar);
}

// The feed one phase on the grid beyond the crossing at (a second liquid
// beyond it would split the feed before).
bool OnePhaseBeyondCrossing(ThermoState& st, bool isobar, double fixed,
                            const std::vector<double>& Z,
                            const std::vector<solverdetail::LineSplit>& found, double at) {
    std::vector<double> all;
    for (const solverdetail::LineSplit& s : found) all.push_back(isobar ? s.T : s.p);
    return OnePhaseBeyond(st, isobar, fixed, Z, all, isobar ? 1e5 : at, isobar ? at : 0);
}

bool Tells(ThermoState& st, SplitSought what, double fixed) {
    return st.models.PhiPhiConcept != 0 && st.mix.NumComponents >= 2 && fixed > 0 &&
           (what == SplitSought::T || what == SplitSought::P);
}

}  // namespace

bool FirstCrossingCondenses(ThermoState& st, SplitSought what, double fixed,
                            const std::vector<double>& Z, bool trace, double& v,
                            std::size_t* dews) {
    v = 0;
    if (!Tells(st, what, fixed)) return false;
    const bool isobar = what == SplitSought::T;
    std::vector<solverdetail::LineSplit> found;
    std::size_t k = 0;
    bool whole = false;
    if (!FeedLineCrossings(st, isobar, fixed, Z, trace, found, k, &whole)) return false;
    const solverdetail::LineSplit& first = found[k];
    if (first.yLighter) return false;
    // (One split found by two segments counts once; not counted where a
    // segment beyond the first did not settle.)
    if (dews)
        *dews = !whole ? std::numeric_limits<std::size_t>::max()
                       : 1 + static_cast<std::size_t>(std::count_if(
                                 found.begin(), found.end(), [&](const solverdetail::LineSplit& q) {
                                     const double c = isobar ? q.T : q.p;
                                     return !q.yLighter &&
                                            std::fabs(c / (isobar ? first.T : first.p) - 1) > 1e-6;
                                 }));
    const double at = isobar ? first.T : first.p;
    if (!OnePhaseBeyondCrossing(st, isobar, fixed, Z, found, at)) return false;
    v = at;
    return true;
}

bool FirstCrossingInGap(ThermoState& st, SplitSought what, double fixed,
                        const std::vector<double>& Z) {
    if (!Tells(st, what, fixed)) return false;
    const bool isobar = what == SplitSought::T;
    std::vector<solverdetail::LineSplit> found;
    std::size_t k = 0;
    if (!FeedLineCrossings(st, isobar, fixed, Z, false, found, k)) return false;
    const solverdetail::LineSplit& first = found[k];
    if (!FeedIsLiquid(st, first.T, first.p, Z) ||
        !OnePhaseBeyondCrossing(st, isobar, fixed, Z, found, isobar ? first.T : first.p))
        return false;
    st.work.LiquidComposition = first.y;
    st.work.VapourComposition = Z;
    return true;
}

}  // namespace thermo::flashdetail
