// K-values of the gamma-phi concept with the vapour-phase correction.
// K = p0 gamma / p for an ideal vapour; a real vapour's correction Phi
// depends on its composition y = x K, evaluated normalised and substituted
// from the ideal vapour until every y_i and phi_i has settled to 1e-10 (or
// the passes to come would add less at the rate of the last two; 100
// passes, else Status -1). No other try.
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/vapourmodels.h"
#include "solvers.h"
#include "thermo/eos/eos.h"
#include "thermo/properties/gamma.h"
#include "thermo/arrays.h"

namespace thermo {


namespace {

// A pass of the vapour correction has settled when no y_i and no phi_i moved
// by more than this (relative): far below the tolerances of the iterations
// around it, so that their answers do not depend on the order of the
// components.
constexpr double kSettled = 1e-10;
constexpr int kMaxPasses = 100;

// Swaps the vapour's own binary table in for the duration of a call: in the
// gamma-phi concept slots 1..6 of BinaryParams hold the activity-model
// parameters, and the vapour k(ij) of slots 7 and 8 has its own form
// k(ij) = a + b/T + c ln T + d (T - 273.15). The cubic reads it as the
// binary parameter of a (a constant at this T); that of b stays 0.
class VapourKijParams {
public:
    VapourKijParams(ThermoState& st, double T) : st_(st) {
        const BinaryParamTable& par = st.models.BinaryParams;
        const int n = std::min(st.mix.NumComponents, par.upper());
        vapour_.resize(par.upper());
        const double lnT = T > 0 ? std::log(T) : NAN;
        for (int i = 1; i < n; ++i) {
            for (int j = i + 1; j <= n; ++j) {
                const double k =
                    par(7, i, j) + par(8, i, j) / T + par(7, j, i) * lnT + par(8, j, i) * (T - kT0);
                if (!std::isfinite(k)) ok_ = false;
                vapour_(1, i, j) = k;
            }
        }
        std::swap(st_.models.BinaryParams, vapour_);
    }
    ~VapourKijParams() { std::swap(st_.models.BinaryParams, vapour_); }
    VapourKijParams(const VapourKijParams&) = delete;
    VapourKijParams& operator=(const VapourKijParams&) = delete;
    bool ok() const { return ok_; }

private:
    ThermoState& st_;
    BinaryParamTable vapour_;
    bool ok_ = true;
};

}  // namespace

void CalcVapourPhi(ThermoState& st, double T, double p, const Matrix<double>& VirialB,
                   const std::vector<double>& y, std::vector<double>& Phi, double& VapourVolume,
                   short& Status) {
    Status = 0;
    const int n = st.mix.NumComponents;
    EnsureSize(Phi, n);
    for (int i = 1; i <= n; ++i) Phi[i] = 1.0;
    const int vm = st.models.VapourModel;
    if (!common::VirialVapour(vm) && !common::CubicVapour(vm)) return;
    if (!(T > 0) || !std::isfinite(T) || !std::isfinite(p)) {
        Status = -1;
        return;
    }
    if (common::VirialVapour(vm)) {
        // Virial equation truncated after B.
        if (VirialB.upper1() < n || VirialB.upper2() < n) {
            Status = -1;
            return;
        }
        double bMix = 0;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) bMix += y[i] * y[j] * VirialB(i, j);
        for (int i = 1; i <= n; ++i) {
            double s = 0;
            for (int j = 1; j <= n; ++j) s += VirialB(i, j) * y[j];
            const double phi = std::exp(p * (2.0 * s - bMix) / (kR * T));
            if (!std::isfinite(phi)) {
                Status = -1;
                return;
            }
            Phi[i] = phi;
        }
        return;
    }
    // Cubic equation of state with EosCode vm for the vapour mixture.
    Matrix<double>& pc = st.work.PhaseComposition;
    if (pc.upper1() < n || pc.upper2() < 1) pc.resize(n, 1);
    for (int i = 1; i <= n; ++i) pc(i, 1) = y[i];
    Matrix<double> DA(n, 1), DB(n, 1), DC(n, 1), DD(n, 1);
    double a = 0, b = 0, c = 0, d = 0;
    short ok;
    {
        VapourKijParams kij(st, T);
        ok = kij.ok() ? MixtureEosParameters(st, 0, pc, T, vm, kMixVdW, 0, n, 1, a, b, c, d, DA, DB,
                                             DC, DD)
                      : -1;
    }
    if (ok != 0) {
        Status = -1;
        return;
    }
    double roots[4] = {0, 0, 0, 0};
    short nRoots = 0, err = 0;
    SolveCubicVolume(T, p, 0.0, a, b, c, d, roots, nRoots, err);
    if (err != 0) {
        Status = 1;
        return;
    }
    const double V = nRoots == 1 ? roots[1] : roots[3];
    VapourVolume = V;
    for (int i = 1; i <= n; ++i) {
        short s = 0;
        const double phi = EosFugacityCoefficient(T, p, V, vm, a, b, c, d, DA(i, 1), DB(i, 1),
                                                  DC(i, 1), DD(i, 1), &s);
        if (s != 0 || !std::isfinite(phi) || phi <= 0) {
            Status = -1;
            return;
        }
        Phi[i] = phi;
    }
}

short CalcVapourCorrection(const ThermoState& st, const std::vector<double>& Phi, double T,
                           double p, std::vector<double>& VapourCorr) {
    const int n = st.mix.NumComponents;
    const WorkArrays& w = st.work;
    if (!(T > 0)) return -1;
    for (int i = 1; i <= n; ++i) {
        if (w.Phi0[i] == 0) return -1;
        // Poynting factor of the liquid and the saturated-vapour fugacity.
        const double v = Phi[i] *
                         std::exp(-(p - w.P0[i]) * static_cast<double>(w.VLiq[i]) / (kR * T)) /
                         w.Phi0[i];
        if (!std::isfinite(v) || v == 0) return -1;
        VapourCorr[i] = v;
    }
    return 0;
}

void CalcKValues(ThermoState& st, double T, double p, const Matrix<double>& VirialB,
                 const std::vector<double>& x, std::vector<double>& Gamma,
                 std::vector<double>& PhiV, std::vector<double>& VapourCorr, std::vector<double>& K,
                 std::vector<double>& y, short& Status) {
    const int n = st.mix.NumComponents;
    Status = 0;
    // Own copy: x may be one of the arrays written below. The work array
    // keeps its capacity, so a call allocates nothing.
    std::vector<double>& xl = st.work.KValueLiquid;
    if (&x != &xl) xl.assign(x.begin(), x.begin() + std::min<std::size_t>(x.size(), n + 1));
    xl.resize(static_cast<std::size_t>(n) + 1, 0.0);
    xl[0] = 0;
    y.assign(static_cast<std::size_t>(n) + 1, 0.0);
    EnsureSize(Gamma, n);
    EnsureSize(VapourCorr, n);
    EnsureSize(K, n);
    EnsureSize(PhiV, n);
    for (int i = 1; i <= n; ++i) {
        VapourCorr[i] = 1;
        Gamma[i] = 1;
        K[i] = 1;
        y[i] = xl[i];
    }
    if (st.models.PhiPhiConcept != 0) return;
    if (!(p != 0) || !std::isfinite(p) || !std::isfinite(T)) {
        Status = -1;
        return;
    }
    short gs = 0;
    CalcGamma(st, T, xl, Gamma, gs);
    // A failed model leaves gamma = 1 (or what it had): that would be the
    // ideal liquid reported as the model's answer.
    if (gs != 0) {
        Status = -1;
        return;
    }
    for (int i = 1; i <= n; ++i) {
        if (!std::isfinite(Gamma[i])) {
            Status = -1;
            return;
        }
    }
    const std::vector<float>& P0 = st.work.P0;
    if (!common::RealVapour(st.models.VapourModel)) {
        for (int i = 1; i <= n; ++i) {
            K[i] = P0[i] * Gamma[i] / p;
            y[i] = xl[i] * K[i];
            if (!std::isfinite(K[i]) || !std::isfinite(y[i])) {
                Status = -1;
                return;
            }
        }
        return;
    }
    // The vapour is evaluated at its normalised composition; the passes go
    // on until every y and every phi has settled. They start from the ideal
    // vapour's y (the liquid itself may lie on the cubic's liquid branch, and
    // the passes would settle there), or from the vapour of a nearby point a
    // caller hands in KValueStart (for this call only).
    std::vector<double>& start = st.work.KValueStart;
    if (static_cast<int>(start.size()) == n + 1) {
        for (int i = 1; i <= n; ++i) y[i] = start[i];
    } else {
        for (int i = 1; i <= n; ++i) y[i] = xl[i] * P0[i] * Gamma[i];
    }
    start.clear();
    // The Poynting factors do not change from pass to pass.
    std::vector<double>& poynting = st.work.KValuePoynting;
    poynting.assign(static_cast<std::size_t>(n) + 1, 0.0);
    if (!(T > 0)) {
        Status = -1;
        return;
    }
    for (int i = 1; i <= n; ++i) {
        if (st.work.Phi0[i] == 0) {
            Status = -1;
            return;
        }
        poynting[i] = std::exp(-(p - st.work.P0[i]) * static_cast<double>(st.work.VLiq[i]) / (kR * T));
    }
    std::vector<double>& yn = st.work.KValueVapour;
    st.work.KValueVapourVolume = 0;
    yn.assign(static_cast<std::size_t>(n) + 1, 0.0);
    int pass = 0;
    bool settled = false;
    double changeOld = 0, rateOld = 1;
    do {
        ++pass;
        double sum = 0;
        for (int i = 1; i <= n; ++i) sum += y[i];
        if (!(sum > 0) || !std::isfinite(sum)) {
            Status = -1;
            return;
        }
        for (int i = 1; i <= n; ++i) yn[i] = y[i] / sum;
        double V = 0;
        short vs = 0;
        CalcVapourPhi(st, T, p, VirialB, yn, PhiV, V, vs);
        st.work.KValueVapourVolume = V;
        if (vs == -1) {
            Status = -1;
            return;
        }
        // CalcVapourCorrection with the Poynting factors of this call.
        for (int i = 1; i <= n; ++i) {
            const double v = PhiV[i] * poynting[i] / st.work.Phi0[i];
            if (!std::isfinite(v) || v == 0) {
                Status = -1;
                return;
            }
            VapourCorr[i] = v;
        }
        double change = 0;
        for (int i = 1; i <= n; ++i) {
            if (P0[i] == 0) {
                Status = -1;
                return;
            }
            const double yOld = y[i];
            K[i] = P0[i] * Gamma[i] / (p * VapourCorr[i]);
            y[i] = xl[i] * K[i];
            if (!std::isfinite(K[i]) || !std::isfinite(y[i])) {
                Status = -1;
                return;
            }
            // y_i moves as 1/phi_i: its change is that of phi_i too.
            if (pass > 1) change = std::max(change, std::fabs(y[i] - yOld) / std::fabs(y[i]));
        }
        // Settled when the change, or what the passes still to come would
        // add up to at the rate of the last two, is below kSettled; the
        // rate is trusted once it no longer grows.
        const double rate = pass > 2 ? change / changeOld : 1;
        settled = pass > 1 && (change <= kSettled ||
                               (pass > 3 && rate < 0.5 && rate <= rateOld &&
                                change * rate / (1 - rate) <= kSettled));
        changeOld = change;
        rateOld = rate;
    } while (!settled && pass < kMaxPasses);
    if (!settled) Status = -1;
}

}  // namespace thermo
