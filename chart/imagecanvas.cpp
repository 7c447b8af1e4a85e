#include "chart/imagecanvas.h"

#include "chart/canvasbounds.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>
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

} // namespace

QColor ToQColor(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFFU), static_cast<int>((colour >> 8) & 0xFFU),
                  static_cast<int>((colour >> 16) & 0xFFU));
}

CanvasColours ApplicationCanvasColours() {
    const QPalette palette = QGuiApplication::palette();
    return {palette.color(QPalette::Base), palette.color(QPalette::Text)};
}

ImageCanvas::ImageCanvas(const CanvasColours& colours)
    : colours_(colours), image_(BlankImage(1, 1, colours.background)) {
    font_.setFamilies({QStringLiteral("Times New Roman")});
    font_.setStyleHint(QFont::Serif);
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
    Painter().fillRect(x, y, width, height, colour);
}

void ImageCanvas::DrawLine(float x1, float y1, float x2, float y2, Colour colour) {
    if (!Finite(x1, y1) || !Finite(x2, y2) || image_.isNull()) {
        return;
    }
    // Walk the pixels of the longer axis ("major") that the line passes through with positive
    // length; on the other axis take the pixel under the line at the middle of each step.
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    double a1 = steep ? y1 : x1;
    double b1 = steep ? x1 : y1;
    double a2 = steep ? y2 : x2;
    double b2 = steep ? x2 : y2;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    if (a1 == a2) {
        return; // a line of no length covers no pixel
    }
    const int majorSize = steep ? Height() : Width();
    const int minorSize = steep ? Width() : Height();
    const double first = std::max(std::floor(a1), 0.0);
    const double last = std::min(std::ceil(a2) - 1.0, majorSize - 1.0);
    if (first > last) {
        return;
    }
    const QColor qcolour = ToQColor(colour);
    // A run of pixels along the major axis from start, at minor on the other.
    auto fillRun = [&](int start, int minor, int length) {
        if (steep) {
            FillRun(minor, start, 1, length, qcolour);
        } else {
            FillRun(start, minor, length, 1, qcolour);
        }
    };
    const auto firstPixel = static_cast<int>(first);
    const auto lastPixel = static_cast<int>(last);
    if (b1 == b2) {
        // Upright and level lines, all the chart draws, are one run.
        const double minor = std::floor(b1);
        if (minor >= 0 && minor < minorSize) {
            fillRun(firstPixel, static_cast<int>(minor), lastPixel - firstPixel + 1);
        }
        return;
    }
    const double slope = (b2 - b1) / (a2 - a1);
    int runStart = 0;
    int runLength = 0;
    int runMinor = 0;
    auto flush = [&] {
        if (runLength > 0 && runMinor >= 0 && runMinor < minorSize) {
            fillRun(runStart, runMinor, runLength);
        }
    };
    for (int m = firstPixel; m <= lastPixel; ++m) {
        const double centre = std::clamp(m + 0.5, a1, a2);
        const auto minor = static_cast<int>(std::clamp(std::floor(b1 + (centre - a1) * slope), -1.0,
                                                       static_cast<double>(minorSize)));
        if (runLength > 0 && minor == runMinor) {
            ++runLength;
            continue;
        }
        flush();
        runStart = m;
        runMinor = minor;
        runLength = 1;
    }
    flush();
}

void ImageCanvas::SetFontSize(float points) {
    if (!(points > 0.0F) || !std::isfinite(points) || points == fontSize_) {
        return;
    }
    fontSize_ = points;
    font_.setPointSizeF(points);
    const QFontMetricsF metrics(font_, &image_);
    ascent_ = metrics.ascent();
    minLeftBearing_ = metrics.minLeftBearing();
    advances_.narrowest = std::numeric_limits<double>::max();
    advances_.widest = 0.0;
    for (char c = ' '; c <= '~'; ++c) {
        const double advance = metrics.horizontalAdvance(QLatin1Char(c));
        advances_.of[static_cast<std::size_t>(c - ' ')] = advance;
        advances_.narrowest = std::min(advances_.narrowest, advance);
        advances_.widest = std::max(advances_.widest, advance);
    }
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
    if (x + std::min(minLeftBearing_, 0.0) >= Width() || y >= Height()) {
        return;
    }
    text = VisibleText(text, x, Width(), advances_);
    if (text.empty()) {
        return;
    }
    QPainter& painter = Painter();
    if (fontChanged_) {
        painter.setFont(font_);
        fontChanged_ = false;
    }
    blank_ = false;
    painter.drawText(QPointF(x, y + ascent_),
                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

const QImage& ImageCanvas::Bitmap() {
    EndPainting();
    return image_;
}

} // namespace kelvo
