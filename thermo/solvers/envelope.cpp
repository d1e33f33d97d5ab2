// phi-phi phase envelope of a feed and its lines of constant split
// fraction (Michelsen's construction): the feed z split into x and y with
// the fraction beta in y, x_i = z_i / (1 + beta (K_i - 1)), y_i = K_i x_i
// (beta 0: z at its bubble or dew point, y the incipient phase), the
// unknowns ln K_i, ln T and ln p, the equations
//   ln K_i + ln phi_i(y) - ln phi_i(x) = 0,  sum (y_i - x_i) = 0
// and one unknown held fixed. Each point by Newton steps (exact
// derivatives, PhaseDerivatives) from the line through the last two; the
// unknown held is the one that moved most on the last step, so the line
// passes the cricondenbar (T held), the mixture critical point (a ln K)
// and the cricondentherm (p) alike; the step grows where Newton had it
// easy and is halved where it does not settle. Beside the critical point,
// where the Jacobian is nearly singular, a point whose equations hold to
// 1e-13 is at rest. Past the critical point y is the denser phase. The
// start is the split at a tenth of the lowest critical pressure (beta 0:
// Wilson's retry of the bubble point, else Wilson's K-values; a binary's
// line of 0 < beta < 1 where those give none, the cubic's own K-values at
// infinite dilution), settled by damped Newton steps where the plain ones
// do not; where that fails on the side of the lighter y (beside a gap of
// two liquids at low temperature) the caller may start on the other. A
// binary's line may also be traced both ways from starts the caller gives
// on an isobar (its crossings with the isobar at 10 times the higher
// critical pressure: two fluids that never merge), the unknown that moves
// fastest held first. A
// step that lands far from the line is halved; the line is closed back at
// that pressure and ends there, or (asked below it) goes on down to 5e-5 kPa
// at both ends (the same continuation, below the start with steps up to 1
// in the logarithms, where ln p is nearly linear in 1/T); it ends below
// 20 K, above 1e7 kPa or on a step below 1e-4 (a bound on its points only
// guards against a line that wanders: 400 from low pressure, enough to come
// back around from a heavy component's ln K of -55). A line's top (or bottom)
// in p or T is settled between the points beside the sampled one by
// Brent's method, each point by Newton with the unknown that moves fastest
// there held; an isobar (isotherm) just below it meets the line beside it
// twice, sought in the same unknown.
// Each phase takes the root of its lower Gibbs energy; where the steps
// shrink below 1e-4 because the other root of the phase y became the lower
// (the incipient vapour beside a three-phase line), y keeps from there the
// root it had at the point before, while its cubic has three, and the
// line goes on through its metastable part (only where it has passed its
// critical point already); those points stay only where the line then
// closes on that side with T and p falling all the way.
// A binary's line that starts at neither side at low pressure has its
// pieces from each critical point (ln K of the light component 0.01 off
// 0) and from each end on the light component's saturation (x the pure
// light component: there ln f_light of y equals that of the pure
// saturated component, found on a grid of its vapour pressure), its
// steps up to 0.1 in the logarithms.
// The crossings of a line with an isobar or isotherm are settled by Newton
// with that T or p held, the segment halved along the line where the
// chord across the critical point is too long a start, and sought in the
// unknown that moves most between the segment's ends (regula falsi, each
// point by Newton) where that does not settle either (beside a turn of the
// line, or across the critical point). An isobar (isotherm) just beyond the
// largest p (T) of the points meets the line beside its top, settled by
// golden section along the line.
// Bubble points of a binary liquid off that line (a loop between two
// critical points, or two dense fluids that never reach low pressure): the
// lines from each critical point of the liquid (each one found by the
// binary's critical-point Newton from the stability limit where the
// critical condition changes sign on a scan in T), one each way in T, each point settled
// by Newton with exact derivatives (CriticalNewton, which holds beside
// K = 1) with T or p held, whichever moved more on the last step; their
// crossings settled the same way, a crossing kept only where the liquid
// does not split off the incipient phase 0.1 % above p.
#include "envelope.h"

#include <algorithm>
#include <cmath>

#include "bubble_common.h"
#include "critical_newton.h"
#include "critical_point.h"
#include "dense_solve.h"
#include "solvers.h"
#include "thermo/eos/eos.h"

namespace thermo::solverdetail {

namespace {

// Golden section for the largest value(q, u) with q between lo and hi, where
// value has one top; best gets the u of the largest (assign(to, from) copies
// a u, other holds the second point), and the largest is returned.
template <class U, class F, class A>
double GoldenTop(double lo, double hi, F&& value, U& best, U& other, A&& assign) {
    constexpr double g = 0.6180339887498949;
    U& t1 = best;
    U& t2 = other;
    double q1 = hi - g * (hi - lo), q2 = lo + g * (hi - lo);
    double v1 = value(q1, t1), v2 = value(q2, t2);
    for (int it = 0; it < 40 && std::fabs(hi - lo) > 1e-9; ++it) {
        if (v1 > v2) {
            hi = q2;
            q2 = q1;
            v2 = v1;
            assign(t2, t1);
            q1 = hi - g * (hi - lo);
            v1 = value(q1, t1);
        } else {
            lo = q1;
            q1 = q2;
            v1 = v2;
            assign(t1, t2);
            q2 = lo + g * (hi - lo);
            v2 = value(q2, t2);
        }
    }
    if (!(v1 > v2)) assign(t1, t2);
    return std::max(v1, v2);
}

constexpr int kMaxN = kMaxComponents;
// The largest residual of a point at rest (beside the critical point).
constexpr double kAtRest = 1e-13;
// ... and of a crossing settled at a given p or T beside it (the equations'
// rounding there; an answer's fugacities are checked to 1e-9).
constexpr double kAtRestBeside = 1e-11;

struct Tracer {
    ThermoState& st;
    const std::vector<double>& z;
    int n;
    int light;              // the component of the lowest critical temperature
    double beta;            // the fraction of the feed in the phase y
    Matrix<double> Xz, Xy;  // the phases x and y (in both columns)
    std::vector<double> lz, ly;
    // The root the phase y keeps while its cubic has three (0 liquid, 1
    // vapour; -1 the one of lower Gibbs energy), and the roots the last
    // residuals took (-1 where the cubic had one).
    int keepY = -1, rootX = -1, rootY = -1;
    bool pinned = false;  // y's root kept from point to point
    bool fresh = false;   // the Jacobian taken anew at every step (beside K = 1)

    Tracer(ThermoState& s, const std::vector<double>& feed, double b = 0)
        : st(s), z(feed), n(s.mix.NumComponents), light(1), beta(b), Xz(n, 1), Xy(n, 1) {
        for (int i = 2; i <= n; ++i)
            if (st.mix.CriticalTemperature[i] < st.mix.CriticalTemperature[light]) light = i;
    }

    // The residuals at u = (ln K_1..n, ln T, ln p) (0-based: u[i - 1], u[n],
    // u[n + 1]); the equation of the unknown held is the caller's. The feed
    // on the liquid root while the light component's K is above 1, else on
    // the vapour root.
    bool Residuals(const double* u, double* F) {
        const double T = std::exp(u[n]), p = std::exp(u[n + 1]);
        // x_i = z_i / (1 + beta (K_i - 1)), y_i = K_i x_i.
        double sx = 0, sy = 0, xs[kMaxN + 1], ys[kMaxN + 1];
        for (int i = 1; i <= n; ++i) {
            const double K = std::exp(u[i - 1]);
            xs[i] = z[i] / (1 + beta * (K - 1));
            ys[i] = K * xs[i];
            sx += xs[i];
            sy += ys[i];
        }
        if (!(sy > 0) || !std::isfinite(sy) || !(sx > 0) || !std::isfinite(sx)) return false;
        for (int i = 1; i <= n; ++i) {
            Xz(i, 0) = Xz(i, 1) = xs[i] / sx;
            Xy(i, 0) = Xy(i, 1) = ys[i] / sy;
        }
        if (!LnPhi(Xz, T, p, -1, rootX, lz) || !LnPhi(Xy, T, p, keepY, rootY, ly)) return false;
        for (int i = 1; i <= n; ++i) F[i - 1] = u[i - 1] + ly[i] - lz[i];
        F[n] = sy - sx;
        for (int i = 0; i <= n; ++i)
            if (!std::isfinite(F[i])) return false;
        return true;
    }

    // ln phi of the phase X on the root of lower Gibbs energy, or on the
    // root keep where the cubic has three (the phase goes on as the one it
    // was along the line, also where it is metastable).
    bool LnPhi(const Matrix<double>& X, double T, double p, int keep, int& root,
               std::vector<double>& l) {
        const ModelState& m = st.models;
        double V = 0;
        bool one = true;
        if (EosLowerGibbsLnFugacity(st, X, T, p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n,
                                    V, root, l, false, &one) != 0)
            return false;
        if (one) root = -1;
        if (one || keep < 0 || root == keep) return true;
        root = keep;
        return EosPhaseLnFugacity(st, X, T, p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n,
                                  keep, V, l) == 0;
    }

    // The root of the incipient phase y at the point u kept for the next
    // (false where it has none; y of one root free to take either next; the
    // feed's phase x always on its lower Gibbs energy).
    bool KeepRoots(const double* u) {
        double F[kMaxN + 2];
        if (!Residuals(u, F)) return false;
        keepY = rootY;
        return true;
    }

    // The Jacobian of the residuals F at u by forward differences, the last
    // row the variable held; false where a residual has no value.
    bool Jacobian(double* u, const double* F, int held, double (&J)[kMaxN + 2][kMaxN + 2]) {
        double Fd[kMaxN + 2];
        for (int j = 0; j < n + 2; ++j) {
            const double h = 1e-7 * std::max(1.0, std::fabs(u[j]));
            const double keep = u[j];
            u[j] += h;
            const bool ok = Residuals(u, Fd);
            u[j] = keep;
            if (!ok) return false;
            for (int i = 0; i <= n; ++i) J[i][j] = (Fd[i] - F[i]) / h;
            J[n + 1][j] = j == held ? 1.0 : 0.0;
        }
        return true;
    }

    // The same with exact derivatives (PhaseDerivatives), each phase on the
    // root the residuals at u took (Residuals called last at u):
    // d x_i / d ln K_i = -x_i beta K_i / (1 + beta (K_i - 1)),
    // d y_i / d ln K_i = y_i (1 - beta) / (1 + beta (K_i - 1)).
    bool ExactJacobian(const double* u, int held, double (&J)[kMaxN + 2][kMaxN + 2]) {
        const double T = std::exp(u[n]), p = std::exp(u[n + 1]);
        double xs[kMaxN + 1], ys[kMaxN + 1], dx[kMaxN + 1], dy[kMaxN + 1], sx = 0, sy = 0;
        for (int i = 1; i <= n; ++i) {
            const double K = std::exp(u[i - 1]), den = 1 + beta * (K - 1);
            xs[i] = z[i] / den;
            ys[i] = K * xs[i];
            dx[i] = -xs[i] * beta * K / den;
            dy[i] = ys[i] * (1 - beta) / den;
            sx += xs[i];
            sy += ys[i];
        }
        double X[kMaxN + 1], Y[kMaxN + 1], lx[kMaxN + 1], lyv[kMaxN + 1], tx[kMaxN + 1],
            ty[kMaxN + 1], px[kMaxN + 1], py[kMaxN + 1], nx[kMaxN + 1][kMaxN + 1],
            ny[kMaxN + 1][kMaxN + 1];
        for (int i = 1; i <= n; ++i) {
            X[i] = xs[i] / sx;
            Y[i] = ys[i] / sy;
        }
        if (!PhaseDerivatives(st, X, n, T, p, rootX != 1, lx, tx, px, nx) ||
            !PhaseDerivatives(st, Y, n, T, p, rootY != 1, lyv, ty, py, ny))
            return false;
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j)
                J[i - 1][j - 1] =
                    (i == j ? 1.0 : 0.0) + ny[i][j] / sy * dy[j] - nx[i][j] / sx * dx[j];
            J[i - 1][n] = T * (ty[i] - tx[i]);
            J[i - 1][n + 1] = py[i] - px[i];
            J[n][i - 1] = dy[i] - dx[i];
        }
        J[n][n] = J[n][n + 1] = 0;
        for (int j = 0; j < n + 2; ++j) {
            J[n + 1][j] = j == held ? 1.0 : 0.0;
            for (int i = 0; i <= n; ++i)
                if (!std::isfinite(J[i][j])) return false;
        }
        return true;
    }

    // Newton steps with u[held] fixed, the derivatives exact (differences
    // do not hold beside a nearly pure component's critical point, where its
    // cubic's roots move fast), taken anew every few steps only (or at
    // every one); false where they do not settle.
    bool Solve(double* u, int held, double atRest = kAtRest) {
        const int m = n + 2;
        double F[kMaxN + 2], J[kMaxN + 2][kMaxN + 2], Jw[kMaxN + 2][kMaxN + 2];
        for (int it = 0; it < 20; ++it) {
            if (!Residuals(u, F)) return false;
            double r = 0;
            for (int i = 0; i <= n; ++i) r = std::max(r, std::fabs(F[i]));
            if ((fresh || it % 5 == 0) && !ExactJacobian(u, held, J)) return false;
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < m; ++j) Jw[i][j] = J[i][j];
            double d[kMaxN + 2];
            for (int i = 0; i <= n; ++i) d[i] = -F[i];
            d[n + 1] = 0;
            if (!SolveDense(Jw, d, m)) return false;
            double big = 0;
            for (int j = 0; j < m; ++j) big = std::max(big, std::fabs(d[j]));
            // Beside the critical point the equations hold to rounding while
            // the steps wander along a direction in which they barely
            // change (the Jacobian there nearly singular): that point.
            if (r < atRest && it >= 5) return true;
            // Steps longer than 1 in a logarithm leave the neighbourhood.
            const double f = big > 1 ? 1 / big : 1.0;
            for (int j = 0; j < m; ++j) u[j] += f * d[j];
            if (r < 1e-10 && big < 1e-7) return true;
        }
        return false;
    }

    // The start of a line, far from the answer: Newton steps with the
    // derivatives taken anew at each, each step halved while it does not
    // lower the largest residual.
    bool SolveStart(double* u, int held) {
        const int m = n + 2;
        double F[kMaxN + 2], Fd[kMaxN + 2], Jw[kMaxN + 2][kMaxN + 2], t[kMaxN + 2];
        if (!Residuals(u, F)) return false;
        for (int it = 0; it < 60; ++it) {
            double r = 0;
            for (int i = 0; i <= n; ++i) r = std::max(r, std::fabs(F[i]));
            if (!Jacobian(u, F, held, Jw)) return false;
            double d[kMaxN + 2];
            for (int i = 0; i <= n; ++i) d[i] = -F[i];
            d[n + 1] = 0;
            if (!SolveDense(Jw, d, m)) return false;
            double big = 0;
            for (int j = 0; j < m; ++j) big = std::max(big, std::fabs(d[j]));
            if (r < 1e-10 && big < 1e-7) return Solve(u, held);
            double f = big > 1 ? 1 / big : 1.0;
            bool lower = false;
            for (int half = 0; half < 12 && !lower; ++half, f *= 0.5) {
                for (int j = 0; j < m; ++j) t[j] = u[j] + f * d[j];
                if (!Residuals(t, Fd)) continue;
                double rt = 0;
                for (int i = 0; i <= n; ++i) rt = std::max(rt, std::fabs(Fd[i]));
                lower = rt < r;
            }
            if (!lower) return false;
            std::copy(t, t + m, u);
            std::copy(Fd, Fd + n + 1, F);
        }
        return false;
    }
};

}  // namespace

namespace {

// The temperature at p where Wilson's K-values split the feed with the
// fraction beta in y: sum z_i (K_i - 1) / (1 + beta (K_i - 1)) = 0, which
// rises with T; bisection in ln T. 0 where it has no root below 1e4 K.
// (ln K kept within +-700: at 5 K a heavy component's K underflows, and
// its inverse, times beta 0, would be no number.)
double WilsonT(const ThermoState& st, const std::vector<double>& z, double beta, double p,
               std::vector<double>& K, bool inverse) {
    const int n = st.mix.NumComponents;
    auto g = [&](double T) {
        double s = 0;
        for (int i = 1; i <= n; ++i) {
            const double Tc = st.mix.CriticalTemperature[i], pc = st.mix.CriticalPressure[i];
            double lnK =
                std::log(pc / p) + 5.373 * (1 + st.mix.AcentricFactor[i]) * (1 - Tc / T);
            if (inverse) lnK = -lnK;
            K[i] = std::exp(std::clamp(lnK, -700.0, 700.0));
            s += z[i] * (K[i] - 1) / (1 + beta * (K[i] - 1));
        }
        return inverse ? -s : s;
    };
    double lo = std::log(5.0), hi = std::log(1e4);
    if (!(g(std::exp(lo)) < 0 && g(std::exp(hi)) > 0)) return 0;
    for (int it = 0; it < 60; ++it) {
        const double mid = 0.5 * (lo + hi);
        (g(std::exp(mid)) > 0 ? hi : lo) = mid;
    }
    const double T = std::exp(0.5 * (lo + hi));
    g(T);
    return T;
}

}  // namespace

namespace {

constexpr int kMaxPoints = 120, kMaxPointsBelow = 80;
// The points of the envelope from low pressure: where one component hardly
// evaporates its ln K moves fastest and sets the steps (0.5 in it), some
// 140-270 of them to the critical point and back (methane or nitrogen over
// n-hexadecane, ln K of the heavy one from -55 up); the line must get back
// to close.
constexpr int kMaxPointsFromLow = 400;
constexpr double kMaxStep = 0.5, kMinStep = 1e-4, kTLow = 20, kPHigh = 1e7;
// The longest step of a line from a critical point (its pieces may lie
// close beside others of the same beta, two dense fluids).
constexpr double kCriticalStep = 0.1;
// The lines reach down to this pressure (kPa) at both ends.
constexpr double kPLowest = 5e-5;
// The first step of a line from a start within it (in the logarithm of
// the unknown held).
constexpr double kFirstStep = 0.05;

// The unknowns of each point of a line, beside its points.
using Unknowns = std::vector<std::vector<double>>;

// (Beside them the root of its phase y, kept for the next point.)
void Record(Tracer& tr, const double* v, Envelope& e, Unknowns& us) {
    const int n = tr.n, m = n + 2;
    e.points.push_back(
        {std::exp(v[n]), std::exp(v[n + 1]), v[tr.light - 1] > 0, std::vector<double>(v, v + m)});
    us.emplace_back(v, v + m);
    if (!tr.pinned || !tr.KeepRoots(v)) tr.keepY = -1;
    us.back().push_back(tr.keepY);
}

// The line from the point u (recorded already) on: the first step with the
// unknown held moving by h alone (down where h < 0), then along the line
// through the last two points. It is closed where it comes back to pLow on
// the side where the phase y is the lighter as closedBubble tells, and
// goes on down to pEnd there; it ends below 20 K, above pHigh or on a
// step below 1e-4. Closed and below pLow, where ln p is nearly linear in
// 1/T, the steps may be twice as long. At most maxPoints points (and
// kMaxPointsBelow more below pLow once closed).
void Walk(Tracer& tr, double* u, int held, double h, double pLow, double pEnd, bool closedBubble,
          double pHigh, Envelope& e, Unknowns& us, double maxStep = kMaxStep,
          int maxPoints = kMaxPoints) {
    const int n = tr.n, m = n + 2;
    double prev[kMaxN + 2], next[kMaxN + 2];
    std::copy(u, u + m, prev);
    bool havePrev = false;
    const double first = h < 0 ? -1.0 : 1.0;
    h = std::fabs(h);
    // Where the steps shrink below 1e-4, the phase y may have flipped to
    // its other root (the incipient vapour beside a three-phase line
    // becomes a liquid): from there y keeps the root it had at the point
    // before, while its cubic has three, with steps as long as before.
    // Only a line that gets back to low pressure so keeps those points.
    double hLast = h;
    std::size_t freeEnd = 0;
    auto shrink = [&] {
        h *= 0.5;
        if (h < kMinStep && !tr.pinned && havePrev && e.points.back().bubble == closedBubble) {
            tr.pinned = true;
            freeEnd = e.points.size();
            if (!tr.KeepRoots(u)) tr.keepY = -1;
            h = hLast;
        }
    };
    // (Points below pLow, once closed, come on top of the line's own.)
    auto most = [&] { return maxPoints + (e.closed && pEnd < pLow ? kMaxPointsBelow : 0); };
    while (static_cast<int>(e.points.size()) < most() && h >= kMinStep) {
        double dir[kMaxN + 2];
        if (havePrev) {
            // Along the line through the last two points, held moving by h.
            const double ds = u[held] - prev[held];
            for (int j = 0; j < m; ++j) dir[j] = (u[j] - prev[j]) / std::fabs(ds);
        } else {
            for (int j = 0; j < m; ++j) dir[j] = j == held ? first : 0.0;
        }
        for (int j = 0; j < m; ++j) next[j] = u[j] + h * dir[j];
        if (!tr.Solve(next, held)) {
            shrink();
            continue;
        }
        // A point far from the line (another branch, or the trivial
        // solution K = 1) is no step; the line is the chord of the last
        // step, not its tangent, hence the allowance.
        double off = 0, len = 0;
        for (int j = 0; j < m; ++j) {
            off = std::max(off, std::fabs(next[j] - (u[j] + h * dir[j])));
            len = std::max(len, std::fabs(h * dir[j]));
        }
        double lnK = 0;
        for (int i = 0; i < n; ++i) lnK = std::max(lnK, std::fabs(next[i]));
        if ((havePrev && off > 0.5 * len + 0.02) || lnK < 1e-6) {
            shrink();
            continue;
        }
        std::copy(u, u + m, prev);
        std::copy(next, next + m, u);
        havePrev = true;
        Record(tr, u, e, us);
        const EnvelopePoint& q = e.points.back();
        // (With the roots kept, only the last leg of the line: on the side
        // where it closes, T and p falling towards low pressure.)
        if (tr.pinned && (q.bubble != closedBubble || !(q.p < std::exp(prev[n + 1])) ||
                          !(q.T < std::exp(prev[n]))))
            break;
        if (q.bubble == closedBubble && q.p <= pLow) e.closed = true;
        if ((e.closed && q.p <= pEnd) || q.T < kTLow || q.p > pHigh) break;
        // The unknown that moved most is held next, its step in it
        // that of the last step, longer where Newton had it easy.
        int best = 0;
        double big = 0;
        for (int j = 0; j < m; ++j) {
            const double d = std::fabs(u[j] - prev[j]);
            if (d > big) {
                big = d;
                best = j;
            }
        }
        held = best;
        h = hLast = std::min(e.closed && q.p < pLow ? 2 * maxStep : maxStep, 1.5 * big);
    }
    if (tr.pinned && !e.closed) {
        e.points.resize(freeEnd);
        us.resize(freeEnd);
    }
}

// Beside the largest and smallest T and p of the line (the cricondentherm,
// the cricondenbar) the points are refined: each neighbouring step halved
// twice, from the middle of its ends with the unknown that moves most along
// it held. Then the line's largest p and T.
void Refine(Tracer& tr, Envelope& e, Unknowns& us) {
    constexpr int kRefineRounds = 2;
    const int n = tr.n, m = n + 2;
    for (int round = 0; round < kRefineRounds; ++round) {
        for (std::size_t k = e.points.size() - 1; e.points.size() > 2 && k-- > 1;) {
            auto extreme = [&](int j) {
                const double a = us[k - 1][j], b = us[k][j], c = us[k + 1][j];
                return (b >= a && b >= c) || (b <= a && b <= c);
            };
            if (!extreme(n) && !extreme(n + 1)) continue;
            for (std::size_t j : {k, k - 1}) {
                double mid[kMaxN + 2];
                int sp = 0;
                double big = 0;
                for (int v = 0; v < m; ++v) {
                    mid[v] = 0.5 * (us[j][v] + us[j + 1][v]);
                    const double d = std::fabs(us[j + 1][v] - us[j][v]);
                    if (d > big) {
                        big = d;
                        sp = v;
                    }
                }
                tr.keepY = static_cast<int>(us[j][m]);
                if (!tr.Solve(mid, sp)) continue;
                e.points.insert(e.points.begin() + static_cast<std::ptrdiff_t>(j) + 1,
                                {std::exp(mid[n]), std::exp(mid[n + 1]), mid[tr.light - 1] > 0,
                                 std::vector<double>(mid, mid + m)});
                us.insert(us.begin() + static_cast<std::ptrdiff_t>(j) + 1,
                          std::vector<double>(mid, mid + m));
                // (y's root of the point before, as it was solved.)
                us[j + 1].push_back(tr.keepY);
            }
        }
    }
    for (const EnvelopePoint& q : e.points) {
        e.pMax = std::max(e.pMax, q.p);
        e.TMax = std::max(e.TMax, q.T);
    }
}

double LowestCriticalPressure(const ThermoState& st, const std::vector<double>& Z) {
    const int n = st.mix.NumComponents;
    if (st.models.PhiPhiConcept == 0 || n < 2 || n > kMaxN || static_cast<int>(Z.size()) <= n)
        return 0;
    double pcMin = HUGE_VAL;
    for (int i = 1; i <= n; ++i) {
        if (!(Z[i] > 0)) return 0;
        pcMin = std::min<double>(pcMin, st.mix.CriticalPressure[i]);
    }
    return pcMin;
}

// The start of a line from K and T0 at p0 into u by Newton steps, damped
// where the plain ones do not settle; false where neither does or the point
// is the trivial solution K = 1.
bool SettleStart(Tracer& tr, const std::vector<double>& K, double T0, double p0, double* u) {
    const int n = tr.n, m = n + 2;
    double start[kMaxN + 2];
    for (int i = 1; i <= n; ++i) u[i - 1] = std::log(K[i]);
    u[n] = std::log(T0);
    u[n + 1] = std::log(p0);
    std::copy(u, u + m, start);
    if (!tr.Solve(u, n + 1)) {
        std::copy(start, start + m, u);
        if (!tr.SolveStart(u, n + 1)) return false;
    }
    double lnK = 0;
    for (int i = 0; i < n; ++i) lnK = std::max(lnK, std::fabs(u[i]));
    return lnK >= 1e-4;
}

// A binary's start of a line of 0 < beta < 1 at p from the equation of
// state itself, where Wilson's K-values are orders of magnitude off (a
// component that hardly dissolves in the other's liquid): K_i =
// phi_i(x0) / phi_i(y0), x0 the component of the higher Tc nearly pure on
// its liquid root, y0 the other nearly pure on its vapour root (each the
// other's trace at infinite dilution); T where
// sum z_i (K_i - 1) / (1 + beta (K_i - 1)) first changes from - to + on a
// grid of ln T from 20 K to 3 times the highest Tc, narrowed by
// bisection. inverse: K the other way round (y the denser). 0 without a
// change.
double EquationStartT(Tracer& tr, double p, bool inverse, std::vector<double>& K) {
    constexpr int kGrid = 80, kBisections = 60;
    const int n = tr.n, light = tr.light, heavy = 3 - light;
    Matrix<double> X0(n, 1), Y0(n, 1);
    X0(heavy, 0) = X0(heavy, 1) = Y0(light, 0) = Y0(light, 1) = 1 - 1e-9;
    X0(light, 0) = X0(light, 1) = Y0(heavy, 0) = Y0(heavy, 1) = 1e-9;
    std::vector<double> lx, ly;
    auto g = [&](double lnT) {
        const double T = std::exp(lnT);
        int root = 0;
        if (!tr.LnPhi(X0, T, p, 0, root, lx) || !tr.LnPhi(Y0, T, p, 1, root, ly))
            return static_cast<double>(NAN);
        double s = 0;
        for (int i = 1; i <= n; ++i) {
            K[i] = std::exp(inverse ? ly[i] - lx[i] : lx[i] - ly[i]);
            s += tr.z[i] * (K[i] - 1) / (1 + tr.beta * (K[i] - 1));
        }
        return inverse ? -s : s;
    };
    const double tcMax =
        std::max<double>(tr.st.mix.CriticalTemperature[1], tr.st.mix.CriticalTemperature[2]);
    const double a = std::log(kTLow), b = std::log(3.0 * tcMax);
    double lo = 0, hi = 0, prev = NAN;
    for (int k = 0; k <= kGrid; ++k) {
        const double lnT = a + (b - a) * k / kGrid;
        const double gk = g(lnT);
        if (prev < 0 && gk > 0) {
            hi = lnT;
            break;
        }
        lo = lnT;
        prev = gk;
    }
    if (!(hi > 0)) return 0;
    for (int it = 0; it < kBisections; ++it) {
        const double mid = 0.5 * (lo + hi), gm = g(mid);
        if (!std::isfinite(gm)) break;
        (gm > 0 ? hi : lo) = mid;
    }
    const double lnT = 0.5 * (lo + hi);
    return std::isfinite(g(lnT)) ? std::exp(lnT) : 0;
}

}  // namespace

Envelope TraceEnvelope(ThermoState& st, const std::vector<double>& Z, double beta, bool fromDew,
                       bool low) {
    Envelope e;
    const int n = st.mix.NumComponents;
    const double pcMin = LowestCriticalPressure(st, Z);
    if (!(pcMin > 0)) return e;
    Tracer tr(st, Z, beta);
    // The start: the bubble point (the split with beta in y) at a tenth of
    // the lowest critical pressure, from Wilson's K-values; a binary's line
    // of 0 < beta < 1 that does not start from them, from the equation's.
    const double p0 = 0.1 * pcMin;
    std::vector<double> K(static_cast<std::size_t>(n) + 1, 1.0);
    double vl = 0, vv = 0;
    const double T0 = beta == 0 && !fromDew
                          ? bubbledetail::BubbleRetry(st, Z, true, 0, p0, K, vl, vv)
                          : WilsonT(st, Z, beta, p0, K, fromDew);
    const int m = n + 2;
    double u[kMaxN + 2], start[kMaxN + 2];
    if (!(T0 > 0 && SettleStart(tr, K, T0, p0, u))) {
        if (n != 2 || !(beta > 0 && beta < 1)) return e;
        const double T1 = EquationStartT(tr, p0, fromDew, K);
        if (!(T1 > 0 && SettleStart(tr, K, T1, p0, u))) return e;
    }
    std::copy(u, u + m, start);
    Unknowns us;
    Record(tr, u, e, us);
    // The first step along p alone.
    Walk(tr, u, n + 1, 0.2, p0, low ? kPLowest : p0, fromDew, kPHigh, e, us, kMaxStep,
         kMaxPointsFromLow);
    // Below the start down to kPLowest, put before it.
    if (low) {
        Envelope down;
        Unknowns ud;
        // (y's root free again at the start.)
        tr.pinned = false;
        tr.keepY = -1;
        Record(tr, start, down, ud);
        Walk(tr, start, n + 1, -0.2, p0, kPLowest, !fromDew, p0, down, ud, kMaxStep,
             kMaxPointsFromLow);
        const auto below = static_cast<std::ptrdiff_t>(down.points.size()) - 1;
        if (below > 0) {
            e.below = static_cast<std::size_t>(below);
            e.points.insert(e.points.begin(), down.points.rbegin(), down.points.rbegin() + below);
            us.insert(us.begin(), ud.rbegin(), ud.rbegin() + below);
        }
    }
    Refine(tr, e, us);
    // The envelope bounds the feed's splits only where the feed is one
    // phase just above its hotter crossing of the start's isobar; else
    // another branch starts there (a trace of a component that condenses
    // on its own, as water from a gas).
    if (e.closed && beta == 0) {
        // (The crossings that settle: one that does not, as below the
        // start, leaves those before it.)
        std::vector<double> bubble, dew;
        EnvelopeCrossings(st, Z, e, true, p0, bubble, dew);
        double Thot = 0;
        for (const std::vector<double>* v : {&bubble, &dew})
            for (double T : *v) Thot = std::max(Thot, T);
        if (!(Thot > 0) || thermo::PhaseUnstable(st, 1.02 * Thot, p0, Z, true)) e.closed = false;
    }
    return e;
}

namespace {

// The unknown that moves fastest along the line at the point u: the
// tangent (the Jacobian's null direction) scaled to a unit step in ln p;
// ln T where p is stationary along the line.
int FastestUnknown(Tracer& tr, double* u) {
    const int n = tr.n, m = n + 2;
    double F[kMaxN + 2], J[kMaxN + 2][kMaxN + 2];
    if (!tr.Residuals(u, F) || !tr.Jacobian(u, F, n + 1, J)) return n + 1;
    double t[kMaxN + 2] = {};
    t[n + 1] = 1;
    if (!SolveDense(J, t, m)) return n;
    int best = n + 1;
    double big = 1;
    for (int j = 0; j < m; ++j)
        if (std::fabs(t[j]) > big) {
            big = std::fabs(t[j]);
            best = j;
        }
    return best;
}

}  // namespace

std::vector<Envelope> TraceFromStarts(ThermoState& st, const std::vector<double>& Z, double beta,
                                      double p0, const std::vector<LineStart>& starts) {
    std::vector<Envelope> pieces;
    const int n = st.mix.NumComponents;
    const double pcMin = LowestCriticalPressure(st, Z);
    if (!(pcMin > 0) || n != 2 || !(beta > 0 && beta < 1)) return pieces;
    Tracer tr(st, Z, beta);
    const int m = n + 2;
    double u[kMaxN + 2], start[kMaxN + 2];
    std::vector<double> settled;
    for (const LineStart& s : starts) {
        tr.pinned = false;
        tr.keepY = -1;
        if (!SettleStart(tr, s.K, s.T, p0, u)) continue;
        // (Two starts that settle on one point start one piece.)
        const double T = std::exp(u[n]);
        if (std::any_of(settled.begin(), settled.end(),
                        [&](double t) { return std::fabs(t / T - 1) < 1e-6; }))
            continue;
        settled.push_back(T);
        // Both ways from the start, the unknown that moves fastest held
        // first (the start may lie where p hardly moves along the line).
        std::copy(u, u + m, start);
        const int held = FastestUnknown(tr, u);
        Envelope e, up;
        Unknowns us, uu;
        Record(tr, u, e, us);
        Walk(tr, u, held, -kFirstStep, 0.1 * pcMin, 0.1 * pcMin, false, kPHigh, e, us);
        tr.pinned = false;
        tr.keepY = -1;
        Record(tr, start, up, uu);
        Walk(tr, start, held, kFirstStep, 0.1 * pcMin, 0.1 * pcMin, false, kPHigh, up, uu);
        e.points.insert(e.points.begin(), up.points.rbegin(), up.points.rend() - 1);
        us.insert(us.begin(), uu.rbegin(), uu.rend() - 1);
        Refine(tr, e, us);
        if (e.points.size() >= 2) pieces.push_back(std::move(e));
    }
    return pieces;
}

std::vector<Envelope> LinesFromCriticalPoints(ThermoState& st, const std::vector<double>& Z,
                                              double beta) {
    std::vector<Envelope> lines;
    const int n = st.mix.NumComponents;
    const double pcMin = LowestCriticalPressure(st, Z);
    std::vector<std::array<double, 2>> critical;
    if (!(pcMin > 0) || n != 2 || !(beta > 0 && beta < 1)) return lines;
    // (A feed without a critical point may still end on the saturation.)
    BinaryCriticalPoints(st, Z, critical);
    Tracer tr(st, Z, beta);
    tr.fresh = true;
    const int light = tr.light, heavy = 3 - light, m = n + 2;
    for (const auto& c : critical) {
        for (double side : {1.0, -1.0}) {
            // A split beside the point: ln K of the light component held at
            // side * d, K of the other from the balance
            // sum z_i (K_i - 1) / (1 + beta (K_i - 1)) = 0.
            double u[kMaxN + 2];
            bool started = false;
            for (double d : {0.01, 0.003, 0.03}) {
                const double Kl = std::exp(side * d);
                const double a = Z[light] * (Kl - 1) / (1 + beta * (Kl - 1));
                const double Kh = 1 - a / (Z[heavy] + a * beta);
                if (started || !(Kh > 0)) continue;
                u[light - 1] = side * d;
                u[heavy - 1] = std::log(Kh);
                u[n] = std::log(c[0]);
                u[n + 1] = std::log(c[1]);
                tr.pinned = false;
                tr.keepY = -1;
                started = tr.Solve(u, light - 1);
            }
            if (!started) continue;
            // Away from the point (|ln K| growing), on to low pressure.
            Envelope e;
            Unknowns us;
            Record(tr, u, e, us);
            Walk(tr, u, light - 1, side * 0.01, 0.1 * pcMin, 0.1 * pcMin, side > 0, kPHigh, e, us,
                 kCriticalStep);
            for (const EnvelopePoint& q : e.points) {
                e.pMax = std::max(e.pMax, q.p);
                e.TMax = std::max(e.TMax, q.T);
            }
            if (e.points.size() >= 2 && static_cast<int>(e.points[0].u.size()) == m)
                lines.push_back(std::move(e));
        }
    }
    // Where beta > z_heavy a line may also end on the light component's
    // saturation, x the pure light component (ln K_heavy without bound),
    // y = (z - (1 - beta) x) / beta: there ln f_light(y) = ln f_light of the
    // pure component at its vapour pressure. Such an end on a grid of ln p
    // below its critical pressure (T its saturation temperature), each
    // change of sign narrowed by bisection; from a split beside it (ln
    // K_heavy above 5) the line away from that end.
    if (beta > Z[heavy] && beta < 1) {
        const double pc = st.mix.CriticalPressure[light];
        const double yl = 1 - Z[heavy] / beta;
        double T = 0;
        auto g = [&](double lnp, double* u) {
            double res = 0;
            T = EosPureSaturationTemperature(st, light, std::exp(lnp), res, T);
            if (!(T > 0)) return static_cast<double>(NAN);
            u[light - 1] = std::log(yl);
            u[heavy - 1] = 30;
            u[n] = std::log(T);
            u[n + 1] = lnp;
            double F[kMaxN + 2];
            tr.pinned = false;
            tr.keepY = -1;
            return tr.Residuals(u, F) ? F[light - 1] : static_cast<double>(NAN);
        };
        constexpr int kGrid = 40;
        const double lo = std::log(0.02 * pc), hi = std::log(0.999 * pc);
        double u[kMaxN + 2], prev = NAN, prevLnp = 0;
        for (int k = 0; k <= kGrid; ++k) {
            const double lnp = lo + (hi - lo) * k / kGrid;
            const double gk = g(lnp, u);
            if (std::isfinite(gk) && std::isfinite(prev) && (gk > 0) != (prev > 0)) {
                double a = prevLnp, b = lnp, ga = prev;
                for (int it = 0; it < 40; ++it) {
                    const double mid = 0.5 * (a + b), gm = g(mid, u);
                    if (!std::isfinite(gm)) break;
                    if ((gm > 0) == (ga > 0))
                        a = mid, ga = gm;
                    else
                        b = mid;
                }
                // (Beside the end, x nearly pure on one side of its
                // saturation: T held at the saturation 1 % above in p, p a
                // little below and above it.)
                if (std::isfinite(g(0.5 * (a + b) + 0.01, u))) {
                    const double T1 = T, p1 = std::exp(0.5 * (a + b) + 0.01);
                    std::vector<double> starts;
                    for (double side : {-1.0, 1.0}) {
                        u[light - 1] = std::log(yl);
                        u[heavy - 1] = 11;
                        u[n] = std::log(T1);
                        u[n + 1] = std::log(p1) + side * 2e-3;
                        tr.pinned = false;
                        tr.keepY = -1;
                        const bool okStart = tr.SolveStart(u, n);
                        if (!okStart || !(u[heavy - 1] > 5)) continue;
                        bool known = false;
                        for (double q : starts) known = known || std::fabs(q - u[n + 1]) < 1e-6;
                        if (known) continue;
                        starts.push_back(u[n + 1]);
                        Envelope e;
                        Unknowns us;
                        Record(tr, u, e, us);
                        Walk(tr, u, heavy - 1, -0.1, 0.1 * pcMin, 0.1 * pcMin, u[light - 1] > 0,
                             kPHigh, e, us, kCriticalStep);
                        for (const EnvelopePoint& q : e.points) {
                            e.pMax = std::max(e.pMax, q.p);
                            e.TMax = std::max(e.TMax, q.T);
                        }
                        if (e.points.size() >= 2) lines.push_back(std::move(e));
                    }
                }
            }
            prev = gk;
            prevLnp = lnp;
        }
    }
    return lines;
}

bool EnvelopeCrossings(ThermoState& st, const std::vector<double>& Z, const Envelope& e,
                       bool isobar, double fixed, std::vector<double>& bubble,
                       std::vector<double>& dew) {
    bubble.clear();
    dew.clear();
    const int n = st.mix.NumComponents;
    const int m = n + 2, held = isobar ? n + 1 : n;
    if (n < 2 || n > kMaxN) return false;
    Tracer tr(st, Z);
    const double f = std::log(fixed);
    for (std::size_t k = 1; k < e.points.size(); ++k) {
        const EnvelopePoint &a = e.points[k - 1], &b = e.points[k];
        if (static_cast<int>(a.u.size()) != m || static_cast<int>(b.u.size()) != m) return false;
        const double va = a.u[held] - f, vb = b.u[held] - f;
        if ((va > 0) == (vb > 0)) continue;
        const double t = va / (va - vb);
        double u[kMaxN + 2];
        for (int j = 0; j < m; ++j) u[j] = a.u[j] + t * (b.u[j] - a.u[j]);
        u[held] = f;
        // The point must lie between its neighbours on the line.
        if (!tr.Solve(u, held)) return false;
        const int other = isobar ? n : n + 1;
        if (!(u[other] >= std::min(a.u[other], b.u[other]) - 1e-3 &&
              u[other] <= std::max(a.u[other], b.u[other]) + 1e-3))
            return false;
        (u[tr.light - 1] > 0 ? bubble : dew).push_back(std::exp(u[other]));
    }
    return true;
}

}  // namespace thermo::solverdetail

namespace thermo::solverdetail {

namespace {

// The line e of beta between the neighbours of its sampled extreme k (a top
// or a bottom of v: ln p where pressure, else ln T), each point where the
// unknown that moves fastest across k (as the trace holds it; beside the
// critical point a ln K) has a given value.
class LineAtExtreme {
public:
    LineAtExtreme(ThermoState& st, const std::vector<double>& Z, const Envelope& e, std::size_t k,
                  bool pressure, double beta)
        : tr(st, Z, beta), m(st.mix.NumComponents + 2), v(pressure ? m - 1 : m - 2) {
        const int n = st.mix.NumComponents;
        if (n < 2 || n > kMaxN || k == 0 || k + 1 >= e.points.size()) return;
        const EnvelopePoint &pa = e.points[k - 1], &pb = e.points[k], &pc = e.points[k + 1];
        for (const EnvelopePoint* q : {&pa, &pb, &pc})
            if (!(q->T > 0) || static_cast<int>(q->u.size()) != m) return;
        a = pa.u.data();
        b = pb.u.data();
        c = pc.u.data();
        for (int j = 0; j < m; ++j)
            if (j != v && (held < 0 || std::fabs(c[j] - a[j]) > std::fabs(c[held] - a[held])))
                held = j;
        s = b[v] >= a[v] && b[v] >= c[v] ? 1.0 : b[v] <= a[v] && b[v] <= c[v] ? -1.0 : 0.0;
        if (s == 0 || !((b[held] - a[held]) * (c[held] - b[held]) > 0)) {
            held = -1;
            return;
        }
        // The line between the neighbours is smooth: a solution whose
        // unknowns leave their range there by more than half of it (or the
        // trivial one beside the critical point) is another. (v itself may
        // pass its sampled extreme by up to the chord between the
        // neighbours in ln T, ln p.)
        const double chord = std::hypot(c[n] - a[n], c[n + 1] - a[n + 1]);
        for (int j = 0; j < m; ++j) {
            const double l = std::min({a[j], b[j], c[j]}), h = std::max({a[j], b[j], c[j]});
            lo[j] = l - 0.5 * (h - l) - 1e-9;
            hi[j] = h + 0.5 * (h - l) + 1e-9;
        }
        (s > 0 ? hi[v] : lo[v]) += s * chord;
    }

    // The unknown held, of the point u.
    double Held(const double* u) const { return u[held]; }

    // The point of the line where the held unknown is x, into u: settled by
    // Newton from the chord of the segment that holds x; where that fails
    // (beside the critical point the chord's error is large against the
    // point's distance from K = 1), followed from the nearest point settled
    // on the same side of k, or from k; after such a failure every point is
    // followed. False where it does not settle within the range.
    bool At(double x, double* u) {
        const double* p = (x - a[held]) * (x - b[held]) <= 0 ? a : c;
        const double t = (x - p[held]) / (b[held] - p[held]);
        for (int j = 0; j < m; ++j) u[j] = p[j] + t * (b[j] - p[j]);
        u[held] = x;
        if (!follow && !tr.Solve(u, held)) follow = true;
        if (follow && !Followed(p, x, u)) return false;
        for (int j = 0; j < m; ++j)
            if (!(u[j] >= lo[j] && u[j] <= hi[j])) return false;
        // (A point where the newest was, as the searches ask again when
        // they close in, replaces it: the secant through the two stays.)
        constexpr double kApart = 1e-6;  // of the neighbours' span
        if (settled == 0 ||
            std::fabs(u[held] - last[0][held]) > kApart * std::fabs(c[held] - a[held])) {
            std::copy(last[0], last[0] + m, last[1]);
            ++settled;
        }
        std::copy(u, u + m, last[0]);
        return true;
    }

    // The extreme of v between the neighbours by Brent's minimisation of
    // -s v in the held unknown, from the sampled extreme (golden sections
    // where the parabola does not step well); its point into top. NAN where
    // a point does not settle.
    double Top(double* top) {
        if (held < 0) return NAN;
        // (The value's error goes with the square of x's: 1e-8 in x leaves it
        // exact to rounding.)
        constexpr double kGold = 0.3819660112501051, kTol = 1e-8;
        double A = std::min(a[held], c[held]), B = std::max(a[held], c[held]);
        double x = b[held], w = x, z = x, fx = -s * b[v], fw = fx, fz = fx;
        double d = 0, step = 0, u[kMaxN + 2];
        std::copy(b, b + m, top);
        for (int it = 0; it < 60; ++it) {
            const double xm = 0.5 * (A + B);
            if (std::fabs(x - xm) <= 2 * kTol - 0.5 * (B - A)) return s * -fx;
            bool golden = true;
            if (std::fabs(step) > kTol) {
                const double r = (x - w) * (fx - fz), q0 = (x - z) * (fx - fw);
                double pp = (x - z) * q0 - (x - w) * r, q = 2 * (q0 - r);
                if (q > 0) pp = -pp;
                q = std::fabs(q);
                const double before = step;
                if (std::fabs(pp) < std::fabs(0.5 * q * before) && pp > q * (A - x) &&
                    pp < q * (B - x)) {
                    step = d;
                    d = pp / q;
                    const double t = x + d;
                    if (t - A < 2 * kTol || B - t < 2 * kTol) d = xm >= x ? kTol : -kTol;
                    golden = false;
                }
            }
            if (golden) {
                step = x >= xm ? A - x : B - x;
                d = kGold * step;
            }
            const double t = std::fabs(d) >= kTol ? x + d : x + (d > 0 ? kTol : -kTol);
            if (!At(t, u)) return NAN;
            const double ft = -s * u[v];
            if (ft <= fx) {
                (t >= x ? A : B) = x;
                z = w, fz = fw;
                w = x, fw = fx;
                x = t, fx = ft;
                std::copy(u, u + m, top);
            } else {
                (t < x ? A : B) = t;
                if (ft <= fw || w == x) {
                    z = w, fz = fw;
                    w = t, fw = ft;
                } else if (ft <= fz || z == x || z == w) {
                    z = t, fz = ft;
                }
            }
        }
        return NAN;
    }

private:
    // The line followed to x: steps in the held unknown, each started from
    // the secant of the last two points, halved where one does not settle.
    bool Followed(const double* p, double x, double* u) {
        double before[kMaxN + 2], from[kMaxN + 2];
        const bool near = settled > 0 && (last[0][held] - b[held]) * (x - b[held]) > 0 &&
                          std::fabs(x - last[0][held]) < std::fabs(x - b[held]);
        const double* older = settled > 1 ? last[1] : b;
        std::copy(near ? older : b, (near ? older : b) + m, before);
        std::copy(near ? last[0] : p, (near ? last[0] : p) + m, from);
        // (from b the first secant is the chord towards p.)
        double dir[kMaxN + 2];
        for (int j = 0; j < m; ++j) dir[j] = from[j] - before[j];
        if (!near) std::copy(b, b + m, from);
        if (!(dir[held] != 0)) return false;
        double h = x - from[held];
        const double h0 = std::fabs(h);
        for (int it = 0; it < 60; ++it) {
            const double to = std::fabs(x - from[held]) <= std::fabs(h) ? x : from[held] + h;
            double w[kMaxN + 2];
            for (int j = 0; j < m; ++j) w[j] = from[j] + (to - from[held]) / dir[held] * dir[j];
            w[held] = to;
            if (tr.Solve(w, held)) {
                for (int j = 0; j < m; ++j) dir[j] = w[j] - from[j];
                std::copy(w, w + m, from);
                if (to == x) {
                    std::copy(w, w + m, u);
                    return true;
                }
            } else {
                h *= 0.5;
                if (!(std::fabs(h) > 1e-3 * h0)) return false;
            }
        }
        return false;
    }

    Tracer tr;
    const int m, v;
    const double *a = nullptr, *b = nullptr, *c = nullptr;
    int held = -1;
    double s = 0;
    double lo[kMaxN + 2] = {}, hi[kMaxN + 2] = {};
    bool follow = false;
    double last[2][kMaxN + 2] = {};  // the last two points settled (last[0] the newest)
    int settled = 0;
};

}  // namespace

bool LineSplits(ThermoState& st, const std::vector<double>& Z, const Envelope& e, double beta,
                bool isobar, double fixed, int branch, std::vector<LineSplit>& out) {
    out.clear();
    const int n = st.mix.NumComponents;
    const int m = n + 2, held = isobar ? n + 1 : n, other = isobar ? n : n + 1;
    if (n < 2 || n > kMaxN || !(fixed > 0)) return false;
    Tracer tr(st, Z, beta);
    const double f = std::log(fixed);
    for (const EnvelopePoint& a : e.points)
        if (static_cast<int>(a.u.size()) != m) return false;
    auto keep = [&](const double* u, const double* a, const double* b) {
        const bool yLighter = u[tr.light - 1] > 0;
        if (branch != 0 && yLighter != (branch > 0)) return;
        LineSplit s;
        s.T = std::exp(u[n]);
        s.p = std::exp(u[n + 1]);
        s.yLighter = yLighter;
        s.pRises = (b[n] - a[n]) * (b[n + 1] - a[n + 1]) > 0;
        s.x.assign(static_cast<std::size_t>(n) + 1, 0.0);
        s.y = s.x;
        double sx = 0, sy = 0;
        for (int i = 1; i <= n; ++i) {
            const double K = std::exp(u[i - 1]);
            s.x[i] = Z[i] / (1 + beta * (K - 1));
            s.y[i] = K * s.x[i];
            sx += s.x[i];
            sy += s.y[i];
        }
        for (int i = 1; i <= n; ++i) {
            s.x[i] /= sx;
            s.y[i] /= sy;
        }
        out.push_back(std::move(s));
    };
    // The crossing of the segment a-b (on the line, its ends on either side
    // of the isobar) from its chord; where Newton does not settle there
    // between its ends (a long step across the critical point), the
    // segment is halved on the line and the half that crosses taken, a few
    // times.
    // The point of the line between a and b where the other unknown is q,
    // from the chord (false where Newton does not settle).
    auto at = [&](const double* a, const double* b, double q, double* u, int by) {
        const double t = (q - a[by]) / (b[by] - a[by]);
        for (int j = 0; j < m; ++j) u[j] = a[j] + t * (b[j] - a[j]);
        u[by] = q;
        return tr.Solve(u, by);
    };
    // The other unknown where the line meets the isobar (isotherm), by
    // regula falsi (Illinois) from q0 and q1, where value(q, u) - f has the
    // values r0 and r1 of opposite signs (value: the point u of the line at
    // q, its held unknown); then that point settled at p (T) itself, into
    // v. False where it does not settle.
    // Settled at p (T) by Newton from v; beside the critical point, where
    // the steps wander along the direction in which the equations barely
    // change, the point where they hold to 1e-11 at rest.
    auto settle = [&](double* v) {
        double start[kMaxN + 2];
        std::copy(v, v + m, start);
        if (tr.Solve(v, held)) return true;
        std::copy(start, start + m, v);
        return tr.Solve(v, held, kAtRestBeside);
    };
    auto meet = [&](double q0, double r0, double q1, double r1, auto&& value, double* v) {
        double u[kMaxN + 2];
        bool ok = false, onIt = false;
        for (int it = 0; it < 60; ++it) {
            const double q = q1 - r1 * (q1 - q0) / (r1 - r0);
            const double r = value(q, u) - f;
            if (!std::isfinite(r)) break;
            if (std::fabs(r) < 1e-12 || std::fabs(q1 - q0) < 1e-13) {
                ok = true;
                onIt = std::fabs(r) < 1e-12;
                break;
            }
            if ((r > 0) == (r1 > 0)) {
                r0 *= 0.5;
            } else {
                q0 = q1;
                r0 = r1;
            }
            q1 = q;
            r1 = r;
        }
        if (!ok) return false;
        std::copy(u, u + m, v);
        v[held] = f;
        if (settle(v) && std::fabs(v[other] - u[other]) < 1e-6) return true;
        // (Beside the critical point, where Newton at p (T) does not
        // settle, the point of the line settled at q, on the isobar to
        // 1e-12.)
        if (!onIt) return false;
        std::copy(u, u + m, v);
        v[held] = f;
        return true;
    };
    // Across the critical point a step of the line is long and bends: its
    // chord is no start for Newton near K = 1. The segment a-b walked from
    // a in sixteenths of the unknown that moves most (held), each point
    // from the line through the last two (the first from the chord; a step
    // that does not settle halved, at most four times), and the crossing
    // settled between the two points beside it.
    auto walked = [&](const double* a, const double* b, int by) {
        constexpr int kParts = 16, kHalvings = 4;
        const double span = b[by] - a[by];
        double last[kMaxN + 2], before[kMaxN + 2], u[kMaxN + 2];
        std::copy(a, a + m, last);
        bool two = false;
        double step = span / kParts;
        int halvings = 0;
        while ((b[by] - last[by]) * span > 0) {
            const double q =
                std::fabs(b[by] - last[by]) < std::fabs(step) ? b[by] : last[by] + step;
            const double* from = two ? before : a;
            const double* to = two ? last : b;
            const double t = (q - from[by]) / (to[by] - from[by]);
            for (int j = 0; j < m; ++j) u[j] = from[j] + t * (to[j] - from[j]);
            u[by] = q;
            if (!tr.Solve(u, by)) {
                if (++halvings > kHalvings) return;
                step *= 0.5;
                continue;
            }
            if ((last[held] - f > 0) != (u[held] - f > 0)) {
                double v[kMaxN + 2];
                const double s = (last[held] - f) / (last[held] - u[held]);
                for (int j = 0; j < m; ++j) v[j] = last[j] + s * (u[j] - last[j]);
                v[held] = f;
                if (settle(v) && v[other] >= std::min(last[other], u[other]) - 1e-3 &&
                    v[other] <= std::max(last[other], u[other]) + 1e-3) {
                    keep(v, last, u);
                    return;
                }
                // Else the point between the two where the line meets the
                // isobar (isotherm), sought in the unknown walked.
                double lo[kMaxN + 2], hi[kMaxN + 2];
                std::copy(last, last + m, lo);
                std::copy(u, u + m, hi);
                auto value = [&](double q, double* w) {
                    return at(lo, hi, q, w, by) ? w[held] : static_cast<double>(NAN);
                };
                if (meet(lo[by], lo[held] - f, hi[by], hi[held] - f, value, v)) keep(v, lo, hi);
                return;
            }
            std::copy(last, last + m, before);
            std::copy(u, u + m, last);
            two = true;
        }
    };
    // The crossing of the segment a-b (on the line, its ends on either side
    // of the isobar) from its chord; where Newton does not settle there
    // between its ends (a long step across the critical point), the
    // segment is halved on the line and the half that crosses taken, a few
    // times; where that does not settle either (beside a turn of the line
    // in p, where Newton at p is ill-posed), the other unknown is sought
    // where the line meets p between the ends; last, across the critical
    // point, the segment walked.
    auto cross = [&](const double* a, const double* b) {
        double lo[kMaxN + 2], hi[kMaxN + 2], u[kMaxN + 2];
        std::copy(a, a + m, lo);
        std::copy(b, b + m, hi);
        for (int halving = 0; halving <= 6; ++halving) {
            const double vl = lo[held] - f, vh = hi[held] - f;
            const double t = vl / (vl - vh);
            for (int j = 0; j < m; ++j) u[j] = lo[j] + t * (hi[j] - lo[j]);
            u[held] = f;
            if (tr.Solve(u, held) && u[other] >= std::min(lo[other], hi[other]) - 1e-3 &&
                u[other] <= std::max(lo[other], hi[other]) + 1e-3) {
                keep(u, lo, hi);
                return;
            }
            double mid[kMaxN + 2];
            int sp = 0;
            double big = 0;
            for (int j = 0; j < m; ++j) {
                mid[j] = 0.5 * (lo[j] + hi[j]);
                if (std::fabs(hi[j] - lo[j]) > big) {
                    big = std::fabs(hi[j] - lo[j]);
                    sp = j;
                }
            }
            if (!tr.Solve(mid, sp)) break;
            if ((lo[held] - f > 0) != (mid[held] - f > 0))
                std::copy(mid, mid + m, hi);
            else
                std::copy(mid, mid + m, lo);
        }
        // (Sought in the unknown that moves most between the ends: the
        // other one beside a turn, a ln K across the critical point.)
        int by = other;
        for (int j = 0; j < m; ++j)
            if (j != held && std::fabs(b[j] - a[j]) > std::fabs(b[by] - a[by])) by = j;
        if (!(a[by] != b[by])) return;
        auto value = [&](double q, double* w) { return at(a, b, q, w, by) ? w[held] : NAN; };
        if (meet(a[by], a[held] - f, b[by], b[held] - f, value, u)) {
            keep(u, a, b);
            return;
        }
        if ((a[tr.light - 1] > 0) != (b[tr.light - 1] > 0)) walked(a, b, by);
    };
    for (std::size_t k = 1; k < e.points.size(); ++k) {
        const EnvelopePoint &a = e.points[k - 1], &b = e.points[k];
        const double va = a.u[held] - f, vb = b.u[held] - f;
        if ((va > 0) == (vb > 0) || a.T == 0 || b.T == 0) continue;
        // (Only the segments of the branch asked, and those across the
        // critical point, where the branch changes.)
        if (branch != 0 && a.bubble == b.bubble && a.bubble != (branch > 0)) continue;
        cross(a.u.data(), b.u.data());
    }
    // An isobar (isotherm) just beyond a top of the line's points may still
    // cut the line between them: the top settled along the line
    // (LineAtExtreme), and where it passes the isobar the two crossings
    // beside it, each bracketed by the top and a neighbour in the unknown
    // held along the line there, then settled at p (T).
    constexpr double kNearTop = 0.01;  // in ln p (ln T)
    for (std::size_t k = 1; k + 1 < e.points.size(); ++k) {
        const EnvelopePoint &a = e.points[k - 1], &c = e.points[k], &b = e.points[k + 1];
        if (branch != 0 && a.bubble == b.bubble && a.bubble != (branch > 0)) continue;
        if (a.T == 0 || c.T == 0 || b.T == 0) continue;
        const double sgn = c.u[held] >= a.u[held] && c.u[held] >= b.u[held]   ? 1.0
                           : c.u[held] <= a.u[held] && c.u[held] <= b.u[held] ? -1.0
                                                                              : 0.0;
        const double beyond = sgn * (f - c.u[held]);
        if (sgn == 0 || !(beyond > 0) || beyond > kNearTop) continue;
        LineAtExtreme line(st, Z, e, k, isobar, beta);
        double top[kMaxN + 2];
        if (!(sgn * line.Top(top) > sgn * f)) continue;
        auto value = [&](double q, double* u) {
            return line.At(q, u) ? u[held] : static_cast<double>(NAN);
        };
        for (const double* side : {a.u.data(), b.u.data()}) {
            double v[kMaxN + 2];
            if (meet(line.Held(side), side[held] - f, line.Held(top), top[held] - f, value, v))
                keep(v, side, top);
        }
    }
    return true;
}

std::size_t LinePasses(const Envelope& e, bool isobar, double fixed) {
    const double f = std::log(fixed);
    std::size_t passes = 0;
    for (std::size_t k = 1; k < e.points.size(); ++k) {
        const EnvelopePoint &a = e.points[k - 1], &b = e.points[k];
        if (!(a.T > 0 && b.T > 0)) continue;
        const double va = std::log(isobar ? a.p : a.T), vb = std::log(isobar ? b.p : b.T);
        if ((va > f) != (vb > f)) ++passes;
    }
    return passes;
}

std::vector<SampledExtreme> ExtremesReaching(const Envelope& e, bool isobar, double fixed) {
    // Beyond the parabola's top by this much (in ln).
    constexpr double kBeyondExtreme = 0.005;
    std::vector<SampledExtreme> found;
    const auto& q = e.points;
    const double f = std::log(fixed);
    for (std::size_t k = 1; k + 1 < q.size(); ++k) {
        if (!(q[k - 1].T > 0 && q[k].T > 0 && q[k + 1].T > 0)) continue;
        auto v = [&](std::size_t j) { return std::log(isobar ? q[j].p : q[j].T); };
        auto w = [&](std::size_t j) { return std::log(isobar ? q[j].T : q[j].p); };
        const bool top = v(k) >= v(k - 1) && v(k) >= v(k + 1);
        const bool bottom = v(k) <= v(k - 1) && v(k) <= v(k + 1);
        if (!top && !bottom) continue;
        double reach = v(k);
        const double w0 = w(k - 1), w1 = w(k), w2 = w(k + 1);
        if (w0 != w1 && w1 != w2 && w0 != w2) {
            const double s01 = (v(k) - v(k - 1)) / (w1 - w0), s12 = (v(k + 1) - v(k)) / (w2 - w1);
            const double c = (s12 - s01) / (w2 - w0);
            if (c != 0) {
                const double b = s01 - c * (w0 + w1);  // v = a + b w + c w^2
                const double wv = -b / (2 * c);
                reach = v(k) + b * (wv - w1) + c * (wv * wv - w1 * w1);
            }
        }
        if ((top && f >= v(k) && f <= std::max(reach, v(k)) + kBeyondExtreme) ||
            (bottom && f <= v(k) && f >= std::min(reach, v(k)) - kBeyondExtreme))
            found.push_back({k, top});
    }
    return found;
}

double LineExtreme(const Envelope& e, bool pressure) {
    // The largest sampled value, and beside it the top of the parabola
    // through it and its neighbours along the line (its parameter the
    // length of the chords in ln T, ln p, which turns with the line).
    const int n = e.points.empty() ? 0 : static_cast<int>(e.points[0].u.size()) - 2;
    if (n < 1 || e.points.empty()) return 0;
    const int v = pressure ? n + 1 : n;
    std::size_t k = 0;
    for (std::size_t j = 1; j < e.points.size(); ++j)
        if (e.points[j].T != 0 && e.points[j].u[v] > e.points[k].u[v]) k = j;
    double top = e.points[k].u[v];
    if (k > 0 && k + 1 < e.points.size() && e.points[k - 1].T != 0 && e.points[k + 1].T != 0) {
        auto chord = [&](std::size_t i, std::size_t j) {
            return std::hypot(e.points[i].u[n] - e.points[j].u[n],
                              e.points[i].u[n + 1] - e.points[j].u[n + 1]);
        };
        const double s0 = -chord(k - 1, k), s2 = chord(k, k + 1);
        const double v0 = e.points[k - 1].u[v], v1 = top, v2 = e.points[k + 1].u[v];
        if (s0 < 0 && s2 > 0) {
            // v = v1 + b s + c s^2 through the three points.
            const double d0 = (v0 - v1) / s0, d2 = (v2 - v1) / s2;
            const double c = (d2 - d0) / (s2 - s0), b = d0 - c * s0;
            if (c < 0) top = std::max(top, v1 - b * b / (4 * c));
        }
    }
    return std::exp(top);
}

double SettledExtreme(ThermoState& st, const std::vector<double>& Z, const Envelope& e,
                      std::size_t k, bool pressure, double beta) {
    LineAtExtreme line(st, Z, e, k, pressure, beta);
    double top[kMaxN + 2];
    return line.Top(top);
}

double SettledLineExtreme(ThermoState& st, const std::vector<double>& Z, const Envelope& e,
                          double beta, bool pressure, bool& settled) {
    settled = false;
    const double parabola = LineExtreme(e, pressure);
    const int n = st.mix.NumComponents, v = pressure ? n + 1 : n;
    if (!(parabola > 0)) return parabola;
    const auto& q = e.points;
    double top = -HUGE_VAL;
    for (const EnvelopePoint& a : q)
        if (a.T > 0 && static_cast<int>(a.u.size()) == n + 2) top = std::max(top, a.u[v]);
    // Each sampled top within reach of the largest value (the parabola's
    // and a margin past it, as the crossings allow) settled.
    constexpr double kReach = 0.005;
    const double reach = std::log(parabola) - kReach;
    for (std::size_t k = 1; k + 1 < q.size(); ++k) {
        if (!(q[k - 1].T > 0) || !(q[k].T > 0) || !(q[k + 1].T > 0)) continue;
        const double vk = q[k].u[v];
        if (!(vk >= q[k - 1].u[v] && vk >= q[k + 1].u[v]) || vk < reach) continue;
        const double x = SettledExtreme(st, Z, e, k, pressure, beta);
        if (!std::isfinite(x)) return parabola;
        top = std::max(top, x);
    }
    settled = true;
    return std::exp(top);
}

}  // namespace thermo::solverdetail

namespace thermo::solverdetail {

namespace {

// A point of a line of bubble points: ln K_1..n, ln T, ln p (as u of an
// envelope point).
using BubbleU = std::vector<double>;

// The bubble point of the liquid Z by Newton with exact derivatives
// (CriticalNewton) from u, with T held (p where isobar); into u.
bool SettledBubble(ThermoState& st, const std::vector<double>& Z, bool isobar, BubbleU& u) {
    const int n = st.mix.NumComponents;
    std::vector<double> K(static_cast<std::size_t>(n) + 1, 1.0);
    for (int i = 1; i <= n; ++i) K[i] = std::exp(u[i - 1]);
    double T = std::exp(u[n]), p = std::exp(u[n + 1]), VL = 0, VV = 0;
    if (!CriticalNewton(st, Z, isobar, T, p, K, VL, VV)) return false;
    for (int i = 1; i <= n; ++i) u[i - 1] = std::log(K[i]);
    u[n] = std::log(T);
    u[n + 1] = std::log(p);
    return std::isfinite(u[n] + u[n + 1]);
}

// The tangent-plane distance of the phase y from the liquid x at T and p
// (each on its root of lower Gibbs energy); NaN where a phase has none.
double TangentDistance(ThermoState& st, const std::vector<double>& x,
                       const std::vector<double>& y, double T, double p) {
    const int n = st.mix.NumComponents;
    const ModelState& m = st.models;
    Matrix<double> X(n, 1), Y(n, 1);
    for (int i = 1; i <= n; ++i) {
        X(i, 0) = X(i, 1) = x[i];
        Y(i, 0) = Y(i, 1) = y[i];
    }
    std::vector<double> lx, ly;
    double V = 0;
    int root = 0;
    if (EosLowerGibbsLnFugacity(st, X, T, p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n, V,
                                root, lx) != 0 ||
        EosLowerGibbsLnFugacity(st, Y, T, p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n, V,
                                root, ly) != 0)
        return NAN;
    double d = 0;
    for (int i = 1; i <= n; ++i)
        if (y[i] > 0) d += y[i] * (std::log(y[i]) + ly[i] - std::log(x[i]) - lx[i]);
    return d;
}

double SpreadOf(const BubbleU& u, int n) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int i = 0; i < n; ++i) {
        lo = std::min(lo, u[i]);
        hi = std::max(hi, u[i]);
    }
    return hi - lo;
}

// The line of bubble points of Z from u on: each point settled with T or p
// held (the one that moved most on the last step), from the chord of the
// last two; the first step in ln T by dir * 0.005. Ends at pLow, below
// 20 K, above 1e7 kPa, where ln K closes on 0 (a critical point) or the
// step falls below 1e-6.
void BubbleWalk(ThermoState& st, const std::vector<double>& Z, BubbleU u, double dir, double pLow,
                Envelope& e) {
    const int n = st.mix.NumComponents, m = n + 2;
    BubbleU prev;
    int held = n;
    double h = 0.005, sgn = dir;
    bool switched = false;
    while (e.points.size() < 160) {
        BubbleU next = u;
        if (!prev.empty()) {
            const double ds = u[held] - prev[held];
            sgn = ds > 0 ? 1.0 : -1.0;
            for (int j = 0; j < m; ++j) next[j] = u[j] + (u[j] - prev[j]) * h / std::fabs(ds);
        } else {
            next[held] += sgn * h;
        }
        const BubbleU guess = next;
        bool ok = SettledBubble(st, Z, held == n + 1, next);
        if (ok && !prev.empty()) {
            // Not on another branch: near the chord.
            double off = 0, len = 0;
            for (int j = 0; j < m; ++j) {
                off = std::max(off, std::fabs(next[j] - guess[j]));
                len = std::max(len, std::fabs(guess[j] - u[j]));
            }
            ok = off <= 0.5 * len + 0.02;
        }
        if (!ok) {
            h *= 0.5;
            if (h >= 1e-6) continue;
            if (switched || prev.empty()) break;
            // The line turns in the variable held: the other one.
            held = held == n ? n + 1 : n;
            h = 1e-3;
            switched = true;
            continue;
        }
        switched = false;
        prev = u;
        u = next;
        e.points.push_back({std::exp(u[n]), std::exp(u[n + 1]), true, u});
        if (e.points.back().p <= pLow || e.points.back().T < kTLow ||
            e.points.back().p > kPHigh || SpreadOf(u, n) < 2e-5)
            break;
        const double dT = std::fabs(u[n] - prev[n]), dp = std::fabs(u[n + 1] - prev[n + 1]);
        held = dT >= dp ? n : n + 1;
        h = std::min(0.05, 1.5 * std::max(dT, dp));
        if (!(h > 1e-6)) break;
    }
}

}  // namespace

std::vector<Envelope> BubbleLinesFromCriticalPoints(ThermoState& st, const std::vector<double>& Z,
                                                    const Envelope* traced) {
    std::vector<Envelope> lines;
    const int n = st.mix.NumComponents;
    const double pcMin = LowestCriticalPressure(st, Z);
    std::vector<std::array<double, 2>> critical;
    if (!(pcMin > 0) || n != 2 || BinaryCriticalPoints(st, Z, critical) == 0) return lines;
    const int light = st.mix.CriticalTemperature[1] <= st.mix.CriticalTemperature[2] ? 1 : 2;
    const int heavy = 3 - light;
    // (Where the envelope's ln K of the light component changes sign: its
    // critical point, by the chord.)
    auto onTraced = [&](const std::array<double, 2>& c) {
        if (!traced || !traced->closed) return false;
        for (std::size_t k = 1; k < traced->points.size(); ++k) {
            const EnvelopePoint &a = traced->points[k - 1], &b = traced->points[k];
            if (!(a.T > 0 && b.T > 0) || a.bubble == b.bubble ||
                static_cast<int>(a.u.size()) != n + 2 || static_cast<int>(b.u.size()) != n + 2)
                continue;
            const double t = a.u[light - 1] / (a.u[light - 1] - b.u[light - 1]);
            const double T = a.T + t * (b.T - a.T), p = a.p + t * (b.p - a.p);
            if (std::fabs(T / c[0] - 1) < 1e-3 && std::fabs(p / c[1] - 1) < 1e-2) return true;
        }
        return false;
    };
    for (const auto& c : critical) {
        if (onTraced(c)) continue;
        for (double dir : {1.0, -1.0}) {
            // A bubble point a little off Tc on that side, from ln K of
            // either sign.
            BubbleU u(static_cast<std::size_t>(n) + 2, 0.0);
            bool started = false;
            for (double dT : {0.002, 0.01, 0.03}) {
                for (double lnK : {0.05, -0.05}) {
                    const double Kl = std::exp(lnK), Kh = (1 - Z[light] * Kl) / Z[heavy];
                    if (started || !(Kh > 0)) continue;
                    u[light - 1] = lnK;
                    u[heavy - 1] = std::log(Kh);
                    u[n] = std::log(c[0] * (1 + dir * dT));
                    u[n + 1] = std::log(c[1]);
                    started = SettledBubble(st, Z, false, u);
                }
            }
            if (!started) continue;
            Envelope e;
            e.points.push_back({std::exp(u[n]), std::exp(u[n + 1]), true, u});
            BubbleWalk(st, Z, u, dir, 0.1 * pcMin, e);
            for (EnvelopePoint& q : e.points) {
                q.bubble = q.u[light - 1] > 0;
                e.pMax = std::max(e.pMax, q.p);
                e.TMax = std::max(e.TMax, q.T);
            }
            if (e.points.size() >= 2) lines.push_back(std::move(e));
        }
    }
    return lines;
}

bool BubbleLineSplits(ThermoState& st, const std::vector<double>& Z, const Envelope& e,
                      bool isobar, double fixed, std::vector<LineSplit>& out) {
    out.clear();
    const int n = st.mix.NumComponents;
    const int m = n + 2, held = isobar ? n + 1 : n, other = isobar ? n : n + 1;
    if (n < 2 || n > kMaxN || !(fixed > 0)) return false;
    for (const EnvelopePoint& q : e.points)
        if (static_cast<int>(q.u.size()) != m) return false;
    const double f = std::log(fixed);
    const int light = st.mix.CriticalTemperature[1] <= st.mix.CriticalTemperature[2] ? 1 : 2;
    auto keep = [&](const BubbleU& u, const BubbleU& a, const BubbleU& b) {
        LineSplit s;
        s.T = std::exp(u[n]);
        s.p = std::exp(u[n + 1]);
        s.yLighter = u[light - 1] > 0;
        s.pRises = (b[n] - a[n]) * (b[n + 1] - a[n + 1]) > 0;
        s.x.assign(static_cast<std::size_t>(n) + 1, 0.0);
        s.y = s.x;
        double sy = 0;
        for (int i = 1; i <= n; ++i) {
            s.x[i] = Z[i];
            s.y[i] = Z[i] * std::exp(u[i - 1]);
            sy += s.y[i];
        }
        for (int i = 1; i <= n; ++i) s.y[i] /= sy;
        // No bubble point where the liquid splits off that phase on
        // compression (it lies below the liquid's plane 0.1 % above p).
        if (!(TangentDistance(st, s.x, s.y, s.T, 1.001 * s.p) >= 0)) return;
        out.push_back(std::move(s));
    };
    // The point of the line between a and b where the other unknown is q.
    auto at = [&](const BubbleU& a, const BubbleU& b, double q, BubbleU& u) {
        const double t = (q - a[other]) / (b[other] - a[other]);
        u.assign(static_cast<std::size_t>(m), 0.0);
        for (int j = 0; j < m; ++j) u[j] = a[j] + t * (b[j] - a[j]);
        u[other] = q;
        return SettledBubble(st, Z, other == n + 1, u);
    };
    for (std::size_t k = 1; k < e.points.size(); ++k) {
        const BubbleU &a = e.points[k - 1].u, &b = e.points[k].u;
        const double va = a[held] - f, vb = b[held] - f;
        if ((va > 0) == (vb > 0)) continue;
        const double t = va / (va - vb);
        BubbleU u(static_cast<std::size_t>(m));
        for (int j = 0; j < m; ++j) u[j] = a[j] + t * (b[j] - a[j]);
        u[held] = f;
        if (SettledBubble(st, Z, isobar, u) &&
            u[other] >= std::min(a[other], b[other]) - 1e-3 &&
            u[other] <= std::max(a[other], b[other]) + 1e-3)
            keep(u, a, b);
    }
    // An isobar (isotherm) just beyond a top of the points: the top settled
    // along the line (golden section in the other unknown), and where it
    // passes p (T) the crossings on either side of it (bisection in the
    // other unknown, then settled at p (T) itself).
    constexpr double kNearTop = 0.01;
    for (std::size_t k = 1; k + 1 < e.points.size(); ++k) {
        const BubbleU &a = e.points[k - 1].u, &c = e.points[k].u, &b = e.points[k + 1].u;
        const double sgn = c[held] >= a[held] && c[held] >= b[held]   ? 1.0
                           : c[held] <= a[held] && c[held] <= b[held] ? -1.0
                                                                      : 0.0;
        const double beyond = sgn * (f - c[held]);
        if (sgn == 0 || !(beyond > 0) || beyond > kNearTop) continue;
        if (!((a[other] - c[other]) * (b[other] - c[other]) < 0)) continue;
        auto value = [&](double q, BubbleU& u) {
            const bool left = (q - c[other]) * (a[other] - c[other]) > 0;
            return at(left ? a : c, left ? c : b, q, u) ? sgn * u[held] : -HUGE_VAL;
        };
        BubbleU top, t2;
        const double vTop = GoldenTop(a[other], b[other], value, top, t2,
                                      [](BubbleU& to, const BubbleU& from) { to = from; });
        if (!(vTop > sgn * f)) continue;
        for (const BubbleU* side : {&a, &b}) {
            double qs = (*side)[other], qt = top[other];
            BubbleU u;
            bool ok = true;
            for (int it = 0; it < 60 && std::fabs(qt - qs) > 1e-12 && ok; ++it) {
                const double q = 0.5 * (qs + qt);
                const double v = value(q, u);
                ok = std::isfinite(v);
                (v > sgn * f ? qt : qs) = q;
            }
            if (!ok || u.empty()) continue;
            const double q = u[other];
            u[held] = f;
            if (SettledBubble(st, Z, isobar, u) && std::fabs(u[other] - q) < 1e-6)
                keep(u, *side, top);
        }
    }
    return true;
}

}  // namespace thermo::solverdetail
