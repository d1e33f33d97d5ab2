#include "thermo/properties/pureprops.h"

#include <gtest/gtest.h>

#include <cmath>

#include "thermo/properties/virial.h"

using namespace thermo;

namespace {

// Water, Antoine in lg(p/kPa), t in °C (from 8.07131/1730.63/233.426 in mmHg).
constexpr AntoineRec kWaterAntoine{7.19621f, 1730.63f, 233.426f, 274, 373};

// Water liquid density, DIPPR 105 rho = C1/C2^(1 + (1 - T/C3)^C4) with C1 = 5.459
// kmol/m³, C2 = 0.30542, C3 = 647.13 K, C4 = 0.081 (Perry's Chemical Engineers'
// Handbook, 8th ed., Table 2-32); B = C1*M in kg/m³.
LiquidDensityRec WaterDensity() {
    LiquidDensityRec d;
    d.B = 5.459f * 18.015f;
    d.C = 0.30542f;
    d.D = 0.081f;
    d.Tc = 647.13f;
    return d;
}

// n components that all look like water.
ThermoState WaterLike(int n) {
    ThermoState st;
    ReDimComponentArrays(st, n);
    st.mix.NumComponents = n;
    for (int i = 1; i <= n; ++i) {
        st.mix.AntoineLowCoeffs[i] = kWaterAntoine;
        st.mix.P0EquationCode[i] = "ALP";
        st.mix.MolarMass[i] = 18.015f;
        st.mix.CriticalTemperature[i] = 647.1f;
        st.mix.CriticalPressure[i] = 22064.0f;
        st.mix.CriticalDensity[i] = 322.0f;
        st.mix.AcentricFactor[i] = 0.345f;
        st.mix.LiquidDensityCoeffs[i] = WaterDensity();
    }
    short status = 0;
    CrossCriticalConstants(st, n, st.mix.TcIJ, st.mix.PcIJ, st.mix.OmegaIJ, status);
    return st;
}

// A stand-in for the equation-of-state core: every component has a = 1..n,
// p_sat = 50 kPa, one root R*T/P, and phi = 0.9; P = 0 has no root.
struct FakeEos {
    int lastCode = -1;
    int parameterCalls = 0;
    void Install(ThermoState& st) {
        st.work.EosParamsAtT.resize(st.mix.NumComponents, 4);
        EosBridge& e = st.models.Eos;
        e.PureEosParametersAtT = [this](ThermoState& s, double) -> short {
            ++parameterCalls;
            for (int i = 1; i <= s.mix.NumComponents; ++i) s.work.EosParamsAtT(i, 1) = i;
            return 0;
        };
        e.EosPureVapourPressure = [](ThermoState&, int, double, double, double, double, double,
                                     double, double& residual) {
            residual = 0;
            return 50.0;
        };
        e.SolveCubicVolume = [](double T, double P, double, double, double, double, double,
                                double roots[4], short& nRoots, short& err) {
            if (P == 0) {
                err = -1;
                nRoots = 0;
                return;
            }
            roots[1] = kR * T / P;
            nRoots = 1;
            err = 0;
        };
        e.EosFugacityCoefficient = [this](double, double, double, int code, double, double, double,
                                          double, double, double, double, double) {
            lastCode = code;
            return 0.9;
        };
    }
};

}  // namespace

TEST(LiquidVolumes, WaterDensityAndBothForms) {
    ThermoState st = WaterLike(2);
    // Polynomial form, hand calculation at 300 K:
    // 1000 + 0.1*300 - 1e-3*300² + 50/(100 + 300) + 2*(1 - 300/600)^(1/3)
    // = 1000 + 30 - 90 + 0.125 + 1.587401 = 941.712401 kg/m³.
    LiquidDensityRec poly;
    poly.A = 1000;
    poly.B = 0.1f;
    poly.C = -1e-3f;
    poly.E = 50;
    poly.F = 100;
    poly.G = 2;
    poly.Tc = 600;
    st.mix.LiquidDensityCoeffs[2] = poly;
    Flag ok = 0;
    CalcLiquidVolumes(st, 298.15, ok);
    EXPECT_EQ(ok, kTrue);
    // Water at 25 °C: 997.05 kg/m³ (IAPWS-95), so 18.015/997.05 m³/kmol.
    EXPECT_NEAR(st.work.VLiq[1], 18.015 / 997.05, 0.005 * 18.015 / 997.05);
    EXPECT_NEAR(LiquidDensity(poly, 300.0), 941.712401, 1e-4);

    // A = 0 selects the saturated-liquid form even when the polynomial
    // coefficients would fit.
    LiquidDensityRec sat = WaterDensity();
    sat.E = 50;
    sat.F = 100;
    sat.G = 2;
    EXPECT_NEAR(LiquidDensity(sat, 298.15), LiquidDensity(WaterDensity(), 298.15), 0.0);
}

TEST(LiquidVolumes, UncomputableDensityStopsAtThatComponent) {
    ThermoState st = WaterLike(3);
    st.mix.LiquidDensityCoeffs[2].Tc = 290.0f;  // below T
    st.work.VLiq[2] = st.work.VLiq[3] = -1.0f;
    Flag ok = kTrue;
    CalcLiquidVolumes(st, 300.0, ok);
    EXPECT_EQ(ok, kFalse);
    EXPECT_GT(st.work.VLiq[1], 0.0f);
    EXPECT_EQ(st.work.VLiq[2], -1.0f);
    EXPECT_EQ(st.work.VLiq[3], -1.0f);

    LiquidDensityRec bad;  // polynomial with F + T = 0
    bad.A = 1000;
    bad.E = 1;
    bad.F = -300;
    bad.Tc = 600;
    EXPECT_EQ(LiquidDensity(bad, 300.0), 0.0);
    EXPECT_EQ(LiquidDensity(LiquidDensityRec{}, 300.0), 0.0);  // missing record
}

TEST(SetPurePropsAtT, GammaPhiIdealGas) {
    ThermoState st = WaterLike(2);
    st.work.VirialB(1, 1) = 42.0;  // must stay
    short status = 9, warning = 0;
    SetPurePropsAtT(st, 373.15, status, warning);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(warning, 0);
    EXPECT_NEAR(st.work.P0[2], 101.325, 0.5);
    EXPECT_EQ(st.mix.VLiqOK, kTrue);
    EXPECT_EQ(st.work.Phi0[1], 1.0);
    EXPECT_EQ(st.work.Phi0[2], 1.0);
    EXPECT_EQ(st.work.VirialB(1, 1), 42.0);
}

TEST(SetPurePropsAtT, WarningIsWrittenOnlyOnDeviation) {
    ThermoState st = WaterLike(2);
    short status = 0, warning = 77;
    SetPurePropsAtT(st, 350.0, status, warning);
    EXPECT_EQ(warning, 77);  // the caller resets it
    SetPurePropsAtT(st, 380.0, status, warning);
    EXPECT_EQ(warning, 7);
    EXPECT_EQ(status, 0);
}

TEST(SetPurePropsAtT, VirialVapourAndZeroVapourPressure) {
    ThermoState st = WaterLike(3);
    st.models.VapourModel = common::kVirialWithoutKij;
    st.mix.P0EquationCode[2] = "   ";  // no equation: p0 = 0
    short status = 0, warning = 0;
    const double T = 373.15;
    SetPurePropsAtT(st, T, status, warning);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(st.work.P0[2], 0.0f);
    EXPECT_EQ(st.work.Phi0[2], 1.0);  // exp(0)
    const double B = st.work.VirialB(1, 1);
    EXPECT_LT(B, 0.0);
    EXPECT_NEAR(st.work.Phi0[1], std::exp(st.work.P0[1] * B / (kR * T)), 1e-12);
    EXPECT_LT(st.work.Phi0[1], 1.0);

    // Several zero pressures: the highest-numbered component is reported.
    st.mix.P0EquationCode[3] = "   ";
    SetPurePropsAtT(st, T, status, warning);
    EXPECT_EQ(status, -3);
}

TEST(SetPurePropsAtT, UndefinedVirialCoefficientIsAFailureNotNaN) {
    ThermoState st = WaterLike(2);
    st.models.VapourModel = common::kVirialWithKij;
    st.models.BinaryParams(7, 1, 2) = 1.0;  // k(ij) = 1
    short status = 0, warning = 0;
    SetPurePropsAtT(st, 373.15, status, warning);
    EXPECT_EQ(status, 3);
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(std::isfinite(st.work.Phi0[i]));
}

TEST(SetPurePropsAtT, PhiPhiComponentAboveItsCriticalTemperature) {
    ThermoState st = WaterLike(3);
    st.models.PhiPhiConcept = kTrue;
    st.models.EosCode = thermo::kEosPR;
    st.mix.CriticalTemperature[2] = 400.0f;
    FakeEos eos;
    eos.Install(st);
    short status = 0, warning = 5;
    SetPurePropsAtT(st, 450.0, status, warning);
    // p0(2) = 0 gives -2; the saturated-vapour step then finds no root for
    // component 2 and the status ends as 3.
    EXPECT_EQ(status, 3);
    EXPECT_EQ(warning, 5);
    EXPECT_EQ(st.work.P0[1], 50.0f);
    EXPECT_EQ(st.work.P0[2], 0.0f);
    EXPECT_EQ(st.work.Phi0[1], 0.9);
    EXPECT_EQ(st.work.Phi0[2], 1.0);
    EXPECT_EQ(st.work.Phi0[3], 1.0);
    EXPECT_EQ(eos.lastCode, 5);

    // Component 1 above its Tc: status -1 and the saturated-vapour step is
    // skipped, Phi0 keeps the previous values.
    st.mix.CriticalTemperature[2] = 647.1f;
    st.mix.CriticalTemperature[1] = 400.0f;
    st.work.Phi0[3] = 0.7;
    SetPurePropsAtT(st, 450.0, status, warning);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(st.work.Phi0[3], 0.7);
}

TEST(SetPurePropsAtT, FugacityFormFollowsTheEquationInUse) {
    ThermoState st = WaterLike(2);
    FakeEos eos;
    eos.Install(st);
    st.models.PhiPhiConcept = kTrue;
    st.models.EosCode = thermo::kEosVdW;  // van der Waals, whatever the vapour model says
    st.models.VapourModel = common::kVapourSrk;
    short status = 0, warning = 0;
    SetPurePropsAtT(st, 350.0, status, warning);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(eos.lastCode, 6);

    st.models.PhiPhiConcept = kFalse;  // gamma-phi with the SRK vapour
    SetPurePropsAtT(st, 350.0, status, warning);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(eos.lastCode, 4);
    EXPECT_EQ(st.work.Phi0[2], 0.9);
    EXPECT_NEAR(st.work.P0[2], 41.68, 0.2);  // from the Antoine set, not the equation of state
}

TEST(SetPurePropsAtT, WithoutEquationOfStateTheEosStepsFail) {
    ThermoState st = WaterLike(2);
    st.models.PhiPhiConcept = kTrue;
    short status = 0, warning = 0;
    SetPurePropsAtT(st, 350.0, status, warning);
    EXPECT_EQ(st.work.P0[1], 0.0f);
    EXPECT_EQ(st.work.P0[2], 0.0f);
    EXPECT_EQ(status, 3);  // -2 from the pressures, then no saturated-vapour root

    st.models.PhiPhiConcept = kFalse;
    st.models.VapourModel = common::kVapourRedlichKwong;
    SetPurePropsAtT(st, 350.0, status, warning);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(st.work.Phi0[1], 1.0);
}

TEST(HeatOfVaporization, WaterAndEdgeCases) {
    ThermoState st = WaterLike(1);
    // DIPPR 106 for water, Perry's Handbook 8th ed. Table 2-150: C1 = 5.2053E7
    // J/kmol, C2 = 0.3199, C3 = -0.212, C4 = 0.25795, Tc = 647.096 K.
    st.mix.VapHeatCoeffs[1] = {5.2053e7f, 0, 0.3199f, -0.212f, 0.25795f, 0, 647.096f, 273, 647, 0};
    // 40.657 kJ/mol at 100 °C (NIST Chemistry WebBook).
    EXPECT_NEAR(HeatOfVaporization(st, 1, 373.15), 40.657e6, 0.005 * 40.657e6);
    EXPECT_EQ(HeatOfVaporization(st, 1, 650.0), 0);     // above the component's Tc
    EXPECT_EQ(HeatOfVaporization(st, 1, 647.096f), 0);  // Tr = 1, positive exponent
    // Between the record's and the component's Tc: negative base, no value.
    st.mix.CriticalTemperature[1] = 700.0f;
    EXPECT_EQ(HeatOfVaporization(st, 1, 680.0), 0);

    // Rounding halves to even: A exp(0) (1 - Tr)^0 = A.
    st.mix.VapHeatCoeffs[1] = {2.5f, 0, 0, 0, 0, 0, 600.0f, 0, 0, 0};
    EXPECT_EQ(HeatOfVaporization(st, 1, 300.0), 2);
    st.mix.VapHeatCoeffs[1].A = 3.5f;
    EXPECT_EQ(HeatOfVaporization(st, 1, 300.0), 4);
    st.mix.VapHeatCoeffs[1] = VapHeatRec{};  // no record
    EXPECT_EQ(HeatOfVaporization(st, 1, 300.0), 0);
    st.mix.VapHeatCoeffs[1] = {3e10f, 0, 0, 0, 0, 0, 600.0f, 0, 0, 0};  // beyond 32 bits
    EXPECT_EQ(HeatOfVaporization(st, 1, 300.0), 0);
}
