// Sweep of the phi-phi bubble temperature beside the end of the bubble
// points (run by hand; not part of the tests): water (1) / p-xylene (2), PR
// and SRK, kij 0, critical data of the sample databank. For each isotherm
// 540 to 600 K (0.5 K) and liquid x1 0.1 to 0.99 (0.01) the engine's
// BubblePointP gives p; a liquid that splits there (tangent-plane grid of
// the independent cubic) is left out. BubblePointT at p must give the
// isotherm's T back, or a lower T with the same bubble pressure, or, where
// pb(T) falls through p at the isotherm (the liquid two-phase just below
// it), a higher T where pb(T) rises through p. Ends with 1 on a fault.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "../usage.h"
#include "common/testsupport/substances.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/phiphi_binary_state.h"

using namespace thermo;

namespace {

const cubicref::Comp kWater{cubicref::Stored(testsupport::kWater)},
    kXylene{cubicref::Stored(testsupport::kPXylene)};

// Smallest tangent-plane distance of trial phases from the liquid x1.
double MinTpd(const cubicref::Mixture& m, double T, double p, double x1) {
    const std::vector<double> l = m.LnPhi(T, p, {x1, 1 - x1}, false);
    const double d0 = std::log(x1) + l[0], d1 = std::log(1 - x1) + l[1];
    double least = INFINITY;
    for (int k = 1; k < 1000; ++k) {
        const double u = k / 1000.0;
        for (double w : {u, std::pow(10.0, -8 * u), 1 - std::pow(10.0, -8 * u)})
            for (bool vapour : {false, true}) {
                const std::vector<double> f = m.LnPhi(T, p, {w, 1 - w}, vapour);
                least = std::min(least, w * (std::log(w) + f[0] - d0) +
                                            (1 - w) * (std::log(1 - w) + f[1] - d1));
            }
    }
    return least;
}

double EngineBubbleP(bool pr, double T, const std::vector<double>& x) {
    ThermoState st = phiphitest::BinaryState(pr, kWater, kXylene);
    double VL = 0, VV = 0;
    return BubblePointP(st, T, x, 0.0, std::vector<double>(3, 0.0), st.work.Gamma,
                        st.work.VapourCorr, st.work.KValues, VL, VV);
}

}  // namespace

int main(int argc, char** argv) {
    tools::NoArguments(argc, argv,
                       "usage: sweep_water_xylene_bubble_t (no arguments; prints its counts)\n");
    int cases = 0, none = 0, splits = 0, same = 0, lower = 0, rising = 0, faults = 0;
    for (bool pr : {true, false}) {
        cubicref::Mixture m;
        m.pr = pr;
        m.comps = {kWater, kXylene};
        m.kij = {{0, 0}, {0, 0}};
        const char* eos = pr ? "PR" : "SRK";
        for (int i = 0; i <= 120; ++i) {
            const double T = 540 + 0.5 * i;
            for (int j = 0; j <= 89; ++j) {
                const double x1 = 0.1 + 0.01 * j;
                ++cases;
                const std::vector<double> x = {0, x1, 1 - x1};
                const double p = EngineBubbleP(pr, T, x);
                if (!(p > 0)) {
                    ++none;
                    continue;
                }
                if (MinTpd(m, T, p, x1) < -1e-9) {
                    ++splits;
                    continue;
                }
                ThermoState st = phiphitest::BinaryState(pr, kWater, kXylene);
                double t = 0, VL = 0, VV = 0;
                short warn = 0;
                const double Tb = BubblePointT(st, p, x, t, std::vector<double>(3, 0.0), warn,
                                               st.work.KValues, VL, VV);
                if (Tb > 0 && std::fabs(Tb - T) < 1e-3) {
                    ++same;
                    continue;
                }
                const double pb = Tb > 0 ? EngineBubbleP(pr, Tb, x) : 0;
                const bool onP = pb > 0 && std::fabs(pb / p - 1) < 1e-6;
                if (onP && Tb < T) {
                    ++lower;
                    continue;
                }
                // pb(T) falling through p at the isotherm, rising at Tb.
                const double below = EngineBubbleP(pr, T - 0.05, x);
                const double belowTb = onP ? EngineBubbleP(pr, Tb - 0.05, x) : 0;
                if (onP && Tb > T && below > p && belowTb > 0 && belowTb < p) {
                    ++rising;
                    continue;
                }
                ++faults;
                std::printf("fault %s T %.2f x1 %.3f p %.3f: BubblePointT %.4f, pb there %.3f\n",
                            eos, T, x1, p, Tb, pb);
            }
        }
    }
    std::printf("cases %d, no bubble pressure %d, liquid splits %d, T back %d, a lower T %d, "
                "the rise above a fall %d, faults %d\n",
                cases, none, splits, same, lower, rising, faults);
    return faults > 0 ? 1 : 0;
}
