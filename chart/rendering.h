#pragma once

#include "chart/canvas.h"
#include "chart/chartview.h"
#include "chart/peakplace.h"
#include "model/workspace.h"

#include <string_view>

namespace kelvo {

/// The "draw chart" action: nothing when T_rt or T_can is empty; otherwise upper-cases T_can,
/// runs PrepareChart and draws as DrawChart does.
void RedrawChart(Workspace& ws, Canvas& canvas, ChartView& view);

/// Reads the style (ReadChartStyle), sizes and clears the canvas for the longest peptide
/// of T_can, draws one peak per line of T_can and the scale, then fits the scroll bars.
void DrawChart(Workspace& ws, Canvas& canvas, ChartView& view);

/// Draws the peak of retention total r and vertical total v: a line up from the bottom edge and
/// the label one pixel right of its top.
void DrawPeak(Canvas& canvas, const PeakStyle& style, float r, float v, std::string_view label);

/// Draws the ticks and their numbers along the top edge.
void DrawScale(Canvas& canvas, const PeakStyle& style);

} // namespace kelvo
