// Branches of the vapour-liquid curves: p-x, T-x, x-y, the mixture
// vapour-pressure curve, the liquid-liquid binodal, K-values and alpha.
#include <algorithm>

#include "common/numformat.h"
#include "thermo/eos/eos.h"
#include "thermo/properties/lle.h"
#include "thermo/properties/vapourpressure.h"
#include "thermo/solvers/solvers.h"
#include "workbench/diagrams/curve_internal.h"

namespace wbdiag::detail {

namespace {

using thermo::kFalse;
using thermo::kTrue;
using wbcore::MsgIcon;

// A bubble point that counts: a positive result and a positive K of Comp2
// (y2 = K2 x2 would otherwise put the dew curve on the axis).
bool GoodBubble(const Ctx& c, double r, double x2) {
    // A failed solver result of zero fails the first test. At x2 = 0 the K test is skipped,
    // because y2 = K2 x2 is zero whatever K is, so the pure end still counts. r may be a pressure
    // or a temperature.
    return r > 1e-6 && (x2 <= 0 || c.K(c.c2) > 0);
}

// Three-phase bubble point of the liquid x2 = xl, from the vapour start
// y1 = 0, y2 = 1 of the mixture's components 1 and 2; 0 when it fails.
double ThreePhaseP(Ctx& c, double xl) {
    // On return the liquid fractions and K-values still belong to xl. CurvePX and CurveXYIsotherm
    // rely on this and read the vapour fraction as K times x straight afterwards; another bubble
    // point in between would replace those K-values.
    c.SetX(xl);
    std::vector<double> y = c.Zeros();
    y[2] = 1;
    double VL, VV;
    const double p = c.BubbleP(c.T, 0, y, VL, VV);
    return GoodBubble(c, p, xl) ? p : 0;
}

// The same test at fixed pressure: the bubble temperature of the liquid xl, searched from the
// start value 0, or 0 when the result does not count. Callers read K of c2 right after it, before
// the next bubble point.
double ThreePhaseT(Ctx& c, double xl) {
    c.SetX(xl);
    double VL, VV;
    short warn = 0;
    const double t = c.BubbleT(c.P, 0, c.sv, warn, VL, VV);
    return GoodBubble(c, t, xl) ? t : 0;
}

// Replaces the label only when the search finds an azeotrope; otherwise the text already in
// c.label stays. CurveXYIsotherm passes mode 1 and CurveXYIsobar mode 2, and the fixed temperature
// and pressure come from the workbench state.
void AzeotropeLabel(Ctx& c, int mode) {
    double xAz = 0;
    short kind = 0, status = 0;
    thermo::MessageSink msg = [&](std::string_view title, std::string_view text) {
        c.Message(MsgIcon::Critical, title, text);
    };
    // The search runs on components 1 and 2 of the mixture and gives x of
    // component 2; the label names the fraction of the pair's second one.
    if (!((c.c1 == 1 && c.c2 == 2) || (c.c1 == 2 && c.c2 == 1))) return;
    if (!thermo::IsBinaerAzeotrop(c.st, mode, msg, c.ws.FixedTemperature, c.ws.FixedPressure, xAz,
                                  kind, status))
        return;
    // With xAz = 0.3 for component 2, the pair (1, 2) shows x(2) = 0.3000 and the pair (2, 1)
    // shows x(1) = 0.7000.
    const double x = c.c2 == 2 ? xAz : 1 - xAz;
    const std::string at =
        "x(" + common::PlainInt(c.c2) + ") = " + common::FormatPattern(x, "0.0000");
    // A liquid inside the miscibility gap splits: the pressure extremum of the
    // homogeneous liquid is no azeotrope there.
    if (c.GapFound() && c.gapLow < x && x < c.gapHigh)
        c.label = "kein homogenes Azeotrop: " + at + " liegt in der Mischungslücke";
    else
        c.label = std::string(kind != 0 ? "p-Maximum-Azeotrop, " : "p-Minimum-Azeotrop, ") + at;
}

// The end of an x-y curve: the two ends of the three-phase line (gy1 = gy2)
// where the gap is drawn, the pure end point e where that component is below
// its critical point, the points in order, the azeotrope label and header.
void FinishXY(Ctx& c, Series& s1, bool gapLine, double e, bool endBelowCritical,
              int azeotropeMode, int header) {
    // These points go in behind the swept ones, out of order in x, which is why the sort has to
    // follow before the curve is closed.
    if (gapLine) {
        s1.Add(c.Abs(c.gy1), c.Abs(c.gx1), 0);
        s1.Add(c.Abs(c.gy2), c.Abs(c.gx2), 0);
    }
    // For a pure component liquid and vapour have the same composition, so the point lies on the
    // diagonal at (0, 0) or (1, 1). At or above its critical temperature or pressure that
    // component has no such equilibrium and the curve stays open.
    if (endBelowCritical) s1.Add(e, e, 0);
    s1.Sort();
    s1.HeaderCount();
    AzeotropeLabel(c, azeotropeMode);
    s1.Header(header);
}

}  // namespace

// Sweeps the liquid fraction x2 and solves one bubble pressure per step. The liquid goes to s1 and
// the vapour K2 x2 to s2, both at the same pressure. Each result serves as the start for the next
// step, so the direction and spacing of the sweep affect convergence.
void CurvePX(Ctx& c, Series& s1, Series& s2) {
    const thermo::MixtureData& mix = c.st.mix;
    c.ws.GapApplicable = kTrue;
    PureVapourPressureLabel(c.ws, c.T, c.label);
    bool gapLine = false;
    if (c.GapFound()) {
        // One end of the gap is enough: both liquids on the three-phase line share one pressure
        // and one vapour, so gy1 and gy2 take the same value.
        const double p3 = ThreePhaseP(c, c.a);
        if (p3 > 0) {
            c.gy1 = c.gy2 = static_cast<float>(p3);
            // Must be read before the sweep starts, since the next bubble point overwrites the
            // K-values of the three-phase liquid.
            c.gvap = static_cast<float>(c.K(c.c2) * c.X[c.c2]);
            gapLine = true;
        }
    }
    // The sweep starts at the pure component with the higher critical temperature, the one more
    // likely to be subcritical at T. With Tc of 500 K for c1 and 400 K for c2, up is true and x2
    // runs from 0 to 1; at T = 450 K only that start has a pure bubble point.
    const bool up = mix.CriticalTemperature[c.c1] > mix.CriticalTemperature[c.c2];
    double step = up ? c.stepX : -c.stepX;
    if (c.PhiPhi()) step *= 0.5;
    const double s = up ? 0 : 1, e = up ? 1 : 0;
    const int endComp = up ? c.c2 : c.c1;
    // The jump is active only when the option is set and a gap exists. With the option off the
    // sweep runs straight through the gap and draws the homogeneous liquid there.
    GapJump gap{c.gapOption != 0 && c.GapFound(), static_cast<float>(c.gapLow),
                static_cast<float>(c.gapHigh), up};
    Sweep sw(s, e, step);
    int failures = 0;
    double pPrev = 0, y2 = s, lastX = -1;
    // Failures are counted over the whole sweep and not reset by a good point, so the fifth one
    // ends the curve even if good points lie between.
    for (long i = 0; i < sw.Size() && failures < 5; ++i) {
        float x2 = static_cast<float>(sw.At(i));
        if (!gap.Apply(x2)) continue;
        c.SetX(x2);
        double VL, VV;
        const double p = c.BubbleP(c.T, pPrev, c.Start(y2), VL, VV);
        pPrev = p;
        if (!GoodBubble(c, p, x2)) {
            ++failures;
            continue;
        }
        // Serves twice: as the dew-curve abscissa and as the vapour start of the next step. A
        // failed point leaves it at the last good value.
        y2 = c.K(c.c2) * c.X[c.c2];
        c.Hit(c.InY(p) && (c.InX(y2) || c.InX(x2)));
        // The vapour point is stored only when the liquid point was accepted, which keeps tie-line
        // partners together. lastX then tells whether the sweep reached the end.
        if (s1.Add(p, c.Abs(x2), c.T)) {
            s2.Add(p, c.Abs(y2), c.T);
            lastX = x2;
        }
    }
    if (!c.PhiPhi() && c.gapOption != 0 && c.GapFound() && gapLine) {
        s1.Add(c.gy1, c.Abs(c.gx1), c.T);
        s1.Add(c.gy2, c.Abs(c.gx2), c.T);
        s1.Sort();
    }
    // Pure end point where the sweep stopped short of it.
    if (c.T < mix.CriticalTemperature[endComp] && failures < 5 && lastX != e) {
        // Stays 0 when the pure parameters or the vapour pressure cannot be found, and then no end
        // point is added.
        double p0 = 0;
        if (c.PhiPhi()) {
            // The pure parameters at T have to be computed first, as the vapour-pressure solver
            // below takes the four values of the end component from this matrix.
            thermo::Matrix<double>& par = c.st.work.EosParamsAtT;
            if (thermo::PureEosParametersAtT(c.st, c.T, par) == 0) {
                double residual = 0;
                p0 = thermo::EosPureVapourPressure(c.st, endComp, c.T, 0, par(endComp, 1),
                                                   par(endComp, 2), par(endComp, 3),
                                                   par(endComp, 4), residual);
            }
        } else {
            short dev = 0;
            p0 = thermo::VapourPressure(c.st, endComp, c.T,
                                        thermo::CodeView(mix.P0EquationCode[endComp]), dev);
        }
        if (p0 > 0) {
            // At the pure end liquid and vapour coincide, so both curves get the same point and
            // meet there.
            s1.Add(p0, c.Abs(e), c.T);
            s2.Add(p0, c.Abs(e), c.T);
        }
    }
    if (c.gapOption != 0) {
        s1.Sort();
        s2.Sort();
    }
    s1.Header(-1);
    s2.Header(-1);
}

// Plots vapour fraction over liquid fraction at fixed T, with the pressure as third value. The
// curve starts on the diagonal at the pure component with the higher critical temperature, and
// FinishXY adds the other end, sorts and labels.
void CurveXYIsotherm(Ctx& c, Series& s1) {
    const thermo::MixtureData& mix = c.st.mix;
    c.ws.GapApplicable = kTrue;
    const bool up = mix.CriticalTemperature[c.c1] > mix.CriticalTemperature[c.c2];
    const double s = up ? 0 : 1, e = up ? 1 : 0;
    s1.Add(s, s, 0);
    const bool gapPts = c.gapOption != 0 && c.GapFound();
    bool gapLine = false;
    if (c.GapFound()) {
        if (ThreePhaseP(c, c.a) > 0) {
            // The vapour is computed from c.a because ThreePhaseP has just solved for that liquid.
            // The same vapour belongs to c.b, so the three-phase line is horizontal in the
            // diagram.
            c.gy1 = c.gy2 = static_cast<float>(c.K(c.c2) * c.a);
            gapLine = true;
            if (gapPts) {
                s1.Add(c.Abs(c.gy1), c.Abs(c.a), 0);
                s1.Add(c.Abs(c.gy1), c.Abs(c.b), 0);
            }
        }
    }
    GapJump gap{gapPts, static_cast<float>(c.gapLow), static_cast<float>(c.gapHigh), up};
    Sweep sw(s, e, up ? c.stepX : -c.stepX);
    int failures = 0;
    double pPrev = 0, y2 = s;
    for (long i = 0; i < sw.Size() && failures < 5; ++i) {
        float x2 = static_cast<float>(sw.At(i));
        if (!gap.Apply(x2)) continue;
        c.SetX(x2);
        double VL, VV;
        const double p = c.BubbleP(c.T, pPrev, c.Start(y2), VL, VV);
        pPrev = p;
        if (!GoodBubble(c, p, x2)) {
            ++failures;
            continue;
        }
        y2 = x2 * c.K(c.c2);
        // Points practically on the diagonal are left out: x2 = 0.5000 with y2 = 0.5004 is not
        // stored. This is no failure, and y2 still serves as start for the next step.
        if (std::fabs(y2 - x2) <= 0.0005) continue;
        c.Hit(c.InY(y2));
        s1.Add(c.Abs(y2), c.Abs(x2), p);
    }
    const int endComp = e == 1 ? c.c2 : c.c1;
    FinishXY(c, s1, gapPts && gapLine, e, c.T < mix.CriticalTemperature[endComp], 1, -2);
}

// Solves bubble temperatures along x2 at fixed pressure, liquid in s1 and vapour in s2. Unlike
// CurvePX it has no failure limit, so failed points leave holes and the sweep still runs to its
// end.
void CurveTX(Ctx& c, Series& s1, Series& s2) {
    thermo::ThermoState& st = c.st;
    const thermo::MixtureData& mix = st.mix;
    int range = 0;
    c.ws.GapApplicable = kTrue;
    PureBoilingPointLabel(c.ws, c.P, c.label);
    double TcLow = 0, PcLow = 0;
    CriticalPointHint(c.ws, c.ws.DiagramMode, c.sink.Messages, TcLow, PcLow);
    bool gapLine = false;
    if (c.GapFound()) {
        const double T3 = ThreePhaseT(c, c.a);
        if (T3 > 0) {
            c.gy1 = c.gy2 = static_cast<float>(T3);
            c.gx1 = static_cast<float>(c.a);
            c.gx2 = static_cast<float>(c.b);
            c.gvap = static_cast<float>(c.K(c.c2) * c.X[c.c2]);
            gapLine = true;
        }
    }
    bool down;
    if (!c.PhiPhi()) {
        short dev = 0, failed = 0;
        // The sweep starts at pure c2 if that component boils below the lower of the two critical
        // temperatures. With TcLow = 450 K and a boiling point of 370 K, down is true and x2 runs
        // from 1 to 0.
        const float Tb2 = thermo::SaturationT(
            st, c.c2, c.P, thermo::CodeView(mix.P0EquationCode[c.c2]), dev, failed);
        down = static_cast<float>(TcLow) > Tb2;
    } else {
        // The equation of state starts at the component with the higher critical pressure: with
        // 4000 kPa for c1 and 5000 kPa for c2 the sweep begins at x2 = 1. PcLow was copied from a
        // float, so the cast back compares exactly.
        down = static_cast<float>(PcLow) == mix.CriticalPressure[c.c1];
    }
    const bool gapOn = c.gapOption != 0 && c.GapFound();
    double step = down ? -c.stepX : c.stepX;
    if (gapOn) step *= 0.5;
    if (c.PhiPhi()) step *= 1.3;
    // The factors multiply. A window from 0 to 1 with 600 steps gives 1/600 times 0.4, about 1500
    // intervals; with the gap jump on it is half that step, about 3000.
    step = static_cast<float>(step * 0.4);
    const double s = down ? 1 : 0, e = down ? 0 : 1;
    GapJump gap{gapOn, static_cast<float>(c.gapLow), static_cast<float>(c.gapHigh), !down};
    Sweep sw(s, e, step);
    double tPrev = 0, y2 = s, lastX = -1;
    for (long i = 0; i < sw.Size(); ++i) {
        float x2 = static_cast<float>(sw.At(i));
        if (!gap.Apply(x2)) continue;
        c.SetX(x2);
        double VL, VV;
        short warn = 0;
        const double t = c.BubbleT(c.P, tPrev, c.Start(y2), warn, VL, VV);
        tPrev = t;
        // Only the largest warning is kept, so the user gets one message after the sweep instead
        // of one per point.
        range = std::max(range, std::abs(static_cast<int>(warn)));
        if (!GoodBubble(c, t, x2)) continue;
        y2 = c.K(c.c2) * c.X[c.c2];
        // The solver works in kelvin, and the offset is taken off only for the plotted value.
        // tPrev keeps the unshifted temperature, because it is the next start.
        const double td = t - c.ws.TOutOffset;
        c.Hit(c.InY(td) && (c.InX(y2) || c.InX(x2)));
        if (s1.Add(td, c.Abs(x2), c.P)) {
            s2.Add(td, c.Abs(y2), c.P);
            lastX = x2;
        }
    }
    if (lastX != e) {
        c.SetX(e);
        double VL, VV;
        short warn = 0;
        const double te = c.BubbleT(c.P, tPrev, c.sv, warn, VL, VV);
        // K is not tested here: at a pure end the vapour fraction is e itself and does not come
        // from K2 x2.
        if (te > 1e-6) {
            s1.Add(te - c.ws.TOutOffset, c.Abs(e), c.P);
            s2.Add(te - c.ws.TOutOffset, c.Abs(e), c.P);
        }
    }
    if (!c.PhiPhi() && range > 5)
        c.Message(MsgIcon::Exclamation, "Warnung",
                  "Berechnung teilweise außerhalb Gültigkeitsbereich einer Dampfdruckgleichung");
    if (gapOn && gapLine) {
        s1.Add(c.gy1 - c.ws.TOutOffset, c.Abs(c.gx1), 0);
        s1.Add(c.gy2 - c.ws.TOutOffset, c.Abs(c.gx2), 0);
        s1.Sort();
    }
    s1.Header(-2);
    s2.Header(-2);
}

// The isobaric counterpart of CurveXYIsotherm: bubble temperatures instead of pressures, and the
// start is chosen by critical pressure. The temperature goes in as the third value.
void CurveXYIsobar(Ctx& c, Series& s1) {
    const thermo::MixtureData& mix = c.st.mix;
    c.ws.GapApplicable = kTrue;
    double TcLow = 0, PcLow = 0;
    CriticalPointHint(c.ws, c.ws.DiagramMode, c.sink.Messages, TcLow, PcLow);
    const bool up = static_cast<float>(PcLow) != mix.CriticalPressure[c.c1];
    const double s = up ? 0 : 1, e = up ? 1 : 0;
    s1.Add(s, s, 0);
    double step = up ? c.stepX : -c.stepX;
    double tPrev = 0;
    bool gapLine = false;
    if (c.GapFound()) {
        const double T3 = ThreePhaseT(c, c.b);
        if (T3 > 0) {
            c.gy1 = c.gy2 = static_cast<float>(c.K(c.c2) * c.b);
            c.gx2 = static_cast<float>(c.b);
            c.gx1 = static_cast<float>(c.a);
            // The three-phase temperature is a better first start than 0, as it already belongs to
            // this mixture at this pressure.
            tPrev = T3;
            gapLine = true;
        }
        step *= 0.8;
    }
    const bool gapOn = c.gapOption != 0 && c.GapFound();
    GapJump gap{gapOn, static_cast<float>(c.gapLow), static_cast<float>(c.gapHigh), up};
    Sweep sw(s, e, static_cast<float>(step));
    int failures = 0;
    double y2 = s;
    for (long i = 0; i < sw.Size() && failures < 5; ++i) {
        float x2 = static_cast<float>(sw.At(i));
        if (!gap.Apply(x2)) continue;
        c.SetX(x2);
        double VL, VV;
        short warn = 0;
        const double t = c.BubbleT(c.P, tPrev, c.Start(y2), warn, VL, VV);
        tPrev = t;
        if (!GoodBubble(c, t, x2)) {
            ++failures;
            continue;
        }
        y2 = x2 * c.K(c.c2);
        c.Hit(c.InY(y2));
        s1.Add(c.Abs(y2), c.Abs(x2), t);
    }
    const int endComp = e == 1 ? c.c2 : c.c1;
    FinishXY(c, s1, gapOn && gapLine, e, c.P < mix.CriticalPressure[endComp], 2, -1);
}

// Follows the bubble pressure of one fixed liquid over temperature, from the window's left edge up
// to at most the highest critical temperature. Pressure and vapour of one step start the next.
void CurveIsoster(Ctx& c, Series& s1) {
    const thermo::MixtureData& mix = c.st.mix;
    // Components 1 and 2 of the mixture, whatever the diagram pair.
    c.X.assign(c.n + 1, 0.0);
    c.X[2] = c.X2Fixed;
    c.X[1] = 1 - c.X2Fixed;
    int failures = 0;
    double p = 0, pLast = 0, y2 = 0;
    Sweep sw(c.win.XMin + c.ws.TOutOffset, mix.TcMax, c.stepX);
    for (long i = 0; i < sw.Size(); ++i) {
        const double T = sw.At(i);
        if (c.PhiPhi()) {
            if (T >= mix.TcMax) break;
        } else {
            // An activity-concept liquid needs both pure vapour pressures, so the curve ends once
            // either component is above its critical temperature. The temperature rises along the
            // sweep, so no later point could count.
            const float tf = static_cast<float>(T);
            if (tf > mix.CriticalTemperature[1] || tf > mix.CriticalTemperature[2]) break;
        }
        // A window may begin below absolute zero: -300 °C with an offset of 273.15 gives T =
        // -26.85 K, which is skipped without counting as a failure.
        if (!(T > 1e-6)) {
            pLast = p;
            continue;
        }
        std::vector<double> y = c.Zeros();
        y[2] = y2;
        y[1] = 1 - y2;
        double VL, VV;
        p = c.BubbleP(T, p, y, VL, VV);
        if (p > 1e-6 && c.K(2) > 0) {
            // Only a rising pressure is stored. After 80 kPa a result of 79.9 kPa is dropped, yet
            // it still becomes the start of the next step and adds no failure.
            if (static_cast<float>(p) > static_cast<float>(pLast)) {
                y2 = c.K(2) * c.X[2];
                c.Hit(c.InY(p));
                s1.Add(p, T - c.ws.TOutOffset, c.X2Fixed);
                pLast = p;
            }
        } else {
            if (++failures >= 10) break;
            pLast = p;
        }
    }
    s1.Header(-5);
}

// Collects the two coexisting liquids over temperature, one in each series, and then appends the
// second series backwards to the first, so that s1 alone holds the whole outline.
void CurveBinodal(Ctx& c, Series& s1, Series& s2) {
    if (!c.GapFound()) {
        c.Message(MsgIcon::Information, "Hinweis", "keine Mischungslücke berechnet");
        c.abort = kTrue;
        return;
    }
    PureBoilingPointLabel(c.ws, c.P, c.label);
    const double off = c.ws.TOutOffset;
    // Five ordinate steps at a time: with 600 steps over the window height, a sweep over that same
    // height solves about 120 temperatures.
    Sweep sw(c.win.YMin + off, c.TLimit, 5.0 * c.stepY);
    double xa = 0, xb = 0;
    std::string msg;
    for (long i = 0; i < sw.Size(); ++i) {
        const double T = sw.At(i);
        if (thermo::CalcBinaryLLE(c.st, T, xa, xb, msg) == 0) continue;
        // Converts the solver's fraction of component 2 to the diagram's pair: xa = 0.2 stays 0.2
        // for (1, 2) and becomes 0.8 for (2, 1).
        const double ma = c.Abs((c.c1 - 1) - (c.c1 - c.c2) * xa);
        const double mb = c.Abs((c.c1 - 1) - (c.c1 - c.c2) * xb);
        if (s1.Add(T - off, ma, 0)) s2.Add(T - off, mb, 0);
    }
    // One closed line: up the first branch, down the second.
    const int cnt = s2.Count();
    const std::vector<CurvePointRec>& b = s2.Points();
    for (int i = 1; i <= cnt; ++i) {
        // Points are numbered from 1, so with three of them the order read is b[3], b[2], b[1],
        // from the highest temperature down.
        const CurvePointRec& q = b[cnt - i + 1];
        s1.Add(q.Y, q.X, q.Z);
    }
    // This branch makes no window test of its own, and CalcCurve presets the flag to true, so it
    // has to be cleared here.
    c.outside = kFalse;
    s1.HeaderCount();
}

// One loop for four diagrams: K-values or alpha, each at fixed T or fixed P. r holds the pressure
// in the first case and the temperature in the second, and feeds the next solve. K-values fill
// both series, alpha only s1.
void CurveKAlpha(Ctx& c, Series& s1, Series& s2) {
    const thermo::MixtureData& mix = c.st.mix;
    const int t = c.type;
    const bool iso = thermo::IsothermVolatilityKind(t);
    double TcLow = 0, PcLow = 0;
    bool up;
    if (iso) {
        up = mix.CriticalTemperature[c.c1] > mix.CriticalTemperature[c.c2];
    } else {
        CriticalPointHint(c.ws, c.ws.DiagramMode, c.sink.Messages, TcLow, PcLow);
        up = static_cast<float>(PcLow) != mix.CriticalPressure[c.c1];
    }
    double step = t == thermo::kVolatilityIsotherm ? 1.5 * c.stepX : c.stepX;
    step = static_cast<float>(up ? step : -step);
    const double s = up ? 0 : 1, e = up ? 1 : 0;
    double y2 = t == thermo::kKValuesIsotherm ? s : 0;
    double r = t == thermo::kVolatilityIsotherm ? c.P : 0;
    int failures = 0;
    double lastX = -1;
    Sweep sw(s, e, step);
    for (long i = 0; i < sw.Size(); ++i) {
        const float x2 = static_cast<float>(sw.At(i));
        c.SetX(x2);
        double VL, VV;
        short warn = 0;
        r = iso ? c.BubbleP(c.T, r, c.Start(y2), VL, VV)
                : c.BubbleT(c.P, r, c.Start(y2), warn, VL, VV);
        const double k1 = c.K(c.c1), k2 = c.K(c.c2);
        bool ok = r > 1e-6 && k1 > 0 && k2 > 0;
        // At fixed pressure a bubble temperature at or above the lower critical temperature is
        // rejected, even if the solver converged.
        if (!iso && !(r < TcLow)) ok = false;
        if (!ok) {
            // Only K-values at fixed T stop after five failures. The other three kinds skip a
            // failed point and go on to the end of the sweep.
            if (t == thermo::kKValuesIsotherm && ++failures >= 5) break;
            continue;
        }
        y2 = k2 * c.X[c.c2];
        if (t == thermo::kKValuesIsotherm || t == thermo::kKValuesIsobar) {
            c.Hit((t == thermo::kKValuesIsotherm && c.InY(k1)) || c.InY(k2));
            if (s1.Add(k1, c.Abs(x2), r)) {
                s2.Add(k2, c.Abs(x2), r);
                lastX = x2;
            }
        } else {
            // alpha of the mixture's components 1 and 2, whatever the pair.
            const double alpha = c.K(1) / c.K(2);
            c.Hit(c.InY(alpha));
            s1.Add(alpha, c.Abs(x2), r);
        }
    }
    // Closing point at pure Comp2 where an upward sweep stopped short of it.
    if (t == thermo::kKValuesIsotherm && c.win.XMax == 1.0f && !c.PhiPhi() && up && lastX != 1) {
        c.SetX(1);
        double VL, VV;
        const double p = c.BubbleP(c.T, 0, c.st.work.VapourComposition, VL, VV);
        // At x2 = 1 the K-value of c1 is its limit at infinite dilution. It exists although the
        // fraction of c1 is zero, so the curve can end on the axis.
        if (p > 1e-6 && c.K(c.c1) > 0 && c.K(c.c2) > 0 && s1.Add(c.K(c.c1), c.Abs(1), p))
            s2.Add(c.K(c.c2), c.Abs(1), p);
    }
    const float kind = iso ? -2 : -1;
    s1.Header(kind);
    if (t == thermo::kKValuesIsotherm || t == thermo::kKValuesIsobar) s2.Header(kind);
}

}  // namespace wbdiag::detail
