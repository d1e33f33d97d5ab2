// Vapour-phase correction of the gamma-phi equilibrium: fugacity
// coefficients of the vapour mixture (virial equation or Redlich-Kwong) over
// those of the saturated pure vapours, with the Poynting factor.
#include <algorithm>
#include <cmath>

#include "common/units.h"
#include "fitting/fitcore.h"

namespace fitting {

namespace {

// Second virial coefficients B(i, j) (m3/kmol) at T, from the Pitzer-Curl
// correlation (Tsonopoulos' form without polar terms), cross constants by
// the Prausnitz combining rules with k12(T). They depend on T alone: kept
// for the next call at the same temperature.
void VirialCoefficients(FitContext& ctx, short n, double T) {
    auto f32 = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    const auto& pc = ctx.dat.PureConst;
    const auto& kb = ctx.par.FitBinaryParams;
    auto& B = ctx.VirialB;
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            double K = 1.0;
            if (i != j) {
                const double k12 = kb[7][i][j] + kb[8][i][j] / T + kb[7][j][i] * std::log(T) +
                                   kb[8][j][i] * (T - common::kT0);
                K = f32(1.0 - k12);
            }
            const double Tci = pc[i][15], Tcj = pc[j][15];
            const double Tcij = std::sqrt(Tci * Tcj) * K;
            const double Vci = pc[i][1] / static_cast<double>(pc[i][17]);
            const double Vcj = pc[j][1] / static_cast<double>(pc[j][17]);
            const double third = f32(1.0 / 3.0);
            const double s3 = std::pow(Vci, third) + std::pow(Vcj, third);
            double pcij = 4.0 * std::sqrt(Tci * Tcj) *
                          (Vci * pc[i][16] / Tci + Vcj * pc[j][16] / Tcj) / (s3 * s3 * s3);
            if (i != j) pcij *= K;
            const double Tr = T / Tcij;
            const double f0 = f32(0.1445) - f32(0.330) / Tr - f32(0.1385) / (Tr * Tr) -
                              f32(0.0121) / (Tr * Tr * Tr);
            const double f1 = f32(0.073) + f32(0.46) / Tr - f32(0.50) / (Tr * Tr) -
                              f32(0.097) / (Tr * Tr * Tr) - f32(0.0073) / std::pow(Tr, 8);
            const double wij = (static_cast<double>(pc[i][18]) + pc[j][18]) / 2.0;
            double b = f32(common::kRVirial) * Tcij / pcij * (f0 + wij * f1);
            if (!std::isfinite(b)) b = 0.0;  // missing critical data: no virial term
            B[i][j] = B[j][i] = b;
        }
    }
    ctx.VirialBT = T;
}

// Redlich-Kwong in reduced form: A = a p / (R T)^2 and B = b p / (R T), with
// a = Omega_a R^2 Tc^2.5 / (pc sqrt(T)) and b = Omega_b R Tc / pc, so that
// A = alpha p and B = beta p with R dropping out (p and pc in Pa).
constexpr double kRkOmegaA = 0.4274802335403413;   // 1 / (9 (2^(1/3) - 1))
constexpr double kRkOmegaB = 0.08664034996495773;  // (2^(1/3) - 1) / 3

struct RkCoefficients {
    Vec2 alpha{}, beta{};  // per Pa
    double oneMinusK12 = 1.0;
    bool known = false;  // critical data of every component
};

RkCoefficients RkAt(const FitContext& ctx, short n, double T) {
    RkCoefficients rk;
    const auto& pc = ctx.dat.PureConst;
    rk.known = true;
    for (int i = 1; i <= n; ++i) {
        const double Tc = pc[i][15], pcPa = 1000.0 * static_cast<double>(pc[i][16]);
        if (!(Tc > 0.0 && pcPa > 0.0)) rk.known = false;
        if (!rk.known) continue;
        const double tr = Tc / T;
        rk.alpha[i] = kRkOmegaA * tr * tr * std::sqrt(tr) / pcPa;
        rk.beta[i] = kRkOmegaB * tr / pcPa;
    }
    // The pair's k12(T) acts on a12 = sqrt(a1 a2) (1 - k12).
    const auto& kb = ctx.par.FitBinaryParams;
    rk.oneMinusK12 = 1.0 - (kb[7][1][2] + kb[8][1][2] / T + kb[7][2][1] * std::log(T) +
                            kb[8][2][1] * (T - common::kT0));
    if (!(std::isfinite(rk.oneMinusK12) && std::isfinite(rk.alpha[1] + rk.alpha[2])))
        rk.known = false;
    return rk;
}

// Largest real root of Z^3 - Z^2 + (A - B - B^2) Z - A B, the vapour's
// compressibility. Every root lies below 1 + B (Z = V/(V - b) - a/(...) <
// Z/(Z - B)): Newton from there, kept when it settles on a root above which
// the quotient quadratic has none; else the closed form, polished. NaN when
// no root above B is found (no volume).
double RkVapourZ(double A, double B) {
    const double c2 = -1.0, c1 = A - B - B * B, c0 = -A * B;
    auto f = [&](double z) { return ((z + c2) * z + c1) * z + c0; };
    auto df = [&](double z) { return (3.0 * z + 2.0 * c2) * z + c1; };
    double z = 1.0 + B;
    bool settled = false;
    for (int k = 0; k < 60 && !settled; ++k) {
        const double d = df(z);
        if (!(d > 0.0)) break;
        const double step = f(z) / d;
        z -= step;
        settled = std::fabs(step) <= 1e-14 * std::fabs(z);
    }
    if (settled) {
        // cubic = (Z - z) (Z^2 + p1 Z + p0)
        const double p1 = z + c2, p0 = c1 + z * p1;
        const double disc = p1 * p1 - 4.0 * p0;
        settled = disc < 0.0 || 0.5 * (-p1 + std::sqrt(disc)) <= z;
    }
    if (!settled) {
        const double q = (3.0 * c1 - c2 * c2) / 9.0;
        const double r = (9.0 * c2 * c1 - 27.0 * c0 - 2.0 * c2 * c2 * c2) / 54.0;
        const double disc = q * q * q + r * r;
        if (disc > 0.0) {
            const double s = std::sqrt(disc);
            z = std::cbrt(r + s) + std::cbrt(r - s) - c2 / 3.0;
        } else if (q < 0.0) {
            const double c = std::clamp(r / std::sqrt(-q * q * q), -1.0, 1.0);
            z = 2.0 * std::sqrt(-q) * std::cos(std::acos(c) / 3.0) - c2 / 3.0;
        } else {
            z = -c2 / 3.0;  // triple root
        }
        for (int k = 0; k < 4; ++k) {
            const double d = df(z);
            if (!(d > 0.0)) break;
            z -= f(z) / d;
        }
    }
    const bool root = std::fabs(f(z)) <= 1e-12 * std::max(1.0, z * z * z);
    return (root && z > B) ? z : NAN;
}

// ln phi(i) of the vapour y at P by Redlich-Kwong with the classical mixing
// rules (a geometric mean with 1 - k12, b linear). False without a volume.
bool RkLnPhi(const RkCoefficients& rk, short n, const Vec2& y, double P, Vec2& lnPhi) {
    Vec2 Ai{}, Bi{}, S{};
    for (int i = 1; i <= n; ++i) {
        Ai[i] = rk.alpha[i] * P;
        Bi[i] = rk.beta[i] * P;
    }
    double A = 0.0, B = 0.0;
    for (int i = 1; i <= n; ++i) {
        B += y[i] * Bi[i];
        for (int j = 1; j <= n; ++j) {
            const double Aij = std::sqrt(Ai[i] * Ai[j]) * (i == j ? 1.0 : rk.oneMinusK12);
            S[i] += y[j] * Aij;
            A += y[i] * y[j] * Aij;
        }
    }
    const double Z = RkVapourZ(A, B);
    if (!std::isfinite(Z)) return false;
    const double lnZB = std::log(Z - B), ln1 = std::log1p(B / Z);
    for (int i = 1; i <= n; ++i)
        lnPhi[i] = Bi[i] / B * (Z - 1.0) - lnZB - (2.0 * S[i] - A * Bi[i] / B) / B * ln1;
    return true;
}

}  // namespace

// Vapour-phase correction eps(i) of y(i) P = x(i) gamma(i) ps(i) / eps(i):
// vapour fugacity coefficient of the mixture over that of the saturated pure
// vapour, times the Poynting factor. The fugacity coefficients come from the
// virial equation or from Redlich-Kwong.
void XEPS(FitContext& ctx, short n, short /*idx*/, const Vec2& x, double T, double P, Vec2& eps,
          short& status) {
    status = 0;
    for (int i = 1; i <= n && i <= 2; ++i) eps[i] = 1.0;
    const short model = ctx.set.VapourModelCode;
    if (model == kFitIdealGas) return;
    if (T <= 0.0 || P <= 0.0) return;  // no defined correction; stay ideal

    const double RT = common::kRVapourCorrection * T;
    Vec2 V{}, lng{}, ps{};
    MOLVOL(ctx, T, V, status);
    XACTL(ctx, n, x, T, lng, status);
    for (int i = 1; i <= n; ++i) PPLV(ctx, static_cast<short>(i), T, ps[i], status);

    if (model == kFitVirial && ctx.VirialBT != T) VirialCoefficients(ctx, n, T);
    const auto& B = ctx.VirialB;
    RkCoefficients rk;
    if (model == kFitRedlichKwong) rk = RkAt(ctx, n, T);
    const bool redlichKwong = model == kFitRedlichKwong && rk.known;
    // What does not change with the vapour: gamma, and the logarithms of the
    // Poynting factor over the saturated vapour's fugacity coefficient.
    Vec2 gamma{}, lnFixed{};
    for (int i = 1; i <= n; ++i) {
        gamma[i] = std::exp(lng[i]);
        if (redlichKwong) {
            // The saturated pure vapour depends on T alone: kept for the
            // next call at the same temperature.
            if (ctx.RkSaturatedT != T) {
                Vec2 pure{}, lnPure{};
                pure[i] = 1.0;
                const bool sat = ps[i] > 0.0 && RkLnPhi(rk, n, pure, ps[i], lnPure);
                ctx.RkLnPhiSaturated[i] = sat ? lnPure[i] : 0.0;
            }
            lnFixed[i] = -V[i] * (P - ps[i]) / 1000.0 / RT - ctx.RkLnPhiSaturated[i];
        } else {
            lnFixed[i] = (-V[i] * (P - ps[i]) - B[i][i] * ps[i]) / 1000.0 / RT;
        }
    }
    if (redlichKwong) ctx.RkSaturatedT = T;
    Vec2 y{}, S{}, lnPhi{};
    double y1old = 1e-20;
    // The successive substitution settles in a few passes; the bound keeps a
    // case that oscillates from running without end.
    constexpr int kMaxPasses = 200;
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        for (int i = 1; i <= n; ++i) {
            y[i] = gamma[i] * x[i] * ps[i] / P / eps[i];
            if (!(y[i] < 1.0)) y[i] = 1.0;  // also catches a non-finite quotient
            if (y[i] <= 1e-20) y[i] = 1e-20;
        }
        y[2] = 1.0 - y[1];
        // Settled to the precision of double arithmetic: the factors, and the
        // objective terms that use them, are then smooth in the parameters.
        if (std::fabs((y[1] - y1old) / y[1]) <= 1e-12) return;

        bool phiKnown = true;
        if (redlichKwong) {
            phiKnown = RkLnPhi(rk, n, y, P, lnPhi);
        } else {
            double Bmix = 0.0;
            for (int i = 1; i <= n; ++i) {
                S[i] = 0.0;
                for (int j = 1; j <= n; ++j) {
                    Bmix += y[i] * y[j] * B[i][j];
                    S[i] += y[j] * B[i][j];
                }
            }
            for (int i = 1; i <= n; ++i) lnPhi[i] = (2.0 * S[i] - Bmix) * P / 1000.0 / RT;
        }
        for (int i = 1; i <= n; ++i) {
            // ln phi of the mixture's vapour
            const double e = std::exp(lnFixed[i] + (phiKnown ? lnPhi[i] : 0.0));
            eps[i] = (std::isfinite(e) && e > 0.0) ? e : 1.0;
        }
        y1old = y[1];
    }
    status = 1;  // no settled vapour composition within the bound
}

}  // namespace fitting
