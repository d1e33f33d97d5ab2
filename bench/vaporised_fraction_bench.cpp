// phi-phi T(p, eta) and p(T, eta) of the feed z1 0.5 of six binaries (PR
// and SRK), on one state as a curve asks them: with an answer (inside the
// envelope) and without one (isobars above the cricondenbar, isotherms
// above the cricondentherm). Each iteration makes four calls, their T or p
// moved a little from one iteration to the next (no call is asked twice
// in a row).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "thermo/eos/eos.h"
#include "thermo/tests/phiphi_binary_state.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;

namespace {

struct Binary {
    int eos;
    float tc[2], pc[2], w[2];
    double kij;
    double pIn, TIn;    // inside the envelope
    double pOut, TOut;  // above its cricondenbar, above its cricondentherm
};

const Binary kC1CO2Srk{kEosSRK, {190.56f, 304.12f}, {4599, 7374}, {0.011f, 0.225f}, 0.09,
                       4000, 200, 15000, 300};
const Binary kC1nC6Pr{kEosPR, {190.56f, 507.6f}, {4599, 3025}, {0.011f, 0.301f}, 0.03,
                      4000, 400, 15000, 550};
const Binary kC1nC6Srk{kEosSRK, {190.56f, 507.6f}, {4599, 3025}, {0.011f, 0.301f}, 0.03,
                       4000, 400, 15000, 550};
const Binary kCO2C3Pr{kEosPR, {304.12f, 369.83f}, {7374, 4248}, {0.225f, 0.152f}, 0.13,
                      4000, 300, 10000, 400};
const Binary kC3nC10Pr{kEosPR, {369.83f, 617.7f}, {4248, 2110}, {0.152f, 0.49f}, 0,
                       4000, 450, 10000, 650};
const Binary kN2C2Pr{kEosPR, {126.2f, 305.32f}, {3398, 4872}, {0.037f, 0.099f}, 0.05,
                     4000, 200, 15000, 300};

ThermoState State(const Binary& b) {
    ThermoState st;
    ReDimComponentArrays(st, 2);
    st.mix.NumComponents = 2;
    for (int i = 1; i <= 2; ++i) {
        st.mix.CriticalTemperature[i] = b.tc[i - 1];
        st.mix.CriticalPressure[i] = b.pc[i - 1];
        st.mix.AcentricFactor[i] = b.w[i - 1];
    }
    st.mix.TcMax = std::max(b.tc[0], b.tc[1]);
    st.models.PhiPhiConcept = kTrue;
    st.models.EosCode = b.eos;
    st.models.MixingRuleCode = kMixVdW;
    AllocPureEosArrays(st);
    AllocBinaryEosArrays(st);
    short err = 0;
    SetPureEosConstants(st, b.eos, err);
    st.models.BinaryParams(1, 1, 2) = b.kij;
    st.work.BinaryX.assign(3, 0.0);
    return st;
}

const std::vector<double> kFeed{0, 0.5, 0.5};

// T(p, 0.5), T(p, 1), p(T, 0.5), p(T, 1); answered: how many gave a T or p.
void Calls(benchmark::State& state, const Binary& b, bool inside) {
    ThermoState st = State(b);
    const std::vector<double> yStart(3, 0.0);
    int answered = 0, k = 0;
    for (auto _ : state) {
        answered = 0;
        const double f = 1 + 1e-3 * (k++ % 50);
        const double p = (inside ? b.pIn : b.pOut) * f, T = (inside ? b.TIn : b.TOut) * f;
        for (double eta : {0.5, 1.0}) {
            double t0 = 0;
            const float Tr = CalcTFromPEta(st, p, eta, kFeed, t0, yStart);
            const float pr = CalcPFromTEta(st, T, eta, kFeed);
            answered += (Tr > 0) + (pr > 0);
            benchmark::DoNotOptimize(Tr + pr);
        }
    }
    state.counters["answered"] = answered;
}

#define ETA_BENCH(name, binary)                                                        \
    void BM_VaporisedFraction_##name##_Answered(benchmark::State& s) { Calls(s, binary, true); } \
    BENCHMARK(BM_VaporisedFraction_##name##_Answered)->Unit(benchmark::kMicrosecond);  \
    void BM_VaporisedFraction_##name##_None(benchmark::State& s) { Calls(s, binary, false); }    \
    BENCHMARK(BM_VaporisedFraction_##name##_None)->Unit(benchmark::kMicrosecond);

ETA_BENCH(C1CO2_SRK, kC1CO2Srk)
ETA_BENCH(C1nC6_PR, kC1nC6Pr)
ETA_BENCH(C1nC6_SRK, kC1nC6Srk)
ETA_BENCH(CO2C3_PR, kCO2C3Pr)
ETA_BENCH(C3nC10_PR, kC3nC10Pr)
ETA_BENCH(N2C2_PR, kN2C2Pr)

// T(p, eta 1) above a closed envelope, where the feed has no dew point and
// its liquid splits at the lowest temperatures (the gap): z1 0.95 of
// C3/nC10 at 13.6 MPa, and z1 0.05 of N2/C1 (kij 0.03) 0.1 % above its
// cricondenbar, which the parabola through the envelope's points places
// within 0.1 %. p moved by up to 0.05 % from one iteration to the next.
const Binary kN2C1Pr{kEosPR, {126.2f, 190.56f}, {3398, 4599}, {0.037f, 0.011f}, 0.03,
                     0, 0, 0, 0};

void GapCalls(benchmark::State& state, const Binary& b, double z1, double p0, double eta = 1) {
    ThermoState st = State(b);
    const std::vector<double> z{0, z1, 1 - z1}, yStart(3, 0.0);
    int gap = 0, k = 0;
    for (auto _ : state) {
        const double p = p0 * (1 + 1e-5 * (k++ % 50));
        double t0 = 0;
        const float T = CalcTFromPEta(st, p, eta, z, t0, yStart);
        gap = T == kFeedInMiscibilityGap;
        benchmark::DoNotOptimize(T);
    }
    state.counters["gap"] = gap;
}

void BM_CalcTFromPEta_PhiPhi_C3nC10_GapAboveTheEnvelope(benchmark::State& s) {
    GapCalls(s, kC3nC10Pr, 0.95, 13590);
}
BENCHMARK(BM_CalcTFromPEta_PhiPhi_C3nC10_GapAboveTheEnvelope)->Unit(benchmark::kMicrosecond);

void BM_CalcTFromPEta_PhiPhi_N2C1_GapBesideTheCricondenbar(benchmark::State& s) {
    GapCalls(s, kN2C1Pr, 0.05, 4719.8);
}
BENCHMARK(BM_CalcTFromPEta_PhiPhi_N2C1_GapBesideTheCricondenbar)->Unit(benchmark::kMicrosecond);

// T(p, eta 0) where the feed's bubble point lies in the gap (its liquid,
// the feed itself, splits): z1 0.8 of N2/C2 at 498 kPa.
void BM_CalcTFromPEta_PhiPhi_N2C2_BubbleInTheGap(benchmark::State& s) {
    GapCalls(s, kN2C2Pr, 0.8, 497.61, 0.0);
}
BENCHMARK(BM_CalcTFromPEta_PhiPhi_N2C2_BubbleInTheGap)->Unit(benchmark::kMicrosecond);

// T(p, eta 0.5) where the split found has a liquid that splits (the gap):
// z1 0.95 of N2/C2 at 1343 kPa.
void BM_CalcTFromPEta_PhiPhi_N2C2_SplitInTheGap(benchmark::State& s) {
    GapCalls(s, kN2C2Pr, 0.95, 1342.63, 0.5);
}
BENCHMARK(BM_CalcTFromPEta_PhiPhi_N2C2_SplitInTheGap)->Unit(benchmark::kMicrosecond);

// T(p, eta 1) of z1 0.32 of N2/C2 at 14.8 MPa, above the feed's
// cricondenbar (11.1 MPa): the feed's line meets the isobar once, at 111 K
// on its branch of two liquids (the gap).
void BM_CalcTFromPEta_PhiPhi_N2C2_GapAboveTheCricondenbar(benchmark::State& s) {
    GapCalls(s, kN2C2Pr, 0.32, 14806);
}
BENCHMARK(BM_CalcTFromPEta_PhiPhi_N2C2_GapAboveTheCricondenbar)->Unit(benchmark::kMicrosecond);

// p(T, eta 1) of z1 0.95 of CO2/C3 at 158 K, where the split first found
// has a liquid that splits and the dew point lies beside it. T moved by up
// to 0.05 %.
void BM_CalcPFromTEta_PhiPhi_CO2C3_DewBesideTheGap(benchmark::State& state) {
    ThermoState st = State(kCO2C3Pr);
    const std::vector<double> z{0, 0.95, 0.05};
    int answered = 0, k = 0;
    for (auto _ : state) {
        const float p = CalcPFromTEta(st, 158.48 * (1 + 1e-5 * (k++ % 50)), 1.0, z);
        answered = p > 0;
        benchmark::DoNotOptimize(p);
    }
    state.counters["answered"] = answered;
}
BENCHMARK(BM_CalcPFromTEta_PhiPhi_CO2C3_DewBesideTheGap)->Unit(benchmark::kMicrosecond);

// p(T, eta 0.5) where eta(V) turns back below it along the isotherm: z1 0.8
// of N2/nC4 (kij 0.08) at 241.6 K, whose eta(V) rises from the bubble point
// near 78 MPa to 0.34 and falls again. T moved by up to 0.05 %.
const Binary kN2nC4Pr{kEosPR, {126.2f, 425.12f}, {3398, 3796}, {0.037f, 0.2f}, 0.08, 0, 0, 0, 0};

void BM_CalcPFromTEta_PhiPhi_N2nC4_EtaTurnsBack(benchmark::State& state) {
    ThermoState st = State(kN2nC4Pr);
    const std::vector<double> z{0, 0.8, 0.2};
    int none = 0, k = 0;
    for (auto _ : state) {
        const float p = CalcPFromTEta(st, 241.61 * (1 + 1e-5 * (k++ % 50)), 0.5, z);
        none = p == 0;
        benchmark::DoNotOptimize(p);
    }
    state.counters["none"] = none;
}
BENCHMARK(BM_CalcPFromTEta_PhiPhi_N2nC4_EtaTurnsBack)->Unit(benchmark::kMicrosecond);

// T(p, eta 1) of CO2/nC10 (kij 0.114) z1 0.68 at 13.1 MPa, 0.3 K from the
// critical point, where the iterations settle no dew point: the dew point
// from the feed's envelope kept by the calls before. p moved by up to
// 0.05 %.
const Binary kCO2nC10Pr{kEosPR, {304.12f, 617.7f}, {7374, 2110}, {0.225f, 0.49f}, 0.114, 0, 0, 0,
                        0};

void BM_CalcTFromPEta_PhiPhi_CO2nC10_DewBesideTheCriticalPoint(benchmark::State& state) {
    ThermoState st = State(kCO2nC10Pr);
    const std::vector<double> z{0, 0.68, 0.32}, yStart(3, 0.0);
    int answered = 0, k = 0;
    for (auto _ : state) {
        double t0 = 0;
        const float T = CalcTFromPEta(st, 13111.6 * (1 + 1e-5 * (k++ % 50)), 1.0, z, t0, yStart);
        answered = T > 0;
        benchmark::DoNotOptimize(T);
    }
    state.counters["answered"] = answered;
}
BENCHMARK(BM_CalcTFromPEta_PhiPhi_CO2nC10_DewBesideTheCriticalPoint)->Unit(benchmark::kMicrosecond);

// T(p, eta 0) of CO2/nC16 (kij 0.1) z1 0.95 on a curve of 20 isobars from
// 7.6 to 11 MPa, none with an answer, each round a little higher: the
// search runs over the same isotherms of the liquid at every pressure.
const Binary kCO2nC16Pr{kEosPR, {304.12f, 723.0f}, {7374, 1400}, {0.225f, 0.718f}, 0.1, 0, 0, 0, 0};

void BM_CalcTFromPEta_PhiPhi_CO2nC16_NoBubblePointCurve(benchmark::State& state) {
    ThermoState st = State(kCO2nC16Pr);
    const std::vector<double> z{0, 0.95, 0.05}, yStart(3, 0.0);
    int answered = 0, k = 0;
    for (auto _ : state) {
        const int i = k++;
        const double p = 7600 * std::pow(11000.0 / 7600, (i % 20) / 19.0) * (1 + 1e-6 * (i / 20));
        double t0 = 0;
        const float T = CalcTFromPEta(st, p, 0.0, z, t0, yStart);
        answered = T > 0;
        benchmark::DoNotOptimize(T);
    }
    state.counters["answered"] = answered;
}
BENCHMARK(BM_CalcTFromPEta_PhiPhi_CO2nC16_NoBubblePointCurve)->Unit(benchmark::kMicrosecond);

// p(T, eta 0) of N2/nC6 (SRK, kij 0.15) z1 0.95 on isotherms from 190 to
// 270 K, none with an answer: the bubble points from n-hexane towards the
// feed run off to pressures of GPa before they reach it.
const Binary kN2nC6Srk{kEosSRK, {126.2f, 507.6f}, {3398, 3025}, {0.037f, 0.301f}, 0.15,
                       0, 0, 0, 0};

// p(T, eta) of the feed z on 50 isotherms from T0 to T0 + span, asked in
// turn; "answered" tells whether the last one had an answer.
void PAlongIsotherms(benchmark::State& s, ThermoState& st, const std::vector<double>& z,
                     double eta, double T0, double span) {
    int answered = 0, k = 0;
    for (auto _ : s) {
        const double T = T0 + span * (k++ % 50) / 49;
        const float p = CalcPFromTEta(st, T, eta, z);
        answered = p > 0;
        benchmark::DoNotOptimize(p);
    }
    s.counters["answered"] = answered;
}

void BM_CalcPFromTEta_PhiPhi_N2nC6_NoBubblePoint(benchmark::State& state) {
    ThermoState st = State(kN2nC6Srk);
    PAlongIsotherms(state, st, {0, 0.95, 0.05}, 0.0, 190, 80);
}
BENCHMARK(BM_CalcPFromTEta_PhiPhi_N2nC6_NoBubblePoint)->Unit(benchmark::kMicrosecond);

// p(T, eta 0.9) of C1/nC16 (SRK, kij 0.05) z1 0.86 on isotherms from 220
// to 255 K: a few 1e-8 to 1e-5 kPa over near-pure n-hexadecane, where eta
// creeps from 0.86 to 0.9 while ln p falls by 20 from the feed's bubble
// point.
const Binary kC1nC16Srk{kEosSRK, {190.56f, 723.0f}, {4599, 1400}, {0.011f, 0.718f}, 0.05, 0, 0, 0,
                        0};

void BM_CalcPFromTEta_PhiPhi_C1nC16_GasOverHeavyLiquid(benchmark::State& state) {
    ThermoState st = State(kC1nC16Srk);
    PAlongIsotherms(state, st, {0, 0.86, 0.14}, 0.9, 220, 35);
}
BENCHMARK(BM_CalcPFromTEta_PhiPhi_C1nC16_GasOverHeavyLiquid)->Unit(benchmark::kMicrosecond);

// p(T, eta 1) of N2/nC10 (PR, kij 0.11) z1 0.41 on isotherms from 50 to
// 58 K: the dew points lie below the least pressure a float carries.
const Binary kN2nC10Pr{kEosPR, {126.2f, 617.7f}, {3398, 2110}, {0.037f, 0.49f}, 0.11, 0, 0, 0, 0};

void BM_CalcPFromTEta_PhiPhi_N2nC10_DewBelowFloats(benchmark::State& state) {
    ThermoState st = State(kN2nC10Pr);
    PAlongIsotherms(state, st, {0, 0.41, 0.59}, 1.0, 50, 8);
}
BENCHMARK(BM_CalcPFromTEta_PhiPhi_N2nC10_DewBelowFloats)->Unit(benchmark::kMicrosecond);

// T(p, eta 0.9) of N2/CO2 (PR, kij -0.02) z1 0.95 on isobars from 1.6 to
// 3.1 MPa: the feed lies in the three-phase state of vapour and two
// liquids (in the gap), which the feed's lines of eta, open beside the gap,
// do not hold.
const Binary kN2CO2Pr{kEosPR, {126.2f, 304.12f}, {3398, 7374}, {0.037f, 0.225f}, -0.02,
                      0, 0, 0, 0};

void BM_CalcTFromPEta_PhiPhi_N2CO2_ThreePhase(benchmark::State& state) {
    ThermoState st = State(kN2CO2Pr);
    const std::vector<double> z{0, 0.95, 0.05}, yStart(3, 0.0);
    int gap = 0, k = 0;
    for (auto _ : state) {
        const double p = 1600 * std::pow(3100.0 / 1600, (k++ % 20) / 19.0);
        double t0 = 0;
        const float T = CalcTFromPEta(st, p, 0.9, z, t0, yStart);
        gap = T == kFeedInMiscibilityGap;
        benchmark::DoNotOptimize(T);
    }
    state.counters["gap"] = gap;
}
BENCHMARK(BM_CalcTFromPEta_PhiPhi_N2CO2_ThreePhase)->Unit(benchmark::kMicrosecond);

}  // namespace

// p(T, eta 0.5) of the feed 0.5/0.2/0.2/0.1 of N2/C1/C3/nC6 (SRK), whose
// fractions do not sum to 1 exactly, on isotherms from 330 to 500 K
// without an answer: the feed's lines of constant eta, traced once, are
// kept whether a path hands the feed on as given or normalised once more.
void BM_CalcPFromTEta_PhiPhi_QuaternaryLinesKept(benchmark::State& s) {
    const std::vector<cubicref::Comp> comps{
        {126.2, 3398, 0.037}, {190.56, 4599, 0.011}, {369.83, 4248, 0.152}, {507.6, 3025, 0.301}};
    const std::vector<std::vector<double>> kij{
        {0, 0.03, 0.08, 0.1}, {0.03, 0, 0.01, 0.03}, {0.08, 0.01, 0, 0}, {0.1, 0.03, 0, 0}};
    ThermoState st = phiphitest::MixtureState(false, comps, kij);
    PAlongIsotherms(s, st, {0, 0.5, 0.2, 0.2, 0.1}, 0.5, 330, 170);
}
BENCHMARK(BM_CalcPFromTEta_PhiPhi_QuaternaryLinesKept)->Unit(benchmark::kMicrosecond);
