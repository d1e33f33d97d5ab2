// The whole fit: task, scaled start, search, the check that the search
// ended at a minimum inside the bounds, and the result file.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "common/exchangelock.h"
#include "common/fortranio.h"
#include "common/liquidmodels.h"
#include "common/textfile.h"
#include "fitting/fitinternal.h"

namespace fitting {

void Console::Report(std::string_view text) {
    if (log.size() < 10000) log.emplace_back(text);
    auto seen = std::find_if(counts.begin(), counts.end(),
                             [text](const auto& c) { return c.first == text; });
    if (seen != counts.end()) {
        ++seen->second;  // shown already; counted for the summary
        return;
    }
    // Texts with numbers could be many; beyond the cap they are shown, not counted.
    if (counts.size() < 1000) counts.emplace_back(std::string(text), 1);
    if (out) {
        *out << ' ' << text << '\n';
        out->flush();
    }
    if (pauseAfterReport && in) {
        if (out) {
            *out << " Weiter mit der Eingabetaste ...";
            out->flush();
        }
        std::string line;
        // At the end of input nobody can answer: go on and never wait again.
        if (!std::getline(*in, line)) pauseAfterReport = false;
    }
}

void Console::Summary() {
    if (!out) return;
    for (const auto& [text, n] : counts)
        if (n > 1) *out << ' ' << text << " (insgesamt " << n << "-mal)\n";
    out->flush();
}

namespace {

// Watches every objective evaluation of a run: counts them, keeps the best
// point met and the first failure of the objective.
struct Tracker {
    bool have = false;
    Vec12 best{};
    double fbest = 0.0;
    long count = 0;
    short failure = 0;

    // An evaluation that counts but does not compete for the best point.
    bool Count(short status) {
        ++count;
        if (status < 0 && failure == 0) failure = status;
        return status >= 0;
    }
    void Observe(const Vec12& x, double f, short status) {
        if (!Count(status)) return;
        if (std::isfinite(f) && (!have || f < fbest)) {
            have = true;
            best = x;
            fbest = f;
        }
    }
};

// The scaled start values of the free slots, in slot order; false after
// reporting a failed scaling.
bool ScaledStart(FitContext& ctx, Vec12& vec, short& n) {
    auto& par = ctx.par;
    short status = 0;
    FITFAC(ctx, 1, par.ParamStart, status);
    if (status != 0) {
        ctx.console.Report("fehler in fitfac");
        return false;
    }
    // The optimizer's dimension is the number of slots actually gathered, after
    // the reader fixed or rotated slots.
    n = 0;
    for (int s = 1; s <= 12; ++s)
        if (par.ParamFree[s] == 1) vec[++n] = par.ParamStart[s];
    return true;
}

// Levenberg-Marquardt over the stacked residuals of all entries; false after
// reporting a task it cannot run.
bool RunLevenbergMarquardt(FitContext& ctx, short n, Vec12& vec, short maxEvaluations,
                           Tracker& tracker, short& optStatus) {
    const auto& dat = ctx.dat;
    int m = 0;
    for (int e = 1; e <= dat.ObjectiveEntryCount; ++e) {
        const int j = internal::DataSetIndex(dat, dat.ObjectiveEntryDataSet[e]);
        if (j == 0) {
            ctx.console.Report("datei unbekannt");
            return false;
        }
        m += dat.DataSetPoints[j];
    }
    if (m < n) {
        // lmdif needs at least as many residuals as free parameters.
        ctx.console.Report("Zu wenige Messpunkte für Levenberg-Marquardt");
        return false;
    }
    int nfev = 0;
    const int info = OPTLMQ(ctx, static_cast<short>(m), n, vec, maxEvaluations, nfev,
                            [&](const Vec12& x, double f, short st) { tracker.Observe(x, f, st); });
    ctx.set.EvaluationCount() = static_cast<short>(std::min(nfev, 32767));
    if (info < 0) optStatus = static_cast<short>(info);
    return true;
}

// The global search with its protocol file "gradux.prt".
void RunGlobalSearch(FitContext& ctx, const std::filesystem::path& folder, const Objective& funk,
                     short n, Vec12& vec, short maxEvaluations, double tolerance,
                     short& optStatus) {
    auto& set = ctx.set;
    Vec12 sigma{};
    for (int k = 1; k <= n; ++k) {
        sigma[k] = static_cast<double>(0.1f) * vec[k];
        if (std::fabs(sigma[k]) < static_cast<double>(1e-20f))
            sigma[k] = static_cast<double>(1e-20f);
    }
    WorkArea work{};
    // The search protocol is written whole after the search.
    std::ostringstream protocol;
    OPTGLO(ctx, funk, n, vec, sigma, work, tolerance, tolerance, set.OptimizerInts[4],
           set.ObjectiveValue(), 3, set.OptimizerInts[6], set.OptimizerInts[7],
           set.OptimizerInts[5], maxEvaluations, set.EvaluationCount(), optStatus, &protocol);
    std::error_code ec;
    if (!common::WriteFileAtomic(folder / "gradux.prt", protocol.str(), ec))
        ctx.console.Report("Fehler beim Schreiben von >gradux.prt< !\n " +
                           common::WriteFailureReason(folder / "gradux.prt", ec));
    if (optStatus == -2) optStatus = 0;  // evaluation limit, as with the other searches
}

// The optimizer of OptimizerCode from vec; false after reporting a task it
// cannot run. A failure of the objective is left in tracker and optStatus;
// the direct search leaves its last step lengths in steps.
bool RunOptimizer(FitContext& ctx, const std::filesystem::path& folder, const Objective& funk,
                  short n, Vec12& vec, Tracker& tracker, short& optStatus, Vec12& steps) {
    auto& set = ctx.set;
    short maxEvaluations = set.OptimizerInts[1];
    double tolerance = set.OptimizerReals[1];
    Vec12 w1{}, w2{}, w3{};
    double& fobj = set.ObjectiveValue();
    short& evals = set.EvaluationCount();
    switch (set.OptimizerCode) {
        case kOptRosenbrock:
            OPTROS(funk, n, vec, set.OptimizerReals[2], tolerance, maxEvaluations, fobj, evals);
            break;
        case kOptRandom:
        case kOptRandomQuasiGradient: {
            for (int k = 1; k <= 10; ++k) steps[k] = set.OptimizerReals[k + 10];
            short& m = set.OptimizerInts[2];
            if (set.OptimizerCode == kOptRandom)
                OPTSTO(funk, n, vec, steps, m, tolerance, maxEvaluations, fobj, evals);
            else
                OPTSGR(funk, n, vec, steps, m, tolerance, maxEvaluations, fobj, evals);
            break;
        }
        case kOptDirectSearch: {
            const short stepMode = set.OptimizerInts[3];
            if (stepMode == 1)
                for (int k = 1; k <= n; ++k) steps[k] = set.OptimizerReals[k + 2];
            OPTMIN(funk, n, vec, stepMode, maxEvaluations, tolerance, steps, evals, fobj, w1, w2,
                   w3, optStatus);
            break;
        }
        case kOptNelderMead:
            OPTNEL(ctx, funk, n, maxEvaluations, vec, set.OptimizerReals[4], set.OptimizerReals[5],
                   set.OptimizerReals[6], tolerance, set.OptimizerReals[3], fobj, evals, optStatus);
            break;
        case kOptLevenbergMarquardt:
            return RunLevenbergMarquardt(ctx, n, vec, maxEvaluations, tracker, optStatus);
        case kOptGlobal:
            RunGlobalSearch(ctx, folder, funk, n, vec, maxEvaluations, tolerance, optStatus);
            break;
        default:
            break;
    }
    return true;
}

// Where the scaled start leaves a measured point without a value and the
// free parameters at 0 (or their nearest bound) do not, the failure of a
// fit named by the start values to blame: each one alone with the others at
// 0, or all together where none alone is. Empty where the start is not to
// blame.
std::string StartToBlame(FitContext& ctx, short n, const Vec12& start) {
    const auto& par = ctx.par;
    const auto& dat = ctx.dat;
    short counter = 0, st = 0;
    int point = 0, set = 0;
    auto withoutValue = [&](Vec12 at) {
        double f = 0.0;
        FUNK(ctx, at, f, counter, st);
        if (st < 0 || (ctx.PenaltyPoint == 0 && f < kPenaltyOrder)) return false;
        point = ctx.PenaltyPoint;
        set = ctx.PenaltySet;
        return true;
    };
    if (n < 1 || withoutValue(Vec12{}) || !withoutValue(start)) return {};
    // The k-th element of the vector is the k-th free slot; its block is
    // the one read into that slot.
    std::vector<int> blamed, all;
    int k = 0, firstPoint = point, firstSet = set;
    for (int s = 1; s <= 12 && k < n; ++s) {
        if (par.ParamFree[s] != 1) continue;
        ++k;
        int block = 0;
        for (int b = 1; b <= 12; ++b)
            if (ctx.SlotOfBlock[b] == s) block = b;
        all.push_back(block);
        Vec12 alone{};
        alone[k] = start[k];
        if (withoutValue(alone)) {
            blamed.push_back(block);
            if (blamed.size() == 1) firstPoint = point, firstSet = set;
        }
    }
    if (blamed.empty()) blamed = all;
    std::string text = blamed.size() == 1 ? "Anpassung fehlgeschlagen: mit dem Startwert "
                                          : "Anpassung fehlgeschlagen: mit den Startwerten ";
    for (std::size_t j = 0; j < blamed.size(); ++j) {
        const int b = blamed[j];
        char one[120];
        // Block b's start stands on line 4 b - 2.
        std::snprintf(one, sizeof one, "%s%.7G von Parameter %d (Zeile %d)",
                      j == 0 ? "" : (j + 1 == blamed.size() ? " und " : ", "),
                      par.ParamInitial[ctx.SlotOfBlock[b]], b, 4 * b - 2);
        text += one;
    }
    char tail[200];
    std::snprintf(tail, sizeof tail,
                  " in >%s< ist Messpunkt %d nicht berechenbar (T = %.2f K, p = %.3f kPa); "
                  "die Suche fand keinen Punkt, an dem jeder Messpunkt einen Wert hat",
                  ctx.TaskFileName.c_str(), firstPoint,
                  static_cast<double>(dat.PointT[firstSet][firstPoint]),
                  static_cast<double>(dat.PointP[firstSet][firstPoint]) / 1000.0);
    return text + tail;
}

// The objective at x once more, so that ModelParams belong to it; false after
// reporting an evaluation that failed or that carries a point's penalty, the
// latter by the start values where blame() names them.
bool FinalEvaluation(FitContext& ctx, Vec12& x, double& f,
                     const std::function<std::string()>& blame) {
    const auto& dat = ctx.dat;
    short counter = 0, st = 0;
    f = 0.0;
    FUNK(ctx, x, f, counter, st);
    if (st < 0) {
        ctx.console.Report("Optimierung abgebrochen, Status: " + std::to_string(st));
        return false;
    }
    if (ctx.PenaltyPoint != 0 || !(f < kPenaltyOrder)) {
        if (const std::string text = blame(); !text.empty()) {
            ctx.console.Report(text);
            return false;
        }
    }
    if (ctx.PenaltyPoint != 0) {
        // Even the best parameters leave a point without a value: no fit.
        const int d = ctx.PenaltySet, i = ctx.PenaltyPoint;
        char text[160];
        std::snprintf(text, sizeof text,
                      "Anpassung fehlgeschlagen: Messpunkt %d nicht berechenbar "
                      "(T = %.2f K, p = %.3f kPa)",
                      i, static_cast<double>(dat.PointT[d][i]),
                      static_cast<double>(dat.PointP[d][i]) / 1000.0);
        ctx.console.Report(text);
        return false;
    }
    if (!(f < kPenaltyOrder)) {
        // Penalty-sized without one point to blame: still no fit.
        char text[160];
        std::snprintf(text, sizeof text,
                      "Anpassung fehlgeschlagen: Zielfunktion %.4E in der Größenordnung der Strafe",
                      f);
        ctx.console.Report(text);
        return false;
    }
    return true;
}

// The measured points of all entries of the objective.
int MeasuredPoints(const FitContext& ctx) {
    int m = 0;
    for (int e = 1; e <= ctx.dat.ObjectiveEntryCount; ++e)
        if (const int j = internal::DataSetIndex(ctx.dat, ctx.dat.ObjectiveEntryDataSet[e]))
            m += ctx.dat.DataSetPoints[j];
    return m;
}

// The least fall of the objective from f that says something: the m
// measured values are 32-bit reals, and their rounding (eps) moves a sum of m
// squared deviations by some 2 eps sqrt(m f) + m eps^2; a fall within that,
// or in the sixth digit of f, does not.
double SignificantFall(const FitContext& ctx, double f) {
    const double eps = std::numeric_limits<float>::epsilon();
    const double m = MeasuredPoints(ctx);
    return std::max(1e-6 * f, 2.0 * eps * std::sqrt(m * f) + m * eps * eps);
}

// Whether the objective still falls at x (value f): a step along its negative
// gradient, projected onto the bounds, that lowers it by more than its
// precision. The lowest value found goes to lower, its point (projected onto
// the bounds) to xlower.
bool ObjectiveStillFalls(FitContext& ctx, const Objective& funk, short n, const Vec12& x, double f,
                         Vec12& xlower, double& lower) {
    const double significant = SignificantFall(ctx, f);
    short counter = 0, st = 0;
    auto eval = [&](Vec12& at, double& value) {
        funk(at, value, counter, st);
        return st >= 0 && std::isfinite(value);
    };
    // Central differences; a step beyond a bound evaluates the bound.
    Vec12 g{}, dir{};
    double norm = 0.0;
    for (int k = 1; k <= n; ++k) {
        const double h = 1e-5 * std::max(std::fabs(x[k]), 0.1);
        Vec12 up = x, down = x;
        up[k] += h;
        down[k] -= h;
        double fu = 0.0, fd = 0.0;
        if (!eval(up, fu) || !eval(down, fd)) return false;
        g[k] = (fu - fd) / (2.0 * h);
        norm += g[k] * g[k];
    }
    norm = std::sqrt(norm);
    if (!(norm > 0.0)) return false;
    for (int k = 1; k <= n; ++k) dir[k] = -g[k] / norm;
    lower = f;
    // Steps from the size of the coordinates down to their sixth digit.
    double scale = 0.0;
    for (int k = 1; k <= n; ++k) scale = std::max(scale, std::fabs(x[k]));
    scale = std::max(scale, 0.1);
    for (double t = scale; t >= 1e-7 * scale; t *= 0.1) {
        Vec12 at = x;
        for (int k = 1; k <= n; ++k) at[k] += t * dir[k];
        double value = 0.0;
        if (!eval(at, value) || !(value < lower)) continue;
        lower = value;
        xlower = at;
    }
    return f - lower > significant;
}

// Steps of every free coordinate of x (value f) on its own, both ways: the
// search's last step length s(k) and 1e-4 of the coordinate's size. The
// lowest value found goes to lower, its point (projected onto the bounds) to
// xlower; true where it lies below f by more than the objective's
// precision. False also where an evaluation failed.
bool CoordinateStepLowers(FitContext& ctx, const Objective& funk, short n, const Vec12& x, double f,
                          const Vec12& s, Vec12& xlower, double& lower) {
    const double significant = SignificantFall(ctx, f);
    short counter = 0, st = 0;
    lower = f;
    for (int k = 1; k <= n; ++k) {
        const double h[2] = {std::fabs(s[k]), 1e-4 * std::max(std::fabs(x[k]), 0.1)};
        for (int j = 0; j < 2; ++j) {
            if (!(h[j] > 0.0) || (j == 1 && h[1] == h[0])) continue;
            for (const double sign : {1.0, -1.0}) {
                Vec12 at = x;
                at[k] += sign * h[j];
                double value = 0.0;
                funk(at, value, counter, st);
                if (st < 0) return false;
                if (std::isfinite(value) && value < lower) {
                    lower = value;
                    xlower = at;
                }
            }
        }
    }
    return f - lower > significant;
}

// A short simplex search from x (value f), its first edges 1e-3 of each
// coordinate's size: where the objective jumps at x (the dew roots change
// there), single coordinates may all rise while a combined step falls. The
// lowest value found goes to lower, its point to xlower; true where it lies
// below f by more than the objective's precision. False also where an
// evaluation failed.
bool SimplexStepLowers(FitContext& ctx, const Objective& funk, short n, const Vec12& x, double f,
                       Vec12& xlower, double& lower) {
    const double significant = SignificantFall(ctx, f);
    short counter = 0, st = 0;
    bool failed = false;
    auto eval = [&](Vec12 at) {
        double value = 0.0;
        funk(at, value, counter, st);
        failed = failed || st < 0;
        return std::isfinite(value) ? value : std::numeric_limits<double>::infinity();
    };
    std::array<Vec12, 13> v{};
    std::array<double, 13> F{};
    v[0] = x;
    F[0] = f;
    for (int k = 1; k <= n; ++k) {
        v[k] = x;
        v[k][k] += 1e-3 * std::max(std::fabs(x[k]), 0.1);
        F[k] = eval(v[k]);
    }
    for (int used = n; used < 20 + 10 * n && !failed;) {
        int best = 0, worst = 0, second = 0;
        for (int j = 1; j <= n; ++j) {
            if (F[j] < F[best]) best = j;
            if (F[j] > F[worst]) worst = j;
        }
        second = best;
        for (int j = 0; j <= n; ++j)
            if (j != worst && F[j] > F[second]) second = j;
        Vec12 c{};
        for (int j = 0; j <= n; ++j)
            if (j != worst)
                for (int k = 1; k <= n; ++k) c[k] += v[j][k] / n;
        auto along = [&](double m) {
            Vec12 at = c;
            for (int k = 1; k <= n; ++k) at[k] += m * (v[worst][k] - c[k]);
            return at;
        };
        const Vec12 r = along(-1.0);
        const double fr = eval(r);
        ++used;
        if (fr < F[best]) {
            const Vec12 e = along(-2.0);
            const double fe = eval(e);
            ++used;
            v[worst] = fe < fr ? e : r;
            F[worst] = std::min(fe, fr);
        } else if (fr < F[second]) {
            v[worst] = r;
            F[worst] = fr;
        } else {
            const Vec12 in = along(0.5);
            const double fin = eval(in);
            ++used;
            if (fin < F[worst]) {
                v[worst] = in;
                F[worst] = fin;
            } else {
                for (int j = 0; j <= n; ++j) {
                    if (j == best) continue;
                    for (int k = 1; k <= n; ++k)
                        v[j][k] = v[best][k] + 0.5 * (v[j][k] - v[best][k]);
                    F[j] = eval(v[j]);
                    ++used;
                }
            }
        }
    }
    if (failed) return false;
    lower = f;
    for (int j = 1; j <= n; ++j)
        if (F[j] < lower) {
            lower = F[j];
            xlower = v[j];
        }
    return f - lower > significant;
}

// Solves (H + shift D) d = -g for the k coordinates in use, D the diagonal of
// H, by a Cholesky factor of the matrix scaled to a unit diagonal; false
// where that matrix is not positive definite.
bool CholeskyStep(int k, const double (&H)[12][12], const double (&g)[12], double shift,
                  double (&d)[12]) {
    double L[12][12] = {}, D[12], z[12];
    for (int i = 0; i < k; ++i) {
        if (!(H[i][i] > 0.0)) return false;
        D[i] = std::sqrt(H[i][i]);
    }
    for (int i = 0; i < k; ++i) {
        for (int j = 0; j <= i; ++j) {
            double sum = H[i][j] / (D[i] * D[j]) + (i == j ? shift : 0.0);
            for (int l = 0; l < j; ++l) sum -= L[i][l] * L[j][l];
            if (i == j) {
                if (!(sum > 0.0)) return false;
                L[i][i] = std::sqrt(sum);
            } else {
                L[i][j] = sum / L[j][j];
            }
        }
    }
    for (int i = 0; i < k; ++i) {
        double sum = -g[i] / D[i];
        for (int l = 0; l < i; ++l) sum -= L[i][l] * z[l];
        z[i] = sum / L[i][i];
    }
    for (int i = k - 1; i >= 0; --i) {
        double sum = z[i];
        for (int l = i + 1; l < k; ++l) sum -= L[l][i] * d[l];
        d[i] = sum / L[i][i];
    }
    for (int i = 0; i < k; ++i) d[i] /= D[i];
    return true;
}

// How the objective looks at x (value f) to its quadratic model: the
// gradient and the Hessian by differences, a coordinate whose probes meet a
// bound held where it is, the step to the model's minimum (shifted towards
// the gradient where the Hessian is not positive definite) tried and
// halved while it does not lower the objective. falls: a step lowered it by
// more than its precision; the lowest value found goes to lower, its point
// to xlower. minimum: nothing held, the Hessian positive definite, and its
// step would lower the objective by no more than its precision, nor did it.
struct QuadraticLook {
    bool falls = false;
    bool minimum = false;
};

QuadraticLook LookAtQuadraticModel(FitContext& ctx, const Objective& funk, short n, const Vec12& x,
                                   double f, Vec12& xlower, double& lower) {
    QuadraticLook look;
    const double significant = SignificantFall(ctx, f);
    short counter = 0, st = 0;
    bool failed = false;
    auto eval = [&](Vec12& at) {
        double value = 0.0;
        funk(at, value, counter, st);
        failed = failed || st < 0 || !std::isfinite(value);
        return value;
    };
    int use[12], k = 0;
    double h[13] = {}, fu[13] = {}, fd[13] = {};
    bool held = false;
    for (int i = 1; i <= n; ++i) {
        h[i] = 1e-4 * std::max(std::fabs(x[i]), 0.1);
        Vec12 up = x, down = x;
        up[i] += h[i];
        down[i] -= h[i];
        fu[i] = eval(up);
        fd[i] = eval(down);
        // The objective writes back the point projected onto the bounds
        // (and rescaled, which may change its last digits).
        if (!(std::fabs(up[i] - x[i] - h[i]) <= 1e-6 * h[i]) ||
            !(std::fabs(down[i] - x[i] + h[i]) <= 1e-6 * h[i])) {
            held = true;
            continue;
        }
        use[k++] = i;
    }
    if (failed || k == 0) return look;
    double H[12][12] = {}, g[12] = {}, d[12] = {};
    for (int a = 0; a < k; ++a) {
        const int i = use[a];
        g[a] = (fu[i] - fd[i]) / (2.0 * h[i]);
        H[a][a] = (fu[i] - 2.0 * f + fd[i]) / (h[i] * h[i]);
        for (int b = 0; b < a; ++b) {
            const int j = use[b];
            Vec12 both = x;
            both[i] += h[i];
            both[j] += h[j];
            H[a][b] = H[b][a] = (eval(both) - fu[i] - fu[j] + f) / (h[i] * h[j]);
        }
    }
    if (failed) return look;
    const bool definite = CholeskyStep(k, H, g, 0.0, d);
    bool solved = definite;
    for (double shift = 1e-10; !solved && shift <= 1e10; shift *= 100.0)
        solved = CholeskyStep(k, H, g, shift, d);
    if (!solved) return look;
    // The model's fall along the step: -(g d + d H d / 2).
    double predicted = 0.0;
    for (int a = 0; a < k; ++a) {
        double Hd = 0.0;
        for (int b = 0; b < k; ++b) Hd += H[a][b] * d[b];
        predicted -= g[a] * d[a] + 0.5 * d[a] * Hd;
    }
    lower = f;
    for (double t = 1.0; t >= 1.0 / 64.0; t *= 0.5) {
        Vec12 at = x;
        for (int a = 0; a < k; ++a) at[use[a]] += t * d[a];
        const double value = eval(at);
        if (failed) return look;
        if (value < lower) {
            lower = value;
            xlower = at;
            break;
        }
    }
    look.falls = f - lower > significant;
    look.minimum = !held && definite && predicted <= significant && !look.falls;
    return look;
}

// Whether a fitted value lies on a bound: scaling there and back, and a
// search closing in on the bound, leave it a few ulps away.
bool OnBound(double value, double bound) {
    return std::fabs(value - bound) <= 1e-12 * (bound != 0.0 ? std::fabs(bound) : 1.0);
}

// The parameter blocks (1..12) whose free slot ended on a bound: -b on its
// lower, +b on its upper bound. A slot whose bounds coincide is held there
// on purpose and not listed.
std::vector<int> BlocksOnBounds(const FitContext& ctx) {
    const auto& par = ctx.par;
    std::vector<int> blocks;
    for (int b = 1; b <= 12; ++b) {
        const int s = ctx.SlotOfBlock[b];
        if (s < 1 || par.ParamFree[s] != 1 || !(par.ParamLower[s] < par.ParamUpper[s])) continue;
        if (OnBound(par.ModelParams[s], par.ParamLower[s]))
            blocks.push_back(-b);
        else if (OnBound(par.ModelParams[s], par.ParamUpper[s]))
            blocks.push_back(b);
    }
    return blocks;
}

// The warnings of a fit that has a result: no minimum where the search
// ended (at fSearch), stopped by its limit of evaluations or with the
// objective still falling; parameters on a bound.
void ReportEnd(FitContext& ctx, const FitResult& r, double fSearch, short limit) {
    char text[240];
    if (r.stillFalls && r.atLimit) {
        const int at =
            std::snprintf(text, sizeof text,
                          "Noch kein Minimum der Zielfunktion erreicht: die Suche endete "
                          "an ihrer Grenze von %d Auswertungen bei %.7E; ",
                          limit, fSearch);
        if (r.lowerByStep)
            std::snprintf(text + at, sizeof text - at,
                          "Schritte nahe ihrem Ende senken sie auf %.7E", r.lowerObjective);
        else if (r.lowerFound)
            std::snprintf(text + at, sizeof text - at,
                          "ein Schritt zum Minimum ihrer quadratischen Näherung senkt sie auf "
                          "%.7E",
                          r.lowerObjective);
        else
            std::snprintf(text + at, sizeof text - at, "ein Minimum ist dort nicht nachgewiesen");
        ctx.console.Report(text);
    } else if (r.stillFalls && r.lowerByStep) {
        std::snprintf(text, sizeof text,
                      "Noch kein Minimum der Zielfunktion erreicht: Schritte nahe dem Ende der "
                      "Suche senken sie von %.7E auf %.7E",
                      fSearch, r.lowerObjective);
        ctx.console.Report(text);
    } else if (r.stillFalls) {
        std::snprintf(text, sizeof text,
                      "Noch kein Minimum der Zielfunktion erreicht: entlang ihres Gradienten "
                      "fällt sie von %.7E auf %.7E",
                      fSearch, r.lowerObjective);
        ctx.console.Report(text);
    }
    for (const int b : r.onBound) {
        const int block = std::abs(b);
        const int s = ctx.SlotOfBlock[block];
        const double value = b < 0 ? ctx.par.ParamLower[s] : ctx.par.ParamUpper[s];
        // Block b's bounds stand on lines 4 b - 1 and 4 b.
        std::snprintf(text, sizeof text,
                      "Parameter %d endet auf seiner %s %.7G (Zeile %d in >%s<): das "
                      "Minimum kann außerhalb der Grenzen liegen",
                      block, b < 0 ? "Untergrenze" : "Obergrenze", value,
                      b < 0 ? 4 * block - 1 : 4 * block, ctx.TaskFileName.c_str());
        ctx.console.Report(text);
    }
}

// The fitted values in the arrangement of the workbench's table: record n of
// "from_fit.dat" carries the final value of input block n.
void FillResultTable(const FitContext& ctx, FitResult& result) {
    const auto& mp = ctx.par.ModelParams;
    auto& t = result.table;
    const bool rk = ctx.set.GEModelCode == common::kRedlichKister;
    t[1][1][2] = mp[1];
    t[2][1][2] = rk ? mp[4] : mp[3];
    t[3][1][2] = rk ? mp[5] : mp[4];
    t[4][1][2] = mp[8];
    t[5][1][2] = mp[9];
    t[6][1][2] = mp[10];
    t[1][2][1] = mp[7];
    t[2][2][1] = mp[2];
    t[3][2][1] = rk ? mp[3] : mp[5];
    t[4][2][1] = mp[6];
    t[5][2][1] = mp[11];
    t[6][2][1] = mp[12];
}

}  // namespace

FitResult RunFit(FitContext& ctx, const std::filesystem::path& folder) {
    FitResult result;
    auto& set = ctx.set;
    Vec12 vec{};
    short n = 0;
    if (!ScaledStart(ctx, vec, n)) return result;
    const Vec12 start = vec;

    Tracker tracker;
    const Objective funk = [&](Vec12& x, double& f, short& counter, short& st) {
        FUNK(ctx, x, f, counter, st);
        tracker.Observe(x, f, st);
    };
    short optStatus = 0;
    Vec12 steps{};
    if (!RunOptimizer(ctx, folder, funk, n, vec, tracker, optStatus, steps)) return result;
    if (set.OptimizerCode != kOptDirectSearch) steps = Vec12{};
    if (tracker.failure < 0 || optStatus < 0) {
        const short shown = tracker.failure < 0 ? tracker.failure : optStatus;
        ctx.console.Report("Optimierung abgebrochen, Status: " + std::to_string(shown));
        return result;
    }
    // OPTMIN says when its limit stopped it; the other searches stop there.
    const short limit = set.OptimizerInts[1];
    result.atLimit =
        set.OptimizerCode == kOptDirectSearch ? optStatus == 2 : tracker.count >= limit;

    // Where the search ended, the objective must no longer fall. Its probes
    // count as evaluations; a point of theirs is the result only where the
    // objective fell significantly.
    const Objective probe = [&](Vec12& x, double& f, short& counter, short& st) {
        FUNK(ctx, x, f, counter, st);
        tracker.Count(st);
    };
    // A step near the search's end that lowers the objective, at a kink of
    // it where the search's steps shrank away, shows no minimum there: the
    // direct search goes on from the step's point while evaluations remain.
    Vec12 xstep{};
    double fstep = 0.0;
    bool stepLowers = false;
    while (n > 0 && tracker.have) {
        stepLowers =
            CoordinateStepLowers(ctx, probe, n, tracker.best, tracker.fbest, steps, xstep, fstep) ||
            (tracker.failure == 0 &&
             SimplexStepLowers(ctx, probe, n, tracker.best, tracker.fbest, xstep, fstep));
        // Only the direct search is taken up again.
        if (!stepLowers || tracker.count >= limit || tracker.failure < 0 ||
            set.OptimizerCode != kOptDirectSearch)
            break;
        vec = xstep;
        double tolerance = set.OptimizerReals[1];
        const auto left = static_cast<short>(std::min<long>(limit - tracker.count, 32767));
        Vec12 w1{}, w2{}, w3{};
        steps = Vec12{};
        OPTMIN(funk, n, vec, 0, left, tolerance, steps, set.EvaluationCount(), set.ObjectiveValue(),
               w1, w2, w3, optStatus);
        if (optStatus < 0) break;
        result.atLimit = optStatus == 2;
    }
    if (tracker.failure < 0 || optStatus < 0) {
        const short shown = tracker.failure < 0 ? tracker.failure : optStatus;
        ctx.console.Report("Optimierung abgebrochen, Status: " + std::to_string(shown));
        return result;
    }
    Vec12 xf = tracker.have ? tracker.best : vec;
    const double fSearch = tracker.fbest;
    if (stepLowers) {
        // No minimum, and the step's point is the result.
        result.atLimit = result.atLimit || tracker.count >= limit;
        result.stillFalls = true;
        result.lowerFound = true;
        result.lowerByStep = true;
        result.lowerObjective = fstep;
        xf = xstep;
    } else if (n > 0 && tracker.have) {
        Vec12 xlower{};
        result.stillFalls =
            ObjectiveStillFalls(ctx, probe, n, xf, fSearch, xlower, result.lowerObjective);
        if (result.stillFalls) xf = xlower;
        // A search its limit stopped has found a minimum only where the
        // objective's quadratic model shows one.
        if (result.atLimit && tracker.failure == 0) {
            const double from = result.stillFalls ? result.lowerObjective : fSearch;
            double lower = from;
            const QuadraticLook look = LookAtQuadraticModel(ctx, probe, n, xf, from, xlower, lower);
            if (look.falls) {
                xf = xlower;
                result.lowerObjective = lower;
            }
            result.lowerFound = result.stillFalls || look.falls;
            result.stillFalls = result.stillFalls || look.falls || !look.minimum;
        }
        if (tracker.failure < 0) {
            ctx.console.Report("Optimierung abgebrochen, Status: " +
                               std::to_string(tracker.failure));
            return result;
        }
    }
    // The result is the best point met, evaluated once more, so ModelParams,
    // the objective and the count belong to it.
    double f = 0.0;
    ++tracker.count;
    if (!FinalEvaluation(ctx, xf, f, [&] { return StartToBlame(ctx, n, start); })) return result;
    set.ObjectiveValue() = f;
    set.EvaluationCount() = static_cast<short>(std::min<long>(tracker.count, 32767));
    result.onBound = BlocksOnBounds(ctx);
    ReportEnd(ctx, result, fSearch, limit);
    FillResultTable(ctx, result);
    result.ok = true;
    return result;
}

std::string FromFitText(const FitContext& ctx, const FitResult& r) {
    std::string out;
    const auto& t = r.table;
    for (int k = 1; k <= 9; k += 2) {
        for (const double v : {t[k][1][2], t[k + 1][1][2], t[k][2][1], t[k + 1][2][1]})
            out += common::FormatExchangeE(v, 14, 7) + "\r\n";
    }
    out += common::FormatI(ctx.set.EvaluationCount(), 6) + "\r\n";
    out += common::FormatExchangeE(ctx.set.ObjectiveValue(), 14, 7) + "\r\n";
    // How the fit ended, after the records a reader of 22 takes: 1 when no
    // minimum was reached (the objective still falls, or the search stopped
    // at its limit without the end check showing a minimum), else 0; the
    // number of parameters on a bound and each one's block, negative on the
    // lower bound.
    out += common::FormatI(r.stillFalls ? 1 : 0, 6) + "\r\n";
    out += common::FormatI(static_cast<long>(r.onBound.size()), 6) + "\r\n";
    for (const int b : r.onBound) out += common::FormatI(b, 6) + "\r\n";
    return out;
}

bool WriteFromFit(FitContext& ctx, const std::filesystem::path& folder, const FitResult& r) {
    const std::filesystem::path file = folder / "from_fit.dat";
    std::error_code ec;
    if (common::WriteFileAtomic(file, FromFitText(ctx, r), ec)) return true;
    // Causes that stop the file from being created; the rest fail on writing
    // (full disk) or on putting the file in place.
    const int e = ec.value();
    const bool opening = e == EACCES || e == EPERM || e == EROFS || e == ENOENT || e == ENOTDIR ||
                         e == EEXIST || e == ENAMETOOLONG || e == EMFILE || e == ENFILE ||
                         e == ELOOP || ec == common::ReadOnlyTreeError();
    ctx.console.Report(std::string(opening ? "Fehler beim Öffnen von >from_fit.dat< !"
                                           : "Fehler beim Schreiben von >from_fit.dat< !") +
                       "\n " + common::WriteFailureReason(file, ec));
    return false;
}

int GRADUX(FitContext& ctx, const std::filesystem::path& folder) {
    int code = 1;
    // The folder's exchange files are this run's, or it does not start: the
    // task and result of another run stay as they are.
    common::ExchangeLock exchange;
    if (std::string busy; !exchange.TakeForRun(folder, "GRADUX", busy)) {
        ctx.console.Report(busy);
        ctx.console.Summary();
        return 1;
    }
    // A result of an earlier run must not look like this run's result, nor
    // may the temporary file of a run killed while it wrote outlive it.
    common::RemoveFileNoCase(folder, "from_fit.dat");
    common::RemoveAbandonedTemporaries(folder / "from_fit.dat");
    if (FGETJB(ctx, folder) == 0) {
        const FitResult r = RunFit(ctx, folder);
        if (r.ok && WriteFromFit(ctx, folder, r)) code = r.stillFalls || !r.onBound.empty() ? 2 : 0;
    }
    ctx.console.Summary();
    return code;
}

}  // namespace fitting
