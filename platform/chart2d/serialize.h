#pragma once
// The chart model as versioned JSON text: every style, text, axis, layout
// value and every point of both groups. Reading validates the whole text
// before anything is taken over, so a damaged file never half-applies.
#include <QByteArray>
#include <QString>

#include "chart2d.h"

namespace chart2d {

inline constexpr int kTextVersion = 1;

QByteArray ToText(const ChartModel& m);
// On success m becomes the model of the text (its canvas size stays); on
// failure m is unchanged and error names the first fault.
bool FromText(const QByteArray& text, ChartModel& m, QString& error);

}  // namespace chart2d
