// The mixture path kept between calls: what it derives from the binary
// parameters follows every change of them, of the component count and of T;
// ln phi from (T, p, z) against the Peng-Robinson textbook cubic of the
// reference library.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "eos_equality_cases.h"
#include "eos_test_support.h"
#include "thermo/tests/reference/reference_eos.h"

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

// Peng-Robinson with k12 against the textbook cubic of the reference library
// (its ln phi of the vapour root, Z with it), from the engine's stored data.
TEST(LnPhiFromTPz, PengRobinsonBinaryWithKij) {
    ThermoState st = eostest::MakeState({eostest::kMethane, eostest::kButane}, kEosPR);
    const double k12 = 0.02;
    st.models.BinaryParams(1, 1, 2) = k12;
    const double T = 330, p = 2500, R = 8.31451;
    const std::vector<double> y = {0, 0.85, 0.15};
    auto stored = [](const eostest::Comp& c) { return cubicref::Comp{c.Tc, c.pc, c.omega}; };
    const cubicref::Mixture ref =
        cubicref::Binary(true, stored(eostest::kMethane), stored(eostest::kButane), k12);
    double Z = 0;
    const std::vector<double> refLnPhi = ref.LnPhi(T, p, {y[1], y[2]}, true, &Z);

    Matrix<double> X(2, 1);
    X(1, 1) = y[1], X(2, 1) = y[2];
    std::vector<double> lnPhi;
    double V = 0;
    ASSERT_EQ(EosPhaseLnFugacity(st, X, T, p, kEosPR, kMixVdW, 0, 2, 1, V, lnPhi), 0);
    EXPECT_LT(RelDiff(V, Z * R * T / p), 1e-10);
    for (int i = 1; i <= 2; ++i)
        EXPECT_NEAR(lnPhi[i], refLnPhi[i - 1], 1e-9) << "component " << i;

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
