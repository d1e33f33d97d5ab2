// Dew points of the phi-phi concept that the iterations from the bubble
// point and from Wilson's K-values miss or call a gap: CalcTFromPEta and
// CalcPFromTEta at eta 1 give where the vapour first condenses (on cooling,
// on compression). Reference: an independent solve with the textbook cubic
// (cubic_reference.h, exact PR / SRK constants): the incipient liquid by
// successive substitution, bisected on whether it forms, closed by Newton
// steps on the two equal-fugacity equations. The published values beside
// (a public equation-of-state library and independent solves) agree to the
// digits given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/testsupport/substances.h"
#include "cubic_reference.h"
#include "thermo/eos/eos.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;

namespace phiphidewsearch {

struct Comp {
    float Tc, pc, omega, M;
};

const Comp kCO2{304.12f, 7374.0f, 0.225f, 44.01f};
const Comp kBenzene{testsupport::kBenzene.Tc, testsupport::kBenzene.pc, testsupport::kBenzene.omega,
                    78.11f};
const Comp kWater{testsupport::kWater.Tc, testsupport::kWater.pc, testsupport::kWater.omega,
                  18.015f};
const Comp kToluene{testsupport::kToluene.Tc, testsupport::kToluene.pc, testsupport::kToluene.omega,
                    92.14f};
const Comp kHexane{507.6f, 3025.0f, 0.301f, 86.177f};
// Methane with Tc 190.564 K (the databank: 190.56 K).
const Comp kMethane{190.564f, 4599.0f, 0.011f, 16.043f};
const Comp kDecane{testsupport::kDecane.Tc, testsupport::kDecane.pc, testsupport::kDecane.omega,
                   142.285f};

ThermoState Engine(const Comp& a, const Comp& b, int eos, double kij) {
    ThermoState st;
    ReDimComponentArrays(st, 2);
    st.mix.NumComponents = 2;
    AllocPureEosArrays(st);
    AllocBinaryEosArrays(st);
    int i = 1;
    for (const Comp* c : {&a, &b}) {
        st.mix.CriticalTemperature[i] = c->Tc;
        st.mix.CriticalPressure[i] = c->pc;
        st.mix.AcentricFactor[i] = c->omega;
        st.mix.MolarMass[i] = c->M;
        ++i;
    }
    st.mix.TcMax = std::max(a.Tc, b.Tc);
    st.models.PhiPhiConcept = kTrue;
    st.models.EosCode = eos;
    st.models.MixingRuleCode = kMixVdW;
    st.models.BinaryParams(1, 1, 2) = kij;
    short err = 0;
    SetPureEosConstants(st, eos, err);
    st.work.BinaryX.assign(3, 0.0);
    return st;
}

cubicref::Mixture Reference(const Comp& a, const Comp& b, int eos, double kij) {
    cubicref::Mixture m;
    m.pr = eos == kEosPR;
    m.comps = {{a.Tc, a.pc, a.omega}, {b.Tc, b.pc, b.omega}};
    m.kij = {{0, kij}, {kij, 0}};
    return m;
}

// Whether the liquid x (started there, carried on return) forms from the
// vapour z at T and p: sum z_i phiV_i / phiL_i(x) above 1 at the fixed
// point of the substitution, x apart from z.
bool Forms(const cubicref::Mixture& m, double T, double p, const std::vector<double>& z,
           std::vector<double>& x) {
    const std::vector<double> lv = m.LnPhi(T, p, z, true);
    double s = 0;
    for (int it = 0; it < 20000; ++it) {
        const std::vector<double> ll = m.LnPhi(T, p, x, false);
        double xn[2];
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
    return s > 1 + 1e-13 && std::fabs(x[1] - z[1]) > 1e-6;
}

// The dew point between u0 and u1 (T, or p where byP): the liquid forms at
// u0 and not at u1; bisection, then Newton steps in (x2, ln u) on
// ln x_i phiL_i = ln z_i phiV_i. x: the start of the liquid, its value on
// return.
double Dew(const cubicref::Mixture& m, bool byP, double fixed, const std::vector<double>& z,
           double u0, double u1, std::vector<double>& x) {
    auto at = [&](double u, std::vector<double>& xs) {
        return byP ? Forms(m, fixed, u, z, xs) : Forms(m, u, fixed, z, xs);
    };
    std::vector<double> x0 = x, x1 = x;
    EXPECT_TRUE(at(u0, x0));
    EXPECT_FALSE(at(u1, x1));
    for (int it = 0; it < 200 && std::fabs(u1 - u0) > 1e-9 * u0; ++it) {
        const double u = 0.5 * (u0 + u1);
        std::vector<double> xs = x0;
        if (at(u, xs)) {
            u0 = u;
            x0 = xs;
        } else {
            u1 = u;
        }
    }
    double lu = std::log(0.5 * (u0 + u1)), x2 = x0[1];
    auto f = [&](double a2, double l, double r[2]) {
        const std::vector<double> xa{1 - a2, a2};
        const double T = byP ? fixed : std::exp(l), p = byP ? std::exp(l) : fixed;
        const std::vector<double> ll = m.LnPhi(T, p, xa, false), lv = m.LnPhi(T, p, z, true);
        for (int i = 0; i < 2; ++i) r[i] = std::log(xa[i]) + ll[i] - std::log(z[i]) - lv[i];
    };
    for (int it = 0; it < 40; ++it) {
        double r[2], rx[2], ru[2];
        f(x2, lu, r);
        const double hx = 1e-7 * std::min(x2, 1 - x2), hu = 1e-8;
        f(x2 + hx, lu, rx);
        f(x2, lu + hu, ru);
        const double a = (rx[0] - r[0]) / hx, b = (ru[0] - r[0]) / hu, c = (rx[1] - r[1]) / hx,
                     d = (ru[1] - r[1]) / hu, det = a * d - b * c;
        const double dx = (-r[0] * d + r[1] * b) / det, du = (-a * r[1] + c * r[0]) / det;
        x2 += std::clamp(dx, -0.5 * x2, 0.5 * (1 - x2));
        lu += du;
        if (std::fabs(du) < 1e-13 && std::fabs(dx) < 1e-13 * std::min(x2, 1 - x2)) break;
    }
    x = {1 - x2, x2};
    return std::exp(lu);
}

struct DewCase {
    const char* name;
    Comp a, b;
    int eos;
    double kij;
    bool byP;        // p sought at T (else T at p)
    double fixed;    // p in kPa, or T in K
    double y1;       // the vapour
    double u0, u1;   // bracket of the reference: the liquid forms at u0, not at u1
    double x1;       // start of its liquid
    double published;
};

const DewCase kCases[] = {
    // CO2 with benzene above CO2's critical temperature: a second dew point
    // lies at 353.2 K, below the first on cooling.
    {"CO2-benzene PR", kCO2, kBenzene, kEosPR, 0.077, false, 12104.52, 0.918819, 374, 376,
     0.6, 375.03639},
    // Water with hydrocarbons it hardly dissolves: the liquid almost pure water.
    {"water-toluene PR", kWater, kToluene, kEosPR, 0, false, 101.325, 0.7, 364, 366, 0.999,
     364.94906},
    {"water-n-hexane PR", kWater, kHexane, kEosPR, 0, false, 101.325, 0.3, 343, 345, 0.999,
     344.43853},
    {"water-methane SRK y 0.001", kWater, kMethane, kEosSRK, 0.5, false, 1000, 0.001, 284, 286,
     0.9999, 284.68506},
    {"water-methane SRK y 0.003", kWater, kMethane, kEosSRK, 0.5, false, 1000, 0.003, 300, 302,
     0.9999, 301.33568},
    {"water-toluene PR at 350 K", kWater, kToluene, kEosPR, 0, true, 350, 0.7, 55.5, 55,
     0.999, 55.2045},
    {"water-methane SRK at 300 K", kWater, kMethane, kEosSRK, 0.5, true, 300, 0.1, 26.7, 26.4,
     0.9999, 26.56564},
    // Methane with a trace of n-decane: dew pressures at 962.7 and 2,499.2 kPa;
    // compressed, the vapour first condenses at the lower one.
    {"methane-n-decane PR", kMethane, kDecane, kEosPR, 0, true, 250, 0.99999290695577525, 970,
     950, 0.05, 962.734},
};

}  // namespace phiphidewsearch

// Each vapour exact and as the windows keep it (each fraction 32-bit, the
// sum off 1 by up to 1e-7): the dew point of the reference solve of that
// vapour, its liquid, and the vapour itself as the other phase.
TEST(PhiPhiDewSearch, VapourCondensesFirstWhereTheReferenceDoes) {
    using namespace phiphidewsearch;
    for (const DewCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const cubicref::Mixture m = Reference(c.a, c.b, c.eos, c.kij);
        const float y1f = static_cast<float>(c.y1), y2f = static_cast<float>(1 - c.y1);
        for (const std::vector<double>& y :
             {std::vector<double>{0.0, c.y1, 1 - c.y1}, std::vector<double>{0.0, y1f, y2f}}) {
            SCOPED_TRACE(testing::Message() << "y1 " << y[1] << " sum - 1 " << y[1] + y[2] - 1);
            const std::vector<double> z{y[1] / (y[1] + y[2]), y[2] / (y[1] + y[2])};
            std::vector<double> x{c.x1, 1 - c.x1};
            const double ref = Dew(m, c.byP, c.fixed, z, c.u0, c.u1, x);
            EXPECT_NEAR(ref, c.published, 2e-5 * c.published);
            ThermoState st = Engine(c.a, c.b, c.eos, c.kij);
            float r = 0;
            if (c.byP) {
                r = CalcPFromTEta(st, c.fixed, 1, y);
            } else {
                double TStart = 0;
                r = CalcTFromPEta(st, c.fixed, 1, y, TStart, std::vector<double>(3, 0.0));
            }
            // The 32-bit result carries 6e-8 relative.
            EXPECT_NEAR(r, ref, 2e-7 * ref);
            EXPECT_NEAR(st.work.LiquidComposition[1], x[0], 1e-6);
            EXPECT_NEAR(st.work.VapourComposition[1], z[0], 1e-9);
        }
    }
}

// Liquids that form first on cooling: a liquid CO2-rich feed below CO2's
// critical temperature forms a second liquid (in the gap); a benzene-rich
// feed at 10 MPa first forms a lighter phase richer in CO2 at 506.6 K
// (a bubble point beside the critical point: no dew point, no gap).
TEST(PhiPhiDewSearch, LiquidFeedIsInAGapOrHasNoDewPoint) {
    using namespace phiphidewsearch;
    const cubicref::Mixture m = Reference(phiphidewsearch::kCO2, phiphidewsearch::kBenzene, kEosPR, 0.077);
    // Independent: the phase that forms from the benzene-rich feed at
    // 505 K is richer in CO2 and lighter by mass; the feed is stable at
    // 508 K (the liquid trial comes back to the feed or below 1).
    {
        const std::vector<double> z{0.3, 0.7};
        std::vector<double> w{0.5, 0.5};
        const std::vector<double> lz = m.LnPhi(505, 10000, z, true);
        double s = 0;
        for (int it = 0; it < 20000; ++it) {
            const std::vector<double> lw = m.LnPhi(505, 10000, w, true);
            double wn[2];
            s = 0;
            for (int i = 0; i < 2; ++i) {
                wn[i] = z[i] * std::exp(lz[i] - lw[i]);
                s += wn[i];
            }
            for (int i = 0; i < 2; ++i) w[i] = wn[i] / s;
        }
        ASSERT_GT(s, 1 + 1e-9);
        ASSERT_GT(w[0], 0.4);  // richer in CO2 (the lighter molecule)
        std::vector<double> x{0.5, 0.5};
        EXPECT_FALSE(Forms(m, 508, 10000, z, x));
    }
    struct {
        double z1, p;
        float expected;
    } const cases[] = {{0.99, 10000, kFeedInMiscibilityGap}, {0.3, 10000, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "z1 " << c.z1);
        for (bool single : {false, true}) {
            std::vector<double> z{0.0, c.z1, 1 - c.z1};
            if (single) z = {0.0, static_cast<float>(c.z1), static_cast<float>(1 - c.z1)};
            ThermoState st = Engine(phiphidewsearch::kCO2, phiphidewsearch::kBenzene, kEosPR, 0.077);
            double TStart = 0;
            EXPECT_EQ(CalcTFromPEta(st, c.p, 1, z, TStart, std::vector<double>(3, 0.0)),
                      c.expected);
        }
    }
}
