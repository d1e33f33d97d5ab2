#pragma once
// The view navigation of the 3D window: the bar Frame1 with the four mouse
// modes ("Rotieren", "Verschieben", "Vergrößern", "Zoom"), "Reset" and
// "Hilfe", and the two view scroll bars along the chart, which move the view
// by the chart's action of the mode chosen.
#include <QObject>
#include <QRect>

#include "workbench/chart3d/graph3dframe.h"

class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

namespace wb {

class Graph3DNavigation : public QObject {
    Q_OBJECT
public:
    // The bar goes onto window at once; the scroll bars with AddViewBars,
    // after the chart.
    Graph3DNavigation(Graph3DHost& host, QWidget* window);
    void AddViewBars();
    QPushButton* HelpButton() const { return help_; }
    // The view "Reset" returns to; then "Rotieren" chosen.
    void StoreView(int rotation, int roll, int elevation);
    void StartRotating();
    // The height of the bar on a window of the given width: one row of
    // 24 pixels or as high as its controls, more rows where the window is
    // too narrow for one.
    int BarHeight(int width) const;
    // Puts the bar and the scroll bars on a window of the given width over
    // the chart area cw x ch below the bar of height top; the chart's place.
    QRect Place(int width, int top, int cw, int ch);
    int MouseActionCode() const { return mouseAction_; }

private:
    void OptionSpin_Click();
    void OptionMove_Click();
    void OptionScale_Click();
    void OptionZoom_Click();
    void cmdReset_Click();
    void CenterViewScrollBars(bool h, bool v);
    void setActionMap(int down, int move, int up, int esc);
    // Lays the bar's controls out in rows of at most width; its height.
    int flow(int width, bool apply) const;
    void hScrollChange(int value, bool scrolling);
    void vScrollChange(int value, bool scrolling);

    Graph3DHost& host_;
    QWidget* window_;
    QWidget* frame1_ = nullptr;
    QRadioButton *optSpin_ = nullptr, *optMove_ = nullptr, *optScale_ = nullptr,
                 *optZoom_ = nullptr;
    QPushButton *reset_ = nullptr, *help_ = nullptr;
    QScrollBar *hScroll_ = nullptr, *vScroll_ = nullptr;
    int storedRotation_ = -35, storedRoll_ = 0, storedElevation_ = 30;
    int lastH_ = 0, lastV_ = 0;
    bool hRunning_ = false, vRunning_ = false;
    int mouseAction_ = 4;
};

}  // namespace wb
