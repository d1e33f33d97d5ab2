// Vapour-phase correction: virial equation with the Pitzer-Curl second
// virial coefficients and the Poynting factor of the liquid.
#include <algorithm>
#include <cmath>

#include "batchsim/equilibrium.h"

namespace batchsim {

std::int16_t EPF(BatchContext& ctx) {
    auto& ph = ctx.ph;
    const auto& comp = ctx.comp;
    const int n = std::min(ctx.mod.ComponentCount, kMaxComponents);
    const double T = ph.WorkTemperatureK;
    const double p = ph.WorkPressure;
    if (!(T > 0.0)) return kEqVapourCorrection;
    const double RT = common::kRVapourCorrection * T;  // kJ/kmol

    double vL[kMaxComponents + 1], vc[kMaxComponents + 1];
    for (int i = 1; i <= n; ++i) {
        const double rho =
            DICHTE(ctx, i, comp.DensityCoefficients, comp.DensityReferenceTemperature, T);
        if (!(rho > 0.0) || !(comp.CompCriticalDensity[i] > 0.0) ||
            !(comp.CompCriticalTemperature[i] > 0.0) || !(comp.CompCriticalPressure[i] > 0.0))
            return kEqVapourCorrection;
        vL[i] = comp.CompMolarMass[i] / rho;                          // m3/kmol
        vc[i] = comp.CompMolarMass[i] / comp.CompCriticalDensity[i];  // m3/kmol
        if (!(vc[i] > 0.0)) return kEqVapourCorrection;
    }

    double B[kMaxComponents + 1][kMaxComponents + 1];
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            double kij = 0.0;
            if (i != j) {
                const auto& vp = comp.VapourInteractionParams;
                kij = vp[1][i][j] + vp[2][i][j] / T + vp[1][j][i] * std::log(T) +
                      vp[2][j][i] * (T - kT0);
            }
            const double tci = comp.CompCriticalTemperature[i];
            const double tcj = comp.CompCriticalTemperature[j];
            const double tcij = std::sqrt(tci * tcj) * (1.0 - kij);
            const double s = std::cbrt(vc[i]) + std::cbrt(vc[j]);
            const double pcij = 4.0 * tcij *
                                (comp.CompCriticalPressure[i] * vc[i] / tci +
                                 comp.CompCriticalPressure[j] * vc[j] / tcj) /
                                (s * s * s);
            if (!(tcij > 0.0) || !(pcij > 0.0)) return kEqVapourCorrection;
            const double wij = 0.5 * (comp.CompAcentricFactor[i] + comp.CompAcentricFactor[j]);
            const double tr = T / tcij;
            const double tr2 = tr * tr, tr3 = tr2 * tr, tr8 = tr3 * tr3 * tr2;
            const double b0 = 0.1445 - 0.330 / tr - 0.1385 / tr2 - 0.0121 / tr3;
            const double b1 = 0.073 + 0.46 / tr - 0.50 / tr2 - 0.097 / tr3 - 0.0073 / tr8;
            B[i][j] = B[j][i] = common::kRVirial * tcij / pcij * (b0 + wij * b1);
        }
    }

    double bmix = 0.0, S[kMaxComponents + 1];
    for (int i = 1; i <= n; ++i) {
        S[i] = 0.0;
        for (int j = 1; j <= n; ++j) {
            const double yy = ph.WorkVapourComposition[j] * B[i][j];
            S[i] += yy;
            bmix += ph.WorkVapourComposition[i] * yy;
        }
    }

    double eps[kMaxComponents + 1];
    for (int i = 1; i <= n; ++i) {
        const double ps = ph.WorkVapourPressure[i];
        const double lnphi = (2.0 * S[i] - bmix) * p / RT;
        const double lnphisat = B[i][i] * ps / RT;
        eps[i] = std::exp(lnphi - (p - ps) * vL[i] / RT - lnphisat);
        if (!std::isfinite(eps[i]) || !(eps[i] > 0.0)) return kEqVapourCorrection;
    }
    for (int i = 1; i <= n; ++i) ph.WorkFugacityCoeff[i] = eps[i];
    return 0;
}

}  // namespace batchsim
