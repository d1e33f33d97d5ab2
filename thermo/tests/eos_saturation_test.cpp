// Pure saturation pressure and temperature by the equal-area rule.
#include <gtest/gtest.h>

#include <cmath>

#include "eos_test_support.h"
#include "phiphi_binary_state.h"
#include "thermo/tests/reference/saturation_reference.h"

using namespace thermo;
using eostest::MakeState;
using eostest::RelDiff;

namespace {

double VapourPressure(ThermoState& st, int i, double T, double* residual = nullptr) {
    PureEosParametersAtT(st, T, st.work.EosParamsAtT);
    const Matrix<double>& p = st.work.EosParamsAtT;
    double r = 0;
    const double P = EosPureVapourPressure(st, i, T, 0, p(i, 1), p(i, 2), p(i, 3), p(i, 4), r);
    if (residual) *residual = r;
    return P;
}

}  // namespace

TEST(EosPureVapourPressure, SupercriticalGivesZeroAndKeepsResidual) {
    ThermoState st = MakeState({eostest::kPropane}, kEosPR);
    double r = 0.25;
    const double Tc = st.mix.CriticalTemperature[1];
    PureEosParametersAtT(st, Tc, st.work.EosParamsAtT);
    const Matrix<double>& p = st.work.EosParamsAtT;
    EXPECT_EQ(EosPureVapourPressure(st, 1, Tc, 0, p(1, 1), p(1, 2), p(1, 3), p(1, 4), r), 0.0);
    EXPECT_EQ(r, 0.25);
}

TEST(EosPureVapourPressure, SoaveReproducesAcentricFactorDefinition) {
    // omega = -1 - log10(psat/pc) at Tr = 0.7; the Soave slope m(omega) is
    // fitted to this, so SRK should give back pc 10^-(1+omega).
    for (const eostest::Comp& c : {eostest::kMethane, eostest::kPropane, eostest::kButane,
                                   eostest::kHexane, eostest::kBenzene}) {
        ThermoState st = MakeState({c}, kEosSRK);
        const double T = 0.7 * c.Tc;
        const double expected = c.pc * std::pow(10.0, -(1.0 + c.omega));
        EXPECT_LT(RelDiff(VapourPressure(st, 1, T), expected), 0.02) << c.omega;
    }
}

TEST(EosPureVapourPressure, LiquidAndVapourFugacitiesAreEqual) {
    for (int code : {kEosRK, kEosSRK, kEosPR, kEosVdW}) {
        ThermoState st = MakeState({eostest::kButane}, code);
        for (double tr : {0.5, 0.7, 0.9, 0.98}) {
            SCOPED_TRACE(testing::Message() << "code " << code << " Tr " << tr);
            const double T = tr * st.mix.CriticalTemperature[1];
            double r = 1;
            const double P = VapourPressure(st, 1, T, &r);
            ASSERT_GT(P, 0.0);
            EXPECT_LT(std::fabs(r), 1e-5);
            const Matrix<double>& p = st.work.EosParamsAtT;
            double roots[4] = {};
            short n = 0, err = 0;
            SolveCubicVolume(T, P, 0, p(1, 1), p(1, 2), p(1, 3), p(1, 4), roots, n, err);
            ASSERT_EQ(n, 3);
            const double phiL = EosFugacityCoefficient(T, P, roots[1], code, p(1, 1), p(1, 2),
                                                       p(1, 3), p(1, 4), 0, 0, 0, 0);
            const double phiV = EosFugacityCoefficient(T, P, roots[3], code, p(1, 1), p(1, 2),
                                                       p(1, 3), p(1, 4), 0, 0, 0, 0);
            EXPECT_LT(RelDiff(phiL, phiV), 1e-4);
        }
    }
}

TEST(EosPureVapourPressure, PengRobinsonAgainstPublishedData) {
    // Experimental vapour pressures as tabulated in the NIST Chemistry WebBook
    // (reference equations: propane, Lemmon, McLinden & Wagner, J. Chem. Eng.
    // Data 54 (2009) 3141; n-butane, Buecker & Wagner, J. Phys. Chem. Ref.
    // Data 35 (2006) 929): propane 300 K 997.8 kPa, n-butane 350 K 944.1 kPa.
    struct Case {
        eostest::Comp c;
        double T, pExp;
    };
    for (const Case& k :
         {Case{eostest::kPropane, 300, 997.8}, Case{eostest::kButane, 350, 944.1}}) {
        ThermoState st = MakeState({k.c}, kEosPR);
        EXPECT_LT(RelDiff(VapourPressure(st, 1, k.T), k.pExp), 0.03) << k.T;
    }
}

// Below 1e-10 kPa the search starts again higher up: a saturation pressure
// above that is found, one well below it is none (0).
TEST(EosPureVapourPressure, FoundDownToTheSearchFloor) {
    for (int code : {kEosPR, kEosSRK}) {
        for (const eostest::Comp& c : {eostest::kButane, eostest::Of(testsupport::kDecane)}) {
            ThermoState st = MakeState({c}, code);
            const satref::Pure ref{code == kEosPR, st.mix.CriticalTemperature[1],
                                   st.mix.CriticalPressure[1], st.mix.AcentricFactor[1]};
            int found = 0, none = 0;
            for (double tr = 0.15; tr < 0.3; tr += 0.0025) {
                const double T = tr * c.Tc;
                // The reference: equal fugacities by bisection in ln P.
                double lo = std::log(1e-30), hi = std::log(1e-3), g = 0;
                for (int k = 0; k < 200; ++k) {
                    const double m = 0.5 * (lo + hi);
                    ASSERT_TRUE(ref.Gap(T, std::exp(m), g));
                    (g < 0 ? hi : lo) = m;
                }
                const double pRef = std::exp(0.5 * (lo + hi));
                SCOPED_TRACE(testing::Message() << "code " << code << " Tc " << c.Tc << " T " << T
                                                << " reference " << pRef);
                const double P = VapourPressure(st, 1, T);
                if (pRef > 2e-10 && pRef < 1e-4) {
                    ++found;
                    EXPECT_LT(RelDiff(P, pRef), 1e-3);
                } else if (pRef < 4e-11) {
                    ++none;
                    EXPECT_EQ(P, 0.0);
                }
            }
            EXPECT_GT(found, 3);
            EXPECT_GT(none, 3);
        }
    }
}

TEST(EosPureSaturationTemperature, SupercriticalPressureGivesZero) {
    ThermoState st = MakeState({eostest::kPropane}, kEosSRK);
    double r = 3;
    EXPECT_EQ(EosPureSaturationTemperature(st, 1, st.mix.CriticalPressure[1], r, 0), 0.0);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(EosPureSaturationTemperature(st, 1, 0.0, r, 0), 0.0);
    EXPECT_EQ(EosPureSaturationTemperature(st, 1, -10.0, r, 0), 0.0);
}

TEST(EosPureSaturationTemperature, HalfCriticalPressure) {
    ThermoState st = MakeState({eostest::kHexane}, kEosSRK);
    const double Tc = st.mix.CriticalTemperature[1];
    double r = 1;
    const double T = EosPureSaturationTemperature(st, 1, 0.5 * st.mix.CriticalPressure[1], r, 0);
    EXPECT_GT(T, 0.8 * Tc);
    EXPECT_LT(T, Tc);
}

TEST(EosPureSaturationTemperature, InvertsVapourPressure) {
    // Secant branch (P/pc >= 0.02) and the downward march (P/pc < 0.02).
    for (int code : {kEosSRK, kEosPR, kEosRK, kEosVdW}) {
        ThermoState st = MakeState({eostest::kPropane, eostest::kBenzene}, code);
        for (int i = 1; i <= 2; ++i) {
            for (double tr : {0.5, 0.6, 0.75, 0.9, 0.97}) {
                const double T = tr * st.mix.CriticalTemperature[i];
                const double P = VapourPressure(st, i, T);
                ASSERT_GT(P, 0.0);
                SCOPED_TRACE(testing::Message() << "code " << code << " i " << i << " Tr " << tr
                                                << " P/pc " << P / st.mix.CriticalPressure[i]);
                double r = 1;
                const double Ts = EosPureSaturationTemperature(st, i, P, r, 0);
                EXPECT_NEAR(Ts, T, 0.01 * T * 0.01);
            }
        }
    }
}

TEST(EqualAreaResidual, FaultingRootsGiveStatus) {
    ThermoState st = MakeState({eostest::kPropane}, kEosSRK);
    st.work.CubicRoots[1] = 0.01;  // below b
    st.work.CubicRoots[2] = 0.2;
    st.work.CubicRoots[3] = 2.0;
    short status = 0;
    const double b = 0.06;
    EXPECT_EQ(EqualAreaResidual(st, 300, 800, 900, b, 0, b, status), 0.0);
    EXPECT_EQ(status, -1);
}

// The saturation temperature to the digits a label prints, in both branches
// of the search (the march below 2 % of pc, the secant above), against the
// equal-fugacity solve of the reference, on the critical data the engine
// keeps (32-bit).
TEST(EosPureSaturationTemperature, SettledToAMicrokelvin) {
    struct Case {
        testsupport::CriticalData d;
        bool pr;
        double P;  // kPa
    };
    const Case cases[] = {
        {testsupport::kWater, true, 50},       {testsupport::kBenzene, false, 20},
        {testsupport::kWater, true, 0.5},      {testsupport::kMethanol, false, 150},
        {testsupport::kHexane, true, 1},       {testsupport::kDecane, false, 40},
        {testsupport::kWater, false, 1000},    {testsupport::kBenzene, true, 2500},
        {testsupport::kHexane, false, 2400},
    };
    for (const Case& c : cases) {
        ThermoState st = phiphitest::MixtureState(c.pr, {cubicref::Of(c.d)});
        const satref::Pure ref{c.pr, st.mix.CriticalTemperature[1], st.mix.CriticalPressure[1],
                               st.mix.AcentricFactor[1]};
        const double Tref = ref.SaturationT(c.P);
        SCOPED_TRACE(testing::Message() << "Tc " << c.d.Tc << (c.pr ? " PR " : " SRK ") << c.P
                                        << " kPa, reference " << Tref);
        ASSERT_TRUE(std::isfinite(Tref));
        double r = 1;
        EXPECT_NEAR(EosPureSaturationTemperature(st, 1, c.P, r, 0), Tref, 1e-6);
        EXPECT_LT(std::fabs(r), 1e-6);
    }
}
