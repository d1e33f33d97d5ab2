// Bubble points and flashes in the phi-phi concept (Peng-Robinson).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/testsupport/substances.h"
#include "eos_test_support.h"
#include "phiphi_binary_state.h"
#include "solver_test_support.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

using namespace thermo;
using solvertest::BalanceError;
using solvertest::BubbleP;
using solvertest::BubbleT;
using solvertest::Sum;
using solvertest::Vec;

namespace {

ThermoState PropaneButane() { return eostest::PropaneButanePR(); }

// Methane (1) / propane (2), classical rule with kij = 0.014 (the critical
// data of the reference equations of state). Methane is supercritical at
// 250 K.
ThermoState MethanePropane(int eos) { return phiphitest::MethanePropane(eos, 0.014); }

// Normalised y1 of the vapour the solver left.
double Y1(const ThermoState& st) {
    const std::vector<double>& v = st.work.VapourComposition;
    return v[1] / (v[1] + v[2]);
}

// Reference bubble points: an independent Newton solution of the same
// equations (tests/reference/methane_propane_bubble.py); the issue's own
// figures 251.525398 K and 206.756 K (PR, 2000 kPa) come from the same
// constants unrounded.
struct MpCase {
    int eos;
    double x1, value, y1;
};
const MpCase kBubbleT2000[] = {
    {kEosPR, 0.05, 306.541102, 0.348371},  {kEosPR, 0.15, 251.525389, 0.853693},
    {kEosPR, 0.30, 206.756104, 0.978655},  {kEosPR, 0.50, 184.630754, 0.994862},
    {kEosPR, 0.80, 171.637459, 0.998643},  {kEosSRK, 0.05, 306.025463, 0.351690},
    {kEosSRK, 0.15, 249.748608, 0.864147}, {kEosSRK, 0.30, 204.965348, 0.981505},
    {kEosSRK, 0.50, 183.505789, 0.995587}, {kEosSRK, 0.80, 171.202567, 0.998792},
};
const MpCase kBubbleP250[] = {
    {kEosPR, 0.05, 787.308102, 0.698976},   {kEosPR, 0.15, 1961.201139, 0.859182},
    {kEosPR, 0.30, 3802.283327, 0.905756},  {kEosPR, 0.50, 6350.944590, 0.912359},
    {kEosPR, 0.80, 9414.176570, 0.827857},  {kEosPR, 0.81, 9430.355296, 0.818943},
    {kEosSRK, 0.05, 803.944646, 0.706118},  {kEosSRK, 0.15, 2006.313056, 0.863257},
    {kEosSRK, 0.30, 3873.074332, 0.908691}, {kEosSRK, 0.50, 6417.190864, 0.915405},
    {kEosSRK, 0.80, 9452.837929, 0.835801}, {kEosSRK, 0.81, 9475.096827, 0.827372},
};

}  // namespace

// Propane / n-butane is a near-ideal solution. Reference: Raoult's law with
// the measured vapour pressures at 300 K, 997.8 kPa (propane, Lemmon,
// McLinden, Wagner 2009) and 258.0 kPa (n-butane, Buecker, Wagner 2006):
//   x1 = 0.5: 0.5 (997.8 + 258.0) = 627.9 kPa (y1 = 0.795 for an ideal gas;
//   the real vapour at 6 bar takes less propane).
TEST(PhiPhiBubble, PropaneButanePengRobinson) {
    ThermoState st = PropaneButane();
    double VL = 0, VV = 0;
    const std::vector<double> x = Vec({0.5, 0.5});
    const double p = BubbleP(st, 300.0, x, VL, VV);
    EXPECT_NEAR(p, 627.9, 0.03 * 627.9);
    EXPECT_GT(st.work.VapourComposition[1], 0.7);
    EXPECT_LT(st.work.VapourComposition[1], 0.795);
    EXPECT_GT(st.work.KValues[1], 1.0);
    EXPECT_LT(st.work.KValues[2], 1.0);
    EXPECT_GT(VL, 0);
    EXPECT_GT(VV, 20 * VL);  // a real liquid and a real vapour

    // The bubble temperature at that pressure is 300 K, from its own start
    // and from a start that already is the answer.
    for (double start : {0.0, 300.0}) {
        SCOPED_TRACE(start);
        double T = start;
        short warn = 0;
        const double Tb = BubblePointT(st, p, x, T, Vec({0, 0}), warn, st.work.KValues, VL, VV);
        EXPECT_NEAR(Tb, 300.0, 1e-3);
        EXPECT_LT(VL, VV);
    }

    // Pure propane: the equation-of-state vapour pressure, K1 = 1 and the
    // infinite-dilution K of butane below 1.
    const double p1 = BubbleP(st, 300.0, Vec({1.0, 0.0}), VL, VV);
    EXPECT_NEAR(p1, 997.8, 0.03 * 997.8);
    EXPECT_EQ(st.work.KValues[1], 1.0);
    EXPECT_GT(st.work.KValues[2], 0.1);
    EXPECT_LT(st.work.KValues[2], 0.5);
}

// Above the mixture's critical line there is no bubble point: the
// iteration runs onto the trivial solution or does not converge, and both
// come back as 0, never as the last iterate.
TEST(PhiPhiBubble, NoBubblePointAboveTheCriticalLine) {
    ThermoState st = PropaneButane();
    double VL = 0, VV = 0;
    EXPECT_EQ(BubbleP(st, 420.0, Vec({0.5, 0.5}), VL, VV), 0.0);
    EXPECT_EQ(BubbleP(st, 0.0, Vec({0.5, 0.5}), VL, VV), 0.0);
    double T = 0;
    short warn = 0;
    EXPECT_EQ(
        BubblePointT(st, 6000.0, Vec({0.5, 0.5}), T, Vec({0, 0}), warn, st.work.KValues, VL, VV),
        0.0);
}

TEST(PhiPhiFlash, ConsistencyAndMaterialBalance) {
    ThermoState st = PropaneButane();
    const std::vector<double> z = Vec({0.4, 0.6});
    const int n = 2;
    double VL = 0, VV = 0;
    const double pb = BubbleP(st, 300.0, z, VL, VV);
    ASSERT_GT(pb, 0);
    EXPECT_NEAR(CalcPFromTEta(st, 300.0, 0.0, z), pb, 1e-4 * pb);
    const float pd = CalcPFromTEta(st, 300.0, 1.0, z);
    ASSERT_GT(pd, 0);
    EXPECT_LT(pd, pb);
    EXPECT_NEAR(st.work.VapourComposition[1], 0.4, 1e-6);
    double tStart = 0;
    const std::vector<double> yStart(3, 0.0);
    EXPECT_NEAR(CalcTFromPEta(st, pb, 0.0, z, tStart, yStart), 300.0, 1e-3);
    tStart = 0;
    EXPECT_NEAR(CalcTFromPEta(st, pd, 1.0, z, tStart, yStart), 300.0, 1e-3);

    for (double eta : {0.25, 0.5, 0.75}) {
        SCOPED_TRACE(eta);
        const float p = CalcPFromTEta(st, 300.0, eta, z);
        ASSERT_GT(p, pd);
        ASSERT_LT(p, pb);
        EXPECT_NEAR(Sum(st.work.LiquidComposition, n), 1.0, 1e-12);
        EXPECT_LT(BalanceError(z, st.work.LiquidComposition, st.work.VapourComposition, eta, n),
                  1e-9);
        tStart = 0;
        EXPECT_NEAR(CalcTFromPEta(st, p, eta, z, tStart, yStart), 300.0, 1e-3);
        EXPECT_LT(BalanceError(z, st.work.LiquidComposition, st.work.VapourComposition, eta, n),
                  1e-9);
        const float e = CalcEtaFromTP(st, 300.0, p, z);
        EXPECT_NEAR(e, eta, 1e-4);
    }
    EXPECT_EQ(CalcEtaFromTP(st, 300.0, pb * 1.2, z), -1.0f);
}

// A start temperature on the liquid root used to give the start back (K = 1,
// y = x after one step), and x1 = 0.3 found no bubble point at all: the
// answer must not depend on the start.
TEST(PhiPhiBubble, MethanePropaneBubbleTemperatureIndependentOfTheStart) {
    for (const MpCase& c : kBubbleT2000) {
        ThermoState st = MethanePropane(c.eos);
        const std::vector<double> x = Vec({c.x1, 1 - c.x1});
        for (double start : {0.0, 150.0, 200.0, 230.0, 260.0, 300.0, 350.0}) {
            SCOPED_TRACE(testing::Message()
                         << "eos " << c.eos << " x1 " << c.x1 << " start " << start);
            double T = start, VL = 0, VV = 0;
            short warn = 0;
            const double Tb =
                BubblePointT(st, 2000.0, x, T, Vec({0, 0}), warn, st.work.KValues, VL, VV);
            EXPECT_NEAR(Tb, c.value, 1e-4);
            EXPECT_NEAR(Y1(st), c.y1, 2e-4);
            EXPECT_GT(VV, 5 * VL);
        }
    }
}

// Above the critical pressure of propane the Wilson start of x1 = 0.5 lies
// in the compressed liquid, below the bubble point: the retry has to climb
// out of the trivial solution. Reference as above (PR).
TEST(PhiPhiBubble, MethanePropaneBubbleTemperatureAtHighPressure) {
    ThermoState st = MethanePropane(kEosPR);
    struct Case {
        double p, T, y1;
    };
    for (const Case& c : {Case{7000.0, 260.041141, 0.882859}, Case{8000.0, 277.736278, 0.815047}}) {
        SCOPED_TRACE(c.p);
        double T = 0, VL = 0, VV = 0;
        short warn = 0;
        EXPECT_NEAR(
            BubblePointT(st, c.p, Vec({0.5, 0.5}), T, Vec({0, 0}), warn, st.work.KValues, VL, VV),
            c.T, 1e-4);
        EXPECT_NEAR(Y1(st), c.y1, 2e-4);
    }
}

// At 250 K methane is above its critical temperature; the critical-line start
// of the bubble pressure lands on the trivial solution. The curve ends at the
// critical point near x1 = 0.815 (PR) and 0.819 (SRK).
TEST(PhiPhiBubble, MethanePropaneBubblePressureAboveMethaneTc) {
    for (const MpCase& c : kBubbleP250) {
        SCOPED_TRACE(testing::Message() << "eos " << c.eos << " x1 " << c.x1);
        ThermoState st = MethanePropane(c.eos);
        double VL = 0, VV = 0;
        const double p = BubbleP(st, 250.0, Vec({c.x1, 1 - c.x1}), VL, VV);
        EXPECT_NEAR(p, c.value, 1e-6 * c.value);
        EXPECT_NEAR(Y1(st), c.y1, 1e-4);
        EXPECT_NEAR(st.work.KValues[1] * c.x1 + st.work.KValues[2] * (1 - c.x1), 1.0, 1e-9);
        EXPECT_LT(VL, VV);
    }
    // Beyond the critical composition (x1 = 0.815 for PR) there is none.
    for (double x1 : {0.85, 0.9, 0.99}) {
        ThermoState st = MethanePropane(kEosPR);
        EXPECT_EQ(BubbleP(st, 250.0, Vec({x1, 1 - x1})), 0.0) << x1;
    }
}

// The p-x curve at 250 K and the T-x curve at 2000 kPa, stepped as a curve
// calculation steps them (own start, or the previous point as start), have a
// point at every composition of the two-phase region, rising and falling
// monotonically, with a vapour distinct from the liquid.
TEST(PhiPhiBubble, MethanePropaneCurvesHaveNoGap) {
    for (int eos : {kEosPR, kEosSRK}) {
        for (bool chained : {false, true}) {
            SCOPED_TRACE(testing::Message() << "eos " << eos << (chained ? " chained" : ""));
            ThermoState st = MethanePropane(eos);
            double pPrev = 0, yPrev = 0;
            for (int k = 1; k <= 80; ++k) {
                const double x1 = k / 100.0;
                const std::vector<double> x = Vec({x1, 1 - x1});
                double VL = 0, VV = 0;
                const double start = chained ? pPrev : 0.0;
                const double p =
                    BubblePointP(st, 250.0, x, start, Vec({yPrev, 1 - yPrev}), st.work.Gamma,
                                 st.work.VapourCorr, st.work.KValues, VL, VV);
                ASSERT_GT(p, pPrev) << "p-x, x1 = " << x1;
                EXPECT_GT(Y1(st), x1 + 0.01) << x1;
                EXPECT_LT(VL, VV);
                pPrev = p;
                yPrev = chained ? Y1(st) : 0.0;
            }
            double TPrev = 1e9, T = 0;
            yPrev = 0;
            for (int k = 1; k <= 99; ++k) {
                const double x1 = k / 100.0;
                const std::vector<double> x = Vec({x1, 1 - x1});
                double VL = 0, VV = 0;
                short warn = 0;
                T = chained && k > 1 ? TPrev : 0.0;
                const double Tb = BubblePointT(st, 2000.0, x, T, Vec({yPrev, 1 - yPrev}), warn,
                                               st.work.KValues, VL, VV);
                ASSERT_GT(Tb, 0) << "T-x, x1 = " << x1;
                ASSERT_LT(Tb, TPrev) << "T-x, x1 = " << x1;
                EXPECT_GT(Y1(st), x1) << x1;
                EXPECT_GT(VV, 5 * VL);
                TPrev = Tb;
                yPrev = chained ? Y1(st) : 0.0;
            }
        }
    }
}

// Close to the mixture critical point the vapour differs from the liquid by
// 1e-3 and less, and successive substitution stops short of it or settles on
// a single phase past the critical composition. Reference: 45-digit Newton
// solutions of the same equations (tests/reference/methane_propane_critical.py);
// critical compositions 0.81450 at 250 K, 0.70706 at 280 K, and 0.81450 at
// 9432.19064888 kPa (the pressure of x1 = 0.814 at 250 K).
TEST(PhiPhiBubble, MethanePropaneNearTheCriticalPoint) {
    constexpr double p814 = 9432.19064888469;
    struct Case {
        bool isobar;
        double fixed, x1;
        double value, y1;  // value 0: beyond the critical composition, no bubble point
    };
    const Case cases[] = {
        {false, 250, 0.810, 9430.35529554, 0.8189427085},
        {false, 250, 0.812, 9431.62844976, 0.8170281337},
        {false, 250, 0.814, 9432.19064888, 0.8150658550},
        {false, 250, 0.8146, 0, 0},
        {false, 250, 0.815, 0, 0},
        {false, 250, 0.820, 0, 0},
        {false, 280, 0.700, 10055.9038759, 0.7141223093},
        {false, 280, 0.705, 10059.986485, 0.7093407473},
        {false, 280, 0.706, 10060.2869166, 0.7083568201},
        {false, 280, 0.7068, 10060.3993515, 0.7075628352},
        {false, 280, 0.7075, 0, 0},
        {false, 280, 0.708, 0, 0},
        {false, 280, 0.709, 0, 0},
        {true, p814, 0.810, 250.037276503, 0.8187040853},
        {true, p814, 0.813, 250.004007625, 0.8160269493},
        {true, p814, 0.814, 250.0, 0.8150658550},
        {true, p814, 0.8146, 0, 0},
        {true, p814, 0.815, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.isobar ? "T at p " : "p at T ") << c.fixed << ", x1 " << c.x1);
        for (double yStart : {0.0, c.x1 + 0.02}) {
            ThermoState st = MethanePropane(kEosPR);
            const std::vector<double> x = Vec({c.x1, 1 - c.x1});
            const std::vector<double> y = Vec({yStart, 1 - yStart});
            double VL = 0, VV = 0, result;
            if (c.isobar) {
                double T = 0;
                short warn = 0;
                result = BubblePointT(st, c.fixed, x, T, y, warn, st.work.KValues, VL, VV);
            } else {
                result = BubblePointP(st, c.fixed, x, 0.0, y, st.work.Gamma, st.work.VapourCorr,
                                      st.work.KValues, VL, VV);
            }
            if (c.value == 0) {
                EXPECT_EQ(result, 0.0) << "y1 " << Y1(st);
                continue;
            }
            EXPECT_NEAR(result, c.value, c.isobar ? 1e-6 : 1e-7 * c.value);
            // Before, y1 - x1 came out 43 % too large at 250 K, x1 = 0.814.
            EXPECT_NEAR(Y1(st), c.y1, 5e-7);
            EXPECT_LT(VL, VV);
        }
    }
}

// A flash that hands its start temperature to the bubble point is exposed
// to the same trivial solution.
TEST(PhiPhiFlash, StartTemperatureOnTheLiquidRoot) {
    ThermoState st = MethanePropane(kEosPR);
    const std::vector<double> z = Vec({0.15, 0.85});
    const std::vector<double> yStart(3, 0.0);
    for (double start : {0.0, 230.0}) {
        SCOPED_TRACE(start);
        double tStart = start;
        EXPECT_NEAR(CalcTFromPEta(st, 2000.0, 0.0, z, tStart, yStart), 251.525389, 1e-3);
    }
    double tStart = 0;
    const float T0 = CalcTFromPEta(st, 2000.0, 0.5, z, tStart, yStart);
    ASSERT_GT(T0, 251.6f);
    tStart = 200;
    EXPECT_NEAR(CalcTFromPEta(st, 2000.0, 0.5, z, tStart, yStart), T0, 1e-3);
}

// Temperature of a vaporised fraction of methane / propane (PR): at 6000 kPa,
// above the critical pressure of propane, the first try from the bubble
// point and the second from Wilson's K-values both ran onto the trivial
// solution x = y = z near the dew point (z1 0.3 from eta 0.5 on, 0.5 and
// 0.6 at eta 0.99 and 1), though the dew points have clearly distinct
// phases. Reference: 40-digit Newton solutions of the same equations
// (ln x_i phiL_i = ln y_i phiV_i, (1 - eta) x1 + eta y1 = z1), followed in
// eta from the dew point; the cases that always worked must not change.
TEST(PhiPhiFlash, TemperatureOfAVaporisedFractionUpToTheDewPoint) {
    struct Case {
        double p, z1, eta, T, x1, y1;
    };
    const Case cases[] = {
        {2000, 0.3, 1, 310.05352967814, 0.043300694798, 0.3},
        {2000, 0.3, 0.99, 309.86838276241, 0.0436585284934, 0.302589307793},
        {2000, 0.3, 0.9, 308.02806894803, 0.0471862485199, 0.328090416831},
        {2000, 0.3, 0.5, 292.43159814509, 0.0754739662944, 0.524526033706},
        {2000, 0.5, 1, 294.55700775754, 0.0717436040374, 0.5},
        {2000, 0.5, 0.99, 294.18732387213, 0.0723943749585, 0.504319248738},
        {2000, 0.5, 0.9, 290.44412135296, 0.0789409482677, 0.546784339081},
        {2000, 0.5, 0.5, 252.04218191241, 0.148916208907, 0.851083791093},
        {2000, 0.6, 1, 285.43017731723, 0.0876274378895, 0.6},
        {2000, 0.6, 0.99, 284.92111766392, 0.0885066620509, 0.605166599373},
        {2000, 0.6, 0.9, 279.68040526585, 0.0975619409054, 0.655826451011},
        {2000, 0.6, 0.5, 219.39586030091, 0.240392258793, 0.959607741207},
        {2000, 0.7, 1, 274.66881943147, 0.106285601295, 0.7},
        {2000, 0.7, 0.99, 273.95173388363, 0.107543851105, 0.705984405544},
        {2000, 0.7, 0.9, 266.36070488179, 0.121115070125, 0.764320547764},
        {4000, 0.3, 1, 336.98153002483, 0.0991684219073, 0.3},
        {4000, 0.3, 0.99, 336.79261076512, 0.0996560893477, 0.302023675865},
        {4000, 0.3, 0.9, 334.94640065175, 0.104368648676, 0.321736816814},
        {4000, 0.3, 0.5, 321.18516477299, 0.137129613117, 0.462870386883},
        {4000, 0.3, 0, 254.54304187487, 0.3, 0.893351316504},
        {4000, 0.5, 1, 317.31830002154, 0.145809226482, 0.5},
        {4000, 0.5, 0.99, 316.93916217294, 0.146652103589, 0.503569170671},
        {4000, 0.5, 0.9, 313.1685399594, 0.15497219448, 0.538336422836},
        {4000, 0.5, 0.5, 281.25774894226, 0.225936557114, 0.774063442886},
        {4000, 0.5, 0, 216.37502703978, 0.5, 0.973992476473},
        {4000, 0.6, 1, 306.07041279741, 0.170435883759, 0.6},
        {4000, 0.6, 0.99, 305.54892230329, 0.171567325303, 0.604327602775},
        {4000, 0.6, 0.9, 300.29498533556, 0.182978194836, 0.646335756129},
        {4000, 0.6, 0.5, 253.54119187304, 0.303358956975, 0.896641043025},
        {4000, 0.6, 0, 206.75018364852, 0.6, 0.983490772599},
        {4000, 0.7, 1, 292.97154189609, 0.199066612793, 0.7},
        {4000, 0.7, 0.99, 292.24047377712, 0.20069408697, 0.705043494071},
        {4000, 0.7, 0.9, 284.73208849991, 0.2177602477, 0.7535821947},
        {6000, 0.3, 1, 348.35139386687, 0.207867906376, 0.3},
        {6000, 0.3, 0.99, 348.26764946593, 0.207945087354, 0.300929847602},
        {6000, 0.3, 0.9, 347.42876058286, 0.208812727748, 0.310131919139},
        {6000, 0.3, 0.5, 340.56116636737, 0.219374376842, 0.380625623158},
        {6000, 0.3, 0, 302.23873271757, 0.3, 0.690759354145},
        {6000, 0.5, 1, 327.6148746956, 0.244558729273, 0.5},
        {6000, 0.5, 0.99, 327.31683039981, 0.245168739749, 0.502574053134},
        {6000, 0.5, 0.9, 324.36609939083, 0.251257412424, 0.527638065286},
        {6000, 0.5, 0.5, 301.17589533386, 0.302517353681, 0.697482646319},
        {6000, 0.5, 0, 244.81612926138, 0.5, 0.925375538302},
        {6000, 0.6, 1, 315.2753473245, 0.270564447876, 0.6},
        {6000, 0.6, 0.99, 314.83483885308, 0.271522183072, 0.603317957747},
        {6000, 0.6, 0.9, 310.44498793054, 0.281193728372, 0.63542291907},
        {6000, 0.6, 0.5, 275.84919667854, 0.371017124061, 0.828982875939},
        {6000, 0.6, 0, 230.29462274771, 0.6, 0.951663636274},
        {6000, 0.7, 1, 300.7737826914, 0.303475245669, 0.7},
        {6000, 0.7, 0.99, 300.13169302788, 0.305011195857, 0.7039897859},
        {6000, 0.7, 0.9, 293.66939731022, 0.320949679695, 0.742116702256},
        {6000, 0.7, 0.5, 248.12319687048, 0.482091821645, 0.917908178355},
        {6000, 0.7, 0, 220.47586789879, 0.7, 0.963999436683},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << " z1 " << c.z1 << " eta " << c.eta);
        ThermoState st = MethanePropane(kEosPR);
        double TStart = 0;
        const float T = CalcTFromPEta(st, c.p, c.eta, Vec({c.z1, 1 - c.z1}), TStart,
                                      std::vector<double>(3, 0.0));
        EXPECT_NEAR(T, c.T, 5e-5);
        EXPECT_NEAR(st.work.LiquidComposition[1], c.x1, 1e-7);
        EXPECT_NEAR(st.work.VapourComposition[1], c.y1, 1e-7);
    }
}

// Beyond the critical composition (x1 = 0.84077 at 9000 kPa, 241.94197 K;
// 0.70706 at 280 K) the iterations found "bubble points" whose vapour is
// the liquid to the solver's resolution (x1 = 0.841: y1 - x1 = 3.3e-5,
// V(V)/V(L) = 1.0001; 280 K, x1 = 0.72 from 10060 kPa: V(V)/V(L) =
// 1.00003), and the T-x isobar began with such a point 8 K above the
// critical end. Reference for the points that exist: the 40-digit Newton
// solution above (mepr), followed along x1 from 0.7; critical composition
// from pairs with y1 - x1 = 1.4e-4, 1e-4 and 5e-5 extrapolated to 0.
TEST(PhiPhiBubble, NoTrivialPointBeyondTheCriticalComposition) {
    struct Case {
        double x1, T, y1;  // T 0: none
    };
    const Case cases[] = {
        {0.62, 267.355735354, 0.8332998905},
        {0.70, 253.862630254, 0.8647724795},
        {0.80, 243.560774693, 0.8640019003},
        {0.84, 241.942887809, 0.8415258459},
        {0.8405, 241.942087111, 0.841034689812},
        {0.8408, 0, 0},
        {0.8409999999999999, 0, 0},
        {0.842, 0, 0},
        {0.8448667, 0, 0},
        {0.85, 0, 0},
        {0.9, 0, 0},
    };
    for (const Case& c : cases) {
        for (double start : {0.0, 241.9, 250.0}) {
            for (double yStart : {0.0, c.x1, c.x1 + 0.01}) {
                SCOPED_TRACE(testing::Message()
                             << "x1 " << c.x1 << " start " << start << " y1 " << yStart);
                ThermoState st = MethanePropane(kEosPR);
                double T = start, VL = 0, VV = 0;
                short warn = 0;
                const double Tb = BubblePointT(st, 9000.0, Vec({c.x1, 1 - c.x1}), T,
                                               Vec({yStart, yStart > 0 ? 1 - yStart : 0}), warn,
                                               st.work.KValues, VL, VV);
                if (c.T == 0) {
                    EXPECT_EQ(Tb, 0.0) << "y1 " << Y1(st) << " VV/VL " << VV / VL;
                    continue;
                }
                EXPECT_NEAR(Tb, c.T, 1e-6);
                EXPECT_NEAR(Y1(st), c.y1, 2e-7);
                EXPECT_LT(VL, VV);
            }
        }
    }
    // The pressure at 280 K from a start above the critical point.
    ThermoState st = MethanePropane(kEosPR);
    double VL = 0, VV = 0;
    EXPECT_EQ(BubblePointP(st, 280.0, Vec({0.72, 0.28}), 10060.0, Vec({0, 0}), st.work.Gamma,
                           st.work.VapourCorr, st.work.KValues, VL, VV),
              0.0);

    // The isobar as a curve steps it, from either end, each point from the
    // previous one: no point beyond the critical composition.
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "x1 rising" : "x1 falling");
        ThermoState s2 = MethanePropane(kEosPR);
        double T = 0, y1 = 0;
        int found = 0;
        for (int k = 0; k <= 600; ++k) {
            const double x1 = up ? k / 600.0 : 1 - k / 600.0;
            double t = T, vl = 0, vv = 0;
            short warn = 0;
            const double Tb =
                BubblePointT(s2, 9000.0, Vec({x1, 1 - x1}), t, Vec({y1, y1 > 0 ? 1 - y1 : 0}), warn,
                             s2.work.KValues, vl, vv);
            T = Tb;
            y1 = Tb > 0 ? Y1(s2) : 0;
            if (!(Tb > 0)) continue;
            ++found;
            EXPECT_LT(x1, 0.84077) << x1;
            EXPECT_GT(y1 - x1, 6e-5) << x1;
            EXPECT_GE(Tb, 241.9419) << x1;
        }
        EXPECT_GT(found, 100);
    }
}

namespace {

// Carbon dioxide (1) / n-decane (2), Peng-Robinson, kij = 0.114 (critical
// data of the sample databank).
using phiphitest::kCO2Decane;
ThermoState Co2Decane() { return phiphitest::State(kCO2Decane); }

// The independent bubble pressures of the textbook cubic on the isotherm,
// continued in x1 by Newton steps from a dilute liquid; x1 -> (p, y1).
struct Co2Point {
    double x1, p, y1;
};

// Bubble pressures of the textbook cubic on the isotherm T, continued in x1
// by Newton steps of 0.005 from the liquid x1Start (its bubble pressure
// found by substitution from pStart); x1 -> (p, y1).
std::vector<Co2Point> ReferenceIsotherm(const cubicref::Mixture& m, double T,
                                        const std::vector<double>& x1s, double x1Start = 0.02,
                                        double pStart = 100.0) {
    const binref::LnKFn lnK = cubicref::LnKLiquidVapour(m, true);
    std::vector<double> y{0.99, 0.01};
    binref::State s;
    s.T = T;
    s.p = m.BubbleP(T, {x1Start, 1 - x1Start}, pStart, y);
    s.y2 = y[1];
    std::vector<Co2Point> out;
    double x1 = x1Start;
    for (double target : x1s) {
        while (x1 < target - 1e-12) {
            x1 = std::min(target, x1 + 0.005);
            s.x2 = 1 - x1;
            if (!binref::Split(lnK, false, 1 - x1, 0, s)) return out;
        }
        out.push_back({x1, s.p, 1 - s.y2});
    }
    return out;
}

std::vector<Co2Point> Co2DecaneIsotherm(double T, const std::vector<double>& x1s) {
    return ReferenceIsotherm(phiphitest::Reference(kCO2Decane), T, x1s, 0.3, 3000.0);
}

}  // namespace

// Beside the critical point the CO2-rich dense vapour has the smaller molar
// volume (Z 0.4230 against the liquid's 0.4316 at x1 0.85): the phases are
// told apart by composition, not by the order of the volumes. Every path
// finds the same bubble point, with the exact and the 32-bit liquid.
TEST(PhiPhiBubble, InvertedVolumesBesideTheCriticalPointAreTwoPhases) {
    const double T = 344.26;
    const std::vector<Co2Point> ref = Co2DecaneIsotherm(T, {0.80, 0.85, 0.87, 0.89});
    ASSERT_EQ(ref.size(), 4u);
    // The reference against a solve of the same equations by other means.
    EXPECT_NEAR(ref[1].p, 13769.48934, 1e-4);
    EXPECT_NEAR(ref[1].y1, 0.9374354, 1e-6);
    for (const Co2Point& c : ref) {
        for (bool single : {false, true}) {
            SCOPED_TRACE(testing::Message() << "x1 " << c.x1 << (single ? " 32-bit" : ""));
            const std::vector<double> x = solvertest::Feed(c.x1, 1 - c.x1, single);
            // The 32-bit liquid is another liquid by 1e-8.
            const double tolP = single ? 2e-6 * c.p : 2e-7 * c.p;
            ThermoState st = Co2Decane();
            double VL = 0, VV = 0;
            EXPECT_NEAR(BubbleP(st, T, x, VL, VV), c.p, tolP);
            EXPECT_NEAR(Y1(st), c.y1, 1e-5);
            ThermoState s2 = Co2Decane();
            EXPECT_NEAR(CalcPFromTEta(s2, T, 0, x), c.p, tolP + 1e-3);
            // x1 0.89 at 14147 kPa also has a saturation point at 485.9 K
            // whose incipient phase is the heavier (y1 0.583): the bubble
            // temperature of the pressure is compared where it is the only one.
            if (c.x1 > 0.88) continue;
            ThermoState s3 = Co2Decane();
            EXPECT_NEAR(BubbleT(s3, c.p, x), T, single ? 2e-3 : 1e-4);
            EXPECT_NEAR(Y1(s3), c.y1, 1e-4);
        }
    }
}

// CO2 / n-decane, SRK, kij 0.114: the liquid x1 0.83 has its largest bubble
// pressure beside its critical point, a few kelvin above the end of the
// last isotherm of the grid that has one; heated at 19,686 kPa it boils
// where its bubble pressure first rises through that. Reference: the
// textbook cubic's bubble pressures on the isotherm (Newton continued in x1
// from 0.3), bisected in T; the liquid stable 0.01 K below.
TEST(PhiPhiBubble, MaximumOfTheBubblePressureBesideTheEnd) {
    phiphitest::Pair srk = kCO2Decane;
    srk.pr = false;
    const cubicref::Mixture m = phiphitest::Reference(srk);
    const double p = 19686.031917, x1 = 0.83;
    auto pb = [&](double T) {
        const std::vector<Co2Point> r = ReferenceIsotherm(m, T, {x1}, 0.3, 3000.0);
        return r.empty() ? 0.0 : r[0].p;
    };
    double lo = 430, hi = 441.95;
    ASSERT_LT(pb(lo), p);
    ASSERT_GT(pb(hi), p);
    while (hi - lo > 1e-9) {
        const double mid = 0.5 * (lo + hi);
        (pb(mid) < p ? lo : hi) = mid;
    }
    const double reference = 0.5 * (lo + hi);
    EXPECT_GE(cubicref::LiquidMinTpd(m, {x1, 1 - x1}, reference - 0.01, p), -1e-10);
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "32-bit" : "exact");
        const std::vector<double> x = solvertest::Feed(x1, 1 - x1, single);
        ThermoState st = phiphitest::State(srk);
        double T = 0, VL = 0, VV = 0;
        short warn = 0;
        const double Tb = BubblePointT(st, p, x, T, Vec({0, 0}), warn, st.work.KValues, VL, VV);
        EXPECT_NEAR(Tb, reference, single ? 1e-4 : 1e-6);
    }
}

namespace {

// Bubble temperature of the liquid x (0-based) at p by the textbook cubic:
// bisection on the bubble pressure of the temperature.
double ReferenceBubbleT(const cubicref::Mixture& m, double p, const std::vector<double>& x,
                        double lo, double hi) {
    auto below = [&](double T) {
        std::vector<double> y = x;
        return !(m.BubbleP(T, x, p, y) > p);
    };
    refnum::Bisect(below, lo, hi, 0, 60);
    return 0.5 * (lo + hi);
}

}  // namespace

// At 1 kPa a liquid's molar volume lies within a few 1e-6 of its co-volume
// share in Z, and a volume off by 1e-5 puts its ln phi off by 1e-3: the
// bubble point of the feed and T(p, eta 0) then stopped 0.05 K from the
// bubble point, and the final check (rightly) turned the split away. Both
// paths give the bubble temperature of an independent solve, for binaries
// and a ternary of three alcohols.
TEST(PhiPhiBubble, LowPressureBubblePointsAreExactOnEveryPath) {
    struct Case {
        std::vector<eostest::Comp> comps;
        std::vector<double> x;
        double lo, hi;
    };
    // Toluene from the sample databank; chloroform, the propanols and butanol
    // from another published set (its 2-propanol pc 4765 kPa, the databank
    // 4762), kept as the cases were worked out with them.
    const eostest::Comp toluene = eostest::Of(testsupport::kToluene),
                        chloroform{536.4f, 5472.0f, 0.222f}, propanol{536.8f, 5169.0f, 0.623f},
                        isopropanol{508.3f, 4765.0f, 0.665f}, butanol{563.1f, 4414.0f, 0.589f};
    const Case cases[] = {
        {{toluene, chloroform}, {0.2, 0.8}, 200, 300},
        {{toluene, chloroform}, {0.05, 0.95}, 200, 300},
        {{eostest::kHexane, eostest::kBenzene}, {0.5, 0.5}, 200, 300},
        {{eostest::kButane, eostest::kHexane}, {0.3, 0.7}, 120, 250},
        {{propanol, isopropanol, butanol}, {1.0 / 3, 1.0 / 3, 1.0 / 3}, 230, 330},
        {{propanol, isopropanol, butanol}, {0.1, 0.3, 0.6}, 230, 330},
    };
    const double p = 1.0;
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.comps.size());
        cubicref::Mixture m;
        m.pr = true;
        for (const eostest::Comp& k : c.comps) m.comps.push_back({k.Tc, k.pc, k.omega});
        m.kij.assign(n, std::vector<double>(n, 0.0));
        const double ref = ReferenceBubbleT(m, p, c.x, c.lo, c.hi);
        for (bool single : {false, true}) {
            SCOPED_TRACE(testing::Message() << "Tc " << c.comps[0].Tc << "/" << c.comps[1].Tc
                                            << " x1 " << c.x[0] << (single ? " 32-bit" : ""));
            std::vector<double> x(1, 0.0);
            double tcMax = 0;
            for (int i = 0; i < n; ++i) {
                x.push_back(single ? static_cast<float>(c.x[i]) : c.x[i]);
                tcMax = std::max<double>(tcMax, c.comps[i].Tc);
            }
            auto make = [&] {
                ThermoState st =
                    n == 2 ? eostest::MakeState({c.comps[0], c.comps[1]}, kEosPR)
                           : eostest::MakeState({c.comps[0], c.comps[1], c.comps[2]}, kEosPR);
                st.models.PhiPhiConcept = kTrue;
                st.models.MixingRuleCode = kMixVdW;
                st.mix.TcMax = tcMax;
                st.work.BinaryX.assign(static_cast<std::size_t>(n) + 1, 0.0);
                return st;
            };
            const std::vector<double> none(static_cast<std::size_t>(n) + 1, 0.0);
            ThermoState st = make();
            double T = 0, VL = 0, VV = 0;
            short warn = 0;
            EXPECT_NEAR(BubblePointT(st, p, x, T, none, warn, st.work.KValues, VL, VV), ref, 2e-3);
            ThermoState s2 = make();
            double TStart = 0;
            EXPECT_NEAR(CalcTFromPEta(s2, p, 0.0, x, TStart, none), ref, 2e-3);
        }
    }
}

namespace {

// A light gas (1) with n-decane (2), classical rule (critical data of the
// sample databank).
struct LightDecane {
    const char* name;
    cubicref::Comp gas;
    int eos;
    double kij;
    phiphitest::Pair Pair() const {
        return {eos == kEosPR, gas, cubicref::Of(testsupport::kDecane), kij};
    }
    cubicref::Mixture Reference() const { return phiphitest::Reference(Pair()); }
    ThermoState Engine() const { return phiphitest::State(Pair()); }
};

// Smallest tangent-plane distance of the liquid x1 (on its liquid root) at
// T and p: trial phases w1 on a grid (uniform, and logarithmic towards both
// pure components), each on both roots of the cubic.
double MinTangentPlaneDistance(const cubicref::Mixture& m, double T, double p, double x1) {
    const std::vector<double> x{x1, 1 - x1};
    return cubicref::MinTpd(m, T, p, x, m.LnPhi(T, p, x, false), refnum::MixedGrid(2000, 8));
}

}  // namespace

// Light gases over n-decane on isotherms where the gas is supercritical or
// nearly so. Supercritical methane at 250 K is the vapour of a liquid rich
// in decane, yet has the smaller molar volume (x1 0.56, 14.4 MPa: 0.092
// against 0.115 m3/kmol); that used to count as the liquid itself, and the
// bubble pressure was missing from x1 0.56 to 0.86. The vapour of CO2 at 280
// K (kij 0) is pure to 2e-4 and settles to rounding in the substitution,
// where the ratio of its last steps is noise; such a vapour was never taken
// as settled. The bubble temperature at the pressure found has to give the
// isotherm back, or another bubble point of the same liquid at that
// pressure where, heated, it boils: x1 0.8 at 34.9 MPa has pb(T) = p at
// 206.06 K too, but there pb falls with T (the liquid is two-phase below
// it). Every reference liquid is stable (no trial phase below its tangent
// plane), so these are bubble points that exist.
TEST(PhiPhiBubble, LightGasesOverDecaneOnEveryPath) {
    struct Case {
        LightDecane sys;
        double T;
        std::vector<double> x1;
    };
    const cubicref::Comp co2 = cubicref::Of(testsupport::kCarbonDioxide),
                         methane = cubicref::Of(testsupport::kMethane);
    const Case cases[] = {
        {{"methane PR 0.05", methane, kEosPR, 0.05}, 250, {0.11, 0.3, 0.56, 0.7, 0.8, 0.86}},
        {{"methane SRK 0.05", methane, kEosSRK, 0.05}, 250, {0.56, 0.75}},
        {{"methane PR 0.05", methane, kEosPR, 0.05}, 310.9, {0.7, 0.8}},
        {{"CO2 PR 0", co2, kEosPR, 0.0}, 280, {0.11, 0.14, 0.16}},
        {{"CO2 SRK 0", co2, kEosSRK, 0.0}, 280, {0.13, 0.15}},
        // Beside the liquid's own critical point pb(T) has a flat maximum
        // just above p (0.003 % at x1 0.82): the liquid boils only on
        // about a kelvin, between the temperatures the bubble-point search
        // used to look at.
        {{"CO2 SRK 0.114", co2, kEosSRK, 0.114}, 444.3, {0.82, 0.85}},
        {{"methane PR 0", methane, kEosPR, 0.0}, 344.26, {0.9}},
    };
    for (const Case& c : cases) {
        const cubicref::Mixture m = c.sys.Reference();
        const std::vector<Co2Point> ref = ReferenceIsotherm(m, c.T, c.x1);
        ASSERT_EQ(ref.size(), c.x1.size()) << c.sys.name;
        for (const Co2Point& r : ref) {
            SCOPED_TRACE(testing::Message() << c.sys.name << " T " << c.T << " x1 " << r.x1);
            ASSERT_GT(MinTangentPlaneDistance(m, c.T, r.p, r.x1), -1e-9);
            for (bool single : {false, true}) {
                SCOPED_TRACE(single ? "32-bit" : "exact");
                const std::vector<double> x = solvertest::Feed(r.x1, 1 - r.x1, single);
                // The 32-bit liquid is another liquid by 1e-8.
                const double tolP = single ? 2e-6 * r.p : 2e-7 * r.p;
                ThermoState st = c.sys.Engine();
                EXPECT_NEAR(BubbleP(st, c.T, x), r.p, tolP);
                EXPECT_NEAR(Y1(st), r.y1, 1e-5);
                ThermoState s2 = c.sys.Engine();
                EXPECT_NEAR(CalcPFromTEta(s2, c.T, 0, x), r.p, tolP + 4e-3);
                ThermoState s3 = c.sys.Engine();
                const double Tb = BubbleT(s3, r.p, x);
                ASSERT_GT(Tb, 0);
                // At Tb the independent bubble pressure of x is p.
                binref::State s{Tb, r.p, x[2], 1 - Y1(s3)};
                ASSERT_TRUE(binref::Split(cubicref::LnKLiquidVapour(m, true), false, x[2], 0, s));
                EXPECT_NEAR(s.p, r.p, 1e-6 * r.p);
                EXPECT_NEAR(1 - s.y2, Y1(s3), 1e-5);
                // Heated at p the liquid boils there: half a kelvin below,
                // its bubble pressure is below p.
                binref::State below = s;
                below.T = Tb - 0.5;
                ASSERT_TRUE(
                    binref::Split(cubicref::LnKLiquidVapour(m, true), false, x[2], 0, below));
                EXPECT_LT(below.p, r.p);
            }
        }
    }
}

// CO2 / n-decane, PR kij 0.114, at 280 K: from x1 0.79 on the bubble
// pressure falls again with x1 while the vapour stays CO2 to 1e-4, which a
// stable liquid cannot do; the liquid splits off a CO2-rich liquid (x1
// 0.95), its tangent-plane distance is negative. The feed at eta 0 is in
// the miscibility gap; the bubble point of the liquid as given (the
// metastable part of the curve) stays what it is.
TEST(PhiPhiBubble, CarbonDioxideDecaneLiquidSplitsAt280K) {
    const LightDecane sys{"CO2 PR 0.114", cubicref::Of(testsupport::kCarbonDioxide), kEosPR, 0.114};
    const cubicref::Mixture m = sys.Reference();
    const double T = 280;
    const std::vector<Co2Point> ref = ReferenceIsotherm(m, T, {0.70, 0.80, 0.85, 0.90});
    ASSERT_EQ(ref.size(), 4u);
    EXPECT_GT(MinTangentPlaneDistance(m, T, ref[0].p, ref[0].x1), -1e-9);
    for (const Co2Point& r : ref) {
        SCOPED_TRACE(testing::Message() << "x1 " << r.x1);
        const bool splits = r.x1 > 0.75;
        EXPECT_EQ(MinTangentPlaneDistance(m, T, r.p, r.x1) < -1e-4, splits);
        for (bool single : {false, true}) {
            const std::vector<double> x = solvertest::Feed(r.x1, 1 - r.x1, single);
            ThermoState st = sys.Engine();
            EXPECT_NEAR(BubbleP(st, T, x), r.p, single ? 2e-6 * r.p : 2e-7 * r.p);
            ThermoState s2 = sys.Engine();
            const float p0 = CalcPFromTEta(s2, T, 0, x);
            if (splits)
                EXPECT_EQ(p0, kFeedInMiscibilityGap);
            else
                EXPECT_NEAR(p0, r.p, 4e-3);
        }
    }
}

// A liquid of water with a trace of n-heptane, as the flash of water /
// n-heptane (PR, 80 % water, 1 kPa, 263.2 K) leaves it: x2 below 1e-16, so
// that x1 is 1 in double precision. Heptane's K-value there is so large
// that the trace makes 0.78 kPa of its vapour: the liquid boils at 1 kPa,
// not at water's 0.22 kPa as a pure liquid would. Reference: the textbook
// cubic's bubble pressure by successive substitution.
TEST(PhiPhiBubble, TraceOfAComponentBesideAFractionOfOne) {
    const cubicref::Comp water = cubicref::Stored(testsupport::kWater),
                         heptane = cubicref::Stored(testsupport::kHeptane);
    const cubicref::Mixture m = cubicref::Binary(true, water, heptane);
    const double T = 263.2;
    for (double x2 : {2e-17, 5e-17, 1e-16}) {
        SCOPED_TRACE(x2);
        std::vector<double> y{0.2, 0.8};
        const double ref = m.BubbleP(T, {1 - x2, x2}, 1.0, y);
        ASSERT_GT(ref, 0);
        ThermoState st = phiphitest::BinaryState(true, water, heptane);
        EXPECT_NEAR(BubbleP(st, T, Vec({1 - x2, x2})), ref, 1e-6 * ref);
        EXPECT_NEAR(Y1(st), y[0], 1e-6);
    }
}

// A water-rich liquid (95 %) with CCl4 (SRK) or benzene (PR) at 10 MPa has
// two temperatures where a vapour of 86 % water is its incipient phase:
// below the lower one (CCl4: 548.59 K) the liquid is already two-phase, so
// heated it boils only at the upper one (568.55 K), where the liquid just
// below is stable and just above is not. The bubble temperature and
// T(p, eta 0) are that one. Independent: the tangent-plane distance of the
// liquid by the textbook cubic a kelvin below and above, and its Newton
// bubble point from the answer. With 1-butanol (SRK) the liquid has no
// bubble point at all from about 330 to 430 K (it splits into two liquids
// there), which ended the search from low temperatures before it reached
// the upper point (568.4 K; the lower one lies at 552.9 K).
TEST(PhiPhiBubble, WaterRichLiquidBoilsWhereHeatingMakesVapour) {
    struct Case {
        const char* name;
        cubicref::Comp other;
        int eos;
    };
    const cubicref::Comp water = cubicref::Stored(testsupport::kWater);
    // 1-Butanol of another published set (the databank: 563.05 K, 0.59).
    const Case cases[] = {
        {"CCl4 SRK", cubicref::Stored(testsupport::kTetrachloromethane), kEosSRK},
        {"benzene PR", cubicref::Stored(testsupport::kBenzene), kEosPR},
        {"1-butanol SRK", cubicref::Stored(cubicref::Comp{563.1, 4423, 0.593}), kEosSRK}};
    const double p = 10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cubicref::Mixture m = cubicref::Binary(c.eos == kEosPR, water, c.other);
        auto make = [&] { return phiphitest::BinaryState(c.eos == kEosPR, water, c.other); };
        for (bool single : {false, true}) {
            SCOPED_TRACE(single ? "32-bit" : "exact");
            const std::vector<double> x = solvertest::Feed(0.95, 0.05, single);
            ThermoState st = make();
            const double Tb = BubbleT(st, p, x);
            ASSERT_GT(Tb, 0);
            binref::State s{Tb, p, x[2], 1 - Y1(st)};
            ASSERT_TRUE(binref::Split(cubicref::LnKLiquidVapour(m), true, x[2], 0, s));
            EXPECT_NEAR(Tb, s.T, 1e-4);
            EXPECT_GT(MinTangentPlaneDistance(m, Tb - 1, p, 0.95), -1e-9);
            EXPECT_LT(MinTangentPlaneDistance(m, Tb + 1, p, 0.95), -1e-6);
            ThermoState s2 = make();
            double ts = 0;
            EXPECT_NEAR(CalcTFromPEta(s2, p, 0, x, ts, Vec({0, 0})), Tb, 1e-3);
        }
    }
}

namespace {

// Tie line of the textbook cubic at T and p: Newton on ln x_i phiL_i =
// ln y_i phiV_i in ln(x1/x2) and ln(y1/y2), finite-difference Jacobian.
bool TieLine(const cubicref::Mixture& m, double T, double p, double& x1, double& y1) {
    auto res = [&](const double u[2], double r[2]) {
        const double a = 1 / (1 + std::exp(-u[0])), b = 1 / (1 + std::exp(-u[1]));
        const std::vector<double> x{a, 1 - a}, y{b, 1 - b};
        const std::vector<double> l = m.LnPhi(T, p, x, false), v = m.LnPhi(T, p, y, true);
        for (int i = 0; i < 2; ++i) r[i] = std::log(x[i]) + l[i] - std::log(y[i]) - v[i];
        return std::isfinite(r[0] + r[1]);
    };
    double u[2] = {std::log(x1 / (1 - x1)), std::log(y1 / (1 - y1))};
    if (!refnum::NewtonForward2(res, u, 1e-7, 1e-13, 60, 0.1)) return false;
    x1 = 1 / (1 + std::exp(-u[0]));
    y1 = 1 / (1 + std::exp(-u[1]));
    return std::fabs(u[0] - u[1]) > 1e-4;
}

}  // namespace

// At 9000 kPa the two-phase region of methane / propane (PR) is an island
// in T between two critical points (x1 0.84077 at 241.94 K, above, and
// 0.537 at 315.1 K). Its liquid branch is leanest in methane near 308.5 K
// (x1 0.50649): a leaner liquid has no bubble point there (its bubble
// pressure tops out below p), a richer one boils where heating first
// meets the branch. Reference: the textbook cubic's tie lines at 9000 kPa,
// followed in T from 280 K; the leanest liquid by golden section; each
// liquid's bubble temperature by bisection on the branch below that;
// the liquid stable 0.01 K below it by the tangent-plane grid.
TEST(PhiPhiBubble, LeanestLiquidOfTheIslandAt9000kPa) {
    const cubicref::Mixture m = phiphitest::ReferenceOf(MethanePropane(kEosPR));
    const double p = 9000;
    // The branch from 280 K (x1 0.5675, y1 0.7886) in steps of 0.25 K.
    std::vector<double> Ts, xs, ys;
    double x1 = 0.57, y1 = 0.79;
    for (double T = 280; T <= 312; T += 0.25) {
        ASSERT_TRUE(TieLine(m, T, p, x1, y1)) << T;
        Ts.push_back(T);
        xs.push_back(x1);
        ys.push_back(y1);
    }
    const std::size_t iMin = std::min_element(xs.begin(), xs.end()) - xs.begin();
    ASSERT_GT(iMin, 0u);
    ASSERT_LT(iMin + 1, xs.size());
    auto branchX = [&](double T) {
        const std::size_t i = std::min<std::size_t>(
            static_cast<std::size_t>(std::lround((T - 280) / 0.25)), xs.size() - 1);
        double a = xs[i], b = ys[i];
        return TieLine(m, T, p, a, b) ? a : NAN;
    };
    double lo = Ts[iMin - 1], hi = Ts[iMin + 1];
    refnum::GoldenSection(branchX, lo, hi, 1e-6, 1000);
    const double xMin = branchX(0.5 * (lo + hi));
    EXPECT_NEAR(xMin, 0.50649, 1e-5);

    // The liquids of a T-x curve of 600 points beside it (k / 599), exact
    // and as the windows keep them (32-bit, the sum off 1 by up to 1e-7).
    for (int k = 290; k <= 310; ++k) {
        for (int form = 0; form < 2; ++form) {
            const double xa = form == 0 ? k / 599.0 : static_cast<float>(k / 599.0);
            const double xb = form == 0 ? 1 - k / 599.0 : static_cast<float>(1 - k / 599.0);
            const double xn = xa / (xa + xb);
            SCOPED_TRACE(testing::Message() << "k " << k << " x1 " << xa << " form " << form);
            // On the branch below the leanest liquid x1 falls with T.
            double reference = 0;
            if (xn > xMin) {
                double a = 280, b = Ts[iMin];
                ASSERT_GT(branchX(a), xn);
                while (b - a > 1e-9) {
                    const double mid = 0.5 * (a + b);
                    (branchX(mid) > xn ? a : b) = mid;
                }
                reference = 0.5 * (a + b);
                EXPECT_GE(cubicref::LiquidMinTpd(m, {xn, 1 - xn}, reference - 0.01, p), -1e-10);
            }
            ThermoState st = MethanePropane(kEosPR);
            double T = 0, VL = 0, VV = 0;
            short warn = 0;
            const double Tb =
                BubblePointT(st, p, Vec({xa, xb}), T, Vec({0, 0}), warn, st.work.KValues, VL, VV);
            EXPECT_NEAR(Tb, reference, 1e-6);
        }
    }
}

// A trace of methane in n-hexadecane (PR, kij 0.05) at 250-300 K boils at
// some 1e-4 kPa: the liquid's volume is a millionth of the vapour's, and
// the liquid root of the cubic is found there all the same. Against the
// textbook bubble point of reference_eos.h (Newton on equal fugacities).
TEST(PhiPhiBubblePressure, TraceOfGasInAHeavyLiquidAtATenthOfAPascal) {
    const cubicref::Comp methane{190.56, 4599, 0.011}, hexadecane{723.0, 1400, 0.718};
    ThermoState st = phiphitest::BinaryState(true, methane, hexadecane, 0.05);
    const cubicref::Mixture ref = phiphitest::ReferenceOf(st);
    for (const double T : {250.0, 270.0, 300.0}) {
        SCOPED_TRACE("T " + std::to_string(T));
        const std::vector<double> x{0, 1e-8, 1 - 1e-8};
        std::vector<double> y{0.5, 0.5};
        const double pRef = ref.BubbleP(T, {x[1], x[2]}, 1e-4, y);
        ASSERT_GT(pRef, 0);
        ASSERT_LT(pRef, 1e-3);
        double VL = 0, VV = 0;
        const double p = BubbleP(st, T, x, VL, VV);
        EXPECT_NEAR(p / pRef, 1, 1e-6);
        EXPECT_LT(VL, 1e-6 * VV);
        EXPECT_NEAR(st.work.VapourComposition[1], y[0], 1e-6);
    }
}
