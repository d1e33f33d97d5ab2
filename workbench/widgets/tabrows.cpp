#include "workbench/widgets/tabrows.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

constexpr int kGap = 2;

}  // namespace

TabRows::TabRows(QTabWidget* tabs, QWidget* parent)
    : QWidget(parent), tabs_(tabs), group_(new QButtonGroup(this)) {
    setObjectName(tabs->objectName() + QStringLiteral("Rows"));
    tabs->tabBar()->hide();
    for (int i = 0; i < tabs->count(); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("%1Tab(%2)").arg(tabs->objectName()).arg(i));
        b->setText(tabs->tabText(i));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::TabFocus);
        group_->addButton(b, i);
        buttons_.push_back(b);
    }
    group_->setExclusive(true);
    if (QAbstractButton* b = Tab(tabs->currentIndex())) b->setChecked(true);
    connect(group_, &QButtonGroup::idClicked, tabs, &QTabWidget::setCurrentIndex);
    connect(tabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (QAbstractButton* b = Tab(i)) b->setChecked(true);
    });
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Fixed);
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

QAbstractButton* TabRows::Tab(int i) const {
    return i >= 0 && i < Count() ? buttons_[static_cast<size_t>(i)] : nullptr;
}

int TabRows::arrange(int width, bool apply) const {
    int x = 0, y = 0, rowHeight = 0;
    for (QAbstractButton* b : buttons_) {
        const QSize s = b->sizeHint();
        const int w = std::min(s.width(), std::max(width, 1));
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        if (apply) b->setGeometry(x, y, w, s.height());
        x += w + kGap;
        rowHeight = std::max(rowHeight, s.height());
    }
    return y + rowHeight;
}

int TabRows::heightForWidth(int width) const { return arrange(width, false); }

QSize TabRows::sizeHint() const {
    int all = 0, widest = 0;
    for (QAbstractButton* b : buttons_) {
        all += b->sizeHint().width() + kGap;
        widest = std::max(widest, b->sizeHint().width());
    }
    // Two rows unless one row is no wider than the pages need anyway.
    int page = 0;
    for (int i = 0; i < tabs_->count(); ++i)
        if (const QWidget* w = tabs_->widget(i)) page = std::max(page, w->sizeHint().width());
    int w = all <= page ? all : std::max(widest, all / 2 + widest / 2);
    // The narrowest width that still gives that number of rows.
    const int rows = arrange(w, false);
    while (w > widest && arrange(w - 8, false) == rows) w -= 8;
    return {w, arrange(w, false)};
}

QSize TabRows::minimumSizeHint() const {
    int widest = 0;
    for (QAbstractButton* b : buttons_) widest = std::max(widest, b->sizeHint().width());
    return {widest, heightForWidth(widest)};
}

void TabRows::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    arrange(width(), true);
}

void TabRows::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        updateGeometry();
        arrange(width(), true);
    }
}

QSize WrappedFrameSize(QWidget* frame, int room) {
    QLayout* l = frame->layout();
    if (!l) return frame->size();
    l->activate();
    const int w = std::max(std::min(frame->sizeHint().width(), room), l->minimumSize().width());
    const int h = l->hasHeightForWidth() ? l->totalHeightForWidth(w) : frame->sizeHint().height();
    return {w, std::max(h, l->totalMinimumSize().height())};
}

QScrollArea* ScrolledPages(QWidget* pages, QWidget* frame) {
    auto* area = new QScrollArea(frame);
    area->setObjectName(frame->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(pages);
    return area;
}

QSize ScrolledFrameSize(QWidget* frame, QScrollArea* area, QSize room) {
    QLayout* l = frame->layout();
    QWidget* pages = area->widget();
    if (!l || !pages) return frame->size().boundedTo(room);
    l->activate();
    // Around the area: the frame's title and margins and the rows below it.
    const QMargins m = l->contentsMargins() + frame->contentsMargins();
    const int aroundW = m.left() + m.right();
    const int aroundH = l->totalSizeHint().height() - area->sizeHint().height();
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    const int least = pages->minimumSizeHint().width();
    int w = std::max(least, std::min(pages->sizeHint().width(), room.width() - aroundW));
    // The height the area gives the pages at that width, as it scrolls them.
    int h = std::max(pages->minimumSizeHint().height(), pages->sizeHint().height());
    if (pages->hasHeightForWidth()) h = std::max(h, pages->heightForWidth(w));
    if (h > room.height() - aroundH) w += bar;  // the vertical bar takes its width
    if (w > room.width() - aroundW) h += bar;   // and so does the horizontal one
    return QSize(w + aroundW, h + aroundH).boundedTo(room);
}

int ScrollBarLeastLength(const QScrollBar* bar) {
    const QStyle* s = bar->style();
    const int extent = s->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    const int thumb = s->pixelMetric(QStyle::PM_ScrollBarSliderMin, nullptr, bar);
    // Two arrows, and a track twice as long as the least thumb.
    return 2 * extent + 2 * std::max(thumb, extent);
}

void SetTabShown(QTabWidget* tabs, int index, bool shown) {
    if (tabs->isTabVisible(index) != shown) tabs->setTabVisible(index, shown);
}

}  // namespace wb
