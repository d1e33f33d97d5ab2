#include "thermo/properties/gamma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "gemodel_support.h"

using namespace thermo;
using gemodel_test::Composition;
using gemodel_test::MakeMixture;
using gemodel_test::ModelName;
using gemodel_test::SetLiquidVolume;
using gemodel_test::SetPairParameter;

namespace {

std::vector<double> Gammas(ThermoState& st, double T, std::vector<double> x, short& status) {
    std::vector<double> g(x.size(), 0.0);
    CalcGamma(st, T, x, g, status);
    return g;
}

// Ethanol (1) / water (2) at 343.15 K, x1 = 0.252, with the model parameters
// of the worked problems P05.01a-c of Gmehling, Kolbe, Kleiber, Rarey,
// "Chemical Thermodynamics for Process Simulation". The gamma values agree
// with the binary closed forms of Wilson (1964), Renon-Prausnitz (1968) and
// Abrams-Prausnitz (1975) evaluated by hand (to 1e-15).
TEST(ActivityModels, EthanolWaterPublishedCases) {
    const double T = 343.15;
    {
        ThermoState st = MakeMixture(2, 1);
        SetPairParameter(st, 1, 1, 2, 0.154);  // Lambda12 (dimensionless code)
        SetPairParameter(st, 2, 1, 2, 0.888);  // Lambda21
        short s = 1;
        auto g = Gammas(st, T, Composition({0.252, 0.748}), s);
        EXPECT_EQ(s, 0);
        EXPECT_NEAR(g[1], 1.8814926087178843, 1e-12);
        EXPECT_NEAR(g[2], 1.1655774931125487, 1e-12);
    }
    {
        ThermoState st = MakeMixture(2, 2);
        SetPairParameter(st, 1, 1, 2, -0.178);  // tau12
        SetPairParameter(st, 2, 1, 2, 1.963);   // tau21
        SetPairParameter(st, 3, 1, 2, 0.2974);  // alpha12
        short s = 1;
        auto g = Gammas(st, T, Composition({0.252, 0.748}), s);
        EXPECT_EQ(s, 0);
        EXPECT_NEAR(g[1], 1.9363183763514304, 1e-12);
        EXPECT_NEAR(g[2], 1.1537609663170014, 1e-12);
    }
    {
        ThermoState st = MakeMixture(2, 9);
        st.mix.ComponentInfo[1].UniquacR = 2.1055f;
        st.mix.ComponentInfo[1].UniquacQ = 1.972f;
        st.mix.ComponentInfo[2].UniquacR = 0.92f;
        st.mix.ComponentInfo[2].UniquacQ = 1.4f;
        // tau = exp(-E) in the dimensionless code
        SetPairParameter(st, 1, 1, 2, -std::log(1.0919744384510301));
        SetPairParameter(st, 2, 1, 2, -std::log(0.37452902779205477));
        short s = 1;
        auto g = Gammas(st, T, Composition({0.252, 0.748}), s);
        EXPECT_EQ(s, 0);
        // r and q are stored as 32-bit floats, hence the looser tolerance.
        EXPECT_NEAR(g[1], 2.35875137797083, 1e-6);
        EXPECT_NEAR(g[2], 1.2442093415968987, 1e-6);
    }
}

// Binary Redlich-Kister by the closed form
//   ln g1 = x2^2 [A + sum_k A_k d^(k-1) ((2k+1) x1 - x2)],
//   ln g2 = x1^2 [A + sum_k A_k d^(k-1) (x1 - (2k+1) x2)], d = x1 - x2.
// A, B, C, D = 0.8, -0.3, 0.15, 0.05 at x1 = 0.3 (d = -0.4):
//   ln g1 = 0.49 (0.8 - 0.3 (0.2) + 0.15 (-0.4)(0.2) + 0.05 (0.16)(1.4)) = 0.344568
//   ln g2 = 0.09 (0.8 - 0.3 (-1.8) + 0.15 (-0.4)(-3.2) + 0.05 (0.16)(-4.6)) = 0.134568
TEST(ActivityModels, RedlichKisterHandCalculation) {
    ThermoState st = MakeMixture(2, 4);
    // Each coefficient given as a + b/T + c ln T that sums to the value at 300 K.
    const double T = 300.0;
    SetPairParameter(st, 1, 1, 2, 0.8 - 30.0 / T - 0.01 * std::log(T), 30.0, 0.01);
    SetPairParameter(st, 2, 1, 2, -0.3);
    SetPairParameter(st, 3, 1, 2, 0.15);
    SetPairParameter(st, 4, 1, 2, 0.05);
    short s = 1;
    auto g = Gammas(st, T, Composition({0.3, 0.7}), s);
    EXPECT_EQ(s, 0);
    EXPECT_NEAR(std::log(g[1]), 0.344568, 1e-12);
    EXPECT_NEAR(std::log(g[2]), 0.134568, 1e-12);
}

TEST(ActivityModels, RedlichKisterMargulesAndPureD) {
    // Only A = 1: ln g1 = A x2^2, ln g2 = A x1^2 (two-suffix Margules).
    ThermoState st = MakeMixture(2, 4);
    SetPairParameter(st, 1, 1, 2, 1.0);
    short s = 0;
    auto g = Gammas(st, 310.0, Composition({0.35, 0.65}), s);
    EXPECT_NEAR(std::log(g[1]), 0.65 * 0.65, 1e-14);
    EXPECT_NEAR(std::log(g[2]), 0.35 * 0.35, 1e-14);

    // Only D: gE/RT = D x1 x2 (x1 - x2)^3; along x1 + x2 = 1,
    // ln g1 - ln g2 = d(gE/RT)/dx1 (by central difference here).
    ThermoState sd = MakeMixture(2, 4);
    const double D = 0.7;
    SetPairParameter(sd, 4, 1, 2, D);
    auto ge = [D](double x1) { return D * x1 * (1 - x1) * std::pow(2 * x1 - 1, 3); };
    for (double x1 : {0.1, 0.4, 0.85}) {
        auto gd = Gammas(sd, 300.0, Composition({x1, 1 - x1}), s);
        const double h = 1e-6;
        EXPECT_NEAR(std::log(gd[1]) - std::log(gd[2]), (ge(x1 + h) - ge(x1 - h)) / (2 * h), 1e-8);
        // and gE/RT itself = x1 ln g1 + x2 ln g2
        EXPECT_NEAR(x1 * std::log(gd[1]) + (1 - x1) * std::log(gd[2]), ge(x1), 1e-13);
    }
}

// Energies with temperature form a + b t + c t^2 (t = T - 273.15) in each unit:
// a = 1000, b = 5, c = 0.01 at 323.15 K gives E = 1275 and
//   J/mol: 1275 / (8.31451 * 323.15) = 0.4745362178568294
//   cal/mol: 1275 / (1.98584 * 323.15) = 1.9868348551407902
//   K: 1275 / 323.15 = 3.945536128732787
TEST(ActivityModels, EnergyUnitsAndTemperatureForm) {
    const double T = 323.15;
    struct Case {
        int unit;
        double expected;
    };
    for (const Case c : {Case{0, 0.4745362178568294}, Case{1, 1.9868348551407902},
                         Case{3, 3.945536128732787}, Case{7, 0.4745362178568294}}) {
        SCOPED_TRACE(c.unit);
        ThermoState st = MakeMixture(2, 2);
        st.models.NrtlUnit = st.models.UniquacUnit = st.models.WilsonUnit = c.unit;
        SetPairParameter(st, 1, 1, 2, 1000.0, 5.0, 0.01);
        SetPairParameter(st, 2, 1, 2, 1000.0, 5.0, 0.01);
        SetPairParameter(st, 3, 1, 2, 0.2, 0.001, 1e-5);  // alpha, never divided by RT
        PairMatrix tau(2), g(2), alpha(2);
        short s = 0;
        NrtlParams(st, T, tau, g, alpha, s);
        EXPECT_EQ(s, 0);
        EXPECT_NEAR(tau(1, 2), c.expected, 1e-13);
        EXPECT_NEAR(tau(2, 1), c.expected, 1e-13);
        EXPECT_NEAR(alpha(1, 2), 0.2 + 0.05 + 0.025, 1e-14);
        EXPECT_EQ(alpha(2, 1), 0.0);  // lower triangle untouched
        EXPECT_NEAR(g(1, 2), std::exp(-0.275 * c.expected), 1e-13);

        PairMatrix ut(2), work(2);
        UniquacParams(st, T, ut, work, s);
        EXPECT_NEAR(ut(1, 2), std::exp(-c.expected), 1e-13);
        EXPECT_EQ(ut(1, 1), 1.0);

        SetLiquidVolume(st, 1, 0.040f);
        SetLiquidVolume(st, 2, 0.018f);
        st.models.WilsonVolumeFixed = kFalse;
        PairMatrix lam(2);
        WilsonParams(st, T, lam, s);
        EXPECT_EQ(s, 0);
        EXPECT_NEAR(lam(1, 2), double(0.018f) / double(0.040f) * std::exp(-c.expected), 1e-12);
        EXPECT_NEAR(lam(2, 1), double(0.040f) / double(0.018f) * std::exp(-c.expected), 1e-12);
    }
}

TEST(ActivityModels, DimensionlessCode) {
    ThermoState st = MakeMixture(2, 1);
    SetPairParameter(st, 1, 1, 2, 0.6, 5.0, 1.0);
    SetPairParameter(st, 2, 1, 2, 1.3, 5.0, 1.0);
    st.work.VLiq[1] = 0.1f;  // ignored in this code
    st.mix.VLiqOK = kFalse;
    for (double T : {280.0, 350.0}) {
        PairMatrix lam(2);
        short s = 1;
        WilsonParams(st, T, lam, s);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(lam(1, 2), 0.6);
        EXPECT_EQ(lam(2, 1), 1.3);
    }
    // NRTL's tau still follows T: t = 20 K gives 0.6 + 5*20 + 400.
    PairMatrix tau(2), g(2), alpha(2);
    short s = 0;
    NrtlParams(st, 293.15, tau, g, alpha, s);
    EXPECT_NEAR(tau(1, 2), 0.6 + 100.0 + 400.0, 1e-9);
}

TEST(ActivityModels, WilsonVolumeChoice) {
    ThermoState st = MakeMixture(2, 1);
    st.models.WilsonUnit = 0;  // energies zero: Lambda_ij = V_j / V_i
    st.mix.WilsonVolumes[1] = 40.0f;
    st.mix.WilsonVolumes[2] = 20.0f;
    SetLiquidVolume(st, 1, 0.030f);
    SetLiquidVolume(st, 2, 0.060f);
    PairMatrix lam(2);
    short s = 1;

    st.models.WilsonVolumeFixed = kTrue;
    st.mix.WilsonVolKnown = kTrue;
    WilsonParams(st, 300.0, lam, s);
    EXPECT_EQ(s, 0);
    EXPECT_NEAR(lam(1, 2), 0.5, 1e-15);

    st.mix.WilsonVolKnown = kFalse;  // fixed but not known: the volumes at T
    WilsonParams(st, 300.0, lam, s);
    EXPECT_EQ(s, 0);
    EXPECT_NEAR(lam(1, 2), 2.0, 1e-6);

    // Not ideal although every energy is zero.
    short gs = 0;
    auto g = Gammas(st, 300.0, Composition({0.5, 0.5}), gs);
    EXPECT_EQ(gs, 0);
    EXPECT_GT(std::fabs(std::log(g[1])), 1e-3);

    // No density function for component 2: failure, Gamma left as it was.
    st.mix.LiquidDensityCoeffs[2] = LiquidDensityRec{};
    std::vector<double> x = Composition({0.5, 0.5}), gamma = {0.0, 7.0, 7.0};
    CalcGamma(st, 300.0, x, gamma, gs);
    EXPECT_EQ(gs, -1);
    EXPECT_EQ(gamma[1], 7.0);
    WilsonParams(st, 300.0, lam, s);
    EXPECT_EQ(s, -1);
    EXPECT_TRUE(std::isfinite(lam(1, 2)));

    // With the databank volumes the density data are not needed, whatever the
    // last liquid-volume calculation reported.
    st.mix.WilsonVolKnown = kTrue;
    st.mix.VLiqOK = kFalse;
    WilsonParams(st, 300.0, lam, s);
    EXPECT_EQ(s, 0);
    EXPECT_NEAR(lam(1, 2), 0.5, 1e-15);
}

// Liquid volumes follow T inside the parameter routine: the work array's
// volumes of another temperature do not enter. Water in the polynomial form of
// the sample data (fitted to IAPWS-95), ethanol by DIPPR 105 (Perry's Handbook
// 8th ed., Table 2-32). At 350 K: water 973.7 kg/m3 (IAPWS-95), ethanol
// 1.648/0.27627^(1 + (1 - 350/513.92)^0.2331) kmol/m3 = 736.3 kg/m3 by hand.
TEST(ActivityModels, WilsonTakesTheVolumesOfItsOwnTemperature) {
    ThermoState st = MakeMixture(2, 1);
    st.models.WilsonUnit = 0;
    st.models.WilsonVolumeFixed = kFalse;
    st.mix.MolarMass[1] = 18.015f;
    st.mix.MolarMass[2] = 46.069f;
    LiquidDensityRec water;
    water.A = -223.9778f;
    water.B = 2.959322f;
    water.C = -0.006015142f;
    water.D = 4.036679e-6f;
    water.G = 940.7728f;
    water.Tc = 647.096f;
    LiquidDensityRec ethanol;
    ethanol.B = 1.648f * 46.069f;
    ethanol.C = 0.27627f;
    ethanol.D = 0.2331f;
    ethanol.Tc = 513.92f;
    st.mix.LiquidDensityCoeffs[1] = water;
    st.mix.LiquidDensityCoeffs[2] = ethanol;
    // The work arrays still hold the volumes of 280 K.
    st.work.VLiq[1] = 0.01801f;
    st.work.VLiq[2] = 0.05780f;
    st.mix.VLiqOK = kTrue;
    PairMatrix lam(2);
    short s = 1;
    WilsonParams(st, 350.0, lam, s);  // energies 0: Lambda_12 = V2/V1
    EXPECT_EQ(s, 0);
    const double v1 = 18.015 / 973.7, v2 = 46.069 / 736.3;
    EXPECT_NEAR(lam(1, 2), v2 / v1, 0.005 * v2 / v1);
    EXPECT_NEAR(lam(2, 1), v1 / v2, 0.005 * v1 / v2);
}

TEST(ActivityModels, NrtlAllEnergiesZeroIsIdeal) {
    ThermoState st = MakeMixture(3, 2);
    st.models.NrtlUnit = 0;
    SetPairParameter(st, 3, 1, 2, 0.3);
    short s = 1;
    auto g = Gammas(st, 300.0, Composition({0.2, 0.3, 0.5}), s);
    EXPECT_EQ(s, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(g[i], 1.0);
}

TEST(ActivityModels, UniquacCombinatorialOnly) {
    ThermoState st = MakeMixture(2, 9);
    for (int i = 1; i <= 2; ++i) {
        st.mix.ComponentInfo[i].UniquacR = 2.0f;
        st.mix.ComponentInfo[i].UniquacQ = 1.5f;
    }
    short s = 1;
    auto g = Gammas(st, 300.0, Composition({0.3, 0.7}), s);
    EXPECT_EQ(s, 0);
    EXPECT_NEAR(g[1], 1.0, 1e-13);
    EXPECT_NEAR(g[2], 1.0, 1e-13);

    // Different sizes: the combinatorial part alone (Staverman-Guggenheim),
    // r = (1, 3), q = (1, 2), x1 = 0.5: Phi1/x1 = 0.5, theta1/Phi1 = 1/1.5 * 2 = 4/3,
    // l1 = 5*0 - 0 = 0, l2 = 5*1 - 2 = 3, sum x l = 1.5, residual part 0:
    // ln g1 = ln 0.5 + 0 - 0.5*1.5 + 1*(5 ln(4/3) + 1 - ln 1 - 1)
    st.mix.ComponentInfo[1].UniquacR = 1.0f;
    st.mix.ComponentInfo[1].UniquacQ = 1.0f;
    st.mix.ComponentInfo[2].UniquacR = 3.0f;
    st.mix.ComponentInfo[2].UniquacQ = 2.0f;
    g = Gammas(st, 300.0, Composition({0.5, 0.5}), s);
    EXPECT_NEAR(std::log(g[1]), std::log(0.5) - 0.75 + 5.0 * std::log(4.0 / 3.0), 1e-14);
}

// One ternary per model, with temperature-dependent parameters in a real unit.
ThermoState TernaryFor(int model) {
    ThermoState st = MakeMixture(3, model);
    switch (model) {
        case 1:
            st.models.WilsonUnit = 0;
            SetLiquidVolume(st, 1, 0.0407f);
            SetLiquidVolume(st, 2, 0.0181f);
            SetLiquidVolume(st, 3, 0.0586f);
            SetPairParameter(st, 1, 1, 2, 450.0, 2.0, 0.01);
            SetPairParameter(st, 2, 1, 2, 2000.0, -3.0);
            SetPairParameter(st, 1, 1, 3, -300.0);
            SetPairParameter(st, 2, 1, 3, 1200.0, 1.0);
            SetPairParameter(st, 1, 2, 3, 5000.0);
            SetPairParameter(st, 2, 2, 3, 900.0, 0.0, -0.02);
            break;
        case 2:
            st.models.NrtlUnit = 1;
            SetPairParameter(st, 1, 1, 2, -80.0, 1.0);
            SetPairParameter(st, 2, 1, 2, 1100.0);
            SetPairParameter(st, 3, 1, 2, 0.3, 0.001);
            SetPairParameter(st, 1, 1, 3, 500.0);
            SetPairParameter(st, 2, 1, 3, 250.0, 0.0, 0.02);
            SetPairParameter(st, 3, 1, 3, 0.2);
            SetPairParameter(st, 1, 2, 3, 1500.0);
            SetPairParameter(st, 2, 2, 3, 400.0);
            SetPairParameter(st, 3, 2, 3, 0.47);
            break;
        case 4:
            SetPairParameter(st, 1, 1, 2, 0.4, 150.0, 0.01);
            SetPairParameter(st, 2, 1, 2, -0.2, 20.0);
            SetPairParameter(st, 3, 1, 2, 0.1);
            SetPairParameter(st, 4, 1, 2, 0.05, 0.0, 0.001);
            SetPairParameter(st, 1, 1, 3, 1.1);
            SetPairParameter(st, 2, 1, 3, 0.3);
            SetPairParameter(st, 4, 1, 3, -0.2);
            SetPairParameter(st, 1, 2, 3, -0.6, 50.0);
            SetPairParameter(st, 3, 2, 3, 0.25);
            break;
        case 9:
            st.models.UniquacUnit = 3;
            st.mix.ComponentInfo[1].UniquacR = 2.1055f;
            st.mix.ComponentInfo[1].UniquacQ = 1.972f;
            st.mix.ComponentInfo[2].UniquacR = 0.92f;
            st.mix.ComponentInfo[2].UniquacQ = 1.4f;
            st.mix.ComponentInfo[3].UniquacR = 3.1878f;
            st.mix.ComponentInfo[3].UniquacQ = 2.4f;
            SetPairParameter(st, 1, 1, 2, -30.0, 0.5);
            SetPairParameter(st, 2, 1, 2, 330.0);
            SetPairParameter(st, 1, 1, 3, 100.0);
            SetPairParameter(st, 2, 1, 3, -20.0, 0.0, 0.01);
            SetPairParameter(st, 1, 2, 3, 500.0);
            SetPairParameter(st, 2, 2, 3, 200.0);
            break;
    }
    return st;
}

class AnalyticModel : public ::testing::TestWithParam<int> {};

// Gibbs-Duhem at constant T: sum_i x_i d ln g_i = 0 along any direction that
// keeps sum x = 1 (central differences).
TEST_P(AnalyticModel, GibbsDuhemOnTernary) {
    ThermoState st = TernaryFor(GetParam());
    const double T = 330.0, h = 1e-5;
    const std::vector<double> x = Composition({0.2, 0.3, 0.5});
    const double dirs[2][4] = {{0, 1, -1, 0}, {0, 0, 1, -1}};
    for (const auto& e : dirs) {
        std::vector<double> xp = x, xm = x;
        for (int i = 1; i <= 3; ++i) {
            xp[i] += h * e[i];
            xm[i] -= h * e[i];
        }
        short sp = 1, sm = 1;
        auto gp = Gammas(st, T, xp, sp);
        auto gm = Gammas(st, T, xm, sm);
        ASSERT_EQ(sp, 0);
        ASSERT_EQ(sm, 0);
        double sum = 0, scale = 0;
        for (int i = 1; i <= 3; ++i) {
            const double d = (std::log(gp[i]) - std::log(gm[i])) / (2 * h);
            sum += x[i] * d;
            scale += std::fabs(x[i] * d);
        }
        EXPECT_GT(scale, 0.05);  // the check is not trivially zero
        EXPECT_NEAR(sum, 0.0, 1e-7);
    }
}

TEST_P(AnalyticModel, PureComponentHasGammaOne) {
    ThermoState st = TernaryFor(GetParam());
    for (int i = 1; i <= 3; ++i) {
        std::vector<double> x = Composition({0, 0, 0});
        x[i] = 1.0;
        short s = 1;
        auto g = Gammas(st, 330.0, x, s);
        ASSERT_EQ(s, 0);
        EXPECT_NEAR(g[i], 1.0, 1e-14);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, AnalyticModel, ::testing::Values(1, 2, 4, 9), ModelName);

TEST(CalcGamma, IdealAndNoModel) {
    ThermoState st = MakeMixture(3, 0);
    st.models.UnifacReinit = kTrue;
    short s = 1;
    auto g = Gammas(st, 0.0, Composition({-2.0, 0.5, 9.0}), s);
    EXPECT_EQ(s, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(g[i], 1.0);
    EXPECT_EQ(st.models.UnifacReinit, kTrue);

    st.models.GEModel = common::kNoLiquidModel;
    std::vector<double> x = Composition({0.2, 0.3, 0.5}), gamma = {5, 6, 7, 8};
    s = 1;
    CalcGamma(st, 300.0, x, gamma, s);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(gamma, (std::vector<double>{5, 6, 7, 8}));
}

TEST(CalcGamma, RedlichKisterTemperatureLimit) {
    ThermoState st = MakeMixture(2, 4);
    SetPairParameter(st, 1, 1, 2, 1.0, 1e-12);
    std::vector<double> x = Composition({0.5, 0.5});
    for (double T : {0.0, 1e-11}) {
        std::vector<double> gamma = {0, 3, 3};
        short s = 0;
        CalcGamma(st, T, x, gamma, s);
        EXPECT_EQ(s, -1);
        EXPECT_EQ(gamma[1], 3.0);  // untouched
    }
    std::vector<double> gamma = {0, 3, 3};
    short s = 1;
    CalcGamma(st, 1e-10, x, gamma, s);  // ln T is defined
    EXPECT_EQ(s, 0);
    EXPECT_NEAR(std::log(gamma[1]), 0.25 * 1.01, 1e-12);  // A = 1 + 1e-12/1e-10
}

TEST(CalcGamma, NrtlLnGammaLimit) {
    // x = (0, 1), tau12 = 0, alpha = 0: ln g1 = tau21 exactly.
    ThermoState st = MakeMixture(2, 2);
    for (double tau21 : {20.0, 19.999}) {
        SetPairParameter(st, 2, 1, 2, tau21);
        short s = 0;
        auto g = Gammas(st, 300.0, Composition({0.0, 1.0}), s);
        if (tau21 >= 20.0) {
            EXPECT_EQ(s, -1);
            EXPECT_EQ(g[1], 1.0);
            EXPECT_EQ(g[2], 1.0);
        } else {
            EXPECT_EQ(s, 0);
            EXPECT_NEAR(std::log(g[1]), 19.999, 1e-12);
        }
    }
}

// Failures inside a model come back as Status -1 with finite coefficients.
TEST(CalcGamma, ModelFailuresAreReported) {
    struct Case {
        const char* what;
        std::function<void(ThermoState&)> setup;
        std::vector<double> x;
        double T;
    };
    const std::vector<Case> cases = {
        {"Wilson negative sum",
         [](ThermoState& st) {
             st.models.GEModel = common::kWilson;
             SetPairParameter(st, 1, 1, 2, -2.0);
             SetPairParameter(st, 2, 1, 2, 1.0);
         },
         Composition({0.2, 0.8}), 300.0},
        {"Wilson zero sum",
         [](ThermoState& st) {
             st.models.GEModel = common::kWilson;
             SetPairParameter(st, 1, 1, 2, 1.0);
             SetPairParameter(st, 2, 1, 2, 0.0);
         },
         Composition({1.0, 0.0}), 300.0},
        {"Wilson overflow",
         [](ThermoState& st) {
             st.models.GEModel = common::kWilson;
             SetPairParameter(st, 1, 1, 2, 1e-320);
             SetPairParameter(st, 2, 1, 2, 1.0);
         },
         Composition({0.0, 1.0}), 300.0},  // ln g1 = 1 - ln 1e-320 - 1 > 700
        {"NRTL at T = 0",
         [](ThermoState& st) {
             st.models.GEModel = common::kNrtl;
             st.models.NrtlUnit = 0;
             SetPairParameter(st, 1, 1, 2, 100.0);
         },
         Composition({0.5, 0.5}), 0.0},
        {"NRTL zero fractions",
         [](ThermoState& st) {
             st.models.GEModel = common::kNrtl;
             SetPairParameter(st, 2, 1, 2, 1e6);
             SetPairParameter(st, 3, 1, 2, 1.0);  // G21 underflows to 0
         },
         Composition({0.0, 1.0}), 300.0},
        {"Redlich-Kister overflow",
         [](ThermoState& st) {
             st.models.GEModel = common::kRedlichKister;
             SetPairParameter(st, 1, 1, 2, 5000.0);
         },
         Composition({0.5, 0.5}), 300.0},
        {"UNIQUAC r = 0",
         [](ThermoState& st) {
             st.models.GEModel = common::kUniquac;
             st.mix.ComponentInfo[1].UniquacQ = 1.0f;
             st.mix.ComponentInfo[2].UniquacR = 1.0f;
             st.mix.ComponentInfo[2].UniquacQ = 1.0f;
         },
         Composition({0.5, 0.5}), 300.0},
        {"UNIQUAC at T = 0",
         [](ThermoState& st) {
             st.models.GEModel = common::kUniquac;
             st.models.UniquacUnit = 0;
             for (int i = 1; i <= 2; ++i)
                 st.mix.ComponentInfo[i].UniquacR = st.mix.ComponentInfo[i].UniquacQ = 1.0f;
             SetPairParameter(st, 1, 1, 2, -100.0);
         },
         Composition({0.5, 0.5}), 0.0},
        {"UNIQUAC large ln gamma",
         [](ThermoState& st) {
             st.models.GEModel = common::kUniquac;
             for (int i = 1; i <= 2; ++i)
                 st.mix.ComponentInfo[i].UniquacR = st.mix.ComponentInfo[i].UniquacQ = 1.0f;
             SetPairParameter(st, 2, 1, 2, 50.0);  // tau21 = exp(-50)
         },
         Composition({0.0, 1.0}), 300.0},  // ln g1 = 1 + 50 - 1
        {"not a number in X", [](ThermoState& st) { st.models.GEModel = common::kNrtl; },
         Composition({std::nan(""), 0.5}), 300.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThermoState st = MakeMixture(2, 0);
        c.setup(st);
        std::vector<double> x = c.x, gamma = {0, 4, 4};
        short s = 0;
        CalcGamma(st, c.T, x, gamma, s);
        EXPECT_EQ(s, -1);
        for (int i = 1; i <= 2; ++i) {
            EXPECT_TRUE(std::isfinite(gamma[i]));
            EXPECT_TRUE(gamma[i] == 1.0 || gamma[i] == 4.0);
        }
    }
}

TEST(CalcGamma, UnusableSizes) {
    ThermoState st = MakeMixture(2, 2);
    std::vector<double> shortX = {0.0, 1.0}, gamma = {0, 2, 2};
    short s = 0;
    CalcGamma(st, 300.0, shortX, gamma, s);
    EXPECT_EQ(s, -1);

    // More components than the models take.
    ThermoState big = MakeMixture(11, 2);
    std::vector<double> x11(12, 1.0 / 11), g11(12, 3.0);
    CalcGamma(big, 300.0, x11, g11, s);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(g11[11], 3.0);

    // Gamma too short is extended, not overrun.
    std::vector<double> x = Composition({0.5, 0.5}), small;
    CalcGamma(st, 300.0, x, small, s);
    EXPECT_EQ(s, 0);
    ASSERT_EQ(small.size(), 3u);
    EXPECT_EQ(small[1], 1.0);
}

}  // namespace

// A matrix larger than the mixture limit is a programming error, not a
// smaller matrix.
TEST(PairMatrixDeathTest, BeyondTheMixtureLimitEndsTheProgram) {
    EXPECT_DEATH(PairMatrix(kMaxGammaComponents + 1), "");
    EXPECT_DEATH(PairMatrix(-1), "");
    EXPECT_EQ(PairMatrix(kMaxGammaComponents).size(), kMaxGammaComponents);
}
