#include "chart/viewport.h"

#include <cstdlib>

namespace kelvo {

ViewportLayout LayoutViewport(int clientWidth, int clientHeight) {
    ViewportLayout layout;
    // Margins: 5 left, the bar and 5 right; the panel band of 23 above, the bar and 5 below.
    // The absolute value keeps the size positive when the window is smaller than its margins.
    layout.viewport = {5, 23, std::abs(clientWidth - kScrollBarThickness - 10),
                       std::abs(clientHeight - 5 - 18 - kScrollBarThickness - 5)};
    const PixelRect& v = layout.viewport;
    layout.horizontalBar = {5, v.top + v.height, v.width, kScrollBarThickness};
    layout.verticalBar = {v.left + v.width, v.top, kScrollBarThickness, v.height};
    return layout;
}

} // namespace kelvo
