#pragma once
// Generic four-parameter cubic equation of state
//   P = R T/(V - b) - a/((V + c)(V + d))
// with P in kPa, T in K, V in m3/kmol, R = 8.31451 kJ/(kmol K): pure constants,
// parameters at T, volume roots, fugacity coefficients, pure saturation states,
// classical and GE mixing rules, residual and excess properties.
//
// Procedures that report no status of their own return a short: 0 success,
// -1 when an input would have made the arithmetic fault (division by zero,
// overflow, logarithm or square root of a bad argument, index out of range).
// Functions with a value take an optional Status that is set to -1 on such a
// fault (result 0) and left alone otherwise. No NaN or infinity is returned.
#include <string_view>
#include <vector>

#include "common/liquidmodels.h"
#include "common/vapourmodels.h"
#include "thermo/eos/eoscodes.h"
#include "thermo/state.h"

namespace thermo {

// Equation-of-state and mixing-rule codes: thermo/eos/eoscodes.h.
// Activity models inside the GE rule: common::GeRuleModel.

// --- Pure constants and parameters at T --------------------------------------

// Fills EosA0..EosAlphaParameter, EosCriticalVolume and EosAlphaMode for every
// component. Err = 1 when a component's data would fault (pc = 0, ...): the
// components before it keep their new constants, it and the later ones not.
void SetPureEosConstants(ThermoState& st, int EosCode, short& Err);
// Zc R Tc/pc of component I (0 when pc = 0).
double CalcEosCriticalVolume(const ThermoState& st, int I, double Zc);

// a, b, c, d of every component at T into EosPar (columns 1..4). T < 1e-6 K
// leaves the table as it is.
short PureEosParametersAtT(ThermoState& st, double T, Matrix<double>& EosPar);

// da/dT (column 1; columns 2..4 zero) into EosParDT; optionally d(a/RT)/dT.
// Needs PureEosParametersAtT at the same T first.
short PureEosParameterTDerivatives(ThermoState& st, double T, Matrix<double>& EosParDT,
                                   std::vector<double>* AOverRTDT = nullptr);

// --- Volume roots and fugacity coefficients ----------------------------------

// Real volume roots at (T, P) into Roots[1..3]; NRoots 1 or 3, Err 0 or -1.
void SolveCubicVolume(double T, double P, double VStart, const double& A, const double& B,
                      const double& C, const double& D, double (&Roots)[4], short& NRoots,
                      short& Err);

// Fugacity coefficient of a component in a phase of volume V; Ai..Di are the
// composition derivatives n*dQ/dn_i (all 0 for a pure component). 0 on fault.
double EosFugacityCoefficient(double T, double P, double V, int EosCode, double A, double B,
                              double C, double D, double Ai, double Bi, double Ci, double Di,
                              short* Status = nullptr);

// --- Pure saturation by the equal-area rule -----------------------------------

// (A1 + A2)/(A1 - A2) over the loops of CubicRoots[1..3].
double EqualAreaResidual(const ThermoState& st, double T, double P, double A, double B, double C,
                         double D, short& Status);
// Saturation pressure of component I at T, kPa; 0 when none is found.
double EosPureVapourPressure(ThermoState& st, int I, double T, double PStart, double A, double B,
                             double C, double D, double& Residual);
// Saturation temperature of component I at P, K; 0 when none is found.
double EosPureSaturationTemperature(ThermoState& st, int I, double P, double& Residual,
                                    double TStart);

// --- Mixture parameters -------------------------------------------------------

void AllocPureEosArrays(ThermoState& st);
void AllocBinaryEosArrays(ThermoState& st);

// a, b, c, d of one phase (Order 0) or their T-derivatives (Order 1), with the
// composition derivatives n*dQ/dn_k into element (k, Phase) of DA..DD.
// Outputs are written only on success; another Order or T below 1e-6 K fails.
// What the classical rule derives from BinaryParams is kept in work.Eos per
// temperature and follows every change of the table (see BinaryParamTable).
// PureAtT (here and below): EosParamsAtT holds the pure-component values at
// T already (PureEosParametersAtT at T, nothing written to it since), for
// many mixtures at one T; else they are taken at T first.
short MixtureEosParameters(ThermoState& st, int Order, const Matrix<double>& X, double T,
                           int EosCode, int MixingRule, int GeModel, int N, int Phase, double& A,
                           double& B, double& C, double& D, Matrix<double>& DA, Matrix<double>& DB,
                           Matrix<double>& DC, Matrix<double>& DD, bool PureAtT = false);

// Whole path from (T, P) and the composition X(., Phase): mixture parameters
// (Order 0, rules as MixtureEosParameters), the volume root of the phase
// (Phase 0 the smallest, 1 the largest; the one root when there is one) into V
// and ln phi of every component into LnPhi[1..N]. 0 success, -1 failure.
short EosPhaseLnFugacity(ThermoState& st, const Matrix<double>& X, double T, double P, int EosCode,
                         int MixingRule, int GeModel, int N, int Phase, double& V,
                         std::vector<double>& LnPhi, bool PureAtT = false);

// ln phi of the mixture in column 0 of X on the root of its lower Gibbs
// energy (sum x_i ln phi_i): the mixture parameters and the cubic once, ln phi
// on the liquid root and, where the cubic has three roots, on the vapour
// root; the liquid's where both give the same. Root gets 0 (liquid, also the
// one root) or 1, V its volume; OneRoot (where given) whether the cubic
// has one root only. 0 success, -1 failure.
short EosLowerGibbsLnFugacity(ThermoState& st, const Matrix<double>& X, double T, double P,
                              int EosCode, int MixingRule, int GeModel, int N, double& V, int& Root,
                              std::vector<double>& LnPhi, bool PureAtT = false,
                              bool* OneRoot = nullptr);

// Binary parameters at T (Order 0) or their T-derivatives (Order 1).
short BinaryParametersAAtT(ThermoState& st, int Order, double T, int N, int MixingRule,
                           int GeModel);
short BinaryParametersBAtT(ThermoState& st, int Order, double T, int N);
short BinaryParametersCAtT(ThermoState& st, int Order, double T, int N);
short BinaryParametersDAtT(ThermoState& st, int Order, double T, int N);

// One-fluid quadratic rule; RuleCode 1 arithmetic, 2 geometric mean.
double ClassicalMixingRule(const ThermoState& st, int Selector, int Order,
                           std::string_view ParamName, const Matrix<double>& X, int Component,
                           int Phase, int N, int RuleCode, short* Status = nullptr);

// Activity models inside the GE rule: g = gE/RT, ln gamma_I and T-derivatives.
double GeModelGibbs(const ThermoState& st, const Matrix<double>& X, int Phase, int N, int Model,
                    short* Status = nullptr);
double GeModelGibbsDT(const ThermoState& st, const Matrix<double>& X, int Phase, int N, int Model,
                      short* Status = nullptr);
double GeModelLnGamma(const ThermoState& st, const Matrix<double>& X, int I, int Phase, int N,
                      int Model, short* Status = nullptr);
double GeModelLnGammaDT(const ThermoState& st, const Matrix<double>& X, int I, int Phase, int N,
                        int Model, short* Status = nullptr);

// GE mixing rule for a (MixingRule 5: reference V = b; 6: V = 1.1 b with the
// co-volume term). EosCode 6 takes the c = d form.
double GeMixingRuleA(const ThermoState& st, int Selector, int Order, const Matrix<double>& X,
                     int Phase, int Component, double T, int N, int EosCode, int MixingRule,
                     int GeModel, short* Status = nullptr);

// --- Residual and excess properties -------------------------------------------

// (dV/dT)_P of a phase of composition X at (T, V).
short EosStateDerivatives(ThermoState& st, int Phase, double T, double V,
                          const std::vector<double>& X, double& DVDT);
// g^r/RT of the phase and its T-derivative at constant P into
// Result(Component, Phase, 0..1); the derivative follows the phase's own
// parameters at composition X (the component's when X is its unit vector).
short ResidualPartialProperties(ThermoState& st, int Component, int Phase, double T, double P,
                                double V, const std::vector<double>& X, double A, double B,
                                double C, double D, Table3& Result);
// Excess entropy of the liquid by the equation of state, kJ/(kmol K).
short EosMixingProperties(ThermoState& st, double T, double P, const std::vector<double>& X,
                          double& ExcessEntropy);

}  // namespace thermo
