#pragma once
// Chart templates (*.OC3): the whole design of a surface chart (texts,
// fonts, colours, view, axis limits, grid, contour and surface styles, chart
// area) in a versioned text format of our own, one "key=value" a line after
// the first line "OSTREL-OC3 1". A file is read and checked completely before
// anything is applied.
#include <QString>

#include "platform/chart3d/surfacechart.h"

namespace platform::chart3d {

// The text of a template of style.
QString TemplateText(const ChartStyle& style);
// Parses a template text into out; false (out unchanged) with the reason in
// error when the text is not a complete, valid template.
bool ParseTemplate(const QString& text, ChartStyle& out, QString& error);

// Writes the template atomically; false with a reason on failure.
bool SaveTemplate(const QString& path, const ChartStyle& style, QString& error);
// Reads and validates the file; only a valid template changes style.
bool LoadTemplate(const QString& path, ChartStyle& style, QString& error);

}  // namespace platform::chart3d
