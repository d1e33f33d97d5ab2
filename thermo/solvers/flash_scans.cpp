// gamma-phi: T of a vaporised fraction along the isothermal flash where the
// searches from the feed's bubble point find none: eta(V) on a grid of T,
// each change of side closed by regula falsi, an edge of the two-phase
// range approached by bisection, the result settled by Newton steps and
// handed to the caller's check; the scan goes on past a result the check
// turns away.
#include <cmath>
#include <vector>

#include "flash_common.h"

namespace thermo {

using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseWork;
using solverdetail::SplitPoint;
using solverdetail::SplitSought;
using namespace flashdetail;

namespace {

// Illinois regula falsi on the bracket [a, b] of g (ga, gb of opposite
// signs; Ka, Kb the flash's K-values at the ends, as g gives them), until
// |b - a| is within abs + rel |b|, g comes within hit of 0, g has no value
// or the steps run out; the narrowed bracket on return.
template <class G>
void NarrowBracket(G& g, double& a, double& ga, std::vector<double>& Ka, double& b, double& gb,
                   std::vector<double>& Kb, double abs, double rel, int steps, double hit) {
    int side = 0;
    for (int it = 0; it < steps && std::fabs(b - a) > abs + rel * b; ++it) {
        double c = (a * gb - b * ga) / (gb - ga);
        if (!(c > std::min(a, b) && c < std::max(a, b))) c = 0.5 * (a + b);
        std::vector<double> Kc;
        const double gc = g(c, Kc);
        if (!std::isfinite(gc)) break;
        if ((gc > 0) == (ga > 0)) {
            a = c, ga = gc, Ka = Kc;
            if (side == -1) gb *= 0.5;
            side = -1;
        } else {
            b = c, gb = gc, Kb = Kc;
            if (side == 1) ga *= 0.5;
            side = 1;
        }
        // The flash gives eta(V) as a 32-bit number.
        if (std::fabs(gc) < hit) break;
    }
}

// The edge of the two-phase range between a split at in (g gin, K-values
// Kin) and a point without one at out, approached by bisection of g; where
// a split on the far side of 0 turns up, close(in, gin, Kin, m, gm, Km)
// gives the answer of that bracket. 0 where none does within steps.
template <class G, class Close>
float EdgeBisection(G& g, double in, double gin, std::vector<double> Kin, double out, int steps,
                    Close close) {
    std::vector<double> Km;
    for (int it = 0; it < steps; ++it) {
        const double m = 0.5 * (in + out);
        const double gm = g(m, Km);
        if (!std::isfinite(gm))
            out = m;
        else if ((gm > 0) == (gin > 0))
            in = m, gin = gm, Kin = Km;
        else
            return close(in, gin, Kin, m, gm, Km);
    }
    return 0;
}

}  // namespace

namespace flashdetail {

// gamma-phi: the temperature at which the isothermal flash of the feed at
// P gives eta(V), where the searches from the feed's bubble point find
// none (a feed whose liquid splits has no bubble point to start from, a
// light component's vapour-pressure equation may end just above the
// answer). eta(V) of the flash of the split with a stable liquid on a grid
// of T between lo and hi, each change of side bracketed and closed by
// regula falsi; where a temperature without a split lies next to one whose
// eta(V) is on the far side, the edge of the two-phase range between them
// is approached by bisection. Newton steps on the whole equilibrium from
// the flash's phases, with a liquid that stays one phase, settle the
// result. Each result goes to accept, which checks it (its answer > 0 ends
// the scan, 0 lets it go on). 0 where nothing is accepted.
float ScannedT(ThermoState& st, double P, double EtaV, const std::vector<double>& Z, double lo,
               double hi, const std::function<float(float)>& accept) {
    constexpr int kGrid = 48, kEdgeSteps = 24, kFalsiSteps = 60;
    constexpr double kHit = 1e-7;
    if (st.models.PhiPhiConcept != 0 || !(EtaV > 0 && EtaV < 1) || !(P > 0) || !(lo > 0) ||
        !(hi > lo))
        return 0;
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    // eta(V) - EtaV at T; NAN without a split. K gets the flash's K-values.
    std::vector<double> K;
    auto g = [&](double T, std::vector<double>& Kout) -> double {
        const float e = EtaFromTPGap(st, T, P, Z, nullptr);
        if (!(e > 0 && e < 1)) return NAN;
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
            !(std::fabs(Ts - T) < 0.05 * T) || LiquidUnstable(st, Ts, w.LiquidComposition))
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
    double prevT = 0, prevG = NAN;
    std::vector<double> prevK;
    for (int k = 0; k <= kGrid; ++k) {
        const double T = lo + k * h;
        const double gk = g(T, K);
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
    return 0;
}

}  // namespace flashdetail

}  // namespace thermo
