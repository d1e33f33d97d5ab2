// phi-phi bubble temperature from the bubble pressures of isotherms: T
// where pb(T) rises through p (heated at p, the liquid boils there), for
// the liquids whose isobar the secants cannot follow. The grid, the end of
// the bubble points, the maxima and minima refined and the finish are the phases of
// IsothermSearch below; each isotherm by Newton steps from its neighbour,
// walked in quarters where those fail, from its own starts last. The point
// must be a liquid stable at p; else 0.
#include <algorithm>
#include <cmath>
#include <utility>

#include "bubble_common.h"
#include "critical_newton.h"
#include "solvers.h"

namespace thermo {

using namespace bubbledetail;

namespace {

// Last try of a phi-phi bubble temperature: the bubble pressure of the
// liquid as a function of T crosses p there. Near a mixture's critical line
// the bubble pressure hardly changes with T (by a few per cent over a
// hundred kelvin), so that sum x K of one vapour barely moves along the
// isobar and its secant runs off the root. In phases: the grid from a low
// temperature up in steps of 6 % to the first rise of pb(T) through p
// between two isotherms with a bubble point (with the end of the isotherms'
// bubble points searched where they stop); beside a maximum of pb(T) just
// below p, the maximum refined; then regula falsi in T and a Newton finish
// on the whole equilibrium at p. Each isotherm by Newton steps from the last
// one's point; BubblePointP, which settles an isotherm from several starts,
// only where that fails on the grid.
class IsothermSearch {
public:
    IsothermSearch(ThermoState& st, const std::vector<double>& x, double p, std::vector<double>& K)
        : st_(st),
          x_(x),
          p_(p),
          K_(K),
          n_(st.mix.NumComponents),
          none_(static_cast<std::size_t>(n_) + 1, 0.0) {}

    // The bubble temperature (0 when there is none); K, VL, VV of the point.
    double Run(double tFrom, double& VL, double& VV) {
        double tcMin = HUGE_VAL;
        for (int i = 1; i <= n_; ++i)
            if (x_[i] > 0) tcMin = std::min<double>(tcMin, st_.mix.CriticalTemperature[i]);
        tHigh_ = st_.mix.TcMax * (1 - 1e-9);
        if (!(tcMin > 0) || !std::isfinite(tcMin) || !(tHigh_ > 0)) return 0;
        ScanGrid(tFrom, tcMin);
        RefineMaxima();
        RefineMinima();
        if (!(b_.p > 0)) {
            if (!(fallA_.p > 0)) return 0;
            a_ = fallA_;
            b_ = fallB_;
        }
        return FalsiAndPolish(VL, VV);
    }

private:
    // A bubble point of an isotherm: its T, p and K (p 0: none).
    struct Point {
        double T = 0, p = 0;
        std::vector<double> K;
        double f = NAN;    // ln(p / the sought p)
        bool end = false;  // the end of the bubble points found by bisection
    };

    // The isotherm T from the point `from`; full: BubblePointP where the
    // Newton steps fail.
    Point Isotherm(double T, const Point& from, bool full) {
        Point r;
        r.T = T;
        // (Newton's steps from the same point to the same T fail again.)
        const bool failedBefore = T == failedT_ && from.T == failedFrom_.T &&
                                  from.p == failedFrom_.p && from.K == failedFrom_.K;
        if (from.p > 0 && !failedBefore) {
            double t = T, q = from.p, vl = 0, vv = 0;
            std::vector<double> k = from.K;
            if (solverdetail::KeptIsothermNewton(st_, x_, t, q, k, vl, vv) &&
                LnKSpread(x_, k, n_) >= kResolvedLnK) {
                r.p = q;
                r.K = std::move(k);
            } else {
                failedT_ = T;
                failedFrom_ = from;
            }
        }
        if (!(r.p > 0) && full) {
            double vl = 0, vv = 0;
            WorkArrays& w = st_.work;
            const double pb =
                BubblePointP(st_, T, x_, from.p, none_, w.Gamma, w.VapourCorr, K_, vl, vv);
            if (pb > 0) {
                r.p = pb;
                r.K.assign(K_.begin(), K_.begin() + n_ + 1);
            }
        }
        if (r.p > 0) r.f = std::log(r.p / p_);
        return r;
    }

    // Heated at p, the liquid boils where pb(T) rises through p; where it
    // falls through p the liquid is two-phase below that temperature (a gas
    // dissolved in a heavy liquid above the gas's critical pressure: pb(T)
    // may fall through p tens of kelvin below where it rises through it). A
    // fall is the answer only where pb(T) never rises through p.
    static bool Crosses(const Point& u, const Point& v) {
        return u.p > 0 && v.p > 0 && u.f < 0 && !(v.f < 0);
    }
    static bool Falls(const Point& u, const Point& v) {
        return u.p > 0 && v.p > 0 && !(u.f < 0) && v.f < 0;
    }

    // Beside the liquid's critical point Newton's steps reach only a few
    // tenths of a kelvin: the isotherm T walked to from the point `from` in
    // quarters; the last point reached (from itself where the first fails).
    Point Walk(const Point& from, double T) {
        Point at = from;
        for (int s = 1; s <= 4; ++s) {
            Point step = Isotherm(s == 4 ? T : from.T + 0.25 * s * (T - from.T), at, false);
            if (!(step.p > 0)) break;
            at = std::move(step);
        }
        return at;
    }

    // The grid: from 0.4 times the lowest critical temperature of the
    // liquid's components (or a little below tFrom, a probe that boils just
    // below p) up in steps of 6 % to the first rise of pb(T) through p (a_,
    // b_), noting the first fall (fallA_, fallB_).
    void ScanGrid(double tFrom, double tcMin) {
        const double tStart = tFrom > 0 ? tFrom / (1.06 * 1.06) : 0.4 * tcMin;
        for (double T = std::min(tStart, tHigh_);; T = std::min(1.06 * T, tHigh_)) {
            // (Beside a probe, after the first isotherm, Newton's steps
            // alone: where they fail the end is found by bisection.)
            const bool full = tFrom > 0 ? !(last_.p > 0) : true;
            Point q = Isotherm(T, last_, full);
            // The isotherms' bubble points end at the critical point of the
            // liquid, where pb(T) may just have crossed p: the end is found
            // by bisection and tested.
            if (!(q.p > 0) && prev_.p > 0) {
                SearchEnd(T, full, q);
                if (b_.p > 0) break;
            }
            without_ = q.p > 0 ? 0 : without_ + 1;
            if (Crosses(prev_, q)) {
                a_ = prev_;
                b_ = q;
                break;
            }
            if (Falls(prev_, q) && !(fallA_.p > 0)) {
                fallA_ = prev_;
                fallB_ = q;
            }
            if (q.p > 0) last_ = q;
            prev_ = q;
            grid_.push_back(std::move(q));
            // Three isotherms in a row without one after one with: above the
            // liquid's critical temperature (a single one may be a miss).
            // Beside a probe that boils just below p the search is for the
            // maximum of pb(T) there: it ends where pb(T) falls to the
            // liquid's critical point.
            if (T >= tHigh_ || (without_ == 3 && last_.p > 0) || (tFrom > 0 && fallingEnd_)) break;
        }
    }

    // The end of the bubble points between the last grid isotherm with one
    // (prev_) and T, which has none (q; replaced where a check finds one
    // after all). A crossing found on the way goes to a_, b_.
    void SearchEnd(double T, bool full, Point& q) {
        Point in = prev_;
        double out = T;
        Point before = grid_.size() >= 2 ? grid_[grid_.size() - 2] : Point{};
        // Newton's steps from the last point may fail several kelvin short
        // of the end (beside the liquid's critical point): before the
        // search stops below the first isotherm without one, its end is
        // settled from the isotherm's own starts (up to 12 times, each
        // success moving the search on: beside the liquid's critical point
        // Newton's steps reach a few tenths of a kelvin).
        int checks = 0;
        // The lowest isotherm known to have none (the grid's own only where
        // its starts were tried: a failure of Newton's steps there is
        // settled before the search closes on it).
        double settled = full ? T : HUGE_VAL;
        bool settledQ = false;  // the grid isotherm has one after all
        bool walked = false;    // (once: the grid isotherm by a walk)
        for (int it = 0; it < 40 + 20 * checks; ++it) {
            // pb(T), concave towards the critical point, stays below its
            // rise from the last two points continued to the end (twice
            // that for safety): no crossing left. Falling below p towards
            // it, it does not rise again.
            const bool stop = before.p > 0 && in.T > before.T && in.f < 0 &&
                              (!(in.f > before.f) ||
                               in.f + 2 * (in.f - before.f) / (in.T - before.T) * (out - in.T) < 0);
            const bool closed = stop || !(out - in.T > 1e-7 * out);
            const bool check = closed && out < settled && checks < 12 && !(walked && out == T);
            if (closed && !check) {
                if (stop) fallingEnd_ = !(in.f > before.f);
                break;
            }
            Point m;
            if (check) {
                ++checks;
                if (out == T && !full) {
                    walked = true;
                    // The grid isotherm had only Newton's steps from the
                    // last grid point: a walk to it from here in quarters
                    // (the bubble points may go on past it by a few kelvin).
                    m = Walk(in, T);
                    if (!(m.T > in.T)) m = Point{T, 0, {}, NAN};
                } else {
                    m = Isotherm(out, in, true);
                }
                // (A bubble pressure more than a factor e from the last
                // one belongs to another branch: a dense "vapour" of the
                // other component at a pressure far above the line.)
                if (m.p > 0 && !(std::fabs(m.f - in.f) < 1)) m.p = 0;
                if (m.p > 0 && m.T == T) {
                    q = m;
                    settledQ = true;
                    break;
                }
                if (m.p > 0)
                    out = std::min(settled, T);
                else
                    settled = out;
            } else {
                m = Isotherm(0.5 * (in.T + out), in, false);
            }
            if (!(m.p > 0)) {
                out = m.T;
            } else if (Crosses(in, m)) {
                a_ = in;
                b_ = m;
                break;
            } else if (Falls(in, m)) {
                if (!(fallA_.p > 0)) {
                    fallA_ = in;
                    fallB_ = m;
                }
                break;
            } else {
                // (pb(T) may have its maximum beside these points.)
                if (in.T > prev_.T) grid_.push_back(in);
                before = std::move(in);
                in = std::move(m);
            }
        }
        if (b_.p > 0) return;
        if (!settledQ) {
            // (Where the search did not move on, in is the grid's last
            // point a second time: that pair has the golden section look
            // between the point before and it for a maximum of pb(T) above
            // p just short of the end.)
            grid_.push_back(in);
            last_ = in;
            // The end: pb(T) may have its maximum between the last two
            // points with one and fall towards it.
            if (out < T) grid_.push_back(Point{out, 0, {}, NAN, true});
        } else if (in.T > prev_.T) {
            grid_.push_back(in);
        }
    }

    // Where pb(T) rises above p only between two isotherms of the grid (p
    // just below the largest bubble pressure of the liquid), each maximum of
    // the grid is refined by golden section.
    void RefineMaxima() {
        for (std::size_t i = 1; !(b_.p > 0) && i + 1 < grid_.size(); ++i) {
            // (Within 6 % in T a smooth pb(T) rises by a few per cent at
            // most above the larger of two grid points beside its maximum.)
            // (At the end of the bubble points, the liquid's critical
            // point, the end search has already followed a rising pb(T) up
            // to it; a maximum between its last two points, pb(T) falling to
            // the end, is searched up to the end, within 0.2 % of p: such a
            // maximum may lie within a kelvin of the end.)
            const Point& top = grid_[i];
            const bool end = grid_[i + 1].end;
            if (!(top.p > 0 && grid_[i - 1].p > 0 && (end || grid_[i + 1].p > 0) && top.f < 0 &&
                  top.f > (end ? -2e-3 : -0.03) && top.f >= grid_[i - 1].f &&
                  (end || !(grid_[i + 1].f > top.f))))
                continue;
            RefineMaximum(i, end);
        }
    }

    // Each isotherm from the nearest one settled: beside the liquid's
    // critical point Newton's steps reach only a little way.
    Point Rise(double T, const Point& top, bool end, std::vector<Point>& near) {
        const Point* from = &top;
        for (const Point& q : near)
            if (std::fabs(q.T - T) < std::fabs(from->T - T)) from = &q;
        Point r = Isotherm(T, *from, false);
        if (!(r.p > 0) && from != &top) r = Isotherm(T, top, false);
        // Between two isotherms with a bubble point a failure of Newton's
        // steps is no end (past the last point before the end of the bubble
        // points the end search has settled them): within 1 % of p a walk
        // to it in quarters from the nearest point (a few kelvin away), within
        // 0.1 % the isotherm settled from its own starts.
        const bool between = !end || T < top.T;
        if (!(r.p > 0) && between && top.f > -1e-2 && from->p > 0) {
            const Point at = Walk(*from, T);
            if (at.T == T) r = at;
        }
        if (!(r.p > 0) && between && top.f > -1e-3) r = Isotherm(T, *from, true);
        if (!(r.p > 0)) return Point{T, 0, {}, -HUGE_VAL};
        near.push_back(r);
        return r;
    }

    // Golden section on pb(T) around the grid's maximum at i.
    void RefineMaximum(std::size_t i, bool end) {
        const double g = (std::sqrt(5.0) - 1) / 2;
        const Point top = grid_[i];
        std::vector<Point> near{grid_[i - 1], top, grid_[i + 1]};
        double lo = grid_[i - 1].T, hi = grid_[i + 1].T, fLo = grid_[i - 1].f, fHi = grid_[i + 1].f;
        Point c = Rise(hi - g * (hi - lo), top, end, near),
              d = Rise(lo + g * (hi - lo), top, end, near);
        for (int it = 0; it < 40 && hi - lo > 1e-7 * hi && !(std::max(c.f, d.f) > 0); ++it) {
            if (c.f > d.f) {
                hi = d.T;
                fHi = d.f;
                d = std::move(c);
                c = Rise(hi - g * (hi - lo), top, end, near);
            } else {
                lo = c.T;
                fLo = c.f;
                c = std::move(d);
                d = Rise(lo + g * (hi - lo), top, end, near);
            }
            // Once the parabola through the best point and its neighbours
            // tops out at less than half the best point's distance below p,
            // the maximum is plainly below p.
            const bool left = c.f > d.f;
            const double t0 = left ? lo : c.T, t1 = left ? c.T : d.T, t2 = left ? d.T : hi;
            const double f0 = left ? fLo : c.f, f1 = left ? c.f : d.f, f2 = left ? d.f : fHi;
            const double best = std::max(c.f, d.f);
            if (it >= 1 && std::isfinite(f0 + f1 + f2) && best < 0) {
                const double s01 = (f1 - f0) / (t1 - t0), s12 = (f2 - f1) / (t2 - t1);
                const double curv = (s12 - s01) / (t2 - t0);  // half the second derivative
                if (curv < 0) {
                    // The slope at t0: taken at t1 (the parabola's own top)
                    // the estimate falls below p beside a sharp maximum of
                    // pb(T) near the end of the bubble points, and the
                    // search stops short.
                    const double slope = s01 - curv * (t1 - t0);
                    const double peak = f1 - slope * slope / (4 * curv);
                    if (peak < 0.5 * best) break;
                }
            }
            // Towards the end of the bubble points pb(T) is concave (as in
            // the end search): between the points lo < c < d it stays below
            // the chords continued, twice that for safety; below p on the
            // whole bracket, the maximum there is too.
            if (end && std::isfinite(fLo + c.f + d.f) && c.T > lo && d.T > c.T && hi > d.T &&
                std::max({fLo, c.f, d.f}) < 0) {
                const double sLc = (c.f - fLo) / (c.T - lo), sCd = (d.f - c.f) / (d.T - c.T);
                const double onLeft = c.f + 2 * std::max(-sCd, 0.0) * (c.T - lo);
                const double onMid = c.f + 2 * std::max(sLc, 0.0) * (d.T - c.T);
                const double onRight = d.f + 2 * std::max(sCd, 0.0) * (hi - d.T);
                if (std::max({onLeft, onMid, onRight}) < 0) break;
            }
        }
        if (std::max(c.f, d.f) > 0) {
            a_ = grid_[i - 1];
            b_ = c.f > d.f ? c : d;
        }
    }

    // Where pb(T) dips below p only between two isotherms of the grid (p
    // just above a smallest bubble pressure of the liquid: it falls through
    // p and rises through it again within a few kelvin), each minimum of
    // the grid within 3 % above p is refined by golden section; the rise is
    // between the point below p and the grid isotherm after it.
    void RefineMinima() {
        const double g = (std::sqrt(5.0) - 1) / 2;
        for (std::size_t i = 1; !(b_.p > 0) && i + 1 < grid_.size(); ++i) {
            const Point& low = grid_[i];
            const Point &before = grid_[i - 1], &after = grid_[i + 1];
            if (!(low.p > 0 && before.p > 0 && after.p > 0 && !after.end && !(low.f < 0) &&
                  low.f < 0.03 && low.f <= before.f && low.f <= after.f))
                continue;
            std::vector<Point> near{before, low, after};
            // (An isotherm without a point is no dip.)
            auto at = [&](double T) {
                Point r = Rise(T, low, false, near);
                if (!(r.p > 0)) r.f = HUGE_VAL;
                return r;
            };
            double lo = before.T, hi = after.T, fLo = before.f, fHi = after.f;
            Point c = at(hi - g * (hi - lo)), d = at(lo + g * (hi - lo));
            for (int it = 0; it < 40 && hi - lo > 1e-7 * hi && !(std::min(c.f, d.f) < 0); ++it) {
                if (c.f < d.f) {
                    hi = d.T;
                    fHi = d.f;
                    d = std::move(c);
                    c = at(hi - g * (hi - lo));
                } else {
                    lo = c.T;
                    fLo = c.f;
                    c = std::move(d);
                    d = at(lo + g * (hi - lo));
                }
                // The parabola through the best point and its neighbours
                // bottoming out at more than half the best point's distance
                // above p: the minimum is plainly above p.
                const bool left = c.f < d.f;
                const double t0 = left ? lo : c.T, t1 = left ? c.T : d.T, t2 = left ? d.T : hi;
                const double f0 = left ? fLo : c.f, f1 = left ? c.f : d.f, f2 = left ? d.f : fHi;
                const double best = std::min(c.f, d.f);
                if (it >= 1 && std::isfinite(f0 + f1 + f2) && best > 0) {
                    const double s01 = (f1 - f0) / (t1 - t0), s12 = (f2 - f1) / (t2 - t1);
                    const double curv = (s12 - s01) / (t2 - t0);
                    if (curv > 0) {
                        const double slope = s01 - curv * (t1 - t0);
                        if (f1 - slope * slope / (4 * curv) > 0.5 * best) break;
                    }
                }
            }
            if (std::min(c.f, d.f) < 0) {
                a_ = c.f < d.f ? c : d;
                b_ = after;
            }
        }
    }

    // Regula falsi (Illinois) in T between a_ and b_, each isotherm from the
    // nearer end, and the Newton finish at p.
    double FalsiAndPolish(double& VL, double& VV) {
        Point a = a_, b = b_;
        int side = 0;
        double fa = a.f, fb = b.f;
        Point m = b;
        for (int it = 0; it < 100 && b.T - a.T > 1e-10 * b.T; ++it) {
            double T = (a.T * fb - b.T * fa) / (fb - fa);
            if (!(T > a.T && T < b.T)) T = 0.5 * (a.T + b.T);
            m = Isotherm(T, T - a.T < b.T - T ? a : b, true);
            // (Between two bubble points the secant of BubblePointP may run
            // off from the neighbour's pressure where it converges from its
            // own start.)
            if (!(m.p > 0)) m = Isotherm(T, Point{}, true);
            if (!(m.p > 0)) return 0;
            if (std::fabs(m.f) < 1e-13) break;
            if ((m.f < 0) == (a.f < 0)) {
                a = m;
                fa = m.f;
                if (side == -1) fb *= 0.5;
                side = -1;
            } else {
                b = m;
                fb = m.f;
                if (side == 1) fa *= 0.5;
                side = 1;
            }
        }
        double t = m.T, q = p_, vl = 0, vv = 0;
        std::vector<double> k = std::move(m.K);
        if (!solverdetail::CriticalNewton(st_, x_, true, t, q, k, vl, vv) ||
            LnKSpread(x_, k, n_) < kResolvedLnK || !(std::fabs(t - m.T) < 1e-3 * m.T))
            return 0;
        // Far below the start the scan also meets the bubble points of
        // liquids that form two liquids there; the isobar's own iterations
        // never gave those, nor does this try.
        WorkArrays& w = st_.work;
        const std::vector<double> vapour = w.VapourComposition;
        if (PhaseUnstable(st_, t, p_, x_, false)) return 0;
        w.VapourComposition = vapour;
        for (int i = 1; i <= n_; ++i) K_[i] = k[i];
        VL = vl;
        VV = vv;
        return t;
    }

    ThermoState& st_;
    const std::vector<double>& x_;
    const double p_;
    std::vector<double>& K_;
    const int n_;
    const std::vector<double> none_;
    double tHigh_ = 0;
    Point fallA_, fallB_;        // the first fall, where there is no rise
    Point a_, b_, prev_, last_;  // the bracket; the previous grid point; the last with one
    std::vector<Point> grid_;
    double failedT_ = 0;  // the last isotherm Newton's steps failed on, and their start
    Point failedFrom_;
    int without_ = 0;          // isotherms without a bubble point since the last with one
    bool fallingEnd_ = false;  // pb(T) falls below p towards the end of the bubble points
};

}  // namespace

namespace bubbledetail {

double BubbleTFromIsotherms(ThermoState& st, const std::vector<double>& x, double p,
                            std::vector<double>& K, double& VL, double& VV, double tFrom) {
    return IsothermSearch(st, x, p, K).Run(tFrom, VL, VV);
}

}  // namespace bubbledetail

}  // namespace thermo
