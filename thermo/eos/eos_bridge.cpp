#include "thermo/properties/eos_bridge.h"

#include "thermo/eos/eos.h"
#include "thermo/state.h"

namespace thermo {

EosBridge::EosBridge()
    : PureEosParametersAtT([](ThermoState& st, double T) {
          thermo::PureEosParametersAtT(st, T, st.work.EosParamsAtT);
      }),
      EosPureVapourPressure([](ThermoState& st, int i, double T, double PStart, double a, double b,
                               double c, double d, double& residual) {
          return thermo::EosPureVapourPressure(st, i, T, PStart, a, b, c, d, residual);
      }),
      SolveCubicVolume([](double T, double P, double VStart, double a, double b, double c, double d,
                          double roots[4], short& nRoots, short& err) {
          double r[4] = {0, 0, 0, 0};
          thermo::SolveCubicVolume(T, P, VStart, a, b, c, d, r, nRoots, err);
          for (int k = 0; k < 4; ++k) roots[k] = r[k];
      }),
      EosFugacityCoefficient([](double T, double P, double V, int code, double a, double b,
                                double c, double d, double Ai, double Bi, double Ci, double Di) {
          return thermo::EosFugacityCoefficient(T, P, V, code, a, b, c, d, Ai, Bi, Ci, Di);
      }) {}

}  // namespace thermo
