#pragma once

#include "chart/canvas.h"
#include "chart/canvasbounds.h"
#include "chart/chartview.h"
#include "model/workspace.h"

#include <string_view>

namespace kelvo {

/// Everything a peak needs besides its totals and label, read once per drawing.
struct PeakStyle {
    Colour colour = 0;
    float fontSize = 8.0F;
    std::int32_t hScale = 5;
    std::int32_t vScale = 5;
    std::int32_t xOffset = 5;
    bool logAxis = false;
};

/// What a drawing reads from the boxes besides the peptide list.
struct ChartStyle {
    PeakStyle peaks;
    double fontSize = 8.0; ///< the label size in points as the font box reads, for the canvas size
};

/// Reads the scale and font boxes, repairing them (ReadScales, ReadFontSize), and the axis and
/// colour into the style of the peaks.
ChartStyle ReadChartStyle(Workspace& ws);

/// What "draw chart" does before it draws, and kelvo-cli predict before it tabulates:
/// upper-cases T_rt, parses it into the retention and vertical tables, then ReadChartStyle.
ChartStyle PrepareChart(Workspace& ws);

/// The "draw chart" action: nothing when T_rt or T_can is empty; otherwise upper-cases T_can,
/// runs PrepareChart and draws as DrawChart does.
void RedrawChart(Workspace& ws, Canvas& canvas, ChartView& view);

/// Reads the style (ReadChartStyle), sizes and clears the canvas for the longest peptide
/// of T_can, draws one peak per line of T_can and the scale, then fits the scroll bars.
void DrawChart(Workspace& ws, Canvas& canvas, ChartView& view);

/// The x in pixels at which DrawPeak draws the line of a peak of retention total r in style,
/// held to the finite float range.
float PeakX(const PeakStyle& style, float r);

/// How far in pixels the line DrawPeak draws for a peak of vertical total v in style rises: it
/// runs from the bottom edge B up to B - rise; held to the finite float range.
float PeakRise(const PeakStyle& style, float v);

/// Draws the peak of retention total r and vertical total v: a line up from the bottom edge and
/// the label one pixel right of its top.
void DrawPeak(Canvas& canvas, const PeakStyle& style, float r, float v, std::string_view label);

/// Draws the ticks and their numbers along the top edge.
void DrawScale(Canvas& canvas, const PeakStyle& style);

/// The canvas size for a longest peptide of L letters (at least 1) at font size f.
CanvasSize ChartCanvasSize(const PeakStyle& style, double f, std::int32_t L);

} // namespace kelvo
