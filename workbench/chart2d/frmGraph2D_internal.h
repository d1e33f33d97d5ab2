#pragma once
// Helpers shared by the source files of the 2D window.
#include <QString>
#include <string>

class QColor;
class QFont;
class QLineEdit;

#include "platform/chart2d/chartview.h"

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

// Texts cross into Qt here: the state holds Latin-1, messages are UTF-8.
inline QString L1(const std::string& latin1) {
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}
inline QString U8(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

// Number text of a box: the shortest decimal that reads back as the same
// float; and the float a box reads as (0 when it holds no number).
QString BoxText(float v);
float BoxSingle(const QLineEdit* e);

// Colour dialog starting from `start`; false on Cancel.
bool ChooseColour(const QColor& start, QColor& chosen);

// The font dialog, started from font (defaultSize when it has no point
// size); false when cancelled, else font holds the choice.
bool ChooseFont(QFont& font, double defaultSize);

// White sheet: white areas, black texts and axes, grey grid lines of the
// given pattern code; the legend background stays as it is.
void WhiteSheet(chart2d::ChartModel& m, int gridPattern);

}  // namespace wb::graph2d
