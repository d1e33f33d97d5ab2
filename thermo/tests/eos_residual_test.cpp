// Residual Gibbs energy, state derivatives and the excess entropy by the EOS.
#include <gtest/gtest.h>

#include <cmath>

#include "eos_test_support.h"

using namespace thermo;
using eostest::MakeState;
using eostest::RelDiff;

namespace {

struct PhaseState {
    double a, b, c, d, V;
};

// Pure component i at (T, P): parameters and the liquid (1) or vapour (3) root.
PhaseState Pure(ThermoState& st, int i, double T, double P, int which) {
    PureEosParametersAtT(st, T, st.work.EosParamsAtT);
    const Matrix<double>& p = st.work.EosParamsAtT;
    PhaseState s{p(i, 1), p(i, 2), p(i, 3), p(i, 4), 0};
    double roots[4] = {};
    short n = 0, err = 0;
    SolveCubicVolume(T, P, 0, s.a, s.b, s.c, s.d, roots, n, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(n, 3);
    s.V = roots[which];
    return s;
}

std::vector<double> Unit(int n, int i) {
    std::vector<double> e(n + 1, 0.0);
    e[i] = 1;
    return e;
}

}  // namespace

TEST(ResidualPartialProperties, PureGibbsEnergyIsLnPhiAndDerivativeIsExact) {
    // Butane at 300 K, 200 kPa: inside the loop, liquid and vapour roots.
    for (int code : {kEosRK, kEosSRK, kEosPR, kEosVdW}) {
        ThermoState st = MakeState({eostest::kPropane, eostest::kButane}, code);
        Table3& res = st.work.Eos.ResidualTable;
        res.resize(2, 1, 1);
        const double T = 300, P = 200, h = 1e-3;
        for (int which : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "code " << code << " root " << which);
            const PhaseState s = Pure(st, 2, T, P, which);
            const double lnPhi =
                std::log(EosFugacityCoefficient(T, P, s.V, code, s.a, s.b, s.c, s.d, 0, 0, 0, 0));
            ASSERT_EQ(
                ResidualPartialProperties(st, 2, 1, T, P, s.V, Unit(2, 2), s.a, s.b, s.c, s.d, res),
                0);
            EXPECT_NEAR(res(2, 1, 0), lnPhi, 1e-9);
            const double g = res(2, 1, 0), dg = res(2, 1, 1);
            auto gAt = [&](double t) {
                const PhaseState q = Pure(st, 2, t, P, which);
                return std::log(
                    EosFugacityCoefficient(t, P, q.V, code, q.a, q.b, q.c, q.d, 0, 0, 0, 0));
            };
            EXPECT_LT(RelDiff(dg, (gAt(T + h) - gAt(T - h)) / (2 * h)), 1e-6);
            // Component 1 and phase 0 untouched.
            EXPECT_EQ(res(1, 1, 0), 0.0);
            EXPECT_EQ(res(2, 0, 1), 0.0);
            (void)g;
        }
    }
}

TEST(ResidualPartialProperties, SoaveResidualEnthalpy) {
    // h^r = RT(Z - 1) + (T a' - a)/b ln((V + b)/V) for Soave-Redlich-Kwong.
    ThermoState st = MakeState({eostest::kHexane}, kEosSRK);
    Table3& res = st.work.Eos.ResidualTable;
    res.resize(1, 1, 1);
    const double T = 400, P = 300;
    for (int which : {1, 3}) {
        const PhaseState s = Pure(st, 1, T, P, which);
        PureEosParameterTDerivatives(st, T, st.work.EosParamsDT);
        const double da = st.work.EosParamsDT(1, 1);
        const double Z = P * s.V / (kR * T);
        const double hr = kR * T * (Z - 1) + (T * da - s.a) / s.b * std::log((s.V + s.b) / s.V);
        ASSERT_EQ(
            ResidualPartialProperties(st, 1, 0, T, P, s.V, Unit(1, 1), s.a, s.b, s.c, s.d, res), 0);
        EXPECT_LT(RelDiff(-kR * T * T * res(1, 0, 1), hr), 1e-9) << which;
    }
}

TEST(ResidualPartialProperties, VolumeAtCovolume) {
    ThermoState st = MakeState({eostest::kButane}, kEosPR);
    Table3& res = st.work.Eos.ResidualTable;
    res.resize(1, 1, 1);
    res(1, 0, 0) = res(1, 0, 1) = 9;
    PureEosParametersAtT(st, 300, st.work.EosParamsAtT);
    const Matrix<double>& p = st.work.EosParamsAtT;
    const double b = p(1, 2);
    EXPECT_EQ(ResidualPartialProperties(st, 1, 0, 300, 100, b, Unit(1, 1), p(1, 1), b, p(1, 3),
                                        p(1, 4), res),
              0);
    EXPECT_EQ(res(1, 0, 0), 9);  // nothing written
    EXPECT_EQ(res(1, 0, 1), 9);
    // Below the co-volume the logarithm would fault.
    EXPECT_EQ(ResidualPartialProperties(st, 1, 0, 300, 100, 0.5 * b, Unit(1, 1), p(1, 1), b,
                                        p(1, 3), p(1, 4), res),
              -1);
    EXPECT_EQ(res(1, 0, 0), 9);
}

TEST(EosStateDerivatives, ThermalExpansionAgreesWithCentralDifference) {
    for (int code : {kEosSRK, kEosPR, kEosVdW}) {
        ThermoState st = MakeState({eostest::kPropane, eostest::kHexane}, code);
        st.models.EosCode = code;
        st.models.MixingRuleCode = kMixVdW;
        st.models.BinaryParams(1, 1, 2) = 0.01;
        const std::vector<double> x{0, 0.4, 0.6};
        const double T = 320, P = 500, h = 1e-3;
        // Liquid root of the mixture at T.
        auto volumeAt = [&](double t) {
            Matrix<double>& X = st.work.PhaseComposition;
            X(1, 0) = x[1], X(2, 0) = x[2];
            double a, b, c, d;
            Matrix<double> s(2, 1);
            EXPECT_EQ(
                MixtureEosParameters(st, 0, X, t, code, kMixVdW, 0, 2, 0, a, b, c, d, s, s, s, s),
                0);
            double roots[4] = {};
            short n = 0, err = 0;
            SolveCubicVolume(t, P, 0, a, b, c, d, roots, n, err);
            return roots[1];
        };
        const double V = volumeAt(T);
        double dvdt = 0;
        ASSERT_EQ(EosStateDerivatives(st, 0, T, V, x, dvdt), 0);
        EXPECT_LT(RelDiff(dvdt, (volumeAt(T + h) - volumeAt(T - h)) / (2 * h)), 1e-6) << code;
        EXPECT_GT(dvdt, 0.0);
    }
}

namespace {

ThermoState MixingState(std::initializer_list<eostest::Comp> comps, int code) {
    ThermoState st = MakeState(comps, code);
    st.models.EosCode = code;
    st.models.MixingRuleCode = kMixVdW;
    return st;
}

}  // namespace

TEST(EosMixingProperties, PureLimitsGiveZero) {
    ThermoState one = MixingState({eostest::kHexane}, kEosPR);
    double sE = 5;
    ASSERT_EQ(EosMixingProperties(one, 330, 100, {0, 1}, sE), 0);
    EXPECT_NEAR(sE, 0.0, 1e-10);

    ThermoState two = MixingState({eostest::kHexane, eostest::kBenzene}, kEosPR);
    two.models.BinaryParams(1, 1, 2) = 0.02;
    two.work.PhaseComposition(2, 1) = 0.77;
    sE = 5;
    ASSERT_EQ(EosMixingProperties(two, 330, 100, {0, 1, 0}, sE), 0);
    EXPECT_NEAR(sE, 0.0, 1e-10);
    EXPECT_EQ(two.work.PhaseComposition(1, 0), 1.0);
    EXPECT_EQ(two.work.PhaseComposition(2, 0), 0.0);
    EXPECT_EQ(two.work.PhaseComposition(2, 1), 0.77);  // vapour column untouched
}

TEST(EosMixingProperties, IdenticalComponentsHaveNoExcessEntropy) {
    for (int code : {kEosSRK, kEosPR}) {
        ThermoState st = MixingState({eostest::kBenzene, eostest::kBenzene}, code);
        double sE = 5;
        ASSERT_EQ(EosMixingProperties(st, 350, 150, {0, 0.3, 0.7}, sE), 0);
        EXPECT_NEAR(sE, 0.0, 1e-9);
    }
}

// s^E = -(dg^E/dT) at constant P and x, with g^E = RT (g^r_mix - sum x_i g^r_i)
// from the liquid roots; g^r/RT is ln phi of a phase taken as one fluid.
TEST(EosMixingProperties, ExcessEntropyIsMinusTemperatureDerivativeOfExcessGibbsEnergy) {
    struct Case {
        int rule, ge;
    };
    for (const Case& c :
         {Case{kMixVdW, 0}, Case{kMixGeZero, common::kNrtl}, Case{kMixGeInf, common::kNrtl}}) {
        SCOPED_TRACE(c.rule);
        ThermoState st = MixingState({eostest::kHexane, eostest::kBenzene}, kEosPR);
        st.models.MixingRuleCode = c.rule;
        st.models.GeRuleModelCode = c.ge;
        BinaryParamTable& P = st.models.BinaryParams;
        if (c.rule == kMixVdW) {
            P(1, 1, 2) = 0.02;
            P(2, 1, 2) = 1e-4;  // kappa_a rising with T
        } else {
            P(1, 1, 2) = 150, P(2, 1, 2) = 0.5;  // tau_12 T in K
            P(2, 2, 1) = 60, P(3, 1, 2) = -0.2;  // tau_21 T in K
            P(3, 2, 1) = 0.3;                    // alpha
        }
        // h = 0.01 K keeps the noise of the root search (1e-6 in V) out of the difference.
        const double T = 330, p = 100, h = 1e-2;
        auto lnPhi = [&](double t, std::vector<double> x) {
            Matrix<double>& X = st.work.PhaseComposition;
            X(1, 0) = x[1], X(2, 0) = x[2];
            double a, b, cc, d;
            Matrix<double> s(2, 1);
            EXPECT_EQ(MixtureEosParameters(st, 0, X, t, kEosPR, c.rule, c.ge, 2, 0, a, b, cc, d, s,
                                           s, s, s),
                      0);
            double roots[4] = {};
            short n = 0, err = 0;
            SolveCubicVolume(t, p, 0, a, b, cc, d, roots, n, err);
            return std::log(
                EosFugacityCoefficient(t, p, roots[1], kEosPR, a, b, cc, d, 0, 0, 0, 0));
        };
        for (double x1 : {0.2, 0.5, 0.8}) {
            const std::vector<double> x{0, x1, 1 - x1};
            auto gE = [&](double t) {
                return kR * t *
                       (lnPhi(t, x) - x1 * lnPhi(t, {0, 1, 0}) - x[2] * lnPhi(t, {0, 0, 1}));
            };
            const double expected = -(gE(T + h) - gE(T - h)) / (2 * h);
            double sE = 0;
            ASSERT_EQ(EosMixingProperties(st, T, p, x, sE), 0);
            EXPECT_NEAR(sE, expected, 1e-5) << x1;  // kJ/(kmol K)
        }
    }
}

TEST(EosMixingProperties, FailedRootSearchIsReported) {
    ThermoState st = MixingState({eostest::kHexane, eostest::kBenzene}, kEosPR);
    double sE = 42;
    EXPECT_EQ(EosMixingProperties(st, 330, 0, {0, 0.5, 0.5}, sE), -1);
    EXPECT_EQ(sE, 42);
}
