#pragma once
// The tests' own model of a batch distillation, written from the textbook
// equations and solved another way than the simulator: a still with backward
// Euler holdup, theoretical stages without holdup, a total condenser, constant
// molar flows; per time step Newton's method on the logarithms of all liquid mole
// fractions at once (finite-difference Jacobian, dense elimination), the temperatures as
// bubble points of each position's liquid.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace batchtest {

struct ReferenceColumn {
    int n = 0;          // components
    int stages = 1;     // theoretical stages between still and condenser
    double reflux = 1.0;
    double pressure = 101.325;  // kPa at the condenser and the top stage
    double drop = 0.0;          // kPa more on each stage below the top one and the still
    // ln(ps/kPa) of component i at t (degC).
    std::function<double(int i, double t)> lnPs;
    // ln(gamma) at T (K) and mole fractions x (size n); ideal when empty.
    std::function<void(double T, const std::vector<double>& x, std::vector<double>& lng)> lnGamma;
    // Real vapour: ln of phi_i / (phi_i,sat * Poynting factor) at T (K), p (kPa),
    // vapour y and vapour pressures ps (kPa); ideal when empty.
    std::function<void(double T, double p, const std::vector<double>& y,
                       const std::vector<double>& ps, std::vector<double>& lnEps)>
        lnVapour;
};

struct ReferenceResult {
    bool ok = false;
    std::vector<double> distillate;  // kmol of each component collected
    std::vector<double> stillX;      // final still composition
    double stillAmount = 0.0;
    std::vector<std::vector<double>> headX;  // head composition after each step
};

class ReferenceModel {
public:
    explicit ReferenceModel(ReferenceColumn c) : c_(std::move(c)) {}

    // The whole run: charge (kmol per component), residue (kmol), duration
    // (h), number of steps.
    ReferenceResult Run(const std::vector<double>& charge, double residue, double duration,
                        int steps) {
        ReferenceResult r;
        const int n = c_.n;
        double B = 0.0;
        for (double a : charge) B += a;
        D_ = (B - residue) / duration;
        const double dt = duration / steps;
        z_.assign(n, 0.0);
        for (int i = 0; i < n; ++i) z_[i] = charge[i] / B;
        P_ = c_.stages + 2;
        X_.assign(static_cast<std::size_t>(P_ * n), 0.0);
        for (int p = 0; p < P_; ++p)
            for (int i = 0; i < n; ++i) X(p, i) = z_[i];
        T_.assign(static_cast<std::size_t>(P_), 80.0);
        r.distillate.assign(n, 0.0);
        for (int s = 1; s <= steps; ++s) {
            H_ = B / dt;
            if (!SolveStep()) return r;
            std::vector<double> head(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                head[i] = X(P_ - 1, i);
                r.distillate[i] += D_ * head[i] * dt;
                z_[i] = X(0, i);
            }
            r.headX.push_back(head);
            B -= D_ * dt;
        }
        r.stillX = z_;
        r.stillAmount = B;
        r.ok = true;
        return r;
    }

private:
    double& X(int p, int i) { return X_[static_cast<std::size_t>(p * c_.n + i)]; }

    // Pressure of position p (0 still, P_ - 1 condenser).
    double Pressure(int p) const {
        return c_.pressure + c_.drop * std::max(P_ - 2 - p, 0);
    }

    // Bubble point of the liquid x (normalised inside) at the pressure of
    // position p: Newton's method on ln(sum y), bracketed by bisection.
    double Bubble(const std::vector<double>& xRaw, double start, std::vector<double>& K, int p) {
        const int n = c_.n;
        double s = 0.0;
        for (double v : xRaw) s += v;
        std::vector<double> x(xRaw.size()), lng(static_cast<std::size_t>(n), 0.0),
            ps(static_cast<std::size_t>(n)), lnps(static_cast<std::size_t>(n)),
            y(static_cast<std::size_t>(n)),
            lnEps(static_cast<std::size_t>(n), 0.0);
        for (int i = 0; i < n; ++i) x[i] = xRaw[i] / s;
        auto f = [&](double t) {
            if (c_.lnGamma) c_.lnGamma(t + 273.15, x, lng);
            for (int i = 0; i < n; ++i) lnps[i] = c_.lnPs(i, t);
            // The vapour's correction depends on the vapour itself: repeated
            // until the vapour of the K-values is the one they were taken at.
            double sum = 0.0;
            std::fill(lnEps.begin(), lnEps.end(), 0.0);
            for (int pass = 0; pass < (c_.lnVapour ? 100 : 1); ++pass) {
                sum = 0.0;
                for (int i = 0; i < n; ++i) {
                    K[i] = std::exp(lng[i] + lnps[i] - lnEps[i]) / Pressure(p);
                    sum += K[i] * x[i];
                }
                if (!c_.lnVapour) break;
                double change = 0.0;
                for (int i = 0; i < n; ++i) {
                    change = std::max(change, std::fabs(K[i] * x[i] / sum - y[i]));
                    y[i] = K[i] * x[i] / sum;
                }
                if (pass > 0 && change < 1e-15) break;
                for (int i = 0; i < n; ++i) ps[i] = std::exp(lnps[i]);
                c_.lnVapour(t + 273.15, Pressure(p), y, ps, lnEps);
            }
            return std::log(sum);
        };
        double lo = -100.0, hi = 400.0, t = std::clamp(start, lo, hi);
        for (int it = 0; it < 200; ++it) {
            const double v = f(t);
            if (std::fabs(v) < 1e-14) break;
            (v > 0 ? hi : lo) = t;
            const double d = (f(t + 1e-4) - v) / 1e-4;
            double tn = t - v / d;
            if (!(tn > lo && tn < hi)) tn = 0.5 * (lo + hi);
            if (std::fabs(tn - t) < 1e-12) {
                t = tn;
                break;
            }
            t = tn;
        }
        f(t);
        return t;
    }

    // Component balances of every position per distillate rate: still (0),
    // stages, condenser (P - 1, its liquid is the distillate and the reflux).
    void Residual(std::vector<double>& F) {
        const int n = c_.n;
        const double L = c_.reflux * D_, V = (c_.reflux + 1.0) * D_, L0 = H_ - D_;
        std::vector<double> Y(X_.size()), x(static_cast<std::size_t>(n)),
            K(static_cast<std::size_t>(n));
        for (int p = 0; p < P_ - 1; ++p) {
            for (int i = 0; i < n; ++i) x[i] = X(p, i);
            T_[p] = Bubble(x, T_[p], K, p);
            for (int i = 0; i < n; ++i) Y[static_cast<std::size_t>(p * n + i)] = K[i] * x[i];
        }
        auto y = [&](int p, int i) { return Y[static_cast<std::size_t>(p * n + i)]; };
        F.assign(X_.size(), 0.0);
        for (int i = 0; i < n; ++i) {
            F[i] = H_ * z_[i] - L0 * X(0, i) - V * y(0, i) + L * X(1, i);
            for (int p = 1; p < P_ - 1; ++p)
                F[static_cast<std::size_t>(p * n + i)] =
                    L * X(p + 1, i) + V * y(p - 1, i) - L * X(p, i) - V * y(p, i);
            F[static_cast<std::size_t>((P_ - 1) * n + i)] = V * y(P_ - 2, i) - V * X(P_ - 1, i);
        }
        for (double& v : F) v /= D_;
    }

    // Start values: the bubble-point method (K-values held, each component's
    // balances as one tridiagonal system, fractions normalised) until the
    // fractions settle; Newton's method then needs only a few steps.
    void Settle() {
        const int n = c_.n;
        const double L = c_.reflux * D_, V = (c_.reflux + 1.0) * D_, L0 = H_ - D_;
        std::vector<double> K(static_cast<std::size_t>(P_ * n)), x(static_cast<std::size_t>(n)),
            k(static_cast<std::size_t>(n)), a(P_), b(P_), c(P_), d(P_);
        for (int it = 0; it < 300; ++it) {
            for (int p = 0; p < P_ - 1; ++p) {
                for (int i = 0; i < n; ++i) x[i] = X(p, i);
                T_[p] = Bubble(x, T_[p], k, p);
                for (int i = 0; i < n; ++i) K[static_cast<std::size_t>(p * n + i)] = k[i];
            }
            double change = 0.0;
            std::vector<double> next(X_.size());
            for (int i = 0; i < n; ++i) {
                auto Kp = [&](int p) { return K[static_cast<std::size_t>(p * n + i)]; };
                for (int p = 0; p < P_; ++p) {
                    a[p] = p > 0 ? V * Kp(p - 1) : 0.0;
                    b[p] = p == 0 ? -(L0 + V * Kp(0)) : p < P_ - 1 ? -(L + V * Kp(p)) : -V;
                    c[p] = p < P_ - 1 ? L : 0.0;
                    d[p] = p == 0 ? -H_ * z_[i] : 0.0;
                }
                for (int p = 1; p < P_; ++p) {
                    const double q = a[p] / b[p - 1];
                    b[p] -= q * c[p - 1];
                    d[p] -= q * d[p - 1];
                }
                next[static_cast<std::size_t>((P_ - 1) * n + i)] = d[P_ - 1] / b[P_ - 1];
                for (int p = P_ - 2; p >= 0; --p)
                    next[static_cast<std::size_t>(p * n + i)] =
                        (d[p] - c[p] * next[static_cast<std::size_t>((p + 1) * n + i)]) / b[p];
            }
            for (int p = 0; p < P_; ++p) {
                double sum = 0.0;
                for (int i = 0; i < n; ++i) sum += next[static_cast<std::size_t>(p * n + i)];
                for (int i = 0; i < n; ++i) {
                    const double v = std::max(next[static_cast<std::size_t>(p * n + i)] / sum, 1e-300);
                    change = std::max(change, std::fabs(v - X(p, i)));
                    X(p, i) = v;
                }
            }
            if (change < 1e-7) return;
        }
    }

    bool SolveStep() {
        const std::size_t m = X_.size();
        const int n = c_.n;
        Settle();
        std::vector<double> F, Fp, J(m * m), dx(m);
        // The balances per distillate rate carry the rounding error of flows
        // (R + 1) times the distillate.
        const double enough = std::max(1e-11, 1e-14 * (c_.reflux + 1.0));
        for (int it = 0; it < 100; ++it) {
            Residual(F);
            double norm = 0.0;
            for (double v : F) norm = std::max(norm, std::fabs(v));
            if (norm < enough) return true;
            // A position's balances involve only its neighbours: three
            // groups of positions are perturbed at once.
            std::fill(J.begin(), J.end(), 0.0);
            const std::vector<double> X0 = X_;
            const std::vector<double> T0 = T_;
            for (int colour = 0; colour < 3; ++colour)
                for (int i = 0; i < n; ++i) {
                    // Derivatives by ln x: the fractions span many decades.
                    std::vector<double> h(static_cast<std::size_t>(P_), 0.0);
                    for (int p = colour; p < P_; p += 3) {
                        h[p] = 1e-7;
                        X(p, i) *= std::exp(h[p]);
                    }
                    Residual(Fp);
                    for (int p = colour; p < P_; p += 3)
                        for (int q = std::max(p - 1, 0); q <= std::min(p + 1, P_ - 1); ++q)
                            for (int r = 0; r < n; ++r) {
                                const std::size_t row = static_cast<std::size_t>(q * n + r);
                                const std::size_t col = static_cast<std::size_t>(p * n + i);
                                J[row * m + col] = (Fp[row] - F[row]) / h[p];
                            }
                    X_ = X0;
                    T_ = T0;
                }
            // J dx = -F by elimination with partial pivoting.
            for (std::size_t r = 0; r < m; ++r) dx[r] = -F[r];
            for (std::size_t k = 0; k < m; ++k) {
                std::size_t piv = k;
                for (std::size_t r = k + 1; r < m; ++r)
                    if (std::fabs(J[r * m + k]) > std::fabs(J[piv * m + k])) piv = r;
                if (J[piv * m + k] == 0.0) return false;
                if (piv != k) {
                    for (std::size_t c = 0; c < m; ++c) std::swap(J[k * m + c], J[piv * m + c]);
                    std::swap(dx[k], dx[piv]);
                }
                for (std::size_t r = k + 1; r < m; ++r) {
                    const double f = J[r * m + k] / J[k * m + k];
                    if (f == 0.0) continue;
                    for (std::size_t c = k; c < m; ++c) J[r * m + c] -= f * J[k * m + c];
                    dx[r] -= f * dx[k];
                }
            }
            for (std::size_t k = m; k-- > 0;) {
                double s = dx[k];
                for (std::size_t c = k + 1; c < m; ++c) s -= J[k * m + c] * dx[c];
                dx[k] = s / J[k * m + k];
            }
            // Steps in ln x of at most 2; halved until the balances improve.
            const std::vector<double> Xs = X_;
            for (double lambda = 1.0;; lambda *= 0.5) {
                for (std::size_t k = 0; k < m; ++k)
                    X_[k] = Xs[k] * std::exp(std::clamp(lambda * dx[k], -2.0, 2.0));
                Residual(Fp);
                double trial = 0.0;
                for (double v : Fp) trial = std::max(trial, std::fabs(v));
                if (trial < norm || lambda < 1e-3) break;
            }
        }
        return false;
    }

    ReferenceColumn c_;
    int P_ = 0;
    double D_ = 0.0, H_ = 0.0;
    std::vector<double> z_, X_, T_;
};

}  // namespace batchtest
