// phi-phi T(p, eta 1) and p(T, eta 1) beside the mixture critical point,
// where the iterations settle no dew point: the dew point the feed meets
// first on its closed envelope, checked against the reference's dew point
// and its tangent-plane scan of the feed beyond it; one answer whether or
// not the state keeps the feed's lines from earlier calls.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "phiphi_binary_state.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;

namespace {

struct FirstDewCase {
    const char* name;
    phiphitest::Pair pair;
    double z1;
    bool byP;                // p at the fixed T, else T at the fixed p
    double fixed;            // K or kPa
    double forms, notForms;  // the reference's bracket of the dew point
    double x1;               // start of its incipient liquid
    double beyond;           // the scan of the feed up to this T (down to this p)
};

const cubicref::Comp kMethaneC{190.56, 4599, 0.011}, kCO2C{304.12, 7374, 0.225},
    kDecaneC{617.7, 2110, 0.49};

const FirstDewCase kFirstDewCases[] = {
    // Cooled at 13.1 MPa the vapour meets the envelope 0.3 K from its
    // critical point (the incipient liquid x1 0.677 against z1 0.68).
    {"CO2/nC10 PR, T at 13,111.6 kPa",
     {true, kCO2C, kDecaneC, 0.114},
     0.68,
     false,
     13111.6,
     530,
     545,
     0.6,
     900},
    // Compressed at 240.041 K the vapour meets the lower of its two dew
    // pressures (the upper lies near 7.2 MPa).
    {"C1/CO2 SRK, p at 240.041 K",
     {false, kMethaneC, kCO2C, 0.09},
     0.68,
     true,
     240.041,
     6500,
     5000,
     0.5,
     10},
    // 1e-3 K below the cricondentherm the isotherm meets the dew points at
    // 9,806.6 and 10,000 kPa between two points of the traced line: the
    // lower, which the vapour meets first on compression.
    {"CO2/benzene SRK, p at 511.410645 K",
     {false, kCO2C, cubicref::Comp{562.05, 4895, 0.21}, 0.077, 44.01, 78.11},
     0.5,
     true,
     511.410645,
     9900,
     9500,
     0.3,
     10},
};

// The reference with the data the engine's state of the pair holds.
cubicref::Mixture ReferenceOfPair(const phiphitest::Pair& pair) {
    return phiphitest::ReferenceOf(phiphitest::State(pair));
}

// T(p, eta) of the feed z, or (byP) p(T, eta).
float AskAtEta(ThermoState& st, bool byP, double fixed, double eta, const std::vector<double>& z) {
    if (byP) return CalcPFromTEta(st, fixed, eta, z);
    double TStart = 0;
    return CalcTFromPEta(st, fixed, eta, z, TStart, std::vector<double>(3, 0.0));
}

// For the feed z1 exact and as the windows keep it: the answer on a fresh
// state within 1e-6 of ref, and the same float on a state that
// earlier(state, feed) asked first.
template <class Earlier>
void ExpectOneAnswer(const phiphitest::Pair& pair, double z1, bool byP, double fixed, double eta,
                     double ref, Earlier earlier) {
    for (const std::vector<double>& z : phiphitest::ExactAndSingle(z1)) {
        SCOPED_TRACE(testing::Message() << "z1 " << z[1] << " sum - 1 " << z[1] + z[2] - 1);
        ThermoState fresh = phiphitest::State(pair);
        const float v = AskAtEta(fresh, byP, fixed, eta, z);
        EXPECT_NEAR(v / ref, 1, 1e-6);
        ThermoState kept = phiphitest::State(pair);
        earlier(kept, z);
        EXPECT_EQ(AskAtEta(kept, byP, fixed, eta, z), v);
    }
}

TEST(PhiPhiDewOnEnvelope, TheFirstDewPointBesideTheCriticalPoint) {
    for (const FirstDewCase& c : kFirstDewCases) {
        SCOPED_TRACE(c.name);
        const cubicref::Mixture m = ReferenceOfPair(c.pair);
        const std::vector<double> z0{c.z1, 1 - c.z1};
        std::vector<double> x{c.x1, 1 - c.x1};
        const double d = cubicref::DewPoint(m, c.byP, c.fixed, z0, c.forms, c.notForms, x);
        ASSERT_TRUE(std::isfinite(d));
        ASSERT_GT(std::fabs(x[0] - c.z1), 1e-3);
        // Beyond it the feed is one phase: the vapour meets this dew point
        // first (the scan by 1 % steps, away from it by 0.1 %).
        const double z2 = 1 - c.z1;
        for (double u = d; c.byP ? u > c.beyond : u < c.beyond;) {
            u *= c.byP ? 1 / 1.01 : 1.01;
            const double T = c.byP ? c.fixed : u, p = c.byP ? u : c.fixed;
            if (std::fabs(std::log(u / d)) < 1e-3) continue;
            ASSERT_FALSE(scanref::Unstable(scanref::FeedTpd(m, T, p, z2), z2)) << "at " << u;
        }
        // A curve's next call, the lines kept from the one before.
        ExpectOneAnswer(
            c.pair, c.z1, c.byP, c.fixed, 1, d, [&](ThermoState& st, const std::vector<double>& z) {
                EXPECT_GT(AskAtEta(st, c.byP, c.fixed * (c.byP ? 0.999 : 1.001), 1, z), 0);
            });
    }
}

// Calls below eta 1 that the feed's lines answer once they are kept: the
// split where the reference's flash gives eta (its bracket lo, hi), on a
// fresh state and on one whose lines an earlier call traced (p(TEarlier,
// eta), an isotherm without a split).
struct KeptLineCase {
    const char* name;
    phiphitest::Pair pair;
    double z1;
    bool byP;
    double fixed, eta, lo, hi, TEarlier;
};

const KeptLineCase kKeptLineCases[] = {
    // Below the bubble pressure (5.73 MPa).
    {"C3/nC10 PR, p at 546.088 K, eta 0.5",
     {true, cubicref::Comp{369.83, 4248, 0.152}, kDecaneC, 0},
     0.59,
     true,
     546.088,
     0.5,
     5500,
     5650,
     700},
    // eta(V) rises from the bubble point to 0.112 near 220 K and falls
    // again: the split where it falls back through 0.1 (lines also cross the
    // isobar near 205 K and, with a second liquid, at 142 K).
    {"N2/C2 PR, T at 14,806 kPa, eta 0.1",
     {true, cubicref::Comp{126.2, 3398, 0.037}, cubicref::Comp{305.32, 4872, 0.099}, 0.05},
     0.5,
     false,
     14806,
     0.1,
     222,
     230,
     300},
};

TEST(PhiPhiDewOnEnvelope, AKeptLineAnswersAsAFreshState) {
    for (const KeptLineCase& c : kKeptLineCases) {
        SCOPED_TRACE(c.name);
        const cubicref::Mixture m = ReferenceOfPair(c.pair);
        const std::vector<double> z0{c.z1, 1 - c.z1};
        auto eta = [&](double u) {
            double e = 0;
            bool settled = false;
            std::vector<double> x, y;
            const double T = c.byP ? c.fixed : u, p = c.byP ? u : c.fixed;
            return cubicref::Flash(m, T, p, z0, e, x, y, &settled) && settled ? e : NAN;
        };
        double lo = c.lo, hi = c.hi;
        const bool aboveAtLo = eta(lo) > c.eta;
        ASSERT_TRUE(std::isfinite(eta(lo)) && std::isfinite(eta(hi)));
        ASSERT_NE(eta(hi) > c.eta, aboveAtLo);
        refnum::Bisect([&](double u) { return (eta(u) > c.eta) == aboveAtLo; }, lo, hi, 1e-10);
        ExpectOneAnswer(c.pair, c.z1, c.byP, c.fixed, c.eta, lo,
                        [&](ThermoState& st, const std::vector<double>& z) {
                            EXPECT_EQ(CalcPFromTEta(st, c.TEarlier, c.eta, z), 0);
                        });
    }
}

}  // namespace
