#pragma once

// A large text taken apart the way the bitmap canvas draws it: its glyphs in groups that lie
// apart from one another, each with a box that holds every pixel it touches.
#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QRectF>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class QPaintDevice;

namespace kelvo {

/// Glyphs first to first + count − 1 of a run, and a box of whole pixels holding every pixel
/// they touch, with room for hinting and antialiasing. The boxes of a text's groups do not
/// overlap.
struct GlyphGroup {
    qsizetype first = 0;
    qsizetype count = 0;
    QRect box;
};

/// A text laid out as Qt lays it out to draw it.
struct GlyphPieces {
    QGlyphRun run;
    QPointF runOrigin; ///< where the run's positions are counted from
    std::vector<GlyphGroup> groups;
};

/// Lays texts out in glyph groups, keeping the glyph boxes it learns from one text to the next.
class GlyphLayout {
  public:
    /// The glyphs of text in font on device, with its baseline starting at origin; nothing when
    /// Qt lays it out with more than one font or on more than one line.
    std::optional<GlyphPieces> LayOut(const QString& text, const QFont& font,
                                      const QPaintDevice* device, QPointF origin);

  private:
    void Use(const QRawFont& font); // the boxes kept are of one font at one size
    QRectF Box(quint32 glyph);

    QRawFont font_;
    std::map<quint32, QRectF> boxes_;
};

} // namespace kelvo
