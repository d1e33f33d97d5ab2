#pragma once
// Our own 3D surface chart on QPainter: a regular grid of values with a hole
// value, drawn as a shaded, depth-sorted surface inside a cube with three
// gridded back planes, contour lines and colour zones (also projected onto the
// top plane), mesh lines, header and footer. One Render() serves the screen,
// picture files and the printer. The chart keeps its whole design in
// ChartStyle, which the template file stores.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/chart3d/surfacemath.h"

class QPainter;

namespace platform {
struct TestProbe;
}

namespace platform::chart3d {

struct TextStyle {
    QString Family = QStringLiteral("Arial");
    double PointSize = 8;
    bool Bold = false, Italic = false;
    bool operator==(const TextStyle&) const = default;
};

// Header or footer. Positions are in layout units (thousandths of the
// chart's width and height); a negative left centres the text.
struct TextBlock {
    QString Text;  // "\r" or "\n" break lines
    TextStyle Font{QStringLiteral("Arial"), 11, true, false};
    QColor Foreground = Qt::black;
    QColor Background = Qt::white;
    int Border = 0;  // 0 none, 4 framed
    int Left = -1, Top = 10;
    bool operator==(const TextBlock&) const = default;
};

struct AxisStyle {
    double Min = 0, Max = 1;
    QString Title;
    TextStyle TitleFont, LabelFont;
    // Grid lines of this axis on its two planes: x on xy/xz, y on xy/yz, z on xz/yz.
    bool GridA = true, GridB = true;
    QColor GridColor{128, 128, 128};
    bool operator==(const AxisStyle&) const = default;
};

// Layout units of the chart area: thousandths of the chart's size.
struct AreaRect {
    int Left = 20, Top = 70, Width = 960, Height = 860;
    bool operator==(const AreaRect&) const = default;
};

struct ChartStyle {
    ViewParams View;
    // Surface group.
    bool SurfaceVisible = true, Shaded = true, Transparent = false;
    bool Contoured = false, Zoned = false;
    QColor Front{0, 0, 255}, Back{192, 192, 192};
    int ContourLevels = 25;
    bool CeilingContours = false, CeilingZones = false;
    // Surface body and mesh: y-lines run along x (constant y), x-lines along y.
    bool Solid = true;
    bool YLines = true, XLines = false;
    int YLineStride = 1, XLineStride = 1;  // 0 or 1: every line
    // Cube and frames.
    AxisStyle X, Y, Z;
    Qt::PenStyle GridPattern = Qt::SolidLine;
    bool OuterFrame = false, AreaFrame = true;
    AreaRect Area;
    QColor Background = Qt::white;
    QColor AxisText = Qt::black;  // the chart area's foreground: all axis texts
    TextBlock Header, Footer;
    bool operator==(const ChartStyle&) const;
};

// The z values as the chart shows them: a regular grid from (X0, Y0) with
// steps DX, DY; Z(i, j) at i = 0 .. Nx-1, j = 0 .. Ny-1, x fastest.
struct SurfaceData {
    int Nx = 0, Ny = 0;
    double X0 = 0, Y0 = 0, DX = 1, DY = 1;
    float Hole = -99999.0f;
    std::vector<float> Z;
    float At(int i, int j) const { return Z[static_cast<std::size_t>(j) * Nx + i]; }
    bool IsHole(float v) const { return v == Hole || !std::isfinite(v); }
};

// A z pair of (-0.01111, 0.01111) fixes no z range: the chart then scales z
// to the surface's own values.
constexpr double kNoZLimit = 0.01111;

// Draws the chart into rect of any paint device.
void Render(QPainter& p, const QRectF& rect, const ChartStyle& style, const SurfaceData& data);
// Draws the chart as it looks on a canvas of that many pixels (the chart on
// the screen), scaled into target: a page, a printer or a picture file show
// the screen's proportions of texts and cube.
void RenderCanvas(QPainter& p, const QRectF& target, const QSizeF& canvas, const ChartStyle& style,
                  const SurfaceData& data);
// The z range the drawing uses (the axis limits, or the data's span).
void DrawnZRange(const ChartStyle& style, const SurfaceData& data, double& lo, double& hi);
// Screen position of the data point (x, y, z) when drawn into rect.
QPointF MapPoint(const ChartStyle& style, const SurfaceData& data, const QRectF& rect, double x,
                 double y, double z);
// The chart area of rect.
QRectF AreaOf(const ChartStyle& style, const QRectF& rect);
// Left edge of header or footer t in thousandths of rect, where Render on
// device puts it (a centred block, Left = -1, included).
int BlockLeft(const ChartStyle& style, const TextBlock& t, const QRectF& rect,
              const QPaintDevice* device);

// Mouse actions of the chart: codes of the action map.
enum ChartAction {
    kActStart = 1,
    kActEnd = 2,
    kActCancel = 3,
    kActRotate = 4,
    kActScale = 5,
    kActMove = 6,
    kActZoomStart = 7,
    kActZoomDrag = 8,
    kActZoomEnd = 9,
    kActZoomCancel = 10,
    kActReset = 11
};
// Input events of the action map.
enum ChartInput { kInLeftDown = 513, kInMouseMove = 512, kInLeftUp = 514, kInKeyDown = 256 };

struct ActionEntry {
    int Input = 0, Qualifier = 0, Key = 0, Action = 0;
};

class SurfaceChart : public QWidget {
    Q_OBJECT
    friend struct ::platform::TestProbe;

public:
    explicit SurfaceChart(QWidget* parent = nullptr);

    ChartStyle& Style() { return style_; }
    const ChartStyle& Style() const { return style_; }
    void SetStyle(const ChartStyle& s);
    const SurfaceData& Data() const { return data_; }
    void SetData(SurfaceData d);

    // Changes between BeginBatch and the matching EndBatch draw once at the end.
    void BeginBatch() { ++batch_; }
    void EndBatch();
    // Redraws unless a batch is open.
    void Changed();

    // The action map: which input starts which action.
    void ClearActionMap() { actions_.clear(); }
    void AddAction(int input, int qualifier, int key, int action);
    // Performs the action as if the mouse stood at (x, y) of the chart.
    void CallAction(int action, int x, int y);
    // Called after each view change with the new elevation and roll, which
    // the owner may correct.
    std::function<void(double& elevation, double& roll)> ViewChanged;

    // The whole chart as a picture of the given size in the chart's own
    // units, in the device pixels of its screen (as sharp as it is shown).
    QImage ToImage(QSize size) const;

signals:
    void RightClicked(QPoint pos);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    bool dispatch(int input, int qualifier, int key, QPoint pos);
    void viewChanged();

    ChartStyle style_;
    SurfaceData data_;
    int batch_ = 0;
    bool pending_ = false;
    std::vector<ActionEntry> actions_;
    QPoint anchor_;
    ViewParams startView_;
    bool acting_ = false;
    QRect band_;
};

}  // namespace platform::chart3d
