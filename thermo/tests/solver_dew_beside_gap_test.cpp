// Dew points of a vapour whose liquids split below it: methanol with
// n-pentane and n-hexane, modified UNIFAC of the sample data, Wagner vapour
// pressures, ideal gas. The iteration from the ideal-solution liquid swings
// between the two sides of the gap; the dew point is the highest
// temperature at which the vapour forms a liquid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "named_mixtures.h"
#include "solver_test_support.h"
#include "thermo/properties/gamma.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

namespace dewbesidegap {

using namespace thermo;
using solvertest::Vec;

// Tangent-plane distance of the liquid w2 from the plane of the vapour y at
// T and p (ideal gas, vapour pressures of the Wagner equations in double
// precision): sum w_i ln(w_i gamma_i p0_i / (y_i p)).
double Tpd(ThermoState& st, double T, double p, const std::vector<double>& y, double w2) {
    const auto p0 = namedmix::ReferenceP0(st);
    std::vector<double> w{0.0, 1 - w2, w2}, g;
    short status = 0;
    CalcGamma(st, T, w, g, status);
    double d = 0;
    for (int i = 1; i <= 2; ++i) d += w[i] * std::log(w[i] * g[i] * p0(T, i - 1) / (y[i] * p));
    return d;
}

// The lowest distance over the liquids: a grid, then golden sections
// about its best point.
double MinTpd(ThermoState& st, double T, double p, const std::vector<double>& y) {
    double best = 0.5, low = INFINITY;
    for (int k = 1; k < 400; ++k) {
        const double w2 = k / 400.0, d = Tpd(st, T, p, y, w2);
        if (d < low) {
            low = d;
            best = w2;
        }
    }
    double a = std::max(best - 1 / 400.0, 1e-9), b = std::min(best + 1 / 400.0, 1 - 1e-9);
    refnum::GoldenSection([&](double w2) { return Tpd(st, T, p, y, w2); }, a, b, 0, 100);
    return std::min(low, Tpd(st, T, p, y, 0.5 * (a + b)));
}

// Independent dew temperature: the highest T with a liquid below the
// vapour's plane (1 K scan down from 400 K, then bisection to 1e-7 K).
double ReferenceDewT(ThermoState& st, double p, const std::vector<double>& y) {
    double hi = 400, lo = 0;
    for (double T = 399; T > 250 && lo == 0; T -= 1) {
        if (MinTpd(st, T, p, y) < 0)
            lo = T;
        else
            hi = T;
    }
    if (lo == 0) return 0;
    while (hi - lo > 1e-7) {
        const double m = 0.5 * (lo + hi);
        (MinTpd(st, m, p, y) < 0 ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

TEST(DewBesideGap, TheFirstLiquidOfEitherSideOfTheGap) {
    constexpr const char* kMethanolCas = "67-56-1";
    struct Case {
        const char* name;
        const char* other;
        double z1;
    };
    const Case cases[] = {
        {"methanol-n-pentane", "109-66-0", 0.2},
        {"methanol-n-hexane", namedmix::kHexane, 0.5},
    };
    for (const Case& c : cases) {
        ThermoState base;
        ASSERT_TRUE(namedmix::TableBinary(kMethanolCas, c.other, 20, base)) << c.name;
        ThermoState ref = base;
        const double Tref = ReferenceDewT(ref, solvertest::kAtm, Vec({c.z1, 1 - c.z1}));
        ASSERT_GT(Tref, 0) << c.name;
        for (bool single : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (single ? " 32-bit" : " exact"));
            const std::vector<double> z = solvertest::Feed(c.z1, 1 - c.z1, single);
            ThermoState st = base;
            // 32-bit vapour pressures and T: 1e-4 K.
            EXPECT_NEAR(DewPointT(st, solvertest::kAtm, z, 0), Tref, 1e-4);
            ThermoState s2 = base;
            double ts = 0;
            EXPECT_NEAR(CalcTFromPEta(s2, solvertest::kAtm, 1, z, ts, Vec({0, 0})), Tref, 1e-4);
        }
    }
}

}  // namespace dewbesidegap
