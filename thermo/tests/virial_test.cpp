#include "thermo/properties/virial.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace thermo;

namespace {

struct Critical {
    float Tc, pc, rhoc, M, omega;
};
// Poling, Prausnitz & O'Connell, The Properties of Gases and Liquids, 5th ed.,
// App. A (Vc converted to a density with M).
constexpr Critical kMethaneCritical{190.56f, 4599.0f, 162.66f, 16.043f, 0.011f};
constexpr Critical kEthaneCritical{305.32f, 4872.0f, 206.18f, 30.070f, 0.099f};
constexpr Critical kArgon{150.86f, 4898.0f, 535.6f, 39.948f, -0.002f};

ThermoState Mixture(std::initializer_list<Critical> comps) {
    ThermoState st;
    const int n = static_cast<int>(comps.size());
    ReDimComponentArrays(st, n);
    st.mix.NumComponents = n;
    int i = 0;
    for (const Critical& c : comps) {
        ++i;
        st.mix.CriticalTemperature[i] = c.Tc;
        st.mix.CriticalPressure[i] = c.pc;
        st.mix.CriticalDensity[i] = c.rhoc;
        st.mix.MolarMass[i] = c.M;
        st.mix.AcentricFactor[i] = c.omega;
    }
    return st;
}

// Pitzer-Curl B*pc/(R*Tc) at the inverse reduced temperature H = Tc/T.
double PitzerCurlReduced(double H, double omega) {
    const double b0 = 0.1445 - 0.33 * H - 0.1385 * H * H - 0.0121 * std::pow(H, 3);
    const double b1 =
        0.073 + 0.46 * H - 0.5 * H * H - 0.097 * std::pow(H, 3) - 0.0073 * std::pow(H, 8);
    return b0 + omega * b1;
}

}  // namespace

TEST(CrossCriticalConstants, DiagonalGivesPureValuesAndPairFollowsCombiningRules) {
    ThermoState st = Mixture({kMethaneCritical, kEthaneCritical});
    short status = 5;
    CrossCriticalConstants(st, 2, st.mix.TcIJ, st.mix.PcIJ, st.mix.OmegaIJ, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(st.mix.TcIJ(1, 1), 190.56, 1e-3);
    EXPECT_NEAR(st.mix.PcIJ(2, 2), 4872.0, 1e-2);
    EXPECT_NEAR(st.mix.OmegaIJ(1, 1), 0.011, 1e-7);
    // Hand calculation: Tc12 = sqrt(190.56*305.32) = 241.209 K; Vc1 = 16.043/162.66
    // = 0.098629, Vc2 = 30.07/206.18 = 0.145843 m³/kmol; Zc1 = 0.28629, Zc2 = 0.27990;
    // Vc12 = ((Vc1^1/3 + Vc2^1/3)/2)^3 = 0.120702; pc12 = Zc12*R*Tc12/Vc12 = 4703.8 kPa.
    EXPECT_NEAR(st.mix.TcIJ(1, 2), 241.209, 1e-3);
    EXPECT_NEAR(st.mix.PcIJ(1, 2), 4703.8, 0.1);
    EXPECT_NEAR(st.mix.PcIJ(2, 1), st.mix.PcIJ(1, 2), 0.0);
    EXPECT_NEAR(st.mix.OmegaIJ(2, 1), 0.055, 1e-7);

    ThermoState same = Mixture({kEthaneCritical, kEthaneCritical});
    CrossCriticalConstants(same, 2, same.mix.TcIJ, same.mix.PcIJ, same.mix.OmegaIJ, status);
    EXPECT_NEAR(same.mix.TcIJ(1, 2), 305.32, 1e-3);
    EXPECT_NEAR(same.mix.PcIJ(1, 2), 4872.0, 1e-2);
    EXPECT_NEAR(same.mix.OmegaIJ(1, 2), 0.099, 1e-7);
}

TEST(CrossCriticalConstants, IncompleteDataStopWithStatus) {
    ThermoState st = Mixture({kMethaneCritical, kEthaneCritical});
    st.mix.CriticalDensity[2] = 0;
    st.mix.PcIJ(1, 2) = st.mix.OmegaIJ(1, 2) = -7;  // untouched markers
    short status = 0;
    CrossCriticalConstants(st, 2, st.mix.TcIJ, st.mix.PcIJ, st.mix.OmegaIJ, status);
    EXPECT_EQ(status, -1);
    EXPECT_NEAR(st.mix.TcIJ(1, 2), 241.209, 1e-3);
    EXPECT_EQ(st.mix.PcIJ(1, 2), -7);
    EXPECT_EQ(st.mix.OmegaIJ(1, 2), -7);
    EXPECT_NEAR(st.mix.PcIJ(1, 1), 4599.0, 1e-2);

    // A critical density without a critical temperature: the pressure rule
    // would divide by zero.
    ThermoState noTc = Mixture({kMethaneCritical, kEthaneCritical});
    noTc.mix.CriticalTemperature[2] = 0;
    CrossCriticalConstants(noTc, 2, noTc.mix.TcIJ, noTc.mix.PcIJ, noTc.mix.OmegaIJ, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(noTc.mix.PcIJ(1, 2), 0.0);
    EXPECT_TRUE(std::isfinite(noTc.mix.TcIJ(1, 2)));
}

TEST(VirialPitzerCurl, PureGasesAgainstHandCalculationAndMeasurement) {
    // Methane at 300 K: H = 0.6352, B0 = -0.124099, B1 = 0.138399,
    // B = (B0 + 0.011 B1) R Tc/pc = -0.042229 m³/kmol; measured about
    // -42.8 cm³/mol (Dymond & Smith, The Virial Coefficients of Pure Gases and
    // Mixtures, 1980). Argon at 273.15 K: -0.021091 m³/kmol; measured about -21.5.
    const struct {
        Critical c;
        double T, hand, measured;
    } cases[] = {{kMethaneCritical, 300.0, -0.042229, -0.0428}, {kArgon, 273.15, -0.021091, -0.0215}};
    for (const auto& c : cases) {
        ThermoState st = Mixture({c.c});
        short status = 0;
        CrossCriticalConstants(st, 1, st.mix.TcIJ, st.mix.PcIJ, st.mix.OmegaIJ, status);
        VirialPitzerCurl(st, c.T, st.mix.OmegaIJ, st.work.VirialB, status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(st.work.VirialB(1, 1), c.hand, 2e-6);
        EXPECT_NEAR(st.work.VirialB(1, 1), c.measured, 0.04 * std::fabs(c.measured));
    }
}

TEST(VirialPitzerCurl, KijActsOnTheReducedTemperatureOnly) {
    ThermoState st = Mixture({kMethaneCritical, kEthaneCritical});
    short status = 0;
    CrossCriticalConstants(st, 2, st.mix.TcIJ, st.mix.PcIJ, st.mix.OmegaIJ, status);
    const double T = 280.0;
    st.models.BinaryParams(7, 1, 2) = 0.1;
    VirialPitzerCurl(st, T, st.mix.OmegaIJ, st.work.VirialB, status);
    EXPECT_EQ(status, 0);
    const double tc = st.mix.TcIJ(1, 2), pc = st.mix.PcIJ(1, 2);
    const double expected = PitzerCurlReduced(0.9 * tc / T, 0.055) * kR * tc / pc;
    EXPECT_NEAR(st.work.VirialB(1, 2), expected, 1e-9);
    EXPECT_EQ(st.work.VirialB(2, 1), st.work.VirialB(1, 2));
    EXPECT_NEAR(st.work.VirialB(1, 1), PitzerCurlReduced(190.56 / T, 0.011) * kR * 190.56 / 4599.0,
                1e-6);

    // k = a + b/T + c ln T + d (T - 273.15) from Par(7,i,j), Par(8,i,j),
    // Par(7,j,i), Par(8,j,i): 0.02 + 5.6/280 + 0.01 ln 280 + 0.001*6.85.
    st.models.BinaryParams(7, 1, 2) = 0.02;
    st.models.BinaryParams(8, 1, 2) = 5.6;
    st.models.BinaryParams(7, 2, 1) = 0.01;
    st.models.BinaryParams(8, 2, 1) = 0.001;
    const double k = 0.02 + 0.02 + 0.01 * std::log(280.0) + 0.001 * 6.85;
    VirialPitzerCurl(st, T, st.mix.OmegaIJ, st.work.VirialB, status);
    EXPECT_NEAR(st.work.VirialB(1, 2), PitzerCurlReduced((1 - k) * tc / T, 0.055) * kR * tc / pc,
                1e-9);
}

// "Virialgleichung ohne kij": whatever slots 7 and 8 hold, k = 0, so every
// B is the plain Pitzer-Curl value; vapour model 2 uses the slots.
TEST(VirialPitzerCurl, VapourModelOneHasNoKij) {
    ThermoState st = Mixture({kMethaneCritical, kEthaneCritical});
    short status = 0;
    CrossCriticalConstants(st, 2, st.mix.TcIJ, st.mix.PcIJ, st.mix.OmegaIJ, status);
    const double T = 280.0;
    for (const int k : {7, 8}) {
        st.models.BinaryParams(k, 1, 2) = 0.1;
        st.models.BinaryParams(k, 2, 1) = 0.001;
        st.models.BinaryParams(k, 1, 1) = 0.05;
    }
    const double tc = st.mix.TcIJ(1, 2), pc = st.mix.PcIJ(1, 2);
    const double plain12 = PitzerCurlReduced(tc / T, 0.055) * kR * tc / pc;
    const double plain11 = PitzerCurlReduced(190.56 / T, 0.011) * kR * 190.56 / 4599.0;
    st.models.VapourModel = common::kVirialWithoutKij;
    VirialPitzerCurl(st, T, st.mix.OmegaIJ, st.work.VirialB, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(st.work.VirialB(1, 2), plain12, 1e-9);
    EXPECT_NEAR(st.work.VirialB(1, 1), plain11, 1e-6);
    st.models.VapourModel = common::kVirialWithKij;
    VirialPitzerCurl(st, T, st.mix.OmegaIJ, st.work.VirialB, status);
    EXPECT_GT(std::fabs(st.work.VirialB(1, 2) - plain12), 1e-3);
}

TEST(VirialPitzerCurl, UndefinedPairsGiveStatusNotInfinity) {
    ThermoState st = Mixture({kMethaneCritical, kEthaneCritical});
    short status = 0;
    CrossCriticalConstants(st, 2, st.mix.TcIJ, st.mix.PcIJ, st.mix.OmegaIJ, status);
    st.models.BinaryParams(7, 1, 2) = 1.0;  // k(ij) = 1: pc' = 0
    VirialPitzerCurl(st, 300.0, st.mix.OmegaIJ, st.work.VirialB, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(st.work.VirialB(1, 2), 0.0);
    EXPECT_LT(st.work.VirialB(1, 1), 0.0);  // the other pairs are computed

    ThermoState noCross = Mixture({kMethaneCritical, kEthaneCritical});  // cross constants never formed
    VirialPitzerCurl(noCross, 300.0, noCross.mix.OmegaIJ, noCross.work.VirialB, status);
    EXPECT_EQ(status, -1);
    VirialPitzerCurl(st, 0.0, st.mix.OmegaIJ, st.work.VirialB, status);
    EXPECT_EQ(status, -1);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) EXPECT_TRUE(std::isfinite(st.work.VirialB(i, j)));
}
