#pragma once
// McCabe-Thiele dialog: top, feed and bottom compositions and the reflux
// ratio, continuous or batch operation, the heat-of-vaporisation correction;
// "Berechnen + Zeichnen" checks the input, computes the operating lines and
// the minimum reflux ratio and has the 2D window draw the stages (the 2D
// window's link, which is handed the staircase's input and returns its
// counts). Its values live in the state, written and read by it alone; the
// result shown and its protocol row are its own.
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "wbcore/batchexchange.h"
#include "workbench/calcdialogs/mccabe.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace wb {

class NumberBox;

class frmThieleMcCabe : public QWidget, public SessionBound, public ProtocolOwner {
    Q_OBJECT

public:
    bool ClosesOn(SessionChange change) override;
    explicit frmThieleMcCabe(QWidget* parent = nullptr);

    void Form_Activate();
    void OptKontDest_Click(int index);
    void cmdCalc_Click();
    void cmdClose_Click();
    void cmdProtokoll_Click();
    // The drawing button is enabled only while a 2D window can draw the stages.
    void RefreshDiagramLink();

    // The protocol window records its McCabe-Thiele rows.
    wbcore::ProtocolMode ProtocolRows() const override;
    wbcore::DistRow ProtocolRow(std::string& refusal) const override;
    QWidget* OwnerWindow() override { return this; }
    void ProtocolClosed() override;

protected:
    void closeEvent(QCloseEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void showEvent(QShowEvent* ev) override;
    void changeEvent(QEvent* ev) override;

private:
    // The result labels and boxes; the mode row, the reflux rows, the column
    // panel and the buttons, each added to top; the opening steps on the
    // shared state; the fixed size that holds the widest results.
    void BuildLabels();
    void BuildModeRow(QVBoxLayout* top);
    void BuildRefluxRows(QVBoxLayout* top);
    void BuildColumnPanel(QVBoxLayout* top);
    void BuildButtons(QVBoxLayout* top);
    void Form_Load();
    void SizeToResults();
    void txtX_Change(int index);
    void resetStageLabels();
    void clearResults();
    void refused(const std::string& message);
    void results();

    std::array<QRadioButton*, 2> OptKontDest_{};
    QCheckBox* chkHLV_;
    std::array<QLabel*, 16> lblX_{};
    std::array<QLabel*, 4> lblKsi_{};
    std::array<NumberBox*, 4> txtX_{};
    QWidget* Image2_;
    QPushButton* cmdCalc_;
    QPushButton* cmdClose_;
    QPushButton* cmdDistHelp_;
    QPushButton* cmdProtokoll_;
    // The stages of the result shown and its protocol row (no values: none
    // to record), its temperatures in the unit they were shown in.
    wbcalc::McCabeStages stages_;
    wbcore::DistRow row_;
    float KeptFeedX_ = 0;
    bool FirstCalcPending_ = true;
    bool loading_ = true;
};

}  // namespace wb
