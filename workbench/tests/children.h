#pragma once
// A window's controls found by object name, as the window tests use them; a
// control that is not there fails the test at the look-up.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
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

// The number texts of w (labels, boxes, frame titles, list entries) written
// with the other decimal sign than the window's: a point ("0.5", " .5") under
// a decimal comma, a comma without it.
inline QStringList OtherDecimalSign(const QWidget* w, bool decimalComma) {
    static const QRegularExpression number(QStringLiteral(R"((^|[\d\s=(-])([.,])\d)"));
    const QChar other = decimalComma ? QLatin1Char('.') : QLatin1Char(',');
    QStringList texts;
    for (const auto* l : w->findChildren<QLabel*>()) texts << l->text();
    for (const auto* e : w->findChildren<QLineEdit*>()) texts << e->text();
    for (const auto* g : w->findChildren<QGroupBox*>()) texts << g->title();
    for (const auto* c : w->findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    QStringList wrong;
    for (const QString& t : texts)
        for (auto m = number.globalMatch(t); m.hasNext();)
            if (m.next().captured(2) == other) {
                wrong << t;
                break;
            }
    return wrong;
}

// The sample databank of the program folder.
inline std::string SampleBank() {
    return (std::filesystem::path(OSTREL_PROGRAM_DIR) / "OSTRELDB.Z05").string();
}

}  // namespace wbtest
