#pragma once
// The McCabe-Thiele construction of the 2D window on an x-y diagram: the
// verticals at xD, xF and xB with their texts, the enriching and stripping
// lines (the enriching one curved in a curve slot of its own when the heat
// ratio asks for it) and the staircase, from the values the McCabe-Thiele
// dialog hands over; the stage counts go back as the result.
#include <QColor>
#include <QObject>
#include <QPointF>
#include <vector>

#include "platform/chart2d/chartview.h"
#include "workbench/chart2d/graph2dframehost.h"
#include "workbench/chart2d/graph2dmarks.h"
#include "workbench/diagrams/staircase.h"

namespace wb {

class Graph2DMcCabe : public QObject {
    Q_OBJECT
public:
    Graph2DMcCabe(Graph2DFrameHost& host, chart2d::ChartView& chart, Graph2DMarks& marks,
                  const QColor& preset, QObject* parent);
    // The construction for in; a failed staircase is said in a box and
    // counts no stages.
    wbdiag::McCabeResult Draw(const wbdiag::McCabeInput& in);
    // The construction removed: lines, verticals with their texts, staircase.
    void Clear();

private:
    void clearConstruction();
    chart2d::Series& series(int n);
    chart2d::Label& label(int n);

    Graph2DFrameHost& host_;
    chart2d::ChartView& chart_;
    Graph2DMarks& marks_;
    const QColor& colourPreset_;
    int mcCurveSlot_ = 0;  // slot of the curved enriching line, 0 none
    std::vector<QPointF> mcCurvePoints_;
};

}  // namespace wb
