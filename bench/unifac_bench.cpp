// Activity coefficients of the two group-contribution models after set-up:
// ethanol - water - toluene, six distinct subgroups (CH3, CH2, OH, H2O, ACH, ACCH3).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "thermo/properties/modunifac.h"
#include "thermo/properties/unifac.h"
#include "thermo/state.h"
#include "wbcore/unifacfiles.h"

namespace {

// The parameter files lie in the program folder, bin/ beside bench/.
std::string ProgramDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "bin").string();
}

thermo::ThermoState Ternary() {
    thermo::ThermoState st;
    thermo::ReDimComponentArrays(st, 3);
    st.mix.NumComponents = 3;
    st.models.ProgramDir = ProgramDir();
    st.models.ParameterFiles = wbcore::UnifacFileReader();
    wbcore::ChooseUnifacFiles(st.models);  // the shipped MODUNIF4B.PAR and OUNIF6PLUS.PAR
    const char* mod[] = {"01001,01002,01014", "01016", "05009,01011"};
    const char* orig[] = {"01001,01002,01014", "01016", "05009,01011"};
    for (int i = 1; i <= 3; ++i) {
        st.mix.ComponentInfo[i].ModUnifacGroups = mod[i - 1];
        st.mix.ComponentInfo[i].UnifacGroups = orig[i - 1];
    }
    return st;
}

void BM_ModUnifacGamma(benchmark::State& state) {
    thermo::ThermoState st = Ternary();
    std::vector<double> x = {0, 0.3, 0.5, 0.2}, g;
    short err = 0;
    st.models.UnifacReinit = thermo::kTrue;
    thermo::ModUnifacGamma(st, 0, 0, 340.0, x, g, err);
    st.models.UnifacReinit = thermo::kFalse;
    if (err != 0) state.SkipWithError("set-up failed (parameter file?)");
    double T = 340.0;
    for (auto _ : state) {
        T = T < 360.0 ? T + 0.01 : 340.0;  // vary T as a bubble-point iteration does
        thermo::ModUnifacGamma(st, 0, 0, T, x, g, err);
        benchmark::DoNotOptimize(g.data());
    }
}
BENCHMARK(BM_ModUnifacGamma);

void BM_UnifacGamma(benchmark::State& state) {
    thermo::ThermoState st = Ternary();
    std::vector<std::string> groups(4);
    for (int i = 1; i <= 3; ++i) groups[i] = st.mix.ComponentInfo[i].UnifacGroups.str();
    std::vector<double> x = {0, 0.3, 0.5, 0.2}, g(4);
    short err = 0;
    st.models.UnifacReinit = thermo::kTrue;
    thermo::UnifacGamma(st, groups, 340.0f, x, g, err);
    st.models.UnifacReinit = thermo::kFalse;
    if (err != 0) state.SkipWithError("set-up failed (parameter file?)");
    float T = 340.0f;
    for (auto _ : state) {
        T = T < 360.0f ? T + 0.01f : 340.0f;
        thermo::UnifacGamma(st, groups, T, x, g, err);
        benchmark::DoNotOptimize(g.data());
    }
}
BENCHMARK(BM_UnifacGamma);

}  // namespace
