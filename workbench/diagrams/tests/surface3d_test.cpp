// Grid of the 3D surfaces, checked against hand calculations: Raoult's law
// with Antoine vapour pressures, gE of Redlich-Kister/Margules liquids in
// closed form, and the binodal of the symmetric Margules liquid.
#include "workbench/diagrams/surface3d.h"

#include <cmath>

#include "thermo/properties/pureprops.h"
#include "workbench/diagrams/tests/diagram_test_support.h"

using namespace diagtest;
using solvertest::AntoineKPa;
using solvertest::kBenzene;
using solvertest::kToluene;
using wbdiag::Calc_3DArray;
using wbdiag::kSurfaceHole;
using wbdiag::SurfaceGrid;
using wbdiag::SurfaceLimits;

namespace {

SurfaceLimits Limits(float x0, float x1, float y0, float y1, float z0 = 0, float z1 = 0) {
    return {x0, x1, y0, y1, z0, z1};
}

// Symmetric Margules gE/RT = A x1 x2: the binodal x' solves
// ln(x/(1-x)) + A (1 - 2x) = 0 below 1/2 (bisection).
double MargulesBinodal(double A) {
    double lo = 1e-9, hi = 0.5 - 1e-6;
    auto f = [A](double x) { return std::log(x / (1 - x)) + A * (1 - 2 * x); };
    for (int k = 0; k < 200; ++k) {
        const double m = 0.5 * (lo + hi);
        (f(lo) * f(m) <= 0 ? hi : lo) = m;
    }
    return 0.5 * (lo + hi);
}

}  // namespace

// Ideal liquid, ideal gas: p = x1 p01 + x2 p02 and y2 = x2 p02 / p at every
// point of the grid; rows in °C.
TEST(Surface3D, RaoultBubblePressureAndVapourOverXAndT) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.TOutOffset = 273.15;
    SurfaceLimits lim = Limits(0, 1, 30, 110);
    for (int kind : {0, 2}) {
        SurfaceGrid g;
        Calc_3DArray(ws, kind, lim, 5, 4, g);
        ASSERT_EQ(g.Columns(), 6);
        ASSERT_EQ(g.Rows(), 5);
        for (int j = 1; j <= 5; ++j) {
            const double T = 30 + (j - 1) * 20.0 + 273.15;
            const double p1 = AntoineKPa(kBenzene, T), p2 = AntoineKPa(kToluene, T);
            for (int i = 1; i <= 6; ++i) {
                const double x2 = (i - 1) * 0.2;
                const double p = (1 - x2) * p1 + x2 * p2;
                if (kind == 0)
                    EXPECT_NEAR(g(i, j), p, 2e-4 * p) << i << "," << j;
                else
                    EXPECT_NEAR(g(i, j), x2 * p2 / p, 2e-4) << i << "," << j;
            }
        }
    }
}

// Isobaric kinds: at the stored temperature the Raoult pressure equals the
// row's pressure, and y2 = x2 p02(T) / p; rows in K.
TEST(Surface3D, RaoultBubbleTemperatureAndVapourOverXAndP) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.TOutOffset = 0;
    SurfaceLimits lim = Limits(0, 1, 50, 150);
    SurfaceGrid gt, gy;
    Calc_3DArray(ws, 1, lim, 4, 2, gt);
    Calc_3DArray(ws, 3, lim, 4, 2, gy);
    for (int j = 1; j <= 3; ++j) {
        const double p = 50 + (j - 1) * 50.0;
        for (int i = 1; i <= 5; ++i) {
            const double x2 = (i - 1) * 0.25;
            const double T = gt(i, j);
            ASSERT_GT(T, 250);
            const double pr = (1 - x2) * AntoineKPa(kBenzene, T) + x2 * AntoineKPa(kToluene, T);
            EXPECT_NEAR(pr, p, 2e-3 * p) << i << "," << j;
            EXPECT_NEAR(gy(i, j), x2 * AntoineKPa(kToluene, T) / p, 1e-3) << i << "," << j;
        }
    }
    // Pure benzene at 101.325 kPa boils at its normal boiling point.
    lim.YMin = static_cast<float>(kAtm);
    lim.YMax = 200;
    ws.TOutOffset = 273.15;
    Calc_3DArray(ws, 1, lim, 4, 2, gt);
    EXPECT_NEAR(gt(1, 1), AntoineTb(kBenzene, static_cast<float>(kAtm)) - 273.15, 0.01);
}

// The x1 x2 stub (Redlich-Kister A = 1, gE/RT dimensionless) at 300 K and
// x2 = 0.5: gE = 0.25 R T, delta(M)g = gE + R T ln 0.5, hE = 0, T sE = -gE.
TEST(Surface3D, ExcessFunctionsOfTheStub) {
    WorkbenchState ws = MakeRK(1, 0);
    ws.TOutOffset = 0;
    SurfaceLimits lim = Limits(0, 1, 300, 360, -wbdiag::kNoZLimit, wbdiag::kNoZLimit);
    const double expect[4] = {623.588, -1105.37, 0.0, -623.588};
    for (int kind = 4; kind <= 7; ++kind) {
        SurfaceGrid g;
        Calc_3DArray(ws, kind, lim, 4, 2, g);
        EXPECT_NEAR(g(3, 1), expect[kind - 4], 0.01) << kind;
    }
    // Divided by R T: 0.25 in every row, also away from the temperature the
    // option was set at.
    ws.FuncUnit = wbcore::kFuncPerRT;
    ws.FuncUnitFactor = static_cast<float>(1 / (kR * 300));
    SurfaceGrid g;
    Calc_3DArray(ws, 4, lim, 4, 2, g);
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(g(3, j), 0.25, 1e-5) << j;
    ws.FuncUnit = wbcore::kFuncPerR;
    ws.FuncUnitFactor = static_cast<float>(1 / kR);
    Calc_3DArray(ws, 4, lim, 4, 2, g);
    EXPECT_NEAR(g(3, 3), 0.25 * 360, 1e-3);
}

// Margules/Redlich-Kister gE = R T x1 x2 (A + B (x1 - x2)) at every grid
// point; the z pair of the dispatcher leaves it unclipped.
TEST(Surface3D, RedlichKisterGEInClosedForm) {
    const double A = 0.8, B = 0.3;
    WorkbenchState ws = MakeRK(A, B);
    ws.TOutOffset = 273.15;
    SurfaceLimits lim = Limits(0.1f, 0.9f, 20, 80, -wbdiag::kNoZLimit, wbdiag::kNoZLimit);
    SurfaceGrid g;
    Calc_3DArray(ws, 4, lim, 8, 3, g);
    for (int j = 1; j <= 4; ++j) {
        const double T = wbdiag::GridY(lim, 3, j) + 273.15;
        for (int i = 1; i <= 9; ++i) {
            const double x2 = wbdiag::GridX(lim, 8, i), x1 = 1 - x2;
            EXPECT_NEAR(g(i, j), kR * T * x1 * x2 * (A + B * (x1 - x2)), 1e-3) << i << "," << j;
        }
    }
}

// Clipping of the excess kinds: a z range 0..1000 stores 1000 for larger and
// 0 for negative values; the no-limit pair and kinds 0..3 are never clipped;
// a limit close to but not at the no-limit value clips.
TEST(Surface3D, ClippingOfTheExcessKinds) {
    WorkbenchState ws = MakeRK(2.5, 0);
    ws.TOutOffset = 0;
    SurfaceLimits lim = Limits(0, 1, 300, 400, 0, 1000);
    SurfaceGrid g;
    Calc_3DArray(ws, 4, lim, 10, 2, g);
    EXPECT_EQ(g(6, 1), 1000.0f);  // 2.5/4 R T = 1559 kJ/kmol
    EXPECT_NEAR(g(2, 1), kR * 300 * 2.5 * 0.09, 1e-3);
    Calc_3DArray(ws, 5, lim, 10, 2, g);
    EXPECT_EQ(g(2, 1), 0.0f);  // delta(M)g < 0 near the pure ends
    EXPECT_EQ(g(1, 1), 0.0f);

    lim.ZMin = -wbdiag::kNoZLimit;
    lim.ZMax = wbdiag::kNoZLimit;
    Calc_3DArray(ws, 4, lim, 10, 2, g);
    EXPECT_NEAR(g(6, 1), kR * 300 * 2.5 * 0.25, 1e-3);
    lim.ZMax = 0.0111f;
    Calc_3DArray(ws, 4, lim, 10, 2, g);
    EXPECT_EQ(g(6, 1), 0.0111f);

    // Bubble pressures above the z range stay as they are.
    WorkbenchState ideal = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    SurfaceLimits limIdeal = Limits(0, 1, 350, 360, 0, 1);
    Calc_3DArray(ideal, 0, limIdeal, 2, 1, g);
    EXPECT_GT(g(1, 1), 50.0f);
}

// Mass basis: the axis runs in mass fractions; w = 0.5 with M1 = 18 and
// M2 = 46 is the liquid x2 = 0.28125, and vapour fractions come back as mass
// fractions.
TEST(Surface3D, MassBasis) {
    WorkbenchState ws = MakeRK(1, 0);
    ws.thermo.mix.MolarMass[1] = 18;
    ws.thermo.mix.MolarMass[2] = 46;
    ws.CompositionBasis = wbcore::kMassFractions;
    EXPECT_NEAR(wbdiag::AxisToMoleX2(ws, 0.5), 0.28125, 1e-12);
    EXPECT_NEAR(wbdiag::MoleToAxisX2(ws, 0.28125), 0.5, 1e-12);
    ws.TOutOffset = 0;
    SurfaceLimits lim = Limits(0, 1, 300, 310, -wbdiag::kNoZLimit, wbdiag::kNoZLimit);
    SurfaceGrid g;
    Calc_3DArray(ws, 4, lim, 2, 1, g);
    EXPECT_NEAR(g(2, 1), kR * 300 * 0.28125 * 0.71875, 1e-3);

    // Raoult vapour as a mass fraction.
    WorkbenchState id = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    id.CompositionBasis = wbcore::kMassFractions;
    id.TOutOffset = 0;
    SurfaceLimits limId = Limits(0, 1, 350, 360);
    Calc_3DArray(id, 2, limId, 2, 1, g);
    const double M1 = kBenzene.M, M2 = kToluene.M;
    const double x2 = 0.5 / (0.5 + 0.5 * M2 / M1);
    const double p1 = AntoineKPa(kBenzene, 350), p2 = AntoineKPa(kToluene, 350);
    const double y2 = x2 * p2 / ((1 - x2) * p1 + x2 * p2);
    EXPECT_NEAR(g(2, 1), y2 / (y2 + (1 - y2) * M1 / M2), 2e-4);
}

// Gap rule with the symmetric Margules liquid A = 3: the binodal lies at x'
// and 1 - x'. Kinds 0 to 3 take the values of x' inside the gap and on its
// edges; kinds 4 to 7 interpolate strictly inside; without the option
// nothing is bridged.
TEST(Surface3D, GapRuleOfTheMargulesLiquid) {
    const double A = 3;
    const double xa = MargulesBinodal(A);
    ASSERT_NEAR(xa, 0.0707, 2e-4);
    WorkbenchState ws = MakeRK(A, 0);
    ws.TOutOffset = 0;
    ws.Draw3DTieLines = thermo::kTrue;
    const double T = 350;
    SurfaceLimits lim = Limits(0, 1, T, T + 10, -wbdiag::kNoZLimit, wbdiag::kNoZLimit);
    SurfaceGrid g;
    Calc_3DArray(ws, 0, lim, 20, 1, g);
    const double p1 = AntoineKPa(kBenzene, T), p2 = AntoineKPa(kToluene, T);
    const double g1 = std::exp(A * xa * xa), g2 = std::exp(A * (1 - xa) * (1 - xa));
    const double pGap = (1 - xa) * g1 * p1 + xa * g2 * p2;
    for (int i = 3; i <= 19; ++i) EXPECT_NEAR(g(i, 1), pGap, 1e-3 * pGap) << i;
    // Outside the gap: the point's own bubble pressure.
    const double x = 0.05, pOut = (1 - x) * std::exp(A * x * x) * p1 +
                                  x * std::exp(A * (1 - x) * (1 - x)) * p2;
    EXPECT_NEAR(g(2, 1), pOut, 1e-3 * pOut);

    Calc_3DArray(ws, 4, lim, 20, 1, g);
    const double gEdge = kR * T * A * xa * (1 - xa);
    for (int i = 3; i <= 19; ++i) EXPECT_NEAR(g(i, 1), gEdge, 0.05) << i;
    EXPECT_NEAR(g(2, 1), kR * T * A * 0.05 * 0.95, 1e-3);

    ws.Draw3DTieLines = thermo::kFalse;
    Calc_3DArray(ws, 4, lim, 20, 1, g);
    EXPECT_NEAR(g(11, 1), kR * T * A * 0.25, 1e-3);
    Calc_3DArray(ws, 0, lim, 20, 1, g);
    EXPECT_GT(std::fabs(g(11, 1) - pGap), 1.0);

    // Isobaric: the first row seeks its gap at its own first liquid.
    ws.Draw3DTieLines = thermo::kTrue;
    lim = Limits(0, 1, 100, 120);
    Calc_3DArray(ws, 1, lim, 20, 1, g);
    for (int j = 1; j <= 2; ++j) {
        const float inside = g(11, j);
        ASSERT_NE(inside, kSurfaceHole);
        for (int i = 3; i <= 19; ++i) EXPECT_NEAR(g(i, j), inside, 0.02) << i << "," << j;
        EXPECT_GT(std::fabs(g(2, j) - inside), 0.02);
    }
}

// Grid values equal single engine evaluations at the same (x2, T) and (x2, p)
// for ethanol-water with NRTL.
TEST(Surface3D, GridEqualsPointEvaluations) {
    WorkbenchState ws = MakeState(solvertest::kEthanol, solvertest::kWater, common::kNrtl);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, -0.178);
    gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, 1.963);
    gemodel_test::SetPairParameter(ws.thermo, 3, 1, 2, 0.2974);
    ws.TOutOffset = 273.15;
    SurfaceLimits lim = Limits(0, 1, 40, 90);
    SurfaceGrid gp, gt;
    Calc_3DArray(ws, 0, lim, 10, 5, gp);
    WorkbenchState wq = ws;
    SurfaceLimits limQ = Limits(0, 1, 20, 120);
    Calc_3DArray(wq, 1, limQ, 10, 5, gt);
    for (int j = 1; j <= 6; j += 5) {
        for (int i = 1; i <= 11; i += 3) {
            WorkbenchState fresh =
                MakeState(solvertest::kEthanol, solvertest::kWater, common::kNrtl);
            fresh.thermo.models = ws.thermo.models;
            const double x2 = wbdiag::GridX(lim, 10, i);
            const double T = wbdiag::GridY(lim, 5, j) + 273.15;
            short s = 0, w = 0;
            thermo::SetPurePropsAtT(fresh.thermo, T, s, w);
            const double p = solvertest::BubbleP(fresh.thermo, T, solvertest::Vec({1 - x2, x2}));
            EXPECT_NEAR(gp(i, j), p, 1e-4 * p) << i << "," << j;

            const double P = wbdiag::GridY(limQ, 5, j);
            double TStart = 0, VL = 0, VV = 0;
            short st = 0;
            std::vector<double> y(3, 0.0);
            const double Tb =
                thermo::BubblePointT(fresh.thermo, P, solvertest::Vec({1 - x2, x2}), TStart, y, st,
                                     fresh.thermo.work.KValues, VL, VV);
            EXPECT_NEAR(gt(i, j), Tb - 273.15, 0.01) << i << "," << j;
        }
    }
}

// Failed points are holes, never plausible numbers; the grid's last point
// lies on the upper limits; an unknown kind leaves zeros.
TEST(Surface3D, HolesLimitsAndUnknownKinds) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.TOutOffset = 0;
    // The upper row lies above both critical temperatures: no bubble pressure.
    SurfaceLimits lim = Limits(0, 1, 400, 700);
    SurfaceGrid g;
    Calc_3DArray(ws, 0, lim, 5, 1, g);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_GT(g(i, 1), 0.0f);
        EXPECT_EQ(g(i, 2), kSurfaceHole) << i;
    }
    Calc_3DArray(ws, 2, lim, 5, 1, g);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(g(i, 2), kSurfaceHole) << i;
    // A pressure of 0 has no bubble temperature: a hole, not -273.15 or 0.
    ws.TOutOffset = 273.15;
    lim = Limits(0, 1, 0, 100);
    Calc_3DArray(ws, 1, lim, 5, 1, g);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(g(i, 1), kSurfaceHole) << i;
    EXPECT_GT(g(1, 2), 70.0f);

    lim = Limits(0.1f, 0.7f, 10, 90);
    EXPECT_NEAR(wbdiag::GridX(lim, 5, 6), 0.7f, 1e-6);
    EXPECT_NEAR(wbdiag::GridY(lim, 5, 6), 90.0f, 1e-5);
    Calc_3DArray(ws, 8, lim, 5, 5, g);
    ASSERT_EQ(g.Values.size(), 36u);
    for (float v : g.Values) EXPECT_EQ(v, 0.0f);
    Calc_3DArray(ws, -1, lim, 5, 5, g);
    for (float v : g.Values) EXPECT_EQ(v, 0.0f);
}
