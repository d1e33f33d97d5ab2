// phi-phi dew point of a vapour by the scan of its stability: from
// Wilson's dew point (else the mean critical data) moved to the stable side,
// steps of 0.5 % in T (1 % in p) to the first unstable point, bisection to
// 1e-4 in ln T (ln p), then Newton steps on the whole equilibrium from the
// trial phase below the plane, started at the unstable end. The point must
// lie in the bracket (or up to 10 % in T, a factor 1.5 in p, beyond its
// stable end) and pass VerifySplit; else 0.
#include "dew_search.h"

#include <cmath>
#include <limits>

#include "composition.h"
#include "solvers.h"

namespace thermo::solverdetail {

namespace {

// The ends of the scan: no fluid mixture of the databank condenses below
// 20 K or above 3,000 K; the pressure from the least a 32-bit result
// carries (methane with 5 % of n-hexadecane condenses below 1e-6 kPa at
// 230 K) up to where the cubic still has values (a gas with a trace of a
// component it hardly dissolves may condense only at a few GPa).
constexpr double kTLow = 20, kTHigh = 3000, kPHigh = 1e7;
constexpr double kPLow = std::numeric_limits<float>::min();

// Wilson's dew point of Z (sum z_i / K_i = 1): T by bisection of ln T on
// kTLow ... kTHigh, p directly (K ~ 1/p); 0 where there is none.
double WilsonDew(const ThermoState& st, SplitSought what, double T, double P,
                 const std::vector<double>& Z) {
    const int n = st.mix.NumComponents;
    std::vector<double> K;
    auto inverseSum = [&](double t, double p) {
        if (!WilsonK(st, t, p, K)) return static_cast<double>(NAN);
        double s = 0;
        for (int i = 1; i <= n; ++i) s += Z[i] / K[i];
        return s;
    };
    if (what == SplitSought::P) {
        const double s = inverseSum(T, 1.0);
        return s > 0 && std::isfinite(s) ? 1 / s : 0;
    }
    double a = kTLow, b = kTHigh;
    if (!(inverseSum(a, P) > 1) || !(inverseSum(b, P) < 1)) return 0;
    for (int it = 0; it < 40; ++it) {
        const double m = std::sqrt(a * b);
        (inverseSum(m, P) > 1 ? a : b) = m;
    }
    return std::sqrt(a * b);
}

}  // namespace

double DewBySearch(ThermoState& st, SplitSought what, double T, double P,
                   const std::vector<double>& Feed, double* change,
                   std::vector<double>* trialAtChange) {
    const int n = st.mix.NumComponents;
    if (st.models.PhiPhiConcept == 0 || what == SplitSought::Eta || n < 2) return 0;
    const std::vector<double> Z = Normalised(Feed, n);
    const bool byT = what == SplitSought::T;
    // u is the sought quantity; the stable side of the vapour lies above the
    // dew temperature and below the dew pressure. The steps are fine: beside
    // a critical point the feed may be unstable over a few kelvin only,
    // below the cricondentherm over less than one per cent of p.
    const double uMin = byT ? kTLow : kPLow, uMax = byT ? kTHigh : kPHigh;
    const double toUnstable = byT ? 1 / 1.005 : 1.01;
    std::vector<double> trial, w;
    auto unstable = [&](double u, std::vector<double>& found) {
        return PhaseUnstableTrial(st, byT ? u : T, byT ? P : u, Z, true, found);
    };
    double u = WilsonDew(st, what, T, P, Z);
    if (!(u > 0)) {
        u = 0;
        for (int i = 1; i <= n; ++i)
            u += Z[i] * (byT ? st.mix.CriticalTemperature[i] : st.mix.CriticalPressure[i]);
    }
    // A start on the stable side, well away from the change.
    u = std::clamp(byT ? 1.3 * u : u / 30, uMin, uMax);
    while (unstable(u, w)) {
        u = byT ? 1.3 * u : u / 10;
        if (u > uMax || u < uMin) return 0;
    }
    double stableEnd = u, unstableEnd = 0;
    for (double v = u * toUnstable; v >= uMin && v <= uMax; v *= toUnstable) {
        if (unstable(v, trial)) {
            unstableEnd = v;
            break;
        }
        stableEnd = v;
    }
    if (!(unstableEnd > 0)) return 0;
    while (std::fabs(std::log(unstableEnd / stableEnd)) > 1e-4) {
        const double m = std::sqrt(unstableEnd * stableEnd);
        if (unstable(m, w)) {
            unstableEnd = m;
            trial = w;
        } else {
            stableEnd = m;
        }
    }
    if (static_cast<int>(trial.size()) <= n) return 0;
    if (change) *change = unstableEnd;
    if (trialAtChange) *trialAtChange = trial;
    // The dew point lies on the stable side of the unstable end; where the
    // incipient phase lies little below the plane the test misses it, some
    // way into the stable side of the bracket.
    auto inside = [&](double v) {
        return byT ? v >= unstableEnd * (1 - 1e-9) && v <= stableEnd * 1.1
                   : v <= unstableEnd * (1 + 1e-9) && v >= stableEnd / 1.5;
    };
    std::vector<double> K0(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        if (!(trial[i] > 0)) return 0;
        K0[i] = Z[i] > 0 ? Z[i] / trial[i] : 1e-300;
    }
    double Ts = byT ? unstableEnd : T, ps = byT ? P : unstableEnd;
    std::vector<double> K = K0;
    if (!SettleSplit(st, what, Z, 1.0, Ts, ps, K)) return 0;
    const double v = byT ? Ts : ps;
    if (!inside(v)) return 0;
    st.work.VapourComposition = Z;
    return VerifySplit(st, Ts, ps, 1.0, Z) == SplitVerdict::Stable ? v : 0;
}

}  // namespace thermo::solverdetail
