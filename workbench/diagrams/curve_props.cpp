// Branches of the liquid-property curves: activity coefficients, ln(f2/f1),
// gE and delta(M)g with their x2-derivatives, hE, T*sE, cpE, and the
// densities of the coexisting phases.
#include <algorithm>

#include "common/liquidmodels.h"
#include "common/numformat.h"
#include "thermo/eos/eos.h"
#include "thermo/properties/excess.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/gm_deriv.h"
#include "thermo/properties/pureprops.h"
#include "thermo/solvers/solvers.h"
#include "workbench/diagrams/curve_internal.h"

namespace wbdiag::detail {

namespace {

using thermo::kFalse;
using thermo::kR;
using thermo::kTrue;
using wbcore::MsgIcon;

// gamma of the liquid X at T into Gamma; false when the model failed or a
// coefficient of the pair is not a positive finite number.
bool Gammas(Ctx& c, double T, double& g1, double& g2) {
    short status = 0;
    if (!(T > 1e-6)) return false;
    thermo::CalcGamma(c.st, T, c.X, c.st.work.Gamma, status);
    const std::vector<double>& g = c.st.work.Gamma;
    if (status != 0 || static_cast<int>(g.size()) <= std::max(c.c1, c.c2)) return false;
    g1 = g[c.c1];
    g2 = g[c.c2];
    return g1 > 0 && g2 > 0 && std::isfinite(g1) && std::isfinite(g2);
}

}  // namespace

void CurveGamma(Ctx& c, Series& s1, Series& s2) {
    const int t = c.type;
    const bool lnForm = thermo::LnGammaKind(t);
    // The isobar types are computed at P whatever the session's mode.
    const bool isobarType = t == thermo::kGammaIsobar || t == thermo::kLnGammaIsobar;
    if (isobarType) {
        double TcLow = 0, PcLow = 0;
        CriticalPointHint(c.ws, wbcore::kIsobar, c.sink.Messages, TcLow, PcLow);
    }
    const bool iso = !isobarType && c.ws.DiagramMode == wbcore::kIsotherm;
    auto value = [&](double g) { return lnForm ? std::log(g) : g; };

    // Infinite-dilution values; a failed one is left out of the label.
    double inf[2] = {0, 0};
    bool infOk[2] = {false, false};
    for (int e = 0; e < 2; ++e) {
        c.SetX(e == 0 ? 1 : 0);
        double Tg = c.T;
        if (!iso) {
            double VL, VV;
            short warn = 0;
            Tg = c.BubbleT(c.P, 0, c.sv, warn, VL, VV);
            c.sv = c.st.work.VapourComposition;
            c.sv.resize(c.n + 1, 0.0);
        }
        double g1 = 0, g2 = 0;
        if (Gammas(c, Tg, g1, g2)) {
            inf[e] = value(e == 0 ? g1 : g2);
            infOk[e] = true;
        }
    }
    const char* pat = lnForm ? "###.000##" : "#####.0##";
    auto part = [&](int comp, double v) {
        return (lnForm ? "ln(f" : "f") + common::PlainInt(comp) + (lnForm ? ") = " : " = ") +
               common::FormatPattern(v, pat);
    };
    std::string label;
    if (infOk[1]) label = part(c.c2, inf[1]);
    label += "     Grenzaktivitätskoeffizienten bei ";
    if (iso)
        label += (c.ws.TOutOffset == 0 ? "T/K = " : "t/°C = ") +
                 common::FormatPattern(c.T - c.ws.TOutOffset, "####.0");
    else
        label += "p/kPa = " + common::FormatPattern(c.P, "##########.00#");
    if (infOk[0]) label += "     " + part(c.c1, inf[0]);
    c.label = label;

    Sweep sw(c.win.XMin, c.win.XMax, static_cast<float>(1.5 * c.stepX));
    for (long i = 0; i < sw.Size(); ++i) {
        const float x2 = static_cast<float>(sw.At(i));
        c.SetX(x2);
        double Tg = c.T, z;
        double VL, VV;
        if (iso) {
            z = c.BubbleP(c.T, 0, c.st.work.VapourComposition, VL, VV);
        } else {
            short warn = 0;
            Tg = z = c.BubbleT(c.P, 0, c.sv, warn, VL, VV);
            if (!(Tg > 1e-6)) continue;  // no temperature to evaluate gamma at
            c.sv = c.st.work.VapourComposition;
            c.sv.resize(c.n + 1, 0.0);
        }
        double g1 = 0, g2 = 0;
        if (!Gammas(c, Tg, g1, g2)) continue;
        const double v1 = value(g1), v2 = value(g2);
        c.Hit(c.InY(v2) || c.InY(v1));
        if (s1.Add(v2, c.Abs(x2), z)) s2.Add(v1, c.Abs(x2), z);
    }
    s1.Header(iso ? -2 : -1);
    s2.Header(iso ? -2 : -1);
}

void CurveGammaRatio(Ctx& c, Series& s1) {
    Sweep sw(c.win.XMin, c.win.XMax, static_cast<float>(1.5 * c.stepX));
    double lastX = -1;
    for (long i = 0; i < sw.Size(); ++i) {
        const float x2 = static_cast<float>(sw.At(i));
        c.SetX(x2);
        double VL, VV;
        const double p = c.BubbleP(c.T, 0, c.st.work.VapourComposition, VL, VV);
        double g1 = 0, g2 = 0;
        if (!Gammas(c, c.T, g1, g2)) continue;
        const double r = std::log(g2) - std::log(g1);
        c.Hit(c.InY(r));
        if (s1.Add(r, c.Abs(x2), p)) lastX = x2;
    }
    // Closing point at the right window edge where the sweep fell short.
    const double xe = c.win.XMax;
    if (static_cast<float>(lastX) != static_cast<float>(xe)) {
        c.SetX(xe);
        double VL, VV;
        const double p = c.BubbleP(c.T, 0, c.st.work.VapourComposition, VL, VV);
        double g1 = 0, g2 = 0;
        if (Gammas(c, c.T, g1, g2)) s1.Add(std::log(g2) - std::log(g1), c.Abs(xe), p);
    }
    s1.Header(-2);
}

}  // namespace wbdiag::detail

namespace wbdiag::detail {

void CurveGibbs(Ctx& c, Series& s1) {
    thermo::ThermoState& st = c.st;
    const int t = c.type;
    const bool mixing = t >= thermo::kMixingGibbs;
    const int order = thermo::DerivativeOrder(t);
    const double fu = c.ws.FuncUnitFactor;
    const double RT = kR * c.T;
    const int ge = st.models.GEModel;
    c.ws.GapApplicable = (t == thermo::kExcessGibbs || t == thermo::kMixingGibbs) ? kTrue : kFalse;
    const bool gapApp = c.ws.GapApplicable != 0;

    if (const std::string why = GibbsCurveRefusal(c.ws, t, c.c1, c.c2); !why.empty()) {
        c.Message(MsgIcon::Information, "Hinweis", why);
        c.abort = kTrue;
        return;
    }
    double P1 = 0, P2 = 0, P3 = 0, P4 = 0;
    auto excess = [&](int k, double x2, double& v) {
        if (!common::GroupContributionModel(ge)) {
            v = RT * thermo::GMExcessDeriv(st, k, x2, P1, P2, P3, P4);
            return std::isfinite(v);
        }
        double X2 = x2, gid = 0, gE = 0, gm = 0;
        short status = 0;
        thermo::BinaryGM(st, c.T, static_cast<short>(k), X2, gid, gE, gm, status);
        v = gE;
        return status == 0 && std::isfinite(v);
    };
    // Derivatives by the abscissa's mole fraction: with the pair swapped
    // (x of component 1 on the axis) the odd orders change sign.
    const double sign = (c.c2 == 1 && order % 2 == 1) ? -1.0 : 1.0;
    auto funcValue = [&](int k, double& v) {
        // The ideal part's derivatives grow without bound at a pure
        // component (GMIdealDeriv gives 0 there): no value.
        if (mixing && k > 0 && !(c.X[2] > 0 && c.X[2] < 1)) return false;
        if (!excess(k, c.X[2], v)) return false;
        v = static_cast<float>(v);
        if (mixing) v = static_cast<float>(v + RT * thermo::GMIdealDeriv(k, c.X[2]));
        v = static_cast<float>(sign * v * fu);
        return std::isfinite(v);
    };

    const bool gapOn = c.gapOption != 0 && c.GapFound() && gapApp;
    bool gapLine = false;
    double lastX = -1;
    if (c.PhiPhi()) {
        Sweep sw(c.win.XMax - 1e-8, c.win.XMin + 1e-8, static_cast<float>(-1.5 * c.stepX));
        for (long i = 0; i < sw.Size(); ++i) {
            const float x2 = static_cast<float>(sw.At(i));
            c.SetX(x2);
            double VL, VV;
            const double p = c.BubbleP(c.T, 0, c.st.work.VapourComposition, VL, VV);
            if (!(p > 1e-6)) continue;
            double sE = 0;
            if (thermo::EosMixingProperties(st, c.T, p, c.X, sE) != 0) continue;
            const double v = static_cast<float>(sE * fu);
            c.Hit(c.InY(v));
            if (s1.Add(v, c.Abs(x2), p)) lastX = x2;
        }
    } else {
        if (!common::GroupContributionModel(ge)) {
            short status = 0;
            thermo::GMExcessDerivParams(st, c.T, P1, P2, P3, P4, status);
            if (status != 0) {  // no parameters at T: no curve
                c.abort = kTrue;
                return;
            }
        }
        if (c.GapFound() && gapApp) {
            double v1 = 0, v2 = 0;
            c.SetX(c.a);
            const bool ok1 = funcValue(0, v1);
            c.SetX(c.b);
            const bool ok2 = funcValue(0, v2);
            if (ok1 && ok2) {
                c.gy1 = static_cast<float>(v1);
                c.gy2 = static_cast<float>(v2);
                gapLine = true;
            }
        }
        const double d = order > 0 ? static_cast<double>(1e-8f) : 0.0;
        GapJump gap{gapOn, static_cast<float>(c.gapLow), static_cast<float>(c.gapHigh), false};
        Sweep sw(c.win.XMax - d, c.win.XMin + d, static_cast<float>(-1.5 * c.stepX));
        for (long i = 0; i < sw.Size(); ++i) {
            float x2 = static_cast<float>(sw.At(i));
            if (!gap.Apply(x2)) continue;
            c.SetX(x2);
            double VL, VV;
            const double p = c.BubbleP(c.T, 0, c.st.work.VapourComposition, VL, VV);
            double v = 0;
            if (!funcValue(order, v)) continue;
            c.Hit(c.InY(v));
            if (s1.Add(v, c.Abs(x2), p)) lastX = x2;
        }
    }
    // The function itself is 0 at pure component 1: close the curve there
    // when the window reaches it and the sweep stopped short of it.
    if ((order == 0 || c.PhiPhi()) && c.win.XMin == 0 && lastX != 0) s1.Add(0, 0, 0);
    if (gapOn && gapLine) {
        s1.Add(c.gy1, c.Abs(c.a), 0);
        s1.Add(c.gy2, c.Abs(c.b), 0);
    }
    s1.Sort();
    s1.Header(-2);
}

void CurveHS(Ctx& c, Series& s1) {
    const bool hE = c.type == thermo::kMixingEnthalpy;
    const double fu = c.ws.FuncUnitFactor;
    bool gapLine = false;
    auto func = [&](double& v) {
        double dmg = 0, h = 0, ts = 0;
        short status = 0;
        thermo::CalcExcessFunctions(c.st, c.T, c.X, dmg, h, ts, status);
        if (status != 0) return false;
        v = static_cast<float>(fu * (hE ? h : ts));
        return true;
    };
    if (c.GapFound()) {
        c.ws.GapApplicable = kTrue;
        double v1 = 0, v2 = 0;
        c.SetX(c.a);
        if (!func(v1)) {
            c.abort = kTrue;
            return;
        }
        c.SetX(c.b);
        if (!func(v2)) {
            c.abort = kTrue;
            return;
        }
        c.gy1 = static_cast<float>(v1);
        c.gy2 = static_cast<float>(v2);
        gapLine = true;
    }
    const bool gapOn = c.gapOption != 0 && c.GapFound() && c.ws.GapApplicable != 0;
    GapJump gap{gapOn, static_cast<float>(c.gapLow), static_cast<float>(c.gapHigh), false};
    Sweep sw(c.win.XMax, c.win.XMin, static_cast<float>(-1.5 * c.stepX));
    for (long i = 0; i < sw.Size(); ++i) {
        float x2 = static_cast<float>(sw.At(i));
        if (!gap.Apply(x2)) continue;
        c.SetX(x2);
        double v = 0;
        if (!func(v)) {
            c.abort = kTrue;
            return;
        }
        c.Hit(c.InY(v));
        s1.Add(v, c.Abs(x2), 0);
    }
    if (gapOn && gapLine) {
        s1.Add(c.gy1, c.Abs(c.a), 0);
        s1.Add(c.gy2, c.Abs(c.b), 0);
        s1.Sort();
    }
    s1.HeaderCount();
}

void CurveCp(Ctx& c, Series& s1) {
    const double fu = c.ws.FuncUnitFactor;
    c.ws.GapApplicable = kTrue;
    auto func = [&](double& v) {
        short status = 0;
        const double cp = thermo::CalcExcessCp(c.st, c.T, c.X, status);
        v = static_cast<float>(fu * cp);
        return status == 0 && std::isfinite(v);
    };
    bool gapLine = false;
    if (c.GapFound()) {
        double v1 = 0, v2 = 0;
        c.SetX(c.a);
        const bool ok1 = func(v1);
        c.SetX(c.b);
        const bool ok2 = func(v2);
        if (ok1 && ok2) {
            c.gy1 = static_cast<float>(v1);
            c.gy2 = static_cast<float>(v2);
            gapLine = true;
        }
    }
    const bool gapOn = c.gapOption != 0 && c.GapFound();
    GapJump gap{gapOn, static_cast<float>(c.gapLow), static_cast<float>(c.gapHigh), false};
    Sweep sw(c.win.XMax, c.win.XMin, static_cast<float>(-1.5 * c.stepX));
    double lastX = -1;
    for (long i = 0; i < sw.Size(); ++i) {
        float x2 = static_cast<float>(sw.At(i));
        if (!gap.Apply(x2)) continue;
        c.SetX(x2);
        double v = 0;
        if (!func(v)) continue;
        c.Hit(c.InY(v));
        if (s1.Add(v, c.Abs(x2), 0)) lastX = x2;
    }
    if (static_cast<float>(lastX) != c.win.XMin) {
        c.SetX(c.win.XMin);
        double v = 0;
        if (func(v)) s1.Add(v, c.Abs(c.win.XMin), 0);
    }
    c.outside = kFalse;
    if (gapOn && gapLine) {
        s1.Add(c.gy1, c.Abs(c.gx1), 0);
        s1.Add(c.gy2, c.Abs(c.gx2), 0);
        s1.Sort();
    }
    s1.HeaderCount();
}

void CurveDensity(Ctx& c, Series& s1, Series& s2) {
    thermo::ThermoState& st = c.st;
    const thermo::MixtureData& mix = st.mix;
    const int t = c.type;
    const double off = c.ws.TOutOffset;
    double y2 = 0, prev = 0;
    int failures = 0;
    // One equilibrium point at the liquid X; true when both densities exist.
    auto point = [&](double T, double& rhoL, double& rhoV) {
        double VL = 0, VV = 0, r;
        if (t == thermo::kDensityIsobar) {
            short warn = 0;
            r = c.BubbleT(c.P, prev, c.Start(y2), warn, VL, VV);
        } else {
            std::vector<double> y = c.Zeros();
            const int a = t == thermo::kDensityIsoster ? 2 : c.c2,
                      b = t == thermo::kDensityIsoster ? 1 : c.c1;
            y[a] = y2;
            y[b] = 1 - y2;
            r = c.BubbleP(T, prev, y, VL, VV);
        }
        prev = r;
        if (!(std::fabs(VV - VL) > 1e-4) || !(r > 1e-6) || !(VL > 0) || !(VV > 0)) return false;
        const double k1 = c.K(c.c1), k2 = c.K(c.c2);
        const double yy2 = k2 * c.X[c.c2], yy1 = k1 * c.X[c.c1];
        const double ML = mix.MolarMass[c.c1] * c.X[c.c1] + mix.MolarMass[c.c2] * c.X[c.c2];
        const double MV = mix.MolarMass[c.c1] * yy1 + mix.MolarMass[c.c2] * yy2;
        rhoL = ML / VL;
        rhoV = MV / VV;
        if (!std::isfinite(rhoL) || !std::isfinite(rhoV)) return false;
        y2 = t == thermo::kDensityIsoster ? c.K(2) * c.X[2] : yy2;
        return true;
    };
    if (t == thermo::kDensityIsoster) {
        c.X.assign(c.n + 1, 0.0);
        c.X[2] = c.X2Fixed;
        c.X[1] = 1 - c.X2Fixed;
        Sweep sw(c.win.XMin + off, c.win.XMax + off, 0.2 * c.stepX);
        for (long i = 0; i < sw.Size(); ++i) {
            const double T = sw.At(i);
            double rl = 0, rv = 0;
            if (!point(T, rl, rv)) continue;
            c.Hit(c.InY(rl) && c.InX(T - off));
            if (s1.Add(rl, T - off, c.X2Fixed)) s2.Add(rv, T - off, 0);
        }
        s1.Header(-5);
        s2.HeaderCount();
        return;
    }
    c.ws.GapApplicable = kTrue;
    bool up;
    double step;
    if (t == thermo::kDensityIsotherm) {
        // Vapour pressures of the label at the diagram's own temperature.
        short zero = 0, warn = 0;
        thermo::CalcVapourPressures(st, c.T, zero, warn);
        PureVapourPressureLabel(c.ws, c.T, c.label);
        up = mix.CriticalTemperature[c.c1] > mix.CriticalTemperature[c.c2];
        step = 0.75 * c.stepX;
    } else {
        PureBoilingPointLabel(c.ws, c.P, c.label);
        up = !(mix.CriticalPressure[c.c1] >= mix.CriticalPressure[c.c2]);
        step = 0.4 * c.stepX;
    }
    const double s = up ? 0 : 1, e = up ? 1 : 0;
    y2 = s;
    GapJump gap{t == thermo::kDensityIsotherm && c.gapOption != 0 && c.GapFound(),
                static_cast<float>(c.gapLow), static_cast<float>(c.gapHigh), up};
    Sweep sw(s, e, static_cast<float>(up ? step : -step));
    for (long i = 0; i < sw.Size() && failures < 5; ++i) {
        float x2 = static_cast<float>(sw.At(i));
        if (!gap.Apply(x2)) continue;
        c.SetX(x2);
        double rl = 0, rv = 0;
        if (!point(c.T, rl, rv)) {
            ++failures;
            continue;
        }
        c.Hit(c.InY(rl) && c.InX(x2));
        if (s1.Add(rl, c.Abs(x2), 0)) s2.Add(rv, c.Abs(x2), 0);
    }
    s1.HeaderCount();
    s2.HeaderCount();
}

}  // namespace wbdiag::detail
