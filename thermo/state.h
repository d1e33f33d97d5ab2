#pragma once
// Engine state: pure-component data of the mixture, model codes and binary
// parameters, and the per-temperature working arrays. Engine functions take
// these by reference; nothing here is global.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "arrays.h"
#include "common/liquidmodels.h"
#include "common/units.h"
#include "common/vapourmodels.h"
#include "eos/eos_tables.h"
#include "eos/eoscodes.h"
#include "fixedtext.h"
#include "properties/eos_bridge.h"
#include "properties/pair_matrix.h"
#include "properties/parameter_files.h"
#include "properties/unifac_params.h"

namespace thermo {

using common::kR;                  // kJ/(kmol K)
using common::kT0;                 // K at 0 °C
constexpr float kPresent = 1e-6f;  // a stored value counts as given when > 1E-6 (as float)
constexpr float kExplicitZero = 1e-37f;

// Rejects NaN and infinity at the engine's boundaries.
inline bool checkFinite(double v) { return std::isfinite(v); }
// A double stored in a single-precision field: 0 when it is not finite or
// does not fit.
inline float ToSingle(double v) {
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return 0.0f;
    return static_cast<float>(v);
}

// Flags are written as -1 (true) and 0 (false).
using Flag = short;
constexpr Flag kTrue = -1;
constexpr Flag kFalse = 0;

struct ComponentInfoRec {
    FixedText<12> Formula;
    FixedText<40> Name;
    FixedText<12> CasNo;
    FixedText<41> ModUnifacGroups;
    FixedText<41> UnifacGroups;
    float BoilingPointDb = 0;
    float MeltingPoint = 0;
    float WilsonVolumeDb = 0;
    float UniquacR = 0;
    float UniquacQ = 0;
};

struct AntoineRec {
    float A = 0, B = 0, C = 0;
    short TLo = 0;  // K; 0 marks a set that is not present
    short THi = 0;
};

struct FrostKalkwarfRec {
    float Spare = 0;
    float A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, H = 0, I = 0;
    short TLo = 0, THi = 0;
};

struct WagnerRec {
    float Spare = 0;
    float A1 = 0, A2 = 0, A3 = 0, N3 = 0, A4 = 0, N4 = 0, A5 = 0, N5 = 0;
    float Tc = 0, Pc = 0;
    short TLo = 0, THi = 0;
};

struct LiquidDensityRec {
    float Spare = 0;
    float A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0;
    float Tc = 0;
    short TLo = 0, THi = 0;
};

struct VapHeatRec {
    float A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
    float Tc = 0;
    short TLo = 0, THi = 0;
    float Spare = 0;
};

// Mixture and pure-component data (indices 0..n, element 0 the browse slot).
struct MixtureData {
    int NumComponents = 0;
    std::vector<ComponentInfoRec> ComponentInfo;
    std::vector<float> MolarMass, CriticalTemperature, CriticalPressure, CriticalDensity,
        AcentricFactor;
    std::vector<AntoineRec> AugustCoeffs, AntoineLowCoeffs, AntoineHighCoeffs;
    std::vector<FrostKalkwarfRec> FrostKalkwarfCoeffs;
    std::vector<WagnerRec> WagnerCoeffs;
    std::vector<VapHeatRec> VapHeatCoeffs;
    std::vector<LiquidDensityRec> LiquidDensityCoeffs;
    std::vector<FixedText<3>> P0EquationCode;
    std::vector<float> WilsonVolumes, BoilingTemperature;
    Matrix<double> TcIJ, PcIJ, OmegaIJ;
    double TcMax = 0, PcMax = 0;
    std::vector<float> FeedAmounts;
    Flag DataLoadedOK = 0, AllAcentricKnown = 0, AllCriticalKnown = 0, VLiqOK = 0,
         WilsonVolKnown = 0;
};

// Model codes and binary parameter tables.
struct ModelState {
    Flag PhiPhiConcept = 0;               // 0 gamma-phi, -1 phi-phi
    int GEModel = common::kIdealLiquid;   // a liquid-model code of common/liquidmodels.h,
                                          // kNoLiquidModel for none
    int VapourModel = common::kIdealGas;  // a vapour-model code of common/vapourmodels.h
    int EosCode = kEosSRK;                // an equation of eos/eoscodes.h
    int MixingRuleCode = kMixVdW;         // classical, or a GE rule (kMixGeInf, kMixGeZero)
    int GeRuleModelCode = common::kNrtl;  // a GeRuleModel: Wilson, NRTL or UNIQUAC
    int WilsonUnit = 2, NrtlUnit = 0, UniquacUnit = 0, RedlichKisterUnit = 2;
    // The energy unit of a model's binary parameters; 0 for a model without.
    int ParameterUnit(int model) const {
        switch (model) {
            case common::kWilson:
                return WilsonUnit;
            case common::kNrtl:
                return NrtlUnit;
            case common::kRedlichKister:
                return RedlichKisterUnit;
            case common::kUniquac:
                return UniquacUnit;
            default:
                return 0;
        }
    }
    Flag WilsonVolumeFixed = -1;
    BinaryParamTable BinaryParams, BinaryParamsOther;
    Flag UnifacReinit = -1;
    std::string ModUnifacFile, UnifacFile;
    std::string ProgramDir;              // where the parameter files lie
    ParameterFileReader ParameterFiles;  // reads them, set by the owner
    EosBridge Eos;                       // calls into the equation-of-state core, set by the owner
};

// NRTL tau, G and alpha as CalcGamma formed them last. Valid while the
// parameter table (same object, same version), N, the energy unit and T are
// those they were made from; dimensionless parameters without temperature
// terms hold for every T.
struct NrtlParamCache {
    const BinaryParamTable* params = nullptr;
    std::uint64_t version = 0;
    int n = -1, unit = -1;
    double T = 0;
    bool tdep = true;
    bool valid = false;
    PairMatrix Tau{0}, G{0}, Alpha{0};
};

// Liquid-liquid gap at the 32-bit T the stability test of a liquid asked
// last: of a binary its two liquids, of a larger mixture whether any binary
// pair has one. It holds for the same gE model, number of components, T and
// activity coefficients of the equimolar liquid (which every other model
// input changes); an NRTL model without temperature dependence holds it at
// every T.
struct LiquidGapCache {
    bool valid = false, anyT = false, gap = false;
    int model = -1;
    double T = 0;
    std::vector<double> gammaEq;
    double XA = 0, XB = 0;  // binary: x2 of the two liquids
};

// phi-phi bubble temperatures (pressures) found lately (classical mixing
// rule), and the last searches that found none: each with everything its
// calculation reads (the call's inputs, the critical data, the constants of
// the equation of state, the binary table) and what it leaves (result,
// start T, K-values, vapour, the phases and pure parameters last
// evaluated). A call whose inputs match one bit for bit gets that answer
// without the work.
struct BubbleMemo {
    struct Entry {
        std::vector<double> key;
        std::size_t hash = 0;  // of the key's bytes
        BinaryParamTable params;
        double result = 0, T = 0, VL = 0, VV = 0;
        std::vector<double> K, vapour, phases, eosAtT;
    };
    std::vector<Entry> entries;
    std::size_t next = 0;         // the entry the next point replaces
    std::size_t nextFailure = 0;  // the same among the failures kept
};

// phi-phi: the phase envelope of the last feed traced (T, p, 1 for a
// bubble point or 0 for a dew point, and its unknowns ln K_1..n, ln T, ln p,
// per point), with the key of the feed and the model it belongs to.
struct EnvelopeMemo {
    std::vector<double> key;
    BinaryParamTable params;
    bool closed = false;
    std::vector<double> points;
    // The isobars (1) and isotherms (0) beyond whose envelope crossings the
    // feed was found one phase: kind, T or p, per entry.
    std::vector<double> onePhase;
    // The calls it showed to have no answer: kind, T or p, eta(V), per entry.
    std::vector<double> none;
    // The calls the closed envelope left open (the same entries).
    std::vector<double> open;
};

// phi-phi: lines of constant split fraction beta of the last feed (per
// line beta, closed, and per point T, p, 1 where y is the lighter phase,
// ln K_1..n, ln T, ln p), with the key of the feed and the model.
struct EtaLineMemo {
    std::vector<double> key;
    BinaryParamTable params;
    struct Line {
        double beta = 0;
        bool closed = false;
        bool low = false;           // traced below its start too
        bool critical = false;      // pieces from the critical points or saturation
        double pTop = 0, TTop = 0;  // its largest p and T
        double pSettled = 0, TSettled = 0;  // its tops settled, where asked (-1: none)
        double TOther = 0;          // the start T of the trace not kept
        std::vector<double> points;
    };
    std::vector<Line> lines;
    // The splits of the feed's lines (and of its envelope, the same line of
    // beta 0) on isobars and isotherms as settled: per entry its length,
    // the line's beta, its number of points, the T of its first and the p
    // of its last, 1 on an isobar (0: isotherm), p or T, the branch asked,
    // 1 where they settled, then per split T, p, 1 where y is the lighter,
    // 1 where p rises with T, x_i and y_i for i 1..n.
    std::vector<double> splits;
    // The feed's flashes along T on the isobar where a binary's open lines
    // start (every line of beta asks the same): per entry p, ln T, eta(V)
    // (NAN: no split), y_i / x_i for i 1..n.
    std::vector<double> topFlashes;
};

// phi-phi: bubble pressures of isotherms settled by Newton's steps from a
// given start (or found to fail from it), for one liquid and model (the
// key as BubbleMemo's, without T and p). The isotherms of a bubble
// temperature's search lie on one grid of T whatever the pressure, and a
// curve asks them again at each of its pressures. Per entry: T, the
// start's p and K_1..n; 1 where it settled, its p and K_1..n.
struct IsothermMemo {
    std::vector<double> key;
    BinaryParamTable params;
    std::vector<std::size_t> hashes;  // of each entry's start
    std::vector<double> entries;
};

// phi-phi binary: the three-phase states the search from liquids beside the
// pure components found, or not, at a given p or T, for one model (the key
// as EtaLineMemo's, of no feed: the state does not depend on it). Per
// entry: 1 at a given p (0: T), that p or T, 1 where found, then its T, p
// and the second component's fractions in the liquids and the vapour. The
// line above the light component's critical pressure (temperature), per
// isotherm (0) and isobar (1): traced once, its points (p or T, then T or
// ln p and ln(x1 / x2) of the liquids and the vapour) up to its end.
struct ThreePhaseMemo {
    std::vector<double> key;
    BinaryParamTable params;
    std::vector<double> entries;
    bool lineTraced[2] = {false, false};
    std::vector<double> line[2];
};

// Per-temperature working arrays: results of the last call, inputs of the next.
struct WorkArrays {
    std::vector<float> P0, VLiq;
    std::vector<double> Phi0;
    Matrix<double> VirialB;
    std::vector<double> PhiV, VapourCorr, KValues, Gamma;
    Matrix<double> PhaseComposition;  // (0..n, 0..1): 0 liquid, 1 vapour
    std::vector<double> LiquidComposition, VapourComposition, FeedComposition;
    std::vector<double> EosCriticalVolume, EosA0, EosB0, EosC0, EosD0, EosAlphaParameter,
        EosBExponent, EosCExponent, EosDExponent;
    Matrix<double> EosParamsAtT;  // (0..n, 0..4): a, b, c, d in columns 1..4
    std::vector<double> BinaryX;
    double CubicRoots[4] = {0, 0, 0, 0};  // 1..3 ascending
    Matrix<double> EosParamsDT;           // (0..n, 0..4): T-derivatives of a, b, c, d
    int EosAlphaMode = 0;                 // 1 a = a0*T^m, 2 Soave form a0*(1 + m(1 - sqrt(T/Tc)))^2
    EosTables Eos;                        // module tables of the cubic EOS core
    NrtlParamCache Nrtl;
    LiquidGapCache LiquidGap;
    BubbleMemo BubbleT, BubbleP;
    EnvelopeMemo Envelope;
    EtaLineMemo EtaLines;
    IsothermMemo Isotherms;
    ThreePhaseMemo ThreePhases;
    std::vector<double> KValueLiquid;  // CalcKValues' own copy of its liquid
    // CalcKValues' normalised vapour and Poynting factors, and the vapour
    // a caller hands it to start from (for one call).
    std::vector<double> KValueVapour, KValuePoynting, KValueStart;
    double KValueVapourVolume = 0;  // of its last cubic vapour (m3/kmol)
    long SplitsRefused = 0;            // splits of a feed the final check turned away
};

struct ThermoState {
    MixtureData mix;
    ModelState models;
    WorkArrays work;
    UnifacTables unifac;  // parameter and mixture tables of the two UNIFAC models
};

// Re-dimensions every per-component and binary array to n components and
// clears them; NumComponents itself is left to the caller.
void ReDimComponentArrays(ThermoState& st, int n);

}  // namespace thermo
