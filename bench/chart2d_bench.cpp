// Rendering a full 2D diagram: 24 curves of 600 points, axes with titles and
// grid, legend, 24 curve tags and two mark texts, into a 1200 x 800 image.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "platform/chart2d/chart2d.h"
#include "common/numericlocale.h"

namespace {

chart2d::ChartModel Diagram() {
    chart2d::ChartModel m;
    m.layout.canvas = QSizeF(1200, 800);
    m.layout.chartArea = QRectF(5, 16, 960, 720);
    m.header.text = "Isobares Phasendiagramm T - x  ( L: NRTL, V: Idealgas )";
    m.header.font = QFont("Arial", 11);
    m.header.pos = QPointF(250, 5);
    m.footer.text = "(1) Ethanol                    (2) Wasser";
    m.footer.font = QFont("Arial", 10);
    m.footer.pos = QPointF(30, 715);
    m.x.min = 0;
    m.x.max = 1;
    m.y.min = 340;
    m.y.max = 380;
    m.x.title = "Molenbruch x";
    m.y.title = "T/K";
    m.y.titleVertical = true;
    for (chart2d::Axis* a : {&m.x, &m.y}) {
        a->titleFont = a->numberFont = QFont("Arial", 10);
        a->gridPattern = chart2d::LinePattern::Dot;
    }
    m.legend.visible = true;
    m.legend.font = QFont("Arial", 8);
    m.legend.pos = QPointF(950, 360);
    m.groups[0].series.resize(24);
    for (int s = 0; s < 24; ++s) {
        chart2d::Series& ser = m.groups[0].series[static_cast<size_t>(s)];
        ser.style.lineColor = QColor::fromHsv(s * 15, 255, 160);
        ser.legend = QString(" LV%1 kPa ").arg(50 + 5 * s);
        for (int i = 0; i < 600; ++i) {
            const double x = i / 599.0;
            ser.points.emplace_back(x, 345 + s + 20 * x * x + 3 * std::sin(6 * x + s));
        }
        chart2d::Label l;
        l.text = "LV";
        l.visible = true;
        l.toPoint = true;
        l.series = s;
        l.point = 100 + 20 * s;
        l.offset = 10;
        l.font = QFont("Arial", 9);
        l.background = Qt::white;
        m.labels.push_back(l);
    }
    for (double y : {360.0, 370.0}) {
        chart2d::Label l;
        l.text = "Tcr (1)";
        l.visible = true;
        l.coordinate = QPointF(0.15, y);
        l.offset = 3;
        l.font = QFont("Arial", 9, QFont::Bold, true);
        m.labels.push_back(l);
    }
    return m;
}

void App() {
    static int argc = 1;
    static char name[] = "chart2d_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    common::ResetNumericLocale();
}

void BM_RenderDiagram1200x800(benchmark::State& state) {
    App();
    const chart2d::ChartModel m = Diagram();
    QImage img(1200, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        chart2d::render(m, p, QRectF(0, 0, 1200, 800));
        p.end();
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_RenderDiagram1200x800)->Unit(benchmark::kMillisecond);

// The same diagram as a landscape A4 page of a PDF at the writer's 1200 dpi.
void BM_RenderDiagramPdf(benchmark::State& state) {
    App();
    const chart2d::ChartModel m = Diagram();
    for (auto _ : state) {
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&sink);
        pdf.setPageOrientation(QPageLayout::Landscape);
        QPainter p(&pdf);
        chart2d::render(m, p, QRectF(0, 0, pdf.width(), pdf.width() * 800.0 / 1200.0));
        p.end();
        benchmark::DoNotOptimize(sink.data().size());
    }
}
BENCHMARK(BM_RenderDiagramPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
