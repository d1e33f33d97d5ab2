#pragma once
// frmTpxEdit: the editor of the measured T-p-x(L)-x(V) points of the binary
// mixture (ExpPoints, ExpCount of the shared state): a grid with one row per
// point, four input boxes with their units, add and edit mode, the list
// commands, EX5 files and the hand-off to fitting and consistency test.
#include <QWidget>

#include "workbench/services/appstate.h"

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace platform {
class Grid;
struct PrintLine;
}  // namespace platform

namespace wb {

class NumberBox;

class frmTpxEdit : public QWidget, public SessionBound {
    Q_OBJECT
public:
    bool ClosesOn(SessionChange change) override;
    // The editor for new points (newInput; also while there are none) or
    // for the points in the session.
    explicit frmTpxEdit(bool newInput, QWidget* parent = nullptr);

    // Rebuilds the grid from the points; point 1 goes into the boxes.
    void FillExpGrid();
    // Enables the commands by the number of points.
    void EnableExpButtons();
    // The save question before unsaved points are dropped; cancel when the
    // window is to stay open.
    void AskSaveExpData(bool& cancel);
    // Lines of the printed table.
    std::vector<platform::PrintLine> PrintLines() const;

    platform::Grid* Grid() const { return grid_; }

public slots:
    void OKinput_Click();
    void optInputMode_Click(int index);
    void cmdAus_Click();
    void cmdErase_Click();
    void ZeroSelectedExpCells();
    void cmdEsc_Click();
    void cmdTSort_Click();
    void cmdpSort_Click();
    void cmdx2Sort_Click();
    void cmdChange12_Click();
    void cmdClipEinfuegen_Click();
    void CopyExpGridToClipboard();
    void cmdPrintTpx_Click();
    void cmdLoad_Click();
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdFit_Click();
    void cmdKonsTest_Click();
    // Refreshes the menu items' states as the context menu opens.
    void mnuEdit_Click();

    QSize sizeHint() const override { return designSize_.expandedTo(QWidget::sizeHint()); }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void placeHeads();

private:
    // The buttons of the concept in use.
    void ShowConcept();
    QHBoxLayout* BuildCaptionRow();
    QGroupBox* BuildInputFrame();
    void BuildValueBoxes(QGridLayout* r1);
    void BuildUnitFrames(QGridLayout* r1);
    void BuildModeAndCommit(QGridLayout* r1);
    QWidget* BuildGridHeads();
    platform::Grid* BuildGrid();
    QGroupBox* BuildCommentFrame();
    void BuildCommandColumn(QVBoxLayout* right);
    QGroupBox* BuildFileCommands();
    QGroupBox* BuildSortFrame();
    QGroupBox* BuildRowCommands();
    QGroupBox* BuildFitCommands();
    void BuildGridMenu();
    void Form_Load(bool newInput);
    void Grid_RowColChange();
    void Grid_KeyPressEdit(int row, int col, int& key);
    void Grid_AfterEdit(int row, int col);
    bool Grid_KeyDown(int keyCode, int shift);
    void y_Change(int index);
    void RefreshExpInputUnits(int what);
    void SortExpPoints(const char* key);
    void setBox(int index, double value, int digits);
    void setMode(int index);
    void setZeile(int n);
    void closeForm();
    int tUnit() const;
    int pUnit() const;
    int xUnit() const;
    void changed();

    platform::Grid* grid_ = nullptr;
    NumberBox* y_[4]{};
    QLabel *U_T_, *U_p_, *U_xL_, *U_xV_;
    QRadioButton* optT_[2];
    QRadioButton* optP_[3];
    QRadioButton* optK_[2];
    QRadioButton* optMode_[2];
    QGroupBox* R1_;
    QGroupBox* fraComment_;
    QLabel *lblZeile_, *lblZeile2_, *lblCompNames_;
    QLabel* B7_[4];
    QLabel* B7Nr_ = nullptr;
    QWidget* heads_;
    QLineEdit *txtComment1_, *txtComment2_;
    QPushButton *OKinput_, *cmdLoad_, *cmdAdd_, *cmdClipEinfuegen_, *cmdSave_, *cmdChange12_,
        *cmdTSort_, *cmdpSort_, *cmdx2Sort_, *cmdAus_, *cmdErase_, *cmdFit_, *cmdKonsTest_,
        *cmdPrintTpx_, *cmdEsc_;
    QMenu* mnuEdit_ = nullptr;
    QAction *mnuSubCopy_, *mnuSubPaste_;
    QMenu* mnuSubErase_;

    bool ExpEditMode = false;
    int ExpCurrentPoint = 1;
    float ExpInputT = 0, ExpInputP = 0, ExpInputX2L = 0, ExpInputX2V = 0;
    bool loading_ = true;
    QSize designSize_;
    bool placed_ = false;
};

}  // namespace wb
