#include "formregistry.h"

#include <QDialog>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "placement.h"
#include "toolwindow.h"

namespace platform {

void FormRegistry::Register(const QString& name, Kind kind, Factory factory) {
    Entry& e = entries_[name];
    e.kind = kind;
    e.factory = std::move(factory);
}

bool FormRegistry::Available(const QString& name) const {
    const auto it = entries_.constFind(name);
    return it != entries_.constEnd() && static_cast<bool>(it->factory);
}

void FormRegistry::Adopt(const QString& name, QWidget* form) { entries_[name].form = form; }

QWidget* FormRegistry::Form(const QString& name) const {
    const auto it = entries_.constFind(name);
    return it == entries_.constEnd() ? nullptr : it->form.data();
}

QStringList FormRegistry::LoadedNames() const {
    QStringList names;
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
        if (it->form) names << it.key();
    names.sort();
    return names;
}

QWidget* FormRegistry::Show(const QString& name) {
    const auto it = entries_.constFind(name);
    if (it == entries_.constEnd()) return nullptr;
    // A copy: building may register windows.
    const Factory factory = it->factory;
    return Show(name, factory);
}

QWidget* FormRegistry::Show(const QString& name, const Factory& build) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& e = *it;
    const bool opening = !e.form;
    if (!e.form) {
        if (!build) return nullptr;
        QWidget* parent = area_ ? area_->window() : nullptr;
        const bool child = e.kind == Kind::MdiChild || e.kind == Kind::ToolChild;
        QWidget* w = build(child ? nullptr : parent);
        if (!w) return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose);
        // A factory may place the window into the area itself.
        if (child && area_ && !qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            QMdiSubWindow* sub = area_->addSubWindow(w);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        }
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            sub && e.kind == Kind::ToolChild)
            MakeFixedToolWindow(sub);
        e.form = w;
    }
    QWidget* w = e.form;
    if ((e.kind == Kind::MdiChild || e.kind == Kind::ToolChild) && area_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            sub->show();
            // Where it placed itself, or as near to it as keeps it whole inside.
            if (opening) MoveInsideArea(sub, sub->pos());
            area_->setActiveSubWindow(sub);
        }
        w->show();
        return w;
    }
    if (e.kind == Kind::Modal) {
        QPointer<QWidget> guard(w);
        if (auto* dlg = qobject_cast<QDialog*>(w)) {
            dlg->exec();
        } else {
            w->setWindowModality(Qt::ApplicationModal);
            w->show();
            QEventLoop loop;
            QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return guard.data();
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

bool FormRegistry::Unload(const QString& name) {
    auto it = entries_.find(name);
    if (it == entries_.end() || !it->form) return true;
    // Closing a window may close others whose close handlers unload it again.
    if (it->unloading) return true;
    QPointer<QWidget> w = it->form;
    QPointer<QWidget> top = w.data();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) top = sub;
    top->setAttribute(Qt::WA_DeleteOnClose);
    it->unloading = true;
    const bool closed = top->close();
    // The close handlers may have registered or adopted other windows.
    it = entries_.find(name);
    if (it == entries_.end()) return closed;
    it->unloading = false;
    if (!closed) return false;  // the window refused to close
    if (it->form == w) it->form.clear();
    // Deleted once control is back in the event loop: the unload may come
    // from inside one of the window's own handlers.
    if (top) top->deleteLater();
    return true;
}

}  // namespace platform
