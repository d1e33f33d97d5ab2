// Grids of the 3D diagram surfaces at the window's default size (66 x 36
// points): bubble pressures over x2 and T and bubble temperatures over x2 and
// p of ethanol-water with NRTL, and the gE surface.
#include <benchmark/benchmark.h>

#include "thermo/tests/solver_test_support.h"
#include "workbench/diagrams/diagrams.h"
#include "workbench/diagrams/surface3d.h"

namespace {

using wbcore::WorkbenchState;

// Ethanol (1) / water (2), NRTL tau12 = -0.178, tau21 = 1.963, alpha = 0.2974.
WorkbenchState EthanolWaterSurface() {
    WorkbenchState ws;
    ws.thermo = solvertest::MakeGammaPhi({solvertest::kEthanol, solvertest::kWater}, common::kNrtl);
    thermo::BinaryParamTable& P = ws.thermo.models.BinaryParams;
    P(1, 1, 2) = -0.178;
    P(2, 2, 1) = 1.963;
    P(3, 2, 1) = 0.2974;
    ws.Component1Index = 1;
    ws.Component2Index = 2;
    ws.FuncUnitFactor = 1;
    ws.TOutOffset = 273.15;
    return ws;
}

void Grid(benchmark::State& state, int kind, float y0, float y1) {
    WorkbenchState ws = EthanolWaterSurface();
    const wbdiag::SurfaceLimits lim{0, 1, y0, y1, -wbdiag::kNoZLimit, wbdiag::kNoZLimit};
    wbdiag::SurfaceGrid g;
    for (auto _ : state) {
        wbdiag::Calc_3DArray(ws, kind, lim, 65, 35, g);
        benchmark::DoNotOptimize(g.Values.data());
    }
}

void BM_Surface3D_BubblePressure(benchmark::State& state) { Grid(state, 0, 20, 90); }
void BM_Surface3D_BubbleTemperature(benchmark::State& state) { Grid(state, 1, 20, 300); }
void BM_Surface3D_VapourIsobaric(benchmark::State& state) { Grid(state, 3, 20, 300); }
void BM_Surface3D_GE(benchmark::State& state) { Grid(state, 4, 20, 90); }
void BM_Surface3D_HE(benchmark::State& state) { Grid(state, 6, 20, 90); }

BENCHMARK(BM_Surface3D_BubblePressure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Surface3D_BubbleTemperature)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Surface3D_VapourIsobaric)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Surface3D_GE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Surface3D_HE)->Unit(benchmark::kMillisecond);

}  // namespace
