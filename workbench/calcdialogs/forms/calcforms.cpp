#include "calcforms.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include "common/numformat.h"
#include "common/textfile.h"
#include "wbcore/helpers.h"
#include "workbench/shell/appstate.h"
#include "workbench/shell/mdiostrel.h"

namespace wb::calc {

QWidget* ShowForm(const char* name) {
    mdiOstrel* main = MainWindow();
    return main ? main->Forms().Show(QString::fromUtf8(name)) : nullptr;
}

void UnloadForm(const char* name) {
    if (mdiOstrel* main = MainWindow()) main->Forms().Unload(QString::fromUtf8(name));
}

QWidget* LoadedForm(const char* name) {
    mdiOstrel* main = MainWindow();
    return main ? main->Forms().Form(QString::fromUtf8(name)) : nullptr;
}

void UnloadFormLater(const char* name) {
    const std::string n = name;
    QTimer::singleShot(0, [n] { UnloadForm(n.c_str()); });
}

QString ComponentName(int i) {
    const auto& info = WS().thermo.mix.ComponentInfo;
    if (i < 0 || static_cast<std::size_t>(i) >= info.size()) return {};
    return Q(common::Latin1ToUtf8(info[static_cast<std::size_t>(i)].Name.str())).trimmed();
}

NumberBoxFilter::NumberBoxFilter(QLineEdit* box, std::function<void()> onEnter,
                                 std::function<bool()> selectOnFocus)
    : QObject(box),
      box_(box),
      onEnter_(std::move(onEnter)),
      selectOnFocus_(std::move(selectOnFocus)) {
    box->installEventFilter(this);
}

bool NumberBoxFilter::eventFilter(QObject* obj, QEvent* ev) {
    if (obj != box_) return false;
    if (ev->type() == QEvent::FocusIn) {
        if (!selectOnFocus_ || selectOnFocus_())
            QMetaObject::invokeMethod(box_, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (ev->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(ev);
    if (ke->matches(QKeySequence::Paste) || ke->matches(QKeySequence::Copy)) return false;
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        if (onEnter_) onEnter_();
        return true;
    }
    const QString t = ke->text();
    if (t.size() != 1) return false;  // cursor and editing keys
    const int u = t[0].unicode();
    if (u < 32) return false;  // Backspace and other control keys
    if (u >= 127) return true;
    int key = u;
    if (!wbcore::FilterNumericKey(key)) return true;
    if (key != u) {
        box_->insert(QString(QChar(key)));
        return true;
    }
    return false;
}

ClickLabel::ClickLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
    : QLabel(text, parent), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* ev) {
    if (ev->button() == Qt::LeftButton && onClick_) onClick_();
}

double BoxValue(const QLineEdit* box) { return common::LeadingNumber(box->text().toStdString()); }

void SetColours(QWidget* w, int r, int g, int b, bool whiteText) {
    QString css = QStringLiteral("background-color: rgb(%1, %2, %3);").arg(r).arg(g).arg(b);
    if (whiteText)
        css += QStringLiteral(" color: white;");
    else
        css += QStringLiteral(" color: black;");
    w->setStyleSheet(css);
}

void ClearColours(QWidget* w) { w->setStyleSheet(QString()); }

}  // namespace wb::calc
