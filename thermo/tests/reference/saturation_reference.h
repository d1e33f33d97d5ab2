#pragma once
// The saturation temperature of a pure component of the Peng-Robinson or
// Soave-Redlich-Kwong equation at a pressure, by equal fugacities of its
// liquid and vapour: each volume the fixed point of V = b + RT / (P + a /
// ((V + d1 b)(V + d2 b))) from b (the liquid) and from RT/P + b (the
// vapour), polished by Newton on P(V); ln phi in the volume form, which
// keeps its digits at low pressure; a scan up in T for the change of sign
// of ln phiL - ln phiV where the two volumes differ, bisected to 1e-10 K.
// Nothing of the engine.
#include <cmath>

namespace satref {

constexpr double kR = 8.31451;  // kJ/(kmol K)

struct Pure {
    bool pr = true;  // else SRK
    double Tc, pc, omega;

    double Ob() const {
        if (!pr) return (std::cbrt(2.0) - 1) / 3;
        const double s = std::cbrt(std::pow(2.0, 4.5) + 13.0);
        return -1.0 / 32 - 21 / (32 * s) + 3 * s / 32;
    }
    double Oa() const {
        if (!pr) return 1 / (9 * (std::cbrt(2.0) - 1));
        const double ob = Ob();
        return 10.0 / 3 * ob * ob + 4.0 / 3 * ob + 1.0 / 3;
    }
    double D1() const { return pr ? 1 + std::sqrt(2.0) : 1.0; }
    double D2() const { return pr ? 1 - std::sqrt(2.0) : 0.0; }

    void Ab(double T, double& a, double& b) const {
        const double m = pr ? 0.37464 + 1.54226 * omega - 0.26992 * omega * omega
                            : 0.48 + 1.574 * omega - 0.176 * omega * omega;
        const double s = 1 + m * (1 - std::sqrt(T / Tc));
        a = Oa() * kR * kR * Tc * Tc / pc * s * s;
        b = Ob() * kR * Tc / pc;
    }

    // The volume reached from V0; NaN where it does not settle.
    double Volume(double T, double P, double V0) const {
        double a, b;
        Ab(T, a, b);
        const double d1 = D1(), d2 = D2();
        double V = V0;
        for (int it = 0; it < 200000; ++it) {
            const double Vn = b + kR * T / (P + a / ((V + d1 * b) * (V + d2 * b)));
            const bool done = std::fabs(Vn - V) <= 1e-15 * Vn;
            V = Vn;
            if (done) break;
        }
        for (int it = 0; it < 5; ++it) {
            const double u = V + d1 * b, w = V + d2 * b;
            const double f = kR * T / (V - b) - a / (u * w) - P;
            const double df = -kR * T / ((V - b) * (V - b)) + a * (u + w) / (u * u * w * w);
            if (!(df < 0)) break;
            V -= f / df;
        }
        return V > b && std::isfinite(V) ? V : NAN;
    }

    double LnPhi(double T, double P, double V) const {
        double a, b;
        Ab(T, a, b);
        const double d1 = D1(), d2 = D2(), RT = kR * T;
        return P * V / RT - 1 - std::log(P * (V - b) / RT) -
               a / (RT * b * (d1 - d2)) * std::log((V + d1 * b) / (V + d2 * b));
    }

    // ln phiL - ln phiV at T, P; false where the two volumes are one.
    bool Gap(double T, double P, double& g) const {
        double a, b;
        Ab(T, a, b);
        const double vl = Volume(T, P, b * (1 + 1e-9)), vv = Volume(T, P, kR * T / P + b);
        if (!(vv > vl * (1 + 1e-9))) return false;
        g = LnPhi(T, P, vl) - LnPhi(T, P, vv);
        return std::isfinite(g);
    }

    // The saturation temperature at P (kPa), or NaN.
    double SaturationT(double P) const {
        double prevT = 0, prevG = 0;
        bool have = false;
        for (double T = 0.2 * Tc; T < Tc; T += 0.002 * Tc) {
            double g = 0;
            if (!Gap(T, P, g)) {
                have = false;
                continue;
            }
            if (have && (prevG < 0) != (g < 0)) {
                double lo = prevT, hi = T;
                while (hi - lo > 1e-10) {
                    const double mid = 0.5 * (lo + hi);
                    double gm = 0;
                    if (!Gap(mid, P, gm)) return NAN;
                    ((gm < 0) == (prevG < 0) ? lo : hi) = mid;
                }
                return 0.5 * (lo + hi);
            }
            prevT = T;
            prevG = g;
            have = true;
        }
        return NAN;
    }
};

}  // namespace satref
