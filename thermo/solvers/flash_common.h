#pragma once
// What the T-p-eta(V) calculations of a feed share: the secant iteration
// on the Rachford-Rice split function with a successive substitution of
// the phase compositions (Flash), small helpers, and the searches one file
// of the calculations calls in another.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "composition.h"
#include "eos_phase.h"
#include "flash_split.h"
#include "solvers.h"
#include "thermo/arrays.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/pureprops.h"

namespace thermo::solverdetail {
struct Envelope;
struct LineSplit;
}

namespace thermo::flashdetail {

using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseWork;
using solverdetail::SplitPoint;
using solverdetail::SplitSought;

struct Flash {
    ThermoState& st;
    int n;
    bool phiPhi;
    EosPhaseWork ew;
    double VL = 0, VV = 0;

    explicit Flash(ThermoState& s)
        : st(s),
          n(s.mix.NumComponents),
          phiPhi(s.models.PhiPhiConcept != 0),
          ew(phiPhi ? EosPhaseWork(n) : EosPhaseWork()) {
        WorkArrays& w = st.work;
        for (auto* v : {&w.Gamma, &w.VapourCorr, &w.KValues, &w.PhiV}) EnsureSize(*v, n);
    }

    // Ideal liquid and vapour: gamma = 1, no vapour correction.
    void IdealCorrections() {
        for (int i = 1; i <= n; ++i) {
            st.work.Gamma[i] = 1;
            st.work.VapourCorr[i] = 1;
        }
    }

    // Both phases the feed z, ideal, with the pure-component data at T
    // (pureAtT: they are in place already).
    void IdealFeedAt(const std::vector<double>& z, double T, short& status, bool pureAtT = false) {
        IdealCorrections();
        st.work.LiquidComposition = z;
        st.work.VapourComposition = z;
        short warn = 0;
        status = 0;
        if (!pureAtT) SetPurePropsAtT(st, T, status, warn);
    }

    // phi-phi: both phases at T, p with the current x and y.
    bool EvalPhases(double T, double p) {
        Matrix<double>& pc = st.work.PhaseComposition;
        for (int i = 1; i <= n; ++i) {
            pc(i, 0) = st.work.LiquidComposition[i];
            pc(i, 1) = st.work.VapourComposition[i];
        }
        return EosEvalPhase(st, ew, 0, T, p, VL) && EosEvalPhase(st, ew, 1, T, p, VV);
    }

    // Rachford-Rice split function at p and eta; Scale (when given) gets the
    // sum of the magnitudes of its terms.
    double Split(const std::vector<double>& z, double p, double eta,
                 double* Scale = nullptr) const {
        const WorkArrays& w = st.work;
        double F = 0, S = 0;
        for (int i = 1; i <= n; ++i) {
            double term;
            if (phiPhi) {
                const double d = ew.phiL[i] - ew.phiV[i];
                term = z[i] * d / (ew.phiV[i] + eta * d);
            } else {
                const double num = w.P0[i] * w.Gamma[i];
                const double pf = p * w.VapourCorr[i];
                term = z[i] * (num - pf) / (pf + eta * (num - pf));
            }
            F += term;
            S += std::fabs(term);
        }
        if (Scale) *Scale = S;
        return F;
    }

    bool LiquidUpdate(const std::vector<double>& z, double p, double eta) {
        WorkArrays& w = st.work;
        std::vector<double>& x = w.LiquidComposition;
        double s = 0;
        for (int i = 1; i <= n; ++i) {
            if (phiPhi) {
                x[i] = z[i] * ew.phiV[i] / (ew.phiV[i] + eta * (ew.phiL[i] - ew.phiV[i]));
            } else {
                const double pf = p * w.VapourCorr[i];
                x[i] = pf * z[i] / (pf + eta * (w.P0[i] * w.Gamma[i] - pf));
            }
            s += x[i];
        }
        if (!(s != 0) || !std::isfinite(s)) return false;
        for (int i = 1; i <= n; ++i) x[i] /= s;
        return true;
    }

    // gamma-phi: both phases from one set of K-values (P0, Gamma, VapourCorr).
    bool ConsistentPhases(const std::vector<double>& z, double p, double eta) {
        WorkArrays& w = st.work;
        std::vector<double>& x = w.LiquidComposition;
        std::vector<double>& y = w.VapourComposition;
        y.resize(static_cast<std::size_t>(n) + 1);
        double sx = 0, sy = 0;
        for (int i = 1; i <= n; ++i) {
            const double K = w.P0[i] * w.Gamma[i] / (p * w.VapourCorr[i]);
            x[i] = z[i] / (1 + eta * (K - 1));
            y[i] = K * x[i];
            w.KValues[i] = K;
            sx += x[i];
            sy += y[i];
        }
        if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx + sy)) return false;
        for (int i = 1; i <= n; ++i) {
            x[i] /= sx;
            y[i] /= sy;
        }
        return true;
    }

    // The temperature enters through P0 (32-bit, steps of about 6e-8) or
    // the phase evaluation of the previous iterate, so the split function
    // stays at 1e-9..1e-8 when the step test is met: the phase of the larger
    // fraction is kept and the other follows from the material balance,
    // which leaves the equilibrium within that precision.
    void CloseBalance(const std::vector<double>& z, double eta) {
        std::vector<double>& x = st.work.LiquidComposition;
        std::vector<double>& y = st.work.VapourComposition;
        if (eta >= 0.5) {
            for (int i = 1; i <= n; ++i) y[i] = (z[i] - (1 - eta) * x[i]) / eta;
        } else if (eta > 0) {
            for (int i = 1; i <= n; ++i) x[i] = (z[i] - eta * y[i]) / (1 - eta);
        }
    }

    // Largest |(1 - eta) x_i + eta y_i - z_i| of the phases in the work arrays.
    double BalanceError(const std::vector<double>& z, double eta) const {
        const std::vector<double>& x = st.work.LiquidComposition;
        const std::vector<double>& y = st.work.VapourComposition;
        if (static_cast<int>(x.size()) <= n || static_cast<int>(y.size()) <= n) return INFINITY;
        double e = 0;
        for (int i = 1; i <= n; ++i)
            e = std::max(e, std::fabs((1 - eta) * x[i] + eta * y[i] - z[i]));
        return std::isfinite(e) ? e : INFINITY;
    }

    // A small step alone is no solution: the split function with the
    // K-values of the final phases must vanish (relative to its terms, which
    // carry the 32-bit precision of P0) and the phases must close the
    // material balance. phi-phi evaluates both phases once more for that.
    // Two phases of one volume root (phi-phi, K = 1 for all) are one phase:
    // they fulfil both tests with any eta.
    bool Converged(const std::vector<double>& z, double T, double p, double eta) {
        constexpr double kTol = 1e-5;
        if (phiPhi && !EvalPhases(T, p)) return false;
        double scale = 0;
        const double F = Split(z, p, eta, &scale);
        if (phiPhi) {
            double lnK = 0;
            for (int i = 1; i <= n; ++i)
                if (z[i] > 0) lnK = std::max(lnK, std::fabs(std::log(ew.phiL[i] / ew.phiV[i])));
            if (!(lnK > 1e-5)) return false;
        }
        return std::fabs(F) <= kTol * std::max(scale, 1.0) && BalanceError(z, eta) <= kTol;
    }

    bool VapourUpdate(double T, double p, short& status) {
        WorkArrays& w = st.work;
        std::vector<double>& y = w.VapourComposition;
        if (phiPhi) {
            y.resize(static_cast<std::size_t>(n) + 1);
            for (int i = 1; i <= n; ++i) y[i] = w.LiquidComposition[i] * ew.phiL[i] / ew.phiV[i];
        } else {
            CalcKValues(st, T, p, w.VirialB, w.LiquidComposition, w.Gamma, w.PhiV, w.VapourCorr,
                        w.KValues, y, status);
        }
        double s = 0;
        for (int i = 1; i <= n; ++i) s += y[i];
        if (!(s != 0) || !std::isfinite(s)) return false;
        for (int i = 1; i <= n; ++i) y[i] /= s;
        vapourSum = s;
        return true;
    }

    // gamma-phi: the phases of the last update are in equilibrium with the
    // K-values of the liquid (sum K x = 1) and close the balance to 1e-10.
    bool Closed(const std::vector<double>& z, double eta) const {
        return !phiPhi && std::fabs(vapourSum - 1) < 1e-10 && BalanceError(z, eta) < 1e-10;
    }

    // Newton steps on the Rachford-Rice equation in eta with the K-values
    // in KValues from a start next to its root, until a step falls below
    // 1e-14. False where a step leaves (0, 1) or `steps` do not get there.
    bool RachfordRiceNewton(const std::vector<double>& z, double& eta, int steps) const {
        const std::vector<double>& K = st.work.KValues;
        for (int it = 0; it < steps; ++it) {
            double g = 0, dg = 0;
            for (int i = 1; i <= n; ++i) {
                const double k1 = K[i] - 1, t = k1 / (1 + eta * k1);
                g += z[i] * t;
                dg -= z[i] * t * t;
            }
            const double step = -g / dg;
            const double next = eta + step;
            if (!(next > 0 && next < 1)) return false;
            eta = next;
            if (std::fabs(step) < 1e-14) return true;
        }
        return false;
    }

    // x_i = z_i / (1 + eta (K_i - 1)), y_i = K_i x_i from KValues, normalised.
    void PhasesOfK(const std::vector<double>& z, double eta) {
        WorkArrays& w = st.work;
        std::vector<double>& x = w.LiquidComposition;
        std::vector<double>& y = w.VapourComposition;
        const std::vector<double>& K = w.KValues;
        double sx = 0, sy = 0;
        for (int i = 1; i <= n; ++i) {
            x[i] = z[i] / (1 + eta * (K[i] - 1));
            y[i] = K[i] * x[i];
            sx += x[i];
            sy += y[i];
        }
        for (int i = 1; i <= n; ++i) {
            x[i] /= sx;
            y[i] /= sy;
        }
    }

    // gamma-phi: substitutions from the K-values of the last update (those
    // of the liquid in the work array): each pass solves Rachford-Rice in
    // eta with them, takes the phases and the model's K-values of the new
    // liquid. Settled when these move y = K x by less than 1e-10; the phases
    // are then those of the new K-values (eta by Newton from the last root).
    // Where the passes contract slowly (a flat bubble-point curve),
    // every second pass jumps along the dominant eigenvector:
    // ln K += d lambda / (1 - lambda). False where it does not settle in a
    // few passes (the general substitution takes over).
    bool Polish(const std::vector<double>& z, double T, double p, double& eta) {
        constexpr int kMaxPass = 6;
        WorkArrays& w = st.work;
        std::vector<double>& x = w.LiquidComposition;
        std::vector<double>& y = w.VapourComposition;
        std::vector<double>& K = w.KValues;
        // One buffer: the secant's x and y (given back where this fails),
        // the K-values and the ln K steps of the previous pass.
        const std::size_t m = static_cast<std::size_t>(n) + 1;
        polishBuffer.assign(4 * m, 0.0);
        const auto xSaved = polishBuffer.begin(), ySaved = xSaved + m, kPrev = ySaved + m,
                   dPrev = kPrev + m;
        std::copy(x.begin(), x.begin() + n + 1, xSaved);
        std::copy(y.begin(), y.begin() + n + 1, ySaved);
        const double eta0 = eta;
        for (int pass = 0; pass < kMaxPass; ++pass) {
            if (!RachfordRiceNewton(z, eta, 8) && !solverdetail::RachfordRiceEta(z, K, n, eta))
                break;
            if (!(eta > 0 && eta < 1)) break;
            PhasesOfK(z, eta);
            std::copy(K.begin(), K.begin() + n + 1, kPrev);
            // y gets K x of the model, rewritten by the phases below.
            short status = 0;
            CalcKValues(st, T, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, K, y, status);
            if (status != 0) break;
            double change = 0;
            for (int i = 1; i <= n; ++i)
                change = std::max(change, std::fabs(K[i] - kPrev[i]) * x[i]);
            if (!std::isfinite(change)) break;
            if (change < 1e-10) {
                if (!RachfordRiceNewton(z, eta, 2)) break;
                PhasesOfK(z, eta);
                return true;
            }
            double dd = 0, dPrevD = 0;
            for (int i = 1; i <= n; ++i) {
                const double d = std::log(K[i] / kPrev[i]);
                dd += d * d;
                dPrevD += d * dPrev[i];
                dPrev[i] = d;
            }
            if (pass % 2 == 1 && dPrevD > 0) {
                const double lambda = std::min(dd / dPrevD, 0.98);
                if (lambda > 0.3)
                    for (int i = 1; i <= n; ++i) K[i] *= std::exp(dPrev[i] * lambda / (1 - lambda));
            }
        }
        eta = eta0;
        std::copy(xSaved, xSaved + n + 1, x.begin());
        std::copy(ySaved, ySaved + n + 1, y.begin());
        return false;
    }

    double vapourSum = 0;  // sum of y before the normalisation of the last update
    std::vector<double> polishBuffer;
};

// A fraction strictly between 0 and 1 as a 32-bit number.
inline float InsideZeroOne(double eta) {
    return std::clamp(static_cast<float>(eta), std::numeric_limits<float>::min(),
                      std::nextafter(1.0f, 0.0f));
}

// gamma-phi: a split lies at or below the bubble pressure of the feed (at or
// above its bubble temperature); beyond it a real-gas vapour model has
// liquid-like roots whose splits do not exist. The margin is the precision of
// the bubble point itself. v is the sought p or T, bubble that of the feed.
inline bool BeyondBubblePoint(const ThermoState& st, SplitSought what, double v, double bubble) {
    constexpr double kBubbleMargin = 1e-6;
    if (st.models.PhiPhiConcept != 0) return false;
    return what == SplitSought::P ? v > bubble * (1 + kBubbleMargin)
                                  : v < bubble * (1 - kBubbleMargin);
}

// How far the settling step may move a result before it counts as another
// split: from an iterated result (its step tests leave it within a few
// 1e-3 K), and per step of the phi-phi continuation along eta(V), whose
// steps are halved down to kContinuationMinStep.
constexpr double kSettleShiftT = 0.5;       // K
constexpr double kSettleShiftP = 1e-3;      // relative
constexpr double kContinuationShiftT = 50;  // K
constexpr double kContinuationShiftLnP = 1;
constexpr double kContinuationMinStep = 1e-4;

inline bool FeedOk(const ThermoState& st, const std::vector<double>& z) {
    const int n = st.mix.NumComponents;
    return n >= 2 && solverdetail::CompositionOk(z, n);
}

// Secant step on u; false when it has no value (equal split functions).
inline bool SecantStep(int iter, double first, double F, double FPrev, double& step) {
    if (iter == 1) {
        step = first;
        return true;
    }
    if (F == FPrev) return false;
    step = -step * F / (F - FPrev);
    return std::isfinite(step);
}

// The work arrays before a trace or a try, to restore after it: all but
// the bubble points, the isotherms and the lines of constant eta kept,
// which stay as the try leaves them (a point or line kept is the search's
// own answer, whenever it was kept), and are not copied. The copy goes to
// a buffer of this thread that keeps its capacity (a curve's calls save
// and restore many times), taken back when the guard goes.
class SavedWork {
public:
    explicit SavedWork(ThermoState& st);
    ~SavedWork();
    SavedWork(const SavedWork&) = delete;
    SavedWork& operator=(const SavedWork&) = delete;
    // The work arrays back as they were saved, but for the bubble points,
    // isotherms, lines and three-phase states kept meanwhile.
    void Restore();

private:
    ThermoState& st_;
    WorkArrays* saved_;
};

// flash_isothermal.cpp
bool BubbleStartP(ThermoState& st, double T, const std::vector<double>& Z, double& pb,
                  SplitPoint& s);
float EtaFromTP(ThermoState& st, double T, double P, const std::vector<double>& Z);
float EtaFromTPGap(ThermoState& st, double T, double P, const std::vector<double>& Feed,
                   ThreePhaseRec* ThreePhase);
// flash_vaporised_fraction.cpp
bool FeedInGap(ThermoState& st, double T, const std::vector<double>& x);
// flash_dew_by_stability.cpp
bool FeedIsLiquid(ThermoState& st, double T, double P, const std::vector<double>& Z);
// liquidsOnly: P above the feed's closed envelope (the phase that forms on
// cooling is a second liquid). gapAt: where it says the feed is in the gap,
// the temperature where it found it first unstable.
float DewByStability(ThermoState& st, double P, const std::vector<double>& Z,
                     bool liquidsOnly = false, double* gapAt = nullptr);
// flash_scans.cpp
float ScannedT(ThermoState& st, double P, double EtaV, const std::vector<double>& Z, double lo,
               double hi, const std::function<float(float)>& accept);
// flash_envelope.cpp
// phi-phi eta 1: whether the isobar P lies beyond every point of the
// feed's open line of beta 0 (BeyondEnvelopePieces, the line kept), where
// the feed, cooled, first turns unstable at Tgap as a liquid splitting
// off a second liquid, and is one phase just above Tgap and on the grid
// above it (OnePhaseBeyond): no dew point comes before that gap. The work
// arrays stay.
bool GapBeyondEnvelopePieces(ThermoState& st, double P, const std::vector<double>& Z, double Tgap);
// phi-phi: whether the feed's phase envelope shows that no split of EtaV
// lies on the isobar fixed (what T) or the isotherm fixed (what P): it
// misses the kind of crossing EtaV 0 or 1 needs, or eta(V) on the range
// between two crossings of one kind stays clear of EtaV; and the feed is
// one phase beyond the envelope (no gap of two liquids). The envelope of
// the last feed is kept; trace: trace it where it is not. The work arrays
// are left as they were (but for that).
bool EnvelopeShowsNone(ThermoState& st, SplitSought what, double fixed, double EtaV,
                       const std::vector<double>& Z, bool trace);
// How many of the splits differ from each other (in T or p by more than
// 1e-6 relative, or in y_1 by more than 1e-6): two segments that settled
// on one split count once.
std::size_t DistinctSplits(const std::vector<solverdetail::LineSplit>& splits, bool isobar);
// phi-phi: whether the isobar fixed (isotherm) lies beyond each sampled
// extreme of the line of beta 0 e that it lies within the reach of
// (ExtremesReaching), each settled on the line: then no point of the line
// between the extreme's neighbours reaches it.
bool PastSettledExtremes(ThermoState& st, const std::vector<double>& Z,
                         const solverdetail::Envelope& e, bool isobar, double fixed);
// phi-phi: whether the feed is one phase on the isobar (isotherm) at fixed,
// on a grid as fine as the dew searches' and away from the crossings all
// of its envelope (skipping the ranges between them); the isotherm up to
// pHigh, only above `above` where given.
bool OnePhaseBeyond(ThermoState& st, bool isobar, double fixed, const std::vector<double>& Z,
                    const std::vector<double>& all, double pHigh = 1e5, double above = 0);
// flash_eta_line.cpp
// LineSplits of the line of beta e, kept with the feed's lines (each path
// of a call, and a curve's calls, ask the same crossings again; the
// closed envelope is the same line of beta 0), told by the line's beta,
// points and ends.
bool KeptLineSplits(ThermoState& st, const std::vector<double>& Z, const solverdetail::Envelope& e,
                    double beta, bool isobar, double fixed, int branch,
                    std::vector<solverdetail::LineSplit>& out);
enum class LineAnswer { Found, None, Open };
// phi-phi: the split of the vaporised fraction EtaV (1 and above: the dew
// point) on the isobar fixed (what T) or the isotherm (what P) from the
// feed's lines of constant eta: Found with value the T or p and the work
// arrays holding its checked phases; None where the isobar (isotherm) lies
// beyond the lines; Open where they do not tell (not traced, or no
// crossing settles to a checked split). trace: trace the lines not kept
// (without it only None is told); the work arrays are otherwise left.
// fromCritical: where those lines have no split, the lines through the
// feed's critical points too (a binary), for the last of the searches.
// crossings: the T (p) of every split of EtaV the lines from low pressure
// have on the isobar (isotherm), checked or not; empty where some may be
// missing (fewer distinct splits on a line than its segments that pass
// it, or beside a sampled extreme).
LineAnswer EtaLineAnswer(ThermoState& st, SplitSought what, double fixed, double EtaV,
                         const std::vector<double>& Z, bool trace, double& value,
                         SplitVolumes* volumes = nullptr, bool fromCritical = false,
                         std::vector<double>* crossings = nullptr);
// Whether the isobar (isotherm) at fixed may meet the traced line e below
// its start: below its lowest p (by half of it), or below the largest T of
// its points there (or of the other trace's start, where it did not close).
bool BelowStart(const solverdetail::Envelope& e, bool isobar, double fixed);
// phi-phi: whether the feed's lines of constant eta that EtaV lies on are
// kept whole (closed, or a binary's open line between eta 0 and 1 with its
// pieces from the other side, the high isobar and the critical points),
// and kept down to where the isobar fixed (what T) or the isotherm (what P)
// may meet them: EtaLineAnswer then traces nothing, and Open from it means
// that no split of EtaV lies on the isobar (isotherm). closed: whether
// each of them closes at low pressure, or one of the two does and the
// two were traced from one split (one line, named the other way round).
bool EtaLinesKeptWhole(ThermoState& st, SplitSought what, double fixed, double EtaV,
                       const std::vector<double>& Z, bool* closed = nullptr);
// phi-phi: whether the isobar fixed (what T) or the isotherm (what P) lies
// beyond the feed's lines of constant eta that EtaV lies on (None of
// EtaLineAnswer), the lines traced where they are not kept.
bool EtaLinesShowNone(ThermoState& st, SplitSought what, double fixed, double EtaV,
                      const std::vector<double>& Z);
// phi-phi: whether the isobar fixed (what T) or the isotherm (what P)
// lies beyond the feed's envelope (its line of beta 0) closed at low
// pressure: no split of vapour and liquid lies on it, only one of two
// liquids. trace: the line traced where it is not kept (else only a kept
// one tells); the work arrays stay.
bool BeyondClosedEnvelope(ThermoState& st, SplitSought what, double fixed,
                          const std::vector<double>& Z, bool trace);
// phi-phi: whether the isobar fixed (what T) or the isotherm (what P) lies
// beyond every point of the feed's line of beta 0 (closed from either side,
// or in pieces: both traces from the start's pressure and those from the
// critical points and the light component's saturation), its largest p
// (T) a top inside a piece, which the trace passed, not an end where it
// stopped (near the top: beyond it settled on the line). trace: the line
// traced where it is not kept; openOnly: false where the line closes; the
// work arrays stay.
bool BeyondEnvelopePieces(ThermoState& st, SplitSought what, double fixed,
                          const std::vector<double>& Z, bool trace, bool openOnly);
// phi-phi: whether the feed, cooled along the isobar p, first splits where
// it boils: the highest crossing of the isobar with its line of beta 0
// (all its pieces, or the line closed from its dew side; every crossing
// settled), a point where the phase that forms is lighter by mass than the
// feed (without molar masses, of the larger molar volume). Tb its
// temperature. trace: the line traced where it is not kept;
// the work arrays stay.
bool FirstCrossingBoils(ThermoState& st, double p, const std::vector<double>& Z, bool trace,
                        double& Tb);
// phi-phi: whether the feed, cooled along the isobar fixed (what T) or
// compressed along the isotherm (what P), first splits at a dew point of
// its line of beta 0, closed or not (traced on below its start where the
// isobar or isotherm may meet it there): the hottest (lowest) of the
// line's crossings, every one that may come before it settled, is one
// where the phase that forms is the denser, and the feed is one phase on
// the grid beyond it (OnePhaseBeyond). v its T (p); dews: how many of the
// crossings are dew points (one found twice counted once; the largest
// size_t where one beyond the first is not settled). trace: the line
// traced where it is not kept (else only a kept one tells); the work
// arrays stay.
bool FirstCrossingCondenses(ThermoState& st, SplitSought what, double fixed,
                            const std::vector<double>& Z, bool trace, double& v,
                            std::size_t* dews = nullptr);
// phi-phi: whether the first of those crossings (as FirstCrossingCondenses,
// the line kept) is one where the feed is a liquid (FeedIsLiquid), so that
// it splits into two liquids, and the feed is one phase on the grid beyond
// it. The work arrays then hold the phase that forms (liquid) and the feed
// (vapour).
bool FirstCrossingInGap(ThermoState& st, SplitSought what, double fixed,
                        const std::vector<double>& Z);
// flash_check.cpp
// volumes (where given) gets those of the split returned, as its check took them.
SplitVerdict SettledVerdict(ThermoState& st, float result, SplitSought what, double T, double P,
                            double EtaV, const std::vector<double>& Z, double& u,
                            SplitVolumes* volumes = nullptr);
float Checked(ThermoState& st, float result, float none, SplitSought what, double T, double P,
              double EtaV, const std::vector<double>& Feed, SplitVolumes* volumes = nullptr);
// flash_phase_names.cpp
bool PhaseLnPhi(ThermoState& st, double T, double P, const std::vector<double>& w, int phase,
                std::vector<double>& lnPhi, double& V);
// volumes: those of the split at T and P where its check took them.
bool VapourDenserByMass(ThermoState& st, double T, double P, const SplitVolumes* volumes = nullptr);
float DewWithLighterVapour(ThermoState& st, float r, double T, double P, double EtaV);
bool NamedAgainstDensity(ThermoState& st, double T, double P,
                         const SplitVolumes* volumes = nullptr);
float LighterNamedVapour(ThermoState& st, float r, double T, double P, double EtaV);

}  // namespace thermo::flashdetail
