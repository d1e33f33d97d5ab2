#pragma once
// Module tables of the cubic equation-of-state core: binary parameters at T,
// the interaction terms of the activity model inside the GE mixing rule, the
// hand-over of b, c, d to the GE rule and the residual-property table.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/mixturesize.h"
#include "thermo/arrays.h"

namespace thermo {

// Bounds (0 To n, 0 To p, 0 To k); contents cleared on resize.
class Table3 {
public:
    void resize(int nUpper, int pUpper, int kUpper) {
        n_ = nUpper + 1;
        p_ = pUpper + 1;
        k_ = kUpper + 1;
        data_.assign(static_cast<std::size_t>(n_) * p_ * k_, 0.0);
    }
    double& operator()(int i, int p, int k) { return data_[index(i, p, k)]; }
    double operator()(int i, int p, int k) const { return data_[index(i, p, k)]; }
    int upper1() const { return n_ - 1; }
    int upper2() const { return p_ - 1; }
    int upper3() const { return k_ - 1; }

private:
    std::size_t index(int i, int p, int k) const {
        return (static_cast<std::size_t>(i) * p_ + p) * k_ + k;
    }
    int n_ = 0, p_ = 0, k_ = 0;
    std::vector<double> data_;
};

// Working tables hold at most this many components.
using common::kMaxComponents;

// What the classical rule derives from the binary parameters, kept between
// calls: the binary factors e = 1 - kappa and e' = -dkappa/dT of a, b, c, d
// (index 0..3) at the temperature of the last call. Valid while the
// parameter table (same object, same version) and N are those it was made
// from; factors of a parameter without temperature terms hold for every T.
struct ClassicalRuleCache {
    const BinaryParamTable* params = nullptr;
    std::uint64_t version = 0;
    int N = -1;
    bool finite = true;                     // every coefficient finite
    bool active[4] = {};                    // some kappa of the parameter is not zero
    bool tdep = false;                      // some kappa varies with T
    double valueT = 0, slopeT = 0;          // T of the tables below
    bool valueOk = false, slopeOk = false;  // tables hold their T
    // Module kappa tables of each order written since: 0 none, 1 b, c, d, 2 also a.
    int sharedValue = 0, sharedSlope = 0;
    // Coefficients (q0, q1, q2) of kappa per parameter and pair i < j.
    double coef[4][kMaxComponents * (kMaxComponents - 1) / 2][3] = {};
    double e[4][kMaxComponents + 1][kMaxComponents + 1] = {};
    double de[4][kMaxComponents + 1][kMaxComponents + 1] = {};
};

struct EosTables {
    // Binary parameters of the classical rule and their T-derivatives, (0..n, 0..n).
    Matrix<double> BinaryAAtT, BinaryBAtT, BinaryCAtT, BinaryDAtT;
    Matrix<double> BinaryADT, BinaryBDT, BinaryCDT, BinaryDDT;
    // Interaction terms of the activity model inside the GE rule, (0..n, 0..n).
    Matrix<double> GeRuleTau, GeRuleTauDT, GeRuleEnergy, GeRuleEnergyDT, GeRuleAlpha, GeRuleAlphaDT,
        GeRuleG, GeRuleGDT;
    // Mixture b, c, d and their composition derivatives (k, phase) for the GE rule.
    double GeRuleMixB = 0, GeRuleMixC = 0, GeRuleMixD = 0;
    double GeRuleMixBDT = 0, GeRuleMixCDT = 0, GeRuleMixDDT = 0;
    double GeRuleCompB[kMaxComponents + 1][2] = {};
    double GeRuleCompC[kMaxComponents + 1][2] = {};
    double GeRuleCompD[kMaxComponents + 1][2] = {};
    double GeRuleCompBDT[kMaxComponents + 1][2] = {};
    double GeRuleCompCDT[kMaxComponents + 1][2] = {};
    double GeRuleCompDDT[kMaxComponents + 1][2] = {};
    // (component, phase, kind): kind 0 g^r/RT, kind 1 its T-derivative at constant P.
    Table3 ResidualTable;
    ClassicalRuleCache Classical;
};

}  // namespace thermo
