#include "reference_eos.h"

#include <algorithm>
#include <cmath>

namespace refnum {

bool NewtonCentral3(const Residual3& residual, double u[3], double h, double tol, int maxIt,
                    double maxStep) {
    for (int it = 0; it < maxIt; ++it) {
        double r[3];
        if (!residual(u, r)) return false;
        if (std::max({std::fabs(r[0]), std::fabs(r[1]), std::fabs(r[2])}) < tol) return true;
        double J[3][4];
        for (int j = 0; j < 3; ++j) {
            double up[3] = {u[0], u[1], u[2]}, dn[3] = {u[0], u[1], u[2]}, rp[3], rd[3];
            up[j] += h;
            dn[j] -= h;
            if (!residual(up, rp) || !residual(dn, rd)) return false;
            for (int i = 0; i < 3; ++i) J[i][j] = (rp[i] - rd[i]) / (2 * h);
        }
        for (int i = 0; i < 3; ++i) J[i][3] = -r[i];
        for (int c = 0; c < 3; ++c) {
            int piv = c;
            for (int i = c + 1; i < 3; ++i)
                if (std::fabs(J[i][c]) > std::fabs(J[piv][c])) piv = i;
            for (int k = 0; k < 4; ++k) std::swap(J[c][k], J[piv][k]);
            for (int i = c + 1; i < 3; ++i) {
                const double f = J[i][c] / J[c][c];
                for (int k = c; k < 4; ++k) J[i][k] -= f * J[c][k];
            }
        }
        double d[3];
        for (int i = 2; i >= 0; --i) {
            d[i] = J[i][3];
            for (int k = i + 1; k < 3; ++k) d[i] -= J[i][k] * d[k];
            d[i] /= J[i][i];
        }
        const double big = std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])});
        const double f = big > maxStep ? maxStep / big : 1.0;
        for (int i = 0; i < 3; ++i) u[i] += f * d[i];
        if (!std::isfinite(u[0] + u[1] + u[2])) return false;
    }
    return false;
}

bool NewtonForward2(const Residual2& residual, double u[2], double h, double tol, int maxIt,
                    double maxStep) {
    for (int it = 0; it < maxIt; ++it) {
        double r[2];
        if (!residual(u, r)) return false;
        if (std::max(std::fabs(r[0]), std::fabs(r[1])) < tol) return true;
        double J[2][2];
        for (int j = 0; j < 2; ++j) {
            double w[2] = {u[0], u[1]}, g[2];
            w[j] += h;
            if (!residual(w, g)) return false;
            for (int i = 0; i < 2; ++i) J[i][j] = (g[i] - r[i]) / h;
        }
        const double det = J[0][0] * J[1][1] - J[0][1] * J[1][0];
        const double d0 = -(r[0] * J[1][1] - J[0][1] * r[1]) / det,
                     d1 = -(J[0][0] * r[1] - J[1][0] * r[0]) / det;
        const double big = std::max(std::fabs(d0), std::fabs(d1));
        const double f = big > maxStep ? maxStep / big : 1.0;
        u[0] += f * d0;
        u[1] += f * d1;
        if (!std::isfinite(u[0] + u[1])) return false;
    }
    return false;
}

void GoldenSection(const std::function<double(double)>& f, double& a, double& b, double tol,
                   int maxIt) {
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int it = 0; it < maxIt && b - a > tol; ++it) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (f(c) < f(d))
            b = d;
        else
            a = c;
    }
}

void Bisect(const std::function<bool(double)>& holds, double& lo, double& hi, double tol, int maxIt,
            bool geometric) {
    for (int it = 0; it < maxIt && std::fabs(hi - lo) > tol * std::fabs(lo); ++it) {
        const double mid = geometric ? std::sqrt(lo * hi) : 0.5 * (lo + hi);
        if (mid == lo || mid == hi) break;
        (holds(mid) ? lo : hi) = mid;
    }
}

std::vector<HullPoint> LowerHull(const std::vector<HullPoint>& points) {
    std::vector<HullPoint> h;
    for (const HullPoint& q : points) {
        while (h.size() >= 2) {
            const HullPoint &a = h[h.size() - 2], &b = h.back();
            if ((b.x - a.x) * (q.g - a.g) - (b.g - a.g) * (q.x - a.x) <= 0)
                h.pop_back();
            else
                break;
        }
        h.push_back(q);
    }
    return h;
}

std::vector<double> LogitGrid(double from, double to, double step) {
    std::vector<double> w;
    for (double u = from; u <= to; u += step) w.push_back(1 / (1 + std::exp(-u)));
    return w;
}

std::vector<double> LinearGrid(int n) {
    std::vector<double> w;
    for (int k = 1; k < n; ++k) w.push_back(k / static_cast<double>(n));
    return w;
}

std::vector<double> MixedGrid(int n, double decades) {
    std::vector<double> w;
    for (int k = 1; k < n; ++k) {
        const double u = static_cast<double>(k) / n;
        for (double v : {u, std::pow(10.0, -decades * u), 1 - std::pow(10.0, -decades * u)})
            w.push_back(v);
    }
    return w;
}

std::vector<double> EndsGrid() {
    std::vector<double> w;
    for (int k = 0; k <= 3000; ++k) {
        const double e = std::pow(10.0, -14 + 13.0 * (k % 1000) / 1000);
        w.push_back(k < 1000 ? e : k < 2000 ? 0.1 + 0.8 * (k - 1000) / 1000.0 : 1 - e);
    }
    return w;
}

}  // namespace refnum

namespace cubicref {

double Mixture::Oa() const {
    if (!pr) return 1 / (9 * (std::cbrt(2.0) - 1));
    const double s = std::cbrt(std::pow(2.0, 4.5) + 13.0);
    const double ob = -1.0 / 32 - 21 / (32 * s) + 3 * s / 32;
    return (10.0 / 3) * ob * ob + (4.0 / 3) * ob + 1.0 / 3;
}

double Mixture::Ob() const {
    if (!pr) return (std::cbrt(2.0) - 1) / 3;
    const double s = std::cbrt(std::pow(2.0, 4.5) + 13.0);
    return -1.0 / 32 - 21 / (32 * s) + 3 * s / 32;
}

double Mixture::D1() const { return pr ? 1 + std::sqrt(2.0) : 1.0; }
double Mixture::D2() const { return pr ? 1 - std::sqrt(2.0) : 0.0; }

std::vector<double> Mixture::LnPhi(double T, double p, const std::vector<double>& x, bool vapour,
                                   double* zOut) const {
    const int n = N();
    std::vector<double> a(n), b(n);
    for (int i = 0; i < n; ++i) {
        const Comp& c = comps[i];
        const double m = pr ? 0.37464 + 1.54226 * c.omega - 0.26992 * c.omega * c.omega
                            : 0.48 + 1.574 * c.omega - 0.176 * c.omega * c.omega;
        const double al = 1 + m * (1 - std::sqrt(T / c.Tc));
        a[i] = Oa() * kR * kR * c.Tc * c.Tc / c.pc * al * al;
        b[i] = Ob() * kR * c.Tc / c.pc;
    }
    double am = 0, bm = 0;
    std::vector<double> s(n, 0.0);
    for (int i = 0; i < n; ++i) {
        bm += x[i] * b[i];
        for (int j = 0; j < n; ++j) {
            const double aij = std::sqrt(a[i] * a[j]) * (1 - (i == j ? 0 : kij[i][j]));
            s[i] += x[j] * aij;
            am += x[i] * x[j] * aij;
        }
    }
    const double A = am * p / (kR * T * kR * T), B = bm * p / (kR * T);
    const double d1 = D1(), d2 = D2(), u = d1 + d2, w = d1 * d2;
    const double c2 = (u - 1) * B - 1, c1 = A + w * B * B - u * B - u * B * B,
                 c0 = -(A * B + w * B * B + w * B * B * B);
    std::vector<double> zs;
    const double q = (c2 * c2 - 3 * c1) / 9, r = (2 * c2 * c2 * c2 - 9 * c2 * c1 + 27 * c0) / 54;
    if (r * r < q * q * q) {
        const double th = std::acos(std::clamp(r / std::sqrt(q * q * q), -1.0, 1.0));
        for (int k = 0; k < 3; ++k)
            zs.push_back(-2 * std::sqrt(q) * std::cos((th + 2 * M_PI * k) / 3) - c2 / 3);
    } else {
        const double big =
            -std::copysign(std::cbrt(std::fabs(r) + std::sqrt(r * r - q * q * q)), r);
        zs.push_back(big + (big != 0 ? q / big : 0) - c2 / 3);
    }
    auto polish = [&](double z) {
        for (int it = 0; it < 50; ++it) {
            const double dz = (((z + c2) * z + c1) * z + c0) / ((3 * z + 2 * c2) * z + c1);
            z -= dz;
            if (std::fabs(dz) < 1e-16 * std::max(1.0, std::fabs(z))) break;
        }
        return z;
    };
    for (double& z : zs) z = polish(z);
    // At low pressure the roots near B are lost to rounding in the formulas
    // above (the largest root is 1 to 1e-12): the two others from the
    // largest by Vieta, their product -c0 / z0 and their sum
    // (c1 - product) / z0, each formed without cancellation.
    const std::size_t formulas = zs.size();
    const double z0 = *std::max_element(zs.begin(), zs.end());
    if (z0 > 0) {
        const double prod = -c0 / z0, sum = (c1 - prod) / z0, disc = sum * sum - 4 * prod;
        if (disc >= 0) {
            const double big2 = 0.5 * (sum + std::copysign(std::sqrt(disc), sum));
            zs.push_back(polish(big2));
            if (big2 != 0) zs.push_back(polish(prod / big2));
        }
    }
    // (The roots added must be roots: Newton from a start far off may stop
    // beside a turning point.)
    double Z = vapour ? -INFINITY : INFINITY;
    for (std::size_t k = 0; k < zs.size(); ++k) {
        const double z = zs[k];
        if (!(z > B)) continue;
        const double f = ((z + c2) * z + c1) * z + c0,
                     scale = std::fabs(z * z * z) + std::fabs(c2 * z * z) + std::fabs(c1 * z) +
                             std::fabs(c0);
        if (k >= formulas && !(std::fabs(f) <= 1e-12 * scale)) continue;
        Z = vapour ? std::max(Z, z) : std::min(Z, z);
    }
    if (zOut) *zOut = Z;
    std::vector<double> lp(n);
    for (int i = 0; i < n; ++i)
        lp[i] = b[i] / bm * (Z - 1) - std::log(Z - B) -
                A / (B * (d1 - d2)) * (2 * s[i] / am - b[i] / bm) *
                    std::log((Z + d1 * B) / (Z + d2 * B));
    return lp;
}

std::vector<double> Mixture::K(double T, double p, const std::vector<double>& x,
                               const std::vector<double>& y) const {
    const std::vector<double> l = LnPhi(T, p, x, false), v = LnPhi(T, p, y, true);
    std::vector<double> k(l.size());
    for (std::size_t i = 0; i < l.size(); ++i) k[i] = std::exp(l[i] - v[i]);
    return k;
}

double Mixture::BubbleP(double T, const std::vector<double>& x, double pStart,
                        std::vector<double>& y) const {
    double p = pStart;
    for (int it = 0; it < 5000; ++it) {
        const std::vector<double> k = K(T, p, x, y);
        double s = 0;
        for (int i = 0; i < N(); ++i) s += k[i] * x[i];
        double change = std::fabs(s - 1);
        for (int i = 0; i < N(); ++i) {
            const double yi = k[i] * x[i] / s;
            change = std::max(change, std::fabs(yi - y[i]));
            y[i] = yi;
        }
        p *= s;
        if (change < 1e-13) return p;
    }
    return 0;
}

Mixture Binary(bool pr, const Comp& a, const Comp& b, double kij) {
    Mixture m;
    m.pr = pr;
    m.comps = {a, b};
    m.kij = {{0, kij}, {kij, 0}};
    return m;
}

double MinTpd(const Mixture& m, double T, double p, const std::vector<double>& x,
              const std::vector<double>& lnPhiX, const std::vector<double>& trials, double* at) {
    double best = HUGE_VAL;
    for (const double w2 : trials) {
        const std::vector<double> w{1 - w2, w2};
        for (bool vap : {false, true}) {
            const std::vector<double> lw = m.LnPhi(T, p, w, vap);
            double t = 0;
            for (int i = 0; i < 2; ++i)
                t += w[i] * (std::log(w[i]) + lw[i] - std::log(x[i]) - lnPhiX[i]);
            if (t < best && at) *at = w2;
            best = std::min(best, t);
        }
    }
    return best;
}

double MinTpdOver(const Mixture& m, const std::vector<double>& x, const std::vector<double>& lx,
                  double T, double p, double step) {
    return MinTpd(m, T, p, x, lx, refnum::LogitGrid(-16, 16, step));
}

double LiquidMinTpd(const Mixture& m, const std::vector<double>& x, double T, double p,
                    double step) {
    return MinTpdOver(m, x, m.LnPhi(T, p, x, false), T, p, step);
}

bool HullSplit(const Mixture& m, double T, double p, double z2, const std::vector<double>& trials,
               double& x2, double& y2) {
    std::vector<refnum::HullPoint> pts;
    for (const double w : trials) {
        double g = INFINITY;
        for (bool v : {false, true}) {
            const std::vector<double> x{1 - w, w}, l = m.LnPhi(T, p, x, v);
            g = std::min(g, (1 - w) * (std::log(1 - w) + l[0]) + w * (std::log(w) + l[1]));
        }
        pts.push_back({w, g});
    }
    const std::vector<refnum::HullPoint> h = refnum::LowerHull(pts);
    bool found = false;
    for (std::size_t i = 0; i + 1 < h.size(); ++i)
        if (h[i].x <= z2 && z2 <= h[i + 1].x && h[i + 1].x - h[i].x > 1e-3) {
            x2 = h[i].x;
            y2 = h[i + 1].x;
            found = true;
        }
    return found;
}

double RachfordRice(const std::vector<double>& z, const std::vector<double>& K) {
    double kMin = INFINITY, kMax = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        kMin = std::min(kMin, K[i]);
        kMax = std::max(kMax, K[i]);
    }
    double lo = 1 / (1 - kMax), hi = 1 / (1 - kMin);
    for (int it = 0; it < 400 && hi - lo > 0; ++it) {
        const double m = 0.5 * (lo + hi);
        if (m == lo || m == hi) break;
        double g = 0;
        for (std::size_t i = 0; i < z.size(); ++i) g += z[i] * (K[i] - 1) / (1 + m * (K[i] - 1));
        (g > 0 ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

bool Substitute(const Mixture& m, double T, double p, const std::vector<double>& z,
                std::vector<double>& K, double& eta, std::vector<double>& x, std::vector<double>& y,
                int maxPass, bool* settled) {
    const int n = m.N();
    x.assign(n, 0.0);
    y.assign(n, 0.0);
    if (settled) *settled = false;
    for (int it = 0; it < maxPass; ++it) {
        double kMin = INFINITY, kMax = 0;
        for (double k : K) {
            kMin = std::min(kMin, k);
            kMax = std::max(kMax, k);
        }
        if (!(kMin < 1 && kMax > 1)) return false;
        eta = RachfordRice(z, K);
        for (int i = 0; i < n; ++i) {
            x[i] = z[i] / (1 + eta * (K[i] - 1));
            y[i] = K[i] * x[i];
        }
        const std::vector<double> k2 = m.K(T, p, x, y);
        double change = 0;
        for (int i = 0; i < n; ++i) change = std::max(change, std::fabs(std::log(k2[i] / K[i])));
        K = k2;
        if (change < 1e-13) {
            if (settled) *settled = true;
            break;
        }
    }
    return true;
}

bool Flash(const Mixture& m, double T, double p, const std::vector<double>& z, double& eta,
           std::vector<double>& x, std::vector<double>& y, bool* settled) {
    const int n = m.N();
    std::vector<double> K(n);
    for (int i = 0; i < n; ++i) {
        const Comp& c = m.comps[i];
        K[i] = c.pc / p * std::exp(5.373 * (1 + c.omega) * (1 - c.Tc / T));
    }
    if (!Substitute(m, T, p, z, K, eta, x, y, 20000, settled)) return false;
    double lnK = 0;
    for (double k : K) lnK = std::max(lnK, std::fabs(std::log(k)));
    return lnK > 1e-5 && eta > 0 && eta < 1;
}

double IncipientSum(const Mixture& m, double T, double p, const std::vector<double>& z,
                    bool zVapour, std::vector<double>& w, bool wVapour, int maxPass, double tol) {
    const std::vector<double> lz = m.LnPhi(T, p, z, zVapour);
    double s = 0;
    for (int it = 0; it < maxPass; ++it) {
        const std::vector<double> lw = m.LnPhi(T, p, w, wVapour);
        double wn[2];
        s = 0;
        for (int i = 0; i < 2; ++i) {
            wn[i] = z[i] * std::exp(lz[i] - lw[i]);
            s += wn[i];
        }
        double change = 0;
        for (int i = 0; i < 2; ++i) {
            change = std::max(change, std::fabs(std::log(wn[i] / s / w[i])));
            w[i] = wn[i] / s;
        }
        if (change < tol) break;
    }
    return s;
}

bool LiquidForms(const Mixture& m, double T, double p, const std::vector<double>& z,
                 std::vector<double>& x) {
    const double s = IncipientSum(m, T, p, z, true, x, false);
    return s > 1 + 1e-13 && std::fabs(x[1] - z[1]) > 1e-6;
}

double DewPoint(const Mixture& m, bool byP, double fixed, const std::vector<double>& z, double u0,
                double u1, std::vector<double>& x) {
    auto at = [&](double u, std::vector<double>& xs) {
        return byP ? LiquidForms(m, fixed, u, z, xs) : LiquidForms(m, u, fixed, z, xs);
    };
    std::vector<double> x0 = x, x1 = x;
    if (!at(u0, x0) || at(u1, x1)) return NAN;
    for (int it = 0; it < 200 && std::fabs(u1 - u0) > 1e-9 * u0; ++it) {
        const double u = 0.5 * (u0 + u1);
        std::vector<double> xs = x0;
        if (at(u, xs)) {
            u0 = u;
            x0 = xs;
        } else {
            u1 = u;
        }
    }
    // Newton steps on the two equal-fugacity equations: beside a critical
    // point the substitution stops short of its fixed point.
    double lu = std::log(0.5 * (u0 + u1)), x2 = x0[1];
    auto f = [&](double a2, double l, double r[2]) {
        const std::vector<double> xa{1 - a2, a2};
        const double T = byP ? fixed : std::exp(l), p = byP ? std::exp(l) : fixed;
        const std::vector<double> ll = m.LnPhi(T, p, xa, false), lv = m.LnPhi(T, p, z, true);
        for (int i = 0; i < 2; ++i) r[i] = std::log(xa[i]) + ll[i] - std::log(z[i]) - lv[i];
    };
    for (int it = 0; it < 40; ++it) {
        double r[2], rx[2], ru[2];
        f(x2, lu, r);
        const double hx = 1e-7 * std::min(x2, 1 - x2), hu = 1e-8;
        f(x2 + hx, lu, rx);
        f(x2, lu + hu, ru);
        const double a = (rx[0] - r[0]) / hx, b = (ru[0] - r[0]) / hu, c = (rx[1] - r[1]) / hx,
                     d = (ru[1] - r[1]) / hu, det = a * d - b * c;
        const double dx = (-r[0] * d + r[1] * b) / det, du = (-a * r[1] + c * r[0]) / det;
        x2 += std::clamp(dx, -0.5 * x2, 0.5 * (1 - x2));
        lu += du;
        if (std::fabs(du) < 1e-13 && std::fabs(dx) < 1e-13 * std::min(x2, 1 - x2)) break;
    }
    x = {1 - x2, x2};
    return std::exp(lu);
}

bool BubbleNewton(const Mixture& m, const std::vector<double>& x, bool isobar, double fixed,
                  double& v, double lnK[2], double tol) {
    auto residual = [&](const double u[3], double r[3]) {
        const double T = isobar ? std::exp(u[2]) : fixed, p = isobar ? fixed : std::exp(u[2]);
        const double s = x[0] * std::exp(u[0]) + x[1] * std::exp(u[1]);
        const std::vector<double> y{x[0] * std::exp(u[0]) / s, x[1] * std::exp(u[1]) / s};
        const std::vector<double> l = m.LnPhi(T, p, x, false), g = m.LnPhi(T, p, y, true);
        for (int i = 0; i < 2; ++i) r[i] = u[i] + g[i] - l[i];
        r[2] = s - 1;
        return std::isfinite(r[0] + r[1] + r[2]);
    };
    double u[3] = {lnK[0], lnK[1], std::log(v)};
    if (!refnum::NewtonCentral3(residual, u, 1e-7, tol, 100, 0.5)) return false;
    v = std::exp(u[2]);
    lnK[0] = u[0];
    lnK[1] = u[1];
    return true;
}

}  // namespace cubicref

namespace binref {

double Wagner::P(double T) const {
    const double tau = 1 - T / Tc;
    return pc * std::exp(Tc / T *
                         (a1 * tau + a2 * std::pow(tau, 1.5) + a3 * std::pow(tau, n3) +
                          a4 * std::pow(tau, n4)));
}

bool Newton3(const refnum::Residual3& residual, double v[3], const double h[3],
             const double maxStep[3], const bool fraction[3]) {
    double u[3];
    for (int j = 0; j < 3; ++j) u[j] = fraction[j] ? std::log(v[j] / (1 - v[j])) : v[j];
    auto at = [&](const double q[3], double r[3]) {
        double w[3];
        for (int j = 0; j < 3; ++j) w[j] = fraction[j] ? 1 / (1 + std::exp(-q[j])) : q[j];
        return residual(w, r);
    };
    double best[3] = {u[0], u[1], u[2]}, bestNorm = INFINITY;
    int sinceBest = 0;
    for (int it = 0; it < 200; ++it) {
        double r[3];
        if (!at(u, r)) return false;
        if (std::max({std::fabs(r[0]), std::fabs(r[1]), std::fabs(r[2])}) < 1e-11) {
            for (int j = 0; j < 3; ++j) v[j] = fraction[j] ? 1 / (1 + std::exp(-u[j])) : u[j];
            return true;
        }
        double J[3][3];
        for (int j = 0; j < 3; ++j) {
            double w[3] = {u[0], u[1], u[2]}, r2[3];
            w[j] += h[j];
            if (!at(w, r2)) {
                w[j] = u[j] - h[j];
                if (!at(w, r2)) return false;
                for (int i = 0; i < 3; ++i) J[i][j] = (r[i] - r2[i]) / h[j];
            } else {
                for (int i = 0; i < 3; ++i) J[i][j] = (r2[i] - r[i]) / h[j];
            }
        }
        // Cramer's rule for J d = -r.
        auto det = [](const double m[3][3]) {
            return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                   m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                   m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        };
        const double D = det(J);
        if (!(std::fabs(D) > 0)) return false;
        double d[3], t = 1;
        for (int j = 0; j < 3; ++j) {
            double M[3][3];
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) M[a][b] = b == j ? -r[a] : J[a][b];
            d[j] = det(M) / D;
            if (std::fabs(d[j]) * t > maxStep[j]) t = maxStep[j] / std::fabs(d[j]);
        }
        // A step onto a point without residuals (a phase without a root,
        // phases swapped) is halved.
        double next[3], rNext[3];
        for (int halve = 0;; ++halve) {
            for (int j = 0; j < 3; ++j) next[j] = u[j] + t * d[j];
            if (at(next, rNext)) break;
            if (halve == 40) return false;
            t *= 0.5;
        }
        for (int j = 0; j < 3; ++j) u[j] = next[j];
        // At rest where the residuals carry more rounding than 1e-11: the
        // best point once ten steps have not bettered it.
        const double norm =
            std::max({std::fabs(rNext[0]), std::fabs(rNext[1]), std::fabs(rNext[2])});
        if (norm < bestNorm) {
            bestNorm = norm;
            std::copy(u, u + 3, best);
            sinceBest = 0;
        } else if (++sinceBest >= 10 && bestNorm < 1e-6) {
            for (int j = 0; j < 3; ++j) v[j] = fraction[j] ? 1 / (1 + std::exp(-best[j])) : best[j];
            return true;
        }
    }
    return false;
}

bool Split(const LnKFn& lnK, bool byT, double z2, double eta, State& s) {
    auto residual = [&](const double v[3], double r[3]) {
        const double T = byT ? v[0] : s.T, p = byT ? s.p : std::exp(v[0]);
        const double x2 = v[1], y2 = v[2];
        if (!(x2 > 0 && x2 < 1 && y2 > 0 && y2 < 1 && T > 0)) return false;
        double k[2];
        if (!lnK(T, p, x2, y2, k)) return false;
        r[0] = std::log(1 - y2) - std::log(1 - x2) - k[0];
        r[1] = std::log(y2) - std::log(x2) - k[1];
        r[2] = (1 - eta) * x2 + eta * y2 - z2;
        return std::isfinite(r[0] + r[1] + r[2]);
    };
    double v[3] = {byT ? s.T : std::log(s.p), s.x2, s.y2};
    const double h[3] = {byT ? 1e-6 * s.T : 1e-7, 1e-7, 1e-7};
    const double maxStep[3] = {byT ? 2.0 : 0.1, 2.0, 2.0};
    const bool fraction[3] = {false, true, true};
    if (!Newton3(residual, v, h, maxStep, fraction)) return false;
    (byT ? s.T : s.p) = byT ? v[0] : std::exp(v[0]);
    s.x2 = v[1];
    s.y2 = v[2];
    return true;
}

bool LiquidStable(const GammaFn& gamma, double T, double x2) {
    double g[2];
    if (!gamma(T, x2, g)) return false;
    const double mu1 = std::log((1 - x2) * g[0]), mu2 = std::log(x2 * g[1]);
    auto tpd = [&](double w2) {
        double h[2];
        if (!gamma(T, w2, h)) return 0.0;
        return (1 - w2) * (std::log((1 - w2) * h[0]) - mu1) + w2 * (std::log(w2 * h[1]) - mu2);
    };
    for (const double w2 : refnum::MixedGrid(2001, 7))
        if (tpd(w2) < -1e-10) return false;
    return true;
}

bool ThreePhase(const GammaFn& gamma, const std::function<double(double, int)>& p0, State& s) {
    auto residual = [&](const double v[3], double r[3]) {
        const double T = v[0], xa = v[1], xb = v[2];
        if (!(xa > 0 && xa < 1 && xb > 0 && xb < 1 && T > 0)) return false;
        double ga[2], gb[2];
        if (!gamma(T, xa, ga) || !gamma(T, xb, gb)) return false;
        r[0] = std::log((1 - xa) * ga[0]) - std::log((1 - xb) * gb[0]);
        r[1] = std::log(xa * ga[1]) - std::log(xb * gb[1]);
        r[2] = std::log((1 - xa) * ga[0] * p0(T, 0) + xa * ga[1] * p0(T, 1)) - std::log(s.p);
        return std::isfinite(r[0] + r[1] + r[2]);
    };
    double v[3] = {s.T, s.x2, s.y2};
    const double h[3] = {1e-6 * s.T, 1e-7, 1e-7};
    const double maxStep[3] = {2.0, 0.5, 0.5};
    const bool fraction[3] = {false, true, true};
    if (!Newton3(residual, v, h, maxStep, fraction) || !(v[2] - v[1] > 1e-4)) return false;
    s.T = v[0];
    s.x2 = v[1];
    s.y2 = v[2];
    return true;
}

}  // namespace binref

namespace cubicref {

binref::LnKFn LnKLiquidVapour(const Mixture& m, bool firstLighter) {
    return [m, firstLighter](double T, double p, double x2, double y2, double lnK[2]) {
        if (firstLighter && !(y2 < x2)) return false;
        const std::vector<double> K = m.K(T, p, {1 - x2, x2}, {1 - y2, y2});
        lnK[0] = std::log(K[0]);
        lnK[1] = std::log(K[1]);
        return std::isfinite(lnK[0] + lnK[1]);
    };
}

}  // namespace cubicref

namespace scanref {

namespace {

// Whether the binary phase w has the lower sum w_i ln phi_i on its vapour
// root (l, v: ln phi on the liquid and on the vapour root).
bool VapourLower(const std::vector<double>& w, const std::vector<double>& l,
                 const std::vector<double>& v) {
    double gl = 0, gv = 0;
    for (int i = 0; i < 2; ++i) {
        gl += w[i] * l[i];
        gv += w[i] * v[i];
    }
    return gv < gl;
}

}  // namespace

bool VapourRootLower(const cubicref::Mixture& m, double T, double p, double x2) {
    const std::vector<double> x{1 - x2, x2};
    return VapourLower(x, m.LnPhi(T, p, x, false), m.LnPhi(T, p, x, true));
}

std::vector<double> LowerGibbs(const cubicref::Mixture& m, double T, double p, double x2) {
    return m.LnPhi(T, p, {1 - x2, x2}, VapourRootLower(m, T, p, x2));
}

Tpd FeedTpd(const cubicref::Mixture& m, double T, double p, double z2, double step) {
    const std::vector<double> lz = LowerGibbs(m, T, p, z2);
    const double d1 = std::log(1 - z2) + lz[0], d2 = std::log(z2) + lz[1];
    auto tpd = [&](double u, bool vap) {
        const double w2 = 1 / (1 + std::exp(-u));
        const std::vector<double> lw = m.LnPhi(T, p, {1 - w2, w2}, vap);
        return (1 - w2) * (std::log(1 - w2) + lw[0] - d1) + w2 * (std::log(w2) + lw[1] - d2);
    };
    Tpd best;
    double bu = 0;
    bool bv = false;
    for (double u = -18; u <= 18; u += step)
        for (bool vap : {false, true}) {
            const double t = tpd(u, vap);
            if (t < best.min) {
                best.min = t;
                bu = u;
                bv = vap;
            }
        }
    double a = bu - step, b = bu + step;
    refnum::GoldenSection([&](double u) { return tpd(u, bv); }, a, b, 0, 60);
    const double u = 0.5 * (a + b), t = tpd(u, bv);
    if (t < best.min) {
        best.min = t;
        bu = u;
    }
    best.w2 = 1 / (1 + std::exp(-bu));
    best.vapour = bv;
    return best;
}

bool Distinct(double w2, double z2) {
    return std::fabs(std::log(w2 / z2) - std::log((1 - w2) / (1 - z2))) > 1e-4;
}

bool Unstable(const Tpd& t, double z2) { return t.min < -1e-10 && Distinct(t.w2, z2); }

binref::LnKFn LnK(const cubicref::Mixture& m, int xRoot, int zRoot) {
    return [m, xRoot, zRoot](double T, double p, double x2, double y2, double k[2]) {
        const std::vector<double> l = xRoot < 0 ? LowerGibbs(m, T, p, x2)
                                                : m.LnPhi(T, p, {1 - x2, x2}, xRoot == 1),
                                  v = zRoot < 0 ? LowerGibbs(m, T, p, y2)
                                                : m.LnPhi(T, p, {1 - y2, y2}, zRoot == 1);
        k[0] = l[0] - v[0];
        k[1] = l[1] - v[1];
        return std::isfinite(k[0] + k[1]);
    };
}

namespace {

// From `from` in steps of the factor f while inRange: the first point where
// z2 is unstable (u; 0 where there is none) and the last stable one before
// it (s).
void ScanToChange(const std::function<Tpd(double)>& tpdAt, double z2, double from, double f,
                  const std::function<bool(double)>& inRange, double& s, double& u) {
    s = from;
    u = 0;
    for (double v = from * f; inRange(v); v *= f) {
        if (Unstable(tpdAt(v), z2)) {
            u = v;
            return;
        }
        s = v;
    }
}

// The change of z2's stability between s (stable) and u (unstable), u
// unstable with the trial `at`: bisected while |s - u| > tol u, the trial
// below the plane at the unstable end kept.
void BisectChange(const std::function<Tpd(double)>& tpdAt, double z2, double& s, double& u, Tpd& at,
                  double tol) {
    while (std::fabs(s - u) > tol * u) {
        const double mid = 0.5 * (s + u);
        const Tpd t = tpdAt(mid);
        if (Unstable(t, z2)) {
            u = mid;
            at = t;
        } else {
            s = mid;
        }
    }
}

}  // namespace

Change FirstChange(const cubicref::Mixture& m, double p, double z2, double from, double to,
                   double step) {
    Change c;
    const bool down = to < from;
    const double f = down ? 1 / step : step;
    if (Unstable(FeedTpd(m, from, p, z2), z2)) return c;
    const auto tpdAt = [&](double T) { return FeedTpd(m, T, p, z2); };
    double s = 0, u = 0;
    ScanToChange(
        tpdAt, z2, from, f, [&](double T) { return down ? T >= to : T <= to; }, s, u);
    if (!(u > 0)) return c;
    Tpd at = FeedTpd(m, u, p, z2);
    BisectChange(tpdAt, z2, s, u, at, 1e-7);
    c.stableT = s;
    c.unstableT = u;
    binref::State st{u, p, at.w2, z2};
    if (!binref::Split(LnK(m), true, z2, 1.0, st)) {
        // Each phase kept on the root it has at the change.
        st = {u, p, at.w2, z2};
        if (!binref::Split(LnK(m, at.vapour, VapourRootLower(m, u, p, z2)), true, z2, 1.0, st))
            return c;
    }
    if (!Distinct(st.x2, z2)) return c;
    c.found = true;
    c.T = st.T;
    c.x2 = st.x2;
    return c;
}

Change FirstChangeP(const cubicref::Mixture& m, double T, double z2, double pLow, double pHigh,
                    bool& unstableAtStart) {
    Change c;
    unstableAtStart = Unstable(FeedTpd(m, T, pLow, z2), z2);
    if (unstableAtStart) return c;
    const auto tpdAt = [&](double p) { return FeedTpd(m, T, p, z2); };
    double s = 0, u = 0;
    ScanToChange(
        tpdAt, z2, pLow, 1.002, [&](double p) { return p <= pHigh; }, s, u);
    if (!(u > 0)) return c;
    Tpd at = FeedTpd(m, T, u, z2);
    BisectChange(tpdAt, z2, s, u, at, 1e-9);
    c.stableT = s;  // (pressures here)
    c.unstableT = u;
    binref::State st{T, u, at.w2, z2};
    if (!binref::Split(LnK(m), false, z2, 1.0, st)) return c;
    if (!Distinct(st.x2, z2)) return c;
    c.found = true;
    c.T = st.p;
    c.x2 = st.x2;
    return c;
}

bool LiquidLike(const cubicref::Mixture& m, double T, double p, double w2) {
    double Z = 0;
    const std::vector<double> w{1 - w2, w2};
    const std::vector<double> l = m.LnPhi(T, p, w, false), v = m.LnPhi(T, p, w, true, &Z);
    if (!VapourLower(w, l, v)) m.LnPhi(T, p, w, false, &Z);
    double bm = 0;
    for (int i = 0; i < 2; ++i) bm += w[i] * m.Ob() * cubicref::kR * m.comps[i].Tc / m.comps[i].pc;
    return Z * cubicref::kR * T / p <= 2 * bm;
}

double MassDensity(const cubicref::Mixture& m, const double M[2], double T, double p, double w2) {
    const std::vector<double> w{1 - w2, w2};
    double Zl = 0, Zv = 0;
    const std::vector<double> l = m.LnPhi(T, p, w, false, &Zl), v = m.LnPhi(T, p, w, true, &Zv);
    const double Z = VapourLower(w, l, v) ? Zv : Zl;
    return (w[0] * M[0] + w[1] * M[1]) * p / (Z * cubicref::kR * T);
}

FirstSplit FirstSplitOnCooling(const cubicref::Mixture& m, const double M[2], const Change& ch,
                               double p, double z2) {
    if (!ch.found) return FirstSplit::None;
    if (ch.T < m.comps[0].Tc && LiquidLike(m, ch.T, p, z2) && LiquidLike(m, ch.T, p, ch.x2))
        return FirstSplit::Gap;
    return MassDensity(m, M, ch.T, p, ch.x2) > MassDensity(m, M, ch.T, p, z2) ? FirstSplit::Dew
                                                                              : FirstSplit::None;
}

}  // namespace scanref
