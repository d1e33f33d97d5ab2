#include "pointedit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/numformat.h"
#include "common/units.h"

namespace wbcore {

namespace {

using common::kT0;
using common::kAtm;
constexpr double kTorrPerAtm = 760;

}  // namespace

const char* const kExpFractionRangeText = "Molenbruch nicht im gültigen Bereich (0 <= x <= 1)";

std::string ExpPointProblem(const ExpPointRec& p, int& column) {
    column = -1;
    if (p.T == 0 && p.P == 0 && p.X2L == 0 && p.X2V == 0) return "Punkt ohne Werte (alle Werte 0)";
    const float x[2] = {p.X2L, p.X2V};
    for (int k = 0; k < 2; ++k)
        if (!(x[k] >= 0 && x[k] <= 1)) {
            column = 2 + k;
            return kExpFractionRangeText;
        }
    // Absolute temperature and pressure; 0 stands for a value not measured.
    if (!(p.T >= 0)) {
        column = 0;
        return "Temperatur unter 0 K";
    }
    if (!(p.P >= 0)) {
        column = 1;
        return "negativer Druck";
    }
    return {};
}

double ExpInputToStored(ExpQuantity q, int unit, double typed) {
    switch (q) {
        case ExpQuantity::T:
            return unit == 0 ? typed + kT0 : typed;
        case ExpQuantity::P:
            if (unit == 1) return typed * kAtm;
            if (unit == 2) return typed * kAtm / kTorrPerAtm;
            return typed;
        case ExpQuantity::X:
            return unit == 0 ? 1 - typed : typed;
    }
    return typed;
}

double ExpStoredToInput(ExpQuantity q, int unit, double stored) {
    switch (q) {
        case ExpQuantity::T: {
            const double v = unit == 0 ? stored - kT0 : stored;
            return std::floor(v * 1000 + 0.5) / 1000;
        }
        case ExpQuantity::P:
            if (unit == 1) return static_cast<float>(stored / kAtm);
            if (unit == 2) return static_cast<float>(stored * kTorrPerAtm / kAtm);
            return stored;
        case ExpQuantity::X:
            return unit == 0 ? 1 - stored : stored;
    }
    return stored;
}

void SortExpPoints(WorkbenchState& ws, const std::string& key) {
    const int n = std::min(ws.ExpCount, static_cast<int>(ws.ExpPoints.size()) - 1);
    if (n < 2) return;
    auto field = [&key](const ExpPointRec& p) {
        if (key == "p") return p.P;
        if (key == "xL") return p.X2L;
        return p.T;
    };
    std::stable_sort(
        ws.ExpPoints.begin() + 1, ws.ExpPoints.begin() + 1 + n,
        [&](const ExpPointRec& a, const ExpPointRec& b) { return field(a) < field(b); });
}

void SwapExpComponents(WorkbenchState& ws) {
    const int n = std::min(ws.ExpCount, static_cast<int>(ws.ExpPoints.size()) - 1);
    for (int i = 1; i <= n; ++i) {
        ExpPointRec& p = ws.ExpPoints[static_cast<std::size_t>(i)];
        p.X2L = common::Complement(p.X2L);
        p.X2V = common::Complement(p.X2V);
    }
}

void SortXyPoints(std::vector<CurvePointRec>& points, int count, bool byY) {
    const int n = std::min(count, static_cast<int>(points.size()) - 1);
    if (n < 2) return;
    std::stable_sort(points.begin() + 1, points.begin() + 1 + n,
                     [byY](const CurvePointRec& a, const CurvePointRec& b) {
                         return byY ? a.Y < b.Y : a.X < b.X;
                     });
}

bool ManipulateXyPoints(std::vector<CurvePointRec>& points, int count, int choice, double W,
                        std::string& error) {
    error.clear();
    const int n = std::min(count, static_cast<int>(points.size()) - 1);
    auto result = [&](const CurvePointRec& p, double& r) {
        const double y = p.Y;
        switch (choice) {
            case 0:
                r = std::exp(y);
                break;
            case 1:
                if (!(y > 0)) {
                    error = "Ungültiger Prozeduraufruf oder ungültiges Argument";
                    return false;
                }
                r = std::log(y);
                break;
            case 2:
                r = y * W;
                break;
            case 3:
                r = y + W;
                break;
            case 4:
                if (y == 0) {
                    error = "Division durch Null";
                    return false;
                }
                r = 1 / y;
                break;
            case 5:
                r = 1 - common::DecimalValue(p.X);
                break;
            default:
                r = y;
        }
        // Stored as 32-bit values: a result beyond that range is an overflow.
        if (!std::isfinite(r) || std::fabs(r) > FLT_MAX) {
            error = "Überlauf";
            return false;
        }
        return true;
    };
    double r = 0;
    for (int i = 1; i <= n; ++i)
        if (!result(points[static_cast<std::size_t>(i)], r)) return false;
    for (int i = 1; i <= n; ++i) {
        CurvePointRec& p = points[static_cast<std::size_t>(i)];
        result(p, r);
        (choice == 5 ? p.X : p.Y) = static_cast<float>(r);
    }
    return true;
}

void FillActivePointSet(const std::vector<CurvePointRec>& points, int count,
                           std::vector<CurvePointRec>& buffer) {
    buffer.assign(1, {});
    const int n = std::min(count, static_cast<int>(points.size()) - 1);
    for (int i = 1; i <= n; ++i) {
        const CurvePointRec& p = points[static_cast<std::size_t>(i)];
        if (p.Z == -1) continue;
        buffer.push_back({p.Y, p.X, 0});
    }
    buffer[0].X = static_cast<float>(buffer.size() - 1);
    if (buffer.size() < 2) buffer.resize(2);
}

CoordWindowRec ManualPointRange(const std::vector<CurvePointRec>& buffer) {
    const int m = buffer.empty() ? 0 : static_cast<int>(buffer[0].X);
    double xmin = 1E+37, xmax = -1E+37, ymin = 1E+37, ymax = -1E+37;
    for (int i = 1; i <= m && i < static_cast<int>(buffer.size()); ++i) {
        const CurvePointRec& p = buffer[static_cast<std::size_t>(i)];
        xmin = std::min(xmin, static_cast<double>(p.X));
        xmax = std::max(xmax, static_cast<double>(p.X));
        ymin = std::min(ymin, static_cast<double>(p.Y));
        ymax = std::max(ymax, static_cast<double>(p.Y));
    }
    auto widen = [](double lo, double hi, float& outLo, float& outHi) {
        double a = lo - 0.05 * (hi - lo), b = hi + 0.05 * (hi - lo);
        if (a == b) {
            // One value: a band of 5 % of it, or -1..1 around 0.
            if (lo != 0) {
                a = lo - 0.05 * std::fabs(lo);
                b = lo + 0.05 * std::fabs(lo);
            } else {
                a = -1;
                b = 1;
            }
        }
        outLo = static_cast<float>(a);
        outHi = static_cast<float>(b);
    };
    CoordWindowRec w;
    if (m < 1) return w;
    widen(xmin, xmax, w.XMin, w.XMax);
    widen(ymin, ymax, w.YMin, w.YMax);
    return w;
}

}  // namespace wbcore
