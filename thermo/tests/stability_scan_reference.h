#pragma once
// The independent stability scan of a binary phase along T at fixed p (the
// cubic of thermo/tests/cubic_reference.h, nothing of the engine): the
// tangent-plane distance of the phase z, on the volume root of its lower
// Gibbs energy, over trial phases on both roots; the temperatures where it
// changes sign bracketed, bisected, and the split settled by Newton on
// equal fugacities from the trial phase below the plane.
#include <algorithm>
#include <cmath>
#include <vector>

#include "binary_reference.h"
#include "cubic_reference.h"

namespace scanref {

// The lowest temperature the scan looks at: that of the engine's own dew
// search (no fluid mixture of the databank condenses below it).
constexpr double kTFloor = 20;

// Whether the binary phase (1 - x2, x2) has the lower Gibbs energy on the
// vapour root.
inline bool VapourRootLower(const cubicref::Mixture& m, double T, double p, double x2) {
    const std::vector<double> x{1 - x2, x2};
    const std::vector<double> l = m.LnPhi(T, p, x, false), v = m.LnPhi(T, p, x, true);
    double gl = 0, gv = 0;
    for (int i = 0; i < 2; ++i) {
        gl += x[i] * l[i];
        gv += x[i] * v[i];
    }
    return gv < gl;
}

// ln phi of the binary phase (1 - x2, x2) on the root of lower Gibbs energy.
inline std::vector<double> LowerGibbs(const cubicref::Mixture& m, double T, double p, double x2) {
    return m.LnPhi(T, p, {1 - x2, x2}, VapourRootLower(m, T, p, x2));
}

struct Tpd {
    double min = HUGE_VAL;  // smallest tangent-plane distance found
    double w2 = 0;          // the trial phase there
    bool vapour = false;    // on the vapour root
};

// Smallest tangent-plane distance of z2 over trial phases w2 on a grid in
// ln(w2 / w1) (step), each on both roots, the best refined by golden
// section (a shallow dip beside a critical point lies between grid points).
inline Tpd FeedTpd(const cubicref::Mixture& m, double T, double p, double z2, double step = 0.05) {
    const std::vector<double> lz = LowerGibbs(m, T, p, z2);
    const double d1 = std::log(1 - z2) + lz[0], d2 = std::log(z2) + lz[1];
    auto tpd = [&](double u, bool vap) {
        const double w2 = 1 / (1 + std::exp(-u));
        const std::vector<double> lw = m.LnPhi(T, p, {1 - w2, w2}, vap);
        return (1 - w2) * (std::log(1 - w2) + lw[0] - d1) + w2 * (std::log(w2) + lw[1] - d2);
    };
    Tpd best;
    double bu = 0;
    bool bv = false;
    for (double u = -18; u <= 18; u += step)
        for (bool vap : {false, true}) {
            const double t = tpd(u, vap);
            if (t < best.min) {
                best.min = t;
                bu = u;
                bv = vap;
            }
        }
    double a = bu - step, b = bu + step;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int it = 0; it < 60; ++it) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (tpd(c, bv) < tpd(d, bv))
            b = d;
        else
            a = c;
    }
    const double u = 0.5 * (a + b), t = tpd(u, bv);
    if (t < best.min) {
        best.min = t;
        bu = u;
    }
    best.w2 = 1 / (1 + std::exp(-bu));
    best.vapour = bv;
    return best;
}

// Whether the phases w2 and z2 are distinct: apart by more than 1e-4 in
// ln(w2 / w1), which resolves them near either pure component.
inline bool Distinct(double w2, double z2) {
    return std::fabs(std::log(w2 / z2) - std::log((1 - w2) / (1 - z2))) > 1e-4;
}

// Below the plane by more than the rounding of the sums (and the trial
// phase distinct from z).
inline bool Unstable(const Tpd& t, double z2) { return t.min < -1e-10 && Distinct(t.w2, z2); }

// ln K of the incipient phase x2 against z2 on their lower-Gibbs roots, or
// on the roots given (0 liquid, 1 vapour): beside a pure component's
// saturation the lower root of a phase changes within the steps of Newton's
// differences.
inline binref::LnKFn LnK(const cubicref::Mixture& m, int xRoot = -1, int zRoot = -1) {
    return [m, xRoot, zRoot](double T, double p, double x2, double y2, double k[2]) {
        const std::vector<double> l = xRoot < 0 ? LowerGibbs(m, T, p, x2)
                                                : m.LnPhi(T, p, {1 - x2, x2}, xRoot == 1),
                                  v = zRoot < 0 ? LowerGibbs(m, T, p, y2)
                                                : m.LnPhi(T, p, {1 - y2, y2}, zRoot == 1);
        k[0] = l[0] - v[0];
        k[1] = l[1] - v[1];
        return std::isfinite(k[0] + k[1]);
    };
}

struct Change {
    bool found = false;
    double T = 0, x2 = 0;  // the point and its incipient phase
    double stableT = 0, unstableT = 0;
};

// The first temperature where z2, stable at from, becomes unstable, going
// down (dew: where it first splits on cooling) or up to `to`; the split
// settled by Newton (z2 the phase at eta 1, the incipient phase x2). The
// scan's steps are the factor step in T.
inline Change FirstChange(const cubicref::Mixture& m, double p, double z2, double from, double to,
                          double step = 1.002) {
    Change c;
    const bool down = to < from;
    const double f = down ? 1 / step : step;
    if (Unstable(FeedTpd(m, from, p, z2), z2)) return c;
    double s = from, u = 0;
    for (double T = from * f; down ? T >= to : T <= to; T *= f) {
        if (Unstable(FeedTpd(m, T, p, z2), z2)) {
            u = T;
            break;
        }
        s = T;
    }
    if (!(u > 0)) return c;
    Tpd at = FeedTpd(m, u, p, z2);
    while (std::fabs(s - u) > 1e-7 * u) {
        const double mid = 0.5 * (s + u);
        const Tpd t = FeedTpd(m, mid, p, z2);
        if (Unstable(t, z2)) {
            u = mid;
            at = t;
        } else {
            s = mid;
        }
    }
    c.stableT = s;
    c.unstableT = u;
    binref::State st{u, p, at.w2, z2};
    if (!binref::Split(LnK(m), true, z2, 1.0, st)) {
        // Each phase kept on the root it has at the change.
        st = {u, p, at.w2, z2};
        if (!binref::Split(LnK(m, at.vapour, VapourRootLower(m, u, p, z2)), true, z2, 1.0, st))
            return c;
    }
    if (!Distinct(st.x2, z2)) return c;
    c.found = true;
    c.T = st.T;
    c.x2 = st.x2;
    return c;
}

// The lowest pressure where z2 at T is unstable, scanned up from pLow
// (steps of 0.2 %) to pHigh: where the vapour first condenses on
// compression, settled by Newton in p. none is set where z2 is unstable
// already at pLow (it has split at every pressure the scan starts from).
inline Change FirstChangeP(const cubicref::Mixture& m, double T, double z2, double pLow,
                           double pHigh, bool& unstableAtStart) {
    Change c;
    unstableAtStart = Unstable(FeedTpd(m, T, pLow, z2), z2);
    if (unstableAtStart) return c;
    double s = pLow, u = 0;
    for (double p = pLow * 1.002; p <= pHigh; p *= 1.002) {
        if (Unstable(FeedTpd(m, T, p, z2), z2)) {
            u = p;
            break;
        }
        s = p;
    }
    if (!(u > 0)) return c;
    Tpd at = FeedTpd(m, T, u, z2);
    while (std::fabs(s - u) > 1e-9 * u) {
        const double mid = 0.5 * (s + u);
        const Tpd t = FeedTpd(m, T, mid, z2);
        if (Unstable(t, z2)) {
            u = mid;
            at = t;
        } else {
            s = mid;
        }
    }
    c.stableT = s;  // (pressures here)
    c.unstableT = u;
    binref::State st{T, u, at.w2, z2};
    if (!binref::Split(LnK(m), false, z2, 1.0, st)) return c;
    if (!Distinct(st.x2, z2)) return c;
    c.found = true;
    c.T = st.p;
    c.x2 = st.x2;
    return c;
}

// The phase w2 at T and p lies on the liquid side of the cubic
// (its volume at most twice its co-volume, the engine's rule for a vapour).
inline bool LiquidLike(const cubicref::Mixture& m, double T, double p, double w2) {
    double Z = 0;
    const std::vector<double> w{1 - w2, w2};
    const std::vector<double> l = m.LnPhi(T, p, w, false), v = m.LnPhi(T, p, w, true, &Z);
    double gl = 0, gv = 0;
    for (int i = 0; i < 2; ++i) {
        gl += w[i] * l[i];
        gv += w[i] * v[i];
    }
    if (!(gv < gl)) m.LnPhi(T, p, w, false, &Z);
    double bm = 0;
    for (int i = 0; i < 2; ++i) bm += w[i] * m.Ob() * cubicref::kR * m.comps[i].Tc / m.comps[i].pc;
    return Z * cubicref::kR * T / p <= 2 * bm;
}

// The mass density of the phase w2 on the root of its lower Gibbs energy
// (M the molar masses).
inline double MassDensity(const cubicref::Mixture& m, const double M[2], double T, double p,
                          double w2) {
    const std::vector<double> w{1 - w2, w2};
    double Zl = 0, Zv = 0;
    const std::vector<double> l = m.LnPhi(T, p, w, false, &Zl), v = m.LnPhi(T, p, w, true, &Zv);
    double gl = 0, gv = 0;
    for (int i = 0; i < 2; ++i) {
        gl += w[i] * l[i];
        gv += w[i] * v[i];
    }
    const double Z = gv < gl ? Zv : Zl;
    return (w[0] * M[0] + w[1] * M[1]) * p / (Z * cubicref::kR * T);
}

}  // namespace scanref
