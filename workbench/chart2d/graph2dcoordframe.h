#pragma once
// The coordinate frame fraCoordInput " Diagramm-Koordinaten " of the 2D
// window: x and y limits typed, checked and written to the shared
// coordinate window, which the window then applies to the chart.
#include <QGroupBox>
#include <array>

#include "wbcore/workbench_state.h"
#include "workbench/chart2d/graph2dframehost.h"

class QLineEdit;
class QPushButton;

namespace wb {

class Graph2DCoordFrame : public QGroupBox {
    Q_OBJECT
public:
    Graph2DCoordFrame(Graph2DFrameHost& host, QWidget* parent);
    // The boxes show the limits.
    void SetBoxes(const wbcore::CoordWindowRec& w);
    // The boxes filled from the shared limits, box x(min) focused (after
    // the frame is shown).
    void Open();
    void FocusFirst();
    // Takes the boxes as OK does: checked, stored, frame hidden; the window
    // is told either way.
    void TakeBoxes();
    QPushButton* CancelButton() const { return cmdCoord_Esc_; }

private:
    void cmdCoord_OK_Click();
    void cmdCoord_Esc_Click();

    Graph2DFrameHost& host_;
    std::array<QLineEdit*, 5> coord_{};  // 1..4: x(min), x(max), y(min), y(max)
    QPushButton *cmdCoord_OK_ = nullptr, *cmdCoord_Esc_ = nullptr;
};

}  // namespace wb
