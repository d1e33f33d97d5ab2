// CalcCurve: prologue, dispatch on the diagram type and epilogue; the
// miscibility-gap finder, the curve sort and the status texts.
#include <algorithm>
#include <exception>

#include "common/numformat.h"
#include "thermo/eos/eos.h"
#include "thermo/properties/lle.h"
#include "thermo/properties/pureprops.h"
#include "thermo/properties/vapourpressure.h"
#include "thermo/solvers/diagramkinds.h"
#include "thermo/solvers/solvers.h"
#include "workbench/diagrams/curve_internal.h"

namespace wbdiag {

using detail::Ctx;
using detail::Series;
using wbcore::MsgIcon;

namespace {

constexpr const char* kCannotRun = "Ausführung nicht möglich";

bool PairOneTwo(int c1, int c2) { return (c1 == 1 && c2 == 2) || (c1 == 2 && c2 == 1); }

// x2 of the solver (components 1 and 2) in the diagram's order.
double ToDiagram(int c1, int c2, double xs) { return (c1 - 1) - (c1 - c2) * xs; }

// Numbers of the components at or above their critical temperature at T ("1, 2").
std::string AboveCritical(const thermo::MixtureData& mix, double T) {
    // Compares in float, the precision of the stored critical data, so a T equal to Tc counts as
    // above. Components with no positive critical temperature are left out. The list is empty when
    // none qualifies.
    std::string list;
    const float t = static_cast<float>(T);
    for (int i = 1; i <= mix.NumComponents; ++i) {
        if (!(t >= mix.CriticalTemperature[i]) || !(mix.CriticalTemperature[i] > 0)) continue;
        if (!list.empty()) list += ", ";
        list += common::PlainInt(i);
    }
    return list;
}

// A point strictly between the pure components: what a binary curve is made of.
bool HasMixturePoint(const std::vector<CurvePointRec>& c) {
    // Element 0 is no point: its X holds the number of points, which start at index 1. The loop is
    // also bounded by the vector's size, in case the stored count is larger.
    const int n = c.empty() ? 0 : static_cast<int>(c[0].X);
    for (int i = 1; i <= n && i < static_cast<int>(c.size()); ++i)
        if (c[i].X > 0 && c[i].X < 1) return true;
    return false;
}

}  // namespace

void SortCurveByAbscissa(int Count, std::vector<CurvePointRec>& Curve) {
    // Limits Count to the points present, as element 0 is not sorted. An empty vector gives -1 and
    // the loop does not run.
    int n = std::min<int>(Count, static_cast<int>(Curve.size()) - 1);
    // Stable insertion sort: the series are in order but for a few inserted points.
    for (int i = 2; i <= n; ++i) {
        const CurvePointRec p = Curve[i];
        int j = i - 1;
        // Only a strictly greater X is shifted, so points of equal X keep their order. From 0.1,
        // 0.5, 0.9, 0.3 the last point moves past 0.9 and 0.5 and gives 0.1, 0.3, 0.5, 0.9.
        while (j >= 1 && Curve[j].X > p.X) {
            Curve[j + 1] = Curve[j];
            --j;
        }
        Curve[j + 1] = p;
    }
}

// Solves for the two coexisting liquids at the fixed temperature, or at the three-phase
// temperature of the fixed pressure. XA and XB carry the solver's fractions of component 2, XDiag1
// and XDiag2 those of the diagram's second component. Err = 1 means that a pure boiling point
// failed, which is different from finding no gap.
void FindMiscibilityGap(WorkbenchState& ws, int DiagramType, int Mode, Flag& Found, int Comp1,
                        int Comp2, double& XA, double& XB, double& XDiag1, double& XDiag2,
                        float& GapX1, float& GapX2, float& GapY1, float& GapY2, short& Err) {
    thermo::ThermoState& st = ws.thermo;
    const int n = st.mix.NumComponents;
    Err = 0;
    // In other modes Found keeps the caller's value, which is why LocateGap sets it to false
    // beforehand.
    if (Mode != wbcore::kIsotherm && Mode != wbcore::kIsobar) return;
    // The solvers describe the pair of components 1 and 2 only.
    if (n < 2 || !PairOneTwo(Comp1, Comp2)) {
        Found = thermo::kFalse;
        return;
    }
    std::string msg;
    std::vector<double> x(n + 1, 0.0), y(n + 1, 0.0);
    // The vapour start for the bubble points below is pure component 2, the same as in
    // ThreePhaseP.
    y[2] = 1;
    double VL = 0, VV = 0;
    auto diagram = [&] {
        Found = thermo::kTrue;
        // Both fractions are read before anything is written, since LocateGap passes the same
        // variables for XA and XDiag1 and for XB and XDiag2. For the pair (2, 1), 0.2 and 0.7
        // become 0.8 and 0.3.
        const double a = XA, b = XB;
        XDiag1 = ToDiagram(Comp1, Comp2, a);
        XDiag2 = ToDiagram(Comp1, Comp2, b);
        GapX1 = static_cast<float>(XDiag1);
        GapX2 = static_cast<float>(XDiag2);
        // Sets up the liquid at the first gap end, which the bubble points of the x-y diagrams
        // need. Further components of the mixture stay at zero.
        x[Comp2] = XDiag1;
        x[Comp1] = 1 - XDiag1;
    };
    if (Mode == wbcore::kIsotherm) {
        XA = 1e-4;
        XB = 0.9999;
        if (thermo::CalcBinaryLLE(st, ws.FixedTemperature, XA, XB, msg) == 0) {
            Found = thermo::kFalse;
            return;
        }
        diagram();
        // Only the x-y diagram needs the vapour fraction here as the height of the three-phase
        // line. The p-x branch computes its own ordinate, a pressure, later.
        if (DiagramType == thermo::kXyIsotherm) {
            const double p = thermo::BubblePointP(st, ws.FixedTemperature, x, 0.0, y, st.work.Gamma,
                                                  st.work.VapourCorr, st.work.KValues, VL, VV);
            // If the bubble point fails, GapY1 and GapY2 keep their earlier values while the gap
            // itself still counts as found.
            if (p > 1e-6) GapY1 = GapY2 = static_cast<float>(st.work.KValues[Comp2] * XDiag1);
        }
        return;
    }
    XA = 1e-5;
    XB = 0.99999;
    const double P = ws.FixedPressure;
    short dev = 0, failed = 0;
    // The boiling points of the two pure components at P frame the search for the three-phase
    // temperature, so both have to succeed before it can start.
    const double T1 =
        thermo::SaturationT(st, 1, P, thermo::CodeView(st.mix.P0EquationCode[1]), dev, failed);
    // Written as a negated comparison so that a NaN temperature is also treated as a failure.
    if (failed != 0 || !(T1 > 0)) {
        Err = 1;
        return;
    }
    const double T2 =
        thermo::SaturationT(st, 2, P, thermo::CodeView(st.mix.P0EquationCode[2]), dev, failed);
    if (failed != 0 || !(T2 > 0)) {
        Err = 1;
        return;
    }
    // The search interval is handed over in rising order: with T1 = 373 K and T2 = 350 K the two
    // are swapped to TL = 350 and TU = 373.
    double TL = T1, TU = T2;
    if (T2 < T1) {
        TL = T2;
        TU = T1;
        if (T1 - T2 < 5) TL = T2 - 10;
    }
    double T3 = 0;
    // On success the search has set XA and XB to the liquids at the three-phase temperature, so
    // diagram() may convert them only after this call.
    if (!thermo::FindThreePhaseT(st, P, TL, TU, T3, XA, XB, st.work.KValues, msg)) {
        Found = thermo::kFalse;
        return;
    }
    diagram();
    if (DiagramType == thermo::kXyIsobar) {
        double t = 0;
        short warn = 0;
        const double r = thermo::BubblePointT(st, P, x, t, y, warn, st.work.KValues, VL, VV);
        if (r > 1e-6) GapY1 = GapY2 = static_cast<float>(st.work.KValues[Comp2] * XDiag1);
    }
}

// Calculates no vapour pressure: it formats the values already in the work area, so those must
// have been computed for the same T before. A component at or above its critical temperature is
// left out of the text.
void PureVapourPressureLabel(const WorkbenchState& ws, double T, std::string& Text) {
    const thermo::MixtureData& mix = ws.thermo.mix;
    const std::vector<float>& P0 = ws.thermo.work.P0;
    const int c1 = ws.Component1Index, c2 = ws.Component2Index;
    const int n = mix.NumComponents;
    // P0 is indexed by component number from 1, so it needs at least n + 1 entries; otherwise the
    // label stays as it was.
    if (c1 < 1 || c2 < 1 || c1 > n || c2 > n || static_cast<int>(P0.size()) <= n) return;
    auto part = [&](int c) {
        const float p = P0[c];
        // Small pressures get more decimals so that they do not shrink to a few digits: up to
        // 9.999 kPa there may be eight, above that three.
        const char* pat = p <= 9.999f ? "#.0######" : "########.0##";
        return "p0," + common::PlainInt(c) + "/kPa = " + common::FormatPattern(p, pat);
    };
    const float Tf = static_cast<float>(T);
    const std::string s = common::FormatPattern(T - ws.TOutOffset, "####.00");
    // The first part replaces Text and the rest is appended. If component c1 is supercritical, the
    // heading is added to whatever the caller passed in, which CalcCurve has cleared.
    if (Tf < mix.CriticalTemperature[c1]) Text = part(c1);
    Text += "   Reinstoff-Dampfdrücke bei ";
    Text += ws.TOutOffset == 0 ? "T/K = " : "t/°C = ";
    Text += s;
    if (Tf < mix.CriticalTemperature[c2]) Text += "   " + part(c2);
}

// Computes both pure boiling points at P itself, by the equation of state or as the bubble point
// of a pure liquid, depending on the concept. It therefore overwrites the shared K-values under
// the activity concept, so results of an earlier bubble point must be used first.
void PureBoilingPointLabel(WorkbenchState& ws, double P, std::string& Text) {
    thermo::ThermoState& st = ws.thermo;
    const int n = st.mix.NumComponents;
    const int c1 = ws.Component1Index, c2 = ws.Component2Index;
    if (c1 < 1 || c2 < 1 || c1 > n || c2 > n) return;
    const std::string unit = ws.TOutOffset == 0 ? "/K = " : "/°C = ";
    auto boil = [&](int c) {
        if (st.models.PhiPhiConcept != 0) {
            double residual = 0;
            return thermo::EosPureSaturationTemperature(st, c, P, residual, 0.0);
        }
        std::vector<double> x(n + 1, 0.0), y(n + 1, 0.0);
        // A liquid of component c alone turns the mixture solver into a pure boiling-point
        // calculation.
        x[c] = 1;
        double t = 0, VL = 0, VV = 0;
        short warn = 0;
        return thermo::BubblePointT(st, P, x, t, y, warn, st.work.KValues, VL, VV);
    };
    const double t1 = boil(c1);
    // A boiling point that is zero, negative, infinite or NaN is left out instead of being
    // printed.
    if (t1 > 1e-6 && std::isfinite(t1))
        Text = "T0," + common::PlainInt(c1) + unit +
               common::FormatPattern(t1 - ws.TOutOffset, "####.0#") +
               "    Reinstoff-Siedetemperatur bei p/kPa = " + common::FormatPattern(P, "####.0#");
    const double t2 = boil(c2);
    if (t2 > 1e-6 && std::isfinite(t2))
        Text += "    T0," + common::PlainInt(c2) + unit +
                common::FormatPattern(t2 - ws.TOutOffset, "####.0#");
}

// Does two jobs: it returns the lower critical temperature and pressure of components 1 and 2, and
// it may show a hint. The branches use the two values to pick the start of their sweep, so they
// are set even when no message is shown.
void CriticalPointHint(const WorkbenchState& ws, int DiagramMode, wbcore::Dialogs* messages,
                       double& TcLow, double& PcLow) {
    const thermo::MixtureData& mix = ws.thermo.mix;
    if (mix.NumComponents < 2) {
        TcLow = PcLow = 0;
        return;
    }
    // Widening a float to double is exact, so callers can cast the result back and test it for
    // equality with a component's critical value.
    TcLow = mix.CriticalTemperature[1];
    if (static_cast<float>(TcLow) > mix.CriticalTemperature[2]) TcLow = mix.CriticalTemperature[2];
    PcLow = mix.CriticalPressure[1];
    if (static_cast<float>(PcLow) > mix.CriticalPressure[2]) PcLow = mix.CriticalPressure[2];
    const CoordWindowRec& w = ws.CoordinateWindow;
    auto inside = [&](double v) {
        const float f = static_cast<float>(v);
        return w.YMin <= f && f <= w.YMax;
    };
    const char* text = nullptr;
    // The ordinate is a temperature on an isobar and a pressure on an isotherm, so only the
    // matching critical value is tested, and only the temperature needs the output offset. The two
    // modes exclude each other, so at most one hint appears.
    if (TcLow > 1e-6 && DiagramMode == wbcore::kIsobar && inside(TcLow - ws.TOutOffset))
        text = "Tipp: Fügen Sie in das Diagramm zur Orientierung die Markierung T(cr) ein.)";
    if (PcLow > 1e-6 && DiagramMode == wbcore::kIsotherm && inside(PcLow))
        text = "Tipp: Fügen Sie in das Diagramm zur Orientierung die Markierung p(cr) ein.)";
    if (text && messages) messages->ShowMessage(MsgIcon::Exclamation, "Hinweis", text);
}

namespace {

// A window that cannot be swept is refused (Abort set) before any
// calculation; otherwise the sweep steps over it.
bool SweepableWindow(Ctx& c) {
    // A step count of zero or less falls back to 600, which also keeps the divisions below from
    // dividing by zero.
    const int steps = c.ws.CurveSteps > 0 ? c.ws.CurveSteps : 600;
    const std::string why = CheckCoordinateWindow(c.win, c.type, steps);
    if (!why.empty()) {
        c.Message(MsgIcon::Critical, kCannotRun, why);
        c.abort = thermo::kTrue;
        return false;
    }
    // The sweeps take their increments from here: a window from 0 to 1 with 600 steps gives about
    // 0.00167. The branches scale this further.
    c.stepX = (c.win.XMax - c.win.XMin) / static_cast<float>(steps);
    c.stepY = (c.win.YMax - c.win.YMin) / static_cast<float>(steps);
    return true;
}

// What the concept and the pure components allow: the densities come from
// the equation of state only; p-x, x-y (the codes up to x-y) and alpha at T
// need the pure properties at T, under the activity concept every vapour
// pressure. False (Abort set) when the curve is refused.
bool PureComponentsAllow(Ctx& c) {
    // The activity-coefficient solvers return no molar volumes: the density
    // diagrams would stay empty.
    if (thermo::DensityKind(c.type) && !c.PhiPhi()) {
        if (c.type != thermo::kDensityIsoster)
            c.ws.GapApplicable = thermo::kTrue;  // as the branch sets it
        c.Message(MsgIcon::Critical, kCannotRun,
                  "Dichten von Flüssigkeit und Dampf werden nur im Fugazitäts-Modell "
                  "berechnet.\r\nWechseln Sie zum Fugazitäts-Modell.");
        c.abort = thermo::kTrue;
        return false;
    }
    // The comparison depends on the numeric order of the diagram codes: a new kind with a code up
    // to kXyIsotherm would be checked here as well.
    if (!(c.type <= thermo::kXyIsotherm || c.type == thermo::kVolatilityIsotherm)) return true;
    short status = 0, warn = 0;
    thermo::SetPurePropsAtT(c.st, c.T, status, warn);
    const std::string above = AboveCritical(c.st.mix, c.T);
    // A failed pure property stops only the activity concept. The message names the supercritical
    // components if there are any, and otherwise points to the vapour-pressure equation.
    if (status != 0 && !c.PhiPhi()) {
        c.Message(MsgIcon::Critical, kCannotRun,
                  above.empty() ? "Fehler bei der Dampfdruckberechnung,\r\nevtl . "
                                  "Dampfdruckgleichung wechseln"
                                : "Für die Komponente(n) " + above +
                                      " ist T > T(cr).\r\nWechseln Sie zum "
                                      "Fugazitäts-Modell.");
        c.abort = thermo::kTrue;
        return false;
    }
    // The equation of state has both phases without a vapour pressure: the
    // curves end at the mixture's critical point.
    if (c.PhiPhi() && !above.empty()) {
        // The two values are not used here; the call is made for the hint it may show.
        double TcLow = 0, PcLow = 0;
        CriticalPointHint(c.ws, c.ws.DiagramMode, c.sink.Messages, TcLow, PcLow);
    }
    return true;
}

// The miscibility gap of the activity concept, whose ends the branches jump
// over. False when its vapour pressures fail (said; nothing is drawn).
bool LocateGap(Ctx& c) {
    // Under the equation of state no gap is searched, so the gap flag stays false as CalcCurve set
    // it.
    if (c.PhiPhi()) return true;
    short err = 0;
    Flag found = thermo::kFalse;
    // c.a and c.b are passed twice, so after the call they hold the gap ends in the diagram's
    // order and no longer the solver's fractions.
    FindMiscibilityGap(c.ws, c.type, c.ws.DiagramMode, found, c.c1, c.c2, c.a, c.b, c.a, c.b, c.gx1,
                       c.gx2, c.gy1, c.gy2, err);
    if (err == 1) {
        c.Message(MsgIcon::Critical, kCannotRun,
                  "Fehler bei der Dampfdruckberechnung,\r\nevtl . Dampfdruckgleichung "
                  "wechseln");
        return false;
    }
    c.ws.GapFound = found;
    if (found != 0) {
        // For a reversed pair c.a is often the larger end. With 0.8 and 0.3 the jump gets 0.3 as
        // low and 0.8 as high, whichever way the sweep runs.
        c.gapHigh = std::max(c.a, c.b);
        c.gapLow = std::min(c.a, c.b);
    }
    return true;
}

// The branch of the diagram type; false for a type without one.
bool ComputeBranch(Ctx& c, Series& s1, Series& s2) {
    // Each branch fills one or both series through the shared context, and the second stays unused
    // where only s1 is passed. A new diagram kind needs its case here, or it ends in the default.
    const int t = c.type;
    switch (t) {
        case thermo::kPxIsotherm:
            detail::CurvePX(c, s1, s2);
            break;
        case thermo::kXyIsotherm:
            detail::CurveXYIsotherm(c, s1);
            break;
        case thermo::kTxIsobar:
            detail::CurveTX(c, s1, s2);
            break;
        case thermo::kXyIsobar:
            detail::CurveXYIsobar(c, s1);
            break;
        case thermo::kVapourPressureIsoster:
            detail::CurveIsoster(c, s1);
            break;
        case thermo::kBinodalIsobar:
            detail::CurveBinodal(c, s1, s2);
            break;
        case thermo::kKValuesIsotherm:
        case thermo::kKValuesIsobar:
        case thermo::kVolatilityIsotherm:
        case thermo::kVolatilityIsobar:
            detail::CurveKAlpha(c, s1, s2);
            break;
        case thermo::kGammaIsotherm:
        case thermo::kLnGammaIsotherm:
        case thermo::kGammaIsobar:
        case thermo::kLnGammaIsobar:
            detail::CurveGamma(c, s1, s2);
            break;
        case thermo::kLnGammaRatio:
            detail::CurveGammaRatio(c, s1);
            break;
        case thermo::kMixingEnthalpy:
        case thermo::kExcessEntropyT:
            detail::CurveHS(c, s1);
            break;
        case thermo::kExcessCp:
            detail::CurveCp(c, s1);
            break;
        case thermo::kDensityIsotherm:
        case thermo::kDensityIsobar:
        case thermo::kDensityIsoster:
            detail::CurveDensity(c, s1, s2);
            break;
        default:
            // The Gibbs diagrams are recognised by a test instead of case labels. For any other
            // code the false result makes CalcCurve skip the check for values.
            if (!thermo::GibbsKind(t)) return false;
            detail::CurveGibbs(c, s1);
            break;
    }
    return true;
}

// An empty equilibrium curve of the equation of state is said, not drawn:
// false (Abort set) then.
bool EquilibriumFound(Ctx& c, const std::vector<CurvePointRec>& curve) {
    const int type = c.type;
    // Applies only to isothermal equilibrium curves of the equation of state. A curve holding just
    // its pure end points counts as empty, because those do not show that the mixture has an
    // equilibrium.
    if (!c.PhiPhi() ||
        !(thermo::IsothermPressureKind(type) || thermo::IsothermVolatilityKind(type)) ||
        HasMixturePoint(curve))
        return true;
    const double offset = c.ws.TOutOffset;
    const std::string above = AboveCritical(c.st.mix, c.T);
    std::string text = "Bei " + std::string(offset == 0 ? "T/K = " : "t/°C = ") +
                       common::FormatPattern(c.T - offset, "####.00") +
                       " ist kein Dampf-Flüssig-Gleichgewicht des Gemischs berechenbar.";
    if (!above.empty()) text += "\r\nFür die Komponente(n) " + above + " ist T > T(cr).";
    c.Message(MsgIcon::Critical, kCannotRun, text);
    c.abort = thermo::kTrue;
    return false;
}

// Whether a curve holds a value of the models: a point at a composition of
// the mixture (over the temperature any point). A binodal always counts: it
// has none where the liquids do not split.
bool CurveHasValues(int DiagramType, const std::vector<CurvePointRec>& Curve) {
    if (DiagramType == thermo::kBinodalIsobar) return true;
    // Over temperature the abscissa is no mole fraction, so the test for values between 0 and 1
    // would be meaningless. The point count in element 0 decides instead.
    if (thermo::IsosterKind(DiagramType)) return !Curve.empty() && Curve[0].X > 0;
    return HasMixturePoint(Curve);
}

// Curves of which the models give no value are said, not drawn: false
// (Abort set) then.
bool ValuesFound(Ctx& c, const std::vector<CurvePointRec>& curve1,
                 const std::vector<CurvePointRec>& curve2) {
    // One curve with values is enough, as several branches fill only the first series.
    if (CurveHasValues(c.type, curve1) || CurveHasValues(c.type, curve2)) return true;
    c.Message(MsgIcon::Critical, kCannotRun,
              "bei der Berechnung ist ein Fehler aufgetreten:\r\nDas Modell liefert bei diesen "
              "Bedingungen keine Werte; kein Punkt der Kurve ist berechenbar.");
    c.abort = thermo::kTrue;
    return false;
}

}  // namespace

void CalcCurve(WorkbenchState& ws, const CurveSink& sink, int DiagramType, double T, double P,
               float X2Fixed, std::vector<CurvePointRec>& Curve1,
               std::vector<CurvePointRec>& Curve2, std::vector<double>& X, int Comp1, int Comp2,
               Flag& OutsideWindow, Flag GapOption, float TLimit, float& GapX1, float& GapY1,
               float& GapX2, float& GapY2, float& GapVapour, std::string& Label, Flag& Abort) {
    thermo::ThermoState& st = ws.thermo;
    const int n = st.mix.NumComponents;
    // Both series write into the caller's vectors, so the checks after the branch can read Curve1
    // and Curve2 directly.
    Series s1(Curve1), s2(Curve2);
    Abort = thermo::kFalse;
    // The curve counts as outside until a branch finds a point in the window or clears the flag
    // itself.
    OutsideWindow = thermo::kTrue;
    Label.clear();
    ws.GapFound = thermo::kFalse;
    // The pair must be two different components within 1 to n, as these numbers index the
    // component arrays everywhere below.
    if (n < 2 || Comp1 < 1 || Comp2 < 1 || Comp1 > n || Comp2 > n || Comp1 == Comp2) {
        Abort = thermo::kTrue;
        return;
    }
    // Composition vectors are indexed from 1, hence the extra element. X is only enlarged, so a
    // longer vector of the caller keeps its length.
    if (static_cast<int>(X.size()) < n + 1) X.resize(n + 1, 0.0);
    st.work.VapourComposition.assign(n + 1, 0.0);

    // The values are matched to the members of Ctx by position, so a change in the order of its
    // members has to be repeated here. Results such as the label and the abort flag reach the
    // caller through this context.
    Ctx c{
        ws,        st,    sink,          DiagramType,         T,      P,     X2Fixed, X,     Comp1,
        Comp2,     n,     OutsideWindow, GapOption,           TLimit, GapX1, GapY1,   GapX2, GapY2,
        GapVapour, Label, Abort,         ws.CoordinateWindow, 0,      0,     0,       0,     0,
        0,         {}};
    c.sv.assign(n + 1, 0.0);
    // Comes before any calculation, because the step widths that the branches sweep with are set
    // in this call.
    if (!SweepableWindow(c)) return;
    bool branch = false;
    try {
        // The order matters: the pure properties at T are computed and checked first, then the gap
        // is located, and the branches use both. A refusal in the first call leaves the second one
        // unrun.
        if (!PureComponentsAllow(c) || !LocateGap(c)) return;
        branch = ComputeBranch(c, s1, s2);
    } catch (const std::exception& e) {
        c.Message(MsgIcon::Critical, "Meldung von CalcCurve", e.what());
        return;
    }
    // Branches that refuse or end early have set Abort and return before this.
    if (Abort != 0 || !EquilibriumFound(c, Curve1) || (branch && !ValuesFound(c, Curve1, Curve2)))
        return;
    // Reached only by a curve that passed the checks, so the status text never describes a refused
    // one. The callback is optional.
    if (sink.StatusText) sink.StatusText(Label);
}

}  // namespace wbdiag
