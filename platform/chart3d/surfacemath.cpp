#include "platform/chart3d/surfacemath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace platform::chart3d {

namespace {
constexpr double kDeg = 3.14159265358979323846 / 180;
// The cube rarely shows its full diagonal; a little more fills the area.
constexpr double kFill = 1.2;
}  // namespace

Projection::Projection(const ViewParams& v, double left, double top, double width, double height) {
    cr_ = std::cos(v.Rotation * kDeg);
    sr_ = std::sin(v.Rotation * kDeg);
    ce_ = std::cos(v.Elevation * kDeg);
    se_ = std::sin(v.Elevation * kDeg);
    cl_ = std::cos(v.Roll * kDeg);
    sl_ = std::sin(v.Roll * kDeg);
    // The cube's projection stays inside the area at every angle: its
    // diagonal is sqrt(2 + 2 + (2h)^2) long.
    const double diag = std::sqrt(8 + 4 * kCubeHalfHeight * kCubeHalfHeight);
    s_ = std::min(width, height) / diag * kFill * v.Scale * v.Zoom;
    cx_ = left + width / 2 + v.PanX;
    cy_ = top + height / 2 + v.PanY;
}

Point2 Projection::Map(const Vec3& p) const {
    const double u = p.x * cr_ - p.y * sr_;
    const double v = p.x * sr_ + p.y * cr_;
    const double X = u;
    const double Y = p.z * ce_ + v * se_;
    const double Xr = X * cl_ - Y * sl_;
    const double Yr = X * sl_ + Y * cl_;
    return {cx_ + s_ * Xr, cy_ - s_ * Yr};
}

double Projection::Depth(const Vec3& p) const {
    const double v = p.x * sr_ + p.y * cr_;
    return v * ce_ - p.z * se_;
}

std::vector<int> PainterOrder(const std::vector<double>& depths) {
    std::vector<int> idx(depths.size());
    std::iota(idx.begin(), idx.end(), 0);
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return depths[a] > depths[b]; });
    return idx;
}

int CellContour(double z00, double z10, double z11, double z01, double level,
                std::array<Segment, 2>& out) {
    // Corners counter-clockwise: (0,0), (1,0), (1,1), (0,1).
    const double z[4] = {z00, z10, z11, z01};
    const Point2 c[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    int code = 0;
    for (int k = 0; k < 4; ++k)
        if (z[k] >= level) code |= 1 << k;
    if (code == 0 || code == 15) return 0;
    auto edge = [&](int e) {  // crossing on edge e from corner e to corner e+1
        const int a = e, b = (e + 1) % 4;
        const double d = z[b] - z[a];
        const double t = d != 0 ? (level - z[a]) / d : 0.5;
        return Point2{c[a].x + t * (c[b].x - c[a].x), c[a].y + t * (c[b].y - c[a].y)};
    };
    // Edges crossed: those whose ends lie on different sides.
    int crossed[4], n = 0;
    for (int e = 0; e < 4; ++e) {
        const bool a = (code >> e) & 1, b = (code >> ((e + 1) % 4)) & 1;
        if (a != b) crossed[n++] = e;
    }
    if (n == 2) {
        out[0] = {edge(crossed[0]), edge(crossed[1])};
        return 1;
    }
    // Saddle (two opposite corners above): pair the edges by the cell's mean.
    const double mean = (z00 + z10 + z11 + z01) / 4;
    const bool centreHigh = mean >= level;
    const bool corner0High = code & 1;
    if (centreHigh == corner0High) {
        // Corner 0's region joins the centre: cut off corners 1 and 3.
        out[0] = {edge(0), edge(1)};
        out[1] = {edge(2), edge(3)};
    } else {
        out[0] = {edge(3), edge(0)};
        out[1] = {edge(1), edge(2)};
    }
    return 2;
}

std::vector<double> ContourLevels(double lo, double hi, int n) {
    std::vector<double> v;
    if (n < 1 || !(hi > lo)) return v;
    const double step = (hi - lo) / (n + 1);
    for (int k = 1; k <= n; ++k) v.push_back(lo + k * step);
    return v;
}

std::vector<double> NiceTicks(double lo, double hi, int target) {
    std::vector<double> t;
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi) || target < 1) return t;
    const double raw = (hi - lo) / target;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = mag;
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        step = f * mag;
        if (step >= raw) break;
    }
    // Axis limits are kept in single precision: a tick within a float's
    // rounding of an end is that end.
    const double eps =
        std::max(step * 1e-9, std::numeric_limits<float>::epsilon() *
                                  std::max(std::fabs(lo), std::fabs(hi)));
    const double k0 = std::ceil((lo - eps) / step);
    for (double k = k0; k * step <= hi + eps && t.size() < 1000; k += 1) {
        // Rounded to the step's decimals, so 0.6 is not 0.6000000000000001.
        const double dec = std::pow(10.0, std::max(0.0, -std::floor(std::log10(step)) + 1));
        const double v = std::round(k * step * dec) / dec;
        t.push_back(std::fabs(v) < eps ? 0.0 : v);
    }
    return t;
}

}  // namespace platform::chart3d
