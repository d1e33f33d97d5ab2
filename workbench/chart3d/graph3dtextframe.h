#pragma once
// The text design frame fraSchrift of the 3D window: header, footer or one
// axis title edited at a time, with font, colours and, for header and
// footer, position and frame. Every change goes into the chart at once.
#include "workbench/chart3d/graph3dframe.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace wb {

class Graph3DTextFrame : public Graph3DFrame {
    Q_OBJECT
public:
    Graph3DTextFrame(Graph3DHost& host, QWidget* parent);
    // Opens the frame on text 1 header, 2 footer, 3..5 x, y, z axis title.
    void Open(int textDesignMode);
    int TextDesignMode() const { return textMode_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildTextBox(QGridLayout* g);
    void BuildLookControls(QGridLayout* g);
    QWidget* BuildPositionFrame();
    void cmdFont_Click();
    void cmdSchriftVFarbe_Click();
    void cmdSchriftHFarbe_Click();
    void schriftChanged();
    // Header or footer of the mode; null for an axis title.
    platform::chart3d::TextBlock* block() const;

    int textMode_ = 1;
    QLabel* schriftCaption_ = nullptr;
    QPlainTextEdit* schrift_ = nullptr;
    QPushButton *cmdFont_ = nullptr, *cmdSchriftVFarbe_ = nullptr, *cmdSchriftHFarbe_ = nullptr;
    QLabel* labHFarbe_ = nullptr;
    QCheckBox* chkTextFrame_ = nullptr;
    QWidget* fraTextShift_ = nullptr;
    QScrollBar *vScroll1_ = nullptr, *hScroll1_ = nullptr;
};

}  // namespace wb
