#include "toolwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include "placement.h"

namespace platform {

namespace {

const char kToolFrame[] = "platform_fixedToolFrame";

// Refits the frame when the contents ask for another layout and undoes a
// maximising that did not come from a button. The filter also sees events
// while the window destroys its children, when it is a QMdiSubWindow no
// longer: it compares the watched objects by the addresses it kept and
// reaches the window through the guarded pointer only from the event loop.
class ToolFrame : public QObject {
public:
    explicit ToolFrame(QMdiSubWindow* sub)
        : QObject(sub), frame_(sub), contents_(sub->widget()), sub_(sub) {
        setObjectName(QString::fromLatin1(kToolFrame));
        sub->installEventFilter(this);
        if (QWidget* w = sub->widget()) w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest && watched == contents_ && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                if (sub_) FitToContents(sub_);
            });
        } else if (e->type() == QEvent::WindowStateChange && watched == frame_) {
            QTimer::singleShot(0, this, [this] {
                if (sub_ && (sub_->isMaximized() || sub_->isFullScreen())) sub_->showNormal();
            });
        }
        return false;
    }

private:
    const QObject* const frame_;
    const QObject* const contents_;
    QPointer<QMdiSubWindow> sub_;
    bool pending_ = false;
};

}  // namespace

void MakeFixedToolWindow(QMdiSubWindow* sub, bool closeButton) {
    if (!sub) return;
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // The area's windows draw their close button only with a system menu;
    // the menu goes and its icon is blank, so the button stands alone.
    if (closeButton) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    sub->setWindowFlags(flags);
    if (closeButton) {
        sub->setSystemMenu(nullptr);
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        sub->setWindowIcon(QIcon(blank));
    }
    if (!IsFixedToolWindow(sub)) new ToolFrame(sub);
    FitToContents(sub);
}

bool IsFixedToolWindow(const QMdiSubWindow* sub) {
    return sub && sub->findChild<QObject*>(QString::fromLatin1(kToolFrame),
                                           Qt::FindDirectChildrenOnly) != nullptr;
}

void FitToContents(QMdiSubWindow* sub) {
    QWidget* w = sub ? sub->widget() : nullptr;
    if (!w) return;
    // Layouts still pending first: contents on a scrolled page tell their
    // size only after them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!IsFixedToolWindow(sub)) {
        sub->adjustSize();
        return;
    }
    if (QLayout* l = w->layout()) l->activate();
    QSize inner = w->sizeHint().isValid() ? w->sizeHint() : w->size();
    inner = inner.expandedTo(w->minimumSizeHint())
                .expandedTo(w->minimumSize())
                .boundedTo(w->maximumSize());
    const QMargins m = sub->contentsMargins();
    const QSize outer = inner + QSize(m.left() + m.right(), m.top() + m.bottom());
    // A window whole inside the work area stays so as it grows; it is never
    // larger than the area while its contents can do with less.
    const QMdiArea* area = sub->mdiArea();
    const bool inside =
        area && QRect(QPoint(0, 0), area->viewport()->size()).contains(sub->geometry());
    sub->setFixedSize(outer.expandedTo(sub->minimumSizeHint()));
    FitInsideArea(sub);
    if (inside) MoveInsideArea(sub, sub->pos());
}

}  // namespace platform
