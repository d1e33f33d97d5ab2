#pragma once
// Binary systems of the sample databank with activity-model parameters, the
// noise-free data GRADUX must fit back to them, and GRADUX's objective terms
// recomputed independently of its routines. Used by the tests and by the fit
// sweep.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/testsupport/substances.h"
#include "fit_task.h"
#include "rk_reference.h"

namespace fittest {

// A value as the program holds it after the file: seven digits, and a 32-bit
// real where the program keeps one.
inline double AsWritten(double v) { return std::strtod(VbReal(v).c_str(), nullptr); }
inline double AsSingle(double v) { return static_cast<float>(AsWritten(v)); }

// Pure-component data of the sample databank: M, Tc, pc, rho_c, omega, the
// Wilson volume (cm3/mol), UNIQUAC r and q, Antoine A, B, C (kPa, °C).
struct Substance {
    const char* name;
    double M, Tc, pc, rhoc, omega, V, r, q, A, B, C;
};
constexpr Substance kWater{"Wasser",
                           18.015,
                           ::testsupport::kWater.Tc,
                           ::testsupport::kWater.pc,
                           322.0,
                           ::testsupport::kWater.omega,
                           18.07,
                           0.92,
                           1.4,
                           7.11564,
                           1687.537,
                           230.17};
constexpr Substance kMethanol{"Methanol",
                              32.042,
                              ::testsupport::kMethanol.Tc,
                              ::testsupport::kMethanol.pc,
                              271.5,
                              ::testsupport::kMethanol.omega,
                              40.75,
                              1.4311,
                              1.432,
                              7.20277,
                              1580.08,
                              239.5};
constexpr Substance kEthanol{"Ethanol",
                             46.069,
                             ::testsupport::kEthanol.Tc,
                             ::testsupport::kEthanol.pc,
                             275.9,
                             ::testsupport::kEthanol.omega,
                             58.68,
                             2.5755,
                             2.588,
                             7.33675,
                             1648.22,
                             230.918};
constexpr Substance kAcetone{"Aceton",
                             58.08,
                             ::testsupport::kAcetone.Tc,
                             ::testsupport::kAcetone.pc,
                             277.9,
                             ::testsupport::kAcetone.omega,
                             74.04,
                             2.5735,
                             2.336,
                             6.2184,
                             1197.01,
                             228.06};
constexpr Substance kButanone{"2-Butanon",
                              72.107,
                              ::testsupport::kButanone.Tc,
                              ::testsupport::kButanone.pc,
                              270.1,
                              ::testsupport::kButanone.omega,
                              90.17,
                              3.2479,
                              2.876,
                              6.1386,
                              1232.63,
                              218.69};
constexpr Substance kToluene{"Toluol",
                             92.141,
                             ::testsupport::kToluene.Tc,
                             ::testsupport::kToluene.pc,
                             291.6,
                             ::testsupport::kToluene.omega,
                             106.87,
                             3.9228,
                             2.968,
                             6.05043,
                             1327.62,
                             217.625};

inline Component ComponentOf(const Substance& s) {
    Component c;
    c.M = s.M;
    c.Tc = s.Tc;
    c.pc = s.pc;
    c.rhoc = s.rhoc;
    c.omega = s.omega;
    c.r = s.r;
    c.q = s.q;
    c.dens[0] = 1000.0 * s.M / s.V;  // constant liquid density, kg/m3
    c.wilsonFlag = -1;               // the fixed Wilson volume
    c.wilsonVolume = s.V;
    c.code = "ALP";
    c.coeff = {s.A, s.B, s.C};
    return c;
}

// A binary system and its model: parameter 1-2 is a12 + b12 (T - 273.15),
// parameter 2-1 is a21, all in K; NRTL's alpha; the data's temperatures.
struct FitSystem {
    const char* name;
    int ge;
    Substance s1, s2;
    double a12, b12, a21, alpha;
    double T[3];
};

inline GammaFn ModelAt(const FitSystem& c, const Task& t, double T) {
    const double A12 = c.a12 + c.b12 * (T - 273.15);
    const Component &k1 = t.comp[0], &k2 = t.comp[1];
    switch (c.ge) {
        case 1:
            return Wilson(A12, c.a21, AsWritten(k1.wilsonVolume), AsWritten(k2.wilsonVolume));
        case 9:
            return Uniquac(A12, c.a21, AsSingle(k1.r), AsSingle(k1.q), AsSingle(k2.r),
                           AsSingle(k2.q));
        default:
            return Nrtl(A12, c.a21, c.alpha);
    }
}

// Antoine pressure (kPa) with the coefficients as the program holds them.
inline double PsAsRead(const Component& c, double T) {
    return std::pow(
        10.0, AsSingle(c.coeff[0]) - AsSingle(c.coeff[1]) / (AsSingle(c.coeff[2]) + T - 273.15));
}

inline const FitSystem kFitSystems[] = {
    {"NRTL Methanol-Wasser", 2, kMethanol, kWater, 150.0, 1.5, 450.0, 0.3, {330.0, 350.0, 365.0}},
    {"NRTL Aceton-Methanol", 2, kAcetone, kMethanol, -55.0, 1.5, 670.0, 0.3, {320.0, 335.0, 350.0}},
    {"Wilson 2-Butanon-Toluol",
     1,
     kButanone,
     kToluene,
     250.0,
     -1.0,
     -40.0,
     0.0,
     {340.0, 360.0, 380.0}},
    {"UNIQUAC Ethanol-Wasser", 9, kEthanol, kWater, -60.0, 0.8, 300.0, 0.0, {330.0, 350.0, 365.0}},
};

// The model of a task's parameter blocks 1..12 (the a, b, c of parameters 1
// to 4, as written) at T: the energies (K) of Wilson, NRTL and UNIQUAC as
// a + b t + c t^2 with t = T - 273.15 (UNIQUAC without c, NRTL's alpha the
// third parameter), Redlich-Kister's A to D as a + b / T + c ln T.
inline GammaFn ModelOfBlocks(int ge, const std::array<double, 12>& b, const Task& t, double T) {
    const double u = T - 273.15;
    auto energy = [&](int k, bool withC) {
        return b[k] + b[k + 1] * u + (withC ? b[k + 2] * u * u : 0.0);
    };
    const Component &k1 = t.comp[0], &k2 = t.comp[1];
    switch (ge) {
        case 1:
            return Wilson(energy(0, true), energy(3, true), AsWritten(k1.wilsonVolume),
                          AsWritten(k2.wilsonVolume));
        case 4: {
            auto p = [&](int k) { return b[k] + b[k + 1] / T + b[k + 2] * std::log(T); };
            return RedlichKister(p(0), p(3), p(6), p(9));
        }
        case 9:
            return Uniquac(energy(0, false), energy(3, false), AsSingle(k1.r), AsSingle(k1.q),
                           AsSingle(k2.r), AsSingle(k2.q));
        default:
            return Nrtl(energy(0, true), energy(3, true), energy(6, true));
    }
}

// The objective terms of the three fit types recomputed here, independently
// of the program's routines: the model's activity coefficients (its
// textbook form), the vapour correction (none, the virial equation with
// Pitzer-Curl coefficients, or Redlich-Kwong in its molar-volume form) and, for T-x(L)-x(V), the
// dew point as the lowest pressure among all roots of the dew equations,
// found by scanning the liquid.
struct Independent {
    const FitSystem& c;
    const Task& t;
    double a12, b12, a21;
    int vapour;  // file code: 0 ideal, 1 and 2 virial without and with k(ij), 3 Redlich-Kwong
    // All twelve parameter blocks, where given, in place of a12, b12, a21.
    const std::array<double, 12>* blocks = nullptr;

    double M(int k) const { return AsSingle(t.comp[k].M); }
    // Liquid molar volume (m3/kmol) from a constant density (kg/m3), or
    // where that is 0 from the DIPPR-105 form rho = A / B^(1 + (1 - T/C)^D)
    // of the next coefficients and the last (C).
    double V(int k, double T) const {
        const Component& c = t.comp[k];
        if (c.dens[0] != 0.0) return M(k) / AsSingle(c.dens[0]);
        const double tau = 1.0 - T / AsSingle(c.dens[7]);
        return M(k) / (AsSingle(c.dens[1]) /
                       std::pow(AsSingle(c.dens[2]), 1.0 + std::pow(tau, AsSingle(c.dens[3]))));
    }
    double Ps(int k, double T) const { return 1000.0 * PsAsRead(t.comp[k], T); }

    void Gamma(double x2, double T, double& g1, double& g2) const {
        if (blocks) return ModelOfBlocks(c.ge, *blocks, t, T)(1.0 - x2, T, g1, g2);
        FitSystem m = c;
        m.a12 = a12;
        m.b12 = b12;
        m.a21 = a21;
        ModelAt(m, t, T)(1.0 - x2, T, g1, g2);
    }

    // The vapour's k12(T) from the file's four coefficients.
    double K12(double T) const {
        return AsWritten(t.kij[0]) + AsWritten(t.kij[1]) / T + AsWritten(t.kij[2]) * std::log(T) +
               AsWritten(t.kij[3]) * (T - 273.15);
    }

    // Second virial coefficients B(i, j), m3/kmol, with the correlation's
    // constants as 32-bit reals.
    double B(int i, int j, double T) const {
        auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
        const Component &ci = t.comp[i], &cj = t.comp[j];
        const double Tci = AsSingle(ci.Tc), Tcj = AsSingle(cj.Tc);
        const double Vci = M(i) / AsSingle(ci.rhoc), Vcj = M(j) / AsSingle(cj.rhoc);
        const double s3 = std::pow(Vci, f(1.0 / 3.0)) + std::pow(Vcj, f(1.0 / 3.0));
        // With k(ij) (file code 2) the pair's Tc(ij) = sqrt(Tc(i) Tc(j)) (1 - k12).
        const double Tcij = std::sqrt(Tci * Tcj) * (vapour == 2 && i != j ? 1.0 - K12(T) : 1.0);
        const double pcij = 4.0 * Tcij *
                            (Vci * AsSingle(ci.pc) / Tci + Vcj * AsSingle(cj.pc) / Tcj) /
                            (s3 * s3 * s3);
        const double Tr = T / Tcij;
        const double f0 =
            f(0.1445) - f(0.330) / Tr - f(0.1385) / (Tr * Tr) - f(0.0121) / (Tr * Tr * Tr);
        const double f1 = f(0.073) + f(0.46) / Tr - f(0.50) / (Tr * Tr) -
                          f(0.097) / (Tr * Tr * Tr) - f(0.0073) / std::pow(Tr, 8);
        const double w = (AsSingle(ci.omega) + AsSingle(cj.omega)) / 2.0;
        return f(8.314) * Tcij / pcij * (f0 + w * f1);
    }

    // eps(k) of y P = x gamma ps / eps at the liquid x2 and the pressure P:
    // the vapour y and eps settled together by substitution.
    void Eps(double x1, double x2, double T, double P, double (&eps)[2]) const {
        eps[0] = eps[1] = 1.0;
        if (vapour == 0) return;
        const double RT = 8.3145 * T, x[2] = {x1, x2};
        double g[2], ps[2] = {Ps(0, T), Ps(1, T)};
        Gamma(x2, T, g[0], g[1]);
        const double B11 = B(0, 0, T), B12 = B(0, 1, T), B22 = B(1, 1, T);
        const double Bs[2][2] = {{B11, B12}, {B12, B22}};
        // Redlich-Kwong: the critical data as 32-bit reals, pc in Pa, and the
        // file's k12(T); the saturated pure vapours at their pressures.
        const rktest::Critical crit[2] = {
            {AsSingle(t.comp[0].Tc), 1000.0 * AsSingle(t.comp[0].pc)},
            {AsSingle(t.comp[1].Tc), 1000.0 * AsSingle(t.comp[1].pc)}};
        const double k12 = K12(T);
        double lnPhiSat[2] = {0.0, 0.0};
        if (vapour == 3)
            for (int k = 0; k < 2; ++k) {
                double pure[2] = {0.0, 0.0}, phi[2];
                pure[k] = 1.0;
                rktest::Phi(crit, k12, pure, T, ps[k], phi);
                lnPhiSat[k] = std::log(phi[k]);
            }
        double y1old = -1.0;
        for (int pass = 0; pass < 200; ++pass) {
            double y[2];
            for (int k = 0; k < 2; ++k)
                y[k] = std::clamp(g[k] * x[k] * ps[k] / P / eps[k], 1e-20, 1.0);
            y[1] = 1.0 - y[0];
            if (y[0] == y1old) break;
            y1old = y[0];
            double phiRk[2] = {1.0, 1.0};
            if (vapour == 3) rktest::Phi(crit, k12, y, T, P, phiRk);
            for (int k = 0; k < 2; ++k) {
                double lnphi = 0.0, lnphisat = 0.0;
                if (vapour == 3) {
                    lnphi = std::log(phiRk[k]);
                    lnphisat = lnPhiSat[k];
                }
                if (vapour == 1 || vapour == 2) {
                    double Bmix = 0.0, S = 0.0;
                    for (int i = 0; i < 2; ++i)
                        for (int j = 0; j < 2; ++j) Bmix += y[i] * y[j] * Bs[i][j];
                    for (int j = 0; j < 2; ++j) S += y[j] * Bs[k][j];
                    lnphi = (2.0 * S - Bmix) * P / 1000.0 / RT;
                    lnphisat = Bs[k][k] * ps[k] / 1000.0 / RT;
                }
                eps[k] = std::exp(-V(k, T) * (P - ps[k]) / 1000.0 / RT + lnphi - lnphisat);
            }
        }
    }

    // Bubble pressure (Pa) and vapour of the liquid x1, x2 at T; eps at Pexp.
    double Bubble(double x1, double x2, double T, double Pexp, double (&y)[2]) const {
        double g[2], eps[2];
        Gamma(x2, T, g[0], g[1]);
        Eps(x1, x2, T, Pexp, eps);
        const double p1 = x1 * g[0] * Ps(0, T) / eps[0];
        const double p2 = x2 * g[1] * Ps(1, T) / eps[1];
        y[0] = p1 / (p1 + p2);
        y[1] = p2 / (p1 + p2);
        return p1 + p2;
    }

    // x2 a1 - x1 a2, a(k) = y(k) eps(k) / (ps(k) gamma(k)); the pressure
    // 1 / (a1 + a2) of a root.
    double Residual(double x2, double T, double Pexp, double y1, double y2, double& P) const {
        double g[2], eps[2];
        Gamma(x2, T, g[0], g[1]);
        Eps(1.0 - x2, x2, T, Pexp, eps);
        const double a1 = y1 * eps[0] / Ps(0, T) / g[0];
        const double a2 = y2 * eps[1] / Ps(1, T) / g[1];
        P = 1.0 / (a1 + a2);
        return x2 * a1 - (1.0 - x2) * a2;
    }

    // Every root of the residual by a scan of 200 cells and bisection: the
    // liquids x2 and their pressures (Pa), in the order of x2. Towards the
    // pure liquids the cells shrink by decades (to x2 = 1e-300 and
    // x1 = 1e-15), where a huge gamma at infinite dilution puts a root.
    struct Root {
        double x2, P;
    };
    std::vector<Root> DewRoots(double T, double Pexp, double y1, double y2) const {
        std::vector<Root> roots;
        double P = 0.0;
        constexpr int kCells = 200;
        std::vector<double> ends;
        for (int e = 300; e >= 10; e -= 10) ends.push_back(std::pow(10.0, -e));
        for (int e = 9; e >= 3; --e) ends.push_back(std::pow(10.0, -e));
        for (int j = 1; j < kCells; ++j) ends.push_back(static_cast<double>(j) / kCells);
        for (int e = 3; e <= 15; ++e) ends.push_back(1.0 - std::pow(10.0, -e));
        double lo = ends.front(), rlo = Residual(lo, T, Pexp, y1, y2, P);
        for (std::size_t j = 1; j < ends.size(); ++j) {
            double hi = ends[j];
            double rhi = Residual(hi, T, Pexp, y1, y2, P);
            if ((rlo > 0.0) != (rhi > 0.0)) {
                double a = lo, b = hi, ra = rlo;
                for (int it = 0; it < 60; ++it) {
                    const double m = 0.5 * (a + b), rm = Residual(m, T, Pexp, y1, y2, P);
                    if ((rm > 0.0) == (ra > 0.0)) {
                        a = m;
                        ra = rm;
                    } else {
                        b = m;
                    }
                }
                Residual(0.5 * (a + b), T, Pexp, y1, y2, P);
                roots.push_back({0.5 * (a + b), P});
            }
            lo = hi;
            rlo = rhi;
        }
        return roots;
    }

    // The dew pressure (Pa): the lowest of the roots of the residual.
    double Dew(double T, double Pexp, double y1, double y2) const {
        double best = 0.0;
        for (const Root& r : DewRoots(T, Pexp, y1, y2))
            if (best == 0.0 || r.P < best) best = r.P;
        return best;
    }

    // The point as the program holds it: the file's seven digits in 32-bit
    // reals, p in Pa, x1 = 1 - x2 and y1 = 1 - y2 in 32-bit arithmetic.
    struct Held {
        double T, Pexp, x1, x2, y1, y2;
    };
    static Held AsHeld(const DataPoint& p) {
        const float x2f = static_cast<float>(AsWritten(p.x2));
        const float y2f = static_cast<float>(AsWritten(p.y2));
        return {static_cast<float>(AsWritten(p.T)),
                static_cast<float>(AsWritten(p.p)) * 1000.0f,
                1.0f - x2f,
                x2f,
                1.0f - y2f,
                y2f};
    }

    // The deviations whose squares make the point's term: relative pressure
    // (fit types 0 and 2), both vapour mole fractions (type 1).
    void Deviations(int fitType, const DataPoint& p, std::vector<double>& out) const {
        const Held h = AsHeld(p);
        double y[2];
        if (fitType == 0) {
            out.push_back((Bubble(h.x1, h.x2, h.T, h.Pexp, y) - h.Pexp) / h.Pexp);
        } else if (fitType == 1) {
            Bubble(h.x1, h.x2, h.T, h.Pexp, y);
            out.push_back(y[0] - h.y1);
            out.push_back(y[1] - h.y2);
        } else {
            out.push_back((Dew(h.T, h.Pexp, h.y1, h.y2) - h.Pexp) / h.Pexp);
        }
    }

    double Term(int fitType, const DataPoint& p) const {
        std::vector<double> d;
        Deviations(fitType, p, d);
        double sum = 0.0;
        for (const double v : d) sum += std::pow(v, 2);
        return sum;
    }
};

// The task of fitting a12, b12 and a21 (started at start[0..2]) of system c
// by fit type fitType with vapour model vapour (file codes 0, 1, 3) and the
// vapour k12(T) coefficients kij; the data are bubble points of 11 liquids
// at each of three temperatures, computed with that vapour model and the
// system's parameters.
inline Task SystemTask(const FitSystem& c, const double (&start)[3], int fitType = 2,
                       int vapour = 0, const std::array<double, 4>& kij = {}) {
    Task t;
    std::copy(kij.begin(), kij.end(), t.kij);
    t.comp[0] = ComponentOf(c.s1);
    t.comp[1] = ComponentOf(c.s2);
    t.ge = c.ge;
    t.fitType = fitType;
    t.vapour = vapour;
    for (int b = 0; b < 12; ++b) t.blocks[b] = {-1, 0.0, -5000.0, 5000.0};
    t.blocks[0] = {0, start[0], -5000.0, 5000.0};
    t.blocks[1] = {0, start[1], -50.0, 50.0};
    t.blocks[3] = {0, start[2], -5000.0, 5000.0};
    if (c.ge == 2) t.blocks[6] = {-1, c.alpha, 0.05, 1.0};
    const Independent truth{c, t, c.a12, c.b12, c.a21, vapour};
    const double x2s[] = {0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95};
    for (double T : c.T) {
        const double Ts = static_cast<float>(T);
        for (double x2 : x2s) {
            // The vapour correction belongs to the pressure it gives.
            double y[2], P = truth.Bubble(1.0 - x2, x2, Ts, 1e5, y), Pold = 0.0;
            for (int pass = 0; pass < 100 && std::fabs(P - Pold) > 1e-14 * P; ++pass) {
                Pold = P;
                P = truth.Bubble(1.0 - x2, x2, Ts, P, y);
            }
            t.points.push_back({Ts, P / 1000.0, x2, y[1]});
        }
    }
    return t;
}

// Fits of all twelve parameter blocks, and an independent least-squares
// search over them.

// A fit of the parameter blocks marked free, started at start (the others
// held at their truth). The data: bubble points of the liquids x2s at the
// temperatures Ts made with the blocks truth of the model dataGe (file
// model codes), ideal vapour, the pressures scattered by noise (relative,
// a fixed sequence); the fitted model is ge.
struct BlockFit {
    const char* name;
    FitSystem system;  // substances; its model makes the data
    int ge;            // the model fitted
    std::array<double, 12> truth, start, lower, upper;
    std::array<bool, 12> free;
    std::vector<double> Ts;
    double noise;
};

inline Task BlockTask(const BlockFit& b, int fitType) {
    Task t;
    t.comp[0] = ComponentOf(b.system.s1);
    t.comp[1] = ComponentOf(b.system.s2);
    t.ge = b.system.ge;
    t.fitType = fitType;
    for (int k = 0; k < 12; ++k)
        t.blocks[k] = {b.free[k] ? 0 : -1, b.free[k] ? b.start[k] : b.truth[k], b.lower[k],
                       b.upper[k]};
    const Independent truth{b.system, t, 0.0, 0.0, 0.0, 0, &b.truth};
    std::mt19937 scatter(1234);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (double T : b.Ts) {
        const double Ts = static_cast<float>(T);
        for (double x2 : {0.1, 0.25, 0.4, 0.55, 0.7, 0.85}) {
            double y[2], P = truth.Bubble(1.0 - x2, x2, Ts, 1e5, y);
            P *= 1.0 + b.noise * u(scatter);
            t.points.push_back({Ts, P / 1000.0, x2, y[1]});
        }
    }
    t.ge = b.ge;
    return t;
}

// Solves A d = g (n unknowns) by Gaussian elimination with pivoting; false
// where A is singular.
inline bool Solve(std::vector<std::vector<double>> A, std::vector<double> g,
                  std::vector<double>& d) {
    const std::size_t n = g.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t piv = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(A[r][c]) > std::fabs(A[piv][c])) piv = r;
        if (!(std::fabs(A[piv][c]) > 0.0)) return false;
        std::swap(A[piv], A[c]);
        std::swap(g[piv], g[c]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = A[r][c] / A[c][c];
            for (std::size_t k = c; k < n; ++k) A[r][k] -= f * A[c][k];
            g[r] -= f * g[c];
        }
    }
    d.assign(n, 0.0);
    for (std::size_t c = n; c-- > 0;) {
        double v = g[c];
        for (std::size_t k = c + 1; k < n; ++k) v -= A[c][k] * d[k];
        d[c] = v / A[c][c];
    }
    return std::all_of(d.begin(), d.end(), [](double v) { return std::isfinite(v); });
}

// The objective of the task at the blocks p by the independent terms, with
// its deviations in r.
inline double IndependentObjective(const BlockFit& b, const Task& t,
                                   const std::array<double, 12>& p, std::vector<double>& r) {
    FitSystem fitted = b.system;
    fitted.ge = t.ge;
    const Independent model{fitted, t, 0.0, 0.0, 0.0, t.vapour, &p};
    r.clear();
    for (const DataPoint& pt : t.points) model.Deviations(t.fitType, pt, r);
    double f = 0.0;
    for (const double v : r) f += v * v;
    return std::isfinite(f) ? f : INFINITY;
}

// The least objective a Levenberg-Marquardt search of the free blocks finds
// from p, independently of the program; the point found goes to end where
// given.
inline double IndependentLeastSquares(const BlockFit& b, const Task& t, std::array<double, 12> p,
                                      std::array<double, 12>* end = nullptr) {
    std::vector<int> idx;
    for (int k = 0; k < 12; ++k)
        if (b.free[k]) idx.push_back(k);
    const std::size_t n = idx.size();
    std::vector<double> r, rp, rm;
    double f = IndependentObjective(b, t, p, r);
    double lambda = 1e-3;
    for (int it = 0; it < 60 && lambda < 1e12; ++it) {
        const std::size_t m = r.size();
        std::vector<std::vector<double>> J(m, std::vector<double>(n));
        for (std::size_t a = 0; a < n; ++a) {
            const int k = idx[a];
            const double h = 1e-6 * std::max(std::fabs(p[k]), 1e-2);
            auto up = p, down = p;
            up[k] += h;
            down[k] -= h;
            IndependentObjective(b, t, up, rp);
            IndependentObjective(b, t, down, rm);
            for (std::size_t i = 0; i < m && i < rp.size() && i < rm.size(); ++i)
                J[i][a] = (rp[i] - rm[i]) / (2.0 * h);
        }
        std::vector<std::vector<double>> A(n, std::vector<double>(n, 0.0));
        std::vector<double> g(n, 0.0);
        for (std::size_t i = 0; i < m; ++i)
            for (std::size_t a = 0; a < n; ++a) {
                g[a] -= J[i][a] * r[i];
                for (std::size_t c = 0; c < n; ++c) A[a][c] += J[i][a] * J[i][c];
            }
        bool moved = false;
        while (!moved && lambda < 1e12) {
            auto M = A;
            for (std::size_t a = 0; a < n; ++a) M[a][a] += lambda * std::max(A[a][a], 1e-30);
            std::vector<double> d;
            if (Solve(M, g, d)) {
                auto q = p;
                for (std::size_t a = 0; a < n; ++a)
                    q[idx[a]] = std::clamp(q[idx[a]] + d[a], b.lower[idx[a]], b.upper[idx[a]]);
                std::vector<double> rq;
                const double fq = IndependentObjective(b, t, q, rq);
                if (fq < f) {
                    moved = true;
                    p = q;
                    f = fq;
                    r = rq;
                    lambda = std::max(lambda / 10.0, 1e-12);
                    continue;
                }
            }
            lambda *= 10.0;
        }
    }
    if (end) *end = p;
    return f;
}

// The least objective a Nelder-Mead search of the free blocks finds from p
// within the bounds (every vertex projected onto them), without derivatives,
// so also across the kinks of a dew-point objective; step: the first edge
// per block. The point found goes back to p.
inline double IndependentNelderMead(const BlockFit& b, const Task& t, std::array<double, 12>& p,
                                    const std::array<double, 12>& step, int evaluations = 400) {
    std::vector<int> idx;
    for (int k = 0; k < 12; ++k)
        if (b.free[k]) idx.push_back(k);
    const std::size_t n = idx.size();
    std::vector<double> r;
    auto value = [&](std::array<double, 12>& q) {
        for (const int k : idx) q[k] = std::clamp(q[k], b.lower[k], b.upper[k]);
        const double f = IndependentObjective(b, t, q, r);
        return std::isfinite(f) ? f : INFINITY;
    };
    std::vector<std::array<double, 12>> v(n + 1, p);
    std::vector<double> f(n + 1);
    f[0] = value(v[0]);
    for (std::size_t a = 0; a < n; ++a) {
        const int k = idx[a];
        v[a + 1][k] += v[a + 1][k] + step[k] > b.upper[k] ? -step[k] : step[k];
        f[a + 1] = value(v[a + 1]);
    }
    int used = static_cast<int>(n) + 1;
    while (used < evaluations) {
        std::vector<std::size_t> order(n + 1);
        for (std::size_t a = 0; a <= n; ++a) order[a] = a;
        std::sort(order.begin(), order.end(), [&](auto i, auto j) { return f[i] < f[j]; });
        const std::size_t best = order[0], worst = order[n], second = order[n - 1];
        std::array<double, 12> c = v[best];
        for (const int k : idx) {
            double s = 0.0;
            for (std::size_t a = 0; a <= n; ++a)
                if (a != worst) s += v[a][k];
            c[k] = s / static_cast<double>(n);
        }
        auto along = [&](double m) {
            std::array<double, 12> q = c;
            for (const int k : idx) q[k] = c[k] + m * (v[worst][k] - c[k]);
            return q;
        };
        std::array<double, 12> xr = along(-1.0);
        const double fr = value(xr);
        ++used;
        if (fr < f[best]) {
            std::array<double, 12> xe = along(-2.0);
            const double fe = value(xe);
            ++used;
            if (fe < fr) {
                v[worst] = xe, f[worst] = fe;
            } else {
                v[worst] = xr, f[worst] = fr;
            }
        } else if (fr < f[second]) {
            v[worst] = xr, f[worst] = fr;
        } else {
            std::array<double, 12> xc = along(fr < f[worst] ? -0.5 : 0.5);
            const double fc = value(xc);
            ++used;
            if (fc < std::min(fr, f[worst])) {
                v[worst] = xc, f[worst] = fc;
            } else {
                for (std::size_t a = 0; a <= n; ++a) {
                    if (a == best) continue;
                    for (const int k : idx) v[a][k] = v[best][k] + 0.5 * (v[a][k] - v[best][k]);
                    f[a] = value(v[a]);
                    ++used;
                }
            }
        }
    }
    const std::size_t best =
        static_cast<std::size_t>(std::min_element(f.begin(), f.end()) - f.begin());
    p = v[best];
    return f[best];
}

// The fits of the sweep and the tests whose search may stop at the
// evaluation limit: six temperature coefficients of NRTL (alpha 0.3 held)
// and Wilson over 50 to 60 K from 0 and from half their truth, twelve
// Redlich-Kister coefficients on NRTL data scattered by 0.1 % and 1 %.
inline std::vector<BlockFit> LimitFits() {
    const std::array<double, 12> nrtlLow = {-5000, -50, -1, -5000, -50, -1, 0.05, -1, -1, 0, 0, 0};
    const std::array<double, 12> nrtlHigh = {5000, 50, 1, 5000, 50, 1, 1, 1, 1, 0, 0, 0};
    const std::array<bool, 12> sixFree = {true, true, true, true, true, true};
    const std::array<double, 12> zero{};
    const FitSystem& mw = kFitSystems[0];
    const FitSystem& am = kFitSystems[1];
    const FitSystem& bt = kFitSystems[2];
    std::vector<double> wide, amT, btT;
    for (int k = 0; k < 6; ++k) {
        wide.push_back(303.15 + 12.0 * k);
        amT.push_back(300.0 + 10.0 * k);
        btT.push_back(330.0 + 12.0 * k);
    }
    const std::array<double, 12> mwTruth = {150, 1.5, 0.01, 450, -1.0, 0.005, 0.3};
    const std::array<double, 12> amTruth = {-55, 1.5, 0.01, 670, -1.0, 0.005, 0.3};
    const std::array<double, 12> btTruth = {250, -1.0, 0.004, -40, 0.5, -0.002};
    auto half = [](std::array<double, 12> a) {
        for (int k = 0; k < 6; ++k) a[k] *= 0.5;
        return a;
    };
    std::array<double, 12> rkLow, rkHigh;
    for (int k = 0; k < 12; ++k) {
        rkLow[k] = k % 3 == 1 ? -50000.0 : -500.0;
        rkHigh[k] = -rkLow[k];
    }
    std::array<bool, 12> allFree;
    allFree.fill(true);
    std::vector<BlockFit> fits;
    for (const auto& start : {zero, half(mwTruth)})
        fits.push_back({"NRTL Methanol-Wasser, 6 Koeffizienten", mw, 2, mwTruth,
                        [&] {
                            auto s = start;
                            s[6] = 0.3;
                            return s;
                        }(),
                        nrtlLow, nrtlHigh, sixFree, wide, 0.0});
    for (const auto& start : {zero, half(amTruth)})
        fits.push_back({"NRTL Aceton-Methanol, 6 Koeffizienten", am, 2, amTruth,
                        [&] {
                            auto s = start;
                            s[6] = 0.3;
                            return s;
                        }(),
                        nrtlLow, nrtlHigh, sixFree, amT, 0.0});
    for (const auto& start : {zero, half(btTruth)})
        fits.push_back({"Wilson 2-Butanon-Toluol, 6 Koeffizienten", bt, 1, btTruth, start, nrtlLow,
                        nrtlHigh, sixFree, btT, 0.0});
    for (double noise : {1e-3, 1e-2})
        fits.push_back({noise < 5e-3 ? "Redlich-Kister Methanol-Wasser, 12 Koeffizienten, "
                                       "Streuung 0,1 %"
                                     : "Redlich-Kister Methanol-Wasser, 12 Koeffizienten, "
                                       "Streuung 1 %",
                        mw, 4, mwTruth, zero, rkLow, rkHigh, allFree, wide, noise});
    return fits;
}

// The least fall of an objective f over m 32-bit measured values that says
// something: their rounding (eps) moves a sum of m squared deviations by some
// 2 eps sqrt(m f) + m eps^2; nor does a fall in the sixth digit.
inline double SignificantFall(double f, std::size_t points) {
    const double eps = std::numeric_limits<float>::epsilon();
    const double m = static_cast<double>(points);
    return std::max(1e-6 * f, 2.0 * eps * std::sqrt(m * f) + m * eps * eps);
}

// Ethanol and water as the workbench writes them: the liquid density in
// the DIPPR-105 form, Antoine constants in kPa and °C.
// (M, Tc, pc, rho_c, omega, UNIQUAC r and q, the density coefficients, the
// fixed Wilson volume, the Antoine equation.)
inline Component Ethanol() {
    return {46.069, 513.92, 6148.0, 275.86,
            0.649,  2.1055, 1.972,  {0.0, 75.9217, 0.27627, 0.2331, 0.0, 0.0, 0.0, 513.92},
            -1,     58.68,  "ALP",  {7.2371, 1592.864, 226.184}};
}

inline Component Water() {
    return {18.015, 647.14, 22064.0, 321.98,
            0.344,  0.92,   1.4,     {0.0, 98.3439, 0.30542, 0.081, 0.0, 0.0, 0.0, 647.13},
            -1,     18.07,  "ALP",   {7.19621, 1730.63, 233.426}};
}

// NRTL ethanol (1) / water (2) by T-x(L)-x(V): a12, a21 and alpha, free
// (their bounds) or held (lower = upper = start).
inline Task EthanolWaterTask(double a12, double a21, double alpha, bool held) {
    Task t;
    t.comp[0] = Ethanol();
    t.comp[1] = Water();
    t.ge = 2;
    t.fitType = 2;
    const double spans[12] = {5000, 50, 1, 5000, 50, 1, 0.05, 0.05, 0.001, 5000, 50, 1};
    for (int b = 0; b < 12; ++b) t.blocks[b] = {-1, 0.0, -spans[b], spans[b]};
    const int free[3] = {0, 3, 6};
    const double start[3] = {a12, a21, alpha};
    for (int k = 0; k < 3; ++k) {
        Block& b = t.blocks[free[k]];
        b = {0, start[k], held ? start[k] : -5000.0, held ? start[k] : 5000.0};
    }
    if (!held) t.blocks[6] = {0, alpha, 0.05, 1.0};
    return t;
}

// T-x(L)-x(V) points of ethanol (1) / water (2) at 323.15 and 343.15 K:
// T (K), p (kPa), x2 and y2.
inline std::vector<DataPoint> EthanolWaterPoints() {
    return {{323.15, 29.48429, 0.05, 0.04961613}, {323.15, 29.43247, 0.15, 0.1460660},
            {323.15, 29.18286, 0.3, 0.2778529},   {323.15, 28.62707, 0.45, 0.3848870},
            {323.15, 27.83933, 0.6, 0.4549877},   {323.15, 27.52854, 0.7, 0.4712862},
            {323.15, 28.27101, 0.8, 0.4497760},   {323.15, 32.23658, 0.9, 0.3779320},
            {323.15, 34.88704, 0.95, 0.3452958},  {343.15, 72.52136, 0.05, 0.05262330},
            {343.15, 72.79995, 0.15, 0.1526360},  {343.15, 72.60676, 0.3, 0.2847126},
            {343.15, 71.46394, 0.45, 0.3880633},  {343.15, 69.66272, 0.6, 0.4530770},
            {343.15, 68.99282, 0.7, 0.4669651},   {343.15, 70.74618, 0.8, 0.4468531},
            {343.15, 78.66561, 0.9, 0.3879171},   {343.15, 81.53960, 0.95, 0.3720214}};
}

}  // namespace fittest
