#pragma once
// The numeric style codes of the 2D window (line patterns, symbol shapes,
// label anchors, border types, number and crossing positions) and what they
// mean on the chart layer: the one table between the window's codes and
// chart2d.
#include "platform/chart2d/chart2d.h"

namespace wb::chartcodes {

// Line pattern codes: 1 none, 2 solid, 3 dashed, 4 dotted, 5 long dash
// (marks), 7 dash-dot; others draw solid.
chart2d::LinePattern Pattern(int code);
int PatternCode(chart2d::LinePattern p);

// Symbol shape codes 1 (none) to 16; code k >= 2 is entry k - 2 of the point
// style list ("Kreis voll" 2 ... "Kreis hohl" 10 ... "Dreieck 4" 16).
chart2d::Symbol Shape(int code);
int ShapeCode(chart2d::Symbol s);
// Entry i (0..15) of the point style list; 15 "versteckt" is no symbol.
chart2d::Symbol PointStyleEntry(int i);

// Label anchor codes of the mark texts: 2 beside a vertical line (east),
// 16 above a horizontal line, 32 below it; others centre the text.
chart2d::Anchor LabelAnchor(int code);

// Border types: 0 none, 1 3D, 4 plain, 9 double line.
chart2d::Border BorderType(int code);

// Number positions: 1 at the axis, 2 in the minimum, 3 in the maximum.
chart2d::NumberPlace NumberPosition(int code);
// Crossing placements: 1 at zero, 2 in the minimum, 3 in the maximum.
chart2d::Placement Crossing(int code);

}  // namespace wb::chartcodes
