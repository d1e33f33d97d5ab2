// The phi-phi paths beside and away from the mixture critical point over
// binaries of light gases, CO2 and N2 with hydrocarbons up to n-C16, three
// ternaries and two quaternaries, PR and SRK (run by hand; not part of the
// tests), each liquid or feed exact and as the windows keep it (32-bit):
//   bubble   BubblePointP of the liquid x at T on a grid, its pressure p
//            asked back of BubblePointT and of T(p, eta 0);
//   flash    the flash of a feed at T and p on a grid from 1e-4 kPa to
//            twice the largest critical pressure, its eta(V) asked back of
//            p(T, eta) and T(p, eta): each must answer, a pressure or
//            temperature where the flash gives that eta(V) again.
// A missing answer of a binary is checked by the textbook flash at T and p
// (cubic_reference.h): "missing" where that split exists, else "none
// confirmed"; of a larger mixture the engine's checked split is the state.
// Counts per kind; ends with 1 on a fault.
//
//   sweep_envelope_lines [--list N]
#include "round_trip.h"

namespace {

using namespace roundtrip;

const std::vector<System> kSystems = {
    {"C1/nC6 PR 0.03", true, {kMethane, kHexane}, {0.03}},
    {"C1/nC6 SRK 0.03", false, {kMethane, kHexane}, {0.03}},
    {"CO2/C3 PR 0.13", true, {kCO2, kPropane}, {0.13}},
    {"CO2/C3 SRK 0.13", false, {kCO2, kPropane}, {0.13}},
    {"N2/C2 PR 0.05", true, {kN2, kEthane}, {0.05}},
    {"C1/CO2 SRK 0.09", false, {kMethane, kCO2}, {0.09}},
    {"C1/CO2 PR 0.09", true, {kMethane, kCO2}, {0.09}},
    {"C3/nC10 PR", true, {kPropane, kDecane}, {0}},
    {"CO2/nC16 PR 0.1", true, {kCO2, kHexadecane}, {0.1}},
    {"C1/nC8 PR 0.04", true, {kMethane, kOctane}, {0.04}},
    {"C1/nC8 SRK 0.04", false, {kMethane, kOctane}, {0.04}},
    {"N2/nC4 PR 0.08", true, {kN2, kButane}, {0.08}},
    {"C2/nC10 SRK", false, {kEthane, kDecane}, {0}},
    {"N2/C1 PR 0.03", true, {kN2, kMethane}, {0.03}},
    {"C2/C3/nC4 PR", true, {kEthane, kPropane, kButane}, {0.001, 0.01, 0.003}},
    {"C1/C3/nC10 SRK", false, {kMethane, kPropane, kDecane}, {0.01, 0.04, 0}},
    {"CO2/C1/nC6 PR", true, {kCO2, kMethane, kHexane}, {0.09, 0.12, 0.03}},
    {"C1/C2/nC5/nC10 PR",
     true,
     {kMethane, kEthane, kPentane, kDecane},
     {0, 0.03, 0.04, 0.01, 0.01, 0}},
    {"N2/C1/C3/nC6 SRK",
     false,
     {kN2, kMethane, kPropane, kHexane},
     {0.03, 0.08, 0.1, 0.01, 0.03, 0}},
};

Grid MakeGrid() {
    Grid g;
    for (int k = 0; k < 13; ++k) g.liquids[0].push_back({0.02 + 0.08 * k, 0.98 - 0.08 * k});
    g.liquids[1] = {
        {0.3, 0.3, 0.4}, {0.5, 0.2, 0.3}, {0.2, 0.5, 0.3}, {0.1, 0.2, 0.7}, {0.6, 0.3, 0.1}};
    g.liquids[2] = {{0.5, 0.2, 0.2, 0.1}, {0.25, 0.25, 0.25, 0.25}, {0.1, 0.2, 0.3, 0.4}};
    for (double z1 : {0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95}) g.feeds[0].push_back({z1, 1 - z1});
    g.feeds[1] = {{0.3, 0.3, 0.4}, {0.6, 0.3, 0.1}};
    g.feeds[2] = {{0.5, 0.2, 0.2, 0.1}, {0.25, 0.25, 0.25, 0.25}};
    g.temperatures = 14;
    g.pressures = 16;
    g.tLow = 0.6;
    g.pLow = 1e-4;
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage = Usage("sweep_envelope_lines");
    return RunRoundTrips(argc, argv, usage.c_str(), kSystems, MakeGrid());
}
