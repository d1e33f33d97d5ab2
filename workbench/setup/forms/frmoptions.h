#pragma once
// frmOptions ("  Optionen"): output units, the unit of computed thermodynamic
// functions, 3D tie lines and the points per computed 2D curve.
#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;
class QVBoxLayout;

namespace wb {

class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);

public slots:
    void cmdOK_Click();

private:
    void BuildOutputUnits(QVBoxLayout* top);
    void BuildFunctionUnits(QVBoxLayout* top);
    void Build3DGroup(QVBoxLayout* top);
    void BuildCurveResolution(QVBoxLayout* top);
    void BuildButtons(QVBoxLayout* top);
    void FillFromSession();

    std::array<QRadioButton*, 2> OptTOut_{};
    std::array<QRadioButton*, 2> optConcUnit_{};
    std::array<QRadioButton*, 3> optFuUnit_{};
    QCheckBox* chk3DKonnoden_ = nullptr;
    QSlider* Slider1_Punktdichte_ = nullptr;
    QLabel* Label54_ = nullptr;
    int pendingCurveSteps_ = 600;
};

}  // namespace wb
