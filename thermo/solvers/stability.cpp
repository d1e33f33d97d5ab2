// Stability of a liquid against a second liquid, and the three-phase state of
// a binary, for the T-p-eta(V) calculations of a feed.
// A binary: the gap from CalcBinaryLLE (kept for the 32-bit T) and the
// liquid inside it; a larger mixture: Michelsen's substitution from liquids
// rich in each component, only where some binary pair splits. The
// three-phase state at T: the gap's liquid at its bubble pressure; at p:
// FindThreePhaseT within 20 K above the given T.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/liquidmodels.h"
#include "solvers.h"
#include "thermo/arrays.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/lle.h"
#include "thermo/properties/pureprops.h"

namespace thermo {

namespace {

// A liquid counts as unstable below this tangent-plane distance (in RT):
// a liquid on the binodal itself (a three-phase liquid) stays stable.
constexpr double kTpdTol = 1e-9;

bool ModelCanSplit(int model) { return common::LiquidCanSplit(model); }

// ln(x_i gamma_i) of the liquid x at T into mu (1..n); false on a failure
// of the model or a fraction of 0.
bool ChemPot(ThermoState& st, double T, const std::vector<double>& x, std::vector<double>& mu) {
    const int n = st.mix.NumComponents;
    std::vector<double> xs(x.begin(), x.begin() + n + 1), g;
    short status = 0;
    CalcGamma(st, T, xs, g, status);
    if (status != 0 || static_cast<int>(g.size()) <= n) return false;
    mu.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        if (!(x[i] > 0) || !(g[i] > 0)) return false;
        mu[i] = std::log(x[i] * g[i]);
    }
    return true;
}

// Whether some binary pair of the mixture has a concave stretch of its
// Gibbs energy of mixing at T: GM'/RT = ln(u gamma_j / ((1 - u) gamma_i))
// falls somewhere on a grid of u = x_j / (x_i + x_j).
bool SomePairSplits(ThermoState& st, double T) {
    const int n = st.mix.NumComponents;
    constexpr int kGrid = 100;
    std::vector<double> x(static_cast<std::size_t>(n) + 1, 0.0), g;
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            double prev = -INFINITY;
            for (int k = 1; k < kGrid; ++k) {
                const double u = static_cast<double>(k) / kGrid;
                std::fill(x.begin(), x.end(), 0.0);
                x[i] = 1 - u;
                x[j] = u;
                short status = 0;
                CalcGamma(st, T, x, g, status);
                if (status != 0 || !(g[i] > 0) || !(g[j] > 0)) break;
                const double f = std::log(u * g[j] / ((1 - u) * g[i]));
                if (f < prev) return true;
                prev = f;
            }
        }
    }
    return false;
}

// The gap at T from the cache or, for a binary, CalcBinaryLLE (XA < XB),
// which works on the shared Gamma and BinaryX: both are given back; for a
// larger mixture SomePairSplits. The gap is that of the 32-bit temperature
// nearest T: the paths return 32-bit temperatures, and a result and its
// unrounded value (within half a unit in the last place, some 1e-5 K) share
// one gap, whose edges move by some 1e-7 over that step. The cache holds
// it for that temperature only, so that no answer depends on what the
// state computed before.
bool GapAt(ThermoState& st, double T, double& XA, double& XB) {
    WorkArrays& w = st.work;
    const int n = st.mix.NumComponents;
    const double Tk = static_cast<float>(T);
    std::vector<double> eq(static_cast<std::size_t>(n) + 1, 1.0 / n), g;
    eq[0] = 0;
    short status = 0;
    CalcGamma(st, Tk, eq, g, status);
    if (status != 0 || static_cast<int>(g.size()) <= n) return false;
    g.resize(static_cast<std::size_t>(n) + 1);
    LiquidGapCache& c = w.LiquidGap;
    const int model = st.models.GEModel;
    if (!(c.valid && c.model == model && (c.anyT || c.T == Tk) && c.gammaEq == g)) {
        double xa = 0, xb = 0;
        bool gap = false;
        if (n == 2) {
            const std::vector<double> gamma = w.Gamma, bx = w.BinaryX;
            std::string msg;
            gap = CalcBinaryLLE(st, Tk, xa, xb, msg) != 0 && xa > 0 && xb < 1 && xa < xb;
            w.Gamma = gamma;
            w.BinaryX = bx;
        } else {
            gap = SomePairSplits(st, Tk);
        }
        c.valid = true;
        c.model = model;
        c.T = Tk;
        c.anyT = model == common::kNrtl && w.Nrtl.valid && !w.Nrtl.tdep;
        c.gammaEq = g;
        c.gap = gap;
        c.XA = xa;
        c.XB = xb;
    }
    XA = c.XA;
    XB = c.XB;
    return c.gap;
}

// Tangent-plane distance of the liquid w from the plane of x (mu of x given).
bool Tpd(ThermoState& st, double T, const std::vector<double>& w, const std::vector<double>& muX,
         double& tpd) {
    std::vector<double> muW;
    if (!ChemPot(st, T, w, muW)) return false;
    tpd = 0;
    for (int i = 1; i <= st.mix.NumComponents; ++i) tpd += w[i] * (muW[i] - muX[i]);
    return std::isfinite(tpd);
}

bool BinaryUnstable(ThermoState& st, double T, const std::vector<double>& x,
                    std::vector<double>* other) {
    if (!(x[1] > 0) || !(x[2] > 0)) return false;
    double XA = 0, XB = 0;
    if (!GapAt(st, T, XA, XB)) return false;
    // Well outside the binodal needs no more; near it the sign of the
    // tangent-plane distance of the binodal liquids decides.
    constexpr double kEdge = 1e-4;
    if (x[2] < XA - kEdge || x[2] > XB + kEdge) return false;
    std::vector<double> muX;
    if (!ChemPot(st, T, x, muX)) return false;
    for (const double w2 : {XA, XB}) {
        double tpd = 0;
        if (Tpd(st, T, {0.0, 1 - w2, w2}, muX, tpd) && tpd < -kTpdTol) {
            if (other) *other = {0.0, 1 - w2, w2};
            return true;
        }
    }
    return false;
}

// Michelsen's test: successive substitution ln W_i = mu_i(x) - ln gamma_i(w)
// from a trial liquid rich in each component; any trial below the tangent
// plane proves a second liquid. A trial that comes back to x (sum of
// ln^2(w_i/x_i) below 1e-4) or settles above the plane finds none. Only
// mixtures with a binary pair that splits are tested (a gap of three
// components whose pairs all mix is left aside).
bool MulticomponentUnstable(ThermoState& st, double T, const std::vector<double>& x,
                            std::vector<double>* other) {
    const int n = st.mix.NumComponents;
    double XA = 0, XB = 0;
    if (!GapAt(st, T, XA, XB)) return false;
    std::vector<double> muX;
    std::vector<double> xs(x.begin(), x.begin() + n + 1), g;
    short status = 0;
    CalcGamma(st, T, xs, g, status);
    if (status != 0 || static_cast<int>(g.size()) <= n) return false;
    muX.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) muX[i] = x[i] > 0 && g[i] > 0 ? std::log(x[i] * g[i]) : -INFINITY;
    std::vector<double> w(static_cast<std::size_t>(n) + 1), wNew(w.size());
    for (int k = 1; k <= n; ++k) {
        if (!(x[k] > 0) || x[k] > 0.99) continue;
        constexpr double kRest = 1e-3;
        for (int i = 1; i <= n; ++i)
            w[i] = i == k ? 1 - kRest : (x[i] > 0 ? kRest * x[i] / (1 - x[k]) : 0.0);
        w[0] = 0;
        for (int it = 0; it < 100; ++it) {
            std::vector<double> ws = w;
            CalcGamma(st, T, ws, g, status);
            if (status != 0) return false;
            double tpd = 0, sum = 0;
            for (int i = 1; i <= n; ++i) {
                if (!(w[i] > 0)) {
                    wNew[i] = 0;
                    continue;
                }
                const double lg = std::log(g[i]);
                tpd += w[i] * (std::log(w[i]) + lg - muX[i]);
                wNew[i] = std::exp(muX[i] - lg);
                sum += wNew[i];
            }
            if (!std::isfinite(tpd) || !(sum > 0) || !std::isfinite(sum)) break;
            if (tpd < -kTpdTol) {
                if (other) *other = w;
                return true;
            }
            double back = 0, change = 0;
            for (int i = 1; i <= n; ++i) {
                if (!(w[i] > 0)) continue;
                wNew[i] /= sum;
                const double l = std::log(wNew[i] / x[i]);
                back += l * l;
                change = std::max(change, std::fabs(wNew[i] - w[i]));
            }
            w.swap(wNew);
            if (back < 1e-4 || change < 1e-10) break;
        }
    }
    return false;
}

}  // namespace

bool LiquidUnstable(ThermoState& st, double T, const std::vector<double>& x,
                    std::vector<double>* other) {
    const int n = st.mix.NumComponents;
    if (st.models.PhiPhiConcept != 0 || !ModelCanSplit(st.models.GEModel)) return false;
    if (n < 2 || static_cast<int>(x.size()) <= n || !(T > 0)) return false;
    return n == 2 ? BinaryUnstable(st, T, x, other) : MulticomponentUnstable(st, T, x, other);
}

bool LiquidCanSplit(ThermoState& st, double T) {
    const int n = st.mix.NumComponents;
    if (st.models.PhiPhiConcept != 0 || !ModelCanSplit(st.models.GEModel)) return false;
    double XA = 0, XB = 0;
    return n >= 2 && T > 0 && GapAt(st, T, XA, XB);
}

bool BinaryLiquidGap(ThermoState& st, double T, double& XA, double& XB) {
    if (st.mix.NumComponents != 2 || st.models.PhiPhiConcept != 0 ||
        !ModelCanSplit(st.models.GEModel) || !(T > 0))
        return false;
    return GapAt(st, T, XA, XB);
}

std::vector<std::vector<double>> GapStartLiquids(ThermoState& st, double T,
                                                 const std::vector<double>& unstable,
                                                 const std::vector<double>& feed) {
    const int n = st.mix.NumComponents;
    std::vector<std::vector<double>> starts;
    if (n == 2) {
        double xa = 0, xb = 0;
        if (BinaryLiquidGap(st, T, xa, xb)) starts = {{0.0, 1 - xa, xa}, {0.0, 1 - xb, xb}};
        return starts;
    }
    if (!LiquidCanSplit(st, T)) return starts;
    std::vector<double> trial;
    if (LiquidUnstable(st, T, unstable, &trial)) starts.push_back(trial);
    for (int k = 1; k <= n; ++k) {
        if (!(feed[k] < 1)) continue;
        std::vector<double> x(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i) x[i] = i == k ? 0.98 : 0.02 * feed[i] / (1 - feed[k]);
        starts.push_back(x);
    }
    return starts;
}

bool BinaryThreePhaseAtT(ThermoState& st, double T, ThreePhaseRec& r) {
    r = ThreePhaseRec{};
    if (st.mix.NumComponents != 2) return false;
    double XA = 0, XB = 0;
    if (!GapAt(st, T, XA, XB)) return false;
    short status = 0, warn = 0;
    SetPurePropsAtT(st, T, status, warn);
    if (status != 0) return false;
    WorkArrays& w = st.work;
    const std::vector<double> x{0.0, 1 - XA, XA}, y(3, 0.0);
    double Tl = T, VL = 0, VV = 0;
    const double p = BubblePointP(st, Tl, x, 0.0, y, w.Gamma, w.VapourCorr, w.KValues, VL, VV);
    if (!(p > 0) || w.VapourComposition.size() < 3) return false;
    r = {true, T, p, XA, XB, w.VapourComposition[2]};
    return true;
}

bool BinaryThreePhaseAtP(ThermoState& st, double P, double TNear, ThreePhaseRec& r) {
    r = ThreePhaseRec{};
    if (st.mix.NumComponents != 2 || !(TNear > 0)) return false;
    WorkArrays& w = st.work;
    double T3 = 0, XA = 0, XB = 0;
    std::string msg;
    if (!FindThreePhaseT(st, P, TNear, TNear + 20, T3, XA, XB, w.KValues, msg)) return false;
    const std::vector<double> x{0.0, 1 - XA, XA}, y(3, 0.0);
    double t = T3, VL = 0, VV = 0;
    short warn = 0;
    const double Tb = BubblePointT(st, P, x, t, y, warn, w.KValues, VL, VV);
    if (!(Tb > 0) || w.VapourComposition.size() < 3) return false;
    r = {true, T3, P, XA, XB, w.VapourComposition[2]};
    return true;
}

}  // namespace thermo
