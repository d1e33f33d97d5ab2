#pragma once
// Redlich-Kwong fugacity coefficients of a binary vapour written in the molar
// volume (Prausnitz, Lichtenthaler and de Azevedo, Molecular Thermodynamics
// of Fluid-Phase Equilibria, the Redlich-Kwong mixture with a = sum y y a_ij,
// a_ij = sqrt(a_i a_j) (1 - k_ij), b = sum y b), the vapour volume found by
// bracketing: the tests' reference for the program's reduced form.
#include <cmath>

namespace rktest {

struct Critical {
    double Tc, pc;  // K, Pa
};

constexpr double kR = 8.314;  // J/(mol K); the fugacity coefficients do not depend on it

// P = R T / (V - b) - a / (sqrt(T) V (V + b)), with a and b of the mixture.
inline double Pressure(double a, double b, double T, double V) {
    return kR * T / (V - b) - a / (std::sqrt(T) * V * (V + b));
}

// The vapour volume (m3/mol): the largest V at which the equation gives P.
// From the ideal-gas volume plus b, where the equation's pressure lies below
// P, down towards b in steps of 1 % of the distance until it lies above;
// then halving.
inline double VapourVolume(double a, double b, double T, double P) {
    double hi = kR * T / P + b, lo = hi;
    for (int k = 0; k < 5000; ++k) {
        lo = b + 0.99 * (lo - b);
        if (Pressure(a, b, T, lo) > P) break;
        hi = lo;
    }
    for (int k = 0; k < 200; ++k) {
        const double m = 0.5 * (lo + hi);
        (Pressure(a, b, T, m) > P ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

// phi of both components of the vapour y at T (K) and P (Pa). V gets the
// vapour volume (m3/mol).
inline void Phi(const Critical (&c)[2], double k12, const double (&y)[2], double T, double P,
                double (&phi)[2], double* Vout = nullptr) {
    const double omegaA = 1.0 / (9.0 * (std::cbrt(2.0) - 1.0));
    const double omegaB = (std::cbrt(2.0) - 1.0) / 3.0;
    double ai[2], bi[2];
    for (int k = 0; k < 2; ++k) {
        ai[k] = omegaA * kR * kR * std::pow(c[k].Tc, 2.5) / c[k].pc;
        bi[k] = omegaB * kR * c[k].Tc / c[k].pc;
    }
    const double a12 = std::sqrt(ai[0] * ai[1]) * (1.0 - k12);
    const double aij[2][2] = {{ai[0], a12}, {a12, ai[1]}};
    double a = 0.0, b = 0.0;
    for (int i = 0; i < 2; ++i) {
        b += y[i] * bi[i];
        for (int j = 0; j < 2; ++j) a += y[i] * y[j] * aij[i][j];
    }
    const double V = VapourVolume(a, b, T, P);
    if (Vout) *Vout = V;
    const double RT15 = kR * std::pow(T, 1.5);
    const double lnVb = std::log((V + b) / V);
    for (int i = 0; i < 2; ++i) {
        const double sum = y[0] * aij[i][0] + y[1] * aij[i][1];
        phi[i] = std::exp(std::log(V / (V - b)) + bi[i] / (V - b) - 2.0 * sum / (RT15 * b) * lnVb +
                          a * bi[i] / (RT15 * b * b) * (lnVb - b / (V + b)) -
                          std::log(P * V / (kR * T)));
    }
}

}  // namespace rktest
