#pragma once

// The chart as a vector drawing: a Canvas that writes each line and text as SVG while it is
// drawn, so that a drawing of millions of peaks never waits in memory.
#include "chart/canvas.h"
#include "chart/colour.h"
#include "chart/labelfont.h"

#include <QImage>
#include <QString>
#include <QXmlStreamWriter>

class QIODevice;

namespace kelvo {

/// A Canvas that writes its drawing as an SVG document onto a device, in the order it is
/// drawn, so that it matches the bitmap ImageCanvas paints for the same calls: width, height
/// and view box of the canvas's size in pixels (96 dots per inch, so a renderer makes as many
/// pixels as the bitmap has), the background as one rectangle, each line that covers a pixel
/// of the canvas as one stroke, upright and level lines one pixel wide over exactly the pixels
/// ImageCanvas sets, and each text in "Times New Roman" at its corner (floor(x), floor(y)),
/// left to the drawing's edge to cut. What the bitmap leaves out is left out: a line of no
/// length, a line or text with a coordinate that is not finite, a line that meets no pixel,
/// and a text that lies wholly beyond an edge, the characters of one beyond the right edge too.
/// Every text written is escaped for XML, and a character XML 1.0 cannot hold is written as U+FFFD.
/// The size is the one the last SetBounds gave before the first line or text; Clear and SetBounds
/// after it change nothing more. Needs a QGuiApplication.
class SvgCanvas final : public Canvas {
  public:
    /// A drawing for out, which is open for writing, with title.
    SvgCanvas(const CanvasColours& colours, QIODevice& out, const QString& title);

    void Clear() override {}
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

    /// Ends the document; false when any write to the device failed.
    bool Finish();

  private:
    void Begin();
    void MeasureFont();
    void WriteLine(double x1, double y1, double x2, double y2, Colour colour);

    CanvasColours colours_;
    QXmlStreamWriter xml_;
    QString title_;
    QImage noBitmap_;
    bool begun_ = false;
    float fontSize_ = 8.0F;
    LabelMetrics metrics_;
    QString fontSizeText_; ///< the font size in pixels as the document writes it
    float textX_ = 0.0F;
    float textY_ = 0.0F;
    int left_ = 0;
    int top_ = 0;
    int width_ = 1;
    int height_ = 1;
};

} // namespace kelvo
