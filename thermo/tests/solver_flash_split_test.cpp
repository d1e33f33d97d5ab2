// Isothermal flashes across the whole two-phase range of a feed, near its
// bubble and dew temperatures and in between, in both concepts; each split
// checked against an independent solution of the Rachford-Rice equation
// from the K-values at the returned T and p.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "eos_test_support.h"
#include "gemodel_support.h"
#include "named_mixtures.h"
#include "solver_test_support.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/pureprops.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"
#include "unifac_testutil.h"

using namespace thermo;
using solvertest::kAtm;
using solvertest::Vec;

namespace {

// --- Mixtures --------------------------------------------------------------------

// gamma-phi binary of two table substances with Wagner vapour pressures and
// a UNIFAC model (20 modified, 21 original) from the shipped parameter files.
bool MakeUnifac(const char* cas1, const char* cas2, int geModel, ThermoState& st) {
    return namedmix::TableBinary(cas1, cas2, geModel, st);
}

ThermoState WilsonEthanolWater() {
    // Constant Lambda12 = 0.154, Lambda21 = 0.888 (worked problem P05.01 of
    // the azeotrope test).
    ThermoState st =
        solvertest::MakeGammaPhi({solvertest::kEthanol, solvertest::kWater}, common::kWilson);
    gemodel_test::SetPairParameter(st, 1, 1, 2, 0.154);
    gemodel_test::SetPairParameter(st, 2, 1, 2, 0.888);
    return st;
}

// NRTL with tau12 = 1.4, tau21 = 1.1, alpha = 0.3 (a strongly non-ideal
// liquid).
ThermoState Nrtl(const solvertest::Substance& a, const solvertest::Substance& b) {
    ThermoState st = solvertest::MakeGammaPhi({a, b}, common::kNrtl);
    gemodel_test::SetPairParameter(st, 1, 1, 2, 1.4);
    gemodel_test::SetPairParameter(st, 2, 1, 2, 1.1);
    gemodel_test::SetPairParameter(st, 3, 1, 2, 0.3);
    return st;
}

// Benzene / toluene with the same liquid: a bubble-point curve so flat near
// x1 = 0.5 that the split grows to eta = 0.08 within 0.1 % of the way to the
// dew temperature, where the plain substitution contracts slowly.
ThermoState NrtlBenzeneToluene() { return Nrtl(solvertest::kBenzene, solvertest::kToluene); }

ThermoState NrtlBenzeneEthanol() { return Nrtl(solvertest::kBenzene, solvertest::kEthanol); }

// phi-phi mixture of the engine and the same for the reference.
struct PhiPhiMix {
    ThermoState st;
    cubicref::Mixture ref;
};

PhiPhiMix MakePhiPhi(const std::vector<eostest::Comp>& comps, int eos, double kij) {
    PhiPhiMix m;
    const int n = static_cast<int>(comps.size());
    m.st = eostest::EmptyState(n);
    m.ref.pr = eos == kEosPR;
    m.ref.kij.assign(n, std::vector<double>(n, 0.0));
    for (int i = 1; i <= n; ++i) {
        const eostest::Comp& c = comps[static_cast<std::size_t>(i - 1)];
        m.st.mix.CriticalTemperature[i] = c.Tc;
        m.st.mix.CriticalPressure[i] = c.pc;
        m.st.mix.AcentricFactor[i] = c.omega;
        m.st.mix.TcMax = std::max<double>(m.st.mix.TcMax, c.Tc);
        m.ref.comps.push_back({c.Tc, c.pc, c.omega});
        for (int j = i + 1; j <= n; ++j) {
            m.st.models.BinaryParams(1, i, j) = kij;
            m.ref.kij[i - 1][j - 1] = m.ref.kij[j - 1][i - 1] = kij;
        }
    }
    m.st.models.PhiPhiConcept = kTrue;
    m.st.models.EosCode = eos;
    m.st.models.MixingRuleCode = kMixVdW;
    short err = 0;
    SetPureEosConstants(m.st, eos, err);
    m.st.work.BinaryX.assign(static_cast<std::size_t>(n) + 1, 0.0);
    return m;
}

// Critical data of the reference equations of state (methane: Setzmann,
// Wagner 1991; ethane: Buecker, Wagner 2006; propane: Lemmon, McLinden,
// Wagner 2009).
const eostest::Comp kMethane{190.564f, 4599.2f, 0.01142f};
const eostest::Comp kEthane{305.322f, 4872.2f, 0.0995f};
const eostest::Comp kPropane{369.89f, 4251.2f, 0.1521f};

// --- Independent check -------------------------------------------------------------

// K-values at the returned T and p for the phases the flash left: gamma-phi
// p0_i gamma_i(x) / p with the pure-component arrays of the result; phi-phi
// from the reference equation of state.
std::vector<double> KAtResult(ThermoState& st, const cubicref::Mixture* ref, double T, double p) {
    const int n = st.mix.NumComponents;
    const std::vector<double>& x = st.work.LiquidComposition;
    const std::vector<double>& y = st.work.VapourComposition;
    std::vector<double> K(static_cast<std::size_t>(n), 0.0);
    if (ref) {
        K = ref->K(T, p, std::vector<double>(x.begin() + 1, x.begin() + n + 1),
                   std::vector<double>(y.begin() + 1, y.begin() + n + 1));
        return K;
    }
    std::vector<double> gamma, xl = x;
    short status = 0;
    CalcGamma(st, T, xl, gamma, status);
    EXPECT_EQ(status, 0);
    for (int i = 1; i <= n; ++i) K[static_cast<std::size_t>(i - 1)] = st.work.P0[i] * gamma[i] / p;
    return K;
}

// The split of the returned eta, x and y against eta, x, y solved from those
// K-values; balance and equilibrium of the returned phases.
void CheckSplit(ThermoState& st, const cubicref::Mixture* ref, double T, double p,
                const std::vector<double>& z, float eta, double tol = 1e-8) {
    const int n = st.mix.NumComponents;
    const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
    const std::vector<double> K = KAtResult(st, ref, T, p);
    const std::vector<double> z0(z.begin() + 1, z.begin() + n + 1);
    const double etaRef = cubicref::RachfordRice(z0, K);
    EXPECT_GT(etaRef, 0);
    EXPECT_LT(etaRef, 1);
    EXPECT_NEAR(eta, etaRef, 1e-7 + 1e-6 * etaRef);
    for (int i = 1; i <= n; ++i) {
        const double Ki = K[static_cast<std::size_t>(i - 1)];
        const double xr = z[i] / (1 + etaRef * (Ki - 1));
        EXPECT_NEAR(x[i], xr, tol) << "x" << i;
        EXPECT_NEAR(y[i], Ki * xr, tol) << "y" << i;
        EXPECT_NEAR(y[i], Ki * x[i], tol) << "equilibrium " << i;
        EXPECT_NEAR((1 - etaRef) * x[i] + etaRef * y[i], z[i], tol) << "balance " << i;
    }
}

struct Family {
    using Make = std::function<bool(ThermoState&, cubicref::Mixture&)>;
    const char* name;
    Make make;
    double p;                   // kPa
    std::vector<double> feeds;  // z1 of binaries
};

// Dew temperature of the feed z (0-based) at p above T0, where the
// reference flash stops finding a split: upward in steps of 1 K, then by
// bisection.
double ReferenceDewT(const cubicref::Mixture& ref, double p, const std::vector<double>& z,
                     double T0) {
    double eta;
    std::vector<double> x, y;
    auto split = [&](double T) { return cubicref::Flash(ref, T, p, z, eta, x, y); };
    double lo = T0, hi = T0 + 1;
    while (split(hi) && hi < T0 + 300) {
        lo = hi;
        hi += 1;
    }
    for (int i = 0; i < 60; ++i) {
        const double m = 0.5 * (lo + hi);
        (split(m) ? lo : hi) = m;
    }
    return lo;
}

// Bubble and dew temperature of the feed at p: gamma-phi from the bubble and
// dew point procedures, phi-phi the dew point of the reference.
bool Boundaries(ThermoState& st, const cubicref::Mixture* ref, double p,
                const std::vector<double>& z, double& Tb, double& Td) {
    double t = 0, VL = 0, VV = 0;
    short warn = 0;
    Tb = BubblePointT(st, p, z, t, std::vector<double>(z.size(), 0.0), warn, st.work.KValues, VL,
                      VV);
    if (!(Tb > 0)) return false;
    if (ref)
        Td = ReferenceDewT(*ref, p, std::vector<double>(z.begin() + 1, z.end()), Tb + 0.01);
    else
        Td = DewPointT(st, p, z, 0);
    return Td > Tb + 0.2;
}

// The makers of a family's mixture: a gamma-phi state, a UNIFAC binary of
// two table substances, a phi-phi mixture with its reference.
Family::Make GammaPhiFamily(ThermoState (*make)()) {
    return [make](ThermoState& st, cubicref::Mixture&) {
        st = make();
        return true;
    };
}
Family::Make UnifacFamily(const char* cas1, const char* cas2, int geModel) {
    return [=](ThermoState& st, cubicref::Mixture&) { return MakeUnifac(cas1, cas2, geModel, st); };
}
Family::Make PhiPhiFamily(const std::vector<eostest::Comp>& comps, int eos, double kij) {
    return [=](ThermoState& st, cubicref::Mixture& ref) {
        PhiPhiMix m = MakePhiPhi(comps, eos, kij);
        st = std::move(m.st);
        ref = m.ref;
        return true;
    };
}

const std::vector<Family>& Families() {
    static const std::vector<Family> f = {
        {"Wilson ethanol/water", GammaPhiFamily(WilsonEthanolWater), kAtm, {0.05, 0.3, 0.6}},
        {"NRTL benzene/ethanol", GammaPhiFamily(NrtlBenzeneEthanol), kAtm, {0.1, 0.8, 0.95}},
        {"NRTL benzene/toluene", GammaPhiFamily(NrtlBenzeneToluene), kAtm, {0.2, 0.5, 0.7}},
        {"mod. UNIFAC n-hexane/ethanol",
         UnifacFamily("110-54-3", "64-17-5", 20),
         kAtm,
         {0.1, 0.3, 0.5, 0.7, 0.9}},
        {"UNIFAC n-hexane/ethanol", UnifacFamily("110-54-3", "64-17-5", 21), kAtm, {0.1, 0.5, 0.9}},
        {"Peng-Robinson propane/n-butane",
         PhiPhiFamily({kPropane, eostest::kButane}, kEosPR, 0.003),
         1000.0,
         {0.2, 0.5, 0.8}},
        {"SRK methane/propane",
         PhiPhiFamily({kMethane, kPropane}, kEosSRK, 0.014),
         2000.0,
         {0.3, 0.5}},
    };
    return f;
}

}  // namespace

// Every feed of every family at 0.1 % and 2 % of the way from its bubble to
// its dew temperature, from the dew temperature back, and in the middle
// splits; 1 % beyond either end it does not.
TEST(FlashSplit, EveryTwoPhaseFeedSplits) {
    const double ways[] = {0.001, 0.02, 0.5, 0.98, 0.999};
    for (const Family& fam : Families()) {
        ThermoState st;
        cubicref::Mixture ref;
        ASSERT_TRUE(fam.make(st, ref)) << fam.name;
        const cubicref::Mixture* r = st.models.PhiPhiConcept != 0 ? &ref : nullptr;
        for (double z1 : fam.feeds) {
            const std::vector<double> z = Vec({z1, 1 - z1});
            double Tb = 0, Td = 0;
            ASSERT_TRUE(Boundaries(st, r, fam.p, z, Tb, Td)) << fam.name << " z1 " << z1;
            for (double w : ways) {
                const double T = Tb + w * (Td - Tb);
                SCOPED_TRACE(std::string(fam.name) + " z1 " + std::to_string(z1) + " at " +
                             std::to_string(w));
                const float eta = CalcEtaFromTP(st, T, fam.p, z);
                ASSERT_GT(eta, 0);
                ASSERT_LT(eta, 1);
                CheckSplit(st, r, T, fam.p, z, eta);
            }
            for (double w : {-0.01, 1.01}) {
                const double T = Tb + w * (Td - Tb);
                EXPECT_EQ(CalcEtaFromTP(st, T, fam.p, z), -1.0f)
                    << fam.name << " z1 " << z1 << " at " << w;
            }
        }
    }
}

// A ternary NRTL liquid (benzene / toluene / ethanol): feeds near both ends
// of their two-phase range and in the middle split with balance and
// equilibrium closed, where the secant's last phases are closed by
// substitutions in several directions of composition at once.
TEST(FlashSplit, TernaryFeedsAcrossTheRange) {
    ThermoState st = solvertest::MakeGammaPhi(
        {solvertest::kBenzene, solvertest::kToluene, solvertest::kEthanol}, 2);
    const double pairs[3][5] = {
        {1, 2, 0.2, -0.1, 0.3}, {1, 3, 1.4, 1.1, 0.3}, {2, 3, 1.3, 1.2, 0.3}};
    for (const auto& q : pairs) {
        const int i = static_cast<int>(q[0]), j = static_cast<int>(q[1]);
        gemodel_test::SetPairParameter(st, 1, i, j, q[2]);
        gemodel_test::SetPairParameter(st, 2, i, j, q[3]);
        gemodel_test::SetPairParameter(st, 3, i, j, q[4]);
    }
    for (const std::vector<double>& z :
         {Vec({0.3, 0.3, 0.4}), Vec({0.6, 0.3, 0.1}), Vec({0.1, 0.2, 0.7})}) {
        double Tb = 0, Td = 0;
        ASSERT_TRUE(Boundaries(st, nullptr, kAtm, z, Tb, Td)) << z[1] << " " << z[2];
        for (double w : {0.001, 0.02, 0.5, 0.98, 0.999}) {
            const double T = Tb + w * (Td - Tb);
            SCOPED_TRACE("z " + std::to_string(z[1]) + " " + std::to_string(z[2]) + " at " +
                         std::to_string(w));
            const float eta = CalcEtaFromTP(st, T, kAtm, z);
            ASSERT_GT(eta, 0);
            ASSERT_LT(eta, 1);
            CheckSplit(st, nullptr, T, kAtm, z, eta);
        }
    }
}

// The feed of the report: modified UNIFAC n-hexane / ethanol, z1 = 0.5, at
// 336.8367 K and 101.325 kPa, 98 % of the way from the bubble to the dew
// temperature.
TEST(FlashSplit, HexaneEthanolNearTheDewPoint) {
    ThermoState st;
    ASSERT_TRUE(MakeUnifac("110-54-3", "64-17-5", 20, st));
    const std::vector<double> z = Vec({0.5, 0.5});
    double Tb = 0, Td = 0;
    ASSERT_TRUE(Boundaries(st, nullptr, kAtm, z, Tb, Td));
    EXPECT_NEAR(Tb, 331.6077, 0.01);
    EXPECT_GT(Td, 336.8367);
    const float eta = CalcEtaFromTP(st, 336.8367, kAtm, z);
    ASSERT_GT(eta, 0.9f);
    ASSERT_LT(eta, 1.0f);
    CheckSplit(st, nullptr, 336.8367, kAtm, z, eta);
}

// Methane (supercritical at 250 K) / ethane / propane, Peng-Robinson,
// kij = 0: the split at 250 K and 2000 kPa against the reference flash.
TEST(FlashSplit, PhiPhiTernaryWithASupercriticalComponent) {
    PhiPhiMix m = MakePhiPhi({kMethane, kEthane, kPropane}, kEosPR, 0.0);
    const std::vector<double> z = Vec({0.2, 0.3, 0.5});
    double etaRef = 0;
    std::vector<double> x, y;
    ASSERT_TRUE(cubicref::Flash(m.ref, 250.0, 2000.0, {0.2, 0.3, 0.5}, etaRef, x, y));
    const float eta = CalcEtaFromTP(m.st, 250.0, 2000.0, z);
    ASSERT_GT(eta, 0);
    EXPECT_NEAR(eta, etaRef, 1e-6);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(m.st.work.LiquidComposition[i], x[i - 1], 1e-8) << i;
        EXPECT_NEAR(m.st.work.VapourComposition[i], y[i - 1], 1e-8) << i;
    }
    CheckSplit(m.st, &m.ref, 250.0, 2000.0, z, eta);
    // The pressure and temperature flashes give back that state.
    EXPECT_NEAR(CalcPFromTEta(m.st, 250.0, etaRef, z), 2000.0, 1e-3);
    double tStart = 0;
    EXPECT_NEAR(CalcTFromPEta(m.st, 2000.0, etaRef, z, tStart, std::vector<double>(4, 0.0)), 250.0,
                1e-3);
}

// The pressure and temperature flashes of every feed at eta = 0.02, 0.5,
// 0.98 and 0.999 give a state whose own isothermal split, solved from the
// K-values there, has that eta (within the 32-bit result). The secant
// misses the pressures of the benzene / toluene feed x1 = 0.2 near its dew
// point and the temperatures of methane / propane x1 = 0.3 above eta = 0.5.
TEST(FlashSplit, PressureAndTemperatureFlashes) {
    for (const Family& fam : Families()) {
        ThermoState st;
        cubicref::Mixture ref;
        ASSERT_TRUE(fam.make(st, ref)) << fam.name;
        const cubicref::Mixture* r = st.models.PhiPhiConcept != 0 ? &ref : nullptr;
        for (double z1 : fam.feeds) {
            const std::vector<double> z = Vec({z1, 1 - z1});
            double Tb = 0, Td = 0;
            ASSERT_TRUE(Boundaries(st, r, fam.p, z, Tb, Td)) << fam.name;
            for (double eta : {0.02, 0.5, 0.98, 0.999}) {
                SCOPED_TRACE(std::string(fam.name) + " z1 " + std::to_string(z1) + " eta " +
                             std::to_string(eta));
                double tStart = 0;
                const float T =
                    CalcTFromPEta(st, fam.p, eta, z, tStart, std::vector<double>(3, 0.0));
                ASSERT_GT(T, Tb);
                ASSERT_LT(T, Td + 0.01);
                const std::vector<double> K = KAtResult(st, r, T, fam.p);
                // Near the bubble point of a feed close to an azeotrope eta
                // moves by more than that with the last digit of T: the
                // split of either neighbouring 32-bit T bounds it.
                double spread = 0;
                for (float t : {std::nextafter(T, 0.0f), std::nextafter(T, 1e9f)}) {
                    ThermoState sn = st;
                    short status = 0, warn = 0;
                    if (!r) SetPurePropsAtT(sn, t, status, warn);
                    const double e =
                        cubicref::RachfordRice({z[1], z[2]}, KAtResult(sn, r, t, fam.p));
                    spread = std::max(spread, std::fabs(e - eta));
                }
                EXPECT_NEAR(cubicref::RachfordRice({z[1], z[2]}, K), eta, 2e-5 + spread);
                const double Tm = 0.5 * (Tb + Td);
                const float p = CalcPFromTEta(st, Tm, eta, z);
                ASSERT_GT(p, 0);
                const std::vector<double> Kp = KAtResult(st, r, Tm, p);
                EXPECT_NEAR(cubicref::RachfordRice({z[1], z[2]}, Kp), eta, 2e-5);
            }
        }
    }
}

// A model that cannot be evaluated stays a failure: no activity
// coefficients without the UNIFAC parameter file, no vapour pressure
// without an equation, no phi-phi without the constants of the equation.
TEST(FlashSplit, AFailedModelGivesNoResult) {
    const std::vector<double> z = Vec({0.5, 0.5});
    std::vector<ThermoState> states;
    ThermoState st;
    ASSERT_TRUE(MakeUnifac("110-54-3", "64-17-5", 20, st));
    st.models.ModUnifacFile = "MISSING.PAR";
    states.push_back(st);
    ASSERT_TRUE(MakeUnifac("110-54-3", "64-17-5", 20, st));
    st.mix.P0EquationCode[2] = "";
    states.push_back(st);
    PhiPhiMix m = MakePhiPhi({kPropane, eostest::kButane}, kEosPR, 0.003);
    m.st.mix.CriticalTemperature[2] = 0;
    m.st.mix.CriticalPressure[2] = 0;
    short err = 0;
    SetPureEosConstants(m.st, kEosPR, err);
    states.push_back(m.st);
    for (std::size_t k = 0; k < states.size(); ++k) {
        ThermoState& s = states[k];
        const double T = k == 2 ? 330.0 : 334.0, p = k == 2 ? 1000.0 : kAtm;
        EXPECT_EQ(CalcEtaFromTP(s, T, p, z), -1.0f) << k;
        EXPECT_EQ(CalcPFromTEta(s, T, 0.5, z), 0.0f) << k;
        double tStart = 0;
        EXPECT_EQ(CalcTFromPEta(s, p, 0.5, z, tStart, std::vector<double>(3, 0.0)), 0.0f) << k;
    }
}

// Acetone (1) / water (2), z1 = 0.7 at 101.325 kPa: the temperature of a
// vaporised fraction from the bubble to the dew point, with three liquid
// models. Reference: an independent mpmath calculation (30 digits) of the same
// models with the same vapour pressures (Newton on y_i = K_i x_i with the
// material balance). Modified UNIFAC (Dortmund) and UNIQUAC with the Wagner
// vapour pressures of the sample table; UNIQUAC du12/R = 351.649 K,
// du21/R = -55.547 K (DECHEMA parameters as the ChemSep collection gives
// them), r and q of the table; NRTL of the DECHEMA collection (the
// parameters of the gamma-phi bubble and dew point tests) with Antoine
// vapour pressures.
TEST(FlashSplit, TemperatureOfAVaporisedFractionFromBubbleToDewPoint) {
    auto modUnifac = [](ThermoState& st) { return MakeUnifac("67-64-1", "7732-18-5", 20, st); };
    auto uniquac = [](ThermoState& st) {
        if (!MakeUnifac("67-64-1", "7732-18-5", 9, st)) return false;
        st.models.UniquacUnit = 3;
        solvertest::SetUniquacRQ(st, {solvertest::kAcetoneRQ, solvertest::kWaterRQ});
        gemodel_test::SetPairParameter(st, 1, 1, 2, 351.6492564674507);
        gemodel_test::SetPairParameter(st, 2, 1, 2, -55.54683144424092);
        return true;
    };
    auto nrtl = [](ThermoState& st) {
        st = solvertest::AcetoneWaterNrtl();
        return true;
    };
    struct Case {
        const char* model;
        std::function<bool(ThermoState&)> make;
        double eta, T, x1, y1;
    };
    const Case cases[] = {
        {"mod. UNIFAC", modUnifac, 0.0, 331.2947367, 0.700000000, 0.870389150},
        {"mod. UNIFAC", modUnifac, 0.001, 331.2960646, 0.699829473, 0.870356632},
        {"mod. UNIFAC", modUnifac, 0.5, 332.3873879, 0.551685734, 0.848314266},
        {"mod. UNIFAC", modUnifac, 0.994, 343.8048912, 0.084419975, 0.703715775},
        {"mod. UNIFAC", modUnifac, 0.999, 344.0230022, 0.082732950, 0.700617885},
        {"mod. UNIFAC", modUnifac, 1.0, 344.0663152, 0.082403380, 0.700000000},
        {"UNIQUAC", uniquac, 0.0, 331.6435873, 0.700000000, 0.868799984},
        {"UNIQUAC", uniquac, 0.001, 331.6450431, 0.699831067, 0.868763663},
        {"UNIQUAC", uniquac, 0.5, 332.8172915, 0.555688546, 0.844311454},
        {"UNIQUAC", uniquac, 0.994, 343.7733183, 0.083615835, 0.703720629},
        {"UNIQUAC", uniquac, 0.999, 343.9925205, 0.081921633, 0.700618697},
        {"UNIQUAC", uniquac, 1.0, 344.0360493, 0.081590977, 0.700000000},
        {"NRTL", nrtl, 0.0, 331.7749942, 0.700000000, 0.872788992},
        {"NRTL", nrtl, 0.001, 331.7766628, 0.699827078, 0.872749322},
        {"NRTL", nrtl, 0.5, 333.1929429, 0.555933694, 0.844066306},
        {"NRTL", nrtl, 0.994, 343.7346007, 0.083521900, 0.703721196},
        {"NRTL", nrtl, 0.999, 343.9548639, 0.081666852, 0.700618952},
        {"NRTL", nrtl, 1.0, 343.9986202, 0.081306166, 0.700000000},
    };
    const std::vector<double> z = Vec({0.7, 0.3});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " eta " + std::to_string(c.eta));
        ThermoState st;
        ASSERT_TRUE(c.make(st));
        double tStart = 0;
        const float T = CalcTFromPEta(st, kAtm, c.eta, z, tStart, std::vector<double>(3, 0.0));
        // T is a 32-bit result (steps of 3e-5 K). Near the dew point the
        // phases the secant iteration leaves are off by up to 1e-4 (their
        // sum of K x misses 1 by as much), so they are held to that here.
        EXPECT_NEAR(T, c.T, 1e-4);
        EXPECT_NEAR(st.work.LiquidComposition[1], c.x1, 1e-4);
        EXPECT_NEAR(st.work.VapourComposition[1], c.y1, 1e-4);
    }
}
