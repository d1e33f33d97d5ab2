// Temperature functions of the binary parameters: quadratics in the Celsius
// temperature t = T - 273.15, q(t) = q0 + q1 t + q2 t^2, and the interaction
// terms of the activity model inside the GE mixing rule (energies / R in K).
#include <cmath>

#include "eos_internal.h"

namespace thermo {

namespace {

// Since t and T differ by a constant, the slope in t is also the derivative in T. at() takes every
// order but 0 as the slope, so the functions below turn away orders other than 0 and 1 before
// using it.
struct Quad {
    double q0, q1, q2;
    double value(double t) const { return (q2 * t + q1) * t + q0; }
    double slope(double t) const { return q1 + 2.0 * q2 * t; }
    double at(int order, double t) const { return order == 0 ? value(t) : slope(t); }
};

bool tablesFit(const ThermoState& st, int N) {
    const EosTables& e = st.work.Eos;
    return N <= st.models.BinaryParams.upper() && N <= e.BinaryAAtT.upper1() &&
           N <= e.GeRuleTau.upper1();
}

// Symmetric kappa of one parameter; coef picks the coefficients of pair (i, j).
template <class Coef>
short kappaTables(ThermoState& st, int Order, double T, int N, Matrix<double>& val,
                  Matrix<double>& dt, Coef coef) {
    // Without a pair there is nothing to fill, so this succeeds before the table sizes are looked
    // at.
    if (N < 2) return 0;
    if (!tablesFit(st, N) || val.upper1() < N || dt.upper1() < N) return -1;
    if (Order != 0 && Order != 1) return 0;
    const double t = T - kT0;
    Matrix<double>& out = Order == 0 ? val : dt;
    for (int i = 1; i <= N - 1; ++i) {
        for (int j = i + 1; j <= N; ++j) {
            const double k = coef(i, j).at(Order, t);
            // A value that is not finite stops the fill with -1, and the pairs before it keep
            // their new values. For N = 3 the order is (1,2), (1,3), (2,3); the diagonal is never
            // written.
            if (!std::isfinite(k)) return -1;
            out(i, j) = k;
            out(j, i) = k;
        }
    }
    return 0;
}

}  // namespace

short BinaryParametersBAtT(ThermoState& st, int Order, double T, int N) {
    // Comes before the checks in kappaTables, so it also runs when the fill fails or stops
    // partway.
    eosdetail::ClassicalTablesTouched(st);
    // The const reference selects the reading operator(). Through a non-const one each read would
    // raise version(), and tables derived from the parameters would look out of date.
    const BinaryParamTable& P = st.models.BinaryParams;
    return kappaTables(st, Order, T, N, st.work.Eos.BinaryBAtT, st.work.Eos.BinaryBDT,
                       [&](int i, int j) {
                           // Kappa is symmetric, so the transposed element (j, i) is free for
                           // another coefficient: slot 7 holds q0 at (i, j) and q2 at (j, i). This
                           // relies on i < j, which the pair loop keeps.
                           return Quad{P(7, i, j), P(8, i, j), P(7, j, i)};
                       });
}

short BinaryParametersCAtT(ThermoState& st, int Order, double T, int N) {
    eosdetail::ClassicalTablesTouched(st);
    const BinaryParamTable& P = st.models.BinaryParams;
    return kappaTables(st, Order, T, N, st.work.Eos.BinaryCAtT, st.work.Eos.BinaryCDT,
                       [&](int i, int j) {
                           // Slot 8 is shared: its (i, j) half is q1 of the b parameter, its (j,
                           // i) half q0 here.
                           return Quad{P(8, j, i), P(9, i, j), P(10, i, j)};
                       });
}

short BinaryParametersDAtT(ThermoState& st, int Order, double T, int N) {
    eosdetail::ClassicalTablesTouched(st);
    const BinaryParamTable& P = st.models.BinaryParams;
    return kappaTables(st, Order, T, N, st.work.Eos.BinaryDAtT, st.work.Eos.BinaryDDT,
                       [&](int i, int j) {
                           return Quad{P(9, j, i), P(10, j, i), P(11, i, j)};
                       });
}

short BinaryParametersAAtT(ThermoState& st, int Order, double T, int N, int MixingRule,
                           int GeModel) {
    if (MixingRule < 5) eosdetail::ClassicalTablesTouched(st);
    const BinaryParamTable& P = st.models.BinaryParams;
    EosTables& e = st.work.Eos;
    if (MixingRule < 5) {
        return kappaTables(st, Order, T, N, e.BinaryAAtT, e.BinaryADT, [&](int i, int j) {
            return Quad{P(1, i, j), P(2, i, j), P(1, j, i)};
        });
    }
    if (!common::GeRuleModel(GeModel)) return 0;
    if (N < 0) return 0;
    if (!tablesFit(st, N)) return -1;
    if (Order != 0 && Order != 1) return 0;
    // The interaction terms divide by T.
    if (!(T != 0) || !std::isfinite(T)) return -1;
    const double t = T - kT0;
    // Slots 1 to 5 hold nine coefficients per pair i < j: E1 is the energy of (i, j), E2 that of
    // (j, i), Al the symmetric coefficient. E1 reads the same elements as the classical kappa of a
    // above, so their meaning depends on the mixing rule.
    auto E1 = [&](int i, int j) { return Quad{P(1, i, j), P(2, i, j), P(1, j, i)}; };
    auto E2 = [&](int i, int j) { return Quad{P(2, j, i), P(3, i, j), P(4, i, j)}; };
    auto Al = [&](int i, int j) { return Quad{P(3, j, i), P(4, j, i), P(5, i, j)}; };
    auto ok = [](double v) { return std::isfinite(v); };

    if (GeModel == common::kNrtl) {
        Matrix<double>& tau = Order == 0 ? e.GeRuleTau : e.GeRuleTauDT;
        Matrix<double>& alpha = Order == 0 ? e.GeRuleAlpha : e.GeRuleAlphaDT;
        for (int i = 1; i <= N - 1; ++i) {
            for (int j = i + 1; j <= N; ++j) {
                const double a = Al(i, j).at(Order, t);
                const Quad q1 = E1(i, j), q2 = E2(i, j);
                double tij, tji;
                if (Order == 0) {
                    tij = q1.value(t) / T;
                    tji = q2.value(t) / T;
                } else {
                    // Quotient rule on q(t)/T. With q = 273.15 and slope 0 at T = 273.15, tau is 1
                    // and its derivative -1/273.15, about -0.00366.
                    tij = q1.slope(t) / T - q1.value(t) / (T * T);
                    tji = q2.slope(t) / T - q2.value(t) / (T * T);
                }
                if (!ok(a) || !ok(tij) || !ok(tji)) return -1;
                alpha(i, j) = a;
                alpha(j, i) = a;
                tau(i, j) = tij;
                tau(j, i) = tji;
            }
        }
        for (int i = 1; i <= N; ++i) tau(i, i) = 0;
        for (int i = 1; i <= N; ++i) {
            for (int j = 1; j <= N; ++j) {
                // Order 1 fills only the derivative tables but reads tau and alpha here, so Order
                // 0 must have run before at the same T.
                const double g = std::exp(-e.GeRuleAlpha(i, j) * e.GeRuleTau(i, j));
                const double v = Order == 0 ? g
                                            : -(e.GeRuleTauDT(i, j) * e.GeRuleAlpha(i, j) +
                                                e.GeRuleAlphaDT(i, j) * e.GeRuleTau(i, j)) *
                                                  g;
                if (!ok(v)) return -1;
                (Order == 0 ? e.GeRuleG : e.GeRuleGDT)(i, j) = v;
            }
        }
        return 0;
    }

    if (GeModel == common::kWilson) {
        // Column 2 holds the co-volumes b, which must be in place for this T before the call.
        const Matrix<double>& par = st.work.EosParamsAtT;
        if (par.upper1() < N || par.upper2() < 2) return -1;
        for (int i = 1; i <= N; ++i) {
            if (par(i, 2) == 0) return -1;  // co-volume ratio b_j/b_i
            // Zero energy and the ratio b_i/b_i = 1 make the diagonal factor below exactly 1 and
            // its derivative 0.
            e.GeRuleEnergy(i, i) = 0;
            e.GeRuleEnergyDT(i, i) = 0;
            e.GeRuleAlpha(i, i) = 0;
            e.GeRuleAlphaDT(i, i) = 0;
        }
    }
    // Wilson and UNIQUAC: the two energy functions of each pair; Wilson also
    // its symmetric pair coefficient.
    Matrix<double>& energy = Order == 0 ? e.GeRuleEnergy : e.GeRuleEnergyDT;
    for (int i = 1; i <= N - 1; ++i) {
        for (int j = i + 1; j <= N; ++j) {
            const double uij = E1(i, j).at(Order, t);
            const double uji = E2(i, j).at(Order, t);
            if (!ok(uij) || !ok(uji)) return -1;
            energy(i, j) = uij;
            energy(j, i) = uji;
            if (GeModel == common::kWilson) {
                const double a = Al(i, j).at(Order, t);
                if (!ok(a)) return -1;
                Matrix<double>& alpha = Order == 0 ? e.GeRuleAlpha : e.GeRuleAlphaDT;
                alpha(i, j) = a;
                alpha(j, i) = a;
            }
        }
    }
    for (int i = 1; i <= N; ++i) {
        for (int j = 1; j <= N; ++j) {
            // For Order 1 this is still the energy left by the Order 0 call; only its derivative
            // was filled above.
            const double u = e.GeRuleEnergy(i, j);
            const double ex = std::exp(-u / T);
            const double v = GeModel == common::kWilson
                                 ? st.work.EosParamsAtT(j, 2) / st.work.EosParamsAtT(i, 2)
                                 : 1.0;
            double val;
            // For these models GeRuleTau takes the whole factor v exp(-u/T), not an energy over T
            // as for NRTL. The derivative holds v constant: u = T = 300, u' = 0 and v = 1 give
            // exp(-1)/300, about 0.00123.
            if (Order == 0)
                val = v * ex;
            else
                val = (u / T - e.GeRuleEnergyDT(i, j)) * (v / T) * ex;
            if (!ok(val)) return -1;
            (Order == 0 ? e.GeRuleTau : e.GeRuleTauDT)(i, j) = val;
        }
    }
    return 0;
}

}  // namespace thermo
