#pragma once
// frmManuInput: the editor of one free list of X-Y points (XyPoints with
// XyPointCount of the shared state): grid, input boxes with add and edit
// mode, *.XY files, manipulations, sorts, clipboard, print and drawing into
// the 2D diagram window.
//
// Drawing hands the active points to the 2D diagram window through its link.
#include <QWidget>
#include <functional>
#include <vector>

#include "wbcore/workbench_state.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace platform {
class Grid;
struct PrintLine;
}  // namespace platform

namespace wb {

class NumberBox;

class frmManuInput : public QWidget {
    Q_OBJECT
    friend struct TestProbe;

public:
    explicit frmManuInput(QWidget* parent = nullptr);

    void FillXyGrid();
    void EnableXyButtons();
    // The save question; cancel when the window is to stay open.
    void XYSaveFrage(bool& cancel);
    // Lines of the printed list.
    std::vector<platform::PrintLine> PrintLines() const;
    // Fills the separator list from ListSeparator (each activation).
    void Form_Activate();

    platform::Grid* Grid() const { return grid_; }

public slots:
    void OKinput_Click();
    void optInputMode_Click(int index);
    void cmdAus_Click();
    void cmdErase_Click();
    void cmdEraseSelected_Click();
    void cmdEsc_Click();
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmbSep_Click();
    void cmdManip_Click();
    void cmdCloseManip_Click();
    void optManip_Click(int index);
    void cmdExecManip_Click();
    void cmdChangeXY_Click();
    void XSort_Click();
    void YSort_Click();
    void cmdClipEinfuegen_Click();
    void cmdClipboard_Click();
    void cmdPrint_Click();
    void cmdDrawManu_Click();

    QSize sizeHint() const override { return designSize_.expandedTo(QWidget::sizeHint()); }

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void placeHeads();
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    QGroupBox* BuildInputFrame();
    QWidget* BuildGridHeads();
    platform::Grid* BuildGrid();
    QGroupBox* BuildCommentFrame();
    void BuildCommandColumn(QVBoxLayout* right);
    QGroupBox* BuildSaveFrame();
    void BuildListCommands(QVBoxLayout* right);
    QGroupBox* BuildManipulationFrame();
    QGroupBox* BuildDrawFrame();
    void Form_Load();
    void Grid_RowColChange();
    void Grid_AfterEdit(int row, int col);
    void Grid_KeyPressEdit(int row, int col, int& key);
    bool Grid_KeyDown(int keyCode, int shift);
    void ZeroSelectedXyCells();
    void Sort(bool byY);
    void setMode(int index);
    void setBoxes(const wbcore::CurvePointRec& p);
    void closeForm();
    void resizePoints(int n);

    std::vector<wbcore::CurvePointRec> XyPoints_;
    int XyCurrentPoint = 1;
    bool XyEditMode = false;
    bool XyUnsaved_ = false;
    double XyInputX = 0, XyInputY = 0;
    int ManipChoice = 0;
    double ManipValue = 0;
    bool DrawAsCurve = false;

    platform::Grid* grid_ = nullptr;
    QGroupBox *R1_, *fraComment_, *fraDraw_, *fraManipulation_;
    QLabel *lblZeile_, *lblHead_, *lblAus_, *lblW_;
    QLabel* xyHead_[2];
    QWidget* heads_;
    NumberBox* y_[2]{};
    NumberBox* txtW_;
    QRadioButton* optMode_[2];
    QRadioButton* optIsPoints_[2];
    QRadioButton* optManip_[6];
    QComboBox* cmbSep_;
    QPlainTextEdit* txtComment_;
    QPushButton *OKinput_, *cmdAus_, *cmdErase_, *cmdEraseSelected_, *cmdEsc_, *cmdLoad_, *cmdSave_,
        *cmdClipEinfuegen_, *cmdClipboard_, *XSort_, *YSort_, *cmdManip_, *cmdPrint_, *cmdDrawManu_,
        *cmdExecManip_, *cmdChangeXY_, *cmdCloseManip_;
    QSize designSize_;
    bool placed_ = false;
};

}  // namespace wb
