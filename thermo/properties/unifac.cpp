#include "unifac.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "common/numformat.h"
#include "modunifac.h"
#include "unifac_params.h"

namespace thermo {

namespace {

constexpr double kMaxExponent = 700.0;  // exp() of more would overflow a double
constexpr int kE = kUnifacMaxEntries + 1;
constexpr int kC = kUnifacMaxComponents + 1;

// Main-group pairs whose published parameter may be exactly 0: water / diol
// (7, 31) and CCl2 / CCl3 (22, 23).
bool ZeroAllowed(int n, int m) {
    if (n > m) std::swap(n, m);
    return (n == 7 && m == 31) || (n == 22 && m == 23);
}

// The mixture's list of distinct subgroups in order of first appearance,
// with their group amounts X_g, main groups and Q; entry[i][c] is the list
// entry of cell c of component i. Entries count from 1.
struct GroupList {
    int G = 0;
    short K[kE] = {}, mainGroup[kE] = {};
    double Xg[kE] = {}, Q[kE] = {};
    int entry[kC][kGroupCells];

    UnifacFault Build(const UnifacTables& t, const GroupCells* cells, int n, const double* x) {
        for (int i = 1; i <= n; ++i) {
            if (cells[i].count == 0) return UnifacFault::kNoGroups;
            for (int c = 0; c < cells[i].count; ++c) {
                const short k = cells[i].cell[c].k;
                if (k < 0 || k > kUnifacMaxSubgroup) return UnifacFault::kSubgroupRange;
                int g = 1;
                while (g <= G && K[g] != k) ++g;
                if (g > G) {
                    if (G == kUnifacMaxEntries) return UnifacFault::kTooManySubgroups;
                    g = ++G;
                    K[g] = k;
                }
                Xg[g] += cells[i].cell[c].nu * x[i];
                entry[i][c] = g;
            }
        }
        for (int g = 1; g <= G; ++g) {
            mainGroup[g] = t.UnifacMainGroup[K[g]];
            // R = 0: the subgroup is not in the parameter file.
            if (mainGroup[g] < 0 || mainGroup[g] > kUnifacMaxMainGroup || !(t.UnifacR[K[g]] > 0.0f))
                return UnifacFault::kUnknownSubgroup;
            Q[g] = t.UnifacQ[K[g]];
        }
        return UnifacFault::kNone;
    }
};

// Psi between the list entries at temp; zero parameters between different
// main groups count as missing. False where exp(-a/T) would overflow.
bool InteractionTable(const UnifacTables& t, const GroupList& list, double temp, double (*psi)[kE],
                      int& missing) {
    const int G = list.G;
    const short* mainGroup = list.mainGroup;
    for (int g = 1; g <= G; ++g) {
        for (int h = 1; h <= G; ++h) {
            const float a = t.UnifacA(mainGroup[g], mainGroup[h]);
            if (a == 0.0f && mainGroup[g] != mainGroup[h] &&
                !ZeroAllowed(mainGroup[g], mainGroup[h]))
                ++missing;
            const double e = -static_cast<double>(a) / temp;
            if (!(e < kMaxExponent)) return false;
            psi[g][h] = std::exp(e);
        }
    }
    return true;
}

// The residual ln Gamma of the groups in a solution of groups: members
// k = 0..m-1 are entries idx[k] of the group list with amounts w[k]; Q and psi
// over the list entries. ln[k] receives ln Gamma of member k.
enum class GroupSolution { kOk, kSurface, kGroupSum };
GroupSolution GroupLnGamma(int m, const int* idx, const double* w, const double* Q,
                           const double (*psi)[kE], double* ln) {
    double sumWQ = 0;
    for (int k = 0; k < m; ++k) sumWQ += w[k] * Q[idx[k]];
    if (!(sumWQ > 0)) return GroupSolution::kSurface;
    double theta[kE], den[kE];
    for (int k = 0; k < m; ++k) theta[k] = w[k] * Q[idx[k]] / sumWQ;
    for (int k = 0; k < m; ++k) {
        den[k] = 0;
        for (int j = 0; j < m; ++j) den[k] += theta[j] * psi[idx[j]][idx[k]];
        if (!(den[k] > 0)) return GroupSolution::kGroupSum;
    }
    for (int k = 0; k < m; ++k) {
        const int g = idx[k];
        double s = 0;
        for (int j = 0; j < m; ++j) s += theta[j] * psi[g][idx[j]] / den[j];
        ln[k] = Q[g] * (1 - std::log(den[k]) - s);
    }
    return GroupSolution::kOk;
}

}  // namespace

void UnifacGamma(ThermoState& st, const std::vector<std::string>& GroupStrings, float T,
                 const std::vector<double>& X, std::vector<double>& Gamma, short& Err) {
    Err = UnifacCore(st, GroupStrings, T, X, Gamma) == UnifacFault::kNone ? 0 : -1;
}

UnifacFault UnifacCore(ThermoState& st, const std::vector<std::string>& GroupStrings, float T,
                       const std::vector<double>& X, std::vector<double>& Gamma) {
    const int n = st.mix.NumComponents;
    if (n < 1 || n > kUnifacMaxComponents || static_cast<int>(GroupStrings.size()) < n + 1 ||
        static_cast<int>(X.size()) < n + 1 || static_cast<int>(Gamma.size()) < n + 1)
        return UnifacFault::kArraySizes;
    GroupCells cells[kC];
    for (int i = 1; i <= n; ++i)
        if (!SplitGroupString(GroupStrings[i], cells[i])) return UnifacFault::kGroupString;
    if (st.models.UnifacReinit != 0) {
        short e = 0;
        ReadUnifacParameters(st, e);
        if (e != 0) return UnifacFault::kParameterFile;
    }
    const UnifacTables& t = st.unifac;
    // After a failed read R and Q are 0: nothing sound can be computed.
    if (!t.UnifacTablesOK || !(T > 0.0f) || !std::isfinite(T)) return UnifacFault::kNoTables;
    const double temp = T;

    // Local mole fractions: zero taken as 1E-10, the caller's array untouched.
    double x[kC];
    for (int i = 1; i <= n; ++i) x[i] = X[i] == 0 ? 1e-10 : X[i];

    GroupList list;
    if (const UnifacFault f = list.Build(t, cells, n, x); f != UnifacFault::kNone) return f;
    const int G = list.G;
    const double* Q = list.Q;
    const auto& entry = list.entry;

    double psi[kE][kE];
    int missing = 0;
    if (!InteractionTable(t, list, temp, psi, missing)) return UnifacFault::kInteractionOverflow;

    // Combinatorial part.
    double r[kC], q[kC], l[kC];
    double sumR = 0, sumQ = 0, sumL = 0;
    for (int i = 1; i <= n; ++i) {
        r[i] = 0;
        q[i] = 0;
        for (int c = 0; c < cells[i].count; ++c) {
            const GroupCell& cell = cells[i].cell[c];
            r[i] += static_cast<float>(cell.nu * t.UnifacR[cell.k]);
            q[i] += static_cast<float>(cell.nu * t.UnifacQ[cell.k]);
        }
        l[i] = 5 * (r[i] - q[i]) - (r[i] - 1);
        sumR += x[i] * r[i];
        sumQ += x[i] * q[i];
        sumL += x[i] * l[i];
    }
    if (!(sumR > 0) || !(sumQ > 0)) return UnifacFault::kSizeSums;

    // Residual part of the mixture: ln Gamma_g over the list entries.
    int all[kE];
    for (int g = 1; g <= G; ++g) all[g - 1] = g;
    double lnGroup[kE];
    switch (GroupLnGamma(G, all, list.Xg + 1, Q, psi, lnGroup + 1)) {
        case GroupSolution::kSurface:
            return UnifacFault::kMixtureSurface;
        case GroupSolution::kGroupSum:
            return UnifacFault::kMixtureGroupSum;
        case GroupSolution::kOk:
            break;
    }

    double lnGamma[kC];
    for (int i = 1; i <= n; ++i) {
        const double phiOverX = r[i] / sumR;
        const double thetaOverPhi = (q[i] / sumQ) / phiOverX;
        if (!(phiOverX > 0) || !(thetaOverPhi > 0)) return UnifacFault::kComponentFractions;
        const double lnC =
            std::log(phiOverX) + 5 * q[i] * std::log(thetaOverPhi) + l[i] - phiOverX * sumL;

        // Residual part of pure component i over its own cells.
        const int nc = cells[i].count;
        double nu[kGroupCells], lnPure[kGroupCells];
        for (int c = 0; c < nc; ++c) nu[c] = cells[i].cell[c].nu;
        switch (GroupLnGamma(nc, entry[i], nu, Q, psi, lnPure)) {
            case GroupSolution::kSurface:
                return UnifacFault::kPureSurface;
            case GroupSolution::kGroupSum:
                return UnifacFault::kPureGroupSum;
            case GroupSolution::kOk:
                break;
        }
        double lnR = 0;
        for (int c = 0; c < nc; ++c)
            lnR += cells[i].cell[c].nu * (lnGroup[entry[i][c]] - lnPure[c]);
        const double lng = lnC + lnR;
        if (!std::isfinite(lng) || lng > kMaxExponent) return UnifacFault::kLnGammaRange;
        lnGamma[i] = lng;
    }
    for (int i = 1; i <= n; ++i) Gamma[i] = std::exp(lnGamma[i]);
    return missing > 0 ? UnifacFault::kMissingParameter : UnifacFault::kNone;
}

void CheckUnifacAvailable(ThermoState& st, Flag& ModUnifacOK, Flag& UnifacOK,
                          std::string& Warning) {
    ModUnifacOK = kFalse;
    UnifacOK = kFalse;
    Warning.clear();
    st.models.UnifacReinit = kTrue;
    const int n = st.mix.NumComponents;
    const bool haveComponents = n >= 1 && static_cast<int>(st.mix.ComponentInfo.size()) >= n + 1 &&
                                static_cast<int>(st.mix.CriticalTemperature.size()) >= n + 1;

    float Tmin = 0;
    if (haveComponents) {
        Tmin = st.mix.CriticalTemperature[1];
        for (int i = 2; i <= n; ++i)
            if (st.mix.CriticalTemperature[i] < Tmin) Tmin = st.mix.CriticalTemperature[i];
    }
    auto allHaveGroups = [&](auto field) {
        for (int i = 1; i <= n; ++i) {
            const std::string s = (st.mix.ComponentInfo[i].*field).str();
            if (!(common::LeadingNumber(std::string_view(s).substr(0, 5)) > 0)) return false;
        }
        return true;
    };
    auto productPositive = [&]() {
        double p = 1;
        for (int i = 1; i <= n; ++i) p *= st.work.Gamma[i];
        return p > 0;
    };
    std::vector<double> X(static_cast<std::size_t>(n > 0 ? n : 0) + 1, 0.0);
    for (int i = 1; i <= n; ++i) X[i] = 1.0 / n;

    // Modified UNIFAC (Dortmund).
    if (UnifacFileExists(st.models, st.models.ModUnifacFile)) {
        if (haveComponents && allHaveGroups(&ComponentInfoRec::ModUnifacGroups)) {
            short err = 0;
            ModUnifacGamma(st, 0, 0, Tmin / 2.0, X, st.work.Gamma, err);
            if (err == 0 && productPositive()) ModUnifacOK = kTrue;
        } else if (st.models.PhiPhiConcept == 0) {
            Warning +=
                "Nicht alle Komponenten Mod-UNIFAC-inkrementiert!\r\n"
                "Mod-UNIFAC-Berechnungen nicht möglich.\r\n";
        }
    } else {
        Warning += "Mod-UNIFAC-Parameterfile fehlt\r\n";
    }

    // UNIFAC.
    st.models.UnifacReinit = kTrue;
    if (UnifacFileExists(st.models, st.models.UnifacFile)) {
        if (haveComponents && allHaveGroups(&ComponentInfoRec::UnifacGroups)) {
            std::vector<std::string> groups(static_cast<std::size_t>(n) + 1);
            for (int i = 1; i <= n; ++i) groups[i] = st.mix.ComponentInfo[i].UnifacGroups.str();
            if (static_cast<int>(st.work.Gamma.size()) < n + 1)
                st.work.Gamma.resize(static_cast<std::size_t>(n) + 1, 0.0);
            short err = 0;
            UnifacGamma(st, groups, static_cast<float>(Tmin - 10.0f), X, st.work.Gamma, err);
            if (err == 0 && productPositive()) UnifacOK = kTrue;
        }
    } else {
        Warning += "UNIFAC-Parameterfile fehlt\r\n";
    }
}

}  // namespace thermo
