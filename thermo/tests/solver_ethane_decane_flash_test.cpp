// Isothermal flashes of ethane / n-decane under Peng-Robinson (kij 0) at
// 1-2 MPa, 20-100 K below the critical temperature of n-decane, against a
// textbook Peng-Robinson flash written here: Omega_a and Omega_b from the
// critical conditions (the cubic in Z has a triple root Zc there), Wilson's
// K-values, successive substitution with the Rachford-Rice root by Newton
// inside its bracket, to |ln K change| < 1e-13. Nothing of the engine is
// used by the reference. Rounded constants (0.45724, 0.07780) move eta(V)
// of these feeds by some 1e-4, far above what is asserted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "thermo/eos/eos.h"
#include "thermo/solvers/solvers.h"
#include "thermo/state.h"

namespace ethanedecane {

struct Comp {
    double Tc, pc, omega;  // K, kPa
};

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

// Textbook Peng-Robinson mixture of two components, classical one-fluid
// rule with kij 0.
struct PrBinary {
    std::array<Comp, 2> c;
    PrConstants k = CriticalConstants();

    // ln phi_i of the phase x at T, p on the liquid (smallest) or the
    // vapour (largest) root of the cubic.
    std::array<double, 2> LnPhi(double T, double p, const std::array<double, 2>& x,
                                bool vapour) const {
        std::array<double, 2> a{}, b{};
        for (int i = 0; i < 2; ++i) {
            const double m = 0.37464 + 1.54226 * c[i].omega - 0.26992 * c[i].omega * c[i].omega;
            const double al = 1 + m * (1 - std::sqrt(T / c[i].Tc));
            // Reduced by R T: a_i p / (R T)^2 and b_i p / (R T) directly.
            const double Tr = T / c[i].Tc, pr = p / c[i].pc;
            a[i] = k.Oa * al * al * pr / (Tr * Tr);
            b[i] = k.Ob * pr / Tr;
        }
        double A = 0, B = 0;
        std::array<double, 2> s{};
        for (int i = 0; i < 2; ++i) {
            B += x[i] * b[i];
            for (int j = 0; j < 2; ++j) {
                const double aij = std::sqrt(a[i] * a[j]);
                s[i] += x[j] * aij;
                A += x[i] * x[j] * aij;
            }
        }
        // Z^3 + c2 Z^2 + c1 Z + c0 = 0; Newton from below the liquid root
        // (just above B) and from above the vapour root (1 + B).
        const double c2 = B - 1, c1 = A - 3 * B * B - 2 * B, c0 = -(A * B - B * B - B * B * B);
        auto newton = [&](double z) {
            for (int it = 0; it < 500; ++it) {
                const double f = ((z + c2) * z + c1) * z + c0, d = (3 * z + 2 * c2) * z + c1;
                const double dz = f / d;
                z -= dz;
                if (std::fabs(dz) < 1e-16 * std::max(1.0, std::fabs(z))) break;
            }
            return z;
        };
        const double Z = vapour ? newton(1 + B) : newton(B * (1 + 1e-9));
        const double r2 = std::sqrt(2.0);
        const double L = std::log((Z + (1 + r2) * B) / (Z + (1 - r2) * B));
        std::array<double, 2> ln{};
        for (int i = 0; i < 2; ++i)
            ln[i] = b[i] / B * (Z - 1) - std::log(Z - B) -
                    A / (2 * r2 * B) * (2 * s[i] / A - b[i] / B) * L;
        return ln;
    }
};

struct Split {
    double eta = 0;
    std::array<double, 2> x{}, y{};
};

// Rachford-Rice root of the binary by Newton, kept inside the bracket
// (1/(1 - K_max), 1/(1 - K_min)) by bisection.
double RachfordRice(const std::array<double, 2>& z, const std::array<double, 2>& K) {
    auto g = [&](double e) {
        double s = 0, d = 0;
        for (int i = 0; i < 2; ++i) {
            const double t = (K[i] - 1) / (1 + e * (K[i] - 1));
            s += z[i] * t;
            d -= z[i] * t * t;
        }
        return std::make_pair(s, d);
    };
    double lo = 1 / (1 - std::max(K[0], K[1])), hi = 1 / (1 - std::min(K[0], K[1]));
    double e = 0.5 * (lo + hi);
    for (int it = 0; it < 200; ++it) {
        const auto [s, d] = g(e);
        (s > 0 ? lo : hi) = e;
        double next = e - s / d;
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (std::fabs(next - e) < 1e-16) return next;
        e = next;
    }
    return e;
}

bool ReferenceFlash(const PrBinary& m, double T, double p, const std::array<double, 2>& z,
                    Split& r) {
    std::array<double, 2> K{};
    for (int i = 0; i < 2; ++i)
        K[i] = m.c[i].pc / p * std::exp(5.373 * (1 + m.c[i].omega) * (1 - m.c[i].Tc / T));
    for (int it = 0; it < 100000; ++it) {
        r.eta = RachfordRice(z, K);
        double sx = 0, sy = 0;
        for (int i = 0; i < 2; ++i) {
            r.x[i] = z[i] / (1 + r.eta * (K[i] - 1));
            r.y[i] = K[i] * r.x[i];
            sx += r.x[i];
            sy += r.y[i];
        }
        for (int i = 0; i < 2; ++i) {
            r.x[i] /= sx;
            r.y[i] /= sy;
        }
        const auto lL = m.LnPhi(T, p, r.x, false), lV = m.LnPhi(T, p, r.y, true);
        double change = 0;
        for (int i = 0; i < 2; ++i) {
            const double lnK = lL[i] - lV[i];
            change = std::max(change, std::fabs(lnK - std::log(K[i])));
            K[i] = std::exp(lnK);
        }
        if (change < 1e-13) return r.eta > 0 && r.eta < 1 && std::fabs(r.x[0] - r.y[0]) > 1e-3;
    }
    return false;
}

constexpr Comp kEthane{305.32, 4872, 0.099}, kDecane{617.7, 2110, 0.49};

// The engine's state of ethane (1) / n-decane (2), PR, classical rule,
// kij 0, the constants stored as the databank holds them (32-bit).
thermo::ThermoState EngineState() {
    thermo::ThermoState st;
    thermo::ReDimComponentArrays(st, 2);
    st.mix.NumComponents = 2;
    thermo::AllocPureEosArrays(st);
    thermo::AllocBinaryEosArrays(st);
    int i = 1;
    for (const Comp* k : {&kEthane, &kDecane}) {
        st.mix.CriticalTemperature[i] = static_cast<float>(k->Tc);
        st.mix.CriticalPressure[i] = static_cast<float>(k->pc);
        st.mix.AcentricFactor[i] = static_cast<float>(k->omega);
        st.mix.TcMax = std::max<double>(st.mix.TcMax, st.mix.CriticalTemperature[i]);
        ++i;
    }
    st.models.PhiPhiConcept = thermo::kTrue;
    st.models.EosCode = thermo::kEosPR;
    st.models.MixingRuleCode = thermo::kMixVdW;
    short err = 0;
    thermo::SetPureEosConstants(st, st.models.EosCode, err);
    st.work.BinaryX.assign(3, 0.0);
    return st;
}

TEST(EthaneDecaneFlash, ReferenceConstantsAreThoseOfTheCriticalConditions) {
    // Peng and Robinson (1976): Omega_a = 0.45724, Omega_b = 0.07780 rounded.
    const PrConstants k = CriticalConstants();
    EXPECT_NEAR(k.Oa, 0.45723553, 1e-8);
    EXPECT_NEAR(k.Ob, 0.07779607, 1e-8);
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
    thermo::ThermoState st = EngineState();
    PrBinary ref;
    // The reference takes the constants as the engine holds them.
    for (int i = 0; i < 2; ++i)
        ref.c[i] = {st.mix.CriticalTemperature[i + 1], st.mix.CriticalPressure[i + 1],
                    st.mix.AcentricFactor[i + 1]};
    for (const Case& c : cases) {
        const float a1 = static_cast<float>(c.n1), a2 = static_cast<float>(c.n2);
        const float sum = static_cast<float>(static_cast<double>(a1) + a2);
        const std::vector<std::vector<double>> feeds = {
            {0, c.n1 / (c.n1 + c.n2), c.n2 / (c.n1 + c.n2)},
            {0, static_cast<double>(a1) / sum, static_cast<double>(a2) / sum}};
        for (const std::vector<double>& z : feeds) {
            SCOPED_TRACE("T " + std::to_string(c.T) + " p " + std::to_string(c.p) + " z1 " +
                         std::to_string(z[1]));
            const double s = z[1] + z[2];
            Split r;
            ASSERT_TRUE(ReferenceFlash(ref, c.T, c.p, {z[1] / s, z[2] / s}, r));
            const float eta = thermo::CalcEtaFromTP(st, c.T, c.p, z);
            const std::vector<double>& x = st.work.LiquidComposition;
            const std::vector<double>& y = st.work.VapourComposition;
            EXPECT_NEAR(eta, r.eta, 1e-7);
            EXPECT_NEAR(x[1], r.x[0], 1e-7);
            EXPECT_NEAR(y[1], r.y[0], 1e-7);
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
