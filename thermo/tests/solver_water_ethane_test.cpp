// Water (1) / ethane (2) below 145 K with both UNIFAC models of the sample
// data: the ethane-rich liquid holds water of 5e-10 .. 1e-7, which x2 = 1 -
// x1 carries to a few digits only. The gap is found all the same (and that
// of water / propane where the search for the spinodal misses it), and a
// feed inside it is "in the gap" on the paths of a feed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "named_mixtures.h"
#include "solver_test_support.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/lle.h"
#include "thermo/solvers/solvers.h"

namespace waterethane {

using namespace thermo;
using solvertest::Vec;

constexpr const char* kWaterCas = "7732-18-5";
constexpr const char* kEthaneCas = "74-84-0";
constexpr const char* kPropaneCas = "74-98-6";

// ln(x_i gamma_i) of the liquid of fractions x1, x2 (each given, neither
// taken as 1 minus the other).
void LnActivities(ThermoState& st, double T, double x1, double x2, double mu[2]) {
    std::vector<double> x{0.0, x1, x2}, g;
    short status = 0;
    CalcGamma(st, T, x, g, status);
    ASSERT_EQ(status, 0);
    mu[0] = std::log(x1 * g[1]);
    mu[1] = std::log(x2 * g[2]);
}

// Independent gap: Newton on equal ln(x_i gamma_i) of the water-rich liquid
// (unknown ln x2) and the ethane-rich liquid (unknown ln x1), slopes by
// forward differences; the residuals end below 1e-13.
bool ReferenceGap(ThermoState& st, double T, double& x2Water, double& x1Ethane) {
    auto residual = [&](const double u[2], double f[2]) {
        double mA[2], mB[2];
        LnActivities(st, T, 1 - std::exp(u[0]), std::exp(u[0]), mA);
        LnActivities(st, T, std::exp(u[1]), 1 - std::exp(u[1]), mB);
        f[0] = mA[0] - mB[0];
        f[1] = mA[1] - mB[1];
        return std::isfinite(f[0] + f[1]);
    };
    double u[2] = {std::log(0.02), std::log(1e-8)};
    if (!refnum::NewtonForward2(residual, u, 1e-6, 1e-13, 100, 1)) return false;
    x2Water = std::exp(u[0]);
    x1Ethane = std::exp(u[1]);
    return true;
}

// Ethane: the ethane-rich liquid holds water below 5e-7. Propane: the
// Newton search for a zero of GM'' from x2 0.999 that decides whether there
// is a gap at all leaves the range at some temperatures (149 K) though GM''
// is negative over most of the range; the gap was taken for none, and a
// flash at 1 kPa returned a water-rich liquid with five times the propane
// it dissolves as stable.
TEST(WaterEthaneGap, TheGapOfWaterWithEthaneOrPropane) {
    struct Case {
        const char* cas;
        std::vector<double> temperatures;
        double waterBelow;  // in the alkane-rich liquid
    };
    const Case cases[] = {{kEthaneCas, {120.0, 127.0, 135.0, 143.2}, 5e-7},
                          {kPropaneCas, {140.0, 147.605115, 149.0, 160.0}, 1e-5}};
    for (const Case& c : cases) {
        for (int model : {20, 21}) {
            ThermoState base;
            ASSERT_TRUE(namedmix::TableBinary(kWaterCas, c.cas, model, base));
            for (double T : c.temperatures) {
                SCOPED_TRACE(testing::Message() << c.cas << " model " << model << " T " << T);
                ThermoState ref = base;
                double x2Water = 0, x1Alkane = 0;
                ASSERT_TRUE(ReferenceGap(ref, T, x2Water, x1Alkane));
                ASSERT_LT(x1Alkane, c.waterBelow);
                ThermoState st = base;
                double XA = 0, XB = 0;
                std::string msg;
                ASSERT_EQ(CalcBinaryLLE(st, T, XA, XB, msg), kTrue) << msg;
                EXPECT_NEAR(XA / x2Water, 1.0, 1e-8);
                // 1 - XB keeps eps / x1 of its digits (at most 5e-7 here).
                EXPECT_NEAR((1 - XB) / x1Alkane, 1.0, 1e-5);
                // A water-rich liquid with five times the alkane it dissolves.
                ThermoState s2 = base;
                EXPECT_TRUE(LiquidUnstable(s2, T, Vec({1 - 5 * x2Water, 5 * x2Water})));
            }
        }
    }
}

// The feed's liquid lies in the gap at its bubble point (eta 0), and no
// vapour takes half of it with the water-rich liquid: that liquid holds
// ethane x2A of 0.001 .. 0.02, so even a vapour of pure ethane needs eta >=
// (z2 - x2A) / (1 - x2A) > 0.79 with it. Eta 0.5 lies on the three-phase
// line. Eta 1 is the dew point.
TEST(WaterEthaneGap, AFeedInTheGapOnThePathsOfAFeed) {
    for (int model : {20, 21}) {
        ThermoState base;
        ASSERT_TRUE(namedmix::TableBinary(kWaterCas, kEthaneCas, model, base));
        for (double z1 : {0.2, 0.05}) {
            for (bool single : {false, true}) {
                SCOPED_TRACE(testing::Message() << "model " << model << " z1 " << z1
                                                << (single ? " 32-bit" : " exact"));
                const std::vector<double> z = solvertest::Feed(z1, 1 - z1, single);
                ThermoState st = base;
                const double Tb = solvertest::BubbleT(st, 1.0, z);
                ASSERT_GT(Tb, 0);
                ThermoState ref = base;
                double x2Water = 0, x1Ethane = 0;
                ASSERT_TRUE(ReferenceGap(ref, Tb, x2Water, x1Ethane));
                ASSERT_GT(z[2], x2Water);
                ASSERT_LT(z[2], 1 - x1Ethane);
                ASSERT_GT((z[2] - x2Water) / (1 - x2Water), 0.79);
                double ts = 0;
                EXPECT_EQ(CalcTFromPEta(st, 1.0, 0, z, ts, Vec({0, 0})), kFeedInMiscibilityGap);
                EXPECT_EQ(CalcTFromPEta(st, 1.0, 0.5, z, ts, Vec({0, 0})), kFeedInMiscibilityGap);
                const double Td = DewPointT(st, 1.0, z, 0);
                ASSERT_GT(Td, 0);
                EXPECT_NEAR(CalcTFromPEta(st, 1.0, 1, z, ts, Vec({0, 0})), Td, 1e-3);
            }
        }
    }
}

}  // namespace waterethane
