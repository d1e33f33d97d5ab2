#pragma once
// What the floating frames of the 3D diagram window share: the small
// interface through which they reach the window, the raised panel they are
// drawn as (dragged by its border where wanted), and a scope that holds the
// chart's drawing.
#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QRect>
#include <cstdint>

#include "platform/chart3d/surfacechart.h"
#include "workbench/diagrams/surface3d.h"

namespace wb {

// The 3D window as its frames see it.
class Graph3DHost {
public:
    virtual platform::chart3d::SurfaceChart* Chart() const = 0;
    // The grid computed again on the current ranges and line counts.
    virtual void RecalcSurface() = 0;
    // The window's axis limits; new ones set the axes again, then the grid
    // is computed on them.
    virtual const wbdiag::SurfaceLimits& Limits() const = 0;
    virtual void SetLimits(const wbdiag::SurfaceLimits& limits) = 0;
    // Where the floating frames may stand: the window below its top bar.
    virtual QRect FrameRoom() const = 0;
    // The window made larger, as far as its place allows, so that the room
    // holds `need`.
    virtual void GrowFor(QSize need) = 0;
    // The colour last chosen in any of the window's colour dialogs.
    virtual QColor LastColour() const = 0;
    virtual void SetLastColour(const QColor& c) = 0;

protected:
    ~Graph3DHost() = default;
};

// A raised panel over the chart, hidden until opened.
class Graph3DFrame : public QFrame {
    Q_OBJECT
public:
    Graph3DFrame(Graph3DHost& host, QWidget* parent, const char* name, bool draggable);
    // Sized to its contents, shown and raised.
    void ShowFloating();
    // Sized to its contents but no larger than room, where its pages scroll
    // (tab rows wrapped to the width), and moved into room.
    void FitInto(const QRect& room);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    platform::chart3d::SurfaceChart* chart() const { return host_.Chart(); }
    Graph3DHost& host_;

private:
    QPoint grab_;
    bool grabbing_ = false;
};

// Holds the chart's drawing for a scope.
class ChartBatch {
public:
    explicit ChartBatch(platform::chart3d::SurfaceChart* c) : c_(c) { c_->BeginBatch(); }
    ~ChartBatch() { c_->EndBatch(); }
    ChartBatch(const ChartBatch&) = delete;
    ChartBatch& operator=(const ChartBatch&) = delete;

private:
    platform::chart3d::SurfaceChart* c_;
};

}  // namespace wb
