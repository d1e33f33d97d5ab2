// Round trips of the phi-phi paths up to the mixture critical point (run by
// hand; not part of the tests), over binaries of light gases and
// hydrocarbons with heavier hydrocarbons and a three-component liquid, each
// liquid or feed exact and as the windows keep it (32-bit):
//   bubble   BubblePointP of the liquid x at T on a grid, its pressure p
//            asked back of BubblePointT and of T(p, eta 0): each must
//            answer, both the same temperature, T itself or (where the
//            liquid at T boils on cooling, its bubble pressure falling with
//            T) a lower one where the liquid boils on heating;
//   flash    the flash of a feed at T and p on a grid, its eta(V) asked back
//            of p(T, eta) and T(p, eta): each must answer, a pressure or
//            temperature where the flash gives that eta(V) again.
// An answer missing is checked by an independent solve (binaries: the
// textbook cubic of cubic_reference.h, Newton on equal fugacities from the
// engine's state, and the feed's stability beside it; the flash: the
// textbook flash at T and p): "missing" where that state exists, else
// "none confirmed". Counts per kind; ends with 1 on a fault.
//
//   sweep_critical_round_trip [--list N]
#include "round_trip.h"

namespace {

using namespace roundtrip;

const std::vector<System> kSystems = {
    {"propane/n-octane SRK", false, {kPropane, kOctane}, {0}},
    {"ethane/n-heptane PR 0.01", true, {kEthane, kHeptane}, {0.01}},
    {"N2/methane PR 0.0311", true, {kN2, kMethane}, {0.0311}},
    {"CO2/cyclohexane PR 0.105", true, {kCO2, kCyclohexane}, {0.105}},
    {"methane/n-butane SRK", false, {kMethane, kButane}, {0}},
    {"ethane/n-decane PR", true, {kEthane, kDecane}, {0}},
    {"CO2/n-decane PR 0.114", true, {kCO2, kDecane}, {0.114}},
    {"methane/propane PR 0.014", true, {kMethane, kPropane}, {0.014}},
    {"propane/n-pentane/n-octane PR", true, {kPropane, kPentane, kOctane}, {0}},
};

Grid MakeGrid() {
    Grid g;
    for (int k = 0; k < 25; ++k) g.liquids[0].push_back({0.02 + 0.04 * k, 0.98 - 0.04 * k});
    g.liquids[1] = {
        {0.3, 0.3, 0.4}, {0.5, 0.2, 0.3}, {0.2, 0.5, 0.3}, {0.1, 0.2, 0.7}, {0.6, 0.3, 0.1}};
    for (int k = 1; k <= 9; ++k) g.feeds[0].push_back({0.1 * k, 1 - 0.1 * k});
    g.feeds[1] = {{0.3, 0.3, 0.4}, {0.6, 0.3, 0.1}};
    g.temperatures = 10;
    g.pressures = 10;
    g.tLow = 0.7;
    g.pLowOfPc = 0.05;
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage = Usage("sweep_critical_round_trip");
    return RunRoundTrips(argc, argv, usage.c_str(), kSystems, MakeGrid());
}
