#pragma once
// Helpers shared by the source files of the 2D window.
#include <QGuiApplication>
#include <QString>
#include <string>

class QColor;
class QFont;
class QLineEdit;

#include "platform/chart2d/chartview.h"
#include "platform/codepage/qtext.h"
#include "platform/mdi/busycursor.h"
#include "workbench/widgets/widgetkit.h"

namespace wb::graph2d {

// Chart batch that ends on every path out of a handler: one repaint.
class Batch {
public:
    explicit Batch(chart2d::ChartView& v) : v_(v) { v_.beginUpdate(); }
    ~Batch() { v_.endUpdate(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    chart2d::ChartView& v_;
};

// Busy mouse pointer for the duration of a calculation.

using platform::Q;

// The float a box reads as (0 when it holds no number); boxes show
// ShortestText of what they keep.
float BoxSingle(const QLineEdit* e);

// The font dialog, started from font (defaultSize when it has no point
// size); false when cancelled, else font holds the choice.
bool ChooseFont(QFont& font, double defaultSize);

// White sheet: white areas, black texts and axes, grey grid lines of the
// given pattern code; the legend background stays as it is.
void WhiteSheet(chart2d::ChartModel& m, int gridPattern);

}  // namespace wb::graph2d
