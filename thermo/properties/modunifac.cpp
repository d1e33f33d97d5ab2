#include "modunifac.h"

#include <cmath>

#include "common/groupcontribution.h"
#include "thermo/state.h"
#include "unifac_params.h"

namespace thermo {

namespace {

constexpr int kStride = kModUnifacMaxEntries + 1;
constexpr double kMaxExponent = 700.0;  // exp() of more would overflow a double

bool SameStrings(const ThermoState& st, int N) {
    if (static_cast<int>(st.mix.ComponentInfo.size()) < N + 1) return false;
    for (int i = 1; i <= N; ++i)
        if (!(st.unifac.Mod.Strings[i] == st.mix.ComponentInfo[i].ModUnifacGroups)) return false;
    return true;
}

// Subgroup list, counts, pair parameters and r, q of the components from the
// cells split last. False for every case the model cannot compute.
bool RebuildTables(ThermoState& st, int N) {
    UnifacTables& t = st.unifac;
    ModUnifacMixtureTables& m = t.Mod;
    m.N = 0;
    m.G = 0;
    m.ModUnifacSubgroupList.fill(0);
    for (auto& row : m.ModUnifacNu) row.fill(0);
    if (N < 1 || N > kMaxComponents || t.ModUnifacA.empty()) return false;

    int G = 0;
    for (int i = 1; i <= N; ++i) {
        const GroupCells& cells = m.Cells[i];
        if (cells.count == 0) return false;
        for (int c = 0; c < cells.count; ++c) {
            const short k = cells.cell[c].k;
            if (k == 199 || k < 0 || k > kModUnifacMaxSubgroup) return false;
            const int g =
                common::GroupEntry(m.ModUnifacSubgroupList.data(), G, kModUnifacMaxEntries, k);
            if (g == 0) return false;
            m.ModUnifacNu[g][i] = static_cast<short>(m.ModUnifacNu[g][i] + cells.cell[c].nu);
        }
    }

    short mainGroup[kStride] = {};
    for (int g = 1; g <= G; ++g) {
        const int k = m.ModUnifacSubgroupList[g];
        mainGroup[g] = t.ModUnifacMainGroup[k];
        if (mainGroup[g] < 0 || mainGroup[g] > kModUnifacMaxMainGroup) return false;
        // R = 0: the subgroup is not in the parameter file.
        if (!(t.ModUnifacR[k] > 0.0f)) return false;
        m.Q[g] = t.ModUnifacQ[k];
    }
    for (int g = 1; g <= G; ++g) {
        for (int h = 1; h <= G; ++h) {
            const float a = t.ModUnifacA(mainGroup[g], mainGroup[h]);
            if (a > kModUnifacMissing) return false;
            m.A[g * kStride + h] = a;
            m.B[g * kStride + h] = t.ModUnifacB(mainGroup[g], mainGroup[h]);
            m.C[g * kStride + h] = t.ModUnifacC(mainGroup[g], mainGroup[h]);
        }
    }
    for (int i = 1; i <= N; ++i) {
        double r = 0, q = 0;
        for (int g = 1; g <= G; ++g) {
            const short nu = m.ModUnifacNu[g][i];
            if (nu == 0) continue;
            const int k = m.ModUnifacSubgroupList[g];
            // In double, as the residual part sums nu Q: q must be that sum
            // exactly, or a pure component's gamma misses 1 by a float's step.
            r += nu * static_cast<double>(t.ModUnifacR[k]);
            q += nu * static_cast<double>(t.ModUnifacQ[k]);
        }
        if (!(r > 0)) return false;
        m.r[i] = r;
        m.q[i] = q;
        m.r34[i] = std::pow(r, 0.75);
    }
    m.N = N;
    m.G = G;
    return true;
}

}  // namespace

short ModUnifacCore(ThermoState& st, int N, bool Reinit, short Mode, short DerivMode, double T,
                    const std::vector<double>& X, std::vector<double>& Result) {
    if (!(T > 0)) return -3;
    if (Mode != 0 || DerivMode != 0) return -2;
    UnifacTables& t = st.unifac;
    const ModUnifacMixtureTables& m = t.Mod;
    if (Reinit) {
        t.ModUnifacTablesOK = false;
        if (!RebuildTables(st, N)) return -2;
        t.ModUnifacTablesOK = true;
    } else if (!t.ModUnifacTablesOK || m.N != N || !SameStrings(st, N)) {
        // Tables of another mixture, or of a rebuild that failed.
        return -2;
    }
    if (static_cast<int>(X.size()) < N + 1 || static_cast<int>(Result.size()) < N + 1) return -2;
    if (!std::isfinite(T)) return -2;

    const int G = m.G;
    double psi[kStride][kStride];
    for (int g = 1; g <= G; ++g) {
        for (int h = 1; h <= G; ++h) {
            const int p = g * kStride + h;
            const double e = common::GroupInteractionExponent(m.A[p], m.B[p], m.C[p], T);
            if (!(e < kMaxExponent)) return -2;
            psi[g][h] = std::exp(e);
        }
    }
    const common::GroupMixture groups{N,          G,          m.ModUnifacNu.data(), m.Q.data(),
                                      m.r.data(), m.q.data(), m.r34.data()};
    common::GroupSurfaceRow S[kStride];
    common::GroupSurfaceSums(groups, &psi[0][0], kStride, S);
    common::GroupLiquidSums sums;
    common::GroupLiquid(groups, S, X.data(), sums);
    if (!(sums.r > 0) || !(sums.rPrime > 0) || !(sums.q > 0) ||
        !std::isfinite(sums.r + sums.rPrime + sums.q))
        return -2;
    for (int h = 1; h <= G; ++h)
        if (!(sums.W[h] > 0) || !std::isfinite(sums.W[h])) return -2;

    double lnGamma[kMaxComponents + 1];
    for (int i = 1; i <= N; ++i) {
        const double V = m.r[i] / sums.r;
        const double Vp = m.r34[i] / sums.rPrime;
        const double F = m.q[i] / sums.q;
        if (!(V > 0) || !(Vp > 0) || !(F > 0)) return -2;
        double lnR = 0;
        if (!common::UnifacResidual(groups, S, sums, i, F, lnR)) return -2;
        const double lng = common::UnifacCombinatorial(V, Vp, F, m.q[i]) + lnR;
        if (!std::isfinite(lng) || lng > kMaxExponent) return -2;
        lnGamma[i] = lng;
    }
    for (int i = 1; i <= N; ++i) Result[i] = std::exp(lnGamma[i]);
    return 0;
}

void ModUnifacGamma(ThermoState& st, short Mode, short DerivMode, double T,
                    const std::vector<double>& X, std::vector<double>& Result, short& Err) {
    const int n = st.mix.NumComponents;
    Result.assign(static_cast<std::size_t>(n > 0 ? n : 0) + 1, 0.0);
    Err = 0;
    const bool reinit = st.models.UnifacReinit != 0;
    if (reinit) {
        UnifacTables& t = st.unifac;
        t.ModUnifacTablesOK = false;
        if (n < 1 || n > kMaxComponents || static_cast<int>(st.mix.ComponentInfo.size()) < n + 1) {
            Err = -1;
            return;
        }
        for (int i = 1; i <= n; ++i) {
            const FixedText<41>& s = st.mix.ComponentInfo[i].ModUnifacGroups;
            t.Mod.Strings[i] = s;
            if (!SplitGroupString(s.str(), t.Mod.Cells[i])) {
                Err = -1;
                return;
            }
        }
        short e = 0;
        ReadModUnifacParameters(st, e);
        if (e != 0) {
            Err = -1;
            return;
        }
    }
    if (ModUnifacCore(st, n, reinit, Mode, DerivMode, T, X, Result) != 0) Err = -1;
}

}  // namespace thermo
