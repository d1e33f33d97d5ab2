#include "pureprops.h"

#include <cmath>

#include "common/vapourmodels.h"
#include "vapourpressure.h"
#include "virial.h"

namespace thermo {

namespace {

// The equation-of-state core is wired in and its parameter table covers the
// mixture.
bool EosReady(const ThermoState& st) {
    const EosBridge& e = st.models.Eos;
    return e.PureEosParametersAtT && e.EosPureVapourPressure && e.SolveCubicVolume &&
           e.EosFugacityCoefficient;
}

bool EosTableCovers(const ThermoState& st) {
    const Matrix<double>& t = st.work.EosParamsAtT;
    return !t.empty() && t.upper1() >= st.mix.NumComponents && t.upper2() >= 4;
}

}  // namespace

void SetPurePropsAtT(ThermoState& st, double T, short& status, short& warning) {
    status = 0;
    short zeroIndex = 0;
    CalcVapourPressures(st, T, zeroIndex, warning);
    if (zeroIndex > 0) status = static_cast<short>(-zeroIndex);
    CalcLiquidVolumes(st, T, st.mix.VLiqOK);
    short virialStatus = 0;
    if (common::RealVapour(st.models.VapourModel)) CalcVirialB(st, T, st.work.VirialB, virialStatus);
    if (status != -1) {
        short phiStatus = 0;
        CalcSatPhi(st, T, st.work.VirialB, phiStatus);
        if (phiStatus == -1) status = 3;
    }
    if (virialStatus != 0) status = 3;
}

void CalcVapourPressures(ThermoState& st, double T, short& zeroIndex, short& warning) {
    zeroIndex = 0;
    const int n = st.mix.NumComponents;
    std::vector<float>& P0 = st.work.P0;
    if (st.models.PhiPhiConcept != 0) {
        // A failed parameter step leaves parameters of another temperature in
        // the table: no vapour pressure from it.
        const bool table =
            EosReady(st) && st.models.Eos.PureEosParametersAtT(st, T) == 0 && EosTableCovers(st);
        for (int i = 1; i <= n; ++i) {
            P0[i] = 0;
            if (table && static_cast<float>(T) < st.mix.CriticalTemperature[i]) {
                const Matrix<double>& par = st.work.EosParamsAtT;
                double residual = 0;
                const double p = st.models.Eos.EosPureVapourPressure(
                    st, i, T, 0.0, par(i, 1), par(i, 2), par(i, 3), par(i, 4), residual);
                P0[i] = p > 0 ? ToSingle(p) : 0.0f;
            }
            if (P0[i] == 0) zeroIndex = static_cast<short>(i);
        }
        return;
    }
    for (int i = 1; i <= n; ++i) {
        short dev = 0;
        P0[i] = VapourPressure(st, i, T, CodeView(st.mix.P0EquationCode[i]), dev);
        if (dev != 0) warning = dev;
        if (P0[i] == 0) zeroIndex = static_cast<short>(i);
    }
}

double LiquidDensity(const LiquidDensityRec& r, double T) {
    if (!(static_cast<float>(T) < r.Tc)) return 0;
    double rho;
    if (std::fabs(r.A) > 1e-6f) {
        const double den = r.F + T;
        if (den == 0) return 0;
        rho = r.A + T * (r.B + T * (r.C + T * r.D)) + r.E / den;
        if (std::fabs(r.G) > 1e-6f) rho += r.G * std::cbrt(1.0 - T / r.Tc);
    } else {
        // Saturated-liquid form rho = B / C^(1 + (1 - T/Tc)^D).
        rho = r.B / std::pow(r.C, 1.0 + std::pow(1.0 - T / r.Tc, r.D));
    }
    return std::isfinite(rho) ? rho : 0.0;
}

void CalcLiquidVolumes(ThermoState& st, double T, Flag& ok) {
    ok = kTrue;
    const MixtureData& m = st.mix;
    for (int i = 1; i <= m.NumComponents; ++i) {
        const double rho = LiquidDensity(m.LiquidDensityCoeffs[i], T);
        if (!(rho >= 1e-10)) {
            ok = kFalse;
            return;
        }
        st.work.VLiq[i] = ToSingle(m.MolarMass[i] / rho);
    }
}

void CalcVirialB(ThermoState& st, double T, Matrix<double>& B, short& status) {
    status = 0;
    const int vm = st.models.VapourModel;
    if (common::VirialVapour(vm)) VirialPitzerCurl(st, T, st.mix.OmegaIJ, B, status);
}

void CalcSatPhi(ThermoState& st, double T, const Matrix<double>& B, short& status) {
    status = 0;
    const int n = st.mix.NumComponents;
    const int vm = st.models.VapourModel;
    std::vector<double>& phi0 = st.work.Phi0;
    const std::vector<float>& P0 = st.work.P0;
    for (int i = 1; i <= n; ++i) phi0[i] = 1.0;
    if (common::VirialVapour(vm)) {
        for (int i = 1; i <= n; ++i) {
            const double phi = std::exp(P0[i] * B(i, i) / (kR * T));
            if (!std::isfinite(phi)) {
                status = -1;
                return;
            }
            phi0[i] = phi;
        }
    }
    if (vm > common::kVirialWithKij || st.models.PhiPhiConcept != 0) {
        if (!EosReady(st)) {
            status = -1;
            return;
        }
        const EosBridge& eos = st.models.Eos;
        if (eos.PureEosParametersAtT(st, T) != 0 || !EosTableCovers(st)) {
            status = -1;
            return;
        }
        // The form of the fugacity coefficient follows the equation whose
        // constants are in use.
        const int code = st.models.PhiPhiConcept != 0 ? st.models.EosCode : vm;
        const Matrix<double>& par = st.work.EosParamsAtT;
        for (int i = 1; i <= n; ++i) {
            const double a = par(i, 1), b = par(i, 2), c = par(i, 3), d = par(i, 4);
            double roots[4] = {0, 0, 0, 0};
            short nRoots = 0, err = 0;
            eos.SolveCubicVolume(T, P0[i], 0.0, a, b, c, d, roots, nRoots, err);
            if (err != 0) {
                status = -1;
                return;
            }
            const double V = nRoots == 3 ? roots[3] : roots[1];
            // The core checks nothing: a root at or below b gives no number.
            const double phi =
                eos.EosFugacityCoefficient(T, P0[i], V, code, a, b, c, d, 0, 0, 0, 0);
            if (!std::isfinite(phi) || phi <= 0) {
                status = -1;
                return;
            }
            phi0[i] = phi;
        }
    }
}

int HeatOfVaporization(const ThermoState& st, int i, double T) {
    if (!(static_cast<float>(T) <= st.mix.CriticalTemperature[i])) return 0;
    const VapHeatRec& r = st.mix.VapHeatCoeffs[i];
    if (r.Tc == 0) return 0;
    const double Tr = T / r.Tc;
    const double x = r.C + Tr * (r.D + Tr * (r.E + Tr * r.F));
    const double v = r.A * std::exp(-r.B * Tr) * std::pow(1.0 - Tr, x);
    const double rounded = std::nearbyint(v);  // halves to even
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return 0;
    return static_cast<int>(rounded);
}

}  // namespace thermo
