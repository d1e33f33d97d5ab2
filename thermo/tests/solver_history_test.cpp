// One state, one answer: a path asked for a state gives the same answer
// (value, phases and three-phase state) whatever the engine state computed
// before: other feeds, other paths, or the same path a unit in the last
// place of a 32-bit temperature away (a window asks the neighbouring
// temperatures of a result). Fresh state against a state with history,
// bit for bit for the 32-bit answer, to 1e-12 for the phases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "named_mixtures.h"
#include "phiphi_binary_state.h"
#include "thermo/solvers/solvers.h"

namespace historyfree {

using namespace thermo;

struct Answer {
    float value = 0;
    std::vector<double> x, y;
    ThreePhaseRec three;
};

// A path of a case; ulps moves its temperature by that many units in the
// last place of a 32-bit number.
using Path = std::function<Answer(ThermoState&, int ulps)>;

double Shifted(double T, int ulps) {
    float t = static_cast<float>(T);
    for (int k = 0; k < std::abs(ulps); ++k) t = std::nextafter(t, ulps > 0 ? 1e9f : 0.0f);
    return t;
}

Answer Taken(ThermoState& st, float v, const ThreePhaseRec& r) {
    return {v, st.work.LiquidComposition, st.work.VapourComposition, r};
}

Path Eta(double T, double p, double z1) {
    return [=](ThermoState& st, int ulps) {
        ThreePhaseRec r;
        const float v = CalcEtaFromTP(st, Shifted(T, ulps), p, {0, z1, 1 - z1}, &r);
        return Taken(st, v, r);
    };
}

Path PressureOf(double T, double eta, double z1) {
    return [=](ThermoState& st, int ulps) {
        ThreePhaseRec r;
        const float v = CalcPFromTEta(st, Shifted(T, ulps), eta, {0, z1, 1 - z1}, &r);
        return Taken(st, v, r);
    };
}

// T sought: ulps moves the pressure instead (relative, as for T).
Path TemperatureOf(double p, double eta, double z1) {
    return [=](ThermoState& st, int ulps) {
        ThreePhaseRec r;
        double start = 0;
        const float v = CalcTFromPEta(st, Shifted(p, ulps), eta, {0, z1, 1 - z1}, start, {}, &r);
        return Taken(st, v, r);
    };
}

// The phases count where the path answers with a split.
void ExpectSame(const Answer& a, const Answer& b) {
    EXPECT_EQ(a.value, b.value);
    if (!(a.value > 0)) return;
    ASSERT_EQ(a.x.size(), b.x.size());
    ASSERT_EQ(a.y.size(), b.y.size());
    for (std::size_t i = 1; i < a.x.size(); ++i) EXPECT_NEAR(a.x[i], b.x[i], 1e-12) << "x" << i;
    for (std::size_t i = 1; i < a.y.size(); ++i) EXPECT_NEAR(a.y[i], b.y[i], 1e-12) << "y" << i;
}

void ExpectSameThreePhase(const Answer& a, const Answer& b) {
    EXPECT_EQ(a.three.Known, b.three.Known);
    EXPECT_NEAR(a.three.T, b.three.T, 1e-12 * a.three.T);
    EXPECT_NEAR(a.three.P, b.three.P, 1e-12 * a.three.P);
    EXPECT_NEAR(a.three.XA, b.three.XA, 1e-12);
    EXPECT_NEAR(a.three.XB, b.three.XB, 1e-12);
    EXPECT_NEAR(a.three.YV, b.three.YV, 1e-12);
}

struct Case {
    const char* name;
    Path path;
};

// Each case fresh, then after every other case and after itself one and
// two units away, in both directions.
void CheckHistoryFree(const ThermoState& base, const std::vector<Case>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ThermoState fresh = base;
        const Answer want = cases[i].path(fresh, 0);
        std::vector<std::pair<std::string, std::function<void(ThermoState&)>>> histories;
        for (std::size_t j = 0; j < cases.size(); ++j)
            if (j != i)
                histories.push_back({std::string("after ") + cases[j].name,
                                     [&, j](ThermoState& s) { cases[j].path(s, 0); }});
        for (int u : {-2, -1, 1, 2})
            histories.push_back({"after itself " + std::to_string(u) + " ulp",
                                 [&, u](ThermoState& s) { cases[i].path(s, u); }});
        for (const auto& [what, before] : histories) {
            SCOPED_TRACE(std::string(cases[i].name) + ", " + what);
            ThermoState st = base;
            before(st);
            const Answer got = cases[i].path(st, 0);
            ExpectSame(want, got);
            ExpectSameThreePhase(want, got);
        }
    }
}

// Ethanol (1) / n-pentane (2), modified UNIFAC: a liquid gap below 255.2 K.
TEST(HistoryFree, GammaPhiBesideALiquidGap) {
    ThermoState st;
    ASSERT_TRUE(namedmix::TableBinary(namedmix::kEthanol, "109-66-0", 20, st));
    CheckHistoryFree(st, {
                             {"two liquids at 250 K, 500 kPa", Eta(250.0, 500, 0.37)},
                             {"flash at 250 K, 9 kPa", Eta(250.0, 9, 0.2)},
                             {"flash at 254.83 K, 10 kPa", Eta(254.83, 10, 0.2)},
                             {"flash at 254.84 K, 10 kPa", Eta(254.84, 10, 0.2)},
                             {"p(250 K, eta 0.5)", PressureOf(250.0, 0.5, 0.2)},
                             {"p(250 K, eta 0)", PressureOf(250.0, 0, 0.37)},
                             {"T(10 kPa, eta 0.5)", TemperatureOf(10, 0.5, 0.2)},
                             {"T(10 kPa, eta 0.3)", TemperatureOf(10, 0.3, 0.2)},
                             {"T(10 kPa, eta 1)", TemperatureOf(10, 1, 0.2)},
                         });
}

// CO2 (1) / propane (2), PR, kij 0.13, z1 0.95 at 202.574 K: its splits
// lie near 270 kPa, below the start of the feed's envelope (a tenth of the
// lowest critical pressure). The envelope that a call without an answer
// keeps (p(450 K, eta 1), above the cricondentherm) does not show them and
// may not tell that they are none. Each also against the reference.
TEST(HistoryFree, PhiPhiIsothermBelowTheEnvelopesStart) {
    const cubicref::Comp co2{304.12, 7374, 0.225}, propane{369.83, 4248, 0.152};
    const ThermoState base = phiphitest::BinaryState(true, co2, propane, 0.13);
    const double T = 202.574, z1 = 0.95;
    CheckHistoryFree(base, {
                               {"p(450 K, eta 1)", PressureOf(450, 1, z1)},
                               {"p(202.574 K, eta 0)", PressureOf(T, 0, z1)},
                               {"p(202.574 K, eta 0.5)", PressureOf(T, 0.5, z1)},
                               {"p(202.574 K, eta 1)", PressureOf(T, 1, z1)},
                           });
    const cubicref::Mixture m = phiphitest::ReferenceOf(base);
    const std::vector<double> z{z1, 1 - z1};
    ThermoState st = base;
    EXPECT_EQ(CalcPFromTEta(st, 450, 1, {0, z1, 1 - z1}), 0);
    const float pb = CalcPFromTEta(st, T, 0, {0, z1, 1 - z1});
    const float pm = CalcPFromTEta(st, T, 0.5, {0, z1, 1 - z1});
    const float pd = CalcPFromTEta(st, T, 1, {0, z1, 1 - z1});
    // The bubble point by Newton from Wilson's K-values at 300 kPa.
    double v = 300, lnK[2];
    const double comps[2][3] = {{co2.Tc, co2.pc, co2.omega}, {propane.Tc, propane.pc, propane.omega}};
    for (int i = 0; i < 2; ++i)
        lnK[i] = std::log(comps[i][1] / v) + 5.373 * (1 + comps[i][2]) * (1 - comps[i][0] / T);
    ASSERT_TRUE(cubicref::BubbleNewton(m, z, false, T, v, lnK));
    EXPECT_NEAR(pb, v, 1e-6 * v);
    std::vector<double> x{0.93, 0.07}, y;
    const double dew = cubicref::DewPoint(m, true, T, z, 300, 250, x);
    EXPECT_NEAR(pd, dew, 1e-6 * dew);
    // The flash at the pressure of eta 0.5 by substitution from the
    // bubble point's K-values (from Wilson's the split is too narrow, 0.3
    // kPa, to be found).
    std::vector<double> K{std::exp(lnK[0]), std::exp(lnK[1])};
    double eta = 0;
    ASSERT_TRUE(cubicref::Substitute(m, T, pm, z, K, eta, x, y));
    EXPECT_NEAR(eta, 0.5, 1e-3);
}

const cubicref::Comp kN2{126.2, 3398, 0.037}, kEthane{305.32, 4872, 0.099};

// Nitrogen (1) / ethane (2), PR, kij 0.05, z1 0.5: the isobars between
// the feed's two branches of bubble points (2 to 13 MPa) have no bubble
// temperature, and 17 MPa no dew point; their searches settle bubble
// points inside the traces of the feed's lines, which stay kept after
// each trace.
TEST(HistoryFree, PhiPhiBubblePointsKeptThroughTraces) {
    const ThermoState base = phiphitest::BinaryState(true, kN2, kEthane, 0.05);
    CheckHistoryFree(base, {
                               {"T(4 MPa, eta 1)", TemperatureOf(4000, 1, 0.5)},
                               {"T(4 MPa, eta 0)", TemperatureOf(4000, 0, 0.5)},
                               {"T(17 MPa, eta 1)", TemperatureOf(17000, 1, 0.5)},
                               {"p(200 K, eta 0.5)", PressureOf(200, 0.5, 0.5)},
                           });
}

// Nitrogen (1) / ethane (2), PR, kij 0.05, z1 0.95: the splits where the
// feed's lines meet an isobar are kept with each line once settled; the
// isobars lie beside a top of its branch of two liquids (9,228 kPa at
// 164.7 K) and above its cricondenbar.
TEST(HistoryFree, PhiPhiCrossingsKeptWithTheLines) {
    const ThermoState base = phiphitest::BinaryState(true, kN2, kEthane, 0.05);
    CheckHistoryFree(base, {
                               {"T(9,277 kPa, eta 1)", TemperatureOf(9277.35, 1, 0.95)},
                               {"T(9,277 kPa, eta 0)", TemperatureOf(9277.35, 0, 0.95)},
                               {"T(9,277 kPa, eta 0.5)", TemperatureOf(9277.35, 0.5, 0.95)},
                               {"T(14,806 kPa, eta 1)", TemperatureOf(14806, 1, 0.95)},
                               {"p(150 K, eta 1)", PressureOf(150, 1, 0.95)},
                           });
    // Nitrogen (1) / n-hexadecane (2), kij 0.11, z1 0.86: dew points on its
    // line, which stays open, on two isotherms.
    const cubicref::Comp hexadecane{723.0, 1400, 0.718};
    CheckHistoryFree(phiphitest::BinaryState(true, kN2, hexadecane, 0.11),
                     {
                         {"p(310.732 K, eta 1)", PressureOf(310.732, 1, 0.86)},
                         {"p(330 K, eta 1)", PressureOf(330, 1, 0.86)},
                         {"T(1 kPa, eta 1)", TemperatureOf(1, 1, 0.86)},
                     });
}

// Methane (1) / propane (2), Peng-Robinson, kij 0.
TEST(HistoryFree, PhiPhiMethanePropane) {
    const ThermoState st = phiphitest::MethanePropane(kEosPR, 0);
    CheckHistoryFree(st, {
                             {"flash at 250 K, 3 MPa", Eta(250.0, 3000, 0.4)},
                             {"p(250 K, eta 0.5)", PressureOf(250.0, 0.5, 0.4)},
                             {"T(3 MPa, eta 0.5)", TemperatureOf(3000, 0.5, 0.4)},
                             {"T(3 MPa, eta 0)", TemperatureOf(3000, 0, 0.4)},
                         });
}

}  // namespace historyfree

namespace historyfree {

// A phi-phi bubble temperature asked again after the model changed is that
// of a fresh state with the change, never the one found before it: methane
// (1) / propane (2), PR, x1 0.4 at 3 MPa, each change on its own.
TEST(HistoryFree, PhiPhiBubbleTemperatureAfterAModelChange) {
    using Change = std::function<void(ThermoState&)>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"kij 0.05", [](ThermoState& s) { s.models.BinaryParams(1, 1, 2) = 0.05; }},
        {"propane's Tc 1 K up", [](ThermoState& s) { s.mix.CriticalTemperature[2] += 1; }},
        {"SRK",
         [](ThermoState& s) {
             short err = 0;
             s.models.EosCode = kEosSRK;
             AllocPureEosArrays(s);  // (SRK writes no c0: PR's would stay)
             SetPureEosConstants(s, kEosSRK, err);
         }},
        {"methane's a0 1 % up", [](ThermoState& s) { s.work.EosA0[1] *= 1.01; }},
    };
    const std::vector<double> x{0, 0.4, 0.6};
    struct Point {
        double T = 0;
        std::vector<double> K, y;
    };
    auto bubble = [&](ThermoState& s) {
        double t = 0, vl = 0, vv = 0;
        short warn = 0;
        Point r;
        r.T =
            BubblePointT(s, 3000, x, t, std::vector<double>(3, 0.0), warn, s.work.KValues, vl, vv);
        r.K = s.work.KValues;
        r.y = s.work.VapourComposition;
        return r;
    };
    const ThermoState base = phiphitest::MethanePropane(kEosPR, 0);
    ThermoState plain = base;
    const Point before = bubble(plain);
    ASSERT_GT(before.T, 0);
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        ThermoState fresh = base;
        change(fresh);
        const Point want = bubble(fresh);
        ASSERT_GT(want.T, 0);
        EXPECT_GT(std::fabs(want.T - before.T), 1e-3);  // the change matters
        ThermoState st = base;
        bubble(st);
        bubble(st);  // asked twice: the second from what the first kept
        change(st);
        const Point got = bubble(st);
        EXPECT_EQ(got.T, want.T);
        for (int i = 1; i <= 2; ++i) {
            EXPECT_EQ(got.K[i], want.K[i]) << i;
            EXPECT_EQ(got.y[i], want.y[i]) << i;
        }
    }
}

}  // namespace historyfree

namespace historyfree {

// What a phi-phi bubble point leaves: its answer (r; T the start's output
// of a bubble temperature), the volumes, and the work arrays it sets.
struct Left {
    double r = 0, T = 0, VL = 0, VV = 0;
    std::vector<double> K, y, phases, eos;
};

// The work arrays of a binary into l after the call that set l's numbers.
void TakeArrays(const ThermoState& s, Left& l) {
    const WorkArrays& w = s.work;
    l.K = w.KValues;
    l.y = w.VapourComposition;
    for (int i = 1; i <= 2; ++i) {
        l.phases.push_back(w.PhaseComposition(i, 0));
        l.phases.push_back(w.PhaseComposition(i, 1));
        for (int c = 1; c <= 4; ++c) l.eos.push_back(w.EosParamsAtT(i, c));
    }
}

void ExpectSame(const Left& a, const Left& b) {
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.T, b.T);
    EXPECT_EQ(a.VL, b.VL);
    EXPECT_EQ(a.VV, b.VV);
    EXPECT_EQ(a.K, b.K);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.phases, b.phases);
    EXPECT_EQ(a.eos, b.eos);
}

// A phi-phi bubble point asked again, found or not: the same answer and the
// same work arrays as a calculation from the same arrays that starts afresh
// (no answer kept), also where the K-values that came in differ. Methane
// (1) / propane (2), PR, kij 0.014. At 9 MPa x1 0.845 lies past the critical
// composition (the isotherm search and the probes run), x1 0.2 boils
// nowhere on the isobar. At 300 K x1 0.2 boils, x1 0.845
// lies past the critical composition again.
TEST(HistoryFree, PhiPhiBubblePointAskedAgain) {
    auto bubble = [](ThermoState& s, bool pressure, double x1) {
        const std::vector<double> x{0, x1, 1 - x1}, y(3, 0.0);
        Left l;
        short warn = 0;
        WorkArrays& w = s.work;
        l.r = pressure
                  ? BubblePointP(s, 300, x, 0.0, y, w.Gamma, w.VapourCorr, w.KValues, l.VL, l.VV)
                  : BubblePointT(s, 9000, x, l.T, y, warn, w.KValues, l.VL, l.VV);
        TakeArrays(s, l);
        return l;
    };
    const ThermoState base = phiphitest::MethanePropane(kEosPR, 0.014);
    const struct {
        bool pressure;
        double x1;
        bool boils;
    } cases[] = {
        {false, 0.845, false}, {false, 0.2, false}, {true, 0.2, true}, {true, 0.845, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pressure ? "p " : "T ") << c.x1);
        ThermoState st = base;
        const std::vector<double> kIn = st.work.KValues;
        EXPECT_EQ(bubble(st, c.pressure, c.x1).r > 0, c.boils);
        // The K-values that came in the first time, then others.
        for (const double kScale : {1.0, 1.1}) {
            SCOPED_TRACE(kScale);
            st.work.KValues = kIn;
            st.work.KValues[1] *= kScale;
            ThermoState afresh = st;
            afresh.work.BubbleT = BubbleMemo{};
            afresh.work.BubbleP = BubbleMemo{};
            afresh.work.Isotherms = IsothermMemo{};
            const Left want = bubble(afresh, c.pressure, c.x1);
            EXPECT_EQ(want.r > 0, c.boils);
            ExpectSame(bubble(st, c.pressure, c.x1), want);
        }
    }
}

// A bubble pressure from a start, or with a start vapour that has no first
// fraction (no start: the searches start from the liquid), after the same
// liquid was asked without one: the same answer and work arrays as on a
// fresh state. Methane (1) / propane (2), PR, kij 0.014, 300 K: x1 0.2
// boils, x1 0.845 lies past the critical composition. Starts far above
// and below the bubble pressure, where the secant from them may fail.
TEST(HistoryFree, PhiPhiBubblePressureFromAStartAfterNone) {
    auto bubble = [](ThermoState& s, double x1, double start, const std::vector<double>& y) {
        const std::vector<double> x{0, x1, 1 - x1};
        Left l;
        WorkArrays& w = s.work;
        l.r = BubblePointP(s, 300, x, start, y, w.Gamma, w.VapourCorr, w.KValues, l.VL, l.VV);
        TakeArrays(s, l);
        return l;
    };
    const ThermoState base = phiphitest::MethanePropane(kEosPR, 0.014);
    const std::vector<double> none(3, 0.0), noFirst{0, 0, 1};
    for (const double x1 : {0.2, 0.845}) {
        ThermoState kept = base;
        const Left own = bubble(kept, x1, 0, none);
        EXPECT_EQ(own.r > 0, x1 == 0.2);
        const struct {
            double start;
            const std::vector<double>* y;
        } asks[] = {{1e5, &none}, {10, &none}, {0, &noFirst}, {1e5, &noFirst}};
        for (const auto& a : asks) {
            SCOPED_TRACE(testing::Message() << "x1 " << x1 << " start " << a.start);
            ThermoState fresh = base;
            const Left want = bubble(fresh, x1, a.start, *a.y);
            ThermoState st = kept;
            const Left got = bubble(st, x1, a.start, *a.y);
            ExpectSame(got, want);
            // One liquid, one bubble point, whatever the start.
            EXPECT_NEAR(got.r, own.r, 1e-9 * own.r);
        }
    }
}

}  // namespace historyfree
