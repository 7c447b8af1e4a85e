#include "throughput/peakplace.h"

namespace kelvo {

float PeakHeight(const PeakStyle& style, float v) {
    // The height of the line as drawn on a canvas of height 0, from y 0 up to y 0 - rise:
    // 0 - (0 - rise) is rise exactly, and +0 for a rise of -0.
    return 0.0F - (0.0F - PeakRise(style, v));
}

} // namespace kelvo
