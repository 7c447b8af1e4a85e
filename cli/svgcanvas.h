#pragma once

// The chart as a vector drawing: a Canvas that keeps lines and texts and writes them as SVG.
#include "chart/canvas.h"
#include "chart/colour.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <string>
#include <vector>

namespace kelvo {

/// A Canvas whose drawing becomes an SVG document of its size at 96 dots per inch, so that it
/// matches the bitmap ImageCanvas paints for the same calls: the background as one rectangle,
/// each line that covers a pixel of the canvas as one stroke, upright and level lines one pixel
/// wide over exactly the pixels ImageCanvas sets, and each text in "Times New Roman" at its
/// corner (floor(x), floor(y)), left to the drawing's edge to cut. A line of no length, a line
/// or text with a coordinate that is not finite, and a text whose corner lies beyond the right
/// or bottom edge are left out, as on the bitmap. Needs a QGuiApplication.
class SvgCanvas final : public Canvas {
  public:
    explicit SvgCanvas(const CanvasColours& colours);

    void Clear() override { shapes_.clear(); }
    void SetBounds(int left, int top, int width, int height) override;
    void SetLeft(int left) override { left_ = left; }
    void SetTop(int top) override { top_ = top; }
    int Left() const override { return left_; }
    int Top() const override { return top_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void DrawLine(float x1, float y1, float x2, float y2, Colour colour) override;
    void SetFontSize(float points) override;
    void SetTextPosition(float x, float y) override;
    void DrawText(std::string_view text) override;

    /// A null image: this canvas keeps no pixels.
    const QImage& Bitmap() override { return noBitmap_; }

    /// The drawing as an SVG document with title, shapes in the order they were drawn.
    QByteArray Svg(const QString& title) const;

  private:
    struct Shape {
        bool isText = false;
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0; ///< end of a line
        double y2 = 0.0;
        Colour colour = 0;     ///< of a line
        float fontSize = 0.0F; ///< of a text, in points
        std::string text;
    };

    CanvasColours colours_;
    std::vector<Shape> shapes_;
    QImage noBitmap_;
    float fontSize_ = 8.0F;
    float textX_ = 0.0F;
    float textY_ = 0.0F;
    int left_ = 0;
    int top_ = 0;
    int width_ = 1;
    int height_ = 1;
};

} // namespace kelvo
