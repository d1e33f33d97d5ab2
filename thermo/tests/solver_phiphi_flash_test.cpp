// phi-phi flashes of binaries where the first searches find no split: near
// the critical point at 10 MPa (K-values close to 1, the feed of one root)
// and a light gas above its critical temperature beside a liquid that
// hardly evaporates (no bubble point, CalcPFromTEta at low pressure).
// Every answer is checked against the textbook cubic of reference_eos.h:
// the lower convex hull of the binary's Gibbs energy on a fine grid of both
// roots places the two phases, a successive substitution from there
// settles them; nothing of the engine is used. Each feed exact and as
// 32-bit fractions, as the windows keep them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/testsupport/substances.h"
#include "phiphi_binary_state.h"
#include "thermo/eos/eos.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

using namespace thermo;

namespace phiphiflash {

struct Binary {
    const char* name;
    bool pr;
    cubicref::Comp a, b;  // the component of the vapour is b
};

// Critical data as the sample table holds them.
const cubicref::Comp kWater{cubicref::Of(testsupport::kWater)},
    kMethanol{cubicref::Of(testsupport::kMethanol)}, kEthane{cubicref::Of(testsupport::kEthane)},
    kToluene{cubicref::Of(testsupport::kToluene)}, kBenzene{cubicref::Of(testsupport::kBenzene)},
    kCO2{cubicref::Of(testsupport::kCarbonDioxide)},
    kButanone{cubicref::Of(testsupport::kButanone)}, kMethane{cubicref::Of(testsupport::kMethane)},
    kDecane{cubicref::Of(testsupport::kDecane)}, kNitrogen{cubicref::Of(testsupport::kNitrogen)},
    kIsobutane{cubicref::Of(testsupport::kIsobutane)}, kOxygen{cubicref::Of(testsupport::kOxygen)},
    kPropanol2{cubicref::Of(testsupport::kIsopropanol)},
    kPXylene{cubicref::Of(testsupport::kPXylene)}, kPentane{cubicref::Of(testsupport::kPentane)},
    kEther{cubicref::Of(testsupport::kDiethylEther)}, kHeptane{cubicref::Of(testsupport::kHeptane)},
    kOctane{cubicref::Of(testsupport::kOctane)}, kButane{cubicref::Of(testsupport::kButane)};

ThermoState PhiPhi(const Binary& c) { return phiphitest::BinaryState(c.pr, c.a, c.b); }

using phiphitest::ReferenceOf;

struct RefSplit {
    double eta, x2, y2;
    double y1 = 0;  // component 1 in the vapour, kept where it is a trace
};

// Successive substitution of the K-values (start K, the solution's on
// return; cubicref::Substitute): a split when it settles within 200,000
// passes with eta inside (0, 1) and phases apart.
bool Substitution(const cubicref::Mixture& m, double T, double p, double z2, std::vector<double>& K,
                  RefSplit& r) {
    std::vector<double> x, y;
    bool settled = false;
    if (!cubicref::Substitute(m, T, p, {1 - z2, z2}, K, r.eta, x, y, 200000, &settled) || !settled)
        return false;
    r.x2 = x[1] / (x[0] + x[1]);
    r.y2 = y[1] / (y[0] + y[1]);
    r.y1 = y[0] / (y[0] + y[1]);
    return r.eta > 0 && r.eta < 1 && std::fabs(r.y2 - r.x2) > 1e-4;
}

// The hull's trial phases: 60 towards each pure component (down to 1e-12)
// and 3999 between.
const std::vector<double>& HullGrid() {
    static const std::vector<double> grid = [] {
        std::vector<double> w;
        for (int k = 0; k < 60; ++k) w.push_back(std::pow(10.0, -12 + 10.0 * k / 60));
        for (int k = 1; k < 4000; ++k) w.push_back(k / 4000.0);
        for (int k = 59; k >= 0; --k) w.push_back(1 - std::pow(10.0, -12 + 10.0 * k / 60));
        return w;
    }();
    return grid;
}

// The stable state of the feed z2 at T and p: the segment of the lower
// convex hull of g(x2) that holds z2 (cubicref::HullSplit), then
// substitution of the K-values from its ends (the end richer in component 2
// the vapour). False where z2 lies on no segment wider than the grid: one
// phase.
bool RefFlash(const cubicref::Mixture& m, double T, double p, double z2, RefSplit& r,
              std::vector<double>* Kout = nullptr) {
    double x2 = 0, y2 = 0;
    if (!cubicref::HullSplit(m, T, p, z2, HullGrid(), x2, y2)) return false;
    std::vector<double> K{(1 - y2) / (1 - x2), y2 / x2};
    const bool ok = Substitution(m, T, p, z2, K, r);
    if (Kout) *Kout = K;
    return ok;
}

// kg/m3 of the binary x2 at T and p (M1, M2 in kg/kmol) on the root of its
// lower Gibbs energy.
double MassDensity(const cubicref::Mixture& m, double T, double p, double x2, double M1,
                   double M2) {
    const double M[2] = {M1, M2};
    return scanref::MassDensity(m, M, T, p, x2);
}

// The hull's verdict on the feed z2: 0 one phase, 1 a split with a phase
// that is not dense, 2 two dense phases (two liquids: molar volumes below
// twice the co-volume, scanref::LiquidLike).
int HullVerdict(const cubicref::Mixture& m, double T, double p, double z2) {
    double x2 = 0, y2 = 0;
    if (!cubicref::HullSplit(m, T, p, z2, refnum::LinearGrid(4000), x2, y2)) return 0;
    return scanref::LiquidLike(m, T, p, x2) && scanref::LiquidLike(m, T, p, y2) ? 2 : 1;
}

std::vector<std::vector<double>> Feeds(double z1) {
    return phiphitest::ExactAndRounded(z1, 1 - z1);
}

// The pressure between lo and hi where the reference's eta(V) of z2 at T is
// eta: bisection in ln p, each flash by substitution from the K-values of
// the split at lo. NaN where eta(V) does not pass eta between them.
double PressureOfEta(const cubicref::Mixture& m, double T, double z2, double eta, double lo,
                     double hi) {
    RefSplit a, b, r;
    std::vector<double> K;
    if (!RefFlash(m, T, lo, z2, a, &K) || !RefFlash(m, T, hi, z2, b) ||
        !((a.eta - eta) * (b.eta - eta) < 0))
        return NAN;
    for (int it = 0; it < 45; ++it) {
        const double mid = std::sqrt(lo * hi);
        std::vector<double> k = K;
        if (!Substitution(m, T, mid, z2, k, r)) return NAN;
        ((r.eta - eta > 0) == (a.eta - eta > 0) ? lo : hi) = mid;
    }
    return std::sqrt(lo * hi);
}

// The isothermal flash where the feed's trial phases lie too close to it
// (the critical region at 10 MPa) for the first searches. n-Heptane /
// methane just inside the feed's upper bubble point (495.14 K): the phases
// differ by 0.02 in x, the feed lies 1e-7 RT below its plane, and rounding
// in ln K moves eta by 1e-10 from one Newton step to the next.
TEST(PhiPhiFlashBesideCriticalPoint, EtaAsTheHullGivesIt) {
    struct Case {
        Binary sys;
        double z1, p, T;
    };
    const Case cases[] = {
        {{"methanol-ethane SRK", false, kMethanol, kEthane}, 0.5, 10000, 416.933331},
        {{"toluene-ethane SRK", false, kToluene, kEthane}, 0.2, 10000, 398.760938},
        {{"benzene-CO2 SRK", false, kBenzene, kCO2}, 0.05, 10000, 330.675476},
        {{"methanol-ethane PR", true, kMethanol, kEthane}, 0.5, 10000, 416.988037},
        // eta 0.001 just above the bubble point: the stability test's trial
        // is the vapour, and Newton's first step from eta 0.5 with it
        // crossed the trivial solution.
        {{"methanol-ethane SRK", false, kMethanol, kEthane}, 0.5, 10000, 407.7395595},
        {{"methanol-ethane PR", true, kMethanol, kEthane}, 0.5, 10000, 407.960009},
        {{"n-heptane-methane PR", true, kHeptane, kMethane}, 0.5, 10000, 495.08},
        {{"n-heptane-methane PR", true, kHeptane, kMethane}, 0.5, 10000, 495.09},
        {{"n-heptane-methane PR", true, kHeptane, kMethane}, 0.5, 10000, 495.11},
        {{"n-heptane-methane PR", true, kHeptane, kMethane}, 0.5, 10000, 495.125},
    };
    for (const Case& c : cases) {
        ThermoState st = PhiPhi(c.sys);
        const cubicref::Mixture ref = ReferenceOf(st);
        for (const std::vector<double>& z : Feeds(c.z1)) {
            SCOPED_TRACE(std::string(c.sys.name) + " z1 " + std::to_string(z[1]));
            RefSplit r;
            ASSERT_TRUE(RefFlash(ref, c.T, c.p, z[2] / (z[1] + z[2]), r));
            const float e = CalcEtaFromTP(st, c.T, c.p, z);
            EXPECT_NEAR(e, r.eta, 1e-5);
            EXPECT_NEAR(st.work.LiquidComposition[2], r.x2, 1e-5);
            EXPECT_NEAR(st.work.VapourComposition[2], r.y2, 1e-5);
        }
    }
}

// Feeds whose stable split the first iteration misses. Methane / n-hexane
// (PR, kij 0.03), 95 % methane at 2633.24 kPa, a few thousandths of a
// kelvin above the three-phase line: the feed, a liquid rich in methane,
// lies 1.4e-4 RT below its tangent plane and splits into nearly pure
// methane and a liquid of 83 % methane (eta 0.70); the split of the feed
// with the vapour (a metastable liquid beside it) is no answer. The three
// phases differ in g by some 1e-5 RT: the hull on a grid of 2e5 phases
// places the split. Ethane / nitrogen (PR, kij 0.05), 5 % nitrogen at
// 5428.445 kPa, 2 K below the feed's critical point: the phases differ by
// 0.001 in x (narrower than the hull tells) and the feed lies 2e-9 RT below
// its plane; the substitution starts from the phases rounded to 1e-4 of
// thermo/tests/reference/flash_three_phase_and_critical.py (Newton in 40
// digits, eta 0.7000038, 0.7011823, 0.6999968). Each split is checked
// stable on both phases by the tangent-plane scan.
TEST(PhiPhiFlashUnstableFeed, TheStableSplitBesideThreePhaseLineAndCriticalPoint) {
    struct Case {
        const char* name;
        cubicref::Comp a, b;  // b is the lighter component
        double kij, z1, p;
        std::vector<double> Ts;
        double x2, y2;  // the start of the substitution; 0: from the hull
    };
    const Case cases[] = {
        {"n-hexane-methane PR",
         {507.6, 3025, 0.301},
         {190.56, 4599, 0.011},
         0.03,
         0.05,
         2633.24,
         {174.2326, 174.235},
         0,
         0},
        {"ethane-nitrogen PR",
         {305.32, 4872, 0.099},
         {126.2, 3398, 0.037},
         0.05,
         0.95,
         5428.445,
         {302.3378},
         0.0493,
         0.0503},
    };
    std::vector<double> grid;
    for (int k = 1; k < 200000; ++k) grid.push_back(k / 200000.0);
    for (int k = 0; k < 60; ++k) grid.push_back(1 - std::pow(10.0, -12 + 10.0 * k / 60));
    for (const Case& c : cases) {
        ThermoState st = phiphitest::BinaryState(true, c.a, c.b, c.kij);
        const cubicref::Mixture ref = ReferenceOf(st);
        for (const double T : c.Ts) {
            for (const std::vector<double>& z : Feeds(c.z1)) {
                SCOPED_TRACE(std::string(c.name) + " T " + std::to_string(T) + " z1 " +
                             std::to_string(z[1]));
                const double z2 = z[2] / (z[1] + z[2]);
                double x2 = c.x2, y2 = c.y2;
                if (!(x2 > 0)) {
                    ASSERT_TRUE(cubicref::HullSplit(ref, T, c.p, z2, grid, x2, y2));
                }
                std::vector<double> K{(1 - y2) / (1 - x2), y2 / x2};
                RefSplit r;
                ASSERT_TRUE(Substitution(ref, T, c.p, z2, K, r));
                ASSERT_NEAR(r.eta, 0.70, 0.002);
                // The feed unstable, both phases of the split stable.
                const std::vector<double> zr{1 - z2, z2}, xr{1 - r.x2, r.x2}, yr{1 - r.y2, r.y2};
                ASSERT_LT(cubicref::MinTpd(ref, T, c.p, zr, ref.LnPhi(T, c.p, zr, false), grid),
                          -1e-9);
                ASSERT_GT(cubicref::MinTpd(ref, T, c.p, xr, ref.LnPhi(T, c.p, xr, false), grid),
                          -1e-12);
                ASSERT_GT(cubicref::MinTpd(ref, T, c.p, yr, ref.LnPhi(T, c.p, yr, true), grid),
                          -1e-12);
                const float e = CalcEtaFromTP(st, T, c.p, z);
                EXPECT_NEAR(e, r.eta, 1e-6);
                EXPECT_NEAR(st.work.LiquidComposition[2], r.x2, 1e-7);
                EXPECT_NEAR(st.work.VapourComposition[2], r.y2, 1e-7);
            }
        }
    }
}

// Two fluids of one root each beside water's critical point at 10 MPa, 20 %
// p-xylene or n-octane: the vapour is the lighter fluid by mass, in the
// flash and in T(p, eta) alike. Water / p-xylene: the fluid richer in
// p-xylene is the denser (260 against 160 kg/m3), eta(V) rises from 0 at
// 574.6 K to 1 at 578.4 K. Water / n-octane at 528 K: nearly pure liquid
// water (640 kg/m3) under a fluid of 40 % n-octane (400 kg/m3). The
// reference's split from the hull, its phases named by their densities.
TEST(PhiPhiFlashBesideCriticalPoint, TheVapourIsTheLighterFluid) {
    struct Case {
        Binary sys;
        float Mb;  // kg/kmol of component 2
        std::vector<double> Ts, etas;
    };
    const Case cases[] = {
        {{"water-p-xylene PR", true, kWater, kPXylene}, 106.167f, {575, 576, 578}, {0.2, 0.3, 0.7}},
        {{"water-n-octane PR", true, kWater, kOctane}, 114.231f, {528.393494, 540}, {0.7}},
    };
    constexpr double kP = 10000, kZ1 = 0.8;
    for (const Case& c : cases) {
        ThermoState st = PhiPhi(c.sys);
        st.mix.MolarMass = {0.0f, 18.015f, c.Mb};
        const cubicref::Mixture ref = ReferenceOf(st);
        // The reference at T: eta(V) and the phases with the lighter the vapour.
        auto lighterVapour = [&](double T, double z2, RefSplit& r) {
            if (!RefFlash(ref, T, kP, z2, r)) return false;
            if (MassDensity(ref, T, kP, r.y2, 18.015, c.Mb) >
                MassDensity(ref, T, kP, r.x2, 18.015, c.Mb)) {
                std::swap(r.x2, r.y2);
                r.eta = 1 - r.eta;
            }
            return true;
        };
        for (const std::vector<double>& z : Feeds(kZ1)) {
            const double z2 = z[2] / (z[1] + z[2]);
            for (double T : c.Ts) {
                SCOPED_TRACE(std::string(c.sys.name) + " T " + std::to_string(T) + " z1 " +
                             std::to_string(z[1]));
                RefSplit r;
                ASSERT_TRUE(lighterVapour(T, z2, r));
                EXPECT_NEAR(CalcEtaFromTP(st, T, kP, z), r.eta, 1e-5);
                EXPECT_NEAR(st.work.LiquidComposition[2], r.x2, 1e-5);
                EXPECT_NEAR(st.work.VapourComposition[2], r.y2, 1e-5);
            }
            for (double eta : c.etas) {
                SCOPED_TRACE(std::string(c.sys.name) + " eta " + std::to_string(eta) + " z1 " +
                             std::to_string(z[1]));
                double tStart = 0;
                const float T = CalcTFromPEta(st, kP, eta, z, tStart, {});
                ASSERT_GT(T, 0);
                const std::vector<double> x = st.work.LiquidComposition,
                                          y = st.work.VapourComposition;
                RefSplit r;
                ASSERT_TRUE(lighterVapour(T, z2, r)) << "T " << T;
                // eta(V) moves by about 0.25 per K: 1e-5 within the 32-bit T.
                EXPECT_NEAR(r.eta, eta, 1e-5) << "T " << T;
                EXPECT_NEAR(x[2], r.x2, 1e-5);
                EXPECT_NEAR(y[2], r.y2, 1e-5);
            }
        }
    }
}

// The pressure of a given eta(V) at T: any pressure at which the hull puts
// the feed at that eta(V) answers (water / 2-propanol passes 0.5 twice); it
// lies within the bracket of one of the independent roots. Oxygen, nitrogen
// and methane lie far above their critical temperatures: the feed has no
// bubble point.
TEST(PhiPhiPressureAtEta, LightGasWithoutBubblePointAndTwoRoots) {
    struct Case {
        Binary sys;
        double z1, T, eta;
        std::vector<std::pair<double, double>> brackets;  // kPa, each around one root
    };
    const Case cases[] = {
        {{"butanone-methane PR", true, kButanone, kMethane}, 0.5, 202.75206, 0.5, {{5, 20}}},
        {{"n-decane-nitrogen PR", true, kDecane, kNitrogen}, 0.5, 298.249207, 0.5, {{50, 200}}},
        {{"toluene-oxygen PR", true, kToluene, kOxygen}, 0.5, 208.243286, 0.5, {{5, 20}}},
        {{"isobutane-nitrogen PR", true, kIsobutane, kNitrogen}, 0.5, 150.0, 0.5, {{0.5, 20}}},
        {{"water-2-propanol PR", true, kWater, kPropanol2},
         0.8,
         510.461243,
         0.5,
         {{5000, 7000}, {9000, 11000}}},
    };
    for (const Case& c : cases) {
        ThermoState st = PhiPhi(c.sys);
        const cubicref::Mixture ref = ReferenceOf(st);
        for (const std::vector<double>& z : Feeds(c.z1)) {
            SCOPED_TRACE(std::string(c.sys.name) + " z1 " + std::to_string(z[1]));
            const double z2 = z[2] / (z[1] + z[2]);
            // Independent roots: bisection of eta(ln p) - eta in each
            // bracket, the substitution started from the split at its end.
            std::vector<double> roots;
            for (auto [lo, hi] : c.brackets) {
                roots.push_back(PressureOfEta(ref, c.T, z2, c.eta, lo, hi));
                ASSERT_GT(roots.back(), 0) << lo << " " << hi;
            }
            const float p = CalcPFromTEta(st, c.T, c.eta, z);
            ASSERT_GT(p, 0);
            const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
            double nearest = INFINITY;
            for (double r : roots) nearest = std::min(nearest, std::fabs(p / r - 1));
            EXPECT_LT(nearest, 1e-4) << "p " << p;
            RefSplit r;
            ASSERT_TRUE(RefFlash(ref, c.T, p, z2, r));
            EXPECT_NEAR(r.eta, c.eta, 1e-6);
            EXPECT_NEAR(x[2], r.x2, 1e-5);
            EXPECT_NEAR(y[2], r.y2, 1e-5);
        }
    }
}

// The pressure of eta(V) 0.5 at the temperature T(p, 0.5) gave, and the
// split there. Water under methane or nitrogen at 1 kPa, far above the
// gas's critical temperature for water, far below it for the gas: nearly
// pure liquid water (the gas dissolved at 1e-16 .. 1e-20) under a vapour
// whose water is a trace of the same order; eta(V) is the feed's 0.5 to
// 1e-15 from 1e-3 kPa up to where the gas condenses, so any pressure of
// that range answers, its split the reference's there, traces included.
// Water / p-xylene at 10 MPa beside the critical point: two fluids of one
// root each, eta(V) from 0 to 1 within 9,870 .. 10,230 kPa; the pressure is
// the independent root, the vapour the lighter fluid by mass (there the
// one poorer in p-xylene, with the larger molar volume). Water / ethyl
// acetate at 124 MPa, 40 K above the acetate's critical point: two dense
// fluids that never merge on compression, the one of 99 % water the
// lighter by mass, of which the feed holds half.
TEST(PhiPhiPressureAtEta, WaterUnderAGasAndBesideTheCriticalPoint) {
    struct Case {
        Binary sys;
        float Mb;                        // kg/kmol of component 2
        double z1, T, p;                 // p: that of T(p, 0.5)
        std::pair<double, double> root;  // kPa, a bracket of the root; none where flat
    };
    const Case cases[] = {
        {{"water-methane PR", true, kWater, kMethane}, 16.043f, 0.5, 107.485703, 1, {0, 0}},
        {{"water-nitrogen PR", true, kWater, kNitrogen}, 28.014f, 0.5, 100.597862, 1, {0, 0}},
        {{"water-methane SRK", false, kWater, kMethane}, 16.043f, 0.5, 109.074944, 1, {0, 0}},
        {{"water-p-xylene PR", true, kWater, kPXylene},
         106.167f,
         0.8,
         577.023132,
         10000,
         {9900, 10200}},
        {{"water-ethyl acetate PR", true, kWater, {523.3, 3880, 0.366}},
         88.106f,
         0.8,
         562.5,
         123503.140625,
         {115000, 130000}},
    };
    for (const Case& c : cases) {
        ThermoState st = PhiPhi(c.sys);
        st.mix.MolarMass = {0.0f, 18.015f, c.Mb};
        const cubicref::Mixture ref = ReferenceOf(st);
        for (const std::vector<double>& z : Feeds(c.z1)) {
            SCOPED_TRACE(std::string(c.sys.name) + " z1 " + std::to_string(z[1]));
            const double z2 = z[2] / (z[1] + z[2]);
            RefSplit r;
            ASSERT_TRUE(RefFlash(ref, c.T, c.p, z2, r));
            ASSERT_NEAR(r.eta, 0.5, 1e-5);
            const float p = CalcPFromTEta(st, c.T, 0.5, z);
            ASSERT_GT(p, 0);
            const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
            ASSERT_TRUE(RefFlash(ref, c.T, p, z2, r)) << "p " << p;
            // The reference calls the phase richer in component 2 the vapour;
            // the engine's vapour is the lighter by mass.
            const bool richerDenser = MassDensity(ref, c.T, p, r.y2, 18.015, c.Mb) >
                                      MassDensity(ref, c.T, p, r.x2, 18.015, c.Mb);
            EXPECT_NEAR(r.eta, 0.5, 1e-5) << "p " << p;
            EXPECT_NEAR(x[2], richerDenser ? r.y2 : r.x2, 1e-5);
            EXPECT_NEAR(y[2], richerDenser ? r.x2 : r.y2, 1e-5);
            if (c.root.first > 0) {
                const double root = PressureOfEta(ref, c.T, z2, 0.5, c.root.first, c.root.second);
                ASSERT_GT(root, 0);
                EXPECT_NEAR(p / root, 1, 1e-6);
            } else {
                // The traces: the gas in the liquid, water in the vapour.
                EXPECT_NEAR(x[2] / r.x2, 1, 1e-4);
                EXPECT_NEAR(y[1] / r.y1, 1, 1e-4) << y[1] << " " << r.y1;
            }
        }
    }
}

// Water with n-octane or n-decane, 5 % of the alkane, at the temperature
// where the hull gives eta(V) 0.5 at 10 MPa (T(p, 0.5) of the feed, 75 K
// below water's critical point). Each fluid of the split has one root above
// about 15 MPa, where the flash calls the lighter, alkane-rich one the
// "liquid"; at 10 MPa the water-rich liquid has three roots and is on its
// smallest, the alkane-rich fluid the vapour. The pressure of eta(V) 0.5
// is the independent root near 10 MPa (eta(V) of the hull falls from 1 at
// 9.3 MPa through 0.5 there), its vapour the lighter phase by mass (the
// densities of the reference's roots).
TEST(PhiPhiPressureAtEta, BesideWatersCriticalPointTheVapourIsTheLighterFluid) {
    struct Case {
        Binary sys;
        float Mb;  // kg/kmol of the alkane
        double T;
    };
    const Case cases[] = {
        {{"water-n-octane PR", true, kWater, kOctane}, 114.231f, 572.168762},
        {{"water-n-decane PR", true, kWater, kDecane}, 142.285f, 573.149475},
        {{"water-n-decane SRK", false, kWater, kDecane}, 142.285f, 572.720947},
    };
    constexpr double kEta = 0.5, kP = 10000, kLo = 9900, kHi = 10100;
    for (const Case& c : cases) {
        ThermoState st = PhiPhi(c.sys);
        st.mix.MolarMass = {0.0f, 18.015f, c.Mb};
        const cubicref::Mixture ref = ReferenceOf(st);
        for (const std::vector<double>& z : Feeds(0.95)) {
            SCOPED_TRACE(std::string(c.sys.name) + " z1 " + std::to_string(z[1]));
            const double z2 = z[2] / (z[1] + z[2]);
            RefSplit r;
            ASSERT_TRUE(RefFlash(ref, c.T, kP, z2, r));
            ASSERT_NEAR(r.eta, kEta, 1e-5);
            // The independent root: bisection of eta(V) in ln p.
            const double root = PressureOfEta(ref, c.T, z2, kEta, kLo, kHi);
            ASSERT_GT(root, 0);
            const float p = CalcPFromTEta(st, c.T, kEta, z);
            ASSERT_GT(p, 0);
            EXPECT_NEAR(p / root, 1, 1e-6) << "p " << p << " root " << root;
            const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
            ASSERT_TRUE(RefFlash(ref, c.T, p, z2, r)) << "p " << p;
            EXPECT_NEAR(r.eta, kEta, 1e-5);
            // The reference's vapour (richer in the alkane) is the lighter.
            ASSERT_LT(MassDensity(ref, c.T, p, r.y2, 18.015, c.Mb),
                      MassDensity(ref, c.T, p, r.x2, 18.015, c.Mb));
            EXPECT_NEAR(x[2], r.x2, 1e-5);
            EXPECT_NEAR(y[2], r.y2, 1e-5);
        }
    }
}

// A feed inside the equation's liquid gap where no vapour forms (water /
// toluene at kij 0, 101.325 kPa, below the three-phase temperature; n-decane
// / oxygen at 10 MPa below both critical temperatures; nitrogen / n-butane
// some 250 kPa above the three-phase pressure, where the iteration's split
// of a liquid inside the gap and a vapour that condenses stands no check)
// is in the gap, as the gamma-phi concept says; at 1 kPa water / toluene is
// a vapour, one phase.
TEST(PhiPhiFlashLiquidGap, FeedBetweenTwoLiquidsIsInTheGap) {
    struct Case {
        Binary sys;
        double z1, p, T;
        int verdict;  // of the hull, as HullVerdict
        double kij = 0;
    };
    const Binary n2nC4{"nitrogen-n-butane PR", true, {126.2, 3398, 0.037}, {425.12, 3796, 0.2}};
    const Binary waterToluene{"water-toluene PR", true, kWater, kToluene};
    const Case cases[] = {
        {waterToluene, 0.5, 101.325, 296, 2},
        {waterToluene, 0.5, 101.325, 300, 2},
        {waterToluene, 0.5, 1, 300, 0},
        // Below the critical temperature of both, at 10 MPa: the shallow
        // gap (a tangent-plane distance of 1e-3) of two dense liquids.
        {{"n-decane-oxygen SRK", false, kDecane, kOxygen}, 0.05, 10000, 132.282227, 2},
        // There, too, the split the pressure of eta(V) 0.5 would take is one
        // of two dense liquids; at lower pressures the liquid splits.
        {{"p-xylene-oxygen SRK", false, kPXylene, kOxygen}, 0.2, 10000, 130.941635, 2},
        {n2nC4, 0.95, 967.7, 98.526, 2, 0.08},
        {n2nC4, 0.95, 966.7, 98.536, 2, 0.08},
        {n2nC4, 0.95, 966.7, 98.516, 2, 0.08},
    };
    for (const Case& c : cases) {
        ThermoState st = phiphitest::BinaryState(c.sys.pr, c.sys.a, c.sys.b, c.kij);
        const cubicref::Mixture ref = ReferenceOf(st);
        for (const std::vector<double>& z : Feeds(c.z1)) {
            SCOPED_TRACE(std::string(c.sys.name) + " p " + std::to_string(c.p) + " T " +
                         std::to_string(c.T) + " z1 " + std::to_string(z[1]));
            ASSERT_EQ(HullVerdict(ref, c.T, c.p, z[2] / (z[1] + z[2])), c.verdict);
            EXPECT_EQ(CalcEtaFromTP(st, c.T, c.p, z), c.verdict == 2 ? kFeedInMiscibilityGap : -1);
            if (c.verdict == 2) {
                EXPECT_EQ(CalcPFromTEta(st, c.T, 0.5, z), kFeedInMiscibilityGap);
            }
        }
    }
}

// Feeds that split into two dense fluids. Where both are liquids below
// every critical temperature, the flash says "in the gap": nitrogen /
// n-butane at 98.5 K and 72.7 K, CO2 / n-hexadecane at 167 K (its CO2-rich
// liquid holds 6e-10 of n-C16); the split was found, and refused for the
// other liquid of the pair, -1. Where one of them is a fluid of one root
// above twice its co-volume (CO2 / n-hexadecane at 289.5 K: 755 kg/m3 of
// nearly pure CO2 beside 695 kg/m3 with 27 % n-C16), the split, the lighter
// by mass named the vapour; "in the gap" came from a metastable split whose
// liquid splits. Methane / n-hexane, 95 % methane at 209.73 K and 11,878
// kPa: SRK splits into two dense fluids, PR (kij 0.03) does not split.
// The reference: the hull of g on the fine grid, the split settled by
// substitution from its ends (RefFlash), both phases stable on the grid.
TEST(PhiPhiFlashLiquidGap, TwoDenseFluidsAsTheHullGivesThem) {
    struct Case {
        const char* name;
        bool pr;
        cubicref::Comp a, b;  // a the lighter component
        double kij, Ma, Mb, z1, T, p;
        int verdict;  // of the hull: 0 one phase, 1 a split, 2 two liquids
    };
    const cubicref::Comp n2{126.2, 3398, 0.037}, nc4{425.12, 3796, 0.2},
        co2{304.12, 7374, 0.225}, nc16{723.0, 1400, 0.718}, c1{190.56, 4599, 0.011},
        nc6{507.6, 3025, 0.301};
    const Case cases[] = {
        {"N2/nC4 PR", true, n2, nc4, 0.08, 28.013, 58.12, 0.95, 98.526243, 967.681, 2},
        {"N2/nC4 SRK", false, n2, nc4, 0.08, 28.013, 58.12, 0.8, 72.667671, 189.8976, 2},
        {"CO2/nC16 PR", true, co2, nc16, 0.1, 44.01, 226.44, 0.8, 167.149129, 81.8743, 2},
        {"CO2/nC16 PR", true, co2, nc16, 0.1, 44.01, 226.44, 0.95, 289.493414, 5481.0105, 1},
        {"C1/nC6 SRK", false, c1, nc6, 0.03, 16.043, 86.18, 0.95, 209.73, 11878, 1},
        {"C1/nC6 PR", true, c1, nc6, 0.03, 16.043, 86.18, 0.95, 209.73, 11878, 0},
    };
    for (const Case& c : cases) {
        ThermoState st = phiphitest::BinaryState(c.pr, c.a, c.b, c.kij);
        st.mix.MolarMass = {0.0f, static_cast<float>(c.Ma), static_cast<float>(c.Mb)};
        const cubicref::Mixture ref = ReferenceOf(st);
        for (const std::vector<double>& z : Feeds(c.z1)) {
            SCOPED_TRACE(std::string(c.name) + " T " + std::to_string(c.T) + " z1 " +
                         std::to_string(z[1]));
            const double z2 = z[2] / (z[1] + z[2]);
            // (A segment of the hull whose settled ends leave the feed
            // outside: one phase, as methane / n-hexane PR.)
            RefSplit r;
            int verdict = 0;
            if (RefFlash(ref, c.T, c.p, z2, r))
                verdict = scanref::LiquidLike(ref, c.T, c.p, r.x2) &&
                                  scanref::LiquidLike(ref, c.T, c.p, r.y2) && c.T < c.a.Tc &&
                                  c.T < c.b.Tc
                              ? 2
                              : 1;
            ASSERT_EQ(verdict, c.verdict);
            const float e = CalcEtaFromTP(st, c.T, c.p, z);
            if (verdict != 1) {
                EXPECT_EQ(e, verdict == 2 ? kFeedInMiscibilityGap : -1);
                continue;
            }
            for (double w2 : {r.x2, r.y2}) {
                const std::vector<double> w{1 - w2, w2};
                ASSERT_GT(cubicref::MinTpd(ref, c.T, c.p, w, scanref::LowerGibbs(ref, c.T, c.p, w2),
                                           HullGrid()),
                          -1e-12);
            }
            if (MassDensity(ref, c.T, c.p, r.y2, c.Ma, c.Mb) >
                MassDensity(ref, c.T, c.p, r.x2, c.Ma, c.Mb)) {
                std::swap(r.x2, r.y2);
                r.eta = 1 - r.eta;
            }
            EXPECT_NEAR(e, r.eta, 1e-5);
            EXPECT_NEAR(st.work.LiquidComposition[2], r.x2, 1e-5);
            EXPECT_NEAR(st.work.VapourComposition[2], r.y2, 1e-5);
        }
    }
}

// The temperature of eta(V) 0.5 at p for a heavy liquid with a light gas
// at high pressure. With nitrogen, eta(V) stays below 0.5 over most of the
// two-phase range and passes it only a few kelvin below the dew point,
// where the searches from the bubble point do not reach: the hull at the T
// returned gives 0.5 and the same phases. With methane (and nitrogen at
// other feeds) eta(V) never reaches 0.5 at 10 MPa: it rises from the bubble
// point, turns and falls back to 0 where the feed meets its critical point,
// so there is no answer (the hull over the whole two-phase range, from one
// phase below it to one phase above).
TEST(PhiPhiTemperatureAtEta, HeavyLiquidWithLightGasAtHighPressure) {
    struct Case {
        Binary sys;
        double z1, p;
        double lo, hi;  // K: one phase at both ends (cases without an answer)
    };
    const Case cases[] = {
        {{"n-decane-nitrogen PR", true, kDecane, kNitrogen}, 0.7, 5000, 0, 0},
        {{"n-decane-nitrogen PR", true, kDecane, kNitrogen}, 0.4, 15000, 0, 0},
        {{"n-decane-methane PR", true, kDecane, kMethane}, 0.5, 10000, 260, 580},
        {{"diethyl ether-nitrogen PR", true, kEther, kNitrogen}, 0.8, 10000, 190, 405},
        {{"n-pentane-nitrogen PR", true, kPentane, kNitrogen}, 0.8, 10000, 235, 375},
    };
    for (const Case& c : cases) {
        ThermoState st = PhiPhi(c.sys);
        const cubicref::Mixture ref = ReferenceOf(st);
        const bool answers = c.hi == 0;
        if (!answers) {
            SCOPED_TRACE(std::string(c.sys.name) + " z1 " + std::to_string(c.z1));
            RefSplit r;
            EXPECT_FALSE(RefFlash(ref, c.lo, c.p, 1 - c.z1, r));
            EXPECT_FALSE(RefFlash(ref, c.hi, c.p, 1 - c.z1, r));
            double most = 0;
            int splits = 0;
            for (double T = c.lo; T <= c.hi; T += 5) {
                if (!RefFlash(ref, T, c.p, 1 - c.z1, r)) continue;
                ++splits;
                most = std::max(most, r.eta);
            }
            EXPECT_GT(splits, 10);
            EXPECT_LT(most, 0.45);
        }
        for (const std::vector<double>& z : Feeds(c.z1)) {
            SCOPED_TRACE(std::string(c.sys.name) + " z1 " + std::to_string(z[1]));
            const std::vector<double> none;
            double ts = 0;
            const float T = CalcTFromPEta(st, c.p, 0.5, z, ts, none);
            if (!answers) {
                EXPECT_EQ(T, 0);
                continue;
            }
            ASSERT_GT(T, 0);
            const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
            RefSplit r;
            ASSERT_TRUE(RefFlash(ref, T, c.p, z[2] / (z[1] + z[2]), r)) << "T " << T;
            EXPECT_NEAR(r.eta, 0.5, 1e-5) << "T " << T;
            EXPECT_NEAR(x[2], r.x2, 1e-5);
            EXPECT_NEAR(y[2], r.y2, 1e-5);
        }
    }
}

// A light gas dissolved in a heavy liquid at 10 MPa, the feed beside its
// critical composition: eta(V) rises from the bubble point, turns below 0.5
// and falls back to 0 at the upper edge of the two-phase range, where the
// feed, cooled from one phase, forms a lighter phase (it boils). There is
// no dew point, and no temperature of eta(V) 0.5. A few tenths of a kelvin
// below that edge the saturation equations collapse onto the feed (the
// feed at its own stability limit, a "liquid" 6e-5 from it): no dew point
// either, the hull splits the feed there at eta(V) near 0.2.
TEST(PhiPhiTemperatureAtEta, NoDewPointWhereTheFeedBoilsAtTheUpperEdge) {
    const cubicref::Comp kHeptane{cubicref::Of(testsupport::kHeptane)};
    struct Case {
        Binary sys;
        double lo, hi;  // K: the hull's two-phase range lies within
    };
    const Case cases[] = {
        {{"n-heptane-methane PR", true, kHeptane, kMethane}, 265, 500},
        {{"n-heptane-methane SRK", false, kHeptane, kMethane}, 260, 505},
        {{"n-decane-oxygen PR", true, kDecane, kOxygen}, 195, 595},
    };
    const double p = 10000, z1 = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sys.name);
        ThermoState st = PhiPhi(c.sys);
        const cubicref::Mixture ref = ReferenceOf(st);
        RefSplit r;
        ASSERT_FALSE(RefFlash(ref, c.lo, p, 1 - z1, r));
        ASSERT_FALSE(RefFlash(ref, c.hi, p, 1 - z1, r));
        // The hull's upper edge, to 5 mK, and the largest eta(V) below it.
        double most = 0, top = 0;
        for (double T = c.lo; T <= c.hi; T += 5)
            if (RefFlash(ref, T, p, 1 - z1, r)) most = std::max(most, r.eta), top = T;
        ASSERT_GT(top, 0);
        for (double step : {0.5, 0.1}) {
            const double from = top;
            for (double T = from; T <= from + 10 * step; T += step)
                if (RefFlash(ref, T, p, 1 - z1, r)) most = std::max(most, r.eta), top = T;
        }
        double edgeEta = 0, edge = top;
        for (double T = top; T <= top + 0.1; T += 0.005) {
            if (!RefFlash(ref, T, p, 1 - z1, r)) break;
            most = std::max(most, r.eta);
            edgeEta = r.eta, edge = T;
            // The phase richer in the gas is the one that forms there.
            EXPECT_LT(r.x2, 1 - z1 + 1e-12);
        }
        EXPECT_LT(edgeEta, 0.1) << "edge " << edge;
        EXPECT_LT(most, 0.45);
        // One phase from the edge to 5 K above it.
        for (double T = edge + 0.01; T <= edge + 5; T += 1)
            EXPECT_FALSE(RefFlash(ref, T, p, 1 - z1, r)) << "T " << T;
        for (const std::vector<double>& z : Feeds(z1)) {
            SCOPED_TRACE("z1 " + std::to_string(z[1]));
            const std::vector<double> none;
            double ts = 0;
            EXPECT_EQ(CalcTFromPEta(st, p, 1, z, ts, none), 0);
            ts = 0;
            EXPECT_EQ(CalcTFromPEta(st, p, 0.5, z, ts, none), 0);
        }
    }
}

// The pressure of eta(V) where it turns back along the isotherm: nitrogen /
// n-butane (PR, kij 0.08), z1 0.8 at 241.61 K. From the bubble point near
// 78 MPa eta(V) rises as p falls, to a top near 0.34 some 10 MPa lower, and
// falls again. The reference's top: golden section of its flash over ln p.
// Just below the top a pressure answers at which the reference flash gives
// that eta(V); just above it none does.
TEST(PhiPhiPressureAtEta, EtaTurnsBackAlongTheIsotherm) {
    constexpr double kT = 241.61;
    for (const std::vector<double>& z : Feeds(0.8)) {
        SCOPED_TRACE("z1 " + std::to_string(z[1]));
        ThermoState st = phiphitest::BinaryState(true, kNitrogen, kButane, 0.08);
        const cubicref::Mixture ref = ReferenceOf(st);
        const double z2 = z[2] / (z[1] + z[2]);
        auto eta = [&](double lnp) {
            RefSplit r;
            return RefFlash(ref, kT, std::exp(lnp), z2, r) ? r.eta : NAN;
        };
        const double g = (std::sqrt(5.0) - 1) / 2;
        double a = std::log(55000.0), b = std::log(76000.0);
        double c = b - g * (b - a), d = a + g * (b - a), ec = eta(c), ed = eta(d);
        for (int it = 0; it < 40; ++it) {
            ASSERT_TRUE(std::isfinite(ec) && std::isfinite(ed))
                << std::exp(c) << " " << std::exp(d);
            if (ec > ed) {
                b = d, d = c, ed = ec;
                c = b - g * (b - a);
                ec = eta(c);
            } else {
                a = c, c = d, ec = ed;
                d = a + g * (b - a);
                ed = eta(d);
            }
        }
        const double top = std::max(ec, ed), pTop = std::exp(0.5 * (a + b));
        // (A top inside the bracket, not at its ends.)
        ASSERT_LT(eta(std::log(55000.0)), top - 1e-3);
        ASSERT_LT(eta(std::log(76000.0)), top - 1e-3);
        ASSERT_NEAR(top, 0.34, 0.01);
        ASSERT_NEAR(pTop, 68000, 3000);
        EXPECT_EQ(CalcPFromTEta(st, kT, top + 1e-4, z), 0);
        const float p = CalcPFromTEta(st, kT, top - 1e-4, z);
        ASSERT_GT(p, 0);
        RefSplit r;
        ASSERT_TRUE(RefFlash(ref, kT, p, z2, r)) << "p " << p;
        // eta(V) moves little with p here: 1e-6 within the 32-bit p.
        EXPECT_NEAR(r.eta, top - 1e-4, 1e-6) << "p " << p;
    }
}

// Methane / n-octane at 76.224 K, 0.4 times methane's critical temperature:
// octane's vapour pressure is near 1e-25 kPa, where the vapour's volume is
// some 1e27 times its co-volume. The split of eta(V) 0.5, 0.9 and 1 of a
// feed of 5 % methane lies there: a liquid of octane with 1e-27 methane
// under a vapour of 5 % methane. Reference: the same cubic (PR, classical
// rule, kij 0.04, the critical data in 32 bits) solved in 40-digit
// arithmetic, fugacities equal, the balance closed.
TEST(PhiPhiPressureAtEta, FarBelowTheVapourPressureOfTheHeavyComponent) {
    ThermoState st = phiphitest::BinaryState(true, kMethane, kOctane, 0.04);
    const struct {
        double eta, p;  // kPa
    } cases[] = {{0.5, 1.05616350e-25}, {0.9, 1.00646169e-25}, {1.0, 1.00057595e-25}};
    for (const std::vector<double>& z : Feeds(0.05))
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "z1 " << z[1] << " eta " << c.eta);
            const float p = CalcPFromTEta(st, 76.224, c.eta, z);
            EXPECT_NEAR(p / c.p, 1, 1e-6);
            EXPECT_LT(st.work.LiquidComposition[1], 1e-20);
            EXPECT_NEAR(st.work.VapourComposition[1], 0.05 / c.eta, 1e-6);
        }
}

}  // namespace phiphiflash
