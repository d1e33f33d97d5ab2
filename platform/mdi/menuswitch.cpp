#include "menuswitch.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace platform {

namespace {
constexpr const char* kOwnMenuBar = "mdiOwnMenuBar";

// The items a child window puts into the main bar; false when it has none.
bool ChildMenuItems(QWidget* w, QList<QAction*>& actions) {
    if (const auto* owner = dynamic_cast<const MdiMenuOwner*>(w)) {
        for (QMenu* m : owner->MdiMenus())
            if (m) actions << m->menuAction();
        return true;
    }
    auto* main = qobject_cast<QMainWindow*>(w);
    if (main && main->property(kOwnMenuBar).toBool()) {
        actions = main->menuBar()->actions();
        return true;
    }
    return false;
}
}  // namespace

void UseOwnMenuBarInMdi(QMainWindow* child) {
    child->setProperty(kOwnMenuBar, true);
    child->menuBar()->hide();
}

MdiMenuSwitch::MdiMenuSwitch(QMdiArea* area, QMenuBar* bar)
    : QObject(area), area_(area), bar_(bar), main_(bar->actions()) {
    connect(area, &QMdiArea::subWindowActivated, this, &MdiMenuSwitch::Follow);
}

void MdiMenuSwitch::Follow(QMdiSubWindow* sub) {
    QWidget* w = sub ? sub->widget() : nullptr;
    QList<QAction*> actions;
    if (!ChildMenuItems(w, actions)) {
        if (child_) {
            child_ = nullptr;
            showMenus(main_);
        }
        return;
    }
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
