// Activity models inside the GE mixing rule and the GE rule for a.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "eos_test_support.h"

using namespace thermo;
using eostest::EmptyState;
using eostest::MakeState;
using eostest::RelDiff;

namespace {

constexpr double kSkip = std::numeric_limits<double>::quiet_NaN();

Matrix<double> BinaryComposition(double x1, double x2) {
    Matrix<double> X(2, 1);
    X(1, 0) = x1;
    X(2, 0) = x2;
    return X;
}

struct ModelCase {
    const char* name;
    int model;
    double tau[2][2];   // Lambda (Wilson) or tau
    double alpha12;     // Wilson pair coefficient c_12, NRTL alpha
    double r[2], q[2];  // UNIQUAC
    double x1, x2;
    double g, lng1, lng2;
};

// Worked values; NRTL G_ij = exp(-alpha tau_ij).
const ModelCase kModelCases[] = {
    {"Wilson",
     common::kWilson,
     {{1, 0.5}, {1.5, 1}},
     0,
     {},
     {},
     0.4,
     0.6,
     0.0332770,
     0.0352464,
     0.0319642},
    {"Wilson pair term",
     common::kWilson,
     {{1, 1}, {1, 1}},
     0.8,
     {},
     {},
     0.25,
     0.75,
     0.15,
     0.45,
     0.05},
    {"Wilson pure", common::kWilson, {{1, 0.5}, {1.5, 1}}, 0.8, {}, {}, 1, 0, 0, 0, kSkip},
    {"NRTL G = 1", common::kNrtl, {{0, 1}, {1, 0}}, 0, {}, {}, 0.5, 0.5, 0.5, 0.5, 0.5},
    {"NRTL",
     common::kNrtl,
     {{0, 0.8}, {1.2, 0}},
     0.3,
     {},
     {},
     0.3,
     0.7,
     0.3642005,
     0.8124684,
     0.1720856},
    {"NRTL pure", common::kNrtl, {{0, 0.8}, {1.2, 0}}, 0.3, {}, {}, 0, 1, 0, kSkip, 0},
    {"UNIQUAC",
     common::kUniquac,
     {{1, 1}, {1, 1}},
     0,
     {2, 3},
     {2, 2.5},
     0.5,
     0.5,
     0.0253851,
     0.0304616,
     0.0203085},
    {"UNIQUAC infinite dilution",
     common::kUniquac,
     {{1, 1}, {1, 1}},
     0,
     {2, 3},
     {2, 2.5},
     1,
     0,
     0,
     0,
     0.1264456},
    {"UNIQUAC r = q = 1", common::kUniquac, {{1, 1}, {1, 1}}, 0, {1, 1}, {1, 1}, 0.3, 0.7, 0, 0, 0},
};

void LoadCase(ThermoState& st, const ModelCase& c) {
    EosTables& e = st.work.Eos;
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 2; ++j) {
            e.GeRuleTau(i, j) = c.tau[i - 1][j - 1];
            if (c.model == common::kNrtl) {
                const double a = i == j ? 0 : c.alpha12;
                e.GeRuleAlpha(i, j) = a;
                e.GeRuleG(i, j) = std::exp(-a * c.tau[i - 1][j - 1]);
            }
        }
        st.mix.ComponentInfo[i].UniquacR = static_cast<float>(c.r[i - 1]);
        st.mix.ComponentInfo[i].UniquacQ = static_cast<float>(c.q[i - 1]);
    }
    if (c.model == common::kWilson) e.GeRuleAlpha(1, 2) = e.GeRuleAlpha(2, 1) = c.alpha12;
}

}  // namespace

TEST(GeModel, WorkedValues) {
    for (const ModelCase& c : kModelCases) {
        SCOPED_TRACE(c.name);
        ThermoState st = EmptyState(2);
        LoadCase(st, c);
        const Matrix<double> X = BinaryComposition(c.x1, c.x2);
        short status = 0;
        const double g = GeModelGibbs(st, X, 0, 2, c.model, &status);
        const double l1 = GeModelLnGamma(st, X, 1, 0, 2, c.model, &status);
        const double l2 = GeModelLnGamma(st, X, 2, 0, 2, c.model, &status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(g, c.g, 5e-8);
        if (!std::isnan(c.lng1)) {
            EXPECT_NEAR(l1, c.lng1, 5e-8);
        }
        if (!std::isnan(c.lng2)) {
            EXPECT_NEAR(l2, c.lng2, 5e-8);
        }
        if (c.x1 > 0 && c.x2 > 0) {
            EXPECT_NEAR(c.x1 * l1 + c.x2 * l2, g, 1e-14);
        }
        // Temperature-independent terms: both derivative functions are 0.
        EXPECT_EQ(GeModelGibbsDT(st, X, 0, 2, c.model), 0.0);
        EXPECT_EQ(GeModelLnGammaDT(st, X, 1, 0, 2, c.model), 0.0);
    }
}

TEST(GeModel, UnknownModelAndEmptyMixture) {
    ThermoState st = EmptyState(2);
    LoadCase(st, kModelCases[0]);
    const Matrix<double> X = BinaryComposition(0.4, 0.6);
    for (int model : {0, 4, 20}) {
        EXPECT_EQ(GeModelGibbs(st, X, 0, 2, model), 0.0);
        EXPECT_EQ(GeModelGibbsDT(st, X, 0, 2, model), 0.0);
        EXPECT_EQ(GeModelLnGamma(st, X, 1, 0, 2, model), 0.0);
        EXPECT_EQ(GeModelLnGammaDT(st, X, 1, 0, 2, model), 0.0);
    }
    for (int model : {common::kWilson, common::kNrtl, common::kUniquac})
        EXPECT_EQ(GeModelGibbs(st, X, 0, 0, model), 0.0);
}

TEST(GeModel, WilsonPairTermWithUnnormalisedFractions) {
    // P_I = A_I sum_k x_k - W with A_I = sum_{v != I} c_Iv x_v.
    ThermoState st = EmptyState(2);
    LoadCase(st, kModelCases[1]);
    const Matrix<double> X = BinaryComposition(0.5, 1.0);
    const double W = 0.5 * 1.0 * 0.8;
    // S_i = 1.5 for both rows, so ln gamma_1 = 1 - ln 1.5 - 1.5/1.5 + P_1.
    const double expected = 1 - std::log(1.5) - 1.0 + (0.8 * 1.0 * 1.5 - W);
    EXPECT_NEAR(GeModelLnGamma(st, X, 1, 0, 2, common::kWilson), expected, 1e-14);
}

TEST(GeModel, FaultsReportStatus) {
    ThermoState st = EmptyState(2);  // all tables zero: Wilson S_i = 0, NRTL B_i = 0
    const Matrix<double> X = BinaryComposition(0.5, 0.5);
    for (int model : {common::kWilson, common::kNrtl, common::kUniquac}) {
        short status = 0;
        EXPECT_EQ(GeModelGibbs(st, X, 0, 2, model, &status), 0.0);
        EXPECT_EQ(status, -1) << model;
    }
}

// The derivative functions are the exact T-derivatives of the value functions
// when the tables come from temperature-dependent parameters.
TEST(GeModel, DerivativesAgreeWithCentralDifferences) {
    for (int model : {common::kWilson, common::kNrtl, common::kUniquac}) {
        SCOPED_TRACE(model);
        eostest::Comp c1 = eostest::kPropane, c2 = eostest::kBenzene;
        c1.r = 2.48f, c1.q = 2.24f, c2.r = 3.19f, c2.q = 2.40f;
        ThermoState st = MakeState({c1, c2}, kEosPR);
        BinaryParamTable& P = st.models.BinaryParams;
        P(1, 1, 2) = 250, P(2, 1, 2) = 1.2, P(1, 2, 1) = -2e-3;  // first energy function
        P(2, 2, 1) = 80, P(3, 1, 2) = -0.5, P(4, 1, 2) = 1e-3;   // second energy function
        P(3, 2, 1) = 0.3, P(4, 2, 1) = 2e-4, P(5, 1, 2) = 1e-6;  // alpha / pair coefficient
        const Matrix<double> X = BinaryComposition(0.35, 0.65);
        auto tablesAt = [&](double T, int order) {
            PureEosParametersAtT(st, T, st.work.EosParamsAtT);
            ASSERT_EQ(BinaryParametersAAtT(st, order, T, 2, kMixGeInf, model), 0);
        };
        const double T = 330, h = 1e-3;
        tablesAt(T + h, 0);
        const double gp = GeModelGibbs(st, X, 0, 2, model);
        const double l1p = GeModelLnGamma(st, X, 1, 0, 2, model);
        const double l2p = GeModelLnGamma(st, X, 2, 0, 2, model);
        tablesAt(T - h, 0);
        const double gm = GeModelGibbs(st, X, 0, 2, model);
        const double l1m = GeModelLnGamma(st, X, 1, 0, 2, model);
        const double l2m = GeModelLnGamma(st, X, 2, 0, 2, model);
        tablesAt(T, 0);
        tablesAt(T, 1);
        EXPECT_LT(RelDiff(GeModelGibbsDT(st, X, 0, 2, model), (gp - gm) / (2 * h)), 1e-6);
        EXPECT_LT(RelDiff(GeModelLnGammaDT(st, X, 1, 0, 2, model), (l1p - l1m) / (2 * h)), 1e-6);
        EXPECT_LT(RelDiff(GeModelLnGammaDT(st, X, 2, 0, 2, model), (l2p - l2m) / (2 * h)), 1e-6);
    }
}

namespace {

// The rule's worked example: a_i = (2000, 3000), b_i = (0.03, 0.06), T = 300 K,
// x = (0.5, 0.5); c_i = 0, d_i = b_i (general form) or c_i = d_i = 0 (c = d form).
ThermoState RuleExample(bool equalShift, bool withGe) {
    ThermoState st = EmptyState(2);
    Matrix<double>& p = st.work.EosParamsAtT;
    p(1, 1) = 2000, p(2, 1) = 3000, p(1, 2) = 0.03, p(2, 2) = 0.06;
    if (!equalShift) p(1, 4) = 0.03, p(2, 4) = 0.06;
    EosTables& e = st.work.Eos;
    e.GeRuleMixB = 0.045;
    e.GeRuleMixD = equalShift ? 0 : 0.045;
    e.GeRuleCompB[1][0] = -0.015, e.GeRuleCompB[2][0] = 0.015;
    if (!equalShift) e.GeRuleCompD[1][0] = -0.015, e.GeRuleCompD[2][0] = 0.015;
    if (withGe) {  // Wilson, Lambda = 1, c_12 = 0.5: g = 0.125, ln gamma = (0.125, 0.125)
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) e.GeRuleTau(i, j) = 1;
        e.GeRuleAlpha(1, 2) = e.GeRuleAlpha(2, 1) = 0.5;
    }
    return st;
}

}  // namespace

TEST(GeMixingRuleA, WorkedValues) {
    struct Case {
        int eos, rule;
        bool ge;
        double a, da1;
    };
    const Case cases[] = {
        {kEosSRK, kMixGeInf, false, 2625, -500},
        {kEosSRK, kMixGeZero, false, 2614.777215, -498.8907377},
        {kEosSRK, kMixGeInf, true, 2604.757927, -493.2526424},
        {kEosSRK, kMixGeZero, true, 2593.078876, -491.6579579},
        {kEosVdW, kMixGeInf, false, 2625, -500},
        {kEosVdW, kMixGeZero, false, 2625, -500},
        {kEosVdW, kMixGeInf, true, 2610.969264, -495.3230881},
        {kEosVdW, kMixGeZero, true, 2610.969264, -495.3230881},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eos << " " << c.rule << " " << c.ge);
        ThermoState st = RuleExample(c.eos == kEosVdW, c.ge);
        const Matrix<double> X = BinaryComposition(0.5, 0.5);
        const int model = c.ge ? common::kWilson : 4;  // 4: no model, gE = 0
        short status = 0;
        for (int comp : {1, 2})
            EXPECT_NEAR(GeMixingRuleA(st, 0, 0, X, 0, comp, 300, 2, c.eos, c.rule, model, &status),
                        c.a, 1e-6);
        EXPECT_NEAR(GeMixingRuleA(st, 1, 0, X, 0, 1, 300, 2, c.eos, c.rule, model, &status), c.da1,
                    1e-7);
        EXPECT_NEAR(GeMixingRuleA(st, 1, 0, X, 0, 2, 300, 2, c.eos, c.rule, model, &status), -c.da1,
                    1e-7);
        EXPECT_EQ(status, 0);
    }
}

TEST(GeMixingRuleA, SingleComponentGivesPureA) {
    for (int eos : {kEosSRK, kEosPR, kEosVdW}) {
        for (int rule : {kMixGeInf, kMixGeZero}) {
            ThermoState st = MakeState({eostest::kButane}, eos);
            PureEosParametersAtT(st, 300, st.work.EosParamsAtT);
            const Matrix<double>& p = st.work.EosParamsAtT;
            EosTables& e = st.work.Eos;
            e.GeRuleMixB = p(1, 2), e.GeRuleMixC = p(1, 3), e.GeRuleMixD = p(1, 4);
            Matrix<double> X(1, 1);
            X(1, 0) = 1;
            EXPECT_NEAR(GeMixingRuleA(st, 0, 0, X, 0, 1, 300, 1, eos, rule, 4), p(1, 1),
                        1e-10 * p(1, 1));
            EXPECT_NEAR(GeMixingRuleA(st, 1, 0, X, 0, 1, 300, 1, eos, rule, 4), 0.0,
                        1e-10 * p(1, 1));
        }
    }
}

TEST(GeMixingRuleA, FaultsReportStatus) {
    ThermoState st = RuleExample(false, false);
    st.work.EosParamsAtT(2, 4) = 0;  // c_2 = d_2 in the general form
    const Matrix<double> X = BinaryComposition(0.5, 0.5);
    short status = 0;
    EXPECT_EQ(GeMixingRuleA(st, 0, 0, X, 0, 1, 300, 2, kEosSRK, kMixGeInf, 4, &status), 0.0);
    EXPECT_EQ(status, -1);
    ThermoState s6 = RuleExample(false, false);
    s6.work.EosParamsAtT(1, 2) = 0;  // b_1 = 0 under rule 6
    s6.work.EosParamsAtT(1, 4) = 0.01;
    status = 0;
    EXPECT_EQ(GeMixingRuleA(s6, 0, 0, X, 0, 1, 300, 2, kEosSRK, kMixGeZero, 4, &status), 0.0);
    EXPECT_EQ(status, -1);
}
