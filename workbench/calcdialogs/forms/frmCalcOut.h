#pragma once
// Result window of the single-point calculations: the flash of the feed by
// the given pair with its amounts in four units, mean molar masses and
// phi-phi densities, or the activity coefficients with gE/RT and
// delta(M)g/RT; and the protocol rows of the CSV log. Every activation runs
// the calculation again from the shared state.
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <array>

#include "common/mixturesize.h"
#include "workbench/calcdialogs/calcrun.h"
#include "workbench/services/appstate.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wb {

class frmCalcOut : public QWidget, public SessionBound {
    Q_OBJECT
    friend struct TestProbe;

public:
    bool ClosesOn(SessionChange change) override;
    // The result window of a calculation of kind (wbcore::kFlashCalc,
    // kActivityCalc).
    explicit frmCalcOut(wbcore::CalcKindCode kind, QWidget* parent = nullptr);
    wbcore::CalcKindCode Kind() const { return kind_; }

    // The window's activation: runs the flash or the activity calculation.
    void Form_Activate();
    // Completed activations (also the failed ones).
    int Runs() const { return runs_; }
    // Places the window beside the input dialog that is inputWidth wide,
    // whole inside the work area: the flash at the right of the area, the
    // activity coefficients right of the input dialog; both a tenth down.
    // Until its first run it follows its size; afterwards it stays where it
    // is (or where the user moved it).
    void PlaceBesideInput(int inputWidth);

    void optResUnit_Click(int index);
    void cmdProtokoll_Click();
    void cmdOpenNew_Click();
    void cmdClose_Click();

protected:
    void closeEvent(QCloseEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void showEvent(QShowEvent* ev) override;

private:
    QGroupBox* BuildFlashFrame();
    void BuildAmountRows(QGridLayout* g);
    QGroupBox* BuildResultUnitFrame();
    QGridLayout* BuildConditionRows();
    QGroupBox* BuildDensityFrame();
    QGroupBox* BuildActivityFrame();
    QComboBox* BuildVapourPressureList(bool phiPhi);
    QHBoxLayout* BuildBottomRow();
    QGroupBox* BuildProtocolFrame();

    void runFlash();
    void runActivity();
    void flashFailed(QLineEdit* box);
    void fillVapourPressures(const std::vector<float>& p0);
    void labNoRes_Click(int i);

    QGroupBox* fraGlobal_;
    QLabel* labPhase_;
    std::array<QLabel*, common::kMaxComponents + 1> labNoRes_{};
    std::array<QLineEdit*, common::kMaxComponents + 1> txtNres_V_{}, txtNres_Glob_{}, txtNres_L_{};
    QLabel* labsum_;
    QLineEdit *txtSumV_, *txtSumGlob_, *txtSumL_;
    QLabel* Label14_;
    QLineEdit *txtMV_, *txtMGlob_, *txtML_;
    QLabel *lblp_, *lblT_, *lbleta_;
    QLineEdit *txtp_res_, *txtT_res_, *txtEtaV_res_;
    QGroupBox* fraRho_;
    QLineEdit *txtRhoL_, *txtRhoV_;
    QGroupBox* Frame2_;
    std::array<QRadioButton*, 5> optResUnit_{};
    QGroupBox* fraAktKoeff_;
    std::array<QLabel*, common::kMaxComponents + 1> lblNr_{};
    std::array<QLineEdit*, common::kMaxComponents + 1> txt_x_{}, txt_f_{};
    QLineEdit *txt_GE_, *txt_GM_;
    QComboBox* cmbP0_;
    QPushButton* cmdHelp_;
    QPushButton* cmdClose_;
    QGroupBox* fraProtokoll_;
    QLabel* lblProtText2_;
    QPushButton* cmdProtokoll_;
    QPushButton* cmdOpenNew_;
    QComboBox* cmbSep_;

    wbcore::CalcKindCode kind_;
    wbcalc::FlashMemory memory_;
    wbcalc::FlashResult flash_;
    // The protocol row of the last run.
    std::vector<float> row_;
    int resultUnit_ = 0;
    int runs_ = 0;
    bool resultValid_ = false;
    bool closing_ = false;
    bool activationHooked_ = false;
    QPointer<QMdiSubWindow> lastActive_;
    bool placedAfterRun_ = false;
};

}  // namespace wb
