// McCabe-Thiele staircase on the constant-volatility equilibrium
// y = a x / (1 + (a - 1) x), checked against a construction by hand.
#include "workbench/diagrams/staircase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using wbdiag::McCabeInput;

McCabeInput Column(double xD, double xF, double xB, double RV, bool batch) {
    McCabeInput in;
    in.xD = xD;
    in.xF = batch ? 0 : xF;
    in.xB = xB;
    in.RV = RV;
    in.batch = batch;
    in.sE = RV / (RV + 1);
    in.bE = (1 - in.sE) * xD;
    if (!batch) {
        in.sS = (in.sE * xF + in.bE - xB) / (xF - xB);
        in.bS = xB * (1 - in.sS);
    }
    return in;
}

wbdiag::McCabeEquilibrium Volatility(double a) {
    return [a](double y, double& x) {
        x = y / (a - (a - 1) * y);
        return true;
    };
}

TEST(McCabe, ConstantVolatilityStaircaseMatchesHandConstruction) {
    const wbdiag::McCabeResult r =
        wbdiag::McCabeStaircase(Column(0.95, 0.5, 0.05, 2, false), Volatility(2.5));
    ASSERT_TRUE(r.ok) << r.error;
    const double liquids[] = {0.8837, 0.7937, 0.6869, 0.5789, 0.4858, 0.4063,
                              0.3066, 0.2051, 0.1215, 0.0637, 0.0285};
    ASSERT_EQ(r.stairs.size(), 1u + 2u * 11u);
    EXPECT_DOUBLE_EQ(r.stairs[0].x, static_cast<float>(0.95));
    EXPECT_NEAR(r.stairs[0].y, 0.95, 1e-6);
    for (int k = 0; k < 11; ++k) {
        EXPECT_NEAR(r.stairs[1 + 2 * k].x, liquids[k], 1e-4) << "stage " << k + 1;
        // horizontal step at the vapour of the previous point
        EXPECT_DOUBLE_EQ(r.stairs[1 + 2 * k].y, r.stairs[2 * k].y);
        EXPECT_DOUBLE_EQ(r.stairs[2 + 2 * k].x, r.stairs[1 + 2 * k].x);
    }
    EXPECT_EQ(r.stagesRect, 4);
    EXPECT_EQ(r.stagesStrip, 7);
    EXPECT_NEAR(r.resultX, 0.0285, 1e-4);
    // The last vertical step lands on the stripping line.
    const double x = r.stairs.back().x;
    EXPECT_NEAR(r.stairs.back().y, (0.5 * 2 / 3.0 + 0.95 / 3 - 0.05) / 0.45 * (x - 0.05) + 0.05,
                1e-9);
}

TEST(McCabe, FailuresAreReportedNeverZeroOrNegativeCounts) {
    // Batch at RV 2: the enriching line meets the equilibrium curve (pinch).
    wbdiag::McCabeResult r =
        wbdiag::McCabeStaircase(Column(0.95, 0, 0.05, 2, true), Volatility(2.5));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.stagesRect, 0);
    EXPECT_EQ(r.stagesStrip, 0);
    // A failing equilibrium step in stage 3.
    int calls = 0;
    r = wbdiag::McCabeStaircase(Column(0.95, 0.5, 0.05, 2, false), [&](double y, double& x) {
        x = y / (2.5 - 1.5 * y);
        return ++calls < 3;
    });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.stagesStrip, 0);
    // x2 = 0 from the equilibrium (vapour outside 0..1) is no end at the bottom.
    r = wbdiag::McCabeStaircase(Column(0.95, 0.5, 0.05, 2, false), [](double, double& x) {
        x = 0;
        return true;
    });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.stagesRect, 0);
}

TEST(McCabe, BatchCountsAllStagesAndTotalRefluxNeedsFewest) {
    // Batch at RV 30 converges; all stages in the enriching count.
    const wbdiag::McCabeResult b =
        wbdiag::McCabeStaircase(Column(0.95, 0, 0.05, 30, true), Volatility(2.5));
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_EQ(b.stagesStrip, 0);
    EXPECT_EQ(b.stagesRect, static_cast<int>(b.stairs.size() - 1) / 2);
    // Total reflux: Fenske N = ln(xD/(1-xD) (1-xB)/xB) / ln a = 6.43 -> 7 steps.
    const wbdiag::McCabeResult t =
        wbdiag::McCabeStaircase(Column(0.95, 0, 0.05, 1e10, true), Volatility(2.5));
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.stagesRect, 7);
    EXPECT_LT(t.stagesRect, b.stagesRect);
    // Continuous at total reflux: both lines on the diagonal, the same 7 steps
    // (liquids 0.884 0.752 0.549 | 0.327 0.163 0.072 0.030), the fourth the
    // first below the feed.
    const wbdiag::McCabeResult c =
        wbdiag::McCabeStaircase(Column(0.95, 0.5, 0.05, 1e10, false), Volatility(2.5));
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.stagesRect, 3);
    EXPECT_EQ(c.stagesStrip, 4);
    EXPECT_NEAR(c.resultX, 0.0302, 1e-4);
}

TEST(McCabe, CurvedLineWithEqualHeatsIsTheStraightLine) {
    McCabeInput in = Column(0.9, 0.4, 0.05, 3, false);
    in.curved = true;
    in.heatRatio = 1e10;
    const auto pts = wbdiag::McCabeCurvedLine(in);
    // 0.40, 0.42, ... in 32-bit steps; the last 0.90 only when the sum stays below it.
    ASSERT_GE(pts.size(), 25u);
    ASSERT_LE(pts.size(), 26u);
    EXPECT_NEAR(pts.front().x, 0.4, 1e-6);
    EXPECT_LE(pts.back().x, static_cast<double>(0.9f));
    for (const auto& p : pts) EXPECT_NEAR(p.y, in.sE * p.x + in.bE, 1e-6);
    // Through (xD, xD) whatever r is.
    in.heatRatio = 3;
    EXPECT_NEAR(wbdiag::McCabeOperatingY(in, 0.9), 0.9, 1e-6);
}

}  // namespace
