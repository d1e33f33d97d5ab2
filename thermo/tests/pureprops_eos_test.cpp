// Pure-component properties of the phi-phi concept through the cubic core.
#include <gtest/gtest.h>

#include "eos_test_support.h"
#include "thermo/properties/pureprops.h"

using namespace thermo;

// Peng-Robinson vapour pressure and saturated-vapour fugacity coefficient of
// propane at 300 K. Measured: 997.8 kPa (Lemmon, McLinden & Wagner 2009).
// The vapour at saturation is mildly non-ideal: phi0 of about 0.85 from the
// virial estimate B*p/(R*T) with B(300 K) = -390 cm3/mol (Dymond & Smith).
TEST(PurePropsPhiPhi, PengRobinsonVapourPressureAndPhiOfPropane) {
    ThermoState st = eostest::MakeState({eostest::kPropane}, thermo::kEosPR);
    st.models.PhiPhiConcept = kTrue;
    st.models.EosCode = thermo::kEosPR;
    short zeroIndex = 0, warning = 0;
    CalcVapourPressures(st, 300.0, zeroIndex, warning);
    EXPECT_EQ(zeroIndex, 0);
    EXPECT_NEAR(st.work.P0[1], 997.8, 0.03 * 997.8);
    short status = 0;
    CalcSatPhi(st, 300.0, st.work.VirialB, status);
    ASSERT_EQ(status, 0);
    const double phiVirial = std::exp(-0.390 * 997.8 / (kR * 300.0));  // B in m3/kmol
    EXPECT_NEAR(st.work.Phi0[1], phiVirial, 0.03);
    // Above Tc there is no vapour pressure.
    CalcVapourPressures(st, 400.0, zeroIndex, warning);
    EXPECT_EQ(zeroIndex, 1);
    EXPECT_EQ(st.work.P0[1], 0.0f);
}

// A component whose parameters cannot be formed (here Tc lost after the
// constants were set) makes the parameter step fail part-way, and the table
// then still holds the n-hexane parameters of the previous temperature. No
// vapour pressure may come from them. With both components intact,
// Peng-Robinson gives n-hexane about the measured 129.5 kPa at 350 K
// (NIST WebBook, Span-Wagner equation).
TEST(PurePropsPhiPhi, FailedParameterStepGivesNoVapourPressure) {
    ThermoState st = eostest::MakeState({eostest::kPropane, eostest::kHexane}, thermo::kEosPR);
    st.models.PhiPhiConcept = kTrue;
    short zeroIndex = 0, warning = 0;
    CalcVapourPressures(st, 350.0, zeroIndex, warning);
    EXPECT_NEAR(st.work.P0[2], 129.5, 0.03 * 129.5);
    CalcVapourPressures(st, 300.0, zeroIndex, warning);
    ASSERT_EQ(zeroIndex, 0);

    st.mix.CriticalTemperature[1] = 0.0f;
    CalcVapourPressures(st, 350.0, zeroIndex, warning);
    EXPECT_EQ(st.work.P0[2], 0.0f);
    EXPECT_EQ(zeroIndex, 2);
    short status = 0;
    CalcSatPhi(st, 350.0, st.work.VirialB, status);
    EXPECT_EQ(status, -1);
}
