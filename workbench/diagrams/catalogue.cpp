// 2D and 3D diagram catalogue: titles, captions, curves per draw and the
// default axis ranges of every diagram type.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

#include "wbcore/modelnames.h"
#include "common/liquidmodels.h"
#include "common/vapourmodels.h"
#include "common/numformat.h"
#include "thermo/properties/excess.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/pureprops.h"
#include "thermo/properties/vapourpressure.h"
#include "thermo/solvers/diagramkinds.h"
#include "thermo/solvers/solvers.h"
#include "workbench/diagrams/diagrams.h"

namespace wbdiag {

namespace {

using thermo::kR;

// A usable range: finite and increasing.
bool GoodRange(float lo, float hi) { return std::isfinite(lo) && std::isfinite(hi) && hi > lo; }

// Narrows both ends to float before testing them, so two doubles that round to the same float
// count as an empty range. NaN, infinite, equal or reversed ends all select the fallback, which is
// stored without a test of its own. For example 0 and 1.1 * 0 give an empty range, and
// VolatilityRange then gets its 0 to 10.
void SetPair(DefaultScalesRec& s, int k, double lo, double hi, double fbLo, double fbHi) {
    const float a = static_cast<float>(lo), b = static_cast<float>(hi);
    if (GoodRange(a, b)) {
        s.Range[k] = {a, b};
    } else {
        s.Range[k] = {static_cast<float>(fbLo), static_cast<float>(fbHi)};
    }
}

// Picks the y caption by quantity and output unit. The quantity is used as a row index without a
// check, so callers must pass 0 to 5, and the row order has to stay in step with the literals in
// PropertyTexts. The unit goes through KnownFuncUnit before it selects a column.
std::string EnergyCaption(int quantity, int unit) {
    // quantity: 0 gE, 1 y, 2 delta(M)g, 3 delta(M)h, 4 T*sE, 5 cpE
    static const char* const k[6][3] = {
        {"gE/ (kJ/kmol) ", "(gE/R)/ K ", "gE/(R T)"},
        {"y/ (kJ/kmol) ", "(y/R)/ K ", "y/(R T)"},
        {"delta(M)g/ (kJ/kmol) ", "(delta(M)g/R)/ K", "delta(M)g/(R T)"},
        {"delta(M)h/ (kJ/kmol) ", "(delta(M)h/R)/ K", "delta(M)h/(R T)"},
        {"(T * sE)/ (kJ/kmol) ", "((T * sE)/R)/ K", "(T * sE)/(R T)"},
        {"cpE/(kJ/kmol/K) ", "(cpE/R) ", "(cpE/RT)/ (1/K) "},
    };
    return k[quantity][wbcore::KnownFuncUnit(unit)];
}

// Components are numbered from 1, so the vector holds n + 1 elements and element 0 stays unused.
// For n = 2 it has three elements, and x[2] is valid.
std::vector<double> Zeros(int n) {
    return std::vector<double>(static_cast<std::size_t>(n) + 1, 0.0);
}

// Bubble pressure of the liquid x at T. The vapour composition and the volumes are dropped, but
// the K-values stay behind in st.work.KValues, where VolatilityRange reads them right after the
// call.
double BubbleP(thermo::ThermoState& st, double T, const std::vector<double>& x) {
    std::vector<double> y = Zeros(st.mix.NumComponents);
    double VL = 0, VV = 0;
    return thermo::BubblePointP(st, T, x, 0.0, y, st.work.Gamma, st.work.VapourCorr,
                                st.work.KValues, VL, VV);
}

// Bubble temperature of the liquid x at P, with start handed to the solver as its initial T. The
// warning is dropped, so callers judge success by the returned value alone. Like BubbleP it leaves
// the K-values in st.work.
double BubbleT(thermo::ThermoState& st, double P, const std::vector<double>& x, double start) {
    std::vector<double> y = Zeros(st.mix.NumComponents);
    double VL = 0, VV = 0, T = start;
    short warn = 0;
    return thermo::BubblePointT(st, P, x, T, y, warn, st.work.KValues, VL, VV);
}

// gamma of both pair components at infinite dilution at Tg; false when the
// model fails or a coefficient has no logarithm.
bool GammaInf(thermo::ThermoState& st, double Tg, int i, int j, double& gi, double& gj) {
    // Two evaluations are needed, because a component is infinitely dilute only in the pure other
    // one: x_j = 1 yields gamma_i, and x_i = 1 yields gamma_j. The second call reuses
    // st.work.Gamma, so gi has to be copied out before it.
    const int n = st.mix.NumComponents;
    std::vector<double> x = Zeros(n);
    short s1 = 0, s2 = 0;
    x[i] = 0;
    x[j] = 1;
    thermo::CalcGamma(st, Tg, x, st.work.Gamma, s1);
    // A result vector too short for the component gives 0, which the gi > 0 test at the end turns
    // into a failure instead of a read past the end.
    gi = st.work.Gamma.size() > static_cast<std::size_t>(i) ? st.work.Gamma[i] : 0;
    x = Zeros(n);
    x[i] = 1;
    x[j] = 0;
    thermo::CalcGamma(st, Tg, x, st.work.Gamma, s2);
    gj = st.work.Gamma.size() > static_cast<std::size_t>(j) ? st.work.Gamma[j] : 0;
    // The callers take the logarithm of both values, so zero, negative, NaN and infinite
    // coefficients must all be refused here, even when both status codes are 0.
    return s1 == 0 && s2 == 0 && gi > 0 && gj > 0 && std::isfinite(gi) && std::isfinite(gj);
}

}  // namespace

// Names the thermodynamic model for the diagram titles. With PhiPhiConcept 0 the text joins the
// liquid and the vapour model, for instance " L: Wilson, V: Idealgas "; otherwise it joins the
// equation of state and the mixing rule. A liquid or vapour code without a case adds nothing, so
// the text can come out empty.
std::string ModelText(const WorkbenchState& ws) {
    const thermo::ModelState& m = ws.thermo.models;
    if (m.PhiPhiConcept == 0) {
        std::string s;
        switch (m.GEModel) {
            case common::kIdealLiquid:
                s = " L: ideale Mischung";
                break;
            case common::kWilson:
                s = " L: Wilson";
                break;
            case common::kNrtl:
                s = " L: NRTL";
                break;
            case common::kRedlichKister:
                s = " L: Redlich/Kister";
                break;
            case common::kUniquac:
                s = " L: UNIQUAC";
                break;
            case common::kModUnifac:
                s = " L: Mod. UNIFAC";
                break;
            case common::kUnifac:
                s = " L: UNIFAC";
                break;
            default:
                break;
        }
        switch (m.VapourModel) {
            case common::kIdealGas:
                s += ", V: Idealgas ";
                break;
            // Both virial variants share one text, so the title does not tell whether kij values
            // are in use.
            case common::kVirialWithoutKij:
            case common::kVirialWithKij:
                s += ", V: Virialgleichung ";
                break;
            case common::kVapourRedlichKwong:
                s += ", V: EOS Redlich/Kwong ";
                break;
            case common::kVapourSrk:
                s += ", V:EOS Soave/Redlich/Kwong ";
                break;
            default:
                break;
        }
        return s;
    }
    return std::string(wbcore::EosName(m.EosCode)) + ", MR: " +
           wbcore::MixingRuleName(m.MixingRuleCode);
}

namespace {

// What the titles and captions are made of: the model text in brackets, the
// temperature caption and the units of compositions and functions.
struct TitleParts {
    std::string bracket, tCap;
    bool mass = false, celsius = false;
    // The unit code as it stands in the workbench state; EnergyCaption maps it to a column of its
    // table.
    int funcUnit = 0;
};

// Title, captions and curves per draw of a diagram type, and what the
// diagram holds fixed where the type decides it.
struct DiagramTexts {
    // ShowDiagram2D presets x with the liquid fraction caption, so a type sets x only when its
    // axis shows something else or needs other wording.
    std::string title, x, y;
    int curves = 1;
    // Stays empty for types that can be drawn in more than one mode; ShowDiagram2D then leaves
    // ws.DiagramMode as it is.
    std::optional<int> mode;
};

// The phase-equilibrium kinds; the binodal and the density kinds also fix
// what the diagram holds. False for a type of another family.
bool EquilibriumTexts(int t, const TitleParts& p, DiagramTexts& d) {
    // A type of another family returns false with d untouched, which lets ShowDiagram2D hand the
    // same d to the next family.
    switch (t) {
        case thermo::kPxIsotherm:
            d.title = "Isothermes Phasendiagramm p - x " + p.bracket;
            d.x = p.mass ? "Massenbruch ksi" : "Molenbruch x";
            d.y = "p/kPa  ";
            d.curves = 2;
            return true;
        case thermo::kXyIsotherm:
        case thermo::kXyIsobar:
            d.title = std::string("Gleichgewichtskurve   ") +
                      (t == thermo::kXyIsotherm ? "(isotherm)  " : "(isobar)  ") + p.bracket;
            d.y = p.mass ? "Massenbruch ksi(V)" : "Molenbruch x(V)";
            return true;
        // The binodal shares title and axes with the T-x diagram, but it draws one curve per pass
        // instead of two and sets the diagram mode to 0.
        case thermo::kTxIsobar:
        case thermo::kBinodalIsobar:
            d.title = "Isobares Phasendiagramm T - x  " + p.bracket;
            d.x = p.mass ? "Massenbruch ksi " : "Molenbruch x   ";
            d.y = p.tCap;
            d.curves = t == thermo::kTxIsobar ? 2 : 1;
            if (t == thermo::kBinodalIsobar) d.mode = 0;
            return true;
        case thermo::kKValuesIsotherm:
        case thermo::kKValuesIsobar:
            d.title = std::string("Ki = xi(V)/xi(L) ") +
                      (t == thermo::kKValuesIsotherm ? "(isotherm) " : "(isobar) ") + p.bracket;
            d.y = "K";
            d.curves = 2;
            return true;
        case thermo::kVapourPressureIsoster:
            d.title = "Gemisch-Dampfdruckkurve (isoster) " + p.bracket;
            d.x = p.celsius ? "t/°C  " : "T/K ";
            d.y = "p/kPa  ";
            return true;
        case thermo::kVolatilityIsotherm:
        case thermo::kVolatilityIsobar:
            d.title = std::string(t == thermo::kVolatilityIsotherm
                                      ? "relative Flüchtigkeit alpha (isotherm) "
                                      : "relative Flüchtigkeit alpha (isobar) ") +
                      p.bracket;
            d.y = "alpha(1,2)";
            return true;
        // The density titles carry no model bracket, unlike the other phase-equilibrium titles.
        // Two curves are drawn, one for each phase, on a common axis.
        case thermo::kDensityIsotherm:
        case thermo::kDensityIsobar:
            d.title = std::string("Dichten im Phasengleichgewicht V - L") +
                      (t == thermo::kDensityIsotherm ? " (isotherm)" : " (isobar)");
            d.y = "rho(L), rhoV /(kg / m^3)";
            d.curves = 2;
            d.mode = t == thermo::kDensityIsotherm ? wbcore::kIsotherm : wbcore::kIsobar;
            return true;
        case thermo::kDensityIsoster:
            d.title = "Dichten im Phasengleichgewicht V - L (isoster)";
            d.x = p.tCap;
            d.y = "rho(L), rhoV /(kg / m^3)";
            d.curves = 2;
            d.mode = wbcore::kIsoster;
            return true;
        default:
            return false;
    }
}

// The activity coefficients and the excess and mixing functions with their
// derivatives; a type of no family keeps empty texts.
void PropertyTexts(const WorkbenchState& ws, int t, const TitleParts& p, DiagramTexts& d) {
    // The isotherm or isobar wording of the gamma and ln gamma titles follows ws.DiagramMode and
    // not the type. ActivityRanges gets its temperature by the same mode, so title and range agree
    // only if the mode is set before ShowDiagram2D runs.
    const bool isotherm = ws.DiagramMode == wbcore::kIsotherm;
    switch (t) {
        case thermo::kGammaIsotherm:
        case thermo::kGammaIsobar:
            d.title = std::string(isotherm ? "Aktivitätskoeffizienten  (isotherm)  "
                                           : "Aktivitätskoeffizienten  (isobar)  ") +
                      p.bracket;
            d.y = "f(i)  ";
            d.curves = 2;
            break;
        case thermo::kLnGammaIsotherm:
        case thermo::kLnGammaIsobar:
            d.title = std::string(isotherm ? "ln der Aktivitätskoeff. (isotherm)  "
                                           : "ln der Aktivitätskoeff. (isobar)  ");
            d.title += p.bracket;
            d.y = "ln f(i) ";
            d.curves = 2;
            break;
        case thermo::kLnGammaRatio:
            d.title =
                "Konsistenz von Akt.koeff.: ln(f2/f1) vs. x(i)  (Flächengleichheit !) "
                "(isotherm) " +
                p.bracket;
            d.y = "ln (f2 / f1)  ";
            break;
        case thermo::kMixingEnthalpy:
            d.title = "molare Mischungsenthalpie delta(M)h (isotherm)  " + p.bracket;
            d.y = EnergyCaption(3, p.funcUnit);
            break;
        case thermo::kExcessEntropyT:
            d.title = "molare Exzessentropie  T*sE (isotherm) " + p.bracket;
            d.y = EnergyCaption(4, p.funcUnit);
            break;
        case thermo::kExcessCp:
            d.title = "molare Exzesswärmekapazität cpE " + p.bracket;
            d.y = EnergyCaption(5, p.funcUnit);
            break;
        case thermo::kExcessGibbs:
            d.title = "molare Freie Exzessenthalpie gE (isotherm) " + p.bracket;
            d.y = EnergyCaption(0, p.funcUnit);
            break;
        case thermo::kMixingGibbs:
            d.title = "molare Freie Mischungsenthalpie delta(M)g (isotherm)  " + p.bracket;
            d.y = EnergyCaption(2, p.funcUnit);
            break;
        default:
            // The title is built from the derivative's order and relies on the numbering of the
            // kinds: derivative kinds above kMixingGibbs belong to delta(M)G, the others to gE.
            // Order 2 above that limit gives "y = 2. Ableit. delta(M)G nach x2 (isotherm) " and
            // the bracket. A type that is no derivative either keeps an empty title and y caption.
            if (thermo::DerivativeKind(t)) {
                d.title = "y = " + std::to_string(thermo::DerivativeOrder(t)) + ". Ableit. " +
                          (t > thermo::kMixingGibbs ? "delta(M)G" : "gE") + " nach x2 (isotherm) " +
                          p.bracket;
                d.y = EnergyCaption(1, p.funcUnit);
            }
            break;
    }
}

// The batch distillation's graphs and the consistency test. False for a
// type of another family.
bool ProgressTexts(const WorkbenchState& ws, int t, const TitleParts& p, DiagramTexts& d) {
    switch (t) {
        case thermo::kBatchTop:
        case thermo::kBatchBottom:
        case thermo::kBatchTemperatures:
            d.title = t == thermo::kBatchTop
                          ? "Kopfkonzentration als Funktion des Destillationsfortschritts"
                      : t == thermo::kBatchBottom
                          ? "Sumpfkonzentration als Funktion des Destillationsfortschritts"
                          : "Kopf- und Sumpftemperatur als Funktion des "
                            "Destillationsfortschritts";
            // A duration of 0 means that no real time is known, so the axis counts percent.
            // ComputeDefaultScales makes the same distinction and then ends the time axis at 100;
            // the two tests must stay alike.
            if (ws.BatchDuration != 0)
                d.x = t == thermo::kBatchTemperatures ? "Destillationszeit/h"
                                                      : "Destillationszeit / h";
            else
                d.x = "Prozent der Gesamt-Destillationszeit";
            if (t == thermo::kBatchTemperatures) {
                d.y = p.tCap;
                d.curves = 2;
            } else {
                d.y = p.mass ? "Massenbruch ksi" : "Molenbruch x(L)";
                // The concentration graphs draw one curve for each component of the mixture, so
                // the count is known only at run time. The temperature graph has a fixed two, top
                // and bottom.
                d.curves = ws.thermo.mix.NumComponents;
            }
            return true;
        case thermo::kConsistency:
            d.title = "Konsistenztest für experimentelle T-p-x(L)-x(V)-Daten";
            d.x = "Molenbruch x(L)";
            d.y = "x2(V)_exp - x2(V)_calc";
            d.curves = 0;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Prepares a 2D diagram: ranges first, then the window, then the texts. It overwrites
// ws.DefaultScales and ws.CoordinateWindow, so a window set earlier through SetCoordinateWindow is
// lost here. The status of the range calculation stays local; ranges that could not be computed
// show up as fallback values.
Diagram2DSpec ShowDiagram2D(WorkbenchState& ws, int DiagramType, BatchTRange batchT) {
    short status = 0;
    ComputeDefaultScales(ws, DiagramType, ws.FixedTemperature, ws.FixedPressure, ws.Component1Index,
                         ws.Component2Index, ws.DefaultScales, status, batchT);
    // Needs the slots that ComputeDefaultScales has just filled. In the other order the window
    // would show the ranges of an earlier diagram.
    SelectScales(DiagramType, ws.DefaultScales, ws.CoordinateWindow);

    TitleParts parts;
    parts.bracket = "(" + ModelText(ws) + ")";
    parts.mass = ws.CompositionBasis == wbcore::kMassFractions;
    // TOutOffset is subtracted from kelvin values for output, so any offset other than 0 is taken
    // to mean Celsius.
    parts.celsius = ws.TOutOffset != 0;
    parts.tCap = parts.celsius ? "t/°C " : "T/K ";
    parts.funcUnit = ws.FuncUnit;
    DiagramTexts d;
    d.x = parts.mass ? "Massenbruch ksi(L)" : "Molenbruch x(L)";
    // The first two families report whether they know the type, and the short-circuit stops at the
    // first that does. PropertyTexts reports nothing and therefore has to come last.
    if (!EquilibriumTexts(DiagramType, parts, d) && !ProgressTexts(ws, DiagramType, parts, d))
        PropertyTexts(ws, DiagramType, parts, d);
    // Written only after the ranges are done. Of the range calculations only the activity kinds
    // read DiagramMode, and none of the types that fix a mode is among the gamma kinds.
    if (d.mode) ws.DiagramMode = *d.mode;

    Diagram2DSpec spec;
    spec.Title = d.title;
    spec.XCaption = d.x;
    spec.YCaption = d.y;
    spec.CurvesPerDraw = d.curves;
    // Copied after the type had its chance to fix the mode, so the spec carries the mode that is
    // now in force.
    spec.DiagramMode = ws.DiagramMode;
    spec.CoordinateWindow = ws.CoordinateWindow;
    return spec;
}

namespace {

// The slots of DefaultScalesRec: the range each diagram family draws on.
enum ScaleSlot : int {
    // The numbers index DefaultScalesRec::Range directly. ComputeDefaultScales fills a slot and
    // SelectScales reads it, so a new diagram type needs the same slot in both.
    kSlotFraction = 0,        // x2, 0..1
    kSlotVapourFraction = 1,  // y2 of the x-y curves, 0..1
    kSlotPressure = 2,        // p of the isotherms
    kSlotTemperature = 3,     // T of the isobars and the density isoster (output unit)
    kSlotVapourT = 4,         // T and p of the vapour-pressure isoster
    kSlotVapourP = 5,
    kSlotEnergy = 6,        // gE, delta(M)h, T*sE
    kSlotGamma = 7,         // gamma
    kSlotLnGamma = 8,       // ln gamma
    kSlotLnGammaRatio = 9,  // ln(gamma2/gamma1)
    kSlotCpE = 10,          // cpE
    kSlotVolatility = 11,   // relative volatility, K-values
    kSlotMixingG = 12,      // delta(M)g
    kSlotDerivative = 13,   // derivatives of gE and delta(M)g by x2, but the second
    kSlotSecondDerivative = 14,
    kSlotBatchFraction = 15,  // batch distillation: fraction, T and time
    kSlotBatchT = 16,
    kSlotBatchTime = 17,
    kSlotConsistency = 18,  // consistency band of measured points
    kSlotDensity = 19,      // densities
};

// The pair and the points the ranges are computed at.
struct ScalePoint {
    // A reference, so even a const ScalePoint lets the solvers write into st.work. The range
    // functions depend on that for gamma, K-values and pure-component pressures.
    thermo::ThermoState& st;
    // i and j are different component numbers from 1 to n. ComputeDefaultScales checks this before
    // it builds the point, and the functions below index by them without a further test.
    int n, i, j;
    double T, P;
    std::vector<double> pure(int k) const {
        std::vector<double> x = Zeros(n);
        x[k] = 1;
        return x;
    }
    std::vector<double> mid() const {
        std::vector<double> x = Zeros(n);
        x[i] = 0.5;
        x[j] = 0.5;
        return x;
    }
    // x_i = 0.1 m, x_j = 1 - x_i.
    std::vector<double> tenth(int m) const {
        // Sets only the pair; further components stay at 0. For m = 3 the pair gets 0.3 and 0.7,
        // and x_j is formed as a difference so that the sum is 1.
        std::vector<double> x = Zeros(n);
        x[i] = 0.1 * m;
        x[j] = 1 - x[i];
        return x;
    }
};

// The bubble pressures of both pure components and of the equimolar mixture
// at T, with +-10 % of their span.
void PressureRange(const ScalePoint& at, DefaultScalesRec& Scales) {
    const thermo::MixtureData& mix = at.st.mix;
    double pA = BubbleP(at.st, at.T, at.pure(at.i));
    // Written as a negated comparison so that NaN is caught along with 0 and negative results. The
    // critical pressure stands in, since a pure component has no bubble pressure above its
    // critical point.
    if (!(pA > 0)) pA = mix.CriticalPressure[at.i];
    double pB = BubbleP(at.st, at.T, at.pure(at.j));
    if (!(pB > 0)) pB = mix.CriticalPressure[at.j];
    const double pM = BubbleP(at.st, at.T, at.mid());
    const double pmax = std::max({pA, pB, pM});
    double pmin = std::min(pA, pB);
    // With an azeotrope the mixture can lie outside the span of the pure components, so its
    // pressure may also lower the minimum. A failed calculation returning 0 must not do so, hence
    // the pM > 0 test.
    if (pM < pmin && pM > 0) pmin = pM;
    const double d = pmax - pmin;
    // With pure pressures of 100 and 40 and a mixture at 80 the span is 60, which gives 34 to 106.
    // The lower end is cut off at 0, and three equal pressures leave an empty range that falls
    // back to 0 to 200.
    SetPair(Scales, kSlotPressure, std::max(0.0, pmin - 0.1 * d), pmax + 0.1 * d, 0, 200);
}

// The bubble temperatures of both pure components and of the equimolar
// mixture at P: the lowest and the highest.
void BubbleTemperatures(const ScalePoint& at, double& Tmin, double& Tmax) {
    const thermo::MixtureData& mix = at.st.mix;
    double TA = BubbleT(at.st, at.P, at.pure(at.i), 0);
    // Results up to 1e-6 K, and NaN, count as unsolved; the critical temperature then serves as an
    // upper estimate of the boiling point.
    if (!(TA > 1e-6)) TA = mix.CriticalTemperature[at.i];
    double TB = BubbleT(at.st, at.P, at.pure(at.j), 0);
    if (!(TB > 1e-6)) TB = mix.CriticalTemperature[at.j];
    const double TM = BubbleT(at.st, at.P, at.mid(), 0);
    Tmax = std::max({TA, TB, TM});
    Tmin = std::min(TA, TB);
    // Only a solved mixture temperature may lower the minimum, for the same reason as in
    // PressureRange. The results stay in kelvin; the caller subtracts the output offset.
    if (TM < Tmin && TM > 0) Tmin = TM;
}

// The largest relative volatility (phi-phi: K-value of a component infinitely
// dilute in the other; gamma-phi: nine compositions at Talpha). The curve of
// alpha is K1/K2 of the mixture's components 1 and 2 whichever way the pair
// is shown, and so is its range; the K-values take the pair's order.
void VolatilityRange(const ScalePoint& pair, bool isotherm, bool phiPhi, double Talpha,
                     bool alpha12, DefaultScalesRec& Scales) {
    // Works on a copy, so that switching to components 1 and 2 for alpha does not disturb the pair
    // of the caller.
    ScalePoint at = pair;
    if (alpha12) {
        at.i = 1;
        at.j = 2;
    }
    thermo::ThermoState& st = at.st;
    double Max = 0;
    if (phiPhi) {
        std::vector<double> x = Zeros(at.n);
        x[2] = 1;
        // The bubble point is solved for its side effect: it fills KValues, which are read only
        // after a successful solution. Pure component 2 gives K1 at infinite dilution, and the
        // second pass with pure component 1 gives K2.
        if (isotherm ? BubbleP(st, at.T, x) > 0 : BubbleT(st, at.P, x, 0) > 1e-6)
            Max = st.work.KValues[1];
        x = Zeros(at.n);
        x[1] = 1;
        if (isotherm ? BubbleP(st, at.T, x) > 0 : BubbleT(st, at.P, x, 0) > 1e-6)
            Max = std::max(Max, st.work.KValues[2]);
    } else {
        short s = 0, w = 0;
        // Has to run before the loop, because P0 depends on temperature only and is used there
        // unchanged for all nine compositions.
        thermo::SetPurePropsAtT(st, Talpha, s, w);
        // Nine points x_i = 0.1 .. 0.9 by an integer counter.
        for (int m = 1; m <= 9; ++m) {
            std::vector<double> x = at.tenth(m);
            short gs = 0;
            thermo::CalcGamma(st, Talpha, x, st.work.Gamma, gs);
            // A composition the model cannot handle is skipped and the remaining ones still decide
            // the maximum.
            if (gs != 0) continue;
            const double den = st.work.P0[at.j] * st.work.Gamma[at.j];
            if (!(den > 0)) continue;
            // alpha is P0_i * gamma_i / (P0_j * gamma_j), without a vapour-phase correction.
            // Pressures of 100 and 50 with coefficients of 1.2 and 1.5 give 120 / 75 = 1.6.
            const double a = st.work.P0[at.i] * st.work.Gamma[at.i] / den;
            if (std::isfinite(a)) Max = std::max(Max, a);
        }
    }
    // A maximum of 1.6 gives 0 to 1.76. If nothing could be computed Max is still 0, the range is
    // empty and 0 to 10 is used.
    SetPair(Scales, kSlotVolatility, 0, 1.1 * Max, 0, 10);
}

// The vapour-pressure isoster: from Tc/2.5 of the higher-boiling side to the
// higher critical point.
void VapourPressureRanges(const ScalePoint& at, double off, DefaultScalesRec& Scales) {
    thermo::ThermoState& st = at.st;
    const thermo::MixtureData& mix = st.mix;
    const int i = at.i, j = at.j;
    const double Tcmax = std::max(mix.CriticalTemperature[i], mix.CriticalTemperature[j]);
    // For critical temperatures of 500 and 600 K the curve starts at 240 K. Both vapour pressures
    // are taken at this one temperature, and the smaller of them sets the lower end of the p axis.
    const double Tlow = Tcmax / 2.5;
    const double pcmax = std::max(mix.CriticalPressure[1], mix.CriticalPressure[2]);
    short d1 = 0, d2 = 0;
    const double pi =
        thermo::VapourPressure(st, i, Tlow, thermo::CodeView(mix.P0EquationCode[i]), d1);
    const double pj =
        thermo::VapourPressure(st, j, Tlow, thermo::CodeView(mix.P0EquationCode[j]), d2);
    const double plow = std::min(pi, pj);
    // The lower margin is a tenth of the span down to plow, so the result is negative, and cut to
    // 0, unless plow exceeds one eleventh of pcmax. The upper end lies 1 % above the critical
    // pressure to keep the end of the curve inside the frame.
    SetPair(Scales, kSlotVapourP, std::max(0.0, plow - 0.1 * (pcmax - plow)), 1.01 * pcmax, 0,
            5000);
    SetPair(Scales, kSlotVapourT, Tlow - off, Tcmax + 2 - off, 250 - off, 650 - off);
}

// gamma (8, 82), ln gamma (81, 83) and ln(gamma2/gamma1) (9) from the
// coefficients at infinite dilution.
void ActivityRanges(const ScalePoint& at, int Kind, bool isotherm, DefaultScalesRec& Scales) {
    double Tg = at.T;
    // On an isobar the temperature varies along the curve, so the boiling point of the equimolar
    // mixture at P stands for all of it. The logarithmic ratio is evaluated at T whatever the
    // mode.
    if (Kind != thermo::kLnGammaRatio && !isotherm) Tg = BubbleT(at.st, at.P, at.mid(), 0);
    double gi = 0, gj = 0;
    // An unsolved bubble point leaves Tg near 0, and the short-circuit then keeps the gamma model
    // from being called there. With ok false the preset limits below remain.
    const bool ok = Tg > 1e-6 && GammaInf(at.st, Tg, at.i, at.j, gi, gj);
    // Both values on the same side of the ideal mixture: from 0 up to the
    // larger, or from the smaller up to a little above 1.
    const auto sameSide = [](double a, double b, bool above, double& lo, double& hi) {
        // Coefficients of 2 and 3 give 0 to 3. Coefficients of 0.6 and 0.8 give 0.6 to 1.04, where
        // 0.04 is a tenth of the distance from the smaller value to 1.
        if (above) {
            lo = 0;
            hi = std::max(a, b);
        } else {
            lo = std::min(a, b);
            hi = 1 + 0.1 * (1 - lo);
        }
    };
    // The second test keeps the ln gamma kinds out of this branch; they have their own slot and
    // limits below.
    if (thermo::GammaKind(Kind) && !thermo::LnGammaKind(Kind)) {
        double lo = 0.5, hi = 1.5;
        // The product of the logarithms is positive only if both coefficients lie on the same side
        // of 1, so gi > 1 then speaks for both. Mixed deviations and nearly ideal mixtures keep
        // 0.5 to 1.5: two logarithms of 0.0005 give 2.5e-7, below the threshold.
        if (ok && std::log(gi) * std::log(gj) >= 1e-6) sameSide(gi, gj, gi > 1, lo, hi);
        SetPair(Scales, kSlotGamma, lo, hi, 0.5, 1.5);
    } else if (thermo::LnGammaKind(Kind)) {
        double lo = -0.05, hi = 0.05;
        if (ok) {
            const double Li = std::log(gi), Lj = std::log(gj);
            // The threshold is met by two logarithms of 0.1 each. Below it, or with opposite
            // signs, the narrow band of -0.05 to 0.05 stays.
            if (Li * Lj >= 0.01) sameSide(Li, Lj, Li > 0, lo, hi);
        }
        SetPair(Scales, kSlotLnGamma, lo, hi, -0.05, 0.05);
    } else {
        double lo = 0, hi = 0;
        if (ok) {
            // These are the two ends of the curve. Where j vanishes gamma_i is 1 and
            // ln(gamma_j/gamma_i) is ln gj; where i vanishes it is -ln gi. Coefficients gi = 2 and
            // gj = 3 give about -0.69 to 1.10.
            const double a = std::log(gj), b = -std::log(gi);
            lo = std::min(a, b);
            hi = std::max(a, b);
        }
        // An ideal mixture gives the empty range (0, 0).
        SetPair(Scales, kSlotLnGammaRatio, lo, hi, -0.05, 0.05);
    }
}

// delta(M)g over nine compositions, +-10 % of its span.
void MixingGRange(const ScalePoint& at, double fu, DefaultScalesRec& Scales, short& Status) {
    // Starting both at 0 keeps the zero line inside the range, which is the value at the two pure
    // ends that the nine points leave out.
    double mn = 0, mx = 0;
    for (int m = 1; m <= 9; ++m) {
        std::vector<double> x = at.tenth(m);
        double g = 0, h = 0, s = 0;
        thermo::CalcExcessFunctions(at.st, at.T, x, g, h, s, Status);
        const double v = g * fu;
        // Without this skip one infinite value would spoil the limits and force the fallback,
        // although the other points are usable.
        if (!std::isfinite(v)) continue;
        mn = std::min(mn, v);
        mx = std::max(mx, v);
    }
    const double d = mx - mn;
    // Values between -1500 and 0 give -1650 to 150. If every point is 0 or unusable the span is 0
    // and the fixed limits take over, converted by fu like the values.
    SetPair(Scales, kSlotMixingG, mn - 0.1 * d, mx + 0.1 * d, -2000 * fu, 500 * fu);
}

// gE, delta(M)h and T*sE from the equimolar mixture.
void EnergyRange(const ScalePoint& at, double fu, DefaultScalesRec& Scales, short& Status) {
    std::vector<double> x = at.mid();
    // Scaled at once, as is s below, so that the later comparisons are between values in the same
    // output unit.
    const double g = thermo::CalcGE(at.st, at.T, x, Status) * fu;
    double dmg = 0, h = 0, ts = 0;
    thermo::CalcExcessFunctions(at.st, at.T, x, dmg, h, ts, Status);
    const double s = ts * fu;
    double Max, Min;
    // For g = 1000 and s = -400 the limits before the margin are 1200 and -480; a positive s
    // leaves the lower limit at 0. A NaN fails this test, lands in the other branch and ends in
    // the fallback of SetPair.
    if (1.2 * g >= 0) {
        Max = 1.2 * g;
        Min = s < 0 ? 1.2 * s : 0;
    } else {
        // A negative gE is mirrored to leave room above the zero line as well. With g = -500 and s
        // = -800 the limits become 600 and -800.
        Max = -1.2 * g;
        Min = std::min(1.2 * g, s);
    }
    // The margin of 10 units keeps the range open even when gE and T*sE are both 0, so an ideal
    // mixture gets -10 to 10 times fu and not the fallback.
    SetPair(Scales, kSlotEnergy, Min - 10 * fu, Max + 10 * fu, -1000 * fu, 1000 * fu);
}

// Works from cpE of the equimolar mixture with 20 % added. A scaled value of 5 gives -2 to 7 for
// fu = 1, while -5 is mirrored and gives -7 to 7. The margin of 2 units keeps the range open at 0.
void CpERange(const ScalePoint& at, double fu, DefaultScalesRec& Scales, short& Status) {
    std::vector<double> x = at.mid();
    const double c = 1.2 * thermo::CalcExcessCp(at.st, at.T, x, Status) * fu;
    const double lo = c >= 0 ? 0 : c, hi = c >= 0 ? c : -c;
    SetPair(Scales, kSlotCpE, lo - 2 * fu, hi + 2 * fu, -10 * fu, 10 * fu);
}

}  // namespace

// Fills the two fraction slots and those the kind needs; the other slots keep what an earlier call
// left in them. Status is passed on only for the mixing, energy and cpE kinds and is otherwise
// left alone, so the caller has to initialise it. The solvers also change the work area of
// ws.thermo.
void ComputeDefaultScales(WorkbenchState& ws, int Kind, double T, double P, int Comp1, int Comp2,
                          DefaultScalesRec& Scales, short& Status, BatchTRange batchT) {
    thermo::ThermoState& st = ws.thermo;
    const thermo::MixtureData& mix = st.mix;
    const int n = mix.NumComponents;
    const double off = ws.TOutOffset;
    // A factor of 0 would make every scaled range empty, fallback included, so it is replaced by
    // 1.
    const double fu = ws.FuncUnitFactor != 0 ? ws.FuncUnitFactor : 1.0;
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    Scales.Range[kSlotFraction] = {0, 1};
    Scales.Range[kSlotVapourFraction] = {0, 1};
    const int i = Comp1, j = Comp2;
    // Without two different, existing components no range can be computed. Only the fraction slots
    // are fresh then, and the diagram uses whatever the other slots held before.
    if (n < 2 || i < 1 || j < 1 || i > n || j > n || i == j) return;
    const ScalePoint at{st, n, i, j, T, P};
    const int k = Kind;

    if (thermo::IsothermPressureKind(k)) {
        PressureRange(at, Scales);
        return;
    }
    if (thermo::IsobarTemperatureKind(k)) {
        double Tmin = 0, Tmax = 0;
        BubbleTemperatures(at, Tmin, Tmax);
        const double d = Tmax - Tmin;
        // Boiling points of 350 and 370 K give 348 to 372 K, which with an offset of 273.15
        // becomes 74.85 to 98.85.
        double lo = Tmin - 0.1 * d - off;
        // lo + off is the limit in kelvin again. A limit below absolute zero is raised to 0 K,
        // which is -off in the output unit.
        if (lo + off < 0) lo = -off;
        SetPair(Scales, kSlotTemperature, lo, Tmax + 0.1 * d - off, 250 - off, 450 - off);
        return;
    }
    if (thermo::IsobarVolatilityKind(k)) {
        // Isobaric: the volatility at the middle of the boiling range.
        double Tmin = 0, Tmax = 0;
        BubbleTemperatures(at, Tmin, Tmax);
        // The mean boiling temperature is used by the activity coefficient branch only; with an
        // equation of state the function solves its own bubble points at P.
        VolatilityRange(at, false, phiPhi, (Tmax + Tmin) / 2, k == thermo::kVolatilityIsobar,
                        Scales);
        return;
    }
    if (thermo::IsothermVolatilityKind(k)) {
        // Here the given temperature serves both model concepts, so no boiling range is needed
        // beforehand.
        VolatilityRange(at, true, phiPhi, T, k == thermo::kVolatilityIsotherm, Scales);
        return;
    }
    if (k == thermo::kVapourPressureIsoster) {
        VapourPressureRanges(at, off, Scales);
        return;
    }
    if (thermo::ActivityKind(k)) {
        // The mode and not the kind decides between T and a boiling point at P, as it does for the
        // titles.
        ActivityRanges(at, k, ws.DiagramMode == wbcore::kIsotherm, Scales);
        return;
    }
    if (k == thermo::kMixingGibbs) {
        MixingGRange(at, fu, Scales, Status);
        return;
    }
    if (thermo::EnergyKind(k)) {
        EnergyRange(at, fu, Scales, Status);
        return;
    }
    if (k == thermo::kExcessCp) {
        CpERange(at, fu, Scales, Status);
        return;
    }
    if (thermo::BatchKind(k)) {
        // The temperatures come from the caller's batch run and are widened by 1 at each end.
        // Fractions get fixed limits slightly beyond 0 and 1, so that curves running along either
        // limit stay visible.
        if (k == thermo::kBatchTemperatures)
            SetPair(Scales, kSlotBatchT, batchT.Min - 1, batchT.Max + 1, 0, 100);
        else
            Scales.Range[kSlotBatchFraction] = {-0.01f, 1.01f};
        // Needed for each batch kind, since all of them have time on the x axis. Without a
        // duration the axis runs to 100, matching the percent caption.
        SetPair(Scales, kSlotBatchTime, 0, ws.BatchDuration != 0 ? ws.BatchDuration : 100, 0, 100);
        return;
    }
    switch (k) {
        case thermo::kConsistency:
            Scales.Range[kSlotConsistency] = {-0.051f, 0.051f};
            return;
        case thermo::kDensityIsotherm:
        case thermo::kDensityIsobar:
            // A fixed range with no solver call; the start below 0 keeps the low vapour densities
            // clear of the frame.
            Scales.Range[kSlotDensity] = {-10, 1000};
            return;
        case thermo::kDensityIsoster: {
            // The higher melting point is the lower limit, so the axis begins where neither of the
            // two components is below its own melting point.
            const double Tm =
                std::max(mix.ComponentInfo[1].MeltingPoint, mix.ComponentInfo[2].MeltingPoint);
            SetPair(Scales, kSlotTemperature, Tm - off, mix.TcMax + 10 - off, 250 - off, 650 - off);
            Scales.Range[kSlotDensity] = {-10, 1000};
            return;
        }
        default:
            break;
    }
    if (thermo::DerivativeKind(k)) {
        // Derivatives get fixed symmetric limits that only follow the output unit; nothing is
        // evaluated. With fu = 0.5 a first derivative runs from -2500 to 2500.
        if (thermo::DerivativeOrder(k) == 2)
            SetPair(Scales, kSlotSecondDerivative, -90000 * fu, 90000 * fu, -90000, 90000);
        else
            SetPair(Scales, kSlotDerivative, -5000 * fu, 5000 * fu, -5000, 5000);
    }
}

// Copies the slots for the kind into the axis window without computing or checking anything. The
// slots must already hold the ranges for this same kind, since stale ones look no different here.
void SelectScales(int Kind, const DefaultScalesRec& Scales, CoordWindowRec& Axes) {
    auto xy = [&](int px, int py) {
        Axes.XMin = Scales.Range[px].Min;
        Axes.XMax = Scales.Range[px].Max;
        // A negative y slot means that the kind is unknown. The y limits then stay as they were,
        // while x is still set to the fraction range.
        if (py >= 0) {
            Axes.YMin = Scales.Range[py].Min;
            Axes.YMax = Scales.Range[py].Max;
        }
    };
    const int k = Kind;
    int py = -1, px = kSlotFraction;
    switch (k) {
        case thermo::kPxIsotherm:
            py = kSlotPressure;
            break;
        case thermo::kXyIsotherm:
        case thermo::kXyIsobar:
            py = kSlotVapourFraction;
            break;
        case thermo::kTxIsobar:
        case thermo::kBinodalIsobar:
            py = kSlotTemperature;
            break;
        // K-values and relative volatility share one slot, because VolatilityRange computes the
        // limits of both.
        case thermo::kKValuesIsotherm:
        case thermo::kVolatilityIsotherm:
        case thermo::kVolatilityIsobar:
        case thermo::kKValuesIsobar:
            py = kSlotVolatility;
            break;
        case thermo::kVapourPressureIsoster:
            px = kSlotVapourT;
            py = kSlotVapourP;
            break;
        case thermo::kGammaIsotherm:
        case thermo::kGammaIsobar:
            py = kSlotGamma;
            break;
        case thermo::kLnGammaIsotherm:
        case thermo::kLnGammaIsobar:
            py = kSlotLnGamma;
            break;
        case thermo::kLnGammaRatio:
            py = kSlotLnGammaRatio;
            break;
        case thermo::kMixingEnthalpy:
        case thermo::kExcessEntropyT:
        case thermo::kExcessGibbs:
            py = kSlotEnergy;
            break;
        case thermo::kExcessCp:
            py = kSlotCpE;
            break;
        case thermo::kMixingGibbs:
            py = kSlotMixingG;
            break;
        case thermo::kDensityIsotherm:
        case thermo::kDensityIsobar:
            py = kSlotDensity;
            break;
        // The only density diagram with temperature on the x axis. The slot is the one the isobars
        // use for y, already in the output unit.
        case thermo::kDensityIsoster:
            px = kSlotTemperature;
            py = kSlotDensity;
            break;
        case thermo::kBatchTop:
        case thermo::kBatchBottom:
            px = kSlotBatchTime;
            py = kSlotBatchFraction;
            break;
        case thermo::kBatchTemperatures:
            px = kSlotBatchTime;
            py = kSlotBatchT;
            break;
        case thermo::kConsistency:
            py = kSlotConsistency;
            break;
        default:
            if (thermo::DerivativeKind(k))
                py = thermo::DerivativeOrder(k) == 2 ? kSlotSecondDerivative : kSlotDerivative;
            break;
    }
    xy(px, py);
}

// --- 3D --------------------------------------------------------------------------

void ComputeDefault3DScales(WorkbenchState& ws) {
    thermo::ThermoState& st = ws.thermo;
    const thermo::MixtureData& mix = st.mix;
    // Written in place, so the results stay in the workbench state after the call. Temperatures
    // are stored in the output unit and need the offset added back before they go to a solver.
    wbcore::Default3DScalesRec& d = ws.Default3DScales;
    const double off = ws.TOutOffset;
    const int n = mix.NumComponents;
    // Leaves the earlier 3D ranges as they are, since components 1 and 2 are read without a
    // further test below.
    if (n < 2) return;
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    const float tc1 = mix.CriticalTemperature[1], tc2 = mix.CriticalTemperature[2];
    const float pc1 = mix.CriticalPressure[1], pc2 = mix.CriticalPressure[2];
    // The stored data as the decimals they stand for: 1.25 x 278.68 K is
    // 348.35 K, not 348.34999 K.
    const double Tc = common::DecimalValue(phiPhi ? std::max(tc1, tc2) : std::min(tc1, tc2));
    // An equation of state covers both phases up to the critical region, so the larger critical
    // value sets the scale. With activity coefficients the smaller one is taken, which keeps the
    // surface below the critical points of both components.
    const double pc = common::DecimalValue(phiPhi ? std::max(pc1, pc2) : std::min(pc1, pc2));
    const double Tm = common::DecimalValue(
        std::max(mix.ComponentInfo[1].MeltingPoint, mix.ComponentInfo[2].MeltingPoint));
    d.TMin = static_cast<float>(1.25 * Tm - off);
    // A melting point of 278.68 K and a critical temperature of 508 K give 348.35 to 381 K. A high
    // melting point can push the lower limit past the upper one, which the test below catches.
    d.TMax = static_cast<float>(0.75 * Tc - off);
    // Missing critical data: a fixed temperature span above the lower limit.
    if (!GoodRange(d.TMin, d.TMax)) d.TMax = static_cast<float>(d.TMin + 200);
    // A critical pressure of 5000 gives 100 to 500. Missing data, with pc = 0, gives an empty
    // range and leads to 10 to 500.
    d.PMin = static_cast<float>(0.02 * pc);
    d.PMax = static_cast<float>(0.1 * pc);
    if (!GoodRange(d.PMin, d.PMax)) {
        d.PMin = 10;
        d.PMax = 500;
    }
    d.X2Min = 0;
    d.X2Max = 1;
    d.Y2Min = 0;
    d.Y2Max = 1;
    std::vector<double> x = Zeros(n);
    x[1] = 0.5;
    x[2] = 0.5;
    switch (ws.Diagram3DType) {
        case thermo::k3DPressure: {
            // The limits start from the estimates above, and each end is replaced only if its own
            // bubble pressure was found. One failed end therefore does not discard the other.
            float lo = d.PMin, hi = d.PMax;
            for (int e = 0; e < 2; ++e) {
                // The first pass takes the lower temperature and the second the upper one, both
                // turned back into kelvin.
                const double T = (e == 0 ? d.TMin : d.TMax) + off;
                short s = 0, w = 0;
                // Has to precede the bubble pressure in each pass, since the pure-component
                // properties depend on the temperature that has just changed.
                thermo::SetPurePropsAtT(st, T, s, w);
                std::vector<double> y = Zeros(n);
                y[2] = 1;
                double VL = 0, VV = 0;
                const double p = thermo::BubblePointP(st, T, x, 0.0, y, st.work.Gamma,
                                                      st.work.VapourCorr, st.work.KValues, VL, VV);
                if (p > 0 && std::isfinite(p)) (e == 0 ? lo : hi) = static_cast<float>(p);
            }
            // Both ends are taken over together and only if they still increase. A computed end
            // beside an estimated one may be out of order, and the estimates then stay.
            if (GoodRange(lo, hi)) {
                d.PMin = lo;
                d.PMax = hi;
            }
            break;
        }
        case thermo::k3DTemperature: {
            float lo = d.TMin, hi = d.TMax;
            for (int e = 0; e < 2; ++e) {
                // The reverse of the pressure case: the pressure estimates are kept as the y axis,
                // and boiling temperatures at both of them replace the temperature estimates. The
                // solver's kelvin result is turned into the output unit before it is stored.
                const double t = BubbleT(st, e == 0 ? d.PMin : d.PMax, x, 0);
                if (t > 0 && std::isfinite(t)) (e == 0 ? lo : hi) = static_cast<float>(t - off);
            }
            if (GoodRange(lo, hi)) {
                d.TMin = lo;
                d.TMax = hi;
            }
            break;
        }
        case thermo::k3DExcessGibbs:
        case thermo::k3DMixingGibbs:
        case thermo::k3DMixingEnthalpy:
        case thermo::k3DExcessEntropyT:
            // The energy surfaces get no computed z range; the two kNoZLimit values pass through
            // Select3DScales into the z limits.
            d.EMin = -kNoZLimit;
            d.EMax = kNoZLimit;
            break;
        // The vapour composition surfaces need nothing more, because their z range of 0 to 1 and
        // their T or p axis are set above.
        default:
            break;
    }
}

// Assigns the stored ranges to the axes of the chosen surface, with x2 along x for each valid
// kind. An invalid kind returns before anything is written, so Limits keeps its earlier contents.
// ComputeDefault3DScales must have run for the same kind.
void Select3DScales(int Kind, const wbcore::Default3DScalesRec& Scales, SurfaceLimits& Limits) {
    const wbcore::Default3DScalesRec& d = Scales;
    if (!thermo::Valid3DKind(Kind)) return;
    Limits.XMin = d.X2Min;
    Limits.XMax = d.X2Max;
    auto set = [&](float y0, float y1, float z0, float z1) {
        Limits.YMin = y0;
        Limits.YMax = y1;
        Limits.ZMin = z0;
        Limits.ZMax = z1;
    };
    switch (Kind) {
        case thermo::k3DPressure:
            set(d.TMin, d.TMax, d.PMin, d.PMax);
            break;
        case thermo::k3DTemperature:
            set(d.PMin, d.PMax, d.TMin, d.TMax);
            break;
        case thermo::k3DVapourAtT:
            set(d.TMin, d.TMax, d.Y2Min, d.Y2Max);
            break;
        case thermo::k3DVapourAtP:
            set(d.PMin, d.PMax, d.Y2Min, d.Y2Max);
            break;
        // Valid kinds without a case of their own are drawn over temperature with the energy
        // limits as z.
        default:
            set(d.TMin, d.TMax, d.EMin, d.EMax);
            break;
    }
}

// Recomputes the 3D ranges first, because Select3DScales at the end only copies them. A kind
// without a case keeps the frame's initial title and its initial y and z captions.
Diagram3DFrame ShowDiagram3D(WorkbenchState& ws) {
    ComputeDefault3DScales(ws);
    Diagram3DFrame f;
    const bool mass = ws.CompositionBasis == wbcore::kMassFractions;
    f.XCaption = mass ? "Massenbruch ksi2(L)" : "Molenbruch x2(L)";
    const std::string tCap = ws.TOutOffset != 0 ? "t/°C " : "T/K ";
    const std::string vCap = mass ? "Massenbruch ksi2(V)" : "Molenbruch x2(V)";
    // Used as the column index of kE, so the raw unit code must be mapped first, as EnergyCaption
    // does for the 2D table.
    const int u = wbcore::KnownFuncUnit(ws.FuncUnit);
    static const char* const kE[4][3] = {
        {"gE/ (kJ/kmol) ", "(gE/R)/ K ", "gE/(R T)"},
        {"gM/ (kJ/kmol) ", "(gM/R)/ K ", "gM/(R T)"},
        {"hE/ (kJ/kmol) ", "(hE/R)/ K ", "hE/(R T)"},
        {"(T*sE)/ (kJ/kmol) ", "(T*sE/R)/ K ", "T*sE/(R T)"},
    };
    auto set = [&](const std::string& t, const std::string& y, const std::string& z) {
        f.Title = t;
        f.YCaption = y;
        f.ZCaption = z;
    };
    switch (ws.Diagram3DType) {
        case thermo::k3DPressure:
            set("p = Fu(x2(L), T)", tCap, "p /kPa");
            break;
        case thermo::k3DTemperature:
            set("T = Fu(x2(L), p)", "p/kPa", tCap);
            break;
        case thermo::k3DVapourAtT:
            set("Gleichgewichtsdiagramm", tCap, vCap);
            break;
        case thermo::k3DVapourAtP:
            set("Gleichgewichtsdiagramm", "p/kPa", vCap);
            break;
        case thermo::k3DExcessGibbs:
            set("Freie Exzessenthalpie", tCap, kE[0][u]);
            break;
        case thermo::k3DMixingGibbs:
            set("Freie Mischungsenthalpie", tCap, kE[1][u]);
            break;
        case thermo::k3DMixingEnthalpy:
            set("Mischungsenthalpie", tCap, kE[2][u]);
            break;
        case thermo::k3DExcessEntropyT:
            set("Exzessentropie T*sE", tCap, kE[3][u]);
            break;
        default:
            break;
    }
    Select3DScales(ws.Diagram3DType, ws.Default3DScales, f.Limits);
    return f;
}

// --- Coordinate window -----------------------------------------------------------

std::string CheckCoordinateWindow(const CoordWindowRec& Win, int DiagramType, int CurveSteps) {
    // Without a positive step count 600 is assumed, which also rules out a division by zero below.
    const int steps = CurveSteps > 0 ? CurveSteps : 600;
    auto usable = [&](float lo, float hi) {
        if (!GoodRange(lo, hi)) return false;
        const double w = static_cast<double>(hi) - lo;
        // The resolution of a float grows with its magnitude, so the larger end sets the scale,
        // with 1 as the least. Around 0 to 1 and with 600 steps the window must be wider than
        // about 0.00029; at values near 1000 it must be a thousand times wider.
        const double scale = std::max({1.0, std::fabs(double(lo)), std::fabs(double(hi))});
        // One step must move a 32-bit value by several units of its last place.
        return w / steps > 4.0 * FLT_EPSILON * scale;
    };
    if (!usable(Win.XMin, Win.XMax) || !usable(Win.YMin, Win.YMax))
        return "Das Koordinatenfenster ist leer oder zu schmal.";
    const int t = DiagramType;
    // These kinds have temperature, time or percent on the x axis. The others plot a fraction
    // there, so the limits 0 and 1 apply to them, both ends included.
    const bool timeOrT = thermo::IsosterKind(t) || thermo::BatchKind(t);
    if (!timeOrT && (Win.XMin < 0 || Win.XMax > 1))
        return "Die Zusammensetzung muss zwischen 0 und 1 liegen.";
    // An empty text means that the window is accepted; SetCoordinateWindow relies on this.
    return {};
}

// Stores the window only if it passes the check, otherwise the current one stays and the reason is
// returned as text. The check uses the diagram type and step count in ws, so both must be up to
// date before the call.
std::string SetCoordinateWindow(WorkbenchState& ws, const CoordWindowRec& Win) {
    std::string why = CheckCoordinateWindow(Win, ws.DiagramType, ws.CurveSteps);
    if (why.empty()) ws.CoordinateWindow = Win;
    return why;
}

}  // namespace wbdiag
