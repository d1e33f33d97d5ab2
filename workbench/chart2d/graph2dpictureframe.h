#pragma once
// The picture frame fraPrintIt of the 2D window: the chart to the clipboard
// (bitmap, or bitmap with SVG), to a picture file (PNG, SVG, PDF, BMP) or to
// the printer, in the scaling, size and position chosen in the frame.
#include <QGroupBox>
#include <array>

#include "platform/chart2d/chartview.h"
#include "workbench/chart2d/graph2dframehost.h"

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace wb {

class Graph2DPictureFrame : public QGroupBox {
    Q_OBJECT
public:
    Graph2DPictureFrame(Graph2DFrameHost& host, chart2d::ChartView& chart, QWidget* parent);
    // Prepares the frame for target 1 clipboard, 2 picture file, 3 printer.
    void Open(int Index);
    QPushButton* CancelButton() const { return cmdPrint_Esc_; }
    QPushButton* RunButton() const { return cmdPrint_; }

    int PrintTarget() const { return printTarget_; }
    int PictureFormat() const { return pictureFormat_; }
    int PrintScaling() const { return printScaling_; }
    // The chart as a picture file: format 1 PNG, 2 SVG, 3 PDF, 4 BMP. False
    // with a German error text when the file could not be written.
    bool SavePicture(const QString& path, int format, QString& error) const;
    // Renders the chart onto the printer's first page by the scaling code
    // (5 whole page, 3 given height, 2 given width); sizes in cm.
    bool PrintChart(QPrinter& printer, double leftCm, double topCm, double widthCm, double heightCm,
                    QString& error) const;

private:
    QWidget* BuildFormatFrame();
    QWidget* BuildScalingFrame();
    QWidget* BuildPositionFrame();
    QLayout* BuildButtons();
    void cmbGraphFormat_Click();
    void optSM_Click(int Index);
    void cmdPrint_Click();
    void cmdPrint_Esc_Click();

    Graph2DFrameHost& host_;
    chart2d::ChartView& chart_;
    int printTarget_ = 0, pictureFormat_ = 1, printScaling_ = 2;
    QComboBox* cmbGraphFormat_ = nullptr;
    QGroupBox *frGraphFormat_ = nullptr, *frPrintScaling_ = nullptr, *frPrintPos_ = nullptr;
    std::array<QRadioButton*, 5> optSM_{};
    QLineEdit *txtHeight_in_cm_ = nullptr, *txtWidth_in_cm_ = nullptr, *txtTop_in_cm_ = nullptr,
              *txtLeft_in_cm_ = nullptr;
    QLabel *lblHeight_ = nullptr, *lblWidth_ = nullptr;
    QPushButton *cmdPrint_ = nullptr, *cmdPrint_Esc_ = nullptr;
};

}  // namespace wb
