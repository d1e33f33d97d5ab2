// Isothermal flashes of water with an organic under Peng-Robinson (kij 0)
// whose first split has a liquid that splits again: water / ethyl acetate
// at 10 MPa a few K below where the vapour-liquid range of the water-rich
// feed closes, water / n-butane at 1 atm just above the temperature of
// three phases. The stable split is a water-rich liquid beside an
// organic-rich vapour. The reference: the lower convex hull of the Gibbs
// energy over a fine grid of trial phases (reference_eos.h), its ends
// settled by successive substitution, both phases checked stable over the
// grid.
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

namespace waterorganic {

// Ethyl acetate: Tc 523.3 K, pc 3,880 kPa, omega 0.366 (Poling, Prausnitz,
// O'Connell, The Properties of Gases and Liquids, 5th ed., App. A).
constexpr testsupport::CriticalData kEthylAcetate{523.3, 3880, 0.366};

// The stable split of z (exact fractions) at T, p: false where z is one phase.
bool ReferenceSplit(const cubicref::Mixture& m, double T, double p, double z2, double& eta,
                    std::vector<double>& x, std::vector<double>& y) {
    const std::vector<double> grid = refnum::LogitGrid(-16, 16, 0.002);
    double x2 = 0, y2 = 0;
    if (!cubicref::HullSplit(m, T, p, z2, grid, x2, y2)) return false;
    const std::vector<double> z{1 - z2, z2};
    std::vector<double> K{(1 - y2) / (1 - x2), y2 / x2};
    bool settled = false;
    if (!cubicref::Substitute(m, T, p, z, K, eta, x, y, 20000, &settled) || !settled) return false;
    const double sx = x[0] + x[1], sy = y[0] + y[1];
    for (int i = 0; i < 2; ++i) {
        x[i] /= sx;
        y[i] /= sy;
    }
    return eta > 0 && eta < 1 && std::fabs(x[1] - y[1]) > 1e-3;
}

TEST(WaterOrganicFlash, StableSplitWhereTheFirstSplitsLiquidSplitsAgain) {
    struct Case {
        const char* name;
        testsupport::CriticalData a, b;
        double z1, T, p;
    };
    // Water / n-butane at 1 atm: free water beside a vapour of n-butane.
    const Case cases[] = {
        {"water-ethyl acetate", testsupport::kWater, kEthylAcetate, 0.8, 552.1795, 10000},
        {"water-ethyl acetate", testsupport::kWater, kEthylAcetate, 0.8, 552.1962, 10000},
        {"water-n-butane", testsupport::kWater, testsupport::kButane, 0.2, 274.7687, 101.325},
        {"water-n-butane", testsupport::kWater, testsupport::kButane, 0.2, 274.8901, 101.325},
        {"water-n-butane", testsupport::kWater, testsupport::kButane, 0.2, 300, 101.325},
    };
    for (const Case& c : cases) {
        thermo::ThermoState st =
            phiphitest::BinaryState(true, cubicref::Of(c.a), cubicref::Of(c.b));
        const cubicref::Mixture ref = phiphitest::ReferenceOf(st);
        for (const bool single : {false, true}) {
            const std::vector<double> z = solvertest::Feed(c.z1, 1 - c.z1, single);
            SCOPED_TRACE(std::string(c.name) + " T " + std::to_string(c.T) +
                         (single ? " 32-bit" : " exact"));
            double etaRef = 0;
            std::vector<double> xr, yr;
            ASSERT_TRUE(ReferenceSplit(ref, c.T, c.p, z[2] / (z[1] + z[2]), etaRef, xr, yr));
            for (const auto& [phase, vapour] : {std::pair{&xr, false}, std::pair{&yr, true}}) {
                const auto l = ref.LnPhi(c.T, c.p, *phase, vapour);
                EXPECT_GT(
                    cubicref::MinTpd(ref, c.T, c.p, *phase, l, refnum::LogitGrid(-16, 16, 0.002)),
                    -1e-9);
            }
            phiphitest::ExpectFlash(st, c.T, c.p, z, 2, etaRef, xr[1], yr[1], 1e-6);
        }
    }
}

}  // namespace waterorganic
