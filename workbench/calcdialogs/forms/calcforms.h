#pragma once
// What the calculation windows share: reaching other windows by form name,
// the number-box key filter, and the text conversions at the Qt boundary.
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace wb {

class mdiOstrel;

namespace calc {

// Windows of the main window by form name; without a main window nothing is
// loaded and nothing can be shown.
QWidget* ShowForm(const char* name);
void UnloadForm(const char* name);
QWidget* LoadedForm(const char* name);
// Unloads the window after the current event has been handled (a window may
// ask for its own unloading).
void UnloadFormLater(const char* name);

inline QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }
// Display name of component i (Latin-1 in the state).
QString ComponentName(int i);

// Key filter of a number box: Ctrl+C and Ctrl+V pass, other keys go through
// FilterNumericKey (a comma becomes a point); Enter runs onEnter, when given,
// and is swallowed. selectOnFocus selects the whole text on focus while it
// returns true.
class NumberBoxFilter : public QObject {
public:
    NumberBoxFilter(QLineEdit* box, std::function<void()> onEnter = {},
                    std::function<bool()> selectOnFocus = {});

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QLineEdit* box_;
    std::function<void()> onEnter_;
    std::function<bool()> selectOnFocus_;
};

// Label that runs onClick when clicked (substance names).
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, std::function<void()> onClick, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* ev) override;

private:
    std::function<void()> onClick_;
};

// Value of a box read with a point as decimal sign; no number reads 0.
double BoxValue(const QLineEdit* box);

// Background (and text) colour of a box or label.
void SetColours(QWidget* w, int r, int g, int b, bool whiteText = false);
void ClearColours(QWidget* w);

}  // namespace calc
}  // namespace wb
