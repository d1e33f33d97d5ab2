#pragma once
// An independent gamma-phi vapour-liquid equilibrium for the tests and the
// sweeps (nothing of the engine): K_i = p0_i gamma_i / (p Phi_i), Phi_i =
// phi_i(y) / phi0_i, times the Poynting factor where a component has a
// liquid density, with
// - vapour pressures by Antoine, lg(p/kPa) = A - B / (C + T - 273.15),
//   held in single precision as the databank's equations give them;
// - activity coefficients by the textbook forms of Wilson (constant
//   Lambda), NRTL (tau_ij = g_ij / T) and UNIQUAC (z = 10, tau_ij =
//   exp(-u_ij / T));
// - the vapour ideal, by the virial equation truncated after B (the
//   Pitzer-Curl correlation, Tc_ij = sqrt(Tc_i Tc_j), Zc_ij and omega_ij the
//   means, Vc_ij from the mean of the cube roots), or by the
//   Redlich-Kwong, Soave-Redlich-Kwong or Peng-Robinson equation with the
//   classical one-fluid rule (k_ij = 0), volume from the largest root.
// A point of the vaporised fraction eta of the feed z (eta 0 the bubble,
// eta 1 the dew point) is found with every composition settled: at each
// trial T (or p) the liquid and vapour are substituted until they stop
// moving (1e-14), then the split function sum z (K - 1) / (1 + eta (K - 1))
// is bracketed and its root settled by bisection and secant to 1e-13. A
// point whose cubic vapour lies on a liquid-like root is none.
// Fractions are 0-based.
#include <cmath>
#include <functional>
#include <vector>

namespace gpref {

constexpr double kR = 8.31451;  // kJ/(kmol K)

struct Comp {
    double Tc, pc, omega, M, rhoc;  // K, kPa, -, kg/kmol, kg/m3
    double A, B, C;                 // Antoine, lg(p/kPa), t in deg C
    double r = 0, q = 0;            // UNIQUAC
    // Saturated-liquid density rho = dB / dC^(1 + (1 - T/dTc)^dD), kg/m3;
    // dB 0: no liquid volume, no Poynting term.
    double dB = 0, dC = 0, dD = 0, dTc = 0;
};

enum class Liquid { Wilson, Nrtl, Uniquac };

struct System {
    std::vector<Comp> comps;
    Liquid liquid = Liquid::Nrtl;
    // Wilson: Lambda_ij; NRTL: g_ij (K) and alpha_ij (symmetric);
    // UNIQUAC: u_ij (K). Diagonal unused.
    std::vector<std::vector<double>> par, alpha;
    int vapour = 0;  // 0 ideal, 1 and 2 virial, 3 RK, 4 SRK, 5 PR

    int N() const { return static_cast<int>(comps.size()); }

    // Liquid molar volume of i at T (m3/kmol), held in single precision; 0
    // without a density.
    double VLiq(int i, double T) const {
        const Comp& c = comps[i];
        if (!(c.dB > 0)) return 0;
        const double rho = c.dB / std::pow(c.dC, 1 + std::pow(1 - T / c.dTc, c.dD));
        return static_cast<float>(c.M / rho);
    }

    double P0(int i, double T) const {
        const Comp& c = comps[i];
        const double p = std::pow(10.0, c.A - c.B / (c.C + T - 273.15));
        return static_cast<float>(p);
    }

    std::vector<double> LnGamma(double T, const std::vector<double>& x) const {
        const int n = N();
        std::vector<double> g(n, 0.0);
        if (liquid == Liquid::Wilson) {
            for (int i = 0; i < n; ++i) {
                double s = 0, t = 0;
                for (int j = 0; j < n; ++j) s += x[j] * L(par, i, j);
                for (int k = 0; k < n; ++k) {
                    double sk = 0;
                    for (int j = 0; j < n; ++j) sk += x[j] * L(par, k, j);
                    t += x[k] * L(par, k, i) / sk;
                }
                g[i] = 1 - std::log(s) - t;
            }
        } else if (liquid == Liquid::Nrtl) {
            auto tau = [&](int i, int j) { return i == j ? 0.0 : par[i][j] / T; };
            auto G = [&](int i, int j) { return i == j ? 1.0 : std::exp(-alpha[i][j] * tau(i, j)); };
            for (int i = 0; i < n; ++i) {
                double num = 0, den = 0;
                for (int j = 0; j < n; ++j) {
                    num += tau(j, i) * G(j, i) * x[j];
                    den += G(j, i) * x[j];
                }
                double v = num / den;
                for (int j = 0; j < n; ++j) {
                    double nj = 0, dj = 0;
                    for (int m = 0; m < n; ++m) {
                        nj += x[m] * tau(m, j) * G(m, j);
                        dj += x[m] * G(m, j);
                    }
                    v += x[j] * G(i, j) / dj * (tau(i, j) - nj / dj);
                }
                g[i] = v;
            }
        } else {
            auto tau = [&](int i, int j) { return i == j ? 1.0 : std::exp(-par[i][j] / T); };
            double sr = 0, sq = 0;
            for (int i = 0; i < n; ++i) {
                sr += comps[i].r * x[i];
                sq += comps[i].q * x[i];
            }
            std::vector<double> th(n), l(n);
            double sl = 0;
            for (int i = 0; i < n; ++i) {
                th[i] = comps[i].q * x[i] / sq;
                l[i] = 5 * (comps[i].r - comps[i].q) - (comps[i].r - 1);
                sl += x[i] * l[i];
            }
            for (int i = 0; i < n; ++i) {
                const double r = comps[i].r, q = comps[i].q;
                const double phiX = r / sr, thPhi = q * sr / (r * sq);
                double comb = std::log(phiX) + 5 * q * std::log(thPhi) + l[i] - phiX * sl;
                double s1 = 0, s2 = 0;
                for (int j = 0; j < n; ++j) s1 += th[j] * tau(j, i);
                for (int j = 0; j < n; ++j) {
                    double sk = 0;
                    for (int k = 0; k < n; ++k) sk += th[k] * tau(k, j);
                    s2 += th[j] * tau(i, j) / sk;
                }
                g[i] = comb + q * (1 - std::log(s1) - s2);
            }
        }
        return g;
    }

    // Second virial coefficients B_ij (m3/kmol) at T.
    double VirialB(int i, int j, double T) const {
        const Comp &a = comps[i], &b = comps[j];
        const double tc = std::sqrt(a.Tc * b.Tc);
        // The critical volumes in single precision, as M and rho_c are held.
        const double va = static_cast<float>(a.M / a.rhoc), vb = static_cast<float>(b.M / b.rhoc);
        const double zc = 0.5 * (a.pc * va / (kR * a.Tc) + b.pc * vb / (kR * b.Tc));
        const double vc = std::pow(0.5 * (std::cbrt(va) + std::cbrt(vb)), 3);
        const double pc = zc * kR * tc / vc;
        const double om = 0.5 * static_cast<float>(a.omega + b.omega);
        const double H = tc / T;
        const double b0 = 0.1445 - 0.33 * H - 0.1385 * H * H - 0.0121 * H * H * H;
        const double b1 =
            0.073 + 0.46 * H - 0.5 * H * H - 0.097 * H * H * H - 0.0073 * std::pow(H, 8);
        return (b0 + om * b1) * kR * tc / pc;
    }

    // Cubic constants of component i at T: a, b (the forms are
    // P = RT/(V - b) - a / ((V + d1 b)(V + d2 b))).
    void Cubic(int i, double T, double& a, double& b) const {
        const Comp& c = comps[i];
        const double Tr = T / c.Tc;
        if (vapour == 3) {
            const double k = std::cbrt(2.0) - 1;
            a = kR * kR * std::pow(c.Tc, 2.5) / (9 * k * c.pc) / std::sqrt(T);
            b = k / 3 * kR * c.Tc / c.pc;
        } else if (vapour == 4) {
            const double k = std::cbrt(2.0) - 1;
            const double m = 0.48 + 1.574 * c.omega - 0.176 * c.omega * c.omega;
            const double s = 1 + m * (1 - std::sqrt(Tr));
            a = kR * kR * c.Tc * c.Tc / (9 * k * c.pc) * s * s;
            b = k / 3 * kR * c.Tc / c.pc;
        } else {
            const double m = 0.37464 + 1.54226 * c.omega - 0.26992 * c.omega * c.omega;
            const double s = 1 + m * (1 - std::sqrt(Tr));
            a = 0.45723552892138 * kR * kR * c.Tc * c.Tc / c.pc * s * s;
            b = 0.07779607390389 * kR * c.Tc / c.pc;
        }
    }

    // ln phi_i of the vapour y at T, p.
    std::vector<double> LnPhi(double T, double p, const std::vector<double>& y) const {
        const int n = N();
        std::vector<double> lp(n, 0.0);
        if (vapour == 1 || vapour == 2) {
            double bm = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) bm += y[i] * y[j] * VirialB(i, j, T);
            for (int i = 0; i < n; ++i) {
                double s = 0;
                for (int j = 0; j < n; ++j) s += y[j] * VirialB(i, j, T);
                lp[i] = p * (2 * s - bm) / (kR * T);
            }
        } else if (vapour >= 3) {
            std::vector<double> a(n), b(n);
            for (int i = 0; i < n; ++i) Cubic(i, T, a[i], b[i]);
            double am = 0, bm = 0;
            std::vector<double> sa(n, 0.0);
            for (int i = 0; i < n; ++i) {
                bm += y[i] * b[i];
                for (int j = 0; j < n; ++j) sa[i] += y[j] * std::sqrt(a[i] * a[j]);
                am += y[i] * sa[i];
            }
            const double d1 = vapour == 5 ? 1 + std::sqrt(2.0) : 1.0;
            const double d2 = vapour == 5 ? 1 - std::sqrt(2.0) : 0.0;
            const double A = am * p / (kR * kR * T * T), B = bm * p / (kR * T);
            const double Z = VapourZ(A, B, d1, d2);
            for (int i = 0; i < n; ++i)
                lp[i] = b[i] / bm * (Z - 1) - std::log(Z - B) -
                        A / (B * (d1 - d2)) * (2 * sa[i] / am - b[i] / bm) *
                            std::log((Z + d1 * B) / (Z + d2 * B));
        }
        return lp;
    }

    // Whether the vapour y at T, p lies on a vapour-like root of the cubic
    // (volume above 3.9 b, about the critical volume of RK, SRK and PR):
    // on a liquid-like one the model's vapour is a liquid.
    bool VapourLike(double T, double p, const std::vector<double>& y) const {
        if (vapour < 3) return true;
        double am = 0, bm = 0;
        const int n = N();
        std::vector<double> a(n), b(n);
        for (int i = 0; i < n; ++i) Cubic(i, T, a[i], b[i]);
        for (int i = 0; i < n; ++i) {
            bm += y[i] * b[i];
            for (int j = 0; j < n; ++j) am += y[i] * y[j] * std::sqrt(a[i] * a[j]);
        }
        const double d1 = vapour == 5 ? 1 + std::sqrt(2.0) : 1.0;
        const double d2 = vapour == 5 ? 1 - std::sqrt(2.0) : 0.0;
        const double A = am * p / (kR * kR * T * T), B = bm * p / (kR * T);
        return VapourZ(A, B, d1, d2) > 3.9 * B;
    }

    // ln phi of the pure saturated vapour of i at T (at p0).
    double LnPhi0(int i, double T) const {
        std::vector<double> y(N(), 0.0);
        y[i] = 1;
        return LnPhi(T, P0(i, T), y)[i];
    }

    // K-values of the liquid x and the vapour y at T, p.
    std::vector<double> K(double T, double p, const std::vector<double>& x,
                          const std::vector<double>& y) const {
        const int n = N();
        const std::vector<double> lg = LnGamma(T, x), lp = LnPhi(T, p, y);
        std::vector<double> k(n);
        // The Poynting factor exp(V_L (p - p0) / RT) of the liquid.
        for (int i = 0; i < n; ++i)
            k[i] = P0(i, T) *
                   std::exp(lg[i] - lp[i] + LnPhi0(i, T) + VLiq(i, T) * (p - P0(i, T)) / (kR * T)) / p;
        return k;
    }

    // Largest root Z of (Z - B)(Z + d1 B)(Z + d2 B) - (Z + d1 B)(Z + d2 B) + A (Z - B).
    static double VapourZ(double A, double B, double d1, double d2) {
        auto f = [&](double z, double& df) {
            const double u = z + d1 * B, v = z + d2 * B, w = z - B;
            df = u * v + w * v + w * u - u - v + A;
            return w * u * v - u * v + A * w;
        };
        double z = 2 + 10 * B;
        for (int it = 0; it < 200; ++it) {
            double df;
            const double fz = f(z, df);
            const double dz = fz / df;
            z -= dz;
            if (std::fabs(dz) < 1e-15 * z) break;
        }
        return z;
    }

    // Settles x and y (0-based, normalised) at T, p and eta from the feed z;
    // returns sum z (K - 1) / (1 + eta (K - 1)) of the settled K, NaN where
    // the substitution does not settle.
    double Settle(double T, double p, double eta, const std::vector<double>& z,
                  std::vector<double>& x, std::vector<double>& y) const {
        const int n = N();
        std::vector<double> k;
        for (int it = 0; it < 2000; ++it) {
            k = K(T, p, x, y);
            std::vector<double> xn(n), yn(n);
            double sx = 0, sy = 0;
            for (int i = 0; i < n; ++i) {
                xn[i] = z[i] / (1 + eta * (k[i] - 1));
                yn[i] = k[i] * xn[i];
                sx += xn[i];
                sy += yn[i];
            }
            double move = 0;
            for (int i = 0; i < n; ++i) {
                xn[i] /= sx;
                yn[i] /= sy;
                move = std::fmax(move, std::fabs(xn[i] - x[i]) + std::fabs(yn[i] - y[i]));
            }
            x = xn;
            y = yn;
            if (!std::isfinite(move)) return NAN;
            if (move < 1e-15 && it > 2) {
                double F = 0;
                k = K(T, p, x, y);
                for (int i = 0; i < n; ++i) F += z[i] * (k[i] - 1) / (1 + eta * (k[i] - 1));
                return F;
            }
        }
        return NAN;
    }

    // T at p (byT) or p at T of the vaporised fraction eta of z; the start
    // u0 (K or kPa), 0 for none. x, y the phases on return. NaN where the
    // split function has no bracketed root.
    double AtEta(bool byT, double fixed, double eta, const std::vector<double>& z, double u0,
                 std::vector<double>& x, std::vector<double>& y) const {
        const int n = N();
        // ln p or T as the unknown; F rises with T and falls with p.
        auto F = [&](double u, std::vector<double>& xs, std::vector<double>& ys) {
            xs = z;
            ys = z;
            if (eta <= 0 || eta >= 1) {
                // start from the ideal phases
                const double T = byT ? u : fixed, p = byT ? fixed : std::exp(u);
                const std::vector<double> lg = LnGamma(T, z);
                double s = 0;
                for (int i = 0; i < n; ++i) s += eta >= 1 ? z[i] / (P0(i, T) / p) : z[i] * P0(i, T) * std::exp(lg[i]) / p;
                for (int i = 0; i < n; ++i) {
                    if (eta >= 1) xs[i] = z[i] / (P0(i, T) / p) / s;
                    else ys[i] = z[i] * P0(i, T) * std::exp(lg[i]) / p / s;
                }
            }
            const double v = Settle(byT ? u : fixed, byT ? fixed : std::exp(u), eta, z, xs, ys);
            return byT ? v : -v;
        };
        if (!(u0 > 0)) {
            // start: ideal-gas bubble T or p of the feed
            if (byT) {
                u0 = 0;
                for (int i = 0; i < n; ++i) u0 += z[i] * (comps[i].B / (comps[i].A - std::log10(fixed)) - comps[i].C + 273.15);
            } else {
                u0 = 0;
                for (int i = 0; i < n; ++i) u0 += z[i] * P0(i, fixed);
            }
        }
        double a = byT ? u0 : std::log(u0);
        std::vector<double> xa, ya, xb, yb;
        double Fa = F(a, xa, ya);
        if (!std::isfinite(Fa)) return NAN;
        const double h0 = byT ? 2.0 : 0.05;
        double b = a, Fb = Fa;
        double h = Fa > 0 ? -h0 : h0;
        bool found = false;
        for (int k = 0; k < 80; ++k) {
            b = a + h;
            Fb = F(b, xb, yb);
            if (!std::isfinite(Fb)) {
                h *= 0.5;
                continue;
            }
            if ((Fa > 0) != (Fb > 0)) {
                found = true;
                break;
            }
            a = b;
            Fa = Fb;
            h *= 1.3;
        }
        if (!found) return NAN;
        // Illinois regula falsi on [a, b].
        int side = 0;
        for (int it = 0; it < 300; ++it) {
            double c = (a * Fb - b * Fa) / (Fb - Fa);
            if (!(c > std::fmin(a, b) && c < std::fmax(a, b))) c = 0.5 * (a + b);
            std::vector<double> xc, yc;
            const double Fc = F(c, xc, yc);
            if (!std::isfinite(Fc)) return NAN;
            if ((Fc > 0) == (Fb > 0)) {
                b = c;
                Fb = Fc;
                xb = xc;
                yb = yc;
                if (side == -1) Fa *= 0.5;
                side = -1;
            } else {
                a = c;
                Fa = Fc;
                xa = xc;
                ya = yc;
                if (side == 1) Fb *= 0.5;
                side = 1;
            }
            if (std::fabs(b - a) < 1e-13 * std::fabs(a) || Fc == 0) break;
        }
        x = xa;
        y = ya;
        const double T = byT ? a : fixed, p = byT ? fixed : std::exp(a);
        if (!VapourLike(T, p, y)) return NAN;
        return byT ? a : std::exp(a);
    }

private:
    static double L(const std::vector<std::vector<double>>& m, int i, int j) {
        return i == j ? 1.0 : m[i][j];
    }
};

}  // namespace gpref
