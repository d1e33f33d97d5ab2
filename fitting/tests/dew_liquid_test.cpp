// The dew liquid of a T-x(L)-x(V) point: found from any start of the
// substitution, and where the liquid can split, the lowest-pressure root of
// the dew equations (checked against an independent scan of all roots).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fit_reference.h"
#include "fit_test_util.h"
#include "fitting/fitcore.h"

namespace {

using namespace fittest;

// The system as the independent reference knows it: NRTL with a12, a21 and
// alpha, no temperature coefficient.
FitSystem Held(double alpha) {
    FitSystem c{"NRTL Ethanol-Wasser", 2, kEthanol, kWater, 0.0, 0.0, 0.0, alpha, {}};
    return c;
}

// FZL107's terms of the task's points with its held or start parameters.
std::vector<double> Terms(const fs::path& dir, const Task& t, fitting::FitContext& ctx) {
    WriteRecords(dir / "TO_FIT.DAT", ToFitRecords(t));
    EXPECT_EQ(fitting::FGETJB(ctx, dir), 0);
    ctx.par.ModelParams = ctx.par.ParamInitial;
    const short m = static_cast<short>(t.points.size());
    fitting::TermVector F(static_cast<std::size_t>(m) + 1, -1.0);
    short st = 0;
    fitting::FZL107(ctx, 2, m, 1, F, st);
    EXPECT_EQ(st, 0);
    return F;
}

// Started where Raoult's law at the measured pressure puts the liquid of
// point 6 beyond x2 = 1, with a ln gamma far above 70 there: every point has
// one dew liquid at the start (an independent scan of all liquids), which the
// term finds, and the fit ends with a result whose objective is that of its
// parameters.
TEST(DewLiquid, FoundFromAStartOutsideTheLiquids) {
    const double a12 = -149.7081, a21 = 1574.319, alpha = 0.6180836;
    Task t = EthanolWaterTask(a12, a21, alpha, false);
    t.points = EthanolWaterPoints();
    const FitSystem c = Held(alpha);
    const Independent start{c, t, a12, 0.0, a21, 0};
    const Independent::Held p6 = Independent::AsHeld(t.points[5]);
    EXPECT_GT(p6.Pexp * p6.y2 / start.Ps(1, p6.T), 1.05);
    double g1 = 0.0, g2 = 0.0;
    start.Gamma(1.05, p6.T, g1, g2);
    EXPECT_FALSE(std::log(g1) <= 70.0);

    TempFolder dir;
    fitting::FitContext ctx;
    const std::vector<double> F = Terms(dir.path(), t, ctx);
    for (std::size_t i = 0; i < t.points.size(); ++i) {
        const Independent::Held h = Independent::AsHeld(t.points[i]);
        ASSERT_EQ(start.DewRoots(h.T, h.Pexp, h.y1, h.y2).size(), 1u) << i + 1;
        EXPECT_NEAR(std::sqrt(F[i + 1]), std::sqrt(start.Term(2, t.points[i])), 1e-11) << i + 1;
    }
    EXPECT_TRUE(ctx.console.log.empty()) << ctx.console.log.front();

    fitting::FitContext run;
    const int exit = fitting::GRADUX(run, dir.path());
    EXPECT_TRUE(exit == 0 || exit == 2) << exit;
    const auto v = ReadResultValues(dir.path());
    ASSERT_GE(v.size(), 22u);
    const Independent at{Held(v[6]), t, v[0], 0.0, v[3], 0};
    double f = 0.0, f0 = 0.0;
    for (const auto& p : t.points) {
        f += at.Term(2, p);
        f0 += start.Term(2, p);
    }
    EXPECT_NEAR(v[21], f, 1e-4 * f);
    EXPECT_LT(f, 0.5 * f0);
}

// NRTL held where the liquid splits at 343.15 K, virial vapour with k12 =
// 0.02 + 10 K / T: the point's vapour has three dew roots (an independent
// scan), and the term is that of the lowest pressure, whose liquid is the
// stable one. Around it a12 moves the roots, and the choice between the two
// basins with it: the term follows the lowest root throughout, so it does not
// jump where the roots' order flips.
TEST(DewLiquid, DewPointIsTheLowestPressureOfAllRoots) {
    const double a21 = 1388.574, alpha = 0.238133;
    const FitSystem c = Held(alpha);
    int threeRoots = 0, upperBasin = 0, lowerBasin = 0;
    for (const double a12 : {-39.22884, -60.0, -50.0, -45.0, -30.0, -20.0, -10.0, 0.0}) {
        Task t = EthanolWaterTask(a12, a21, alpha, true);
        t.vapour = 2;
        t.kij[0] = 0.02;
        t.kij[1] = 10.0;
        t.points = {{343.15, 81.87552, 0.95, 0.3730559}};
        TempFolder dir;
        fitting::FitContext ctx;
        const std::vector<double> F = Terms(dir.path(), t, ctx);
        const Independent ref{c, t, AsWritten(a12), 0.0, AsWritten(a21), 2};
        const Independent::Held h = Independent::AsHeld(t.points[0]);
        const auto roots = ref.DewRoots(h.T, h.Pexp, h.y1, h.y2);
        const auto lowest = std::min_element(
            roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.P < b.P; });
        threeRoots += roots.size() == 3;
        (lowest->x2 > 0.5 ? upperBasin : lowerBasin) += 1;
        // The program keeps 1 - k12 as a 32-bit real: some 3E-10 in the
        // relative pressure, far below the roots' differences.
        EXPECT_NEAR(std::sqrt(F[1]), std::sqrt(ref.Term(2, t.points[0])), 1e-9) << a12;
        for (const auto& r : roots) {
            if (r.x2 == lowest->x2) continue;
            EXPECT_GT(std::fabs(std::sqrt(F[1]) - std::fabs(r.P - h.Pexp) / h.Pexp), 1e-6)
                << a12 << ": the root x2 " << r.x2;
        }
        EXPECT_TRUE(ctx.console.log.empty()) << ctx.console.log.front();
        if (a12 != -39.22884) continue;
        // The point of the held parameters: the lowest of three roots lies at
        // x2 0.3643 (82,464 Pa; 82,479 Pa at x2 0.9786), and the whole
        // program writes its term.
        ASSERT_EQ(roots.size(), 3u);
        EXPECT_NEAR(lowest->x2, 0.364322, 1e-5);
        fitting::FitContext run;
        EXPECT_EQ(fitting::GRADUX(run, dir.path()), 0);
        const auto v = ReadResultValues(dir.path());
        ASSERT_GE(v.size(), 22u);
        EXPECT_NEAR(v[21], ref.Term(2, t.points[0]), 1e-6 * v[21]);
    }
    EXPECT_GE(threeRoots, 4);
    EXPECT_GT(upperBasin, 0);
    EXPECT_GT(lowerBasin, 0);
}

}  // namespace
