// Fits of noise-free T-x(L)-x(V) data that must end at the parameters the
// data were made with, from several starts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/textfile.h"
#include "fit_reference.h"
#include "fit_test_util.h"
#include "fitting/fitcore.h"

namespace {

using namespace fittest;

// Every fit of the systems ends at the parameters its data were made
// with, from the starts 0 as from others: the objective is solved at every
// point to the precision of the data, so the search does not stall on the
// steps of a stop rule; and where trial parameters let the liquid split, the
// dew point is that of the stable liquid, so the objective has no jumps.
TEST(FitMinimum, TxyFitsEndAtTheirTruthFromEveryStart) {
    const double starts[][3] = {{0.0, 0.0, 0.0}, {500.0, 0.0, 500.0}, {-500.0, 2.0, 1500.0}};
    for (const auto& c : kFitSystems) {
        for (const auto& s : starts) {
            char what[120];
            std::snprintf(what, sizeof what, "%s from %g, %g, %g", c.name, s[0], s[1], s[2]);
            TempFolder dir;
            WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(SystemTask(c, s)));
            fitting::FitContext ctx;
            EXPECT_EQ(fitting::GRADUX(ctx, dir.path()), 0) << what;
            const auto r = ReadResultValues(dir.path());
            ASSERT_EQ(r.size(), 24u) << what;
            EXPECT_NEAR(r[0], c.a12, 0.01) << what;
            EXPECT_NEAR(r[1], c.b12, 1e-4) << what;
            EXPECT_NEAR(r[3], c.a21, 0.01) << what;
            // Data rounded to 7 digits leave some 1E-14 per point.
            EXPECT_LT(r[21], 1e-11) << what;
            EXPECT_EQ(r[22], 0.0) << what;
            EXPECT_EQ(r[23], 0.0) << what;
            EXPECT_TRUE(ctx.console.log.empty()) << what << ": " << ctx.console.log.front();
        }
    }
}

// T-x(L)-x(V) data made with the Redlich-Kwong vapour and a vapour k12(T)
// are fitted back to their parameters; the same fit with the vapour taken as
// ideal does not reach them.
TEST(FitMinimum, TxyFitWithRedlichKwongVapourEndsAtItsTruth) {
    const auto& c = kFitSystems[0];
    const double start[3] = {0.0, 0.0, 0.0};
    const std::array<double, 4> kij = {0.05, 0.0, 0.0, 2e-4};
    for (const int fitted : {3, 0}) {
        Task t = SystemTask(c, start, 2, 3, kij);
        t.vapour = fitted;
        TempFolder dir;
        WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(t));
        fitting::FitContext ctx;
        const int exit = fitting::GRADUX(ctx, dir.path());
        const auto r = ReadResultValues(dir.path());
        ASSERT_GE(r.size(), 22u) << fitted;
        if (fitted == 0) {
            EXPECT_GT(std::fabs(r[0] - c.a12) + std::fabs(r[3] - c.a21), 1.0);
            EXPECT_GT(r[21], 1e-6);
            continue;
        }
        EXPECT_EQ(exit, 0);
        ASSERT_EQ(r.size(), 24u);
        EXPECT_NEAR(r[0], c.a12, 0.01);
        EXPECT_NEAR(r[1], c.b12, 1e-4);
        EXPECT_NEAR(r[3], c.a21, 0.01);
        EXPECT_LT(r[21], 1e-11);
        EXPECT_TRUE(ctx.console.log.empty()) << ctx.console.log.front();
    }
}

TEST(FitMinimum, EveryFitTypesTermAgreesWithAnIndependentSolve) {
    struct Case {
        const FitSystem& system;
        double a12, b12, a21;
    };
    // Away from the data's parameters; the UNIQUAC set splits the liquid, so
    // some dew equations have several roots.
    const Case cases[] = {{kFitSystems[0], 180.0, 1.0, 420.0},
                          {kFitSystems[2], 300.0, -1.2, -75.0},
                          {kFitSystems[3], -363.8897, 2.61962, 1717.795}};
    using Term = void (*)(fitting::FitContext&, short, short, short, fitting::TermVector&, short&);
    const Term terms[3] = {fitting::FZL105, fitting::FZL103, fitting::FZL107};
    for (const auto& c : cases) {
        for (int vapour : {0, 1, 3}) {
            const double start[3] = {c.a12, c.b12, c.a21};
            Task t = SystemTask(c.system, start);
            t.vapour = vapour;
            for (int b : {0, 1, 3}) t.blocks[b].flag = -1;
            TempFolder dir;
            WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(t));
            fitting::FitContext ctx;
            ASSERT_EQ(fitting::FGETJB(ctx, dir.path()), 0);
            ctx.par.ModelParams = ctx.par.ParamInitial;
            const Independent ref{c.system,         t,     AsWritten(c.a12), AsWritten(c.b12),
                                  AsWritten(c.a21), vapour};
            const short m = static_cast<short>(t.points.size());
            for (int type = 0; type < 3; ++type) {
                fitting::TermVector F(m + 1, -1.0);
                short st = 0;
                terms[type](ctx, 2, m, 1, F, st);
                EXPECT_EQ(st, 0);
                for (int i = 1; i <= m; ++i) {
                    // The deviations themselves (relative pressure, mole
                    // fraction) agree far below the data's seven digits.
                    const double expected = ref.Term(type, t.points[i - 1]);
                    EXPECT_NEAR(std::sqrt(F[i]), std::sqrt(expected), 1e-11)
                        << c.system.name << ", vapour " << vapour << ", fit type " << type
                        << ", point " << i;
                }
            }
            EXPECT_TRUE(ctx.console.log.empty()) << ctx.console.log.front();
        }
    }
}

// A search cut short ends where the objective still falls: stopped by its
// evaluation limit (here a low one), where a step to the minimum of the
// objective's quadratic model lowers it. The console says so, the result file
// says so after its 22 values (its evaluations counting the checks' probes),
// and the objective written is that of the parameters written. A search
// stopped by a coarse tolerance, where steps of its parameters still lower
// the objective, goes on to the minimum.
TEST(FitMinimum, SearchCutShortSaysItReachedNoMinimum) {
    const auto& c = kFitSystems[0];
    const double start[3] = {0.0, 0.0, 0.0};
    const Task t = SystemTask(c, start);
    struct Case {
        short limit;
        double tolerance;
        const char* message;
    };
    const Case cases[] = {
        {300, 1e-10,
         "Noch kein Minimum der Zielfunktion erreicht: die Suche endete an ihrer Grenze von 300 "
         "Auswertungen bei "},
        {20000, 0.5, nullptr}};
    for (const Case& k : cases) {
        TempFolder dir;
        WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(t));
        fitting::FitContext ctx;
        ASSERT_EQ(fitting::FGETJB(ctx, dir.path()), 0);
        ctx.set.OptimizerInts[1] = k.limit;
        ctx.set.OptimizerReals[1] = k.tolerance;
        const fitting::FitResult r = fitting::RunFit(ctx, dir.path());
        ASSERT_TRUE(r.ok) << k.limit;
        if (!k.message) {
            EXPECT_FALSE(r.stillFalls);
            EXPECT_TRUE(ctx.console.log.empty()) << ctx.console.log.front();
            EXPECT_NEAR(r.table[1][1][2], c.a12, 0.01);
            EXPECT_NEAR(r.table[2][2][1], c.a21, 0.01);
            continue;
        }
        EXPECT_TRUE(r.stillFalls) << k.limit;
        EXPECT_EQ(r.atLimit, k.limit == 300);
        EXPECT_TRUE(r.onBound.empty());
        ASSERT_EQ(ctx.console.log.size(), 1u);
        EXPECT_EQ(ctx.console.log[0].rfind(k.message, 0), 0u) << ctx.console.log[0];
        ASSERT_TRUE(fitting::WriteFromFit(ctx, dir.path(), r));
        const auto v = ReadResultValues(dir.path());
        ASSERT_EQ(v.size(), 24u);
        if (k.limit == 300) {
            EXPECT_GT(v[20], 300.0);
        }
        EXPECT_EQ(v[22], 1.0);
        EXPECT_EQ(v[23], 0.0);
        const Independent at{c, t, v[0], v[1], v[3], 0};
        double f = 0.0;
        for (const auto& p : t.points) f += at.Term(2, p);
        // The parameters written carry seven digits.
        EXPECT_NEAR(v[21], f, 1e-3 * f) << k.limit;
        const Independent truth{c, t, c.a12, c.b12, c.a21, 0};
        double f0 = 0.0;
        for (const auto& p : t.points) f0 += truth.Term(2, p);
        EXPECT_LT(1e3 * f0, f) << k.limit;
    }
}

// Six temperature coefficients of NRTL on noise-free data over 60 K, twelve
// Redlich-Kister coefficients on scattered data: the search stops at its
// limit of 20000 evaluations. A fit that ends there without a word must be at
// a minimum: an independent least-squares search from its result goes no
// lower than the data's rounding explains. Where it does go lower, GRADUX has
// said so: exit code 2, flag 1 after the 22 values, the console's message.
TEST(FitMinimum, SearchStoppedByItsEvaluationLimitIsNoMinimumUnlessShownOne) {
    const std::vector<BlockFit> fits = LimitFits();
    int noMinimum = 0;
    // NRTL methanol-water and acetone-methanol from 0, Redlich-Kister 0.1 %.
    for (const std::size_t k : {0u, 2u, 6u}) {
        const BlockFit& b = fits[k];
        const Task t = BlockTask(b, 0);
        TempFolder dir;
        WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(t));
        fitting::FitContext ctx;
        const int exit = fitting::GRADUX(ctx, dir.path());
        const auto v = ReadResultValues(dir.path());
        ASSERT_EQ(v.size(), 24u) << b.name;
        EXPECT_GE(v[20], 20000.0) << b.name;
        std::array<double, 12> p{};
        for (int j = 0; j < 12; ++j)
            p[static_cast<std::size_t>(j)] = v[static_cast<std::size_t>(j)];
        const double reachable = IndependentLeastSquares(b, t, p);
        const bool minimum = !(v[21] - reachable > SignificantFall(v[21], t.points.size()));
        noMinimum += !minimum;
        if (exit == 0) {
            EXPECT_TRUE(minimum) << b.name << ": " << v[21] << ", reachable " << reachable;
            EXPECT_EQ(v[22], 0.0) << b.name;
            EXPECT_TRUE(ctx.console.log.empty()) << b.name << ": " << ctx.console.log.front();
            continue;
        }
        // Not shown a minimum, or none: said so.
        EXPECT_EQ(exit, 2) << b.name;
        EXPECT_EQ(v[22], 1.0) << b.name;
        ASSERT_FALSE(ctx.console.log.empty()) << b.name;
        EXPECT_EQ(ctx.console.log.back().rfind("Noch kein Minimum der Zielfunktion erreicht: die "
                                               "Suche endete an ihrer Grenze von 20000 "
                                               "Auswertungen bei ",
                                               0),
                  0u)
            << ctx.console.log.back();
    }
    // Twelve coefficients on scattered data end far from their minimum.
    EXPECT_GE(noMinimum, 1);
}

// GRADUX run on its input file as a user runs it: a fit at its minimum ends
// with exit code 0 and nothing on the console; parameters that end on a
// bound are named with the bound's line, and the exit code is 2.
TEST(FitMinimum, ConsoleNamesParametersOnTheirBounds) {
    const auto& c = kFitSystems[0];
    const double start[3] = {0.0, 0.0, 0.0};
    auto run = [](const Task& t, std::string& out) {
        TempFolder dir;
        WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(t));
        const std::string cmd = "cd '" + dir.path().string() + "' && '" +
                                (fs::path(OSTREL_PROGRAM_DIR) / "gradux").string() +
                                "' < /dev/null > out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        std::vector<std::string> lines;
        common::ReadTextLines(dir.path() / "out.txt", lines);
        out.clear();
        for (const auto& l : lines) out += l + "\n";
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                              ReadResultValues(dir.path()));
    };
    std::string out;
    Task t = SystemTask(c, start);
    auto [code, v] = run(t, out);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "");
    ASSERT_EQ(v.size(), 24u);
    EXPECT_NEAR(v[3], c.a21, 0.01);

    t.blocks[1].lower = 2.0;  // b12 = 1.5 lies below
    t.blocks[1].start = 2.0;
    t.blocks[3].upper = 400.0;  // a21 = 450 lies above
    std::tie(code, v) = run(t, out);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out,
              " Parameter 2 endet auf seiner Untergrenze 2 (Zeile 7 in >TO_FIT.DAT<): das Minimum "
              "kann außerhalb der Grenzen liegen\n"
              " Parameter 4 endet auf seiner Obergrenze 400 (Zeile 16 in >TO_FIT.DAT<): das "
              "Minimum kann außerhalb der Grenzen liegen\n");
    ASSERT_EQ(v.size(), 26u);
    EXPECT_EQ(v[1], 2.0);
    EXPECT_EQ(v[3], 400.0);
    EXPECT_EQ(v[22], 0.0);
    EXPECT_EQ(v[23], 2.0);
    EXPECT_EQ(v[24], -2.0);
    EXPECT_EQ(v[25], 4.0);
}

// Redlich-Kister ethanol (1) / water (2), 11 T-p-x points at 333.15 K with
// scatter, as a user had them: T (K), p (kPa), x2, y2.
std::vector<DataPoint> EthanolWaterAt333() {
    return {{333.15, 48.95812, 0.05, 0.08334224}, {333.15, 49.92755, 0.1, 0.1326383},
            {333.15, 50.19219, 0.2, 0.1867404},   {333.15, 49.52321, 0.3, 0.2178968},
            {333.15, 49.00069, 0.4, 0.2436883},   {333.15, 47.54754, 0.5, 0.2721127},
            {333.15, 45.24245, 0.6, 0.3088938},   {333.15, 42.12140, 0.7, 0.3612612},
            {333.15, 37.30544, 0.8, 0.4436087},   {333.15, 30.32028, 0.9, 0.5962755},
            {333.15, 25.63346, 0.95, 0.7383517}};
}

// A fit whose minimum within the bounds lies on a bound ends a few ulps from
// it (the value scaled there and back, or a search closing in on it): it is
// reported on that bound. The bound is checked independently: the objective
// falls beyond it, and a least-squares search within the bounds from the
// result finds nothing lower.
TEST(FitMinimum, ParameterEndingWithinUlpsOfItsBoundIsReportedOnIt) {
    const std::array<bool, 12> rkFree = {true, false, false, true, false, false, true};
    const std::array<bool, 12> nrtlFree = {true, false, false, true};
    FitSystem rk{"Redlich-Kister Ethanol-Wasser", 4, kEthanol, kWater, 0, 0, 0, 0, {333.15, 0, 0}};
    struct Case {
        const char* what;
        BlockFit fit;
        int block;  // the block expected on its bound, negative: the lower one
    };
    std::array<double, 12> rkLower{}, rkUpper{}, nrtlLower{}, nrtlUpper{};
    for (int k : {0, 3}) rkLower[k] = -50.0, rkUpper[k] = 50.0;
    rkLower[6] = 0.2, rkUpper[6] = 10.0;
    rkLower[1] = rkUpper[1] = 700.0;
    nrtlLower = {0.0, 0, 0, -5000.0, 0, 0, 0.3};
    nrtlUpper = {5000.0, 0, 0, 5000.0, 0, 0, 0.3};
    const Case cases[] = {
        // C has its minimum at 0.1; 0.2 is one ulp from the scaled value.
        {"Redlich-Kister, C from 0.2 to 10",
         {"RK",
          rk,
          4,
          {0, 700.0, 0, 0, 0, 0, 0.2},
          {0, 700.0, 0, 0, 0, 0, 0.2},
          rkLower,
          rkUpper,
          rkFree,
          {},
          0.0},
         -7},
        // Data of a12 = -50 K: the search closes in on 0 from above.
        {"NRTL, a12 from 0",
         {"NRTL",
          kFitSystems[0],
          2,
          {-50.0, 0, 0, 450.0, 0, 0, 0.3},
          {0, 0, 0, 0, 0, 0, 0.3},
          nrtlLower,
          nrtlUpper,
          nrtlFree,
          {330.0, 350.0, 365.0},
          0.01},
         -1},
    };
    for (const Case& c : cases) {
        Task t = BlockTask(c.fit, 0);
        if (c.fit.ge == 4) {
            t.comp[0] = Ethanol();
            t.comp[1] = Water();
            t.points = EthanolWaterAt333();
        }
        TempFolder dir;
        WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(t));
        fitting::FitContext ctx;
        EXPECT_EQ(fitting::GRADUX(ctx, dir.path()), 2) << c.what;
        const auto v = ReadResultValues(dir.path());
        ASSERT_EQ(v.size(), 25u) << c.what;
        EXPECT_EQ(v[22], 0.0) << c.what;
        EXPECT_EQ(v[23], 1.0) << c.what;
        EXPECT_EQ(v[24], c.block) << c.what;
        const int k = std::abs(c.block) - 1;
        const double bound = c.block < 0 ? c.fit.lower[k] : c.fit.upper[k];
        EXPECT_NEAR(v[k], bound, 1e-12) << c.what;
        ASSERT_EQ(ctx.console.log.size(), 1u) << c.what;
        char message[200];
        std::snprintf(message, sizeof message,
                      "Parameter %d endet auf seiner Untergrenze %g (Zeile %d in >TO_FIT.DAT<): "
                      "das Minimum kann außerhalb der Grenzen liegen",
                      std::abs(c.block), bound, 4 * std::abs(c.block) - 1);
        EXPECT_EQ(ctx.console.log[0], message);
        // Independently: the minimum within the bounds lies on the bound.
        std::array<double, 12> p{};
        for (int j = 0; j < 12; ++j) p[j] = v[j];
        p[k] = bound;
        std::vector<double> r;
        const double atBound = IndependentObjective(c.fit, t, p, r);
        auto beyond = p;
        beyond[k] -= 1e-4 * std::max(std::fabs(bound), 1.0);
        EXPECT_LT(IndependentObjective(c.fit, t, beyond, r), atBound) << c.what;
        EXPECT_NEAR(v[21], atBound, 1e-6 * atBound) << c.what;
        const double reachable = IndependentLeastSquares(c.fit, t, p);
        EXPECT_LE(v[21] - reachable, SignificantFall(v[21], t.points.size())) << c.what;
    }
}

// Redlich-Kister ethanol-water by dew points (T-x(L)-x(V)), 22 points at
// 323.15 and 348.15 K made from A = -0.8 + 700/T, B = 0.25, C = 0.1 with 3 %
// scatter in p; A, B and C started at 20, -20 and 0. From there the direct
// search stalls where the objective jumps (the lowest dew root changes), and
// steps of single parameters no longer lower it, though a combined step
// does. The end is checked before it is reported: a fit that ends with exit
// code 0 lies as low as an independent simplex search from its result goes.
TEST(FitMinimum, DewFitStalledWhereItsObjectiveJumpsGoesOn) {
    FitSystem rk{
        "Redlich-Kister Ethanol-Wasser", 4, kEthanol, kWater, 0, 0, 0, 0, {323.15, 348.15, 0}};
    const std::array<double, 12> truth = {-0.8, 700.0, 0, 0.25, 0, 0, 0.1};
    std::array<double, 12> lower = truth, upper = truth;
    for (int k : {0, 3, 6}) lower[k] = -50.0, upper[k] = 50.0;
    const BlockFit b{"RK",
                     rk,
                     4,
                     truth,
                     {20.0, 700.0, 0, -20.0, 0, 0, 0},
                     lower,
                     upper,
                     {true, false, false, true, false, false, true},
                     {},
                     0.0};
    Task t = BlockTask(b, 2);
    t.comp[0] = Ethanol();
    t.comp[1] = Water();
    const Independent made{rk, t, 0.0, 0.0, 0.0, 0, &truth};
    std::mt19937 scatter(4);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (double T : {323.15, 348.15})
        for (double x2 : {0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95}) {
            const double Ts = static_cast<float>(T);
            double y[2];
            const double P = made.Bubble(1.0 - x2, x2, Ts, 1e5, y) * (1.0 + 0.03 * u(scatter));
            t.points.push_back({Ts, P / 1000.0, x2, y[1]});
        }
    TempFolder dir;
    WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(t));
    fitting::FitContext ctx;
    const int exit = fitting::GRADUX(ctx, dir.path());
    const auto v = ReadResultValues(dir.path());
    ASSERT_GE(v.size(), 24u);
    std::array<double, 12> p{}, step{};
    for (int k = 0; k < 12; ++k) {
        p[k] = v[k];
        step[k] = 1e-3 * std::max(std::fabs(p[k]), 0.1);
    }
    std::vector<double> r;
    EXPECT_NEAR(IndependentObjective(b, t, p, r), v[21], 1e-5 * v[21]);
    const double reachable =
        std::min(IndependentNelderMead(b, t, p, step, 150), IndependentLeastSquares(b, t, p));
    if (exit == 0) {
        EXPECT_LE(v[21] - reachable, SignificantFall(v[21], t.points.size()))
            << v[0] << " " << v[3] << " " << v[6];
        EXPECT_EQ(v[22], 0.0);
    } else {
        EXPECT_EQ(exit, 2);
        EXPECT_EQ(v[22], 1.0);
    }
}

// A start at which the model overflows at every point fails the fit; the
// message names the start value to blame and its line, once, instead of a
// measured point. Where no start is to blame (the point has no value at any
// parameter) the point stays named.
TEST(FitMinimum, StartTheModelCannotEvaluateIsNamed) {
    std::array<double, 12> lower{}, upper{};
    lower[0] = lower[3] = -50000.0;
    upper[0] = upper[3] = 50000.0;
    struct Case {
        double a12, a21;
        const char* message;
    };
    const Case cases[] = {
        {-30000.0, 0.0,
         "Anpassung fehlgeschlagen: mit dem Startwert -30000 von Parameter 1 (Zeile 2) in "
         ">TO_FIT.DAT< ist Messpunkt 1 nicht berechenbar (T = 333.15 K, p = 48.958 kPa); die "
         "Suche fand keinen Punkt, an dem jeder Messpunkt einen Wert hat"},
        {0.0, -30000.0,
         "Anpassung fehlgeschlagen: mit dem Startwert -30000 von Parameter 4 (Zeile 14) in "
         ">TO_FIT.DAT< ist Messpunkt 1 nicht berechenbar (T = 333.15 K, p = 48.958 kPa); die "
         "Suche fand keinen Punkt, an dem jeder Messpunkt einen Wert hat"},
    };
    for (const Case& c : cases) {
        const BlockFit b{"Wilson",
                         kFitSystems[2],
                         1,
                         {},
                         {c.a12, 0, 0, c.a21},
                         lower,
                         upper,
                         {true, false, false, true},
                         {333.15},
                         0.0};
        Task t = BlockTask(b, 0);
        t.comp[0] = Ethanol();
        t.comp[1] = Water();
        t.points = EthanolWaterAt333();
        TempFolder dir;
        WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(t));
        fitting::FitContext ctx;
        EXPECT_EQ(fitting::GRADUX(ctx, dir.path()), 1) << c.message;
        EXPECT_FALSE(fs::exists(dir.path() / "from_fit.dat"));
        const auto named = std::count_if(
            ctx.console.log.begin(), ctx.console.log.end(),
            [](const std::string& l) { return l.rfind("Anpassung fehlgeschlagen", 0) == 0; });
        EXPECT_EQ(named, 1);
        ASSERT_FALSE(ctx.console.log.empty());
        EXPECT_EQ(ctx.console.log.back(), c.message);
    }
}

}  // namespace
