// Grid values of the 3D diagram surfaces. Each point is one engine call; a
// point that fails becomes a hole, so no invented value (0 kPa, -273.15 °C,
// stale K factors, gE = 0) is ever drawn.
#include "workbench/diagrams/surface3d.h"

#include <cmath>
#include <string>

#include "thermo/properties/excess.h"
#include "thermo/properties/lle.h"
#include "thermo/properties/pureprops.h"
#include "thermo/solvers/diagramkinds.h"
#include "thermo/solvers/solvers.h"
#include "workbench/diagrams/diagrams.h"

namespace wbdiag {

namespace {

bool Usable(double v) { return std::isfinite(v) && std::fabs(v) < 3.0e38; }

// Molar masses of components 1 and 2; 0 when either is missing.
bool MolarMasses(const WorkbenchState& ws, double& M1, double& M2) {
    const auto& M = ws.thermo.mix.MolarMass;
    if (M.size() < 3) return false;
    M1 = M[1];
    M2 = M[2];
    return M1 > 0 && M2 > 0;
}

}  // namespace

float GridX(const SurfaceLimits& lim, int IXDim, int i) {
    const float dx = (lim.XMax - lim.XMin) / static_cast<float>(IXDim);
    return lim.XMin + static_cast<float>(i - 1) * dx;
}

float GridY(const SurfaceLimits& lim, int IYDim, int j) {
    const float dy = (lim.YMax - lim.YMin) / static_cast<float>(IYDim);
    return lim.YMin + static_cast<float>(j - 1) * dy;
}

double AxisToMoleX2(const WorkbenchState& ws, double x) {
    double M1 = 0, M2 = 0;
    if (ws.CompositionBasis != wbcore::kMassFractions || !MolarMasses(ws, M1, M2)) return x;
    const double d = x + (1 - x) * M2 / M1;
    return d != 0 ? x / d : x;
}

double MoleToAxisX2(const WorkbenchState& ws, double y2) {
    double M1 = 0, M2 = 0;
    if (ws.CompositionBasis != wbcore::kMassFractions || !MolarMasses(ws, M1, M2)) return y2;
    const double d = y2 + (1 - y2) * M1 / M2;
    return d != 0 ? y2 / d : y2;
}

namespace {

// What every row of a surface uses: the state, the limits, its component
// count, the liquid X of the point and the options of the picture.
struct Rows {
    WorkbenchState& ws;
    const SurfaceLimits& lim;
    thermo::ThermoState& st;
    int n;
    std::vector<double> X;
    double off;     // the temperature unit's offset
    bool tieLines;  // a gap is bridged by its tie line
    Rows(WorkbenchState& state, const SurfaceLimits& limits)
        : ws(state),
          lim(limits),
          st(state.thermo),
          n(st.mix.NumComponents),
          X(static_cast<std::size_t>(n + 1), 0.0),
          off(state.TOutOffset),
          tieLines(state.Draw3DTieLines != 0) {}
    // A binary liquid with x2 of component 2 (further components 0).
    void setX(double x2) {
        X.assign(static_cast<std::size_t>(n + 1), 0.0);
        X[2] = x2;
        X[1] = 1 - x2;
    }
};

void Store(SurfaceGrid& ResFeld, int i, int j, double z) {
    ResFeld(i, j) = Usable(z) ? static_cast<float>(z) : kSurfaceHole;
}

// Pressure and vapour surfaces: isothermal rows.
void IsothermalRows(Rows& r, int NoDia3, int IXDim, int IYDim, SurfaceGrid& ResFeld) {
    thermo::WorkArrays& w = r.st.work;
    // Isothermal rows: each bubble pressure starts from the previous point.
    double pStart = 0;
    bool haveStart = false;
    double k2x2 = 0;
    std::vector<double> yStart(r.n + 1, 0.0);
    for (int j = 1; j <= IYDim + 1; ++j) {
        const double T = GridY(r.lim, IYDim, j) + r.off;
        short s = 0, warn = 0;
        thermo::SetPurePropsAtT(r.st, T, s, warn);
        double xa = 0, xb = 0;
        bool gap = false;
        if (r.tieLines) {
            std::string msg;
            gap = thermo::CalcBinaryLLE(r.st, T, xa, xb, msg) != 0 && xa < xb;
        }
        for (int i = 1; i <= IXDim + 1; ++i) {
            double x2 = AxisToMoleX2(r.ws, GridX(r.lim, IXDim, i));
            if (gap && xa <= x2 && x2 <= xb) x2 = xa;
            r.setX(x2);
            yStart.assign(r.n + 1, 0.0);
            if (haveStart) {
                yStart[2] = k2x2;
                yStart[1] = 1 - k2x2;
            }
            w.VapourComposition[1] = yStart[1];
            w.VapourComposition[2] = yStart[2];
            double VL = 0, VV = 0;
            const double p = thermo::BubblePointP(r.st, T, r.X, pStart, yStart, w.Gamma,
                                                  w.VapourCorr, w.KValues, VL, VV);
            if (p > 0 && Usable(p) && Usable(w.KValues[2])) {
                pStart = p;
                k2x2 = w.KValues[2] * x2;
                haveStart = true;
                Store(ResFeld, i, j, NoDia3 == thermo::k3DPressure ? p : MoleToAxisX2(r.ws, k2x2));
            } else {
                // The next point makes its own start.
                pStart = 0;
                haveStart = false;
                ResFeld(i, j) = kSurfaceHole;
            }
        }
    }
}

// Temperature and vapour surfaces: isobaric rows.
void IsobaricRows(Rows& r, int NoDia3, int IXDim, int IYDim, SurfaceGrid& ResFeld) {
    thermo::WorkArrays& w = r.st.work;
    // Isobaric rows; the vapour of one bubble temperature starts the next.
    std::vector<double> yOwn(r.n + 1, 0.0);
    for (int j = 1; j <= IYDim + 1; ++j) {
        const double p = GridY(r.lim, IYDim, j);
        double xa = 0, xb = 0;
        bool gap = false;
        if (r.tieLines) {
            // The row's gap is sought at the bubble temperature of a
            // defined liquid: the row's first point in the first row,
            // else the last liquid of the previous row.
            if (j == 1) r.setX(AxisToMoleX2(r.ws, GridX(r.lim, IXDim, 1)));
            double TStart = 0, VL = 0, VV = 0;
            short warn = 0;
            const double Trow =
                thermo::BubblePointT(r.st, p, r.X, TStart, yOwn, warn, w.KValues, VL, VV);
            if (Trow > 0 && Usable(Trow)) {
                std::string msg;
                gap = thermo::CalcBinaryLLE(r.st, Trow, xa, xb, msg) != 0 && xa < xb;
            }
        }
        for (int i = 1; i <= IXDim + 1; ++i) {
            double x2 = AxisToMoleX2(r.ws, GridX(r.lim, IXDim, i));
            if (gap && xa <= x2 && x2 <= xb) x2 = xa;
            r.setX(x2);
            double TStart = 0, VL = 0, VV = 0;
            short status = 0;
            const double T =
                thermo::BubblePointT(r.st, p, r.X, TStart, yOwn, status, w.KValues, VL, VV);
            if (T > 0 && Usable(T) && Usable(w.KValues[2])) {
                yOwn = w.VapourComposition;
                yOwn.resize(r.n + 1, 0.0);
                Store(ResFeld, i, j,
                      NoDia3 == thermo::k3DTemperature ? T - r.off
                                                       : MoleToAxisX2(r.ws, w.KValues[2] * x2));
            } else {
                yOwn.assign(r.n + 1, 0.0);
                ResFeld(i, j) = kSurfaceHole;
            }
        }
    }
}

// Excess and mixing functions of the liquid, row by row in T.
void ExcessRows(Rows& r, int NoDia3, int IXDim, int IYDim, SurfaceGrid& ResFeld) {
    const float zMax = r.lim.ZMax, zMin = r.lim.ZMin;
    const bool clipHigh = zMax != kNoZLimit, clipLow = zMin != -kNoZLimit;
    for (int j = 1; j <= IYDim + 1; ++j) {
        const double T = GridY(r.lim, IYDim, j) + r.off;
        // gE/(R T) follows the row's temperature, not the one the option was set at.
        const double factor = r.ws.FuncUnit == wbcore::kFuncPerRT
                                  ? (T > 0 ? 1 / (thermo::kR * T) : 0.0)
                                  : static_cast<double>(r.ws.FuncUnitFactor);
        auto eval = [&](double x2, double& z) {
            r.setX(x2);
            short s = 0;
            double v = 0;
            if (NoDia3 == thermo::k3DExcessGibbs) {
                v = thermo::CalcGE(r.st, T, r.X, s);
            } else {
                double dmg = 0, he = 0, tse = 0;
                thermo::CalcExcessFunctions(r.st, T, r.X, dmg, he, tse, s);
                v = NoDia3 == thermo::k3DMixingGibbs      ? dmg
                    : NoDia3 == thermo::k3DMixingEnthalpy ? he
                                                          : tse;
            }
            z = v * factor;
            return s == 0 && T > 0 && Usable(z);
        };
        double xa = 0, xb = 0, za = 0, zb = 0, wa = 0, wb = 0;
        bool gap = false;
        if (r.tieLines) {
            std::string msg;
            if (thermo::CalcBinaryLLE(r.st, T, xa, xb, msg) != 0 && xa < xb) {
                gap = eval(xa, za) && eval(xb, zb);
                wa = MoleToAxisX2(r.ws, xa);
                wb = MoleToAxisX2(r.ws, xb);
                if (wb <= wa) gap = false;
            }
        }
        for (int i = 1; i <= IXDim + 1; ++i) {
            const double x = GridX(r.lim, IXDim, i);
            const double x2 = AxisToMoleX2(r.ws, x);
            double z = 0;
            if (gap && xa < x2 && x2 < xb) {
                z = r.ws.CompositionBasis == wbcore::kMassFractions
                        ? za + (zb - za) / (wb - wa) * (x - wa)
                        : za + (zb - za) / (xb - xa) * (x2 - xa);
            } else if (!eval(x2, z)) {
                ResFeld(i, j) = kSurfaceHole;
                continue;
            }
            if (!Usable(z)) {
                ResFeld(i, j) = kSurfaceHole;
                continue;
            }
            float zs = static_cast<float>(z);
            if (clipHigh && zs > zMax) zs = zMax;
            if (clipLow && zs < zMin) zs = zMin;
            ResFeld(i, j) = zs;
        }
    }
}

}  // namespace

void Calc_3DArray(WorkbenchState& ws, int NoDia3, const SurfaceLimits& lim, int IXDim, int IYDim,
                  SurfaceGrid& ResFeld) {
    ResFeld.resize(IXDim, IYDim);
    if (!thermo::Valid3DKind(NoDia3) || IXDim < 1 || IYDim < 1) return;
    thermo::ThermoState& st = ws.thermo;
    const int n = st.mix.NumComponents;
    if (n < 2) {
        ResFeld.Values.assign(ResFeld.Values.size(), kSurfaceHole);
        return;
    }
    thermo::WorkArrays& w = st.work;
    if (w.VapourComposition.size() < static_cast<std::size_t>(n + 1))
        w.VapourComposition.assign(n + 1, 0.0);
    Rows rows(ws, lim);
    if (NoDia3 == thermo::k3DPressure || NoDia3 == thermo::k3DVapourAtT)
        IsothermalRows(rows, NoDia3, IXDim, IYDim, ResFeld);
    else if (NoDia3 == thermo::k3DTemperature || NoDia3 == thermo::k3DVapourAtP)
        IsobaricRows(rows, NoDia3, IXDim, IYDim, ResFeld);
    else
        ExcessRows(rows, NoDia3, IXDim, IYDim, ResFeld);
}

}  // namespace wbdiag
