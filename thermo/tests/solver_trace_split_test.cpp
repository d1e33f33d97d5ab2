// Splits whose vapour carries a component in traces (an alcohol in methane
// at 80 K: y of 1e-21) on every path of a feed: T(p, eta), p(T, eta) and
// eta(T, p) return each fraction to its own precision, the equilibrium
// K_i x_i, not what the material balance leaves of the abundant fractions.
// Ideal liquid and gas, Antoine vapour pressures of the sample databank,
// against an independent solve by bisection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/liquidmodels.h"
#include "common/testsupport/substances.h"
#include "solver_test_support.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

using namespace thermo;

namespace tracesplit {

using solvertest::Substance;
using solvertest::Vec;

// Sample databank: Antoine lg(p/kPa) = A - B/(C + t/°C) (given here in
// mmHg as the helper takes them), critical data, molar mass.
constexpr double kMm = solvertest::kLgMmHgToKPa;
const Substance kBankMethanol =
    solvertest::Of(testsupport::kMethanol, 7.20277 + kMm, 1580.08, 239.5, 32.042f);
const Substance kBankEthanol =
    solvertest::Of(testsupport::kEthanol, 7.33675 + kMm, 1648.22, 230.918, 46.069f);
const Substance kBankPropanol{536.78f, 5175.0f, 0.629f, 6.99991 + kMm, 1512.94, 205.807, 60.096f};
const Substance kBankMethane{190.56f, 4599.0f, 0.011f, 5.7687 + kMm, 395.744, 266.681, 16.043f};
const Substance kBankPropane{369.83f, 4248.0f, 0.152f, 5.92828 + kMm, 803.997, 247.04, 44.097f};

// Antoine's vapour pressure in kPa with the constants as the engine stores
// them (32-bit numbers); their rounding alone moves p0 by a few 1e-6.
double StoredAntoineKPa(const Substance& s, double T) {
    const double A = static_cast<float>(s.A - solvertest::kLgMmHgToKPa);
    const double B = static_cast<float>(s.B), C = static_cast<float>(s.C);
    return std::pow(10.0, A - B / (C + T - 273.15));
}

// The split of an ideal solution with an ideal gas, K_i = p0_i(T) / p.
struct RefSplit {
    double T = 0, p = 0, eta = 0;
    std::vector<double> x, y;
};

struct Binary {
    Substance a, b;
    double K(int i, double T, double p) const { return StoredAntoineKPa(i == 1 ? a : b, T) / p; }
    // Rachford-Rice sum z_i (K_i - 1) / (1 + eta (K_i - 1)).
    double Rr(const std::vector<double>& z, double T, double p, double eta) const {
        double g = 0;
        for (int i = 1; i <= 2; ++i) {
            const double k = K(i, T, p);
            g += z[i] * (k - 1) / (1 + eta * (k - 1));
        }
        return g;
    }
    void Phases(const std::vector<double>& z, RefSplit& s) const {
        s.x = s.y = Vec({0, 0});
        for (int i = 1; i <= 2; ++i) {
            const double k = K(i, s.T, s.p);
            s.x[i] = z[i] / (1 + s.eta * (k - 1));
            s.y[i] = k * s.x[i];
        }
    }
};

// Root of f on [lo, hi] with f(lo) < 0 < f(hi) (or the reverse), by bisection
// to the last bit.
double Bisect(const std::function<double(double)>& f, double lo, double hi) {
    const bool rising = f(hi) > 0;
    refnum::Bisect([&](double v) { return (f(v) > 0) != rising; }, lo, hi, 0);
    return 0.5 * (lo + hi);
}

void ExpectSamePhases(const std::vector<double>& x, const std::vector<double>& y, const RefSplit& r,
                      double rel) {
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(testing::Message() << "component " << i);
        EXPECT_NEAR(x[i] / r.x[i], 1.0, rel) << x[i] << " / " << r.x[i];
        EXPECT_NEAR(y[i] / r.y[i], 1.0, rel) << y[i] << " / " << r.y[i];
    }
}

TEST(TraceSplit, EveryPathGivesTheTraceRelativeToItself) {
    struct Case {
        const char* name;
        Substance heavy, light;
        double z1, p, eta;
    };
    const Case cases[] = {
        {"methanol-methane 1 kPa", kBankMethanol, kBankMethane, 0.2, 1.0, 0.5},
        {"methanol-methane 1 kPa eta .25", kBankMethanol, kBankMethane, 0.2, 1.0, 0.25},
        {"methanol-methane 1000 kPa", kBankMethanol, kBankMethane, 0.2, 1000.0, 0.5},
        {"1-propanol-methane 1000 kPa", kBankPropanol, kBankMethane, 0.05, 1000.0, 0.5},
        {"ethanol-propane 10 kPa", kBankEthanol, kBankPropane, 0.2, 10.0, 0.5},
    };
    for (const Case& c : cases) {
        for (bool single : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (single ? " 32-bit feed" : " exact feed"));
            const std::vector<double> z = solvertest::Feed(c.z1, 1 - c.z1, single);
            const std::vector<double> zn = Vec({z[1] / (z[1] + z[2]), z[2] / (z[1] + z[2])});
            const Binary bin{c.heavy, c.light};
            RefSplit ref;
            ref.p = c.p;
            ref.eta = c.eta;
            // Between the poles of the Antoine equations and the light
            // component's Tc.
            const double lo = 274.15 - std::min(c.heavy.C, c.light.C), hi = c.light.Tc - 1;
            ref.T = Bisect([&](double T) { return bin.Rr(zn, T, c.p, c.eta); }, lo, hi);
            bin.Phases(zn, ref);
            // The trace: far below the abundant fractions.
            ASSERT_LT(ref.y[1], 1e-4);

            // T(p, eta): the 32-bit T within 2e-5 K; the fractions then
            // within 2e-5 K times d ln p0 / dT (up to 2 / K) of the reference.
            ThermoState st = solvertest::MakeGammaPhi({c.heavy, c.light}, common::kIdealLiquid);
            double ts = 0;
            const double T = CalcTFromPEta(st, c.p, c.eta, z, ts, Vec({0, 0}));
            EXPECT_NEAR(T, ref.T, 2e-5);
            ExpectSamePhases(st.work.LiquidComposition, st.work.VapourComposition, ref, 1e-4);
            EXPECT_LT(solvertest::BalanceError(zn, st.work.LiquidComposition,
                                               st.work.VapourComposition, c.eta, 2),
                      1e-7);

            // p(T, eta) at the reference T: p itself.
            ThermoState sp = solvertest::MakeGammaPhi({c.heavy, c.light}, common::kIdealLiquid);
            const double p = CalcPFromTEta(sp, ref.T, c.eta, z);
            EXPECT_NEAR(p / c.p, 1.0, 1e-6);
            ExpectSamePhases(sp.work.LiquidComposition, sp.work.VapourComposition, ref, 1e-5);

            // eta(T, p) at the reference T and p: eta itself.
            ThermoState se = solvertest::MakeGammaPhi({c.heavy, c.light}, common::kIdealLiquid);
            const double eta = CalcEtaFromTP(se, ref.T, c.p, z);
            EXPECT_NEAR(eta, c.eta, 1e-5);
            ExpectSamePhases(se.work.LiquidComposition, se.work.VapourComposition, ref, 1e-5);
        }
    }
}

}  // namespace tracesplit

namespace tracesplit {

// The check of a split asks K x = y of each fraction relative to itself: a
// vapour trace taken from the material balance (methanol in methane at 1
// kPa, 3.6e-9 where the equilibrium has 1.7e-21) is no equilibrium.
TEST(TraceSplit, TheCheckAsksEachFractionRelativeToItself) {
    const std::vector<double> z = Vec({0.2, 0.8});
    const Binary bin{kBankMethanol, kBankMethane};
    RefSplit ref;
    ref.p = 1.0;
    ref.eta = 0.5;
    ref.T = Bisect([&](double T) { return bin.Rr(z, T, 1.0, 0.5); }, 40, 185);
    bin.Phases(z, ref);
    ThermoState st = solvertest::MakeGammaPhi({kBankMethanol, kBankMethane}, common::kIdealLiquid);
    st.work.LiquidComposition = ref.x;
    st.work.VapourComposition = ref.y;
    EXPECT_EQ(VerifySplit(st, ref.T, 1.0, 0.5, z), SplitVerdict::Stable);
    // The balance's vapour of a liquid off by 3.6e-9.
    std::vector<double> x = ref.x, y = ref.y;
    x[1] -= 3.6e-9;
    x[2] += 3.6e-9;
    for (int i = 1; i <= 2; ++i) y[i] = (z[i] - 0.5 * x[i]) / 0.5;
    st.work.LiquidComposition = x;
    st.work.VapourComposition = y;
    EXPECT_EQ(VerifySplit(st, ref.T, 1.0, 0.5, z), SplitVerdict::NoEquilibrium);
}

}  // namespace tracesplit
