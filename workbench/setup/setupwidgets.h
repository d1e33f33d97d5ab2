#pragma once
// Small pieces shared by the set-up windows: the number box of the set-up
// windows, a clickable label, the number text form, and reaching the main
// window's form registry.
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <string>

namespace platform {
class FormRegistry;
}

namespace wb {

class mdiOstrel;

// A number box: keys pass the numeric key filter (a comma becomes a point),
// Ctrl+C and Ctrl+V pass, Enter is consumed and reported, the whole text is
// selected when the box gets the focus. With numeric false every key passes.
class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberBox(QWidget* parent = nullptr, bool numeric = true);
    // Sets the text without running the change handling.
    void SetTextSilently(const QString& text);

signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    bool numeric_;
};

// A label with a Click event.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// The number text of the set-up windows: " .5", "-1.25", " 1E-37".
QString NumText(double v, bool single = false);
// The leading number of a box text; 0 when there is none.
double BoxValue(const QString& text);
// True when the text begins (after blanks) with a number.
bool HasLeadingNumber(const QString& text);

// Closes a window, or the MDI child frame around it.
void CloseForm(QWidget* form);

// The main window's form registry, or nullptr without a main window.
platform::FormRegistry* Forms();

}  // namespace wb
