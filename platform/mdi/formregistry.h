#pragma once
// The windows of the workbench by form name ("frmStoffwahl", "frmGraph2D"):
// which can be built, which are loaded, and loading and unloading of the
// single-instance windows. A window is loaded while its object exists.
#include <QHash>
#include <QMdiArea>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace platform {

class FormRegistry {
public:
    // MdiChild: a child window of the MDI area; ToolChild: one with a fixed
    // tool-window frame (toolwindow.h); Modeless: a top-level window that
    // does not block; Modal: shown with exec() (a QDialog) or as an
    // application-modal window.
    enum class Kind { MdiChild, ToolChild, Modeless, Modal };
    using Factory = std::function<QWidget*(QWidget* parent)>;

    explicit FormRegistry(QMdiArea* area = nullptr) : area_(area) {}
    void SetArea(QMdiArea* area) { area_ = area; }

    // A window that can be built; a later registration replaces an earlier one.
    // An MDI child's factory may return a window it has already put into the
    // area.
    void Register(const QString& name, Kind kind, Factory factory);
    bool Available(const QString& name) const;

    // Tracks a window built elsewhere under name (it is then loaded).
    void Adopt(const QString& name, QWidget* form);

    QWidget* Form(const QString& name) const;
    // The names of the loaded windows.
    QStringList LoadedNames() const;

    // Loads the window when it is not loaded and shows it: an MDI child is
    // activated, a modal window runs until it is closed (then nullptr comes
    // back when it was deleted on close). nullptr when it cannot be built.
    QWidget* Show(const QString& name);
    // The same, a window not loaded built by build (in place of the
    // registered factory: with the arguments of this opening).
    QWidget* Show(const QString& name, const Factory& build);

    // Closes a loaded window (its close handler runs first) and deletes it
    // once control returns to the event loop; it counts as unloaded at once.
    // Unloading a window that is being unloaded does nothing. True when it is
    // no longer loaded afterwards.
    bool Unload(const QString& name);

private:
    struct Entry {
        Kind kind = Kind::MdiChild;
        Factory factory;
        QPointer<QWidget> form;
        bool unloading = false;
    };
    QPointer<QMdiArea> area_;
    QHash<QString, Entry> entries_;
};

}  // namespace platform
