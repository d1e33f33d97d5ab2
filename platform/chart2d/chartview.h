#pragma once
// The chart on screen: a widget that owns a chart model, repaints it once per
// outermost begin/end update, reports the mouse in canvas pixels and runs an
// armed zoom (drag a rectangle with the left button; Esc cancels).
#include <QWidget>

#include "chart2d.h"

namespace platform {
struct TestProbe;
}

namespace chart2d {

class ChartView : public QWidget {
    Q_OBJECT
    friend struct ::platform::TestProbe;

public:
    explicit ChartView(QWidget* parent = nullptr);

    const ChartModel& model() const { return model_; }
    // Write access; the change is shown at the end of the outermost update
    // (or at once when no update is open).
    ChartModel& edit();
    void setModel(const ChartModel& m);

    // Nestable batch of changes with one repaint at the outermost end.
    void beginUpdate();
    void endUpdate();

    // Zoom: armed until the next release of the left button or Esc.
    void armZoom();
    void disarmZoom();
    bool zoomArmed() const { return armed_; }

    // The whole chart as a picture of the given size in the chart's own
    // units, in the device pixels of its screen (as sharp as it is shown).
    QImage toImage(QSize size) const;

signals:
    void mouseMoved(QPointF pixel, Qt::MouseButtons buttons);
    void mousePressed(QPointF pixel, Qt::MouseButton button);
    void mouseReleased(QPointF pixel, Qt::MouseButton button);
    // The zoom rectangle (data coordinates, x and y increasing) was applied
    // to the axes.
    void zoomApplied(QRectF data);
    // The armed zoom ended without a change (Esc, an empty rectangle).
    void zoomCancelled();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void changed();
    void endZoom(QPointF at);

    ChartModel model_;
    int depth_ = 0;
    bool dirty_ = false;
    int repaints_ = 0;
    bool armed_ = false, dragging_ = false;
    QPointF start_;
    QRectF band_;
};

}  // namespace chart2d
