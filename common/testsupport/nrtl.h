#pragma once
// The binary NRTL activity coefficients (Renon and Prausnitz 1968) written
// out, as the tests' independent reference:
//   ln g1 = x2^2 [tau21 (G21 / (x1 + x2 G21))^2 + tau12 G12 / (x2 + x1 G12)^2],
//   ln g2 = x1^2 [tau12 (G12 / (x2 + x1 G12))^2 + tau21 G21 / (x1 + x2 G21)^2],
// with G_ij = exp(-alpha tau_ij). Each test makes tau from its own units.
#include <cmath>

namespace testsupport {

struct BinaryGamma {
    double g1, g2;
};

inline BinaryGamma NrtlBinary(double x1, double tau12, double tau21, double alpha) {
    const double x2 = 1 - x1;
    const double G12 = std::exp(-alpha * tau12), G21 = std::exp(-alpha * tau21);
    const double d1 = x1 + x2 * G21, d2 = x2 + x1 * G12;
    const double l1 = x2 * x2 * (tau21 * G21 * G21 / (d1 * d1) + tau12 * G12 / (d2 * d2));
    const double l2 = x1 * x1 * (tau12 * G12 * G12 / (d2 * d2) + tau21 * G21 / (d1 * d1));
    return {std::exp(l1), std::exp(l2)};
}

}  // namespace testsupport
