// T-p-eta(V) calculations of a feed inside the miscibility gap of
// n-butanol (1) / water (2): no vapour-liquid split with an unstable liquid
// is returned; the three-phase state of the binary comes with the status.
// Splits above the three-phase temperature and outside the gap are those
// of before.
//
// Reference values: an independent mpmath calculation (30 digits) with the
// same NRTL parameters and Antoine constants: liquid-liquid split by equal
// activities x_i gamma_i of both liquids, three-phase temperature where the
// bubble pressure of the binodal liquid is 101.325 kPa, flashes by Newton on
// y_i = K_i x_i with the material balance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gemodel_support.h"
#include "solver_test_support.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;
using namespace solvertest;

namespace {

// Three-phase states of the reference: at 101.325 kPa, and at 360 K and
// 0.05 K below the three-phase temperature (x2 of both liquids, y2).
constexpr double kT3 = 366.1654756, kXA3 = 0.58806702, kXB3 = 0.98207370, kY3 = 0.76452381;
constexpr double kP360 = 79.5454758, kXA360 = 0.58700688, kXB360 = 0.98367981, kY360 = 0.77065123;
constexpr double kPBelow = 101.1302153, kXABelow = 0.58805683, kXBBelow = 0.98208720,
                 kYBelow = 0.76457142;

void ExpectThreePhase(const ThreePhaseRec& r, double T, double p, double xa, double xb, double y) {
    ASSERT_TRUE(r.Known);
    EXPECT_NEAR(r.T, T, 2e-3);
    EXPECT_NEAR(r.P, p, 2e-5 * p);
    EXPECT_NEAR(r.XA, xa, 2e-5);
    EXPECT_NEAR(r.XB, xb, 2e-5);
    EXPECT_NEAR(r.YV, y, 2e-5);
}

}  // namespace

// The engine's own three-phase state against the reference.
TEST(MiscibilityGap, ThreePhaseStatesOfTheBinary) {
    ThermoState st = ButanolWaterNrtl();
    ThreePhaseRec r;
    ASSERT_TRUE(BinaryThreePhaseAtP(st, kAtm, 360.0, r));
    ExpectThreePhase(r, kT3, kAtm, kXA3, kXB3, kY3);
    ASSERT_TRUE(BinaryThreePhaseAtT(st, 360.0, r));
    ExpectThreePhase(r, 360.0, kP360, kXA360, kXB360, kY360);
}

// Every calculation with the feed inside the gap where no vapour-liquid split
// exists: the isothermal flash just below the three-phase temperature (two
// liquids, no vapour: the homogeneous split there has a liquid of
// x2 = 0.598 inside the gap), the bubble temperature and small vaporised
// fractions at 101.325 kPa (the three-phase temperature; the homogeneous
// bubble temperatures are 365.85 K and 365.36 K) and the pressures at 360 K.
TEST(MiscibilityGap, AFeedInTheGapHasNoVapourLiquidSplit) {
    struct Case {
        int pair;  // 0 p from T and eta, 1 T from p and eta, 2 eta from T and p
        double z2, eta;
    };
    const Case cases[] = {
        {2, 0.62, 0},   {2, 0.70, 0},   {2, 0.80, 0},   {2, 0.95, 0}, {1, 0.70, 0}, {1, 0.90, 0},
        {1, 0.70, 0.1}, {1, 0.70, 0.2}, {1, 0.90, 0.2}, {0, 0.70, 0}, {0, 0.90, 0}, {0, 0.70, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pair " << c.pair << " z2 " << c.z2 << " eta " << c.eta);
        ThermoState st = ButanolWaterNrtl();
        const auto z = Vec({1 - c.z2, c.z2});
        ThreePhaseRec r;
        float res = 0;
        if (c.pair == 0) {
            res = CalcPFromTEta(st, 360.0, c.eta, z, &r);
            EXPECT_EQ(res, kFeedInMiscibilityGap);
            ExpectThreePhase(r, 360.0, kP360, kXA360, kXB360, kY360);
        } else if (c.pair == 1) {
            double TStart = 0;
            res = CalcTFromPEta(st, kAtm, c.eta, z, TStart, std::vector<double>(3, 0.0), &r);
            EXPECT_EQ(res, kFeedInMiscibilityGap);
            ExpectThreePhase(r, kT3, kAtm, kXA3, kXB3, kY3);
        } else {
            res = CalcEtaFromTP(st, kT3 - 0.05, kAtm, z, &r);
            EXPECT_EQ(res, kFeedInMiscibilityGap);
            ExpectThreePhase(r, kT3 - 0.05, kPBelow, kXABelow, kXBBelow, kYBelow);
        }
        // Without a place for the three-phase state the status is the same.
        ThermoState st2 = ButanolWaterNrtl();
        double TStart = 0;
        const float again =
            c.pair == 0   ? CalcPFromTEta(st2, 360.0, c.eta, z)
            : c.pair == 1 ? CalcTFromPEta(st2, kAtm, c.eta, z, TStart, std::vector<double>(3, 0.0))
                          : CalcEtaFromTP(st2, kT3 - 0.05, kAtm, z);
        EXPECT_EQ(again, kFeedInMiscibilityGap);
    }
}

// Above the three-phase temperature and outside the gap the splits stay: a
// feed of the gap's composition 0.3 K above T3 and with eta = 0.8, water-rich
// and butanol-rich feeds, and the pressure of a butanol-rich feed at 360 K.
TEST(MiscibilityGap, SplitsAboveTheThreePhaseTemperatureAndOutsideTheGapStay) {
    struct Case {
        int pair;
        double z2, T, p, eta;  // the given two; the third is the reference
        double x2, y2;         // reference phases
    };
    const Case cases[] = {
        {2, 0.70, kT3 + 0.3, kAtm, 0.749409826356, 0.540180353582, 0.753441029913},
        {2, 0.90, kT3 + 2.0, kAtm, 0.555831168351, 0.990591632902, 0.827607550576},
        {2, 0.30, 372.075913753386, kAtm, 0.181131076205, 0.232948494083, 0.603130725214},
        {1, 0.70, 366.675363262, kAtm, 0.8, 0.514224044267, 0.746443988933},
        {0, 0.30, 360.0, 50.880494590, 0.5, 0.120928956034, 0.479071043966},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pair " << c.pair << " z2 " << c.z2);
        ThermoState st = ButanolWaterNrtl();
        const auto z = Vec({1 - c.z2, c.z2});
        ThreePhaseRec r;
        if (c.pair == 0) {
            const float p = CalcPFromTEta(st, c.T, c.eta, z, &r);
            EXPECT_NEAR(p, c.p, 2e-6 * c.p);
        } else if (c.pair == 1) {
            double TStart = 0;
            const float T =
                CalcTFromPEta(st, c.p, c.eta, z, TStart, std::vector<double>(3, 0.0), &r);
            EXPECT_NEAR(T, c.T, 1e-4);
        } else {
            const float eta = CalcEtaFromTP(st, c.T, c.p, z, &r);
            EXPECT_NEAR(eta, c.eta, 1e-6);
        }
        EXPECT_FALSE(r.Known);
        // The engine keeps P0 (and a temperature result) in 32 bits: the
        // phases follow to about 1e-7.
        EXPECT_NEAR(st.work.LiquidComposition[2], c.x2, 2e-7);
        EXPECT_NEAR(st.work.VapourComposition[2], c.y2, 2e-7);
    }
}

// The same pair as a ternary: water split into two identical components
// (no interaction between them, the same one with n-butanol) is the binary
// in the fraction of n-butanol, so its gap and splits are the binary's. The
// tangent-plane test of the larger mixture must find the same.
TEST(MiscibilityGap, ATernaryOfTwoWaterHalvesBehavesAsTheBinary) {
    ThermoState st = MakeGammaPhi({kButanol, kWater, kWater}, 2);
    st.models.NrtlUnit = 3;
    for (int j : {2, 3}) {
        gemodel_test::SetPairParameter(st, 1, 1, j, 253.641084736892);
        gemodel_test::SetPairParameter(st, 2, 1, j, 1325.32299052440);
        gemodel_test::SetPairParameter(st, 3, 1, j, 0.4447);
    }
    gemodel_test::SetPairParameter(st, 3, 2, 3, 0.3);
    const auto z = Vec({0.3, 0.45, 0.25});
    ThreePhaseRec r;
    EXPECT_EQ(CalcEtaFromTP(st, kT3 - 0.05, kAtm, z, &r), kFeedInMiscibilityGap);
    EXPECT_FALSE(r.Known);  // known for binaries only
    double TStart = 0;
    EXPECT_EQ(CalcTFromPEta(st, kAtm, 0.0, z, TStart, std::vector<double>(4, 0.0)),
              kFeedInMiscibilityGap);

    const float eta = CalcEtaFromTP(st, kT3 + 0.3, kAtm, z);
    EXPECT_NEAR(eta, 0.749409826356, 1e-6);
    const std::vector<double>& x = st.work.LiquidComposition;
    const std::vector<double>& y = st.work.VapourComposition;
    EXPECT_NEAR(x[2] + x[3], 0.540180353582, 2e-7);
    EXPECT_NEAR(y[2] + y[3], 0.753441029913, 2e-7);
    // Both halves keep the feed's proportion.
    EXPECT_NEAR(x[2] / x[3], 0.45 / 0.25, 1e-6);
}
