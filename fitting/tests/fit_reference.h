#pragma once
// Binary systems of the sample databank with activity-model parameters, the
// noise-free data GRADUX must fit back to them, and GRADUX's objective terms
// recomputed independently of its routines. Used by the tests and by the fit
// sweep.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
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
    int vapour;  // file code: 0 ideal, 1 virial without kij, 3 Redlich-Kwong
    // All twelve parameter blocks, where given, in place of a12, b12, a21.
    const std::array<double, 12>* blocks = nullptr;

    double M(int k) const { return AsSingle(t.comp[k].M); }
    double V(int k) const { return M(k) / AsSingle(t.comp[k].dens[0]); }  // m3/kmol
    double Ps(int k, double T) const { return 1000.0 * PsAsRead(t.comp[k], T); }

    void Gamma(double x2, double T, double& g1, double& g2) const {
        if (blocks) return ModelOfBlocks(c.ge, *blocks, t, T)(1.0 - x2, T, g1, g2);
        FitSystem m = c;
        m.a12 = a12;
        m.b12 = b12;
        m.a21 = a21;
        ModelAt(m, t, T)(1.0 - x2, T, g1, g2);
    }

    // Second virial coefficients B(i, j), m3/kmol, with the correlation's
    // constants as 32-bit reals.
    double B(int i, int j, double T) const {
        auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
        const Component &ci = t.comp[i], &cj = t.comp[j];
        const double Tci = AsSingle(ci.Tc), Tcj = AsSingle(cj.Tc);
        const double Vci = M(i) / AsSingle(ci.rhoc), Vcj = M(j) / AsSingle(cj.rhoc);
        const double s3 = std::pow(Vci, f(1.0 / 3.0)) + std::pow(Vcj, f(1.0 / 3.0));
        const double Tcij = std::sqrt(Tci * Tcj);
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
        const double k12 = AsWritten(t.kij[0]) + AsWritten(t.kij[1]) / T +
                           AsWritten(t.kij[2]) * std::log(T) + AsWritten(t.kij[3]) * (T - 273.15);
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
                if (vapour == 1) {
                    double Bmix = 0.0, S = 0.0;
                    for (int i = 0; i < 2; ++i)
                        for (int j = 0; j < 2; ++j) Bmix += y[i] * y[j] * Bs[i][j];
                    for (int j = 0; j < 2; ++j) S += y[j] * Bs[k][j];
                    lnphi = (2.0 * S - Bmix) * P / 1000.0 / RT;
                    lnphisat = Bs[k][k] * ps[k] / 1000.0 / RT;
                }
                eps[k] = std::exp(-V(k) * (P - ps[k]) / 1000.0 / RT + lnphi - lnphisat);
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
    // liquids x2 and their pressures (Pa), in the order of x2.
    struct Root {
        double x2, P;
    };
    std::vector<Root> DewRoots(double T, double Pexp, double y1, double y2) const {
        std::vector<Root> roots;
        double P = 0.0;
        constexpr int kCells = 200;
        double lo = 1e-9, rlo = Residual(lo, T, Pexp, y1, y2, P);
        for (int j = 1; j <= kCells; ++j) {
            double hi = j == kCells ? 1.0 - 1e-9 : static_cast<double>(j) / kCells;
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

}  // namespace fittest
