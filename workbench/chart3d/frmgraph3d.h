#pragma once
// frmGraph3D, the MDI child window "3D-Diagramm": one surface z(x2, y) of
// the binary mixture, computed by Calc_3DArray on the 3D ranges of the
// shared state and drawn by the surface chart. Display options, text design,
// view navigation, axis ranges, pictures, printing, templates and the design
// tabs act on the chart; the grid is recomputed only by "neu zeichnen".
#include <QFrame>
#include <QList>
#include <QWidget>
#include <array>

#include "platform/chart3d/surfacechart.h"
#include "platform/mdi/menuswitch.h"
#include "workbench/diagrams/surface3d.h"
#include "workbench/shell/appstate.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;

namespace wb {

class frmGraph3D : public QWidget, public platform::MdiMenuOwner, public SessionBound {
    Q_OBJECT
public:
    bool ClosesOn(SessionChange change) override;
    explicit frmGraph3D(QWidget* parent = nullptr);
    QList<QMenu*> MdiMenus() const override { return menus_; }

    platform::chart3d::SurfaceChart* Chart() const { return chart_; }
    const wbdiag::SurfaceGrid& SurfaceValues() const { return values_; }
    int XLineCount() const { return xLines_; }
    int YLineCount() const { return yLines_; }
    int PictureFormatCode() const { return pictureFormat_; }
    int PrintScaleMethod() const { return printScale_; }
    int MouseActionCode() const { return mouseAction_; }
    int TextDesignMode() const { return textMode_; }

    // Axes, grid planes and axis titles from the 3D ranges and captions.
    void InitGraph3D();
    // Recomputes the grid and hands it to the chart.
    void RecalcSurface();

public slots:
    void cmd3DHelp_Click();
    void mnuHaupt_Click();
    // Navigation.
    void OptionSpin_Click();
    void OptionMove_Click();
    void OptionScale_Click();
    void OptionZoom_Click();
    void cmdReset_Click();
    void CenterViewScrollBars(bool h, bool v);
    // Display options and menus Einfügen / Löschen / Gestalten.
    void cmdVFarbe_Click();
    void cmdHFarbe_Click();
    void mnuAddIsobars_Click();
    void mnuAddProjection_Click();
    void mnuAddFooter_Click();
    void mnuDelIsobars_Click();
    void mnuDelProjection_Click();
    void mnuDiagramLook_Click();
    void mnuIXIY_Click();
    // Axis ranges.
    void cmdCoord3_Click();
    void cmdCoord3_OK_Click();
    void cmdCoord3_Esc_Click();
    // Text design.
    void mnuTextDesign_Click(int Index);
    void cmdFont_Click();
    void cmdSchriftVFarbe_Click();
    void cmdSchriftHFarbe_Click();
    // Pictures, printing, templates.
    void mnuBild_Click(int Index);
    void cmdPrint_Click();
    void mnuSaveOC3_Click();
    void mnuLoadOC3_Click();
    // Design tabs.
    void cmdGitterFarbe_Click();
    void cmdNewDraw_Click();

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildMenus();
    void buildTopBar();
    void buildDesignTabs();
    void buildCoordFrame();
    void buildTextFrame();
    void buildPrintFrame();
    void formLoad();
    void formResize();
    void setCoordLabels();
    void fillCoordBoxes();
    void setActionMap(int down, int move, int up, int esc);
    void hScrollChange(int value, bool scrolling);
    void vScrollChange(int value, bool scrolling);
    void showTabs(int tab);
    void showFloating(QFrame* frame);
    void schriftChanged();
    void applyAreaBar(int which, int value);
    // The design frame's controls show the chart's style (after a template
    // load or any change from outside the frame), without acting on it.
    void showStyleState();

    platform::chart3d::SurfaceChart* chart_ = nullptr;
    QList<QMenu*> menus_;
    wbdiag::SurfaceGrid values_;
    int xLines_ = 65, yLines_ = 35;
    int storedRotation_ = -35, storedRoll_ = 0, storedElevation_ = 30;
    int lastH_ = 0, lastV_ = 0;
    bool hRunning_ = false, vRunning_ = false;
    int mouseAction_ = 4;
    int pictureTarget_ = 0, pictureFormat_ = 3, printScale_ = 2;
    int textMode_ = 1;
    int lastTab_ = 6;
    bool loading_ = true;
    QRgb lastColour_ = 0;

    QFrame* frame1_ = nullptr;
    QRadioButton *optSpin_ = nullptr, *optMove_ = nullptr, *optScale_ = nullptr,
                 *optZoom_ = nullptr;
    QScrollBar *hScroll_ = nullptr, *vScroll_ = nullptr;
    // Design tabs.
    QFrame* fraTabs3_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPushButton *cmdVFarbe_ = nullptr, *cmdHFarbe_ = nullptr, *cmdGitterFarbe_ = nullptr;
    QCheckBox *chkShaded_ = nullptr, *chkSolid_ = nullptr, *chkTransparent_ = nullptr;
    QCheckBox *chkContoured_ = nullptr, *chkZoned_ = nullptr;
    QCheckBox *chkCeilingCont_ = nullptr, *chkCeilingZon_ = nullptr, *chk2D_ = nullptr;
    std::array<QCheckBox*, 6> chkGrid_{};
    QCheckBox *chkXMesh_ = nullptr, *chkYMesh_ = nullptr;
    QCheckBox *chkIsothermenHalbe_ = nullptr, *chkIsochorenHalbe_ = nullptr;
    QCheckBox *chkFrame_ = nullptr, *chkCubeFrame_ = nullptr;
    QRadioButton* optGitter_[2] = {nullptr, nullptr};
    QSpinBox *upIsoZ_ = nullptr, *upIsoT_ = nullptr, *upIsoV_ = nullptr;
    QLabel *labX_ = nullptr, *lblIsoT_ = nullptr, *lblIsoV_ = nullptr;
    QScrollBar* areaBars_[4] = {nullptr, nullptr, nullptr, nullptr};  // top, height, left, width
    // Axis ranges.
    QFrame* fraCoord_ = nullptr;
    std::array<QLineEdit*, 6> coord3_{};
    std::array<QLabel*, 6> coordLabels_{};
    // Text design.
    QFrame* fraSchrift_ = nullptr;
    QLabel* schriftCaption_ = nullptr;
    QPlainTextEdit* schrift_ = nullptr;
    QPushButton *cmdFont_ = nullptr, *cmdSchriftVFarbe_ = nullptr, *cmdSchriftHFarbe_ = nullptr;
    QLabel* labHFarbe_ = nullptr;
    QCheckBox* chkTextFrame_ = nullptr;
    QWidget* fraTextShift_ = nullptr;
    QScrollBar *vScroll1_ = nullptr, *hScroll1_ = nullptr;
    QPushButton* cmdSchriftFertig_ = nullptr;
    // Pictures.
    QFrame* fraPrintIt_ = nullptr;
    QLabel* printCaption_ = nullptr;
    QWidget *fraFormat_ = nullptr, *fraScaling_ = nullptr, *fraPosition_ = nullptr;
    QComboBox* cmbGraphFormat_ = nullptr;
    QRadioButton *optSM3_ = nullptr, *optSM4_ = nullptr;
    QLineEdit *txtHeight_ = nullptr, *txtWidth_ = nullptr, *txtTop_ = nullptr, *txtLeft_ = nullptr;
};

}  // namespace wb

namespace platform {
class FormRegistry;
}

namespace wb {
class mdiOstrel;
// The 3D driver: ShowDiagram3D on the shared state, then the window. A fault
// is shown with its own cause.
void ShowDiagram3DWindow(platform::FormRegistry& forms);
// Registers frmGraph3D and gives the main window its 3D driver.
void RegisterGraph3DForms(platform::FormRegistry& forms, mdiOstrel& main);
}  // namespace wb
