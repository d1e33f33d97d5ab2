// The plot surface off screen: spacings, mapping, hit tests, batching, zoom
// and the rendered picture.
#include "platform/chart2d/chart2d.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <cmath>

#include "common/numericlocale.h"
#include "platform/chart2d/chartview.h"
#include "platform/chart2d/serialize.h"
#include "platform/testsupport/offscreenscreen.h"
#include "platform/testsupport/probe.h"

namespace {

// Off screen unless a platform is set, as on a machine without a display,
// on a screen of the same size at every scale factor.
QApplication* NewApp() {
    // QApplication keeps references to argc and argv for its whole life, so the object that holds
    // them is static and is built before it.
    static platform::OffscreenTestScreen screen("chart2d_test");
    auto* app = new QApplication(screen.argc(), screen.argv());
    // This stands after the constructor because on Unix QApplication adopts the locale of the
    // environment, whose decimal separator can be a comma.
    common::ResetNumericLocale();
    return app;
}

// The application is built at most once, on the first call, and is never deleted. If one existed
// before that, the static pointer stays null and the existing instance is returned each time.
// Tests that measure text, render or open a widget call this first, since fonts and widgets need a
// living QApplication.
QApplication& App() {
    static QApplication* app = QApplication::instance() ? nullptr : NewApp();
    return app ? *app : *static_cast<QApplication*>(QApplication::instance());
}

// Shared starting point of most tests, whose expected numbers depend on it: a linear x axis of
// 0..1, a linear y axis of 300..400 and three series without points in group 0. The chart area
// ends at x = 645 and y = 556, which leaves a strip of the 800 by 600 canvas outside it.
chart2d::ChartModel Model() {
    chart2d::ChartModel m;
    m.layout.canvas = QSizeF(800, 600);
    m.layout.chartArea = QRectF(5, 16, 640, 540);
    m.x.min = 0;
    m.x.max = 1;
    m.y.min = 300;
    m.y.max = 400;
    m.x.title = "x";
    m.y.title = "T/K";
    m.y.titleVertical = true;
    m.groups[0].series.resize(3);
    return m;
}

}  // namespace

TEST(Chart2D, NiceStepsAreOneTwoFiveTimesAPowerOfTen) {
    struct Case {
        double span;
        int count;
        double step;
    };
    // A quotient of span and count that is not itself 1, 2 or 5 times a power of ten goes up to
    // the next such step: 100 / 4 = 25 gives 50, not 20. A negative span counts by its size, so -1
    // over 5 gives 0.2 as well. The tolerance is relative because the steps run from 0.0005 to 50.
    for (const Case c : {Case{1, 5, 0.2}, Case{1, 10, 0.1}, Case{100, 5, 20}, Case{100, 4, 50},
                         Case{0.003, 6, 0.0005}, Case{7, 7, 1}, Case{250, 5, 50}, Case{-1, 5, 0.2}})
        EXPECT_NEAR(chart2d::NiceStep(c.span, c.count), c.step, c.step * 1e-9)
            << c.span << " " << c.count;
    EXPECT_EQ(chart2d::NiceStep(0, 5), 1.0);  // degenerate spans still give a step
}

TEST(Chart2D, DataPixelMappingRoundTripsLinearAndLog) {
    App();
    chart2d::ChartModel m = Model();
    const QRectF pr = chart2d::PlotRect(m);
    // The checks below say little about a plot squeezed to nothing, so the test stops unless more
    // than 400 of the chart area's 640 units are left for the plot.
    ASSERT_GT(pr.width(), 400);
    // Corners of the axis ranges are the plot's corners.
    EXPECT_NEAR(chart2d::DataToPixel(m, {0, 300}).x(), pr.left(), 1e-9);
    // Pixel y grows downwards while data y grows upwards, so the minimum 300 belongs to the bottom
    // edge and the maximum 400 to the top.
    EXPECT_NEAR(chart2d::DataToPixel(m, {0, 300}).y(), pr.bottom(), 1e-9);
    EXPECT_NEAR(chart2d::DataToPixel(m, {1, 400}).y(), pr.top(), 1e-9);
    const QPointF d(0.37, 351.5);
    const QPointF back = chart2d::PixelToData(m, chart2d::DataToPixel(m, d));
    // The allowed error follows the size of the values: x lies within 0..1, y is in the hundreds.
    // Both need the mapping to keep fractions of a pixel.
    EXPECT_NEAR(back.x(), d.x(), 1e-12);
    EXPECT_NEAR(back.y(), d.y(), 1e-9);
    m.y.logarithmic = true;
    m.y.min = 1;
    m.y.max = 1000;
    // 10 and 100 split a three-decade axis in thirds.
    EXPECT_NEAR(chart2d::DataToPixel(m, {0, 10}).y(), pr.bottom() - pr.height() / 3, 1e-6);
    // 42 is no decade: log10(42) is about 1.623, so it lies at about 0.541 of the height. Coming
    // back to 42 shows that the inverse mapping raises to a power instead of interpolating
    // linearly.
    EXPECT_NEAR(chart2d::PixelToData(m, chart2d::DataToPixel(m, {0, 42})).y(), 42, 1e-9);
}

TEST(Chart2D, NearestPointSkipsHiddenSeriesAndMissingPoints) {
    App();
    chart2d::ChartModel m = Model();
    // Only series 0 may be hit: series 1 has nothing but a missing value at the same x, and series
    // 2 has its point close by but is hidden.
    m.groups[0].series[0].points = {{0.1, 310}, {0.5, 350}};
    m.groups[0].series[1].points = {{0.5, chart2d::kMissing}};
    m.groups[0].series[2].points = {{0.5, 351}};
    m.groups[0].series[2].visible = false;
    const QPointF at = chart2d::DataToPixel(m, {0.5, 350.5});
    chart2d::Hit h = chart2d::NearestPoint(m, 0, at);
    EXPECT_EQ(h.series, 0);
    EXPECT_EQ(h.point, 1);
    // The distance is in pixels, not in data units. Both positions have x = 0.5, so only the
    // vertical part remains: half a unit out of 100, or 1/200 of the plot height.
    EXPECT_NEAR(h.distance, std::fabs(chart2d::DataToPixel(m, {0.5, 350}).y() - at.y()), 1e-9);
    EXPECT_EQ(chart2d::NearestPoint(m, 1, at).series, -1);  // empty group
    EXPECT_EQ(chart2d::RegionAt(m, at), chart2d::Region::Plot);
    EXPECT_EQ(chart2d::RegionAt(m, {790, 590}), chart2d::Region::None);
}

TEST(Chart2D, NestedUpdatesRepaintOnce) {
    App();
    chart2d::ChartView v;
    // Building the view may already have requested repaints, so the checks compare with this count
    // instead of with zero.
    const int before = platform::TestProbe::RepaintRequests(v);
    v.beginUpdate();
    v.edit().x.max = 2;
    v.beginUpdate();
    v.edit().y.max = 5;
    v.endUpdate();
    // The first end only takes the depth from 2 to 1, so both edits are still held back. The
    // second end reaches 0 and asks for a single repaint covering both.
    EXPECT_EQ(platform::TestProbe::RepaintRequests(v), before);
    v.endUpdate();
    EXPECT_EQ(platform::TestProbe::RepaintRequests(v), before + 1);
    v.endUpdate();  // an unmatched end does nothing
    EXPECT_EQ(platform::TestProbe::RepaintRequests(v), before + 1);
    // The depth has to stop at 0. At -1 the next beginUpdate would only bring it back to 0, and
    // batching would no longer match its pairs.
    EXPECT_EQ(platform::TestProbe::UpdateDepth(v), 0);
}

TEST(Chart2D, ArmedZoomAppliesTheRectangleAndEscCancels) {
    App();
    chart2d::ChartView v;
    v.resize(800, 600);
    chart2d::ChartModel m = Model();
    v.setModel(m);
    v.show();
    QRectF applied;
    int cancelled = 0;
    QObject::connect(&v, &chart2d::ChartView::zoomApplied, [&](QRectF r) { applied = r; });
    QObject::connect(&v, &chart2d::ChartView::zoomCancelled, [&] { ++cancelled; });
    // The corners are the upper left (0.2, 380) and the lower right (0.6, 320) of the later zoom.
    // They are mapped through the view's own model, because the mouse events below are in the
    // view's coordinates. toPoint rounds to whole pixels, which is why the zoomed ranges are later
    // compared with a tolerance.
    const QPoint a = chart2d::DataToPixel(v.model(), {0.2, 380}).toPoint();
    const QPoint b = chart2d::DataToPixel(v.model(), {0.6, 320}).toPoint();

    // Without arming nothing zooms.
    QTest::mousePress(&v, Qt::LeftButton, {}, a);
    QTest::mouseMove(&v, b);
    QTest::mouseRelease(&v, Qt::LeftButton, {}, b);
    EXPECT_EQ(v.model().x.max, 1.0);

    // Esc during the drag.
    v.armZoom();
    QTest::mousePress(&v, Qt::LeftButton, {}, a);
    QTest::mouseMove(&v, b);
    // The button is still down here. Esc has to disarm the view and report the cancellation at
    // once, and the release that follows must neither zoom nor count as a second cancellation.
    QTest::keyClick(&v, Qt::Key_Escape);
    EXPECT_FALSE(v.zoomArmed());
    EXPECT_EQ(cancelled, 1);
    QTest::mouseRelease(&v, Qt::LeftButton, {}, b);
    EXPECT_EQ(v.model().x.max, 1.0);

    // A click while armed is not a zoom.
    v.armZoom();
    // Press and release at one spot span no rectangle. Taking them as a zoom would collapse both
    // axes to an empty range, so this ends as a cancellation and raises the count to 2.
    QTest::mouseClick(&v, Qt::LeftButton, {}, a);
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(v.model().x.min, 0.0);

    v.armZoom();
    QTest::mousePress(&v, Qt::LeftButton, {}, a);
    QTest::mouseMove(&v, b);
    QTest::mouseRelease(&v, Qt::LeftButton, {}, b);
    EXPECT_FALSE(v.zoomArmed());
    // Rounding moves a corner by at most half a pixel. On a plot more than 400 wide that is under
    // 0.00125 in x, well within 0.005.
    EXPECT_NEAR(v.model().x.min, 0.2, 0.005);
    EXPECT_NEAR(v.model().x.max, 0.6, 0.005);
    EXPECT_NEAR(v.model().y.min, 320, 0.5);
    EXPECT_NEAR(v.model().y.max, 380, 0.5);
    // The signal carries the range in data units, with exactly the numbers that went into the
    // model. There bottom is the larger y value, unlike on screen, where y.max is at the top.
    EXPECT_EQ(applied.left(), v.model().x.min);
    EXPECT_EQ(applied.bottom(), v.model().y.max);
}

// A red diagonal line reaches the pixels its data map to; a hidden series and
// the scaled render into a larger target too.
TEST(Chart2D, RenderedCurveLiesWhereItsDataMap) {
    App();
    chart2d::ChartModel m = Model();
    m.x.gridPattern = chart2d::LinePattern::Dot;
    m.y.gridPattern = chart2d::LinePattern::Dot;
    // The two curves are the diagonals of the plot: red follows y = 300 + 100x, and the hidden
    // blue one follows y = 400 - 100x. The loop below uses these formulas.
    m.groups[0].series[0].points = {{0, 300}, {1, 400}};
    m.groups[0].series[0].style.lineColor = QColor(255, 0, 0);
    m.groups[0].series[0].style.lineWidth = 2;
    m.groups[0].series[1].points = {{0, 400}, {1, 300}};
    m.groups[0].series[1].style.lineColor = QColor(0, 0, 255);
    m.groups[0].series[1].visible = false;
    m.y2.visible = true;  // a second axis narrows the plot from the right
    m.y2.min = 0;
    m.y2.max = 50;
    m.y2.title = "p/kPa";
    EXPECT_LT(chart2d::PlotRect(m).right(), chart2d::PlotRect(Model()).right() - 20);
    for (double scale : {1.0, 1.5}) {
        QImage img((m.layout.canvas * scale).toSize(), QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it needs a fill before anything is drawn or
        // compared.
        img.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter p(&img);
            chart2d::render(m, p, QRectF(QPointF(0, 0), m.layout.canvas * scale));
        }
        // Searches the 5 by 5 pixels around the scaled position for the wanted colour, with each
        // channel less than 40 off, so that rounding and smoothed line edges do not matter. At
        // scale 1.5 the canvas position (100, 200) is looked for around (150, 300).
        auto near = [&](QPointF px, QRgb want) {
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy) {
                    const QColor c =
                        img.pixelColor(int(px.x() * scale) + dx, int(px.y() * scale) + dy);
                    if (qAbs(c.red() - qRed(want)) < 40 && qAbs(c.green() - qGreen(want)) < 40 &&
                        qAbs(c.blue() - qBlue(want)) < 40)
                        return true;
                }
            return false;
        };
        for (double x : {0.1, 0.3, 0.5, 0.9}) {
            EXPECT_TRUE(near(chart2d::DataToPixel(m, {x, 300 + 100 * x}), qRgb(255, 0, 0)))
                << x << " " << scale;
            EXPECT_FALSE(near(chart2d::DataToPixel(m, {x, 400 - 100 * x}), qRgb(0, 0, 255)));
        }
    }
}

// The tag of a data point is drawn where the point lies in the plot (also
// on its frame), and not at all for a point outside it: nothing beside the
// frame. A text at a coordinate is drawn wherever it is placed.
TEST(Chart2D, TagsOfPointsOutsideThePlotAreNotDrawn) {
    App();
    const auto picture = [](const chart2d::ChartModel& m) {
        QImage img(m.layout.canvas.toSize(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        chart2d::render(m, p, QRectF(QPointF(0, 0), m.layout.canvas));
        return img;
    };
    chart2d::ChartModel bare = Model();
    // In order: a point inside, one on the left frame at x = 0, one right of the axis end (1.1 >
    // 1) and one above it (405 > 400). The point numbers in the cases are indices into this list.
    bare.groups[0].series[0].points = {{0.5, 350}, {0, 320}, {1.1, 350}, {0.5, 405}};
    bare.labels.resize(1);
    const struct Case {
        int point;
        bool drawn;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        chart2d::ChartModel m = bare;
        chart2d::Label& l = m.labels[0];
        l.text = QStringLiteral("LV");
        l.visible = l.toPoint = true;
        l.point = c.point;
        // Both pictures hold the same curve and axes, so a difference can only come from the
        // label.
        EXPECT_EQ(picture(m) != picture(bare), c.drawn) << c.point;
    }
    chart2d::ChartModel m = bare;
    m.labels[0].text = QStringLiteral("Text");
    m.labels[0].visible = true;
    // This is the same position as point 2 above, whose tag is left out. Here toPoint is not set,
    // so the label stands by its own coordinate and is drawn.
    m.labels[0].coordinate = QPointF(1.1, 350);
    EXPECT_NE(picture(m), picture(bare));
}

// The text form keeps everything; a damaged text changes nothing.
TEST(Chart2D, TextFormRoundTripsAndRefusesDamage) {
    App();
    chart2d::ChartModel m = Model();
    // The values are picked to strain the text form: a missing point, a non-ASCII legend, a
    // carriage return inside a text, groups of unequal size and a label with its own rotation and
    // anchor.
    m.groups[0].series[0].points = {{0.1, 310.5}, {0.2, chart2d::kMissing}};
    m.groups[0].series[0].legend = QString::fromUtf8("Löslichkeit");
    m.groups[0].series[1].style.symbol = chart2d::Symbol::OpenTriangleDown;
    m.groups[1].series.resize(2);
    m.groups[1].series[1].points = {{0.5, 330}};
    m.header.text = "Kopf\rzweite Zeile";
    m.legend.visible = true;
    m.y.logarithmic = true;
    m.y.min = 1;
    m.x.number = {false, 0.25};
    chart2d::Label l;
    l.text = "Tcr (1)";
    l.rotation = 90;
    l.anchor = chart2d::Anchor::East;
    m.labels.push_back(l);
    const QByteArray text = chart2d::ToText(m);
    chart2d::ChartModel back;
    // A canvas size unlike the model's shows that reading keeps the receiver's own. The texts
    // still match below, so the canvas size is not part of the text.
    back.layout.canvas = QSizeF(123, 45);
    QString error;
    ASSERT_TRUE(chart2d::FromText(text, back, error)) << error.toStdString();
    EXPECT_EQ(chart2d::ToText(back), text);
    EXPECT_EQ(back.layout.canvas, QSizeF(123, 45));
    // The comparison is exact because a missing point is recognised by this very value; a rounded
    // one would turn into an ordinary point.
    EXPECT_EQ(back.groups[0].series[0].points[1].y(), chart2d::kMissing);

    struct Damage {
        const char* from;
        const char* to;
    };
    // Each case breaks one rule: a foreign format, another version, a number in place of a
    // boolean, a symbol number that is not accepted, a misspelt key, and a range with its minimum
    // 2 above the x maximum 1.
    for (const Damage d :
         {Damage{"\"format\": \"ostrel-chart2d\"", "\"format\": \"other\""},
          Damage{"\"version\": 1", "\"version\": 2"}, Damage{"\"plotBox\": true", "\"plotBox\": 1"},
          Damage{"\"symbol\": 15", "\"symbol\": 16"}, Damage{"\"legend\": {", "\"legende\": {"},
          Damage{"\"min\": 0,", "\"min\": 2,"}}) {
        QByteArray bad = text;
        // If the wording of the text ever changes, replace would find nothing and the case would
        // test an undamaged text. This stops the test with the pattern that no longer fits.
        ASSERT_TRUE(bad.contains(d.from)) << d.from;
        bad.replace(d.from, d.to);
        chart2d::ChartModel kept = Model();
        EXPECT_FALSE(chart2d::FromText(bad, kept, error)) << d.to;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(chart2d::ToText(kept), chart2d::ToText(Model())) << d.to;
    }
    chart2d::ChartModel kept = Model();
    EXPECT_FALSE(chart2d::FromText(text.left(text.size() / 2), kept, error));
}

// Texts keep their size relative to the chart on devices of any resolution:
// the screen, a PDF at the writer's default 1200 dpi, a printer, SVG at 72 dpi.
TEST(Chart2D, TextsKeepTheirSizeOnDevicesOfAnyResolution) {
    App();
    chart2d::ChartModel m;
    m.layout.canvas = QSizeF(640, 480);
    m.layout.chartArea = QRectF(5, 16, 600, 440);
    // With both axes and the plot box off and no points set, the header is the ink that inkBox
    // finds.
    m.x.visible = m.y.visible = false;
    m.layout.plotBox = false;
    m.header.text = "Isobares";
    m.header.font = QFont("DejaVu Sans", 20);
    m.header.pos = QPointF(200, 40);
    {
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&sink);
        EXPECT_EQ(pdf.resolution(), 1200);  // the resolution the case below stands for
    }
    // Ink box of the header as fractions of the picture.
    auto inkBox = [&](int dpi, double scale) {
        const QSize size = (m.layout.canvas * scale).toSize();
        QImage img(size, QImage::Format_RGB32);
        // QImage stores its resolution in dots per metre, and an inch is 0.0254 m: 72 dpi becomes
        // 2835 and 1200 dpi becomes 47244.
        const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            chart2d::render(m, p, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        // The box starts inside out, so the first dark pixel sets all four sides. Without any dark
        // pixel the height comes out as -1, which the check on canvas.height() below catches.
        int x0 = size.width(), y0 = size.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        return QRectF(double(x0) / size.width(), double(y0) / size.height(),
                      double(x1 - x0 + 1) / size.width(), double(y1 - y0 + 1) / size.height());
    };
    // The reference uses the resolution a plain QImage has on this machine, at the canvas's own
    // size.
    const QRectF canvas = inkBox(QImage(1, 1, QImage::Format_RGB32).logicalDpiY(), 1);
    ASSERT_GT(canvas.height(), 0.02);
    const QRectF header = chart2d::TextRect(m.header);
    EXPECT_GE(canvas.top(), header.top() / 480 - 0.01);
    EXPECT_LE(canvas.bottom(), header.bottom() / 480 + 0.01);
    struct Device {
        int dpi;
        double scale;
    };
    // A font sized in points grows with the device resolution: 20 pt are 20 pixels at 72 dpi but
    // about 333 at 1200 dpi. The renderer has to cancel this, so that the ink takes up the same
    // share of each picture.
    for (const Device d : {Device{1200, 2.0}, Device{600, 1.5}, Device{72, 1.0}}) {
        const QRectF ink = inkBox(d.dpi, d.scale);
        EXPECT_NEAR(ink.height() / canvas.height(), 1, 0.15) << d.dpi << " dpi";
        EXPECT_NEAR(ink.width() / canvas.width(), 1, 0.15) << d.dpi << " dpi";
        EXPECT_NEAR(ink.top(), canvas.top(), 0.01) << d.dpi << " dpi";
    }
}

// A logarithmic axis within one decade (350..375 K) still has numbers and a
// grid; one over several decades keeps its decades.
TEST(Chart2D, LogarithmicAxisWithinOneDecadeHasNumbersAndGrid) {
    App();
    struct Case {
        double min, max;
    };
    for (const Case c : {Case{350, 375}, Case{150, 900}, Case{1, 1000}}) {
        chart2d::ChartModel m = Model();
        m.y.min = c.min;
        m.y.max = c.max;
        m.y.logarithmic = true;
        // Without a title, the dark pixels left of the axis can only be numbers.
        m.y.title.clear();
        m.y.gridPattern = chart2d::LinePattern::Solid;
        m.y.gridColor = QColor(255, 0, 0);
        // The grid is sampled along the centre column, where a vertical grid line could cover the
        // horizontal ones.
        m.x.gridPattern = chart2d::LinePattern::None;
        QImage img(m.layout.canvas.toSize(), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            chart2d::render(m, p, QRectF(QPointF(0, 0), m.layout.canvas));
        }
        const QRect pr = chart2d::PlotRect(m).toAlignedRect();
        // Rows of the plot crossed by a red grid line, and dark pixels of
        // numbers left of the axis.
        int gridRows = 0, ink = 0;
        // Two rows at either end are left out so that the plot's frame does not enter the count.
        // The column range below likewise stops 8 pixels before the plot, clear of the axis line
        // and its ticks.
        for (int y = pr.top() + 2; y < pr.bottom() - 2; ++y) {
            const QColor g = img.pixelColor(pr.center().x(), y);
            gridRows += g.red() > 200 && g.green() < 100;
            for (int x = static_cast<int>(m.layout.chartArea.left()); x < pr.left() - 8; ++x)
                ink += qGray(img.pixel(x, y)) < 100;
        }
        EXPECT_GE(gridRows, 2) << c.min << ".." << c.max;
        EXPECT_GT(ink, 40) << c.min << ".." << c.max;
    }
}

// A horizontal y-axis title ("horiz. oben") stands whole inside the chart
// area, over the plot and under the header, whatever its length and font;
// the renderer draws it there.
TEST(Chart2D, HorizontalYTitleStandsInsideAndUnderTheHeader) {
    App();
    struct Case {
        const char* title;
        int titleSize;
        bool header;
    };
    const Case cases[] = {{"T/K", 10, true},
                          {"Temperatur der siedenden Flüssigkeit T/K", 10, true},
                          {"Temperatur T/K", 16, true},
                          {"Temperatur der siedenden Flüssigkeit T/K", 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        chart2d::ChartModel m = Model();
        m.y.title = QString::fromUtf8(c.title);
        m.y.titleVertical = false;
        m.y.titleFont = QFont("DejaVu Sans", c.titleSize);
        // The title takes the axis colour, so blue sets it apart from the black header text in the
        // picture.
        m.y.color = QColor(0, 0, 255);
        m.header.visible = c.header;
        m.header.text = "Isobares Dampf-Flüssig-Gleichgewicht";
        m.header.font = QFont("DejaVu Sans", 11);
        m.header.background = Qt::white;
        // The header is centred by its measured width, so its text and font must be set before
        // this line. A 300 wide header would start at (640 - 300) / 2 = 170.
        m.header.pos =
            QPointF((m.layout.chartArea.width() - chart2d::TextSize(m.header).width()) / 2, 5);
        const QRectF title = chart2d::YTitleRect(m);
        const QRectF ca = m.layout.chartArea;
        ASSERT_FALSE(title.isEmpty());
        EXPECT_GE(title.left(), ca.left());
        EXPECT_LE(title.right(), ca.right());
        EXPECT_GE(title.top(), ca.top());
        EXPECT_LE(title.bottom(), chart2d::PlotRect(m).top());
        if (c.header) {
            EXPECT_FALSE(title.intersects(chart2d::TextRect(m.header)));
        }

        QImage img(m.layout.canvas.toSize(), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            chart2d::render(m, p, QRectF(QPointF(0, 0), m.layout.canvas));
        }
        // The limits also accept partly smoothed pixels: (100, 100, 255) counts as blue, the paler
        // (200, 200, 255) does not.
        const auto blue = [&img](int x, int y) {
            const QRgb c = img.pixel(x, y);
            return qBlue(c) > 160 && qRed(c) < 140 && qGreen(c) < 140;
        };
        int inTitle = 0, leftOfArea = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (!blue(x, y)) continue;
                // Half a pixel is added because the rectangle is tested against the centre of the
                // pixel. The chart area starts at x = 5, so the second count covers columns 0 to
                // 4, where a long title would show if it ran out to the left.
                if (title.contains(x + 0.5, y + 0.5)) ++inTitle;
                if (x < ca.left()) ++leftOfArea;
            }
        EXPECT_GT(inTitle, 20);
        EXPECT_EQ(leftOfArea, 0);
    }
}
