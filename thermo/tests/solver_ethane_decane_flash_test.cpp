// Isothermal flashes of ethane / n-decane under Peng-Robinson (kij 0) at
// 1-2 MPa, 20-100 K below the critical temperature of n-decane, against the
// textbook flash of reference_eos.h (Wilson's K-values, successive
// substitution with the Rachford-Rice root inside its bracket, to |ln K
// change| < 1e-13); nothing of the engine is used by the reference. Its
// Omega_a and Omega_b are those of the critical conditions (the cubic in Z
// has a triple root Zc there), derived here once more by bisection; rounded
// constants (0.45724, 0.07780) move eta(V) of these feeds by some 1e-4, far
// above what is asserted.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/testsupport/substances.h"
#include "phiphi_binary_state.h"
#include "phiphi_flash_expect.h"
#include "solver_test_support.h"
#include "thermo/solvers/solvers.h"
#include "thermo/state.h"
#include "thermo/tests/reference/reference_eos.h"

namespace ethanedecane {

// Omega_a, Omega_b of Peng-Robinson: at Tc, pc the cubic
// Z^3 + (B - 1) Z^2 + (A - 3B^2 - 2B) Z - (AB - B^2 - B^3) equals (Z - Zc)^3,
// so B = 1 - 3 Zc, A = 3 Zc^2 + 3 B^2 + 2 B and AB - B^2 - B^3 = Zc^3,
// solved for Zc by bisection.
struct PrConstants {
    double Oa, Ob;
};
PrConstants CriticalConstants() {
    auto rest = [](double zc) {
        const double B = 1 - 3 * zc, A = 3 * zc * zc + 3 * B * B + 2 * B;
        return A * B - B * B - B * B * B - zc * zc * zc;
    };
    double lo = 0.25, hi = 1.0 / 3;
    const bool loNeg = rest(lo) < 0;
    for (int it = 0; it < 200; ++it) {
        const double m = 0.5 * (lo + hi);
        ((rest(m) < 0) == loNeg ? lo : hi) = m;
    }
    const double zc = 0.5 * (lo + hi), B = 1 - 3 * zc;
    return {3 * zc * zc + 3 * B * B + 2 * B, B};
}

TEST(EthaneDecaneFlash, ReferenceConstantsAreThoseOfTheCriticalConditions) {
    // Peng and Robinson (1976): Omega_a = 0.45724, Omega_b = 0.07780 rounded.
    const PrConstants k = CriticalConstants();
    EXPECT_NEAR(k.Oa, 0.45723553, 1e-8);
    EXPECT_NEAR(k.Ob, 0.07779607, 1e-8);
    const cubicref::Mixture pr = cubicref::Binary(true, {}, {});
    EXPECT_NEAR(pr.Oa(), k.Oa, 1e-14);
    EXPECT_NEAR(pr.Ob(), k.Ob, 1e-14);
}

// Feeds from amounts in kmol, as the flash window forms them (32-bit
// amounts over their 32-bit sum: the fractions sum to 1 within ~1e-7) and
// exact; T in K, p in kPa.
TEST(EthaneDecaneFlash, EtaAndPhasesAsTheTextbookFlash) {
    struct Case {
        double n1, n2, T, p;
    };
    const Case cases[] = {
        {0.183, 2.169, 597.47, 2000},
        {1.729, 2.156, 517.68, 1000},
        {0.827, 2.085, 564.65, 2000},
    };
    thermo::ThermoState st = phiphitest::BinaryState(true, cubicref::Of(testsupport::kEthane),
                                                     cubicref::Of(testsupport::kDecane));
    // The reference takes the constants as the engine holds them.
    const cubicref::Mixture ref = phiphitest::ReferenceOf(st);
    for (const Case& c : cases) {
        const std::vector<std::vector<double>> feeds = {
            {0, c.n1 / (c.n1 + c.n2), c.n2 / (c.n1 + c.n2)},
            solvertest::FlashWindowFeed(c.n1, c.n2)};
        for (const std::vector<double>& z : feeds) {
            SCOPED_TRACE("T " + std::to_string(c.T) + " p " + std::to_string(c.p) + " z1 " +
                         std::to_string(z[1]));
            const double s = z[1] + z[2];
            double etaRef = 0;
            std::vector<double> xr, yr;
            bool settled = false;
            ASSERT_TRUE(
                cubicref::Flash(ref, c.T, c.p, {z[1] / s, z[2] / s}, etaRef, xr, yr, &settled));
            ASSERT_TRUE(settled);
            ASSERT_GT(std::fabs(xr[0] - yr[0]), 1e-3);
            phiphitest::ExpectFlash(st, c.T, c.p, z, 1, etaRef, xr[0], yr[0], 1e-7);
            const std::vector<double>& x = st.work.LiquidComposition;
            const std::vector<double>& y = st.work.VapourComposition;
            // The engine's phases have equal fugacities in the reference's
            // equation (its precision: 32-bit eta, double phases).
            const auto lL = ref.LnPhi(c.T, c.p, {x[1], x[2]}, false);
            const auto lV = ref.LnPhi(c.T, c.p, {y[1], y[2]}, true);
            for (int i = 0; i < 2; ++i)
                EXPECT_NEAR(std::log(x[i + 1]) + lL[i], std::log(y[i + 1]) + lV[i], 1e-9)
                    << "component " << i + 1;
        }
    }
}

}  // namespace ethanedecane
