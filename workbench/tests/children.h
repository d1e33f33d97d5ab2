#pragma once
// A window's controls found by object name, as the window tests use them; a
// control that is not there fails the test at the look-up.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <string>

namespace wbtest {

template <class T>
T* Child(const QWidget* w, const QString& name) {
    T* c = w ? w->findChild<T*>(name) : nullptr;
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}
template <class T>
T* Child(const QWidget* w, const char* name) {
    return Child<T>(w, QString::fromUtf8(name));
}
template <class T>
T* Child(const QWidget& w, const QString& name) {
    return Child<T>(&w, name);
}
template <class T>
T* Child(const QWidget& w, const char* name) {
    return Child<T>(&w, QString::fromUtf8(name));
}

// Clicks the named button of w.
inline void Click(const QWidget* w, const char* name) {
    if (auto* b = Child<QAbstractButton>(w, name)) b->click();
}

// The sample databank of the program folder.
inline std::string SampleBank() {
    return (std::filesystem::path(OSTREL_PROGRAM_DIR) / "OSTRELDB.Z05").string();
}

}  // namespace wbtest
