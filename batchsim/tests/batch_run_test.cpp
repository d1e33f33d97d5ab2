// Whole distillations in-process: the result file's layout, the fraction
// bookkeeping, the physics of the column, the hand-over to the relaxation run
// and the ways a run ends early.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include "batch_test_util.h"
#include "batchsim/equilibrium.h"
#include "common/exchangelock.h"
#include "common/numformat.h"

namespace {

using namespace batchtest;
using batchsim::BatchContext;
using batchsim::BoxAnswer;
using batchsim::ScriptedScreen;

struct RunResult {
    int code = -1;
    std::unique_ptr<BatchContext> ctx;
    std::vector<std::string> lines;  // of from_batch.dat
};

RunResult RunIn(const fs::path& dir, const Input& in, batchsim::Screen& screen) {
    WriteInput(dir, in);
    RunResult r;
    r.ctx = MakeContext(dir, screen);
    r.code = batchsim::OSTRELBATCH(*r.ctx);
    r.lines = ReadLines(dir / "from_batch.dat");
    return r;
}

// Which bookkeeping and numbering the run ended with.
bool Relaxed(const BatchContext& ctx) { return ctx.cw.relaxRun.StepNumber > 0; }
const batchsim::RunBook& Book(const BatchContext& ctx) {
    return Relaxed(ctx) ? ctx.cw.relaxRun : ctx.cw.run;
}
double StillX(const BatchContext& ctx, int i) {
    return Relaxed(ctx) ? ctx.col.StageLiquidComposition.CP(i, ctx.set.PositionCount)
                        : ctx.col.StageLiquidComposition.PC(1, i);
}

// Charge = distillate fractions + residue, per component, relative to the charge.
void ExpectBalance(const BatchContext& ctx, const Input& in, double tolerance) {
    const auto& run = Book(ctx);
    for (int i = 1; i <= ctx.mod.ComponentCount; ++i) {
        double out = run.StillContent * StillX(ctx, i);
        for (int f = 1; f < run.FractionNumber; ++f) out += run.FractionComponentAmount[f][i];
        const double charge = in.charge[static_cast<std::size_t>(i - 1)];
        EXPECT_NEAR(out, charge, tolerance * charge) << "component " << i;
    }
}

// Index of the "$T" line; the profile lines follow the count line.
std::size_t TableStart(const std::vector<std::string>& lines) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), "$T") - lines.begin());
}

Input NrtlTernary() {
    Input in;
    in.comps = {Benzene(), Toluene(), ParaXylene()};
    in.ge = 2;
    in.unit = 3;  // K
    // Mildly non-ideal aromatic pairs: tau_ij = A_ij/T, alpha = 0.3.
    const std::vector<double> pair = {30, 0, 0, -20, 0, 0, 0.3, 0, 0, 0,
                                      0,  0, 0, 0,   0, 0, 0,   0, 0, 0};
    in.pairs = {pair, pair, pair};
    in.charge = {30.0, 30.0, 40.0};
    in.stages = 10;
    in.reflux = 3.0;
    in.steps = 100;
    in.duration = 10.0;
    in.fractions = 3;
    in.headT = 80.0;
    in.bottomT = 120.0;
    in.residue = 10.0;
    in.tolerance = 1e-12;
    return in;
}

// What the result file reports of component i: the fractions (amount times
// mole fraction) and the residue (still content times its mole fraction),
// summed here from the file's text.
std::vector<double> ReportedAmounts(const std::vector<std::string>& lines, int n) {
    const auto lastValue = [](const std::string& line) {
        return common::LeadingNumber(line.substr(line.rfind('=') + 1));
    };
    std::vector<double> out(static_cast<std::size_t>(n), 0.0);
    for (std::size_t k = 0; k + static_cast<std::size_t>(n) < lines.size(); ++k) {
        // "Fraktion(f)Stoffmenge =" and the "Blaseninhalt =" line are each
        // followed by one line per component that ends in its mole fraction.
        double amount = ValueAfter(lines[k], "Stoffmenge =", 14);
        if (!std::isfinite(amount)) amount = ValueAfter(lines[k], "Blaseninhalt =", 14);
        if (!std::isfinite(amount)) continue;
        for (std::size_t i = 0; i < out.size(); ++i) out[i] += amount * lastValue(lines[k + 1 + i]);
    }
    return out;
}

TEST(BatchRun, DefaultToleranceSolvesTheColumnAtAnyCharge) {
    // The balance is summed from the result file, and must close to 1e-4 of
    // the charge per component, whatever the charge.
    struct Case {
        const char* what;
        Input in;
        double scale;
    };
    Input binary = IdealBinary();
    binary.tolerance = 1e-4;
    binary.stages = 5;
    binary.reflux = 3.0;
    Input ternary = NrtlTernary();
    ternary.tolerance = 1e-4;
    const Case cases[] = {{"acetone/methanol/water", AcetoneMethanolWater(), 1.0},
                          {"acetone/methanol/water x 100", AcetoneMethanolWater(), 100.0},
                          {"acetone/methanol/water / 1000", AcetoneMethanolWater(), 1e-3},
                          {"benzene/toluene", binary, 1.0},
                          {"benzene/toluene/p-xylene", ternary, 1.0}};
    std::vector<std::vector<double>> firstFraction;
    for (const Case& c : cases) {
        TempFolder dir;
        Input in = c.in;
        for (double& a : in.charge) a *= c.scale;
        in.residue *= c.scale;
        ScriptedScreen screen;
        const RunResult r = RunIn(dir.path(), in, screen);
        ASSERT_EQ(r.code, 0) << c.what;
        EXPECT_TRUE(screen.boxes.empty()) << c.what;
        EXPECT_FALSE(Relaxed(*r.ctx)) << c.what;
        const int n = static_cast<int>(in.charge.size());
        const auto out = ReportedAmounts(r.lines, n);
        double total = 0.0;
        for (double a : in.charge) total += a;
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(out[static_cast<std::size_t>(i)], in.charge[static_cast<std::size_t>(i)],
                        1e-4 * total)
                << c.what << ", component " << i + 1;
        if (c.in.comps.size() == 3 && c.in.ge == 1) {
            const auto& run = r.ctx->cw.run;
            firstFraction.push_back({run.FractionComposition[1][1], run.FractionComposition[1][2],
                                     run.FractionComposition[5][3]});
        }
    }
    // Scaling the charge scales every flow: the compositions stay the same.
    ASSERT_EQ(firstFraction.size(), 3u);
    for (std::size_t k = 1; k < 3; ++k)
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(firstFraction[k][i], firstFraction[0][i], 1e-3) << k << ", " << i;
    // A tighter tolerance gives the same fractions: the column was solved.
    TempFolder dir;
    Input tight = AcetoneMethanolWater();
    tight.tolerance = 1e-10;
    ScriptedScreen screen;
    const RunResult r = RunIn(dir.path(), tight, screen);
    ASSERT_EQ(r.code, 0);
    const auto& run = r.ctx->cw.run;
    EXPECT_NEAR(run.FractionComposition[1][1], firstFraction[0][0], 1e-3);
    EXPECT_NEAR(run.FractionComposition[1][2], firstFraction[0][1], 1e-3);
    EXPECT_NEAR(run.FractionComposition[5][3], firstFraction[0][2], 1e-3);
}

TEST(BatchRun, BalanceThatDoesNotCloseEndsTheRunWithoutResult) {
    // The widest tolerance the file takes does not end a step at its first
    // iteration: a step is converged only when what it books closes the
    // balances, so the run still ends with a balanced result.
    TempFolder dir;
    Input in = AcetoneMethanolWater();
    in.tolerance = 0.099;
    ScriptedScreen screen;
    const RunResult r = RunIn(dir.path(), in, screen);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(screen.boxes.empty());
    ExpectBalance(*r.ctx, in, 1e-4);

    // The check itself: 1 kmol charged as 0.3/0.3/0.4; after step 11 the
    // distillate holds 0.332/0.2/0.168 kmol and the still 0/0.1/0.2 kmol:
    // acetone is 0.032 kmol over its charge.
    TempFolder dir2;
    ScriptedScreen screen2;
    auto ctx = MakeContext(dir2.path(), screen2);
    ctx->mod.ComponentCount = 3;
    ctx->set.InitialStillAmount = 1.0;
    ctx->set.StillChargeComposition = {0.0, 0.3, 0.3, 0.4};
    batchsim::RunBook run;
    run.StepNumber = 11;
    run.StillContent = 0.3;
    run.DistillateComponentAmount = {0.0, 0.332, 0.2, 0.168};
    EXPECT_THROW(batchsim::CheckBalance(*ctx, run, {0.0, 0.0, 1.0 / 3.0, 2.0 / 3.0}, false),
                 batchsim::EndRun);
    ASSERT_EQ(screen2.boxes.size(), 1u);
    EXPECT_EQ(screen2.boxes[0].text,
              "Rechnung ohne Ergebnis beendet: Stoffbilanz nach Zeitschritt 11 nicht erfüllt: "
              "Komponente 1 weicht um 3.20E-02 kmol von ihrer Anfangsmenge ab");
    // Each component is held to 1e-4 of its own charge: 2e-5 of acetone's
    // 0.3 kmol passes, 4e-5 does not, though it is within 1e-4 of the whole.
    run.DistillateComponentAmount = {0.0, 0.30002, 0.2, 0.19998};
    EXPECT_NO_THROW(batchsim::CheckBalance(*ctx, run, {0.0, 0.0, 1.0 / 3.0, 2.0 / 3.0}, false));
    run.DistillateComponentAmount = {0.0, 0.30004, 0.2, 0.19996};
    EXPECT_THROW(batchsim::CheckBalance(*ctx, run, {0.0, 0.0, 1.0 / 3.0, 2.0 / 3.0}, false),
                 batchsim::EndRun);
    // A trace is held to 1e-4 of a hundredth of the whole charge: 0.001 kmol
    // of water may miss 1e-6 kmol (0.1 % of its own amount), not 2e-6.
    ctx->set.StillChargeComposition = {0.0, 0.5, 0.499, 0.001};
    run.StillContent = 0.5;
    run.DistillateComponentAmount = {0.0, 0.5, 0.0, 0.0};
    EXPECT_NO_THROW(batchsim::CheckBalance(*ctx, run, {0.0, 0.0, 0.998, 0.002 - 1.8e-6}, false));
    const batchsim::ComponentArray still = {0.0, 0.0, 0.998, 0.002 - 4e-6};
    EXPECT_THROW(batchsim::CheckBalance(*ctx, run, still, false), batchsim::EndRun);
}

TEST(BatchRun, ResultFileLayout) {
    TempFolder dir;
    ScriptedScreen screen;
    const Input in = NrtlTernary();
    const RunResult r = RunIn(dir.path(), in, screen);
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(screen.boxes.empty());
    EXPECT_FALSE(Relaxed(*r.ctx));
    EXPECT_FALSE(fs::exists(common::AtomicTempPath(dir.path() / "from_batch.dat")));
    const auto& L = r.lines;
    // Head 8, 100 profile lines, final block 6 + 3 + 2, three fraction blocks of 6 + 3.
    ASSERT_EQ(L.size(), 8u + 100 + 11 + 3 * 9);
    // The first line names the input the result answers, by the identity of
    // its bytes.
    std::ifstream input(dir.path() / "TO_BATCH.DAT", std::ios::binary);
    const std::string inputBytes((std::istreambuf_iterator<char>(input)),
                                 std::istreambuf_iterator<char>());
    EXPECT_EQ(L[0], "  Eingabe to_batch.dat, Kennung " + common::InputIdentity(inputBytes));
    for (int k = 1; k < 3; ++k) EXPECT_EQ(L[k], "");
    EXPECT_EQ(L[3], std::string(30, ' ') + " Z E I T P R O F I L E ");
    EXPECT_EQ(L[4], std::string(30, ' ') + std::string(23, '*'));
    EXPECT_EQ(L[5].size(), 17u + 3 * (16 + 20 + 16) + 70);
    EXPECT_EQ(L[5].substr(0, 33), "  Nr.    Zeit    xD(   1)        ");
    EXPECT_NE(L[5].find("Sum xD(   3)        xB(   1)"), std::string::npos);
    EXPECT_NE(L[5].find("TD/\xB0"
                        "C             TB/\xB0"
                        "C           D/kmol         B/kmol"
                        "          QH/kJ"),
              std::string::npos);
    EXPECT_EQ(L[6], "$T");
    EXPECT_EQ(L[7], "   3, 100");
    for (int k = 1; k <= 100; ++k) {
        const std::string& line = L[7 + static_cast<std::size_t>(k)];
        EXPECT_EQ(line.size(), 3u + 15 * 15) << k;
        const auto v = ProfileValues(line);
        ASSERT_EQ(v.size(), 16u);
        EXPECT_EQ(v[0], k);
        EXPECT_NEAR(v[1], 0.1 * k, 1e-6 * k);
        EXPECT_EQ(v[15], 0.0);  // heat duty
        EXPECT_EQ(line.substr(line.size() - 15), ",  0.000000E+00");
    }
    EXPECT_EQ(L[8].substr(0, 18), "  1,  0.100000E+00");

    std::size_t k = 108;
    EXPECT_EQ(L[k++], "");
    EXPECT_EQ(L[k++], "        E N D E R G E B N I S");
    EXPECT_EQ(L[k++], "        " + std::string(21, '*'));
    EXPECT_EQ(L[k++], "");
    EXPECT_EQ(L[k++], "  Heizwaerme =    0.0000E+00 kJ");
    // D = (100 - 10) kmol.
    EXPECT_EQ(L[k++], "  Destillatmenge = 0.9000000E+02 kmol  Blaseninhalt = 0.1000000E+02");
    for (int i = 1; i <= 3; ++i, ++k) {
        EXPECT_EQ(L[k].size(), 2u + 7 + 11 + 20 + 7 + 11);
        EXPECT_EQ(L[k].substr(0, 9), "  xD( " + std::to_string(i) + ")=");
        EXPECT_EQ(L[k].substr(40, 7), "xB( " + std::to_string(i) + ")=");
    }
    EXPECT_EQ(L[k++], "");
    EXPECT_EQ(L[k++], "  D e s t i l l a t f r a k t i o n e n");
    // 100 steps in three fractions: 33, 33 and 34 steps of 0.9 kmol.
    const double amounts[] = {29.7, 29.7, 30.6};
    for (int f = 1; f <= 3; ++f) {
        EXPECT_EQ(L[k++], "");
        EXPECT_EQ(L[k].substr(0, 28), "  Fraktion(   " + std::to_string(f) + ")Stoffmenge =");
        EXPECT_NEAR(std::stod(L[k].substr(28, 14)), amounts[f - 1], 1e-6);
        EXPECT_EQ(L[k++].substr(42), " kmol");
        for (int i = 1; i <= 3; ++i, ++k)
            EXPECT_EQ(L[k].substr(0, 8), "  x( " + std::to_string(i) + ")=");
        EXPECT_EQ(L[k++], "");
        EXPECT_EQ(L[k].substr(0, 32), "  Temperaturen zu Beginn:  Kopf:");
        EXPECT_EQ(L[k].substr(46, 13),
                  "\xB0"
                  "C     Sumpf:");
        EXPECT_EQ(L[k++].size(), 32u + 14 + 2 + 5 + 6 + 14 + 2);
        EXPECT_EQ(L[k++], "");
        EXPECT_EQ(L[k++].substr(0, 32), "  Temperaturen am Ende:    Kopf:");
    }
    EXPECT_EQ(k, L.size());

    // The raw file: CRLF line ends, Latin-1 degree sign.
    std::ifstream raw(dir.path() / "from_batch.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)),
                            std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
              std::count(bytes.begin(), bytes.end(), '\r'));
    EXPECT_EQ(bytes.find("\xC2\xB0"), std::string::npos);

    // Start profiles: head pressure on the two top positions, 10 drops of 0 kPa.
    EXPECT_EQ(r.ctx->set.PositionCount, 12);
    ExpectBalance(*r.ctx, in, 1e-6);
}

TEST(BatchRun, ProfileLineLengths) {
    struct Case {
        int n;
        std::size_t title, profile;
    };
    for (const Case& c : {Case{1, 139, 138}, Case{10, 17 + 10 * 52 + 70, 543}}) {
        TempFolder dir;
        Input in;
        const Component pool[] = {Benzene(), Toluene(), ParaXylene()};
        for (int i = 0; i < c.n; ++i) {
            in.comps.push_back(pool[i % 3]);
            in.charge.push_back(10.0);
        }
        in.pairs.assign(static_cast<std::size_t>(c.n * (c.n - 1) / 2),
                        std::vector<double>(20, 0.0));
        in.steps = 4;
        in.residue = 2.0;
        in.tolerance = 1e-12;
        ScriptedScreen screen;
        const RunResult r = RunIn(dir.path(), in, screen);
        ASSERT_EQ(r.code, 0) << c.n;
        const std::size_t t = TableStart(r.lines);
        ASSERT_LT(t + 5, r.lines.size());
        EXPECT_EQ(r.lines[t - 1].size(), c.title) << c.n;
        for (std::size_t k = t + 2; k < t + 6; ++k) EXPECT_EQ(r.lines[k].size(), c.profile) << c.n;
        ExpectBalance(*r.ctx, in, 1e-6);
        if (c.n == 1) {
            // A pure component boils where its Antoine pressure is the head pressure.
            const double boil = kBenzene.B / (kBenzene.A - std::log(101.325)) - kBenzene.C;
            const auto v = ProfileValues(r.lines[t + 5]);
            EXPECT_DOUBLE_EQ(v[2], 1.0);
            EXPECT_NEAR(v[5], boil, 0.01);
        }
    }
}

TEST(BatchRun, FractionCounts) {
    struct Case {
        int fractions, steps, blocks;
    };
    // Below 1 counts as 1; more fractions than steps gives one per step.
    for (const Case& c : {Case{0, 6, 1}, Case{100, 6, 6}, Case{4, 10, 4}}) {
        TempFolder dir;
        Input in = IdealBinary();
        in.fractions = c.fractions;
        in.steps = c.steps;
        ScriptedScreen screen;
        const RunResult r = RunIn(dir.path(), in, screen);
        ASSERT_EQ(r.code, 0);
        const auto blocks = std::count_if(r.lines.begin(), r.lines.end(), [](const std::string& l) {
            return l.rfind("  Fraktion(", 0) == 0;
        });
        EXPECT_EQ(blocks, c.blocks) << c.fractions;
        // 10 steps in 4 fractions: 2, 2, 2 and 4 steps.
        if (c.fractions == 4) {
            EXPECT_DOUBLE_EQ(r.ctx->cw.run.FractionAmount[4], 2 * r.ctx->cw.run.FractionAmount[1]);
        }
        ExpectBalance(*r.ctx, in, 1e-6);
    }
}

// Rayleigh: ln(W0/W) = integral from xW to x0 of dx/(y*(x) - x), with y* of an
// ideal binary at 101.325 kPa from Raoult's law and the Antoine pressures.
double RayleighStillFraction(double x0, double remaining) {
    auto yStar = [](double x) {
        double lo = 60.0, hi = 130.0;
        for (int k = 0; k < 80; ++k) {
            const double t = 0.5 * (lo + hi);
            (x * kBenzene.Pressure(t) + (1 - x) * kToluene.Pressure(t) > 101.325 ? hi : lo) = t;
        }
        return x * kBenzene.Pressure(0.5 * (lo + hi)) / 101.325;
    };
    double x = x0, lnW = 0.0;
    const double h = -1e-5;
    while (lnW > std::log(remaining)) {
        const double xm = x + 0.5 * h;  // midpoint rule
        lnW += h / (yStar(xm) - xm);
        x += h;
    }
    return x;
}

TEST(BatchRun, OneStageWithSmallRefluxFollowsRayleigh) {
    TempFolder dir;
    Input in = IdealBinary();
    in.stages = 1;
    in.reflux = 0.01;
    in.steps = 100;
    in.residue = 40.0;
    in.tolerance = 1e-12;
    ScriptedScreen screen;
    const RunResult r = RunIn(dir.path(), in, screen);
    ASSERT_EQ(r.code, 0);
    const double expected = RayleighStillFraction(0.5, 0.4);
    EXPECT_NEAR(expected, 0.2994, 0.001);
    EXPECT_NEAR(StillX(*r.ctx, 1), expected, 0.02 * expected);
    // The distillate holds the rest of the benzene: (50 - 40 xW) / 60.
    const double xD = r.ctx->cw.run.DistillateComponentAmount[1] / 60.0;
    EXPECT_NEAR(xD, (50.0 - 40.0 * expected) / 60.0, 0.02 * xD);
    ExpectBalance(*r.ctx, in, 1e-6);
}

TEST(BatchRun, ColumnEnrichesTheLightComponentInTheFirstFraction) {
    TempFolder dir;
    Input in = IdealBinary();
    in.stages = 5;
    in.reflux = 3.0;
    in.fractions = 4;
    in.steps = 40;
    in.tolerance = 1e-12;
    ScriptedScreen screen;
    const RunResult r = RunIn(dir.path(), in, screen);
    ASSERT_EQ(r.code, 0);
    const auto& run = r.ctx->cw.run;
    ASSERT_EQ(run.FractionNumber, 5);
    // Six equilibrium stages at reflux 3 give nearly pure benzene at first.
    EXPECT_GT(run.FractionComposition[1][1], 0.95);
    for (int f = 2; f <= 4; ++f)
        EXPECT_LT(run.FractionComposition[f][1], run.FractionComposition[f - 1][1]);
    // Head and still temperatures between the boiling points of the Antoine equations.
    auto boil = [](const Antoine& a) { return a.B / (a.A - std::log(101.325)) - a.C; };
    EXPECT_GT(run.FractionStartHeadTemperature[1], boil(kBenzene) - 0.01);
    EXPECT_LT(run.FractionStartHeadTemperature[1], boil(kBenzene) + 2.0);
    EXPECT_GT(run.FractionEndStillTemperature[4], run.FractionStartStillTemperature[1]);
    EXPECT_LT(run.FractionEndStillTemperature[4], boil(kToluene) + 0.01);
    ExpectBalance(*r.ctx, in, 1e-6);
}

// Goes on at the iteration limit until a number of time steps is shown, then gives up.
class GiveUpAfterSteps : public ScriptedScreen {
public:
    explicit GiveUpAfterSteps(int steps) : steps_(steps) {}
    BoxAnswer Ask(std::string_view text, std::string_view caption,
                  batchsim::BoxButtons buttons) override {
        const auto shown = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return t.rfind("2,3:Zeit:", 0) == 0;
        });
        answers = {shown < steps_ ? BoxAnswer::Yes : BoxAnswer::No};
        return ScriptedScreen::Ask(text, caption, buttons);
    }

private:
    int steps_;
};

TEST(BatchRun, StagePressuresAndRelaxationHandOver) {
    // The simultaneous-correction step asks after every iteration; "No" in the
    // fourth step hands the run to the relaxation method, which writes the
    // file anew from time 0.
    TempFolder dir;
    Input in = IdealBinary();
    in.stages = 12;
    in.pressureDrop = 0.5;
    in.maxIterations = 1;
    in.tolerance = 1e-6;
    in.steps = 20;
    {
        std::ofstream stale(dir.path() / "from_batch.dat");
        stale << "old result\n";
    }
    GiveUpAfterSteps screen(3);
    const RunResult r = RunIn(dir.path(), in, screen);
    ASSERT_EQ(r.code, 0);
    ASSERT_TRUE(Relaxed(*r.ctx));
    EXPECT_EQ(r.ctx->cw.run.StepNumber, 4);
    // Ten times the input's limit and tolerance for the run; the input record
    // keeps the file's values.
    EXPECT_EQ(r.ctx->runSet.MaxIterations, 10);
    EXPECT_DOUBLE_EQ(r.ctx->runSet.Tolerance, 1e-5);
    EXPECT_EQ(r.ctx->set.MaxIterations, 1);
    EXPECT_DOUBLE_EQ(r.ctx->set.Tolerance, 1e-6);
    const auto relaxTexts = std::count_if(
        screen.texts.begin(), screen.texts.end(),
        [](const std::string& t) { return t.find("Fehlersumme =") != std::string::npos; });
    EXPECT_GT(relaxTexts, 0);
    // Positions from the head: head pressure on 1 and 2, the still 12 drops below.
    EXPECT_EQ(r.ctx->set.PositionCount, 14);
    EXPECT_DOUBLE_EQ(r.ctx->col.StagePressure[1], 101.325);
    EXPECT_DOUBLE_EQ(r.ctx->col.StagePressure[2], 101.325);
    EXPECT_DOUBLE_EQ(r.ctx->col.StagePressure[14], 101.325 + 12 * 0.5);

    // One head, 20 profile lines numbered 1..20, one final block.
    EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "$T"), 1);
    const std::size_t t = TableStart(r.lines);
    for (int k = 1; k <= 20; ++k)
        EXPECT_EQ(ProfileValues(r.lines[t + 1 + static_cast<std::size_t>(k)])[0], k);
    EXPECT_EQ(r.lines[t + 22], "");
    EXPECT_EQ(r.lines[t + 23], "        E N D E R G E B N I S");
    EXPECT_EQ(r.lines.size(), t + 2 + 20 + 10 + 2 * 8);

    // The relaxation run's bubble points meet their tolerance (1e-5 on ln sum y)
    // only within that tolerance, which bounds how well its balance closes.
    ExpectBalance(*r.ctx, in, 1e-5);

    // The same column by simultaneous correction alone gives the same end state.
    TempFolder dir2;
    Input direct = in;
    direct.maxIterations = 500;
    direct.tolerance = 1e-12;
    ScriptedScreen screen2;
    const RunResult d = RunIn(dir2.path(), direct, screen2);
    ASSERT_EQ(d.code, 0);
    ASSERT_FALSE(Relaxed(*d.ctx));
    EXPECT_NEAR(StillX(*r.ctx, 1), StillX(*d.ctx, 1), 2e-3);
    EXPECT_NEAR(r.ctx->cw.relaxRun.DistillateComponentAmount[1],
                d.ctx->cw.run.DistillateComponentAmount[1], 0.1);
}

TEST(BatchRun, IterationQuestion) {
    struct Case {
        const char* what;
        int steps;
        std::deque<BoxAnswer> answers;
        bool relaxed;
    };
    const Case cases[] = {
        // Given up in the last step: the step is booked, no hand-over.
        {"give up in the last step", 1, {}, false},
        // "Yes" every time: the simultaneous correction finishes the run.
        {"always go on", 5, std::deque<BoxAnswer>(100000, BoxAnswer::Yes), false},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        Input in = IdealBinary();
        in.steps = c.steps;
        in.maxIterations = 1;
        ScriptedScreen screen;
        screen.answers = c.answers;
        const RunResult r = RunIn(dir.path(), in, screen);
        ASSERT_EQ(r.code, 0) << c.what;
        EXPECT_EQ(Relaxed(*r.ctx), c.relaxed) << c.what;
        ASSERT_FALSE(screen.boxes.empty());
        EXPECT_EQ(screen.boxes[0].text, "Weitere Iteration");
        EXPECT_EQ(screen.boxes[0].caption, "Iteration?");
        EXPECT_EQ(screen.boxes[0].buttons, batchsim::BoxButtons::YesNoCancel);
        EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "        E N D E R G E B N I S"), 1)
            << c.what;
    }
}

TEST(BatchRun, UnconvergedStepsAreBookedOnlyAfterTheUsersNo) {
    // The least tolerance with an iteration limit of 1: the relaxation's
    // ten iterations per question leave every step unconverged.
    Input in = IdealBinary();
    in.stages = 3;
    in.steps = 3;
    in.maxIterations = 1;
    in.tolerance = 1e-20;
    {
        // In the window the user's "No" books the step, and the window says
        // which step and with what residual.
        TempFolder dir;
        ScriptedScreen screen;
        const RunResult r = RunIn(dir.path(), in, screen);
        ASSERT_EQ(r.code, 0);
        ASSERT_TRUE(Relaxed(*r.ctx));
        EXPECT_EQ(r.ctx->cw.relaxRun.UnconvergedSteps, 3);
        // Each question clears the window: at the end every such line is still
        // there, once, in the order of the steps.
        std::vector<std::string> shown;
        for (const auto& [at, text] : screen.visible)
            if (text.find("ohne Konvergenz übernommen") != std::string::npos) shown.push_back(text);
        ASSERT_EQ(shown.size(), 3u);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(shown[static_cast<std::size_t>(k)].rfind(
                          "Zeitschritt " + std::to_string(k + 1) +
                              " ohne Konvergenz übernommen: Fehlersumme = ",
                          0),
                      0u)
                << shown[static_cast<std::size_t>(k)];
    }
    {
        // Without a display nobody answers: Newton steps finish each step to
        // the tolerance, and no unconverged state is booked.
        TempFolder dir;
        ScriptedScreen screen;
        screen.attended = false;
        RunResult r = RunIn(dir.path(), in, screen);
        ASSERT_EQ(r.code, 0) << (screen.boxes.empty() ? "" : screen.boxes.back().text);
        EXPECT_EQ(Book(*r.ctx).UnconvergedSteps, 0);
        ExpectBalance(*r.ctx, in, 1e-9);
        // A step no method finishes is not booked either: the run ends
        // without a result naming the step and its residual.
        r.ctx->col.Residual = 3.85e-3;
        r.ctx->cw.relaxRun.StepNumber = 11;
        try {
            batchsim::AcceptUnconverged(*r.ctx, r.ctx->cw.relaxRun, "Fehlersumme");
            ADD_FAILURE() << "booked";
        } catch (const batchsim::EndRun& end) {
            EXPECT_EQ(end.exitCode, 1);
        }
        EXPECT_EQ(Book(*r.ctx).UnconvergedSteps, 0);
        EXPECT_EQ(screen.boxes.back().text,
                  "Rechnung ohne Ergebnis beendet: Zeitschritt 11 nicht konvergiert (Fehlersumme "
                  "3.85E-03)");
    }
}

// A screen that gives the abort command after a number of texts.
class AbortingScreen : public ScriptedScreen {
public:
    explicit AbortingScreen(int after) : after_(after) {}
    void PutText(int row, int column, std::string_view text) override {
        ScriptedScreen::PutText(row, column, text);
        if (--after_ <= 0) abort = true;
    }

private:
    int after_;
};

TEST(BatchRun, EndingEarlyLeavesNoResultFile) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<ScriptedScreen>()> screen;
        int maxIterations;
    };
    const Case cases[] = {
        {"cancel at the iteration limit",
         [] {
             auto s = std::make_unique<ScriptedScreen>();
             s->answers = {BoxAnswer::Yes, BoxAnswer::Yes, BoxAnswer::Cancel};
             return s;
         },
         1},
        {"abort during the first step", [] { return std::make_unique<AbortingScreen>(1); }, 500},
        {"abort after some lines", [] { return std::make_unique<AbortingScreen>(200); }, 500},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        {
            std::ofstream stale(dir.path() / "from_batch.dat");
            stale << "old result\n";
        }
        Input in = IdealBinary();
        in.maxIterations = c.maxIterations;
        auto screen = c.screen();
        const RunResult r = RunIn(dir.path(), in, *screen);
        EXPECT_NE(r.code, 0) << c.what;
        EXPECT_FALSE(fs::exists(dir.path() / "from_batch.dat")) << c.what;
        EXPECT_FALSE(fs::exists(common::AtomicTempPath(dir.path() / "from_batch.dat"))) << c.what;
    }
    // Input that cannot be read (an empty line for the last still amount):
    // an earlier result in any spelling is gone too.
    TempFolder dir;
    WriteRecords(dir.path() / "FROM_BATCH.DAT", {"old result"});
    auto records = ToBatchRecords(IdealBinary());
    records.back() = "";
    WriteRecords(dir.path() / "TO_BATCH.DAT", records);
    ScriptedScreen screen;
    auto ctx = MakeContext(dir.path(), screen);
    EXPECT_EQ(batchsim::OSTRELBATCH(*ctx), 1);
    ASSERT_EQ(screen.boxes.size(), 1u);
    EXPECT_EQ(screen.boxes[0].caption, "Fehler beim Lesen der Datei: ");
    EXPECT_TRUE(common::FindFileNoCase(dir.path(), "from_batch.dat").empty());
}

TEST(BatchRun, StartProfilesAndFlowsOfTheFirstStep) {
    // Aborted before the first iteration: the column holds the start
    // temperatures and pressures and the total flows of the first step.
    TempFolder dir;
    Input in = IdealBinary();
    in.stages = 2;  // NS = 4
    in.headT = 80.0;
    in.bottomT = 100.0;
    in.pressureDrop = 1.0;
    in.reflux = 1.0;
    in.charge = {50.0, 50.0};
    in.residue = 80.0;
    in.duration = 10.0;  // D = 2 kmol/h
    in.steps = 10;       // dt = 1 h: H(1) = 100 kmol/h
    AbortingScreen screen(1);
    const RunResult r = RunIn(dir.path(), in, screen);
    EXPECT_EQ(r.code, 2);
    const auto& col = r.ctx->col;
    const double T[] = {100.0, 95.0, 90.0, 85.0};
    const double P[] = {103.325, 102.325, 101.325, 101.325};  // the still 2 drops below
    for (int j = 1; j <= 4; ++j) {
        EXPECT_DOUBLE_EQ(col.StageTemperature[j], T[j - 1]) << j;
        EXPECT_DOUBLE_EQ(col.StagePressure[j], P[j - 1]) << j;
    }
    EXPECT_DOUBLE_EQ(r.ctx->runSet.DistillateRate, 2.0);
    const double V[] = {4.0, 4.0, 4.0, 2.0};
    const double L[] = {98.0, 2.0, 2.0, 2.0};
    for (int j = 1; j <= 4; ++j) {
        EXPECT_DOUBLE_EQ(col.VapourFlow[j], V[j - 1]) << j;
        EXPECT_DOUBLE_EQ(col.LiquidFlow[j], L[j - 1]) << j;
    }
}

TEST(BatchRun, ZeroResidueLeavesATrace) {
    TempFolder dir;
    Input in = IdealBinary();
    in.residue = 0.0;
    in.steps = 10;
    in.tolerance = 1e-12;
    ScriptedScreen screen;
    const RunResult r = RunIn(dir.path(), in, screen);
    ASSERT_EQ(r.code, 0);
    EXPECT_DOUBLE_EQ(r.ctx->runSet.ResidueAmount, 1e-10);
    EXPECT_DOUBLE_EQ(r.ctx->set.ResidueAmount, 0.0);
    EXPECT_DOUBLE_EQ(r.ctx->runSet.DistillateRate, 100.0 - 1e-10);
    EXPECT_NEAR(r.ctx->cw.run.StillContent, 1e-10, 1e-12);
    for (const std::string& line : r.lines) EXPECT_EQ(line.find("NaN"), std::string::npos);
}

TEST(BatchRun, PureComponentEmptiedToATraceBoilsAtItsBoilingPoint) {
    // A still emptied to the trace the run keeps (residue 0) at a reflux so
    // high that reflux and vapour are 1e5 times the distillate: a pure
    // component stays pure at every position and every step, and boils at
    // its normal boiling point, from Antoine's equation solved for 1 atm.
    struct Case {
        const char* what;
        Component comp;
        Antoine antoine;
        int stages;
        double reflux;
    };
    const Case cases[] = {
        {"water, 1 stage", Water(), kWater, 1, 110695.0},
        {"p-xylene, 60 stages", ParaXylene(), kParaXylene, 60, 1.4e5},
        {"benzene, 83 stages", Benzene(), kBenzene, 83, 7.4e5},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        Input in;
        in.comps = {c.comp};
        in.charge = {10.0};
        in.stages = c.stages;
        in.reflux = c.reflux;
        in.residue = 0.0;
        in.steps = 100;
        in.duration = 10.0;
        in.tolerance = 1e-4;
        ScriptedScreen screen;
        screen.attended = false;
        const RunResult r = RunIn(dir.path(), in, screen);
        ASSERT_EQ(r.code, 0) << c.what << ": "
                             << (screen.boxes.empty() ? "" : screen.boxes.back().text);
        const double boiling = c.antoine.B / (c.antoine.A - std::log(101.325)) - c.antoine.C;
        const std::size_t first = TableStart(r.lines) + 2;
        ASSERT_EQ(r.lines.size() > first + 99, true) << c.what;
        for (std::size_t k = first; k < first + 100; ++k) {
            const std::vector<double> v = ProfileValues(r.lines[k]);
            ASSERT_GE(v.size(), 9u) << r.lines[k];
            for (int m = 2; m <= 4; ++m)
                EXPECT_NEAR(v[m], 1.0, 1e-12) << c.what << ", " << r.lines[k];
            EXPECT_NEAR(v[5], boiling, 1e-2) << c.what << ", head, " << r.lines[k];
            EXPECT_NEAR(v[6], boiling, 1e-2) << c.what << ", still, " << r.lines[k];
        }
        EXPECT_NEAR(Book(*r.ctx).StillContent, 1e-10, 1e-12) << c.what;
        ExpectBalance(*r.ctx, in, 1e-9);
    }
}

TEST(BatchRun, MixtureEmptiedToATraceMeetsATightTolerance) {
    // 10,000 kmol distilled to the trace the run keeps (residue 0) at
    // tolerance 1e-8: in the last step the still's 1e-10 kmol are a
    // difference of flows of 1,000 kmol/h, known to some 1e-13 kmol/h, so its
    // composition is known only to about 1e-4. The step is solved as far as
    // that goes, and the run closes its balance.
    Input in = NrtlTernary();
    in.charge = {3000.0, 3000.0, 4000.0};
    in.residue = 0.0;
    in.tolerance = 1e-8;
    in.steps = 20;
    TempFolder dir;
    ScriptedScreen screen;
    screen.attended = false;
    const RunResult r = RunIn(dir.path(), in, screen);
    ASSERT_EQ(r.code, 0) << (screen.boxes.empty() ? "" : screen.boxes.back().text);
    // The still content is 10,000 kmol less the distillate: known to a few
    // units of the last place of 10,000 (1.8e-12) per step.
    EXPECT_NEAR(Book(*r.ctx).StillContent, 1e-10, 20 * 2e-12);
    ExpectBalance(*r.ctx, in, 1e-7);
}

TEST(BatchRun, ToleranceBelowDoublePrecisionIsMetAsFarAsItGoes) {
    // Corrections below 1e-16 of a flow are below the rounding of the
    // balances' own terms: such a tolerance gives the column as far as double
    // precision determines it, the same as at 1e-10, not a run without result.
    Input in = NrtlTernary();
    std::vector<double> still[2];
    const double tolerances[] = {1e-10, 1e-16};
    for (int k = 0; k < 2; ++k) {
        TempFolder dir;
        in.tolerance = tolerances[k];
        ScriptedScreen screen;
        screen.attended = false;
        const RunResult r = RunIn(dir.path(), in, screen);
        ASSERT_EQ(r.code, 0) << tolerances[k] << ": "
                             << (screen.boxes.empty() ? "" : screen.boxes.back().text);
        for (int i = 1; i <= 3; ++i) still[k].push_back(StillX(*r.ctx, i));
        ExpectBalance(*r.ctx, in, 1e-6);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(still[1][i], still[0][i], 1e-9) << "component " << i + 1;
}

// Ethanol, water, acetone, benzene, methanol, p-xylene and toluene as the
// sample databank gives them and the batch window writes them: the liquid
// density by the databank's form (the Wilson volumes from it), Antoine
// constants for lg(p/kPa).
Component DatabankComponent(const std::string& name) {
    struct Row {
        const char* name;
        double M, Tc, pc, rhoc, omega, r, q, d1, d2, d3, densT, volume, a, b, c;
    };
    static const Row rows[] = {
        {"ethanol", 46.069, 513.92, 6148, 275.86, 0.649, 2.1055, 1.972, 75.9217, 0.27627, 0.2331,
         513.92, 58.68, 7.2371, 1592.864, 226.184},
        {"water", 18.015, 647.14, 22064, 321.98, 0.344, 0.92, 1.4, 98.3439, 0.30542, 0.081, 647.13,
         18.07, 7.19621, 1730.63, 233.426},
        {"acetone", 58.08, 508.2, 4701, 277.89, 0.307, 2.5735, 2.336, 71.6243, 0.25886, 0.2913,
         508.2, 74.05, 6.24204, 1210.595, 229.664},
        {"benzene", 78.114, 562.05, 4895, 305.13, 0.21, 3.1878, 2.4, 80.1372, 0.26666, 0.28394,
         562.05, 89.41, 6.03055, 1211.033, 220.79},
        {"methanol", 32.042, 512.64, 8097, 271.54, 0.565, 1.4311, 1.432, 73.3121, 0.2685, 0.2453,
         512.64, 40.73, 7.20587, 1582.271, 239.726},
        {"p-xylene", 106.167, 616.2, 3511, 280.12, 0.322, 4.6578, 3.536, 72.0693, 0.25887, 0.27596,
         616.23, 123.93, 6.11542, 1453.43, 215.31},
        {"toluene", 92.141, 591.75, 4108, 291.59, 0.264, 3.9228, 2.968, 81.0104, 0.27136, 0.29241,
         591.75, 106.85, 6.07954, 1344.8, 219.482},
    };
    for (const Row& r : rows)
        if (name == r.name) {
            Component c;
            c.M = r.M, c.Tc = r.Tc, c.pc = r.pc, c.rhoc = r.rhoc, c.omega = r.omega;
            c.r = r.r, c.q = r.q;
            c.dens[1] = r.d1, c.dens[2] = r.d2, c.dens[3] = r.d3, c.densT = r.densT;
            c.wilsonFlag = 0;
            c.wilsonVolume = r.volume;
            c.coeff = {r.a, r.b, r.c};
            return c;
        }
    ADD_FAILURE() << name;
    return {};
}

// A column as the batch window writes it at 101.325 kPa with 0.5 kPa per
// stage, 100 steps over 100 h, 5 fractions; pairs (i < j in file order)
// with A_ij, A_ji in J/mol and the NRTL alpha.
Input WindowColumn(const std::vector<std::string>& names, int ge, int stages, double reflux,
                   const std::vector<std::array<double, 3>>& pairs,
                   const std::vector<double>& charge, double residue) {
    Input in;
    for (const std::string& name : names) in.comps.push_back(DatabankComponent(name));
    in.ge = ge;
    in.unit = 0;
    in.pressureDrop = 0.5;
    in.stages = stages;
    in.reflux = reflux;
    in.fractions = 5;
    in.steps = 100;
    in.duration = 100.0;
    in.headT = 56.0;
    in.bottomT = 138.0;
    in.residue = residue;
    for (const auto& p : pairs) {
        std::vector<double> pair(20, 0.0);
        pair[0] = p[0];
        pair[3] = p[1];
        pair[6] = p[2];
        in.pairs.push_back(pair);
    }
    in.charge = charge;
    return in;
}

// Six components with Wilson's liquid, which does not split, and seven with
// NRTL, whose liquid splits at no step: each has its solution at every
// tolerance, and the run reaches it (Newton's corrections at the head belong
// to the head's own equations: its K-values are 1). The balance closes to
// far below the window's default tolerance.
TEST(BatchRun, WilsonAndNrtlColumnsReachTightTolerances) {
    const Input wilson = WindowColumn(
        {"ethanol", "water", "acetone", "benzene", "methanol", "p-xylene"}, 1, 45, 2.527,
        {{1181.558, -1027.02, 0},
         {2484.011, 6955.624, 0},
         {-985.382, 3991.102, 0},
         {534.243, 7235.778, 0},
         {5795.452, 637.763, 0},
         {7231.496, 1469.316, 0},
         {4781.315, 1037.78, 0},
         {1303.146, -689.995, 0},
         {1318.987, 2334.192, 0},
         {-1010.341, -1144.701, 0},
         {-1156.295, 6436.375, 0},
         {2374.577, 6753.979, 0},
         {2941.276, 3633.76, 0},
         {1999.388, 5563.83, 0},
         {1748.883, 5804.689, 0}},
        {40.3449, 24.6613, 33.3479, 39.0918, 1.4706, 9.8898}, 7.440315);
    const Input nrtl = WindowColumn(
        {"benzene", "acetone", "methanol", "p-xylene", "ethanol", "water", "toluene"}, 2, 23, 0.463,
        {{-236.346, 2679.139, 0.2}, {4228.329, 4108.156, 0.3},  {446.37, -338.958, 0.3},
         {330.645, 168.933, 0.2},   {644.662, 9099.116, 0.47},  {1984.216, -1041.642, 0.47},
         {5440.482, 608.614, 0.47}, {4639.738, 1969.16, 0.3},   {3370.215, 3925.255, 0.47},
         {1129.341, 11792.93, 0.3}, {1876.937, 4118.658, 0.3},  {3596.579, 5742.144, 0.3},
         {3239.542, -655.147, 0.3}, {2882.289, 3291.611, 0.47}, {369.919, 5368.709, 0.3},
         {1777.567, 1455.005, 0.2}, {4195.841, 5212.95, 0.47},  {3958.312, 912.698, 0.47},
         {13297.5, 5552.823, 0.47}, {1139.186, 2106.772, 0.2},  {4449.739, 4029.637, 0.3}},
        {12.019, 22.2747, 4.2147, 37.254, 2.5865, 20.0994, 7.9801}, 10.64284);
    for (const Input* column : {&wilson, &nrtl})
        for (const double tolerance : {1e-6, 1e-7, 1e-8}) {
            Input in = *column;
            in.tolerance = tolerance;
            TempFolder dir;
            ScriptedScreen screen;
            screen.attended = false;
            const RunResult r = RunIn(dir.path(), in, screen);
            const std::string what = (in.ge == 1 ? "Wilson" : "NRTL") + std::string(" at ") +
                                     common::GeneralNumber(tolerance, 2);
            ASSERT_EQ(r.code, 0) << what << ": "
                                 << (screen.boxes.empty() ? "" : screen.boxes.back().text);
            SCOPED_TRACE(what);
            ExpectBalance(*r.ctx, in, 1e-7);
        }
    // Iteration limit 20 without a display: the relaxation run takes over at
    // once; its balance errors stall above ten times 1e-8 at the precision of
    // its bubble points, and Newton steps finish each such step to the
    // tolerance.
    for (const Input* column : {&wilson, &nrtl}) {
        Input in = *column;
        in.tolerance = 1e-8;
        in.maxIterations = 20;
        TempFolder dir;
        ScriptedScreen screen;
        screen.attended = false;
        const RunResult r = RunIn(dir.path(), in, screen);
        const std::string what = in.ge == 1 ? "Wilson" : "NRTL";
        ASSERT_EQ(r.code, 0) << what << ": " << screen.boxes.back().text;
        SCOPED_TRACE(what);
        EXPECT_TRUE(Relaxed(*r.ctx));
        EXPECT_EQ(Book(*r.ctx).UnconvergedSteps, 0);
        ExpectBalance(*r.ctx, in, 1e-7);
    }
}

// A column's input file of the test data, run as the window runs it without
// a display; the run must end with a result whose every component, over the
// fractions and the still, gives back its charge. Returns whether the
// relaxation run gave the result.
bool RunDataFileToABalancedResult(const char* name) {
    TempFolder dir;
    fs::copy_file(fs::path(OSTREL_SOURCE_DIR) / "batchsim" / "tests" / "data" / name,
                  dir.path() / "TO_BATCH.DAT");
    ScriptedScreen screen;
    screen.attended = false;
    auto ctx = MakeContext(dir.path(), screen);
    const int code = batchsim::OSTRELBATCH(*ctx);
    EXPECT_EQ(code, 0) << name << ": " << (screen.boxes.empty() ? "" : screen.boxes.back().text);
    EXPECT_TRUE(fs::exists(dir.path() / "from_batch.dat")) << name;
    if (code != 0) return false;
    const auto& run = Book(*ctx);
    for (int i = 1; i <= ctx->mod.ComponentCount; ++i) {
        double out = run.StillContent * StillX(*ctx, i);
        for (int f = 1; f < run.FractionNumber; ++f) out += run.FractionComponentAmount[f][i];
        const double charge = ctx->set.InitialStillAmount * ctx->set.StillChargeComposition[i];
        EXPECT_NEAR(out, charge, 1e-4 * charge) << name << ", component " << i;
    }
    return Relaxed(*ctx);
}

// Eight components with Wilson's liquid over 99 stages at a reflux ratio of
// 14,388 (as the window writes it): at total reflux nearly, the first step's
// profile spans tens of decades of the fractions, which neither the charge's
// composition at every position nor lower refluxes or shorter steps reach.
// From the profile of total reflux the first step converges, and the run
// ends with a result whose balance closes.
TEST(BatchRun, FirstStepNearTotalRefluxStartsFromTotalReflux) {
    EXPECT_FALSE(RunDataFileToABalancedResult("wilson_eight_components_99_stages.dat"));
}

// Seven components with Wilson's liquid (interaction energies of -1,200 to
// 7,500 J/mol) over 99 stages at a reflux ratio of 0.97, ten steps, as the
// window writes it: in the fifth step a front of the fractions lies along
// many positions, and Newton's corrections move it past its place while the
// residuals stall; shorter steps and lower refluxes do not get there either.
// The run must end with a result whose balance closes.
TEST(BatchRun, LongColumnWithAShiftingFrontEndsWithAResult) {
    RunDataFileToABalancedResult("wilson_seven_components_99_stages.dat");
}

TEST(BatchRun, ModifiedUnifacTernaryCompletes) {
    for (int ge : {20, 21}) {
        TempFolder dir;
        Input in = NrtlTernary();
        in.ge = ge;
        ScriptedScreen screen;
        const RunResult r = RunIn(dir.path(), in, screen);
        ASSERT_EQ(r.code, 0) << ge;
        EXPECT_TRUE(screen.boxes.empty()) << ge;
        EXPECT_FALSE(Relaxed(*r.ctx));
        ASSERT_FALSE(r.lines.empty());
        EXPECT_EQ(r.lines.back().substr(0, 32), "  Temperaturen am Ende:    Kopf:");
        const auto& run = r.ctx->cw.run;
        EXPECT_EQ(run.FractionNumber, 4);
        EXPECT_GT(run.FractionComposition[1][1], 0.3);  // benzene enriched over its charge
        EXPECT_GT(StillX(*r.ctx, 3), 0.4);              // p-xylene left in the still
        ExpectBalance(*r.ctx, in, 1e-6);
    }
}

TEST(BatchRun, UnifacSetUpFailureIsReportedWithoutResult) {
    // A subgroup record in the parameter file's fixed columns.
    auto subgroup = [](int k, const char* name, double R, double Q, int main) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "  %3d %-11s%8.4f  %8.4f%3d %-8s", k, name, R, Q, main,
                      name);
        return std::string(buf);
    };
    struct Case {
        const char* what;
        int component;
        std::vector<int> groups;
        bool ownParameterFile;  // with the two subgroups but no interaction parameters
        std::string text;
    };
    // A group without UNIFAC assignment is named with its component.
    const Case cases[] = {
        {"group without UNIFAC assignment",
         0,
         {6199},
         false,
         "UNKNOWN ERROR IN UNIFAC: Komponente 1, Untergruppe 199 ohne UNIFAC-Zuordnung"},
        {"group line 1,01199 of toluene",
         1,
         {1199},
         false,
         "UNKNOWN ERROR IN UNIFAC: Komponente 2, Untergruppe 199 ohne UNIFAC-Zuordnung"},
        {"missing interaction parameters", 0, {6009}, true, "UNKNOWN INTERACTION PARAMETERS"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        Input in = IdealBinary();
        in.ge = 20;
        in.comps[c.component].groups = c.groups;
        if (c.ownParameterFile)
            WriteRecords(dir.path() / "modunif4b.par",
                         {"   0", "   2", subgroup(9, "ACH", 0.3763, 0.4321, 3),
                          subgroup(11, "ACCH3", 0.91, 0.949, 4)});
        ScriptedScreen screen;
        const RunResult r = RunIn(dir.path(), in, screen);
        EXPECT_EQ(r.code, 1) << c.what;
        ASSERT_FALSE(screen.boxes.empty()) << c.what;
        EXPECT_EQ(screen.boxes.back().text, c.text) << c.what;
        EXPECT_EQ(screen.boxes.back().buttons, batchsim::BoxButtons::Ok);
        EXPECT_FALSE(fs::exists(dir.path() / "from_batch.dat")) << c.what;
        EXPECT_FALSE(fs::exists(common::AtomicTempPath(dir.path() / "from_batch.dat"))) << c.what;
    }
}

TEST(BatchRun, ResultFileFailures) {
    // The box names the file, why it failed and that the run ends without a result.
    struct Case {
        const char* what;
        fs::path directory;  // a folder where the program wants a file
        const char* caption;
    };
    const Case cases[] = {
        {"cannot open", common::AtomicTempPath("from_batch.dat"), "Fehler beim Öffnen der Datei: "},
        {"cannot put in place", "from_batch.dat/x", "Fehler beim Schreiben in die Datei: "},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        fs::create_directories(dir.path() / c.directory);
        Input in = IdealBinary();
        in.steps = 3;
        ScriptedScreen screen;
        const RunResult r = RunIn(dir.path(), in, screen);
        EXPECT_EQ(r.code, 1) << c.what;
        ASSERT_EQ(screen.boxes.size(), 1u) << c.what;
        EXPECT_EQ(screen.boxes[0].caption, c.caption) << c.what;
        EXPECT_EQ(screen.boxes[0].text,
                  "from_batch.dat: Unter diesem Namen steht ein Ordner\r\n"
                  "Rechnung ohne Ergebnis beendet.")
            << c.what;
        EXPECT_FALSE(fs::is_regular_file(dir.path() / "from_batch.dat")) << c.what;
    }
}

TEST(BatchRun, MixtureWithoutVapourPressureGivesNoResult) {
    // Wagner equations without a critical temperature give no vapour pressure
    // at any temperature: nothing boils, no step can be solved, and nothing
    // that is not a number may reach a result file.
    TempFolder dir;
    Input in = IdealBinary();
    for (Component& c : in.comps) {
        c.code = "WAG";
        c.coeff = {-7.0, 1.5, -3.0, 3.0, -1.0, 6.0, 0.0, 0.0, 0.0, 4000.0};
    }
    ScriptedScreen screen;
    // "Yes" would only repeat an iteration that fails: nobody is asked.
    screen.answers = std::deque<BoxAnswer>(1000, BoxAnswer::Yes);
    const RunResult r = RunIn(dir.path(), in, screen);
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(fs::exists(dir.path() / "from_batch.dat"));
    EXPECT_FALSE(fs::exists(common::AtomicTempPath(dir.path() / "from_batch.dat")));
    ASSERT_EQ(screen.boxes.size(), 1u);
    EXPECT_EQ(screen.boxes[0].text,
              "Rechnung ohne Ergebnis beendet: Zusammensetzung an Position 1 in Zeitschritt 1 "
              "nicht berechenbar (die Bilanzen ergeben dort keine Flüssigkeit)");
    EXPECT_EQ(screen.boxes[0].buttons, batchsim::BoxButtons::Ok);
}

TEST(BatchRun, StartEstimatesWithoutBubblePointGiveTheSameResult) {
    // Temperature estimates at which nothing has a bubble point: the first
    // step starts again from the charge's bubble points and the run ends with
    // the result of the same column from ordinary estimates.
    TempFolder dir0;
    ScriptedScreen screen0;
    const RunResult ordinary = RunIn(dir0.path(), IdealBinary(), screen0);
    ASSERT_EQ(ordinary.code, 0);
    for (const auto& change : std::vector<std::function<void(Input&)>>{
             [](Input& i) { i.headT = 1e30; }, [](Input& i) { i.bottomT = 1e30; }}) {
        TempFolder dir1;
        Input far = IdealBinary();
        change(far);
        ScriptedScreen screen1;
        const RunResult r1 = RunIn(dir1.path(), far, screen1);
        ASSERT_EQ(r1.code, 0);
        const auto& a = ordinary.ctx->col.StageLiquidComposition;
        const auto& b = r1.ctx->col.StageLiquidComposition;
        const int ns = ordinary.ctx->set.PositionCount;
        for (int i = 1; i <= 2; ++i) {
            EXPECT_NEAR(b.PC(1, i), a.PC(1, i), 1e-4) << "still, component " << i;
            EXPECT_NEAR(b.PC(ns, i), a.PC(ns, i), 1e-4) << "head, component " << i;
        }
        EXPECT_NEAR(r1.ctx->cw.run.StillContent, ordinary.ctx->cw.run.StillContent, 1e-9);
    }
}

TEST(BatchRun, EveryEndWithoutResultSaysWhy) {
    // Vapour model 1 (virial equation) with a critical density that is no
    // density: no vapour correction at any state.
    TempFolder dir;
    Input in = IdealBinary();
    in.vapour = 1;
    in.comps[1].rhoc = -273.15;
    ScriptedScreen screen;
    screen.answers = std::deque<BoxAnswer>(1000, BoxAnswer::Yes);
    const RunResult r = RunIn(dir.path(), in, screen);
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(fs::exists(dir.path() / "from_batch.dat"));
    EXPECT_FALSE(fs::exists(common::AtomicTempPath(dir.path() / "from_batch.dat")));
    ASSERT_EQ(screen.boxes.size(), 1u);
    EXPECT_EQ(screen.boxes[0].text,
              "Rechnung ohne Ergebnis beendet: Realgaskorrektur an Position 1 in Zeitschritt 1 "
              "nicht berechenbar");

    // A pressure at which no bubble point is found: the run says so, not
    // that the balance failed, and writes no result.
    for (const auto& change :
         std::vector<std::function<void(Input&)>>{[](Input& i) { i.headPressure = 1e30; }}) {
        TempFolder dir1;
        Input bad = IdealBinary();
        change(bad);
        ScriptedScreen screen1;
        const RunResult r1 = RunIn(dir1.path(), bad, screen1);
        EXPECT_EQ(r1.code, 1);
        EXPECT_FALSE(fs::exists(dir1.path() / "from_batch.dat"));
        ASSERT_FALSE(screen1.boxes.empty());
        EXPECT_EQ(screen1.boxes.back().text.rfind(
                      "Rechnung ohne Ergebnis beendet: Siedepunkt an Position ", 0),
                  0u)
            << screen1.boxes.back().text;
        for (const auto& box : screen1.boxes)
            EXPECT_EQ(box.text.find("Stoffbilanz"), std::string::npos) << box.text;
    }

    // A pressure drop that leaves the still without a positive pressure is
    // named as such before the column is calculated.
    {
        TempFolder dir1;
        Input bad = IdealBinary();
        bad.stages = 4;
        bad.pressureDrop = -30.0;
        ScriptedScreen screen1;
        const RunResult r1 = RunIn(dir1.path(), bad, screen1);
        EXPECT_EQ(r1.code, 1);
        EXPECT_FALSE(fs::exists(dir1.path() / "from_batch.dat"));
        ASSERT_EQ(screen1.boxes.size(), 1u);
        EXPECT_EQ(screen1.boxes[0].text,
                  "to_batch.dat, Zeile 6 (Druckverlust je Boden): mit -30 kPa je Boden wäre der "
                  "Druck in der Blase -18.675 kPa, nicht positiv");
    }

    // A profile line with values that are not numbers, or that no reader
    // takes (beyond 1E+99), is never written, and the run says so.
    for (const double headT : {std::nan(""), 1e100}) {
        TempFolder dir2;
        WriteInput(dir2.path(), IdealBinary());
        ScriptedScreen screen2;
        auto ctx = MakeContext(dir2.path(), screen2);
        std::string message(80, ' ');
        batchsim::NBEG2(*ctx, message);
        ASSERT_TRUE(batchsim::OpenResultFile(*ctx));
        batchsim::ComponentArray x{};
        EXPECT_FALSE(batchsim::WriteProfileLine(*ctx, ctx->cw.run, x, x, headT, 100.0));
        EXPECT_FALSE(fs::exists(common::AtomicTempPath(dir2.path() / "from_batch.dat")));
        ASSERT_EQ(screen2.boxes.size(), 1u);
        EXPECT_EQ(screen2.boxes[0].text.substr(0, 32), "Rechnung ohne Ergebnis beendet: ");
    }
}

// Water and toluene are all but immiscible (each dissolves below 0.2 mol% of
// the other): a column of the two holds liquids in the miscibility gap, which
// the one-liquid column model cannot compute. The run that ends without a
// result says so and names a position whose liquid holds both well beyond
// their solubilities, at the window's default tolerance as at the least one
// the simulator takes (a run that ends for another reason names no split:
// UnconvergedStepsAreBookedOnlyAfterTheUsersNo).
TEST(BatchRun, EndWithoutResultNamesALiquidThatSplits) {
    const std::string split =
        " zerfällt in zwei flüssige Phasen, das Kolonnenmodell rechnet mit einer flüssigen Phase";
    for (const int ge : {20, 21})
        for (const double tolerance : {1e-4, 1e-20}) {
            SCOPED_TRACE(tolerance);
            TempFolder dir;
            Input in;
            in.comps = {Water(), Toluene()};
            in.comps[0].groups = {1016};  // H2O
            in.pairs = {std::vector<double>(20, 0.0)};
            in.ge = ge;
            in.charge = {50.0, 50.0};
            in.stages = 2;
            in.reflux = 3.0;
            in.fractions = 5;
            in.steps = 100;
            in.duration = 10.0;
            in.headT = 84.0;
            in.bottomT = 100.0;
            in.residue = 1.0;
            in.tolerance = tolerance;
            in.maxIterations = 5;
            ScriptedScreen screen;
            screen.attended = false;
            const RunResult r = RunIn(dir.path(), in, screen);
            EXPECT_EQ(r.code, 1) << ge;
            EXPECT_FALSE(fs::exists(dir.path() / "from_batch.dat")) << ge;
            ASSERT_FALSE(screen.boxes.empty()) << ge;
            const std::string& text = screen.boxes.back().text;
            const std::string head = "Rechnung ohne Ergebnis beendet: ";
            const std::string middle = ": die Flüssigkeit an Position ";
            ASSERT_EQ(text.rfind(head, 0), 0u) << text;
            const std::size_t at = text.find(middle);
            ASSERT_NE(at, std::string::npos) << text;
            ASSERT_GT(text.size(), split.size());
            EXPECT_EQ(text.substr(text.size() - split.size()), split) << text;
            const int j = std::stoi(text.substr(at + middle.size()));
            ASSERT_GE(j, 1);
            ASSERT_LE(j, r.ctx->set.PositionCount);
            for (int i = 1; i <= 2; ++i) {
                const auto& x = r.ctx->col.StageLiquidComposition;
                const int stored = Relaxed(*r.ctx) ? j : r.ctx->set.PositionCount + 1 - j;
                EXPECT_GT(Relaxed(*r.ctx) ? x.CP(i, stored) : x.PC(stored, i), 0.01)
                    << ge << " component " << i;
            }
        }
}

// The note names a position whose liquid splits, counted from the head in
// either layout of the column, also after a model failure.
// NRTL with alpha = 0 and tau12 = tau21 = 1.5 is Margules' A = 3: a liquid
// with x1 between 0.211 and 0.789 splits, one with x1 = 0.05 does not.
TEST(BatchRun, SplitNoteFollowsTheColumnsNumbering) {
    for (const bool fromHead : {false, true}) {
        TempFolder dir;
        ScriptedScreen screen;
        auto ctx = MakeContext(dir.path(), screen);
        ctx->mod.ComponentCount = 2;
        ctx->mod.GeModelCode = 3;
        ctx->mod.GeUnitCode = 2;
        ctx->comp.GeBinaryParams[1][1][2] = 1.5;
        ctx->comp.GeBinaryParams[2][2][1] = 1.5;
        ctx->set.PositionCount = 4;
        ctx->cw.ColumnFromHead = fromHead;
        for (int j = 1; j <= 4; ++j) {
            const double x1 = j == 3 ? 0.5 : 0.05;
            auto& x = ctx->col.StageLiquidComposition;
            (fromHead ? x.CP(1, j) : x.PC(j, 1)) = x1;
            (fromHead ? x.CP(2, j) : x.PC(j, 2)) = 1.0 - x1;
            ctx->col.StageTemperature[j] = 60.0;
        }
        ctx->ew.AktMessage = "Aktivitätskoeffizienten nicht berechenbar";
        EXPECT_THROW(batchsim::EndOnModelFailure(*ctx, batchsim::kEqActivityFailure),
                     batchsim::EndRun);
        ASSERT_EQ(screen.boxes.size(), 1u);
        // Named from the head: the third from the still is the second from the head.
        EXPECT_EQ(screen.boxes[0].text,
                  std::string("Aktivitätskoeffizienten nicht berechenbar: die Flüssigkeit an "
                              "Position ") +
                      (fromHead ? "3" : "2") +
                      " zerfällt in zwei flüssige Phasen, das Kolonnenmodell rechnet mit einer "
                      "flüssigen Phase");
        // Without a split liquid the text stays as it was.
        for (int j = 1; j <= 4; ++j) {
            auto& x = ctx->col.StageLiquidComposition;
            (fromHead ? x.CP(1, j) : x.PC(j, 1)) = 0.05;
            (fromHead ? x.CP(2, j) : x.PC(j, 2)) = 0.95;
        }
        EXPECT_THROW(batchsim::EndWithoutResult(*ctx, "Zeitschritt 4 nicht konvergiert"),
                     batchsim::EndRun);
        ASSERT_EQ(screen.boxes.size(), 2u);
        EXPECT_EQ(screen.boxes[1].text,
                  "Rechnung ohne Ergebnis beendet: Zeitschritt 4 nicht konvergiert");
    }
}

TEST(BatchRun, ModelFailureEndsTheRunWithItsText) {
    struct Case {
        const char* what;
        std::function<void(Input&)> change;
        const char* text;  // how the message begins: model and component
    };
    const Case cases[] = {
        // Wilson with energies in K needs molar volumes; the density equation
        // has no coefficients, so there are none.
        {"Wilson without volumes",
         [](Input& in) {
             in.ge = 1;
             for (Component& c : in.comps) c.wilsonFlag = 0;
         },
         "Aktivitätskoeffizienten nicht berechenbar (Wilson, Komponente 1, "},
        // UNIQUAC with a surface parameter q = 0: ln(q/phi) has no value.
        {"UNIQUAC with q = 0",
         [](Input& in) {
             in.ge = 9;
             in.comps[1].q = 0.0;
         },
         "Aktivitätskoeffizienten nicht berechenbar (UNIQUAC, Komponente 2, "},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        Input in = IdealBinary();
        c.change(in);
        ScriptedScreen screen;
        screen.answers = std::deque<BoxAnswer>(1000, BoxAnswer::Yes);
        const RunResult r = RunIn(dir.path(), in, screen);
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_FALSE(fs::exists(dir.path() / "from_batch.dat")) << c.what;
        EXPECT_FALSE(fs::exists(common::AtomicTempPath(dir.path() / "from_batch.dat"))) << c.what;
        ASSERT_EQ(screen.boxes.size(), 1u) << c.what;
        EXPECT_EQ(screen.boxes[0].text.rfind(c.text, 0), 0u) << screen.boxes[0].text;
        // ... and the position whose liquid has none.
        EXPECT_NE(screen.boxes[0].text.find(" °C) an Position "), std::string::npos)
            << screen.boxes[0].text;
        // ... and the time step.
        EXPECT_NE(screen.boxes[0].text.find(" in Zeitschritt 1"), std::string::npos)
            << screen.boxes[0].text;
        EXPECT_FALSE(Relaxed(*r.ctx)) << c.what;
    }

    // Every UNIFAC set-up failure ends the run with its text, -101 as well.
    for (const auto& [status, text] :
         {std::pair<std::int16_t, const char*>{batchsim::kEqUnknownStructure,
                                               "UNKNOWN STRUCTURAL INFORMATION"},
          {batchsim::kEqUnknownSubgroup, "UNKNOWN ERROR IN UNIFAC"},
          {batchsim::kEqMissingInteraction, "UNKNOWN INTERACTION PARAMETERS"}}) {
        TempFolder dir;
        ScriptedScreen screen;
        auto ctx = MakeContext(dir.path(), screen);
        EXPECT_THROW(batchsim::EndOnModelFailure(*ctx, status), batchsim::EndRun) << text;
        ASSERT_EQ(screen.boxes.size(), 1u) << text;
        EXPECT_EQ(screen.boxes[0].text, text);
    }
    // Other statuses return.
    TempFolder dir;
    ScriptedScreen screen;
    auto ctx = MakeContext(dir.path(), screen);
    EXPECT_NO_THROW(batchsim::EndOnModelFailure(*ctx, batchsim::kEqUndefined));
    EXPECT_NO_THROW(batchsim::EndOnModelFailure(*ctx, 0));
    EXPECT_TRUE(screen.boxes.empty());
}

}  // namespace
