#include "chart2d.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "platform/codepage/qtext.h"
#include "platform/fonts/devicescale.h"

namespace chart2d {

namespace {

constexpr double kTickMajor = 6, kTickMinor = 3, kGap = 4, kTextPad = 3;
// Pixel coordinates are clamped here before drawing: the mark lines run to
// +-1E8 in data units, far beyond what the raster engine handles exactly.
constexpr double kPixelLimit = 1e5;

bool Finite(double v) { return std::isfinite(v); }

// Point sizes scaled for the painter's device (render sets the factor).
void SetFont(QPainter& p, const QFont& f) {
    const double scale = platform::PointScale();
    if (scale == 1 || f.pointSizeF() <= 0) {
        p.setFont(f);
        return;
    }
    QFont g = f;
    g.setPointSizeF(f.pointSizeF() * scale);
    p.setFont(g);
}

double Clamp(double v) { return std::clamp(v, -kPixelLimit, kPixelLimit); }

QSizeF MultiLineSize(const QFont& f, const QString& text) {
    const QFontMetricsF fm(f);
    const QStringList lines = platform::LineFeeds(text).split(QLatin1Char('\n'));
    double w = 0;
    for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
    return {w, fm.height() * lines.size()};
}

bool UsesLog(const Axis& a) { return a.logarithmic && a.min > 0 && a.max > 0; }

// Fraction of the axis range at which v lies.
double Fraction(const Axis& a, double v) {
    if (UsesLog(a)) {
        if (v <= 0) return -kPixelLimit;
        return (std::log10(v) - std::log10(a.min)) / (std::log10(a.max) - std::log10(a.min));
    }
    const double span = a.max - a.min;
    return span != 0 ? (v - a.min) / span : 0;
}

double FromFraction(const Axis& a, double f) {
    if (UsesLog(a)) {
        const double lo = std::log10(a.min), hi = std::log10(a.max);
        return std::pow(10.0, lo + f * (hi - lo));
    }
    return a.min + f * (a.max - a.min);
}

// Step in use for a spacing: the automatic one, or the fixed one when it
// gives a drawable number of lines.
double StepOf(const Axis& a, const Spacing& s, double autoStep) {
    return !s.automatic && SpacingDrawable(a, s.value) ? s.value : autoStep;
}

int AutoCount(double pixels, double perInterval) {
    return std::clamp(static_cast<int>(pixels / perInterval), 2, 10);
}

struct Steps {
    double grid = 0, tick = 0, number = 0;
};

double AutoNumberStep(const Axis& a, double pixels, double perInterval) {
    return NiceStep(std::fabs(a.max - a.min), AutoCount(pixels, perInterval));
}

double AutoTickStep(double number) {
    // Subdivide 1 and 5 into fifths, 2 into quarters.
    const double mant = number / std::pow(10.0, std::floor(std::log10(number)));
    return std::fabs(mant - 2) < 0.01 ? number / 4 : number / 5;
}

Steps StepsOf(const Axis& a, double pixels, double perInterval) {
    Steps s;
    const double n = AutoNumberStep(a, pixels, perInterval);
    s.number = StepOf(a, a.number, n);
    s.grid = StepOf(a, a.grid, s.number);
    s.tick = StepOf(a, a.tick, AutoTickStep(s.number));
    return s;
}

// Values k * step inside [min, max] (a little tolerance at both ends).
std::vector<double> Multiples(const Axis& a, double step) {
    std::vector<double> v;
    const double lo = std::min(a.min, a.max), hi = std::max(a.min, a.max);
    if (!(step > 0) || !Finite(lo) || !Finite(hi)) return v;
    const double eps = step * 1e-6;
    const double k0 = std::ceil((lo - eps) / step), k1 = std::floor((hi + eps) / step);
    if (k1 - k0 > 5000) return v;
    for (double k = k0; k <= k1; ++k) {
        double x = k * step;
        if (std::fabs(x) < eps) x = 0;
        v.push_back(x);
    }
    return v;
}

// k * 10^d for every k of ks inside the range of a.
std::vector<double> Powers(const Axis& a, std::initializer_list<int> ks, int shift = 0) {
    std::vector<double> v;
    const double lo = std::min(a.min, a.max), hi = std::max(a.min, a.max);
    const int d0 = static_cast<int>(std::floor(std::log10(lo)));
    const int d1 = static_cast<int>(std::ceil(std::log10(hi)));
    if (d1 - d0 > 300) return v;
    for (int d = d0; d <= d1; ++d)
        for (int k : ks) {
            const double x = k * std::pow(10.0, d + shift);
            if (x >= lo * (1 - 1e-9) && x <= hi * (1 + 1e-9)) v.push_back(x);
        }
    return v;
}

// Where numbers and grid (major) or ticks (minor) of a logarithmic axis
// stand: at the decades with 1..9 per decade between; a range with fewer
// than two decades takes 1..9 times its powers of ten with tenths between;
// a range inside one such step (350..375 K) takes the linear step given.
std::vector<double> LogValues(const Axis& a, bool minor, double linearStep) {
    std::vector<double> v = Powers(a, {1});
    if (v.size() >= 2) return minor ? Powers(a, {1, 2, 3, 4, 5, 6, 7, 8, 9}) : v;
    v = Powers(a, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    if (v.size() >= 2) {
        if (!minor) return v;
        return Powers(a, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25, 30,
                          35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95},
                      -1);
    }
    return Multiples(a, linearStep);
}

std::vector<double> NumberValues(const Axis& a, const Steps& s) {
    return UsesLog(a) ? LogValues(a, false, s.number) : Multiples(a, s.number);
}

QString NumberText(const Axis& a, double v, double step) {
    if (UsesLog(a)) return QString::number(v, 'g', 6);
    int decimals = 0;
    if (step > 0 && step < 1) decimals = static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    // Steps like 0.25 need one digit more than their power of ten.
    if (step > 0) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) > 1e-6) ++decimals;
    }
    decimals = std::clamp(decimals, 0, 12);
    if (std::fabs(v) < step * 1e-6) v = 0;
    if (std::fabs(v) >= 1e7 || (v != 0 && std::fabs(v) < 1e-5 && decimals > 10))
        return QString::number(v, 'g', 6);
    return QString::number(v, 'f', decimals);
}

double NumbersWidth(const Axis& a, const Steps& s) {
    const QFontMetricsF fm(a.numberFont);
    double w = 0;
    const std::vector<double> vals = NumberValues(a, s);
    for (double v : vals) w = std::max(w, fm.horizontalAdvance(NumberText(a, v, s.number)));
    if (vals.empty()) w = fm.horizontalAdvance(QStringLiteral("0.00"));
    return w;
}

double LineHeight(const QFont& f) { return QFontMetricsF(f).height(); }

Qt::PenStyle PenStyle(LinePattern p) {
    switch (p) {
        case LinePattern::None:
            return Qt::NoPen;
        case LinePattern::Solid:
            return Qt::SolidLine;
        case LinePattern::Dash:
            return Qt::DashLine;
        case LinePattern::Dot:
            return Qt::DotLine;
        case LinePattern::DashDot:
            return Qt::DashDotLine;
        case LinePattern::LongDash:
            return Qt::CustomDashLine;
    }
    return Qt::SolidLine;
}

QPen MakePen(const QColor& c, double width, LinePattern p) {
    QPen pen(c, std::max(1.0, width), PenStyle(p), Qt::FlatCap, Qt::RoundJoin);
    if (p == LinePattern::LongDash) pen.setDashPattern({8, 4});
    return pen;
}

void DrawBorder(QPainter& p, const QRectF& r, Border b, int width, const QColor& c) {
    if (b == Border::None) return;
    p.save();
    p.setBrush(Qt::NoBrush);
    const double w = std::max(1, width);
    if (b == Border::Raised) {
        p.setPen(QPen(QColor(255, 255, 255), w));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QPen(QColor(128, 128, 128), w));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    } else {
        p.setPen(QPen(c, w));
        p.drawRect(r);
        if (b == Border::Double) p.drawRect(r.adjusted(w + 2, w + 2, -w - 2, -w - 2));
    }
    p.restore();
}

void DrawTextBlock(QPainter& p, const QRectF& box, const QFont& f, const QColor& c,
                   const QString& text, Qt::Alignment align) {
    SetFont(p, f);
    p.setPen(c);
    p.drawText(box, static_cast<int>(align), platform::LineFeeds(text));
}

}  // namespace

// --- Geometry ---------------------------------------------------------------

QSizeF TextSize(const TextBox& t) {
    const QSizeF s = MultiLineSize(t.font, t.text);
    return {s.width() + 2 * kTextPad, s.height() + 2 * kTextPad};
}

QRectF TextRect(const TextBox& t) { return {t.pos, TextSize(t)}; }

Margins ResolvedMargins(const ChartModel& m) {
    Margins r = m.layout.margins;
    const QRectF ca = m.layout.chartArea;
    if (r.autoLeft) {
        const Steps s = StepsOf(m.y, ca.height(), 45);
        double w = kTickMajor + kGap + NumbersWidth(m.y, s) + kGap;
        if (!m.y.title.isEmpty() && m.y.titleVertical)
            w += MultiLineSize(m.y.titleFont, m.y.title).height() + kGap;
        r.left = m.y.visible ? w + 4 : 10;
    }
    if (r.autoBottom) {
        double h = kTickMajor + kGap + LineHeight(m.x.numberFont) + kGap;
        if (!m.x.title.isEmpty()) h += MultiLineSize(m.x.titleFont, m.x.title).height() + kGap;
        // Room for the footer line under the axis title.
        if (m.footer.visible && !m.footer.text.isEmpty()) h += LineHeight(m.footer.font) + kGap;
        r.bottom = m.x.visible ? h + 4 : 10;
    }
    if (r.autoTop) {
        double h = LineHeight(m.header.font) + 2 * kTextPad;
        if (m.y.visible && !m.y.title.isEmpty() && !m.y.titleVertical) {
            const double title = MultiLineSize(m.y.titleFont, m.y.title).height() + 2 * kGap;
            h = std::max(h, title);
            // A header at the top stands above the title, not over it.
            if (m.header.visible && !m.header.text.isEmpty()) {
                const QRectF head = TextRect(m.header);
                if (head.bottom() < ca.center().y())
                    h = std::max(h, head.bottom() - ca.top() + title);
            }
        }
        r.top = h + kGap;
    }
    if (r.autoRight) {
        r.right = 20;
        if (m.y2.visible) {
            const Steps s = StepsOf(m.y2, ca.height(), 45);
            r.right += kTickMajor + kGap + NumbersWidth(m.y2, s);
            if (!m.y2.title.isEmpty())
                r.right += MultiLineSize(m.y2.titleFont, m.y2.title).height() + kGap;
        }
    }
    return r;
}

QRectF YTitleRect(const ChartModel& m) {
    const Axis& a = m.y;
    if (!a.visible || a.title.isEmpty() || a.titleVertical) return {};
    const QRectF pr = PlotRect(m);
    const QSizeF ts = MultiLineSize(a.titleFont, a.title);
    // Centred over the axis, but never out of the chart area at the left.
    const double left =
        std::max(pr.left() - ts.width() / 2, std::max(m.layout.chartArea.left(), 0.0) + kGap);
    return {left, pr.top() - ts.height() - kGap, ts.width() + 2, ts.height()};
}

QRectF PlotRect(const ChartModel& m) {
    const Margins r = ResolvedMargins(m);
    const QRectF ca = m.layout.chartArea;
    QRectF p(ca.left() + r.left, ca.top() + r.top, ca.width() - r.left - r.right,
             ca.height() - r.top - r.bottom);
    if (p.width() < 1) p.setWidth(1);
    if (p.height() < 1) p.setHeight(1);
    return p;
}

QPointF DataToPixel(const ChartModel& m, QPointF d) {
    const QRectF pr = PlotRect(m);
    return {pr.left() + Fraction(m.x, d.x()) * pr.width(),
            pr.bottom() - Fraction(m.y, d.y()) * pr.height()};
}

QPointF PixelToData(const ChartModel& m, QPointF px) {
    const QRectF pr = PlotRect(m);
    return {FromFraction(m.x, (px.x() - pr.left()) / pr.width()),
            FromFraction(m.y, (pr.bottom() - px.y()) / pr.height())};
}

namespace {

std::vector<const Series*> LegendSeries(const ChartModel& m) {
    std::vector<const Series*> v;
    for (const Group& g : m.groups)
        for (const Series& s : g.series)
            if (s.visible && !s.legend.isEmpty()) v.push_back(&s);
    return v;
}

constexpr double kSample = 24;

}  // namespace

QRectF LegendRect(const ChartModel& m) {
    const auto entries = LegendSeries(m);
    const QFontMetricsF fm(m.legend.font);
    const double rowH = std::max(fm.height(), 8.0);
    double w = 0, h = 0;
    for (const Series* s : entries) {
        const double ew = kSample + kGap + fm.horizontalAdvance(s->legend);
        if (m.legend.orientation == Orientation::Vertical) {
            w = std::max(w, ew);
            h += rowH;
        } else {
            w += ew + 2 * kGap;
            h = rowH;
        }
    }
    if (entries.empty()) return {m.legend.pos, QSizeF(0, 0)};
    return {m.legend.pos, QSizeF(w + 2 * kTextPad, h + 2 * kTextPad)};
}

namespace {

bool LabelAnchorAt(const ChartModel& m, const Label& l, QPointF& at, const QRectF& pr) {
    auto toPixel = [&](QPointF d) {
        return QPointF(pr.left() + Fraction(m.x, d.x()) * pr.width(),
                       pr.bottom() - Fraction(m.y, d.y()) * pr.height());
    };
    if (l.toPoint) {
        if (l.group < 0 || l.group > 1) return false;
        const Group& g = m.groups[static_cast<size_t>(l.group)];
        if (l.series < 0 || l.series >= static_cast<int>(g.series.size())) return false;
        const Series& s = g.series[static_cast<size_t>(l.series)];
        if (l.point < 0 || l.point >= static_cast<int>(s.points.size())) return false;
        const QPointF d = s.points[static_cast<size_t>(l.point)];
        if (!Finite(d.x()) || !Finite(d.y()) || d.y() == kMissing) return false;
        at = toPixel(d);
    } else {
        at = toPixel(l.coordinate);
    }
    return Finite(at.x()) && Finite(at.y());
}

}  // namespace

bool LabelAnchor(const ChartModel& m, const Label& l, QPointF& at) {
    return LabelAnchorAt(m, l, at, PlotRect(m));
}

Region RegionAt(const ChartModel& m, QPointF px) {
    if (m.legend.visible) {
        const QRectF lr = LegendRect(m);
        if (!lr.isEmpty() && lr.contains(px)) return Region::Legend;
    }
    if (m.header.visible && !m.header.text.isEmpty() && TextRect(m.header).contains(px))
        return Region::Header;
    if (m.footer.visible && !m.footer.text.isEmpty() && TextRect(m.footer).contains(px))
        return Region::Footer;
    if (PlotRect(m).contains(px)) return Region::Plot;
    if (m.layout.chartArea.contains(px)) return Region::ChartArea;
    return Region::None;
}

Hit NearestPoint(const ChartModel& m, int g, QPointF px) {
    Hit best;
    if (g < 0 || g > 1) return best;
    const QRectF pr = PlotRect(m);
    const double x0 = pr.left(), y0 = pr.bottom(), w = pr.width(), h = pr.height();
    double bestD2 = 0;
    const auto& series = m.groups[static_cast<size_t>(g)].series;
    for (size_t s = 0; s < series.size(); ++s) {
        if (!series[s].visible) continue;
        const auto& pts = series[s].points;
        for (size_t i = 0; i < pts.size(); ++i) {
            const QPointF d = pts[i];
            if (d.y() == kMissing || !Finite(d.x()) || !Finite(d.y())) continue;
            const double dx = x0 + Fraction(m.x, d.x()) * w - px.x();
            const double dy = y0 - Fraction(m.y, d.y()) * h - px.y();
            const double d2 = dx * dx + dy * dy;
            if (best.series < 0 || d2 < bestD2) {
                best.series = static_cast<int>(s);
                best.point = static_cast<int>(i);
                bestD2 = d2;
            }
        }
    }
    if (best.series >= 0) best.distance = std::sqrt(bestD2);
    return best;
}

// --- Spacings ---------------------------------------------------------------

double NiceStep(double span, int count) {
    span = std::fabs(span);
    if (!Finite(span) || span <= 0 || count < 1) return 1;
    const double raw = span / count;
    const double p10 = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / p10;
    const double nice = f <= 1.0001 ? 1 : f <= 2.0001 ? 2 : f <= 5.0001 ? 5 : 10;
    return nice * p10;
}

bool SpacingDrawable(const Axis& a, double step) {
    const double span = std::fabs(a.max - a.min);
    return step > 0 && Finite(step) && span / step <= 2000;
}

void UpdateAutoSpacings(ChartModel& m) {
    const QRectF pr = PlotRect(m);
    auto apply = [](Axis& a, double pixels, double per) {
        const Steps s = StepsOf(a, pixels, per);
        if (a.number.automatic) a.number.value = s.number;
        if (a.grid.automatic) a.grid.value = s.grid;
        if (a.tick.automatic) a.tick.value = s.tick;
    };
    apply(m.x, pr.width(), 80);
    apply(m.y, pr.height(), 45);
    apply(m.y2, pr.height(), 45);
}

// --- Drawing ----------------------------------------------------------------

namespace {

// Data -> pixel mapping with the plot rectangle computed once.
struct Map {
    const ChartModel& m;
    QRectF pr;
    explicit Map(const ChartModel& model) : m(model), pr(PlotRect(model)) {}
    double X(double x) const { return pr.left() + Fraction(m.x, x) * pr.width(); }
    double Y(double y) const { return pr.bottom() - Fraction(m.y, y) * pr.height(); }
    QPointF P(QPointF d) const { return {X(d.x()), Y(d.y())}; }
};

void DrawSymbol(QPainter& p, Symbol sym, QPointF c, double size) {
    const double r = std::max(1.0, size) / 2 + 0.5;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    auto tri = [&](bool up) {
        QPolygonF t;
        if (up)
            t << QPointF(c.x(), c.y() - r) << QPointF(c.x() + r, c.y() + r)
              << QPointF(c.x() - r, c.y() + r);
        else
            t << QPointF(c.x(), c.y() + r) << QPointF(c.x() + r, c.y() - r)
              << QPointF(c.x() - r, c.y() - r);
        return t;
    };
    QPolygonF diamond;
    diamond << QPointF(c.x(), c.y() - r) << QPointF(c.x() + r, c.y()) << QPointF(c.x(), c.y() + r)
            << QPointF(c.x() - r, c.y());
    const QBrush fill = p.pen().color();
    switch (sym) {
        case Symbol::None:
            return;
        case Symbol::FilledCircle:
            p.setBrush(fill);
            p.drawEllipse(box);
            break;
        case Symbol::FilledSquare:
            p.setBrush(fill);
            p.drawRect(box);
            break;
        case Symbol::FilledTriangleUp:
            p.setBrush(fill);
            p.drawPolygon(tri(true));
            break;
        case Symbol::FilledDiamond:
            p.setBrush(fill);
            p.drawPolygon(diamond);
            break;
        case Symbol::Star:
            p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
            p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
            p.drawLine(box.topLeft(), box.bottomRight());
            p.drawLine(box.bottomLeft(), box.topRight());
            break;
        case Symbol::VerticalBar:
            p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
            break;
        case Symbol::HorizontalBar:
            p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
            break;
        case Symbol::Cross:
            p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
            p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
            break;
        case Symbol::OpenCircle:
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box);
            break;
        case Symbol::OpenSquare:
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
            break;
        case Symbol::OpenTriangleUp:
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(tri(true));
            break;
        case Symbol::DiagonalCross:
            p.drawLine(box.topLeft(), box.bottomRight());
            p.drawLine(box.bottomLeft(), box.topRight());
            break;
        case Symbol::FilledTriangleDown:
            p.setBrush(fill);
            p.drawPolygon(tri(false));
            break;
        case Symbol::OpenDiamond:
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(diamond);
            break;
        case Symbol::OpenTriangleDown:
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(tri(false));
            break;
    }
}

void DrawSeries(QPainter& p, const Map& map, const Series& s, std::vector<QPointF>& buf) {
    const ChartModel& m = map.m;
    const QRectF pr = map.pr;
    const double x0 = pr.left(), y0 = pr.bottom(), w = pr.width(), h = pr.height();
    auto toPixel = [&](QPointF d) {
        return QPointF(Clamp(x0 + Fraction(m.x, d.x()) * w), Clamp(y0 - Fraction(m.y, d.y()) * h));
    };
    if (s.style.pattern != LinePattern::None && s.points.size() > 1) {
        p.setPen(MakePen(s.style.lineColor, s.style.lineWidth, s.style.pattern));
        p.setBrush(Qt::NoBrush);
        buf.clear();
        auto flush = [&] {
            if (buf.size() > 1) p.drawPolyline(buf.data(), static_cast<int>(buf.size()));
            buf.clear();
        };
        for (const QPointF& d : s.points) {
            if (d.y() == kMissing || !Finite(d.x()) || !Finite(d.y())) {
                flush();
                continue;
            }
            buf.push_back(toPixel(d));
        }
        flush();
    }
    if (s.style.symbol != Symbol::None) {
        p.setPen(QPen(s.style.symbolColor, 1));
        for (const QPointF& d : s.points) {
            if (d.y() == kMissing || !Finite(d.x()) || !Finite(d.y())) continue;
            const QPointF c = toPixel(d);
            if (!pr.adjusted(-10, -10, 10, 10).contains(c)) continue;
            DrawSymbol(p, s.style.symbol, c, s.style.symbolSize);
        }
    }
}

void DrawGrid(QPainter& p, const Map& map, const Steps& sx, const Steps& sy) {
    const ChartModel& m = map.m;
    const QRectF& pr = map.pr;
    if (m.x.visible && m.x.gridPattern != LinePattern::None) {
        p.setPen(MakePen(m.x.gridColor, 1, m.x.gridPattern));
        const auto v = UsesLog(m.x) ? LogValues(m.x, false, sx.grid) : Multiples(m.x, sx.grid);
        for (double x : v) {
            const double px = map.X(x);
            p.drawLine(QPointF(px, pr.top()), QPointF(px, pr.bottom()));
        }
    }
    if (m.y.visible && m.y.gridPattern != LinePattern::None) {
        p.setPen(MakePen(m.y.gridColor, 1, m.y.gridPattern));
        const auto v = UsesLog(m.y) ? LogValues(m.y, false, sy.grid) : Multiples(m.y, sy.grid);
        for (double y : v) {
            const double py = map.Y(y);
            p.drawLine(QPointF(pr.left(), py), QPointF(pr.right(), py));
        }
    }
}

double CrossingPixel(const Axis& other, Placement pl, double atMin, double atMax,
                     double zeroPixel) {
    switch (pl) {
        case Placement::Min:
            return atMin;
        case Placement::Max:
            return atMax;
        case Placement::Zero: {
            const double lo = std::min(atMin, atMax), hi = std::max(atMin, atMax);
            (void)other;
            return std::clamp(zeroPixel, lo, hi);
        }
    }
    return atMin;
}

void DrawXAxis(QPainter& p, const Map& map, const Steps& s) {
    const ChartModel& m = map.m;
    const QRectF& pr = map.pr;
    const Axis& a = m.x;
    if (!a.visible) return;
    const double zero = map.Y(UsesLog(m.y) ? m.y.min : 0.0);
    const double yAxis = CrossingPixel(m.y, a.crossing, pr.bottom(), pr.top(), zero);
    p.setPen(QPen(a.color, 1));
    p.drawLine(QPointF(pr.left(), yAxis), QPointF(pr.right(), yAxis));
    const auto minor = UsesLog(a) ? LogValues(a, true, s.tick) : Multiples(a, s.tick);
    for (double x : minor) {
        const double px = map.X(x);
        p.drawLine(QPointF(px, yAxis), QPointF(px, yAxis + kTickMinor));
    }
    const QFontMetricsF fm(a.numberFont);
    const double numberTop = a.numbers == NumberPlace::AtMin    ? pr.bottom() + kTickMajor + 1
                             : a.numbers == NumberPlace::AtAxis ? yAxis + kTickMajor + 1
                                                                : pr.top() - kGap - fm.height();
    SetFont(p, a.numberFont);
    for (double x : NumberValues(a, s)) {
        const double px = map.X(x);
        p.drawLine(QPointF(px, yAxis), QPointF(px, yAxis + kTickMajor));
        const QString t = NumberText(a, x, s.number);
        const double tw = fm.horizontalAdvance(t);
        p.drawText(QRectF(px - tw / 2 - 1, numberTop, tw + 2, fm.height()), Qt::AlignCenter, t);
    }
    if (!a.title.isEmpty()) {
        const QSizeF ts = MultiLineSize(a.titleFont, a.title);
        const double top = pr.bottom() + kTickMajor + 1 + fm.height() + kGap;
        DrawTextBlock(
            p, QRectF(pr.center().x() - ts.width() / 2 - 1, top, ts.width() + 2, ts.height()),
            a.titleFont, a.color, a.title, Qt::AlignHCenter | Qt::AlignTop);
    }
}

void DrawYAxis(QPainter& p, const Map& map, const Steps& s) {
    const ChartModel& m = map.m;
    const QRectF& pr = map.pr;
    const Axis& a = m.y;
    if (!a.visible) return;
    const double zero = map.X(UsesLog(m.x) ? m.x.min : 0.0);
    const double xAxis = CrossingPixel(m.x, a.crossing, pr.left(), pr.right(), zero);
    p.setPen(QPen(a.color, 1));
    p.drawLine(QPointF(xAxis, pr.top()), QPointF(xAxis, pr.bottom()));
    const auto minor = UsesLog(a) ? LogValues(a, true, s.tick) : Multiples(a, s.tick);
    for (double y : minor) {
        const double py = map.Y(y);
        p.drawLine(QPointF(xAxis - kTickMinor, py), QPointF(xAxis, py));
    }
    const QFontMetricsF fm(a.numberFont);
    const double right = a.numbers == NumberPlace::AtMin    ? pr.left() - kTickMajor - kGap
                         : a.numbers == NumberPlace::AtAxis ? xAxis - kTickMajor - kGap
                                                            : -1;
    SetFont(p, a.numberFont);
    double widest = 0;
    for (double y : NumberValues(a, s)) {
        const double py = map.Y(y);
        p.drawLine(QPointF(xAxis - kTickMajor, py), QPointF(xAxis, py));
        const QString t = NumberText(a, y, s.number);
        const double tw = fm.horizontalAdvance(t);
        widest = std::max(widest, tw);
        if (a.numbersVertical) {
            p.save();
            const double cx = right >= 0 ? right - fm.height() / 2 : pr.right() + kTickMajor + kGap;
            p.translate(cx, py);
            p.rotate(-90);
            p.drawText(QRectF(-tw / 2 - 1, -fm.height() / 2, tw + 2, fm.height()), Qt::AlignCenter,
                       t);
            p.restore();
        } else if (right >= 0) {
            p.drawText(QRectF(right - tw - 2, py - fm.height() / 2, tw + 2, fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter, t);
        } else {
            p.drawText(
                QRectF(pr.right() + kTickMajor + kGap, py - fm.height() / 2, tw + 2, fm.height()),
                Qt::AlignLeft | Qt::AlignVCenter, t);
        }
    }
    if (!a.title.isEmpty()) {
        const QSizeF ts = MultiLineSize(a.titleFont, a.title);
        if (a.titleVertical) {
            const double numbersW = a.numbersVertical ? fm.height() : widest;
            const double cx = pr.left() - kTickMajor - kGap - numbersW - kGap - ts.height() / 2;
            p.save();
            p.translate(cx, pr.center().y());
            p.rotate(-90);
            DrawTextBlock(
                p, QRectF(-ts.width() / 2 - 1, -ts.height() / 2, ts.width() + 2, ts.height()),
                a.titleFont, a.color, a.title, Qt::AlignCenter);
            p.restore();
        } else {
            DrawTextBlock(p, YTitleRect(m), a.titleFont, a.color, a.title,
                          Qt::AlignLeft | Qt::AlignTop);
        }
    }
}

// The second y axis stands at the right edge, with its own range.
void DrawY2Axis(QPainter& p, const Map& map) {
    const ChartModel& m = map.m;
    const Axis& a = m.y2;
    if (!a.visible) return;
    const QRectF& pr = map.pr;
    const Steps s = StepsOf(a, pr.height(), 45);
    auto toPixel = [&](double v) { return pr.bottom() - Fraction(a, v) * pr.height(); };
    p.setPen(QPen(a.color, 1));
    p.drawLine(QPointF(pr.right(), pr.top()), QPointF(pr.right(), pr.bottom()));
    for (double v : UsesLog(a) ? LogValues(a, true, s.tick) : Multiples(a, s.tick))
        p.drawLine(QPointF(pr.right(), toPixel(v)), QPointF(pr.right() + kTickMinor, toPixel(v)));
    const QFontMetricsF fm(a.numberFont);
    SetFont(p, a.numberFont);
    double widest = 0;
    for (double v : NumberValues(a, s)) {
        const double py = toPixel(v);
        p.drawLine(QPointF(pr.right(), py), QPointF(pr.right() + kTickMajor, py));
        const QString t = NumberText(a, v, s.number);
        const double tw = fm.horizontalAdvance(t);
        widest = std::max(widest, tw);
        p.drawText(
            QRectF(pr.right() + kTickMajor + kGap, py - fm.height() / 2, tw + 2, fm.height()),
            Qt::AlignLeft | Qt::AlignVCenter, t);
    }
    if (!a.title.isEmpty()) {
        const QSizeF ts = MultiLineSize(a.titleFont, a.title);
        p.save();
        p.translate(pr.right() + kTickMajor + 2 * kGap + widest + ts.height() / 2, pr.center().y());
        p.rotate(-90);
        DrawTextBlock(p, QRectF(-ts.width() / 2 - 1, -ts.height() / 2, ts.width() + 2, ts.height()),
                      a.titleFont, a.color, a.title, Qt::AlignCenter);
        p.restore();
    }
}

void DrawTextBox(QPainter& p, const TextBox& t) {
    if (!t.visible || t.text.isEmpty()) return;
    const QRectF r = TextRect(t);
    if (t.background.alpha() > 0) p.fillRect(r, t.background);
    DrawBorder(p, r, t.border, t.borderWidth, t.color);
    DrawTextBlock(p, r.adjusted(kTextPad, kTextPad, -kTextPad, -kTextPad), t.font, t.color, t.text,
                  Qt::AlignLeft | Qt::AlignTop);
}

void DrawLabel(QPainter& p, const Map& map, const Label& l) {
    if (!l.visible || l.text.isEmpty()) return;
    QPointF at;
    if (!LabelAnchorAt(map.m, l, at, map.pr)) return;
    // The tag of a point outside the plot is not drawn beside its frame.
    if (l.toPoint && !map.pr.adjusted(-1, -1, 1, 1).contains(at)) return;
    const QSizeF ts = MultiLineSize(l.font, l.text);
    const QSizeF box(ts.width() + 2 * kTextPad, ts.height() + 2 * kTextPad);
    const double o = l.offset;
    // Top-left of the box in the label's own (possibly turned) frame.
    QPointF tl;
    switch (l.anchor) {
        case Anchor::Center:
            tl = {-box.width() / 2, -box.height() / 2};
            break;
        case Anchor::North:
            tl = {-box.width() / 2, -o - box.height()};
            break;
        case Anchor::South:
            tl = {-box.width() / 2, o};
            break;
        case Anchor::East:
            tl = {o, -box.height() / 2};
            break;
        case Anchor::West:
            tl = {-o - box.width(), -box.height() / 2};
            break;
        case Anchor::NorthEast:
            tl = {o, -o - box.height()};
            break;
        case Anchor::NorthWest:
            tl = {-o - box.width(), -o - box.height()};
            break;
        case Anchor::SouthEast:
            tl = {o, o};
            break;
        case Anchor::SouthWest:
            tl = {-o - box.width(), o};
            break;
    }
    p.save();
    p.translate(at);
    if (l.rotation != 0) p.rotate(-l.rotation);
    const QRectF r(tl, box);
    if (l.background.alpha() > 0) p.fillRect(r, l.background);
    DrawBorder(p, r, l.border, l.borderWidth, l.color);
    DrawTextBlock(p, r.adjusted(kTextPad, kTextPad, -kTextPad, -kTextPad), l.font, l.color, l.text,
                  Qt::AlignLeft | Qt::AlignTop);
    p.restore();
}

void DrawLegend(QPainter& p, const ChartModel& m) {
    if (!m.legend.visible) return;
    const auto entries = LegendSeries(m);
    if (entries.empty()) return;
    const QRectF r = LegendRect(m);
    if (m.legend.background.alpha() > 0) p.fillRect(r, m.legend.background);
    DrawBorder(p, r, m.legend.border, m.legend.borderWidth, m.legend.color);
    const QFontMetricsF fm(m.legend.font);
    const double rowH = std::max(fm.height(), 8.0);
    QPointF at = r.topLeft() + QPointF(kTextPad, kTextPad);
    SetFont(p, m.legend.font);
    for (const Series* s : entries) {
        const double cy = at.y() + rowH / 2;
        if (s->style.pattern != LinePattern::None) {
            p.setPen(MakePen(s->style.lineColor, s->style.lineWidth, s->style.pattern));
            p.drawLine(QPointF(at.x(), cy), QPointF(at.x() + kSample, cy));
        }
        if (s->style.symbol != Symbol::None) {
            p.setPen(QPen(s->style.symbolColor, 1));
            DrawSymbol(p, s->style.symbol, QPointF(at.x() + kSample / 2, cy),
                       std::max(3, s->style.symbolSize));
        }
        p.setPen(m.legend.color);
        const double tw = fm.horizontalAdvance(s->legend);
        p.drawText(QRectF(at.x() + kSample + kGap, at.y(), tw + 2, rowH),
                   Qt::AlignLeft | Qt::AlignVCenter, s->legend);
        if (m.legend.orientation == Orientation::Vertical)
            at.ry() += rowH;
        else
            at.rx() += kSample + kGap + tw + 2 * kGap;
    }
}

}  // namespace

void render(const ChartModel& m, QPainter& p, const QRectF& target) {
    const QSizeF canvas = m.layout.canvas;
    if (canvas.width() <= 0 || canvas.height() <= 0 || target.isEmpty()) return;
    const platform::DevicePointScale pointScale(p.device());
    p.save();
    p.translate(target.topLeft());
    p.scale(target.width() / canvas.width(), target.height() / canvas.height());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF whole(QPointF(0, 0), canvas);
    p.setClipRect(whole);
    p.fillRect(whole, m.layout.outerBackground);

    const QRectF ca = m.layout.chartArea;
    p.fillRect(ca, m.layout.chartAreaBackground);
    DrawBorder(p, ca, m.layout.chartAreaBorder, 1, m.x.color);

    const Map map(m);
    const QRectF pr = map.pr;
    const Steps sx = StepsOf(m.x, pr.width(), 80), sy = StepsOf(m.y, pr.height(), 45);
    p.fillRect(pr, m.layout.plotBackground);
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawGrid(p, map, sx, sy);
    p.setRenderHint(QPainter::Antialiasing, true);

    p.save();
    p.setClipRect(pr.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    std::vector<QPointF> buf;
    buf.reserve(1024);
    for (const Group& g : m.groups)
        for (const Series& s : g.series)
            if (s.visible && !s.points.empty()) DrawSeries(p, map, s, buf);
    p.restore();

    p.setRenderHint(QPainter::Antialiasing, false);
    if (m.layout.plotBox) {
        p.setPen(QPen(m.x.color, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(pr);
    }
    DrawXAxis(p, map, sx);
    DrawYAxis(p, map, sy);
    DrawY2Axis(p, map);
    p.setRenderHint(QPainter::Antialiasing, true);

    for (const Label& l : m.labels) DrawLabel(p, map, l);
    DrawTextBox(p, m.header);
    DrawTextBox(p, m.footer);
    DrawLegend(p, m);
    DrawBorder(p, whole.adjusted(0, 0, -1, -1), m.layout.outerBorder, m.layout.outerBorderWidth,
               Qt::black);
    p.restore();
}

}  // namespace chart2d
