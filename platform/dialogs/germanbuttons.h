#pragma once
// German texts on the standard buttons of a message box ("Ja", "Nein", "OK",
// "Abbrechen"): Qt's own labels follow the system locale. Header only, so the
// simulator's window uses it without the workbench's dialogs.
#include <QAbstractButton>
#include <QMessageBox>
#include <utility>

namespace platform {

inline void GermanButtons(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        {QMessageBox::Yes, "Ja"},
        {QMessageBox::No, "Nein"},
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Cancel, "Abbrechen"}};
    for (const auto& [button, text] : names)
        if (QAbstractButton* b = box.button(button)) b->setText(QString::fromUtf8(text));
}

}  // namespace platform
