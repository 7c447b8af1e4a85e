#pragma once

#include <cstdint>

namespace kelvo {

/// The largest canvas side: what a 16-bit scroll bar can still cover.
inline constexpr std::int64_t kMaxCanvasSide = 32767;

/// The largest canvas in pixels (about 128 MB of bitmap).
inline constexpr std::int64_t kMaxCanvasPixels = 32'000'000;

struct CanvasSize {
    int width = 0;
    int height = 0;
};

/// width × height held to 0..kMaxCanvasSide on each side, then the height lowered until the
/// area fits kMaxCanvasPixels.
CanvasSize ClampCanvasSize(std::int64_t width, std::int64_t height);

} // namespace kelvo
