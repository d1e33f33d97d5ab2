#pragma once
// Acting on a modal dialog of the window tests as soon as it is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace wbtest {

// Runs act on the modal dialog as soon as it is shown.
inline void WhenModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(w);
            // A failed assertion inside act leaves the dialog open: close it,
            // so the test fails instead of waiting for ever.
            if (::testing::Test::HasFatalFailure())
                if (auto* dlg = qobject_cast<QDialog*>(w)) dlg->reject();
            // A dialog that refused to close (or opened a message box of its
            // own) is a failure too, not a hang: close whatever is modal.
            QTimer::singleShot(10000, w, [w] {
                if (!w->isVisible()) return;
                ADD_FAILURE() << "the dialog stayed open after the test's action";
                while (QWidget* m = QApplication::activeModalWidget()) {
                    if (auto* dlg = qobject_cast<QDialog*>(m))
                        dlg->reject();
                    else
                        m->close();
                    if (QApplication::activeModalWidget() == m) break;
                }
            });
        }
    });
    timer->start();
}

}  // namespace wbtest
