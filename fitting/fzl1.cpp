// Objective terms of the measured points: relative deviation of the bubble
// pressure (T-p-x), of the vapour composition (T-p-x-y), of the dew pressure
// computed from T and the vapour (T-x-y), and the further data kinds.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/liquidmodels.h"
#include "fitting/fitcore.h"

namespace fitting {

namespace {

struct Point {
    double Pexp, T;
    Vec2 x, y;
};

Point LoadPoint(const FitContext& ctx, short n, short d, int i) {
    Point p{};
    p.Pexp = ctx.dat.PointP[d][i];
    p.T = ctx.dat.PointT[d][i];
    for (int k = 1; k <= n && k <= 2; ++k) {
        p.x[k] = ctx.dat.PointX[d][k][i];
        p.y[k] = ctx.dat.PointY[d][k][i];
    }
    return p;
}

void CopyPointParams(FitContext& ctx, int i) {
    ctx.dat.PointResults[1][i] = ctx.par.PointParam1;
    ctx.dat.PointResults[2][i] = ctx.par.PointParam2;
}

// ln gamma of the point's liquid; a failed model call is reported and costs the
// point the penalty (false, status back to 0).
bool PointLnGamma(FitContext& ctx, short n, const Point& pt, int i, const char* name, TermVector& F,
                  Vec2& lng, short& status) {
    XACTL(ctx, n, pt.x, pt.T, lng, status);
    if (status != 0) {
        ctx.console.Report(std::string("Fehler ") + name + " fehler in xactl");
        status = 0;
        F[i] = kPenalty;
        return false;
    }
    CopyPointParams(ctx, i);
    return true;
}

// A value that is not finite never reaches the objective; it costs the penalty.
double Finite(double v) { return std::isfinite(v) ? v : kPenalty; }

// A vapour pressure without a value (Wagner above Tc, failed Frost solution)
// costs its point the penalty; the other points are still evaluated.
void PplvFailure(FitContext& ctx, const char* name, TermVector& F, int i, short& status) {
    ctx.console.Report(std::string("Fehler ") + name + " fehler in pplv");
    F[i] = kPenalty;
    status = 0;
}

// Bubble-pressure terms FZL101, FZL102, FZL105, FZL106: the bubble pressure of
// the measured liquid at the measured T against the measured pressure.
void BubbleTerm(FitContext& ctx, short n, short m, short d, TermVector& F, short& status,
                const char* name, double lnLimit, bool relative) {
    const std::string tag = std::string("Fehler ") + name;
    for (int i = 1; i <= m; ++i) {
        const Point pt = LoadPoint(ctx, n, d, i);
        Vec2 lng{}, eps{};
        if (!PointLnGamma(ctx, n, pt, i, name, F, lng, status)) continue;
        XEPS(ctx, n, static_cast<short>(n + 1), pt.x, pt.T, pt.Pexp, eps, status);
        double Pcalc = 0.0;
        bool penalised = false;
        for (int k = 1; k <= n; ++k) {
            double ps = 0.0;
            PPLV(ctx, static_cast<short>(k), pt.T, ps, status);
            if (status == 8) status = 0;
            if (status != 0) {
                PplvFailure(ctx, name, F, i, status);
                penalised = true;
                break;
            }
            if (lng[k] > lnLimit) {
                ctx.console.Report(tag + " aktkoeff-modell");
                F[i] = kPenalty;
                penalised = true;
                break;
            }
            Pcalc += ps * pt.x[k] * std::exp(lng[k]) / eps[k];
        }
        if (penalised) continue;
        if (relative) {
            // A measured pressure of 0 has no relative deviation.
            F[i] =
                pt.Pexp > 0.0
                    ? Finite(ctx.dat.PointWeight[d][i] * std::pow((Pcalc - pt.Pexp) / pt.Pexp, 2))
                    : kPenalty;
        } else {
            F[i] = Finite(ctx.dat.PointWeight[d][i] * std::pow(Pcalc - pt.Pexp, 2));
        }
    }
}

// The coefficients a(k) = y(k) eps(k) / (ps(k) gamma(k)) of the liquid
// estimate x, with its ln gamma; eps belongs to x and the measured pressure.
// The dew liquid is x = a / sum a, at the pressure P = 1 / sum a.
// LnGammaTooLarge: a ln gamma above 70; a is formed all the same.
// NoRoot: a residual without a value kept the dew liquid from being bracketed.
enum class DewPass { Done, LnGammaTooLarge, ModelFailed, NoRoot };

DewPass DewCoefficients(FitContext& ctx, short n, double T, double Pexp, const Vec2& y,
                        const Vec2& ps, const Vec2& x, Vec2& a, Vec2& lng, short& status) {
    Vec2 eps{1.0, 1.0, 1.0};
    XACTL(ctx, n, x, T, lng, status);
    if (status != 0) return DewPass::ModelFailed;
    bool large = false;
    for (int k = 1; k <= n; ++k) large = large || lng[k] > 70.0;
    // Such a liquid is no answer; its status stays out of the term's.
    short epsStatus = 0;
    XEPS(ctx, n, static_cast<short>(n + 1), x, T, Pexp, eps, large ? epsStatus : status);
    for (int k = 1; k <= n; ++k) {
        const double gamma = std::exp(lng[k]);
        a[k] = (ps[k] == 0.0 || gamma == 0.0) ? 0.0 : y[k] * eps[k] / ps[k] / gamma;
    }
    return large ? DewPass::LnGammaTooLarge : DewPass::Done;
}

// The liquid estimate of a dew-point solve with what its last pass found:
// ln gamma and a of the liquid xl, the pressure P and the next estimate x.
struct DewState {
    Vec2 x{}, xl{}, a{}, lng{};
    double P = 0.0;
};

// One pass of the substitution: P = 1 / sum a and x = P a from the
// coefficients of the liquid estimate s.x.
DewPass DewSubstitution(FitContext& ctx, short n, double T, double Pexp, const Vec2& y,
                        const Vec2& ps, DewState& s, short& status) {
    const DewPass r = DewCoefficients(ctx, n, T, Pexp, y, ps, s.x, s.a, s.lng, status);
    if (r != DewPass::Done) return r;
    double S = 0.0;
    for (int k = 1; k <= n; ++k)
        if (S < 1e30) S += s.a[k];
    if (S == 0.0) S = 0.01;
    s.P = 1.0 / S;
    s.xl = s.x;
    for (int k = 1; k <= n; ++k) s.x[k] = s.P * s.a[k];
    return DewPass::Done;
}

// Aitken's extrapolation of three successive liquid fractions x2 towards the
// fixed point of the substitution; false where the passes do not contract
// (the extrapolation would lead away) or the limit lies outside (0, 1).
bool AitkenStep(const double (&x2)[3], double& limit) {
    const double d1 = x2[1] - x2[0], d2 = x2[2] - x2[1];
    if (!(std::fabs(d2) < std::fabs(d1))) return false;
    const double curvature = d2 - d1;
    limit = x2[2] - d2 * d2 / curvature;
    return std::isfinite(limit) && limit > 0.0 && limit < 1.0;
}

enum class DewResult { Converged, NotConverged, LnGammaTooLarge, ModelFailed };

DewResult Failure(DewPass p) {
    return p == DewPass::ModelFailed       ? DewResult::ModelFailed
           : p == DewPass::LnGammaTooLarge ? DewResult::LnGammaTooLarge
                                           : DewResult::NotConverged;
}

// The dew-point residual of a binary, r(x2) = x2 a1 - (1 - x2) a2: zero at a
// dew liquid, -a2 < 0 at x2 = 0 and a1 > 0 at x2 = 1, so a dew liquid always
// lies between. Its sign is that of h(x2) - c, with h = ln(x2 gamma2) -
// ln(x1 gamma1) and c = ln(y2 eps2 / ps2) - ln(y1 eps1 / ps1).
struct DewPoint {
    FitContext& ctx;
    double T, Pexp;
    const Vec2 &y, &ps;
    short& status;

    // A liquid beyond ln gamma 70 has a residual too: only the dew liquid
    // itself must stay below.
    DewPass Residual(double x2, double& r) const {
        const Vec2 x{0.0, 1.0 - x2, x2};
        Vec2 a{}, lng{};
        const DewPass pass = DewCoefficients(ctx, 2, T, Pexp, y, ps, x, a, lng, status);
        r = x2 * a[1] - (1.0 - x2) * a[2];
        return pass == DewPass::LnGammaTooLarge ? DewPass::Done : pass;
    }

    // The root in [lo, hi] where r changes sign: regula falsi with the
    // Illinois rule, to the resolution of x2; bisection finishes where the
    // residuals span too many orders for the rule (a gamma near overflow).
    DewPass RootBetween(double lo, double hi, double rlo, double rhi, double& root) const {
        root = rlo == 0.0 ? lo : hi;
        int side = 0;
        bool found = rlo == 0.0 || rhi == 0.0;
        for (int it = 0; !found && it < 260 && hi - lo > 1e-15; ++it) {
            root = it < 200 ? (lo * rhi - hi * rlo) / (rhi - rlo) : 0.5 * (lo + hi);
            if (!(root > lo && root < hi)) root = 0.5 * (lo + hi);
            double r = 0.0;
            if (const DewPass p = Residual(root, r); p != DewPass::Done) return p;
            found = r == 0.0;
            if ((r > 0.0) == (rhi > 0.0)) {
                hi = root;
                rhi = r;
                if (side == 1) rlo *= 0.5;
                side = 1;
            } else {
                lo = root;
                rlo = r;
                if (side == -1) rhi *= 0.5;
                side = -1;
            }
        }
        return DewPass::Done;
    }

    // The root next to the liquid c, bracketed outwards from there.
    DewPass RootNear(double c, double& root) const {
        c = std::clamp(c, 0.0, 1.0);
        double rc = 0.0;
        if (const DewPass p = Residual(c, rc); p != DewPass::Done) return p;
        root = c;
        for (double step = 1e-3; rc != 0.0; step *= 2.0) {
            const double left = std::max(c - step, 0.0), right = std::min(c + step, 1.0);
            double r = 0.0;
            if (const DewPass p = Residual(left, r); p != DewPass::Done) return p;
            if ((r > 0.0) != (rc > 0.0)) return RootBetween(left, c, r, rc, root);
            if (const DewPass p = Residual(right, r); p != DewPass::Done) return p;
            if ((r > 0.0) != (rc > 0.0)) return RootBetween(c, right, rc, r, root);
            if (left == 0.0 && right == 1.0) return DewPass::NoRoot;
        }
        return DewPass::Done;
    }

    // A root in [lo, hi] where the residual changes sign between the ends;
    // NoRoot where it does not.
    DewPass RootIn(double lo, double hi, double& root) const {
        double rlo = 0.0, rhi = 0.0;
        if (const DewPass p = Residual(lo, rlo); p != DewPass::Done) return p;
        if (const DewPass p = Residual(hi, rhi); p != DewPass::Done) return p;
        if ((rlo > 0.0 && rhi > 0.0) || (rlo < 0.0 && rhi < 0.0)) return DewPass::NoRoot;
        return RootBetween(lo, hi, rlo, rhi, root);
    }

    // The dew point of the liquid x2 = root, by one pass of the substitution.
    DewPass At(double root, DewState& s) const {
        s.x = {0.0, 1.0 - root, root};
        return DewSubstitution(ctx, 2, T, Pexp, y, ps, s, status);
    }
};

// Whether the pass from the liquid root (DewPoint::At) left it where it was,
// as it does from a dew liquid; not so where the residual changed its sign
// without a root (a gamma beyond the range of the arithmetic).
bool AtItsRoot(const DewState& s, double root) { return std::fabs(s.x[2] - root) <= 1e-9; }

// The scan's liquids, from nearly pure 1 to nearly pure 2: steps of 0.02,
// denser towards the pure components, where a second liquid is dilute; with
// the logarithms of their mole fractions.
constexpr int kScanPoints = 59;
struct ScanLiquids {
    std::array<double, kScanPoints> x2{}, lnx1{}, lnx2{};
    ScanLiquids() {
        constexpr double kEnds[5] = {1e-4, 3e-4, 1e-3, 3e-3, 0.01};
        for (int j = 0; j < 5; ++j) {
            x2[j] = kEnds[j];
            x2[kScanPoints - 1 - j] = 1.0 - kEnds[j];
        }
        for (int j = 1; j <= 49; ++j) x2[4 + j] = 0.02 * j;
        for (int j = 0; j < kScanPoints; ++j) {
            lnx1[j] = std::log1p(-x2[j]);
            lnx2[j] = std::log(x2[j]);
        }
    }
};
const ScanLiquids& Scan() {
    static const ScanLiquids liquids;
    return liquids;
}

// h(x2) = ln(x2 gamma2) - ln(x1 gamma1) of the liquid x2.
double H(double x2, const Vec2& lng) { return std::log(x2) + lng[2] - std::log1p(-x2) - lng[1]; }

// The liquids of the scan at T with their ln gamma, and the turning points
// of h. A dew liquid is where h meets c (see DewPoint), and c changes little
// with the liquid: where h rises over all liquids (the liquid cannot split),
// a vapour has one dew liquid. Where h turns, between the spinodal liquids,
// each run of liquids between its turning points, on which h is monotone,
// holds at most one.
struct LiquidScan {
    double T = 0.0;
    bool ok = false;
    std::array<Vec2, kScanPoints> lng{};
    std::vector<double> turns;  // ascending
};

// The turning point of h between the scan's liquids lo and hi around a
// largest (max) or smallest value, by golden section; false where the model
// has no value on the way.
bool TurningPoint(const internal::ModelAtT& model, double lo, double hi, bool max, double& at) {
    constexpr double kGolden = 0.6180339887498949;
    auto value = [&](double x2, double& h) {
        Vec2 lng{};
        if (!model.LnGamma(x2, lng)) return false;
        h = max ? -H(x2, lng) : H(x2, lng);
        return std::isfinite(h);
    };
    double a = hi - kGolden * (hi - lo), b = lo + kGolden * (hi - lo), ha = 0.0, hb = 0.0;
    if (!value(a, ha) || !value(b, hb)) return false;
    for (int it = 0; it < 60 && hi - lo > 1e-12; ++it) {
        if (ha < hb) {
            hi = b;
            b = a;
            hb = ha;
            a = hi - kGolden * (hi - lo);
            if (!value(a, ha)) return false;
        } else {
            lo = a;
            a = b;
            ha = hb;
            b = lo + kGolden * (hi - lo);
            if (!value(b, hb)) return false;
        }
    }
    at = 0.5 * (lo + hi);
    return true;
}

// The scans of one evaluation of a term, by temperature: the parameters do
// not change between its points.
class LiquidScans {
public:
    const LiquidScan& At(FitContext& ctx, double T) {
        for (const LiquidScan& s : scans_)
            if (s.T == T) return s;
        LiquidScan s;
        s.T = T;
        internal::ModelAtT model;
        s.ok = model.Prepare(ctx, T);
        const ScanLiquids& liquids = Scan();
        double h[kScanPoints] = {};
        for (int j = 0; j < kScanPoints && s.ok; ++j) {
            s.ok = model.LnGamma(liquids.x2[j], s.lng[j]);
            h[j] = liquids.lnx2[j] + s.lng[j][2] - liquids.lnx1[j] - s.lng[j][1];
            s.ok = s.ok && std::isfinite(h[j]);
        }
        for (int j = 1; j + 1 < kScanPoints && s.ok; ++j) {
            const double before = h[j] - h[j - 1], after = h[j + 1] - h[j];
            if (!((before > 0.0 && after < 0.0) || (before < 0.0 && after > 0.0))) continue;
            double at = 0.0;
            s.ok = TurningPoint(model, liquids.x2[j - 1], liquids.x2[j + 1], before > 0.0, at);
            s.turns.push_back(at);
        }
        std::sort(s.turns.begin(), s.turns.end());
        scans_.push_back(std::move(s));
        return scans_.back();
    }

private:
    std::vector<LiquidScan> scans_;
};

// ln(x(k) gamma(k)) of a liquid x2 with its ln gamma.
struct Potentials {
    double mu1, mu2;
};
Potentials Of(double x2, const Vec2& lng) {
    return {std::log1p(-x2) + lng[1], std::log(x2) + lng[2]};
}

// The tangent-plane distance of a liquid (its potentials mu) at the trial
// liquid z2 (potentials muz): sum z(k) (muz(k) - mu(k)). Below 0 where the
// trial liquid lies below the tangent of the liquid: it would split.
double TangentPlaneDistance(const Potentials& mu, double z2, const Potentials& muz) {
    return (1.0 - z2) * (muz.mu1 - mu.mu1) + z2 * (muz.mu2 - mu.mu2);
}

// Where the liquid at T can split, the vapour may have a dew liquid in each
// run of the scan. The dew point is the lowest pressure whose liquid is stable:
// no liquid of the scan, nor another dew liquid, lies below its tangent
// plane. s, the dew liquid found first, stays where it is that one.
DewPass StableDewLiquid(const DewPoint& dew, const LiquidScan& scan, DewState& s) {
    std::vector<double> ends{0.0};
    ends.insert(ends.end(), scan.turns.begin(), scan.turns.end());
    ends.push_back(1.0);
    std::vector<DewState> found;
    for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
        if (s.xl[2] >= ends[k] && s.xl[2] <= ends[k + 1]) {
            found.push_back(s);
            continue;
        }
        double root = 0.0;
        const DewPass p = dew.RootIn(ends[k], ends[k + 1], root);
        if (p == DewPass::NoRoot) continue;
        if (p != DewPass::Done) return p;
        DewState other;
        // A liquid beyond ln gamma 70 is no answer, here nor elsewhere.
        if (const DewPass q = dew.At(root, other); q == DewPass::LnGammaTooLarge)
            continue;
        else if (q != DewPass::Done)
            return q;
        if (AtItsRoot(other, root)) found.push_back(other);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const DewState& a, const DewState& b) { return a.P < b.P; });
    constexpr double kBelowPlane = -1e-10;
    const ScanLiquids& liquids = Scan();
    auto inside = [](const DewState& d) { return d.xl[2] > 0.0 && d.xl[2] < 1.0; };
    for (const DewState& c : found) {
        bool stable = inside(c);
        const Potentials mu = stable ? Of(c.xl[2], c.lng) : Potentials{};
        for (int j = 0; j < kScanPoints && stable; ++j) {
            const Potentials muz{liquids.lnx1[j] + scan.lng[j][1],
                                 liquids.lnx2[j] + scan.lng[j][2]};
            stable = !(TangentPlaneDistance(mu, liquids.x2[j], muz) < kBelowPlane);
        }
        for (const DewState& o : found)
            if (stable && inside(o))
                stable = !(TangentPlaneDistance(mu, o.xl[2], Of(o.xl[2], o.lng)) < kBelowPlane);
        if (stable) {
            s = c;
            return DewPass::Done;
        }
    }
    // None seen stable (a tie within the arithmetic): the lowest pressure.
    if (!found.empty()) s = found.front();
    return DewPass::Done;
}

// The dew pressure P of the point's vapour at T by successive substitution,
// started from Raoult's law at the measured pressure. The substitution
// converges linearly, often slowly; every third pass is replaced by Aitken's
// extrapolation, and where it does not settle the dew liquid is bracketed,
// as it is over all liquids where an estimate has no usable liquid (a start
// outside 0..1, a ln gamma beyond 70 on the way). P is solved until it
// settles to the precision of double arithmetic, so that the objective is a
// smooth function of the parameters rather than of a stop rule. Where the
// liquid can split (scan given), the stable dew liquid.
DewResult DewPressure(FitContext& ctx, short n, int i, double T, double Pexp, const Vec2& y,
                      const Vec2& ps, const Vec2& x0, const LiquidScan* scan, double& P,
                      short& status) {
    constexpr double kDewTolerance = 1e-12;
    const bool binary = n == 2 && ps[1] != 0.0 && ps[2] != 0.0;
    const int passes = binary ? 100 : 10000;
    DewState s;
    s.x = x0;
    s.P = Pexp;
    double history[3] = {};
    int kept = 0;
    double Pold = Pexp;
    bool converged = false;
    DewPass lost = DewPass::Done;  // why the substitution lost its way
    for (int pass = 1; pass <= passes && !converged; ++pass) {
        if (const DewPass r = DewSubstitution(ctx, n, T, Pexp, y, ps, s, status);
            r != DewPass::Done) {
            if (!binary) return Failure(r);
            lost = r;
            break;
        }
        CopyPointParams(ctx, i);
        converged = std::fabs(s.P - Pold) / s.P < kDewTolerance;
        Pold = s.P;
        if (converged || !binary) continue;
        history[kept++] = s.x[2];
        if (kept == 3) {
            kept = 0;
            double limit = 0.0;
            if (AitkenStep(history, limit)) s.x = {0.0, 1.0 - limit, limit};
        }
    }
    P = s.P;
    if (!binary) return converged ? DewResult::Converged : DewResult::NotConverged;
    const DewPoint dew{ctx, T, Pexp, y, ps, status};
    if (lost != DewPass::Done || !converged) {
        double root = 0.0;
        if (lost != DewPass::Done) {
            // No dew liquid between the pure liquids: the point fails as the
            // substitution did.
            const DewPass r = dew.RootIn(0.0, 1.0, root);
            if (r != DewPass::Done) return Failure(r == DewPass::NoRoot ? lost : r);
        } else if (const DewPass r = dew.RootNear(s.x[2], root); r != DewPass::Done) {
            return Failure(r);
        }
        if (const DewPass r = dew.At(root, s); r != DewPass::Done) return Failure(r);
        P = s.P;
        if (!AtItsRoot(s, root)) return DewResult::NotConverged;
    }
    if (scan && scan->ok && !scan->turns.empty())
        if (const DewPass r = StableDewLiquid(dew, *scan, s); r != DewPass::Done) return Failure(r);
    CopyPointParams(ctx, i);
    P = s.P;
    return DewResult::Converged;
}

// Dew-pressure terms FZL107, FZL108: pressure and liquid from T and the
// measured vapour.
void DewTerm(FitContext& ctx, short n, short m, short d, TermVector& F, short& status,
             const char* name, const char* lnMessage, const char* convMessage,
             const char* xactlMessage, bool relative) {
    LiquidScans scans;
    for (int i = 1; i <= m; ++i) {
        const double Pexp = ctx.dat.PointP[d][i];
        const double T = ctx.dat.PointT[d][i];
        Vec2 y{}, ps{}, x{};
        bool undefined = !(Pexp > 0.0), noPressure = false;
        for (int k = 1; k <= n; ++k) {
            y[k] = ctx.dat.PointY[d][k][i];
            PPLV(ctx, static_cast<short>(k), T, ps[k], status);
            if (status == 8) status = 0;
            if (status != 0) {
                PplvFailure(ctx, name, F, i, status);
                noPressure = true;
                break;
            }
            if (ps[k] == 0.0) {
                undefined = true;  // no Raoult start value
            } else {
                x[k] = Pexp * y[k] / ps[k];
            }
        }
        if (noPressure) continue;
        if (undefined) {
            F[i] = kPenalty;
            continue;
        }
        // Wilson's liquid never splits: one root.
        const LiquidScan* scan =
            n == 2 && ctx.set.GEModelCode != common::kWilson ? &scans.At(ctx, T) : nullptr;
        double P = Pexp;
        switch (DewPressure(ctx, n, i, T, Pexp, y, ps, x, scan, P, status)) {
            case DewResult::ModelFailed:
                ctx.console.Report(xactlMessage);
                status = 0;
                F[i] = kPenalty;
                continue;
            case DewResult::LnGammaTooLarge:
                ctx.console.Report(lnMessage);
                F[i] = kPenalty;
                continue;
            case DewResult::NotConverged:
                ctx.console.Report(convMessage);
                break;
            case DewResult::Converged:
                break;
        }
        const double w = ctx.dat.PointWeight[d][i];
        F[i] = Finite(relative ? w * std::pow((P - Pexp) / Pexp, 2) : w * std::pow(P - Pexp, 2));
    }
}

}  // namespace

void FZL103(FitContext& ctx, short n, short m, short d, TermVector& F, short& status) {
    double& Lp = ctx.Fz103Lp;
    double& Lg = ctx.Fz103Lg;
    for (int i = 1; i <= m; ++i) {
        const Point pt = LoadPoint(ctx, n, d, i);
        Vec2 lng{}, eps{}, ps{}, gamma{};
        if (!PointLnGamma(ctx, n, pt, i, "fz103", F, lng, status)) continue;
        XEPS(ctx, n, static_cast<short>(n + 1), pt.x, pt.T, pt.Pexp, eps, status);
        double Pcalc = 0.0;
        bool penalised = false;
        for (int k = 1; k <= n; ++k) {
            PPLV(ctx, static_cast<short>(k), pt.T, ps[k], status);
            if (status == 8) status = 0;
            if (status != 0) {
                PplvFailure(ctx, "fz103", F, i, status);
                penalised = true;
                break;
            }
            if (lng[k] > 70.0) {
                ctx.console.Report("fz103 aktkoeff-modell");
                penalised = true;
                break;
            }
            gamma[k] = std::exp(lng[k]);
            if (ps[k] > 0.0) Lp = std::log10(ps[k]);
            if (gamma[k] > 0.0) Lg = std::log10(gamma[k]);
            if (Lp + Lg > 30.0) {
                ctx.console.Report("fz103 produktüberlauf");
                penalised = true;
                break;
            }
            Pcalc += pt.x[k] * ps[k] * gamma[k] / eps[k];
        }
        if (penalised || !(Pcalc > 0.0)) {
            // Without a bubble pressure there is no vapour composition.
            F[i] = kPenalty;
            continue;
        }
        double sum = 0.0;
        for (int k = 1; k <= n; ++k) {
            const double ycalc = pt.x[k] * ps[k] / Pcalc / eps[k] * gamma[k];
            sum += std::pow(ycalc - pt.y[k], 2) * ctx.dat.PointWeight[d][i];
        }
        F[i] = Finite(sum);
    }
}

void FZL107(FitContext& ctx, short n, short m, short d, TermVector& F, short& status) {
    DewTerm(ctx, n, m, d, F, status, "fz107", "Fehler fz107 aktkoeff.-modell",
            "Fehler fz107 keine konvergenz", "Fehler fz107 fehler in xactl", true);
}

void FZL108(FitContext& ctx, short n, short m, short d, TermVector& F, short& status) {
    DewTerm(ctx, n, m, d, F, status, "fz108", "Fehler fz108 aktivitätskoeff.-modell",
            "Fehler fz108 keine konvergenz", "Fehler fz108 fehler in xactl", false);
}

void FZL101(FitContext& ctx, short n, short m, short d, TermVector& F, short& status) {
    BubbleTerm(ctx, n, m, d, F, status, "fz101", 70.0, true);
}

void FZL102(FitContext& ctx, short n, short m, short d, TermVector& F, short& status) {
    BubbleTerm(ctx, n, m, d, F, status, "fz102", 70.0, false);
}

void FZL105(FitContext& ctx, short n, short m, short d, TermVector& F, short& status) {
    BubbleTerm(ctx, n, m, d, F, status, "fz105", 70.0, true);
    if (m > 0) status = 0;  // every point ends with status 0
}

void FZL106(FitContext& ctx, short n, short m, short d, TermVector& F, short& status) {
    BubbleTerm(ctx, n, m, d, F, status, "fz106", 90.0, false);
}

void FZL104(FitContext& ctx, short n, short m, short d, TermVector& F, short& status) {
    for (int i = 1; i <= m; ++i) {
        const Point pt = LoadPoint(ctx, n, d, i);
        Vec2 lng{}, eps{}, gamma{};
        XEPS(ctx, n, static_cast<short>(n + 1), pt.x, pt.T, pt.Pexp, eps, status);
        if (!PointLnGamma(ctx, n, pt, i, "fz104", F, lng, status)) continue;
        bool penalised = false;
        for (int k = 1; k <= n; ++k) {
            if (lng[k] > 70.0) {
                ctx.console.Report("Fehler fz104 aktkoeff-modell");
                penalised = true;
                break;
            }
            gamma[k] = std::exp(lng[k]);
        }
        if (penalised) {
            F[i] = kPenalty;
            continue;
        }
        double sum = 0.0;
        for (int k = 1; k <= n; ++k) {
            double ps = 0.0;
            PPLV(ctx, static_cast<short>(k), pt.T, ps, status);
            if (status == 8) status = 0;
            if (status != 0) {
                PplvFailure(ctx, "fz104", F, i, status);
                penalised = true;
                break;
            }
            if (ps == 0.0) {
                penalised = true;  // no measured gamma without a vapour pressure
                break;
            }
            const double gexp = pt.x[k] == 0.0 ? 0.0 : (pt.y[k] / pt.x[k]) * pt.Pexp / ps * eps[k];
            sum += std::pow(std::fabs(gamma[k] - gexp), 2) * ctx.dat.PointWeight[d][i];
        }
        F[i] = penalised ? kPenalty : Finite(sum);
    }
}

}  // namespace fitting
