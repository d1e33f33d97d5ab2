// States beside the mixture critical point of binaries, a ternary and a
// quaternary (PR, and SRK where named): T(p, eta), p(T, eta) and the bubble points, each an
// ordinary vapour-liquid split, found by every path asked; and isobars and
// isotherms beyond the feed's envelope without an answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "phiphi_binary_state.h"
#include "phiphi_first_split_expect.h"
#include "solver_test_support.h"
#include "thermo/solvers/envelope.h"
#include "thermo/solvers/flash_common.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

using namespace thermo;

namespace {

const cubicref::Comp kC1{190.56, 4599, 0.011}, kC2{305.32, 4872, 0.099},
    kC3{369.83, 4248, 0.152}, kNC4{425.12, 3796, 0.2}, kNC5{469.7, 3370, 0.252},
    kNC6{507.6, 3025, 0.301}, kNC10{617.7, 2110, 0.49}, kCO2{304.12, 7374, 0.225},
    kN2{126.2, 3398, 0.037}, kNC8{568.7, 2490, 0.399}, kNC16{723.0, 1400, 0.718},
    kH2O{647.14, 22064, 0.344};

enum class Path { PofT, TofP, BubbleP, BubbleT };

struct Case {
    const char* name;
    std::vector<cubicref::Comp> comps;
    std::vector<double> kij;  // by pair in the order 12, 13, ..., 1n, 23, ...
    std::vector<double> z;    // 0-based
    Path path;
    double fixed, eta;
    double expected;  // T (K) or p (kPa), as far as its digits go
    double digits;    // the absolute rounding of expected
    double other = 0;  // a second answer of the same call (0: none)
    bool pr = true;    // else SRK
    bool onHeating = false;  // a binary liquid that boils there on heating (checked)
    std::vector<double> molarMass = {};  // where the fluids are named by density
};

std::vector<std::vector<double>> KijMatrix(int n, const std::vector<double>& byPair) {
    std::vector<std::vector<double>> k(n, std::vector<double>(n, 0.0));
    std::size_t m = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j, ++m)
            k[i][j] = k[j][i] = m < byPair.size() ? byPair[m] : 0.0;
    return k;
}

std::vector<cubicref::Comp> Stored(const std::vector<cubicref::Comp>& c) {
    std::vector<cubicref::Comp> r;
    for (const cubicref::Comp& a : c) r.push_back(cubicref::Stored(a));
    return r;
}

// The independent solve: Newton (forward differences) on
//   ln K_i + ln phiV_i(y) - ln phiL_i(x) = 0,  sum (y_i - x_i) = 0,
// x_i = z_i / (1 + eta (K_i - 1)), y_i = K_i x_i, in (ln K, ln v), v the
// sought T or p; from the K-values of a flash (successive substitution) at
// the expected state moved a little into the two-phase region (else from
// Kstart, 0-based; givenFirst: from Kstart). NaN where
// it does not settle on a split (K = 1 is a root too).
double Reference(const cubicref::Mixture& m, const std::vector<double>& z, bool byT,
                 double fixed, double eta, double expected,
                 const std::vector<double>& Kstart = {}, bool givenFirst = false) {
    const int n = m.N();
    std::vector<double> K;
    if (givenFirst) K = Kstart;
    for (double shift : {0.0, 0.003, -0.003, 0.01, -0.01, 0.03, -0.03, 0.1, -0.1, -0.2}) {
        // (p moved, or at the fixed T also T a little up.)
        const double T = byT ? expected * (1 + shift) : fixed * (1 + 1e-4 * (shift > 0.05));
        const double p = byT ? fixed : expected * (1 + shift);
        double e = 0;
        std::vector<double> x, y;
        if (K.empty() && cubicref::Flash(m, T, p, z, e, x, y)) {
            K.resize(n);
            for (int i = 0; i < n; ++i) K[i] = y[i] / x[i];
            break;
        }
    }
    // (Beside the critical point the flash may fall onto K = 1: the
    // K-values given, where given, as the start.)
    if (K.empty()) K = Kstart;
    if (K.empty()) return NAN;
    std::vector<double> u(n + 1);
    for (int i = 0; i < n; ++i) u[i] = std::log(K[i]);
    u[n] = std::log(expected);
    auto residual = [&](const std::vector<double>& v, std::vector<double>& r) {
        const double T = byT ? std::exp(v[n]) : fixed, p = byT ? fixed : std::exp(v[n]);
        std::vector<double> x(n), y(n);
        double sx = 0, sy = 0;
        for (int i = 0; i < n; ++i) {
            x[i] = z[i] / (1 + eta * (std::exp(v[i]) - 1));
            y[i] = std::exp(v[i]) * x[i];
            sx += x[i];
            sy += y[i];
        }
        r.assign(n + 1, 0.0);
        std::vector<double> xn = x, yn = y;
        for (int i = 0; i < n; ++i) xn[i] /= sx, yn[i] /= sy;
        const std::vector<double> lx = m.LnPhi(T, p, xn, false), ly = m.LnPhi(T, p, yn, true);
        for (int i = 0; i < n; ++i) r[i] = v[i] + ly[i] - lx[i];
        r[n] = sy - sx;
        for (double a : r)
            if (!std::isfinite(a)) return false;
        return true;
    };
    std::vector<double> r, rd;
    for (int it = 0; it < 60; ++it) {
        if (!residual(u, r)) return NAN;
        double big = 0;
        for (double a : r) big = std::max(big, std::fabs(a));
        if (big < 1e-13) break;
        std::vector<std::vector<double>> J(n + 1, std::vector<double>(n + 2));
        for (int j = 0; j <= n; ++j) {
            std::vector<double> v = u;
            const double h = 1e-8;
            v[j] += h;
            if (!residual(v, rd)) return NAN;
            for (int i = 0; i <= n; ++i) J[i][j] = (rd[i] - r[i]) / h;
        }
        for (int i = 0; i <= n; ++i) J[i][n + 1] = -r[i];
        for (int c = 0; c <= n; ++c) {  // Gauss with partial pivoting
            int piv = c;
            for (int i = c + 1; i <= n; ++i)
                if (std::fabs(J[i][c]) > std::fabs(J[piv][c])) piv = i;
            std::swap(J[c], J[piv]);
            for (int i = c + 1; i <= n; ++i) {
                const double f = J[i][c] / J[c][c];
                for (int j = c; j <= n + 1; ++j) J[i][j] -= f * J[c][j];
            }
        }
        std::vector<double> d(n + 1);
        for (int i = n; i >= 0; --i) {
            double s = J[i][n + 1];
            for (int j = i + 1; j <= n; ++j) s -= J[i][j] * d[j];
            d[i] = s / J[i][i];
        }
        double step = 0;
        for (double a : d) step = std::max(step, std::fabs(a));
        const double f = step > 0.1 ? 0.1 / step : 1.0;
        for (int j = 0; j <= n; ++j) u[j] += f * d[j];
        if (it == 59) return NAN;
    }
    double lnK = 0;
    for (int i = 0; i < n; ++i) lnK = std::max(lnK, std::fabs(u[i]));
    return lnK > 1e-5 ? std::exp(u[n]) : NAN;
}

double Engine(ThermoState& st, const Case& c, const std::vector<double>& z1) {
    switch (c.path) {
        case Path::PofT:
            return CalcPFromTEta(st, c.fixed, c.eta, z1);
        case Path::TofP: {
            double ts = 0;
            return CalcTFromPEta(st, c.fixed, c.eta, z1, ts,
                                 std::vector<double>(z1.size(), 0.0));
        }
        case Path::BubbleP:
            return solvertest::BubbleP(st, c.fixed, z1);
        case Path::BubbleT:
            return solvertest::BubbleT(st, c.fixed, z1);
    }
    return 0;
}

// The feed 1-based, exact or each fraction a 32-bit number normalised.
std::vector<double> Feed1(const std::vector<double>& z, bool single) {
    std::vector<double> r{0.0};
    double s = 0;
    for (double a : z) s += single ? static_cast<double>(static_cast<float>(a)) : a;
    for (double a : z) r.push_back(single ? static_cast<double>(static_cast<float>(a)) / s : a);
    return r;
}

// Each case on the path asked, with the exact and the 32-bit feed, against
// the independent solve, and that against the case's figure.
void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.comps.size());
        const auto kij = KijMatrix(n, c.kij);
        cubicref::Mixture ref;
        ref.pr = c.pr;
        ref.comps = Stored(c.comps);
        ref.kij = kij;
        const bool byT = c.path == Path::TofP || c.path == Path::BubbleT;
        for (bool single : {false, true}) {
            SCOPED_TRACE(single ? "32-bit" : "exact");
            const std::vector<double> z1 = Feed1(c.z, single);
            const std::vector<double> z0(z1.begin() + 1, z1.end());
            ThermoState st = phiphitest::MixtureState(c.pr, c.comps, kij, c.molarMass);
            const double got = Engine(st, c, z1);
            std::vector<double> K;
            for (int i = 1; i <= n && got > 0; ++i) {
                // (The bubble points give their K-values, the flashes their phases.)
                const bool bubble = c.path == Path::BubbleP || c.path == Path::BubbleT;
                const double x = st.work.LiquidComposition[i], y = st.work.VapourComposition[i];
                K.push_back(bubble ? st.work.KValues[i] : x > 0 && y > 0 ? y / x : 1.0);
            }
            double want = Reference(ref, z0, byT, c.fixed, c.eta, c.expected, K);
            // (Where the flash beside the point finds another split, as of
            // two dense fluids: the Newton from the K-values got.)
            if (std::isnan(want))
                want = Reference(ref, z0, byT, c.fixed, c.eta, c.expected, K, true);
            EXPECT_NEAR(want, c.expected, single ? 100 * c.digits : c.digits);
            if (c.onHeating && n == 2) {
                // Stable 0.02 K below by the reference's scan, unstable 0.25 K above.
                const double x2 = z0[1];
                EXPECT_FALSE(scanref::Unstable(scanref::FeedTpd(ref, want - 0.02, c.fixed, x2), x2));
                EXPECT_TRUE(scanref::Unstable(scanref::FeedTpd(ref, want + 0.25, c.fixed, x2), x2));
            }
            if (c.other > 0) {
                const double second = Reference(ref, z0, byT, c.fixed, c.eta, c.other, K, true);
                EXPECT_NEAR(second, c.other, 0.1);
                EXPECT_GT(std::fabs(second - want), 1.0);
                if (std::fabs(got - second) < std::fabs(got - want)) {
                    EXPECT_NEAR(got, second, 1e-6 * second);
                    continue;
                }
            }
            EXPECT_NEAR(got, want, 1e-6 * want);
        }
    }
}

// Wilson's bubble pressure of the binary liquid x at T, and its ln K (a
// start for the reference's Newton).
double WilsonBubbleStart(const cubicref::Comp (&c)[2], const std::vector<double>& x, double T,
                         double lnK[2]) {
    double p = 0;
    for (int i = 0; i < 2; ++i)
        p += x[i] * c[i].pc * std::exp(5.373 * (1 + c[i].omega) * (1 - c[i].Tc / T));
    for (int i = 0; i < 2; ++i)
        lnK[i] = std::log(c[i].pc / p) + 5.373 * (1 + c[i].omega) * (1 - c[i].Tc / T);
    return p;
}

}  // namespace

// Near the critical point (max |ln K| from 0.02 to 0.3) the split exists
// and is found on the path asked, with the exact and the 32-bit feed, at
// the independent solve's T or p to 1e-6. Beside the cricondentherm an
// isotherm meets the dew points twice: either is an answer (the second
// one solved independently as well).
TEST(EnvelopeLine, StatesBesideTheCriticalPointAreFound) {
    const std::vector<Case> cases = {
        {"C1/nC6 dew p", {kC1, kNC6}, {0.03}, {0.05, 0.95}, Path::PofT, 505.0311, 1, 3456.02, 0.01,
         3433.5},
        {"C1/nC6 dew T", {kC1, kNC6}, {0.03}, {0.05, 0.95}, Path::TofP, 3456.019, 1, 505.031, 1e-3},
        {"C1/nC6 dew p z 0.2", {kC1, kNC6}, {0.03}, {0.2, 0.8}, Path::PofT, 496.2672, 1, 4762.09,
         0.05, 4731.9},
        {"CO2/C3 bubble p", {kCO2, kC3}, {0.13}, {0.9, 0.1}, Path::BubbleP, 304.0150, 0, 6774.23,
         0.01},
        {"N2/C2 bubble p", {kN2, kC2}, {0.05}, {0.2, 0.8}, Path::BubbleP, 290.7051, 0, 7505.42, 0.01},
        {"N2/C2 T eta 0.3", {kN2, kC2}, {0.05}, {0.5, 0.5}, Path::TofP, 3438.376, 0.3, 128.0956,
         1e-4},
        {"C2/C3/nC4 bubble p", {kC2, kC3, kNC4}, {0.001, 0.01, 0.003}, {0.6, 0.3, 0.1},
         Path::BubbleP, 341.7873, 0, 5094.78, 0.01},
        {"C2/C3/nC4 bubble T", {kC2, kC3, kNC4}, {0.001, 0.01, 0.003}, {0.6, 0.3, 0.1},
         Path::BubbleT, 5273.727, 0, 346.447, 1e-3},
        {"C1/C2/nC5/nC10 T eta 0.9", {kC1, kC2, kNC5, kNC10}, {0, 0.03, 0.04, 0.01, 0.01, 0},
         {0.5, 0.2, 0.2, 0.1}, Path::TofP, 16350.697, 0.9, 437.892, 1e-3},
        // The isotherm beside the largest T of the line of eta, beyond the
        // points traced on it.
        {"C1/nC8 p eta 0.975955", {kC1, kNC8}, {0.04}, {0.95, 0.05}, Path::PofT, 393.594646,
         0.975955307, 9184.0, 0.1},
        // Past the critical point of the liquid, where it boils on cooling
        // (the line passes through that point).
        {"N2/C2 bubble T on cooling", {kN2, kC2}, {0.05}, {0.66, 0.34}, Path::BubbleT, 30044.55,
         0, 135.536, 1e-3},
        // Two dense fluids at 94 MPa: the incipient phase poorer in N2, of
        // the larger molar volume (the line traced up to 1e7 kPa).
        {"N2/nC4 bubble T, dense", {kN2, kNC4}, {0.08}, {0.9, 0.1}, Path::BubbleT, 93827.49, 0,
         212.2754, 1e-4},
        // pb(T) of this liquid falls through p at 140.66 K (there it boils on
        // cooling) and rises through it at 166.76 K: heated, it boils at the
        // latter.
        {"N2/nC4 bubble T on heating", {kN2, kNC4}, {0.08}, {0.18, 0.82}, Path::BubbleT,
         10130.58, 0, 166.757, 1e-3, 0, true, true},
        // At 9.7 MPa it boils on cooling at 342.86 K and on heating at
        // 151.58 K, a root the isotherms from below do not reach.
        {"N2/nC4 bubble T on heating, far below", {kN2, kNC4}, {0.08}, {0.18, 0.82},
         Path::BubbleT, 9707.841393, 0, 151.584104, 1e-5, 0, true, true},
        // pb(T) of this liquid falls through p at 285.80 K, 0.09 K below its
        // critical point, where its incipient vapour settles too slowly to
        // tell on which side it boils; heated, it boils at 195.35 K.
        {"N2/C2 bubble T on heating, beside the critical point", {kN2, kC2}, {0.05},
         {0.26, 0.74}, Path::BubbleT, 8360.253823, 0, 195.352007, 1e-5, 0, true, true},
        // pb(T) of this liquid falls through p at 165.44 K, dips 3 kPa below
        // it between two isotherms 6 % apart and rises through it at
        // 168.29 K; it falls through p again at 227.14 K.
        {"N2/C2 bubble T on heating, a dip of pb(T) below p", {kN2, kC2}, {0.05}, {0.5, 0.5},
         Path::BubbleT, 15163.143692, 0, 168.290318, 1e-5, 0, true, true},
        // The bubble points of this liquid at 27 to 31 MPa form a loop
        // between two critical points (186 K and 251 K), off the line from
        // low pressure; K within 0.4 % of 1.
        {"C1/nC8 SRK bubble T on the loop", {kC1, kNC8}, {0.04}, {0.9, 0.1}, Path::BubbleT,
         27197.912116, 0, 193.256922, 1e-5, 0, false},
        // On that loop pb(T) rises through p at 252.45 K and falls through
        // it at 360.80 K (on a branch from low pressure): heated, the liquid
        // boils at the former.
        {"C1/nC8 SRK bubble T on heating", {kC1, kNC8}, {0.04}, {0.9, 0.1}, Path::BubbleT,
         31009.045425, 0, 252.447613, 1e-5, 0, false, true},
        // Beside the upper critical point of this liquid (243 K), on a line
        // that does not reach low pressure.
        {"C1/nC8 bubble p beside a critical point", {kC1, kNC8}, {0.04}, {0.9, 0.1},
         Path::BubbleP, 252.447613, 0, 29610.931, 1e-3},
        // Liquids of 98 % of the light component at 22 MPa: their bubble
        // points lie on a branch of two dense fluids that neither a line from
        // low pressure nor a critical point of the liquid reaches (C1/nC8 PR
        // has none). Heated, each first boils there (the reference's scan of
        // its stability along T, then its Newton); the incipient phase poorer
        // in the light component, of the larger molar volume.
        {"C1/nC8 bubble T, two dense fluids", {kC1, kNC8}, {0.04}, {0.98, 0.02}, Path::BubbleT,
         21907.824035, 0, 263.86072, 1e-5},
        {"C1/nC8 SRK bubble T, two dense fluids", {kC1, kNC8}, {0.04}, {0.98, 0.02},
         Path::BubbleT, 23112.732343, 0, 270.449584, 1e-5, 0, false},
        {"CO2/nC16 bubble T, two dense fluids", {kCO2, kNC16}, {0.1}, {0.98, 0.02},
         Path::BubbleT, 22113.962132, 0, 392.200625, 1e-5},
        // The incipient phase rich in n-hexane, of the larger molar volume,
        // at 10 MPa; the trace of this line from low pressure ends at a
        // three-phase line (145 K, 3.4 MPa), the one from the other side
        // passes through it.
        {"O2/nC6 bubble T, two dense fluids", {{154.58, 5043, 0.022}, {507.6, 3025, 0.3}}, {0},
         {0.95, 0.05}, Path::BubbleT, 10000, 0, 149.184597, 1e-5},
        // Two dense fluids of one root each; the fraction eta is the one
        // poorer in CO2 (y1 0.778), the lighter by mass, hence the vapour.
        // The same split has that fraction again at 302.68 K, below CO2's
        // Tc, where the flash calls the two fluids two liquids; at 317 K
        // eta(V) jumps to 0.82, where the other fluid becomes the lighter.
        // Figures from reference/two_dense_fluids_eta.py.
        {"CO2/nC16 T eta 0.1758, two dense fluids", {kCO2, kNC16}, {0.1}, {0.95, 0.05},
         Path::TofP, 14748, 0.175815821, 307.042266, 1e-5, 0, true, false, {44.01, 226.44}},
        // Feeds whose lines of that eta start from neither side at low
        // pressure: the split lies on a piece from CO2's saturation (x
        // nearly pure CO2 at its end), and on one from the critical point
        // of CO2/nC10 at 478.9 K and 18.3 MPa.
        {"CO2/nC16 p eta 0.8207, two dense fluids", {kCO2, kNC16}, {0.1}, {0.95, 0.05},
         Path::PofT, 348.565846, 0.820658684, 14747.99688, 1e-4, 0, true, false,
         {44.01, 226.44}},
        {"CO2/nC10 p eta 0.6821", {kCO2, kNC10}, {0.114}, {0.8, 0.2}, Path::PofT, 482.349533,
         0.682103097, 14747.99929, 1e-4, 0, true, false, {44.01, 142.285}},
        // Two dense fluids of one root each, the fraction eta the lighter by
        // mass; the isobar meets that eta again near 392.5 K: the answer is
        // the first on heating.
        {"CO2/nC10 T eta 0.7664, first on heating", {kCO2, kNC10}, {0.114}, {0.9, 0.1},
         Path::TofP, 14748, 0.766386092, 348.549715, 1e-5, 0, true, false, {44.01, 142.285}},
        // The line of eta 0.5 from low pressure ends at a three-phase line
        // (184 K, 3.8 MPa); the split lies on its piece from the feed's
        // critical point (331.9 K, 31.2 MPa).
        {"CCl4/C1 T eta 0.5, piece from the critical point", {{556.35, 4560, 0.193}, kC1}, {0},
         {0.2, 0.8}, Path::TofP, 10000, 0.5, 203.440132, 1e-5, 0, true, false, {153.82, 16.043}},
    };
    Check(cases);
}

// Beside the feed's critical point, on lines of eta that also pass the
// isobar far below the feed's bubble point, where two liquids split with
// that eta named by mass (N2/C2 at 100.8 K, x1 0.250 and y1 0.949;
// CO2/nC10 at 258.4 K, x1 0.646 and y1 0.989): heated from its bubble
// point (175.67 K, 370.78 K) the feed first has that eta here.
// Independent: Newton on equal fugacities in mpmath (textbook PR,
// constants in 32 bits, exact feed), y1 0.321476 and 0.680339.
TEST(EnvelopeLine, SplitsBesideTheCriticalPointWithTwoLiquidsBelowTheBubblePoint) {
    Check({
        {"N2/C2 T eta 0.9 z 0.32",
         {kN2, kC2},
         {0.05},
         {0.32, 0.68},
         Path::TofP,
         9277.35,
         0.9,
         280.203469,
         1e-5,
         0,
         true,
         false,
         {28.014, 30.07}},
        {"CO2/nC10 T eta 0.9 z 0.68",
         {kCO2, kNC10},
         {0.114},
         {0.68, 0.32},
         Path::TofP,
         13111.6,
         0.9,
         538.357470,
         1e-5,
         0,
         true,
         false,
         {44.01, 142.285}},
    });
}

// Water beside n-hexane, n-heptane and ethyl acetate (kij 0): a water-rich
// liquid and a fluid rich in the other component, which never merge on
// compression. Wilson's K-values are orders of magnitude off for the
// organic dissolved in water, so the line of eta 0.5 starts from the
// equation's own K-values; for n-heptane and ethyl acetate the split lies
// on a piece that runs from high pressure down to a three-phase line,
// reached only from above. Ethyl acetate has the split twice on that
// isotherm (6,995.21 and 9,999.91 kPa); the answer is the first on
// compression. Figures from reference/two_dense_fluids_eta.py.
TEST(EnvelopeLine, FluidsThatNeverMergeOnCompression) {
    const cubicref::Comp hexane{507.6, 3025, 0.3}, heptane{540.2, 2740, 0.35},
        ethylAcetate{523.3, 3880, 0.366};
    const std::vector<Case> cases = {
        {"water/nC6 p eta 0.5", {kH2O, hexane}, {0}, {0.8, 0.2}, Path::PofT, 529.450256, 0.5,
         10000.01764, 1e-4, 0, true, false, {18.015, 86.177}},
        {"water/nC7 p eta 0.5", {kH2O, heptane}, {0}, {0.8, 0.2}, Path::PofT, 528.466675, 0.5,
         10000.01738, 1e-4, 0, true, false, {18.015, 100.204}},
        {"water/ethyl acetate p eta 0.5", {kH2O, ethylAcetate}, {0}, {0.8, 0.2}, Path::PofT,
         519.754089, 0.5, 6995.21218, 1e-4, 0, true, false, {18.015, 88.106}},
    };
    Check(cases);
}

// The secant iterations from the bubble point end beside these splits,
// where the substitution that confirms them contracts too slowly to settle
// in its passes. CO2/nC16 at 469.04 K is a split of two dense fluids above
// CO2's critical temperature (x1 0.97378, y1 0.73601). The C1/nC16 isobar
// meets the line of eta 0.1 twice, beside the critical point at 668.60 K
// (x1 0.66943, y1 0.77511) and at 212.37 K (x1 0.64447, y1 0.99977); the
// answer is the one the iterations reach. Independent flashes (Python,
// the equation with the stored constants, substitution from the tangent
// plane's minimum, a scan of it for each phase): 469.0402128 K,
// 668.6032945 K and 212.3667465 K, every phase stable.
TEST(EnvelopeLine, SplitsWhoseConfirmationNeedsNewton) {
    const std::vector<Case> cases = {
        {"CO2/nC16 T eta 0.1",
         {kCO2, kNC16},
         {0.1},
         {0.95, 0.05},
         Path::TofP,
         22409.6,
         0.1,
         469.0402,
         1e-4},
        {"C1/nC16 SRK T eta 0.1",
         {kC1, kNC16},
         {0.05},
         {0.68, 0.32},
         Path::TofP,
         13976.4,
         0.1,
         668.6033,
         1e-4,
         0,
         false},
    };
    Check(cases);
}

// N2/C2 z1 0.8 has no critical point, and its line of eta 0.7397 starts
// from neither side at low pressure (there its splits crowd against the
// three-phase line at 86 K): the line of eta itself, from its end on N2's
// saturation, answers both ways. The state is an ordinary vapour-liquid
// split: an independent PR flash (Python, substitution from several
// starts, a scan of the tangent plane) gives eta 0.739727 there, x1 0.23698,
// y1 0.99810, stable.
TEST(EnvelopeLine, ALineEndingOnTheLightComponentsSaturation) {
    const double T = 128.634157, p = 2858.609221, eta = 0.739727080;
    cubicref::Mixture ref;
    ref.pr = true;
    ref.comps = Stored({kN2, kC2});
    ref.kij = KijMatrix(2, {0.05});
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "32-bit" : "exact");
        const std::vector<double> z = Feed1({0.8, 0.2}, single);
        const std::vector<double> z0(z.begin() + 1, z.end());
        for (bool byT : {false, true}) {
            ThermoState st = phiphitest::MixtureState(true, {kN2, kC2}, ref.kij);
            double v = 0;
            ASSERT_EQ(flashdetail::EtaLineAnswer(
                          st, byT ? solverdetail::SplitSought::T : solverdetail::SplitSought::P,
                          byT ? p : T, eta, solverdetail::Normalised(z, 2), true, v),
                      flashdetail::LineAnswer::Found)
                << byT;
            const std::vector<double> K{st.work.VapourComposition[1] / st.work.LiquidComposition[1],
                                        st.work.VapourComposition[2] / st.work.LiquidComposition[2]};
            const double want = Reference(ref, z0, byT, byT ? p : T, eta, byT ? T : p, K);
            EXPECT_NEAR(want, byT ? T : p, byT ? 1e-4 : 0.5);
            EXPECT_NEAR(v, want, 1e-6 * want);
        }
    }
}

// C1/nC10 z1 0.95 (PR, kij 0): the envelope traced from its bubble side
// ends at 174 K and 2.7 MPa; from its dew side it starts at Wilson's
// K-values at 211 kPa (n-decane's K underflows at the 5 K end of their
// range) and, traced on down, answers the dew point at 250 K. Independent:
// the incipient liquid by substitution and the pressure by bisection
// (Python PR, the constants in 32 bits): 0.0767975798 kPa.
TEST(EnvelopeLine, TheEnvelopeStartsFromItsDewSide) {
    const std::vector<cubicref::Comp> comps{{190.564, 4599, 0.011}, {617.7, 2110, 0.49}};
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "32-bit" : "exact");
        ThermoState st = phiphitest::MixtureState(true, comps, KijMatrix(2, {0}));
        double p = 0;
        ASSERT_EQ(flashdetail::EtaLineAnswer(st, solverdetail::SplitSought::P, 250, 1.0,
                                             solverdetail::Normalised(Feed1({0.95, 0.05}, single), 2),
                                             true, p),
                  flashdetail::LineAnswer::Found);
        EXPECT_NEAR(p, 0.0767975798, 1e-6 * 0.0767975798);
    }
}

// CO2/nC10 (PR, kij 0.114) z1 0.68: the line of beta 0.9 traced from its
// start at low pressure (the split with 0.9 of the feed in the lighter
// phase, 420.8 K at 211 kPa) ends at a three-phase point (252 K, 1.9 MPa);
// the line of beta 0.1 traced from the same split, the fraction 0.1 named
// in the denser phase, passes it and closes. They are one line, so the
// kept lines bound every split of eta 0.9: at 13,111.6 kPa the one
// crossing, 0.1 K below the feed's critical point, is the answer before
// the continuation from the bubble point (which does not settle there).
// Independent: Newton on equal fugacities in mpmath (textbook PR,
// constants in 32 bits, exact feed): 538.357470 K, x1 0.676950,
// y1 0.680339.
TEST(EnvelopeLine, AnOpenLineTracedFromTheStartOfTheClosedOne) {
    const std::vector<cubicref::Comp> comps{kCO2, kNC10};
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "32-bit" : "exact");
        // (Without molar masses: with them the line's split of two liquids
        // at 258 K, x1 0.646 and y1 0.989, named by mass counts as that eta
        // too, below the bubble point, and the continuation answers.)
        ThermoState st = phiphitest::MixtureState(true, comps, KijMatrix(2, {0.114}));
        const std::vector<double> z1 = Feed1({0.68, 0.32}, single);
        const std::vector<double> Z = solverdetail::Normalised(z1, 2);
        const solverdetail::Envelope open = solverdetail::TraceEnvelope(st, Z, 0.9, false),
                                     closed = solverdetail::TraceEnvelope(st, Z, 0.1, true);
        ASSERT_FALSE(open.closed);
        ASSERT_TRUE(closed.closed);
        ASSERT_FALSE(open.points.empty());
        ASSERT_FALSE(closed.points.empty());
        EXPECT_NEAR(open.points.front().T / closed.points.front().T, 1, 1e-9);
        EXPECT_NEAR(open.points.front().p / closed.points.front().p, 1, 1e-9);

        // Asked first, and after an isobar below the lines' start (21.1 kPa,
        // eta 0.1) and an isotherm (595.752 K, eta 0.9), after which (exact
        // feed) the line of 0.9 is kept traced on down below its start and
        // that of 0.1 is not: their first points differ.
        for (const bool belowFirst : {false, true}) {
            SCOPED_TRACE(belowFirst ? "after calls below the start" : "first");
            ThermoState s = st;
            constexpr double kP = 13111.6, kT = 538.357470;
            double ts = 0;
            double v = 0;
            if (belowFirst) {
                CalcTFromPEta(s, 21.1, 0.1, z1, ts, std::vector<double>(3, 0.0));
                CalcPFromTEta(s, 595.752, 0.9, z1);
            }
            EXPECT_NEAR(CalcTFromPEta(s, kP, 0.9, z1, ts, std::vector<double>(3, 0.0)), kT,
                        single ? 1e-3 : 1e-4);
            EXPECT_NEAR(s.work.LiquidComposition[1], 0.676950, single ? 1e-4 : 1e-5);
            EXPECT_NEAR(s.work.VapourComposition[1], 0.680339, single ? 1e-4 : 1e-5);
            // The kept lines: whole and closed, their crossings all the answer.
            bool whole = false;
            ASSERT_TRUE(flashdetail::EtaLinesKeptWhole(s, solverdetail::SplitSought::T, kP, 0.9, Z,
                                                       &whole));
            EXPECT_TRUE(whole);
            std::vector<double> crossings;
            ASSERT_EQ(flashdetail::EtaLineAnswer(s, solverdetail::SplitSought::T, kP, 0.9, Z, true,
                                                 v, nullptr, false, &crossings),
                      flashdetail::LineAnswer::Found);
            EXPECT_NEAR(v, kT, single ? 1e-3 : 1e-4);
            ASSERT_FALSE(crossings.empty());
            for (double c : crossings) EXPECT_NEAR(c, v, 1e-6 * v);
        }
    }
}

// CO2/nC10 (PR, kij 0.114), liquid x1 0.9 above CO2's critical
// temperature: the root of sum x K = 1 with a vapour rich in CO2 (314.74 K
// at 8,303.78 kPa) lies where the liquid has already split off a fluid
// poorer in CO2, of the larger molar volume (denser by mass). Heated at p,
// or decompressed at T, the liquid first splits there: that is its bubble
// point, on every path. Independent: Newton on equal fugacities (Python PR,
// constants in 32 bits), y1 0.87257 and 0.87965, and a scan of the
// liquid's tangent plane along T and p (stable on the near side).
TEST(EnvelopeLine, BubblePointsWhereAFluidPoorerInTheGasSplitsFirst) {
    const std::vector<cubicref::Comp> comps{kCO2, kNC10};
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "32-bit" : "exact");
        const std::vector<double> x = Feed1({0.9, 0.1}, single);
        auto fresh = [&] {
            return phiphitest::MixtureState(true, comps, KijMatrix(2, {0.114}), {44.01, 142.285});
        };
        ThermoState a = fresh(), b = fresh(), c = fresh();
        EXPECT_NEAR(solvertest::BubbleP(a, 314.7447, x), 9311.894255, 1e-3);
        EXPECT_NEAR(solvertest::BubbleT(b, 8303.781424, x), 308.532362, 1e-5);
        double t0 = 0;
        EXPECT_NEAR(CalcTFromPEta(c, 8303.781424, 0, x, t0, std::vector<double>(3, 0.0)),
                    308.532362, 1e-4);
    }
}

// Far below the start of the lines of constant eta (a tenth of the lower
// critical pressure), a light gas nearly all vaporised over a heavy liquid:
// the line traced on down to low pressure answers. The figures are from
// reference/low_pressure_eta_lines.py. C1/nC8 has that eta again at 23 MPa;
// the answer is the split the feed first reaches on compression.
TEST(EnvelopeLine, PressuresFarBelowTheLinesStart) {
    Check({
        {"C1/nC8 p eta 0.97", {kC1, kNC8}, {0.04}, {0.95, 0.05}, Path::PofT, 219.057992, 0.97,
         0.183051050, 1e-9},
        {"N2/nC4 p eta 0.97", {kN2, kNC4}, {0.08}, {0.95, 0.05}, Path::PofT, 129.408443, 0.97,
         0.0155821948, 1e-10},
        {"C1/nC8 T eta 0.97", {kC1, kNC8}, {0.04}, {0.95, 0.05}, Path::TofP, 0.183051050, 0.97,
         219.057992, 1e-5},
    });
}

// Isotherms where the kept line itself tells the dew pressure, the first
// the vapour meets on compression: N2/nC4 (kij 0.08) z1 0.95 at 152.729 K,
// on the dew trace below its start, while the line's other trace (a liquid
// rich in N2 boiling) starts at 231.8 K and ends at 108 K; C1/nC8 (kij
// 0.04) z1 0.95 at 276.027 K, whose isotherm meets the dew side again at
// 28 MPa; C2/nC16 (kij 0.02) z1 0.95 at 372.753 K, whose isotherm passes
// the bubble side again at 12.5 MPa beside the critical point (ln K 0.0015
// there, no split settled).
// Independent: the reference's first change of the vapour's stability on
// compression, settled by Newton (as in solver_gas_heavy_dew_test.cpp).
TEST(EnvelopeLine, DewPressuresTheLineTells) {
    struct IsothermCase {
        const char* name;
        phiphitest::Pair b;
        double T, pLow;  // K; kPa, where the reference's scan starts
    };
    const IsothermCase cases[] = {
        {"N2/nC4 PR", {true, kN2, kNC4, 0.08, 28.013, 58.123}, 152.729, 0.05},
        {"C1/nC8 PR", {true, kC1, kNC8, 0.04, 16.043, 114.231}, 276.027, 2},
        {"C2/nC16 PR", {true, kC2, kNC16, 0.02, 30.07, 226.45}, 372.753, 0.5},
    };
    for (const IsothermCase& c : cases) {
        SCOPED_TRACE(c.name);
        cubicref::Mixture m = phiphitest::Reference(c.b);
        std::swap(m.comps[0], m.comps[1]);  // the gas second
        bool atStart = false;
        const scanref::Change ch = scanref::FirstChangeP(m, c.T, 0.95, c.pLow, 1e5, atStart);
        ASSERT_FALSE(atStart);
        ASSERT_TRUE(ch.found);
        ASSERT_GT(ch.T, 4 * c.pLow);
        for (const bool masses : {true, false})
            for (const std::vector<double>& z : phiphitest::ExactAndSingle(0.95)) {
                SCOPED_TRACE(masses ? "molar masses" : "no molar masses");
                phiphitest::Pair b = c.b;
                if (!masses) b.ma = b.mb = 0;
                ThermoState st = phiphitest::State(b);
                EXPECT_NEAR(CalcPFromTEta(st, c.T, 1.0, z) / ch.T, 1, 2e-6);
                double v = 0;
                EXPECT_TRUE(flashdetail::FirstCrossingCondenses(
                    st, solverdetail::SplitSought::P, c.T, solverdetail::Normalised(z, 2), false,
                    v));
                EXPECT_NEAR(v / ch.T, 1, 2e-6);
            }
    }
}

// Isobars beside and above the cricondenbar of a feed whose envelope closes
// (z1 0.5, PR and SRK): T(p, eta 1) against an independent scan of the
// feed's stability along T (scanref, as in solver_gas_heavy_dew_test.cpp).
// Cooled from well above every critical temperature, the feed first splits
// where the phase that forms is the denser by mass (the dew point), or
// where a liquid below every critical temperature splits off a second
// liquid (-2); where it forms the lighter phase, or never splits, there is
// no dew point. Above the envelope only the second liquid is left.
// Feeds rich in one component: propane and ethane over n-decane at high
// pressure (the liquid splits at the lowest temperatures), and N2/C1
// 0.1 % above its cricondenbar (4,715.16 kPa, 0.1 K below its critical
// point) and just below it, where the isobar meets the envelope at two
// bubble points 0.03 K apart (scanned in steps of 0.002 K there): the feed
// first boils on cooling, and its liquid splits only at 22 K.
// Envelopes that stay open: N2/C2 (kij 0.05) z1 0.5 at 17.26 MPa, above
// its critical point, where it first boils; z1 0.95 at 13.53 MPa, a liquid
// that splits off a second liquid; CO2/nC16 (kij 0.1) z1 0.8 at 29.5 MPa,
// where the phase that forms is richer in CO2 but the denser: its dew
// point. CO2/nC10 (kij 0.114) z1 0.8, whose line closes only from its dew
// side, at 19.12 MPa below its cricondenbar: it first boils. N2/nC10 (kij
// 0.11) z1 0.32 at 6.41 MPa and N2/nC16 (kij 0.11) z1 0.59 at 10.33 MPa,
// open, beside their critical points: they first boil. CO2/nC10 z1 0.95 at
// 22.41 MPa, beyond every point of its open line: a liquid that splits
// off a second liquid.
// Each also without molar masses, where the phase of the larger molar
// volume is the lighter (the reference's verdict so named).
TEST(EnvelopeLine, IsobarsAboveTheEnvelopeFirstSplitOnCooling) {
    using Kind = scanref::FirstSplit;
    struct IsobarCase {
        const char* name;
        phiphitest::Pair b;
        double p;
        Kind kind;  // the reference's verdict, checked below
        double z1 = 0.5;
        double from = 700, step = 1.005;  // the scan from above (one phase from 700 K)
    };
    const phiphitest::Pair c1c6pr{true, kC1, kNC6, 0.03, 16.043, 86.177},
        c1c6srk{false, kC1, kNC6, 0.03, 16.043, 86.177},
        co2c3{true, kCO2, kC3, 0.13, 44.01, 44.097}, c1c3{true, kC1, kC3, 0, 16.043, 44.097},
        c3c10{true, kC3, kNC10, 0, 44.097, 142.285}, c2c10srk{false, kC2, kNC10, 0, 30.07, 142.285},
        n2c1{true, kN2, kC1, 0.03, 28.013, 16.043}, n2c2{true, kN2, kC2, 0.05, 28.013, 30.07},
        co2c10{true, kCO2, kNC10, 0.114, 44.01, 142.285},
        co2c16{true, kCO2, kNC16, 0.1, 44.01, 226.45},
        n2c10{true, kN2, kNC10, 0.11, 28.013, 142.285},
        n2c16{true, kN2, kNC16, 0.11, 28.013, 226.45};
    const IsobarCase cases[] = {
        {"C1/nC6 PR", c1c6pr, 15000, Kind::Gap},
        {"C1/nC6 SRK", c1c6srk, 15000, Kind::Gap},
        {"C1/nC6 PR", c1c6pr, 14400, Kind::None},
        {"CO2/C3 PR", co2c3, 10000, Kind::Gap},
        {"CO2/C3 PR", co2c3, 6300, Kind::Dew},
        {"C1/C3 PR", c1c3, 15000, Kind::None},
        {"C3/nC10 PR z1 0.95", c3c10, 13590, Kind::Gap, 0.95},
        {"C2/nC10 SRK z1 0.95", c2c10srk, 12320, Kind::Gap, 0.95},
        {"N2/C1 PR z1 0.05", n2c1, 4719.8, Kind::Gap, 0.05},
        {"N2/C1 PR z1 0.05, bubble points only", n2c1, 4715.0, Kind::None, 0.05, 188.3, 1.00001},
        {"N2/C2 PR, open", n2c2, 17256.7145, Kind::None},
        {"CO2/nC10 PR z1 0.8, closed from its dew side", co2c10, 19123.6344, Kind::None, 0.8},
        {"CO2/nC16 PR z1 0.8, open", co2c16, 29496.0295, Kind::Dew, 0.8, 800},
        {"N2/C2 PR z1 0.95, open", n2c2, 13531.2821, Kind::Gap, 0.95},
        {"N2/nC10 PR z1 0.32, open", n2c10, 6412.96, Kind::None, 0.32},
        {"N2/nC16 PR z1 0.59, open", n2c16, 10326.5, Kind::None, 0.59, 800},
        {"CO2/nC10 PR z1 0.95, open", co2c10, 22409.6, Kind::Gap, 0.95},
    };
    for (const IsobarCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " p " + std::to_string(c.p));
        const cubicref::Mixture m = phiphitest::Reference(c.b);
        const double z2 = 1 - c.z1;
        if (c.from < 700) {
            ASSERT_FALSE(scanref::FirstChange(m, c.p, z2, 700, c.from, 1.005).found);
        }
        const scanref::Change ch =
            scanref::FirstChange(m, c.p, z2, c.from, scanref::kTFloor, c.step);
        // The verdict with the phases named by mass density, or (M 1) by
        // molar volume.
        auto verdict = [&](const double M[2]) {
            return scanref::FirstSplitOnCooling(m, M, ch, c.p, z2);
        };
        const double byMass[2] = {c.b.ma, c.b.mb}, byVolume[2] = {1, 1};
        ASSERT_EQ(c.kind, verdict(byMass)) << "first change " << ch.found << " at " << ch.T;
        for (const bool masses : {true, false})
            for (const std::vector<double>& z : phiphitest::ExactAndSingle(c.z1)) {
                SCOPED_TRACE(masses ? "molar masses" : "no molar masses");
                phiphitest::Pair b = c.b;
                if (!masses) b.ma = b.mb = 0;
                ThermoState st = phiphitest::State(b);
                double t0 = 0;
                const float T = CalcTFromPEta(st, c.p, 1.0, z, t0, std::vector<double>(3, 0.0));
                const Kind kind = verdict(masses ? byMass : byVolume);
                phiphitest::ExpectFirstSplit(kind, T, ch, 2e-4 * ch.T);
                // (None told by the envelope, without the scan of the
                // vapour's stability.)
                if (kind == Kind::None) {
                    EXPECT_TRUE(
                        flashdetail::EnvelopeShowsNone(st, solverdetail::SplitSought::T, c.p, 1.0,
                                                       solverdetail::Normalised(z, 2), true));
                }
            }
    }
}

// The top of a feed's envelope settled on the line: the cricondenbar of
// N2/C1 z1 0.05 (PR, kij 0.03) lies 0.1 K below its critical point, where
// the parabola through the sampled points falls short of it. Independent:
// the reference's Newton on the bubble points of the feed, continued up
// from 180 K (Wilson's start) in steps that shrink towards the critical
// point (a long one falls onto the trivial root K = 1), its pressure
// maximised over T by golden section, each point from the nearest one
// continued to.
TEST(EnvelopeLine, TheCricondenbarSettledOnTheLine) {
    const phiphitest::Pair n2c1{true, kN2, kC1, 0.03, 28.013, 16.043};
    const cubicref::Mixture m = phiphitest::Reference(n2c1);
    const std::vector<double> x{0.05, 0.95};
    const cubicref::Comp c[2] = {kN2, kC1};
    double lnK[2], p = WilsonBubbleStart(c, x, 180.0, lnK);
    struct Solved {
        double T, p, lnK[2];
    };
    std::vector<Solved> line;
    for (double T = 180, step = 0.5; T < 188.11; T += step) {
        ASSERT_TRUE(cubicref::BubbleNewton(m, x, false, T, p, lnK)) << T;
        ASSERT_GT(lnK[0], 1e-3) << T;  // not the trivial root
        line.push_back({T, p, {lnK[0], lnK[1]}});
        step = std::min(0.5, 0.05 * lnK[0]);
    }
    ASSERT_GT(line.back().T, 188.105);
    auto minusP = [&](double T) {
        const Solved* near = &line.front();
        for (const Solved& q : line)
            if (std::fabs(q.T - T) < std::fabs(near->T - T)) near = &q;
        double v = near->p, k[2] = {near->lnK[0], near->lnK[1]};
        EXPECT_TRUE(cubicref::BubbleNewton(m, x, false, T, v, k)) << T;
        EXPECT_GT(k[0], 1e-3) << T;
        return -v;
    };
    double a = 188.0, b = 188.11;
    refnum::GoldenSection(minusP, a, b, 1e-7, 200);
    const double top = -minusP(0.5 * (a + b));
    for (const std::vector<double>& z : phiphitest::ExactAndSingle(0.05)) {
        ThermoState st = phiphitest::State(n2c1);
        const std::vector<double> Z = solverdetail::Normalised(z, 2);
        const solverdetail::Envelope e = solverdetail::TraceEnvelope(st, Z);
        ASSERT_TRUE(e.closed);
        EXPECT_LT(e.pMax, top - 0.05);
        bool settled = false;
        EXPECT_NEAR(solverdetail::SettledLineExtreme(st, Z, e, 0, true, settled), top, 1e-7 * top);
        EXPECT_TRUE(settled);
    }
}

// Methane in n-hexadecane (PR, kij 0.05), z1 0.2: the bubble side rises
// from 131 K to the cricondenbar at 450 K with the vapour nearly pure
// methane, ln K of n-hexadecane climbing from -55 to -6 in steps
// of 0.5; the line still closes back at the start's pressure. Its top
// against the reference's bubble pressures of the feed (Newton from
// Wilson's K-values at 440 K, then from the point before), maximised over T
// by golden section. Above it (by 1 %) the envelope tells at once that no
// dew point of vapour and liquid lies on the isobar.
TEST(EnvelopeLine, TheEnvelopeOfAGasInAHeavyLiquidCloses) {
    const phiphitest::Pair c1c16{true, kC1, kNC16, 0.05};
    const cubicref::Mixture m = phiphitest::Reference(c1c16);
    const std::vector<double> x{0.2, 0.8};
    const cubicref::Comp c[2] = {kC1, kNC16};
    double lnK[2], p = WilsonBubbleStart(c, x, 440.0, lnK);
    ASSERT_TRUE(cubicref::BubbleNewton(m, x, false, 440.0, p, lnK));
    ASSERT_GT(lnK[0], 1.0);  // the vapour nearly pure methane, not K = 1
    auto minusP = [&](double T) {
        double v = p, k[2] = {lnK[0], lnK[1]};
        EXPECT_TRUE(cubicref::BubbleNewton(m, x, false, T, v, k)) << T;
        return -v;
    };
    double a = 440.0, b = 460.0;
    refnum::GoldenSection(minusP, a, b, 1e-7, 200);
    const double Ttop = 0.5 * (a + b), top = -minusP(Ttop);
    ASSERT_GT(Ttop, 441.0);
    ASSERT_LT(Ttop, 459.0);
    for (const std::vector<double>& z : phiphitest::ExactAndSingle(0.2)) {
        SCOPED_TRACE("z1 " + std::to_string(z[1]));
        ThermoState st = phiphitest::State(c1c16);
        const std::vector<double> Z = solverdetail::Normalised(z, 2);
        const solverdetail::Envelope e = solverdetail::TraceEnvelope(st, Z);
        ASSERT_TRUE(e.closed);
        bool settled = false;
        EXPECT_NEAR(solverdetail::SettledLineExtreme(st, Z, e, 0, true, settled), top, 1e-6 * top);
        EXPECT_TRUE(settled);
        EXPECT_TRUE(flashdetail::BeyondClosedEnvelope(st, solverdetail::SplitSought::T, 1.01 * top,
                                                      Z, true));
        EXPECT_FALSE(flashdetail::BeyondClosedEnvelope(st, solverdetail::SplitSought::T, 0.99 * top,
                                                       Z, true));
    }
}

// The top of an envelope 0.01 K below its critical point (0.0014 in ln K of
// n-butane): C2/C3/nC4 PR, z (0.6, 0.3, 0.1), kij 0.001, 0.01, 0.003. Newton
// from the chord between the sampled points does not settle the points of
// the line there; they are followed from the points settled before. The
// reference: the bubble pressures of the liquid z on isotherms (Newton on
// the reference equations, forward differences, each isotherm from the one
// 0.02 K below), the top from the parabola through the last three before
// the critical point (ln K above 8e-4; the two parabolas of the points there
// agree to 1e-7). Both traces settle it; the isobar 0.06 % above it has no
// dew point, which the envelope tells.
TEST(EnvelopeLine, TheCricondenbarBesideTheCriticalPointSettled) {
    const std::vector<std::vector<double>> kij = {{0, 0.001, 0.01}, {0.001, 0, 0.003},
                                                  {0.01, 0.003, 0}};
    cubicref::Mixture m;
    m.pr = true;
    m.comps = {cubicref::Stored(kC2), cubicref::Stored(kC3), cubicref::Stored(kNC4)};
    m.kij = kij;
    const std::vector<double> x{0.6, 0.3, 0.1};
    // u: ln K_1..3, ln p of the bubble point at T.
    auto bubble = [&](double T, double u[4]) {
        auto residuals = [&](const double* v, double* r) {
            std::vector<double> y(3);
            double s = 0;
            for (int i = 0; i < 3; ++i) s += y[i] = x[i] * std::exp(v[i]);
            for (double& w : y) w /= s;
            const double p = std::exp(v[3]);
            const std::vector<double> lv = m.LnPhi(T, p, y, true), ll = m.LnPhi(T, p, x, false);
            for (int i = 0; i < 3; ++i) r[i] = v[i] + lv[i] - ll[i];
            r[3] = s - 1;
        };
        for (int it = 0; it < 50; ++it) {
            double r[4], rh[4], J[4][5];
            residuals(u, r);
            double worst = 0;
            for (double q : r) worst = std::max(worst, std::fabs(q));
            if (worst < 1e-13) return true;
            for (int j = 0; j < 4; ++j) {
                double v[4] = {u[0], u[1], u[2], u[3]};
                v[j] += 1e-7;
                residuals(v, rh);
                for (int i = 0; i < 4; ++i) J[i][j] = (rh[i] - r[i]) / 1e-7;
            }
            for (int i = 0; i < 4; ++i) J[i][4] = -r[i];
            for (int c = 0; c < 4; ++c) {  // Gauss-Jordan with partial pivoting
                int pivot = c;
                for (int i = c + 1; i < 4; ++i)
                    if (std::fabs(J[i][c]) > std::fabs(J[pivot][c])) pivot = i;
                for (int k = 0; k < 5; ++k) std::swap(J[c][k], J[pivot][k]);
                for (int i = 0; i < 4; ++i)
                    if (i != c)
                        for (int k = 4; k >= c; --k) J[i][k] -= J[i][c] / J[c][c] * J[c][k];
            }
            for (int i = 0; i < 4; ++i) u[i] += J[i][4] / J[i][i];
        }
        return false;
    };
    std::vector<double> y{0.62, 0.29, 0.09};
    const double p0 = m.BubbleP(345.0, x, 5200, y);
    ASSERT_GT(p0, 5000);
    double u[4] = {std::log(y[0] / x[0]), std::log(y[1] / x[1]), std::log(y[2] / x[2]),
                   std::log(p0)};
    double p[3] = {};
    for (int k = 0; k <= 81; ++k) {
        const double T = 345.0 + 0.02 * k;
        ASSERT_TRUE(bubble(T, u)) << T;
        if (k >= 79) p[k - 79] = std::exp(u[3]);
    }
    ASSERT_GT(u[0], 8e-4);  // short of the critical point
    // (The parabola through 346.58, 346.60 and 346.62 K.)
    const double b = (p[2] - p[0]) / 0.04, c = (p[2] - 2 * p[1] + p[0]) / (2 * 0.02 * 0.02);
    ASSERT_LT(c, 0);
    const double top = p[1] - b * b / (4 * c);
    EXPECT_NEAR(346.60 - b / (2 * c), 346.632, 0.002);  // 0.01 K below the critical point
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "32-bit feed" : "exact feed");
        std::vector<double> z{0, 0.6, 0.3, 0.1};
        if (single)
            for (double& v : z) v = static_cast<float>(v);
        ThermoState st = phiphitest::MixtureState(true, {kC2, kC3, kNC4}, kij);
        const std::vector<double> Z = solverdetail::Normalised(z, 3);
        for (const bool fromDew : {false, true}) {
            const solverdetail::Envelope e = solverdetail::TraceEnvelope(st, Z, 0, fromDew);
            bool settled = false;
            EXPECT_NEAR(solverdetail::SettledLineExtreme(st, Z, e, 0, true, settled), top,
                        2e-7 * top)
                << fromDew;
            EXPECT_TRUE(settled) << fromDew;
        }
        double t0 = 0;
        EXPECT_EQ(CalcTFromPEta(st, 5277.518, 1.0, z, t0, std::vector<double>(4, 0.0)), 0.0f);
        EXPECT_TRUE(flashdetail::EnvelopeShowsNone(st, solverdetail::SplitSought::T, 5277.518,
                                                   1.0, Z, true));
    }
}

// One liquid, one bubble point: BubblePointP and BubblePointT give the
// same answer from every start (none, the answer 5 % off, far off), as the
// curves ask them from the last point's value. From a start a secant may
// settle on the split of a second liquid (below every critical
// temperature, at most twice its co-volume: C1/CO2 at 11,721 kPa; C1/nC6
// at 173.50 K) or on a point where the liquid has already boiled (CO2/nC16
// x1 0.98 at 22,114 kPa: 440.64 K from 182 K, where it boils on cooling;
// the reference's liquid is stable from 321.78 K to 392.20 K); from
// another none at all, where without a start the tries after it find the
// point (CO2/nC16, C1/nC8 x1 0.98). The answer against the independent
// Newton, its vapour less dense than twice its co-volume only where named.
TEST(EnvelopeLine, BubblePointsDoNotDependOnTheStart) {
    struct StartCase {
        const char* name;
        phiphitest::Pair b;
        double x1;
        bool isobar;  // T sought at the fixed p, else p at the fixed T
        double fixed, expected, digits;
        std::vector<double> starts;  // besides 0 and the answer +-5 %
        bool dense = false;          // the incipient phase liquid-like (above a component's Tc)
    };
    const phiphitest::Pair c1co2srk{false, kC1, kCO2, 0.09, 16.043, 44.01},
        c1co2pr{true, kC1, kCO2, 0.09, 16.043, 44.01},
        co2c16{true, kCO2, {723.0, 1400, 0.718}, 0.1, 44.01, 226.44},
        c1c8srk{false, kC1, kNC8, 0.04, 16.043, 114.23},
        c1c6{true, kC1, kNC6, 0.03, 16.043, 86.177};
    const std::vector<StartCase> cases = {
        {"C1/CO2 SRK", c1co2srk, 0.34, false, 172.00379, 2086.2624, 1e-3, {11000, 22122}},
        {"C1/CO2 PR", c1co2pr, 0.34, false, 172.00379, 2042.1269, 1e-3, {9000, 22122}},
        {"CO2/nC16 x1 0.98", co2c16, 0.98, false, 417.169826, 22637.9775, 1e-3, {4527.6, 22122},
         true},
        {"C1/nC8 SRK x1 0.9", c1c8srk, 0.9, false, 370.828996, 30167.602, 1e-2, {1000, 1e5},
         true},
        {"CO2/nC16 x1 0.98 boils on heating at 392.20 K", co2c16, 0.98, true, 22113.962132,
         392.200625, 1e-5, {182.472, 321.778, 440.639}, true},
        {"C1/nC6 x1 0.9 boils at 165.57 K", c1c6, 0.9, true, 1912.186764, 165.565096, 1e-5,
         {160, 173.843}},
        {"C1/nC6 x1 0.9 inside a gap of two liquids", c1c6, 0.9, true, 3541.649489, 182.641461,
         1e-5, {114.336, 173.843, 502.524}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const cubicref::Mixture m = phiphitest::Reference(c.b);
        for (const std::vector<double>& x : phiphitest::ExactAndSingle(c.x1)) {
            SCOPED_TRACE(x[1] == c.x1 ? "exact" : "32-bit");
            auto engine = [&](double start, std::vector<double>& K) {
                ThermoState st = phiphitest::State(c.b);
                const double v = c.isobar ? solvertest::BubbleT(st, c.fixed, x, start) : [&] {
                    double VL = 0, VV = 0;
                    const std::vector<double> y(x.size(), 0.0);
                    return BubblePointP(st, c.fixed, x, start, y, st.work.Gamma,
                                        st.work.VapourCorr, st.work.KValues, VL, VV);
                }();
                K = st.work.KValues;
                return v;
            };
            std::vector<double> K;
            const double got = engine(0, K);
            ASSERT_GT(got, 0);
            double v = c.expected, lnK[2] = {std::log(K[1]), std::log(K[2])};
            ASSERT_TRUE(cubicref::BubbleNewton(m, {x[1], x[2]}, c.isobar, c.fixed, v, lnK));
            EXPECT_NEAR(v, c.expected, x[1] == c.x1 ? c.digits : 100 * c.digits);
            EXPECT_NEAR(got, v, 1e-6 * v);
            const double s = x[1] * std::exp(lnK[0]) + x[2] * std::exp(lnK[1]);
            const double T = c.isobar ? v : c.fixed, p = c.isobar ? c.fixed : v;
            EXPECT_EQ(c.dense, scanref::LiquidLike(m, T, p, x[2] * std::exp(lnK[1]) / s));
            std::vector<double> starts = c.starts;
            starts.push_back(0.95 * got);
            starts.push_back(1.05 * got);
            for (const double start : starts) {
                std::vector<double> k;
                EXPECT_NEAR(engine(start, k), got, 1e-9 * got) << "from " << start;
            }
        }
    }
}

// Feeds whose envelope closes from neither side (PR): C1/nC6 z1 0.95 (kij
// 0.03), its traces ending at three-phase lines, the one from its dew side
// passing its cricondentherm at 349.9 K; N2/nC4 z1 0.8 (kij 0.08), whose
// dew line runs on to p -> infinity past its cricondentherm at 348.2 K.
// Beyond every point of the lines the feed is one phase, so an isotherm
// there has no dew point: told by the lines and the check of a grid, before
// the scan of the vapour's stability. That grid reaches the scan's highest
// pressure: a trace of water in methane (kij 0.5, z1 0.001) condenses at
// 350 K only at 275.9 MPa, on a branch of its own that no line shows.
// N2/C2 z1 0.95 (kij 0.05), whose dew line runs on to p -> infinity too:
// 0.006 K past its cricondentherm none, 0.02 K below it the lower of its
// two dew pressures (by its top settled on the line: its points lie a few
// kelvin apart there).
// Independent: the reference's tangent plane of the feed, stable up the
// isotherm from 1 kPa to 10 GPa (or to the dew point) in steps of 1 %, the
// dew point where the scan in steps of 0.2 % first finds it unstable,
// settled by Newton; and a Newton on equal fugacities (Python PR,
// constants in 32 bits): 275,876.479 kPa, x1 0.99997578.
TEST(EnvelopeLine, NoDewPointBeyondAnEnvelopeThatStaysOpen) {
    struct OpenCase {
        const char* name;
        phiphitest::Pair b;
        double z1, T;
        double dew;  // kPa, 0: none
    };
    const OpenCase cases[] = {
        {"C1/nC6", {true, kC1, kNC6, 0.03, 16.043, 86.177}, 0.95, 352, 0},
        {"N2/nC4", {true, kN2, kNC4, 0.08, 28.013, 58.123}, 0.8, 366, 0},
        {"water/C1", {true, kH2O, kC1, 0.5, 18.015, 16.043}, 0.001, 350, 275876.479},
        // Beside the cricondentherm of an open envelope (183.654355 K at
        // 4,833.89 kPa, Newton on the textbook PR in 30 digits): closer to
        // it than the line's sampled points resolve, on either side.
        {"N2/C2 beyond", {true, kN2, kC2, 0.05, 28.013, 30.07}, 0.95, 183.66, 0},
        {"N2/C2 inside", {true, kN2, kC2, 0.05, 28.013, 30.07}, 0.95, 183.6343554, 4653.94191934},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const cubicref::Mixture ref = phiphitest::Reference(c.b);
        const double z2 = 1 - c.z1;
        for (double p = 1; p < (c.dew > 0 ? c.dew / 1.01 : 1e7); p *= 1.01)
            ASSERT_FALSE(scanref::Unstable(scanref::FeedTpd(ref, c.T, p, z2), z2)) << p << " kPa";
        scanref::Change ch;
        if (c.dew > 0) {
            bool unstableAtStart = false;
            ch = scanref::FirstChangeP(ref, c.T, z2, c.dew / 1.02, 1.02 * c.dew, unstableAtStart);
            ASSERT_FALSE(unstableAtStart);
            ASSERT_TRUE(ch.found);
            ASSERT_NEAR(ch.T, c.dew, 1e-6 * c.dew);
        }
        for (const std::vector<double>& z : phiphitest::ExactAndSingle(c.z1)) {
            SCOPED_TRACE("z1 " + std::to_string(z[1]));
            ThermoState st = phiphitest::State(c.b);
            const std::vector<double> Z = solverdetail::Normalised(z, 2);
            ASSERT_FALSE(solverdetail::TraceEnvelope(st, Z).closed);
            ASSERT_FALSE(solverdetail::TraceEnvelope(st, Z, 0, true).closed);
            EXPECT_EQ(flashdetail::EnvelopeShowsNone(st, solverdetail::SplitSought::P, c.T, 1.0,
                                                     Z, true),
                      !(c.dew > 0));
            const float p = CalcPFromTEta(st, c.T, 1.0, z);
            if (c.dew > 0) {
                EXPECT_NEAR(p, ch.T, 1e-6 * ch.T);
            } else {
                EXPECT_EQ(p, 0.0f);
            }
        }
    }
}
