// Bubble temperature and vapour composition of a binary liquid at a given
// pressure (gamma-phi, with the vapour-phase correction).
#include <cmath>

#include "fitting/fitcore.h"

namespace fitting {

// Bubble temperature T (K) and vapour y of the liquid x at P (Pa), by the
// secant method from the mole-fraction mean of the saturation temperatures.
void BT(FitContext& ctx, double P, const Vec2& x, short n, double& T, Vec2& y, short& status) {
    Vec2 lng{}, gamma{}, eps{1.0, 1.0, 1.0};
    double Ts = 0.0;
    for (int i = 1; i <= n; ++i) {
        PTLV(ctx, static_cast<short>(i), P, T, status);
        if (status == 8) status = 0;
        if (status != 0) {
            ctx.console.Report("Fehler in ptlv");
            status = 1;
            return;
        }
        Ts += x[i] * T;
    }
    double DT = 0.0, Fold = 0.0;
    for (int k = 1;; ++k) {
        if (k > 200) {
            status = 2;
            ctx.console.Report("max. Iterationszahl überschritten");
            return;
        }
        XACTL(ctx, n, x, Ts, lng, status);
        XEPS(ctx, n, static_cast<short>(k), x, Ts, P, eps, status);
        double F = 0.0;
        for (int i = 1; i <= n; ++i) {
            if (lng[i] > 65.0) {
                status = 3;
                ctx.console.Report("aus xactl: ln(fi) > 65");
                return;
            }
            gamma[i] = std::exp(lng[i]);
            double ps = 0.0;
            PPLV(ctx, static_cast<short>(i), Ts, ps, status);
            if (status == 8) status = 0;
            if (status != 0) {
                ctx.console.Report("Fehler in 1.pplv");
                status = 4;
                return;
            }
            F += ps * x[i] * gamma[i] / eps[i];
        }
        F = P - F;
        if (k == 1) {
            Ts = 0.99 * Ts;
            DT = -0.01 * Ts;
            Fold = F;
            continue;
        }
        if (F == Fold) {
            // A flat secant has no step; only an exact root counts as converged.
            if (F == 0.0) break;
            status = 2;
            ctx.console.Report("max. Iterationszahl überschritten");
            return;
        }
        DT = -DT * F / (F - Fold);
        if (std::fabs(DT / Ts) < 1e-4) break;
        Fold = F;
        Ts += DT;
    }
    T = Ts;
    double S = 0.0;
    for (int i = 1; i <= n - 1; ++i) {
        double ps = 0.0;
        PPLV(ctx, static_cast<short>(i), T, ps, status);
        if (status == 8) {
            status = 0;
            ctx.console.Report("====> dampfdruckmodell ungültig in datengrenzen <===");
        } else if (status != 0) {
            ctx.console.Report("Fehler in 2.pplv");
            status = 5;
            return;
        }
        y[i] = x[i] * gamma[i] * ps / P / eps[i];
        S += y[i];
    }
    y[n] = 1.0 - S;
    status = 0;
}

}  // namespace fitting
