// The objective as a vector of residuals, one term per measured point, for
// the Levenberg-Marquardt search.
#include "fitting/fitinternal.h"

namespace fitting {

void FCN(FitContext& ctx, short m, Vec12& x, double* fvec, double& f, short& status) {
    status = 0;
    int failedMode = 0;
    if (internal::TransferParameters(ctx, x, failedMode) != 0) {
        ctx.console.Report(failedMode == 2 ? "Fehler bei Renormierung" : "Fehler bei Normierung");
        status = -1;
        return;
    }
    f = 0.0;
    ctx.PenaltySet = 0;
    ctx.PenaltyPoint = 0;
    int r = 0;
    // Residuals of a skipped entry stay defined.
    for (int i = 0; i < m; ++i) fvec[i] = 0.0;
    for (int e = 1; e <= ctx.dat.ObjectiveEntryCount; ++e) {
        internal::ObjectiveEntry entry;
        if (!internal::ResolveEntry(ctx, e, entry, status)) return;
        if (entry.weight < 1e-10) continue;
        const short np = entry.points;
        r += np;
        if (r > m) {
            // More residuals than the caller made room for.
            status = -1;
            return;
        }
        TermVector z(static_cast<std::size_t>(np) + 1, 0.0);
        status = 0;
        if (ctx.set.ObjectiveMode == 1) entry.term(ctx, 2, np, entry.setId, z, status);
        if (status != 0) {
            ctx.console.Report("fehler bei zielfunktionsbildung");
            status = -1;
            return;
        }
        internal::NotePenalties(ctx, entry.setId, np, z);
        for (int i = 1; i <= np; ++i) {
            fvec[r - np + i - 1] = z[i];  // fvec is 0-based for MINPACK
            f += entry.weight * z[i];
        }
    }
    status = 0;
}

}  // namespace fitting
