// Pure-component constants of the cubic equations of state, their values at a
// temperature and the temperature derivatives.
#include <cmath>

#include "eos.h"

namespace thermo {

namespace {

// Derives the pure-component constants of the cubic equations from the critical data and evaluates
// a, b, c, d and their T-derivatives for the mixing rules. The constants must be set first, in
// arrays already allocated; one alpha mode, stored with them, selects the temperature law of a for
// the whole mixture. The values at T are then written as one table row per component. The
// derivatives come after them, because the power law takes its a from that table.
template <class T>
bool sized(const std::vector<T>& v, int n) {
    // Entry n exists only if the size exceeds n: three components need four entries.
    return static_cast<int>(v.size()) > n;
}

// Dimensionless factors that scale the critical data: b0 = b R Tc/pc and a0 = a R^2 Tc^2/pc, with
// Tc^2.5 in place of Tc^2 for Redlich-Kwong.
struct Omega {
    double a, b;
};

// Redlich-Kwong: Omega_a = 1/(9(2^(1/3) - 1)), Omega_b = (2^(1/3) - 1)/3.
Omega OmegaRK() {
    const double k = std::cbrt(2.0) - 1.0;
    // About 0.42748 and 0.08664.
    return {1.0 / (9.0 * k), k / 3.0};
}

// Peng-Robinson: Omega_b is the real root of the critical conditions,
// Omega_a = (10/3) Omega_b^2 + (4/3) Omega_b + 1/3.
Omega OmegaPR() {
    const double s = std::cbrt(std::pow(2.0, 4.5) + 13.0);
    // s is about 3.2905, which gives Omega_b = 0.07780 and from it Omega_a = 0.45724.
    const double ob = -1.0 / 32.0 - 21.0 / (32.0 * s) + 3.0 * s / 32.0;
    return {(10.0 / 3.0) * ob * ob + (4.0 / 3.0) * ob + 1.0 / 3.0, ob};
}

bool allFinite(std::initializer_list<double> v) {
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

}  // namespace

double CalcEosCriticalVolume(const ThermoState& st, int I, double Zc) {
    const double pc = st.mix.CriticalPressure[I];
    if (pc == 0) return 0;
    const double vc = static_cast<double>(st.mix.CriticalTemperature[I]) * (Zc * kR) / pc;
    // Vc = Zc R Tc/pc; 0 stands for a volume that cannot be formed, so the result is finite in
    // every case.
    return std::isfinite(vc) ? vc : 0;
}

void SetPureEosConstants(ThermoState& st, int EosCode, short& Err) {
    Err = 0;
    if (EosCode < kEosRK || EosCode > kEosVdW) return;  // gamma-phi vapour models 0..2
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    const MixtureData& m = st.mix;
    if (n > 0 && (!sized(m.CriticalTemperature, n) || !sized(m.CriticalPressure, n) ||
                  !sized(m.AcentricFactor, n) || !sized(w.EosA0, n) || !sized(w.EosB0, n) ||
                  !sized(w.EosC0, n) || !sized(w.EosD0, n) || !sized(w.EosAlphaParameter, n) ||
                  !sized(w.EosCriticalVolume, n))) {
        // Nothing has been written yet, so the constants are still the former ones.
        Err = 1;
        return;
    }
    const double R2 = kR * kR;
    for (int i = 1; i <= n; ++i) {
        const double Tc = m.CriticalTemperature[i];
        const double pc = m.CriticalPressure[i];
        const double om = m.AcentricFactor[i];
        // A component without critical pressure cannot be scaled: stop here,
        // the constants of this and the later components stay as they were.
        if (pc == 0 || !std::isfinite(Tc) || !std::isfinite(pc)) {
            Err = 1;
            return;
        }
        double a0 = 0, mm = 0, b0 = 0, c0 = 0, d0 = 0, Zc = 0;
        bool writeM = true, writeC = false, writeD = true;
        int mode = 1;
        switch (EosCode) {
            case kEosRK: {
                const Omega o = OmegaRK();
                // The extra sqrt(Tc) belongs to the exponent -0.5 below: at T = Tc the law a0
                // T^-0.5 gives Omega_a R^2 Tc^2/pc, the same form as for SRK.
                a0 = o.a * R2 * std::pow(Tc, 2.5) / pc;
                mm = -0.5;
                b0 = o.b * kR * Tc / pc;
                // With c = 0 and d = b the attraction term has the denominator V (V + b).
                d0 = b0;
                Zc = 1.0 / 3.0;
                mode = 1;
                break;
            }
            case kEosSRK: {
                const Omega o = OmegaRK();
                a0 = o.a * R2 * Tc * Tc / pc;
                mm = 0.48 + 1.574 * om - 0.176 * om * om;
                b0 = o.b * kR * Tc / pc;
                d0 = b0;
                Zc = 1.0 / 3.0;
                mode = 2;
                break;
            }
            case kEosPR: {
                const Omega o = OmegaPR();
                a0 = o.a * R2 * Tc * Tc / pc;
                mm = 0.37464 + 1.54226 * om - 0.26992 * om * om;
                b0 = o.b * kR * Tc / pc;
                // c and d add up to 2b and multiply to -b^2, so (V + c)(V + d) = V^2 + 2bV - b^2.
                // c is negative.
                c0 = (1.0 - std::sqrt(2.0)) * b0;
                d0 = (1.0 + std::sqrt(2.0)) * b0;
                writeC = true;
                Zc = 0.3074;
                mode = 2;
                break;
            }
            default: {  // van der Waals
                a0 = (27.0 / 64.0) * R2 * Tc * Tc / pc;
                b0 = kR * Tc / (8.0 * pc);
                // The exponent stays 0, so the power law gives T^0 = 1 and a does not depend on T.
                // This needs freshly allocated arrays: an exponent left by another equation would
                // remain in force.
                writeM = false;
                writeD = false;
                Zc = 3.0 / 8.0;
                mode = 1;
                break;
            }
        }
        const double vc = CalcEosCriticalVolume(st, i, Zc);
        // All constants of a component are tested before the first is stored, so a component is
        // replaced as a whole or not at all. The ones before it keep their new values.
        if (!allFinite({a0, mm, b0, c0, d0, vc})) {
            Err = 1;
            return;
        }
        // Entries not written keep the zeros of AllocPureEosArrays.
        w.EosA0[i] = a0;
        if (writeM) w.EosAlphaParameter[i] = mm;
        w.EosB0[i] = b0;
        if (writeC) w.EosC0[i] = c0;
        if (writeD) w.EosD0[i] = d0;
        w.EosCriticalVolume[i] = vc;
        // The mode depends on EosCode alone, so every pass stores the same one.
        w.EosAlphaMode = mode;
    }
}

short PureEosParametersAtT(ThermoState& st, double T, Matrix<double>& EosPar) {
    // The result is 0 although nothing was evaluated, so a caller that needs values at this T has
    // to test T itself, as MixtureCoreN does.
    if (!(T >= 1e-6)) return 0;  // also NaN: the table keeps its contents
    const int n = st.mix.NumComponents;
    const WorkArrays& w = st.work;
    if (n < 1) return 0;
    if (!sized(st.mix.CriticalTemperature, n) || !sized(w.EosA0, n) || !sized(w.EosB0, n) ||
        !sized(w.EosC0, n) || !sized(w.EosD0, n) || !sized(w.EosAlphaParameter, n) ||
        EosPar.upper1() < n || EosPar.upper2() < 4)
        return -1;
    // Plain pointers: the sizes are checked above, once for the whole loop.
    const float* tc = st.mix.CriticalTemperature.data();
    const double* a0 = w.EosA0.data();
    const double* b0 = w.EosB0.data();
    const double* c0 = w.EosC0.data();
    const double* d0 = w.EosD0.data();
    const double* m = w.EosAlphaParameter.data();
    const bool powerLaw = w.EosAlphaMode == 1;
    for (int i = 1; i <= n; ++i) {
        const double Tc = tc[i];
        if (Tc == 0) return -1;
        const double r = T / Tc;
        double a;
        if (powerLaw) {
            a = a0[i] * std::pow(T, m[i]);
        } else {
            if (r < 0) return -1;
            // s is 1 at T = Tc, where a = a0. With T = 100, Tc = 400 and m = 0.5, r is 0.25, s =
            // 1.25 and a = 1.5625 a0.
            const double s = 1.0 + m[i] * (1.0 - std::sqrt(r));
            a = a0[i] * s * s;
        }
        // On failure the rows of earlier components already hold values at the new T, so the table
        // must not be used.
        if (!std::isfinite(a)) return -1;
        double* row = &EosPar(i, 0);
        row[2] = b0[i];
        row[3] = c0[i];
        row[4] = d0[i];
        row[1] = a;
    }
    return 0;
}

short PureEosParameterTDerivatives(ThermoState& st, double T, Matrix<double>& EosParDT,
                                   std::vector<double>* AOverRTDT) {
    const int n = st.mix.NumComponents;
    if (AOverRTDT) AOverRTDT->assign(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, 0.0);
    if (n < 1) return 0;
    const WorkArrays& w = st.work;
    if (!sized(st.mix.CriticalTemperature, n) || !sized(w.EosA0, n) ||
        !sized(w.EosAlphaParameter, n) || w.EosParamsAtT.upper1() < n || EosParDT.upper1() < n ||
        EosParDT.upper2() < 4)
        return -1;
    if (!(T != 0) || !std::isfinite(T)) return -1;
    for (int i = 1; i <= n; ++i) {
        // Read from the work table, not computed here: PureEosParametersAtT must have filled it at
        // the same T.
        const double a = w.EosParamsAtT(i, 1);
        const double a0 = w.EosA0[i];
        const double m = w.EosAlphaParameter[i];
        const double Tc = st.mix.CriticalTemperature[i];
        if (Tc == 0) return -1;
        const double r = T / Tc;
        double da;
        if (w.EosAlphaMode == 2) {
            if (r < 0) return -1;
            const double s = (1.0 - std::sqrt(r)) * m + 1.0;
            const double ds = (-0.5 * m) * std::sqrt((1.0 / Tc) / T);  // -m/(2 sqrt(T Tc))
            // From a = a0 s^2. With T = 100, Tc = 400 and m = 0.5, s is 1.25, ds = -0.00125 and da
            // = -0.003125 a0.
            da = 2.0 * a0 * s * ds;
        } else {
            da = a * m / T;  // power law, from the a at T in the table
        }
        // d(a/(RT))/dT = (a' T - a)/(R T^2). It has to be finite even when the caller does not ask
        // for it.
        const double dTheta = ((da * T - a) / (kR * T)) / T;
        if (!std::isfinite(da) || !std::isfinite(dTheta)) return -1;
        if (AOverRTDT) (*AOverRTDT)[i] = dTheta;
        EosParDT(i, 1) = da;
        // b, c and d are constants of the component, so their T-derivatives vanish.
        EosParDT(i, 2) = 0;
        EosParDT(i, 3) = 0;
        EosParDT(i, 4) = 0;
    }
    return 0;
}

}  // namespace thermo
