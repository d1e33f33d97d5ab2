#pragma once
// The curve design frame fraKurven "Kurvengestaltung" of the 2D window: one
// tab per drawn curve slot with its line style, colour and width, its tag
// (text, shown, position on the curve) and its legend text and switch.
#include <QGroupBox>
#include <array>

#include "platform/chart2d/chartview.h"
#include "workbench/chart2d/graph2dframehost.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;

namespace wb {

class Graph2DCurveFrame : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kCurveSlots = 24;

    Graph2DCurveFrame(Graph2DFrameHost& host, chart2d::ChartView& chart, const QColor& preset,
                      QWidget* parent);
    // The tab of curve slot i (1..24) shown with its caption, or hidden.
    void SetSlotShown(int i, bool shown);
    // Opens the tab with series index s (0-based).
    void SetCurrentSeries(int s);
    // The slot of the open tab; 0 when none.
    int CurrentSlot() const;
    // Each shown slot's colour, style and tag position from the chart.
    void ShowStyles();
    // The legend boxes of all tabs set as a click does, or only shown.
    void SetLegendBoxes(bool on);
    void ShowLegendBoxes(bool on);
    // Every single tag box cleared as a click does.
    void HideAllTags();
    QPushButton* CancelButton() const { return cmdKurven_OK_; }

private:
    QLayout* BuildButtons();
    QWidget* BuildSlotTab(int i, const QColor& preset);
    void BuildStyleRow(QWidget* tab, QGridLayout* g, int i, const QColor& preset);
    void BuildTagRow(QWidget* tab, QGridLayout* g, int i);
    void BuildLegendRow(QWidget* tab, QGridLayout* g, int i);
    void cmbKStil_Click(int i);
    void cmdKurvenFarbe_Click(int i);
    void UpDown1_KBreite_Change(int i);
    void txtLabel_Change(int i);
    void chkEinzelLabelSichtbar_Click(int i);
    void scrShiftLab_Change(int i);
    void txtLegend_Change(int i);
    void chkLegend1_Click(int k);  // k = slot - 1
    void cmdDelKurv_Click();
    chart2d::Series& series(int i);
    chart2d::Label& tag(int i);

    Graph2DFrameHost& host_;
    chart2d::ChartView& chart_;
    QTabWidget* tabKurven_ = nullptr;
    QPushButton* cmdKurven_OK_ = nullptr;
    // Indexed by slot (element 0 unused).
    std::array<QComboBox*, kCurveSlots + 1> cmbKStil_{};
    std::array<QPushButton*, kCurveSlots + 1> cmdKurvenFarbe_{};
    std::array<QSpinBox*, kCurveSlots + 1> UpDown1_KBreite_{};
    std::array<QLineEdit*, kCurveSlots + 1> txtLabel_{}, txtLegend_{};
    std::array<QCheckBox*, kCurveSlots + 1> chkEinzelLabelSichtbar_{};
    std::array<QScrollBar*, kCurveSlots + 1> scrShiftLab_{};
    std::array<QCheckBox*, kCurveSlots> chkLegend1_{};
};

}  // namespace wb
