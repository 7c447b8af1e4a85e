#include "chart/imagecanvas.h"

#include "chart/canvasbounds.h"
#include "chart/labelfont.h"
#include "chart/linecover.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace kelvo {

namespace {

// 96 dots per inch, so that a point is 4/3 of a pixel whatever screen the program runs on.
constexpr int kDotsPerMeter = 3780;

QImage BlankImage(int width, int height, const QColor& background) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(background);
    return image;
}

bool Finite(float a, float b) {
    return std::isfinite(a) && std::isfinite(b);
}

// Text is drawn in pieces from this size in pixels on. Qt fills glyphs larger than
// 64 pixels as outlines, at a cost that grows with the rows of the bitmap they cross; below this
// size labels lie over one another so few deep that drawing them whole costs less.
constexpr double kPiecesFromPixels = 160.0;

} // namespace

ImageCanvas::ImageCanvas(const CanvasColours& colours, LargeText largeText)
    : colours_(colours), largeText_(largeText), image_(BlankImage(1, 1, colours.background)),
      font_(LabelFont(8.0F)) {
    settled_.Reset(image_.width(), image_.height());
    SetFontSize(8.0F);
}

ImageCanvas::~ImageCanvas() {
    EndPainting();
}

QPainter& ImageCanvas::Painter() {
    // One painter stays open across many lines and labels; opening one per call costs more
    // than the drawing itself.
    if (!painter_.isActive()) {
        painter_.begin(&image_);
        painter_.setPen(colours_.foreground);
        painter_.setFont(font_);
    }
    return painter_;
}

void ImageCanvas::EndPainting() {
    if (painter_.isActive()) {
        painter_.end();
    }
}

void ImageCanvas::Clear() {
    EndPainting();
    image_.fill(colours_.background);
    settled_.Reset(image_.width(), image_.height());
    blank_ = true;
}

void ImageCanvas::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    const CanvasSize size = ClampCanvasSize(width, height);
    if (size.width == image_.width() && size.height == image_.height()) {
        return;
    }
    EndPainting();
    settled_.Reset(size.width, size.height);
    if (blank_) {
        // Nothing to keep: let the old bitmap go before the new one is made, so two full-size
        // bitmaps never exist at once.
        image_ = QImage();
        image_ = BlankImage(size.width, size.height, colours_.background);
        return;
    }
    QImage resized = BlankImage(size.width, size.height, colours_.background);
    const int rows = std::min(resized.height(), image_.height());
    const auto rowBytes = static_cast<std::size_t>(std::min(resized.width(), image_.width())) * 4;
    for (int row = 0; row < rows && rowBytes > 0; ++row) {
        std::copy_n(image_.constScanLine(row), rowBytes, resized.scanLine(row));
    }
    image_ = std::move(resized);
}

void ImageCanvas::FillRun(int x, int y, int width, int height, const QColor& colour) {
    blank_ = false;
    settled_.Unsettle(QRect(x, y, width, height));
    Painter().fillRect(x, y, width, height, colour);
}

void ImageCanvas::DrawLine(float x1, float y1, float x2, float y2, Colour colour) {
    if (image_.isNull()) {
        return;
    }
    const std::optional<LineCover> cover = CoverLine(x1, y1, x2, y2, Width(), Height());
    if (!cover) {
        return;
    }
    const QColor qcolour = ToQColor(colour);
    // A run of pixels along the longer axis from start, at across on the other.
    auto fillRun = [&](int start, int across, int length) {
        if (across < 0 || across >= cover->acrossSize) {
            return;
        }
        if (cover->upright) {
            FillRun(across, start, 1, length, qcolour);
        } else {
            FillRun(start, across, length, 1, qcolour);
        }
    };
    if (cover->IsStraight()) {
        // Upright and level lines, all the chart draws, are one run.
        const double across = std::floor(cover->acrossFrom);
        if (across >= 0 && across < cover->acrossSize) {
            fillRun(cover->first, static_cast<int>(across), cover->last - cover->first + 1);
        }
        return;
    }
    int runStart = cover->first;
    int runLength = 0;
    int runAcross = 0;
    for (int m = cover->first; m <= cover->last; ++m) {
        const int across = cover->AcrossAt(m);
        if (runLength > 0 && across == runAcross) {
            ++runLength;
            continue;
        }
        if (runLength > 0) {
            fillRun(runStart, runAcross, runLength);
        }
        runStart = m;
        runAcross = across;
        runLength = 1;
    }
    if (runLength > 0) {
        fillRun(runStart, runAcross, runLength);
    }
}

void ImageCanvas::SetFontSize(float points) {
    if (!(points > 0.0F) || !std::isfinite(points) || points == fontSize_) {
        return;
    }
    fontSize_ = points;
    font_.setPointSizeF(points);
    metrics_ = MeasureLabelFont(font_);
    fontChanged_ = true;
}

void ImageCanvas::SetTextPosition(float x, float y) {
    textX_ = x;
    textY_ = y;
}

void ImageCanvas::DrawText(std::string_view text) {
    if (text.empty() || !Finite(textX_, textY_) || image_.isNull()) {
        return;
    }
    const double x = std::floor(textX_);
    const double y = std::floor(textY_);
    // Text grows right and down from its corner, so a corner beyond either edge shows nothing.
    if (x + std::min(metrics_.minLeftBearing, 0.0) >= Width() || y >= Height()) {
        return;
    }
    text = VisibleText(text, x, Width(), metrics_.advances);
    if (text.empty()) {
        return;
    }
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QPointF origin(x, y + metrics_.ascent);
    const double pixels = fontSize_ * kCanvasDotsPerInch / 72.0;
    if (largeText_ == LargeText::InPieces && pixels >= kPiecesFromPixels &&
        TextColourAbsorbs(colours_.foreground)) {
        if (const auto pieces = glyphLayout_.LayOut(shown, font_, &image_, origin)) {
            DrawPieces(*pieces);
            return;
        }
    }
    QPainter& painter = Painter();
    if (fontChanged_) {
        painter.setFont(font_);
        fontChanged_ = false;
    }
    blank_ = false;
    painter.drawText(origin, shown);
}

// Large labels of the scale lie over one another hundreds deep, and Qt's cost for one grows with
// the rows of the bitmap its outlines cross, not with the pixels it changes. So a large text is
// drawn only where it can still change pixels:
// - not over segments whose pixels all have the text colour already, which text leaves as they
//   are;
// - a group of glyphs at a time, through small bitmaps sharing the canvas's pixels: what Qt
//   works out for a pixel depends only on the outlines around it, so a pixel gets the same
//   value from the glyphs near it alone as from the whole text.
void ImageCanvas::DrawPieces(const GlyphPieces& pieces) {
    const QList<quint32> glyphs = pieces.run.glyphIndexes();
    const QList<QPointF> positions = pieces.run.positions();
    const QRgb colour = colours_.foreground.rgb();
    for (const GlyphGroup& group : pieces.groups) {
        const std::vector<QRect> areas = settled_.UnsettledAreas(group.box);
        if (areas.empty()) {
            continue;
        }
        QGlyphRun piece = pieces.run;
        piece.setGlyphIndexes(glyphs.mid(group.first, group.count));
        piece.setPositions(positions.mid(group.first, group.count));
        for (const QRect& area : areas) {
            QImage view(image_.scanLine(area.top()) + static_cast<std::ptrdiff_t>(area.left()) * 4,
                        area.width(), area.height(), image_.bytesPerLine(), image_.format());
            view.setDotsPerMeterX(image_.dotsPerMeterX());
            view.setDotsPerMeterY(image_.dotsPerMeterY());
            QPainter painter(&view);
            painter.setPen(colours_.foreground);
            // Moved by the painter, not by the glyph positions: Qt turns the outlines into lines
            // before it moves them, so they are the same lines as on the whole canvas.
            painter.translate(-area.left(), -area.top());
            painter.drawGlyphRun(pieces.runOrigin, piece);
            painter.end();
            blank_ = false;
            settled_.Settle(image_, area, colour);
        }
    }
}

const QImage& ImageCanvas::Bitmap() {
    EndPainting();
    return image_;
}

} // namespace kelvo
