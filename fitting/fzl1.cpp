#include <cmath>
#include <string>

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

// Dew-pressure terms FZL107, FZL108: pressure and liquid from T and the
// measured vapour by successive substitution.
void DewTerm(FitContext& ctx, short n, short m, short d, TermVector& F, short& status,
             const char* name, const char* lnMessage, const char* convMessage,
             const char* xactlMessage, bool relative) {
    for (int i = 1; i <= m; ++i) {
        const double Pexp = ctx.dat.PointP[d][i];
        const double T = ctx.dat.PointT[d][i];
        Vec2 y{}, ps{}, x{}, lng{}, gamma{}, eps{1.0, 1.0, 1.0};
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
        double P = Pexp, Pold = Pexp;
        bool penalised = false, converged = false;
        for (int pass = 1; pass <= 10000; ++pass) {
            XACTL(ctx, n, x, T, lng, status);
            if (status != 0) {
                ctx.console.Report(xactlMessage);
                status = 0;
                penalised = true;
                break;
            }
            CopyPointParams(ctx, i);
            for (int k = 1; k <= n; ++k) {
                if (lng[k] > 70.0) {
                    ctx.console.Report(lnMessage);
                    penalised = true;
                    break;
                }
                gamma[k] = std::exp(lng[k]);
            }
            if (penalised) break;
            XEPS(ctx, n, static_cast<short>(n + 1), x, T, Pexp, eps, status);
            double S = 0.0;
            for (int k = 1; k <= n; ++k)
                if (S < 1e30 && ps[k] != 0.0 && gamma[k] != 0.0)
                    S += y[k] * eps[k] / ps[k] / gamma[k];
            if (S == 0.0) S = 0.01;
            P = 1.0 / S;
            for (int k = 1; k <= n; ++k)
                x[k] =
                    (ps[k] == 0.0 || gamma[k] == 0.0) ? 0.0 : P * y[k] * eps[k] / ps[k] / gamma[k];
            if (std::fabs(P - Pold) / P < 1e-5) {
                converged = true;
                break;
            }
            Pold = P;
        }
        if (penalised) {
            F[i] = kPenalty;
            continue;
        }
        if (!converged) ctx.console.Report(convMessage);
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
