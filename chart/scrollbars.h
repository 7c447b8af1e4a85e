#pragma once

#include "chart/canvas.h"
#include "chart/chartview.h"

namespace kelvo {

/// The bar fitted to a canvas side of canvasSize pixels seen through innerSize pixels: enabled
/// with maximum canvasSize − innerSize (at most 32767) when the canvas is larger, the thumb
/// keeping its relative place; disabled, value unchanged, otherwise.
ScrollBarState FitScrollBar(const ScrollBarState& old, int canvasSize, int innerSize);

/// Where the canvas side lies for a bar: minus its value when enabled, 0 when disabled.
int CanvasOffset(const ScrollBarState& bar);

/// Fits both bars of view to the canvas and places the canvas at their offsets.
void UpdateScrollBars(ChartView& view, Canvas& canvas);

/// The horizontal bar moved to value (dragged or changed): the canvas follows.
void ScrollHorizontally(ChartView& view, Canvas& canvas, int value);

/// The vertical bar moved to value: the canvas follows.
void ScrollVertically(ChartView& view, Canvas& canvas, int value);

} // namespace kelvo
