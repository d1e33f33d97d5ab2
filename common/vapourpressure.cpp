#include "common/vapourpressure.h"

#include <cmath>

#include "common/units.h"

namespace common {

namespace {
constexpr double kLn10 = 2.302585092994046;
}  // namespace

std::optional<double> AugustLnP(double A, double B, double T) {
    if (T == 0) return std::nullopt;
    return A + B / T;
}

std::optional<double> AntoineLgP(double A, double B, double C, double T) {
    const double den = C + (T - kT0);
    if (den == 0) return std::nullopt;
    return A - B / den;
}

std::optional<double> FrostKalkwarfLnExplicit(const double* c, double T) {
    const double den = c[3] + (T - kT0);
    if (den == 0) return std::nullopt;
    double x = kLn10 * (c[1] + c[2] / den + c[7] * T + c[8] * std::pow(T, c[9]));
    if (std::fabs(c[4]) >= 1e-10) {
        if (!(T > 0)) return std::nullopt;
        x += c[4] * std::log(T);
    }
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

std::optional<double> FrostKalkwarfImplicitFactor(double c5, double c6, double T) {
    const double b = kLn10 * c5 / std::pow(T, 2.0 + c6);
    if (!std::isfinite(b)) return std::nullopt;
    return b;
}

std::optional<double> WagnerSum(const WagnerCoeffs& c, double tau, double* slope) {
    if (tau < 0) return std::nullopt;
    double s = c.a1 * tau;
    double ds = c.a1;
    if (c.a2 != 0) {
        const double sq = std::sqrt(tau);
        s += c.a2 * tau * sq;
        ds += 1.5 * c.a2 * sq;
    }
    const double a[3] = {c.a3, c.a4, c.a5};
    const double e[3] = {c.n3, c.n4, c.n5};
    for (int k = 0; k < 3; ++k) {
        if (a[k] == 0) continue;
        s += a[k] * std::pow(tau, e[k]);
        ds += e[k] * a[k] * std::pow(tau, e[k] - 1.0);
    }
    if (slope) *slope = ds;
    return s;
}

}  // namespace common
