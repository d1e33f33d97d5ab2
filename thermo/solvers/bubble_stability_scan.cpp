// Bubble temperature of a binary liquid from the changes of its stability
// along T at fixed p. At a bubble point the liquid is the end of a tie line
// of the common tangent of g(x): on one side of it the tangent-plane test
// of the liquid finds a trial phase below its plane, on the other none. So
// every bubble point is a change of the test's answer along T, whether or
// not a line of bubble points from low pressure or from a critical point
// reaches it (a branch of two dense fluids). The test on a scan in T
// (PhaseUnstable, several trials, after the quick screen of g's curve),
// each change bisected and settled by Newton with exact derivatives from
// the trial below the plane (BubbleAtStabilityChange), the incipient phase
// a vapour (also the less packed of two dense fluids above a component's
// Tc) and the liquid stable at the point. The scan starts at the lower Tc:
// below it the lines from low pressure hold the vapours that form.
#include "bubble_stability_scan.h"

#include <algorithm>
#include <cmath>

#include "bubble_search.h"
#include "solvers.h"

namespace thermo::solverdetail {

double BubbleTByStabilityScan(ThermoState& st, const std::vector<double>& x, double p,
                              std::vector<double>& K, double& VL, double& VV) {
    constexpr double kStep = 1.04, kToTc = 1.1;
    const int n = st.mix.NumComponents;
    if (n != 2 || st.models.PhiPhiConcept == 0 || static_cast<int>(x.size()) <= n || !(x[1] > 0) ||
        !(x[2] > 0) || !(p > 0))
        return 0;
    const double tc1 = st.mix.CriticalTemperature[1], tc2 = st.mix.CriticalTemperature[2];
    const double tLo = std::min(tc1, tc2), tHi = kToTc * std::max(tc1, tc2);
    if (!(tLo > 0) || !(tHi > tLo)) return 0;
    struct Change {
        double stable, unstable;
    };
    // (The quick screen first, unless the liquid was unstable at the T
    // before: where g(x) is convex everywhere it is stable without the full
    // test.)
    auto unstableAt = [&](double T, bool screen) {
        return !(screen && PhaseStableByCurve(st, T, p, x)) && PhaseUnstable(st, T, p, x, false);
    };
    std::vector<Change> onHeating, onCooling;
    double tPrev = tLo;
    bool unstablePrev = unstableAt(tPrev, true);
    for (double T = tLo * kStep; T <= tHi * kStep; T *= kStep) {
        const bool unstable = unstableAt(T, !unstablePrev);
        if (unstable && !unstablePrev) onHeating.push_back({tPrev, T});
        if (!unstable && unstablePrev) onCooling.push_back({T, tPrev});
        tPrev = T;
        unstablePrev = unstable;
    }
    std::reverse(onCooling.begin(), onCooling.end());
    for (const std::vector<Change>* list : {&onHeating, &onCooling})
        for (const Change& c : *list) {
            const double T =
                BubbleAtStabilityChange(st, x, true, p, c.stable, c.unstable, K, VL, VV, true);
            if (T > 0) return T;
        }
    return 0;
}

}  // namespace thermo::solverdetail
