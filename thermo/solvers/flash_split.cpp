// Second try of the T-p-eta(V) calculations: successive substitution of the
// K-values with a bracketed Newton solve of the Rachford-Rice equation in
// the sought quantity (eta, p or 1/T) at each pass, every fifth pass
// extrapolated along the dominant eigenvalue; asked for (phi-phi, T or p
// sought), Newton on the whole equilibrium (SettleSplit) from the state of
// a set pass where the passes have not settled by then. It fails where the
// passes do not settle in 400, on K-values within 1e-5 of 1 (the trivial
// solution) and on an eta outside (0, 1).
#include "flash_split.h"

#include <algorithm>
#include <cmath>

#include "eos_phase.h"
#include "solvers.h"
#include "thermo/properties/pureprops.h"
#include "thermo/arrays.h"

namespace thermo::solverdetail {

namespace {

constexpr int kMaxPass = 400;
// Change of ln K in the last pass at which the substitution has converged.
constexpr double kLnKTol = 1e-10;
// K-values closer to 1 than this are the trivial solution (one phase twice).
constexpr double kTrivialLnK = 1e-5;

// Root of a function g decreasing on [a, b] with g(a) >= 0 >= g(b), by Newton
// steps kept inside the shrinking bracket (bisection where a step leaves it).
// gd(v, dg) returns g and its derivative. v is the start on entry.
template <class G>
bool BracketedNewton(G gd, double a, double b, double& v) {
    if (!(a < b) || !std::isfinite(a) || !std::isfinite(b)) return false;
    if (!(v > a && v < b)) v = 0.5 * (a + b);
    for (int it = 0; it < 200; ++it) {
        double dg = 0;
        const double g = gd(v, dg);
        if (!std::isfinite(g)) return false;
        if (g == 0) return true;
        if (g > 0)
            a = v;
        else
            b = v;
        double next = v - g / dg;
        if (!(next > a && next < b) || !std::isfinite(next)) next = 0.5 * (a + b);
        const double change = std::fabs(next - v);
        v = next;
        if (change <= 1e-15 * std::max(1.0, std::fabs(v)) || !(b - a > 0)) return true;
        if (v == a || v == b) return true;
    }
    return true;
}

struct Terms {
    double g = 0, dg = 0;
};

// sum z_i (K_i - 1) / (1 + eta (K_i - 1)) and its derivative with respect to
// a variable that scales K_i by dK_i = s_i K_i (s = ln-derivative factors).
template <class KOf, class DOf>
Terms RRTerms(const std::vector<double>& z, int n, double eta, KOf kOf, DOf dlnK) {
    Terms t;
    for (int i = 1; i <= n; ++i) {
        if (!(z[i] > 0)) continue;
        const double K = kOf(i);
        const double d = RRDenominator(eta, K);
        t.g += z[i] * (K - 1) / d;
        t.dg += z[i] * dlnK(i) * K / (d * d);
    }
    return t;
}

class SplitSolver {
public:
    SplitSolver(ThermoState& st, const std::vector<double>& z)
        : st_(st),
          z_(z),
          n_(st.mix.NumComponents),
          phiPhi_(st.models.PhiPhiConcept != 0),
          ew_(phiPhi_ ? EosPhaseWork(n_) : EosPhaseWork()) {
        WorkArrays& w = st_.work;
        for (auto* v : {&w.Gamma, &w.VapourCorr, &w.KValues, &w.PhiV}) EnsureSize(*v, n_);
        w.LiquidComposition.assign(static_cast<std::size_t>(n_) + 1, 0.0);
        w.VapourComposition.assign(static_cast<std::size_t>(n_) + 1, 0.0);
        slope_.assign(static_cast<std::size_t>(n_) + 1, 0.0);
        for (int i = 1; i <= n_; ++i) {
            // d ln K_i / d(1/T): Wilson's, or Trouton's rule where Tc is missing.
            const double Tc = st.mix.CriticalTemperature[i];
            slope_[i] = Tc > 0 ? 5.373 * (1 + st.mix.AcentricFactor[i]) * Tc : 0;
        }
    }

    bool Solve(SplitSought what, SplitPoint& s, int newtonAfter) {
        if (static_cast<int>(s.K.size()) <= n_) return false;
        for (int i = 1; i <= n_; ++i)
            if (!(s.K[i] > 0) || !std::isfinite(s.K[i])) return false;
        pureT_ = s.T;
        for (int i = 1; i <= n_; ++i)
            if (!(slope_[i] > 0)) slope_[i] = 10.0 * s.T;
        std::vector<double> Knew(static_cast<std::size_t>(n_) + 1, 0.0);
        std::vector<double> step(static_cast<std::size_t>(n_) + 1, 0.0);  // last change of ln K
        bool converged = false;
        for (int pass = 1; pass <= kMaxPass && !converged; ++pass) {
            const double Tbefore = s.T;
            if (!Sought(what, s)) return false;
            Phases(s);
            if (!ModelK(s.T, s.p, Knew)) return false;
            double change = 0, dd = 0, dPrev = 0;
            for (int i = 1; i <= n_; ++i) {
                const double d = std::log(Knew[i] / s.K[i]);
                change = std::max(change, std::fabs(d));
                dd += d * d;
                dPrev += d * step[i];
                step[i] = d;
                s.K[i] = Knew[i];
            }
            if (!std::isfinite(change)) return false;
            // Beside a critical point the substitution contracts too slowly
            // for any extrapolation; Newton converges there.
            if (pass == newtonAfter && phiPhi_ && what != SplitSought::Eta && !(change < kLnKTol)) {
                if (!SettleSplit(st_, what, z_, s.eta, s.T, s.p, s.K)) return false;
                converged = true;
                break;
            }
            // Where the substitution contracts slowly (a flat bubble-point
            // curve, a liquid near its own split) every fifth pass jumps
            // along the dominant eigenvector: ln K += d lambda / (1 - lambda).
            if (pass % 5 == 0 && dPrev > 0 && change > kLnKTol) {
                const double lambda = std::min(dd / dPrev, 0.98);
                if (lambda > 0.3)
                    for (int i = 1; i <= n_; ++i)
                        s.K[i] *= std::exp(step[i] * lambda / (1 - lambda));
            }
            converged = change < kLnKTol;
            // The 32-bit vapour pressures of the gamma-phi concept move K by
            // steps of about 1e-7 with T: there the temperature decides, to
            // the resolution those steps leave it (a step of 6e-8 in P0 is one
            // of about 2e-6 K, where the passes keep moving it back and forth).
            if (what == SplitSought::T && !phiPhi_)
                converged |= change < 1e-7 && std::fabs(s.T - Tbefore) < 1e-8 * s.T;
        }
        if (!converged) return false;
        // The phases of the converged K-values.
        if (!Sought(what, s) || !(Phases(s) < 1e-10)) return false;
        if (!phiPhi_ && what == SplitSought::T && !PureAt(s.T)) return false;
        double lnK = 0;
        for (int i = 1; i <= n_; ++i)
            if (z_[i] > 0) lnK = std::max(lnK, std::fabs(std::log(s.K[i])));
        if (!(lnK > kTrivialLnK)) return false;
        if (what == SplitSought::Eta && !(s.eta > 0 && s.eta < 1)) return false;
        return s.T > 0 && s.p > 0 && std::isfinite(s.T) && std::isfinite(s.p);
    }

private:
    bool PureAt(double T) {
        short status = 0, warn = 0;
        SetPurePropsAtT(st_, T, status, warn);
        pureT_ = T;
        return status == 0;
    }

    // The sought quantity from the Rachford-Rice equation with the K-values
    // as they depend on it: K_i at p' = K_i p / p', at T' = K_i exp(c_i (1/T - 1/T')).
    bool Sought(SplitSought what, SplitPoint& s) {
        std::vector<double>& K = s.K;
        double kMin = INFINITY, kMax = 0;
        for (int i = 1; i <= n_; ++i) {
            if (!(z_[i] > 0)) continue;
            kMin = std::min(kMin, K[i]);
            kMax = std::max(kMax, K[i]);
        }
        if (!(kMin < kMax)) return false;
        if (what == SplitSought::Eta) return RachfordRiceEta(z_, K, n_, s.eta);
        const double eta = s.eta;
        if (what == SplitSought::P) {
            // v = ln p'; K_i(v) = K_i p exp(-v), g decreasing in v.
            const double lnp = std::log(s.p);
            auto gd = [&](double v, double& dg) {
                const double f = std::exp(lnp - v);
                const Terms t = RRTerms(
                    z_, n_, eta, [&](int i) { return K[i] * f; }, [](int) { return -1.0; });
                dg = t.dg;
                return t.g;
            };
            double v = lnp;
            if (!BracketedNewton(gd, lnp + std::log(kMin), lnp + std::log(kMax), v)) return false;
            const double f = std::exp(lnp - v);
            for (int i = 1; i <= n_; ++i) K[i] *= f;
            s.p = std::exp(v);
            return true;
        }
        // u = 1/T'; K_i(u) = K_i exp(c_i (1/T - u)), g decreasing in u.
        const double u0 = 1 / s.T;
        double a = INFINITY, b = -INFINITY;
        for (int i = 1; i <= n_; ++i) {
            if (!(z_[i] > 0)) continue;
            const double ui = u0 + std::log(K[i]) / slope_[i];  // where K_i(u) = 1
            a = std::min(a, ui);
            b = std::max(b, ui);
        }
        if (!(b > 0)) return false;
        a = std::max(a, 0.01 * b);
        auto gd = [&](double u, double& dg) {
            const Terms t = RRTerms(
                z_, n_, eta, [&](int i) { return K[i] * std::exp(slope_[i] * (u0 - u)); },
                [&](int i) { return -slope_[i]; });
            dg = t.dg;
            return t.g;
        };
        double u = u0;
        if (!BracketedNewton(gd, a, b, u) || !(u > 0)) return false;
        for (int i = 1; i <= n_; ++i) K[i] *= std::exp(slope_[i] * (u0 - u));
        s.T = 1 / u;
        return true;
    }

    // x_i = z_i / (1 + eta (K_i - 1)), y_i = K_i x_i, both normalised; returns
    // how far their sums were from 1 (the Rachford-Rice residual).
    double Phases(const SplitPoint& s) {
        std::vector<double>& x = st_.work.LiquidComposition;
        std::vector<double>& y = st_.work.VapourComposition;
        double sx = 0, sy = 0;
        for (int i = 1; i <= n_; ++i) {
            x[i] = z_[i] / RRDenominator(s.eta, s.K[i]);
            y[i] = s.K[i] * x[i];
            sx += x[i];
            sy += y[i];
        }
        for (int i = 1; i <= n_; ++i) {
            x[i] /= sx;
            y[i] /= sy;
        }
        const double r = std::max(std::fabs(sx - 1), std::fabs(sy - 1));
        return std::isfinite(r) ? r : INFINITY;
    }

    // K-values of the model for the phases in the work arrays at T and p.
    bool ModelK(double T, double p, std::vector<double>& K) {
        WorkArrays& w = st_.work;
        if (phiPhi_) {
            Matrix<double>& pc = w.PhaseComposition;
            for (int i = 1; i <= n_; ++i) {
                pc(i, 0) = w.LiquidComposition[i];
                pc(i, 1) = w.VapourComposition[i];
            }
            // The pure-component parameters only where T has moved (nothing
            // else writes them between the passes).
            const bool pureAtT = T == eosT_;
            eosT_ = NAN;
            if (!EosEvalPhase(st_, ew_, 0, T, p, VL_, 0, pureAtT) ||
                !EosEvalPhase(st_, ew_, 1, T, p, VV_, 0, true))
                return false;
            eosT_ = T;
            for (int i = 1; i <= n_; ++i) K[i] = ew_.phiL[i] / ew_.phiV[i];
        } else {
            if (T != pureT_ && !PureAt(T)) return false;
            short status = 0;
            CalcKValues(st_, T, p, w.VirialB, w.LiquidComposition, w.Gamma, w.PhiV, w.VapourCorr,
                        w.KValues, yModel_, status);
            if (status != 0) return false;
            for (int i = 1; i <= n_; ++i) K[i] = w.KValues[i];
        }
        for (int i = 1; i <= n_; ++i)
            if (!(K[i] > 0) || !std::isfinite(K[i])) return false;
        return true;
    }

    ThermoState& st_;
    const std::vector<double>& z_;
    int n_;
    bool phiPhi_;
    EosPhaseWork ew_;
    double VL_ = 0, VV_ = 0;
    double pureT_ = -1;
    double eosT_ = NAN;  // T of the pure-component EOS parameters in place
    std::vector<double> slope_;
    std::vector<double> yModel_;  // vapour of the model's K-values (not used)
};

}  // namespace

bool SolveSplit(ThermoState& st, SplitSought what, const std::vector<double>& z, SplitPoint& s,
                int newtonAfter) {
    if (!(s.T > 0) || !(s.p > 0) || !std::isfinite(s.T) || !std::isfinite(s.p)) return false;
    SplitSolver solver(st, z);
    return solver.Solve(what, s, newtonAfter);
}

bool RachfordRiceEta(const std::vector<double>& z, const std::vector<double>& K, int n,
                     double& eta) {
    double kMin = INFINITY, kMax = 0;
    for (int i = 1; i <= n; ++i) {
        if (!(z[i] > 0)) continue;
        kMin = std::min(kMin, K[i]);
        kMax = std::max(kMax, K[i]);
    }
    // Between the poles 1/(1 - Kmax) < 0 and 1/(1 - Kmin) > 1.
    if (!(kMax > 1) || !(kMin < 1)) return false;
    auto gd = [&](double e, double& dg) {
        double g = 0;
        dg = 0;
        for (int i = 1; i <= n; ++i) {
            if (!(z[i] > 0)) continue;
            const double k1 = K[i] - 1, d = RRDenominator(e, K[i]);
            g += z[i] * k1 / d;
            dg -= z[i] * k1 * k1 / (d * d);
        }
        return g;
    };
    return BracketedNewton(gd, 1 / (1 - kMax), 1 / (1 - kMin), eta);
}

bool WilsonK(const ThermoState& st, double T, double p, std::vector<double>& K) {
    const int n = st.mix.NumComponents;
    K.assign(static_cast<std::size_t>(n) + 1, 0.0);
    if (!(T > 0) || !(p > 0)) return false;
    for (int i = 1; i <= n; ++i) {
        const double Tc = st.mix.CriticalTemperature[i], pc = st.mix.CriticalPressure[i];
        if (!(Tc > 0) || !(pc > 0)) return false;
        K[i] = pc / p * std::exp(5.373 * (1 + st.mix.AcentricFactor[i]) * (1 - Tc / T));
        if (!(K[i] > 0) || !std::isfinite(K[i])) return false;
    }
    return true;
}

}  // namespace thermo::solverdetail
