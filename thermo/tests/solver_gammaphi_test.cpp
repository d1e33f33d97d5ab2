// Bubble and dew points, flashes and the azeotrope search in the gamma-phi
// concept.
#include <gtest/gtest.h>

#include <cmath>

#include "common/testsupport/nrtl.h"
#include "gemodel_support.h"
#include "solver_test_support.h"
#include "thermo/properties/pureprops.h"
#include "thermo/solvers/diagramkinds.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;
using namespace solvertest;

namespace {

// Ethanol (1) / water (2), NRTL with the constant parameters tau12 = -0.178,
// tau21 = 1.963, alpha = 0.2974 of Gmehling, Kolbe, Kleiber, Rarey,
// "Chemical Thermodynamics for Process Simulation", worked problem P05.01.
ThermoState EthanolWater() {
    ThermoState st = MakeGammaPhi({kEthanol, kWater}, common::kNrtl);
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
    ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kIdealLiquid);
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
    ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kIdealLiquid);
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
    ThermoState st =
        MakeGammaPhi({kBenzene, kToluene}, common::kIdealLiquid, common::kVirialWithoutKij);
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
    short err = 0;
    ThermoState st = solvertest::MakeGammaPhiCubicVapour({kEthanol, kWater}, 2, 5, err);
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
    ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kIdealLiquid);
    double xAz = 0;
    short kind = 5, status = 0;
    int messages = 0;
    const MessageSink sink = [&](std::string_view, std::string_view) { ++messages; };
    EXPECT_FALSE(IsBinaerAzeotrop(st, kIsobar, sink, 0, kAtm, xAz, kind, status));
    EXPECT_GE(xAz, 0.999);  // the scan left 0..1 after x2 = 0.99
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(messages, 0);
    EXPECT_FALSE(IsBinaerAzeotrop(st, kIsotherm, sink, 360.0, 0, xAz, kind, status));
}

// Ethanol / water at 101.325 kPa: minimum-boiling (pressure-maximum)
// azeotrope at 351.3 K with x(ethanol) = 0.894 (Gmehling, Menke, Krafczyk,
// Fischer, "Azeotropic Data", Wiley-VCH 2004). Wilson with the constant
// Lambda12 = 0.154, Lambda21 = 0.888 of the same worked problem P05.01.
TEST(GammaPhiAzeotrope, EthanolWaterPublished) {
    ThermoState st = MakeGammaPhi({kEthanol, kWater}, common::kWilson);
    gemodel_test::SetPairParameter(st, 1, 1, 2, 0.154);
    gemodel_test::SetPairParameter(st, 2, 1, 2, 0.888);
    double xAz = 0;
    short kind = 5, status = 0;
    ASSERT_TRUE(IsBinaerAzeotrop(st, kIsobar, nullptr, 0, kAtm, xAz, kind, status));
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
        int mode;  // isotherm at 350 K, isobar at 1 atm
        double x2;
        short kind;
    };
    const Case cases[] = {
        {0.05, 0.0, kIsotherm, 0.5, -1},
        {0.05, 0.0, kIsobar, 0.5, -1},
        {-0.05, 0.0, kIsotherm, 0.5, 0},
        {-0.05, 0.0, kIsobar, 0.5, 0},
        {1.0, 0.99, kIsotherm, 0.005, -1},
        {-1.0, -0.99, kIsotherm, 0.005, 0},
        {1.0, 1.0 - 2 * 0.015, kIsotherm, 0.015, -1},
    };
    for (const Case& c : cases) {
        ThermoState st = MakeGammaPhi({kBenzene, kBenzene}, common::kRedlichKister);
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
    ThermoState st = MakeGammaPhi({kBenzene, kBenzene}, common::kRedlichKister);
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

namespace {

enum FlashModel {
    kAcetoneWaterNrtl,
    kAcetoneWaterWilson,
    kEthanolWaterNrtl,
    kEthanolWaterWilson,
    kBenzeneTolueneIdeal,
    kAcetoneWaterRK,
    kAcetoneWaterUniquac,
    kAcetoneEthanolWaterNrtl,
};

// The liquid models of the flash table below, ideal vapour. Parameters
// where no source is named are sets of this test, of realistic size.
ThermoState FlashModelState(FlashModel m) {
    switch (m) {
        case kAcetoneWaterNrtl:
            return AcetoneWaterNrtl();
        case kAcetoneWaterWilson: {
            ThermoState st = MakeGammaPhi({kAcetone, kWater}, common::kWilson);
            gemodel_test::SetPairParameter(st, 1, 1, 2, 0.1);   // Lambda12
            gemodel_test::SetPairParameter(st, 2, 1, 2, 0.45);  // Lambda21
            return st;
        }
        case kEthanolWaterNrtl:
            return EthanolWater();
        case kEthanolWaterWilson: {
            ThermoState st = MakeGammaPhi({kEthanol, kWater}, common::kWilson);
            gemodel_test::SetPairParameter(st, 1, 1, 2, 0.154);
            gemodel_test::SetPairParameter(st, 2, 1, 2, 0.888);
            return st;
        }
        case kBenzeneTolueneIdeal:
            return MakeGammaPhi({kBenzene, kToluene}, common::kIdealLiquid);
        case kAcetoneWaterRK: {
            // gE/RT = x1 x2 (A + B (x1 - x2)), A = 1.8, B = 0.3
            ThermoState st = MakeGammaPhi({kAcetone, kWater}, common::kRedlichKister);
            gemodel_test::SetPairParameter(st, 1, 1, 2, 1.8);
            gemodel_test::SetPairParameter(st, 2, 1, 2, 0.3);
            return st;
        }
        case kAcetoneWaterUniquac: {
            // r, q of Abrams and Prausnitz; du12 = 530.99, du21 = -100.71 cal/mol
            ThermoState st = MakeGammaPhi({kAcetone, kWater}, common::kUniquac);
            st.models.UniquacUnit = 1;
            solvertest::SetUniquacRQ(st, {solvertest::kAcetoneRQ, solvertest::kWaterRQ});
            gemodel_test::SetPairParameter(st, 1, 1, 2, 530.99);
            gemodel_test::SetPairParameter(st, 2, 1, 2, -100.71);
            return st;
        }
        case kAcetoneEthanolWaterNrtl:
            break;
    }
    // Acetone (1) / ethanol (2) / water (3), NRTL in cal/mol: dg12 = 150,
    // dg21 = 200, alpha 0.3; acetone / water as AcetoneWaterNrtl; dg23 =
    // -100, dg32 = 1300, alpha 0.3.
    ThermoState st = MakeGammaPhi({kAcetone, kEthanol, kWater}, common::kNrtl);
    st.models.NrtlUnit = 1;
    auto pair = [&](int i, int j, double dij, double dji, double alpha) {
        gemodel_test::SetPairParameter(st, 1, i, j, dij);
        gemodel_test::SetPairParameter(st, 2, i, j, dji);
        gemodel_test::SetPairParameter(st, 3, i, j, alpha);
    };
    pair(1, 2, 150, 200, 0.3);
    pair(1, 3, kAcetoneWaterDg12, kAcetoneWaterDg21, kAcetoneWaterAlpha);
    pair(2, 3, -100, 1300, 0.3);
    return st;
}

}  // namespace

// The temperature of a vaporised fraction near the dew point: the secant on
// T stopped while the liquid still moved (acetone / water, z1 = 0.8, eta
// 0.999: x1 off by 7e-3; the pressure at eta 1 by 4e-5). The liquid must be
// the equilibrium one for every liquid model, binary and ternary. Reference: a 40-digit Newton solution
// of the same equations (K_i = p0_i gamma_i / p with the 32-bit Antoine
// constants, x_i (1 - eta) + eta K_i x_i = z_i, sum K x = 1), followed in
// eta from the bubble point.
TEST(GammaPhiFlash, TemperatureOfAVaporisedFractionHasTheEquilibriumLiquid) {
    struct Case {
        FlashModel model;
        double z[3], eta, T, x[3];
    };
    const Case cases[] = {
        {kAcetoneWaterNrtl, {0.8, 0.2, 0}, 0.5, 331.56315368724, {0.72201935708388, 0.27798064291612, 0}},
        {kAcetoneWaterNrtl, {0.8, 0.2, 0}, 0.9, 333.80529391105, {0.49567797545871, 0.50432202454129, 0}},
        {kAcetoneWaterNrtl, {0.8, 0.2, 0}, 0.99, 335.82813406535, {0.31173009470984, 0.68826990529016, 0}},
        {kAcetoneWaterNrtl, {0.8, 0.2, 0}, 0.999, 336.1715851207, {0.28525435915242, 0.71474564084758, 0}},
        {kAcetoneWaterNrtl, {0.8, 0.2, 0}, 1, 336.21210092903, {0.28227980377576, 0.71772019622424, 0}},
        {kAcetoneWaterNrtl, {0.3, 0.7, 0}, 0.5, 352.45239609104, {0.038644609504098, 0.9613553904959, 0}},
        {kAcetoneWaterNrtl, {0.3, 0.7, 0}, 0.9, 362.63763150405, {0.014850847543687, 0.98514915245631, 0}},
        {kAcetoneWaterNrtl, {0.3, 0.7, 0}, 0.99, 363.70227620045, {0.013047789733909, 0.98695221026609, 0}},
        {kAcetoneWaterNrtl, {0.3, 0.7, 0}, 0.999, 363.79705887569, {0.012891428355578, 0.98710857164442, 0}},
        {kAcetoneWaterNrtl, {0.3, 0.7, 0}, 1, 363.80747355134, {0.012874287490734, 0.98712571250927, 0}},
        {kAcetoneWaterWilson, {0.8, 0.2, 0}, 0.5, 331.26236622967, {0.72780571656516, 0.27219428343484, 0}},
        {kAcetoneWaterWilson, {0.8, 0.2, 0}, 0.9, 333.07593859032, {0.50650247025392, 0.49349752974608, 0}},
        {kAcetoneWaterWilson, {0.8, 0.2, 0}, 0.99, 334.98443941786, {0.27767288914777, 0.72232711085223, 0}},
        {kAcetoneWaterWilson, {0.8, 0.2, 0}, 0.999, 335.36714915302, {0.24304617898189, 0.75695382101811, 0}},
        {kAcetoneWaterWilson, {0.8, 0.2, 0}, 1, 335.41305899882, {0.23927022199652, 0.76072977800348, 0}},
        {kAcetoneWaterWilson, {0.3, 0.7, 0}, 0.5, 351.33006684173, {0.024477352193146, 0.97552264780685, 0}},
        {kAcetoneWaterWilson, {0.3, 0.7, 0}, 0.9, 362.43675675037, {0.0080189941070789, 0.99198100589292, 0}},
        {kAcetoneWaterWilson, {0.3, 0.7, 0}, 0.99, 363.54575985256, {0.0069637734888673, 0.99303622651113, 0}},
        {kAcetoneWaterWilson, {0.3, 0.7, 0}, 0.999, 363.64415231359, {0.0068733789161597, 0.99312662108384, 0}},
        {kAcetoneWaterWilson, {0.3, 0.7, 0}, 1, 363.65496036544, {0.0068634802782296, 0.99313651972177, 0}},
        {kEthanolWaterNrtl, {0.3, 0.7, 0}, 0.5, 358.12045333427, {0.12060756236332, 0.87939243763668, 0}},
        {kEthanolWaterNrtl, {0.3, 0.7, 0}, 0.9, 363.48852465616, {0.046768296825194, 0.95323170317481, 0}},
        {kEthanolWaterNrtl, {0.3, 0.7, 0}, 0.99, 364.33728674428, {0.040292813104347, 0.95970718689565, 0}},
        {kEthanolWaterNrtl, {0.3, 0.7, 0}, 0.999, 364.41497314515, {0.039736969191534, 0.96026303080847, 0}},
        {kEthanolWaterNrtl, {0.3, 0.7, 0}, 1, 364.42352947068, {0.039676100985055, 0.96032389901494, 0}},
        {kEthanolWaterNrtl, {0.8, 0.2, 0}, 0.5, 351.53682444211, {0.78874191221956, 0.21125808778044, 0}},
        {kEthanolWaterNrtl, {0.8, 0.2, 0}, 0.9, 351.57050440385, {0.77660334140581, 0.22339665859419, 0}},
        {kEthanolWaterNrtl, {0.8, 0.2, 0}, 0.99, 351.58020393966, {0.77328688100639, 0.22671311899361, 0}},
        {kEthanolWaterNrtl, {0.8, 0.2, 0}, 0.999, 351.58123041511, {0.77294008535364, 0.22705991464636, 0}},
        {kEthanolWaterNrtl, {0.8, 0.2, 0}, 1, 351.58134514361, {0.77290137259298, 0.22709862740702, 0}},
        {kEthanolWaterWilson, {0.3, 0.7, 0}, 0.5, 358.11344469968, {0.12461009893995, 0.87538990106005, 0}},
        {kEthanolWaterWilson, {0.3, 0.7, 0}, 0.9, 363.32560617221, {0.043068619529581, 0.95693138047042, 0}},
        {kEthanolWaterWilson, {0.3, 0.7, 0}, 0.99, 364.19827540545, {0.036408179328762, 0.96359182067124, 0}},
        {kEthanolWaterWilson, {0.3, 0.7, 0}, 0.999, 364.27822174307, {0.035846355421163, 0.96415364457884, 0}},
        {kEthanolWaterWilson, {0.3, 0.7, 0}, 1, 364.28702723382, {0.035784930308765, 0.96421506969123, 0}},
        {kBenzeneTolueneIdeal, {0.5, 0.5, 0}, 0.5, 368.63662652643, {0.3891566884035, 0.6108433115965, 0}},
        {kBenzeneTolueneIdeal, {0.5, 0.5, 0}, 0.9, 371.31631553276, {0.3083929642404, 0.6916070357596, 0}},
        {kBenzeneTolueneIdeal, {0.5, 0.5, 0}, 0.99, 371.86361382251, {0.29262209360701, 0.70737790639299, 0}},
        {kBenzeneTolueneIdeal, {0.5, 0.5, 0}, 0.999, 371.91689969551, {0.29109919936749, 0.70890080063251, 0}},
        {kBenzeneTolueneIdeal, {0.5, 0.5, 0}, 1, 371.92280376409, {0.29093059922409, 0.70906940077591, 0}},
        {kAcetoneWaterRK, {0.8, 0.2, 0}, 0.5, 329.8043508713, {0.7172831122929, 0.2827168877071, 0}},
        {kAcetoneWaterRK, {0.8, 0.2, 0}, 0.9, 332.42439061959, {0.32205408434101, 0.67794591565899, 0}},
        {kAcetoneWaterRK, {0.8, 0.2, 0}, 0.99, 336.94034311816, {0.20852681517049, 0.79147318482951, 0}},
        {kAcetoneWaterRK, {0.8, 0.2, 0}, 0.999, 337.42023306358, {0.20078972808185, 0.79921027191815, 0}},
        {kAcetoneWaterRK, {0.8, 0.2, 0}, 1, 337.47332003841, {0.19996203921176, 0.80003796078824, 0}},
        {kAcetoneWaterUniquac, {0.8, 0.2, 0}, 0.5, 332.74147902664, {0.71850525589205, 0.28149474410795, 0}},
        {kAcetoneWaterUniquac, {0.8, 0.2, 0}, 0.9, 335.25000462452, {0.51315820554504, 0.48684179445496, 0}},
        {kAcetoneWaterUniquac, {0.8, 0.2, 0}, 0.99, 337.01801843026, {0.37102446705876, 0.62897553294124, 0}},
        {kAcetoneWaterUniquac, {0.8, 0.2, 0}, 0.999, 337.28803391519, {0.3513150626703, 0.6486849373297, 0}},
        {kAcetoneWaterUniquac, {0.8, 0.2, 0}, 1, 337.31953542497, {0.34907205611202, 0.65092794388798, 0}},
        {kAcetoneEthanolWaterNrtl, {0.5, 0.2, 0.3}, 0.5, 338.01045314346, {0.34400107874452, 0.23359028251493, 0.42240863874055}},
        {kAcetoneEthanolWaterNrtl, {0.5, 0.2, 0.3}, 0.9, 342.94607720123, {0.14793727773673, 0.16870044696689, 0.68336227529639}},
        {kAcetoneEthanolWaterNrtl, {0.5, 0.2, 0.3}, 0.99, 345.1878058432, {0.092969236527376, 0.11625050523227, 0.79078025824035}},
        {kAcetoneEthanolWaterNrtl, {0.5, 0.2, 0.3}, 0.999, 345.45310581113, {0.08843166458384, 0.11132928920516, 0.800239046211}},
        {kAcetoneEthanolWaterNrtl, {0.5, 0.2, 0.3}, 1, 345.48288883198, {0.087944227610587, 0.11079546105683, 0.80126031133259}},
        {kAcetoneEthanolWaterNrtl, {0.1, 0.2, 0.7}, 0.5, 356.44947382012, {0.014420263473559, 0.079602041051277, 0.90597769547516}},
        {kAcetoneEthanolWaterNrtl, {0.1, 0.2, 0.7}, 0.9, 363.28486621484, {0.0054293156504265, 0.032791082676739, 0.96177960167283}},
        {kAcetoneEthanolWaterNrtl, {0.1, 0.2, 0.7}, 0.99, 364.19407712264, {0.0047250985650086, 0.028627893651237, 0.96664700778375}},
        {kAcetoneEthanolWaterNrtl, {0.1, 0.2, 0.7}, 0.999, 364.27640634824, {0.0046644445145386, 0.028266841822781, 0.96706871366268}},
        {kAcetoneEthanolWaterNrtl, {0.1, 0.2, 0.7}, 1, 364.28546588698, {0.0046577998346795, 0.028227265930466, 0.96711493423485}},
    };
    for (const Case& c : cases) {
        ThermoState st = FlashModelState(c.model);
        const int n = st.mix.NumComponents;
        SCOPED_TRACE(testing::Message() << "model " << c.model << " z1 " << c.z[0] << " eta " << c.eta);
        std::vector<double> z{0.0};
        z.insert(z.end(), c.z, c.z + n);
        double TStart = 0;
        const float T = CalcTFromPEta(st, kAtm, c.eta, z, TStart, std::vector<double>(n + 1, 0.0));
        // T comes back in 32 bits (3e-5 K apart here).
        EXPECT_NEAR(T, c.T, 3e-5);
        const std::vector<double>& x = st.work.LiquidComposition;
        const std::vector<double>& y = st.work.VapourComposition;
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(x[i] / c.x[i - 1], 1.0, 1e-6) << i;
        EXPECT_LT(BalanceError(z, x, y, c.eta, n), 1e-9);
        // y = K x with the K-values of that liquid (left in KValues).
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(st.work.KValues[i] * x[i], y[i], 1e-7) << i;

        // The pressure of that fraction at the reference temperature is the
        // atmosphere, with the same liquid.
        ThermoState st2 = FlashModelState(c.model);
        const float p = CalcPFromTEta(st2, c.T, c.eta, z);
        EXPECT_NEAR(p, kAtm, 1e-5);
        for (int i = 1; i <= n; ++i)
            EXPECT_NEAR(st2.work.LiquidComposition[i] / c.x[i - 1], 1.0, 1e-6) << i;
    }
}
