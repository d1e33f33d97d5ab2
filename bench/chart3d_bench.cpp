// Drawing of the 3D surface chart: the default 66 x 36 grid, shaded with
// 25 contour lines and the mesh, into a 1200 x 800 picture.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "platform/chart3d/surfacechart.h"
#include "common/numericlocale.h"

namespace {

using namespace platform::chart3d;

SurfaceData Saddle() {
    SurfaceData d;
    d.Nx = 66;
    d.Ny = 36;
    d.X0 = 0;
    d.DX = 1.0 / 65;
    d.Y0 = 20;
    d.DY = 70.0 / 35;
    for (int j = 0; j < d.Ny; ++j)
        for (int i = 0; i < d.Nx; ++i) {
            const double x = d.X0 + i * d.DX, t = d.Y0 + j * d.DY;
            d.Z.push_back(static_cast<float>(10 * std::exp(0.04 * t) * (1 + 0.8 * x * (1 - x))));
        }
    return d;
}

AxisStyle Axis(double lo, double hi, const QString& title) {
    AxisStyle a;
    a.Min = lo;
    a.Max = hi;
    a.Title = title;
    return a;
}

void Draw(benchmark::State& state, bool contours, bool zones) {
    ChartStyle s;
    s.X = Axis(0, 1, QStringLiteral("Molenbruch x2(L)"));
    s.Y = Axis(20, 90, QStringLiteral("t/°C"));
    s.Z = Axis(-kNoZLimit, kNoZLimit, QStringLiteral("p /kPa"));
    s.Contoured = contours;
    s.Zoned = zones;
    s.Header.Text = QStringLiteral("p = Fu(x2(L), T), Ethanol(1) - Wasser(2)");
    const SurfaceData d = Saddle();
    QImage img(1200, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&img);
        Render(p, QRectF(0, 0, 1200, 800), s, d);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_Chart3D_ShadedWithContours(benchmark::State& state) { Draw(state, true, false); }
void BM_Chart3D_ZonesAndContours(benchmark::State& state) { Draw(state, true, true); }
BENCHMARK(BM_Chart3D_ShadedWithContours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart3D_ZonesAndContours)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    common::ResetNumericLocale();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
