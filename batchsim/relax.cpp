// One time step of the batch column by relaxation (position 1 = head,
// N = still): the steady component balances of all positions, one component
// at a time as a tridiagonal system, with bubble points for temperatures and
// K-values; a pseudo-transient damped form takes over when the error grows.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "batchsim/batchcore.h"
#include "batchsim/equilibrium.h"

namespace batchsim {

void RELAX(BatchContext& ctx, const std::int32_t& step) {
    auto& col = ctx.col;
    auto& w = ctx.cw.relax;
    const int N = ctx.set.PositionCount;
    const int n = ctx.mod.ComponentCount;
    const double R = ctx.set.RefluxRatio;
    const double D = ctx.set.DistillateRate;
    auto& t = col.StageTemperature;
    const auto& P = col.StagePressure;
    auto& L = col.LiquidFlow;
    auto& V = col.VapourFlow;
    const auto& H = col.LiquidHoldupRate;
    const auto& z = col.PreviousLiquidComposition;
    auto& x = col.StageLiquidComposition;
    auto& y = col.StageVapourComposition;
    auto& K = w.KValue;
    auto& ph = ctx.ph;
    auto& a = w.a;
    auto& b = w.b;
    auto& c = w.c;
    auto& d = w.d;

    TXTOUT(ctx, 3, 1, TextField("Iteration läuft! Bitte warten !", 80));
    col.Residual = 0.0;
    w.PreviousError = 0.0;
    w.Damped = false;
    col.IterationCount = 0;
    w.SinceQuestion = 0;
    w.LastIterationFailed = false;
    w.FailureText.clear();
    a.fill(0.0);
    b.fill(0.0);
    c.fill(0.0);
    d.fill(0.0);

    // Flows: reflux R*D down from the head, (R+1)*D up; the still keeps what
    // is not distilled.
    V[1] = D;
    L[1] = R * D;
    V[2] = L[1] + V[1];
    for (int k = 2; k <= N - 1; ++k) {
        L[k] = L[k - 1] + H[k];
        V[k + 1] = V[k];
    }
    L[N] = L[N - 1] - V[N] + H[N];

    if (step == 1) {
        // Start K-values: ideal, ps/P at the start temperatures; 1 at the head.
        for (int k = 1; k <= N; ++k) {
            ph.WorkTemperatureK = t[k] + kT0;
            ph.WorkTemperatureC = t[k];
            DAMPFDR(ctx);
            for (int i = 1; i <= n; ++i) {
                const double ratio = ph.WorkVapourPressure[i] / P[k];
                K[i][k] = std::isfinite(ratio) ? ratio : 0.0;
            }
        }
        for (int i = 1; i <= n; ++i) K[i][1] = 1.0;
    }
    w.Factor = 0.2;

    for (;;) {
        CheckAbort(ctx);
        ++col.IterationCount;
        ++w.SinceQuestion;
        const double f0 = w.Factor;
        if (col.IterationCount >= 3 && col.Residual > w.PreviousError) {
            w.Factor /= 2.0;
            if (w.Factor <= 1e-4) w.Factor = 0.2;
            w.Damped = true;
        }
        const double f = w.Factor;
        bool failed = false;
        auto fail = [&](const std::string& why) {
            failed = true;
            w.FailureText = why;
        };
        for (int k = 1; k <= N; ++k) {
            w.SavedT[k] = t[k];
            for (int i = 1; i <= n; ++i) {
                w.SavedX[i][k] = x.CP(i, k);
                w.SavedY[i][k] = y.CP(i, k);
                w.SavedK[i][k] = K[i][k];
            }
        }

        for (int i = 1; i <= n && !failed; ++i) {
            if (!w.Damped) {
                a[1] = 0.0;
                b[1] = -(R + K[i][1]) * D;
                c[1] = V[2] * K[i][2];
                d[1] = 0.0;
                for (int k = 2; k <= N; ++k) {
                    a[k] = L[k - 1];
                    b[k] = -(V[k] * K[i][k] + L[k]);
                    c[k] = k < N ? V[k + 1] * K[i][k + 1] : 0.0;
                    d[k] = -H[k] * z[i][k];
                }
            } else {
                // x(k) - x°(k) = f * (balance of position k at the new compositions)
                a[1] = 0.0;
                b[1] = -((R + K[i][1]) * f * V[1] + 1.0);
                c[1] = f * V[2] * K[i][2];
                d[1] = -x.CP(i, 1);
                for (int k = 2; k <= N; ++k) {
                    a[k] = f * L[k - 1];
                    b[k] = -((V[k] * K[i][k] + L[k]) * f + 1.0);
                    c[k] = k < N ? f * V[k + 1] * K[i][k + 1] : 0.0;
                    d[k] = -x.CP(i, k) - f * H[k] * z[i][k];
                }
            }
            for (int k = 2; k <= N; ++k) {
                if (b[k - 1] == 0.0) {
                    fail("Bilanzgleichungen der Komponente " + std::to_string(i) + " singulär");
                    break;
                }
                const double q = a[k] / b[k - 1];
                b[k] -= q * c[k - 1];
                d[k] -= q * d[k - 1];
            }
            if (!failed && b[N] == 0.0)
                fail("Bilanzgleichungen der Komponente " + std::to_string(i) + " singulär");
            if (failed) break;
            x.CP(i, N) = d[N] / b[N];
            for (int k = N - 1; k >= 1; --k) x.CP(i, k) = (d[k] - c[k] * x.CP(i, k + 1)) / b[k];
        }

        // Normalise every position.
        for (int k = 1; k <= N && !failed; ++k) {
            double s = 0.0;
            for (int i = 1; i <= n; ++i) s += x.CP(i, k);
            if (s == 0.0 || !std::isfinite(s)) {
                fail("Zusammensetzung an Position " + std::to_string(k) + " nicht berechenbar");
                break;
            }
            for (int i = 1; i <= n; ++i) x.CP(i, k) /= s;
        }

        // Bubble points give temperatures, vapours and K-values.
        for (int k = 1; k <= N && !failed; ++k) {
            for (int i = 1; i <= n; ++i) {
                if (x.CP(i, k) <= 0.0) x.CP(i, k) = 1e-20;
                if (col.IterationCount == 1) y.CP(i, k) = x.CP(i, k);
                ph.WorkVapourComposition[i] = y.CP(i, k);
                ph.WorkLiquidComposition[i] = x.CP(i, k);
            }
            ph.WorkTemperatureK = t[k] + kT0;
            ph.WorkPressure = P[k];
            const std::int16_t status = SIEDE(ctx);
            EndOnModelFailure(ctx, status);
            if (status < 0 || !std::isfinite(ph.WorkTemperatureC)) {
                fail((status == kEqVapourCorrection ? "Realgaskorrektur an Position "
                                                    : "Siedetemperatur an Position ") +
                     std::to_string(k) + " nicht berechenbar");
                break;
            }
            t[k] = ph.WorkTemperatureC;
            for (int i = 1; i <= n; ++i) {
                K[i][k] = ph.WorkVapourComposition[i] / x.CP(i, k);
                y.CP(i, k) = ph.WorkVapourComposition[i];
                if (!std::isfinite(K[i][k]) || !std::isfinite(y.CP(i, k)))
                    fail("K-Werte an Position " + std::to_string(k) + " nicht berechenbar");
            }
        }
        for (int i = 1; i <= n && !failed; ++i) {
            y.CP(i, 1) = x.CP(i, 1);
            K[i][1] = 1.0;
        }

        w.LastIterationFailed = failed;
        if (failed) {
            // Keep the state of the last good iteration. From it the iteration
            // would fail again, so the step ends here without a question.
            for (int k = 1; k <= N; ++k) {
                t[k] = w.SavedT[k];
                for (int i = 1; i <= n; ++i) {
                    x.CP(i, k) = w.SavedX[i][k];
                    y.CP(i, k) = w.SavedY[i][k];
                    K[i][k] = w.SavedK[i][k];
                }
            }
            w.Factor = f0;
            col.Residual = std::numeric_limits<double>::infinity();
            break;
        } else {
            // Mean balance error with the new compositions and K-values.
            w.PreviousError = col.Residual;
            double total = 0.0;
            for (int k = 1; k <= N; ++k)
                for (int i = 1; i <= n; ++i) {
                    double e;
                    if (k == 1)
                        e = V[2] * K[i][2] * x.CP(i, 2) - (R + K[i][1]) * V[1] * x.CP(i, 1);
                    else if (k < N)
                        e = H[k] * z[i][k] + L[k - 1] * x.CP(i, k - 1) +
                            V[k + 1] * K[i][k + 1] * x.CP(i, k + 1) -
                            (V[k] * K[i][k] + L[k]) * x.CP(i, k);
                    else
                        e = H[N] * z[i][N] + L[N - 1] * x.CP(i, N - 1) -
                            (V[N] * K[i][N] + L[N]) * x.CP(i, N);
                    total += std::fabs(e);
                }
            // Relative to the distillate rate, so that it means the same at any charge.
            col.Residual = total / (n * N) / D;
            if (!std::isfinite(col.Residual))
                col.Residual = std::numeric_limits<double>::infinity();
        }

        if (w.SinceQuestion >= ctx.set.MaxIterations) {
            w.SinceQuestion = 0;
            if (AskAtIterationLimit(ctx, "Fehlersumme =", 36,
                                    "maximale Iterationszahl ueberschritten !!!"))
                break;
        }
        if (col.Residual <= ctx.set.Tolerance) break;
    }
}

}  // namespace batchsim
