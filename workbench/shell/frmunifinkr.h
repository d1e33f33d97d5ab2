#pragma once
// frmUnifInkr: the subgroup list of a UNIFAC parameter file, and
// frmFracText: the list of distillate fractions. Both are MDI children with a
// light-yellow text box and a "Schließen" button.
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;

namespace wb {

class frmUnifInkr : public QWidget {
    Q_OBJECT
public:
    explicit frmUnifInkr(QWidget* parent = nullptr);
    // The open window of area, or a new one placed at its top left corner.
    static frmUnifInkr* Instance(QMdiArea* area);
    void SetTable(const QString& caption, const QString& text);
    QString Text() const;

private slots:
    void cmdEsc_Click();

private:
    QPlainTextEdit* txtUnifInkr_ = nullptr;
    QPushButton* cmdEsc_ = nullptr;
};

class frmFracText : public QWidget {
    Q_OBJECT
public:
    explicit frmFracText(QWidget* parent = nullptr);
    static frmFracText* Instance(QMdiArea* area);
    void SetList(const QString& text);
    QString Text() const;

private slots:
    void cmdClose_Click();

private:
    QPlainTextEdit* txtFracList_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

// The MDI sub-window that holds w, or nullptr.
QMdiSubWindow* SubWindowOf(QWidget* w);
// Unloads a window: closes its MDI sub-window, or the window itself.
void UnloadWindow(QWidget* w);

}  // namespace wb
