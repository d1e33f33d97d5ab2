// Bubble pressures of water (1) / p-xylene (2) under PR and SRK (kij 0,
// critical data of the sample databank) between 550 and 580 K. There a
// liquid of about 45 to 90 % water has one volume root at every pressure:
// compressed, it first reaches its dew point as the less dense phase (the
// incipient phase the denser and poorer in water), is two-phase above it,
// and reaches its bubble point as the denser phase (the vapour the richer in
// water). Reference: Newton on the equilibrium of the textbook cubic
// (reference_eos.h), followed in x1 from a liquid of 0.1 % water; each
// point with the liquid the denser phase and both phases stable (a
// tangent-plane grid on the root of lower Gibbs energy). Exact and 32-bit
// liquids.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/testsupport/substances.h"
#include "phiphi_binary_state.h"
#include "thermo/eos/eos.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

using namespace thermo;

namespace waterxylene {

// Critical data of the sample databank (32-bit, as the engine holds them).
const cubicref::Comp kWater{cubicref::Stored(testsupport::kWater)},
    kXylene{cubicref::Stored(testsupport::kPXylene)};

cubicref::Mixture Reference(bool pr) { return cubicref::Binary(pr, kWater, kXylene); }

// The bubble point of the liquid x at T from p and the vapour y (0-based),
// both the point's on return (cubicref::BubbleNewton).
bool BubbleNewton(const cubicref::Mixture& m, double T, const std::vector<double>& x, double& p,
                  std::vector<double>& y) {
    double lnK[2] = {std::log(y[0] / x[0]), std::log(y[1] / x[1])};
    if (!cubicref::BubbleNewton(m, x, false, T, p, lnK)) return false;
    const double s = x[0] * std::exp(lnK[0]) + x[1] * std::exp(lnK[1]);
    y = {x[0] * std::exp(lnK[0]) / s, x[1] * std::exp(lnK[1]) / s};
    return true;
}

// Bubble pressure of the liquid x1 / 1 - x1, followed along the curve from
// x1 = 0.001 (Wilson's estimate there) in steps of 0.001; 0 where the way
// ends (the phases fall together or jump). y1 is the vapour's.
double ReferenceBubbleP(const cubicref::Mixture& m, double T, double x1, double& y1) {
    auto wilson = [&](const cubicref::Comp& c) {
        return c.pc * std::exp(5.373 * (1 + c.omega) * (1 - c.Tc / T));
    };
    double t = 0.001, p = (1 - t) * wilson(kXylene) + t * wilson(kWater);
    std::vector<double> y = {t * wilson(kWater) / p, 0};
    y[1] = 1 - y[0];
    for (;;) {
        double q = p;
        std::vector<double> yt = y;
        if (!BubbleNewton(m, T, {t, 1 - t}, q, yt) || !(std::fabs(yt[0] - t) > 1e-4) ||
            !(std::fabs(std::log(q / p)) < 0.05))
            return 0;
        p = q;
        y = yt;
        if (t == x1) break;
        t = std::min(x1, t + 0.001);
    }
    y1 = y[0];
    return p;
}

// Smallest tangent-plane distance of the linear grid of trial phases from
// the phase w1 on its own root (vapour: the largest); trial (where given)
// gets the trial phase's w1 of the smallest distance.
double MinTpd(const cubicref::Mixture& m, double T, double p, double w1, bool vapour,
              double* trial = nullptr, int grid = 2000) {
    const std::vector<double> w{w1, 1 - w1};
    double at = 0;
    const double d =
        cubicref::MinTpd(m, T, p, w, m.LnPhi(T, p, w, vapour), refnum::LinearGrid(grid), &at);
    if (trial) *trial = 1 - at;
    return d;
}

// Where the liquid x1 at T, decompressed from top (where it is stable),
// first turns unstable (steps of 0.2 % on a coarse grid of trial phases,
// then bisection in ln p on the fine one), put right by Newton from the
// grid's trial phase: its bubble point, the liquid stable just above. 0
// when there is none above 4 MPa.
double BubblePFromAbove(const cubicref::Mixture& m, double T, double x1, double& y1,
                        double top = 15000) {
    double above = top, below = 0, w = 0;
    if (MinTpd(m, T, top, x1, false) < -1e-9) return 0;
    for (double q = above; q > 4000; q *= 0.998) {
        if (MinTpd(m, T, q, x1, false, &w, 400) < -1e-9) {
            below = q;
            break;
        }
        above = q;
    }
    if (!(below > 0)) return 0;
    for (int it = 0; it < 30; ++it) {
        const double q = std::sqrt(above * below);
        double t = 0;
        if (MinTpd(m, T, q, x1, false, &t) < -1e-9) {
            below = q;
            w = t;
        } else {
            above = q;
        }
    }
    double p = above;
    std::vector<double> y = {w, 1 - w};
    if (!BubbleNewton(m, T, {x1, 1 - x1}, p, y) || !(std::fabs(y[0] - x1) > 1e-3) ||
        !(std::fabs(p / above - 1) < 1e-3))
        return 0;
    y1 = y[0];
    return p;
}

// A row of the liquid tables: equation (PR or SRK), T and x1.
struct Row {
    bool pr;
    double T, x1;
};

// The liquid of a row as the engine gets it (exact or 32-bit) and its
// reference bubble point: x1 normalised, pressure and y1.
struct RowPoint {
    std::vector<double> x;
    double x1 = 0, pb = 0, y1 = 0;
};

// f(row, reference mixture, point) for each row, exact and 32-bit.
template <class F>
void ForEachRow(const std::vector<Row>& rows, F f) {
    for (const Row& c : rows) {
        const cubicref::Mixture m = Reference(c.pr);
        for (bool f32 : {false, true}) {
            SCOPED_TRACE(testing::Message() << (c.pr ? "PR " : "SRK ") << c.T << " K, x1 " << c.x1
                                            << (f32 ? " (32-bit)" : ""));
            RowPoint r;
            r.x = phiphitest::ExactAndRounded(c.x1, 1 - c.x1)[f32];
            // The engine takes the liquid normalised.
            r.x1 = r.x[1] / (r.x[1] + r.x[2]);
            r.pb = ReferenceBubbleP(m, c.T, r.x1, r.y1);
            // (Beside the liquid's critical point the way along x1 may end
            // before it.)
            if (!(r.pb > 0)) r.pb = BubblePFromAbove(m, c.T, r.x1, r.y1);
            ASSERT_GT(r.pb, 0);
            f(c, m, r);
        }
    }
}

// Normalised y1 of the vapour the solver left.
double Y1(const ThermoState& st) {
    const std::vector<double>& v = st.work.VapourComposition;
    return v[1] / (v[1] + v[2]);
}

// The engine's bubble pressure of the liquid x at T from the start pressure:
// pb and the vapour's y1 to tol (relative in p), the liquid the denser.
void ExpectBubbleP(bool pr, double T, const std::vector<double>& x, double start, double pb,
                   double y1, double tol) {
    ThermoState st = phiphitest::BinaryState(pr, kWater, kXylene);
    double VL = 0, VV = 0;
    EXPECT_NEAR(BubblePointP(st, T, x, start, std::vector<double>(3, 0.0), st.work.Gamma,
                             st.work.VapourCorr, st.work.KValues, VL, VV),
                pb, tol * pb);
    EXPECT_NEAR(Y1(st), y1, tol);
    EXPECT_LT(VL, VV);
}

// The engine's bubble temperature of the liquid x at p: T to 1e-6 relative,
// the vapour's y1 to 1e-6, the liquid the denser.
void ExpectBubbleT(bool pr, double p, const std::vector<double>& x, double T, double y1) {
    ThermoState st = phiphitest::BinaryState(pr, kWater, kXylene);
    double t = 0, VL = 0, VV = 0;
    short warn = 0;
    EXPECT_NEAR(BubblePointT(st, p, x, t, std::vector<double>(3, 0.0), warn, st.work.KValues, VL,
                             VV),
                T, 1e-6 * T);
    EXPECT_NEAR(Y1(st), y1, 1e-6);
    EXPECT_LT(VL, VV);
}

// Every liquid of the table has a bubble point; before, all of them gave 0
// (the substitutions fell onto the phases swapped, the way from pure water
// met the gap of two water-rich liquids), from every start.
TEST(PhiPhiBubble, WaterXyleneLiquidsWithOneRoot) {
    const std::vector<Row> rows = {
        {true, 577.6, 0.54}, {true, 577.6, 0.70}, {true, 577.6, 0.78},  {true, 577.6, 0.80},
        {true, 577.6, 0.81}, {true, 577.6, 0.83}, {true, 577.6, 0.85},  {true, 560, 0.60},
        {true, 560, 0.80},   {false, 570, 0.50},  {false, 570, 0.65},   {false, 570, 0.80},
        {false, 570, 0.85},  {false, 550, 0.63},  {false, 550, 0.77},
    };
    ForEachRow(rows, [](const Row& c, const cubicref::Mixture& m, const RowPoint& r) {
        const double x1 = r.x1, pb = r.pb, y1 = r.y1;
        double zl = 0, zv = 0;
        m.LnPhi(c.T, pb, {x1, 1 - x1}, false, &zl);
        m.LnPhi(c.T, pb, {y1, 1 - y1}, true, &zv);
        ASSERT_LT(zl, zv);   // the liquid the denser phase
        ASSERT_GT(y1, x1);   // the vapour the richer in water
        ASSERT_GT(MinTpd(m, c.T, pb, x1, false), -1e-9);
        ASSERT_GT(MinTpd(m, c.T, pb, y1, true), -1e-9);
        // From the solver's own start and from starts on either side.
        for (double start : {0.0, 0.97 * pb, 1.03 * pb}) {
            SCOPED_TRACE(start);
            ExpectBubbleP(c.pr, c.T, r.x, start, pb, y1, 1e-7);
        }
    });
}

// A split of two phases with one root each, as the flash at 10 MPa gives
// it: the phase of more water is the less dense one, so that it has its
// bubble point higher up, not at the split's pressure (there it is the
// vapour of the split). Given the split's pressure and its other phase as
// the start, the bubble pressure is still its own; the denser phase boils
// at the split's pressure with the other as its vapour. Before, the first
// gave 0 (PR) from that start.
TEST(PhiPhiBubble, WaterXyleneTheLighterPhaseOfASplitBoilsHigher) {
    struct Case {
        bool pr;
        double T, x1;  // the denser phase of the split
    };
    for (const Case& c : {Case{true, 577.6, 0.78}, Case{false, 581.27, 0.77}}) {
        SCOPED_TRACE(testing::Message() << (c.pr ? "PR " : "SRK ") << c.T << " K");
        const cubicref::Mixture m = Reference(c.pr);
        double v1 = 0;
        const double ps = ReferenceBubbleP(m, c.T, c.x1, v1);
        ASSERT_GT(ps, 0);
        double zl = 0, zv = 0;
        m.LnPhi(c.T, ps, {c.x1, 1 - c.x1}, false, &zl);
        m.LnPhi(c.T, ps, {v1, 1 - v1}, true, &zv);
        ASSERT_LT(zl, zv);
        // The lighter phase as a liquid: its bubble point, higher up.
        double y1 = 0;
        const double pv = ReferenceBubbleP(m, c.T, v1, y1);
        ASSERT_GT(pv, 1.01 * ps);
        ASSERT_GT(MinTpd(m, c.T, pv, v1, false), -1e-9);
        ASSERT_GT(MinTpd(m, c.T, pv, y1, true), -1e-9);

        ThermoState st = phiphitest::BinaryState(c.pr, kWater, kXylene);
        double VL = 0, VV = 0;
        const std::vector<double> dense = {0, c.x1, 1 - c.x1}, light = {0, v1, 1 - v1};
        EXPECT_NEAR(BubblePointP(st, c.T, light, ps, dense, st.work.Gamma, st.work.VapourCorr,
                                 st.work.KValues, VL, VV),
                    pv, 1e-7 * pv);
        EXPECT_NEAR(Y1(st), y1, 1e-7);
        EXPECT_LT(VL, VV);
        EXPECT_NEAR(BubblePointP(st, c.T, dense, ps, light, st.work.Gamma, st.work.VapourCorr,
                                 st.work.KValues, VL, VV),
                    ps, 1e-7 * ps);
        EXPECT_NEAR(Y1(st), v1, 1e-7);
        EXPECT_LT(VL, VV);
    }
}

}  // namespace waterxylene

namespace waterxylene {

// Bubble temperatures at the bubble pressure p of an isotherm T, where the
// liquid's bubble points end a few kelvin above T (its critical point) and
// all lie below the mean of the critical temperatures. Heated at p the
// liquid boils at T: pb(T) rises through p there and stays below p down to
// 40 K lower (the reference followed along T by Newton steps), and the
// liquid and its vapour are stable. Before, all of them gave 0: the probes
// for a liquid that boils somewhere lay above the end of its bubble points,
// Newton's steps along the isotherms failed short of the end, and a maximum
// of pb(T) just above p between two isotherms was not searched.
TEST(PhiPhiBubble, WaterXyleneBubbleTemperaturesBesideTheEndOfTheBubblePoints) {
    const std::vector<Row> rows = {
        {true, 577.5, 0.72},  {true, 580, 0.52},    {true, 580, 0.60},  {true, 582.5, 0.52},
        {true, 587.5, 0.48},  {true, 597.5, 0.32},  {false, 582.5, 0.70}, {false, 585, 0.56},
        {false, 600, 0.30},   {true, 577.6, 0.71},  {false, 570.5, 0.51}, {false, 583, 0.78},
        {false, 583.5, 0.79}, {false, 590, 0.86},   {false, 591.5, 0.87}, {false, 595.5, 0.89},
        // pb(T) with a sharp maximum just above p: the search must not stop
        // on a parabola's top estimated below p.
        {true, 578, 0.72},    {true, 585, 0.54},    {true, 599, 0.31},
    };
    ForEachRow(rows, [](const Row& c, const cubicref::Mixture& m, const RowPoint& r) {
        const double x1 = r.x1, pb = r.pb, y1 = r.y1;
        ASSERT_GT(MinTpd(m, c.T, pb, x1, false), -1e-9);
        ASSERT_GT(MinTpd(m, c.T, pb, y1, true), -1e-9);
        // The lowest temperature where pb(T) reaches p: below it, down
        // to 40 K lower, pb(T) stays below p.
        double q = pb;
        std::vector<double> y = {y1, 1 - y1};
        for (double t = c.T - 0.01; t > c.T - 40; t -= t > c.T - 4 ? 0.05 : 1) {
            ASSERT_TRUE(BubbleNewton(m, t, {x1, 1 - x1}, q, y)) << t;
            ASSERT_GT(std::fabs(y[0] - x1), 1e-3) << t;
            ASSERT_LT(q, pb) << t;
        }
        ExpectBubbleT(c.pr, pb, r.x, c.T, y1);
    });
}

// A liquid with more than one pressure of sum x K = 1 on its isotherm: its
// bubble pressure is the one it is stable just above. Beside its critical
// point (SRK, x1 0.86 at 590.05 K) the lower one, with the vapour close to
// the liquid, has the liquid boiling just above it; in the gas-gas gap of
// water-rich liquids (PR) the upper one is where the compressed liquid
// splits again. Before, BubblePointP gave 12,054 kPa, 27,300, 25,553 and
// 31,290 kPa. Reference: the tangent-plane grid decompressing the liquid
// from a pressure where it is stable, then Newton.
TEST(PhiPhiBubble, WaterXyleneBubblePressureWhereTheLiquidIsStableAbove) {
    struct Case {
        bool pr;
        double T, x1, top;  // top: a pressure above the bubble point, liquid stable
    };
    for (const Case& c : {Case{false, 590.05, 0.86, 13000}, Case{true, 594.25, 0.97, 26000},
                          Case{true, 594.0, 0.97, 24000}, Case{true, 589.0, 0.98, 26000}}) {
        const cubicref::Mixture m = Reference(c.pr);
        double y1 = 0;
        const double pb = BubblePFromAbove(m, c.T, c.x1, y1, c.top);
        for (bool f32 : {false, true}) {
            SCOPED_TRACE(testing::Message() << (c.pr ? "PR " : "SRK ") << c.T << " K, x1 " << c.x1
                                            << (f32 ? " (32-bit)" : ""));
            ASSERT_GT(pb, 0);
            ASSERT_GT(MinTpd(m, c.T, pb, y1, true), -1e-9);
            const std::vector<double> x = phiphitest::ExactAndRounded(c.x1, 1 - c.x1)[f32];
            // (32-bit: the liquid's x1 moves by 1e-8, the point by less than 1e-6.)
            ExpectBubbleP(c.pr, c.T, x, 0.0, pb, y1, 1e-6);
        }
    }
}

// Water-rich liquids with a few per cent of p-xylene at about 20 MPa (PR):
// at the pressure the liquid is stable only above a temperature where,
// cooled, it splits off a lighter phase (the bubble points of the liquid
// begin just below it, their pressure falling steeply with T), and it is
// two-phase at every temperature below down to 500 K. That temperature is
// its bubble temperature at the pressure. Before, 0.
TEST(PhiPhiBubble, WaterXyleneLiquidStableOnlyAboveItsBubbleTemperature) {
    struct Case {
        double T, x1;
    };
    for (const Case& c : {Case{588.0, 0.98}, Case{594.0, 0.97}}) {
        const cubicref::Mixture m = Reference(true);
        double y1 = 0;
        const double pb = BubblePFromAbove(m, c.T, c.x1, y1, 22000);
        ASSERT_GT(pb, 0) << c.T;
        ASSERT_GT(MinTpd(m, c.T, pb, y1, true), -1e-9);
        ASSERT_GT(MinTpd(m, c.T + 0.05, pb, c.x1, false), -1e-9);
        for (double t : {c.T - 0.05, c.T - 1, c.T - 10, 560.0, 530.0, 500.0})
            ASSERT_LT(MinTpd(m, t, pb, c.x1, false), -1e-9) << t;
        for (bool f32 : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.T << " K, x1 " << c.x1 << (f32 ? " (32-bit)" : ""));
            const std::vector<double> x = phiphitest::ExactAndRounded(c.x1, 1 - c.x1)[f32];
            ExpectBubbleT(true, pb, x, c.T, y1);
        }
    }
}

}  // namespace waterxylene
