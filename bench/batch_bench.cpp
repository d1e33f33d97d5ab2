// Benchmark of whole batch distillations: three components (benzene, toluene,
// p-xylene), 10 theoretical stages, 100 time steps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "batchsim/batchcore.h"
#include "batch_bench_support.h"
#include "common/fortranio.h"

namespace {

namespace fs = std::filesystem;

std::string Real(double v) { return common::FormatE(v, 14, 7); }

// "to_batch.dat" of the run; ge 2 NRTL (parameters in K), 20 modified UNIFAC.
void WriteInput(const fs::path& dir, int ge) {
    std::ofstream f(dir / "to_batch.dat", std::ios::binary);
    auto line = [&f](const std::string& s) { f << s << "\r\n"; };
    line("3");
    line(std::to_string(ge));
    line("3");
    line("0");
    for (double v : {101.325, 0.0}) line(Real(v));
    line("10");
    line(Real(3.0));
    line("3");
    line("100");
    for (double v : {10.0, 80.0, 120.0, 10.0, 1e-10}) line(Real(v));
    line("500");
    WriteBtxComponents(line, Real);
    if (ge == 20) {
        line("1,6009");
        line("2,5009,1011");
        line("2,4009,2011");
    }
    for (int p = 0; p < 3; ++p) {
        const double pair[20] = {30, 0, 0, -20, 0, 0, 0.3};
        for (double v : pair) line(Real(v));
    }
    for (double v : {30.0, 30.0, 40.0}) line(Real(v));
}

void BM_BatchDistillation(benchmark::State& state) {
    const int ge = static_cast<int>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / ("batch_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WriteInput(dir, ge);
    NullScreen screen;
    int code = 0;
    for (auto _ : state) {
        auto ctx = std::make_unique<batchsim::BatchContext>();
        ctx->screen = &screen;
        ctx->workDir = dir;
        ctx->programDir = OSTREL_PROGRAM_DIR;
        code |= batchsim::OSTRELBATCH(*ctx);
        benchmark::DoNotOptimize(ctx->cw.run.DistillateAmount);
    }
    fs::remove_all(dir);
    if (code != 0 || screen.questions != 0) state.SkipWithError("run did not complete");
}
// Wall time: the run reads and writes files.
BENCHMARK(BM_BatchDistillation)
    ->Arg(2)
    ->Arg(20)
    ->ArgNames({"ge"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
