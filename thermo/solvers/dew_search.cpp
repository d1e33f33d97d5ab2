// Dew pressure where the vapour's stability changes (phi-phi).
#include "dew_search.h"

#include <cmath>

#include "flash_split.h"
#include "solvers.h"

namespace thermo::solverdetail {

double DewPressureByStability(ThermoState& st, double T, const std::vector<double>& Z) {
    const int n = st.mix.NumComponents;
    if (st.models.PhiPhiConcept == 0 || !(T > 0) || static_cast<int>(Z.size()) <= n) return 0;
    std::vector<double> trial, w;
    auto unstable = [&](double p, std::vector<double>& found) {
        return PhaseUnstableTrial(st, T, p, Z, true, found);
    };
    constexpr double kStep = 1.2, kPLow = 1, kPHigh = 1e5;  // kPa
    if (unstable(kPLow, w)) return 0;
    double stable = kPLow, over = 0;  // stable below, unstable above
    for (double p = kPLow * kStep; p <= kPHigh; p *= kStep) {
        if (unstable(p, trial)) {
            over = p;
            break;
        }
        stable = p;
    }
    if (!(over > 0)) return 0;
    while (std::log(over / stable) > 1e-7) {
        const double p = std::sqrt(stable * over);
        if (unstable(p, w)) {
            over = p;
            trial = w;
        } else {
            stable = p;
        }
    }
    if (static_cast<int>(trial.size()) <= n) return 0;
    std::vector<double> K0(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        if (!(trial[i] > 0)) return 0;
        K0[i] = Z[i] > 0 ? Z[i] / trial[i] : 1e-300;
    }
    // Newton steps from the change; beside the critical point the test sees
    // the vapour unstable only some way past it, the split lies below.
    for (double start : {over, stable, 0.98 * stable, 0.9 * stable}) {
        double t = T, p = start;
        std::vector<double> K = K0;
        if (SettleSplit(st, SplitSought::P, Z, 1.0, t, p, K) &&
            std::fabs(std::log(p / over)) < 0.1 && p < over * (1 + 1e-6))
            return p;
    }
    return 0;
}

}  // namespace thermo::solverdetail
