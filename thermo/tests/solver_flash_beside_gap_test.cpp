// Isothermal flashes that the iterations from the feed's bubble or dew
// point miss: UNIFAC of the sample data, Wagner vapour pressures, ideal gas
// (no Poynting factor, as the K-values take it). A vapour next to its dew
// point whose liquid lies on the other side of a gap from the feed (the
// dew pressure of the iteration belongs to the other side; the vapour
// condenses all the same), and a feed beside an azeotrope whose bubble
// pressure runs through a maximum (K-values near 1, where the secant does
// not settle in its steps).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "named_mixtures.h"
#include "solver_test_support.h"
#include "thermo/properties/gamma.h"
#include "thermo/solvers/solvers.h"

namespace flashbesidegap {

using namespace thermo;
using solvertest::Vec;

// Independent flash: the liquids x2 whose bubble pressure at T is p (sign
// changes of sum x_i gamma_i p0_i - p on a grid, bisection), each with its
// vapour; the split whose eta lies in (0, 1).
bool ReferenceFlash(ThermoState& st, double T, double p, const std::vector<double>& z, double& eta,
                    double& x2, double& y2) {
    const auto p0 = namedmix::ReferenceP0(st);
    auto excess = [&](double w2, double* v2) {
        std::vector<double> w{0.0, 1 - w2, w2}, g;
        short status = 0;
        CalcGamma(st, T, w, g, status);
        const double f1 = w[1] * g[1] * p0(T, 0), f2 = w[2] * g[2] * p0(T, 1);
        if (v2) *v2 = f2 / p;
        return f1 + f2 - p;
    };
    double prev = excess(1e-9, nullptr), wPrev = 1e-9;
    for (int k = 1; k <= 2000; ++k) {
        const double w2 = k < 2000 ? k / 2000.0 : 1 - 1e-9, f = excess(w2, nullptr);
        if ((f > 0) != (prev > 0)) {
            double lo = wPrev, hi = w2;
            for (int it = 0; it < 200 && hi - lo > 1e-16; ++it) {
                const double m = 0.5 * (lo + hi);
                ((excess(m, nullptr) > 0) == (prev > 0) ? lo : hi) = m;
            }
            x2 = 0.5 * (lo + hi);
            excess(x2, &y2);
            eta = (z[2] - x2) / (y2 - x2);
            if (eta > 0 && eta < 1) return true;
        }
        prev = f;
        wPrev = w2;
    }
    return false;
}

TEST(FlashBesideGap, SplitsTheFirstIterationsMiss) {
    struct Case {
        const char* name;
        const char* cas1;
        const char* cas2;
        double z1, T, p, etaAbove;
        // The 32-bit vapour pressures move eta by 1e-6 next to the dew
        // point, by 2e-4 beside the azeotrope (where one step of the 32-bit
        // T moves it by 2e-3).
        double etaTol, xTol;
    };
    const Case cases[] = {
        {"water-diethyl ether", "7732-18-5", "60-29-7", 0.2, 393.511511, 1000.0, 0.99, 1e-5, 1e-4},
        {"1-propanol-cyclohexane", "71-23-8", "110-82-7", 0.05, 251.294774, 1.0, 0.99, 1e-5, 1e-4},
        {"acetone-n-hexane", "67-64-1", "110-54-3", 0.5, 233.289764, 1.0, 0.4, 2e-4, 2e-4},
        {"acetone-n-hexane", "67-64-1", "110-54-3", 0.5, 233.289795, 1.0, 0.4, 2e-4, 2e-4},
    };
    for (const Case& c : cases) {
        ThermoState base;
        ASSERT_TRUE(namedmix::TableBinary(c.cas1, c.cas2, 21, base)) << c.name;
        for (bool single : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (single ? " 32-bit" : " exact"));
            const std::vector<double> z = solvertest::Feed(c.z1, 1 - c.z1, single);
            ThermoState ref = base;
            double etaRef = 0, x2 = 0, y2 = 0;
            ASSERT_TRUE(ReferenceFlash(ref, c.T, c.p, z, etaRef, x2, y2));
            ASSERT_GT(etaRef, c.etaAbove);
            ThermoState st = base;
            const double eta = CalcEtaFromTP(st, c.T, c.p, z);
            EXPECT_NEAR(eta, etaRef, c.etaTol);
            EXPECT_NEAR(st.work.LiquidComposition[2] / x2, 1.0, c.xTol);
            EXPECT_NEAR(st.work.VapourComposition[2] / y2, 1.0, 1e-5);
        }
    }
}

}  // namespace flashbesidegap
