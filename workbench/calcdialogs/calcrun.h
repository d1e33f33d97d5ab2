#pragma once
// The runs of the calculation result window without the window: the flash of
// the feed by the given pair (T and eta(V), p and eta(V), p and T) with its
// amounts, mean molar masses and phi-phi densities, and the activity
// coefficients of the feed with gE/RT and delta(M)g/RT. Each run gives its
// protocol row with its result. Plain C++ on the shared state.
#include <string>
#include <vector>

#include "thermo/solvers/solvers.h"
#include "wbcore/workbench_state.h"

namespace wbcalc {

// Values the result window keeps between its runs.
struct FlashMemory {
    double StartTemperature = 0;                 // start of the next T search
    std::vector<double> StartVapourComposition;  // (0..n), zeros at first
};

enum class FlashOutcome {
    Done,
    NoPressure,        // CalcPFromTEta found none (pair 0)
    NoTemperature,     // CalcTFromPEta found none (pair 1)
    NoSolution,        // CalcEtaFromTP: the T-p pair lies outside the two-phase region
    MiscibilityGap,    // the feed lies in a miscibility gap: no vapour-liquid result
    NoVapourPressure,  // gamma-phi: a component's vapour-pressure equation has no value at T
                       // (given, or needed for p and eta(V))
};

struct FlashResult {
    FlashOutcome Outcome = FlashOutcome::Done;
    float ResultT = 0, ResultP = 0, ResultEtaV = 0;   // K, kPa
    std::vector<float> VapourAmounts, LiquidAmounts;  // (0..n), kmol
    std::vector<double> X, Y;                         // (0..n) liquid, vapour mole fractions
    double FeedTotal = 0, FeedMass = 0, VapourTotal = 0, VapourMass = 0, LiquidTotal = 0,
           LiquidMass = 0;
    float MeanML = 0, MeanMFeed = 0, MeanMV = 0;  // kg/kmol
    bool DensityTried = false;                    // phi-phi concept
    bool DensityOK = false;
    float DensityL = 0, DensityV = 0;  // kg/m3; 0 unless this run computed them
    std::vector<float> P0;             // (0..n) kPa
    thermo::ThreePhaseRec ThreePhase;  // MiscibilityGap of a binary: where it is known
    int NoP0Component = 0;             // NoVapourPressure: the component
    double NoP0T = 0;                  // and a temperature where it has no value, K
    // The protocol row (1..LogRecordLength): concept, the model codes, T, p,
    // eta(V), the densities and per component p0, v0, n0, x0, xL, xV, f.
    std::vector<float> Row;
};

// Flash of FeedComposition with FeedAmounts by CalcGivenPair. Sets
// LogRecordLength 7n + 9; after a failure the row holds the four model codes
// only and the result only the feed (FeedTotal, FeedMass, MeanMFeed).
FlashResult RunFlash(wbcore::WorkbenchState& ws, FlashMemory& memory);

// German message of a flash whose feed lies in a miscibility gap, with the
// three-phase state of a binary where it is known (or its two liquids
// without vapour, where the flash at T and p has no vapour).
std::string MiscibilityGapMessage(const FlashResult& r);

// gamma-phi: the first component whose vapour-pressure equation has no
// value at T (a Wagner set above its Tc); the equilibrium needs every
// component's, also of one absent from the feed. 0 when every one has one,
// and always in the phi-phi concept.
int ComponentWithoutVapourPressure(const wbcore::WorkbenchState& ws, double T);
// The message of such a component k at T (title "Ausführung nicht
// möglich"), worded as the diagram dialog's for a temperature beyond Tc.
std::string NoVapourPressureMessage(const wbcore::WorkbenchState& ws, int k, double T);

// The units of the result table, numbered as the window's options.
enum ResultUnit : int {
    kResultKmol = 1,
    kResultMoleFractions = 2,
    kResultKg = 3,
    kResultMassFractions = 4
};

// Columns of the result table in unit (a ResultUnit): feed, vapour and
// liquid texts of rows 1..n (element 0 unused) and the sums.
struct ResultColumns {
    std::vector<std::string> Feed, Vapour, Liquid;
    std::string SumFeed, SumVapour, SumLiquid;
};
ResultColumns FormatResultColumns(const wbcore::WorkbenchState& ws, const FlashResult& r, int unit);

struct ActivityResult {
    bool Ok = false;               // false: the pure-component data at T failed
    std::vector<double> X, Gamma;  // (0..n)
    float GE = 0, GM = 0;          // gE/RT and delta(M)g/RT as read back from their texts
    std::string GEText, GMText;
    std::vector<float> P0;  // (0..n) kPa
    // The protocol row (1..LogRecordLength) when Ok: gE model, T, gE/RT,
    // delta(M)g/RT and per component xL, f, p0.
    std::vector<float> Row;
};

// Activity coefficients of the feed as a liquid at CalcT. The feed itself is
// left as it is: a zero fraction contributes 0 to both sums. Sets
// LogRecordLength 3n + 4 when Ok.
ActivityResult RunActivity(wbcore::WorkbenchState& ws);

// The amounts of the input window: sum of FeedAmounts (kmol) and the feed
// mole fractions from them; false (nothing changed) when the sum is not > 0.
double SumFeedAmounts(const wbcore::WorkbenchState& ws);
bool FeedFromAmounts(wbcore::WorkbenchState& ws);
// The first component whose amount is negative; 0 when there is none.
int FirstNegativeAmount(const wbcore::WorkbenchState& ws);

// Components whose Tc is below T (as 32-bit values), as "1, 3"; empty when
// none. A component without Tc is not among them.
std::string ComponentsAboveTc(const wbcore::WorkbenchState& ws, double T);
// Components whose Tc is missing (not above 1E-6), as "1, 3".
std::string ComponentsWithoutTc(const wbcore::WorkbenchState& ws);

// Components without a molar mass ("2, 3"), for which masses cannot be turned into amounts.
std::string ComponentsWithoutMolarMass(const wbcore::WorkbenchState& ws);

}  // namespace wbcalc
