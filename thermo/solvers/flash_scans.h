#pragma once
// Searches of T or p along the isothermal flash of a feed: regula falsi on
// a bracket, bisection towards the edge of the two-phase range, and the
// scan of p (a template over the check of each pressure found).

#include <cmath>
#include <vector>

#include "flash_common.h"

namespace thermo::flashdetail {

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

// phi-phi: the pressure at which the isothermal flash of the feed at T
// gives eta(V), where the searches from the feed's bubble point and from
// Wilson's K-values find none (no bubble point: a light gas above its
// critical temperature beside a liquid that hardly evaporates). eta(V)
// of the flash on a grid of ln p from high to low pressure, each change
// of side bracketed and closed by regula falsi (the feed's lines of
// constant eta(V) answer beside the edges of the two-phase range). Newton
// steps on the whole equilibrium from the flash's phases settle the
// result. Each pressure found goes to accept (the check of the result,
// which gives it back or 0); one it turns away (two liquids of a light gas
// pressed into its own liquid, eta(V) the feed's fraction there too) lets
// the scan go on to lower pressures. 0 where nothing is accepted. The
// grid runs from highP down to lowP in steps (0: four a decade from 1e5
// down to 1e-3 kPa).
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

template <class Accept>
float ScannedP(ThermoState& st, double T, double EtaV, const std::vector<double>& Z, Accept accept,
               double highP = 0, double lowP = 0, int steps = 0) {
    constexpr double kHighP = 1e5, kLowP = 1e-3;  // kPa
    constexpr int kPerDecade = 4, kFalsiSteps = 60, kExtremeSteps = 16;
    if (!(highP > 0)) {
        highP = kHighP;
        lowP = kLowP;
        steps = static_cast<int>(std::lround(std::log10(kHighP / kLowP) * kPerDecade));
    }
    constexpr double kHit = 1e-7;
    if (st.models.PhiPhiConcept == 0 || !(EtaV > 0 && EtaV < 1) || !(T > 0)) return 0;
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    // eta(V) - EtaV at ln p; NAN without a split. K gets the flash's K-values.
    // Beside a critical point the flash may call either of two fluids the
    // vapour, and which one changes with p (the lighter fluid is its
    // "liquid" where each fluid has one root, and its vapour at a lower p,
    // where the denser one has three roots and is in equilibrium on its
    // smallest). Of two fluids of one
    // root each the lighter by mass is taken as the vapour, as the flash
    // gives it (NamedAgainstDensity): eta(V) is the fraction of one phase
    // all along, and a phase of three roots keeps the root of its
    // equilibrium.
    std::vector<double> K;
    auto g = [&](double lnp, std::vector<double>& Kout) -> double {
        const double p = std::exp(lnp);
        float e = EtaFromTP(st, T, p, Z);
        if (!(e > 0 && e < 1)) return NAN;
        std::vector<double>& xs = w.LiquidComposition;
        std::vector<double>& ys = w.VapourComposition;
        if (NamedAgainstDensity(st, T, p)) {
            std::swap(xs, ys);
            e = 1 - e;
        }
        Kout.assign(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i) {
            const double x = xs[i], y = ys[i];
            Kout[i] = x > 0 && y > 0 ? y / x : 1.0;
        }
        return e - EtaV;
    };
    // The closing of a bracket [a, b] of ln p (ga, gb of opposite signs).
    auto close = [&](double a, double ga, std::vector<double> Ka, double b, double gb,
                     std::vector<double> Kb) -> float {
        NarrowBracket(g, a, ga, Ka, b, gb, Kb, 1e-12, 0.0, kFalsiSteps, kHit);
        for (bool first : {true, false}) {
            const bool useA = (std::fabs(ga) <= std::fabs(gb)) == first;
            double Ts = T, ps = std::exp(useA ? a : b);
            std::vector<double> Ks = useA ? Ka : Kb;
            if (solverdetail::SettleSplit(st, SplitSought::P, Z, EtaV, Ts, ps, Ks) &&
                std::fabs(std::log(ps) - (useA ? a : b)) < 0.5) {
                CloseBalanceKeepingTraces(st, Z, EtaV);
                return static_cast<float>(ps);
            }
        }
        // Where eta(V) hardly moves with p (a gas that does not dissolve),
        // the Newton steps in p stall on the round-off of the split
        // function: the flash's own phases at the pressure closest to EtaV.
        const double best = std::fabs(ga) <= std::fabs(gb) ? a : b;
        std::vector<double> Kbest;
        const double gBest = g(best, Kbest);
        if (!(std::fabs(gBest) < 1e-6)) return 0;
        CloseBalanceKeepingTraces(st, Z, EtaV);
        return static_cast<float>(std::exp(best));
    };
    const double h = std::log(highP / lowP) / steps;
    double prevLnp = 0, prevG = NAN, nearLnp = 0, nearG = NAN;
    std::vector<double> prevK, nearK;
    bool havePrev = false;
    for (int k = 0; k <= steps; ++k) {
        const double lnp = std::log(highP) - k * h;
        const double gk = g(lnp, K);
        // Two phases of nearly pure components (eta(V) the feed's fraction
        // at every pressure) meet EtaV within the flash's 32-bit eta(V).
        if (std::fabs(gk) < kHit) {
            CloseBalanceKeepingTraces(st, Z, EtaV);
            const float p = accept(static_cast<float>(std::exp(lnp)));
            if (p > 0) return p;
        }
        // A grid pressure next to the answer (eta(V) off by a few units of
        // its 32-bit value, perhaps no change of side beside it): settled
        // from there.
        if (havePrev && std::isfinite(gk) && std::isfinite(prevG) && (gk > 0) != (prevG > 0)) {
            const float p = close(prevLnp, prevG, prevK, lnp, gk, K);
            if (p > 0 && accept(p) > 0) return p;
        }
        if (std::isfinite(gk) && !(std::fabs(gk) >= std::fabs(nearG))) {
            nearLnp = lnp;
            nearG = gk;
            nearK = K;
        }
        prevLnp = lnp;
        prevG = gk;
        prevK = K;
        havePrev = true;
    }
    // Every split of the grid on one side of EtaV: between grid points
    // eta(V) may turn back (beside the mixture critical point it falls from
    // 1 at the dew pressures to a least value between them). Its extreme
    // beside the grid split nearest EtaV, by golden section in ln p (a
    // pressure without a split counts as farthest from EtaV); the first
    // split on the far side closes the bracket with that grid split.
    if (!std::isfinite(nearG)) return 0;
    const double side = nearG > 0 ? 1.0 : -1.0;
    auto far = [&](double lnp, std::vector<double>& Kout) {
        const double gv = g(lnp, Kout);
        return std::isfinite(gv) ? side * gv : HUGE_VAL;
    };
    auto past = [&](double lnp, double f, std::vector<double>& K) -> float {
        const float p = close(nearLnp, nearG, nearK, lnp, side * f, K);
        return p > 0 && accept(p) > 0 ? p : 0;
    };
    return PastEtaBesideGridSplit(far, past, nearLnp, h, kExtremeSteps);
}

}  // namespace thermo::flashdetail
