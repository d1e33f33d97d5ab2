// phi-phi phase envelope of a feed (Michelsen's construction): the feed z
// at its bubble or dew point with the incipient phase y_i = K_i z_i, the
// unknowns ln K_i, ln T and ln p, the equations
//   ln K_i + ln phi_i(y) - ln phi_i(z) = 0,  sum z_i (K_i - 1) = 0
// and one unknown held fixed. Each point by Newton steps (differences for
// the derivatives) from the line through the last two; the unknown
// held is the one that moved most on the last step, so the line
// passes the cricondenbar (T held), the mixture critical point (a ln K)
// and the cricondentherm (p) alike. Past the critical point the incipient
// phase is the denser one: the feed at its dew point. The start is the
// bubble point at a tenth of the lowest critical pressure (Wilson's retry);
// a step that does not settle, or lands far from the line, is halved; the
// line ends back at low pressure (closed), below 20 K, above 1e5 kPa or on
// a step below 1e-4.
#include "envelope.h"

#include <algorithm>
#include <cmath>

#include "bubble_common.h"
#include "dense_solve.h"
#include "thermo/eos/eos.h"

namespace thermo::solverdetail {

namespace {

constexpr int kMaxN = kMaxComponents;

struct Tracer {
    ThermoState& st;
    const std::vector<double>& z;
    int n;
    int light;              // the component of the lowest critical temperature
    Matrix<double> Xz, Xy;  // the feed, the incipient phase (in both columns)
    std::vector<double> lz, ly;

    Tracer(ThermoState& s, const std::vector<double>& feed)
        : st(s), z(feed), n(s.mix.NumComponents), light(1), Xz(n, 1), Xy(n, 1) {
        for (int i = 2; i <= n; ++i)
            if (st.mix.CriticalTemperature[i] < st.mix.CriticalTemperature[light]) light = i;
    }

    // The residuals at u = (ln K_1..n, ln T, ln p) (0-based: u[i - 1], u[n],
    // u[n + 1]); the equation of the unknown held is the caller's. The feed
    // on the liquid root while the light component's K is above 1, else on
    // the vapour root.
    bool Residuals(const double* u, double* F) {
        const double T = std::exp(u[n]), p = std::exp(u[n + 1]);
        const ModelState& m = st.models;
        double sy = 0;
        for (int i = 1; i <= n; ++i) sy += z[i] * std::exp(u[i - 1]);
        if (!(sy > 0) || !std::isfinite(sy)) return false;
        for (int i = 1; i <= n; ++i) {
            Xz(i, 0) = Xz(i, 1) = z[i];
            Xy(i, 0) = Xy(i, 1) = z[i] * std::exp(u[i - 1]) / sy;
        }
        double V = 0;
        int root = 0;
        if (EosLowerGibbsLnFugacity(st, Xz, T, p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n,
                                    V, root, lz) != 0 ||
            EosLowerGibbsLnFugacity(st, Xy, T, p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n,
                                    V, root, ly) != 0)
            return false;
        double s = 0;
        for (int i = 1; i <= n; ++i) {
            F[i - 1] = u[i - 1] + ly[i] - lz[i];
            s += z[i] * (std::exp(u[i - 1]) - 1);
        }
        F[n] = s;
        for (int i = 0; i <= n; ++i)
            if (!std::isfinite(F[i])) return false;
        return true;
    }

    // Newton steps with u[held] fixed, the derivatives by differences taken
    // anew every few steps only; false where they do not settle.
    bool Solve(double* u, int held) {
        const int m = n + 2;
        double F[kMaxN + 2], Fd[kMaxN + 2], J[kMaxN + 2][kMaxN + 2], Jw[kMaxN + 2][kMaxN + 2];
        for (int it = 0; it < 20; ++it) {
            if (!Residuals(u, F)) return false;
            double r = 0;
            for (int i = 0; i <= n; ++i) r = std::max(r, std::fabs(F[i]));
            if (it % 5 == 0) {
                for (int j = 0; j < m; ++j) {
                    const double h = 1e-7 * std::max(1.0, std::fabs(u[j]));
                    const double keep = u[j];
                    u[j] += h;
                    const bool ok = Residuals(u, Fd);
                    u[j] = keep;
                    if (!ok) return false;
                    for (int i = 0; i <= n; ++i) J[i][j] = (Fd[i] - F[i]) / h;
                    J[n + 1][j] = j == held ? 1.0 : 0.0;
                }
            }
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < m; ++j) Jw[i][j] = J[i][j];
            double d[kMaxN + 2];
            for (int i = 0; i <= n; ++i) d[i] = -F[i];
            d[n + 1] = 0;
            if (!SolveDense(Jw, d, m)) return false;
            double big = 0;
            for (int j = 0; j < m; ++j) big = std::max(big, std::fabs(d[j]));
            // Steps longer than 1 in a logarithm leave the neighbourhood.
            const double f = big > 1 ? 1 / big : 1.0;
            for (int j = 0; j < m; ++j) u[j] += f * d[j];
            if (r < 1e-10 && big < 1e-7) return true;
        }
        return false;
    }
};

}  // namespace

Envelope TraceEnvelope(ThermoState& st, const std::vector<double>& Z) {
    constexpr int kMaxPoints = 120;
    constexpr int kRefineRounds = 2;
    constexpr double kMaxStep = 0.5, kMinStep = 1e-4, kTLow = 20, kPHigh = 1e5;
    Envelope e;
    const int n = st.mix.NumComponents;
    if (st.models.PhiPhiConcept == 0 || n < 2 || n > kMaxN || static_cast<int>(Z.size()) <= n)
        return e;
    double pcMin = HUGE_VAL;
    for (int i = 1; i <= n; ++i) {
        if (!(Z[i] > 0)) return e;
        pcMin = std::min<double>(pcMin, st.mix.CriticalPressure[i]);
    }
    Tracer tr(st, Z);
    // The start: the bubble point at a tenth of the lowest critical
    // pressure, from Wilson's K-values.
    const double p0 = 0.1 * pcMin;
    std::vector<double> K(static_cast<std::size_t>(n) + 1, 1.0);
    double vl = 0, vv = 0;
    const double T0 = bubbledetail::BubbleRetry(st, Z, true, 0, p0, K, vl, vv);
    if (!(T0 > 0)) return e;
    const int m = n + 2;
    double u[kMaxN + 2], prev[kMaxN + 2], next[kMaxN + 2];
    for (int i = 1; i <= n; ++i) u[i - 1] = std::log(K[i]);
    u[n] = std::log(T0);
    u[n + 1] = std::log(p0);
    if (!tr.Solve(u, n + 1)) return e;
    std::vector<std::vector<double>> us;  // the unknowns of each point
    auto record = [&](const double* v) {
        e.points.push_back({std::exp(v[n]), std::exp(v[n + 1]), v[tr.light - 1] > 0,
                            std::vector<double>(v, v + m)});
        us.emplace_back(v, v + m);
    };
    record(u);
    // The first step along p alone.
    int held = n + 1;
    double h = 0.2;
    bool havePrev = false;
    while (static_cast<int>(e.points.size()) < kMaxPoints && h >= kMinStep) {
        double dir[kMaxN + 2];
        if (havePrev) {
            // Along the line through the last two points, held moving by h.
            const double ds = u[held] - prev[held];
            for (int j = 0; j < m; ++j) dir[j] = (u[j] - prev[j]) / std::fabs(ds);
        } else {
            for (int j = 0; j < m; ++j) dir[j] = j == held ? 1.0 : 0.0;
        }
        for (int j = 0; j < m; ++j) next[j] = u[j] + h * dir[j];
        if (!tr.Solve(next, held)) {
            h *= 0.5;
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
            h *= 0.5;
            continue;
        }
        std::copy(u, u + m, prev);
        std::copy(next, next + m, u);
        havePrev = true;
        record(u);
        const EnvelopePoint& q = e.points.back();
        if (!q.bubble && q.p <= p0) {
            e.closed = true;
            break;
        }
        if (q.T < kTLow || q.p > kPHigh) break;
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
        h = std::min(kMaxStep, 1.5 * big);
    }
    // Beside the largest and smallest T and p of the line (the
    // cricondentherm, the cricondenbar) the points are refined: each
    // neighbouring step halved twice, from the middle of its ends with the
    // unknown that moves most along it held.
    for (int round = 0; round < kRefineRounds; ++round) {
        for (std::size_t k = e.points.size() - 1; k-- > 1;) {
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
                if (!tr.Solve(mid, sp)) continue;
                e.points.insert(e.points.begin() + static_cast<std::ptrdiff_t>(j) + 1,
                                {std::exp(mid[n]), std::exp(mid[n + 1]), mid[tr.light - 1] > 0,
                                 std::vector<double>(mid, mid + m)});
                us.insert(us.begin() + static_cast<std::ptrdiff_t>(j) + 1,
                          std::vector<double>(mid, mid + m));
            }
        }
    }
    for (const EnvelopePoint& q : e.points) {
        e.pMax = std::max(e.pMax, q.p);
        e.TMax = std::max(e.TMax, q.T);
    }
    return e;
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
