#include "chart/settledsegments.h"

#include <QColor>
#include <algorithm>
#include <bit>
#include <cstdint>

namespace kelvo {

namespace {

constexpr int kWordBits = 64;

// Drawing a rectangle costs about as much as filling this many pixels more, so two rows of
// rectangles are joined into one when that covers no more settled pixels than this.
constexpr std::int64_t kJoinPixels = 16384;

// The bits of segments first to last of the word that holds segment word·64.
std::uint64_t BitsOf(int word, int first, int last) {
    const int low = std::max(first - word * kWordBits, 0);
    const int high = std::min(last - word * kWordBits, kWordBits - 1);
    const std::uint64_t fromLow = ~std::uint64_t{0} << low;
    const std::uint64_t toHigh = ~std::uint64_t{0} >> (kWordBits - 1 - high);
    return fromLow & toHigh;
}

bool AbsorbingChannel(int channel) {
    return channel == 0 || channel == 255;
}

} // namespace

bool TextColourAbsorbs(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return rgb.alpha() == 255 && AbsorbingChannel(rgb.red()) && AbsorbingChannel(rgb.green()) &&
           AbsorbingChannel(rgb.blue());
}

void SettledSegments::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    segmentsPerRow_ = (width_ + kSegment - 1) / kSegment;
    wordsPerRow_ = static_cast<std::size_t>((segmentsPerRow_ + kWordBits - 1) / kWordBits);
    words_.assign(wordsPerRow_ * static_cast<std::size_t>(height_), 0);
    anySettled_ = false;
}

void SettledSegments::Unsettle(const QRect& area) {
    const QRect inside = area & QRect(0, 0, width_, height_);
    if (!anySettled_ || inside.isEmpty()) {
        return;
    }
    const int first = inside.left() / kSegment;
    const int last = inside.right() / kSegment;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        std::uint64_t* row = Row(y);
        for (int word = first / kWordBits; word <= last / kWordBits; ++word) {
            row[word] &= ~BitsOf(word, first, last);
        }
    }
}

void SettledSegments::Settle(const QImage& image, const QRect& area, QRgb colour) {
    const QRect inside = area & QRect(0, 0, width_, height_);
    if (inside.isEmpty() || image.width() != width_ || image.height() != height_ ||
        image.depth() != 32) {
        return;
    }
    const QRgb wanted = colour & 0x00FFFFFFU;
    const int first = inside.left() / kSegment;
    const int last = inside.right() / kSegment;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        std::uint64_t* row = Row(y);
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int segment = first; segment <= last; ++segment) {
            const std::uint64_t bit = std::uint64_t{1} << (segment % kWordBits);
            std::uint64_t& word = row[segment / kWordBits];
            if ((word & bit) != 0) {
                continue;
            }
            const int begin = segment * kSegment;
            const int end = std::min(begin + kSegment, width_);
            if (((pixels[begin] ^ wanted) & 0x00FFFFFFU) != 0) {
                continue; // most segments that are not settled show it at once
            }
            // Every pixel is looked at, without an early way out, so that the loop vectorizes.
            QRgb differs = 0;
            for (int x = begin; x < end; ++x) {
                differs |= pixels[x] ^ wanted;
            }
            if ((differs & 0x00FFFFFFU) == 0) {
                word |= bit;
                anySettled_ = true;
            }
        }
    }
}

bool SettledSegments::IsSettled(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return false;
    }
    const int segment = x / kSegment;
    return ((Row(y)[segment / kWordBits] >> (segment % kWordBits)) & 1U) != 0;
}

std::vector<QRect> SettledSegments::UnsettledAreas(const QRect& box) const {
    std::vector<QRect> areas;
    const QRect inside = box & QRect(0, 0, width_, height_);
    if (inside.isEmpty()) {
        return areas;
    }
    const int first = inside.left() / kSegment;
    const int last = inside.right() / kSegment;

    // The rectangle being grown, in segments, from row openTop to the row before openEnd.
    int openTop = -1;
    int openEnd = -1;
    int openFirst = 0;
    int openLast = 0;
    auto close = [&] {
        if (openTop < 0) {
            return;
        }
        const int left = std::max(inside.left(), openFirst * kSegment);
        const int right = std::min(inside.right(), openLast * kSegment + kSegment - 1);
        areas.emplace_back(QPoint(left, openTop), QPoint(right, openEnd - 1));
        openTop = -1;
    };

    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // The first and the last segment of the row that are not settled.
        int rowFirst = -1;
        int rowLast = -1;
        const std::uint64_t* row = Row(y);
        auto open = [&](int word) { return ~row[word] & BitsOf(word, first, last); };
        for (int word = first / kWordBits; word <= last / kWordBits && rowFirst < 0; ++word) {
            const std::uint64_t bits = open(word);
            if (bits != 0) {
                rowFirst = word * kWordBits + std::countr_zero(bits);
            }
        }
        for (int word = last / kWordBits; word >= first / kWordBits && rowFirst >= 0; --word) {
            const std::uint64_t bits = open(word);
            if (bits != 0) {
                rowLast = word * kWordBits + kWordBits - 1 - std::countl_zero(bits);
                break;
            }
        }
        if (rowFirst < 0) {
            continue; // a gap, which the next row may bridge
        }
        if (openTop >= 0) {
            // What joining this row costs: the open rectangle widened, the rows of a gap, and
            // this row's own widening.
            const std::int64_t joinedWidth =
                std::max(openLast, rowLast) - std::min(openFirst, rowFirst) + 1;
            const std::int64_t extra =
                (joinedWidth - (openLast - openFirst + 1)) * (openEnd - openTop) +
                joinedWidth * (y - openEnd) + (joinedWidth - (rowLast - rowFirst + 1));
            if (extra * kSegment <= kJoinPixels) {
                openFirst = std::min(openFirst, rowFirst);
                openLast = std::max(openLast, rowLast);
                openEnd = y + 1;
                continue;
            }
            close();
        }
        openTop = y;
        openEnd = y + 1;
        openFirst = rowFirst;
        openLast = rowLast;
    }
    close();
    return areas;
}

} // namespace kelvo
