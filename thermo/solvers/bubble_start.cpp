// Starts of the bubble-point searches: Wilson's K-values and the ideal
// solution's bubble temperature. Wilson's bubble temperature by Newton in
// 1/T from 1/T = 0 (the sum is convex and falling: no overshoot), 0 where
// even an infinite T does not boil; the ideal solution's bubble (dew)
// temperature by steps of 5 % from the lowest saturation temperature and
// bisection, inside the range where every vapour-pressure equation has a
// value.
#include <algorithm>
#include <cmath>

#include "bubble_common.h"
#include "ideal_start.h"
#include "thermo/properties/vapourpressure.h"

namespace thermo {

using namespace bubbledetail;

namespace bubbledetail {

// Wilson's estimate ln K_i = ln(pc_i/p) + 5.373 (1 + omega_i)(1 - Tc_i/T),
// written as a_i - b_i/T. False without critical data.
bool WilsonTerms(const ThermoState& st, int i, double p, double& a, double& b) {
    const double tc = st.mix.CriticalTemperature[i];
    const double pc = st.mix.CriticalPressure[i];
    const double om = st.mix.AcentricFactor[i];
    if (!(tc > 0) || !(pc > 0) || !(p > 0) || !(om > -1)) return false;
    const double c = 5.373 * (1 + om);
    a = std::log(pc / p) + c;
    b = c * tc;
    return std::isfinite(a) && std::isfinite(b);
}

// Start vapour y_i = x_i K_i / sum x K of the Wilson K-values at T and p.
bool WilsonVapour(const ThermoState& st, const std::vector<double>& x, double T, double p, int n,
                  std::vector<double>& y) {
    y.assign(static_cast<std::size_t>(n) + 1, 0.0);
    double s = 0;
    for (int i = 1; i <= n; ++i) {
        double a, b;
        if (!WilsonTerms(st, i, p, a, b)) return false;
        y[i] = x[i] * std::exp(a - b / T);
        s += y[i];
    }
    if (!(s > 0) || !std::isfinite(s)) return false;
    for (int i = 1; i <= n; ++i) y[i] /= s;
    return true;
}

// Bubble temperature of the Wilson K-values at p: ln sum x_i exp(a_i - b_i u)
// = 0 in u = 1/T. The sum is convex and falling in u, so Newton from u = 0
// climbs to the root without overshooting. 0 when there is none.
double WilsonBubbleT(const ThermoState& st, const std::vector<double>& x, double p, int n) {
    std::vector<double> a(n + 1), b(n + 1);
    for (int i = 1; i <= n; ++i)
        if (!WilsonTerms(st, i, p, a[i], b[i])) return 0;
    double u = 0;
    for (int it = 0; it < 100; ++it) {
        double s = 0, ds = 0;
        for (int i = 1; i <= n; ++i) {
            const double t = x[i] * std::exp(a[i] - b[i] * u);
            s += t;
            ds -= b[i] * t;
        }
        if (!(s > 0) || !(ds < 0) || !std::isfinite(s + ds)) return 0;
        const double f = std::log(s);
        if (it == 0 && !(f > 0)) return 0;  // even an infinite T does not boil
        const double du = -f * s / ds;
        u += du;
        if (!(u > 0) || !std::isfinite(u)) return 0;
        if (std::fabs(du) < 1e-12 * u) return 1 / u;
    }
    return 0;
}

// Bubble pressure of the Wilson K-values at T.
double WilsonBubbleP(const ThermoState& st, const std::vector<double>& x, double T, int n) {
    double p = 0;
    for (int i = 1; i <= n; ++i) {
        double a, b;
        if (!WilsonTerms(st, i, 1.0, a, b)) return 0;
        p += x[i] * std::exp(a - b / T);
    }
    return std::isfinite(p) ? p : 0;
}

}  // namespace bubbledetail

namespace solverdetail {

bool VapourPressuresAt(const ThermoState& st, const std::vector<double>& z, double T) {
    for (int i = 1; i <= st.mix.NumComponents; ++i) {
        short dev = 0;
        if (z[i] > 0 && !(VapourPressure(st, i, T, CodeView(st.mix.P0EquationCode[i]), dev) > 0))
            return false;
    }
    return true;
}

// From the lowest saturation temperature up in steps of 5 % to a change of
// sign of the ideal solution's bubble (dew) pressure less p, or to the end
// of the equations' range (found by bisection), then bisection.
double IdealStartT(const ThermoState& st, const std::vector<double>& z, double p, double Tw,
                   const std::vector<double>& ts, bool dew) {
    const int n = st.mix.NumComponents;
    if (Tw > 0 && VapourPressuresAt(st, z, Tw)) return Tw;
    double lo = HUGE_VAL;
    for (int i = 1; i <= n; ++i)
        if (z[i] > 0 && ts[i] > 0) lo = std::min(lo, ts[i]);
    if (!std::isfinite(lo) || !VapourPressuresAt(st, z, lo)) return 0;
    // Both pressures rise with T.
    auto excess = [&](double T) {
        double s = 0;
        for (int i = 1; i <= n; ++i) {
            if (!(z[i] > 0)) continue;
            short dev = 0;
            const double p0 = VapourPressure(st, i, T, CodeView(st.mix.P0EquationCode[i]), dev);
            s += dew ? z[i] / p0 : z[i] * p0;
        }
        return (dew ? 1 / s : s) - p;
    };
    double in = lo, a = lo, b = 0;
    for (double T = lo * 1.05; T < 1e4; T *= 1.05) {
        if (!VapourPressuresAt(st, z, T)) {
            double out = T;  // the end of the range lies between in and out
            for (int it = 0; it < 60 && out - in > 1e-6 * out; ++it) {
                const double m = 0.5 * (in + out);
                (VapourPressuresAt(st, z, m) ? in : out) = m;
            }
            if (!(excess(in) > 0)) return in;
            a = std::max(a, in / 1.05);
            b = in;
            break;
        }
        if (excess(T) > 0) {
            b = T;
            break;
        }
        in = a = T;
    }
    if (!(b > 0)) return 0;
    for (int it = 0; it < 60 && b - a > 1e-4; ++it) {
        const double m = 0.5 * (a + b);
        (excess(m) > 0 ? b : a) = m;
    }
    return 0.5 * (a + b);
}

}  // namespace solverdetail

}  // namespace thermo
