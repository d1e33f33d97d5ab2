#pragma once
// The axis-range frame fraCoord3Input " Diagramm-Koordinaten " of the 3D
// window: six limits typed, checked, handed to the window as its new limits,
// and the surface computed on the new grid.
#include <array>

#include "workbench/chart3d/graph3dframe.h"

class QLabel;
class QLineEdit;

namespace wb {

class Graph3DCoordFrame : public Graph3DFrame {
    Q_OBJECT
public:
    Graph3DCoordFrame(Graph3DHost& host, QWidget* parent);
    // Captions of the six boxes for the 3D diagram kind.
    void SetLabels(int diagram3DType);
    // Boxes filled from the window's limits, frame shown, first box selected.
    void Open();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void cmdCoord3_OK_Click();
    void cmdCoord3_Esc_Click();
    void fillCoordBoxes();

    std::array<QLineEdit*, 6> coord3_{};
    std::array<QLabel*, 6> coordLabels_{};
};

}  // namespace wb
