// Curve calculation of the 2D diagrams: a T-x isobar (NRTL, ideal vapour,
// bubble and dew curve), a p-x isotherm in the phi-phi concept
// (Peng-Robinson) and the delta(M)g curve with its six derivatives.
#include <benchmark/benchmark.h>

#include <vector>

#include "thermo/eos/eos.h"
#include "thermo/solvers/pointcalc.h"
#include "thermo/tests/eos_test_support.h"
#include "thermo/tests/solver_test_support.h"
#include "workbench/diagrams/diagrams.h"

namespace {

using wbcore::CurvePointRec;
using wbcore::WorkbenchState;

// Ethanol (1) / water (2), NRTL tau12 = -0.178, tau21 = 1.963, alpha = 0.2974.
WorkbenchState EthanolWaterCurves() {
    WorkbenchState ws;
    ws.thermo = solvertest::MakeGammaPhi({solvertest::kEthanol, solvertest::kWater}, common::kNrtl);
    thermo::BinaryParamTable& P = ws.thermo.models.BinaryParams;
    P(1, 1, 2) = -0.178;
    P(2, 2, 1) = 1.963;
    P(3, 2, 1) = 0.2974;
    ws.Component1Index = 1;
    ws.Component2Index = 2;
    ws.CurveSteps = 600;
    ws.FuncUnitFactor = 1;
    ws.FixedPressure = solvertest::kAtm;
    ws.FixedTemperature = 340;
    return ws;
}

// Propane (1) / n-butane (2), Peng-Robinson, kij = 0.003.
WorkbenchState PropaneButane() {
    WorkbenchState ws;
    ws.thermo = eostest::MakeState({eostest::kPropane, eostest::kButane}, thermo::kEosPR);
    ws.thermo.models.PhiPhiConcept = thermo::kTrue;
    ws.thermo.models.MixingRuleCode = thermo::kMixVdW;
    ws.thermo.models.BinaryParams(1, 1, 2) = 0.003;
    ws.thermo.mix.TcMax = eostest::kButane.Tc;
    ws.thermo.work.BinaryX.assign(3, 0.0);
    ws.Component1Index = 1;
    ws.Component2Index = 2;
    ws.CurveSteps = 600;
    ws.FixedTemperature = 300;
    ws.DiagramMode = wbcore::kIsotherm;
    return ws;
}

void Run(WorkbenchState& ws, int type, benchmark::State& state) {
    const wbdiag::CurveSink sink;
    std::vector<CurvePointRec> c1, c2;
    std::vector<double> x(3, 0.0);
    std::string label;
    thermo::Flag outside = 0, abort = 0;
    wbdiag::CalcCurve(ws, sink, type, ws.FixedTemperature, ws.FixedPressure, ws.FixedX2, c1, c2, x,
                      1, 2, outside, 0, 0, ws.GapX1, ws.GapY1, ws.GapX2, ws.GapY2, ws.GapVapour,
                      label, abort);
    if (abort != 0 || c1[0].X < 100) state.SkipWithError("no curve");
    benchmark::DoNotOptimize(c1.data());
}

void BM_CalcCurveTxNrtl(benchmark::State& state) {
    WorkbenchState ws = EthanolWaterCurves();
    ws.DiagramMode = wbcore::kIsobar;
    ws.CoordinateWindow = {0, 340, 1, 380};
    for (auto _ : state) Run(ws, thermo::kTxIsobar, state);
}
BENCHMARK(BM_CalcCurveTxNrtl)->Unit(benchmark::kMillisecond);

void BM_CalcCurvePxPengRobinson(benchmark::State& state) {
    WorkbenchState ws = PropaneButane();
    ws.CoordinateWindow = {0, 0, 1, 1200};
    for (auto _ : state) Run(ws, thermo::kPxIsotherm, state);
}
BENCHMARK(BM_CalcCurvePxPengRobinson)->Unit(benchmark::kMillisecond);

void BM_CalcCurveMixingGibbsAndDerivatives(benchmark::State& state) {
    WorkbenchState ws = EthanolWaterCurves();
    ws.DiagramMode = wbcore::kIsotherm;
    ws.CoordinateWindow = {0, -1e6, 1, 1e6};
    for (auto _ : state)
        for (int type = thermo::kMixingGibbs; type <= thermo::kMixingGibbs + 6; ++type)
            Run(ws, type, state);
}
BENCHMARK(BM_CalcCurveMixingGibbsAndDerivatives)->Unit(benchmark::kMillisecond);

// The point calculator over its codes: 21 compositions each, isotherm codes
// at 340 K, isobar codes at 1 atm.
void BM_EvalDiagramPointCodes(benchmark::State& state) {
    WorkbenchState ws = EthanolWaterCurves();
    using namespace thermo;
    struct Code {
        int kind, mode;
    };
    const Code codes[] = {{kPxIsotherm, kIsotherm},      {kXyIsotherm, kIsotherm},
                          {kTxIsobar, kIsobar},          {kKValuesIsotherm, kIsotherm},
                          {kXyIsobar, kIsobar},          {kGammaIsotherm, kIsotherm},
                          {kLnGammaRatio, kIsotherm},    {kVolatilityIsotherm, kIsotherm},
                          {kVolatilityIsobar, kIsobar},  {kMixingEnthalpy, kIsotherm},
                          {kExcessCp, kIsotherm},        {kExcessGibbs, kIsotherm},
                          {kExcessGibbs + 2, kIsotherm}, {kMixingGibbs, kIsotherm}};
    for (auto _ : state) {
        for (const Code& c : codes) {
            thermo::DiagramPointContext ctx;
            ctx.DiagramMode = c.mode;
            ctx.TOutOffset = 0;
            for (int i = 0; i <= 20; ++i) {
                const double x2 = 0.05 * i;
                const thermo::DiagramPointResult r = thermo::EvalDiagramPoint(
                    ws.thermo, ctx, c.kind, x2, ws.FixedTemperature, ws.FixedPressure, 0.5, 1, 2);
                benchmark::DoNotOptimize(r);
            }
        }
    }
}
BENCHMARK(BM_EvalDiagramPointCodes)->Unit(benchmark::kMillisecond);

}  // namespace
