// UNIFAC unit: parameter file, message texts, and the UNIFAC and modified
// UNIFAC (Dortmund) activity coefficients.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "batchsim/equilibrium.h"
#include "batchsim/fieldcursor.h"
#include "common/textfile.h"

namespace batchsim {
namespace {

constexpr int kUnknownMainGroup = 64;
constexpr double kMissingInteraction = 90000.0;

// The group tables of a set-up as the group-contribution formulas read them,
// with Q[m] of the list's subgroups.
common::GroupMixture Groups(const UnifacSetup& w, int n, const double* Q) {
    return {n, w.SubgroupCount, w.Count.data(), Q, w.R.data(), w.Q.data(), w.RPrime.data()};
}

void GroupQ(const BatchContext& ctx, const UnifacSetup& w, double* Q) {
    for (int m = 1; m <= w.SubgroupCount; ++m) Q[m] = ctx.uni.SubgroupQ[w.Subgroup[m]];
}

// An empty set-up, as UnifacSetup{} is: only the list entries of the last
// set-up (and entry 0) can hold anything, so only they are cleared, not the
// whole tables at every call.
void ClearSetup(UnifacSetup& w) {
    for (int m = 0; m <= w.SubgroupCount; ++m) {
        w.Subgroup[m] = 0;
        w.Count[m] = {};
        w.S[m] = {};
    }
    w.SubgroupCount = 0;
    w.R.fill(0.0);
    w.Q.fill(0.0);
    w.RPrime.fill(0.0);
}

// Group set-up and calculation shared by both models.
std::int16_t UnifacModel(BatchContext& ctx, UnifacSetup& w, bool dortmund, int& mode, int selector,
                         double T, int n, const ComponentArray& x, ComponentArray& result,
                         UnifacDerivatives& derivatives) {
    const auto& uni = ctx.uni;
    if (n < 1 || n > kMaxComponents) return kEqUnknownStructure;
    bool gammaOut;
    if (mode == 0 || mode == 1 || mode == 4) {
        gammaOut = mode == 0;
        ClearSetup(w);
        const auto& groups = ctx.comp.ComponentGroups;
        for (int i = 1; i <= n; ++i) {
            const int entries = groups[i][0];
            if (entries < 0 || entries > kMaxGroupEntries) return kEqUnknownStructure;
            for (int j = 1; j <= entries; ++j) {
                const int e = groups[i][j];
                const int c = e / 1000;
                const int s = e - 1000 * c;
                if (s == 199) return kEqUnknownSubgroup;
                if (s < 1 || s > kMaxSubgroups || c < 0) return kEqUnknownStructure;
                // 70 entries hold every mixture: the entry is never 0.
                const int m =
                    common::GroupEntry(w.Subgroup.data(), w.SubgroupCount, kMaxMixtureSubgroups, s);
                w.Count[m][i] = static_cast<std::int16_t>(c);
            }
        }
        const int ns = w.SubgroupCount;
        auto mainOf = [&](int m) { return static_cast<int>(uni.SubgroupMainGroup[w.Subgroup[m]]); };
        for (int u = 1; u <= ns; ++u)
            for (int v = 1; v <= ns; ++v) {
                const int gu = mainOf(u), gv = mainOf(v);
                if (gu < 1 || gu > kMaxMainGroups || gv < 1 || gv > kMaxMainGroups ||
                    !(uni.GroupInteractionA[gu][gv] <= 8999.0))
                    return kEqMissingInteraction;
            }
        double Qm[kMaxMixtureSubgroups + 1];
        GroupQ(ctx, w, Qm);
        for (int i = 1; i <= n; ++i) {
            for (int m = 1; m <= ns; ++m) {
                w.R[i] += w.Count[m][i] * uni.SubgroupR[w.Subgroup[m]];
                w.Q[i] += w.Count[m][i] * Qm[m];
            }
            w.RPrime[i] = dortmund ? std::pow(w.R[i], 0.75) : w.R[i];
        }
        if (!(T > 0.0)) return kEqUndefined;
        // Psi between the main groups of list subgroups m (first index) and k;
        // UNIFAC reads no b and c.
        double psi[kMaxMixtureSubgroups + 1][kMaxMixtureSubgroups + 1];
        for (int m = 1; m <= ns; ++m)
            for (int k = 1; k <= ns; ++k) {
                const int gm = mainOf(m), gk = mainOf(k);
                psi[m][k] = std::exp(common::GroupInteractionExponent(
                    uni.GroupInteractionA[gm][gk], dortmund ? uni.GroupInteractionB[gm][gk] : 0.0,
                    dortmund ? uni.GroupInteractionC[gm][gk] : 0.0, T));
            }
        common::GroupSurfaceSums(Groups(w, n, Qm), &psi[0][0], kMaxMixtureSubgroups + 1,
                                 w.S.data());
        if (mode == 4) return 0;
    } else {
        mode -= 2;
        gammaOut = mode == 0;
    }

    double Qk[kMaxMixtureSubgroups + 1];
    GroupQ(ctx, w, Qk);
    const common::GroupMixture groups = Groups(w, n, Qk);
    common::GroupLiquidSums sums;
    common::GroupLiquid(groups, w.S.data(), x.data(), sums);
    const double sr = sums.r, sq = sums.q, srp = sums.rPrime;
    if (!(sr > 0.0) || !(sq > 0.0) || !(srp > 0.0)) return kEqUndefined;
    const int ns = w.SubgroupCount;
    const double* N = sums.X;
    const double* A = sums.W;
    for (int k = 1; k <= ns; ++k)
        if (Qk[k] != 0.0 && !(A[k] > 0.0)) return kEqUndefined;

    ComponentArray lng{};
    UnifacDerivatives d{};
    for (int i = 1; i <= n; ++i) {
        if (!(w.R[i] > 0.0) || !(w.Q[i] > 0.0)) return kEqUndefined;
        const double V = w.R[i] / sr, F = w.Q[i] / sq;
        const double Vp = dortmund ? w.RPrime[i] / srp : V;
        double lnR = 0.0;
        if (!common::UnifacResidual(groups, w.S.data(), sums, i, F, lnR)) return kEqUndefined;
        const double qi = w.Q[i];
        lng[i] = common::UnifacCombinatorial(V, Vp, F, qi) + lnR;
        if (!std::isfinite(lng[i])) return kEqUndefined;
        if (selector == 1 || selector == 2) {
            const auto& rp = w.RPrime;
            const auto& r = w.R;
            const auto& q = w.Q;
            for (int k = 1; k <= n - 1; ++k) {
                double D = 0.0;
                for (int m = 1; m <= ns; ++m) {
                    if (Qk[m] == 0.0) continue;
                    D += Qk[m] / A[m] *
                         ((w.Count[m][k] - w.Count[m][n]) * w.S[m][i] +
                          (w.S[m][k] - w.S[m][n]) * (w.Count[m][i] - w.S[m][i] * N[m] / A[m]));
                }
                d[i][k] = -(srp - rp[i]) * (rp[k] - rp[n]) / (srp * srp) + qi * (q[k] - q[n]) / sq -
                          5.0 * qi * (V / F - 1.0) * ((r[k] - r[n]) / sr - (q[k] - q[n]) / sq) - D;
                if (selector == 2) d[i][k] *= std::exp(lng[i]);
                if (!std::isfinite(d[i][k])) return kEqUndefined;
            }
        }
    }
    for (int i = 1; i <= n; ++i) {
        const double g = gammaOut ? std::exp(lng[i]) : lng[i];
        if (!std::isfinite(g)) return kEqUndefined;
        result[i] = g;
    }
    if (selector == 1 || selector == 2)
        for (int i = 1; i <= n; ++i)
            for (int k = 1; k <= n - 1; ++k) derivatives[i][k] = d[i][k];
    return 0;
}

}  // namespace

std::int16_t FUNIFAC(BatchContext& ctx, int& mode, int selector, double T, int n,
                     const ComponentArray& x, ComponentArray& result,
                     UnifacDerivatives& derivatives) {
    return UnifacModel(ctx, ctx.ew.Unifac, false, mode, selector, T, n, x, result, derivatives);
}

std::int16_t FMUNIFDO(BatchContext& ctx, int& mode, int selector, double T, int n,
                      const ComponentArray& x, ComponentArray& result,
                      UnifacDerivatives& derivatives) {
    return UnifacModel(ctx, ctx.ew.ModUnifac, true, mode, selector, T, n, x, result, derivatives);
}

std::int16_t GAMCAL(BatchContext& ctx, UnifacRoutine routine, int& mode, int selector, double T,
                    int n, const ComponentArray& x, ComponentArray& result,
                    UnifacDerivatives& derivatives, std::string& message) {
    const std::int16_t st = routine(ctx, mode, selector, T, n, x, result, derivatives);
    if (st < 0) UnifacErrorText(ctx, st, message);
    return st;
}

void UnifacErrorText(BatchContext&, std::int16_t code, std::string& message) {
    if (code >= 0) return;
    static const struct {
        std::int16_t code;
        const char* text;
    } kTexts[] = {
        {kEqUnknownStructure, "UNKNOWN STRUCTURAL INFORMATION"},
        {kEqMissingInteraction, "UNKNOWN INTERACTION PARAMETERS"},
        {kEqTooManyPoints, "MAX NUMBER OF DATA POINTS EXCEEDED"},
        {kEqPointChoice, "AUTOMATIC CHOICE OF DATA POINTS ONLY FOR 2 OR 3 COMP."},
        {kEqNotBinary, "NUMBER OF COMPONENTS MUST BE 2!"},
        {kEqInputOpen, "ERROR OPENING INPUT FILE."},
        {kEqMatrixOpen, "ERROR OPENING FILES IN MATRIX"},
        {kEqGroupOpen, "ERROR OPENING UNIFAC-PARAMETER-FILE"},
        {kEqGroupRead, "ERROR READING UNIFAC-PARAMETER-FILE"},
        {kEqGroupNotFound, "UNIFAC-PARAMETER-FILE NOT FOUND"},
        {kEqGroupWrite, "ERROR WRITING UNIFAC-PARAMETER-FILE"},
    };
    message = "UNKNOWN ERROR IN UNIFAC";
    for (const auto& t : kTexts)
        if (t.code == code) message = t.text;
}

std::filesystem::path UnifacParameterPath(const BatchContext& ctx, const std::string& fileName) {
    std::filesystem::path found = common::FindFileNoCase(ctx.workDir, fileName);
    if (found.empty() && !ctx.programDir.empty())
        found = common::FindFileNoCase(ctx.programDir, fileName);
    return found;
}

std::int16_t LoadUnifacTables(BatchContext& ctx, const std::string& fileName,
                              std::string& message) {
    message.clear();
    std::vector<std::string> lines;
    const std::filesystem::path path = UnifacParameterPath(ctx, fileName);
    if (path.empty() || !common::ReadTextLines(path, lines)) {
        UnifacErrorText(ctx, kEqMatrixOpen, message);
        return kEqMatrixOpen;
    }

    auto& uni = ctx.uni;
    for (int m = 1; m <= kMaxMainGroups; ++m) {
        uni.MainGroupName[m] = std::string(8, ' ');
        for (int k = 1; k <= kMaxMainGroups; ++k) {
            uni.GroupInteractionA[m][k] = kMissingInteraction;
            uni.GroupInteractionB[m][k] = 0.0;
            uni.GroupInteractionC[m][k] = 0.0;
        }
        uni.GroupInteractionA[m][m] = 0.0;
    }
    uni.MainGroupName[kUnknownMainGroup] = "UNKNOWN ";
    for (int k = 1; k <= kMaxSubgroups; ++k) {
        uni.SubgroupText1[k] = std::string(41, ' ');
        uni.SubgroupText2[k] = std::string(25, ' ');
        uni.SubgroupName[k] = std::string(14, ' ');
        uni.SubgroupR[k] = uni.SubgroupQ[k] = 0.0;
        uni.SubgroupMainGroup[k] = kUnknownMainGroup;
    }

    std::size_t line = 0;
    auto fail = [&]() {
        UnifacErrorText(ctx, kEqGroupRead, message);
        message += ", LINE " + std::to_string(line);
        return kEqGroupRead;
    };
    auto next = [&](std::string_view& rec) {
        if (line >= lines.size()) {
            ++line;
            return false;
        }
        rec = lines[line++];
        return true;
    };

    std::string_view rec;
    long ni = 0;
    if (!next(rec) || !FieldCursor(rec).Int(4, ni) || ni < 0) return fail();
    for (long r = 0; r < ni; ++r) {
        if (!next(rec)) return fail();
        FieldCursor f(rec);
        long m = 0, k = 0;
        double v[6];
        if (!f.Int(3, m) || !f.Int(3, k)) return fail();
        static constexpr std::size_t kWidths[6] = {14, 13, 11, 12, 13, 14};
        for (int q = 0; q < 6; ++q)
            if (!f.Real(kWidths[q], 5, v[q])) return fail();
        if (m < 1 || m > kMaxMainGroups || k < 1 || k > kMaxMainGroups) return fail();
        uni.GroupInteractionA[m][k] = v[0];
        uni.GroupInteractionB[m][k] = v[1];
        uni.GroupInteractionC[m][k] = v[2];
        uni.GroupInteractionA[k][m] = v[3];
        uni.GroupInteractionB[k][m] = v[4];
        uni.GroupInteractionC[k][m] = v[5];
    }

    long ns = 0;
    if (!next(rec) || !FieldCursor(rec).Int(4, ns) || ns < 0 || ns > 32767) return fail();
    uni.SubgroupRecordCount = static_cast<std::int16_t>(ns);
    for (long r = 0; r < ns; ++r) {
        if (!next(rec)) return fail();
        FieldCursor f(rec);
        long k = 0, mg = 0;
        double R = 0.0, Q = 0.0;
        f.Skip(2);
        if (!f.Int(3, k)) return fail();
        f.Skip(1);
        const std::string name = f.Text(11);
        if (!f.Real(8, 5, R)) return fail();
        f.Skip(2);
        if (!f.Real(8, 5, Q) || !f.Int(3, mg)) return fail();
        f.Skip(1);
        const std::string mainName = f.Text(8);
        f.Skip(1);
        const std::string text1 = f.Text(32);
        f.Skip(1);
        const std::string text2 = f.Text(25);
        if (k < 1 || k > kMaxSubgroups || mg < 1 || mg > kMaxMainGroups) return fail();
        uni.SubgroupName[k] = name + std::string(3, ' ');
        uni.SubgroupR[k] = R;
        uni.SubgroupQ[k] = Q;
        uni.SubgroupMainGroup[k] = static_cast<std::int16_t>(mg);
        uni.MainGroupName[mg] = mainName;
        uni.SubgroupText1[k] = text1 + std::string(9, ' ');
        uni.SubgroupText2[k] = text2;
    }
    return 0;
}

}  // namespace batchsim
