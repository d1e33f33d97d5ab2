#pragma once
// The independent reference of the solver tests and the sweeps: nothing of
// the engine (the library links none of it and sees none of its headers).
// - cubicref: a Peng-Robinson / Soave-Redlich-Kwong mixture from the
//   textbook (classical one-fluid rule, a_ij = sqrt(a_i a_j)(1 - k_ij)),
//   volume roots from the trigonometric solution of the cubic in Z polished
//   by Newton; and on it the binary's tangent-plane distance over a grid of
//   trial phases, its lower convex hull of the Gibbs energy, the flash by
//   successive substitution, the incipient phase, the dew point and the
//   bubble point by Newton.
// - binref: a binary vapour-liquid equilibrium of any K-values the caller
//   gives (an activity model and vapour pressures of its own, or an
//   equation of state): Newton on ln y_i - ln x_i - ln K_i = 0 and the
//   material balance; the stability of a liquid and the three-phase state.
// - scanref: the stability of a binary phase scanned along T or p on the
//   textbook cubic, the change bracketed, bisected and settled by Newton.
// - refnum: the numerics they share (Newton on two and three equations, golden
//   section, bisection, the lower convex hull of points).
// Fractions are 0-based here: a binary is {x1, x2}.
#include <cmath>
#include <functional>
#include <vector>

#include "common/testsupport/substances.h"

namespace refnum {

// Three residuals r of three unknowns u; false where they have no value.
using Residual3 = std::function<bool(const double u[3], double r[3])>;

// Newton on residual(u) = 0 from u: central-difference Jacobian (step h in
// each unknown), Gauss elimination with partial pivoting, each step scaled
// to move no unknown by more than maxStep. True once the largest |r_i| is
// below tol (u the root then); false after maxIt steps or where a residual
// or a step has no value.
bool NewtonCentral3(const Residual3& residual, double u[3], double h, double tol, int maxIt,
                    double maxStep = HUGE_VAL);

// Two residuals of two unknowns; false where they have no value.
using Residual2 = std::function<bool(const double u[2], double r[2])>;

// Newton on residual(u) = 0 from u: forward-difference Jacobian (step h in
// each unknown), each step scaled to move no unknown by more than maxStep.
// True once the largest |r_i| is below tol (u the root then); false after
// maxIt steps or where a residual or a step has no value.
bool NewtonForward2(const Residual2& residual, double u[2], double h, double tol, int maxIt,
                    double maxStep = HUGE_VAL);

// Golden section on [a, b] for a minimum of f: steps while b - a > tol, at
// most maxIt, each keeping the part of the bracket with the lower of its
// two inner points.
void GoldenSection(const std::function<double(double)>& f, double& a, double& b, double tol,
                   int maxIt);

// Bisection of [lo, hi] on whether the predicate holds (it holds at lo,
// not at hi): steps until |hi - lo| is at most tol times |lo| (geometric:
// the midpoint sqrt(lo hi)), at most maxIt. lo and hi the bracket on
// return.
void Bisect(const std::function<bool(double)>& holds, double& lo, double& hi, double tol,
            int maxIt = 200, bool geometric = false);

struct HullPoint {
    double x, g;
};

// The lower convex hull of points in order of x.
std::vector<HullPoint> LowerHull(const std::vector<HullPoint>& points);

// Grids of trial phases (the fraction of component 2 of a binary).
// w2 = 1 / (1 + exp(-u)) for u from `from` to `to` in steps.
std::vector<double> LogitGrid(double from, double to, double step);
// w2 = k / n, k = 1 .. n - 1.
std::vector<double> LinearGrid(int n);
// The linear grid k / n and towards both pure components 10^(-decades k / n)
// and 1 - 10^(-decades k / n), k = 1 .. n - 1.
std::vector<double> MixedGrid(int n, double decades);
// 1000 phases from 1e-14 to 1e-1 (logarithmic), 1000 from 0.1 to 0.9 and
// 1001 from 1 - 1e-14 to 0.9.
std::vector<double> EndsGrid();

}  // namespace refnum

namespace cubicref {

constexpr double kR = 8.31451;  // kJ/(kmol K)

struct Comp {
    double Tc, pc, omega;
};

// A table entry as published.
inline Comp Of(const testsupport::CriticalData& d) { return {d.Tc, d.pc, d.omega}; }
// A table entry rounded to single precision, as the engine stores it.
inline Comp Stored(const testsupport::CriticalData& d) {
    return {static_cast<float>(d.Tc), static_cast<float>(d.pc), static_cast<float>(d.omega)};
}
inline Comp Stored(const Comp& c) { return Stored(testsupport::CriticalData{c.Tc, c.pc, c.omega}); }

struct Mixture {
    bool pr = true;  // else SRK
    std::vector<Comp> comps;
    std::vector<std::vector<double>> kij;  // 0-based, symmetric

    int N() const { return static_cast<int>(comps.size()); }
    double Oa() const;
    double Ob() const;
    double D1() const;
    double D2() const;

    // ln phi_i of the phase x at T, p; liquid the smallest root above B,
    // vapour the largest (its compressibility factor in *zOut).
    std::vector<double> LnPhi(double T, double p, const std::vector<double>& x, bool vapour,
                              double* zOut = nullptr) const;

    // K_i = phiL_i / phiV_i of the liquid x and the vapour y.
    std::vector<double> K(double T, double p, const std::vector<double>& x,
                          const std::vector<double>& y) const;

    // Bubble pressure of the liquid x at T by successive substitution of the
    // vapour, started at pStart with y = yStart; 0 where it does not settle.
    double BubbleP(double T, const std::vector<double>& x, double pStart,
                   std::vector<double>& y) const;
};

// A binary (PR, else SRK) with the interaction kij.
Mixture Binary(bool pr, const Comp& a, const Comp& b, double kij = 0);

// --- Tangent-plane distance and Gibbs energy of a binary ---------------------

// Smallest tangent-plane distance sum w_i (ln w_i phi_i(w) - ln x_i phi_i(x))
// of the binary phase x (ln phi lnPhiX on the root it is taken on) over the
// trial phases w2 of the grid, each on both roots (the lower counts); at
// (where given) gets the trial w2 of the smallest. Below 0 where x is
// unstable.
double MinTpd(const Mixture& m, double T, double p, const std::vector<double>& x,
              const std::vector<double>& lnPhiX, const std::vector<double>& trials,
              double* at = nullptr);

// The same over refnum::LogitGrid(-16, 16, step) (w2 from 1e-7 to 1 - 1e-7).
double MinTpdOver(const Mixture& m, const std::vector<double>& x, const std::vector<double>& lx,
                  double T, double p, double step = 0.002);

// The same for the liquid x on its liquid root.
double LiquidMinTpd(const Mixture& m, const std::vector<double>& x, double T, double p,
                    double step = 0.002);

// The segment of the lower convex hull of g(w2) = sum w_i ln(w_i phi_i(w))
// (the root of lower g) over the trial phases that holds z2 and is wider
// than 1e-3: its ends x2 < y2 (the two phases of the stable split of z2).
// False where there is none (z2 one phase).
bool HullSplit(const Mixture& m, double T, double p, double z2, const std::vector<double>& trials,
               double& x2, double& y2);

// --- Flash, incipient phase, dew and bubble points ---------------------------

// Root of the Rachford-Rice equation sum z_i (K_i - 1)/(1 + eta (K_i - 1))
// between its poles, by bisection.
double RachfordRice(const std::vector<double>& z, const std::vector<double>& K);

// Successive substitution of the K-values of the feed z at T and p (the
// start on entry, the last on return): each pass the Rachford-Rice root
// eta, the phases x_i = z_i / (1 + eta (K_i - 1)), y_i = K_i x_i (not
// normalised) and the K-values of them; at most maxPass passes, or until ln
// K moves by less than 1e-13 (then *settled where given). False where the
// K-values stop lying on both sides of 1.
bool Substitute(const Mixture& m, double T, double p, const std::vector<double>& z,
                std::vector<double>& K, double& eta, std::vector<double>& x, std::vector<double>& y,
                int maxPass = 20000, bool* settled = nullptr);

// Isothermal flash of the feed z by Substitute from Wilson's K-values;
// false when it ends on one phase (K all 1, or eta outside 0..1).
bool Flash(const Mixture& m, double T, double p, const std::vector<double>& z, double& eta,
           std::vector<double>& x, std::vector<double>& y, bool* settled = nullptr);

// The incipient phase w of the phase z at T and p (w the start on entry,
// the phase on return, normalised): successive substitution
// W_i = z_i exp(ln phi_i(z) - ln phi_i(w)), z on its vapour root where
// zVapour (else the liquid one), w likewise, until ln w moves by less than
// tol or maxPass passes. Returns sum W: above 1 where z is unstable towards
// w (for a vapour z and a liquid w, z lies below its dew point).
double IncipientSum(const Mixture& m, double T, double p, const std::vector<double>& z,
                    bool zVapour, std::vector<double>& w, bool wVapour, int maxPass = 20000,
                    double tol = 1e-14);

// Whether the liquid x (started there, carried on return) forms from the
// vapour z at T and p: the sum above 1 + 1e-13 with x apart from z (no copy
// of it).
bool LiquidForms(const Mixture& m, double T, double p, const std::vector<double>& z,
                 std::vector<double>& x);

// The dew point of the vapour z (T at the fixed p, or p at the fixed T
// where byP) between u0, where the liquid forms, and u1, where it does not:
// bisection to 1e-9, then Newton steps on ln x_i phiL_i = ln z_i phiV_i in
// (x2, ln u). x the start of the liquid, the liquid on return. NaN where the
// liquid does not form at u0 or forms at u1.
double DewPoint(const Mixture& m, bool byP, double fixed, const std::vector<double>& z, double u0,
                double u1, std::vector<double>& x);

// The bubble point of the liquid x by Newton (refnum::NewtonCentral3, steps
// of at most 0.5) on r_i = ln K_i + ln phiV_i(y) - ln phiL_i(x), y = x K /
// sum x K, and r_3 = sum x K - 1 in (ln K_1, ln K_2, ln v): v the pressure at
// the fixed T, or (isobar) the temperature at the fixed p. v and lnK the
// start on entry, the point on return. False where the residuals do not
// fall below tol in 100 steps (the trivial solution K = 1 is a root too).
bool BubbleNewton(const Mixture& m, const std::vector<double>& x, bool isobar, double fixed,
                  double& v, double lnK[2], double tol = 1e-13);

}  // namespace cubicref

namespace binref {

// ln K1 and ln K2 of the liquid x2 and the vapour y2 at T (K) and p (kPa);
// false where they have no value.
using LnKFn = std::function<bool(double T, double p, double x2, double y2, double lnK[2])>;

struct State {
    double T = 0, p = 0, x2 = 0, y2 = 0;
};

// Wagner's equation ln(p/pc) = (Tc/T)(a1 tau + a2 tau^1.5 + a3 tau^n3 + a4 tau^n4),
// tau = 1 - T/Tc, in kPa.
struct Wagner {
    double a1, a2, a3, n3, a4, n4, Tc, pc;
    double P(double T) const;
};

// Newton's method on three equations residual(v, r) = 0 from v, with a
// forward-difference Jacobian (h the step of each unknown) and steps damped
// to at most maxStep[j]. The unknowns marked fraction[j] (0 < v < 1) are
// stepped in ln(v / (1 - v)), which resolves them near 0 and 1 alike (h and
// maxStep then apply to that). A step onto a point without residuals is
// halved. True when |r| < 1e-11, or at rest below 1e-6: where the residuals
// carry more rounding than 1e-11 (ln(1 - x) of x within 1e-5 of 1, or
// activity coefficients whose 32-bit temperature makes them jump by up to
// 1e-6), the best point once ten steps have not bettered it.
bool Newton3(const refnum::Residual3& residual, double v[3], const double h[3],
             const double maxStep[3], const bool fraction[3]);

// The split of the feed z2 with the vaporised fraction eta: T sought at the
// given p (byT) or p at the given T, from the start s. Steps of at most 2 K
// (10 % in p). True when the equations hold to 1e-11.
bool Split(const LnKFn& lnK, bool byT, double z2, double eta, State& s);

// ln(x gamma) of both components of the liquid x2 at T from an activity
// model gamma(T, x2, g[2]); for the tangent-plane test of a liquid.
using GammaFn = std::function<bool(double T, double x2, double g[2])>;

// Whether the liquid x2 at T is stable: the tangent-plane distance
// sum w_i (ln w_i gamma_i(w) - ln x_i gamma_i(x)) is not negative on a fine
// grid of trial liquids w2 (refnum::MixedGrid(2001, 7)).
bool LiquidStable(const GammaFn& gamma, double T, double x2);

// The three-phase state of a binary at p: T, the liquids xA < xB of equal
// activities x_i gamma_i, boiling at p (sum x_i gamma_i p0_i = p of either).
// p0(T, i) the vapour pressure of component i (0, 1). From the start in s
// (T, xA in x2, xB in y2); true when the equations hold to 1e-11.
bool ThreePhase(const GammaFn& gamma, const std::function<double(double, int)>& p0, State& s);

}  // namespace binref

namespace cubicref {

// ln K of the binary liquid x2 and vapour y2, each on its own root. Where
// component 1 is the lighter (firstLighter), a vapour no richer in it than
// its liquid is the two phases swapped (no value).
binref::LnKFn LnKLiquidVapour(const Mixture& m, bool firstLighter = false);

}  // namespace cubicref

namespace scanref {

// The lowest temperature the scan looks at: that of the engine's own dew
// search (no fluid mixture of the databank condenses below it).
constexpr double kTFloor = 20;

// Whether the binary phase (1 - x2, x2) has the lower Gibbs energy on the
// vapour root.
bool VapourRootLower(const cubicref::Mixture& m, double T, double p, double x2);

// ln phi of the binary phase (1 - x2, x2) on the root of lower Gibbs energy.
std::vector<double> LowerGibbs(const cubicref::Mixture& m, double T, double p, double x2);

struct Tpd {
    double min = HUGE_VAL;  // smallest tangent-plane distance found
    double w2 = 0;          // the trial phase there
    bool vapour = false;    // on the vapour root
};

// Smallest tangent-plane distance of z2 (on its root of lower Gibbs energy)
// over trial phases w2 on a grid in ln(w2 / w1) (step), each on both roots,
// the best refined by golden section (a shallow dip beside a critical point
// lies between grid points).
Tpd FeedTpd(const cubicref::Mixture& m, double T, double p, double z2, double step = 0.05);

// Whether the phases w2 and z2 are distinct: apart by more than 1e-4 in
// ln(w2 / w1), which resolves them near either pure component.
bool Distinct(double w2, double z2);

// Below the plane by more than the rounding of the sums (and the trial
// phase distinct from z).
bool Unstable(const Tpd& t, double z2);

// ln K of the incipient phase x2 against z2 on their lower-Gibbs roots, or
// on the roots given (0 liquid, 1 vapour): beside a pure component's
// saturation the lower root of a phase changes within the steps of Newton's
// differences.
binref::LnKFn LnK(const cubicref::Mixture& m, int xRoot = -1, int zRoot = -1);

struct Change {
    bool found = false;
    double T = 0, x2 = 0;  // the point and its incipient phase
    double stableT = 0, unstableT = 0;
};

// The first temperature where z2, stable at from, becomes unstable, going
// down (dew: where it first splits on cooling) or up to `to`; the split
// settled by Newton (z2 the phase at eta 1, the incipient phase x2). The
// scan's steps are the factor step in T.
Change FirstChange(const cubicref::Mixture& m, double p, double z2, double from, double to,
                   double step = 1.002);

// The lowest pressure where z2 at T is unstable, scanned up from pLow
// (steps of 0.2 %) to pHigh: where the vapour first condenses on
// compression, settled by Newton in p (the pressures in the T fields).
// unstableAtStart is set where z2 is unstable already at pLow (it has split
// at every pressure the scan starts from).
Change FirstChangeP(const cubicref::Mixture& m, double T, double z2, double pLow, double pHigh,
                    bool& unstableAtStart);

// The phase w2 at T and p lies on the liquid side of the cubic (its volume
// at most twice its co-volume, the engine's rule for a vapour).
bool LiquidLike(const cubicref::Mixture& m, double T, double p, double w2);

// The mass density of the phase w2 on the root of its lower Gibbs energy
// (M the molar masses).
double MassDensity(const cubicref::Mixture& m, const double M[2], double T, double p, double w2);

// What the feed z2 meets at its first change on cooling along p (ch): a
// gap (below the first component's critical temperature, the feed and the
// phase that forms both liquid-like), its dew point (the phase that forms
// the denser by mass, M; with M 1 by molar volume), or none (it boils
// there, or ch found nothing).
enum class FirstSplit { Dew, Gap, None };
FirstSplit FirstSplitOnCooling(const cubicref::Mixture& m, const double M[2], const Change& ch,
                               double p, double z2);

}  // namespace scanref
