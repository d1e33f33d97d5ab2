// Consistency sweep of the engine's phase-equilibrium paths (not part of the
// test suite; it takes minutes). Every liquid model and phi-phi on mixtures
// of the sample databank, pressures from 1 to 10,000 kPa, each feed as exact
// fractions and as the window keeps them (each fraction a 32-bit number).
// Per feed and pressure it checks:
//   path      CalcTFromPEta at eta 0 and 1 against the bubble point and
//             DewPointT, CalcPFromTEta and CalcEtaFromTP against the T of
//             CalcTFromPEta at eta 0.5 (a p of CalcPFromTEta other than the
//             case's own answers where the flash there gives eta 0.5)
//   missing   one path answers where the others say there is a split
//             (T(p, eta 0.5) of a binary: see HalfExpected)
//   equil     the liquid of a split has the bubble pressure p at T and the
//             vapour of it; the phases close the material balance
//   names     phi-phi: the vapour of a split is the denser phase by mass
//             (then the equil test takes it as the liquid)
//   unstable  gamma-phi: the liquid of a split is unstable
//   rounding  the 32-bit feed's answers differ from the exact feed's
//   history   the answers of a state that computed other feeds before differ
//             from those of a fresh state
//   gap       the answer is "in a miscibility gap" (counted; for a binary
//             the sweep's own tangent-plane grid must find a liquid that
//             splits at a temperature of the case, else "gap:unfounded")
//   stable    binary: the liquid and the vapour of a split pass the sweep's
//             own tangent-plane test on a grid of trial liquids (activity
//             model, or the equation of state with the root of lower
//             Gibbs energy)
//   refused   splits the engine's final check turned away (counted); those
//             of phi-phi binaries and ternaries must have a liquid or vapour
//             with a trial below its tangent plane (grid of the composition
//             line or triangle on both roots, the ternary's lowest trials
//             refined), at the temperature where the split's fugacities
//             balance, else "gap:unconfirmed" / "refused:unconfirmed"
//             (a binary in the gap with its three-phase state: that state
//             holds and takes up the feed, else "gap:three-phase"); a
//             T(p, eta 1) in a gap may instead have the feed itself as a
//             liquid there (below every critical temperature, one volume
//             root, the loop of its cubic p(V) at larger volumes); a
//             binary's T(p, eta 1) refused below the temperature where the
//             feed, cooled from one phase, first forms a lighter phase (the
//             sweep's own scan: no dew point at all) holds too
//   missing:T(1)  phi-phi binary without a dew temperature where the
//             feed as a vapour becomes unstable on cooling to a denser phase
//             (the sweep's own dew point; a lighter phase is counted apart:
//             the feed is a liquid that boils there)
// and, over water with n-hexane ... n-dodecane and aromatics (both UNIFAC
// models, 280-450 K), every liquid-liquid gap: two distinct liquids of
// equal activities and no grid liquid below their tangent, and no gap
// missed where a grid liquid is unstable; the three-phase temperature at
// 10, 101.325 and 1,000 kPa inside the interval given, of such a gap.
// A failure is marked /gap where the liquid can split between the bubble and
// the dew point, /aboveTc where gamma-phi runs above every critical
// temperature, /belowTm below the highest melting point of the components.
//
//   flashsweep [--part k/m] [--list N] [--dump FILE] [--gaps-only] [--only NAME]
// runs the k-th of m interleaved parts of the systems (for parallel runs),
// or only the system of that name (as the failures name it),
// lists up to N failures of each kind (default 5) and writes every case's
// answers to FILE (to compare two runs: an answer that held before and is
// refused now).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/liquidmodels.h"
#include "common/vapourmodels.h"
#include "lightgases.h"
#include "thermo/eos/eos.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/lle.h"
#include "thermo/properties/pureprops.h"
#include "thermo/solvers/solvers.h"
#include "wbcore/databank.h"
#include "wbcore/mixtureload.h"
#include "wbcore/workbench_state.h"
#include "../usage.h"
#include "../quietdialogs.h"
#include "../samplebank.h"

namespace {

using thermo::ThermoState;

using SilentDialogs = tools::QuietDialogs;

struct System {
    std::string name;
    std::vector<int> bank;  // databank indices of the components
    int model;              // gE model, or -5 / -4 for phi-phi PR / SRK
    std::function<void(ThermoState&)> params;
};

// Tallies and the first failures of each kind.
struct Report {
    long cases = 0, gap = 0, noSplit = 0, refused = 0, caseFails = 0, gapsChecked = 0,
         threePhaseChecked = 0, gapChecked = 0, gapConfirmed = 0, gapThreePhase = 0,
         noneChecked = 0, noneConfirmed = 0, liquidFeed = 0, lighterPhase = 0;
    std::vector<std::string> lighterExamples;
    std::vector<std::string> confirmedExamples;
    std::map<std::string, long> fails;
    std::map<std::string, std::vector<std::string>> examples;
    int list = 5;
    void Fail(const std::string& kind, const std::string& what) {
        ++fails[kind];
        ++caseFails;
        auto& e = examples[kind];
        if (static_cast<int>(e.size()) < list) e.push_back(what);
    }
};

// The answers of one feed at one pressure.
struct Answers {
    double Tb = 0, Td = 0, T0 = 0, T1 = 0, Tm = 0, pm = 0, em = 0;
    std::vector<double> eta;  // CalcEtaFromTP at the sample temperatures
    std::vector<double> xs;   // their liquids' x of the last component
    bool gap = false;
};

constexpr double kSampleFractions[] = {0.2, 0.5, 0.8};

// --- The sweep's own tangent-plane test of a binary --------------------------

// A phase lies below the tangent plane of another by more than the
// precision of a split (its K x = y to 1e-5, a 32-bit T) from here on.
constexpr double kBelowPlane = 1e-4;

// Trial liquids x2 of the grid: logarithmic towards both ends down to 1e-10.
const std::vector<double>& TrialGrid() {
    static const std::vector<double> g = [] {
        std::vector<double> v;
        for (int k = 0; k < 30; ++k) v.push_back(std::pow(10.0, -10.0 + 8.5 * k / 30));
        for (int k = 1; k < 200; ++k) v.push_back(k / 200.0);
        for (int k = 29; k >= 0; --k) v.push_back(1 - std::pow(10.0, -10.0 + 8.5 * k / 30));
        std::sort(v.begin(), v.end());
        return v;
    }();
    return g;
}

// ln(x_i gamma_i) (gamma-phi) or ln(x_i phi_i) with the root of lower Gibbs
// energy, or of the given phase (0 liquid, 1 vapour) (phi-phi), of the
// binary phase x1 / x2 at T and p. A phase of a split is given by both of its
// fractions: 1 - x2 keeps no trace of component 1 below 1e-16 (a vapour of a
// light gas over a heavy liquid).
bool LnFug(ThermoState& st, double T, double p, double x1, double x2, int phase, double mu[2]) {
    if (!(x1 > 0 && x2 > 0)) return false;
    if (st.models.PhiPhiConcept == 0) {
        std::vector<double> x{0.0, x1, x2}, g;
        short status = 0;
        thermo::CalcGamma(st, T, x, g, status);
        if (status != 0 || g.size() < 3 || !(g[1] > 0) || !(g[2] > 0)) return false;
        mu[0] = std::log(x1 * g[1]);
        mu[1] = std::log(x2 * g[2]);
        return std::isfinite(mu[0] + mu[1]);
    }
    thermo::Matrix<double> X(2, 1);
    X(1, 0) = X(1, 1) = x1;
    X(2, 0) = X(2, 1) = x2;
    double best = INFINITY;
    for (int ph : {0, 1}) {
        if (phase >= 0 && ph != phase) continue;
        std::vector<double> ln;
        double V = 0;
        const thermo::ModelState& m = st.models;
        if (thermo::EosPhaseLnFugacity(st, X, T, p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode,
                                       2, ph, V, ln) != 0)
            continue;
        const double a = std::log(x1) + ln[1], b = std::log(x2) + ln[2];
        const double g = x1 * a + x2 * b;
        if (std::isfinite(g) && g < best) {
            best = g;
            mu[0] = a;
            mu[1] = b;
        }
    }
    return std::isfinite(best);
}

// The same of the trial liquid x2 of a grid.
bool LnFug(ThermoState& st, double T, double p, double x2, int phase, double mu[2]) {
    return x2 < 1 && LnFug(st, T, p, 1 - x2, x2, phase, mu);
}

// The most negative tangent-plane distance of the grid's liquids from the
// plane mu (ln f_i of the phase tested, in the units of LnFug).
double MinTpd(ThermoState& st, double T, double p, const double mu[2]) {
    double lowest = INFINITY;
    for (double w : TrialGrid()) {
        double m[2];
        if (!LnFug(st, T, p, w, -1, m)) continue;
        lowest = std::min(lowest, (1 - w) * (m[0] - mu[0]) + w * (m[1] - mu[1]));
    }
    return lowest;
}

// Tangent-plane distances of a binary split's liquid and vapour (gamma-phi:
// the vapour's plane ln(y_i p / p0_i) against liquid trials, ideal gas).
void SplitTpd(ThermoState& st, double T, double p, const std::vector<double>& x,
              const std::vector<double>& y, double& liquid, double& vapour) {
    liquid = vapour = 0;
    double mx[2], my[2];
    if (LnFug(st, T, p, x[1], x[2], 0, mx)) liquid = MinTpd(st, T, p, mx);
    if (st.models.PhiPhiConcept != 0) {
        if (LnFug(st, T, p, y[1], y[2], 1, my)) vapour = MinTpd(st, T, p, my);
        return;
    }
    short status = 0, warn = 0;
    thermo::SetPurePropsAtT(st, T, status, warn);
    if (status != 0 || !(y[1] > 0) || !(y[2] > 0)) return;
    my[0] = std::log(y[1] * p / st.work.P0[1]);
    my[1] = std::log(y[2] * p / st.work.P0[2]);
    vapour = MinTpd(st, T, p, my);
}

// Whether some liquid of the binary is unstable at T and p (coarse grid).
// gamma-phi: from 1e-9 RT below the plane on, as the engine's own test of a
// liquid counts it (the activity model's numbers carry some 1e-14; a gap a
// kelvin below its critical solution point lies only some 1e-8 deep).
bool SomeLiquidSplits(ThermoState& st, double T, double p) {
    const double below = st.models.PhiPhiConcept == 0 ? 1e-9 : 1e-7;
    for (int k = 1; k < 40; ++k) {
        double mu[2];
        if (LnFug(st, T, p, k / 40.0, 0, mu) && MinTpd(st, T, p, mu) < -below) return true;
    }
    return false;
}

// --- The sweep's own tangent-plane test of a phi-phi mixture of any size ----

// Sum of w_i (ln w_i + ln phi_i) of the mixture w on its liquid-like (0) or
// vapour-like (1) root, mu its ln(w_i phi_i); false where the root has none.
bool EosMu(ThermoState& st, double T, double p, const std::vector<double>& w, int phase,
           std::vector<double>& mu, double* volume = nullptr) {
    const int n = st.mix.NumComponents;
    thermo::Matrix<double> X(n, 1);
    for (int i = 1; i <= n; ++i) X(i, 0) = X(i, 1) = w[i];
    std::vector<double> ln;
    double V = 0;
    const thermo::ModelState& m = st.models;
    if (thermo::EosPhaseLnFugacity(st, X, T, p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n,
                                   phase, V, ln) != 0)
        return false;
    if (volume) *volume = V;
    mu.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        if (!(w[i] > 0)) continue;
        mu[i] = std::log(w[i]) + ln[i];
        if (!std::isfinite(mu[i])) return false;
    }
    return true;
}

// Whether the split x / y at T and p is one of two liquids: T below the
// critical temperature of every component present and both phases (the
// liquid on its liquid root, the other on its vapour root) denser than twice
// their co-volume b = Omega_b R Tc / pc (PR 0.07780, SRK 0.08664).
bool TwoDenseLiquids(ThermoState& st, double T, double p, const std::vector<double>& x,
                     const std::vector<double>& y) {
    const int n = st.mix.NumComponents;
    const int eos = st.models.EosCode;
    if (eos != thermo::kEosPR && eos != thermo::kEosSRK) return false;
    const double omegaB = eos == thermo::kEosPR ? 0.07780 : 0.08664, R = 8.31451;
    for (int i = 1; i <= n; ++i)
        if ((x[i] > 0 || y[i] > 0) && !(T < st.mix.CriticalTemperature[i])) return false;
    for (int ph : {0, 1}) {
        const std::vector<double>& w = ph == 0 ? x : y;
        std::vector<double> mu;
        double V = 0, b = 0;
        for (int i = 1; i <= n; ++i)
            b += w[i] * omegaB * R * st.mix.CriticalTemperature[i] / st.mix.CriticalPressure[i];
        if (!EosMu(st, T, p, w, ph, mu, &V) || !(V > 0) || !(V < 2 * b)) return false;
    }
    return true;
}

// Whether the "vapour" y of the split x / y at T and p is the denser phase
// by mass (x on its liquid root, y on its vapour root): a dew point whose
// vapour is that is the feed's bubble point seen the wrong way round.
bool VapourDenserByMass(ThermoState& st, double T, double p, const std::vector<double>& x,
                        const std::vector<double>& y) {
    const int n = st.mix.NumComponents;
    double rho[2] = {0, 0};
    for (int ph : {0, 1}) {
        const std::vector<double>& w = ph == 0 ? x : y;
        std::vector<double> mu;
        double V = 0, M = 0;
        for (int i = 1; i <= n; ++i) M += w[i] * st.mix.MolarMass[i];
        if (!EosMu(st, T, p, w, ph, mu, &V) || !(V > 0)) return false;
        rho[ph] = M / V;
    }
    return rho[1] > rho[0];
}

// The temperature at which the split x / y (phi-phi, liquid and vapour root)
// holds at p: where each component's fugacities in the two phases agree
// best (the largest |ln f_i(x) - ln f_i(y)|, weighted by the larger fraction
// of i, is least). Scanned on 5 ... 2000 K (0.25 K steps below 20 K, then
// 2 K), each local minimum refined by golden sections; the least of them.
// (sum K x = 1 alone is no test: with one root for both phases it holds
// wherever they are ideal gases, and with the vapour fixed it may only
// touch 1 at the split's temperature.) 0 where no root of both phases is.
double SplitT(ThermoState& st, double p, const std::vector<double>& x,
              const std::vector<double>& y) {
    const int n = st.mix.NumComponents;
    auto miss = [&](double T) {
        std::vector<double> ml, mv;
        if (!EosMu(st, T, p, x, 0, ml) || !EosMu(st, T, p, y, 1, mv)) return HUGE_VAL;
        double m = 0;
        for (int i = 1; i <= n; ++i)
            if (x[i] > 0 && y[i] > 0) m = std::max(m, std::max(x[i], y[i]) * std::fabs(ml[i] - mv[i]));
        return std::isfinite(m) ? m : HUGE_VAL;
    };
    std::vector<double> Ts, ms;
    for (double T = 5; T <= 2000; T += T < 20 ? 0.25 : 2) {
        Ts.push_back(T);
        ms.push_back(miss(T));
    }
    double best = 0, bestMiss = HUGE_VAL;
    for (std::size_t k = 1; k + 1 < Ts.size(); ++k) {
        if (!(ms[k] < HUGE_VAL) || ms[k] > ms[k - 1] || ms[k] > ms[k + 1]) continue;
        double lo = Ts[k - 1], hi = Ts[k + 1];
        const double g = 0.5 * (std::sqrt(5.0) - 1);
        double c = hi - g * (hi - lo), d = lo + g * (hi - lo), mc = miss(c), md = miss(d);
        for (int it = 0; it < 80; ++it) {
            if (mc < md) {
                hi = d;
                d = c;
                md = mc;
                c = hi - g * (hi - lo);
                mc = miss(c);
            } else {
                lo = c;
                c = d;
                mc = md;
                d = lo + g * (hi - lo);
                md = miss(d);
            }
        }
        const double T = 0.5 * (lo + hi), m = miss(T);
        if (m < bestMiss) {
            best = T;
            bestMiss = m;
        }
    }
    return best;
}

// Trial fractions of one axis of the ternary triangle: logarithmic towards
// 0 down to 1e-10, then uniform in steps of 1/200.
const std::vector<double>& TriangleAxis() {
    static const std::vector<double> g = [] {
        std::vector<double> v;
        for (int k = 0; k < 16; ++k) v.push_back(std::pow(10.0, -10.0 + 7.6 * k / 16));
        for (int k = 1; k < 200; ++k) v.push_back(k / 200.0);
        return v;
    }();
    return g;
}

// The tangent-plane distance (in RT) of the ternary trial w below the plane
// mu, on the lower of its two roots; INFINITY where neither has one.
double TernaryTpd(ThermoState& st, double T, double p, const std::vector<double>& w,
                  const std::vector<double>& mu) {
    double lowest = INFINITY;
    std::vector<double> m;
    for (int ph : {0, 1}) {
        if (!EosMu(st, T, p, w, ph, m)) continue;
        double d = 0;
        for (int i = 1; i <= 3; ++i) d += w[i] * (m[i] - mu[i]);
        lowest = std::min(lowest, d);
    }
    return lowest;
}

// The most negative tangent-plane distance (in RT) below the plane mu of
// the phase x: every trial of the triangle's grid, then the twenty lowest
// grid trials apart from x and from each other each refined by a pattern
// search around it, its relative step halved down to 1e-9 (a minimum narrower than
// the grid).
double TernaryMinTpd(ThermoState& st, double T, double p, const std::vector<double>& x,
                     const std::vector<double>& mu, std::array<double, 2>& where) {
    std::vector<std::pair<double, std::array<double, 2>>> all;
    std::vector<double> w(4, 0.0);
    for (double a : TriangleAxis())
        for (double b : TriangleAxis()) {
            const double c = 1 - a - b;
            if (!(c > 1e-10)) continue;
            w[1] = a;
            w[2] = b;
            w[3] = c;
            const double d = TernaryTpd(st, T, p, w, mu);
            if (std::isfinite(d)) all.push_back({d, {a, b}});
        }
    std::sort(all.begin(), all.end());
    double lowest = all.empty() ? INFINITY : all.front().first;
    if (!all.empty()) where = all.front().second;
    std::vector<std::array<double, 2>> starts;
    auto dist = [](const std::array<double, 2>& u, double a, double b) {
        return std::max({std::fabs(u[0] - a), std::fabs(u[1] - b), std::fabs(u[0] + u[1] - a - b)});
    };
    for (const auto& [d, ab] : all) {
        if (starts.size() >= 20) break;
        if (dist(ab, x[1], x[2]) < 0.01) continue;
        bool near = false;
        for (const auto& s : starts) near = near || dist(s, ab[0], ab[1]) < 0.02;
        if (!near) starts.push_back(ab);
    }
    for (auto ab : starts) {
        auto at = [&](double a, double b) {
            if (!(a > 0) || !(b > 0) || !(1 - a - b > 0)) return static_cast<double>(INFINITY);
            w[1] = a;
            w[2] = b;
            w[3] = 1 - a - b;
            return TernaryTpd(st, T, p, w, mu);
        };
        double best = at(ab[0], ab[1]);
        // Steps relative to each fraction, for minima towards an edge.
        int moves = 0;
        for (double h = 0.05; h > 1e-9 && moves < 400;) {
            bool moved = false;
            for (auto [da, db] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, -1}, {-1, 1}}) {
                const double a = ab[0] + da * h * ab[0], b = ab[1] + db * h * ab[1];
                const double d = at(a, b);
                if (d < best) {
                    best = d;
                    ab = {a, b};
                    moved = true;
                    ++moves;
                }
            }
            if (!moved) h *= 0.5;
        }
        if (best < lowest) {
            lowest = best;
            where = ab;
        }
    }
    return lowest;
}

// A trial lies below a phase's plane by more than this (in RT).
constexpr double kGapProof = 1e-6;

// Whether the feed z at T and p is a liquid: T below the critical
// temperature of every component, one volume root at p, and p(V) of the
// feed's cubic rising somewhere between that root and 10^6 times it (the
// loop lies at larger volumes: the root is on the liquid branch).
bool FeedIsLiquidAt(ThermoState& st, double T, double p, const std::vector<double>& z) {
    const int n = st.mix.NumComponents;
    for (int i = 1; i <= n; ++i)
        if (!(T < st.mix.CriticalTemperature[i])) return false;
    thermo::Matrix<double> X(n, 1), DA(n, 1), DB(n, 1), DC(n, 1), DD(n, 1);
    for (int i = 1; i <= n; ++i) X(i, 0) = X(i, 1) = z[i];
    const thermo::ModelState& m = st.models;
    std::vector<double> ln;
    double VL = 0, VV = 0;
    if (thermo::EosPhaseLnFugacity(st, X, T, p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n,
                                   0, VL, ln) != 0 ||
        thermo::EosPhaseLnFugacity(st, X, T, p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n,
                                   1, VV, ln) != 0 ||
        VV > VL * (1 + 1e-9))
        return false;
    double a = 0, b = 0, c = 0, d = 0;
    if (thermo::MixtureEosParameters(st, 0, X, T, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode,
                                     n, 0, a, b, c, d, DA, DB, DC, DD) != 0)
        return false;
    // p = RT / (V - b) - a / ((V + c)(V + d)) on a grid of 0.1 % steps.
    auto pOf = [&](double V) { return 8.31451 * T / (V - b) - a / ((V + c) * (V + d)); };
    double last = pOf(VL);
    for (double V = VL * 1.001; V < 1e6 * VL; V *= 1.001) {
        const double pv = pOf(V);
        if (pv > last) return true;
        last = pv;
    }
    return false;
}

// The binary feed z as a vapour at p: the highest temperature (1 K scan
// down from 1000 K to 20 K, then bisection) at which some grid trial lies
// below its plane; lo gets the unstable end, 0 where there is none.
double FirstUnstableT(ThermoState& st, double p, const std::vector<double>& z, double& lo) {
    auto below = [&](double T) {
        double my[2];
        return LnFug(st, T, p, z[2], 1, my) && MinTpd(st, T, p, my) < -1e-9;
    };
    double hi = 1000;
    lo = 0;
    for (double T = 999; T >= 20 && lo == 0; T -= 1) {
        if (below(T)) lo = T;
        else hi = T;
    }
    if (!(lo > 0)) return 0;
    for (int it = 0; it < 40; ++it) {
        const double c = 0.5 * (lo + hi);
        (below(c) ? lo : hi) = c;
    }
    return hi;
}

// Mass densities (kg/m3) of the binary feed z on its vapour root and of
// the grid's lowest trial below its plane (on the trial's root of lower
// Gibbs energy) at T and p; 0 where there is none.
void DensitiesAtFirstInstability(ThermoState& st, double T, double p, const std::vector<double>& z,
                                 double& rhoFeed, double& rhoNew) {
    rhoFeed = rhoNew = 0;
    auto volume = [&](double x2, int phase, double& V, double& g) {
        thermo::Matrix<double> X(2, 1);
        X(1, 0) = X(1, 1) = 1 - x2;
        X(2, 0) = X(2, 1) = x2;
        std::vector<double> ln;
        const thermo::ModelState& m = st.models;
        if (thermo::EosPhaseLnFugacity(st, X, T, p, m.EosCode, m.MixingRuleCode,
                                       m.GeRuleModelCode, 2, phase, V, ln) != 0)
            return false;
        g = (1 - x2) * (std::log(1 - x2) + ln[1]) + x2 * (std::log(x2) + ln[2]);
        return std::isfinite(g) && V > 0;
    };
    auto mass = [&](double x2) {
        return (1 - x2) * st.mix.MolarMass[1] + x2 * st.mix.MolarMass[2];
    };
    double my[2], Vz = 0, g = 0;
    if (!LnFug(st, T, p, z[2], 1, my) || !volume(z[2], 1, Vz, g)) return;
    double lowest = INFINITY, w = 0;
    for (double x2 : TrialGrid()) {
        double m[2];
        if (!LnFug(st, T, p, x2, -1, m)) continue;
        const double d = (1 - x2) * (m[0] - my[0]) + x2 * (m[1] - my[1]);
        if (d < lowest) {
            lowest = d;
            w = x2;
        }
    }
    double V0 = 0, V1 = 0, g0 = INFINITY, g1 = INFINITY;
    const bool h0 = volume(w, 0, V0, g0), h1 = volume(w, 1, V1, g1);
    if (!h0 && !h1) return;
    const double Vw = h0 && (!h1 || g0 <= g1) ? V0 : V1;
    rhoFeed = mass(z[2]) / Vz;
    rhoNew = mass(w) / Vw;
}

// A phi-phi binary in the gap with its three-phase state: the two liquids
// and the vapour at one fugacity of each component (to 1e-6; component 1
// where a phase holds less than 1e-9 of it, which 1 - x2 keeps to too few
// digits, only between the others), no grid liquid below their plane,
// and the feed's liquid part at eta between the liquids; else
// "gap:three-phase".
void CheckThreePhase(ThermoState& st, const thermo::ThreePhaseRec& r, const std::vector<double>& z,
                     double eta, const std::string& tag, Report& rep) {
    ++rep.gapChecked;
    // ln(x_i phi_i) on the root of the phase, NaN for a component the
    // record does not resolve (it keeps x2; 1 - x2 of a phase nearly pure
    // in component 2 is good to 1e-16 absolute only) or the phase lacks.
    constexpr double kResolved = 1e-9, kAbsent = 1e-300;
    auto lnf = [&](double x2, int phase, double mu[2]) {
        if (!LnFug(st, r.T, r.P, std::max(1 - x2, kAbsent), std::max(x2, kAbsent), phase, mu))
            return false;
        if (!(1 - x2 > kResolved)) mu[0] = NAN;
        if (!(x2 > 0)) mu[1] = NAN;
        return true;
    };
    double ma[2], mb[2], mv[2];
    const bool known = lnf(r.XA, 0, ma) && lnf(r.XB, 0, mb) && lnf(r.YV, 1, mv) &&
                       std::isfinite(ma[0]) && std::isfinite(ma[1]);
    double off = INFINITY, tpd = -INFINITY;
    if (known) {
        off = 0;
        int compared = 0;
        for (int i = 0; i < 2; ++i)
            for (const double* m : {ma, mb})
                if (std::isfinite(m[i]) && std::isfinite(mv[i])) {
                    off = std::max(off, std::fabs(m[i] - mv[i]));
                    ++compared;
                }
        if (compared < 2) off = INFINITY;
        tpd = MinTpd(st, r.T, r.P, ma);
    }
    const double part = eta < 1 ? (z[2] - eta * r.YV) / (1 - eta) : -1;
    const bool takes = r.XA <= part + 1e-9 && part <= r.XB + 1e-9;
    if (known && off < 1e-6 && tpd > -kBelowPlane && takes) {
        ++rep.gapConfirmed;
        ++rep.gapThreePhase;
        return;
    }
    char line[320];
    std::snprintf(line, sizeof line,
                  "%s T(eta %.3g): three-phase state T %.6f p %.6g x2 %.6g / %.6g y2 %.6g: "
                  "fugacities apart %.3g, tpd %.3g, liquid part %.6g",
                  tag.c_str(), eta, r.T, r.P, r.XA, r.XB, r.YV, off, tpd, part);
    rep.Fail("gap:three-phase", line);
}

// Splits the engine's final check turned away (an engine without the check: 0).
template <class W>
long Refused(const W& w) {
    if constexpr (requires { w.SplitsRefused; })
        return w.SplitsRefused;
    else
        return 0;
}

// Binary: must eta(V) pass 0.5 between T(p, eta 0) and T(p, eta 1)? Where
// the phase that forms at the bubble point (w0, its last fraction) and the
// one that forms at the dew point (w1) lie on opposite sides of the feed,
// the fraction of the phase on one side goes from 0 to 1 and passes 0.5.
// Where both lie on the same side, the feed's own phase is the same phase
// at both ends (e.g. a gas-rich dense fluid at 10 MPa from which a heavier
// fluid forms on heating, and which dews again higher up); the other phase
// grows and vanishes again and need not reach half of the feed. Then 0.5 is
// expected only where flashes between the ends (a copy of the state, dense
// near both ends) find that phase at half of the feed or more.
bool HalfExpected(const ThermoState& st, double p, const std::vector<double>& z, double T0,
                  double T1, double w0, double w1) {
    const int n = st.mix.NumComponents;
    if (n != 2 || !(w0 >= 0) || !(w1 >= 0) || (w0 - z[n]) * (w1 - z[n]) <= 0) return true;
    ThermoState probe = st;
    std::vector<double> s;
    for (int k = 1; k < 100; ++k) s.push_back(k / 100.0);
    for (double e = 1e-4; e < 0.01; e *= 2) {
        s.push_back(e);
        s.push_back(1 - e);
    }
    for (double f : s) {
        const double T = T0 + f * (T1 - T0);
        const float e = thermo::CalcEtaFromTP(probe, T, p, z);
        if (!(e > 0 && e < 1)) continue;
        // The phase on the side of w0: the liquid where its x lies there.
        const double x = probe.work.LiquidComposition[n];
        const double part = (x - z[n]) * (w0 - z[n]) > 0 ? 1.0 - e : e;
        if (part >= 0.5) return true;
    }
    return false;
}

bool Close(double a, double b, double rel) {
    if (a == b) return true;
    return std::fabs(a - b) <= rel * std::max(std::fabs(a), std::fabs(b));
}

// One pass over a feed: every path; checks of each answer's equilibrium.
Answers Run(ThermoState& st, double p, const std::vector<double>& z, const std::string& tag,
            Report& rep, bool check) {
    const int n = st.mix.NumComponents;
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    const std::vector<double> none(static_cast<std::size_t>(n) + 1, 0.0);
    Answers a;
    {
        double T = 0, VL = 0, VV = 0;
        short warn = 0;
        a.Tb = thermo::BubblePointT(st, p, z, T, none, warn, st.work.KValues, VL, VV);
    }
    if (!phiPhi) a.Td = thermo::DewPointT(st, p, z, 0);
    // The splits of T(p, eta) for the sweep's own stability test.
    struct Split {
        double eta, T;
        std::vector<double> x, y;
    };
    std::vector<Split> splits, refusedSplits;
    auto tOf = [&](double eta) {
        const long refusedBefore = Refused(st.work);
        double ts = 0;
        thermo::ThreePhaseRec three;
        const float T = thermo::CalcTFromPEta(st, p, eta, z, ts, none, &three);
        if (T > 0) splits.push_back({eta, T, st.work.LiquidComposition, st.work.VapourComposition});
        // phi-phi: a binary in the gap with its three-phase state, that state
        // checked by the sweep's own test; else the split the check turned
        // away stays in the work arrays.
        if (T == thermo::kFeedInMiscibilityGap && phiPhi && n == 2 && three.Known && three.Vapour) {
            if (check) CheckThreePhase(st, three, z, eta, tag, rep);
        } else if (T == thermo::kFeedInMiscibilityGap && phiPhi)
            refusedSplits.push_back({eta, 0, st.work.LiquidComposition, st.work.VapourComposition});
        // ... and one turned away as no equilibrium (coded eta - 2).
        else if (T == 0 && phiPhi && Refused(st.work) > refusedBefore)
            refusedSplits.push_back({eta - 2, 0, st.work.LiquidComposition, st.work.VapourComposition});
        return T;
    };
    a.T0 = tOf(0);
    // The phases that form: the vapour at eta 0, the liquid at eta 1.
    const double w0 = a.T0 > 0 ? st.work.VapourComposition[n] : -1;
    a.T1 = tOf(1);
    const double w1 = a.T1 > 0 ? st.work.LiquidComposition[n] : -1;
    a.Tm = tOf(0.5);
    a.gap = a.T0 == thermo::kFeedInMiscibilityGap || a.T1 == thermo::kFeedInMiscibilityGap ||
            a.Tm == thermo::kFeedInMiscibilityGap;
    double emSpread = 0;  // how far eta moves over the last digit of the 32-bit T(.5)
    double pmEta = -1;    // the flash at T(.5) and p(T(.5), .5) where that is not p
    if (a.Tm > 0) {
        a.pm = thermo::CalcPFromTEta(st, a.Tm, 0.5, z);
        // eta(V) may pass 0.5 at more than one pressure at T(.5), and where
        // it hardly moves with p the 32-bit T(.5) fixes p only loosely:
        // any pressure whose flash gives 0.5 answers.
        if (check && a.pm > 0 && !Close(a.pm, p, 1e-5))
            pmEta = thermo::CalcEtaFromTP(st, a.Tm, a.pm, z);
        a.em = thermo::CalcEtaFromTP(st, a.Tm, p, z);
        if (check) {
            const float t = static_cast<float>(a.Tm);
            for (float tn : {std::nextafter(t, 0.0f), std::nextafter(t, 1e9f)}) {
                const float e = thermo::CalcEtaFromTP(st, tn, p, z);
                if (e > 0) emSpread = std::max(emSpread, std::fabs(e - a.em));
            }
        }
    }
    // A failure of a case whose liquid can split between its bubble and dew
    // point, or (gamma-phi) above every critical temperature, is counted
    // apart: the first belong to the gap edges, the second to vapour
    // pressures extrapolated beyond Tc.
    std::string cls;
    double tMelt = 0;
    for (int i = 1; i <= n; ++i)
        if (z[i] > 0) tMelt = std::max<double>(tMelt, st.mix.ComponentInfo[i].MeltingPoint);
    for (double T : {a.Tb, a.Td, a.T0, a.T1, a.Tm})
        if (check && T > 0 && T < tMelt) cls = "/belowTm";
    if (check && !phiPhi && cls.empty()) {
        for (double T : {a.Tb, a.Td, a.T0, a.T1, a.Tm})
            if (T > 0 && T >= st.mix.TcMax) cls = "/aboveTc";
        for (double T : {a.Tb, a.Td, a.T0, a.T1, a.Tm})
            if (cls.empty() && T > 0 && thermo::LiquidCanSplit(st, T)) cls = "/gap";
        if (cls.empty() && a.gap) cls = "/gap";
    }
    auto fail = [&](const std::string& kind, const std::string& what) {
        rep.Fail(kind + (phiPhi ? " phi-phi" : " gamma-phi") + cls, what);
    };
    const double Tlo = a.T0 > 0 ? a.T0 : a.Tb, Thi = phiPhi ? a.T1 : (a.Td > 0 ? a.Td : a.T1);
    if (Tlo > 0 && Thi > Tlo + 0.01) {
        // Besides the inner samples, two just inside each edge (a 1000th of
        // the range, at least 2e-4 K: the edges are 32-bit numbers).
        const double d = std::max(1e-3 * (Thi - Tlo), 2e-4);
        std::vector<double> temps;
        for (double f : kSampleFractions) temps.push_back(Tlo + f * (Thi - Tlo));
        if (Thi - Tlo > 8 * d)
            for (double T : {Tlo + d, Tlo + 3 * d, Thi - 3 * d, Thi - d}) temps.push_back(T);
        for (double T : temps) {
            const float e = thermo::CalcEtaFromTP(st, T, p, z);
            a.eta.push_back(e);
            a.xs.push_back(e > 0 ? st.work.LiquidComposition[n] : 0);
            if (e == thermo::kFeedInMiscibilityGap) a.gap = true;
            if (!check) continue;
            char what[200];
            std::snprintf(what, sizeof what, "%s p %.6g T %.6f: eta %.7g", tag.c_str(), p, T, e);
            if (e == thermo::kFeedInMiscibilityGap) continue;
            if (!(e > 0)) {
                fail("missing:eta(T,p)", std::string(what) + " (between bubble and dew point)");
                continue;
            }
            const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
            double bal = 0;
            for (int i = 1; i <= n; ++i)
                bal = std::max(bal, std::fabs((1 - e) * x[i] + e * y[i] - z[i]));
            if (!(bal < 1e-6)) fail("equil", std::string(what) + " balance " + std::to_string(bal));
            // phi-phi: a "vapour" denser by mass than its liquid (beside the
            // critical region, both on their only root) is the liquid of the
            // split; the phases are named the wrong way round, and the
            // denser one has the bubble pressure p with the other as vapour
            // (the lighter one boils higher up).
            const bool swapped = phiPhi && VapourDenserByMass(st, T, p, x, y);
            if (swapped) fail("names", std::string(what) + " (the vapour is the denser phase)");
            const std::vector<double>& liq = swapped ? y : x;
            const std::vector<double>& vap = swapped ? x : y;
            std::vector<double> K, g, corr;
            double VL = 0, VV = 0;
            const double pb = thermo::BubblePointP(st, T, liq, p, vap, g, corr, K, VL, VV);
            double dy = 0;
            for (int i = 1; i <= n && pb > 0; ++i)
                dy = std::max(dy, std::fabs(st.work.VapourComposition[i] - vap[i]));
            if (!(pb > 0) || !Close(pb, p, 1e-5) || !(dy < 1e-5)) {
                char more[120];
                std::snprintf(more, sizeof more, " bubble p of its %s %.7g, |dy| %.2g",
                              swapped ? "vapour" : "liquid", pb, dy);
                fail("equil", std::string(what) + more);
            }
            if (!phiPhi && thermo::LiquidUnstable(st, T, x))
                fail("unstable", std::string(what) + " liquid unstable");
            if (n == 2) splits.push_back({-1.0 - e, T, x, y});
        }
    }
    if (!check) return a;
    char what[240];
    // The sweep's own tangent-plane test of every binary split reported.
    for (const Split& sp : splits) {
        if (n != 2) break;
        double tl = 0, tv = 0;
        SplitTpd(st, sp.T, p, sp.x, sp.y, tl, tv);
        if (tl < -kBelowPlane || tv < -kBelowPlane) {
            std::snprintf(what, sizeof what,
                          "%s p %.6g T %.6f %s %.4g: tpd liquid %.3g vapour %.3g", tag.c_str(), p,
                          sp.T, sp.eta >= 0 ? "T(eta)" : "flash",
                          sp.eta >= 0 ? sp.eta : -1.0 - sp.eta, tl, tv);
            fail(tl < -kBelowPlane ? "stable:liquid" : "stable:vapour", what);
        }
    }
    // A split of T(p, eta) turned away (as one whose liquid splits, or as no
    // equilibrium): the sweep's own tangent-plane grid must find a trial
    // below the plane of its liquid or vapour at the temperature where the
    // split holds.
    for (const Split& sp : refusedSplits) {
        if (n != 2 && n != 3) break;
        const bool gap = sp.eta >= 0;
        ++(gap ? rep.gapChecked : rep.noneChecked);
        const double T = SplitT(st, p, sp.x, sp.y);
        double tl = INFINITY, tv = INFINITY;
        std::array<double, 2> trial{0, 0};  // the lowest trial's first two fractions
        if (T > 0 && n == 3) {
            std::vector<double> mu;
            if (EosMu(st, T, p, sp.x, 0, mu)) tl = TernaryMinTpd(st, T, p, sp.x, mu, trial);
            if (EosMu(st, T, p, sp.y, 1, mu)) tv = TernaryMinTpd(st, T, p, sp.y, mu, trial);
        } else if (T > 0) {
            double mx[2], my[2];
            if (LnFug(st, T, p, sp.x[1], sp.x[2], 0, mx)) tl = MinTpd(st, T, p, mx);
            if (LnFug(st, T, p, sp.y[1], sp.y[2], 1, my)) tv = MinTpd(st, T, p, my);
        }
        std::string comp;
        for (int i = 1; i <= n; ++i) {
            char c[64];
            std::snprintf(c, sizeof c, "%s%.5g/%.5g", i > 1 ? " " : "", sp.x[i], sp.y[i]);
            comp += c;
        }
        char line[480];
        std::snprintf(line, sizeof line, "%s p %.6g T(eta %.3g): split at T %.6f, x/y %s: tpd liquid %.3g vapour %.3g (trial %.4g %.4g)",
                      tag.c_str(), p, gap ? sp.eta : sp.eta + 2, T, comp.c_str(), tl, tv,
                      trial[0], trial[1]);
        // T(p, eta 1) of a liquid feed: the "dew point" holds (both phases
        // at the plane), but its vapour is the feed as a liquid and the
        // incipient phase a second liquid.
        bool liquidFeed = false;
        if (gap && sp.eta == 1) {
            double off = 0;
            for (int i = 1; i <= n; ++i) off = std::max(off, std::fabs(sp.y[i] - z[i]));
            // A split of the feed's second liquid no step settled (beside
            // a critical point of two liquids): the feed where it first
            // turns unstable.
            double Tf = T, lo = 0;
            if (!(Tf > 0) && n == 2) Tf = FirstUnstableT(st, p, z, lo) > 0 ? lo : 0;
            if (off < 1e-7 && Tf > 0) liquidFeed = FeedIsLiquidAt(st, Tf, p, z);
        }
        if (liquidFeed) ++rep.liquidFeed;
        // A dew point refused as the feed's bubble point the wrong way round.
        const bool denserVapour = !gap && sp.eta + 2 == 1 && T > 0 &&
                                  VapourDenserByMass(st, T, p, sp.x, sp.y);
        // A dew point refused inside the feed's two-phase range where the
        // sweep's own scan finds no dew point at all: the feed, on cooling
        // from one phase, first forms a lighter phase (it boils) above T.
        bool noDewAbove = false;
        if (!gap && sp.eta + 2 == 1 && T > 0 && n == 2 && !denserVapour) {
            double lo = 0;
            const double hi = FirstUnstableT(st, p, z, lo);
            double rhoFeed = 0, rhoNew = 0;
            if (hi > T) DensitiesAtFirstInstability(st, lo, p, z, rhoFeed, rhoNew);
            noDewAbove = rhoNew > 0 && rhoNew <= rhoFeed;
        }
        if (tl < -kGapProof || tv < -kGapProof || liquidFeed || denserVapour || noDewAbove ||
            (gap && TwoDenseLiquids(st, T, p, sp.x, sp.y))) {
            ++(gap ? rep.gapConfirmed : rep.noneConfirmed);
            if (static_cast<int>(rep.confirmedExamples.size()) < rep.list)
                rep.confirmedExamples.push_back(line);
        } else {
            fail(gap ? "gap:unconfirmed" : "refused:unconfirmed", line);
        }
    }
    // phi-phi binary without T(p, eta 1): the sweep's own dew point, the
    // highest temperature (1 K scan down from 1000 K, then bisection) at
    // which some trial lies below the plane of the feed as a vapour. It is
    // one only where the phase that forms there (the grid's lowest trial)
    // is the denser by mass: a lighter one is the vapour of the feed as a
    // liquid (its bubble point on cooling), and the feed is never a
    // saturated vapour. Below the melting point the case is /belowTm.
    if (phiPhi && n == 2 && a.T1 == 0) {
        double lo = 0;
        const double hi = FirstUnstableT(st, p, z, lo);
        if (hi > 0) {
            double rhoFeed = 0, rhoNew = 0;
            DensitiesAtFirstInstability(st, lo, p, z, rhoFeed, rhoNew);
            if (rhoNew > 0 && rhoNew <= rhoFeed) {
                ++rep.lighterPhase;
                std::snprintf(what, sizeof what,
                              "%s p %.6g: first unstable at %.6f to a lighter phase (%.4g against "
                              "the feed's %.4g kg/m3)",
                              tag.c_str(), p, hi, rhoNew, rhoFeed);
                if (static_cast<int>(rep.lighterExamples.size()) < rep.list)
                    rep.lighterExamples.push_back(what);
            } else {
                // The engine started at that temperature.
                ThermoState probe = st;
                double ts = hi;
                const float again = thermo::CalcTFromPEta(probe, p, 1, z, ts, none);
                std::snprintf(what, sizeof what,
                              "%s p %.6g: T(1) %.6f, the vapour first unstable at %.6f (T(1) "
                              "started there %.6f)",
                              tag.c_str(), p, a.T1, hi, again);
                const std::string c = cls.empty() && hi < tMelt ? "/belowTm" : cls;
                rep.Fail("missing:T(1) phi-phi" + c, what);
            }
        }
    }
    // A binary said to be in a gap has a liquid that splits at a
    // temperature of the case.
    if (a.gap && n == 2) {
        bool found = false, tried = false;
        for (double T : {a.Tb, a.Td, a.T0, a.T1, a.Tm}) {
            if (!(T > 0) || found) continue;
            tried = true;
            found = SomeLiquidSplits(st, T, p);
        }
        std::snprintf(what, sizeof what, "%s p %.6g: Tb %.6f T(0) %.6f T(1) %.6f T(.5) %.6f",
                      tag.c_str(), p, a.Tb, a.T0, a.T1, a.Tm);
        if (tried && !found) fail("gap:unfounded", what);
    }
    std::snprintf(what, sizeof what, "%s p %.6g: Tb %.6f Td %.6f T(0) %.6f T(1) %.6f T(.5) %.6f",
                  tag.c_str(), p, a.Tb, a.Td, a.T0, a.T1, a.Tm);
    if (a.gap) ++rep.gap;
    // Bubble point and eta 0: one answer (the feed's own bubble point lies in
    // a gap only where eta 0 says so).
    if (a.T0 > 0 && a.Tb > 0 && !(std::fabs(a.T0 - a.Tb) < 1e-3))
        fail("path:bubble", std::string(what));
    if (a.T0 == 0 && a.Tb > 0 && a.T1 > 0) fail("missing:T(0)", std::string(what));
    if (!phiPhi) {
        if (a.T1 > 0 && a.Td > 0 && !(std::fabs(a.T1 - a.Td) < 1e-3))
            fail("path:dew", std::string(what));
        if (a.T1 > 0 && a.Td == 0) fail("missing:DewPointT", std::string(what));
        if (a.T1 <= 0 && a.Td > 0 && a.T0 > 0) fail("missing:T(1)", std::string(what) + " (eta 1)");
    }
    if (a.Tm > 0) {
        if (!(a.pm > 0 && (Close(a.pm, p, 1e-5) || std::fabs(pmEta - 0.5) < 1e-4)))
            fail("path:p(T,.5)", std::string(what) + " p(T(.5), .5) " + std::to_string(a.pm) +
                                     " eta there " + std::to_string(pmEta));
        // T(.5) is a 32-bit number: eta moves with its last digit.
        if (a.T1 > a.T0 + 0.01 && !(a.em > 0 && std::fabs(a.em - 0.5) < 1e-4 + emSpread))
            fail("path:eta(T,p)", std::string(what) + " eta(T(.5), p) " + std::to_string(a.em));
    } else if (a.Tm == 0 && a.T0 > 0 && a.T1 > 0 && a.T1 > a.T0 + 0.01 &&
               HalfExpected(st, p, z, a.T0, a.T1, w0, w1)) {
        fail("missing:T(.5)", std::string(what));
    }
    return a;
}

bool Same(const Answers& a, const Answers& b, double rel) {
    const double u[] = {a.Tb, a.Td, a.T0, a.T1, a.Tm, a.pm, a.em},
                 v[] = {b.Tb, b.Td, b.T0, b.T1, b.Tm, b.pm, b.em};
    for (int i = 0; i < 7; ++i)
        if (!Close(u[i], v[i], rel)) return false;
    if (a.eta.size() != b.eta.size()) return false;
    for (std::size_t i = 0; i < a.eta.size(); ++i)
        if (std::fabs(a.eta[i] - b.eta[i]) > rel || std::fabs(a.xs[i] - b.xs[i]) > rel)
            return false;
    return true;
}

std::vector<std::vector<double>> Feeds(int n) {
    if (n == 2)
        return {{0, 0.95, 0.05}, {0, 0.8, 0.2}, {0, 0.5, 0.5}, {0, 0.2, 0.8}, {0, 0.05, 0.95}};
    return {{0, 1.0 / 3, 1.0 / 3, 1.0 / 3},
            {0, 0.6, 0.3, 0.1},
            {0, 0.1, 0.3, 0.6},
            {0, 0.15, 0.7, 0.15}};
}

// Loads the binary of two databank entries with a UNIFAC model; false
// where the model has no groups for them.
bool LoadBinary(const wbcore::WorkbenchState& base, wbcore::Dialogs& ui, int b1, int b2, int model,
                const char* groups, wbcore::WorkbenchState& ws) {
    ws = base;
    ws.thermo.mix.NumComponents = 2;
    thermo::ReDimComponentArrays(ws.thermo, 2);
    ws.CompBankIndex = {0, b1, b2};
    if (!wbcore::LoadMixtureFromBank(ws, ui)) return false;
    ThermoState& st = ws.thermo;
    if (groups) {
        st.mix.ComponentInfo[2].UnifacGroups = groups;
        st.mix.ComponentInfo[2].ModUnifacGroups = groups;
    }
    st.models.PhiPhiConcept = 0;
    st.models.GEModel = model;
    st.models.VapourModel = common::kIdealGas;
    st.models.UnifacReinit = thermo::kTrue;
    std::vector<double> x{0.0, 0.5, 0.5}, g;
    short status = 0;
    thermo::CalcGamma(st, 330, x, g, status);
    return status == 0;
}

// Every liquid-liquid gap of water with the n-alkanes C6 ... C12 and
// aromatics (the second component of water / n-decane given their groups),
// and the three-phase temperatures of the databank's own pairs.
template <class ByCas>
void GapSweep(const wbcore::WorkbenchState& base, wbcore::Dialogs& ui, ByCas byCas, Report& rep) {
    const int water = byCas("7732-18-5"), decane = byCas("124-18-5");
    struct Partner {
        const char* name;
        const char* groups;  // CH3 1, CH2 2, ACH 9, ACCH3 11, ACCH2 12 (both models)
    };
    const Partner partners[] = {
        {"n-hexane", "02001,04002"},   {"n-heptane", "02001,05002"},
        {"n-octane", "02001,06002"},   {"n-nonane", "02001,07002"},
        {"n-decane", "02001,08002"},   {"n-undecane", "02001,09002"},
        {"n-dodecane", "02001,10002"}, {"benzene", "06009"},
        {"toluene", "05009,01011"},    {"ethylbenzene", "05009,01012,01001"},
        {"p-xylene", "04009,02011"},   {"mesitylene", "03009,03011"},
    };
    char what[240];
    for (int model : {21, 20}) {
        const char* mname = model == 21 ? "UNIFAC" : "mod. UNIFAC";
        for (const Partner& pt : partners) {
            wbcore::WorkbenchState ws;
            if (!LoadBinary(base, ui, water, decane, model, pt.groups, ws)) continue;
            ThermoState& st = ws.thermo;
            for (double T = 280; T <= 450; T += 10) {
                double xa = 0, xb = 0;
                std::string msg;
                const bool gap = thermo::CalcBinaryLLE(st, T, xa, xb, msg) != 0;
                std::snprintf(what, sizeof what, "water-%s %s T %.0f: gap %d x2 %.6g / %.6g %s",
                              pt.name, mname, T, gap, xa, xb, msg.c_str());
                ++rep.gapsChecked;
                if (!gap) {
                    if (SomeLiquidSplits(st, T, 101.325)) rep.Fail("gap:missing", what);
                    continue;
                }
                double ma[2], mb[2];
                if (!(xb - xa > 1e-4)) {
                    rep.Fail("gap:distinct", what);
                } else if (!LnFug(st, T, 0, xa, 0, ma) || !LnFug(st, T, 0, xb, 0, mb) ||
                           std::fabs(ma[0] - mb[0]) > 1e-7 || std::fabs(ma[1] - mb[1]) > 1e-7) {
                    rep.Fail("gap:activities", what);
                } else if (MinTpd(st, T, 0, ma) < -1e-7) {
                    rep.Fail("gap:tangent", what);
                }
            }
        }
        // The databank's pairs with their own vapour pressures.
        for (const char* cas :
             {"110-54-3", "142-82-5", "111-65-9", "124-18-5", "71-43-2", "108-88-3", "106-42-3"}) {
            wbcore::WorkbenchState ws;
            const int b = byCas(cas);
            if (b == 0 || !LoadBinary(base, ui, water, b, model, nullptr, ws)) continue;
            ThermoState& st = ws.thermo;
            const std::string name = base.BankName[b].trimmed();
            for (double p : {10.0, 101.325, 1000.0}) {
                const double T1 = 250, T2 = 450;
                double T3 = 0, xa = 0, xb = 0;
                std::vector<double> K;
                std::string msg;
                if (!thermo::FindThreePhaseT(st, p, T1, T2, T3, xa, xb, K, msg)) continue;
                ++rep.threePhaseChecked;
                std::snprintf(what, sizeof what, "water-%s %s p %g: T3 %.6f x2 %.6g / %.6g",
                              name.c_str(), mname, p, T3, xa, xb);
                if (!(T3 >= T1 && T3 <= T2)) rep.Fail("T3:interval", what);
                double ma[2], mb[2];
                if (!(xb - xa > 1e-4) || !LnFug(st, T3, 0, xa, 0, ma) ||
                    !LnFug(st, T3, 0, xb, 0, mb) || MinTpd(st, T3, 0, ma) < -1e-7 ||
                    std::fabs(ma[0] - mb[0]) > 1e-7 || std::fabs(ma[1] - mb[1]) > 1e-7) {
                    rep.Fail("T3:gap", what);
                    continue;
                }
                short status = 0, warn = 0;
                thermo::SetPurePropsAtT(st, T3, status, warn);
                // Ideal gas: each liquid boils at p.
                const double pa = std::exp(ma[0]) * st.work.P0[1] + std::exp(ma[1]) * st.work.P0[2];
                if (status != 0 || !Close(pa, p, 1e-5)) rep.Fail("T3:boil", what);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int part = 0, parts = 1;
    Report rep;
    static const char kUsage[] =
        "usage: flashsweep [--part K/N] [--list N] [--dump FILE] [--gaps-only] [--only NAME] "
        "[--light-gases-only]\n";
    tools::UsageOnRequest(argc, argv, kUsage);
    std::string dumpPath;
    bool gapsOnly = false;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--part" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%d/%d", &part, &parts) != 2 || part < 1 || part > parts)
                tools::RefuseArguments("--part takes K/N with 1 <= K <= N", kUsage);
            part -= 1;
        } else if (a == "--list" && i + 1 < argc) {
            rep.list = std::atoi(argv[++i]);
        } else if (a == "--dump" && i + 1 < argc) {
            dumpPath = argv[++i];
        } else if (a == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (a == "--gaps-only") {
            gapsOnly = true;
        } else if (a != "--light-gases-only") {
            tools::RefuseArguments(("unknown argument: " + a).c_str(), kUsage);
        }
    }
    SilentDialogs ui;
    wbcore::WorkbenchState base;
    if (!tools::OpenSampleBank(base, OSTREL_PROGRAM_DIR, "flashsweep")) return 2;
    auto byCas = [&](const char* cas) {
        for (int b = 1; b <= base.BankCount; ++b)
            if (base.BankCasNo[b].trimmed() == cas) return b;
        return 0;
    };
    const int ethanol = byCas("64-17-5"), water = byCas("7732-18-5"), acetone = byCas("67-64-1"),
              butanol = byCas("71-36-3");
    auto pair = [](int p, double a, double b = 0, double c = 0) {
        return [=](ThermoState& st) {
            static const int k[13] = {0, 1, 2, 1, 2, 3, 4, 3, 4, 5, 6, 5, 6};
            static const bool sw[13] = {false, false, false, true,  true, false, false,
                                        true,  true,  false, false, true, true};
            const double v[3] = {a, b, c};
            for (int m = 0; m < 3; ++m) {
                const int s = 3 * p - 2 + m;
                if (sw[s])
                    st.models.BinaryParams(k[s], 2, 1) = v[m];
                else
                    st.models.BinaryParams(k[s], 1, 2) = v[m];
            }
        };
    };
    auto all = [](std::vector<std::function<void(ThermoState&)>> fs) {
        return [fs](ThermoState& st) {
            for (const auto& f : fs) f(st);
        };
    };
    std::vector<System> systems;
    // Analytic liquids with published parameters.
    systems.push_back({"ethanol-water NRTL",
                       {ethanol, water},
                       2,
                       all({[](ThermoState& st) { st.models.NrtlUnit = 3; }, pair(1, -29.1667),
                            pair(2, 624.8676), pair(3, 0.2937)})});
    systems.push_back({"acetone-water NRTL",
                       {acetone, water},
                       2,
                       all({[](ThermoState& st) { st.models.NrtlUnit = 3; }, pair(1, 409.6929),
                            pair(2, 666.7542), pair(3, 0.5663)})});
    systems.push_back(
        {"n-butanol-water NRTL",
         {butanol, water},
         2,
         all({[](ThermoState& st) { st.models.NrtlUnit = 3; }, pair(1, 253.641084736892),
              pair(2, 1325.32299052440), pair(3, 0.4447)})});
    systems.push_back(
        {"ethanol-water Wilson",
         {ethanol, water},
         1,
         all({[](ThermoState& st) { st.models.WilsonUnit = 2; }, pair(1, 0.154), pair(2, 0.888)})});
    systems.push_back({"ethanol-water Redlich-Kister",
                       {ethanol, water},
                       4,
                       all({pair(1, 0.9, 50.0), pair(2, -0.2)})});
    systems.push_back({"ethanol-water UNIQUAC",
                       {ethanol, water},
                       9,
                       all({[](ThermoState& st) { st.models.UniquacUnit = 3; }, pair(1, -50.0, 0.3),
                            pair(2, 300.0)})});
    // Every binary and some ternaries of the databank with the ideal liquid,
    // the two UNIFAC models and the two cubic equations of state.
    const int nb = base.BankCount;
    for (int model : {common::kIdealLiquid, common::kModUnifac, common::kUnifac, -5, -4}) {
        for (int i = 1; i <= nb; ++i)
            for (int j = i + 1; j <= nb; ++j) systems.push_back({"", {i, j}, model, nullptr});
        for (int i = 1; i + 2 <= nb; i += 3)
            systems.push_back({"", {i, i + 1, i + 2}, model, nullptr});
    }
    flashsweep::AddLightGasSystems(base, systems, argc, argv);
    std::ofstream dump;
    if (!dumpPath.empty()) dump.open(dumpPath);
    dump.precision(17);
    if (part == 0 && only.empty()) GapSweep(base, ui, byCas, rep);
    const double pressures[] = {1.0, 10.0, 101.325, 1000.0, 10000.0};
    long systemsRun = 0;
    if (gapsOnly) systems.clear();
    for (std::size_t s = 0; s < systems.size(); ++s) {
        if (static_cast<int>(s % static_cast<std::size_t>(parts)) != part) continue;
        const System& sys = systems[s];
        wbcore::WorkbenchState ws = base;
        const int n = static_cast<int>(sys.bank.size());
        ws.thermo.mix.NumComponents = n;
        thermo::ReDimComponentArrays(ws.thermo, n);
        ws.CompBankIndex.assign(1, 0);
        for (int b : sys.bank) ws.CompBankIndex.push_back(b);
        if (!wbcore::LoadMixtureFromBank(ws, ui)) continue;
        ThermoState& st = ws.thermo;
        std::string name = sys.name;
        if (name.empty()) {
            for (int b : sys.bank) name += (name.empty() ? "" : "-") + base.BankName[b].trimmed();
            name += sys.model == common::kIdealLiquid ? " ideal"
                    : sys.model == common::kModUnifac ? " mod. UNIFAC"
                    : sys.model == common::kUnifac    ? " UNIFAC"
                    : sys.model == -5                 ? " PR"
                                                      : " SRK";
        }
        if (sys.model < 0) {
            st.models.PhiPhiConcept = thermo::kTrue;
            st.models.EosCode = -sys.model;
            st.models.MixingRuleCode = 2;
            thermo::AllocPureEosArrays(st);
            thermo::AllocBinaryEosArrays(st);
            short err = 0;
            thermo::SetPureEosConstants(st, st.models.EosCode, err);
            if (err != 0) continue;
        } else {
            st.models.PhiPhiConcept = 0;
            st.models.GEModel = sys.model;
            st.models.VapourModel = common::kIdealGas;
            st.models.UnifacReinit = thermo::kTrue;
            if (sys.params) sys.params(st);
            // A mixture the model cannot describe (no groups) is no case.
            std::vector<double> x(static_cast<std::size_t>(n) + 1, 1.0 / n), g;
            x[0] = 0;
            short status = 0;
            thermo::CalcGamma(st, 330, x, g, status);
            if (status != 0) continue;
        }
        if (!only.empty() && name != only) continue;
        ++systemsRun;
        const ThermoState fresh = st;
        for (double p : pressures) {
            for (const std::vector<double>& z : Feeds(n)) {
                std::vector<double> zf(z.size(), 0.0);
                std::string tag = name + " z";
                for (int i = 1; i <= n; ++i) {
                    zf[i] = static_cast<float>(z[i]);
                    tag += " " + std::to_string(z[i]).substr(0, 6);
                }
                ++rep.cases;
                // The exact feed in the state that computed the cases before.
                const long refusedBefore = Refused(st.work), failsBefore = rep.caseFails;
                const Answers ex = Run(st, p, z, tag, rep, true);
                rep.refused += Refused(st.work) - refusedBefore;
                if (dump) {
                    dump << tag << '|' << p << '|' << rep.caseFails - failsBefore;
                    for (double v : {ex.Tb, ex.Td, ex.T0, ex.T1, ex.Tm, ex.pm, ex.em})
                        dump << '|' << v;
                    for (double v : ex.eta) dump << '|' << v;
                    dump << '\n';
                }
                if (!(ex.Tb > 0) && !(ex.T0 > 0)) ++rep.noSplit;
                // The 32-bit feed against the same normalised: the 32-bit
                // fractions are another feed than the exact ones (by 1e-8),
                // but the sum's last digit must not count.
                std::vector<double> zn = zf;
                double sum = 0;
                for (int i = 1; i <= n; ++i) sum += zf[i];
                for (int i = 1; i <= n; ++i) zn[i] /= sum;
                ThermoState f1 = fresh, f2 = fresh, f3 = fresh;
                Report quiet;
                const Answers fr = Run(f1, p, z, tag, quiet, false);
                const Answers sp = Run(f2, p, zf, tag, quiet, false);
                const Answers sn = Run(f3, p, zn, tag, quiet, false);
                char what[240];
                std::snprintf(what, sizeof what, "%s p %.6g: T(.5) %.7f / %.7f, T(1) %.7f / %.7f",
                              tag.c_str(), p, ex.Tm, fr.Tm, ex.T1, fr.T1);
                if (!Same(ex, fr, 1e-7)) rep.Fail("history", what);
                std::snprintf(what, sizeof what, "%s p %.6g: T(.5) %.7f / %.7f, T(1) %.7f / %.7f",
                              tag.c_str(), p, sn.Tm, sp.Tm, sn.T1, sp.T1);
                if (!Same(sn, sp, 1e-7)) rep.Fail("rounding", what);
            }
        }
    }
    std::printf("systems %ld, cases %ld (feed and pressure), no two phases %ld, gap answers %ld\n",
                systemsRun, rep.cases, rep.noSplit, rep.gap);
    std::printf(
        "gaps checked %ld, three-phase points checked %ld, splits refused by the "
        "engine's check %ld\n",
        rep.gapsChecked, rep.threePhaseChecked, rep.refused);
    std::printf(
        "phi-phi T(p, eta) in a gap checked %ld, a trial below the plane found %ld "
        "(T(p, eta 1) of a liquid feed %ld of them; a three-phase state that takes up "
        "the feed %ld)\n",
        rep.gapChecked, rep.gapConfirmed, rep.liquidFeed, rep.gapThreePhase);
    std::printf("phi-phi T(p, eta) turned away as no equilibrium checked %ld, confirmed (a trial below the plane, a dew point whose vapour is the denser, or one below where the feed boils) %ld\n",
                rep.noneChecked, rep.noneConfirmed);
    for (const std::string& e : rep.confirmedExamples) std::printf("    %s\n", e.c_str());
    std::printf("phi-phi binaries without T(p, eta 1) whose feed forms a lighter phase on cooling "
                "(a bubble point, no dew point) %ld\n",
                rep.lighterPhase);
    for (const std::string& e : rep.lighterExamples) std::printf("    %s\n", e.c_str());
    for (const auto& [kind, count] : rep.fails) {
        std::printf("%-9s %ld\n", kind.c_str(), count);
        for (const std::string& e : rep.examples[kind]) std::printf("    %s\n", e.c_str());
    }
    return rep.fails.empty() ? 0 : 1;
}
