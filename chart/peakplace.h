#pragma once

// Where the chart puts a peak, without drawing it: the style read from the boxes, the x pixel and
// height of a peak, and the canvas size. kelvo-cli predict tabulates the same places.
#include "chart/canvasbounds.h"
#include "model/workspace.h"

#include <cstdint>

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

/// The x in pixels at which DrawPeak draws the line of a peak of retention total r in style,
/// held to the finite float range.
float PeakX(const PeakStyle& style, float r);

/// The height in pixels of the peak of vertical total v in style: the line DrawPeak draws runs
/// from the bottom edge B up to B - height; held to the finite float range.
float PeakHeight(const PeakStyle& style, float v);

/// The canvas size for a longest peptide of L letters (at least 1) at font size f.
CanvasSize ChartCanvasSize(const PeakStyle& style, double f, std::int32_t L);

} // namespace kelvo
