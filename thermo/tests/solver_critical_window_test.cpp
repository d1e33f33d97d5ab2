// phi-phi answers beside the mixture critical point against the textbook
// cubic of reference_eos.h (the engine's 32-bit critical data; nothing of
// the engine): bubble temperatures in the window of a few kelvin between
// where the liquid boils on heating and where, past the largest bubble
// pressure, it boils on cooling (Newton on equal fugacities, the liquid
// stable just below and unstable just above); the isothermal flash of
// ethane / n-decane; p(T, eta) where eta(V) dips between the grid
// pressures of the scan; and calls without an answer beyond the feed's
// envelope. Each feed exact and as the windows keep it (32-bit).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/testsupport/substances.h"
#include "phiphi_binary_state.h"
#include "stability_scan_reference.h"
#include "thermo/eos/eos.h"
#include "thermo/solvers/critical_point.h"
#include "thermo/solvers/solvers.h"

namespace criticalwindow {

using namespace thermo;

using phiphitest::Pair;
using testsupport::CriticalData;

// The binaries (the sample databank's critical data), kij and the molar
// masses.
Pair Row(bool pr, const CriticalData& a, const CriticalData& b, double kij, double ma, double mb) {
    return {pr, cubicref::Of(a), cubicref::Of(b), kij, ma, mb};
}
const Pair kPropaneOctaneSrk =
    Row(false, testsupport::kPropane, testsupport::kOctane, 0, 44.097, 114.23);
const Pair kNitrogenMethane =
    Row(true, testsupport::kNitrogen, testsupport::kMethane, 0.0311, 28.013, 16.043);
const Pair kEthaneHeptane =
    Row(true, testsupport::kEthane, testsupport::kHeptane, 0.01, 30.07, 100.2);
const Pair kCO2Cyclohexane =
    Row(true, testsupport::kCarbonDioxide, testsupport::kCyclohexane, 0.105, 44.01, 84.16);
const Pair kEthaneDecane = Row(true, testsupport::kEthane, testsupport::kDecane, 0, 30.07, 142.285);
const Pair kMethaneButaneSrk =
    Row(false, testsupport::kMethane, testsupport::kButane, 0, 16.043, 58.12);
const Pair kWaterXyleneSrk =
    Row(false, testsupport::kWater, testsupport::kPXylene, 0, 18.015, 106.17);
const Pair kPropanolNitrogen =
    Row(true, testsupport::kPropanol, testsupport::kNitrogen, 0, 60.096, 28.013);
const Pair kMethanolMethane =
    Row(true, testsupport::kMethanol, testsupport::kMethane, 0, 32.042, 16.043);
// n-hexane with its published acentric factor (the databank: 0.3), and
// n-hexadecane, which the databank lacks.
constexpr CriticalData kHexane301{507.6, 3025, 0.301}, kHexadecane{723.0, 1400, 0.718};
const Pair kMethaneHexane = Row(true, testsupport::kMethane, kHexane301, 0.03, 16.043, 86.177);
const Pair kMethaneHexaneSrk = Row(false, testsupport::kMethane, kHexane301, 0.03, 16.043, 86.177);
const Pair kMethaneHexadecaneSrk =
    Row(false, testsupport::kMethane, kHexadecane, 0.05, 16.043, 226.446);
const Pair kMethaneButaneSrk02 =
    Row(false, testsupport::kMethane, testsupport::kButane, 0.02, 16.043, 58.12);
const Pair kMethaneHexadecane =
    Row(true, testsupport::kMethane, kHexadecane, 0.05, 16.043, 226.446);
const Pair kCO2Propane =
    Row(true, testsupport::kCarbonDioxide, testsupport::kPropane, 0.13, 44.01, 44.097);
const Pair kMethaneOctaneSrk =
    Row(false, testsupport::kMethane, testsupport::kOctane, 0.04, 16.043, 114.231);
const Pair kEthaneHexadecane = Row(true, testsupport::kEthane, kHexadecane, 0.02, 30.07, 226.446);
const Pair kCO2Hexadecane =
    Row(true, testsupport::kCarbonDioxide, kHexadecane, 0.1, 44.01, 226.446);
const Pair kNitrogenEthane =
    Row(true, testsupport::kNitrogen, testsupport::kEthane, 0.05, 28.013, 30.07);

using phiphitest::Reference;
using phiphitest::State;

using phiphitest::ExactAndSingle;

// The reference's bubble temperature of the liquid x2 at p from the start
// (T0, y20), and whether the liquid boils there on heating: stable 0.02 K
// below, unstable 0.25 K above (closer to the point the dip below the plane
// is too shallow for the scan's trial phases).
struct RefBubble {
    bool ok = false, onHeating = false, onCooling = false;
    double T = 0, y2 = 0;
};
RefBubble ReferenceBubbleT(const cubicref::Mixture& m, double p, double x2, double T0, double y20) {
    RefBubble r;
    binref::State s{T0, p, x2, y20};
    if (!binref::Split(scanref::LnK(m), true, x2, 0.0, s) || !scanref::Distinct(s.y2, x2)) return r;
    r.ok = true;
    r.T = s.T;
    r.y2 = s.y2;
    r.onHeating = !scanref::Unstable(scanref::FeedTpd(m, s.T - 0.02, p, x2), x2) &&
                  scanref::Unstable(scanref::FeedTpd(m, s.T + 0.25, p, x2), x2);
    r.onCooling = scanref::Unstable(scanref::FeedTpd(m, s.T - 0.25, p, x2), x2) &&
                  !scanref::Unstable(scanref::FeedTpd(m, s.T + 0.02, p, x2), x2);
    return r;
}

// Liquids whose bubble temperature lies beside the mixture critical point
// (the pressures are the engine's bubble pressures at the temperatures
// named): BubblePointT and T(p, eta 0) give the temperature where the
// liquid first boils on heating. CO2 / cyclohexane x1 0.94 boils 0.4 K
// below the critical point of its envelope (about 327.8 K, 9,407 kPa), which
// the envelope passes in one step. Ethane / n-heptane x1 0.15 and CO2 /
// cyclohexane x1 0.1 also boil on cooling some kelvin higher (528.906 K,
// 543.742 K), past their largest bubble pressure. Water / p-xylene x1 0.85: the
// critical point of the liquid's composition (580.35 K, 10,538 kPa) lies
// off the cubic's root of lower Gibbs energy there and ends none of its
// bubble points. Last, gases that dissolve less the colder they are (5 % in
// an alcohol at 10,000 kPa): the line of bubble points falls from its top
// beside the critical point, far below p, and rises again towards low T,
// where the liquid boils on cooling (unstable 0.25 K below, stable 0.02 K
// above).
TEST(CriticalWindow, BubbleTemperatureWhereTheLiquidBoils) {
    struct Case {
        const Pair* b;
        const char* name;
        double x1, p, T0, y10;
        bool onCooling = false;
    };
    const Case cases[] = {
        {&kPropaneOctaneSrk, "propane/n-octane", 0.34, 4095.746998024, 530, 0.45},
        {&kPropaneOctaneSrk, "propane/n-octane", 0.66, 5758.845063143, 480.7, 0.73},
        {&kNitrogenMethane, "N2/methane", 0.35, 5097.872535725, 170, 0.3825},
        {&kEthaneHeptane, "ethane/n-heptane", 0.80, 8766.856958427, 400, 0.8363},
        {&kEthaneHeptane, "ethane/n-heptane", 0.15, 3648.134534579, 520, 0.3},
        {&kCO2Cyclohexane, "CO2/cyclohexane", 0.082, 5000, 544.2, 0.117},
        {&kCO2Cyclohexane, "CO2/cyclohexane", 0.0825, 5000, 543.4, 0.117},
        {&kCO2Cyclohexane, "CO2/cyclohexane", 0.10, 5233.245987408, 540, 0.161},
        {&kCO2Cyclohexane, "CO2/cyclohexane", 0.94, 9375.320384, 327.4, 0.9418},
        {&kWaterXyleneSrk, "water/p-xylene", 0.85, 11696.628249, 587.5, 0.868},
        {&kPropanolNitrogen, "1-propanol/N2", 0.95, 10000, 340.7, 0.008, true},
        {&kMethanolMethane, "methanol/methane", 0.95, 10000, 263.4, 0.002, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " x1 " + std::to_string(c.x1));
        const cubicref::Mixture m = Reference(*c.b);
        const RefBubble ref = ReferenceBubbleT(m, c.p, 1 - c.x1, c.T0, 1 - c.y10);
        ASSERT_TRUE(ref.ok);
        ASSERT_TRUE(c.onCooling ? ref.onCooling : ref.onHeating);
        for (const std::vector<double>& x : ExactAndSingle(c.x1)) {
            ThermoState st = State(*c.b);
            double T = 0, VL = 0, VV = 0;
            short warn = 0;
            std::vector<double> K(3, 0.0);
            const double Tb =
                BubblePointT(st, c.p, x, T, std::vector<double>(3, 0.0), warn, K, VL, VV);
            EXPECT_NEAR(Tb, ref.T, 2e-5);
            EXPECT_NEAR(K[2] * x[2] / (K[1] * x[1] + K[2] * x[2]), ref.y2, 1e-6);
            ThermoState s2 = State(*c.b);
            double t0 = 0;
            const float Te = CalcTFromPEta(s2, c.p, 0, x, t0, std::vector<double>(3, 0.0));
            EXPECT_NEAR(Te, ref.T, 1e-4);
        }
    }
}

// A liquid just leaner in CO2 has no bubble point at 5000 kPa: its bubble
// pressure peaks below it (x1 0.0818: 4999.1 kPa near 545 K).
TEST(CriticalWindow, NoBubbleTemperatureAboveTheLargestBubblePressure) {
    const cubicref::Mixture m = Reference(kCO2Cyclohexane);
    const std::vector<double> x{0.0818, 1 - 0.0818};
    double pMax = 0;
    std::vector<double> y{0.117, 0.883};
    for (double T = 543; T <= 547; T += 0.25) pMax = std::max(pMax, m.BubbleP(T, x, 4990, y));
    ASSERT_LT(pMax, 5000);
    ASSERT_GT(pMax, 4995);
    for (const std::vector<double>& xs : ExactAndSingle(0.0818)) {
        ThermoState st = State(kCO2Cyclohexane);
        double T = 0, VL = 0, VV = 0;
        short warn = 0;
        std::vector<double> K(3, 0.0);
        EXPECT_EQ(BubblePointT(st, 5000, xs, T, std::vector<double>(3, 0.0), warn, K, VL, VV), 0);
    }
}

// Propane / n-pentane / n-octane 0.3 / 0.3 / 0.4, PR: at 4,315.741 kPa the
// liquid boils on heating at 506.885 K; its bubble pressure peaks at
// 4,319.4 kPa near 508.5 K and is 4,315.741 kPa again at 510 K, where the
// liquid boils on cooling. The reference: bubble pressures by substitution,
// the temperature bisected on the rising side.
TEST(CriticalWindow, TernaryBubbleTemperatureBesideItsCriticalPoint) {
    const cubicref::Comp c[3] = {cubicref::Stored(testsupport::kPropane),
                                 cubicref::Stored(testsupport::kPentane),
                                 cubicref::Stored(testsupport::kOctane)};
    cubicref::Mixture m;
    m.comps = {c[0], c[1], c[2]};
    m.kij.assign(3, std::vector<double>(3, 0.0));
    const std::vector<double> x{0.3, 0.3, 0.4};
    auto pb = [&](double T) {
        std::vector<double> y{0.45, 0.3, 0.25};
        return m.BubbleP(T, x, 4200, y);
    };
    for (double p : {4239.457698205, 4302.835009, 4315.741211}) {
        SCOPED_TRACE(p);
        double lo = 490, hi = 508;
        ASSERT_LT(pb(lo), p);
        ASSERT_GT(pb(hi), p);
        while (hi - lo > 1e-8) ((pb(0.5 * (lo + hi)) < p) ? lo : hi) = 0.5 * (lo + hi);
        ThermoState st;
        ReDimComponentArrays(st, 3);
        st.mix.NumComponents = 3;
        AllocPureEosArrays(st);
        AllocBinaryEosArrays(st);
        for (int i = 1; i <= 3; ++i) {
            st.mix.CriticalTemperature[i] = static_cast<float>(c[i - 1].Tc);
            st.mix.CriticalPressure[i] = static_cast<float>(c[i - 1].pc);
            st.mix.AcentricFactor[i] = static_cast<float>(c[i - 1].omega);
            st.mix.TcMax = std::max<double>(st.mix.TcMax, st.mix.CriticalTemperature[i]);
        }
        st.models.PhiPhiConcept = kTrue;
        st.models.EosCode = kEosPR;
        st.models.MixingRuleCode = kMixVdW;
        short err = 0;
        SetPureEosConstants(st, kEosPR, err);
        st.work.BinaryX.assign(4, 0.0);
        const float a = 0.3f, b = 0.3f, d = 0.4f;
        const double s = static_cast<double>(a) + b + d;
        for (const std::vector<double>& xs :
             {std::vector<double>{0, 0.3, 0.3, 0.4}, std::vector<double>{0, a / s, b / s, d / s}}) {
            ThermoState s1 = st;
            double T = 0, VL = 0, VV = 0;
            short warn = 0;
            std::vector<double> K(4, 0.0);
            EXPECT_NEAR(BubblePointT(s1, p, xs, T, std::vector<double>(4, 0.0), warn, K, VL, VV),
                        0.5 * (lo + hi), 2e-5);
            ThermoState s2 = st;
            double t0 = 0;
            EXPECT_NEAR(CalcTFromPEta(s2, p, 0, xs, t0, std::vector<double>(4, 0.0)),
                        0.5 * (lo + hi), 1e-4);
        }
    }
}

// Ethane / n-decane, PR: the flash reaches the equilibrium of the textbook
// cubic (Omega_a, Omega_b from the critical conditions; the rounded 0.45724
// and 0.07780 move eta(V) of these feeds by up to 5e-4).
TEST(CriticalWindow, EthaneDecaneFlashAtEquilibrium) {
    const cubicref::Mixture m = Reference(kEthaneDecane);
    const double cases[3][3] = {
        {0.0778061224, 597.47, 2000}, {0.445045045, 517.68, 1000}, {0.283997253, 564.65, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        double etaRef = 0;
        std::vector<double> xr, yr;
        ASSERT_TRUE(cubicref::Flash(m, c[1], c[2], {c[0], 1 - c[0]}, etaRef, xr, yr));
        for (const std::vector<double>& z : ExactAndSingle(c[0])) {
            ThermoState st = State(kEthaneDecane);
            const float eta = CalcEtaFromTP(st, c[1], c[2], z);
            EXPECT_NEAR(eta, etaRef, 1e-7);
            const std::vector<double> x{st.work.LiquidComposition[1], st.work.LiquidComposition[2]},
                y{st.work.VapourComposition[1], st.work.VapourComposition[2]};
            const std::vector<double> l = m.LnPhi(c[1], c[2], x, false),
                                      v = m.LnPhi(c[1], c[2], y, true);
            for (int i = 0; i < 2; ++i)
                EXPECT_LT(std::fabs(std::log(x[i]) + l[i] - std::log(y[i]) - v[i]), 1e-9);
        }
    }
}

// Methane / n-octane, PR, kij 0.04, z1 0.5, 9,695.6 kPa: eta(V) 0.9 a few
// hundredths of a kelvin from the feed's critical point (ln K about 0.006),
// where eta(V) changes by about 100 per kelvin; the envelope passes the
// critical point in one step. The split is stable: neither phase has a
// trial phase below its plane.
TEST(CriticalWindow, TemperatureOfAVaporisedFractionBesideTheCriticalPoint) {
    const Pair kMethaneOctane =
        Row(true, testsupport::kMethane, testsupport::kOctane, 0.04, 16.043, 114.23);
    const cubicref::Mixture m = Reference(kMethaneOctane);
    const double p = 9695.62688;
    binref::State s{528.55, p, 0.50285, 0.49968};
    ASSERT_TRUE(binref::Split(scanref::LnK(m), true, 0.5, 0.9, s));
    ASSERT_TRUE(scanref::Distinct(s.y2, s.x2));
    EXPECT_FALSE(scanref::Unstable(scanref::FeedTpd(m, s.T, p, s.x2), s.x2));
    EXPECT_FALSE(scanref::Unstable(scanref::FeedTpd(m, s.T, p, s.y2), s.y2));
    for (const std::vector<double>& z : ExactAndSingle(0.5)) {
        ThermoState st = State(kMethaneOctane);
        double t0 = 0;
        EXPECT_NEAR(CalcTFromPEta(st, p, 0.9, z, t0, std::vector<double>(3, 0.0)), s.T, 1e-4);
    }
}

// Ethane / n-heptane, z1 0.7, 453.158 K (above the feed's critical
// temperature): eta(V) falls from 1 at the lower dew pressure to 0.829 near
// 7 MPa and rises again; eta(V) 0.849113405 at 6,000 kPa lies between the
// scan's grid pressures 5,623 and 10,000 kPa.
TEST(CriticalWindow, PressureOfAVaporisedFractionWhereEtaDips) {
    const cubicref::Mixture m = Reference(kEthaneHeptane);
    const double T = 453.15835924501647;
    for (double eta : {0.849113405, 0.85, 0.9}) {
        SCOPED_TRACE(eta);
        double e0 = 0;
        std::vector<double> x0, y0;
        ASSERT_TRUE(cubicref::Flash(m, T, eta < 0.88 ? 6000 : 4800, {0.7, 0.3}, e0, x0, y0));
        binref::State s{T, eta < 0.88 ? 6000.0 : 4800.0, x0[1], y0[1]};
        ASSERT_TRUE(binref::Split(scanref::LnK(m), false, 0.3, eta, s));
        for (const std::vector<double>& z : ExactAndSingle(0.7)) {
            ThermoState st = State(kEthaneHeptane);
            EXPECT_NEAR(CalcPFromTEta(st, T, eta, z), s.p, 2e-6 * s.p);
        }
    }
}

// Methane / n-butane, SRK, z1 0.5: at 14 MPa (above the cricondenbar, 10.87
// MPa) the feed is one phase at every temperature; at 10 MPa the isobar
// meets only bubble points (303.09 K on heating, 374 K on cooling) with
// eta(V) at most about 0.26 between them; at 400 K (above the cricondentherm,
// 385.8 K) it is one phase at every pressure. None has a T or p of eta(V)
// 0.5 or 1; the same state then answers where there is an answer as a
// fresh one does.
TEST(CriticalWindow, NoneBeyondTheEnvelope) {
    const cubicref::Mixture m = Reference(kMethaneButaneSrk);
    for (double T = 150; T <= 600; T += 15)
        ASSERT_FALSE(scanref::Unstable(scanref::FeedTpd(m, T, 14000, 0.5), 0.5)) << T;
    for (double lnp = std::log(10.0); lnp <= std::log(50000.0); lnp += 0.25)
        ASSERT_FALSE(scanref::Unstable(scanref::FeedTpd(m, 400, std::exp(lnp), 0.5), 0.5));
    double etaMax = 0;
    for (double T = 304; T <= 373; T += 3) {
        double e = 0;
        std::vector<double> x, y;
        if (cubicref::Flash(m, T, 10000, {0.5, 0.5}, e, x, y)) etaMax = std::max(etaMax, e);
    }
    ASSERT_GT(etaMax, 0.05);
    ASSERT_LT(etaMax, 0.3);
    // Cooled from 450 K at 10 MPa the feed first splits at 374 K into a
    // lighter phase: a bubble point, no dew point.
    const scanref::Change ch = scanref::FirstChange(m, 10000, 0.5, 450, 300, 1.005);
    ASSERT_TRUE(ch.found);
    const double M[2] = {16.043, 58.12};
    ASSERT_LT(scanref::MassDensity(m, M, ch.T, 10000, ch.x2),
              scanref::MassDensity(m, M, ch.T, 10000, 0.5));
    for (const std::vector<double>& z : ExactAndSingle(0.5)) {
        ThermoState st = State(kMethaneButaneSrk);
        const std::vector<double> y0(3, 0.0);
        for (double p : {14000.0, 10000.0})
            for (double eta : {0.5, 1.0}) {
                double t0 = 0;
                EXPECT_EQ(CalcTFromPEta(st, p, eta, z, t0, y0), 0.0f) << p << " " << eta;
            }
        for (double eta : {0.5, 1.0}) EXPECT_EQ(CalcPFromTEta(st, 400, eta, z), 0.0f) << eta;
        for (double eta : {0.0, 0.5, 1.0}) {
            ThermoState fresh = State(kMethaneButaneSrk);
            double t0 = 0, t1 = 0;
            EXPECT_EQ(CalcTFromPEta(st, 5000, eta, z, t0, y0),
                      CalcTFromPEta(fresh, 5000, eta, z, t1, y0));
            EXPECT_EQ(CalcPFromTEta(st, 300, eta, z), CalcPFromTEta(fresh, 300, eta, z));
        }
        double t0 = 0;
        EXPECT_NEAR(CalcTFromPEta(st, 10000, 0, z, t0, y0), 303.09, 0.01);
    }
}

// A liquid whose bubble pressure peaks just above p boils there on
// heating, however sharp the peak or far along the line from the critical
// point: ethane / n-decane x1 0.42 (peak 6,518 kPa near 525 K), CO2 /
// n-decane (PR, kij 0.114) x1 0.42 (9,868 kPa near 487 K) and methane /
// n-decane (PR, kij 0.05) x1 0.11, whose line falls from its critical point
// and rises again to 3,337.2 kPa near 450 K, and x1 0.44, whose line
// runs from 525 to 347 K over a tenth of its vapour's composition and
// peaks at 15,823 kPa near 400 K on the way. The reference: bubble
// pressures by substitution on a grid of T, the temperature bisected on
// the rising side; the engine's answer has the reference's bubble pressure
// p there.
TEST(CriticalWindow, BubbleTemperatureBelowAPeakOfTheBubbleLine) {
    const Pair kMethaneDecane =
        Row(true, testsupport::kMethane, testsupport::kDecane, 0.05, 16.043, 142.285);
    struct Case {
        const Pair* pair;
        double x1, p, T0, T1, y1;
    };
    const Case cases[] = {{&kEthaneDecane, 0.42, 6516.763, 480, 600, 0.9},
                          {&phiphitest::kCO2Decane, 0.42, 9860, 420, 560, 0.97},
                          {&kMethaneDecane, 0.11, 3336, 380, 520, 0.99},
                          {&kMethaneDecane, 0.44, 15815, 300, 520, 0.98}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        const cubicref::Mixture m = Reference(*c.pair);
        auto pb = [&](double T, double x1) {
            std::vector<double> y{c.y1, 1 - c.y1};
            return m.BubbleP(T, {x1, 1 - x1}, c.p, y);
        };
        double pMax = 0, TMax = 0;
        for (double T = c.T0; T <= c.T1; T += 1) {
            const double q = pb(T, c.x1);
            if (q > pMax) pMax = q, TMax = T;
        }
        ASSERT_GT(pMax, c.p);
        ASSERT_LT(pMax, c.p + 10);
        double lo = c.T0, hi = TMax;
        ASSERT_LT(pb(lo, c.x1), c.p);
        while (hi - lo > 1e-9) ((pb(0.5 * (lo + hi), c.x1) < c.p) ? lo : hi) = 0.5 * (lo + hi);
        for (const std::vector<double>& x : ExactAndSingle(c.x1)) {
            ThermoState st = State(*c.pair);
            EXPECT_FALSE(solverdetail::BubbleLineBelow(st, x, c.p));
            double T = 0, VL = 0, VV = 0;
            short warn = 0;
            std::vector<double> K(3, 0.0);
            const double Tb =
                BubblePointT(st, c.p, x, T, std::vector<double>(3, 0.0), warn, K, VL, VV);
            EXPECT_NEAR(Tb, lo, 0.05);
            EXPECT_NEAR(pb(Tb, x[1]), c.p, 1e-6 * c.p);
            ThermoState s2 = State(*c.pair);
            double t0 = 0;
            EXPECT_NEAR(CalcTFromPEta(s2, c.p, 0, x, t0, std::vector<double>(3, 0.0)), Tb, 1e-3);
        }
    }
}

// Isobars a few tenths of a per cent from the feed's critical pressure
// (pc, the engine's critical point of the feed; the pressures written out):
// cooled, the feed first splits beside its critical temperature. Below pc
// the phase that forms is the denser by mass: T(p, eta 1) is that dew
// point; above it the phase that forms is the lighter and richer in the
// light component, a bubble point: no dew point. CO2 / propane z1 0.68
// (pc 6,515.66 kPa) reaches its largest pressure, about 6,526 kPa, on the
// side of its dew points, between two points of the traced line: 0.1 %
// above pc the feed still first forms the denser phase. The reference scans the
// feed's tangent-plane distance down from a few kelvin above the change in
// steps of 1e-4 in T; the incipient phase is the trial of least distance
// just inside. Its phases differ from the feed by 1e-3 in mole fraction.
TEST(CriticalWindow, FirstSplitOnCoolingBesideTheFeedsCriticalPressure) {
    struct Case {
        const Pair* b;
        const char* name;
        double z1, p, from;
        bool dew;
    };
    const Case cases[] = {
        // pc 3,358.06 kPa, 2,859.78 kPa, 5,943.39 kPa: 0.3 % below.
        {&kEthaneHexadecane, "ethane/n-hexadecane", 0.32, 3347.982, 706, true},
        {&kCO2Hexadecane, "CO2/n-hexadecane", 0.23, 2851.202, 716, true},
        {&kMethaneOctaneSrk, "methane/n-octane SRK", 0.32, 5925.236, 553, true},
        // pc 8,330.43 kPa, 9,926.60 kPa, 6,556.35 kPa, 4,822.29 kPa, 8,264.52
        // kPa, 4,336.32 kPa: 0.1 % above.
        {&kMethaneHexane, "methane/n-hexane", 0.41, 8338.764, 476, false},
        {&kMethaneButaneSrk02, "methane/n-butane SRK", 0.5, 9936.530, 378, false},
        {&kNitrogenEthane, "N2/ethane", 0.14, 6562.902, 297, false},
        {&kMethaneHexadecaneSrk, "methane/n-hexadecane SRK", 0.41, 4827.115, 711, false},
        {&kMethaneHexaneSrk, "methane/n-hexane SRK", 0.41, 8272.784, 479, false},
        {&kEthaneDecane, "ethane/n-decane", 0.32, 4340.656, 595, false},
        {&kCO2Propane, "CO2/propane", 0.68, 6522.17, 320, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " z1 " + std::to_string(c.z1));
        const cubicref::Mixture m = Reference(*c.b);
        const double z2 = 1 - c.z1;
        const scanref::Change ch = scanref::FirstChange(m, c.p, z2, c.from, c.from - 10, 1.0001);
        ASSERT_TRUE(ch.found);
        const scanref::Tpd inside = scanref::FeedTpd(m, ch.unstableT, c.p, z2, 0.01);
        const double M[2] = {c.b->ma, c.b->mb};
        const bool denser = scanref::MassDensity(m, M, ch.unstableT, c.p, inside.w2) >
                            scanref::MassDensity(m, M, ch.unstableT, c.p, z2);
        ASSERT_EQ(denser, c.dew);
        ASSERT_EQ(inside.w2 > z2, c.dew);  // richer in the heavy component
        for (const std::vector<double>& z : ExactAndSingle(c.z1)) {
            ThermoState st = State(*c.b);
            double t0 = 0;
            const float T = CalcTFromPEta(st, c.p, 1.0, z, t0, std::vector<double>(3, 0.0));
            if (!c.dew) {
                EXPECT_EQ(T, 0.0f);
                continue;
            }
            // (Just above the scan's change the dip below the plane is too
            // shallow for its trials.)
            EXPECT_GT(T, ch.unstableT);
            EXPECT_LT(T, ch.stableT + 0.05);
            EXPECT_NEAR(st.work.LiquidComposition[2], inside.w2, 1e-3);
        }
    }
}

// Methane / n-hexadecane (PR, kij 0.05) z1 0.05: the feed's line of
// bubble and dew points reaches its largest temperature, 721.7251 K, between
// two of its traced points beside the critical point. On isotherms a few
// millikelvin below it the vapour condenses between two dew pressures about
// 0.5 % apart; p(T, eta 1) is the lower, where the vapour first condenses
// on compression, for the exact and the 32-bit feed alike. The reference:
// each dew point by bisection and Newton on the textbook cubic, from a
// pressure inside the window outwards.
TEST(CriticalWindow, DewPressureBesideTheLinesLargestTemperature) {
    const cubicref::Mixture m = Reference(kMethaneHexadecane);
    const std::vector<double> z{0.05, 0.95};
    for (double T : {721.715, 721.7179, 721.718, 721.72}) {
        SCOPED_TRACE(T);
        std::vector<double> xLow{0.045, 0.955}, xHigh = xLow;
        const double lower = cubicref::DewPoint(m, true, T, z, 1664, 1640, xLow);
        const double upper = cubicref::DewPoint(m, true, T, z, 1664, 1690, xHigh);
        ASSERT_LT(lower, upper);
        ASSERT_LT(upper / lower - 1, 0.01);
        for (const std::vector<double>& feed : ExactAndSingle(0.05)) {
            ThermoState st = State(kMethaneHexadecane);
            EXPECT_NEAR(CalcPFromTEta(st, T, 1.0, feed), lower, 1e-6 * lower);
        }
    }
}

}  // namespace criticalwindow
