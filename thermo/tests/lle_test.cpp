#include "thermo/properties/lle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gemodel_support.h"

using namespace thermo;
using gemodel_test::MakeMixture;
using gemodel_test::SetPairParameter;

namespace {

const std::string kHomogeneous =
    "Für 2. Ableitung von GM nach x2 keine Nullstellen gefunden => homogenes Gemisch";

ThermoState RedlichKister(double A, double B) {
    ThermoState st = MakeMixture(2, 4);
    SetPairParameter(st, 1, 1, 2, A);
    SetPairParameter(st, 2, 1, 2, B);
    return st;
}

// Symmetric Redlich-Kister, A = 3 (ln g1 = 3 x2^2): GM''/RT = 1/(x1 x2) - 6, so
// the spinodal is x2 (1 - x2) = 1/6, x2 = 0.5 -+ sqrt(1/12) = 0.211325 / 0.788675;
// the binodal solves ln(x2/x1) + 3 (1 - 2 x2) = 0 (bisection: 0.0707202 / 0.9292798).
TEST(LiquidLiquidSplit, SymmetricRedlichKister) {
    ThermoState st = RedlichKister(3.0, 0.0);
    double x1 = 0, x2 = 0;
    std::string msg = "old";
    FindSpinodal(st, 300.0, x1, x2, msg);
    EXPECT_EQ(msg, "");
    EXPECT_NEAR(x1, 0.21132, 3e-5);
    EXPECT_NEAR(x2, 0.78868, 3e-5);

    double xa = 0.5, xb = 0.5;
    EXPECT_EQ(CalcBinaryLLE(st, 300.0, xa, xb, msg), kTrue);
    EXPECT_EQ(msg, "");
    EXPECT_NEAR(xa, 0.070720, 1e-6);
    EXPECT_NEAR(xb, 0.929280, 1e-6);
}

// Asymmetric case, gE/RT = x1 x2 (3 + 0.3 (x1 - x2)): equal activities
// x1' g1' = x1'' g1'' and x2' g2' = x2'' g2'' with
// ln g1 = x2^2 (A + B (3 x1 - x2)), ln g2 = x1^2 (A + B (x1 - 3 x2)),
// solved by Newton: x2' = 0.0492988, x2'' = 0.9037522.
TEST(LiquidLiquidSplit, AsymmetricRedlichKister) {
    ThermoState st = RedlichKister(3.0, 0.3);
    double xa = 0, xb = 0;
    std::string msg;
    EXPECT_EQ(CalcBinaryLLE(st, 320.0, xa, xb, msg), kTrue);
    EXPECT_NEAR(xa, 0.0492988, 1e-6);
    EXPECT_NEAR(xb, 0.9037522, 1e-6);
}

// NRTL with tau12 = 1.6, tau21 = 1.3 (dimensionless): equal activities of both
// components in both liquids, solved by Newton on (x2', x2'') outside the code.
TEST(LiquidLiquidSplit, NrtlEqualActivities) {
    struct Case {
        double alpha, xa, xb;
    };
    for (const Case& c : {Case{0.2, 0.1379099, 0.8375919}, Case{0.3, 0.2077900, 0.7400352}}) {
        ThermoState st = MakeMixture(2, 2);
        st.models.NrtlUnit = 2;  // parameters are tau
        SetPairParameter(st, 1, 1, 2, 1.6);
        SetPairParameter(st, 2, 1, 2, 1.3);
        SetPairParameter(st, 3, 1, 2, c.alpha);
        double xa = 0, xb = 0;
        std::string msg;
        EXPECT_EQ(CalcBinaryLLE(st, 300.0, xa, xb, msg), kTrue) << c.alpha;
        EXPECT_EQ(msg, "");
        EXPECT_NEAR(xa, c.xa, 2e-6) << c.alpha;
        EXPECT_NEAR(xb, c.xb, 2e-6) << c.alpha;
    }
}

TEST(LiquidLiquidSplit, HomogeneousMixture) {
    for (int model : {0, 4}) {
        ThermoState st = RedlichKister(1.5, 0.0);  // below A = 2: miscible
        st.models.GEModel = model;
        double x1 = -1, x2 = -1;
        std::string msg;
        FindSpinodal(st, 300.0, x1, x2, msg);
        EXPECT_EQ(msg, kHomogeneous);
        EXPECT_EQ(x1, -1.0);  // left as they were
        double xa = 0, xb = 0;
        EXPECT_EQ(CalcBinaryLLE(st, 300.0, xa, xb, msg), kFalse);
        EXPECT_EQ(msg, kHomogeneous);
    }
}

TEST(SolveGMDeriv, SymmetricStartAndFailures) {
    ThermoState st = RedlichKister(3.0, 0.0);
    double x = 0.5;
    short status = 0;
    SolveGMDeriv(st, 300.0, 0.0, x, 1e-7, status, 1);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(x, 0.5);

    // GM' = RT ln(x2/x1) for the ideal liquid: target RT ln 3 gives x2 = 0.75.
    ThermoState ideal = MakeMixture(2, 0);
    x = 0.3;
    SolveGMDeriv(ideal, 300.0, kR * 300.0 * std::log(3.0), x, 1e-10, status, 1);
    EXPECT_EQ(status, -1);
    EXPECT_NEAR(x, 0.75, 1e-9);

    // A model that cannot be evaluated: no solution, X2 = 0.
    x = 0.3;
    SolveGMDeriv(st, 0.0, 0.0, x, 1e-7, status, 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(x, 0.0);
}

// At 1e20 K, GM is of order 1e23 J/mol and the chord slope cannot settle to
// 0.001 J/mol in double precision. The unsettled substitution is no result;
// the gap comes from equal activities, which do not depend on T for this
// model (the binodal of AsymmetricRedlichKister).
TEST(LiquidLiquidSplit, UnsettledSlopeGivesTheEqualActivityGap) {
    ThermoState st = RedlichKister(3.0, 0.3);
    double xa = 0, xb = 0;
    std::string msg;
    EXPECT_EQ(CalcBinaryLLE(st, 1e20, xa, xb, msg), kTrue) << msg;
    EXPECT_NEAR(xa, 0.0492988, 1e-6);
    EXPECT_NEAR(xb, 0.9037522, 1e-6);
}

}  // namespace
