// Binary parameters at T, classical mixing rules and the mixture parameters.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "eos_test_support.h"

using namespace thermo;
using eostest::EmptyState;
using eostest::MakeState;
using eostest::RelDiff;

namespace {

Matrix<double> MixComposition(std::initializer_list<double> x, int phase = 0) {
    Matrix<double> X(static_cast<int>(x.size()), 1);
    int i = 1;
    for (double v : x) X(i++, phase) = v;
    return X;
}

struct MixOut {
    double a = 0, b = 0, c = 0, d = 0;
    Matrix<double> DA, DB, DC, DD;
    explicit MixOut(int n) : DA(n, 1), DB(n, 1), DC(n, 1), DD(n, 1) {}
};

short Mix(ThermoState& st, int order, const Matrix<double>& X, double T, int rule, int ge,
          int phase, MixOut& o) {
    return MixtureEosParameters(st, order, X, T, st.models.EosCode, rule, ge, st.mix.NumComponents,
                                phase, o.a, o.b, o.c, o.d, o.DA, o.DB, o.DC, o.DD);
}

}  // namespace

TEST(BinaryParameters, QuadraticsInCelsiusWithTheirSlots) {
    ThermoState st = MakeState({eostest::kPropane, eostest::kButane, eostest::kHexane}, kEosPR);
    BinaryParamTable& P = st.models.BinaryParams;
    // Distinct coefficient in every slot of the pair (1, 3).
    for (int k = 1; k <= 12; ++k) {
        P(k, 1, 3) = 0.01 * k;
        P(k, 3, 1) = -0.001 * k;
    }
    st.work.Eos.BinaryBAtT(2, 2) = 7;  // diagonal keeps its value
    for (int order : {0, 1}) {
        ASSERT_EQ(BinaryParametersAAtT(st, order, kT0, 3, 2, 0), 0);
        ASSERT_EQ(BinaryParametersBAtT(st, order, kT0, 3), 0);
        ASSERT_EQ(BinaryParametersCAtT(st, order, kT0, 3), 0);
        ASSERT_EQ(BinaryParametersDAtT(st, order, kT0, 3), 0);
    }
    const EosTables& e = st.work.Eos;
    // At 0 degC each kappa is its q0 and each slope its q1.
    struct Row {
        const Matrix<double>& v;
        const Matrix<double>& dt;
        double q0, q1;
    };
    const Row rows[] = {{e.BinaryAAtT, e.BinaryADT, P(1, 1, 3), P(2, 1, 3)},
                        {e.BinaryBAtT, e.BinaryBDT, P(7, 1, 3), P(8, 1, 3)},
                        {e.BinaryCAtT, e.BinaryCDT, P(8, 3, 1), P(9, 1, 3)},
                        {e.BinaryDAtT, e.BinaryDDT, P(9, 3, 1), P(10, 3, 1)}};
    for (const Row& r : rows) {
        EXPECT_EQ(r.v(1, 3), r.q0);
        EXPECT_EQ(r.v(3, 1), r.q0);
        EXPECT_EQ(r.dt(1, 3), r.q1);
        EXPECT_EQ(r.dt(3, 1), r.q1);
        EXPECT_EQ(r.v(1, 2), 0.0);
    }
    EXPECT_EQ(e.BinaryBAtT(2, 2), 7);
    // At 50 degC: q0 + q1 t + q2 t^2 for kappa_d with q2 = P(11, 1, 3).
    BinaryParametersDAtT(st, 0, kT0 + 50, 3);
    EXPECT_NEAR(e.BinaryDAtT(3, 1), P(9, 3, 1) + P(10, 3, 1) * 50 + P(11, 1, 3) * 2500, 1e-14);
    BinaryParametersDAtT(st, 1, kT0 + 50, 3);
    EXPECT_NEAR(e.BinaryDDT(1, 3), P(10, 3, 1) + 2 * P(11, 1, 3) * 50, 1e-14);
}

TEST(BinaryParameters, RulesTouchOnlyTheirTables) {
    ThermoState st = MakeState({eostest::kPropane, eostest::kButane}, kEosPR);
    st.models.BinaryParams(1, 1, 2) = 0.05;
    st.models.BinaryParams(7, 1, 2) = 0.02;
    BinaryParametersAAtT(st, 0, 300, 2, 2, common::kNrtl);
    EXPECT_EQ(st.work.Eos.GeRuleTau(1, 2), 0.0);
    EXPECT_EQ(st.work.Eos.GeRuleG(1, 1), 0.0);
    st.work.Eos.BinaryAAtT(1, 2) = 99;
    BinaryParametersAAtT(st, 0, 300, 2, kMixGeZero, common::kNrtl);
    EXPECT_EQ(st.work.Eos.BinaryAAtT(1, 2), 99);
    EXPECT_NE(st.work.Eos.GeRuleTau(1, 2), 0.0);
    // An activity-model code the rule does not know writes nothing.
    ThermoState s2 = MakeState({eostest::kPropane, eostest::kButane}, kEosPR);
    s2.models.BinaryParams(1, 1, 2) = 100;
    EXPECT_EQ(BinaryParametersAAtT(s2, 0, 300, 2, kMixGeInf, 4), 0);
    EXPECT_EQ(s2.work.Eos.GeRuleTau(1, 2), 0.0);
    EXPECT_EQ(s2.work.Eos.GeRuleEnergy(1, 2), 0.0);
}

TEST(BinaryParameters, GeRuleInteractionTermsFromZeroCoefficients) {
    ThermoState st = MakeState({eostest::kPropane, eostest::kHexane}, kEosSRK);
    PureEosParametersAtT(st, 300, st.work.EosParamsAtT);
    const EosTables& e = st.work.Eos;
    const double b1 = st.work.EosParamsAtT(1, 2), b2 = st.work.EosParamsAtT(2, 2);
    for (int order : {0, 1}) BinaryParametersAAtT(st, order, 300, 2, kMixGeInf, common::kUniquac);
    EXPECT_EQ(e.GeRuleTau(1, 2), 1.0);
    EXPECT_EQ(e.GeRuleTau(2, 2), 1.0);
    EXPECT_EQ(e.GeRuleTauDT(1, 2), 0.0);
    for (int order : {0, 1}) BinaryParametersAAtT(st, order, 300, 2, kMixGeInf, common::kWilson);
    EXPECT_DOUBLE_EQ(e.GeRuleTau(1, 2), b2 / b1);
    EXPECT_DOUBLE_EQ(e.GeRuleTau(2, 1), b1 / b2);
    EXPECT_EQ(e.GeRuleTau(1, 1), 1.0);
    EXPECT_EQ(e.GeRuleTauDT(2, 1), 0.0);
    // NRTL after Wilson: tau_ii = 0 and, with alpha = 0, every G = 1.
    st.models.BinaryParams(1, 1, 2) = 300;  // tau_12 = 300/T
    for (int order : {0, 1}) BinaryParametersAAtT(st, order, 300, 2, kMixGeInf, common::kNrtl);
    EXPECT_EQ(e.GeRuleTau(1, 1), 0.0);
    EXPECT_DOUBLE_EQ(e.GeRuleTau(1, 2), 1.0);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
            EXPECT_EQ(e.GeRuleG(i, j), 1.0);
            EXPECT_EQ(e.GeRuleGDT(i, j), 0.0);
        }
}

TEST(BinaryParameters, SingleComponentDiagonal) {
    ThermoState st = MakeState({eostest::kPropane}, kEosSRK);
    PureEosParametersAtT(st, 300, st.work.EosParamsAtT);
    const EosTables& e = st.work.Eos;
    for (int model : {common::kUniquac, common::kWilson}) {
        BinaryParametersAAtT(st, 0, 300, 1, kMixGeInf, model);
        BinaryParametersAAtT(st, 1, 300, 1, kMixGeInf, model);
        EXPECT_EQ(e.GeRuleTau(1, 1), 1.0);
        EXPECT_EQ(e.GeRuleTauDT(1, 1), 0.0);
    }
    BinaryParametersAAtT(st, 0, 300, 1, kMixGeInf, common::kNrtl);
    EXPECT_EQ(e.GeRuleTau(1, 1), 0.0);
    EXPECT_EQ(e.GeRuleG(1, 1), 1.0);
}

TEST(BinaryParameters, ZeroTemperatureInGeRuleFails) {
    ThermoState st = MakeState({eostest::kPropane, eostest::kButane}, kEosSRK);
    EXPECT_EQ(BinaryParametersAAtT(st, 0, 0, 2, kMixGeInf, common::kNrtl), -1);
    EXPECT_EQ(BinaryParametersAAtT(st, 0, 0, 2, kMixVdW, common::kNrtl), 0);
}

TEST(ClassicalMixingRule, WorkedExamples) {
    struct Case {
        int rule;
        double kappa, x1, x2, p1, p2;
        double Q, dQ1;
    };
    const Case cases[] = {
        {1, 0.0, 0.4, 0.6, 1, 3, 2.2, -1.2},   // arithmetic: Q = sum x p, dQ1 = p1 - Q
        {2, 0.1, 0.5, 0.5, 4, 9, 5.95, -2.5},  // geometric with a binary factor
    };
    for (const Case& c : cases) {
        ThermoState st = EmptyState(2);
        st.work.EosParamsAtT(1, 2) = c.p1;
        st.work.EosParamsAtT(2, 2) = c.p2;
        st.work.Eos.BinaryBAtT(1, 2) = st.work.Eos.BinaryBAtT(2, 1) = c.kappa;
        st.work.Eos.BinaryBAtT(1, 1) = st.work.Eos.BinaryBAtT(2, 2) = 0.7;  // no effect
        const Matrix<double> X = MixComposition({c.x1, c.x2});
        EXPECT_NEAR(ClassicalMixingRule(st, 0, 0, "b", X, 99, 0, 2, c.rule), c.Q, 1e-12);
        EXPECT_NEAR(ClassicalMixingRule(st, 1, 0, "b", X, 1, 0, 2, c.rule), c.dQ1, 1e-12);
        EXPECT_NEAR(ClassicalMixingRule(st, 1, 0, "b", X, 2, 0, 2, c.rule), -c.dQ1 * c.x1 / c.x2,
                    1e-12);
    }
}

TEST(ClassicalMixingRule, EdgeCases) {
    ThermoState st = EmptyState(2);
    st.work.EosParamsAtT(1, 1) = 4;
    st.work.EosParamsAtT(2, 1) = 9;
    const Matrix<double> X1 = MixComposition({1.0, 0.0});
    // One component: Q = p1 by either rule, composition derivative 0.
    for (int rule : {1, 2}) {
        EXPECT_DOUBLE_EQ(ClassicalMixingRule(st, 0, 0, "a", X1, 1, 0, 1, rule), 4.0);
        EXPECT_DOUBLE_EQ(ClassicalMixingRule(st, 1, 0, "a", X1, 1, 0, 1, rule), 0.0);
    }
    // Unknown parameter name selects nothing.
    const Matrix<double> X = MixComposition({0.3, 0.7});
    for (int sel : {0, 1}) EXPECT_EQ(ClassicalMixingRule(st, sel, 1, "e", X, 1, 0, 2, 1), 0.0);
    EXPECT_EQ(ClassicalMixingRule(st, 0, 0, "A", X, 1, 0, 2, 2), 0.0);
    // Geometric rule, p' = 0: order 1 is -sum_{i!=j} x_i x_j m_ij kappa'_ij.
    st.work.Eos.BinaryADT(1, 2) = st.work.Eos.BinaryADT(2, 1) = 0.002;
    EXPECT_NEAR(ClassicalMixingRule(st, 0, 1, "a", X, 1, 0, 2, 2), -2 * 0.3 * 0.7 * 6 * 0.002,
                1e-15);
    // Fractions that do not sum to 1 are used as they are: (sum x sqrt p)^2.
    const Matrix<double> Xu = MixComposition({0.5, 1.0});
    EXPECT_NEAR(ClassicalMixingRule(st, 0, 0, "a", Xu, 1, 0, 2, 2), 16.0, 1e-12);
    // Faults: a negative product under the root, or more than ten components.
    st.work.EosParamsAtT(2, 1) = -9;
    short status = 0;
    EXPECT_EQ(ClassicalMixingRule(st, 0, 0, "a", X, 1, 0, 2, 2, &status), 0.0);
    EXPECT_EQ(status, -1);
    ThermoState big = EmptyState(11);
    status = 0;
    EXPECT_EQ(ClassicalMixingRule(big, 0, 0, "b", Matrix<double>(11, 1), 1, 0, 11, 1, &status),
              0.0);
    EXPECT_EQ(status, -1);
}

TEST(MixtureEosParameters, SingleComponentIsThePureFluid) {
    ThermoState st = MakeState({eostest::kButane}, kEosPR);
    MixOut o(1);
    ASSERT_EQ(Mix(st, 0, MixComposition({1.0}), 320, kMixVdW, 0, 0, o), 0);
    const Matrix<double>& p = st.work.EosParamsAtT;
    EXPECT_DOUBLE_EQ(o.a, p(1, 1));
    EXPECT_DOUBLE_EQ(o.b, p(1, 2));
    EXPECT_DOUBLE_EQ(o.c, p(1, 3));
    EXPECT_DOUBLE_EQ(o.d, p(1, 4));
    EXPECT_EQ(o.DA(1, 0), 0.0);
    EXPECT_EQ(o.DB(1, 0), 0.0);
}

TEST(MixtureEosParameters, BinaryWithoutInteraction) {
    ThermoState st = MakeState({eostest::kPropane, eostest::kHexane}, kEosSRK);
    MixOut o(2);
    o.DA(1, 0) = o.DB(2, 0) = 123;
    const Matrix<double> X = MixComposition({0.3, 0.7}, 1);
    ASSERT_EQ(Mix(st, 0, X, 350, kMixVdW, 0, 1, o), 0);
    const Matrix<double>& p = st.work.EosParamsAtT;
    EXPECT_NEAR(o.b, 0.3 * p(1, 2) + 0.7 * p(2, 2), 1e-15);
    const double sa = 0.3 * std::sqrt(p(1, 1)) + 0.7 * std::sqrt(p(2, 1));
    EXPECT_NEAR(o.a, sa * sa, 1e-9 * o.a);
    // Phase 1 leaves column 0 of the derivative arrays alone.
    EXPECT_EQ(o.DA(1, 0), 123);
    EXPECT_EQ(o.DB(2, 0), 123);
    // Order 1 with constant binary parameters: b' = 0, a' = da/dT of the mixture.
    MixOut o1(2);
    ASSERT_EQ(Mix(st, 1, X, 350, kMixVdW, 0, 1, o1), 0);
    EXPECT_EQ(o1.b, 0.0);
    const double h = 1e-3;
    MixOut op(2), om(2);
    Mix(st, 0, X, 350 + h, kMixVdW, 0, 1, op);
    Mix(st, 0, X, 350 - h, kMixVdW, 0, 1, om);
    EXPECT_LT(RelDiff(o1.a, (op.a - om.a) / (2 * h)), 1e-6);
}

TEST(MixtureEosParameters, GeRulesMixCovolumeClassically) {
    ThermoState st = MakeState({eostest::kPropane, eostest::kHexane}, kEosPR);
    st.models.BinaryParams(7, 1, 2) = 0.03;  // kappa_b
    const Matrix<double> X = MixComposition({0.4, 0.6});
    MixOut r2(2), r5(2), r6(2);
    ASSERT_EQ(Mix(st, 0, X, 330, kMixVdW, 0, 0, r2), 0);
    ASSERT_EQ(Mix(st, 0, X, 330, kMixGeInf, common::kNrtl, 0, r5), 0);
    ASSERT_EQ(Mix(st, 0, X, 330, kMixGeZero, common::kNrtl, 0, r6), 0);
    for (const MixOut* o : {&r5, &r6}) {
        EXPECT_EQ(o->b, r2.b);
        EXPECT_EQ(o->c, r2.c);
        EXPECT_EQ(o->d, r2.d);
        EXPECT_EQ(o->DB(1, 0), r2.DB(1, 0));
        EXPECT_EQ(o->DD(2, 0), r2.DD(2, 0));
    }
}

TEST(MixtureEosParameters, RejectsWhatWouldFault) {
    ThermoState st = MakeState({eostest::kPropane, eostest::kHexane}, kEosPR);
    const Matrix<double> X = MixComposition({0.4, 0.6});
    MixOut o(2);
    o.a = 17;
    EXPECT_EQ(Mix(st, 0, X, 330, 1, 0, 0, o), -1);  // no rule for a
    EXPECT_EQ(Mix(st, 0, X, 0, kMixVdW, 0, 0, o), -1);
    st.work.EosParamsAtT(1, 1) = 0;
    st.mix.CriticalTemperature[2] = 0;
    EXPECT_EQ(Mix(st, 0, X, 330, kMixVdW, 0, 0, o), -1);
    EXPECT_EQ(o.a, 17);
    MixOut small(1);
    ThermoState s2 = MakeState({eostest::kPropane, eostest::kHexane}, kEosPR);
    EXPECT_EQ(Mix(s2, 0, X, 330, kMixVdW, 0, 0, small), -1);  // output arrays too small
}

// n*dQ/dn_k and the T-derivatives of every rule against finite differences,
// with temperature-dependent binary parameters, for a ternary and a binary.
TEST(MixtureEosParameters, DerivativesAgreeWithFiniteDifferences) {
    struct Case {
        int eos, rule, ge;
    };
    const Case cases[] = {{kEosPR, kMixVdW, 0},
                          {kEosSRK, kMixVdW, 0},
                          {kEosPR, kMixGeInf, common::kNrtl},
                          {kEosSRK, kMixGeZero, common::kNrtl},
                          {kEosPR, kMixGeZero, common::kWilson},
                          {kEosRK, kMixGeInf, common::kUniquac},
                          {kEosVdW, kMixGeZero, common::kNrtl},
                          {kEosVdW, kMixGeInf, common::kUniquac}};
    // Each case for a ternary and for a binary, which has a path of its own.
    std::vector<std::pair<Case, int>> runs;
    for (const Case& c : cases)
        for (const int n : {3, 2}) runs.push_back({c, n});
    for (const auto& [c, n] : runs) {
        SCOPED_TRACE(testing::Message()
                     << "eos " << c.eos << " rule " << c.rule << " ge " << c.ge << " n " << n);
        eostest::Comp c1 = eostest::kPropane, c2 = eostest::kBenzene, c3 = eostest::kHexane;
        c1.r = 2.48f, c1.q = 2.24f, c2.r = 3.19f, c2.q = 2.40f, c3.r = 4.50f, c3.q = 3.86f;
        ThermoState st = n == 3 ? MakeState({c1, c2, c3}, c.eos) : MakeState({c1, c2}, c.eos);
        BinaryParamTable& P = st.models.BinaryParams;
        const bool ge = c.rule != kMixVdW;
        for (int i = 1; i < n; ++i)
            for (int j = i + 1; j <= n; ++j) {
                const double s = 0.1 * i + 0.03 * j;
                if (!ge) {  // kappa_a = q0 + q1 t + q2 t^2
                    P(1, i, j) = 0.02 * s, P(2, i, j) = 1e-4 * s, P(1, j, i) = 1e-7 * s;
                } else {  // two energy functions (K) and alpha of the pair
                    P(1, i, j) = 150 * s, P(2, i, j) = 0.8 * s, P(1, j, i) = -1e-3 * s;
                    P(2, j, i) = 90 * s, P(3, i, j) = -0.3 * s, P(4, i, j) = 2e-3 * s;
                    P(3, j, i) = 0.3, P(4, j, i) = 1e-4, P(5, i, j) = 1e-6;
                }
                P(7, i, j) = 0.01 * s, P(8, i, j) = 2e-5 * s, P(7, j, i) = 1e-8 * s;
                P(8, j, i) = 1e-3 * s, P(9, i, j) = 3e-6 * s, P(10, i, j) = 1e-9 * s;
                P(9, j, i) = 2e-3 * s, P(10, j, i) = 1e-6 * s, P(11, i, j) = 1e-9 * s;
            }
        const double T = 340, h = 1e-3;
        const double x[] = {0, 0.2, n == 3 ? 0.5 : 0.8, n == 3 ? 0.3 : 0.0};
        auto composition = [n](const double* v) {
            return n == 3 ? MixComposition({v[1], v[2], v[3]}) : MixComposition({v[1], v[2]});
        };
        Matrix<double> X = composition(x);
        MixOut o0(n), o1(n), op(n), om(n);
        ASSERT_EQ(Mix(st, 0, X, T, c.rule, c.ge, 0, o0), 0);
        ASSERT_EQ(Mix(st, 1, X, T, c.rule, c.ge, 0, o1), 0);
        ASSERT_EQ(Mix(st, 0, X, T + h, c.rule, c.ge, 0, op), 0);
        ASSERT_EQ(Mix(st, 0, X, T - h, c.rule, c.ge, 0, om), 0);
        auto fd = [&](double p, double m) { return (p - m) / (2 * h); };
        EXPECT_LT(RelDiff(o1.a, fd(op.a, om.a)), 1e-6);
        EXPECT_NEAR(o1.b, fd(op.b, om.b), 1e-12);
        EXPECT_NEAR(o1.c, fd(op.c, om.c), 1e-12);
        EXPECT_NEAR(o1.d, fd(op.d, om.d), 1e-12);
        double sumDA = 0;
        for (int k = 1; k <= n; ++k) {
            EXPECT_LT(RelDiff(o1.DA(k, 0), fd(op.DA(k, 0), om.DA(k, 0))), 1e-6) << k;
            EXPECT_NEAR(o1.DB(k, 0), fd(op.DB(k, 0), om.DB(k, 0)), 1e-12) << k;
            sumDA += x[k] * o0.DA(k, 0);
            // n dQ/dn_k against a difference in the amount of k (n = 1).
            const double dn = 1e-6;
            auto at = [&](double sign) {
                double nk[4] = {0, x[1], x[2], x[3]};
                nk[k] += sign * dn;
                const double nt = nk[1] + nk[2] + nk[3];
                const double y[4] = {0, nk[1] / nt, nk[2] / nt, nk[3] / nt};
                MixOut o(n);
                Mix(st, 0, composition(y), T, c.rule, c.ge, 0, o);
                return std::array<double, 2>{nt * o.a, nt * o.b};
            };
            const auto p = at(1), m = at(-1);
            // n dQ/dn_k = d(nQ)/dn_k - Q
            EXPECT_LT(RelDiff(o0.DA(k, 0), (p[0] - m[0]) / (2 * dn) - o0.a), 1e-5) << k;
            EXPECT_NEAR(o0.DB(k, 0), (p[1] - m[1]) / (2 * dn) - o0.b, 1e-9) << k;
        }
        EXPECT_NEAR(sumDA, 0.0, 1e-9 * std::fabs(o0.a));
    }
}

// ln phi_k = d(n g^r)/dn_k at constant T and P, g^r = ln phi of the mixture
// taken as one fluid.
TEST(EosFugacityCoefficient, BinaryVapourAgreesWithDerivativeOfResidualGibbsEnergy) {
    for (int rule : {kMixVdW, kMixGeZero}) {
        ThermoState st = MakeState({eostest::kMethane, eostest::kButane}, kEosPR);
        st.models.BinaryParams(1, 1, 2) = rule == kMixVdW ? 0.02 : 200;
        st.models.BinaryParams(2, 2, 1) = rule == kMixVdW ? 0 : 50;
        st.models.BinaryParams(3, 2, 1) = 0.3;  // NRTL alpha
        const double T = 320, P = 2000;
        auto state = [&](double n1, double n2, MixOut& o, double& V) {
            Matrix<double> Y = MixComposition({n1 / (n1 + n2), n2 / (n1 + n2)}, 1);
            EXPECT_EQ(Mix(st, 0, Y, T, rule, common::kNrtl, 1, o), 0);
            double roots[4];
            short nr = 0, err = 0;
            SolveCubicVolume(T, P, 0, o.a, o.b, o.c, o.d, roots, nr, err);
            V = nr == 3 ? roots[3] : roots[1];
        };
        auto nG = [&](double n1, double n2) {
            MixOut o(2);
            double V;
            state(n1, n2, o, V);
            return (n1 + n2) * std::log(EosFugacityCoefficient(T, P, V, kEosPR, o.a, o.b, o.c, o.d,
                                                               0, 0, 0, 0));
        };
        MixOut o(2);
        double V;
        state(0.7, 0.3, o, V);
        const double dn = 1e-6;
        for (int k = 1; k <= 2; ++k) {
            const double phi =
                EosFugacityCoefficient(T, P, V, kEosPR, o.a, o.b, o.c, o.d, o.DA(k, 1), o.DB(k, 1),
                                       o.DC(k, 1), o.DD(k, 1));
            const double num = k == 1 ? (nG(0.7 + dn, 0.3) - nG(0.7 - dn, 0.3)) / (2 * dn)
                                      : (nG(0.7, 0.3 + dn) - nG(0.7, 0.3 - dn)) / (2 * dn);
            EXPECT_NEAR(std::log(phi), num, 1e-7) << rule << " " << k;
        }
    }
}
