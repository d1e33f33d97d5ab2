#include "workbench/widgets/scrollingpage.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace wb {

namespace {

// A scroll area that asks for its page's whole size and follows the page's
// layout as it changes.
class PageScroller final : public QScrollArea {
public:
    PageScroller(QWidget* parent, QSize opening) : QScrollArea(parent), opening_(opening) {
        setObjectName(parent->objectName() + QStringLiteral("Scroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }
    QSize sizeHint() const override {
        const QWidget* page = widget();
        if (!page) return QScrollArea::sizeHint();
        const int f = 2 * frameWidth();
        return page->sizeHint().expandedTo(page->minimumSizeHint()).expandedTo(opening_) +
               QSize(f, f);
    }
    void setOpening(QSize opening) {
        opening_ = opening;
        updateGeometry();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::eventFilter(watched, e);
    }

private:
    QSize opening_;
};

}  // namespace

QWidget* ScrollingPage(QWidget* form, QSize opening) {
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new PageScroller(form, opening);
    auto* page = new QWidget;
    page->setObjectName(form->objectName() + QStringLiteral("Page"));
    scroller->setWidget(page);
    layout->addWidget(scroller);
    return page;
}

bool SetOpeningSize(QWidget* form, QSize opening) {
    for (QScrollArea* area :
         form->findChildren<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
        if (auto* scroller = dynamic_cast<PageScroller*>(area)) {
            scroller->setOpening(opening);
            return true;
        }
    return false;
}

}  // namespace wb
