// The linear solves of the two column methods, alone: the block-tridiagonal
// solve of the simultaneous correction against the whole system written out
// densely and multiplied by known corrections, and the relaxation's
// tridiagonal solve against a system with a known solution.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "batchsim/batchcore.h"

namespace {

using batchsim::BatchContext;

struct Blocks {
    int N, n, m;
    batchsim::PositionArray V{}, E{};
    batchsim::CompositionStore v;
    std::vector<std::vector<double>> dense;  // (N m) x (N m), rows and columns from 0
    std::vector<std::vector<std::vector<double>>> diagonal;  // B_j(r, c) from 0

    Blocks(int positions, int components, std::mt19937_64& rng)
        : N(positions), n(components), m(2 * components + 1) {
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        dense.assign(static_cast<std::size_t>(N * m), std::vector<double>(N * m, 0.0));
        diagonal.assign(static_cast<std::size_t>(N + 1),
                        std::vector<std::vector<double>>(m, std::vector<double>(m, 0.0)));
        for (int j = 1; j <= N; ++j) {
            V[j] = 2.0 + u(rng);
            E[j] = 0.75 + 0.25 * u(rng);
            for (int i = 1; i <= n; ++i) v.PC(j, i) = 1.5 + u(rng);
        }
        const auto at = [this](int j, int r) {
            return static_cast<std::size_t>((j - 1) * m + r - 1);
        };
        for (int j = 1; j <= N; ++j) {
            // Diagonal blocks that are far from singular.
            for (int r = 1; r <= m; ++r)
                for (int c = 1; c <= m; ++c) {
                    const double b = u(rng) + (r == c ? 2.0 * m : 0.0);
                    diagonal[j][r - 1][c - 1] = b;
                    dense[at(j, r)][at(j, c)] = b;
                }
            // Below: the component balances take the vapour from the position
            // below, the equilibrium rows its share (1 - E) V(j) v(j-1, i) / V(j-1),
            // and the vapour-flow row (not at the head) its total.
            if (j > 1) {
                const double Vb = V[j - 1];
                for (int i = 1; i <= n; ++i) {
                    dense[at(j, i)][at(j - 1, n + 1 + i)] = -1.0;
                    for (int c = 1; c <= n; ++c)
                        dense[at(j, n + i)][at(j - 1, n + 1 + c)] =
                            (1.0 - E[j]) * V[j] *
                            ((i == c ? 1.0 / Vb : 0.0) - v.PC(j - 1, i) / (Vb * Vb));
                }
                if (j < N)
                    for (int c = 1; c <= n; ++c) dense[at(j, m)][at(j - 1, n + 1 + c)] = -1.0;
            }
            // Above: the component balances take the liquid from the position above.
            if (j < N)
                for (int i = 1; i <= n; ++i) dense[at(j, i)][at(j + 1, i)] = -1.0;
        }
    }
};

TEST(NewtonBlocks, SolvesTheColumnSystem) {
    struct Case {
        int positions, components;
    };
    const Case cases[] = {{1, 1}, {2, 1}, {3, 2}, {6, 3}, {12, 10}};
    std::mt19937_64 rng(17);
    for (const Case& c : cases) {
        Blocks s(c.positions, c.components, rng);
        auto ctx = std::make_unique<BatchContext>();
        auto& w = ctx->cw.sumr;
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        std::vector<double> x(static_cast<std::size_t>(s.N * s.m));
        for (double& value : x) value = u(rng);
        for (int j = 1; j <= s.N; ++j)
            for (int r = 1; r <= s.m; ++r) {
                const std::size_t row = static_cast<std::size_t>((j - 1) * s.m + r - 1);
                double sum = 0.0;
                for (std::size_t k = 0; k < x.size(); ++k) sum += s.dense[row][k] * x[k];
                w.StageResidual[j][r] = sum;
                for (int q = 1; q <= s.m; ++q)
                    w.StageDerivativeBlock[j][r][q] = s.diagonal[j][r - 1][q - 1];
            }
        ASSERT_TRUE(batchsim::SolveNewtonBlocks(*ctx, s.N, s.n, s.V, s.E, s.v, w))
            << c.positions << " positions, " << c.components << " components";
        for (int j = 1; j <= s.N; ++j)
            for (int r = 1; r <= s.m; ++r)
                EXPECT_NEAR(w.StageResidual[j][r],
                            x[static_cast<std::size_t>((j - 1) * s.m + r - 1)], 1e-12)
                    << c.positions << " positions, " << c.components << " components, position "
                    << j << ", unknown " << r;
    }
}

TEST(NewtonBlocks, SingularBlockIsReported) {
    std::mt19937_64 rng(5);
    Blocks s(3, 2, rng);
    auto ctx = std::make_unique<BatchContext>();
    auto& w = ctx->cw.sumr;
    for (int j = 1; j <= s.N; ++j)
        for (int r = 1; r <= s.m; ++r) {
            w.StageResidual[j][r] = 1.0;
            for (int q = 1; q <= s.m; ++q)
                w.StageDerivativeBlock[j][r][q] = j == 1 ? 0.0 : s.diagonal[j][r - 1][q - 1];
        }
    EXPECT_FALSE(batchsim::SolveNewtonBlocks(*ctx, s.N, s.n, s.V, s.E, s.v, w));
}

TEST(Tridiagonal, SolvesAndReportsAZeroPivot) {
    // 2 x1 - x2 = 1, -x(k-1) + 2 x(k) - x(k+1) = 0, -x(N-1) + 2 x(N) = 1:
    // x = 1 at every position, for any N.
    for (const int N : {1, 2, 5, 102}) {
        batchsim::RelaxWork::Column a{}, b{}, c{}, d{}, x{};
        for (int k = 1; k <= N; ++k) {
            a[k] = k > 1 ? -1.0 : 0.0;
            b[k] = 2.0;
            c[k] = k < N ? -1.0 : 0.0;
            d[k] = (k == 1 ? 1.0 : 0.0) + (k == N ? 1.0 : 0.0);
        }
        ASSERT_TRUE(batchsim::SolveTridiagonal(N, a, b, c, d, x)) << N;
        for (int k = 1; k <= N; ++k) EXPECT_NEAR(x[k], 1.0, 1e-12) << N << ", position " << k;
    }
    // x1 + x2 = 1, x1 + x2 + x3 = 1, x2 + x3 = 1: the second pivot is zero.
    batchsim::RelaxWork::Column a{}, b{}, c{}, d{}, x{};
    for (int k = 1; k <= 3; ++k) {
        a[k] = b[k] = c[k] = d[k] = 1.0;
    }
    EXPECT_FALSE(batchsim::SolveTridiagonal(3, a, b, c, d, x));
}

}  // namespace
