// Global search: local direct searches from normally scattered starting
// points, first around the start, then around the best point found, with a
// narrowing spread.
#include <cmath>
#include <ostream>

#include "common/fortranio.h"
#include "fitting/fitcore.h"

namespace fitting {

// Approximately normal deviate: sum of twelve uniform numbers of the
// multiplicative congruential generator u = 181 u mod 32768, minus 6.
void ZNORV1(FitContext& ctx, short& count, double mean, double sd, double& z) {
    double& u = ctx.ZnorvState;
    if (count == 0) u = 123.0;
    double sum = 0.0;
    for (int k = 0; k < 12; ++k) {
        u = 181.0 * u;
        while (u > 32768.0) u -= 32768.0;
        sum += u / 32768.0;
        ++count;
    }
    z = (sum - 6.0) * sd + mean;
}

// Local direct search in scaled coordinates y = x / sigma: probes on both sides
// of each direction, parabola (or slope) step, acceptance against a moving
// threshold, next direction built from the last.
void EXTREM(FitContext& ctx, const Objective& funk, short n, Vec12& x, const Vec12& sigma,
            WorkArea& work, double eps, double eps2, short mode, double& f, short /*printLevel*/,
            short maxEvaluations, short& evaluations, short& status) {
    Vec12& y = work[1];
    Vec12& ylast = work[2];
    Vec12& v = work[3];
    Vec12& u = work[4];
    Vec12& d = work[5];
    status = 0;
    double s[3] = {0.0, std::sqrt(static_cast<double>(n)), std::sqrt(static_cast<double>(n))};
    int r = 0;
    int iterations = 0;
    const double rho = mode >= 0 ? 2.0 : -2.0;
    short counter = 0;
    // Every evaluation counts run-wide; false ends the routine.
    auto eval = [&](double& into) {
        short st = 0;
        funk(x, into, counter, st);
        ++ctx.ExtremEvaluations;
        if (st != 0) {
            status = st;
            return false;
        }
        if (ctx.ExtremEvaluations > maxEvaluations) {
            status = -2;
            return false;
        }
        return true;
    };
    auto finish = [&] { evaluations = static_cast<short>(ctx.ExtremEvaluations); };

    if (!eval(f)) return finish();
    double fa = f, fb = f, f0 = f;
    for (int i = 1; i <= n; ++i) ylast[i] = x[i] / sigma[i] - 1.0;
    for (;;) {
        double q = 0.0;
        for (int i = 1; i <= n; ++i) {
            y[i] = x[i] / sigma[i];
            v[i] = y[i] - ylast[i];
            u[i] = 0.0;
            ylast[i] = y[i];
            q += v[i] * v[i];
        }
        const double dv = std::sqrt(q);
        const double df = f - f0;
        if (iterations >= std::abs(static_cast<int>(mode))) return finish();
        if (iterations > 2 && (std::fabs(df) < eps || dv < eps2)) return finish();
        if (q < 1e-30) q = 1.0;
        f0 = f;
        ++iterations;
        int k = 1;
        for (int j = 1; j <= n; ++j) {
            if (20.0 * s[k] < dv) s[k] = dv;
            double a = -4.0;
            const double sq = std::sqrt(q);
            for (int i = 1; i <= n; ++i) {
                x[i] = (y[i] + v[i] / sq * s[k]) * sigma[i];
                d[i] = x[i] / sigma[i] - y[i];
            }
            double fp = 0.0, fm = 0.0;
            for (int i = 1; i <= n; ++i) x[i] = (y[i] + d[i]) * sigma[i];
            if (!eval(fp)) return finish();
            for (int i = 1; i <= n; ++i) x[i] = (y[i] - d[i]) * sigma[i];
            if (!eval(fm)) return finish();
            const double kappa = std::fabs(fm - 2.0 * f + fp);
            bool accepted = false;
            for (int attempt = 1; attempt <= 5 && !accepted; ++attempt) {
                double S = 0.0;
                for (int i = 1; i <= n; ++i) x[i] = y[i] * sigma[i];
                a = -0.25 * a;
                Vec12 trial{};
                for (int i = 1; i <= n; ++i) {
                    trial[i] = y[i] + a * d[i];
                    if (kappa >= 1e-30) {
                        const double step = (fp - fm) * (std::fabs(a) * d[i] / kappa) / rho;
                        trial[i] = y[i] + step;
                        S += step * step;
                    }
                }
                if (16.0 * S < s[k] * s[k]) s[k] *= 0.25;
                if (kappa <= 1e-30 || S >= 400.0 * s[k] * s[k]) {
                    for (int i = 1; i <= n; ++i) {
                        if (std::fabs(fp - fm) >= 1e-30 && std::fabs(d[i]) >= 1e-30) {
                            const double quotient = (fp - fm) / d[i];
                            const double sd = quotient < 0.0 ? -std::fabs(d[i]) : std::fabs(d[i]);
                            trial[i] = y[i] + std::fabs(a) * 10.0 * rho * sd;
                        }
                    }
                    s[k] *= 2.0;
                }
                for (int i = 1; i <= n; ++i) x[i] = trial[i] * sigma[i];
                double t = 0.0;
                if (!eval(t)) return finish();
                if ((t - fb) * rho >= 0.0) {
                    f = t;
                    if ((fa - f) * rho < 0.0) {
                        fb = (fa + f) / 2.0;
                        fa = f;
                    }
                    accepted = true;
                }
            }
            if (!accepted)
                for (int i = 1; i <= n; ++i) x[i] = y[i] * sigma[i];
            if (j == n) break;
            // Next direction from the last one; a degenerate candidate moves r on.
            double Q = 0.0;
            Vec12& w = d;
            for (int attempt = 0; attempt < n; ++attempt) {
                r = r % n + 1;
                Q = 0.0;
                for (int i = 1; i <= n; ++i) {
                    w[i] = u[i] - v[r] / q * v[i] + (i == r ? 1.0 : 0.0);
                    Q += w[i] * w[i];
                }
                if (Q >= 1e-30) break;
            }
            if (Q < 1e-30) break;
            for (int i = 1; i <= n; ++i) {
                y[i] = x[i] / sigma[i];
                v[i] = w[i];
                u[i] = w[i];
            }
            u[r] = w[r] - 1.0;
            q = Q;
            k = 2;
        }
    }
}

namespace {

void ProtocolRecord(std::ostream* out, int m, double f, double staw, double fb, short n,
                    const Vec12& x) {
    if (!out) return;
    *out << "\r\n";
    *out << " m=" << common::FormatI(m, 4) << " f=" << common::FormatE(f, 13, 6)
         << " staw=" << common::FormatE(staw, 10, 3) << " fb=" << common::FormatE(fb, 12, 5)
         << "\r\n";
    for (int i = 1; i <= n; ++i)
        *out << " u(" << common::FormatI(i, 2) << ")=" << common::FormatE(x[i], 12, 5) << " \r\n";
}

}  // namespace

// Global search: normal samples around the start point (I6) and then around
// the best point (I7), each refined by EXTREM when I5 is not 0; the spread
// shrinks with every improvement; a final EXTREM from the best point.
void OPTGLO(FitContext& ctx, const Objective& funk, short n, Vec12& x, Vec12& sigma, WorkArea& work,
            double eps, double eps2, short I4, double& f, short printLevel, short I6, short I7,
            short I5, short maxEvaluations, short& evaluations, short& status,
            std::ostream* protocol) {
    status = 0;
    double staw = 1.0;
    short zcount = 0;
    bool secondPhase = false;
    short mode = static_cast<short>(std::abs(static_cast<int>(I5)));
    if (I4 < 0) mode = static_cast<short>(-mode);
    Vec12& c = work[6];
    Vec12& z = work[7];
    c = x;
    z = x;
    short counter = 0, st = 0;
    double fb = 0.0;
    funk(x, fb, counter, st);
    if (st != 0) {
        status = st;
        return;
    }
    int m = 0;
    if (printLevel >= 2) ProtocolRecord(protocol, m, fb, staw, fb, n, x);
    if (m < I6 + I7) {
        for (;;) {
            if (mode != 0) {
                EXTREM(ctx, funk, n, z, sigma, work, eps, eps2, mode, f, printLevel, maxEvaluations,
                       evaluations, status);
                if (status < 0) return;
            }
            if (mode * (f - fb) > 0.0) {
                if (printLevel >= 3) ProtocolRecord(protocol, m, f, staw, fb, n, z);
                fb = f;
                if (m > I6)
                    for (int i = 1; i <= n; ++i) sigma[i] *= 0.9;
                x = z;
                if (I6 < m && m < I6 + I7) staw *= 0.9;
            }
            if (printLevel >= 2 && ((!secondPhase && m == I6) || m >= I6 + I7))
                ProtocolRecord(protocol, m, fb, staw, fb, n, x);
            if (m == I6) secondPhase = true;
            if (m >= I6 + I7) break;
            for (int i = 1; i <= n; ++i) ZNORV1(ctx, zcount, m < I6 ? c[i] : x[i], sigma[i], z[i]);
            funk(z, f, counter, st);
            ++m;
            if (st != 0) {
                status = st;
                return;
            }
        }
    }
    EXTREM(ctx, funk, n, x, sigma, work, eps, eps2, I4, f, printLevel, maxEvaluations, evaluations,
           status);
}

}  // namespace fitting
