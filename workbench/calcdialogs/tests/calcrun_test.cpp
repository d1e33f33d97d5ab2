// Flash and activity runs of the result window against hand calculations:
// Raoult's law for benzene-toluene(-water) and a one-constant Redlich-Kister
// liquid.
#include "workbench/calcdialogs/calcrun.h"

#include <gtest/gtest.h>

#include <cmath>

#include "thermo/tests/gemodel_support.h"
#include "thermo/tests/solver_test_support.h"
#include "wbcore/numtext.h"

namespace {

using solvertest::AntoineKPa;
using solvertest::kAtm;
using solvertest::kBenzene;
using solvertest::kToluene;
using solvertest::kWater;
using wbcore::WorkbenchState;

WorkbenchState Feed(std::initializer_list<solvertest::Substance> comps,
                    std::initializer_list<float> amounts, int geModel = 0) {
    WorkbenchState ws;
    ws.thermo = solvertest::MakeGammaPhi(comps, geModel);
    ws.thermo.mix.FeedAmounts.assign(1, 0.0f);
    ws.thermo.mix.FeedAmounts.insert(ws.thermo.mix.FeedAmounts.end(), amounts);
    EXPECT_TRUE(wbcalc::FeedFromAmounts(ws));
    ws.CalcT = 368.15;
    ws.CalcP = kAtm;
    return ws;
}

// Rachford-Rice of an ideal feed at T, p by bisection: eta, x, y.
struct Split {
    double eta;
    std::vector<double> x, y;
};
Split RaoultSplit(const std::vector<solvertest::Substance>& s, const std::vector<double>& z,
                  double T, double p) {
    const std::size_t n = s.size();
    std::vector<double> K(n + 1);
    for (std::size_t i = 1; i <= n; ++i) K[i] = AntoineKPa(s[i - 1], T) / p;
    auto rr = [&](double e) {
        double f = 0;
        for (std::size_t i = 1; i <= n; ++i) f += z[i] * (K[i] - 1) / (1 + e * (K[i] - 1));
        return f;
    };
    double lo = 0, hi = 1;
    for (int k = 0; k < 200; ++k) {
        const double m = (lo + hi) / 2;
        (rr(m) > 0 ? lo : hi) = m;
    }
    Split out{lo, std::vector<double>(n + 1), std::vector<double>(n + 1)};
    for (std::size_t i = 1; i <= n; ++i) {
        out.x[i] = z[i] / (1 + lo * (K[i] - 1));
        out.y[i] = K[i] * out.x[i];
    }
    return out;
}

}  // namespace

TEST(Flash, BenzeneTolueneAtGivenTAndP) {
    WorkbenchState ws = Feed({kBenzene, kToluene}, {2.0f, 2.0f});
    ws.CalcGivenPair = 2;
    // Closed form of the binary: xB from p = xB p0B + (1 - xB) p0T.
    const double pB = AntoineKPa(kBenzene, 368.15), pT = AntoineKPa(kToluene, 368.15);
    const double xB = (kAtm - pT) / (pB - pT), yB = pB * xB / kAtm;
    const double eta = (0.5 - xB) / (yB - xB);
    ASSERT_GT(eta, 0.0);
    ASSERT_LT(eta, 1.0);

    wbcalc::FlashMemory mem;
    const wbcalc::FlashResult r = wbcalc::RunFlash(ws, mem);
    ASSERT_EQ(r.Outcome, wbcalc::FlashOutcome::Done);
    EXPECT_NEAR(r.ResultEtaV, eta, 2e-4);
    EXPECT_NEAR(r.X[1], xB, 2e-4);
    EXPECT_NEAR(r.Y[1], yB, 2e-4);
    EXPECT_NEAR(r.FeedTotal, 4.0, 1e-12);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_NEAR(r.VapourAmounts[i], r.ResultEtaV * 4.0 * r.Y[i], 1e-5);
        EXPECT_NEAR(r.LiquidAmounts[i], (1 - r.ResultEtaV) * 4.0 * r.X[i], 1e-5);
    }
    EXPECT_NEAR(r.VapourTotal + r.LiquidTotal, 4.0, 1e-4);
    EXPECT_NEAR(r.MeanMFeed, 0.5 * 78.11 + 0.5 * 92.14, 1e-3);
    EXPECT_FALSE(r.DensityTried);

    // Record: 7n + 9 values after the row number.
    ASSERT_EQ(ws.LogRecordLength, 23);
    ASSERT_EQ(r.Row.size(), 24u);
    const auto& rec = r.Row;
    EXPECT_EQ(rec[1], 1.0f);  // gamma-phi
    EXPECT_EQ(rec[2], 0.0f);  // ideal
    EXPECT_FLOAT_EQ(rec[5], 368.15f);
    EXPECT_FLOAT_EQ(rec[6], static_cast<float>(kAtm));
    EXPECT_FLOAT_EQ(rec[7], r.ResultEtaV);
    EXPECT_EQ(rec[8], 0.0f);
    EXPECT_NEAR(rec[10], pB, 1e-3 * pB);  // p0(1)
    EXPECT_EQ(rec[14], 2.0f);             // n0(1)
    EXPECT_EQ(rec[15], 2.0f);             // n0(2)
    EXPECT_FLOAT_EQ(rec[16], 0.5f);       // x0(1)
    EXPECT_NEAR(rec[18], xB, 2e-4);       // xL(1)
    EXPECT_NEAR(rec[20], yB, 2e-4);       // xV(1)
    EXPECT_NEAR(rec[22], 1.0, 1e-9);      // f(1), Raoult

    // The other two pairs find the given third value again.
    const float etaFound = r.ResultEtaV;
    ws.CalcGivenPair = 0;
    ws.CalcEtaV = etaFound;
    wbcalc::FlashResult r0 = wbcalc::RunFlash(ws, mem);
    ASSERT_EQ(r0.Outcome, wbcalc::FlashOutcome::Done);
    EXPECT_NEAR(r0.ResultP, kAtm, 0.02);
    EXPECT_FLOAT_EQ(r0.Row[6], r0.ResultP);
    ws.CalcGivenPair = 1;
    ws.CalcT = 300;  // not used by this pair
    wbcalc::FlashResult r1 = wbcalc::RunFlash(ws, mem);
    ASSERT_EQ(r1.Outcome, wbcalc::FlashOutcome::Done);
    EXPECT_NEAR(r1.ResultT, 368.15, 0.01);
    EXPECT_EQ(mem.StartTemperature, static_cast<double>(r1.ResultT));
    EXPECT_NEAR(mem.StartVapourComposition[1], r1.Y[1], 1e-12);
    EXPECT_FLOAT_EQ(r1.Row[5], r1.ResultT);
}

// Ethanol (1) / water (2), NRTL in K (g12 -29.1667, g21 624.8676, alpha
// 0.2937), 1 atm as the window keeps it: the feed of the 32-bit amounts, whose
// fractions sum to 1 only within about 1e-7, flashes as the normalised feed.
// 355 K, 0.554911 / 0.445089 kmol: eta 0.946002, x2 0.743200, y2 0.428073 (an
// independent solve of the engine tests).
TEST(Flash, FeedOfSinglePrecisionAmountsFlashesAsTheNormalisedFeed) {
    auto feed = [](float a1, float a2) {
        WorkbenchState ws =
            Feed({solvertest::kSampleEthanol, solvertest::kSampleWater}, {a1, a2}, 2);
        ws.thermo.models.NrtlUnit = 3;
        gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, -29.1667);
        gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, 624.8676);
        gemodel_test::SetPairParameter(ws.thermo, 3, 1, 2, 0.2937);
        ws.CalcP = static_cast<float>(kAtm);
        return ws;
    };
    wbcalc::FlashMemory mem;
    WorkbenchState ws = feed(0.554911f, 0.445089f);
    ws.CalcGivenPair = 2;
    ws.CalcT = 355;
    wbcalc::FlashResult r = wbcalc::RunFlash(ws, mem);
    ASSERT_EQ(r.Outcome, wbcalc::FlashOutcome::Done);
    EXPECT_NEAR(r.ResultEtaV, 0.946002, 2e-6);
    EXPECT_NEAR(r.X[2], 0.743200, 2e-6);
    EXPECT_NEAR(r.Y[2], 0.428073, 2e-6);

    const std::vector<double> noVapour(3, 0.0);
    int flashes = 0;
    for (int k = 0; k <= 195; ++k) {
        const float a2 = 0.01f + 0.005f * static_cast<float>(k), a1 = 1 - a2;
        SCOPED_TRACE(a2);
        ws = feed(a1, a2);
        thermo::ThermoState ref = ws.thermo;
        const std::vector<double> z{0.0, a1 / (double{a1} + a2), a2 / (double{a1} + a2)};
        const double Tb = solvertest::BubbleT(ref, ws.CalcP, z),
                     Td = thermo::DewPointT(ref, ws.CalcP, z, 0);
        ASSERT_GT(Tb, 0);
        ASSERT_GT(Td, Tb);
        if (Td - Tb < 0.01) continue;  // beside the azeotrope: below the 32-bit resolution of T
        for (int j = 1; j <= 3; ++j) {
            ws.CalcGivenPair = 2;
            ws.CalcT = Tb + (Td - Tb) * j / 4;
            r = wbcalc::RunFlash(ws, mem);
            ASSERT_EQ(r.Outcome, wbcalc::FlashOutcome::Done) << ws.CalcT;
            EXPECT_NEAR(r.ResultEtaV, thermo::CalcEtaFromTP(ref, ws.CalcT, ws.CalcP, z), 1e-7);
            EXPECT_NEAR(r.X[2], ref.work.LiquidComposition[2], 1e-7);
            ++flashes;
        }
        ws.CalcGivenPair = 0;
        ws.CalcEtaV = 0.5;
        r = wbcalc::RunFlash(ws, mem);
        ASSERT_EQ(r.Outcome, wbcalc::FlashOutcome::Done);
        const float p = thermo::CalcPFromTEta(ref, ws.CalcT, 0.5, z);
        EXPECT_NEAR(r.ResultP, p, 1e-7 * p);
        ws.CalcGivenPair = 1;
        mem = wbcalc::FlashMemory{};
        r = wbcalc::RunFlash(ws, mem);
        ASSERT_EQ(r.Outcome, wbcalc::FlashOutcome::Done);
        double t0 = 0;
        const float T = thermo::CalcTFromPEta(ref, ws.CalcP, 0.5, z, t0, noVapour);
        EXPECT_NEAR(r.ResultT, T, 1e-7 * T);
        flashes += 2;
    }
    EXPECT_GE(flashes, 5 * 160);
}

TEST(Flash, TernaryFeedBalancesAndShowsItsUnits) {
    WorkbenchState ws = Feed({kBenzene, kToluene, kWater}, {2.0f, 1.0f, 1.0f});
    ws.CalcGivenPair = 2;
    ws.CalcT = 365;
    const Split s =
        RaoultSplit({kBenzene, kToluene, kWater}, {0, 0.5, 0.25, 0.25}, ws.CalcT, ws.CalcP);
    wbcalc::FlashMemory mem;
    const wbcalc::FlashResult r = wbcalc::RunFlash(ws, mem);
    ASSERT_EQ(r.Outcome, wbcalc::FlashOutcome::Done);
    EXPECT_NEAR(r.ResultEtaV, s.eta, 2e-4);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(r.X[i], s.x[i], 2e-4) << i;
        EXPECT_NEAR(r.Y[i], s.y[i], 2e-4) << i;
    }
    EXPECT_EQ(ws.LogRecordLength, 30);

    const wbcalc::ResultColumns mol =
        wbcalc::FormatResultColumns(ws, r, wbcalc::kResultMoleFractions);
    EXPECT_EQ(mol.SumFeed, "1.000000");
    EXPECT_EQ(mol.SumVapour, "1.000000");
    EXPECT_EQ(mol.Feed[1], "0.5");
    EXPECT_EQ(mol.Feed[3], "0.25");
    const wbcalc::ResultColumns kmol = wbcalc::FormatResultColumns(ws, r, wbcalc::kResultKmol);
    // The totals in the form of the column: no blank for the sign, a 0
    // before the point.
    EXPECT_EQ(kmol.SumFeed, "4");
    EXPECT_EQ(kmol.Feed[1], "2");
    for (const std::string& t : {kmol.SumVapour, kmol.SumLiquid, kmol.Vapour[1]}) {
        ASSERT_FALSE(t.empty());
        EXPECT_NE(t.front(), ' ') << t;
        EXPECT_NE(t.front(), '.') << t;
    }
    EXPECT_NEAR(std::stod(kmol.SumVapour), r.ResultEtaV * 4, 1e-5);
    EXPECT_NEAR(std::stod(kmol.Vapour[2]), r.ResultEtaV * 4 * r.Y[2], 1e-5);
    const wbcalc::ResultColumns kg = wbcalc::FormatResultColumns(ws, r, wbcalc::kResultKg);
    EXPECT_NEAR(std::stod(kg.Feed[1]), 2 * 78.11, 1e-3);
    EXPECT_NEAR(std::stod(kg.SumFeed), 2 * 78.11 + 92.14 + 18.02, 1e-3);
    const wbcalc::ResultColumns ksi =
        wbcalc::FormatResultColumns(ws, r, wbcalc::kResultMassFractions);
    EXPECT_NEAR(std::stod(ksi.Feed[3]), 18.02 / (2 * 78.11 + 92.14 + 18.02), 1e-6);
    EXPECT_EQ(ksi.SumLiquid, "1.000000");
}

TEST(Flash, ZeroFeedAndFailures) {
    WorkbenchState ws = Feed({kBenzene, kToluene, kWater}, {1.0f, 1.0f, 0.0f});
    ws.CalcGivenPair = 2;
    wbcalc::FlashMemory mem;
    wbcalc::FlashResult r = wbcalc::RunFlash(ws, mem);
    ASSERT_EQ(r.Outcome, wbcalc::FlashOutcome::Done);
    const wbcalc::ResultColumns c =
        wbcalc::FormatResultColumns(ws, r, wbcalc::kResultMoleFractions);
    EXPECT_EQ(c.Feed[3], ".00000E+00");
    EXPECT_EQ(c.Vapour[3], "0");
    EXPECT_EQ(c.Liquid[3], "0");

    // All liquid at 300 K and 1 atm: no two-phase split; only the model codes.
    ws.CalcT = 300;
    r = wbcalc::RunFlash(ws, mem);
    EXPECT_EQ(r.Outcome, wbcalc::FlashOutcome::NoSolution);
    ASSERT_EQ(r.Row.size(), 31u);
    EXPECT_EQ(r.Row[1], 1.0f);
    for (std::size_t k = 5; k < r.Row.size(); ++k) EXPECT_EQ(r.Row[k], 0.0f);
    // eta(V) = 0.5 at a temperature above every critical one: no pressure.
    ws.CalcGivenPair = 0;
    ws.CalcEtaV = 0.5;
    ws.CalcT = 900;
    r = wbcalc::RunFlash(ws, mem);
    EXPECT_EQ(r.Outcome, wbcalc::FlashOutcome::NoPressure);
}

// Ethane / n-heptane / n-decane 0.02 : 0.49 : 0.49 at 420 K and 101.325 kPa:
// ethane's Wagner equation (the set of the sample databank) ends at 305.33
// K. No gamma-phi equilibrium can be computed: the run names ethane and
// makes no statement about the phase state.
TEST(Flash, ComponentWithoutVapourPressureIsNamed) {
    const double lg = solvertest::kLgMmHgToKPa;
    const solvertest::Substance ethane{305.32f, 4872.0f, 0.099f, 5.95405 + lg,
                                       663.72,  256.681, 30.069f},
        heptane{540.2f, 2740.0f, 0.35f, 6.02023 + lg, 1263.909, 216.432, 100.204f},
        decane{617.7f, 2110.0f, 0.49f, 6.06853 + lg, 1495.17, 193.858, 142.285f};
    WorkbenchState ws = Feed({ethane, heptane, decane}, {0.02f, 0.49f, 0.49f});
    ws.thermo.mix.ComponentInfo[1].Name = "Ethan";
    ws.thermo.mix.WagnerCoeffs[1] = {0, -6.475f, 1.41071f, -1.144f, 2.5f, -1.859f, 5.0f,
                                     0, 0,       305.33f,  4871.0f, 91,   305};
    ws.thermo.mix.P0EquationCode[1] = "WAG";
    ws.CalcT = 420;
    wbcalc::FlashMemory mem;
    for (int pair : {2, 0}) {
        SCOPED_TRACE(pair);
        ws.CalcGivenPair = pair;
        ws.CalcEtaV = 0.5;
        const wbcalc::FlashResult r = wbcalc::RunFlash(ws, mem);
        EXPECT_EQ(r.Outcome, wbcalc::FlashOutcome::NoVapourPressure);
        EXPECT_EQ(r.NoP0Component, 1);
    }
    EXPECT_EQ(wbcalc::NoVapourPressureMessage(ws, 1, 420),
              "Die kritische Temperatur von Ethan ist überschritten (T(crit) =  305.32 K).\r\n"
              "Die verwendete Dampfdruckgleichung ist für die angegebene Temperatur nicht "
              "brauchbar.\r\n"
              "(Vermeiden Sie hier die WAGNER-Dampfdruckgleichung)\r\n\r\n"
              "In dieser Situation sollte besser das Fugazitätskonzept verwendet werden.");
}

// Ethane / n-heptane, ideal, at 101.325 kPa with p and eta(V) given:
// ethane's Wagner set ends at 305.33 K. Where the feed there is still less
// vaporised than eta(V) (Raoult's law by hand), the temperature sought lies
// beyond that end and the run names ethane; elsewhere it gives the
// temperature of Raoult's law.
TEST(Flash, TemperatureBeyondTheEndOfAVapourPressureEquationIsNamed) {
    using solvertest::kEthaneSample;
    using solvertest::kHeptaneSample;
    constexpr double TEnd = 305.33;
    // Vaporised fraction of the feed (z1, 1 - z1) at T by Rachford-Rice;
    // -1 below its bubble point, 2 above its dew point.
    auto vaporised = [](double z1, double T) {
        const double K1 = solvertest::EthaneWagnerKPa(T) / kAtm,
                     K2 = AntoineKPa(kHeptaneSample, T) / kAtm, z2 = 1 - z1;
        if (z1 * K1 + z2 * K2 <= 1) return -1.0;
        if (z1 / K1 + z2 / K2 <= 1) return 2.0;
        double lo = 0, hi = 1;
        for (int it = 0; it < 100; ++it) {
            const double e = 0.5 * (lo + hi);
            const double F = z1 * (K1 - 1) / (1 + e * (K1 - 1)) + z2 * (K2 - 1) / (1 + e * (K2 - 1));
            (F > 0 ? lo : hi) = e;
        }
        return 0.5 * (lo + hi);
    };
    struct Case {
        double z1, eta;
    };
    int named = 0;
    for (const Case c : {Case{0.015, 0}, Case{0.015, 0.5}, Case{0.03, 0}, Case{0.03, 0.01},
                         Case{0.03, 0.5}}) {
        SCOPED_TRACE(testing::Message() << c.z1 << " " << c.eta);
        WorkbenchState ws = Feed({kEthaneSample, kHeptaneSample},
                                 {static_cast<float>(c.z1), static_cast<float>(1 - c.z1)});
        ws.thermo.mix.ComponentInfo[1].Name = "Ethan";
        ws.thermo.mix.WagnerCoeffs[1] = solvertest::kEthaneWagner;
        ws.thermo.mix.P0EquationCode[1] = "WAG";
        ws.CalcGivenPair = 1;
        ws.CalcEtaV = static_cast<float>(c.eta);
        wbcalc::FlashMemory mem;
        const wbcalc::FlashResult r = wbcalc::RunFlash(ws, mem);
        if (vaporised(c.z1, TEnd) < c.eta) {
            ++named;
            EXPECT_EQ(r.Outcome, wbcalc::FlashOutcome::NoVapourPressure);
            EXPECT_EQ(r.NoP0Component, 1);
            EXPECT_NEAR(r.NoP0T, TEnd, 1e-3);
            EXPECT_EQ(r.ResultT, 0.0f);
            continue;
        }
        double lo = 200, hi = TEnd;
        for (int it = 0; it < 100; ++it) {
            const double T = 0.5 * (lo + hi);
            (vaporised(c.z1, T) >= c.eta ? hi : lo) = T;
        }
        ASSERT_EQ(r.Outcome, wbcalc::FlashOutcome::Done);
        EXPECT_NEAR(r.ResultT, 0.5 * (lo + hi), 0.01);
    }
    EXPECT_EQ(named, 3);
}

TEST(Activity, RedlichKisterAndIdealMixing) {
    // gE/RT = A x1 x2 with A = 1: ln f1 = x2^2, ln f2 = x1^2.
    WorkbenchState ws = Feed({kBenzene, kToluene}, {0.4f, 0.6f}, 4);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, 1.0);
    ws.CalcT = 350;
    wbcalc::ActivityResult r = wbcalc::RunActivity(ws);
    ASSERT_TRUE(r.Ok);
    EXPECT_NEAR(r.Gamma[1], std::exp(0.36), 1e-6);
    EXPECT_NEAR(r.Gamma[2], std::exp(0.16), 1e-6);
    EXPECT_NEAR(r.GE, 0.24, 1e-6);
    EXPECT_NEAR(r.GM, 0.24 + 0.4 * std::log(0.4) + 0.6 * std::log(0.6), 1e-6);
    ASSERT_EQ(ws.LogRecordLength, 10);
    ASSERT_EQ(r.Row.size(), 11u);
    EXPECT_EQ(r.Row[1], 4.0f);
    EXPECT_FLOAT_EQ(r.Row[2], 350.0f);
    EXPECT_EQ(r.Row[3], r.GE);
    EXPECT_FLOAT_EQ(r.Row[5], 0.4f);
    EXPECT_NEAR(r.Row[8], std::exp(0.16), 1e-6);
    EXPECT_NEAR(r.Row[10], AntoineKPa(kToluene, 350), 1e-3 * 40);

    // A zero fraction contributes nothing, and the feed keeps its zero.
    ws = Feed({kBenzene, kToluene, kWater}, {1.0f, 3.0f, 0.0f});
    ws.CalcT = 350;
    r = wbcalc::RunActivity(ws);
    ASSERT_TRUE(r.Ok);
    EXPECT_NEAR(r.GE, 0.0, 1e-7);
    EXPECT_NEAR(r.GM, 0.25 * std::log(0.25) + 0.75 * std::log(0.75), 1e-6);
    EXPECT_EQ(ws.thermo.work.FeedComposition[3], 0.0);
    EXPECT_EQ(r.Row[7], 0.0f);  // x(3)
    EXPECT_EQ(r.GEText, " 0");
}

TEST(CalcInput, FeedSumsAndChecks) {
    WorkbenchState ws = Feed({kBenzene, kWater, kToluene}, {1.0f, 1.0f, 2.0f});
    EXPECT_DOUBLE_EQ(wbcalc::SumFeedAmounts(ws), 4.0);
    EXPECT_DOUBLE_EQ(ws.thermo.work.FeedComposition[3], 0.5);
    EXPECT_EQ(wbcalc::ComponentsAboveTc(ws, 600), "1, 3");
    EXPECT_EQ(wbcalc::ComponentsAboveTc(ws, 562.05f), "");  // equal is not above
    EXPECT_EQ(wbcalc::ComponentsAboveTc(ws, 700), "1, 2, 3");
    EXPECT_EQ(wbcalc::ComponentsWithoutTc(ws), "");
    // A missing Tc is no Tc below T.
    const float tc2 = ws.thermo.mix.CriticalTemperature[2];
    ws.thermo.mix.CriticalTemperature[2] = 0;
    EXPECT_EQ(wbcalc::ComponentsAboveTc(ws, 700), "1, 3");
    EXPECT_EQ(wbcalc::ComponentsWithoutTc(ws), "2");
    ws.thermo.mix.CriticalTemperature[2] = tc2;
    EXPECT_EQ(wbcalc::ComponentsWithoutMolarMass(ws), "");
    ws.thermo.mix.MolarMass[2] = 0;
    EXPECT_EQ(wbcalc::ComponentsWithoutMolarMass(ws), "2");
    ws.thermo.mix.FeedAmounts.assign(4, 0.0f);
    ws.thermo.work.FeedComposition[1] = 0.7;
    EXPECT_FALSE(wbcalc::FeedFromAmounts(ws));
    EXPECT_EQ(ws.thermo.work.FeedComposition[1], 0.7);
    EXPECT_EQ(wbcore::PlainSingle(0.5), " .5");
    EXPECT_EQ(wbcore::PlainSingle(-2), "-2");
}
