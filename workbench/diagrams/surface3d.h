#pragma once
// Grid of a 3D diagram surface: one of the eight kinds (bubble pressure,
// bubble temperature, vapour composition isothermal or isobaric, gE, gM, hE,
// T*sE) over the liquid composition x2 (x axis) and temperature or pressure
// (y axis). Plain C++ on the engine; the 3D window shows what comes back.
#include <vector>

#include "wbcore/workbench_state.h"

namespace wbdiag {

using wbcore::WorkbenchState;

// Value of a grid point that could not be computed; the surface leaves it out.
constexpr float kSurfaceHole = -99999.0f;

// Limits of the three axes of a 3D diagram: x the liquid's x2, y the
// temperature or pressure, z the quantity shown.
struct SurfaceLimits {
    float XMin = 0, XMax = 0, YMin = 0, YMax = 0, ZMin = 0, ZMax = 0;
};

// Grid values (i, j), i = 1 .. IXDim + 1 along x, j = 1 .. IYDim + 1 along y.
struct SurfaceGrid {
    int IXDim = 0, IYDim = 0;
    std::vector<float> Values;  // x runs fastest

    void resize(int ix, int iy) {
        IXDim = ix > 0 ? ix : 0;
        IYDim = iy > 0 ? iy : 0;
        Values.assign(static_cast<std::size_t>(IXDim + 1) * (IYDim + 1), 0.0f);
    }
    int Columns() const { return IXDim + 1; }
    int Rows() const { return IYDim + 1; }
    float& operator()(int i, int j) {
        return Values[static_cast<std::size_t>(j - 1) * (IXDim + 1) + (i - 1)];
    }
    float operator()(int i, int j) const {
        return Values[static_cast<std::size_t>(j - 1) * (IXDim + 1) + (i - 1)];
    }
};

// Axis values of the grid in single precision, as the window and the
// calculation both step them.
float GridX(const SurfaceLimits& lim, int IXDim, int i);
float GridY(const SurfaceLimits& lim, int IYDim, int j);

// Mole fraction x2 of the axis value x (a mass fraction with CompositionBasis 1).
double AxisToMoleX2(const WorkbenchState& ws, double x);
// Mole fraction y2 as shown on an axis (a mass fraction with CompositionBasis 1).
double MoleToAxisX2(const WorkbenchState& ws, double y2);

// Computes the grid of kind NoDia3 (Diagram3DType 0..7) over the x and y
// limits of lim; any other kind leaves zeros. Points whose calculation fails
// are kSurfaceHole. Kinds 4 to 7 are clipped to lim's z limits unless a
// limit is the no-limit value kNoZLimit (or its negative).
void Calc_3DArray(WorkbenchState& ws, int NoDia3, const SurfaceLimits& lim, int IXDim, int IYDim,
                  SurfaceGrid& ResFeld);

}  // namespace wbdiag
