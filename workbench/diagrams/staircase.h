#pragma once
// McCabe-Thiele stage construction on an x-y diagram, without the chart:
// operating lines, the staircase between the equilibrium curve and the
// operating lines, and the stage counts.
#include <functional>
#include <string>
#include <vector>

namespace wbdiag {

struct McCabeInput {
    double xD = 0, xF = 0, xB = 0;  // top, feed (0 in batch mode), bottom
    double RV = 0;                  // reflux ratio
    bool batch = false;
    bool curved = false;      // enriching line curved by the heats of vaporisation
    double heatRatio = 1e10;  // r = dHv1 / (dHv1 - dHv2)
    double sE = 0, bE = 0;    // straight enriching line y = sE x + bE
    double sS = 0, bS = 0;    // stripping line y = sS x + bS
};

struct McCabePoint {
    double x = 0, y = 0;
};

struct McCabeResult {
    std::vector<McCabePoint> stairs;      // (xD, op(xD)), then 2 points per stage
    int stagesRect = 0, stagesStrip = 0;  // enriching (batch: all) and stripping stages
    double resultX = 0;                   // liquid reached by the last step
    bool ok = false;
    std::string error;  // German message when not ok
};

// Value of the operating line at x (stripping line below xF).
double McCabeOperatingY(const McCabeInput& in, double x);

// Points of the curved enriching line from xF to xD in steps of 0.02.
std::vector<McCabePoint> McCabeCurvedLine(const McCabeInput& in);

// Equilibrium step: the liquid x in equilibrium with vapour y (both on the
// diagram's basis); false when the step fails.
using McCabeEquilibrium = std::function<bool(double y, double& x)>;

// Steps from xD down to xB. A failed step, a liquid reaching 1 or 0, or
// 1000 stages and more are failures with a message; the counts are 0 then.
McCabeResult McCabeStaircase(const McCabeInput& in, const McCabeEquilibrium& equilibrium);

}  // namespace wbdiag
