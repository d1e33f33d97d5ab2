#include "menuswitch.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace platform {

MdiMenuSwitch::MdiMenuSwitch(QMdiArea* area, QMenuBar* bar)
    : QObject(area), area_(area), bar_(bar), main_(bar->actions()) {
    connect(area, &QMdiArea::subWindowActivated, this, &MdiMenuSwitch::Follow);
}

void MdiMenuSwitch::Follow(QMdiSubWindow* sub) {
    QWidget* w = sub ? sub->widget() : nullptr;
    const auto* owner = dynamic_cast<const MdiMenuOwner*>(w);
    if (!owner) {
        if (child_) {
            child_ = nullptr;
            showMenus(main_);
        }
        return;
    }
    QList<QAction*> actions;
    for (QMenu* m : owner->MdiMenus())
        if (m) actions << m->menuAction();
    child_ = w;
    showMenus(actions);
    // A child closed while its menus are shown gives the bar back.
    disconnect(childGone_);
    childGone_ = connect(w, &QObject::destroyed, this, [this] {
        if (!child_) showMenus(main_);
    });
}

void MdiMenuSwitch::showMenus(const QList<QAction*>& actions) {
    if (!bar_) return;
    for (QAction* a : bar_->actions()) bar_->removeAction(a);
    bar_->addActions(actions);
}

}  // namespace platform
