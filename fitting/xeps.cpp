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

}  // namespace

// Vapour-phase correction eps(i) of y(i) P = x(i) gamma(i) ps(i) / eps(i):
// vapour fugacity coefficient of the mixture over that of the saturated pure
// vapour, times the Poynting factor.
void XEPS(FitContext& ctx, short n, short /*idx*/, const Vec2& x, double T, double P, Vec2& eps,
          short& status) {
    status = 0;
    for (int i = 1; i <= n && i <= 2; ++i) eps[i] = 1.0;
    if (ctx.set.VapourModelCode == kFitIdealGas) return;
    if (T <= 0.0 || P <= 0.0) return;  // no defined correction; stay ideal

    const double RT = common::kRVapourCorrection * T;
    Vec2 V{}, lng{}, ps{};
    MOLVOL(ctx, T, V, status);
    XACTL(ctx, n, x, T, lng, status);
    for (int i = 1; i <= n; ++i) PPLV(ctx, static_cast<short>(i), T, ps[i], status);

    if (ctx.set.VapourModelCode == kFitVirial && ctx.VirialBT != T) VirialCoefficients(ctx, n, T);
    const auto& B = ctx.VirialB;
    // What does not change with the vapour: gamma, and the logarithms of the
    // Poynting factor over the saturated vapour's fugacity coefficient.
    Vec2 gamma{}, lnFixed{};
    for (int i = 1; i <= n; ++i) {
        gamma[i] = std::exp(lng[i]);
        lnFixed[i] = (-V[i] * (P - ps[i]) - B[i][i] * ps[i]) / 1000.0 / RT;
    }
    Vec2 y{}, S{};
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

        double Bmix = 0.0;
        for (int i = 1; i <= n; ++i) {
            S[i] = 0.0;
            for (int j = 1; j <= n; ++j) {
                Bmix += y[i] * y[j] * B[i][j];
                S[i] += y[j] * B[i][j];
            }
        }
        for (int i = 1; i <= n; ++i) {
            // ln phi of the mixture's vapour
            const double lnPhi = (2.0 * S[i] - Bmix) * P / 1000.0 / RT;
            const double e = std::exp(lnFixed[i] + lnPhi);
            eps[i] = (std::isfinite(e) && e > 0.0) ? e : 1.0;
        }
        y1old = y[1];
    }
    status = 1;  // no settled vapour composition within the bound
}

}  // namespace fitting
