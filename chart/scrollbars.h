#pragma once

#include "chart/canvas.h"

#include <cstdint>

namespace kelvo {

/// What a scroll bar shows: its minimum is always 0, the value lies in 0..maximum.
struct ScrollBarState {
    bool enabled = false;
    std::int16_t maximum = 0;
    std::int16_t smallChange = 0; ///< step of an arrow click
    std::int16_t largeChange = 0; ///< step of a click in the track
    std::int16_t value = 0;
};

/// The chart viewport's scroll bars and the inner size of the viewport, in pixels.
struct ChartView {
    int innerWidth = 0;
    int innerHeight = 0;
    ScrollBarState horizontal;
    ScrollBarState vertical;
};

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
