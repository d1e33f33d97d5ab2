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
#include "thermo/solvers/pointcalc.h"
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
            // At the given pressure, above the three-phase pressure kPBelow
            // at that T: the two liquids and no vapour.
            res = CalcEtaFromTP(st, kT3 - 0.05, kAtm, z, &r);
            EXPECT_EQ(res, kFeedInMiscibilityGap);
            ASSERT_TRUE(r.Known);
            EXPECT_FALSE(r.Vapour);
            EXPECT_EQ(r.T, kT3 - 0.05);
            EXPECT_EQ(r.P, kAtm);
            EXPECT_NEAR(r.XA, kXABelow, 2e-5);
            EXPECT_NEAR(r.XB, kXBBelow, 2e-5);
            ASSERT_TRUE(BinaryThreePhaseAtT(st, kT3 - 0.05, r));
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
    ThermoState st = MakeGammaPhi({kButanol, kWater, kWater}, common::kNrtl);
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

// Dew points at 101.325 kPa on both sides of the heteroazeotrope (y2 =
// 0.764524): beyond it the butanol-rich dew curve goes on below the
// three-phase line with liquids inside the gap, which are not the dew
// point; the stable one has the water-rich liquid. The dew temperature and
// the temperature of eta(V) = 1 give the same point. Reference: the mpmath
// calculation above (40 digits), dew point by Newton on x1 gamma1 p01 =
// y1 p, x2 gamma2 p02 = y2 p from a start on each branch, the branch whose
// liquid lies outside the gap at that temperature.
TEST(MiscibilityGap, DewPointsBesideTheHeteroazeotropeTakeTheStableLiquid) {
    struct Case {
        double y2, T, x2;
    };
    const Case cases[] = {
        {0.3, 382.66636778, 0.0595221594741},     {0.5, 375.9840450764, 0.145885270839},
        {0.7, 368.2962789507, 0.385477336821},    {0.76, 366.2823698037, 0.56726894015},
        {0.764, 366.1785646584, 0.58554930359},   {0.7645, 366.1660677454, 0.587951906545},
        {0.765, 366.1808896486, 0.982171459902},  {0.77, 366.3424954973, 0.983148034138},
        {0.775, 366.503635574, 0.984043804283},   {0.78, 366.6642776298, 0.984870961336},
        {0.8, 367.3014180162, 0.987659069536},    {0.9, 370.3423045441, 0.995709777701},
        {0.99, 372.876259408, 0.999653799789},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y2);
        const auto y = Vec({1 - c.y2, c.y2});
        ThermoState st = ButanolWaterNrtl();
        const float Td = DewPointT(st, kAtm, y, 0);
        EXPECT_NEAR(Td, c.T, 1e-4);
        EXPECT_NEAR(st.work.LiquidComposition[2], c.x2, 2e-6);

        ThermoState st2 = ButanolWaterNrtl();
        double TStart = 0;
        ThreePhaseRec r;
        const float T1 = CalcTFromPEta(st2, kAtm, 1.0, y, TStart, std::vector<double>(3, 0.0), &r);
        EXPECT_NEAR(T1, c.T, 1e-4);
        EXPECT_NEAR(st2.work.LiquidComposition[2], c.x2, 2e-6);
        EXPECT_NEAR(st2.work.VapourComposition[2], c.y2, 1e-9);
        EXPECT_FALSE(r.Known);

        // The T-x diagram's dew curve at this composition (second value).
        ThermoState st3 = ButanolWaterNrtl();
        DiagramPointContext ctx;
        ctx.DiagramMode = thermo::kIsobar;
        ctx.TOutOffset = 0;
        const DiagramPointResult d = EvalDiagramPoint(st3, ctx, kTxIsobar, c.y2, 0, kAtm, 0, 1, 2);
        EXPECT_EQ(d.Invalid2, kFalse);
        EXPECT_NEAR(d.Value2, c.T, 1e-4);
    }
}

// The isothermal flash at 101.325 kPa across the diagram, below and above the
// three-phase temperature: "two liquids" only below it (two liquids and no
// vapour at the given pressure), above it the split with a stable liquid,
// or one phase (-1): a vapour beyond the dew point also where its
// composition lies inside the gap of the liquid at that T (z2 = 0.76 at
// 400 K: dew point 366.28 K). Reference: the mpmath calculation above; a
// split is the liquid on either branch outside the gap whose bubble pressure
// at T is p (bisection) and whose tie line passes the feed; two liquids
// where p is at or above the three-phase pressure at T and the feed inside
// the gap; otherwise one phase.
TEST(MiscibilityGap, IsothermalFlashAboveAndBelowTheThreePhaseTemperature) {
    constexpr double kGap = kFeedInMiscibilityGap;
    struct Feed {
        double z2, eta, x2, y2;  // eta -1 one phase, kGap two liquids
    };
    struct Row {
        double T;
        Feed feeds[7];
    };
    const Row rows[] = {
        {366, {{0.3, -1, 0, 0}, {0.6, kGap, 0, 0}, {0.7, kGap, 0, 0}, {0.76, kGap, 0, 0}, {0.8, kGap, 0, 0}, {0.9, kGap, 0, 0}, {0.97, kGap, 0, 0}}},
        {366.5, {{0.3, -1, 0, 0}, {0.6, 0.2972385172, 0.53560139509, 0.75225772051}, {0.7, 0.75879900847, 0.53560139509, 0.75225772051}, {0.76, -1, 0, 0}, {0.8, 0.87992113002, 0.98402436234, 0.77488702484}, {0.9, 0.40176643418, 0.98402436234, 0.77488702484}, {0.97, 0.067058147095, 0.98402436234, 0.77488702484}}},
        {368, {{0.3, -1, 0, 0}, {0.6, 0.64519597602, 0.40369119687, 0.70795348372}, {0.7, 0.97385977801, 0.40369119687, 0.70795348372}, {0.76, -1, 0, 0}, {0.8, -1, 0, 0}, {0.9, 0.53682812844, 0.99008612815, 0.82227426551}, {0.97, 0.11969432812, 0.99008612815, 0.82227426551}}},
        {370, {{0.3, -1, 0, 0}, {0.6, 0.84155479313, 0.30302894909, 0.65591274624}, {0.7, -1, 0, 0}, {0.76, -1, 0, 0}, {0.8, -1, 0, 0}, {0.9, 0.89063433021, 0.99504651527, 0.88832873891}, {0.97, 0.23469862404, 0.99504651527, 0.88832873891}}},
        {372, {{0.3, 0.17536569438, 0.2351239824, 0.60507101126}, {0.6, 0.98629260175, 0.2351239824, 0.60507101126}, {0.7, -1, 0, 0}, {0.76, -1, 0, 0}, {0.8, -1, 0, 0}, {0.9, -1, 0, 0}, {0.97, 0.70576985581, 0.99844771183, 0.95814036292}}},
        {375, {{0.3, 0.37482406502, 0.16407823148, 0.52670641148}, {0.6, -1, 0, 0}, {0.7, -1, 0, 0}, {0.76, -1, 0, 0}, {0.8, -1, 0, 0}, {0.9, -1, 0, 0}, {0.97, -1, 0, 0}}},
        {380, {{0.3, 0.71596831158, 0.087981917156, 0.3841096639}, {0.6, -1, 0, 0}, {0.7, -1, 0, 0}, {0.76, -1, 0, 0}, {0.8, -1, 0, 0}, {0.9, -1, 0, 0}, {0.97, -1, 0, 0}}},
        {400, {{0.3, -1, 0, 0}, {0.6, -1, 0, 0}, {0.7, -1, 0, 0}, {0.76, -1, 0, 0}, {0.8, -1, 0, 0}, {0.9, -1, 0, 0}, {0.97, -1, 0, 0}}},
    };
    for (const Row& row : rows) {
        for (const Feed& f : row.feeds) {
            SCOPED_TRACE(testing::Message() << "T " << row.T << " z2 " << f.z2);
            ThermoState st = ButanolWaterNrtl();
            ThreePhaseRec r;
            const float eta = CalcEtaFromTP(st, row.T, kAtm, Vec({1 - f.z2, f.z2}), &r);
            if (f.eta < 0) {
                EXPECT_EQ(eta, static_cast<float>(f.eta));
                EXPECT_EQ(r.Known, f.eta == kGap);
                if (r.Known) {
                    EXPECT_FALSE(r.Vapour);
                    EXPECT_EQ(r.P, kAtm);
                    EXPECT_LT(r.XA, f.z2);
                    EXPECT_GT(r.XB, f.z2);
                }
                continue;
            }
            EXPECT_NEAR(eta, f.eta, 1e-6);
            EXPECT_NEAR(st.work.LiquidComposition[2], f.x2, 2e-7);
            EXPECT_NEAR(st.work.VapourComposition[2], f.y2, 2e-7);
            EXPECT_FALSE(r.Known);
        }
    }
}
