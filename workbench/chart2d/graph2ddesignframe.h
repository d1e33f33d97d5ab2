#pragma once
// The diagram design frame fraTabs "Diagramm-Gestaltung" of the 2D window:
// the eleven tabs of tabDesign for the diagram as a whole (grid, outer
// frame, surface colours, margins, legend, chart area, scaling, axis
// origin, axis numbers, all curve tags, log/linear). Every change goes into
// the chart at once.
#include <QGroupBox>
#include <array>
#include <initializer_list>

#include "platform/chart2d/chartview.h"
#include "workbench/chart2d/graph2dframehost.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;

namespace wb {

class Graph2DDesignFrame : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kCurveSlots = 24;

    Graph2DDesignFrame(Graph2DFrameHost& host, chart2d::ChartView& chart, QWidget* parent);
    // The controls show the chart (after a load, a preset or a rescale),
    // without acting on it.
    void ShowState();
    void ShowTab(int index);
    QPushButton* CancelButton() const { return cmdTabs_OK_; }
    // The scaling option run with each index in turn (0 automatic, 1 manual).
    void RunScaling(std::initializer_list<int> options);
    // "Sichtbar" of the legend tab ticked or cleared as a click does.
    void CheckLegend(bool on);
    // The legend switched from a curve tab's box: "Sichtbar" and the other
    // boxes follow.
    void SwitchLegend(bool on);
    // The grid line pattern code (4 dotted, 2 solid) and the legend
    // background a non-transparent legend takes.
    int GridLinePattern() const { return gridLinePattern_; }
    QColor LegendColourPreset() const { return legendColourPreset_; }

signals:
    // Another tab was opened: the frame may want another size.
    void PageChanged();

private:
    void BuildColourTab();
    void BuildAxisTabs();
    void BuildAreaTabs();
    void BuildTagTab();
    void BuildLegendTab();
    void ShowSpacings();
    void ShowSpacingValues();
    void ShowAreaState();
    void ShowLegendState();
    void ShowLegendPosition();
    void LegendVisibility(int v, bool fromCurveTab);
    chart2d::Label& tag(int n);

    // Sheet colours.
    void cmdColorPlotArea_Click();
    void cmdRandCol_out_Click();
    void cmdRandCol_in_Click();
    void cmdFullBlack_Click();
    void cmdFullWhite_Click();
    void cmdRandColGrau_Click();
    // Curve tags 1-24, all at once.
    void cmdFontLabel_Click();
    void cmdLabelFColor_Click();
    void cmdLabelBColor_Click();
    void chkLabelFrame_Click();
    void chkLabelNotVisible_Click();
    // Legend.
    void chkLegend_Click();
    void optLegOrient_Click(int j);
    void chkLegFrame_Click();
    void scrLegH_Change();
    void scrlegV_Change();
    void cmdLegFont_Click();
    void cmdLegFColor_Click();
    void cmdLegBColor_Click();
    void chkLegTransparent_Click();
    void cmdLegendInfo_Click();
    // Chart area, margins, frames. Bar b: 0 area left, 1 area top, 2 area
    // width, 3 area height, 4 left, 5 right, 6 top, 7 bottom margin.
    void ChartAreaBar_Change(int b, int value);
    void chkAutoRand_Click();
    void optFrameType_Click(int j);
    void UpDownRBreite_Change(int width);
    void chkDiaFrame_Click();
    // Axes: grid, scaling, spacing, crossing, numbers, log. Spacing box b
    // (0 X grid, 1 Y grid, 2 X tick, 3 Y tick, 4 X numbers, 5 Y numbers)
    // takes its text; false (with a message) when not positive.
    void opt1Gitter_Click(int j);
    void opt2Gitter_Click(int j);
    void cmdGitterFarbe_Click();
    void optScaling_Click(int index);
    bool SpacingBox_Change(int b);
    void optStandardOrigin_Click(int j);
    void optXOrigin_Click(int j);
    void optYOrigin_Click(int j);
    void optXZiffern_Click(int j);
    void optYZiffern_Click(int j);
    void cmdXLog_Click();
    void cmdYLog_Click();

    Graph2DFrameHost& host_;
    chart2d::ChartView& chart_;
    QTabWidget* tabDesign_ = nullptr;
    QPushButton* cmdTabs_OK_ = nullptr;
    int gridLinePattern_ = 4;
    int gridChoice_ = 3;
    QColor legendColourPreset_{Qt::white};

    QPushButton *cmdColorPlotArea_ = nullptr, *cmdRandCol_out_ = nullptr, *cmdRandCol_in_ = nullptr;
    QPushButton* cmdGitterFarbe_ = nullptr;
    std::array<QLineEdit*, 6> spacingBox_{};
    std::array<QRadioButton*, 2> optScaling_{};
    QWidget* fraOrigin_ = nullptr;
    std::array<QScrollBar*, 8> areaBar_{};
    QCheckBox *chkAutoRand_ = nullptr, *chkDiaFrame_ = nullptr;
    QSpinBox* UpDownRBreite_ = nullptr;
    QWidget* frRandBreite_ = nullptr;
    QPushButton *cmdLabelFColor_ = nullptr, *cmdLabelBColor_ = nullptr;
    QCheckBox *chkLabelFrame_ = nullptr, *chkLabelNotVisible_ = nullptr;
    QCheckBox *chkLegend_ = nullptr, *chkLegFrame_ = nullptr, *chkLegTransparent_ = nullptr;
    std::array<QRadioButton*, 2> optLegOrient_{};
    QScrollBar *scrLegH_ = nullptr, *scrlegV_ = nullptr;
    QPushButton *cmdLegFColor_ = nullptr, *cmdLegBColor_ = nullptr;
};

}  // namespace wb
