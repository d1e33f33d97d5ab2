// Speed of the cubic equation-of-state core: ln phi of every component from
// (T, p, z) as a caller pays it, its parts, pure saturation and the mixture
// parameters. Every call takes the next state of a small table of states
// near the named one, so no figure comes from a repeated identical call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "thermo/eos/eos.h"

using namespace thermo;

namespace {

struct Comp {
    float Tc, pc, omega;
};

// Critical data of the n-alkanes C1 to C10 (Poling, Prausnitz, O'Connell).
const Comp kAlkanes[10] = {{190.56f, 4599, 0.011f}, {305.32f, 4872, 0.099f},
                           {369.83f, 4248, 0.152f}, {425.12f, 3796, 0.200f},
                           {469.70f, 3370, 0.252f}, {507.60f, 3025, 0.301f},
                           {540.20f, 2740, 0.350f}, {568.70f, 2490, 0.399f},
                           {594.60f, 2290, 0.445f}, {617.70f, 2110, 0.490f}};

// State of the alkanes with the given carbon numbers. The binary parameter of
// a is k_ij = 0.01 for every pair, entered as a user enters it: the constant
// coefficient of the pair i < j, no temperature terms.
ThermoState MakeState(const std::vector<int>& carbons, int code) {
    ThermoState st;
    const int n = static_cast<int>(carbons.size());
    ReDimComponentArrays(st, n);
    st.mix.NumComponents = n;
    for (int i = 1; i <= n; ++i) {
        const Comp& c = kAlkanes[carbons[i - 1] - 1];
        st.mix.CriticalTemperature[i] = c.Tc;
        st.mix.CriticalPressure[i] = c.pc;
        st.mix.AcentricFactor[i] = c.omega;
    }
    AllocPureEosArrays(st);
    AllocBinaryEosArrays(st);
    short err = 0;
    SetPureEosConstants(st, code, err);
    st.models.EosCode = code;
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) st.models.BinaryParams(1, i, j) = 0.01;
    return st;
}

// A table of 64 states within about +-1 % of (T, p, z); z stays normalised.
struct States {
    static constexpr int kCount = 64;
    std::vector<double> T, p;
    std::vector<std::vector<double>> z;  // z[s][1..n]
    States(double T0, double p0, const std::vector<double>& z0) {
        const int n = static_cast<int>(z0.size());
        for (int s = 0; s < kCount; ++s) {
            T.push_back(T0 * (1.0 + 0.01 * std::sin(0.7 * s)));
            p.push_back(p0 * (1.0 + 0.01 * std::cos(1.3 * s)));
            std::vector<double> x(n + 1, 0.0);
            double sum = 0;
            for (int i = 1; i <= n; ++i) {
                x[i] = z0[i - 1] * (1.0 + 0.02 * std::sin(0.9 * s + i));
                sum += x[i];
            }
            for (int i = 1; i <= n; ++i) x[i] /= sum;
            z.push_back(x);
        }
    }
};

// Binary methane + n-butane and the ten alkanes, each as a vapour and as a
// liquid (phase 0 takes the smallest root, phase 1 the largest).
struct Case {
    std::vector<int> carbons;
    double T, p;
    std::vector<double> z;
};

Case CaseOf(int n, int phase) {
    if (n == 2)
        return phase == 1 ? Case{{1, 4}, 320, 2000, {0.9, 0.1}}
                          : Case{{1, 4}, 320, 2000, {0.05, 0.95}};
    std::vector<int> c{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    if (phase == 1)
        return {c, 350, 3000, {0.60, 0.15, 0.08, 0.05, 0.04, 0.03, 0.02, 0.015, 0.01, 0.005}};
    return {c, 350, 3000, {0.02, 0.03, 0.05, 0.08, 0.12, 0.14, 0.15, 0.15, 0.14, 0.12}};
}

struct Work {
    int n, phase;
    Matrix<double> X, DA, DB, DC, DD;
    std::vector<double> lnPhi;
    Work(int n_, int phase_)
        : n(n_),
          phase(phase_),
          X(n_, 1),
          DA(n_, 1),
          DB(n_, 1),
          DC(n_, 1),
          DD(n_, 1),
          lnPhi(n_ + 1, 0.0) {}
};

// The root of the phase: liquid the smallest, vapour the largest.
double PhaseRoot(const double (&roots)[4], short nRoots, int phase) {
    if (phase == 0) return roots[1];
    return nRoots == 1 ? roots[1] : roots[3];
}

// Whole path from (T, p, z) to ln phi in one call.
bool LnPhiFromTPz(ThermoState& st, Work& w, double T, double p, const std::vector<double>& z,
                  int code) {
    for (int i = 1; i <= w.n; ++i) w.X(i, w.phase) = z[i];
    double V = 0;
    return EosPhaseLnFugacity(st, w.X, T, p, code, kMixVdW, 0, w.n, w.phase, V, w.lnPhi) == 0;
}

// The same path through the older calls: mixture parameters, root, then phi
// of each component and its logarithm.
bool LnPhiViaPhi(ThermoState& st, Work& w, double T, double p, const std::vector<double>& z,
                 int code) {
    for (int i = 1; i <= w.n; ++i) w.X(i, w.phase) = z[i];
    double a, b, c, d;
    if (MixtureEosParameters(st, 0, w.X, T, code, kMixVdW, 0, w.n, w.phase, a, b, c, d, w.DA, w.DB,
                             w.DC, w.DD) != 0)
        return false;
    double roots[4];
    short nr = 0, err = 0;
    SolveCubicVolume(T, p, 0, a, b, c, d, roots, nr, err);
    if (err != 0) return false;
    const double V = PhaseRoot(roots, nr, w.phase);
    for (int i = 1; i <= w.n; ++i)
        w.lnPhi[i] =
            std::log(EosFugacityCoefficient(T, p, V, code, a, b, c, d, w.DA(i, w.phase),
                                            w.DB(i, w.phase), w.DC(i, w.phase), w.DD(i, w.phase)));
    return true;
}

// Args: number of components (2 or 10), phase (0 liquid, 1 vapour).
void BM_LnPhiFromTPz_PR(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), phase = static_cast<int>(state.range(1));
    const Case c = CaseOf(n, phase);
    ThermoState st = MakeState(c.carbons, kEosPR);
    const States s(c.T, c.p, c.z);
    Work w(n, phase);
    int k = 0;
    for (auto _ : state) {
        if (!LnPhiFromTPz(st, w, s.T[k], s.p[k], s.z[k], kEosPR)) state.SkipWithError("failed");
        benchmark::DoNotOptimize(w.lnPhi.data());
        k = (k + 1) % States::kCount;
    }
}
BENCHMARK(BM_LnPhiFromTPz_PR)->ArgsProduct({{2, 10}, {0, 1}})->ArgNames({"n", "phase"});

void BM_LnPhiViaPhi_PR(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), phase = static_cast<int>(state.range(1));
    const Case c = CaseOf(n, phase);
    ThermoState st = MakeState(c.carbons, kEosPR);
    const States s(c.T, c.p, c.z);
    Work w(n, phase);
    int k = 0;
    for (auto _ : state) {
        if (!LnPhiViaPhi(st, w, s.T[k], s.p[k], s.z[k], kEosPR)) state.SkipWithError("failed");
        benchmark::DoNotOptimize(w.lnPhi.data());
        k = (k + 1) % States::kCount;
    }
}
BENCHMARK(BM_LnPhiViaPhi_PR)->ArgsProduct({{2, 10}, {0, 1}})->ArgNames({"n", "phase"});

// The same with Soave-Redlich-Kwong, binary vapour.
void BM_LnPhiFromTPz_SRK(benchmark::State& state) {
    const Case c = CaseOf(2, 1);
    ThermoState st = MakeState(c.carbons, kEosSRK);
    const States s(c.T, c.p, c.z);
    Work w(2, 1);
    int k = 0;
    for (auto _ : state) {
        if (!LnPhiFromTPz(st, w, s.T[k], s.p[k], s.z[k], kEosSRK)) state.SkipWithError("failed");
        benchmark::DoNotOptimize(w.lnPhi.data());
        k = (k + 1) % States::kCount;
    }
}
BENCHMARK(BM_LnPhiFromTPz_SRK);

// Propane near 300 K and 250 K by Peng-Robinson, no start pressure.
void BM_EosPureVapourPressure(benchmark::State& state) {
    ThermoState st = MakeState({3}, kEosPR);
    const double T0 = static_cast<double>(state.range(0));
    std::vector<double> T, a, b, c, d;
    for (int k = 0; k < States::kCount; ++k) {
        T.push_back(T0 + 0.05 * k);
        PureEosParametersAtT(st, T.back(), st.work.EosParamsAtT);
        const Matrix<double>& p = st.work.EosParamsAtT;
        a.push_back(p(1, 1)), b.push_back(p(1, 2)), c.push_back(p(1, 3)), d.push_back(p(1, 4));
    }
    int k = 0;
    for (auto _ : state) {
        double r = 0;
        benchmark::DoNotOptimize(EosPureVapourPressure(st, 1, T[k], 0, a[k], b[k], c[k], d[k], r));
        k = (k + 1) % States::kCount;
    }
}
BENCHMARK(BM_EosPureVapourPressure)->Arg(300)->Arg(250);

// Mixture parameters alone, ten alkanes, liquid: Arg 0 the values; Arg 1 the
// values and then the T-derivatives at the same T, as the property routines
// call them.
void BM_MixtureEosParametersTenComponents(benchmark::State& state) {
    const Case c = CaseOf(10, 0);
    ThermoState st = MakeState(c.carbons, kEosPR);
    const States s(c.T, c.p, c.z);
    Work w(10, 0);
    const int order = static_cast<int>(state.range(0));
    int k = 0;
    for (auto _ : state) {
        for (int i = 1; i <= 10; ++i) w.X(i, 0) = s.z[k][i];
        double a, b, c, d;
        MixtureEosParameters(st, 0, w.X, s.T[k], kEosPR, kMixVdW, 0, 10, 0, a, b, c, d, w.DA, w.DB,
                             w.DC, w.DD);
        if (order == 1)
            MixtureEosParameters(st, 1, w.X, s.T[k], kEosPR, kMixVdW, 0, 10, 0, a, b, c, d, w.DA,
                                 w.DB, w.DC, w.DD);
        benchmark::DoNotOptimize(a);
        k = (k + 1) % States::kCount;
    }
}
BENCHMARK(BM_MixtureEosParametersTenComponents)->Arg(0)->Arg(1);

}  // namespace
