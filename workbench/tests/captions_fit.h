#pragma once
// Layout checks of the window tests: every caption a window shows fits the
// room its widget got, also at a larger application font. With OSTREL_SHOTS
// set, the checked windows are kept as PNG.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <string>
#include <vector>

#include "workbench/tests/shots.h"

namespace wbtest {

// The application font enlarged by delta points for the scope's life.
class LargerFont {
public:
    explicit LargerFont(int delta = 4) : old_(QApplication::font()) {
        QFont f = old_;
        f.setPointSizeF(std::max(1.0, old_.pointSizeF()) + delta);
        QApplication::setFont(f);
        QApplication::processEvents();
    }
    ~LargerFont() {
        QApplication::setFont(old_);
        QApplication::processEvents();
    }
    LargerFont(const LargerFont&) = delete;
    LargerFont& operator=(const LargerFont&) = delete;

private:
    QFont old_;
};

// The window around a form: its MDI frame when it has one.
inline QWidget* FrameOf(QWidget* form) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) return sub;
    return form;
}

// Lets the layouts settle as they do before a window is painted.
inline void Settle(QWidget* form) {
    QApplication::processEvents();
    if (form->layout()) form->layout()->activate();
    QApplication::processEvents();
}

// Keeps the form's frame as name.png when pictures are wanted.
inline void FrameShot(QWidget* form, const QString& name) {
    if (ShotsWanted()) Shot(FrameOf(form), name + QStringLiteral(".png"));
}

// Visible captions under root that are wider than their widget: buttons,
// check and option boxes, one-line labels, group-box titles, tabs and the
// entries of combo boxes. Each as "objectName: text".
inline std::vector<std::string> CutCaptions(QWidget* root) {
    std::vector<std::string> cut;
    const auto note = [&cut](const QWidget* w, const QString& text) {
        cut.push_back((w->objectName() + QStringLiteral(": ") + text).toStdString());
    };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->width() <= 0) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!b->text().isEmpty() && b->width() < b->sizeHint().width()) note(b, b->text());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull()) continue;
            if (l->wordWrap() ? l->height() < l->heightForWidth(l->width())
                              : l->width() < l->sizeHint().width())
                note(l, l->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            const int need = g->fontMetrics().horizontalAdvance(g->title()) + 12;
            if (!g->title().trimmed().isEmpty() && g->width() < need) note(g, g->title());
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i) &&
                    t->tabRect(i).width() < t->fontMetrics().horizontalAdvance(t->tabText(i)) + 8)
                    note(t, t->tabText(i));
            if (t->tabRect(t->count() - 1).right() > t->width()) note(t, QStringLiteral("(tabs)"));
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            QComboBox probe;
            probe.setFont(c->font());
            probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
            for (int i = 0; i < c->count(); ++i) probe.addItem(c->itemText(i));
            if (c->count() > 0 && c->width() < probe.sizeHint().width()) note(c, c->currentText());
        }
    }
    return cut;
}

// The thumb and the groove of a scroll bar as its style draws them.
struct BarParts {
    QRect thumb, groove;
};
inline BarParts PartsOf(const QScrollBar* bar) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.subControls = QStyle::SC_All;
    const QStyle* s = bar->style();
    return {s->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar),
            s->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, bar)};
}

// A bar one can use: a thumb of at least a few pixels to take hold of and
// a track longer than the thumb. Empty when it is, else what is wrong.
inline std::string BarUnusable(const QScrollBar* bar) {
    const BarParts p = PartsOf(bar);
    const bool vertical = bar->orientation() == Qt::Vertical;
    const int thumb = vertical ? p.thumb.height() : p.thumb.width();
    const int track = vertical ? p.groove.height() : p.groove.width();
    if (thumb < 8) return bar->objectName().toStdString() + ": thumb " + std::to_string(thumb);
    if (track < thumb + thumb / 2)
        return bar->objectName().toStdString() + ": track " + std::to_string(track) +
               " for thumb " + std::to_string(thumb);
    if (!bar->rect().contains(p.thumb))
        return bar->objectName().toStdString() + ": thumb outside the bar";
    return {};
}

// The rectangle of w in the coordinates of `in`.
inline QRect RectIn(const QWidget* w, const QWidget* in) {
    return QRect(w->mapTo(in, QPoint(0, 0)), w->size());
}

// The tab rows of a design frame lie within the frame and within the
// window's view, whatever room the pages below need.
inline ::testing::AssertionResult TabRowsInView(const QWidget* rows, const QWidget* frame) {
    const QWidget* view = frame->parentWidget();
    if (!frame->rect().contains(RectIn(rows, frame)))
        return ::testing::AssertionFailure() << "tab rows outside their frame";
    if (!view->rect().contains(RectIn(rows, view)))
        return ::testing::AssertionFailure()
               << "tab rows outside the view: frame " << frame->geometry().x() << ","
               << frame->geometry().y() << " " << frame->width() << "x" << frame->height() << " in "
               << view->width() << "x" << view->height();
    return ::testing::AssertionSuccess();
}

// The cut captions one a line, empty when every caption fits.
inline std::string CutCaptionText(QWidget* root) {
    std::string s;
    for (const std::string& t : CutCaptions(root)) s += "\n  " + t;
    return s;
}

}  // namespace wbtest
