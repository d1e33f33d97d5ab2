// Liquid-liquid equilibrium of a binary from its Gibbs energy of mixing GM.
// The spinodal: Newton on GM'' from x2 0.999, a scan of the sign of GM''
// from both ends (reversing with a tenth of the step); a Gibbs energy with
// no concave stretch (on a grid, refined by golden section) has no gap.
// The common tangent by substitution from the spinodal, then Newton on
// equal ln(x_i gamma_i) and a check that no liquid of a fine grid lies below
// the tangent. Where the substitution fails or its pair is no stable gap:
// the pair from the lower convex hull of GM on the grid, checked alike;
// else no gap, with the message of the first failure.
#include "thermo/properties/lle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "thermo/properties/excess.h"
#include "thermo/properties/gamma.h"

namespace thermo {

namespace {

constexpr double kSlopeStep = 1e-9;  // forward difference of the Newton slope
constexpr int kNewtonCap = 150;

constexpr double kExistStart = 0.999, kExistTol = 1e-7;
constexpr double kScanStep = 0.002, kMinStep = 1e-5, kStartOffset = 1e-5;
constexpr double kReverse = -0.1;
constexpr int kPassesPerBranch = 550;
constexpr double kDoubleZero = 1e-4;

constexpr double kStartA = 5e-5, kStartB = 0.99995;
constexpr double kTangentTol = 1e-7, kMinGap = 1e-7;
constexpr double kSlopeTol = 0.001;  // J/mol
constexpr int kTangentCap = 500;

const char* const kMsgHomogeneous =
    "Für 2. Ableitung von GM nach x2 keine Nullstellen gefunden => homogenes Gemisch";
const char* const kMsgOneZero = "Für GM2 nur eine Nullstelle gefunden";
const char* const kMsgDoubleZero = "(Doppellösung Nullstelle)";
const char* const kMsgE1 = "Berechnung fehlgeschlagen (E1)";
const char* const kMsgE2 = "Berechnung fehlgeschlagen (E2)";
const char* const kMsgE3 = "Berechnung fehlgeschlagen (E3)";  // tangent slope did not settle

// GM of the given order at x (x may be set to 1 when above); false on failure.
bool EvalGM(ThermoState& st, double T, short order, double& x, double& gm) {
    double gid = 0.0, ge = 0.0;
    short status = 0;
    BinaryGM(st, T, order, x, gid, ge, gm, status);
    return status == 0;
}

}  // namespace

void SolveGMDeriv(ThermoState& st, double T, double Target, double& X2, double Tol, short& Status,
                  short Order) {
    Status = 0;
    int k = 0;
    double xOld;
    do {
        double f0 = 0.0, f1 = 0.0;
        double xPlus = X2 + kSlopeStep;
        if (!EvalGM(st, T, Order, X2, f0) || !EvalGM(st, T, Order, xPlus, f1)) {
            X2 = 0.0;  // a failed gamma calculation has no usable GM
            return;
        }
        const double slope = (f1 - f0) / kSlopeStep;
        xOld = X2;
        const double next = X2 + (Target - f0) / slope;
        if (slope == 0.0 || !checkFinite(next)) {
            X2 = 0.0;
            return;
        }
        X2 = next;
        if (X2 < 0.0) X2 = std::fabs(X2);
        if (X2 > 1.0) X2 = 1.0 - (X2 - std::floor(X2)) / 2.0;
        ++k;
    } while (std::fabs(xOld - X2) >= Tol && k <= kNewtonCap && X2 > 0.0 && X2 < 1.0);
    if (std::fabs(xOld - X2) < Tol && X2 > 0.0 && X2 < 1.0) Status = -1;
}

namespace {

// Whether GM'' is negative at one of a few liquids (logarithmic towards
// both pure components, every 0.05 between): a concave stretch that the
// Newton search for a zero of GM'' from x2 0.999 can miss (where its steps
// leave the range). Near an upper critical solution point the stretch is
// narrower than the grid (about 0.01 wide): GM'' is then minimised by
// golden sections about the grid's lowest liquid, down to a stretch of
// 1e-4 (the depth of a gap goes with the fourth power of its width: that
// one lies some 1e-17 RT below its tangent).
bool ConcaveSomewhere(ThermoState& st, double T) {
    std::vector<double> xs;
    for (double e : {1e-6, 1e-5, 1e-4, 1e-3, 1e-2}) {
        xs.push_back(e);
        xs.push_back(1 - e);
    }
    for (int k = 1; k < 20; ++k) xs.push_back(0.05 * k);
    std::sort(xs.begin(), xs.end());
    std::vector<double> g2s(xs.size(), INFINITY);
    std::size_t low = 0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        double x = xs[k], g2 = 0;
        if (!EvalGM(st, T, 2, x, g2) || !std::isfinite(g2)) continue;
        if (g2 < 0) return true;
        g2s[k] = g2;
        if (g2 < g2s[low]) low = k;
    }
    if (low == 0 || low + 1 >= xs.size() || !std::isfinite(g2s[low])) return false;
    auto g2At = [&](double x) {
        double v = 0;
        return EvalGM(st, T, 2, x, v) && std::isfinite(v) ? v : INFINITY;
    };
    constexpr double kInvPhi = 0.6180339887498949;
    double a = xs[low - 1], b = xs[low + 1];
    double c = b - kInvPhi * (b - a), d = a + kInvPhi * (b - a);
    double gc = g2At(c), gd = g2At(d);
    for (int it = 0; it < 40 && b - a > 1e-4; ++it) {
        if (gc < 0 || gd < 0) return true;
        if (gc < gd) {
            b = d, d = c, gd = gc;
            c = b - kInvPhi * (b - a);
            gc = g2At(c);
        } else {
            a = c, c = d, gc = gd;
            d = a + kInvPhi * (b - a);
            gd = g2At(d);
        }
    }
    return gc < 0 || gd < 0;
}

}  // namespace

void FindSpinodal(ThermoState& st, double T, double& X1, double& X2, std::string& Msg) {
    short status = 0;
    double x = kExistStart;
    SolveGMDeriv(st, T, 0.0, x, kExistTol, status, 2);
    if (status == 0 && !ConcaveSomewhere(st, T)) {
        Msg = kMsgHomogeneous;
        return;
    }
    Msg.clear();
    double root[3] = {0.0, 0.0, 0.0};
    int count = 0;
    x = 0.0;
    double step = kScanStep;
    double g2Ref = 1e-5;  // positive reference: GM'' > 0 near the pure ends
    for (int branch = 1; branch <= 2; ++branch) {
        x = x - step + kStartOffset;
        int passes = 0;
        bool failed = false;
        for (;;) {
            x += step;
            ++passes;
            if (static_cast<float>(x) > 0.0f && x < 1.0) {
                double xEval = x, g2 = 0.0;
                const bool ok = EvalGM(st, T, 2, xEval, g2);
                if (T > 1e-6 && ok) {
                    // Sign change of GM'': reverse and shrink the step.
                    if (static_cast<float>(g2Ref / g2) < 0.0f) step *= kReverse;
                    g2Ref = g2;
                } else {
                    failed = true;  // no GM'' here: the branch ends
                    x = 2.0;
                }
                if (!(std::fabs(step) >= kMinStep && passes <= kPassesPerBranch && x > 0.0 &&
                      x < 1.0))
                    break;
            } else {
                // Left (0, 1): step back and halve.
                x -= step;
                step /= 2.0;
            }
        }
        // A branch that ended on a failed evaluation has found nothing.
        if (std::fabs(step) >= kMinStep || failed) break;
        root[++count] = x;
        g2Ref = 1e-5;
        step = -kScanStep;
        x = 1.0 - 2.0 * kStartOffset;
    }
    X1 = root[1];
    X2 = root[2];
    if (count == 0)
        Msg = kMsgHomogeneous;
    else if (count == 1)
        Msg = kMsgOneZero;
    else if (std::fabs(X2 - X1) < kDoubleZero)
        Msg = kMsgDoubleZero;
}

namespace {

// The common tangent by successive substitution from the spinodal XA, XB:
// the points where GM' equals the slope, the chord through them the next
// slope. On true XA < XB hold the points; else Msg says why.
bool TangentBySubstitution(ThermoState& st, double T, double& XA, double& XB, std::string& Msg) {
    double ga = 0.0, gb = 0.0;
    if (!EvalGM(st, T, 1, XA, ga) || !EvalGM(st, T, 1, XB, gb)) {
        Msg = kMsgE1;
        return false;
    }
    double slope = (ga + gb) / 2.0;
    XA = kStartA;
    XB = kStartB;
    for (int k = 1;; ++k) {
        short sa = 0, sb = 0;
        SolveGMDeriv(st, T, slope, XA, kTangentTol, sa, 1);
        SolveGMDeriv(st, T, slope, XB, kTangentTol, sb, 1);
        if (sa != -1 || sb != -1) {
            Msg = kMsgE1;
            return false;
        }
        double gmA = 0.0, gmB = 0.0;
        if (!EvalGM(st, T, 0, XA, gmA) || !EvalGM(st, T, 0, XB, gmB)) {
            Msg = kMsgE1;
            return false;
        }
        if (std::fabs(XB - XA) < kMinGap) {
            Msg = kMsgE2;
            return false;
        }
        const double slopeNew = (gmB - gmA) / (XB - XA);
        if (std::fabs(slopeNew - slope) < kSlopeTol) return XA < XB;
        // Successive substitution that has not settled is no result.
        if (k > kTangentCap) {
            Msg = kMsgE3;
            return false;
        }
        slope = slopeNew;
    }
}

// --- Verification and the search from the whole composition range ---------
//
// The successive substitution above stops where the slope of its chord
// settles; it may settle on two liquids that are one, or on a tangent that
// other liquids lie below. A pair is taken only when both liquids have the
// same chemical potentials (ln x_i gamma_i) and no liquid of a grid that
// reaches x of 1e-10 at either end lies below their common tangent.

constexpr double kMuTol = 1e-9;       // equal ln(x_i gamma_i) of the two liquids
constexpr double kGridTpdTol = 1e-8;  // tangent-plane distance (in RT) counted as below
constexpr double kDistinct = 1e-6;    // smallest x2 difference of two liquids
constexpr int kPolishCap = 60;

struct Mu {
    double m1 = 0, m2 = 0;  // ln(x1 gamma1), ln(x2 gamma2)
};

// How far ln(x_i gamma_i) of a liquid given by x2 may be off by the rounding
// of 1 - x2 alone: eps / x1 next to x2 = 1 (a trace x1 of 2e-9 has some
// 1e-7).
double MuResolution(double x2) {
    return 4 * std::numeric_limits<double>::epsilon() / std::min(x2, 1.0 - x2);
}

// Whether the liquids XA and XB have equal chemical potentials to tol and to
// what their fractions resolve.
bool SameMu(const Mu& a, const Mu& b, double XA, double XB, double tol) {
    const double t = tol + MuResolution(XA) + MuResolution(XB);
    return std::fabs(a.m1 - b.m1) < t && std::fabs(a.m2 - b.m2) < t;
}

// ln(x_i gamma_i) of the binary liquid x1, x2 at T; false where the model
// fails.
bool BinaryMu(ThermoState& st, double T, double x1, double x2, Mu& mu) {
    if (!(x2 > 0) || !(x1 > 0)) return false;
    std::vector<double> x{0.0, x1, x2}, g;
    short status = 0;
    CalcGamma(st, T, x, g, status);
    if (status != 0 || g.size() < 3 || !(g[1] > 0) || !(g[2] > 0)) return false;
    mu.m1 = std::log(x1 * g[1]);
    mu.m2 = std::log(x2 * g[2]);
    return std::isfinite(mu.m1) && std::isfinite(mu.m2);
}

bool BinaryMu(ThermoState& st, double T, double x2, Mu& mu) {
    return x2 < 1 && BinaryMu(st, T, 1.0 - x2, x2, mu);
}

// The grid of the tangent-plane test: logarithmic towards both pure
// components down to 1e-10, linear between.
const std::vector<double>& StabilityGrid() {
    static const std::vector<double> grid = [] {
        std::vector<double> v;
        for (int k = 0; k < 24; ++k) v.push_back(std::pow(10.0, -10.0 + 8.0 * k / 24));
        for (int k = 1; k < 100; ++k) v.push_back(k / 100.0);
        for (int k = 23; k >= 0; --k) v.push_back(1.0 - std::pow(10.0, -10.0 + 8.0 * k / 24));
        std::sort(v.begin(), v.end());
        return v;
    }();
    return grid;
}

// Newton on mu_i(XA) = mu_i(XB) in the variables ln(x2/x1) of each liquid
// (both fractions from them, so that a liquid of x1 1e-9 keeps its digits).
bool PolishPair(ThermoState& st, double T, double& XA, double& XB) {
    auto logit = [](double x) { return std::log(x / (1.0 - x)); };
    auto expit = [](double s) {
        return s > 0 ? 1.0 / (1.0 + std::exp(-s)) : std::exp(s) / (1.0 + std::exp(s));
    };
    auto mu = [&](double v, Mu& m) { return BinaryMu(st, T, expit(-v), expit(v), m); };
    double s = logit(XA), t = logit(XB);
    for (int it = 0; it < kPolishCap; ++it) {
        const double xa = expit(s), xb = expit(t);
        Mu a, b, ah, bh;
        constexpr double h = 1e-7;
        if (!mu(s, a) || !mu(t, b) || !mu(s + h, ah) || !mu(t + h, bh)) return false;
        const double f1 = a.m1 - b.m1, f2 = a.m2 - b.m2;
        XA = xa;
        XB = xb;
        if (std::fabs(f1) < 1e-13 && std::fabs(f2) < 1e-13) return true;
        const double j11 = (ah.m1 - a.m1) / h, j12 = -(bh.m1 - b.m1) / h;
        const double j21 = (ah.m2 - a.m2) / h, j22 = -(bh.m2 - b.m2) / h;
        const double det = j11 * j22 - j12 * j21;
        if (!(std::fabs(det) > 0) || !std::isfinite(det)) return false;
        double ds = -(f1 * j22 - f2 * j12) / det, dt = -(j11 * f2 - j21 * f1) / det;
        const double big = std::max(std::fabs(ds), std::fabs(dt));
        if (!std::isfinite(big)) return false;
        if (big > 2.0) {  // at most a factor e^2 in x2/x1 per step
            ds *= 2.0 / big;
            dt *= 2.0 / big;
        }
        s += ds;
        t += dt;
        if (big < 1e-12) {
            XA = expit(s);
            XB = expit(t);
            return true;
        }
    }
    Mu a, b;
    return BinaryMu(st, T, XA, a) && BinaryMu(st, T, XB, b) && SameMu(a, b, XA, XB, kMuTol);
}

// GM/RT of the grid liquids; false where the model fails on one of them.
bool GridGibbs(ThermoState& st, double T, std::vector<double>& g) {
    const std::vector<double>& grid = StabilityGrid();
    g.resize(grid.size());
    for (std::size_t k = 0; k < grid.size(); ++k) {
        Mu mu;
        if (!BinaryMu(st, T, grid[k], mu)) return false;
        g[k] = (1.0 - grid[k]) * mu.m1 + grid[k] * mu.m2;
    }
    return true;
}

// Whether XA < XB are two distinct liquids of equal chemical potentials with
// no grid liquid below their common tangent.
bool StablePair(ThermoState& st, double T, double XA, double XB, const std::vector<double>& g) {
    if (!(XA > 0) || !(XB < 1) || !(XB - XA > kDistinct)) return false;
    Mu a, b;
    if (!BinaryMu(st, T, XA, a) || !BinaryMu(st, T, XB, b)) return false;
    if (!SameMu(a, b, XA, XB, kMuTol)) return false;
    const std::vector<double>& grid = StabilityGrid();
    for (std::size_t k = 0; k < grid.size(); ++k) {
        const double w = grid[k];
        const double plane = (1.0 - w) * a.m1 + w * a.m2;
        if (g[k] - plane < -kGridTpdTol) return false;
    }
    return true;
}

// Starts for the gap from the lower convex hull of the grid's GM: the ends
// of the hull edge that leaves the deepest grid liquid above it.
bool HullStarts(const std::vector<double>& g, double& XA, double& XB) {
    const std::vector<double>& x = StabilityGrid();
    std::vector<std::size_t> hull;
    for (std::size_t k = 0; k < x.size(); ++k) {
        while (hull.size() >= 2) {
            const std::size_t i = hull[hull.size() - 2], j = hull.back();
            const double cross = (x[j] - x[i]) * (g[k] - g[i]) - (g[j] - g[i]) * (x[k] - x[i]);
            if (cross <= 0)
                hull.pop_back();
            else
                break;
        }
        hull.push_back(k);
    }
    double deepest = kGridTpdTol;
    bool found = false;
    for (std::size_t e = 0; e + 1 < hull.size(); ++e) {
        const std::size_t i = hull[e], j = hull[e + 1];
        if (j == i + 1) continue;
        const double slope = (g[j] - g[i]) / (x[j] - x[i]);
        for (std::size_t k = i + 1; k < j; ++k) {
            const double d = g[k] - (g[i] + slope * (x[k] - x[i]));
            if (d > deepest) {
                deepest = d;
                XA = x[i];
                XB = x[j];
                found = true;
            }
        }
    }
    return found;
}

}  // namespace

Flag CalcBinaryLLE(ThermoState& st, double T, double& XA, double& XB, std::string& Msg) {
    Msg.clear();
    FindSpinodal(st, T, XA, XB, Msg);
    // A Gibbs energy without a concave stretch between the scan's ends has
    // no gap.
    if (Msg == kMsgHomogeneous) return kFalse;
    std::string ssMsg = Msg;
    double xa = XA, xb = XB;
    const bool ss = Msg.empty() && TangentBySubstitution(st, T, xa, xb, ssMsg);
    std::vector<double> g;
    if (!GridGibbs(st, T, g)) {
        Msg = ssMsg.empty() ? kMsgE1 : ssMsg;
        return kFalse;
    }
    if (ss && PolishPair(st, T, xa, xb) && StablePair(st, T, xa, xb, g)) {
        XA = xa;
        XB = xb;
        Msg.clear();
        return kTrue;
    }
    // Else the stable gap from the whole range, or none.
    if (HullStarts(g, xa, xb) && PolishPair(st, T, xa, xb)) {
        if (xa > xb) std::swap(xa, xb);
        if (StablePair(st, T, xa, xb, g)) {
            XA = xa;
            XB = xb;
            Msg.clear();
            return kTrue;
        }
    }
    // Two liquids that are one, or a tangent with liquids below it.
    Msg = !ssMsg.empty() ? ssMsg : kMsgE2;
    return kFalse;
}

}  // namespace thermo
