/*
 * Recomputes the values that depend on the pure-component data and judges whether edited entries
 * can be stored. RederiveMixtureData works in place on the mixture in the given state, whose
 * component arrays are used from index 1. The two check functions change no state and return a
 * message for the user, empty when the entry fits.
 */
#include "workbench/setup/substancedata.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "common/numformat.h"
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
        // The magnitude is compared, so a negative factor can count as known.
        if (std::fabs(m.AcentricFactor[k]) < thermo::kPresent) m.AllAcentricKnown = thermo::kFalse;
        const float vdb = m.ComponentInfo[k].WilsonVolumeDb;
        if (vdb > thermo::kPresent) {
            m.WilsonVolumes[k] = vdb;
        } else {
            // One component without a databank volume clears the flag for the whole mixture, even
            // when the density below yields a volume.
            m.WilsonVolKnown = thermo::kFalse;
            // Liquid volume at 25 °C from the density correlation, cm3/mol.
            const double rho = thermo::LiquidDensity(m.LiquidDensityCoeffs[k], 298.15);
            // Molar mass 18 and density 1000 give 18 cm3/mol. A density below 1e-10, or NaN, gives
            // 0 instead of a meaningless quotient.
            const double v = rho >= 1e-10 ? m.MolarMass[k] / rho * 1000.0 : 0.0;
            m.WilsonVolumes[k] = std::isfinite(v) ? thermo::ToSingle(v) : 0.0f;
        }
    }
    short status = 0;
    thermo::CrossCriticalConstants(st, n, m.TcIJ, m.PcIJ, m.OmegaIJ, status);
    m.AllCriticalKnown = status == 0 ? thermo::kTrue : thermo::kFalse;
    wbcore::ComputeBoilingTemperatures(st);
}

std::string StoredValueProblem(double v, bool int16, bool nonNegative) {
    if (nonNegative && v < 0) return "Negativer Wert (erlaubt: 0 oder größer)";
    if (int16) {
        std::int16_t s = 0;
        if (common::RoundToInt16(v, s)) return {};
        return "Wert außerhalb des Bereichs (erlaubt: -32768 bis 32767)";
    }
    // Below the smallest normal float the value would lose its digits or
    // become 0, which marks a missing value.
    const double a = std::fabs(v);
    // NaN and infinity fail these comparisons and get the message, as does 1e-40, which a float
    // could hold only with fewer digits.
    if (a == 0 || (a >= FLT_MIN && a <= FLT_MAX)) return {};
    return "Wert außerhalb des Bereichs (erlaubt: 0 oder ein Betrag von 1.2E-38 bis 3.4E+38)";
}

std::string GroupRowProblem(double count, double group, bool* groupAtFault) {
    std::int16_t c = 0, g = 0;
    const bool countFits = common::RoundToInt16(count, c);
    const bool groupFits = common::RoundToInt16(group, g);
    if (groupAtFault) *groupAtFault = false;
    // Rounded values are compared when they fit, so -0.3 passes here as 0 and is refused below as
    // not whole.
    if ((countFits ? c < 0 : count < 0) || (groupFits ? g < 0 : group < 0))
        return "Anzahl und Gruppennummer dürfen nicht negativ sein";
    // A cell holds whole numbers only; 2.5 groups would be stored as 2.
    if (std::isfinite(group) && group != std::floor(group)) {
        if (groupAtFault) *groupAtFault = true;
        return "Gruppennummer muss eine ganze Zahl sein";
    }
    if (std::isfinite(count) && count != std::floor(count))
        return "Anzahl muss eine ganze Zahl sein";
    // Tested before the count, because the limit in the next message is worked out from g and
    // needs it within 0..999.
    if (!groupFits || g > 999) {
        if (groupAtFault) *groupAtFault = true;
        return "Gruppennummer zu groß (höchstens 999)";
    }
    // The sum is formed as int, so 16-bit operands cannot overflow it. 32 × 1000 + 767 = 32767
    // still fits, 32 with 768 does not; for g = 999 the message names (32767 - 999) / 1000 = 31.
    if (!countFits || c * 1000 + g > 32767)
        return "Anzahl zu groß: Anzahl × 1000 + Gruppennummer muss unter 32768 bleiben "
               "(Anzahl höchstens " +
               std::to_string((32767 - g) / 1000) + ")";
    return {};
}

}  // namespace wbsetup
