#pragma once
// Helpers shared by the files of the cubic EOS core; not part of its interface.
#include <string_view>

#include "eos.h"

namespace thermo::eosdetail {

using PairTable = double[kMaxComponents + 1][kMaxComponents + 1];

// Pair terms t(i, j) of the classical rule for one parameter and order;
// false when the evaluation would fault.
bool ClassicalPairTerms(const ThermoState& st, int Order, std::string_view ParamName, int N,
                        int RuleCode, PairTable& t);

// Q = sum_i sum_j x_i x_j t(i, j), first index outer.
double PairSum(const PairTable& t, const Matrix<double>& X, int Phase, int N);

// n dQ/dn_k = 2 (sum_i x_i t(k, i) - Q).
double PairDerivative(const PairTable& t, const Matrix<double>& X, int Phase, int N, int k,
                      double Q);

// Mixture values q[c] of a, b, c, d (c = 0..3) of one phase and their
// composition derivatives dq[c][k] = n dQ/dn_k, k = 1..N, or the
// T-derivatives of all of these (Order 1).
struct MixParts {
    double q[4];
    double dq[4][kMaxComponents + 1];
};

// Classical rule of one phase from the pure values at T in EosParamsAtT (and
// their T-derivatives in EosParamsDT for Order 1), which the caller has
// filled: b, c, d by the arithmetic mean, a by the geometric mean when withA.
// The binary factors come from the per-temperature cache, which is refreshed
// when T, N or the binary parameters changed; the module kappa tables of the
// order are written when their contents change. x[1..N] are the mole
// fractions. false when the evaluation would fault.
bool ClassicalMixture(ThermoState& st, int Order, const double* x, double T, int N, bool withA,
                      MixParts& r);

// The module kappa tables no longer hold what the cache last wrote.
void ClassicalTablesTouched(ThermoState& st);

// ln phi of components 1..N from the mixture parameters of the phase and
// the composition derivatives dA..dD[1..N]; the logarithms of the volume
// terms are taken once. false where EosFugacityCoefficient would fail.
bool LnPhiAll(double T, double P, double V, int EosCode, double A, double B, double C, double D,
              const double* dA, const double* dB, const double* dC, const double* dD, int N,
              double* lnPhi);

}  // namespace thermo::eosdetail
