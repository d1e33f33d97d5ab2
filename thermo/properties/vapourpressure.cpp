// Vapour pressures of the pure components by their equation codes, and the
// saturation temperature at p: explicit where the form allows, else Newton
// (Wagner from the line through the normal boiling point and the critical
// point, else 0.8 Tc; Frost-Kalkwarf from its first two terms); 100 steps
// without convergence, or a temperature outside the equation's range, is a
// failure with its deviation.
#include "vapourpressure.h"

#include <cmath>
#include <optional>

#include "common/vapourpressure.h"

namespace thermo {

namespace {

constexpr double kLn10 = 2.302585092994046;
// Newton iterations of the implicit equations; an iteration that has not
// converged by then gives the failure value.
constexpr int kNewtonCap = 100;
// Tolerances and thresholds taken as 32-bit values.
constexpr double kTolT = static_cast<double>(1e-4f);
// The Frost-Kalkwarf form: 1E-37 is the databank's explicit zero of E; the
// slope limit is 1E-50 of d(lg p)/dp.
constexpr common::FrostKalkwarfNewton kFrostNewton{static_cast<double>(1e-37f), 1e-4, 1e-50 * kLn10,
                                                   1e-120, kNewtonCap};

// Both limits, lower first; false when the deviation does not fit 16 bits.
bool TestBothLimits(double T, short lo, short hi, short& dev) {
    if (T < lo && !RoundDeviation(T - lo, dev)) return false;
    if (T > hi && !RoundDeviation(T - hi, dev)) return false;
    return true;
}

bool TestLowerLimit(double T, short lo, short& dev) {
    return !(T < lo) || RoundDeviation(T - lo, dev);
}

// 10^x as exp(x ln 10): within a unit in the last place of pow(10, x) and
// about twice as fast.
double Pow10(double x) { return std::exp(x * kLn10); }

// The Wagner sum s(tau) and ds/dtau of a record.
void WagnerBracket(const WagnerRec& r, double tau, double& s, double& ds) {
    const common::WagnerCoeffs c{r.A1, r.A2, r.A3, r.N3, r.A4, r.N4, r.A5, r.N5};
    s = common::WagnerSum(c, tau, &ds).value_or(0.0);  // tau >= 0 here
}

// Reduced temperature distance of the Wagner equation; false above the
// record's Tc.
bool WagnerTau(double T, double Tc, double& tau) {
    tau = 1.0 - T / Tc;
    if (static_cast<float>(tau) < 0) return false;
    if (tau < 0) tau = 0;  // below the 32-bit resolution: exactly at Tc
    return true;
}

// Newton's method on x from its start value: residual(x, R, dR) gives the
// residual and its slope, false where they are not defined. True once a step
// is below tol relative to x; false on a slope below minSlope or after
// kNewtonCap steps.
template <class Residual>
bool SolveNewton(double& x, double tol, double minSlope, Residual residual) {
    for (int it = 1;; ++it) {
        double R = 0, dR = 0;
        if (!residual(x, R, dR)) return false;
        if (!(std::fabs(dR) >= minSlope)) return false;
        const double dx = -R / dR;
        x += dx;
        if (std::fabs(dx / x) < tol) return true;
        if (it >= kNewtonCap) return false;
    }
}

bool IsCode(std::string_view code, const char* name) { return code == std::string_view(name, 3); }

}  // namespace

bool RoundDeviation(double dT, short& dev) {
    const double r = std::nearbyint(dT);  // default rounding: halves to even
    if (!(r >= -32768.0 && r <= 32767.0)) return false;
    dev = static_cast<short>(r);
    return true;
}

float VapourPressure(const ThermoState& st, int i, double T, std::string_view code,
                     short& rangeDev) {
    rangeDev = 0;
    const MixtureData& m = st.mix;
    double p = 0;
    if (IsCode(code, "ALP") || IsCode(code, "AHP")) {
        const AntoineRec& r = IsCode(code, "ALP") ? m.AntoineLowCoeffs[i] : m.AntoineHighCoeffs[i];
        if (!TestBothLimits(T, r.TLo, r.THi, rangeDev)) return 0;
        const std::optional<double> lg = common::AntoineLgP(r.A, r.B, r.C, T);
        if (!lg) return 0;
        p = Pow10(*lg);
    } else if (IsCode(code, "AUG")) {
        const AntoineRec& r = m.AugustCoeffs[i];
        if (!TestLowerLimit(T, r.TLo, rangeDev)) return 0;
        const std::optional<double> ln = common::AugustLnP(r.A, r.B, T);
        if (!ln) return 0;
        p = std::exp(*ln);
    } else if (IsCode(code, "FRO")) {
        const FrostKalkwarfRec& r = m.FrostKalkwarfCoeffs[i];
        if (r.TLo > 0 && r.THi > 0 && !TestBothLimits(T, r.TLo, r.THi, rangeDev)) return 0;
        if (!(T > 0)) return 0;
        const double c[10] = {0, r.A, r.B, r.C, r.D, r.E, r.F, r.G, r.H, r.I};
        const std::optional<double> x = common::FrostKalkwarfLnExplicit(c, T);
        if (!x) return 0;
        if (common::FrostKalkwarfPressure(*x, r.E, r.F, T, kFrostNewton, p) !=
            common::FrostKalkwarfOutcome::kSolved)
            return 0;
        if (p > 3.403e38) return 0;
    } else if (IsCode(code, "WAG")) {
        const WagnerRec& r = m.WagnerCoeffs[i];
        if (r.TLo > 0 && r.THi > 0 && !TestBothLimits(T, r.TLo, r.THi, rangeDev)) return 0;
        if (!(T > 0) || r.Tc == 0) return 0;
        double tau, s, ds;
        if (!WagnerTau(T, r.Tc, tau)) return 0;
        WagnerBracket(r, tau, s, ds);
        if (!(std::fabs(s) <= 50)) return 0;
        p = r.Pc * std::exp(s * r.Tc / T);
    }
    return ToSingle(p);
}

int ComponentWithoutVapourPressure(const ThermoState& st, double T) {
    for (int i = 1; i <= st.mix.NumComponents; ++i) {
        short dev = 0;
        if (!(VapourPressure(st, i, T, CodeView(st.mix.P0EquationCode[i]), dev) > 0)) return i;
    }
    return 0;
}

float SaturationT(const ThermoState& st, int i, double p, std::string_view code, short& rangeDev,
                  short& failed) {
    failed = 0;
    rangeDev = 0;
    const MixtureData& m = st.mix;
    auto fail = [&failed]() {
        failed = -1;
        return 0.0f;
    };
    double T = 0;
    if (IsCode(code, "ALP") || IsCode(code, "AHP")) {
        const AntoineRec& r = IsCode(code, "ALP") ? m.AntoineLowCoeffs[i] : m.AntoineHighCoeffs[i];
        if (!(p > 0)) return fail();
        const double den = r.A - std::log(p) / kLn10;
        if (den == 0) return fail();
        T = r.B / den - r.C + kT0;
        if (!std::isfinite(T) || !TestBothLimits(T, r.TLo, r.THi, rangeDev)) return fail();
    } else if (IsCode(code, "AUG")) {
        const AntoineRec& r = m.AugustCoeffs[i];
        if (!(p > 0)) return fail();
        const double den = std::log(p) - r.A;
        if (den == 0) return fail();
        T = r.B / den;
        if (!std::isfinite(T) || !TestLowerLimit(T, r.TLo, rangeDev)) return fail();
    } else if (IsCode(code, "FRO")) {
        const FrostKalkwarfRec& r = m.FrostKalkwarfCoeffs[i];
        if (!(p > 0)) return fail();
        const double lgp = std::log(p) / kLn10;
        if (lgp == r.A) return fail();
        T = r.B / (lgp - r.A) - r.C + kT0;  // first two terms solved alone
        // D lg T as the pressure form takes it.
        const double D = common::FrostKalkwarfHasLogTerm(r.D) ? r.D : 0.0;
        const bool ok = SolveNewton(T, kTolT, 1e-35, [&](double t, double& R, double& dR) {
            const double den = r.C + (t - kT0);
            if (!(t > 0) || den == 0) return false;
            const double TF = std::pow(t, r.F + 2.0);
            R = r.A + r.B / den + D * std::log(t) / kLn10 + r.E * p / TF + r.G * t +
                r.H * std::pow(t, r.I) - lgp;
            dR = -r.B / (den * den) + D / (t * kLn10) - (r.F + 2.0) * r.E * p / (TF * t) + r.G +
                 r.I * r.H * std::pow(t, r.I - 1.0);
            return true;
        });
        if (!ok) return fail();
        if (!std::isfinite(T)) return fail();
        if (r.TLo > 0 && r.THi > 0 && !TestBothLimits(T, r.TLo, r.THi, rangeDev)) return fail();
    } else if (IsCode(code, "WAG")) {
        const WagnerRec& r = m.WagnerCoeffs[i];
        if (!(p > 0) || !(r.Pc > 0) || r.Tc == 0) return fail();
        const double lnpr = std::log(p / r.Pc);
        // Start on the line ln p = a + b/T through (Tb, 101.325 kPa) and the
        // component's critical point.
        const double Tb = m.BoilingTemperature[i];
        const double Tci = m.CriticalTemperature[i];
        const double pci = m.CriticalPressure[i];
        T = 0;
        if (Tb > 1e-4f) {
            const double b = Tb * Tci * std::log(pci / common::kAtm) / (Tb - Tci);
            const double a = std::log(pci) - b / Tci;
            T = b / (std::log(p) - a);
        }
        if (!(T >= 1e-4f && T < r.Tc)) T = 0.8 * Tci;  // also for a start that is not a number
        const bool ok = SolveNewton(T, kTolT, 1e-35, [&](double t, double& R, double& dR) {
            double tau, s, ds;
            if (!(t > 0) || !WagnerTau(t, r.Tc, tau)) return false;
            WagnerBracket(r, tau, s, ds);
            R = r.Tc / t * s - lnpr;
            dR = -ds / t - s * r.Tc / (t * t);
            return true;
        });
        if (!ok) return fail();
        if (!std::isfinite(T)) return fail();
        if (r.TLo > 0 && r.THi > 0 && !TestBothLimits(T, r.TLo, r.THi, rangeDev)) return fail();
    } else {
        return 0;
    }
    const float result = ToSingle(T);
    if (result == 0 && T != 0) return fail();
    return result;
}

float NormalBoilingT(const ThermoState& st, int i, std::string_view code) {
    const float tb = st.mix.ComponentInfo[i].BoilingPointDb;
    if (tb > kPresent) return tb;
    short dev = 0, failed = 0;
    const float T = SaturationT(st, i, common::kAtm, code, dev, failed);
    return failed != 0 ? 0.0f : T;
}

float NormalBoilingT(const ThermoState& st, int i, FixedText<3>& code, short& dt,
                     std::string& source) {
    dt = 0;
    const MixtureData& m = st.mix;
    if (m.ComponentInfo[i].BoilingPointDb > kPresent) {
        source = "Normal-Siedetemp. von Datenbank";
        return m.ComponentInfo[i].BoilingPointDb;
    }
    if (code.blank()) {
        // The last present set wins: WAG before FRO before ALP before AHP.
        if (m.AntoineHighCoeffs[i].TLo > kPresent) code = "AHP";
        if (m.AntoineLowCoeffs[i].TLo > kPresent) code = "ALP";
        if (std::abs(m.FrostKalkwarfCoeffs[i].TLo) > kPresent) code = "FRO";
        if (m.WagnerCoeffs[i].TLo > kPresent) code = "WAG";
    }
    source = "Normal-Siedetemp. von " + code.str() + "-Gleichung";
    return NormalBoilingT(st, i, CodeView(code));
}

}  // namespace thermo
