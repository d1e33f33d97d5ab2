#pragma once
// The picture frame fraPrintIt of the 3D window: the chart to the clipboard,
// to a picture file or to the printer, in the format, size and position
// chosen in the frame.
#include "workbench/chart3d/graph3dframe.h"

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QRadioButton;

namespace wb {

class Graph3DPictureFrame : public Graph3DFrame {
    Q_OBJECT
public:
    Graph3DPictureFrame(Graph3DHost& host, QWidget* parent);
    // Opens the frame for target 1 clipboard, 2 picture file, 3 printer.
    void Open(int pictureTarget);
    // Set-up: margins and size in cm, scaling by width.
    void LoadDefaults();
    int PictureFormatCode() const { return pictureFormat_; }
    int PrintScaleMethod() const { return printScale_; }

private:
    QWidget* BuildFormatFrame();
    QWidget* BuildScalingFrame();
    QWidget* BuildPositionFrame();
    QLayout* BuildButtons();
    void cmdPrint_Click();

    int pictureTarget_ = 0, pictureFormat_ = 3, printScale_ = 2;
    QLabel* printCaption_ = nullptr;
    QWidget *fraFormat_ = nullptr, *fraScaling_ = nullptr, *fraPosition_ = nullptr;
    QComboBox* cmbGraphFormat_ = nullptr;
    QRadioButton *optSM3_ = nullptr, *optSM4_ = nullptr;
    QLineEdit *txtHeight_ = nullptr, *txtWidth_ = nullptr, *txtTop_ = nullptr, *txtLeft_ = nullptr;
};

}  // namespace wb
