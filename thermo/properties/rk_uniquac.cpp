// Multicomponent Redlich-Kister expansion and UNIQUAC (Abrams and Prausnitz
// 1975) activity coefficients.
#include <cmath>

#include "common/activitymodels.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/pair_coeffs.h"

namespace thermo {

namespace {

constexpr double kMaxLnGammaUniquac = 20.0;  // ln gamma at or above counts as failure

}  // namespace

void RedlichKisterParams(const ThermoState& st, double T, PairMatrix& M1, PairMatrix& M2,
                         PairMatrix& M3, short& Status) {
    // b/T and ln T: T below 1e-10 (or not a number) has no value.
    if (!(T >= 1e-10) || !checkFinite(T)) {
        Status = -1;
        return;
    }
    const int n = st.mix.NumComponents;
    if (!ModelSizeOk(n, M1) || n > M2.size() || n > M3.size()) {
        Status = -1;
        return;
    }
    const BinaryParamTable& par = st.models.BinaryParams;
    const double lnT = std::log(T);
    auto coeff = [&](int p, int i, int j) {
        const PairCoeffs c = PairParameter(par, p, i, j);
        return c.a + c.b / T + c.c * lnT;
    };
    for (int i = 1; i <= n; ++i) {
        M1(i, i) = 0.0;
        M2(i, i) = 0.0;
        M3(i, i) = 1.0;
    }
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const double a = coeff(1, i, j), b = coeff(2, i, j), c = coeff(3, i, j),
                         d = coeff(4, i, j);
            M1(i, j) = M1(j, i) = a;
            M2(i, j) = M2(j, i) = b;
            M3(i, j) = c;
            M3(j, i) = d;
        }
    }
}

void RedlichKisterGamma(const ThermoState& st, double /*T*/, const std::vector<double>& X,
                        PairMatrix& M1, PairMatrix& M2, const PairMatrix& M3,
                        std::vector<double>& Gamma, short& Status) {
    const int n = st.mix.NumComponents;
    if (!ModelSizeOk(n, M1) || n > M2.size() || n > M3.size() || static_cast<int>(X.size()) <= n ||
        static_cast<int>(Gamma.size()) <= n) {
        Status = -1;
        return;
    }
    // A: M1 below the diagonal, B: M2 below, C: M3 above, D: M3 below; L and
    // L' go above the diagonal of M1 and M2.
    double lng[kMaxGammaComponents + 1];
    common::RedlichKisterLnGamma(
        n, X.data(),
        [&](int i, int j) {
            return common::RedlichKisterPair{M1(j, i), M2(j, i), M3(i, j), M3(j, i)};
        },
        M1, M2, lng);
    for (int i = 1; i <= n; ++i) {
        if (!(std::fabs(lng[i]) <= kMaxLnGamma)) {
            Status = -1;  // gamma would overflow or vanish
            SetAllOne(Gamma, n);
            return;
        }
        Gamma[i] = std::exp(lng[i]);
    }
}

void UniquacParams(const ThermoState& st, double T, PairMatrix& Tau, PairMatrix& Work,
                   short& Status) {
    const int n = st.mix.NumComponents;
    if (!ModelSizeOk(n, Tau) || n > Work.size()) {
        Status = -1;
        return;
    }
    const double R = UnitGasConstant(st.models.UniquacUnit);
    const double rt = R == 0.0 ? 1.0 : R * T;
    const double t = T - kT0;
    const BinaryParamTable& par = st.models.BinaryParams;
    auto energy = [&](int p, int i, int j) {
        const PairCoeffs c = PairParameter(par, p, i, j);
        return c.a + c.b * t + c.c * t * t;
    };
    for (int i = 1; i <= n; ++i) {
        Tau(i, i) = 1.0;
        Work(i, i) = 0.0;
    }
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const double tij = std::exp(-energy(1, i, j) / rt);
            const double tji = std::exp(-energy(2, i, j) / rt);
            if (!checkFinite(tij) || !checkFinite(tji)) {
                Status = -1;  // T = 0 with an energy unit, or an overflowing tau
                Tau(i, j) = Tau(j, i) = 1.0;
                continue;
            }
            Tau(i, j) = tij;
            Tau(j, i) = tji;
        }
    }
}

void UniquacGamma(const ThermoState& st, double /*T*/, const std::vector<double>& X,
                  const PairMatrix& Tau, const PairMatrix& /*Work*/, std::vector<double>& Gamma,
                  short& Status) {
    Status = 0;
    const int n = st.mix.NumComponents;
    if (!ModelSizeOk(n, Tau) || static_cast<int>(X.size()) <= n ||
        static_cast<int>(Gamma.size()) <= n || static_cast<int>(st.mix.ComponentInfo.size()) <= n) {
        Status = -1;
        return;
    }
    double r[kMaxGammaComponents + 1], q[kMaxGammaComponents + 1];
    double theta[kMaxGammaComponents + 1], h[kMaxGammaComponents + 1];
    bool failed = false;
    for (int i = 1; i <= n; ++i) {
        r[i] = st.mix.ComponentInfo[i].UniquacR;
        q[i] = st.mix.ComponentInfo[i].UniquacQ;
        // r or q of 0 would divide by zero or take the log of 0.
        if (!(r[i] > 0.0) || !(q[i] > 0.0)) failed = true;
    }
    const common::SizeSums sums = common::MixtureSizeSums(n, X.data(), r, q);
    if (!(sums.q > 0.0)) failed = true;
    if (!failed) common::UniquacSurface(n, X.data(), q, sums.q, Tau, theta, h);
    for (int i = 1; i <= n && !failed; ++i) {
        const double lng = !(h[i] > 0.0) || !(sums.r > 0.0)
                               ? kMaxLnGammaUniquac
                               : common::StavermanGuggenheim(r[i], q[i], sums) +
                                     common::UniquacResidual(n, i, q[i], theta, h, Tau);
        // NaN (a zero H_j of another component) fails as well.
        if (!(lng < kMaxLnGammaUniquac) || !(lng >= -kMaxLnGamma)) {
            failed = true;
            break;
        }
        Gamma[i] = std::exp(lng);
    }
    if (failed) {
        Status = -1;
        SetAllOne(Gamma, n);
    }
}

}  // namespace thermo
