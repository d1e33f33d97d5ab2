#include "workbench/calcdialogs/forms/calcforms.h"

#include <QBoxLayout>
#include <QPalette>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include "workbench/links/links.h"
#include "workbench/services/appstate.h"

namespace wb::calc {

void UnloadLater(QWidget* self) {
    if (MainLink* main = Links().main)
        main->UnloadLater(self);
    else
        self->close();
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

void AddOptionButtons(QWidget* owner, QBoxLayout* box, const char* base, int first,
                      std::initializer_list<const char*> captions, std::span<QRadioButton*> buttons,
                      const std::function<void(int)>& clicked) {
    int k = first;
    for (const char* caption : captions) {
        auto* b = new QRadioButton(Q(caption));
        b->setObjectName(IndexedName(base, k));
        box->addWidget(b);
        buttons[static_cast<std::size_t>(k++)] = b;
    }
    GroupOptions(owner, buttons.subspan(static_cast<std::size_t>(first), captions.size()), clicked,
                 first);
}

}  // namespace wb::calc
