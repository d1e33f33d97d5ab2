#pragma once
// Workbench states of small binary mixtures for the diagram tests, and a
// CalcCurve call that records what it reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/numformat.h"
#include "common/textfile.h"
#include "thermo/tests/gemodel_support.h"
#include "thermo/tests/solver_test_support.h"
#include "wbcore/tests/test_support.h"
#include "workbench/diagrams/diagrams.h"

namespace diagtest {

using solvertest::kAtm;
using solvertest::Substance;
using wbcore::CurvePointRec;
using wbcore::WorkbenchState;

constexpr double kR = 8.31451;  // kJ/(kmol K)

// gamma-phi workbench state of a binary with Antoine vapour pressures.
inline WorkbenchState MakeState(const Substance& a, const Substance& b, int geModel,
                                int vapourModel = 0) {
    WorkbenchState ws;
    ws.thermo = solvertest::MakeGammaPhi({a, b}, geModel, vapourModel);
    ws.thermo.mix.PcMax = std::max(a.pc, b.pc);
    ws.Component1Index = 1;
    ws.Component2Index = 2;
    ws.FixedTemperature = 298.15;
    ws.FixedPressure = kAtm;
    ws.FixedX2 = 0.5f;
    ws.FuncUnitFactor = 1;
    ws.CurveSteps = 600;
    ws.DiagramMode = wbcore::kIsotherm;
    ws.CoordinateWindow = {0, 0, 1, 1000};
    return ws;
}

// Redlich-Kister liquid gE/RT = x1 x2 (A + B (x1 - x2) + C (x1 - x2)^2)
// between benzene and toluene vapour pressures.
inline WorkbenchState MakeRK(double A, double B, double C = 0) {
    WorkbenchState ws =
        MakeState(solvertest::kBenzene, solvertest::kToluene, common::kRedlichKister);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, A);
    gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, B);
    gemodel_test::SetPairParameter(ws.thermo, 3, 1, 2, C);
    return ws;
}

using wbtest::Message;

struct CurveRun {
    std::vector<CurvePointRec> c1, c2;
    std::vector<double> x;
    thermo::Flag outside = 0, abort = 0;
    std::string label;
    std::vector<Message> messages;
    std::vector<std::string> status;

    int Count1() const { return static_cast<int>(c1[0].X); }
    int Count2() const { return static_cast<int>(c2[0].X); }
};

inline CurveRun RunCurve(WorkbenchState& ws, int type, int comp1 = 1, int comp2 = 2,
                         thermo::Flag gapOption = 0, float tLimit = 0) {
    CurveRun r;
    r.x.assign(ws.thermo.mix.NumComponents + 1, 0.0);
    wbtest::FakeDialogs ui;
    wbdiag::CurveSink sink;
    sink.Messages = &ui;
    sink.StatusText = [&r](std::string_view t) { r.status.emplace_back(t); };
    ws.DiagramType = type;
    wbdiag::CalcCurve(ws, sink, type, ws.FixedTemperature, ws.FixedPressure, ws.FixedX2, r.c1, r.c2,
                      r.x, comp1, comp2, r.outside, gapOption, tLimit, ws.GapX1, ws.GapY1, ws.GapX2,
                      ws.GapY2, ws.GapVapour, r.label, r.abort);
    r.messages = ui.messages;
    return r;
}

// Antoine boiling temperature (K) at p in kPa, solved in closed form.
inline double AntoineTb(const Substance& s, double p) {
    return s.B / (s.A - solvertest::kLgMmHgToKPa - std::log10(p)) - s.C + 273.15;
}

}  // namespace diagtest
