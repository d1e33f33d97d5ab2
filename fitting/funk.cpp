// The objective of a fit: the parameters projected onto their bounds, then
// the weighted sum of the terms of every measured point.
#include <cmath>
#include <string>

#include "fitting/fitinternal.h"

namespace fitting {

namespace internal {

int DataSetIndex(const FitDataCommon& dat, short setId) {
    for (int k = 1; k <= dat.DataSetCount && k <= kMaxDataSets; ++k)
        if (dat.DataSetId[k] == setId) return k;
    return 0;
}

bool ResolveEntry(FitContext& ctx, int e, ObjectiveEntry& entry, short& status) {
    // Data kinds 'e'..'l': index into KindWeight and objective term.
    static constexpr int kKindNumber[8] = {1, 2, 4, 5, 6, 7, 8, 9};
    static constexpr TermFn kTerm[8] = {FZL101, FZL102, FZL103, FZL104,
                                        FZL105, FZL106, FZL107, FZL108};
    const auto& dat = ctx.dat;
    const short setId = dat.ObjectiveEntryDataSet[e];
    const short kind = dat.ObjectiveEntryKind[e];
    // An entry that cannot be evaluated makes the whole objective undefined.
    if (setId == 0) {
        ctx.console.Report("keine datei gesetzt");
        status = -1;
        return false;
    }
    const int j = DataSetIndex(dat, setId);
    if (j == 0 || setId < 1 || setId > kMaxDataSets) {
        ctx.console.Report("datei unbekannt");
        status = -1;
        return false;
    }
    if (kind < 'e' || kind > 'l') {
        // An entry without a known data kind has no term to evaluate.
        ctx.console.Report("unbekannte Datenart");
        status = -1;
        return false;
    }
    entry.setId = setId;
    entry.points = dat.DataSetPoints[j];
    entry.weight = dat.KindWeight[setId][kKindNumber[kind - 'e']];
    entry.term = kTerm[kind - 'e'];
    return true;
}

short TransferParameters(FitContext& ctx, Vec12& x, int& failedMode) {
    auto& par = ctx.par;
    Vec12 v{};
    int k = 0;
    for (int s = 1; s <= 12; ++s) v[s] = par.ParamFree[s] == 1 ? x[++k] : par.ParamInitial[s];
    short st = 0;
    FITFAC(ctx, 2, v, st);
    if (st != 0) {
        failedMode = 2;
        return st;
    }
    for (int s = 1; s <= 12; ++s) {
        if (par.ParamFree[s] != 1) continue;
        if (v[s] < par.ParamLower[s]) v[s] = par.ParamLower[s];
        if (v[s] > par.ParamUpper[s]) v[s] = par.ParamUpper[s];
    }
    for (int s = 1; s <= 12; ++s)
        par.ModelParams[s] = par.ParamFree[s] == 1 ? v[s] : par.ParamInitial[s];
    FITFAC(ctx, 1, v, st);
    if (st != 0) {
        failedMode = 1;
        return st;
    }
    k = 0;
    for (int s = 1; s <= 12; ++s)
        if (par.ParamFree[s] == 1) x[++k] = v[s];
    return 0;
}

void NotePenalties(FitContext& ctx, short setId, short np, const TermVector& z) {
    if (ctx.PenaltyPoint != 0) return;
    for (int i = 1; i <= np; ++i)
        if (!(z[i] < kPenaltyOrder)) {
            ctx.PenaltySet = setId;
            ctx.PenaltyPoint = i;
            return;
        }
}

}  // namespace internal

void FUNK(FitContext& ctx, Vec12& x, double& f, short& counter, short& status) {
    status = 0;
    ++counter;
    int failedMode = 0;
    const short st = internal::TransferParameters(ctx, x, failedMode);
    if (st != 0) {
        ctx.console.Report(failedMode == 2 ? "fehler bei renormierung" : "fehler bei normierung");
        status = static_cast<short>(-st);
        return;
    }
    f = 0.0;
    ctx.PenaltySet = 0;
    ctx.PenaltyPoint = 0;
    for (int e = 1; e <= ctx.dat.ObjectiveEntryCount; ++e) {
        status = 0;
        internal::ObjectiveEntry entry;
        if (!internal::ResolveEntry(ctx, e, entry, status)) return;
        if (entry.weight < 1e-10) continue;
        const short np = entry.points;
        TermVector z(static_cast<std::size_t>(np) + 1, 0.0);
        if (ctx.set.ObjectiveMode == 1) entry.term(ctx, 2, np, entry.setId, z, status);
        if (status != 0) {
            ctx.console.Report("fehler bei zielfkts-berechnung");
            status = static_cast<short>(status > 0 ? -status : status);
            return;
        }
        internal::NotePenalties(ctx, entry.setId, np, z);
        for (int i = 1; i <= np; ++i) f += entry.weight * z[i];
    }
    f = std::fabs(f);
    status = 0;
}

}  // namespace fitting
