// Direct search without derivatives: pattern moves along the accumulated
// successes and coordinate probes with step lengths of their own.
#include <cmath>

#include "fitting/fitcore.h"

namespace fitting {

// Direct search: re-evaluation, pattern move along the accumulated successes,
// exploration of every coordinate with its own step, greedy combination of the
// successful coordinate moves (best first).
void OPTMIN(const Objective& funk, short n, Vec12& x, short stepMode, short maxEvaluations,
            double& tolerance, Vec12& s, short& evaluations, double& f, Vec12& d, Vec12& g,
            Vec12& p, short& status) {
    if (tolerance < 0.0 || n < 1 || n > 12) {
        ++status;
        return;
    }
    for (int i = 1; i <= n; ++i) {
        d[i] = 0.0;
        if (stepMode == 1) {
            if (std::fabs(s[i]) < 1e-29) s[i] = 0.01 * x[i];
            if (std::fabs(s[i]) < 1e-29) s[i] = 0.01;
            if (s[i] >= 1e29 || s[i] <= -1e29) {
                ++status;
                return;
            }
        } else {
            s[i] = std::fabs(x[i]) < 1e-29 ? 0.01 : 0.01 * x[i];
        }
    }
    if (tolerance < 1e-29) tolerance = 3.1622776601683794e-15;
    status = 0;
    evaluations = 0;
    bool moved = false;
    short counter = 0;
    short fstatus = 0;
    // One evaluation at x; false when the objective failed (status set).
    auto eval = [&](double& into) {
        funk(x, into, counter, fstatus);
        ++evaluations;
        if (fstatus < 0) {
            status = fstatus;
            return false;
        }
        return true;
    };

    for (;;) {
        if (!eval(f)) return;
        if (evaluations >= maxEvaluations) {
            status = 2;
            return;
        }
        double t = 0.0;
        if (moved) {
            for (int i = 1; i <= n; ++i) {
                p[i] = x[i];
                x[i] += d[i];
            }
            if (!eval(t)) return;
            if (t < f) {
                f = t;
                for (int i = 1; i <= n; ++i) {
                    p[i] = x[i];
                    x[i] += d[i];
                }
                if (!eval(t)) return;
                if (t < f) {
                    f = t;
                    for (int i = 1; i <= n; ++i) d[i] *= 2.0;
                } else {
                    for (int i = 1; i <= n; ++i) {
                        x[i] = p[i];
                        d[i] *= 0.5;
                    }
                }
            } else {
                for (int i = 1; i <= n; ++i) {
                    d[i] *= 0.2;
                    x[i] = p[i];
                }
            }
        }
        for (int i = 1; i <= n; ++i) {
            const double b = x[i];
            x[i] = b + s[i];
            p[i] = x[i];
            if (!eval(g[i])) return;
            if (g[i] < f) {
                x[i] += s[i];
                if (!eval(t)) return;
                if (t < g[i]) {
                    s[i] *= 2.0;
                    p[i] = x[i];
                    g[i] = t;
                } else {
                    s[i] *= 0.5;
                }
            } else {
                s[i] = -s[i];
                x[i] = b + s[i];
                p[i] = x[i];
                if (!eval(g[i])) return;
                if (g[i] >= f) s[i] *= 0.2;
            }
            x[i] = b;
        }
        const double f0 = f;
        for (int k = 1; k <= n; ++k) {
            int j = 1;
            for (int i = 2; i <= n; ++i)
                if (g[i] < g[j]) j = i;
            if (k == 1) {
                if (g[j] >= f) break;
                moved = true;
                x[j] = p[j];
                d[j] += s[j];
                f = g[j];
                g[j] = 1.1 * f0;
            } else {
                if (g[j] >= f0) break;
                const double b = x[j];
                x[j] = p[j];
                if (!eval(t)) return;
                if (t >= f) {
                    x[j] = b;
                    break;
                }
                d[j] += s[j];
                f = t;
                g[j] = 1.1 * f0;
            }
        }
        bool done = true;
        for (int i = 1; i <= n; ++i)
            if (std::fabs(d[i]) > tolerance || std::fabs(s[i]) > tolerance) done = false;
        if (done) {
            if (!eval(f)) return;
            status = 0;
            return;
        }
    }
}

}  // namespace fitting
