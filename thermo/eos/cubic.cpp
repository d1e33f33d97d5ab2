// Volume roots of the generic cubic and fugacity coefficients.
#include <cmath>

#include "eos_internal.h"
#include "lnphi_terms.h"

namespace thermo {

namespace {

// Newton iteration on V^3 + al V^2 + be V + ga from V; false when it stalls
// on a flat spot, leaves the finite numbers or does not converge in 200 steps.
[[gnu::always_inline]] inline bool newtonRoot(double al, double be, double ga, double& V) {
    for (int it = 0; it < 200; ++it) {
        const double f1 = (3.0 * V + 2.0 * al) * V + be;
        if (std::fabs(f1) < 1e-80) return false;
        const double dV = -(((V + al) * V + be) * V + ga) / f1;
        V += dV;
        if (!std::isfinite(V) || V == 0) return false;
        if (std::fabs(dV / V) <= 1e-6) return true;
    }
    return false;
}

// Newton steps on the full cubic from a root of the deflated quadratic (or a
// Newton root stopped at 1e-6): a liquid root far below RT/P carries the
// error of the vapour root it was deflated from, and at a low pressure a
// liquid volume off by 1e-5 is off the isobar by many times P (its ln phi
// by 1e-3); one within 1e-9 still moves ln phi of a liquid at 1 kPa by some
// 1e-8, more than a split's fugacities may miss each other. A root is left
// as it is only at the rounding of its Newton step; a step is kept only
// while it lowers the residual.
[[gnu::always_inline]] inline void polishRoot(double al, double be, double ga, double& V) {
    auto f = [&](double v) { return ((v + al) * v + be) * v + ga; };
    double fv = f(V);
    for (int it = 0; it < 4 && fv != 0; ++it) {
        const double f1 = (3.0 * V + 2.0 * al) * V + be;
        if (!(std::fabs(f1) > 0)) return;
        const double step = fv / f1;
        if (!(std::fabs(step) > 1e-15 * std::fabs(V))) return;
        const double Vn = V - step, fn = f(Vn);
        if (!std::isfinite(Vn) || !(std::fabs(fn) < std::fabs(fv))) return;
        V = Vn;
        fv = fn;
    }
}

// Whether the smaller of the two roots beside the vapour root Vp is a
// liquid root (h their half sum, d = h^2 less their product): above B,
// below Vp and, polished, where the cubic changes sign about it.
[[gnu::always_inline]] inline bool liquidBeside(double al, double be, double ga, double B,
                                                double Vp, double h, double d) {
    if (!std::isfinite(d) || !(d > 0) || !(Vp > h + std::sqrt(d))) return false;
    double r = h - std::sqrt(d);
    polishRoot(al, be, ga, r);
    auto f = [&](double w) { return ((w + al) * w + be) * w + ga; };
    return r > B && (f(r * (1 - 1e-9)) < 0) != (f(r * (1 + 1e-9)) < 0);
}

}  // namespace

void SolveCubicVolume(double T, double P, double VStart, const double& A, const double& B,
                      const double& C, const double& D, double (&Roots)[4], short& NRoots,
                      short& Err) {
    // x - x is 0 for every finite x and NaN else: one test for all inputs.
    const double finite0 =
        (P - P) + (T - T) + (VStart - VStart) + (A - A) + (B - B) + (C - C) + (D - D);
    if (P == 0 || !(finite0 == 0)) {
        Err = -1;
        return;
    }
    const double t = kR * T / P;
    const double u = t + B;
    const double o = C + D;
    const double v = C * D;
    const double al = o - u;
    const double be = A / P + v - o * u;
    const double ga = -A * B / P - u * v;
    NRoots = 0;
    Err = 0;
    Roots[2] = 0;
    Roots[3] = 0;
    if (!std::isfinite(al) || !std::isfinite(be) || !std::isfinite(ga)) {
        Err = -1;
        return;
    }
    double V = VStart > 0 ? VStart : t;
    if (!newtonRoot(al, be, ga, V)) {
        V = 2.0 * B;
        if (!newtonRoot(al, be, ga, V)) {
            Err = -1;
            return;
        }
    }
    // Deflate to W^2 + p W + q.
    const double p = al + V;
    const double q = be + V * p;
    const double h = -p / 2.0;
    const double disc = h * h - q;
    if (!std::isfinite(disc)) {
        Err = -1;
        return;
    }
    Roots[1] = V;
    double hq = h, sq = disc >= 0 ? std::sqrt(disc) : 0;
    // With V the vapour root far above b (a low pressure) q = be + V p is
    // the small difference of two large terms: it may lose the liquid root
    // or make one up. The other two roots have the sum -(al + V) and the
    // product -ga / V; a liquid root is taken from them only where the
    // cubic changes sign about it.
    const bool far = B > 0 && V > 1e6 * B;
    if (far || disc < 0 || h - sq < B) {
        double Vp = V;
        polishRoot(al, be, ga, Vp);
        double h2 = -(al + Vp) / 2.0, d2 = h2 * h2 + ga / Vp;
        bool liquid = liquidBeside(al, be, ga, B, Vp, h2, d2);
        // With V some 1e17 b and more the sum -(al + V) is lost in the
        // rounding of V; be / V + ga / V^2 is the same sum without the
        // difference (their product is -ga / V). (Below 1e12 b the first
        // form holds the liquid root to some 1e-4 b before the polish.)
        if (!liquid && far && Vp > 1e12 * B) {
            h2 = (be / Vp + ga / (Vp * Vp)) / 2.0;
            d2 = h2 * h2 + ga / Vp;
            liquid = liquidBeside(al, be, ga, B, Vp, h2, d2);
        }
        if (liquid) {
            Roots[1] = Vp;
            hq = h2;
            sq = std::sqrt(d2);
        } else if (disc < 0 || far) {
            Roots[1] = Vp;
            NRoots = 1;
            return;
        }
    }
    NRoots = 3;
    Roots[2] = hq - sq;
    Roots[3] = hq + sq;
    auto order = [&](int i, int j) {
        if (Roots[i] > Roots[j]) {
            const double s = Roots[i];
            Roots[i] = Roots[j];
            Roots[j] = s;
        }
    };
    order(1, 2);
    order(2, 3);
    order(1, 2);
    // The liquid and the vapour root (the middle one is never used).
    polishRoot(al, be, ga, Roots[1]);
    polishRoot(al, be, ga, Roots[3]);
    // The smallest root below the co-volume has no physical meaning.
    if (Roots[1] < B) {
        NRoots = 1;
        Roots[1] = Roots[3];
    }
}

double EosFugacityCoefficient(double T, double P, double V, int EosCode, double A, double B,
                              double C, double D, double Ai, double Bi, double Ci, double Di,
                              short* Status) {
    // Guards for what would fault: a volume at or below b, a zero pressure,
    // T = 0 and non-positive arguments of the logarithms.
    eosdetail::PhiTerms t;
    const double phi =
        t.Init(kR * T, P, V, EosCode == kEosVdW, A, B, C, D) ? t.Phi(Ai, Bi, Ci, Di) : NAN;
    if (!std::isfinite(phi)) {
        if (Status) *Status = -1;
        return 0.0;
    }
    return phi;
}

namespace eosdetail {

bool LnPhiAll(double T, double P, double V, int EosCode, double A, double B, double C, double D,
              const double* dA, const double* dB, const double* dC, const double* dD, int N,
              double* lnPhi) {
    return LnPhiTerms(kR * T, P, V, EosCode == kEosVdW, A, B, C, D, dA, dB, dC, dD, N, lnPhi);
}

}  // namespace eosdetail

}  // namespace thermo
