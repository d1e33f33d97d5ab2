#pragma once
// The marks of the 2D window: reference lines and points in the fixed series
// 26-37 of the curve group, each with the mark text of the same number
// (diagonal, y = 0 and 1, normal pressure, critical pressures and
// temperatures, the two liquids of a miscibility gap, the three-phase point,
// the tangent of the point calculator, the band of the consistency test),
// with their items of the insert and delete menus.
#include <QColor>
#include <QObject>
#include <QPointF>
#include <initializer_list>

#include "platform/chart2d/chartview.h"
#include "workbench/chart2d/graph2dframehost.h"

class QAction;
class QMenu;

namespace wb {

class Graph2DMarks : public QObject {
    Q_OBJECT
    friend struct TestProbe;

public:
    Graph2DMarks(Graph2DFrameHost& host, chart2d::ChartView& chart, const QColor& preset,
                 QObject* parent);
    // Diagonale ... 3-Phasenpunkt into the insert menu; Markierungstexte ...
    // Tangente into the delete menu.
    void AddInsertItems(QMenu* menu);
    void AddDeleteItems(QMenu* menu);
    // Which insert items the diagram type offers: the y marks and the
    // diagonal when the window is activated, the others when the menu opens.
    void ShowItemsForType(int type);
    void EnableItemsForType(int type);
    // The delete items of a fresh diagram: nothing to delete.
    void DisableDeleteItems();

    // What the window draws with a diagram and what the other windows press.
    void MarkDiagonal() { mnuAddDiagonale_Click(); }
    void MarkY0() { mnuMarky0_Click(); }
    void MarkY1() { mnuMarky1_Click(); }
    void Marky_Konsistenz();
    void cmdTangente_Click(double intercept, double slope, double x);

    // "Löschen... / Alles"; the components swapped: in distillation mode the
    // marks go, else the gap, three-phase point and tangent are mirrored.
    void DeleteAll();
    void Swapped(bool distillation);

    // A straight mark line in series n; the mark text n at a data point
    // (anchor code, rotation 2 turned).
    void DrawLineMark(int series, QPointF a, QPointF b, const QColor& colour);
    void MarkText(int n, const char* text, QPointF at, int anchor, int rotation);

private:
    QAction* Item(QMenu* menu, const char* text, const char* name, void (Graph2DMarks::*handler)());
    chart2d::Series& markSeries(int n);
    chart2d::Label& label(int n);
    void ClearMark(std::initializer_list<int> series, QAction* item);
    void MarkThreePhasePoint(float& Ordinate, float& Vapour);

    void mnuAddDiagonale_Click();
    void mnuMarky0_Click();
    void mnuMarky1_Click();
    void mnuMarkPnp_Click();
    void mnuMarkPcr_Click();
    void mnuMarkTcr_Click();
    void mnuMarkML_Click();
    void mnuMark3PhasePoint_Click();
    void mnuDelMarkLabels_Click();
    void mnuDelDiagonale_Click();
    void mnuDely0_Click();
    void mnuDely1_Click();
    void mnuDelPnd_Click();
    void mnuDelpCr_Click();
    void mnuDelTcr_Click();
    void mnuDelML_Click();
    void mnuDel3PhasePoint_Click();
    void mnuDelTangente_Click();

    Graph2DFrameHost& host_;
    chart2d::ChartView& chart_;
    const QColor& colourPreset_;
    bool tangentShown_ = false;
    QAction *mnuAddDiagonale_ = nullptr, *mnuMarky0_ = nullptr, *mnuMarky1_ = nullptr,
            *mnuMarkPnp_ = nullptr, *mnuMarkPcr_ = nullptr, *mnuMarkTcr_ = nullptr,
            *mnuMarkML_ = nullptr, *mnuMark3PhasePoint_ = nullptr;
    QAction *mnuDelMarkLabels_ = nullptr, *mnuDelDiagonale_ = nullptr, *mnuDely0_ = nullptr,
            *mnuDely1_ = nullptr, *mnuDelPnd_ = nullptr, *mnuDelpCr_ = nullptr,
            *mnuDelTcr_ = nullptr, *mnuDelML_ = nullptr, *mnuDel3PhasePoint_ = nullptr,
            *mnuDelTangente_ = nullptr;
};

}  // namespace wb
