#include "thermo/properties/gm_deriv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gemodel_support.h"
#include "thermo/properties/excess.h"
#include "thermo/properties/gamma.h"

using namespace thermo;
using gemodel_test::Composition;
using gemodel_test::MakeMixture;
using gemodel_test::ModelName;
using gemodel_test::SetLiquidVolume;
using gemodel_test::SetPairParameter;

namespace {

TEST(GMIdealDeriv, KnownValuesAndEdges) {
    EXPECT_NEAR(GMIdealDeriv(2, 0.5), 4.0, 1e-14);
    EXPECT_NEAR(GMIdealDeriv(3, 0.5), 0.0, 1e-12);
    EXPECT_EQ(GMIdealDeriv(1, 0.0), 0.0);  // the edge value is 0, not infinite
    EXPECT_EQ(GMIdealDeriv(0, 1.0), 0.0);
    EXPECT_EQ(GMIdealDeriv(-1, 0.5), 0.0);
    EXPECT_EQ(GMIdealDeriv(2, 1.5), 0.0);
    EXPECT_NEAR(GMIdealDeriv(0, 0.3), 0.3 * std::log(0.3) + 0.7 * std::log(0.7), 1e-15);
    EXPECT_NEAR(GMIdealDeriv(1, 0.3), std::log(0.3 / 0.7), 1e-15);
    // N >= 2 against central differences of order N - 1.
    const double h = 1e-5, x = 0.3;
    for (int n = 2; n <= 5; ++n) {
        const double num = (GMIdealDeriv(n - 1, x + h) - GMIdealDeriv(n - 1, x - h)) / (2 * h);
        EXPECT_NEAR(GMIdealDeriv(n, x), num, 1e-5 * std::fabs(num) + 1e-6) << n;
    }
}

TEST(GMExcessDeriv, RedlichKisterClosedForms) {
    ThermoState st = MakeMixture(2, 4);
    // A = 1 only: gE/RT = x1 x2.
    EXPECT_NEAR(GMExcessDeriv(st, 0, 0.5, 1, 0, 0, 0), 0.25, 1e-15);
    EXPECT_NEAR(GMExcessDeriv(st, 1, 0.5, 1, 0, 0, 0), 0.0, 1e-15);
    for (double x : {0.0, 0.3, 0.9}) EXPECT_NEAR(GMExcessDeriv(st, 2, x, 1, 0, 0, 0), -2.0, 1e-14);
    for (int n = 3; n <= 8; ++n) EXPECT_EQ(GMExcessDeriv(st, n, 0.3, 1, 0, 0, 0), 0.0);
    // With D: the fifth derivative of D x1 x2 (x1 - x2)^3 is 960 D, nothing beyond.
    EXPECT_NEAR(GMExcessDeriv(st, 5, 0.3, 1, 0.5, 0.2, 0.7), 960.0 * 0.7, 1e-10);
    for (int n = 6; n <= 9; ++n) EXPECT_EQ(GMExcessDeriv(st, n, 0.3, 1, 0.5, 0.2, 0.7), 0.0);
}

TEST(GMExcessDeriv, IdealParametersGiveZero) {
    ThermoState wilson = MakeMixture(2, 1);
    ThermoState nrtl = MakeMixture(2, 2);
    ThermoState uniquac = MakeMixture(2, 9);
    for (int i = 1; i <= 2; ++i) {
        uniquac.mix.ComponentInfo[i].UniquacR = 2.5f;
        uniquac.mix.ComponentInfo[i].UniquacQ = 1.8f;
    }
    for (int n = 0; n <= 6; ++n) {
        for (double x : {0.2, 0.7}) {
            EXPECT_NEAR(GMExcessDeriv(wilson, n, x, 1, 1, 0, 0), 0.0, 1e-13);
            EXPECT_NEAR(GMExcessDeriv(nrtl, n, x, 0, 0, 0.3, 0), 0.0, 1e-13);
            EXPECT_NEAR(GMExcessDeriv(uniquac, n, x, 0, 0, 0, 0), 0.0, 1e-11);
        }
    }
}

TEST(GMExcessDeriv, OutsideDomainGivesZero) {
    ThermoState st = MakeMixture(2, 1);
    EXPECT_EQ(GMExcessDeriv(st, 1, -0.1, 0.5, 0.5, 0, 0), 0.0);
    EXPECT_EQ(GMExcessDeriv(st, 1, 1.1, 0.5, 0.5, 0, 0), 0.0);
    EXPECT_EQ(GMExcessDeriv(st, 0, 0.5, -3.0, 0.5, 0, 0), 0.0);  // ln of a negative sum
    st.models.GEModel = common::kIdealLiquid;
    EXPECT_EQ(GMExcessDeriv(st, 0, 0.5, 0.5, 0.5, 0, 0), 0.0);
    ThermoState uq = MakeMixture(2, 9);  // q = 0: no value
    EXPECT_EQ(GMExcessDeriv(uq, 1, 0.5, 0, 0, 0, 0), 0.0);
}

// A binary per model, with temperature-dependent parameters in a real unit.
ThermoState BinaryFor(int model) {
    ThermoState st = MakeMixture(2, model);
    switch (model) {
        case 1:
            st.models.WilsonUnit = 0;
            SetLiquidVolume(st, 1, 0.0407f);
            SetLiquidVolume(st, 2, 0.0181f);
            SetPairParameter(st, 1, 1, 2, 450.0, 2.0, 0.01);
            SetPairParameter(st, 2, 1, 2, 2000.0, -3.0);
            break;
        case 2:
            st.models.NrtlUnit = 1;
            SetPairParameter(st, 1, 1, 2, -80.0, 1.0);
            SetPairParameter(st, 2, 1, 2, 1100.0);
            SetPairParameter(st, 3, 1, 2, 0.3, 0.001);
            break;
        case 4:
            SetPairParameter(st, 1, 1, 2, 0.4, 150.0, 0.01);
            SetPairParameter(st, 2, 1, 2, -0.2, 20.0);
            SetPairParameter(st, 3, 1, 2, 0.1);
            SetPairParameter(st, 4, 1, 2, 0.3, 0.0, 0.001);  // D, as gamma uses it
            break;
        case 9:
            st.models.UniquacUnit = 3;
            st.mix.ComponentInfo[1].UniquacR = 2.1055f;
            st.mix.ComponentInfo[1].UniquacQ = 1.972f;
            st.mix.ComponentInfo[2].UniquacR = 0.92f;
            st.mix.ComponentInfo[2].UniquacQ = 1.4f;
            SetPairParameter(st, 1, 1, 2, -30.0, 0.5);
            SetPairParameter(st, 2, 1, 2, 330.0);
            break;
    }
    return st;
}

class DerivModel : public ::testing::TestWithParam<int> {};

// N = 0 is gE/RT = x1 ln g1 + x2 ln g2 and N = 1 is ln(g2/g1), both from the
// model's gamma routine.
TEST_P(DerivModel, AgreesWithGamma) {
    ThermoState st = BinaryFor(GetParam());
    const double T = 320.0;
    double p1, p2, p3, p4;
    short s = 1;
    GMExcessDerivParams(st, T, p1, p2, p3, p4, s);
    ASSERT_EQ(s, 0);
    for (double x2 : {0.05, 0.45, 0.8}) {
        std::vector<double> x = Composition({1 - x2, x2}), g(3);
        CalcGamma(st, T, x, g, s);
        ASSERT_EQ(s, 0);
        EXPECT_NEAR(GMExcessDeriv(st, 0, x2, p1, p2, p3, p4),
                    (1 - x2) * std::log(g[1]) + x2 * std::log(g[2]), 1e-12);
        EXPECT_NEAR(GMExcessDeriv(st, 1, x2, p1, p2, p3, p4), std::log(g[2] / g[1]), 1e-12);
    }
}

// Each order against a central difference of the order below.
TEST_P(DerivModel, OrdersAgreeWithDifferences) {
    ThermoState st = BinaryFor(GetParam());
    double p1, p2, p3, p4;
    short s = 1;
    GMExcessDerivParams(st, 320.0, p1, p2, p3, p4, s);
    ASSERT_EQ(s, 0);
    const double h = 1e-4;
    for (double x : {0.2, 0.45, 0.7}) {
        for (int n = 1; n <= 6; ++n) {
            const double num = (GMExcessDeriv(st, n - 1, x + h, p1, p2, p3, p4) -
                                GMExcessDeriv(st, n - 1, x - h, p1, p2, p3, p4)) /
                               (2 * h);
            const double exact = GMExcessDeriv(st, n, x, p1, p2, p3, p4);
            EXPECT_NEAR(exact, num, 1e-5 * std::fabs(exact) + 1e-6) << "N = " << n << ", x = " << x;
        }
    }
}

// The excess part of BinaryGM (from gamma) and the analytic derivatives give
// the same GM, GM' and GM'' (R T times), D coefficient included.
TEST_P(DerivModel, MatchesBinaryGM) {
    ThermoState st = BinaryFor(GetParam());
    const double T = 320.0, rt = kR * T;
    double p1, p2, p3, p4;
    short s = 1;
    GMExcessDerivParams(st, T, p1, p2, p3, p4, s);
    ASSERT_EQ(s, 0);
    for (double x2 : {0.15, 0.6}) {
        for (short order = 0; order <= 2; ++order) {
            double x = x2, gid = 0, ge = 0, gm = 0;
            BinaryGM(st, T, order, x, gid, ge, gm, s);
            ASSERT_EQ(s, 0);
            const double tol = order == 2 ? 1e-3 * rt : 1e-9 * rt;  // order 2 is a difference
            EXPECT_NEAR(ge, rt * GMExcessDeriv(st, order, x2, p1, p2, p3, p4), tol);
            EXPECT_NEAR(gid, rt * GMIdealDeriv(order, x2), 1e-9 * rt);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, DerivModel, ::testing::Values(1, 2, 4, 9), ModelName);

TEST(GMExcessDerivParams, FailuresAndOtherModels) {
    ThermoState st = BinaryFor(4);
    double p1, p2, p3, p4;
    short s = 0;
    GMExcessDerivParams(st, 0.0, p1, p2, p3, p4, s);  // Redlich-Kister at T = 0
    EXPECT_EQ(s, -1);

    ThermoState uq = BinaryFor(9);
    uq.mix.ComponentInfo[1].UniquacR = 0.0f;  // ln(r2/r1) has no value
    GMExcessDerivParams(uq, 300.0, p1, p2, p3, p4, s);
    EXPECT_EQ(s, -1);

    ThermoState unifac = MakeMixture(2, 20);
    GMExcessDerivParams(unifac, 300.0, p1, p2, p3, p4, s);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(p1 + p2 + p3 + p4, 0.0);
}

}  // namespace
