// NRTL tau and G are kept between calls of CalcGamma: every change of an
// input (a parameter, T, the energy unit, the number of components, the
// table itself) must reach the activity coefficients.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "common/testsupport/nrtl.h"
#include "gemodel_support.h"
#include "thermo/properties/gamma.h"

using namespace thermo;
using gemodel_test::Composition;
using gemodel_test::MakeMixture;
using gemodel_test::SetPairParameter;

namespace {

struct Binary {
    double tau12, tau21, alpha;
};

// The Renon-Prausnitz binary closed form.
std::pair<double, double> ClosedForm(const Binary& b, double x1) {
    const auto g = testsupport::NrtlBinary(x1, b.tau12, b.tau21, b.alpha);
    return {g.g1, g.g2};
}

void ExpectGamma(ThermoState& st, double T, double x1, const Binary& b) {
    std::vector<double> x = Composition({x1, 1 - x1}), g(3, 0.0);
    short s = 1;
    CalcGamma(st, T, x, g, s);
    ASSERT_EQ(s, 0);
    const auto ref = ClosedForm(b, x1);
    EXPECT_NEAR(g[1], ref.first, 1e-13 * ref.first) << "T " << T;
    EXPECT_NEAR(g[2], ref.second, 1e-13 * ref.second) << "T " << T;
}

// Energies in J/mol, E = a + b t with t in degC.
ThermoState EnergyState() {
    ThermoState st = MakeMixture(2, 2);
    st.models.NrtlUnit = 0;
    SetPairParameter(st, 1, 1, 2, 1200.0, 1.2);
    SetPairParameter(st, 2, 1, 2, -600.0);
    SetPairParameter(st, 3, 1, 2, 0.3);
    return st;
}

Binary EnergyTau(double T, double e12 = 1200.0, double R = 8.31451) {
    return {(e12 + 1.2 * (T - 273.15)) / (R * T), -600.0 / (R * T), 0.3};
}

}  // namespace

TEST(NrtlParameterCache, FollowsTemperatureParametersAndUnit) {
    ThermoState st = EnergyState();
    ExpectGamma(st, 350.0, 0.3, EnergyTau(350.0));
    ExpectGamma(st, 350.0, 0.7, EnergyTau(350.0));  // same T, other liquid
    ExpectGamma(st, 351.0, 0.3, EnergyTau(351.0));
    ExpectGamma(st, 350.0, 0.3, EnergyTau(350.0));  // back to the first T
    SetPairParameter(st, 1, 1, 2, 900.0, 1.2);
    ExpectGamma(st, 350.0, 0.3, EnergyTau(350.0, 900.0));
    st.models.NrtlUnit = 1;  // the same numbers now in cal/mol
    ExpectGamma(st, 350.0, 0.3, EnergyTau(350.0, 900.0, 1.98584));
}

TEST(NrtlParameterCache, ConstantTauHoldsForEveryTUntilAParameterVaries) {
    ThermoState st = MakeMixture(2, 2);  // dimensionless
    SetPairParameter(st, 1, 1, 2, -0.178);
    SetPairParameter(st, 2, 1, 2, 1.963);
    SetPairParameter(st, 3, 1, 2, 0.2974);
    const Binary b{-0.178, 1.963, 0.2974};
    ExpectGamma(st, 343.15, 0.252, b);
    ExpectGamma(st, 400.0, 0.252, b);
    // A slope in t: tau12 = -0.178 + 0.01 (T - 273.15).
    SetPairParameter(st, 1, 1, 2, -0.178, 0.01);
    ExpectGamma(st, 400.0, 0.252, {-0.178 + 0.01 * (400.0 - 273.15), 1.963, 0.2974});
    ExpectGamma(st, 343.15, 0.252, {-0.178 + 0.01 * (343.15 - 273.15), 1.963, 0.2974});
    // A temperature-dependent alpha alone.
    SetPairParameter(st, 1, 1, 2, -0.178);
    SetPairParameter(st, 3, 1, 2, 0.2974, 0.001);
    ExpectGamma(st, 400.0, 0.252, {-0.178, 1.963, 0.2974 + 0.001 * (400.0 - 273.15)});
}

TEST(NrtlParameterCache, FollowsTheTableObjectAndTheState) {
    ThermoState st = EnergyState();
    ExpectGamma(st, 350.0, 0.3, EnergyTau(350.0));
    // Another table swapped in (as a user loads another parameter set).
    ThermoState other = EnergyState();
    SetPairParameter(other, 1, 1, 2, 300.0, 1.2);
    std::swap(st.models.BinaryParams, other.models.BinaryParams);
    ExpectGamma(st, 350.0, 0.3, EnergyTau(350.0, 300.0));
    ExpectGamma(other, 350.0, 0.3, EnergyTau(350.0));
    // A copy of a state with a filled cache, then the original changed.
    ThermoState copy = st;
    SetPairParameter(st, 1, 1, 2, 1500.0, 1.2);
    ExpectGamma(copy, 350.0, 0.3, EnergyTau(350.0, 300.0));
    ExpectGamma(st, 350.0, 0.3, EnergyTau(350.0, 1500.0));
    // A whole state assigned over one with a filled cache.
    copy = st;
    ExpectGamma(copy, 350.0, 0.3, EnergyTau(350.0, 1500.0));
}

TEST(NrtlParameterCache, FollowsTheNumberOfComponents) {
    // Ternary whose third component is absent: the binary gammas.
    ThermoState st = EnergyState();
    ReDimComponentArrays(st, 3);
    st.mix.NumComponents = 3;
    SetPairParameter(st, 1, 1, 2, 1200.0, 1.2);
    SetPairParameter(st, 2, 1, 2, -600.0);
    SetPairParameter(st, 3, 1, 2, 0.3);
    SetPairParameter(st, 1, 1, 3, 800.0);
    SetPairParameter(st, 2, 1, 3, 400.0);
    SetPairParameter(st, 3, 1, 3, 0.3);
    std::vector<double> x = Composition({0.3, 0.7, 0.0}), g(4, 0.0);
    short s = 1;
    CalcGamma(st, 350.0, x, g, s);
    ASSERT_EQ(s, 0);
    const auto ref = ClosedForm(EnergyTau(350.0), 0.3);
    EXPECT_NEAR(g[1], ref.first, 1e-13 * ref.first);
    EXPECT_NEAR(g[2], ref.second, 1e-13 * ref.second);
    // Down to the binary: the pair (1, 3) no longer takes part.
    st.mix.NumComponents = 2;
    ExpectGamma(st, 350.0, 0.3, EnergyTau(350.0));
}

TEST(NrtlParameterCache, AFailureIsNotKept) {
    ThermoState st = EnergyState();
    std::vector<double> x = Composition({0.3, 0.7}), g(3, 0.0);
    short s = 0;
    CalcGamma(st, 0.0, x, g, s);  // E/RT with T = 0
    EXPECT_EQ(s, -1);
    ExpectGamma(st, 350.0, 0.3, EnergyTau(350.0));
    s = 0;
    CalcGamma(st, 0.0, x, g, s);
    EXPECT_EQ(s, -1);
}
