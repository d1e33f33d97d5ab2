// T-p-eta(V): Newton steps on the whole equilibrium (every K-value and the
// split function at once) from the state an iteration left. Steps at most
// 0.5 in ln K and 5 K in T, at most 30 of them; K-values within 1e-5 of 1
// are the feed twice (no split). SettleEta tries once more from the eta of
// the start K-values, where the first step from a far eta carried ln K
// across the trivial solution.
#include <algorithm>
#include <cmath>

#include "dense_solve.h"
#include "eos_phase.h"
#include "flash_split.h"
#include "solvers.h"
#include "thermo/arrays.h"
#include "thermo/properties/pureprops.h"

namespace thermo::solverdetail {

namespace {

// A Newton step moves ln K by at most kMaxStepLnK and T by at most kMaxStepT
// (the linearisation holds no further); from a start worth settling the
// steps converge within kMaxNewton.
constexpr double kMaxStepLnK = 0.5;
constexpr double kMaxStepT = 5;  // K
constexpr int kMaxNewton = 30;
// Residuals (ln K, the split function) at the rounding of their terms, and
// below which only that rounding keeps a step from lowering them.
constexpr double kSettledResidual = 1e-13;
constexpr double kRoundingResidual = 1e-10;

class Settler {
public:
    Settler(ThermoState& st, SplitSought what, const std::vector<double>& z, double eta,
            bool toRounding)
        : st_(st),
          what_(what),
          toRounding_(toRounding),
          z_(z),
          eta_(eta),
          n_(st.mix.NumComponents),
          phiPhi_(st.models.PhiPhiConcept != 0),
          ew_(phiPhi_ ? EosPhaseWork(n_) : EosPhaseWork()) {}

    // Residuals e_i = ln K_i - ln K_i(model; T, p, x(K)), e_{n+1} the split
    // function, at ln K = w and the sought quantity u (T, ln p or eta).
    bool Residuals(const double* w, double u, double* e) {
        const double T = what_ == SplitSought::T ? u : T_;
        const double p = what_ == SplitSought::P ? std::exp(u) : p_;
        const double eta = what_ == SplitSought::Eta ? u : eta_;
        if (!(T > 0) || !(p > 0) || !std::isfinite(T + p)) return false;
        if (!(eta >= 0 && eta <= 1)) return false;
        if (!phiPhi_ && T != pureT_) {
            short status = 0, warn = 0;
            SetPurePropsAtT(st_, T, status, warn);
            if (status != 0) return false;
            pureT_ = T;
        }
        x_.assign(static_cast<std::size_t>(n_) + 1, 0.0);
        double sx = 0, rr = 0;
        for (int i = 1; i <= n_; ++i) {
            const double K = std::exp(w[i]);
            const double d = RRDenominator(eta, K);
            if (!(d > 0) || !std::isfinite(K)) return false;
            x_[i] = z_[i] / d;
            sx += x_[i];
            rr += z_[i] * (K - 1) / d;
        }
        if (!(sx > 0)) return false;
        for (int i = 1; i <= n_; ++i) x_[i] /= sx;
        WorkArrays& wa = st_.work;
        if (phiPhi_) {
            // Both phases from the cubic: the liquid on its smallest, the
            // vapour on its largest root; one root for both is no split.
            Matrix<double>& pc = wa.PhaseComposition;
            double sy = 0;
            for (int i = 1; i <= n_; ++i) sy += std::exp(w[i]) * x_[i];
            for (int i = 1; i <= n_; ++i) {
                pc(i, 0) = x_[i];
                pc(i, 1) = std::exp(w[i]) * x_[i] / sy;
            }
            double VL = 0, VV = 0;
            if (!EosEvalPhase(st_, ew_, 0, T, p, VL) || !EosEvalPhase(st_, ew_, 1, T, p, VV))
                return false;
            if (!(std::fabs(VV - VL) > 1e-6 * std::max(VV, VL))) return false;
            if (!(VV > VL)) {
                std::vector<double> yv(static_cast<std::size_t>(n_) + 1, 0.0);
                for (int i = 1; i <= n_; ++i) yv[i] = pc(i, 1);
                if (!solverdetail::DenseVapourOfItsOwn(st_, x_.data(), yv.data(), n_, VL, VV, T))
                    return false;
            }
            EnsureSize(wa.KValues, n_);
            for (int i = 1; i <= n_; ++i) wa.KValues[i] = ew_.phiL[i] / ew_.phiV[i];
        } else {
            short status = 0;
            CalcKValues(st_, T, p, wa.VirialB, x_, wa.Gamma, wa.PhiV, wa.VapourCorr, wa.KValues, y_,
                        status);
            if (status != 0) return false;
        }
        for (int i = 1; i <= n_; ++i) {
            const double K = wa.KValues[i];
            if (!(K > 0) || !std::isfinite(K)) return false;
            e[i] = w[i] - std::log(K);
        }
        e[n_ + 1] = rr;
        return true;
    }

    // Newton on (ln K, u) while the sought quantity moves, then on ln K alone
    // at the last temperature: the 32-bit vapour pressures move K in steps
    // of about 6e-8 with T, which bounds the temperature to 2e-6 K (5e-6 K
    // where they rise slowly with T; settled below 1e-5 K), not the liquid
    // at that temperature.
    // No mixture has more than kMaxComponents: the mixture window and the
    // project file refuse more, and the engine's tables hold no more. The
    // bound only keeps the arrays below from being overrun.
    bool Run(double& T, double& p, std::vector<double>& K) {
        if (n_ < 2 || n_ > kMaxComponents || static_cast<int>(K.size()) <= n_) return false;
        T_ = T;
        p_ = p;
        constexpr int kM = kMaxComponents + 2;
        double w[kM], e[kM], e2[kM], J[kM][kM], r[kM];
        for (int i = 1; i <= n_; ++i) {
            if (!(K[i] > 0) || !std::isfinite(K[i])) return false;
            w[i] = std::log(K[i]);
        }
        double u = what_ == SplitSought::T ? T : what_ == SplitSought::P ? std::log(p) : eta_;
        bool fixedU = false;
        bool done = false;
        double emBefore = INFINITY;
        for (int it = 0; it < kMaxNewton && !done; ++it) {
            if (!Residuals(w, u, e)) return false;
            const int m = fixedU ? n_ : n_ + 1;  // unknowns: ln K, then u
            // Beside a critical point the steps of u wander at the rounding
            // of the residuals, which are settled: so are the phases. So
            // they are where a step no longer lowers residuals already at
            // the rounding of their large terms (ln phi of a liquid far below
            // its critical temperature). Not gamma-phi T, whose split
            // function moves with the 32-bit vapour pressures.
            double em = 0;
            for (int i = 1; i <= m; ++i) em = std::max(em, std::fabs(e[i]));
            if (toRounding_ && it > 0 && (fixedU || phiPhi_ || what_ != SplitSought::T) &&
                (em < kSettledResidual || (em < kRoundingResidual && em > 0.5 * emBefore))) {
                done = true;
                break;
            }
            emBefore = em;
            for (int j = 1; j <= n_; ++j) {
                const double h = 1e-6;
                const double keep = w[j];
                w[j] += h;
                if (!Residuals(w, u, e2)) return false;
                w[j] = keep;
                for (int i = 1; i <= m; ++i) J[i - 1][j - 1] = (e2[i] - e[i]) / h;
            }
            if (!fixedU) {
                // gamma-phi T: a step the 32-bit vapour pressures resolve;
                // phi-phi near a critical point the phases change within
                // 0.01 K, where a step of 1e-3 K gives no slope to step on.
                const double h = what_ == SplitSought::T ? (phiPhi_ ? 1e-6 : 1e-3) : 1e-6;
                if (!Residuals(w, u + h, e2)) return false;
                for (int i = 1; i <= m; ++i) J[i - 1][n_] = (e2[i] - e[i]) / h;
            }
            for (int i = 1; i <= m; ++i) r[i - 1] = -e[i];
            if (!SolveDense(J, r, m)) return false;
            double dw = 0;
            for (int i = 1; i <= n_; ++i) dw = std::max(dw, std::fabs(r[i - 1]));
            double t = dw > kMaxStepLnK ? kMaxStepLnK / dw : 1.0;
            if (!fixedU && what_ == SplitSought::T && std::fabs(r[n_]) * t > kMaxStepT)
                t = kMaxStepT / std::fabs(r[n_]);
            // eta stays inside (0, 1).
            if (what_ == SplitSought::Eta)
                for (int k = 0; k < 30 && !(u + t * r[n_] > 0 && u + t * r[n_] < 1); ++k) t *= 0.5;
            for (int i = 1; i <= n_; ++i) w[i] += t * r[i - 1];
            if (!fixedU) {
                const double du = t * r[n_];
                u += du;
                // T (γ-φ) to the resolution of the 32-bit vapour pressures,
                // T (φ-φ) to 1e-13 of itself; p (u = ln p, near 0 at 1 kPa)
                // to 1e-12 of itself, a test of the same meaning at every
                // pressure; eta to 1e-10 (beside a critical point rounding
                // in ln K moves it by that much, far below its 32-bit
                // resolution).
                const bool settled = what_ == SplitSought::T
                                         ? std::fabs(du) < (phiPhi_ ? 1e-13 * std::fabs(u) : 1e-5)
                                     : what_ == SplitSought::Eta ? std::fabs(du) < 1e-9
                                                                 : std::fabs(du) < 1e-12;
                // A liquid near the edge of a gap moves with each step of
                // those vapour pressures (ln K by up to 1e-6): it settles at
                // the temperature they resolve.
                const double dwSettled = what_ == SplitSought::T && !phiPhi_ ? 1e-5 : 1e-7;
                if (settled && dw < dwSettled) {
                    if (what_ == SplitSought::T && !phiPhi_) {
                        fixedU = true;
                        T_ = u;
                    } else {
                        done = dw < 1e-12;
                    }
                }
            } else {
                done = t == 1 && dw < 1e-12;
            }
        }
        if (!done) return false;
        // K-values all 1 are the feed twice, no split.
        double spread = 0;
        for (int i = 1; i <= n_; ++i)
            if (z_[i] > 0) spread = std::max(spread, std::fabs(w[i]));
        if (!(spread > 1e-5)) return false;
        T = what_ == SplitSought::T ? u : T_;
        p = what_ == SplitSought::P ? std::exp(u) : p_;
        if (what_ == SplitSought::Eta) eta_ = u;
        if (!Residuals(w, u, e)) return false;
        // The phases of the final K-values, both normalised.
        WorkArrays& wa = st_.work;
        EnsureSize(wa.LiquidComposition, n_);
        EnsureSize(wa.VapourComposition, n_);
        double sy = 0;
        for (int i = 1; i <= n_; ++i) {
            K[i] = std::exp(w[i]);
            wa.LiquidComposition[i] = x_[i];
            sy += K[i] * x_[i];
        }
        for (int i = 1; i <= n_; ++i) wa.VapourComposition[i] = K[i] * x_[i] / sy;
        return std::isfinite(T) && std::isfinite(p);
    }

    double Eta() const { return eta_; }

private:
    ThermoState& st_;
    SplitSought what_;
    bool toRounding_;
    const std::vector<double>& z_;
    double eta_;
    int n_;
    bool phiPhi_;
    EosPhaseWork ew_;
    double T_ = 0, p_ = 0, pureT_ = -1;
    std::vector<double> x_, y_;
};

}  // namespace

bool SettleSplit(ThermoState& st, SplitSought what, const std::vector<double>& z, double eta,
                 double& T, double& p, std::vector<double>& K, bool toRounding) {
    if (what == SplitSought::Eta) return false;
    Settler s(st, what, z, eta, toRounding);
    return s.Run(T, p, K);
}

bool SettleEta(ThermoState& st, const std::vector<double>& z, double T, double p, double& eta,
               std::vector<double>& K, bool toRounding, bool again) {
    if (!(eta > 0 && eta < 1)) return false;
    const std::vector<double> K0 = K;
    {
        Settler s(st, SplitSought::Eta, z, eta, toRounding);
        double t = T, q = p;
        if (s.Run(t, q, K) && s.Eta() > 0 && s.Eta() < 1) {
            eta = s.Eta();
            return true;
        }
    }
    // Once more from the eta of the start K-values: from a start far off it
    // (a trial phase of the stability test beside the bubble point, eta
    // 0.001 against 0.5) the first Newton step carries ln K across the
    // trivial solution.
    if (!again) return false;
    K = K0;
    double e0 = eta;
    if (!RachfordRiceEta(z, K, st.mix.NumComponents, e0) || !(e0 > 0 && e0 < 1) || e0 == eta)
        return false;
    Settler s(st, SplitSought::Eta, z, e0, toRounding);
    if (!s.Run(T, p, K) || !(s.Eta() > 0 && s.Eta() < 1)) return false;
    eta = s.Eta();
    return true;
}

}  // namespace thermo::solverdetail
