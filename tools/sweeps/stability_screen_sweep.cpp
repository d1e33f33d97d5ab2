// The quick proof of a binary's stability by the curve of its Gibbs energy
// (PhaseStableByCurve) against the full tangent-plane test (run by hand;
// not part of the tests): binaries of gases, hydrocarbons and water under
// PR and SRK with kij from 0 to 0.5, the feed (32-bit) at temperatures from
// 20 K to 1.5 times the highest critical temperature and pressures from
// 1 Pa to 100 MPa (45 and 25 of them, with --fine 131 and 73). A fault is a state the curve calls
// stable where the tangent-plane test finds the feed unstable on both roots (the use the envelope
// makes of it), or on its root of lower Gibbs energy. Counts; ends with 1 on a fault.
//
//   sweep_stability_screen [--fine] [--list N]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../thermo/tests/phiphi_binary_state.h"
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

}  // namespace

int main(int argc, char** argv) {
    tools::UsageOnRequest(argc, argv, kUsage);
    int list = 5, temperatures = 44, pressures = 24;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fine") == 0)
            temperatures = 130, pressures = 72;
        else if (std::strcmp(argv[i], "--list") == 0 && i + 1 < argc)
            list = std::atoi(argv[++i]);
        else
            tools::RefuseArguments((std::string("unknown argument: ") + argv[i]).c_str(), kUsage);
    }
    long states = 0, passed = 0, stable = 0, faults = 0, lowerFaults = 0;
    for (const Pair& pair : kPairs)
        for (const bool pr : {true, false})
            for (const double kij : {0.0, 0.13, 0.2, 0.5}) {
                thermo::ThermoState st =
                    phiphitest::BinaryState(pr, {pair.a.Tc, pair.a.pc, pair.a.omega},
                                            {pair.b.Tc, pair.b.pc, pair.b.omega}, kij);
                const double tMax = 1.5 * st.mix.TcMax;
                for (int it = 0; it <= temperatures; ++it) {
                    const double T =
                        20 * std::pow(tMax / 20, it / static_cast<double>(temperatures));
                    for (int ip = 0; ip <= pressures; ++ip) {
                        const double p = 1e-3 * std::pow(1e8, ip / static_cast<double>(pressures));
                        for (const double z1 :
                             {1e-4, 0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99, 0.9999}) {
                            const std::vector<double> z{0, static_cast<float>(z1),
                                                        static_cast<float>(1 - z1)};
                            ++states;
                            const bool curve = thermo::PhaseStableByCurve(st, T, p, z);
                            const bool liquid = thermo::PhaseUnstable(st, T, p, z, false);
                            const bool vapour = thermo::PhaseUnstable(st, T, p, z, true);
                            if (!liquid || !vapour) ++stable;
                            if (!curve) continue;
                            ++passed;
                            // The root of lower Gibbs energy: the liquid's unless
                            // the vapour's is lower.
                            std::vector<double> ln;
                            thermo::Matrix<double> X;
                            X.resize(2, 1);
                            X(1, 0) = z[1];
                            X(2, 0) = z[2];
                            double V = 0;
                            int root = 0;
                            const thermo::ModelState& m = st.models;
                            thermo::EosLowerGibbsLnFugacity(st, X, T, p, m.EosCode,
                                                            m.MixingRuleCode, m.GeRuleModelCode, 2,
                                                            V, root, ln);
                            const bool lower = root == 0 ? liquid : vapour;
                            if (liquid && vapour) ++faults;
                            if (lower) ++lowerFaults;
                            if ((lower || (liquid && vapour)) && list-- > 0)
                                std::printf("fault: %s/%s %s kij %.2f T %.6g K p %.6g kPa z1 %g\n",
                                            pair.a.name, pair.b.name, pr ? "PR" : "SRK", kij, T, p,
                                            z1);
                        }
                    }
                }
            }
    std::printf("states %ld, stable by the tangent plane %ld, proved by the curve %ld\n", states,
                stable, passed);
    std::printf("faults: unstable on both roots %ld, on the lower root %ld\n", faults, lowerFaults);
    return faults + lowerFaults > 0 ? 1 : 0;
}
