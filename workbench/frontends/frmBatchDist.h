#pragma once
// The batch distillation window: column data, still-pot filling and
// calculation parameters; "Berechnen" writes "TO_BATCH.DAT", runs OSTRELBATCH
// and reads "FROM_BATCH.DAT"; the result area draws the graphs, lists the
// distillate fractions and opens the protocol.
#include <QWidget>
#include <array>

#include "wbcore/batchexchange.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

namespace wb {

class frmBatchDist : public QWidget, public SessionBound, public ProtocolOwner {
    Q_OBJECT
    friend struct TestProbe;

public:
    bool ClosesOn(SessionChange change) override;
    explicit frmBatchDist(QWidget* parent = nullptr);
    ~frmBatchDist() override;

    void Form_Load();
    void cmdCalc_Click();
    void cmdClose_Click();
    void cmdBlaseninhalt_Click();
    void cmdProtokoll_Click();
    void cmdBatchGraph_Click();
    void OptBatchGraph_Click(int index);
    void chkNewGraph_Click(bool checked);
    void cmdFracList_Click();
    void cmdHelp_Click();
    void txtKol_Change(int index);
    void txtCalcPar_Change(int index);

    // Writes "TO_BATCH.DAT" into the work folder; false after a reported failure.
    bool schreib_to_Batch();

    // The protocol window records its batch rows; "protokollieren" is
    // enabled while a result exists and the protocol window is not open.
    wbcore::ProtocolMode ProtocolRows() const override { return wbcore::ProtocolMode::Batch; }
    wbcore::DistRow ProtocolRow(std::string& refusal) const override;
    QWidget* OwnerWindow() override { return this; }
    void ProtocolClosed() override;

    // Its design height as far as the contents need no more.
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void build();
    // The three parameter tabs, the step and command rows (added to top) and
    // the result area shown after a run.
    void BuildColumnTab();
    void BuildStillTab();
    void BuildCalcTab();
    void BuildRunRows(QVBoxLayout* top);
    void BuildResultArea();
    wbcore::BatchInput ReadInput() const;
    void dropResults();
    void setHeightTwips(int tw);
    void setBox(QLineEdit* e, const QString& text);

    bool firstRunPending_ = true;
    bool clearPreviousGraph_ = true;
    bool loading_ = false;
    bool placed_ = false;
    bool protocolOpen_ = false;
    int heightTw_ = 4500;
    wbcore::BatchWindowVars vars_;
    wbcore::BatchResults results_;
    // The fraction list of this window's last run, read when it ended: the
    // result file may be another run's by the time the list is shown.
    std::string fractionList_;
    bool fractionListRead_ = false;
    // The identity of the input this window wrote last, which its result names.
    std::string inputIdentity_;
    // The last run's protocol row (column 0 its fraction count) and the
    // temperature unit (TOutOffset) it was read in.
    std::vector<float> row_;
    double rowTOutOffset_ = 0;

    QTabWidget* SSTab1_;
    QWidget* resultArea_;
    std::array<QLineEdit*, 6> txtKol_;
    std::array<QLineEdit*, 4> txtCalcPar_;
    QLineEdit* txtNStep_;
    QPushButton* cmdBlaseninhalt_;
    QPushButton* cmdCalc_;
    QPushButton* cmdClose_;
    QGroupBox* fraBatchGraph_;
    std::array<QRadioButton*, 3> OptBatchGraph_;
    QCheckBox* chkNewGraph_;
    QPushButton* cmdBatchGraph_;
    QGroupBox* fraFracList_;
    QPushButton* cmdFracList_;
    QPushButton* cmdHelp_;
    QPushButton* cmdProtokoll_;
};

}  // namespace wb
