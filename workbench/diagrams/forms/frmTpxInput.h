#pragma once
// The curve-condition dialog: fixes the temperature of an isotherm, the
// pressure of an isobar or the liquid x2 of an isoster before a 2D diagram
// opens, turns the menu placeholders 100, 500 and 800 into real diagram
// types, and checks the entry against the critical data. Results go to the
// shared state (FixedTemperature, FixedPressure, FixedX2, DiagramType,
// DrawRealCurve, ...); whether the caller goes on, and whether it draws at
// once, is the dialog's answer.
#include <QDialog>
#include <functional>

#include "workbench/links/links.h"
#include "workbench/services/appstate.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wb {

class frmTpxInput : public QDialog, public SessionBound {
    Q_OBJECT

public:
    bool ClosesOn(SessionChange change) override;
    // Builds the dialog and runs its opening steps on the shared state; for
    // a McCabe-Thiele or batch distillation (distillation) it asks for the
    // head pressure, has "Weiter >" only and refuses a mixture with a
    // miscibility gap.
    explicit frmTpxInput(bool distillation, QWidget* parent = nullptr);

    // Shows the dialog modally: the user's answer (Cancelled also when the
    // entry was refused).
    static ConditionsAnswer ShowModal(QWidget* parent, bool distillation);
    // The answer so far: which button accepted the conditions.
    ConditionsAnswer Answer() const { return answer_; }

    // Closing by the frame or by Esc counts as "Abbrechen".
    void reject() override;

protected:
private:
    // The option groups (isotherm/isobar, fi/ln(fi)); the entry row with its
    // unit; the real-curve box and the buttons; the layout and the handlers;
    // the opening steps on the shared state.
    void BuildOptions();
    void BuildEntry();
    void BuildButtons();
    void BuildLayout();
    void Form_Load();
    void OptIsoClick(int index);
    void OptLogClick(int index);
    void OptTUnitClick(int index);
    void TextChanged();
    void Accept(bool draw);
    void ShowTemperature();
    void ResetPrompt();

    QRadioButton* OptIso_[2];
    QRadioButton* OptLog_[2];
    QRadioButton* optTUnit_[2];
    QGroupBox* fraLog_;
    QGroupBox* fraTUnit_;
    QLabel* pro_;
    QLabel* lblTheta_;
    QLabel* lblTpInput_;
    QLineEdit* txtpT_;
    QCheckBox* chkRealKurve_;
    QPushButton* cmdEsc_;
    QPushButton* cmdOK_;
    ConditionsAnswer answer_ = ConditionsAnswer::Cancelled;
    QPushButton* cmdOKAndDraw_;

    const bool distillation_;
    float enteredT_ = 0, enteredP_ = 0, enteredX2_ = 0;
    bool loading_ = true;
};

}  // namespace wb
