#include <gtest/gtest.h>

#include <cmath>

#include "eq_test_util.h"

namespace {

using batchsim::AKT;
using batchsim::BatchContext;

BatchContext Binary(int model, int unit) {
    BatchContext ctx;
    ctx.mod.ComponentCount = 2;
    ctx.mod.GeModelCode = model;
    ctx.mod.GeUnitCode = unit;
    return ctx;
}

void SetX(BatchContext& ctx, std::initializer_list<double> x) {
    int i = 1;
    for (double v : x) ctx.ph.WorkLiquidComposition[i++] = v;
}

TEST(Akt, IdealMixture) {
    BatchContext ctx = Binary(1, 0);
    ctx.mod.ComponentCount = 3;
    SetX(ctx, {0.2, 0.5, 0.3});
    ctx.ph.WorkTemperatureC = 80.0;
    ctx.ph.WorkTemperatureK = 1.0;
    ASSERT_EQ(AKT(ctx), 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(ctx.ph.WorkActivityCoefficient[i], 1.0);
    EXPECT_EQ(ctx.ph.WorkTemperatureK, 353.15);  // overwritten from the degC value
}

// Expected values: binary forms of the models evaluated by hand
// (Wilson 1964; Renon-Prausnitz 1968; Abrams-Prausnitz 1975, z = 10).
TEST(Akt, BinaryModelsAgainstHandCalculations) {
    struct Case {
        const char* what;
        int model, unit;
        double tC, x1;
        double p[10];  // p1..p9 of the pair (1, 2)
        double g1, g2;
    };
    const Case cases[] = {
        // methanol(1)/water(2), a12 = 107.38, a21 = 469.55 cal/mol, V = 40.73, 18.07 cm3/mol
        {"Wilson cal/mol", 2, 1, 350.0 - 273.15, 0.3, {107.38, 0, 0, 469.55}, 1.3100406, 1.0886711},
        {"Wilson dimensionless", 2, 2, 25.0, 0.4, {0.5, 0, 0, 0.8}, 1.3014867, 1.1566101},
        // A12 = 300 + 1.5 t + 0.001 t^2 K, A21 = -50 + 0.5 t + 0.002 t^2 K,
        // alpha = 0.3 + 0.001 t + 1e-5 t^2, t = 50 degC
        {"NRTL K",
         3,
         3,
         50.0,
         0.25,
         {300, 1.5, 0.001, -50, 0.5, 0.002, 0.3, 0.001, 1e-5},
         1.6085575,
         1.0333257},
        {"NRTL as unknown code",
         0,
         3,
         50.0,
         0.25,
         {300, 1.5, 0.001, -50, 0.5, 0.002, 0.3, 0.001, 1e-5},
         1.6085575,
         1.0333257},
        // acetone(1) r = 2.5735, q = 2.336; water(2) r = 0.92, q = 1.40; A12 = 530, A21 = -100 K
        {"UNIQUAC K", 4, 3, 330.0 - 273.15, 0.2, {530, 0, 0, -100}, 3.4277697, 1.1088211},
    };
    for (const Case& c : cases) {
        BatchContext ctx = Binary(c.model, c.unit);
        auto& g = ctx.comp.GeBinaryParams;
        // p1..p9 of pair l = 1 < k = 2 as the input reader stores them
        g[1][1][2] = c.p[0], g[2][1][2] = c.p[1], g[1][2][1] = c.p[2];
        g[2][2][1] = c.p[3], g[3][1][2] = c.p[4], g[4][1][2] = c.p[5];
        g[3][2][1] = c.p[6], g[4][2][1] = c.p[7], g[5][1][2] = c.p[8];
        ctx.comp.WilsonVolume[1] = 0.04073;
        ctx.comp.WilsonVolume[2] = 0.01807;
        ctx.comp.DensityCoefficients[8][1] = 2.5735, ctx.comp.DensityCoefficients[9][1] = 2.336;
        ctx.comp.DensityCoefficients[8][2] = 0.92, ctx.comp.DensityCoefficients[9][2] = 1.40;
        SetX(ctx, {c.x1, 1.0 - c.x1});
        ctx.ph.WorkTemperatureC = c.tC;
        ASSERT_EQ(AKT(ctx), 0) << c.what;
        EXPECT_NEAR(ctx.ph.WorkActivityCoefficient[1], c.g1, 1e-6) << c.what;
        EXPECT_NEAR(ctx.ph.WorkActivityCoefficient[2], c.g2, 1e-6) << c.what;
    }
}

TEST(Akt, PureComponentsAndZeroParameters) {
    // Wilson and UNIQUAC give gamma = 1 for a pure component.
    for (int model : {2, 4}) {
        BatchContext ctx = Binary(model, 0);
        ctx.comp.GeBinaryParams[1][1][2] = 2000.0;
        ctx.comp.GeBinaryParams[2][2][1] = -500.0;
        ctx.comp.WilsonVolume[1] = 0.05, ctx.comp.WilsonVolume[2] = 0.02;
        ctx.comp.DensityCoefficients[8][1] = 2.0, ctx.comp.DensityCoefficients[9][1] = 1.8;
        ctx.comp.DensityCoefficients[8][2] = 1.0, ctx.comp.DensityCoefficients[9][2] = 1.2;
        SetX(ctx, {1.0, 0.0});
        ctx.ph.WorkTemperatureC = 60.0;
        ASSERT_EQ(AKT(ctx), 0);
        EXPECT_NEAR(ctx.ph.WorkActivityCoefficient[1], 1.0, 1e-14) << model;
        EXPECT_TRUE(std::isfinite(ctx.ph.WorkActivityCoefficient[2])) << model;
    }
    // Wilson with zero energies: Lambda_lk = v_k / v_l; the fixed volume is used
    // when the flag is 0 even though density coefficients are given.
    BatchContext ctx = Binary(2, 0);
    ctx.comp.WilsonVolume[1] = 0.1, ctx.comp.WilsonVolume[2] = 0.05;
    ctx.comp.DensityCoefficients[1][1] = 5000.0;
    SetX(ctx, {0.5, 0.5});
    ctx.ph.WorkTemperatureC = 25.0;
    ASSERT_EQ(AKT(ctx), 0);
    // Flory-Huggins with phi1 = 2/3: ln g1 = ln(phi1/x1) + 1 - phi1/x1
    EXPECT_NEAR(std::log(ctx.ph.WorkActivityCoefficient[1]), std::log(4.0 / 3.0) + 1.0 - 4.0 / 3.0,
                1e-12);
}

// Wilson with dimensionless parameters takes Lambda_12 = p1, Lambda_21 = p4
// without volumes, so components whose density equation is missing (volume
// from the density, no coefficients) still evaluate. Hand calculation, x1 = 0.4:
// ln g1 = -ln(0.4 + 0.5*0.6) + 0.6*(0.5/0.7 - 0.8/0.92) = 0.263507,
// ln g2 = -ln(0.6 + 0.8*0.4) - 0.4*(0.5/0.7 - 0.8/0.92) = 0.145494.
TEST(Akt, DimensionlessWilsonNeedsNoVolumes) {
    BatchContext ctx = Binary(2, 2);
    ctx.comp.GeBinaryParams[1][1][2] = 0.5;
    ctx.comp.GeBinaryParams[2][2][1] = 0.8;
    ctx.comp.WilsonVolumeFlag[1] = ctx.comp.WilsonVolumeFlag[2] = 1;
    ctx.comp.CompMolarMass[1] = 32.04, ctx.comp.CompMolarMass[2] = 18.02;
    SetX(ctx, {0.4, 0.6});
    ctx.ph.WorkTemperatureC = 25.0;
    ASSERT_EQ(AKT(ctx), 0);
    EXPECT_NEAR(std::log(ctx.ph.WorkActivityCoefficient[1]), 0.263507, 1e-6);
    EXPECT_NEAR(std::log(ctx.ph.WorkActivityCoefficient[2]), 0.145494, 1e-6);
    // With energies in J/mol the volume ratio is needed and the same data fail.
    ctx.mod.GeUnitCode = 0;
    EXPECT_EQ(AKT(ctx), batchsim::kEqActivityFailure);
}

TEST(Akt, FailedEvaluationIsReportedAndLeavesNoValues) {
    // Wilson with tiny Lambdas: ln gamma of the dilute component exceeds 20.
    BatchContext ctx = Binary(2, 2);
    ctx.comp.GeBinaryParams[1][1][2] = 1e-12;
    ctx.comp.GeBinaryParams[2][2][1] = 1e-12;
    SetX(ctx, {1e-10, 1.0 - 1e-10});
    ctx.ph.WorkTemperatureC = 25.0;
    ctx.ph.WorkActivityCoefficient[1] = ctx.ph.WorkActivityCoefficient[2] = 7.0;
    EXPECT_EQ(AKT(ctx), batchsim::kEqActivityFailure);
    EXPECT_EQ(ctx.ph.WorkActivityCoefficient[1], 7.0);
    EXPECT_EQ(ctx.ph.WorkActivityCoefficient[2], 7.0);
    // The text names the model, the component and the temperature.
    EXPECT_EQ(ctx.ew.AktMessage,
              "Aktivitätskoeffizienten nicht berechenbar (Wilson, Komponente 1, 25.00 °C)");

    // NRTL whose denominators vanish (x = 0 throughout): the first component's.
    BatchContext nrtl = Binary(3, 0);
    nrtl.ph.WorkTemperatureC = 25.0;
    EXPECT_EQ(AKT(nrtl), batchsim::kEqActivityFailure);
    EXPECT_EQ(nrtl.ew.AktMessage,
              "Aktivitätskoeffizienten nicht berechenbar (NRTL, Komponente 1, 25.00 °C)");

    // UNIQUAC without surface parameters: no one component's.
    BatchContext uniquac = Binary(4, 3);
    uniquac.comp.DensityCoefficients[8][1] = uniquac.comp.DensityCoefficients[8][2] = 1.0;
    SetX(uniquac, {0.5, 0.5});
    uniquac.ph.WorkTemperatureC = -12.345;
    EXPECT_EQ(AKT(uniquac), batchsim::kEqActivityFailure);
    EXPECT_EQ(uniquac.ew.AktMessage,
              "Aktivitätskoeffizienten nicht berechenbar (UNIQUAC, -12.35 °C)");
}

// UNIQUAC caps ln gamma at 20 for every component when sum r x <= 0, also
// when the area fractions are undefined (no liquid at all).
TEST(Akt, UniquacWithoutVolumeTakesTheCap) {
    BatchContext ctx = Binary(4, 3);
    ctx.comp.DensityCoefficients[8][1] = 2.5735, ctx.comp.DensityCoefficients[9][1] = 2.336;
    ctx.comp.DensityCoefficients[8][2] = 0.92, ctx.comp.DensityCoefficients[9][2] = 1.40;
    SetX(ctx, {0.0, 0.0});
    ctx.ph.WorkTemperatureC = 25.0;
    ASSERT_EQ(AKT(ctx), 0);
    EXPECT_DOUBLE_EQ(ctx.ph.WorkActivityCoefficient[1], std::exp(20.0));
    EXPECT_DOUBLE_EQ(ctx.ph.WorkActivityCoefficient[2], std::exp(20.0));
}

TEST(Akt, UnifacAgainstPublishedExample) {
    // Acetone(1)/n-pentane(2) at 307 K, x1 = 0.047: gamma1 = 4.992, gamma2 = 1.005
    // (Smith, Van Ness, Abbott, Introduction to Chemical Engineering
    // Thermodynamics, UNIFAC worked example).
    BatchContext ctx = Binary(5, 0);
    eqtest::LoadShipped(ctx, "ounif1.par");
    eqtest::SetGroups(ctx, 1, {1001, 1018});
    eqtest::SetGroups(ctx, 2, {2001, 3002});
    SetX(ctx, {0.047, 0.953});
    ctx.ph.WorkTemperatureC = 307.0 - 273.15;
    ASSERT_EQ(AKT(ctx), 0);
    EXPECT_NEAR(ctx.ph.WorkActivityCoefficient[1], 4.992, 0.005);
    EXPECT_NEAR(ctx.ph.WorkActivityCoefficient[2], 1.005, 0.001);
}

TEST(Akt, UnifacSetupFailuresAreReported) {
    struct Case {
        int model;
        int entry;
        std::int16_t status;
        const char* text;
    };
    const Case cases[] = {
        // the group line 1,01199: named with its component
        {6, 1199, batchsim::kEqUnknownSubgroup,
         "UNKNOWN ERROR IN UNIFAC: Komponente 2, Untergruppe 199 ohne UNIFAC-Zuordnung"},
        {5, 1199, batchsim::kEqUnknownSubgroup,
         "UNKNOWN ERROR IN UNIFAC: Komponente 2, Untergruppe 199 ohne UNIFAC-Zuordnung"},
        // subgroup 100 is not in the file: main group 64, no interactions
        {6, 1100, batchsim::kEqMissingInteraction, "UNKNOWN INTERACTION PARAMETERS"},
        {5, 1100, batchsim::kEqMissingInteraction, "UNKNOWN INTERACTION PARAMETERS"},
    };
    for (const Case& c : cases) {
        BatchContext ctx = Binary(c.model, 0);
        eqtest::LoadShipped(ctx, c.model == 6 ? "modunif4b.par" : "ounif1.par");
        eqtest::SetGroups(ctx, 1, {2001, 4002});
        eqtest::SetGroups(ctx, 2, {c.entry});
        SetX(ctx, {0.5, 0.5});
        ctx.ph.WorkTemperatureC = 50.0;
        ctx.ph.WorkActivityCoefficient[1] = ctx.ph.WorkActivityCoefficient[2] = 3.0;
        EXPECT_EQ(AKT(ctx), c.status) << c.entry;
        EXPECT_EQ(ctx.ew.AktMessage, c.text);
        EXPECT_EQ(ctx.ph.WorkActivityCoefficient[1], 3.0);
        EXPECT_EQ(ctx.ph.WorkActivityCoefficient[2], 3.0);
    }
}

TEST(Dichte, BothFormsAgainstPublishedDensities) {
    BatchContext ctx;
    batchsim::DensityCoefficientTable c{};
    batchsim::ComponentArray tref{};
    // 1: water, polynomial form with the cube-root term (sample databank set)
    const double w[7] = {-223.9778, 2.959322, -0.006015142, 4.036679e-6, 0.0, 0.0, 940.7728};
    for (int k = 0; k < 7; ++k) c[k + 1][1] = w[k];
    tref[1] = 647.096;
    // 2: benzene, form rho = B / C^(1 + (1 - T/Tc)^D)
    c[2][2] = 80.1372, c[3][2] = 0.26666, c[4][2] = 0.28394;
    tref[2] = 562.05;
    // Published liquid densities at 25 degC: water 997.05, benzene 873.6 kg/m3.
    EXPECT_NEAR(batchsim::DICHTE(ctx, 1, c, tref, 298.15), 997.05, 1.0);
    EXPECT_NEAR(batchsim::DICHTE(ctx, 2, c, tref, 298.15), 873.6, 1.0);
    // Above the temperature parameter both forms hold their value there.
    EXPECT_DOUBLE_EQ(batchsim::DICHTE(ctx, 2, c, tref, 600.0),
                     batchsim::DICHTE(ctx, 2, c, tref, 562.05));
    EXPECT_TRUE(std::isfinite(batchsim::DICHTE(ctx, 1, c, tref, 700.0)));
    // First form without a temperature parameter: the last term is c7.
    batchsim::DensityCoefficientTable d{};
    d[1][3] = 1000.0, d[2][3] = -0.5, d[7][3] = 20.0;
    EXPECT_DOUBLE_EQ(batchsim::DICHTE(ctx, 3, d, tref, 300.0), 1000.0 - 150.0 + 20.0);
    // Second form without a temperature parameter is undefined: 0.
    d[1][4] = 0.0, d[2][4] = 80.0, d[3][4] = 0.27, d[4][4] = 0.28;
    EXPECT_EQ(batchsim::DICHTE(ctx, 4, d, tref, 300.0), 0.0);
}

}  // namespace
