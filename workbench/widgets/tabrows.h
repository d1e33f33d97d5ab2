#pragma once
// Tab strips whose tabs all stay visible, and scroll bars long enough to be
// used: what the floating design frames of the diagram windows need at any
// font and screen scale.
#include <QWidget>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QScrollArea;
class QScrollBar;
class QTabWidget;

namespace wb {

// The tabs of a QTabWidget in as many rows as the width needs. The tab
// widget's own bar, which would cut off what does not fit in one row, is
// hidden; a tab button per page takes its place above the pages. Made after
// the pages were added; button i is named "<tabs' name>Tab(i)".
class TabRows : public QWidget {
public:
    explicit TabRows(QTabWidget* tabs, QWidget* parent = nullptr);

    QAbstractButton* Tab(int i) const;
    int Count() const { return static_cast<int>(buttons_.size()); }

    // Preferred: the tabs in two rows at most, or one when that is narrower
    // than a page of the tab widget.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Lays the buttons out in rows of at most `width`; the height needed.
    int arrange(int width, bool apply) const;

    QTabWidget* tabs_;
    QButtonGroup* group_;
    std::vector<QAbstractButton*> buttons_;
};

// Shows or hides tab index of tabs. Qt's tab bar forgets a pending
// relayout when a tab is set to the visibility it already has (its tabs then
// stay where they were, a tab shown since without a place): only a change is
// passed on.
void SetTabShown(QTabWidget* tabs, int index, bool shown);

// A frame made of a layout with tab rows, sized to what it needs but no
// wider than `room`: the tab rows wrap to the width it gets.
QSize WrappedFrameSize(QWidget* frame, int room);

// A scroll area holding `pages`, for a floating frame that may get less
// room than its pages need: what does not fit is scrolled to, never cut.
QScrollArea* ScrolledPages(QWidget* pages, QWidget* frame);

// The size of a frame whose pages lie in `area` (the one scroll area of its
// vertical layout): what the pages need, their tab rows wrapped to the
// width, but at most `room`; the pages scroll in what is left.
QSize ScrolledFrameSize(QWidget* frame, QScrollArea* area, QSize room);

// The least length of a scroll bar along its orientation at which it shows
// both arrows, a track and a thumb large enough to take hold of.
int ScrollBarLeastLength(const QScrollBar* bar);

}  // namespace wb
