// Closed-form composition derivatives of binary G/RT. Each N >= 1 form follows
// from the N = 0 expression with d^k/dx^k ln(p + q x) = (-1)^(k-1) (k-1)! (q/(p + q x))^k
// and Leibniz's rule for the products with x1, x2 and s = x1 q1 + x2 q2.
#include "thermo/properties/gm_deriv.h"

#include <cmath>

#include "common/liquidmodels.h"
#include "thermo/properties/gamma.h"

namespace thermo {

namespace {

constexpr double kHalfZUniquac = 5.0;  // z/2

double Factorial(int k) {
    double f = 1.0;
    for (int i = 2; i <= k; ++i) f *= i;
    return f;
}

double SignPow(int n) { return (n % 2 == 0) ? 1.0 : -1.0; }  // (-1)^n, n may be negative

double Finite(double v) { return checkFinite(v) ? v : 0.0; }

double WilsonDeriv(int N, double x1, double x2, double l12, double l21) {
    const double u = x1 + x2 * l12, v = x1 * l21 + x2;
    if (!(u > 0.0) || !(v > 0.0)) return 0.0;  // ln of a non-positive sum
    const double a = l12 - 1.0, b = 1.0 - l21;
    if (N == 0) return -x1 * std::log(u) - x2 * std::log(v);
    if (N == 1) return std::log(u / v) - x1 * a / u - x2 * b / v;
    const double au = a / u, bv = b / v;
    return SignPow(N) * (N * Factorial(N - 2) * (std::pow(au, N - 1) - std::pow(bv, N - 1)) +
                         Factorial(N - 1) * (x1 * std::pow(au, N) + x2 * std::pow(bv, N)));
}

double RedlichKisterDeriv(int N, double x1, double x2, double A, double B, double C, double D) {
    const double d = 1.0 - 2.0 * x2;
    const double f = x1 * x2;
    const double L = A + d * (B + d * (C + d * D));
    const double L1 = B + d * (2.0 * C + 3.0 * D * d);
    const double L2 = 2.0 * C + 6.0 * D * d;
    const double L3 = 6.0 * D;
    switch (N) {
        case 0:
            return f * L;
        case 1:
            return d * L - 2.0 * f * L1;
        case 2:
            return -2.0 * L - 4.0 * d * L1 + 4.0 * f * L2;
        case 3:
            return 12.0 * L1 + 12.0 * d * L2 - 8.0 * f * L3;
        case 4:
            return -96.0 * C - 480.0 * D * d;
        case 5:
            return 960.0 * D;
        default:
            return 0.0;
    }
}

double UniquacDeriv(const ThermoState& st, int N, double x1, double x2, double P1, double P2,
                    double P3) {
    if (static_cast<int>(st.mix.ComponentInfo.size()) < 3) return 0.0;
    const double q1 = st.mix.ComponentInfo[1].UniquacQ;
    const double q2 = st.mix.ComponentInfo[2].UniquacQ;
    if (!(q1 > 0.0) || !(q2 > 0.0)) return 0.0;
    const double tau21 = std::exp(P1), tau12 = std::exp(P2), rho = std::exp(P3);
    const double Q = q2 / q1;
    const double u = x1 + x2 * rho, w = x1 + x2 * Q, s = x1 * q1 + x2 * q2;
    const double v = x1 + x2 * Q * tau21, y = x1 * tau12 + x2 * Q;
    if (!(u > 0.0) || !(w > 0.0) || !(v > 0.0) || !(y > 0.0) || !(rho > 0.0)) return 0.0;
    const double lnRho = std::log(rho), lnQByRho = std::log(Q / rho);
    const double lnU = std::log(u), lnW = std::log(w), lnV = std::log(v), lnY = std::log(y);
    if (N == 0)
        return x2 * lnRho - lnU + kHalfZUniquac * (x2 * q2 * lnQByRho + s * (lnU - lnW)) + s * lnW -
               x1 * q1 * lnV - x2 * q2 * lnY;
    const double a = (rho - 1.0) / u, b = (Q - 1.0) / w, c = (Q * tau21 - 1.0) / v,
                 e = (Q - tau12) / y;
    const double dq = q2 - q1;
    if (N == 1)
        return lnRho - a + kHalfZUniquac * (q2 * lnQByRho + dq * (lnU - lnW) + s * (a - b)) +
               dq * lnW + s * b + q1 * lnV - x1 * q1 * c - q2 * lnY - x2 * q2 * e;
    const double f1 = Factorial(N - 1), f2 = N * Factorial(N - 2);
    auto p = [](double base, int k) { return std::pow(base, k); };
    return SignPow(N) *
           (f1 * p(a, N) +
            kHalfZUniquac * (f2 * dq * (p(a, N - 1) - p(b, N - 1)) - f1 * s * (p(a, N) - p(b, N))) +
            f2 * (dq * p(b, N - 1) + q1 * p(c, N - 1) - q2 * p(e, N - 1)) -
            f1 * (s * p(b, N) - x1 * q1 * p(c, N) - x2 * q2 * p(e, N)));
}

}  // namespace

double GMIdealDeriv(int N, double X2) {
    if (N < 0 || !(X2 > 0.0) || !(X2 < 1.0)) return 0.0;
    const double x2 = X2, x1 = 1.0 - X2;
    double r;
    if (N == 0)
        r = x2 * std::log(x2) + x1 * std::log(x1);
    else if (N == 1)
        r = std::log(x2 / x1);
    else
        r = Factorial(N - 2) * (1.0 / std::pow(x1, N - 1) + SignPow(N) / std::pow(x2, N - 1));
    return Finite(r);
}

double GMExcessDerivNrtl(int K, double X2, double P1, double P2, double P3) {
    if (K < 0) return 0.0;
    const double x2 = X2, x1 = 1.0 - X2;
    const double tau21 = P1, tau12 = P2, alpha = P3;
    const double g21 = std::exp(-alpha * tau21), g12 = std::exp(-alpha * tau12);
    // A base below 1e-10 in magnitude has every power K >= 1 equal to 0.
    auto power = [K](double base) {
        if (K == 0) return 1.0;
        return std::fabs(base) < 1e-10 ? 0.0 : std::pow(base, K);
    };
    const double d1 = x1 + x2 * g21, d2 = x1 * g12 + x2;
    const double r = tau21 * g21 * power(g21 - 1.0) / std::pow(d1, K + 1) +
                     tau12 * g12 * power(1.0 - g12) / std::pow(d2, K + 1);
    return Finite(r);
}

double GMExcessDeriv(const ThermoState& st, int N, double X2, double P1, double P2, double P3,
                     double P4) {
    if (!common::BinaryParameterModel(st.models.GEModel) || !(X2 >= 0.0) || !(X2 <= 1.0) || N < 0)
        return 0.0;
    const double x2 = X2, x1 = 1.0 - X2;
    double r = 0.0;
    switch (st.models.GEModel) {
        case common::kWilson:
            r = WilsonDeriv(N, x1, x2, P1, P2);
            break;
        case common::kNrtl:
            r = SignPow(N - 1) * Factorial(N) *
                (GMExcessDerivNrtl(N - 1, X2, P1, P2, P3) * (1.0 - 2.0 * x2) +
                 GMExcessDerivNrtl(N - 2, X2, P1, P2, P3) -
                 GMExcessDerivNrtl(N, X2, P1, P2, P3) * x1 * x2);
            break;
        case common::kRedlichKister:
            r = RedlichKisterDeriv(N, x1, x2, P1, P2, P3, P4);
            break;
        case common::kUniquac:
            r = UniquacDeriv(st, N, x1, x2, P1, P2, P3);
            break;
        default:
            break;
    }
    return Finite(r);
}

void GMExcessDerivParams(const ThermoState& st, double T, double& P1, double& P2, double& P3,
                         double& P4, short& Status) {
    P1 = P2 = P3 = P4 = 0.0;
    Status = 0;
    const int n = st.mix.NumComponents;
    const int model = st.models.GEModel;
    if (!common::BinaryParameterModel(model)) return;
    if (n < 2 || n > kMaxGammaComponents) {
        Status = -1;
        return;
    }
    switch (model) {
        case common::kWilson: {
            PairMatrix lambda(n);
            WilsonParams(st, T, lambda, Status);
            P1 = lambda(1, 2);
            P2 = lambda(2, 1);
            break;
        }
        case common::kNrtl: {
            PairMatrix tau(n), g(n), alpha(n);
            NrtlParams(st, T, tau, g, alpha, Status);
            P1 = tau(2, 1);
            P2 = tau(1, 2);
            P3 = alpha(1, 2);
            break;
        }
        case common::kRedlichKister: {
            PairMatrix m1(n), m2(n), m3(n);
            RedlichKisterParams(st, T, m1, m2, m3, Status);
            P1 = m1(1, 2);
            P2 = m2(1, 2);
            P3 = m3(1, 2);
            P4 = m3(2, 1);  // D, used by the gamma routine as well
            break;
        }
        case common::kUniquac: {
            PairMatrix tau(n), work(n);
            UniquacParams(st, T, tau, work, Status);
            const double r1 =
                st.mix.ComponentInfo.size() > 2 ? st.mix.ComponentInfo[1].UniquacR : 0;
            const double r2 =
                st.mix.ComponentInfo.size() > 2 ? st.mix.ComponentInfo[2].UniquacR : 0;
            if (!(r1 > 0.0) || !(r2 > 0.0) || !(tau(2, 1) > 0.0) || !(tau(1, 2) > 0.0)) {
                Status = -1;  // logarithm of a non-positive number
                return;
            }
            P1 = std::log(tau(2, 1));
            P2 = std::log(tau(1, 2));
            P3 = std::log(r2 / r1);
            break;
        }
    }
}

}  // namespace thermo
