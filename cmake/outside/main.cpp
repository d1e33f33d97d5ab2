// Nitrogen at 300 K and 100 kPa by Peng-Robinson through the engine: a gas
// close to ideal, Z between 0.99 and 1.
#include <cmath>
#include <cstdio>

#include "thermo/eos/eos.h"

int main() {
    const double R = 8.31451, Tc = 126.2, Pc = 3390.0, w = 0.039, T = 300.0, P = 100.0;
    const double m = 0.37464 + 1.54226 * w - 0.26992 * w * w;
    const double s = 1.0 + m * (1.0 - std::sqrt(T / Tc));
    const double a = 0.45724 * R * R * Tc * Tc / Pc * s * s;
    const double b = 0.07780 * R * Tc / Pc;
    const double c = b * (1.0 + std::sqrt(2.0)), d = b * (1.0 - std::sqrt(2.0));
    double roots[4] = {};
    short n = 0, err = 0;
    thermo::SolveCubicVolume(T, P, R * T / P, a, b, c, d, roots, n, err);
    double z = 0.0;
    for (int i = 1; i <= n; ++i) z = std::fmax(z, P * roots[i] / (R * T));
    std::printf("Z = %.6f\n", z);
    return err == 0 && z > 0.99 && z < 1.0 ? 0 : 1;
}
