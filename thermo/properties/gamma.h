#pragma once
// Activity coefficients of the liquid: the dispatcher CalcGamma and the
// analytic gE models (Wilson, NRTL, Redlich-Kister, UNIQUAC), each as a
// parameter routine (pair matrices at T) and a gamma routine.
//
// Binary coefficient slots of a pair i < j in BinaryParams(k, i, j):
//   s1..s12 = (1,i,j) (2,i,j) (1,j,i) (2,j,i) (3,i,j) (4,i,j) (3,j,i) (4,j,i)
//             (5,i,j) (6,i,j) (5,j,i) (6,j,i)
// Model parameter p = 1..4 has the coefficients a, b, c = s(3p-2), s(3p-1), s(3p).
// Wilson, NRTL, UNIQUAC: E(T) = a + b*t + c*t^2 with t = T - 273.15 (energy);
// Redlich-Kister: a + b/T + c*ln T (dimensionless).
// Status: 0 success, -1 failure.
#include <vector>

#include "thermo/properties/pair_matrix.h"
#include "thermo/state.h"

namespace thermo {

// R for an energy-unit code: 0 J/mol (8.31451), 1 cal/mol (1.98584),
// 3 K (1); code 2 (dimensionless) returns 0, meaning R*T is taken as 1.
// Any other code counts as J/mol.
double UnitGasConstant(int unitCode);

// gamma_1..gamma_n of the current GEModel at T (K) and mole fractions X(1..n).
// X is not const: the UNIFAC variant replaces zero fractions by 1E-10.
void CalcGamma(ThermoState& st, double T, std::vector<double>& X, std::vector<double>& Gamma,
               short& Status);

// Every model routine reads n = NumComponents (1..10, and at most the size of
// the matrices it is given; beyond that it fails with Status -1).

// Wilson (GEModel 1). Volumes: WilsonVolumes when WilsonVolumeFixed and
// WilsonVolKnown, else the liquid volumes M/rho at T, formed here from the
// density records (the work array VLiq is neither read nor written). A volume
// that cannot be had gives Status -1; the matrix is still filled as far as it
// can be.
void WilsonParams(const ThermoState& st, double T, PairMatrix& Lambda, short& Status);
void WilsonGamma(const ThermoState& st, double T, const std::vector<double>& X,
                 const PairMatrix& Lambda, std::vector<double>& Gamma, short& Status);

// NRTL (GEModel 2). Alpha: only the upper triangle is written. Status is
// written only on failure (a tau that is not finite, e.g. T = 0).
void NrtlParams(const ThermoState& st, double T, PairMatrix& Tau, PairMatrix& G, PairMatrix& Alpha,
                short& Status);
void NrtlGamma(const ThermoState& st, double T, const std::vector<double>& X,
               std::vector<double>& Gamma, const PairMatrix& Tau, const PairMatrix& G,
               short& Status);

// Redlich-Kister (GEModel 4). M1: A in both triangles; M2: B in both
// triangles; M3: C above, D below the diagonal (diagonal 1). The gamma
// routine leaves L_ij in M1(i, j) and L'_ij in M2(i, j) for i < j.
void RedlichKisterParams(const ThermoState& st, double T, PairMatrix& M1, PairMatrix& M2,
                         PairMatrix& M3, short& Status);
void RedlichKisterGamma(const ThermoState& st, double T, const std::vector<double>& X,
                        PairMatrix& M1, PairMatrix& M2, const PairMatrix& M3,
                        std::vector<double>& Gamma, short& Status);

// UNIQUAC (GEModel 9), z/2 = 5, r and q from ComponentInfo. Work only gets a
// zero diagonal. UniquacParams writes Status only on failure (as NRTL).
void UniquacParams(const ThermoState& st, double T, PairMatrix& Tau, PairMatrix& Work,
                   short& Status);
void UniquacGamma(const ThermoState& st, double T, const std::vector<double>& X,
                  const PairMatrix& Tau, const PairMatrix& Work, std::vector<double>& Gamma,
                  short& Status);

}  // namespace thermo
