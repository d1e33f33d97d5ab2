// The gamma-phi path gives the same numbers as before its speed work: gamma,
// bubble temperatures and pressures with their vapour and K, and vapour
// pressures, for every vapour-pressure equation and analytic gE model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gammaphi_equality_cases.h"

namespace {

// Regression table, values printed by the code before its speed work.
const std::vector<std::vector<double>> kExpectedGammaPhi = {
#include "gammaphi_equality_table.inc"
};

}  // namespace

// 1e-12 relative everywhere. The vapour pressures are single-precision
// values: lg p -> p now goes by exp(x ln 10) instead of pow(10, x), which
// differs by about one unit in the last place of the double before the
// rounding to float, so they are held to 1e-13 (in practice: equal).
// With a real vapour the vapour correction is now settled in every pass
// (before, its passes stopped once y1 moved by less than 1e-3): bubble
// points, their vapour and K move within the tolerances of the bubble
// iterations (2e-4 K, 1e-5 in p; the old passes left y1 up to 1e-3 from
// settled), so those rows are held to 1e-6.
TEST(GammaPhiEqualityTable, MatchesTheTable) {
    std::vector<gpeq::Case> cases = gpeq::Cases();
    ASSERT_EQ(cases.size(), kExpectedGammaPhi.size());
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(cases[c].name);
        const int n = cases[c].st.mix.NumComponents;
        const std::vector<double> got = gpeq::Compute(cases[c]);
        const std::vector<double>& ref = kExpectedGammaPhi[c];
        ASSERT_EQ(got.size(), ref.size());
        const std::size_t vapourPressures = ref.size() - 3 * static_cast<std::size_t>(n);
        for (std::size_t k = 0; k < ref.size(); ++k) {
            const bool realVapour = cases[c].st.models.VapourModel != 0;
            const double rel = k >= vapourPressures ? 1e-13 : realVapour ? 1e-6 : 1e-12;
            const double tol = rel * std::max(std::fabs(ref[k]), 1e-300);
            EXPECT_LE(std::fabs(got[k] - ref[k]), tol)
                << "value " << k << ": " << got[k] << " vs " << ref[k];
        }
    }
}
