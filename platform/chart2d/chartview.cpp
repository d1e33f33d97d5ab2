/*
 * Shows a chart model in a widget and turns mouse and key input into signals and zooms. Changes go
 * through edit or setModel into changed, which asks for a repaint at once or, inside a begin/end
 * pair, marks the model dirty until the outermost endUpdate. A zoom runs from armZoom over a left
 * press and the moves that stretch the band to endZoom, which writes the axis ranges. The canvas
 * follows the widget's size, so mouse positions serve directly as canvas pixels.
 */
#include "chartview.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace chart2d {

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    model_.layout.canvas = QSizeF(width(), height());
}

// The repaint is requested before the caller has written anything. This works because update()
// only queues a paint event, which runs once control is back in the event loop. Writing later
// through a kept reference requests no repaint.
ChartModel& ChartView::edit() {
    changed();
    return model_;
}

void ChartView::setModel(const ChartModel& m) {
    // The canvas size belongs to this widget, not to the incoming chart, so it outlives the swap.
    const QSizeF canvas = model_.layout.canvas;
    model_ = m;
    model_.layout.canvas = canvas;
    changed();
}

void ChartView::beginUpdate() { ++depth_; }

void ChartView::endUpdate() {
    if (depth_ > 0) --depth_;
    if (depth_ == 0 && dirty_) {
        dirty_ = false;
        ++repaints_;
        update();
    }
}

void ChartView::changed() {
    if (depth_ > 0) {
        dirty_ = true;
    } else {
        ++repaints_;
        update();
    }
}

void ChartView::armZoom() {
    armed_ = true;
    dragging_ = false;
    band_ = QRectF();
}

void ChartView::disarmZoom() {
    const bool was = armed_;
    armed_ = dragging_ = false;
    band_ = QRectF();
    if (was) update();
}

QImage ChartView::toImage(QSize size) const {
    const qreal dpr = devicePixelRatioF();
    // At a pixel ratio of 1.5 a 400 x 300 picture gets 600 x 450 real pixels, while the painter
    // still works in 400 x 300 units.
    QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::white);
    QPainter p(&img);
    chart2d::render(model_, p, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    chart2d::render(model_, p, QRectF(rect()));
    if (dragging_ && !band_.isEmpty()) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(QColor(0, 0, 255, 30));
        p.drawRect(band_);
    }
}

void ChartView::resizeEvent(QResizeEvent*) { model_.layout.canvas = QSizeF(width(), height()); }

void ChartView::mousePressEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    if (armed_ && e->button() == Qt::LeftButton) {
        dragging_ = true;
        start_ = at;
        band_ = QRectF(at, at);
        setFocus();
        return;
    }
    emit mousePressed(at, e->button());
}

void ChartView::mouseMoveEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    if (dragging_) {
        band_ = QRectF(start_, at).normalized();
        update();
        return;
    }
    emit mouseMoved(at, e->buttons());
}

void ChartView::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    if (armed_ && e->button() == Qt::LeftButton) {
        if (dragging_) {
            endZoom(at);
        } else {
            // Armed but not dragging means the button went down before armZoom, so this release
            // ends the mode without a zoom.
            disarmZoom();
            emit zoomCancelled();
        }
    }
    emit mouseReleased(at, e->button());
}

void ChartView::keyPressEvent(QKeyEvent* e) {
    if (armed_ && e->key() == Qt::Key_Escape) {
        disarmZoom();
        emit zoomCancelled();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ChartView::endZoom(QPointF at) {
    const QRectF band = QRectF(start_, at).normalized();
    armed_ = dragging_ = false;
    band_ = QRectF();
    // A rectangle of less than 3 pixels either way is a click, not a zoom.
    if (band.width() < 3 || band.height() < 3) {
        update();
        emit zoomCancelled();
        return;
    }
    const QPointF a = PixelToData(model_, band.bottomLeft());
    const QPointF b = PixelToData(model_, band.topRight());
    const double x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
    const double y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
    // Written with ! so that NaN, which fails every comparison, is turned away too.
    if (!(x0 < x1) || !(y0 < y1) || !std::isfinite(x0) || !std::isfinite(x1) ||
        !std::isfinite(y0) || !std::isfinite(y1)) {
        update();
        emit zoomCancelled();
        return;
    }
    beginUpdate();
    ChartModel& m = edit();
    m.x.min = x0;
    m.x.max = x1;
    m.y.min = y0;
    m.y.max = y1;
    m.y2.min = y0;
    m.y2.max = y1;
    endUpdate();
    emit zoomApplied(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
}

}  // namespace chart2d
