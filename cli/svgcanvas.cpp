#include "cli/svgcanvas.h"

#include "chart/canvasbounds.h"
#include "chart/linecover.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace kelvo {

namespace {

constexpr int kDotsPerInch = 96;

bool Finite(float a, float b) {
    return std::isfinite(a) && std::isfinite(b);
}

QFont LabelFont(float points) {
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman")});
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(points);
    return font;
}

} // namespace

SvgCanvas::SvgCanvas(const CanvasColours& colours) : colours_(colours) {}

void SvgCanvas::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    const CanvasSize size = ClampCanvasSize(width, height);
    width_ = size.width;
    height_ = size.height;
}

void SvgCanvas::DrawLine(float x1, float y1, float x2, float y2, Colour colour) {
    if (!Finite(x1, y1) || !Finite(x2, y2) || (x1 == x2 && y1 == y2)) {
        return;
    }
    Shape line;
    line.colour = colour;
    if (x1 != x2 && y1 != y2) {
        // A slanted line stays as drawn when its box meets the canvas.
        if (std::max(x1, x2) < 0 || std::min(x1, x2) >= static_cast<float>(width_) ||
            std::max(y1, y2) < 0 || std::min(y1, y2) >= static_cast<float>(height_)) {
            return;
        }
        line.x1 = x1;
        line.y1 = y1;
        line.x2 = x2;
        line.y2 = y2;
        shapes_.push_back(std::move(line));
        return;
    }
    // Upright and level lines are stroked over the pixels ImageCanvas sets for them.
    const std::optional<LineCover> cover = CoverLine(x1, y1, x2, y2, width_, height_);
    if (!cover) {
        return;
    }
    const double across = std::floor(cover->acrossFrom);
    if (across < 0 || across >= cover->acrossSize) {
        return;
    }
    const double middle = across + 0.5;
    line.x1 = cover->upright ? middle : cover->first;
    line.y1 = cover->upright ? cover->first : middle;
    line.x2 = cover->upright ? middle : cover->last + 1.0;
    line.y2 = cover->upright ? cover->last + 1.0 : middle;
    shapes_.push_back(std::move(line));
}

void SvgCanvas::SetFontSize(float points) {
    if (points > 0.0F && std::isfinite(points)) {
        fontSize_ = points;
    }
}

void SvgCanvas::SetTextPosition(float x, float y) {
    textX_ = x;
    textY_ = y;
}

void SvgCanvas::DrawText(std::string_view text) {
    if (text.empty() || !Finite(textX_, textY_)) {
        return;
    }
    const double x = std::floor(textX_);
    const double y = std::floor(textY_);
    if (x >= width_ || y >= height_) {
        return;
    }
    Shape label;
    label.isText = true;
    label.x1 = x;
    label.y1 = y;
    label.fontSize = fontSize_;
    label.text = text;
    shapes_.push_back(std::move(label));
}

QByteArray SvgCanvas::Svg(const QString& title) const {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(width_, height_));
    generator.setViewBox(QRect(0, 0, width_, height_));
    generator.setResolution(kDotsPerInch);
    generator.setTitle(title);
    generator.setDescription(QStringLiteral("kelvo chart"));

    QPainter painter(&generator);
    painter.fillRect(QRect(0, 0, width_, height_), colours_.background);
    float fontSize = 0.0F;
    double ascent = 0.0;
    for (const Shape& shape : shapes_) {
        if (!shape.isText) {
            QPen pen(ToQColor(shape.colour));
            pen.setWidth(1);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(shape.x1, shape.y1), QPointF(shape.x2, shape.y2));
            continue;
        }
        if (shape.fontSize != fontSize) {
            fontSize = shape.fontSize;
            const QFont font = LabelFont(fontSize);
            painter.setFont(font);
            ascent = QFontMetricsF(font, &generator).ascent();
        }
        painter.setPen(colours_.foreground);
        painter.drawText(
            QPointF(shape.x1, shape.y1 + ascent),
            QString::fromUtf8(shape.text.data(), static_cast<qsizetype>(shape.text.size())));
    }
    painter.end();
    return buffer.data();
}

} // namespace kelvo
