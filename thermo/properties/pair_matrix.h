#pragma once
// Square pair matrix of the analytic gE models, indices 1..n (row first),
// index 0 unused.
#include <cstdlib>

#include "common/mixturesize.h"

namespace thermo {

constexpr int kMaxGammaComponents = common::kMaxComponents;

// Only the (n+1)^2 entries in use are cleared, which keeps a binary call cheap.
class PairMatrix {
public:
    // n is 0..kMaxGammaComponents; the callers check a mixture's size first,
    // so a larger n (or an index beyond n) is a programming error and ends
    // the program here rather than computing with a smaller matrix.
    explicit PairMatrix(int n = kMaxGammaComponents) : n_(n), stride_(n + 1) {
        if (n < 0 || n > kMaxGammaComponents) std::abort();
        for (int k = 0; k < stride_ * stride_; ++k) a_[k] = 0.0;
    }
    double& operator()(int i, int j) { return a_[i * stride_ + j]; }
    double operator()(int i, int j) const { return a_[i * stride_ + j]; }
    int size() const { return n_; }

private:
    int n_, stride_;
    double a_[(kMaxGammaComponents + 1) * (kMaxGammaComponents + 1)];
};

}  // namespace thermo
