// Wilson (1964) and NRTL (Renon and Prausnitz 1968) activity coefficients.
#include <cmath>

#include "common/activitymodels.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/pair_coeffs.h"
#include "thermo/properties/pureprops.h"

namespace thermo {

namespace {

constexpr double kMaxLnGammaNrtl = 20.0;  // ln gamma at or above counts as failure

double EnergyAtT(const PairCoeffs& p, double t) { return p.a + p.b * t + p.c * t * t; }

// Molar volumes of the Wilson model at T: the fixed databank volumes, or the
// liquid volumes M/rho(T) in the 32-bit form the work arrays hold. A volume
// that cannot be had stays 0; false then.
bool WilsonVolumesAtT(const ThermoState& st, double T, int n,
                      double (&v)[kMaxGammaComponents + 1]) {
    const MixtureData& m = st.mix;
    bool ok = true;
    for (int i = 1; i <= n; ++i) {
        v[i] = 0.0;
        if (st.models.WilsonVolumeFixed != 0 && m.WilsonVolKnown != 0) {
            if (static_cast<int>(m.WilsonVolumes.size()) > i) v[i] = m.WilsonVolumes[i];
        } else if (static_cast<int>(m.LiquidDensityCoeffs.size()) > i &&
                   static_cast<int>(m.MolarMass.size()) > i) {
            const double rho = LiquidDensity(m.LiquidDensityCoeffs[i], T);
            if (rho >= 1e-10) v[i] = ToSingle(m.MolarMass[i] / rho);
        }
        if (!(v[i] > 0.0)) ok = false;
    }
    return ok;
}

// gamma_i of NRTL into Gamma; false where the model fails (Gamma then partly
// written). N > 0 fixes n at compile time, so that a binary runs without loop
// overhead.
template <int N>
bool NrtlGammaOf(int n, const std::vector<double>& X, const PairMatrix& Tau, const PairMatrix& G,
                 std::vector<double>& Gamma) {
    double invD[kMaxGammaComponents + 1], ratio[kMaxGammaComponents + 1];
    // A zero sum would divide by zero.
    if (common::NrtlColumnSums<N>(n, X.data(), Tau, G, invD, ratio) != 0) return false;
    for (int i = 1; i <= (N > 0 ? N : n); ++i) {
        const double lng = common::NrtlLnGamma<N>(n, i, X.data(), Tau, G, invD, ratio);
        if (!(lng < kMaxLnGammaNrtl) || !(lng >= -kMaxLnGamma)) return false;
        Gamma[i] = std::exp(lng);
    }
    return true;
}

}  // namespace

void WilsonParams(const ThermoState& st, double T, PairMatrix& Lambda, short& Status) {
    Status = 0;
    const int n = st.mix.NumComponents;
    if (!ModelSizeOk(n, Lambda)) {
        Status = -1;
        return;
    }
    const int unit = st.models.WilsonUnit;
    const double R = UnitGasConstant(unit);
    const double t = T - kT0;
    const BinaryParamTable& par = st.models.BinaryParams;

    for (int i = 1; i <= n; ++i) Lambda(i, i) = 1.0;
    double vol[kMaxGammaComponents + 1] = {};
    // The volumes belong to this T, whatever T the work arrays were last brought to.
    const bool volumesOk = unit == 2 || WilsonVolumesAtT(st, T, n, vol);
    if (!volumesOk) Status = -1;
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            if (unit == 2) {
                Lambda(i, j) = PairSlot(par, 1, i, j);
                Lambda(j, i) = PairSlot(par, 4, i, j);
                continue;
            }
            // Only the ratio of the volumes enters, so cm3/mol and m3/kmol both do.
            const double vi = vol[i];
            const double vj = vol[j];
            const double rt = R * T;
            if (!(vi > 0.0) || !(vj > 0.0) || rt == 0.0) {
                Status = -1;  // volume missing or T = 0: the pair keeps 0
                continue;
            }
            const double aij = EnergyAtT(PairParameter(par, 1, i, j), t) / rt;
            const double aji = EnergyAtT(PairParameter(par, 2, i, j), t) / rt;
            const double lij = vj / vi * std::exp(-aij);
            const double lji = vi / vj * std::exp(-aji);
            if (!checkFinite(lij) || !checkFinite(lji)) {
                Status = -1;
                continue;
            }
            Lambda(i, j) = lij;
            Lambda(j, i) = lji;
        }
    }
}

void WilsonGamma(const ThermoState& st, double /*T*/, const std::vector<double>& X,
                 const PairMatrix& Lambda, std::vector<double>& Gamma, short& Status) {
    Status = 0;
    const int n = st.mix.NumComponents;
    if (!ModelSizeOk(n, Lambda) || static_cast<int>(X.size()) <= n ||
        static_cast<int>(Gamma.size()) <= n) {
        Status = -1;
        return;
    }
    // A row sum <= 0 is the model's failure; a zero sum would also divide by
    // zero. An infinite sum gives an infinite ln gamma of its own component.
    double s[kMaxGammaComponents + 1];
    bool failed = common::WilsonRowSums(n, X.data(), Lambda, s) != 0;
    for (int i = 1; i <= n && !failed; ++i) {
        const double lng = common::WilsonLnGamma(n, i, X.data(), Lambda, s);
        if (!(std::fabs(lng) <= kMaxLnGamma)) {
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

void NrtlParams(const ThermoState& st, double T, PairMatrix& Tau, PairMatrix& G, PairMatrix& Alpha,
                short& Status) {
    const int n = st.mix.NumComponents;
    if (!ModelSizeOk(n, Tau) || n > G.size() || n > Alpha.size()) {
        Status = -1;
        return;
    }
    const double R = UnitGasConstant(st.models.NrtlUnit);
    const double rt = R == 0.0 ? 1.0 : R * T;
    const double t = T - kT0;
    const BinaryParamTable& par = st.models.BinaryParams;

    for (int i = 1; i <= n; ++i) {
        Tau(i, i) = 0.0;
        G(i, i) = 1.0;
    }
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const double alpha = EnergyAtT(PairParameter(par, 3, i, j), t);  // never / RT
            Alpha(i, j) = alpha;
            const double tij = EnergyAtT(PairParameter(par, 1, i, j), t) / rt;
            const double tji = EnergyAtT(PairParameter(par, 2, i, j), t) / rt;
            const double gij = std::exp(-alpha * tij);
            const double gji = std::exp(-alpha * tji);
            if (!checkFinite(tij) || !checkFinite(tji) || !checkFinite(gij) || !checkFinite(gji)) {
                Status = -1;  // T = 0 with an energy unit, or an overflowing G
                Tau(i, j) = Tau(j, i) = 0.0;
                G(i, j) = G(j, i) = 1.0;
                continue;
            }
            Tau(i, j) = tij;
            Tau(j, i) = tji;
            G(i, j) = gij;
            G(j, i) = gji;
        }
    }
}

void NrtlGamma(const ThermoState& st, double /*T*/, const std::vector<double>& X,
               std::vector<double>& Gamma, const PairMatrix& Tau, const PairMatrix& G,
               short& Status) {
    Status = 0;
    const int n = st.mix.NumComponents;
    if (!ModelSizeOk(n, Tau) || n > G.size() || static_cast<int>(X.size()) <= n ||
        static_cast<int>(Gamma.size()) <= n) {
        Status = -1;
        return;
    }
    const bool ok =
        n == 2 ? NrtlGammaOf<2>(n, X, Tau, G, Gamma) : NrtlGammaOf<0>(n, X, Tau, G, Gamma);
    if (!ok) {
        Status = -1;
        SetAllOne(Gamma, n);
    }
}

}  // namespace thermo
