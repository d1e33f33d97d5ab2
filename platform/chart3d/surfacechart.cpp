#include "platform/chart3d/surfacechart.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/codepage/qtext.h"
#include "platform/fonts/devicescale.h"

namespace platform::chart3d {

bool ChartStyle::operator==(const ChartStyle& o) const {
    auto viewEq = [](const ViewParams& a, const ViewParams& b) {
        return a.Elevation == b.Elevation && a.Rotation == b.Rotation && a.Roll == b.Roll &&
               a.Scale == b.Scale && a.Zoom == b.Zoom && a.PanX == b.PanX && a.PanY == b.PanY;
    };
    return viewEq(View, o.View) && SurfaceVisible == o.SurfaceVisible && Shaded == o.Shaded &&
           Transparent == o.Transparent && Contoured == o.Contoured && Zoned == o.Zoned &&
           Front == o.Front && Back == o.Back && ContourLevels == o.ContourLevels &&
           CeilingContours == o.CeilingContours && CeilingZones == o.CeilingZones &&
           Solid == o.Solid && YLines == o.YLines && XLines == o.XLines &&
           YLineStride == o.YLineStride && XLineStride == o.XLineStride && X == o.X && Y == o.Y &&
           Z == o.Z && GridPattern == o.GridPattern && OuterFrame == o.OuterFrame &&
           AreaFrame == o.AreaFrame && Area == o.Area && Background == o.Background &&
           AxisText == o.AxisText && Header == o.Header && Footer == o.Footer;
}

namespace {

QFont FontOf(const TextStyle& t) {
    QFont f(t.Family);
    f.setPointSizeF((t.PointSize > 0 ? t.PointSize : 8) * PointScale());
    f.setBold(t.Bold);
    f.setItalic(t.Italic);
    return f;
}

QColor Scaled(const QColor& c, double f, int alpha) {
    f = std::clamp(f, 0.0, 1.0);
    return QColor(static_cast<int>(c.red() * f), static_cast<int>(c.green() * f),
                  static_cast<int>(c.blue() * f), alpha);
}

// Colour of the zone t (0 low .. 1 high): blue over green to red.
QColor ZoneColour(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromHsvF(static_cast<float>(0.66 * (1 - t)), 0.75f, 1.0f);
}

// The numbers of an axis's ticks: six digits, or as many more as it takes
// for neighbouring ticks to read differently.
std::vector<QString> TickTexts(const std::vector<double>& ticks) {
    std::vector<QString> t(ticks.size());
    for (int digits = 6; digits <= 17; ++digits) {
        for (std::size_t i = 0; i < ticks.size(); ++i)
            t[i] = QString::number(ticks[i], 'g', digits);
        bool apart = true;
        for (std::size_t i = 1; i < t.size(); ++i) apart = apart && t[i] != t[i - 1];
        if (apart) break;
    }
    return t;
}

// The drawing frame: the cube's projection and the data-to-cube mapping.
struct Frame {
    QRectF area, plot;
    Projection proj;
    double zlo, zhi;
    const ChartStyle& st;
    const SurfaceData& d;

    static QRectF PlotOf(const QRectF& area) {
        return area.adjusted(area.width() * 0.09, area.height() * 0.05, -area.width() * 0.09,
                             -area.height() * 0.09);
    }
    Frame(const ChartStyle& s, const SurfaceData& data, const QRectF& rect, double lo, double hi)
        : area(AreaOf(s, rect)),
          plot(PlotOf(area)),
          proj(s.View, plot.left(), plot.top(), plot.width(), plot.height()),
          zlo(lo),
          zhi(hi),
          st(s),
          d(data) {}
    Vec3 Cube(double x, double y, double z) const {
        z = std::clamp(z, zlo, zhi);
        return {Normalise(x, st.X.Min, st.X.Max), Normalise(y, st.Y.Min, st.Y.Max),
                Normalise(z, zlo, zhi) * kCubeHalfHeight};
    }
    QPointF Screen(const Vec3& v) const {
        const Point2 p = proj.Map(v);
        return {p.x, p.y};
    }
};

QRectF TextBox(QPainter& p, const QPointF& anchor, const QString& text, const QFont& font,
               Qt::Alignment align) {
    const QFontMetricsF fm(font, p.device());
    const QSizeF sz = fm.size(0, text);
    double x = anchor.x(), y = anchor.y();
    if (align & Qt::AlignHCenter) x -= sz.width() / 2;
    if (align & Qt::AlignRight) x -= sz.width();
    if (align & Qt::AlignVCenter) y -= sz.height() / 2;
    if (align & Qt::AlignBottom) y -= sz.height();
    return {QPointF(x, y), sz};
}

void DrawText(QPainter& p, const QPointF& anchor, const QString& text, const QFont& font,
              const QColor& colour, Qt::Alignment align) {
    p.setFont(font);
    p.setPen(colour);
    p.drawText(TextBox(p, anchor, text, font, align), Qt::AlignLeft | Qt::AlignTop, text);
}

// A text laid out to be drawn.
struct PlacedText {
    QPointF anchor;
    QString text;
    QFont font;
    Qt::Alignment align;
};

// The axis texts as laid out, and the boxes of all of them.
struct AxisTexts {
    std::vector<PlacedText> texts;
    QRectF bounds;
};

// Axis numbers: a number whose box would run into one already placed or
// come closer to it than pad (the front corners, where two or three axes
// meet: "1" beside "70" reads "170") is left out.
struct NumberWriter {
    QPainter& p;
    AxisTexts& out;
    std::vector<QRectF> drawn;
    double pad = 0;
    bool Hits(const QRectF& box) const {
        const QRectF near = box.adjusted(-pad, -pad, pad, pad);
        for (const QRectF& r : drawn)
            if (r.intersects(near)) return true;
        return false;
    }
    void operator()(const QPointF& anchor, const QString& text, const QFont& font,
                    Qt::Alignment align) {
        const QRectF box = TextBox(p, anchor, text, font, align);
        if (Hits(box)) return;
        drawn.push_back(box);
        out.texts.push_back({anchor, text, font, align});
    }
};

QSizeF BlockSize(const TextBlock& t, const QPaintDevice* device) {
    return QFontMetricsF(FontOf(t.Font), device).size(0, LineFeeds(t.Text)) + QSizeF(8, 4);
}

double BlockX(const TextBlock& t, const QRectF& rect, const QRectF& area, const QSizeF& sz) {
    return t.Left < 0 ? area.center().x() - sz.width() / 2
                      : rect.left() + t.Left / 1000.0 * rect.width();
}

void DrawBlock(QPainter& p, const QRectF& rect, const QRectF& area, const TextBlock& t) {
    const QString text = LineFeeds(t.Text);
    if (text.trimmed().isEmpty()) return;
    const QFont font = FontOf(t.Font);
    const QSizeF sz = BlockSize(t, p.device());
    const double x = BlockX(t, rect, area, sz);
    const double y = rect.top() + t.Top / 1000.0 * rect.height();
    const QRectF box(QPointF(x, y), sz);
    p.fillRect(box, t.Background);
    if (t.Border != 0) {
        p.setPen(QPen(t.Foreground, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    }
    p.setFont(font);
    p.setPen(t.Foreground);
    p.drawText(box, Qt::AlignCenter, text);
}

// A header above the chart area keeps above it however small the chart:
// the area's top moves down below the header's box, its bottom stays.
void KeepAreaBelowHeader(ChartStyle& s, const QRectF& rect, const QPaintDevice* device) {
    const TextBlock& h = s.Header;
    if (LineFeeds(h.Text).trimmed().isEmpty() || !(rect.height() > 0) || h.Top >= s.Area.Top)
        return;
    const double bottom =
        rect.top() + h.Top / 1000.0 * rect.height() + BlockSize(h, device).height();
    const double top = rect.top() + s.Area.Top / 1000.0 * rect.height();
    if (top > bottom + 1) return;
    const int shift = static_cast<int>(std::ceil((bottom + 2 - top) / rect.height() * 1000));
    s.Area.Top += shift;
    s.Area.Height = std::max(0, s.Area.Height - shift);
}

// One back plane with its grid lines.
void DrawPlane(QPainter& p, const Frame& f, const Vec3 (&corners)[4]) {
    QPolygonF poly;
    for (const Vec3& c : corners) poly << f.Screen(c);
    p.setPen(QPen(QColor(96, 96, 96), 1));
    p.setBrush(QColor(246, 246, 246));
    p.drawPolygon(poly);
}

void GridLine(QPainter& p, const Frame& f, const Vec3& a, const Vec3& b, const QColor& c) {
    p.setPen(QPen(c, 1, f.st.GridPattern));
    p.drawLine(f.Screen(a), f.Screen(b));
}

}  // namespace

int BlockLeft(const ChartStyle& s, const TextBlock& t, const QRectF& rect,
              const QPaintDevice* device) {
    if (t.Left >= 0 || !(rect.width() > 0)) return std::max(0, t.Left);
    const DevicePointScale scale(device);
    const double x = BlockX(t, rect, AreaOf(s, rect), BlockSize(t, device));
    return std::max(0, static_cast<int>(std::lround((x - rect.left()) / rect.width() * 1000)));
}

QRectF AreaOf(const ChartStyle& s, const QRectF& rect) {
    return QRectF(rect.left() + s.Area.Left / 1000.0 * rect.width(),
                  rect.top() + s.Area.Top / 1000.0 * rect.height(),
                  s.Area.Width / 1000.0 * rect.width(), s.Area.Height / 1000.0 * rect.height());
}

void DrawnZRange(const ChartStyle& s, const SurfaceData& d, double& lo, double& hi) {
    lo = s.Z.Min;
    hi = s.Z.Max;
    const bool free = std::fabs(lo + kNoZLimit) < 1e-7 && std::fabs(hi - kNoZLimit) < 1e-7;
    if (!free && hi > lo) return;
    double mn = 0, mx = 0;
    bool any = false;
    for (float v : d.Z) {
        if (d.IsHole(v)) continue;
        if (!any) mn = mx = v;
        mn = std::min<double>(mn, v);
        mx = std::max<double>(mx, v);
        any = true;
    }
    if (!any) {
        lo = -1;
        hi = 1;
        return;
    }
    if (mx - mn < 1e-12 * std::max(1.0, std::fabs(mx))) {
        mn -= 0.5;
        mx += 0.5;
    }
    // Round the span outward to the axis ticks.
    const std::vector<double> t = NiceTicks(mn, mx, 5);
    const double step = t.size() > 1 ? t[1] - t[0] : (mx - mn);
    lo = std::floor(mn / step + 1e-9) * step;
    hi = std::ceil(mx / step - 1e-9) * step;
}

QPointF MapPoint(const ChartStyle& s, const SurfaceData& d, const QRectF& rect, double x, double y,
                 double z) {
    double lo = 0, hi = 0;
    DrawnZRange(s, d, lo, hi);
    const Frame f(s, d, rect, lo, hi);
    return f.Screen(f.Cube(x, y, z));
}

void RenderCanvas(QPainter& p, const QRectF& target, const QSizeF& canvas, const ChartStyle& st,
                  const SurfaceData& d) {
    if (target.isEmpty() || canvas.isEmpty()) return;
    p.save();
    p.translate(target.topLeft());
    p.scale(target.width() / canvas.width(), target.height() / canvas.height());
    Render(p, QRectF(QPointF(0, 0), canvas), st, d);
    p.restore();
}

namespace {

// What the drawing steps share: the cube's frame, its back faces and the
// axis ticks.
struct Scene {
    static constexpr double H = kCubeHalfHeight;
    Frame f;
    // Of each pair of opposite faces the farther one.
    double zb, yb, xb;
    std::vector<double> tx, ty, tz;
    std::vector<QString> nxText, nyText, nzText;

    Scene(const ChartStyle& st, const SurfaceData& d, const QRectF& rect, double zlo, double zhi)
        : f(st, d, rect, zlo, zhi),
          zb(f.proj.Depth({0, 0, -H}) > f.proj.Depth({0, 0, H}) ? -H : H),
          yb(f.proj.Depth({0, -1, 0}) > f.proj.Depth({0, 1, 0}) ? -1 : 1),
          xb(f.proj.Depth({-1, 0, 0}) > f.proj.Depth({1, 0, 0}) ? -1 : 1),
          tx(NiceTicks(st.X.Min, st.X.Max, 5)),
          ty(NiceTicks(st.Y.Min, st.Y.Max, 5)),
          tz(NiceTicks(zlo, zhi, 5)),
          nxText(TickTexts(tx)),
          nyText(TickTexts(ty)),
          nzText(TickTexts(tz)) {}
    const ChartStyle& st() const { return f.st; }
    // Cube coordinates of an axis value.
    double nx(double v) const { return Normalise(v, f.st.X.Min, f.st.X.Max); }
    double ny(double v) const { return Normalise(v, f.st.Y.Min, f.st.Y.Max); }
    double nz(double v) const { return Normalise(v, f.zlo, f.zhi) * H; }
};

// The three back planes with the grid lines of the axes on them.
void DrawBackPlanes(QPainter& p, const Scene& sc) {
    const Frame& f = sc.f;
    const ChartStyle& st = sc.st();
    const double H = Scene::H, zb = sc.zb, yb = sc.yb, xb = sc.xb;
    {
        const Vec3 xy[4] = {{-1, -1, zb}, {1, -1, zb}, {1, 1, zb}, {-1, 1, zb}};
        const Vec3 xz[4] = {{-1, yb, -H}, {1, yb, -H}, {1, yb, H}, {-1, yb, H}};
        const Vec3 yz[4] = {{xb, -1, -H}, {xb, 1, -H}, {xb, 1, H}, {xb, -1, H}};
        DrawPlane(p, f, xy);
        DrawPlane(p, f, xz);
        DrawPlane(p, f, yz);
    }
    for (double v : sc.tx) {
        if (st.X.GridA) GridLine(p, f, {sc.nx(v), -1, zb}, {sc.nx(v), 1, zb}, st.X.GridColor);
        if (st.X.GridB) GridLine(p, f, {sc.nx(v), yb, -H}, {sc.nx(v), yb, H}, st.X.GridColor);
    }
    for (double v : sc.ty) {
        if (st.Y.GridA) GridLine(p, f, {-1, sc.ny(v), zb}, {1, sc.ny(v), zb}, st.Y.GridColor);
        if (st.Y.GridB) GridLine(p, f, {xb, sc.ny(v), -H}, {xb, sc.ny(v), H}, st.Y.GridColor);
    }
    for (double v : sc.tz) {
        if (st.Z.GridA) GridLine(p, f, {-1, yb, sc.nz(v)}, {1, yb, sc.nz(v)}, st.Z.GridColor);
        if (st.Z.GridB) GridLine(p, f, {xb, -1, sc.nz(v)}, {xb, 1, sc.nz(v)}, st.Z.GridColor);
    }
}

// Half the extent of a box of size sz along the unit vector n.
double Reach(const QSizeF& sz, const QPointF& n) {
    return 0.5 * (std::fabs(n.x()) * sz.width() + std::fabs(n.y()) * sz.height());
}

// What the axis texts of one picture share while they are laid out: the
// numbers placed so far and the column of z numbers the others keep clear of.
struct AxisLayout {
    QPainter& p;
    const Scene& sc;
    AxisTexts& out;
    double gap;  // a line of the x numbers' font
    NumberWriter number;
    QPointF centre;          // the cube's centre on the screen
    double zx = 0, zy = 0;   // the vertical edge of the z numbers
    QRectF column;           // the z numbers, with room for one more below
    std::size_t count = 0;   // z numbers drawn
    double pad = 0;          // between a number or title and its neighbours
};

// The numbers of an x or y floor edge: the edge's outward screen normal and
// the distance from the edge to the outer side of its numbers.
struct EdgeTexts {
    QPointF n;
    double far = 0;
};

// The z column first, whole, along the vertical edge that stands farthest
// left on the screen.
void LayOutZColumn(AxisLayout& a) {
    const Frame& f = a.sc.f;
    const Scene& sc = a.sc;
    const QFont lz = FontOf(sc.st().Z.LabelFont);
    a.zx = -sc.xb;
    a.zy = sc.yb;
    double best = 1e300;
    for (double ex : {-1.0, 1.0})
        for (double ey : {-1.0, 1.0}) {
            const double sx = f.Screen({ex, ey, 0}).x();
            if (sx < best) {
                best = sx;
                a.zx = ex;
                a.zy = ey;
            }
        }
    NumberWriter& number = a.number;
    for (std::size_t i = 0; i < sc.tz.size(); ++i)
        number(f.Screen({a.zx, a.zy, sc.nz(sc.tz[i])}) - QPointF(6, 0), sc.nzText[i], lz,
               Qt::AlignRight | Qt::AlignVCenter);
    for (const QRectF& r : number.drawn) a.column = a.column.united(r);
    a.count = number.drawn.size();
    const std::size_t count = a.count;
    const double pitch =
        count > 1
            ? std::fabs(number.drawn.back().center().y() - number.drawn.front().center().y()) /
                  static_cast<double>(count - 1)
            : 0;
    a.column.adjust(0, 0, 0, std::max(QFontMetricsF(lz, a.p.device()).height(), pitch));
}

// The x or y numbers keep clear of the z column and of the place of a next
// number below it, so none reads as one more z number. They stand off their
// floor edge along the edge's screen normal pointing away from the cube:
// where the two edges meet, their numbers part. at(c): the screen point of
// the edge at cube coordinate c; cube(v): the cube coordinate of the axis
// value v.
template <class At, class Cube>
EdgeTexts LayOutEdgeNumbers(AxisLayout& a, const std::vector<double>& ticks,
                            const std::vector<QString>& texts, At at, Cube cube,
                            const QFont& font) {
    QPainter& p = a.p;
    const double gap = a.gap;
    auto away = [&](const QPointF& q, double dist) {
        QPointF dv = q - a.centre;
        const double len = std::hypot(dv.x(), dv.y());
        if (len > 1e-9) dv /= len;
        return q + dv * dist;
    };
    auto clear = [&](QPointF anchor, const QString& text) {
        const QRectF box = TextBox(p, anchor, text, font, Qt::AlignCenter);
        if (a.column.isEmpty() || !box.intersects(a.column)) return anchor;
        const double pad = 0.25 * gap;
        if (box.center().x() >= a.column.center().x())
            return anchor + QPointF(a.column.right() + pad - box.left(), 0);
        return anchor - QPointF(box.right() - (a.column.left() - pad), 0);
    };
    const auto normalOf = [&](const QPointF& from, const QPointF& to) {
        const QPointF d = to - from;
        QPointF n(-d.y(), d.x());
        const double len = std::hypot(n.x(), n.y());
        // An edge seen end-on: straight away from the centre.
        if (len < 1e-6) return away((from + to) / 2, 1) - (from + to) / 2;
        n /= len;
        if (QPointF::dotProduct(n, (from + to) / 2 - a.centre) < 0) n = -n;
        return n;
    };
    EdgeTexts e;
    e.n = normalOf(at(-1.0), at(1.0));
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const double v = ticks[i];
        const QString& t = texts[i];
        const QSizeF sz = TextBox(p, {}, t, font, Qt::AlignCenter).size();
        const double r = Reach(sz, e.n);
        // Further out, a little at a time, before a number is left out.
        constexpr int kTries = 6;
        for (int k = 0; k < kTries; ++k) {
            const double dist = a.pad + r + k * 0.5 * gap;
            const QPointF anchor = clear(at(cube(v)) + e.n * dist, t);
            if (k + 1 < kTries && a.number.Hits(TextBox(p, anchor, t, font, Qt::AlignCenter)))
                continue;
            const std::size_t before = a.number.drawn.size();
            a.number(anchor, t, font, Qt::AlignCenter);
            if (a.number.drawn.size() > before) e.far = std::max(e.far, dist + r);
            break;
        }
    }
    return e;
}

// Each edge's title beyond all numbers of its edge; the z title above the
// column's upper end on the screen (seen from beyond the top, the cube
// stands on its head and z grows downwards). Each title moves on until it
// is clear of all numbers and titles.
void LayOutAxisTitles(AxisLayout& a, const EdgeTexts& xEdge, const EdgeTexts& yEdge) {
    QPainter& p = a.p;
    const Frame& f = a.sc.f;
    const ChartStyle& st = a.sc.st();
    const double H = Scene::H, gap = a.gap, pad = a.pad;
    const double zLab = -H, yFront = -a.sc.yb, xFront = -a.sc.xb;
    std::vector<QRectF> titles;
    const auto free = [&](const QRectF& box) {
        if (a.number.Hits(box)) return false;
        for (const QRectF& r : titles)
            if (r.adjusted(-pad, -pad, pad, pad).intersects(box)) return false;
        return true;
    };
    // A title from its place `from` along the unit vector `step`, half a
    // line at a time.
    const auto title = [&](QPointF from, const QPointF& step, const QString& text,
                           const QFont& font) {
        if (text.trimmed().isEmpty()) return;
        QRectF box = TextBox(p, from, text, font, Qt::AlignCenter);
        for (int k = 0; k < 40 && !free(box); ++k) {
            from += step * (0.5 * gap);
            box = TextBox(p, from, text, font, Qt::AlignCenter);
        }
        titles.push_back(box);
        a.out.texts.push_back({from, text, font, Qt::AlignCenter});
    };
    const auto edgeTitle = [&](const QPointF& mid, const EdgeTexts& e, const QString& text,
                               const QFont& font) {
        const QSizeF sz = TextBox(p, {}, text, font, Qt::AlignCenter).size();
        const double dist = std::max(e.far, pad) + 0.5 * gap + Reach(sz, e.n);
        title(mid + e.n * dist, e.n, text, font);
    };
    edgeTitle(f.Screen({0, yFront, zLab}), xEdge, LineFeeds(st.X.Title), FontOf(st.X.TitleFont));
    edgeTitle(f.Screen({xFront, 0, zLab}), yEdge, LineFeeds(st.Y.Title), FontOf(st.Y.TitleFont));
    const QString zTitle = LineFeeds(st.Z.Title);
    const QFont zFont = FontOf(st.Z.TitleFont);
    const QPointF zTop = f.Screen({a.zx, a.zy, H}), zBottom = f.Screen({a.zx, a.zy, -H});
    const QPointF upper = zTop.y() <= zBottom.y() ? zTop : zBottom;
    double zTopEdge = upper.y();
    for (std::size_t i = 0; i < a.count; ++i)
        zTopEdge = std::min(zTopEdge, a.number.drawn[i].top());
    const QSizeF zSize = TextBox(p, {}, zTitle, zFont, Qt::AlignCenter).size();
    const double zCentre = a.column.isEmpty() ? upper.x() : a.column.center().x();
    title(QPointF(zCentre, zTopEdge - 0.5 * gap - zSize.height() / 2), QPointF(0, -1), zTitle,
          zFont);
    for (const QRectF& r : titles) a.out.bounds |= r;
}

// Axis numbers and titles laid out, kept off the cube and off each other.
AxisTexts LayOutAxisTexts(QPainter& p, const Scene& sc) {
    AxisTexts out;
    const Frame& f = sc.f;
    const ChartStyle& st = sc.st();
    const double zLab = -Scene::H;  // numbers of x and y along the floor's front edges
    const double yFront = -sc.yb, xFront = -sc.xb;
    const QFont lx = FontOf(st.X.LabelFont), ly = FontOf(st.Y.LabelFont);
    const double gap = QFontMetricsF(lx, p.device()).height();
    AxisLayout a{p, sc, out, gap, NumberWriter{p, out, {}, 0.2 * gap}, f.Screen({0, 0, 0}),
                 /*zx*/ 0, /*zy*/ 0, /*column*/ QRectF(), /*count*/ 0, /*pad*/ 0.35 * gap};
    LayOutZColumn(a);
    const EdgeTexts xEdge = LayOutEdgeNumbers(
        a, sc.tx, sc.nxText, [&](double c) { return f.Screen({c, yFront, zLab}); },
        [&](double v) { return sc.nx(v); }, lx);
    const EdgeTexts yEdge = LayOutEdgeNumbers(
        a, sc.ty, sc.nyText, [&](double c) { return f.Screen({xFront, c, zLab}); },
        [&](double v) { return sc.ny(v); }, ly);
    LayOutAxisTitles(a, xEdge, yEdge);
    for (const QRectF& r : a.number.drawn) out.bounds |= r;
    return out;
}

// The surface's grid points in the cube and on the screen, and its contour
// levels.
struct Mesh {
    const Scene& sc;
    const SurfaceData& d;
    int Nx, Ny;
    std::vector<Vec3> v3;
    std::vector<QPointF> sp;
    std::vector<double> dep;
    std::vector<char> hole;
    std::vector<double> levels;
    double lstep;

    explicit Mesh(const Scene& s)
        : sc(s),
          d(s.f.d),
          Nx(d.Nx),
          Ny(d.Ny),
          v3(static_cast<std::size_t>(Nx) * Ny),
          sp(v3.size()),
          dep(v3.size()),
          hole(v3.size()),
          levels(ContourLevels(s.f.zlo, s.f.zhi, s.st().ContourLevels)),
          lstep(levels.size() >= 2 ? levels[1] - levels[0] : (s.f.zhi - s.f.zlo)) {
        const Frame& f = sc.f;
        for (int j = 0; j < Ny; ++j)
            for (int i = 0; i < Nx; ++i) {
                const std::size_t k = K(i, j);
                const float z = d.Z[k];
                hole[k] = d.IsHole(z);
                v3[k] = f.Cube(d.X0 + i * d.DX, d.Y0 + j * d.DY, hole[k] ? f.zlo : z);
                sp[k] = f.Screen(v3[k]);
                dep[k] = f.proj.Depth(v3[k]);
            }
    }
    static bool Drawable(const SurfaceData& d) {
        return d.Nx >= 2 && d.Ny >= 2 && d.Z.size() >= static_cast<std::size_t>(d.Nx) * d.Ny;
    }
    std::size_t K(int i, int j) const { return static_cast<std::size_t>(j) * Nx + i; }
    bool CellValid(int i, int j) const {
        return !hole[K(i, j)] && !hole[K(i + 1, j)] && !hole[K(i + 1, j + 1)] && !hole[K(i, j + 1)];
    }
    // Zone (0 .. 1) of the contour band holding z.
    double ZoneOf(double z) const {
        if (levels.empty()) return 0.5;
        const double k = std::floor((z - sc.f.zlo) / lstep);
        return std::clamp(k / static_cast<double>(levels.size()), 0.0, 1.0);
    }
    // Contour pieces of a cell at the plane zPlane (NaN: on the surface).
    void DrawCellContours(QPainter& p, int i, int j, double zPlane) const {
        const Frame& f = sc.f;
        const double z00 = d.At(i, j), z10 = d.At(i + 1, j), z11 = d.At(i + 1, j + 1),
                     z01 = d.At(i, j + 1);
        const double mn = std::min({z00, z10, z11, z01}), mx = std::max({z00, z10, z11, z01});
        if (levels.empty() || !(lstep > 0)) return;
        int k0 = static_cast<int>(std::ceil((mn - levels[0]) / lstep));
        int k1 = static_cast<int>(std::floor((mx - levels[0]) / lstep));
        k0 = std::max(k0, 0);
        k1 = std::min(k1, static_cast<int>(levels.size()) - 1);
        std::array<Segment, 2> seg;
        for (int k = k0; k <= k1; ++k) {
            const int n = CellContour(z00, z10, z11, z01, levels[k], seg);
            for (int s = 0; s < n; ++s) {
                auto at = [&](const Point2& q) {
                    const double x = d.X0 + (i + q.x) * d.DX, y = d.Y0 + (j + q.y) * d.DY;
                    Vec3 c = f.Cube(x, y, levels[k]);
                    if (!std::isnan(zPlane)) c.z = zPlane;
                    return f.Screen(c);
                };
                p.drawLine(at(seg[s].a), at(seg[s].b));
            }
        }
    }
};

// Zones and contours of the surface projected onto the top plane.
void DrawCeiling(QPainter& p, const Mesh& m) {
    const ChartStyle& st = m.sc.st();
    const SurfaceData& d = m.d;
    const QPen contourPen(QColor(0, 0, 0), 1);
    for (int j = 0; j + 1 < m.Ny; ++j)
        for (int i = 0; i + 1 < m.Nx; ++i) {
            if (!m.CellValid(i, j)) continue;
            if (st.CeilingZones) {
                const double zm =
                    (d.At(i, j) + d.At(i + 1, j) + d.At(i + 1, j + 1) + d.At(i, j + 1)) / 4;
                QPolygonF q;
                for (auto [a, b] : {std::pair{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}) {
                    Vec3 c = m.v3[m.K(a, b)];
                    c.z = Scene::H;
                    q << m.sc.f.Screen(c);
                }
                p.setPen(Qt::NoPen);
                p.setBrush(ZoneColour(m.ZoneOf(zm)));
                p.drawPolygon(q);
            }
            if (st.CeilingContours) {
                p.setPen(contourPen);
                m.DrawCellContours(p, i, j, Scene::H);
            }
        }
}

// A cell of the surface, or a wall of the solid body from grid point a to b
// down to the floor.
struct BodyItem {
    int kind;  // 0 cell, 1 wall
    int i, j;  // cell
    std::size_t a, b;
};

// The cells and walls the body shows, each with its depth.
std::vector<BodyItem> BodyItems(const Mesh& m, std::vector<double>& depth) {
    const ChartStyle& st = m.sc.st();
    const int Nx = m.Nx, Ny = m.Ny;
    const auto& v3 = m.v3;
    const auto& dep = m.dep;
    auto K = [&m](int i, int j) { return m.K(i, j); };
    std::vector<BodyItem> items;
    items.reserve(static_cast<std::size_t>(Nx) * Ny + 2 * (Nx + Ny));
    if (st.SurfaceVisible || st.Contoured || st.Zoned) {
        for (int j = 0; j + 1 < Ny; ++j)
            for (int i = 0; i + 1 < Nx; ++i) {
                if (!m.CellValid(i, j)) continue;
                items.push_back({0, i, j, 0, 0});
                depth.push_back(
                    (dep[K(i, j)] + dep[K(i + 1, j)] + dep[K(i + 1, j + 1)] + dep[K(i, j + 1)]) /
                    4);
            }
    }
    if (st.Solid && st.SurfaceVisible) {
        auto wall = [&](std::size_t a, std::size_t b) {
            if (m.hole[a] || m.hole[b]) return;
            items.push_back({1, 0, 0, a, b});
            Vec3 mid{(v3[a].x + v3[b].x) / 2, (v3[a].y + v3[b].y) / 2,
                     ((v3[a].z + v3[b].z) / 2 - Scene::H) / 2};
            depth.push_back(m.sc.f.proj.Depth(mid));
        };
        for (int i = 0; i + 1 < Nx; ++i) {
            wall(K(i, 0), K(i + 1, 0));
            wall(K(i, Ny - 1), K(i + 1, Ny - 1));
        }
        for (int j = 0; j + 1 < Ny; ++j) {
            wall(K(0, j), K(0, j + 1));
            wall(K(Nx - 1, j), K(Nx - 1, j + 1));
        }
    }
    return items;
}

// The surface's cells and, for the solid body, its walls down to the floor,
// farthest first: filled, shaded from the viewer's upper left, with mesh
// lines and contours.
void DrawBody(QPainter& p, const Mesh& m) {
    const ChartStyle& st = m.sc.st();
    const Frame& f = m.sc.f;
    const SurfaceData& d = m.d;
    const double H = Scene::H;
    const auto& v3 = m.v3;
    const auto& sp = m.sp;
    auto K = [&m](int i, int j) { return m.K(i, j); };
    const int alpha = st.Transparent ? 140 : 255;
    const QPen contourPen(QColor(0, 0, 0), 1);
    const QPen meshPen(QColor(20, 20, 20), 1);
    std::vector<double> depth;
    const std::vector<BodyItem> items = BodyItems(m, depth);
    // Toward the viewer, and the light from the viewer's upper left.
    const Vec3 toViewer = f.proj.ToViewer();
    Vec3 light{0.5 * toViewer.x - 0.6, 0.5 * toViewer.y + 0.3, 0.5 * toViewer.z + 0.8};
    const double ll = std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z);
    light = {light.x / ll, light.y / ll, light.z / ll};

    const int ys = st.YLineStride > 1 ? st.YLineStride : 1;
    const int xs = st.XLineStride > 1 ? st.XLineStride : 1;
    for (int idx : PainterOrder(depth)) {
        const BodyItem& it = items[static_cast<std::size_t>(idx)];
        if (it.kind == 1) {
            QPolygonF q;
            Vec3 fa = v3[it.a], fb = v3[it.b];
            fa.z = fb.z = -H;
            q << sp[it.a] << sp[it.b] << f.Screen(fb) << f.Screen(fa);
            p.setPen(QPen(Scaled(st.Back, 0.55, alpha), 1));
            p.setBrush(Scaled(st.Back, 0.85, alpha));
            p.drawPolygon(q);
            continue;
        }
        const int i = it.i, j = it.j;
        const std::size_t a = K(i, j), b = K(i + 1, j), c = K(i + 1, j + 1), e = K(i, j + 1);
        if (st.SurfaceVisible || st.Zoned) {
            // Normal of the cell from its diagonals.
            const Vec3 d1{v3[c].x - v3[a].x, v3[c].y - v3[a].y, v3[c].z - v3[a].z};
            const Vec3 d2{v3[e].x - v3[b].x, v3[e].y - v3[b].y, v3[e].z - v3[b].z};
            Vec3 n{d1.y * d2.z - d1.z * d2.y, d1.z * d2.x - d1.x * d2.z, d1.x * d2.y - d1.y * d2.x};
            const double nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            if (nl > 0) n = {n.x / nl, n.y / nl, n.z / nl};
            const bool front = n.x * toViewer.x + n.y * toViewer.y + n.z * toViewer.z >= 0;
            QColor base = front ? st.Front : st.Back;
            if (st.Zoned) base = ZoneColour(m.ZoneOf((d.Z[a] + d.Z[b] + d.Z[c] + d.Z[e]) / 4.0));
            double shade = 1;
            if (st.Shaded && st.SurfaceVisible) {
                const double cosl = std::fabs(n.x * light.x + n.y * light.y + n.z * light.z);
                shade = 0.25 + 0.75 * cosl * cosl;
            }
            const QColor fill = Scaled(base, shade, alpha);
            QPolygonF q;
            q << sp[a] << sp[b] << sp[c] << sp[e];
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawPolygon(q);
            if (st.SurfaceVisible && (st.YLines || st.XLines)) {
                // Every mesh line on the cell's edges: a neighbour painted
                // after it would cover the half of a line it left to it.
                p.setPen(meshPen);
                if (st.YLines) {
                    if (j % ys == 0) p.drawLine(sp[a], sp[b]);
                    if ((j + 1) % ys == 0) p.drawLine(sp[e], sp[c]);
                }
                if (st.XLines) {
                    if (i % xs == 0) p.drawLine(sp[a], sp[e]);
                    if ((i + 1) % xs == 0) p.drawLine(sp[b], sp[c]);
                }
            }
        }
        if (st.Contoured) {
            p.setPen(contourPen);
            m.DrawCellContours(p, i, j, std::nan(""));
        }
    }
}

// The surface, when the data make one: its projection onto the top plane,
// then the body.
void DrawSurface(QPainter& p, const Scene& sc) {
    if (!Mesh::Drawable(sc.f.d)) return;
    const Mesh m(sc);
    if (sc.st().CeilingZones || sc.st().CeilingContours) DrawCeiling(p, m);
    DrawBody(p, m);
}

// The frames of the chart area and of the whole chart, then header and
// footer.
void DrawFramesAndBlocks(QPainter& p, const QRectF& rect, const Scene& sc) {
    const ChartStyle& st = sc.st();
    if (st.AreaFrame) {
        p.setPen(QPen(QColor(64, 64, 64), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(sc.f.area.adjusted(0, 0, -1, -1));
    }
    if (st.OuterFrame) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(1, 1, -1, -1));
    }
    DrawBlock(p, rect, sc.f.area, st.Header);
    DrawBlock(p, rect, sc.f.area, st.Footer);
}

}  // namespace

void Render(QPainter& p, const QRectF& rect, const ChartStyle& st, const SurfaceData& d) {
    const DevicePointScale scale(p.device());
    p.save();
    p.setClipRect(rect);
    p.fillRect(rect, st.Background);
    double zlo = 0, zhi = 0;
    DrawnZRange(st, d, zlo, zhi);
    ChartStyle fitted = st;
    KeepAreaBelowHeader(fitted, rect, p.device());
    std::optional<Scene> fit;
    fit.emplace(fitted, d, rect, zlo, zhi);
    AxisTexts texts = LayOutAxisTexts(p, *fit);
    // Unless the user zoomed, moved or enlarged it, the cube shrinks until it
    // and its axis texts stand inside the chart area at any view.
    const ViewParams& v = st.View;
    if (v.Zoom == 1 && v.PanX == 0 && v.PanY == 0 && v.Scale <= 1) {
        const QRectF area = fit->f.area;
        for (int k = 0; k < 12; ++k) {
            QRectF all = texts.bounds;
            for (double x : {-1.0, 1.0})
                for (double y : {-1.0, 1.0})
                    for (double z : {-Scene::H, Scene::H}) {
                        const QPointF c = fit->f.Screen({x, y, z});
                        all |= QRectF(c, QSizeF(1, 1));
                    }
            if (area.contains(all)) break;
            // Each side's room from the cube's centre over what it takes.
            const QPointF o = fit->f.Screen({0, 0, 0});
            double k2 = 1;
            if (all.left() < area.left())
                k2 = std::min(k2, (o.x() - area.left()) / std::max(1.0, o.x() - all.left()));
            if (all.right() > area.right())
                k2 = std::min(k2, (area.right() - o.x()) / std::max(1.0, all.right() - o.x()));
            if (all.top() < area.top())
                k2 = std::min(k2, (o.y() - area.top()) / std::max(1.0, o.y() - all.top()));
            if (all.bottom() > area.bottom())
                k2 = std::min(k2, (area.bottom() - o.y()) / std::max(1.0, all.bottom() - o.y()));
            fitted.View.Zoom *= std::clamp(k2, 0.5, 0.97);
            fit.emplace(fitted, d, rect, zlo, zhi);
            texts = LayOutAxisTexts(p, *fit);
        }
    }
    const Scene& sc = *fit;
    p.setRenderHint(QPainter::Antialiasing, false);
    // The cube, its surface and its texts inside the chart area: a view
    // enlarged, moved or zoomed past it is cut at its edge, the middle of
    // the frame line drawn over it (not the far side of the area's last
    // pixel, which shows below and right of the line).
    p.save();
    p.setClipRect(sc.f.area.adjusted(0, 0, -1, -1) & rect, Qt::IntersectClip);
    DrawBackPlanes(p, sc);
    DrawSurface(p, sc);
    // The texts last: a number or title beside the cube is never hidden by
    // the surface.
    for (const PlacedText& t : texts.texts)
        DrawText(p, t.anchor, t.text, t.font, st.AxisText, t.align);
    p.restore();
    DrawFramesAndBlocks(p, rect, sc);
    p.restore();
}

// ------------------------------------------------------------------ widget

SurfaceChart::SurfaceChart(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

void SurfaceChart::SetStyle(const ChartStyle& s) {
    style_ = s;
    Changed();
}

void SurfaceChart::SetData(SurfaceData d) {
    data_ = std::move(d);
    Changed();
}

void SurfaceChart::EndBatch() {
    if (batch_ > 0) --batch_;
    if (batch_ == 0 && pending_) {
        pending_ = false;
        update();
    }
}

void SurfaceChart::Changed() {
    if (batch_ > 0) {
        pending_ = true;
        return;
    }
    update();
}

void SurfaceChart::AddAction(int input, int qualifier, int key, int action) {
    actions_.push_back({input, qualifier, key, action});
}

void SurfaceChart::viewChanged() {
    if (ViewChanged) ViewChanged(style_.View.Elevation, style_.View.Roll);
    Changed();
}

void SurfaceChart::CallAction(int action, int x, int y) {
    const QPoint pos(x, y);
    switch (action) {
        case kActStart:
            anchor_ = pos;
            startView_ = style_.View;
            acting_ = true;
            break;
        case kActEnd:
            acting_ = false;
            break;
        case kActCancel:
            if (acting_) {
                style_.View = startView_;
                acting_ = false;
                viewChanged();
            }
            break;
        case kActRotate:
            if (!acting_) break;
            style_.View.Rotation = startView_.Rotation + (x - anchor_.x()) * 0.5;
            style_.View.Elevation = startView_.Elevation + (y - anchor_.y()) * 0.5;
            viewChanged();
            break;
        case kActScale:
            if (!acting_) break;
            style_.View.Scale = startView_.Scale * std::exp(-(y - anchor_.y()) / 200.0);
            viewChanged();
            break;
        case kActMove:
            if (!acting_) break;
            style_.View.PanX = startView_.PanX + (x - anchor_.x());
            style_.View.PanY = startView_.PanY + (y - anchor_.y());
            viewChanged();
            break;
        case kActZoomStart:
            anchor_ = pos;
            band_ = QRect(pos, pos);
            acting_ = true;
            update();
            break;
        case kActZoomDrag:
            if (!acting_) break;
            band_ = QRect(anchor_, pos).normalized();
            update();
            break;
        case kActZoomEnd: {
            const QRect band = band_;
            band_ = QRect();
            acting_ = false;
            if (band.width() > 4 && band.height() > 4) {
                const QRectF area = Frame::PlotOf(AreaOf(style_, QRectF(rect())));
                const double fz =
                    std::min(area.width() / band.width(), area.height() / band.height());
                const QPointF A = area.center();
                const QPointF b = QRectF(band).center();
                style_.View.PanX = -fz * (b.x() - A.x() - style_.View.PanX);
                style_.View.PanY = -fz * (b.y() - A.y() - style_.View.PanY);
                style_.View.Zoom *= fz;
                viewChanged();
            } else {
                update();
            }
            break;
        }
        case kActZoomCancel:
            band_ = QRect();
            acting_ = false;
            update();
            break;
        case kActReset:
            style_.View.Zoom = 1;
            style_.View.Scale = 1;
            style_.View.PanX = style_.View.PanY = 0;
            acting_ = false;
            viewChanged();
            break;
        default:
            break;
    }
}

bool SurfaceChart::dispatch(int input, int qualifier, int key, QPoint pos) {
    for (const ActionEntry& e : actions_) {
        if (e.Input == input && e.Qualifier == qualifier && e.Key == key) {
            CallAction(e.Action, pos.x(), pos.y());
            return true;
        }
    }
    return false;
}

void SurfaceChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Render(p, QRectF(rect()), style_, data_);
    if (!band_.isNull()) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(band_);
    }
}

void SurfaceChart::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        emit RightClicked(e->pos());
        return;
    }
    if (e->button() == Qt::LeftButton) dispatch(kInLeftDown, 0, 0, e->pos());
}

void SurfaceChart::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) dispatch(kInMouseMove, 1, 0, e->pos());
}

void SurfaceChart::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) dispatch(kInLeftUp, 0, 0, e->pos());
}

void SurfaceChart::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && dispatch(kInKeyDown, 1, 27, mapFromGlobal(QCursor::pos())))
        return;
    QWidget::keyPressEvent(e);
}

QImage SurfaceChart::ToImage(QSize size) const {
    const qreal dpr = devicePixelRatioF();
    QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::white);
    QPainter p(&img);
    Render(p, QRectF(QPointF(0, 0), QSizeF(size)), style_, data_);
    return img;
}

}  // namespace platform::chart3d
