// T of a vaporised fraction along the isothermal flash where the searches
// from the feed's bubble point find none: eta(V) on a grid of T, each
// change of side closed by regula falsi, an edge of the two-phase range
// approached by bisection, without either (phi-phi) the extreme of eta(V)
// beside the grid point nearest the value by golden section, the result
// settled by Newton steps and handed to the caller's check; the scan goes
// on past a result the check turns away.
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

// Where every split of a scan's grid lies on one side of EtaV: the extreme
// of side * g beside the grid split nearest EtaV (at x0, the grid step h on
// either side), by golden section; far(x, K) gives side * g (HUGE_VAL
// without a split). The first point past EtaV goes to past(x, far, K),
// which closes the bracket with the grid split; 0 where none is met.
template <class Far, class Past>
float PastEtaBesideGridSplit(Far& far, Past past, double x0, double h, int steps) {
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = x0 - h, b = x0 + h;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    std::vector<double> Kc, Kd;
    double fc = far(c, Kc), fd = far(d, Kd);
    for (int it = 0; it < steps; ++it) {
        if (fc < 0 || fd < 0) return fc < 0 ? past(c, fc, Kc) : past(d, fd, Kd);
        if (fc < fd) {
            b = d, d = c, fd = fc, Kd = Kc;
            c = b - ratio * (b - a);
            fc = far(c, Kc);
        } else {
            a = c, c = d, fc = fd, Kc = Kd;
            d = a + ratio * (b - a);
            fd = far(d, Kd);
        }
    }
    return 0;
}

}  // namespace

namespace flashdetail {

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
// nearest EtaV by golden section. 0 where nothing is accepted.
float ScannedT(ThermoState& st, double P, double EtaV, const std::vector<double>& Z, double lo,
               double hi, const std::function<float(float)>& accept) {
    constexpr int kGrid = 48, kEdgeSteps = 24, kFalsiSteps = 60, kExtremeSteps = 16;
    constexpr double kHit = 1e-7;
    if (!(EtaV > 0 && EtaV < 1) || !(P > 0) || !(lo > 0) || !(hi > lo)) return 0;
    const int n = st.mix.NumComponents;
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    WorkArrays& w = st.work;
    // eta(V) - EtaV at T; NAN without a split. K gets the flash's K-values,
    // of two fluids of one root each the lighter by mass named the vapour
    // (NamedAgainstDensity), so that eta(V) is the fraction of one phase
    // all along. gamma-phi: the flash of the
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
