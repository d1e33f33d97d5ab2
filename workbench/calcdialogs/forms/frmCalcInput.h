#pragma once
// Input of a single-point calculation: the feed amounts (kmol or kg, with an
// adjustable total), the given pair of T, p and eta(V) and their values; in
// still-pot mode only the amounts of the batch distillation's still. Every
// entry goes straight into the shared state.
#include <QWidget>
#include <array>

#include "common/mixturesize.h"
#include "workbench/services/appstate.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wb {

class NumberBox;

class frmCalcInput : public QWidget, public SessionBound {
    Q_OBJECT

public:
    bool ClosesOn(SessionChange change) override;
    // The input of a calculation of kind (wbcore::kFlashCalc, kActivityCalc),
    // or in still-pot mode the filling of the batch distillation's still.
    frmCalcInput(wbcore::CalcKindCode kind, bool stillPot, QWidget* parent = nullptr);
    wbcore::CalcKindCode Kind() const { return kind_; }
    bool StillPot() const { return stillPot_; }

    // Button "Berechnung": feed mole fractions from the amounts, Tc check,
    // result window.
    void cmdWeiter_Click();
    // Button "Schließen": unloads the result window and this window.
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    QGroupBox* BuildAmountFrame(int n);
    void BuildAmountRows(QGridLayout* rows, int n);
    void BuildSumRow(QGridLayout* rows);
    QGroupBox* BuildPairFrame();
    QGroupBox* BuildValueFrame();
    void BuildTemperatureRow(QGridLayout* tp);
    QHBoxLayout* BuildButtonRow();
    void Form_Load(int n);
    void showPairBoxes(int pair);

    void optVorgabe_Click(int index);
    void optTUnit_Click(int index);
    void optInput_Unit_Click(int index);
    void txtCInput_Change(int i);
    void txtSumN0_Enter();
    void chkSumIsVariable_Click();
    void labStoff_Click(int i);
    void writeAmounts();
    void writeTotal();
    double totalInUnit() const;

    QGroupBox* fraConcInput_;
    QGroupBox* Frame1_;
    std::array<QRadioButton*, 2> optInput_Unit_{};
    std::array<QLabel*, common::kMaxComponents + 1> labNum_{};
    std::array<NumberBox*, common::kMaxComponents + 1> txtCInput_{};
    std::array<QLabel*, common::kMaxComponents + 1> labStoff_{};
    QLabel* lblSumZeichen_;
    QLabel* lblSumN0_;
    NumberBox* txtSumN0_;
    QLabel* lblPfeil_;
    QLabel* lblEnter_;
    QCheckBox* chkSumIsVariable_;
    QGroupBox* fraVariante_;
    std::array<QRadioButton*, 3> optVorgabe_{};
    QGroupBox* fraTpEta_;
    std::array<QLabel*, 3> lblTpText_{};
    QLabel* lblTheta_;
    QLabel* lblTpInput_;
    NumberBox* txtT_;
    QGroupBox* fraTUnit_;
    std::array<QRadioButton*, 2> optTUnit_{};
    NumberBox* txtp_;
    NumberBox* txtetaV_;
    QLabel* Label1_;
    QPushButton* cmdCancel_;
    QPushButton* cmdWeiter_;
    const wbcore::CalcKindCode kind_;
    const bool stillPot_;
    bool loading_ = true;
};

}  // namespace wb
