// Modified UNIFAC (Dortmund) over every pair of the sample substances, five
// temperatures and eleven compositions: each gamma against an independent
// evaluation of the group form, ln gamma_i = ln gamma_i^C + sum_k nu_ki
// (ln Gamma_k - ln Gamma_k^(i)), with ln Gamma_k = Q_k (1 - ln sum_m Theta_m
// Psi_mk - sum_m Theta_m Psi_km / sum_n Theta_n Psi_nm); a pure component
// must give exactly 1. Prints the counts.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "thermo/properties/modunifac.h"
#include "thermo/properties/unifac_params.h"
#include "thermo/state.h"
#include "wbcore/unifacfiles.h"
#include "../usage.h"

namespace {

// Reads substances with their group strings from a table, pairs each with those after it, and
// sends every pair through the engine's model over a grid of temperatures and fractions. The
// engine runs first in each case, because the reference takes its group constants from the tables
// held in the shared state. The reference thus checks the evaluation of the formulas, not the
// parameters. Both sides number components from 1 and leave slot 0 unused. Cases that return an
// error are counted and passed over, and the exit code rests on the two mismatch counts.
struct Substance {
    std::string name, groups;
};

// The first line that is neither empty nor a # comment names the columns, so their order in the
// table is free. A file that can't be opened gives an empty list.
std::vector<Substance> SampleSubstances() {
    std::ifstream in(std::string(OSTREL_SOURCE_DIR) + "/data/substances.tsv");
    std::vector<Substance> out;
    std::string line;
    std::vector<std::string> head;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, '\t');) cells.push_back(c);
        if (head.empty()) {
            head = cells;
            continue;
        }
        std::map<std::string, std::string> row;
        // A row may be shorter than the header: the columns it lacks stay unset, and the lookup
        // below then reads them as empty text, which drops a row without groups.
        for (std::size_t k = 0; k < head.size() && k < cells.size(); ++k) row[head[k]] = cells[k];
        if (!row["ModUnifacGroups"].empty())
            out.push_back({row["NameEnglish"], row["ModUnifacGroups"]});
    }
    return out;
}

// (nu, subgroup) pairs of a group string "nnkkk,...".
std::vector<std::pair<int, int>> Cells(const std::string& s) {
    std::vector<std::pair<int, int>> out;
    std::stringstream ss(s);
    for (std::string c; std::getline(ss, c, ',');) {
        // The last three digits are the subgroup and the rest its count: 2001 gives 2 of subgroup
        // 1, and 12042 gives 12 of subgroup 42. A zero cell is padding and is skipped; text that
        // is no number makes stoi throw.
        const int v = std::stoi(c);
        if (v > 0) out.emplace_back(v / 1000, v % 1000);
    }
    return out;
}

// The group form for a binary, from the parameters the model read.
std::vector<double> TextbookGamma(const thermo::UnifacTables& t, const std::string& g1,
                                  const std::string& g2, double T, double x1) {
    const double x[3] = {0, x1, 1 - x1};
    const std::vector<std::pair<int, int>> cells[3] = {{}, Cells(g1), Cells(g2)};
    // Distinct subgroups of both components in order of first appearance. Groups {1, 2} and {2,
    // 14} give {1, 2, 14}, and the indices m, n and k below are positions in this list, not
    // subgroup numbers.
    std::vector<int> sub;
    for (int i = 1; i <= 2; ++i)
        for (auto [nu, k] : cells[i]) {
            bool seen = false;
            for (int s : sub) seen = seen || s == k;
            if (!seen) sub.push_back(k);
        }
    const std::size_t G = sub.size();
    // Adds up repeated cells, so a subgroup listed twice counts in full; one the component lacks
    // gives 0.
    auto nuOf = [&](int i, int k) {
        int n = 0;
        for (auto [nu, kk] : cells[i])
            if (kk == k) n += nu;
        return n;
    };
    // Interaction parameters belong to main groups, so both subgroups are mapped first. The order
    // of the arguments matters: psi(m, n) and psi(n, m) read different parameters.
    auto psi = [&](std::size_t m, std::size_t n) {
        const int a = t.ModUnifacMainGroup[static_cast<std::size_t>(sub[m])];
        const int b = t.ModUnifacMainGroup[static_cast<std::size_t>(sub[n])];
        return std::exp(
            -(t.ModUnifacA(a, b) + t.ModUnifacB(a, b) * T + t.ModUnifacC(a, b) * T * T) / T);
    };
    auto Q = [&](std::size_t m) { return double(t.ModUnifacQ[static_cast<std::size_t>(sub[m])]); };
    auto R = [&](std::size_t m) { return double(t.ModUnifacR[static_cast<std::size_t>(sub[m])]); };
    // ln Gamma_k for group amounts X (any scale).
    auto lnGroup = [&](const std::vector<double>& X) {
        // Dividing by this sum makes the result independent of the scale of X, so mole-weighted
        // amounts of the mixture and plain counts of a pure component can both be passed.
        double qx = 0;
        for (std::size_t m = 0; m < G; ++m) qx += Q(m) * X[m];
        std::vector<double> th(G), out(G);
        for (std::size_t m = 0; m < G; ++m) th[m] = Q(m) * X[m] / qx;
        for (std::size_t k = 0; k < G; ++k) {
            double a = 0, b = 0;
            for (std::size_t m = 0; m < G; ++m) {
                a += th[m] * psi(m, k);
                double d = 0;
                // The denominator depends on m alone and sums over the first index of psi, while
                // the numerator below has m as the second; swapping either changes the result.
                for (std::size_t n = 0; n < G; ++n) d += th[n] * psi(n, m);
                b += th[m] * psi(k, m) / d;
            }
            out[k] = Q(k) * (1 - std::log(a) - b);
        }
        return out;
    };
    double r[3] = {}, q[3] = {};
    for (int i = 1; i <= 2; ++i)
        for (std::size_t m = 0; m < G; ++m) {
            r[i] += nuOf(i, sub[m]) * R(m);
            q[i] += nuOf(i, sub[m]) * Q(m);
        }
    const double sr = x[1] * r[1] + x[2] * r[2];
    const double sr34 = x[1] * std::pow(r[1], 0.75) + x[2] * std::pow(r[2], 0.75);
    const double sq = x[1] * q[1] + x[2] * q[2];
    std::vector<double> Xmix(G);
    // Group amounts per mole of mixture. At x1 = 1 they equal the counts of component 1, so lnMix
    // matches its lnPure and the residual part vanishes.
    for (std::size_t m = 0; m < G; ++m) Xmix[m] = x[1] * nuOf(1, sub[m]) + x[2] * nuOf(2, sub[m]);
    const std::vector<double> lnMix = lnGroup(Xmix);
    std::vector<double> gamma(3, 0.0);
    for (int i = 1; i <= 2; ++i) {
        // These are fractions already divided by x[i], so a component at x = 0 still gets its
        // finite value at infinite dilution. With r of 1 and 3 at x1 = 0.5, sr is 2 and V is 0.5
        // and 1.5. For a pure component all three are 1 and lnC is 0. The 3/4 power enters only
        // the first part of lnC; the second keeps the plain V.
        const double V = r[i] / sr, Vp = std::pow(r[i], 0.75) / sr34, F = q[i] / sq;
        const double lnC = 1 - Vp + std::log(Vp) - 5 * q[i] * (1 - V / F + std::log(V / F));
        // Pure i: only its own groups.
        std::vector<std::size_t> own;
        for (std::size_t m = 0; m < G; ++m)
            if (nuOf(i, sub[m]) > 0) own.push_back(m);
        // Groups absent from i have no amount: Theta 0 drops them from the sums.
        std::vector<double> Xi(G, 0.0);
        for (std::size_t m : own) Xi[m] = nuOf(i, sub[m]);
        const std::vector<double> lnPure = lnGroup(Xi);
        double lnR = 0;
        // Only groups present in i are summed: the others have a count of 0 and would add nothing.
        for (std::size_t m : own) lnR += nuOf(i, sub[m]) * (lnMix[m] - lnPure[m]);
        gamma[static_cast<std::size_t>(i)] = std::exp(lnC + lnR);
    }
    return gamma;
}

}  // namespace

int main(int argc, char** argv) {
    tools::NoArguments(argc, argv, "usage: sweep_pure_gamma (no arguments; prints its counts)\n");
    const std::vector<Substance> subs = SampleSubstances();
    thermo::ThermoState st;
    thermo::ReDimComponentArrays(st, 2);
    st.mix.NumComponents = 2;
    st.models.ProgramDir = OSTREL_PROGRAM_DIR;
    st.models.ParameterFiles = wbcore::UnifacFileReader();
    wbcore::ChooseUnifacFiles(st.models);
    const double temps[] = {250, 298.15, 350, 368.15, 450};
    // The ends are exactly 0 and 1, which the equality tests for a pure component rely on; their
    // neighbours at 1e-6 probe the approach to infinite dilution.
    const double fractions[] = {0, 1e-6, 0.001, 0.1, 0.3, 0.5, 0.7, 0.9, 0.999, 1 - 1e-6, 1};
    long cases = 0, notComputed = 0, off = 0, pure = 0, pureOff = 0;
    double worst = 0;
    // Starting b at a + 1 takes each unordered pair once and none with itself: 10 substances give
    // 45 pairs, and at 55 cases a pair, 2475 cases.
    for (std::size_t a = 0; a < subs.size(); ++a)
        for (std::size_t b = a + 1; b < subs.size(); ++b) {
            st.mix.ComponentInfo[1].ModUnifacGroups = subs[a].groups;
            st.mix.ComponentInfo[2].ModUnifacGroups = subs[b].groups;
            // The groups have just changed, so the flag is raised for the pair's first call and
            // lowered straight after it, even on an error. The other 54 cases run with it down.
            st.models.UnifacReinit = thermo::kTrue;
            for (double T : temps)
                for (double x1 : fractions) {
                    ++cases;
                    std::vector<double> g;
                    short err = 0;
                    thermo::ModUnifacGamma(st, 0, 0, T, {0, x1, 1 - x1}, g, err);
                    st.models.UnifacReinit = thermo::kFalse;
                    if (err != 0) {
                        ++notComputed;
                        continue;
                    }
                    if (x1 == 0 || x1 == 1) {
                        ++pure;
                        // The pure component is 1 at x1 = 1 and 2 at x1 = 0. The comparison has no
                        // tolerance, so even a rounding error in the last digit counts.
                        if (g[x1 == 1 ? 1 : 2] != 1.0) ++pureOff;
                    }
                    const std::vector<double> ref =
                        TextbookGamma(st.unifac, subs[a].groups, subs[b].groups, T, x1);
                    for (int i = 1; i <= 2; ++i) {
                        const double d = std::fabs(std::log(g[i]) - std::log(ref[i]));
                        // A reference that isn't finite is kept out of the largest deviation,
                        // though the case can still count as off below.
                        if (std::isfinite(ref[i]) && d > worst) worst = d;
                        // Negated so that a NaN, for which every comparison is false, counts as
                        // off. Each component is counted separately, so one case can add 2.
                        if (!(d <= 1e-9)) ++off;
                    }
                }
        }
    std::printf("substances %zu, cases %ld, not computable %ld\n", subs.size(), cases, notComputed);
    std::printf("pure components %ld, gamma != 1: %ld\n", pure, pureOff);
    std::printf("|ln gamma - textbook| > 1e-9: %ld, largest %.3g\n", off, worst);
    return pureOff == 0 && off == 0 ? 0 : 1;
}
