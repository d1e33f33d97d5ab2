// gamma-phi answers on the stable side, against independent solves of the
// same model (reference_eos.h: Newton on equal activities, the Wagner
// vapour pressures in double precision, an ideal gas; no solver of the
// engine):
// - the dew pressure of a water-organic vapour is where the vapour,
//   compressed, first condenses: the lowest pressure at which a liquid lies
//   on its tangent plane; the other roots of the dew equation have a liquid
//   that splits;
// - T(p, eta) of a feed whose liquid splits (no bubble point to start from)
//   and of a feed whose light component's vapour-pressure equation ends
//   just above the answer;
// - phi-phi T(p, eta 1) where the vapour condenses on cooling above the
//   temperature at which the feed is a liquid that splits (the textbook
//   cubic).
// Each vapour and feed exact and as the windows keep it (32-bit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "named_mixtures.h"
#include "phiphi_binary_state.h"
#include "thermo/properties/pureprops.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

namespace stableside {

using namespace thermo;

constexpr const char* kWaterCas = "7732-18-5";

std::vector<std::vector<double>> ExactAndSingle(double z2) {
    return phiphitest::ExactAndSingle(1 - z2, z2);
}

// sum w_i ln(w_i gamma_i p0_i / y_i): the dew pressure of the vapour y at T
// is exp of its lowest value over the liquids w (ideal gas), and the
// liquid there is the one that forms first.
double LnDewOf(const binref::GammaFn& gamma, const std::function<double(double, int)>& p0, double T,
               double y2, double w2) {
    double g[2];
    if (!gamma(T, w2, g)) return INFINITY;
    const double w[2] = {1 - w2, w2}, y[2] = {1 - y2, y2};
    double s = 0;
    for (int i = 0; i < 2; ++i) s += w[i] * std::log(w[i] * g[i] * p0(T, i) / y[i]);
    return s;
}

// The reference dew pressure: the lowest value on a grid of w2 (logarithmic
// at both ends), refined by golden sections in ln(w2 / (1 - w2)), then
// Newton on the dew equations from there.
binref::State ReferenceDewP(ThermoState& st, double T, double y2) {
    const binref::GammaFn gamma = namedmix::ReferenceGamma(st);
    const auto p0 = namedmix::ReferenceP0(st);
    auto f = [&](double u) { return LnDewOf(gamma, p0, T, y2, 1 / (1 + std::exp(-u))); };
    double bestU = 0, best = INFINITY;
    for (double u = -25; u <= 25; u += 0.05)
        if (f(u) < best) best = f(u), bestU = u;
    double a = bestU - 0.05, b = bestU + 0.05;
    refnum::GoldenSection(f, a, b, 0, 80);
    binref::State s;
    s.T = T;
    s.x2 = 1 / (1 + std::exp(-0.5 * (a + b)));
    s.y2 = y2;
    s.p = std::exp(f(0.5 * (a + b)));
    EXPECT_TRUE(binref::Split(namedmix::ReferenceLnK(st), false, y2, 1.0, s));
    EXPECT_TRUE(binref::LiquidStable(gamma, T, s.x2));
    return s;
}

// Water (1) with n-pentane and n-hexane (2), UNIFAC: the vapour's
// hydrocarbon-rich dew liquid (x2 near 0.998) lies above the three-phase
// pressure and splits; compressed, the vapour first condenses to the
// water-rich liquid. DewPointP (the p-x diagrams, the point calculator)
// and p(T, eta 1) give that pressure.
TEST(StableSide, DewPressureWhereTheCompressedVapourFirstCondenses) {
    struct Case {
        const char* cas;
        double y1, T;
    };
    const Case cases[] = {{"109-66-0", 0.1, 290}, {"109-66-0", 0.05, 300}, {"110-54-3", 0.3, 300}};
    for (const Case& c : cases) {
        ThermoState st;
        ASSERT_TRUE(namedmix::TableBinary(kWaterCas, c.cas, common::kUnifac, st));
        const binref::State ref = ReferenceDewP(st, c.T, 1 - c.y1);
        for (const std::vector<double>& y : ExactAndSingle(1 - c.y1)) {
            SCOPED_TRACE(testing::Message() << c.cas << " y1 " << y[1] << " T " << c.T
                                            << ": reference " << ref.p << " kPa, x2 " << ref.x2);
            short status = 0, warn = 0;
            SetPurePropsAtT(st, c.T, status, warn);
            ASSERT_EQ(status, 0);
            const float pd = DewPointP(st, c.T, y);
            EXPECT_NEAR(pd / ref.p, 1, 2e-6);
            EXPECT_NEAR(st.work.LiquidComposition[2] / ref.x2, 1, 1e-4);
            const float p1 = CalcPFromTEta(st, c.T, 1.0, y);
            EXPECT_NEAR(p1 / ref.p, 1, 2e-6);
            EXPECT_NEAR(st.work.LiquidComposition[2] / ref.x2, 1, 1e-4);
        }
    }
}

// Water (1) / CCl4 (2), modified UNIFAC, z1 0.95 at 500 kPa: the feed is two
// liquids below the three-phase temperature, so it has no bubble point to
// start the searches from. Every eta(V) above 0 has a split with the
// water-rich liquid (the reference's, stable); at eta 0 the feed is in the
// gap, and the three-phase state is the reference's.
TEST(StableSide, WaterRichFeedOverCarbonTetrachloride) {
    ThermoState st;
    ASSERT_TRUE(namedmix::TableBinary(kWaterCas, "56-23-5", common::kModUnifac, st));
    const binref::LnKFn lnK = namedmix::ReferenceLnK(st);
    const binref::GammaFn gamma = namedmix::ReferenceGamma(st);
    const double p = 500, z2 = 0.05;
    binref::State t3;
    t3.p = p;
    t3.T = 395;
    t3.x2 = 0.03;
    t3.y2 = 0.87;
    ASSERT_TRUE(binref::ThreePhase(gamma, namedmix::ReferenceP0(st), t3));
    for (const std::vector<double>& z : ExactAndSingle(z2)) {
        for (double eta : {1.0, 0.9, 0.5, 0.3}) {
            binref::State s;
            s.p = p;
            s.T = 420;
            s.x2 = 0.005;
            s.y2 = std::min(0.9, z2 / eta);
            ASSERT_TRUE(binref::Split(lnK, true, z[2], eta, s));
            ASSERT_TRUE(binref::LiquidStable(gamma, s.T, s.x2));
            SCOPED_TRACE(testing::Message() << "z2 " << z[2] << " eta " << eta << ": reference "
                                            << s.T << " K, x2 " << s.x2);
            ThermoState sc = st;
            double ts = 0;
            const float T = CalcTFromPEta(sc, p, eta, z, ts, std::vector<double>(3, 0.0));
            EXPECT_NEAR(T, s.T, 1e-4);
            EXPECT_NEAR(sc.work.LiquidComposition[2] / s.x2, 1, 1e-4);
            EXPECT_NEAR(sc.work.VapourComposition[2], s.y2, 1e-6);
        }
        ThermoState sc = st;
        double ts = 0;
        ThreePhaseRec r;
        EXPECT_EQ(CalcTFromPEta(sc, p, 0, z, ts, std::vector<double>(3, 0.0), &r),
                  kFeedInMiscibilityGap);
        EXPECT_TRUE(r.Known);
        EXPECT_NEAR(r.T, t3.T, 1e-4);
        EXPECT_NEAR(r.XA, t3.x2, 1e-5);
        EXPECT_NEAR(r.XB, t3.y2, 1e-5);
    }
}

// Propane (1) / n-decane (2), UNIFAC, the Wagner sets of the sample data
// (propane's ends at its Tc, 369.83 K), z1 as the windows keep 0.3: T(p,
// eta 0.3) at 101.325 kPa lies 1.3 K below that end.
TEST(StableSide, TemperatureOfAVaporisedFractionBesideTheEndOfAVapourPressure) {
    ThermoState st;
    ASSERT_TRUE(namedmix::TableBinary("74-98-6", "124-18-5", common::kUnifac, st));
    const double p = 101.325, eta = 0.3;
    for (const std::vector<double>& z : ExactAndSingle(0.7)) {
        binref::State s;
        s.p = p;
        s.T = 368.5;
        s.x2 = 0.99;
        s.y2 = 0.02;
        ASSERT_TRUE(binref::Split(namedmix::ReferenceLnK(st), true, z[2], eta, s));
        ASSERT_LT(s.T, st.mix.WagnerCoeffs[1].Tc - 1);
        SCOPED_TRACE(testing::Message() << "z1 " << z[1] << ": reference " << s.T << " K");
        ThermoState sc = st;
        double ts = 0;
        const float T = CalcTFromPEta(sc, p, eta, z, ts, std::vector<double>(3, 0.0));
        EXPECT_NEAR(T, s.T, 1e-4);
        EXPECT_NEAR(sc.work.LiquidComposition[2], s.x2, 1e-6);
        EXPECT_NEAR(sc.work.VapourComposition[2], s.y2, 1e-6);
    }
}

}  // namespace stableside

namespace stableside {

// Ethane (1) / nitrogen (2), PR kij 0, y1 0.2 at 1 MPa: cooled from above,
// the vapour first condenses at 195.04 K to an ethane-rich liquid; the
// feed as a liquid splits at 84 K, where the iterations from its bubble
// point may land. T(p, eta 1) is the dew point, not "in the gap" (the
// textbook cubic of reference_eos.h, Newton on the dew equations).
TEST(StableSide, DewPointAboveWhereTheFeedIsALiquid) {
    const cubicref::Comp ethane = cubicref::Stored(testsupport::kEthane),
                         nitrogen = cubicref::Stored(testsupport::kNitrogen);
    const binref::LnKFn lnK = cubicref::LnKLiquidVapour(cubicref::Binary(true, ethane, nitrogen));
    binref::State r;
    r.p = 1000;
    r.T = 195;
    r.x2 = 0.03;
    r.y2 = 0.8;
    ASSERT_TRUE(binref::Split(lnK, true, 0.8, 1.0, r));
    for (const std::vector<double>& z : ExactAndSingle(0.8)) {
        ThermoState st = phiphitest::BinaryState(true, ethane, nitrogen);
        double ts = 0;
        const float T = CalcTFromPEta(st, r.p, 1.0, z, ts, std::vector<double>(3, 0.0));
        EXPECT_NEAR(T, r.T, 1e-4) << "z2 " << z[2];
        EXPECT_NEAR(st.work.LiquidComposition[2], r.x2, 1e-6);
    }
}

}  // namespace stableside
