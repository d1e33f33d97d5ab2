#pragma once
// The fitting dialog: model, fit type, temperature dependence, vapour model
// and twelve parameter rows; "Start Fitting" runs GRADUX (or GRADUXZ) on the
// measured points and shows the fitted values, "Weiter >" goes on to the
// consistency diagram or the model window.
#include <QDialog>
#include <array>

#include "wbcore/fitexchange.h"
#include "workbench/services/appstate.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace wb {

class frmFitting : public QDialog, public SessionBound {
    Q_OBJECT
    friend struct TestProbe;

public:
    bool ClosesOn(SessionChange change) override;
    // For the consistency test of the measured points with consistencyTest.
    explicit frmFitting(QWidget* parent = nullptr, bool consistencyTest = false);

    void Form_Load();
    void OptFitModel_Click(int index);
    void optFitArt_Click(int index);
    void optSimple_Click(int index);
    void optPGrenzfall_Click(int index);
    void DampfKombi_Click(int index);
    void cmdStart_Click();
    void cmdWeiter_Click();
    void cmdEsc_Click();
    void cmdHelp_Click();

    void reject() override;

protected:
    // Enter in a box: the next box takes the focus unless it is hidden.
    static void focusIfShown(QWidget* next);

private:
    void build();
    // The concept and limit row, the model/fit-type/T-dependence row, the
    // vapour correction row, the parameter table and the result lines with
    // the buttons, each added to top.
    void BuildConceptRow(QVBoxLayout* top);
    void BuildChoiceRow(QVBoxLayout* top);
    void BuildVapourRow(QVBoxLayout* top);
    void BuildParameterTable(QVBoxLayout* top);
    void BuildButtons(QVBoxLayout* top);
    bool phiPhi() const;
    bool kijLayout() const;
    void placeButtons(int heightTw);
    // Tells what a read result says beyond its values: no minimum reached,
    // parameters on their bounds. False when it says nothing more.
    bool ShowFitWarnings(const wbcore::FitRunResult& result);

    int model_ = 1;
    int evalCount_ = 0;
    float objective_ = 0;
    bool loading_ = false;
    const bool consistencyTest_;

    QLabel* lblConcept1_;
    QLabel* lblConcept2_;
    QGroupBox* fraConcept_;
    QGroupBox* fraGrenz_;
    QRadioButton* optPGrenzfall_[2];
    QGroupBox* fraModel_;
    QRadioButton* OptFitModel_[4];
    QGroupBox* fraArt_;
    QRadioButton* optFitArt_[3];
    QGroupBox* fraSimple_;
    QRadioButton* optSimple_[2];
    QLabel* lblDampf_;
    QComboBox* DampfKombi_;
    QLabel* lblFormel_;
    QLabel* lblHeads_[4];
    std::array<QLabel*, 4> ra_;
    std::array<QLabel*, 12> coef_;
    std::array<QLineEdit*, 12> par_;
    std::array<QLineEdit*, 24> txtLim_;
    std::array<QCheckBox*, 12> chkPar_;
    QLabel* lblUnit_;
    QLabel* lblResult_;
    QLabel* lblWarning_;  // a result that is no plain success says why
    QPushButton* cmdHelp_;
    QPushButton* cmdStart_;
    QPushButton* cmdWeiter_;
    QPushButton* cmdEsc_;
};

}  // namespace wb
