#pragma once
// Index conventions: per-component arrays run 0..n with element 0 unused,
// square tables (0..n, 0..n), the binary parameter table (1..12, 0..n, 0..n).
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace thermo {

// Grows a per-component array v to 0..n, the new elements value-initialised
// (0 for numbers); a longer v is kept as it is.
template <class T>
void EnsureSize(std::vector<T>& v, int n) {
    if (static_cast<int>(v.size()) < n + 1) v.resize(static_cast<std::size_t>(n) + 1);
}

template <class T>
class Matrix {
public:
    Matrix() = default;
    Matrix(int rows, int cols) { resize(rows, cols); }
    // Bounds (0 To r, 0 To c); contents cleared.
    void resize(int rUpper, int cUpper) {
        rows_ = rUpper + 1;
        cols_ = cUpper + 1;
        data_.assign(static_cast<std::size_t>(rows_) * cols_, T{});
    }
    T& operator()(int i, int j) { return data_[static_cast<std::size_t>(i) * cols_ + j]; }
    const T& operator()(int i, int j) const {
        return data_[static_cast<std::size_t>(i) * cols_ + j];
    }
    int upper1() const { return rows_ - 1; }
    int upper2() const { return cols_ - 1; }
    bool empty() const { return data_.empty(); }
    void fill(const T& v) { data_.assign(data_.size(), v); }

private:
    int rows_ = 0, cols_ = 0;
    std::vector<T> data_;
};

// Par(k, i, j): coefficient slot k = 1..12 of the ordered pair (i, j).
// version() changes with every write access, resize, clear and assignment, so
// that a table derived from the parameters can tell whether it is still
// current; a reference from operator() is for one immediate write only.
class BinaryParamTable {
public:
    BinaryParamTable() = default;
    BinaryParamTable(const BinaryParamTable&) = default;
    BinaryParamTable(BinaryParamTable&& o) noexcept
        : n_(o.n_), version_(o.version_), data_(std::move(o.data_)) {
        ++o.version_;
    }
    BinaryParamTable& operator=(const BinaryParamTable& o) {
        if (this != &o) {
            n_ = o.n_;
            data_ = o.data_;
            bump(o.version_);
        }
        return *this;
    }
    BinaryParamTable& operator=(BinaryParamTable&& o) noexcept {
        if (this != &o) {
            n_ = o.n_;
            data_ = std::move(o.data_);
            bump(o.version_);
            ++o.version_;
        }
        return *this;
    }
    void resize(int n) {
        n_ = n;
        data_.assign(static_cast<std::size_t>(12) * (n + 1) * (n + 1), 0.0);
        ++version_;
    }
    double& operator()(int k, int i, int j) {
        ++version_;
        return data_[index(k, i, j)];
    }
    double operator()(int k, int i, int j) const { return data_[index(k, i, j)]; }
    int upper() const { return n_; }
    void clear() {
        data_.assign(data_.size(), 0.0);
        ++version_;
    }
    bool operator==(const BinaryParamTable& o) const { return n_ == o.n_ && data_ == o.data_; }
    std::uint64_t version() const { return version_; }

private:
    std::size_t index(int k, int i, int j) const {
        return (static_cast<std::size_t>(k - 1) * (n_ + 1) + i) * (n_ + 1) + j;
    }
    // Strictly above every version this object had, whatever it takes over.
    void bump(std::uint64_t other) { version_ = (version_ > other ? version_ : other) + 1; }
    int n_ = -1;
    std::uint64_t version_ = 0;
    std::vector<double> data_;
};

}  // namespace thermo
