// Fits of noise-free T-x(L)-x(V) data that must end at the parameters the
// data were made with, from several starts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
// objective's quadratic model lowers it, or by a coarse tolerance, where a
// step along the gradient does. The console says so, the result file says so
// after its 22 values (its evaluations counting the checks' probes), and the
// objective written is that of the parameters written.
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
        {20000, 0.5,
         "Noch kein Minimum der Zielfunktion erreicht: entlang ihres Gradienten fällt sie von "}};
    for (const Case& k : cases) {
        TempFolder dir;
        WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(t));
        fitting::FitContext ctx;
        ASSERT_EQ(fitting::FGETJB(ctx, dir.path()), 0);
        ctx.set.OptimizerInts[1] = k.limit;
        ctx.set.OptimizerReals[1] = k.tolerance;
        const fitting::FitResult r = fitting::RunFit(ctx, dir.path());
        ASSERT_TRUE(r.ok) << k.limit;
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

}  // namespace
