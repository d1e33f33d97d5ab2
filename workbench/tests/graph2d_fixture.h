#pragma once
// The state and clean-up of the 2D window tests: ethanol (1) / water (2)
// with NRTL (tau12 = -0.178, tau21 = 1.963, alpha = 0.2974) at 101.325 kPa.
// Include it first: the diagram fixtures use names Qt's keyword macros take.
#include "workbench/diagrams/tests/diagram_test_support.h"
// clang-format off
#include "workbench/chart2d/frmGraph2D.h"
// clang-format on

#include <QApplication>

#include "workbench/shell/appstate.h"

namespace graph2dtest {

inline wbcore::WorkbenchState EthanolWater(int curveSteps) {
    wbcore::WorkbenchState ws = diagtest::MakeState(solvertest::kEthanol, solvertest::kWater, 2);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, -0.178);
    gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, 1.963);
    gemodel_test::SetPairParameter(ws.thermo, 3, 1, 2, 0.2974);
    ws.thermo.mix.ComponentInfo[1].Name = "Ethanol";
    ws.thermo.mix.ComponentInfo[2].Name = "Wasser";
    ws.FixedPressure = solvertest::kAtm;
    ws.CurveSteps = curveSteps;
    ws.AutoDraw = -1;
    ws.ListSeparator = ";";
    return ws;
}

// Unloads the window, lets its deferred deletes run and drops the test dialogs.
inline void CloseGraph2D() {
    wb::frmGraph2D::Unload();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    wb::SetUI(nullptr);
}

}  // namespace graph2dtest
