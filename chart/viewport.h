#pragma once

namespace kelvo {

/// A rectangle in the main window's client area, in pixels.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

/// Where the chart viewport and its two scroll bars go.
struct ViewportLayout {
    PixelRect viewport;
    PixelRect horizontalBar;
    PixelRect verticalBar;
};

/// Thickness of a scroll bar in pixels.
inline constexpr int kScrollBarThickness = 17;

/// The layout for a client area of clientWidth × clientHeight: the viewport at (5, 23), sized
/// |clientWidth − 27| × |clientHeight − 45|, the horizontal bar below it and the vertical bar to
/// its right.
ViewportLayout LayoutViewport(int clientWidth, int clientHeight);

} // namespace kelvo
