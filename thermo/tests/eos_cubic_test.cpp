// Volume roots of the cubic and fugacity coefficients.
#include <gtest/gtest.h>

#include <cmath>

#include "eos_test_support.h"

using namespace thermo;
using eostest::MakeState;
using eostest::RelDiff;

namespace {

struct Params {
    double a, b, c, d;
};

Params PureAt(ThermoState& st, int i, double T) {
    PureEosParametersAtT(st, T, st.work.EosParamsAtT);
    const Matrix<double>& p = st.work.EosParamsAtT;
    return {p(i, 1), p(i, 2), p(i, 3), p(i, 4)};
}

double Pressure(const Params& p, double T, double V) {
    return kR * T / (V - p.b) - p.a / ((V + p.c) * (V + p.d));
}

}  // namespace

TEST(SolveCubicVolume, ZeroPressureFailsAndChangesNothing) {
    double roots[4] = {0, 1, 2, 3};
    short n = 3, err = 0;
    SolveCubicVolume(300, 0, 0, 1.0, 0.05, 0.0, 0.05, roots, n, err);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(roots[1], 1);
    EXPECT_EQ(roots[3], 3);
}

TEST(SolveCubicVolume, RootsSatisfyTheEquationOfState) {
    struct Case {
        int code;
        double T, P;
        short nRoots;
    };
    // Propane: supercritical (one root) and inside the loop at 300 K, 800 kPa.
    const Case cases[] = {{kEosSRK, 450, 5000, 1}, {kEosPR, 450, 5000, 1}, {kEosSRK, 300, 800, 3},
                          {kEosPR, 300, 800, 3},   {kEosRK, 300, 800, 3},  {kEosVdW, 300, 800, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " T " << c.T);
        ThermoState st = MakeState({eostest::kPropane}, c.code);
        const Params p = PureAt(st, 1, c.T);
        double roots[4] = {0, 9, 9, 9};
        short n = 0, err = 0;
        SolveCubicVolume(c.T, c.P, 0, p.a, p.b, p.c, p.d, roots, n, err);
        ASSERT_EQ(err, 0);
        ASSERT_EQ(n, c.nRoots);
        for (int k = 1; k <= n; ++k) {
            EXPECT_GE(roots[k], p.b);
            EXPECT_LT(RelDiff(Pressure(p, c.T, roots[k]), c.P), 1e-5);
        }
        if (n == 1) {
            EXPECT_EQ(roots[2], 0.0);
            EXPECT_EQ(roots[3], 0.0);
        } else {
            EXPECT_LE(roots[1], roots[2]);
            EXPECT_LE(roots[2], roots[3]);
        }
    }
}

TEST(SolveCubicVolume, SmallestRootBelowCovolumeIsDropped) {
    // Under tension (P < 0) the liquid and the middle root lie above b, the
    // third below b.
    ThermoState st = MakeState({eostest::kPropane}, kEosPR);
    const double T = 200, P = -2000;
    const Params p = PureAt(st, 1, T);
    double roots[4] = {};
    short n = 0, err = 0;
    SolveCubicVolume(T, P, 0, p.a, p.b, p.c, p.d, roots, n, err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(roots[1], roots[3]);
    EXPECT_GT(roots[2], p.b);
    EXPECT_LT(roots[2], roots[3]);
    EXPECT_LT(RelDiff(Pressure(p, T, roots[3]), P), 1e-5);
}

// Far below the vapour pressure the vapour root is a million times b and
// more; the liquid root (a metastable liquid) is a root all the same. The
// number of roots above b from the sign changes of P(V) - P on a fine
// logarithmic grid of V from b to 20 RT/P.
TEST(SolveCubicVolume, LiquidRootAtAFewPascal) {
    struct Case {
        int code;
        double T, P;  // K, kPa
    };
    const Case cases[] = {
        {kEosPR, 150, 0.001},      {kEosPR, 150, 0.002},   {kEosPR, 220, 0.002},
        {kEosPR, 300, 0.001},      {kEosSRK, 150, 0.001},  {kEosSRK, 300, 0.002},
        {kEosPR, 161.785, 1.3e-6}, {kEosPR, 614.78, 1e-4}, {kEosPR, 605.35, 1e-4},
        {kEosSRK, 614.78, 1e-4},   {kEosPR, 300, 1000},    {kEosPR, 300, 1},
        // The vapour root some 1e12 times b.
        {kEosPR, 300, 1e-7},       {kEosSRK, 400, 1e-6},   {kEosPR, 250, 2e-8},
        // And 1e18 to 1e28 times b.
        {kEosPR, 300, 1e-13},      {kEosSRK, 250, 1e-18},  {kEosPR, 200, 1e-23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " T " << c.T << " P " << c.P);
        ThermoState st = MakeState({eostest::Of(testsupport::kWater)}, c.code);
        const Params p = PureAt(st, 1, c.T);
        auto excess = [&](long double V) {
            return static_cast<long double>(kR) * c.T / (V - p.b) -
                   static_cast<long double>(p.a) / ((V + p.c) * (V + p.d)) - c.P;
        };
        int changes = 0;
        const int steps = 200000;
        const long double top = 20 * kR * c.T / c.P, lo = p.b * (1 + 1e-12);
        long double before = excess(lo);
        for (int k = 1; k <= steps; ++k) {
            const long double v =
                excess(lo * std::pow(top / lo, static_cast<long double>(k) / steps));
            if ((v > 0) != (before > 0)) ++changes;
            before = v;
        }
        ASSERT_TRUE(changes == 1 || changes == 3);
        // Started from the ideal gas and from a vapour volume close to the
        // root (as a phase that keeps its last volume).
        for (const double start : {0.0, 1.001 * kR * c.T / c.P}) {
        double roots[4] = {};
        short n = 0, err = 0;
        SolveCubicVolume(c.T, c.P, start, p.a, p.b, p.c, p.d, roots, n, err);
        ASSERT_EQ(err, 0);
        EXPECT_EQ(n, changes);
        // (P(V) of a liquid at a few pascal is the difference of two terms
        // ten million times P: a root within 1e-9 of V where P(V) - P changes
        // sign about it, in long double.)
        for (const int k : {1, 3}) {
            if (k > n) break;
            EXPECT_GT(roots[k], p.b);
            EXPECT_NE(excess(roots[k] * (1 - 1e-9L)) > 0, excess(roots[k] * (1 + 1e-9L)) > 0);
        }
        }
    }
}

TEST(SolveCubicVolume, NonPositiveStartVolumesBehaveAlike) {
    ThermoState st = MakeState({eostest::kPropane}, kEosSRK);
    const Params p = PureAt(st, 1, 300);
    double r0[4] = {}, r1[4] = {};
    short n0 = 0, n1 = 0, e0 = 0, e1 = 0;
    SolveCubicVolume(300, 800, 0, p.a, p.b, p.c, p.d, r0, n0, e0);
    SolveCubicVolume(300, 800, -1, p.a, p.b, p.c, p.d, r1, n1, e1);
    EXPECT_EQ(n0, n1);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(r0[k], r1[k]);
}

TEST(EosFugacityCoefficient, IdealGas) {
    const double T = 300, P = 100, zero = 0;
    double roots[4] = {};
    short n = 0, err = 0;
    SolveCubicVolume(T, P, 0, zero, zero, zero, zero, roots, n, err);
    ASSERT_EQ(err, 0);
    const double V = n == 3 ? roots[3] : roots[1];
    EXPECT_NEAR(V, kR * T / P, 1e-12);
    EXPECT_NEAR(EosFugacityCoefficient(T, P, V, kEosVdW, 0, 0, 0, 0, 0, 0, 0, 0), 1.0, 1e-12);
}

TEST(EosFugacityCoefficient, PureSoaveClosedForm) {
    ThermoState st = MakeState({eostest::kPropane}, kEosSRK);
    const double T = 300, P = 800;
    const Params p = PureAt(st, 1, T);
    double roots[4] = {};
    short n = 0, err = 0;
    SolveCubicVolume(T, P, 0, p.a, p.b, p.c, p.d, roots, n, err);
    ASSERT_EQ(n, 3);
    for (int k : {1, 3}) {
        const double V = roots[k];
        const double Z = P * V / (kR * T);
        // ln phi = Z - 1 - ln(Z - bP/RT) - a/(bRT) ln(1 + b/V)
        const double lnPhi =
            Z - 1 - std::log(Z - p.b * P / (kR * T)) - p.a / (p.b * kR * T) * std::log(1 + p.b / V);
        const double phi = EosFugacityCoefficient(T, P, V, kEosSRK, p.a, p.b, p.c, p.d, 0, 0, 0, 0);
        EXPECT_NEAR(std::log(phi), lnPhi, 1e-6);
    }
}

TEST(EosFugacityCoefficient, IdealGasLimitAtLowPressure) {
    for (int code : {kEosRK, kEosSRK, kEosPR, kEosVdW}) {
        ThermoState st = MakeState({eostest::kButane}, code);
        const double T = 300;
        const Params p = PureAt(st, 1, T);
        double prev = 0;
        for (double P : {10.0, 1.0, 0.1, 1e-3}) {
            double roots[4] = {};
            short n = 0, err = 0;
            SolveCubicVolume(T, P, 0, p.a, p.b, p.c, p.d, roots, n, err);
            ASSERT_EQ(err, 0);
            const double V = n == 3 ? roots[3] : roots[1];
            const double phi =
                EosFugacityCoefficient(T, P, V, code, p.a, p.b, p.c, p.d, 0, 0, 0, 0);
            // ln phi ~ B P/RT with a negative second virial coefficient
            EXPECT_LT(phi, 1.0);
            EXPECT_GT(phi, prev);
            prev = phi;
            if (P == 1e-3) {
                EXPECT_NEAR(phi, 1.0, 1e-5);
            }
        }
    }
}

TEST(EosFugacityCoefficient, FaultsGiveZeroAndStatus) {
    const double a = 1000, b = 0.05;
    struct Case {
        int code;
        double P, V, c, d;
    };
    const Case cases[] = {
        {kEosSRK, 100, 0.04, 0, b},       // V below b
        {kEosSRK, 100, b, 0, b},          // V = b
        {kEosSRK, 0, 1.0, 0, b},          // P = 0
        {kEosSRK, 100, 1.0, 0.01, 0.01},  // c = d in the general form
        {kEosVdW, 100, 0.04, 0, 0},       // V below b
    };
    for (const Case& c : cases) {
        short status = 0;
        const double phi =
            EosFugacityCoefficient(300, c.P, c.V, c.code, a, b, c.c, c.d, 0, 0, 0, 0, &status);
        EXPECT_EQ(phi, 0.0);
        EXPECT_EQ(status, -1);
    }
}
