#include "common/groupcontribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/activitymodels.h"

using namespace common;

namespace {

// A mixture's groups for the tests: psi(g, h) between list entries.
struct Mixture {
    int n = 0, G = 0;
    std::vector<GroupCounts> nu;
    std::vector<double> Q, R, r, q, rPrime, psi;
    int stride() const { return G + 1; }
    GroupMixture View() const {
        return {n, G, nu.data(), Q.data(), r.data(), q.data(), rPrime.data()};
    }

    Mixture(int n, std::vector<double> Qg, std::vector<double> Rg,
            const std::vector<std::vector<short>>& counts)
        : n(n),
          G(static_cast<int>(Qg.size()) - 1),
          nu(Qg.size()),
          Q(Qg),
          R(Rg),
          r(n + 1),
          q(n + 1),
          rPrime(n + 1),
          psi(Qg.size() * Qg.size(), 1.0) {
        for (int g = 1; g <= G; ++g)
            for (int i = 1; i <= n; ++i) {
                nu[g][i] = counts[g][i];
                r[i] += counts[g][i] * R[g];
                q[i] += counts[g][i] * Q[g];
            }
        for (int i = 1; i <= n; ++i) rPrime[i] = r[i];
    }
    double& Psi(int g, int h) { return psi[static_cast<std::size_t>(g * stride() + h)]; }

    // ln gamma_i: combinatorial (Staverman-Guggenheim) + residual.
    std::vector<double> LnGamma(const std::vector<double>& x) const {
        std::vector<GroupSurfaceRow> S(static_cast<std::size_t>(G) + 1);
        GroupSurfaceSums(View(), psi.data(), stride(), S.data());
        GroupLiquidSums sums;
        GroupLiquid(View(), S.data(), x.data(), sums);
        const SizeSums sizes = MixtureSizeSums(n, x.data(), r.data(), q.data());
        std::vector<double> lng(static_cast<std::size_t>(n) + 1);
        for (int i = 1; i <= n; ++i) {
            double lnR = 0;
            EXPECT_TRUE(UnifacResidual(View(), S.data(), sums, i, q[i] / sums.q, lnR));
            lng[i] = StavermanGuggenheim(r[i], q[i], sizes) + lnR;
        }
        return lng;
    }

    // The residual part in its group form, sum_k nu_ki (ln Gamma_k - ln Gamma_k^(i)).
    double ResidualByGroups(const std::vector<double>& x, int i) const {
        auto lnGroup = [&](const std::vector<double>& X, int k) {
            double sqx = 0;
            for (int m = 1; m <= G; ++m) sqx += Q[m] * X[m];
            auto theta = [&](int m) { return Q[m] * X[m] / sqx; };
            auto psi = [&](int a, int b) {
                return this->psi[static_cast<std::size_t>(a * stride() + b)];
            };
            double s1 = 0, s2 = 0;
            for (int m = 1; m <= G; ++m) {
                s1 += theta(m) * psi(m, k);
                double den = 0;
                for (int l = 1; l <= G; ++l) den += theta(l) * psi(l, m);
                s2 += theta(m) * psi(k, m) / den;
            }
            return Q[k] * (1 - std::log(s1) - s2);
        };
        std::vector<double> Xmix(static_cast<std::size_t>(G) + 1), Xpure(Xmix.size());
        for (int m = 1; m <= G; ++m) {
            for (int j = 1; j <= n; ++j) Xmix[m] += nu[m][j] * x[j];
            Xpure[m] = nu[m][i];
        }
        double lnR = 0;
        for (int k = 1; k <= G; ++k)
            if (nu[k][i] != 0) lnR += nu[k][i] * (lnGroup(Xmix, k) - lnGroup(Xpure, k));
        return lnR;
    }
};

}  // namespace

// Acetone (1) / n-pentane (2) at 307 K, x1 = 0.047: Smith, Van Ness and
// Abbott, Introduction to Chemical Engineering Thermodynamics, 7th ed.,
// Example H.1: gamma1 = 4.992, gamma2 = 1.005. Groups CH3, CH2, CH3CO;
// a(1, 9) = 476.40 K, a(9, 1) = 26.76 K.
TEST(GroupContribution, UnifacTextbookExample) {
    Mixture m(2, {0, 0.848, 0.540, 1.488}, {0, 0.9011, 0.6744, 1.6724},
              {{}, {0, 1, 2}, {0, 0, 3}, {0, 1, 0}});
    const double T = 307.0;
    const int main[4] = {0, 1, 1, 9};
    for (int g = 1; g <= 3; ++g)
        for (int h = 1; h <= 3; ++h) {
            const double a = main[g] == main[h] ? 0.0 : (main[g] == 1 ? 476.40 : 26.76);
            m.Psi(g, h) = std::exp(GroupInteractionExponent(a, 0, 0, T));
        }
    const std::vector<double> lng = m.LnGamma({0, 0.047, 0.953});
    EXPECT_NEAR(std::exp(lng[1]), 4.992, 0.0005);
    EXPECT_NEAR(std::exp(lng[2]), 1.005, 0.0005);
}

TEST(GroupContribution, ClosedResidualIsTheGroupForm) {
    Mixture m(3, {0, 0.848, 1.4, 1.488, 0.4}, {0, 0.9011, 0.92, 1.6724, 0.5313},
              {{}, {0, 2, 0, 1}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 6}});
    const double a[5][5] = {{},
                            {0, 0, 300, 476.4, 61.13},
                            {0, 1318, 0, -195.4, 903.8},
                            {0, 26.76, 472.5, 0, 140.1},
                            {0, -11.12, 362.3, 25.77, 0}};
    for (int g = 1; g <= 4; ++g)
        for (int h = 1; h <= 4; ++h) m.Psi(g, h) = std::exp(-a[g][h] / 330.0);
    for (const std::vector<double>& x :
         {std::vector<double>{0, 0.2, 0.5, 0.3}, {0, 0.01, 0.98, 0.01}, {0, 0.6, 0.0, 0.4}}) {
        std::vector<GroupSurfaceRow> S(5);
        GroupSurfaceSums(m.View(), m.psi.data(), m.stride(), S.data());
        GroupLiquidSums sums;
        GroupLiquid(m.View(), S.data(), x.data(), sums);
        for (int i = 1; i <= 3; ++i) {
            double lnR = 0;
            ASSERT_TRUE(UnifacResidual(m.View(), S.data(), sums, i, m.q[i] / sums.q, lnR));
            EXPECT_NEAR(lnR, m.ResidualByGroups(x, i), 1e-13) << i;
        }
    }
}

// A pure component has ln gamma 0 exactly, in the modified form as well;
// two components of the same groups have gamma 1 at any composition.
TEST(GroupContribution, PureComponentsAndEqualMolecules) {
    Mixture m(3, {0, 0.848, 0.540, 1.2}, {0, 0.9011, 0.6744, 1.0},
              {{}, {0, 1, 1, 1}, {0, 1, 1, 1}, {0, 2, 0, 0}});
    for (int g = 1; g <= 3; ++g)
        for (int h = 1; h <= 3; ++h) m.Psi(g, h) = g == h ? 1.0 : 0.3 + 0.2 * g + 0.1 * h;
    for (int i = 1; i <= 3; ++i) m.rPrime[i] = std::pow(m.r[i], 0.75);
    std::vector<GroupSurfaceRow> S(4);
    GroupSurfaceSums(m.View(), m.psi.data(), m.stride(), S.data());
    const double x[4] = {0, 0.0, 1.0, 0.0};
    GroupLiquidSums sums;
    GroupLiquid(m.View(), S.data(), x, sums);
    double lnR = 1;
    ASSERT_TRUE(UnifacResidual(m.View(), S.data(), sums, 2, m.q[2] / sums.q, lnR));
    EXPECT_EQ(lnR, 0.0);
    EXPECT_EQ(
        UnifacCombinatorial(m.r[2] / sums.r, m.rPrime[2] / sums.rPrime, m.q[2] / sums.q, m.q[2]),
        0.0);
    // Components 2 and 3 are the same molecule.
    const std::vector<double> lng = m.LnGamma({0, 0.0, 0.35, 0.65});
    EXPECT_NEAR(lng[2], 0.0, 1e-15);
    EXPECT_NEAR(lng[3], 0.0, 1e-15);
}

TEST(GroupContribution, GroupListInOrderOfFirstAppearance) {
    short list[4] = {};
    int G = 0;
    EXPECT_EQ(GroupEntry(list, G, 3, 16), 1);
    EXPECT_EQ(GroupEntry(list, G, 3, 1), 2);
    EXPECT_EQ(GroupEntry(list, G, 3, 16), 1);
    EXPECT_EQ(GroupEntry(list, G, 3, 2), 3);
    EXPECT_EQ(GroupEntry(list, G, 3, 9), 0);  // full
    EXPECT_EQ(G, 3);
}
