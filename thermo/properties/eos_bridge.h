#pragma once
// Calls of the pure-component property routines into the cubic
// equation-of-state core. A new bridge calls the core itself; tests may put
// stand-ins in its place. An empty entry means that no equation of state is
// at hand, and the caller then returns its failure value (zero vapour
// pressure, failed saturated-vapour step).
#include <functional>

namespace thermo {

struct ThermoState;

struct EosBridge {
    EosBridge();  // wired to the cubic core

    // a, b, c, d of every component at T into work.EosParamsAtT(i, 1..4);
    // 0, or -1 when they could not all be formed (the table is then partly
    // of another temperature and must not be used).
    std::function<short(ThermoState& st, double T)> PureEosParametersAtT;

    // Saturation pressure (kPa) of pure component i at T by the equal-area
    // rule; PStart <= 1e-5 lets the core choose its start. 0 when none.
    std::function<double(ThermoState& st, int i, double T, double PStart, double a, double b,
                         double c, double d, double& residual)>
        EosPureVapourPressure;

    // Real molar-volume roots at T and P into roots[1..3] (ascending);
    // nRoots 1 or 3, err 0 on success and -1 on failure.
    std::function<void(double T, double P, double VStart, double a, double b, double c, double d,
                       double roots[4], short& nRoots, short& err)>
        SolveCubicVolume;

    // Fugacity coefficient in a phase of molar volume V; with Ai..Di = 0 and
    // pure-component a..d the pure fugacity coefficient.
    std::function<double(double T, double P, double V, int code, double a, double b, double c,
                         double d, double Ai, double Bi, double Ci, double Di)>
        EosFugacityCoefficient;
};

}  // namespace thermo
