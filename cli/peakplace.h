#pragma once

// Where the chart puts a peak, found by letting the chart's own DrawPeak draw it.
#include "chart/rendering.h"

namespace kelvo {

/// The place of one peak on the chart, in pixels.
struct PeakPlace {
    float x = 0.0F;      ///< the x of its line
    float height = 0.0F; ///< how far its line rises above the bottom edge
};

/// Where DrawPeak draws the peak of retention total r and vertical total v in style: the same
/// numbers the chart uses, whatever the canvas size.
PeakPlace PlacePeak(const PeakStyle& style, float r, float v);

} // namespace kelvo
