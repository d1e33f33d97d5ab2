#pragma once
// The vapour-pressure equations of the pure components, as the workbench's
// engine, OSTRELBATCH and GRADUX evaluate them: T in K, t = T - 273.15 in °C,
// p in kPa. Each form gives its value or std::nullopt where the equation
// has none at T; the caller decides what "no value" means for it (the
// engine gives 0, OSTRELBATCH continues the Wagner curve above Tc, GRADUX
// reports it). The implicit Frost-Kalkwarf form is solved here with each
// program's own limits; the range limits of the databank and the inverses
// stay with the callers.
#include <cmath>
#include <optional>
#include <string_view>

#include "common/units.h"

namespace common {

// The equations by the number OSTRELBATCH and GRADUX keep for the code their
// input files give ("AUG", ...), with the number of coefficients that follow
// the code there.
inline constexpr int kNoVapourPressure = 0;
inline constexpr int kAugust = 1;         // "AUG"
inline constexpr int kAntoineLow = 2;     // "ALP", Antoine of the lower range
inline constexpr int kAntoineHigh = 3;    // "AHP", of the higher range
inline constexpr int kFrostKalkwarf = 4;  // "FRO", extended Frost-Kalkwarf
inline constexpr int kWagner = 5;         // "WAG"
struct VapourPressureForm {
    std::string_view text;
    int equation;
    int coefficients;
};
inline constexpr VapourPressureForm kVapourPressureForms[] = {{"AUG", kAugust, 2},
                                                              {"ALP", kAntoineLow, 3},
                                                              {"AHP", kAntoineHigh, 3},
                                                              {"FRO", kFrostKalkwarf, 9},
                                                              {"WAG", kWagner, 10}};
// The form of a file's code; nullptr for a code of no equation.
inline const VapourPressureForm* VapourPressureFormOf(std::string_view text) {
    for (const VapourPressureForm& f : kVapourPressureForms)
        if (f.text == text) return &f;
    return nullptr;
}

// "AUG": ln p = A + B/T.
inline std::optional<double> AugustLnP(double A, double B, double T) {
    if (T == 0) return std::nullopt;
    return A + B / T;
}

// "ALP", "AHP" (Antoine): lg p = A - B/(C + t).
inline std::optional<double> AntoineLgP(double A, double B, double C, double T) {
    const double den = C + (T - kT0);
    if (den == 0) return std::nullopt;
    return A - B / den;
}

// "FRO" (extended Frost-Kalkwarf): lg p = c1 + c2/(c3 + t) + c4 lg T +
// c5 p/T^(2 + c6) + c7 T + c8 T^c9. Its explicit part in natural logarithms,
// x = ln 10 (c1 + c2/(c3 + t) + c7 T + c8 T^c9) + c4 ln T, the last term
// only for |c4| >= 1e-10 (FrostKalkwarfHasLogTerm); c[1..9]. None at
// c3 + t = 0, for the logarithm at T <= 0, or where x is not finite. The
// inverses (T from p) leave out the same term.
inline bool FrostKalkwarfHasLogTerm(double c4) { return std::fabs(c4) >= 1e-10; }
inline std::optional<double> FrostKalkwarfLnExplicit(const double* c, double T) {
    const double den = c[3] + (T - kT0);
    if (den == 0) return std::nullopt;
    constexpr double ln10 = 2.302585092994046;
    double x = ln10 * (c[1] + c[2] / den + c[7] * T + c[8] * std::pow(T, c[9]));
    if (FrostKalkwarfHasLogTerm(c[4])) {
        if (!(T > 0)) return std::nullopt;
        x += c[4] * std::log(T);
    }
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}
// The factor b of the implicit term in ln p = x + b p: ln 10 c5/T^(2 + c6).
inline std::optional<double> FrostKalkwarfImplicitFactor(double c5, double c6, double T) {
    constexpr double ln10 = 2.302585092994046;
    const double b = ln10 * c5 / std::pow(T, 2.0 + c6);
    if (!std::isfinite(b)) return std::nullopt;
    return b;
}

// How a program solves ln p = x + b p for p: Newton's method on
// f(p) = b p + x - ln p from p = exp(x).
struct FrostKalkwarfNewton {
    double explicitBelow;  // |c5| at or below: p = exp(x) at once (negative: always iterate)
    double tolerance;      // solved once a step |dp/p| is at or below it
    double minSlope;       // |f'(p)| = |b - 1/p| at or below it: no solution
    double floor;          // an iterate below it: no solution
    int maxSteps;
};
enum class FrostKalkwarfOutcome { kSolved, kSingular, kBelowFloor, kNoConvergence };

// p (kPa) of the Frost-Kalkwarf form from its explicit part x
// (FrostKalkwarfLnExplicit) and c5, c6 at T. p is the last iterate whatever
// the outcome; a factor b without a value does not converge.
inline FrostKalkwarfOutcome FrostKalkwarfPressure(double x, double c5, double c6, double T,
                                                  const FrostKalkwarfNewton& newton, double& p) {
    p = std::exp(x);
    if (std::fabs(c5) <= newton.explicitBelow) return FrostKalkwarfOutcome::kSolved;
    const std::optional<double> factor = FrostKalkwarfImplicitFactor(c5, c6, T);
    if (!factor) return FrostKalkwarfOutcome::kNoConvergence;
    const double b = *factor;
    for (int step = 1; step <= newton.maxSteps; ++step) {
        const double g = b - 1.0 / p;
        if (std::fabs(g) <= newton.minSlope) return FrostKalkwarfOutcome::kSingular;
        if (p < newton.floor) return FrostKalkwarfOutcome::kBelowFloor;
        const double delta = -(b * p + x - std::log(p)) / g;
        p += delta;
        if (std::fabs(delta / p) <= newton.tolerance) return FrostKalkwarfOutcome::kSolved;
    }
    return FrostKalkwarfOutcome::kNoConvergence;
}

// "WAG" (Wagner): ln(p/pc) = (Tc/T) s(tau), tau = 1 - T/Tc,
// s = a1 tau + a2 tau^1.5 + a3 tau^n3 + a4 tau^n4 + a5 tau^n5.
struct WagnerCoeffs {
    double a1 = 0, a2 = 0, a3 = 0, n3 = 0, a4 = 0, n4 = 0, a5 = 0, n5 = 0;
};
// s(tau) and ds/dtau; terms with a zero coefficient are left out so that an
// unused exponent cannot spoil the value at tau = 0. None above Tc
// (tau < 0), where the fractional powers have no real value.
inline std::optional<double> WagnerSum(const WagnerCoeffs& c, double tau, double* slope = nullptr) {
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
