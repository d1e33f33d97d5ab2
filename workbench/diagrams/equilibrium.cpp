/*
 * Converts compositions of the diagram's component pair between mole fractions and the displayed
 * basis, and feeds the engine for two kinds of drawn values. Measured points become activity
 * coefficients through pure vapour pressures and a vapour correction. The staircase step converts
 * its vapour to moles, solves the dew point and converts the liquid back.
 */
#include "workbench/diagrams/equilibrium.h"

#include <cmath>
#include <vector>

#include "thermo/properties/pureprops.h"
#include "thermo/solvers/solvers.h"

namespace wbdiag {

namespace {

float MolarMass(const wbcore::WorkbenchState& ws, int i) {
    // An index outside the array yields 0, which makes both conversions below hand their input
    // back unchanged.
    const auto& M = ws.thermo.mix.MolarMass;
    return i >= 0 && i < static_cast<int>(M.size()) ? M[static_cast<std::size_t>(i)] : 0.0f;
}

}  // namespace

double DisplayFraction(const wbcore::WorkbenchState& ws, double x) {
    if (ws.CompositionBasis != wbcore::kMassFractions) return x;
    const double m1 = MolarMass(ws, ws.Component1Index), m2 = MolarMass(ws, ws.Component2Index);
    if (!(m1 > 0) || !(m2 > 0)) return x;
    // With molar masses 40 and 20 and x = 0.5, d = 0.5 + 2 * 0.5 = 1.5 and the mass fraction is
    // 0.333; MoleFraction turns that back into 0.5.
    const double d = x + (m1 / m2) * (1 - x);
    return d != 0 ? x / d : x;
}

double MoleFraction(const wbcore::WorkbenchState& ws, double w) {
    if (ws.CompositionBasis != wbcore::kMassFractions) return w;
    const double m1 = MolarMass(ws, ws.Component1Index), m2 = MolarMass(ws, ws.Component2Index);
    if (!(m1 > 0) || !(m2 > 0)) return w;
    const double d = w + (m2 / m1) * (1 - w);
    return d != 0 ? w / d : w;
}

bool MeasuredGamma(thermo::ThermoState& st, const wbcore::ExpPointRec& e, float& g1, float& g2) {
    short status = 0, warning = 0;
    thermo::SetPurePropsAtT(st, e.T, status, warning);
    if (status != 0) return false;
    const double p01 = st.work.P0.size() > 2 ? st.work.P0[1] : 0.0;
    const double p02 = st.work.P0.size() > 2 ? st.work.P0[2] : 0.0;
    if (!(p01 > 0) || !(p02 > 0)) return false;
    const int n = st.mix.NumComponents;
    std::vector<double> y(static_cast<size_t>(n + 1), 0.0), phi(y.size(), 1.0), corr(y.size(), 1.0);
    y[1] = 1.0 - e.X2V;
    y[2] = e.X2V;
    double v = 0;
    short vs = 0;
    thermo::CalcVapourPhi(st, e.T, e.P, st.work.VirialB, y, phi, v, vs);
    if (thermo::CalcVapourCorrection(st, phi, e.T, e.P, corr) != 0 || corr.size() < 3) return false;
    g1 = static_cast<float>((1.0 - e.X2V) * e.P * corr[1] / (p01 * (1.0 - e.X2L)));
    g2 = static_cast<float>(e.X2V * e.P * corr[2] / (e.X2L * p02));
    // A measurement at x2 = 0 or 1 divides by zero above; the infinite or NaN result is rejected
    // here instead of being drawn.
    return std::isfinite(g1) && std::isfinite(g2) && g1 > 0 && g2 > 0;
}

McCabeEquilibrium McCabeDewStep(const wbcore::WorkbenchState& ws, thermo::ThermoState& st) {
    // The gap state is copied once, while ws and st are held by reference and read at each step,
    // so ws must outlive the step too.
    const thermo::GapState gap = wbcore::SessionGapState(ws);
    return [&ws, &st, gap](double y, double& x) {
        thermo::PointResultRec res;
        short status = 0;
        thermo::DewLiquidComposition(st, gap, MoleFraction(ws, y), ws.FixedPressure,
                                     ws.Component1Index, ws.Component2Index, res, status);
        if (status != 0) return false;
        // Unrounded: a staircase near its pinch multiplies every digit lost.
        x = DisplayFraction(ws, res.Liquid);
        return true;
    };
}

}  // namespace wbdiag
