#pragma once
// The design tabs fraTabs3 of the 3D window: the surface and its colours,
// the projection onto the top plane, the z sections, the frames, the grid
// planes with colour and pattern, the chart area and the number of computed
// x and y lines. Each control acts on the chart at once.
#include <array>
#include <functional>

#include "workbench/chart3d/graph3dframe.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;

namespace wb {

class Graph3DDesignTabs : public Graph3DFrame {
    Q_OBJECT
public:
    Graph3DDesignTabs(Graph3DHost& host, QWidget* parent);

    // Opens the frame at a tab; the last tab shown when tab < 0.
    void ShowTab(int tab);
    // "Diagramm-Erscheinung": the last tab, Esc closes.
    void ShowLastTab();
    // Contour lines on, box ticked, at the tab "z-Schnitte".
    void AddContours();
    // Both projection boxes set as a click does.
    void SetProjection(bool on);

    // Set-up: boxes and bars from the style while the chart is held.
    void LoadDefaults(platform::chart3d::ChartStyle& s);
    // Set-up after the chart is released: pattern and line counters.
    void FinishLoad();
    // The controls show the chart's style (after a template load or any
    // change from outside the frame), without acting on it.
    void ShowStyleState();
    // The grid-plane boxes and the grid colour from the style.
    void ShowGrid(const platform::chart3d::ChartStyle& s);

    int XLines() const { return xLines_; }
    int YLines() const { return yLines_; }

private:
    void cmdVFarbe_Click();
    void cmdHFarbe_Click();
    void cmdGitterFarbe_Click();
    void cmdNewDraw_Click();
    void applyAreaBar(int which, int value);
    QGridLayout* page(const char* caption);
    void toggle(QCheckBox* c, std::function<void(bool)> f);
    void buildSurfaceTab();
    void buildProjectionTab();
    void buildSectionsTab();
    void buildFramesTab();
    void buildGridTab();
    void buildAreaTab();
    void buildLinesTab();

    int xLines_ = 65, yLines_ = 35;
    int lastTab_ = 6;
    bool loading_ = true;
    QTabWidget* tabs_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton *cmdVFarbe_ = nullptr, *cmdHFarbe_ = nullptr, *cmdGitterFarbe_ = nullptr;
    QCheckBox *chkShaded_ = nullptr, *chkSolid_ = nullptr, *chkTransparent_ = nullptr;
    QCheckBox *chkContoured_ = nullptr, *chkZoned_ = nullptr;
    QCheckBox *chkCeilingCont_ = nullptr, *chkCeilingZon_ = nullptr, *chk2D_ = nullptr;
    std::array<QCheckBox*, 6> chkGrid_{};
    QCheckBox *chkXMesh_ = nullptr, *chkYMesh_ = nullptr;
    QCheckBox *chkIsothermenHalbe_ = nullptr, *chkIsochorenHalbe_ = nullptr;
    QCheckBox *chkFrame_ = nullptr, *chkCubeFrame_ = nullptr;
    std::array<QRadioButton*, 2> optGitter_{};
    QSpinBox *upIsoZ_ = nullptr, *upIsoT_ = nullptr, *upIsoV_ = nullptr;
    QLabel *labX_ = nullptr, *lblIsoT_ = nullptr, *lblIsoV_ = nullptr;
    std::array<QScrollBar*, 4> areaBars_{};  // top, height, left, width
};

}  // namespace wb
