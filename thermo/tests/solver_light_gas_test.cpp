// Bubble points of a light gas in a heavier liquid in the gamma-phi
// concept, where the gas's Wagner equation ends at its critical temperature
// below the mean of the saturation temperatures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "named_mixtures.h"
#include "solver_test_support.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

using namespace thermo;
using solvertest::Vec;

namespace {

constexpr const char* kEthaneCas = "74-84-0";
constexpr const char* kHeptaneCas = "142-82-5";

// Independent bubble temperature: Newton on the equilibrium equations with
// the Wagner equations in double precision and an ideal gas, from a start
// below ethane's critical temperature.
double ReferenceBubbleT(ThermoState& st, double p, double x1) {
    binref::State s;
    s.T = 250;
    s.p = p;
    s.x2 = 1 - x1;
    s.y2 = 0.02;
    return binref::Split(namedmix::ReferenceLnK(st), true, 1 - x1, 0, s) ? s.T : 0;
}

// The bubble temperature of the liquid x at p by both paths (BubblePointT
// and T(p, eta 0)), each from the state base: T to 1e-3 K (32-bit vapour
// pressures and activity coefficients: 1e-4 K).
void ExpectBubbleT(const ThermoState& base, double p, const std::vector<double>& x, double T) {
    ThermoState st = base;
    EXPECT_NEAR(solvertest::BubbleT(st, p, x), T, 1e-3);
    ThermoState s2 = base;
    double ts = 0;
    EXPECT_NEAR(CalcTFromPEta(s2, p, 0, x, ts, Vec({0, 0})), T, 1e-3);
}

}  // namespace

// Ethane (1) / n-heptane (2), UNIFAC, Wagner vapour pressures: the mean of
// the saturation temperatures lies above ethane's Tc (305.33 K), where its
// equation has no value; every bubble point lies below it. Both paths of the
// bubble temperature find it, with the exact and the 32-bit liquid.
TEST(LightGasBubble, EthaneHeptaneBelowTheWagnerTc) {
    ThermoState base;
    ASSERT_TRUE(namedmix::TableBinary(kEthaneCas, kHeptaneCas, 21, base));
    struct Case {
        double p, x1, T;  // T: an earlier independent solve of the same equations
    };
    const Case cases[] = {
        {101.325, 0.05, 279.71810}, {101.325, 0.1, 252.37091}, {101.325, 0.2, 228.67717},
        {101.325, 0.3, 216.30906},  {1000.0, 0.3, 298.39554},  {1000.0, 0.4, 283.43532},
        {1000.0, 0.5, 272.18360},   {1000.0, 0.6, 263.27370},  {1000.0, 0.7, 255.98618},
    };
    for (const Case& c : cases) {
        ThermoState ref = base;
        const double Tref = ReferenceBubbleT(ref, c.p, c.x1);
        SCOPED_TRACE(testing::Message() << "p " << c.p << " x1 " << c.x1);
        ASSERT_NEAR(Tref, c.T, 2e-5);
        for (bool single : {false, true}) {
            SCOPED_TRACE(single ? "32-bit" : "exact");
            ExpectBubbleT(base, c.p, solvertest::Feed(c.x1, 1 - c.x1, single), Tref);
        }
    }
}

// Where the liquid boils only above the gas's Wagner Tc there is no bubble
// point: 0, not a point of the extrapolated equation.
TEST(LightGasBubble, NoBubblePointWhereTheWagnerEquationEnds) {
    ThermoState st;
    ASSERT_TRUE(namedmix::TableBinary(kEthaneCas, kHeptaneCas, 21, st));
    // x1 0.002 at 101.325 kPa: Raoult's law alone needs 360 K.
    EXPECT_EQ(solvertest::BubbleT(st, 101.325, Vec({0.002, 0.998})), 0.0);
}

// Ethane (1, Antoine set of the sample databank, extrapolated) / n-heptane
// (2, Wagner) as an ideal solution at 3000 kPa: n-heptane has no saturation
// temperature above its critical pressure (2732 kPa), yet the liquid boils
// and the vapour condenses where both equations have values. Independent:
// Raoult's law by bisection.
TEST(LightGasBubble, HeavyComponentAboveItsCriticalPressureBubbleAndDew) {
    ThermoState st;
    ASSERT_TRUE(namedmix::TableBinary(kEthaneCas, kHeptaneCas, 0, st));
    AntoineRec& a = st.mix.AntoineLowCoeffs[1];
    a = {5.95405f, 663.72f, 256.681f, 134, 198};
    st.mix.P0EquationCode[1] = "ALP";
    const binref::Wagner heptane = [&] {
        const WagnerRec& r = st.mix.WagnerCoeffs[2];
        return binref::Wagner{r.A1, r.A2, r.A3, r.N3, r.A4, r.N4, r.Tc, r.Pc};
    }();
    const double p = 3000;
    int dews = 0;
    for (double x1 : {0.02, 0.1, 0.3}) {
        SCOPED_TRACE(x1);
        auto raoult = [&](double T) {
            const double pe = std::pow(
                10.0, static_cast<double>(a.A) - static_cast<double>(a.B) / (a.C + T - 273.15));
            return x1 * pe + (1 - x1) * heptane.P(T) - p;
        };
        double lo = 250, hi = 540;
        for (int k = 0; k < 200; ++k) (raoult(0.5 * (lo + hi)) > 0 ? hi : lo) = 0.5 * (lo + hi);
        ExpectBubbleT(st, p, Vec({x1, 1 - x1}), lo);
        // The vapour of that composition: its dew point, y1 p / p01 + y2 p / p02 = 1.
        auto dew = [&](double T) {
            const double pe = std::pow(
                10.0, static_cast<double>(a.A) - static_cast<double>(a.B) / (a.C + T - 273.15));
            return p * (x1 / pe + (1 - x1) / heptane.P(T)) - 1;
        };
        // None below heptane's Wagner Tc (540.1 K) where the vapour is
        // nearly heptane.
        const double end = heptane.Tc - 1e-6;
        double Td = 0;
        if (dew(end) < 0) {
            double dlo = 250, dhi = end;
            for (int k = 0; k < 200; ++k)
                (dew(0.5 * (dlo + dhi)) < 0 ? dhi : dlo) = 0.5 * (dlo + dhi);
            Td = dlo;
            ++dews;
        }
        ThermoState s3 = st;
        EXPECT_NEAR(DewPointT(s3, p, Vec({x1, 1 - x1}), 0), Td, 1e-3);
        ThermoState s4 = st;
        double ts = 0;
        EXPECT_NEAR(CalcTFromPEta(s4, p, 1, Vec({x1, 1 - x1}), ts, Vec({0, 0})), Td, 1e-3);
    }
    EXPECT_EQ(dews, 2);  // x1 0.1 and 0.3
}

// Propane (1) / n-heptane (2) as an ideal solution, both with the Antoine
// sets of the sample data table (extrapolated beyond their ranges). At
// 3000 kPa the liquid with x1 0.02 boils by Raoult's law at 541.39 K, above
// n-heptane's Tc (540.2 K, the largest): the bubble pressure refuses that
// temperature, and so does every path of the bubble temperature, with the
// exact and the 32-bit liquid. Below it both paths give Raoult's law.
// Independent: Raoult's law by bisection in double precision.
TEST(LightGasBubble, NoGammaPhiBubblePointAtOrAboveTheLargestTc) {
    const char* kPropaneCas = "74-98-6";
    ThermoState st;
    ASSERT_TRUE(namedmix::TableBinary(kPropaneCas, kHeptaneCas, 0, st));
    const AntoineRec propane{5.92828f, 803.997f, 247.04f, 169, 247},
        heptane{6.02023f, 1263.909f, 216.432f, 278, 396};
    st.mix.AntoineLowCoeffs[1] = propane;
    st.mix.AntoineLowCoeffs[2] = heptane;
    st.mix.P0EquationCode[1] = "ALP";
    st.mix.P0EquationCode[2] = "ALP";
    auto p0 = [](const AntoineRec& a, double T) {
        return std::pow(10.0, static_cast<double>(a.A) -
                                  static_cast<double>(a.B) / (static_cast<double>(a.C) + T - 273.15));
    };
    struct Case {
        double p, x1;
        bool belowTc;
    };
    const Case cases[] = {{3000, 0.02, false}, {3000, 0.05, true}, {3000, 0.3, true},
                          {1000, 0.02, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << " x1 " << c.x1);
        auto raoult = [&](double T) {
            return c.x1 * p0(propane, T) + (1 - c.x1) * p0(heptane, T) - c.p;
        };
        double lo = 250, hi = 700;
        for (int k = 0; k < 200; ++k) (raoult(0.5 * (lo + hi)) > 0 ? hi : lo) = 0.5 * (lo + hi);
        ASSERT_EQ(lo < 540.2, c.belowTc);
        const double expected = c.belowTc ? lo : 0.0;
        for (bool single : {false, true}) {
            SCOPED_TRACE(single ? "32-bit" : "exact");
            const std::vector<double> x = solvertest::Feed(c.x1, 1 - c.x1, single);
            ExpectBubbleT(st, c.p, x, expected);
            ThermoState s3 = st;
            EXPECT_EQ(solvertest::BubbleP(s3, lo, x) > 0, c.belowTc);
        }
    }
}
