/*
 * Tests the activity-coefficient formulas in two ways: against results worked by hand or written
 * out in another form, and against identities that any consistent model obeys. Wilson, Nrtl,
 * Uniquac and RedlichKister each wrap the library functions into a Model, which pairs ln gamma
 * with gE/RT, and ExpectThermodynamicallyConsistent holds the two against each other. Inside a
 * Model the mixture sums must be formed first, since the formulas for the single components read
 * the arrays they fill. Vectors and matrices are indexed 1..n, with element 0 unused.
 */
#include "common/activitymodels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "common/testsupport/nrtl.h"

using namespace common;

namespace {

// A square pair matrix 1..n.
struct Pairs {
    // The diagonal is 1 where a component's factor with itself is 1 (Lambda, G, the tau of
    // UNIQUAC) and 0 for the tau of NRTL and Wilson's pair parameters. The other entries start at
    // 0, so a test must set the ones it needs.
    explicit Pairs(int n, double diagonal = 0.0)
        : n(n), a(static_cast<std::size_t>((n + 1) * (n + 1)), 0.0) {
        for (int i = 1; i <= n; ++i) (*this)(i, i) = diagonal;
    }
    // Row 0 and column 0 are stored as well, so the stride is n + 1: with n = 3, (2, 1) is element
    // 2 * 4 + 1 = 9.
    double& operator()(int i, int j) { return a[static_cast<std::size_t>(i * (n + 1) + j)]; }
    double operator()(int i, int j) const { return a[static_cast<std::size_t>(i * (n + 1) + j)]; }
    int n;
    std::vector<double> a;
};

// A model as the tests see it: ln gamma[1..n] of x[1..n], and gE/RT.
struct Model {
    std::function<void(const double* x, double* lnGamma)> lnGamma;
    std::function<double(const double* x)> gibbs;
};

// Sum x ln gamma = gE/RT, and Gibbs-Duhem: sum_i x_i d ln gamma_i = 0 when
// x_k grows at the expense of x_n (central differences).
void ExpectThermodynamicallyConsistent(const Model& m, std::vector<double> x) {
    const int n = static_cast<int>(x.size()) - 1;
    std::vector<double> lng(x.size());
    m.lnGamma(x.data(), lng.data());
    double sum = 0;
    for (int i = 1; i <= n; ++i) sum += x[i] * lng[i];
    EXPECT_NEAR(sum, m.gibbs(x.data()), 1e-13);
    // The error of a central difference falls with h squared while round-off grows as 1/h. The
    // mole fractions passed in must be larger than h, or one of the shifted compositions would go
    // negative.
    const double h = 1e-6;
    // x_n takes up the change, so only n - 1 directions are independent.
    for (int k = 1; k < n; ++k) {
        std::vector<double> up = x, down = x, lu(x.size()), ld(x.size());
        up[k] += h, up[n] -= h, down[k] -= h, down[n] += h;
        m.lnGamma(up.data(), lu.data());
        m.lnGamma(down.data(), ld.data());
        double gd = 0;
        for (int i = 1; i <= n; ++i) gd += x[i] * (lu[i] - ld[i]) / (2 * h);
        EXPECT_NEAR(gd, 0.0, 1e-8) << "direction " << k;
    }
}

Model Wilson(const Pairs& lambda, const Pairs& c) {
    const int n = lambda.n;
    // Capturing by value copies both matrices, so the Model stays valid when a caller passes a
    // temporary such as Pairs(4).
    return {[=](const double* x, double* lng) {
                double S[kMaxComponents + 1], s[kMaxComponents + 1];
                // A failed ASSERT_EQ returns from this lambda only and leaves lng unset. It needs
                // a function returning void, so the gibbs lambda below, which returns a double,
                // cannot use it.
                ASSERT_EQ(WilsonRowSums(n, x, lambda, S), 0);
                const double g = WilsonPairSums(n, x, c, s);
                for (int i = 1; i <= n; ++i)
                    lng[i] = WilsonLnGamma(n, i, x, lambda, S) + WilsonPairTerm(n, i, x, g, s);
            },
            [=](const double* x) {
                double S[kMaxComponents + 1], s[kMaxComponents + 1];
                WilsonRowSums(n, x, lambda, S);
                // gE/RT is the pair sum less sum x_i ln S_i. Only the returned value is used here;
                // s is filled because the call asks for it.
                double g = WilsonPairSums(n, x, c, s);
                for (int i = 1; i <= n; ++i) g -= x[i] * std::log(S[i]);
                return g;
            }};
}

// NRTL from tau; G_ij = exp(-alpha_ij tau_ij).
Model Nrtl(const Pairs& tau, const Pairs& alpha) {
    const int n = tau.n;
    // The loop writes the diagonal again; it stays 1 as long as tau_ii or alpha_ii is 0.
    Pairs G(n, 1.0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) G(i, j) = std::exp(-alpha(i, j) * tau(i, j));
    return {[=](const double* x, double* lng) {
                double invD[kMaxComponents + 1], ratio[kMaxComponents + 1];
                ASSERT_EQ(NrtlColumnSums(n, x, tau, G, invD, ratio), 0);
                for (int i = 1; i <= n; ++i) lng[i] = NrtlLnGamma(n, i, x, tau, G, invD, ratio);
            },
            // gE/RT = sum_i x_i sum_j tau_ji G_ji x_j / sum_k G_ki x_k
            [=](const double* x) {
                // Written as a plain double sum, without NrtlColumnSums, so that a mistake in the
                // library's sums shows up as a mismatch with ln gamma.
                double g = 0;
                for (int i = 1; i <= n; ++i) {
                    double num = 0, den = 0;
                    for (int j = 1; j <= n; ++j) {
                        num += tau(j, i) * G(j, i) * x[j];
                        den += G(j, i) * x[j];
                    }
                    g += x[i] * num / den;
                }
                return g;
            }};
}

Model Uniquac(const Pairs& tau, std::vector<double> r, std::vector<double> q) {
    const int n = tau.n;
    return {[=](const double* x, double* lng) {
                // The order is fixed: UniquacSurface needs sums.q, and the residual needs the
                // theta and h it fills.
                const SizeSums sums = MixtureSizeSums(n, x, r.data(), q.data());
                double theta[kMaxComponents + 1], h[kMaxComponents + 1];
                UniquacSurface(n, x, q.data(), sums.q, tau, theta, h);
                for (int i = 1; i <= n; ++i)
                    lng[i] = StavermanGuggenheim(r[i], q[i], sums) +
                             UniquacResidual(n, i, q[i], theta, h, tau);
            },
            // gE/RT = sum x ln(Phi/x) + 5 sum q x ln(theta/Phi) - sum q x ln(sum_j theta_j tau_ji)
            [=](const double* x) {
                double sr = 0, sq = 0;
                for (int i = 1; i <= n; ++i) sr += r[i] * x[i], sq += q[i] * x[i];
                double g = 0;
                for (int i = 1; i <= n; ++i) {
                    // Dividing by x_i and taking logarithms needs every mole fraction above 0, so
                    // gibbs cannot be used for a pure component, although ln gamma can.
                    const double phi = r[i] * x[i] / sr, theta = q[i] * x[i] / sq;
                    double s = 0;
                    for (int j = 1; j <= n; ++j) s += q[j] * x[j] / sq * tau(j, i);
                    g += x[i] * std::log(phi / x[i]) + 5 * q[i] * x[i] * std::log(theta / phi) -
                         q[i] * x[i] * std::log(s);
                }
                return g;
            }};
}

// Redlich-Kister with the coefficients A..D of each pair i < j in p[i][j].
Model RedlichKister(int n, std::vector<std::vector<RedlichKisterPair>> p) {
    return {[=](const double* x, double* lng) {
                Pairs L(n), slope(n);
                RedlichKisterLnGamma(
                    n, x, [&](int i, int j) { return p[i][j]; }, L, slope, lng);
            },
            [=](const double* x) {
                double g = 0;
                for (int i = 1; i < n; ++i)
                    for (int j = i + 1; j <= n; ++j) {
                        // The sign of d follows i < j. Taking the pair the other way round would
                        // flip the terms in c.b and c.d, the odd powers.
                        const double d = x[i] - x[j];
                        const RedlichKisterPair& c = p[i][j];
                        g += x[i] * x[j] * (c.a + c.b * d + c.c * d * d + c.d * d * d * d);
                    }
                return g;
            }};
}

}  // namespace

// Binary Wilson by hand: ln g1 = -ln(x1 + L12 x2) + x2 (L12/(x1 + L12 x2) -
// L21/(x2 + L21 x1)), and ln g2 likewise.
TEST(ActivityFormulas, WilsonBinaryAgainstHandCalculations) {
    // First case traced: S1 = 0.4 + 0.5 * 0.6 = 0.7 and S2 = 0.6 + 1.5 * 0.4 = 1.2, so ln g1 = -ln
    // 0.7 + 0.6 (0.5/0.7 - 1.5/1.2) = 0.35667 - 0.32143 = 0.03525.
    struct Case {
        double x1, l12, l21, lng1, lng2;
    } const cases[] = {
        {0.4, 0.5, 1.5, 0.0352464, 0.0319642},
        {0.3, 0.2, 2.5, -0.0677342, 0.0093142},
    };
    for (const Case& t : cases) {
        // c is left at 0, as the expected values contain no pair term.
        Pairs lambda(2, 1.0), c(2);
        lambda(1, 2) = t.l12;
        lambda(2, 1) = t.l21;
        const double x[3] = {0, t.x1, 1 - t.x1};
        double lng[3];
        Wilson(lambda, c).lnGamma(x, lng);
        // The hand values have seven decimals, so the tolerance is half a unit of the last one.
        EXPECT_NEAR(lng[1], t.lng1, 5e-8);
        EXPECT_NEAR(lng[2], t.lng2, 5e-8);
    }
}

// With every Lambda 1 only the pair term is left: the two-suffix Margules
// form, ln g_i = sum_j x_j c_ij - sum_{j<k} x_j x_k c_jk.
TEST(ActivityFormulas, WilsonPairTermIsTheMargulesForm) {
    // Each row sum is then x1 + x2 + x3 = 1, and the Wilson part 1 - ln 1 - sum x is 0.
    Pairs lambda(3, 1.0), c(3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) lambda(i, j) = 1.0;
    c(1, 2) = c(2, 1) = 0.8;
    c(1, 3) = c(3, 1) = -0.4;
    c(2, 3) = c(3, 2) = 1.1;
    const double x[4] = {0, 0.2, 0.3, 0.5};
    const double g = 0.2 * 0.3 * 0.8 - 0.2 * 0.5 * 0.4 + 0.3 * 0.5 * 1.1;  // 0.173
    // For component 1 this is 0.24 - 0.2 - 0.173 = -0.133; the minus signs before 0.4 carry the
    // negative c_13.
    const double expected[4] = {0, 0.3 * 0.8 - 0.5 * 0.4 - g, 0.2 * 0.8 + 0.5 * 1.1 - g,
                                -0.2 * 0.4 + 0.3 * 1.1 - g};
    double lng[4];
    Wilson(lambda, c).lnGamma(x, lng);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(lng[i], expected[i], 1e-15) << i;
}

TEST(ActivityFormulas, WilsonIsThermodynamicallyConsistent) {
    Pairs lambda(4, 1.0), c(4);
    const double l[4][4] = {
        {1, 0.35, 1.8, 0.9}, {1.2, 1, 0.6, 2.4}, {0.5, 0.75, 1, 1.3}, {2.1, 0.45, 0.8, 1}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) lambda(i, j) = l[i - 1][j - 1];
    c(1, 3) = c(3, 1) = 0.25;
    c(2, 4) = c(4, 2) = -0.6;
    ExpectThermodynamicallyConsistent(Wilson(lambda, c), {0, 0.1, 0.2, 0.3, 0.4});
    // The second run has no pair term, so the Lambda part is checked alone, at another
    // composition.
    ExpectThermodynamicallyConsistent(Wilson(lambda, Pairs(4)), {0, 0.55, 0.05, 0.25, 0.15});
}

TEST(ActivityFormulas, WilsonNamesTheFirstRowSumThatIsNotPositive) {
    Pairs lambda(3, 1.0);
    lambda(2, 1) = -4.0;  // S_2 = 0.5 * -4 + 0.3 + 0.2 * 0 < 0
    // S_3 = -0.5 + 0.2 = -0.3 fails as well, while S_1 = 0.5 passes. The expected 2 therefore
    // shows that the first bad row is reported, not the last.
    lambda(3, 1) = -1.0;
    const double x[4] = {0, 0.5, 0.3, 0.2};
    double S[4];
    EXPECT_EQ(WilsonRowSums(3, x, lambda, S), 2);
}

TEST(ActivityFormulas, NrtlBinaryAgainstTheWrittenOutForm) {
    struct Case {
        double x1, tau12, tau21, alpha;
    } const cases[] = {{0.3, 1.0, 0.5, 0.3}, {0.85, -0.4, 2.2, 0.47}, {0.02, 3.0, -1.0, 0.2}};
    for (const Case& t : cases) {
        Pairs tau(2), alpha(2);
        tau(1, 2) = t.tau12;
        tau(2, 1) = t.tau21;
        alpha(1, 2) = alpha(2, 1) = t.alpha;
        const double x[3] = {0, t.x1, 1 - t.x1};
        double lng[3];
        Nrtl(tau, alpha).lnGamma(x, lng);
        // NrtlBinary returns the activity coefficients themselves, hence the logarithms in the
        // comparison.
        const testsupport::BinaryGamma g = testsupport::NrtlBinary(t.x1, t.tau12, t.tau21, t.alpha);
        EXPECT_NEAR(lng[1], std::log(g.g1), 1e-14) << t.x1;
        EXPECT_NEAR(lng[2], std::log(g.g2), 1e-14) << t.x1;
    }
    // By hand: A12 = 377.5 K, A21 = -20 K, alpha 0.375 at 323.15 K, x1 = 0.25.
    Pairs tau(2), alpha(2);
    // tau is A/T, here about 1.168 and -0.062, so one of the two is negative.
    tau(1, 2) = 377.5 / 323.15;
    tau(2, 1) = -20.0 / 323.15;
    alpha(1, 2) = alpha(2, 1) = 0.375;
    const double x[3] = {0, 0.25, 0.75};
    double lng[3];
    Nrtl(tau, alpha).lnGamma(x, lng);
    EXPECT_NEAR(std::exp(lng[1]), 1.6085575, 5e-7);
    EXPECT_NEAR(std::exp(lng[2]), 1.0333257, 5e-7);
}

TEST(ActivityFormulas, NrtlIsThermodynamicallyConsistent) {
    Pairs tau(4), alpha(4);
    const double t[4][4] = {
        {0, 0.8, -0.3, 1.9}, {1.4, 0, 2.2, 0.1}, {0.6, -0.5, 0, 1.0}, {0.2, 1.7, 0.9, 0}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            tau(i, j) = t[i - 1][j - 1];
            // Using i + j keeps alpha symmetric, from 0.35 for the pair 1-2 to 0.55 for the pair
            // 3-4.
            alpha(i, j) = i == j ? 0 : 0.2 + 0.05 * (i + j);
        }
    ExpectThermodynamicallyConsistent(Nrtl(tau, alpha), {0, 0.1, 0.2, 0.3, 0.4});
    ExpectThermodynamicallyConsistent(Nrtl(tau, alpha), {0, 0.7, 0.05, 0.05, 0.2});
}

TEST(ActivityFormulas, NrtlNamesTheFirstColumnSumThatIsZero) {
    Pairs tau(2), G(2, 1.0);
    G(1, 2) = 0.0;  // D_2 = x1 G12 + x2 = 0 for the pure first component
    // D_1 = 1 * G_11 = 1 is fine, so only the second column can be the one reported.
    const double x[3] = {0, 1.0, 0.0};
    double invD[3], ratio[3];
    EXPECT_EQ(NrtlColumnSums(2, x, tau, G, invD, ratio), 2);
}

// Abrams and Prausnitz, binary: ln g1 = ln(Phi1/x1) + 5 q1 ln(theta1/Phi1) +
// Phi2 (l1 - r1/r2 l2) - q1 ln(theta1 + theta2 tau21) + theta2 q1 (tau21/(theta1 +
// theta2 tau21) - tau12/(theta2 + theta1 tau12)), and ln g2 likewise.
TEST(ActivityFormulas, UniquacBinaryAgainstTheWrittenOutForm) {
    struct Case {
        double x1, r1, q1, r2, q2, tau12, tau21;
    } const cases[] = {{0.2, 2.5735, 2.336, 0.92, 1.40, 0.2004, 1.3541},
                       {0.65, 3.9228, 2.968, 1.4311, 1.432, 0.85, 1.6},
                       {0.999, 1.0, 1.0, 4.0, 3.0, 0.3, 2.0}};
    for (const Case& c : cases) {
        const double x1 = c.x1, x2 = 1 - x1;
        const double R = x1 * c.r1 + x2 * c.r2, Q = x1 * c.q1 + x2 * c.q2;
        const double p1 = x1 * c.r1 / R, p2 = x2 * c.r2 / R, t1 = x1 * c.q1 / Q, t2 = x2 * c.q2 / Q;
        // The 5 is z/2 with the coordination number z = 10. In the first case l1 = 5 * 0.2375 -
        // 1.5735 = -0.386 and l2 = 5 * -0.48 + 0.08 = -2.32.
        const double l1 = 5 * (c.r1 - c.q1) - (c.r1 - 1), l2 = 5 * (c.r2 - c.q2) - (c.r2 - 1);
        // Both components share this bracket; it enters ln g1 with a plus and ln g2 with a minus.
        const double D = c.tau21 / (t1 + t2 * c.tau21) - c.tau12 / (t2 + t1 * c.tau12);
        const double lng1 = std::log(p1 / x1) + 5 * c.q1 * std::log(t1 / p1) +
                            p2 * (l1 - c.r1 / c.r2 * l2) - c.q1 * std::log(t1 + t2 * c.tau21) +
                            t2 * c.q1 * D;
        const double lng2 = std::log(p2 / x2) + 5 * c.q2 * std::log(t2 / p2) +
                            p1 * (l2 - c.r2 / c.r1 * l1) - c.q2 * std::log(t2 + t1 * c.tau12) -
                            t1 * c.q2 * D;
        Pairs tau(2, 1.0);
        tau(1, 2) = c.tau12;
        tau(2, 1) = c.tau21;
        const double x[3] = {0, x1, x2};
        double lng[3];
        Uniquac(tau, {0, c.r1, c.r2}, {0, c.q1, c.q2}).lnGamma(x, lng);
        EXPECT_NEAR(lng[1], lng1, 1e-13) << x1;
        EXPECT_NEAR(lng[2], lng2, 1e-13) << x1;
    }
    // By hand: acetone (1) r 2.5735, q 2.336; water (2) r 0.92, q 1.40;
    // A12 = 530 K, A21 = -100 K at 330 K, x1 = 0.2.
    Pairs tau(2, 1.0);
    // tau_ij = exp(-A_ij/T), about 0.2007 and 1.354 here; the negative A21 gives a tau above 1.
    tau(1, 2) = std::exp(-530.0 / 330.0);
    tau(2, 1) = std::exp(100.0 / 330.0);
    const double x[3] = {0, 0.2, 0.8};
    double lng[3];
    Uniquac(tau, {0, 2.5735, 0.92}, {0, 2.336, 1.40}).lnGamma(x, lng);
    EXPECT_NEAR(std::exp(lng[1]), 3.4277697, 5e-7);
    EXPECT_NEAR(std::exp(lng[2]), 1.1088211, 5e-7);
}

TEST(ActivityFormulas, UniquacIsThermodynamicallyConsistent) {
    Pairs tau(4, 1.0);
    const double t[4][4] = {
        {1, 0.8, 1.3, 0.4}, {1.4, 1, 2.2, 0.9}, {0.6, 0.5, 1, 1.0}, {0.2, 1.7, 0.9, 1}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) tau(i, j) = t[i - 1][j - 1];
    const Model m = Uniquac(tau, {0, 2.5735, 0.92, 3.9228, 1.4311}, {0, 2.336, 1.4, 2.968, 1.432});
    ExpectThermodynamicallyConsistent(m, {0, 0.1, 0.2, 0.3, 0.4});
    // Nearly pure in component 2, yet each fraction stays well above the difference step and above
    // 0, as gibbs requires.
    ExpectThermodynamicallyConsistent(m, {0, 0.02, 0.9, 0.05, 0.03});
}

// A pure component, and a component at infinite dilution: x_i = 0 divides by
// nothing.
TEST(ActivityFormulas, UniquacPureComponentAndInfiniteDilution) {
    Pairs tau(3, 1.0);
    tau(1, 2) = 0.7, tau(2, 1) = 1.2, tau(1, 3) = 0.9, tau(3, 1) = 1.1, tau(2, 3) = 0.5,
           tau(3, 2) = 1.8;
    const Model m = Uniquac(tau, {0, 2.5735, 0.92, 3.9228}, {0, 2.336, 1.4, 2.968});
    // Component 2 is pure, so its ln gamma must be 0; components 1 and 3 are at infinite dilution
    // and only have to stay finite.
    const double x[4] = {0, 0.0, 1.0, 0.0};
    double lng[4];
    m.lnGamma(x, lng);
    EXPECT_NEAR(lng[2], 0.0, 1e-15);
    EXPECT_TRUE(std::isfinite(lng[1]) && std::isfinite(lng[3]));
}

// A alone is Margules' two-suffix form: ln g1 = A x2^2, ln g2 = A x1^2; a
// binary's ln g1 - ln g2 is d(gE/RT)/dx1 along x1 + x2 = 1.
TEST(ActivityFormulas, RedlichKisterBinaryForms) {
    std::vector<std::vector<RedlichKisterPair>> p(3, std::vector<RedlichKisterPair>(3));
    p[1][2] = {1.3, 0, 0, 0};
    const double x[3] = {0, 0.35, 0.65};
    double lng[3];
    RedlichKister(2, p).lnGamma(x, lng);
    EXPECT_NEAR(lng[1], 1.3 * 0.65 * 0.65, 1e-15);
    EXPECT_NEAR(lng[2], 1.3 * 0.35 * 0.35, 1e-15);
    // With all four coefficients nonzero each power of d counts: at d = -0.3 the bracket is 0.2 +
    // 0.12 + 0.063 - 0.0243 = 0.3587, and gE/RT is 0.35 * 0.65 times that, about 0.0816.
    p[1][2] = {0.2, -0.4, 0.7, 0.9};
    const Model m = RedlichKister(2, p);
    m.lnGamma(x, lng);
    const double h = 1e-6;
    // Both points keep x1 + x2 = 1, so the difference quotient is the derivative along that line.
    const double up[3] = {0, 0.35 + h, 0.65 - h}, down[3] = {0, 0.35 - h, 0.65 + h};
    EXPECT_NEAR(lng[1] - lng[2], (m.gibbs(up) - m.gibbs(down)) / (2 * h), 1e-9);
}

TEST(ActivityFormulas, RedlichKisterIsThermodynamicallyConsistent) {
    // Only entries with i < j are set below, and gibbs reads no others.
    std::vector<std::vector<RedlichKisterPair>> p(4, std::vector<RedlichKisterPair>(4));
    p[1][2] = {0.5, 0.1, -0.3, 0.05};
    p[1][3] = {-0.8, 0.4, 0.2, 0.0};
    p[2][3] = {1.1, -0.2, 0.0, 0.3};
    ExpectThermodynamicallyConsistent(RedlichKister(3, p), {0, 0.2, 0.3, 0.5});
    ExpectThermodynamicallyConsistent(RedlichKister(3, p), {0, 0.85, 0.1, 0.05});
}
