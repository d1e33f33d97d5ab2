#include "workbench/calcdialogs/minreflux.h"

#include <cmath>

#include "common/numformat.h"
#include "thermo/solvers/pointcalc.h"

namespace wbcalc {

double MassToMoleFraction(double w, double M1, double M2) {
    const double d = w + (M2 / M1) * (1 - w);
    return d != 0 && std::isfinite(d) ? w / d : 0.0;
}

double MoleToMassFraction(double x, double M1, double M2) {
    const double d = x + (M1 / M2) * (1 - x);
    return d != 0 && std::isfinite(d) ? x / d : 0.0;
}

EquilibriumY DiagramEquilibrium(wbcore::WorkbenchState& ws) {
    return [&ws](double x2, double& y2) {
        thermo::DiagramPointContext ctx;
        ctx.DiagramMode = wbcore::kIsobar;
        ctx.TOutOffset = ws.TOutOffset;
        ctx.FuncUnitFactor = ws.FuncUnitFactor;
        ctx.Gap = wbcore::SessionGapState(ws);
        const thermo::DiagramPointResult res = thermo::EvalDiagramPoint(
            ws.thermo, ctx, thermo::kXyIsobar, x2, ws.FixedTemperature, ws.FixedPressure,
            ws.FixedX2, ws.Component1Index, ws.Component2Index);
        y2 = res.Value1;
        return res.Invalid1 == 0 && std::isfinite(y2);
    };
}

double CurvedOperatingLine(double R, double x, double xD, double Q) {
    const double num = xD / (R + 1) + (R / (R + 1) - xD / Q) * x;
    const double den = 1 - x / ((R + 1) * Q) - xD * R / ((R + 1) * Q);
    return num / den;
}

double RoundMinReflux(double Rmin) { return std::floor(Rmin * 1000 + 0.5) / 1000; }

std::string MinRefluxText(double Rmin) {
    if (Rmin < 0) return " 0";
    return common::PlainNumber(Rmin, common::kDoubleDigits);
}

namespace {

// y* at the pinch in the basis of the diagrams.
bool PinchY(const wbcore::WorkbenchState& ws, const EquilibriumY& equilibrium, double xp,
            double& y) {
    const bool mass = ws.CompositionBasis == wbcore::kMassFractions;
    double M1 = 1, M2 = 1;
    if (mass) {
        const auto& M = ws.thermo.mix.MolarMass;
        M1 = M.at(static_cast<std::size_t>(ws.Component1Index));
        M2 = M.at(static_cast<std::size_t>(ws.Component2Index));
        if (!(M1 > 0) || !(M2 > 0)) return false;
    }
    const double x = mass ? MassToMoleFraction(xp, M1, M2) : xp;
    double ym = 0;
    if (!equilibrium(x, ym)) return false;
    y = mass ? MoleToMassFraction(ym, M1, M2) : ym;
    return std::isfinite(y);
}

// Reflux at which the operating line through (xD, xD) passes through (x, y*):
// y(R, x) = y* is linear in R. The line lies below y* for every larger R.
// False where no finite reflux does (y* on or below the diagonal).
bool TouchingReflux(double x, double yStar, double xD, double Q, double& R) {
    const double den = (yStar - x) * (1 - xD / Q);
    if (!(den > 0) || !(1 - x / Q > 0)) return false;
    R = (xD - yStar) * (1 - x / Q) / den;
    return std::isfinite(R);
}

enum class Tangent { None, Found, NoFinite };

// Largest touching reflux strictly between the pinch xp and the top xD: an
// inflected equilibrium curve meets the operating line of the pinch above
// the pinch (tangent pinch). A grid locates the largest value, a golden
// section refines it. Points without an equilibrium value are passed over.
Tangent TangentPinchReflux(const wbcore::WorkbenchState& ws, const EquilibriumY& equilibrium,
                           double xp, double xD, double Q, double& R) {
    constexpr int kGrid = 40;
    const double dx = (xD - xp) / kGrid;
    bool noFinite = false;
    auto touching = [&](double x, double& r) {
        double y = 0;
        if (!PinchY(ws, equilibrium, x, y)) return false;
        if (TouchingReflux(x, y, xD, Q, r)) return true;
        noFinite = true;
        return false;
    };
    int best = 0;
    double rBest = -HUGE_VAL;
    for (int k = 1; k < kGrid; ++k) {
        double r = 0;
        if (touching(xp + k * dx, r) && r > rBest) {
            rBest = r;
            best = k;
        }
    }
    if (noFinite) return Tangent::NoFinite;
    if (best == 0) return Tangent::None;
    const double g = 0.5 * (std::sqrt(5.0) - 1);
    double a = xp + (best - 1) * dx, b = xp + (best + 1) * dx;
    double c = b - g * (b - a), d = a + g * (b - a), rc = 0, rd = 0;
    bool okC = touching(c, rc), okD = touching(d, rd);
    for (int it = 0; it < 40 && okC && okD; ++it) {
        if (rc > rd) {
            b = d, d = c, rd = rc;
            c = b - g * (b - a);
            okC = touching(c, rc);
        } else {
            a = c, c = d, rc = rd;
            d = a + g * (b - a);
            okD = touching(d, rd);
        }
    }
    if (noFinite) return Tangent::NoFinite;
    if (okC) rBest = std::max(rBest, rc);
    if (okD) rBest = std::max(rBest, rd);
    R = rBest;
    return Tangent::Found;
}

// The minimum reflux is the larger of the pinch value and the tangent pinch:
// at no smaller reflux does the operating line stay below the equilibrium
// curve between the pinch and the top. Failed when no reflux does.
void WithTangentPinch(const wbcore::WorkbenchState& ws, const EquilibriumY& equilibrium, double xp,
                      double xD, double Q, double pinchR, double& Rmin, bool& Failed) {
    double R = 0;
    switch (TangentPinchReflux(ws, equilibrium, xp, xD, Q, R)) {
        case Tangent::NoFinite:
            Failed = true;
            return;
        case Tangent::Found:
            if (R > pinchR) {
                Rmin = RoundMinReflux(R);
                return;
            }
            break;
        case Tangent::None:
            break;
    }
    Rmin = RoundMinReflux(pinchR);
}

}  // namespace

void CalcMinReflux(const wbcore::WorkbenchState& ws, const EquilibriumY& equilibrium, double& Rmin,
                   bool& Failed) {
    Failed = false;
    const float xp = ws.McBatch != 0 ? ws.McBottomX : ws.McFeedX;
    const double xD = ws.McTopX;
    double yStar = 0;

    if (ws.McHeatFlag == 0) {
        if (!PinchY(ws, equilibrium, xp, yStar) || xD == xp) {
            Failed = true;
            return;
        }
        const float l = static_cast<float>((xD - yStar) / (xD - xp));
        // l = 1: the equilibrium curve meets the diagonal at the pinch.
        if (l == 1.0f) {
            Failed = true;
            return;
        }
        WithTangentPinch(ws, equilibrium, xp, xD, HUGE_VAL, l / (1.0 - l), Rmin, Failed);
        return;
    }

    const double Q = ws.McHeatRatio;
    const double h = 1e-7;
    double R = 5.0, Rnew = R;
    int steps = 0;
    bool restarted = false;
    for (;;) {
        // A pinch without an equilibrium value cannot give a minimum.
        if (!PinchY(ws, equilibrium, xp, yStar)) {
            Failed = true;
            return;
        }
        double Rh = 0, f0 = 0, f1 = 0;
        for (;;) {
            f0 = CurvedOperatingLine(R, xp, xD, Q) - yStar;
            Rh = R + h;
            f1 = CurvedOperatingLine(Rh, xp, xD, Q) - yStar;
            if (f1 - f0 != 0) break;
            // One restart from a small reflux; a flat function again fails.
            if (restarted) {
                Failed = true;
                return;
            }
            restarted = true;
            R = 0.5;
        }
        Rnew = Rh - h * f0 / (f1 - f0);
        ++steps;
        if (!std::isfinite(Rnew)) {
            Failed = true;
            return;
        }
        if (std::fabs(Rh - Rnew) < 1e-5) break;
        if (steps > 150) break;
        R = Rnew;
    }
    if (steps > 150) {
        Failed = true;
        return;
    }
    WithTangentPinch(ws, equilibrium, xp, xD, Q, Rnew, Rmin, Failed);
}

void CalcMinReflux(wbcore::WorkbenchState& ws, double& Rmin, bool& Failed) {
    CalcMinReflux(ws, DiagramEquilibrium(ws), Rmin, Failed);
}

}  // namespace wbcalc
