/*
 * Computes activity coefficients of a liquid mixture from group contributions, and runs trial
 * calculations that tell whether this model and its modified form can be offered. UnifacCore turns
 * the group strings into cells, the cells into one GroupList for the mixture, and that list with
 * the parameter tables into psi; a combinatorial and a residual part then add up to ln gamma. The
 * tables and the reread flag live in ThermoState, and a requested reread comes before the tables
 * are used. Component and list arrays count from 1, so element 0 is a spare.
 */
#include "unifac.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "common/activitymodels.h"
#include "common/groupcontribution.h"
#include "common/numformat.h"
#include "modunifac.h"
#include "unifac_params.h"

namespace thermo {

namespace {

constexpr double kMaxExponent = 700.0;  // exp() of more would overflow a double
constexpr int kE = kUnifacMaxEntries + 1;
constexpr int kC = kMaxComponents + 1;

// Main-group pairs whose published parameter may be exactly 0: 7 / 31
// (H2O / DOH) and 22 / 23 (CCl2 / CCl3).
bool ZeroAllowed(int n, int m) {
    // n and m are copies, so sorting them makes the test independent of the order: (31, 7) is
    // looked up as (7, 31).
    if (n > m) std::swap(n, m);
    return (n == 7 && m == 31) || (n == 22 && m == 23);
}

// The mixture's list of distinct subgroups in order of first appearance,
// with their counts in each component, main groups and Q. Entries count
// from 1.
struct GroupList {
    int G = 0;
    short K[kE] = {}, mainGroup[kE] = {};
    double Q[kE] = {};
    // nu[g][i] is the count of list entry g in component i; pairs that Build does not write stay
    // 0.
    common::GroupCounts nu[kE] = {};

    // The first pass collects the distinct subgroup numbers, the second looks up their properties.
    // Members are appended to and not cleared, so Build needs a fresh list.
    UnifacFault Build(const UnifacTables& t, const GroupCells* cells, int n) {
        for (int i = 1; i <= n; ++i) {
            if (cells[i].count == 0) return UnifacFault::kNoGroups;
            for (int c = 0; c < cells[i].count; ++c) {
                const short k = cells[i].cell[c].k;
                // A code such as 1000 leaves k = 0, which passes this check; R[0] is 0 unless the
                // file fills it, and the second pass then reports an unknown subgroup.
                if (k < 0 || k > kUnifacMaxSubgroup) return UnifacFault::kSubgroupRange;
                const int g = common::GroupEntry(K, G, kUnifacMaxEntries, k);
                if (g == 0) return UnifacFault::kTooManySubgroups;
                nu[g][i] = cells[i].cell[c].nu;  // a component's cells name each subgroup once
            }
        }
        for (int g = 1; g <= G; ++g) {
            // Checked here because InteractionTable uses the main group as a table index without a
            // further test.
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
            // a(n, m) and a(m, n) are separate values, so psi is not symmetric and both orders are
            // computed. With a = 300 at T = 300, psi is exp(-1) = 0.368; a = 0 gives psi = 1.
            const float a = t.UnifacA(mainGroup[g], mainGroup[h]);
            // Counts ordered pairs of list entries, so one gap in the file can add more than 1;
            // UnifacCore asks only whether the count is above 0. The calculation goes on with psi
            // = 1 for such a pair.
            if (a == 0.0f && mainGroup[g] != mainGroup[h] &&
                !ZeroAllowed(mainGroup[g], mainGroup[h]))
                ++missing;
            const double e = common::GroupInteractionExponent(a, 0.0, 0.0, temp);
            // Written as a negation so that a NaN exponent is refused too. An a of -3000 at T = 4
            // gives 750 and is refused.
            if (!(e < kMaxExponent)) return false;
            psi[g][h] = std::exp(e);
        }
    }
    return true;
}

}  // namespace

void UnifacGamma(ThermoState& st, const std::vector<std::string>& GroupStrings, float T,
                 const std::vector<double>& X, std::vector<double>& Gamma, short& Err) {
    Err = UnifacCore(st, GroupStrings, T, X, Gamma) == UnifacFault::kNone ? 0 : -1;
}

UnifacFault UnifacCore(ThermoState& st, const std::vector<std::string>& GroupStrings, float T,
                       const std::vector<double>& X, std::vector<double>& Gamma) {
    const int n = st.mix.NumComponents;
    if (n < 1 || n > kMaxComponents || static_cast<int>(GroupStrings.size()) < n + 1 ||
        static_cast<int>(X.size()) < n + 1 || static_cast<int>(Gamma.size()) < n + 1)
        return UnifacFault::kArraySizes;
    GroupCells cells[kC];
    for (int i = 1; i <= n; ++i)
        if (!SplitGroupString(GroupStrings[i], cells[i])) return UnifacFault::kGroupString;
    if (st.models.UnifacReinit != 0) {
        // ReadUnifacParameters writes its error argument only on failure, so e has to start at 0.
        short e = 0;
        ReadUnifacParameters(st, e);
        if (e != 0) return UnifacFault::kParameterFile;
    }
    // A clear reread flag does not prove that there are tables: none may have been read yet, or
    // the last read may have failed.
    const UnifacTables& t = st.unifac;
    // After a failed read R and Q are 0: nothing sound can be computed.
    if (!t.UnifacTablesOK || !(T > 0.0f) || !std::isfinite(T)) return UnifacFault::kNoTables;
    const double temp = T;

    // Local mole fractions: zero taken as 1E-10, the caller's array untouched.
    double x[kC];
    // Only an exact 0 is replaced and nothing is renormalised: fractions 0 and 1 go on with a sum
    // of 1 + 1E-10.
    for (int i = 1; i <= n; ++i) x[i] = X[i] == 0 ? 1e-10 : X[i];

    GroupList list;
    if (const UnifacFault f = list.Build(t, cells, n); f != UnifacFault::kNone) return f;
    double psi[kE][kE];
    int missing = 0;
    if (!InteractionTable(t, list, temp, psi, missing)) return UnifacFault::kInteractionOverflow;

    // r and q of the combinatorial part: each product nu R of the 32-bit table
    // values, summed in 64 bits. The residual part sums nu Q in 64 bits (its
    // surface fractions), so its q is that sum.
    double r[kC], q[kC], qResidual[kC];
    for (int i = 1; i <= n; ++i) {
        r[i] = 0;
        q[i] = 0;
        qResidual[i] = 0;
        for (int c = 0; c < cells[i].count; ++c) {
            const GroupCell& cell = cells[i].cell[c];
            r[i] += static_cast<float>(cell.nu * t.UnifacR[cell.k]);
            q[i] += static_cast<float>(cell.nu * t.UnifacQ[cell.k]);
            qResidual[i] += cell.nu * static_cast<double>(t.UnifacQ[cell.k]);
        }
    }
    const common::SizeSums sizes = common::MixtureSizeSums(n, x, r, q);
    if (!(sizes.r > 0) || !(sizes.q > 0)) return UnifacFault::kSizeSums;

    const common::GroupMixture groups{n, list.G, list.nu, list.Q, r, qResidual, r};
    common::GroupSurfaceRow S[kE];
    // The stride is kE, the declared row length of psi, and not G, however few entries the list
    // has. These sums take no mole fractions; GroupLiquid needs them next, together with x.
    common::GroupSurfaceSums(groups, &psi[0][0], kE, S);
    common::GroupLiquidSums sums;
    common::GroupLiquid(groups, S, x, sums);
    for (int h = 1; h <= list.G; ++h)
        if (!(sums.W[h] > 0)) return UnifacFault::kMixtureGroupSum;

    double lnGamma[kC];
    for (int i = 1; i <= n; ++i) {
        // phi/x is formed without dividing by x, so tiny fractions do no harm: r of 2 and 4 at x =
        // 0.5 each give a sum of 3 and ratios of 0.667 and 1.333.
        const double phiOverX = r[i] / sizes.r;
        const double F = qResidual[i] / sums.q;
        // The logarithms of these ratios need positive arguments. A component whose groups all
        // have Q = 0 stops here.
        if (!(phiOverX > 0) || !(q[i] / sizes.q > 0) || !(F > 0))
            return UnifacFault::kComponentFractions;
        double lnR = 0;
        if (!common::UnifacResidual(groups, S, sums, i, F, lnR)) return UnifacFault::kPureGroupSum;
        const double lng = common::StavermanGuggenheim(r[i], q[i], sizes) + lnR;
        // Only the upper side is limited: a strongly negative ln gamma merely lets exp() run
        // towards 0.
        if (!std::isfinite(lng) || lng > kMaxExponent) return UnifacFault::kLnGammaRange;
        lnGamma[i] = lng;
    }
    // A loop of its own, so that a fault in a later component leaves the caller's Gamma untouched.
    for (int i = 1; i <= n; ++i) Gamma[i] = std::exp(lnGamma[i]);
    // Reported last, so a fault that stops the calculation takes precedence over a missing
    // parameter.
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

    // The lowest critical temperature sets the trial temperatures, which keeps them below that of
    // every component: 500 and 647 K give 250 K for the modified model and 490 K for the original
    // one.
    float Tmin = 0;
    if (haveComponents) {
        Tmin = st.mix.CriticalTemperature[1];
        for (int i = 2; i <= n; ++i)
            if (st.mix.CriticalTemperature[i] < Tmin) Tmin = st.mix.CriticalTemperature[i];
    }
    // The member pointer lets one test serve both kinds of group string. Only the first cell is
    // examined, so a string whose first cell is blank counts as having no groups.
    auto allHaveGroups = [&](auto field) {
        for (int i = 1; i <= n; ++i) {
            const std::string s = (st.mix.ComponentInfo[i].*field).str();
            if (!(common::LeadingNumber(std::string_view(s).substr(0, 5)) > 0)) return false;
        }
        return true;
    };
    // False as soon as one coefficient is NaN or has underflowed to 0.
    auto productPositive = [&]() {
        double p = 1;
        for (int i = 1; i <= n; ++i) p *= st.work.Gamma[i];
        return p > 0;
    };
    // A component count below 1 would turn into a huge unsigned size, hence the clamp to 0.
    std::vector<double> X(static_cast<std::size_t>(n > 0 ? n : 0) + 1, 0.0);
    for (int i = 1; i <= n; ++i) X[i] = 1.0 / n;

    // Modified UNIFAC (Dortmund).
    if (UnifacFileExists(st.models, st.models.ModUnifacFile)) {
        if (haveComponents && allHaveGroups(&ComponentInfoRec::ModUnifacGroups)) {
            short err = 0;
            ModUnifacGamma(st, 0, 0, Tmin / 2.0, X, st.work.Gamma, err);
            // A trial that fails adds no text to Warning; only a missing file or missing groups do
            // so for this model.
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
            // UnifacCore refuses a Gamma shorter than n + 1 and does not enlarge it.
            if (static_cast<int>(st.work.Gamma.size()) < n + 1)
                st.work.Gamma.resize(static_cast<std::size_t>(n) + 1, 0.0);
            short err = 0;
            UnifacGamma(st, groups, static_cast<float>(Tmin - 10.0f), X, st.work.Gamma, err);
            // A missing interaction parameter also gives err = -1, so the model is not offered
            // even though Gamma was filled.
            if (err == 0 && productPositive()) UnifacOK = kTrue;
        }
    } else {
        Warning += "UNIFAC-Parameterfile fehlt\r\n";
    }
}

}  // namespace thermo
