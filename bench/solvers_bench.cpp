// Phase-equilibrium solvers: gamma-phi bubble temperature (one point with an
// ideal-gas vapour and constant tau, one with a virial vapour and
// temperature-dependent NRTL, and a 600-point T-x curve), phi-phi
// Peng-Robinson bubble pressure (one point and a 600-point p-x curve) and
// bubble temperature (a 600-point T-x curve up to the critical point), the
// isothermal flash of a ten-component NRTL feed and of a binary across its
// whole two-phase range, and the temperature of a vaporised fraction in both
// concepts. Inputs change slightly from call to call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "common/vapourmodels.h"
#include "thermo/eos/eos.h"
#include "thermo/properties/virial.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;

namespace {

// Constant NRTL parameters of the pair i < j (dimensionless code): the
// coefficient a of parameters 1, 2, 3 sits in s1 = (1,i,j), s4 = (2,j,i),
// s7 = (3,j,i).
void SetNrtl(ThermoState& st, int i, int j, double tauIJ, double tauJI, double alpha) {
    BinaryParamTable& P = st.models.BinaryParams;
    P(1, i, j) = tauIJ;
    P(2, j, i) = tauJI;
    P(3, j, i) = alpha;
}

// n components with Antoine vapour pressures spread around benzene/toluene.
ThermoState MakeNrtl(int n) {
    ThermoState st;
    ReDimComponentArrays(st, n);
    st.mix.NumComponents = n;
    st.models.GEModel = 2;
    st.models.NrtlUnit = 2;
    st.models.VapourModel = common::kIdealGas;
    st.work.BinaryX.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        AntoineRec& a = st.mix.AntoineLowCoeffs[i];
        a.A = 6.03f;
        a.B = static_cast<float>(1150.0 + 40.0 * i);
        a.C = 220.0f;
        a.TLo = 200;
        a.THi = 600;
        st.mix.P0EquationCode[i] = "ALP";
        st.mix.CriticalTemperature[i] = 560.0f + 5.0f * i;
        st.mix.CriticalPressure[i] = 4500.0f;
        st.mix.TcMax = 560.0 + 5.0 * n;
    }
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) SetNrtl(st, i, j, 0.1 + 0.02 * i, 0.3 - 0.01 * j, 0.3);
    return st;
}

// Liquid compositions near x1 = 0.4, one per call.
std::vector<std::vector<double>> LiquidTable(double x1) {
    std::vector<std::vector<double>> t;
    for (int k = 0; k < 64; ++k) {
        const double v = x1 + 0.01 * std::sin(0.7 * k);
        t.push_back({0, v, 1 - v});
    }
    return t;
}

void BM_BubblePointT_GammaPhi_NRTL(benchmark::State& state) {
    ThermoState st = MakeNrtl(2);
    const std::vector<std::vector<double>> xs = LiquidTable(0.4);
    const std::vector<double> y(3, 0.0);
    int k = 0;
    for (auto _ : state) {
        double T = 0, VL = 0, VV = 0;
        short warn = 0;
        benchmark::DoNotOptimize(
            BubblePointT(st, 101.325, xs[k], T, y, warn, st.work.KValues, VL, VV));
        k = (k + 1) % 64;
    }
}
BENCHMARK(BM_BubblePointT_GammaPhi_NRTL);

// Benzene (1) + toluene (2) at 101.325 kPa: Pitzer-Curl virial vapour,
// Poynting factor from DIPPR liquid densities, NRTL energies in J/mol linear
// in the Celsius temperature.
ThermoState MakeBenzeneTolueneVirial() {
    ThermoState st;
    ReDimComponentArrays(st, 2);
    st.mix.NumComponents = 2;
    st.models.GEModel = 2;
    st.models.NrtlUnit = 0;
    st.models.VapourModel = common::kVirialWithKij;
    st.work.BinaryX.assign(3, 0.0);
    // M, Tc, pc, rhoc (kg/m3), omega (Poling, Prausnitz, O'Connell); Antoine
    // lg(p/kPa) (Smith, Van Ness, Abbott, Table B.2); DIPPR 105 in kg/m3.
    const struct {
        float M, Tc, pc, rhoc, omega, A, B, C, rB, rC, rD;
    } c[2] = {{78.114f, 562.05f, 4895, 305, 0.210f, 5.98523f, 1184.24f, 217.572f, 80.14f, 0.26666f,
               0.28394f},
              {92.141f, 591.75f, 4108, 292, 0.264f, 6.05043f, 1327.62f, 217.625f, 81.01f, 0.27136f,
               0.29241f}};
    for (int i = 1; i <= 2; ++i) {
        const auto& d = c[i - 1];
        MixtureData& m = st.mix;
        m.MolarMass[i] = d.M;
        m.CriticalTemperature[i] = d.Tc;
        m.CriticalPressure[i] = d.pc;
        m.CriticalDensity[i] = d.rhoc;
        m.AcentricFactor[i] = d.omega;
        m.AntoineLowCoeffs[i] = {d.A, d.B, d.C, 250, 500};
        m.P0EquationCode[i] = "ALP";
        LiquidDensityRec r;
        r.B = d.rB;
        r.C = d.rC;
        r.D = d.rD;
        r.Tc = d.Tc;
        m.LiquidDensityCoeffs[i] = r;
    }
    st.mix.TcMax = 591.75;
    short status = 0;
    CrossCriticalConstants(st, 2, st.mix.TcIJ, st.mix.PcIJ, st.mix.OmegaIJ, status);
    BinaryParamTable& P = st.models.BinaryParams;
    P(1, 1, 2) = 1200.0;  // energy 12 in J/mol: a, b (per degC)
    P(2, 1, 2) = 1.2;
    P(2, 2, 1) = -600.0;  // energy 21: a, b
    P(3, 1, 2) = 0.8;
    P(3, 2, 1) = 0.3;  // alpha
    return st;
}

void BM_BubblePointT_GammaPhi_VirialNRTLT(benchmark::State& state) {
    ThermoState st = MakeBenzeneTolueneVirial();
    const std::vector<std::vector<double>> xs = LiquidTable(0.4);
    const std::vector<double> y(3, 0.0);
    int k = 0;
    for (auto _ : state) {
        double T = 0, VL = 0, VV = 0;
        short warn = 0;
        const double Tb = BubblePointT(st, 101.325, xs[k], T, y, warn, st.work.KValues, VL, VV);
        if (!(Tb > 0)) state.SkipWithError("no bubble point");
        benchmark::DoNotOptimize(Tb);
        k = (k + 1) % 64;
    }
}
BENCHMARK(BM_BubblePointT_GammaPhi_VirialNRTLT);

void BM_TxCurve600_GammaPhi_NRTL(benchmark::State& state) {
    ThermoState st = MakeNrtl(2);
    std::vector<double> x(3, 0.0);
    const std::vector<double> y(3, 0.0);
    for (auto _ : state) {
        for (int k = 0; k < 600; ++k) {
            x[2] = k / 599.0;
            x[1] = 1 - x[2];
            double T = 0, VL = 0, VV = 0;
            short warn = 0;
            benchmark::DoNotOptimize(
                BubblePointT(st, 101.325, x, T, y, warn, st.work.KValues, VL, VV));
        }
    }
}
BENCHMARK(BM_TxCurve600_GammaPhi_NRTL)->Unit(benchmark::kMillisecond);

void BM_BubblePointP_PhiPhi_PR(benchmark::State& state) {
    ThermoState st;
    ReDimComponentArrays(st, 2);
    st.mix.NumComponents = 2;
    const float tc[3] = {0, 369.89f, 425.125f}, pc[3] = {0, 4251.2f, 3796.0f},
                w[3] = {0, 0.1521f, 0.201f};
    for (int i = 1; i <= 2; ++i) {
        st.mix.CriticalTemperature[i] = tc[i];
        st.mix.CriticalPressure[i] = pc[i];
        st.mix.AcentricFactor[i] = w[i];
    }
    st.mix.TcMax = tc[2];
    st.models.PhiPhiConcept = kTrue;
    st.models.EosCode = kEosPR;
    st.models.MixingRuleCode = kMixVdW;
    AllocPureEosArrays(st);
    AllocBinaryEosArrays(st);
    short err = 0;
    SetPureEosConstants(st, kEosPR, err);
    st.models.BinaryParams(1, 1, 2) = 0.003;
    const std::vector<std::vector<double>> xs = LiquidTable(0.5);
    const std::vector<double> y(3, 0.0);
    int k = 0;
    for (auto _ : state) {
        double VL = 0, VV = 0;
        benchmark::DoNotOptimize(BubblePointP(st, 300.0 + 0.02 * k, xs[k], 0.0, y, st.work.Gamma,
                                              st.work.VapourCorr, st.work.KValues, VL, VV));
        k = (k + 1) % 64;
    }
}
BENCHMARK(BM_BubblePointP_PhiPhi_PR)->Unit(benchmark::kMicrosecond);

// Methane (1) / propane (2), Peng-Robinson, kij = 0.014.
ThermoState MethanePropane() {
    ThermoState st;
    ReDimComponentArrays(st, 2);
    st.mix.NumComponents = 2;
    const float tc[3] = {0, 190.564f, 369.89f}, pc[3] = {0, 4599.2f, 4251.2f},
                w[3] = {0, 0.01142f, 0.1521f};
    for (int i = 1; i <= 2; ++i) {
        st.mix.CriticalTemperature[i] = tc[i];
        st.mix.CriticalPressure[i] = pc[i];
        st.mix.AcentricFactor[i] = w[i];
    }
    st.mix.TcMax = tc[2];
    st.models.PhiPhiConcept = kTrue;
    st.models.EosCode = kEosPR;
    st.models.MixingRuleCode = kMixVdW;
    AllocPureEosArrays(st);
    AllocBinaryEosArrays(st);
    short err = 0;
    SetPureEosConstants(st, kEosPR, err);
    st.models.BinaryParams(1, 1, 2) = 0.014;
    return st;
}

// p-x curve of methane / propane at 250 K (methane supercritical), 600
// points over the whole range: the start of the first try lands on the
// trivial solution, the points beyond the critical composition (x1 > 0.815)
// have none.
void BM_PxCurve600_PhiPhi_MethanePropane(benchmark::State& state) {
    ThermoState st = MethanePropane();
    std::vector<double> x(3, 0.0);
    const std::vector<double> y(3, 0.0);
    for (auto _ : state) {
        for (int k = 0; k < 600; ++k) {
            x[1] = k / 599.0;
            x[2] = 1 - x[1];
            double VL = 0, VV = 0;
            benchmark::DoNotOptimize(BubblePointP(st, 250.0, x, 0.0, y, st.work.Gamma,
                                                  st.work.VapourCorr, st.work.KValues, VL, VV));
        }
    }
}
BENCHMARK(BM_PxCurve600_PhiPhi_MethanePropane)->Unit(benchmark::kMillisecond);

void BM_CalcEtaFromTP_10_NRTL(benchmark::State& state) {
    const int n = 10;
    ThermoState st = MakeNrtl(n);
    std::vector<double> z(n + 1, 1.0 / n);
    z[0] = 0;
    const double T = 380.0;
    const double p = CalcPFromTEta(st, T, 0.5, z);
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalcEtaFromTP(st, T + 0.01 * k, p, z));
        k = (k + 1) % 64;
    }
    state.counters["p"] = p;
    state.counters["eta"] = CalcEtaFromTP(st, T, p, z);
}
BENCHMARK(BM_CalcEtaFromTP_10_NRTL)->Unit(benchmark::kMicrosecond);

// 600 isothermal flashes of a strongly non-ideal binary (NRTL tau12 = 1.4,
// tau21 = 1.1) at 101.325 kPa, evenly from the bubble to the dew temperature
// of the feed x1 = 0.5, the ends included: the flashes of a T-x diagram.
// Counter "fails": flashes without a split.
void BM_CalcEtaFromTP_Tx600_NRTL(benchmark::State& state) {
    ThermoState st = MakeNrtl(2);
    SetNrtl(st, 1, 2, 1.4, 1.1, 0.3);
    const std::vector<double> z{0, 0.5, 0.5};
    const double p = 101.325;
    double T = 0, VL = 0, VV = 0;
    short warn = 0;
    const double Tb =
        BubblePointT(st, p, z, T, std::vector<double>(3, 0.0), warn, st.work.KValues, VL, VV);
    const double Td = DewPointT(st, p, z, 0);
    int fails = 0;
    for (auto _ : state) {
        fails = 0;
        for (int k = 0; k < 600; ++k) {
            const double Tk = Tb + (Td - Tb) * (k + 0.5) / 600.0;
            const float eta = CalcEtaFromTP(st, Tk, p, z);
            if (eta < 0) ++fails;
            benchmark::DoNotOptimize(eta);
        }
    }
    state.counters["Tb"] = Tb;
    state.counters["Td"] = Td;
    state.counters["fails"] = fails;
}
BENCHMARK(BM_CalcEtaFromTP_Tx600_NRTL)->Unit(benchmark::kMillisecond);

// T-x curve of methane / propane at 9000 kPa, 600 points from the propane
// side, each started from the previous temperature and vapour as the curve
// calculation does: the bubble curve ends at the critical point (x1 about
// 0.841), beyond it there is none.
void BM_TxCurve600_PhiPhi_MethanePropane(benchmark::State& state) {
    ThermoState st = MethanePropane();
    std::vector<double> x(3, 0.0);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        double T = 0;
        std::vector<double> y(3, 0.0);
        for (int k = 0; k < 600; ++k) {
            x[1] = k / 599.0;
            x[2] = 1 - x[1];
            double VL = 0, VV = 0;
            short warn = 0;
            double t = T;
            const double r = BubblePointT(st, 9000.0, x, t, y, warn, st.work.KValues, VL, VV);
            T = r;
            if (r > 0) {
                ++found;
                y = {0, st.work.KValues[1] * x[1], st.work.KValues[2] * x[2]};
            } else {
                y.assign(3, 0.0);
            }
            benchmark::DoNotOptimize(r);
        }
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_TxCurve600_PhiPhi_MethanePropane)->Unit(benchmark::kMillisecond);

// Temperature of a vaporised fraction: acetone (1) / water (2), NRTL in
// cal/mol (631.05, 1197.41, alpha 0.5343), ideal vapour, feed z1 = 0.8 at
// 101.325 kPa, eta(V) from 0 to 1 in 21 steps with 0.999 in place of 0.95.
void BM_CalcTFromPEta_GammaPhi_NRTL(benchmark::State& state) {
    ThermoState st = MakeNrtl(2);
    st.models.NrtlUnit = 1;
    const struct {
        float A, B, C, Tc, pc;
    } c[2] = {{7.11714f - 0.8750970f, 1210.595f, 229.664f, 508.2f, 4701.0f},
              {8.07131f - 0.8750970f, 1730.63f, 233.426f, 647.1f, 22064.0f}};
    for (int i = 1; i <= 2; ++i) {
        st.mix.AntoineLowCoeffs[i] = {c[i - 1].A, c[i - 1].B, c[i - 1].C, 200, 600};
        st.mix.CriticalTemperature[i] = c[i - 1].Tc;
        st.mix.CriticalPressure[i] = c[i - 1].pc;
    }
    st.mix.TcMax = 647.1;
    SetNrtl(st, 1, 2, 631.05, 1197.41, 0.5343);
    const std::vector<double> z{0, 0.8, 0.2};
    const std::vector<double> yStart(3, 0.0);
    int fails = 0;
    for (auto _ : state) {
        fails = 0;
        for (int k = 0; k <= 20; ++k) {
            const double eta = k == 19 ? 0.999 : k / 20.0;
            double tStart = 0;
            const float T = CalcTFromPEta(st, 101.325, eta, z, tStart, yStart);
            if (!(T > 0)) ++fails;
            benchmark::DoNotOptimize(T);
        }
    }
    state.counters["fails"] = fails;
}
BENCHMARK(BM_CalcTFromPEta_GammaPhi_NRTL)->Unit(benchmark::kMillisecond);

// Temperature of a vaporised fraction of methane / propane at 6000 kPa:
// feeds z1 = 0.3 to 0.7, eta(V) 0, 0.5, 0.9, 0.99 and 1.
void BM_CalcTFromPEta_PhiPhi_MethanePropane(benchmark::State& state) {
    ThermoState st = MethanePropane();
    const std::vector<double> yStart(3, 0.0);
    int fails = 0;
    for (auto _ : state) {
        fails = 0;
        for (double z1 : {0.3, 0.4, 0.5, 0.6, 0.7}) {
            const std::vector<double> z{0, z1, 1 - z1};
            for (double eta : {0.0, 0.5, 0.9, 0.99, 1.0}) {
                double tStart = 0;
                const float T = CalcTFromPEta(st, 6000.0, eta, z, tStart, yStart);
                if (!(T > 0)) ++fails;
                benchmark::DoNotOptimize(T);
            }
        }
    }
    state.counters["fails"] = fails;
}
BENCHMARK(BM_CalcTFromPEta_PhiPhi_MethanePropane)->Unit(benchmark::kMillisecond);

}  // namespace
