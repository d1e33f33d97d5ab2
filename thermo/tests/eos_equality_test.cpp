// The mixture path of the classical rule gives the same numbers as before its
// speed work: mixture parameters and composition derivatives of both orders,
// volume roots, ln phi on the liquid and the vapour root and the classical
// rule alone, for a binary and ten components under every cubic equation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "eos_equality_cases.h"

namespace {

// Regression table, values printed by the code before its speed work.
const std::vector<std::vector<double>> kExpected = {
#include "eos_equality_table.inc"
};

// Equal to 1e-12 relative to the size of the quantity: a composition
// derivative n dQ/dn_k = 2 (S_k - Q) is measured against Q, ln phi against
// max(|ln phi|, 1) since its terms are of order one.
void ExpectClose(double got, double ref, double scale, const char* what, int index) {
    const double tol = 1e-12 * std::max({std::fabs(ref), std::fabs(scale), 1e-300});
    EXPECT_LE(std::fabs(got - ref), tol) << what << " at " << index << ": " << got << " vs " << ref;
}

}  // namespace

TEST(EosEqualityTable, ClassicalRuleMatchesTheTable) {
    const std::vector<eoseq::Case> cases = eoseq::Cases();
    ASSERT_EQ(cases.size(), kExpected.size());
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(testing::Message() << "case " << c << " eos " << cases[c].eos << " n "
                                        << cases[c].n << " T " << cases[c].T);
        const std::vector<double> got = eoseq::Compute(cases[c]);
        const std::vector<double>& ref = kExpected[c];
        ASSERT_EQ(got.size(), ref.size());
        const int n = cases[c].n;
        std::size_t k = 0;
        auto mixtureBlock = [&](const char* what) {
            const std::size_t q = k;
            for (int j = 0; j < 4; ++j, ++k) ExpectClose(got[k], ref[k], 0, what, int(k));
            for (int i = 1; i <= n; ++i)
                for (int j = 0; j < 4; ++j, ++k)
                    ExpectClose(got[k], ref[k], ref[q + j], what, int(k));
        };
        mixtureBlock("order 0");
        EXPECT_EQ(got[k], ref[k]) << "number of roots";
        ++k;
        for (int r = 0; r < 3; ++r, ++k) ExpectClose(got[k], ref[k], 0, "root", int(k));
        for (int i = 0; i < 2 * n; ++i, ++k) ExpectClose(got[k], ref[k], 1, "ln phi", int(k));
        mixtureBlock("order 1");
        while (k < ref.size()) {
            const std::size_t q = k;
            for (int s = 0; s <= n; ++s, ++k)
                ExpectClose(got[k], ref[k], ref[q], "classical rule", int(k));
        }
    }
}
