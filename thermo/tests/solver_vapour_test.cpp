// Cubic vapour models of the gamma-phi concept with the vapour k(ij).
#include <gtest/gtest.h>

#include <cmath>

#include "gemodel_support.h"
#include "solver_test_support.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;
using namespace solvertest;

namespace {

// Peng-Robinson fugacity coefficients of a binary vapour by hand
// (Peng, Robinson, Ind. Eng. Chem. Fundam. 15 (1976) 59): van der Waals
// one-fluid mixing with a12 = sqrt(a1 a2)(1 - k), b = y1 b1 + y2 b2, vapour
// root of Z^3 - (1 - B) Z^2 + (A - 3B^2 - 2B) Z - (AB - B^2 - B^3) = 0.
void PengRobinsonPhi(const double a[3], const double b[3], double k, double T, double p,
                     const std::vector<double>& y, double phi[3]) {
    const double RT = kR * T;
    const double a12 = std::sqrt(a[1] * a[2]) * (1 - k);
    const double aij[3][3] = {{0, 0, 0}, {0, a[1], a12}, {0, a12, a[2]}};
    double am = 0, bm = 0;
    for (int i = 1; i <= 2; ++i) {
        bm += y[i] * b[i];
        for (int j = 1; j <= 2; ++j) am += y[i] * y[j] * aij[i][j];
    }
    const double A = am * p / (RT * RT), B = bm * p / RT;
    double Z = 1;
    for (int it = 0; it < 100; ++it) {
        const double f =
            ((Z - (1 - B)) * Z + (A - 3 * B * B - 2 * B)) * Z - (A * B - B * B - B * B * B);
        const double df = (3 * Z - 2 * (1 - B)) * Z + (A - 3 * B * B - 2 * B);
        Z -= f / df;
    }
    const double s2 = std::sqrt(2.0);
    for (int i = 1; i <= 2; ++i) {
        const double sum = y[1] * aij[i][1] + y[2] * aij[i][2];
        const double lnPhi = b[i] / bm * (Z - 1) - std::log(Z - B) -
                             A / (2 * s2 * B) * (2 * sum / am - b[i] / bm) *
                                 std::log((Z + (1 + s2) * B) / (Z + (1 - s2) * B));
        phi[i] = std::exp(lnPhi);
    }
}

}  // namespace

// Ethanol / water vapour at 360 K and 1 atm with Peng-Robinson: the vapour
// k(ij) of slots 7 and 8 in its own form a + b/T + c ln T + d (T - 273.15)
// acts on a; slots 1..6 (the activity-model parameters) play no part.
TEST(CubicVapour, UsesTheVapourKij) {
    short err = 0;
    ThermoState st = solvertest::MakeGammaPhiCubicVapour({kEthanol, kWater}, 2, 5, err);
    ASSERT_EQ(err, 0);
    gemodel_test::SetPairParameter(st, 1, 1, 2, -0.178);
    gemodel_test::SetPairParameter(st, 2, 1, 2, 1.963);
    const double T = 360.0, p = kAtm;
    ASSERT_EQ(PureEosParametersAtT(st, T, st.work.EosParamsAtT), 0);
    const double a[3] = {0, st.work.EosParamsAtT(1, 1), st.work.EosParamsAtT(2, 1)};
    const double b[3] = {0, st.work.EosParamsAtT(1, 2), st.work.EosParamsAtT(2, 2)};
    const std::vector<double> y = Vec({0.6, 0.4});

    struct Case {
        double a, b, c, d;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{-0.1, 0, 0, 0}, Case{0.02, 10.0, 0.01, 2e-4}}) {
        SCOPED_TRACE(c.a);
        st.models.BinaryParams(7, 1, 2) = c.a;
        st.models.BinaryParams(8, 1, 2) = c.b;
        st.models.BinaryParams(7, 2, 1) = c.c;
        st.models.BinaryParams(8, 2, 1) = c.d;
        const double k = c.a + c.b / T + c.c * std::log(T) + c.d * (T - 273.15);
        double hand[3];
        PengRobinsonPhi(a, b, k, T, p, y, hand);
        std::vector<double> phi;
        double V = 0;
        short status = 0;
        CalcVapourPhi(st, T, p, st.work.VirialB, y, phi, V, status);
        ASSERT_EQ(status, 0);
        for (int i = 1; i <= 2; ++i) EXPECT_NEAR(phi[i], hand[i], 1e-9) << i;
    }
    EXPECT_EQ(st.models.BinaryParams(1, 1, 2), -0.178);  // the table is back in place
    EXPECT_EQ(st.models.BinaryParams(7, 1, 2), 0.02);
}
