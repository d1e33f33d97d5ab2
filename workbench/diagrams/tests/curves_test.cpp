// Curves of CalcCurve against hand calculations and closed forms.
#include <algorithm>
#include <cmath>

#include "thermo/solvers/diagramkinds.h"
#include "thermo/solvers/solvers.h"
#include "workbench/diagrams/tests/diagram_test_support.h"

using namespace diagtest;
using solvertest::AntoineKPa;
using solvertest::kBenzene;
using solvertest::kToluene;

namespace {

bool Ascending(const std::vector<CurvePointRec>& c, int n) {
    for (int i = 2; i <= n; ++i)
        if (c[i].X < c[i - 1].X) return false;
    return true;
}

}  // namespace

// Raoult's law, benzene (1) / toluene (2) at 101.325 kPa: every bubble point
// satisfies x1 p1(T) + x2 p2(T) = p, every dew point y2 = x2 p2(T)/p; the ends
// are the Antoine boiling temperatures (353.250 K, 383.775 K by hand), and
// x1 = 0.5 boils at 365.262 K (hand calculation by bisection).
TEST(CurveTX, RaoultBenzeneTolueneAgainstHandCalculation) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.DiagramMode = wbcore::kIsobar;
    ws.CoordinateWindow = {0, 340, 1, 400};
    CurveRun r = RunCurve(ws, thermo::kTxIsobar);
    ASSERT_EQ(r.abort, 0);
    const int n = r.Count1();
    ASSERT_EQ(n, r.Count2());
    EXPECT_GT(n, 1000);  // 0.4 x the window step: about 2.5 x 600 points
    EXPECT_EQ(r.c1[0].Z, -2.0f);
    EXPECT_EQ(r.outside, 0);
    double at05 = 0;
    for (int i = 1; i <= n; ++i) {
        const double x2 = r.c1[i].X, T = r.c1[i].Y;
        const double p1 = AntoineKPa(kBenzene, T), p2 = AntoineKPa(kToluene, T);
        EXPECT_NEAR((1 - x2) * p1 + x2 * p2, kAtm, 2e-3) << x2;
        EXPECT_NEAR(r.c2[i].X, x2 * p2 / kAtm, 2e-5) << x2;
        EXPECT_EQ(r.c2[i].Y, r.c1[i].Y);
        EXPECT_FLOAT_EQ(r.c1[i].Z, static_cast<float>(kAtm));
        if (std::fabs(x2 - 0.5) < 1e-6) at05 = T;
    }
    EXPECT_NEAR(at05, 365.262, 2e-3);
    // Ends: pure toluene first (the sweep starts at the lower critical
    // temperature's side), pure benzene last.
    const double ends[2] = {r.c1[1].Y, r.c1[n].Y};
    EXPECT_NEAR(std::min(ends[0], ends[1]), 353.250, 2e-3);
    EXPECT_NEAR(std::max(ends[0], ends[1]), 383.775, 2e-3);
    // The status text: both boiling temperatures around the pressure.
    EXPECT_EQ(r.label.rfind("T0,1/K = 353.25", 0), 0u) << r.label;
    EXPECT_NE(r.label.find("Reinstoff-Siedetemperatur bei p/kPa = 101.33"), std::string::npos);
    ASSERT_EQ(r.status.size(), 1u);
    EXPECT_EQ(r.status[0], r.label);
}

// p-x isotherm, Raoult at 360 K: a straight bubble line between the pure
// vapour pressures, both series closed by those pressures.
TEST(CurvePX, RaoultIsothermEndsAreVapourPressures) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.FixedTemperature = 360;
    ws.CoordinateWindow = {0, 0, 1, 200};
    CurveRun r = RunCurve(ws, thermo::kPxIsotherm);
    const int n = r.Count1();
    ASSERT_GT(n, 500);
    const double p1 = AntoineKPa(kBenzene, 360), p2 = AntoineKPa(kToluene, 360);
    for (int i = 1; i <= n; ++i) {
        const double x2 = r.c1[i].X;
        EXPECT_NEAR(r.c1[i].Y, p1 + x2 * (p2 - p1), 1e-3 * p1);
        EXPECT_NEAR(r.c2[i].X, x2 * p2 / r.c1[i].Y, 2e-5);
    }
    // Benzene has the lower Tc: the sweep runs from pure toluene (x2 = 1).
    EXPECT_FLOAT_EQ(r.c1[1].X, 1.0f);
    EXPECT_NEAR(r.c1[1].Y, p2, 1e-4 * p2);
    EXPECT_FLOAT_EQ(r.c1[n].X, 0.0f);
    EXPECT_NEAR(r.c1[n].Y, p1, 1e-4 * p1);
    EXPECT_EQ(r.c1[0].Z, -1.0f);
    // Vapour-pressure text at 360 K in degrees Celsius.
    ws.TOutOffset = 273.15;
    r = RunCurve(ws, thermo::kPxIsotherm);
    EXPECT_NE(r.label.find("   Reinstoff-Dampfdrücke bei t/°C = 86.85   p0,2/kPa = "),
              std::string::npos)
        << r.label;
}

// x-y isobar: no swept point with |y2 - x2| <= 0.0005, sorted from (0, 0) to
// (1, 1); Raoult gives y2 = x2 p2(T)/p at the stored bubble temperature Z.
TEST(CurveXY, RaoultIsobarSortedAndClosed) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.DiagramMode = wbcore::kIsobar;
    ws.CoordinateWindow = {0, 0, 1, 1};
    CurveRun r = RunCurve(ws, thermo::kXyIsobar);
    const int n = r.Count1();
    ASSERT_GT(n, 500);
    EXPECT_TRUE(Ascending(r.c1, n));
    EXPECT_EQ(r.c1[1].X, 0.0f);
    EXPECT_EQ(r.c1[1].Y, 0.0f);
    EXPECT_EQ(r.c1[n].X, 1.0f);
    EXPECT_EQ(r.c1[n].Y, 1.0f);
    for (int i = 2; i < n; ++i)
        EXPECT_NEAR(r.c1[i].Y, r.c1[i].X * AntoineKPa(kToluene, r.c1[i].Z) / kAtm, 2e-5);
    EXPECT_EQ(r.label, "");  // no azeotrope
}

// Ethanol (1) / water (2), Wilson Lambda12 = 0.154, Lambda21 = 0.888 at
// 101.325 kPa: the published azeotrope lies at x(ethanol) = 0.894 (Gmehling
// et al., Azeotropic Data); the label states what IsBinaerAzeotrop finds.
TEST(CurveXY, AzeotropeLabelOfEthanolWater) {
    WorkbenchState ws = MakeState(solvertest::kEthanol, solvertest::kWater, common::kWilson);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, 0.154);
    gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, 0.888);
    ws.DiagramMode = wbcore::kIsobar;
    ws.CoordinateWindow = {0, 0, 1, 1};
    CurveRun r = RunCurve(ws, thermo::kXyIsobar);
    double xAz = 0;
    short kind = 0, status = 0;
    ASSERT_TRUE(
        thermo::IsBinaerAzeotrop(ws.thermo, thermo::kIsobar, nullptr, 0, kAtm, xAz, kind, status));
    EXPECT_NEAR(1 - xAz, 0.894, 0.01);
    EXPECT_EQ(r.label, "p-Maximum-Azeotrop, x(2) = " + common::FormatPattern(xAz, "0.0000"));
    // The curve crosses the diagonal near the azeotrope.
    const int n = r.Count1();
    int crossings = 0;
    for (int i = 3; i < n - 1; ++i)
        if ((r.c1[i].Y - r.c1[i].X) * (r.c1[i - 1].Y - r.c1[i - 1].X) < 0) {
            ++crossings;
            EXPECT_NEAR(r.c1[i].X, xAz, 0.01);
        }
    EXPECT_EQ(crossings, 1);
}

// With the pair swapped (water first) the label names ethanol's fraction,
// 1 - x(water), again near the published 0.894.
TEST(CurveXY, AzeotropeLabelNamesTheFractionOfTheNamedComponent) {
    WorkbenchState ws = MakeState(solvertest::kEthanol, solvertest::kWater, common::kWilson);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, 0.154);
    gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, 0.888);
    ws.DiagramMode = wbcore::kIsobar;
    ws.CoordinateWindow = {0, 0, 1, 1};
    const CurveRun straight = RunCurve(ws, thermo::kXyIsobar, 1, 2);
    const CurveRun swapped = RunCurve(ws, thermo::kXyIsobar, 2, 1);
    const std::string head = "p-Maximum-Azeotrop, x(";
    ASSERT_EQ(straight.label.rfind(head + "2) = ", 0), 0u) << straight.label;
    ASSERT_EQ(swapped.label.rfind(head + "1) = ", 0), 0u) << swapped.label;
    const double water = std::stod(straight.label.substr(head.size() + 5));
    const double ethanol = std::stod(swapped.label.substr(head.size() + 5));
    EXPECT_NEAR(ethanol, 0.894, 0.01);
    EXPECT_NEAR(ethanol + water, 1, 1.5e-4);
}

// Symmetric Redlich-Kister A = 3 between benzene and toluene: the liquid
// splits between x2 = 0.070720 and 0.929280 (see Binodal below), and the
// pressure extremum of the homogeneous liquid, where ln(g2/g1) = 3 (1 - 2 x2)
// equals ln(p1/p2) (about x2 = 0.35 near 360 K), lies inside the gap: the
// label names no homogeneous azeotrope, in either order of the pair.
TEST(CurveXY, AzeotropeInsideTheGapIsNamedAsSuch) {
    WorkbenchState ws = MakeRK(3.0, 0.0);
    ws.DiagramMode = wbcore::kIsobar;
    ws.CoordinateWindow = {0, 0, 1, 1};
    for (const auto& [c1, c2] : {std::pair{1, 2}, std::pair{2, 1}}) {
        const CurveRun r = RunCurve(ws, thermo::kXyIsobar, c1, c2);
        ASSERT_EQ(ws.GapFound, -1);
        const std::string head = "kein homogenes Azeotrop: x(" + std::to_string(c2) + ") = ";
        ASSERT_EQ(r.label.rfind(head, 0), 0u) << r.label;
        EXPECT_NE(r.label.find("Mischungslücke"), std::string::npos);
        const double x = std::stod(r.label.substr(head.size()));
        EXPECT_GT(x, 0.070720);
        EXPECT_LT(x, 0.929280);
    }
}

// Symmetric Redlich-Kister A = 3: the split solves ln(x2/x1) + 3 (1 - 2 x2) = 0,
// x2 = 0.070720 / 0.929280 (bisection by hand), at every temperature.
TEST(Binodal, RedlichKisterSplitAndClosedLine) {
    WorkbenchState ws = MakeRK(3.0, 0.0);
    ws.FixedTemperature = 320;
    ws.DiagramMode = wbcore::kIsotherm;
    thermo::Flag found = 0;
    double xa = 0, xb = 0, d1 = 0, d2 = 0;
    float gx1 = 0, gx2 = 0, gy1 = 7, gy2 = 7;
    short err = 9;
    wbdiag::FindMiscibilityGap(ws, thermo::kPxIsotherm, wbcore::kIsotherm, found, 1, 2, xa, xb, d1,
                               d2, gx1, gx2, gy1, gy2, err);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(gx1, 0.070720, 1e-5);
    EXPECT_NEAR(gx2, 0.929280, 1e-5);
    EXPECT_EQ(gy1, 7.0f);  // only the x-y diagrams write the ordinates
    // The swapped pair sees the complements.
    wbdiag::FindMiscibilityGap(ws, thermo::kPxIsotherm, wbcore::kIsotherm, found, 2, 1, xa, xb, d1,
                               d2, gx1, gx2, gy1, gy2, err);
    EXPECT_NEAR(gx1, 1 - 0.070720, 1e-5);
    EXPECT_NEAR(gx2, 1 - 0.929280, 1e-5);
    // The x-y isotherm's three-phase vapour: Raoult with ln f1 = A x2^2,
    // ln f2 = A x1^2 at either liquid of the split.
    wbdiag::FindMiscibilityGap(ws, thermo::kXyIsotherm, wbcore::kIsotherm, found, 1, 2, xa, xb, d1,
                               d2, gx1, gx2, gy1, gy2, err);
    const double x2 = 0.070720, x1 = 1 - x2;
    const double p1 = x1 * std::exp(3 * x2 * x2) * solvertest::AntoineKPa(kBenzene, 320);
    const double p2 = x2 * std::exp(3 * x1 * x1) * solvertest::AntoineKPa(kToluene, 320);
    EXPECT_NEAR(gy1, p2 / (p1 + p2), 2e-4);
    EXPECT_EQ(gy2, gy1);

    ws.CoordinateWindow = {0, 300, 1, 360};
    CurveRun r = RunCurve(ws, thermo::kBinodalIsobar, 1, 2, 0, 350.0f);
    ASSERT_EQ(r.abort, 0);
    const int n = r.Count1();
    ASSERT_GT(n, 0);
    ASSERT_EQ(n % 2, 0);
    EXPECT_EQ(r.outside, 0);
    for (int i = 1; i <= n / 2; ++i) {
        EXPECT_NEAR(r.c1[i].X, 0.070720, 1e-5);
        EXPECT_NEAR(r.c1[n + 1 - i].X, 0.929280, 1e-5);
        EXPECT_EQ(r.c1[i].Y, r.c1[n + 1 - i].Y);  // down the second branch
        if (i > 1) {
            EXPECT_GT(r.c1[i].Y, r.c1[i - 1].Y);
        }
    }
    EXPECT_LE(r.c1[n / 2].Y, 350.0f);
    // No split (A = 1.5): the hint and a refused curve.
    WorkbenchState ws2 = MakeRK(1.5, 0.0);
    ws2.DiagramMode = wbcore::kIsotherm;
    r = RunCurve(ws2, thermo::kBinodalIsobar, 1, 2, 0, 350.0f);
    EXPECT_EQ(r.abort, -1);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "keine Mischungslücke berechnet");
    EXPECT_TRUE(r.status.empty());
}

// Activity coefficients of a Redlich-Kister liquid, closed form:
//   ln g1 = x2^2 (A + B (3 x1 - x2)), ln g2 = x1^2 (A - B (3 x2 - x1)),
// A = 1, B = 0.3: ln g1inf = 0.7, ln g2inf = 1.3.
TEST(CurveGamma, RedlichKisterClosedFormAndInfiniteDilution) {
    const double A = 1.0, B = 0.3;
    WorkbenchState ws = MakeRK(A, B);
    ws.FixedTemperature = 330;
    ws.CoordinateWindow = {0, -1, 1, 2};
    CurveRun r = RunCurve(ws, thermo::kLnGammaIsotherm);
    const int n = r.Count1();
    ASSERT_GT(n, 300);
    EXPECT_EQ(r.c1[0].Z, -2.0f);
    for (int i = 1; i <= n; ++i) {
        const double x2 = r.c1[i].X, x1 = 1 - x2;
        EXPECT_NEAR(r.c1[i].Y, x1 * x1 * (A - B * (3 * x2 - x1)), 2e-6);
        EXPECT_NEAR(r.c2[i].Y, x2 * x2 * (A + B * (3 * x1 - x2)), 2e-6);
    }
    EXPECT_EQ(r.label,
              "ln(f2) = 1.300     Grenzaktivitätskoeffizienten bei T/K = 330.0     ln(f1) = .700");
    r = RunCurve(ws, thermo::kGammaIsotherm);
    EXPECT_NEAR(r.c1[1].Y, std::exp(A + B), 1e-5);  // gamma2inf at x2 = 0
    EXPECT_EQ(r.label.rfind("f2 = 3.669     Grenz", 0), 0u) << r.label;
    EXPECT_NE(r.label.find("f1 = 2.014"), std::string::npos);
    // Swapped pair: the same curves mirrored (x -> 1 - x).
    CurveRun s = RunCurve(ws, thermo::kGammaIsotherm, 2, 1);
    ASSERT_EQ(s.Count1(), r.Count1());
    for (int i = 1; i <= r.Count1(); i += 37) {
        const double x = r.c1[i].X;
        // gamma of component 1 in the swapped diagram at abscissa 1 - x.
        auto it = std::find_if(s.c2.begin() + 1, s.c2.end(), [&](const CurvePointRec& p) {
            return std::fabs(p.X - (1 - x)) < 1e-6;
        });
        if (it != s.c2.end()) {
            EXPECT_NEAR(it->Y, r.c1[i].Y, 1e-5);
        }
    }
    // ln(f2/f1) = ln g2 - ln g1, closing point at the window's right edge.
    ws.CoordinateWindow = {0.2f, -2, 0.4f, 2};
    r = RunCurve(ws, thermo::kLnGammaRatio);
    const int m = r.Count1();
    EXPECT_EQ(r.c1[m].X, 0.4f);
    for (int i = 1; i <= m; ++i) {
        const double x2 = r.c1[i].X, x1 = 1 - x2;
        const double lg1 = x2 * x2 * (A + B * (3 * x1 - x2)),
                     lg2 = x1 * x1 * (A - B * (3 * x2 - x1));
        EXPECT_NEAR(r.c1[i].Y, lg2 - lg1, 2e-6);
    }
    EXPECT_GE(r.c1[1].X, 0.2f);
}

// K-values and alpha under Raoult's law: K_i = p0_i(T)/p at the stored
// bubble temperature, alpha = p0_1/p0_2.
TEST(CurveK, RaoultIsobarKValuesAndAlpha) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.DiagramMode = wbcore::kIsobar;
    ws.CoordinateWindow = {0, 0, 1, 5};
    CurveRun r = RunCurve(ws, thermo::kKValuesIsobar);
    const int n = r.Count1();
    ASSERT_GT(n, 500);
    EXPECT_EQ(r.c1[0].Z, -1.0f);
    for (int i = 1; i <= n; i += 7) {
        const double T = r.c1[i].Z;
        EXPECT_NEAR(r.c1[i].Y, AntoineKPa(kBenzene, T) / kAtm, 1e-4);
        EXPECT_NEAR(r.c2[i].Y, AntoineKPa(kToluene, T) / kAtm, 1e-4);
    }
    ws.FixedTemperature = 360;
    r = RunCurve(ws, thermo::kVolatilityIsotherm);
    ASSERT_GT(r.Count1(), 300);
    const double alpha = AntoineKPa(kBenzene, 360) / AntoineKPa(kToluene, 360);
    for (int i = 1; i <= r.Count1(); ++i) EXPECT_NEAR(r.c1[i].Y, alpha, 1e-4 * alpha);
    EXPECT_EQ(r.c2[0].X, 0.0f);
}

// gE of a Redlich-Kister liquid and its derivatives: the 0th order by the
// closed form R T x1 x2 (A + B d + C d^2), d = x1 - x2; every order n >= 1
// against a central difference of order n - 1 on the same grid.
TEST(CurveExcess, DerivativesAgreeWithFiniteDifferences) {
    const double A = 1.2, B = 0.4, C = 0.2, T = 330;
    WorkbenchState ws = MakeRK(A, B, C);
    ws.FixedTemperature = T;
    ws.CoordinateWindow = {0, -1e6, 1, 1e6};
    for (int base : {110, 120}) {
        std::vector<CurveRun> runs;
        for (int k = 0; k <= 6; ++k) runs.push_back(RunCurve(ws, base + k));
        const CurveRun& g = runs[0];
        ASSERT_GT(g.Count1(), 300);
        EXPECT_TRUE(Ascending(g.c1, g.Count1()));
        EXPECT_EQ(g.c1[1].X, 0.0f);
        EXPECT_EQ(g.c1[1].Y, 0.0f);
        if (base == 110) {
            for (int i = 1; i <= g.Count1(); ++i) {
                const double x2 = g.c1[i].X, x1 = 1 - x2, d = x1 - x2;
                EXPECT_NEAR(g.c1[i].Y, kR * T * x1 * x2 * (A + B * d + C * d * d), 1e-3);
            }
        }
        for (int k = 1; k <= 6; ++k) {
            const CurveRun& lo = runs[k - 1];
            const CurveRun& hi = runs[k];
            // Values are stored as 32-bit floats: compare on the scale of the curve.
            double scale = 0;
            for (int i = 1; i <= hi.Count1(); ++i)
                if (hi.c1[i].X >= 0.3 && hi.c1[i].X <= 0.7)
                    scale = std::max(scale, std::fabs(double(hi.c1[i].Y)));
            int checked = 0;
            for (int i = 2; i < lo.Count1(); ++i) {
                const double x = lo.c1[i].X;
                if (x < 0.3 || x > 0.7) continue;
                const double h = lo.c1[i + 1].X - lo.c1[i - 1].X;
                const double fd = (lo.c1[i + 1].Y - lo.c1[i - 1].Y) / h;
                auto it = std::find_if(hi.c1.begin() + 1, hi.c1.end(), [&](const CurvePointRec& p) {
                    return std::fabs(p.X - x) < 1e-6;
                });
                ASSERT_NE(it, hi.c1.end());
                EXPECT_NEAR(it->Y, fd, 5e-3 * scale) << base + k << " " << x;
                ++checked;
            }
            EXPECT_GT(checked, 150);
        }
    }
}

// The derivatives of delta(M)g grow without bound at a pure component (the
// ideal part: ln(x2/x1), then (n-2)! (1/x1^(n-1) + (-1)^n / x2^(n-1))): no
// point at x2 = 0 or 1, and each end keeps the ideal part's direction,
// +infinity at x2 -> 1, (-1)^n infinity at x2 -> 0.
TEST(CurveExcess, MixingDerivativesHaveNoPointAtAPureComponent) {
    WorkbenchState ws = MakeRK(1.2, 0.4, 0.2);
    ws.FixedTemperature = 330;
    ws.CoordinateWindow = {0, -1e30f, 1, 1e30f};
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const CurveRun r = RunCurve(ws, thermo::kMixingGibbs + k);
        const int n = r.Count1();
        ASSERT_GT(n, 300);
        for (int i = 1; i <= n; ++i) {
            EXPECT_GT(r.c1[i].X, 0.0f);
            EXPECT_LT(r.c1[i].X, 1.0f);
            EXPECT_TRUE(std::isfinite(r.c1[i].Y));
        }
        EXPECT_GT(r.c1[n].Y, r.c1[n - 1].Y);
        const double sign = k % 2 == 0 ? 1 : -1;
        EXPECT_GT(sign * r.c1[1].Y, sign * r.c1[2].Y);
    }
}

// gE/RT = x1 x2 (a + b/T): hE = R b x1 x2 and T sE = hE - gE (Gibbs-Helmholtz
// by hand); cpE = 0.
TEST(CurveExcess, EnthalpyEntropyAndHeatCapacity) {
    const double a = 0.4, b = 300, T = 320;
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kRedlichKister);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, a, b);
    ws.FixedTemperature = T;
    ws.CoordinateWindow = {0, -5000, 1, 5000};
    CurveRun h = RunCurve(ws, thermo::kMixingEnthalpy);
    CurveRun s = RunCurve(ws, thermo::kExcessEntropyT);
    CurveRun cp = RunCurve(ws, thermo::kExcessCp);
    ASSERT_GT(h.Count1(), 300);
    ASSERT_EQ(h.Count1(), s.Count1());
    for (int i = 1; i <= h.Count1(); ++i) {
        const double x2 = h.c1[i].X, x1 = 1 - x2;
        const double hE = kR * b * x1 * x2, gE = kR * T * x1 * x2 * (a + b / T);
        EXPECT_NEAR(h.c1[i].Y, hE, 0.05);
        EXPECT_NEAR(s.c1[i].Y, hE - gE, 0.05);
    }
    EXPECT_GT(h.c1[1].X, h.c1[h.Count1()].X);  // falling abscissa, not sorted
    for (int i = 1; i <= cp.Count1(); ++i) EXPECT_NEAR(cp.c1[i].Y, 0.0, 0.05);
    EXPECT_EQ(cp.outside, 0);
    // Values divided by R T.
    ws.FuncUnitFactor = static_cast<float>(1 / (kR * T));
    h = RunCurve(ws, thermo::kMixingEnthalpy);
    EXPECT_NEAR(h.c1[h.Count1() / 2].Y, b / T * 0.25, 2e-3);
}

// A UNIFAC model has derivatives up to order 2 only: orders 3 to 6 draw nothing.
TEST(CurveExcess, GroupContributionHigherOrdersAreRefused) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kModUnifac);
    for (int type : {thermo::kExcessGibbs + 3, thermo::kExcessGibbs + 6, thermo::kMixingGibbs + 3,
                     thermo::kMixingGibbs + 6}) {
        CurveRun r = RunCurve(ws, type);
        EXPECT_EQ(r.abort, -1);
        EXPECT_EQ(r.Count1(), 0);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0].title, "Hinweis");
    }
}

// Isoster of the equimolar liquid: p = (p1 + p2)/2 at each temperature,
// strictly rising, ended below the lower critical temperature.
TEST(CurveIsoster, RaoultMixtureVapourPressure) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    ws.CoordinateWindow = {300, 0, 600, 5000};
    CurveRun r = RunCurve(ws, thermo::kVapourPressureIsoster);
    const int n = r.Count1();
    ASSERT_GT(n, 100);
    EXPECT_EQ(r.c1[0].Z, -5.0f);
    for (int i = 1; i <= n; ++i) {
        const double T = r.c1[i].X;
        EXPECT_NEAR(r.c1[i].Y, 0.5 * (AntoineKPa(kBenzene, T) + AntoineKPa(kToluene, T)),
                    1e-4 * r.c1[i].Y);
        if (i > 1) {
            EXPECT_GT(r.c1[i].Y, r.c1[i - 1].Y);
        }
        EXPECT_EQ(r.c1[i].Z, 0.5f);
    }
    EXPECT_LT(r.c1[n].X, kBenzene.Tc);
}

TEST(CurveFrame, RefusalsEmptyTypesAndSort) {
    WorkbenchState ws = MakeState(kBenzene, kToluene, common::kIdealLiquid);
    // A window of 1e-6 width is refused before any sweep.
    ws.CoordinateWindow = {0.5f, 0, 0.500001f, 200};
    CurveRun r = RunCurve(ws, thermo::kPxIsotherm);
    EXPECT_EQ(r.abort, -1);
    EXPECT_EQ(r.Count1(), 0);
    ASSERT_EQ(r.messages.size(), 1u);
    // Type 2 and unknown codes: empty series, empty status text.
    ws.CoordinateWindow = {0, 0, 1, 200};
    for (int type : {2, 999}) {
        r = RunCurve(ws, type);
        EXPECT_EQ(r.Count1(), 0);
        EXPECT_EQ(r.outside, -1);
        ASSERT_EQ(r.status.size(), 1u);
        EXPECT_EQ(r.status[0], "");
    }
    // Densities in the gamma-phi concept: the solvers give no volumes, and
    // the refusal says so instead of an empty or "outside" curve.
    for (int type : {thermo::kDensityIsotherm, thermo::kDensityIsobar, thermo::kDensityIsoster}) {
        r = RunCurve(ws, type);
        EXPECT_EQ(r.Count1(), 0) << type;
        EXPECT_EQ(r.Count2(), 0) << type;
        EXPECT_NE(r.abort, 0) << type;
        ASSERT_EQ(r.messages.size(), 1u) << type;
        EXPECT_NE(r.messages[0].text.find("nur im Fugazitäts-Modell"), std::string::npos) << type;
    }

    std::vector<CurvePointRec> c = {{0, 5, 0}, {1, 3, 0}, {2, 2, 0}, {3, 2, 0}, {4, 1, 0}};
    wbdiag::SortCurveByAbscissa(4, c);
    EXPECT_EQ(c[0].X, 5.0f);  // header untouched
    EXPECT_EQ(c[1].Y, 4.0f);
    EXPECT_EQ(c[2].Y, 2.0f);  // equal abscissas keep their order
    EXPECT_EQ(c[3].Y, 3.0f);
    EXPECT_EQ(c[4].Y, 1.0f);
}
