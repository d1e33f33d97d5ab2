// The quick screen of a binary's stability by the curve of its Gibbs energy
// (PhaseStableByCurve) against the full tangent-plane test (run by hand;
// not part of the tests): binaries of gases, hydrocarbons and water under
// PR and SRK with kij from 0 to 0.5, the feed (32-bit) at temperatures from
// 20 K to 1.5 times the highest critical temperature and pressures from
// 1 Pa to 100 MPa (45 and 25 of them; --fine 131 and 73). A fault is a
// state the curve proves stable where the tangent-plane test finds the
// feed unstable (on both roots, as the envelope asks it), or (but with
// --fine) the tangent-plane scan of the reference's textbook cubic does,
// but for a liquid (the trial or the feed itself) whose root the engine's
// cubic does not find (then the engine's test has no such phase either:
// counted apart). Counts; ends
// with 1 on a fault.
//
//   sweep_stability_screen [--fine] [--list N]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../thermo/tests/phiphi_binary_state.h"
#include "../../thermo/tests/stability_scan_reference.h"
#include "../usage.h"
#include "thermo/eos/eos.h"
#include "thermo/solvers/solvers.h"

namespace {

const char* const kUsage =
    "usage: sweep_stability_screen [--fine] [--list N]\n"
    "  the curve of the Gibbs energy against the tangent-plane test over binaries,\n"
    "  temperatures, pressures and feeds (--fine: a grid three times as dense);\n"
    "  lists up to N faults (default 5)\n";

struct Comp {
    const char* name;
    double Tc, pc, omega;
};

const Comp kN2{"N2", 126.2, 3398, 0.037}, kMethane{"methane", 190.56, 4599, 0.011},
    kEthane{"ethane", 305.32, 4872, 0.099}, kPropane{"propane", 369.83, 4248, 0.152},
    kButane{"n-butane", 425.12, 3796, 0.2}, kHexane{"n-hexane", 507.6, 3025, 0.301},
    kDecane{"n-decane", 617.7, 2110, 0.49}, kTridecane{"n-tridecane", 675, 1680, 0.618},
    kCO2{"CO2", 304.12, 7374, 0.225}, kWater{"water", 647.1, 22064, 0.345};

struct Pair {
    Comp a, b;
};

const Pair kPairs[] = {{kMethane, kButane}, {kMethane, kPropane}, {kN2, kMethane},
                       {kEthane, kDecane},  {kCO2, kDecane},      {kN2, kHexane},
                       {kMethane, kHexane}, {kCO2, kTridecane},   {kWater, kHexane},
                       {kWater, kMethane},  {kCO2, kWater},       {kN2, kDecane},
                       {kCO2, kEthane},     {kEthane, kPropane}};

// Whether the engine's cubic has a liquid-like root (volume below twice
// the co-volume) for the phase w2 at T and p.
bool LiquidRoot(thermo::ThermoState& st, double T, double p, double w2) {
    thermo::Matrix<double> X;
    X.resize(2, 1);
    X(1, 0) = X(1, 1) = 1 - w2;
    X(2, 0) = X(2, 1) = w2;
    const thermo::ModelState& m = st.models;
    std::vector<double> ln;
    double V = 0;
    if (thermo::EosPhaseLnFugacity(st, X, T, p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, 2,
                                   0, V, ln) != 0)
        return false;
    const double b = (1 - w2) * st.work.EosB0[1] + w2 * st.work.EosB0[2];
    return V < 2 * b;
}

}  // namespace

int main(int argc, char** argv) {
    tools::UsageOnRequest(argc, argv, kUsage);
    int list = 5, temperatures = 44, pressures = 24;
    bool fine = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fine") == 0)
            fine = true, temperatures = 130, pressures = 72;
        else if (std::strcmp(argv[i], "--list") == 0 && i + 1 < argc)
            list = std::atoi(argv[++i]);
        else
            tools::RefuseArguments((std::string("unknown argument: ") + argv[i]).c_str(), kUsage);
    }
    long states = 0, passed = 0, stable = 0, faults = 0, referenceFaults = 0, lostRoot = 0;
    for (const Pair& pair : kPairs)
        for (const bool pr : {true, false})
            for (const double kij : {0.0, 0.13, 0.2, 0.5}) {
                thermo::ThermoState st =
                    phiphitest::BinaryState(pr, {pair.a.Tc, pair.a.pc, pair.a.omega},
                                            {pair.b.Tc, pair.b.pc, pair.b.omega}, kij);
                const cubicref::Mixture ref = phiphitest::ReferenceOf(st);
                const double tMax = 1.5 * st.mix.TcMax;
                for (int it = 0; it <= temperatures; ++it) {
                    const double T =
                        20 * std::pow(tMax / 20, it / static_cast<double>(temperatures));
                    for (int ip = 0; ip <= pressures; ++ip) {
                        const double p = 1e-3 * std::pow(1e8, ip / static_cast<double>(pressures));
                        for (const double z1 :
                             {1e-4, 0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99, 0.9999}) {
                            const float z2 = static_cast<float>(1 - z1);
                            const std::vector<double> z{0, static_cast<float>(z1), z2};
                            ++states;
                            const bool curve = thermo::PhaseStableByCurve(st, T, p, z);
                            // (The curve proves a phase with one root only: liquid
                            // and vapour root are one.)
                            const bool unstable = thermo::PhaseUnstable(st, T, p, z, false) &&
                                                  thermo::PhaseUnstable(st, T, p, z, true);
                            if (!unstable) ++stable;
                            if (!curve) continue;
                            ++passed;
                            const scanref::Tpd t =
                                fine ? scanref::Tpd{} : scanref::FeedTpd(ref, T, p, z2);
                            bool refUnstable = !fine && scanref::Unstable(t, z2);
                            if (refUnstable && ((!t.vapour && !LiquidRoot(st, T, p, t.w2)) ||
                                                (!scanref::VapourRootLower(ref, T, p, z2) &&
                                                 !LiquidRoot(st, T, p, z2)))) {
                                ++lostRoot;
                                refUnstable = false;
                            }
                            faults += unstable ? 1 : 0;
                            referenceFaults += refUnstable ? 1 : 0;
                            if ((unstable || refUnstable) && list-- > 0)
                                std::printf(
                                    "fault%s: %s/%s %s kij %.2f T %.6g K p %.6g kPa z1 %g\n",
                                    refUnstable ? " (reference)" : "", pair.a.name, pair.b.name,
                                    pr ? "PR" : "SRK", kij, T, p, z1);
                        }
                    }
                }
            }
    std::printf("states %ld, stable by the tangent plane %ld, proved by the curve %ld\n", states,
                stable, passed);
    std::printf("faults: unstable by the tangent-plane test %ld, by the reference's scan %ld\n",
                faults, referenceFaults);
    std::printf("unstable by the reference's scan on a liquid root the engine's cubic lacks: %ld\n",
                lostRoot);
    return faults + referenceFaults > 0 ? 1 : 0;
}
