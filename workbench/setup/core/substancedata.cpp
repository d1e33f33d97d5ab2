#include "workbench/setup/core/substancedata.h"

#include <cmath>

#include "thermo/properties/pureprops.h"
#include "thermo/properties/virial.h"
#include "thermo/state.h"
#include "wbcore/componentload.h"

namespace wbsetup {

void RederiveMixtureData(thermo::ThermoState& st) {
    thermo::MixtureData& m = st.mix;
    const int n = m.NumComponents;
    m.TcMax = 0;
    m.PcMax = 0;
    m.AllAcentricKnown = thermo::kTrue;
    m.WilsonVolKnown = thermo::kTrue;
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m.TcMax = std::max(m.TcMax, static_cast<double>(m.CriticalTemperature[k]));
        m.PcMax = std::max(m.PcMax, static_cast<double>(m.CriticalPressure[k]));
        if (std::fabs(m.AcentricFactor[k]) < thermo::kPresent) m.AllAcentricKnown = thermo::kFalse;
        const float vdb = m.ComponentInfo[k].WilsonVolumeDb;
        if (vdb > thermo::kPresent) {
            m.WilsonVolumes[k] = vdb;
        } else {
            m.WilsonVolKnown = thermo::kFalse;
            // Liquid volume at 25 °C from the density correlation, cm3/mol.
            const double rho = thermo::LiquidDensity(m.LiquidDensityCoeffs[k], 298.15);
            const double v = rho >= 1e-10 ? m.MolarMass[k] / rho * 1000.0 : 0.0;
            m.WilsonVolumes[k] = std::isfinite(v) ? thermo::ToSingle(v) : 0.0f;
        }
    }
    short status = 0;
    thermo::CrossCriticalConstants(st, n, m.TcIJ, m.PcIJ, m.OmegaIJ, status);
    m.AllCriticalKnown = status == 0 ? thermo::kTrue : thermo::kFalse;
    wbcore::ComputeBoilingTemperatures(st);
}

}  // namespace wbsetup
