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

// A point at T 0 parts two pieces of one line.
struct Envelope {
    bool closed = false;  // followed from a bubble to a dew point at low pressure
    std::vector<EnvelopePoint> points;
    std::size_t below = 0;  // points before the start, below its pressure
    double pMax = 0, TMax = 0;  // cricondenbar, cricondentherm
    bool critical = false;      // pieces from the critical points or saturation
    double TOther = 0;          // the other trace's lowest T (its start, or below it)
};

// The envelope of the feed Z (normalised) from its bubble point at a low
// pressure around to its dew point there. closed only where it got there
// and the feed is one phase just above the hotter of the two (else another
// branch of the envelope starts there).
// With beta > 0 the line of the splits with the fraction beta of the feed
// in the phase y (the lighter phase up to the critical point, the denser
// one beyond it), from the low pressure back to it. fromDew: from the
// split at the low pressure where y is the denser phase. low: on below
// that pressure at both ends, down to 5e-5 kPa (the points below the
// start put before it).
Envelope TraceEnvelope(ThermoState& st, const std::vector<double>& Z, double beta = 0,
                       bool fromDew = false, bool low = false);

// A start of a line at a given pressure: T and the K-values (1-based).
struct LineStart {
    double T = 0;
    std::vector<double> K;
};

// The pieces of a binary's line of 0 < beta < 1 through its crossings
// with the isobar p0 (each start settled there by Newton, two that settle
// on one point taken once), each traced both ways, the unknown that moves
// fastest held first. At high pressure: two fluids that never merge, from
// p -> infinity down to where a phase changes its root (a three-phase line
// below), to a critical point of the feed or to a tenth of the lower
// critical pressure, which neither the start at low pressure nor the
// critical points need reach.
std::vector<Envelope> TraceFromStarts(ThermoState& st, const std::vector<double>& Z, double beta,
                                      double p0, const std::vector<LineStart>& starts);

// The pieces of the line of 0 < beta < 1 of a binary feed that start
// from each of its critical points (BinaryCriticalPoints) on both sides (y
// the lighter, the denser by its light component), and, where
// beta > z_heavy, from each end on the light component's saturation (x the
// pure light component), on to a tenth of the lowest critical pressure,
// each point by Newton with exact derivatives (the Jacobian nearly
// singular beside K = 1), steps up to 0.1 in the logarithms. Two dense
// fluids have pieces that reach neither low pressure nor a critical point.
// Empty where the feed has neither (the saturation ends are sought also
// where it has no critical point).
std::vector<Envelope> LinesFromCriticalPoints(ThermoState& st, const std::vector<double>& Z,
                                              double beta);

// The crossings of the envelope with the isobar p (or the isotherm T):
// the temperatures (pressures) of its bubble and of its dew points there,
// each settled by Newton at p (T) from the line between the points beside
// it and told by its own K-values. False where one does not settle.
bool EnvelopeCrossings(ThermoState& st, const std::vector<double>& Z, const Envelope& e,
                       bool isobar, double fixed, std::vector<double>& bubble,
                       std::vector<double>& dew);

// How many segments of e (between two points of one piece) pass the
// isobar p (isotherm T).
std::size_t LinePasses(const Envelope& e, bool isobar, double fixed);

// A point of a line whose p (on an isobar) or T (on an isotherm) is a top
// or a bottom among its neighbours'.
struct SampledExtreme {
    std::size_t k = 0;
    bool top = true;
};

// The sampled extremes of e beyond which the isobar p (isotherm T) lies
// within the reach of the parabola through them and their neighbours (in
// ln T, ln p), and a little beyond: between the points beside them the
// line may pass it twice, which no segment's ends show.
std::vector<SampledExtreme> ExtremesReaching(const Envelope& e, bool isobar, double fixed);

// A split on a line of constant beta (TraceEnvelope): T, p and its
// phases x and y (normalised, 1-based); yLighter where y is the lighter.
struct LineSplit {
    double T = 0, p = 0;
    bool yLighter = true;
    bool pRises = true;  // p rises with T along the line there
    std::vector<double> x, y;
};

// The splits where the line e of beta crosses the isobar p (isotherm T),
// each settled by Newton on the whole equilibrium with p (T) held from the
// line between the points beside it; branch 1 only those with y the
// lighter phase, -1 only those with y the denser, 0 both. False where the
// line has no unknowns to start from.
bool LineSplits(ThermoState& st, const std::vector<double>& Z, const Envelope& e, double beta,
                bool isobar, double fixed, int branch, std::vector<LineSplit>& out);

// The lines of bubble points of a binary liquid Z (the classical mixing
// rule) that start beside each of its critical points, one each way in T
// (also those that never reach low pressure: a loop between two critical
// points, or two dense fluids), each point settled by Newton with exact
// derivatives (CriticalNewton). Empty where Z has none.
// A critical point that the closed envelope `traced` passes through adds
// no line (its bubble points are the envelope's).
std::vector<Envelope> BubbleLinesFromCriticalPoints(ThermoState& st, const std::vector<double>& Z,
                                                    const Envelope* traced = nullptr);

// The bubble points where such a line e crosses the isobar p (isotherm T),
// each settled as its points are, from the line between the points beside
// it (x the feed).
bool BubbleLineSplits(ThermoState& st, const std::vector<double>& Z, const Envelope& e,
                      bool isobar, double fixed, std::vector<LineSplit>& out);

// The largest p (pressure) or T of the line: the largest of its points and
// the top of the parabola through it and its neighbours.
double LineExtreme(const Envelope& e, bool pressure);

// The top (or bottom) of ln p (pressure) or ln T of the line e of beta at its
// sampled extreme k, settled: the point of the line at each trial value of
// the unknown that moves fastest there (ln T, ln p or a ln K) by Newton
// (from the chord between the sampled points, or, where that fails beside
// the critical point, followed from the points settled before), that value
// by Brent's method between the neighbours of k. NAN where k is no extreme
// between two neighbours on its piece, or a point does not settle between
// them.
double SettledExtreme(ThermoState& st, const std::vector<double>& Z, const Envelope& e,
                      std::size_t k, bool pressure, double beta = 0);

// The largest p (pressure) or T of the line e of beta: every sampled top
// within reach of LineExtreme settled (SettledExtreme), settled true; where
// one does not settle, LineExtreme's value and settled false.
double SettledLineExtreme(ThermoState& st, const std::vector<double>& Z, const Envelope& e,
                          double beta, bool pressure, bool& settled);

}  // namespace thermo::solverdetail
