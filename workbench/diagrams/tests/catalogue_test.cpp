// Titles, captions, curves per draw and default ranges of the diagram types.
#include <cmath>

#include "workbench/diagrams/tests/diagram_test_support.h"

using namespace diagtest;
using wbdiag::ShowDiagram2D;

namespace {

// Ethanol and water with NRTL pair values. The tests built on it compare wording, modes and
// windows, so the parameter values themselves are not asserted; they only give the default ranges
// a working model.
WorkbenchState Nrtl() {
    WorkbenchState ws = MakeState(solvertest::kEthanol, solvertest::kWater, common::kNrtl);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, -0.178);
    gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, 1.963);
    gemodel_test::SetPairParameter(ws.thermo, 3, 1, 2, 0.2974);
    return ws;
}

}  // namespace

// The state is changed step by step and never rebuilt, so each expectation depends on the model
// codes and units set above it. Moving a block changes the texts that follow.
TEST(Diagram2DCatalogue, TitlesCaptionsAndModelTexts) {
    WorkbenchState ws = Nrtl();
    auto s = ShowDiagram2D(ws, thermo::kPxIsotherm);
    EXPECT_EQ(s.Title, "Isothermes Phasendiagramm p - x ( L: NRTL, V: Idealgas )");
    EXPECT_EQ(s.XCaption, "Molenbruch x");
    EXPECT_EQ(s.YCaption, "p/kPa  ");
    EXPECT_EQ(s.CurvesPerDraw, 2);
    // The 2D window opens with the same (and the computed window).
    EXPECT_EQ(s.Frame().Title, s.Title);
    EXPECT_EQ(s.Frame().YCaption, "p/kPa  ");
    EXPECT_EQ(s.Frame().CurvesPerDraw, 2);
    // The window in the frame is compared with the one in the state, because ShowDiagram2D also
    // writes the computed default window to the shared state.
    EXPECT_EQ(s.Frame().Window.YMax, ws.CoordinateWindow.YMax);

    // With PhiPhiConcept at -1 the text names one equation of state and its mixing rule in place
    // of the separate L and V parts. It has to go back to 0 before the vapour models can be
    // checked below.
    ws.thermo.models.PhiPhiConcept = -1;
    ws.thermo.models.EosCode = thermo::kEosSRK;
    ws.thermo.models.MixingRuleCode = thermo::kMixVdW;
    EXPECT_EQ(wbdiag::ModelText(ws), "CEOS SRK, MR: v.d.Waals-Mischungsregel");
    ws.thermo.models.EosCode = thermo::kEosVdW;
    ws.thermo.models.MixingRuleCode = thermo::kMixGeZero;
    EXPECT_EQ(wbdiag::ModelText(ws), "CEOS v. d. Waals, MR: GE-Mischungsregel, p => 0");
    // Three mixing rule codes share one text. The literal is compared character by character,
    // apostrophe included.
    for (int code : {1, 3, 4}) {
        ws.thermo.models.MixingRuleCode = code;
        EXPECT_EQ(wbdiag::ModelText(ws),
                  "CEOS v. d. Waals, MR: v.d.Waals (arithm. Mittel) 'nicht in benutzung");
    }
    // Without a liquid model the L part is dropped but the separator stays, so the text begins
    // with a comma. Both virial variants, with and without kij, read the same.
    ws.thermo.models.PhiPhiConcept = 0;
    ws.thermo.models.GEModel = common::kNoLiquidModel;
    ws.thermo.models.VapourModel = common::kVirialWithoutKij;
    EXPECT_EQ(wbdiag::ModelText(ws), ", V: Virialgleichung ");
    ws.thermo.models.VapourModel = common::kVirialWithKij;
    EXPECT_EQ(wbdiag::ModelText(ws), ", V: Virialgleichung ");

    // Derivative diagrams are addressed as the base type plus the order of the derivative, so
    // kExcessGibbs + 3 is the third derivative of gE. The rfind call with position 0 is a prefix
    // test: it leaves out the model text in the parentheses, which here still comes from the
    // models set above.
    ws.FuncUnit = wbcore::kFuncPerRT;
    s = ShowDiagram2D(ws, thermo::kExcessGibbs + 3);
    EXPECT_EQ(s.YCaption, "y/(R T)");
    EXPECT_EQ(s.Title.rfind("y = 3. Ableit. gE nach x2 (isotherm) (", 0), 0u);
    s = ShowDiagram2D(ws, thermo::kMixingGibbs + 4);
    EXPECT_EQ(s.Title.rfind("y = 4. Ableit. delta(M)G nach x2 (isotherm) (", 0), 0u);
    // The unit option changes the caption according to the quantity: an energy divided by R is in
    // K, while cpE/R has no unit.
    ws.FuncUnit = wbcore::kFuncPerR;
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kExcessCp).YCaption, "(cpE/R) ");
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kMixingGibbs).YCaption, "(delta(M)g/R)/ K");
}

TEST(Diagram2DCatalogue, ModeWordingUnitsAndBases) {
    WorkbenchState ws = Nrtl();
    // The wording follows DiagramMode in the state, not the type: the same kGammaIsobar is titled
    // isobar here and isotherm after the mode is changed.
    ws.DiagramMode = wbcore::kIsobar;
    auto s = ShowDiagram2D(ws, thermo::kGammaIsobar);
    EXPECT_EQ(s.Title, "Aktivitätskoeffizienten  (isobar)  ( L: NRTL, V: Idealgas )");
    ws.DiagramMode = wbcore::kIsotherm;
    s = ShowDiagram2D(ws, thermo::kGammaIsobar);
    EXPECT_EQ(s.Title, "Aktivitätskoeffizienten  (isotherm)  ( L: NRTL, V: Idealgas )");

    // Opening a T-x diagram keeps the isobar mode, whereas the binodal resets it to 0. The mode
    // therefore has to be set again before this pair of checks.
    ws.DiagramMode = wbcore::kIsobar;
    s = ShowDiagram2D(ws, thermo::kTxIsobar);
    EXPECT_EQ(s.CurvesPerDraw, 2);
    EXPECT_EQ(ws.DiagramMode, wbcore::kIsobar);
    s = ShowDiagram2D(ws, thermo::kBinodalIsobar);
    EXPECT_EQ(s.CurvesPerDraw, 1);
    EXPECT_EQ(ws.DiagramMode, 0);
    // The three density types set the mode themselves. It is 0 after the binodal and differs from
    // the wanted value before each call, so a type that left it alone would fail.
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kDensityIsotherm).DiagramMode, wbcore::kIsotherm);
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kDensityIsobar).DiagramMode, wbcore::kIsobar);
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kDensityIsoster).DiagramMode, wbcore::kIsoster);

    // A temperature offset of 273.15 turns the axis to °C. The number of trailing blanks differs
    // between diagram types and is part of the expected caption.
    ws.TOutOffset = 273.15;
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kTxIsobar).YCaption, "t/°C ");
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kVapourPressureIsoster).XCaption, "t/°C  ");
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kDensityIsoster).XCaption, "t/°C ");

    // On the mass basis the composition captions change to ksi, with (L) or (V) where the type
    // names the phase. The consistency diagram is the exception: it keeps mole fractions, and it
    // reports 0 curves per draw.
    ws.CompositionBasis = wbcore::kMassFractions;
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kKValuesIsotherm).XCaption, "Massenbruch ksi(L)");
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kPxIsotherm).XCaption, "Massenbruch ksi");
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kTxIsobar).XCaption, "Massenbruch ksi ");
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kXyIsobar).YCaption, "Massenbruch ksi(V)");
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kConsistency).XCaption, "Molenbruch x(L)");
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kConsistency).CurvesPerDraw, 0);

    // A duration of 0 means that no real time is known, so the abscissa runs to 100 percent. With
    // 3 set below, the captions give hours instead.
    ws.BatchDuration = 0;
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kBatchBottom).XCaption,
              "Prozent der Gesamt-Destillationszeit");
    EXPECT_EQ(ws.CoordinateWindow.XMax, 100.0f);
    ws.BatchDuration = 3;
    EXPECT_EQ(ShowDiagram2D(ws, thermo::kBatchTemperatures).XCaption, "Destillationszeit/h");
    const auto top = ShowDiagram2D(ws, thermo::kBatchTop);
    EXPECT_EQ(top.XCaption, "Destillationszeit / h");
    EXPECT_EQ(top.CurvesPerDraw, 2);

    // A type outside the catalogue: empty title, default x caption, y limits kept.
    ws.CoordinateWindow = {0.3f, -7, 0.6f, 7};
    // The window is listed as XMin, YMin, XMax, YMax. The starting x limits 0.3 and 0.6 differ
    // from 0 and 1, so the check shows that x was really reset, while -7 and 7 must survive
    // unchanged.
    s = ShowDiagram2D(ws, thermo::kKValuesChoice);
    EXPECT_EQ(s.Title, "");
    EXPECT_EQ(s.YCaption, "");
    EXPECT_EQ(s.CoordinateWindow.XMin, 0.0f);
    EXPECT_EQ(s.CoordinateWindow.XMax, 1.0f);
    EXPECT_EQ(s.CoordinateWindow.YMin, -7.0f);
    EXPECT_EQ(s.CoordinateWindow.YMax, 7.0f);
}

// Pair 7 of the gamma diagrams from gamma1 and gamma2 at infinite dilution:
// Redlich-Kister gives ln g1inf = A - B and ln g2inf = A + B.
TEST(DefaultScales, ActivityCoefficientRanges) {
    // Activity coefficients at infinite dilution, and the range expected for them. In the
    // one-sided cases the outer limit is the more extreme coefficient: 0.4 of (0.4, 0.6) below,
    // 3.5 of (2, 3.5) above.
    struct Case {
        double g1, g2;
        float lo, hi;
    };
    const Case cases[] = {
        {1.0, 1.0, 0.5f, 1.5f},   // ideal
        {3.0, 0.5, 0.5f, 1.5f},   // opposite deviations
        {0.4, 0.6, 0.4f, 1.06f},  // both negative
        {2.0, 3.5, 0.0f, 3.5f},   // both positive
    };
    for (const Case& c : cases) {
        // Solves the two Redlich-Kister relations for A and B. For g1 = 2 and g2 = 3.5 this gives
        // A = 0.973 and B = 0.280, and A - B = 0.693 is ln 2 again.
        const double A = (std::log(c.g1) + std::log(c.g2)) / 2;
        const double B = (std::log(c.g2) - std::log(c.g1)) / 2;
        WorkbenchState ws = MakeRK(A, B);
        short status = 0;
        wbcore::DefaultScalesRec sc;
        wbdiag::ComputeDefaultScales(ws, thermo::kGammaIsotherm, 330.0, kAtm, 1, 2, sc, status);
        EXPECT_NEAR(sc.Range[7].Min, c.lo, 1e-5) << c.g1 << " " << c.g2;
        EXPECT_NEAR(sc.Range[7].Max, c.hi, 1e-5) << c.g1 << " " << c.g2;
    }
    // An ideal mixture: the ln ranges fall back to (-0.05, 0.05), never (0, 0).
    WorkbenchState ws = MakeRK(0, 0);
    // With A = B = 0 each ln gamma is 0 at every composition, so a range taken from the values
    // alone would have no width. The ratio diagram uses its own pair 9 and needs the same fallback
    // as pair 8.
    short status = 0;
    wbcore::DefaultScalesRec sc;
    wbdiag::ComputeDefaultScales(ws, thermo::kLnGammaIsotherm, 330.0, kAtm, 1, 2, sc, status);
    EXPECT_FLOAT_EQ(sc.Range[8].Min, -0.05f);
    EXPECT_FLOAT_EQ(sc.Range[8].Max, 0.05f);
    wbdiag::ComputeDefaultScales(ws, thermo::kLnGammaRatio, 330.0, kAtm, 1, 2, sc, status);
    EXPECT_FLOAT_EQ(sc.Range[9].Min, -0.05f);
    EXPECT_FLOAT_EQ(sc.Range[9].Max, 0.05f);
}

TEST(DefaultScales, PressureTemperatureAndFixedRanges) {
    WorkbenchState ws = MakeState(solvertest::kBenzene, solvertest::kToluene, common::kIdealLiquid);
    short status = 0;
    wbcore::DefaultScalesRec sc;
    // p-x at 360 K: ends are the pure vapour pressures, 10 % margins.
    wbdiag::ComputeDefaultScales(ws, thermo::kPxIsotherm, 360.0, kAtm, 1, 2, sc, status);
    // Toluene is the less volatile component, so its vapour pressure is the lower end. In an ideal
    // liquid the bubble pressure is linear in x, so no composition lies outside the two pure
    // values.
    const double pB = solvertest::AntoineKPa(solvertest::kBenzene, 360);
    const double pT = solvertest::AntoineKPa(solvertest::kToluene, 360);
    EXPECT_NEAR(sc.Range[2].Min, pT - 0.1 * (pB - pT), 1e-3 * pB);
    EXPECT_NEAR(sc.Range[2].Max, pB + 0.1 * (pB - pT), 1e-3 * pB);
    // T-x at 1 atm in degrees Celsius.
    ws.TOutOffset = 273.15;
    wbdiag::ComputeDefaultScales(ws, thermo::kTxIsobar, 0, kAtm, 1, 2, sc, status);
    // The order is reversed against p-x: benzene boils lower and gives the minimum. The margin is
    // a temperature difference and is the same in K and °C, so the offset is subtracted once from
    // each end. The temperature argument is 0 because an isobar's range follows from the pressure.
    const double tB = AntoineTb(solvertest::kBenzene, kAtm),
                 tT = AntoineTb(solvertest::kToluene, kAtm);
    EXPECT_NEAR(sc.Range[3].Min, tB - 0.1 * (tT - tB) - 273.15, 0.02);
    EXPECT_NEAR(sc.Range[3].Max, tT + 0.1 * (tT - tB) - 273.15, 0.02);
    // Raoult: alpha = p1/p2 at the mean temperature, range (0, 1.1 alpha).
    wbdiag::ComputeDefaultScales(ws, thermo::kVolatilityIsotherm, 360.0, kAtm, 1, 2, sc, status);
    EXPECT_NEAR(sc.Range[11].Max, 1.1 * pB / pT, 1e-3);
    // The limit for the third derivative is a fixed 5000 scaled by the unit factor, so dividing by
    // R makes it about 601.4.
    ws.FuncUnitFactor = static_cast<float>(1 / 8.31451);
    wbdiag::ComputeDefaultScales(ws, thermo::kExcessGibbs + 3, 360.0, kAtm, 1, 2, sc, status);
    EXPECT_NEAR(sc.Range[13].Max, 5000 / 8.31451, 1e-2);
    wbdiag::ComputeDefaultScales(ws, thermo::kConsistency, 360.0, kAtm, 1, 2, sc, status);
    EXPECT_FLOAT_EQ(sc.Range[18].Max, 0.051f);
    // Missing critical pressures: a failed end falls back, no NaN, no empty range.
    ws.thermo.mix.CriticalPressure[1] = ws.thermo.mix.CriticalPressure[2] = 0;
    // 900 K lies above the critical temperature of both substances, so neither end is an ordinary
    // vapour pressure. Only a finite, increasing range is required, not particular values.
    wbdiag::ComputeDefaultScales(ws, thermo::kPxIsotherm, 900.0, kAtm, 1, 2, sc, status);
    EXPECT_TRUE(std::isfinite(sc.Range[2].Min) && std::isfinite(sc.Range[2].Max));
    EXPECT_LT(sc.Range[2].Min, sc.Range[2].Max);
}

// The relative volatility plotted is K1/K2 of the mixture's components 1
// and 2 in either order of the pair, so its range is too; the K-values'
// range follows the pair (Raoult: alpha = p0,i / p0,j at T, or at the mean
// of the pure boiling points for the isobar).
TEST(DefaultScales, VolatilityRangeOfWhatIsPlottedAfterASwap) {
    WorkbenchState ws = MakeState(solvertest::kBenzene, solvertest::kToluene, 0);
    const double tB = AntoineTb(solvertest::kBenzene, kAtm),
                 tT = AntoineTb(solvertest::kToluene, kAtm), tMean = (tB + tT) / 2;
    const double at360 = solvertest::AntoineKPa(solvertest::kBenzene, 360) /
                         solvertest::AntoineKPa(solvertest::kToluene, 360);
    // The isobar types are also passed 360 K below, but their ratio is expected at the mean
    // boiling point, about 368 K. The two ratios differ by more than the tolerance, so a range
    // taken at the passed temperature would fail.
    const double atMean = solvertest::AntoineKPa(solvertest::kBenzene, tMean) /
                          solvertest::AntoineKPa(solvertest::kToluene, tMean);
    struct Case {
        int type;
        int c1, c2;
        double alpha;  // the largest ratio of the range
    };
    // Swapping the pair leaves the volatility range alone but inverts the one for the K-values: a
    // ratio of 2.5 becomes 0.4, and the upper limit drops from 2.75 to 0.44.
    const Case cases[] = {
        {thermo::kVolatilityIsotherm, 1, 2, at360},
        {thermo::kVolatilityIsotherm, 2, 1, at360},
        {thermo::kVolatilityIsobar, 1, 2, atMean},
        {thermo::kVolatilityIsobar, 2, 1, atMean},
        {thermo::kKValuesIsotherm, 1, 2, at360},
        {thermo::kKValuesIsotherm, 2, 1, 1 / at360},
    };
    for (const Case& c : cases) {
        short status = 0;
        wbcore::DefaultScalesRec sc;
        wbdiag::ComputeDefaultScales(ws, c.type, 360.0, kAtm, c.c1, c.c2, sc, status);
        EXPECT_FLOAT_EQ(sc.Range[11].Min, 0.0f) << c.type << " " << c.c1;
        EXPECT_NEAR(sc.Range[11].Max, 1.1 * c.alpha, 2e-3 * c.alpha) << c.type << " " << c.c1;
    }
}

TEST(Diagram3D, DefaultsCaptionsAndLimits) {
    WorkbenchState ws = MakeState(solvertest::kBenzene, solvertest::kToluene, common::kIdealLiquid);
    ws.TOutOffset = 273.15;
    // The made-up data separate the candidates for each limit. The lower limit takes the higher
    // melting point; 180 K would give 225 K instead of 312.5 K. The two critical temperatures lead
    // to 375 K or 450 K at the upper end.
    ws.thermo.mix.ComponentInfo[1].MeltingPoint = 250;
    ws.thermo.mix.ComponentInfo[2].MeltingPoint = 180;
    ws.thermo.mix.CriticalTemperature[1] = 500;
    ws.thermo.mix.CriticalTemperature[2] = 600;
    ws.Diagram3DType = thermo::k3DVapourAtT;
    auto s = wbdiag::ShowDiagram3D(ws);
    EXPECT_NEAR(s.Limits.YMin, 39.35f, 1e-4);   // 1.25 * 250 K
    EXPECT_NEAR(s.Limits.YMax, 101.85f, 1e-4);  // 0.75 * 500 K (gamma-phi: lower Tc)
    EXPECT_EQ(s.Limits.ZMin, 0.0f);
    EXPECT_EQ(s.Limits.ZMax, 1.0f);
    EXPECT_EQ(s.Title, "Gleichgewichtsdiagramm");
    EXPECT_EQ(s.YCaption, "t/°C ");
    EXPECT_EQ(s.ZCaption, "Molenbruch x2(V)");
    // With one equation of state for both phases the upper limit follows the higher critical
    // temperature, so only this switch moves it from 101.85 to 176.85 °C.
    ws.thermo.models.PhiPhiConcept = -1;
    ws.Diagram3DType = thermo::k3DExcessGibbs;
    ws.FuncUnit = wbcore::kFuncPerR;
    s = wbdiag::ShowDiagram3D(ws);
    EXPECT_NEAR(s.Limits.YMax, 176.85f, 1e-4);  // 0.75 * 600 K
    // The excess functions open without z limits. Calc_3DArray compares with exactly these two
    // values to decide whether to clip, so they must be passed on unchanged.
    EXPECT_EQ(s.Limits.ZMin, -wbdiag::kNoZLimit);
    EXPECT_EQ(s.Limits.ZMax, wbdiag::kNoZLimit);
    EXPECT_EQ(s.ZCaption, "(gE/R)/ K ");
    // Kind 0: pressure limits are bubble pressures at the two temperatures.
    ws.thermo.models.PhiPhiConcept = 0;
    // The real critical temperatures return because bubble pressures are now calculated. The
    // melting points stay, so the lower temperature limit is still 1.25 * 250 = 312.5 K.
    ws.thermo.mix.CriticalTemperature[1] = solvertest::kBenzene.Tc;
    ws.thermo.mix.CriticalTemperature[2] = solvertest::kToluene.Tc;
    ws.Diagram3DType = thermo::k3DPressure;
    s = wbdiag::ShowDiagram3D(ws);
    const double T = 312.5;
    // Raoult's law for the equimolar liquid: the lower z limit is the bubble pressure at x2 = 0.5,
    // not that of a pure component.
    const double p = 0.5 * solvertest::AntoineKPa(solvertest::kBenzene, T) +
                     0.5 * solvertest::AntoineKPa(solvertest::kToluene, T);
    EXPECT_NEAR(s.Limits.ZMin, p, 1e-3 * p);
    EXPECT_EQ(s.ZCaption, "p /kPa");
    // A kind outside the catalogue: the x caption alone, no title, no limits.
    ws.Diagram3DType = 9;
    s = wbdiag::ShowDiagram3D(ws);
    EXPECT_EQ(s.XCaption, "Molenbruch x2(L)");
    EXPECT_EQ(s.Title, "");
    EXPECT_EQ(s.Limits.ZMax, 0.0f);
    // Missing data: finite, increasing ranges.
    ws.thermo.mix.CriticalTemperature[1] = ws.thermo.mix.CriticalTemperature[2] = 0;
    ws.thermo.mix.CriticalPressure[1] = ws.thermo.mix.CriticalPressure[2] = 0;
    // The y axis is a pressure for this kind, so the missing critical pressures affect the very
    // range being checked.
    ws.Diagram3DType = thermo::k3DVapourAtP;
    s = wbdiag::ShowDiagram3D(ws);
    EXPECT_LT(s.Limits.YMin, s.Limits.YMax);
    EXPECT_TRUE(std::isfinite(s.Limits.YMin) && std::isfinite(s.Limits.YMax));
}

// SetCoordinateWindow answers with an empty string when it accepts a window and with a message
// when it refuses. A refused window must leave the previous one in force.
TEST(CoordinateWindow, NarrowReversedAndOutOfRangeWindowsAreRefused) {
    WorkbenchState ws = MakeState(solvertest::kBenzene, solvertest::kToluene, common::kIdealLiquid);
    ws.DiagramType = thermo::kTxIsobar;
    const wbcore::CoordWindowRec good{0, 300, 1, 400};
    EXPECT_EQ(wbdiag::SetCoordinateWindow(ws, good), "");
    const wbcore::CoordWindowRec bad[] = {
        {0.5f, 300, 0.500001f, 400},  // 1e-6 wide
        {0, 300, 1.2f, 400},          // zoom beyond x = 1
        {0.6f, 300, 0.4f, 400},       // reversed
        {0, 350, 1, 350},             // empty
    };
    // The accepted window was stored first, and every bad one differs from it in at least one of
    // the three limits checked, so storing a refused window would show up here.
    for (const auto& w : bad) {
        EXPECT_NE(wbdiag::SetCoordinateWindow(ws, w), "");
        EXPECT_EQ(ws.CoordinateWindow.XMin, 0.0f);
        EXPECT_EQ(ws.CoordinateWindow.XMax, 1.0f);
        EXPECT_EQ(ws.CoordinateWindow.YMin, 300.0f);
    }
    // The isoster's abscissa is a temperature.
    ws.DiagramType = thermo::kVapourPressureIsoster;
    // The same check that refused an upper x limit of 1.2 accepts 600 here: the bound at 1 depends
    // on DiagramType and applies only where x is a composition.
    EXPECT_EQ(wbdiag::SetCoordinateWindow(ws, {250, 0, 600, 5000}), "");
}
