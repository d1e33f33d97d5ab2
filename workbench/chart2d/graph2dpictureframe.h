#pragma once
// The picture frame fraPrintIt of the 2D window: the chart to the clipboard
// (bitmap, or bitmap with SVG), to a picture file (PNG, SVG, PDF, BMP) or to
// the printer, in the scaling, size and position chosen in the frame.
#include <QGroupBox>
#include <array>
#include <vector>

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

// Where the frame sends the chart.
enum class PictureTarget { None, Clipboard, File, Printer };
// The picture: on the clipboard a bitmap (Png) or a bitmap with its SVG
// (Svg); as a file PNG, SVG, PDF or BMP.
enum class PictureFormat { Png, Svg, Pdf, Bmp };
// How a print is scaled: to the whole page, to a given height or width.
enum class PrintScaling { WholePage, GivenHeight, GivenWidth };

class Graph2DPictureFrame : public QGroupBox {
    Q_OBJECT
    friend struct TestProbe;

public:
    Graph2DPictureFrame(Graph2DFrameHost& host, chart2d::ChartView& chart, QWidget* parent);
    // Prepares the frame for the target.
    void Open(PictureTarget target);
    QPushButton* CancelButton() const { return cmdPrint_Esc_; }
    QPushButton* RunButton() const { return cmdPrint_; }

private:
    // The chart as a picture file. False with a German error text when the
    // file could not be written.
    bool SavePicture(const QString& path, PictureFormat format, QString& error) const;
    // Renders the chart onto the printer's first page as the scaling says;
    // sizes in cm.
    bool PrintChart(QPrinter& printer, double leftCm, double topCm, double widthCm, double heightCm,
                    QString& error) const;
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
    PictureTarget target_ = PictureTarget::None;
    PictureFormat format_ = PictureFormat::Png;
    PrintScaling scaling_ = PrintScaling::GivenWidth;
    // The formats of the list as it is filled for the target.
    std::vector<PictureFormat> listed_;
    QComboBox* cmbGraphFormat_ = nullptr;
    QGroupBox *frGraphFormat_ = nullptr, *frPrintScaling_ = nullptr, *frPrintPos_ = nullptr;
    std::array<QRadioButton*, 5> optSM_{};
    QLineEdit *txtHeight_in_cm_ = nullptr, *txtWidth_in_cm_ = nullptr, *txtTop_in_cm_ = nullptr,
              *txtLeft_in_cm_ = nullptr;
    QLabel *lblHeight_ = nullptr, *lblWidth_ = nullptr;
    QPushButton *cmdPrint_ = nullptr, *cmdPrint_Esc_ = nullptr;
};

}  // namespace wb
