// Failures of the gamma-phi solvers are failures: a failed activity model,
// a missing vapour pressure, an impossible composition and a flash that has
// not reached the equilibrium never come back as a result.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gemodel_support.h"
#include "solver_test_support.h"
#include "thermo/properties/pureprops.h"
#include "thermo/properties/virial.h"
#include "thermo/solvers/diagramkinds.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;
using namespace solvertest;

namespace {

// Ethanol (1) / water (2) with Wilson, Lambda12 = 0.154, Lambda21 = 0.888
// (constant, dimensionless; Gmehling, Kolbe, Kleiber, Rarey, "Chemical
// Thermodynamics for Process Simulation", worked problem P05.01).
ThermoState EthanolWaterWilson(int vapourModel = 0) {
    ThermoState st = MakeGammaPhi({kEthanol, kWater}, 1, vapourModel);
    gemodel_test::SetPairParameter(st, 1, 1, 2, 0.154);
    gemodel_test::SetPairParameter(st, 2, 1, 2, 0.888);
    return st;
}

struct FailingModel {
    const char* name;
    void (*apply)(ThermoState&);
};

// Wilson in J/mol needs liquid volumes; neither databank volumes nor
// density data exist here, so the parameters cannot be formed at any T.
void WilsonWithoutVolumes(ThermoState& st) {
    st.models.WilsonUnit = 0;
    st.mix.WilsonVolKnown = kFalse;
    gemodel_test::SetPairParameter(st, 1, 1, 2, 300.0);
    gemodel_test::SetPairParameter(st, 2, 1, 2, 4000.0);
}

// Lambda12 = Lambda21 = -2: x1 - 2 x2 and x2 - 2 x1 are never both
// positive, so the Wilson sums fail at every composition.
void WilsonNegativeLambda(ThermoState& st) {
    gemodel_test::SetPairParameter(st, 1, 1, 2, -2.0);
    gemodel_test::SetPairParameter(st, 2, 1, 2, -2.0);
}

}  // namespace

// Hand calculation for x1 = 0.2: ln g1 = -ln(x1 + L12 x2) + x2 (L12/(x1 +
// L12 x2) - L21/(x2 + L21 x1)) gives g1 = 2.19020, g2 = 1.11519; bisection on
// x1 g1 p1(T) + x2 g2 p2(T) = 101.325 kPa with the Antoine constants gives
// 356.263 K (Raoult's law: 367.028 K). With a failing activity model no
// solver may fall back to Raoult's law.
TEST(FailedActivityModel, EveryKValuePathFails) {
    const std::vector<double> x = Vec({0.2, 0.8});
    {
        ThermoState st = EthanolWaterWilson();
        EXPECT_NEAR(BubbleT(st, kAtm, x), 356.263, 0.01);
    }
    const FailingModel models[] = {{"Wilson without volumes", WilsonWithoutVolumes},
                                   {"Wilson with negative Lambda", WilsonNegativeLambda}};
    for (const int vapourModel : {0, 1}) {
        for (const FailingModel& m : models) {
            SCOPED_TRACE(std::string(m.name) + ", vapour model " + std::to_string(vapourModel));
            ThermoState st = EthanolWaterWilson(vapourModel);
            if (vapourModel == 1) {
                for (int i = 1; i <= 2; ++i) st.mix.CriticalDensity[i] = 300.0f;
                short cs = 0;
                CrossCriticalConstants(st, 2, st.mix.TcIJ, st.mix.PcIJ, st.mix.OmegaIJ, cs);
                ASSERT_EQ(cs, 0);
            }
            m.apply(st);
            short status = 0, warn = 0;
            SetPurePropsAtT(st, 360.0, status, warn);
            ASSERT_EQ(status, 0);
            std::vector<double> y;
            CalcKValues(st, 360.0, kAtm, st.work.VirialB, x, st.work.Gamma, st.work.PhiV,
                        st.work.VapourCorr, st.work.KValues, y, status);
            EXPECT_EQ(status, -1);

            EXPECT_EQ(BubbleT(st, kAtm, x), 0.0);
            EXPECT_EQ(BubbleP(st, 360.0, x), 0.0);
            EXPECT_EQ(DewPointT(st, kAtm, x, 0), 0.0f);
            SetPurePropsAtT(st, 360.0, status, warn);
            EXPECT_EQ(DewPointP(st, 360.0, x), 0.0f);
            double tStart = 0;
            const std::vector<double> yStart(3, 0.0);
            EXPECT_EQ(CalcTFromPEta(st, kAtm, 0.5, x, tStart, yStart), 0.0f);
            EXPECT_EQ(CalcPFromTEta(st, 360.0, 0.5, x), 0.0f);
            EXPECT_EQ(CalcEtaFromTP(st, 360.0, kAtm, x), -1.0f);
            GapState gap;
            PointResultRec r;
            DewLiquidComposition(st, gap, 0.5, kAtm, 1, 2, r, status);
            EXPECT_EQ(status, -1);
        }
    }
}

namespace {

// NRTL binary with constant tau12, tau21 and alpha = 0.3 over the Antoine
// vapour pressures of two of the test substances, ideal gas.
ThermoState NrtlPair(const Substance& a, const Substance& b, double tau12, double tau21) {
    ThermoState st = MakeGammaPhi({a, b}, common::kNrtl);
    gemodel_test::SetPairParameter(st, 1, 1, 2, tau12);
    gemodel_test::SetPairParameter(st, 2, 1, 2, tau21);
    gemodel_test::SetPairParameter(st, 3, 1, 2, 0.3);
    return st;
}

// A flash result is the equilibrium of its phases: the liquid x boils at T
// and p with the vapour y, and the two phases close the material balance.
void ExpectEquilibrium(ThermoState& st, const std::vector<double>& z, double T, double p,
                       double eta) {
    const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
    EXPECT_LT(BalanceError(z, x, y, eta, 2), 1e-5);
    EXPECT_NEAR(BubbleP(st, T, x), p, 1e-4 * p);
    EXPECT_NEAR(st.work.VapourComposition[1] / Sum(st.work.VapourComposition, 2), y[1], 1e-4);
}

}  // namespace

// Strongly non-ideal, wide-boiling pairs in which the flash iterations stop
// on a small step far from the equilibrium (before: balance errors of 0.2 to
// 0.9 and liquids that boil 40 % above the stated pressure). Every result
// must be an equilibrium; no result is acceptable, a wrong one is not.
TEST(GammaPhiFlash, StepSizeAloneIsNoConvergence) {
    struct Case {
        const Substance *a, *b;
        double tau12, tau21, z1, eta, T, P;
    };
    const Case cases[] = {
        {&kBenzene, &kEthanol, -0.940477, -1.113, 0.662701, 0.973694, 378.707, 423.982},
        {&kToluene, &kEthanol, -1.74033, -1.88382, 0.111023, 0.971953, 356.295, 137.311},
        {&kEthanol, &kBenzene, -1.69992, -1.31004, 0.206437, 0.5, 316.644, 3.69421},
        {&kEthanol, &kBenzene, -1.18081, -1.96753, 0.578279, 0.5, 383.328, 26.5954},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z1);
        ThermoState st = NrtlPair(*c.a, *c.b, c.tau12, c.tau21);
        const std::vector<double> z = Vec({c.z1, 1 - c.z1});
        const float p = CalcPFromTEta(st, c.T, c.eta, z);
        if (p != 0) ExpectEquilibrium(st, z, c.T, p, c.eta);
        double tStart = 0;
        const std::vector<double> yStart(3, 0.0);
        const float T = CalcTFromPEta(st, c.P, c.eta, z, tStart, yStart);
        if (T != 0) ExpectEquilibrium(st, z, T, c.P, c.eta);
        const float eta = CalcEtaFromTP(st, c.T, c.P, z);
        if (eta != -1) {
            // eta is returned as a 32-bit number.
            const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
            EXPECT_LT(BalanceError(z, x, y, eta, 2), 1e-5);
            EXPECT_NEAR(BubbleP(st, c.T, x), c.P, 1e-4 * c.P);
        }
    }
}

// A component without a vapour pressure at T (a Wagner equation that ends at
// its critical temperature below T, or no equation at all) is not a
// non-volatile one: the gamma-phi bubble points have no result.
TEST(GammaPhiBubble, ComponentWithoutVapourPressureFails) {
    struct Case {
        const char* name;
        void (*apply)(ThermoState&);
    };
    const Case cases[] = {
        {"Wagner above its Tc",
         [](ThermoState& st) {
             // Toluene's Wagner constants (Poling, Prausnitz, O'Connell,
             // 5th ed., App. A) with the curve ending at 350 K.
             WagnerRec& w = st.mix.WagnerCoeffs[2];
             w.A1 = -7.31600f;
             w.A2 = 1.59425f;
             w.A3 = -1.93165f;
             w.N3 = 2.5f;
             w.A4 = -3.72220f;
             w.N4 = 5.0f;
             w.Tc = 350.0f;
             w.Pc = 4108.0f;
             st.mix.P0EquationCode[2] = "WAG";
         }},
        {"no equation", [](ThermoState& st) { st.mix.P0EquationCode[2] = "   "; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kIdealLiquid);
        c.apply(st);
        EXPECT_EQ(BubbleP(st, 360.0, Vec({0.5, 0.5})), 0.0);
        EXPECT_EQ(BubbleT(st, kAtm, Vec({0.5, 0.5})), 0.0);
        // The pure component with a vapour pressure still boils.
        EXPECT_NEAR(BubbleP(st, 360.0, Vec({1.0, 0.0})), AntoineKPa(kBenzene, 360.0), 1e-3);
    }
}

// Mole fractions outside 0..1, or none at all, are no liquid and no feed.
TEST(GammaPhiBubble, ImpossibleCompositionsAreRefused) {
    const std::vector<double> compositions[] = {Vec({-0.2, 1.2}), Vec({1.2, -0.2}), Vec({0.0, 0.0}),
                                                Vec({NAN, 0.5})};
    for (const auto& x : compositions) {
        SCOPED_TRACE(testing::Message() << x[1] << " " << x[2]);
        ThermoState st = EthanolWaterWilson();
        EXPECT_EQ(BubbleP(st, 360.0, x), 0.0);
        EXPECT_EQ(BubbleT(st, kAtm, x), 0.0);
        short status = 0, warn = 0;
        SetPurePropsAtT(st, 360.0, status, warn);
        EXPECT_EQ(DewPointP(st, 360.0, x), 0.0f);
        EXPECT_EQ(DewPointT(st, kAtm, x, 0), 0.0f);
        double tStart = 0;
        const std::vector<double> yStart(3, 0.0);
        EXPECT_EQ(CalcTFromPEta(st, kAtm, 0.5, x, tStart, yStart), 0.0f);
        EXPECT_EQ(CalcPFromTEta(st, 360.0, 0.5, x), 0.0f);
        EXPECT_EQ(CalcEtaFromTP(st, 360.0, kAtm, x), -1.0f);
    }
}

// The azeotrope search words its one box in German under the title it
// always had; a failed bubble point ends the search without a result.
TEST(GammaPhiAzeotrope, FailedBubblePointIsReportedInGerman) {
    for (const int mode : {kIsotherm, kIsobar}) {
        SCOPED_TRACE(mode);
        ThermoState st = EthanolWaterWilson();
        WilsonNegativeLambda(st);
        std::vector<std::string> texts, titles;
        const MessageSink sink = [&](std::string_view title, std::string_view text) {
            texts.emplace_back(text);
            titles.emplace_back(title);
        };
        double xAz = 0;
        short kind = 5, status = 0;
        EXPECT_FALSE(IsBinaerAzeotrop(st, mode, sink, 350.0, kAtm, xAz, kind, status));
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], "Siedepunktberechnung fehlgeschlagen");
        EXPECT_EQ(titles[0], "Message from Function IsBinaerAzeotrop");
        EXPECT_EQ(kind, 5);
    }
}

// Compressed liquids at 8594 kPa with a cubic vapour model: the bubble
// pressure of the feed is 9 to 30 kPa, so there is no vapour (before: eta =
// 0.501 with a broken material balance, or a split from the liquid-like
// root of the "vapour"). Between the dew and bubble pressures the same
// systems still split.
TEST(GammaPhiFlash, CompressedLiquidDoesNotSplit) {
    struct Case {
        const Substance *a, *b;
        int geModel, vapourModel;
        double p12, p21, alpha, T, z1;
    };
    const Case cases[] = {
        // Wilson Lambda12, Lambda21 (dimensionless); NRTL tau12, tau21, alpha.
        {&kBenzene, &kWater, 1, 5, 0.149206, 0.359676, 0, 321.449, 0.129185},
        {&kToluene, &kBenzene, 2, 4, 0.676005, 2.31878, 0.3, 291.292, 0.813296},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.T);
        ThermoState st = MakeGammaPhi({*c.a, *c.b}, c.geModel, c.vapourModel);
        AllocPureEosArrays(st);
        AllocBinaryEosArrays(st);
        short err = 0;
        SetPureEosConstants(st, c.vapourModel, err);
        ASSERT_EQ(err, 0);
        gemodel_test::SetPairParameter(st, 1, 1, 2, c.p12);
        gemodel_test::SetPairParameter(st, 2, 1, 2, c.p21);
        gemodel_test::SetPairParameter(st, 3, 1, 2, c.alpha);
        const std::vector<double> z = Vec({c.z1, 1 - c.z1});
        const double pb = BubbleP(st, c.T, z);
        ASSERT_GT(pb, 1.0);
        ASSERT_LT(pb, 40.0);
        EXPECT_EQ(CalcEtaFromTP(st, c.T, 8594.0, z), -1.0f);
        // Half way between the dew and the bubble pressure: a split.
        short status = 0, warn = 0;
        SetPurePropsAtT(st, c.T, status, warn);
        const double pd = DewPointP(st, c.T, z);
        ASSERT_GT(pd, 0);
        const double p = 0.5 * (pd + pb);
        const float eta = CalcEtaFromTP(st, c.T, p, z);
        ASSERT_GT(eta, 0.0f);
        ASSERT_LT(eta, 1.0f);
        const std::vector<double> x = st.work.LiquidComposition;
        EXPECT_NEAR(BubbleP(st, c.T, x), p, 1e-4 * p);
    }
}

// Near the critical region a cubic vapour model also has liquid-like roots,
// and the pressure flash of these feeds used to end there, at 7400 kPa,
// three times the bubble pressure of the feed and of its own liquid. A
// result must lie below the feed's bubble pressure, with a liquid that boils
// at it.
TEST(GammaPhiFlash, PressureFlashStaysOnTheVapourBranch) {
    struct Case {
        const Substance *a, *b;
        int vapourModel;
        double tau12, tau21, T, z1, eta;
    };
    const Case cases[] = {
        {&kEthanol, &kToluene, 3, 1.33559871, 1.32433833, 449.908546, 0.628960881, 0.877456201},
        {&kBenzene, &kEthanol, 5, 0.790984292, 2.2841862, 448.986843, 0.900121387, 0.413046652},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.T);
        ThermoState st = NrtlPair(*c.a, *c.b, c.tau12, c.tau21);
        st.models.VapourModel = c.vapourModel;
        AllocPureEosArrays(st);
        AllocBinaryEosArrays(st);
        short err = 0;
        SetPureEosConstants(st, c.vapourModel, err);
        ASSERT_EQ(err, 0);
        const std::vector<double> z = Vec({c.z1, 1 - c.z1});
        const double pFeed = BubbleP(st, c.T, z);
        ASSERT_GT(pFeed, 0);
        const float p = CalcPFromTEta(st, c.T, c.eta, z);
        if (p != 0) {
            EXPECT_LE(p, pFeed * (1 + 1e-6));
            ExpectEquilibrium(st, z, c.T, p, c.eta);
        }
    }
}
