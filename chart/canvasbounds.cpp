#include "chart/canvasbounds.h"

#include <algorithm>

namespace kelvo {

CanvasSize ClampCanvasSize(std::int64_t width, std::int64_t height) {
    width = std::clamp<std::int64_t>(width, 0, kMaxCanvasSide);
    height = std::clamp<std::int64_t>(height, 0, kMaxCanvasSide);
    if (width > 0 && width * height > kMaxCanvasPixels) {
        height = kMaxCanvasPixels / width;
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

} // namespace kelvo
