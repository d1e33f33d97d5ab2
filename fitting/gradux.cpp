#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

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

    void Observe(const Vec12& x, double f, short status) {
        ++count;
        if (status < 0) {
            if (failure == 0) failure = status;
            return;
        }
        if (std::isfinite(f) && (!have || f < fbest)) {
            have = true;
            best = x;
            fbest = f;
        }
    }
};

}  // namespace

FitResult RunFit(FitContext& ctx, const std::filesystem::path& folder) {
    FitResult result;
    auto& set = ctx.set;
    auto& par = ctx.par;
    auto& dat = ctx.dat;

    short status = 0;
    FITFAC(ctx, 1, par.ParamStart, status);
    if (status != 0) {
        ctx.console.Report("fehler in fitfac");
        return result;
    }
    // The optimizer's dimension is the number of slots actually gathered, after
    // the reader fixed or rotated slots.
    Vec12 vec{};
    short n = 0;
    for (int s = 1; s <= 12; ++s)
        if (par.ParamFree[s] == 1) vec[++n] = par.ParamStart[s];
    short maxEvaluations = set.OptimizerInts[1];
    double tolerance = set.OptimizerReals[1];

    Tracker tracker;
    const Objective funk = [&](Vec12& x, double& f, short& counter, short& st) {
        FUNK(ctx, x, f, counter, st);
        tracker.Observe(x, f, st);
    };
    short optStatus = 0;
    Vec12 w1{}, w2{}, w3{}, steps{};
    double& fobj = set.ObjectiveValue();
    short& evals = set.EvaluationCount();
    switch (set.OptimizerCode) {
        case 1:
            OPTROS(funk, n, vec, set.OptimizerReals[2], tolerance, maxEvaluations, fobj, evals);
            break;
        case 2:
        case 3: {
            for (int k = 1; k <= 10; ++k) steps[k] = set.OptimizerReals[k + 10];
            short& m = set.OptimizerInts[2];
            if (set.OptimizerCode == 2)
                OPTSTO(funk, n, vec, steps, m, tolerance, maxEvaluations, fobj, evals);
            else
                OPTSGR(funk, n, vec, steps, m, tolerance, maxEvaluations, fobj, evals);
            break;
        }
        case 4: {
            const short stepMode = set.OptimizerInts[3];
            if (stepMode == 1)
                for (int k = 1; k <= n; ++k) steps[k] = set.OptimizerReals[k + 2];
            OPTMIN(funk, n, vec, stepMode, maxEvaluations, tolerance, steps, evals, fobj, w1, w2,
                   w3, optStatus);
            break;
        }
        case 5:
            OPTNEL(ctx, funk, n, maxEvaluations, vec, set.OptimizerReals[4], set.OptimizerReals[5],
                   set.OptimizerReals[6], tolerance, set.OptimizerReals[3], fobj, evals, optStatus);
            break;
        case 6: {
            int m = 0;
            for (int e = 1; e <= dat.ObjectiveEntryCount; ++e) {
                const int j = internal::DataSetIndex(dat, dat.ObjectiveEntryDataSet[e]);
                if (j == 0) {
                    ctx.console.Report("datei unbekannt");
                    return result;
                }
                m += dat.DataSetPoints[j];
            }
            if (m < n) {
                // lmdif needs at least as many residuals as free parameters.
                ctx.console.Report("Zu wenige Messpunkte für Levenberg-Marquardt");
                return result;
            }
            int nfev = 0;
            const int info =
                OPTLMQ(ctx, static_cast<short>(m), n, vec, maxEvaluations, nfev,
                       [&](const Vec12& x, double f, short st) { tracker.Observe(x, f, st); });
            evals = static_cast<short>(std::min(nfev, 32767));
            if (info < 0) optStatus = static_cast<short>(info);
            break;
        }
        case 7: {
            Vec12 sigma{};
            for (int k = 1; k <= n; ++k) {
                sigma[k] = static_cast<double>(0.1f) * vec[k];
                if (std::fabs(sigma[k]) < static_cast<double>(1e-20f))
                    sigma[k] = static_cast<double>(1e-20f);
            }
            WorkArea work{};
            // The search protocol is written whole after the search.
            std::ostringstream protocol;
            OPTGLO(ctx, funk, n, vec, sigma, work, tolerance, tolerance, set.OptimizerInts[4], fobj,
                   3, set.OptimizerInts[6], set.OptimizerInts[7], set.OptimizerInts[5],
                   maxEvaluations, evals, optStatus, &protocol);
            std::error_code ec;
            if (!common::WriteFileAtomic(folder / "gradux.prt", protocol.str(), ec))
                ctx.console.Report("Fehler beim Schreiben von >gradux.prt< !\n " +
                                   common::WriteFailureReason(folder / "gradux.prt", ec));
            if (optStatus == -2) optStatus = 0;  // evaluation limit, as with the other searches
            break;
        }
        default:
            break;
    }
    if (tracker.failure < 0 || optStatus < 0) {
        const short shown = tracker.failure < 0 ? tracker.failure : optStatus;
        ctx.console.Report("Optimierung abgebrochen, Status: " + std::to_string(shown));
        return result;
    }

    // The result is the best point met, evaluated once more, so ModelParams,
    // the objective and the count belong to it.
    Vec12 xf = tracker.have ? tracker.best : vec;
    short counter = 0, st = 0;
    double f = 0.0;
    FUNK(ctx, xf, f, counter, st);
    ++tracker.count;
    if (st < 0) {
        ctx.console.Report("Optimierung abgebrochen, Status: " + std::to_string(st));
        return result;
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
        return result;
    }
    if (!(f < kPenaltyOrder)) {
        // Penalty-sized without one point to blame: still no fit.
        char text[160];
        std::snprintf(text, sizeof text,
                      "Anpassung fehlgeschlagen: Zielfunktion %.4E in der Größenordnung der Strafe",
                      f);
        ctx.console.Report(text);
        return result;
    }
    set.ObjectiveValue() = f;
    set.EvaluationCount() = static_cast<short>(std::min<long>(tracker.count, 32767));

    const auto& mp = par.ModelParams;
    auto& t = result.table;
    const bool rk = set.GEModelCode == common::kRedlichKister;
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
    // A result of an earlier run must not look like this run's result, nor
    // may the temporary file of a run killed while it wrote outlive it.
    common::RemoveFileNoCase(folder, "from_fit.dat");
    common::RemoveAbandonedTemporaries(folder / "from_fit.dat");
    if (FGETJB(ctx, folder) == 0) {
        const FitResult r = RunFit(ctx, folder);
        if (r.ok && WriteFromFit(ctx, folder, r)) code = 0;
    }
    ctx.console.Summary();
    return code;
}

}  // namespace fitting
