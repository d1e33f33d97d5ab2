#pragma once
// Phase-equilibrium solvers: K-values with the vapour-phase correction,
// bubble and dew points, the T-p-eta(V) calculations of a feed, the binary
// azeotrope search and the three-phase temperature. gamma-phi concept
// (PhiPhiConcept = 0): K_i = p0_i gamma_i / (p Phi_i); phi-phi concept:
// K_i = phiL_i / phiV_i from the cubic equation of state.
//
// Units: T in K, p in kPa, molar volumes in m3/kmol. Arrays are indexed by
// component 1..n (element 0 unused). Results of 0 (-1 for a vaporised
// fraction) mean that no solution was found; no result is NaN or infinite.
// A feed or a bubble or dew composition is taken normalised: fractions of
// 32-bit amounts sum to 1 only within about 1e-7.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "thermo/state.h"

namespace thermo {

// Where a window would show a message box: title and text, in the order of
// the workbench's ShowMessage; the receiver chooses the icon.
using MessageSink = std::function<void(std::string_view title, std::string_view text)>;

// Miscibility-gap state of the current 2D diagram (written by the curve
// calculation, only read here). Gap values count while GapFound and
// DrawRealCurve are both set.
struct GapState {
    Flag GapFound = 0;
    Flag GapApplicable = 0;
    Flag DrawRealCurve = 0;
    float GapX1 = 0, GapX2 = 0;  // liquid x2 at the two gap edges
    float GapY1 = 0, GapY2 = 0;  // diagram ordinates of the three-phase line there
    float GapVapour = 0;         // vapour x2 at the three-phase point
};

// --- K-values ------------------------------------------------------------------

// K_i and y_i = K_i x_i (not normalised) of the liquid x at T and p; the
// vapour correction is iterated to a fixed point (at most 11 passes).
// Status 0 or -1 (also when the activity model fails).
void CalcKValues(ThermoState& st, double T, double p, const Matrix<double>& VirialB,
                 const std::vector<double>& x, std::vector<double>& Gamma,
                 std::vector<double>& PhiV, std::vector<double>& VapourCorr, std::vector<double>& K,
                 std::vector<double>& y, short& Status);

// Fugacity coefficients of a vapour y by VapourModel. Status 0; 1 when the
// cubic has no volume root (phi = 1); -1 when the arithmetic has no value.
void CalcVapourPhi(ThermoState& st, double T, double p, const Matrix<double>& VirialB,
                   const std::vector<double>& y, std::vector<double>& Phi, double& VapourVolume,
                   short& Status);

// Phi_i = phi_i exp(-(p - p0_i) VLiq_i/(R T)) / phi0_i. Returns -1 (and
// leaves the rest) when a factor has no value, else 0.
short CalcVapourCorrection(const ThermoState& st, const std::vector<double>& Phi, double T,
                           double p, std::vector<double>& VapourCorr);

// --- Bubble points -------------------------------------------------------------

// Bubble temperature of the liquid x at p; 0 when none. T is the start (< 1
// lets the procedure choose; phi-phi writes its own estimate back). y is the
// phi-phi start vapour (y[1] = 0: none). VapourComposition gets the vapour.
double BubblePointT(ThermoState& st, double p, const std::vector<double>& x, double& T,
                    const std::vector<double>& y, short& Warning, std::vector<double>& K,
                    double& VL, double& VV);

// Bubble pressure of the liquid x at T; 0 when none.
double BubblePointP(ThermoState& st, double T, const std::vector<double>& x, const double& PStart,
                    const std::vector<double>& y, std::vector<double>& Gamma,
                    std::vector<double>& VapourCorr, std::vector<double>& K, double& VL,
                    double& VV);

// gamma-phi: the component whose vapour-pressure equation ends (a Wagner set
// at its Tc) below the temperature at which the feed Z is vaporised by EtaV
// at P (EtaV 0: its bubble point), so that no iteration can reach that
// temperature; TBeyond gets a temperature just above the end where that
// equation has no value. 0 where the temperature lies inside the range every
// equation covers, where this cannot be told, and in the phi-phi concept.
int VapourPressureEndsBelow(ThermoState& st, double P, double EtaV, const std::vector<double>& Z,
                            double& TBeyond);

// --- Stability of a liquid (gamma-phi) -----------------------------------------

// True when the liquid x at T is unstable to a second liquid with the
// activity model: a binary lies strictly inside the gap of CalcBinaryLLE at T
// (tangent-plane distance of the binodal liquids below zero), a larger mixture
// with a binary pair that splits fails Michelsen's tangent-plane test from
// trial liquids rich in each component. Ideal and Wilson liquids never split.
// The work arrays are left as they were; the gap at T is kept in LiquidGap.
// other (when given) gets a liquid below the tangent plane of x: the binodal
// liquid of a binary, the trial liquid of a larger mixture.
bool LiquidUnstable(ThermoState& st, double T, const std::vector<double>& x,
                    std::vector<double>* other = nullptr);
// Whether the activity model splits some liquid at T (a binary: has a gap).
bool LiquidCanSplit(ThermoState& st, double T);
// The gap of a binary at T (that of the 32-bit T nearest): x2 of its two
// liquids, XA < XB; false without one.
bool BinaryLiquidGap(ThermoState& st, double T, double& XA, double& XB);
// Start liquids for a phase whose liquid (unstable) splits at T: a binary's
// two gap edges; a larger mixture's second liquid of the stability test and
// liquids rich in each component (0.98, the rest in the proportions of
// feed). Empty where the liquid has no gap at T.
std::vector<std::vector<double>> GapStartLiquids(ThermoState& st, double T,
                                                 const std::vector<double>& unstable,
                                                 const std::vector<double>& feed);

// Three-phase state of a binary: two liquids (x2 = XA < XB) and their vapour
// (y2 = YV) at T and P. Without Vapour: the two liquids alone at T and a
// pressure above the three-phase pressure (YV then 0).
struct ThreePhaseRec {
    bool Known = false;
    double T = 0, P = 0, XA = 0, XB = 0, YV = 0;
    bool Vapour = true;
};

// The three-phase state at T (pressure sought); false when there is none.
bool BinaryThreePhaseAtT(ThermoState& st, double T, ThreePhaseRec& r);
// The three-phase state at P, searched upward from TNear (a temperature with a
// gap); false when there is none.
bool BinaryThreePhaseAtP(ThermoState& st, double P, double TNear, ThreePhaseRec& r);
// phi-phi: the three-phase state of the binary feed Z at P (T sought) or at T
// (pressure sought), from the feed's bubble point where that liquid splits;
// false when there is none from there.
bool PhiPhiThreePhaseAtP(ThermoState& st, double P, const std::vector<double>& Z,
                         ThreePhaseRec& r);
bool PhiPhiThreePhaseAtT(ThermoState& st, double T, const std::vector<double>& Z,
                         ThreePhaseRec& r);

// --- T-p-eta(V) of a feed Z ----------------------------------------------------
// A result is returned only when the split function vanishes and the phases
// in LiquidComposition and VapourComposition pass VerifySplit (below): a
// split whose liquid splits (phi-phi: by the equation of state) is
// kFeedInMiscibilityGap, any other that fails it no result; gamma-phi has
// none at or above the largest critical temperature.
// gamma-phi: a split whose liquid is unstable (LiquidUnstable), or a feed that
// finds none and is itself unstable at its bubble point, is no vapour-liquid
// equilibrium: the result is then kFeedInMiscibilityGap, and for a binary
// ThreePhase (when given) gets the three-phase state at the given T or P
// where it is found. The isothermal flash of such a feed takes the split
// with a stable liquid where there is one; it is in the gap only where the
// feed forms two liquids at T and P (a binary at or above the three-phase
// pressure at T, ThreePhase then the two liquids at T and P without
// vapour; a larger mixture whose feed as a vapour would condense), else it
// is one phase (-1).
// phi-phi, a binary without a split of EtaV (or in the gap without its
// three-phase state): in the gap where the three-phase state at the given T
// or P takes up the feed at EtaV below 1, ThreePhase then that state (at
// EtaV 0 a feed between its liquids, which reaches it before any vapour
// forms).

inline constexpr float kFeedInMiscibilityGap = -2.0f;

float CalcPFromTEta(ThermoState& st, double T, double EtaV, const std::vector<double>& Z,
                    ThreePhaseRec* ThreePhase = nullptr);
float CalcTFromPEta(ThermoState& st, double P, double EtaV, const std::vector<double>& Z,
                    double& TStart, const std::vector<double>& YStart,
                    ThreePhaseRec* ThreePhase = nullptr);
float CalcEtaFromTP(ThermoState& st, double T, double P, const std::vector<double>& Z,
                    ThreePhaseRec* ThreePhase = nullptr);

// --- The check of a split ------------------------------------------------------

// Whether the phase x at T and P is unstable by the tangent-plane test
// (Michelsen's substitution from vapour- and liquid-like trials and trials
// rich in each component): phi-phi with the equation of state, x taken on
// the root of its phase, the trials on the root of lower Gibbs energy and
// nearly pure liquids of each component on the liquid root; gamma-phi a
// liquid by LiquidUnstable, a vapour against liquid trials of the activity
// model.
bool PhaseUnstable(ThermoState& st, double T, double P, const std::vector<double>& x, bool vapour);
// phi-phi, a binary: whether the Gibbs energy of mixing is convex from one
// pure component to the other with room to spare, the cubic with one root
// at every point (sampled, x among the points; its curvature between two
// points from their values and slopes, intervals of low curvature halved).
// Then no phase lies below the tangent at x: x is stable without the
// trials of PhaseUnstable. false where this does not tell.
bool PhaseStableByCurve(ThermoState& st, double T, double P, const std::vector<double>& x);
// As PhaseUnstable; trial gets the trial phase found below the plane.
bool PhaseUnstableTrial(ThermoState& st, double T, double P, const std::vector<double>& x,
                        bool vapour, std::vector<double>& trial);
// phi-phi, the liquid x: every trial phase that ends below the plane, in
// the order of the trials (the first is that of PhaseUnstableTrial).
bool PhaseUnstableTrials(ThermoState& st, double T, double P, const std::vector<double>& x,
                         std::vector<std::vector<double>>& trials);
// phi-phi: the same for a feed x on the root of its lower Gibbs energy.
bool FeedUnstableTrials(ThermoState& st, double T, double P, const std::vector<double>& x,
                        std::vector<std::vector<double>>& trials);

enum class SplitVerdict {
    Stable,          // an equilibrium of two stable phases
    LiquidSplits,    // an equilibrium whose liquid forms two liquids
    VapourUnstable,  // an equilibrium whose vapour condenses to another liquid
    NoEquilibrium    // phases that are one, unequal fugacities, or no balance
};

// The molar volumes of the phases of a split that passed the check at T
// and P, as the check took them (phi-phi: the liquid on its liquid root,
// the vapour on its vapour root).
struct SplitVolumes {
    bool known = false;
    double T = 0, P = 0;
    double VL = 0, VV = 0;  // the liquid on its liquid root, the vapour on its vapour root
};

// The check of the split in LiquidComposition and VapourComposition of the
// feed Z at T, P and EtaV: the phases differ, their fugacities are equal
// to the precision of the numbers, |ln f_i(x) - ln f_i(y)| <= 1e-9 for each
// component relative to itself (gamma-phi with the K-values of the liquid
// as CalcKValues gives them, plus the resolution of the 32-bit vapour
// pressures, 2^-23), the material balance closes to 1e-6, both phases are
// stable (a trial phase of the same composition as the other phase but on
// another root is a phase of its own). Every T-p-eta(V) calculation of a
// feed passes it, at the unrounded value of the quantity it seeks, before
// it returns a split (an iteration stopped on its step is settled by
// Newton steps first); SplitsRefused counts those it turns away (to
// kFeedInMiscibilityGap where the liquid splits, else to no result).
// volumes (where given) gets those of a stable split, else none known.
SplitVerdict VerifySplit(ThermoState& st, double T, double P, double EtaV,
                         const std::vector<double>& Z, SplitVolumes* volumes = nullptr);
// The same with the fugacities equal to lnFugacityTol only: whether the
// liquid of a split that Newton steps on a vapour and a liquid do not
// settle (the feed as a liquid beside a second liquid) splits.
SplitVerdict VerifySplit(ThermoState& st, double T, double P, double EtaV,
                         const std::vector<double>& Z, double lnFugacityTol,
                         SplitVolumes* volumes = nullptr);

// --- Dew points (gamma-phi) ----------------------------------------------------

// Dew pressure of the vapour Y at T; P0 etc. must belong to T. 0 when none.
float DewPointP(ThermoState& st, double T, const std::vector<double>& Y);
// Dew temperature of the vapour Y at P; TStart < 1 lets it choose. 0 when none
// (also at or above the largest critical temperature, as BubblePointP).
float DewPointT(ThermoState& st, double P, const std::vector<double>& Y, double TStart);

struct PointResultRec {
    float Value1 = 0;
    float Value2 = 0;
    short Invalid1 = 0;
    short Invalid2 = 0;
    short TangentEdge = 0;
    double Liquid = 0;  // DewLiquidComposition: Value1 unrounded
};

// Liquid x(Comp2) in equilibrium with the binary vapour Y2 at P, in Value1.
// Status 0 done, -1 no convergence or a failed bubble point.
void DewLiquidComposition(ThermoState& st, const GapState& gap, double Y2, double P, int Comp1,
                          int Comp2, PointResultRec& Result, short& Status);

// --- Binary searches -----------------------------------------------------------

// Azeotrope of components 1 and 2 at T (DiagramMode 1) or P (else). XAz the
// x2 of the azeotrope, Kind -1 pressure maximum, 0 minimum. Status -1 when
// the scan limit was exceeded. Arithmetic faults go to Message.
bool IsBinaerAzeotrop(ThermoState& st, int DiagramMode, const MessageSink& Message, double T,
                      double P, double& XAz, short& Kind, short& Status);

// Three-phase temperature of components 1 and 2 at P in [T1, T2], with the
// x2 of the two liquids (XA < XB).
bool FindThreePhaseT(ThermoState& st, double P, double T1, double T2, double& T3, double& XA,
                     double& XB, std::vector<double>& K, std::string& Msg);

}  // namespace thermo
