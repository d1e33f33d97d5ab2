// Gamma-phi bubble points and T, p of a vaporised fraction with a real
// vapour (virial and cubic) at 3 to 20 bar, in both orders of the
// components, against the independent solve of
// reference/gammaphi_reference.h (every composition settled).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/vapourmodels.h"
#include "gammaphi_vapour_systems.h"
#include "solver_test_support.h"
#include "thermo/properties/pureprops.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;

namespace {

using gpref::Liquid;

// Methanol (1) / benzene (2), NRTL in K.
gpref::System RealVapourMethanolBenzene(int vapour) {
    gpref::System s =
        gpvap::Binary(gpvap::kMethanol, gpvap::kBenzene, Liquid::Nrtl, 383.3301, 550.9527, 0.4893);
    s.vapour = vapour;
    return s;
}

// Water (1) / methanol (2) / n-butanol (3), NRTL in K.
gpref::System WaterMethanolButanol(int vapour) {
    gpref::System s;
    s.comps = {gpvap::kWater, gpvap::kMethanol, gpvap::kButanol};
    s.liquid = Liquid::Nrtl;
    s.par = {{0, -181.0, 1325.3268}, {289.6, 0, 50}, {253.6418, 30, 0}};
    s.alpha = {{0, 0.3, 0.4447}, {0.3, 0, 0.3}, {0.4447, 0.3, 0}};
    s.vapour = vapour;
    return s;
}

// The feed as the engine takes it: exact, or each fraction a 32-bit number.
std::vector<double> OrderedFeed(const std::vector<double>& z, const std::vector<int>& perm, bool single) {
    std::vector<double> e = gpvap::ToEngine(z, perm);
    if (single)
        for (double& v : e) v = static_cast<float>(v);
    return e;
}

double RealVapourBubbleT(ThermoState& st, double p, const std::vector<double>& x) {
    const std::vector<double> none(x.size(), 0.0);
    double T = 0, vl = 0, vv = 0;
    short warn = 0;
    return BubblePointT(st, p, x, T, none, warn, st.work.KValues, vl, vv);
}

double RealVapourBubbleP(ThermoState& st, double T, const std::vector<double>& x) {
    const std::vector<double> none(x.size(), 0.0);
    double vl = 0, vv = 0;
    return BubblePointP(st, T, x, 0.0, none, st.work.Gamma, st.work.VapourCorr, st.work.KValues, vl,
                        vv);
}

}  // namespace

// Bubble temperatures at 10-20 bar, where the start (the mean of the pure
// boiling temperatures) has a vapour far from the answer; and T(p, eta 0)
// of the same feed.
TEST(GammaPhiRealVapour, BubbleTemperatureAtTenToTwentyBar) {
    struct Case {
        int vapour;
        double x1, p;
    };
    const Case cases[] = {{common::kVapourPengRobinson, 0.4, 1000},
                          {common::kVapourPengRobinson, 0.1, 2000},
                          {common::kVapourSrk, 0.7, 1500},
                          {common::kVapourRedlichKwong, 0.4, 2000},
                          {common::kVirialWithKij, 0.4, 2000},
                          {common::kVirialWithoutKij, 0.95, 1000}};
    for (const Case& c : cases) {
        const gpref::System s = RealVapourMethanolBenzene(c.vapour);
        const std::vector<double> z{c.x1, 1 - c.x1};
        std::vector<double> x, y;
        const double Tref = s.AtEta(true, c.p, 0, z, 0, x, y);
        ASSERT_TRUE(std::isfinite(Tref));
        for (bool single : {false, true}) {
            for (const std::vector<int>& perm : {std::vector<int>{0, 1}, std::vector<int>{1, 0}}) {
                SCOPED_TRACE(testing::Message() << "vapour " << c.vapour << " x1 " << c.x1 << " p "
                                                << c.p << " single " << single << " order "
                                                << perm[0]);
                short err = 0;
                ThermoState st = gpvap::EngineState(s, perm, err);
                ASSERT_EQ(err, 0);
                const std::vector<double> feed = OrderedFeed(z, perm, single);
                EXPECT_NEAR(RealVapourBubbleT(st, c.p, feed), Tref, 1e-4);
                const int k = perm[0] == 0 ? 1 : 2;  // methanol in the engine's order
                EXPECT_NEAR(st.work.VapourComposition[k], y[0], 1e-6);
                double TStart = 0;
                const std::vector<double> none(feed.size(), 0.0);
                EXPECT_NEAR(CalcTFromPEta(st, c.p, 0, feed, TStart, none), Tref, 1e-3);
            }
        }
    }
}

// p(T, eta 0) and the bubble pressure with a real vapour: the flash at eta 0
// ends on the bubble point, which must be settled as finely as the flash.
TEST(GammaPhiRealVapour, PressureOfEtaZeroIsTheBubblePressure) {
    for (int vapour : {common::kVirialWithKij, common::kVapourSrk, common::kVapourPengRobinson}) {
        const gpref::System s = RealVapourMethanolBenzene(vapour);
        short err = 0;
        ThermoState st = gpvap::EngineState(s, {0, 1}, err);
        ASSERT_EQ(err, 0);
        for (double T = 380; T <= 430; T += 5) {
            SCOPED_TRACE(testing::Message() << "vapour " << vapour << " T " << T);
            const std::vector<double> z{0.4, 0.6};
            std::vector<double> x, y;
            const double pref = s.AtEta(false, T, 0, z, 0, x, y);
            ASSERT_TRUE(std::isfinite(pref));
            const std::vector<double> feed = gpvap::ToEngine(z, {0, 1});
            EXPECT_NEAR(RealVapourBubbleP(st, T, feed) / pref, 1, 1e-8);
            EXPECT_NEAR(CalcPFromTEta(st, T, 0, feed) / pref, 1, 3e-7);
            const double pHalf = s.AtEta(false, T, 0.5, z, 0.9 * pref, x, y);
            EXPECT_NEAR(CalcPFromTEta(st, T, 0.5, feed) / pHalf, 1, 3e-7);
        }
    }
}

// A dilute first component: the answers do not depend on the order of the
// components, and they are the settled ones.
TEST(GammaPhiRealVapour, AnswersDoNotDependOnTheOrderOfTheComponents) {
    const std::vector<double> z{1e-8, 0.3, 0.7 - 1e-8};
    for (int vapour : {common::kVirialWithoutKij, common::kVapourPengRobinson}) {
        const gpref::System s = WaterMethanolButanol(vapour);
        std::vector<double> x, y;
        const double pref = s.AtEta(false, 420, 0, z, 0, x, y);
        const double Tref = s.AtEta(true, 500, 0, z, 0, x, y);
        ASSERT_TRUE(std::isfinite(pref) && std::isfinite(Tref));
        double p0 = 0, T0 = 0;
        for (const std::vector<int>& perm :
             {std::vector<int>{0, 1, 2}, std::vector<int>{1, 0, 2}, std::vector<int>{2, 1, 0}}) {
            SCOPED_TRACE(testing::Message() << "vapour " << vapour << " order " << perm[0]
                                            << perm[1] << perm[2]);
            short err = 0;
            ThermoState st = gpvap::EngineState(s, perm, err);
            ASSERT_EQ(err, 0);
            const std::vector<double> feed = gpvap::ToEngine(z, perm);
            const double p = RealVapourBubbleP(st, 420, feed);
            const double T = RealVapourBubbleT(st, 500, feed);
            EXPECT_NEAR(p / pref, 1, 1e-8);
            EXPECT_NEAR(T, Tref, 1e-4);
            if (p0 == 0) {
                p0 = p;
                T0 = T;
            }
            EXPECT_NEAR(p / p0, 1, 1e-9);
            EXPECT_NEAR(T / T0, 1, 1e-9);
        }
    }
}

// The K-values of a real vapour belong to their own vapour: the fugacity
// coefficients at the normalised y they give are those they were made with.
TEST(GammaPhiRealVapour, KValuesAreSettledOnTheirVapour) {
    for (int vapour : {common::kVirialWithKij, common::kVapourRedlichKwong,
                       common::kVapourPengRobinson}) {
        SCOPED_TRACE(vapour);
        const gpref::System s = WaterMethanolButanol(vapour);
        short err = 0;
        ThermoState st = gpvap::EngineState(s, {0, 1, 2}, err);
        ASSERT_EQ(err, 0);
        const double T = 430, p = 1500;
        short status = 0, warn = 0;
        SetPurePropsAtT(st, T, status, warn);
        ASSERT_EQ(status, 0);
        const std::vector<double> x = solvertest::Vec({1e-6, 0.3, 0.7 - 1e-6});
        WorkArrays& w = st.work;
        CalcKValues(st, T, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, w.KValues,
                    w.VapourComposition, status);
        ASSERT_EQ(status, 0);
        // The reference's K-values of this liquid and that vapour.
        std::vector<double> y(3), xr{x[1], x[2], x[3]};
        double sum = 0;
        for (int i = 1; i <= 3; ++i) sum += w.VapourComposition[i];
        for (int i = 1; i <= 3; ++i) y[i - 1] = w.VapourComposition[i] / sum;
        const std::vector<double> K = s.K(T, p, xr, y);

        for (int i = 1; i <= 3; ++i) EXPECT_NEAR(w.KValues[i] / K[i - 1], 1, 1e-9) << i;
    }
}

// Near the critical region a cubic vapour can fall on a liquid-like root.
// The dew pressure is then looked for over pressures whose vapour stays a
// vapour, and a split whose "vapour" is a liquid is no answer of T(p, eta):
// the answer is the one on the vapour root.
TEST(GammaPhiRealVapour, CubicVapourStaysOnItsVapourRoot) {
    struct Case {
        const char* name;
        gpref::System s;
        double pBubble, z1;  // the dew point at the feed's bubble T at pBubble
    };
    auto with = [](gpref::System s, int vapour) {
        s.vapour = vapour;
        return s;
    };
    const gpref::System acetoneWater =
        gpvap::Binary(gpvap::kAcetone, gpvap::kWater, Liquid::Wilson, 0.1322, 0.4182);
    const gpref::System hexaneEthanol =
        gpvap::Binary(gpvap::kHexane, gpvap::kEthanol, Liquid::Nrtl, 560.0, 480.0, 0.47);
    const Case dew[] = {
        {"acetone/water SRK", with(acetoneWater, common::kVapourSrk), 3000, 0.7},
        {"acetone/water PR", with(acetoneWater, common::kVapourPengRobinson), 3000, 0.7},
        {"hexane/ethanol RK", with(hexaneEthanol, common::kVapourRedlichKwong), 2000, 0.4},
    };
    for (const Case& c : dew) {
        const std::vector<double> z{c.z1, 1 - c.z1};
        std::vector<double> x, y;
        const double T = c.s.AtEta(true, c.pBubble, 0, z, 0, x, y);
        const double pref = c.s.AtEta(false, T, 1, z, 0.5 * c.pBubble, x, y);
        ASSERT_TRUE(std::isfinite(pref)) << c.name;
        for (const std::vector<int>& perm : {std::vector<int>{0, 1}, std::vector<int>{1, 0}}) {
            SCOPED_TRACE(testing::Message() << c.name << " order " << perm[0]);
            short err = 0, status = 0, warn = 0;
            ThermoState st = gpvap::EngineState(c.s, perm, err);
            ASSERT_EQ(err, 0);
            SetPurePropsAtT(st, T, status, warn);
            ASSERT_EQ(status, 0);
            EXPECT_NEAR(DewPointP(st, T, OrderedFeed(z, perm, true)) / pref, 1, 1e-6);
            const int k = perm[0] == 0 ? 1 : 2;  // the first system component
            EXPECT_NEAR(st.work.LiquidComposition[k], x[0], 1e-5);
        }
    }
    // Methanol / benzene, RK vapour, 40 bar: eta 0.5 is reached at about
    // 507 K by a split whose vapour is liquid-like, and at the answer on
    // the vapour root.
    gpref::System s = RealVapourMethanolBenzene(common::kVapourRedlichKwong);
    const std::vector<double> z{0.1, 0.9};
    std::vector<double> x, y;
    const double Tref = s.AtEta(true, 4000, 0.5, z, 0, x, y);
    ASSERT_NEAR(Tref, 526.4, 0.1);
    short err = 0;
    ThermoState st = gpvap::EngineState(s, {0, 1}, err);
    ASSERT_EQ(err, 0);
    const std::vector<double> feed = OrderedFeed(z, {0, 1}, true);
    double TStart = 0;
    const std::vector<double> none(feed.size(), 0.0);
    EXPECT_NEAR(CalcTFromPEta(st, 4000, 0.5, feed, TStart, none), Tref, 1e-3);
    EXPECT_NEAR(st.work.VapourComposition[1], y[0], 1e-4);
}

// With liquid volumes (saturated-liquid densities as the databank holds
// them) the Poynting factor enters every K-value: the bubble T at 10 bar
// with a PR vapour from the engine's own start, and p(T, eta 0) with a
// virial vapour, where the flash must end on the settled bubble pressure.
TEST(GammaPhiRealVapour, WithLiquidVolumes) {
    const gpref::Comp methanol = gpvap::WithDensity(gpvap::kMethanol, 74.5521, 0.27073, 0.24713, 512.5);
    const gpref::Comp benzene = gpvap::WithDensity(gpvap::kBenzene, 80.1372, 0.26666, 0.28394, 562.05);
    gpref::System s = gpvap::Binary(methanol, benzene, Liquid::Nrtl, 383.3301, 550.9527, 0.4893);
    const std::vector<double> z{0.4, 0.6};
    for (const std::vector<int>& perm : {std::vector<int>{0, 1}, std::vector<int>{1, 0}}) {
        SCOPED_TRACE(testing::Message() << "order " << perm[0]);
        const std::vector<double> feed = OrderedFeed(z, perm, true);
        const std::vector<double> none(feed.size(), 0.0);
        std::vector<double> x, y;
        s.vapour = common::kVapourPengRobinson;
        const double Tref = s.AtEta(true, 1000, 0, z, 0, x, y);
        ASSERT_TRUE(std::isfinite(Tref));
        short err = 0;
        ThermoState st = gpvap::EngineState(s, perm, err);
        ASSERT_EQ(err, 0);
        EXPECT_NEAR(RealVapourBubbleT(st, 1000, feed), Tref, 1e-4);
        double TStart = 0;
        EXPECT_NEAR(CalcTFromPEta(st, 1000, 0, feed, TStart, none), Tref, 1e-3);

        s.vapour = common::kVirialWithKij;
        const double pref = s.AtEta(false, 404, 0, z, 0, x, y);
        ASSERT_TRUE(std::isfinite(pref));
        ThermoState sv = gpvap::EngineState(s, perm, err);
        ASSERT_EQ(err, 0);
        EXPECT_NEAR(RealVapourBubbleP(sv, 404, feed) / pref, 1, 1e-7);
        EXPECT_NEAR(CalcPFromTEta(sv, 404, 0, feed) / pref, 1, 3e-7);
    }
}
