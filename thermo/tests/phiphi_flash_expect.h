#pragma once
// The engine's isothermal flash of a binary against a reference split.
#include <gtest/gtest.h>

#include <vector>

#include "thermo/solvers/solvers.h"
#include "thermo/state.h"

namespace phiphitest {

// CalcEtaFromTP at T (K), p (kPa) of the feed z: eta and the fraction of
// component i (1 or 2) in liquid and vapour within tol of the reference's.
inline void ExpectFlash(thermo::ThermoState& st, double T, double p, const std::vector<double>& z,
                        int i, double eta, double x, double y, double tol) {
    const float e = thermo::CalcEtaFromTP(st, T, p, z);
    EXPECT_NEAR(e, eta, tol);
    EXPECT_NEAR(st.work.LiquidComposition[i], x, tol);
    EXPECT_NEAR(st.work.VapourComposition[i], y, tol);
}

}  // namespace phiphitest
