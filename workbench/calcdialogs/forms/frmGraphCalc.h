#pragma once
// Single-point calculator of the open 2D diagram: the diagram quantity at
// one abscissa value, the tie line of p-x and T-x diagrams with the second
// liquid of a miscibility gap, and the partial molar quantities from the
// tangent of the excess and mixing functions.
#include <QWidget>
#include <array>

#include "workbench/services/appstate.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace wb {

class NumberBox;

class frmGraphCalc : public QWidget, public SessionBound {
    Q_OBJECT

public:
    bool ClosesOn(SessionChange change) override;
    explicit frmGraphCalc(QWidget* parent = nullptr);

    // Labels by diagram type and pair (each activation).
    void Form_Activate();
    // "Berechnen".
    void cmdGraphCalcExec_Click();

protected:
    void keyPressEvent(QKeyEvent* ev) override;
    void showEvent(QShowEvent* ev) override;
    void paintEvent(QPaintEvent* ev) override;

private:
    // The entry row, the result labels, the tie-line row with its legend,
    // the partial molar quantities and the buttons, each added to top.
    void BuildEntry(QVBoxLayout* top);
    void BuildResults(QVBoxLayout* top);
    void BuildTieLine(QVBoxLayout* top);
    void BuildPartials(QVBoxLayout* top);
    void BuildButtons(QVBoxLayout* top);
    void chkTangente_Click();
    void fitSize();
    // At the right of the work area, below its top by a fifteenth of the
    // screen height in twips.
    void placeAtRight();
    void setValue(int index, const QString& text, bool invalid);

    QLabel* lblXEingabe_;
    NumberBox* txtX_;
    std::array<QLabel*, 2> lblY1_{};
    std::array<QLabel*, 7> lblResult_{};
    QLabel* lbl1_;
    QLabel* Label2_;
    std::array<QLabel*, 2> Label1_{};
    QWidget* tieRow_;
    QWidget* legend_;
    QWidget* partialRow_;
    QCheckBox* chkTangente_;
    QPushButton* cmdGraphCalcExec_;
    QPushButton* cmdCloseGraphCalc_;
    bool activationHooked_ = false;
    bool placed_ = false;
};

}  // namespace wb
