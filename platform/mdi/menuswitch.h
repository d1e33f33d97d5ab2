#pragma once
// A child window with menus of its own puts them in the main window's menu
// bar while it is the active child window; any other active child (or none)
// brings the main menus back.
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;

namespace platform {

// Implemented by child windows that have menus of their own.
class MdiMenuOwner {
public:
    virtual ~MdiMenuOwner() = default;
    virtual QList<QMenu*> MdiMenus() const = 0;
};

// A child that is a main window of its own may instead let the items of its
// menu bar stand in the main bar; its own bar is then hidden.
void UseOwnMenuBarInMdi(QMainWindow* child);

class MdiMenuSwitch : public QObject {
    Q_OBJECT
public:
    // The menus in bar at this moment are the main menus.
    MdiMenuSwitch(QMdiArea* area, QMenuBar* bar);

    // Shows the menus of the child window sub (nullptr: the main menus).
    void Follow(QMdiSubWindow* sub);

private:
    void showMenus(const QList<QAction*>& actions);

    QPointer<QMdiArea> area_;
    QPointer<QMenuBar> bar_;
    QList<QAction*> main_;
    QPointer<QObject> child_;
    QMetaObject::Connection childGone_;
};

}  // namespace platform
