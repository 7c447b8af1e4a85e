#pragma once

#include "model/workspace.h"

#include <QImage>
#include <string_view>

namespace kelvo {

/// The raster surface the chart is drawn on: a persistent bitmap placed inside the viewport.
/// Coordinates are pixels from the top-left corner, x to the right and y downward; pixel (i, j)
/// covers the square from (i, j) to (i + 1, j + 1).
class Canvas {
  public:
    virtual ~Canvas() = default;

    /// Every pixel takes the background colour.
    virtual void Clear() = 0;
    /// Places the canvas at (left, top) inside the viewport and resizes the bitmap to
    /// width × height, keeping the overlap; new parts take the background colour.
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    /// Moves the canvas inside the viewport; the drawing is unchanged.
    virtual void SetLeft(int left) = 0;
    virtual void SetTop(int top) = 0;
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    /// The bitmap's size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    /// A solid line one pixel wide from (x1, y1) to (x2, y2); what lies outside is clipped.
    virtual void DrawLine(float x1, float y1, float x2, float y2, Colour colour) = 0;
    /// Size in points of later text.
    virtual void SetFontSize(float points) = 0;
    /// Top-left corner of the next text.
    virtual void SetTextPosition(float x, float y) = 0;
    /// Draws text at the text position in the foreground colour, clipped at the edges.
    virtual void DrawText(std::string_view text) = 0;

    /// All that was drawn since the last Clear, at the current size.
    virtual const QImage& Bitmap() = 0;
};

} // namespace kelvo
