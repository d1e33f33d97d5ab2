/*
 * Lays out the bar of mouse modes and turns moves of the two view scroll bars into chart actions.
 * Choosing a mode loads the chart's action map, keeps a code for the mode in mouseAction_ and
 * recentres the bars; a bar move then sends start, move and end, as a mouse drag over the chart
 * would. lastH_ and lastV_ hold the positions from which the next action starts. AddViewBars has
 * to run before Place, a mode click or Reset, which use the bars without a check.
 */
#include "workbench/chart3d/graph3dnavigation.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/chart3d/surfacechart.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace c3 = platform::chart3d;

Graph3DNavigation::Graph3DNavigation(Graph3DHost& host, QWidget* window)
    : QObject(window), host_(host), window_(window) {
    frame1_ = new QWidget(window);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    auto radio = [&](const char* name, const char* caption) {
        auto* r = new QRadioButton(QString::fromUtf8(caption), frame1_);
        r->setObjectName(QString::fromUtf8(name));
        return r;
    };
    optSpin_ = radio("OptionSpin", "Rotieren");
    optMove_ = radio("OptionMove", "Verschieben");
    optScale_ = radio("OptionScale", "Vergrößern");
    optZoom_ = radio("OptionZoom", "Zoom");
    // clicked comes from the user and not from setChecked, so a mode chosen in code needs its
    // handler called as well, as StartRotating does.
    connect(optSpin_, &QRadioButton::clicked, this, &Graph3DNavigation::OptionSpin_Click);
    connect(optMove_, &QRadioButton::clicked, this, &Graph3DNavigation::OptionMove_Click);
    connect(optScale_, &QRadioButton::clicked, this, &Graph3DNavigation::OptionScale_Click);
    connect(optZoom_, &QRadioButton::clicked, this, &Graph3DNavigation::OptionZoom_Click);
    reset_ = Named<QPushButton>(frame1_, "cmdReset", "Reset");
    connect(reset_, &QPushButton::clicked, this, &Graph3DNavigation::cmdReset_Click);
    help_ = Named<QPushButton>(frame1_, "cmd3DHelp", "Hilfe");
}

// A dry run of the pass that places the controls, so the height told here and the rows laid out
// later agree.
int Graph3DNavigation::BarHeight(int width) const { return flow(width, false); }

// Sorts the controls into rows first, then adds up the row heights and, with apply, places them.
// With six controls 100 wide and a width of 330, x runs 104, 210, 316; the fourth would reach 422,
// past 326, and opens a second row. There Reset ends at 216 with its double gap and Hilfe at 322,
// so two rows give 48 pixels if no control is higher than 24.
int Graph3DNavigation::flow(int width, bool apply) const {
    const int margin = 4, gap = 6, least = 24;
    QWidget* const items[] = {optSpin_, optMove_, optScale_, optZoom_, reset_, help_};
    // Rows of whole controls; a control wider than the bar gets a row alone.
    std::vector<std::vector<QWidget*>> rows(1);
    int x = margin;
    for (QWidget* w : items) {
        const int before = w == reset_ ? 2 * gap : gap;
        const int need = w->sizeHint().width();
        // Without the test for an empty row, a first control that is too wide would leave a blank
        // row above it, which still adds its height.
        if (!rows.back().empty() && x + before + need > width - margin) {
            rows.emplace_back();
            x = margin;
        }
        x += (rows.back().empty() ? 0 : before) + need;
        rows.back().push_back(w);
    }
    int y = 0;
    for (const auto& row : rows) {
        int h = least;
        for (const QWidget* w : row) h = std::max(h, w->sizeHint().height());
        if (apply) {
            int at = margin;
            for (QWidget* w : row) {
                // These gaps have to equal those of the measuring loop above, or a row could run
                // past the margin.
                if (at > margin) at += w == reset_ ? 2 * gap : gap;
                const QSize s = w->sizeHint();
                w->setGeometry(at, y + (h - s.height()) / 2, s.width(), s.height());
                at += s.width();
            }
        }
        y += h;
    }
    return y;
}

void Graph3DNavigation::AddViewBars() {
    hScroll_ = new QScrollBar(Qt::Horizontal, window_);
    hScroll_->setObjectName(QStringLiteral("HScroll"));
    vScroll_ = new QScrollBar(Qt::Vertical, window_);
    vScroll_->setObjectName(QStringLiteral("VScroll"));
    // During a drag Qt sends sliderMoved and then, with tracking on as by default, valueChanged.
    // One drag step therefore starts and moves in the first call and ends in the second.
    connect(hScroll_, &QScrollBar::valueChanged, this, [this](int v) { hScrollChange(v, false); });
    connect(hScroll_, &QScrollBar::sliderMoved, this, [this](int v) { hScrollChange(v, true); });
    connect(vScroll_, &QScrollBar::valueChanged, this, [this](int v) { vScrollChange(v, false); });
    connect(vScroll_, &QScrollBar::sliderMoved, this, [this](int v) { vScrollChange(v, true); });
}

void Graph3DNavigation::StoreView(int rotation, int roll, int elevation) {
    storedRotation_ = rotation;
    storedRoll_ = roll;
    storedElevation_ = elevation;
}

void Graph3DNavigation::StartRotating() {
    optSpin_->setChecked(true);
    OptionSpin_Click();
}

// The vertical bar takes a strip at the left, the horizontal one a strip on top. With both 16
// thick, top 24 and an area of 600 x 400, the chart gets (16, 40) and 584 x 384. The lower bound
// of 0 keeps a tiny window from giving negative sizes.
QRect Graph3DNavigation::Place(int width, int top, int cw, int ch) {
    frame1_->setGeometry(0, 0, width, top);
    flow(width, true);
    const int vb = vScroll_->sizeHint().width(), hb = hScroll_->sizeHint().height();
    hScroll_->setGeometry(vb, top, std::max(0, cw - vb), hb);
    vScroll_->setGeometry(0, top, vb, std::max(0, ch - hb / 2));
    return QRect(vb, top + hb, std::max(0, cw - vb), std::max(0, ch - hb));
}

// Cleared first, so that no binding of the previous mode stays beside the new ones.
void Graph3DNavigation::setActionMap(int down, int move, int up, int esc) {
    host_.Chart()->ClearActionMap();
    host_.Chart()->AddAction(c3::kInLeftDown, 0, 0, down);
    host_.Chart()->AddAction(c3::kInMouseMove, 1, 0, move);
    host_.Chart()->AddAction(c3::kInLeftUp, 0, 0, up);
    host_.Chart()->AddAction(c3::kInKeyDown, 1, 27, esc);
}

void Graph3DNavigation::OptionSpin_Click() {
    // SetRotateMode runs whatever the option's state.
    setActionMap(1, 4, 2, 3);
    mouseAction_ = 4;
    // Recentring sends no action, so the view stays as it is until the limits below are applied:
    // an elevation of 150 becomes 120, one of -10 becomes 0, and the roll is dropped.
    CenterViewScrollBars(true, true);
    if (optSpin_->isChecked()) {
        c3::ChartStyle& s = host_.Chart()->Style();
        if (!(s.View.Elevation >= 0)) s.View.Elevation = 0;
        if (s.View.Elevation > 120) s.View.Elevation = 120;
        s.View.Roll = 0;
        host_.Chart()->Changed();
    }
}

void Graph3DNavigation::OptionMove_Click() {
    if (!optMove_->isChecked()) return;
    setActionMap(1, 6, 2, 3);
    mouseAction_ = 6;
    CenterViewScrollBars(true, true);
}

void Graph3DNavigation::OptionScale_Click() {
    if (!optScale_->isChecked()) return;
    setActionMap(1, 5, 2, 3);
    mouseAction_ = 5;
    CenterViewScrollBars(false, true);
}

void Graph3DNavigation::OptionZoom_Click() {
    if (!optZoom_->isChecked()) return;
    setActionMap(7, 8, 9, 10);
    mouseAction_ = 7;
    // With both bars disabled, the code in mouseAction_ is not sent by them in this mode.
    CenterViewScrollBars(false, false);
}

// Gives the bars asked for the chart area as range and puts them in its middle; the others are
// disabled. An area from 50 with width 401 gives the range 50 to 450 and the position 250.
void Graph3DNavigation::CenterViewScrollBars(bool h, bool v) {
    // Ranges over the chart area in the chart's pixels.
    const QRectF area = c3::AreaOf(host_.Chart()->Style(), QRectF(host_.Chart()->rect()));
    const int hl = static_cast<int>(area.left()), hw = std::max(2, static_cast<int>(area.width()));
    const int vt = static_cast<int>(area.top()), vh = std::max(2, static_cast<int>(area.height()));
    struct Bar {
        QScrollBar* bar;
        int lo, hi;
        int* last;
        bool on;
    };
    for (Bar b :
         {Bar{hScroll_, hl, hl + hw - 1, &lastH_, h}, Bar{vScroll_, vt, vt + vh - 1, &lastV_, v}}) {
        if (!b.on) {
            // A disabled bar keeps its value, which the other bar still sends as its second
            // coordinate.
            b.bar->setEnabled(false);
            continue;
        }
        // A new range can push the old value inside it; unblocked, that change would reach the
        // handler and move the view.
        b.bar->blockSignals(true);
        b.bar->setRange(b.lo, b.hi);
        b.bar->setSingleStep(5);
        b.bar->setPageStep(30);
        b.bar->blockSignals(false);
        const double mid = (b.hi - b.lo) / 2.0;
        const int pos = static_cast<int>(std::nearbyint(mid)) + b.lo;
        *b.last = pos;
        // The last position is already set to pos, so the handler finds no difference and sends
        // nothing.
        b.bar->setValue(pos);
        b.bar->setEnabled(true);
    }
}

// An arrow click from 250 to 255 sends start at 250, move to 255 and end at 255, and 255 becomes
// the next start. The batch holds the drawing over the whole sequence.
void Graph3DNavigation::vScrollChange(int value, bool scrolling) {
    ChartBatch b(host_.Chart());
    const int hv = hScroll_->value();
    if (scrolling) {
        if (!vRunning_) {
            host_.Chart()->CallAction(c3::kActStart, hv, lastV_);
            vRunning_ = true;
        }
        host_.Chart()->CallAction(mouseAction_, hv, value);
        return;
    }
    if (value == lastV_) return;
    // Arrow, page and wheel steps come without sliderMoved, so the start and move are made up
    // here.
    if (!vRunning_) {
        host_.Chart()->CallAction(c3::kActStart, hv, lastV_);
        host_.Chart()->CallAction(mouseAction_, hv, value);
    }
    host_.Chart()->CallAction(c3::kActEnd, hv, value);
    vRunning_ = false;
    lastV_ = value;
}

// The same sequence with the coordinates swapped; its own running flag and last position keep the
// two bars' actions apart.
void Graph3DNavigation::hScrollChange(int value, bool scrolling) {
    ChartBatch b(host_.Chart());
    const int vv = vScroll_->value();
    if (scrolling) {
        if (!hRunning_) {
            host_.Chart()->CallAction(c3::kActStart, lastH_, vv);
            hRunning_ = true;
        }
        host_.Chart()->CallAction(mouseAction_, value, vv);
        return;
    }
    if (value == lastH_) return;
    if (!hRunning_) {
        host_.Chart()->CallAction(c3::kActStart, lastH_, vv);
        host_.Chart()->CallAction(mouseAction_, value, vv);
    }
    host_.Chart()->CallAction(c3::kActEnd, value, vv);
    hRunning_ = false;
    lastH_ = value;
}

void Graph3DNavigation::cmdReset_Click() {
    {
        ChartBatch b(host_.Chart());
        c3::ChartStyle& s = host_.Chart()->Style();
        s.View.Rotation = storedRotation_;
        s.View.Roll = storedRoll_;
        s.View.Elevation = storedElevation_;
        host_.Chart()->CallAction(c3::kActReset, 0, 0);
    }
    // The present enabled states are passed on, so Reset keeps the bars of the current mode: in
    // scaling, just the vertical one. The batch has ended by then.
    CenterViewScrollBars(hScroll_->isEnabled(), vScroll_->isEnabled());
}

}  // namespace wb
