#pragma once
// The consistency sweep of the engine's binary dew and bubble points: for
// each system, pressure and feed (exact, and in single precision as the
// flash window keeps it) DewPointT (gamma-phi) and T(p, eta(V) = 1),
// BubblePointT and T(p, eta(V) = 0) against the independent reference of
// the tests (Newton from many starts, liquids that stay one phase), p(T,
// eta(V)) at the reference temperatures, and the dew point on a fresh state
// against the one after all earlier calls.
#include <string>

namespace sweep {

// Runs the sweep over the systems whose name contains only (all when empty);
// prints the counts, returns 0 when nothing was found wrong.
int RunSweep(const std::string& only);

}  // namespace sweep
