// Sweep of the gamma-phi paths of water (1) with organics (2) that it
// hardly dissolves (run by hand; not part of the tests): n-pentane ...
// n-decane, benzene, toluene, p-xylene, cyclohexane, chloroform and CCl4 of
// the sample databank with its vapour-pressure equations, both UNIFAC
// models, an ideal gas, every vapour and feed exact and as the windows keep
// it (32-bit).
//   dewP      DewPointP and CalcPFromTEta at eta 1 of vapours y1 0.01 ...
//             0.99 at 290 ... 340 K against the independent dew pressure,
//             exp of the least sum w_i ln(w_i gamma_i p0_i / y_i) over the
//             liquids w (the pressure where the compressed vapour first
//             condenses)
//   dewT      DewPointT and CalcTFromPEta at eta 1 of the same vapours at 10
//             ... 1,000 kPa against the temperature where the independent
//             dew pressure passes p
//   T(p,eta)  CalcTFromPEta at eta 0, 0.3, 0.5, 0.9, 1 and DewPointT of feeds
//             z1 0.05 ... 0.98 at 100, 200, 300, 500 and 1,000 kPa against the
//             independent answer: the state of lowest Gibbs energy of the
//             feed (the lower convex hull of the liquid's and the vapour's
//             Gibbs energy over a grid of compositions, the tie line through
//             the feed settled by Newton) on a scan of T, bisected where its
//             eta(V) passes the one sought; at eta 0 a feed that forms two
//             liquids before it boils is in the gap (-2)
// Counts per kind: "differ" (a path's answer off the reference, or two
// paths apart), "unstable" (a returned liquid below its own tangent plane
// on the sweep's grid), "gap" (-2 where the reference has a split of stable
// phases), "missing" (no answer where the reference has one), "extra" (an
// answer where it has none). The vapour-pressure equations are those the
// engine holds (32-bit); no solver of the engine takes part in the
// reference. Ends with 1 on a fault.
//
//   sweep_water_organic [--list N] [--only NAME]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../quietdialogs.h"
#include "../samplebank.h"
#include "../usage.h"
#include "common/liquidmodels.h"
#include "common/vapourmodels.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/pureprops.h"
#include "thermo/solvers/solvers.h"
#include "wbcore/databank.h"
#include "wbcore/mixtureload.h"

namespace {

using thermo::ThermoState;

struct Report {
    int list = 5;
    long cases = 0;
    std::map<std::string, long> fails;
    std::map<std::string, std::vector<std::string>> examples;
    void Fail(const std::string& kind, const std::string& what) {
        ++fails[kind];
        auto& e = examples[kind];
        if (static_cast<int>(e.size()) < list) e.push_back(what);
    }
};

// --- The model as the engine holds it ------------------------------------------

// A binary composition by u = ln(x2 / x1): both fractions to full
// precision (a liquid of 1 - 6e-5 of an alkane).
double X1(double u) { return 1 / (1 + std::exp(u)); }
double X2(double u) { return 1 / (1 + std::exp(-u)); }
double U(double x2) { return std::log(x2 / (1 - x2)); }

// ln(x_i gamma_i p0_i) of the liquid u at T (P0 of SetPurePropsAtT, 32-bit).
bool LiquidMu(ThermoState& st, double T, double u, double mu[2]) {
    std::vector<double> x{0.0, X1(u), X2(u)}, g;
    short status = 0;
    thermo::CalcGamma(st, T, x, g, status);
    if (status != 0 || g.size() < 3) return false;
    for (int i = 0; i < 2; ++i) {
        const double p0 = st.work.P0[i + 1];
        if (!(p0 > 0)) return false;
        mu[i] = std::log(x[i + 1] * g[i + 1] * p0);
    }
    return std::isfinite(mu[0] + mu[1]);
}

bool PureAt(ThermoState& st, double T) {
    short status = 0, warn = 0;
    thermo::SetPurePropsAtT(st, T, status, warn);
    return status == 0 && st.work.P0[1] > 0 && st.work.P0[2] > 0;
}

// Grid of u: x2 from 1e-13 to 1 - 1e-13 (water dissolves 1e-6 of an alkane
// and less), finest in the middle.
const std::vector<double>& Grid() {
    static const std::vector<double> g = [] {
        std::vector<double> v;
        for (int k = -300; k <= 300; ++k) v.push_back(k / 10.0);
        return v;
    }();
    return g;
}

// The least tangent-plane distance of the grid's liquids from the plane mu.
double MinLiquidTpd(ThermoState& st, double T, const double mu[2]) {
    double least = INFINITY;
    for (double u : Grid()) {
        double m[2];
        if (LiquidMu(st, T, u, m))
            least = std::min(least, X1(u) * (m[0] - mu[0]) + X2(u) * (m[1] - mu[1]));
    }
    return least;
}

// --- Independent equilibria ----------------------------------------------------

// Newton in logit variables on two equations r(u) = 0.
template <class R>
bool Newton2(R r, double u[2]) {
    for (int it = 0; it < 60; ++it) {
        double f[2], f1[2], f2[2];
        if (!r(u, f)) return false;
        if (std::max(std::fabs(f[0]), std::fabs(f[1])) < 1e-12) return true;
        const double h = 1e-7;
        double v[2] = {u[0] + h, u[1]};
        if (!r(v, f1)) return false;
        v[0] = u[0];
        v[1] = u[1] + h;
        if (!r(v, f2)) return false;
        const double a = (f1[0] - f[0]) / h, b = (f2[0] - f[0]) / h, c = (f1[1] - f[1]) / h,
                     d = (f2[1] - f[1]) / h, det = a * d - b * c;
        if (!(std::fabs(det) > 0)) return false;
        double d0 = -(d * f[0] - b * f[1]) / det, d1 = -(-c * f[0] + a * f[1]) / det;
        const double m = std::max(std::fabs(d0), std::fabs(d1));
        // At the rounding of the residuals.
        if (m < 1e-13 && std::max(std::fabs(f[0]), std::fabs(f[1])) < 1e-10) return true;
        if (m > 2) d0 *= 2 / m, d1 *= 2 / m;
        u[0] += d0;
        u[1] += d1;
    }
    return false;
}

// The vapour-liquid equilibrium at T and p from the liquid x2 and vapour y2:
// ln(x_i gamma_i p0_i) = ln(y_i p).
// The phases are given and returned by u.
bool SettleVle(ThermoState& st, double T, double p, double& ux, double& uy) {
    double u[2] = {ux, uy};
    auto r = [&](const double v[2], double f[2]) {
        double mu[2];
        if (!LiquidMu(st, T, v[0], mu)) return false;
        f[0] = mu[0] - std::log(X1(v[1]) * p);
        f[1] = mu[1] - std::log(X2(v[1]) * p);
        return std::isfinite(f[0] + f[1]);
    };
    if (!Newton2(r, u)) return false;
    ux = u[0];
    uy = u[1];
    return std::fabs(X2(ux) - X2(uy)) > 1e-9;
}

// The stable state of the feed z2 at T and p, from the lower convex hull.
struct State {
    enum Kind { None, Liquid, Vapour, Vle, Lle } kind = None;
    double eta = 0;  // vapour fraction (Vle)
    double x2 = 0, y2 = 0;
};

State Hull(ThermoState& st, double T, double p, double z2) {
    State s;
    if (!PureAt(st, T)) return s;
    struct Pt {
        double w, g;
        bool vapour;
        double u;
    };
    std::vector<Pt> pts;
    for (double u : Grid()) {
        double mu[2];
        const double w1 = X1(u), w = X2(u);
        const double gv = w1 * std::log(w1 * p) + w * std::log(w * p);
        double g = gv;
        bool vapour = true;
        if (LiquidMu(st, T, u, mu)) {
            const double gl = w1 * mu[0] + w * mu[1];
            if (gl < gv) g = gl, vapour = false;
        }
        pts.push_back({w, g, vapour, u});
    }
    std::vector<Pt> h;  // lower hull (Andrew's monotone chain)
    for (const Pt& q : pts) {
        while (h.size() >= 2) {
            const Pt &a = h[h.size() - 2], &b = h.back();
            if ((b.w - a.w) * (q.g - a.g) - (b.g - a.g) * (q.w - a.w) <= 0)
                h.pop_back();
            else
                break;
        }
        h.push_back(q);
    }
    // Each edge of the hull that joins a liquid and a vapour is a tie line:
    // settled by Newton, it takes the feed where the feed lies between its
    // phases (the grid alone misplaces its ends). One between two liquids
    // that are no neighbours on the grid is a gap.
    auto neighbours = [&](const Pt& a, const Pt& b) {
        const auto ia =
            std::find_if(pts.begin(), pts.end(), [&](const Pt& q) { return q.w == a.w; });
        return ia + 1 != pts.end() && (ia + 1)->w == b.w;
    };
    for (std::size_t k = 1; k < h.size(); ++k) {
        const Pt &a = h[k - 1], &b = h[k];
        if (a.vapour == b.vapour) continue;
        double ux = a.vapour ? b.u : a.u, uy = a.vapour ? a.u : b.u;
        if (!SettleVle(st, T, p, ux, uy)) continue;
        const double x2 = X2(ux), y2 = X2(uy);
        if ((z2 - x2) * (z2 - y2) < 0) {
            s.kind = State::Vle;
            s.x2 = x2;
            s.y2 = y2;
            s.eta = (z2 - x2) / (y2 - x2);
            return s;
        }
    }
    std::size_t k = 1;
    while (k < h.size() && h[k].w < z2) ++k;
    if (k >= h.size()) return s;
    const Pt &a = h[k - 1], &b = h[k];
    if (!a.vapour && !b.vapour && !neighbours(a, b)) {
        s.kind = State::Lle;
        return s;
    }
    // One phase: that of the hull's point nearer the feed.
    s.kind = (z2 - a.w < b.w - z2 ? a.vapour : b.vapour) ? State::Vapour : State::Liquid;
    return s;
}

// eta(V) of the hull, with one phase below (liquid: 0) and above (vapour: 1);
// NAN where it has none or the liquids split.
double HullEta(ThermoState& st, double T, double p, double z2, State* out = nullptr) {
    const State s = Hull(st, T, p, z2);
    if (out) *out = s;
    switch (s.kind) {
        case State::Vle:
            return s.eta;
        case State::Liquid:
            return 0;
        case State::Vapour:
            return 1;
        default:
            return NAN;
    }
}

// eta(V) of the hull on a scan of T (1 K), once per feed and pressure.
struct Scan {
    std::vector<double> T, eta;
    std::vector<State::Kind> kind;
};

// Where the kind of state changes to or from two liquids between two
// points, 100 more between them (the three-phase temperature to 0.01 K).
Scan ScanT(ThermoState& st, double p, double z2, double lo, double hi) {
    Scan sc;
    auto add = [&](double T) {
        State s;
        sc.T.push_back(T);
        sc.eta.push_back(HullEta(st, T, p, z2, &s));
        sc.kind.push_back(s.kind);
    };
    for (double T = lo; T <= hi; T += 1) {
        add(T);
        const std::size_t k = sc.T.size() - 1;
        if (k == 0 || sc.kind[k] == sc.kind[k - 1] ||
            (sc.kind[k] != State::Lle && sc.kind[k - 1] != State::Lle))
            continue;
        const State::Kind last = sc.kind[k];
        const double e = sc.eta[k];
        sc.T.pop_back();
        sc.eta.pop_back();
        sc.kind.pop_back();
        for (int j = 1; j < 100; ++j) add(T - 1 + 0.01 * j);
        sc.T.push_back(T);
        sc.eta.push_back(e);
        sc.kind.push_back(last);
    }
    return sc;
}

// The reference answer of T(p, eta): T, or -2 (a feed that is two liquids
// where it starts to boil, eta(V) of the three phases there beyond the one
// sought), or 0 (none on the scan).
struct RefT {
    double T = 0;
    State s;
};

RefT ReferenceT(ThermoState& st, const Scan& sc, double p, double z2, double eta) {
    RefT r;
    for (std::size_t k = 1; k < sc.T.size(); ++k) {
        const double prevE = sc.eta[k - 1], e = sc.eta[k];
        if (std::isfinite(e) && std::isfinite(prevE) &&
            ((eta == 0 && prevE == 0 && e > 0) || (eta == 1 && prevE < 1 && e == 1) ||
             (eta > 0 && eta < 1 && (prevE - eta) * (e - eta) <= 0 && prevE != e))) {
            double a = sc.T[k - 1], b = sc.T[k];
            for (int it = 0; it < 60; ++it) {
                const double m = 0.5 * (a + b), em = HullEta(st, m, p, z2);
                if (!std::isfinite(em)) break;
                const bool below = eta == 0 ? em == 0 : eta == 1 ? em < 1 : em < eta;
                (below ? a : b) = m;
            }
            r.T = 0.5 * (a + b);
            HullEta(st, eta == 0 ? b : eta == 1 ? a : r.T, p, z2, &r.s);
            return r;
        }
        if (eta < 1 && sc.kind[k - 1] == State::Lle && sc.kind[k] == State::Vle && e >= eta) {
            r.T = -2;
            return r;
        }
        // Two liquids, then a vapour within 0.01 K: the dew point lies at
        // the three-phase temperature.
        if (eta == 1 && sc.kind[k - 1] == State::Lle && e == 1) {
            r.T = sc.T[k];
            return r;
        }
    }
    return r;
}

// The independent dew pressure of the vapour y2 at T: exp of the least
// sum w_i ln(w_i gamma_i p0_i / y_i), refined by Newton; 0 where none.
double ReferenceDewP(ThermoState& st, double T, double y2, double& x2) {
    if (!PureAt(st, T)) return 0;
    const double uy = U(y2);
    auto f = [&](double u) -> double {
        double mu[2];
        if (!LiquidMu(st, T, u, mu)) return INFINITY;
        return X1(u) * (mu[0] - std::log(X1(uy))) + X2(u) * (mu[1] - std::log(X2(uy)));
    };
    double best = INFINITY, ub = 0;
    for (double u : Grid())
        if (f(u) < best) best = f(u), ub = u;
    // Newton at the fixed vapour: two equations in u and ln p.
    double v[2] = {ub, best};
    auto r = [&](const double w[2], double g[2]) {
        double mu[2];
        if (!LiquidMu(st, T, w[0], mu)) return false;
        g[0] = mu[0] - std::log(X1(uy)) - w[1];
        g[1] = mu[1] - std::log(X2(uy)) - w[1];
        return std::isfinite(g[0] + g[1]);
    };
    if (!Newton2(r, v)) return 0;
    x2 = X2(v[0]);
    return std::exp(v[1]);
}

std::vector<double> Feed(double z2, bool single) {
    if (!single) return {0.0, 1 - z2, z2};
    const float a = static_cast<float>(1 - z2), b = static_cast<float>(z2);
    const double s = static_cast<double>(a) + static_cast<double>(b);
    return {0.0, a / s, b / s};
}

// Whether the engine's liquid x2 at T lies below its own plane (grid).
bool EngineLiquidUnstable(ThermoState& st, double T, double x1, double x2) {
    double mu[2];
    if (!PureAt(st, T) || !LiquidMu(st, T, std::log(x2 / x1), mu)) return false;
    return MinLiquidTpd(st, T, mu) < -1e-9;
}

void Sweep(ThermoState& base, const std::string& name, Report& rep) {
    char what[400];
    // Dew pressures.
    for (double T : {290.0, 300.0, 310.0, 320.0, 330.0, 340.0}) {
        for (double y1 : {0.01, 0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95, 0.99}) {
            ThermoState st = base;
            double xr = 0;
            const double pr = ReferenceDewP(st, T, 1 - y1, xr);
            for (bool single : {false, true}) {
                ++rep.cases;
                const std::vector<double> y = Feed(1 - y1, single);
                ThermoState s1 = base;
                if (!PureAt(s1, T)) continue;
                const double pd = thermo::DewPointP(s1, T, y);
                const double xd = s1.work.LiquidComposition[2];
                ThermoState s2 = base;
                const double p1 = thermo::CalcPFromTEta(s2, T, 1.0, y);
                std::snprintf(what, sizeof what,
                              "%s T %g y1 %.9g: DewPointP %.7g (x2 %.6g), p(eta 1) %.7g, "
                              "reference %.7g (x2 %.6g)",
                              name.c_str(), T, y[1], pd, xd, p1, pr, xr);
                if (!(pr > 0)) {
                    if (pd > 0 || p1 > 0) rep.Fail("dewP:extra", what);
                    continue;
                }
                if (!(pd > 0) || !(p1 > 0)) rep.Fail("dewP:missing", what);
                if (pd > 0 && EngineLiquidUnstable(s1, T, s1.work.LiquidComposition[1], xd))
                    rep.Fail("dewP:unstable", what);
                if ((pd > 0 && std::fabs(pd / pr - 1) > 1e-5) ||
                    (p1 > 0 && std::fabs(p1 / pr - 1) > 1e-5))
                    rep.Fail("dewP:differ", what);
            }
        }
    }
    // Dew temperatures of the same vapours: the reference where its dew
    // pressure, rising with T, passes p (bisection).
    const double tHi =
        std::min<double>(base.mix.CriticalTemperature[1], base.mix.CriticalTemperature[2]) - 1;
    for (double p : {10.0, 50.0, 100.0, 300.0, 1000.0}) {
        for (double y1 : {0.01, 0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95, 0.99}) {
            ThermoState sr = base;
            double xr = 0, lo = 260, hi = tHi, Tr = 0;
            const double plo = ReferenceDewP(sr, lo, 1 - y1, xr);
            const double phi = ReferenceDewP(sr, hi, 1 - y1, xr);
            if (plo > 0 && phi > 0 && plo < p && p < phi) {
                for (int it = 0; it < 60; ++it) {
                    const double m = 0.5 * (lo + hi), pm = ReferenceDewP(sr, m, 1 - y1, xr);
                    if (!(pm > 0)) break;
                    (pm < p ? lo : hi) = m;
                }
                Tr = 0.5 * (lo + hi);
            }
            for (bool single : {false, true}) {
                ++rep.cases;
                const std::vector<double> y = Feed(1 - y1, single);
                ThermoState s1 = base;
                const double Td = thermo::DewPointT(s1, p, y, 0);
                ThermoState s2 = base;
                double ts = 0;
                const double T1 =
                    thermo::CalcTFromPEta(s2, p, 1.0, y, ts, std::vector<double>(3, 0.0));
                std::snprintf(what, sizeof what,
                              "%s p %g y1 %.9g: DewPointT %.7f, T(eta 1) %.7f, reference %.7f",
                              name.c_str(), p, y[1], Td, T1, Tr);
                if (!(Tr > 0)) continue;  // outside the scan: left to T(p, eta) below
                if (!(Td > 0) || !(T1 > 0))
                    rep.Fail("dewT:missing", what);
                else if (std::fabs(Td - Tr) > 1e-3 || std::fabs(T1 - Tr) > 1e-3)
                    rep.Fail("dewT:differ", what);
            }
        }
    }
    // T(p, eta).
    for (double p : {100.0, 200.0, 300.0, 500.0, 1000.0}) {
        for (double z1 : {0.05, 0.2, 0.5, 0.8, 0.9, 0.95, 0.98}) {
            const double hi =
                std::min<double>(base.mix.CriticalTemperature[1], base.mix.CriticalTemperature[2]) -
                1;
            ThermoState sr = base;
            const Scan sc = ScanT(sr, p, 1 - z1, 260, hi);
            for (double eta : {0.0, 0.3, 0.5, 0.9, 1.0}) {
                const RefT ref = ReferenceT(sr, sc, p, 1 - z1, eta);
                for (bool single : {false, true}) {
                    ++rep.cases;
                    const std::vector<double> z = Feed(1 - z1, single);
                    ThermoState st = base;
                    double ts = 0;
                    const double T =
                        thermo::CalcTFromPEta(st, p, eta, z, ts, std::vector<double>(3, 0.0));
                    const double x2 = st.work.LiquidComposition[2];
                    double Td = 0;
                    if (eta == 1) {
                        ThermoState sd = base;
                        Td = thermo::DewPointT(sd, p, z, 0);
                    }
                    std::snprintf(what, sizeof what,
                                  "%s p %g z1 %.9g eta %g: T %.7f (x2 %.6g)%s%.7f, "
                                  "reference %.7f (x2 %.6g y2 %.6g)",
                                  name.c_str(), p, z[1], eta, T, x2, eta == 1 ? ", DewPointT " : "",
                                  eta == 1 ? Td : 0.0, ref.T, ref.s.x2, ref.s.y2);
                    if (T > 0 && EngineLiquidUnstable(st, T, st.work.LiquidComposition[1], x2))
                        rep.Fail("T:unstable", what);
                    if (ref.T == 0) {
                        if (T > 0) rep.Fail("T:extra", what);
                        continue;
                    }
                    if (ref.T < 0) {
                        if (T != -2) rep.Fail(T > 0 ? "T:extra" : "T:missing", what);
                        continue;
                    }
                    if (T == -2)
                        rep.Fail("T:gap", what);
                    else if (!(T > 0))
                        rep.Fail("T:missing", what);
                    else if (std::fabs(T - ref.T) > 1e-3)
                        rep.Fail("T:differ", what);
                    if (eta == 1 && (std::fabs(Td - ref.T) > 1e-3)) rep.Fail("T:dewT", what);
                }
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    static const char kUsage[] = "usage: sweep_water_organic [--list N] [--only NAME]\n";
    tools::UsageOnRequest(argc, argv, kUsage);
    Report rep;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0 && i + 1 < argc)
            rep.list = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else
            tools::RefuseArguments((std::string("unknown argument: ") + argv[i]).c_str(), kUsage);
    }
    wbcore::WorkbenchState bank;
    if (!tools::OpenSampleBank(bank, OSTREL_PROGRAM_DIR, "sweep_water_organic")) return 2;
    auto byCas = [&](const char* cas) {
        for (int b = 1; b <= bank.BankCount; ++b)
            if (bank.BankCasNo[b].trimmed() == cas) return b;
        return 0;
    };
    const char* organics[] = {"109-66-0", "110-54-3", "142-82-5", "111-65-9", "124-18-5", "71-43-2",
                              "108-88-3", "106-42-3", "110-82-7", "67-66-3",  "56-23-5"};
    tools::QuietDialogs ui;
    for (const char* cas : organics) {
        for (int model : {common::kModUnifac, common::kUnifac}) {
            wbcore::WorkbenchState ws = bank;
            ws.thermo.mix.NumComponents = 2;
            thermo::ReDimComponentArrays(ws.thermo, 2);
            ws.CompBankIndex = {0, byCas("7732-18-5"), byCas(cas)};
            if (ws.CompBankIndex[1] == 0 || ws.CompBankIndex[2] == 0 ||
                !wbcore::LoadMixtureFromBank(ws, ui))
                continue;
            ThermoState& st = ws.thermo;
            st.models.PhiPhiConcept = 0;
            st.models.VapourModel = common::kIdealGas;
            st.models.GEModel = model;
            const std::string name = std::string("water-") +
                                     ws.BankName[ws.CompBankIndex[2]].trimmed() +
                                     (model == common::kModUnifac ? " mod. UNIFAC" : " UNIFAC");
            if (!only.empty() && name.find(only) == std::string::npos) continue;
            Sweep(st, name, rep);
        }
    }
    long faults = 0;
    for (const auto& [kind, count] : rep.fails) faults += count;
    std::printf("cases %ld, faults %ld\n", rep.cases, faults);
    for (const auto& [kind, count] : rep.fails) {
        std::printf("%-14s %ld\n", kind.c_str(), count);
        for (const std::string& e : rep.examples[kind]) std::printf("    %s\n", e.c_str());
    }
    return faults == 0 ? 0 : 1;
}
