#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "thermo/properties/modunifac.h"
#include "thermo/properties/unifac.h"
#include "unifac_testutil.h"

using namespace thermo;
using unifactest::ModLine;
using unifactest::OrigLine;
using unifactest::ScratchDir;

namespace {

// Group strings of sample substances.
// Modified UNIFAC (Dortmund): 1 CH3, 2 CH2, 9 ACH, 14 OH(p), 16 H2O, 18 CH3CO, 78 cy-CH2.
const char* kModEthanol = "01001,01002,01014,00000,00000,00000,00000";
const char* kModWater = "01016,00000,00000,00000,00000,00000,00000";
const char* kModAcetone = "01001,01018,00000,00000,00000,00000,00000";
const char* kModHexane = "02001,04002,00000,00000,00000,00000,00000";
const char* kModBenzene = "06009,00000,00000,00000,00000,00000,00000";
const char* kModCyclohexane = "06078,00000,00000,00000,00000,00000,00000";
// UNIFAC: as above, but cyclohexane is 6 CH2 (2).
const char* kOrigEthanol = "01001,01002,01014,00000,00000,00000,00000";
const char* kOrigWater = "01016,00000,00000,00000,00000,00000,00000";
const char* kOrigAcetone = "01001,01018,00000,00000,00000,00000,00000";
const char* kOrigPentane = "02001,03002,00000,00000,00000,00000,00000";
const char* kOrigHexane = "02001,04002,00000,00000,00000,00000,00000";
const char* kOrigBenzene = "06009,00000,00000,00000,00000,00000,00000";
const char* kOrigCyclohexane = "06002,00000,00000,00000,00000,00000,00000";

std::string Cell(int nu, int k) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%05d", nu * 1000 + k);
    return buf;
}

}  // namespace

class ModUnifac : public ScratchDir {
protected:
    void UseShipped() {
        CopyShipped("MODUNIF4B.PAR");
        st.models.ModUnifacFile = "MODUNIF4B.PAR";
    }
    std::vector<double> Gamma(double T, const std::vector<double>& x, short& err) {
        std::vector<double> g;
        ModUnifacGamma(st, 0, 0, T, x, g, err);
        return g;
    }
    std::vector<double> Gamma(double T, const std::vector<double>& x) {
        short err = 0;
        std::vector<double> g = Gamma(T, x, err);
        EXPECT_EQ(err, 0);
        return g;
    }
};

class Unifac : public ScratchDir {
protected:
    void UseShipped() { CopyShipped("OUNIF6PLUS.PAR"); }
    std::vector<double> Gamma(float T, const std::vector<double>& x, short& err) {
        std::vector<double> g(st.mix.NumComponents + 1, 0.0);
        UnifacGamma(st, OrigStrings(), T, x, g, err);
        return g;
    }
    std::vector<double> Gamma(float T, const std::vector<double>& x) {
        short err = 0;
        std::vector<double> g = Gamma(T, x, err);
        EXPECT_EQ(err, 0);
        return g;
    }
};

// ---------------------------------------------------------------------------
// Values from published parameters, checked against an independent textbook
// evaluation of the group form (ln gamma_i = ln gamma_i^C + sum_k nu_ki
// (ln Gamma_k - ln Gamma_k^(i))) with the parameters of the published tables.

// Modified UNIFAC (Dortmund), Psi_nm = exp(-(a + b T + c T^2)/T).
//
// Ethanol(1) [CH3, CH2, OH(p)] - water(2) [H2O], T = 343.15 K, x1 = 0.3.
//   R: CH3 = CH2 = 0.6325, OH(p) 1.2302, H2O 1.7334; Q: 1.0608, 0.7081, 0.8927, 2.4561.
//   r = (2.4952, 1.7334), q = (2.6616, 2.4561).
//   sum x r = 1.96200, sum x r^0.75 = 1.69016, sum x q = 2.51775.
//   V = (1.27180, 0.88351), V' = (1.20098, 0.91386), F = (1.05713, 0.97551).
//   ln gamma^C = 1 - V' + ln V' - 5 q (1 - V/F + ln(V/F)) = (0.224266, 0.054373).
//   a, b, c: 1-5 (2777, -4.674, 0.001551), 5-1 (1606, -4.746, 0.0009181),
//   1-7 (1391.3, -3.6156, 0.001144), 7-1 (-17.253, 0.8389, 0.0009021),
//   5-7 (-801.9, 3.824, -0.007514), 7-5 (1460, -8.673, 0.01641).
//   Mixture ln Gamma: CH3 1.026909, CH2 0.685477, OH -0.319325, H2O 0.125636;
//   ln gamma^R = (0.315277, 0.125636); gamma = (1.71522, 1.19723).
//
// Acetone(1) [CH3, CH3CO] - n-hexane(2) [2 CH3, 4 CH2], T = 323.15 K, x1 = 0.4.
//   R CH3CO 1.7048, Q 1.67; r = (2.3373, 3.795), q = (2.7308, 4.954).
//   V = (0.72770, 1.18154), V' = (0.79175, 1.13883), F = (0.67183, 1.21878).
//   ln gamma^C = (0.019483, 0.002977).
//   1-9 (433.6, 0.1473, 0), 9-1 (199, -0.8709, 0).
//   ln gamma^R = (0.542561, 0.251243); gamma = (1.75425, 1.28946).
//
// Benzene(1) [6 ACH] - cyclohexane(2) [6 cy-CH2], T = 298.15 K, x1 = 0.5.
//   ACH R 0.3763 Q 0.4321; cy-CH2 R 0.7136 Q 0.8635; r = (2.2578, 4.2816), q = (2.5926, 5.181).
//   ln gamma^C = (-0.025167, -0.019947).
//   3-42 (134.6, -1.231, 0.001488), 42-3 (-2.619, 1.094, -0.001557).
//   ln gamma^R = (0.164546, 0.143552); gamma = (1.14956, 1.13157).
TEST_F(ModUnifac, PublishedParametersGiveIndependentValues) {
    UseShipped();
    struct Case {
        const char *a, *b;
        double T, x1, g1, g2;
    } cases[] = {
        {kModEthanol, kModWater, 343.15, 0.3, 1.7152225, 1.1972280},
        {kModAcetone, kModHexane, 323.15, 0.4, 1.7542548, 1.2894560},
        {kModBenzene, kModCyclohexane, 298.15, 0.5, 1.1495594, 1.1315683},
    };
    for (const Case& c : cases) {
        SetMixture({c.a, c.b}, {});
        const std::vector<double> g = Gamma(c.T, {0, c.x1, 1 - c.x1});
        ASSERT_EQ(g.size(), 3u);
        EXPECT_EQ(g[0], 0.0);
        EXPECT_NEAR(g[1], c.g1, 2e-5 * c.g1) << c.a;
        EXPECT_NEAR(g[2], c.g2, 2e-5 * c.g2) << c.a;
    }
}

// UNIFAC, Psi_nm = exp(-a_nm/T).
//
// Acetone(1) [CH3, CH3CO] - n-pentane(2) [2 CH3, 3 CH2], T = 307 K, x1 = 0.047:
// the worked example of Smith, Van Ness and Abbott (Introduction to Chemical
// Engineering Thermodynamics, appendix on UNIFAC) gives gamma1 = 4.992,
// gamma2 = 1.005. Step by step: r = (2.5735, 3.8254), q = (2.336, 3.316);
// ln gamma^C = (-0.052717, -0.000102); a(1,9) = 476.4, a(9,1) = 26.76;
// mixture ln Gamma: CH3 0.0013677, CH2 0.0008709, CH3CO 2.2070065;
// ln gamma^R = (1.660561, 0.005348); gamma = (4.99203, 1.00526).
//
// Ethanol(1) - water(2), 343.15 K, x1 = 0.3: r = (2.5755, 0.92), q = (2.588, 1.4);
//   ln gamma^C = (0.086514, 0.056283); a: 1-5 986.5/156.4, 1-7 1318/300,
//   5-7 353.5/-229.1; ln gamma^R = (0.420724, 0.146138); gamma = (1.66070, 1.22436).
// Benzene(1) [6 ACH] - cyclohexane(2) [6 CH2], 298.15 K, x1 = 0.5:
//   r = (3.1878, 4.0464), q = (2.4, 3.24); a(1,3) = 61.13, a(3,1) = -11.12;
//   ln gamma^C = (-0.000250, -0.000816), ln gamma^R = (0.118903, 0.099368);
//   gamma = (1.12598, 1.10357).
// Acetone(1) - n-hexane(2), 323.15 K, x1 = 0.4: gamma = (1.77247, 1.30140).
TEST_F(Unifac, PublishedParametersGiveIndependentValues) {
    UseShipped();
    struct Case {
        const char *a, *b;
        float T;
        double x1, g1, g2, tol;
    } cases[] = {
        {kOrigAcetone, kOrigPentane, 307.0f, 0.047, 4.992, 1.005, 1e-3},
        {kOrigAcetone, kOrigPentane, 307.0f, 0.047, 4.9920343, 1.0052602, 2e-5},
        {kOrigEthanol, kOrigWater, 343.15f, 0.3, 1.6606973, 1.2243634, 2e-5},
        {kOrigBenzene, kOrigCyclohexane, 298.15f, 0.5, 1.1259794, 1.1035715, 2e-5},
        {kOrigAcetone, kOrigHexane, 323.15f, 0.4, 1.7724680, 1.3014037, 2e-5},
    };
    for (const Case& c : cases) {
        SetMixture({}, {c.a, c.b});
        const std::vector<double> g = Gamma(c.T, {0, c.x1, 1 - c.x1});
        EXPECT_NEAR(g[1], c.g1, c.tol * c.g1) << c.a << " " << c.b;
        EXPECT_NEAR(g[2], c.g2, c.tol * c.g2) << c.a << " " << c.b;
    }
}

// ---------------------------------------------------------------------------
// Limits that follow from the model equations.

TEST_F(ModUnifac, PureAndIdenticalComponentsGiveOne) {
    UseShipped();
    SetMixture({kModEthanol, kModWater, kModAcetone}, {});
    const std::vector<double> g = Gamma(330.0, {0, 1, 0, 0});
    EXPECT_NEAR(g[1], 1.0, 1e-12);
    // The others at infinite dilution: finite and above 1 for these mixtures.
    EXPECT_GT(g[2], 1.0);
    EXPECT_GT(g[3], 1.0);

    // Components with several groups of a kind (6 ACH, 2 CH3 + 4 CH2): pure,
    // each is exactly 1 at any temperature, its q being the sum of nu Q that
    // the residual part takes away again.
    SetMixture({kModBenzene, kModHexane, kModEthanol}, {});
    for (double T : {250.0, 298.15, 368.15, 450.0}) {
        for (int i = 1; i <= 3; ++i) {
            std::vector<double> x(4, 0.0);
            x[static_cast<std::size_t>(i)] = 1;
            EXPECT_EQ(Gamma(T, x)[static_cast<std::size_t>(i)], 1.0) << T << " " << i;
        }
    }

    SetMixture({"01001,01002,01014", "01002,00000,01014,01001"}, {});
    for (double x1 : {0.1, 0.5, 0.93}) {
        const std::vector<double> h = Gamma(300.0, {0, x1, 1 - x1});
        EXPECT_NEAR(h[1], 1.0, 1e-12);
        EXPECT_NEAR(h[2], 1.0, 1e-12);
    }
}

TEST_F(Unifac, PureAndIdenticalComponentsGiveOne) {
    UseShipped();
    SetMixture({}, {kOrigEthanol, kOrigWater, kOrigAcetone});
    std::vector<double> x = {0, 1, 0, 0};
    const std::vector<double> g = Gamma(330.0f, x);
    EXPECT_NEAR(g[1], 1.0, 1e-8);
    // The caller's composition is left as it was; zero acts as 1E-10.
    EXPECT_EQ(x[2], 0.0);
    EXPECT_EQ(x[3], 0.0);
    const std::vector<double> h = Gamma(330.0f, {0, 1, 1e-10, 1e-10});
    EXPECT_EQ(g[2], h[2]);
    EXPECT_EQ(g[3], h[3]);

    SetMixture({}, {"01001,01002,01014", "01002,00000,01014,01001"});
    for (double x1 : {0.1, 0.5, 0.93}) {
        const std::vector<double> e = Gamma(300.0f, {0, x1, 1 - x1});
        EXPECT_NEAR(e[1], 1.0, 1e-12);
        EXPECT_NEAR(e[2], 1.0, 1e-12);
    }
}

// Components of one group each with R = Q = 1: the combinatorial part
// vanishes and the residual part is Wilson's equation with
// Lambda_ij = Psi(main group of j, main group of i).
namespace {

std::vector<double> Wilson(const double psi[4][4], const std::vector<double>& x) {
    std::vector<double> g(4, 0.0);
    auto L = [&](int i, int j) { return psi[j][i]; };
    for (int i = 1; i <= 3; ++i) {
        double s = 0, t = 0;
        for (int j = 1; j <= 3; ++j) s += x[j] * L(i, j);
        for (int k = 1; k <= 3; ++k) {
            double d = 0;
            for (int j = 1; j <= 3; ++j) d += x[j] * L(k, j);
            t += x[k] * L(k, i) / d;
        }
        g[i] = std::exp(1 - std::log(s) - t);
    }
    return g;
}

}  // namespace

TEST_F(ModUnifac, SingleGroupComponentsReduceToWilson) {
    Write("W.PAR",
          "3\r\n1, 2, 150, 0.2, 0.0004, -60, -0.1, 0.0002\r\n"
          "1, 3, 400, 0, 0, 80, 0, 0\r\n2, 3, -50, 0.1, 0, 300, -0.3, 0.0001\r\n3\r\n" +
              ModLine(11, 1, 1, 1) + ModLine(12, 1, 1, 2) + ModLine(13, 1, 1, 3));
    st.models.ModUnifacFile = "W.PAR";
    SetMixture({"01011", "01012", "01013"}, {});
    const double T = 320;
    const double abc[4][4][3] = {{},
                                 {{}, {0, 0, 0}, {150, 0.2, 0.0004}, {400, 0, 0}},
                                 {{}, {-60, -0.1, 0.0002}, {0, 0, 0}, {-50, 0.1, 0}},
                                 {{}, {80, 0, 0}, {300, -0.3, 0.0001}, {0, 0, 0}}};
    double psi[4][4] = {};
    for (int n = 1; n <= 3; ++n)
        for (int m = 1; m <= 3; ++m)
            psi[n][m] = std::exp(-(abc[n][m][0] + abc[n][m][1] * T + abc[n][m][2] * T * T) / T);
    const std::vector<double> x = {0, 0.2, 0.35, 0.45};
    const std::vector<double> g = Gamma(T, x), w = Wilson(psi, x);
    // Parameters are stored as 32-bit floats.
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(g[i], w[i], 1e-6 * w[i]) << i;
}

TEST_F(Unifac, SingleGroupComponentsReduceToWilson) {
    Write("OUNIF6PLUS.PAR", "3\r\n1 2 150 -60\r\n1 3 400 80\r\n2 3 -50 300\r\n3\r\n" +
                                OrigLine(11, 1, 1, 1) + OrigLine(12, 1, 1, 2) +
                                OrigLine(13, 1, 1, 3));
    SetMixture({}, {"01011", "01012", "01013"});
    const double a[4][4] = {{}, {0, 0, 150, 400}, {0, -60, 0, -50}, {0, 80, 300, 0}};
    double psi[4][4] = {};
    for (int n = 1; n <= 3; ++n)
        for (int m = 1; m <= 3; ++m) psi[n][m] = std::exp(-a[n][m] / 320.0);
    const std::vector<double> x = {0, 0.2, 0.35, 0.45};
    const std::vector<double> g = Gamma(320.0f, x), w = Wilson(psi, x);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(g[i], w[i], 1e-9 * w[i]) << i;
}

// Gibbs-Duhem: sum_i x_i d ln gamma_i = 0 along any composition path at fixed T.
template <class F>
void ExpectGibbsDuhem(F lnGamma, const std::vector<double>& x) {
    const double h = 1e-5;
    const std::vector<std::vector<double>> dirs = {{0, 1, -1, 0}, {0, 0.5, 0.5, -1}};
    for (const auto& d : dirs) {
        std::vector<double> xp = x, xm = x;
        for (int i = 1; i <= 3; ++i) {
            xp[i] += h * d[i];
            xm[i] -= h * d[i];
        }
        const std::vector<double> gp = lnGamma(xp), gm = lnGamma(xm);
        double sum = 0, scale = 0;
        for (int i = 1; i <= 3; ++i) {
            const double dl = (gp[i] - gm[i]) / (2 * h);
            sum += x[i] * dl;
            scale += std::fabs(x[i] * dl);
        }
        EXPECT_LT(std::fabs(sum), 1e-6 * scale);
        EXPECT_GT(scale, 0.1);  // a real test: the coefficients do change
    }
}

TEST_F(ModUnifac, GibbsDuhemOnATernary) {
    UseShipped();
    SetMixture({kModEthanol, kModWater, kModAcetone}, {});
    Gamma(330.0, {0, 0.2, 0.5, 0.3});
    st.models.UnifacReinit = kFalse;
    ExpectGibbsDuhem(
        [&](const std::vector<double>& x) {
            std::vector<double> g = Gamma(330.0, x);
            for (double& v : g) v = v > 0 ? std::log(v) : 0;
            return g;
        },
        {0, 0.2, 0.5, 0.3});
}

TEST_F(Unifac, GibbsDuhemOnATernary) {
    UseShipped();
    SetMixture({}, {kOrigEthanol, kOrigWater, kOrigAcetone});
    ExpectGibbsDuhem(
        [&](const std::vector<double>& x) {
            std::vector<double> g = Gamma(330.0f, x);
            for (double& v : g) v = v > 0 ? std::log(v) : 0;
            return g;
        },
        {0, 0.2, 0.5, 0.3});
}

// ---------------------------------------------------------------------------
// Table limits, missing parameters and failures.

TEST_F(ModUnifac, ThirtyFiveSubgroupsWorkAndThirtySixFail) {
    std::string file = "0\r\n36\r\n";
    for (int k = 1; k <= 36; ++k) file += ModLine(k, 0.5 + 0.01 * k, 0.4 + 0.02 * k, 1);
    Write("L.PAR", file);
    st.models.ModUnifacFile = "L.PAR";
    std::vector<std::string> comps;
    for (int c = 0; c < 5; ++c) {
        std::string s;
        for (int j = 1; j <= 7; ++j) s += (j > 1 ? "," : "") + Cell(1 + j % 3, 7 * c + j);
        comps.push_back(s);
    }
    SetMixture(comps, {});
    std::vector<double> x(6, 0.2);
    x[0] = 0;
    const std::vector<double> g = Gamma(300.0, x);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(std::isfinite(g[i]) && g[i] > 0);

    comps.push_back(Cell(1, 36));
    SetMixture(comps, {});
    short err = 0;
    const std::vector<double> h = Gamma(300.0, std::vector<double>(7, 1.0 / 6), err);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(h, std::vector<double>(7, 0.0));
}

TEST_F(Unifac, TwelveSubgroupsWorkAndThirteenFail) {
    std::string file = "0\r\n13\r\n";
    for (int k = 1; k <= 13; ++k) file += OrigLine(k, 0.5 + 0.01 * k, 0.4 + 0.02 * k, 1);
    Write("OUNIF6PLUS.PAR", file);
    SetMixture({}, {"01001,01002,01003,01004,01005,01006", "02007,01008,01009,01010,01011,01012"});
    Gamma(300.0f, {0, 0.4, 0.6});
    SetMixture(
        {}, {"01001,01002,01003,01004,01005,01006,01013", "02007,01008,01009,01010,01011,01012"});
    std::vector<double> g(3, 7.0);
    short err = 0;
    UnifacGamma(st, OrigStrings(), 300.0f, {0, 0.4, 0.6}, g, err);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(g[1], 7.0);
}

TEST_F(ModUnifac, EmptyCellBetweenFilledOnesIsSkipped) {
    UseShipped();
    SetMixture({"01001,00000,01002,00000,01014", kModWater}, {});
    const std::vector<double> g = Gamma(343.15, {0, 0.3, 0.7});
    EXPECT_NEAR(g[1], 1.7152225, 2e-5 * 1.7152225);
}

TEST_F(ModUnifac, MissingPairFailsEvenInsideOneComponent) {
    Write("M.PAR", "0\r\n2\r\n" + ModLine(1, 0.6325, 1.0608, 1) + ModLine(9, 0.3763, 0.4321, 3));
    st.models.ModUnifacFile = "M.PAR";
    SetMixture({"01001,01009", "02001"}, {});
    short err = 0;
    Gamma(300.0, {0, 0.5, 0.5}, err);
    EXPECT_EQ(err, -1);
    // A value above 8999 in the file acts the same.
    Write("M.PAR", "1\r\n1 3 9000.5 0 0 10 0 0\r\n2\r\n" + ModLine(1, 0.6325, 1.0608, 1) +
                       ModLine(9, 0.3763, 0.4321, 3));
    st.models.UnifacReinit = kTrue;
    Gamma(300.0, {0, 0.5, 0.5}, err);
    EXPECT_EQ(err, -1);
}

TEST_F(ModUnifac, FailedRebuildIsNotFollowedByStaleTables) {
    UseShipped();
    SetMixture({kModEthanol, kModWater}, {});
    const std::vector<double> good = Gamma(343.15, {0, 0.3, 0.7});
    EXPECT_TRUE(st.unifac.ModUnifacTablesOK);

    // Subgroup 199 fails the rebuild; with the flag lowered later calls fail
    // too, instead of computing with the previous mixture's tables.
    SetMixture({"01001,01199", kModWater}, {});
    short err = 0;
    Gamma(343.15, {0, 0.3, 0.7}, err);
    EXPECT_EQ(err, -1);
    EXPECT_FALSE(st.unifac.ModUnifacTablesOK);
    st.models.UnifacReinit = kFalse;
    Gamma(343.15, {0, 0.3, 0.7}, err);
    EXPECT_EQ(err, -1);

    // A mixture changed without a rebuild is refused as well.
    SetMixture({kModEthanol, kModWater}, {});
    EXPECT_EQ(Gamma(343.15, {0, 0.3, 0.7}), good);
    st.mix.ComponentInfo[2].ModUnifacGroups = kModAcetone;
    st.models.UnifacReinit = kFalse;
    Gamma(343.15, {0, 0.3, 0.7}, err);
    EXPECT_EQ(err, -1);
}

TEST_F(ModUnifac, NonPositiveTemperatureAndBadArgumentsFail) {
    UseShipped();
    SetMixture({kModEthanol, kModWater}, {});
    for (double T : {0.0, -5.0}) {
        short err = 0;
        const std::vector<double> g = Gamma(T, {0, 0.3, 0.7}, err);
        EXPECT_EQ(err, -1);
        EXPECT_EQ(g, std::vector<double>(3, 0.0));
        EXPECT_FALSE(st.unifac.ModUnifacTablesOK);  // so the caller keeps the reload flag
    }
    short err = 0;
    std::vector<double> g;
    ModUnifacGamma(st, 1, 0, 300.0, {0, 0.3, 0.7}, g, err);
    EXPECT_EQ(err, -1);
    Gamma(300.0, {0, 0, 0}, err);  // all x_i = 0
    EXPECT_EQ(err, -1);
    st.models.ModUnifacFile = "MISSING.PAR";
    st.models.UnifacReinit = kTrue;
    Gamma(300.0, {0, 0.3, 0.7}, err);
    EXPECT_EQ(err, -1);
}

TEST_F(Unifac, EachFailureNamesItsReason) {
    // Main groups 1, 2, 3 and 4 beside 2: 3-2 so attractive that exp(-a/T)
    // overflows at 5 K (5000/5 > 709.8), 4-2 without parameters.
    Write("OUNIF6PLUS.PAR", "2\r\n1 2 150 -60\r\n2 3 10 -5000\r\n4\r\n" +
                                OrigLine(11, 1, 1, 1) + OrigLine(12, 1, 1, 2) +
                                OrigLine(13, 1, 1, 3) + OrigLine(14, 1, 1, 4));
    struct Case {
        const char* groups1;
        float T;
        std::size_t xSize;
        const char* file;
        UnifacFault fault;
    } const cases[] = {
        {"01011", 300.0f, 3, "OUNIF6PLUS.PAR", UnifacFault::kNone},
        {"01011", 300.0f, 2, "OUNIF6PLUS.PAR", UnifacFault::kArraySizes},
        {"99999", 300.0f, 3, "OUNIF6PLUS.PAR", UnifacFault::kGroupString},
        {"01011", 300.0f, 3, "NOFILE.PAR", UnifacFault::kParameterFile},
        {"01011", 0.0f, 3, "OUNIF6PLUS.PAR", UnifacFault::kNoTables},
        {"00000", 300.0f, 3, "OUNIF6PLUS.PAR", UnifacFault::kNoGroups},
        {"01233", 300.0f, 3, "OUNIF6PLUS.PAR", UnifacFault::kSubgroupRange},
        {"01020", 300.0f, 3, "OUNIF6PLUS.PAR", UnifacFault::kUnknownSubgroup},
        {"01013", 5.0f, 3, "OUNIF6PLUS.PAR", UnifacFault::kInteractionOverflow},
        {"01014", 300.0f, 3, "OUNIF6PLUS.PAR", UnifacFault::kMissingParameter},
    };
    for (const Case& c : cases) {
        SetMixture({}, {c.groups1, "01012"});
        st.models.UnifacFile = c.file;
        std::vector<double> x = {0, 0.4, 0.6}, g(3, 0.0);
        x.resize(c.xSize);
        EXPECT_EQ(UnifacCore(st, OrigStrings(), c.T, x, g), c.fault) << c.groups1 << " " << c.T;
        short err = 0;
        st.models.UnifacReinit = kTrue;
        UnifacGamma(st, OrigStrings(), c.T, x, g, err);
        EXPECT_EQ(err, c.fault == UnifacFault::kNone ? 0 : -1) << c.groups1;
    }
}

TEST_F(Unifac, ZeroParametersAreMissingExceptTwoPairs) {
    // Main groups 7/31 and 22/23 with a = 0 are real values; 1/7 is missing.
    Write("OUNIF6PLUS.PAR", "3\r\n1 31 100 200\r\n1 22 50 60\r\n1 23 70 80\r\n4\r\n" +
                                OrigLine(16, 0.92, 1.4, 7) + OrigLine(62, 2.088, 2.4, 31) +
                                OrigLine(47, 2.2564, 1.988, 22) + OrigLine(50, 2.87, 2.41, 23));
    short err = 0;
    SetMixture({}, {"01016", "01062"});
    Gamma(300.0f, {0, 0.5, 0.5}, err);
    EXPECT_EQ(err, 0);
    SetMixture({}, {"01047", "01050"});
    Gamma(300.0f, {0, 0.5, 0.5}, err);
    EXPECT_EQ(err, 0);

    Write("OUNIF6PLUS.PAR",
          "0\r\n2\r\n" + OrigLine(1, 0.9011, 0.848, 1) + OrigLine(16, 0.92, 1.4, 7));
    SetMixture({}, {"02001", "01016"});
    const std::vector<double> g = Gamma(300.0f, {0, 0.5, 0.5}, err);
    EXPECT_EQ(err, -1);
    EXPECT_TRUE(g[1] > 0 && g[2] > 0);  // filled all the same
}

TEST_F(Unifac, FailedReadIsNotFollowedByEmptyTables) {
    UseShipped();
    SetMixture({}, {kOrigEthanol, kOrigWater});
    Gamma(343.15f, {0, 0.3, 0.7});
    std::filesystem::remove(dir_ / "OUNIF6PLUS.PAR");
    short err = 0;
    std::vector<double> g = Gamma(343.15f, {0, 0.3, 0.7}, err);
    EXPECT_EQ(err, -1);
    EXPECT_FALSE(st.unifac.UnifacTablesOK);
    st.models.UnifacReinit = kFalse;
    Gamma(343.15f, {0, 0.3, 0.7}, err);
    EXPECT_EQ(err, -1);
    // Bad arguments and group strings.
    UseShipped();
    st.models.UnifacReinit = kTrue;
    Gamma(0.0f, {0, 0.3, 0.7}, err);
    EXPECT_EQ(err, -1);
    SetMixture({}, {kOrigEthanol, "00000,00000"});
    Gamma(300.0f, {0, 0.3, 0.7}, err);
    EXPECT_EQ(err, -1);
    SetMixture({}, {kOrigEthanol, "01233"});
    Gamma(300.0f, {0, 0.3, 0.7}, err);
    EXPECT_EQ(err, -1);
    SetMixture({}, {kOrigEthanol, "01017"});  // a subgroup the file does not list
    Gamma(300.0f, {0, 0.3, 0.7}, err);
    EXPECT_EQ(err, -1);
}

// ---------------------------------------------------------------------------
// Availability check of the model window.

TEST_F(ScratchDir, AvailabilityTrialsRunAtTheStatedTemperatures) {
    CopyShipped("MODUNIF4B.PAR");
    CopyShipped("OUNIF6PLUS.PAR");
    st.models.ModUnifacFile = "MODUNIF4B.PAR";
    SetMixture({kModEthanol, kModWater}, {kOrigEthanol, kOrigWater});
    st.mix.CriticalTemperature[1] = 500.0f;
    st.mix.CriticalTemperature[2] = 300.0f;
    st.models.UnifacReinit = kFalse;
    Flag modOK = 0, origOK = 0;
    std::string warning = "old";
    CheckUnifacAvailable(st, modOK, origOK, warning);
    EXPECT_EQ(modOK, kTrue);
    EXPECT_EQ(origOK, kTrue);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(st.models.UnifacReinit, kTrue);
    EXPECT_EQ(st.models.UnifacFile, "OUNIF6PLUS.PAR");
    // Gamma holds the UNIFAC trial at 300 - 10 K and x = 1/2.
    const std::vector<double> trial = st.work.Gamma;
    std::vector<double> g(3);
    short err = 0;
    UnifacGamma(st, OrigStrings(), 290.0f, {0, 0.5, 0.5}, g, err);
    EXPECT_EQ(trial[1], g[1]);
    EXPECT_EQ(trial[2], g[2]);
    // The modified trial ran at 150 K.
    std::vector<double> m;
    st.models.UnifacReinit = kTrue;
    CheckUnifacAvailable(st, modOK, origOK, warning);
    ModUnifacGamma(st, 0, 0, 150.0, {0, 0.5, 0.5}, m, err);
    EXPECT_EQ(err, 0);
    st.models.UnifacReinit = kFalse;
    std::vector<double> m2;
    ModUnifacGamma(st, 0, 0, 150.0, {0, 0.5, 0.5}, m2, err);
    EXPECT_EQ(m, m2);
}

TEST_F(ScratchDir, AvailabilityWarnings) {
    SetMixture({kModEthanol, "00000,00000"}, {kOrigEthanol, "00000"});
    st.mix.CriticalTemperature[1] = 500.0f;
    st.mix.CriticalTemperature[2] = 300.0f;
    Flag modOK = -1, origOK = -1;
    std::string warning;
    st.models.ModUnifacFile = "";
    CheckUnifacAvailable(st, modOK, origOK, warning);
    EXPECT_EQ(modOK, kFalse);
    EXPECT_EQ(origOK, kFalse);
    EXPECT_EQ(warning, "Mod-UNIFAC-Parameterfile fehlt\r\nUNIFAC-Parameterfile fehlt\r\n");

    CopyShipped("MODUNIF4B.PAR");
    CopyShipped("OUNIF6PLUS.PAR");
    st.models.ModUnifacFile = "MODUNIF4B.PAR";
    CheckUnifacAvailable(st, modOK, origOK, warning);
    EXPECT_EQ(warning,
              "Nicht alle Komponenten Mod-UNIFAC-inkrementiert!\r\n"
              "Mod-UNIFAC-Berechnungen nicht möglich.\r\n");
    st.models.PhiPhiConcept = kTrue;
    CheckUnifacAvailable(st, modOK, origOK, warning);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(modOK, kFalse);
    EXPECT_EQ(origOK, kFalse);

    // No file chosen: the check does not pick one of its own, although the
    // program folder holds both.
    st.models.ModUnifacFile.clear();
    st.models.UnifacFile.clear();
    CheckUnifacAvailable(st, modOK, origOK, warning);
    EXPECT_EQ(warning, "Mod-UNIFAC-Parameterfile fehlt\r\nUNIFAC-Parameterfile fehlt\r\n");
    EXPECT_EQ(modOK, kFalse);
    EXPECT_EQ(origOK, kFalse);
    EXPECT_TRUE(st.models.UnifacFile.empty());
}

// Every pair of sample substances can be computed with the shipped files.
TEST_F(ScratchDir, ShippedFilesCoverEveryPairOfSampleSubstances) {
    CopyShipped("MODUNIF4B.PAR");
    CopyShipped("OUNIF6PLUS.PAR");
    st.models.ModUnifacFile = "MODUNIF4B.PAR";
    // Water, methanol, ethanol, 1-propanol, 2-propanol, 1-butanol, 1-octanol,
    // acetone, 2-butanone, acetic acid, ethyl acetate, diethyl ether, benzene,
    // toluene, p-xylene, cyclohexane, n-pentane ... n-decane, chloroform,
    // tetrachloromethane, ethane, propane, n-butane, isobutane.
    const std::vector<std::pair<std::string, std::string>> sample = {
        {"01016", "01016"},
        {"01015", "01015"},
        {"01001,01002,01014", "01001,01002,01014"},
        {"01001,02002,01014", "01001,02002,01014"},
        {"02001,01003,01081", "02001,01003,01014"},
        {"01001,03002,01014", "01001,03002,01014"},
        {"01001,07002,01014", "01001,07002,01014"},
        {"01001,01018", "01001,01018"},
        {"01001,01002,01018", "01001,01002,01018"},
        {"01001,01042", "01001,01042"},
        {"01001,01002,01021", "01001,01002,01021"},
        {"02001,01002,01025", "02001,01002,01025"},
        {"06009", "06009"},
        {"05009,01011", "05009,01011"},
        {"04009,02011", "04009,02011"},
        {"06078", "06002"},
        {"02001,03002", "02001,03002"},
        {"02001,04002", "02001,04002"},
        {"02001,05002", "02001,05002"},
        {"02001,06002", "02001,06002"},
        {"02001,08002", "02001,08002"},
        {"01050", "01050"},
        {"01052", "01052"},
        {"02001", "02001"},
        {"02001,01002", "02001,01002"},
        {"02001,02002", "02001,02002"},
        {"03001,01003", "03001,01003"},
    };
    for (std::size_t a = 0; a < sample.size(); ++a) {
        for (std::size_t b = a + 1; b < sample.size(); ++b) {
            SetMixture({sample[a].first, sample[b].first}, {sample[a].second, sample[b].second});
            short err = 0;
            std::vector<double> g;
            ModUnifacGamma(st, 0, 0, 320.0, {0, 0.4, 0.6}, g, err);
            EXPECT_EQ(err, 0) << sample[a].first << " / " << sample[b].first;
            EXPECT_TRUE(std::isfinite(g[1]) && g[1] > 0 && std::isfinite(g[2]) && g[2] > 0);
            g.assign(3, 0.0);
            UnifacGamma(st, OrigStrings(), 320.0f, {0, 0.4, 0.6}, g, err);
            EXPECT_EQ(err, 0) << sample[a].second << " / " << sample[b].second;
            EXPECT_TRUE(std::isfinite(g[1]) && g[1] > 0 && std::isfinite(g[2]) && g[2] > 0);
        }
    }
}
