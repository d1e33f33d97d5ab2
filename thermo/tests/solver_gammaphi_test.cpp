// Bubble and dew points, flashes and the azeotrope search in the gamma-phi
// concept.
#include <gtest/gtest.h>

#include <cmath>

#include "common/testsupport/nrtl.h"
#include "gemodel_support.h"
#include "solver_test_support.h"
#include "thermo/properties/pureprops.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;
using namespace solvertest;

namespace {

// Ethanol (1) / water (2), NRTL with the constant parameters tau12 = -0.178,
// tau21 = 1.963, alpha = 0.2974 of Gmehling, Kolbe, Kleiber, Rarey,
// "Chemical Thermodynamics for Process Simulation", worked problem P05.01.
ThermoState EthanolWater() {
    ThermoState st = MakeGammaPhi({kEthanol, kWater}, 2);
    gemodel_test::SetPairParameter(st, 1, 1, 2, -0.178);
    gemodel_test::SetPairParameter(st, 2, 1, 2, 1.963);
    gemodel_test::SetPairParameter(st, 3, 1, 2, 0.2974);
    return st;
}

constexpr double kRCal = 1.98584;  // cal/(mol K)

// Binary NRTL activity coefficients (Renon, Prausnitz 1968) of acetone (1) /
// water (2) with the parameters of AcetoneWaterNrtl, written out here.
void NrtlBinary(double x1, double T, double& g1, double& g2) {
    const auto g = testsupport::NrtlBinary(x1, kAcetoneWaterDg12 / (kRCal * T),
                                           kAcetoneWaterDg21 / (kRCal * T), kAcetoneWaterAlpha);
    g1 = g.g1;
    g2 = g.g2;
}

// Dew liquid of y1 at T with ideal vapour: root of
// x1 g1 p01 (1 - y1) = y1 x2 g2 p02 by bisection (it is the only one here);
// p = x1 g1 p01 + x2 g2 p02.
double DewByHand(double y1, double T, double p01, double p02, double& p) {
    auto f = [&](double x1) {
        double g1, g2;
        NrtlBinary(x1, T, g1, g2);
        return x1 * g1 * p01 * (1 - y1) - y1 * (1 - x1) * g2 * p02;
    };
    double lo = 1e-9, hi = 1 - 1e-9;
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (lo + hi);
        (f(lo) < 0) == (f(m) < 0) ? lo = m : hi = m;
    }
    double g1, g2;
    NrtlBinary(lo, T, g1, g2);
    p = lo * g1 * p01 + (1 - lo) * g2 * p02;
    return lo;
}

// Largest |x_i gamma_i P0_i / p - y_i| with the vapour pressures the engine
// holds and the activity coefficients above.
double DewResidual(const ThermoState& st, double T, double p, double y1) {
    const double x1 = st.work.LiquidComposition[1];
    double g1, g2;
    NrtlBinary(x1, T, g1, g2);
    return std::max(std::fabs(x1 * g1 * st.work.P0[1] / p - y1),
                    std::fabs((1 - x1) * g2 * st.work.P0[2] / p - (1 - y1)));
}

}  // namespace

// Raoult's law for benzene (1) / toluene (2) at 101.325 kPa. Hand calculation
// (bisection on x1 p1(T) + x2 p2(T) = p with the Antoine constants):
//   x1 = 1: 353.250 K; x1 = 0.5: 365.262 K, y1 = 0.71363; x1 = 0.3: 371.607 K;
//   x1 = 0: 383.775 K. Bubble pressure at 360 K, x1 = 0.4: 79.0244 kPa.
//   Dew at 101.325 kPa, y1 = 0.5: 371.923 K with x1 = 0.29093;
//   dew pressure at 360 K, y1 = 0.4: 64.5792 kPa.
TEST(GammaPhiBubbleDew, RaoultBenzeneTolueneAgainstHandCalculation) {
    ThermoState st = MakeGammaPhi({kBenzene, kToluene}, 0);
    struct Case {
        double x1, T, y1;
    };
    for (const Case& c : {Case{0.5, 365.2617, 0.71363}, Case{0.3, 371.6065, 0.51115},
                          Case{1.0, 353.2500, 1.0}, Case{0.0, 383.7753, 0.0}}) {
        SCOPED_TRACE(c.x1);
        const double T = BubbleT(st, kAtm, Vec({c.x1, 1 - c.x1}));
        EXPECT_NEAR(T, c.T, 2e-3);
        EXPECT_NEAR(st.work.VapourComposition[1], c.y1, 1e-4);
        // With a start temperature the same point comes back.
        EXPECT_NEAR(BubbleT(st, kAtm, Vec({c.x1, 1 - c.x1}), 350.0), c.T, 2e-3);
    }
    EXPECT_NEAR(BubbleP(st, 360.0, Vec({0.4, 0.6})), 79.0244, 1e-3);
    EXPECT_NEAR(st.work.KValues[1] * 0.4 + st.work.KValues[2] * 0.6, 1.0, 1e-5);

    EXPECT_NEAR(DewPointT(st, kAtm, Vec({0.5, 0.5}), 0), 371.9228, 2e-3);
    EXPECT_NEAR(st.work.LiquidComposition[1], 0.29093, 1e-4);
    short status = 0, warn = 0;
    SetPurePropsAtT(st, 360.0, status, warn);
    EXPECT_NEAR(DewPointP(st, 360.0, Vec({0.4, 0.6})), 64.5792, 64.5792 * 1e-4);
}

TEST(GammaPhiBubbleDew, FailuresGiveZero) {
    ThermoState st = MakeGammaPhi({kBenzene, kToluene}, 0);
    // No pressure, and no bubble pressure at or above the largest Tc.
    EXPECT_EQ(BubbleT(st, 0.0, Vec({0.5, 0.5})), 0.0);
    EXPECT_EQ(BubbleP(st, 0.0, Vec({0.5, 0.5})), 0.0);
    EXPECT_EQ(BubbleP(st, 600.0, Vec({0.5, 0.5})), 0.0);
    // A component without a vapour pressure: the dew pressure has none.
    short status = 0, warn = 0;
    SetPurePropsAtT(st, 360.0, status, warn);
    st.work.P0[2] = 0;
    EXPECT_EQ(DewPointP(st, 360.0, Vec({0.4, 0.6})), 0.0f);
}

// K-values in the phi-phi concept are 1 without any activity model; a
// component without vapour pressure under a real-gas vapour fails.
TEST(GammaPhiKValues, ConceptAndVapourModelEdges) {
    ThermoState st = MakeGammaPhi({kBenzene, kToluene}, 0, 1);
    short status = 0, warn = 0;
    SetPurePropsAtT(st, 360.0, status, warn);
    std::vector<double> y(5, 9.0);
    st.work.P0[2] = 0;
    CalcKValues(st, 360.0, kAtm, st.work.VirialB, Vec({0.4, 0.6}), st.work.Gamma, st.work.PhiV,
                st.work.VapourCorr, st.work.KValues, y, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(y.size(), 3u);  // re-dimensioned to 1..n

    st.models.PhiPhiConcept = kTrue;
    st.models.GEModel = 99;  // never called in phi-phi
    CalcKValues(st, 360.0, kAtm, st.work.VirialB, Vec({0.4, 0.6}), st.work.Gamma, st.work.PhiV,
                st.work.VapourCorr, st.work.KValues, y, status);
    EXPECT_EQ(status, 0);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(st.work.KValues[i], 1.0);
        EXPECT_EQ(st.work.Gamma[i], 1.0);
        EXPECT_EQ(st.work.VapourCorr[i], 1.0);
    }
    EXPECT_EQ(y[1], 0.4);
}

// A cubic vapour model in the gamma-phi concept mixes the vapour with
// kappa = 0: the activity-model parameters in BinaryParams do not change the
// vapour fugacity coefficients. Ideal-solution check: for a vapour of two
// identical components every phi equals the pure-component phi.
TEST(GammaPhiKValues, CubicVapourIgnoresActivityParameters) {
    ThermoState st = MakeGammaPhi({kEthanol, kWater}, 2, 5);
    AllocPureEosArrays(st);
    AllocBinaryEosArrays(st);
    short err = 0;
    SetPureEosConstants(st, 5, err);
    ASSERT_EQ(err, 0);
    const std::vector<double> y = Vec({0.6, 0.4});
    std::vector<double> phiPlain, phiWithParams;
    double V = 0;
    short status = 0;
    CalcVapourPhi(st, 360.0, kAtm, st.work.VirialB, y, phiPlain, V, status);
    ASSERT_EQ(status, 0);
    gemodel_test::SetPairParameter(st, 1, 1, 2, -0.178);
    gemodel_test::SetPairParameter(st, 2, 1, 2, 1.963);
    CalcVapourPhi(st, 360.0, kAtm, st.work.VirialB, y, phiWithParams, V, status);
    ASSERT_EQ(status, 0);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(phiPlain[i], phiWithParams[i]);
        EXPECT_GT(phiPlain[i], 0.9);  // a near-ideal vapour at 1 atm
        EXPECT_LT(phiPlain[i], 1.0);
    }
    EXPECT_EQ(st.models.BinaryParams(1, 1, 2), -0.178);  // the table is back in place
}

// Flash consistency: eta = 0 is the bubble point, eta = 1 the dew point of
// the same feed; the T and p flashes invert each other and the isothermal
// flash; every result closes the material balance.
TEST(GammaPhiFlash, ConsistencyAndMaterialBalance) {
    ThermoState st = EthanolWater();
    const std::vector<double> z = Vec({0.3, 0.7});
    const int n = 2;

    // eta = 0 at 101.325 kPa: the bubble temperature of the feed.
    double tStart = 0;
    const std::vector<double> yStart(3, 0.0);
    const double Tb = BubbleT(st, kAtm, z);
    ASSERT_GT(Tb, 0);
    const float T0 = CalcTFromPEta(st, kAtm, 0.0, z, tStart, yStart);
    EXPECT_NEAR(T0, Tb, 1e-3);
    // eta = 1: the dew temperature, the vapour equals the feed.
    const float T1 = CalcTFromPEta(st, kAtm, 1.0, z, tStart, yStart);
    const double Td = DewPointT(st, kAtm, z, 0);
    EXPECT_NEAR(T1, Td, 2e-3);
    EXPECT_NEAR(st.work.VapourComposition[1], 0.3, 1e-6);
    EXPECT_GT(T1, T0);

    // Pressure flash at the bubble and dew temperatures gives back 1 atm.
    EXPECT_NEAR(CalcPFromTEta(st, Tb, 0.0, z), kAtm, 1e-3);
    EXPECT_NEAR(CalcPFromTEta(st, T1, 1.0, z), kAtm, 2e-2);

    for (double eta : {0.2, 0.5, 0.8}) {
        SCOPED_TRACE(eta);
        const float T = CalcTFromPEta(st, kAtm, eta, z, tStart, yStart);
        ASSERT_GT(T, 0);
        const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
        EXPECT_NEAR(Sum(x, n), 1.0, 1e-12);
        EXPECT_NEAR(Sum(y, n), 1.0, 1e-12);
        EXPECT_LT(BalanceError(z, x, y, eta, n), 1e-9);
        const float p = CalcPFromTEta(st, T, eta, z);
        EXPECT_NEAR(p, kAtm, 1e-3);
        EXPECT_LT(BalanceError(z, st.work.LiquidComposition, st.work.VapourComposition, eta, n),
                  1e-9);
        const float e = CalcEtaFromTP(st, T, kAtm, z);
        EXPECT_NEAR(e, eta, 1e-4);
        // eta comes back as a 32-bit number: check the balance on the line
        // through x and y, and that the line passes the feed.
        const std::vector<double>& xf = st.work.LiquidComposition;
        const std::vector<double>& yf = st.work.VapourComposition;
        double num = 0, den = 0;
        for (int i = 1; i <= n; ++i) {
            num += (z[i] - xf[i]) * (yf[i] - xf[i]);
            den += (yf[i] - xf[i]) * (yf[i] - xf[i]);
        }
        const double etaLine = num / den;
        EXPECT_NEAR(etaLine, e, 1e-6);
        EXPECT_LT(BalanceError(z, xf, yf, etaLine, n), 1e-9);
    }
    // Outside the two-phase range there is no fraction.
    EXPECT_EQ(CalcEtaFromTP(st, Tb - 5, kAtm, z), -1.0f);
    EXPECT_EQ(CalcEtaFromTP(st, Td + 5, kAtm, z), -1.0f);
}

// An ideal mixture has no azeotrope: 99 scan points, False.
TEST(GammaPhiAzeotrope, IdealMixtureHasNone) {
    ThermoState st = MakeGammaPhi({kBenzene, kToluene}, 0);
    double xAz = 0;
    short kind = 5, status = 0;
    int messages = 0;
    const MessageSink sink = [&](std::string_view, std::string_view) { ++messages; };
    EXPECT_FALSE(IsBinaerAzeotrop(st, 2, sink, 0, kAtm, xAz, kind, status));
    EXPECT_GE(xAz, 0.999);  // the scan left 0..1 after x2 = 0.99
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(messages, 0);
    EXPECT_FALSE(IsBinaerAzeotrop(st, 1, sink, 360.0, 0, xAz, kind, status));
}

// Ethanol / water at 101.325 kPa: minimum-boiling (pressure-maximum)
// azeotrope at 351.3 K with x(ethanol) = 0.894 (Gmehling, Menke, Krafczyk,
// Fischer, "Azeotropic Data", Wiley-VCH 2004). Wilson with the constant
// Lambda12 = 0.154, Lambda21 = 0.888 of the same worked problem P05.01.
TEST(GammaPhiAzeotrope, EthanolWaterPublished) {
    ThermoState st = MakeGammaPhi({kEthanol, kWater}, 1);
    gemodel_test::SetPairParameter(st, 1, 1, 2, 0.154);
    gemodel_test::SetPairParameter(st, 2, 1, 2, 0.888);
    double xAz = 0;
    short kind = 5, status = 0;
    ASSERT_TRUE(IsBinaerAzeotrop(st, 2, nullptr, 0, kAtm, xAz, kind, status));
    EXPECT_EQ(kind, -1);
    EXPECT_NEAR(1 - xAz, 0.894, 0.01);
    const double T = BubbleT(st, kAtm, Vec({1 - xAz, xAz}));
    EXPECT_NEAR(T, 351.3, 0.3);
    EXPECT_NEAR(st.work.VapourComposition[1], 1 - xAz, 1e-4);
}

// Symmetric Redlich-Kister liquids gE/RT = A x1 x2 with a vapour pressure
// ratio r = p1/p2 (same Antoine B and C, A of component 1 raised by lg r):
// L = ln(K1/K2) = A (x2 - x1) + ln r vanishes at x2 = (1 - ln r/A)/2, a
// pressure maximum for A > 0 and a minimum for A < 0.
//  - r = 1: x2 = 0.5 exactly, the 50th scan point. With |A| = 0.05 the
//    last bits of x1 and x2 there no longer reach gamma, so L is exactly 0:
//    that point is the root itself (no division by it, no refinement).
//  - ln r = 0.99 A: x2 = 0.005, where one step of 0.02 towards component 1
//    would leave 0..1; the classification steps towards component 2.
TEST(GammaPhiAzeotrope, RootOnAScanPointAndNearThePureComponent) {
    struct Case {
        double A, lnR;
        int mode;  // 1 isotherm at 350 K, 2 isobar at 1 atm
        double x2;
        short kind;
    };
    const Case cases[] = {
        {0.05, 0.0, 1, 0.5, -1},
        {0.05, 0.0, 2, 0.5, -1},
        {-0.05, 0.0, 1, 0.5, 0},
        {-0.05, 0.0, 2, 0.5, 0},
        {1.0, 0.99, 1, 0.005, -1},
        {-1.0, -0.99, 1, 0.005, 0},
        {1.0, 1.0 - 2 * 0.015, 1, 0.015, -1},
    };
    for (const Case& c : cases) {
        ThermoState st = MakeGammaPhi({kBenzene, kBenzene}, 4);
        st.mix.AntoineLowCoeffs[1].A += static_cast<float>(c.lnR / std::log(10.0));
        gemodel_test::SetPairParameter(st, 1, 1, 2, c.A);
        double xAz = -1;
        short kind = 5, status = 0;
        int messages = 0;
        const MessageSink sink = [&](std::string_view, std::string_view) { ++messages; };
        ASSERT_TRUE(IsBinaerAzeotrop(st, c.mode, sink, 350.0, kAtm, xAz, kind, status))
            << c.A << " " << c.lnR << " mode " << c.mode;
        // The float Antoine constant moves the root by far less than 1e-6.
        EXPECT_NEAR(xAz, c.x2, c.lnR == 0 ? 1e-12 : 2e-6) << c.A << " mode " << c.mode;
        EXPECT_EQ(kind, c.kind) << c.A << " " << c.lnR << " mode " << c.mode;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(messages, 0);
        // The classification point stayed a mixture.
        for (int i = 1; i <= 2; ++i) {
            EXPECT_GE(st.work.BinaryX[i], 0.0) << c.A << " " << c.lnR;
            EXPECT_LE(st.work.BinaryX[i], 1.0) << c.A << " " << c.lnR;
        }
    }
}

// Two identical components (benzene) with gE/RT = 2.8 x1 x2: the liquid
// x2 = 0.09 boils where p0(T) (x1 exp(2.8 x2^2) + x2 exp(2.8 x1^2)) = 1 atm;
// p0 = 101.325/S solved for T with the Antoine constants. From any start
// the result is that temperature or 0, never the temperature at which a
// short step happened to end far from the root (start 250 K did that).
TEST(GammaPhiBubbleDew, FarStartGivesTheBubblePointOrNone) {
    ThermoState st = MakeGammaPhi({kBenzene, kBenzene}, 4);
    const double A = 2.8, x2 = 0.09, x1 = 1 - x2;
    gemodel_test::SetPairParameter(st, 1, 1, 2, A);
    const double S = x1 * std::exp(A * x2 * x2) + x2 * std::exp(A * x1 * x1);
    const double Tref =
        kBenzene.B / (kBenzene.A - kLgMmHgToKPa - std::log10(kAtm / S)) - kBenzene.C + 273.15;
    const auto x = Vec({x1, x2});
    EXPECT_NEAR(BubbleT(st, kAtm, x), Tref, 2e-3);
    for (const double start : {230.0, 250.0, 270.0, 300.0, 330.0, 360.0, 420.0}) {
        const double T = BubbleT(st, kAtm, x, start);
        if (T != 0) {
            EXPECT_NEAR(T, Tref, 2e-3) << "start " << start;
        }
    }
}

// In acetone / water the substitution of the dew liquid converges slowly;
// the sum criterion alone stopped with x1 = 0.248 for y1 = 0.8 at 333.15 K
// (p looked converged) against 0.2395. The liquid must satisfy
// x_i gamma_i P0_i = y_i p to 1e-6. Dew temperatures at 101.325 kPa by the
// same hand calculation, bisecting on T until p = 101.325 kPa.
TEST(GammaPhiBubbleDew, DewLiquidOfAStronglyNonIdealPairIsConverged) {
    ThermoState st = AcetoneWaterNrtl();
    const double T = 333.15;
    for (double y1 : {0.2, 0.6, 0.8, 0.9, 0.95}) {
        SCOPED_TRACE(y1);
        double pRef = 0;
        const double xRef = DewByHand(y1, T, AntoineKPa(kAcetone, T), AntoineKPa(kWater, T), pRef);
        short status = 0, warn = 0;
        SetPurePropsAtT(st, T, status, warn);
        const float p = DewPointP(st, T, Vec({y1, 1 - y1}));
        // The engine keeps the Antoine constants and P0 in 32 bits.
        EXPECT_NEAR(p, pRef, 1e-5 * pRef);
        EXPECT_NEAR(st.work.LiquidComposition[1], xRef, 2e-5);
        EXPECT_LT(DewResidual(st, T, p, y1), 1e-6);

        double lo = 320, hi = 380, xT = 0;
        for (int i = 0; i < 100; ++i) {
            const double m = 0.5 * (lo + hi);
            double pm = 0;
            xT = DewByHand(y1, m, AntoineKPa(kAcetone, m), AntoineKPa(kWater, m), pm);
            (pm < kAtm ? lo : hi) = m;
        }
        for (double start : {0.0, 340.0}) {
            SCOPED_TRACE(start);
            const float Td = DewPointT(st, kAtm, Vec({y1, 1 - y1}), start);
            EXPECT_NEAR(Td, lo, 2e-4);
            EXPECT_NEAR(st.work.LiquidComposition[1], xT, 2e-5);
            // P0 belongs to the returned temperature.
            EXPECT_LT(DewResidual(st, Td, kAtm, y1), 1e-6);
        }
    }
}
