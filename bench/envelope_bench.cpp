// phi-phi flash and T / p of a vaporised fraction beside and beyond the
// phase envelope: the isothermal flash of methane / propane (PR) on
// ordinary feeds inside the two-phase range, and methane (1) / n-butane (2)
// (SRK, kij 0), feed z1 0.5, whose envelope reaches 10.9 MPa and 386 K:
// T(p, eta) and p(T, eta) with an answer (5 MPa; 300 K) and without one
// (above the cricondenbar, beside it where no dew point lies on the
// isobar, above the cricondentherm). Each benchmark makes six calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "thermo/eos/eos.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;

namespace {

ThermoState EnvelopeBinary(int eos, const float tc[3], const float pc[3], const float w[3], double kij) {
    ThermoState st;
    ReDimComponentArrays(st, 2);
    st.mix.NumComponents = 2;
    for (int i = 1; i <= 2; ++i) {
        st.mix.CriticalTemperature[i] = tc[i];
        st.mix.CriticalPressure[i] = pc[i];
        st.mix.AcentricFactor[i] = w[i];
    }
    st.mix.TcMax = std::max(tc[1], tc[2]);
    st.models.PhiPhiConcept = kTrue;
    st.models.EosCode = eos;
    st.models.MixingRuleCode = kMixVdW;
    AllocPureEosArrays(st);
    AllocBinaryEosArrays(st);
    short err = 0;
    SetPureEosConstants(st, eos, err);
    st.models.BinaryParams(1, 1, 2) = kij;
    st.work.BinaryX.assign(3, 0.0);
    return st;
}

ThermoState EnvelopeMethanePropane() {
    const float tc[3] = {0, 190.564f, 369.89f}, pc[3] = {0, 4599.2f, 4251.2f},
                w[3] = {0, 0.01142f, 0.1521f};
    return EnvelopeBinary(kEosPR, tc, pc, w, 0.014);
}

ThermoState EnvelopeMethaneButane() {
    const float tc[3] = {0, 190.56f, 425.12f}, pc[3] = {0, 4599, 3796}, w[3] = {0, 0.011f, 0.2f};
    ThermoState st = EnvelopeBinary(kEosSRK, tc, pc, w, 0);
    st.mix.MolarMass[1] = 16.043f;
    st.mix.MolarMass[2] = 58.12f;
    return st;
}

const std::vector<double> kEnvelopeFeed{0, 0.5, 0.5};

// Six flashes of methane / propane between 230 and 280 K at 2 to 5 MPa.
void BM_CalcEtaFromTP_PhiPhi_MethanePropane(benchmark::State& state) {
    ThermoState st = EnvelopeMethanePropane();
    const double cases[6][3] = {{0.3, 250, 2000}, {0.5, 240, 3000}, {0.4, 260, 3000},
                                {0.6, 230, 4000}, {0.5, 270, 4000}, {0.35, 280, 5000}};
    int fails = 0;
    for (auto _ : state) {
        fails = 0;
        for (const auto& c : cases) {
            const float eta = CalcEtaFromTP(st, c[1], c[2], {0, c[0], 1 - c[0]});
            if (!(eta > 0 && eta < 1)) ++fails;
            benchmark::DoNotOptimize(eta);
        }
    }
    state.counters["fails"] = fails;
}
BENCHMARK(BM_CalcEtaFromTP_PhiPhi_MethanePropane)->Unit(benchmark::kMicrosecond);

// Three T(p, eta) and three p(T, eta) with an answer.
void BM_VaporisedFraction_PhiPhi_MethaneButane_Answered(benchmark::State& state) {
    ThermoState st = EnvelopeMethaneButane();
    const std::vector<double> yStart(3, 0.0);
    int fails = 0;
    for (auto _ : state) {
        fails = 0;
        for (double eta : {0.0, 0.5, 1.0}) {
            double t0 = 0;
            const float T = CalcTFromPEta(st, 5000, eta, kEnvelopeFeed, t0, yStart);
            const float p = CalcPFromTEta(st, 300, eta, kEnvelopeFeed);
            if (!(T > 0)) ++fails;
            if (!(p > 0)) ++fails;
            benchmark::DoNotOptimize(T + p);
        }
    }
    state.counters["fails"] = fails;
}
BENCHMARK(BM_VaporisedFraction_PhiPhi_MethaneButane_Answered)->Unit(benchmark::kMillisecond);

// T(p, eta 0.5 and 1) at 10 MPa (two bubble points on the isobar, eta(V)
// below 0.5 between them) and at 14 MPa (above the cricondenbar); none.
void BM_CalcTFromPEta_PhiPhi_MethaneButane_None(benchmark::State& state) {
    ThermoState st = EnvelopeMethaneButane();
    const std::vector<double> yStart(3, 0.0);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (double p : {10000.0, 12000.0, 14000.0})
            for (double eta : {0.5, 1.0}) {
                double t0 = 0;
                const float T = CalcTFromPEta(st, p, eta, kEnvelopeFeed, t0, yStart);
                if (T != 0) ++found;
                benchmark::DoNotOptimize(T);
            }
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_CalcTFromPEta_PhiPhi_MethaneButane_None)->Unit(benchmark::kMillisecond);

// p(T, eta 0.5 and 1) at 390, 400 and 450 K (above the cricondentherm); none.
void BM_CalcPFromTEta_PhiPhi_MethaneButane_None(benchmark::State& state) {
    ThermoState st = EnvelopeMethaneButane();
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (double T : {390.0, 400.0, 450.0})
            for (double eta : {0.5, 1.0}) {
                const float p = CalcPFromTEta(st, T, eta, kEnvelopeFeed);
                if (p != 0) ++found;
                benchmark::DoNotOptimize(p);
            }
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_CalcPFromTEta_PhiPhi_MethaneButane_None)->Unit(benchmark::kMillisecond);

}  // namespace
