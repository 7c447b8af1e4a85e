#pragma once

// How high the chart draws a peak, as the table tells it. Its place is the chart's own PeakX.
#include "chart/rendering.h"

namespace kelvo {

/// How far the line of a peak of vertical total v in style rises above the bottom edge, in
/// pixels, whatever the canvas size.
float PeakHeight(const PeakStyle& style, float v);

} // namespace kelvo
