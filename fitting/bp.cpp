// Bubble pressure and vapour composition of a binary liquid at a given
// temperature (gamma-phi, with the vapour-phase correction).
#include <cmath>

#include "fitting/fitcore.h"

namespace fitting {

// Bubble pressure P (Pa) and vapour y of the liquid x at T (K).
void BP(FitContext& ctx, double T, const Vec2& x, short n, double& P, Vec2& y, short& status) {
    Vec2 ps{}, lng{}, gamma{}, eps{1.0, 1.0, 1.0};
    auto failure = [&] {
        status = 1;
        ctx.console.Report("fehler in pplv oder ln(fi) > 65");
    };
    for (int i = 1; i <= n; ++i) {
        PPLV(ctx, static_cast<short>(i), T, ps[i], status);
        if (status == 8) {
            status = 0;
            ctx.console.Report("====> dampfdruckmodell ungültig in datengrenzen <===");
        } else if (status != 0) {
            ctx.console.Report("Fehler in pplv");
            return failure();
        }
    }
    XACTL(ctx, n, x, T, lng, status);
    for (int i = 1; i <= n; ++i) {
        if (lng[i] > 65.0) {
            ctx.console.Report("aus xactl: ln(fi) > 65");
            return failure();
        }
        gamma[i] = std::exp(lng[i]);
    }
    double y1old = 1e-20;
    // Each pass only updates the vapour correction; it settles in a few passes.
    constexpr int kMaxPasses = 200;
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        if (pass > 1) {
            short st = 0;
            XEPS(ctx, n, 0, x, T, P, eps, st);
        }
        double Pn = 0.0;
        for (int i = 1; i <= n; ++i) Pn += x[i] * ps[i] * gamma[i] / eps[i];
        if (!(Pn > 0.0) || !std::isfinite(Pn)) {
            ctx.console.Report("Fehler in bp: kein Siededruck");
            return failure();
        }
        P = Pn;
        double S = 0.0;
        for (int i = 1; i <= n - 1; ++i) {
            y[i] = x[i] * ps[i] * gamma[i] / P / eps[i];
            S += y[i];
        }
        if (y[1] >= 1.0) y[1] = 1.0;
        if (y[1] <= 1e-20) y[1] = 1e-20;
        y[n] = 1.0 - S;
        if (std::fabs((y1old - y[1]) / y1old) <= static_cast<double>(1e-5f)) {
            status = 0;
            return;
        }
        y1old = y[1];
    }
    ctx.console.Report("Fehler in bp: keine Konvergenz");
    failure();
}

}  // namespace fitting
