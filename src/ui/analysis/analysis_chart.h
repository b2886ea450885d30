// The charts of the analysis: each number's count against a fair draw's band, or its gaps; shown
// in the window and written as pictures.
#pragma once

#include <QSize>
#include <string>

#include "core/analysis/analysis.h"

class QChart;

enum class ChartKind { Counts, Gaps };

// A new chart of the figures, owned by the caller. Without draws, a chart that says so.
QChart* MakeAnalysisChart(const Analysis& figures, ChartKind kind);

// The pictures are drawn at this size in the window's units whatever the window's size; the PNG
// has twice as many pixels each way, for print.
constexpr QSize kChartPictureSize(800, 500);
constexpr int kChartPngScale = 2;

// The chart as a PNG or an SVG file, by the name's extension (PNG for any other): white ground,
// everything inside the picture. False when the file could not be written.
bool SaveChartPicture(const Analysis& figures, ChartKind kind, const std::string& path);
