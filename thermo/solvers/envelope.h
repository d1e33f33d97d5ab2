#pragma once
// phi-phi phase envelope of a feed: its bubble and dew points in T and p,
// followed as one line through the mixture critical point.
#include <vector>

#include "thermo/state.h"

namespace thermo::solverdetail {

struct EnvelopePoint {
    double T = 0, p = 0;
    bool bubble = true;     // the feed the denser phase (its bubble point)
    std::vector<double> u;  // ln K_1..n, ln T, ln p (0-based)
};

struct Envelope {
    bool closed = false;  // followed from a bubble to a dew point at low pressure
    std::vector<EnvelopePoint> points;
    double pMax = 0, TMax = 0;  // cricondenbar, cricondentherm
};

// The envelope of the feed Z (normalised) from its bubble point at a low
// pressure around to its dew point there. closed only where it got there.
Envelope TraceEnvelope(ThermoState& st, const std::vector<double>& Z);

// The crossings of the envelope with the isobar p (or the isotherm T):
// the temperatures (pressures) of its bubble and of its dew points there,
// each settled by Newton at p (T) from the line between the points beside
// it and told by its own K-values. False where one does not settle.
bool EnvelopeCrossings(ThermoState& st, const std::vector<double>& Z, const Envelope& e,
                       bool isobar, double fixed, std::vector<double>& bubble,
                       std::vector<double>& dew);

}  // namespace thermo::solverdetail
