#include "virial.h"

#include <cmath>

#include "common/vapourmodels.h"
namespace thermo {

void CrossCriticalConstants(const ThermoState& st, int n, Matrix<double>& TcIJ,
                            Matrix<double>& PcIJ, Matrix<double>& OmegaIJ, short& status) {
    status = 0;
    const MixtureData& m = st.mix;
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            const double tci = m.CriticalTemperature[i], tcj = m.CriticalTemperature[j];
            const double tc = std::sqrt(tci * tcj);
            TcIJ(i, j) = TcIJ(j, i) = std::isfinite(tc) ? tc : 0.0;
            if (m.CriticalDensity[i] < kPresent || m.CriticalDensity[j] < kPresent) {
                status = -1;
                return;
            }
            // The pressure rule divides by Tc and by the volumes: without
            // them the pair is as incomplete as without a density.
            const double vci = m.MolarMass[i] / m.CriticalDensity[i];
            const double vcj = m.MolarMass[j] / m.CriticalDensity[j];
            const double s = std::cbrt(vci) + std::cbrt(vcj);
            double pc = 0;
            if (tci != 0 && tcj != 0 && s != 0) {
                pc = 4.0 * tc *
                     (m.CriticalPressure[i] * vci / tci + m.CriticalPressure[j] * vcj / tcj) /
                     (s * s * s);
            }
            if (tci == 0 || tcj == 0 || s == 0 || !std::isfinite(pc)) {
                status = -1;
                return;
            }
            PcIJ(i, j) = PcIJ(j, i) = pc;
            OmegaIJ(i, j) = OmegaIJ(j, i) = (m.AcentricFactor[i] + m.AcentricFactor[j]) * 0.5;
        }
    }
}

void VirialPitzerCurl(const ThermoState& st, double T, const Matrix<double>& OmegaIJ,
                      Matrix<double>& B, short& status) {
    status = 0;
    const int n = st.mix.NumComponents;
    const BinaryParamTable& par = st.models.BinaryParams;
    const double lnT = T > 0 ? std::log(T) : 0.0;
    // The virial equation without k(ij) takes k = 0 whatever the slots hold.
    const bool withKij = st.models.VapourModel != common::kVirialWithoutKij;
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            const double k = withKij ? par(7, i, j) + par(8, i, j) / T + par(7, j, i) * lnT +
                                           par(8, j, i) * (T - kT0)
                                     : 0.0;
            // (1 - k) scales Tc and pc alike, so the prefactor R*Tc/pc keeps
            // the uncorrected constants and k acts on the reduced temperature.
            const double tc = st.mix.TcIJ(i, j), pc = st.mix.PcIJ(i, j);
            const double tcc = (1.0 - k) * tc;
            double b = 0;
            bool ok = T > 0 && tc > 0 && pc > 0 && tcc != 0 && std::isfinite(k);
            if (ok) {
                const double H = tcc / T;
                const double H2 = H * H, H3 = H2 * H, H4 = H2 * H2;
                const double b0 = 0.1445 - 0.33 * H - 0.1385 * H2 - 0.0121 * H3;
                const double b1 = 0.073 + 0.46 * H - 0.5 * H2 - 0.097 * H3 - 0.0073 * H4 * H4;
                b = (b0 + OmegaIJ(i, j) * b1) * kR * tcc / ((1.0 - k) * pc);
                ok = std::isfinite(b);
            }
            if (!ok) {
                status = -1;
                b = 0;
            }
            B(i, j) = B(j, i) = b;
        }
    }
}

}  // namespace thermo
