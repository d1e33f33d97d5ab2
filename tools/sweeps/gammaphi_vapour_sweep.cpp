// Sweep of the gamma-phi paths with a real vapour (run by hand; not part of
// the tests): bubble and dew temperatures and pressures, and T(p, eta) and
// p(T, eta) at eta 0, 0.5 and 1, of methanol / benzene, ethanol / water,
// acetone / water, n-hexane / ethanol (Wilson, NRTL, UNIQUAC) and water /
// methanol / n-butanol (NRTL) with a dilute first component, under the
// vapour models 0 to 5, from 1 bar up to 40 bar (at most 0.9 of the lowest
// critical pressure), in both orders of the components, each feed exact and
// with 32-bit fractions. The temperatures of the pressure paths are the
// reference's bubble temperatures of the feed at each pressure.
// The reference (reference/gammaphi_reference.h) is independent of the
// engine: the textbook models with every composition settled.
// Counts: "none" (no answer where the reference has one), "off" (an
// answer more than 1e-3 K or 1e-5 relative off the reference), "orders"
// (the two orders of the components more than 1e-9 relative apart), and
// "extra" (an answer where the reference has none). An answer off the
// reference, or extra, at which the reference's split function changes
// sign (vapour-like, within the tolerance) counts as "other root", or as
// "a root" among the extra. Ends with 1 when "none", "off" or
// "orders" is not 0.
//
//   sweep_gammaphi_vapour [--cases] [--list N] [--vapour M]
// (--list prints the first N cases that count, --vapour takes one model)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../usage.h"
#include "thermo/properties/pureprops.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/gammaphi_vapour_systems.h"

namespace {

using gpref::Liquid;
using gpref::System;
using thermo::ThermoState;

struct Named {
    std::string name;
    System s;
    std::vector<std::vector<double>> feeds;  // 0-based
};

std::vector<std::vector<double>> BinaryFeeds() {
    std::vector<std::vector<double>> f;
    for (double x1 : {1e-6, 0.1, 0.4, 0.7, 0.95}) f.push_back({x1, 1 - x1});
    return f;
}

std::vector<Named> Systems() {
    using namespace gpvap;
    std::vector<Named> out;
    auto add = [&](const std::string& name, System s) { out.push_back({name, s, BinaryFeeds()}); };
    add("methanol/benzene NRTL", Binary(kMethanol, kBenzene, Liquid::Nrtl, 383.3301, 550.9527, 0.4893));
    add("methanol/benzene Wilson", Binary(kMethanol, kBenzene, Liquid::Wilson, 0.1363, 0.3075));
    add("methanol/benzene UNIQUAC", Binary(kMethanol, kBenzene, Liquid::Uniquac, 350.0, -10.0));
    add("ethanol/water NRTL", Binary(kEthanol, kWater, Liquid::Nrtl, -55.17, 670.44, 0.3031));
    add("ethanol/water Wilson", Binary(kEthanol, kWater, Liquid::Wilson, 0.1782, 0.8785));
    add("ethanol/water UNIQUAC", Binary(kEthanol, kWater, Liquid::Uniquac, -60.0, 290.0));
    add("acetone/water NRTL", Binary(kAcetone, kWater, Liquid::Nrtl, 317.56, 602.56, 0.5343));
    add("acetone/water Wilson", Binary(kAcetone, kWater, Liquid::Wilson, 0.1322, 0.4182));
    add("acetone/water UNIQUAC", Binary(kAcetone, kWater, Liquid::Uniquac, 250.0, 10.0));
    add("hexane/ethanol NRTL", Binary(kHexane, kEthanol, Liquid::Nrtl, 560.0, 480.0, 0.47));
    add("hexane/ethanol Wilson", Binary(kHexane, kEthanol, Liquid::Wilson, 0.0952, 0.2206));
    add("hexane/ethanol UNIQUAC", Binary(kHexane, kEthanol, Liquid::Uniquac, 20.0, 220.0));
    System t;
    t.comps = {kWater, kMethanol, kButanol};
    t.liquid = Liquid::Nrtl;
    t.par = {{0, -181.0, 1325.3268}, {289.6, 0, 50}, {253.6418, 30, 0}};
    t.alpha = {{0, 0.3, 0.4447}, {0.3, 0, 0.3}, {0.4447, 0.3, 0}};
    out.push_back({"water/methanol/butanol NRTL", t,
                   {{1e-8, 0.3, 1 - 0.3 - 1e-8}, {1e-4, 0.6, 0.4 - 1e-4}, {0.001, 0.1, 0.899}}});
    return out;
}

// Whether the reference's split function at the vaporised fraction of op
// changes sign within the tolerance around the engine's answer v, small
// and on vapour-like roots at both ends: a root of the model there (it may
// have several; the reference's own search stops at one).
bool ReferenceRootAt(const System& s, int op, double p, double T, const std::vector<double>& z,
                     double v, const std::vector<double>& x0 = {},
                     const std::vector<double>& y0 = {}) {
    const bool isT = op < 5;
    const double eta = op == 0 || op == 2 || op == 5 || op == 7 ? 0.0 : op == 3 || op == 8 ? 0.5 : 1.0;
    const int n = s.N();
    auto F = [&](double u, double& f) {
        const double Tu = isT ? u : T, pu = isT ? p : u;
        std::vector<double> x = z, y = z;
        if (!x0.empty()) {
            x = x0;
            y = y0;
        } else if (eta <= 0 || eta >= 1) {
            // From the ideal phases, as the reference's own search starts.
            const std::vector<double> lg = s.LnGamma(Tu, z);
            double sum = 0;
            for (int i = 0; i < n; ++i)
                sum += eta >= 1 ? z[i] / s.P0(i, Tu) : z[i] * s.P0(i, Tu) * std::exp(lg[i]);
            for (int i = 0; i < n; ++i) {
                if (eta >= 1) x[i] = z[i] / s.P0(i, Tu) / sum;
                else y[i] = z[i] * s.P0(i, Tu) * std::exp(lg[i]) / sum;
            }
        }
        f = s.Settle(Tu, pu, eta, z, x, y);
        return std::isfinite(f) && std::fabs(f) < 1e-4 && s.VapourLike(Tu, pu, y);
    };
    double a = 0, b = 0;
    const double lo = isT ? v - 1e-3 : v * (1 - 1e-5), hi = isT ? v + 1e-3 : v * (1 + 1e-5);
    return F(lo, a) && F(hi, b) && (a > 0) != (b > 0);
}

// The same, started from the phases of the engine's answer as well (the
// reference's substitution from the feed may settle on a liquid-like
// branch), the engine's phases in the system's order.
bool ReferenceRootNear(const System& s, int op, double p, double T, const std::vector<double>& z,
                       double v, const ThermoState& st) {
    if (ReferenceRootAt(s, op, p, T, z, v)) return true;
    const int n = s.N();
    const thermo::WorkArrays& w = st.work;
    if (static_cast<int>(w.LiquidComposition.size()) <= n ||
        static_cast<int>(w.VapourComposition.size()) <= n)
        return false;
    std::vector<double> x(n), y(n);
    double sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
        x[i] = w.LiquidComposition[i + 1];
        y[i] = w.VapourComposition[i + 1];
        sx += x[i];
        sy += y[i];
    }
    if (!(sx > 0) || !(sy > 0)) return false;
    for (int i = 0; i < n; ++i) {
        x[i] /= sx;
        y[i] /= sy;
    }
    return ReferenceRootAt(s, op, p, T, z, v, x, y);
}

const char* kOps[] = {"bubble T", "dew T",    "T(p, eta 0)", "T(p, eta 0.5)", "T(p, eta 1)",
                      "bubble p", "dew p",    "p(T, eta 0)", "p(T, eta 0.5)", "p(T, eta 1)"};
constexpr int kNumOps = 10;

// The engine's answer of operation op (0 none).
double Engine(ThermoState& st, int op, double p, double T, const std::vector<double>& z) {
    const int n = st.mix.NumComponents;
    const std::vector<double> none(static_cast<std::size_t>(n) + 1, 0.0);
    double Ts = 0, vl = 0, vv = 0;
    short warn = 0, status = 0;
    thermo::WorkArrays& w = st.work;
    switch (op) {
        case 0:
            return thermo::BubblePointT(st, p, z, Ts, none, warn, w.KValues, vl, vv);
        case 1:
            return thermo::DewPointT(st, p, z, 0);
        case 2:
        case 3:
        case 4:
            return thermo::CalcTFromPEta(st, p, 0.5 * (op - 2), z, Ts, none);
        case 5:
            return thermo::BubblePointP(st, T, z, 0.0, none, w.Gamma, w.VapourCorr, w.KValues, vl, vv);
        case 6:
            thermo::SetPurePropsAtT(st, T, status, warn);
            if (status != 0) return 0;
            return thermo::DewPointP(st, T, z);
        default:
            return thermo::CalcPFromTEta(st, T, 0.5 * (op - 7), z);
    }
}

struct Counts {
    int points = 0, none = 0, off = 0, orders = 0, extra = 0, otherRoot = 0, extraRoot = 0;
    double worstT = 0, worstP = 0, worstOrder = 0;
};

}  // namespace

int main(int argc, char** argv) {
    static const char* kUsage = "usage: sweep_gammaphi_vapour [--cases] [--list N] [--vapour M]\n";
    tools::UsageOnRequest(argc, argv, kUsage);
    int list = 0, only = -1;
    bool cases = false;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--cases") == 0)
            cases = true;
        else if (std::strcmp(argv[a], "--list") == 0 && a + 1 < argc)
            list = std::atoi(argv[++a]);
        else if (std::strcmp(argv[a], "--vapour") == 0 && a + 1 < argc)
            only = std::atoi(argv[++a]);
        else
            tools::RefuseArguments((std::string("unknown argument: ") + argv[a]).c_str(), kUsage);
    }
    const std::vector<Named> systems = Systems();
    if (cases) {
        // The cases of the report, with their reference values.
        for (int vm : {5, 1}) {
            System s = systems[0].s;
            s.vapour = vm;
            short err = 0;
            ThermoState st = gpvap::EngineState(s, {0, 1}, err);
            const std::vector<double> z{0.4, 0.6};
            std::vector<double> x, y;
            const double Tref = s.AtEta(true, 1000, 0, z, 0, x, y);
            const double pref = s.AtEta(false, 404, 0, z, 0, x, y);
            std::printf("vm %d bubble T 1000 kPa %.6f (ref %.6f), T(p, eta 0) %.6f\n", vm,
                        Engine(st, 0, 1000, 0, gpvap::ToEngine(z, {0, 1})), Tref,
                        Engine(st, 2, 1000, 0, gpvap::ToEngine(z, {0, 1})));
            std::printf("vm %d p(404 K, eta 0) %.6f (ref %.6f), bubble p %.6f\n", vm,
                        Engine(st, 7, 0, 404, gpvap::ToEngine(z, {0, 1})), pref,
                        Engine(st, 5, 0, 404, gpvap::ToEngine(z, {0, 1})));
        }
        for (int vm : {1, 5}) {
            System s = systems.back().s;
            s.vapour = vm;
            const std::vector<double> z{1e-8, 0.3, 0.7};
            std::vector<double> x, y;
            const double pref = s.AtEta(false, 420, 0, z, 0, x, y);
            const double Tref = s.AtEta(true, 500, 0, z, 0, x, y);
            for (const std::vector<int>& perm : std::vector<std::vector<int>>{{0, 1, 2}, {1, 0, 2}}) {
                short err = 0;
                ThermoState st = gpvap::EngineState(s, perm, err);
                const std::vector<double> ze = gpvap::ToEngine(z, perm);
                std::printf("ternary vm %d order %d%d%d: bubble p 420 K %.6f (ref %.6f), bubble T "
                            "500 kPa %.6f (ref %.6f)\n",
                            vm, perm[0] + 1, perm[1] + 1, perm[2] + 1, Engine(st, 5, 0, 420, ze),
                            pref, Engine(st, 0, 500, 0, ze), Tref);
            }
        }
        return 0;
    }
    std::map<int, Counts> byOp;
    std::map<int, Counts> byVapour;
    int listed = 0;
    for (const Named& sys : systems) {
        const int n = sys.s.N();
        double pcMin = HUGE_VAL;
        for (const gpref::Comp& c : sys.s.comps) pcMin = std::min(pcMin, c.pc);
        std::vector<int> order(n), reversed(n);
        for (int k = 0; k < n; ++k) order[k] = k, reversed[k] = n - 1 - k;
        for (int vm = 0; vm <= 5; ++vm) {
            if (only >= 0 && vm != only) continue;
            System s = sys.s;
            s.vapour = vm;
            short e1 = 0, e2 = 0;
            ThermoState stA = gpvap::EngineState(s, order, e1);
            ThermoState stB = gpvap::EngineState(s, reversed, e2);
            if (e1 != 0 || e2 != 0) {
                std::printf("%s vm %d: no state\n", sys.name.c_str(), vm);
                return 1;
            }
            for (double p : {100.0, 300.0, 1000.0, 1500.0, 2000.0, 3000.0, 4000.0}) {
                if (p > 0.9 * pcMin) continue;
                for (const std::vector<double>& z : sys.feeds) {
                    // Reference: T at p for eta 0, 1, 0, 0.5, 1; at the bubble T,
                    // p for eta 0, 1, 0, 0.5, 1.
                    std::vector<double> x, y;
                    double ref[kNumOps];
                    ref[0] = s.AtEta(true, p, 0, z, 0, x, y);
                    ref[1] = s.AtEta(true, p, 1, z, 0, x, y);
                    ref[2] = ref[0];
                    ref[3] = s.AtEta(true, p, 0.5, z, 0, x, y);
                    ref[4] = ref[1];
                    const double T = ref[0];
                    for (int op = 5; op < kNumOps; ++op) ref[op] = NAN;
                    if (std::isfinite(T)) {
                        ref[5] = s.AtEta(false, T, 0, z, p, x, y);
                        ref[6] = s.AtEta(false, T, 1, z, 0.5 * p, x, y);
                        ref[7] = ref[5];
                        ref[8] = s.AtEta(false, T, 0.5, z, 0.7 * p, x, y);
                        ref[9] = ref[6];
                    }
                    for (int single = 0; single <= 1; ++single) {
                        std::vector<double> zs = z;
                        if (single)
                            for (double& v : zs) v = static_cast<float>(v);
                        for (int op = 0; op < kNumOps; ++op) {
                            if (op >= 5 && !std::isfinite(T)) continue;
                            const double a = Engine(stA, op, p, T, gpvap::ToEngine(zs, order));
                            // The phases of a's answer (stA has the system's order).
                            const ThermoState answerA = stA;
                            const double b = Engine(stB, op, p, T, gpvap::ToEngine(zs, reversed));
                            for (Counts* c : {&byOp[op], &byVapour[vm]}) {
                                const double r = ref[op];
                                const bool isT = op < 5;
                                for (double v : {a, b}) {
                                    ++c->points;
                                    const bool got = v > 0 && std::isfinite(v);
                                    if (!std::isfinite(r)) {
                                        if (got) {
                                            ++c->extra;
                                            if (ReferenceRootNear(s, op, p, T, zs, v, answerA)) ++c->extraRoot;
                                        }
                                        continue;
                                    }
                                    if (!got) {
                                        ++c->none;
                                    } else {
                                        const double d = isT ? std::fabs(v - r) : std::fabs(v / r - 1);
                                        if (d > (isT ? 1e-3 : 1e-5) &&
                                            ReferenceRootNear(s, op, p, T, zs, v, answerA)) {
                                            ++c->otherRoot;
                                            continue;
                                        }
                                        (isT ? c->worstT : c->worstP) =
                                            std::max(isT ? c->worstT : c->worstP, d);
                                        if (d > (isT ? 1e-3 : 1e-5)) ++c->off;
                                    }
                                }
                                if (a > 0 && b > 0) {
                                    const double d = std::fabs(a / b - 1);
                                    c->worstOrder = std::max(c->worstOrder, d);
                                    if (d > 1e-9) ++c->orders;
                                }
                            }
                            const double r = ref[op];
                            const bool bad =
                                (!std::isfinite(r) && a > 0 && !ReferenceRootNear(s, op, p, T, zs, a, answerA)) ||
                                (std::isfinite(r) && (!(a > 0) || !(b > 0))) ||
                                (a > 0 && b > 0 && std::fabs(a / b - 1) > 1e-9) ||
                                (std::isfinite(r) && a > 0 &&
                                 (op < 5 ? std::fabs(a - r) > 1e-3 : std::fabs(a / r - 1) > 1e-5) &&
                                 !ReferenceRootNear(s, op, p, T, zs, a, answerA));
                            if (bad && listed < list) {
                                ++listed;
                                std::printf("%s vm %d p %g T %.4f z1 %g %s %s: %.9g / %.9g ref %.9g\n",
                                            sys.name.c_str(), vm, p, T, z[0],
                                            single ? "32-bit" : "exact", kOps[op], a, b, r);
                            }
                        }
                    }
                }
            }
        }
    }
    int faults = 0;
    auto print = [&](const char* what, const Counts& c) {
        std::printf("%-16s points %6d  none %5d  off %5d  other root %3d  orders %5d  extra %4d "
                    "(a root %4d)  worst %.2e K %.2e rel, orders %.2e\n",
                    what, c.points, c.none, c.off, c.otherRoot, c.orders, c.extra, c.extraRoot,
                    c.worstT, c.worstP, c.worstOrder);
    };
    Counts all;
    for (const auto& [op, c] : byOp) {
        print(kOps[op], c);
        all.points += c.points;
        all.none += c.none;
        all.off += c.off;
        all.orders += c.orders;
        all.extra += c.extra;
        all.otherRoot += c.otherRoot;
        all.extraRoot += c.extraRoot;
        faults += c.none + c.off + c.orders;
    }
    for (const auto& [vm, c] : byVapour) {
        char name[32];
        std::snprintf(name, sizeof name, "vapour model %d", vm);
        print(name, c);
    }
    print("all", all);
    return faults == 0 ? 0 : 1;
}
