#pragma once

#include "chart/canvas.h"
#include "chart/colour.h"
#include "chart/glyphpieces.h"
#include "chart/labelfont.h"
#include "chart/settledsegments.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace kelvo {

/// A Canvas on a QImage, painted with the serif face "Times New Roman" at 96 dots per inch.
/// A line sets, along its longer axis, every pixel its path passes through with positive length,
/// and across it the pixel under the path at the middle of that step: a vertical line at x from
/// y1 to y2 sets column floor(x), rows floor(min) to ceil(max) − 1. Text has its top-left
/// corner at (floor(x), floor(y)). Lines and text with a coordinate that is not finite are not
/// drawn.
class ImageCanvas final : public Canvas {
  public:
    /// How large text is drawn. Both give the same pixels.
    enum class LargeText {
        InPieces, ///< only where it can still change pixels, a group of glyphs at a time
        Whole,    ///< in one call: what the pieces are checked against
    };

    explicit ImageCanvas(const CanvasColours& colours, LargeText largeText = LargeText::InPieces);
    ~ImageCanvas() override;
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;

    void Clear() override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetLeft(int left) override { left_ = left; }
    void SetTop(int top) override { top_ = top; }
    int Left() const override { return left_; }
    int Top() const override { return top_; }
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }

    void DrawLine(float x1, float y1, float x2, float y2, Colour colour) override;
    void SetFontSize(float points) override;
    void SetTextPosition(float x, float y) override;
    void DrawText(std::string_view text) override;

    const QImage& Bitmap() override;

  private:
    QPainter& Painter();
    void EndPainting();
    void FillRun(int x, int y, int width, int height, const QColor& colour);
    void DrawPieces(const GlyphPieces& pieces);

    CanvasColours colours_;
    LargeText largeText_;
    SettledSegments settled_; ///< where no more text can change the bitmap
    GlyphLayout glyphLayout_;
    QImage image_;
    QPainter painter_;
    QFont font_;
    float fontSize_ = 0.0F;
    bool fontChanged_ = true;
    LabelMetrics metrics_;
    bool blank_ = true; ///< nothing drawn since the last Clear
    float textX_ = 0.0F;
    float textY_ = 0.0F;
    int left_ = 0;
    int top_ = 0;
};

} // namespace kelvo
