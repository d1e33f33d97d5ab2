#pragma once
// Plot surface of the 2D diagrams: a plain chart model (two groups of series,
// header, footer, legend, labels, three axes, layout), its geometry, data <->
// pixel mapping, hit tests, automatic spacings, and one render function used
// for the screen, picture files, the clipboard and printing.
//
// Positions and sizes of the model are pixels of the chart's canvas (the
// control on screen); render scales the canvas to any target rectangle.
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <vector>

class QPainter;

namespace chart2d {

// A point whose Y equals this value is missing: no line runs through it.
constexpr double kMissing = 1e308;

enum class LinePattern { None, Solid, Dash, Dot, DashDot, LongDash };

// The 16 symbol shapes.
enum class Symbol {
    None,
    FilledCircle,
    FilledSquare,
    FilledTriangleUp,
    FilledDiamond,
    Star,
    VerticalBar,
    HorizontalBar,
    Cross,
    OpenCircle,
    OpenSquare,
    OpenTriangleUp,
    DiagonalCross,
    FilledTriangleDown,
    OpenDiamond,
    OpenTriangleDown,
};

enum class Border { None, Plain, Raised, Double };

struct SeriesStyle {
    LinePattern pattern = LinePattern::Solid;
    QColor lineColor = Qt::black;
    int lineWidth = 1;
    Symbol symbol = Symbol::None;
    QColor symbolColor = Qt::black;
    int symbolSize = 1;
};

struct Series {
    std::vector<QPointF> points;
    bool visible = true;
    QString legend;  // empty: no legend line
    SeriesStyle style;
};

struct Group {
    std::vector<Series> series;
};

// Header and footer.
struct TextBox {
    QString text;  // "\r" or "\n" break lines
    bool visible = true;
    QFont font;
    QColor color = Qt::black;
    QColor background = Qt::white;  // alpha 0: transparent
    Border border = Border::None;
    int borderWidth = 1;
    QPointF pos;  // top left, canvas pixels
};

enum class Anchor { Center, North, South, East, West, NorthEast, NorthWest, SouthEast, SouthWest };

// Text attached to a data point of a series or to a data coordinate; it sits
// offset pixels from that point on the side the anchor names. The text of a
// data point outside the plot is not drawn.
struct Label {
    QString text;
    bool visible = false;
    bool toPoint = false;  // true: group/series/point; false: coordinate
    int group = 0, series = 0, point = 0;
    QPointF coordinate;
    int offset = 0;
    Anchor anchor = Anchor::NorthEast;
    int rotation = 0;  // degrees counter-clockwise: 0 or 90
    QFont font;
    QColor color = Qt::black;
    QColor background = Qt::transparent;
    Border border = Border::None;
    int borderWidth = 1;
};

enum class Orientation { Vertical, Horizontal };

struct Legend {
    bool visible = false;
    QPointF pos;
    Orientation orientation = Orientation::Vertical;
    QFont font;
    QColor color = Qt::black;
    QColor background = Qt::white;
    Border border = Border::Plain;
    int borderWidth = 1;
};

// Spacing of grid lines, ticks or numbers: automatic or a fixed step.
struct Spacing {
    bool automatic = true;
    double value = 0;  // the step in use (written back when automatic)
};

enum class Placement { Min, Zero, Max };          // where the other axis crosses
enum class NumberPlace { AtMin, AtAxis, AtMax };  // where the numbers stand

struct Axis {
    bool visible = true;
    double min = 0, max = 1;
    bool logarithmic = false;
    QString title;
    bool titleVertical = false;
    bool numbersVertical = false;
    QFont titleFont, numberFont;
    QColor color = Qt::black;  // axis line, numbers and title
    LinePattern gridPattern = LinePattern::None;
    QColor gridColor = QColor(143, 143, 143);
    Spacing grid, tick, number;
    Placement crossing = Placement::Min;
    NumberPlace numbers = NumberPlace::AtMin;
};

inline Axis HiddenAxis() {
    Axis a;
    a.visible = false;
    return a;
}

struct Margins {
    bool autoLeft = true, autoRight = true, autoTop = true, autoBottom = true;
    double left = 0, right = 0, top = 0, bottom = 0;  // used when not automatic
};

struct Layout {
    QSizeF canvas{640, 480};
    QRectF chartArea{5, 16, 512, 432};
    Margins margins;
    QColor outerBackground = Qt::white;
    QColor chartAreaBackground = Qt::white;
    QColor plotBackground = Qt::white;
    Border outerBorder = Border::None;
    int outerBorderWidth = 1;
    Border chartAreaBorder = Border::None;
    bool plotBox = true;
};

struct ChartModel {
    std::array<Group, 2> groups;
    TextBox header, footer;
    Legend legend;
    std::vector<Label> labels;
    Axis x, y;
    Axis y2 = HiddenAxis();  // second y axis at the right, shown when asked for
    Layout layout;
};

// --- Geometry ---------------------------------------------------------------

// Rectangle of the plot area (inside the axes) in canvas pixels.
QRectF PlotRect(const ChartModel& m);
// Margins actually used (automatic ones computed from fonts and titles).
Margins ResolvedMargins(const ChartModel& m);
// Where a horizontal y-axis title stands ("horiz. oben"): over the axis,
// inside the chart area and under a header at the top; empty for a vertical
// title or none.
QRectF YTitleRect(const ChartModel& m);
QSizeF TextSize(const TextBox& t);
QRectF TextRect(const TextBox& t);
QRectF LegendRect(const ChartModel& m);

// Data <-> canvas pixels through the X axis and the first Y axis.
QPointF DataToPixel(const ChartModel& m, QPointF data);
QPointF PixelToData(const ChartModel& m, QPointF pixel);

enum class Region { None, Plot, Legend, Header, Footer, ChartArea };
Region RegionAt(const ChartModel& m, QPointF pixel);

struct Hit {
    int series = -1, point = -1;  // -1: none
    double distance = 0;          // pixels
};
// Nearest point of a visible series of group g to pixel, measured in both x
// and y; missing points and points of hidden series never count.
Hit NearestPoint(const ChartModel& m, int g, QPointF pixel);

// Canvas position of label i's anchor point; false when it has none (a point
// index beyond its series).
bool LabelAnchor(const ChartModel& m, const Label& l, QPointF& at);

// --- Spacings ---------------------------------------------------------------

// A "nice" step (1, 2 or 5 times a power of ten) giving about `count`
// intervals over span.
double NiceStep(double span, int count);
// True when a fixed step gives a drawable number of lines over the axis;
// a finer step is drawn with the automatic one instead.
bool SpacingDrawable(const Axis& a, double step);
// Writes the automatic grid, tick and number steps of both axes into the
// model (only where their flag is automatic).
void UpdateAutoSpacings(ChartModel& m);

// --- Drawing ----------------------------------------------------------------

// Draws the whole chart, laid out on m.layout.canvas, scaled into target.
void render(const ChartModel& m, QPainter& p, const QRectF& target);

}  // namespace chart2d
