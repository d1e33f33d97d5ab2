// Fits of noise-free T-x(L)-x(V) data that must end at the parameters the
// data were made with, from several starts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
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

}  // namespace
