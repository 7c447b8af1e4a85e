#pragma once

// Where more text cannot change a bitmap any more, so that large overlapping labels are drawn
// only where they still show.
#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

namespace kelvo {

/// True when text of colour leaves a pixel of that colour exactly as it is, whatever its
/// coverage: an opaque colour whose red, green and blue are each 0 or 255. Qt blends an opaque
/// text colour c over a pixel p as c·a/255 + p·(255 − a)/255 a channel, rounded, and for a
/// channel of 0 or 255 both rounded terms add up to the channel again.
bool TextColourAbsorbs(const QColor& colour);

/// The settled segments of a bitmap: runs of kSegment pixels of one row (the last run of a row
/// may be shorter) whose pixels all have the text colour, looked at after text was drawn there.
/// With an absorbing text colour, no further text changes a settled segment; anything else drawn
/// over one unsettles it.
class SettledSegments {
  public:
    static constexpr int kSegment = 32;

    /// A bitmap of width × height pixels, no segment settled.
    void Reset(int width, int height);
    /// Something other than text was drawn over area: its segments are not settled any more.
    void Unsettle(const QRect& area);
    /// Looks again at every segment area touches in image (of the size given to Reset) and
    /// settles those whose pixels all have colour's red, green and blue.
    void Settle(const QImage& image, const QRect& area, QRgb colour);
    /// True when the segment holding pixel (x, y) is settled.
    bool IsSettled(int x, int y) const;

    /// Rectangles inside box (cut to the bitmap) that do not overlap and together hold every
    /// pixel of box in a segment that is not settled. They may hold settled pixels too, where
    /// one rectangle costs less to draw than two.
    std::vector<QRect> UnsettledAreas(const QRect& box) const;

  private:
    std::uint64_t* Row(int y) { return words_.data() + static_cast<std::size_t>(y) * wordsPerRow_; }
    const std::uint64_t* Row(int y) const {
        return words_.data() + static_cast<std::size_t>(y) * wordsPerRow_;
    }

    int width_ = 0;
    int height_ = 0;
    int segmentsPerRow_ = 0;
    std::size_t wordsPerRow_ = 0;
    bool anySettled_ = false;
    std::vector<std::uint64_t> words_; ///< a set bit per settled segment, row after row
};

} // namespace kelvo
