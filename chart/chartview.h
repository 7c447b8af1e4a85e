#pragma once

// The chart viewport's state: its inner size and its two scroll bars.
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

} // namespace kelvo
