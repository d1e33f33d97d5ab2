#pragma once
// The point design frame fraPunkte "Messpunkt-Gestaltung" of the 2D window:
// one tab per loaded measured point set with its symbol, colour, size and
// legend text, and the command that deletes the set of the open tab.
#include <QGroupBox>
#include <array>

#include "platform/chart2d/chartview.h"
#include "workbench/chart2d/graph2dframehost.h"

class QComboBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace wb {

class Graph2DPointFrame : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kPointSets = 12;

    Graph2DPointFrame(Graph2DFrameHost& host, chart2d::ChartView& chart, const QColor& preset,
                      QWidget* parent);
    // The tab of point set n (1..12) shown and opened, or hidden.
    void ShowSet(int n);
    void HideSet(int n);
    // Opens the tab of the set with series index s (0-based).
    void SetCurrentSeries(int s);
    // Each shown set's colour, size and legend text from the chart.
    void ShowStyles();
    QPushButton* CancelButton() const { return cmdPunkte_OK_; }

private:
    QLayout* BuildButtons();
    QWidget* BuildSetTab(int i, const QColor& preset);
    void cmbPunktStil_Click(int i);
    void cmdPunktFarbe_Click(int i);
    void UpDown1_PointSize_Change(int i);
    void txtLegPoints_Change(int i);
    void cmdDelPoints_Click();

    Graph2DFrameHost& host_;
    chart2d::ChartView& chart_;
    QTabWidget* tabPunkte_ = nullptr;
    QPushButton* cmdPunkte_OK_ = nullptr;
    // Indexed by set (element 0 unused).
    std::array<QComboBox*, kPointSets + 1> cmbPunktStil_{};
    std::array<QPushButton*, kPointSets + 1> cmdPunktFarbe_{};
    std::array<QSpinBox*, kPointSets + 1> UpDown1_PointSize_{};
    std::array<QLineEdit*, kPointSets + 1> txtLegPoints_{};
};

}  // namespace wb
