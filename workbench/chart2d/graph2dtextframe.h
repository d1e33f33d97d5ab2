#pragma once
// The text design frame fraSchrift of the 2D window: header, footer or one
// axis title edited at a time, with its position, background, frame, font
// and colour, and the orientation of the y axis texts. Every change goes
// into the chart at once.
#include <QGroupBox>

#include "platform/chart2d/chartview.h"
#include "workbench/chart2d/graph2dframehost.h"

class QCheckBox;
class QGridLayout;
class QLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace wb {

class Graph2DTextFrame : public QGroupBox {
    Q_OBJECT
public:
    Graph2DTextFrame(Graph2DFrameHost& host, chart2d::ChartView& chart, QWidget* parent);
    // Fills the frame for text 1 header, 2 footer, 3 x title, 4 y title.
    void Open(int index);
    // The text box takes the focus (after the frame is shown).
    void FocusText();
    // What the frame edits: 1..4 as in Open, anything else nothing (the
    // curve tags, 5, have their own frame).
    int Target() const { return textDesignTarget_; }
    void SetTarget(int target) { textDesignTarget_ = target; }
    QPushButton* CancelButton() const { return cmdSchriftFertig_; }

private:
    QWidget* BuildPositionFrame();
    QLayout* BuildBackgroundRow();
    void BuildYOrientation(QGridLayout* l);
    void schrift_Change();
    void HScroll1_Change(int value);
    void VScroll1_Change(int value);
    void cmdSchriftHFarbe_Click();
    void chkTextFrame_Click();
    void optOrientYAxText_Click(int j);
    void optOrientYAxZiff_Click(int j);
    void cmdFont_Click();
    void cmdSchriftFertig_Click();

    Graph2DFrameHost& host_;
    chart2d::ChartView& chart_;
    int textDesignTarget_ = 0;
    QPlainTextEdit* schrift_ = nullptr;
    QScrollBar *HScroll1_ = nullptr, *VScroll1_ = nullptr;
    QCheckBox* chkTextFrame_ = nullptr;
    QPushButton *cmdSchriftHFarbe_ = nullptr, *cmdSchriftFertig_ = nullptr;
    QLabel* Label60_ = nullptr;
    QWidget *fraTextShift_ = nullptr, *fraYText_ = nullptr, *fraYZiff_ = nullptr;
};

}  // namespace wb
