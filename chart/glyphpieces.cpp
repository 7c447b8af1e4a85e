#include "chart/glyphpieces.h"

#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

// Coordinates far outside any canvas, held to what an int holds.
int FloorToInt(double value) {
    return static_cast<int>(std::floor(std::clamp(value, -1e9, 1e9)));
}

int CeilToInt(double value) {
    return static_cast<int>(std::ceil(std::clamp(value, -1e9, 1e9)));
}

} // namespace

void GlyphLayout::Use(const QRawFont& font) {
    if (!(font == font_)) {
        font_ = font;
        boxes_.clear();
    }
}

QRectF GlyphLayout::Box(quint32 glyph) {
    // Qt loads the glyph's outline again for each box it is asked for.
    if (const auto found = boxes_.find(glyph); found != boxes_.end()) {
        return found->second;
    }
    return boxes_.emplace(glyph, font_.boundingRect(glyph)).first->second;
}

std::optional<GlyphPieces> GlyphLayout::LayOut(const QString& text, const QFont& font,
                                               const QPaintDevice* device, QPointF origin) {
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return std::nullopt;
    }
    line.setNumColumns(static_cast<int>(text.size()));
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || layout.lineCount() != 1) {
        return std::nullopt;
    }
    GlyphPieces pieces;
    pieces.run = runs.front();
    // The run's positions hold the baseline at the line's ascent.
    pieces.runOrigin = QPointF(origin.x(), origin.y() - line.ascent());
    const QList<quint32> glyphs = pieces.run.glyphIndexes();
    const QList<QPointF> positions = pieces.run.positions();
    if (glyphs.size() != positions.size()) {
        return std::nullopt;
    }
    Use(pieces.run.rawFont());
    // Glyph outlines lie on whole 64ths of a pixel and hinting moves them by about a pixel; the
    // margin keeps every pixel a glyph touches inside its box. A size beyond what Qt holds in an
    // int comes back negative: it must not turn the boxes inside out, which QRect's intersection
    // would read as boxes over the whole canvas, drawn again for every label.
    const double margin = 4.0 + std::max(font_.pixelSize(), 0.0) / 64.0;
    std::vector<QRectF> boxes;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QRectF ink = Box(glyphs[i]);
        if (ink.isEmpty()) {
            continue; // a space
        }
        const QRectF box = ink.translated(pieces.runOrigin + positions[i])
                               .adjusted(-margin, -margin, margin, margin);
        pieces.groups.push_back({i, 1, {}});
        boxes.push_back(box);
        // Glyphs whose boxes overlap are drawn together, and so are all between them.
        while (boxes.size() > 1 && boxes.back().left() <= boxes[boxes.size() - 2].right()) {
            const QRectF last = boxes.back();
            boxes.pop_back();
            pieces.groups.pop_back();
            boxes.back() |= last;
            pieces.groups.back().count = i - pieces.groups.back().first + 1;
        }
    }
    for (std::size_t g = 0; g < boxes.size(); ++g) {
        const QRectF& box = boxes[g];
        // Boxes touch at most along a shared edge; the later group starts a pixel further on.
        int left = FloorToInt(box.left());
        if (g > 0) {
            left = std::max(left, pieces.groups[g - 1].box.right() + 1);
        }
        pieces.groups[g].box = QRect(QPoint(left, FloorToInt(box.top())),
                                     QPoint(CeilToInt(box.right()), CeilToInt(box.bottom())));
    }
    return pieces;
}

} // namespace kelvo
