#pragma once
// Square pair matrix of the analytic gE models, indices 1..n (row first),
// index 0 unused.

namespace thermo {

constexpr int kMaxGammaComponents = 10;

// Only the (n+1)^2 entries in use are cleared, which keeps a binary call cheap.
class PairMatrix {
public:
    // n is limited to 0..10; the model routines then refuse a larger mixture.
    explicit PairMatrix(int n = kMaxGammaComponents)
        : n_(n < 0 ? 0 : (n > kMaxGammaComponents ? kMaxGammaComponents : n)), stride_(n_ + 1) {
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
