#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "eq_test_util.h"

namespace {

using batchsim::BatchContext;
using batchsim::EPF;

struct BankPure {
    double M, Tc, pc, rhoc, omega, densB, densC, densD, densTc;
};
// Sample-databank constants
const BankPure kBankBenzene{78.114, 562.05, 4895.0, 305.1, 0.21, 80.1372, 0.26666, 0.28394, 562.05};
const BankPure kBankToluene{92.141,  591.75,  4108.0,  291.6, 0.264,
                            81.0104, 0.27136, 0.29241, 591.75};

void SetPure(BatchContext& ctx, int i, const BankPure& p) {
    auto& c = ctx.comp;
    c.CompMolarMass[i] = p.M;
    c.CompCriticalTemperature[i] = p.Tc;
    c.CompCriticalPressure[i] = p.pc;
    c.CompCriticalDensity[i] = p.rhoc;
    c.CompAcentricFactor[i] = p.omega;
    c.DensityCoefficients[2][i] = p.densB;
    c.DensityCoefficients[3][i] = p.densC;
    c.DensityCoefficients[4][i] = p.densD;
    c.DensityReferenceTemperature[i] = p.densTc;
}

TEST(Epf, PureComponent) {
    BatchContext ctx;
    ctx.mod.ComponentCount = 1;
    ctx.mod.VapourModelCode = 1;
    SetPure(ctx, 1, kBankBenzene);
    ctx.ph.WorkTemperatureK = 350.0;
    ctx.ph.WorkVapourComposition[1] = 1.0;
    // At p = ps the vapour and saturation corrections cancel.
    ctx.ph.WorkPressure = ctx.ph.WorkVapourPressure[1] = 91.0;
    ASSERT_EQ(EPF(ctx), 0);
    EXPECT_NEAR(ctx.ph.WorkFugacityCoeff[1], 1.0, 1e-15);
    // Otherwise eps = exp((B - vL)(p - ps)/RT). Hand calculation: Pitzer-Curl
    // B(350 K) = -0.99774 m3/kmol (measured about -1.0), vL = M/rho with
    // rho = 818.708 kg/m3 from the density equation, RT = 8.3145 T.
    ctx.ph.WorkPressure = 101.325;
    ASSERT_EQ(EPF(ctx), 0);
    EXPECT_NEAR(ctx.ph.WorkFugacityCoeff[1], 0.99612898, 1e-7);
}

TEST(Epf, PairTermsTakeTheLowerIndexOrientation) {
    auto run = [](bool swapComponents, bool swapSlots) {
        BatchContext ctx;
        ctx.mod.ComponentCount = 2;
        ctx.mod.VapourModelCode = 2;
        const int b = swapComponents ? 2 : 1, t = swapComponents ? 1 : 2;
        SetPure(ctx, b, kBankBenzene);
        SetPure(ctx, t, kBankToluene);
        // kij = a + b/T + c ln T + d (T - 273.15) of the pair with the lower index first
        double a = 0.01, bb = 1e-4, c = 0.002, d = 1e-5;
        if (swapSlots) std::swap(a, c), std::swap(bb, d);
        auto& v = ctx.comp.VapourInteractionParams;
        v[1][1][2] = a, v[2][1][2] = bb, v[1][2][1] = c, v[2][2][1] = d;
        ctx.ph.WorkTemperatureK = 370.0;
        ctx.ph.WorkPressure = 101.325;
        ctx.ph.WorkVapourComposition[b] = 0.6, ctx.ph.WorkVapourComposition[t] = 0.4;
        ctx.ph.WorkVapourPressure[b] = 160.0, ctx.ph.WorkVapourPressure[t] = 65.0;
        EXPECT_EQ(EPF(ctx), 0);
        return std::pair{ctx.ph.WorkFugacityCoeff[b], ctx.ph.WorkFugacityCoeff[t]};
    };
    const auto base = run(false, false);
    const auto swapped = run(true, false);
    EXPECT_NEAR(base.first, swapped.first, 1e-14);
    EXPECT_NEAR(base.second, swapped.second, 1e-14);
    const auto other = run(false, true);
    EXPECT_GT(std::fabs(base.first - other.first), 1e-6);
}

TEST(Epf, MissingCriticalDataFails) {
    BatchContext ctx;
    ctx.mod.ComponentCount = 2;
    ctx.mod.VapourModelCode = 1;
    SetPure(ctx, 1, kBankBenzene);
    SetPure(ctx, 2, kBankToluene);
    ctx.comp.CompCriticalDensity[2] = 0.0;
    ctx.ph.WorkTemperatureK = 370.0;
    ctx.ph.WorkPressure = 101.325;
    ctx.ph.WorkVapourComposition[1] = ctx.ph.WorkVapourComposition[2] = 0.5;
    ctx.ph.WorkFugacityCoeff[1] = ctx.ph.WorkFugacityCoeff[2] = 2.0;
    EXPECT_EQ(EPF(ctx), batchsim::kEqVapourCorrection);
    EXPECT_EQ(ctx.ph.WorkFugacityCoeff[1], 2.0);
    EXPECT_EQ(ctx.ph.WorkFugacityCoeff[2], 2.0);
}

}  // namespace
