// NRTL fits with the program's own optimizer (input reader, scaling, OPTMIN,
// the check of the end and the result file): 20 T-p-x points, two energy
// parameters; 33 T-x-y points of methanol-water, three parameters from 0,
// whose dew points are solved at every evaluation, with the ideal gas, the
// virial equation and Redlich-Kwong.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/numformat.h"
#include "common/testsupport/methanol_water.h"
#include "common/testsupport/nrtl.h"
#include "fitting/fitcore.h"
#include "fitting/tests/fit_reference.h"

namespace {

namespace fs = std::filesystem;

// The workbench's number pattern ".0000000E+00".
std::string VbReal(double v) { return common::ExchangeReal(v); }

// Acetone (1) / methanol (2) Antoine constants (kPa, °C); NRTL 300 K, 150 K, 0.3.
void WriteTask(const fs::path& file) {
    const double ant[2][3] = {{6.24204, 1210.595, 229.664}, {7.20587, 1582.271, 239.726}};
    std::ofstream out(file, std::ios::binary);
    auto rec = [&](const std::string& s) { out << s << "\r\n"; };
    for (int b = 1; b <= 12; ++b) {
        const bool free = b == 1 || b == 4;
        rec(free ? "0" : "-1");
        rec(VbReal(free ? 100.0 : (b == 7 ? 0.3 : 0.0)));
        rec(VbReal(free ? -2000.0 : 0.0));
        rec(VbReal(free ? 5000.0 : 1.0));
    }
    rec("2");
    rec("0");
    for (int k = 0; k < 4; ++k) rec(VbReal(0.0));
    rec("0");
    rec("20");
    for (int k = 0; k < 20; ++k) {
        const double x2 = 0.03 + 0.94 * k / 19.0, x1 = 1 - x2, T = 330.0 + k;
        const testsupport::BinaryGamma g = testsupport::NrtlBinary(x1, 300.0 / T, 150.0 / T, 0.3);
        double p = 0;
        const double xs[2] = {x1, x2}, gs[2] = {g.g1, g.g2};
        for (int c = 0; c < 2; ++c)
            p += xs[c] * gs[c] * std::pow(10.0, ant[c][0] - ant[c][1] / (ant[c][2] + T - 273.15));
        std::string line;
        for (double v : {T, p, x2, 0.0}) {
            std::string s = VbReal(v);
            s.resize(14, ' ');
            line += s;
        }
        rec(line);
    }
    for (int c = 0; c < 2; ++c) {
        for (double v : {50.0, 500.0, 5000.0, 270.0, 0.3, 2.0, 2.0}) rec(VbReal(v));
        rec(VbReal(790.0));
        for (int k = 0; k < 6; ++k) rec(VbReal(0.0));
        rec(VbReal(500.0));
        rec("0");
        rec(VbReal(60.0));
        rec("ALP");
        for (double v : ant[c]) rec(VbReal(v));
    }
}

// Runs the task of dir's "TO_FIT.DAT" as the benchmark's iterations; then
// removes dir unless GRADUX_KEEP_TMP is set.
void RunFits(benchmark::State& state, const fs::path& dir) {
    int evaluations = 0;
    double objective = 0;
    for (auto _ : state) {
        auto ctx = std::make_unique<fitting::FitContext>();
        const int rc = fitting::GRADUX(*ctx, dir);
        if (rc != 0) state.SkipWithError("fit failed");
        evaluations = ctx->set.EvaluationCount();
        objective = ctx->set.ObjectiveValue();
        benchmark::ClobberMemory();  // the fit writes a file; nothing to elide
    }
    state.counters["evaluations"] = evaluations;
    state.counters["objective"] = objective;
    if (!std::getenv("GRADUX_KEEP_TMP")) fs::remove_all(dir);
}

void BM_NrtlFit20Points(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("gradux_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WriteTask(dir / "TO_FIT.DAT");
    RunFits(state, dir);
}
// Wall time: the fit reads its task and writes its result file.
BENCHMARK(BM_NrtlFit20Points)->Unit(benchmark::kMillisecond)->UseRealTime();

void TxyFit(benchmark::State& state, int vapour) {
    const fs::path dir =
        fs::temp_directory_path() / ("gradux_bench_txy_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const double start[3] = {0.0, 0.0, 0.0};
    fittest::WriteRecords(dir / "TO_FIT.DAT", fittest::ToFitRecords(fittest::SystemTask(
                                                  fittest::kFitSystems[0], start, 2, vapour)));
    RunFits(state, dir);
}
void BM_NrtlTxyFit33Points(benchmark::State& state) { TxyFit(state, 0); }

// The measured isobaric methanol-water points: a temperature of its own at
// every point. NRTL's a of both energies and alpha from 0, 0, 0.3.
void BM_NrtlTxyIsobaricFit15Points(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("gradux_bench_isobaric_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fittest::Task t;
    t.comp[0] = fittest::ComponentOf(fittest::kMethanol);
    t.comp[1] = fittest::ComponentOf(fittest::kWater);
    t.ge = 2;
    t.fitType = 2;
    for (int b = 0; b < 12; ++b) t.blocks[b] = {-1, 0.0, -5000.0, 5000.0};
    t.blocks[0] = {0, 0.0, -5000.0, 5000.0};
    t.blocks[3] = {0, 0.0, -5000.0, 5000.0};
    t.blocks[6] = {0, 0.3, -1.5, 1.5};
    for (const auto& d : testsupport::kMethanolWater1Atm)
        t.points.push_back({d[2] + 273.15, 101.325, 1.0 - d[0], 1.0 - d[1]});
    fittest::WriteRecords(dir / "TO_FIT.DAT", fittest::ToFitRecords(t));
    RunFits(state, dir);
}
BENCHMARK(BM_NrtlTxyIsobaricFit15Points)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_NrtlTxyVirialFit33Points(benchmark::State& state) { TxyFit(state, 1); }
BENCHMARK(BM_NrtlTxyFit33Points)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NrtlTxyVirialFit33Points)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_NrtlTxyRedlichKwongFit33Points(benchmark::State& state) { TxyFit(state, 3); }
BENCHMARK(BM_NrtlTxyRedlichKwongFit33Points)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
