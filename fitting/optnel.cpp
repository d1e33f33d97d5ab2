// Nelder-Mead simplex search.
#include <cmath>
#include <string>

#include "fitting/fitcore.h"

namespace fitting {

void OptnelSimplexSteps(short n, double a, double& p, double& q) {
    const double s2 = std::sqrt(2.0);
    const double r = std::sqrt(static_cast<double>(n) + 1.0);
    q = (r - 1.0) * a / (n * s2);
    p = (r + n - 1.0) * a / (n * s2);
}

// Nelder-Mead simplex search from the regular simplex of edge a around x.
void OPTNEL(FitContext& ctx, const Objective& funk, short n, short maxEvaluations, const Vec12& x,
            double alpha, double beta, double gamma, double tolerance, double a, double& f,
            short& passes, short& status) {
    status = 0;
    passes = 0;
    if (n < 1 || n > 12) return;
    const int nv = n + 1;
    std::array<Vec12, 14> P{};
    std::array<double, 14> F{};
    P[1] = x;
    double pp = 0.0, qq = 0.0;
    OptnelSimplexSteps(n, a, pp, qq);
    for (int j = 2; j <= nv; ++j) {
        P[j] = P[1];
        for (int i = 1; i <= n; ++i) P[j][i] = P[1][i] + (i == j - 1 ? pp : qq);
    }
    short counter = 0;
    // Evaluation on a copy, so the bounds projection does not move the simplex.
    auto eval = [&](const Vec12& point, double& into) {
        Vec12 copy = point;
        funk(copy, into, counter, status);
        if (status != 0) {
            if (status != -1) ctx.console.Report("fehler in UP funk aufgetreten");
            return false;
        }
        return true;
    };
    Vec12 c{}, r{}, e{}, k{};
    for (;;) {
        for (int j = 1; j <= nv; ++j)
            if (!eval(P[j], F[j])) return;
        ++passes;
        if (counter >= maxEvaluations) {
            ctx.console.Report("keine Konvergenz; Iteration Nr.:" + std::to_string(maxEvaluations));
            status = 0;
            return;
        }
        double fmax = 1e-30, fmin = 1e30;
        for (int j = 1; j <= nv; ++j) {
            fmax = std::max(fmax, F[j]);
            fmin = std::min(fmin, F[j]);
        }
        int h = 0;
        for (int j = 1; j <= nv && h == 0; ++j)
            if (F[j] == fmax) h = j;
        if (h == 0) {
            // Every value below the start of the maximum search: take the largest.
            h = 1;
            for (int j = 2; j <= nv; ++j)
                if (F[j] > F[h]) h = j;
        }
        f = fmin;
        for (int i = 1; i <= n; ++i) {
            double sum = 0.0;
            for (int j = 1; j <= nv; ++j)
                if (j != h) sum += P[j][i];
            c[i] = sum / n;
        }
        if (!eval(c, F[h])) return;
        const double fc = F[h];
        double sd = 0.0;
        for (int j = 1; j <= nv; ++j)
            if (j != h) sd += (F[j] - fc) * (F[j] - fc) / n;
        sd = std::sqrt(sd);
        if (sd < tolerance) return;
        r = c;
        for (int i = 1; i <= n; ++i) r[i] = c[i] + alpha * (c[i] - P[h][i]);
        if (!eval(r, F[h])) return;
        const double fr = F[h];
        int l = 0;
        for (int j = 1; j <= nv && l == 0; ++j)
            if (F[j] == fmin) l = j;
        if (l == 0) {
            l = 1;
            for (int j = 2; j <= nv; ++j)
                if (F[j] < F[l]) l = j;
        }
        if (fr <= F[l]) {
            e = c;
            for (int i = 1; i <= n; ++i) e[i] = c[i] + gamma * (r[i] - c[i]);
            if (!eval(e, F[h])) return;
            P[h] = F[h] < F[l] ? e : r;
            continue;
        }
        bool better = false;
        for (int j = 1; j <= nv; ++j)
            if (fr < F[j]) better = true;
        if (better) {
            P[h] = r;
            continue;
        }
        k = c;
        for (int i = 1; i <= n; ++i) k[i] = c[i] + beta * (P[h][i] - c[i]);
        if (!eval(k, F[h])) return;
        if (F[h] < fmax) {
            P[h] = k;
        } else {
            const Vec12 pl = P[l];
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= nv; ++j) P[j][i] = (P[j][i] + pl[i]) / 2.0;
        }
    }
}

}  // namespace fitting
