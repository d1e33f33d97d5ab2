// Fits of noise-free T-x(L)-x(V) data that must end at the parameters the
// data were made with, from several starts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/textfile.h"
#include "fit_test_util.h"
#include "fitting/fitcore.h"

namespace {

using namespace fittest;

// A value as the program holds it after the file: seven digits, and a 32-bit
// real where the program keeps one.
double AsWritten(double v) { return std::strtod(VbReal(v).c_str(), nullptr); }
double AsSingle(double v) { return static_cast<float>(AsWritten(v)); }

// Pure-component data of the sample databank: M, Tc, pc, rho_c, omega, the
// Wilson volume (cm3/mol), UNIQUAC r and q, Antoine A, B, C (kPa, °C).
struct Substance {
    const char* name;
    double M, Tc, pc, rhoc, omega, V, r, q, A, B, C;
};
constexpr Substance kWater{"Wasser", 18.015, 647.14, 22064,   322.0,    0.344,
                           18.07,    0.92,   1.4,    7.11564, 1687.537, 230.17};
constexpr Substance kMethanol{"Methanol", 32.042, 512.64, 8097,    271.5,   0.565,
                              40.75,      1.4311, 1.432,  7.20277, 1580.08, 239.5};
constexpr Substance kEthanol{"Ethanol", 46.069, 513.92, 6148,    275.9,   0.649,
                             58.68,     2.5755, 2.588,  7.33675, 1648.22, 230.918};
constexpr Substance kAcetone{"Aceton", 58.08,  508.1, 4700,   277.9,   0.307,
                             74.04,    2.5735, 2.336, 6.2184, 1197.01, 228.06};
constexpr Substance kButanone{"2-Butanon", 72.107, 535.5, 4150,   270.1,   0.323,
                              90.17,       3.2479, 2.876, 6.1386, 1232.63, 218.69};
constexpr Substance kToluene{"Toluol", 92.141, 591.75, 4108,    291.6,   0.264,
                             106.87,   3.9228, 2.968,  6.05043, 1327.62, 217.625};

Component ComponentOf(const Substance& s) {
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

// The model of a case: parameter 1-2 is a12 + b12 (T - 273.15), parameter
// 2-1 is a21; all in K.
struct TxyCase {
    const char* name;
    int ge;
    Substance s1, s2;
    double a12, b12, a21, alpha;
    double T[3];
};

GammaFn ModelAt(const TxyCase& c, const Task& t, double T) {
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
double PsAsRead(const Component& c, double T) {
    return std::pow(
        10.0, AsSingle(c.coeff[0]) - AsSingle(c.coeff[1]) / (AsSingle(c.coeff[2]) + T - 273.15));
}

// Fit type 2 with free a12, b12, a21 started at start[0..2]; the data are
// bubble points of 11 liquids at each of three temperatures.
Task TxyTask(const TxyCase& c, const double (&start)[3]) {
    Task t;
    t.comp[0] = ComponentOf(c.s1);
    t.comp[1] = ComponentOf(c.s2);
    t.ge = c.ge;
    t.fitType = 2;
    for (int b = 0; b < 12; ++b) t.blocks[b] = {-1, 0.0, -5000.0, 5000.0};
    t.blocks[0] = {0, start[0], -5000.0, 5000.0};
    t.blocks[1] = {0, start[1], -50.0, 50.0};
    t.blocks[3] = {0, start[2], -5000.0, 5000.0};
    if (c.ge == 2) t.blocks[6] = {-1, c.alpha, 0.05, 1.0};
    const double x2s[] = {0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95};
    for (double T : c.T) {
        const double Ts = static_cast<float>(T);
        const GammaFn gamma = ModelAt(c, t, Ts);
        for (double x2 : x2s) {
            double g1 = 0, g2 = 0;
            gamma(1.0 - x2, Ts, g1, g2);
            const double p1 = (1.0 - x2) * g1 * PsAsRead(t.comp[0], Ts);
            const double p2 = x2 * g2 * PsAsRead(t.comp[1], Ts);
            t.points.push_back({Ts, p1 + p2, x2, p2 / (p1 + p2)});
        }
    }
    return t;
}

const TxyCase kTxyCases[] = {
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

std::vector<double> ReadValues(const fs::path& dir) {
    std::vector<std::string> lines;
    std::vector<double> v;
    if (!common::ReadTextLines(common::FindFileNoCase(dir, "from_fit.dat"), lines)) return v;
    for (const auto& l : lines) v.push_back(std::strtod(l.c_str(), nullptr));
    return v;
}

// Every fit of the systems ends at the parameters its data were made
// with, from the starts 0 as from others: the objective is solved at every
// point to the precision of the data, so the search does not stall on the
// steps of a stop rule; and where trial parameters let the liquid split, the
// dew point is that of the stable liquid, so the objective has no jumps.
TEST(FitMinimum, TxyFitsEndAtTheirTruthFromEveryStart) {
    const double starts[][3] = {{0.0, 0.0, 0.0}, {500.0, 0.0, 500.0}, {-500.0, 2.0, 1500.0}};
    for (const auto& c : kTxyCases) {
        for (const auto& s : starts) {
            char what[120];
            std::snprintf(what, sizeof what, "%s from %g, %g, %g", c.name, s[0], s[1], s[2]);
            TempFolder dir;
            WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(TxyTask(c, s)));
            fitting::FitContext ctx;
            EXPECT_EQ(fitting::GRADUX(ctx, dir.path()), 0) << what;
            const auto r = ReadValues(dir.path());
            ASSERT_EQ(r.size(), 24u) << what;
            EXPECT_NEAR(r[0], c.a12, 0.01) << what;
            EXPECT_NEAR(r[1], c.b12, 1e-4) << what;
            EXPECT_NEAR(r[3], c.a21, 0.01) << what;
            // Data rounded to 7 digits leave some 1E-14 per point.
            EXPECT_LT(r[21], 1e-11) << what;
            EXPECT_EQ(r[22], 0.0) << what;
            EXPECT_EQ(r[23], 0.0) << what;
            EXPECT_TRUE(ctx.console.log.empty()) << what << ": " << ctx.console.log.front();
        }
    }
}

// The objective terms of the three fit types recomputed here, independently
// of the program's routines: the model's activity coefficients (its
// textbook form), the vapour correction (none, Poynting alone, or the
// virial equation with Pitzer-Curl coefficients) and, for T-x(L)-x(V), the
// dew point as the lowest pressure among all roots of the dew equations,
// found by scanning the liquid.
struct Independent {
    const TxyCase& c;
    const Task& t;
    double a12, b12, a21;
    int vapour;  // file code: 0 ideal, 1 virial without kij, 3 Poynting only

    double M(int k) const { return AsSingle(t.comp[k].M); }
    double V(int k) const { return M(k) / AsSingle(t.comp[k].dens[0]); }  // m3/kmol
    double Ps(int k, double T) const { return 1000.0 * PsAsRead(t.comp[k], T); }

    void Gamma(double x2, double T, double& g1, double& g2) const {
        TxyCase m = c;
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
        double y1old = -1.0;
        for (int pass = 0; pass < 200; ++pass) {
            double y[2];
            for (int k = 0; k < 2; ++k)
                y[k] = std::clamp(g[k] * x[k] * ps[k] / P / eps[k], 1e-20, 1.0);
            y[1] = 1.0 - y[0];
            if (y[0] == y1old) break;
            y1old = y[0];
            for (int k = 0; k < 2; ++k) {
                double lnphi = 0.0, lnphisat = 0.0;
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

    // The dew pressure (Pa): the lowest of the roots of the residual.
    double Dew(double T, double Pexp, double y1, double y2) const {
        double best = 0.0, P = 0.0;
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
                if (best == 0.0 || P < best) best = P;
            }
            lo = hi;
            rlo = rhi;
        }
        return best;
    }

    // The point as the program holds it: the file's seven digits in 32-bit
    // reals, p in Pa, x1 = 1 - x2 and y1 = 1 - y2 in 32-bit arithmetic.
    double Term(int fitType, const DataPoint& p) const {
        const float x2f = static_cast<float>(AsWritten(p.x2));
        const float y2f = static_cast<float>(AsWritten(p.y2));
        const double T = static_cast<float>(AsWritten(p.T));
        const double Pexp = static_cast<float>(AsWritten(p.p)) * 1000.0f;
        const double x1 = 1.0f - x2f, x2 = x2f, y1 = 1.0f - y2f, y2 = y2f;
        double y[2];
        if (fitType == 0) return std::pow((Bubble(x1, x2, T, Pexp, y) - Pexp) / Pexp, 2);
        if (fitType == 1) {
            Bubble(x1, x2, T, Pexp, y);
            return std::pow(y[0] - y1, 2) + std::pow(y[1] - y2, 2);
        }
        return std::pow((Dew(T, Pexp, y1, y2) - Pexp) / Pexp, 2);
    }
};

TEST(FitMinimum, EveryFitTypesTermAgreesWithAnIndependentSolve) {
    struct Case {
        const TxyCase& system;
        double a12, b12, a21;
    };
    // Away from the data's parameters; the UNIQUAC set splits the liquid, so
    // some dew equations have several roots.
    const Case cases[] = {{kTxyCases[0], 180.0, 1.0, 420.0},
                          {kTxyCases[2], 300.0, -1.2, -75.0},
                          {kTxyCases[3], -363.8897, 2.61962, 1717.795}};
    using Term = void (*)(fitting::FitContext&, short, short, short, fitting::TermVector&, short&);
    const Term terms[3] = {fitting::FZL105, fitting::FZL103, fitting::FZL107};
    for (const auto& c : cases) {
        for (int vapour : {0, 1, 3}) {
            const double start[3] = {c.a12, c.b12, c.a21};
            Task t = TxyTask(c.system, start);
            t.vapour = vapour;
            for (int b : {0, 1, 3}) t.blocks[b].flag = -1;
            TempFolder dir;
            WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(t));
            fitting::FitContext ctx;
            ASSERT_EQ(fitting::FGETJB(ctx, dir.path()), 0);
            ctx.par.ModelParams = ctx.par.ParamInitial;
            const Independent ref{c.system,         t,     AsWritten(c.a12), AsWritten(c.b12),
                                  AsWritten(c.a21), vapour};
            const short m = static_cast<short>(t.points.size());
            for (int type = 0; type < 3; ++type) {
                fitting::TermVector F(m + 1, -1.0);
                short st = 0;
                terms[type](ctx, 2, m, 1, F, st);
                EXPECT_EQ(st, 0);
                for (int i = 1; i <= m; ++i) {
                    // The deviations themselves (relative pressure, mole
                    // fraction) agree far below the data's seven digits.
                    const double expected = ref.Term(type, t.points[i - 1]);
                    EXPECT_NEAR(std::sqrt(F[i]), std::sqrt(expected), 1e-11)
                        << c.system.name << ", vapour " << vapour << ", fit type " << type
                        << ", point " << i;
                }
            }
            EXPECT_TRUE(ctx.console.log.empty()) << ctx.console.log.front();
        }
    }
}

// A search cut short (here by a low evaluation limit) ends where a step
// along the gradient still lowers the objective: the console says so, the
// result file says so after its 22 values, and the objective written is
// that of the parameters written.
TEST(FitMinimum, SearchCutShortSaysTheObjectiveStillFalls) {
    const auto& c = kTxyCases[0];
    const double start[3] = {0.0, 0.0, 0.0};
    const Task t = TxyTask(c, start);
    TempFolder dir;
    WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(t));
    fitting::FitContext ctx;
    ASSERT_EQ(fitting::FGETJB(ctx, dir.path()), 0);
    ctx.set.OptimizerInts[1] = 300;
    const fitting::FitResult r = fitting::RunFit(ctx, dir.path());
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.stillFalls);
    EXPECT_TRUE(r.onBound.empty());
    ASSERT_EQ(ctx.console.log.size(), 1u);
    EXPECT_EQ(ctx.console.log[0].rfind("Noch kein Minimum der Zielfunktion erreicht: entlang ihres "
                                       "Gradienten fällt sie von ",
                                       0),
              0u)
        << ctx.console.log[0];
    ASSERT_TRUE(fitting::WriteFromFit(ctx, dir.path(), r));
    const auto v = ReadValues(dir.path());
    ASSERT_EQ(v.size(), 24u);
    EXPECT_EQ(v[22], 1.0);
    EXPECT_EQ(v[23], 0.0);
    const Independent at{c, t, v[0], v[1], v[3], 0};
    double f = 0.0;
    for (const auto& p : t.points) f += at.Term(2, p);
    // The parameters written carry seven digits.
    EXPECT_NEAR(v[21], f, 1e-4 * f);
    const Independent truth{c, t, c.a12, c.b12, c.a21, 0};
    double f0 = 0.0;
    for (const auto& p : t.points) f0 += truth.Term(2, p);
    EXPECT_LT(1e3 * f0, f);
}

// GRADUX run on its input file as a user runs it: a fit at its minimum ends
// with exit code 0 and nothing on the console; parameters that end on a
// bound are named with the bound's line, and the exit code is 2.
TEST(FitMinimum, ConsoleNamesParametersOnTheirBounds) {
    const auto& c = kTxyCases[0];
    const double start[3] = {0.0, 0.0, 0.0};
    auto run = [](const Task& t, std::string& out) {
        TempFolder dir;
        WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(t));
        const std::string cmd = "cd '" + dir.path().string() + "' && '" +
                                (fs::path(OSTREL_PROGRAM_DIR) / "gradux").string() +
                                "' < /dev/null > out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        std::vector<std::string> lines;
        common::ReadTextLines(dir.path() / "out.txt", lines);
        out.clear();
        for (const auto& l : lines) out += l + "\n";
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadValues(dir.path()));
    };
    std::string out;
    Task t = TxyTask(c, start);
    auto [code, v] = run(t, out);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "");
    ASSERT_EQ(v.size(), 24u);
    EXPECT_NEAR(v[3], c.a21, 0.01);

    t.blocks[1].lower = 2.0;  // b12 = 1.5 lies below
    t.blocks[1].start = 2.0;
    t.blocks[3].upper = 400.0;  // a21 = 450 lies above
    std::tie(code, v) = run(t, out);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out,
              " Parameter 2 endet auf seiner Untergrenze 2 (Zeile 7 in >to_fit.dat<): das Minimum "
              "kann außerhalb der Grenzen liegen\n"
              " Parameter 4 endet auf seiner Obergrenze 400 (Zeile 16 in >to_fit.dat<): das "
              "Minimum kann außerhalb der Grenzen liegen\n");
    ASSERT_EQ(v.size(), 26u);
    EXPECT_EQ(v[1], 2.0);
    EXPECT_EQ(v[3], 400.0);
    EXPECT_EQ(v[22], 0.0);
    EXPECT_EQ(v[23], 2.0);
    EXPECT_EQ(v[24], -2.0);
    EXPECT_EQ(v[25], 4.0);
}

}  // namespace
