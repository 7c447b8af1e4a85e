#include "chart/svgcanvas.h"

#include "chart/canvasbounds.h"
#include "chart/linecover.h"

#include <QIODevice>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace kelvo {

namespace {

bool Finite(float a, float b) {
    return std::isfinite(a) && std::isfinite(b);
}

// The shortest decimal that reads back as value.
QString Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, static_cast<qsizetype>(end - text));
}

QString ColourName(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

// XML 1.0 holds tab, line feed and carriage return, and every other character from U+0020 on
// but the surrogates and U+FFFE and U+FFFF; a character it cannot hold, such as a control
// character in a record's name, is written as U+FFFD, so the document is still made.
QString XmlText(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                          QChar::isLowSurrogate(text[i + 1].unicode());
        if (pair) {
            ++i;
            continue;
        }
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        if (control || QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
    return text;
}

} // namespace

SvgCanvas::SvgCanvas(const CanvasColours& colours, QIODevice& out, const QString& title)
    : colours_(colours), xml_(&out), title_(title) {
    MeasureFont();
}

void SvgCanvas::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    if (begun_) {
        return; // the size is written
    }
    const CanvasSize size = ClampCanvasSize(width, height);
    width_ = size.width;
    height_ = size.height;
}

void SvgCanvas::Begin() {
    if (begun_) {
        return;
    }
    begun_ = true;
    const QString width = QString::number(width_);
    const QString height = QString::number(height_);
    xml_.setAutoFormatting(true);
    xml_.setAutoFormattingIndent(1);
    xml_.writeStartDocument();
    xml_.writeStartElement(QStringLiteral("svg"));
    xml_.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml_.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml_.writeAttribute(QStringLiteral("width"), width);
    xml_.writeAttribute(QStringLiteral("height"), height);
    xml_.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(width, height));
    xml_.writeTextElement(QStringLiteral("title"), XmlText(title_));
    xml_.writeTextElement(QStringLiteral("desc"), QStringLiteral("kelvo chart"));
    xml_.writeEmptyElement(QStringLiteral("rect"));
    xml_.writeAttribute(QStringLiteral("width"), width);
    xml_.writeAttribute(QStringLiteral("height"), height);
    xml_.writeAttribute(QStringLiteral("fill"), ColourName(colours_.background));
    // What every line and text shares: lines one pixel wide with square ends at their ends,
    // texts in the label face and the text colour, their blanks kept.
    xml_.writeStartElement(QStringLiteral("g"));
    xml_.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("1"));
    xml_.writeAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("butt"));
    xml_.writeAttribute(QStringLiteral("font-family"), QStringLiteral("Times New Roman"));
    xml_.writeAttribute(QStringLiteral("fill"), ColourName(colours_.foreground));
    xml_.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
}

bool SvgCanvas::Finish() {
    Begin();
    xml_.writeEndDocument(); // closes the group and the drawing
    return !xml_.hasError();
}

void SvgCanvas::WriteLine(double x1, double y1, double x2, double y2, Colour colour) {
    Begin();
    xml_.writeEmptyElement(QStringLiteral("line"));
    xml_.writeAttribute(QStringLiteral("x1"), Number(x1));
    xml_.writeAttribute(QStringLiteral("y1"), Number(y1));
    xml_.writeAttribute(QStringLiteral("x2"), Number(x2));
    xml_.writeAttribute(QStringLiteral("y2"), Number(y2));
    xml_.writeAttribute(QStringLiteral("stroke"), ColourName(ToQColor(colour)));
}

void SvgCanvas::DrawLine(float x1, float y1, float x2, float y2, Colour colour) {
    if (!Finite(x1, y1) || !Finite(x2, y2) || (x1 == x2 && y1 == y2)) {
        return;
    }
    if (x1 != x2 && y1 != y2) {
        // A slanted line stays as drawn when its box meets the canvas.
        if (std::max(x1, x2) < 0 || std::min(x1, x2) >= static_cast<float>(width_) ||
            std::max(y1, y2) < 0 || std::min(y1, y2) >= static_cast<float>(height_)) {
            return;
        }
        WriteLine(x1, y1, x2, y2, colour);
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
    if (cover->upright) {
        WriteLine(middle, cover->first, middle, cover->last + 1.0, colour);
    } else {
        WriteLine(cover->first, middle, cover->last + 1.0, middle, colour);
    }
}

void SvgCanvas::SetFontSize(float points) {
    if (!(points > 0.0F) || !std::isfinite(points) || points == fontSize_) {
        return;
    }
    fontSize_ = points;
    MeasureFont();
}

void SvgCanvas::MeasureFont() {
    metrics_ = MeasureLabelFont(LabelFont(fontSize_));
    fontSizeText_ = Number(static_cast<double>(fontSize_) * kCanvasDotsPerInch / 72.0);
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
    // As the bitmap: a corner beyond the right or bottom edge shows nothing, and neither does a
    // text whose line lies wholly above the top edge, with room for glyphs beyond the line.
    if (x + std::min(metrics_.minLeftBearing, 0.0) >= width_ || y >= height_ ||
        y + 2.0 * metrics_.height < 0.0) {
        return;
    }
    text = VisibleText(text, x, width_, metrics_.advances);
    if (text.empty()) {
        return;
    }
    Begin();
    xml_.writeStartElement(QStringLiteral("text"));
    xml_.writeAttribute(QStringLiteral("x"), Number(x));
    xml_.writeAttribute(QStringLiteral("y"), Number(y + metrics_.ascent));
    xml_.writeAttribute(QStringLiteral("font-size"), fontSizeText_);
    xml_.writeCharacters(
        XmlText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
    xml_.writeEndElement();
}

} // namespace kelvo
