// Sweep of the phi-phi dew paths (run by hand; not part of the tests):
// CalcTFromPEta and CalcPFromTEta at eta 1 of vapours of CO2 with benzene
// and toluene, methane with n-decane and a four-component gas, methane, N2
// and CO2 with a little n-hexadecane or n-decane, water with toluene,
// n-hexane, methane, N2 and O2 under PR and SRK; every vapour
// exact and as the windows keep it (32-bit).
// The reference is independent of the engine's solvers: the textbook cubic
// (reference_eos.h) and the tangent-plane test of the vapour (successive
// substitution from liquids rich in each component and from Wilson's
// phases). The dew temperature is the highest temperature at which the
// vapour is unstable (where it first condenses on cooling), the dew
// pressure the lowest pressure at which it is unstable (where it first
// condenses on compression): a scan from the stable side, bisected; a
// window of instability narrower than its steps is looked for finely where
// an answer of the engine lies (the verdict is the reference's own).
// Each answer of T(p, eta 1) is asked of p(T, eta 1) at that T as well
// ("paths apart": the reference has the same point, the paths do not).
// Counts per kind: "differ" (an answer off the reference), "unstable side"
// (an answer beyond which the vapour has already split), "gap" (-2 where
// the reference has a dew point), "missing" (no answer where it has one),
// "extra" (an answer where it has none). Ends with 1 on a fault.
//
//   sweep_phiphi_dew [--list N]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../usage.h"
#include "thermo/eos/eos.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/phiphi_binary_state.h"
#include "thermo/tests/reference/reference_eos.h"

namespace {

using thermo::ThermoState;

struct Comp {
    const char* name;
    float Tc, pc, omega, M;
};

const Comp kCO2{"CO2", 304.12f, 7374.0f, 0.225f, 44.01f};
const Comp kBenzene{"benzene", 562.05f, 4895.0f, 0.21f, 78.11f};
const Comp kToluene{"toluene", 591.75f, 4108.0f, 0.264f, 92.14f};
const Comp kMethane{"methane", 190.564f, 4599.0f, 0.011f, 16.043f};
const Comp kEthane{"ethane", 305.32f, 4872.0f, 0.099f, 30.07f};
const Comp kPropane{"propane", 369.83f, 4248.0f, 0.152f, 44.097f};
const Comp kDecane{"n-decane", 617.7f, 2110.0f, 0.49f, 142.285f};
const Comp kWater{"water", 647.14f, 22064.0f, 0.344f, 18.015f};
const Comp kHexane{"n-hexane", 507.6f, 3025.0f, 0.301f, 86.177f};
const Comp kNitrogen{"N2", 126.2f, 3398.0f, 0.037f, 28.014f};
const Comp kOxygen{"O2", 154.58f, 5043.0f, 0.022f, 31.999f};
const Comp kHexadecane{"n-hexadecane", 723.0f, 1400.0f, 0.718f, 226.446f};

struct System {
    std::string name;
    bool pr;
    std::vector<Comp> comps;
    std::vector<std::vector<double>> kij;
    double pBottom = 1e-2;  // kPa, where the reference's scan in p starts
};

ThermoState EngineState(const System& s) {
    std::vector<cubicref::Comp> comps;
    std::vector<double> masses;
    for (const Comp& c : s.comps) {
        comps.push_back({c.Tc, c.pc, c.omega});
        masses.push_back(c.M);
    }
    return phiphitest::MixtureState(s.pr, comps, s.kij, masses);
}

cubicref::Mixture Reference(const System& s) {
    cubicref::Mixture m;
    m.pr = s.pr;
    for (const Comp& c : s.comps) m.comps.push_back({c.Tc, c.pc, c.omega});
    m.kij = s.kij;
    return m;
}

// ln phi of w on the root of its lower Gibbs energy (0-based).
std::vector<double> LowerRootLnPhi(const cubicref::Mixture& m, double T, double p,
                                   const std::vector<double>& w) {
    std::vector<double> best;
    double gBest = INFINITY;
    for (bool vapour : {false, true}) {
        const std::vector<double> l = m.LnPhi(T, p, w, vapour);
        double g = 0;
        for (std::size_t i = 0; i < w.size(); ++i)
            if (w[i] > 0) g += w[i] * (std::log(w[i]) + l[i]);
        if (std::isfinite(g) && g < gBest) {
            gBest = g;
            best = l;
        }
    }
    return best;
}

// Largest sum W - 1 at a stationary point of the tangent-plane distance of
// the vapour z apart from z (positive: z unstable), by successive
// substitution from liquids rich in each component and Wilson's liquid and
// vapour, each trial on the root of its lower Gibbs energy.
double Instability(const cubicref::Mixture& m, double T, double p, const std::vector<double>& z,
                   std::vector<double>* incipient = nullptr) {
    const int n = m.N();
    // z as the vapour: on the largest root. Where its smallest root has the
    // lower Gibbs energy, z itself on that root lies below the plane.
    const std::vector<double> lz = m.LnPhi(T, p, z, true), lzl = m.LnPhi(T, p, z, false);
    std::vector<double> d(n);
    double below = 0;
    for (int i = 0; i < n; ++i) {
        d[i] = std::log(z[i]) + lz[i];
        below += z[i] * (lzl[i] - lz[i]);
    }
    if (!std::isfinite(below)) return NAN;
    if (below < -1e-12) {
        if (incipient) *incipient = z;
        return -below;
    }
    std::vector<std::vector<double>> starts;
    for (int k = 0; k < n; ++k) {
        std::vector<double> w(n, 1e-3 / (n - 1));
        w[k] = 1 - 1e-3;
        starts.push_back(w);
    }
    std::vector<double> wl(n), wv(n);
    double sl = 0, sv = 0;
    for (int i = 0; i < n; ++i) {
        const cubicref::Comp& c = m.comps[i];
        const double K = c.pc / p * std::exp(5.373 * (1 + c.omega) * (1 - c.Tc / T));
        wl[i] = z[i] / K;
        wv[i] = z[i] * K;
        sl += wl[i];
        sv += wv[i];
    }
    for (int i = 0; i < n; ++i) {
        wl[i] /= sl;
        wv[i] /= sv;
    }
    starts.push_back(wl);
    starts.push_back(wv);
    double worst = -INFINITY;
    for (std::vector<double> w : starts) {
        double sum = 0;
        bool trivial = false;
        for (int it = 0; it < 4000; ++it) {
            const std::vector<double> lw = LowerRootLnPhi(m, T, p, w);
            if (lw.empty()) break;
            std::vector<double> W(n);
            sum = 0;
            for (int i = 0; i < n; ++i) {
                W[i] = std::exp(d[i] - lw[i]);
                sum += W[i];
            }
            double change = 0, apart = 0;
            for (int i = 0; i < n; ++i) {
                const double wn = W[i] / sum;
                change = std::max(change, std::fabs(std::log(wn / w[i])));
                w[i] = wn;
                apart = std::max(apart, std::fabs(wn - z[i]));
            }
            if (apart < 1e-5) {
                trivial = true;
                break;
            }
            if (change < 1e-13) break;
        }
        if (!trivial && std::isfinite(sum) && sum - 1 > worst) {
            worst = sum - 1;
            if (incipient) *incipient = w;
        }
    }
    return worst;
}

// Whether z at T and p is a liquid: T below every critical temperature and
// the root of its lower Gibbs energy dense (below twice the co-volume sum).
// The phase that forms from it on cooling is then a second liquid.
bool IsLiquid(const cubicref::Mixture& m, double T, double p, const std::vector<double>& z) {
    double bm = 0;
    for (int i = 0; i < m.N(); ++i) {
        const cubicref::Comp& c = m.comps[i];
        if (!(T < c.Tc)) return false;
        bm += z[i] * m.Ob() * cubicref::kR * c.Tc / c.pc;
    }
    double gBest = INFINITY, zBest = 0;
    for (bool vapour : {false, true}) {
        double Zc = 0;
        const std::vector<double> l = m.LnPhi(T, p, z, vapour, &Zc);
        double g = 0;
        for (int i = 0; i < m.N(); ++i) g += z[i] * (std::log(z[i]) + l[i]);
        if (g < gBest) {
            gBest = g;
            zBest = Zc;
        }
    }
    return zBest * cubicref::kR * T / p < 2 * bm;
}

bool Unstable(const cubicref::Mixture& m, double T, double p, const std::vector<double>& z) {
    return Instability(m, T, p, z) > 1e-12;
}

// Whether the phase that forms from z at its reference point T, p (the
// trial below the plane a little inside the unstable side, at Tu, pu) is
// the lighter by mass: then z is the liquid of a bubble point, no vapour at
// its dew point.
bool IncipientLighter(const cubicref::Mixture& m, const std::vector<double>& M, double T, double p,
                      double Tu, double pu, const std::vector<double>& z) {
    std::vector<double> w;
    if (!(Instability(m, Tu, pu, z, &w) > 0) || w.empty()) return false;
    auto density = [&](const std::vector<double>& c, bool vapour) {
        double Zc = 0, mass = 0;
        m.LnPhi(T, p, c, vapour, &Zc);
        for (int i = 0; i < m.N(); ++i) mass += c[i] * M[i];
        return mass / (Zc * cubicref::kR * T / p);
    };
    return density(w, false) < density(z, true);
}

// The highest T at p where z is unstable, scanned down from above every
// critical temperature (steps of 1 %); 0 where there is none above 60 K, -1
// where z is unstable at the top already. A window of instability narrower
// than the steps (beside a critical point, below the cricondentherm) is
// looked for where an answer of the engine (hint) puts one: where z is
// unstable just below it, a fine scan (steps of 0.05 %) from there to the
// top finds the highest temperature of instability.
double RefDewT(const cubicref::Mixture& m, double p, const std::vector<double>& z,
               double hint = 0) {
    double tcMax = 0;
    for (const cubicref::Comp& c : m.comps) tcMax = std::max(tcMax, c.Tc);
    const double top = 1.3 * tcMax;
    double hi = top;
    if (Unstable(m, hi, p, z)) return -1;
    double lo = 0;
    for (double T = hi / 1.01; T > 60; T /= 1.01) {
        if (Unstable(m, T, p, z)) {
            lo = T;
            break;
        }
        hi = T;
    }
    if (hint > lo * (1 + 1e-6) && hint < top && Unstable(m, hint * (1 - 1e-6), p, z)) {
        lo = hint * (1 - 1e-6);
        hi = 0;
        for (double T = lo * 1.0005; T < top; T *= 1.0005) {
            if (Unstable(m, T, p, z)) {
                lo = T;
                hi = 0;
            } else if (!(hi > 0)) {
                hi = T;
            }
        }
        if (!(hi > 0)) hi = top;
    }
    if (!(lo > 0)) return 0;
    while (hi - lo > 1e-9 * hi) {
        const double T = 0.5 * (lo + hi);
        (Unstable(m, T, p, z) ? lo : hi) = T;
    }
    return 0.5 * (lo + hi);
}

// The lowest p at T where z is unstable, scanned up from kBottom (0.01 kPa
// unless the system says less; steps of 6 %); 0 where there is none below
// 1e7 kPa. As for the temperature, a narrow window is looked for where the
// engine's answer (hint) puts one: a fine scan (steps of 0.3 %) from there
// down to kBottom.
double RefDewP(const cubicref::Mixture& m, double T, const std::vector<double>& z, double hint,
               double kBottom) {
    constexpr double kTop = 1e7;
    double lo = kBottom, hi = 0;
    if (Unstable(m, T, lo, z)) return -1;
    for (double p = lo * 1.06; p < kTop; p *= 1.06) {
        if (Unstable(m, T, p, z)) {
            hi = p;
            break;
        }
        lo = p;
    }
    if (hint > kBottom && (!(hi > 0) || hint < hi * (1 - 1e-6)) &&
        Unstable(m, T, hint * (1 + 1e-6), z)) {
        hi = hint * (1 + 1e-6);
        lo = 0;
        for (double p = hi / 1.003; p > kBottom; p /= 1.003) {
            if (Unstable(m, T, p, z)) {
                hi = p;
                lo = 0;
            } else if (!(lo > 0)) {
                lo = p;
            }
        }
        if (!(lo > 0)) lo = kBottom;
    }
    if (!(hi > 0)) return 0;
    while (hi - lo > 1e-9 * hi) {
        const double p = 0.5 * (lo + hi);
        (Unstable(m, T, p, z) ? hi : lo) = p;
    }
    return 0.5 * (lo + hi);
}

struct Report {
    int list = 5;
    long cases = 0, faults = 0;
    std::map<std::string, long> kinds;
    std::map<std::string, std::vector<std::string>> examples;
    void Count(const std::string& kind, const std::string& what) {
        ++kinds[kind];
        if (kind != "ok") ++faults;
        std::vector<std::string>& e = examples[kind];
        if (kind != "ok" && static_cast<int>(e.size()) < list) e.push_back(what);
    }
};

// The verdict on an engine answer r against the reference ref (T or p);
// beyond(u): whether z is unstable on the stable side just beyond u.
// liquid: z is a liquid at the reference point (-2 is the answer there).
// lighter: the phase that forms there is the lighter (no dew point: 0 the answer).
template <class Beyond>
void Judge(Report& rep, const std::string& path, double r, double ref, bool liquid, bool lighter,
           Beyond beyond, const std::string& what) {
    ++rep.cases;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%s: %s %.9g, reference %.9g%s", what.c_str(), path.c_str(), r,
                  ref,
                  liquid    ? " (a liquid: a second liquid forms)"
                  : lighter ? " (a bubble point: the phase that forms is the lighter)"
                            : "");
    if (ref > 0 && liquid) {
        rep.Count(r == thermo::kFeedInMiscibilityGap ? "ok" : "differ (liquid feed)", buf);
    } else if (ref > 0 && lighter) {
        ++rep.kinds["reference a bubble point"];
        rep.Count(r == 0 ? "ok" : "extra", buf);
    } else if (ref > 0) {
        if (r == thermo::kFeedInMiscibilityGap)
            rep.Count("gap", buf);
        else if (!(r > 0))
            rep.Count("missing", buf);
        else if (std::fabs(r - ref) <= 2e-6 * ref)
            rep.Count("ok", buf);
        else if (beyond(r))
            rep.Count("unstable side", buf);
        else
            rep.Count("differ", buf);
    } else if (ref == 0) {
        rep.Count(r > 0 ? "extra" : "ok", buf);
    } else {
        ++rep.kinds["reference unstable everywhere"];
    }
}

std::vector<double> Feed(const std::vector<double>& z, bool single) {
    std::vector<double> f(z.size() + 1, 0.0);
    for (std::size_t i = 0; i < z.size(); ++i)
        f[i + 1] = single ? static_cast<double>(static_cast<float>(z[i])) : z[i];
    return f;
}

void Run(Report& rep, const System& s, const std::vector<std::vector<double>>& vapours,
         const std::vector<double>& pressures, const std::vector<double>& temperatures) {
    const cubicref::Mixture m = Reference(s);
    std::vector<double> M;
    for (const Comp& c : s.comps) M.push_back(c.M);
    for (const std::vector<double>& z : vapours) {
        for (bool single : {false, true}) {
            const std::vector<double> feed = Feed(z, single);
            std::vector<double> zr(feed.begin() + 1, feed.end());
            double sum = 0;
            for (double v : zr) sum += v;
            for (double& v : zr) v /= sum;
            for (double p : pressures) {
                ThermoState st = EngineState(s);
                double t0 = 0;
                const std::vector<double> none;
                const float T = thermo::CalcTFromPEta(st, p, 1.0, feed, t0, none);
                const double ref = RefDewT(m, p, zr, T);
                char what[200];
                std::snprintf(what, sizeof what, "%s p %g z1 %.17g%s", s.name.c_str(), p, z[0],
                              single ? " (32-bit)" : "");
                Judge(
                    rep, "T(p, eta 1)", T, ref, ref > 0 && IsLiquid(m, ref, p, zr),
                    ref > 0 && IncipientLighter(m, M, ref, p, ref * (1 - 1e-5), p, zr),
                    [&](double u) { return Unstable(m, u * (1 + 1e-5), p, zr); }, what);
            }
            // The other path at the state one path found: where the
            // reference has the same point, both answer alike.
            for (double p : pressures) {
                ThermoState st = EngineState(s);
                double t0 = 0;
                const float T = thermo::CalcTFromPEta(st, p, 1.0, feed, t0, {});
                if (!(T > 0)) continue;
                const float pd = thermo::CalcPFromTEta(st, T, 1.0, feed);
                const double ref = RefDewP(m, T, zr, pd, s.pBottom);
                char what[200];
                std::snprintf(what, sizeof what, "%s at T(p %g, eta 1) %.9g z1 %.17g%s",
                              s.name.c_str(), p, T, z[0], single ? " (32-bit)" : "");
                Judge(
                    rep, "p(T, eta 1)", pd, ref, ref > 0 && IsLiquid(m, T, ref, zr),
                    ref > 0 && IncipientLighter(m, M, T, ref, T, ref * (1 + 1e-5), zr),
                    [&](double u) { return Unstable(m, T, u * (1 - 1e-5), zr); }, what);
                if (ref > 0 && std::fabs(ref - p) <= 2e-6 * p && !(std::fabs(pd - p) <= 2e-6 * p))
                    rep.Count("paths apart", what);
            }
            for (double T : temperatures) {
                ThermoState st = EngineState(s);
                const float p = thermo::CalcPFromTEta(st, T, 1.0, feed);
                const double ref = RefDewP(m, T, zr, p, s.pBottom);
                char what[200];
                std::snprintf(what, sizeof what, "%s T %g z1 %.17g%s", s.name.c_str(), T, z[0],
                              single ? " (32-bit)" : "");
                Judge(
                    rep, "p(T, eta 1)", p, ref, ref > 0 && IsLiquid(m, T, ref, zr),
                    ref > 0 && IncipientLighter(m, M, T, ref, T, ref * (1 + 1e-5), zr),
                    [&](double u) { return Unstable(m, T, u * (1 - 1e-5), zr); }, what);
            }
        }
    }
}

std::vector<std::vector<double>> Binary(const std::vector<double>& y1) {
    std::vector<std::vector<double>> v;
    for (double y : y1) v.push_back({y, 1 - y});
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    static const char* kUsage = "sweep_phiphi_dew [--list N]\n";
    tools::UsageOnRequest(argc, argv, kUsage);
    Report rep;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0 && i + 1 < argc)
            rep.list = std::atoi(argv[++i]);
        else
            tools::RefuseArguments("unknown argument", kUsage);
    }
    const std::vector<std::vector<double>> k0{{0, 0}, {0, 0}};
    auto kij = [](double k) { return std::vector<std::vector<double>>{{0, k}, {k, 0}}; };
    for (bool pr : {true, false}) {
        const std::string eos = pr ? " PR" : " SRK";
        // CO2 with aromatics.
        for (const auto& [c, k] : {std::pair{kBenzene, 0.077}, std::pair{kToluene, 0.1}})
            Run(rep, {std::string("CO2-") + c.name + eos, pr, {kCO2, c}, kij(k)},
                Binary({0.3, 0.5, 0.6, 0.7, 0.8, 0.9, 0.918819, 0.95, 0.99}),
                {1000, 3000, 5000, 8000, 10000, 12104.52}, {280, 300, 320, 350, 375, 400});
        // Methane with n-decane and a four-component gas.
        Run(rep, {"methane-n-decane" + eos, pr, {kMethane, kDecane}, k0},
            Binary({0.9, 0.95, 0.99, 0.999, 0.9999, 0.99999, 0.99999290695577525}),
            {1000, 3000, 10000}, {250, 260, 280, 300, 311, 344});
        // Dense feeds rich in methane at high pressure.
        Run(rep, {"methane-n-decane dense" + eos, pr, {kMethane, kDecane}, k0},
            Binary({0.7, 0.8, 0.85, 0.9}), {15000, 19449.5, 25000, 28301.16, 30970.37}, {});
        {
            std::vector<std::vector<double>> gas;
            for (double dec : {1e-3, 1e-4, 1e-5}) {
                const double r = 1 - dec;
                gas.push_back({0.9 * r, 0.06 * r, 0.04 * r, dec});
            }
            std::vector<std::vector<double>> k4(4, std::vector<double>(4, 0.0));
            Run(rep, {"methane-ethane-propane-n-decane" + eos, pr,
                      {kMethane, kEthane, kPropane, kDecane}, k4},
                gas, {1000, 5000}, {250, 280, 311});
        }
        // Gases over a trace of a heavy alkane: at these isotherms the
        // vapour condenses at 1e-7 to 1e-4 kPa (methane, N2) or at some kPa
        // (CO2 above its critical temperature), and is two-phase from there
        // up to an upper dew point at some MPa.
        for (const auto& [c, k] : {std::pair{kMethane, 0.05}, std::pair{kNitrogen, 0.11}})
            Run(rep,
                {c.name + std::string("-n-hexadecane") + eos, pr, {c, kHexadecane}, kij(k), 1e-10},
                Binary({0.9, 0.95}), {}, {220, 226.0675, 230, 240, 250.578721});
        Run(rep, {"CO2-n-decane" + eos, pr, {kCO2, kDecane}, kij(0.114)}, Binary({0.95, 0.97}), {},
            {310, 312.82364, 315, 318, 320});
        Run(rep, {"CO2-n-hexadecane" + eos, pr, {kCO2, kHexadecane}, kij(0.1)}, Binary({0.99}), {},
            {305.1, 307.6, 309});
        // Water with organics and gases.
        const std::vector<double> organic{0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95};
        Run(rep, {"water-toluene" + eos, pr, {kWater, kToluene}, k0}, Binary(organic),
            {50, 101.325, 200, 500, 1000, 2000}, {290, 300, 325, 350, 375, 400, 450});
        Run(rep, {"water-n-hexane" + eos, pr, {kWater, kHexane}, k0}, Binary(organic),
            {50, 101.325, 200, 500, 1000, 2000}, {290, 300, 325, 350, 375, 400, 450});
        const std::vector<double> wet{0.001, 0.002, 0.003, 0.005, 0.01, 0.02, 0.03, 0.05, 0.1};
        Run(rep, {"water-methane kij 0.5" + eos, pr, {kWater, kMethane}, kij(0.5)}, Binary(wet),
            {101.325, 500, 1000, 2000, 5000},
            {280, 300, 325, 350, 400});
        Run(rep, {"water-methane" + eos, pr, {kWater, kMethane}, k0}, Binary(wet),
            {101.325, 500, 1000, 2000, 5000},
            {280, 300, 325, 350, 400});
        Run(rep, {"water-N2" + eos, pr, {kWater, kNitrogen}, k0}, Binary(wet),
            {101.325, 500, 1000, 2000, 5000},
            {280, 300, 325, 350, 400});
        Run(rep, {"water-O2" + eos, pr, {kWater, kOxygen}, k0}, Binary(wet),
            {101.325, 500, 1000, 2000, 5000},
            {280, 300, 325, 350, 400});
    }
    std::printf("%ld cases, %ld faults\n", rep.cases, rep.faults);
    for (const auto& [kind, count] : rep.kinds) {
        std::printf("  %-30s %ld\n", kind.c_str(), count);
        for (const std::string& e : rep.examples[kind]) std::printf("      %s\n", e.c_str());
    }
    return rep.faults > 0 ? 1 : 0;
}
