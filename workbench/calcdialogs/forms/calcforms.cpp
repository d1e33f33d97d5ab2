#include "workbench/calcdialogs/forms/calcforms.h"

#include <QPalette>
#include <QTimer>
#include <QWidget>

#include "common/textfile.h"
#include "platform/mdi/formregistry.h"
#include "workbench/links/links.h"
#include "workbench/shell/appstate.h"

namespace wb::calc {

QWidget* ShowForm(const char* name) {
    platform::FormRegistry* forms = Links().forms;
    return forms ? forms->Show(QString::fromUtf8(name)) : nullptr;
}

void UnloadForm(const char* name) {
    if (platform::FormRegistry* forms = Links().forms) forms->Unload(QString::fromUtf8(name));
}

QWidget* LoadedForm(const char* name) {
    platform::FormRegistry* forms = Links().forms;
    return forms ? forms->Form(QString::fromUtf8(name)) : nullptr;
}

void UnloadFormLater(const char* name) {
    const std::string n = name;
    QTimer::singleShot(0, [n] { UnloadForm(n.c_str()); });
}

QString ComponentName(int i) {
    const auto& info = WS().thermo.mix.ComponentInfo;
    if (i < 0 || static_cast<std::size_t>(i) >= info.size()) return {};
    return Q(info[static_cast<std::size_t>(i)].Name.str()).trimmed();
}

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
