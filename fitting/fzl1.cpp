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
// NoRoot: a residual without a value kept the dew liquid from being bracketed.
enum class DewPass { Done, LnGammaTooLarge, ModelFailed, NoRoot };

DewPass DewCoefficients(FitContext& ctx, short n, double T, double Pexp, const Vec2& y,
                        const Vec2& ps, const Vec2& x, Vec2& a, Vec2& lng, short& status) {
    Vec2 eps{1.0, 1.0, 1.0};
    XACTL(ctx, n, x, T, lng, status);
    if (status != 0) return DewPass::ModelFailed;
    for (int k = 1; k <= n; ++k)
        if (lng[k] > 70.0) return DewPass::LnGammaTooLarge;
    XEPS(ctx, n, static_cast<short>(n + 1), x, T, Pexp, eps, status);
    for (int k = 1; k <= n; ++k) {
        const double gamma = std::exp(lng[k]);
        a[k] = (ps[k] == 0.0 || gamma == 0.0) ? 0.0 : y[k] * eps[k] / ps[k] / gamma;
    }
    return DewPass::Done;
}

// The liquid estimate of a dew-point solve with what its last pass found.
struct DewState {
    Vec2 x{}, a{}, lng{};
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
// lies between. Its sign is that of dg/dx2, g the function whose minimum
// over the liquids is ln P of the dew point (below).
struct DewPoint {
    FitContext& ctx;
    double T, Pexp;
    const Vec2 &y, &ps;
    short& status;

    DewPass Residual(double x2, double& r) const {
        const Vec2 x{0.0, 1.0 - x2, x2};
        Vec2 a{}, lng{};
        const DewPass pass = DewCoefficients(ctx, 2, T, Pexp, y, ps, x, a, lng, status);
        r = x2 * a[1] - (1.0 - x2) * a[2];
        return pass;
    }

    // The root in [lo, hi] where r changes sign: regula falsi with the
    // Illinois rule, to the resolution of x2.
    DewPass RootBetween(double lo, double hi, double rlo, double rhi, double& root) const {
        root = rlo == 0.0 ? lo : hi;
        int side = 0;
        for (int it = 0; rlo != 0.0 && rhi != 0.0 && it < 200 && hi - lo > 1e-15; ++it) {
            root = (lo * rhi - hi * rlo) / (rhi - rlo);
            if (!(root > lo && root < hi)) root = 0.5 * (lo + hi);
            double r = 0.0;
            if (const DewPass p = Residual(root, r); p != DewPass::Done) return p;
            if (r == 0.0) break;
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

    // The dew point of the liquid x2 = root, by one pass of the substitution.
    DewPass At(double root, DewState& s) const {
        s.x = {0.0, 1.0 - root, root};
        return DewSubstitution(ctx, 2, T, Pexp, y, ps, s, status);
    }
};

// ln gamma of a binary at T on liquids from nearly pure 1 to nearly pure 2,
// denser towards the pure components, where a second liquid is dilute.
constexpr double kScanX2[] = {1e-4, 1e-3, 0.005, 0.02, 0.05, 0.1,  0.2,   0.3,   0.4,   0.5,
                              0.6,  0.7,  0.8,   0.9,  0.95, 0.98, 0.995, 0.999, 0.9999};
constexpr int kScanPoints = static_cast<int>(sizeof kScanX2 / sizeof kScanX2[0]);

// The scan's liquids at T: the mixing part of g, sum x(k) ln(x(k) gamma(k)).
struct LiquidScan {
    double T = 0.0;
    bool ok = false;
    std::array<double, kScanPoints> mixing{};
};

// The scans of one evaluation of a term, by temperature: the parameters do
// not change between its points.
class LiquidScans {
public:
    const LiquidScan& At(FitContext& ctx, double T) {
        for (const LiquidScan& s : scans_)
            if (s.T == T) return s;
        LiquidScan s;
        s.T = T;
        s.ok = true;
        short st = 0;
        for (int j = 0; j < kScanPoints && s.ok; ++j) {
            const Vec2 x{0.0, 1.0 - kScanX2[j], kScanX2[j]};
            Vec2 lng{};
            XACTL(ctx, 2, x, T, lng, st);
            for (int k = 1; k <= 2; ++k) s.mixing[j] += x[k] * (std::log(x[k]) + lng[k]);
            s.ok = st == 0 && std::isfinite(s.mixing[j]);
        }
        scans_.push_back(s);
        return scans_.back();
    }

private:
    std::vector<LiquidScan> scans_;
};

// Where the liquid can split into two, the dew equations have several
// roots. The dew point is the lowest of their pressures: with
// g(x) = sum x(k) ln(x(k) / a(k)), ln P = min g, and the roots are where
// dg/dx2 = 0. Compared on the scan with the eps of the root s found (eps
// changes little with the liquid); where the scan lies lower, the root of
// that basin replaces s if its pressure is lower.
DewPass LowestDewPoint(const DewPoint& dew, const LiquidScan& scan, DewState& s) {
    if (!scan.ok) return DewPass::Done;
    double c[3];
    for (int k = 1; k <= 2; ++k) c[k] = std::log(s.a[k]) + s.lng[k];  // ln(y eps / ps)
    const double lnP = std::log(s.P);
    int best = -1;
    double gbest = lnP;
    for (int j = 0; j < kScanPoints; ++j) {
        const double g = scan.mixing[j] - (1.0 - kScanX2[j]) * c[1] - kScanX2[j] * c[2];
        if (g < gbest - 1e-9) {
            gbest = g;
            best = j;
        }
    }
    if (best < 0) return DewPass::Done;
    // The minimum of g lies between the scan's neighbours of its lowest point.
    const double lo = best > 0 ? kScanX2[best - 1] : 0.0;
    const double hi = best + 1 < kScanPoints ? kScanX2[best + 1] : 1.0;
    double rlo = 0.0, rhi = 0.0, root = 0.0;
    if (const DewPass p = dew.Residual(lo, rlo); p != DewPass::Done) return p;
    if (const DewPass p = dew.Residual(hi, rhi); p != DewPass::Done) return p;
    const DewPass p = (rlo <= 0.0 && rhi >= 0.0) ? dew.RootBetween(lo, hi, rlo, rhi, root)
                                                 : dew.RootNear(kScanX2[best], root);
    if (p == DewPass::NoRoot) return DewPass::Done;  // the root found stays
    if (p != DewPass::Done) return p;
    DewState other;
    if (const DewPass q = dew.At(root, other); q != DewPass::Done) return q;
    if (other.P < s.P) s = other;
    return DewPass::Done;
}

// The dew pressure P of the point's vapour at T by successive substitution,
// started from Raoult's law at the measured pressure. The substitution
// converges linearly, often slowly; every third pass is replaced by Aitken's
// extrapolation, and where it does not settle the dew liquid is bracketed.
// P is solved until it settles to the precision of double arithmetic, so
// that the objective is a smooth function of the parameters rather than of a
// stop rule. Where the liquid can split (scan given), the lowest root.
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
    for (int pass = 1; pass <= passes && !converged; ++pass) {
        if (const DewPass r = DewSubstitution(ctx, n, T, Pexp, y, ps, s, status);
            r != DewPass::Done)
            return Failure(r);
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
    if (!converged) {
        double root = 0.0;
        if (const DewPass r = dew.RootNear(s.x[2], root); r != DewPass::Done) return Failure(r);
        if (const DewPass r = dew.At(root, s); r != DewPass::Done) return Failure(r);
    }
    if (scan)
        if (const DewPass r = LowestDewPoint(dew, *scan, s); r != DewPass::Done) return Failure(r);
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
