// Single-point evaluator of the binary diagram quantities.
#include "pointcalc.h"

#include <cmath>

#include "common/liquidmodels.h"
#include "thermo/properties/excess.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/gm_deriv.h"
#include "thermo/properties/pureprops.h"
#include "thermo/properties/vapourpressure.h"

namespace thermo {

namespace {

void InvalidBoth(PointResultRec& res) {
    res.Value1 = 0;
    res.Value2 = 0;
    res.Invalid1 = kTrue;
    res.Invalid2 = kTrue;
}

// One evaluation: its inputs, the liquid x of the pair and the result being
// filled; one function for each family of codes.
struct Point {
    ThermoState& st;
    DiagramPointContext& ctx;
    int kind;
    double X, T, P;
    int c1, c2;
    DiagramPointResult& res;
    bool phiPhi;
    float tLim;  // highest temperature of a valid bubble point
    std::vector<double> x = std::vector<double>(3, 0.0);
    std::vector<double> v = std::vector<double>(3, 0.0);
    bool gapSet = false;
    double VL = 0, VV = 0;

    // X lies in the gap whose edges went to the result.
    bool InGap() const {
        const float xs = static_cast<float>(X);
        return gapSet && res.GapLow <= xs && xs <= res.GapHigh;
    }
    bool InExcessGap() const { return InGap() && ctx.Gap.GapApplicable != 0; }

    // Straight line of the diagram through the gap, at the x2 of the point.
    double GapLine() const {
        const GapState& g = ctx.Gap;
        return g.GapY1 + (g.GapY2 - g.GapY1) * (x[2] - g.GapX1) / (g.GapX2 - g.GapX1);
    }
    double GapSlope() const {
        const GapState& g = ctx.Gap;
        return (g.GapY2 - g.GapY1) / (g.GapX2 - g.GapX1);
    }

    void InvalidAll() { InvalidBoth(res); }
    void Invalid1() {
        res.Value1 = 0;
        res.Invalid1 = kTrue;
    }

    double BubbleAtT(double Tb) {
        double start = 0;
        VL = VV = 0;
        WorkArrays& w = st.work;
        return BubblePointP(st, Tb, x, start, v, w.Gamma, w.VapourCorr, w.KValues, VL, VV);
    }
    double BubbleAtP() {
        double start = 0;
        short warn = 0;
        VL = VV = 0;
        const double Tb = BubblePointT(st, P, x, start, v, warn, st.work.KValues, VL, VV);
        if (!(Tb > 0)) res.NoP0Component = VapourPressureEndsBelow(st, P, 0, x, res.NoP0T);
        return Tb;
    }
    double K(int i) const { return st.work.KValues[i]; }
    void StartVapour(double v1, double v2) {
        v[1] = v1;
        v[2] = v2;
    }
    void IsobarStart() {
        v[c1] = 1;
        v[c2] = 0;
    }

    // Gamma of both components; false on a model failure or gamma <= 0,
    // whose logarithm has no value.
    bool Gammas(double Tg) {
        short status = 0;
        std::vector<double> xl = x;
        CalcGamma(st, Tg, xl, st.work.Gamma, status);
        if (status != 0) return false;
        for (int i = 1; i <= 2; ++i)
            if (!(st.work.Gamma[i] > 0) || !std::isfinite(st.work.Gamma[i])) return false;
        return true;
    }

    // Excess part of the N-th x2-derivative of the Gibbs energy of mixing
    // (times R T) at x2.
    bool ExcessPart(int N, double x2, double& E) {
        if (!common::GroupContributionModel(st.models.GEModel)) {
            double p1 = 0, p2 = 0, p3 = 0, p4 = 0;
            short status = 0;
            GMExcessDerivParams(st, T, p1, p2, p3, p4, status);
            if (status != 0) return false;
            E = kR * T * GMExcessDeriv(st, N, x2, p1, p2, p3, p4);
        } else {
            // The group-contribution models give the orders 0 to 2 only.
            if (N > 2) return false;
            double xx = x2, gid = 0, ge = 0, gm = 0;
            short status = 0;
            BinaryGM(st, T, static_cast<short>(N), xx, gid, ge, gm, status);
            if (status != 0) return false;
            E = ge;
        }
        return std::isfinite(E);
    }

    // Value of the codes 110..116 and 120..126 as the N-th x2-derivative.
    bool GibbsDeriv(int N, bool mixing, double& G) {
        if (!ExcessPart(N, x[2], G)) return false;
        if (mixing) G += kR * T * GMIdealDeriv(N, x[2]);
        return std::isfinite(G);
    }

    void Press(double slope, double Gt) {
        ctx.Tangent.TangentSlope = slope;
        ctx.Tangent.TangentIntercept = Gt - slope * x[c2];
        ctx.Tangent.TangentX = x[c2];
        if (ctx.PressTangent) ctx.PressTangent(ctx.Tangent);
    }
    void PressNone(short edge) {
        res.TangentEdge = edge;
        ctx.Tangent.TangentSlope = kNoTangent;
        if (ctx.PressTangent) ctx.PressTangent(ctx.Tangent);
    }

    void GibbsCodes() {
        const bool mixing = kind >= kMixingGibbs;
        const int N = DerivativeOrder(kind);
        if (mixing && N >= 1 && (x[c2] == 0 || x[c2] == 1)) return Invalid1();
        double G = 0;
        if (!GibbsDeriv(N, mixing, G)) return Invalid1();
        // d^N/dX^N = (-1)^N d^N/dx2^N when X is the fraction of component 1.
        const double sign = (c2 == 1 && N % 2 == 1) ? -1.0 : 1.0;
        res.Value1 = ToSingle(sign * G * ctx.FuncUnitFactor);
        res.Invalid1 = kFalse;
        if (InExcessGap()) res.Value1 = ToSingle(GapLine());
        if (N != 0 || !ctx.TangentWanted) return;
        if (mixing && x[c2] == 0) return PressNone(-1);
        if (mixing && x[c2] == 1) return PressNone(-2);
        double slope, Gt;
        if (InExcessGap()) {
            slope = GapSlope();
            Gt = GapLine();
        } else {
            double G1 = 0, G0 = 0;
            if (!GibbsDeriv(1, mixing, G1) || !GibbsDeriv(0, mixing, G0)) return;
            slope = ctx.FuncUnitFactor * G1;
            Gt = ToSingle(ctx.FuncUnitFactor * G0);
        }
        if (c2 == 1) slope = -slope;
        Press(slope, Gt);
    }

    // hE (15), T sE (16) or cpE (17) at the liquid x.
    bool Function(double& F) {
        short status = 0;
        if (kind == kExcessCp) {
            F = CalcExcessCp(st, T, x, status);
        } else {
            double dmg = 0, he = 0, tse = 0;
            CalcExcessFunctions(st, T, x, dmg, he, tse, status);
            F = (kind == kMixingEnthalpy ? he : tse) * ctx.FuncUnitFactor;
        }
        return status == 0 && std::isfinite(F);
    }

    bool FunctionAt(double x2, double& F) {
        x[c2] = x2;
        x[c1] = 1 - x2;
        return Function(F);
    }

    // dF/dX by differences. The values are themselves temperature differences
    // whose rounding is about 1e-10 of their size, so the step is 1e-4:
    // central inside, one-sided of second order next to a pure component, so
    // that no composition leaves 0..1.
    bool SlopeInX(double& slope) {
        constexpr double h = 1e-4;
        double F0 = 0, F1 = 0, F2 = 0;
        if (X - h >= 0 && X + h <= 1) {
            if (!FunctionAt(X + h, F1) || !FunctionAt(X - h, F2)) return false;
            slope = (F1 - F2) / (2 * h);
        } else {
            const double s = X + 2 * h <= 1 ? h : -h;
            if (!FunctionAt(X, F0) || !FunctionAt(X + s, F1) || !FunctionAt(X + 2 * s, F2))
                return false;
            slope = (-3 * F0 + 4 * F1 - F2) / (2 * s);
        }
        return std::isfinite(slope);
    }

    void CaloricCodes() {
        double F = 0;
        if (!Function(F)) return Invalid1();
        res.Value1 = ToSingle(F);
        res.Invalid1 = kFalse;
        const bool gap = kind == kExcessCp ? InGap() : InExcessGap();
        if (gap) res.Value1 = ToSingle(GapLine());
        if (!ctx.TangentWanted) return;
        double slope = 0, Fx = 0;
        if (!SlopeInX(slope) || !FunctionAt(X, Fx)) return;
        double Gt = ToSingle(Fx);
        if (InExcessGap()) {
            slope = GapSlope();
            if (c2 == 1) slope = -slope;
            Gt = GapLine();
        }
        if (!std::isfinite(slope)) return;
        Press(slope, Gt);
    }

    bool ValidT(double Tb) const { return Tb > 1e-6 && Tb < tLim; }

    // p-x at T: bubble pressure, vapour y, dew pressure at y = x.
    void PressureIsotherm() {
        const double Pb = BubbleAtT(T);
        res.Value1 = ToSingle(Pb);
        res.VapourY = ToSingle(K(c2) * X);
        if (InGap()) res.Value1 = ctx.Gap.GapY1;
        res.Invalid1 = res.Value1 == 0 ? kTrue : kFalse;
        if (phiPhi) return;
        const float Pd = DewPointP(st, T, x);
        res.Value2 = Pd;
        res.Invalid2 = Pd == 0 ? kTrue : kFalse;
    }

    // T-x at P in display units: bubble temperature, vapour y, dew temperature at y = x.
    void TemperatureIsobar() {
        IsobarStart();
        const double Tb = BubbleAtP();
        res.VapourY = ToSingle(K(c2) * X);
        const double tK = InGap() ? static_cast<double>(ctx.Gap.GapY1) : Tb;
        res.Invalid1 = tK < 1e-6 ? kTrue : kFalse;
        res.Value1 = ToSingle(tK - ctx.TOutOffset);
        if (phiPhi) return;
        const float Td = DewPointT(st, P, x, 0);
        if (Td > 1e-6 && tK < tLim) {
            res.Invalid2 = kFalse;
            res.Value2 = ToSingle(Td - ctx.TOutOffset);
        } else {
            res.Value2 = Td;
        }
    }

    // y2 over x2 at T (also the calculated y2 of the consistency test).
    void EquilibriumIsotherm() {
        StartVapour(0, 1);
        const double Pb = BubbleAtT(T);
        res.Value1 = ToSingle(K(c2) * X);
        if (InGap()) res.Value1 = res.GapOrdinate;
        res.Invalid1 = Pb == 0 ? kTrue : kFalse;
    }

    void EquilibriumIsobar() {
        IsobarStart();
        const double Tb = BubbleAtP();
        res.Value1 = ToSingle(K(c2) * X);
        if (InGap()) res.Value1 = res.GapOrdinate;
        if (ValidT(Tb))
            res.Invalid1 = kFalse;
        else
            Invalid1();
    }

    void KValuesIsotherm() {
        StartVapour(0, 1);
        const double Pb = BubbleAtT(T);
        res.Value1 = ToSingle(K(c1));
        res.Value2 = ToSingle(K(c2));
        res.Invalid1 = res.Invalid2 = Pb == 0 ? kTrue : kFalse;
    }

    void KValuesIsobar() {
        IsobarStart();
        const double Tb = BubbleAtP();
        if (!ValidT(Tb)) return InvalidAll();
        res.Value1 = ToSingle(K(c1));
        res.Value2 = ToSingle(K(c2));
        res.Invalid1 = res.Invalid2 = kFalse;
    }

    // alpha12 = K1/K2, whatever the order of the pair.
    void VolatilityIsotherm() {
        StartVapour(0, 1);
        const double Pb = BubbleAtT(T);
        const double a = K(2) != 0 ? K(1) / K(2) : 0.0;
        res.Value1 = ToSingle(a);
        res.Invalid1 = (Pb == 0 || K(2) == 0) ? kTrue : kFalse;
    }

    void VolatilityIsobar() {
        IsobarStart();
        const double Tb = BubbleAtP();
        if (ValidT(Tb) && K(2) != 0)
            res.Value1 = ToSingle(K(1) / K(2));
        else
            Invalid1();
    }

    // Bubble pressure at the temperature X (display units) and the fixed x.
    void VapourPressureIsoster() {
        const double Tp = X + ctx.TOutOffset;
        if (!phiPhi && Tp > 0) {
            res.NoP0Component = ComponentWithoutVapourPressure(st, Tp);
            if (res.NoP0Component != 0) {
                res.NoP0T = Tp;
                return Invalid1();
            }
        }
        if (!(Tp >= 1e-6 && Tp <= tLim)) return Invalid1();
        T = Tp;
        StartVapour(0, 1);
        const double Pb = BubbleAtT(Tp);
        res.Value1 = ToSingle(Pb);
        res.Invalid1 = res.Value1 == 0 ? kTrue : kFalse;
        if (!phiPhi) {
            short status = 0, warn = 0;
            SetPurePropsAtT(st, Tp, status, warn);
        }
    }

    // gamma2 and gamma1 (or their logarithms) at T, or at the bubble
    // temperature of the isobar.
    void ActivityCoefficients() {
        const double Tb = BubbleAtP();
        const double Tg = static_cast<float>(ctx.DiagramMode == kIsotherm ? T : Tb);
        if (!Gammas(Tg)) return InvalidAll();
        const double g2 = st.work.Gamma[c2], g1 = st.work.Gamma[c1];
        const bool logs = LnGammaKind(kind);
        res.Value1 = ToSingle(logs ? std::log(g2) : g2);
        res.Value2 = ToSingle(logs ? std::log(g1) : g1);
        res.Invalid1 = res.Invalid2 = kFalse;
    }

    void LnGammaRatio() {
        if (!Gammas(T)) return Invalid1();
        res.Value1 = ToSingle(std::log(st.work.Gamma[2]) - std::log(st.work.Gamma[1]));
        res.Invalid1 = kFalse;
    }

    // Liquid and vapour densities from the phase volumes of the bubble point.
    void Densities() {
        double found;
        if (kind == kDensityIsobar) {
            found = BubbleAtP();
        } else {
            if (kind == kDensityIsoster) T = X + ctx.TOutOffset;
            found = BubbleAtT(T);
        }
        const bool ok = found > 0;
        res.Invalid1 = res.Invalid2 = ok ? kFalse : kTrue;
        if (!ok) return;
        const std::vector<float>& M = st.mix.MolarMass;
        const double ML = M[c2] * x[c2] + M[c1] * x[c1];
        std::vector<double>& y = st.work.VapourComposition;
        const int n = st.mix.NumComponents;
        y.assign(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 1; i <= 2; ++i) y[i] = x[i] * K(i);
        const double MV = M[c2] * y[c2] + M[c1] * y[c1];
        // Only the phi-phi solvers give phase volumes.
        if (!(VL > 0) || !(VV > 0)) {
            res.Invalid1 = res.Invalid2 = kTrue;
            return;
        }
        res.Value1 = ToSingle(ML / VL);
        res.Value2 = ToSingle(MV / VV);
    }

    void Evaluate() {
        switch (kind) {
            case kPxIsotherm:
                return PressureIsotherm();
            case kXyIsotherm:
            case kConsistency:
                return EquilibriumIsotherm();
            case kTxIsobar:
                return TemperatureIsobar();
            case kXyIsobar:
                return EquilibriumIsobar();
            case kKValuesIsotherm:
                return KValuesIsotherm();
            case kKValuesIsobar:
                return KValuesIsobar();
            case kVolatilityIsotherm:
                return VolatilityIsotherm();
            case kVolatilityIsobar:
                return VolatilityIsobar();
            case kVapourPressureIsoster:
                return VapourPressureIsoster();
            case kLnGammaRatio:
                return LnGammaRatio();
            default:
                break;
        }
        if (GammaKind(kind)) return ActivityCoefficients();
        if (DensityKind(kind)) return Densities();
        if (CaloricKind(kind)) return CaloricCodes();
        if (GibbsKind(kind)) return GibbsCodes();
    }
};

}  // namespace

DiagramPointResult EvalDiagramPoint(ThermoState& st, DiagramPointContext& ctx, int Kind, double X,
                                    double T, double P, double X2Fixed, int Comp1, int Comp2) {
    DiagramPointResult res;
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    const bool isoster = IsosterKind(Kind);
    auto invalidAll = [&] {
        InvalidBoth(res);
        return res;
    };
    // The evaluator works on the binary pair (1, 2) in either order.
    if (st.mix.NumComponents < 2 || !((Comp1 == 1 && Comp2 == 2) || (Comp1 == 2 && Comp2 == 1)) ||
        !std::isfinite(X))
        return invalidAll();
    float tLim;
    if (phiPhi)
        tLim = static_cast<float>(st.mix.TcMax);
    else
        tLim = std::min(st.mix.CriticalTemperature[1], st.mix.CriticalTemperature[2]);
    if (!phiPhi && ctx.DiagramMode == kIsotherm) {
        short status = 0, warn = 0;
        SetPurePropsAtT(st, T, status, warn);
        if ((warn < -5 || warn > 5) && ctx.Message)
            ctx.Message("Warnung",
                        "Berechnung außerhalb Gültigkeitsbereich einer Dampfdruckgleichung");
    }
    if (!isoster && (X < 0 || X > 1)) return invalidAll();
    res.Invalid2 = kTrue;
    Point pt{st, ctx, Kind, X, T, P, Comp1, Comp2, res, phiPhi, tLim};
    pt.x[Comp2] = isoster ? X2Fixed : X;
    pt.x[Comp1] = 1 - pt.x[Comp2];
    const GapState& g = ctx.Gap;
    if (g.DrawRealCurve != 0 && g.GapFound != 0) {
        res.GapLow = Comp1 == 1 ? g.GapX1 : 1 - g.GapX2;
        res.GapHigh = Comp1 == 1 ? g.GapX2 : 1 - g.GapX1;
        res.GapVapourX = Comp1 == 1 ? g.GapVapour : 1 - g.GapVapour;
        if (EquilibriumCurveKind(Kind)) res.GapOrdinate = Comp1 == 1 ? g.GapY1 : 1 - g.GapY1;
        pt.gapSet = !isoster;  // the isoster's X is a temperature, not a composition
    }
    pt.Evaluate();
    return res;
}

}  // namespace thermo
