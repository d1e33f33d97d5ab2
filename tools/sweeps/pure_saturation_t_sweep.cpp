// Sweep of the pure saturation temperature of the cubic equations of state
// (run by hand; not part of the tests): water, methanol, benzene, n-hexane
// and n-decane under PR and SRK at 400 pressures from 1e-5 pc to pc (both
// branches of the search), against the independent equal-fugacity solve
// of reference/saturation_reference.h. Counts the temperatures missing and
// those more than 1e-6 K off; ends with 1 when either is not 0.
//
//   sweep_pure_saturation_t [--list N]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../usage.h"
#include "thermo/eos/eos.h"
#include "thermo/tests/phiphi_binary_state.h"
#include "thermo/tests/reference/saturation_reference.h"

int main(int argc, char** argv) {
    static const char* kUsage = "usage: sweep_pure_saturation_t [--list N]\n";
    const int list = tools::ListArgument(argc, argv, kUsage);
    const struct {
        const char* name;
        testsupport::CriticalData d;
    } subs[] = {{"water", testsupport::kWater},
                {"methanol", testsupport::kMethanol},
                {"benzene", testsupport::kBenzene},
                {"n-hexane", testsupport::kHexane},
                {"n-decane", testsupport::kDecane}};
    int points = 0, missing = 0, off = 0, listed = 0, refNone = 0;
    double worst = 0;
    for (const auto& s : subs) {
        for (bool pr : {true, false}) {
            const cubicref::Comp c = cubicref::Stored(s.d);
            thermo::ThermoState st = phiphitest::MixtureState(pr, {c});
            // The critical data as the engine keeps them (32-bit).
            const satref::Pure ref{pr, st.mix.CriticalTemperature[1], st.mix.CriticalPressure[1],
                                   st.mix.AcentricFactor[1]};
            const double pc = c.pc;
            for (int k = 0; k < 400; ++k) {
                const double P = pc * std::pow(10.0, -5.0 + 5.0 * k / 400.0);
                const double Tref = ref.SaturationT(P);
                double r = 0;
                const double T = thermo::EosPureSaturationTemperature(st, 1, P, r, 0);
                ++points;
                if (!std::isfinite(Tref)) {
                    ++refNone;
                    continue;
                }
                const bool none = !(T > 0);
                const double d = none ? HUGE_VAL : std::fabs(T - Tref);
                if (!none) worst = std::fmax(worst, d);
                if (none) ++missing;
                else if (d > 1e-6) ++off;
                if ((none || d > 1e-6) && listed < list) {
                    ++listed;
                    std::printf("%s %s P %.6g kPa (P/pc %.3g): %.9f ref %.9f\n", s.name,
                                pr ? "PR" : "SRK", P, P / pc, T, Tref);
                }
            }
        }
    }
    std::printf("points %d  reference none %d  missing %d  off by more than 1e-6 K %d  worst %.3g K\n",
                points, refNone, missing, off, worst);
    return missing + off == 0 ? 0 : 1;
}
