// Feeds as the workbench stores them: mole fractions of 32-bit amounts, whose
// sum is 1 only within about 1e-7. The flashes must give the answer of the
// normalised feed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "eos_test_support.h"
#include "gemodel_support.h"
#include "solver_test_support.h"
#include "thermo/solvers/composition.h"
#include "thermo/solvers/flash_split.h"
#include "thermo/solvers/solvers.h"
#include "unifac_testutil.h"

using namespace thermo;
using solvertest::Vec;

namespace feedrounding {

const double kAtmSingle = static_cast<float>(solvertest::kAtm);  // as the window keeps it

// Ethanol (1) / water (2) with the sample databank's Antoine sets and
// NRTL in K: g12 -29.1667, g21 624.8676, alpha 0.2937.
ThermoState EthanolWater(int geModel) {
    ThermoState st =
        solvertest::MakeGammaPhi({solvertest::kSampleEthanol, solvertest::kSampleWater}, geModel);
    switch (geModel) {
        case 1:  // Wilson, constant Lambda12 = 0.154, Lambda21 = 0.888
            gemodel_test::SetPairParameter(st, 1, 1, 2, 0.154);
            gemodel_test::SetPairParameter(st, 2, 1, 2, 0.888);
            break;
        case 2:
            st.models.NrtlUnit = 3;
            gemodel_test::SetPairParameter(st, 1, 1, 2, -29.1667);
            gemodel_test::SetPairParameter(st, 2, 1, 2, 624.8676);
            gemodel_test::SetPairParameter(st, 3, 1, 2, 0.2937);
            break;
        case 4:  // Redlich-Kister, two constants
            gemodel_test::SetPairParameter(st, 1, 1, 2, 0.9, 50.0);
            gemodel_test::SetPairParameter(st, 2, 1, 2, -0.2);
            break;
        case 9:  // UNIQUAC in K
            st.models.UniquacUnit = 3;
            solvertest::SetUniquacRQ(st, {solvertest::kEthanolRQ, solvertest::kWaterRQ});
            gemodel_test::SetPairParameter(st, 1, 1, 2, -50.0, 0.3);
            gemodel_test::SetPairParameter(st, 2, 1, 2, 300.0);
            break;
        default:  // UNIFAC, modified and original, with the shipped files
            st.models.ProgramDir = unifactest::kShippedDir;
            st.models.ParameterFiles = unifactest::FolderReader();
            st.models.ModUnifacFile = "MODUNIF4B.PAR";
            st.models.UnifacFile = "OUNIF6PLUS.PAR";
            for (int i = 1; i <= 2; ++i) {
                const char* g = i == 1 ? "01001,01002,01014" : "01016";
                st.mix.ComponentInfo[i].ModUnifacGroups = g;
                st.mix.ComponentInfo[i].UnifacGroups = g;
            }
            break;
    }
    return st;
}

// Each fraction rounded to 32 bits, as the window keeps it, and the same
// feed normalised.
std::vector<double> Rounded(double z2) {
    return Vec({static_cast<float>(1 - z2), static_cast<float>(z2)});
}
std::vector<double> Normalised(std::vector<double> z) {
    const double s = z[1] + z[2];
    z[1] /= s;
    z[2] /= s;
    return z;
}

// Binary NRTL written out: ln gamma_i with tau_ij = g_ij / T.
void NrtlGamma(double T, double x2, double& g1, double& g2) {
    const double t12 = -29.1667 / T, t21 = 624.8676 / T, a = 0.2937;
    const double G12 = std::exp(-a * t12), G21 = std::exp(-a * t21), x1 = 1 - x2;
    const double d1 = x1 + x2 * G21, d2 = x2 + x1 * G12;
    g1 = std::exp(x2 * x2 * (t21 * G21 * G21 / (d1 * d1) + t12 * G12 / (d2 * d2)));
    g2 = std::exp(x1 * x1 * (t12 * G12 * G12 / (d2 * d2) + t21 * G21 / (d1 * d1)));
}

// The binary's liquid at T and p (ideal gas): bubble pressure p by bisection
// on the water-rich side of the azeotrope.
double LiquidX2(double T, double p) {
    const double p1 = solvertest::AntoineKPa(solvertest::kSampleEthanol, T),
                 p2 = solvertest::AntoineKPa(solvertest::kSampleWater, T);
    double lo = 0.3, hi = 1;
    for (int k = 0; k < 200; ++k) {
        const double m = (lo + hi) / 2;
        double g1 = 0, g2 = 0;
        NrtlGamma(T, m, g1, g2);
        ((1 - m) * g1 * p1 + m * g2 * p2 > p ? lo : hi) = m;
    }
    return lo;
}
double VapourY2(double T, double x2) {
    double g1 = 0, g2 = 0;
    NrtlGamma(T, x2, g1, g2);
    const double a = (1 - x2) * g1 * solvertest::AntoineKPa(solvertest::kSampleEthanol, T),
                 b = x2 * g2 * solvertest::AntoineKPa(solvertest::kSampleWater, T);
    return b / (a + b);
}

// The pressure at which the split of the feed z2 at T has eta, by bisection
// between the vapour pressures of water and ethanol (eta grows as p falls).
double PressureAtEta(double T, double z2, double eta) {
    double lo = solvertest::AntoineKPa(solvertest::kSampleWater, T),
           hi = solvertest::AntoineKPa(solvertest::kSampleEthanol, T);
    for (int k = 0; k < 100; ++k) {
        const double p = std::sqrt(lo * hi), x2 = LiquidX2(T, p), y2 = VapourY2(T, x2);
        ((z2 - x2) / (y2 - x2) > eta ? lo : hi) = p;
    }
    return lo;
}

// A feed normalised once more on the way is the same feed to the last bit
// (the lines kept for a feed are found by its fractions): exact fractions
// whose sum is a unit in the last place off 1, fractions of 32-bit amounts
// 1e-7 off, and a feed that sums to 1 exactly, which stays as it is.
TEST(FeedRounding, AFeedNormalisedAgainIsTheSameFeed) {
    const std::vector<std::vector<double>> feeds = {
        {0, 0.5, 0.2, 0.2, 0.1},
        {0, 0.6, 0.3, 0.1},
        {0, 0.3f, 0.3f, 0.4f},
        {0, 0.25f, 0.25f, 0.25f, 0.25f},
        {0, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1},
        {0, 0.05, 0.95},
    };
    for (const std::vector<double>& z : feeds) {
        const int n = static_cast<int>(z.size()) - 1;
        SCOPED_TRACE(testing::Message() << n << " components, z1 " << z[1]);
        const std::vector<double> once = solverdetail::Normalised(z, n);
        const std::vector<double> twice = solverdetail::Normalised(once, n);
        double sum = 0;
        for (int i = 1; i <= n; ++i) sum += once[i];
        EXPECT_NEAR(sum, 1, 1e-15);
        EXPECT_EQ(twice, once);
    }
    const std::vector<double> exact{0, 0.05, 0.95};
    EXPECT_EQ(solverdetail::Normalised(exact, 2), exact);
}

// 355 K, 1 atm, amounts 0.554911 / 0.445089 kmol divided by their 32-bit sum.
TEST(FeedRounding, FlashOfTheWindowsFeedAgreesWithAnIndependentSolution) {
    ThermoState st = EthanolWater(2);
    const float a1 = 0.554911f, a2 = 0.445089f, s = a1 + a2;
    const std::vector<double> z = Vec({a1 / static_cast<double>(s), a2 / static_cast<double>(s)});
    const double x2 = LiquidX2(355, kAtmSingle), y2 = VapourY2(355, x2);
    const double eta = (z[2] / (z[1] + z[2]) - x2) / (y2 - x2);
    EXPECT_NEAR(x2, 0.743200, 1e-6);
    EXPECT_NEAR(eta, 0.946002, 1e-6);
    const float e = CalcEtaFromTP(st, 355, kAtmSingle, z);
    EXPECT_NEAR(e, eta, 2e-6);
    EXPECT_NEAR(st.work.LiquidComposition[2], x2, 2e-6);
    EXPECT_NEAR(st.work.VapourComposition[2], y2, 2e-6);
    EXPECT_NEAR(st.work.VapourComposition[2], 0.428073, 2e-6);
}

// z1 0.46 as a 32-bit number, eta 0.5 at 350 K: 85.87142 kPa. The
// independent value: the pressure at which the liquid of the split has the
// balance's eta, by bisection.
TEST(FeedRounding, PressureOfTheWindowsFeedAgreesWithAnIndependentSolution) {
    ThermoState st = EthanolWater(2);
    const std::vector<double> z = Rounded(0.54);
    const double lo = PressureAtEta(350, z[2] / (z[1] + z[2]), 0.5);
    // The engine's 32-bit Antoine constants move p by a few 1e-7 of itself.
    EXPECT_NEAR(lo, 85.87142, 1e-6 * lo);
    EXPECT_NEAR(CalcPFromTEta(st, 350, 0.5, z), lo, 1e-6 * lo);
}

// Every liquid model and phi-phi, over the two-phase range of each feed: the
// flashes of the rounded feed give the answers of the normalised one.
TEST(FeedRounding, EveryModelGivesTheNormalisedFeedsAnswer) {
    struct Model {
        const char* name;
        std::function<ThermoState()> make;
        double p;
    };
    const Model models[] = {
        {"Wilson", [] { return EthanolWater(1); }, kAtmSingle},
        {"NRTL", [] { return EthanolWater(2); }, kAtmSingle},
        {"Redlich-Kister", [] { return EthanolWater(4); }, kAtmSingle},
        {"UNIQUAC", [] { return EthanolWater(9); }, kAtmSingle},
        {"mod. UNIFAC", [] { return EthanolWater(20); }, kAtmSingle},
        {"UNIFAC", [] { return EthanolWater(21); }, kAtmSingle},
        {"PR", eostest::PropaneButanePR, 1000.0f},
    };
    for (const Model& m : models) {
        SCOPED_TRACE(m.name);
        ThermoState st = m.make(), ref = m.make();
        int feeds = 0, solved = 0;
        for (int k = 1; k <= 19; ++k) {
            const double z2 = 0.05 * k;
            SCOPED_TRACE(z2);
            const std::vector<double> z = Rounded(z2), zn = Normalised(z);
            const double Tb = solvertest::BubbleT(ref, m.p, zn);
            const double Td = DewPointT(ref, m.p, zn, 0);
            ASSERT_GT(Tb, 0);
            // phi-phi has no gamma-phi dew point: the flash at eta 1 instead.
            const std::vector<double> noVapour(3, 0.0);
            double t0 = 0;
            const double Tdew = Td > 0 ? Td : CalcTFromPEta(ref, m.p, 1, zn, t0, noVapour);
            ASSERT_GT(Tdew, Tb);
            // Next to the azeotrope the two-phase range is narrower than the
            // 32-bit temperatures resolve.
            if (Tdew - Tb < 0.01) continue;
            ++feeds;
            for (int j = 1; j <= 4; ++j) {
                const double T = Tb + (Tdew - Tb) * j / 5;
                const float e = CalcEtaFromTP(st, T, m.p, z), en = CalcEtaFromTP(ref, T, m.p, zn);
                ASSERT_GT(en, 0) << T;
                EXPECT_NEAR(e, en, 1e-7) << T;
                EXPECT_NEAR(st.work.LiquidComposition[2], ref.work.LiquidComposition[2], 1e-7);
                solved += e > 0;
            }
            const double Tm = 0.5 * (Tb + Tdew);
            const float p = CalcPFromTEta(st, Tm, 0.5, z), pn = CalcPFromTEta(ref, Tm, 0.5, zn);
            ASSERT_GT(pn, 0);
            EXPECT_NEAR(p, pn, 1e-7 * pn);
            double ts = 0, tn = 0;
            const float T = CalcTFromPEta(st, m.p, 0.5, z, ts, noVapour),
                        Tn = CalcTFromPEta(ref, m.p, 0.5, zn, tn, noVapour);
            ASSERT_GT(Tn, 0);
            EXPECT_NEAR(T, Tn, 1e-7 * Tn);
        }
        EXPECT_EQ(solved, 4 * feeds);
        EXPECT_GE(feeds, 15);
    }
}

// The settling step at pressures next to 1 kPa (ln p near 0), from phases and
// a pressure 0.1 % off: the equilibrium of the independent solution.
TEST(Settling, NextToOneKilopascal) {
    const std::vector<double> z = Normalised(Rounded(0.54));
    double lo = 265, hi = 285;  // where eta 0.5 has 1 kPa
    for (int k = 0; k < 50; ++k) {
        ThermoState st = EthanolWater(2);
        const double m = (lo + hi) / 2;
        (CalcPFromTEta(st, m, 0.5, z) > 1 ? hi : lo) = m;
    }
    for (int k = -5; k <= 5; ++k) {
        const double T = lo + 2e-6 * k, pRef = PressureAtEta(T, z[2], 0.5);
        SCOPED_TRACE(T);
        ASSERT_NEAR(pRef, 1, 2e-5);
        ThermoState st = EthanolWater(2);
        const double x2 = LiquidX2(T, pRef), y2 = VapourY2(T, x2);
        std::vector<double> K{0.0, (1 - y2) / (1 - x2) * 1.001, y2 / x2 * 0.999};
        double Ts = T, p = 1.001 * pRef;
        ASSERT_TRUE(solverdetail::SettleSplit(st, solverdetail::SplitSought::P, z, 0.5, Ts, p, K));
        EXPECT_NEAR(p, pRef, 1e-6 * pRef);
        EXPECT_NEAR(st.work.LiquidComposition[2], x2, 1e-6);
    }
}

// Toluene (1) / n-butane (2), ideal liquid and gas, Wagner vapour pressures of
// the sample data table (data/substances.tsv), 1000 kPa, y2 0.8: the dew
// iteration's first steps reach 418 K, 7 K below butane's critical
// temperature (425.25 K, where its vapour-pressure equation ends). Raoult's
// dew point, sum y_i P / p0_i(T) = 1, by bisection.
TEST(DewPoint, ProbeStaysBelowACriticalTemperature) {
    const WagnerRec wag[3] = {
        {},
        {0, -7.316f, 1.59425f, -1.93165f, 2.5f, -3.7222f, 5, 0, 0, 591.8f, 4106, 179, 591},
        {0, -7.01763f, 1.6777f, -1.9739f, 2.5f, -2.172f, 5, 0, 0, 425.25f, 3792, 135, 425}};
    ThermoState st = gemodel_test::MakeMixture(2, 0);
    const float Tc[3] = {0, 591.75f, 425.12f}, pc[3] = {0, 4108, 3796}, om[3] = {0, 0.264f, 0.2f};
    for (int i = 1; i <= 2; ++i) {
        st.mix.CriticalTemperature[i] = Tc[i];
        st.mix.CriticalPressure[i] = pc[i];
        st.mix.AcentricFactor[i] = om[i];
        st.mix.WagnerCoeffs[i] = wag[i];
        st.mix.P0EquationCode[i] = "WAG";
    }
    st.mix.TcMax = Tc[1];
    auto p0 = [&](int i, double T) {
        const WagnerRec& w = wag[i];
        const double tau = 1 - T / w.Tc;
        return w.Pc * std::exp(w.Tc / T *
                               (w.A1 * tau + w.A2 * std::pow(tau, 1.5) +
                                w.A3 * std::pow(tau, w.N3) + w.A4 * std::pow(tau, w.N4)));
    };
    const double P = 1000;
    const std::vector<double> y = Vec({0.2, 0.8});
    double lo = 350, hi = 425;
    for (int k = 0; k < 100; ++k) {
        const double T = (lo + hi) / 2;
        (y[1] * P / p0(1, T) + y[2] * P / p0(2, T) > 1 ? lo : hi) = T;
    }
    EXPECT_NEAR(DewPointT(st, P, y, 0), lo, 2e-4);
    double t0 = 0;
    EXPECT_NEAR(CalcTFromPEta(st, P, 1, y, t0, std::vector<double>(3, 0.0)), lo, 2e-4);
}

// A liquid of strong negative deviation, gE/RT = A x1 x2 with A = -2
// (benzene / toluene vapour pressures, ideal gas): at low pressure the
// substitution of the K-values moves away from the split. Every flash
// between the bubble point and eta 1 is an equilibrium, by hand:
// y_i p = x_i gamma_i p0_i with ln gamma_1 = A x2^2, ln gamma_2 = A x1^2.
TEST(FlashSplitNegative, EveryFlashIsAnEquilibrium) {
    constexpr double A = -2.0;
    ThermoState st = solvertest::MakeGammaPhi({solvertest::kBenzene, solvertest::kToluene},
                                              common::kRedlichKister);
    gemodel_test::SetPairParameter(st, 1, 1, 2, A);
    int flashes = 0;
    for (double p : {1.0, 10.0, 101.325}) {
        for (int k = 1; k <= 9; ++k) {
            const std::vector<double> z = Vec({0.1 * k, 1 - 0.1 * k});
            double t0 = 0;
            const double Tb = solvertest::BubbleT(st, p, z),
                         Td = CalcTFromPEta(st, p, 1, z, t0, std::vector<double>(3, 0.0));
            if (!(Tb > 0 && Td > Tb + 0.01)) continue;
            for (int j = 1; j <= 9; ++j) {
                const double T = Tb + (Td - Tb) * j / 10;
                SCOPED_TRACE(testing::Message() << "p " << p << " z1 " << z[1] << " T " << T);
                const float e = CalcEtaFromTP(st, T, p, z);
                ASSERT_GT(e, 0);
                const std::vector<double>& x = st.work.LiquidComposition;
                const std::vector<double>& y = st.work.VapourComposition;
                EXPECT_LT(solvertest::BalanceError(z, x, y, e, 2), 1e-7);
                const double g1 = std::exp(A * x[2] * x[2]), g2 = std::exp(A * x[1] * x[1]);
                const double p1 = x[1] * g1 * solvertest::AntoineKPa(solvertest::kBenzene, T),
                             p2 = x[2] * g2 * solvertest::AntoineKPa(solvertest::kToluene, T);
                EXPECT_NEAR(p1 + p2, p, 1e-6 * p);
                EXPECT_NEAR(p1 / (p1 + p2), y[1], 1e-6);
                ++flashes;
            }
        }
    }
    EXPECT_GT(flashes, 100);
}

}  // namespace feedrounding
