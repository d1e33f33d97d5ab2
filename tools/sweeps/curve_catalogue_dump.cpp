// Dump of the 2D diagram catalogue and its curves, of the point evaluator
// and of the calculation window's runs for a few mixtures and models: every
// value in hexadecimal floating point, so that two trees' dumps compare byte
// for byte. Run by hand: build/sweeps/dump_curve_catalogue > dump.txt
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "thermo/eos/eos.h"
#include "thermo/properties/vapourpressure.h"
#include "thermo/solvers/diagramkinds.h"
#include "thermo/solvers/pointcalc.h"
#include "thermo/tests/eos_test_support.h"
#include "thermo/tests/gemodel_support.h"
#include "thermo/tests/solver_test_support.h"
#include "wbcore/fitexchange.h"
#include "wbcore/tests/test_support.h"
#include "workbench/calcdialogs/calcrun.h"
#include "workbench/diagrams/diagrams.h"

namespace {

using wbcore::CurvePointRec;
using wbcore::WorkbenchState;

struct Mixture {
    const char* name;
    WorkbenchState (*make)();
    double T, P;  // the fixed conditions, K and kPa
};

WorkbenchState GammaPhi(const solvertest::Substance& a, const solvertest::Substance& b, int ge,
                        int vapour = 0) {
    WorkbenchState ws;
    ws.thermo = solvertest::MakeGammaPhi({a, b}, ge, vapour);
    ws.thermo.mix.PcMax = std::max(a.pc, b.pc);
    return ws;
}

WorkbenchState EthanolWaterNrtl() {
    WorkbenchState ws = GammaPhi(solvertest::kEthanol, solvertest::kWater, 2);
    thermo::BinaryParamTable& P = ws.thermo.models.BinaryParams;
    P(1, 1, 2) = -0.178;
    P(2, 2, 1) = 1.963;
    P(3, 2, 1) = 0.2974;
    return ws;
}

WorkbenchState ButanolWaterNrtl() {
    WorkbenchState ws;
    ws.thermo = solvertest::ButanolWaterNrtl();
    ws.thermo.mix.PcMax = std::max(solvertest::kButanol.pc, solvertest::kWater.pc);
    return ws;
}

WorkbenchState AcetoneWaterNrtl() {
    WorkbenchState ws;
    ws.thermo = solvertest::AcetoneWaterNrtl();
    ws.thermo.mix.PcMax = std::max(solvertest::kAcetone.pc, solvertest::kWater.pc);
    return ws;
}

WorkbenchState BenzeneTolueneRk() {
    WorkbenchState ws = GammaPhi(solvertest::kBenzene, solvertest::kToluene, 4);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, 0.4);
    gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, 0.1);
    return ws;
}

WorkbenchState BenzeneTolueneIdeal() {
    return GammaPhi(solvertest::kBenzene, solvertest::kToluene, 0);
}

WorkbenchState PropaneButanePR() {
    WorkbenchState ws;
    ws.thermo = eostest::PropaneButanePR();
    ws.thermo.mix.MolarMass = {0, 44.097f, 58.123f};
    return ws;
}

WorkbenchState MethaneButaneSrk() {
    WorkbenchState ws;
    ws.thermo = eostest::MakeState({eostest::kMethane, eostest::kButane}, thermo::kEosSRK);
    ws.thermo.models.PhiPhiConcept = thermo::kTrue;
    ws.thermo.models.MixingRuleCode = thermo::kMixVdW;
    ws.thermo.models.BinaryParams(1, 1, 2) = 0.02;
    ws.thermo.mix.TcMax = eostest::kButane.Tc;
    ws.thermo.work.BinaryX.assign(3, 0.0);
    ws.thermo.mix.MolarMass = {0, 16.043f, 58.123f};
    return ws;
}

const Mixture kMixtures[] = {
    {"ethanol-water NRTL", EthanolWaterNrtl, 350, solvertest::kAtm},
    {"butanol-water NRTL", ButanolWaterNrtl, 330, solvertest::kAtm},
    {"acetone-water NRTL", AcetoneWaterNrtl, 330, solvertest::kAtm},
    {"benzene-toluene RK", BenzeneTolueneRk, 370, solvertest::kAtm},
    {"benzene-toluene ideal", BenzeneTolueneIdeal, 370, 50},
    {"propane-butane PR", PropaneButanePR, 320, 1200},
    {"methane-butane SRK", MethaneButaneSrk, 300, 5000},
};

// The 2D types the workbench computes, with the mode their menu sets.
struct TypeMode {
    int type, mode;
};
std::vector<TypeMode> Types() {
    using namespace thermo;
    const int iso = wbcore::kIsotherm, bar = wbcore::kIsobar, ster = wbcore::kIsoster;
    std::vector<TypeMode> t = {{kPxIsotherm, iso},
                               {kXyIsotherm, iso},
                               {kTxIsobar, bar},
                               {kBinodalIsobar, bar},
                               {kKValuesIsotherm, iso},
                               {kXyIsobar, bar},
                               {kVapourPressureIsoster, ster},
                               {kGammaIsotherm, iso},
                               {kLnGammaIsotherm, iso},
                               {kGammaIsobar, bar},
                               {kLnGammaIsobar, bar},
                               {kGammaIsobar, iso},
                               {kLnGammaRatio, iso},
                               {kVolatilityIsotherm, iso},
                               {kVolatilityIsobar, bar},
                               {kKValuesIsobar, bar},
                               {kMixingEnthalpy, iso},
                               {kExcessEntropyT, iso},
                               {kExcessCp, iso},
                               {kDensityIsotherm, iso},
                               {kDensityIsobar, bar},
                               {kDensityIsoster, ster}};
    for (int k = 0; k <= 6; ++k) {
        t.push_back({kExcessGibbs + k, iso});
        t.push_back({kMixingGibbs + k, iso});
    }
    return t;
}

void Hex(const char* tag, double v) { std::printf(" %s=%a", tag, v); }

void Curve(const char* name, const std::vector<CurvePointRec>& c) {
    std::printf("  %s size %zu:", name, c.size());
    for (const CurvePointRec& p : c) std::printf(" (%a %a %a)", p.Y, p.X, p.Z);
    std::printf("\n");
}

void Messages(const wbtest::FakeDialogs& ui) {
    for (const wbtest::Message& m : ui.messages)
        std::printf("  message %d [%s] [%s]\n", static_cast<int>(m.icon), m.title.c_str(),
                    m.text.c_str());
}

void Gap(const WorkbenchState& ws) {
    std::printf("  gap found %d applicable %d", ws.GapFound, ws.GapApplicable);
    Hex("x1", ws.GapX1);
    Hex("x2", ws.GapX2);
    Hex("y1", ws.GapY1);
    Hex("y2", ws.GapY2);
    Hex("vap", ws.GapVapour);
    std::printf("\n");
}

void CurveCase(const Mixture& m, const TypeMode& tm, int basis, int c1, int c2, int gapOption) {
    WorkbenchState ws = m.make();
    ws.Component1Index = c1;
    ws.Component2Index = c2;
    ws.FixedTemperature = m.T;
    ws.FixedPressure = m.P;
    ws.FixedX2 = 0.4f;
    ws.FuncUnit = wbcore::kFuncKJPerKmol;
    ws.FuncUnitFactor = 1;
    ws.CurveSteps = 120;
    ws.CompositionBasis = basis;
    ws.DrawRealCurve = gapOption;
    ws.DiagramType = tm.type;
    ws.DiagramMode = tm.mode;
    std::printf("curve %s type %d mode %d basis %d pair %d,%d gap %d\n", m.name, tm.type, tm.mode,
                basis, c1, c2, gapOption);
    wbtest::FakeDialogs ui;
    const wbdiag::Diagram2DSpec spec = wbdiag::ShowDiagram2D(ws, tm.type);
    std::printf("  spec [%s] [%s] [%s] curves %d mode %d", spec.Title.c_str(),
                spec.XCaption.c_str(), spec.YCaption.c_str(), spec.CurvesPerDraw, spec.DiagramMode);
    const wbcore::CoordWindowRec& w = spec.CoordinateWindow;
    Hex("x", w.XMin);
    Hex("y", w.YMin);
    Hex("X", w.XMax);
    Hex("Y", w.YMax);
    std::printf("\n");
    // The 2D window draws a T-x diagram's binodal below its upper edge.
    const float tLimit = static_cast<float>(w.YMax + ws.TOutOffset);
    std::vector<CurvePointRec> a, b;
    std::vector<double> x(3, 0.0);
    std::string label;
    thermo::Flag outside = 0, abort = 0;
    wbdiag::CurveSink sink;
    sink.Messages = &ui;
    std::vector<std::string> status;
    sink.StatusText = [&status](std::string_view t) { status.emplace_back(t); };
    wbdiag::CalcCurve(ws, sink, tm.type, ws.FixedTemperature, ws.FixedPressure, ws.FixedX2, a, b, x,
                      c1, c2, outside, ws.DrawRealCurve, tLimit, ws.GapX1, ws.GapY1, ws.GapX2,
                      ws.GapY2, ws.GapVapour, label, abort);
    std::printf("  outside %d abort %d label [%s]\n", outside, abort, label.c_str());
    for (const std::string& s : status) std::printf("  status [%s]\n", s.c_str());
    Messages(ui);
    Gap(ws);
    Curve("c1", a);
    Curve("c2", b);
    std::printf("  x");
    for (double v : x) std::printf(" %a", v);
    std::printf("\n");
}

// The point evaluator over every code, in both modes and both pair orders.
void PointCases(const Mixture& m) {
    std::vector<int> kinds;
    for (const TypeMode& tm : Types()) kinds.push_back(tm.type);
    kinds.push_back(thermo::kConsistency);
    for (int kind : kinds)
        for (int mode = wbcore::kIsotherm; mode <= wbcore::kIsobar; ++mode)
            for (int order = 0; order < 2; ++order) {
                WorkbenchState ws = m.make();
                thermo::DiagramPointContext ctx;
                ctx.DiagramMode = mode;
                ctx.TOutOffset = 0;
                ctx.TangentWanted = thermo::GibbsKind(kind);
                std::vector<std::string> messages;
                ctx.Message = [&messages](std::string_view t, std::string_view s) {
                    messages.push_back(std::string(t) + " | " + std::string(s));
                };
                int tangents = 0;
                ctx.PressTangent = [&tangents](const thermo::TangentState& s) {
                    ++tangents;
                    std::printf("  tangent %a %a %a\n", s.TangentIntercept, s.TangentSlope,
                                s.TangentX);
                };
                std::printf("point %s kind %d mode %d order %d\n", m.name, kind, mode, order);
                for (int i = 0; i <= 10; ++i) {
                    const double x = thermo::IsosterKind(kind) ? m.T - 40 + 8 * i : 0.1 * i;
                    const thermo::DiagramPointResult r =
                        thermo::EvalDiagramPoint(ws.thermo, ctx, kind, x, m.T, m.P, 0.4,
                                                 order == 0 ? 1 : 2, order == 0 ? 2 : 1);
                    std::printf("  %a: %a %a %d %d %d %a %a %a %a %a %a %d %a\n", x, r.Value1,
                                r.Value2, r.Invalid1, r.Invalid2, r.TangentEdge, r.Liquid, r.GapLow,
                                r.GapHigh, r.GapVapourX, r.GapOrdinate, r.VapourY, r.NoP0Component,
                                r.NoP0T);
                }
                for (const std::string& s : messages) std::printf("  message [%s]\n", s.c_str());
            }
}

// The result window's protocol row of a run.
void Row(const std::vector<float>& row) {
    std::printf("  row");
    for (float v : row) std::printf(" %a", v);
    std::printf("\n");
}

// The calculation window's flash by each given pair, and its activity coefficients.
void CalcCases(const Mixture& m) {
    // Pair 2 at the mean of the bubble and dew pressures at T.
    double pBubble = m.P, pDew = m.P;
    for (int pair = 0; pair <= 2; ++pair)
        for (float eta : {0.0f, 0.3f, 1.0f}) {
            WorkbenchState ws = m.make();
            ws.thermo.mix.FeedAmounts = {0, 0.4f, 0.6f};
            wbcalc::FeedFromAmounts(ws);
            ws.CalcGivenPair = pair;
            ws.CalcT = m.T;
            ws.CalcP = pair == 2 ? (pBubble + pDew) / 2 : m.P;
            ws.CalcEtaV = eta;
            wbcalc::FlashMemory memory;
            const wbcalc::FlashResult r = wbcalc::RunFlash(ws, memory);
            if (pair == 0 && r.Outcome == wbcalc::FlashOutcome::Done)
                (eta == 0 ? pBubble : eta == 1 ? pDew : ws.CalcP) = r.ResultP;
            std::printf("flash %s pair %d eta %a: outcome %d", m.name, pair, eta,
                        static_cast<int>(r.Outcome));
            Hex("T", r.ResultT);
            Hex("p", r.ResultP);
            Hex("eta", r.ResultEtaV);
            Hex("rhoL", r.DensityL);
            Hex("rhoV", r.DensityV);
            std::printf("\n");
            Row(r.Row);
        }
    WorkbenchState ws = m.make();
    ws.thermo.mix.FeedAmounts = {0, 0.4f, 0.6f};
    wbcalc::FeedFromAmounts(ws);
    ws.CalcT = m.T;
    const wbcalc::ActivityResult r = wbcalc::RunActivity(ws);
    std::printf("activity %s ok %d", m.name, r.Ok);
    Hex("gE", r.GE);
    Hex("gM", r.GM);
    std::printf("\n");
    Row(r.Row);
}

// The consistency test's deviations of a few measured points.
void ConsistencyCase(const Mixture& m) {
    WorkbenchState ws = m.make();
    ws.ExpPoints.assign(8, wbcore::ExpPointRec{});
    ws.ExpCount = 7;
    for (int i = 1; i <= ws.ExpCount; ++i) {
        wbcore::ExpPointRec& p = ws.ExpPoints[static_cast<std::size_t>(i)];
        p.T = static_cast<float>(m.T);
        p.X2L = 0.12f * static_cast<float>(i);
        p.X2V = 0.1f * static_cast<float>(i) + 0.02f;
    }
    float mean = 0, bias = 0;
    const wbcore::ConsistencyOutcome out = wbcore::CalcConsistencyPoints(ws, mean, bias);
    std::printf("consistency %s enough %d used %d failed %d", m.name, out.Enough, out.Used,
                out.Failed);
    Hex("mean", mean);
    Hex("bias", bias);
    std::printf("\n");
    Curve("points", out.Points);
}

// The saturation temperatures of the implicit vapour-pressure forms (Wagner,
// Frost-Kalkwarf with and without its log and pressure terms).
void SaturationCases() {
    thermo::ThermoState st = solvertest::MakeGammaPhi({solvertest::kWater}, common::kIdealLiquid);
    st.mix.WagnerCoeffs[1] = solvertest::kEthaneWagner;
    st.mix.CriticalTemperature[1] = 305.33f;
    st.mix.CriticalPressure[1] = 4871.0f;
    const float E[] = {0.0f, 200.0f, 5e3f}, D[] = {0.0f, -1.2f};
    for (int k = 0; k < 60; ++k) {
        const double p = 0.5 * std::pow(1.15, k);
        short dev = 0, failed = 0;
        std::printf("saturation p %a WAG %a", p, thermo::SaturationT(st, 1, p, "WAG", dev, failed));
        std::printf(" %d %d", dev, failed);
        for (float e : E)
            for (float d : D) {
                thermo::FrostKalkwarfRec& f = st.mix.FrostKalkwarfCoeffs[1];
                f = {};
                f.A = 7.19621f;
                f.B = -1730.63f;
                f.C = 233.426f;
                f.D = d;
                f.E = e;
                f.F = 0.5f;
                f.TLo = 274;
                f.THi = 473;
                dev = failed = 0;
                const float T = thermo::SaturationT(st, 1, p, "FRO", dev, failed);
                std::printf(" FRO %a %d %d", T, dev, failed);
            }
        std::printf("\n");
    }
}

}  // namespace

int main() {
    SaturationCases();
    for (const Mixture& m : kMixtures) {
        for (const TypeMode& tm : Types())
            for (int basis = 0; basis <= 1; ++basis)
                for (int order = 0; order < 2; ++order)
                    for (int gap = 0; gap >= -1; --gap)
                        CurveCase(m, tm, basis, order == 0 ? 1 : 2, order == 0 ? 2 : 1, gap);
        PointCases(m);
        CalcCases(m);
        ConsistencyCase(m);
    }
    return 0;
}
