// Whole distillations over the range of columns the workbench accepts (1 to
// 100 stages, small and large reflux, 0.001 to 10,000 kmol, ideal, Wilson and
// UNIFAC liquids, two and three components, with and without the hand-over to
// the relaxation run): each must end with a result whose component balances
// close and which agrees with the tests' own model of the column.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch_reference.h"
#include "batch_test_util.h"
#include "eq_test_util.h"
#include "unifac_textbook.h"

namespace {

using namespace batchtest;
using batchsim::BatchContext;
using batchsim::ScriptedScreen;

enum class Liquid { Ideal, Wilson, Unifac };

struct BalanceCase {
    const char* what;
    Input in;
    std::vector<Antoine> antoine;
    Liquid liquid;
    std::vector<std::map<int, int>> groups;  // UNIFAC subgroup -> count
    bool handOver;
    double agreement;      // largest difference to the own model, mole fraction
    bool attended = true;  // false: questions answered "No" by rule, as without a display
};

// A column run as the window runs it without a display: every iteration
// question is answered "No" by rule.
struct UnattendedRun {
    explicit UnattendedRun(const Input& in) {
        WriteInput(dir.path(), in);
        screen.attended = false;
        ctx = MakeContext(dir.path(), screen);
        code = batchsim::OSTRELBATCH(*ctx);
    }
    std::string LastBox() const { return screen.boxes.empty() ? "" : screen.boxes.back().text; }
    TempFolder dir;
    ScriptedScreen screen;
    std::unique_ptr<BatchContext> ctx;
    int code = -1;
};

// n-Heptane, 2-butanone, 1-butanol, n-decane as the sample databank gives
// them (the batch window writes them so), modified UNIFAC, ideal vapour.
Input NearTotalRefluxAzeotrope() {
    Component heptane, butanone, butanol, decane;
    heptane.M = 100.204, heptane.Tc = 540.2, heptane.pc = 2740, heptane.rhoc = 234.1;
    heptane.omega = 0.350, heptane.r = 5.1742, heptane.q = 4.396;
    heptane.code = "WAG";
    heptane.coeff = {-7.67468, 1.37068, -3.5362, 3.0, -3.20243, 6.0, 0.0, 0.0, 540.1, 2732.37};
    heptane.groups = {2001, 5002};  // 2 CH3, 5 CH2
    butanone.M = 72.107, butanone.Tc = 535.5, butanone.pc = 4150, butanone.rhoc = 270.1;
    butanone.omega = 0.323, butanone.r = 3.2479, butanone.q = 2.876;
    butanone.coeff = {6.1386, 1232.63, 218.69};  // lg(p/kPa) = a - b/(c + t)
    butanone.groups = {1001, 1002, 1018};        // CH3, CH2, CH3CO
    butanol.M = 74.123, butanol.Tc = 563.05, butanol.pc = 4423, butanol.rhoc = 269.5;
    butanol.omega = 0.590, butanol.r = 3.9243, butanol.q = 3.668;
    butanol.code = "WAG";
    butanol.coeff = {-8.40615, 2.2301, -8.2486, 2.5, -0.711, 5.0, 0.0, 0.0, 563.05, 4424.0};
    butanol.groups = {1001, 3002, 1014};  // CH3, 3 CH2, OH
    decane.M = 142.285, decane.Tc = 617.7, decane.pc = 2110, decane.rhoc = 228.0;
    decane.omega = 0.490, decane.r = 7.1974, decane.q = 6.016;
    decane.code = "WAG";
    decane.coeff = {-8.60643, 2.44659, -4.2925, 2.5, -3.908, 5.0, 0.0, 0.0, 617.65, 2105.0};
    decane.groups = {2001, 8002};  // 2 CH3, 8 CH2
    // Liquid densities by the databank's form and the Wilson volumes.
    const double densities[4][4] = {{61.384, 0.26211, 0.28141, 540.2},
                                    {67.6126, 0.25035, 0.29964, 535.5},
                                    {72.8473, 0.2683, 0.25488, 563.1},
                                    {58.4564, 0.25175, 0.28571, 617.7}};
    const double volumes[4] = {147.48, 90.17, 91.99, 195.89};
    int k = 0;
    for (Component* c : {&heptane, &butanone, &butanol, &decane}) {
        for (int d = 0; d < 3; ++d) c->dens[d + 1] = densities[k][d];
        c->densT = densities[k][3];
        c->wilsonVolume = volumes[k++];
    }
    Input in;
    in.comps = {heptane, butanone, butanol, decane};
    in.ge = 20;
    in.pairs.assign(6, std::vector<double>(20, 0.0));
    in.charge = {0.587459, 0.648534, 0.748395, 0.288901};
    in.stages = 96;
    in.reflux = 177129.0;
    in.steps = 100;
    in.duration = 10.0;
    in.fractions = 5;
    in.residue = 0.02273289;  // 1 % of the charge
    in.tolerance = 1e-4;
    in.headT = 79.0;
    in.bottomT = 174.0;
    return in;
}

Input Btx(int stages, double reflux, std::vector<double> charge, int steps) {
    Input in;
    in.comps = {Benzene(), Toluene(), ParaXylene()};
    in.pairs.assign(3, std::vector<double>(20, 0.0));
    in.charge = std::move(charge);
    double total = 0.0;
    for (double a : in.charge) total += a;
    in.stages = stages;
    in.reflux = reflux;
    in.steps = steps;
    in.duration = steps;
    in.fractions = 2;
    in.residue = 0.1 * total;
    in.tolerance = 1e-4;
    in.headT = 80.0;
    in.bottomT = 120.0;
    return in;
}

Input Amw(int stages, double scale, int steps, int maxIterations) {
    Input in = AcetoneMethanolWater();
    for (double& a : in.charge) a *= scale;
    in.residue *= scale;
    in.stages = stages;
    in.steps = steps;
    in.duration = steps;
    in.maxIterations = maxIterations;
    return in;
}

Input Bt(int stages, double reflux, double total, int steps, int maxIterations) {
    Input in = IdealBinary();
    in.charge = {0.5 * total, 0.5 * total};
    in.stages = stages;
    in.reflux = reflux;
    in.steps = steps;
    in.duration = steps;
    in.residue = 0.1 * total;
    in.tolerance = 1e-4;
    in.maxIterations = maxIterations;
    return in;
}

std::vector<BalanceCase> Cases() {
    const std::vector<Antoine> btx = {kBenzene, kToluene, kParaXylene};
    const std::vector<Antoine> bt = {kBenzene, kToluene};
    const std::vector<Antoine> amw = {kAcetone, kMethanol, kWater};
    const std::vector<std::map<int, int>> btxGroups = {
        {{9, 6}}, {{9, 5}, {11, 1}}, {{9, 4}, {11, 2}}};
    Input unifac = Btx(40, 3.0, {30.0, 30.0, 40.0}, 10);
    unifac.ge = 21;
    Input trace = Btx(25, 3.0, {30.0, 0.1, 69.9}, 20);
    trace.tolerance = 1e-6;
    // Without a display, iteration limit 2: the relaxation run takes over at
    // once, and each step it would leave unconverged is finished by Newton
    // steps, never booked as it stands.
    Input dropped = Btx(25, 3.0, {30.0, 40.0, 30.0}, 60);
    dropped.pressureDrop = 0.5;
    dropped.residue = 15.0;
    dropped.duration = 6.0;
    dropped.maxIterations = 2;
    // Near total reflux: tenth-size steps stall once a component runs out;
    // full Newton steps with a line search finish those steps.
    // Acetone, methanol, ethanol, benzene, toluene, UNIFAC, iteration limit
    // 3 without a display: the relaxation run from the first step on, in four
    // long steps (the last takes the still from a quarter of the charge to
    // the residue), each finished by Newton steps.
    Input five;
    five.comps = {Acetone(), Methanol(), Ethanol(), Benzene(), Toluene()};
    five.comps[0].groups = {1001, 1018};        // CH3, CH3CO
    five.comps[1].groups = {1015};              // CH3OH
    five.comps[2].groups = {1001, 1002, 1014};  // CH3, CH2, OH
    five.ge = 21;
    five.pairs.assign(10, std::vector<double>(20, 0.0));
    five.charge = {20.0, 20.0, 20.0, 20.0, 20.0};
    five.stages = 20;
    five.reflux = 3.0;
    five.steps = 4;
    five.duration = 10.0;
    five.fractions = 2;
    five.residue = 1.0;
    five.tolerance = 1e-4;
    five.maxIterations = 3;
    five.headT = 56.0;
    five.bottomT = 110.0;
    const std::vector<std::map<int, int>> fiveGroups = {
        {{1, 1}, {18, 1}}, {{15, 1}}, {{1, 1}, {2, 1}, {14, 1}}, {{9, 6}}, {{9, 5}, {11, 1}}};
    Input highReflux = Btx(20, 3000.0, {30.0, 40.0, 30.0}, 100);
    highReflux.duration = 10.0;
    highReflux.residue = 1.0;
    // Near total reflux at tolerance 1e-8 without a display: the flows above
    // the still are 300,000 times the distillate, and the Newton
    // corrections relative to it stall above 1e-8 at the rounding error of
    // the residuals; the closed state there is the step's solution.
    Input nearTotal = highReflux;
    nearTotal.stages = 20;
    nearTotal.reflux = 3e5;
    nearTotal.tolerance = 1e-8;
    return {
        {"one stage, reflux 0.05, 0.001 kmol",
         Bt(1, 0.05, 0.001, 20, 500),
         bt,
         Liquid::Ideal,
         {},
         false,
         1e-3},
        {"BTX 25 stages, reflux 3",
         Btx(25, 3.0, {30.0, 30.0, 40.0}, 20),
         btx,
         Liquid::Ideal,
         {},
         false,
         1e-3},
        {"BTX 100 stages, reflux 5, 10,000 kmol",
         Btx(100, 5.0, {3e3, 3e3, 4e3}, 4),
         btx,
         Liquid::Ideal,
         {},
         false,
         1e-3},
        {"BT 100 stages, reflux 20",
         Bt(100, 20.0, 100.0, 4, 500),
         bt,
         Liquid::Ideal,
         {},
         false,
         1e-3},
        {"BTX with a trace, 25 stages", trace, btx, Liquid::Ideal, {}, false, 1e-3},
        {"BTX UNIFAC 40 stages", unifac, btx, Liquid::Unifac, btxGroups, false, 1e-3},
        {"AMW Wilson 100 stages", Amw(100, 100.0, 6, 500), amw, Liquid::Wilson, {}, false, 1e-3},
        // Methanol runs out near step 70.
        {"AMW Wilson 10,000 kmol", Amw(10, 1e4, 100, 500), amw, Liquid::Wilson, {}, false, 2e-3},
        {"AMW Wilson 0.001 kmol", Amw(10, 1e-3, 100, 500), amw, Liquid::Wilson, {}, false, 2e-3},
        // The simultaneous correction is given up at its limit: the
        // relaxation run finishes the distillation; its steps meet its own
        // test (ten times the tolerance) and are then finished by Newton
        // steps, so they agree with the own model as closely as the rest.
        {"hand-over, BT 100 kmol", Bt(10, 3.0, 100.0, 100, 10), bt, Liquid::Ideal, {}, true, 1e-3},
        {"hand-over, AMW", Amw(10, 1.0, 100, 3), amw, Liquid::Wilson, {}, true, 1e-3},
        {"BTX 0.5 kPa drop, limit 2, no display",
         dropped,
         btx,
         Liquid::Ideal,
         {},
         true,
         1e-3,
         false},
        {"BTX reflux 3,000, no display", highReflux, btx, Liquid::Ideal, {}, false, 1e-3, false},
        {"BTX reflux 300,000, tolerance 1e-8, no display",
         nearTotal,
         btx,
         Liquid::Ideal,
         {},
         false,
         1e-3,
         false},
        {"five components, UNIFAC, limit 3, no display",
         five,
         {kAcetone, kMethanol, kEthanol, kBenzene, kToluene},
         Liquid::Unifac,
         fiveGroups,
         true,
         1e-3,
         false},
    };
}

// Wilson with Lambda given directly (unit code 2): record 1 of a pair is
// Lambda_ij, record 4 Lambda_ji.
void WilsonLnGamma(const Input& in, const std::vector<double>& x, std::vector<double>& lng) {
    const int n = static_cast<int>(x.size());
    std::vector<std::vector<double>> lam(n, std::vector<double>(n, 1.0));
    std::size_t p = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j, ++p) {
            lam[i][j] = in.pairs[p][0];
            lam[j][i] = in.pairs[p][3];
        }
    std::vector<double> S(n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) S[i] += x[j] * lam[i][j];
    for (int i = 0; i < n; ++i) {
        lng[i] = 1.0 - std::log(S[i]);
        for (int k = 0; k < n; ++k) lng[i] -= x[k] * lam[k][i] / S[k];
    }
}

TEST(BatchBalance, EveryColumnEndsWithABalancedResultThatAgreesWithTheOwnModel) {
    BatchContext tables;  // UNIFAC tables of the shipped file for the own model
    eqtest::LoadShipped(tables, "ounif1.par");
    for (const BalanceCase& c : Cases()) {
        TempFolder dir;
        WriteInput(dir.path(), c.in);
        ScriptedScreen screen;  // "No" at every iteration limit
        screen.attended = c.attended;
        auto ctx = MakeContext(dir.path(), screen);
        const int code = batchsim::OSTRELBATCH(*ctx);
        ASSERT_EQ(code, 0) << c.what << ": "
                           << (screen.boxes.empty() ? "" : screen.boxes.back().text);
        const bool relaxed = ctx->cw.relaxRun.StepNumber > 0;
        EXPECT_EQ(relaxed, c.handOver) << c.what;
        for (const auto& box : screen.boxes) EXPECT_EQ(box.text, "Weitere Iteration") << c.what;

        const int n = static_cast<int>(c.in.charge.size());
        const int N = ctx->set.PositionCount;
        const auto& run = relaxed ? ctx->cw.relaxRun : ctx->cw.run;
        // A step booked after "No" is named in the window; without a display none is.
        const bool noted = std::any_of(screen.texts.begin(), screen.texts.end(), [](const auto& t) {
            return t.find("ohne Konvergenz übernommen") != std::string::npos;
        });
        EXPECT_EQ(noted, run.UnconvergedSteps > 0) << c.what;
        if (!c.attended) {
            EXPECT_EQ(run.UnconvergedSteps, 0) << c.what;
        }
        std::vector<double> stillX(n), distilled(n, 0.0);
        double total = 0.0;
        for (double a : c.in.charge) total += a;
        for (int i = 1; i <= n; ++i) {
            stillX[i - 1] = relaxed ? ctx->col.StageLiquidComposition.CP(i, N)
                                    : ctx->col.StageLiquidComposition.PC(1, i);
            for (int f = 1; f < run.FractionNumber; ++f)
                distilled[i - 1] += run.FractionComponentAmount[f][i];
        }
        // Per component against its own charge (at least 1 % of the whole).
        for (int i = 0; i < n; ++i) {
            const double basis = std::max(c.in.charge[i], 0.01 * total);
            EXPECT_NEAR(distilled[i] + run.StillContent * stillX[i], c.in.charge[i], 1e-4 * basis)
                << c.what << ", component " << i + 1;
        }

        ReferenceColumn col;
        col.n = n;
        col.stages = c.in.stages;
        col.reflux = c.in.reflux;
        col.pressure = c.in.headPressure;
        col.drop = c.in.pressureDrop;
        const auto antoine = c.antoine;
        col.lnPs = [antoine](int i, double t) {
            return std::log(antoine[static_cast<std::size_t>(i)].Pressure(t));
        };
        const Input in = c.in;
        if (c.liquid == Liquid::Wilson)
            col.lnGamma = [in](double, const std::vector<double>& x, std::vector<double>& lng) {
                WilsonLnGamma(in, x, lng);
            };
        if (c.liquid == Liquid::Unifac) {
            const auto groups = c.groups;
            col.lnGamma = [&tables, groups](double T, const std::vector<double>& x,
                                            std::vector<double>& lng) {
                lng = eqtest::TextbookLnGamma(tables, false, T, groups, x);
            };
        }
        ReferenceModel model(col);
        const ReferenceResult ref = model.Run(c.in.charge, c.in.residue, c.in.duration, c.in.steps);
        ASSERT_TRUE(ref.ok) << c.what;
        EXPECT_NEAR(run.StillContent, ref.stillAmount, 1e-9 * total) << c.what;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(stillX[i], ref.stillX[i], c.agreement) << c.what << ", component " << i + 1;
            EXPECT_NEAR(distilled[i] / run.DistillateAmount,
                        ref.distillate[i] / (total - ref.stillAmount), c.agreement)
                << c.what << ", component " << i + 1;
        }
    }
}

// n-butane (Wagner form, Tc 425.2 K) in a still of n-decane, which boils at
// 447 K: once the butane is distilled the still is hotter than the butane's
// critical temperature, where it stays the most volatile component. Against the
// own model with ln ps continued above Tc linearly in 1/T from its value and
// slope at Tc, ln(ps/pc) = a (Tc/T - 1).
TEST(BatchBalance, LightComponentAboveItsCriticalTemperatureStaysVolatile) {
    // Wagner 3-6 constants: Reid, Prausnitz, Poling, 4th ed.
    const double a = -6.88709, b = 1.15157, c = -1.99873, d = -3.13003;
    const double Tc = 425.2, pc = 3800.0;
    // Smith, Van Ness, Abbott, Table B.2.
    const Antoine decane{13.9748, 3442.76, 193.858};

    Component butane;
    butane.M = 58.123, butane.Tc = 425.12, butane.pc = 3796, butane.rhoc = 228.0;
    butane.omega = 0.200, butane.r = 3.1504, butane.q = 2.776, butane.wilsonVolume = 101.4;
    butane.code = "WAG";
    butane.coeff = {a, b, c, 3.0, d, 6.0, 0.0, 0.0, Tc, pc};
    Component heavy;
    heavy.M = 142.285, heavy.Tc = 617.7, heavy.pc = 2110, heavy.rhoc = 228.0;
    heavy.omega = 0.490, heavy.r = 7.1974, heavy.q = 6.016, heavy.wilsonVolume = 195.9;
    heavy.coeff = decane.Alp();

    Input in;
    in.comps = {butane, heavy};
    in.pairs = {std::vector<double>(20, 0.0)};
    in.charge = {10.0, 90.0};
    in.stages = 3;
    in.reflux = 2.0;
    in.steps = 20;
    in.duration = 10.0;
    in.residue = 80.0;
    in.tolerance = 1e-4;
    in.headT = 0.0;
    in.bottomT = 150.0;

    UnattendedRun r(in);
    ASSERT_EQ(r.code, 0) << r.LastBox();
    const auto& ctx = r.ctx;
    ASSERT_EQ(ctx->cw.relaxRun.StepNumber, 0);
    const auto& run = ctx->cw.run;
    const auto& x = ctx->col.StageLiquidComposition;
    EXPECT_GT(ctx->col.StageTemperature[1] + 273.15, Tc + 15.0);

    ReferenceColumn rc;
    rc.n = 2;
    rc.stages = in.stages;
    rc.reflux = in.reflux;
    rc.pressure = in.headPressure;
    rc.lnPs = [=](int i, double t) {
        if (i == 1) return std::log(decane.Pressure(t));
        const double T = t + 273.15;
        if (T >= Tc) return std::log(pc) + a * (Tc / T - 1.0);
        const double tau = 1.0 - T / Tc;
        return std::log(pc) +
               (a * tau + b * std::pow(tau, 1.5) + c * std::pow(tau, 3) + d * std::pow(tau, 6)) *
                   Tc / T;
    };
    ReferenceModel model(rc);
    const ReferenceResult ref = model.Run(in.charge, in.residue, in.duration, in.steps);
    ASSERT_TRUE(ref.ok);
    EXPECT_NEAR(run.StillContent, ref.stillAmount, 1e-9 * 100.0);
    for (int i = 1; i <= 2; ++i) {
        double distilled = 0.0;
        for (int f = 1; f < run.FractionNumber; ++f) distilled += run.FractionComponentAmount[f][i];
        EXPECT_NEAR(distilled + run.StillContent * x.PC(1, i), in.charge[i - 1],
                    1e-4 * in.charge[0])
            << "balance, component " << i;
        EXPECT_NEAR(x.PC(1, i), ref.stillX[i - 1], 1e-4) << "still, component " << i;
        EXPECT_NEAR(distilled, ref.distillate[i - 1], 1e-3) << "distillate, component " << i;
    }
}

// A step that the simultaneous correction gives up is reached through shorter
// steps of the same column, each solution starting the next longer one; what
// it ends with must be the step itself. One long step (nine tenths of the
// charge distilled) from the first step's start profile, against the own model.
TEST(BatchBalance, StepReachedThroughShorterStepsIsTheStepItself) {
    Input in = Btx(20, 3.0, {30.0, 30.0, 40.0}, 1);
    in.residue = 10.0;
    TempFolder dir;
    WriteInput(dir.path(), in);
    ScriptedScreen screen;
    auto ctx = MakeContext(dir.path(), screen);
    ASSERT_EQ(batchsim::OSTRELBATCH(*ctx), 0);

    // Back to the start profile of the first step: a straight temperature line
    // between the estimates, no compositions; the step's holdup as it was.
    auto& col = ctx->col;
    const int N = ctx->set.PositionCount;
    for (int j = 1; j <= N; ++j)
        col.StageTemperature[j] = in.bottomT + (j - 1) * (in.headT - in.bottomT) / N;
    col.StageLiquidComposition.Clear();
    col.StageVapourComposition.Clear();
    ASSERT_TRUE(batchsim::SolveStepByContinuation(*ctx, 1, batchsim::kMainContinuationSolves));

    ReferenceColumn rc;
    rc.n = 3;
    rc.stages = in.stages;
    rc.reflux = in.reflux;
    rc.pressure = in.headPressure;
    const std::vector<Antoine> antoine = {kBenzene, kToluene, kParaXylene};
    rc.lnPs = [antoine](int i, double t) {
        return std::log(antoine[static_cast<std::size_t>(i)].Pressure(t));
    };
    ReferenceModel model(rc);
    const ReferenceResult ref = model.Run(in.charge, in.residue, in.duration, in.steps);
    ASSERT_TRUE(ref.ok);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(col.StageLiquidComposition.PC(N, i), ref.headX[0][i - 1], 1e-4)
            << "head, component " << i;
        EXPECT_NEAR(col.StageLiquidComposition.PC(1, i), ref.stillX[i - 1], 1e-4)
            << "still, component " << i;
    }
    EXPECT_NEAR(col.LiquidFlow[1] * in.duration, in.residue, 1e-9 * 100.0);
}

// 96 stages at a reflux of 177,129, as the window runs it without a display.
// In step 39 the 2-butanone runs out in the still, and the head turns from the
// heptane-butanone azeotrope to heptane: so steep a turn in the step's length
// that shorter steps do not get across it, while the same step at lower
// refluxes does. The run must end with its own result, every component
// closing against its charge.
TEST(BatchBalance, NearTotalRefluxStepWhereAComponentRunsOutEndsWithAResult) {
    const Input in = NearTotalRefluxAzeotrope();
    UnattendedRun r(in);
    ASSERT_EQ(r.code, 0) << r.LastBox();
    const auto& ctx = r.ctx;
    ASSERT_EQ(ctx->cw.relaxRun.StepNumber, 0);
    const auto& run = ctx->cw.run;
    double total = 0.0;
    for (double a : in.charge) total += a;
    EXPECT_NEAR(run.StillContent, in.residue, 1e-9 * total);
    const auto& x = ctx->col.StageLiquidComposition;
    for (int i = 1; i <= 4; ++i) {
        double distilled = 0.0;
        for (int f = 1; f < run.FractionNumber; ++f) distilled += run.FractionComponentAmount[f][i];
        EXPECT_NEAR(distilled + run.StillContent * x.PC(1, i), in.charge[i - 1],
                    1e-4 * in.charge[i - 1])
            << "component " << i;
    }
    // The still ends with the last hundredth of the charge: decane, which
    // boils highest.
    EXPECT_GT(x.PC(1, 4), 1.0 - 1e-6);
}

// n-Octane and ethane as the batch window writes them: UNIQUAC (parameters
// in K, A12 125.47, A21 -28.13), ideal vapour, 65 stages, reflux 0.702 at
// 402.7 kPa, 1.542 kmol octane and 1.471 kmol ethane, a residue of 28.8 %.
// The distillate (2.146 kmol) holds more than the ethane charged: in step 21
// of 30 the still runs out of ethane and the whole column turns from ethane
// to octane within the step.
std::vector<std::string> OctaneEthaneRecords() {
    std::vector<std::string> r = {
        " 2", " 9", " 3", " 0", ".4027175E+03", ".0000000E+00", " 65", ".7019345E+00", " 5", " 30",
        ".1000000E+03", "-.5900000E+02", ".1830000E+03", ".8666384E+00", ".1000000E-04", " 500",
        // n-octane
        ".1142310E+03", ".5687000E+03", ".2490000E+04", ".2322000E+03", ".3990000E+00",
        ".5848600E+01", ".4936000E+01", ".0000000E+00", ".6015400E+02", ".2569300E+00",
        ".2857100E+00", ".0000000E+00", ".0000000E+00", ".0000000E+00", ".5687000E+03", "-1",
        ".1635100E+03", "ALP", ".6050750E+01", ".1356360E+04", ".2096350E+03",
        // ethane
        ".3007000E+02", ".3053200E+03", ".4872000E+04", ".2067000E+03", ".9900000E-01",
        ".1802200E+01", ".1696000E+01", ".0000000E+00", ".5749990E+02", ".2793700E+00",
        ".2918700E+00", ".0000000E+00", ".0000000E+00", ".0000000E+00", ".3053200E+03", "-1",
        ".0000000E+00", "ALP", ".5954050E+01", ".6637200E+03", ".2566810E+03",
        // the pair: A12, its second coefficient, A21, then zeros
        ".1254722E+03", ".0000000E+00", ".0000000E+00", "-.2813098E+02"};
    r.resize(78, ".0000000E+00");
    r.push_back(".1542098E+01");
    r.push_back(".1470974E+01");
    return r;
}

// The step in which the still runs out of a component ends with its
// solution at every tolerance and step count: the balances close against
// the charges (the distillate holds all 1.470974 kmol ethane, the still
// keeps 0.8666384 kmol, pure octane), the head is ethane before the step and
// the profiles at 1e-5 and 1e-8 agree.
TEST(BatchBalance, StepInWhichTheStillRunsOutOfAComponentEndsWithAResult) {
    const double octane = 1.542098, ethane = 1.470974, residue = 0.8666384;
    std::vector<std::vector<double>> profile[2];
    const struct {
        const char* tolerance;
        const char* steps;
        int turn;  // the step in which the ethane runs out
    } cases[] = {{".1000000E-04", " 30", 21},
                 {".1000000E-07", " 30", 21},
                 {".1000000E-04", " 29", 20},
                 {".1000000E-04", " 60", 41}};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        TempFolder dir;
        std::vector<std::string> records = OctaneEthaneRecords();
        records[14] = c.tolerance;
        records[9] = c.steps;
        WriteRecords(dir.path() / "TO_BATCH.DAT", records);
        ScriptedScreen screen;
        screen.attended = false;
        auto ctx = MakeContext(dir.path(), screen);
        ASSERT_EQ(batchsim::OSTRELBATCH(*ctx), 0)
            << c.tolerance << c.steps << " "
            << (screen.boxes.empty() ? "" : screen.boxes.back().text);
        const auto& run = ctx->cw.relaxRun.StepNumber > 0 ? ctx->cw.relaxRun : ctx->cw.run;
        const bool relaxed = ctx->cw.relaxRun.StepNumber > 0;
        const int still = relaxed ? ctx->set.PositionCount : 1;
        const auto& x = ctx->col.StageLiquidComposition;
        const double stillX[] = {0.0, relaxed ? x.CP(1, still) : x.PC(still, 1),
                                 relaxed ? x.CP(2, still) : x.PC(still, 2)};
        EXPECT_NEAR(run.StillContent, residue, 1e-6 * residue);
        const double charge[] = {0.0, octane, ethane};
        for (int i = 1; i <= 2; ++i) {
            double out = run.StillContent * stillX[i];
            for (int f = 1; f < run.FractionNumber; ++f) out += run.FractionComponentAmount[f][i];
            EXPECT_NEAR(out, charge[i], 1e-5 * charge[i]) << c.tolerance << c.steps << " " << i;
        }
        EXPECT_GT(stillX[1], 1.0 - 1e-6);
        const std::vector<std::string> lines = ReadLines(dir.path() / "from_batch.dat");
        const auto table = std::find(lines.begin(), lines.end(), "$T");
        ASSERT_NE(table, lines.end());
        std::vector<std::vector<double>> rows;
        for (auto it = table + 2; it != lines.end() && !it->empty(); ++it)
            rows.push_back(ProfileValues(*it));
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(std::stoi(c.steps)));
        // Values: step, time, xD(1..2), mean xD(1..2), xB(1..2), ...
        EXPECT_GT(rows[static_cast<std::size_t>(c.turn - 2)][3], 0.999) << "ethane at the head";
        if (k < 2) profile[k] = rows;
    }
    ASSERT_EQ(profile[0].size(), profile[1].size());
    for (std::size_t row = 0; row < profile[0].size(); ++row)
        for (std::size_t m = 2; m < 8; ++m)
            EXPECT_NEAR(profile[0][row][m], profile[1][row][m], 1e-5) << row << ", " << m;
}

}  // namespace

namespace {

// ln of phi_i / (phi_i,sat * Poynting factor) of a vapour by the virial
// equation truncated after B: Pitzer-Curl B0 and B1 (Smith, Van Ness, Abbott,
// eqs. 3.65/3.66), mixed by the rules of Prausnitz, Lichtenthaler, de Azevedo
// (Tc,ij geometric mean, Vc,ij from the mean cube root, Zc,ij and omega_ij
// arithmetic means), liquid volumes constant.
void VirialLnVapour(const std::vector<Component>& comps, double T, double p,
                    const std::vector<double>& y, const std::vector<double>& ps,
                    std::vector<double>& lnEps) {
    const std::size_t n = comps.size();
    const double R = 8.314;  // kPa m3/(kmol K)
    std::vector<std::vector<double>> B(n, std::vector<double>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const Component &a = comps[i], &b = comps[j];
            const double va = a.M / a.rhoc, vb = b.M / b.rhoc;  // m3/kmol
            const double zc = 0.5 * (a.pc * va / (R * a.Tc) + b.pc * vb / (R * b.Tc));
            const double tc = std::sqrt(a.Tc * b.Tc);
            const double vc = std::pow(0.5 * (std::cbrt(va) + std::cbrt(vb)), 3);
            const double pc = zc * R * tc / vc;
            const double w = 0.5 * (a.omega + b.omega), tr = T / tc;
            const double b0 = 0.1445 - 0.330 / tr - 0.1385 / (tr * tr) - 0.0121 / (tr * tr * tr);
            const double b1 = 0.073 + 0.46 / tr - 0.50 / (tr * tr) - 0.097 / (tr * tr * tr) -
                              0.0073 / std::pow(tr, 8);
            B[i][j] = R * tc / pc * (b0 + w * b1);
        }
    double bmix = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) bmix += y[i] * y[j] * B[i][j];
    lnEps.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        double s = 0.0;
        for (std::size_t j = 0; j < n; ++j) s += y[j] * B[i][j];
        const double vl = comps[i].M / comps[i].dens[0];  // constant liquid density
        lnEps[i] = ((2.0 * s - bmix) * p - B[i][i] * ps[i] - vl * (p - ps[i])) / (R * T);
    }
}

// A substance from textbook data: molar mass, critical point (K, kPa,
// kg/m3), acentric factor, UNIQUAC r and q, Wilson volume (cm3/mol), Antoine
// constants, UNIFAC groups (count * 1000 + subgroup) and the liquid density
// at 25 degC (kg/m3).
Component Textbook(double M, double Tc, double pc, double rhoc, double omega, double r, double q,
                   double wilsonVolume, const Antoine& antoine, std::vector<int> groups,
                   double density) {
    Component c;
    c.M = M, c.Tc = Tc, c.pc = pc, c.rhoc = rhoc, c.omega = omega;
    c.r = r, c.q = q, c.wilsonVolume = wilsonVolume;
    c.coeff = antoine.Alp();
    c.groups = std::move(groups);
    c.dens[0] = density;
    return c;
}

// 1-butanol, n-butane, acetone, UNIFAC, real vapour, two stages, reflux
// 0.017, as the window runs it without a display. At a reflux far below 1
// the stages and the head carry a liquid of R*D: a Newton correction small
// against the distillate rate D is still a large change of their mole
// fractions. The head of every step must be the column's solution. (With
// methanol in place of acetone the charge splits into two liquids at its
// bubble point, near -1 degC; with ethanol the butane-rich liquid of the
// upper stage does.)
TEST(BatchBalance, LowRefluxHeadOfEveryStepIsTheColumnsSolution) {
    BatchContext tables;
    eqtest::LoadShipped(tables, "ounif1.par");
    // Antoine constants of Smith, Van Ness, Abbott, Table B.2; critical data
    // of Poling, Prausnitz, O'Connell; liquid densities at 25 degC.
    const Antoine butanol{15.3144, 3212.43, 182.739}, butane{13.6608, 2154.70, 238.789};
    const Component c1 = Textbook(74.123, 563.05, 4423, 269.5, 0.590, 3.4543, 3.052, 91.97, butanol,
                                  {1001, 3002, 1014}, 810.0);  // CH3, 3 CH2, OH
    const Component c2 = Textbook(58.123, 425.12, 3796, 227.9, 0.200, 3.1512, 2.776, 101.4, butane,
                                  {2001, 2002}, 573.0);  // 2 CH3, 2 CH2
    Component c3 = Acetone();
    c3.groups = {1001, 1018};  // CH3, CH3CO
    c3.dens[0] = 785.0;
    Input in;
    in.comps = {c1, c2, c3};
    in.ge = 21;
    in.vapour = 1;
    in.pairs.assign(3, std::vector<double>(20, 0.0));
    in.charge = {0.173093, 0.764715, 1.45661};
    in.stages = 2;
    in.reflux = 0.0173319;
    in.steps = 100;
    in.duration = 10.0;
    in.fractions = 5;
    in.residue = 0.6 * (0.173093 + 0.764715 + 1.45661);
    in.tolerance = 1e-4;
    in.headT = 0.0;
    in.bottomT = 80.0;
    UnattendedRun r(in);
    ASSERT_EQ(r.code, 0) << r.LastBox();
    const auto& dir = r.dir;

    ReferenceColumn rc;
    rc.n = 3;
    rc.stages = in.stages;
    rc.reflux = in.reflux;
    rc.pressure = in.headPressure;
    const std::vector<Antoine> antoine = {butanol, butane, kAcetone};
    rc.lnPs = [antoine](int i, double t) {
        return std::log(antoine[static_cast<std::size_t>(i)].Pressure(t));
    };
    const std::vector<std::map<int, int>> groups = {
        {{1, 1}, {2, 3}, {14, 1}}, {{1, 2}, {2, 2}}, {{1, 1}, {18, 1}}};
    rc.lnGamma = [&tables, groups](double T, const std::vector<double>& x,
                                   std::vector<double>& lng) {
        lng = eqtest::TextbookLnGamma(tables, false, T, groups, x);
    };
    const auto comps = in.comps;
    rc.lnVapour = [comps](double T, double p, const std::vector<double>& y,
                          const std::vector<double>& ps, std::vector<double>& lnEps) {
        VirialLnVapour(comps, T, p, y, ps, lnEps);
    };
    ReferenceModel model(rc);
    const ReferenceResult ref = model.Run(in.charge, in.residue, in.duration, in.steps);
    ASSERT_TRUE(ref.ok);

    const auto lines = ReadLines(dir.path() / "from_batch.dat");
    ASSERT_GT(lines.size(), 7u + static_cast<std::size_t>(in.steps));
    for (int k = 1; k <= in.steps; ++k) {
        const auto v = ProfileValues(lines[7 + static_cast<std::size_t>(k)]);
        ASSERT_EQ(v.size(), 16u) << "step " << k;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(v[2 + static_cast<std::size_t>(i)], ref.headX[k - 1][i], 1e-3)
                << "head of step " << k << ", component " << i + 1;
    }
}

// n-heptane, cyclohexane, n-hexane, ethanol, modified UNIFAC, real vapour,
// five stages with a pressure drop, reflux 0.19, as the window runs it
// without a display, with an iteration limit that hands the run to the
// relaxation run at once. A step whose mean balance error meets the
// relaxation's test after one iteration from the last step's profile is not
// yet this step's solution: the run at the window's tolerance must give the
// heads of the same run at tolerance 1e-8. (With methanol in place of
// ethanol the head's liquid splits into two liquids in the first step, near
// 50 degC, where methanol and n-heptane do not mix.)
TEST(BatchBalance, RelaxationRunBooksTheSolutionOfEveryStep) {
    // Antoine constants of Smith, Van Ness, Abbott, Table B.2; critical data
    // of Poling, Prausnitz, O'Connell; liquid densities at 25 degC.
    const Antoine heptane{13.8622, 2910.26, 216.432}, cyclohexane{13.6568, 2723.44, 220.618},
        hexane{13.8193, 2696.04, 224.317};
    const Component c1 = Textbook(100.204, 540.2, 2740, 234.1, 0.350, 5.1742, 4.396, 147.48,
                                  heptane, {2001, 5002}, 680.0);  // 2 CH3, 5 CH2
    const Component c2 = Textbook(84.161, 553.5, 4073, 273.2, 0.211, 4.0464, 3.240, 108.75,
                                  cyclohexane, {6078}, 774.0);  // 6 ring CH2
    const Component c3 = Textbook(86.177, 507.6, 3025, 234.2, 0.300, 4.4998, 3.856, 131.60, hexane,
                                  {2001, 4002}, 655.0);  // 2 CH3, 4 CH2
    Component c4 = Ethanol();
    c4.groups = {1001, 1002, 1014};  // CH3, CH2, OH
    c4.dens[0] = 785.0;
    Input in;
    in.comps = {c1, c2, c3, c4};
    in.ge = 20;
    in.vapour = 1;
    in.pairs.assign(6, std::vector<double>(20, 0.0));
    in.charge = {2.84224, 0.00931222, 2.58591, 1.59044};
    in.stages = 5;
    in.reflux = 0.194111;
    in.pressureDrop = 1.39716;
    in.steps = 100;
    in.duration = 10.0;
    in.fractions = 5;
    in.residue = 0.01 * (2.84224 + 0.00931222 + 2.58591 + 1.59044);
    in.headT = 50.0;
    in.bottomT = 90.0;
    std::vector<std::vector<double>> heads[2];
    for (int run = 0; run < 2; ++run) {
        in.tolerance = run == 0 ? 1e-4 : 1e-8;
        // An iteration limit below the continuation's hands the run to the
        // relaxation run at the first step.
        in.maxIterations = run == 0 ? 5 : 500;
        UnattendedRun r(in);
        ASSERT_EQ(r.code, 0) << r.LastBox();
        const auto& ctx = r.ctx;
        const auto& dir = r.dir;
        if (run == 0) {
            EXPECT_GT(ctx->cw.relaxRun.StepNumber, 0) << "the relaxation run took over";
        }
        const auto lines = ReadLines(dir.path() / "from_batch.dat");
        ASSERT_GT(lines.size(), 7u + static_cast<std::size_t>(in.steps));
        for (int k = 1; k <= in.steps; ++k) {
            const auto v = ProfileValues(lines[7 + static_cast<std::size_t>(k)]);
            ASSERT_EQ(v.size(), 19u) << "step " << k;
            heads[run].emplace_back(v.begin() + 2, v.begin() + 6);
        }
    }
    for (int k = 0; k < in.steps; ++k)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(heads[0][k][i], heads[1][k][i], 2e-4)
                << "head of step " << k + 1 << ", component " << i + 1;
}

}  // namespace
