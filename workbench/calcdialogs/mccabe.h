#pragma once
// The McCabe-Thiele dialog without its window: the input checks in their
// order, the operating lines and the minimum reflux ratio, and the result row
// with the top and bottom temperatures after the 2D window has stepped off
// the stages. Plain C++ on the dialog's values in the state (McTopX,
// McFeedX, ...), which only the dialog writes.
#include <string>
#include <vector>

#include "wbcore/workbench_state.h"
#include "workbench/calcdialogs/minreflux.h"

namespace wbcalc {

struct McCabeRun {
    // Message for a box titled "Ausführung nicht möglich" (UTF-8); empty when
    // the stages can be drawn.
    std::string Message;
    // The input checks were passed (the minimum reflux was computed or tried).
    bool ChecksPassed = false;
    bool RminKnown = false;
    double Rmin = 0;
};

// Boiling temperature of component i at p (K), 0 when none.
double BoilingT(const wbcore::WorkbenchState& ws, int i, double p);

// Checks of "Berechnen + Zeichnen" in their order (box range, heats of
// vaporisation, range and order, RV > 0, azeotrope, boiling order), then the
// operating lines and Rmin. heatWanted: the box "delta(LV)H berücksichtigt";
// batch: the option "diskontinuierlich". equilibrium: the x-y curve for Rmin
// (the diagram's when empty).
McCabeRun McCabeCalculate(wbcore::WorkbenchState& ws, bool heatWanted, bool batch,
                          const EquilibriumY& equilibrium = {});

// What the staircase gave: the stages above the feed (batch: all), those
// below it, and the liquid reached by the last step (dialog's basis).
struct McCabeStages {
    int Rect = 0, Strip = 0;
    double ResultX = 0;
};

// After the stages were drawn (stages.Rect > 0): the protocol row
// (row[1..10]: RR, NTP, x(1..2) of feed, bottom and top as mole fractions,
// T bottom and top) and the two temperature texts ("351.45 K", "78.30 °C");
// a failed bubble point shows "Fehler" and leaves row as it was (false).
struct McCabeTemperatures {
    std::string Top, Bottom, BottomX;
};
bool McCabeResults(wbcore::WorkbenchState& ws, const McCabeStages& stages,
                   McCabeTemperatures& texts, std::vector<float>& row);

}  // namespace wbcalc
