// Dew temperatures of the phi-phi concept, T(p, eta 1), where the vapour
// condenses to a liquid of almost one component (water under a gas) or to
// a second liquid of a liquid feed. Reference: an independent solve of the
// dew condition with the textbook cubic (cubic_reference.h), constants as
// the sample databank holds them, kij 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/testsupport/substances.h"
#include "cubic_reference.h"
#include "eos_test_support.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;

// (A named namespace: the test sources are compiled together.)
namespace phiphidew {

// Sample databank constants (32-bit, as the engine holds them).
const eostest::Comp kWater = eostest::Of(testsupport::kWater);
const eostest::Comp kNitrogen = eostest::Of(testsupport::kNitrogen);
const eostest::Comp kOxygen = eostest::Of(testsupport::kOxygen);
const eostest::Comp kMethaneBank = eostest::Of(testsupport::kMethane);
const eostest::Comp kDecaneBank = eostest::Of(testsupport::kDecane);
const eostest::Comp kHexaneBank{507.6f, 3025.0f, 0.3f};
const eostest::Comp kMethanol = eostest::Of(testsupport::kMethanol);
const eostest::Comp kAcetone = eostest::Of(testsupport::kAcetone);
const eostest::Comp kIsopropanol = eostest::Of(testsupport::kIsopropanol);
const eostest::Comp kToluene = eostest::Of(testsupport::kToluene);
const eostest::Comp kPentane = eostest::Of(testsupport::kPentane);
const eostest::Comp kPropanol{536.78f, 5175.0f, 0.629f};

ThermoState Binary(const eostest::Comp& a, const eostest::Comp& b, int eos) {
    ThermoState st = eostest::MakeState({a, b}, eos);
    st.models.PhiPhiConcept = kTrue;
    st.models.EosCode = eos;
    st.models.MixingRuleCode = kMixVdW;
    st.mix.TcMax = std::max(a.Tc, b.Tc);
    st.work.BinaryX.assign(3, 0.0);
    return st;
}

cubicref::Mixture Reference(const eostest::Comp& a, const eostest::Comp& b, int eos) {
    cubicref::Mixture m;
    m.pr = eos == kEosPR;
    m.comps = {{a.Tc, a.pc, a.omega}, {b.Tc, b.pc, b.omega}};
    m.kij = {{0, 0}, {0, 0}};
    return m;
}

// The incipient liquid x of the vapour z at T and p: successive
// substitution x_i ~ z_i phiV_i(z) / phiL_i(x) from x; returns
// sum z_i phiV_i / phiL_i - 1 (positive below the dew point).
double DewSum(const cubicref::Mixture& m, double T, double p, const std::vector<double>& z,
              std::vector<double>& x) {
    const std::vector<double> lv = m.LnPhi(T, p, z, true);
    double s = 0;
    for (int it = 0; it < 5000; ++it) {
        const std::vector<double> ll = m.LnPhi(T, p, x, false);
        std::vector<double> xn(2);
        s = 0;
        for (int i = 0; i < 2; ++i) {
            xn[i] = z[i] * std::exp(lv[i] - ll[i]);
            s += xn[i];
        }
        double change = 0;
        for (int i = 0; i < 2; ++i) {
            change = std::max(change, std::fabs(std::log(xn[i] / s / x[i])));
            x[i] = xn[i] / s;
        }
        if (change < 1e-14) break;
    }
    return s - 1;
}

// Whether the vapour z at T and p forms the phase x (started at x): the
// sum above 1 on a phase apart from z (not its trivial copy).
bool Forms(const cubicref::Mixture& m, double T, double p, const std::vector<double>& z,
           std::vector<double>& x) {
    const double s = DewSum(m, T, p, z, x);
    return s > 1e-12 && std::fabs(x[1] - z[1]) > 1e-6;
}

// Dew temperature by bisection on [lo, hi] of whether the phase forms
// (the phase carried from step to step), closed by Newton steps; x the
// incipient phase there.
double DewT(const cubicref::Mixture& m, double p, const std::vector<double>& z, double lo,
            double hi, std::vector<double>& x) {
    std::vector<double> xl = x, xh = x;
    EXPECT_TRUE(Forms(m, lo, p, z, xl));
    EXPECT_FALSE(Forms(m, hi, p, z, xh));
    for (int it = 0; it < 100 && hi - lo > 1e-11; ++it) {
        const double T = 0.5 * (lo + hi);
        std::vector<double> xt = xl;
        if (Forms(m, T, p, z, xt)) {
            lo = T;
            xl = xt;
        } else {
            hi = T;
        }
    }
    x = xl;
    DewSum(m, lo, p, z, x);
    // Newton steps on the two equal-fugacity equations in (x2, T): beside a
    // critical point the substitution above stops short of its fixed point.
    double T = 0.5 * (lo + hi), x2 = x[1];
    auto f = [&](double a2, double t, double r[2]) {
        const std::vector<double> xa{1 - a2, a2};
        const std::vector<double> ll = m.LnPhi(t, p, xa, false), lv = m.LnPhi(t, p, z, true);
        for (int i = 0; i < 2; ++i) r[i] = std::log(xa[i]) + ll[i] - std::log(z[i]) - lv[i];
    };
    for (int it = 0; it < 30; ++it) {
        double r[2], rx[2], rt[2];
        f(x2, T, r);
        const double hx = 1e-7 * std::max(x2, 1e-12), ht = 1e-6;
        f(x2 + hx, T, rx);
        f(x2, T + ht, rt);
        const double a = (rx[0] - r[0]) / hx, b = (rt[0] - r[0]) / ht, c = (rx[1] - r[1]) / hx,
                     d = (rt[1] - r[1]) / ht, det = a * d - b * c;
        const double dx = (-r[0] * d + r[1] * b) / det, dt = (-a * r[1] + c * r[0]) / det;
        x2 += std::clamp(dx, -0.5 * x2, 0.5 * (1 - x2));
        T += dt;
        if (std::fabs(dt) < 1e-10 && std::fabs(dx) < 1e-13 * std::max(x2, 1e-12)) break;
    }
    x = {1 - x2, x2};
    return T;
}

// The feed's volume roots at T and p: one (the liquid and the vapour root
// alike) and three at some lower pressure (the loop of p(V) lies at larger
// volumes: the one root is a liquid's).
bool OneLiquidRoot(const cubicref::Mixture& m, double T, double p, const std::vector<double>& z) {
    auto same = [&](double pp) {
        const std::vector<double> l = m.LnPhi(T, pp, z, false), v = m.LnPhi(T, pp, z, true);
        return std::fabs(l[0] - v[0]) + std::fabs(l[1] - v[1]) < 1e-12;
    };
    if (!same(p)) return false;
    for (double pp = 0.95 * p; pp > 1e-3 * p; pp *= 0.95)
        if (!same(pp)) return true;
    return false;
}

// What the feed's first instability on cooling is.
enum class Onset {
    Dew,         // a liquid condenses from the vapour
    LiquidFeed,  // the feed is a liquid, a second liquid forms
    Boils        // the feed is a liquid, a phase richer in the lighter component forms
};

struct DewCase {
    const char* name;
    eostest::Comp a, b;
    int eos;
    double p, z1;
    double lo, hi;  // bracket of the reference solve
    double x2;      // start of its incipient phase
    Onset onset;
    float Ma = 0, Mb = 0;  // molar masses, where the case needs the densities
};

const DewCase kCases[] = {
    // Water condenses almost pure from a gas; no bubble point below.
    {"water-nitrogen PR", kWater, kNitrogen, kEosPR, 101.325, 0.95, 360, 380, 1e-7, Onset::Dew},
    {"water-nitrogen SRK", kWater, kNitrogen, kEosSRK, 101.325, 0.5, 345, 365, 1e-7, Onset::Dew},
    {"water-oxygen SRK", kWater, kOxygen, kEosSRK, 101.325, 0.05, 300, 320, 1e-6, Onset::Dew},
    {"water-methane PR", kWater, kMethaneBank, kEosPR, 10, 0.5, 300, 315, 1e-7, Onset::Dew},
    {"water-methane PR 1 kPa", kWater, kMethaneBank, kEosPR, 1, 0.2, 255, 270, 1e-7, Onset::Dew},
    // A dense vapour of n-hexane above its critical temperature.
    {"water-n-hexane PR", kWater, kHexaneBank, kEosPR, 10000, 0.5, 505, 512, 2e-4, Onset::Dew},
    // Beside the critical point of the mixture: the incipient liquid lies
    // within 0.011 (0.003) of the feed.
    {"n-pentane-methane PR", kPentane, kMethaneBank, kEosPR, 10000, 0.5, 418, 425, 0.489,
     Onset::Dew},
    {"1-propanol-nitrogen PR", kPropanol, kNitrogen, kEosPR, 10000, 0.8, 525, 532, 0.197,
     Onset::Dew},
    // Liquid feeds below both critical temperatures: the phase that forms
    // is a second liquid.
    {"methanol-acetone PR", kMethanol, kAcetone, kEosPR, 10000, 0.5, 200, 210, 0.16,
     Onset::LiquidFeed},
    {"water-2-propanol PR", kWater, kIsopropanol, kEosPR, 10000, 0.5, 470, 485, 0.007,
     Onset::LiquidFeed},
    // Toluene with nitrogen beside toluene's critical point: the phase
    // that forms on cooling is richer in nitrogen than the feed (its
    // vapour); the feed is never a saturated vapour.
    {"toluene-nitrogen PR", kToluene, kNitrogen, kEosPR, 10000, 0.8, 560, 580, 0.4, Onset::Boils},
    // n-Decane with methane at 10 MPa: the feed's upper bubble point, where
    // the methane-rich phase that forms is the lighter by mass.
    {"n-decane-methane PR", kDecaneBank, kMethaneBank, kEosPR, 10000, 0.5, 565, 580, 0.6,
     Onset::Boils, 142.285f, 16.043f},
};

}  // namespace phiphidew

// The feed as a vapour: T(p, eta 1) is its dew point, the liquid that of
// the reference; a liquid feed is in a gap of two liquids (the reference
// shows the equilibrium of the two liquids at its temperature); a liquid
// feed that boils on cooling has no dew point. The same for the fractions
// the windows keep (32-bit, summing to 1 within 1e-7).
TEST(PhiPhiDew, DewTemperatureOfAVapourOverAnAlmostPureLiquid) {
    using namespace phiphidew;
    for (const DewCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const cubicref::Mixture m = Reference(c.a, c.b, c.eos);
        const std::vector<double> z0{c.z1, 1 - c.z1};
        std::vector<double> x{1 - c.x2, c.x2};
        const double Td = DewT(m, c.p, z0, c.lo, c.hi, x);
        ASSERT_GT(Td, c.lo + 1e-3);
        ASSERT_LT(Td, c.hi - 1e-3);
        // The incipient phase is no copy of the feed.
        ASSERT_GT(std::fabs(x[1] - z0[1]), 1e-3);
        EXPECT_EQ(OneLiquidRoot(m, Td, c.p, z0), c.onset == Onset::LiquidFeed);
        // The second component is the lighter one (lower Tc) of each pair.
        EXPECT_EQ(x[1] > z0[1], c.onset == Onset::Boils);
        const float z1f = static_cast<float>(c.z1), z2f = static_cast<float>(1 - c.z1);
        for (const std::vector<double>& z :
             {std::vector<double>{0.0, c.z1, 1 - c.z1}, std::vector<double>{0.0, z1f, z2f}}) {
            SCOPED_TRACE(testing::Message() << "z1 " << z[1] << " sum - 1 " << z[1] + z[2] - 1);
            ThermoState st = Binary(c.a, c.b, c.eos);
            if (c.Ma > 0) st.mix.MolarMass = {0.0f, c.Ma, c.Mb};
            double TStart = 0;
            const float T = CalcTFromPEta(st, c.p, 1, z, TStart, std::vector<double>(3, 0.0));
            if (c.onset == Onset::LiquidFeed) {
                EXPECT_EQ(T, kFeedInMiscibilityGap);
                continue;
            }
            if (c.onset == Onset::Boils) {
                EXPECT_EQ(T, 0);
                continue;
            }
            EXPECT_NEAR(T, Td, 1e-4);
            EXPECT_NEAR(st.work.LiquidComposition[2], x[1], 1e-4 * x[1]);
            EXPECT_NEAR(st.work.VapourComposition[2], z[2] / (z[1] + z[2]), 1e-9);
        }
    }
}
