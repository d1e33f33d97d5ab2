// Geometry of the surface chart (projection, depth order, marching squares,
// ticks), its drawing and its template file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "platform/chart3d/chart3dtemplate.h"
#include "platform/chart3d/surfacechart.h"
#include "platform/chart3d/surfacemath.h"

using namespace platform::chart3d;

namespace {

const double kDiag = std::sqrt(8 + 4 * 0.7 * 0.7) / 1.2;

AxisStyle Axis(double lo, double hi, const QString& title) {
    AxisStyle a;
    a.Min = lo;
    a.Max = hi;
    a.Title = title;
    return a;
}

ChartStyle PlainStyle() {
    ChartStyle s;
    s.X = Axis(0, 1, QStringLiteral("x"));
    s.Y = Axis(0, 1, QStringLiteral("y"));
    s.Z = Axis(0, 1, QStringLiteral("z"));
    s.Shaded = false;
    s.Solid = false;
    s.YLines = false;
    s.AreaFrame = false;
    s.Front = QColor(255, 0, 0);
    s.Back = QColor(255, 0, 0);
    return s;
}

}  // namespace

// Hand values of the orthographic view of the unit cube in a 300 x 300 box
// (scale 1.2 * 300 / sqrt(8 + 4 h^2) pixels per unit, centre 150, 150).
TEST(Chart3DProjection, CornersAtHandComputedPixels) {
    const double s = 300 / kDiag;
    struct Case {
        double elev, rot;
        Vec3 p;
        double x, y, depth;
    };
    const Case cases[] = {
        {0, 0, {1, 0, 0}, 150 + s, 150, 0},          // side view: x to the right
        {0, 0, {0, 0, 0.7}, 150, 150 - 0.7 * s, 0},  // z upwards
        {0, 0, {0, 1, 0}, 150, 150, 1},              // y into the picture
        {90, 0, {0, 1, 0}, 150, 150 - s, 0},         // from above: y upwards
        {0, 90, {1, 0, 0}, 150, 150, 1},             // turned a quarter: x away
        {30,
         -35,
         {1, 1, 0},
         150 + s * (std::cos(-35 * M_PI / 180) - std::sin(-35 * M_PI / 180)),
         150 - s * 0.5 * (std::sin(-35 * M_PI / 180) + std::cos(-35 * M_PI / 180)),
         (std::sin(-35 * M_PI / 180) + std::cos(-35 * M_PI / 180)) * std::cos(M_PI / 6)},
    };
    for (const Case& c : cases) {
        ViewParams v;
        v.Elevation = c.elev;
        v.Rotation = c.rot;
        const Projection pr(v, 0, 0, 300, 300);
        const Point2 q = pr.Map(c.p);
        EXPECT_NEAR(q.x, c.x, 1e-9) << c.elev << " " << c.rot;
        EXPECT_NEAR(q.y, c.y, 1e-9) << c.elev << " " << c.rot;
        EXPECT_NEAR(pr.Depth(c.p), c.depth, 1e-9) << c.elev << " " << c.rot;
    }
    // Zoom, scale and shift.
    ViewParams v;
    v.Elevation = 0;
    v.Rotation = 0;
    v.Zoom = 2;
    v.Scale = 1.5;
    v.PanX = 10;
    v.PanY = -5;
    const Point2 q = Projection(v, 0, 0, 300, 300).Map({1, 0, 0});
    EXPECT_NEAR(q.x, 160 + 3 * s, 1e-9);
    EXPECT_NEAR(q.y, 145, 1e-9);
}

TEST(Chart3DGeometry, PainterOrderIsFarthestFirstAndStable) {
    EXPECT_EQ(PainterOrder({0.5, 2.0, -1.0, 2.0}), (std::vector<int>{1, 3, 0, 2}));
    EXPECT_TRUE(PainterOrder({}).empty());
}

// Marching squares: the crossing points lie where the linear interpolation
// along each edge meets the level; saddles split by the mean.
TEST(Chart3DGeometry, MarchingSquaresCells) {
    std::array<Segment, 2> s;
    EXPECT_EQ(CellContour(0, 0, 0, 0, 0.5, s), 0);
    EXPECT_EQ(CellContour(1, 1, 1, 1, 0.5, s), 0);
    // Only corner (1,0) high: cut between (0.5,0) and (1,0.25).
    ASSERT_EQ(CellContour(0, 1, 0, 0, 0.5, s), 1);
    EXPECT_NEAR(s[0].a.x, 0.5, 1e-12);
    EXPECT_NEAR(s[0].a.y, 0.0, 1e-12);
    EXPECT_NEAR(s[0].b.x, 1.0, 1e-12);
    EXPECT_NEAR(s[0].b.y, 0.5, 1e-12);
    // A ramp in x: a line x = 0.25 across the cell.
    ASSERT_EQ(CellContour(0, 4, 4, 0, 1, s), 1);
    EXPECT_NEAR(s[0].a.x, 0.25, 1e-12);
    EXPECT_NEAR(s[0].b.x, 0.25, 1e-12);
    EXPECT_NEAR(std::fabs(s[0].a.y - s[0].b.y), 1.0, 1e-12);
    // Saddle, corners (0,0) and (1,1) high. Mean above the level: the low
    // corners are cut off, each segment keeps to its corner's two edges.
    ASSERT_EQ(CellContour(1, 0, 1, 0, 0.4, s), 2);
    auto near = [](const Point2& p, double x, double y) {
        return std::fabs(p.x - x) < 1e-12 && std::fabs(p.y - y) < 1e-12;
    };
    EXPECT_TRUE(near(s[0].a, 0.6, 0) && near(s[0].b, 1, 0.4));
    EXPECT_TRUE(near(s[1].a, 0.4, 1) && near(s[1].b, 0, 0.6));
    ASSERT_EQ(CellContour(1, 0, 1, 0, 0.6, s), 2);
    EXPECT_TRUE(near(s[0].a, 0, 0.4) && near(s[0].b, 0.4, 0));
}

TEST(Chart3DGeometry, LevelsAndNiceTicks) {
    const auto lv = ContourLevels(0, 10, 4);
    ASSERT_EQ(lv.size(), 4u);
    EXPECT_DOUBLE_EQ(lv[0], 2);
    EXPECT_DOUBLE_EQ(lv[3], 8);
    // The number of levels is exactly the count asked for.
    EXPECT_EQ(ContourLevels(-3, 7, 25).size(), 25u);
    EXPECT_TRUE(ContourLevels(1, 1, 5).empty());

    const auto u = NiceTicks(0, 1, 5);
    const double want[] = {0, 0.2, 0.4, 0.6, 0.8, 1.0};
    ASSERT_EQ(u.size(), 6u);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(u[k], want[k], 1e-12);
    const auto t = NiceTicks(17.3, 91.2, 6);
    ASSERT_FALSE(t.empty());
    EXPECT_DOUBLE_EQ(t.front(), 20);
    EXPECT_DOUBLE_EQ(t.back(), 80);
    EXPECT_DOUBLE_EQ(t[1] - t[0], 20);
    const auto n = NiceTicks(-0.012, 0.013, 5);
    EXPECT_NEAR(n[1] - n[0], 0.005, 1e-15);
    EXPECT_TRUE(NiceTicks(2, 1).empty());
}

// A small red patch at one corner of the grid (every other point a hole)
// is drawn where the projection puts it, and moves to the predicted pixel
// when the view turns.
TEST(Chart3DRender, KnownCornerFollowsTheRotation) {
    ChartStyle s = PlainStyle();
    SurfaceData d;
    d.Nx = d.Ny = 11;
    d.DX = d.DY = 0.1;
    d.Z.assign(121, d.Hole);
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= 1; ++i) d.Z[j * 11 + i] = 0.5f;
    const QRectF r(0, 0, 600, 400);
    for (double rot : {-35.0, 40.0, 150.0}) {
        s.View.Rotation = rot;
        QImage img(600, 400, QImage::Format_RGB32);
        QPainter p(&img);
        Render(p, r, s, d);
        p.end();
        const QPointF c = MapPoint(s, d, r, 0.05, 0.05, 0.5);
        const QColor got = img.pixelColor(c.toPoint());
        EXPECT_EQ(got, QColor(255, 0, 0)) << rot << " at " << c.x() << "," << c.y();
        // Far from the patch, no red.
        const QPointF far = MapPoint(s, d, r, 0.95, 0.95, 0.5);
        EXPECT_NE(img.pixelColor(far.toPoint()), QColor(255, 0, 0)) << rot;
    }
    s.View.Rotation = -35;
    const QPointF a = MapPoint(s, d, r, 0, 0, 0.5);
    s.View.Rotation = 145;
    const QPointF b = MapPoint(s, d, r, 0, 0, 0.5);
    // Half a turn mirrors the corner through the centre of the picture.
    const QPointF centre = MapPoint(s, d, r, 0.5, 0.5, 0.5);
    EXPECT_NEAR(a.x() + b.x(), 2 * centre.x(), 1e-6);
}

// Holes are left out: a grid of holes draws no surface at all.
TEST(Chart3DRender, HolesAreLeftOut) {
    ChartStyle s = PlainStyle();
    SurfaceData d;
    d.Nx = d.Ny = 5;
    d.DX = d.DY = 0.25;
    d.Z.assign(25, d.Hole);
    QImage img(300, 300, QImage::Format_RGB32);
    QPainter p(&img);
    Render(p, QRectF(0, 0, 300, 300), s, d);
    p.end();
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 300; x += 3) ASSERT_NE(img.pixelColor(x, y), QColor(255, 0, 0));
}

// The no-limit z pair scales z to the data; fixed limits are kept.
TEST(Chart3DRender, DrawnZRange) {
    ChartStyle s;
    SurfaceData d;
    d.Nx = d.Ny = 2;
    d.Z = {12.0f, 47.0f, d.Hole, 30.0f};
    s.Z.Min = -kNoZLimit;
    s.Z.Max = kNoZLimit;
    double lo = 0, hi = 0;
    DrawnZRange(s, d, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 10);
    EXPECT_DOUBLE_EQ(hi, 50);
    s.Z.Min = 0;
    s.Z.Max = 1000;
    DrawnZRange(s, d, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0);
    EXPECT_DOUBLE_EQ(hi, 1000);
}

// A template restores every setting; a damaged or foreign file changes nothing.
TEST(Chart3DTemplate, RoundTripAndValidation) {
    ChartStyle s;
    s.View = {55, 12.5, 0, 1.25, 2, 14, -3};
    s.SurfaceVisible = false;
    s.Shaded = false;
    s.Transparent = true;
    s.Contoured = true;
    s.Zoned = true;
    s.Front = QColor(1, 2, 3);
    s.Back = QColor(250, 240, 230);
    s.ContourLevels = 17;
    s.CeilingContours = s.CeilingZones = true;
    s.Solid = false;
    s.YLines = false;
    s.XLines = true;
    s.YLineStride = 0;
    s.XLineStride = 2;
    s.X = Axis(0.1, 0.9, QStringLiteral("Molenbruch x2(L)"));
    s.Y = Axis(-20, 80, QString::fromUtf8("t/°C "));
    s.Z = Axis(-kNoZLimit, kNoZLimit, QStringLiteral("gE/ (kJ/kmol) "));
    s.Y.TitleFont = {QStringLiteral("Courier New"), 12.5, true, true};
    s.Z.LabelFont.Italic = true;
    s.X.GridB = false;
    s.Z.GridColor = QColor(10, 200, 30);
    s.GridPattern = Qt::DotLine;
    s.OuterFrame = true;
    s.AreaFrame = false;
    s.Area = {15, 40, 1100, 700};
    s.Background = QColor(255, 255, 224);
    s.AxisText = QColor(0, 0, 128);
    s.Header.Text =
        QString::fromUtf8("Freie Exzessenthalpie, Ethanol(1) - Wasser(2)\rzweite Zeile \\ =");
    s.Header.Border = 4;
    s.Header.Left = 120;
    s.Header.Top = 7;
    s.Footer.Text = QString::fromUtf8("Zusatztext äöü");
    s.Footer.Foreground = QColor(200, 0, 0);
    s.Footer.Font = {QStringLiteral("DejaVu Sans"), 9, false, true};

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.oc3"));
    QString err;
    ASSERT_TRUE(SaveTemplate(path, s, err)) << err.toStdString();
    ChartStyle back;
    ASSERT_TRUE(LoadTemplate(path, back, err)) << err.toStdString();
    EXPECT_TRUE(back == s);
    EXPECT_EQ(back.Header.Text, s.Header.Text);

    // Every single damaged line is refused and leaves the style as it was.
    const QString good = TemplateText(s);
    const QStringList lines = good.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const ChartStyle before;
    int refused = 0;
    for (int k = 1; k < lines.size(); ++k) {
        QStringList bad = lines;
        const int eq = bad[k].indexOf(QLatin1Char('='));
        const QString key = bad[k].left(eq), val = bad[k].mid(eq + 1);
        // Text entries accept any text; damage their escape instead.
        bad[k] = key + QLatin1Char('=') +
                 (key.endsWith(QLatin1String("Text")) || key.endsWith(QLatin1String("Title")) ||
                          key.endsWith(QLatin1String("Family"))
                      ? val + QStringLiteral("\\q")
                      : QStringLiteral("x") + val + QStringLiteral("zz"));
        ChartStyle t = before;
        if (!ParseTemplate(bad.join(QStringLiteral("\r\n")), t, err)) ++refused;
        EXPECT_TRUE(t == before) << key.toStdString();
    }
    EXPECT_EQ(refused, lines.size() - 1);
    ChartStyle t;
    QStringList missing = lines;
    missing.removeAt(5);
    EXPECT_FALSE(ParseTemplate(missing.join(QStringLiteral("\n")), t, err));
    EXPECT_FALSE(ParseTemplate(QStringLiteral("OSTREL-OC3 2\n") + lines.mid(1).join('\n'), t, err));
    EXPECT_FALSE(ParseTemplate(good + QStringLiteral("Extra=1\r\n"), t, err));
    EXPECT_FALSE(ParseTemplate(QString(), t, err));
    EXPECT_TRUE(ParseTemplate(good, t, err));
    EXPECT_TRUE(t == s);
    EXPECT_FALSE(LoadTemplate(dir.filePath(QStringLiteral("none.oc3")), t, err));

    // Values the window cannot set are refused, naming the value in German
    // with the range that applies, never by the file's key.
    const struct {
        const char* line;
        const char* names;
    } impossible[] = {
        {"X.Min=5", "Minimum der X-Achse (5) ist nicht kleiner als ihr Maximum (1)."},
        {"Z.Max=-1e9", "Minimum der Z-Achse (0) ist nicht kleiner als ihr Maximum (-1e+09)."},
        {"Area.Width=1000000000",
         "Breite der Zeichenfläche (1000000000) liegt nicht zwischen 300 und 1400."},
        {"Area.Height=2000", "Höhe der Zeichenfläche (2000) liegt nicht zwischen 100 und 1200."},
        {"Area.Left=900", "Linker Rand der Zeichenfläche (900) liegt nicht zwischen 0 und 200."},
        {"Header.Font.Size=100000",
         "Schriftgröße (Kopftext) (100000) liegt nicht zwischen 1 und 200."},
        {"Y.TitleFont.Size=0",
         "Schriftgröße (Titel der Y-Achse) (0) liegt nicht zwischen 1 und 200."},
        {"Footer.Top=5000", "Position senkrecht (Fußtext) (5000) liegt nicht zwischen 0 und 1000."},
        {"Surface.Shaded=2", "Schattierung (2) ist weder 0 (aus) noch 1 (ein)."},
        {"Grid.Pattern=dashed", "Linienart des Gitters (dashed)"},
    };
    s.X.Min = 0;
    s.X.Max = 1;
    s.Z.Min = 0;
    s.Z.Max = 1;
    const QString valid = TemplateText(s);
    for (const auto& c : impossible) {
        const QString line = QString::fromUtf8(c.line);
        const QString key = line.left(line.indexOf(QLatin1Char('=')) + 1);
        QStringList edited = valid.split(QStringLiteral("\r\n"));
        for (QString& l : edited)
            if (l.startsWith(key)) l = line;
        ChartStyle kept = before;
        EXPECT_FALSE(ParseTemplate(edited.join(QStringLiteral("\r\n")), kept, err)) << c.line;
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.names))) << err.toStdString();
        EXPECT_FALSE(err.contains(key.chopped(1))) << err.toStdString();
        EXPECT_TRUE(kept == before) << c.line;
    }
}

namespace {

// A paint device that keeps the box of every text drawn on it.
class TextRecorder : public QPaintDevice {
public:
    struct Engine : QPaintEngine {
        // Every feature: texts come as text items also under a scaling.
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        std::vector<std::pair<QString, QRectF>> texts;
        QTransform transform;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& st) override {
            if (st.state() & QPaintEngine::DirtyTransform) transform = st.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawLines(const QLineF*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawTextItem(const QPointF& at, const QTextItem& t) override {
            const QRectF r(at.x(), at.y() - t.ascent(), t.width(), t.ascent() + t.descent());
            texts.emplace_back(t.text(), transform.mapRect(r));
        }
        Type type() const override { return QPaintEngine::User; }
    };
    Engine engine;
    QSize size{900, 700};
    int dpi = 96;
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine); }
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return size.width();
            case PdmHeight:
                return size.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return dpi;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
            default:
                return 1;
        }
    }
};

}  // namespace

// The numbers of the three axes never run into each other, also at the
// front corners where two or three axes meet, from several views.
TEST(Chart3DRender, AxisNumbersDoNotCollide) {
    const QRegularExpression number(QStringLiteral("^-?[0-9.,E+-]+$"));
    for (const double rot : {-35.0, 0.0, 30.0, 60.0, 135.0}) {
        ChartStyle s = PlainStyle();
        s.View.Rotation = rot;
        s.X = Axis(0, 1, QString());
        s.Y = Axis(300, 400, QString());
        s.Z = Axis(-2000, 2000, QString());
        for (AxisStyle* a : {&s.X, &s.Y, &s.Z}) a->LabelFont = {QStringLiteral("DejaVu Sans"), 10};
        SurfaceData d;
        TextRecorder dev;
        {
            QPainter p(&dev);
            Render(p, QRectF(0, 0, 900, 700), s, d);
        }
        std::vector<QRectF> boxes;
        for (const auto& [text, box] : dev.engine.texts)
            if (number.match(text.trimmed()).hasMatch()) boxes.push_back(box);
        ASSERT_GT(boxes.size(), 10u) << rot;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].intersects(boxes[j]))
                    << "rotation " << rot << ": " << i << " and " << j;
    }
}

// Every tick number of x and y is drawn, the corner where both axes meet
// included, and neither axis title runs into a number: over views, font
// sizes and resolutions (a screen scaled by 2 draws its texts at 192 dpi).
TEST(Chart3DRender, AxisTitlesClearOfTheNumbersAndEveryFloorNumberDrawn) {
    for (const int dpi : {96, 192})
        for (const double points : {8.0, 10.0, 13.0})
            for (const double rot : {-35.0, 0.0, 30.0, 60.0, 135.0, 225.0}) {
                SCOPED_TRACE(testing::Message()
                             << "dpi " << dpi << ", " << points << " pt, rotation " << rot);
                ChartStyle s = PlainStyle();
                s.View.Rotation = rot;
                s.X = Axis(0, 1, QStringLiteral("Molenbruch x2(L)"));
                s.Y = Axis(300, 400, QStringLiteral("T/K"));
                s.Z = Axis(-2000, 2000, QStringLiteral("gE"));
                for (AxisStyle* a : {&s.X, &s.Y, &s.Z}) {
                    a->LabelFont = {QStringLiteral("DejaVu Sans"), points};
                    a->TitleFont = {QStringLiteral("DejaVu Sans"), points + 1};
                }
                TextRecorder dev;
                dev.dpi = dpi;
                dev.size = QSize(900, 700) * dpi / 96;
                {
                    QPainter p(&dev);
                    Render(p, QRectF(QPointF(0, 0), QSizeF(dev.size)), s, SurfaceData{});
                }
                QStringList seen;
                std::vector<QRectF> numbers, titles;
                for (const auto& [text, box] : dev.engine.texts) {
                    if (text == s.X.Title || text == s.Y.Title)
                        titles.push_back(box);
                    else
                        numbers.push_back(box);
                    seen << text;
                }
                ASSERT_EQ(titles.size(), 2u);
                for (double v : NiceTicks(0, 1, 5))
                    EXPECT_TRUE(seen.contains(QString::number(v, 'g', 6))) << "x " << v;
                for (double v : NiceTicks(300, 400, 5))
                    EXPECT_TRUE(seen.contains(QString::number(v, 'g', 6))) << "y " << v;
                for (const QRectF& t : titles)
                    for (const QRectF& n : numbers) EXPECT_FALSE(t.intersects(n));
                EXPECT_FALSE(titles[0].intersects(titles[1]));
            }
}

// The z column stands whole (every tick number of z), and no number of x or
// y stands in it or in the line below it, where it would read as one more z
// number. Over views and z spans as the eight diagram kinds have them.
TEST(Chart3DRender, ZColumnIsWholeAndClearOfTheFloorNumbers) {
    const std::pair<double, double> spans[] = {
        {-1500, -500}, {-2000, -250}, {20, 120}, {1000, 6000}};
    for (const double rot : {-35.0, -10.0, 0.0, 30.0, 60.0, 135.0, 225.0})
        for (const auto& [zlo, zhi] : spans) {
            SCOPED_TRACE(testing::Message() << "rotation " << rot << ", z " << zlo << ".." << zhi);
            ChartStyle s = PlainStyle();
            s.View.Rotation = rot;
            s.X = Axis(0, 1, QString());
            s.Y = Axis(300, 400, QString());
            s.Z = Axis(zlo, zhi, QString());
            for (AxisStyle* a : {&s.X, &s.Y, &s.Z})
                a->LabelFont = {QStringLiteral("DejaVu Sans"), 10};
            TextRecorder dev;
            {
                QPainter p(&dev);
                Render(p, QRectF(0, 0, 900, 700), s, SurfaceData{});
            }
            QStringList zTexts;
            for (double v : NiceTicks(zlo, zhi, 5)) zTexts << QString::number(v, 'g', 6);
            // The floor's numbers are those of x (0 .. 1) and y (300 .. 400).
            const auto floorNumber = [](const QString& t) {
                bool ok = false;
                const double v = t.toDouble(&ok);
                return ok && ((v >= 0 && v <= 1) || (v >= 300 && v <= 400));
            };
            QRectF column;
            QStringList zSeen;
            std::vector<QRectF> floor;
            for (const auto& [text, box] : dev.engine.texts) {
                if (zTexts.contains(text)) {
                    zSeen << text;
                    column = column.united(box);
                } else if (floorNumber(text)) {
                    floor.push_back(box);
                }
            }
            zSeen.sort();
            QStringList zWanted = zTexts;
            zWanted.sort();
            for (const QString& z : zWanted)
                EXPECT_TRUE(zSeen.contains(z)) << "z number " << z.toStdString() << " left out";
            ASSERT_FALSE(column.isEmpty());
            const QRectF band = column.adjusted(0, 0, 0, column.height() / zTexts.size());
            ASSERT_GE(floor.size(), 8u);
            for (const QRectF& b : floor) EXPECT_FALSE(b.intersects(band));
        }
}

// Print and PDF draw the chart as it looks on the screen, scaled: at 1200 dpi
// onto a page 2.5 times the canvas, every text of the screen is there, at
// its place and of its size times 2.5.
TEST(Chart3DRender, PageLooksLikeTheScreen) {
    ChartStyle s = PlainStyle();
    s.X = Axis(0, 1, QStringLiteral("x1"));
    s.Y = Axis(70, 400, QStringLiteral("T/K"));
    s.Z = Axis(-1500, 500, QStringLiteral("T*sE"));
    s.Header.Text = QStringLiteral("Exzessentropie T*sE");
    for (AxisStyle* a : {&s.X, &s.Y, &s.Z}) a->LabelFont = {QStringLiteral("DejaVu Sans"), 10};
    const QSizeF canvas(900, 700);
    TextRecorder screen;
    {
        QPainter p(&screen);
        RenderCanvas(p, QRectF(QPointF(0, 0), canvas), canvas, s, SurfaceData{});
    }
    TextRecorder page;
    page.dpi = 1200;
    page.size = QSize(4000, 3000);
    const double k = 2.5;
    const QPointF at(100, 150);
    {
        QPainter p(&page);
        RenderCanvas(p, QRectF(at, canvas * k), canvas, s, SurfaceData{});
    }
    ASSERT_GT(screen.engine.texts.size(), 15u);
    ASSERT_EQ(page.engine.texts.size(), screen.engine.texts.size());
    for (std::size_t i = 0; i < screen.engine.texts.size(); ++i) {
        const auto& [text, box] = screen.engine.texts[i];
        const auto& [pageText, pageBox] = page.engine.texts[i];
        EXPECT_EQ(pageText, text);
        const QRectF want(at + box.topLeft() * k, box.size() * k);
        EXPECT_NEAR(pageBox.center().x(), want.center().x(), 0.05 * want.width() + 2)
            << text.toStdString();
        EXPECT_NEAR(pageBox.center().y(), want.center().y(), 0.05 * want.height() + 2)
            << text.toStdString();
        EXPECT_NEAR(pageBox.height(), want.height(), 0.1 * want.height()) << text.toStdString();
    }
}

namespace {

// A gE-like surface over x 0..1 and T 70..110: zero at the pure components.
SurfaceData HumpSurface() {
    SurfaceData d;
    d.Nx = d.Ny = 11;
    d.X0 = 0;
    d.DX = 0.1;
    d.Y0 = 70;
    d.DY = 4;
    for (int j = 0; j < d.Ny; ++j)
        for (int i = 0; i < d.Nx; ++i) {
            const double x = i * d.DX;
            d.Z.push_back(static_cast<float>(1500 * x * (1 - x) * (1 - 0.002 * j)));
        }
    return d;
}

}  // namespace

// Axis texts after the view was dragged, as far as the window lets the
// elevation go (0 to 120 degrees): no two texts touch (two corner numbers
// would read as one), the titles keep off every number, and all stay inside
// the chart's area.
TEST(Chart3DRender, AxisTextsApartAndInsideTheAreaAtEveryDraggedView) {
    struct View {
        double rot, elev;
    };
    const View views[] = {{-35, 30}, {-235, 105}, {-35, 0}, {-35, 120}, {45, 120},
                          {-135, 60}, {160, 0},   {-35, 90}, {10, 15}};
    for (const int dpi : {96, 192})
        for (const View& v : views) {
            SCOPED_TRACE(testing::Message()
                         << "dpi " << dpi << ", rotation " << v.rot << ", elevation " << v.elev);
            ChartStyle s = PlainStyle();
            s.View.Rotation = v.rot;
            s.View.Elevation = v.elev;
            s.X = Axis(0, 1, QStringLiteral("x1"));
            s.Y = Axis(70, 110, QStringLiteral("T/°C"));
            s.Z = Axis(-kNoZLimit, kNoZLimit, QStringLiteral("gE/(J/mol)"));
            for (AxisStyle* a : {&s.X, &s.Y, &s.Z}) {
                a->LabelFont = {QStringLiteral("DejaVu Sans"), 8};
                a->TitleFont = {QStringLiteral("DejaVu Sans"), 9};
            }
            TextRecorder dev;
            dev.dpi = dpi;
            dev.size = QSize(640, 420) * dpi / 96;
            const QRectF rect(QPointF(0, 0), QSizeF(dev.size));
            {
                QPainter p(&dev);
                Render(p, rect, s, HumpSurface());
            }
            if (!qEnvironmentVariableIsEmpty("OSTREL_SHOTS")) {
                QImage img(dev.size, QImage::Format_RGB32);
                img.setDotsPerMeterX(static_cast<int>(dpi / 0.0254));
                img.setDotsPerMeterY(static_cast<int>(dpi / 0.0254));
                QPainter p(&img);
                Render(p, rect, s, HumpSurface());
                img.save(QStringLiteral("%1/chart3d_%2_%3_%4.png")
                             .arg(QDir::tempPath())
                             .arg(dpi)
                             .arg(v.rot)
                             .arg(v.elev));
            }
            const QRectF area = AreaOf(s, rect);
            const auto& texts = dev.engine.texts;
            ASSERT_GE(texts.size(), 12u);
            const double gap = 0.1 * texts.front().second.height();
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const auto& [t, box] = texts[i];
                EXPECT_TRUE(area.contains(box)) << t.toStdString() << " outside the area";
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(box.adjusted(-gap, -gap, gap, gap).intersects(texts[j].second))
                        << t.toStdString() << " touches " << texts[j].first.toStdString();
            }
        }
}

// Axis ranges 1e-5 wide, their ends in single precision as the window keeps
// them: each tick number reads differently from its neighbours, and the
// ends of the range are ticks with their numbers.
TEST(Chart3DRender, TickNumbersOfNarrowRangesDifferAndKeepTheEnds) {
    ChartStyle s = PlainStyle();
    s.X = Axis(0.2f, 0.20001f, QString());
    s.Y = Axis(100.0f, 100.001f, QString());
    s.Z = Axis(-1314.29782f, -1314.27782f, QString());
    for (AxisStyle* a : {&s.X, &s.Y, &s.Z}) a->LabelFont = {QStringLiteral("DejaVu Sans"), 8};
    TextRecorder dev;
    {
        QPainter p(&dev);
        Render(p, QRectF(0, 0, 900, 700), s, SurfaceData{});
    }
    QStringList seen;
    for (const auto& [text, box] : dev.engine.texts) seen << text;
    // Independent: the ticks by hand, 2e-6, 2e-4 and 5e-3 apart.
    const QStringList want = {
        "0.2",       "0.200002",  "0.200004",  "0.200006",  "0.200008",  "0.20001",
        "100",       "100.0002",  "100.0004",  "100.0006",  "100.0008",  "100.001",
        "-1314.295", "-1314.29",  "-1314.285", "-1314.28"};
    for (const QString& w : want) EXPECT_TRUE(seen.contains(w)) << w.toStdString();
    EXPECT_EQ(seen.removeDuplicates(), 0) << seen.join(' ').toStdString();
}
