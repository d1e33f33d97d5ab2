#pragma once
// Geometry of the surface view, without drawing: the projection of the
// diagram cube from the view angles, the hidden-surface order of the grid
// cells, contour lines by marching squares and nice-number axis ticks.
#include <array>
#include <vector>

namespace platform::chart3d {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

struct Point2 {
    double x = 0, y = 0;
};

// View of the cube: angles in degrees, a scale and zoom factor and a shift
// in pixels. Elevation 0 looks horizontally at the xz plane, 90 from above.
struct ViewParams {
    double Elevation = 30, Rotation = -35, Roll = 0;
    double Scale = 1, Zoom = 1;
    double PanX = 0, PanY = 0;
};

// Orthographic projection of the unit cube (-1..1 along x and y, -h..h along
// z) into a rectangle of the paint device. Screen y runs downwards.
class Projection {
public:
    Projection(const ViewParams& view, double left, double top, double width, double height);
    Point2 Map(const Vec3& p) const;
    // Distance from the viewer along the line of sight; larger is farther.
    double Depth(const Vec3& p) const;
    // Unit vector from the cube toward the viewer (Depth falls along it).
    Vec3 ToViewer() const { return {-sr_ * ce_, -cr_ * ce_, se_}; }

private:
    double cr_, sr_, ce_, se_, cl_, sl_, s_, cx_, cy_;
};

// Half height of the cube relative to its half width.
constexpr double kCubeHalfHeight = 0.7;

// Normalised cube coordinate (-1..1) of v within lo..hi.
inline double Normalise(double v, double lo, double hi) {
    return hi > lo ? 2 * (v - lo) / (hi - lo) - 1 : 0;
}

// Indices of items by falling depth: the farthest first (painter's algorithm).
std::vector<int> PainterOrder(const std::vector<double>& depths);

// Contour segments of level within one grid cell whose corner values are
// z00 (x0,y0), z10 (x1,y0), z11 (x1,y1), z01 (x0,y1); the ends are in cell
// coordinates 0..1. The saddle case is resolved by the cell's mean.
struct Segment {
    Point2 a, b;
};
int CellContour(double z00, double z10, double z11, double z01, double level,
                std::array<Segment, 2>& out);

// Levels of n contour lines evenly inside lo..hi (neither end itself).
std::vector<double> ContourLevels(double lo, double hi, int n);

// Tick values of an axis at 1, 2 or 5 times a power of ten, about target
// ticks, all within lo..hi.
std::vector<double> NiceTicks(double lo, double hi, int target = 6);

}  // namespace platform::chart3d
