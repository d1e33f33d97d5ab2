// T of a vaporised fraction along the isothermal flash where the searches
// from the feed's bubble point find none (the scan of p is a template in
// flash_scans.h): eta(V) on a grid of T, each change of side closed by
// regula falsi, an edge of the two-phase range approached by bisection,
// without either (phi-phi) the extreme of eta(V) beside the grid point
// nearest the value by golden section, the result settled by Newton steps
// and handed to the caller's check; the scan goes on past a result the
// check turns away.
#include "flash_scans.h"

#include "flash_common.h"

namespace thermo {

using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseWork;
using solverdetail::SplitPoint;
using solverdetail::SplitSought;
using namespace flashdetail;

namespace flashdetail {

// The material balance of the phases in the work arrays closed at eta, each
// component in the phase that holds most of it: a trace in the other phase
// (a component at 1e-16 in a phase that hardly dissolves it) keeps its
// value, where taking a whole phase from the balance would round it away.
void CloseBalanceKeepingTraces(ThermoState& st, const std::vector<double>& z, double eta) {
    std::vector<double>& x = st.work.LiquidComposition;
    std::vector<double>& y = st.work.VapourComposition;
    if (!(eta > 0 && eta < 1)) return;
    for (int i = 1; i <= st.mix.NumComponents; ++i) {
        if ((1 - eta) * x[i] >= eta * y[i])
            x[i] = (z[i] - eta * y[i]) / (1 - eta);
        else
            y[i] = (z[i] - (1 - eta) * x[i]) / eta;
    }
}

// The temperature at which the isothermal flash of the feed at P gives
// eta(V), where the searches from the feed's bubble point find none
// (phi-phi: a light gas beside a heavy liquid at high pressure, eta(V) of
// the flash need not rise steadily from the bubble to the dew temperature;
// gamma-phi: a feed whose liquid splits has no bubble point to start from,
// a light component's vapour-pressure equation may end just above the
// answer). eta(V) on a grid of T between lo and hi, each change of side
// bracketed and closed by regula falsi; where a temperature without a
// split lies next to one whose eta(V) is on the far side, the edge of the
// two-phase range between them is approached by bisection. Newton steps
// on the whole equilibrium from the flash's phases settle the result
// (gamma-phi: with a liquid that stays one phase). Each result goes to
// accept, which checks it (its answer > 0 ends the scan, 0 lets it go on);
// phi-phi without any bracket, the extreme of eta(V) beside the grid split
// nearest EtaV (as ScannedP does). 0 where nothing is accepted.
float ScannedT(ThermoState& st, double P, double EtaV, const std::vector<double>& Z, double lo,
               double hi, const std::function<float(float)>& accept) {
    constexpr int kGrid = 48, kEdgeSteps = 24, kFalsiSteps = 60, kExtremeSteps = 16;
    constexpr double kHit = 1e-7;
    if (!(EtaV > 0 && EtaV < 1) || !(P > 0) || !(lo > 0) || !(hi > lo)) return 0;
    const int n = st.mix.NumComponents;
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    WorkArrays& w = st.work;
    // eta(V) - EtaV at T; NAN without a split. K gets the flash's K-values,
    // the phases named as ScannedP names them. gamma-phi: the flash of the
    // split with a stable liquid where the feed's own splits.
    std::vector<double> K;
    auto g = [&](double T, std::vector<double>& Kout) -> double {
        float e = phiPhi ? EtaFromTP(st, T, P, Z) : EtaFromTPGap(st, T, P, Z, nullptr);
        if (!(e > 0 && e < 1)) return NAN;
        if (NamedAgainstDensity(st, T, P)) {
            std::swap(w.LiquidComposition, w.VapourComposition);
            e = 1 - e;
        }
        Kout.assign(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i) {
            const double x = w.LiquidComposition[i], y = w.VapourComposition[i];
            Kout[i] = x > 0 && y > 0 ? y / x : 1.0;
        }
        return e - EtaV;
    };
    auto settle = [&](double T, std::vector<double> Ks) -> float {
        double Ts = T, ps = P;
        if (!solverdetail::SettleSplit(st, SplitSought::T, Z, EtaV, Ts, ps, Ks) ||
            !(std::fabs(Ts - T) < 0.05 * T) ||
            (!phiPhi && LiquidUnstable(st, Ts, w.LiquidComposition)))
            return 0;
        Flash(st).CloseBalance(Z, EtaV);
        return static_cast<float>(Ts);
    };
    // The closing of a bracket [a, b] of T (ga, gb of opposite signs).
    auto close = [&](double a, double ga, std::vector<double> Ka, double b, double gb,
                     std::vector<double> Kb) -> float {
        NarrowBracket(g, a, ga, Ka, b, gb, Kb, 0.0, 1e-10, kFalsiSteps, kHit);
        const bool aFirst = std::fabs(ga) <= std::fabs(gb);
        const float Ta = settle(aFirst ? a : b, aFirst ? Ka : Kb);
        if (Ta > 0) return Ta;
        const float Tb = settle(aFirst ? b : a, aFirst ? Kb : Ka);
        if (Tb > 0) return Tb;
        // Where the Newton steps stall (eta(V) steep beside the dew point):
        // the flash's own phases at the temperature closest to EtaV.
        const double best = aFirst ? a : b;
        std::vector<double> Kbest;
        if (!(std::fabs(g(best, Kbest)) < 1e-6)) return 0;
        Flash(st).CloseBalance(Z, EtaV);
        return static_cast<float>(best);
    };
    const double h = (hi - lo) / kGrid;
    double prevT = 0, prevG = NAN, nearT = 0, nearG = NAN;
    std::vector<double> prevK, nearK;
    for (int k = 0; k <= kGrid; ++k) {
        const double T = lo + k * h;
        const double gk = g(T, K);
        if (std::isfinite(gk) && !(std::fabs(gk) >= std::fabs(nearG))) {
            nearT = T;
            nearG = gk;
            nearK = K;
        }
        if (std::fabs(gk) < kHit) {
            const float Ts = settle(T, K);
            if (Ts > 0 && accept(Ts) > 0) return Ts;
        }
        if (k > 0) {
            if (std::isfinite(gk) && std::isfinite(prevG) && (gk > 0) != (prevG > 0)) {
                const float Ts = close(prevT, prevG, prevK, T, gk, K);
                if (Ts > 0 && accept(Ts) > 0) return Ts;
            } else if (std::isfinite(gk) != std::isfinite(prevG)) {
                // A split beside a temperature without one: eta(V) falls to 0
                // on the way down to the bubble temperature, rises to 1 on
                // the way up to the dew temperature. Only a split on the far
                // side of EtaV from that edge brackets it.
                const bool splitAbove = std::isfinite(gk);  // at the higher T
                const double gs = splitAbove ? gk : prevG;
                if (splitAbove ? gs > 0 : gs < 0) {
                    const float Ts =
                        EdgeBisection(g, splitAbove ? T : prevT, gs, splitAbove ? K : prevK,
                                      splitAbove ? prevT : T, kEdgeSteps, close);
                    if (Ts > 0 && accept(Ts) > 0) return Ts;
                }
            }
        }
        prevT = T;
        prevG = gk;
        prevK = K;
    }
    // No bracket on the grid: between grid points eta(V) may turn back
    // (two dense fluids, where it passes EtaV twice within one step). Its
    // extreme beside the grid split nearest EtaV, by golden section in T (a
    // temperature without a split counts as farthest from EtaV); the first
    // split on the far side closes the bracket with that grid split.
    if (!phiPhi || !std::isfinite(nearG)) return 0;
    const double side = nearG > 0 ? 1.0 : -1.0;
    auto far = [&](double T, std::vector<double>& Kout) {
        const double gv = g(T, Kout);
        return std::isfinite(gv) ? side * gv : HUGE_VAL;
    };
    auto past = [&](double T, double f, std::vector<double>& K) -> float {
        const float Ts = close(nearT, nearG, nearK, T, side * f, K);
        return Ts > 0 && accept(Ts) > 0 ? Ts : 0;
    };
    return PastEtaBesideGridSplit(far, past, nearT, h, kExtremeSteps);
}

}  // namespace flashdetail

}  // namespace thermo
