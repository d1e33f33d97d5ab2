#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "eq_test_util.h"

namespace {

using batchsim::BatchContext;
using batchsim::ComponentArray;

// Binary NRTL with dimensionless tau12, tau21 and alpha (unit code 2, RT = 1).
BatchContext NrtlBinary(double tau12, double tau21, double alpha) {
    BatchContext ctx;
    ctx.mod.ComponentCount = 2;
    ctx.mod.GeModelCode = 3;
    ctx.mod.GeUnitCode = 2;
    auto& g = ctx.comp.GeBinaryParams;
    g[1][1][2] = tau12;  // A_12
    g[2][2][1] = tau21;  // A_21
    g[3][2][1] = alpha;  // C
    return ctx;
}

// Excess G/RT of one mole of the binary NRTL liquid, written out here.
double ExcessGibbs(double tau12, double tau21, double alpha, double x1) {
    const double x2 = 1.0 - x1;
    const double G12 = std::exp(-alpha * tau12), G21 = std::exp(-alpha * tau21);
    return x1 * x2 * (tau21 * G21 / (x1 + x2 * G21) + tau12 * G12 / (x2 + x1 * G12));
}

// x1 x2 d2(G/RT of mixing)/dx1^2: 1 from the ideal part, the excess part by
// a central second difference.
double ScaledCurvature(double tau12, double tau21, double alpha, double x1) {
    const double h = 1e-4;
    const double d2 =
        (ExcessGibbs(tau12, tau21, alpha, x1 + h) - 2.0 * ExcessGibbs(tau12, tau21, alpha, x1) +
         ExcessGibbs(tau12, tau21, alpha, x1 - h)) /
        (h * h);
    return 1.0 + x1 * (1.0 - x1) * d2;
}

// Whether the binary liquid x1 lies in the miscibility gap: some liquid of a
// grid of 10^5 lies below the tangent to G/RT of mixing at x1 (the derivative
// by a central difference).
bool BelowTheTangentSomewhere(double tau12, double tau21, double alpha, double x1) {
    const auto g = [&](double x) {
        return x * std::log(x) + (1.0 - x) * std::log(1.0 - x) +
               ExcessGibbs(tau12, tau21, alpha, x);
    };
    const double h = 1e-6;
    const double slope = (g(x1 + h) - g(x1 - h)) / (2.0 * h);
    double least = 0.0;
    for (int k = 1; k < 100000; ++k) {
        const double w = k * 1e-5;
        least = std::min(least, g(w) - g(x1) - slope * (w - x1));
    }
    return least < -1e-8;
}

// A root of f between a and b, by bisection.
double Bisect(const std::function<double(double)>& f, double a, double b) {
    const double fa = f(a);
    for (int k = 0; k < 60; ++k) {
        const double m = 0.5 * (a + b);
        if ((f(m) > 0.0) == (fa > 0.0))
            a = m;
        else
            b = m;
    }
    return 0.5 * (a + b);
}

// For a binary the scaled Hessian has the eigenvalues 1 (along sqrt(x)) and
// x1 x2 d2(G/RT)/dx1^2: the test's smallest eigenvalue is the smaller of the
// two. A liquid splits inside the binodal, which encloses the spinodal: in
// between it is metastable, its curvature positive, and only the
// tangent-plane test finds the second liquid.
TEST(LiquidSplit, BinaryNrtlAgainstTheCurvatureOfTheGibbsEnergy) {
    struct Case {
        const char* what;
        double tau12, tau21, alpha;
        double spinodalLow, spinodalHigh;  // known roots (0 where solved here)
        double binodalLow;                 // known root (0: none given)
    };
    // Margules A = 3: symmetric binodal x1' = 1 - x1 with equal ln x1 + A x2^2 in
    // both liquids, ln(x1 / x2) = A (2 x1 - 1): x1 = 0.0707.
    const double margulesBinodal =
        Bisect([](double x) { return std::log(x / (1.0 - x)) - 3.0 * (2.0 * x - 1.0); }, 1e-3, 0.2);
    const Case cases[] = {
        // alpha = 0 is the two-suffix Margules model, G/RT = ... + 3 x1 x2:
        // spinodal at x1 x2 = 1/6, x1 = 1/2 -+ sqrt(1/12).
        {"Margules A = 3", 1.5, 1.5, 0.0, 0.5 - std::sqrt(1.0 / 12.0), 0.5 + std::sqrt(1.0 / 12.0),
         margulesBinodal},
        {"NRTL 3.0 / 1.2, alpha 0.2", 3.0, 1.2, 0.2, 0.0, 0.0, 0.0},
        {"NRTL 0.5 / 4.0, alpha 0.3", 0.5, 4.0, 0.3, 0.0, 0.0, 0.0},
    };
    EXPECT_NEAR(margulesBinodal, 0.0707, 5e-4);
    for (const Case& c : cases) {
        const auto curvature = [&c](double x1) {
            return ScaledCurvature(c.tau12, c.tau21, c.alpha, x1);
        };
        // The spinodal: where the curvature changes sign on either side of its minimum.
        double low = c.spinodalLow, high = c.spinodalHigh;
        if (low == 0.0) {
            double xmin = 0.5;
            for (double x = 0.01; x < 0.995; x += 0.005)
                if (curvature(x) < curvature(xmin)) xmin = x;
            ASSERT_LT(curvature(xmin), 0.0) << c.what;
            low = Bisect(curvature, 1e-3, xmin);
            high = Bisect(curvature, xmin, 1.0 - 1e-3);
        } else {
            EXPECT_NEAR(curvature(low), 0.0, 1e-6) << c.what;
            EXPECT_NEAR(curvature(high), 0.0, 1e-6) << c.what;
        }
        BatchContext ctx = NrtlBinary(c.tau12, c.tau21, c.alpha);
        std::vector<double> points = {0.02, 0.1,  low - 1e-3,  low + 1e-3,
                                      0.5,  0.97, high - 1e-3, high + 1e-3};
        if (c.binodalLow > 0.0) {
            points.push_back(c.binodalLow - 2e-3);
            points.push_back(c.binodalLow + 2e-3);
            EXPECT_FALSE(BelowTheTangentSomewhere(c.tau12, c.tau21, c.alpha, c.binodalLow - 2e-3));
            EXPECT_TRUE(BelowTheTangentSomewhere(c.tau12, c.tau21, c.alpha, c.binodalLow + 2e-3));
        }
        int metastable = 0;
        for (double x1 : points) {
            ComponentArray x{};
            x[1] = x1;
            x[2] = 1.0 - x1;
            double smallest = 0.0;
            ASSERT_EQ(batchsim::LiquidStability(ctx, 40.0, x, smallest), 0) << c.what;
            EXPECT_NEAR(smallest, std::min(1.0, curvature(x1)), 1e-6) << c.what << " x1 " << x1;
            const bool gap = BelowTheTangentSomewhere(c.tau12, c.tau21, c.alpha, x1);
            if (gap && !(x1 > low && x1 < high)) ++metastable;
            EXPECT_EQ(batchsim::LiquidSplits(ctx, 40.0, x), gap) << c.what << " x1 " << x1;
            double least = 0.0;
            ComponentArray trial{};
            ASSERT_EQ(batchsim::LiquidTangentPlane(ctx, 40.0, x, least, trial), 0) << c.what;
            EXPECT_EQ(least < -batchsim::kTangentPlaneMargin, gap) << c.what << " x1 " << x1;
            // The trial found lies below the tangent by as much as the test says.
            if (gap) {
                const auto g = [&](double v) {
                    return v * std::log(v) + (1.0 - v) * std::log(1.0 - v) +
                           ExcessGibbs(c.tau12, c.tau21, c.alpha, v);
                };
                const double h = 1e-6;
                const double slope = (g(x1 + h) - g(x1 - h)) / (2.0 * h);
                EXPECT_NEAR(least, g(trial[1]) - g(x1) - slope * (trial[1] - x1), 1e-7)
                    << c.what << " x1 " << x1;
            }
        }
        // Some points lie between binodal and spinodal.
        EXPECT_GT(metastable, 0) << c.what;
    }
}

TEST(LiquidSplit, IdealAndSingleComponentLiquidsAreStable) {
    BatchContext ctx = NrtlBinary(0.0, 0.0, 0.3);
    ComponentArray x{};
    x[1] = 0.4;
    x[2] = 0.6;
    double smallest = 0.0;
    ASSERT_EQ(batchsim::LiquidStability(ctx, 25.0, x, smallest), 0);
    EXPECT_NEAR(smallest, 1.0, 1e-9);
    ctx.mod.GeModelCode = 1;
    EXPECT_FALSE(batchsim::LiquidSplits(ctx, 25.0, x));
    ctx.mod.GeModelCode = 3;
    ctx.mod.ComponentCount = 1;
    x[1] = 1.0;
    EXPECT_FALSE(batchsim::LiquidSplits(ctx, 25.0, x));
}

// The work state the column solvers keep is left as it was.
TEST(LiquidSplit, LeavesTheWorkStateAlone) {
    BatchContext ctx = NrtlBinary(1.5, 1.5, 0.0);
    ctx.ph.WorkTemperatureC = 77.0;
    ctx.ph.WorkLiquidComposition[1] = 0.25;
    ctx.ph.WorkActivityCoefficient[1] = 3.5;
    ComponentArray x{};
    x[1] = x[2] = 0.5;
    EXPECT_TRUE(batchsim::LiquidSplits(ctx, 40.0, x));
    EXPECT_EQ(ctx.ph.WorkTemperatureC, 77.0);
    EXPECT_EQ(ctx.ph.WorkLiquidComposition[1], 0.25);
    EXPECT_EQ(ctx.ph.WorkActivityCoefficient[1], 3.5);
}

// Water with toluene is all but immiscible, water with ethanol miscible in
// every proportion; both UNIFAC models say so at 80 degC. A trace of toluene
// in water (1e-6, below its solubility of about 1e-4) stays one liquid.
TEST(LiquidSplit, WaterWithTolueneSplitsWithEthanolNot) {
    struct Case {
        const char* what;
        std::initializer_list<int> other;  // groups of the second component
        double xWater;
        bool splits;
    };
    const Case cases[] = {
        {"water/toluene 1:1", {5009, 1011}, 0.5, true},
        {"water/toluene 0.9:0.1", {5009, 1011}, 0.9, true},
        {"water with 1e-6 toluene", {5009, 1011}, 1.0 - 1e-6, false},
        {"water/ethanol 1:1", {1001, 1002, 1014}, 0.5, false},
        {"water/ethanol 0.9:0.1", {1001, 1002, 1014}, 0.9, false},
    };
    for (const char* file : {"ounif1.par", "modunif4b.par"}) {
        for (const Case& c : cases) {
            BatchContext ctx;
            eqtest::LoadShipped(ctx, file);
            ctx.mod.ComponentCount = 2;
            ctx.mod.GeModelCode = std::string(file) == "ounif1.par" ? 5 : 6;
            eqtest::SetGroups(ctx, 1, {1016});
            eqtest::SetGroups(ctx, 2, c.other);
            ComponentArray x{};
            x[1] = c.xWater;
            x[2] = 1.0 - c.xWater;
            double smallest = 0.0;
            ASSERT_EQ(batchsim::LiquidStability(ctx, 80.0, x, smallest), 0) << file << c.what;
            EXPECT_EQ(smallest < -batchsim::kSplitMargin, c.splits)
                << file << " " << c.what << " " << smallest;
            EXPECT_EQ(batchsim::LiquidSplits(ctx, 80.0, x), c.splits) << file << " " << c.what;
        }
    }
}

}  // namespace
