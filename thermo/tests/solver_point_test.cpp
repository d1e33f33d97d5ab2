// Three-phase temperature, dew liquid composition and the single-point
// evaluator.
#include <gtest/gtest.h>

#include <cmath>

#include "gemodel_support.h"
#include "solver_test_support.h"
#include "thermo/properties/gm_deriv.h"
#include "thermo/solvers/pointcalc.h"

using namespace thermo;
using namespace solvertest;

namespace {

// Benzene / toluene vapour pressures with a symmetric Redlich-Kister liquid,
// gE/RT = A x1 x2 with A = 3 (a miscibility gap for A > 2).
ThermoState GapSystem(double A = 3.0) {
    ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kRedlichKister);
    gemodel_test::SetPairParameter(st, 1, 1, 2, A);
    return st;
}

}  // namespace

// Symmetric binodal: ln(x/(1 - x)) = A (2x - 1) gives x2 = 0.070720 and
// 0.929280 at every T. Both liquids have the same activities
// a = x1 exp(A x2^2) = 0.943328, so the three-phase line lies where
// a (p1 + p2) = 101.325 kPa: 345.086 K by bisection with the Antoine
// constants. The difference of the bubble temperatures is flat (zero), which
// is a root because it is within tolerance.
TEST(ThreePhase, RedlichKisterGap) {
    ThermoState st = GapSystem();
    double T3 = 0, XA = 0, XB = 0;
    std::string msg;
    ASSERT_TRUE(FindThreePhaseT(st, kAtm, 340.0, 390.0, T3, XA, XB, st.work.KValues, msg)) << msg;
    EXPECT_NEAR(T3, 345.086, 0.01);
    EXPECT_NEAR(XA, 0.070720, 1e-4);
    EXPECT_NEAR(XB, 0.929280, 1e-4);

    // Reversed interval and a system without gap.
    EXPECT_FALSE(FindThreePhaseT(st, kAtm, 390.0, 340.0, T3, XA, XB, st.work.KValues, msg));
    EXPECT_EQ(msg, "im betrachteten T-Intervall keine Mischungslücke");
    ThermoState homogeneous = GapSystem(1.0);
    EXPECT_FALSE(
        FindThreePhaseT(homogeneous, kAtm, 340.0, 390.0, T3, XA, XB, st.work.KValues, msg));
    EXPECT_EQ(msg, "im betrachteten T-Intervall keine Mischungslücke");
}

// Two identical components (benzene vapour pressures) with a symmetric,
// temperature-independent Redlich-Kister liquid: the two liquids are mirror
// images with the same bubble temperature at every T, so the difference F
// is flat and zero, and in these cases the first slope is exactly 0. The
// three-phase temperature is then the bubble point of the binodal liquid:
// x from ln(x/(1 - x)) = A (2x - 1) (bisection here), and
// P = p0(T) ((1 - x) exp(A x^2) + x exp(A (1 - x)^2)) solved for T with the
// Antoine constants.
TEST(ThreePhase, FlatDifferenceEndsAtTheBubblePoint) {
    const struct { double A, P; } cases[] = {{2.3, 50.0}, {2.8, 50.0}, {3.0, 50.0}};
    for (const auto& c : cases) {
        double lo = 1e-12, hi = 0.5 - 1e-12;  // g(x) = ln(x/(1-x)) - A(2x-1): g(lo) < 0 < g(hi)
        for (int k = 0; k < 200; ++k) {
            const double m = 0.5 * (lo + hi);
            (std::log(m / (1 - m)) - c.A * (2 * m - 1) < 0 ? lo : hi) = m;
        }
        const double x = 0.5 * (lo + hi);
        const double S = (1 - x) * std::exp(c.A * x * x) + x * std::exp(c.A * (1 - x) * (1 - x));
        const double lgp0 = std::log10(c.P / S);
        const double Tref = kBenzene.B / (kBenzene.A - kLgMmHgToKPa - lgp0) - kBenzene.C + 273.15;

        ThermoState st = MakeGammaPhi({kBenzene, kBenzene}, common::kRedlichKister);
        gemodel_test::SetPairParameter(st, 1, 1, 2, c.A);
        double T3 = 0, XA = 0, XB = 0;
        std::string msg;
        ASSERT_TRUE(FindThreePhaseT(st, c.P, 250.0, 450.0, T3, XA, XB, st.work.KValues, msg))
            << c.A << " " << c.P << " " << msg;
        EXPECT_NEAR(T3, Tref, 2e-3) << c.A << " " << c.P;
        EXPECT_NEAR(XA, x, 1e-4) << c.A;
        EXPECT_NEAR(XB, 1 - x, 1e-4) << c.A;
    }
}

// Dew liquid of an ideal binary at 1 atm: the vapour y1 = 0.5 stands over
// x1 = 0.29093 (hand calculation in the gamma-phi tests).
TEST(DewLiquid, IdealBinaryAndEdges) {
    ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kIdealLiquid);
    GapState gap;
    PointResultRec r;
    short status = 9;
    DewLiquidComposition(st, gap, 0.5, kAtm, 1, 2, r, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(r.Invalid1, 0);
    EXPECT_NEAR(r.Value1, 1 - 0.29093, 1e-4);  // x of component 2
    DewLiquidComposition(st, gap, 0.5, kAtm, 2, 1, r, status);
    EXPECT_NEAR(r.Value1, 0.29093, 1e-4);

    DewLiquidComposition(st, gap, 1.1, kAtm, 1, 2, r, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(r.Invalid1, -1);
    EXPECT_EQ(r.Invalid2, -1);

    // A liquid inside the gap is replaced by the gap's upper edge.
    gap.GapFound = gap.DrawRealCurve = kTrue;
    gap.GapX1 = 0.2f;
    gap.GapX2 = 0.8f;
    DewLiquidComposition(st, gap, 0.5, kAtm, 1, 2, r, status);
    EXPECT_FLOAT_EQ(r.Value1, 0.8f);

    // No bubble point at all (no pressure): failure, not a stale K-value.
    DewLiquidComposition(st, gap, 0.5, 0.0, 1, 2, r, status);
    EXPECT_EQ(status, -1);
}

namespace {

struct Eval {
    ThermoState& st;
    DiagramPointContext ctx;
    DiagramPointResult r;
    int presses = 0;

    explicit Eval(ThermoState& s) : st(s) {
        ctx.PressTangent = [this](const TangentState&) { ++presses; };
    }
    const DiagramPointResult& operator()(int kind, double X, double T, double P, int c1 = 1,
                                         int c2 = 2) {
        r = EvalDiagramPoint(st, ctx, kind, X, T, P, 0.5, c1, c2);
        return r;
    }
};

}  // namespace

TEST(EvalDiagramPoint, PhaseEquilibriumCodes) {
    ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kIdealLiquid);
    Eval ev(st);
    // Out of range: both flags, no solver.
    DiagramPointResult r = ev(thermo::kPxIsotherm, -0.01, 360.0, 0);
    EXPECT_EQ(r.Invalid1, -1);
    EXPECT_EQ(r.Invalid2, -1);
    // p-x at 360 K, x2 = 0.6: bubble 79.0244 kPa, dew at y2 = 0.6 64.5792 kPa.
    r = ev(thermo::kPxIsotherm, 0.6, 360.0, 0);
    EXPECT_NEAR(r.Value1, 79.0244, 2e-3);
    EXPECT_NEAR(r.Value2, 64.5792, 64.5792 * 1e-4);
    EXPECT_EQ(r.Invalid1, 0);
    EXPECT_EQ(r.Invalid2, 0);
    // T-x at 1 atm in °C, x2 = 0.5: 365.2617 K; dew 371.9228 K.
    ev.ctx.DiagramMode = thermo::kIsobar;
    r = ev(thermo::kTxIsobar, 0.5, 0, kAtm);
    EXPECT_NEAR(r.Value1, 365.2617 - 273.15, 3e-3);
    EXPECT_NEAR(r.Value2, 371.9228 - 273.15, 3e-3);
    EXPECT_NEAR(ev.r.VapourY, 1 - 0.71363, 1e-4);
    // The gap edges are given in the diagram's own variable.
    ev.ctx.Gap.GapFound = ev.ctx.Gap.DrawRealCurve = kTrue;
    ev.ctx.Gap.GapX1 = 0.3f;
    ev.ctx.Gap.GapX2 = 0.6f;
    ev(thermo::kXyIsobar, 0.1, 0, kAtm, 2, 1);
    EXPECT_FLOAT_EQ(ev.r.GapLow, 0.4f);
    EXPECT_FLOAT_EQ(ev.r.GapHigh, 0.7f);
    ev.ctx.Gap = GapState{};
    // Unknown code: only Invalid2.
    r = ev(2, 0.5, 360.0, kAtm);
    EXPECT_EQ(r.Invalid1, 0);
    EXPECT_EQ(r.Invalid2, -1);
    // Densities need phase volumes, which the gamma-phi solvers do not give.
    ev.ctx.DiagramMode = thermo::kIsotherm;
    r = ev(thermo::kDensityIsotherm, 0.5, 360.0, 0);
    EXPECT_EQ(r.Invalid1, -1);
    EXPECT_EQ(r.Invalid2, -1);
    // Relative volatility at the isotherm equals p1/p2 for Raoult's law.
    r = ev(thermo::kVolatilityIsotherm, 0.5, 360.0, 0);
    EXPECT_NEAR(r.Value1, AntoineKPa(kBenzene, 360.0) / AntoineKPa(kToluene, 360.0), 1e-4);
}

// A failing activity model sets the flags instead of taking the logarithm
// of a gamma that is not positive.
TEST(EvalDiagramPoint, ActivityCoefficientFailureSetsFlags) {
    // Wilson in J/mol takes the liquid volumes at T, and there are no
    // density data: the model fails.
    ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kWilson);
    st.models.WilsonUnit = 0;
    st.models.WilsonVolumeFixed = kFalse;
    Eval ev(st);
    DiagramPointResult r = ev(thermo::kLnGammaIsotherm, 0.5, 360.0, kAtm);
    EXPECT_EQ(r.Invalid1, -1);
    EXPECT_EQ(r.Invalid2, -1);
    EXPECT_TRUE(std::isfinite(r.Value1));
    r = ev(thermo::kLnGammaRatio, 0.5, 360.0, kAtm);
    EXPECT_EQ(r.Invalid1, -1);
}

// Excess functions with the components swapped: X is then the fraction of
// component 1, and the N-th derivative in X is (-1)^N that in x2; the
// tangent's slope and the value of code 111 agree.
// Symmetric Redlich-Kister with A = 1.5 at 350 K: gE = R T A x1 x2,
// dgE/dx2 = R T A (1 - 2 x2); at x2 = 0.3: gE = 8.31451*350*1.5*0.21 =
// 916.675 J/mol, slope 8.31451*350*1.5*0.4 = 1746.047 J/mol.
TEST(EvalDiagramPoint, ExcessFunctionsAndTangentWithSwap) {
    ThermoState st = GapSystem(1.5);
    Eval ev(st);
    ev.ctx.TangentWanted = true;
    const double T = 350.0;
    DiagramPointResult r = ev(thermo::kExcessGibbs, 0.3, T, 0);
    EXPECT_NEAR(r.Value1, 916.675, 1e-2);
    EXPECT_EQ(ev.presses, 1);
    EXPECT_NEAR(ev.ctx.Tangent.TangentSlope, 1746.047, 1e-2);
    EXPECT_NEAR(ev.ctx.Tangent.TangentIntercept, 916.675 - 1746.047 * 0.3, 2e-2);

    r = ev(thermo::kExcessGibbs + 1, 0.3, T, 0);
    EXPECT_NEAR(r.Value1, 1746.047, 1e-2);
    // Swapped: X = x1 = 0.7 is the same mixture.
    r = ev(thermo::kExcessGibbs, 0.7, T, 0, 2, 1);
    EXPECT_NEAR(r.Value1, 916.675, 1e-2);
    EXPECT_NEAR(ev.ctx.Tangent.TangentSlope, -1746.047, 1e-2);
    EXPECT_NEAR(ev.ctx.Tangent.TangentX, 0.7, 1e-12);
    r = ev(thermo::kExcessGibbs + 1, 0.7, T, 0, 2, 1);
    EXPECT_NEAR(r.Value1, -1746.047, 1e-2);
    r = ev(thermo::kExcessGibbs + 2, 0.7, T, 0, 2, 1);  // even order: no change of sign
    EXPECT_NEAR(r.Value1, -2 * kR * T * 1.5, 1e-2);

    // Mixing function at the pure ends: no tangent, and no derivatives.
    r = ev(thermo::kMixingGibbs, 0.0, T, 0);
    EXPECT_EQ(r.TangentEdge, -1);
    EXPECT_EQ(ev.ctx.Tangent.TangentSlope, kNoTangent);
    r = ev(thermo::kMixingGibbs, 1.0, T, 0);
    EXPECT_EQ(r.TangentEdge, -2);
    r = ev(thermo::kMixingGibbs + 1, 1.0, T, 0);
    EXPECT_EQ(r.Invalid1, -1);
    r = ev(thermo::kExcessGibbs + 1, 0.0, T, 0);
    EXPECT_EQ(r.Invalid1, 0);

    // hE of a temperature-independent gE/RT is R T^2 * 0 = ... gE/RT fixed
    // gives hE = -R T^2 d(gE/RT)/dT = 0 and T sE = -gE.
    r = ev(thermo::kMixingEnthalpy, 0.3, T, 0);
    EXPECT_EQ(r.Invalid1, 0);
    EXPECT_NEAR(r.Value1, 0.0, 1e-3);
    r = ev(thermo::kExcessEntropyT, 0.3, T, 0);
    EXPECT_NEAR(r.Value1, -916.675, 1e-2);
}

// hE (15), T sE (16) and cpE (17) at a point whose model fails: Invalid1 and
// no value, no tangent. Redlich-Kister with A = 1 + 20/T has no value at
// T <= 0, which the difference quotients reach from T = 1 K (hE, T sE) and
// T = 5 K (cpE); NRTL with tau21 = 40 exceeds the ln gamma limit at x2 = 0.9
// at every temperature. The same points at 300 K (Redlich-Kister) are valid.
TEST(EvalDiagramPoint, FailedExcessFunctionsSetInvalid1) {
    ThermoState rk = MakeGammaPhi({kBenzene, kToluene}, common::kRedlichKister);
    gemodel_test::SetPairParameter(rk, 1, 1, 2, 1.0, 20.0);
    ThermoState nrtl = MakeGammaPhi({kBenzene, kToluene}, common::kNrtl);
    gemodel_test::SetPairParameter(nrtl, 2, 1, 2, 40.0);
    const struct {
        ThermoState* st;
        int kind;
        double X, T;
        bool valid;
    } cases[] = {
        {&rk, thermo::kMixingEnthalpy, 0.3, 1.0, false},
        {&rk, thermo::kExcessEntropyT, 0.3, 1.0, false},
        {&rk, thermo::kExcessCp, 0.3, 5.0, false},
        {&nrtl, thermo::kMixingEnthalpy, 0.9, 300.0, false},
        {&nrtl, thermo::kExcessEntropyT, 0.9, 300.0, false},
        {&nrtl, thermo::kExcessCp, 0.9, 300.0, false},
        {&rk, thermo::kMixingEnthalpy, 0.3, 300.0, true},
        {&rk, thermo::kExcessEntropyT, 0.3, 300.0, true},
        {&rk, thermo::kExcessCp, 0.3, 300.0, true},
    };
    for (const auto& c : cases) {
        Eval ev(*c.st);
        ev.ctx.TangentWanted = true;
        const DiagramPointResult r = ev(c.kind, c.X, c.T, 0);
        EXPECT_EQ(r.Invalid1, c.valid ? kFalse : kTrue) << c.kind << " at " << c.T;
        EXPECT_TRUE(std::isfinite(r.Value1));
        if (!c.valid) {
            EXPECT_EQ(r.Value1, 0.0f) << c.kind << " at " << c.T;
            EXPECT_EQ(ev.presses, 0) << c.kind << " at " << c.T;
        }
    }
}

// Partial molar hE, T sE and cpE as the ends of the tangent. Redlich-Kister
// gE/RT = x1 x2 [A + B (x1 - x2)] with A = a1 + b1/T + c1 ln T and
// B = a2 + b2/T + c2 ln T gives by hand
//   hE   = R x1 x2 [(b1 - c1 T) + (b2 - c2 T)(x1 - x2)],
//   cpE  = -R x1 x2 [c1 + c2 (x1 - x2)],
//   T sE = hE - gE,
// each of the form x1 x2 [al + be (x1 - x2)], whose partial molar values are
// those of ln gamma: x2^2 [al + be (3 x1 - x2)] and x1^2 [al - be (3 x2 - x1)].
TEST(EvalDiagramPoint, PartialMolarCaloricFunctions) {
    const double a1 = -1.5, b1 = 200.0, c1 = 0.3, a2 = -1.0, b2 = -100.0, c2 = 0.2;
    const double T = 320.0;
    ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kRedlichKister);
    gemodel_test::SetPairParameter(st, 1, 1, 2, a1, b1, c1);
    gemodel_test::SetPairParameter(st, 2, 1, 2, a2, b2, c2);
    const double A = a1 + b1 / T + c1 * std::log(T), B = a2 + b2 / T + c2 * std::log(T);
    struct Form {
        int kind;
        double al, be, tol;
    };
    const Form forms[] = {
        {thermo::kMixingEnthalpy, kR * (b1 - c1 * T), kR * (b2 - c2 * T), 2e-3},
        {thermo::kExcessEntropyT, kR * (b1 - c1 * T) - kR * T * A, kR * (b2 - c2 * T) - kR * T * B,
         2e-3},
        {thermo::kExcessCp, -kR * c1, -kR * c2, 1e-5},
    };
    struct Point {
        double X;
        int c1, c2;
    };
    // X is the fraction of Comp2: inside, at and next to both pure ends,
    // and with the components swapped.
    const Point points[] = {{0.3, 1, 2},     {0.0, 1, 2},     {1.0, 1, 2},
                            {0.99995, 1, 2}, {0.00005, 1, 2}, {0.7, 2, 1}};
    for (const Form& f : forms) {
        for (const Point& pt : points) {
            SCOPED_TRACE(testing::Message()
                         << "code " << f.kind << " X " << pt.X << " Comp2 " << pt.c2);
            const double x2 = pt.c2 == 2 ? pt.X : 1 - pt.X, x1 = 1 - x2;
            const double value = x1 * x2 * (f.al + f.be * (x1 - x2));
            const double part1 = x2 * x2 * (f.al + f.be * (3 * x1 - x2));
            const double part2 = x1 * x1 * (f.al - f.be * (3 * x2 - x1));
            Eval ev(st);
            ev.ctx.TangentWanted = true;
            const DiagramPointResult r = ev(f.kind, pt.X, T, 0, pt.c1, pt.c2);
            EXPECT_NEAR(r.Value1, value, f.tol + 1e-6 * std::fabs(value));
            ASSERT_EQ(ev.presses, 1);
            // The tangent ends: Comp1 at X = 0, Comp2 at X = 1.
            const TangentState& t = ev.ctx.Tangent;
            const double end0 = pt.c1 == 1 ? part1 : part2, end1 = pt.c2 == 2 ? part2 : part1;
            EXPECT_NEAR(t.TangentIntercept, end0, f.tol);
            EXPECT_NEAR(t.TangentIntercept + t.TangentSlope, end1, f.tol);
            EXPECT_DOUBLE_EQ(t.TangentX, pt.X);
        }
    }
}

namespace {

// Binodal of gE/RT = x1 x2 [A + B (x1 - x2)]: equal x1 gamma1 and x2 gamma2
// in both liquids, with ln g1 = x2^2 [A + B (3 x1 - x2)] and
// ln g2 = x1^2 [A - B (3 x2 - x1)]; Newton in the two x2 from a wide start.
void RedlichKisterBinodal(double A, double B, double& xa, double& xb) {
    auto lnA = [&](double x2, double& l1, double& l2) {
        const double x1 = 1 - x2;
        l1 = std::log(x1) + x2 * x2 * (A + B * (3 * x1 - x2));
        l2 = std::log(x2) + x1 * x1 * (A - B * (3 * x2 - x1));
    };
    xa = 0.02;
    xb = 0.98;
    for (int it = 0; it < 200; ++it) {
        double a1, a2, b1, b2;
        lnA(xa, a1, a2);
        lnA(xb, b1, b2);
        const double f1 = a1 - b1, f2 = a2 - b2, h = 1e-7;
        double p1, p2, q1, q2;
        lnA(xa + h, p1, p2);
        lnA(xb + h, q1, q2);
        const double j11 = (p1 - a1) / h, j12 = -(q1 - b1) / h;
        const double j21 = (p2 - a2) / h, j22 = -(q2 - b2) / h;
        const double det = j11 * j22 - j12 * j21;
        xa -= (f1 * j22 - f2 * j12) / det;
        xb -= (j11 * f2 - j21 * f1) / det;
    }
}

// Temperature at which x1 g1 p1(T) + x2 g2 p2(T) = P, by bisection.
double BubbleByHand(const Substance& s1, const Substance& s2, double g1x1, double g2x2, double P) {
    double lo = 200, hi = 600;
    for (int k = 0; k < 200; ++k) {
        const double m = 0.5 * (lo + hi);
        (g1x1 * AntoineKPa(s1, m) + g2x2 * AntoineKPa(s2, m) < P ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

}  // namespace

// Temperature-independent, asymmetric Redlich-Kister liquids: both liquids
// of the gap have the same activities at every T, so the difference of
// their bubble temperatures is zero up to the rounding of the bubble-point
// iterations; the secant must not step on that noise (before: wandering to
// "(E3)", "(E4)" or results 0.1 K off). The three-phase temperature is the
// bubble temperature of the binodal liquid, by hand.
TEST(ThreePhase, TemperatureIndependentModelIsNotSteppedOnNoise) {
    struct Case {
        double A, B, P;
    };
    for (const Case& c : {Case{2.5, -0.8, 20.0}, Case{2.5, -0.8, kAtm}, Case{2.5, -0.8, 300.0},
                          Case{3.0, 0.8, kAtm}, Case{4.0, -0.3, 300.0}}) {
        SCOPED_TRACE(testing::Message() << c.A << " " << c.B << " " << c.P);
        double xa = 0, xb = 0;
        RedlichKisterBinodal(c.A, c.B, xa, xb);
        const double x1 = 1 - xa, x2 = xa;
        const double g1x1 = x1 * std::exp(x2 * x2 * (c.A + c.B * (3 * x1 - x2)));
        const double g2x2 = x2 * std::exp(x1 * x1 * (c.A - c.B * (3 * x2 - x1)));
        const double Tref = BubbleByHand(kBenzene, kToluene, g1x1, g2x2, c.P);

        ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kRedlichKister);
        gemodel_test::SetPairParameter(st, 1, 1, 2, c.A);
        gemodel_test::SetPairParameter(st, 2, 1, 2, c.B);
        double T3 = 0, XA = 0, XB = 0;
        std::string msg;
        ASSERT_TRUE(FindThreePhaseT(st, c.P, 200.0, 500.0, T3, XA, XB, st.work.KValues, msg))
            << msg;
        EXPECT_NEAR(T3, Tref, 1e-3);
        EXPECT_NEAR(XA, xa, 1e-4);
        EXPECT_NEAR(XB, xb, 1e-4);
    }
}

// A temperature-dependent symmetric liquid, A(T) = -1 + 1300/T: the binodal
// x(T) from ln(x/(1 - x)) = A (2x - 1) moves with T, and the three-phase
// temperature solves a(T) (p1 + p2) = P with a = (1 - x) exp(A x^2)
// (bisection in T around a bisection in x).
TEST(ThreePhase, TemperatureDependentModel) {
    const double P = kAtm;
    auto binodal = [](double A) {
        double lo = 1e-12, hi = 0.5 - 1e-12;
        for (int k = 0; k < 200; ++k) {
            const double m = 0.5 * (lo + hi);
            (std::log(m / (1 - m)) - A * (2 * m - 1) < 0 ? lo : hi) = m;
        }
        return 0.5 * (lo + hi);
    };
    double lo = 300, hi = 400;
    for (int k = 0; k < 100; ++k) {
        const double T = 0.5 * (lo + hi), A = -1 + 1300 / T, x = binodal(A);
        const double a = (1 - x) * std::exp(A * x * x);
        (a * (AntoineKPa(kBenzene, T) + AntoineKPa(kToluene, T)) < P ? lo : hi) = T;
    }
    const double Tref = 0.5 * (lo + hi), xref = binodal(-1 + 1300 / Tref);

    ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kRedlichKister);
    gemodel_test::SetPairParameter(st, 1, 1, 2, -1.0, 1300.0);
    double T3 = 0, XA = 0, XB = 0;
    std::string msg;
    ASSERT_TRUE(FindThreePhaseT(st, P, 300.0, 400.0, T3, XA, XB, st.work.KValues, msg)) << msg;
    EXPECT_NEAR(T3, Tref, 1e-3);
    EXPECT_NEAR(XA, xref, 1e-4);
    EXPECT_NEAR(XB, 1 - xref, 1e-4);
}
