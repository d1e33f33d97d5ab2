// The mixture path kept between calls: what it derives from the binary
// parameters follows every change of them, of the component count and of T;
// ln phi from (T, p, z) against the Peng-Robinson textbook formula.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "eos_equality_cases.h"
#include "eos_test_support.h"

using namespace thermo;
using eostest::RelDiff;

namespace {

struct Mix {
    double a = 0, b = 0, c = 0, d = 0;
    std::vector<double> da, db, dc, dd;
};

Mix Evaluate(ThermoState& st, int order, double T, const std::vector<double>& z, int N = 0) {
    const int n = N > 0 ? N : st.mix.NumComponents;
    Matrix<double> X(n, 1), DA(n, 1), DB(n, 1), DC(n, 1), DD(n, 1);
    for (int i = 1; i <= n; ++i) X(i, 1) = z[i];
    Mix m;
    EXPECT_EQ(MixtureEosParameters(st, order, X, T, st.models.EosCode, kMixVdW, 0, n, 1, m.a, m.b,
                                   m.c, m.d, DA, DB, DC, DD),
              0);
    for (int k = 0; k <= n; ++k) {
        m.da.push_back(DA(k, 1)), m.db.push_back(DB(k, 1));
        m.dc.push_back(DC(k, 1)), m.dd.push_back(DD(k, 1));
    }
    return m;
}

void ExpectSame(const Mix& got, const Mix& ref) {
    EXPECT_LT(RelDiff(got.a, ref.a), 1e-14);
    EXPECT_LT(RelDiff(got.b, ref.b), 1e-14);
    EXPECT_LT(RelDiff(got.c, ref.c), 1e-14);
    EXPECT_LT(RelDiff(got.d, ref.d), 1e-14);
    ASSERT_EQ(got.da.size(), ref.da.size());
    for (std::size_t k = 1; k < ref.da.size(); ++k) {
        EXPECT_NEAR(got.da[k], ref.da[k], 1e-14 * std::fabs(ref.a));
        EXPECT_NEAR(got.db[k], ref.db[k], 1e-14 * std::fabs(ref.b));
        EXPECT_NEAR(got.dc[k], ref.dc[k], 1e-14 * std::fabs(ref.c));
        EXPECT_NEAR(got.dd[k], ref.dd[k], 1e-14 * std::fabs(ref.d));
    }
}

const std::vector<double> kZ3 = {0, 0.5, 0.3, 0.2};

// Propane, n-butane, n-hexane under Peng-Robinson, no binary parameter.
ThermoState Ternary() {
    return eostest::MakeState({eostest::kPropane, eostest::kButane, eostest::kHexane}, kEosPR);
}

}  // namespace

TEST(MixtureCache, FollowsEveryChangeOfTheBinaryParameters) {
    ThermoState st = Ternary();
    const double T = 330;
    const Mix plain = Evaluate(st, 0, T, kZ3);

    // A write into the table after a call at the same T.
    st.models.BinaryParams(1, 1, 3) = 0.05;
    const Mix withK = Evaluate(st, 0, T, kZ3);
    EXPECT_LT(withK.a, plain.a);
    ThermoState fresh = Ternary();
    fresh.models.BinaryParams(1, 1, 3) = 0.05;
    ExpectSame(withK, Evaluate(fresh, 0, T, kZ3));

    // A table swapped in and out, as the gamma-phi vapour does with a cleared one.
    BinaryParamTable zero;
    zero.resize(st.models.BinaryParams.upper());
    std::swap(st.models.BinaryParams, zero);
    ExpectSame(Evaluate(st, 0, T, kZ3), plain);
    std::swap(st.models.BinaryParams, zero);
    ExpectSame(Evaluate(st, 0, T, kZ3), withK);

    // Assignment of another table, cleared table, b with a temperature term.
    st.models.BinaryParams = fresh.models.BinaryParams;
    ExpectSame(Evaluate(st, 0, T, kZ3), withK);
    st.models.BinaryParams.clear();
    ExpectSame(Evaluate(st, 0, T, kZ3), plain);
    st.models.BinaryParams(8, 2, 3) = 1e-3;  // slope of kappa_b of the pair (2, 3)
    auto freshKb = [&](double t) {
        ThermoState f = Ternary();
        f.models.BinaryParams(8, 2, 3) = 1e-3;
        return Evaluate(f, 0, t, kZ3);
    };
    const Mix kb = Evaluate(st, 0, T, kZ3);
    ExpectSame(kb, freshKb(T));
    EXPECT_NE(kb.b, plain.b);
    // The same state at another T and back: kappa_b follows T.
    ExpectSame(Evaluate(st, 0, T + 20, kZ3), freshKb(T + 20));
    ExpectSame(Evaluate(st, 0, T, kZ3), kb);

    // A copied state carries its own table.
    ThermoState copy = st;
    copy.models.BinaryParams(8, 2, 3) = 0;
    ExpectSame(Evaluate(copy, 0, T, kZ3), plain);
    ExpectSame(Evaluate(st, 0, T, kZ3), kb);
}

TEST(MixtureCache, FollowsTheComponentsAndTheirCount) {
    ThermoState st = Ternary();
    st.models.BinaryParams(1, 1, 2) = 0.03;
    st.models.BinaryParams(1, 2, 3) = -0.02;
    const double T = 320;
    const Mix three = Evaluate(st, 0, T, kZ3);
    // The first two components only, same tables.
    const std::vector<double> z2 = {0, 0.6, 0.4};
    const Mix two = Evaluate(st, 0, T, z2, 2);
    ThermoState bin = eostest::MakeState({eostest::kPropane, eostest::kButane}, kEosPR);
    bin.models.BinaryParams(1, 1, 2) = 0.03;
    ExpectSame(two, Evaluate(bin, 0, T, z2));
    ExpectSame(Evaluate(st, 0, T, kZ3), three);

    // Other components in the same state: a new model set-up.
    const eostest::Comp comps[3] = {eostest::kMethane, eostest::kButane, eostest::kBenzene};
    for (int i = 1; i <= 3; ++i) {
        st.mix.CriticalTemperature[i] = comps[i - 1].Tc;
        st.mix.CriticalPressure[i] = comps[i - 1].pc;
        st.mix.AcentricFactor[i] = comps[i - 1].omega;
    }
    AllocPureEosArrays(st);
    AllocBinaryEosArrays(st);
    short err = 0;
    SetPureEosConstants(st, kEosPR, err);
    ThermoState other =
        eostest::MakeState({eostest::kMethane, eostest::kButane, eostest::kBenzene}, kEosPR);
    other.models.BinaryParams(1, 1, 2) = 0.03;
    other.models.BinaryParams(1, 2, 3) = -0.02;
    ExpectSame(Evaluate(st, 0, T, kZ3), Evaluate(other, 0, T, kZ3));
}

// The T-derivative holds the binary parameters at its own T, also when the
// values were last asked for at another T; checked against central differences.
TEST(MixtureCache, TemperatureDerivativeAtItsOwnTemperature) {
    ThermoState st = eoseq::MakeState(2, kEosPR);  // every kappa with T terms
    const std::vector<double> z = {0, 0.4, 0.6};
    const double T = 350, h = 1e-3;
    Evaluate(st, 0, 300, z);
    const Mix d = Evaluate(st, 1, T, z);
    const Mix up = Evaluate(st, 0, T + h, z), dn = Evaluate(st, 0, T - h, z);
    auto num = [&](double u, double l) { return (u - l) / (2 * h); };
    EXPECT_LT(RelDiff(d.a, num(up.a, dn.a)), 1e-7);
    EXPECT_LT(RelDiff(d.b, num(up.b, dn.b)), 1e-7);
    EXPECT_LT(RelDiff(d.c, num(up.c, dn.c)), 1e-7);
    EXPECT_LT(RelDiff(d.d, num(up.d, dn.d)), 1e-7);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_NEAR(d.da[k], num(up.da[k], dn.da[k]), 1e-7 * std::fabs(d.a));
        EXPECT_NEAR(d.db[k], num(up.db[k], dn.db[k]), 1e-7 * std::fabs(d.b));
    }
}

TEST(MixtureCache, RejectsAnOrderOrTemperatureItCannotEvaluate) {
    ThermoState st = Ternary();
    Matrix<double> X(3, 1), DA(3, 1), DB(3, 1), DC(3, 1), DD(3, 1);
    for (int i = 1; i <= 3; ++i) X(i, 0) = kZ3[i];
    double a = 7, b = 7, c = 7, d = 7;
    for (int order : {-1, 2})
        EXPECT_EQ(MixtureEosParameters(st, order, X, 300, kEosPR, kMixVdW, 0, 3, 0, a, b, c, d, DA,
                                       DB, DC, DD),
                  -1);
    // Below 1e-6 K the pure parameters are not evaluated: no stale values.
    for (double T : {0.0, 1e-9, -5.0})
        EXPECT_EQ(
            MixtureEosParameters(st, 0, X, T, kEosPR, kMixVdW, 0, 3, 0, a, b, c, d, DA, DB, DC, DD),
            -1);
    EXPECT_EQ(a, 7);
}

// Peng-Robinson with k12 (Poling, Prausnitz, O'Connell, eq. 6-7.x):
//   ln phi_i = b_i/b (Z - 1) - ln(Z - B)
//            - A/(2 sqrt2 B) (2 sum_j y_j a_ij/a - b_i/b) ln((Z + (1 + sqrt2) B)/(Z + (1 - sqrt2)
//            B)),
// a_ij = sqrt(a_i a_j)(1 - k_ij), A = a p/(RT)^2, B = b p/(RT), Z the vapour root.
TEST(LnPhiFromTPz, PengRobinsonBinaryWithKij) {
    ThermoState st = eostest::MakeState({eostest::kMethane, eostest::kButane}, kEosPR);
    const double k12 = 0.02;
    st.models.BinaryParams(1, 1, 2) = k12;
    const double T = 330, p = 2500, R = 8.31451;
    const std::vector<double> y = {0, 0.85, 0.15};
    // Omega_a, Omega_b of Peng-Robinson to 16 digits.
    const double Oa = 0.45723552892138218, Ob = 0.077796073903888455;
    const eostest::Comp comps[2] = {eostest::kMethane, eostest::kButane};
    double ai[3], bi[3];
    for (int i = 1; i <= 2; ++i) {
        const double Tc = comps[i - 1].Tc, pc = comps[i - 1].pc, w = comps[i - 1].omega;
        const double m = 0.37464 + 1.54226 * w - 0.26992 * w * w;
        const double s = 1 + m * (1 - std::sqrt(T / Tc));
        ai[i] = Oa * R * R * Tc * Tc / pc * s * s;
        bi[i] = Ob * R * Tc / pc;
    }
    double aij[3][3];
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) aij[i][j] = std::sqrt(ai[i] * ai[j]) * (i == j ? 1 : 1 - k12);
    double a = 0, b = 0;
    for (int i = 1; i <= 2; ++i) {
        b += y[i] * bi[i];
        for (int j = 1; j <= 2; ++j) a += y[i] * y[j] * aij[i][j];
    }
    const double Am = a * p / (R * T * R * T), Bm = b * p / (R * T);
    // Largest root of Z^3 - (1 - B) Z^2 + (A - 3B^2 - 2B) Z - (AB - B^2 - B^3) by Newton from 1.
    double Z = 1;
    for (int it = 0; it < 100; ++it) {
        const double f = ((Z - (1 - Bm)) * Z + (Am - 3 * Bm * Bm - 2 * Bm)) * Z -
                         (Am * Bm - Bm * Bm - Bm * Bm * Bm);
        const double f1 = (3 * Z - 2 * (1 - Bm)) * Z + (Am - 3 * Bm * Bm - 2 * Bm);
        Z -= f / f1;
    }
    const double s2 = std::sqrt(2.0);
    const double L = std::log((Z + (1 + s2) * Bm) / (Z + (1 - s2) * Bm));

    Matrix<double> X(2, 1);
    X(1, 1) = y[1], X(2, 1) = y[2];
    std::vector<double> lnPhi;
    double V = 0;
    ASSERT_EQ(EosPhaseLnFugacity(st, X, T, p, kEosPR, kMixVdW, 0, 2, 1, V, lnPhi), 0);
    EXPECT_LT(RelDiff(V, Z * R * T / p), 1e-10);
    for (int i = 1; i <= 2; ++i) {
        double s = 0;
        for (int j = 1; j <= 2; ++j) s += y[j] * aij[i][j];
        const double ref = bi[i] / b * (Z - 1) - std::log(Z - Bm) -
                           Am / (2 * s2 * Bm) * (2 * s / a - bi[i] / b) * L;
        EXPECT_NEAR(lnPhi[i], ref, 1e-9) << "component " << i;
    }

    // The same from the parameters handed out by MixtureEosParameters.
    Matrix<double> DA(2, 1), DB(2, 1), DC(2, 1), DD(2, 1);
    double A, B, C, D;
    ASSERT_EQ(
        MixtureEosParameters(st, 0, X, T, kEosPR, kMixVdW, 0, 2, 1, A, B, C, D, DA, DB, DC, DD), 0);
    for (int i = 1; i <= 2; ++i)
        EXPECT_NEAR(lnPhi[i],
                    std::log(EosFugacityCoefficient(T, p, V, kEosPR, A, B, C, D, DA(i, 1), DB(i, 1),
                                                    DC(i, 1), DD(i, 1))),
                    1e-13);
}
