#pragma once
// Round trips of the phi-phi paths up to the mixture critical point, for
// the sweeps run by hand (not part of the tests): each liquid or feed exact
// and as the windows keep it (32-bit);
//   bubble   BubblePointP of a liquid at T on a grid, its bubble pressure
//            asked back of BubblePointT and of T(p, eta 0);
//   flash    the flash of a feed at T and p on a grid, its eta(V) asked back
//            of p(T, eta) and T(p, eta): each must answer, a pressure or
//            temperature where the flash gives the same eta(V).
// A missing answer of a binary is checked by an independent solve (the
// textbook cubic of cubic_reference.h): "missing" where that state exists
// (a bubble point where the liquid boils on heating or on cooling; a flash
// the reference settles, or the engine's split its equations and scan
// hold), else "none confirmed". Counts per kind; ends with 1 on a fault.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../../thermo/tests/phiphi_binary_state.h"
#include "../../thermo/tests/stability_scan_reference.h"
#include "../usage.h"
#include "thermo/eos/eos.h"
#include "thermo/solvers/solvers.h"

namespace roundtrip {

using thermo::ThermoState;

struct Comp {
    double Tc, pc, omega, M;
};

struct System {
    const char* name;
    bool pr;
    std::vector<Comp> comps;
    std::vector<double> kij;  // by pair: 12, 13, ..., 1n, 23, ...
};

// Critical data (K, kPa, acentric factor) and molar masses of a textbook table.
inline const Comp kN2{126.2, 3398, 0.037, 28.013}, kMethane{190.56, 4599, 0.011, 16.043},
    kEthane{305.32, 4872, 0.099, 30.07}, kPropane{369.83, 4248, 0.152, 44.097},
    kButane{425.12, 3796, 0.2, 58.12}, kPentane{469.7, 3370, 0.252, 72.15},
    kHexane{507.6, 3025, 0.301, 86.18}, kHeptane{540.2, 2740, 0.35, 100.2},
    kOctane{568.7, 2490, 0.399, 114.23}, kDecane{617.7, 2110, 0.49, 142.285},
    kHexadecane{723.0, 1400, 0.718, 226.44}, kCO2{304.12, 7374, 0.225, 44.01},
    kCyclohexane{553.5, 4073, 0.211, 84.16};

// The usage of a round-trip sweep named program.
inline std::string Usage(const char* program) {
    return std::string("usage: ") + program +
           " [--list N]\n"
           "  round trips BubblePointP -> BubblePointT / T(p, eta 0) and flash -> p(T, eta) /\n"
           "  T(p, eta) up to the mixture critical point; lists up to N cases of each fault\n"
           "  kind (default 5)\n";
}

// Where the round trips go: the liquids and feeds by size (2, 3, 4 or
// more components), the flash's grid of temperatures from tLow of the
// lowest Tc to the highest, and of pressures from pLow (else pLowOfPc of
// the lowest pc) to twice the highest pc.
struct Grid {
    std::vector<std::vector<double>> liquids[3], feeds[3];
    int temperatures = 0, pressures = 0;
    double tLow = 0, pLow = 0, pLowOfPc = 0;
};

inline std::vector<std::vector<double>> KijMatrix(const System& s) {
    const std::size_t n = s.comps.size();
    std::vector<std::vector<double>> k(n, std::vector<double>(n, 0.0));
    std::size_t m = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j, ++m)
            k[i][j] = k[j][i] = m < s.kij.size() ? s.kij[m] : 0.0;
    return k;
}

inline ThermoState State(const System& s) {
    std::vector<cubicref::Comp> comps;
    std::vector<double> masses;
    for (const Comp& c : s.comps) {
        comps.push_back({c.Tc, c.pc, c.omega});
        masses.push_back(c.M);
    }
    return phiphitest::MixtureState(s.pr, comps, KijMatrix(s), masses);
}

// The reference cubic of a binary with the engine's 32-bit critical data.
inline cubicref::Mixture Reference(const System& s) {
    cubicref::Mixture m;
    m.pr = s.pr;
    for (const Comp& c : s.comps)
        m.comps.push_back(
            {static_cast<float>(c.Tc), static_cast<float>(c.pc), static_cast<float>(c.omega)});
    m.kij = KijMatrix(s);
    return m;
}

// The composition exact (1-based, element 0 unused) and as 32-bit amounts.
inline std::vector<std::vector<double>> ExactAndSingle(const std::vector<double>& z) {
    std::vector<double> e{0.0}, f{0.0};
    double s = 0;
    for (double v : z) {
        e.push_back(v);
        s += static_cast<float>(v);
    }
    for (double v : z) f.push_back(static_cast<float>(v) / s);
    return {e, f};
}

struct Counts {
    std::map<std::string, long> n;
    std::map<std::string, std::vector<std::string>> listed;
    std::size_t list = 5;
    void Add(const std::string& kind, const std::string& what = "") {
        ++n[kind];
        if (!what.empty() && listed[kind].size() < list) listed[kind].push_back(what);
    }
};

inline bool IsFault(const std::string& kind) { return kind.rfind("fault:", 0) == 0; }

inline std::string Fmt(const char* f, double a, double b, double c, double d) {
    char buf[256];
    std::snprintf(buf, sizeof buf, f, a, b, c, d);
    return buf;
}

// Binary: whether the liquid x2 at p boils on heating at T: the reference's
// bubble point from (T, y2) settles beside T, the liquid stable 0.02 K
// below it and unstable 0.25 K above.
inline bool ReferenceBoilsOnHeating(const cubicref::Mixture& m, double p, double x2, double T,
                                    double y2, double& Tref) {
    binref::State s{T, p, x2, y2};
    if (!binref::Split(scanref::LnK(m), true, x2, 0.0, s) || !scanref::Distinct(s.y2, x2) ||
        !(std::fabs(s.T - T) < 0.5))
        return false;
    Tref = s.T;
    return !scanref::Unstable(scanref::FeedTpd(m, s.T - 0.02, p, x2), x2) &&
           scanref::Unstable(scanref::FeedTpd(m, s.T + 0.25, p, x2), x2);
}

// Binary: whether the liquid x2 at p boils on cooling at T: the reference's
// bubble point from (T, y2) settles beside T, the liquid stable 0.02 K above
// it and unstable 0.25 K below (where the engine's bubble pressures beside
// T do not tell which way pb(T) runs).
inline bool ReferenceBoilsOnCooling(const cubicref::Mixture& m, double p, double x2, double T,
                                    double y2) {
    binref::State s{T, p, x2, y2};
    if (!binref::Split(scanref::LnK(m), true, x2, 0.0, s) || !scanref::Distinct(s.y2, x2) ||
        !(std::fabs(s.T - T) < 0.5))
        return false;
    return !scanref::Unstable(scanref::FeedTpd(m, s.T + 0.02, p, x2), x2) &&
           scanref::Unstable(scanref::FeedTpd(m, s.T - 0.25, p, x2), x2);
}

// Binary: whether the engine's split of the flash (its work arrays' phases)
// holds for the reference: equal fugacities to 1e-9 and neither phase
// below the other's tangent plane by the scan (where the reference's own
// flash does not settle, as beside a gap of two dense fluids).
inline bool ReferenceHoldsSplit(const cubicref::Mixture& m, double T, double p,
                                const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() < 3 || y.size() < 3) return false;
    const std::vector<double> lx = scanref::LowerGibbs(m, T, p, x[2]),
                              ly = scanref::LowerGibbs(m, T, p, y[2]);
    for (int i = 0; i < 2; ++i)
        if (!(std::fabs(std::log(x[i + 1]) + lx[i] - std::log(y[i + 1]) - ly[i]) < 1e-9))
            return false;
    return scanref::Distinct(x[2], y[2]) &&
           !scanref::Unstable(scanref::FeedTpd(m, T, p, x[2]), x[2]);
}

inline void BubbleRoundTrip(const System& sys, const Grid& g, Counts& c) {
    const int n = static_cast<int>(sys.comps.size());
    double tcMin = HUGE_VAL, tcMax = 0;
    for (const Comp& k : sys.comps) {
        tcMin = std::min(tcMin, k.Tc);
        tcMax = std::max(tcMax, k.Tc);
    }
    const std::vector<std::vector<double>>& liquids = g.liquids[std::min(n, 4) - 2];
    const cubicref::Mixture ref = Reference(sys);
    const std::vector<double> none(static_cast<std::size_t>(n) + 1, 0.0);
    for (const std::vector<double>& xl : liquids)
        for (const std::vector<double>& x : ExactAndSingle(xl))
            for (int k = 0; k < 24; ++k) {
                const double T = 0.6 * tcMin + (0.999 * tcMax - 0.6 * tcMin) * k / 23;
                ThermoState st = State(sys);
                std::vector<double> g, vc, K;
                double VL = 0, VV = 0;
                const double p = thermo::BubblePointP(st, T, x, 0.0, none, g, vc, K, VL, VV);
                if (!(p > 0)) continue;
                std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
                double s = 0;
                for (int i = 1; i <= n; ++i) s += x[i] * K[i];
                for (int i = 1; i <= n; ++i) y[i] = x[i] * K[i] / s;
                c.Add("bubble: states");
                ThermoState s1 = State(sys), s2 = State(sys);
                double t = 0, t0 = 0;
                short warn = 0;
                std::vector<double> K1;
                const double Tb = thermo::BubblePointT(s1, p, x, t, none, warn, K1, VL, VV);
                const float Te = thermo::CalcTFromPEta(s2, p, 0, x, t0, none);
                const std::string what =
                    std::string(sys.name) +
                    Fmt(" x1 %.4f T %.6f p %.6f: BubblePointT %.6f", x[1], T, p, Tb) +
                    Fmt(" T(p, eta 0) %.6f", Te, 0, 0, 0);
                // At the top of the bubble pressure pb(T) is flat: two
                // temperatures whose bubble pressures are p to 1e-8 are one
                // state.
                auto pbAt = [&](double Tq) {
                    ThermoState sq = State(sys);
                    std::vector<double> gq, vq, Kq;
                    double vl = 0, vv = 0;
                    return thermo::BubblePointP(sq, Tq, x, p, none, gq, vq, Kq, vl, vv);
                };
                if (Tb > 0 && Te > 0 && std::fabs(Tb - Te) > 1e-4) {
                    if (std::fabs(pbAt(Tb) / p - 1) < 1e-8 && std::fabs(pbAt(Te) / p - 1) < 1e-8)
                        c.Add(
                            "bubble: one state at the top of pb(T) (answers apart by its flatness)",
                            what);
                    else
                        c.Add("fault: two answers", what);
                    continue;
                }
                // A liquid inside a gap of two liquids: T(p, eta 0) says so,
                // BubblePointT keeps the metastable point; the reference
                // sees the liquid unstable at T.
                if (Tb > 0 && Te == thermo::kFeedInMiscibilityGap) {
                    const bool split =
                        n != 2 || scanref::Unstable(scanref::FeedTpd(ref, T, p, x[2]), x[2]);
                    c.Add(split ? "bubble: liquid in a gap of two liquids (T(p, eta 0) -2)"
                                : "fault: gap not confirmed",
                          what);
                    continue;
                }
                if (Tb > 0 && Te > 0 && std::fabs(Tb - T) <= 1e-4) {
                    c.Add("bubble: answered at T");
                    continue;
                }
                // Where the bubble pressure falls with T the liquid boils on
                // cooling at T, on heating below it.
                ThermoState s3 = State(sys), s4 = State(sys);
                const double pLo = thermo::BubblePointP(s3, T - 0.01, x, p, none, g, vc, K, VL, VV);
                const double pHi = thermo::BubblePointP(s4, T + 0.01, x, p, none, g, vc, K, VL, VV);
                const bool falling = pLo > 0 && pHi > 0 && pHi < pLo;
                if (Tb > 0 && Te > 0) {
                    // Where the engine's bubble pressures beside T do not tell
                    // which way pb(T) runs (a short branch of two dense
                    // fluids), a binary's answer below T counts where the
                    // reference's liquid boils there, on heating or cooling.
                    const bool unknown = !(pLo > 0 && pHi > 0);
                    std::vector<double> yb(3, 0.0);
                    double sb = 0, Tref = 0;
                    for (int i = 1; i <= n && n == 2; ++i) sb += x[i] * K1[i];
                    for (int i = 1; i <= n && n == 2; ++i) yb[i] = x[i] * K1[i] / sb;
                    if (falling && Tb < T)
                        c.Add("bubble: boils on cooling at T, answered below");
                    else if (unknown && n == 2 && Tb < T &&
                             (ReferenceBoilsOnHeating(ref, p, x[2], Tb, yb[2], Tref) ||
                              ReferenceBoilsOnCooling(ref, p, x[2], Tb, yb[2])))
                        c.Add("bubble: pb beside T unknown, answered below where the reference's "
                              "liquid boils");
                    // The liquid boils on cooling at T and, heated on from T, boils
                    // again above it: the engine returns that root on heating.
                    else if (n == 2 && Tb > T && !(pHi > pLo && pLo > 0) &&
                             ReferenceBoilsOnHeating(ref, p, x[2], Tb, yb[2], Tref))
                        c.Add("bubble: boils on cooling at T, answered on heating above where the "
                              "reference's liquid boils on heating",
                              what);
                    // The liquid boils on heating at T and already below it: the
                    // engine returns the lower root, where heated it first boils.
                    else if (n == 2 && Tb < T && pHi > pLo && pLo > 0 &&
                             ReferenceBoilsOnHeating(ref, p, x[2], Tb, yb[2], Tref))
                        c.Add("bubble: boils on heating at T, answered on heating below where the "
                              "reference's liquid boils on heating",
                              what);
                    else
                        c.Add("fault: another temperature", what);
                    continue;
                }
                // Missing: does the state exist for the independent cubic?
                if (n != 2) {
                    c.Add(falling ? "fault: missing (on cooling at T)" : "fault: missing", what);
                    continue;
                }
                double Tref = 0;
                if (!falling && ReferenceBoilsOnHeating(ref, p, x[2], T, y[2], Tref))
                    c.Add("fault: missing", what + Fmt(" (reference %.6f)", Tref, 0, 0, 0));
                else if (falling || ReferenceBoilsOnCooling(ref, p, x[2], T, y[2]))
                    c.Add("fault: missing (on cooling at T)", what);
                else
                    c.Add("bubble: none confirmed", what);
            }
}

inline void FlashRoundTrip(const System& sys, const Grid& g, Counts& c) {
    const int n = static_cast<int>(sys.comps.size());
    double tcMin = HUGE_VAL, tcMax = 0, pcMin = HUGE_VAL, pcMax = 0;
    for (const Comp& k : sys.comps) {
        tcMin = std::min(tcMin, k.Tc);
        tcMax = std::max(tcMax, k.Tc);
        pcMin = std::min(pcMin, k.pc);
        pcMax = std::max(pcMax, k.pc);
    }
    const std::vector<std::vector<double>>& feeds = g.feeds[std::min(n, 4) - 2];
    const double pLo = g.pLow > 0 ? g.pLow : g.pLowOfPc * pcMin;
    const cubicref::Mixture ref = Reference(sys);
    const std::vector<double> none(static_cast<std::size_t>(n) + 1, 0.0);
    for (const std::vector<double>& zf : feeds)
        for (const std::vector<double>& z : ExactAndSingle(zf))
            for (int i = 0; i < g.temperatures; ++i)
                for (int j = 0; j < g.pressures; ++j) {
                    const double T = g.tLow * tcMin +
                                     (0.999 * tcMax - g.tLow * tcMin) * i / (g.temperatures - 1);
                    const double p = pLo * std::pow(2 * pcMax / pLo, j / (g.pressures - 1.0));
                    ThermoState st = State(sys);
                    const float eta = thermo::CalcEtaFromTP(st, T, p, z);
                    if (!(eta > 0 && eta < 1)) continue;
                    const std::vector<double> xf = st.work.LiquidComposition,
                                              yf = st.work.VapourComposition;
                    c.Add("flash: splits");
                    const std::string what =
                        std::string(sys.name) +
                        Fmt(" z1 %.4f T %.6f p %.6f eta %.9f", z[1], T, p, eta);
                    // The answer is one where the flash gives eta again (to
                    // 2e-6, or between its values at the 32-bit numbers
                    // beside the answer: near a critical point eta moves
                    // fast with T and p).
                    auto same = [&](float Ta, float pa) {
                        ThermoState sf = State(sys);
                        const float e = thermo::CalcEtaFromTP(sf, Ta, pa, z);
                        if (std::fabs(e - eta) < 2e-6) return true;
                        const bool byT = pa == static_cast<float>(p);
                        const float lo = byT ? std::nextafter(Ta, 0.0f) : std::nextafter(pa, 0.0f);
                        const float hi =
                            byT ? std::nextafter(Ta, 1e30f) : std::nextafter(pa, 1e30f);
                        ThermoState s1 = State(sys), s2 = State(sys);
                        const float e1 = byT ? thermo::CalcEtaFromTP(s1, lo, p, z)
                                             : thermo::CalcEtaFromTP(s1, T, lo, z);
                        const float e2 = byT ? thermo::CalcEtaFromTP(s2, hi, p, z)
                                             : thermo::CalcEtaFromTP(s2, T, hi, z);
                        return e1 > 0 && e2 > 0 && std::min(e1, e2) - 1e-7 <= eta &&
                               eta <= std::max(e1, e2) + 1e-7;
                    };
                    // A missing answer of a split the independent flash has too.
                    auto missing = [&](const char* path) {
                        double er = 0;
                        std::vector<double> xr, yr;
                        const bool exists =
                            n == 2 && ((cubicref::Flash(ref, T, p, {z[1], z[2]}, er, xr, yr) &&
                                        std::fabs(er - eta) < 1e-5) ||
                                       ReferenceHoldsSplit(ref, T, p, xf, yf));
                        c.Add(std::string(exists || n != 2 ? "fault: missing "
                                                           : "flash: none confirmed ") +
                                  path,
                              what);
                    };
                    ThermoState sp = State(sys);
                    const float pp = thermo::CalcPFromTEta(sp, T, eta, z);
                    if (!(pp > 0))
                        missing("p(T, eta)");
                    else if (std::fabs(pp / p - 1) < 1e-5 || same(T, pp))
                        c.Add("flash: p(T, eta) answered");
                    else
                        c.Add("fault: p(T, eta) elsewhere", what + Fmt(" -> %.6f", pp, 0, 0, 0));
                    ThermoState stt = State(sys);
                    double t0 = 0;
                    const float Tt = thermo::CalcTFromPEta(stt, p, eta, z, t0, none);
                    if (!(Tt > 0))
                        missing("T(p, eta)");
                    else if (std::fabs(Tt - T) < 1e-4 || same(Tt, p))
                        c.Add("flash: T(p, eta) answered");
                    else
                        c.Add("fault: T(p, eta) elsewhere", what + Fmt(" -> %.6f", Tt, 0, 0, 0));
                }
}

// The sweep of the systems on the grid, as a program's main: --list N.
inline int RunRoundTrips(int argc, char** argv, const char* usage,
                         const std::vector<System>& systems, const Grid& g) {
    tools::UsageOnRequest(argc, argv, usage);
    Counts c;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0 && i + 1 < argc) {
            c.list = static_cast<std::size_t>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            tools::RefuseArguments((std::string("argument not taken: ") + argv[i]).c_str(), usage);
        }
    }
    for (const System& s : systems) {
        Counts one;
        one.list = c.list;
        BubbleRoundTrip(s, g, one);
        FlashRoundTrip(s, g, one);
        std::printf("%s:", s.name);
        for (const auto& [kind, count] : one.n) {
            std::printf(" %s %ld;", kind.c_str(), count);
            c.n[kind] += count;
            for (const std::string& w : one.listed[kind])
                if (c.listed[kind].size() < c.list) c.listed[kind].push_back(w);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    bool fault = false;
    std::printf("total:\n");
    for (const auto& [kind, count] : c.n) {
        std::printf("  %s %ld\n", kind.c_str(), count);
        for (const std::string& w : c.listed[kind]) std::printf("    %s\n", w.c_str());
        fault = fault || (IsFault(kind) && count > 0);
    }
    return fault ? 1 : 0;
}

}  // namespace roundtrip
